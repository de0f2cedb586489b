#include "app/cli_hojas.h"

#include "app/linea_comandos.h"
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

void cadena_json(QByteArray& out, const QString& s)
{
    static const char hex[] = "0123456789abcdef";
    out += '"';
    for (char c : s.toUtf8()) {
        const auto u = static_cast<unsigned char>(c);
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (u < 0x20) {
                out += "\\u00";
                out += hex[u >> 4];
                out += hex[u & 15];
            } else {
                out += c;
            }
        }
    }
    out += '"';
}

void celda_json(QByteArray& out, const workbook::Celda& c)
{
    using workbook::Tipo;
    switch (c.tipo) {
    case Tipo::Vacia:
        out += "null";
        break;
    case Tipo::Numero: {
        // Whole numbers as integers (8517627700), others in the shortest form that reads back the same.
        char buf[40];
        const bool entero = std::trunc(c.numero) == c.numero && std::fabs(c.numero) < 1e15;
        const auto r = entero ? std::to_chars(buf, buf + sizeof buf, c.numero == 0 ? 0.0 : c.numero,
                                              std::chars_format::fixed, 0)
                              : std::to_chars(buf, buf + sizeof buf, c.numero);
        out.append(buf, r.ptr - buf);
        break;
    }
    case Tipo::Booleano:
        out += c.numero != 0 ? "true" : "false";
        break;
    case Tipo::Texto:
    case Tipo::Error:
    case Tipo::Fecha:
        cadena_json(out, c.texto());
        break;
    }
}

QByteArray libro_json(const QString& ruta)
{
    const auto libro = workbook::Libro::abro(ruta);
    QByteArray out = "{\"hojas\":[";
    for (int k = 1; k <= libro->hojas(); ++k) {
        const auto hoja = libro->hoja(k);
        if (k > 1) out += ',';
        out += "{\"nombre\":";
        cadena_json(out, hoja->nombre());
        out += ",\"filas\":[";
        for (int f = 1; f <= hoja->filas(); ++f) {
            if (f > 1) out += ',';
            out += '[';
            for (int c = 1, n = hoja->columnas(f); c <= n; ++c) {
                if (c > 1) out += ',';
                celda_json(out, hoja->celda(f, c));
            }
            out += ']';
        }
        out += "]}";
    }
    out += "]}\n";
    return out;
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
        json = libro_json(archivos.constFirst());
    } catch (const workbook::ErrorLibro& e) {
        std::fprintf(stderr, "Error: %s\n", e.mensaje().toUtf8().constData());
        return 1;
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "Error: no hay memoria para leer el libro\n");
        return 1;
    }
    if (std::fwrite(json.constData(), 1, size_t(json.size()), stdout) != size_t(json.size()) ||
        std::fflush(stdout) != 0) {
        std::fprintf(stderr, "Error: no se pudo escribir la salida\n");
        return 1;
    }
    return 0;
}

} // namespace app
