// Suggested positions and the tariff browser's word searches, against the data sources of ODBCINI
// (the full tariff in ADUANA, a goods history in DUA: bench/genero_historial.py).
//   bench_sugerencias calidad PREGUNTAS.tsv
//     goods classified after the history's cut, never seen before, asked one by one: the share whose
//     position (all digits) comes first and among the three, for kinds the office had classified
//     before; for kinds it had not, the share with the right one among the three, with no
//     suggestion, and with only wrong ones. Beside it a plain nearest-description look-up (the
//     positions of the goods whose folded description shares most trigrams with the line's). Then
//     the time to read everything and the time per line.
//   bench_sugerencias busquedas [--runs N] [--palabra W]
//     the text and index searches as the database answers them and from the texts in memory, with
//     whether both gave the same rows.
// Prints "bench <name> <engine> <value> <unit>".
#include "data/base.h"
#include "data/listas.h"
#include "workbench/contexto.h"
#include "workbench/indice_texto.h"
#include "workbench/navegador.h"
#include "workbench/sugerencias.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QTextStream>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace
{

// Lower-case engine name of the ADUANA connection. It is the default engine column of imprimo.
QString g_motor;

// The engine column shows motor when given, else g_motor. Callers pass "-" for values that do not
// depend on the engine.
void imprimo(const char* nombre, double valor, const char* unidad, const char* motor = nullptr)
{
    std::printf("bench %s %s %.2f %s\n", nombre, motor ? motor : qPrintable(g_motor), valor, unidad);
    std::fflush(stdout);
}

// One line of the questions file. conocida is true only when the seventh field is exactly "1".
struct Pregunta {
    int proveedor;
    QString codigo, descripcion, ncm;
    QDate fecha;
    bool conocida;
};

// The plain look-up: goods by the trigrams of their whole folded description, the nearest first.
class VecinoLlano
{
public:
    // A goods record's id is its index in m_pos and m_tamanos. m_por_trigrama maps each trigram to
    // the ids that contain it. Each trigram counts once per record, because trigramas returns a
    // set.
    explicit VecinoLlano(const std::vector<workbench::MercaderiaClasificada>& m)
    {
        for (const auto& g : m) {
            const int id = int(m_pos.size());
            m_pos.push_back(g.posicion);
            const auto t = trigramas(g.descripcion);
            m_tamanos.push_back(int(t.size()));
            for (const quint64 k : t)
                m_por_trigrama[k].push_back(id);
        }
    }
    // Counts the trigrams each record shares with the query, then scores shared / (query size +
    // record size − shared). With 10 query trigrams, 8 in the record and 6 shared, the score is 6
    // / 12 = 0.5. Records that share no trigram never appear.
    QStringList posiciones(const QString& descripcion, int cuantas) const
    {
        const auto t = trigramas(descripcion);
        QHash<int, int> comunes;
        for (const quint64 k : t)
            for (const int id : m_por_trigrama.value(k))
                ++comunes[id];
        std::vector<std::pair<double, int>> r;
        for (auto it = comunes.constBegin(); it != comunes.constEnd(); ++it)
            r.push_back({double(*it) / double(int(t.size()) + m_tamanos[size_t(it.key())] - *it), it.key()});
        // Higher score first. Equal scores keep the lower id, that is the record read earlier.
        std::sort(r.begin(), r.end(), [](auto& a, auto& b) {
            return a.first != b.first ? a.first > b.first : a.second < b.second;
        });
        QStringList p;
        for (const auto& [sim, id] : r) {
            // Several records can share a position. Each position is listed once, until cuantas
            // distinct ones are found.
            if (!p.contains(m_pos[size_t(id)])) p << m_pos[size_t(id)];
            if (p.size() == cuantas) break;
        }
        return p;
    }

private:
    // Pads the folded text with a space on each side. Each trigram packs three UTF-16 units into
    // one 64-bit key, at bits 32, 16 and 0. An empty folded text gives 2 characters and no
    // trigrams.
    static QSet<quint64> trigramas(const QString& texto)
    {
        const QString t = QLatin1Char(' ') + workbench::pliego(texto) + QLatin1Char(' ');
        QSet<quint64> r;
        for (int i = 0; i + 2 < t.size(); ++i)
            r.insert((quint64(t.at(i).unicode()) << 32) | (quint64(t.at(i + 1).unicode()) << 16) |
                     t.at(i + 2).unicode());
        return r;
    }
    std::vector<QString> m_pos;
    std::vector<int> m_tamanos;
    QHash<quint64, std::vector<int>> m_por_trigrama;
};

// Tab-separated fields: 0 supplier, 2 code, 3 description, 4 date as yyyyMMdd, 5 expected
// position, 6 the known-kind flag. Field 1 is unused. Lines with fewer than 7 fields are skipped.
int calidad(workbench::Contexto& contexto, const QString& archivo)
{
    QFile f(archivo);
    if (!f.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "bench_sugerencias: cannot read %s\n", qPrintable(archivo));
        return 1;
    }
    std::vector<Pregunta> preguntas;
    QTextStream in(&f);
    while (!in.atEnd()) {
        const QStringList c = in.readLine().split(QLatin1Char('\t'));
        if (c.size() < 7) continue;
        preguntas.push_back({c[0].toInt(), c[2], c[3], c[5],
                             QDate::fromString(c[4], QStringLiteral("yyyyMMdd")),
                             c[6] == QLatin1String("1")});
    }

    // Separate timings cover reading the tariff texts, reading the goods and building the
    // suggestion index. The plain look-up is built after timing stops.
    QElapsedTimer t;
    t.start();
    data::Base aduana(&contexto.aduana());
    data::Base dua(&contexto.dua());
    const workbench::TextosArancel arancel(aduana);
    const double ms_arancel = t.nsecsElapsed() / 1e6;
    t.restart();
    const auto mercaderias = workbench::leo_mercaderias_clasificadas(dua);
    const double ms_lectura = t.nsecsElapsed() / 1e6;
    t.restart();
    const workbench::Sugerencias sugerencias(arancel, mercaderias);
    const double ms_indice = t.nsecsElapsed() / 1e6;
    const VecinoLlano llano(mercaderias);

    int conocidas = 0, primero = 0, entre_tres = 0, llano_primero = 0, llano_tres = 0;
    int nuevas = 0, nuevas_tres = 0, nuevas_nada = 0, nuevas_mal = 0, no_vigentes = 0;
    double ms_total = 0;
    for (const Pregunta& p : preguntas) {
        t.restart();
        // Only the sugiero call is timed, and the time is summed over all questions.
        const auto s = sugerencias.sugiero(p.proveedor, p.codigo, p.descripcion, p.fecha);
        ms_total += t.nsecsElapsed() / 1e6;
        // Counts every suggested position not in force on the line's date, over all lines.
        for (const auto& x : s)
            if (!arancel.vigente(x.ncm, p.fecha)) ++no_vigentes;
        // Place of the expected position in a list, by exact string match, or -1 when absent.
        const auto puesto = [&](const QStringList& l) { return l.indexOf(p.ncm); };
        QStringList propuestas;
        for (const auto& x : s)
            propuestas << x.ncm;
        if (p.conocida) {
            ++conocidas;
            primero += puesto(propuestas) == 0;
            entre_tres += puesto(propuestas) >= 0;
            // The plain look-up is asked for three positions, and only for kinds known before.
            const QStringList l = llano.posiciones(p.descripcion, 3);
            llano_primero += puesto(l) == 0;
            llano_tres += puesto(l) >= 0;
        } else {
            ++nuevas;
            nuevas_tres += puesto(propuestas) >= 0;
            nuevas_nada += propuestas.isEmpty();
            // Wrong means there were suggestions, none of them the expected position.
            nuevas_mal += !propuestas.isEmpty() && puesto(propuestas) < 0;
        }
    }
    // Percentage of a in b, or 0 when b is 0.
    const auto pc = [](int a, int b) { return b > 0 ? 100.0 * a / b : 0.0; };
    imprimo("sugerencias_goods", double(mercaderias.size()), "mercaderias", "-");
    imprimo("sugerencias_lines_known_kind", conocidas, "lineas", "-");
    imprimo("sugerencias_top1", pc(primero, conocidas), "%", "-");
    imprimo("sugerencias_top3", pc(entre_tres, conocidas), "%", "-");
    // Same names as the two lines above, told apart by the engine column.
    imprimo("sugerencias_top1", pc(llano_primero, conocidas), "%", "nearest-description");
    imprimo("sugerencias_top3", pc(llano_tres, conocidas), "%", "nearest-description");
    imprimo("sugerencias_lines_new_kind", nuevas, "lineas", "-");
    imprimo("sugerencias_new_kind_top3", pc(nuevas_tres, nuevas), "%", "-");
    imprimo("sugerencias_new_kind_none", pc(nuevas_nada, nuevas), "%", "-");
    imprimo("sugerencias_new_kind_wrong", pc(nuevas_mal, nuevas), "%", "-");
    imprimo("sugerencias_not_in_force", no_vigentes, "posiciones", "-");
    imprimo("sugerencias_read_tariff", ms_arancel, "ms");
    imprimo("sugerencias_read_goods", ms_lectura, "ms");
    imprimo("sugerencias_build_index", ms_indice, "ms", "-");
    // Mean time per line, or 0 when the file gave no questions.
    imprimo("sugerencias_per_line", preguntas.empty() ? 0 : ms_total / double(preguntas.size()), "ms", "-");
    return 0;
}

// Upper median of the run times. veces must be at least 1; main passes 5 or a value raised to 1.
double mediana(int veces, const std::function<void()>& paso)
{
    std::vector<double> ms;
    for (int i = 0; i < veces; ++i) {
        QElapsedTimer t;
        t.start();
        paso();
        ms.push_back(t.nsecsElapsed() / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

int busquedas(workbench::Contexto& contexto, int veces, const QString& palabra)
{
    // The catalogue objects behind the database searches, compared below with the in-memory texts.
    catalog::Glosas& glosas = *contexto.catalogos().glosas;
    catalog::IndiceAlfabetico& indice = *contexto.catalogos().indice_alfabetico;
    const QDate hoy = QDate::currentDate();
    QElapsedTimer t;
    t.start();
    data::Base aduana(&contexto.aduana());
    const workbench::TextosArancel arancel(aduana);
    imprimo("busquedas_read_tariff", t.nsecsElapsed() / 1e6, "ms");
    const auto progreso = [](int) {};
    data::FilasMemoria antes, ahora;
    // Each run clears its list first, so after the last run the list holds exactly one search's
    // rows for the comparison.
    const double texto_sql = mediana(veces, [&] {
        antes.Clear();
        workbench::busco_palabra(glosas, palabra, hoy, antes, progreso);
    });
    const double texto_memoria = mediana(veces, [&] {
        ahora.Clear();
        arancel.busco_texto(palabra, hoy, ahora, progreso);
    });
    // Same row count and the same columns in the same order, row by row.
    const auto iguales = [](const data::FilasMemoria& a, const data::FilasMemoria& b) {
        if (a.Count() != b.Count()) return false;
        for (int i = 0; i < a.Count(); ++i)
            if (a.Columnas(i) != b.Columnas(i)) return false;
        return true;
    };
    imprimo("text_search", texto_sql, "ms", qPrintable(g_motor));
    imprimo("text_search", texto_memoria, "ms", "memoria");
    imprimo("text_search_rows", ahora.Count(), "filas", iguales(antes, ahora) ? "iguales" : "DISTINTAS");
    // The in-memory time is floored at 1e-3 ms, so a near-zero time cannot divide by zero.
    std::printf("ratio text_search_memoria %.1f\n", texto_sql / std::max(texto_memoria, 1e-3));
    const double indice_sql = mediana(veces, [&] {
        antes.Clear();
        indice.cargo_aperturas(palabra, antes, progreso);
    });
    const double indice_memoria = mediana(veces, [&] {
        ahora.Clear();
        arancel.busco_indice(palabra, ahora, progreso);
    });
    imprimo("index_search", indice_sql, "ms", qPrintable(g_motor));
    imprimo("index_search", indice_memoria, "ms", "memoria");
    imprimo("index_search_rows", ahora.Count(), "filas", iguales(antes, ahora) ? "iguales" : "DISTINTAS");
    std::printf("ratio index_search_memoria %.1f\n", indice_sql / std::max(indice_memoria, 1e-3));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() < 2) {
        std::fprintf(stderr,
                     "usage: bench_sugerencias calidad PREGUNTAS.tsv | busquedas [--runs N] [--palabra W]\n");
        return 2;
    }
    workbench::Contexto contexto;
    if (!contexto.aduana().conectada() || !contexto.dua().conectada()) {
        std::fprintf(stderr, "bench_sugerencias: cannot open DUA and ADUANA\n");
        return 1;
    }
    g_motor = data::nombre_motor(contexto.aduana().motor()).toLower();
    // "calidad" without a file name falls through to the unknown-mode error.
    if (a[1] == QLatin1String("calidad") && a.size() > 2) return calidad(contexto, a[2]);
    if (a[1] == QLatin1String("busquedas")) {
        // Index 0 is the program itself, so a positive index means the option is present. If its
        // value is missing, a.value gives an empty string; toInt then gives 0 and std::max raises
        // it to 1.
        const int i = int(a.indexOf(QStringLiteral("--runs")));
        const int p = int(a.indexOf(QStringLiteral("--palabra")));
        return busquedas(contexto, i > 0 ? std::max(1, a.value(i + 1).toInt()) : 5,
                         p > 0 ? a.value(p + 1) : QStringLiteral("MAQUINAS"));
    }
    std::fprintf(stderr, "bench_sugerencias: unknown mode\n");
    return 2;
}
