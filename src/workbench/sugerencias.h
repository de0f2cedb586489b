#pragma once
// Suggested tariff positions for a line, from what the office decided before: the same article of
// the same supplier, goods of any supplier described alike, and the tariff's own texts and
// alphabetical index. Only positions in force on the invoice date are proposed, each with its
// reason in words and a score; nothing is ever applied without the clerk.
#include "workbench/indice_texto.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <vector>

namespace data
{
class Base;
}

namespace workbench
{

class LineaImportada;

// A goods record as the suggestions learn from it.
struct MercaderiaClasificada {
    int proveedor = 0;
    QString nombre_proveedor;
    QString codigo; // the supplier's article code
    QString descripcion;
    QString posicion;
    QDate fecha; // classified on (the record's first day of validity)
};

// The whole goods catalogue with its suppliers' names, in one statement on DUA.
std::vector<MercaderiaClasificada> leo_mercaderias_clasificadas(data::Base& dua);

struct Sugerencia {
    QString ncm;
    QString motivo;
    double puntaje = 0; // 0..1
};

// Whether a line asks for suggestions: its position is missing, incomplete, not in the tariff in
// force, or its article is new to the catalogue.
bool pide_sugerencias(const LineaImportada& it);

class Sugerencias
{
public:
    // The tariff must outlive this object.
    Sugerencias(const TextosArancel& arancel, const std::vector<MercaderiaClasificada>& mercaderias);

    // A goods record saved after the catalogue was read.
    void agrego(const MercaderiaClasificada& m);

    // Up to cuantas positions in force on fecha for an article of a supplier, best first.
    std::vector<Sugerencia> sugiero(int proveedor, const QString& codigo, const QString& descripcion,
                                    const QDate& fecha, int cuantas = 3) const;

    // The least similarity for goods of the catalogue, and for the tariff's texts, to count at all:
    // below them a suggestion would be a guess.
    static constexpr double kMinimoCatalogo = 0.4;
    static constexpr double kMinimoArancel = 0.4;

private:
    // Goods of the catalogue with the same folded description and position.
    struct Grupo {
        QString posicion;
        QString descripcion; // as the latest of them was written
        QString nombre_proveedor;
        QDate fecha;
        int veces = 0;
    };
    struct Candidata;
    void agrego_texto_posicion(const QString& posicion, const QHash<QString, QStringList>& textos);

    const TextosArancel& m_arancel;
    // Source 1: by supplier and article code, the latest goods record.
    QHash<QPair<int, QString>, MercaderiaClasificada> m_articulos;
    // Source 2: the catalogue's descriptions.
    IndiceTexto m_catalogo;
    std::vector<Grupo> m_grupos;
    QHash<QPair<QString, QString>, int> m_grupo_de; // (folded description, position) -> group
    // Source 3: one document per full position (its texts with those of its leading parts) and one
    // per index entry.
    IndiceTexto m_textos;
    struct DocumentoArancel {
        QString posicion;
        QString motivo;
    };
    std::vector<DocumentoArancel> m_documentos;
};

} // namespace workbench
