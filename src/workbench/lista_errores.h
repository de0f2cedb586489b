#pragma once
// The error list of an invoice as rows a clerk can sort, copy and send back to the supplier: one
// row per line with a problem, naming the worksheet, the workbook row and the cell to fix.
#include "workbench/importacion.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

namespace workbench
{

struct FilaError {
    QString hoja;
    int fila = 0;   // the workbook row
    QString celda;  // "B5": the cell the problem is in
    QString codigo; // the article code
    QString posicion;
    QString estado; // "Error", "NCM distinto" or "Advertencia"
    QString mensaje;
    // The line's first suggested position ("Sugerida: …"), on the row of its position's problem (else
    // its first row). Only for the clerk: it names other suppliers' goods, so it is neither copied
    // nor exported.
    QString sugerida;
};

// sugerida names a line's first suggested position (empty: none); asked only for lines with a problem.
QVector<FilaError> filas_con_problema(const FacturaImportada& f,
                                      const std::function<QString(int linea)>& sugerida = {});
// The column titles, in the order of como_texto's columns.
QStringList titulos_errores();
// Each row as its texts, after the titles when con_titulos.
QVector<QStringList> como_texto(const QVector<FilaError>& filas, bool con_titulos);
// Writes the rows with their titles as a workbook (.xlsx) or as text separated by ';' (.csv),
// chosen by the path's suffix; ErrorImportacion with the reason when it cannot.
void exporto_errores(const QString& path, const QVector<FilaError>& filas);

} // namespace workbench
