#pragma once
// Workbooks written by a real writer for the import's tests: openpyxl, from Debian's
// python3-openpyxl (the system's python, which has it).
#include "testdb.h"
#include "workbench/importacion.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <stdexcept>

namespace testsupport
{

// Writes work_dir()/<nombre>.xlsx with one worksheet per element of `hojas`, in order: each an
// object {"nombre": text, "filas": [[cell, ...], ...]} from row 1, a cell a JSON text, number or
// null (empty). No worksheet: openpyxl's new workbook, one empty worksheet "Sheet". Returns the path.
inline QString xlsx(const QString& nombre, const QJsonArray& hojas)
{
    static const char* const guion = "import json, sys, openpyxl\n"
                                     "hojas = json.load(sys.stdin)\n"
                                     "wb = openpyxl.Workbook()\n"
                                     "if hojas:\n"
                                     "    wb.remove(wb.active)\n"
                                     "for h in hojas:\n"
                                     "    ws = wb.create_sheet(h['nombre'])\n"
                                     "    for fila in h['filas']:\n"
                                     "        ws.append(fila)\n"
                                     "wb.save(sys.argv[1])\n";
    const QString path = work_dir() + QLatin1Char('/') + nombre + QStringLiteral(".xlsx");
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QLatin1String(guion), path});
    p.write(QJsonDocument(hojas).toJson(QJsonDocument::Compact));
    p.closeWriteChannel();
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        throw std::runtime_error("openpyxl did not write " + path.toStdString() + ": " +
                                 p.readAllStandardError().toStdString());
    return path;
}

// The invoice FV-7 in one of the layouts of tests/workbench/fixtures/disposiciones.py ("fija",
// "titulo", "combinado", "ingles", "portugues"), written now by `escritor` (openpyxl or xlsxwriter);
// with "libreoffice", the file `disposicion` that fixtures/escribo_libreoffice.sh wrote.
inline QString libro_disposicion(const QString& escritor, const QString& disposicion)
{
    const QString fixtures = source_dir() + QStringLiteral("/tests/workbench/fixtures");
    if (escritor == QLatin1String("libreoffice")) return fixtures + QLatin1Char('/') + disposicion;
    const QString path = work_dir() + QStringLiteral("/%1_%2.xlsx").arg(escritor, disposicion);
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"),
            {fixtures + QStringLiteral("/disposiciones.py"), escritor, disposicion, path});
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        throw std::runtime_error(escritor.toStdString() + " did not write " + path.toStdString() + ": " +
                                 p.readAllStandardError().toStdString());
    return path;
}

// Writes the PDF of facturas_pdf.py's `tipo` (and, for "larga", its twin) into the work folder.
inline QString pdf(const QString& tipo, QString* gemelo = nullptr)
{
    const QString fixtures = source_dir() + QStringLiteral("/tests/workbench/fixtures");
    const QString path = work_dir() + QStringLiteral("/%1.pdf").arg(tipo);
    QStringList args{fixtures + QStringLiteral("/facturas_pdf.py"), tipo, path};
    if (gemelo) {
        *gemelo = work_dir() + QStringLiteral("/%1.xlsx").arg(tipo);
        args << *gemelo;
    }
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), args);
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        throw std::runtime_error("facturas_pdf.py did not write " + path.toStdString() + ": " +
                                 p.readAllStandardError().toStdString());
    return path;
}

// What each line read holds, as text: what two readings of one invoice must share.
inline QStringList lineas_leidas(const workbench::FacturaImportada& f)
{
    QStringList l;
    for (int i = 0; i < f.lineas.Count(); ++i) {
        const workbench::LineaImportada& it = f.lineas.get_item(i);
        l << QStringList{it.codigo,
                         it.descripcion,
                         it.ncm,
                         it.ncm_excel,
                         QString::number(it.origen),
                         it.nombre_origen,
                         it.mercosur ? QStringLiteral("310") : QStringLiteral("0"),
                         QString::number(it.cantidad, 'g', 17),
                         QString::number(it.valor, 'g', 17)}
                 .join(QLatin1Char('|'));
    }
    return l;
}

// One worksheet for xlsx().
inline QJsonObject hoja(const QString& nombre, const QJsonArray& filas)
{
    return QJsonObject{{QStringLiteral("nombre"), nombre}, {QStringLiteral("filas"), filas}};
}

// The header of an invoice worksheet (row 1).
inline QJsonArray cabecera()
{
    return QJsonArray{"Item",   "NCM",     "Codigo", "Descripcion", "Unidad",
                      "Origen", "Acuerdo", "Precio", "Cantidad",    "Valor"};
}

} // namespace testsupport
