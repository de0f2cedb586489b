#pragma once
// The JSON of the batch modes. Their objects are written key by key in the order the keys are
// given (a QJsonObject would sort them, and these outputs are compared as text); every key and
// value is written by QJsonDocument, so that texts are escaped one way only.
#include <QByteArray>
#include <QByteArrayList>
#include <QJsonValue>
#include <QString>

namespace app
{

// A batch mode's failure: the message on standard error; answers the exit status rc.
int falla(const QString& msg, int rc);

// One value as compact JSON text: a text quoted and escaped, true, false, null or a number.
QByteArray json(const QJsonValue& valor);

// "[a,b,...]" of values already written.
QByteArray lista_json(const QByteArrayList& elementos);

class ObjetoJson
{
public:
    ObjetoJson& agrego(const char* clave, const QJsonValue& valor)
    {
        return agrego_escrito(clave, json(valor));
    }
    // A value already written: a list, an object, a number in a form of its own.
    ObjetoJson& agrego_escrito(const char* clave, const QByteArray& valor);
    // "{...}"
    QByteArray texto() const { return '{' + m_miembros.join(',') + '}'; }

private:
    QByteArrayList m_miembros;
};

} // namespace app
