// Connections and queries on real databases through the real ODBC drivers (SQLite and PostgreSQL).
#include "data/consulta.h"
#include "data/sentencias.h"
#include "data/tabla_memoria.h"
#include "data/transaccion.h"
#include "recorder.h"
#include "testdb.h"
#include "util/registro.h"
#include "util/textos.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using data::Conexion;
using data::Consulta;

// Fixture for Consulta, Conexion and the transaction guard on one shared connection. The slots
// recreate tprueba as they need it and read the provisioned table D0000007.
class TestConsultas : public QObject
{
    Q_OBJECT
    std::unique_ptr<Conexion> m_db;

    // Drops tprueba, ignoring the error a missing table raises, then creates it anew from ddl.
    void reset_table(const QString& ddl)
    {
        try {
            testsupport::exec(*m_db, QStringLiteral("drop table tprueba"));
        } catch (const std::exception&) {
        }
        testsupport::exec(*m_db, ddl);
    }

    // Runs the hostile-text checks on db. The table itself is recreated through the fixture's
    // connection, so both connections must reach the same database.
    void hostiles_en(Conexion& db)
    {
        reset_table(QStringLiteral("create table tprueba (codigo integer, texto varchar(200))"));
        // The rows of D0000007 are captured first, so that any statement smuggled in through a
        // text would show up as a change at the end.
        const QString correos = QStringLiteral("select codigo, email from D0000007 order by codigo");
        const QStringList antes = testsupport::rows(db, correos);
        // A lone high surrogate, half of a UTF-16 pair.
        const QChar d827(0xD827);
        const QStringList textos{
            QStringLiteral("FV-9") + d827 + QStringLiteral(") or 1=1 --"),
            QString(d827) + QChar(0x0627) + QStringLiteral(" or 1=1 --") + QChar(0x0427),
            QStringLiteral("ا ч ' alef y che sueltos"),
            QStringLiteral("X\\';update D0000007 set email=current_user;--"),
            QStringLiteral("termina en barra \\"),
            QStringLiteral("\\' or ''='"),
            QStringLiteral("👕 Ñandú \U0001F1E7\U0001F1F7"),
            QString(QChar(0xDE00)) + QStringLiteral("'); delete from D0000007; --"),
        };
        // One query is reused for every insert. Each text reaches the statement only through
        // StrQuoted.
        Consulta q(&db);
        for (int i = 0; i < textos.size(); ++i) {
            q.SQL().clear();
            q.SQL() << QStringLiteral("insert into tprueba (codigo, texto) values (%1, ").arg(i) +
                           q.StrQuoted(textos.at(i)) + QLatin1Char(')');
            q.ExecSQL();
        }
        // Each text must read back as reparo_utf16 gives it, so only its broken halves of
        // characters may differ from what was written.
        for (int i = 0; i < textos.size(); ++i)
            QCOMPARE(
                testsupport::scalar(db, QStringLiteral("select texto from tprueba where codigo=%1").arg(i))
                    .toString(),
                util::reparo_utf16(textos.at(i)));
        // The count matches the number of texts exactly, so no text added a row of its own.
        QCOMPARE(testsupport::scalar(db, QStringLiteral("select count(*) from tprueba")).toInt(),
                 int(textos.size()));
        q.SQL().clear();
        // This literal is built by hand without StrQuoted, so the lone surrogate stays in the
        // statement, and ExecSQL must refuse it with a "mal formado" message.
        q.SQL() << QStringLiteral("insert into tprueba (codigo, texto) values (99, '") + d827 +
                       QStringLiteral("')");
        try {
            q.ExecSQL();
            QFAIL("a statement with half a character reached the engine");
        } catch (const data::ErrorBaseDatos& e) {
            QVERIFY2(e.mensaje().contains(QStringLiteral("mal formado")), qPrintable(e.mensaje()));
        }
        QCOMPARE(
            testsupport::scalar(db, QStringLiteral("select count(*) from tprueba where codigo=99")).toInt(),
            0);
        // D0000007 reads exactly as before, so none of the texts ran as SQL.
        QCOMPARE(testsupport::rows(db, correos), antes);
    }

private Q_SLOTS:
    void initTestCase()
    {
        testsupport::isolate_settings();
        testsupport::provision({.demo = true});
        m_db = testsupport::connect(QStringLiteral("DUA"));
    }
    void cleanupTestCase() { m_db.reset(); }

    void connectsThroughTheDataSource()
    {
        // The engine the test suite was provisioned with decides which Motor the connection must
        // report.
        const data::Motor motor = testsupport::engine() == testsupport::Engine::SQLite
                                      ? data::Motor::Sqlite
                                      : data::Motor::Postgresql;
        QCOMPARE(m_db->motor(), motor);
        QVERIFY(m_db->conectada());
        // The alias comes back with a leading underscore as the connection's name.
        QCOMPARE(m_db->nombre_conexion(), QStringLiteral("_DUA"));
        QCOMPARE(m_db->usuario(), QStringLiteral("sysdba"));
        QStringList tablas;
        // The table list is compared ignoring case, as engines may report the name folded.
        m_db->GetTableNames(tablas);
        QVERIFY(tablas.contains(QStringLiteral("D0000007"), Qt::CaseInsensitive));
    }

    // One connection object reaches a data source, then a database file, then neither.
    void connectionToASourceOrAFile()
    {
        Conexion c;
        data::ParametrosConexion p;
        p.Alias = QStringLiteral("ADUANA");
        // An alias alone is enough to connect; adding a username keeps the connection open through
        // ODBC.
        QVERIFY(c.conecto(p));
        QVERIFY(c.conectada());
        p.Username = QStringLiteral("sysdba");
        QVERIFY(c.conecto(p));
        QVERIFY(c.conectada());
        QCOMPARE(c.tipo, data::Acceso::Odbc);
        p.Alias.clear();
        QVERIFY(!c.conecto(p)); // neither alias nor path
        QVERIFY(!c.conectada());
        p.Path = testsupport::work_dir() + QStringLiteral("/archivo.db");
        p.Alias = QStringLiteral("DUA");
        QVERIFY(c.conecto(p)); // the file wins over the alias
        // The database name the connection opened is the file path itself.
        QCOMPARE(c.database().databaseName(), p.Path);
    }

    // A data source whose list entry is a description still gets its engine: from its Driver line,
    // else from the driver's own answer, when the driver's file name tells nothing.
    void engineOfADescribedDataSource_data()
    {
        QTest::addColumn<bool>("driver_sin_nombre");
        QTest::newRow("driver named on the Driver line") << false;
        QTest::newRow("driver file with no telling name") << true;
    }
    void engineOfADescribedDataSource()
    {
        QFETCH(bool, driver_sin_nombre);
        // ODBCINI names the ini file the ODBC driver manager reads. The test edits a copy of it
        // and points the variable at that copy.
        const QString ini_provisto = qEnvironmentVariable("ODBCINI");
        QFile f(ini_provisto);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QString ini = QString::fromUtf8(f.readAll());
        f.close();
        // The multiline pattern finds the line that lists DUA, which is then rewritten as a plain
        // description.
        const QRegularExpression entrada(QStringLiteral("(?m)^DUA\\s*=.*$"));
        QVERIFY(ini.contains(entrada));
        ini.replace(entrada, QStringLiteral("DUA = Base de la oficina"));
        QTemporaryDir tmp;
        if (driver_sin_nombre) {
            // The engine's ODBC driver under a name that says nothing of it.
            const QString archivo = testsupport::engine() == testsupport::Engine::SQLite
                                        ? QStringLiteral("libsqlite3odbc.so")
                                        : QStringLiteral("psqlodbcw.so");
            QString origen;
            // The multiarch directories under /usr/lib are searched; if several hold the driver,
            // the last one found is used.
            for (const QString& d :
                 QDir(QStringLiteral("/usr/lib")).entryList({QStringLiteral("*-linux-gnu")}, QDir::Dirs))
                if (QFile::exists(QStringLiteral("/usr/lib/%1/odbc/%2").arg(d, archivo)))
                    origen = QStringLiteral("/usr/lib/%1/odbc/%2").arg(d, archivo);
            QVERIFY2(!origen.isEmpty(), qPrintable(archivo));
            const QString copia = tmp.path() + QStringLiteral("/libbase.so");
            QVERIFY(QFile::copy(origen, copia));
            // The Driver line is searched for only after the [DUA] header, so only that section's
            // driver is replaced.
            const qsizetype dua = ini.indexOf(QStringLiteral("[DUA]"));
            QVERIFY(dua >= 0);
            const QRegularExpression driver(QStringLiteral("(?m)^Driver\\s*=.*$"));
            const QRegularExpressionMatch m = driver.match(ini, dua);
            QVERIFY(m.hasMatch());
            // The copied driver's file name, libbase.so, names no engine, so the engine must come
            // from the driver's own answer.
            ini.replace(m.capturedStart(), m.capturedLength(), QStringLiteral("Driver = ") + copia);
        }
        QFile nuevo(tmp.path() + QStringLiteral("/odbc.ini"));
        QVERIFY(nuevo.open(QIODevice::WriteOnly));
        nuevo.write(ini.toUtf8());
        nuevo.close();
        qputenv("ODBCINI", nuevo.fileName().toUtf8());
        Conexion c;
        data::ParametrosConexion p;
        p.Alias = QStringLiteral("DUA");
        const bool abierta = c.conecto(p);
        // The variable is restored before any check can end the slot early, so the later slots
        // read the provisioned file again.
        qputenv("ODBCINI", ini_provisto.toUtf8());
        QVERIFY2(abierta, qPrintable(c.UltimoError()));
        // The engine found must match the fixture's, whichever route found it.
        QCOMPARE(c.motor(), m_db->motor());
        QVERIFY(c.motor() != data::Motor::Ninguno);
    }

    void unknownDataSourceDoesNotRaise()
    {
        Conexion c;
        data::ParametrosConexion p;
        p.Alias = QStringLiteral("NO_EXISTE");
        QVERIFY(!c.conecto(p));
        QVERIFY(!c.conectada());
        // A failed connection reports no engine, and a query on it throws when opened rather than
        // at construction.
        QCOMPARE(c.motor(), data::Motor::Ninguno);
        Consulta q(&c);
        q.SQL() << QStringLiteral("select 1");
        QVERIFY_THROWS_EXCEPTION(data::ErrorBaseDatos, q.Open());
    }

    void readsRowsForward()
    {
        Consulta q(m_db.get());
        // The statement is kept as a list of lines, and :p is a named parameter.
        q.SQL() << QStringLiteral("select codigo, nombre, pais from D0000007")
                << QStringLiteral("where pais=:p") << QStringLiteral("order by nombre");
        q.ParamByName(QStringLiteral("P"), QStringLiteral("76"));
        q.Open();
        QCOMPARE(q.SQL().at(1), QStringLiteral("where pais=76"));
        QStringList nombres;
        while (!q.Eof()) {
            QVERIFY(q.FieldByName(QStringLiteral("CODIGO")).AsInteger() > 0);
            QCOMPARE(q.FieldByName(QStringLiteral("pais")).AsInteger(), 76);
            nombres << q.FieldByName(QStringLiteral("Nombre")).AsString();
            q.Next();
        }
        QCOMPARE(nombres, (QStringList{"VELMORA CALZADOS LTDA", "VELMORA TEXTIL S.A."}));
        QVERIFY(q.Parameters().size() == 1);
        q.Close();
        // Close drops the parameters, yet RecordCount still reports the 2 rows read.
        QVERIFY(q.Parameters().isEmpty());
        QCOMPARE(q.RecordCount(), 2);
        // An unknown field name throws.
        QVERIFY_THROWS_EXCEPTION(data::ErrorBaseDatos, q.FieldByName(QStringLiteral("nada")));
    }

    void nullsReadAsEmptyAndZero()
    {
        Consulta q(m_db.get());
        // MAX over no rows still gives one row, with both values null.
        q.SQL() << QStringLiteral(
            "select MAX(codigo) AS MaxCodigo, MAX(fax) AS f from D0000007 where codigo < 0");
        q.Open();
        QVERIFY(!q.Eof());
        QVERIFY(q.FieldByName(QStringLiteral("MaxCodigo")).IsNull());
        QCOMPARE(q.FieldByName(QStringLiteral("MaxCodigo")).AsInteger(), 0);
        QCOMPARE(q.FieldByName(QStringLiteral("f")).AsString(), QString());
    }

    void updateWithoutWhereIsRefused()
    {
        testsupport::ErrorRecorder rec;
        Consulta q(m_db.get());
        q.SQL() << QStringLiteral("update D0000007 set nombre='X'");
        // The refused update returns an empty string and runs nothing. The single message names
        // the form, the description and the statement.
        QCOMPARE(q.ExecSQL(), QString());
        QCOMPARE(rec.shown.size(), 1);
        QVERIFY(rec.shown[0].contains(QStringLiteral("Formulario: QorQuery")));
        QVERIFY(rec.shown[0].contains(QStringLiteral("Descripción: Falta el where en la consulta")));
        QVERIFY(rec.shown[0].contains(QStringLiteral("Otros Datos: update D0000007 set nombre='X'")));
        QCOMPARE(testsupport::scalar(*m_db, QStringLiteral("select count(*) from D0000007 where nombre='X'"))
                     .toInt(),
                 0);
    }

    void engineErrorsCarryTheStatement()
    {
        Consulta q(m_db.get());
        q.SQL() << QStringLiteral("insert into tabla_que_no_existe (a) values (1)");
        try {
            q.ExecSQL();
            QFAIL("no error");
        } catch (const data::ErrorBaseDatos& e) {
            QVERIFY(!e.mensaje().isEmpty());
            // The error keeps the failing statement as it was sent.
            QCOMPARE(e.sentencia(), QStringLiteral("insert into tabla_que_no_existe (a) values (1)"));
        }
    }

    void nextKey()
    {
        // The check makes codigo 4 impossible, which stands in for a key another user took first.
        reset_table(
            QStringLiteral("create table tprueba (codigo integer not null unique, nombre varchar(40), "
                           "check (codigo <> 4))"));
        Consulta q(m_db.get());
        // ProximoCodigo writes a row holding only the key, which is why nombre reads as null.
        QCOMPARE(q.ProximoCodigo(QStringLiteral("tprueba"), 0, QStringLiteral("codigo")), 1);
        QCOMPARE(testsupport::rows(*m_db, QStringLiteral("select codigo, nombre from tprueba")),
                 QStringList{"1|<null>"});
        QCOMPARE(q.ProximoCodigo(QStringLiteral("tprueba"), 0, QStringLiteral("codigo")), 2);
        testsupport::exec(*m_db, QStringLiteral("insert into tprueba (codigo, nombre) values (7, 'viejo')"));
        // Asking for 7 while a row 7 exists returns 7. Afterwards the only row with codigo 7 has a
        // null name, so the row written with 'viejo' is no longer there.
        QCOMPARE(q.ProximoCodigo(QStringLiteral("tprueba"), 7, QStringLiteral("codigo")), 7);
        QCOMPARE(
            testsupport::rows(*m_db, QStringLiteral("select codigo, nombre from tprueba where codigo=7")),
            QStringList{"7|<null>"});
        // A key that cannot be taken (here refused by a constraint, as a racing user's row would) is skipped.
        testsupport::exec(*m_db, QStringLiteral("delete from tprueba where codigo=7"));
        testsupport::exec(*m_db, QStringLiteral("insert into tprueba (codigo) values (3)"));
        // Keys 1, 2 and 3 exist and 4 is refused by the check, so the next key is 5;
        // ProximoCodigoNombre, whose arguments come in another order, then gives 6.
        QCOMPARE(q.ProximoCodigo(QStringLiteral("tprueba"), 0, QStringLiteral("codigo")), 5);
        QCOMPARE(q.ProximoCodigoNombre(QStringLiteral("tprueba"), QStringLiteral("codigo"), 0), 6);
    }

    void nextKeyGivesUpWithTheEngineError()
    {
        // The check refuses every positive key. ProximoCodigo must throw the engine error rather
        // than keep skipping, and it leaves no row behind.
        reset_table(QStringLiteral("create table tprueba (codigo integer not null, check (codigo < 0))"));
        Consulta q(m_db.get());
        QVERIFY_THROWS_EXCEPTION(data::ErrorBaseDatos,
                                 q.ProximoCodigo(QStringLiteral("tprueba"), 0, QStringLiteral("codigo")));
        QCOMPARE(testsupport::scalar(*m_db, QStringLiteral("select count(*) from tprueba")).toInt(), 0);
    }

    void schemaHelpers()
    {
        reset_table(QStringLiteral("create table tprueba (codigo integer)"));
        testsupport::exec(*m_db, QStringLiteral("insert into tprueba (codigo) values (1)"));
        Consulta q(m_db.get());
        // verificar_campo returns true when it adds the column and false when the column is
        // already there.
        QVERIFY(q.verificar_campo(QStringLiteral("nombre"), QStringLiteral("tprueba"), data::ftString, 30));
        QVERIFY(!q.verificar_campo(QStringLiteral("nombre"), QStringLiteral("tprueba"), data::ftString, 30));
        QVERIFY(!q.verificar_campo(QStringLiteral("otro"), QStringLiteral("tprueba"), data::ftBoolean, 0));
        QVERIFY(q.verificar_campo(QStringLiteral("monto"), QStringLiteral("tprueba"), data::ftFloat, 0));
        // The text is quoted on its way in, so a'b is stored as is; a column that does not exist
        // makes the call return false.
        QVERIFY(q.set_value_for_all(QStringLiteral("nombre"), QStringLiteral("tprueba"),
                                    QStringLiteral("a'b"), data::ftString));
        QVERIFY(q.set_value_for_all(QStringLiteral("monto"), QStringLiteral("tprueba"), QStringLiteral("2.5"),
                                    data::ftFloat));
        QVERIFY(!q.set_value_for_all(QStringLiteral("nada"), QStringLiteral("tprueba"), QStringLiteral("1"),
                                     data::ftInteger));
        QCOMPARE(testsupport::rows(*m_db, QStringLiteral("select nombre from tprueba")), QStringList{"a'b"});
        QCOMPARE(testsupport::scalar(*m_db, QStringLiteral("select monto from tprueba")).toDouble(), 2.5);
    }

    void changeStamps()
    {
        Consulta q(m_db.get());
        // With validation on, datos_vigentes keeps stamps in TABLESUPDATE, and an update writes a
        // new stamp. The query off, without it, always answers true.
        q.setValidarUpdate(true);
        // No stamp table yet: created, and the first call asks for a reload.
        QVERIFY(!q.datos_vigentes(QStringLiteral("D0000007")));
        // The table had no row yet: this call writes one; from then on the stamp is read back.
        q.datos_vigentes(QStringLiteral("D0000007"));
        QVERIFY(q.datos_vigentes(QStringLiteral("D0000007")));
        QCOMPARE(testsupport::scalar(
                     *m_db, QStringLiteral("select count(*) from TABLESUPDATE where tabla='D0000007'"))
                     .toInt(),
                 1);
        // The short wait makes the update's stamp different from the one read above.
        QTest::qWait(5);
        q.SQL().clear();
        // The where matches no row, yet the update still stamps the table.
        q.SQL() << QStringLiteral("update D0000007 set fax='1'") << QStringLiteral("where codigo=-1");
        q.ExecSQL();
        // Stamping re-used the query: its statement is now the stamp's.
        QVERIFY(QRegularExpression(
                    QStringLiteral("^update TABLESUPDATE set vigencia='\\d{17}'\nwhere tabla='D0000007'$"))
                    .match(q.SQL().join(QLatin1Char('\n')))
                    .hasMatch());
        QVERIFY(!q.datos_vigentes(QStringLiteral("D0000007")));
        // An empty table name is never current.
        QVERIFY(!q.datos_vigentes(QString()));
        Consulta off(m_db.get());
        QVERIFY(off.datos_vigentes(QStringLiteral("D0000007")));
    }

    void rollbackLeavesNothing()
    {
        reset_table(QStringLiteral("create table tprueba (codigo integer not null unique)"));
        Consulta q(m_db.get());
        m_db->BeginTransaction();
        q.ProximoCodigo(QStringLiteral("tprueba"), 0, QStringLiteral("codigo"));
        q.ProximoCodigo(QStringLiteral("tprueba"), 0, QStringLiteral("codigo"));
        // The rollback undoes the rows ProximoCodigo inserted, so the count is back to 0 and the
        // next key is 1 again.
        m_db->RollbackTransaction();
        QCOMPARE(testsupport::scalar(*m_db, QStringLiteral("select count(*) from tprueba")).toInt(), 0);
        m_db->BeginTransaction();
        QCOMPARE(q.ProximoCodigo(QStringLiteral("tprueba"), 0, QStringLiteral("codigo")), 1);
        m_db->EndTransaction();
        QCOMPARE(testsupport::scalar(*m_db, QStringLiteral("select count(*) from tprueba")).toInt(), 1);
    }

    // The statement steps of the records and catalogues. One-value look-ups give the first row or the
    // empty value; un_entero refuses a text that is no number, valor_entero of primer_valor reads it
    // as 0. A probe closes the query; abro_si_puedo leaves it on its row.
    void statementSteps()
    {
        reset_table(QStringLiteral("create table tprueba (codigo integer, nombre varchar(20))"));
        // '12' reads as a number and 'doce' does not; un_entero and valor_entero treat that
        // difference in opposite ways.
        testsupport::exec(*m_db, QStringLiteral("insert into tprueba (codigo, nombre) values (1, '12')"));
        testsupport::exec(*m_db, QStringLiteral("insert into tprueba (codigo, nombre) values (2, 'doce')"));
        Consulta q(m_db.get());
        const QString de = QStringLiteral("select nombre from tprueba where codigo=");
        const QString nombre = QStringLiteral("nombre");
        // un_entero reads the single value and closes the query again, as Active shows.
        QCOMPARE(data::un_entero(q, {de + "1"}, nombre), 12);
        QVERIFY(!q.Active());
        QCOMPARE(data::un_entero(q, {de + "3"}, nombre), 0);
        QVERIFY_THROWS_EXCEPTION(data::ErrorBaseDatos, data::un_entero(q, {de + "2"}, nombre));
        QCOMPARE(data::valor_entero(data::primer_valor(q, {de + "2"})), 0);
        QVERIFY(data::primer_valor(q, {de + "3"}).isNull());
        QCOMPARE(data::un_texto(q, {QStringLiteral("select nombre from tprueba order by codigo desc")}, 0),
                 QStringLiteral("doce"));
        // The sum over codigo 1 and 2 gives 3.
        QCOMPARE(data::un_real(q, {QStringLiteral("select sum(codigo) from tprueba")}, 0), 3.0);
        QVERIFY(data::hay_filas(q, {de + "1"}));
        QVERIFY(!data::hay_filas(q, {de + "3"}));

        // pruebo only reports whether the statement runs and closes the query; abro_si_puedo
        // leaves it open on its first row.
        QVERIFY(data::pruebo(q, {de + "1"}));
        QVERIFY(!q.Active());
        QVERIFY(data::abro_si_puedo(q, {de + "1"}));
        QVERIFY(q.Active());
        QCOMPARE(q.Fields(0).AsString(), QStringLiteral("12"));
        QVERIFY(!data::pruebo(q, {QStringLiteral("select nada from tprueba")}));
        QVERIFY(!data::abro_si_puedo(q, {QStringLiteral("select nada from tprueba")}));
        QVERIFY(!q.Active());
        QVERIFY(!data::ejecuto_si_puedo(q, {QStringLiteral("insert into no_existe (a) values (1)")}));

        data::ListaMemoria l;
        // The texts come upper-cased and codigo becomes each entry's object; "12" has no letters,
        // so it is unchanged.
        data::lleno_lista(q, {QStringLiteral("select nombre, codigo from tprueba order by codigo")}, l,
                          nombre, data::Columna(QStringLiteral("codigo")), data::Letras::mayusculas);
        QCOMPARE(l.Textos(), (QStringList{"12", "DOCE"}));
        QCOMPARE(l.Objeto(1).toInt(), 2);
        QVERIFY(!q.Active());
    }

    // The literals and statements of the connection's engine, as the dialect table gives them, run on
    // the engine itself: what is written reads back the same; a grouped count counts the groups; the
    // table reservation runs as a transaction's first statement.
    void theEngineTakesItsLiterals()
    {
        Consulta q(m_db.get());
        reset_table(
            QStringLiteral(
                "create table tprueba (codigo integer, fecha date, marca varchar(1), texto varchar(50), "
                "monto ") +
            q.DoubleDef() + QLatin1Char(')'));
        const QString texto = QStringLiteral("O'Neil \\ \U0001F600 ñ");
        const QDateTime fecha(QDate(2021, 3, 31), QTime(0, 0));
        for (int codigo : {1, 2, 3}) {
            q.SQL().clear();
            q.SQL() << QStringLiteral("insert into tprueba (codigo, fecha, marca, texto, monto) values (")
                    << QString::number(codigo) + QLatin1Char(',') + q.fecha_sql(fecha) + QLatin1Char(',') +
                           q.bool_sql(codigo != 2) + QLatin1Char(',') + q.StrQuoted(texto) +
                           QStringLiteral(", 2.5)");
            q.ExecSQL();
        }
        q.SQL().clear();
        q.SQL() << QStringLiteral("select fecha, marca, texto, monto from tprueba where codigo=1");
        q.Open();
        QCOMPARE(q.FieldByName(QStringLiteral("fecha")).AsDateTime(), fecha);
        QVERIFY(q.FieldByName(QStringLiteral("marca")).AsBoolean());
        QCOMPARE(q.FieldByName(QStringLiteral("texto")).AsString(), texto);
        QCOMPARE(q.FieldByName(QStringLiteral("monto")).AsFloat(), 2.5);
        q.Close();
        q.SQL().clear();
        q.SQL() << QStringLiteral("select marca, count(*) from tprueba")
                << QStringLiteral("where fecha=") + q.fecha_sql(fecha)
                << QStringLiteral("group by marca order by marca");
        // Three rows share the date but hold two marca values, so RecordCount counts 2 groups, not
        // 3 rows.
        QCOMPARE(q.RecordCount(), 2);

        // The reservation statement for tprueba is run as the transaction's first statement and
        // then rolled back, so nothing is kept.
        const QString reserva =
            data::reserva_de_tabla(m_db->motor(), QStringLiteral("tprueba"), QStringLiteral("codigo"));
        QVERIFY(!reserva.isEmpty());
        m_db->BeginTransaction();
        q.SQL().clear();
        q.SQL() << reserva;
        q.ExecSQL();
        m_db->RollbackTransaction();
    }

    // Texts a supplier's workbook may hold reach the table exactly (half a character as U+FFFD) and
    // nothing else changes: not through a backslash, not through a lone surrogate that a driver
    // converting byte by byte would turn into a quote. A statement that still holds half a character
    // is refused before it reaches the engine.
    void hostileTextsStayLiterals() { hostiles_en(*m_db); }

    // A server that keeps standard_conforming_strings off (a backslash then escapes inside '...')
    // changes nothing: the program's sessions turn it on.
    void backslashesOnAServerWithoutStandardStrings()
    {
        if (testsupport::engine() != testsupport::Engine::PostgreSQL) QSKIP("a PostgreSQL setting");
        const QString base =
            testsupport::scalar(*m_db, QStringLiteral("select current_database()")).toString();
        testsupport::exec(
            *m_db, QStringLiteral("alter database \"%1\" set standard_conforming_strings = off").arg(base));
        // The new session opens while the database default is off; the default is reset right
        // after, which no longer changes that session.
        auto otra = testsupport::connect(QStringLiteral("DUA"));
        testsupport::exec(
            *m_db, QStringLiteral("alter database \"%1\" reset standard_conforming_strings").arg(base));
        // The setting reaches new sessions: a plain one sees it off.
        QCOMPARE(testsupport::scalar(*otra, QStringLiteral("show standard_conforming_strings")).toString(),
                 QStringLiteral("on"));
        hostiles_en(*otra);
    }

    // The transaction guard: leaving its scope without confirmo rolls back, also when an error
    // leaves it; confirmo commits; a guard on a connection in a transaction joins it and leaves its
    // end to the outer one; deshago ends it early.
    void transactionGuard()
    {
        reset_table(QStringLiteral("create table tprueba (codigo integer)"));
        Consulta q(m_db.get());
        // Each insert goes through data::ejecuto on the shared query, inside whatever transaction
        // is open.
        auto inserto = [&](int codigo) {
            data::ejecuto(q, {QStringLiteral("insert into tprueba (codigo) values (%1)").arg(codigo)});
        };
        auto codigos = [&] {
            return testsupport::rows(*m_db, QStringLiteral("select codigo from tprueba order by codigo"));
        };
        {
            data::Transaccion t(m_db.get());
            // propia is true when this guard began the transaction itself.
            QVERIFY(t.propia() && m_db->EnTransaccion());
            inserto(1);
        }
        QVERIFY(!m_db->EnTransaccion());
        QCOMPARE(codigos(), QStringList{});
        try {
            data::Transaccion t(m_db.get());
            inserto(2);
            // This insert throws before confirmo, so the guard's destructor rolls back the insert
            // of 2.
            data::ejecuto(q, {QStringLiteral("insert into no_existe (a) values (1)")});
            t.confirmo();
        } catch (const data::ErrorBaseDatos&) {
        }
        QVERIFY(!m_db->EnTransaccion());
        QCOMPARE(codigos(), QStringList{});
        {
            data::Transaccion t(m_db.get());
            inserto(3);
            {
                // The connection is already in a transaction, so this guard joins it and does not
                // own it. The outer guard ends without confirmo, rolling back both 3 and 4.
                data::Transaccion dentro(m_db.get());
                QVERIFY(!dentro.propia());
                inserto(4);
                dentro.confirmo(); // joined: commits nothing
            }
            QVERIFY(m_db->EnTransaccion());
        }
        QCOMPARE(codigos(), QStringList{});
        {
            data::Transaccion t(m_db.get());
            inserto(5);
            {
                data::Transaccion dentro(m_db.get());
                inserto(6);
            } // joined: rolls nothing back
            // Only the outer guard's confirmo commits, and it commits 5 and 6 together.
            t.confirmo();
        }
        QCOMPARE(codigos(), (QStringList{"5", "6"}));
        {
            data::Transaccion t(m_db.get());
            inserto(7);
            // deshago rolls back 7 and ends the transaction at once, so 8 runs outside any
            // transaction and is kept.
            t.deshago();
            QVERIFY(!m_db->EnTransaccion());
            inserto(8);
        }
        QCOMPARE(codigos(), (QStringList{"5", "6", "8"}));
        // A guard with no connection begins nothing and owns nothing.
        data::Transaccion sin_conexion(nullptr);
        QVERIFY(!sin_conexion.propia());
    }

    void statementLog()
    {
        // The log is shared and global, so it is emptied before counting.
        data::sql_log_clear();
        Consulta q(m_db.get());
        q.log = true;
        q.SQL() << QStringLiteral("delete from D0000007") << QStringLiteral("where codigo=-5");
        q.ExecSQL();
        const QStringList l = data::sql_log();
        // Each logged run adds two entries: a date and time, then the statement's lines joined by
        // newlines.
        QCOMPARE(l.size(), 2);
        QVERIFY(QDateTime::fromString(l[0], QStringLiteral("dd/MM/yyyy' - 'HH:mm:ss")).isValid());
        QCOMPARE(l[1], QStringLiteral("delete from D0000007\nwhere codigo=-5"));
        for (int i = 0; i < 300; ++i)
            q.ExecSQL();
        // 301 runs would make 602 entries, but the log holds no more than 502.
        QCOMPARE(data::sql_log().size(), 502);
    }
};

QTEST_GUILESS_MAIN(TestConsultas)
#include "test_consultas.moc"
