/*
 * Holds the twelve record and catalogue objects used by the whole process, and builds them on the
 * two connections conn_dua and conn_aduana through creo. creo turns a constructor's exception into
 * a null pointer, so any of the twelve may be null after setup. crear_objetos builds the first
 * eight. crear_objetos_arancel releases the four tariff objects and builds them again.
 * libero_objetos releases all twelve, in the reverse of the order they were created. Callers must
 * test a pointer before using it, as cargo_listas does.
 */
#include "workbench/objetos.h"

#include "data/qorquery.h"
#include "workbench/conexiones.h"

#include <QDateTime>

namespace workbench {

std::unique_ptr<records::factura> obj_factura;
std::unique_ptr<records::proveedores> obj_proveedores;
std::unique_ptr<records::mercaderias> obj_mercaderias;
std::unique_ptr<catalog::apertura> obj_apertura;
std::unique_ptr<catalog::TPaises> obj_paises;
std::unique_ptr<catalog::Tmonedas> obj_monedas;
std::unique_ptr<catalog::TCertif_dna> obj_certif_dna;
std::unique_ptr<catalog::TTasas> obj_tasas;
std::unique_ptr<catalog::glosas> obj_glosas;
std::unique_ptr<catalog::indice> obj_indice;
std::unique_ptr<catalog::arancel> obj_arancel;
std::unique_ptr<catalog::TUvf> obj_uvf;

namespace {

// A catalogue whose connection is not open is still created; a schema step that fails there
// must not stop the program from starting.
template <class T, class... A>
std::unique_ptr<T> creo(A&&... a)
{
    // Only exceptions derived from std::exception are caught. The global the result is stored in
    // stays null, and the rest of the run has to live with that.
    try {
        return std::make_unique<T>(std::forward<A>(a)...);
    } catch (const std::exception&) {
        return nullptr;
    }
}

} // namespace

void crear_objetos()
{
    obj_factura = creo<records::factura>(conn_dua);
    obj_proveedores = creo<records::proveedores>(conn_dua);
    obj_mercaderias = creo<records::mercaderias>(conn_dua);
    obj_apertura = creo<catalog::apertura>(conn_aduana);
    obj_paises = creo<catalog::TPaises>(conn_aduana);
    obj_monedas = creo<catalog::Tmonedas>(conn_aduana, false);
    obj_certif_dna = creo<catalog::TCertif_dna>(conn_aduana);
    obj_tasas = creo<catalog::TTasas>(conn_aduana);
}

void crear_objetos_arancel()
{
    // All four are reset before any is rebuilt, so the old objects are destroyed first. If a
    // rebuild fails, that pointer is left null; the earlier object is not kept.
    obj_glosas.reset();
    obj_indice.reset();
    obj_arancel.reset();
    obj_uvf.reset();
    obj_glosas = creo<catalog::glosas>(conn_aduana);
    obj_indice = creo<catalog::indice>(conn_aduana);
    // The arancel constructor also receives the engine type of conn_aduana. When the connection
    // pointer is null, an empty QString is passed, so the connection is never dereferenced here.
    obj_arancel = creo<catalog::arancel>(conn_aduana, conn_aduana ? conn_aduana->TipoMotor : QString());
    obj_uvf = creo<catalog::TUvf>(conn_aduana, false);
}

void libero_objetos()
{
    // Released in the reverse of creation order: the tariff objects go first, and obj_factura,
    // which was made first, goes last.
    obj_uvf.reset();
    obj_arancel.reset();
    obj_indice.reset();
    obj_glosas.reset();
    obj_tasas.reset();
    obj_certif_dna.reset();
    obj_monedas.reset();
    obj_paises.reset();
    obj_apertura.reset();
    obj_mercaderias.reset();
    obj_proveedores.reset();
    obj_factura.reset();
}

void cargo_listas(data::TLista& proveedores, data::TLista& monedas)
{
    // A list is filled only when its object exists. An exception while loading empties that list
    // instead of propagating, so the caller always gets two lists back, possibly empty.
    if (obj_proveedores) {
        try {
            // The filter is an SQL fragment built with data::texto_sql, and it is passed together
            // with the current date and time.
            obj_proveedores->cargo_combo_extranjeros(
                proveedores, QDateTime::currentDateTime(),
                QStringLiteral("nombre like ") + data::texto_sql(QStringLiteral("%velmora%"), true, true));
        } catch (const std::exception&) {
            proveedores.Clear();
        }
    }
    if (obj_monedas) {
        try {
            obj_monedas->cargo_combo(monedas);
        } catch (const std::exception&) {
            monedas.Clear();
        }
    }
}

} // namespace workbench
