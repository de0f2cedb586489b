#include "workbench/navegador.h"

#include "data/sentencias.h"

#include <QLocale>

namespace workbench
{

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
    if (ultima <= 0) return {};
    QString arriba = posicion.left(ultima);
    if (arriba.size() == 3) arriba.chop(1); // a heading's first digits: back to the chapter
    if (arriba.size() == 1) return {};
    return arriba;
}

QString formato_tasa(double tasa)
{
    return QStringLiteral("%1 %").arg(tasa, 5, 'f', 2);
}

QString formato_tasa_local(double tasa)
{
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
    if (posicion.size() != 13 || posicion.contains(QLatin1Char(' ')) || a.esta_posicion(posicion, fecha))
        return QString();
    QDate desde, hasta;
    if (!a.ultima_vigencia(posicion, desde, hasta))
        return QStringLiteral("La posición %1 no existe en el arancel").arg(posicion);
    const QString formato = QStringLiteral("dd/MM/yyyy");
    const QString vigente =
        hasta.isValid() && hasta.year() < 9999
            ? QStringLiteral("vigente del %1 al %2").arg(desde.toString(formato), hasta.toString(formato))
            : QStringLiteral("vigente desde el %1").arg(desde.toString(formato));
    return QStringLiteral("La posición %1 no está vigente el %2 (%3)")
        .arg(posicion, fecha.toString(formato), vigente);
}

QString prefijo_texto(const QString& posicion)
{
    QString p = posicion.left(13);
    while (!p.isEmpty() && (p.back() == QLatin1Char(' ') || p.back() == QLatin1Char('.')))
        p.chop(1);
    return p.trimmed();
}

QStringList texto_arancel(catalog::Glosas& g, const QString& prefijo, const QDate& fecha)
{
    QStringList memo;
    g.bd.recorro(QStringList{QStringLiteral("select * from D0000032"),
                             QStringLiteral("where pos like ") + g.bd.cito(prefijo + QLatin1Char('%'))}
                     << data::lineas_vigencia(fecha),
                 [&](const data::Fila& f) {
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
        texto += QLatin1Char('\'') + c.value(0) + QLatin1Char('\t') + c.value(1) + QStringLiteral("\r\n");
    }
    return texto;
}

} // namespace workbench
