// A settings store that cannot be read (a folder or a pipe in its place, another kind of file,
// unreadable) leaves the program on its defaults with a message, and is never written over.
#include "testdb.h"
#include "util/registro.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

// Root reads any file whatever its permissions: the unreadable case runs as "nobody" while the
// store is looked at, and root again when the case ends (also when it fails).
class ComoNadie
{
public:
    ComoNadie() { m_cambiado = geteuid() == 0 && setegid(65534) == 0 && seteuid(65534) == 0; }
    ~ComoNadie()
    {
        if (m_cambiado) {
            [[maybe_unused]] const int u = seteuid(0);
            [[maybe_unused]] const int g = setegid(0);
        }
    }
    ComoNadie(const ComoNadie&) = delete;
    ComoNadie& operator=(const ComoNadie&) = delete;
    bool vale() const { return m_cambiado || geteuid() != 0; }

private:
    bool m_cambiado = false;
};

} // namespace

class TestAjustesDanados : public QObject
{
    Q_OBJECT

    // The bytes of a file, or a mark for what is not a regular file.
    static QByteArray contenido(const QString& path)
    {
        QFileInfo fi(path);
        if (fi.isDir()) return "<carpeta>";
        if (!fi.isFile()) return "<otro>";
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }

private Q_SLOTS:
    void damagedStore_data()
    {
        QTest::addColumn<QString>("clase");
        QTest::addColumn<bool>("aviso");
        QTest::newRow("folder") << "carpeta" << true;
        QTest::newRow("pipe") << "fifo" << true;
        QTest::newRow("binary") << "binario" << true;
        QTest::newRow("not UTF-8") << "latin1" << true;
        QTest::newRow("huge") << "enorme" << true;
        QTest::newRow("unreadable") << "ilegible" << true;
        QTest::newRow("empty") << "vacio" << false;
    }
    void damagedStore()
    {
        QFETCH(QString, clase);
        QFETCH(bool, aviso);
        // A folder anyone may pass through, so that "nobody" meets the file's own permissions.
        QTemporaryDir carpeta(testsupport::work_dir() + QStringLiteral("/ajustes-XXXXXX"));
        QVERIFY(carpeta.isValid());
        QVERIFY(QFile::setPermissions(carpeta.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                          QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                                          QFileDevice::ExeOther));
        const QString path = carpeta.path() + QStringLiteral("/ajustes-") + clase + QStringLiteral(".ini");
        QFile f(path);
        if (clase == QLatin1String("carpeta")) {
            QVERIFY(QDir().mkpath(path));
        } else if (clase == QLatin1String("fifo")) {
            QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else {
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            if (clase == QLatin1String("binario")) {
                static const char png[] = "\x89PNG\r\n\x1a\n\0\0\0\rIHDR[Software]\nLUGAR=binario\n";
                f.write(png, sizeof png - 1);
            } else if (clase == QLatin1String("latin1"))
                f.write("[Software]\nTarvena\\TestAjustes\\LUGAR=S\xe3o Paulo\n");
            else if (clase == QLatin1String("enorme"))
                f.write("[General]\n" + QByteArray(2 * 1024 * 1024, 'x') + "\n");
            else if (clase == QLatin1String("ilegible"))
                f.write("[Software]\n");
            f.close();
            if (clase == QLatin1String("ilegible"))
                QVERIFY(f.setPermissions(QFileDevice::WriteOwner | QFileDevice::WriteOther));
        }
        const QByteArray antes = contenido(path);
        std::optional<ComoNadie> sin_privilegios;
        if (clase == QLatin1String("ilegible")) {
            sin_privilegios.emplace();
            QVERIFY2(sin_privilegios->vale(), "could not leave root to check an unreadable file");
            QFile probado(path);
            QVERIFY(!probado.open(QIODevice::ReadOnly));
        }
        qputenv("VELMORA_REGISTRO", path.toUtf8());
        util::fijo_nombre_programa(QStringLiteral("TestAjustes"));

        const QString problema = util::problema_registro();
        QCOMPARE(problema.isEmpty(), !aviso);
        if (aviso)
            QVERIFY2(problema.contains(path) && problema.contains(QStringLiteral("valores por defecto")),
                     qPrintable(problema));
        QCOMPARE(util::leo_registro(QStringLiteral("LUGAR")), QString());
        QCOMPARE(util::ajuste(QStringLiteral("DB_USUARIO")), QStringLiteral("sysdba"));
        util::escribo_registro(QStringLiteral("LUGAR"), QStringLiteral("Montevideo"));
        sin_privilegios.reset();
        if (aviso) {
            QCOMPARE(contenido(path), antes); // left as it was
            QCOMPARE(util::leo_registro(QStringLiteral("LUGAR")), QString());
        } else {
            QCOMPARE(util::leo_registro(QStringLiteral("LUGAR")), QStringLiteral("Montevideo"));
        }
        util::fijo_nombre_programa(QString());
    }
};

QTEST_GUILESS_MAIN(TestAjustesDanados)
#include "test_ajustes_danados.moc"
