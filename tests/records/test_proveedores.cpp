// Suppliers: schema upgrade, the exact statements of a save, round trip and the foreign list.
#include "esquema.h"
#include "records/proveedores.h"
#include "records/vigencia.h"
#include "testdb.h"

#include <QtTest>

using namespace testsupport;
using namespace testrecords;

class TestProveedores : public QObject
{
    Q_OBJECT
    std::unique_ptr<data::Conexion> db;

    void fresca()
    {
        db.reset();
        provision({.demo = true});
        db = testsupport::connect(QStringLiteral("DUA"));
    }

private slots:
    void initTestCase() { isolate_settings(); }
    void cleanupTestCase() { db.reset(); }

    void upgrade_adds_validity_and_rut_once()
    {
        fresca();
        QVERIFY(!existe_columna(*db, "D0000007", "desde"));
        records::Proveedores p(db.get());
        QVERIFY(existe_columna(*db, "D0000007", "rut"));
        QVERIFY(existe_indice(*db, "D0000007XDA"));
        QCOMPARE(rows(*db, "select distinct desde, hasta from D0000007"), QStringList{"20000101|20400101"});

        exec(*db, "update D0000007 set desde='20240101' where pais=858");
        data::sql_log_clear();
        data::sql_log_todo(true);
        records::Proveedores otra(db.get());
        data::sql_log_todo(false);
        QCOMPARE(escrituras(data::sql_log_sentencias()), QStringList{});
        QCOMPARE(scalar(*db, "select desde from D0000007 where pais=858").toString(), QString("20240101"));
    }

    void database_with_desde_gets_only_rut()
    {
        fresca();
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

    void save_statements_data()
    {
        QTest::addColumn<bool>("nuevo");
        QTest::newRow("new") << true;
        QTest::newRow("existing") << false;
    }
    void save_statements()
    {
        QFETCH(bool, nuevo);
        fresca();
        records::Proveedores p(db.get());
        if (!nuevo) p.cargo(p.doy_codigo("TEXTILES DEL PLATA S.A."));
        p.nombre = "O'Brien Tejidos";
        p.direccion = "Calle 1";
        p.telefono = "555";
        p.pais = 76;
        p.nivel = 2;
        p.nro_doc = "D-9";
        p.tipo_doc = 3;
        p.ciudad = "Porto Alegre";
        p.cod_postal = "90000";
        p.fax = "556";
        p.email = "a@b.c";
        p.Rut = "211111110019";
        p.desde = QDateTime(QDate(2023, 5, 2), QTime());
        p.hasta = QDateTime(QDate(2040, 1, 1), QTime());
        const int antes = p.codigo;
        data::sql_log_clear();
        data::sql_log_todo(true);
        p.salvo();
        data::sql_log_todo(false);
        QVERIFY(p.codigo > 0);
        if (!nuevo) QCOMPARE(p.codigo, antes);
        QStringList esperadas;
        if (nuevo)
            esperadas << "insert into D0000007 (nombre) values ('O''Brien Tejidos')"
                      << "select codigo from D0000007 where nombre='O''Brien Tejidos'";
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

        records::Proveedores l(db.get());
        QVERIFY(l.cargo(p.codigo));
        QCOMPARE(l.nombre, p.nombre);
        QCOMPARE(l.direccion, p.direccion);
        QCOMPARE(l.telefono, p.telefono);
        QCOMPARE(l.pais, p.pais);
        QCOMPARE(l.nivel, p.nivel);
        QCOMPARE(l.nro_doc, p.nro_doc);
        QCOMPARE(l.tipo_doc, p.tipo_doc);
        QCOMPARE(l.ciudad, p.ciudad);
        QCOMPARE(l.cod_postal, p.cod_postal);
        QCOMPARE(l.fax, p.fax);
        QCOMPARE(l.email, p.email);
        QCOMPARE(l.Rut, p.Rut);
        QCOMPARE(l.desde, p.desde);
        QCOMPARE(l.hasta, p.hasta);
        QCOMPARE(l.excel, false);
        QCOMPARE(l.doy_codigo("O'Brien Tejidos"), p.codigo);
        QCOMPARE(l.doy_codigo_Por_Rut("211111110019"), p.codigo);
    }

    void names_stored_twice_and_missing()
    {
        fresca();
        records::Proveedores p(db.get());
        const int primero = p.doy_codigo("VELMORA TEXTIL S.A.");
        QVERIFY(primero > 0);
        QCOMPARE(p.doy_codigo("NO EXISTE"), 0);
        QVERIFY(!p.cargo(99999));
        // A new record with a name already stored takes over the first supplier of that name.
        p.inicializo();
        p.nombre = "VELMORA TEXTIL S.A.";
        p.pais = 76;
        p.salvo();
        QCOMPARE(p.codigo, primero);
        QCOMPARE(
            rows(*db,
                 "select pais, direccion from D0000007 where nombre='VELMORA TEXTIL S.A.' order by codigo"),
            (QStringList{"76|", "<null>|<null>"}));
    }

    void foreign_list_and_validity_switch()
    {
        fresca();
        records::Proveedores p(db.get());
        data::ListaMemoria l;
        const QDateTime hoy = QDateTime::currentDateTime();
        data::sql_log_clear();
        data::sql_log_todo(true);
        p.cargo_combo_extranjeros(l, hoy, QString());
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
        QCOMPARE(l.Textos(), esperados);
        QCOMPARE(l.Objeto(esperados.indexOf("VELMORA TEXTIL S.A.")).toInt(),
                 p.doy_codigo("VELMORA TEXTIL S.A."));

        p.cargo_combo_extranjeros(l, hoy, "nombre like " + data::texto_sql("%S.A.%"));
        QCOMPARE(l.Textos(), (QStringList{"TEXTILES DEL PLATA S.A.", "VELMORA TEXTIL S.A."}));

        records::set_validez_activa(true);
        exec(*db, "update D0000007 set hasta='20200101' where nombre='VELMORA TEXTIL S.A.'");
        data::sql_log_clear();
        data::sql_log_todo(true);
        p.cargo_combo_extranjeros(l, QDateTime(QDate(2024, 1, 31), QTime()), "nombre like '%S.A.%'");
        data::sql_log_todo(false);
        records::set_validez_activa(false);
        QCOMPARE(data::sql_log_sentencias().value(0),
                 QString("select codigo, nombre from D0000007 where pais<>858\nand nombre like '%S.A.%'\n"
                         "and desde<='20240131'\nand hasta>='20240131'\norder by nombre"));
        QCOMPARE(l.Textos(), QStringList{"TEXTILES DEL PLATA S.A."});
    }
};

QTEST_GUILESS_MAIN(TestProveedores)
#include "test_proveedores.moc"
