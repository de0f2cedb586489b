/*
 * Helpers of the tariff browser shared by the window, --arancel and the print. Free functions
 * shape the position field, step up a level, format rates and read texts straight from D0000032.
 * ConsultaArancel fetches the run's catalogues on demand and chains them: busco_posicion reads
 * texts, checks the typed position against the tariff and lists openings, after which tasas and
 * datos_impresion build the print. Word and index searches go to the in-memory TextosArancel when
 * memoria yields an exact one, else to the database.
 */
#include "workbench/navegador.h"

#include "data/sentencias.h"
#include "workbench/catalogos.h"
#include "workbench/consultas_directas.h"
#include "workbench/indice_texto.h"

#include <QLocale>
#include <QRegularExpression>

namespace workbench
{

QString posicion_de_texto(const QString& texto)
{
    // Accepts either 2 to 10 plain digits, or 2 to 4 digits followed by up to three point groups
    // of at most two digits, with an optional trailing point.
    static const QRegularExpression forma(QStringLiteral("^\\d{2,4}(\\.\\d{0,2}){0,3}\\.?$|^\\d{2,10}$"));
    const QString t = texto.trimmed();
    if (!forma.match(t).hasMatch()) return {};
    QString digitos = t;
    digitos.remove(QLatin1Char('.'));
    // With points, each group is padded to its width as the masked field shows it.
    if (t.contains(QLatin1Char('.'))) {
        const QStringList g = t.split(QLatin1Char('.'));
        // With points the first group must have all four digits, so "84.01" is rejected.
        if (g.at(0).size() != 4) return {};
        digitos.clear();
        const int anchos[] = {4, 2, 2, 2};
        // Each group is padded with blanks to its width: "8471.3" gives "8471", "3 " and two blank
        // pairs, shown as "8471.3 .  .  ".
        for (int i = 0; i < 4; ++i)
            digitos += g.value(i).leftJustified(anchos[i], QLatin1Char(' '));
    }
    // Plain digits are padded to 10 with blanks before the points go in: "847130" becomes
    // "8471.30.  .  ".
    digitos = digitos.leftJustified(10, QLatin1Char(' '));
    return digitos.left(4) + QLatin1Char('.') + digitos.mid(4, 2) + QLatin1Char('.') + digitos.mid(6, 2) +
           QLatin1Char('.') + digitos.mid(8, 2);
}

QString nivel_superior(const QString& posicion)
{
    int ultima = -1; // last significant character, 0-based
    for (int i = posicion.size() - 1; i >= 0; --i) {
        const QChar c = posicion.at(i);
        if (c != QLatin1Char(' ') && c != QLatin1Char('.') && c != QLatin1Char('0')) {
            ultima = i;
            break;
        }
    }
    // Nothing significant, or only the first character, leaves no level above.
    if (ultima <= 0) return {};
    QString arriba = posicion.left(ultima);
    if (arriba.size() == 3) arriba.chop(1); // a heading's first digits: back to the chapter
    // A single character left is not a chapter: "8500.00.00.00" ends at its "5", keeps "8" and
    // gives empty.
    if (arriba.size() == 1) return {};
    return arriba;
}

QString formato_tasa(double tasa)
{
    // Field width 5 pads on the left: 5 gives " 5.00 %", 16 gives "16.00 %".
    return QStringLiteral("%1 %").arg(tasa, 5, 'f', 2);
}

QString formato_tasa_local(double tasa)
{
    // The localized text is padded to width 5 afterwards, as formato_tasa pads the number.
    return QStringLiteral("%1 %").arg(QLocale().toString(tasa, 'f', 2), 5);
}

QString formato_uvf(int codigo, const QString& nombre)
{
    return QString::number(codigo) + QStringLiteral(" - ") + nombre;
}

TasasApertura busco_tasas(catalog::Arancel& arancel, catalog::Aperturas& aperturas,
                          catalog::UnidadesMedida* unidades, const QString& posicion, const QString& apertura,
                          const QDate& fecha)
{
    TasasApertura t;
    t.con_tasas = arancel.cargo(posicion, apertura, fecha);
    // Each early return leaves the remaining fields at their defaults; con_apertura stays false
    // when no tariff row was found.
    if (!t.con_tasas) return t;
    t.con_apertura = aperturas.cargo(posicion, apertura, fecha);
    if (!t.con_apertura) return t;
    t.aec = arancel.aec;
    t.extra_zona = arancel.extra_zona;
    t.intra_zona = arancel.intra_zona;
    t.consular_ez = arancel.consularEZ;
    t.consular_iz = arancel.consularIZ;
    t.iva = aperturas.iva;
    t.anticipo_irae = aperturas.tasa_irae;
    t.bk = arancel.bki;
    t.uvf = arancel.uvf;
    t.nombre_uvf = unidades ? unidades->doy_nombre(arancel.uvf) : QString();
    t.observacion = aperturas.observacion;
    t.base_legal = aperturas.base;
    return t;
}

void pongo_tasas(report::DatosImpresionArancel& d, const TasasApertura& t)
{
    // Without the opening's own row every rate text of the print is blanked, so no earlier values
    // remain in it.
    if (!t.con_apertura) {
        d.aec = d.extra = d.merco = d.iva = d.tciz = d.tcez = d.uvf = QString();
        d.irae = d.bk = d.nota = d.base_legal = QString();
        return;
    }
    d.aec = formato_tasa(t.aec);
    d.extra = formato_tasa(t.extra_zona);
    d.merco = formato_tasa(t.intra_zona);
    d.iva = formato_tasa(t.iva);
    d.tciz = formato_tasa(t.consular_iz);
    d.tcez = formato_tasa(t.consular_ez);
    d.uvf = t.texto_uvf();
    d.irae = formato_tasa(t.anticipo_irae);
    d.bk = t.bk;
    d.nota = t.observacion;
    d.base_legal = t.base_legal;
}

QString aviso_posicion(catalog::Arancel& a, const QString& posicion, const QDate& fecha)
{
    // Only a full 13-character position without blanks that is not in force gets a message.
    if (posicion.size() != 13 || posicion.contains(QLatin1Char(' ')) || a.esta_posicion(posicion, fecha))
        return QString();
    QDate desde, hasta;
    if (!a.ultima_vigencia(posicion, desde, hasta))
        return QStringLiteral("La posición %1 no existe en el arancel").arg(posicion);
    const QString formato = QStringLiteral("dd/MM/yyyy");
    // An invalid end or one in year 9999 is treated as open-ended, so only the start date is
    // shown.
    const QString vigente =
        hasta.isValid() && hasta.year() < 9999
            ? QStringLiteral("vigente del %1 al %2").arg(desde.toString(formato), hasta.toString(formato))
            : QStringLiteral("vigente desde el %1").arg(desde.toString(formato));
    return QStringLiteral("La posición %1 no está vigente el %2 (%3)")
        .arg(posicion, fecha.toString(formato), vigente);
}

PosicionMostrada ConsultaArancel::busco_posicion(const QString& tecleada, const QDate& fecha,
                                                 data::Filas& textos, data::Filas& hijos)
{
    catalog::Glosas& glosas = objeto_de(m_catalogos.glosas, "de textos del arancel");
    catalog::Aperturas& aperturas = objeto_de(m_catalogos.aperturas, "de aperturas");
    catalog::Arancel& arancel = objeto_de(m_catalogos.arancel, "del arancel");
    // Read the chapter again for this browser's first search and for a new date.
    if (m_fecha_textos != fecha) {
        glosas.capitulo.clear();
        m_fecha_textos = fecha;
    }
    PosicionMostrada m;
    const QString hallada = glosas.cargo_glosas_y_aperturas(tecleada, textos, hijos, fecha);
    // As the masked field shows the position whose texts were found; nothing found leaves it empty.
    m.posicion = posicion_de_texto(hallada);
    // A found text not in the field's shape is kept as it came.
    if (m.posicion.isEmpty()) m.posicion = hallada.isEmpty() ? kPosicionVacia : hallada;
    // A typed position in force without a text of its own stays, beside its nearest text, so that
    // it can be accepted as a correction and printed with its rates.
    if (m.posicion != tecleada && arancel.cargo(tecleada, QString(), fecha)) m.posicion = tecleada;
    // One that is not in force is named, rather than silently replaced by its heading.
    if (m.posicion != tecleada) m.aviso = aviso_posicion(arancel, tecleada, fecha);
    // The no-results message is given only when no earlier warning explains the empty list, and
    // quotes the typed text without trailing blanks and points.
    if (m.aviso.isEmpty() && textos.Count() == 0)
        m.aviso = QStringLiteral("Sin resultados para «%1»").arg(prefijo_texto(tecleada));
    // Openings are listed for the position shown, which may differ from the typed one.
    for (const data::Opcion& o : aperturas.aperturas(m.posicion, fecha))
        m.aperturas << o.texto;
    return m;
}

TasasApertura ConsultaArancel::tasas(const QString& posicion, const QString& apertura, const QDate& fecha)
{
    return busco_tasas(objeto_de(m_catalogos.arancel, "del arancel"),
                       objeto_de(m_catalogos.aperturas, "de aperturas"), m_catalogos.unidades_medida.get(),
                       posicion, apertura, fecha);
}

bool ConsultaArancel::tiene_texto(const QString& posicion)
{
    return objeto_de(m_catalogos.glosas, "de textos del arancel").existe_posicion(posicion);
}

QStringList ConsultaArancel::texto_completo(const QString& posicion, const QDate& fecha)
{
    return texto_arancel(objeto_de(m_catalogos.glosas, "de textos del arancel"), prefijo_texto(posicion),
                         fecha);
}

const TextosArancel* ConsultaArancel::memoria() const
{
    // No callback, no copy, or a copy that cannot follow the database's folding all give nullptr,
    // and the searches below then ask the database.
    const TextosArancel* t = m_memoria ? m_memoria() : nullptr;
    return t && t->exacta() ? t : nullptr;
}

void ConsultaArancel::busco_palabra(const QString& palabra, const QDate& fecha, data::Filas& filas,
                                    const catalog::IndiceAlfabetico::Progreso& barra)
{
    if (const TextosArancel* t = memoria()) return t->busco_texto(palabra, fecha, filas, barra);
    workbench::busco_palabra(objeto_de(m_catalogos.glosas, "de textos del arancel"), palabra, fecha, filas,
                             barra);
}

void ConsultaArancel::busco_en_indice(const QString& palabra, data::Filas& filas,
                                      const catalog::IndiceAlfabetico::Progreso& barra)
{
    if (const TextosArancel* t = memoria()) return t->busco_indice(palabra, filas, barra);
    objeto_de(m_catalogos.indice_alfabetico, "del indice alfabetico").cargo_aperturas(palabra, filas, barra);
}

QString posicion_de_fila(const QVariant& dato)
{
    return catalog::posicion_de_fila(dato);
}

report::DatosImpresionArancel datos_impresion(const QString& posicion, const QString& apertura,
                                              const TasasApertura& tasas, const QDate& fecha,
                                              const data::Filas& textos)
{
    report::DatosImpresionArancel d;
    d.posicion = posicion;
    d.apertura = apertura;
    pongo_tasas(d, tasas);
    d.vigencia = fecha;
    for (int i = 0; i < textos.Count(); ++i)
        d.glosas.push_back(textos.Columnas(i));
    return d;
}

bool datos_de_posicion(ConsultaArancel& consulta, const QString& posicion, const QString& apertura,
                       const QDate& fecha, report::DatosImpresionArancel& datos, QString& motivo)
{
    data::FilasMemoria textos, hijos;
    const PosicionMostrada m = consulta.busco_posicion(posicion, fecha, textos, hijos);
    const QString dia = fecha.toString(QStringLiteral("dd/MM/yyyy"));
    // With no opening requested the first one in force is used; value(0) gives an empty opening
    // when the position shown has none.
    QString elegida = m.aperturas.value(0);
    if (!apertura.isEmpty()) {
        // A requested opening must be one of the shown position's, which can be a leading part of
        // the typed one.
        if (!m.aperturas.contains(apertura)) {
            motivo = QStringLiteral("La posicion %1 no tiene la apertura %2 vigente al %3")
                         .arg(posicion.trimmed(), apertura, dia);
            return false;
        }
        elegida = apertura;
    }
    // Rates are looked up for the position shown, not the typed text, so the print's rates and
    // texts agree.
    const TasasApertura t = consulta.tasas(m.posicion, elegida, fecha);
    if (!t.con_tasas) {
        motivo = QStringLiteral("La posicion %1 no tiene tasas vigentes al %2").arg(posicion.trimmed(), dia);
        return false;
    }
    datos = datos_impresion(m.posicion, elegida, t, fecha, textos);
    return true;
}

QString prefijo_texto(const QString& posicion)
{
    QString p = posicion.left(13);
    // Trailing blanks and points are dropped one at a time: "8471.30.  .  " gives "8471.30", and
    // kPosicionVacia gives an empty prefix.
    while (!p.isEmpty() && (p.back() == QLatin1Char(' ') || p.back() == QLatin1Char('.')))
        p.chop(1);
    return p.trimmed();
}

QStringList texto_arancel(catalog::Glosas& g, const QString& prefijo, const QDate& fecha)
{
    QStringList memo;
    // An empty prefix makes the like pattern just '%', matching every text line.
    g.bd.recorro(QStringList{QStringLiteral("select * from D0000032"),
                             QStringLiteral("where pos like ") + g.bd.cito(prefijo + QLatin1Char('%'))}
                     << data::lineas_vigencia(fecha),
                 [&](const data::Fila& f) {
                     // Only a position's first line (item 1) shows the position; later lines get
                     // 13 blanks so the texts stay aligned.
                     const QString pos = f.entero("item") == 1
                                             ? f.texto("pos").leftJustified(13, QLatin1Char(' '))
                                             : QString(13, QLatin1Char(' '));
                     memo << pos + QLatin1Char(' ') + f.texto("descrip");
                 });
    return memo;
}

void busco_palabra(catalog::Glosas& g, const QString& palabra, const QDate& fecha, data::Filas& filas,
                   const catalog::IndiceAlfabetico::Progreso& barra)
{
    // The word condition comes from the database's condicion_busqueda; rows are sorted by pos and
    // keyed on it, with descrip as their text.
    data::filas_con_clave(g.bd,
                          QStringList{QStringLiteral("select * from D0000032 where ") +
                                      g.bd.condicion_busqueda(QStringLiteral("descrip"), palabra)}
                              << data::lineas_vigencia(fecha) << QStringLiteral("order by pos"),
                          QStringLiteral("pos"), QStringLiteral("descrip"), filas, barra);
}

QString texto_copia(const data::Filas& filas)
{
    QString texto;
    for (int i = 0; i < filas.Count(); ++i) {
        const QStringList c = filas.Columnas(i);
        // Missing columns come out empty through value().
        texto += QLatin1Char('\'') + c.value(0) + QLatin1Char('\t') + c.value(1) + QStringLiteral("\r\n");
    }
    return texto;
}

} // namespace workbench
