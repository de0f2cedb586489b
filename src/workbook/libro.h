#pragma once
// Workbook readers: what the import needs from a supplier's workbook, whatever program wrote it.
//
//   std::unique_ptr<workbook::Libro> libro = workbook::Libro::abro(ruta);   // throws ErrorLibro
//   for (int k = 1; k <= libro->hojas(); ++k) {
//       std::shared_ptr<const workbook::Hoja> hoja = libro->hoja(k);        // throws ErrorLibro
//       QString numero = hoja->nombre();
//       for (int fila = 2; !hoja->celda(fila, 3).vacia(); ++fila)
//           QString codigo = hoja->celda(fila, 3).texto();
//   }
//
// The format is recognised by the content of the file, never by its name: Office Open XML
// (.xlsx, .xlsm), OpenDocument (.ods), legacy Excel 5.0/95 and 97-2003 (.xls), the last two also
// when encrypted with Excel's built-in password, PDF invoices with a text layer (one worksheet per
// invoice: tabla_pdf.h), and CSV (comma, semicolon or tab; UTF-8, UTF-16 or
// UTF-32 by byte order mark, else UTF-8 or Windows-1252 by content).
// A file whose name says workbook (.xlsx, .xlsm, .xls, .ods) but whose content is neither a package
// nor a compound document is refused, not read as CSV; so are a .pdf that is no PDF and an empty file.
//
// Worksheets, rows and columns count from 1, as the spreadsheet's Worksheets(k) and Cells(row, col).
// Worksheets come in workbook order, hidden ones included; chart sheets are not worksheets.
//
// A workbook is outside input: every failure (not a workbook, damaged package, malformed XML,
// absurd dimensions, more cells or inflated data than the limits below) throws ErrorLibro with a
// message for the user, and never leaves a half-read worksheet behind.
#include "util/errores.h"
#include "workbook/memoria_rapida.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <vector>

namespace workbook
{

// Filters of the open dialog (Qt form, UTF-8): the spreadsheet program's workbooks, then every
// kind this reader takes.
// The file dialog's filters: every format read, then each, then any file.
inline constexpr const char* FILTROS_LIBRO =
    "Libros de cálculo y facturas PDF (*.xlsx *.xlsm *.xls *.ods *.csv *.pdf);;Excel (*.xlsx *.xlsm *.xls);;"
    "OpenDocument (*.ods);;Texto separado por comas o punto y coma (*.csv);;Facturas PDF (*.pdf);;"
    "Todos los archivos (*)";

// Limits that keep a hostile file from exhausting the machine.
inline constexpr int MAX_FILAS = 1048576;
inline constexpr int MAX_COLUMNAS = 16384;
inline constexpr std::int64_t MAX_CELDAS_HOJA = 5'000'000;            // non-empty cells of one worksheet
inline constexpr std::int64_t MAX_CELDAS_LIBRO = 20'000'000;          // held at once by one workbook
inline constexpr std::int64_t MAX_INFLADO = 256LL * 1024 * 1024;      // bytes inflated from a worksheet
inline constexpr std::int64_t MAX_INFLADO_CHICO = 64LL * 1024 * 1024; // from relations, workbook, styles
inline constexpr std::int64_t MAX_ARCHIVO = 1024LL * 1024 * 1024;     // size of the file itself
inline constexpr int MAX_PAGINAS_PDF = 2000;
inline constexpr std::int64_t MAX_PALABRAS_PDF = 2'000'000; // words of text of the whole PDF
inline constexpr int MAX_SEGUNDOS_PDF = 60;                 // to take the text out of its pages

class ErrorLibro : public util::Error
{
public:
    explicit ErrorLibro(const QString& mensaje) : util::Error(mensaje) {}
};

enum class Tipo : std::uint8_t { Vacia, Texto, Numero, Booleano, Fecha, Error };

// One cell's value. A formula gives its stored result (never recalculated). An empty text is an
// empty cell.
struct Celda {
    Tipo tipo = Tipo::Vacia;
    // Numero: the number. Booleano: 1 or 0. Fecha: the serial day (days since 30/12/1899, the
    // fraction is the time of day), as the spreadsheet keeps dates.
    double numero = 0;
    QString cadena; // Texto: the text; Error: the error's text ("#N/A", "#DIV/0!", ...)

    bool vacia() const { return tipo == Tipo::Vacia; }
    // The value converted to text, as the broker's regional settings write it: empty for an
    // empty cell; numbers by texto_numero; dates by texto_fecha; booleans "True"/"False"; texts
    // and errors as they are.
    QString texto() const&;
    // The same from a cell about to go (hoja->celda(f, c).texto()): its text is moved out, not copied.
    QString texto() &&;
    // Fecha only (invalid otherwise).
    QDateTime fecha() const;
};

// 8517627700 for whole numbers; otherwise the shortest form that reads back to the same number,
// with "," as the decimal separator: 1234,5 / 0,1 / -2,75 / 1,5E-10.
QString texto_numero(double v);
// "dd/MM/yyyy", with " HH:mm:ss" when the serial day has a time part.
QString texto_fecha(double serial);
// The serial day of a date and time (days since 30/12/1899).
double serial_de(const QDateTime& dt);

// One worksheet, fully read. Cheap to keep: only non-empty cells are stored.
class Hoja
{
public:
    const QString& nombre() const { return nombre_; }
    // Last row holding a non-empty cell (0 for an empty worksheet).
    int filas() const { return int(inicio_.size()) - 1; }
    // Last column of that row holding a non-empty cell (0 when the row is empty).
    int columnas(int fila) const;
    // The cell at (fila, columna), both from 1; outside the used range an empty cell.
    Celda celda(int fila, int columna) const;
    Tipo tipo(int fila, int columna) const;
    std::int64_t celdas() const { return std::int64_t(entradas_.size()); }

private:
    friend class ArmadoHoja;
    // Texto and Error cells hold a shared text (base_[texto()]) or, when `propio`, the worksheet's
    // own text of largo() bytes from textos_[texto()]; the other types hold their number, whose
    // bits take both words: 12 bytes a cell.
    struct Entrada {
        std::array<std::uint32_t, 2> valor;
        std::uint16_t columna;
        Tipo tipo;
        bool propio;
        double numero() const { return std::bit_cast<double>(valor); }
        std::uint32_t texto() const { return valor[0]; }
        std::uint32_t largo() const { return valor[1]; }
    };
    const Entrada* busco(int fila, int columna) const;

    QString nombre_;
    std::vector<std::uint32_t> inicio_; // first entry of each row, rows 1..filas() plus an end mark
    std::vector<Entrada, detalle::AsignadorGrande<Entrada>> entradas_;
    QStringList base_; // texts shared by the worksheets (an .xlsx's shared strings)
    // The worksheet's own texts in UTF-8, one after another.
    detalle::BytesGrandes textos_;
};

class Libro
{
public:
    // Opens the workbook at `ruta`; the format is recognised by content. Throws ErrorLibro.
    static std::unique_ptr<Libro> abro(const QString& ruta);
    // The same from bytes in memory (named `nombre`, which names the worksheet of a CSV).
    static std::unique_ptr<Libro> abro_datos(const QByteArray& datos, const QString& nombre);

    virtual ~Libro() = default;
    int hojas() const { return int(nombres_.size()); }
    // Name of worksheet k (from 1), exactly as the workbook holds it.
    QString nombre(int k) const { return nombres_.at(k - 1); }
    // Reads worksheet k (from 1). Formats that keep worksheets apart (.xlsx) read them on demand
    // and keep only the last one read; the others read everything when opened. Throws ErrorLibro.
    std::shared_ptr<const Hoja> hoja(int k);
    // Documents without columns of their own (a PDF): where row `fila` of worksheet k came from
    // ("página 2, renglón 14"), empty for a workbook; why worksheet k cannot be read whole, empty
    // when it can; and whether the columns are found by their headings, never by fixed letters.
    virtual QString origen(int k, int fila) const
    {
        Q_UNUSED(k);
        Q_UNUSED(fila);
        return {};
    }
    virtual QString problema(int k) const
    {
        Q_UNUSED(k);
        return {};
    }
    virtual bool columnas_por_titulos() const { return false; }
    // A figure the document does not say how to read ("1,234" in a PDF whose figures tell no decimal
    // separator): the cell holds one reading, and this says it and the other ("«1,234»: se leyó
    // 1,234, podría ser 1234"); empty for every other cell.
    virtual QString aviso(int k, int fila, int columna) const
    {
        Q_UNUSED(k);
        Q_UNUSED(fila);
        Q_UNUSED(columna);
        return {};
    }

protected:
    Libro() = default;
    virtual std::shared_ptr<const Hoja> leo_hoja(int k) = 0;
    QStringList nombres_;
};

// Inline: the import and the bench read every cell through these.
inline const Hoja::Entrada* Hoja::busco(int fila, int columna) const
{
    if (fila < 1 || fila > filas() || columna < 1) return nullptr;
    const Entrada* const a = entradas_.data() + inicio_[std::size_t(fila) - 1];
    const Entrada* const b = entradas_.data() + inicio_[std::size_t(fila)];
    // Rows are short and usually dense: try the direct position first.
    if (b - a >= columna && a[columna - 1].columna == columna) return &a[columna - 1];
    const Entrada* const e =
        std::lower_bound(a, b, columna, [](const Entrada& e, int c) { return e.columna < c; });
    return e != b && e->columna == columna ? e : nullptr;
}

inline Celda Hoja::celda(int fila, int columna) const
{
    const Entrada* e = busco(fila, columna);
    if (!e) return {};
    if (e->tipo != Tipo::Texto && e->tipo != Tipo::Error) return {e->tipo, e->numero(), {}};
    if (e->propio) return {e->tipo, 0, QString::fromUtf8(textos_.data() + e->texto(), qsizetype(e->largo()))};
    return {e->tipo, 0, base_.at(e->texto())};
}

inline QString Celda::texto() &&
{
    if (tipo == Tipo::Texto || tipo == Tipo::Error) return std::move(cadena);
    return std::as_const(*this).texto();
}

} // namespace workbook
