#pragma once
// The rules and look-ups of the tariff browser that need no window, for the window, --arancel and the
// print alike: the position search, one level up from a position, the rates of an opening and how
// rates and units are written, the text and index searches, the full tariff text of a position and
// the copy of the texts.
#include "catalog/aperturas.h"
#include "catalog/arancel.h"
#include "catalog/glosas.h"
#include "catalog/indice_alfabetico.h"
#include "catalog/unidades_medida.h"
#include "data/listas.h"
#include "report/impresion_arancel.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace workbench
{

struct Catalogos;
class TextosArancel;

// The empty position field.
inline const QString kPosicionVacia = QStringLiteral("    .  .  .  ");

// The position field's text for what a user types: digits with or without points, at most ten
// ("8471.30.19.00", "8471301900", "8471.30" give "8471.30.19.00", "8471.30.19.00", "8471.30.  .  ");
// empty when it is not such a text.
QString posicion_de_texto(const QString& texto);

// One level up: the text without its last significant digit (not a blank, point or zero) and what
// follows it; a heading's three digits go back to the chapter. Empty when there is no level above
// (a chapter, a field without digits).
// 8517.62.77.10 -> 8517.62.77.   8517.10.00.00 -> 8517.   8517.00.00.00 -> 85
QString nivel_superior(const QString& posicion);

// A rate as the rates panel shows it: two decimals, right-aligned in five characters, then " %".
QString formato_tasa(double tasa);
// The same on screen, with the region's decimal separator ("16,00 %"); the print and the batch
// output keep formato_tasa.
QString formato_tasa_local(double tasa);
// A unit of measure: its code, " - " and its name.
QString formato_uvf(int codigo, const QString& nombre);

// The rates of one opening of a position on a date: what the browser's rates panel shows and what
// the browser's print and --arancel print.
struct TasasApertura {
    // The position has a tariff row in force for the opening (for any opening when it is empty).
    bool con_tasas = false;
    // The opening's own row was found as well; the fields below are filled only then.
    bool con_apertura = false;
    double aec = 0, extra_zona = 0, intra_zona = 0, iva = 0, consular_ez = 0, consular_iz = 0,
           anticipo_irae = 0;
    QString bk;
    int uvf = 0;
    QString nombre_uvf;
    QString observacion;
    QString base_legal;
    QString texto_uvf() const { return formato_uvf(uvf, nombre_uvf); }
};

// The one look-up of the rates: the tariff row (duties, consular fees after their exceptions, BK,
// unit) and the opening's domestic row (VAT, IRAE advance, note, legal base). The unit's name comes
// from unidades when there is a catalogue.
TasasApertura busco_tasas(catalog::Arancel& arancel, catalog::Aperturas& aperturas,
                          catalog::UnidadesMedida* unidades, const QString& posicion, const QString& apertura,
                          const QDate& fecha);

// The rates of a print as the look-up found them; left empty without the opening's own row.
void pongo_tasas(report::DatosImpresionArancel& d, const TasasApertura& t);

// Why a whole position typed in the browser has nothing of its own on fecha: it is not in the
// tariff, or not in force then (with its validity); empty when it is in force or not whole.
QString aviso_posicion(catalog::Arancel& a, const QString& posicion, const QDate& fecha);

// What a position search shows.
struct PosicionMostrada {
    // The position field's text afterwards: the typed position when it has texts of its own or is in
    // force on the date (so that it can be accepted and printed), else the nearest leading part that
    // has texts; kPosicionVacia when none has.
    QString posicion;
    // Why the typed position gave way to another one, or that nothing has texts; empty otherwise.
    QString aviso;
    // The openings of the position shown that are in force on the date, in the tariff's order.
    QStringList aperturas;
};

// The tariff look-ups of one browser, the window's or --arancel's, on the catalogues of a run.
// A catalogue that is missing raises data::ErrorBaseDatos saying which.
class ConsultaArancel
{
public:
    explicit ConsultaArancel(Catalogos& catalogos) : m_catalogos(catalogos) {}

    // The one position search: the texts from the chapter down to the position shown into textos,
    // the positions directly below it into hijos (each row carrying its position).
    PosicionMostrada busco_posicion(const QString& tecleada, const QDate& fecha, data::Filas& textos,
                                    data::Filas& hijos);
    // The rates of an opening of a position (busco_tasas on the run's catalogues).
    TasasApertura tasas(const QString& posicion, const QString& apertura, const QDate& fecha);
    // Whether the position has a text of its own in force today.
    bool tiene_texto(const QString& posicion);
    // The full tariff text under the leading part of the field's text (texto_arancel).
    QStringList texto_completo(const QString& posicion, const QDate& fecha);
    // The text search (busco_palabra) and the alphabetical index's entries for a word.
    void busco_palabra(const QString& palabra, const QDate& fecha, data::Filas& filas,
                       const catalog::IndiceAlfabetico::Progreso& barra = {});
    void busco_en_indice(const QString& palabra, data::Filas& filas,
                         const catalog::IndiceAlfabetico::Progreso& barra = {});
    // The two word searches answered from the tariff in memory that memoria gives, when it gives the
    // database's rows; else the database is asked.
    void uso_memoria(std::function<const TextosArancel*()> memoria) { m_memoria = std::move(memoria); }

private:
    const TextosArancel* memoria() const;
    Catalogos& m_catalogos;
    std::function<const TextosArancel*()> m_memoria;
    // The date of the texts this browser last read: the catalogue keeps one chapter's texts whatever
    // their date, and another browser may have read them for another one.
    std::optional<QDate> m_fecha_textos;
};

// The position a row of the openings list stands for, from the row's data.
QString posicion_de_fila(const QVariant& dato);

// What the print of a position shows: the field's text, the chosen opening, the rates of the last
// look-up (empty without the opening's own row), the date and the rows of the texts list.
report::DatosImpresionArancel datos_impresion(const QString& posicion, const QString& apertura,
                                              const TasasApertura& tasas, const QDate& fecha,
                                              const data::Filas& textos);

// The browser's search and print without a window (--arancel): the position search for the
// position, then the opening given (the first one when empty) and its rates. False when the
// position shown has no such opening or no rates on the date; motivo then says why.
bool datos_de_posicion(ConsultaArancel& consulta, const QString& posicion, const QString& apertura,
                       const QDate& fecha, report::DatosImpresionArancel& datos, QString& motivo);

// The leading part whose full text is shown: blanks and points at the end removed, then trimmed.
QString prefijo_texto(const QString& posicion);
// The full tariff text under a leading part, in force on fecha, one memo line per text line: the
// first line of a position starts with the position padded to 13 characters, the others with 13
// blanks; then a blank and the text.
QStringList texto_arancel(catalog::Glosas& g, const QString& prefijo, const QDate& fecha);

// Every text line in force on fecha that contains palabra (as the database's like compares), by
// position: one row per line with its position and text, carrying its position. The list is not
// cleared here; barra is told the percentage done after each row.
void busco_palabra(catalog::Glosas& g, const QString& palabra, const QDate& fecha, data::Filas& filas,
                   const catalog::IndiceAlfabetico::Progreso& barra = {});

// The texts for a spreadsheet: per row an apostrophe (keeps the position as text), the position, a
// tab, the text and CR LF.
QString texto_copia(const data::Filas& filas);

} // namespace workbench
