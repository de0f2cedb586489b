#pragma once
// The record and catalogue objects shared by every window for the whole run, on the two
// process-wide connections.
#include "catalog/aperturas.h"
#include "catalog/arancel.h"
#include "catalog/glosas.h"
#include "catalog/indice_alfabetico.h"
#include "catalog/tipos_documento.h"
#include "catalog/monedas.h"
#include "catalog/paises.h"
#include "catalog/tasas.h"
#include "catalog/unidades_medida.h"
#include "data/listas.h"
#include "records/mercaderias.h"
#include "records/proveedores.h"
#include "records/factura.h"

#include <memory>

namespace workbench {

extern std::unique_ptr<records::Factura> obj_factura;
extern std::unique_ptr<records::Proveedores> obj_proveedores;
extern std::unique_ptr<records::Mercaderias> obj_mercaderias;
extern std::unique_ptr<catalog::Aperturas> obj_apertura;
extern std::unique_ptr<catalog::Paises> obj_paises;
extern std::unique_ptr<catalog::Monedas> obj_monedas;
extern std::unique_ptr<catalog::TiposDocumento> obj_certif_dna;
extern std::unique_ptr<catalog::Tasas> obj_tasas;
extern std::unique_ptr<catalog::Glosas> obj_glosas;
extern std::unique_ptr<catalog::IndiceAlfabetico> obj_indice;
extern std::unique_ptr<catalog::Arancel> obj_arancel;
extern std::unique_ptr<catalog::UnidadesMedida> obj_uvf;

// The eight objects from obj_factura to obj_tasas, in that order, on their connections.
void crear_objetos();
// The four tariff objects, replacing (and releasing) those of an earlier call.
void crear_objetos_arancel();
// Releases all twelve (end of the run, tests).
void libero_objetos();

// The supplier list (foreign suppliers whose name is like "%velmora%") and the currency list.
void cargo_listas(data::Lista& proveedores, data::Lista& monedas);

} // namespace workbench
