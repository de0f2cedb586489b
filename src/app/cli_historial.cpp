/*
 * Two command-line actions over the DUA database's import history. cli_historial checks an
 * optional --desde date, opens a context and lists entries through workbench::Historial. It writes
 * them to stdout as one JSON object holding an "ingresos" array. cli_deshacer reads an invoice
 * code, plans its undo, carries it out and prints the plan's summary. Bad arguments, a closed
 * connection or an ErrorImportacion give exit 2 through falla.
 */
#include "app/cli_historial.h"

#include "app/linea_comandos.h"
#include "app/salida_json.h"
#include "workbench/contexto.h"
#include "workbench/historial.h"

#include <QDate>
#include <cstdio>

namespace app
{

namespace
{

// The DUA connection of a context, or the reason it is not open.
QString sin_dua(const workbench::Contexto& contexto)
{
    // An empty string means the connections are open; callers test isEmpty.
    if (contexto.conexiones().abiertas()) return {};
    return QStringLiteral("Error: no se pudo abrir la base de datos (") + contexto.conexiones().estado() +
           QLatin1Char(')');
}

} // namespace

int cli_historial(const LineaDeComandos& linea)
{
    // Stays a null QDate when --desde is absent, and is passed to listo as it is.
    QDate desde;
    if (linea.tiene("desde")) {
        desde = QDate::fromString(linea.valor("desde"), QStringLiteral("dd/MM/yyyy"));
        // An unreadable date exits 2 before any connection is opened.
        if (!desde.isValid())
            return falla(QStringLiteral("Error: fecha invalida: ") + linea.valor("desde"), 2);
    }
    workbench::Contexto contexto;
    if (const QString e = sin_dua(contexto); !e.isEmpty()) return falla(e, 2);
    QVector<workbench::Ingreso> ingresos;
    try {
        ingresos = workbench::Historial(contexto.dua()).listo(0, desde);
    } catch (const workbench::ErrorImportacion& e) {
        return falla(QStringLiteral("Error: ") + e.mensaje(), 2);
    }
    QByteArrayList filas;
    // Each entry becomes its own JSON object text, and lista_json joins these into the array.
    for (const workbench::Ingreso& i : std::as_const(ingresos))
        filas << ObjetoJson()
                     .agrego("factura", i.factura)
                     .agrego("numero", i.numero)
                     .agrego("proveedor", i.nombre_proveedor)
                     .agrego("fecha", i.fecha.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")))
                     .agrego("usuario", i.usuario)
                     .agrego("archivo", i.archivo)
                     .agrego("hoja", i.hoja)
                     .agrego("hash", i.hash)
                     .agrego("lineas", i.lineas)
                     .agrego("mercaderias_creadas", i.mercaderias_creadas)
                     .texto();
    // A trailing newline ends the single output line.
    const QByteArray out = ObjetoJson().agrego_escrito("ingresos", lista_json(filas)).texto() + '\n';
    std::fwrite(out.constData(), 1, size_t(out.size()), stdout);
    return 0;
}

int cli_deshacer(const LineaDeComandos& linea)
{
    bool numero = false;
    // toInt reports whether the text was a number: "12a" fails it, and "0" or "-3" pass it but are
    // refused by the check below, all with exit 2.
    const int factura = linea.valor("deshacer").toInt(&numero);
    if (!numero || factura <= 0)
        return falla(QStringLiteral("Error: código de factura inválido: ") + linea.valor("deshacer"), 2);
    workbench::Contexto contexto;
    if (const QString e = sin_dua(contexto); !e.isEmpty()) return falla(e, 2);
    try {
        workbench::Historial h(contexto.dua());
        // The plan is built first; its summary is printed only after deshago returns without
        // throwing.
        const workbench::PlanDeshacer plan = h.planeo(factura);
        h.deshago(plan);
        std::printf("%s\n", plan.hecho().toUtf8().constData());
        return 0;
    } catch (const workbench::IngresoRechazado& e) {
        return falla(QStringLiteral("Rechazado: ") + e.mensaje(), 1);
    } catch (const workbench::ErrorImportacion& e) {
        return falla(QStringLiteral("Error: ") + e.mensaje(), 2);
    }
}

} // namespace app
