#pragma once
// The currencies (D0000010), every row read once at creation. A database without the table gets it,
// with its unique index and the usual currencies.
#include "data/listas.h"
#include "data/tabla_memoria.h"

#include <memory>

namespace catalog
{

class Monedas
{
public:
    Monedas(data::Conexion* Db, bool Cod);
    ~Monedas();
    Monedas(const Monedas&) = delete;
    Monedas& operator=(const Monedas&) = delete;

    // The currencies by name, with their codes.
    data::Opciones opciones();
    int doy_codigo(const QString& nombre);
    QString doy_nombre(int codigo);

    bool existe(int codigo);
    QString doy_nombre_latu(int codigo);
    QString doy_signo(const QString& nombre);
    QString doy_signo_codigo(int cod);
    int doy_codigo_brou(const QString& nom);
    int doy_codigo_latu(const QString& nom);
    int doy_codigo_latu_por_cod(int cod);
    QString doy_codigo_dgi(int codigo);
    int doy_codigo_signo(const QString& signo);
    // These three read columns that only some databases have; without them they find nothing.
    QString doy_codigo_dna(int codigo);
    QString doy_codigo_externo(int codigo);
    int doy_codigo_por_externo(const QString& letras);
    data::TablaMemoria* getData() { return Data.get(); }
    // The invoicing currencies, and those with a LATU code, in table order.
    data::Opciones opciones_facturacion();
    data::Opciones opciones_latu();
    // Exchange-rate grids: one row per currency but the dollar, the name in the first column.
    void lleno_grilla(data::Filas& arbitrajes);
    void lleno_arbitrajes(data::Filas& lista);
    void setFacturacion(int codigo);
    void set_codigo_externo(int codigo, const QString& cod_externo);
    void listoCodigoDescripcion(data::Filas& lista);

private:
    // The statements that seed a new table, in order.
    static QStringList monedas_iniciales();
    bool existe_tabla();
    void creo_tabla();
    void creo_indice();
    void cargo_monedas_iniciales();
    data::Opciones por_columna(const QString& columna);

    std::unique_ptr<data::Base> bd;
    std::unique_ptr<data::TablaMemoria> Data;
};

} // namespace catalog
