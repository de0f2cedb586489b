#pragma once
// The broker's suppliers (table D0000007): a supplier as a value, and the store that reads and
// writes it.
#include "data/base.h"
#include "data/fechas.h"
#include "data/opcion.h"

#include <QDateTime>
#include <QStringList>
#include <optional>
#include <vector>

namespace records
{

struct Proveedor {
    int codigo = 0; // 0: not stored yet
    QString nombre;
    QString direccion;
    QString telefono;
    int pais = 0; // 858: national; 900 and up: free zone
    int nivel = 0;
    QString nro_doc; // column numero
    int tipo_doc = 0;
    QString ciudad;
    QString cod_postal;
    QString fax;
    QString email;
    QString rut;
    QDateTime desde = QDateTime(QDate::currentDate(), QTime(0, 0));
    QDateTime hasta = data::fecha_2040();
    bool excel = false; // column exceldua = 1; written only by cambio_estado_excel
};

// A goods record of a supplier as its list shows it.
struct MercaderiaDeProveedor {
    QString posicion;
    QString nombre;
    QString desc_dna;
    QString desc_dni;
};

class Proveedores
{
public:
    // Brings D0000007 up to date; only a failing validity back-fill raises.
    explicit Proveedores(data::Conexion* db);

    std::optional<Proveedor> leo(int codigo);
    // A new supplier (codigo 0) is inserted by name and its code read back by name; then every
    // column is written.
    void guardo(Proveedor& p);
    // Deletes the supplier with its invoices, their items and its goods.
    void baja(int codigo);
    void cambio_estado_excel(int codigo, int estado);

    // 0 or empty when there is none.
    int doy_codigo(const QString& nombre);
    QString doy_nombre(int codigo);
    int doy_codigo_por_rut(const QString& rut);
    bool es_nacional(int codigo);
    bool es_nacional_nombre(const QString& nombre);
    // Whether another supplier (another code) has that name.
    bool existe(const QString& nombre, int codigo);

    // Lists of suppliers by name, each entry's code the supplier's code. fecha_vigencia narrows
    // them only while the validity switch is on.
    // Foreign suppliers; where: a complete condition built by the caller with texto_sql, or empty.
    std::vector<data::Opcion> extranjeros(const QDateTime& fecha_vigencia, const QString& where = {});
    // The same on a connection, without the store (and its schema step): raises when the table lacks
    // a column the statement names.
    static std::vector<data::Opcion> extranjeros(data::Base& b, const QDateTime& fecha_vigencia,
                                                 const QString& where = {});
    std::vector<data::Opcion> todos(const QDateTime& fecha_vigencia);
    // Those whose invoices come as workbooks.
    std::vector<data::Opcion> con_libros(const QDateTime& fecha_vigencia);
    // An empty first entry (code 0), then the free-zone suppliers.
    std::vector<data::Opcion> de_zona_franca(const QDateTime& fecha_vigencia);
    // Those with an invoice that still has a balance.
    std::vector<data::Opcion> con_facturas_con_saldo(const QDateTime& fecha_vigencia);
    // 1: foreign, 2: national, other: all.
    std::vector<data::Opcion> por_origen(int nacionales);
    // Those whose name contains the text.
    std::vector<data::Opcion> buscados(const QString& nombre);

    // Names of the suppliers with goods at that position (all names while it still holds a blank).
    QStringList nombres_por_ncm(const QString& posicion);
    // Names of the suppliers with classified goods, narrowed by position (not while it holds a
    // blank) and commercial unit (not when 0).
    QStringList nombres_con_ncm(const QString& posicion, int unidad_com);
    QStringList nombres_nacionales();

    // The supplier's goods, narrowed by position and description when given.
    std::vector<MercaderiaDeProveedor> mercaderias(int codigo, const QString& ncm, const QString& desc);

private:
    std::vector<data::Opcion> opciones(const QStringList& lineas);
    QStringList nombres(const QStringList& lineas, const data::Columna& columna);

    data::Base m_base;
};

} // namespace records
