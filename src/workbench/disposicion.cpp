/*
 * Describes where an invoice sheet keeps each field (one column per field, the row of the first
 * line, and how the invoice ends), and gets such a layout in three ways: a fixed default, a
 * "campo=columna" text, or detection from the sheet's heading rows. Detection scores the top rows
 * by how many distinct fields their headings name, joins a second heading row when one sits above
 * or below, proposes each field's first candidate column, and scans for a totals row to choose the
 * end. problema_disposicion checks a layout on its own, and desajuste compares a chosen layout
 * with what the headings say.
 */
#include "workbench/disposicion.h"

#include "data/base.h"
#include "workbook/libro.h"
#include "workbook/titulos.h"

#include <QRegularExpression>
#include <QStringList>

namespace workbench
{

namespace
{

// How far down a heading row is looked for: title blocks of exporters take a dozen rows at most.
constexpr int kFilasTitulo = 30;
// Blank rows between the headings and the first line that a proposal steps over.
constexpr int kBlancasBajoTitulos = 3;

// The field a cell of a heading row names: only texts are headings.
std::optional<Campo> campo_de_celda(const workbook::Hoja& h, int fila, int col)
{
    // Any cell that is not of text type names no field, whatever it shows.
    if (h.tipo(fila, col) != workbook::Tipo::Texto) return std::nullopt;
    return campo_de_titulo(h.celda(fila, col).texto());
}

// The fields a row names, by column (index 0 unused).
QVector<std::optional<Campo>> campos_de_fila(const workbook::Hoja& h, int fila)
{
    const int n = h.columnas(fila);
    // Sized n+1 so that 1-based sheet column numbers index it directly.
    QVector<std::optional<Campo>> v(n + 1);
    for (int c = 1; c <= n; ++c)
        v[c] = campo_de_celda(h, fila, c);
    return v;
}

int distintos(const QVector<std::optional<Campo>>& v)
{
    // A field named in several columns counts once: headings Codigo, Codigo and Valor give 2.
    std::array<bool, kCampos> visto{};
    int n = 0;
    for (const auto& c : v)
        if (c && !visto[size_t(*c)]) {
            visto[size_t(*c)] = true;
            ++n;
        }
    return n;
}

bool fila_en_blanco(const workbook::Hoja& h, int fila)
{
    // Cells holding only spaces count as blank.
    for (int c = 1, n = h.columnas(fila); c <= n; ++c)
        if (!h.celda(fila, c).texto().trimmed().isEmpty()) return false;
    return true;
}

bool tiene_numeros(const workbook::Hoja& h, int fila)
{
    // Only cells of numeric type count; a figure stored as text does not.
    for (int c = 1, n = h.columnas(fila); c <= n; ++c)
        if (h.tipo(fila, c) == workbook::Tipo::Numero) return true;
    return false;
}

QString lista_columnas(const QVector<int>& cols)
{
    QStringList l;
    for (int c : cols)
        l << letra_columna(c);
    return l.join(QStringLiteral(", "));
}

} // namespace

QString clave_campo(Campo c)
{
    // The array is indexed by the Campo value, so its order is the enum's order; these are the
    // keys that texto writes and leo_disposicion accepts.
    static const char* const claves[kCampos] = {"ncm",     "codigo",   "descripcion", "origen",
                                                "acuerdo", "cantidad", "valor"};
    return QLatin1String(claves[size_t(c)]);
}

QString nombre_campo(Campo c)
{
    static const char* const nombres[kCampos] = {"Posición (NCM)", "Código de artículo", "Descripción",
                                                 "Origen",         "Acuerdo (Mercosur)", "Cantidad",
                                                 "Valor"};
    return QString::fromUtf8(nombres[size_t(c)]);
}

Disposicion Disposicion::fija()
{
    Disposicion d;
    d.columnas = {2, 3, 4, 6, 7, 9, 10};
    d.desde = 2;
    d.fin = FinFactura::CodigoVacio;
    return d;
}

QString Disposicion::texto() const
{
    QStringList partes;
    // Fields with column 0 are left out of the text, and fin is written only when it is Total.
    for (Campo c : kListaCampos)
        if (columna(c) > 0) partes << clave_campo(c) + QLatin1Char('=') + letra_columna(columna(c));
    partes << QStringLiteral("desde=%1").arg(desde);
    if (fin == FinFactura::Total) partes << QStringLiteral("fin=total");
    return partes.join(QLatin1Char(','));
}

QString letra_columna(int columna)
{
    QString t;
    // Bijective base 26 with no zero digit: 28 gives (28-1)%26=1, which is B, then c=(28-1)/26=1
    // gives A, so the result is "AB"; 26 gives Z and stops. Zero or a negative column gives an
    // empty text.
    for (int c = columna; c > 0; c = (c - 1) / 26)
        t.prepend(QChar(u'A' + (c - 1) % 26));
    return t;
}

int numero_columna(const QString& letras)
{
    const QString t = letras.trimmed().toUpper();
    // At most three letters, so the sum stays small before the MAX_COLUMNAS check; "ab" becomes
    // "AB" and gives 1*26+2 = 28.
    if (t.isEmpty() || t.size() > 3) return 0;
    int n = 0;
    for (QChar c : t) {
        if (c < QLatin1Char('A') || c > QLatin1Char('Z')) return 0;
        n = n * 26 + (c.unicode() - u'A' + 1);
    }
    // A column past MAX_COLUMNAS answers 0, the same as a text that is not letters.
    return n <= workbook::MAX_COLUMNAS ? n : 0;
}

QString problema_disposicion(const Disposicion& d, int ultima_columna)
{
    // The position and article code columns are required; any other field may be 0 and is then not
    // read.
    if (d.columna(Campo::Ncm) <= 0) return QStringLiteral("falta la columna de la posición (NCM)");
    if (d.columna(Campo::Codigo) <= 0) return QStringLiteral("falta la columna del código de artículo");
    for (int i = 0; i < kCampos; ++i) {
        const int col = d.columnas[size_t(i)];
        if (col < 0 || col > workbook::MAX_COLUMNAS)
            return QStringLiteral("la columna de «%1» no existe").arg(nombre_campo(Campo(i)));
        if (col == 0) continue;
        // An ultima_columna of 0 or less skips this check.
        if (ultima_columna > 0 && col > ultima_columna)
            return QStringLiteral("la columna %1 («%2») está más allá de la última columna de la hoja (%3)")
                .arg(letra_columna(col), nombre_campo(Campo(i)), letra_columna(ultima_columna));
        // Each used column is compared only with earlier fields, so a clash is reported once and
        // names the field that comes earlier in Campo order first.
        for (int j = 0; j < i; ++j)
            if (d.columnas[size_t(j)] == col)
                return QStringLiteral("la columna %1 está elegida para «%2» y para «%3»")
                    .arg(letra_columna(col), nombre_campo(Campo(j)), nombre_campo(Campo(i)));
    }
    if (d.desde < 1 || d.desde > workbook::MAX_FILAS)
        return QStringLiteral("la fila de la primera línea (%1) no es válida").arg(d.desde);
    return {};
}

std::optional<Disposicion> leo_disposicion(const QString& texto, QString* error)
{
    Disposicion d;
    // desde is 2 unless the text sets it.
    d.desde = 2;
    QStringList vistas;
    auto falla = [&](const QString& m) {
        if (error) *error = m;
        return std::nullopt;
    };
    // Empty parts are skipped, so a trailing or doubled comma is accepted. Keys and values are
    // trimmed and keys are lowercased, so " NCM = b " sets the position to column B.
    for (const QString& parte : texto.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const qsizetype igual = parte.indexOf(QLatin1Char('='));
        if (igual < 0)
            return falla(QStringLiteral("«%1» no es de la forma campo=columna").arg(parte.trimmed()));
        const QString clave = parte.left(igual).trimmed().toLower();
        const QString valor = parte.mid(igual + 1).trimmed();
        // A key given twice fails even when both values are the same.
        if (vistas.contains(clave)) return falla(QStringLiteral("«%1» está dos veces").arg(clave));
        vistas << clave;
        if (clave == QLatin1String("desde")) {
            bool ok = false;
            d.desde = valor.toInt(&ok);
            if (!ok || d.desde < 1 || d.desde > workbook::MAX_FILAS)
                return falla(QStringLiteral("desde=%1 no es un número de fila").arg(valor));
            continue;
        }
        if (clave == QLatin1String("fin")) {
            if (valor.compare(QLatin1String("total"), Qt::CaseInsensitive) == 0)
                d.fin = FinFactura::Total;
            else if (valor.compare(QLatin1String("codigo"), Qt::CaseInsensitive) == 0)
                d.fin = FinFactura::CodigoVacio;
            else
                return falla(QStringLiteral("fin=%1: el fin es «codigo» o «total»").arg(valor));
            continue;
        }
        std::optional<Campo> campo;
        for (Campo c : kListaCampos)
            if (clave == clave_campo(c)) campo = c;
        if (!campo)
            return falla(QStringLiteral("campo desconocido: «%1» (los campos son ncm, codigo, descripcion, "
                                        "origen, acuerdo, cantidad, valor, desde y fin)")
                             .arg(clave));
        const int col = numero_columna(valor);
        if (col == 0) return falla(QStringLiteral("%1=%2: no es una columna").arg(clave, valor));
        d.pongo(*campo, col);
    }
    // The parsed layout goes through the same checks as a chosen one, so a text that lacks ncm or
    // codigo fails here.
    if (const QString p = problema_disposicion(d); !p.isEmpty()) return falla(p);
    return d;
}

std::optional<Campo> campo_de_titulo(const QString& titulo)
{
    // The workbook's number is taken directly as a Campo value; a negative answer means the text
    // names no field.
    const int campo = workbook::campo_de_titulo(titulo);
    if (campo < 0) return std::nullopt;
    return Campo(campo);
}

bool Deteccion::completa() const
{
    // Complete means a heading row was found and it names both the position and the article code.
    return hay_titulos() && detectado(Campo::Ncm) && detectado(Campo::Codigo);
}

namespace
{

// The proposal's end looks at every row for a totals row; a check of fit has no use for it.
Deteccion detecto(const workbook::Hoja& h, bool busco_totales)
{
    Deteccion det;
    int mejor = 0;
    QVector<std::optional<Campo>> campos;
    // Only the first kFilasTitulo rows are scored, and a row needs at least three distinct fields.
    // On a tie the upper row stays, because the comparison is strict.
    for (int r = 1, fin = std::min(kFilasTitulo, h.filas()); r <= fin; ++r) {
        QVector<std::optional<Campo>> v = campos_de_fila(h, r);
        const int n = distintos(v);
        if (n >= 3 && n > mejor) {
            mejor = n;
            det.fila_titulos = r;
            campos = std::move(v);
        }
    }
    if (!det.hay_titulos()) return det;
    det.filas_titulo = 1;
    // Merged headings: their parts in the row below, or the merged cells in the row above. A row
    // of headings holds no figure and at least half of its cells name fields (a line written all
    // as text may hold a word such as "Artículo" in its description); the lower row's word is the
    // more precise.
    auto otra_fila = [&](int r) {
        QVector<std::optional<Campo>> v;
        if (r < 1 || r > h.filas() || tiene_numeros(h, r)) return v;
        v = campos_de_fila(h, r);
        int llenas = 0, nombran = 0;
        for (int c = 1; c < v.size(); ++c) {
            if (!h.celda(r, c).texto().trimmed().isEmpty()) ++llenas;
            if (v[c]) ++nombran;
        }
        // The neighbour row is dropped when it names no field, or when fewer than half of its
        // filled cells name one: 1 of 4 filled cells is dropped, 2 of 4 is kept.
        if (nombran == 0 || nombran * 2 < llenas) v.clear();
        return v;
    };
    QVector<std::optional<Campo>> arriba = otra_fila(det.fila_titulos - 1);
    QVector<std::optional<Campo>> abajo;
    // The row above is preferred; the row below is looked at only when the row above does not
    // qualify.
    if (arriba.isEmpty()) abajo = otra_fila(det.fila_titulos + 1);
    if (!arriba.isEmpty() || !abajo.isEmpty()) {
        QVector<std::optional<Campo>> sup = arriba.isEmpty() ? campos : arriba;
        const QVector<std::optional<Campo>> inf = arriba.isEmpty() ? abajo : campos;
        // sup is the upper of the two rows and inf the lower; sup is widened to inf's width so
        // that fields in the lower row's extra columns are kept too.
        if (sup.size() < inf.size()) sup.resize(inf.size());
        for (int c = 1; c < inf.size(); ++c)
            if (inf[c]) sup[c] = inf[c];
        campos = std::move(sup);
        det.filas_titulo = 2;
        // When the row above is joined, the heading block starts one row higher, so fila_titulos
        // names the block's first row.
        if (!arriba.isEmpty()) --det.fila_titulos;
    }
    for (int c = 1; c < campos.size(); ++c)
        if (campos[c]) det.candidatos[size_t(*campos[c])] << c;

    Disposicion& p = det.propuesta;
    for (Campo c : kListaCampos)
        p.pongo(c, det.detectado(c) ? det.candidatos[size_t(c)].first() : 0);
    // desde starts on the first row below the heading block and steps over at most
    // kBlancasBajoTitulos blank rows, never past the sheet's last row: headings in rows 3-4, with
    // rows 5 and 6 blank, give desde 7.
    p.desde = det.fila_titulos + det.filas_titulo;
    for (int k = 0; k < kBlancasBajoTitulos && p.desde < h.filas() && fila_en_blanco(h, p.desde); ++k)
        ++p.desde;
    // The totals scan needs the code column, which fila_de_totales reads; when no totals row is
    // found, p.fin is left unchanged.
    if (busco_totales && p.columna(Campo::Codigo) > 0)
        for (int r = p.desde; r <= h.filas(); ++r)
            if (fila_de_totales(h, r, p)) {
                p.fin = FinFactura::Total;
                break;
            }
    return det;
}

} // namespace

Deteccion detecto_disposicion(const workbook::Hoja& h)
{
    return detecto(h, true);
}

bool fila_de_totales(const workbook::Hoja& h, int fila, const Disposicion& d)
{
    // A whole word TOTAL, TOTALES or TOTAIS, optionally preceded by SUB and one non-word
    // character, tested after accents are removed.
    static const QRegularExpression palabra(QStringLiteral("\\b(SUB\\W?)?TOTA(L|LES|IS)\\b"));
    // Cheap tests first: this runs on every row of a sheet.
    auto dice_total = [&](int col) {
        if (h.tipo(fila, col) != workbook::Tipo::Texto) return false;
        const QString t = h.celda(fila, col).texto();
        return t.contains(QLatin1String("TOTA"), Qt::CaseInsensitive) &&
               palabra.match(data::sin_acentos(t)).hasMatch();
    };
    const int codigo = d.columna(Campo::Codigo);
    // When the code cell has text, only that cell decides, so a line with a filled code is a
    // totals row only if its code cell says so; when the code cell is empty, any column may.
    if (!h.celda(fila, codigo).texto().trimmed().isEmpty()) return dice_total(codigo);
    for (int c = 1, n = h.columnas(fila); c <= n; ++c)
        if (dice_total(c)) return true;
    return false;
}

QString desajuste(const workbook::Hoja& h, const Disposicion& d)
{
    // The check of fit detects without the totals scan.
    return desajuste(h, d, detecto(h, false));
}

QString desajuste(const workbook::Hoja& h, const Disposicion& d, const Deteccion& det)
{
    // When no heading row was found there is nothing to compare, so any layout fits.
    if (!det.hay_titulos()) return {};
    const int fila = det.fila_titulos;
    // The field each column's heading names.
    auto campo_en = [&](int col) -> std::optional<Campo> {
        for (Campo c : kListaCampos)
            if (det.candidatos[size_t(c)].contains(col)) return c;
        return std::nullopt;
    };
    for (Campo c : kListaCampos) {
        const int col = d.columna(c);
        const QVector<int>& cands = det.candidatos[size_t(c)];
        if (col > 0) {
            // A chosen column whose heading names another field is reported first: with ncm chosen
            // as C and C headed «Valor», the message says C is «Valor».
            if (const auto otro = campo_en(col); otro && *otro != c)
                return QStringLiteral("falta «%1»: la columna %2 es «%4» según los títulos de la fila %3")
                    .arg(nombre_campo(c), letra_columna(col), QString::number(fila), nombre_campo(*otro));
        }
        // A field that the headings place in other columns is reported whether its chosen column
        // is wrong or unset; a field that no heading names is never reported.
        if (!cands.isEmpty() && !cands.contains(col)) {
            const QString donde = cands.size() == 1
                                      ? QStringLiteral("en la columna %1").arg(letra_columna(cands.first()))
                                      : QStringLiteral("en las columnas %1").arg(lista_columnas(cands));
            return col > 0
                       ? QStringLiteral("falta «%1» en la columna %2: los títulos de la fila %3 lo ponen %4")
                             .arg(nombre_campo(c), letra_columna(col), QString::number(fila), donde)
                       : QStringLiteral("falta «%1»: los títulos de la fila %2 lo ponen %3 y las "
                                        "columnas elegidas no lo leen")
                             .arg(nombre_campo(c), QString::number(fila), donde);
        }
    }
    // ultima is the last heading row: a two-row block starting at row 3 gives 4.
    const int ultima = det.fila_titulos + det.filas_titulo - 1;
    if (d.desde <= ultima)
        return QStringLiteral("las líneas empiezan en la fila %1, que es de títulos (hasta la fila %2)")
            .arg(d.desde)
            .arg(ultima);
    // Any row with content between the last heading row and desde is reported, since the lines
    // would start below it.
    for (int r = ultima + 1; r < d.desde; ++r)
        if (!fila_en_blanco(h, r))
            return QStringLiteral(
                       "la fila %1, debajo de los títulos, tiene datos y las líneas empiezan en la %2")
                .arg(r)
                .arg(d.desde);
    return {};
}

} // namespace workbench
