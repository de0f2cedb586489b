// Reads a workbook as the import does (every worksheet, every cell's value as text) and prints
// the best wall time of N runs in milliseconds, then the cells read.
//   bench_libro FILE [N]
#include "workbook/libro.h"

#include <QElapsedTimer>
#include <cstdio>

int main(int argc, char** argv)
{
    if (argc < 2) return 2;
    const int veces = argc > 2 ? std::atoi(argv[2]) : 3;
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
