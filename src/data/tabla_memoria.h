#pragma once
// In-memory copies of the small reference tables, read once and scanned by the catalogues, and the
// filling of list controls from them.
#include "data/base.h"
#include "data/opcion.h"
#include "data/tipos_campo.h"

#include <QString>
#include <QVariant>
#include <QVector>
#include <memory>

namespace data
{

class Consulta;

// One column of an in-memory table as callers know it: a logical name over the real column name.
struct CampoLogico {
    QString Nombre;                  // logical name, upper case
    QString FieldName;               // real column name, upper case
    TipoCampo FieldType = ftUnknown; // not filled here
    int Largo = 0;
};

class CamposLogicos
{
public:
    CampoLogico& add();
    int Count() const { return int(m_items.size()); }
    CampoLogico& get_item(int i) { return m_items[i]; }
    const CampoLogico& get_item(int i) const { return m_items[i]; }
    // The real column of the last item whose logical name is FieldName (any case); empty when none.
    QString Doy_Nombre(const QString& FieldName) const;
    void clear() { m_items.clear(); }

private:
    QVector<CampoLogico> m_items;
};

class TablaMemoria
{
public:
    struct Columna {
        QString nombre;
        TipoCampo tipo = ftUnknown;
        int largo = 0;
    };

    bool activa = false;
    bool usar_Codigo = false;
    int Largo_Codigo = 0;
    QString TableName;
    QString Query;
    Consulta* ConsData = nullptr; // owned by the catalogue
    CamposLogicos campos;

    // The column of a logical name; -1 when there is none.
    int columna_de(const QString& nombre) const;
    bool renombro_campo(const QString& CampoAnterior, const QString& Campo_Actual);

    int cuantas_filas() const { return int(m_filas.size()); }
    int cuantas_columnas() const { return int(m_columnas.size()); }
    const Columna& columna(int c) const { return m_columnas[c]; }
    // Values of a row; a column of -1 or a row out of range reads as null (empty text, 0).
    QVariant valor(int fila, int col) const;
    QString texto(int fila, int col) const;
    int entero(int fila, int col, bool* ok = nullptr) const;
    double real(int fila, int col) const;

private:
    friend class TablasReferencia;
    QVector<Columna> m_columnas;
    QVector<QVector<QVariant>> m_filas;
};

// Builds the in-memory tables and scans them. One instance serves the whole process (tablas_referencia()).
class TablasReferencia
{
public:
    // The code column of composed names; "codigo" while empty.
    QString CodigoField() const;
    void setCodigoField(const QString& v) { fcodigoField = v; }

    // Never throws for a failing source statement: the table then stays inactive and empty.
    std::unique_ptr<TablaMemoria> CreateDataSet(const QString& Tabla, Base* bd, const QString& orden,
                                                bool Cod, int largo, const QString& where,
                                                const QString& CodigoField);
    // Reloads Data when its source table was marked as changed.
    void ValidData(TablaMemoria& Data);

    int doy_codigo(const QString& nombre, TablaMemoria& data);
    QString doy_codigo_String(const QString& nombre, TablaMemoria& data);
    QString doy_nombre(int codigo, TablaMemoria& data);
    QString doy_nombre(const QString& codigo, TablaMemoria& data);
    // The names with their codes, in list order (antes_en_lista).
    Opciones opciones_por_nombre(TablaMemoria& data);
    // The text codes, without codes of their own, in list order.
    Opciones opciones_por_codigo(TablaMemoria& data);
    bool renombro_campo(const QString& CampoAnterior, const QString& Campo_Actual, TablaMemoria& data);

    int busco_entero(const QString& Campo_busqueda, const QString& Campo_Resultante, int Valor_Busqueda,
                     const TablaMemoria& data) const;
    int busco_entero(const QString& Campo_busqueda, const QString& Campo_Resultante,
                     const QString& Valor_Busqueda, const TablaMemoria& data) const;
    QString busco_texto(const QString& Campo_busqueda, const QString& Campo_Resultante, int Valor_Busqueda,
                        const TablaMemoria& data) const;
    QString busco_texto(const QString& Campo_busqueda, const QString& Campo_Resultante,
                        const QString& Valor_Busqueda, const TablaMemoria& data) const;

private:
    void cargo_datos(TablaMemoria& data);
    // The first row whose name matches, -1 when none.
    int fila_de_nombre(const QString& nombre, const TablaMemoria& data) const;
    QString fcodigoField;
};

TablasReferencia& tablas_referencia();

// A stored value as text, and as a whole number (a text code or a null reads as 0, ok false).
QString valor_texto(const QVariant& v);
int valor_entero(const QVariant& v, bool* ok = nullptr);

// The order of a sorted list control: Spanish collation without regard to case, then as written.
bool antes_en_lista(const QString& a, const QString& b);
// Puts a list in list order (antes_en_lista), keeping the order of equal texts.
void ordeno(Opciones& opciones);

} // namespace data
