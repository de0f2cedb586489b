/*
 * Builds the clerk's error rows for an imported invoice and writes them out. filas_con_problema
 * emits one FilaError per problem of each line, locating its cell through the invoice's column
 * layout, and attaches at most one suggested position per line; como_texto flattens the rows under
 * titulos_errores, and exporto_errores picks the writer by the file's suffix.
 */
#include "workbench/lista_errores.h"

#include "workbench/disposicion.h"
#include "workbench/importador.h"
#include "workbench/reglas.h"
#include "workbook/escritura.h"
#include "workbook/libro.h"

#include <QFileInfo>
#include <algorithm>

namespace workbench
{

namespace
{

// The column a field was read from in the invoice's layout (0: not read).
int columna_de(const FacturaImportada& f, Campo c)
{
    // Campo::Acuerdo has no column in the layout, so its problems get an empty cell.
    switch (c) {
    case Campo::Ncm:
        return f.columna_ncm;
    case Campo::Codigo:
        return f.columna_codigo;
    case Campo::Descripcion:
        return f.columna_descripcion;
    case Campo::Origen:
        return f.columna_origen;
    case Campo::Cantidad:
        return f.columna_cantidad;
    case Campo::Valor:
        return f.columna_valor;
    case Campo::Acuerdo:
        break;
    }
    return 0;
}

} // namespace

QVector<FilaError> filas_con_problema(const FacturaImportada& f, const std::function<QString(int)>& sugerida)
{
    QVector<FilaError> out;
    for (int i = 0; i < f.lineas.Count(); ++i) {
        const LineaImportada& it = f.lineas.get_item(i);
        // Index of this line's first row, used below to place the suggestion on one of its rows.
        const qsizetype primera = out.size();
        // One row per problem, each naming its own cell.
        for (const ProblemaLinea& p : it.problemas) {
            FilaError e;
            e.hoja = f.numero;
            e.fila = it.fila;
            const int columna = columna_de(f, p.campo);
            // The cell is the column's letter followed by the workbook row; a field without a
            // column leaves it empty.
            e.celda = columna > 0 ? letra_columna(columna) + QString::number(e.fila) : QString();
            // A PDF has no cells to point at: the page and the line of its text.
            if (!it.donde.isEmpty()) e.celda = it.donde;
            e.codigo = it.codigo;
            e.posicion = posicion_mostrada(it);
            // A blocking problem is always an Error, even on a changed position; only a
            // non-blocking position problem on a line whose catalogue position differs from the
            // workbook's reads NCM distinto.
            e.estado = p.bloquea                                  ? QStringLiteral("Error")
                       : p.campo == Campo::Ncm && it.ncm_cambiado ? QStringLiteral("NCM distinto")
                                                                  : QStringLiteral("Advertencia");
            e.mensaje = p.mensaje;
            out << e;
        }
        // Lines that produced no rows, or calls without a callback, never ask for a suggestion.
        if (out.size() == primera || !sugerida) continue;
        if (const QString s = sugerida(i); !s.isEmpty()) {
            const auto de_posicion =
                std::find_if(it.problemas.begin(), it.problemas.end(),
                             [](const ProblemaLinea& p) { return p.campo == Campo::Ncm; });
            // Rows were pushed in the order of the problems, so the first position problem's index
            // is also its offset from primera; without one the suggestion goes on the line's first
            // row.
            const qsizetype fila = de_posicion == it.problemas.end() ? 0 : de_posicion - it.problemas.begin();
            out[primera + fila].sugerida = s;
        }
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

// The suffix is compared in lower case, so "X.XLSX" is written as a workbook; a writer's
// ErrorLibro is rethrown as ErrorImportacion with its message.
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
