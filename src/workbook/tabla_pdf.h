#pragma once
// Inside the workbook layer: an invoice's line table rebuilt from the words of a PDF's pages and their
// boxes. No PDF library here: the reader hands in the words, so that the table part can be tested
// and fuzzed on its own.
//
// Words are grouped into text lines by their vertical middle; the table's heading line is the line
// that names the most fields of a line (three at least: titulos.h), with the lines just above or
// below it that continue its headings; each heading is a column, and the border between two columns
// is where the fewest words of the table's lines cross between the two headings (left-aligned texts
// and right-aligned figures alike). A line with an article code, a position or a figure is a row; a
// line with text only continues the nearest row (a wrapped description). The table runs over pages,
// with or without its headings repeated; page numbers, page headers and "continúa" lines are not
// rows. A totals, freight or insurance line ends it; those lines become its last rows.
//
// Figures are read in the convention of the document, decided from its own figures ("1.234,50" and
// "1,234.50", "1 234,50"); a figure that reads two ways stays a text that says so, never a guess.
#include <QString>
#include <vector>

namespace workbook
{

struct PalabraPdf {
    QString texto;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0; // its box, y growing down the page
};

struct PaginaPdf {
    std::vector<PalabraPdf> palabras;
};

struct CeldaPdf {
    enum class Clase { Vacia, Texto, Numero };
    Clase clase = Clase::Vacia;
    QString texto; // Texto: the text; Numero: empty, or the figure as written when it reads two ways
    double numero = 0;
    bool ambigua = false; // Numero read one of two ways: `otra` is the other
    double otra = 0;
};

struct FilaPdf {
    int pagina = 0;               // from 1
    int renglon = 0;              // the text line of the page, from 1
    std::vector<CeldaPdf> celdas; // by column, from the first
};

// One invoice: its number (empty when no page names one), its heading row and its rows, and why it
// cannot be read whole (a page of its table that could not be placed); empty when it can.
struct FacturaPdf {
    QString numero;
    FilaPdf titulos;
    std::vector<FilaPdf> filas;
    QString problema;
};

// The invoices of the document, one per invoice number heading its pages (one when none does).
// Throws ErrorLibro when no page holds a table with headings.
std::vector<FacturaPdf> armo_facturas(const std::vector<PaginaPdf>& paginas);

// A figure as written in an invoice; *valor set when it reads one way only under `decimal` (',' or
// '.'; 0 when the document decided none). Exposed for the tests.
enum class LecturaCifra { NoEsCifra, Una, Ambigua };
LecturaCifra leo_cifra(const QString& texto, char decimal, double* valor);

} // namespace workbook
