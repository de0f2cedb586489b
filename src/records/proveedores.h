#pragma once
// The broker's suppliers (table D0000007).
#include "data/consulta.h"
#include "data/listas.h"

#include <QDateTime>
#include <memory>

namespace records
{

class Proveedores
{
public:
    // Brings D0000007 up to date; only a failing validity back-fill raises.
    explicit Proveedores(data::Conexion* db);
    ~Proveedores();

private:
    std::unique_ptr<data::Consulta> cons;

public:
    QString nombre;
    int codigo = 0; // 0: not stored yet
    QString direccion;
    QString telefono;
    int pais = 0;
    int nivel = 0;
    QString nro_doc;
    int tipo_doc = 0;
    QString ciudad;
    QString cod_postal;
    QString fax;
    QString email;
    QString Rut;
    QDateTime desde;
    QDateTime hasta;
    bool excel = false;

    void inicializo();
    bool cargo(int cod);
    // Inserts a new record by name, reads its code back by name, then writes every column.
    void salvo();

    int doy_codigo(const QString& nom);
    QString doy_nombre(int cod);
    int doy_codigo_Por_Rut(const QString& Rut);
    bool es_nacional(int cod);
    bool es_nacional_nombre(const QString& nom);
    // True when another supplier has that name; the query stays open.
    bool existe(const QString& nom, int cod);
    // Deletes the supplier with its invoices, their items and its goods.
    void baja(int cp);

    void cargo_combo_extranjeros(data::Lista& lista, const QDateTime& fecha_vigencia, const QString& where);
    // The same on a query of the suppliers' connection, without the object (and its schema step):
    // raises when the table lacks a column the statement names.
    static void cargo_combo_extranjeros(data::Consulta& q, data::Lista& lista,
                                        const QDateTime& fecha_vigencia, const QString& where);
    void cargo_combo(data::Lista& lista, const QDateTime& fecha_vigencia);
    void cargo_combo_ExcelDua(data::Lista& lista, const QDateTime& fecha_vigencia);
    void Cargo_combo_Zf(data::Lista& lista, const QDateTime& fecha_vigencia);
    void Cargo_Combo_Con_Facturas_Con_Saldo(data::Lista& Combo, const QDateTime& fecha_vigencia,
                                            const QString& NombreProv);
    void cargo_combo_por_ncm(const QString& posicion, data::Lista& lista);
    void cargo_combo_con_ncm(data::Lista& lista, const QString& posicion, int unidad_com);
    void cargo_combo_nacionales(data::Lista& lista);
    // 1: foreign, 2: national, other: all.
    void cargo_combo_especial(data::Lista& lista, int nacionales);
    void cargo_mercaderias(data::Filas& lista, int codP, const QString& ncm, const QString& desc);
    void cambioEstadoExcelDua(int codigo, int estado);
    void cargarLista(data::Filas& lista, const QString& nombreBuscar);
};

} // namespace records
