#pragma once
// Country words matched as people write them: a workbook's "Brasil", "BRASIL ", "Perú" or
// "P.R. China" finds the country whose stored name or reference reads the same once case, the
// vowels' accents, dots and repeated blanks are set aside. Only where the exact text finds nothing.
#include <QHash>
#include <QString>
#include <QVector>

namespace data
{
class Conexion;
}

namespace workbench
{

// The form two country texts are compared in: upper case, vowels without accents ("Ñ" stays),
// no dots, one blank between words.
QString pais_plegado(const QString& texto);

class PaisesSueltos
{
public:
    // Reads the name (DUA00007) and references (DUA00007R) of every country in force in ADUANA.
    void cargo(data::Conexion& aduana);
    bool cargado() const { return m_cargado; }
    // The country the word names loosely; 0 when none, or when two countries read the same
    // (then *motivo names both).
    int busco(const QString& palabra, QString* motivo) const;

private:
    struct Pais {
        int codigo;
        QString nombre;
    };
    QHash<QString, QVector<Pais>> m_por_texto; // folded text -> the countries it names
    bool m_cargado = false;
};

} // namespace workbench
