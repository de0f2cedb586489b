// Times "Procesar" (reading a workbook and preparing every invoice) and "Ingresar" against the data
// sources "DUA" and "ADUANA" of ODBCINI, as the batch mode runs them.
//   bench_importacion procesar FILE SUPPLIER
//     prints "<seconds in bulk> <seconds line by line> <lines> <peak KiB in bulk> <same answers 1|0>
//     <processor seconds in bulk>":
//     the import with the default answers, its peak memory, then the same import with every
//     question asked one by one of the catalogue objects, and whether both gave the same lines.
//   bench_importacion ingresar FILE SUPPLIER
//     prints "<seconds> <lines> <processor seconds>": the save of the workbook's first invoice under a number of its own.
#include "workbench/consultas_directas.h"
#include "workbench/contexto.h"
#include "workbench/importador.h"
#include "workbench/reglas.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <cstdio>
#include <sys/resource.h>

namespace {

// Processor seconds of this process (user and system): the share of the wall time that is ours
// when other work loads the machine.
double cpu_s()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

long pico_kib()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

int falla(const char* m)
{
    std::fprintf(stderr, "bench_importacion: %s\n", m);
    return 1;
}

double procesar(workbench::Importador& imp, const QString& libro, int prov, workbench::FacturasImportadas& fs)
{
    QElapsedTimer t;
    t.start();
    imp.leo_libro(libro, prov, fs, {}, QDate::currentDate());
    for (int k = 0; k < fs.Count(); ++k)
        imp.preparo(fs.get_item(k), prov);
    return t.nsecsElapsed() / 1e9;
}

QStringList lineas(const workbench::FacturasImportadas& fs)
{
    QStringList out;
    for (int k = 0; k < fs.Count(); ++k) {
        const workbench::FacturaImportada& f = fs.get_item(k);
        out << f.numero + (f.existe ? QStringLiteral(" existe") : QString());
        for (int i = 0; i < f.lineas.Count(); ++i) {
            const workbench::LineaImportada& it = f.lineas.get_item(i);
            out << workbench::columnas_item(i, it).join(QLatin1Char('|')) +
                       QStringLiteral("|%1|%2|%3|%4|%5").arg(it.cod_error).arg(it.mercaderia).arg(it.generico_dni).arg(it.origen).arg(it.error);
        }
    }
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() != 4 || (a[1] != QLatin1String("procesar") && a[1] != QLatin1String("ingresar")))
        return falla("usage: bench_importacion procesar|ingresar FILE SUPPLIER");
    workbench::Contexto contexto;
    if (!contexto.conexiones().abiertas()) return falla("cannot open DUA and ADUANA");
    const int prov = contexto.catalogos().proveedores->doy_codigo(a[3]);
    if (prov <= 0)
        return falla("unknown supplier");
    int rc = 0;
    try {
        if (a[1] == QLatin1String("procesar")) {
            workbench::Importador bloque(contexto);
            workbench::FacturasImportadas fb;
            const double cpu0 = cpu_s();
            const double tb = procesar(bloque, a[2], prov, fb);
            const double cpub = cpu_s() - cpu0;
            const long pico = pico_kib();
            int n = 0;
            for (int k = 0; k < fb.Count(); ++k)
                n += fb.get_item(k).lineas.Count();
            workbench::Importador directo(contexto);
            directo.usa_consultas(std::make_unique<workbench::ConsultasDirectas>(contexto));
            workbench::FacturasImportadas fd;
            const double td = procesar(directo, a[2], prov, fd);
            std::printf("%.4f %.4f %d %ld %d %.4f\n", tb, td, n, pico, lineas(fb) == lineas(fd) ? 1 : 0, cpub);
        } else {
            workbench::Importador imp(contexto);
            workbench::FacturasImportadas fs;
            procesar(imp, a[2], prov, fs);
            workbench::FacturaImportada& f = fs.get_item(0);
            f.numero += QDateTime::currentDateTime().toString(QStringLiteral("-hhmmsszzz"));
            if (!workbench::habilito_botones(f).ingresar)
                throw workbench::ErrorImportacion(QStringLiteral("the invoice cannot be entered: ") + workbench::texto_errores(f).left(200));
            QElapsedTimer t;
            const double cpu0 = cpu_s();
            t.start();
            imp.guardo(f, prov,
                       {a[3], QStringLiteral("DOLARES AMERICANOS"), QStringLiteral("FOB"), QStringLiteral("SANTOS"),
                        QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"))},
                       {});
            const double s = t.nsecsElapsed() / 1e9;
            std::printf("%.4f %d %.4f\n", s, f.lineas.Count(), cpu_s() - cpu0);
        }
    } catch (const workbench::ErrorImportacion& e) {
        std::fprintf(stderr, "bench_importacion: %s\n", qPrintable(e.mensaje()));
        rc = 1;
    }
    return rc;
}
