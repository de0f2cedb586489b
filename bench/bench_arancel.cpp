// Times the tariff look-ups of the browser and of the line checks against the "ADUANA" data source
// of ODBCINI (load a full-size tariff into it first). Prints one line per step: the median time of
// the runs in milliseconds and what the step found.
//   bench_arancel [--runs N] [--capitulo 84] [--palabra MAQUINAS] [--fecha yyyyMMdd] [--motor NAME]
// With --motor the steps that have a short name print as scripts/bench lines instead:
// "bench arancel_<name> <NAME> <ms> ms".
#include "catalog/aperturas.h"
#include "catalog/arancel.h"
#include "catalog/glosas.h"
#include "catalog/indice_alfabetico.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace
{

// Number of timed runs per step; main sets it from --runs, raised to at least 1, so the times
// vector in mido is never empty and indexing its middle element is valid.
int g_runs = 5;
// Stays empty unless --motor is given; when set, mido prints scripts/bench lines only for steps
// that have a short name, and main skips its header line.
QString g_motor;

// Runs the step g_runs times and prints the median.
void mido(const char* paso, const std::function<QString()>& f, const char* corto = nullptr)
{
    // One time per run, in milliseconds. Only the last run's result string is kept for printing.
    std::vector<double> ms;
    QString resultado;
    for (int i = 0; i < g_runs; ++i) {
        QElapsedTimer t;
        t.start();
        resultado = f();
        ms.push_back(t.nsecsElapsed() / 1e6);
    }
    // After sorting, element size/2 is the median, or the upper of the two middle times for an
    // even count: with 4 runs sorted as 1, 2, 3, 9 ms it prints 3.
    std::sort(ms.begin(), ms.end());
    // With no engine name every step prints a table line; with one, steps given no short name
    // print nothing, such as the object creation and the esta_posicion step.
    if (g_motor.isEmpty())
        std::printf("%-34s %10.2f ms   %s\n", paso, ms[ms.size() / 2], qPrintable(resultado));
    else if (corto)
        std::printf("bench arancel_%s %s %.2f ms\n", corto, qPrintable(g_motor), ms[ms.size() / 2]);
    // Flushed after each step, so every line shows as soon as its step ends, even when stdout is a
    // pipe.
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser p;
    p.addOptions({{"runs", "runs per step", "n", "5"},
                  {"capitulo", "chapter to load", "cc", "84"},
                  {"palabra", "word of the text and index searches", "w", "MAQUINAS"},
                  {"fecha", "validity date", "yyyyMMdd", QDate::currentDate().toString("yyyyMMdd")},
                  {"motor", "engine name of scripts/bench lines", "name"}});
    p.process(app);
    g_runs = std::max(1, p.value("runs").toInt());
    g_motor = p.value("motor");
    const QString cap = p.value("capitulo");
    const QString palabra = p.value("palabra");
    // A string that does not parse gives an invalid date, which the check below rejects with exit
    // code 2.
    const QDate fecha = QDate::fromString(p.value("fecha"), "yyyyMMdd");
    // Only the chapter's length is checked, not that both characters are digits; it becomes the
    // prefix of a LIKE pattern.
    if (!fecha.isValid() || cap.size() != 2) {
        std::fprintf(stderr, "bench_arancel: --fecha yyyyMMdd and a two-digit --capitulo\n");
        return 2;
    }

    data::Conexion db;
    data::ParametrosConexion par;
    // Only the alias is set; every other connection parameter keeps its default.
    par.Alias = QStringLiteral("ADUANA");
    if (!db.conecto(par)) {
        std::fprintf(stderr, "bench_arancel: cannot open ADUANA: %s\n", qPrintable(db.UltimoError()));
        return 1;
    }
    if (g_motor.isEmpty())
        std::printf("engine %s, %d runs per step\n", qPrintable(data::nombre_motor(db.motor())), g_runs);

    // Positions of the chapter, for the per-line checks.
    QStringList posiciones;
    {
        data::Consulta q(&db);
        // The pattern cap + "%" matches every cnan that starts with the chapter, so "84" gives
        // "84%". The ordering makes the sample position the same on every run.
        q.SQL() << QStringLiteral("select cnan from DUA00050 where cnan like ") + q.StrQuoted(cap + "%")
                << QStringLiteral("order by cnan");
        q.Open();
        while (!q.Eof()) {
            posiciones << q.FieldByName("cnan").AsString();
            q.Next();
        }
    }
    if (posiciones.isEmpty()) {
        std::fprintf(stderr, "bench_arancel: chapter %s has no positions\n", qPrintable(cap));
        return 1;
    }
    // The middle position of the sorted list: with 5 positions this is index 2.
    const QString muestra = posiciones.at(posiciones.size() / 2);

    // All four objects are destroyed when the lambda returns, so the time covers both construction
    // and destruction.
    mido("creation of the four objects", [&] {
        catalog::Arancel a(&db);
        catalog::Aperturas ap(&db);
        catalog::Glosas g(&db);
        catalog::IndiceAlfabetico i(&db);
        return QString();
    });

    // Declared outside the lambdas, so state left by one step carries into the steps after it.
    catalog::Glosas g(&db);
    mido(
        "chapter load (cargo_capitulo)",
        [&] {
            // Each run loads the chapter again into the same object.
            g.cargo_capitulo(cap, fecha);
            return QStringLiteral("%1 roots").arg(g.arbol.Count());
        },
        "capitulo");
    mido(
        "position search, chapter reloaded",
        [&] {
            // Empties capitulo before every run. The step after this one leaves it alone, so the
            // two differ only in what cargo_glosas_y_aperturas finds there.
            g.capitulo.clear();
            data::FilasMemoria textos, aperturas;
            return g.cargo_glosas_y_aperturas(muestra, textos, aperturas, fecha);
        },
        "posicion_capitulo_leido");
    mido(
        "position search, chapter in memory",
        [&] {
            data::FilasMemoria textos, aperturas;
            return g.cargo_glosas_y_aperturas(muestra, textos, aperturas, fecha);
        },
        "posicion");

    // The browser's text search: its statement on the text reader's query.
    mido(
        "text search",
        [&] {
            // One quoted yyyyMMdd date serves both bounds, so a row is kept when desde <= d and
            // hasta >= d.
            const QString d = g.bd.cito(fecha.toString("yyyyMMdd"));
            // The word gets "%" on both sides, so it matches anywhere in descrip.
            const auto leidas = g.bd.filas(
                QStringList{"select * from D0000032 where descrip like " + g.bd.cito("%" + palabra + "%")}
                << "and desde<=" + d << "and hasta>=" + d << "order by pos");
            data::FilasMemoria filas;
            for (const data::Fila& f : leidas)
                filas.Add({f.texto("pos"), f.texto("descrip")}, f.texto("pos"));
            return QStringLiteral("%1 rows").arg(filas.Count());
        },
        "texto");

    catalog::IndiceAlfabetico ind(&db);
    mido(
        "index search",
        [&] {
            data::FilasMemoria filas;
            int ultimo = 0;
            // The callback keeps only the last percentage it receives, which is printed as "bar
            // at".
            ind.cargo_aperturas(palabra, filas, [&](int pct) { ultimo = pct; });
            return QStringLiteral("%1 rows, bar at %2").arg(filas.Count()).arg(ultimo);
        },
        "indice");

    catalog::Arancel ar(&db);
    // This step has no short name, so it prints only in table mode.
    mido("esta_posicion, every position", [&] {
        int en_vigor = 0;
        for (const QString& pos : std::as_const(posiciones))
            en_vigor += ar.esta_posicion(pos, fecha);
        return QStringLiteral("%1 of %2 in force").arg(en_vigor).arg(posiciones.size());
    });
    catalog::Aperturas ap(&db);
    mido(
        "rates of one position",
        [&] {
            // Takes the first opening in the list, or an empty one when there is none.
            const data::Opciones lista = ap.aperturas(muestra, fecha);
            const QString aper = lista.empty() ? QString() : lista.front().texto;
            // Because of &&, ap.cargo runs only when ar.cargo succeeds, so a failed first look-up
            // also shortens the timed work.
            const bool ok = ar.cargo(muestra, aper, fecha) && ap.cargo(muestra, aper, fecha);
            return QStringLiteral("%1 %2: %3").arg(muestra, aper, ok ? "found" : "not found");
        },
        "tasas_posicion");
    return 0;
}
