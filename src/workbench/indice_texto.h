#pragma once
// Texts folded and indexed in memory: the words of a description compared by their character
// trigrams (case, accents, ñ and punctuation folded; plurals and abbreviations tolerated), and the
// tariff's texts and alphabetical index searched by a word without a round trip to the database.
#include "data/listas.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace data
{
class Base;
}

namespace workbench
{

// Upper case, accents and other marks off (ñ to N, ç to C), every run of what is not a letter or a
// digit one blank, no blank at either end: "Remeras  algodón, m/c" -> "REMERAS ALGODON M C".
QString pliego(const QString& texto);

// The words that carry meaning, folded and brought to one form: the plural's ending off, an
// abbreviation ("REM.") marked as the beginning of a word; words with digits, single letters and the common
// small words of Spanish, Portuguese and English left out.
struct Palabra {
    QString raiz;
    bool abreviada = false;
    bool operator==(const Palabra&) const = default;
};
std::vector<Palabra> palabras(const QString& texto);

// Documents compared by the trigrams of their words, each weighted by how rare it is among the
// documents (tf-idf, cosine). A word abbreviated counts only by its beginning, so "REM." meets
// "REMERA" and "REMERAS" alike.
class IndiceTexto
{
public:
    // A new document; its number (0, 1, ...).
    int agrego(const QString& texto);
    int documentos() const { return int(m_normas.size()); }

    struct Parecido {
        int documento = 0;
        double similitud = 0; // 0..1
    };
    // The documents most like texto, best first, at most cuantos, none under minimo.
    std::vector<Parecido> parecidos(const QString& texto, int cuantos, double minimo) const;

private:
    struct Aparicion {
        int documento;
        float veces;
    };
    struct Trigramas {
        std::vector<std::pair<int, float>> conocidos; // trigram, times
        double cuadrado_desconocidos = 0;             // of the times of those no document has
    };
    Trigramas trigramas(const QString& texto, bool agregando);
    double peso(int trigrama) const;
    void calculo_normas() const;

    QHash<quint64, int> m_ids;
    std::vector<std::vector<Aparicion>> m_apariciones; // by trigram
    mutable std::vector<double> m_normas;              // by document
    mutable bool m_normas_al_dia = true;
};

// The tariff in memory, read once: the text lines (D0000032) and the alphabetical index (DUA00032)
// in the order the database sorts them, and the validity windows of the positions (DUA00050). The
// browser's text and index searches are answered from here with the rows the database's own
// searches give; the suggestions read the texts and the validity of positions.
class TextosArancel
{
public:
    // Reads the three tables; throws data::ErrorBaseDatos.
    explicit TextosArancel(data::Base& aduana);

    struct Linea {
        QString pos;
        int item = 0;
        QString descrip;
        QString desde, hasta; // "yyyyMMdd", as stored
    };
    struct Entrada {
        QString posicion;
        QString texto;
    };
    const std::vector<Linea>& lineas() const { return m_lineas; }
    const std::vector<Entrada>& entradas() const { return m_entradas; }

    // Whether the searches give exactly the database's answers: false when a character of the texts
    // is upper-cased by the engine in a way this copy cannot follow; the browser then asks the
    // database as before.
    bool exacta() const { return m_exacta; }

    using Progreso = std::function<void(int)>;
    // The text search: every line in force on fecha that contains palabra (folded as the database's
    // search folds it), by position; one row per line with its position and text, carrying its
    // position. The list is not cleared here.
    void busco_texto(const QString& palabra, const QDate& fecha, data::Filas& filas,
                     const Progreso& barra = {}) const;
    // The index search: every entry that contains palabra, by position.
    void busco_indice(const QString& palabra, data::Filas& filas, const Progreso& barra = {}) const;

    // Whether the position has a tariff row in force on fecha.
    bool vigente(const QString& posicion, const QDate& fecha) const;
    // A position with no row in force on fecha whose last row ended before it: the positions of the
    // same heading in force on fecha that began the day after it ended (or that day), nearest codes
    // first; *fin gets the last day of the old one. Empty when it was not replaced.
    QStringList sucesoras(const QString& posicion, const QDate& fecha, QDate* fin = nullptr) const;
    // Every full position with a tariff row, in code order.
    QStringList posiciones() const;

private:
    struct Ventana {
        QString desde, hasta;
    };
    // Texts folded as the database's search folds them, and the texts holding each trigram of a
    // coarser folding (every letter its plain capital), in order.
    struct Contenidos {
        std::vector<QString> plegados;
        QHash<quint64, std::vector<int>> por_trigrama;
    };
    void plegado_del_motor(data::Base& aduana);
    QString pliego_como_el_motor(const QString& texto) const;
    Contenidos indexo(const QStringList& textos) const;
    // The texts that contain palabra, in order, among those admitted.
    static std::vector<int> contienen(const Contenidos& c, const QString& palabra,
                                      const std::function<bool(int)>& admito);

    std::vector<Linea> m_lineas;
    std::vector<Entrada> m_entradas;
    QHash<QString, std::vector<Ventana>> m_vigencias;
    // Each character the engine's upper() gives otherwise than it is, and what it gives.
    QHash<QChar, QChar> m_mayuscula_del_motor;
    bool m_exacta = true;
    Contenidos m_textos, m_indice;
};

} // namespace workbench
