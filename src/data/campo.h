#pragma once
// The value of one column of a result row, and the definition of the column.
#include "data/fechas.h"
#include "data/tipos_campo.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

namespace data
{

// The definition of one column of an open result: name, type and declared size (0 when unknown).
struct DefinicionCampo {
    QString Name;
    TipoCampo DataType = ftUnknown;
    int Size = 0;
};

// A stored value as the program reads it: a null as empty, 0, false or the zero date; a value that
// does not convert throws ErrorBaseDatos.
QString texto_guardado(const QVariant& v);
qint64 entero_largo_guardado(const QVariant& v);
double real_guardado(const QVariant& v);
bool logico_guardado(const QVariant& v);
QDateTime fecha_guardada(const QVariant& v);
inline int entero_guardado(const QVariant& v)
{
    return int(entero_largo_guardado(v));
}

// The value of one column of the current row.
class Campo
{
public:
    Campo() = default;
    Campo(const QString& name, const QVariant& v) : m_name(name), m_v(v) {}
    const QString& FieldName() const { return m_name; }
    bool IsNull() const { return m_v.isNull() || !m_v.isValid(); }
    QVariant AsVariant() const { return m_v; }
    QString AsString() const;
    int AsInteger() const;
    qint64 AsLargeInt() const;
    double AsFloat() const;
    bool AsBoolean() const;
    QDateTime AsDateTime() const;

private:
    QString m_name;
    QVariant m_v;
};

} // namespace data
