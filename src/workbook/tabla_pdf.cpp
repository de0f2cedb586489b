#include "workbook/tabla_pdf.h"

#include "workbook/armado.h"
#include "workbook/libro.h"
#include "workbook/titulos.h"

#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <numeric>
#include <optional>

namespace workbook
{

namespace
{

constexpr int kCampoNcm = 0, kCampoCodigo = 1, kCampoCantidad = 5, kCampoValor = 6;

// Words of one cell further apart than this (in line heights) are two things, not one figure
// written with a blank between its thousands: they are kept two blanks apart.
constexpr double kHuecoEntrePalabras = 0.55;
// A text line at most this far (middle to middle, in line heights) from a row continues it.
constexpr double kDistanciaContinuacion = 1.6;
// A blank band this high (in line heights) under the table's last line ends the table on its page:
// what follows is the page's footer.
constexpr double kBlancoFinal = 3.0;

// Upper case without accents, punctuation as blanks: for the words of totals and charges.
QString plegado_palabras(const QString& texto)
{
    QString p;
    for (QChar c : texto.normalized(QString::NormalizationForm_D).toUpper()) {
        if (c.isLetterOrNumber() || c.isSpace())
            p += c;
        else if (c.category() != QChar::Mark_NonSpacing)
            p += QLatin1Char(' ');
    }
    return p;
}

// ---- figures ----

struct Forma {
    bool negativa = false;
    QStringList grupos;  // the digits between separators
    QString separadores; // one between each two groups; blanks as ' '
};

std::optional<Forma> forma_de(QString t)
{
    t = t.trimmed();
    static const char* const monedas[] = {"US$", "U$S", "USD", "EUR", "R$", "$",
                                          "€",   "£",   "UYU", "ARS", "BRL"};
    for (const char* m : monedas) {
        const QString moneda = QString::fromUtf8(m);
        if (t.startsWith(moneda)) {
            t = t.mid(moneda.size()).trimmed();
            break;
        }
        if (t.endsWith(moneda)) {
            t = t.chopped(moneda.size()).trimmed();
            break;
        }
    }
    Forma f;
    if (t.startsWith(QLatin1Char('(')) && t.endsWith(QLatin1Char(')'))) {
        f.negativa = true;
        t = t.mid(1, t.size() - 2);
    } else if (t.startsWith(QLatin1Char('-')) || t.startsWith(QChar(0x2212))) {
        f.negativa = true;
        t = t.mid(1);
    } else if (t.endsWith(QLatin1Char('-'))) {
        f.negativa = true;
        t.chop(1);
    }
    if (t.isEmpty() || !t.front().isDigit() || !t.back().isDigit()) return std::nullopt;
    QString grupo;
    for (QChar c : t) {
        const char16_t u = c.unicode();
        if (u >= '0' && u <= '9') {
            grupo += c;
            continue;
        }
        QChar sep;
        if (u == '.' || u == ',' || u == '\'')
            sep = c;
        else if (u == ' ' || u == 0x00A0 || u == 0x202F || u == 0x2009)
            sep = QLatin1Char(' ');
        else
            return std::nullopt;
        if (grupo.isEmpty()) return std::nullopt; // two separators together
        f.grupos << grupo;
        f.separadores += sep;
        grupo.clear();
    }
    f.grupos << grupo;
    return f;
}

// The figure read with `decimal` as its decimal separator: every other separator groups thousands
// (one kind only, groups of three under a first group of one to three digits).
bool interpreto(const Forma& f, QChar decimal, double* valor)
{
    const qsizetype n = f.separadores.size();
    const qsizetype decimales = f.separadores.count(decimal);
    if (decimales > 1 || (decimales == 1 && f.separadores.back() != decimal)) return false;
    const qsizetype miles = n - decimales; // separators of thousands, all before the decimal one
    QChar agrupa;
    for (qsizetype i = 0; i < miles; ++i) {
        if (i == 0) agrupa = f.separadores[i];
        if (f.separadores[i] != agrupa) return false;
    }
    const QString& primero = f.grupos.front();
    if (miles > 0) {
        if (primero.size() > 3 || (primero.size() > 1 && primero.startsWith(QLatin1Char('0')))) return false;
        for (qsizetype i = 1; i <= miles; ++i)
            if (f.grupos[i].size() != 3) return false;
    } else if (primero.size() > 1 && primero.startsWith(QLatin1Char('0'))) {
        return false; // "0012" is a code, not a figure
    }
    std::string s;
    if (f.negativa) s += '-';
    for (qsizetype i = 0; i <= miles; ++i)
        s += f.grupos[i].toStdString();
    if (decimales == 1) s += '.' + f.grupos.back().toStdString();
    if (s.size() > 40) return false;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), *valor);
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(*valor);
}

} // namespace

LecturaCifra leo_cifra(const QString& texto, char decimal, double* valor)
{
    const std::optional<Forma> f = forma_de(texto);
    if (!f) return LecturaCifra::NoEsCifra;
    double coma = 0, punto = 0;
    const bool por_coma = interpreto(*f, QLatin1Char(','), &coma);
    const bool por_punto = interpreto(*f, QLatin1Char('.'), &punto);
    if (decimal == ',' || decimal == '.') {
        if (!(decimal == ',' ? por_coma : por_punto)) return LecturaCifra::NoEsCifra;
        *valor = decimal == ',' ? coma : punto;
        return LecturaCifra::Una;
    }
    if (por_coma && por_punto && coma != punto) return LecturaCifra::Ambigua;
    if (!por_coma && !por_punto) return LecturaCifra::NoEsCifra;
    *valor = por_coma ? coma : punto;
    return LecturaCifra::Una;
}

namespace
{

// Which decimal separator a figure shows by its form alone: ',' or '.', 0 when none or both.
char decimal_que_muestra(const QString& texto)
{
    const std::optional<Forma> f = forma_de(texto);
    if (!f) return 0;
    double v;
    const bool coma = interpreto(*f, QLatin1Char(','), &v);
    const bool punto = interpreto(*f, QLatin1Char('.'), &v);
    if (coma == punto) return 0;
    return coma ? ',' : '.';
}

bool es_cifra(const QString& texto)
{
    double v;
    return leo_cifra(texto, 0, &v) != LecturaCifra::NoEsCifra;
}

// ---- lines of text ----

struct Renglon {
    int numero = 0; // on its page, from 1
    double y0 = 0, y1 = 0, medio = 0, alto = 0;
    std::vector<const PalabraPdf*> palabras; // left to right
    QString texto() const
    {
        QStringList l;
        for (const PalabraPdf* p : palabras)
            l << p->texto;
        return l.join(QLatin1Char(' '));
    }
};

// A run of words of one line close enough to be one heading or one label.
struct Frase {
    double x0 = 0, x1 = 0;
    QString texto;
    int renglon = 0; // index in the page's lines
};

double mediana(std::vector<double> v)
{
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(v.size() / 2), v.end());
    return v[v.size() / 2];
}

std::vector<Renglon> agrupo_renglones(const PaginaPdf& pagina)
{
    std::vector<const PalabraPdf*> palabras;
    std::vector<double> altos;
    for (const PalabraPdf& p : pagina.palabras) {
        if (p.texto.trimmed().isEmpty() || !(p.y1 > p.y0) || !(p.x1 >= p.x0)) continue;
        palabras.push_back(&p);
        altos.push_back(p.y1 - p.y0);
    }
    const double alto = std::max(mediana(altos), 1.0);
    std::stable_sort(palabras.begin(), palabras.end(),
                     [](const PalabraPdf* a, const PalabraPdf* b) { return a->y0 + a->y1 < b->y0 + b->y1; });
    std::vector<Renglon> renglones;
    double suma = 0;
    for (const PalabraPdf* p : palabras) {
        const double medio = (p->y0 + p->y1) / 2;
        if (renglones.empty() || std::fabs(medio - renglones.back().medio) > 0.45 * alto) {
            renglones.emplace_back();
            suma = 0;
        }
        Renglon& r = renglones.back();
        r.palabras.push_back(p);
        suma += medio;
        r.medio = suma / double(r.palabras.size());
    }
    for (std::size_t i = 0; i < renglones.size(); ++i) {
        Renglon& r = renglones[i];
        r.numero = int(i) + 1;
        std::stable_sort(r.palabras.begin(), r.palabras.end(),
                         [](const PalabraPdf* a, const PalabraPdf* b) { return a->x0 < b->x0; });
        r.y0 = r.palabras.front()->y0;
        r.y1 = r.palabras.front()->y1;
        std::vector<double> a;
        for (const PalabraPdf* p : r.palabras) {
            r.y0 = std::min(r.y0, p->y0);
            r.y1 = std::max(r.y1, p->y1);
            a.push_back(p->y1 - p->y0);
        }
        r.alto = std::max(mediana(a), 1.0);
    }
    return renglones;
}

std::vector<Frase> frases(const Renglon& r, int indice)
{
    std::vector<Frase> v;
    for (const PalabraPdf* p : r.palabras) {
        if (!v.empty() && p->x0 - v.back().x1 < kHuecoEntrePalabras * r.alto) {
            v.back().texto += QLatin1Char(' ') + p->texto;
            v.back().x1 = std::max(v.back().x1, p->x1);
            continue;
        }
        v.push_back({p->x0, p->x1, p->texto, indice});
    }
    return v;
}

bool tiene_cifra(const Renglon& r)
{
    for (const PalabraPdf* p : r.palabras)
        if (es_cifra(p->texto)) return true;
    return false;
}

// "Página 2 de 3", "Page 2 of 3", "Pág. 2", "2/3", "- 2 -": the page's number, no row of the table.
bool es_numero_de_pagina(const QString& texto)
{
    static const QRegularExpression re(
        QStringLiteral("^\\W*(p(á|a)g(ina|e)?\\.?|hoja|folha|sheet)?\\s*\\d+\\s*((de|of|/)\\s*\\d+)?\\W*$"),
        QRegularExpression::CaseInsensitiveOption);
    return re.match(texto.trimmed()).hasMatch();
}

// "continúa", "continued", "sigue en la página siguiente", "van", "transporte": the table goes on.
bool es_continua(const QString& texto)
{
    static const QRegularExpression re(QStringLiteral("\\b(contin(ú|u)a|continued|contin(ú|u)a en|sigue|"
                                                      "to be continued|carried forward|brought forward|van|"
                                                      "vienen|transporte)\\b"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re.match(texto).hasMatch();
}

bool es_total(const QString& texto)
{
    static const QRegularExpression re(QStringLiteral("\\b(SUB\\W?)?TOTA(L|LES|IS)\\b"));
    return re.match(plegado_palabras(texto)).hasMatch();
}

// Freight, insurance and other charges written below the lines.
bool es_cargo(const QString& texto)
{
    static const QRegularExpression re(QStringLiteral(
        "\\b(FLETE|FLETES|FREIGHT|FRETE|SEGURO|SEGUROS|INSURANCE|DESCUENTO|DISCOUNT|DESCONTO|EMBALAJE|"
        "PACKING|GASTOS|CHARGES|HANDLING|IVA|VAT)\\b"));
    return re.match(plegado_palabras(texto)).hasMatch();
}

// ---- the heading line and its columns ----

struct Columna {
    double x0 = 0, x1 = 0; // the heading's extent
    QString titulo;
    int campo = -1;
    double medio() const { return (x0 + x1) / 2; }
};

struct Titulos {
    int primero = -1, ultimo = -1; // the page's lines that hold the headings
    std::vector<Columna> columnas;
    int campos = 0;
};

int campos_distintos(const std::vector<Frase>& fs)
{
    std::array<bool, 7> visto{};
    int n = 0;
    for (const Frase& f : fs)
        if (const int c = campo_de_titulo(f.texto); c >= 0 && !visto[std::size_t(c)]) {
            visto[std::size_t(c)] = true;
            ++n;
        }
    return n;
}

bool se_solapan(double a0, double a1, double b0, double b1)
{
    return a0 < b1 && b0 < a1;
}

std::optional<Titulos> busco_titulos(const std::vector<Renglon>& rs)
{
    int mejor = -1, campos = 0;
    std::vector<Frase> base;
    for (std::size_t i = 0; i < rs.size(); ++i) {
        std::vector<Frase> fs = frases(rs[i], int(i));
        const int n = campos_distintos(fs);
        if (n >= 3 && n > campos) {
            campos = n;
            mejor = int(i);
            base = std::move(fs);
        }
    }
    if (mejor < 0) return std::nullopt;
    Titulos t;
    t.campos = campos;
    t.primero = t.ultimo = mejor;
    // Headings over two or three lines: tight lines just above or below without figures, whose
    // words stand over or under the headings.
    auto acompana = [&](int i, int vecino) {
        if (i < 0 || i >= int(rs.size())) return false;
        const Renglon& r = rs[std::size_t(i)];
        const Renglon& v = rs[std::size_t(vecino)];
        const double hueco = i < vecino ? v.y0 - r.y1 : r.y0 - v.y1;
        if (hueco > 0.8 * std::max(r.alto, v.alto) || tiene_cifra(r)) return false;
        for (const Frase& f : frases(r, i)) {
            bool sobre = campo_de_titulo(f.texto) >= 0;
            for (const Frase& b : base)
                sobre = sobre || se_solapan(f.x0, f.x1, b.x0, b.x1);
            if (!sobre) return false;
        }
        return true;
    };
    while (t.primero > mejor - 2 && acompana(t.primero - 1, t.primero))
        --t.primero;
    while (t.ultimo < mejor + 2 && acompana(t.ultimo + 1, t.ultimo))
        ++t.ultimo;

    std::array<bool, 7> en_base{};
    for (const Frase& b : base)
        if (const int c = campo_de_titulo(b.texto); c >= 0) en_base[std::size_t(c)] = true;
    // Each heading of the main line is a column; the words of the other lines join the heading they
    // stand over or under. A word over two headings (a merged heading) names none; one over none
    // is a column of its own unless it names a field the main line already names.
    std::vector<std::vector<Frase>> grupos;
    std::vector<std::pair<double, double>> extension;
    for (const Frase& b : base) {
        grupos.push_back({b});
        extension.emplace_back(b.x0, b.x1);
    }
    for (int i = t.primero; i <= t.ultimo; ++i) {
        if (i == mejor) continue;
        for (const Frase& f : frases(rs[std::size_t(i)], i)) {
            int sobre = -1, cuantas = 0;
            for (std::size_t k = 0; k < base.size(); ++k)
                if (se_solapan(f.x0, f.x1, base[k].x0, base[k].x1)) {
                    sobre = int(k);
                    ++cuantas;
                }
            if (cuantas == 1) {
                grupos[std::size_t(sobre)].push_back(f);
                continue;
            }
            if (cuantas > 1) continue;
            const int c = campo_de_titulo(f.texto);
            if (c >= 0 && en_base[std::size_t(c)]) continue;
            // Beside the main line's headings: joins another such word it stands over or under.
            bool unida = false;
            for (std::size_t k = base.size(); k < grupos.size() && !unida; ++k)
                if (se_solapan(f.x0, f.x1, extension[k].first, extension[k].second)) {
                    grupos[k].push_back(f);
                    extension[k] = {std::min(extension[k].first, f.x0), std::max(extension[k].second, f.x1)};
                    unida = true;
                }
            if (!unida) {
                grupos.push_back({f});
                extension.emplace_back(f.x0, f.x1);
            }
        }
    }
    for (std::size_t k = 0; k < grupos.size(); ++k) {
        std::vector<Frase>& g = grupos[k];
        std::stable_sort(g.begin(), g.end(),
                         [](const Frase& a, const Frase& b) { return a.renglon < b.renglon; });
        Columna c;
        c.x0 = extension[k].first;
        c.x1 = extension[k].second;
        QStringList partes;
        for (const Frase& f : g) {
            partes << f.texto;
            c.x0 = std::min(c.x0, f.x0);
            c.x1 = std::max(c.x1, f.x1);
        }
        c.titulo = partes.join(QLatin1Char(' '));
        // The whole heading, else the part that names a field ("Cant." over "(un)").
        c.campo = campo_de_titulo(c.titulo);
        for (std::size_t p = g.size(); c.campo < 0 && p-- > 0;)
            if (const int campo = campo_de_titulo(g[p].texto); campo >= 0) {
                c.campo = campo;
                c.titulo = g[p].texto;
            }
        t.columnas.push_back(c);
    }
    // A heading merged over several columns is printed where its first column starts, over that
    // column's own heading only ("Importe" over "Cantidad" and "Valor"): when the words together name
    // the field another column's own heading names, the main line's heading names this one.
    for (std::size_t k = 0; k < base.size(); ++k) {
        Columna& c = t.columnas[k];
        const int propio = campo_de_titulo(base[k].texto);
        if (c.campo < 0 || propio < 0 || propio == c.campo) continue;
        for (std::size_t j = 0; j < base.size(); ++j)
            if (j != k && campo_de_titulo(base[j].texto) == c.campo) {
                c.campo = propio;
                c.titulo = base[k].texto;
                break;
            }
    }
    std::stable_sort(t.columnas.begin(), t.columnas.end(),
                     [](const Columna& a, const Columna& b) { return a.medio() < b.medio(); });
    return t;
}

// Where the fewest words cross between x `desde` and `hasta`: the middle of the widest such band.
double corte(double desde, double hasta, const std::vector<std::pair<double, double>>& palabras)
{
    std::vector<double> cortes{desde, hasta};
    for (const auto& [x0, x1] : palabras) {
        if (x0 > desde && x0 < hasta) cortes.push_back(x0);
        if (x1 > desde && x1 < hasta) cortes.push_back(x1);
    }
    std::sort(cortes.begin(), cortes.end());
    cortes.erase(std::unique(cortes.begin(), cortes.end()), cortes.end());
    std::size_t menos = SIZE_MAX;
    double ancho = -1, borde = (desde + hasta) / 2;
    for (std::size_t i = 0; i + 1 < cortes.size(); ++i) {
        const double a = cortes[i], z = cortes[i + 1], m = (a + z) / 2;
        std::size_t n = 0;
        for (const auto& [x0, x1] : palabras)
            if (x0 < m && m < x1) ++n;
        if (n < menos || (n == menos && z - a > ancho)) {
            menos = n;
            ancho = z - a;
            borde = m;
        }
    }
    return borde;
}

// The borders between the columns. The words of the table's lines with figures make bands of x where
// text stands (a column's cells, left-aligned, right-aligned or centred, under a heading of any
// alignment); the bands are given to the headings in order, each band to one heading, at the least
// distance, and a heading left without a band costs a page's width: a number right-aligned at the
// end of its column goes to its own heading even when the next heading stands nearer. A band under
// two headings (cells written close together) is cut where the fewest words cross.
std::vector<double> bordes(const std::vector<Columna>& columnas, const std::vector<const Renglon*>& tabla)
{
    const std::size_t n = columnas.size();
    if (n < 2) return {};
    std::vector<std::pair<double, double>> palabras;
    double alto = 0;
    for (const Renglon* r : tabla) {
        const QString t = r->texto();
        if (!tiene_cifra(*r) || es_total(t) || es_cargo(t)) continue;
        for (const PalabraPdf* p : r->palabras)
            palabras.emplace_back(p->x0, p->x1);
        alto = std::max(alto, r->alto);
    }
    std::sort(palabras.begin(), palabras.end());
    std::vector<std::pair<double, double>> bandas;
    for (const auto& [x0, x1] : palabras) {
        if (!bandas.empty() && x0 - bandas.back().second < kHuecoEntrePalabras * alto)
            bandas.back().second = std::max(bandas.back().second, x1);
        else
            bandas.emplace_back(x0, x1);
    }
    // Bands under two headings' middles are cut between them.
    for (std::size_t k = 0; k + 1 < n; ++k) {
        const double a = columnas[k].medio(), z = columnas[k + 1].medio();
        for (std::size_t i = 0; i < bandas.size(); ++i) {
            auto [x0, x1] = bandas[i];
            if (x0 < a && x1 > z) {
                std::vector<std::pair<double, double>> dentro;
                for (const auto& pz : palabras)
                    if (pz.second > x0 && pz.first < x1) dentro.push_back(pz);
                const double c = corte(a, z, dentro);
                bandas[i].second = c;
                bandas.insert(bandas.begin() + std::ptrdiff_t(i) + 1, {c, x1});
                break;
            }
        }
    }
    const std::size_t m = bandas.size();
    auto costo = [&](std::size_t i, std::size_t j) {
        const auto [x0, x1] = bandas[i];
        const Columna& c = columnas[j];
        const double lejos = std::max({0.0, c.x0 - x1, x0 - c.x1});
        const double alineado =
            std::min({std::fabs(x0 - c.x0), std::fabs(x1 - c.x1), std::fabs((x0 + x1) / 2 - c.medio())});
        return lejos + 0.1 * alineado;
    };
    double ancho = 0;
    for (const Columna& c : columnas)
        ancho = std::max(ancho, c.x1);
    for (const auto& bd : bandas)
        ancho = std::max(ancho, bd.second);
    const double vacia = std::max(ancho, 1.0); // a heading without a band
    const double partida = 0.5 * alto;         // a column of two bands
    // costo_total[i][j]: bands 0..i given, band i to heading j.
    std::vector<std::vector<double>> total(m, std::vector<double>(n, 0));
    std::vector<std::vector<std::size_t>> previa(m, std::vector<std::size_t>(n, 0));
    for (std::size_t i = 0; i < m; ++i)
        for (std::size_t j = 0; j < n; ++j) {
            if (i == 0) {
                total[i][j] = costo(i, j) + vacia * double(j);
                continue;
            }
            double mejor = std::numeric_limits<double>::infinity();
            for (std::size_t k = 0; k <= j; ++k) {
                const double v = total[i - 1][k] + (k == j ? partida : vacia * double(j - k - 1));
                if (v < mejor) {
                    mejor = v;
                    previa[i][j] = k;
                }
            }
            total[i][j] = mejor + costo(i, j);
        }
    std::vector<std::size_t> de(m, 0);
    if (m > 0) {
        std::size_t j = 0;
        double mejor = std::numeric_limits<double>::infinity();
        for (std::size_t k = 0; k < n; ++k)
            if (const double v = total[m - 1][k] + vacia * double(n - 1 - k); v < mejor) {
                mejor = v;
                j = k;
            }
        for (std::size_t i = m; i-- > 0;) {
            de[i] = j;
            j = previa[i][j];
        }
    }
    // Each column's extent: its bands, else its heading.
    std::vector<std::pair<double, double>> extension(
        n, {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()});
    for (std::size_t i = 0; i < m; ++i) {
        auto& e = extension[de[i]];
        e = {std::min(e.first, bandas[i].first), std::max(e.second, bandas[i].second)};
    }
    for (std::size_t j = 0; j < n; ++j)
        if (extension[j].first > extension[j].second) extension[j] = {columnas[j].x0, columnas[j].x1};
    std::vector<double> b;
    for (std::size_t k = 0; k + 1 < n; ++k) {
        const double fin = extension[k].second, inicio = extension[k + 1].first;
        double borde = fin <= inicio ? (fin + inicio) / 2 : (columnas[k].x1 + columnas[k + 1].x0) / 2;
        if (!b.empty()) borde = std::max(borde, b.back());
        b.push_back(borde);
    }
    return b;
}

// ---- rows ----

struct Celdas {
    std::vector<QString> textos;
    bool vacia(int k) const { return k < 0 || textos[std::size_t(k)].trimmed().isEmpty(); }
};

// Whether two words of a line are one figure written with a blank between its thousands ("1 234,50"):
// they go to one column together.
bool miles_separados(const PalabraPdf& a, const PalabraPdf& b, double alto)
{
    static const QRegularExpression antes(QStringLiteral("^[-(]?\\d{1,3}$"));
    static const QRegularExpression despues(QStringLiteral("^\\d{3}([.,]\\d+)?\\)?-?$"));
    return b.x0 - a.x1 < 0.45 * alto && antes.match(a.texto).hasMatch() && despues.match(b.texto).hasMatch();
}

// The words of a line in their columns; words of one cell far apart are kept two blanks apart.
Celdas en_columnas(const Renglon& r, const std::vector<double>& b)
{
    Celdas c;
    c.textos.resize(b.size() + 1);
    std::vector<const PalabraPdf*> ultima(b.size() + 1, nullptr);
    const std::vector<const PalabraPdf*>& ps = r.palabras;
    for (std::size_t i = 0; i < ps.size();) {
        std::size_t j = i + 1;
        while (j < ps.size() && miles_separados(*ps[j - 1], *ps[j], r.alto))
            ++j;
        const double medio = (ps[i]->x0 + ps[j - 1]->x1) / 2;
        const std::size_t k = std::size_t(std::upper_bound(b.begin(), b.end(), medio) - b.begin());
        QString& t = c.textos[k];
        for (std::size_t w = i; w < j; ++w) {
            const PalabraPdf* p = ps[w];
            if (ultima[k])
                t += p->x0 - ultima[k]->x1 > kHuecoEntrePalabras * r.alto ? QStringLiteral("  ")
                                                                          : QStringLiteral(" ");
            t += p->texto;
            ultima[k] = p;
        }
        i = j;
    }
    return c;
}

struct Factura {
    FacturaPdf pdf;
    std::vector<Columna> columnas; // of the last page with headings
    bool con_tabla = false;
    bool terminada = false; // its totals were read
};

int columna_de(const std::vector<Columna>& cs, int campo)
{
    for (std::size_t k = 0; k < cs.size(); ++k)
        if (cs[k].campo == campo) return int(k);
    return -1;
}

// The invoice number a page is headed with: "Factura N° 0001-00001234", "Invoice No.: FV-7", "Fatura
// FV-7", "Nº 123"; the value on the same line or right under the label.
QString numero_de_factura(const std::vector<Renglon>& rs, int hasta)
{
    static const QRegularExpression documento(
        QStringLiteral("^(FACTURA|FATURA|INVOICE|FACTURE|FACTURAN|INVOICENO|FACTURANO|FACTURANRO)$"));
    static const QRegularExpression relleno(
        QStringLiteral("^(COMERCIAL|COMMERCIAL|PROFORMA|N|NO|NRO|NR|NUM|NUMERO|NUMBER|NUMBERNO|DE|OF)?$"));
    static const QRegularExpression numeral(QStringLiteral("^N\\s*[°º]\\s*[.:]?$"));
    static const QRegularExpression numeral_pegado(QStringLiteral("^N\\s*[°º][.:]?\\s*(.*\\d.*)$"));
    auto valor = [](QString t) {
        while (!t.isEmpty() && QStringLiteral(".,;:#").contains(t.back()))
            t.chop(1);
        while (!t.isEmpty() && QStringLiteral("#:").contains(t.front()))
            t.remove(0, 1);
        return t;
    };
    auto con_digito = [](const QString& t) {
        return std::any_of(t.begin(), t.end(), [](QChar c) { return c.isDigit(); });
    };
    for (int i = 0; i < hasta && i < int(rs.size()); ++i) {
        const std::vector<const PalabraPdf*>& ps = rs[std::size_t(i)].palabras;
        for (std::size_t k = 0; k < ps.size(); ++k) {
            const QString palabra = ps[k]->texto.trimmed();
            if (const auto m = numeral_pegado.match(palabra); m.hasMatch()) return valor(m.captured(1));
            const bool es_documento = documento.match(plegado_titulo(palabra)).hasMatch();
            if (!es_documento && !numeral.match(palabra).hasMatch()) continue;
            std::size_t j = k + 1;
            while (j < ps.size() && (relleno.match(plegado_titulo(ps[j]->texto)).hasMatch() ||
                                     numeral.match(ps[j]->texto.trimmed()).hasMatch()))
                ++j;
            if (j < ps.size()) {
                if (const auto m = numeral_pegado.match(ps[j]->texto.trimmed()); m.hasMatch())
                    return valor(m.captured(1));
                const QString v = valor(ps[j]->texto.trimmed());
                if (con_digito(v)) return v;
                continue;
            }
            // The label ends its line: the value is under it.
            if (std::size_t(i) + 1 < rs.size()) {
                const double x0 = ps[k]->x0, x1 = ps.back()->x1;
                for (const PalabraPdf* p : rs[std::size_t(i) + 1].palabras)
                    if (se_solapan(p->x0, p->x1, x0, x1 + (x1 - x0)) && con_digito(p->texto))
                        return valor(p->texto.trimmed());
            }
        }
    }
    return {};
}

CeldaPdf celda_de_texto(const QString& t)
{
    CeldaPdf c;
    const QString limpio = t.simplified();
    if (!limpio.isEmpty()) {
        c.clase = CeldaPdf::Clase::Texto;
        c.texto = limpio;
    }
    return c;
}

} // namespace

std::vector<FacturaPdf> armo_facturas(const std::vector<PaginaPdf>& paginas)
{
    std::vector<Factura> facturas;
    bool alguna_tabla = false;
    for (std::size_t np = 0; np < paginas.size(); ++np) {
        const int pagina = int(np) + 1;
        std::vector<Renglon> rs = agrupo_renglones(paginas[np]);
        std::vector<bool> fuera(rs.size(), false); // page numbers, never rows
        for (std::size_t i = 0; i < rs.size(); ++i)
            fuera[i] = es_numero_de_pagina(rs[i].texto());
        const std::optional<Titulos> titulos = busco_titulos(rs);
        const QString numero = numero_de_factura(rs, titulos ? titulos->primero : int(rs.size()));
        if (facturas.empty() || (!numero.isEmpty() && numero != facturas.back().pdf.numero)) {
            // A page headed by another number starts another invoice; a first page without one too.
            if (!facturas.empty() && facturas.back().pdf.numero.isEmpty() && !facturas.back().con_tabla)
                facturas.back().pdf.numero = numero;
            else
                facturas.emplace_back().pdf.numero = numero;
        }
        Factura& f = facturas.back();
        if (f.terminada) continue;
        std::size_t desde = 0;
        bool con_titulos = false;
        if (titulos) {
            if (f.con_tabla) {
                // Headings repeated on a later page must be the same columns.
                bool iguales = titulos->columnas.size() == f.columnas.size();
                for (std::size_t k = 0; iguales && k < f.columnas.size(); ++k)
                    iguales = titulos->columnas[k].campo == f.columnas[k].campo;
                if (!iguales && f.pdf.problema.isEmpty())
                    f.pdf.problema =
                        QStringLiteral("la tabla de la página %1 tiene otras columnas que la de la "
                                       "página anterior")
                            .arg(pagina);
            } else {
                f.pdf.titulos.pagina = pagina;
                f.pdf.titulos.renglon = rs[std::size_t(titulos->primero)].numero;
                for (const Columna& c : titulos->columnas)
                    f.pdf.titulos.celdas.push_back(celda_de_texto(c.titulo));
            }
            f.columnas = titulos->columnas;
            f.con_tabla = true;
            alguna_tabla = true;
            con_titulos = true;
            desde = std::size_t(titulos->ultimo) + 1;
        } else if (!f.con_tabla) {
            continue; // a page before the table: a letter, a cover
        }
        // The table's lines on this page: up to a "continúa" line or a wide blank band.
        std::vector<const Renglon*> tabla;
        std::vector<std::size_t> indices;
        bool con_cifra = false;
        for (std::size_t i = desde; i < rs.size(); ++i) {
            if (fuera[i]) continue;
            if (es_continua(rs[i].texto()) && !es_total(rs[i].texto())) break;
            // Above the first figure, a page header of a page without headings.
            if (con_cifra && rs[i].y0 - tabla.back()->y1 > kBlancoFinal * rs[i].alto) break;
            con_cifra = con_cifra || tiene_cifra(rs[i]);
            tabla.push_back(&rs[i]);
            indices.push_back(i);
        }
        const std::vector<double> b = bordes(f.columnas, tabla);
        const int col_codigo = columna_de(f.columnas, kCampoCodigo);
        const int col_ncm = columna_de(f.columnas, kCampoNcm);
        const int col_cantidad = columna_de(f.columnas, kCampoCantidad);
        const int col_valor = columna_de(f.columnas, kCampoValor);
        const bool con_cifras = col_cantidad >= 0 || col_valor >= 0;

        struct Linea {
            const Renglon* r;
            Celdas c;
            bool fila;
        };
        std::vector<Linea> lineas;
        bool fin = false;
        bool alguna_fila = false;
        for (const Renglon* r : tabla) {
            Celdas c = en_columnas(*r, b);
            // An article code or a position: a cell of those columns with a digit in it (a label such as
            // "Condiciones:" under the code column is none).
            auto con_digito = [&](int k) {
                return k >= 0 && std::any_of(c.textos[std::size_t(k)].begin(), c.textos[std::size_t(k)].end(),
                                             [](QChar ch) { return ch.isDigit(); });
            };
            const bool codigo = con_digito(col_codigo) || con_digito(col_ncm);
            bool cifra = false;
            for (std::size_t k = 0; k < c.textos.size(); ++k) {
                const bool de_cifras = !con_cifras || int(k) == col_cantidad || int(k) == col_valor;
                if (de_cifras && es_cifra(c.textos[k])) cifra = true;
            }
            const QString texto = r->texto();
            const bool codigo_total = !c.vacia(col_codigo) && es_total(c.textos[std::size_t(col_codigo)]);
            if ((c.vacia(col_codigo) || codigo_total) && (es_total(texto) || (es_cargo(texto) && cifra))) {
                // Totals and charges: the last rows of the table.
                lineas.push_back({r, std::move(c), true});
                fin = true;
                continue;
            }
            if (fin) break;
            // Without its headings, a page's rows must show a code and a figure: its header and
            // footer do not.
            const bool fila = con_titulos ? (codigo || cifra) : (codigo && cifra);
            if (!con_titulos && !fila && !alguna_fila) continue;
            alguna_fila = alguna_fila || fila;
            lineas.push_back({r, std::move(c), fila});
        }
        if (!con_titulos && !alguna_fila) {
            bool cifras = false;
            for (const Renglon* r : tabla)
                cifras = cifras || tiene_cifra(*r);
            if (cifras && f.pdf.problema.isEmpty())
                f.pdf.problema =
                    QStringLiteral("la página %1 tiene cifras, pero ninguna de sus líneas encaja en "
                                   "las columnas de la tabla")
                        .arg(pagina);
            continue;
        }
        // Text lines continue the nearest row (a wrapped description, above or below its row's other
        // cells), the one above when as near, also through another such line; far from every row
        // they are rows of their own, which the import names. Text above the page's first row or
        // below its last is no line of the invoice (a units line, a note).
        std::vector<int> dueno(lineas.size(), -1);
        for (std::size_t i = 0; i < lineas.size(); ++i)
            if (lineas[i].fila) dueno[i] = int(i);
        for (bool cambio = true; cambio;) {
            cambio = false;
            for (std::size_t i = 0; i < lineas.size(); ++i) {
                if (dueno[i] >= 0) continue;
                int mejor = -1;
                double distancia = 0;
                for (std::size_t j = 0; j < lineas.size(); ++j) {
                    if (dueno[j] < 0 || es_total(lineas[std::size_t(dueno[j])].r->texto())) continue;
                    const double d = std::fabs(lineas[j].r->medio - lineas[i].r->medio);
                    if (mejor < 0 || d < distancia - 0.05 * lineas[i].r->alto) {
                        mejor = int(j);
                        distancia = d;
                    }
                }
                if (mejor >= 0 && distancia <= kDistanciaContinuacion * lineas[i].r->alto) {
                    dueno[i] = dueno[std::size_t(mejor)];
                    cambio = true;
                }
            }
        }
        std::size_t primera = lineas.size(), ultima = 0;
        for (std::size_t i = 0; i < lineas.size(); ++i)
            if (lineas[i].fila) {
                primera = std::min(primera, i);
                ultima = i;
            }
        for (std::size_t j = 0; j < lineas.size(); ++j) {
            if (j < primera || j > ultima) continue;
            if (dueno[j] >= 0 && dueno[j] != int(j)) continue;
            FilaPdf fila;
            fila.pagina = pagina;
            fila.renglon = lineas[j].r->numero;
            std::vector<QString> textos(f.columnas.size());
            for (std::size_t i = 0; i < lineas.size(); ++i) {
                if (i != j && dueno[i] != int(j)) continue;
                for (std::size_t k = 0; k < textos.size() && k < lineas[i].c.textos.size(); ++k) {
                    const QString& t = lineas[i].c.textos[k];
                    if (t.isEmpty()) continue;
                    if (!textos[k].isEmpty()) textos[k] += QLatin1Char(' ');
                    textos[k] += t;
                }
            }
            for (const QString& t : textos) {
                CeldaPdf c;
                if (!t.trimmed().isEmpty()) {
                    c.clase = CeldaPdf::Clase::Texto;
                    c.texto = t.trimmed(); // blanks kept until the figures are read
                }
                fila.celdas.push_back(std::move(c));
            }
            f.pdf.filas.push_back(std::move(fila));
        }
        if (fin) f.terminada = true;
    }
    if (!alguna_tabla)
        throw ErrorLibro(
            QStringLiteral("El PDF no tiene una tabla de líneas que se pueda leer: ninguna página "
                           "tiene una fila de títulos que nombre al menos tres campos (posición, "
                           "código, descripción, origen, cantidad, valor)."));

    // The document's decimal separator, from the figures that show it.
    int por_coma = 0, por_punto = 0;
    for (const Factura& f : facturas)
        for (const FilaPdf& fila : f.pdf.filas)
            for (const CeldaPdf& c : fila.celdas) {
                const char d = decimal_que_muestra(c.texto);
                por_coma += d == ',';
                por_punto += d == '.';
            }
    const char decimal = por_coma > 0 && por_punto == 0 ? ',' : por_punto > 0 && por_coma == 0 ? '.' : 0;
    std::vector<FacturaPdf> salida;
    for (Factura& f : facturas) {
        if (!f.con_tabla) continue;
        // Half a UTF-16 pair from the document's fonts becomes U+FFFD, as broken UTF-8 reads.
        f.pdf.numero = texto_bien_formado(std::move(f.pdf.numero));
        for (CeldaPdf& c : f.pdf.titulos.celdas)
            c.texto = texto_bien_formado(std::move(c.texto));
        for (FilaPdf& fila : f.pdf.filas)
            for (CeldaPdf& c : fila.celdas) {
                if (c.clase != CeldaPdf::Clase::Texto) continue;
                c.texto = texto_bien_formado(std::move(c.texto));
                double v = 0;
                switch (leo_cifra(c.texto, decimal, &v)) {
                case LecturaCifra::Una:
                    c.clase = CeldaPdf::Clase::Numero;
                    c.numero = v;
                    c.texto.clear();
                    break;
                case LecturaCifra::Ambigua:
                    // Read as the region writes figures, never silently: the line is warned.
                    c.clase = CeldaPdf::Clase::Numero;
                    c.ambigua = true;
                    leo_cifra(c.texto, ',', &c.numero);
                    leo_cifra(c.texto, '.', &c.otra);
                    c.texto = c.texto.simplified();
                    break;
                case LecturaCifra::NoEsCifra:
                    c.texto = c.texto.simplified();
                    break;
                }
            }
        salida.push_back(std::move(f.pdf));
    }
    return salida;
}

} // namespace workbook
