/*
 * Builds minimal .xlsx workbooks with libzip and runs a private PostgreSQL cluster for the
 * reliability tests. escribo_xlsx puts together the content types, the workbook, its relationships
 * and one worksheet part per Hoja. It escapes text through xml_texto, names cells through columna
 * and hands each part to agrego, and nothing reaches disk until zip_close. ServidorPropio drives
 * initdb, pg_ctl and psql through como_postgres and corro. inicio creates the cluster and role
 * only on its first run, guarded by m_creado, and later calls restart it on the same folder and
 * port. uso publishes that port in the environment, and the destructor stops the server and
 * deletes its folder.
 */
#include "apoyo.h"

#include "testdb.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <stdexcept>
#include <unistd.h>
#include <zip.h>

namespace apoyo
{

namespace
{

// Escapes byte by byte over the UTF-8 form, so the bytes of multi-byte sequences pass through
// unchanged; for example "a<b" becomes "a&lt;b". The single quote is not escaped, and every
// attribute written here uses double quotes.
QByteArray xml_texto(const QString& s)
{
    QByteArray out;
    for (const char c : s.toUtf8()) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\r':
            out += "&#13;";
            break; // a bare one would be read back as a line feed
        default:
            out += c;
        }
    }
    return out;
}

// Turns a zero-based column index into bijective base-26 letters, last letter first. For example 0
// gives "A" and 25 gives "Z". 26 becomes 27: 26%26 gives A, then c=1 gives A again, so "AA". 701
// gives "ZZ".
QByteArray columna(int c)
{
    QByteArray s;
    for (++c; c > 0; c = (c - 1) / 26)
        s.prepend(char('A' + (c - 1) % 26));
    return s;
}

// ZIP_FL_OVERWRITE makes a second part with the same name replace the first rather than fail.
void agrego(zip_t* z, const char* nombre, const QByteArray& datos)
{
    // libzip reads the buffer when the archive closes: it must outlive this call.
    void* copia = malloc(size_t(datos.size()));
    memcpy(copia, datos.constData(), size_t(datos.size()));
    // The final 1 passes ownership of copia to libzip, which frees it once it has used it.
    zip_source_t* s = zip_source_buffer(z, copia, zip_uint64_t(datos.size()), 1);
    if (!s || zip_file_add(z, nombre, s, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) < 0)
        throw std::runtime_error(std::string("zip: ") + zip_strerror(z));
}

// Merges stdout and stderr and allows 180000 ms (three minutes) before throwing. It returns the
// exit code, or -1 when the program crashed. Output is read whether or not the caller wants it.
int corro(const QString& programa, const QStringList& args, QByteArray* salida = nullptr)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(programa, args);
    if (!p.waitForFinished(180000)) throw std::runtime_error(("no termina: " + programa).toStdString());
    if (salida)
        *salida = p.readAll();
    else
        p.readAll();
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

// The variable overrides the search. Version folders are sorted numerically, so "16" ends up after
// "9", where a plain text sort would put "9" last. Returns an empty string when none is found.
QString bin_pg()
{
    const QString env = qEnvironmentVariable("VELMORA_PG_BIN");
    if (!env.isEmpty()) return env;
    QStringList vs = QDir(QStringLiteral("/usr/lib/postgresql")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    std::sort(vs.begin(), vs.end(), [](const QString& a, const QString& b) { return a.toInt() < b.toInt(); });
    return vs.isEmpty() ? QString()
                        : QStringLiteral("/usr/lib/postgresql/") + vs.last() + QStringLiteral("/bin");
}

// The server's own programs run as postgres when the test runs as root.
int como_postgres(const QString& programa, const QStringList& args, QByteArray* salida = nullptr)
{
    // As root, the program is run as "runuser -u postgres -- <bin>/<programa> args".
    if (geteuid() == 0)
        return corro(QStringLiteral("runuser"),
                     QStringList{QStringLiteral("-u"), QStringLiteral("postgres"), QStringLiteral("--"),
                                 bin_pg() + QLatin1Char('/') + programa}
                         << args,
                     salida);
    return corro(bin_pg() + QLatin1Char('/') + programa, args, salida);
}

} // namespace

// Deletes any old file first. Sheet k is numbered k+1, and that number is used for its part name,
// sheetId and rId. For example, column index 1 of the third row in the second sheet becomes cell
// B3 in xl/worksheets/sheet2.xml, linked as rId2.
void escribo_xlsx(const QString& path, const QList<Hoja>& hojas)
{
    QFile::remove(path);
    int err = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!z) throw std::runtime_error("zip_open");
    QByteArray tipos = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                       "<Default Extension=\"rels\" "
                       "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                       "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
                       "<Override PartName=\"/xl/workbook.xml\" ContentType=\"application/vnd.openxmlformats-"
                       "officedocument.spreadsheetml.sheet.main+xml\"/>";
    QByteArray libro =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
        "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>";
    QByteArray rels =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    for (int k = 0; k < hojas.size(); ++k) {
        const QByteArray n = QByteArray::number(k + 1);
        tipos +=
            "<Override PartName=\"/xl/worksheets/sheet" + n +
            ".xml\" "
            "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>";
        libro += "<sheet name=\"" + xml_texto(hojas[k].nombre) + "\" sheetId=\"" + n + "\" r:id=\"rId" + n +
                 "\"/>";
        rels += "<Relationship Id=\"rId" + n +
                "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
                "Target=\"worksheets/sheet" +
                n + ".xml\"/>";
        QByteArray hoja =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>";
        for (int f = 0; f < hojas[k].filas.size(); ++f) {
            const QByteArray r = QByteArray::number(f + 1);
            hoja += "<row r=\"" + r + "\">";
            const QStringList& celdas = hojas[k].filas[f];
            for (int c = 0; c < celdas.size(); ++c)
                if (!celdas[c].isEmpty())
                    hoja += "<c r=\"" + columna(c) + r + "\" t=\"inlineStr\"><is><t xml:space=\"preserve\">" +
                            xml_texto(celdas[c]) + "</t></is></c>";
            hoja += "</row>";
        }
        hoja += "</sheetData></worksheet>";
        agrego(z, ("xl/worksheets/sheet" + n + ".xml").constData(), hoja);
    }
    // These parts are added after the loop because tipos, libro and rels only get their closing
    // tags once every sheet has been listed.
    agrego(z, "[Content_Types].xml", tipos + "</Types>");
    agrego(z, "_rels/.rels",
           "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
           "<Relationship Id=\"rId1\" "
           "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
           "officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>");
    agrego(z, "xl/workbook.xml", libro + "</sheets></workbook>");
    agrego(z, "xl/_rels/workbook.xml.rels", rels + "</Relationships>");
    // The message is copied before zip_discard, which frees z.
    if (zip_close(z) != 0) {
        const std::string e = zip_strerror(z);
        zip_discard(z);
        throw std::runtime_error("zip_close: " + e);
    }
}

// Ten columns, A to J, in the order linea fills them.
QStringList cabecera()
{
    return {"Item",   "NCM",     "Codigo", "Descripcion", "Unidad",
            "Origen", "Acuerdo", "Precio", "Cantidad",    "Valor"};
}

QStringList linea(int item, const QString& ncm, const QString& codigo, const QString& descripcion,
                  const QString& origen, const QString& acuerdo, const QString& cantidad,
                  const QString& valor)
{
    // Unidad is always "UN" and Precio is left empty, so escribo_xlsx writes no H cell for the
    // line.
    return {QString::number(item),
            ncm,
            codigo,
            descripcion,
            QStringLiteral("UN"),
            origen,
            acuerdo,
            QString(),
            cantidad,
            valor};
}

ServidorPropio::ServidorPropio() = default;

// An immediate stop does not wait for clients. After it, the whole folder, cluster and log
// included, is removed.
ServidorPropio::~ServidorPropio()
{
    if (m_corriendo)
        como_postgres(QStringLiteral("pg_ctl"),
                      {QStringLiteral("-D"), m_dir + QStringLiteral("/data"), QStringLiteral("-m"),
                       QStringLiteral("immediate"), QStringLiteral("stop")});
    if (!m_dir.isEmpty()) QDir(m_dir).removeRecursively();
}

bool ServidorPropio::disponible()
{
    // Checks both that a binary folder was found and that it holds pg_ctl.
    return !bin_pg().isEmpty() && QFile::exists(bin_pg() + QStringLiteral("/pg_ctl"));
}

void ServidorPropio::inicio()
{
    if (m_corriendo) return;
    if (!m_creado) {
        // Not below the test's own folder: the server's user must reach it.
        QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/velmora-pg-XXXXXX"));
        // The folder must outlive this scope because the cluster lives in it until the destructor.
        dir.setAutoRemove(false);
        m_dir = dir.path();
        // Gives the folder to postgres so that initdb, running as that user, can create data
        // inside it.
        if (geteuid() == 0) corro(QStringLiteral("chown"), {QStringLiteral("postgres:postgres"), m_dir});
        QByteArray salida;
        if (como_postgres(QStringLiteral("initdb"),
                          {QStringLiteral("-D"), m_dir + QStringLiteral("/data"), QStringLiteral("-U"),
                           QStringLiteral("postgres"), QStringLiteral("--auth=trust"), QStringLiteral("-E"),
                           QStringLiteral("UTF8"), QStringLiteral("--locale=C.UTF-8")},
                          &salida) != 0)
            throw std::runtime_error("initdb: " + salida.toStdString());
        // Binding port 0 lets the system pick a free loopback port. It is released straight away,
        // so it is only known to have been free at that moment, and it is kept for every later
        // restart.
        QTcpServer libre;
        libre.listen(QHostAddress::LocalHost, 0);
        m_puerto = libre.serverPort();
        libre.close();
    }
    QByteArray salida;
    if (como_postgres(QStringLiteral("pg_ctl"),
                      {QStringLiteral("-D"), m_dir + QStringLiteral("/data"), QStringLiteral("-l"),
                       m_dir + QStringLiteral("/log"), QStringLiteral("-w"), QStringLiteral("-o"),
                       QStringLiteral("-p %1 -k %2 -c listen_addresses=127.0.0.1 -c fsync=off")
                           .arg(m_puerto)
                           .arg(m_dir),
                       QStringLiteral("start")},
                      &salida) != 0)
        throw std::runtime_error("pg_ctl start: " + salida.toStdString());
    // This is set before the role is created, so that if psql fails the destructor still stops the
    // server.
    m_corriendo = true;
    if (!m_creado) {
        // This is marked before psql runs, so a failed role creation is not retried by a later
        // inicio.
        m_creado = true;
        // Runs as the current user over TCP. The login is accepted because of --auth=trust, and -X
        // skips any psqlrc.
        if (corro(QStringLiteral("psql"),
                  {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-h"),
                   QStringLiteral("127.0.0.1"), QStringLiteral("-p"), QString::number(m_puerto),
                   QStringLiteral("-U"), QStringLiteral("postgres"), QStringLiteral("-d"),
                   QStringLiteral("postgres"), QStringLiteral("-c"),
                   QStringLiteral("CREATE ROLE sysdba LOGIN CREATEDB PASSWORD 'plumtrove'")},
                  &salida) != 0)
            throw std::runtime_error("psql: " + salida.toStdString());
    }
}

void ServidorPropio::detengo()
{
    // When pg_ctl fails, m_corriendo stays true, so the destructor still tries its immediate stop.
    if (!m_corriendo) return;
    QByteArray salida;
    if (como_postgres(QStringLiteral("pg_ctl"),
                      {QStringLiteral("-D"), m_dir + QStringLiteral("/data"), QStringLiteral("-m"),
                       QStringLiteral("fast"), QStringLiteral("-w"), QStringLiteral("stop")},
                      &salida) != 0)
        throw std::runtime_error("pg_ctl stop: " + salida.toStdString());
    m_corriendo = false;
}

QString ServidorPropio::arranco()
{
    // An empty result means the server is running and the environment points at it.
    if (!disponible()) return QStringLiteral("PostgreSQL server binaries are not installed");
    try {
        inicio();
    } catch (const std::exception& e) {
        return QString::fromStdString(e.what());
    }
    uso();
    return {};
}

void ServidorPropio::uso()
{
    // These are set in this process, so every program started from it afterwards inherits them
    // too.
    qputenv("VELMORA_TEST_ENGINE", "postgresql");
    qputenv("VELMORA_PG_HOST", "127.0.0.1");
    qputenv("VELMORA_PG_PORT", QByteArray::number(m_puerto));
    qputenv("VELMORA_PG_USER", "postgres");
}

} // namespace apoyo
