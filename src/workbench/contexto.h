#pragma once
// What one run of the program shares: the two connections, the record and catalogue objects on
// them, and the report object of the tariff print. main and each command-line entry point build
// one and hand it to the windows and to the importer; nothing else keeps any of it for the
// process.
//
//     workbench::Contexto contexto;               // opens DUA and ADUANA, creates the catalogues
//     app::VentanaImportacion ventana(contexto);
#include "workbench/catalogos.h"
#include "workbench/conexiones.h"

#include <memory>

namespace report
{
class Reporte;
}

namespace workbench
{

class Sugerencias;
class TextosArancel;

class Contexto
{
public:
    Contexto();
    ~Contexto();
    Contexto(const Contexto&) = delete;
    Contexto& operator=(const Contexto&) = delete;

    data::Conexion& dua() { return m_conexiones.dua; }
    data::Conexion& aduana() { return m_conexiones.aduana; }
    const Conexiones& conexiones() const { return m_conexiones; }
    Catalogos& catalogos() { return m_catalogos; }
    // Connects again a database that did not open; when one opens the catalogues are created
    // anew on it. Whether one opened now.
    bool reintento();

    // The report object of the tariff print, created at its first use: its templates are kept in
    // DUA's REPORT01/REPORT02 when DUA is open and has them, else as files in the current directory.
    report::Reporte& reporte();

    // The tariff's texts, index and validity in memory, and the suggested positions learnt from the
    // goods catalogue; read at their first use, null when their database is not open or the read
    // failed (the data layer has reported it).
    const TextosArancel* textos_arancel();
    Sugerencias* sugerencias();
    // The same when already read, without reading them.
    Sugerencias* sugerencias_leidas() { return m_sugerencias.get(); }

private:
    Conexiones m_conexiones;
    Catalogos m_catalogos; // released before the connections they stand on
    std::unique_ptr<report::Reporte> m_reporte;
    std::unique_ptr<TextosArancel> m_textos_arancel;
    std::unique_ptr<Sugerencias> m_sugerencias; // learns from m_textos_arancel
    bool m_textos_leidos = false, m_sugerencias_leidas = false;
};

} // namespace workbench
