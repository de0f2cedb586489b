/*
 * Builds the run's record and catalogue objects as AlUsar wrappers around factories bound to their
 * connection, and reads the two start-up lists. creo turns a failed construction into null, and
 * renuevo replaces every wrapper. preparo_importacion forces the objects an import needs, and
 * cargo_listas reads the suppliers straight from DUA before it falls back to the supplier object.
 */
#include "workbench/catalogos.h"

#include "data/base.h"

#include <QDateTime>

namespace workbench
{

namespace
{

// A catalogue whose connection is not open is still created; a schema step that fails there
// must not stop the program.
template <class T, class... A> AlUsar<T> creo(A... a)
{
    // The arguments (connection pointers and flags) are captured by copy so that the factory can
    // run later. A constructor that throws yields null, and AlUsar then calls the factory again at
    // the next use.
    return AlUsar<T>([a...]() -> std::unique_ptr<T> {
        try {
            return std::make_unique<T>(a...);
        } catch (const std::exception&) {
            return nullptr;
        }
    });
}

} // namespace

Catalogos::Catalogos(data::Conexion& dua, data::Conexion& aduana)
{
    renuevo(dua, aduana);
}

void Catalogos::renuevo(data::Conexion& dua, data::Conexion& aduana)
{
    // Released in the reverse order of their creation, as the destructor does.
    unidades_medida.reset();
    arancel.reset();
    indice_alfabetico.reset();
    glosas.reset();
    tasas.reset();
    tipos_documento.reset();
    monedas.reset();
    paises.reset();
    aperturas.reset();
    mercaderias.reset();
    proveedores.reset();
    facturas.reset();

    facturas = creo<records::Facturas>(&dua);
    proveedores = creo<records::Proveedores>(&dua);
    mercaderias = creo<records::Mercaderias>(&dua);
    aperturas = creo<catalog::Aperturas>(&aduana);
    paises = creo<catalog::Paises>(&aduana);
    monedas = creo<catalog::Monedas>(&aduana, false);
    tipos_documento = creo<catalog::TiposDocumento>(&aduana);
    tasas = creo<catalog::Tasas>(&aduana);
    glosas = creo<catalog::Glosas>(&aduana);
    indice_alfabetico = creo<catalog::IndiceAlfabetico>(&aduana);
    arancel = creo<catalog::Arancel>(&aduana);
    unidades_medida = creo<catalog::UnidadesMedida>(&aduana, false);
    this->dua = &dua;
}

Catalogos::~Catalogos() = default;

void Catalogos::preparo_importacion() const
{
    // get() forces creation and its pointer is discarded; one that comes back null is tried again
    // at its next use.
    facturas.get();
    proveedores.get();
    mercaderias.get();
    paises.get();
    monedas.get();
}

ListasPrincipales cargo_listas(const Catalogos& c)
{
    ListasPrincipales listas;
    const QString velmora =
        QStringLiteral("nombre like ") + data::texto_sql(QStringLiteral("%velmora%"), true, true);
    std::optional<data::Opciones> leidos;
    if (c.dua && c.dua->conectada()) {
        try {
            // The read goes through a plain Base on the DUA connection, so the Proveedores object,
            // and the column changes it makes, are not created just for the list.
            data::Base b(c.dua);
            leidos = records::Proveedores::extranjeros(b, QDateTime::currentDateTime(), velmora);
        } catch (const std::exception&) {
            // A table without the program's columns yet: its store adds them.
        }
    }
    // This runs only when the direct read failed or DUA is closed; testing c.proveedores already
    // creates the object.
    if (!leidos && c.proveedores) {
        try {
            leidos = c.proveedores->extranjeros(QDateTime::currentDateTime(), velmora);
        } catch (const std::exception&) {
        }
    }
    listas.proveedores = leidos.value_or(data::Opciones{});
    // Testing c.monedas creates the currency object; a failing read leaves an empty list.
    if (c.monedas) {
        try {
            listas.monedas = c.monedas->opciones();
        } catch (const std::exception&) {
            listas.monedas.clear();
        }
    }
    return listas;
}

} // namespace workbench
