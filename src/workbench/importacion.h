#pragma once
// The in-memory model of one import: invoices read from a workbook, each with its lines and checks.
#include "workbench/disposicion.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>
#include <memory>
#include <vector>

namespace workbench
{

// A problem of one line: the field whose cell holds it, whether it keeps the invoice from being saved
// (else the clerk confirms it on saving) and what it says, quoting the cell.
struct ProblemaLinea {
    Campo campo = Campo::Codigo;
    bool bloquea = true;
    QString mensaje;
    bool operator==(const ProblemaLinea&) const = default;
};

// One line of an imported invoice.
// The status of a line, as its icon shows it: new goods, known goods, a blocking error, a position
// that differs from the goods record, a figure or reading to confirm when saving.
enum class EstadoLinea { Nueva = 1, Conocida = 2, Error = 3, NcmDistinto = 4, Advertencia = 5 };
// The number the batch output has always given a status ("CodError"): a warning is 4, as a
// position that differs.
constexpr int codigo_de_estado(EstadoLinea e)
{
    return e == EstadoLinea::Advertencia ? 4 : int(e);
}

class LineaImportada
{
public:
    QString codigo;
    QString descripcion;
    QString ncm;
    bool ncm_valido = false;
    bool ncm_cambiado = false;
    QString ncm_excel;
    double cantidad = 0.0;
    double valor = 0.0;
    int origen = 0;
    bool origen_valido = false;
    bool mercosur = false;
    QString nombre_origen;
    // Why the origin word names no country when it names two; empty otherwise.
    QString origen_motivo;
    int mercaderia = 0;
    int generico_dni = 0;
    QString error;
    EstadoLinea estado = EstadoLinea::Nueva;
    // The status as the batch output gives it.
    int cod_error() const { return codigo_de_estado(estado); }
    bool ncm_completo = false;
    // Whether the quantity and value cells converted as a whole; a line with a number that did not
    // is blocked instead of carrying a silently wrong figure.
    bool cantidad_valida = true;
    bool valor_valido = true;
    // The generic goods name shown in the page's "DNI" column.
    QString nombre_dni;
    // Figures written as text that read two ways, each quoting its cell: warnings.
    QStringList avisos_cifras;
    // A figure to confirm before saving (negative quantity or value, zero value); empty when none.
    QString advertencia;
    // The workbook row it was read from; for a PDF also where that is in it ("página 2, renglón 14").
    int fila = 0;
    QString donde;
    // The cells as the workbook wrote them, for the messages and for the page where a position or a
    // figure could not be read.
    QString celda_ncm;
    QString celda_origen;
    QString celda_cantidad;
    QString celda_valor;
    // Problems found while reading the row, kept through corrections: each is one more entry of
    // problemas (a blocking one blocks the line, the others are confirmed on saving).
    QVector<ProblemaLinea> problemas_lectura;
    // Every problem of the line as valido_item last found them, in the order of the row's cells.
    QVector<ProblemaLinea> problemas;
};

// The longest article code the goods catalogue keeps: a longer one is never cut (two articles
// would share a goods record) but blocks its line.
inline constexpr int kLargoCodigoArticulo = 30;
// The description a save stores: the rest is cut, and the page says so.
inline constexpr int kLargoDescripcion = 45;

class LineasImportadas
{
public:
    LineaImportada& add();
    LineaImportada& get_item(int i) { return *m_items.at(size_t(i)); }
    const LineaImportada& get_item(int i) const { return *m_items.at(size_t(i)); }
    int Count() const { return int(m_items.size()); }

private:
    std::vector<std::unique_ptr<LineaImportada>> m_items;
};

class FacturaImportada
{
public:
    // The invoice's number is its worksheet's name, cut to what the invoice header keeps
    // (kLargoNumero characters, on a character boundary); hoja is the name whole.
    static constexpr int kLargoNumero = 30;
    QString numero;
    QString hoja;
    LineasImportadas lineas;
    bool existe = false;
    int codigo_guardado = 0; // the stored invoice's code, when it exists
    // The row that ended the invoice (column C empty) and the workbook rows from there on that hold
    // data, with the rows above the first line (fila_desde) that read as lines: they were not
    // read, and the clerk is told so.
    int fila_desde = 2;
    int fila_fin = 0;
    QVector<int> filas_no_leidas;
    // How the invoice's end was found: the column of the article code, or its totals row.
    int columna_codigo = 3;
    // The columns the other fields named in the error list were read from (0: not read).
    int columna_descripcion = 4;
    int columna_ncm = 2;
    int columna_origen = 6;
    int columna_cantidad = 9;
    int columna_valor = 10;
    bool fin_en_totales = false;
    // The workbook it was read from (file name, SHA-256 of its bytes) and, when a workbook with
    // that content was imported before, the newest such import: when, and its invoice's code.
    QString archivo;
    QString hash_libro;
    QDateTime ya_ingresada_el;
    int ya_ingresada_factura = 0;
};

// A worksheet that gave no invoice, and why.
struct HojaOmitida {
    QString nombre;
    QString motivo;
};

class FacturasImportadas
{
public:
    FacturaImportada& add();
    FacturaImportada& get_item(int i) { return *m_f.at(size_t(i)); }
    const FacturaImportada& get_item(int i) const { return *m_f.at(size_t(i)); }
    int Count() const { return int(m_f.size()); }
    const FacturaImportada* por_numero(const QString& numero) const
    {
        for (const auto& f : m_f)
            if (f->numero == numero) return f.get();
        return nullptr;
    }
    void Clear()
    {
        m_f.clear();
        omitidas.clear();
        desajustadas.clear();
    }
    // Worksheets read as no invoice, with the reason (no lines, a name another sheet's cuts to), in
    // workbook order.
    QVector<HojaOmitida> omitidas;
    // Worksheets whose headings put a field where the layout does not read it: not read at all.
    QVector<HojaOmitida> desajustadas;

private:
    std::vector<std::unique_ptr<FacturaImportada>> m_f;
};

} // namespace workbench
