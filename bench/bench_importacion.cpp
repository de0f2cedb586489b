// Times "Procesar" (reading a workbook and preparing every invoice) and "Ingresar" against the data
// sources "DUA" and "ADUANA" of ODBCINI, as the batch mode runs them.
//   bench_importacion procesar FILE SUPPLIER
//     prints "<seconds in bulk> <seconds line by line> <lines> <peak KiB in bulk> <same answers 1|0>
//     <processor seconds in bulk>":
//     the import with the default answers, its peak memory, then the same import with every
//     question asked one by one of the catalogue objects, and whether both gave the same lines.
//   bench_importacion procesar_bloque FILE SUPPLIER
//     prints "<seconds> <lines> <round trips>": the import with the default answers only.
//   bench_importacion ingresar FILE SUPPLIER [nuevas|conocidas]
//     prints "<seconds> <lines> <processor seconds> <round trips>": the save of the workbook's first invoice
//     under a number of its own. "nuevas": every article code gets a suffix of this run, so that all its
//     goods are new; "conocidas": the same, saved once untimed first, so that the timed save finds every
//     goods record.
// Round trips are counted by the bench's latency proxy when VELMORA_PROXY_PID and VELMORA_PROXY_ESTADO name
// it (its process and state file); -1 without it.
#include "workbench/consultas_directas.h"
#include "workbench/contexto.h"
#include "workbench/importador.h"
#include "workbench/reglas.h"

#include "vueltas_proxy.h"
#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>

#include <cstdio>
#include <sys/resource.h>

namespace
{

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
            out << workbench::columnas_item(i, it).join(QLatin1Char('|')) + QStringLiteral("|%1|%2|%3|%4|%5")
                                                                                .arg(it.cod_error())
                                                                                .arg(it.mercaderia)
                                                                                .arg(it.generico_dni)
                                                                                .arg(it.origen)
                                                                                .arg(it.error);
        }
    }
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    const QString modo = a.value(1), tipo = a.value(4);
    if (a.size() < 4 || a.size() > 5 ||
        (modo != QLatin1String("procesar") && modo != QLatin1String("procesar_bloque") &&
         modo != QLatin1String("ingresar")) ||
        (a.size() == 5 && (modo != QLatin1String("ingresar") ||
                           (tipo != QLatin1String("nuevas") && tipo != QLatin1String("conocidas")))))
        return falla("usage: bench_importacion procesar|procesar_bloque FILE SUPPLIER | ingresar FILE "
                     "SUPPLIER [nuevas|conocidas]");
    workbench::Contexto contexto;
    if (!contexto.conexiones().abiertas()) return falla("cannot open DUA and ADUANA");
    const int prov = contexto.catalogos().proveedores->doy_codigo(a[3]);
    if (prov <= 0) return falla("unknown supplier");
    int rc = 0;
    try {
        if (modo == QLatin1String("procesar_bloque")) {
            workbench::Importador imp(contexto);
            workbench::FacturasImportadas fs;
            const long v0 = bench::vueltas();
            const double t = procesar(imp, a[2], prov, fs);
            const long v = bench::vueltas_desde(v0);
            int n = 0;
            for (int k = 0; k < fs.Count(); ++k)
                n += fs.get_item(k).lineas.Count();
            std::printf("%.4f %d %ld\n", t, n, v);
        } else if (modo == QLatin1String("procesar")) {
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
            std::printf("%.4f %.4f %d %ld %d %.4f\n", tb, td, n, pico, lineas(fb) == lineas(fd) ? 1 : 0,
                        cpub);
        } else {
            workbench::Importador imp(contexto);
            workbench::FacturasImportadas fs;
            procesar(imp, a[2], prov, fs);
            workbench::FacturaImportada& f = fs.get_item(0);
            const QString corrida =
                QString::number(QDateTime::currentMSecsSinceEpoch() % (36LL * 36 * 36 * 36), 36);
            f.numero += QStringLiteral("-") + corrida;
            if (!tipo.isEmpty())
                for (int i = 0; i < f.lineas.Count(); ++i) {
                    f.lineas.get_item(i).codigo += corrida;
                    f.lineas.get_item(i).mercaderia = 0;
                }
            if (!workbench::habilito_botones(f).ingresar)
                throw workbench::ErrorImportacion(QStringLiteral("the invoice cannot be entered: ") +
                                                  workbench::texto_errores(f).left(200));
            const workbench::CabezalFactura cabezal{
                a[3], QStringLiteral("DOLARES AMERICANOS"), QStringLiteral("FOB"), QStringLiteral("SANTOS"),
                QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"))};
            if (tipo == QLatin1String("conocidas")) {
                imp.guardo(f, prov, cabezal, {});
                f.numero += QStringLiteral("-B");
            }
            if (qEnvironmentVariableIntValue("VELMORA_BENCH_UNO_A_UNO") == 1) imp.escribo_en_bloque(0);
            QElapsedTimer t;
            const double cpu0 = cpu_s();
            const long v0 = bench::vueltas();
            t.start();
            imp.guardo(f, prov, cabezal, {});
            const double s = t.nsecsElapsed() / 1e9;
            std::printf("%.4f %d %.4f %ld\n", s, f.lineas.Count(), cpu_s() - cpu0, bench::vueltas_desde(v0));
        }
    } catch (const workbench::ErrorImportacion& e) {
        std::fprintf(stderr, "bench_importacion: %s\n", qPrintable(e.mensaje()));
        rc = 1;
    }
    return rc;
}
