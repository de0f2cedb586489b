// Suppliers: schema upgrade, the exact statements of a save, round trip, look-ups and lists.
#include "esquema.h"
#include "records/proveedores.h"
#include "records/vigencia.h"
#include "testdb.h"

#include <QtTest>

using namespace testsupport;
using namespace testrecords;

namespace
{

QStringList textos(const std::vector<data::Opcion>& l)
{
    QStringList t;
    for (const data::Opcion& o : l)
        t << o.texto;
    return t;
}

} // namespace

// Each test starts with fresca for its own demo database and builds Proveedores stores on that
// connection. Where the exact SQL matters, the call sits between sql_log_clear plus
// sql_log_todo(true) and sql_log_todo(false), and the test then reads what sql_log_sentencias
// captured.
class TestProveedores : public QObject
{
    Q_OBJECT
    std::unique_ptr<data::Conexion> db;

    // Drops the old connection before provision rebuilds the demo data, then opens a new one, so
    // every test sees the same demo rows whatever an earlier test changed or deleted.
    void fresca()
    {
        db.reset();
        provision({.demo = true});
        db = testsupport::connect(QStringLiteral("DUA"));
    }

private slots:
    // Settings are isolated once, before any test runs.
    void initTestCase() { isolate_settings(); }
    // Releases the last test's connection when the whole run ends.
    void cleanupTestCase() { db.reset(); }

    // The schema upgrade happens inside the Proveedores constructor. On a demo database without
    // desde it adds rut, the index D0000007XDA and validity columns filled with one window for
    // every row. A second construction must change nothing.
    void upgrade_adds_validity_and_rut_once()
    {
        fresca();
        QVERIFY(!existe_columna(*db, "D0000007", "desde"));
        records::Proveedores p(db.get());
        QVERIFY(existe_columna(*db, "D0000007", "rut"));
        QVERIFY(existe_indice(*db, "D0000007XDA"));
        // One distinct row proves that every existing supplier received the same default window,
        // 20000101 to 20400101.
        QCOMPARE(rows(*db, "select distinct desde, hasta from D0000007"), QStringList{"20000101|20400101"});

        // One row's desde is changed first, so a second construction that refilled the defaults
        // would show up in the last check.
        exec(*db, "update D0000007 set desde='20240101' where pais=858");
        data::sql_log_clear();
        data::sql_log_todo(true);
        records::Proveedores otra(db.get());
        data::sql_log_todo(false);
        QCOMPARE(escrituras(data::sql_log_sentencias()), QStringList{});
        // The hand-set value survives, so the validity columns are filled only when they are
        // created.
        QCOMPARE(scalar(*db, "select desde from D0000007 where pais=858").toString(), QString("20240101"));
    }

    // A database that already has desde and hasta gets only the rut column. The index D0000007XDA
    // comes only with the validity upgrade.
    void database_with_desde_gets_only_rut()
    {
        fresca();
        // Adding both validity columns by hand gives a database that had validity before rut.
        exec(*db, "alter table D0000007 add desde varchar(8)");
        exec(*db, "alter table D0000007 add hasta varchar(8)");
        data::sql_log_clear();
        data::sql_log_todo(true);
        records::Proveedores p(db.get());
        data::sql_log_todo(false);
        QCOMPARE(escrituras(data::sql_log_sentencias()),
                 QStringList{"alter table D0000007 add rut varchar(12)"});
        QVERIFY(!existe_indice(*db, "D0000007XDA"));
    }

    // The same test runs twice: once with a record never stored and once with a demo supplier
    // loaded by name.
    void save_statements_data()
    {
        QTest::addColumn<bool>("nuevo");
        QTest::newRow("new") << true;
        QTest::newRow("existing") << false;
    }
    // For a new record, guardo inserts only the name and reads the code back by that name. It then
    // issues one multi-line update of every field. An existing record gets only that update and
    // keeps its code. Each quote is doubled, and dates are written as yyyyMMdd, so 2023-05-02
    // becomes '20230502'.
    void save_statements()
    {
        QFETCH(bool, nuevo);
        fresca();
        records::Proveedores store(db.get());
        records::Proveedor p;
        // Loading the demo supplier gives p a stored code, so guardo takes the update-only path.
        if (!nuevo) p = *store.leo(store.doy_codigo("TEXTILES DEL PLATA S.A."));
        // The apostrophe checks escaping: it must appear as '' in the insert, the select and the
        // update.
        p.nombre = "O'Brien Tejidos";
        p.direccion = "Calle 1";
        p.telefono = "555";
        p.pais = 76;
        p.nivel = 2;
        // nro_doc is written to the column numero, as the expected update shows.
        p.nro_doc = "D-9";
        p.tipo_doc = 3;
        p.ciudad = "Porto Alegre";
        p.cod_postal = "90000";
        p.fax = "556";
        p.email = "a@b.c";
        p.rut = "211111110019";
        p.desde = QDateTime(QDate(2023, 5, 2), QTime());
        p.hasta = QDateTime(QDate(2040, 1, 1), QTime());
        // The code before the save is kept, because an existing supplier must come out of guardo
        // with the same code.
        const int antes = p.codigo;
        data::sql_log_clear();
        data::sql_log_todo(true);
        store.guardo(p);
        data::sql_log_todo(false);
        QVERIFY(p.codigo > 0);
        if (!nuevo) QCOMPARE(p.codigo, antes);
        QStringList esperadas;
        if (nuevo)
            esperadas << "insert into D0000007 (nombre) values ('O''Brien Tejidos')"
                      << "select codigo from D0000007 where nombre='O''Brien Tejidos'";
        // Each field is on its own line and ends with a comma, except tipo_doc, which the where
        // clause follows. Joined with '\n', these lines form the single logged update statement.
        esperadas << QStringList{"update D0000007 set nombre='O''Brien Tejidos',",
                                 "direccion='Calle 1',",
                                 "telefono='555',",
                                 "pais=76,",
                                 "nivel=2,",
                                 "numero='D-9',",
                                 "ciudad='Porto Alegre',",
                                 "cod_postal='90000',",
                                 "fax='556',",
                                 "email='a@b.c',",
                                 "rut='211111110019',",
                                 "desde='20230502',",
                                 "hasta='20400101',",
                                 "tipo_doc=3",
                                 QString(" where codigo=%1").arg(p.codigo)}
                         .join('\n');
        QCOMPARE(data::sql_log_sentencias(), esperadas);

        // A second store reads the record back, so the values come from the database and not from
        // anything the first store kept.
        records::Proveedores otra(db.get());
        const std::optional<records::Proveedor> l = otra.leo(p.codigo);
        QVERIFY(l);
        QCOMPARE(l->nombre, p.nombre);
        QCOMPARE(l->direccion, p.direccion);
        QCOMPARE(l->telefono, p.telefono);
        QCOMPARE(l->pais, p.pais);
        QCOMPARE(l->nivel, p.nivel);
        QCOMPARE(l->nro_doc, p.nro_doc);
        QCOMPARE(l->tipo_doc, p.tipo_doc);
        QCOMPARE(l->ciudad, p.ciudad);
        QCOMPARE(l->cod_postal, p.cod_postal);
        QCOMPARE(l->fax, p.fax);
        QCOMPARE(l->email, p.email);
        QCOMPARE(l->rut, p.rut);
        QCOMPARE(l->desde, p.desde);
        QCOMPARE(l->hasta, p.hasta);
        // The update never writes this flag, so it reads false both for the new record and for the
        // demo supplier loaded here.
        QCOMPARE(l->excel, false);
        // The saved row can be found both by its quoted name and by its rut.
        QCOMPARE(otra.doy_codigo("O'Brien Tejidos"), p.codigo);
        QCOMPARE(otra.doy_codigo_por_rut("211111110019"), p.codigo);
    }

    // Unknown names give code 0, and unknown codes give an empty optional.
    void names_stored_twice_and_missing()
    {
        fresca();
        records::Proveedores store(db.get());
        const int primero = store.doy_codigo("VELMORA TEXTIL S.A.");
        QVERIFY(primero > 0);
        QCOMPARE(store.doy_codigo("NO EXISTE"), 0);
        QVERIFY(!store.leo(99999));
        // A new record with a name already stored takes over the first supplier of that name.
        records::Proveedor p;
        // A default Proveedor is valid from today at midnight to 2040-01-01.
        QCOMPARE(p.desde, QDateTime(QDate::currentDate(), QTime(0, 0)));
        QCOMPARE(p.hasta, QDateTime(QDate(2040, 1, 1), QTime(0, 0)));
        p.nombre = "VELMORA TEXTIL S.A.";
        p.pais = 76;
        // The new record inserts a second row holding only the name. The select by name then
        // returns the first supplier's code, so the update lands on that older row.
        store.guardo(p);
        QCOMPARE(p.codigo, primero);
        // In code order, the first row now has pais 76 and an empty direccion written by the
        // update. The inserted row keeps nulls in every column except its name.
        QCOMPARE(
            rows(*db,
                 "select pais, direccion from D0000007 where nombre='VELMORA TEXTIL S.A.' order by codigo"),
            (QStringList{"76|", "<null>|<null>"}));
    }

    // extranjeros lists suppliers with pais<>858. An optional SQL condition is appended with
    // "and". Validity bounds are added only while set_validez_activa is on.
    void foreign_list_and_validity_switch()
    {
        fresca();
        records::Proveedores p(db.get());
        std::vector<data::Opcion> l;
        const QDateTime hoy = QDateTime::currentDateTime();
        data::sql_log_clear();
        data::sql_log_todo(true);
        // With validity off, the date passed in does not appear in the statement.
        l = p.extranjeros(hoy);
        data::sql_log_todo(false);
        QCOMPARE(data::sql_log_sentencias(),
                 QStringList{"select codigo, nombre from D0000007 where pais<>858\norder by nombre"});
        // Names compare without regard to case on PostgreSQL (as "like" does there), in binary order on
        // SQLite.
        const QStringList esperados = testsupport::engine() == testsupport::Engine::PostgreSQL
                                          ? QStringList{"TEXTILES DEL PLATA S.A.", "Velmora Asia Trading Co.",
                                                        "VELMORA CALZADOS LTDA", "VELMORA TEXTIL S.A."}
                                          : QStringList{"TEXTILES DEL PLATA S.A.", "VELMORA CALZADOS LTDA",
                                                        "VELMORA TEXTIL S.A.", "Velmora Asia Trading Co."};
        QCOMPARE(textos(l), esperados);
        // An option's code is the supplier code as text, so it must equal what doy_codigo gives
        // for the same name.
        QCOMPARE(l.at(size_t(esperados.indexOf("VELMORA TEXTIL S.A."))).codigo.toInt(),
                 p.doy_codigo("VELMORA TEXTIL S.A."));

        // The condition is raw SQL, so the pattern is quoted with texto_sql before it is joined
        // in.
        l = p.extranjeros(hoy, "nombre like " + data::texto_sql("%S.A.%"));
        QCOMPARE(textos(l), (QStringList{"TEXTILES DEL PLATA S.A.", "VELMORA TEXTIL S.A."}));

        // Validity is global state. It is switched off again right after the call and before any
        // check can fail, so later tests see it off.
        records::set_validez_activa(true);
        // A hasta of 20200101 ends before the query date, so this supplier must drop out of the
        // filtered list.
        exec(*db, "update D0000007 set hasta='20200101' where nombre='VELMORA TEXTIL S.A.'");
        data::sql_log_clear();
        data::sql_log_todo(true);
        // The date 2024-01-31 appears as '20240131' in both bounds: desde must be on or before it,
        // and hasta on or after it.
        l = p.extranjeros(QDateTime(QDate(2024, 1, 31), QTime()), "nombre like '%S.A.%'");
        data::sql_log_todo(false);
        records::set_validez_activa(false);
        // Only the first logged statement is compared here.
        QCOMPARE(data::sql_log_sentencias().value(0),
                 QString("select codigo, nombre from D0000007 where pais<>858\nand nombre like '%S.A.%'\n"
                         "and desde<='20240131'\nand hasta>='20240131'\norder by nombre"));
        QCOMPARE(textos(l), QStringList{"TEXTILES DEL PLATA S.A."});
    }

    // Each list: its exact statement and the suppliers it names (each entry's code is the supplier's).
    void lists_statements_and_names()
    {
        fresca();
        records::Proveedores p(db.get());
        // Setting pais to 901 puts this supplier in the zona franca list (pais>=900). It still
        // counts as foreign for pais<>858.
        exec(*db, "update D0000007 set pais=901 where nombre='TEXTILES DEL PLATA S.A.'");
        const QDateTime hoy = QDateTime::currentDateTime();
        const QString textil = "VELMORA TEXTIL S.A.", calzados = "VELMORA CALZADOS LTDA",
                      asia = "Velmora Asia Trading Co.", uruguay = "VELMORA URUGUAY S.R.L.",
                      plata = "TEXTILES DEL PLATA S.A.";
        // Each case has a label for failure messages, a call that returns names, the one statement
        // it must log, and the names it must return in any order.
        struct Caso {
            const char* nombre;
            std::function<QStringList()> lista;
            QString sentencia;
            QStringList nombres;
        };
        std::vector<data::Opcion> ultima;
        // Keeps the last option list, so the loop can check each option's code against doy_codigo.
        // Lists that return plain names, and the zona franca case, skip that check.
        auto opciones = [&](std::vector<data::Opcion> l) {
            ultima = l;
            return textos(l);
        };
        // The zona franca result includes an empty-text entry next to plata. "O'PLATA" checks
        // quote doubling inside a like pattern. A position containing a blank gives an unjoined
        // list of every name. A blank position with a unit filters on m.uc instead of on the
        // position.
        const std::vector<Caso> casos{
            {"todos",
             [&] { return opciones(p.todos(hoy)); },
             "select codigo, nombre from D0000007\nwhere codigo>0\norder by nombre",
             {textil, calzados, asia, uruguay, plata}},
            {"con libros",
             [&] { return opciones(p.con_libros(hoy)); },
             "select codigo, nombre from D0000007\nwhere exceldua=1\norder by nombre",
             {textil, calzados, asia}},
            {"zona franca",
             [&] { return textos(p.de_zona_franca(hoy)); },
             "select codigo, nombre from D0000007\nwhere codigo>0\nand pais>=900\norder by nombre",
             {"", plata}},
            {"con saldo",
             [&] { return opciones(p.con_facturas_con_saldo(hoy)); },
             "select p.codigo, p.nombre from D0000007 p, D0000002 f\nwhere p.codigo>0\nand "
             "p.codigo=f.proveedor\n"
             "and f.saldo='T'\ngroup by p.codigo,p.nombre\norder by p.nombre",
             {textil}},
            {"extranjeros",
             [&] { return opciones(p.por_origen(1)); },
             "select nombre,codigo from D0000007\nwhere pais<>858\norder by nombre",
             {textil, calzados, asia, plata}},
            {"nacionales",
             [&] { return opciones(p.por_origen(2)); },
             "select nombre,codigo from D0000007\nwhere pais=858\norder by nombre",
             {uruguay}},
            {"por origen, todos",
             [&] { return opciones(p.por_origen(0)); },
             "select nombre,codigo from D0000007\norder by nombre",
             {textil, calzados, asia, uruguay, plata}},
            {"buscados",
             [&] { return opciones(p.buscados("O'PLATA")); },
             "select codigo, nombre \nfrom D0000007\nwhere nombre like '%O''PLATA%'\norder by nombre",
             {}},
            {"buscados por parte",
             [&] { return opciones(p.buscados("PLATA")); },
             "select codigo, nombre \nfrom D0000007\nwhere nombre like '%PLATA%'\norder by nombre",
             {plata}},
            {"por ncm",
             [&] { return p.nombres_por_ncm("6205.20.00.00"); },
             "select p.nombre from D0000007 p,D0000004 m\nwhere p.codigo=m.proveedor and \n"
             "m.posicion='6205.20.00.00'\ngroup by p.nombre\norder by p.nombre",
             {textil}},
            {"por ncm incompleta",
             [&] { return p.nombres_por_ncm("6205.20. 0.00"); },
             "select p.nombre from D0000007 p\norder by p.nombre",
             {textil, calzados, asia, uruguay, plata}},
            {"con ncm",
             [&] { return p.nombres_con_ncm("6403.99.90.00", 0); },
             "select distinct (p.nombre) from D0000007 p ,D0000004 m\nwhere m.proveedor=p.codigo\n"
             "and m.posicion >'!'\nand m.posicion='6403.99.90.00'",
             {calzados}},
            {"con ncm por unidad",
             [&] { return p.nombres_con_ncm(" ", 2); },
             "select distinct (p.nombre) from D0000007 p ,D0000004 m\nwhere m.proveedor=p.codigo\n"
             "and m.posicion >'!'\nand m.uc=2",
             {textil}},
            {"nacionales por nombre",
             [&] { return p.nombres_nacionales(); },
             "select nombre from D0000007 where pais=858\norder by nombre",
             {uruguay}},
        };
        // Every case runs with a fresh log, so exactly one statement must be captured for it.
        for (const Caso& c : casos) {
            data::sql_log_clear();
            data::sql_log_todo(true);
            QStringList nombres = c.lista();
            data::sql_log_todo(false);
            // std::exchange empties ultima, so a case that does not use opciones is never checked
            // against the previous case's options.
            for (const data::Opcion& o : std::exchange(ultima, {}))
                QVERIFY2(o.codigo.toInt() == p.doy_codigo(o.texto),
                         qPrintable(QString("%1: %2").arg(c.nombre, o.texto)));
            QVERIFY2(data::sql_log_sentencias() == QStringList{c.sentencia},
                     qPrintable(QString("%1: %2").arg(c.nombre, data::sql_log_sentencias().join(" | "))));
            // The order is the engine's collation; which names come back is the list's.
            QStringList esperados = c.nombres;
            // Both sides are sorted because the row order follows the engine's collation.
            std::sort(nombres.begin(), nombres.end());
            std::sort(esperados.begin(), esperados.end());
            QVERIFY2(nombres == esperados, qPrintable(QString("%1: %2").arg(c.nombre, nombres.join(" | "))));
        }
    }

    // mercaderias filters one supplier's goods. The description must match nombre, desc_dna or
    // desc_dni, the position must contain the given text, and rows come back ordered by posicion.
    void goods_of_a_supplier()
    {
        fresca();
        records::Proveedores p(db.get());
        const int textil = p.doy_codigo("VELMORA TEXTIL S.A.");
        // Each good is flattened to position, name and the two descriptions joined with '|', so
        // one string comparison covers all four.
        auto posiciones = [&](const QString& ncm, const QString& desc) {
            QStringList l;
            for (const records::MercaderiaDeProveedor& m : p.mercaderias(textil, ncm, desc))
                l << QStringList{m.posicion, m.nombre, m.desc_dna, m.desc_dni}.join('|');
            return l;
        };
        data::sql_log_clear();
        data::sql_log_todo(true);
        QCOMPARE(posiciones("5513", "ALGODON"),
                 QStringList{"5513.21.00.00|TEJIDO PLANO POLIESTER ALGODON (VT-2040)|TEJIDO PLANO POLIESTER "
                             "ALGODON|TEJIDO PLANO POLIESTER ALGODON"});
        data::sql_log_todo(false);
        QCOMPARE(data::sql_log_sentencias(),
                 QStringList{
                     QString("select * from D0000004\nwhere proveedor = %1\nand ((nombre like '%ALGODON%') "
                             "or (desc_dna like '%ALGODON%') or (desc_dni like '%ALGODON%'))\n"
                             "and posicion like '%5513%'\norder by posicion ")
                         .arg(textil)});
        // With both filters empty, this supplier's two goods come back.
        QCOMPARE(posiciones("", "").size(), 2);
        // None of this supplier's goods matches BOTA in any description column.
        QCOMPARE(posiciones("", "BOTA"), QStringList{});
    }

    void look_ups_flag_and_removal()
    {
        fresca();
        records::Proveedores p(db.get());
        const int textil = p.doy_codigo("VELMORA TEXTIL S.A.");
        const int uruguay = p.doy_codigo("VELMORA URUGUAY S.R.L.");
        QCOMPARE(p.doy_nombre(textil), QString("VELMORA TEXTIL S.A."));
        QCOMPARE(p.doy_nombre(99999), QString());
        // This value is stored as the supplier's document number, not as its rut, so the rut
        // look-up finds nothing.
        QCOMPARE(p.doy_codigo_por_rut("217788990015"), 0); // the document number is not the tax number
        QVERIFY(!p.es_nacional(textil));
        QVERIFY(p.es_nacional(uruguay));
        QVERIFY(p.es_nacional_nombre("VELMORA URUGUAY S.R.L."));
        QVERIFY(!p.es_nacional_nombre("NO EXISTE"));
        // By these two checks, a name is not reported as existing against its own supplier's code,
        // but it is against another supplier's code.
        QVERIFY(!p.existe("VELMORA TEXTIL S.A.", textil));
        QVERIFY(p.existe("VELMORA TEXTIL S.A.", uruguay));

        QVERIFY(p.leo(textil)->excel);
        // Passing 0 clears the flag, which leo then reads back as false.
        p.cambio_estado_excel(textil, 0);
        QVERIFY(!p.leo(textil)->excel);

        data::sql_log_clear();
        data::sql_log_todo(true);
        // baja deletes the invoice lines first, while the subquery can still find the supplier's
        // invoices. It then deletes the invoices, the supplier and its goods.
        p.baja(textil);
        data::sql_log_todo(false);
        const QString c = QString::number(textil);
        QCOMPARE(data::sql_log_sentencias(),
                 (QStringList{
                     "delete from D0000003\nwhere factura in (select codigo from D0000002 where proveedor=" +
                         c + ")",
                     "delete from D0000002 where proveedor=" + c, "delete from D0000007 where codigo=" + c,
                     "delete from D0000004 where proveedor=" + c}));
        QVERIFY(!p.leo(textil));
        QCOMPARE(scalar(*db, "select count(*) from D0000004 where proveedor=" + c).toInt(), 0);
        // The whole line table ends up empty, so in the demo data every invoice line belonged to
        // this supplier's invoices.
        QCOMPARE(scalar(*db, "select count(*) from D0000003").toInt(), 0);
        // The other supplier is left intact.
        QVERIFY(p.leo(uruguay));
    }
};

// QTEST_GUILESS_MAIN runs the tests without creating a GUI application.
QTEST_GUILESS_MAIN(TestProveedores)
#include "test_proveedores.moc"
