// Times what a user of the tariff browser waits for, on the real window (offscreen) against the
// "ADUANA" data source of ODBCINI (load a full-size tariff into it first): a position search in the
// chapter shown, a search that changes chapter, a text search over all texts, an index search.
// Prints one line per step: "bench <name> <engine> <median> ms", then what the last run found; under the
// bench's latency proxy also "bench <name>_vueltas <engine> <round trips of one run> vueltas".
//   bench_navegador [--runs N] [--posicion 8471.30.12.00] [--otra 0101.21.00.00] [--palabra MAQUINAS]
#include "app/navegador_arancel.h"
#include "vueltas_proxy.h"
#include "workbench/contexto.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace
{

int g_runs = 5;
QString g_motor;

void mido(const char* nombre, const std::function<void()>& preparo, const std::function<QString()>& paso)
{
    std::vector<double> ms;
    QString resultado;
    long vueltas = -1;
    for (int i = 0; i < g_runs; ++i) {
        preparo();
        const long v0 = bench::vueltas();
        QElapsedTimer t;
        t.start();
        resultado = paso();
        QApplication::processEvents(); // the window painted with its results
        ms.push_back(t.nsecsElapsed() / 1e6);
        vueltas = bench::vueltas_desde(v0);
    }
    std::sort(ms.begin(), ms.end());
    std::printf("bench %s %s %.2f ms\n", nombre, qPrintable(g_motor), ms[ms.size() / 2]);
    if (vueltas >= 0) std::printf("bench %s_vueltas %s %ld vueltas\n", nombre, qPrintable(g_motor), vueltas);
    std::printf("#   %s\n", qPrintable(resultado));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCommandLineParser p;
    p.addOptions({{"runs", "runs per step", "n", "5"},
                  {"posicion", "position searched", "pos", "8471.30.12.00"},
                  {"otra", "position of another chapter", "pos", "0101.21.00.00"},
                  {"palabra", "word of the text and index searches", "w", "MAQUINAS"}});
    p.process(app);
    g_runs = std::max(1, p.value("runs").toInt());

    workbench::Contexto contexto;
    if (!contexto.aduana().conectada()) {
        std::fprintf(stderr, "bench_navegador: cannot open ADUANA\n");
        return 1;
    }
    g_motor = data::nombre_motor(contexto.aduana().motor()).toLower();

    app::NavegadorArancel w(contexto);
    w.show();
    QApplication::processEvents();
    // The window's controls, by their object names.
    auto* modos = w.findChild<QButtonGroup*>(QStringLiteral("modos"));
    auto* buscar = w.findChild<QPushButton*>(QStringLiteral("boton_buscar"));
    auto* campo_palabra = w.findChild<QLineEdit*>(QStringLiteral("palabra"));
    auto* textos = w.findChild<QTreeWidget*>(QStringLiteral("lista_textos"));
    auto* aperturas = w.findChild<QTreeWidget*>(QStringLiteral("lista_aperturas"));
    if (!modos || !buscar || !campo_palabra || !textos || !aperturas) {
        std::fprintf(stderr, "bench_navegador: the window lacks a control\n");
        return 1;
    }
    const QString pos = p.value("posicion");
    const QString otra = p.value("otra");
    const QString palabra = p.value("palabra");
    const auto filas = [&](const char* que) {
        return QStringLiteral("%1: %2 texts, %3 rows")
                   .arg(w.texto_posicion())
                   .arg(textos->topLevelItemCount())
                   .arg(aperturas->topLevelItemCount()) +
               QLatin1String(que);
    };
    using Modo = app::NavegadorArancel::Modo;
    const auto por_posicion = [&] {
        if (w.modo_elegido() != Modo::Posicion) modos->button(int(Modo::Posicion))->click();
    };
    // A word mode chosen and the word typed.
    const auto por_palabra = [&](Modo modo) {
        modos->button(int(modo))->click();
        campo_palabra->setText(palabra);
    };
    const auto busco = [&](const char* que) {
        buscar->click();
        return filas(que);
    };
    const auto busco_desde = [&](const QString& antes) {
        por_posicion();
        w.pongo_posicion(antes);
        buscar->click();
        w.pongo_posicion(pos);
    };

    mido(
        "position_search", [&] { busco_desde(pos); }, [&] { return busco(""); });
    mido(
        "chapter_change", [&] { busco_desde(otra); }, [&] { return busco(""); });
    mido(
        "text_search", [&] { por_palabra(Modo::Texto); }, [&] { return busco(" found"); });
    mido(
        "index_search", [&] { por_palabra(Modo::Indice); }, [&] { return busco(" found"); });
    mido(
        "open_from_results",
        [&] {
            por_palabra(Modo::Texto);
            buscar->click();
            aperturas->setCurrentItem(aperturas->topLevelItem(aperturas->topLevelItemCount() / 2));
        },
        [&] {
            w.abro_apertura();
            return filas("");
        });

    w.close();
    return 0;
}
