// Invoices that arrive as PDF: poppler gives each page's words with their boxes, tabla_pdf.cpp
// rebuilds the line table, and each invoice of the document becomes a worksheet named after its
// number, the headings in row 1 and the lines from row 2.
#include "workbook/armado.h"
#include "workbook/tabla_pdf.h"

#include <QElapsedTimer>
#include <limits>
#include <map>
#include <mutex>
#include <poppler-document.h>
#include <poppler-global.h>
#include <poppler-page.h>
#include <tuple>

namespace workbook
{

namespace
{

// What poppler says while it loads a document, for the message of a damaged one. Its error hook is
// process-wide: loads take turns.
std::mutex turno_poppler;
// Holds only the latest message from poppler. It is cleared before each load and read only while
// turno_poppler is held, so one load never sees another load's message.
QString ultimo_error_poppler;

// Poppler's debug error hook: each call overwrites the previous message, so a failed load reports
// the last thing poppler said, trimmed.
void anoto_error(const std::string& mensaje, void*)
{
    ultimo_error_poppler = QString::fromStdString(mensaje).trimmed();
}

QString texto_poppler(const poppler::ustring& u)
{
    // UTF-16 units as the PDF's fonts map them: a pair may be broken.
    return texto_bien_formado(
        QString::fromUtf16(reinterpret_cast<const char16_t*>(u.data()), qsizetype(u.size())));
}

// One worksheet per invoice, numbered from 1 in the order agrego_factura adds them; origenes_ and
// problemas_ are indexed by worksheet number minus one.
class LibroPdf : public LibroLeido
{
public:
    // Row 1 holds the headings and row i+2 holds line i, so row r maps to origin entry r-1; for
    // example, row 3 of worksheet 2 is the second line of the second invoice. A row outside the
    // worksheet gives an empty text, while a worksheet number outside the book makes at() throw.
    QString origen(int k, int fila) const override
    {
        const auto& o = origenes_.at(std::size_t(k - 1));
        if (fila < 1 || fila > int(o.size())) return {};
        const auto [pagina, renglon] = o[std::size_t(fila - 1)];
        return QStringLiteral("página %1, renglón %2").arg(pagina).arg(renglon);
    }
    // QStringList::value gives an empty string for a worksheet number outside the list.
    QString problema(int k) const override { return problemas_.value(k - 1); }
    bool columnas_por_titulos() const override { return true; }
    QString aviso(int k, int fila, int columna) const override
    {
        // Only ambiguous cells have an entry, so every other cell gives an empty warning.
        const auto a = avisos_.find({k, fila, columna});
        return a == avisos_.end() ? QString() : a->second;
    }

    void agrego_factura(FacturaPdf& f, const QString& nombre_archivo, std::int64_t* total)
    {
        // An invoice without a number takes the file's name for its worksheet.
        const QString nombre = f.numero.isEmpty() ? nombre_archivo : f.numero;
        ArmadoHoja armado(nombre, {}, total);
        std::vector<std::pair<int, int>> origen;
        // Computed before origenes_ grows at the end of this method, so it equals the number this
        // worksheet gets and matches the index that origen() and problema() use.
        const int hoja = int(origenes_.size()) + 1;
        auto pongo = [&](int fila, const FilaPdf& f) {
            for (std::size_t k = 0; k < f.celdas.size(); ++k) {
                const CeldaPdf& c = f.celdas[k];
                // An ambiguous cell never gets its text stored: if it is a number, the value read
                // is stored and the warning names the other reading.
                if (c.clase == CeldaPdf::Clase::Numero) armado.numero(fila, int(k) + 1, c.numero);
                if (c.ambigua)
                    avisos_[{hoja, fila, int(k) + 1}] = QStringLiteral("«%1»: se leyó %2, podría ser %3")
                                                            .arg(c.texto, escrita(c.numero), escrita(c.otra));
                else if (c.clase == CeldaPdf::Clase::Texto)
                    armado.texto(fila, int(k) + 1, c.texto);
            }
            // One origin per row, added in row order, so position fila-1 matches the row.
            origen.emplace_back(f.pagina, f.renglon);
        };
        pongo(1, f.titulos);
        for (std::size_t i = 0; i < f.filas.size(); ++i)
            pongo(int(i) + 2, f.filas[i]);
        // The origin and problem are pushed only after the worksheet is added, keeping all three
        // lists the same length.
        agrego(armado.termino());
        origenes_.push_back(std::move(origen));
        problemas_ << f.problema;
    }

private:
    // A figure as the region writes it: comma for decimals, no grouping, no trailing zeros.
    static QString escrita(double v)
    {
        // For example, 12.5 gives "12.500000", then "12.5" after the zeros are dropped, then
        // "12,5"; 3.0 becomes "3." and then "3".
        QString t = QString::number(v, 'f', 6);
        while (t.endsWith(QLatin1Char('0')))
            t.chop(1);
        if (t.endsWith(QLatin1Char('.'))) t.chop(1);
        return t.replace(QLatin1Char('.'), QLatin1Char(','));
    }

    std::vector<std::vector<std::pair<int, int>>> origenes_;
    std::map<std::tuple<int, int, int>, QString> avisos_; // by worksheet, row, column
    QStringList problemas_;
};

} // namespace

bool es_pdf(const QByteArray& datos)
{
    // Readers accept the header anywhere in the first kilobyte.
    return datos.left(1024).contains("%PDF-");
}

std::unique_ptr<Libro> abro_pdf(const QByteArray& datos, const QString& nombre)
{
    // The size is passed to poppler as an int below.
    if (datos.size() > std::numeric_limits<int>::max())
        throw ErrorLibro(QStringLiteral("El PDF es demasiado grande (%1 bytes).").arg(datos.size()));
    QElapsedTimer reloj;
    reloj.start();
    std::vector<PaginaPdf> paginas;
    {
        // The lock covers setting the hook, loading, and reading every page, so the hook and the
        // message belong to this load alone.
        const std::lock_guard<std::mutex> turno(turno_poppler);
        ultimo_error_poppler.clear();
        poppler::set_debug_error_function(anoto_error, nullptr);
        const std::unique_ptr<poppler::document> doc(
            poppler::document::load_from_raw_data(datos.constData(), int(datos.size())));
        // When poppler logged nothing, a generic cause is given instead.
        if (!doc)
            throw ErrorLibro(QStringLiteral("El PDF está dañado y no se puede leer: %1")
                                 .arg(ultimo_error_poppler.isEmpty()
                                          ? QStringLiteral("su estructura no es la de un PDF")
                                          : ultimo_error_poppler));
        if (doc->is_locked())
            throw ErrorLibro(QStringLiteral("El PDF está protegido con contraseña: no se puede leer. Pida al "
                                            "proveedor la factura sin contraseña o su planilla."));
        const int n = doc->pages();
        if (n <= 0)
            throw ErrorLibro(QStringLiteral("El PDF está dañado y no se puede leer: no tiene páginas."));
        if (n > MAX_PAGINAS_PDF)
            throw ErrorLibro(
                QStringLiteral("El PDF tiene %1 páginas; se leen hasta %2.").arg(n).arg(MAX_PAGINAS_PDF));
        // Words are counted across all pages and checked after each page, as is the elapsed time:
        // one page can pass either limit before the throw, and a slow page is never interrupted.
        std::int64_t palabras = 0;
        for (int i = 0; i < n; ++i) {
            const std::unique_ptr<poppler::page> p(doc->create_page(i));
            if (!p)
                throw ErrorLibro(
                    QStringLiteral("El PDF está dañado y no se puede leer: la página %1 no se abre.")
                        .arg(i + 1));
            PaginaPdf& pagina = paginas.emplace_back();
            for (const poppler::text_box& caja : p->text_list()) {
                const poppler::rectf r = caja.bbox();
                pagina.palabras.push_back(
                    {texto_poppler(caja.text()), r.left(), r.top(), r.right(), r.bottom()});
            }
            palabras += std::int64_t(pagina.palabras.size());
            if (palabras > MAX_PALABRAS_PDF)
                throw ErrorLibro(QStringLiteral("El PDF tiene más de %1 palabras de texto; no se lee.")
                                     .arg(MAX_PALABRAS_PDF));
            if (reloj.elapsed() > MAX_SEGUNDOS_PDF * 1000)
                throw ErrorLibro(
                    QStringLiteral("El PDF tarda más de %1 segundos en leerse (página %2 de %3); "
                                   "no se lee.")
                        .arg(MAX_SEGUNDOS_PDF)
                        .arg(i + 1)
                        .arg(n));
        }
        // A PDF whose pages give no words at all has no text layer.
        if (palabras == 0)
            throw ErrorLibro(
                QStringLiteral("El PDF no tiene texto: es una imagen escaneada, y sus líneas no se "
                               "pueden leer sin inventarlas. Pida al proveedor el PDF que emite su "
                               "sistema o la planilla de la factura, o ingrese las líneas a mano."));
    }
    // The table is rebuilt after the lock is released, since it uses only the copied words.
    std::vector<FacturaPdf> facturas = armo_facturas(paginas);
    auto libro = std::make_unique<LibroPdf>();
    // A single total is passed to every invoice's ArmadoHoja, so it runs across the whole book.
    std::int64_t total = 0;
    for (FacturaPdf& f : facturas)
        libro->agrego_factura(f, nombre, &total);
    return libro;
}

} // namespace workbook
