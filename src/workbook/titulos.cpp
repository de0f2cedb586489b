/*
 * Maps a column heading to a field number (0 to 6) by folding it and matching it against a table
 * of heading words. kClaves lists the words for each field. claves() folds those words once, on
 * its first call, into a static vector that every later lookup reuses. campo_de_titulo folds the
 * heading the same way and keeps the longest word that matches, either as a prefix or whole. It
 * then turns down a value match whose folded text contains UNIT.
 */
#include "workbook/titulos.h"

#include <QVector>

namespace workbook
{

namespace
{

struct Clave {
    int campo;
    const char* palabra; // as a heading writes it; folded before use
    bool prefijo;        // also names the field as the start of a longer heading
};

// The field number of the value entries, checked after matching so that unit prices fall out.
constexpr int kValor = 6;

// The words exporters use in Spanish, Portuguese and English.
const Clave kClaves[] = {
    {0, "NCM", true},
    {0, "Posición", true},
    {0, "Posição", true},
    {0, "Posicao", true},
    {0, "Partida", true},
    {0, "Código NCM", true},
    {0, "Cód NCM", true},
    {0, "Código arancelario", true},
    {0, "Código HS", true},
    {0, "HS", false},
    {0, "HS code", true},
    {0, "Tariff", true},
    {1, "Código", true},
    {1, "Cód", true},
    {1, "Code", false},
    {1, "Artículo", true},
    {1, "Artigo", true},
    {1, "Article", true},
    {1, "Art", false},
    {1, "Referencia", true},
    {1, "Ref", true},
    {1, "Item code", true},
    {1, "Item no", true},
    {1, "Item number", true},
    {1, "Part no", true},
    {1, "Part number", true},
    {1, "Product code", true},
    {1, "SKU", true},
    {1, "Modelo", true},
    {1, "Model", true},
    {2, "Descripción", true},
    {2, "Descrição", true},
    {2, "Descricao", true},
    {2, "Description", true},
    {2, "Detalle", true},
    {2, "Mercadería", true},
    {2, "Mercadoria", true},
    {2, "Producto", true},
    {2, "Produto", true},
    {2, "Product", true},
    {2, "Goods", true},
    {2, "Denominación", true},
    {3, "Origen", true},
    {3, "Origem", true},
    {3, "Origin", true},
    {3, "País", true},
    {3, "Country", true},
    {3, "Código país", true},
    {3, "Cód país", true},
    {3, "Código origen", true},
    {3, "COO", false},
    {3, "Made in", true},
    {4, "Mercosur", true},
    {4, "Mercosul", true},
    {4, "Acuerdo", true},
    {4, "Acordo", true},
    {4, "Agreement", true},
    {4, "Preferencia", true},
    {5, "Cantidad", true},
    {5, "Cant", true},
    {5, "Quantidade", true},
    {5, "Qtde", true},
    {5, "Qtd", true},
    {5, "Qty", true},
    {5, "Quantity", true},
    {5, "Total qty", true},
    {5, "Total quantity", true},
    {6, "Valor", true},
    {6, "Importe", true},
    {6, "Total", true},
    {6, "Subtotal", true},
    {6, "Monto", true},
    {6, "Amount", true},
    {6, "Value", true},
    {6, "Precio total", true},
    {6, "Preço total", true},
    {6, "FOB", true},
};

// Holds the same entry with its word already folded, so each heading lookup compares folded text
// without folding the table again.
struct ClavePlegada {
    int campo;
    QString palabra;
    bool prefijo;
};

const QVector<ClavePlegada>& claves()
{
    // A function-local static, so the language runs this initialiser once, on the first call, even
    // when several threads make that call.
    static const QVector<ClavePlegada> todas = [] {
        QVector<ClavePlegada> v;
        for (const Clave& k : kClaves)
            v.push_back({k.campo, plegado_titulo(QString::fromUtf8(k.palabra)), k.prefijo});
        return v;
    }();
    return todas;
}

} // namespace

QString plegado_titulo(const QString& texto)
{
    // Decomposed, the accents are marks of their own and drop out with the punctuation.
    QString p;
    // NFD splits "ó" into "O" plus a combining accent, which is not a letter or number and is
    // dropped. For example, "Cód. NCM" becomes "CODNCM".
    for (QChar c : texto.normalized(QString::NormalizationForm_D).toUpper())
        if (c.isLetterOrNumber()) p += c;
    return p;
}

int campo_de_titulo(const QString& titulo)
{
    const QString t = plegado_titulo(titulo);
    if (t.isEmpty()) return -1;
    const ClavePlegada* mejor = nullptr;
    for (const ClavePlegada& k : claves()) {
        // An entry without the prefix flag matches only the whole folded heading, so "CODE"
        // matches "Code" but not "CODEX".
        const bool coincide = k.prefijo ? t.startsWith(k.palabra) : t == k.palabra;
        // The strict greater-than keeps the earlier table entry when two matches are the same
        // length. For example, "Código NCM" folds to "CODIGONCM", which matches both "CODIGO"
        // (field 1, six letters) and "CODIGONCM" (field 0, nine letters), so field 0 wins.
        if (coincide && (!mejor || k.palabra.size() > mejor->palabra.size())) mejor = &k;
    }
    if (!mejor) return -1;
    // "Valor unitario", "Unit value": a price, not the line's value.
    if (mejor->campo == kValor && t.contains(QLatin1String("UNIT"))) return -1;
    return mejor->campo;
}

} // namespace workbook
