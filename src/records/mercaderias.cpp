#include "records/mercaderias.h"

#include "data/sentencias.h"
#include "data/transaccion.h"
#include "records/vigencia.h"

namespace records
{

using data::abro;
using data::Consulta;
using data::DefinicionCampo;
using data::ejecuto;
using data::ejecuto_si_puedo;
using data::hay_filas;
using data::lleno_lista;
using data::n;
using data::preparo;
using data::RespuestaLeida;
using data::un_entero;
using data::un_texto;

namespace
{
bool es_T(const data::Campo& f)
{
    return f.AsString().trimmed().toUpper() == QLatin1String("T");
}
} // namespace

Mercaderias::Mercaderias(data::Conexion* db)
    : datos_calzados(std::make_unique<DatosCalzado>()), m_db(db), cons(std::make_unique<Consulta>(db, true))
{
    datos_tejidos = std::make_unique<DatosTejido>(cons.get());
    Consulta& c = *cons;
    const QSet<QString> columnas = data::columnas_de(c, QStringLiteral("D0000004"));
    if (!columnas.contains(QStringLiteral("desde")))
        agrego_columnas_vigencia(c, QStringLiteral("D0000004"),
                                 QStringLiteral("D0000004X01 on D0000004 (proveedor,desde,hasta)"));
    ejecuto_si_puedo(
        c, {data::creacion_de_indice(
               c.motor(), QStringLiteral("D0000004CPCM on D0000004 (proveedor,codigo_merca)"), false)});
    data::agrego_columnas(c, QStringLiteral("D0000004"), columnas,
                          {{"modelolatu", "varchar(100)"},
                           {"aper_aets", "varchar(2)"},
                           {"peso_rebaja_oblig", "integer"},
                           {"codtejido", "integer"}});
    c.Close();
    inicializo();
}

Mercaderias::~Mercaderias() = default;

void Mercaderias::inicializo()
{
    codigo = proveedor = unid_com = aper_prod = aper_insu = codtejido = 0;
    peso = 0;
    nombre.clear();
    p = PosicionesMercaderia{};
    for (QString* s : {&cod_prod, &constitutivo, &tnan, &codigo_merca, &desc_dna, &aper_inac, &aper_latu,
                       &aper_inape, &aper_detrac, &aper_fis, &aper_sul, &aper_imeba, &aper_imemev,
                       &aper_imeinia, &aper_mgap, &aper_arroz, &aper_aets, &desc_dni, &ModeloLatu})
        s->clear();
    analisis = latu = imesi = etiquetado_dec = peso_rebaja_oblig = ocultar_nueva_fact = false;
    desde = QDateTime(QDate::currentDate(), QTime(0, 0));
    hasta = data::fecha_2040();
    datos_tejidos->inicializo();
    datos_calzados->inicializo();
}

void Mercaderias::leo_columnas(bool con_aper_aets)
{
    const Consulta& c = *cons;
    auto s = [&](const char* f) { return c.FieldByName(QLatin1String(f)).AsString(); };
    auto i = [&](const char* f) { return c.FieldByName(QLatin1String(f)).AsInteger(); };
    nombre = s("nombre");
    proveedor = i("proveedor");
    p.ncm = s("posicion");
    p.nadi = s("nadi");
    p.naladi = s("naladi");
    p.naladisa = s("naladisa");
    p.nabalalc = s("nabalalc");
    p.ncm_acuerdo = s("ncm_acuerdo");
    analisis = es_T(c.FieldByName(QStringLiteral("analisis")));
    latu = es_T(c.FieldByName(QStringLiteral("latu")));
    imesi = es_T(c.FieldByName(QStringLiteral("imesi")));
    unid_com = i("uc");
    cod_prod = s("cod_prod");
    peso = c.FieldByName(QStringLiteral("peso")).AsFloat();
    aper_prod = i("aper_prod");
    aper_insu = i("aper_insu");
    constitutivo = s("constitutivo");
    tnan = s("tnan");
    codigo_merca = s("codigo_merca");
    desc_dna = s("desc_dna");
    aper_inac = s("aper_inac");
    aper_latu = s("aper_latu");
    aper_inape = s("aper_inape");
    aper_detrac = s("aper_detrac");
    aper_fis = s("aper_fis");
    aper_sul = s("aper_sul");
    aper_imeba = s("aper_imeba");
    aper_imemev = s("aper_imemev");
    aper_imeinia = s("aper_imeinia");
    aper_mgap = s("aper_mgap");
    aper_arroz = s("aper_arroz");
    if (con_aper_aets) aper_aets = s("aper_aets");
    ModeloLatu = s("modelolatu");
    ocultar_nueva_fact = i("ocultar_nueva_fact") == 1;
    etiquetado_dec = i("etiquetado_dec") == 1;
    peso_rebaja_oblig = i("peso_rebaja_oblig") == 1;
    desc_dni = s("desc_dni");
    codtejido = i("codtejido");
    desde = data::fecha_de_yyyymmdd(s("desde"));
    hasta = data::fecha_de_yyyymmdd(s("hasta"));
}

bool Mercaderias::cargo_mercaderia(int cod)
{
    inicializo();
    if (!abro(*cons, sentencia_carga(cod))) {
        cons->Close();
        return false;
    }
    codigo = cod;
    leo_columnas(true);
    if (codtejido <= 0) {
        datos_tejidos->cargo(cod, 0, *cons);
    } else {
        datos_tejidos->cargo(0, codtejido, *cons);
        constitutivo = datos_tejidos->constitutivo;
    }
    datos_calzados->cargo(cod, *cons);
    cons->Close();
    return true;
}

QStringList Mercaderias::sentencia_carga(int cod)
{
    return {QStringLiteral("select * from D0000004 where codigo=") + n(cod)};
}

namespace
{

using Clave = QPair<int, int>;

// Rows of a table grouped by the integer columns a and b (b may be empty: then 0).
struct Agrupadas {
    QVector<DefinicionCampo> defs;
    QHash<Clave, QVector<QVector<QVariant>>> filas;
};

// The rows of "<inicio>(codes)", 500 codes to a statement so that none grows without bound.
void agrupo(Consulta& c, const QString& inicio, QVector<int> codigos, const QString& a, const QString& b,
            Agrupadas& g)
{
    std::sort(codigos.begin(), codigos.end());
    codigos.erase(std::unique(codigos.begin(), codigos.end()), codigos.end());
    for (qsizetype i = 0; i < codigos.size(); i += 500) {
        QStringList t;
        for (qsizetype k = i; k < std::min<qsizetype>(codigos.size(), i + 500); ++k)
            t << n(codigos[k]);
        preparo(c, {inicio + t.join(QLatin1Char(',')) + QLatin1Char(')')});
        c.Open();
        if (g.defs.isEmpty())
            for (int k = 0; k < c.FieldCount(); ++k)
                g.defs << c.FieldDef(k);
        for (; !c.Eof(); c.Next())
            g.filas[{c.FieldByName(a).AsInteger(), b.isEmpty() ? 0 : c.FieldByName(b).AsInteger()}]
                << c.Fila();
        c.Close();
    }
}

// The answer of a key read in bulk; false when one by one it would not surely give the same.
bool respuesta_unica(const Agrupadas& g, const Clave& k, RespuestaLeida& r)
{
    r.defs = g.defs;
    r.filas = g.filas.value(k);
    return r.filas.size() <= 1;
}

} // namespace

void Mercaderias::leo_en_bloque(const QVector<int>& codigos)
{
    olvido_lectura_en_bloque();
    auto leidas = std::make_unique<data::RespuestasLeidas>();
    leo_en_bloque(codigos, *leidas);
    m_leidas = std::move(leidas);
    cons->setRespuestas(m_leidas.get());
}

void Mercaderias::olvido_lectura_en_bloque()
{
    cons->setRespuestas(nullptr);
    m_leidas.reset();
}

void Mercaderias::leo_en_bloque(const QVector<int>& codigos, data::RespuestasLeidas& respuestas)
{
    Consulta& c = *cons;
    const QString mercaderia = QStringLiteral("mercaderia"), cod_col = QStringLiteral("codigo");
    QVector<int> pedidos;
    for (int cod : codigos)
        if (cod > 0) pedidos << cod;
    Agrupadas merc;
    agrupo(c, QStringLiteral("select * from D0000004 where codigo in ("), pedidos, cod_col, {}, merc);
    int col_tejido = -1;
    for (int i = 0; i < merc.defs.size(); ++i)
        if (merc.defs[i].Name.compare(QLatin1String("codtejido"), Qt::CaseInsensitive) == 0) col_tejido = i;
    // The textile row each record reads: its own (goods, 0), or the generic one it names (0, generic).
    QHash<int, Clave> tejido;
    for (auto it = merc.filas.cbegin(); it != merc.filas.cend(); ++it) {
        if (it.value().size() != 1) continue;
        const int cod = it.key().first;
        const int gen = col_tejido < 0 ? 0 : data::Campo(QString(), it.value()[0][col_tejido]).AsInteger();
        tejido.insert(cod, gen <= 0 ? Clave{cod, 0} : Clave{0, gen});
    }
    const struct {
        const char* filtro;
        bool generica;
    } lados[] = {{"codigo=0 and mercaderia in (", false}, {"mercaderia=0 and codigo in (", true}};
    Agrupadas tej, comp, calz;
    for (const auto& l : lados) {
        QVector<int> claves;
        for (const Clave& k : std::as_const(tejido))
            if ((k.first == 0) == l.generica) claves << (l.generica ? k.second : k.first);
        agrupo(c, QStringLiteral("select * from DUA00135 where ") + QLatin1String(l.filtro), claves,
               mercaderia, cod_col, tej);
        // Composition only of the rows that have one to read.
        QVector<int> con_fila;
        for (const Clave& k : std::as_const(tejido))
            if ((k.first == 0) == l.generica && tej.filas.value(k).size() == 1)
                con_fila << (l.generica ? k.second : k.first);
        agrupo(c,
               QStringLiteral("select componente,porcentaje,mercaderia,codigo,orden from DUA00136 where ") +
                   QLatin1String(l.filtro),
               con_fila, mercaderia, cod_col, comp);
    }
    agrupo(c, QStringLiteral("select * from DUA00137 where mercaderia in ("),
           QVector<int>(tejido.keyBegin(), tejido.keyEnd()), mercaderia, {}, calz);

    for (auto it = tejido.cbegin(); it != tejido.cend(); ++it) {
        const int cod = it.key();
        const Clave kt = it.value();
        RespuestaLeida rm, rt, rc;
        respuesta_unica(merc, {cod, 0}, rm);
        if (!respuesta_unica(tej, kt, rt) || !respuesta_unica(calz, {cod, 0}, rc)) continue;
        RespuestaLeida rcomp;
        if (!rt.filas.isEmpty()) {
            // Only an order the engine cannot choose itself: every "orden" present and different.
            auto filas = comp.filas.value(kt);
            QVector<double> orden;
            bool claro = true;
            for (const auto& f : std::as_const(filas)) {
                claro = claro && !f[4].isNull();
                orden << f[4].toDouble();
            }
            std::sort(orden.begin(), orden.end());
            claro = claro && std::adjacent_find(orden.begin(), orden.end()) == orden.end();
            if (!claro) continue;
            std::sort(filas.begin(), filas.end(), [](const QVector<QVariant>& x, const QVector<QVariant>& y) {
                return x[4].toDouble() < y[4].toDouble();
            });
            rcomp.defs = comp.defs.mid(0, 2);
            for (const auto& f : std::as_const(filas))
                rcomp.filas << f.mid(0, 2);
        }
        const QString st = Consulta::texto_de(DatosTejido::sentencia_carga(kt.first, kt.second));
        // Two records naming one generic row: the statement is asked twice, answered once.
        if (!respuestas.tiene(st)) {
            respuestas.agrego(st, rt);
            if (!rt.filas.isEmpty())
                respuestas.agrego(Consulta::texto_de(DatosTejido::sentencia_composicion(kt.first, kt.second)),
                                  rcomp);
        }
        respuestas.agrego(Consulta::texto_de(DatosCalzado::sentencia_carga(cod)), rc);
        respuestas.agrego(Consulta::texto_de(sentencia_carga(cod)), rm);
    }
}

bool Mercaderias::cargo_mercaderia_items_afectados(int cod)
{
    const bool hay = abro(*cons, {QStringLiteral("select * from D0000004 where codigo=") + n(cod)});
    if (hay) {
        codigo = cod;
        leo_columnas(false);
    }
    cons->Close();
    return hay;
}

int Mercaderias::doy_codigo_por_codigo_merca(const QString& cm, int cp)
{
    return un_entero(*cons,
                     {QStringLiteral("select codigo from D0000004 where codigo_merca=") + cons->StrQuoted(cm),
                      QStringLiteral("and proveedor=") + n(cp)},
                     QStringLiteral("codigo"));
}

bool Mercaderias::cargo_mercaderia_por_prov_y_codigo_merca(int prov, const QString& cm)
{
    const int cod = un_entero(*cons,
                              {QStringLiteral("select codigo from D0000004 where proveedor=") + n(prov),
                               QStringLiteral("and codigo_merca=") + cons->StrQuoted(cm)},
                              QStringLiteral("codigo"));
    // A row with code 0 is no goods record; only a found row is loaded.
    return cod != 0 && cargo_mercaderia(cod);
}

bool Mercaderias::salvo()
{
    Consulta& c = *cons;
    data::Transaccion transaccion(c.Database());
    m_motivo.clear();
    if (!abro(c, {QStringLiteral("select nombre from D0000004 where codigo=") + n(codigo)})) {
        if (abro(c, {QStringLiteral("select codigo from D0000004"),
                     QStringLiteral("where nombre=") + c.StrQuoted(nombre) +
                         QStringLiteral(" and proveedor=") + n(proveedor)})) {
            const int otra = c.FieldByName(QStringLiteral("codigo")).AsInteger();
            c.Close();
            m_motivo = QStringLiteral("La mercaderia \"%1\" ya existe para el proveedor %2 con el codigo %3")
                           .arg(nombre, QString::number(proveedor), QString::number(otra));
            return false;
        }
        ejecuto(c, {QStringLiteral("insert into D0000004 (nombre,proveedor) values (") + c.StrQuoted(nombre) +
                        QLatin1Char(','),
                    n(proveedor) + QLatin1Char(')')});
        const bool hallada = abro(c, {QStringLiteral("select codigo from D0000004 where nombre=") +
                                          c.StrQuoted(nombre) + QStringLiteral(" and "),
                                      QStringLiteral("proveedor=") + n(proveedor)});
        if (hallada) codigo = c.FieldByName(QStringLiteral("codigo")).AsInteger();
        c.Close();
        if (!hallada || codigo == 0) {
            // Without its code nothing more may run: code 0 would reach the generic DNI records.
            m_motivo =
                QStringLiteral("La mercaderia \"%1\" del proveedor %2 no se encontro despues de ingresarla")
                    .arg(nombre, QString::number(proveedor));
            return false;
        }
    }
    // The statement's lines keep their historical shape: the last four columns lead with the comma.
    const QVector<data::ColumnaSql> cols = columnas_sql(c);
    QStringList l;
    for (qsizetype k = 0; k < cols.size(); ++k) {
        const QString par = cols[k].columna + QLatin1Char('=') + cols[k].valor;
        if (k < cols.size() - 4)
            l << (k == 0 ? QStringLiteral("update D0000004 set ") : QString()) + par + QLatin1Char(',');
        else if (k == cols.size() - 4)
            l << par;
        else
            l << (k == cols.size() - 1 ? QStringLiteral(", ") : QStringLiteral(",")) + par;
    }
    l << QStringLiteral("where codigo=") + n(codigo);
    ejecuto(c, l);
    if (codigo != 0) {
        datos_tejidos->borro_datos(codigo, 0, c);
        if (!datos_tejidos->den_comercial.isEmpty()) datos_tejidos->salvo(codigo, 0, c);
        datos_calzados->borro_datos(codigo, c);
        if (datos_calzados->usuario > 0) datos_calzados->salvo(codigo, c);
    }
    transaccion.confirmo();
    return true;
}

QVector<data::ColumnaSql> Mercaderias::columnas_sql() const
{
    return columnas_sql(*cons);
}

QVector<data::ColumnaSql> Mercaderias::columnas_sql(const Consulta& c) const
{
    auto tf = [&](bool b) { return c.StrQuoted(QLatin1String(b ? "T" : "F")); };
    auto uno = [](bool b) { return QString(QLatin1Char(b ? '1' : '0')); };
    return {{QStringLiteral("nombre"), c.StrQuoted(nombre)},
            {QStringLiteral("posicion"), c.StrQuoted(p.ncm)},
            {QStringLiteral("nadi"), c.StrQuoted(p.nadi)},
            {QStringLiteral("naladisa"), c.StrQuoted(p.naladisa)},
            {QStringLiteral("naladi"), c.StrQuoted(p.naladi)},
            {QStringLiteral("nabalalc"), c.StrQuoted(p.nabalalc)},
            {QStringLiteral("ncm_acuerdo"), c.StrQuoted(p.ncm_acuerdo)},
            {QStringLiteral("analisis"), tf(analisis)},
            {QStringLiteral("latu"), tf(latu)},
            {QStringLiteral("imesi"), tf(imesi)},
            {QStringLiteral("peso_rebaja_oblig"), uno(peso_rebaja_oblig)},
            {QStringLiteral("uc"), n(unid_com)},
            {QStringLiteral("cod_prod"), c.StrQuoted(cod_prod)},
            {QStringLiteral("tnan"), c.StrQuoted(tnan)},
            {QStringLiteral("peso"), QString::number(peso, 'f', 7).trimmed()},
            {QStringLiteral("aper_prod"), n(aper_prod)},
            {QStringLiteral("aper_insu"), n(aper_insu)},
            {QStringLiteral("codigo_merca"), c.StrQuoted(codigo_merca)},
            {QStringLiteral("desc_dna"), c.StrQuoted(desc_dna)},
            {QStringLiteral("aper_inac"), c.StrQuoted(aper_inac)},
            {QStringLiteral("aper_latu"), c.StrQuoted(aper_latu)},
            {QStringLiteral("aper_inape"), c.StrQuoted(aper_inape)},
            {QStringLiteral("aper_detrac"), c.StrQuoted(aper_detrac)},
            {QStringLiteral("aper_fis"), c.StrQuoted(aper_fis)},
            {QStringLiteral("aper_sul"), c.StrQuoted(aper_sul)},
            {QStringLiteral("aper_imeba"), c.StrQuoted(aper_imeba)},
            {QStringLiteral("aper_imemev"), c.StrQuoted(aper_imemev)},
            {QStringLiteral("aper_imeinia"), c.StrQuoted(aper_imeinia)},
            {QStringLiteral("aper_mgap"), c.StrQuoted(aper_mgap)},
            {QStringLiteral("aper_arroz"), c.StrQuoted(aper_arroz)},
            {QStringLiteral("aper_aets"), c.StrQuoted(aper_aets)},
            {QStringLiteral("modelolatu"), c.StrQuoted(ModeloLatu)},
            {QStringLiteral("codtejido"), n(codtejido)},
            {QStringLiteral("ocultar_nueva_fact"), uno(ocultar_nueva_fact)},
            {QStringLiteral("desc_dni"), c.StrQuoted(desc_dni)},
            {QStringLiteral("constitutivo"), c.StrQuoted(constitutivo)},
            {QStringLiteral("desde"), c.StrQuoted(data::fecha_yyyymmdd(desde))},
            {QStringLiteral("hasta"), c.StrQuoted(data::fecha_yyyymmdd(hasta))},
            {QStringLiteral("etiquetado_dec"), uno(etiquetado_dec)}};
}

QString Mercaderias::nombre_dni_generico_unico(const QString& NCM, int CP)
{
    Consulta& c = *cons;
    if (!abro(c, {QStringLiteral("select nombre from DUA00135"), QStringLiteral("where proveedor=") + n(CP),
                  QStringLiteral("and posicion=") + c.StrQuoted(NCM)}))
        return {};
    if (c.RecordCount() == 1) return c.FieldByName(QStringLiteral("nombre")).AsString();
    return QStringLiteral("** Multiples Genericos **");
}

int Mercaderias::doy_codigo_DNI_por_Nombre_Prov_NCM(const QString& Nom, const QString& NCM, int CP)
{
    Consulta& c = *cons;
    QStringList l{QStringLiteral("select codigo from DUA00135"), QStringLiteral("where proveedor=") + n(CP),
                  QStringLiteral("and nombre=") + c.StrQuoted(Nom), QStringLiteral("and mercaderia=0")};
    if (!NCM.isEmpty()) l << QStringLiteral("and posicion=") + c.StrQuoted(NCM);
    return abro(c, l) ? c.FieldByName(QStringLiteral("codigo")).AsInteger() : 0;
}

QString Mercaderias::doy_ncm_por_codigo(int cod)
{
    const bool hay = abro(*cons, {QStringLiteral("select posicion from D0000004 where codigo=") + n(cod)});
    const QString v = hay ? cons->FieldByName(QStringLiteral("posicion")).AsString() : kPosicionVacia;
    cons->Close();
    return v;
}

int Mercaderias::doy_codigo_por_factura(int f, int i)
{
    return un_entero(*cons,
                     {QStringLiteral("select mercaderia from D0000003 where factura=") + n(f),
                      QStringLiteral(" and item=") + n(i)},
                     QStringLiteral("mercaderia"));
}

QString Mercaderias::doy_ncm_por_factura(int f, int i)
{
    const bool hay = abro(*cons, {QStringLiteral("select mercaderia from D0000003 where factura=") + n(f),
                                  QStringLiteral(" and item=") + n(i)});
    const int cod = hay ? cons->FieldByName(QStringLiteral("mercaderia")).AsInteger() : 0;
    cons->Close();
    return hay ? doy_ncm_por_codigo(cod) : kPosicionVacia;
}

QString Mercaderias::doy_nombre_por_codigo(int cod)
{
    return un_texto(*cons, {QStringLiteral("select nombre from D0000004 where codigo=") + n(cod)},
                    QStringLiteral("nombre"));
}

QString Mercaderias::doy_nombre_por_factura(int f, int i)
{
    const bool hay = abro(*cons, {QStringLiteral("select mercaderia from D0000003 where factura=") + n(f),
                                  QStringLiteral(" and item=") + n(i)});
    const int cod = hay ? cons->FieldByName(QStringLiteral("mercaderia")).AsInteger() : 0;
    cons->Close();
    return hay ? doy_nombre_por_codigo(cod) : QString();
}

int Mercaderias::doy_codigo(const QString& nom, int cp)
{
    return un_entero(*cons,
                     {QStringLiteral("select codigo from D0000004 where nombre=") + cons->StrQuoted(nom),
                      QStringLiteral("and proveedor=") + n(cp)},
                     QStringLiteral("codigo"));
}

bool Mercaderias::cargo_mercaderia_por_prov_y_nombre(int prov, const QString& nom)
{
    const bool hay = abro(*cons, {QStringLiteral("select codigo from D0000004 where proveedor=") + n(prov),
                                  QStringLiteral(" and nombre=") + cons->StrQuoted(nom)});
    const int cod = hay ? cons->FieldByName(QStringLiteral("codigo")).AsInteger() : 0;
    cons->Close();
    return hay && cargo_mercaderia(cod);
}

double Mercaderias::doy_peso_mercaderia(int) const
{
    return 0;
}

QString Mercaderias::doy_ModeloLatu(int cod)
{
    return un_texto(*cons, {QStringLiteral("select modelolatu from D0000004 where codigo=") + n(cod)},
                    QStringLiteral("modelolatu"));
}

void Mercaderias::doy_datos_alta_item(int cm, QString& pos, bool& Latu, double& Peso,
                                      QString& NombreMercaderia, QString& NombreMercaderiaDNI, int& CodTejido,
                                      QString& Constitutivo)
{
    Consulta& c = *cons;
    if (abro(c, {QStringLiteral(
                     "select nombre,desc_dni,posicion,latu,peso,codtejido,constitutivo from D0000004 where "
                     "codigo=") +
                 n(cm)})) {
        NombreMercaderia = c.FieldByName(QStringLiteral("nombre")).AsString();
        NombreMercaderiaDNI = c.FieldByName(QStringLiteral("desc_dni")).AsString();
        pos = c.FieldByName(QStringLiteral("posicion")).AsString();
        Latu = es_T(c.FieldByName(QStringLiteral("latu")));
        Peso = c.FieldByName(QStringLiteral("peso")).AsFloat();
        CodTejido = c.FieldByName(QStringLiteral("codtejido")).AsInteger();
        Constitutivo = c.FieldByName(QStringLiteral("constitutivo")).AsString();
    }
    c.Close();
}

QString Mercaderias::nombre_dni() const
{
    return desc_dni.trimmed().isEmpty() ? nombre : desc_dni;
}

bool Mercaderias::existe_mercaderia(int cp, const QString& nom, int cod)
{
    return hay_filas(*cons, {QStringLiteral("select codigo from D0000004 where proveedor=") + n(cp),
                             QStringLiteral("and nombre=") + cons->StrQuoted(nom),
                             QStringLiteral("and codigo<>") + n(cod)});
}

bool Mercaderias::tiene_datos_tejido(int codigo_mercaderia, int codigo_generico)
{
    if (codigo_generico > 0) return datos_tejidos->cargo(0, codigo_generico, *cons);
    return datos_tejidos->cargo(codigo_mercaderia, 0, *cons);
}

bool Mercaderias::tiene_datos_calzado(int codigo_mercaderia)
{
    return datos_calzados->cargo(codigo_mercaderia, *cons);
}

void Mercaderias::cargo_lista(int cp, const QDateTime& fecha_vigencia, data::Lista& lista,
                              const QString& posicion, bool Ocultar)
{
    lista.Clear();
    QStringList l{QStringLiteral("select nombre,codigo from D0000004 where proveedor=") + n(cp)};
    if (!posicion.contains(QLatin1Char(' ')))
        l << QStringLiteral("and posicion=") + cons->StrQuoted(posicion);
    if (Ocultar) l << QStringLiteral("and ocultar_nueva_fact=0");
    l << lineas_vigencia(fecha_vigencia) << QStringLiteral("order by nombre");
    lleno_lista(*cons, l, lista, QStringLiteral("nombre"), data::Columna(QStringLiteral("codigo")));
}

void Mercaderias::cargo_lista_con_ncm(int cp, data::Lista& lista, const QString& posicion, int uc)
{
    lista.Clear();
    QStringList l{QStringLiteral("select nombre,posicion from D0000004 where proveedor=") + n(cp)};
    if (!posicion.contains(QLatin1Char(' ')))
        l << QStringLiteral("and posicion=") + cons->StrQuoted(posicion);
    if (uc != 0) l << QStringLiteral("and uc=") + n(uc);
    abro(*cons, l);
    while (!cons->Eof()) {
        if (!cons->FieldByName(QStringLiteral("posicion")).AsString().contains(QLatin1Char(' ')))
            lista.Add(cons->FieldByName(QStringLiteral("nombre")).AsString());
        cons->Next();
    }
    cons->Close();
}

void Mercaderias::cargo_combo_filtrado(int cp, data::Lista& lista, const QString& filtro)
{
    lista.Clear();
    QString patron = filtro;
    patron.replace(QLatin1Char('*'), QLatin1Char('%'));
    lleno_lista(
        *cons,
        {QStringLiteral("select * from D0000004 where proveedor=") + n(cp),
         QStringLiteral("and nombre like ") + cons->StrQuoted(QLatin1Char('%') + patron + QLatin1Char('%'))},
        lista, QStringLiteral("nombre"), data::Columna(QStringLiteral("codigo")));
}

int Mercaderias::nuevo_codigo_tejido_dni()
{
    Consulta& c = *cons;
    int numero =
        (abro(c, {QStringLiteral("select max(codigo) from DUA00135")}) ? c.Fields(0).AsInteger() : 0) + 1;
    c.Close();
    for (int intento = 1;; ++intento, ++numero) {
        try {
            ejecuto(c, {QStringLiteral("insert into DUA00135 (mercaderia,codigo) values (0,") + n(numero) +
                        QLatin1Char(')')});
            c.Close();
            return numero;
        } catch (const data::ErrorBaseDatos&) {
            if (intento >= Consulta::kMaxIntentosCodigo) throw;
        }
    }
}

void Mercaderias::cargo_combo_genericos_DNI(int CP, data::Lista& combo, const QString& NCM)
{
    combo.Clear();
    combo.Add(QString());
    QStringList l{QStringLiteral("select nombre from DUA00135"), QStringLiteral("where proveedor=") + n(CP)};
    if (!NCM.isEmpty()) l << QStringLiteral("and posicion=") + cons->StrQuoted(NCM);
    l << QStringLiteral("and mercaderia=0") << QStringLiteral("order by nombre");
    lleno_lista(*cons, l, combo, QStringLiteral("nombre"));
}

QString Mercaderias::doy_Nombre_DNI_Generico(int Cod)
{
    return un_texto(*cons,
                    {QStringLiteral("select nombre from DUA00135"), QStringLiteral("where codigo=") + n(Cod)},
                    QStringLiteral("nombre"));
}

void Mercaderias::cargo_combo_NCMs(int CP, const QString& nom, data::Lista& combo)
{
    combo.Clear();
    // The engines name the distinct column differently; the first column is the position.
    lleno_lista(*cons,
                {QStringLiteral("select distinct(posicion) from DUA00135"),
                 QStringLiteral("where proveedor=") + n(CP),
                 QStringLiteral("and nombre=") + cons->StrQuoted(nom), QStringLiteral("order by posicion")},
                combo, 0);
    if (combo.Count() == 1) combo.SetItemIndex(0);
}

void Mercaderias::seteo_codigo_generico_dni(int codmerca, int CodGenerico)
{
    ejecuto(*cons, {QStringLiteral("update D0000004"), QStringLiteral("set codtejido=") + n(CodGenerico),
                    QStringLiteral("where codigo=") + n(codmerca)});
}

} // namespace records
