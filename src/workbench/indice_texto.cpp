/*
 * Turns goods descriptions into comparable forms and searches tariff texts. The free functions
 * fold text and split it into stemmed words without stop words. IndiceTexto turns those words into
 * weighted trigram vectors and ranks stored documents by cosine similarity to a query; document
 * norms are recomputed lazily after additions. TextosArancel reads the tariff lines, index entries
 * and validity windows from the customs database once and learns how the database upper-cases
 * non-ASCII letters. It then builds trigram posting lists, so a substring search tests only texts
 * that hold every trigram of the word; its date checks compare yyyymmdd strings.
 */
#include "workbench/indice_texto.h"

#include "data/base.h"
#include "data/fechas.h"

#include <QSet>
#include <algorithm>
#include <cmath>

namespace workbench
{

namespace
{

// The letter without its marks, in capitals: one character for one.
QChar letra_llana(QChar c)
{
    // ASCII only needs upper-casing; for other letters the first code unit of the canonical
    // decomposition is the base letter (an accented E decomposes to E plus a combining mark). If
    // the decomposition is empty, the character itself is kept.
    if (c.unicode() < 128) return c.toUpper();
    const QString d = QString(c).normalized(QString::NormalizationForm_D);
    return (d.isEmpty() ? c : d.at(0)).toUpper();
}

// Small words of the three languages that say nothing of what the goods are.
const QSet<QString>& vacias()
{
    // Built once on first use; the lambda runs a single time and later calls return the same set.
    static const QSet<QString> v = [] {
        QSet<QString> s;
        for (const char* w :
             {"DE",        "DEL",    "LA",     "LAS",    "LOS",      "EL",     "EN",        "CON",
              "SIN",       "PARA",   "POR",    "UN",     "UNA",      "DA",     "DAS",       "DO",
              "DOS",       "EM",     "COM",    "SEM",    "NA",       "NAS",    "NO",        "NOS",
              "OU",        "UM",     "UMA",    "AO",     "AOS",      "OF",     "THE",       "AND",
              "WITH",      "FOR",    "IN",     "ON",     "OR",       "TO",     "AN",        "AS",
              "SUS",       "SEU",    "SUA",    "SEUS",   "SUAS",     "ITS",    "OTRO",      "OTROS",
              "OTRAS",     "DEMAS",  "DEMAIS", "OUTROS", "OUTRAS",   "OTHER",  "INCLUIDOS", "INCLUSIVE",
              "INCLUDING", "MESMO",  "MISMO",  "ART",    "ARTICULO", "ARTIGO", "ITEM",      "COD",
              "MOD",       "MODELO", "MODEL",  "REF"})
            s.insert(QString::fromLatin1(w));
        return s;
    }();
    return v;
}

// One form for the singular and the plural: the final S off (not SS), then the E of -NES, -RES,
// -LES, -DES, -ZES (PANTALONES, MOTORES); the same cut on every word keeps both forms equal.
QString raiz(QString w)
{
    // Words of three letters or fewer keep their S, and so does a final SS. For example, GAS stays
    // GAS, CLASS stays CLASS, and MOTORES becomes MOTORE.
    if (w.size() >= 4 && w.endsWith(QLatin1Char('S')) && !w.endsWith(QLatin1String("SS"))) w.chop(1);
    if (w.size() >= 5 && w.endsWith(QLatin1Char('E'))) {
        const QChar antes = w.at(w.size() - 2);
        // After the S is cut, MOTORE becomes MOTOR and PANTALONE becomes PANTALON. The word must
        // still have five letters, so short forms such as ARE or ODE keep their E.
        if (QStringLiteral("NRLDZ").contains(antes)) w.chop(1);
    }
    return w;
}

quint64 clave_trigrama(QChar a, QChar b, QChar c)
{
    // Each QChar is a 16-bit code unit, so the three units fill separate 16-bit slots and every
    // ordered triple gets its own key.
    return (quint64(a.unicode()) << 32) | (quint64(b.unicode()) << 16) | quint64(c.unicode());
}

} // namespace

QString pliego(const QString& texto)
{
    const QString d = texto.normalized(QString::NormalizationForm_KD);
    QString r;
    r.reserve(d.size());
    // Starting as if a blank had just been written keeps leading separators out. Every later run
    // of separators becomes one space, so " a--b " folds to "A B" once the trailing space is
    // chopped.
    bool blanco = true;
    for (const QChar c : d) {
        if (c.category() == QChar::Mark_NonSpacing) continue;
        if (c.isLetterOrNumber()) {
            r += c.toUpper();
            blanco = false;
        } else if (!blanco) {
            r += QLatin1Char(' ');
            blanco = true;
        }
    }
    // Only one trailing space can exist, because runs of separators collapse into a single space.
    if (r.endsWith(QLatin1Char(' '))) r.chop(1);
    return r;
}

std::vector<Palabra> palabras(const QString& texto)
{
    const QString d = texto.normalized(QString::NormalizationForm_KD);
    std::vector<Palabra> r;
    QString w;
    const auto cierro = [&](QChar siguiente) {
        if (w.isEmpty()) return;
        // Figures, sizes and model codes with digits say nothing of what the goods are.
        const bool cifras = std::any_of(w.begin(), w.end(), [](QChar c) { return c.isDigit(); });
        // Words of one letter are dropped, and so is any word with a digit. The abbreviation flag
        // looks only at the very next character, so "MOT." is abbreviated but "MOT ." is not.
        if (!cifras && w.size() >= 2 && !vacias().contains(w))
            r.push_back({raiz(w), siguiente == QLatin1Char('.')});
        w.clear();
    };
    for (const QChar c : d) {
        if (c.category() == QChar::Mark_NonSpacing) continue;
        if (c.isLetterOrNumber())
            w += c.toUpper();
        else
            cierro(c);
    }
    cierro(QChar());
    return r;
}

// ---- IndiceTexto -----------------------------------------------------------------------------

IndiceTexto::Trigramas IndiceTexto::trigramas(const QString& texto, bool agregando)
{
    QHash<int, float> veces;
    QHash<quint64, float> desconocidos;
    for (const Palabra& p : palabras(texto)) {
        // ^WORD$, or ^ABBR for an abbreviation: its trigrams are the beginning of the word's. The
        // first one counts twice: words that begin alike are more alike than words that end alike.
        const QString w = QLatin1Char('^') + p.raiz + (p.abreviada ? QString() : QStringLiteral("$"));
        // Worked case: MOTOR gives "^MOTOR$", whose trigrams are ^MO with weight 2, then MOT, OTO,
        // TOR and OR$ with weight 1 each. The abbreviation MOT. gives "^MOT", whose trigrams are
        // ^MO with weight 2 and MOT with weight 1.
        for (int i = 0; i + 2 < w.size(); ++i) {
            const float v = i == 0 ? 2.0f : 1.0f;
            const quint64 k = clave_trigrama(w.at(i), w.at(i + 1), w.at(i + 2));
            auto it = m_ids.constFind(k);
            if (it == m_ids.constEnd()) {
                if (!agregando) {
                    desconocidos[k] += v;
                    continue;
                }
                // Only an addition creates new trigram ids. Each new id gets an empty appearance
                // list at the same position, so ids stay equal to indexes into m_apariciones.
                it = m_ids.insert(k, int(m_apariciones.size()));
                m_apariciones.emplace_back();
            }
            veces[*it] += v;
        }
    }
    Trigramas r;
    r.conocidos.assign(veces.keyValueBegin(), veces.keyValueEnd());
    std::sort(r.conocidos.begin(), r.conocidos.end());
    // A query keeps only the squared weights of its unknown trigrams, because they can enter its
    // norm but no dot product.
    for (const float v : desconocidos)
        r.cuadrado_desconocidos += double(v) * double(v);
    return r;
}

double IndiceTexto::peso(int trigrama) const
{
    const double n = double(m_normas.size());
    const double df = double(m_apariciones[size_t(trigrama)].size());
    // Inverse document frequency: log(1 + N/df), where N is the number of documents. With 100
    // documents, a trigram found in 1 weighs log(101) ≈ 4.6 and one found in all 100 weighs log(2)
    // ≈ 0.69; a trigram found in no document weighs 0.
    return df > 0 ? std::log(1.0 + n / df) : 0.0;
}

int IndiceTexto::agrego(const QString& texto)
{
    const int doc = int(m_normas.size());
    m_normas.push_back(0);
    for (const auto& [t, v] : trigramas(texto, true).conocidos)
        m_apariciones[size_t(t)].push_back({doc, v});
    // Adding one document changes N, and with it every trigram's weight, so every norm must be
    // recomputed.
    m_normas_al_dia = false;
    return doc;
}

void IndiceTexto::calculo_normas() const
{
    // The norms are rebuilt from scratch: each appearance adds the square of its count times the
    // trigram's weight, and the square root is taken afterwards.
    std::fill(m_normas.begin(), m_normas.end(), 0.0);
    for (size_t t = 0; t < m_apariciones.size(); ++t) {
        const double w = peso(int(t));
        for (const Aparicion& a : m_apariciones[t])
            m_normas[size_t(a.documento)] += (a.veces * w) * (a.veces * w);
    }
    for (double& n : m_normas)
        n = std::sqrt(n);
    m_normas_al_dia = true;
}

std::vector<IndiceTexto::Parecido> IndiceTexto::parecidos(const QString& texto, int cuantos,
                                                          double minimo) const
{
    if (!m_normas_al_dia) calculo_normas();
    const auto [q, cuadrado_desconocidos] = const_cast<IndiceTexto*>(this)->trigramas(texto, false);
    // The query's trigrams that no document has still weigh in its norm, as the rarest there can be:
    // an unknown word makes every document less like it.
    const double w_max = std::log(1.0 + double(m_normas.size()));
    double norma_q = cuadrado_desconocidos * w_max * w_max;
    for (const auto& [t, v] : q)
        norma_q += (v * peso(t)) * (v * peso(t));
    // A query with no words after filtering, or an empty index, has a zero norm and matches
    // nothing.
    if (norma_q <= 0) return {};
    norma_q = std::sqrt(norma_q);

    std::vector<double> suma(m_normas.size(), 0.0);
    std::vector<int> tocados;
    for (const auto& [t, v] : q) {
        const double w = peso(t);
        const double wq = v * w;
        for (const Aparicion& a : m_apariciones[size_t(t)]) {
            double& s = suma[size_t(a.documento)];
            // Every contribution is positive, so a sum of zero means the document has not been
            // reached yet. Each document is listed in tocados once, and only documents sharing a
            // trigram with the query are scored.
            if (s == 0.0) tocados.push_back(a.documento);
            s += wq * a.veces * w;
        }
    }
    std::vector<Parecido> r;
    for (const int d : tocados) {
        // A touched document shares at least one trigram with positive weight, so its norm is
        // above zero.
        const double sim = suma[size_t(d)] / (norma_q * m_normas[size_t(d)]);
        if (sim >= minimo) r.push_back({d, sim});
    }
    const auto mejor = [](const Parecido& a, const Parecido& b) {
        return a.similitud != b.similitud ? a.similitud > b.similitud : a.documento < b.documento;
    };
    // When there are more hits than cuantos, only the best cuantos are fully ordered. Equal
    // similarities are ordered by document number, so results are repeatable.
    if (int(r.size()) > cuantos) {
        std::partial_sort(r.begin(), r.begin() + cuantos, r.end(), mejor);
        r.resize(size_t(cuantos));
    } else {
        std::sort(r.begin(), r.end(), mejor);
    }
    return r;
}

// ---- TextosArancel ---------------------------------------------------------------------------

TextosArancel::TextosArancel(data::Base& aduana)
{
    // In the order the database's searches give them ("order by pos", "order by posicion").
    aduana.recorro({QStringLiteral("select pos,item,descrip,desde,hasta from D0000032 order by pos,item")},
                   [&](const data::Fila& f) {
                       m_lineas.push_back({f.texto(0), f.entero(1), f.texto(2), f.texto(3), f.texto(4)});
                   });
    aduana.recorro({QStringLiteral("select posicion,texto from DUA00032 order by posicion")},
                   [&](const data::Fila& f) {
                       m_entradas.push_back({f.texto(0), f.texto(1)});
                   });
    aduana.recorro({QStringLiteral("select cnan,desde,hasta from DUA00050")}, [&](const data::Fila& f) {
        m_vigencias[f.texto(0)].push_back({f.texto(1), f.texto(2)});
    });
    // This must run before indexo, because pliego_como_el_motor reads the map it fills.
    plegado_del_motor(aduana);
    QStringList textos, entradas;
    for (const Linea& l : m_lineas)
        textos << l.descrip;
    for (const Entrada& e : m_entradas)
        entradas << e.texto;
    m_textos = indexo(textos);
    m_indice = indexo(entradas);
}

void TextosArancel::plegado_del_motor(data::Base& aduana)
{
    // The database's search upper-cases the text after replacing the accented vowels and ñ; what
    // its upper() does with every other letter outside ASCII is asked of it, all in one statement.
    QSet<QChar> raros;
    const auto miro = [&](const QString& t) {
        for (const QChar c : t)
            if (c.unicode() >= 128) raros.insert(c);
    };
    for (const Linea& l : m_lineas)
        miro(l.descrip);
    for (const Entrada& e : m_entradas)
        miro(e.texto);
    QString pedidos;
    for (const QChar c : raros) {
        // A surrogate half is not a whole character, so upper() cannot be asked about it alone.
        // The mapping is marked inexact and left as it stands.
        if (c.isSurrogate()) {
            m_exacta = false;
            return;
        }
        const QString llana = data::plegado_busqueda(QString(c));
        // Accented vowels and ñ become plain capitals before upper().
        if (llana.size() == 1 && llana.at(0).unicode() < 128) {
            m_mayuscula_del_motor.insert(c, llana.at(0));
            continue;
        }
        pedidos += c;
    }
    // When every letter folds to plain ASCII, the database is not queried at all.
    if (pedidos.isEmpty()) return;
    const QString dadas = aduana.un_texto(
        {QStringLiteral("select upper(") + aduana.cito(pedidos) + QStringLiteral(") as mayusculas")});
    // upper() is expected to return one character for each character sent; if any character
    // changes length, positions no longer line up and nothing more is mapped.
    if (dadas.size() != pedidos.size()) {
        m_exacta = false;
        return;
    }
    for (int i = 0; i < pedidos.size(); ++i)
        m_mayuscula_del_motor.insert(pedidos.at(i), dadas.at(i));
}

QString TextosArancel::pliego_como_el_motor(const QString& texto) const
{
    QString r = texto;
    for (QChar& c : r) {
        // ASCII letters are upper-cased locally. Other characters take the database's answer, or
        // stay as they are if it never gave one.
        if (c.unicode() < 128)
            c = QChar(QLatin1Char(char(std::toupper(c.unicode()))));
        else
            c = m_mayuscula_del_motor.value(c, c);
    }
    return r;
}

TextosArancel::Contenidos TextosArancel::indexo(const QStringList& textos) const
{
    Contenidos c;
    c.plegados.reserve(size_t(textos.size()));
    QHash<QChar, QChar> llanas;
    for (int i = 0; i < textos.size(); ++i) {
        c.plegados.push_back(pliego_como_el_motor(textos.at(i)));
        const QString& p = c.plegados.back();
        // g is the folded text reduced to plain letters of the same length. Its trigrams are built
        // the same way as those of a searched word in contienen, so the two can be compared.
        QString g(p.size(), QChar());
        for (int k = 0; k < p.size(); ++k) {
            const QChar ch = p.at(k);
            if (ch.unicode() < 128) {
                g[k] = ch;
            } else {
                auto it = llanas.constFind(ch);
                // Each distinct non-ASCII character is decomposed only once per indexo call.
                if (it == llanas.constEnd()) it = llanas.insert(ch, letra_llana(ch));
                g[k] = *it;
            }
        }
        for (int k = 0; k + 2 < g.size(); ++k) {
            std::vector<int>& l = c.por_trigrama[clave_trigrama(g.at(k), g.at(k + 1), g.at(k + 2))];
            // Texts are visited in ascending order, so checking the last entry is enough to list
            // each text once per trigram, and the lists stay sorted.
            if (l.empty() || l.back() != i) l.push_back(i);
        }
    }
    return c;
}

std::vector<int> TextosArancel::contienen(const Contenidos& c, const QString& palabra,
                                          const std::function<bool(int)>& admito)
{
    const QString buscado = data::plegado_busqueda(palabra);
    std::vector<int> r;
    // The shortest list among those of the word's trigrams holds every text that can contain it.
    const std::vector<int>* candidatos = nullptr;
    QString g = buscado;
    for (QChar& ch : g)
        ch = letra_llana(ch);
    for (int k = 0; k + 2 < g.size(); ++k) {
        const auto it = c.por_trigrama.constFind(clave_trigrama(g.at(k), g.at(k + 1), g.at(k + 2)));
        // If any trigram of the word appears in no text, no text can contain the word.
        if (it == c.por_trigrama.constEnd()) return r;
        if (!candidatos || it->size() < candidatos->size()) candidatos = &*it;
    }
    const auto pruebo = [&](int i) {
        if (admito(i) && c.plegados[size_t(i)].contains(buscado)) r.push_back(i);
    };
    // The trigram lists only narrow the candidates; a candidate is reported only if admito accepts
    // it and its folded text contains the folded word. A word shorter than three letters has no
    // trigrams, so every text is tested; results come in ascending text order.
    if (candidatos) {
        for (const int i : *candidatos)
            pruebo(i);
    } else {
        for (int i = 0; i < int(c.plegados.size()); ++i)
            pruebo(i);
    }
    return r;
}

namespace
{

void agrego_filas(const std::vector<int>& halladas, data::Filas& filas, const TextosArancel::Progreso& barra,
                  const std::function<std::pair<QString, QString>(int)>& fila)
{
    data::PausaFilas pausa(filas);
    const int total = int(halladas.size());
    for (int k = 0; k < total; ++k) {
        const auto [clave, texto] = fila(halladas[size_t(k)]);
        filas.Add({clave, texto}, clave);
        // The 64-bit product keeps k+1 times 100 from overflowing. An empty result never enters
        // the loop, so there is no division by zero.
        if (barra) barra(int(qint64(k + 1) * 100 / total));
    }
}

} // namespace

void TextosArancel::busco_texto(const QString& palabra, const QDate& fecha, data::Filas& filas,
                                const Progreso& barra) const
{
    const QString d = data::fecha_yyyymmdd(fecha);
    const auto halladas = contienen(m_textos, palabra, [&](int i) {
        const Linea& l = m_lineas[size_t(i)];
        // Fixed-width yyyymmdd strings sort like dates, so both ends of the window are included; a
        // line dated 20200101 to 20201231 is in force on 20201231.
        return l.desde <= d && l.hasta >= d;
    });
    agrego_filas(halladas, filas, barra, [&](int i) {
        const Linea& l = m_lineas[size_t(i)];
        return std::pair{l.pos, l.descrip};
    });
}

void TextosArancel::busco_indice(const QString& palabra, data::Filas& filas, const Progreso& barra) const
{
    const auto halladas = contienen(m_indice, palabra, [](int) { return true; });
    agrego_filas(halladas, filas, barra, [&](int i) {
        const Entrada& e = m_entradas[size_t(i)];
        return std::pair{e.posicion, e.texto};
    });
}

bool TextosArancel::vigente(const QString& posicion, const QDate& fecha) const
{
    const QString d = data::fecha_yyyymmdd(fecha);
    const auto it = m_vigencias.constFind(posicion);
    if (it == m_vigencias.constEnd()) return false;
    return std::any_of(it->begin(), it->end(),
                       [&](const Ventana& v) { return v.desde <= d && v.hasta >= d; });
}

QStringList TextosArancel::sucesoras(const QString& posicion, const QDate& fecha, QDate* fin) const
{
    const QString d = data::fecha_yyyymmdd(fecha);
    const auto it = m_vigencias.constFind(posicion);
    // A code that is unknown, or still in force on the date, has no successors.
    if (it == m_vigencias.constEnd() || vigente(posicion, fecha)) return {};
    QString ultimo;
    for (const Ventana& v : *it) {
        if (v.desde > d) return {}; // not in force yet: nothing replaced it
        // Comparing with an empty string means the first window's end always wins; ultimo ends as
        // the latest end of all windows.
        ultimo = std::max(ultimo, v.hasta);
    }
    const QDate termino = QDate::fromString(ultimo, QStringLiteral("yyyyMMdd"));
    if (!termino.isValid()) return {};
    // A successor may start on the old code's last day or on the day after it.
    const QString dia = ultimo, siguiente = data::fecha_yyyymmdd(termino.addDays(1));
    QStringList r;
    for (auto v = m_vigencias.constBegin(); v != m_vigencias.constEnd(); ++v) {
        // Candidates must share the old code's first four characters and be in force on the date;
        // the code itself is skipped.
        if (v.key() == posicion || !v.key().startsWith(posicion.left(4)) || !vigente(v.key(), fecha))
            continue;
        QString primero = v->front().desde;
        for (const Ventana& w : *v)
            primero = std::min(primero, w.desde);
        // The list of a key is never empty, because it is only created by a push_back. The
        // earliest start among all its windows decides: if the old code ended 20211231, a code
        // first valid from 20211231 or 20220101 qualifies.
        if (primero == dia || primero == siguiente) r << v.key();
    }
    // Nearest codes first: the longest leading part shared with the old one, then code order.
    const auto comun = [&](const QString& p) {
        int n = 0;
        while (n < p.size() && n < posicion.size() && p.at(n) == posicion.at(n))
            ++n;
        return n;
    };
    std::sort(r.begin(), r.end(), [&](const QString& a, const QString& b) {
        return comun(a) != comun(b) ? comun(a) > comun(b) : a < b;
    });
    // fin gets the old code's end even when no successor is found. The early returns leave it
    // unchanged.
    if (fin) *fin = termino;
    return r;
}

QStringList TextosArancel::posiciones() const
{
    QStringList r = m_vigencias.keys();
    // The hash keys come in no set order, so they are sorted into code order.
    std::sort(r.begin(), r.end());
    return r;
}

} // namespace workbench
