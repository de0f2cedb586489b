#include "app/salida_json.h"

#include "util/errores.h"

#include <cstdio>

#include <QJsonArray>
#include <QJsonDocument>

namespace app
{

QByteArray json(const QJsonValue& valor)
{
    // A document holds a list or an object: the value is written as the only element of a list.
    const QByteArray lista = QJsonDocument(QJsonArray{valor}).toJson(QJsonDocument::Compact);
    return lista.mid(1, lista.size() - 2);
}

QByteArray lista_json(const QByteArrayList& elementos)
{
    return '[' + elementos.join(',') + ']';
}

ObjetoJson& ObjetoJson::agrego_escrito(const char* clave, const QByteArray& valor)
{
    m_miembros << json(QString::fromLatin1(clave)) + ':' + valor;
    return *this;
}

int falla(const QString& msg, int rc)
{
    util::escribo_en_consola(msg);
    return rc;
}

} // namespace app
