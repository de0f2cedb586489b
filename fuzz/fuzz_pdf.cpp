// The PDF path: a PDF whole (poppler's words, then the table), or, for any other input, words made
// from the bytes straight into the table reconstruction, which is where this program's own code is:
// each word five bytes (left, top, width, height, which text) from a vocabulary of headings,
// codes, figures in both conventions, totals and page lines.
#include "workbook/libro.h"
#include "workbook/tabla_pdf.h"

#include <QByteArray>
#include <cstdint>

namespace
{

const char* const kPalabras[] = {
    "Item",   "NCM",      "Código",   "Descripción", "Cantidad",   "Valor",   "Origen",  "Acuerdo", "Qty",
    "Amount", "País de",  "origen",   "VN-1",        "6205200000", "CAMISA",  "DE",      "ALGODON", "12",
    "150,50", "1.234,50", "1,234.50", "1",           "234,50",     "1,234",   "(12,50)", "TOTAL",   "Flete",
    "Página", "2",        "de",       "3",           "continúa",   "Factura", "N°",      "FV-7",    "Invoice",
    "No.",    "MERCOSUR", "BRASIL",   "US$",         "0012",       "-5",      "",        "Nº123"};
constexpr std::size_t kVocabulario = sizeof kPalabras / sizeof *kPalabras;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t n)
{
    const QByteArray d(reinterpret_cast<const char*>(datos), qsizetype(n));
    try {
        if (d.startsWith("%PDF")) {
            auto libro = workbook::Libro::abro_datos(d, QStringLiteral("fuzz"));
            for (int k = 1; k <= libro->hojas(); ++k) {
                auto h = libro->hoja(k);
                for (int f = 1; f <= h->filas() && f < 2000; ++f)
                    (void)libro->origen(k, f);
            }
            return 0;
        }
        std::vector<workbook::PaginaPdf> paginas(1);
        for (std::size_t i = 0; i + 5 <= n; i += 5) {
            if (datos[i] == 0xFF) {
                paginas.emplace_back();
                continue;
            }
            const double x = datos[i] * 2.5, y = datos[i + 1] * 3.5;
            paginas.back().palabras.push_back({QString::fromUtf8(kPalabras[datos[i + 4] % kVocabulario]), x,
                                               y, x + 1 + datos[i + 2] % 64, y + 1 + datos[i + 3] % 16});
        }
        (void)workbook::armo_facturas(paginas);
    } catch (const workbook::ErrorLibro&) {
    }
    return 0;
}
