/*
 * Turns one QNetworkAccessManager per client into blocking calls. armo_pedido builds each request
 * with its headers and TLS settings; envio sends it, waits in a local event loop until the reply
 * finishes, and keeps either the status and body or an error text. The public Get, Post, Put and
 * PostFile overloads only turn their source into bytes or a multipart form and hand them to envio.
 * The proxy comes from THttpsClientProxy when its Host is set, else from the settings store, and
 * credentials from SetDnaPass are offered once per reply when a server asks.
 */
#include "util/cliente_https.h"

#include "util/registro.h"
#include "util/textos.h"

#include <QAuthenticator>
#include <QBuffer>
#include <QEventLoop>
#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkCookieJar>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QUrl>
#include <stdexcept>

namespace util
{

// Read only by seteo_proxy, which the constructor calls, so a change reaches clients built
// afterwards or those that call seteo_proxy again.
DatosProxy THttpsClientProxy;

namespace
{

const QString kClaveProxy = QStringLiteral("Software\\Tarvena\\Proxy");
const QByteArray kTipoXml = QByteArrayLiteral("text/xml;charset=UTF-8");
// Name of a property set on a reply once credentials were offered for it, so the
// authenticationRequired handler answers only the first challenge of each reply.
const char* const kAutenticado = "velmora_autenticado";

// Each line is UTF-8 followed by CRLF, the last one included: {"a","b"} gives "a\r\nb\r\n", and an
// empty list gives an empty body.
QByteArray lineas_a_bytes(const QStringList& lineas)
{
    QByteArray out;
    for (const QString& l : lineas)
        out += l.toUtf8() + "\r\n";
    return out;
}

// A header value must not carry a line break: it would start a header of its own.
bool valor_de_cabecera_valido(const QString& v)
{
    return !v.contains(QLatin1Char('\r')) && !v.contains(QLatin1Char('\n'));
}

// A file name inside a quoted form-data parameter.
QString nombre_en_formulario(QString n)
{
    // Only the quote and the line breaks are escaped, so a"b.xml becomes a%22b.xml and cannot
    // close the filename parameter or start a header of its own; other characters pass as they
    // are.
    n.replace(QLatin1Char('"'), QLatin1String("%22"));
    n.replace(QLatin1Char('\r'), QLatin1String("%0D"));
    n.replace(QLatin1Char('\n'), QLatin1String("%0A"));
    return n;
}

bool es_falla_de_transferencia(QNetworkReply::NetworkError e)
{
    // A refusal of the proxy's own authentication is still an HTTP answer (407).
    if (e == QNetworkReply::ProxyAuthenticationRequiredError) return false;
    // Qt's codes below ContentAccessDenied are connection, TLS, time-out and proxy failures with
    // no usable answer; content and server errors such as 404 or 500 still carry a status and
    // body, so envio keeps those as answers.
    return (e > QNetworkReply::NoError && e < QNetworkReply::ContentAccessDenied) ||
           e == QNetworkReply::ProtocolFailure;
}

} // namespace

// Builds a form body; every name and value is percent-encoded, so an "&" or "=" in a secret cannot
// split a field. With RefreshToken "r" and ClientID "c" the body is
// "grant_type=refresh_token&refresh_token=r&client_id=c".
QByteArray OAuth2::Cuerpo() const
{
    QList<QPair<QString, QString>> campos;
    if (!RefreshToken.isEmpty()) {
        campos << qMakePair(QStringLiteral("grant_type"), QStringLiteral("refresh_token"))
               << qMakePair(QStringLiteral("refresh_token"), RefreshToken);
    } else {
        campos << qMakePair(QStringLiteral("grant_type"), QStringLiteral("authorization_code"))
               << qMakePair(QStringLiteral("code"), AuthCode);
        if (!RedirectionEndpoint.isEmpty())
            campos << qMakePair(QStringLiteral("redirect_uri"), RedirectionEndpoint);
    }
    campos << qMakePair(QStringLiteral("client_id"), ClientID);
    // An empty ClientSecret or Scope is left out of the form rather than sent empty.
    if (!ClientSecret.isEmpty()) campos << qMakePair(QStringLiteral("client_secret"), ClientSecret);
    if (!Scope.isEmpty()) campos << qMakePair(QStringLiteral("scope"), Scope);
    QByteArray out;
    for (const auto& [nombre, valor] : campos) {
        if (!out.isEmpty()) out += '&';
        out += QUrl::toPercentEncoding(nombre) + '=' + QUrl::toPercentEncoding(valor);
    }
    return out;
}

ClienteHttps::ClienteHttps() : m_nam(std::make_unique<QNetworkAccessManager>())
{
    // The jar is parented to the manager and goes with it; redirects are followed except from
    // HTTPS down to HTTP.
    m_nam->setCookieJar(new QNetworkCookieJar(m_nam.get()));
    m_nam->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
    // With neither user nor password set, the challenge goes unanswered and the 401 comes back as
    // an ordinary answer.
    QObject::connect(m_nam.get(), &QNetworkAccessManager::authenticationRequired, m_nam.get(),
                     [this](QNetworkReply* reply, QAuthenticator* auth) {
                         // One try per request: rejected credentials end the request with 401.
                         if ((m_usuario.isEmpty() && m_clave.isEmpty()) ||
                             reply->property(kAutenticado).toBool())
                             return;
                         reply->setProperty(kAutenticado, true);
                         auth->setUser(m_usuario);
                         auth->setPassword(m_clave);
                     });

    // The file is tried as PEM, then as DER. When neither yields a certificate, the reason is kept
    // in m_problema_ca and added to every later transfer error, while requests still go out
    // checked against the system store alone.
    const QString ca = ajuste(QStringLiteral("HTTPS_CA_EXTRA")).trimmed();
    if (!ca.isEmpty()) {
        m_ca_extra = QSslCertificate::fromPath(ca, QSsl::Pem);
        if (m_ca_extra.isEmpty()) m_ca_extra = QSslCertificate::fromPath(ca, QSsl::Der);
        if (m_ca_extra.isEmpty())
            m_problema_ca = QStringLiteral("no se pudo leer el certificado de HTTPS_CA_EXTRA (%1)").arg(ca);
    }
    seteo_proxy();
}

ClienteHttps::~ClienteHttps() = default;

void ClienteHttps::seteo_proxy()
{
    // Starting from NoProxy means every early return below (store not opened, empty HOST) leaves a
    // direct connection rather than an earlier proxy.
    m_nam->setProxy(QNetworkProxy(QNetworkProxy::NoProxy));
    QString host, usuario, clave;
    unsigned puerto = 0;
    int autenticacion = 0;
    if (!THttpsClientProxy.Host.trimmed().isEmpty()) {
        host = THttpsClientProxy.Host.trimmed();
        usuario = THttpsClientProxy.user;
        clave = THttpsClientProxy.password;
        puerto = THttpsClientProxy.Port;
        autenticacion = int(THttpsClientProxy.Autentication);
    } else {
        Registro r;
        if (!r.abrir(kClaveProxy, true)) return;
        // Only missing names are written, with these defaults, so the store always shows all five
        // names and values already there are kept.
        const std::pair<const char*, const char*> defectos[] = {
            {"HOST", ""}, {"PORT", "0"}, {"AUTENTICATION", "0"}, {"USER", ""}, {"PASS", ""}};
        for (const auto& [nombre, valor] : defectos)
            if (!r.existe_valor(QLatin1String(nombre)))
                r.escribir(QLatin1String(nombre), QLatin1String(valor));
        host = r.leer(QStringLiteral("HOST")).trimmed();
        if (host.isEmpty()) return;
        usuario = r.leer(QStringLiteral("USER"));
        clave = r.leer(QStringLiteral("PASS"));
        // A PORT or AUTENTICATION that is not a number reads as 0.
        puerto = r.leer(QStringLiteral("PORT")).trimmed().toUInt();
        autenticacion = r.leer(QStringLiteral("AUTENTICATION")).trimmed().toInt();
    }
    QNetworkProxy p(QNetworkProxy::HttpProxy, host, quint16(puerto));
    // The scheme (basic, digest, NTLM) is the one the proxy asks for; 0 sends no credentials.
    if (autenticacion != 0) {
        p.setUser(usuario);
        p.setPassword(clave);
    }
    m_nam->setProxy(p);
}

QNetworkProxy ClienteHttps::proxy() const
{
    return m_nam->proxy();
}

QNetworkCookieJar* ClienteHttps::ECookieManager() const
{
    // The jar belongs to the manager; callers must not delete it.
    return m_nam->cookieJar();
}

void ClienteHttps::SetDnaPass()
{
    // Credentials are only stored here; they are used on the next authentication challenge.
    m_usuario = leo_ini(QStringLiteral("ADUANA.INI"), QStringLiteral("CONFIG"), QStringLiteral("USER"));
    m_clave = leo_ini(QStringLiteral("ADUANA.INI"), QStringLiteral("CONFIG"), QStringLiteral("PASS"));
}

QNetworkRequest ClienteHttps::armo_pedido(const QString& url, const QByteArray& tipo) const
{
    // Built fresh for each call, so a change to Headers, SoapAction or Authorization applies from
    // the next request on.
    QNetworkRequest req{QUrl(url)};
    req.setTransferTimeout(kTimeoutMs);
    req.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    req.setRawHeader("Connection", "Keep-Alive");
    if (!tipo.isEmpty()) req.setHeader(QNetworkRequest::ContentTypeHeader, tipo);
    // A value with a line break is dropped silently, not cut: the request goes out without that
    // header.
    if (!SoapAction.isEmpty() && valor_de_cabecera_valido(SoapAction))
        req.setRawHeader("SOAPAction", '"' + SoapAction.toUtf8() + '"');
    if (!Authorization.isEmpty() && valor_de_cabecera_valido(Authorization))
        req.setRawHeader("Authorization", Authorization.toUtf8());
    for (const QString& linea : Headers) {
        const qsizetype dos_puntos = linea.indexOf(QLatin1Char(':'));
        const QString nombre = linea.left(dos_puntos).trimmed();
        const QString valor = linea.mid(dos_puntos + 1).trimmed();
        // "X-Id: 5" is sent as X-Id with value 5; a line with no colon (index -1) or starting with
        // one (index 0) is skipped, as is any line holding CR or LF.
        if (dos_puntos <= 0 || nombre.isEmpty() || !valor_de_cabecera_valido(linea)) continue;
        req.setRawHeader(nombre.toUtf8(), valor.toUtf8());
    }
    // Copied from the default configuration on each call, so the system's authorities stay and the
    // extra ones are added on top.
    QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
    ssl.setProtocol(QSsl::TlsV1_2OrLater);
    ssl.setPeerVerifyMode(QSslSocket::VerifyPeer);
    if (!m_ca_extra.isEmpty()) ssl.addCaCertificates(m_ca_extra);
    req.setSslConfiguration(ssl);
    return req;
}

QString ClienteHttps::envio(const QByteArray& verbo, const QString& url, const QByteArray& cuerpo,
                            const QByteArray& tipo, QHttpMultiPart* multi, bool get_404)
{
    // Cleared first, so a failed call leaves an empty body and returns empty text; httpRes, in
    // contrast, keeps its earlier value unless get_404 sets it.
    m_ss.clear();
    m_error.clear();
    const QNetworkRequest req = armo_pedido(url, tipo);
    QNetworkReply* reply = nullptr;
    // GET ignores cuerpo; a multipart form goes only through put or post; every other verb, POST
    // and PUT with bytes included, goes through sendCustomRequest.
    if (verbo == "GET")
        reply = m_nam->get(req);
    else if (multi)
        reply = verbo == "PUT" ? m_nam->put(req, multi) : m_nam->post(req, multi);
    else
        reply = m_nam->sendCustomRequest(req, verbo, cuerpo);
    // The form then lives as long as the reply and is freed with it.
    if (multi) multi->setParent(reply);
    if (!reply->isFinished()) {
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        // User input waits while the loop runs, but timers and network events go on; the transfer
        // time-out ends a stalled request, so the loop always gets a finished signal.
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // A status together with a non-transfer error, such as 404, counts as an answer: httpRes and
    // the body are kept and m_error stays empty.
    if (status.isValid() && !es_falla_de_transferencia(reply->error())) {
        httpRes = status.toInt();
        m_ss = reply->readAll();
    } else {
        m_error = reply->errorString();
        const QUrl u(url);
        // A password given in the URL itself is masked before the text reaches m_error.
        if (!u.password().isEmpty()) m_error.replace(u.password(), QLatin1String("****"));
        if (!m_problema_ca.isEmpty()) m_error += QStringLiteral(" (") + m_problema_ca + QLatin1Char(')');
        if (m_error.isEmpty()) m_error = QStringLiteral("Error de comunicacion");
        // Only the one-argument Get asks for this, so its callers see a failed transfer as 404.
        if (get_404) httpRes = 404;
    }
    // The body is already copied into m_ss, so freeing the reply on the next loop pass loses
    // nothing.
    reply->deleteLater();
    return de_ansi(m_ss);
}

QString ClienteHttps::Get(const QString& AUrl)
{
    return envio("GET", AUrl, {}, kTipoXml, nullptr, true);
}

QString ClienteHttps::Get(const QString& AUrl, QByteArray& Ms)
{
    Ms.clear();
    const QString r = envio("GET", AUrl, {}, kTipoXml);
    // Ms gets the raw bytes, while the returned text is the ANSI-decoded copy.
    Ms = m_ss;
    return r;
}

QIODevice& ClienteHttps::GetStream(const QString& AUrl)
{
    envio("GET", AUrl, {}, kTipoXml);
    // The previous buffer is destroyed here, so a reference kept from an earlier GetStream no
    // longer refers to a live object; after a failed transfer the new buffer is empty.
    m_stream = std::make_unique<QBuffer>();
    m_stream->setData(m_ss);
    m_stream->open(QIODevice::ReadOnly);
    return *m_stream;
}

QString ClienteHttps::Post(const QString& AUrl, QIODevice& ASource)
{
    return envio("POST", AUrl, ASource.readAll(), kTipoXml);
}

QString ClienteHttps::Post(const QString& AUrl, const QStringList& ASource)
{
    return envio("POST", AUrl, lineas_a_bytes(ASource), kTipoXml);
}

QString ClienteHttps::Post(const QString& AUrl, const QString& Source)
{
    return envio("POST", AUrl, Source.toUtf8(), kTipoXml);
}

QString ClienteHttps::Post(const OAuth2* oauth2)
{
    if (!oauth2) throw std::invalid_argument("OAuth2 no puede ser null");
    return envio("POST", oauth2->AccessTokenEndpoint, oauth2->Cuerpo(), "application/x-www-form-urlencoded");
}

QString ClienteHttps::PostFile(const QString& AUrl, QIODevice& ASource, const QString& FileName)
{
    // The type is left empty on purpose: armo_pedido then sets no Content-Type, and Qt sends
    // multipart/form-data with the form's own boundary.
    auto* multi = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    QHttpPart campo;
    campo.setHeader(QNetworkRequest::ContentDispositionHeader, QStringLiteral("form-data; name=\"upload\""));
    campo.setBody("Upload");
    multi->append(campo);
    QHttpPart archivo;
    archivo.setHeader(
        QNetworkRequest::ContentDispositionHeader,
        QStringLiteral("form-data; name=\"userfile\"; filename=\"%1\"").arg(nombre_en_formulario(FileName)));
    archivo.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/octet-stream"));
    // The whole source is read into memory, from the device's current position.
    archivo.setBody(ASource.readAll());
    multi->append(archivo);
    return envio("POST", AUrl, {}, {}, multi);
}

QString ClienteHttps::Put(const QString& AUrl, QIODevice& ASource)
{
    return envio("PUT", AUrl, ASource.readAll(), kTipoXml);
}

QString ClienteHttps::Put(const QString& AUrl, const QStringList& ASource)
{
    return envio("PUT", AUrl, lineas_a_bytes(ASource), kTipoXml);
}

QString ClienteHttps::Put(const QString& AUrl, const QString& Source)
{
    return envio("PUT", AUrl, Source.toUtf8(), kTipoXml);
}

} // namespace util
