// Goods catalogue with textile and footwear details: upgrade, exact statements of a save, round
// trips, look-ups and the generic DNI rules.
#include "esquema.h"
#include "records/mercaderias.h"
#include "records/proveedores.h"
#include "testdb.h"

#include <QtTest>

using namespace testsupport;
using namespace testrecords;

namespace
{

// Goods with every field set, textile details with three fibres and footwear details.
records::Mercaderia lleno(int proveedor)
{
    records::Mercaderia m;
    // The apostrophe tests quoting: the expected statements carry it doubled, as D''ABRIGO.
    m.nombre = "CAMPERA D'ABRIGO (VT-77)";
    m.proveedor = proveedor;
    // The order is ncm, nadi, naladi, naladisa, nabalalc, ncm_acuerdo, as foto reads them. The
    // expected update writes ncm as posicion and puts naladisa before naladi, so 'N3' appears
    // there before 'N2'.
    m.p = {"6201.93.00.00", "N1", "N2", "N3", "N4", "N5"};
    m.analisis = true;
    m.latu = false;
    m.imesi = true;
    m.unid_com = 7;
    m.cod_prod = "CP1";
    m.peso = 2.5;
    m.aper_prod = 11;
    m.aper_insu = 12;
    m.constitutivo = "POLIESTER";
    m.tnan = "--";
    m.codigo_merca = "VT-77";
    m.desc_dna = "CAMPERA";
    m.aper_inac = "a1";
    m.aper_latu = "a2";
    m.aper_inape = "a3";
    m.aper_detrac = "a4";
    m.aper_fis = "a5";
    m.aper_sul = "a6";
    m.aper_imeba = "a7";
    m.aper_imemev = "a8";
    m.aper_imeinia = "a9";
    m.aper_mgap = "b1";
    m.aper_arroz = "b2";
    m.aper_aets = "b3";
    m.ModeloLatu = "M-1";
    m.ocultar_nueva_fact = true;
    m.desc_dni = "CAMPERA DNI";
    m.desde = QDateTime(QDate(2024, 3, 1), QTime());
    m.hasta = QDateTime(QDate(2040, 1, 1), QTime());
    m.etiquetado_dec = true;
    m.peso_rebaja_oblig = true;
    // codtejido 0 links to no generic record, so the textile details are saved as the goods' own
    // row with codigo 0.
    m.codtejido = 0;
    records::DatoTejido& t = m.tejido;
    t.den_comercial = "CAMPERA";
    t.grado_preparacion = 1;
    t.colores_estampados = 2;
    t.titulo_trama = 3;
    t.valor_trama = 4.5;
    t.titulo_urdimbre = 5;
    t.valor_urdimbre = 6.5;
    t.ancho = 1.25;
    t.tipo_ligamento = 7;
    t.tipo_tejido = 8;
    t.gramaje = 150.5;
    t.tejido_principal = true;
    t.porcentaje = 100;
    t.den_tecnica = 9;
    t.marca = "VELMORA";
    t.modelo = "ALPINA";
    t.numRegistro = "R-1";
    t.tipo_usuario = 2;
    t.proveedor = proveedor;
    t.nombre = "";
    t.posicion = "6201.93.00.00";
    t.constitutivo = "POLIESTER";
    // Fibres are left unsorted (30, 10, 20), so the save and the reload must keep insertion order
    // rather than component order. They are stored with orden 0, 1 and 2.
    for (auto [c, p] : {std::pair{30, 50.0}, {10, 30.0}, {20, 20.0}})
        t.items.push_back({c, p});
    records::DatoCalzado& z = m.calzado;
    // Each footwear field gets the next number in list order, from 1 for usuario up to 22 for
    // envase_individual. In the expected update each value therefore names its field, for example
    // env_colectivo=21 and material_forro_tacos=18.
    int v = 1;
    for (int* f : {&z.usuario,
                   &z.numeracion,
                   &z.material_cape,
                   &z.caract_cape,
                   &z.tipo_cuero,
                   &z.terminacion,
                   &z.material_forro_cape,
                   &z.material_suela,
                   &z.caract_suela,
                   &z.material_plant_vista,
                   &z.m_e_plant_vista,
                   &z.material_plant_armado,
                   &z.caract_plant_armado,
                   &z.material_tacos,
                   &z.caract_tacos,
                   &z.forma_tacos,
                   &z.altura_tacos,
                   &z.material_forro_tacos,
                   &z.material_otros,
                   &z.caract_otros,
                   &z.envase_colectivo,
                   &z.envase_individual})
        *f = v++;
    // True and false are mixed so that a swapped flag shows up as a wrong 1 or 0 in the expected
    // update.
    z.forro_cape = true;
    z.plant_vista = false;
    z.plant_armado = true;
    z.tacos = true;
    z.forro_tacos = false;
    z.desc_otros = "HEBILLA";
    z.numEtiquetado = "E-9";
    return m;
}

// Builds the exact statement log expected from saving lleno under code c for supplier prov.
// Whitespace, case and line breaks are part of each string, because the test compares them
// verbatim.
QStringList sentencias_guardado(int c, int prov, bool nuevo)
{
    const QString C = QString::number(c), P = QString::number(prov);
    QStringList s;
    // A new record first reads the name of code 0 and checks that the name is free under the
    // supplier. It then inserts only name and supplier, and finds the new code again by name and
    // supplier. An existing record only reads its current name.
    if (nuevo)
        s << "select nombre from D0000004 where codigo=0"
          << "select codigo from D0000004\nwhere nombre='CAMPERA D''ABRIGO (VT-77)' and proveedor=" + P
          << "insert into D0000004 (nombre,proveedor) values ('CAMPERA D''ABRIGO (VT-77)',\n" + P + ")"
          << "select codigo from D0000004 where nombre='CAMPERA D''ABRIGO (VT-77)' and \nproveedor=" + P;
    else
        s << "select nombre from D0000004 where codigo=" + C;
    // One update sets every column. analisis, latu and imesi are written as 'T' or 'F' while the
    // other flags are 1 or 0. peso carries seven decimals (2.5 becomes 2.5000000), and dates are
    // yyyymmdd (2024-03-01 becomes '20240301').
    s << QStringList{"update D0000004 set nombre='CAMPERA D''ABRIGO (VT-77)',",
                     "posicion='6201.93.00.00',",
                     "nadi='N1',",
                     "naladisa='N3',",
                     "naladi='N2',",
                     "nabalalc='N4',",
                     "ncm_acuerdo='N5',",
                     "analisis='T',",
                     "latu='F',",
                     "imesi='T',",
                     "peso_rebaja_oblig=1,",
                     "uc=7,",
                     "cod_prod='CP1',",
                     "tnan='--',",
                     "peso=2.5000000,",
                     "aper_prod=11,",
                     "aper_insu=12,",
                     "codigo_merca='VT-77',",
                     "desc_dna='CAMPERA',",
                     "aper_inac='a1',",
                     "aper_latu='a2',",
                     "aper_inape='a3',",
                     "aper_detrac='a4',",
                     "aper_fis='a5',",
                     "aper_sul='a6',",
                     "aper_imeba='a7',",
                     "aper_imemev='a8',",
                     "aper_imeinia='a9',",
                     "aper_mgap='b1',",
                     "aper_arroz='b2',",
                     "aper_aets='b3',",
                     "modelolatu='M-1',",
                     "codtejido=0,",
                     "ocultar_nueva_fact=1,",
                     "desc_dni='CAMPERA DNI',",
                     "constitutivo='POLIESTER'",
                     ",desde='20240301'",
                     ",hasta='20400101'",
                     ", etiquetado_dec=1",
                     "where codigo=" + C}
             .join('\n');
    // Both textile tables are cleared for the goods before the own row, codigo 0, is looked up and
    // inserted empty.
    s << "delete from DUA00135 where mercaderia=" + C << "delete from DUA00136 where mercaderia=" + C
      << "Select titulo_urdimbre from DUA00135 where mercaderia=" + C + "\nand codigo=0"
      << " Insert Into DUA00135 (mercaderia,codigo) values(" + C + ",0)";
    // Doubles in the textile update carry six decimals: 4.5 is written 4.500000 and porcentaje 100
    // as 100.000000.
    s << QStringList{"Update DUA00135 set ",
                     "den_comercial='CAMPERA',",
                     "grado_preparacion=1,",
                     "colores_estampados=2,",
                     "titulo_trama=3,",
                     "valor_trama=4.500000,",
                     "titulo_urdimbre=5,",
                     "valor_urdimbre=6.500000,",
                     "ancho=1.250000,",
                     "tipo_ligamento=7,",
                     "tipo_tejido=8,",
                     "gramaje=150.500000,",
                     "tejido_principal=1,",
                     "proveedor=" + P + ",",
                     "nombre='',",
                     "posicion='6201.93.00.00',",
                     "constitutivo='POLIESTER',",
                     "den_tecnica=9,",
                     "marca='VELMORA',",
                     "modelo='ALPINA',",
                     "numRegistro='R-1',",
                     "tipo_usuario=2,",
                     "porcentaje=100.000000",
                     "where mercaderia=" + C,
                     "and codigo=0"}
             .join('\n');
    // The fibres of row 0 are cleared once more right before they are written.
    s << "delete from DUA00136 where mercaderia=" + C + "\nand codigo=0";
    int orden = 0;
    // orden counts from 0 in list order: component 30 at 50% goes in with orden 0, component 10
    // with orden 1, component 20 with orden 2.
    for (auto [comp, pct] : {std::pair{"30", "50"}, {"10", "30"}, {"20", "20"}})
        s << QStringList{"insert into DUA00136 (mercaderia, codigo, orden, componente, porcentaje) values(",
                         C + ",",
                         "0,",
                         QString::number(orden++) + ",",
                         QString(comp) + ",",
                         QString(pct) + ".000000)"}
                 .join('\n');
    // Footwear follows the same delete, select, insert and update pattern, but it is keyed on
    // mercaderia alone.
    s << "delete from DUA00137 where mercaderia=" + C << " Select * from DUA00137 where mercaderia=" + C
      << "Insert into DUA00137 (mercaderia) values(" + C + ")";
    // Each line of the footwear update starts with a space, and the strings must match exactly.
    s << QStringList{" Update DUA00137 set ",
                     " usuario=1,",
                     " numeracion=2,",
                     " material_cape=3,",
                     " caract_cape=4,",
                     " tipo_cuero=5,",
                     " terminacion=6,",
                     " forro_cape=1,",
                     " material_forro_cape=7,",
                     " material_suela=8,",
                     " caract_suela=9,",
                     " plant_vista=0,",
                     " material_plant_vista=10,",
                     " m_e_plant_vista=11,",
                     " plant_armado=1,",
                     " material_plant_armado=12,",
                     " caract_plant_armado=13,",
                     " tacos=1,",
                     " material_tacos=14,",
                     " caract_tacos=15,",
                     " forma_tacos=16,",
                     " altura_tacos=17,",
                     " forro_tacos=0,",
                     " numEtiquetado='E-9',",
                     " env_colectivo=21,",
                     " env_individual=22,",
                     " material_forro_tacos=18,",
                     " desc_otros='HEBILLA',",
                     " material_otros=19,",
                     " caract_otros=20",
                     " where mercaderia=" + C}
             .join('\n');
    return s;
}

// Everything a load sets, as text, to compare two loads of one record.
QStringList foto(const records::Mercaderia& m)
{
    // Doubles use 17 significant digits, so two values that differ at all give different text.
    QStringList f{QString::number(m.codigo),
                  m.nombre,
                  QString::number(m.proveedor),
                  m.p.ncm,
                  m.p.nadi,
                  m.p.naladi,
                  m.p.naladisa,
                  m.p.nabalalc,
                  m.p.ncm_acuerdo,
                  m.cod_prod,
                  m.constitutivo,
                  m.tnan,
                  m.codigo_merca,
                  m.desc_dna,
                  m.aper_inac,
                  m.aper_latu,
                  m.aper_inape,
                  m.aper_detrac,
                  m.aper_fis,
                  m.aper_sul,
                  m.aper_imeba,
                  m.aper_imemev,
                  m.aper_imeinia,
                  m.aper_mgap,
                  m.aper_arroz,
                  m.aper_aets,
                  m.ModeloLatu,
                  m.desc_dni,
                  m.desde.toString(Qt::ISODate),
                  m.hasta.toString(Qt::ISODate),
                  QString::number(m.peso, 'g', 17)};
    // Booleans go in as 0 or 1 together with the integer fields.
    for (int v : {int(m.analisis), int(m.latu), int(m.imesi), m.unid_com, m.aper_prod, m.aper_insu,
                  int(m.ocultar_nueva_fact), int(m.etiquetado_dec), int(m.peso_rebaja_oblig), m.codtejido})
        f << QString::number(v);
    const records::DatoTejido& t = m.tejido;
    f << t.den_comercial << t.marca << t.modelo << t.numRegistro << t.nombre << t.posicion << t.constitutivo;
    for (int v : {t.mercaderia, t.codigo, t.proveedor, t.grado_preparacion, t.colores_estampados,
                  t.titulo_trama, t.titulo_urdimbre, t.tipo_ligamento, t.tipo_tejido, t.den_tecnica,
                  t.tipo_usuario, int(t.tejido_principal)})
        f << QString::number(v);
    for (double v : {t.valor_trama, t.valor_urdimbre, t.ancho, t.gramaje, t.porcentaje})
        f << QString::number(v, 'g', 17);
    // Each fibre becomes one "fibra component percent" entry in loaded order. The bulk test counts
    // these entries with filter.
    for (const records::ItemComposicion& i : t.items)
        f << QString("fibra %1 %2").arg(i.componente).arg(i.porcentaje, 0, 'g', 17);
    const records::DatoCalzado& z = m.calzado;
    for (int v : {z.usuario,         z.numeracion,        z.material_cape,         z.caract_cape,
                  z.tipo_cuero,      z.terminacion,       int(z.forro_cape),       z.material_forro_cape,
                  z.material_suela,  z.caract_suela,      int(z.plant_vista),      z.material_plant_vista,
                  z.m_e_plant_vista, int(z.plant_armado), z.material_plant_armado, z.caract_plant_armado,
                  int(z.tacos),      z.material_tacos,    z.caract_tacos,          z.forma_tacos,
                  z.altura_tacos,    int(z.forro_tacos),  z.material_forro_tacos,  z.material_otros,
                  z.caract_otros,    z.envase_colectivo,  z.envase_individual,     int(z.etiquetado)})
        f << QString::number(v);
    f << z.desc_otros << z.numEtiquetado;
    return f;
}

// A load that found nothing, as the empty record.
QStringList foto(const std::optional<records::Mercaderia>& m)
{
    // A miss becomes the default-constructed record, so two misses compare equal.
    return foto(m.value_or(records::Mercaderia{}));
}
} // namespace

// Tests of records::Mercaderias on demo data. Most tests rebuild the data through fresca.
// Data-driven tests that only read, or that add goods under distinct names, call fresca only when
// no connection is open yet, so their rows share one database.
class TestMercaderias : public QObject
{
    Q_OBJECT
    std::unique_ptr<data::Conexion> db;
    // Codes of the two demo suppliers, looked up again after each rebuild.
    int textil = 0;
    int calzados = 0;

    // The connection is closed before provision rebuilds the demo data and reopened after it. The
    // supplier codes are then found again by name.
    void fresca()
    {
        db.reset();
        provision({.demo = true});
        db = testsupport::connect(QStringLiteral("DUA"));
        records::Proveedores p(db.get());
        textil = p.doy_codigo("VELMORA TEXTIL S.A.");
        calzados = p.doy_codigo("VELMORA CALZADOS LTDA");
    }

private slots:
    void initTestCase() { isolate_settings(); }
    void cleanupTestCase() { db.reset(); }

    void upgrade_once_and_old_details_still_load()
    {
        fresca();
        // DUA00135 has no codigo column yet, so the upgrade that adds it has not run.
        QVERIFY(!existe_columna(*db, "DUA00135", "codigo"));
        {
            // Constructing Mercaderias runs the upgrade. The goods table gains columns and two
            // indexes, and every existing row gets desde 20000101 and hasta 20400101.
            records::Mercaderias m(db.get());
            for (const char* c :
                 {"desde", "hasta", "modelolatu", "aper_aets", "peso_rebaja_oblig", "codtejido"})
                QVERIFY2(existe_columna(*db, "D0000004", c), c);
            QVERIFY(existe_indice(*db, "D0000004X01"));
            QVERIFY(existe_indice(*db, "D0000004CPCM"));
            QCOMPARE(rows(*db, "select distinct desde, hasta from D0000004"),
                     QStringList{"20000101|20400101"});
            // Details written before codigo existed are the goods' own and still load.
            const auto viejo = m.leo_por_codigo_merca(textil, "VT-2040");
            QVERIFY(viejo);
            QCOMPARE(viejo->tejido.den_comercial, QString("TEJIDO PLANO TENIDO"));
            QCOMPARE(viejo->tejido.items.size(), size_t(2));
            QCOMPARE(viejo->tejido.items[0].componente, 55);
            // The demo footwear goods still report footwear details after the upgrade.
            QVERIFY(m.tiene_datos_calzado(m.doy_codigo_por_codigo_merca("VC-310", calzados)));
        }
        // A second construction finds the schema current. Of its log, escrituras leaves only the
        // idempotent create index statement.
        const QStringList segunda = registro([&] { records::Mercaderias m(db.get()); });
        QCOMPARE(escrituras(segunda),
                 QStringList{"create index if not exists D0000004CPCM on D0000004 (proveedor,codigo_merca)"});
    }

    void save_statements_data()
    {
        QTest::addColumn<bool>("nuevo");
        QTest::newRow("new") << true;
        QTest::newRow("existing") << false;
    }
    // For an existing record the goods are saved once first, so the logged save takes the update
    // path and must keep the code.
    void save_statements()
    {
        QFETCH(bool, nuevo);
        fresca();
        records::Mercaderias s(db.get());
        records::Mercaderia m = lleno(textil);
        if (!nuevo) QVERIFY(s.guardo(m));
        const int antes = m.codigo;
        bool ok = false;
        // Only the second save is logged, so the comparison covers exactly one save.
        const QStringList log = registro([&] { ok = s.guardo(m); });
        QVERIFY(ok);
        QVERIFY(m.codigo > 0);
        if (!nuevo) QCOMPARE(m.codigo, antes);
        const QStringList esperadas = sentencias_guardado(m.codigo, textil, nuevo);
        // Sizes are checked first, then each statement by index, so a mismatch reports the first
        // statement that differs.
        QCOMPARE(log.size(), esperadas.size());
        for (int i = 0; i < log.size(); ++i)
            QCOMPARE(log[i], esperadas[i]);
    }

    void round_trip_keeps_every_field_and_fibre_order()
    {
        fresca();
        records::Mercaderias s(db.get());
        records::Mercaderia m = lleno(textil);
        QVERIFY(s.guardo(m));
        QVERIFY(s.guardo(m)); // saved again: still one row of each detail
        // A second Mercaderias instance loads the record, so nothing that s kept after saving can
        // stand in for the stored rows.
        records::Mercaderias otra(db.get());
        const std::optional<records::Mercaderia> leida = otra.leo(m.codigo);
        QVERIFY(leida);
        const records::Mercaderia& l = *leida;
        QCOMPARE(l.codigo, m.codigo);
        QCOMPARE(l.nombre, m.nombre);
        QCOMPARE(l.proveedor, m.proveedor);
        QCOMPARE(QStringList({l.p.ncm, l.p.nadi, l.p.naladi, l.p.naladisa, l.p.nabalalc, l.p.ncm_acuerdo}),
                 QStringList({m.p.ncm, m.p.nadi, m.p.naladi, m.p.naladisa, m.p.nabalalc, m.p.ncm_acuerdo}));
        QCOMPARE(QList<bool>({l.analisis, l.latu, l.imesi, l.ocultar_nueva_fact, l.etiquetado_dec,
                              l.peso_rebaja_oblig}),
                 QList<bool>({m.analisis, m.latu, m.imesi, m.ocultar_nueva_fact, m.etiquetado_dec,
                              m.peso_rebaja_oblig}));
        QCOMPARE(QList<int>({l.unid_com, l.aper_prod, l.aper_insu, l.codtejido}),
                 QList<int>({m.unid_com, m.aper_prod, m.aper_insu, m.codtejido}));
        QCOMPARE(l.peso, m.peso);
        const auto textos = [](const records::Mercaderia& x) {
            return QStringList{x.cod_prod,   x.constitutivo, x.tnan,        x.codigo_merca, x.desc_dna,
                               x.aper_inac,  x.aper_latu,    x.aper_inape,  x.aper_detrac,  x.aper_fis,
                               x.aper_sul,   x.aper_imeba,   x.aper_imemev, x.aper_imeinia, x.aper_mgap,
                               x.aper_arroz, x.aper_aets,    x.ModeloLatu,  x.desc_dni};
        };
        QCOMPARE(textos(l), textos(m));
        QCOMPARE(l.desde, m.desde);
        QCOMPARE(l.hasta, m.hasta);
        const records::DatoTejido &a = l.tejido, &b = m.tejido;
        QCOMPARE(QStringList({a.den_comercial, a.marca, a.modelo, a.numRegistro, a.nombre, a.posicion,
                              a.constitutivo}),
                 QStringList({b.den_comercial, b.marca, b.modelo, b.numRegistro, b.nombre, b.posicion,
                              b.constitutivo}));
        // The loaded textile row must belong to the goods (mercaderia equal to the code) and be
        // their own row (codigo 0).
        QCOMPARE(QList<int>({a.mercaderia, a.codigo, a.proveedor, a.grado_preparacion, a.colores_estampados,
                             a.titulo_trama, a.titulo_urdimbre, a.tipo_ligamento, a.tipo_tejido,
                             a.den_tecnica, a.tipo_usuario, int(a.tejido_principal)}),
                 QList<int>({m.codigo, 0, b.proveedor, b.grado_preparacion, b.colores_estampados,
                             b.titulo_trama, b.titulo_urdimbre, b.tipo_ligamento, b.tipo_tejido,
                             b.den_tecnica, b.tipo_usuario, int(b.tejido_principal)}));
        QCOMPARE(QList<double>({a.valor_trama, a.valor_urdimbre, a.ancho, a.gramaje, a.porcentaje}),
                 QList<double>({b.valor_trama, b.valor_urdimbre, b.ancho, b.gramaje, b.porcentaje}));
        QCOMPARE(a.items.size(), size_t(3));
        for (size_t i = 0; i < 3; ++i) {
            QCOMPARE(a.items[i].componente, b.items[i].componente);
            QCOMPARE(a.items[i].porcentaje, b.items[i].porcentaje);
        }
        // The stored orden column keeps the save order 30, 10, 20 as 0, 1, 2.
        QCOMPARE(
            rows(*db, QString("select orden, componente from DUA00136 where mercaderia=%1 order by orden")
                          .arg(m.codigo)),
            (QStringList{"0|30", "1|10", "2|20"}));
        const records::DatoCalzado &x = l.calzado, &y = m.calzado;
        const auto zapato = [](const records::DatoCalzado& z) {
            return QList<int>{z.usuario,
                              z.numeracion,
                              z.material_cape,
                              z.caract_cape,
                              z.tipo_cuero,
                              z.terminacion,
                              z.forro_cape,
                              z.material_forro_cape,
                              z.material_suela,
                              z.caract_suela,
                              z.plant_vista,
                              z.material_plant_vista,
                              z.m_e_plant_vista,
                              z.plant_armado,
                              z.material_plant_armado,
                              z.caract_plant_armado,
                              z.tacos,
                              z.material_tacos,
                              z.caract_tacos,
                              z.forma_tacos,
                              z.altura_tacos,
                              z.forro_tacos,
                              z.material_forro_tacos,
                              z.material_otros,
                              z.caract_otros,
                              z.envase_colectivo,
                              z.envase_individual};
        };
        QCOMPARE(zapato(x), zapato(y));
        QCOMPARE(x.desc_otros, y.desc_otros);
        QCOMPARE(x.numEtiquetado, y.numEtiquetado);

        // The next load keeps nothing of the goods loaded before.
        records::Mercaderia vacia;
        vacia.nombre = "SIN DETALLES";
        vacia.proveedor = textil;
        QVERIFY(s.guardo(vacia));
        // otra loaded the full record just before, so every field checked below must come back
        // empty. usuario comes back as -1, the reset value.
        const std::optional<records::Mercaderia> siguiente = otra.leo(vacia.codigo);
        QVERIFY(siguiente);
        QCOMPARE(siguiente->codigo_merca, QString());
        QCOMPARE(siguiente->aper_aets, QString());
        QCOMPARE(siguiente->imesi, false);
        QCOMPARE(siguiente->tejido.items.size(), size_t(0));
        QCOMPARE(siguiente->calzado.usuario, -1);
    }

    // Records read in bulk load exactly as one by one; what bulk cannot answer surely runs itself.
    void bulk_answers_load_each_record_as_one_by_one()
    {
        fresca();
        records::Mercaderias m(db.get());
        records::Mercaderia llena = lleno(textil);
        QVERIFY(m.guardo(llena));
        const int completa = llena.codigo;
        // gen is a new generic textile row, with mercaderia 0 and codigo gen. It gets text and two
        // fibres inserted with orden 2 and then 1, so a correct load sorts them and puts component
        // 5 first.
        const int gen = m.nuevo_codigo_tejido_dni();
        exec(*db, QString("update DUA00135 set den_comercial='GEN', constitutivo='LANA', gramaje=80.25 "
                          "where mercaderia=0 and codigo=%1")
                      .arg(gen));
        for (auto [comp, orden] : {std::pair{7, 2}, {5, 1}})
            exec(*db, QString("insert into DUA00136 (mercaderia,codigo,orden,componente,porcentaje) values "
                              "(0,%1,%2,%3,50)")
                          .arg(gen)
                          .arg(orden)
                          .arg(comp));
        // Finds the goods by article code under the textile supplier, or saves a bare record with
        // that code. A result of 0 means the save failed.
        const auto articulo = [&](const char* cm) {
            const int c = m.doy_codigo_por_codigo_merca(cm, textil);
            if (c > 0) return c;
            records::Mercaderia a;
            a.nombre = QString("ARTICULO ") + cm;
            a.proveedor = textil;
            a.codigo_merca = cm;
            return m.guardo(a) ? a.codigo : 0;
        };
        const int simple = articulo("VT-1001"), viejo = articulo("VT-2040");
        const int calzado = m.doy_codigo_por_codigo_merca("VC-310", calzados);
        QVERIFY(simple > 0 && viejo > 0 && calzado > 0);
        // Two records naming one generic row.
        const QList<int> con_generico{articulo("VT-1002"), articulo("VT-1003")};
        for (int c : con_generico) {
            QVERIFY(c > 0);
            m.seteo_codigo_generico_dni(c, gen);
        }
        // Ambiguous one by one: two textile rows; two fibres of one order.
        const int doble = articulo("VT-1004"), empate = articulo("VT-1005");
        QVERIFY(doble > 0 && empate > 0);
        // These rows are inserted directly, bypassing the save, so these shapes exist only in the
        // database.
        exec(*db,
             QString("insert into DUA00135 (mercaderia,codigo,den_comercial) values (%1,0,'A')").arg(doble));
        exec(*db,
             QString("insert into DUA00135 (mercaderia,codigo,den_comercial) values (%1,0,'B')").arg(doble));
        exec(*db,
             QString("insert into DUA00135 (mercaderia,codigo,den_comercial) values (%1,0,'C')").arg(empate));
        for (int comp : {1, 2})
            exec(*db, QString("insert into DUA00136 (mercaderia,codigo,orden,componente,porcentaje) values "
                              "(%1,0,0,%2,50)")
                          .arg(empate)
                          .arg(comp));
        // 987654 has no goods at all. Like the two ambiguous records, it is expected to be read by
        // its own statement.
        const QList<int> seguros{completa, simple, viejo, calzado, con_generico[0], con_generico[1]};
        const QList<int> inseguros{doble, empate, 987654};

        // Each code is asked twice, so the bulk read must cope with duplicates.
        QVector<int> codigos;
        for (int c : seguros + inseguros)
            codigos << c << c;
        records::Mercaderias bloque(db.get());
        // bloque reads all codes up front. uno loads each code on its own and serves as the
        // reference.
        bloque.leo_en_bloque(codigos);
        records::Mercaderias uno(db.get());
        std::optional<records::Mercaderia> de_bloque;
        for (int c : seguros + inseguros) {
            const std::optional<records::Mercaderia> de_uno = uno.leo(c);
            // Only the bulk read is logged. If it ran the single-record select for c, no bulk
            // answer was used.
            const QStringList corridas = registro([&] { de_bloque = bloque.leo(c); });
            QCOMPARE(de_bloque.has_value(), de_uno.has_value());
            QCOMPARE(foto(de_bloque), foto(de_uno));
            const bool leyo = corridas.contains("select * from D0000004 where codigo=" + QString::number(c));
            // Safe codes must be served without that select, and unsafe ones must run it.
            QVERIFY2(leyo == inseguros.contains(c), qPrintable(QString::number(c)));
        }
        QCOMPARE(foto(de_bloque).filter("fibra").size(), 0); // the last one loaded is the missing code
        // con_generico[1] was already served in the loop, so this read runs its statements again.
        // The generic fibres still load sorted, with component 5 (orden 1) first.
        const std::optional<records::Mercaderia> generica = bloque.leo(con_generico[1]);
        QVERIFY(generica);
        QCOMPARE(generica->tejido.items.size(), size_t(2));
        QCOMPARE(generica->tejido.items[0].componente, 5);

        // Each answer serves once: asked again, the statement runs and reads what changed.
        exec(*db, QString("update D0000004 set desc_dna='CAMBIADA' where codigo=%1").arg(completa));
        const std::optional<records::Mercaderia> cambiada = bloque.leo(completa);
        QVERIFY(cambiada);
        QCOMPARE(cambiada->desc_dna, QString("CAMBIADA"));
        // Drops whatever bulk answers are left unused.
        bloque.olvido_lectura_en_bloque();
    }

    void name_taken_is_refused_without_writing()
    {
        fresca();
        records::Mercaderias s(db.get());
        records::Mercaderia m;
        m.nombre = "CAMISA DE ALGODON HOMBRE (VT-1001)";
        m.proveedor = textil;
        m.codigo_merca = "OTRO";
        // Row count before the attempt. A refused save must leave it unchanged.
        const QVariant antes = scalar(*db, "select count(*) from D0000004");
        bool ok = true;
        // The name already belongs to the textile supplier's VT-1001 goods, so the save stops
        // before any write even though the article code is new.
        const QStringList log = registro([&] { ok = s.guardo(m); });
        QVERIFY(!ok);
        QCOMPARE(m.codigo, 0);
        QVERIFY(s.motivo().contains("CAMISA DE ALGODON HOMBRE (VT-1001)"));
        QCOMPARE(escrituras(log), QStringList{});
        QCOMPARE(scalar(*db, "select count(*) from D0000004"), antes);
        // The same name under another supplier is free.
        m.proveedor = calzados;
        QVERIFY(s.guardo(m));
        QVERIFY(m.codigo > 0);
    }

    void lookups_by_supplier_and_article_code_data()
    {
        QTest::addColumn<bool>("textil_propio");
        QTest::addColumn<QString>("articulo");
        QTest::addColumn<QString>("ncm");
        // An empty ncm column means the look-up must find nothing.
        QTest::newRow("own article") << true << "VT-1001"
                                     << "6205.20.00.00";
        QTest::newRow("other supplier's article") << false << "VT-1001"
                                                  << "";
        QTest::newRow("unknown article") << true << "VT-9999"
                                         << "";
        // An apostrophe in the article code must be quoted in the look-up and simply match
        // nothing.
        QTest::newRow("quote in article") << true << "VT'1"
                                          << "";
    }
    void lookups_by_supplier_and_article_code()
    {
        QFETCH(bool, textil_propio);
        QFETCH(QString, articulo);
        QFETCH(QString, ncm);
        // These rows only read, so they share the database built by the first one.
        if (!db) fresca();
        records::Mercaderias m(db.get());
        const int prov = textil_propio ? textil : calzados;
        const int cod = m.doy_codigo_por_codigo_merca(articulo, prov);
        // The code look-up and the full load must agree on whether the article exists.
        QCOMPARE(cod != 0, !ncm.isEmpty());
        const std::optional<records::Mercaderia> hallada = m.leo_por_codigo_merca(prov, articulo);
        QCOMPARE(hallada.has_value(), !ncm.isEmpty());
        // On a miss, the empty record's code is compared with the 0 returned by
        // doy_codigo_por_codigo_merca.
        QCOMPARE(hallada.value_or(records::Mercaderia{}).codigo, cod);
        QCOMPARE(hallada.value_or(records::Mercaderia{}).p.ncm, ncm);
    }

    void generic_dni_rules_data()
    {
        QTest::addColumn<QStringList>("filas"); // mercaderia|codigo|nombre at the line's position
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<int>("codigo");
        QTest::newRow("none") << QStringList{} << "" << 0;
        // A generic row has mercaderia 0, and both its name and its codigo 7 come back.
        QTest::newRow("one generic") << QStringList{"0|7|GENERICO CAMISA"} << "GENERICO CAMISA" << 7;
        // A goods' own row gives its name, but its codigo 0 is what comes back as the code.
        QTest::newRow("one goods' own row") << QStringList{"5|0|PROPIO"} << "PROPIO" << 0;
        // More than one matching row yields the fixed marker name. That name matches no row, so
        // the code is 0.
        QTest::newRow("several") << QStringList{"0|7|GENERICO CAMISA", "5|0|PROPIO"}
                                 << "** Multiples Genericos **" << 0;
    }
    void generic_dni_rules()
    {
        QFETCH(QStringList, filas);
        QFETCH(QString, nombre);
        QFETCH(int, codigo);
        fresca();
        records::Mercaderias m(db.get());
        // All textile rows are removed, so only this case's rows and the other supplier's row
        // below exist.
        exec(*db, "delete from DUA00135");
        const QString ncm = "6205.20.00.00";
        for (const QString& f : filas) {
            const QStringList c = f.split('|');
            exec(*db, QString("insert into DUA00135 (mercaderia,codigo,nombre,proveedor,posicion) values "
                              "(%1,%2,'%3',%4,'%5')")
                          .arg(c[0], c[1], c[2])
                          .arg(textil)
                          .arg(ncm));
        }
        // A row of another supplier at the same position never counts.
        exec(*db, QString("insert into DUA00135 (mercaderia,codigo,nombre,proveedor,posicion) values "
                          "(0,99,'AJENO',%1,'%2')")
                      .arg(calzados)
                      .arg(ncm));
        // The name found is fed back into the code look-up, so the two answers must agree.
        const QString hallado = m.nombre_dni_generico_unico(ncm, textil);
        QCOMPARE(hallado, nombre);
        QCOMPARE(m.doy_codigo_DNI_por_Nombre_Prov_NCM(hallado, ncm, textil), codigo);
    }

    void generic_record_replaces_constituent()
    {
        fresca();
        records::Mercaderias m(db.get());
        // nuevo_codigo_tejido_dni creates a generic row with mercaderia 0 and returns its codigo.
        // Each call returns the next code, so the second call gives gen+1.
        const int gen = m.nuevo_codigo_tejido_dni();
        QVERIFY(gen > 0);
        QCOMPARE(m.nuevo_codigo_tejido_dni(), gen + 1);
        exec(*db,
             QString("update DUA00135 set den_comercial='GEN', constitutivo='ALGODON GENERICO', nombre='G' "
                     "where mercaderia=0 and codigo=%1")
                 .arg(gen));
        const int cod = m.doy_codigo_por_codigo_merca("VT-1001", textil);
        // After linking the shirt to gen, its load takes constitutivo and the textile details from
        // the generic row instead of its own.
        m.seteo_codigo_generico_dni(cod, gen);
        const std::optional<records::Mercaderia> leida = m.leo(cod);
        QVERIFY(leida);
        QCOMPARE(leida->codtejido, gen);
        QCOMPARE(leida->constitutivo, QString("ALGODON GENERICO"));
        QCOMPARE(leida->tejido.den_comercial, QString("GEN"));
        QCOMPARE(m.doy_Nombre_DNI_Generico(gen), QString("G"));
    }

    void detail_flags_data()
    {
        QTest::addColumn<int>("usuario");
        QTest::addColumn<QString>("den_comercial");
        QTest::addColumn<bool>("fila_calzado");
        QTest::addColumn<bool>("fila_tejido");
        // With usuario -1 or 0 and an empty denomination, neither detail table is written.
        QTest::newRow("reset details are not saved") << -1 << "" << false << false;
        QTest::newRow("usuario 0 is not saved") << 0 << "" << false << false;
        // usuario 3 with TELA writes both detail rows. A denomination of only blanks still writes
        // the textile row.
        QTest::newRow("usuario 3, denomination") << 3 << "TELA" << true << true;
        QTest::newRow("blank denomination is saved") << 1 << "   " << true << true;
    }
    void detail_flags()
    {
        QFETCH(int, usuario);
        QFETCH(QString, den_comercial);
        QFETCH(bool, fila_calzado);
        QFETCH(bool, fila_tejido);
        if (!db) fresca();
        records::Mercaderias s(db.get());
        records::Mercaderia m;
        // The name joins usuario and denomination (for example "DETALLE 3TELA"), so rows sharing
        // one database never hit the name-taken refusal.
        m.nombre = "DETALLE " + QString::number(usuario) + den_comercial;
        m.proveedor = textil;
        m.calzado.usuario = usuario;
        m.calzado.numeracion = 40;
        m.tejido.den_comercial = den_comercial;
        m.tejido.gramaje = 99;
        QVERIFY(s.guardo(m));
        QCOMPARE(
            scalar(*db, QString("select count(*) from DUA00137 where mercaderia=%1").arg(m.codigo)).toInt(),
            int(fila_calzado));
        QCOMPARE(
            scalar(*db, QString("select count(*) from DUA00135 where mercaderia=%1").arg(m.codigo)).toInt(),
            int(fila_tejido));
        records::Mercaderias l(db.get());
        const std::optional<records::Mercaderia> leida = l.leo(m.codigo);
        QVERIFY(leida);
        // A blank denomination loads its fields but does not count as textile details.
        QCOMPARE(l.tiene_datos_tejido(m.codigo, 0), fila_tejido && !den_comercial.trimmed().isEmpty());
        // gramaje 99 must survive the round trip whenever a textile row was written.
        if (fila_tejido) QCOMPARE(leida->tejido.gramaje, 99.0);
        QCOMPARE(l.tiene_datos_calzado(m.codigo), fila_calzado);
        // A stored row with usuario 0 loads its fields, but is no footwear.
        exec(*db, QString("delete from DUA00137 where mercaderia=%1").arg(m.codigo));
        exec(*db,
             QString("insert into DUA00137 (mercaderia,usuario,numeracion) values (%1,0,38)").arg(m.codigo));
        QVERIFY(!l.tiene_datos_calzado(m.codigo));
        // numeracion 38 still loads from the row with usuario 0.
        QCOMPARE(l.leo(m.codigo)->calzado.numeracion, 38);
    }

    // The look-ups and lists of the catalogue on the demo goods: each one's answer for a row that
    // exists and for one that does not.
    void lookups_and_lists_answer_from_the_stored_rows()
    {
        fresca();
        records::Mercaderias m(db.get());
        const QString camisa_nombre = "CAMISA DE ALGODON HOMBRE (VT-1001)";
        const QString tejido_nombre = "TEJIDO PLANO POLIESTER ALGODON (VT-2040)";
        const int camisa = m.doy_codigo_por_codigo_merca("VT-1001", textil);
        const int tejido = m.doy_codigo_por_codigo_merca("VT-2040", textil);
        QVERIFY(camisa > 0 && tejido > 0);
        QCOMPARE(m.doy_codigo(camisa_nombre, textil), camisa);
        // The same name under the footwear supplier gives 0.
        QCOMPARE(m.doy_codigo(camisa_nombre, calzados), 0);
        QCOMPARE(m.doy_ncm_por_codigo(camisa), QString("6205.20.00.00"));
        // An unknown code gives kPosicionVacia for the position and empty strings from the name
        // and model look-ups.
        QCOMPARE(m.doy_ncm_por_codigo(987654), records::kPosicionVacia);
        QCOMPARE(m.doy_nombre_por_codigo(tejido), tejido_nombre);
        QCOMPARE(m.doy_nombre_por_codigo(987654), QString());
        // modelolatu is changed directly in the table, so the look-up must read the stored column.
        exec(*db, QString("update D0000004 set modelolatu='M-9' where codigo=%1").arg(camisa));
        QCOMPARE(m.doy_ModeloLatu(camisa), QString("M-9"));
        QCOMPARE(m.doy_ModeloLatu(987654), QString());

        // The demo invoice's first line is the shirt.
        const int factura = scalar(*db, "select codigo from D0000002 where numero='FV-2026-0090'").toInt();
        QCOMPARE(m.doy_codigo_por_factura(factura, 1), camisa);
        QCOMPARE(m.doy_ncm_por_factura(factura, 1), QString("6205.20.00.00"));
        QCOMPARE(m.doy_nombre_por_factura(factura, 1), camisa_nombre);
        // An invoice item past the last one gives 0, kPosicionVacia and an empty name.
        QCOMPARE(m.doy_codigo_por_factura(factura, 99), 0);
        QCOMPARE(m.doy_ncm_por_factura(factura, 99), records::kPosicionVacia);
        QCOMPARE(m.doy_nombre_por_factura(factura, 99), QString());

        // The item data come from the demo fabric: its position, full name, DNI name, constituent,
        // weight 0.18 and latu false.
        const std::optional<records::DatosAltaItem> alta = m.datos_alta_item(tejido);
        QVERIFY(alta);
        QCOMPARE(alta->posicion, QString("5513.21.00.00"));
        QCOMPARE(alta->nombre, tejido_nombre);
        QCOMPARE(alta->nombre_dni, QString("TEJIDO PLANO POLIESTER ALGODON"));
        QCOMPARE(alta->constitutivo, QString("65% POLIESTER 35% ALGODON"));
        QCOMPARE(alta->peso, 0.18);
        QVERIFY(!alta->latu);
        QVERIFY(!m.datos_alta_item(987654));

        // The third argument is the code to leave out. The shirt's name counts as taken when the
        // fabric's code is passed, but not when the shirt's own code is.
        QVERIFY(m.existe_mercaderia(textil, camisa_nombre, tejido));
        QVERIFY(!m.existe_mercaderia(textil, camisa_nombre, camisa));
        const std::optional<records::Mercaderia> por_nombre = m.leo_por_nombre(textil, camisa_nombre);
        QVERIFY(por_nombre);
        QCOMPARE(por_nombre->codigo, camisa);
        QCOMPARE(por_nombre->tejido.den_comercial, QString("CAMISA MANGA LARGA"));
        QVERIFY(!m.leo_por_nombre(calzados, camisa_nombre));

        // Read over a record: its aper_aets and details stay as they were.
        records::Mercaderia sobre;
        sobre.aper_aets = "ZZ";
        sobre.tejido.den_comercial = "PROPIA";
        // releo_columnas fills only the goods columns. aper_aets and the textile details set
        // beforehand stay, while codigo and nombre come from the row.
        QVERIFY(m.releo_columnas(camisa, sobre));
        QCOMPARE(sobre.codigo, camisa);
        QCOMPARE(sobre.nombre, camisa_nombre);
        QCOMPARE(sobre.aper_aets, QString("ZZ"));
        QCOMPARE(sobre.tejido.den_comercial, QString("PROPIA"));
        // On an unknown code it returns false, and codigo keeps the value from the previous read.
        QVERIFY(!m.releo_columnas(987654, sobre));
        QCOMPARE(sobre.codigo, camisa);

        using Opciones = std::vector<data::Opcion>;
        // With kPosicionVacia as the position and no date, the textile supplier's list holds both
        // goods, shirt first.
        QVERIFY(m.lista(textil, QDateTime(), records::kPosicionVacia, false) ==
                (Opciones{{camisa_nombre, camisa}, {tejido_nombre, tejido}}));
        QVERIFY(m.lista(textil, QDateTime(), "5513.21.00.00", false) == (Opciones{{tejido_nombre, tejido}}));
        exec(*db, QString("update D0000004 set ocultar_nueva_fact=1 where codigo=%1").arg(camisa));
        // With the last argument true, goods marked ocultar_nueva_fact drop out.
        QVERIFY(m.lista(textil, QDateTime(), records::kPosicionVacia, true) ==
                (Opciones{{tejido_nombre, tejido}}));
        // '*' in the pattern matches any text between PLANO and ALGODON.
        QVERIFY(m.filtradas(textil, "PLANO*ALGODON") == (Opciones{{tejido_nombre, tejido}}));
        QVERIFY(m.filtradas(calzados, "PLANO").empty());
        QCOMPARE(m.nombres_con_ncm(textil, records::kPosicionVacia, 7), QStringList{camisa_nombre});
        // The fabric's position is overwritten with a blank-padded one. The shirt stays the only
        // name returned.
        exec(*db, QString("update D0000004 set posicion='5513.  .  .  ' where codigo=%1").arg(tejido));
        QCOMPARE(m.nombres_con_ncm(textil, records::kPosicionVacia, 0), QStringList{camisa_nombre});

        // Generic records: two at the shirt's position, one of the same name elsewhere.
        for (auto [nombre, posicion] :
             {std::pair{"G1", "6205.20.00.00"}, {"G0", "6205.20.00.00"}, {"G1", "6109.10.00.00"}}) {
            // Each new generic row gets a name, the textile supplier and a position. Two of the
            // rows are named G1.
            const int gen = m.nuevo_codigo_tejido_dni();
            exec(*db, QString("update DUA00135 set nombre='%1', proveedor=%2, posicion='%3' "
                              "where mercaderia=0 and codigo=%4")
                          .arg(nombre)
                          .arg(textil)
                          .arg(posicion)
                          .arg(gen));
        }
        // Names come sorted and distinct within one position, led by an empty entry. With an empty
        // position every generic row counts, so G1 appears twice.
        QCOMPARE(m.genericos_dni(textil, "6205.20.00.00"), (QStringList{"", "G0", "G1"}));
        QCOMPARE(m.genericos_dni(textil, ""), (QStringList{"", "G0", "G1", "G1"}));
        // The footwear supplier has no generic rows, which leaves only the empty entry.
        QCOMPARE(m.genericos_dni(calzados, ""), QStringList{""});
        QCOMPARE(m.posiciones_dni(textil, "G1"), (QStringList{"6109.10.00.00", "6205.20.00.00"}));
        QCOMPARE(m.posiciones_dni(textil, "G9"), QStringList{});
        QCOMPARE(records::Mercaderias::doy_peso_mercaderia(camisa), 0.0);
        // The DNI name: desc_dni unless it is only blanks.
        records::Mercaderia dni = *m.leo(camisa);
        QCOMPARE(dni.nombre_dni(), QString("CAMISA DE ALGODON HOMBRE"));
        dni.desc_dni = "   ";
        QCOMPARE(dni.nombre_dni(), camisa_nombre);
    }

    // The whole catalogue in one statement, with each supplier's name and the date since when.
    void catalogue_is_read_in_one_statement()
    {
        // The orphan row names a supplier code that matches no supplier and sets no desde.
        // VC-310's desde is moved to a known date.
        fresca();
        records::Mercaderias m(db.get());
        exec(*db, "insert into D0000004 (nombre,proveedor,codigo_merca,desc_dna,posicion) "
                  "values ('HUERFANA',987654,'X-1','SIN PROVEEDOR','6109.10.00.00')");
        exec(*db, "update D0000004 set desde='20240315' where codigo_merca='VC-310'");
        std::vector<records::ArticuloCatalogado> c;
        const QStringList log = registro([&] { c = m.catalogo(); });
        // A single logged statement shows the catalogue is read without a query per supplier.
        QCOMPARE(log.size(), 1);
        QStringList filas;
        // Supplier codes depend on provisioning, so each becomes 1 when positive and -1 for the
        // orphan. A missing desde prints as '-'. Sorting removes any dependence on row order.
        for (const records::ArticuloCatalogado& a : c)
            filas << QStringList{QString::number(a.proveedor == 987654 ? -1 : a.proveedor > 0),
                                 a.nombre_proveedor,
                                 a.codigo_merca,
                                 a.desc_dna,
                                 a.nombre,
                                 a.posicion,
                                 a.desde.isValid() ? a.desde.toString(Qt::ISODate) : QString("-")}
                         .join('|');
        filas.sort();
        // The orphan keeps its row with an empty supplier name. The demo goods keep the upgrade's
        // desde of 2000-01-01, except VC-310.
        QCOMPARE(filas,
                 (QStringList{
                     "-1||X-1|SIN PROVEEDOR|HUERFANA|6109.10.00.00|-",
                     "1|VELMORA CALZADOS LTDA|VC-310|BOTA DE CUERO MUJER|BOTA DE CUERO MUJER "
                     "(VC-310)|6403.99.90.00|"
                     "2024-03-15",
                     "1|VELMORA TEXTIL S.A.|VT-1001|CAMISA DE ALGODON HOMBRE|CAMISA DE ALGODON HOMBRE "
                     "(VT-1001)|6205.20.00.00|2000-01-01",
                     "1|VELMORA TEXTIL S.A.|VT-2040|TEJIDO PLANO POLIESTER ALGODON|TEJIDO PLANO POLIESTER "
                     "ALGODON (VT-2040)|5513.21.00.00|2000-01-01"}));
    }

    void goods_code_zero_never_reaches_the_generic_records()
    {
        fresca();
        records::Mercaderias s(db.get());
        // gen is a generic row with mercaderia 0, and it must survive every call below.
        const int gen = s.nuevo_codigo_tejido_dni();
        data::Base b(db.get());
        // Deleting details for goods code 0 would reach the generic rows, so both detail classes
        // throw instead.
        QVERIFY_THROWS_EXCEPTION(data::ErrorBaseDatos, records::DatosTejido(b).borro(0));
        QVERIFY_THROWS_EXCEPTION(data::ErrorBaseDatos, records::DatosCalzado(b).borro(0));
        QCOMPARE(
            scalar(*db, QString("select count(*) from DUA00135 where mercaderia=0 and codigo=%1").arg(gen))
                .toInt(),
            1);

        // A new row that cannot be found again by name and supplier: nothing runs with code 0.
        if (engine() == Engine::SQLite) {
            // On SQLite, '#' is appended to the new row's name after each insert.
            exec(*db, "create trigger renombra after insert on D0000004 begin "
                      "update D0000004 set nombre = nombre || '#' where codigo = new.codigo; end");
        } else {
            // On PostgreSQL, the name is changed in NEW before the row is stored.
            exec(*db,
                 "create function renombra() returns trigger as $$ begin new.nombre := new.nombre || '#'; "
                 "return new; end $$ language plpgsql");
            exec(
                *db,
                "create trigger renombra before insert on D0000004 for each row execute function renombra()");
        }
        records::Mercaderia m;
        m.nombre = "PERDIDA";
        m.proveedor = textil;
        m.tejido.den_comercial = "X";
        bool ok = true;
        // The save inserts and then cannot find the row again by name and supplier. It returns
        // false with a reason, keeps code 0, and writes nothing after the insert, so no textile
        // details go under code 0.
        const QStringList log = registro([&] { ok = s.guardo(m); });
        QVERIFY(!ok);
        QCOMPARE(m.codigo, 0);
        QVERIFY(!s.motivo().isEmpty());
        QCOMPARE(escrituras(log), QStringList{"insert into D0000004 (nombre,proveedor) values ('PERDIDA',\n" +
                                              QString::number(textil) + ")"});
        // The generic row is still there.
        QCOMPARE(
            scalar(*db, QString("select count(*) from DUA00135 where mercaderia=0 and codigo=%1").arg(gen))
                .toInt(),
            1);
    }
};

QTEST_GUILESS_MAIN(TestMercaderias)
#include "test_mercaderias.moc"
