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

#include <memory>

namespace workbench
{

struct Catalogos {
    // Creates the twelve objects in the order they are declared; they are released in the reverse
    // order.
    Catalogos(data::Conexion& dua, data::Conexion& aduana);
    ~Catalogos();
    Catalogos(const Catalogos&) = delete;
    Catalogos& operator=(const Catalogos&) = delete;

    // Creates every object again, after a connection that was missing has opened: what they read
    // at creation is read from it now. Whoever holds this object keeps it; nobody may hold one of
    // its members across the call.
    void renuevo(data::Conexion& dua, data::Conexion& aduana);

    std::unique_ptr<records::Factura> factura;
    std::unique_ptr<records::Proveedores> proveedores;
    std::unique_ptr<records::Mercaderias> mercaderias;
    std::unique_ptr<catalog::Aperturas> aperturas;
    std::unique_ptr<catalog::Paises> paises;
    std::unique_ptr<catalog::Monedas> monedas;
    std::unique_ptr<catalog::TiposDocumento> tipos_documento;
    std::unique_ptr<catalog::Tasas> tasas;
    // The tariff.
    std::unique_ptr<catalog::Glosas> glosas;
    std::unique_ptr<catalog::IndiceAlfabetico> indice_alfabetico;
    std::unique_ptr<catalog::Arancel> arancel;
    std::unique_ptr<catalog::UnidadesMedida> unidades_medida;
};

// The supplier list (foreign suppliers whose name is like "%velmora%") and the currency list.
void cargo_listas(const Catalogos& c, data::Lista& proveedores, data::Lista& monedas);

} // namespace workbench
