#include "workbench/lista_errores.h"

#include "workbench/disposicion.h"
#include "workbench/importador.h"
#include "workbook/escritura.h"
#include "workbook/libro.h"

#include <QFileInfo>

namespace workbench
{

namespace
{

// The column of the cell behind a line's problem, in the order valido_item weighs them, where the
// invoice's layout read it.
int columna_del_problema(const FacturaImportada& f, const LineaImportada& it)
{
    if (it.codigo.size() > kLargoCodigoArticulo) return f.columna_codigo;
    if (!it.cantidad_valida) return f.columna_cantidad;
    if (!it.valor_valido) return f.columna_valor;
    if (!it.origen_valido) return f.columna_origen;
    if (!it.ncm_valido || it.ncm_cambiado) return f.columna_ncm;
    if (it.cantidad_valida && it.cantidad < 0) return f.columna_cantidad;
    return f.columna_valor;
}

} // namespace

QVector<FilaError> filas_con_problema(const FacturaImportada& f)
{
    QVector<FilaError> out;
    for (int i = 0; i < f.lineas.Count(); ++i) {
        const LineaImportada& it = f.lineas.get_item(i);
        if (it.error.isEmpty()) continue;
        FilaError e;
        e.hoja = f.numero;
        e.fila = it.fila;
        const int columna = columna_del_problema(f, it);
        e.celda = columna > 0 ? letra_columna(columna) + QString::number(e.fila) : QString();
        // A PDF has no cells to point at: the page and the line of its text.
        if (!it.donde.isEmpty()) e.celda = it.donde;
        e.codigo = it.codigo;
        e.posicion = it.ncm;
        e.estado = it.cod_error == 3   ? QStringLiteral("Error")
                   : it.cod_error == 4 ? QStringLiteral("NCM distinto")
                                       : QStringLiteral("Advertencia");
        e.mensaje = it.error;
        out << e;
    }
    return out;
}

QStringList titulos_errores()
{
    return {QStringLiteral("Hoja"),   QStringLiteral("Fila"),     QStringLiteral("Celda"),
            QStringLiteral("Código"), QStringLiteral("Posición"), QStringLiteral("Estado"),
            QStringLiteral("Mensaje")};
}

QVector<QStringList> como_texto(const QVector<FilaError>& filas, bool con_titulos)
{
    QVector<QStringList> out;
    if (con_titulos) out << titulos_errores();
    for (const FilaError& e : filas)
        out << QStringList{e.hoja,   QString::number(e.fila), e.celda, e.codigo, e.posicion, e.estado,
                           e.mensaje};
    return out;
}

void exporto_errores(const QString& path, const QVector<FilaError>& filas)
{
    const QString sufijo = QFileInfo(path).suffix().toLower();
    try {
        if (sufijo == QLatin1String("xlsx"))
            workbook::escribo_xlsx(path, QStringLiteral("Errores"), como_texto(filas, true));
        else if (sufijo == QLatin1String("csv"))
            workbook::escribo_csv(path, como_texto(filas, true));
        else
            throw ErrorImportacion(QStringLiteral("«%1»: la lista se exporta como .xlsx o como .csv")
                                       .arg(QFileInfo(path).fileName()));
    } catch (const workbook::ErrorLibro& e) {
        throw ErrorImportacion(e.mensaje());
    }
}

} // namespace workbench
