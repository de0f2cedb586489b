// Reads a workbook as the import does (every worksheet, every cell's value as text) and prints
// the best wall time of N runs in milliseconds, then the cells read. --sin-entero, --sin-paralelo
// and --sin-celdas-de-un-paso switch off a fast path of the reader (whole parts with libdeflate, two
// processors, plain cells scanned in one step), to measure it; --paralelo-siempre takes the second
// processor even when the machine is busy.
//   bench_libro FILE [N] [--sin-entero] [--sin-paralelo | --paralelo-siempre] [--sin-celdas-de-un-paso]
#include "workbook/libro.h"

#include <QElapsedTimer>
#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    if (argc < 2) return 2;
    const int veces = argc > 2 ? std::atoi(argv[2]) : 3;
    for (int i = 3; i < argc; ++i) {
        if (std::strcmp(argv[i], "--sin-entero") == 0)
            workbook::detalle::caminos_rapidos.inflado_entero = false;
        if (std::strcmp(argv[i], "--sin-paralelo") == 0)
            workbook::detalle::caminos_rapidos.en_paralelo =
                workbook::detalle::CaminosRapidos::Paralelo::nunca;
        if (std::strcmp(argv[i], "--paralelo-siempre") == 0)
            workbook::detalle::caminos_rapidos.en_paralelo =
                workbook::detalle::CaminosRapidos::Paralelo::siempre;
        if (std::strcmp(argv[i], "--sin-celdas-de-un-paso") == 0)
            workbook::detalle::caminos_rapidos.celdas_de_un_paso = false;
    }
    double mejor = 1e300;
    long long celdas = 0;
    for (int i = 0; i < veces; ++i) {
        QElapsedTimer t;
        t.start();
        celdas = 0;
        qsizetype largo = 0;
        try {
            auto libro = workbook::Libro::abro(QString::fromLocal8Bit(argv[1]));
            for (int k = 1; k <= libro->hojas(); ++k) {
                auto h = libro->hoja(k);
                for (int f = 1; f <= h->filas(); ++f)
                    for (int c = 1, n = h->columnas(f); c <= n; ++c) {
                        largo += h->celda(f, c).texto().size();
                        ++celdas;
                    }
            }
        } catch (const workbook::ErrorLibro& e) {
            std::fprintf(stderr, "Error: %s\n", e.what());
            return 1;
        }
        mejor = std::min(mejor, t.nsecsElapsed() / 1e6);
        if (largo < 0) return 3;
    }
    std::printf("%.3f %lld\n", mejor, celdas);
    return 0;
}
