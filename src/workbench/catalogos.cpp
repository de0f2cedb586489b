#include "workbench/catalogos.h"

#include "data/consulta.h"
#include "workbench/conexiones.h"

#include <QDateTime>

namespace workbench {

std::unique_ptr<records::Factura> obj_factura;
std::unique_ptr<records::Proveedores> obj_proveedores;
std::unique_ptr<records::Mercaderias> obj_mercaderias;
std::unique_ptr<catalog::Aperturas> obj_apertura;
std::unique_ptr<catalog::Paises> obj_paises;
std::unique_ptr<catalog::Monedas> obj_monedas;
std::unique_ptr<catalog::TiposDocumento> obj_certif_dna;
std::unique_ptr<catalog::Tasas> obj_tasas;
std::unique_ptr<catalog::Glosas> obj_glosas;
std::unique_ptr<catalog::IndiceAlfabetico> obj_indice;
std::unique_ptr<catalog::Arancel> obj_arancel;
std::unique_ptr<catalog::UnidadesMedida> obj_uvf;

namespace {

// A catalogue whose connection is not open is still created; a schema step that fails there
// must not stop the program from starting.
template <class T, class... A>
std::unique_ptr<T> creo(A&&... a)
{
    try {
        return std::make_unique<T>(std::forward<A>(a)...);
    } catch (const std::exception&) {
        return nullptr;
    }
}

} // namespace

void crear_objetos()
{
    obj_factura = creo<records::Factura>(conn_dua);
    obj_proveedores = creo<records::Proveedores>(conn_dua);
    obj_mercaderias = creo<records::Mercaderias>(conn_dua);
    obj_apertura = creo<catalog::Aperturas>(conn_aduana);
    obj_paises = creo<catalog::Paises>(conn_aduana);
    obj_monedas = creo<catalog::Monedas>(conn_aduana, false);
    obj_certif_dna = creo<catalog::TiposDocumento>(conn_aduana);
    obj_tasas = creo<catalog::Tasas>(conn_aduana);
}

void crear_objetos_arancel()
{
    obj_glosas.reset();
    obj_indice.reset();
    obj_arancel.reset();
    obj_uvf.reset();
    obj_glosas = creo<catalog::Glosas>(conn_aduana);
    obj_indice = creo<catalog::IndiceAlfabetico>(conn_aduana);
    obj_arancel = creo<catalog::Arancel>(conn_aduana, conn_aduana ? conn_aduana->TipoMotor : QString());
    obj_uvf = creo<catalog::UnidadesMedida>(conn_aduana, false);
}

void libero_objetos()
{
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

void cargo_listas(data::Lista& proveedores, data::Lista& monedas)
{
    if (obj_proveedores) {
        try {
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
