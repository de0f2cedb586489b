#pragma once
// The report object: loads a template by name (from the template store REPORT01/REPORT02, or a
// file in the current directory, downloading it from the web template folder when missing), takes
// the caller's datasets, prepares the report and exports it to a PDF file that it can open.
#include "report/datasets_reporte.h"
#include "report/motor_reporte.h"

#include <QByteArray>
#include <QString>
#include <memory>

namespace data
{
class Conexion;
class Base;
} // namespace data
namespace util
{
class ClienteHttps;
}

namespace report
{

class Reporte
{
public:
    // With a connection, templates are kept in its REPORT01 and REPORT02 tables.
    explicit Reporte(data::Conexion* almacen = nullptr);
    ~Reporte();
    Reporte(const Reporte&) = delete;
    Reporte& operator=(const Reporte&) = delete;

    std::unique_ptr<data::Base> bd; // the template store; none without one
    QString plantilla;
    QString archivo; // base name of the output file; empty: the template's name
    QString descripcion;
    QString directorio; // ends with a path separator when not empty
    QString extension;  // kind of the template
    QByteArray contenido;
    MotorReporte reporte;
    std::unique_ptr<util::ClienteHttps> cliente_web;
    bool abrir = false;
    bool fuentes_incrustadas = true;
    bool escala_impresion = true;
    bool sin_copia = false;
    DatasetsReporte datasets;
    // Whether the last exporto_pdf wrote its file.
    bool exportado = false;

    void nuevo();
    // Raises ErrorReporte for a name that is not a plain file name.
    void cargo_plantilla(const QString& nombre);
    void set_descripcion(const QString& descripcion);
    void set_directorio(const QString& directorio);
    void set_archivo(const QString& archivo);
    bool preparo();
    void set_abrir(bool valor) { abrir = valor; }
    QString exporto_pdf();

    // The template's address in the web template folder (setting "WEB_PLANTILLAS"); empty when
    // no folder is set. Only an https folder is used: a template fetched in the clear could be
    // changed on the way and would then be kept.
    static QString direccion_web(const QString& nombre);
    // Without a template store: the user's own copy of a template, in the configuration folder.
    static QString copia_de_usuario(const QString& nombre);
    // A template shipped inside the program; empty when there is none of that name.
    static QByteArray plantilla_incorporada(const QString& nombre);

    // Switches the opening of exported files off for the whole process (tests, batch runs).
    static void permito_abrir(bool permitir);
    // Base64 chunks of the store.
    static constexpr int kLargoTrozo = 200;
    static QStringList trozos(const QString& texto);

private:
    int doy_codigo_plantilla(const QString& nombre);
    // The template from the web folder, else the built-in one, into the store (or into contenido
    // without a store); *de_la_web tells which.
    bool descargo_plantilla(const QString& nombre, bool* de_la_web = nullptr);
    void salvo_plantilla(int codigo, const QString& texto);
    void leo_plantilla(const QString& nombre);
    void libero_datasets() { datasets.Clear(); }
};

} // namespace report
