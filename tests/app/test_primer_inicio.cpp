// The first start of a user without databases: the ODBC file only gains entries (never one over
// an existing data source, never a half-written file), the demo databases are created and open,
// a missing driver is named with the package to install, and the dialog's two choices.
#include "app/dialogo_primer_inicio.h"
#include "controles.h"
#include "data/fuentes_odbc.h"
#include "testdb.h"
#include "workbench/primer_inicio.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

using testsupport::control;

namespace
{

// Reads the whole file, or gives an empty array when it cannot be opened, so a missing file and an
// empty one read the same; the missing-driver test uses QFile::exists for that reason.
QByteArray leo(const QString& archivo)
{
    QFile f(archivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Truncates and rewrites the file; a failing QVERIFY here returns only from this helper, so the
// caller carries on while the test is already marked failed.
void escribo(const QString& archivo, const QByteArray& texto)
{
    QFile f(archivo);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(texto);
}

// A user ODBC file with two sources, each listed under [ODBC Data Sources] and in its own section;
// tests compare files byte for byte against this text, so every newline counts.
const QByteArray kOficina = "[ODBC Data Sources]\n"
                            "OFICINA_DUA = PostgreSQL Unicode\n"
                            "OFICINA_ADUANA = PostgreSQL Unicode\n"
                            "\n"
                            "[OFICINA_DUA]\n"
                            "Driver = PostgreSQL Unicode\n"
                            "Servername = servidor\n"
                            "Database = dua\n"
                            "\n"
                            "[OFICINA_ADUANA]\n"
                            "Driver = PostgreSQL Unicode\n"
                            "Servername = servidor\n"
                            "Database = aduana\n";

} // namespace

class TestPrimerInicio : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    // Path of the user's ODBC file and the folder for the system ODBC files, both set anew in init
    // and seen by in-process calls and by the launched program alike.
    QString m_usuario, m_sistema;

    // The program in a home of its own: its ODBC files, its data folder, its settings.
    QProcess* programa(const QStringList& argumentos)
    {
        // Parented to the test object, so each run's process lives until the test object is
        // destroyed and callers can still read its output and exit code.
        auto* p = new QProcess(this);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Taken out of the child's environment so the program inherits no display setting from the
        // test's session.
        for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            env.remove(QLatin1String(v));
        // The demo test expects its folder under casa/datos, which follows from this
        // XDG_DATA_HOME.
        env.insert(QStringLiteral("HOME"), m_dir.filePath(QStringLiteral("casa")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), m_dir.filePath(QStringLiteral("casa/datos")));
        // The same two paths init puts in the test's own environment, so the child and the data::
        // calls read and write the very same files.
        env.insert(QStringLiteral("ODBCINI"), m_usuario);
        env.insert(QStringLiteral("ODBCSYSINI"), m_sistema);
        env.insert(QStringLiteral("VELMORA_REGISTRO"), m_dir.filePath(QStringLiteral("casa/registro.ini")));
        env.insert(QStringLiteral("VELMORA_PROVISION"),
                   testsupport::source_dir() + QStringLiteral("/scripts/provision"));
        p->setProcessEnvironment(env);
        p->start(QStringLiteral(VELMORA_APP), argumentos);
        // Waits up to 300000 ms; qFatal aborts the whole run instead of failing one test, since a
        // hung program leaves nothing to check.
        if (!p->waitForFinished(300000)) qFatal("VelmoraFact no terminó");
        return p;
    }

private slots:
    // Runs before each test: removeRecursively deletes the temporary folder itself and mkpath
    // recreates it with casa, so every test starts with no user ODBC file and no data folder.
    void init()
    {
        QVERIFY(m_dir.isValid());
        QDir(m_dir.path()).removeRecursively();
        QDir().mkpath(m_dir.filePath(QStringLiteral("casa")));
        m_sistema = m_dir.filePath(QStringLiteral("sistema"));
        QDir().mkpath(m_sistema);
        // The machine's drivers, none of its data sources.
        QFile::copy(QStringLiteral("/etc/odbcinst.ini"), m_sistema + QStringLiteral("/odbcinst.ini"));
        m_usuario = m_dir.filePath(QStringLiteral("casa/.odbc.ini"));
        // The in-process data:: and workbench:: calls take their ODBC files from these variables,
        // matching what programa hands the child.
        qputenv("ODBCINI", m_usuario.toLocal8Bit());
        qputenv("ODBCSYSINI", m_sistema.toLocal8Bit());
    }

    // agrego_fuentes must append DUA as the last name in the list, copy the keys of OFICINA_DUA,
    // and leave every earlier section exactly as written, which the check on kOficina's text from
    // [OFICINA_DUA] onward confirms.
    void entriesAreAddedNeverReplaced()
    {
        escribo(m_usuario, kOficina);
        QVERIFY(data::fuentes_definidas() == (QStringList{"OFICINA_DUA", "OFICINA_ADUANA"}));
        QString motivo;
        QVERIFY2(data::agrego_fuentes(
                     {{QStringLiteral("DUA"), data::claves_fuente(QStringLiteral("OFICINA_DUA"))}}, &motivo),
                 qPrintable(motivo));
        const QByteArray despues = leo(m_usuario);
        QVERIFY(despues.startsWith("[ODBC Data Sources]\nOFICINA_DUA = PostgreSQL Unicode\n"
                                   "OFICINA_ADUANA = PostgreSQL Unicode\nDUA = PostgreSQL Unicode\n"));
        QVERIFY(despues.contains(kOficina.mid(kOficina.indexOf("[OFICINA_DUA]"))));
        QCOMPARE(data::valor_ini(m_usuario, QStringLiteral("DUA"), QStringLiteral("Database")),
                 QStringLiteral("dua"));

        // A name defined already, in the user's file or the system's: nothing written at all.
        escribo(m_sistema + QStringLiteral("/odbc.ini"), "[ADUANA]\nDriver = SQLite3\n");
        // DUA now exists in the user's file and ADUANA only in the system's; each batch puts NUEVA
        // first, so an unchanged file shows the refusal covers the whole batch, not just the
        // clashing name.
        for (const char* nombre : {"DUA", "ADUANA"}) {
            QVERIFY(!data::agrego_fuentes(
                {{QStringLiteral("NUEVA"), {{QStringLiteral("Driver"), QStringLiteral("X")}}},
                 {QLatin1String(nombre), {{QStringLiteral("Driver"), QStringLiteral("X")}}}},
                &motivo));
            QCOMPARE(
                motivo,
                QStringLiteral("Ya hay una fuente de datos «%1»: no se cambia").arg(QLatin1String(nombre)));
            QCOMPARE(leo(m_usuario), despues);
        }
    }

    // A source that carries a password, copied from a private system file into a user's file that
    // others may read: the file becomes its owner's alone, and the user is told.
    void aCopiedPasswordMakesTheFilePrivate()
    {
        // The system file holds a password and is made owner-only next, so its secret lands in a
        // file that starts readable by group and others.
        escribo(m_sistema + QStringLiteral("/odbc.ini"),
                "[OFICINA_DUA]\nDriver = PostgreSQL Unicode\nDatabase = dua\nUsername = sysdba\nPassword = "
                "s3creta\n"
                "[OFICINA_ADUANA]\nDriver = PostgreSQL Unicode\nDatabase = aduana\n");
        QFile::setPermissions(m_sistema + QStringLiteral("/odbc.ini"), QFile::ReadOwner | QFile::WriteOwner);
        escribo(m_usuario, "[OTRA]\nDriver = SQLite3\n");
        const QFile::Permissions abiertos =
            QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
        QVERIFY(QFile::setPermissions(m_usuario, abiertos));
        QString aviso;
        // An empty return means success; the call copies the two sources under the names DUA and
        // ADUANA, as the Password read back from DUA shows.
        QCOMPARE(
            workbench::uso_fuentes(QStringLiteral("OFICINA_DUA"), QStringLiteral("OFICINA_ADUANA"), &aviso),
            QString());
        QCOMPARE(data::valor_ini(m_usuario, QStringLiteral("DUA"), QStringLiteral("Password")),
                 QStringLiteral("s3creta"));
        // All four group and other bits must be clear; the owner's bits are not checked.
        QCOMPARE(QFile::permissions(m_usuario) &
                     (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
                 QFile::Permissions());
        QVERIFY2(aviso.contains(m_usuario) && aviso.contains(QStringLiteral("solo su dueño")),
                 qPrintable(aviso));
        // Without a password nothing changes and nothing is said.
        escribo(m_usuario, "[OTRA]\nDriver = SQLite3\n");
        QVERIFY(QFile::setPermissions(m_usuario, abiertos));
        // Second round: the same copy with no password anywhere, after which the open bits set at
        // 151 must still all be there.
        escribo(m_sistema + QStringLiteral("/odbc.ini"),
                "[OFICINA_DUA]\nDriver = SQLite3\n[OFICINA_ADUANA]\nDriver = SQLite3\n");
        aviso.clear();
        QCOMPARE(
            workbench::uso_fuentes(QStringLiteral("OFICINA_DUA"), QStringLiteral("OFICINA_ADUANA"), &aviso),
            QString());
        QCOMPARE(QFile::permissions(m_usuario) & abiertos, abiertos);
        QVERIFY(aviso.isEmpty());
    }

    // The demo choice is checked by default; the same source in both boxes keeps the dialog open
    // with a message and leaves the user file untouched, while two different sources accept and
    // copy them as DUA and ADUANA.
    void theDialogTakesTwoExistingSources()
    {
        escribo(m_usuario, kOficina);
        app::DialogoPrimerInicio d;
        d.show();
        QVERIFY(control<QRadioButton>(d, "opcion_demo")->isChecked());
        control<QRadioButton>(d, "opcion_fuentes")->setChecked(true);
        auto* dua = control<QComboBox>(d, "fuente_dua");
        auto* aduana = control<QComboBox>(d, "fuente_aduana");
        QVERIFY(dua->isEnabled());
        dua->setCurrentText(QStringLiteral("OFICINA_DUA"));
        aduana->setCurrentText(QStringLiteral("OFICINA_DUA"));
        control<QPushButton>(d, "boton_aceptar")->click();
        // Still visible means the click did not accept the dialog.
        QVERIFY(d.isVisible());
        QCOMPARE(control<QLabel>(d, "mensaje")->text(),
                 QStringLiteral("DUA y ADUANA son bases distintas: elija dos fuentes de datos distintas"));
        QCOMPARE(leo(m_usuario), kOficina);

        aduana->setCurrentText(QStringLiteral("OFICINA_ADUANA"));
        control<QPushButton>(d, "boton_aceptar")->click();
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(data::valor_ini(m_usuario, QStringLiteral("DUA"), QStringLiteral("Database")),
                 QStringLiteral("dua"));
        QCOMPARE(data::valor_ini(m_usuario, QStringLiteral("ADUANA"), QStringLiteral("Database")),
                 QStringLiteral("aduana"));
    }

    // The demo databases in the user's data folder: they open; a second time changes nothing.
    void demoDatabasesCreatedOnce()
    {
        // Runs the real program; on a nonzero exit its standard error becomes the failure text.
        QProcess* p = programa({QStringLiteral("--crear-demo")});
        QVERIFY2(p->exitCode() == 0, p->readAllStandardError().constData());
        const QString carpeta = m_dir.filePath(QStringLiteral("casa/datos/Tarvena/VelmoraFact"));
        QVERIFY(QFile::exists(carpeta + QStringLiteral("/dua.sqlite")));
        QCOMPARE(data::valor_ini(m_usuario, QStringLiteral("DUA"), QStringLiteral("Database")),
                 carpeta + QStringLiteral("/dua.sqlite"));
        // The new user file must be readable by neither group nor others.
        QCOMPARE(QFile::permissions(m_usuario) & (QFileDevice::ReadOther | QFileDevice::ReadGroup),
                 QFileDevice::Permissions());
        // --demo opens both sources and prints their state on standard output.
        p = programa({QStringLiteral("--demo")});
        QCOMPARE(QString::fromUtf8(p->readAllStandardOutput()).trimmed(),
                 QStringLiteral("DUA: abierta   ADUANA: abierta"));
        QCOMPARE(p->exitCode(), 0);

        // Snapshots of the ODBC file and the database before a second --crear-demo, which must
        // exit 1 naming DUA and leave both byte-identical.
        const QByteArray antes = leo(m_usuario);
        const QByteArray base = leo(carpeta + QStringLiteral("/dua.sqlite"));
        p = programa({QStringLiteral("--crear-demo")});
        QCOMPARE(p->exitCode(), 1);
        QVERIFY(QString::fromUtf8(p->readAllStandardError())
                    .contains(QStringLiteral("Ya hay una fuente de datos «DUA»")));
        QCOMPARE(leo(m_usuario), antes);
        QCOMPARE(leo(carpeta + QStringLiteral("/dua.sqlite")), base);
    }

    // odbcinst.ini is replaced by one listing only the PostgreSQL driver, so --crear-demo must
    // stop with status 1, name the SQLite ODBC package, and write no user ODBC file at all.
    void missingDriverIsNamed()
    {
        escribo(m_sistema + QStringLiteral("/odbcinst.ini"), "[PostgreSQL Unicode]\nDriver = psqlodbcw.so\n");
        QProcess* p = programa({QStringLiteral("--crear-demo")});
        QCOMPARE(p->exitCode(), 1);
        QVERIFY(QString::fromUtf8(p->readAllStandardError())
                    .contains(QStringLiteral("instale el paquete libsqliteodbc"), Qt::CaseInsensitive));
        QVERIFY(!QFile::exists(m_usuario));
    }
};

// Runs every private slot in declaration order, each preceded by init.
QTEST_MAIN(TestPrimerInicio)
#include "test_primer_inicio.moc"
