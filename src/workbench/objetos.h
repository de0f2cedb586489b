#pragma once
// The record and catalogue objects shared by every window for the whole run, on the two
// process-wide connections.
#include "catalog/ob_aperturas.h"
#include "catalog/ob_arancel.h"
#include "catalog/ob_glosas.h"
#include "catalog/ob_indice.h"
#include "catalog/obj_certif_dna.h"
#include "catalog/obj_monedas.h"
#include "catalog/obj_paises.h"
#include "catalog/obj_tasas.h"
#include "catalog/obj_uvf.h"
#include "data/lista.h"
#include "records/dua_mercaderias.h"
#include "records/dua_proveedores.h"
#include "records/ob_factura.h"

#include <memory>

namespace workbench {

extern std::unique_ptr<records::factura> obj_factura;
extern std::unique_ptr<records::proveedores> obj_proveedores;
extern std::unique_ptr<records::mercaderias> obj_mercaderias;
extern std::unique_ptr<catalog::apertura> obj_apertura;
extern std::unique_ptr<catalog::TPaises> obj_paises;
extern std::unique_ptr<catalog::Tmonedas> obj_monedas;
extern std::unique_ptr<catalog::TCertif_dna> obj_certif_dna;
extern std::unique_ptr<catalog::TTasas> obj_tasas;
extern std::unique_ptr<catalog::glosas> obj_glosas;
extern std::unique_ptr<catalog::indice> obj_indice;
extern std::unique_ptr<catalog::arancel> obj_arancel;
extern std::unique_ptr<catalog::TUvf> obj_uvf;

// The eight objects from obj_factura to obj_tasas, in that order, on their connections.
void crear_objetos();
// The four tariff objects, replacing (and releasing) those of an earlier call.
void crear_objetos_arancel();
// Releases all twelve (end of the run, tests).
void libero_objetos();

// The supplier list (foreign suppliers whose name is like "%velmora%") and the currency list.
void cargo_listas(data::TLista& proveedores, data::TLista& monedas);

} // namespace workbench
