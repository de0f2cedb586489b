/*
 * Turns a workbook into one JSON document on standard output. libro_json opens the workbook and
 * walks each sheet row by row, each row from column 1 to that row's own last column, converting
 * every cell through celda_json and wrapping the sheets as {"hojas":[{"nombre","filas"}]}.
 * cli_hojas checks that exactly one argument was given and builds the whole document before
 * writing any of it, so a workbook that fails to read leaves standard output empty.
 */
#include "app/cli_hojas.h"

#include "app/linea_comandos.h"
#include "app/salida_json.h"
#include "util/errores.h"
#include "workbook/libro.h"

#include <QByteArray>
#include <QString>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace app
{

namespace
{

QByteArray celda_json(const workbook::Celda& c)
{
    using workbook::Tipo;
    // Built once and reused for every empty cell.
    static const QByteArray nula = json(QJsonValue::Null);
    switch (c.tipo) {
    case Tipo::Vacia:
        return nula;
    case Tipo::Numero: {
        // Whole numbers as integers (8517627700), others in the shortest form that reads back the same.
        char buf[40];
        // An integral value below 1e15 in magnitude prints with no fraction: 8517627700.0 gives
        // "8517627700". The ternary turns -0.0 into 0.0, so it prints "0" and not "-0". Any other
        // value gets the shortest form that reads back the same, so 0.1 gives "0.1".
        const bool entero = std::trunc(c.numero) == c.numero && std::fabs(c.numero) < 1e15;
        const auto r = entero ? std::to_chars(buf, buf + sizeof buf, c.numero == 0 ? 0.0 : c.numero,
                                              std::chars_format::fixed, 0)
                              : std::to_chars(buf, buf + sizeof buf, c.numero);
        return QByteArray(buf, r.ptr - buf);
    }
    case Tipo::Booleano:
        // A boolean cell keeps its value in numero: any nonzero value is true.
        return json(c.numero != 0);
    case Tipo::Texto:
    case Tipo::Error:
    case Tipo::Fecha:
        // Text, error and date cells all print as their text, which is a JSON string.
        break;
    }
    return json(c.texto());
}

QByteArray libro_json(const QString& ruta)
{
    const auto libro = workbook::Libro::abro(ruta);
    QByteArrayList hojas;
    for (int k = 1; k <= libro->hojas(); ++k) {
        const auto hoja = libro->hoja(k);
        QByteArrayList filas;
        for (int f = 1; f <= hoja->filas(); ++f) {
            QByteArrayList celdas;
            // The column count is taken per row, so rows are not padded to a common width.
            for (int c = 1, n = hoja->columnas(f); c <= n; ++c)
                celdas << celda_json(hoja->celda(f, c));
            filas << lista_json(celdas);
        }
        hojas << ObjetoJson()
                     .agrego("nombre", hoja->nombre())
                     .agrego_escrito("filas", lista_json(filas))
                     .texto();
    }
    return ObjetoJson().agrego_escrito("hojas", lista_json(hojas)).texto() + '\n';
}

} // namespace

int cli_hojas(const LineaDeComandos& linea)
{
    const QStringList archivos = linea.argumentos();
    if (archivos.size() != 1) {
        std::fprintf(stderr, "Error: uso: VelmoraFact --hojas ARCHIVO\n");
        return 1;
    }
    QByteArray json;
    try {
        // Only workbook errors and memory exhaustion are turned into exit 1; the message goes to
        // the error output.
        json = libro_json(archivos.constFirst());
    } catch (const workbook::ErrorLibro& e) {
        util::escribo_en_consola(QStringLiteral("Error: ") + e.mensaje());
        return 1;
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "Error: no hay memoria para leer el libro\n");
        return 1;
    }
    // A short write or a failed flush also counts as failure, so exit 0 means the whole document
    // reached standard output.
    if (std::fwrite(json.constData(), 1, size_t(json.size()), stdout) != size_t(json.size()) ||
        std::fflush(stdout) != 0) {
        std::fprintf(stderr, "Error: no se pudo escribir la salida\n");
        return 1;
    }
    return 0;
}

} // namespace app
