/*
 * Sits between the country dialogs and catalog::Paises. It lists country names and stored
 * reference words, checks a new word before it is added, and picks the word a removal applies to.
 * examino_palabra compares texts in the form pais_plegado gives them, the same folding
 * PaisesSueltos uses at import. The dialog calls examino_palabra first, then shows rechazo or asks
 * pregunta. After that it calls agrego_palabra with the returned de_otros.
 */
#include "workbench/referencias_pais.h"

#include "catalog/paises.h"
#include "data/listas.h"
#include "workbench/paises_sueltos.h"

#include <QSet>

namespace workbench
{

// The header's limit must equal the catalogue's, or the build stops here.
static_assert(kLargoReferenciaPais == catalog::Paises::kLargoReferencia);

data::Opciones paises_para_elegir(catalog::Paises* paises)
{
    // A null catalogue yields an empty list; the code returns 0 in the same case.
    return paises ? paises->opciones() : data::Opciones{};
}

int codigo_de_pais(catalog::Paises* paises, const QString& nombre)
{
    return paises ? paises->doy_codigo(nombre) : 0;
}

std::vector<ReferenciaPais> referencias_pais(catalog::Paises& paises)
{
    data::FilasMemoria filas;
    paises.listo_referencias(filas);
    std::vector<ReferenciaPais> out;
    out.reserve(std::size_t(filas.Count()));
    for (int i = 0; i < filas.Count(); ++i) {
        const QStringList c = filas.Columnas(i);
        // In each reference row, column 0 is the country code and column 1 the word. The code is
        // turned back into the country's name.
        out.push_back({c.value(1), paises.doy_nombre(c.value(0).toInt())});
    }
    return out;
}

PalabraNueva examino_palabra(catalog::Paises& paises, const QString& pais, const QString& palabra)
{
    PalabraNueva r;
    // Words are compared as the import reads them: case, accents, points and blanks aside.
    const QString plegada = pais_plegado(palabra);
    for (const data::Opcion& nombre : paises.opciones())
        if (nombre.texto != pais && pais_plegado(nombre.texto) == plegada) {
            r.rechazo = QStringLiteral("«%1» se lee como el nombre de %2: no puede indicar %3")
                            .arg(palabra, nombre.texto, pais);
            return r;
        }
    const int codigo = paises.doy_codigo(pais);
    data::FilasMemoria filas;
    paises.listo_referencias(filas);
    QStringList dichas;
    QSet<int> otros;
    for (int i = 0; i < filas.Count(); ++i) {
        const QStringList c = filas.Columnas(i);
        const int otro = c.value(0).toInt();
        // Words this country already keeps are skipped. Example: adding "Brasil" to one country
        // when another keeps "Brasil." puts "Brasil." in de_otros, because dots fold away.
        if (otro == codigo || pais_plegado(c.value(1)) != plegada) continue;
        r.de_otros << c.value(1);
        // Each other country is named once in the question, however many of its words match;
        // de_otros still receives every matching word.
        if (!otros.contains(otro))
            dichas << QStringLiteral("«%1» indica %2").arg(c.value(1), paises.doy_nombre(otro));
        otros.insert(otro);
    }
    if (!r.de_otros.isEmpty())
        r.pregunta = QStringLiteral("La referencia «%1» se lee como otra ya guardada: %2.\n¿Pasarla a %3?")
                         .arg(palabra, dichas.join(QStringLiteral("; ")), pais);
    return r;
}

void agrego_palabra(catalog::Paises& paises, int codigo, const QString& palabra, const QStringList& de_otros)
{
    paises.agrego_referencia(codigo, palabra, de_otros);
}

QString palabra_a_quitar(catalog::Paises& paises, int codigo, const QString& elegida, QString& motivo)
{
    // A word chosen in the list wins; otherwise the country's only word is used. With no words,
    // value(0) gives empty text and motivo is left as it was.
    if (!elegida.isEmpty()) return elegida;
    const QStringList propias = paises.referencias(codigo);
    if (propias.size() > 1) {
        motivo = QStringLiteral("Elija en la lista la referencia que quiere quitar");
        return {};
    }
    return propias.value(0);
}

void quito_palabra(catalog::Paises& paises, int codigo, const QString& palabra)
{
    paises.quito_referencia(codigo, palabra);
}

} // namespace workbench
