// Literals of each engine, the where guard, the statement analysis and the engine of a data source.
#include "data/consulta.h"
#include "data/numeros.h"
#include "testdb.h"

#include <QFile>
#include <QTest>

using data::Consulta;
using data::Motor;

namespace
{

// Every engine the program knows, by the name it has always given it.
Motor motor_llamado(const QString& nombre)
{
    // Walks every enumerator and returns the first whose printed name equals the row's text, so a
    // data row can name its engine as the program prints it. The empty text of the "unknown" rows
    // resolves to the first engine in this list whose printed name is empty.
    for (Motor m :
         {Motor::Ninguno, Motor::Access, Motor::Interbase, Motor::Sybase, Motor::SqlServer, Motor::Oracle,
          Motor::MySql, Motor::Dbf, Motor::Sqlite, Motor::Postgresql, Motor::Paradox, Motor::Predeterminado})
        if (data::nombre_motor(m) == nombre) return m;
    // Reached only when no engine matches. qFatal aborts the whole run, so a misspelt engine in a
    // data row stops the tests instead of quietly checking a different engine.
    qFatal("no engine is named %s", qPrintable(nombre));
}

} // namespace

// Checks the per-engine SQL text that Consulta builds, such as literals, counting statements,
// field names and quoting. It also checks the static statement analysis and how an engine is found
// from ODBC driver names and data source files. Data rows name their engine as text, and
// motor_llamado turns that text into the enumerator.
class TestDialecto : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // One row per engine, fixing how each writes a date, a date with a time, the two booleans, the
    // type of a double column and an empty string. The row keys match the engine names except for
    // the empty one.
    void literals_data()
    {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<QString>("fecha");     // 31/03/2021 00:00
        QTest::addColumn<QString>("fechaHora"); // 31/03/2021 14:05:09
        QTest::addColumn<QString>("verdadero");
        QTest::addColumn<QString>("falso");
        QTest::addColumn<QString>("doble");
        QTest::addColumn<QString>("vacio");
        // SQL Server and Interbase quote their dates with the month first: 31 March 2021 becomes
        // '03/31/2021'.
        QTest::newRow("SQLSERVER") << "SQLSERVER"
                                   << "'03/31/2021'"
                                   << "'03/31/2021 14:05:09'"
                                   << "'T'"
                                   << "'F'"
                                   << "DOUBLE PRECISION"
                                   << "''";
        QTest::newRow("INTERBASE") << "INTERBASE"
                                   << "'03/31/2021'"
                                   << "'03/31/2021 14:05:09'"
                                   << "'T'"
                                   << "'F'"
                                   << "DOUBLE PRECISION"
                                   << "''";
        // Oracle puts the day first and keeps only two digits of the year: '31/03/21'.
        QTest::newRow("ORACLE") << "ORACLE"
                                << "'31/03/21'"
                                << "'31/03/21 14:05:09'"
                                << "'T'"
                                << "'F'"
                                << "DOUBLE PRECISION"
                                << "''";
        // MySQL and Sybase always write the time, so midnight still comes out as 00:00:00.
        QTest::newRow("MYSQL") << "MYSQL"
                               << "'2021-03-31 00:00:00'"
                               << "'2021-03-31 14:05:09'"
                               << "'T'"
                               << "'F'"
                               << "DOUBLE PRECISION"
                               << "''";
        // Sybase is expected to give empty text for both booleans.
        QTest::newRow("SYBASE") << "SYBASE"
                                << "'2021-03-31 00:00:00'"
                                << "'2021-03-31 14:05:09'"
                                << ""
                                << ""
                                << "DOUBLE PRECISION"
                                << "''";
        // Access writes an unquoted day serial with ten decimals, and the fraction is the elapsed
        // part of the day. For 14:05:09, 14*3600+5*60+9 = 50709 seconds, and 50709/86400 ≈
        // 0.5869097222. Booleans are -1 and 0, the double type is plain DOUBLE, and an empty
        // string becomes one quoted blank.
        QTest::newRow("ACCESS") << "ACCESS"
                                << "44286.0000000000"
                                << "44286.5869097222"
                                << "-1"
                                << "0"
                                << "DOUBLE"
                                << "' '";
        // The default engine writes no date literal and uses the TRUE and FALSE keywords.
        QTest::newRow("DEFAULT") << "DEFAULT"
                                 << ""
                                 << ""
                                 << "TRUE"
                                 << "FALSE"
                                 << "DOUBLE PRECISION"
                                 << "''";
        // DBF and Paradox, like the unnamed engine, produce neither dates nor booleans, only the
        // shared double type and empty literal.
        QTest::newRow("DBF") << "DBF"
                             << ""
                             << ""
                             << ""
                             << ""
                             << "DOUBLE PRECISION"
                             << "''";
        QTest::newRow("PARADOX") << "PARADOX"
                                 << ""
                                 << ""
                                 << ""
                                 << ""
                                 << "DOUBLE PRECISION"
                                 << "''";
        // The key reads "unknown" because QTest needs a row name, but the engine text is empty.
        QTest::newRow("unknown") << ""
                                 << ""
                                 << ""
                                 << ""
                                 << ""
                                 << "DOUBLE PRECISION"
                                 << "''";
        // SQLite and PostgreSQL use the ISO date, and they drop the time when it is midnight.
        QTest::newRow("SQLITE") << "SQLITE"
                                << "'2021-03-31'"
                                << "'2021-03-31 14:05:09'"
                                << "'T'"
                                << "'F'"
                                << "DOUBLE PRECISION"
                                << "''";
        QTest::newRow("POSTGRESQL") << "POSTGRESQL"
                                    << "'2021-03-31'"
                                    << "'2021-03-31 14:05:09'"
                                    << "'T'"
                                    << "'F'"
                                    << "DOUBLE PRECISION"
                                    << "''";
    }
    void literals()
    {
        QFETCH(QString, motor);
        QFETCH(QString, fecha);
        QFETCH(QString, fechaHora);
        QFETCH(QString, verdadero);
        QFETCH(QString, falso);
        QFETCH(QString, doble);
        QFETCH(QString, vacio);
        // A fresh Consulta per row keeps one engine's setting from carrying into the next row.
        Consulta q(nullptr);
        q.setMotor(motor_llamado(motor));
        const QDate d(2021, 3, 31);
        // The same day is taken at midnight and at 14:05:09, so the rows show which engines drop a
        // zero time.
        QCOMPARE(q.fecha_sql(QDateTime(d, QTime(0, 0))), fecha);
        QCOMPARE(q.fecha_sql(QDateTime(d, QTime(14, 5, 9))), fechaHora);
        QCOMPARE(q.bool_sql(true), verdadero);
        QCOMPARE(q.bool_sql(false), falso);
        QCOMPARE(q.DoubleDef(), doble);
        // A null QString is quoted here. Only Access expects a blank between the quotes.
        QCOMPARE(q.StrQuoted(QString()), vacio);
        // Every engine doubles an embedded single quote: O'Neil becomes 'O''Neil'.
        QCOMPARE(q.StrQuoted(QStringLiteral("O'Neil")), QStringLiteral("'O''Neil'"));
    }

    // The rest of the table: the count of a grouped select, long column names, backslashes,
    // characters outside the basic plane and the statement that reserves a table.
    void statementDifferences_data()
    {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<QString>("cuenta");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("barra");
        QTest::addColumn<QString>("emoji");
        QTest::addColumn<QString>("reserva");
        // For a grouped select, the expected count wraps the whole statement as a subquery. The
        // statement is upper-cased, its two lines are joined and its ORDER BY is removed.
        const QString cuenta =
            QStringLiteral("select count(*) from (SELECT PAIS, COUNT(*) FROM D0000007 GROUP BY PAIS )");
        // The default quoted form keeps the character outside the basic plane as it is, inside
        // plain quotes.
        const QString emoji = QStringLiteral("'x\U0001F600'");
        // These engines share every default: long column names are kept, a backslash stays single
        // and there is no table-reserving statement.
        for (const char* m :
             {"", "ACCESS", "INTERBASE", "SYBASE", "SQLSERVER", "ORACLE", "PARADOX", "DEFAULT"})
            QTest::newRow(*m ? m : "unknown") << m << cuenta << "descripcion_larga"
                                              << "'a\\b'" << emoji << "";
        // MySQL doubles the backslash inside the literal: a\b is written 'a\\b'.
        QTest::newRow("MYSQL") << "MYSQL" << cuenta << "descripcion_larga"
                               << "'a\\\\b'" << emoji << "";
        // DBF cuts a column name to ten characters, so descripcion_larga becomes descripcio.
        QTest::newRow("DBF") << "DBF" << cuenta << "descripcio"
                             << "'a\\b'" << emoji << "";
        // SQLite spells the character outside the basic plane as char() of its code point,
        // concatenated between quoted pieces. It reserves a table with an update that assigns a
        // column to itself under where 1=0, so no row is changed.
        QTest::newRow("SQLITE") << "SQLITE" << cuenta << "descripcion_larga"
                                << "'a\\b'"
                                << "('x'||char(128512)||'')"
                                << "update D0000004 set codigo=codigo where 1=0";
        // PostgreSQL names the count column AS cuenta and reserves the table with an explicit LOCK
        // TABLE statement.
        QTest::newRow("POSTGRESQL") << "POSTGRESQL" << cuenta + " AS cuenta"
                                    << "descripcion_larga"
                                    << "'a\\b'" << emoji << "LOCK TABLE D0000004 IN SHARE ROW EXCLUSIVE MODE";
    }
    void statementDifferences()
    {
        QFETCH(QString, motor);
        QFETCH(QString, cuenta);
        QFETCH(QString, campo);
        QFETCH(QString, barra);
        QFETCH(QString, emoji);
        QFETCH(QString, reserva);
        const Motor m = motor_llamado(motor);
        // Round trip: the engine found by name must print back the same name. A row therefore
        // cannot resolve to another engine that shares the name.
        QCOMPARE(data::nombre_motor(m), motor);
        Consulta q(nullptr);
        q.setMotor(m);
        // SQL() gets two separate lines, and the expected count shows them read as one statement.
        q.SQL() << QStringLiteral("select pais, count(*) from D0000007")
                << QStringLiteral("group by pais order by pais");
        QCOMPARE(q.cuento_registros(), cuenta);
        QCOMPARE(q.FieldName(QStringLiteral("descripcion_larga")), campo);
        QCOMPARE(q.StrQuoted(QStringLiteral("a\\b")), barra);
        QCOMPARE(q.StrQuoted(QStringLiteral("x\U0001F600")), emoji);
        // reserva_de_tabla takes the engine, the table and a column. Only the SQLite statement
        // uses that column.
        QCOMPARE(data::reserva_de_tabla(m, QStringLiteral("D0000004"), QStringLiteral("codigo")), reserva);
    }

    // A second Access date: 1 January 2020 at noon is the serial 43831 plus half a day, written
    // with ten decimals.
    void accessSerialNumber()
    {
        Consulta q(nullptr);
        q.setMotor(Motor::Access);
        QCOMPARE(q.fecha_sql(QDateTime(QDate(2020, 1, 1), QTime(12, 0))), QStringLiteral("43831.5000000000"));
    }

    // The input holds a single quote, a backslash right before a quote, and statement punctuation.
    // Each row gives the one literal an engine returns, with every quote inside it paired.
    void strQuotedIsSafeOnEveryEngine_data()
    {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<QString>("esperado");
        // MySQL doubles the backslash as well as each quote. PostgreSQL and SQLite double only the
        // quotes and leave the backslash single.
        QTest::newRow("MYSQL doubles backslashes") << "MYSQL"
                                                   << "'a''b\\\\''; DROP TABLE x; --'";
        QTest::newRow("POSTGRESQL") << "POSTGRESQL"
                                    << "'a''b\\''; DROP TABLE x; --'";
        QTest::newRow("SQLITE") << "SQLITE"
                                << "'a''b\\''; DROP TABLE x; --'";
    }
    void strQuotedIsSafeOnEveryEngine()
    {
        QFETCH(QString, motor);
        QFETCH(QString, esperado);
        Consulta q(nullptr);
        q.setMotor(motor_llamado(motor));
        QCOMPARE(q.StrQuoted(QStringLiteral("a'b\\'; DROP TABLE x; --")), esperado);
    }

    void numbersAndDates()
    {
        // FloatToStr always writes six decimals and rounds the last one: 0.1234567 becomes
        // 0.123457, and -3 becomes -3.000000.
        QCOMPARE(Consulta::FloatToStr(2.5), QStringLiteral("2.500000"));
        QCOMPARE(Consulta::FloatToStr(0.1234567), QStringLiteral("0.123457"));
        QCOMPARE(Consulta::FloatToStr(-3), QStringLiteral("-3.000000"));
        // With a default locale that uses a decimal comma, the output still has a point and no
        // grouping: 1234.5 gives 1234.500000.
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Uruguay));
        QCOMPARE(Consulta::FloatToStr(1234.5), QStringLiteral("1234.500000"));
        // Set back to the C locale so the rest of the run formats numbers with it.
        QLocale::setDefault(QLocale::c());
        // fecha_de_yyyymmdd parses eight digits. Empty text and an impossible month 13 both give
        // fecha_cero.
        QCOMPARE(data::fecha_de_yyyymmdd(QStringLiteral("20400101")), data::fecha_2040());
        QCOMPARE(data::fecha_de_yyyymmdd(QString()), data::fecha_cero());
        QCOMPARE(data::fecha_de_yyyymmdd(QStringLiteral("20211301")), data::fecha_cero());
    }

    void freeTextLiterals_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("sin_comillas");
        QTest::addColumn<bool>("recorto");
        QTest::addColumn<QString>("esperado");
        // In these rows a single quote and a back quote are dropped. With sin_comillas a double
        // quote becomes a blank, and without it the double quote is kept. recorto trims the outer
        // blanks.
        QTest::newRow("pattern") << "%velmora%" << true << true << "'%velmora%'";
        QTest::newRow("quote removed") << "O'Neil" << true << true << "'ONeil'";
        QTest::newRow("back quote removed") << "a`b" << false << false << "'ab'";
        QTest::newRow("double quotes blanked") << "x\"y" << true << false << "'x y'";
        QTest::newRow("double quotes kept") << "x\"y" << false << false << "'x\"y'";
        QTest::newRow("trimmed") << "  ab " << false << true << "'ab'";
        // Text made only of blanks comes back untrimmed even with recorto set.
        QTest::newRow("only blanks kept") << "   " << true << true << "'   '";
    }
    void freeTextLiterals()
    {
        QFETCH(QString, texto);
        QFETCH(bool, sin_comillas);
        QFETCH(bool, recorto);
        QFETCH(QString, esperado);
        QCOMPARE(data::texto_sql(texto, sin_comillas, recorto), esperado);
        // blancos_a_ceros turns each blank into a zero: " 12 3" gives "01203".
        QCOMPARE(data::blancos_a_ceros(QStringLiteral(" 12 3")), QStringLiteral("01203"));
    }

    void whereGuard_data()
    {
        QTest::addColumn<QString>("sentencia");
        QTest::addColumn<bool>("pasa");
        // tiene_where is false only here: an update that starts the text and has no WHERE anywhere
        // in it.
        QTest::newRow("update without where") << "update D0000004 set nombre='x'" << false;
        QTest::newRow("where on second line") << "update D0000004 set nombre='x'\nwhere codigo=1" << true;
        // A delete without a where passes, because in these rows only update statements are
        // refused.
        QTest::newRow("delete without where") << "delete from D0000004" << true;
        // One blank before update makes the statement pass, so the check looks at the text's start
        // exactly as given.
        QTest::newRow("leading blank") << " update D0000004 set nombre='x'" << true;
        // The word WHERE inside a quoted value counts, and the statement passes.
        QTest::newRow("where inside a value") << "update D0000004 set nombre='WHERE '" << true;
        QTest::newRow("lower case where") << "UPDATE t SET a=1 where b=2" << true;
    }
    void whereGuard()
    {
        QFETCH(QString, sentencia);
        QFETCH(bool, pasa);
        QCOMPARE(Consulta::tiene_where(sentencia), pasa);
    }

    // tabla_de_sentencia returns the upper-cased table that a write statement changes. An insert
    // keeps its column list attached, and a select gives empty text.
    void changedTable_data()
    {
        QTest::addColumn<QString>("sentencia");
        QTest::addColumn<QString>("tabla");
        QTest::newRow("update") << "update D0000002 set a=1 where b=2"
                                << "D0000002";
        QTest::newRow("insert with column list") << "insert into D0000003(factura,item) values(1,2)"
                                                 << "D0000003(FACTURA,ITEM)";
        // Mixed case, runs of blanks, a tab and a CRLF between the words still yield the
        // upper-cased name.
        QTest::newRow("delete") << "DELETE   FROM\td0000004\r\nwhere x=1"
                                << "D0000004";
        // The double quotes are removed and the blank inside the name is kept.
        QTest::newRow("quoted name with blank") << "update \"mi tabla\" set a=1 where 1=1"
                                                << "MI TABLA";
        QTest::newRow("select") << "select * from D0000007"
                                << "";
    }
    void changedTable()
    {
        QFETCH(QString, sentencia);
        QFETCH(QString, tabla);
        QCOMPARE(Consulta::tabla_de_sentencia(sentencia), tabla);
    }

    // cuento_registros turns a select into one that counts its rows. In the plain case count(*)
    // replaces the select list and the text from ORDER BY on is cut, which leaves the double blank
    // and the trailing blank seen in the expected text.
    void countStatements_data()
    {
        QTest::addColumn<QString>("sentencia");
        QTest::addColumn<QString>("cuenta");
        QTest::newRow("plain, cut before order") << "select * from D0000007 order by nombre"
                                                 << "select count(*)  from D0000007 ";
        // With DISTINCT, the distinct column moves inside count() and is upper-cased.
        QTest::newRow("distinct") << "select distinct pais from D0000007"
                                  << "select count(DISTINCT PAIS)  from D0000007";
        QTest::newRow("group by")
            << "select pais, count(*) from D0000007\ngroup by pais order by pais"
            << "select count(*) from (SELECT PAIS, COUNT(*) FROM D0000007 GROUP BY PAIS )";
        // ORDER inside '%BORDER%' does not cut the statement. Only the order by outside the quotes
        // is removed.
        QTest::newRow("order inside a literal stays")
            << "select * from D0000032 where descrip like '%BORDER%'\norder by pos"
            << "select count(*)  from D0000032 where descrip like '%BORDER%' ";
        // Line breaks become blanks, so the three lines read as one statement.
        QTest::newRow("line breaks removed") << "select *\nfrom D0000007\nwhere pais=76"
                                             << "select count(*)  from D0000007 where pais=76";
        // A searched text is data: its words shape nothing and keep their case.
        QTest::newRow("distinct inside a literal")
            << "select * from D0000032 where descrip like '%distinct from x%'\norder by pos"
            << "select count(*)  from D0000032 where descrip like '%distinct from x%' ";
        // The grouped form upper-cases everything except the quoted literal, which keeps '%group
        // by%' as written.
        QTest::newRow("group by keeps its literal")
            << "select pais, count(*) from D0000007 where nombre like '%group by%'\ngroup by pais"
            << "select count(*) from (SELECT PAIS, COUNT(*) FROM D0000007 WHERE NOMBRE LIKE '%group by%' "
               "GROUP BY PAIS)";
    }
    void countStatements()
    {
        QFETCH(QString, sentencia);
        QFETCH(QString, cuenta);
        Consulta q(nullptr);
        // Splitting on line breaks gives SQL() one entry per line.
        q.SQL() = sentencia.split(QLatin1Char('\n'));
        QCOMPARE(q.cuento_registros(), cuenta);
    }

    // trunco_decimales keeps n decimals: 6.12349 to 4 gives 6.1234, 19.996 to 2 gives 19.99, and
    // -1.239 gives -1.23.
    void truncation_data()
    {
        QTest::addColumn<double>("valor");
        QTest::addColumn<int>("n");
        QTest::addColumn<double>("esperado");
        QTest::newRow("6.12349/4") << 6.12349 << 4 << 6.1234;
        QTest::newRow("19.996/2") << 19.996 << 2 << 19.99;
        QTest::newRow("-1.239/2") << -1.239 << 2 << -1.23;
        QTest::newRow("19.99999/2") << 19.99999 << 2 << 20.0;
        QTest::newRow("12/3") << 12.0 << 3 << 12.0;
    }
    void truncation()
    {
        QFETCH(double, valor);
        QFETCH(int, n);
        QFETCH(double, esperado);
        QCOMPARE(data::trunco_decimales(valor, n), esperado);
    }

    // motor_de_driver picks an engine from the words of an ODBC driver description. An
    // unrecognised description gives the engine whose name is empty.
    void engineOfDriverName_data()
    {
        QTest::addColumn<QString>("driver");
        QTest::addColumn<QString>("motor");
        QTest::newRow("access") << "Microsoft Access Driver (*.mdb)"
                                << "ACCESS";
        // A description that names both Access and dBASE gives DBF.
        QTest::newRow("access dbase") << "Microsoft Access dBASE Driver (*.dbf, *.ndx, *.mdx)"
                                      << "DBF";
        QTest::newRow("sql server native") << "SQL Server Native Client 11.0"
                                           << "SQLSERVER";
        // Both the native client and the ODBC driver spelling map to SQLSERVER.
        QTest::newRow("odbc for sql server") << "ODBC Driver 17 for SQL Server"
                                             << "SQLSERVER";
        QTest::newRow("adaptive") << "Adaptive Server Anywhere 9.0"
                                  << "SYBASE";
        QTest::newRow("ib7") << "IB7 ODBC"
                             << "INTERBASE";
        QTest::newRow("oracle") << "Oracle in OraClient11g"
                                << "ORACLE";
        QTest::newRow("mysql") << "MySQL ODBC 8.0 Unicode Driver"
                               << "MYSQL";
        QTest::newRow("sqlite") << "SQLite3"
                                << "SQLITE";
        QTest::newRow("postgres") << "PostgreSQL Unicode"
                                  << "POSTGRESQL";
        QTest::newRow("none") << "Some Driver"
                              << "";
    }
    void engineOfDriverName()
    {
        QFETCH(QString, driver);
        QFETCH(QString, motor);
        QCOMPARE(data::nombre_motor(data::motor_de_driver(driver)), motor);
    }

    void userDataSourceHidesSystemOne()
    {
        // Writes a user file and a system odbc.ini into the work directory, then points ODBCINI at
        // the user file and ODBCSYSINI at the directory that holds odbc.ini.
        const QString dir = testsupport::work_dir();
        QFile u(dir + QStringLiteral("/user.ini"));
        QVERIFY(u.open(QIODevice::WriteOnly));
        u.write("[ODBC Data Sources]\nDUA = PostgreSQL Unicode\n");
        u.close();
        QFile s(dir + QStringLiteral("/odbc.ini"));
        QVERIFY(s.open(QIODevice::WriteOnly));
        s.write("[ODBC Data Sources]\nDUA = SQLite3\nADUANA = Microsoft Access Driver (*.mdb)\n\n"
                "[SOLO]\nDriver = MySQL ODBC 8.0\n");
        s.close();
        qputenv("ODBCINI", (dir + QStringLiteral("/user.ini")).toUtf8());
        qputenv("ODBCSYSINI", dir.toUtf8());
        // DUA is listed in both files, and the user file's PostgreSQL wins. The alias matches
        // although it is written in lower case.
        QCOMPARE(data::motor_de_alias(QStringLiteral("dua")), Motor::Postgresql);
        // ADUANA exists only in the system file and is still found there.
        QCOMPARE(data::motor_de_alias(QStringLiteral("ADUANA")), Motor::Access);
        // SOLO has no list entry. Its engine comes from the Driver line of its own section.
        QCOMPARE(data::motor_de_alias(QStringLiteral("SOLO")), Motor::MySql);
        // An alias found in neither file gives Motor::Ninguno.
        QCOMPARE(data::motor_de_alias(QStringLiteral("NINGUNO")), Motor::Ninguno);
    }

    // A descriptive list entry does not hide the Driver line, nor the driver's file that line names.
    void engineOfADescribedDataSource_data()
    {
        QTest::addColumn<QString>("odbc_ini");
        QTest::addColumn<QString>("motor");
        // The list entry only describes the source, so the engine comes from the Driver line of
        // the DUA section.
        QTest::newRow("driver name")
            << "[ODBC Data Sources]\nDUA = Base de la oficina\n\n[DUA]\nDriver = SQLite3\n"
            << "SQLITE";
        // Here the Driver line is a library path, and its file name leads to PostgreSQL.
        QTest::newRow("driver path")
            << "[ODBC Data Sources]\nDUA = Servidor central\n\n[DUA]\nDriver = /usr/lib/odbc/psqlodbcw.so\n"
            << "POSTGRESQL";
        // Here the Driver line names a section of odbcinst.ini, which is followed to that
        // section's library path.
        QTest::newRow("driver section of odbcinst.ini")
            << "[ODBC Data Sources]\nDUA = Oficina\n\n[DUA]\nDriver = Controlador de la oficina\n"
            << "POSTGRESQL";
        // A library path with nothing recognisable gives the engine whose name is empty.
        QTest::newRow("nothing telling")
            << "[ODBC Data Sources]\nDUA = Oficina\n\n[DUA]\nDriver = /opt/x/libx.so\n"
            << "";
    }
    void engineOfADescribedDataSource()
    {
        QFETCH(QString, odbc_ini);
        QFETCH(QString, motor);
        const QString dir = testsupport::work_dir();
        QFile u(dir + QStringLiteral("/descrito.ini"));
        QVERIFY(u.open(QIODevice::WriteOnly));
        u.write(odbc_ini.toUtf8());
        u.close();
        QFile inst(dir + QStringLiteral("/odbcinst.ini"));
        QVERIFY(inst.open(QIODevice::WriteOnly));
        // odbcinst.ini is written for every row, but only the third row's Driver line names its
        // section.
        inst.write("[Controlador de la oficina]\nDriver = /usr/lib/x86_64-linux-gnu/odbc/psqlodbcw.so\n");
        inst.close();
        qputenv("ODBCINI", u.fileName().toUtf8());
        qputenv("ODBCSYSINI", dir.toUtf8());
        QCOMPARE(data::nombre_motor(data::motor_de_alias(QStringLiteral("DUA"))), motor);
    }
};

// The test main runs without a GUI application.
QTEST_GUILESS_MAIN(TestDialecto)
#include "test_dialecto.moc"
