#pragma once
// Named report datasets, filled value by value by the caller (no database), built into a data
// packet that the in-memory table of each dataset loads and the template reads.
#include "data/tipos_campo.h"
#include "report/paquete_datos.h"

#include <QByteArray>
#include <QLocale>
#include <QString>
#include <memory>
#include <vector>

namespace report
{

// A collection that owns its items, in order.
template <class T> class Coleccion
{
public:
    T* add()
    {
        m_items.push_back(std::make_unique<T>());
        return m_items.back().get();
    }
    T* get_item(int i) const { return m_items.at(std::size_t(i)).get(); }
    int Count() const { return int(m_items.size()); }
    void Clear() { m_items.clear(); }

protected:
    std::vector<std::unique_ptr<T>> m_items;
};

struct ValorCampo {
    QString Field;
    QString ValueStr;
    QString ValueFormatted;
};

// The values of one record; field names compared without regard to case, the last match counts.
class ValoresRegistro : public Coleccion<ValorCampo>
{
public:
    ValorCampo* addData(const QString& Field, const QString& Value);
    QString Get_Data(const QString& Field) const;
    QString Get_DataFormatted(const QString& Field) const;
    void Set_Data(const QString& Field, const QString& Value);
    ValorCampo* busco(const QString& Field) const;
};

struct CampoReporte {
    QString Field;
    data::TipoCampo FieldType = data::ftUnknown;
    int largo = 200;
    QString Format;
    QString FormatIN;
};

using TReportDataSetsFields = Coleccion<CampoReporte>;

class RegistroReporte
{
public:
    ValorCampo* addData(const QString& Field, const QString& Value) { return Data.addData(Field, Value); }
    QString GetValue(const QString& Field) const { return Data.Get_Data(Field); }
    ValoresRegistro Data;
};

using TReportRecords = Coleccion<RegistroReporte>;

class DatasetReporte
{
public:
    TReportDataSetsFields Fields;
    QByteArray Paquete; // the last data packet written
    QString ArchivoXml; // the rowset copy, when one was written
    TablaPaquete Tabla;
    QString Nombre;
    TReportRecords Records;

    RegistroReporte* nuevo_registro() { return Records.add(); }
    // fila 0: the last record; fila n: record n when there are that many, else a new one.
    void agrego_valor(const QString& campo, const QString& valor, int fila);
    // Formats every value by its field's type, writes the packet and loads the table; with
    // sin_copia false also writes the rowset copy into directorio.
    void armo_datos(const QString& directorio, bool sin_copia);
    CampoReporte* campo(const QString& nombre) const;
};

class DatasetsReporte : public Coleccion<DatasetReporte>
{
public:
    DatasetReporte* doy_dataset(const QString& nombre);
    // The dataset of that name without regard to case, or none.
    DatasetReporte* busco(const QString& nombre) const;
};

// A number with a number format of the report datasets ("#,##0.00", "0.0%", empty for the
// general form), with the locale's separators.
QString formato_numero(double valor, const QString& formato, const QLocale& locale);
// A date format of the report datasets ("dd/mm/yyyy hh:nn:ss") in the form QDateTime writes.
QString formato_fecha_qt(const QString& formato);
// One value reformatted by its field's type; an unreadable number or date stays as it is. The
// field keeps the default format it receives.
QString formateo_valor(CampoReporte& f, const QString& valor, const QLocale& locale);

} // namespace report
