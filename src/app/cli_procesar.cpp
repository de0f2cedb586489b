/*
 * Runs the import without a window. cli_procesar parses and checks the options into Opciones.
 * corro then opens the database context and resolves the supplier, checks the currency and the
 * file, and reads the workbook with Importador. It stops if any sheet does not fit the columns.
 * Otherwise it prepares each invoice, saves it when asked and allowed, and prints one JSON
 * document describing the invoices, their lines with suggestions, and the skipped sheets. Setup
 * and read failures end with status 2. Mismatched sheets, a workbook with no invoice, warnings not
 * accepted, or a failed save end with status 1; anything else ends with 0.
 */
#include "app/cli_procesar.h"

#include "app/linea_comandos.h"
#include "app/salida_json.h"
#include "data/error_base_datos.h"
#include "data/listas.h"
#include "util/errores.h"
#include "util/registro.h"
#include "workbench/columnas_proveedor.h"
#include "workbench/contexto.h"
#include "workbench/importador.h"
#include "workbench/reglas.h"
#include "workbench/sugerencias.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

namespace app
{

namespace
{

// A quantity or value: whole numbers as integers, others with fifteen significant digits (seventeen
// when fifteen would need an exponent).
QByteArray numero_json(double d)
{
    // JSON has no NaN or infinity, so such a quantity or value is printed as null.
    if (!std::isfinite(d)) return "null";
    // An integral value below 1e15 goes through qint64 and prints with no fraction: 3.0 gives "3".
    if (d == std::floor(d) && std::fabs(d) < 1e15) return QByteArray::number(qint64(d));
    // 17 - 2 is fifteen significant digits, so 0.1 prints as "0.1". Only when that form carries an
    // exponent are all seventeen digits used instead.
    return QByteArray::number(d, 'g', 17 - 2).contains('e') ? QByteArray::number(d, 'g', 17)
                                                            : QByteArray::number(d, 'g', 15);
}

QByteArray linea_json(const workbench::LineaImportada& it, int fila,
                      const std::optional<std::vector<workbench::Sugerencia>>& sugerencias)
{
    // Keys keep the capitalisation the consumer reads; Fila is the sheet row passed in, not a
    // count.
    ObjetoJson o;
    o.agrego("Codigo", it.codigo)
        .agrego("Descripcion", it.descripcion)
        .agrego("ncm", it.ncm)
        .agrego("ncmValido", it.ncm_valido)
        .agrego("ncmCambiado", it.ncm_cambiado)
        .agrego("ncmExcel", it.ncm_excel)
        .agrego("NcmCompleto", it.ncm_completo)
        .agrego_escrito("Cantidad", numero_json(it.cantidad))
        .agrego_escrito("Valor", numero_json(it.valor))
        .agrego("Origen", it.origen)
        .agrego("OrigenValido", it.origen_valido)
        .agrego("Mercosur", it.mercosur)
        .agrego("NombreOrigen", it.nombre_origen)
        .agrego("Mercaderia", it.mercaderia)
        .agrego("DNI", it.nombre_dni)
        .agrego("GenericoDNI", it.generico_dni)
        .agrego("Error", it.error)
        .agrego("CodError", it.cod_error())
        .agrego("Advertencia", it.advertencia)
        .agrego("Fila", fila);
    // Only on the lines that ask for them.
    if (sugerencias) {
        // An empty vector still writes "Sugerencias":[]; the key is missing only when no
        // suggestions were asked for. Scores print with two decimals.
        QByteArrayList l;
        for (const workbench::Sugerencia& s : *sugerencias)
            l << ObjetoJson()
                     .agrego("ncm", s.ncm)
                     .agrego("motivo", s.motivo)
                     .agrego_escrito("puntaje", QByteArray::number(s.puntaje, 'f', 2))
                     .texto();
        o.agrego_escrito("Sugerencias", lista_json(l));
    }
    return o.texto();
}

// Everything the command line gave, parsed and checked by cli_procesar before corro runs.
struct Opciones {
    // condicion defaults to FOB when --condicion is absent; an empty fecha means today.
    QString archivo, proveedor, moneda, lugar, condicion = QStringLiteral("FOB"), fecha;
    // 0 means the supplier was named rather than given by code; cli_procesar only stores positive
    // codes.
    int codigo_proveedor = 0;
    std::optional<workbench::Disposicion> columnas; // --columnas; else the supplier's stored layout
    bool ingresar = false;
    bool aceptar_advertencias = false;
};

} // namespace

// Takes the options by value because, when the supplier comes by code, its stored name replaces
// o.proveedor, and that name goes into the saved invoice header.
static int corro(Opciones o)
{
    // Runs on defaults; says why on the error output, as the window says it in a message.
    if (const QString problema = util::problema_registro(); !problema.isEmpty())
        util::escribo_en_consola(QStringLiteral("Aviso: ") + problema);
    workbench::Contexto contexto;
    // With the database closed nothing can be resolved; the connection's state is put in the
    // message and the run ends with 2.
    if (!contexto.conexiones().abiertas())
        return falla(QStringLiteral("Error: no se pudo abrir la base de datos (") +
                         contexto.conexiones().estado() + QLatin1Char(')'),
                     2);
    const workbench::ListasPrincipales listas = workbench::cargo_listas(contexto.catalogos());
    const data::Opciones& provs = listas.proveedores;
    // A supplier by its code, or by a name only one supplier has.
    int ip = -1;
    if (o.codigo_proveedor > 0) {
        // The first supplier whose code matches is taken.
        for (int i = 0; i < int(provs.size()) && ip < 0; ++i)
            if (provs[i].codigo.toInt() == o.codigo_proveedor) ip = i;
        if (ip < 0)
            return falla(QStringLiteral("Error: proveedor desconocido: código %1").arg(o.codigo_proveedor),
                         2);
        o.proveedor = provs[ip].texto;
    } else {
        // Every supplier with exactly this name is gathered. If there are two, with codes 4 and 9,
        // the message lists "4, 9" and the run ends with 2 rather than guessing.
        QStringList codigos;
        for (int i = 0; i < int(provs.size()); ++i)
            if (provs[i].texto == o.proveedor) {
                if (ip < 0) ip = i;
                codigos << QString::number(provs[i].codigo.toInt());
            }
        if (ip < 0) return falla(QStringLiteral("Error: proveedor desconocido: ") + o.proveedor, 2);
        if (codigos.size() > 1)
            return falla(
                QStringLiteral("Error: hay %1 proveedores llamados %2 (códigos %3): indique cuál con "
                               "--proveedor-codigo")
                    .arg(codigos.size())
                    .arg(o.proveedor, codigos.join(QStringLiteral(", "))),
                2);
    }
    const int prov = provs[ip].codigo.toInt();
    // No currency given passes unchecked; a given one must equal a listed currency's text exactly.
    if (!o.moneda.isEmpty() && std::none_of(listas.monedas.begin(), listas.monedas.end(),
                                            [&](const data::Opcion& m) { return m.texto == o.moneda; }))
        return falla(QStringLiteral("Error: moneda desconocida: ") + o.moneda, 2);
    // Checked before reading, so a missing path or a directory ends with 2 and the message names
    // the path.
    if (!QFileInfo(o.archivo).isFile())
        return falla(QStringLiteral("Error: No se encontro el archivo ") + o.archivo, 2);

    workbench::Importador imp(contexto);
    workbench::FacturasImportadas facturas;
    try {
        // --columnas wins over the layout stored for the supplier.
        const workbench::Disposicion disposicion =
            o.columnas ? *o.columnas : workbench::disposicion_proveedor(contexto.dua(), prov);
        imp.leo_libro(o.archivo, prov, disposicion, facturas, {}, QDate::currentDate());
    } catch (const workbench::ErrorImportacion& e) {
        return falla(QStringLiteral("Error: ") + e.mensaje(), 2);
    } catch (const data::ErrorBaseDatos& e) {
        return falla(QStringLiteral("Error: ") + e.mensaje(), 2);
    }
    // A sheet read in columns its headings contradict would give wrong lines: nothing is saved.
    if (!facturas.desajustadas.isEmpty()) {
        for (const workbench::HojaOmitida& h : facturas.desajustadas)
            util::escribo_en_consola(
                QStringLiteral("Error: la hoja \"%1\" no encaja en las columnas del proveedor: %2")
                    .arg(h.nombre, h.motivo));
        // Returns before the JSON is written, so standard output stays empty in this case.
        return falla(QStringLiteral("Indique las columnas con --columnas o guárdelas con «Columnas...» en la "
                                    "ventana; no se ingresó nada."),
                     1);
    }
    // Suggested positions are those in force on the invoice's date.
    const QDate fecha_factura =
        o.fecha.isEmpty() ? QDate::currentDate() : QDate::fromString(o.fecha, QStringLiteral("dd/MM/yyyy"));
    int rc = 0;
    // A workbook with no invoice at all did not do what was asked.
    if (facturas.Count() == 0) rc = 1;
    QByteArrayList omitidas;
    for (const workbench::HojaOmitida& h : facturas.omitidas)
        omitidas << ObjetoJson().agrego("Hoja", h.nombre).agrego("Motivo", h.motivo).texto();
    QByteArrayList fs;
    // Each invoice is prepared, checked, possibly saved and turned into JSON in turn.
    for (int k = 0; k < facturas.Count(); ++k) {
        workbench::FacturaImportada& f = facturas.get_item(k);
        try {
            // A failure here ends the whole run with 2 and prints no JSON. Invoices saved earlier
            // in this loop stay saved.
            imp.preparo(f, prov);
        } catch (const workbench::ErrorImportacion& e) {
            return falla(QStringLiteral("Error: ") + e.mensaje(), 2);
        }
        const workbench::EstadoBotones b = workbench::habilito_botones(f);
        // Warnings are what the window asks about before saving: unaccepted, the invoice is not
        // saved and the run ends with status 1.
        const QStringList advertencias = workbench::texto_advertencias(f);
        const bool detenida = !advertencias.isEmpty() && !o.aceptar_advertencias;
        if (detenida) rc = 1;
        std::optional<int> guardada;
        std::optional<QString> fallo;
        // Saving needs --ingresar, the save being allowed for this invoice (b.ingresar), and no
        // unaccepted warnings.
        if (o.ingresar && b.ingresar && !detenida) {
            // The header date falls back to today in the same dd/MM/yyyy form the option uses.
            workbench::CabezalFactura c{
                o.proveedor, o.moneda, o.condicion, o.lugar,
                o.fecha.isEmpty() ? QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")) : o.fecha};
            try {
                guardada = imp.guardo(f, prov, c, {});
                // Marked as existing so that "Existe" in the output reflects the save just made.
                f.existe = true;
            } catch (const workbench::ErrorImportacion& e) {
                // A failed save does not stop the loop: its message goes into "Fallo" for this
                // invoice, and the remaining invoices are still processed.
                fallo = e.mensaje();
                rc = 1;
            }
        }
        QByteArrayList ls;
        for (int i = 0; i < f.lineas.Count(); ++i) {
            const workbench::LineaImportada& it = f.lineas.get_item(i);
            std::optional<std::vector<workbench::Sugerencia>> sugeridas;
            if (workbench::pide_sugerencias(it)) {
                workbench::Sugerencias* s = contexto.sugerencias();
                // Without a suggestions service, lines that ask still get an empty list.
                sugeridas = s ? s->sugiero(prov, it.codigo, it.descripcion, fecha_factura)
                              : std::vector<workbench::Sugerencia>{};
            }
            ls << linea_json(it, it.fila, sugeridas);
        }
        ObjetoJson factura;
        factura.agrego("Numero", f.numero)
            .agrego("Existe", f.existe)
            .agrego("Ingresar", b.ingresar)
            .agrego("Errores", b.errores)
            .agrego_escrito("Lineas", lista_json(ls));
        QByteArrayList filas;
        // The row numbers the reader skipped, as a JSON array of integers.
        for (int r : f.filas_no_leidas)
            filas << QByteArray::number(r);
        factura.agrego_escrito("FilasNoLeidas", lista_json(filas));
        factura.agrego("Advertencias", QJsonArray::fromStringList(advertencias));
        // Present only when the importer found this invoice already entered; it gives the date and
        // the invoice number.
        if (f.ya_ingresada_factura != 0)
            factura.agrego_escrito(
                "YaIngresado", ObjetoJson()
                                   .agrego("fecha", f.ya_ingresada_el.toString(QStringLiteral("dd/MM/yyyy")))
                                   .agrego("factura", f.ya_ingresada_factura)
                                   .texto());
        // Guardada and Fallo are mutually exclusive: each appears only on its own outcome.
        if (guardada) factura.agrego("Guardada", *guardada);
        if (fallo) factura.agrego("Fallo", *fallo);
        fs << factura.texto();
    }
    // The top-level document always carries the supplier code, even when no invoice was found.
    const QByteArray out = ObjetoJson()
                               .agrego("proveedor", prov)
                               .agrego_escrito("facturas", lista_json(fs))
                               .agrego_escrito("HojasOmitidas", lista_json(omitidas))
                               .texto() +
                           '\n';
    std::fwrite(out.constData(), 1, size_t(out.size()), stdout);
    // rc is 1 if anything above set it, otherwise 0.
    return rc;
}

int cli_procesar(const LineaDeComandos& linea)
{
    Opciones o;
    o.archivo = linea.valor("procesar");
    o.proveedor = linea.valor("proveedor");
    // The code must parse fully as a positive integer: "12a" or "0" ends with 2.
    if (linea.tiene("proveedor-codigo")) {
        bool numero = false;
        o.codigo_proveedor = linea.valor("proveedor-codigo").toInt(&numero);
        if (!numero || o.codigo_proveedor <= 0)
            return falla(
                QStringLiteral("Error: código de proveedor inválido: ") + linea.valor("proveedor-codigo"), 2);
    }
    o.moneda = linea.valor("moneda");
    o.lugar = linea.valor("lugar");
    // Only an explicit --condicion replaces the FOB default.
    if (linea.tiene("condicion")) o.condicion = linea.valor("condicion");
    o.fecha = linea.valor("fecha");
    if (linea.tiene("columnas")) {
        QString error;
        // leo_disposicion returns an empty optional and fills error when the text does not parse.
        o.columnas = workbench::leo_disposicion(linea.valor("columnas"), &error);
        if (!o.columnas) return falla(QStringLiteral("Error: --columnas: ") + error, 2);
    }
    o.ingresar = linea.tiene("ingresar");
    o.aceptar_advertencias = linea.tiene("aceptar-advertencias");
    // Exactly one of --proveedor and --proveedor-codigo is required: equal presence means both or
    // neither, which is a usage error.
    if (o.archivo.isEmpty() || linea.tiene("proveedor") == linea.tiene("proveedor-codigo"))
        return falla(
            QStringLiteral(
                "Uso: VelmoraFact --procesar ARCHIVO (--proveedor NOMBRE | --proveedor-codigo N) "
                "[--moneda NOMBRE] "
                "[--lugar TEXTO] [--condicion TEXTO] [--fecha dd/MM/yyyy] [--columnas CAMPO=COLUMNA,...] "
                "[--ingresar] "
                "[--aceptar-advertencias]"),
            2);
    // fromString with the fixed format rejects both other formats and impossible days such as
    // 31/02.
    if (!o.fecha.isEmpty() && !QDate::fromString(o.fecha, QStringLiteral("dd/MM/yyyy")).isValid())
        return falla(QStringLiteral("Error: fecha invalida: ") + o.fecha, 2);
    return corro(o);
}

} // namespace app
