#pragma once
// A small HTTP(S) server of the tests, on loopback only: answers each request with a handler of
// the test, or as the web data service over a real SQLite file.
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QSqlDatabase>
#include <QSslCertificate>
#include <QSslKey>
#include <QString>
#include <QStringList>
#include <QTcpServer>
#include <functional>

namespace webpeer
{

struct Pedido {
    QByteArray metodo;
    QByteArray destino;
    QList<QPair<QByteArray, QByteArray>> cabeceras; // in the order received
    QByteArray cuerpo;
    // The value of a header (name without regard to case); empty when absent.
    QByteArray cabecera(const QByteArray& nombre) const;
};

struct Respuesta {
    int estado = 200;
    QList<QPair<QByteArray, QByteArray>> cabeceras;
    QByteArray cuerpo;
};

using Manejador = std::function<Respuesta(const Pedido&)>;

class Servidor : public QTcpServer
{
public:
    explicit Servidor(Manejador manejador);
    // Listens on 127.0.0.1, any free port.
    bool inicio();
    // From now on, connections speak TLS with this certificate.
    void tls(const QSslCertificate& certificado, const QSslKey& clave);
    QString url(const QString& ruta = QStringLiteral("/ws/wsdata.exe")) const;
    // Requests answered so far.
    int atendidos() const { return m_atendidos; }

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    void atiendo(QTcpSocket* s, QByteArray& buffer);
    Manejador m_manejador;
    QSslCertificate m_cert;
    QSslKey m_clave;
    int m_atendidos = 0;
};

// The web data service: alias, user and password must match; statements run on a SQLite file.
class ServicioDatos
{
public:
    ServicioDatos(const QString& archivo, const QString& alias, const QString& usuario, const QString& clave);
    ~ServicioDatos();
    Respuesta operator()(const Pedido& p);
    // Runs SQL files on the database (schema and data of the tests).
    void cargo(const QStringList& archivos_sql);
    // The statements received, decoded, in order.
    QStringList sentencias;
    // The raw request bodies received.
    QList<QByteArray> cuerpos;

private:
    QString m_conexion;
    QString m_alias, m_usuario, m_clave;
};

// The statement text of a request's Query element, as the service decodes it.
QString decodifico_sentencia(const QString& query);

// A self-signed certificate for 127.0.0.1 made with the openssl tool into dir; false when it failed.
bool creo_certificado(const QString& dir, QString* cert_pem, QString* key_pem);

} // namespace webpeer
