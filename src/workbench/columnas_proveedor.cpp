/*
 * Reads and writes one supplier's workbook layout as a row of COLUMNAS_PROVEEDOR in DUA. The
 * reader and the writer both call aseguro_tabla first, which creates the table and its unique
 * index when a probe query fails. After proveedor, the row's columns follow kColumnas: each field
 * sits at the position given by its Campo value, and desde and fin come last.
 */
#include "workbench/columnas_proveedor.h"

#include "data/base.h"
#include "data/transaccion.h"
#include "workbench/importador.h"

namespace workbench
{

namespace
{

const QString kTabla = QStringLiteral("COLUMNAS_PROVEEDOR");
// The stored columns after the supplier: one per field, then the start row and the end rule.
const QStringList kColumnas = {
    QStringLiteral("ncm"),    QStringLiteral("codigo"),  QStringLiteral("descripcion"),
    QStringLiteral("origen"), QStringLiteral("acuerdo"), QStringLiteral("cantidad"),
    QStringLiteral("valor"),  QStringLiteral("desde"),   QStringLiteral("fin")};

bool existe_tabla(data::Base& bd)
{
    // The probe asks for proveedor 0 only to learn whether the table answers.
    return bd.pruebo(
        {QStringLiteral("select proveedor from ") + kTabla, QStringLiteral("where proveedor=0")});
}

// Created on first use, as db/schema/dua/40_columnas_proveedor.sql creates it; another program
// creating it at the same time is no failure.
void aseguro_tabla(data::Base& bd)
{
    if (existe_tabla(bd)) return;
    QStringList lineas{QStringLiteral("create table ") + kTabla + QStringLiteral(" ("),
                       QStringLiteral("proveedor integer not null,")};
    for (const QString& c : kColumnas)
        lineas << c + QStringLiteral(" integer") +
                      (c == kColumnas.last() ? QStringLiteral(")") : QStringLiteral(","));
    // Both statements may fail when another program created the table first; the check after them
    // decides.
    bd.ejecuto_si_puedo(lineas);
    bd.ejecuto_si_puedo({QStringLiteral("create unique index COLUMNAS_PROVEEDORPX on ") + kTabla +
                         QStringLiteral(" (proveedor)")});
    // The table is still missing, so the plain select is run for the engine's own error to reach
    // the caller.
    if (!existe_tabla(bd)) bd.ejecuto({QStringLiteral("select proveedor from ") + kTabla});
}

} // namespace

std::optional<Disposicion> disposicion_guardada(data::Conexion& dua, int proveedor)
{
    data::Base bd(&dua);
    aseguro_tabla(bd);
    const auto f = bd.fila(
        {QStringLiteral("select ") + kColumnas.join(QLatin1Char(',')) + QStringLiteral(" from ") + kTabla,
         QStringLiteral("where proveedor=") + data::n(proveedor)});
    if (!f) return std::nullopt;
    Disposicion d;
    for (Campo c : kListaCampos)
        d.pongo(c, f->entero(kColumnas[int(c)]));
    d.desde = f->entero("desde");
    // fin holds 1 for FinFactura::Total, and any other number reads as CodigoVacio.
    d.fin = f->entero("fin") == 1 ? FinFactura::Total : FinFactura::CodigoVacio;
    // A row another program wrote wrong is not read by guess: the built-in layout stands.
    if (!problema_disposicion(d).isEmpty()) return std::nullopt;
    return d;
}

Disposicion disposicion_proveedor(data::Conexion& dua, int proveedor)
{
    return disposicion_guardada(dua, proveedor).value_or(Disposicion::fija());
}

void guardo_disposicion(data::Conexion& dua, int proveedor, const Disposicion& d)
{
    // The check comes before the table is touched, so a refused layout neither creates the table
    // nor deletes a stored row.
    if (const QString p = problema_disposicion(d); !p.isEmpty())
        throw ErrorImportacion(QStringLiteral("Las columnas no se guardaron: ") + p);
    data::Base bd(&dua);
    aseguro_tabla(bd);
    QStringList valores{data::n(proveedor)};
    for (Campo c : kListaCampos)
        valores << data::n(d.columna(c));
    // The values go in the order of the insert's column list: the supplier, the fields, desde,
    // then fin as 1 or 0.
    valores << data::n(d.desde) << data::n(d.fin == FinFactura::Total ? 1 : 0);
    data::Transaccion t(&dua);
    // Delete then insert replaces any stored row, and both take effect together at confirmo.
    bd.ejecuto(
        {QStringLiteral("delete from ") + kTabla, QStringLiteral("where proveedor=") + data::n(proveedor)});
    bd.ejecuto({QStringLiteral("insert into ") + kTabla + QStringLiteral(" (proveedor,") +
                    kColumnas.join(QLatin1Char(',')) + QStringLiteral(")"),
                QStringLiteral("values (") + valores.join(QLatin1Char(',')) + QStringLiteral(")")});
    t.confirmo();
}

} // namespace workbench
