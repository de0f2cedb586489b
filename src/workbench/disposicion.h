#pragma once
// Where a supplier's workbook keeps each field of an invoice line: the column of each of the seven
// fields, the row the lines start on and where an invoice ends. Its text form (the batch mode's
// --columnas), its checks, and its detection from a worksheet's heading row. No database, no
// widgets: the stored layout of each supplier is in columnas_proveedor.h.
//
//     Disposicion d = Disposicion::fija();            // B, C, D, F, G, I, J from row 2
//     const Deteccion det = detecto_disposicion(hoja); // what the headings say
//     if (const QString no = desajuste(hoja, d); !no.isEmpty()) ...   // the sheet does not fit
#include <QString>
#include <QVector>
#include <array>
#include <optional>

namespace workbook
{
class Hoja;
}

namespace workbench
{

// The fields of a line, in the order the page and the text form list them.
enum class Campo { Ncm, Codigo, Descripcion, Origen, Acuerdo, Cantidad, Valor };
inline constexpr int kCampos = 7;
inline constexpr std::array<Campo, kCampos> kListaCampos = {Campo::Ncm,    Campo::Codigo,  Campo::Descripcion,
                                                            Campo::Origen, Campo::Acuerdo, Campo::Cantidad,
                                                            Campo::Valor};

// The key of a field in the text form ("ncm", "codigo", ...) and its name for the clerk.
QString clave_campo(Campo c);
QString nombre_campo(Campo c);

// Where an invoice ends: at the first row without an article code, or at the row of its totals
// (a row without an article code whose text says "TOTAL" or "SUBTOTAL"; blank rows above it are
// skipped).
enum class FinFactura { CodigoVacio, Total };

struct Disposicion {
    std::array<int, kCampos> columnas{}; // from 1; 0: the workbook has no such column
    int desde = 2;                       // the row of the first line
    FinFactura fin = FinFactura::CodigoVacio;

    int columna(Campo c) const { return columnas[size_t(c)]; }
    void pongo(Campo c, int columna) { columnas[size_t(c)] = columna; }
    // The one layout every workbook was read in before layouts existed: B, C, D, F, G, I, J from
    // row 2, ending at the first empty article code.
    static Disposicion fija();
    // The text form: "ncm=B,codigo=C,descripcion=D,origen=F,acuerdo=G,cantidad=I,valor=J,desde=2"
    // (absent fields left out), with ",fin=total" when it ends at a totals row.
    QString texto() const;
    bool operator==(const Disposicion&) const = default;
};

// Column letters as the spreadsheet writes them: 1 "A", 27 "AA". numero_columna gives 0 for a text
// that is no column within the workbook limits.
QString letra_columna(int columna);
int numero_columna(const QString& letras);

// Why the layout cannot be used: a column named twice, no position or article code column, a
// column beyond ultima_columna (when not 0) or beyond the workbook limits, a start row below 1.
// Empty when it can.
QString problema_disposicion(const Disposicion& d, int ultima_columna = 0);

// Reads the text form; fields not named are absent. "fin=codigo" or "fin=total" chooses the end.
// nullopt with *error set when the text is not of that form or the layout has a problem.
std::optional<Disposicion> leo_disposicion(const QString& texto, QString* error);

// The field a heading names, regardless of case, accents and blanks ("Descripción", "QTY",
// "País de origen", "Posição"); nullopt for any other text, a unit price included.
std::optional<Campo> campo_de_titulo(const QString& titulo);

// What a worksheet's headings say. The heading row is the row among the first 30 that names the
// most fields (three at least); a row just below it that names fields too is a second heading
// row (merged heading cells above, their parts below), and the lines start under it.
struct Deteccion {
    int fila_titulos = 0; // 0: no heading row
    int filas_titulo = 0; // 1 or 2
    // The columns whose heading names each field.
    std::array<QVector<int>, kCampos> candidatos;
    // Every field named by exactly one column; a field named by none or by several is left out,
    // never guessed. desde under the headings; fin at a totals row when the sheet has one.
    Disposicion propuesta;

    bool hay_titulos() const { return fila_titulos > 0; }
    bool detectado(Campo c) const { return candidatos[size_t(c)].size() == 1; }
    bool ambiguo(Campo c) const { return candidatos[size_t(c)].size() > 1; }
    // The proposal can be read as it is: position and article code found.
    bool completa() const;
};
Deteccion detecto_disposicion(const workbook::Hoja& h);

// Whether row `fila` ends an invoice as the totals row under the layout: its article code cell is
// empty or says so, and one of its cells says "TOTAL" or "SUBTOTAL" as a word.
bool fila_de_totales(const workbook::Hoja& h, int fila, const Disposicion& d);

// Why the worksheet does not fit the layout, naming the field its headings put elsewhere; empty
// when it fits. A sheet without a heading row fits any layout: nothing there says otherwise.
QString desajuste(const workbook::Hoja& h, const Disposicion& d);
// The same with the sheet's detection at hand.
QString desajuste(const workbook::Hoja& h, const Disposicion& d, const Deteccion& det);

} // namespace workbench
