/*
 * Answers each import question by asking the run's catalogue objects on every call, keeping
 * nothing between calls. Each method first gets its catalogue through objeto_de, so a catalogue
 * whose connection did not open raises data::ErrorBaseDatos instead of answering.
 */
#include "workbench/consultas_directas.h"

namespace workbench
{

bool ConsultasDirectas::mercaderia(int prov, const QString& codigo_merca, int* codigo, QString* ncm)
{
    auto& m = objeto_de(m_catalogos.mercaderias, "de mercaderias");
    // The goods object holds the row it loaded in its own fields, so codigo and p.ncm are read
    // from it right after a successful load; when the load fails the out parameters are left
    // untouched.
    if (!m.cargo_mercaderia_por_prov_y_codigo_merca(prov, codigo_merca)) return false;
    *codigo = m.codigo;
    *ncm = m.p.ncm;
    return true;
}

bool ConsultasDirectas::esta_posicion(const QString& posicion, const QDate& fecha)
{
    return objeto_de(m_catalogos.arancel, "del arancel").esta_posicion(posicion, fecha);
}

int ConsultasDirectas::pais_por_nombre(const QString& nombre)
{
    return objeto_de(m_catalogos.paises, "de paises").doy_codigo(nombre);
}

int ConsultasDirectas::pais_por_referencia(const QString& referencia)
{
    return objeto_de(m_catalogos.paises, "de paises").doy_referencia(referencia);
}

int ConsultasDirectas::pais_suelto(const QString& palabra, QString* motivo)
{
    // Called only for its check, which raises when the countries catalogue is missing; the loose
    // words themselves are read from the ADUANA connection.
    objeto_de(m_catalogos.paises, "de paises");
    // A new PaisesSueltos is built and loaded on every call, so each loose-word question reads its
    // data again.
    PaisesSueltos p;
    p.cargo(m_contexto.aduana());
    return p.busco(palabra, motivo);
}

QString ConsultasDirectas::nombre_pais(int codigo)
{
    return objeto_de(m_catalogos.paises, "de paises").doy_nombre(codigo);
}

int ConsultasDirectas::factura_existente(int prov, const QString& numero)
{
    return objeto_de(m_catalogos.facturas, "de facturas").doy_codigo(prov, numero, 0);
}

QString ConsultasDirectas::nombre_dni_generico(const QString& ncm, int prov)
{
    return objeto_de(m_catalogos.mercaderias, "de mercaderias").nombre_dni_generico_unico(ncm, prov);
}

int ConsultasDirectas::codigo_dni(const QString& nombre, const QString& ncm, int prov)
{
    return objeto_de(m_catalogos.mercaderias, "de mercaderias")
        .doy_codigo_DNI_por_Nombre_Prov_NCM(nombre, ncm, prov);
}

} // namespace workbench
