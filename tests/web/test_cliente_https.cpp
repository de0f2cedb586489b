/*
 * Qt Test cases for util::ClienteHttps, run against a webpeer::Servidor on loopback. They cover
 * each verb and its body encoding, header order and filtering, cookies across a redirect, and that
 * one response does not carry into the next. They also cover a multipart upload, the OAuth2 token
 * form, credentials from the settings store, proxy setup, and TLS trust through HTTPS_CA_EXTRA.
 * init isolates the settings and resets the process proxy record before every case, so stored
 * values from one case cannot reach another.
 */
#include "peer.h"
#include "testdb.h"
#include "util/cliente_https.h"
#include "util/registro.h"

#include <QBuffer>
#include <QNetworkCookieJar>
#include <QSslKey>
#include <QtTest>
#include <stdexcept>

using util::ClienteHttps;
using webpeer::Pedido;
using webpeer::Respuesta;

namespace
{

// A reply with only a status and body, without headers.
Respuesta texto(const QByteArray& cuerpo, int estado = 200)
{
    Respuesta r;
    r.estado = estado;
    r.cuerpo = cuerpo;
    return r;
}

// Method, content type and body of the request, then one byte of the ANSI code page.
Respuesta eco(const Pedido& p)
{
    // The trailing byte 0xF1 shows how the client decodes answers: the data rows expect it back as
    // 'ñ'.
    return texto(p.metodo + "|" + p.cabecera("Content-Type") + "|" + p.cuerpo + "|\xF1");
}

// A loopback port nobody listens on.
quint16 puerto_cerrado()
{
    // Picks a free port and returns it once the local server closes on return, so nothing listens
    // there.
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    return s.serverPort();
}

void limpio_proxy()
{
    // Sets the process-wide proxy record back to a default DatosProxy.
    util::THttpsClientProxy = util::DatosProxy();
}

} // namespace

class TestHttpsClient : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        testsupport::isolate_settings();
        limpio_proxy();
    }
    void verbos_data();
    void verbos();
    void cabeceras();
    void cookies_y_redireccion();
    void sin_arrastre_entre_respuestas();
    void formulario_y_oauth2();
    void credenciales_dna();
    void proxy_por_defecto();
    void proxy_con_autenticacion_data();
    void proxy_con_autenticacion();
    void certificados();
};

// Each row names one call form and the echo it should produce: method|Content-Type|body|ñ. GET
// rows have an empty body, and stream rows send "resto" because two bytes were read beforehand.
// Every verb is expected to send "text/xml;charset=UTF-8".
void TestHttpsClient::verbos_data()
{
    QTest::addColumn<QString>("verbo");
    QTest::addColumn<QString>("esperado");
    const QString xml = QStringLiteral("text/xml;charset=UTF-8");
    QTest::newRow("get") << "get"
                         << "GET|" + xml + "||ñ";
    QTest::newRow("get into Ms") << "get_ms"
                                 << "GET|" + xml + "||ñ";
    QTest::newRow("get stream") << "get_stream"
                                << "GET|" + xml + "||ñ";
    QTest::newRow("post text") << "post_texto"
                               << "POST|" + xml + "|año|ñ";
    QTest::newRow("post lines") << "post_lineas"
                                << "POST|" + xml + "|uno\r\ndos\r\n|ñ";
    QTest::newRow("post stream") << "post_stream"
                                 << "POST|" + xml + "|resto|ñ";
    QTest::newRow("put text") << "put_texto"
                              << "PUT|" + xml + "|año|ñ";
    QTest::newRow("put lines") << "put_lineas"
                               << "PUT|" + xml + "|uno\r\ndos\r\n|ñ";
    QTest::newRow("put stream") << "put_stream"
                                << "PUT|" + xml + "|resto|ñ";
}

void TestHttpsClient::verbos()
{
    QFETCH(QString, verbo);
    QFETCH(QString, esperado);
    webpeer::Servidor srv(eco);
    QVERIFY(srv.inicio());
    ClienteHttps c;
    const QString url = srv.url(QStringLiteral("/eco"));
    const QStringList lineas{QStringLiteral("uno"), QStringLiteral("dos")};
    QByteArray datos("--resto");
    QBuffer fuente(&datos);
    fuente.open(QIODevice::ReadOnly);
    fuente.read(2); // a stream is posted from where it stands
    QString r;
    if (verbo == "get")
        r = c.Get(url);
    else if (verbo == "get_ms") {
        QByteArray ms("viejo");
        r = c.Get(url, ms);
        QCOMPARE(QString::fromLatin1(ms), r); // the same bytes, nothing of what Ms held
    } else if (verbo == "get_stream")
        r = QString::fromLatin1(c.GetStream(url).readAll());
    else if (verbo == "post_texto")
        r = c.Post(url, QStringLiteral("año"));
    else if (verbo == "post_lineas")
        r = c.Post(url, lineas);
    else if (verbo == "post_stream")
        r = c.Post(url, fuente);
    else if (verbo == "put_texto")
        r = c.Put(url, QStringLiteral("año"));
    else if (verbo == "put_lineas")
        r = c.Put(url, lineas);
    else if (verbo == "put_stream")
        r = c.Put(url, fuente);
    // The text body travels as UTF-8, the answer is read in the ANSI code page.
    esperado.replace(QStringLiteral("|año|"), QString::fromLatin1("|a\xC3\xB1o|"));
    // "año" is sent as the bytes 61 C3 B1 6F. The echo is read one byte per character, so the two
    // middle bytes come back as two characters, which is why the expectation was replaced above.
    QCOMPARE(r, esperado);
    QCOMPARE(c.httpRes, 200);
    QVERIFY(c.UltimoError().isEmpty());
}

// Checks header handling. SOAPAction must be sent once, quoted, and before the custom headers,
// which keep their order. Authorization must be passed through unchanged. The entry containing
// CR/LF must be dropped whole: neither its own name nor the injected one may arrive.
void TestHttpsClient::cabeceras()
{
    QList<QPair<QByteArray, QByteArray>> recibidas;
    webpeer::Servidor srv([&](const Pedido& p) {
        recibidas = p.cabeceras;
        return texto("ok");
    });
    QVERIFY(srv.inicio());
    ClienteHttps c;
    c.SoapAction = QStringLiteral("urn:consulta");
    c.Authorization = QStringLiteral("Bearer abc");
    c.Headers << QStringLiteral("X-Uno: 1") << QStringLiteral("sin dos puntos")
              << QStringLiteral("X-Dos: a\r\nX-Inyectada: 1") << QStringLiteral("X-Tres: 3");
    QCOMPARE(c.Post(srv.url(), QStringLiteral("<a/>")), QStringLiteral("ok"));
    QStringList nombres;
    for (const auto& [n, v] : recibidas)
        nombres << QString::fromLatin1(n).toLower();
    QCOMPARE(nombres.count(QStringLiteral("soapaction")), 1);
    const int soap = nombres.indexOf(QStringLiteral("soapaction"));
    QCOMPARE(recibidas[soap].second, QByteArray("\"urn:consulta\""));
    QVERIFY(soap < nombres.indexOf(QStringLiteral("x-uno")));
    QVERIFY(nombres.indexOf(QStringLiteral("x-uno")) < nombres.indexOf(QStringLiteral("x-tres")));
    QVERIFY(!nombres.contains(QStringLiteral("x-inyectada")));
    QVERIFY(!nombres.contains(QStringLiteral("x-dos")));
    const int auth = nombres.indexOf(QStringLiteral("authorization"));
    QVERIFY(auth >= 0);
    QCOMPARE(recibidas[auth].second, QByteArray("Bearer abc"));
}

// The 302 sets a cookie and points to /destino. The client must follow the redirect carrying the
// cookie and keep it for later requests. A fresh client sends none, and the empty header shows up
// as "cookie=".
void TestHttpsClient::cookies_y_redireccion()
{
    webpeer::Servidor srv([](const Pedido& p) {
        if (p.destino == "/entrada") {
            Respuesta r = texto("movido", 302);
            r.cabeceras << qMakePair(QByteArray("Set-Cookie"), QByteArray("sesion=42; Path=/"))
                        << qMakePair(QByteArray("Location"), QByteArray("/destino"));
            return r;
        }
        return texto("cookie=" + p.cabecera("Cookie"));
    });
    QVERIFY(srv.inicio());
    ClienteHttps c;
    QCOMPARE(c.Get(srv.url(QStringLiteral("/entrada"))), QStringLiteral("cookie=sesion=42"));
    QCOMPARE(c.httpRes, 200);
    QCOMPARE(c.Get(srv.url(QStringLiteral("/otra"))), QStringLiteral("cookie=sesion=42"));
    ClienteHttps otro; // cookies are kept per client
    QCOMPARE(otro.Get(srv.url(QStringLiteral("/otra"))), QStringLiteral("cookie="));
}

// A long reply followed by a short one checks that no bytes are left over. A 500 still returns its
// body and sets httpRes.
void TestHttpsClient::sin_arrastre_entre_respuestas()
{
    webpeer::Servidor srv([](const Pedido& p) {
        if (p.destino == "/largo") return texto(QByteArray(100000, 'L'));
        if (p.destino == "/error") return texto("fallo del servidor", 500);
        return texto("corto");
    });
    QVERIFY(srv.inicio());
    const QString cerrado = QStringLiteral("http://127.0.0.1:%1/x").arg(puerto_cerrado());
    ClienteHttps c;
    QCOMPARE(c.Get(srv.url(QStringLiteral("/largo"))).size(), 100000);
    QCOMPARE(c.Get(srv.url(QStringLiteral("/corto"))), QStringLiteral("corto"));
    QCOMPARE(c.Post(srv.url(QStringLiteral("/error")), QStringLiteral("x")),
             QStringLiteral("fallo del servidor"));
    QCOMPARE(c.httpRes, 500);
    QCOMPARE(c.Get(srv.url(QStringLiteral("/largo"))).size(), 100000);
    // A failed transfer: empty answer; the other verbs keep the last status, Get says 404.
    QCOMPARE(c.Post(cerrado, QStringLiteral("x")), QString());
    QCOMPARE(c.httpRes, 200);
    QVERIFY(!c.UltimoError().isEmpty());
    QByteArray ms("viejo");
    QCOMPARE(c.Get(cerrado, ms), QString());
    // After a failed Get into Ms, Ms is emptied rather than keeping "viejo".
    QCOMPARE(ms, QByteArray());
    QCOMPARE(c.httpRes, 200);
    QCOMPARE(c.GetStream(cerrado).readAll(), QByteArray());
    QCOMPARE(c.Get(cerrado), QString());
    QCOMPARE(c.httpRes, 404);
    QCOMPARE(c.Get(srv.url(QStringLiteral("/corto"))), QStringLiteral("corto"));
    // A successful request clears the error from the earlier failures.
    QVERIFY(c.UltimoError().isEmpty());
}

// PostFile must send multipart/form-data with a fixed "upload" field, and the filename's quote
// must be percent-encoded as %22. Posting a null OAuth2 must throw invalid_argument. The token
// request must be form-encoded in the order shown, with '&' and '=' in the secret escaped as %26
// and %3D.
void TestHttpsClient::formulario_y_oauth2()
{
    Pedido recibido;
    webpeer::Servidor srv([&](const Pedido& p) {
        recibido = p;
        return texto("ok");
    });
    QVERIFY(srv.inicio());
    ClienteHttps c;
    QByteArray contenido("<factura>1</factura>");
    QBuffer archivo(&contenido);
    archivo.open(QIODevice::ReadOnly);
    QCOMPARE(c.PostFile(srv.url(QStringLiteral("/subir")), archivo, QStringLiteral("fa\"ct.xml")),
             QStringLiteral("ok"));
    QVERIFY(recibido.cabecera("Content-Type").startsWith("multipart/form-data"));
    const QByteArray& b = recibido.cuerpo;
    QVERIFY(b.contains("Content-Disposition: form-data; name=\"upload\"\r\n\r\nUpload\r\n"));
    QVERIFY(b.contains("Content-Disposition: form-data; name=\"userfile\"; filename=\"fa%22ct.xml\""));
    QVERIFY(b.contains("\r\n\r\n<factura>1</factura>\r\n"));

    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, c.Post(static_cast<const util::OAuth2*>(nullptr)));
    util::OAuth2 o;
    o.AccessTokenEndpoint = srv.url(QStringLiteral("/token"));
    o.ClientID = QStringLiteral("cliente");
    o.ClientSecret = QStringLiteral("s&cr=to");
    o.AuthCode = QStringLiteral("c0d");
    QCOMPARE(c.Post(&o), QStringLiteral("ok"));
    QCOMPARE(recibido.destino, QByteArray("/token"));
    QCOMPARE(recibido.cabecera("Content-Type"), QByteArray("application/x-www-form-urlencoded"));
    QCOMPARE(
        recibido.cuerpo,
        QByteArray("grant_type=authorization_code&code=c0d&client_id=cliente&client_secret=s%26cr%3Dto"));
}

// The inner block writes USER and PASS, and ends its Registro, before any client is built.
void TestHttpsClient::credenciales_dna()
{
    {
        util::Registro r;
        QVERIFY(r.abrir(QStringLiteral("Software\\Tarvena\\ADUANA\\Ini\\CONFIG"), true));
        r.escribir(QStringLiteral("USER"), QStringLiteral("dna"));
        r.escribir(QStringLiteral("PASS"), QStringLiteral("secreto"));
    }
    int desafios = 0;
    // The server challenges every request that lacks Authorization with 401 and Basic. Otherwise
    // it decodes the base64 after the six characters of "Basic ".
    webpeer::Servidor srv([&](const Pedido& p) {
        if (p.cabecera("Authorization").isEmpty()) {
            ++desafios;
            Respuesta r = texto("", 401);
            r.cabeceras << qMakePair(QByteArray("WWW-Authenticate"), QByteArray("Basic realm=\"dna\""));
            return r;
        }
        return texto(QByteArray::fromBase64(p.cabecera("Authorization").mid(6)));
    });
    QVERIFY(srv.inicio());
    ClienteHttps sin;
    QCOMPARE(sin.Get(srv.url()), QString());
    QCOMPARE(sin.httpRes, 401);
    ClienteHttps c;
    c.SetDnaPass();
    QCOMPARE(c.Get(srv.url()), QStringLiteral("dna:secreto"));
    QCOMPARE(c.httpRes, 200);
    // Both clients are challenged first, so at least two challenges are expected.
    QVERIFY(desafios >= 2);
}

// A client built with no proxy settings must use NoProxy and must create the Proxy key, with every
// value at its default. A second client must leave a value already stored there unchanged.
void TestHttpsClient::proxy_por_defecto()
{
    ClienteHttps c;
    QCOMPARE(c.proxy().type(), QNetworkProxy::NoProxy);
    util::Registro r;
    QVERIFY(r.abrir(QStringLiteral("Software\\Tarvena\\Proxy"), false));
    const QStringList nombres{"HOST", "PORT", "AUTENTICATION", "USER", "PASS"};
    const QStringList defectos{"", "0", "0", "", ""};
    for (int i = 0; i < nombres.size(); ++i) {
        QVERIFY2(r.existe_valor(nombres[i]), qPrintable(nombres[i]));
        QCOMPARE(r.leer(nombres[i]), defectos[i]);
    }
    // Values already there are kept.
    r.escribir(QStringLiteral("USER"), QStringLiteral("quien"));
    ClienteHttps otro;
    util::Registro r2;
    r2.abrir(QStringLiteral("Software\\Tarvena\\Proxy"), false);
    QCOMPARE(r2.leer(QStringLiteral("USER")), QStringLiteral("quien"));
}

void TestHttpsClient::proxy_con_autenticacion_data()
{
    QTest::addColumn<bool>("del_registro");
    QTest::addColumn<int>("autenticacion");
    QTest::addColumn<QString>("esperado");
    // With authentication 0 no credentials are sent, so the proxy's 407 body is the answer.
    QTest::newRow("store, basic") << true << 1 << "GET http://servicio.invalid/ws|usuario:clave";
    QTest::newRow("store, none") << true << 0 << "sin credenciales";
    QTest::newRow("process record, basic") << false << 1 << "GET http://servicio.invalid/ws|usuario:clave";
}

// The test peer acts as the proxy: it asks for credentials and shows what it got.
void TestHttpsClient::proxy_con_autenticacion()
{
    QFETCH(bool, del_registro);
    QFETCH(int, autenticacion);
    QFETCH(QString, esperado);
    webpeer::Servidor proxy([](const Pedido& p) {
        const QByteArray cred = p.cabecera("Proxy-Authorization");
        if (cred.isEmpty()) {
            Respuesta r = texto("sin credenciales", 407);
            r.cabeceras << qMakePair(QByteArray("Proxy-Authenticate"), QByteArray("Basic realm=\"proxy\""));
            return r;
        }
        // A client going through a proxy sends the absolute URL as the target. The ".invalid" host
        // can only be reached through this peer.
        return texto(p.metodo + " " + p.destino + "|" + QByteArray::fromBase64(cred.mid(6)));
    });
    QVERIFY(proxy.inicio());
    if (del_registro) {
        util::Registro r;
        r.abrir(QStringLiteral("Software\\Tarvena\\Proxy"), true);
        r.escribir(QStringLiteral("HOST"), QStringLiteral("127.0.0.1"));
        r.escribir(QStringLiteral("PORT"), QString::number(proxy.serverPort()));
        r.escribir(QStringLiteral("AUTENTICATION"), QString::number(autenticacion));
        r.escribir(QStringLiteral("USER"), QStringLiteral("usuario"));
        r.escribir(QStringLiteral("PASS"), QStringLiteral("clave"));
    } else {
        // Fields in order: host, user, password, authentication, port.
        util::THttpsClientProxy = {QStringLiteral("127.0.0.1"), QStringLiteral("usuario"),
                                   QStringLiteral("clave"), unsigned(autenticacion), proxy.serverPort()};
    }
    ClienteHttps c;
    QCOMPARE(c.proxy().type(), QNetworkProxy::HttpProxy);
    QCOMPARE(c.Get(QStringLiteral("http://servicio.invalid/ws")), esperado);
    QCOMPARE(c.httpRes, autenticacion ? 200 : 407);
    // Clears the process record so that this row does not affect the next one.
    limpio_proxy();
}

// Makes a self-signed certificate and serves HTTPS with it. A client with no extra CA fails the
// handshake: it gets an empty answer, httpRes 404 and an error, and the server counts nothing. A
// missing CA file gives an error naming HTTPS_CA_EXTRA. Once the certificate itself is the extra
// CA, the request succeeds and is the only one counted.
void TestHttpsClient::certificados()
{
    QString cert, clave;
    QVERIFY(webpeer::creo_certificado(testsupport::work_dir(), &cert, &clave));
    QFile fc(cert), fk(clave);
    QVERIFY(fc.open(QIODevice::ReadOnly) && fk.open(QIODevice::ReadOnly));
    webpeer::Servidor srv([](const Pedido&) { return texto("seguro"); });
    // QSsl::Rsa matches the rsa:2048 key that creo_certificado asks openssl for.
    srv.tls(QSslCertificate(&fc), QSslKey(&fk, QSsl::Rsa));
    QVERIFY(srv.inicio());

    ClienteHttps desconfiado;
    QCOMPARE(desconfiado.Get(srv.url()), QString());
    QCOMPARE(desconfiado.httpRes, 404);
    QVERIFY(!desconfiado.UltimoError().isEmpty());
    QCOMPARE(srv.atendidos(), 0);

    util::escribo_registro(QStringLiteral("HTTPS_CA_EXTRA"),
                           testsupport::work_dir() + QStringLiteral("/no-existe.pem"));
    ClienteHttps sin_archivo;
    QCOMPARE(sin_archivo.Get(srv.url()), QString());
    QVERIFY2(sin_archivo.UltimoError().contains(QStringLiteral("HTTPS_CA_EXTRA")),
             qPrintable(sin_archivo.UltimoError()));

    util::escribo_registro(QStringLiteral("HTTPS_CA_EXTRA"), cert);
    ClienteHttps confiado;
    QCOMPARE(confiado.Get(srv.url()), QStringLiteral("seguro"));
    QCOMPARE(confiado.httpRes, 200);
    QCOMPARE(srv.atendidos(), 1);
}

QTEST_GUILESS_MAIN(TestHttpsClient)
#include "test_cliente_https.moc"
