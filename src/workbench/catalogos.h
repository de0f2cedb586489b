#pragma once
// The record and catalogue objects of a run: the three records on "DUA", the catalogues and the
// tariff on "ADUANA". One that cannot be created (its connection did not open, a schema step was
// refused) is null, and whoever needs it says so; the program still starts.
#include "catalog/aperturas.h"
#include "catalog/arancel.h"
#include "catalog/glosas.h"
#include "catalog/indice_alfabetico.h"
#include "catalog/monedas.h"
#include "catalog/paises.h"
#include "catalog/tasas.h"
#include "catalog/tipos_documento.h"
#include "catalog/unidades_medida.h"
#include "data/listas.h"
#include "records/factura.h"
#include "records/mercaderias.h"
#include "records/proveedores.h"

#include <functional>
#include <memory>

namespace workbench
{

// An object created at its first use, then kept: used as the unique_ptr it holds (null when it
// could not be created). Each catalogue and record object reads its tables, or brings its columns up
// to date, when created; on an office server every table read costs round trips, and a start-up
// that shows two lists should not pay for all twelve.
template <class T> class AlUsar
{
public:
    AlUsar() = default;
    explicit AlUsar(std::function<std::unique_ptr<T>()> fabrica) : m_fabrica(std::move(fabrica)) {}
    // One that could not be created (its server was away) is tried again at the next use.
    T* get() const
    {
        if (!m_objeto && m_fabrica) m_objeto = m_fabrica();
        return m_objeto.get();
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    // Released (and not created again).
    void reset()
    {
        m_objeto.reset();
        m_fabrica = nullptr;
    }

private:
    std::function<std::unique_ptr<T>()> m_fabrica;
    mutable std::unique_ptr<T> m_objeto;
};

struct Catalogos {
    // Prepares the twelve objects, each created at its first use; they are released in the reverse
    // order of their declaration.
    Catalogos(data::Conexion& dua, data::Conexion& aduana);
    ~Catalogos();
    Catalogos(const Catalogos&) = delete;
    Catalogos& operator=(const Catalogos&) = delete;

    // Creates every object again, after a connection that was missing has opened: what they read
    // at creation is read from it now. Whoever holds this object keeps it; nobody may hold one of
    // its members across the call.
    void renuevo(data::Conexion& dua, data::Conexion& aduana);
    // Creates now the objects an import uses that may change a database when created: the records on
    // DUA bring their tables' columns and indexes up to date, the countries and currencies create
    // their tables when missing. An import does this before it reads a workbook, so that neither a
    // workbook it refuses nor a save that fails is what first changes the databases.
    void preparo_importacion() const;

    AlUsar<records::Facturas> facturas;
    AlUsar<records::Proveedores> proveedores;
    AlUsar<records::Mercaderias> mercaderias;
    AlUsar<catalog::Aperturas> aperturas;
    AlUsar<catalog::Paises> paises;
    AlUsar<catalog::Monedas> monedas;
    AlUsar<catalog::TiposDocumento> tipos_documento;
    AlUsar<catalog::Tasas> tasas;
    // The tariff.
    AlUsar<catalog::Glosas> glosas;
    AlUsar<catalog::IndiceAlfabetico> indice_alfabetico;
    AlUsar<catalog::Arancel> arancel;
    AlUsar<catalog::UnidadesMedida> unidades_medida;

    // The connection of the suppliers, for the list read before the supplier object exists.
    data::Conexion* dua = nullptr;
};

// The supplier list (foreign suppliers whose name is like "%velmora%") and the currency list. The
// suppliers are read as their table stands; their object (which brings the table's columns up to
// date) is created only when that read fails.
struct ListasPrincipales {
    data::Opciones proveedores;
    data::Opciones monedas;
};
ListasPrincipales cargo_listas(const Catalogos& c);

} // namespace workbench
