#pragma once
// The import history: every invoice that "Ingresar" saves leaves one row (IMPORT01) saying when,
// who, from which workbook and worksheet, and the goods records it created (IMPORT02), so that the
// clerk can list the imports, see a workbook come again, and take an import back.
//
//     workbench::Historial h(contexto.dua());
//     const PlanDeshacer plan = h.planeo(factura);  // what an undo removes, or why it cannot
//     ... ask plan.pregunta() ...
//     h.deshago(plan);                               // one transaction
#include "workbench/importador.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVector>
#include <memory>

namespace data
{
class Conexion;
class Base;
class Fila;
} // namespace data

namespace workbench
{

// The workbook an invoice came from: its file name without the folder and the SHA-256 of its bytes
// (hexadecimal; empty when the file cannot be read).
struct OrigenLibro {
    QString archivo;
    QString hash;
};
OrigenLibro origen_de(const QString& path);
// The user name of the workstation, as its environment gives it.
QString usuario_de_estacion();

// One saved invoice's import.
struct Ingreso {
    int factura = 0; // the invoice's code (D0000002.codigo)
    QString numero;
    int proveedor = 0;
    QString nombre_proveedor; // read with the list
    QDateTime fecha;
    QString usuario;
    QString archivo;
    QString hoja;
    QString hash;
    int lineas = 0;
    int mercaderias_creadas = 0;
};

// An undo the history will not do, and why: the invoice changed, is gone or has no import.
class IngresoRechazado : public ErrorImportacion
{
public:
    using ErrorImportacion::ErrorImportacion;
};

// What an undo removes: the invoice with its lines, and the goods records its import created that
// nothing else uses; those another invoice uses now stay.
struct PlanDeshacer {
    Ingreso ingreso;
    QVector<int> mercaderias_borradas;
    QVector<int> mercaderias_quedan;
    // The confirmation question, naming all of it.
    QString pregunta() const;
    // What was done, in one sentence.
    QString hecho() const;
    bool operator==(const PlanDeshacer& o) const
    {
        return ingreso.factura == o.ingreso.factura && ingreso.lineas == o.ingreso.lineas &&
               mercaderias_borradas == o.mercaderias_borradas && mercaderias_quedan == o.mercaderias_quedan;
    }
};

class Historial
{
public:
    // The history of the DUA database on db, which outlives it.
    explicit Historial(data::Conexion& db);
    ~Historial();

    // Creates the history tables when missing. A table of another form (a newer program's, with
    // columns or a format this one does not know) raises ErrorImportacion and is left as it is.
    void preparo();
    // The highest goods code now: what a save creates lies above it (the goods are reserved).
    int ultima_mercaderia();
    // Writes the import of a saved invoice and the goods it created, inside the caller's transaction.
    void anoto(const Ingreso& ingreso, const QVector<int>& creadas);

    // Imports not undone, newest first; proveedor 0: every supplier; null dates: no bound.
    QVector<Ingreso> listo(int proveedor = 0, const QDate& desde = {}, const QDate& hasta = {});
    // Imports not undone of a workbook with this content, newest first (none while the history
    // tables do not exist yet).
    QVector<Ingreso> por_hash(const QString& hash);

    // What undoing the import of invoice factura (its code) removes; IngresoRechazado when it cannot.
    PlanDeshacer planeo(int factura);
    // Undoes the import as confirmed, in one transaction: refused (IngresoRechazado) when the
    // database no longer matches the plan; ErrorImportacion on an engine failure, nothing removed.
    void deshago(const PlanDeshacer& confirmado);

private:
    static Ingreso leo_fila(const data::Fila& f);
    // The imports not undone that meet the condition (" and ..."), newest first.
    QVector<Ingreso> leo_ingresos(const QString& condicion);
    // The columns read already, or none to read them.
    void compruebo_forma(QStringList tiene = {});

    data::Conexion& m_db;
    std::unique_ptr<data::Base> m_bd;
    bool m_preparado = false;
};

// The import of invoice f, saved as code factura now by this workstation's user.
Ingreso ingreso_de(const FacturaImportada& f, int proveedor, int factura);
// The goods of f's lines above the highest code before the save: those the save created.
QVector<int> creadas_por(const FacturaImportada& f, int ultima_mercaderia);
// Marks each invoice read from a workbook imported before (previos: its imports, newest first),
// preferring the import of its own worksheet.
void marco_ya_ingresadas(const QVector<Ingreso>& previos, FacturasImportadas& facturas);

// "Este archivo ya se ingresó el ..." for an invoice so marked; empty when it is not.
QString texto_ya_ingresada(const FacturaImportada& f);

// Two programs saving or undoing at once must not both create or remove the goods of one article
// code: the goods step runs alone, the table reserved until the transaction ends.
void reservo_mercaderias(data::Conexion& conn);

} // namespace workbench
