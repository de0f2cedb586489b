/*
 * Runs a loopback HTTP or HTTPS test server and an XML web data service backed by SQLite. Servidor
 * accepts each connection, wraps it in TLS when a certificate was set, and collects its bytes in a
 * per-socket buffer until the headers and the Content-Length body are complete. It then calls the
 * handler once, writes the reply with "Connection: close" and disconnects. ServicioDatos is such a
 * handler: it parses the XML request, checks the credentials, decodes the Query, runs it on its
 * own named SQLite connection and returns rows as XML. Run cargo before any request that needs the
 * schema, and call tls before connections arrive.
 */
#include "peer.h"

#include "util/textos.h"

#include <QDomDocument>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSslSocket>
#include <QUrl>

namespace webpeer
{

// Searches the headers linearly, so with duplicate names the first one received wins. A missing
// header gives an empty array.
QByteArray Pedido::cabecera(const QByteArray& nombre) const
{
    for (const auto& [n, v] : cabeceras)
        if (n.compare(nombre, Qt::CaseInsensitive) == 0) return v;
    return {};
}

Servidor::Servidor(Manejador manejador) : m_manejador(std::move(manejador)) {}

bool Servidor::inicio()
{
    // Port 0 lets the system pick a free port; serverPort reports it afterwards.
    return listen(QHostAddress::LocalHost, 0);
}

void Servidor::tls(const QSslCertificate& certificado, const QSslKey& clave)
{
    m_cert = certificado;
    m_clave = clave;
}

QString Servidor::url(const QString& ruta) const
{
    return QStringLiteral("%1://127.0.0.1:%2%3")
        .arg(m_cert.isNull() ? "http" : "https")
        .arg(serverPort())
        .arg(ruta);
}

void Servidor::incomingConnection(qintptr descriptor)
{
    QTcpSocket* s = nullptr;
    if (m_cert.isNull()) {
        s = new QTcpSocket(this);
        s->setSocketDescriptor(descriptor);
    } else {
        // The TLS settings are applied per socket at accept time, so tls affects only connections
        // accepted after it is called.
        auto* ssl = new QSslSocket(this);
        ssl->setSocketDescriptor(descriptor);
        ssl->setLocalCertificate(m_cert);
        ssl->setPrivateKey(m_clave);
        ssl->setProtocol(QSsl::TlsV1_2OrLater);
        ssl->startServerEncryption();
        s = ssl;
    }
    // The buffer is held by the readyRead lambda, one per socket. A request that arrives in
    // several reads keeps growing the same bytes.
    auto buffer = std::make_shared<QByteArray>();
    connect(s, &QTcpSocket::readyRead, this, [this, s, buffer] { atiendo(s, *buffer); });
    connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
    // A failed handshake or socket error drops the connection at once. Such a connection never
    // reaches atiendo's handler call, so atendidos does not count it.
    connect(s, &QAbstractSocket::errorOccurred, s, [s] { s->abort(); });
}

void Servidor::atiendo(QTcpSocket* s, QByteArray& buffer)
{
    buffer += s->readAll();
    const qsizetype fin = buffer.indexOf("\r\n\r\n");
    // The headers are incomplete, so wait for the next readyRead.
    if (fin < 0) return;
    Pedido p;
    // Lines are split on '\n' only; the trimming below removes the trailing '\r'.
    const QList<QByteArray> lineas = buffer.left(fin).split('\n');
    const QList<QByteArray> primera = lineas.value(0).trimmed().split(' ');
    p.metodo = primera.value(0);
    p.destino = primera.value(1);
    qsizetype largo = 0;
    for (qsizetype i = 1; i < lineas.size(); ++i) {
        const QByteArray l = lineas[i].trimmed();
        const qsizetype dp = l.indexOf(':');
        // Skips lines with no colon, or a colon in first position.
        if (dp <= 0) continue;
        p.cabeceras << qMakePair(l.left(dp).trimmed(), l.mid(dp + 1).trimmed());
        // If Content-Length appears more than once, the last one wins. A non-numeric value reads
        // as 0.
        if (l.left(dp).trimmed().compare("Content-Length", Qt::CaseInsensitive) == 0)
            largo = l.mid(dp + 1).trimmed().toLongLong();
    }
    // The body must be complete. For example, with the header end at 100 and Content-Length 5, at
    // least 100 + 4 + 5 = 109 bytes are needed.
    if (buffer.size() < fin + 4 + largo) return;
    p.cuerpo = buffer.mid(fin + 4, largo);
    // Any bytes beyond the declared body are discarded with the buffer.
    buffer.clear();
    const Respuesta r = m_manejador(p);
    // Counts only requests that were fully parsed and passed to the handler.
    ++m_atendidos;
    // The reason phrase is always "Estado". Content-Length is added after the handler's headers,
    // so a handler that sets its own would send it twice.
    QByteArray out = "HTTP/1.1 " + QByteArray::number(r.estado) + " Estado\r\n";
    for (const auto& [n, v] : r.cabeceras)
        out += n + ": " + v + "\r\n";
    out +=
        "Content-Length: " + QByteArray::number(r.cuerpo.size()) + "\r\nConnection: close\r\n\r\n" + r.cuerpo;
    s->write(out);
    // Closing after each reply lets the client see the end of every response.
    s->disconnectFromHost();
}

// ---- the web data service ---------------------------------------------------------------------

QString decodifico_sentencia(const QString& query)
{
    // Turns '+' into spaces, percent-decodes the bytes as UTF-8, then replaces each decimal entity
    // "&#N;" with the character of code N. For example, "a+b%C3%B1&#59;" gives "a bñ;".
    QByteArray b = query.toLatin1();
    b.replace('+', ' ');
    QString t = QString::fromUtf8(QByteArray::fromPercentEncoding(b));
    static const QRegularExpression entidad(QStringLiteral("&#(\\d+);"));
    QString out;
    qsizetype desde = 0;
    for (auto it = entidad.globalMatch(t); it.hasNext();) {
        const auto m = it.next();
        out += t.mid(desde, m.capturedStart() - desde) + QChar(m.captured(1).toInt());
        desde = m.capturedEnd();
    }
    return out + t.mid(desde);
}

// The connection name includes the file path, so services on different files do not share a
// connection.
ServicioDatos::ServicioDatos(const QString& archivo, const QString& alias, const QString& usuario,
                             const QString& clave)
    : m_conexion(QStringLiteral("servicio-") + archivo), m_alias(alias), m_usuario(usuario), m_clave(clave)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_conexion);
    db.setDatabaseName(archivo);
    db.open();
}

ServicioDatos::~ServicioDatos()
{
    // Passes false so that looking the connection up does not reopen it just before removal.
    QSqlDatabase::database(m_conexion, false).close();
    QSqlDatabase::removeDatabase(m_conexion);
}

// For each file, drops comment lines, substitutes the placeholders, splits on ';' and runs every
// non-blank piece. A ';' inside a string literal would split a statement, so scripts must avoid
// that. An unreadable file or a failing statement ends the process through qFatal.
void ServicioDatos::cargo(const QStringList& archivos_sql)
{
    QSqlDatabase db = QSqlDatabase::database(m_conexion);
    for (const QString& archivo : archivos_sql) {
        QFile f(archivo);
        if (!f.open(QIODevice::ReadOnly)) qFatal("cannot read %s", qPrintable(archivo));
        // Comment lines go first: they may hold a ";" of their own.
        QString sin_comentarios;
        for (const QString& l : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n')))
            if (!l.trimmed().startsWith(QLatin1String("--"))) sin_comentarios += l + QLatin1Char('\n');
        // The schema scripts' engine placeholders, as provisioning writes them for SQLite.
        sin_comentarios.replace(QLatin1String("@IDENTITY@"),
                                QLatin1String("INTEGER PRIMARY KEY AUTOINCREMENT"));
        sin_comentarios.replace(QLatin1String("@CITEXT@"), QLatin1String("VARCHAR(255)"));
        for (const QString& sentencia : sin_comentarios.split(QLatin1Char(';'))) {
            if (sentencia.trimmed().isEmpty()) continue;
            QSqlQuery q(db);
            if (!q.exec(sentencia)) qFatal("%s: %s", qPrintable(sentencia), qPrintable(q.lastError().text()));
        }
    }
}

namespace
{

// Wraps text as a text/xml reply whose body is produced by util::a_ansi.
Respuesta xml(const QString& texto, int estado = 200)
{
    Respuesta r;
    r.estado = estado;
    r.cabeceras << qMakePair(QByteArray("Content-Type"), QByteArray("text/xml"));
    r.cuerpo = util::a_ansi(texto);
    return r;
}

// Int and LongLong map to ftInteger and Double to ftFloat. Every other type, including an unknown
// one, is reported as ftString.
QString tipo_de(const QSqlField& f)
{
    switch (f.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
        return QStringLiteral("ftInteger");
    case QMetaType::Double:
        return QStringLiteral("ftFloat");
    default:
        return QStringLiteral("ftString");
    }
}

} // namespace

Respuesta ServicioDatos::operator()(const Pedido& p)
{
    // The raw body is recorded before any check, so rejected requests also appear in cuerpos.
    cuerpos << p.cuerpo;
    QDomDocument pedido;
    if (p.metodo != "POST" || !pedido.setContent(util::de_ansi(p.cuerpo)))
        return xml(QStringLiteral("Pedido invalido"), 400);
    const QDomElement raiz = pedido.documentElement();
    // A missing element yields empty text, which can only match an empty alias, user or password.
    auto campo = [&](const char* n) { return raiz.firstChildElement(QLatin1String(n)).text(); };
    const QString accion = campo("Action");
    const bool acepta =
        campo("Alias") == m_alias && campo("Username") == m_usuario && campo("Password") == m_clave;
    // CONNECT always answers 200, with Error 0 when the credentials match and 2 otherwise. Any
    // other action without matching credentials gets 403.
    if (accion == QLatin1String("CONNECT"))
        return xml(QStringLiteral("<Respuesta><Error>%1</Error></Respuesta>").arg(acepta ? 0 : 2));
    if (!acepta) return xml(QStringLiteral("Acceso denegado"), 403);
    const QString sql = decodifico_sentencia(campo("Query"));
    sentencias << sql;
    QSqlQuery q(QSqlDatabase::database(m_conexion));
    // A failing statement returns 500 with the driver's error text.
    if (!q.exec(sql)) return xml(q.lastError().text(), 500);
    if (accion == QLatin1String("EXECSQL")) return xml(QStringLiteral("Filas: %1").arg(q.numRowsAffected()));

    QDomDocument d;
    QDomElement resp = d.createElement(QStringLiteral("Respuesta"));
    d.appendChild(resp);
    // A null text adds no text node, so structural elements stay empty. An empty but non-null text
    // still gets a text node.
    auto hijo = [&](QDomElement padre, const QString& nombre, const QString& texto = QString()) {
        QDomElement e = d.createElement(nombre);
        if (!texto.isNull()) e.appendChild(d.createTextNode(texto));
        padre.appendChild(e);
        return e;
    };
    QDomElement campos = hijo(resp, QStringLiteral("Fields"));
    const QSqlRecord rec = q.record();
    for (int i = 0; i < rec.count(); ++i) {
        QDomElement c = hijo(campos, QStringLiteral("Field"));
        hijo(c, QStringLiteral("FieldName"), rec.fieldName(i));
        hijo(c, QStringLiteral("FieldType"), tipo_de(rec.field(i)));
        // length() may be negative when the driver does not know the size, so it is clamped to 0.
        hijo(c, QStringLiteral("FieldSize"), QString::number(qMax(0, rec.field(i).length())));
    }
    QDomElement datos = hijo(resp, QStringLiteral("Data"));
    while (q.next()) {
        QDomElement fila = hijo(datos, QStringLiteral("Row"));
        for (int i = 0; i < rec.count(); ++i) {
            // NULL columns leave no Value element at all in their Row.
            if (q.isNull(i)) continue;
            QDomElement v = hijo(fila, QStringLiteral("Value"));
            hijo(v, QStringLiteral("FieldName"), rec.fieldName(i));
            hijo(v, QStringLiteral("FieldValue"), q.value(i).toString());
        }
    }
    // The indent of -1 puts the whole document on one line, with no indentation.
    return xml(d.toString(-1));
}

bool creo_certificado(const QString& dir, QString* cert_pem, QString* key_pem)
{
    *cert_pem = dir + QStringLiteral("/servidor.pem");
    *key_pem = dir + QStringLiteral("/servidor.key");
    QProcess p;
    p.start(QStringLiteral("openssl"),
            {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
             QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-keyout"), *key_pem,
             QStringLiteral("-out"), *cert_pem, QStringLiteral("-days"), QStringLiteral("2"),
             QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-addext"),
             QStringLiteral("subjectAltName=IP:127.0.0.1")});
    return p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

} // namespace webpeer
