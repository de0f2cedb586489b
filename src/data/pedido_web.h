#pragma once
// The web data transport: each operation of a web connection is one HTTP POST of a small XML
// request to the service; a table answer is loaded into an in-memory table.
#include "data/tipos_campo.h"

#include <QByteArray>
#include <QDateTime>
#include <QDomDocument>
#include <QDomNode>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <memory>

namespace util
{
class ClienteHttps;
}

namespace data
{

enum AccionWeb { DbConnect, DbActive, DbExecSql };

// "CONNECT", "ACTIVE", "EXECSQL".
QString palabra_de_accion(AccionWeb accion);

// The statement lines as the request carries them: joined with CR LF after each line, the
// entity table of codifico_html, reduced to the ANSI code page, URL-encoded.
QString codifico_sentencia(const QStringList& lineas);

class PedidoWeb
{
public:
    PedidoWeb();
    ~PedidoWeb();
    PedidoWeb(const PedidoWeb&) = delete;
    PedidoWeb& operator=(const PedidoWeb&) = delete;

    // The HTTP client, created on the first request (so a connection that never goes to the
    // web reads no proxy settings).
    util::ClienteHttps& Pag();

    QString Alias;
    QString UserName;
    QString Password;
    QString Host;
    QStringList Query;

    // The seven-line request of an action, CR LF after each line, in the ANSI code page. Alias,
    // user and password are escaped as XML text.
    void CreateRequest(AccionWeb Operacion, QByteArray& Ms) const;
    // Posts Ms to Host; the answer body as text (empty when the transfer failed).
    QString Execute(const QByteArray& Ms);
    // CreateRequest and Execute; raises ErrorBaseDatos when the service cannot be reached or
    // answers with an HTTP error status (its text in the message).
    QString envio(AccionWeb accion);

private:
    std::unique_ptr<util::ClienteHttps> m_pag;
};

// ConsWeb: the in-memory table of the last web answer.
struct ColumnaWeb {
    QString FieldName;
    TipoCampo DataType = ftString;
    int Size = 0;
};

class TablaWeb
{
public:
    QVector<ColumnaWeb> FieldDefs;
    QVector<QVector<QVariant>> Filas; // one value per column; null where the answer gave none

    bool Active() const { return m_active; }
    void Open() { m_active = true; }
    void Close()
    {
        m_active = false;
        Filas.clear();
    }
    int RecordCount() const { return m_active ? int(Filas.size()) : 0; }
    // The column of a name, without regard to case; -1 when there is none.
    int IndiceDe(const QString& nombre) const;

private:
    bool m_active = false;
};

// Element look-up of the answers. xml_nodo: among the children of node, the last whose name
// after any namespace prefix equals name without regard to case.
QDomElement xml_nodo(const QDomNode& node, const QString& name);
// The child named exactly name, else xml_nodo; its text trimmed when it holds only text.
QString xml_texto(const QDomNode& node, const QString& name);
// xml_texto through limpio_texto, read as far as it makes a number (0 when none).
qint64 xml_entero(const QDomNode& node, const QString& name);
double xml_real(const QDomNode& node, const QString& name);
// The child named exactly name as a date of formato ("yyyyMMdd", "yyyy-MM-dd" or "yyyy/MM/dd");
// 30 December 1899 when it gives no valid date.
QDateTime xml_fecha(const QDomNode& node, const QString& name, const QString& formato);

// The column type of a "FieldType" name; an unknown name gives a text column.
TipoCampo tipo_de_campo(const QString& nombre);

// An answer parsed as XML; raises ErrorBaseDatos when it is not well-formed.
QDomDocument documento_de_respuesta(const QString& answer);
// Rebuilds tabla from a table answer; raises ErrorBaseDatos when the answer is not well-formed XML.
void cargo_respuesta_web(const QString& answer, TablaWeb& tabla);

} // namespace data
