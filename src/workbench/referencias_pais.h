#pragma once
// The words with which the suppliers' workbooks name the countries, as the country dialogs keep
// them. A country may have several words; a word that reads as another country's word (case,
// accents, points and blanks aside) moves to this one only after a question; one that reads as
// another country's name is refused.
#include "data/opcion.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace catalog
{
class Paises;
}

namespace workbench
{

// The longest word a country can keep.
constexpr int kLargoReferenciaPais = 100;

// Every country's name with its code; nothing without the catalogue.
data::Opciones paises_para_elegir(catalog::Paises* paises);
// The code of the country of that name; 0 without the catalogue or for a name it does not know.
int codigo_de_pais(catalog::Paises* paises, const QString& nombre);

struct ReferenciaPais {
    QString palabra;
    QString pais; // the country's name
};
// Every stored word with its country's name, by word.
std::vector<ReferenciaPais> referencias_pais(catalog::Paises& paises);

// What adding a word to the country named pais asks for.
struct PalabraNueva {
    // Why the word cannot be added (it reads as another country's name); empty when it can.
    QString rechazo;
    // The stored words of other countries that read as this one: they move with it.
    QStringList de_otros;
    // The question to ask before they move; empty when none would.
    QString pregunta;
};
PalabraNueva examino_palabra(catalog::Paises& paises, const QString& pais, const QString& palabra);
// Adds the word to the country, taking it and de_otros from the countries that had them.
void agrego_palabra(catalog::Paises& paises, int codigo, const QString& palabra, const QStringList& de_otros);

// The word "Quitar" removes from a country: the one chosen in the list when there is one, else the
// country's only word; empty when there is none, or when it has several and none was chosen (then
// motivo says to choose).
QString palabra_a_quitar(catalog::Paises& paises, int codigo, const QString& elegida, QString& motivo);
void quito_palabra(catalog::Paises& paises, int codigo, const QString& palabra);

} // namespace workbench
