/*
 * Holds the rules for reading, checking and showing the lines of an imported invoice. formato_ncm,
 * acuerdo_mercosur, numero_excel and cifra_texto turn cell text into positions, agreement flags
 * and numbers. cifra_texto chooses between comma and point decimals and flags a figure that reads
 * two ways. valido_item sets a line's state, error, warning text and sorted problem list. The
 * texto_* functions and habilito_botones read those fields across a FacturaImportada to build
 * messages and decide which buttons are enabled, so they rely on valido_item having run on each
 * line. columnas_item formats one line for the grid.
 */
#include "workbench/reglas.h"

#include "workbench/disposicion.h"

#include <QLocale>
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <cmath>

namespace workbench
{

QString formato_ncm(const QString& codigo)
{
    // Suppliers type positions as the tariff prints them ("6205.20.00.00", "8517 62 77"): such a
    // text is read by its digits, or its points would shift every group.
    static const QRegularExpression separada(QStringLiteral("^[0-9.\\s-]*[0-9][0-9.\\s-]*$"));
    QString c;
    // The pattern allows only digits, points, blanks and hyphens, with at least one digit; "8517
    // 62 77" becomes "85176277". Any other text, such as one containing letters, is kept whole.
    if (separada.match(codigo).hasMatch()) {
        for (QChar ch : codigo)
            if (ch >= QLatin1Char('0') && ch <= QLatin1Char('9')) c += ch;
    } else {
        c = codigo;
    }
    // A nine-digit code gets a leading zero, since ten digits make a full position. "6205200000"
    // gives "6205.20.00.00". A shorter code gives a short final group: "85176277" gives
    // "8517.62.77.", because mid past the end is empty.
    if (c.size() == 9) c.prepend(QLatin1Char('0'));
    return c.mid(0, 4) + QLatin1Char('.') + c.mid(4, 2) + QLatin1Char('.') + c.mid(6, 2) + QLatin1Char('.') +
           c.mid(8, 2);
}

bool posicion_completa(const QString& ncm)
{
    // Only four, two, two and two digits joined by points are accepted. A short form such as
    // "8517.62.77." is not complete.
    static const QRegularExpression re(QStringLiteral("^[0-9]{4}\\.[0-9]{2}\\.[0-9]{2}\\.[0-9]{2}$"));
    return re.match(ncm).hasMatch();
}

bool acuerdo_mercosur(const QString& texto)
{
    const QString t = texto.toUpper();
    // Text without MERCO never counts as an agreement.
    if (!t.contains(QLatin1String("MERCO"))) return false;
    // "No Mercosur", "Sin Mercosur", "NOMERCOSUR": the column says there is no agreement.
    static const QRegularExpression negado(
        QStringLiteral("(^|[^\\p{L}\\p{N}])(NO|SIN|NON|NOT)[^\\p{L}\\p{N}]*MERCO"));
    // The negating word must start the text or follow a character that is neither letter nor
    // digit. So "CASINO MERCOSUR" still reads as an agreement, because its NO follows a letter.
    return !negado.match(t).hasMatch();
}

double numero_excel(const QString& texto, bool* ok)
{
    QString t = texto;
    t.replace(QLatin1Char('.'), QLatin1Char('|'));
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    t.replace(QLatin1Char('|'), QLatin1Char(','));
    bool conv = false;
    // Blank text returns 0, and conv stays false, so *ok is set to false.
    const double v = t.trimmed().isEmpty() ? 0.0 : t.trimmed().toDouble(&conv);
    if (ok) *ok = conv && std::isfinite(v);
    return conv ? v : 0.0;
}

namespace
{

// "1.234.567": groups of three after a first group of one to three digits.
bool grupos_de_tres(const QStringList& grupos)
{
    for (int k = 0; k < grupos.size(); ++k) {
        const auto n = grupos[k].size();
        // "1", "234", "567" passes. "1234", "567" fails, and so does "1", "23". An empty group,
        // which comes from two separators in a row, also fails.
        if (n == 0 || n > 3 || (k > 0 && n != 3)) return false;
    }
    return true;
}

double valor_de(const QString& entera, const QString& decimales, bool* ok)
{
    return (decimales.isEmpty() ? entera : entera + QLatin1Char('.') + decimales).toDouble(ok);
}

} // namespace

CifraTexto cifra_texto(const QString& texto, Decimales costumbre)
{
    CifraTexto r;
    QString t = texto.trimmed();
    bool negativa = false;
    // A single leading sign is removed and remembered.
    if (t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+'))) {
        negativa = t.startsWith(QLatin1Char('-'));
        t = t.mid(1);
    }
    int puntos = 0, comas = 0, blancos = 0;
    // Counts the separators. Any character that is not a digit, a point, a comma or a blank
    // returns r at once, with ok still false.
    for (QChar ch : t) {
        if (ch == QLatin1Char('.'))
            ++puntos;
        else if (ch == QLatin1Char(','))
            ++comas;
        else if (ch == QLatin1Char(' ') || ch == QChar(0x00A0) || ch == QChar(0x202F))
            ++blancos;
        else if (ch < QLatin1Char('0') || ch > QLatin1Char('9'))
            return r;
    }
    // A lone sign, or text that was blank, reads as nothing.
    if (t.isEmpty()) return r;
    t.replace(QChar(0x00A0), QLatin1Char(' ')).replace(QChar(0x202F), QLatin1Char(' '));
    // Blanks only group thousands.
    const auto separa = [&](QChar miles, QChar decimal, QString* entera, QString* fraccion) {
        // The last decimal mark cuts off the fraction, which must be non-empty and free of blanks.
        // The integer part is split on blanks and on the thousands mark; when there are several
        // groups, they must pass grupos_de_tres. With '.' for thousands and ',' for decimals,
        // "1.234,5" gives entera "1234" and fraccion "5".
        QString e = t;
        *fraccion = QString();
        if (!decimal.isNull()) {
            const auto k = e.lastIndexOf(decimal);
            if (k >= 0) {
                *fraccion = e.mid(k + 1);
                e = e.left(k);
                if (fraccion->isEmpty() || fraccion->contains(QLatin1Char(' '))) return false;
            }
        }
        QStringList grupos = e.split(QLatin1Char(' '));
        if (!miles.isNull()) {
            QStringList todos;
            for (const QString& g : grupos)
                todos += g.split(miles);
            grupos = todos;
        }
        if (grupos.size() > 1 && !grupos_de_tres(grupos)) return false;
        *entera = grupos.join(QString());
        return !entera->isEmpty();
    };
    QString entera, fraccion;
    bool ok = false;
    QChar miles, decimal;
    // "1.234.567,89" reads with a comma decimal and "1,234,567.89" with a point. Two commas after
    // the last point, as in "1.234,5,6", are refused.
    if (puntos > 0 && comas > 0) {
        // The last one written is the decimal separator, and appears once.
        const bool coma_decimal = t.lastIndexOf(QLatin1Char(',')) > t.lastIndexOf(QLatin1Char('.'));
        decimal = coma_decimal ? QLatin1Char(',') : QLatin1Char('.');
        miles = coma_decimal ? QLatin1Char('.') : QLatin1Char(',');
        if ((coma_decimal ? comas : puntos) != 1) return r;
        r.usa = coma_decimal ? Decimales::Coma : Decimales::Punto;
    } else if (puntos + comas > 1) {
        // Repeated, it can only group thousands.
        miles = puntos > 0 ? QLatin1Char('.') : QLatin1Char(',');
        // Only one kind of mark, repeated: "1.234.567" groups thousands with points, so usa
        // records comma as the decimal mark.
        r.usa = puntos > 0 ? Decimales::Coma : Decimales::Punto;
    } else if (puntos + comas == 1) {
        // With a single mark, "12,5" is decimal whatever the custom. "1,234" could be either, and
        // costumbre decides it.
        const QChar sep = puntos > 0 ? QLatin1Char('.') : QLatin1Char(',');
        const auto k = t.indexOf(sep);
        const QString antes = t.left(k).remove(QLatin1Char(' '));
        const bool tres = t.size() - k - 1 == 3;
        // Three digits after one to three that do not start with zero read either way.
        const bool puede_ser_miles = tres && !antes.isEmpty() && antes.size() <= 3 &&
                                     antes.at(0) != QLatin1Char('0') && !t.left(k).contains(QLatin1Char(' '));
        const Decimales como_decimal = sep == QLatin1Char(',') ? Decimales::Coma : Decimales::Punto;
        if (!puede_ser_miles) {
            decimal = sep;
            r.usa = como_decimal;
        } else {
            // Without a custom, comma is taken as the decimal mark. Example: "1.234" with Ninguna
            // reads the point as the thousands mark, giving 1234. otra is then 1.234 and ambigua
            // is set.
            const Decimales elegida = costumbre != Decimales::Ninguna ? costumbre : Decimales::Coma;
            if (elegida == como_decimal)
                decimal = sep;
            else
                miles = sep;
            // Only an unknown custom marks the figure as ambiguous; a known custom settles it
            // silently.
            if (costumbre == Decimales::Ninguna) {
                r.ambigua = true;
                QString e, fr;
                const bool otra_ok =
                    decimal.isNull() ? separa(QChar(), sep, &e, &fr) : separa(sep, QChar(), &e, &fr);
                bool conv = false;
                r.otra = otra_ok ? valor_de(e, fr, &conv) : 0.0;
                if (negativa) r.otra = -r.otra;
            }
        }
    }
    // When separa fails, r keeps ok false but may already carry usa, ambigua and otra.
    if (!separa(miles, decimal, &entera, &fraccion)) return r;
    r.valor = valor_de(entera, fraccion, &ok);
    // A failed or non-finite conversion discards everything, including usa and ambigua.
    if (!ok || !std::isfinite(r.valor)) return CifraTexto{};
    if (negativa) r.valor = -r.valor;
    r.ok = true;
    return r;
}

QString aviso_cifra_ambigua(const QString& campo, const QString& texto, const CifraTexto& c)
{
    const auto escrita = [](double v) {
        // Six decimals are printed, then trailing zeros and a bare point are removed, and the
        // point is shown as a comma. So 1234.5 prints "1234,5", and 1200 prints "1200".
        return QString::number(v, 'f', 6)
            .remove(QRegularExpression(QStringLiteral("\\.?0+$")))
            .replace(QLatin1Char('.'), QLatin1Char(','));
    };
    return QStringLiteral("%1 «%2»: se leyó %3, podría ser %4")
        .arg(campo, texto.trimmed(), escrita(c.valor), escrita(c.otra));
}

QString numero_pagina(int n)
{
    // Pads to at least three digits: 7 gives "007", while 1234 stays "1234".
    return QString::number(n).rightJustified(3, QLatin1Char('0'));
}

namespace
{

// An article code longer than the catalogue keeps: its length and the limit.
QString codigo_largo(const LineaImportada& it)
{
    return QStringLiteral("Código de artículo de %1 caracteres: el catálogo guarda hasta %2")
        .arg(it.codigo.size())
        .arg(kLargoCodigoArticulo);
}

// A cell's text for a message: quoted, or named empty.
QString citada(const QString& celda)
{
    const QString t = celda.trimmed();
    return t.isEmpty() ? QStringLiteral("celda vacía") : QStringLiteral("«%1»").arg(t);
}

// Every problem of a line in the order of its cells, each quoting the cell it is in.
QVector<ProblemaLinea> problemas_de(const LineaImportada& it)
{
    QVector<ProblemaLinea> v;
    // A cell that became a full position is reported as not in force. Any other cell is quoted as
    // it was typed.
    if (!it.ncm_valido) {
        // A whole position that is not in force, or a cell that is no position at all.
        v.push_back({Campo::Ncm, true,
                     posicion_completa(it.ncm)
                         ? QStringLiteral("NCM Invalido: %1 no está vigente en el arancel").arg(it.ncm)
                         : QStringLiteral("NCM Invalido: %1 no es una posición").arg(citada(it.celda_ncm))});
    } else if (it.mercaderia != 0 && it.ncm_cambiado) {
        // Only for a known article whose position changed. The article's own position is cut to
        // ten characters unless it is complete.
        const QString propio = it.ncm_completo ? it.ncm : it.ncm.left(10);
        v.push_back({Campo::Ncm, false,
                     QStringLiteral("NCM de mercaderia (%1) distinto a NCM del excel (%2)")
                         .arg(propio, it.ncm_excel)});
    }
    if (!it.origen_valido)
        v.push_back(
            {Campo::Origen, true,
             QStringLiteral("Pais de Origen Invalido: %1").arg(citada(it.celda_origen)) +
                 (it.origen_motivo.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(it.origen_motivo))});
    if (!it.cantidad_valida)
        v.push_back({Campo::Cantidad, true,
                     QStringLiteral("Cantidad Invalida: %1 no es un número").arg(citada(it.celda_cantidad))});
    else if (it.cantidad < 0)
        v.push_back(
            {Campo::Cantidad, false, QStringLiteral("Cantidad negativa: %1").arg(citada(it.celda_cantidad))});
    if (!it.valor_valido)
        v.push_back({Campo::Valor, true,
                     QStringLiteral("Valor Invalido: %1 no es un número").arg(citada(it.celda_valor))});
    else if (it.valor < 0)
        v.push_back({Campo::Valor, false, QStringLiteral("Valor negativo: %1").arg(citada(it.celda_valor))});
    else if (it.valor == 0)
        v.push_back({Campo::Valor, false, QStringLiteral("Valor cero: %1").arg(citada(it.celda_valor))});
    if (it.codigo.size() > kLargoCodigoArticulo) v.push_back({Campo::Codigo, true, codigo_largo(it)});
    // Figures written as text that read two ways: each warning names its field first.
    if (it.cantidad_valida && it.valor_valido)
        for (const QString& a : it.avisos_cifras)
            v.push_back({a.startsWith(QLatin1String("Valor")) ? Campo::Valor : Campo::Cantidad, false, a});
    // The problems found while reading the row are appended before sorting, so they fall among the
    // others by field.
    v += it.problemas_lectura;
    // In the order of the row's cells, as the clerk reads it.
    std::stable_sort(v.begin(), v.end(), [](const ProblemaLinea& a, const ProblemaLinea& b) {
        // stable_sort keeps insertion order within a field, so a field's invalid-cell message
        // stays ahead of its warnings.
        return int(a.campo) < int(b.campo);
    });
    return v;
}

} // namespace

QString texto_problemas(const LineaImportada& item)
{
    QStringList t;
    for (const ProblemaLinea& p : item.problemas)
        t << p.mensaje;
    return t.join(QLatin1Char('\n'));
}

EstadoLinea valido_item(LineaImportada& item)
{
    EstadoLinea status;
    // error is rebuilt on every call: it is cleared here, or overwritten just below when the
    // position is invalid.
    if (item.ncm_valido) {
        item.error.clear();
        if (item.mercaderia == 0) {
            status = EstadoLinea::Nueva;
        } else if (item.ncm_cambiado) {
            status = EstadoLinea::NcmDistinto;
            const QString propio = item.ncm_completo ? item.ncm : item.ncm.left(10);
            item.error = QStringLiteral("NCM de mercaderia (") + propio +
                         QStringLiteral(") distinto a NCM del excel (") + item.ncm_excel +
                         QStringLiteral(")");
        } else {
            status = EstadoLinea::Conocida;
        }
    } else {
        item.error = QStringLiteral("NCM Invalido");
        status = EstadoLinea::Error;
    }
    // Each later check overwrites error, so only the last failing check is kept. The order is
    // origin, value, quantity, code length, then reading problems. An invalid origin together with
    // an invalid quantity leaves "Cantidad Invalida".
    if (!item.origen_valido) {
        item.error = QStringLiteral("Pais de Origen Invalido");
        if (!item.origen_motivo.isEmpty()) item.error += QStringLiteral(": ") + item.origen_motivo;
        status = EstadoLinea::Error;
    }
    // Numbers cannot be corrected on the page: their error wins, so the clerk fixes the workbook.
    if (!item.valor_valido) {
        item.error = QStringLiteral("Valor Invalido");
        status = EstadoLinea::Error;
    }
    if (!item.cantidad_valida) {
        item.error = QStringLiteral("Cantidad Invalida");
        status = EstadoLinea::Error;
    }
    if (item.codigo.size() > kLargoCodigoArticulo) {
        item.error = codigo_largo(item);
        status = EstadoLinea::Error;
    }
    // Problems found while reading the row: a blocking one blocks the line like a figure that does
    // not read; the others are confirmed on saving.
    for (const ProblemaLinea& p : std::as_const(item.problemas_lectura))
        if (p.bloquea) {
            item.error = p.mensaje;
            status = EstadoLinea::Error;
        }
    // Figures that read well but are hardly an invoice line's: the clerk confirms them on saving.
    QStringList avisos;
    // Warnings from avisos_cifras are dropped when either figure failed to read, as problemas_de
    // also does.
    if (item.cantidad_valida && item.valor_valido) avisos << item.avisos_cifras;
    if (item.cantidad_valida && item.cantidad < 0) avisos << QStringLiteral("Cantidad negativa");
    if (item.valor_valido && item.valor < 0) avisos << QStringLiteral("Valor negativo");
    if (item.valor_valido && item.valor == 0) avisos << QStringLiteral("Valor cero");
    for (const ProblemaLinea& p : std::as_const(item.problemas_lectura))
        if (!p.bloquea) avisos << p.mensaje;
    item.advertencia = avisos.join(QStringLiteral("; "));
    // Rebuilt from the same fields, giving the per-field list with each cell quoted.
    item.problemas = problemas_de(item);
    // Warnings join error only on a line without a blocking error. A line with a differing
    // position keeps NcmDistinto instead of becoming Advertencia.
    if (status != EstadoLinea::Error && !item.advertencia.isEmpty()) {
        item.error =
            item.error.isEmpty() ? item.advertencia : item.error + QStringLiteral("; ") + item.advertencia;
        if (status != EstadoLinea::NcmDistinto) status = EstadoLinea::Advertencia;
    }
    item.estado = status;
    return status;
}

QString texto_errores(const FacturaImportada& f)
{
    QString t;
    for (int i = 0; i < f.lineas.Count(); ++i) {
        const LineaImportada& it = f.lineas.get_item(i);
        // Items are numbered from 1, and each entry ends with a carriage return, character 13.
        if (!it.error.isEmpty())
            t += QStringLiteral("Item: ") + QString::number(i + 1) + QStringLiteral(" - ") + it.error +
                 QChar(13);
    }
    return t;
}

EstadoBotones habilito_botones(const FacturaImportada& f)
{
    bool alguno = false, bloqueante = false;
    for (int i = 0; i < f.lineas.Count(); ++i) {
        const LineaImportada& it = f.lineas.get_item(i);
        if (it.error.isEmpty()) continue;
        alguno = true;
        // Only errors on lines whose state is not NcmDistinto or Advertencia block.
        if (it.estado != EstadoLinea::NcmDistinto && it.estado != EstadoLinea::Advertencia) bloqueante = true;
    }
    EstadoBotones b;
    // With no lines, both buttons keep EstadoBotones' defaults.
    if (f.lineas.Count() == 0) return b;
    // An invoice that already exists is never entered again, and its errors button shows only for
    // blocking errors. A new invoice shows the errors button for any error, and can be entered
    // when nothing blocks.
    if (f.existe) {
        b.ingresar = false;
        b.errores = bloqueante;
    } else {
        b.errores = alguno;
        b.ingresar = !bloqueante;
    }
    return b;
}

QString rangos_filas(const QVector<int>& filas)
{
    QStringList partes;
    for (int i = 0; i < filas.size();) {
        int j = i;
        // Consecutive values collapse into one range, so {3,4,5,9} gives "3 a 5, 9". Unsorted
        // input simply yields more pieces.
        while (j + 1 < filas.size() && filas[j + 1] == filas[j] + 1)
            ++j;
        partes << (j == i ? QString::number(filas[i])
                          : QStringLiteral("%1 a %2").arg(filas[i]).arg(filas[j]));
        i = j + 1;
    }
    return partes.join(QStringLiteral(", "));
}

QString texto_filas_no_leidas(const FacturaImportada& f)
{
    QVector<int> antes, despues;
    for (int r : f.filas_no_leidas)
        (r < f.fila_desde ? antes : despues) << r;
    const auto frase = [](const QVector<int>& filas, const QString& donde) {
        const auto n = filas.size();
        if (n == 0) return QString();
        if (n == 1)
            return QStringLiteral("1 fila con datos %1 no se leyó: %2").arg(donde, rangos_filas(filas));
        return QStringLiteral("%1 filas con datos %2 no se leyeron: %3")
            .arg(QString::number(n), donde, rangos_filas(filas));
    };
    // The end is described by what stopped the reading: the totals row, or the row with no article
    // code in columna_codigo, shown as a column letter.
    const QString fin =
        f.fin_en_totales
            ? QStringLiteral("después del fin de la factura (fila %1, la de totales)").arg(f.fila_fin)
            : QStringLiteral("después del fin de la factura (fila %1, sin código en la columna %2)")
                  .arg(QString::number(f.fila_fin), letra_columna(f.columna_codigo));
    QStringList t;
    if (!antes.isEmpty())
        t << frase(antes, QStringLiteral("antes de la primera línea (fila %1)").arg(f.fila_desde));
    if (!despues.isEmpty()) t << frase(despues, fin);
    return t.join(QStringLiteral("; "));
}

QString texto_descripciones_recortadas(const FacturaImportada& f)
{
    QVector<int> lineas;
    for (int i = 0; i < f.lineas.Count(); ++i)
        if (f.lineas.get_item(i).descripcion.size() > kLargoDescripcion) lineas << i + 1;
    if (lineas.isEmpty()) return {};
    return QStringLiteral("Descripción recortada a %1 caracteres al ingresar: %2 %3")
        .arg(QString::number(kLargoDescripcion),
             lineas.size() == 1 ? QStringLiteral("línea") : QStringLiteral("líneas"), rangos_filas(lineas));
}

QStringList texto_advertencias(const FacturaImportada& f)
{
    QStringList t;
    // The unread-rows notice, when there is one, comes before the per-item warnings.
    if (!f.filas_no_leidas.isEmpty()) t << texto_filas_no_leidas(f);
    for (int i = 0; i < f.lineas.Count(); ++i)
        if (!f.lineas.get_item(i).advertencia.isEmpty())
            t << QStringLiteral("Item: %1 - %2").arg(i + 1).arg(f.lineas.get_item(i).advertencia);
    return t;
}

QString texto_cantidad(double cantidad)
{
    // Three decimals are kept, trailing zeros are not: "120.000" reads as a hundred and twenty
    // thousand where the point groups thousands.
    QString t = QLocale().toString(cantidad, 'f', 3);
    // The locale's decimal mark is used so that only the fraction is trimmed. In a comma locale,
    // 120 formats as "120,000" and ends as "120", and 1.25 ends as "1,25".
    const QChar coma = QLocale().decimalPoint().at(0);
    if (t.contains(coma)) {
        while (t.endsWith(QLatin1Char('0')))
            t.chop(1);
        if (t.endsWith(coma)) t.chop(1);
    }
    return t;
}

QString posicion_mostrada(const LineaImportada& item)
{
    // A complete position is shown as formatted; otherwise the cell is shown as typed, so an
    // invalid one looks as it does in the workbook.
    return posicion_completa(item.ncm) ? item.ncm : item.celda_ncm.trimmed();
}

// Returns nine columns in grid order. An invalid origin shows its cell as typed, and a Mercosur
// line shows an X.
QStringList columnas_item(int i, const LineaImportada& item)
{
    // A figure that did not read shows its cell, never a zero it does not say.
    return {numero_pagina(i + 1),
            item.codigo,
            posicion_mostrada(item),
            item.descripcion,
            item.origen_valido ? item.nombre_origen : item.celda_origen.trimmed(),
            item.mercosur ? QStringLiteral("X") : QString(),
            item.cantidad_valida ? texto_cantidad(item.cantidad) : item.celda_cantidad.trimmed(),
            item.valor_valido ? QLocale().toString(item.valor, 'f', 2) : item.celda_valor.trimmed(),
            item.nombre_dni};
}

} // namespace workbench
