#pragma once
// The program's one HTTP and HTTPS client. Every verb is synchronous for its caller (it waits
// in a local event loop), never raises, leaves the HTTP status in httpRes and returns the answer
// body read as text in the ANSI code page. Server certificates are verified against the system's
// trust store (plus one file an administrator names in the setting "HTTPS_CA_EXTRA"); TLS 1.2 or
// later only. No credential is ever logged.
#include <QByteArray>
#include <QList>
#include <QNetworkProxy>
#include <QSslCertificate>
#include <QString>
#include <QStringList>
#include <memory>

class QBuffer;
class QHttpMultiPart;
class QIODevice;
class QNetworkAccessManager;
class QNetworkCookieJar;
class QNetworkRequest;

namespace util
{

// A proxy that a program imposes on every client created afterwards; an empty Host leaves the
// choice to the settings store (key "Software\Tarvena\Proxy").
struct DatosProxy {
    QString Host;
    QString user;
    QString password;
    unsigned Autentication = 0; // 0 none, 1 basic, 2 digest, 3 NTLM
    unsigned Port = 0;
};
extern DatosProxy THttpsClientProxy;

// The token request of an OAuth 2.0 authorisation server: posted to AccessTokenEndpoint as a
// form. With a RefreshToken it asks for a refresh, else it trades AuthCode for a token.
struct OAuth2 {
    QString AccessTokenEndpoint;
    QString ClientID;
    QString ClientSecret;
    QString AuthCode;
    QString RedirectionEndpoint;
    QString RefreshToken;
    QString Scope;
    QByteArray Cuerpo() const;
};

class ClienteHttps
{
public:
    ClienteHttps();
    ~ClienteHttps();
    ClienteHttps(const ClienteHttps&) = delete;
    ClienteHttps& operator=(const ClienteHttps&) = delete;

    // Extra request header lines, "Name: value" each, sent after SOAPAction and Authorization.
    QStringList Headers;
    int httpRes = 0;
    QString SoapAction;
    QString Authorization;

    // Proxy from THttpsClientProxy or the settings store (creating its five values when missing).
    void seteo_proxy();
    // HTTP user and password from "ADUANA.INI", section CONFIG, keys USER and PASS.
    void SetDnaPass();

    QString Get(const QString& AUrl);
    // The body also copied into Ms (emptied first).
    QString Get(const QString& AUrl, QByteArray& Ms);
    // The body in a buffer of the client, open for reading at its start; replaced by the next call.
    QIODevice& GetStream(const QString& AUrl);
    QString Post(const QString& AUrl, QIODevice& ASource); // from the device's current position
    QString Post(const QString& AUrl, const QStringList& ASource);
    QString Post(const QString& AUrl, const QString& Source);
    // Throws std::invalid_argument("OAuth2 no puede ser null") when oauth2 is null.
    QString Post(const OAuth2* oauth2);
    // A multipart form: field "upload" = "Upload" and the file part "userfile" named FileName.
    QString PostFile(const QString& AUrl, QIODevice& ASource, const QString& FileName);
    QString Put(const QString& AUrl, QIODevice& ASource);
    QString Put(const QString& AUrl, const QStringList& ASource);
    QString Put(const QString& AUrl, const QString& Source);

    // Why the last transfer failed (no connection, time-out, certificate); empty when an HTTP
    // answer arrived. Never contains a password.
    const QString& UltimoError() const { return m_error; }
    QNetworkProxy proxy() const;
    QNetworkCookieJar* ECookieManager() const;

    static constexpr int kTimeoutMs = 60000;

private:
    QNetworkRequest armo_pedido(const QString& url, const QByteArray& tipo) const;
    QString envio(const QByteArray& verbo, const QString& url, const QByteArray& cuerpo,
                  const QByteArray& tipo = QByteArray(), QHttpMultiPart* multi = nullptr,
                  bool get_404 = false);

    std::unique_ptr<QNetworkAccessManager> m_nam;
    QByteArray m_ss; // the body of the last answer
    std::unique_ptr<QBuffer> m_stream;
    QString m_error;
    QString m_usuario;
    QString m_clave;
    QString m_problema_ca;
    QList<QSslCertificate> m_ca_extra;
};

} // namespace util
