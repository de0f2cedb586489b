#pragma once
// The countries of the reference data (DUA00007), those in force read once at creation, and the
// country references (DUA00007R, more words in REFERENCIAS_PAIS): the words with which the suppliers'
// workbooks name a country.
#include "data/listas.h"
#include "data/tabla_memoria.h"

#include <memory>

namespace catalog
{

class Paises
{
public:
    // Countries in force today, with strict bounds; creates DUA00007R when it is missing.
    explicit Paises(data::Conexion* Db);
    ~Paises();
    Paises(const Paises&) = delete;
    Paises& operator=(const Paises&) = delete;

    // The countries in force by name, with their codes.
    data::Opciones opciones();
    int doy_codigo(const QString& n);
    QString doy_nombre(int codigo);

    // References (the word of DUA00007R; a word's country from either table); engine errors reach
    // the caller.
    QString doy_referencia(int Cod);
    int doy_referencia(const QString& Referencia);
    // An empty word removes the country's reference. Refuses a code that is no country (<= 0) and a
    // word longer than the column, before anything is changed.
    void salvo_referencia(int cod, const QString& Referencia);
    // The word for this country only: taken from any other country that had it, in one transaction,
    // so that a word never names two countries. The same checks as salvo_referencia.
    void paso_referencia(int cod, const QString& Referencia);
    // A country may have several words: DUA00007R keeps one per country for the programs that read
    // it, REFERENCIAS_PAIS the others. All words of a country, the DUA00007R one first.
    QStringList referencias(int cod);
    // Adds a word to the country, keeping its others; the word and those of de_otros are taken from
    // any other country that had them, in one transaction. The same checks as salvo_referencia, and
    // an empty word is refused.
    void agrego_referencia(int cod, const QString& palabra, const QStringList& de_otros = {});
    // Removes one word of the country; when it was the DUA00007R one, another word of the country
    // takes its place there.
    void quito_referencia(int cod, const QString& palabra);
    // Every stored word with its country's code, by word: rows (code, word), carrying the code.
    void listo_referencias(data::Filas& filas);

    QString doy_nombre_latu(int codigo);
    QString doy_codigo_pais_DGI(int codigo);
    QString doy_codigo_pais(int pais);
    int doy_codigo_latu(const QString& n);
    int doy_cod_latu_por_cod(int cod);
    int doy_codigo_por_pais(const QString& pais);
    int doy_codigo_por_Codigo_Pais(const QString& pais);
    int doy_codigo_por_Codigo_Pais_ISO(const QString& pais);
    int doy_codigo_por_prefijo(const QString& prefijo);
    QString doy_prefijo(int codigo);
    bool es_mercosur(int cod);
    bool es_oriente(int cod);
    // Names without codes: those with a LATU code; those of a region (every one for 0) in upper
    // case; those in force of type 1 in upper case.
    data::Opciones opciones_latu();
    data::Opciones opciones_region(int region);
    data::Opciones opciones_tipo_1();
    // Completion of a typed country name: on a match, texto becomes the name and the added tail is
    // the selection (sel_inicio, sel_largo). False when nothing completes it.
    bool Pais(QString& texto, int& sel_inicio, int& sel_largo);
    void listoCodigoDescripcion(data::Filas& lista);

    static constexpr int kLargoReferencia = 100;
    // The condition on DUA00007 of the countries in force today, for every look-up that names one.
    static QString condicion_vigentes();

private:
    bool existe_tabla_referencias();
    void creo_tabla_referencias();
    bool existe_tabla_otras_referencias();
    void creo_tabla_otras_referencias();

    std::unique_ptr<data::Base> bd;
    std::unique_ptr<data::TablaMemoria> Data;
};

} // namespace catalog
