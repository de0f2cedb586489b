#pragma once
// One import from a workbook to the database, as the main window and the batch mode run it:
// reading, page preparation, corrections and the save of one invoice.
#include "util/errores.h"
#include "workbench/consultas.h"
#include "workbench/importacion.h"

#include <QDate>
#include <QString>
#include <QVector>
#include <functional>
#include <memory>
#include <stdexcept>

namespace records
{
class Mercaderias;
}

namespace workbench
{

class Contexto;
class Historial;
struct Disposicion;

// A failure that ends a reading or a save with a message for the user.
class ErrorImportacion : public util::Error
{
public:
    explicit ErrorImportacion(const QString& m, const QString& detalle = QString()) : util::Error(m, detalle)
    {
    }
};

// Progress of long work: the two bars (0-100) and a chance to process pending window events.
struct Progreso {
    std::function<void(int)> barra_total;
    std::function<void(int)> barra_detalle;
    std::function<void()> eventos;
    void uno(int v) const
    {
        if (barra_total) barra_total(v);
    }
    void dos(int v) const
    {
        if (barra_detalle) barra_detalle(v);
    }
    void procesa() const
    {
        if (eventos) eventos();
    }
};

// The header data an "Ingresar" takes from the window.
struct CabezalFactura {
    QString proveedor; // the supplier's name as the list shows it
    QString moneda;    // the currency's name as the list shows it
    QString condicion;
    QString lugar;
    QString fecha; // "dd/MM/yyyy" as typed in the page's date field
};

class Importador
{
public:
    // Works on the connections and catalogues of the run's context, which outlives it.
    explicit Importador(Contexto& contexto);
    ~Importador();

    // The answers to the import's questions (the form that reads in bulk once per run unless replaced).
    Consultas& consultas();
    void usa_consultas(std::unique_ptr<Consultas> q);

    // Code of the supplier with this exact name; 0 when none.
    int codigo_proveedor(const QString& nombre);

    // Reads every worksheet into an invoice in the built-in layout; throws ErrorImportacion
    // (facturas left empty).
    void leo_libro(const QString& path, int proveedor, FacturasImportadas& facturas, const Progreso& p,
                   const QDate& hoy);
    // The same in a supplier's layout. A worksheet whose headings put a field where the layout does
    // not read it gives no invoice and is named in facturas.desajustadas.
    void leo_libro(const QString& path, int proveedor, const Disposicion& disposicion,
                   FacturasImportadas& facturas, const Progreso& p, const QDate& hoy);
    // Status of every line, generic goods names, whether the invoice exists.
    void preparo(FacturaImportada& f, int proveedor);

    // Corrections of lines (indexes into the invoice's lines).
    void corrijo_ncm(FacturaImportada& f, const QVector<int>& lineas, const QString& ncm, int proveedor,
                     const QDate& hoy);
    void corrijo_origen(FacturaImportada& f, const QVector<int>& lineas, const QString& nombre_pais);

    // "Ingresar": goods, header and lines in one transaction. Returns the invoice code; on failure
    // everything is rolled back and ErrorImportacion carries the message.
    int guardo(FacturaImportada& f, int proveedor, const CabezalFactura& c, const Progreso& p);
    // How many lines' goods records a save reads at once (1,000 by default); 0: each line its own.
    void leo_mercaderias_en_bloque(int lineas) { m_lineas_por_lectura = lineas; }
    // How many rows a save writes with one statement where it writes in bulk (new goods, the
    // invoice's lines; 500 by default); 0: the line-by-line form, the reference of the bulk one.
    void escribo_en_bloque(int filas) { m_filas_por_sentencia = filas; }

private:
    // The goods step of one line (index i) one by one: load or create, then save.
    void guardo_mercaderia(records::Mercaderias& merc, LineaImportada& it, int i, int proveedor);

    Contexto& m_contexto;
    std::unique_ptr<Consultas> m_q;
    // The import history the saves write to, its tables checked once per importer.
    std::unique_ptr<Historial> m_historial;
    int m_lineas_por_lectura = 1000;
    int m_filas_por_sentencia = 500;
};

} // namespace workbench
