#include "workbench/reglas.h"

#include <QRegularExpression>
#include <QStringList>
#include <cmath>

namespace workbench
{

QString formato_ncm(const QString& codigo)
{
    QString c = codigo;
    if (c.size() == 9) c.prepend(QLatin1Char('0'));
    return c.mid(0, 4) + QLatin1Char('.') + c.mid(4, 2) + QLatin1Char('.') + c.mid(6, 2) + QLatin1Char('.') +
           c.mid(8, 2);
}

bool posicion_completa(const QString& ncm)
{
    static const QRegularExpression re(QStringLiteral("^[0-9]{4}\\.[0-9]{2}\\.[0-9]{2}\\.[0-9]{2}$"));
    return re.match(ncm).hasMatch();
}

double numero_excel(const QString& texto, bool* ok)
{
    QString t = texto;
    t.replace(QLatin1Char('.'), QLatin1Char('|'));
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    t.replace(QLatin1Char('|'), QLatin1Char(','));
    bool conv = false;
    const double v = t.trimmed().isEmpty() ? 0.0 : t.trimmed().toDouble(&conv);
    if (ok) *ok = conv && std::isfinite(v);
    return conv ? v : 0.0;
}

QString recorto(const QString& texto, int n)
{
    if (texto.size() <= n) return texto;
    if (n > 0 && texto.at(n - 1).isHighSurrogate()) --n;
    return texto.left(n);
}

QString numero_pagina(int n)
{
    return QString::number(n).rightJustified(3, QLatin1Char('0'));
}

int valido_item(LineaImportada& item)
{
    int status;
    if (item.ncm_valido) {
        item.error.clear();
        if (item.mercaderia == 0) {
            status = 1;
        } else if (item.ncm_cambiado) {
            status = 4;
            const QString propio = item.ncm_completo ? item.ncm : item.ncm.left(10);
            item.error = QStringLiteral("NCM de mercaderia (") + propio +
                         QStringLiteral(") distinto a NCM del excel (") + item.ncm_excel +
                         QStringLiteral(")");
        } else {
            status = 2;
        }
    } else {
        item.error = QStringLiteral("NCM Invalido");
        status = 3;
    }
    if (!item.origen_valido) {
        item.error = QStringLiteral("Pais de Origen Invalido");
        status = 3;
    }
    // Numbers cannot be corrected on the page: their error wins, so the clerk fixes the workbook.
    if (!item.valor_valido) {
        item.error = QStringLiteral("Valor Invalido");
        status = 3;
    }
    if (!item.cantidad_valida) {
        item.error = QStringLiteral("Cantidad Invalida");
        status = 3;
    }
    item.cod_error = status;
    return status;
}

QString texto_errores(const FacturaImportada& f)
{
    QString t;
    for (int i = 0; i < f.lineas.Count(); ++i) {
        const LineaImportada& it = f.lineas.get_item(i);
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
        if (it.cod_error != 4) bloqueante = true;
    }
    EstadoBotones b;
    if (f.existe) {
        b.ingresar = false;
        b.errores = bloqueante;
    } else {
        b.errores = alguno;
        b.ingresar = !bloqueante;
    }
    return b;
}

QStringList columnas_item(int i, const LineaImportada& item)
{
    return {numero_pagina(i + 1),
            item.codigo,
            item.ncm,
            item.descripcion,
            item.nombre_origen,
            item.mercosur ? QStringLiteral("X") : QString(),
            QString::number(item.cantidad, 'f', 3).rightJustified(8),
            QString::number(item.valor, 'f', 2).rightJustified(8),
            item.nombre_dni};
}

} // namespace workbench
