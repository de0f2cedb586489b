// The settings store: program key, case rules, the registry-then-ini fallback order, and where
// settings never come from.
#include "testdb.h"
#include "util/registro.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace util;

// Each test starts from a fresh settings file and a windows folder of its own, and the program
// name is reset, so registry values and ini files written by one test do not reach the next.
class TestRegistro : public QObject
{
    Q_OBJECT

    QString m_windir;

    // Truncates the file, so a rewrite replaces the earlier contents instead of adding to them.
    // The fallback tests rely on this when they change a file they have already read.
    void write_file(const QString& path, const QString& text)
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text.toUtf8());
    }

private Q_SLOTS:
    // Runs before every test function. VELMORA_WINDIR points at a folder inside the work folder,
    // which the settings code uses as the Windows directory.
    void init()
    {
        testsupport::isolate_settings();
        fijo_nombre_programa(QStringLiteral("VelmoraFact"));
        m_windir = testsupport::work_dir() + QStringLiteral("/windir");
        QDir().mkpath(m_windir);
        qputenv("VELMORA_WINDIR", m_windir.toUtf8());
    }

    // Each row maps a program name to its settings key. Two names share one key in any letter
    // case, while other names keep their own, including one that differs only by a trailing digit.
    void programKey_data()
    {
        QTest::addColumn<QString>("programa");
        QTest::addColumn<QString>("clave");
        QTest::newRow("own name") << "VelmoraFact"
                                  << "VelmoraFact";
        QTest::newRow("ZONDAR") << "ZONDAR"
                                << "PELDAN";
        QTest::newRow("zondar lower") << "zondar"
                                      << "PELDAN";
        QTest::newRow("Zondar mixed") << "ZoNdAr"
                                      << "PELDAN";
        QTest::newRow("PELDAN itself") << "PELDAN"
                                       << "PELDAN";
        QTest::newRow("near name") << "ZONDAR2"
                                   << "ZONDAR2";
    }
    void programKey()
    {
        QFETCH(QString, programa);
        QFETCH(QString, clave);
        fijo_nombre_programa(programa);
        QCOMPARE(clave_programa(), clave);
        // The value is written through the program's helper, then found again by opening the key
        // path and naming the value in other letter cases. This shows that lookup ignores case for
        // both the path and the value name.
        escribo_registro(QStringLiteral("LUGAR"), QStringLiteral("Montevideo"));
        // Written under Software\Tarvena\<key>, found there without regard to case.
        Registro r;
        QVERIFY(r.abrir(QStringLiteral("software\\TARVENA\\") + clave.toLower(), false));
        QCOMPARE(r.leer(QStringLiteral("lugar")), QStringLiteral("Montevideo"));
        QCOMPARE(leo_registro(QStringLiteral("Lugar")), QStringLiteral("Montevideo"));
    }

    // A value written under one of the two sharing names is read under the other, but not under
    // the program's own name.
    void zondarAndPeldanShareSettings()
    {
        fijo_nombre_programa(QStringLiteral("zondar"));
        escribo_registro(QStringLiteral("PROVEEDOR"), QStringLiteral("VELMORA TEXTIL S.A."));
        fijo_nombre_programa(QStringLiteral("PELDAN"));
        QCOMPARE(leo_registro(QStringLiteral("PROVEEDOR")), QStringLiteral("VELMORA TEXTIL S.A."));
        fijo_nombre_programa(QStringLiteral("VelmoraFact"));
        QCOMPARE(leo_registro(QStringLiteral("PROVEEDOR")), QString());
    }

    void missingKeyReadsEmptyAndIsNotCreated()
    {
        QCOMPARE(leo_registro(QStringLiteral("MONEDA")), QString());
        Registro r;
        // Reading a missing value must not create the program's key as a side effect.
        QVERIFY(!r.abrir(QStringLiteral("Software\\Tarvena\\VelmoraFact"), false));
    }

    void leoIniFallbackOrder()
    {
        const QString ini = testsupport::work_dir() + QStringLiteral("/ADUANA.INI");
        // [OTRA] holds a USER line before [CONFIG] does, so the answer Clerk shows that the read
        // respects the section.
        write_file(ini, QStringLiteral("[OTRA]\nUSER=nadie\n[CONFIG]\nuser=Clerk\nPASS=s3cr=t\n"));
        // Absent from the registry: read from the file, the key of any case matches, value kept as written.
        QCOMPARE(leo_ini(ini, QStringLiteral("CONFIG"), QStringLiteral("USER")), QStringLiteral("Clerk"));
        QCOMPARE(leo_ini(ini, QStringLiteral("CONFIG"), QStringLiteral("PASS")), QStringLiteral("s3cr=t"));
        // Stored in the registry: a changed file no longer matters.
        write_file(ini, QStringLiteral("[CONFIG]\nUSER=Otro\n"));
        // The first read copied the value into the registry under Ini\CONFIG, in a key named after
        // the file's base name. That copy now wins over the rewritten file.
        QCOMPARE(leo_ini(ini, QStringLiteral("CONFIG"), QStringLiteral("USER")), QStringLiteral("Clerk"));
        Registro r;
        QVERIFY(r.abrir(QStringLiteral("Software\\Tarvena\\ADUANA\\Ini\\CONFIG"), false));
        QCOMPARE(r.leer(QStringLiteral("USER")), QStringLiteral("Clerk"));
        // Cleared in the registry: the file is read again.
        r.escribir(QStringLiteral("USER"), QString());
        QCOMPARE(leo_ini(ini, QStringLiteral("CONFIG"), QStringLiteral("USER")), QStringLiteral("Otro"));
    }

    void leoIniAbsentEverywhereLeavesEmptyValue()
    {
        // A value missing from both places still leaves an empty USER entry under the file's
        // registry key, and that entry does not hide a value the file gains later.
        const QString ini = testsupport::work_dir() + QStringLiteral("/VACIO.INI");
        write_file(ini, QStringLiteral("[CONFIG]\nOTRA=1\n"));
        QCOMPARE(leo_ini(ini, QStringLiteral("CONFIG"), QStringLiteral("USER")), QString());
        Registro r;
        QVERIFY(r.abrir(QStringLiteral("Software\\Tarvena\\VACIO\\Ini\\CONFIG"), false));
        QVERIFY(r.existe_valor(QStringLiteral("USER")));
        QCOMPARE(r.leer(QStringLiteral("USER")), QString());
        // Found in the file later on: the empty value does not hide it.
        write_file(ini, QStringLiteral("[CONFIG]\nUSER=Ana\n"));
        QCOMPARE(leo_ini(ini, QStringLiteral("CONFIG"), QStringLiteral("USER")), QStringLiteral("Ana"));
    }

    void keyMatchingTrimmedOrNot()
    {
        // "USER = x": leo_ini matches the trimmed key and returns from the sixth character on;
        // the plain file scan does not match the line at all.
        const QString ini = testsupport::work_dir() + QStringLiteral("/BLANCOS.INI");
        write_file(ini, QStringLiteral("[CONFIG]\nUSER = x\n"));
        QCOMPARE(leo_archivo_ini(ini, QStringLiteral("CONFIG"), QStringLiteral("USER")), QString());
        // In "USER = x" the sixth character is the = itself, which is why the result starts with
        // it.
        QCOMPARE(leo_ini(ini, QStringLiteral("CONFIG"), QStringLiteral("USER")), QStringLiteral("= x"));
    }

    // Each row is one file given to the plain scan for CONFIG/USER. A section line must begin with
    // [, and sections match in any case. The scan goes on past the asked section into later ones,
    // an = inside quotes does not split the line, and the value keeps its blanks.
    void fileScanRules_data()
    {
        QTest::addColumn<QString>("contenido");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("section marker with leading blank does not match") << " [CONFIG]\nUSER=a\n"
                                                                          << "";
        QTest::newRow("key found in a later section") << "[CONFIG]\nX=1\n[OTRA]\nUSER=b\n"
                                                      << "b";
        QTest::newRow("quoted equals is not the separator") << "[CONFIG]\n\"US=ER\"=c\nUSER=d\n"
                                                            << "d";
        QTest::newRow("value kept untrimmed") << "[CONFIG]\nUSER= e \n"
                                              << " e ";
        QTest::newRow("lower-case section") << "[config]\nUSER=f\n"
                                            << "f";
    }
    void fileScanRules()
    {
        QFETCH(QString, contenido);
        QFETCH(QString, esperado);
        // Every row uses one file name; the truncating write keeps one row's contents from mixing
        // with the previous row's.
        const QString ini = testsupport::work_dir() + QStringLiteral("/SCAN.INI");
        write_file(ini, contenido);
        QCOMPARE(leo_archivo_ini(ini, QStringLiteral("CONFIG"), QStringLiteral("USER")), esperado);
    }

    void iniInWindowsDirectoryWhenPathMissing()
    {
        write_file(m_windir + QStringLiteral("/ADUANA.INI"), QStringLiteral("[CONFIG]\nUSER=win\n"));
        // When the folder in the path does not exist, the same file name is looked up in the
        // Windows directory, which here is VELMORA_WINDIR.
        QCOMPARE(leo_archivo_ini(QStringLiteral("/no/such/dir/ADUANA.INI"), QStringLiteral("CONFIG"),
                                 QStringLiteral("USER")),
                 QStringLiteral("win"));
    }

    void configuracionRegistryThenOwnIni()
    {
        // With neither a registry value nor an ini file the result is empty. Next comes the ini
        // named after the program in the Windows directory, and a registry value under CFG\VAN
        // wins over it.
        QCOMPARE(directorio_temporal(), QString());
        write_file(m_windir + QStringLiteral("/VelmoraFact.ini"),
                   QStringLiteral("[VAN]\ntemporal=/tmp/ini\n"));
        QCOMPARE(directorio_temporal(), QStringLiteral("/tmp/ini"));
        Registro r;
        // The value is written under the upper-cased program name, the same key
        // pongo_carpeta_de_trabajo writes.
        QVERIFY(r.abrir(QStringLiteral("Software\\Tarvena\\VELMORAFACT\\CFG\\VAN"), true));
        r.escribir(QStringLiteral("temporal"), QStringLiteral("/tmp/reg"));
        QCOMPARE(directorio_temporal(), QStringLiteral("/tmp/reg"));
        // The windows folder is shared by every test in this process, so the program's ini is
        // removed before later tests could read it.
        QFile::remove(m_windir + QStringLiteral("/VelmoraFact.ini"));
    }

    // A settings file left in the working folder (the program's own ini, or one named by a relative
    // path) is no setting: only the registry, a full path and the Windows directory are read.
    void workingFolderIsNoSettingsPlace()
    {
        QTemporaryDir cwd;
        const QString anterior = QDir::currentPath();
        // Both the program's ini and a relative ADUANA.INI are planted in the current folder,
        // where they would be found if it were searched. The folder is restored before the checks,
        // so a failing QVERIFY cannot leave it changed.
        QDir::setCurrent(cwd.path());
        write_file(cwd.path() + QStringLiteral("/VelmoraFact.ini"),
                   QStringLiteral("[VAN]\ntemporal=/tmp/plantada\n"));
        write_file(cwd.path() + QStringLiteral("/ADUANA.INI"), QStringLiteral("[CONFIG]\nUSER=plantado\n"));
        const QString temporal = directorio_temporal();
        const QString usuario =
            leo_ini(QStringLiteral("ADUANA.INI"), QStringLiteral("CONFIG"), QStringLiteral("USER"));
        QDir::setCurrent(anterior);
        QVERIFY(temporal != QStringLiteral("/tmp/plantada"));
        QVERIFY(usuario != QStringLiteral("plantado"));
    }

    // No password is built into the program; the one scripts/provision writes (--db-password) is
    // read back as the setting, and only its owner reads the file.
    void passwordComesOnlyFromTheSettings()
    {
        // Fresh settings hold no password at all.
        QCOMPARE(ajuste(QStringLiteral("DB_PASSWORD")), QString());
        escribo_registro(QStringLiteral("BASES"), QStringLiteral("demo"));
        QProcess p;
        // Sources the provisioning script's own writer and runs it on this settings file. With
        // bash -c, the - becomes $0, so the source folder and the settings file arrive as $1 and
        // $2.
        p.start(QStringLiteral("bash"),
                {QStringLiteral("-c"),
                 QStringLiteral("source \"$1/scripts/lib/common.sh\" && escribo_ajuste \"$2\" DB_PASSWORD "
                                "'cl4ve.Segura-1'"),
                 QStringLiteral("-"), testsupport::source_dir(), archivo_registro()});
        QVERIFY(p.waitForFinished(30000) && p.exitCode() == 0);
        QCOMPARE(ajuste(QStringLiteral("DB_PASSWORD")), QStringLiteral("cl4ve.Segura-1"));
        // Writing the password leaves the file's earlier values in place.
        QCOMPARE(leo_registro(QStringLiteral("BASES")), QStringLiteral("demo"));
        // No read or write bit for group or others may remain on the settings file.
        QCOMPARE(QFile::permissions(archivo_registro()) &
                     (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
                 QFile::Permissions());
    }

    void installationSettingsHaveDefaults()
    {
        // Installation settings that are unset come back as defaults, and a value in the settings
        // store replaces the default.
        QCOMPARE(ajuste(QStringLiteral("DB_USUARIO")), QStringLiteral("sysdba"));
        QVERIFY(ajuste(QStringLiteral("WEBDATA_URL")).endsWith(QStringLiteral("/ws/wsdata.exe")));
        escribo_registro(QStringLiteral("DB_USUARIO"), QStringLiteral("aduanero"));
        QCOMPARE(ajuste(QStringLiteral("DB_USUARIO")), QStringLiteral("aduanero"));
    }
};

QTEST_GUILESS_MAIN(TestRegistro)
#include "test_registro.moc"
