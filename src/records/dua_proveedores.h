#pragma once
// The broker's suppliers (table D0000007).
#include "data/lista.h"
#include "data/qorquery.h"

#include <QDateTime>
#include <memory>

namespace records {

class proveedores {
public:
    // Brings D0000007 up to date; only a failing validity back-fill raises.
    explicit proveedores(data::DBConn* db);
    ~proveedores();

private:
    std::unique_ptr<data::TQorQuery> cons;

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

    void cargo_combo_extranjeros(data::TLista& lista, const QDateTime& fecha_vigencia, const QString& where);
    void cargo_combo(data::TLista& lista, const QDateTime& fecha_vigencia);
    void cargo_combo_ExcelDua(data::TLista& lista, const QDateTime& fecha_vigencia);
    void Cargo_combo_Zf(data::TLista& lista, const QDateTime& fecha_vigencia);
    void Cargo_Combo_Con_Facturas_Con_Saldo(data::TLista& Combo, const QDateTime& fecha_vigencia,
                                            const QString& NombreProv);
    void cargo_combo_por_ncm(const QString& posicion, data::TLista& lista);
    void cargo_combo_con_ncm(data::TLista& lista, const QString& posicion, int unidad_com);
    void cargo_combo_nacionales(data::TLista& lista);
    // 1: foreign, 2: national, other: all.
    void cargo_combo_especial(data::TLista& lista, int nacionales);
    void cargo_mercaderias(data::TFilas& lista, int codP, const QString& ncm, const QString& desc);
    void cambioEstadoExcelDua(int codigo, int estado);
    void cargarLista(data::TFilas& lista, const QString& nombreBuscar);

private:
    // Fills a list with code/name rows of the statement.
    void lleno_codigo_nombre(data::TLista& lista, const QStringList& lineas, const QString& campo_codigo,
                             const QString& campo_nombre);
    void lleno_nombres(data::TLista& lista, const QStringList& lineas, const QString& campo);
    int un_entero(const QString& sentencia, const QString& campo);
};

} // namespace records
