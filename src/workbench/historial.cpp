/*
 * Keeps a history of imported invoices in two tables: IMPORT01 holds one row per import (invoice
 * code, number, supplier, time, user, file, sheet, hash, line count, goods count, format version,
 * undo time), and IMPORT02 holds the goods codes each import created. Historial creates both
 * tables on first use and refuses to work with tables of another shape or a newer format. anoto
 * records an import, listo and por_hash read the imports not undone, and planeo checks that an
 * import can still be undone, splitting its created goods into those to delete and those other
 * invoices still use. deshago plans again inside a transaction with the goods table reserved,
 * compares that plan with the confirmed one and only then deletes. The free functions give the
 * file's hash, the user's name and the marks of sheets already imported.
 */
#include "workbench/historial.h"

#include "data/base.h"
#include "data/error_base_datos.h"
#include "data/escritura_en_bloque.h"
#include "data/transaccion.h"
#include "util/textos.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSysInfo>
#include <algorithm>

namespace workbench
{

using data::n;

namespace
{

// The history's format: a newer program that changes the tables writes a higher one.
constexpr int kVersion = 1;
// Codes per "in (...)" list and rows per multi-row insert in this file: de_los_codigos, anoto's
// IMPORT02 rows and deshago's deletes all split at this size.
constexpr int kPorSentencia = 500;
// No row: the columns of the history table, and whether it is there at all.
QString forma()
{
    return QStringLiteral("select * from IMPORT01 where factura=0");
}
// The fixed text form of IMPORT01.fecha and IMPORT01.deshecho (VARCHAR(19)). Its fields run from
// year to second, so text order is time order; listo's day bounds in "yyyy-MM-dd" rely on that,
// since such a bound sorts before every time of its day.
const char* const kFormatoFecha = "yyyy-MM-dd HH:mm:ss";

// The columns this program writes, in the order of the table.
const QStringList& columnas_ingreso()
{
    // Order matters: anoto writes the first 11 of these (all but deshecho), and compruebo_forma
    // compares the table's lowercased columns with this list.
    static const QStringList c{
        QStringLiteral("factura"),     QStringLiteral("numero"),  QStringLiteral("proveedor"),
        QStringLiteral("fecha"),       QStringLiteral("usuario"), QStringLiteral("archivo"),
        QStringLiteral("hoja"),        QStringLiteral("hash"),    QStringLiteral("lineas"),
        QStringLiteral("mercaderias"), QStringLiteral("version"), QStringLiteral("deshecho")};
    return c;
}

// The same statements as db/schema/dua/40_historial.sql.
const QStringList& creacion()
{
    // Run by preparo in one transaction; the indexes serve the lookups by invoice (planeo,
    // deshago) and by hash (por_hash).
    static const QStringList s{
        QStringLiteral(
            "CREATE TABLE IMPORT01 (factura INTEGER NOT NULL, numero VARCHAR(30), proveedor INTEGER, "
            "fecha VARCHAR(19), usuario VARCHAR(60), archivo VARCHAR(255), hoja VARCHAR(100), "
            "hash VARCHAR(64), lineas INTEGER, mercaderias INTEGER, version INTEGER, "
            "deshecho VARCHAR(19))"),
        QStringLiteral("CREATE INDEX IMPORT01_factura ON IMPORT01 (factura)"),
        QStringLiteral("CREATE INDEX IMPORT01_hash ON IMPORT01 (hash)"),
        QStringLiteral("CREATE TABLE IMPORT02 (factura INTEGER NOT NULL, mercaderia INTEGER NOT NULL)"),
        QStringLiteral("CREATE INDEX IMPORT02_factura ON IMPORT02 (factura)")};
    return s;
}

// A comma-joined "in" list. Every caller loops only while codes remain, so it never gets an empty
// slice.
QString lista(const QVector<int>& codigos)
{
    QStringList t;
    for (int c : codigos)
        t << n(c);
    return t.join(QLatin1Char(','));
}

// "1, 2, 3" or "1, 2, ... (40 en total)": the confirmation names codes without growing unbounded.
QString nombro(const QVector<int>& codigos)
{
    // With 40 codes the text is the first 12, then ", ... (40 en total)".
    constexpr int kMostrados = 12;
    QStringList t;
    for (int i = 0; i < std::min<int>(kMostrados, codigos.size()); ++i)
        t << n(codigos[i]);
    QString s = t.join(QStringLiteral(", "));
    if (codigos.size() > kMostrados) s += QStringLiteral(", ... (%1 en total)").arg(codigos.size());
    return s;
}

// "código 7", "códigos 7, 8".
QString codigos(const QVector<int>& c)
{
    // Singular only for exactly one code, plural for any other count.
    return (c.size() == 1 ? QStringLiteral("código ") : QStringLiteral("códigos ")) + nombro(c);
}

QString mercaderias(qsizetype n)
{
    return util::cuento(n, QStringLiteral("mercadería"), QStringLiteral("mercaderías"));
}

// The codes among `codigos` for which "<inicio> (codes)" returns a row, 500 codes to a statement.
QVector<int> de_los_codigos(data::Base& bd, const QString& inicio, const QVector<int>& codigos)
{
    // Each statement's first column is the code found. The result keeps the order of `codigos`:
    // asking for [9, 4, 7] when only 7 and 9 have rows gives [9, 7].
    QSet<int> hallados;
    for (qsizetype i = 0; i < codigos.size(); i += kPorSentencia)
        bd.recorro({inicio + QStringLiteral(" (") + lista(codigos.mid(i, kPorSentencia)) + QLatin1Char(')')},
                   [&](const data::Fila& f) { hallados.insert(f.entero(0)); });
    QVector<int> out;
    for (int c : codigos)
        if (hallados.contains(c)) out << c;
    return out;
}

QString la_factura(const Ingreso& i)
{
    // Starts in lower case so it can sit mid-sentence; rechazo capitalises it when it opens a
    // message.
    return QStringLiteral("la factura «%1» (código %2)").arg(i.numero, QString::number(i.factura));
}

// A refusal whose sentence begins with the invoice.
IngresoRechazado rechazo(QString t)
{
    // Only the first character is raised; an empty text is passed through unchanged.
    if (!t.isEmpty()) t[0] = t[0].toUpper();
    return IngresoRechazado(t);
}

} // namespace

OrigenLibro origen_de(const QString& path)
{
    // The file name without its folder, and the lowercase hex SHA-256 of the contents (64
    // characters, as IMPORT01.hash holds). When the file cannot be opened or read the hash stays
    // empty, and por_hash then finds nothing for it.
    OrigenLibro o{QFileInfo(path).fileName(), {}};
    QFile f(path);
    QCryptographicHash h(QCryptographicHash::Sha256);
    if (f.open(QIODevice::ReadOnly) && h.addData(&f)) o.hash = QString::fromLatin1(h.result().toHex());
    return o;
}

QString usuario_de_estacion()
{
    // Tried in this order; the first value that is not blank after trimming wins.
    for (const char* v : {"USER", "USERNAME", "LOGNAME"})
        if (const QString u = qEnvironmentVariable(v).trimmed(); !u.isEmpty()) return u;
    // A service started without them still runs in its user's home folder.
    if (const QString casa = QDir::home().dirName(); !casa.isEmpty() && QDir::home() != QDir::root())
        return casa;
    // Last resort when neither the variables nor a home folder name give a user.
    return QStringLiteral("desconocido@") + QSysInfo::machineHostName();
}

// The sheet's name as the history keeps it (IMPORT01.hoja).
static QString hoja_de(const FacturaImportada& f)
{
    // Falls back to the invoice number for a sheet without a name. ingreso_de and
    // marco_ya_ingresadas both use this, so a stored name and a new one compare as the same text.
    return util::recorto(f.hoja.isEmpty() ? f.numero : f.hoja, 100);
}

// The import record as anoto stores it: fecha is now, and the created-goods count is not set here,
// because anoto writes the size of the list it is given.
Ingreso ingreso_de(const FacturaImportada& f, int proveedor, int factura)
{
    Ingreso i;
    i.factura = factura;
    i.numero = f.numero;
    i.proveedor = proveedor;
    i.fecha = QDateTime::currentDateTime();
    i.usuario = usuario_de_estacion();
    i.archivo = f.archivo;
    i.hoja = hoja_de(f);
    i.hash = f.hash_libro;
    i.lineas = f.lineas.Count();
    return i;
}

// Goods codes above ultima_mercaderia are taken as created by this save, each once, in ascending
// order. With ultima_mercaderia 100 and lines using 101, 50, 101 and 102, the result is [101,
// 102].
QVector<int> creadas_por(const FacturaImportada& f, int ultima_mercaderia)
{
    QVector<int> out;
    for (int k = 0; k < f.lineas.Count(); ++k)
        if (const int m = f.lineas.get_item(k).mercaderia; m > ultima_mercaderia && !out.contains(m))
            out << m;
    std::sort(out.begin(), out.end());
    return out;
}

void marco_ya_ingresadas(const QVector<Ingreso>& previos, FacturasImportadas& facturas)
{
    // Each invoice's mark is cleared first, so an invoice with no previous import keeps no mark
    // from an earlier call. An import of the same sheet is preferred; otherwise the first entry of
    // previos is used, which for a list from leo_ingresos is the newest.
    for (int k = 0; k < facturas.Count(); ++k) {
        FacturaImportada& f = facturas.get_item(k);
        f.ya_ingresada_factura = 0;
        f.ya_ingresada_el = {};
        if (previos.isEmpty()) continue;
        const auto propia = std::find_if(previos.cbegin(), previos.cend(),
                                         [&](const Ingreso& i) { return i.hoja == hoja_de(f); });
        const Ingreso& i = propia != previos.cend() ? *propia : previos.constFirst();
        f.ya_ingresada_factura = i.factura;
        f.ya_ingresada_el = i.fecha;
    }
}

QString texto_ya_ingresada(const FacturaImportada& f)
{
    // An unmarked invoice gives no warning text.
    if (f.ya_ingresada_factura == 0) return {};
    return QStringLiteral(
               "Este archivo ya se ingresó el %1 (factura de código %2): revise el historial antes "
               "de ingresarlo de nuevo.")
        .arg(f.ya_ingresada_el.toString(QStringLiteral("dd/MM/yyyy HH:mm")))
        .arg(f.ya_ingresada_factura);
}

void reservo_mercaderias(data::Conexion& conn)
{
    // The engine's statement that reserves D0000004 by codigo. An empty statement means nothing is
    // run.
    const QString reserva =
        data::reserva_de_tabla(conn.motor(), QStringLiteral("D0000004"), QStringLiteral("codigo"));
    if (reserva.isEmpty()) return;
    data::Base(&conn).ejecuto({reserva});
}

QString PlanDeshacer::pregunta() const
{
    // Lists the goods to delete and, in a separate paragraph, those kept because other invoices
    // use them, with singular or plural verbs by count.
    QString t = QStringLiteral("¿Deshacer el ingreso de %1 de %2, hecho el %3 desde «%4»?\n\nSe quitarán la "
                               "factura, sus %5")
                    .arg(la_factura(ingreso), ingreso.nombre_proveedor,
                         ingreso.fecha.toString(QStringLiteral("dd/MM/yyyy HH:mm")), ingreso.archivo,
                         util::cuento(ingreso.lineas, QStringLiteral("línea"), QStringLiteral("líneas")));
    if (mercaderias_borradas.isEmpty())
        t += QStringLiteral(" y ninguna mercadería.");
    else
        t += QStringLiteral(" y %1 que creó el ingreso (%2).")
                 .arg(mercaderias(mercaderias_borradas.size()), codigos(mercaderias_borradas));
    if (!mercaderias_quedan.isEmpty())
        t += QStringLiteral("\n%1 que creó el ingreso %2 porque otras facturas %3 (%4).")
                 .arg(mercaderias(mercaderias_quedan.size()),
                      mercaderias_quedan.size() == 1 ? QStringLiteral("queda") : QStringLiteral("quedan"),
                      mercaderias_quedan.size() == 1 ? QStringLiteral("la usan") : QStringLiteral("las usan"),
                      codigos(mercaderias_quedan));
    return t;
}

QString PlanDeshacer::hecho() const
{
    // Shorter than the question: it gives only counts, and adds the kept goods only when there are
    // any.
    QString t = QStringLiteral("Se deshizo el ingreso de %1: se quitaron la factura, %2 y %3")
                    .arg(la_factura(ingreso),
                         util::cuento(ingreso.lineas, QStringLiteral("línea"), QStringLiteral("líneas")),
                         mercaderias(mercaderias_borradas.size()));
    if (!mercaderias_quedan.isEmpty())
        t += QStringLiteral("; %1 %2 que usan otras facturas")
                 .arg(mercaderias_quedan.size() == 1 ? QStringLiteral("queda") : QStringLiteral("quedan"),
                      mercaderias(mercaderias_quedan.size()));
    return t + QLatin1Char('.');
}

// m_bd works on the same connection that the transactions in preparo and deshago open on.
Historial::Historial(data::Conexion& db) : m_db(db), m_bd(std::make_unique<data::Base>(&db)) {}
Historial::~Historial() = default;

// Reads the columns itself when `tiene` is empty. Names are lowercased before comparing, and
// unknown extra columns are refused as firmly as missing ones, since either means another program
// wrote the table.
void Historial::compruebo_forma(QStringList tiene)
{
    data::Base& bd = *m_bd;
    const auto otra_forma = [](const QString& por_que) {
        return ErrorImportacion(QStringLiteral("La tabla de historial de ingresos (IMPORT01) %1: la escribió "
                                               "otra versión del programa. No se cambia nada; actualice el "
                                               "programa.")
                                    .arg(por_que));
    };
    if (tiene.isEmpty()) tiene = bd.columnas({forma()});
    for (QString& c : tiene)
        c = c.toLower();
    QStringList sobran, faltan;
    for (const QString& c : tiene)
        if (!columnas_ingreso().contains(c)) sobran << c;
    for (const QString& c : columnas_ingreso())
        if (!tiene.contains(c)) faltan << c;
    if (!sobran.isEmpty())
        throw otra_forma(QStringLiteral("tiene columnas que este programa no conoce (%1)")
                             .arg(sobran.join(QStringLiteral(", "))));
    if (!faltan.isEmpty())
        throw otra_forma(QStringLiteral("no tiene las columnas %1").arg(faltan.join(QStringLiteral(", "))));
    // A format number above kVersion in any row means newer rows this program cannot read.
    const int version = bd.un_entero({QStringLiteral("select max(version) as v from IMPORT01")}, "v");
    if (version > kVersion)
        throw otra_forma(QStringLiteral("tiene filas de formato %1 y este programa conoce hasta el %2")
                             .arg(version)
                             .arg(kVersion));
    // IMPORT01 alone is not enough: planeo and anoto need IMPORT02 as well.
    if (!bd.pruebo({QStringLiteral("select factura, mercaderia from IMPORT02 where factura=0")}))
        throw ErrorImportacion(QStringLiteral("La tabla de historial IMPORT01 existe sin su tabla de "
                                              "mercaderías creadas IMPORT02: no se cambia nada."));
}

void Historial::preparo()
{
    // The tables are probed and checked once per Historial; after a failure m_preparado stays
    // false, so the next call tries again.
    if (m_preparado) return;
    data::Base& bd = *m_bd;
    try {
        // The probe of the table gives its columns as well: no second statement for them.
        const QStringList tiene = bd.columnas_si_puedo({forma()}).value_or(QStringList());
        // No columns means no table: both tables and their indexes are created in one transaction.
        if (tiene.isEmpty()) {
            try {
                data::Transaccion t(&m_db);
                for (const QString& s : creacion())
                    bd.ejecuto({s});
                t.confirmo();
            } catch (const data::ErrorBaseDatos&) {
                // Another program starting at the same time may have created them first.
                if (!bd.pruebo({forma()})) throw;
            }
        }
        // After a creation `tiene` is still empty, so compruebo_forma reads the columns again;
        // tables made by this program or a concurrent one are checked all the same.
        compruebo_forma(tiene);
    } catch (const data::ErrorBaseDatos& e) {
        // Database errors reach callers as ErrorImportacion with the same message.
        throw ErrorImportacion(e.mensaje());
    }
    m_preparado = true;
}

int Historial::ultima_mercaderia()
{
    // The highest goods code at this moment; read before a save, it is the bound creadas_por
    // compares against.
    return m_bd->un_entero({QStringLiteral("select max(codigo) as ultima from D0000004")}, "ultima");
}

void Historial::anoto(const Ingreso& i, const QVector<int>& creadas)
{
    data::Base& bd = *m_bd;
    // Cut as the invoice header cuts its number, so that an undo compares like with like.
    const auto texto = [&](const QString& t, int largo) { return bd.cito(util::recorto(t, largo)); };
    // deshecho is left null, which marks the import as active: listo, por_hash and planeo read
    // only rows whose deshecho is null. No transaction is opened here; the statements run on the
    // connection as it stands.
    bd.ejecuto({QStringLiteral("insert into IMPORT01 (") +
                    columnas_ingreso().mid(0, 11).join(QLatin1Char(',')) + QStringLiteral(") values ("),
                QStringList{n(i.factura), texto(i.numero, 30), n(i.proveedor),
                            texto(i.fecha.toString(QLatin1String(kFormatoFecha)), 19), texto(i.usuario, 60),
                            texto(i.archivo, 255), texto(i.hoja, 100), texto(i.hash, 64), n(i.lineas),
                            n(int(creadas.size())), n(kVersion)}
                        .join(QLatin1Char(',')) +
                    QLatin1Char(')')});
    // One IMPORT02 row per created goods record, kPorSentencia rows per statement; nothing is
    // written when the import created none.
    QVector<QStringList> filas;
    for (int c : creadas)
        filas << QStringList{n(i.factura), n(c)};
    if (!filas.isEmpty())
        data::inserto_filas(bd, QStringLiteral("IMPORT02"),
                            {QStringLiteral("factura"), QStringLiteral("mercaderia")}, filas, kPorSentencia);
}

// nombre_proveedor comes from seleccion_de_ingresos' join, not from IMPORT01. fecha is parsed with
// kFormatoFecha and is invalid for text of any other form.
Ingreso Historial::leo_fila(const data::Fila& f)
{
    Ingreso i;
    i.factura = f.entero("factura");
    i.numero = f.texto("numero");
    i.proveedor = f.entero("proveedor");
    i.nombre_proveedor = f.texto("nombre_proveedor");
    i.fecha = QDateTime::fromString(f.texto("fecha"), QLatin1String(kFormatoFecha));
    i.usuario = f.texto("usuario");
    i.archivo = f.texto("archivo");
    i.hoja = f.texto("hoja");
    i.hash = f.texto("hash");
    i.lineas = f.entero("lineas");
    i.mercaderias_creadas = f.entero("mercaderias");
    return i;
}

namespace
{

// `condicion` is appended after "where h.deshecho is null", so it must begin with " and". The left
// join keeps imports whose supplier row is gone, with an empty name. Rows come newest first, and
// by invoice code among equal times.
QStringList seleccion_de_ingresos(const QString& condicion)
{
    return {QStringLiteral("select h.factura, h.numero, h.proveedor, h.fecha, h.usuario, h.archivo, h.hoja, "
                           "h.hash, h.lineas, h.mercaderias, p.nombre as nombre_proveedor"),
            QStringLiteral("from IMPORT01 h left join D0000007 p on p.codigo=h.proveedor"),
            QStringLiteral("where h.deshecho is null") + condicion,
            QStringLiteral("order by h.fecha desc, h.factura desc")};
}

} // namespace

// A supplier of 0 or less means any supplier. `hasta` counts whole days: an upper day d becomes
// fecha < d+1, which takes in every time on d.
QVector<Ingreso> Historial::listo(int proveedor, const QDate& desde, const QDate& hasta)
{
    preparo();
    data::Base& bd = *m_bd;
    QString condicion;
    if (proveedor > 0) condicion += QStringLiteral(" and h.proveedor=") + n(proveedor);
    if (desde.isValid())
        condicion += QStringLiteral(" and h.fecha>=") + bd.cito(desde.toString(QStringLiteral("yyyy-MM-dd")));
    if (hasta.isValid())
        condicion += QStringLiteral(" and h.fecha<") +
                     bd.cito(hasta.addDays(1).toString(QStringLiteral("yyyy-MM-dd")));
    return leo_ingresos(condicion);
}

QVector<Ingreso> Historial::leo_ingresos(const QString& condicion)
{
    QVector<Ingreso> out;
    try {
        m_bd->recorro(seleccion_de_ingresos(condicion), [&](const data::Fila& f) { out << leo_fila(f); });
    } catch (const data::ErrorBaseDatos& e) {
        throw ErrorImportacion(e.mensaje());
    }
    return out;
}

// Skips preparo, so looking up a hash never creates tables: a missing table or hash column, or an
// empty hash, gives no imports.
QVector<Ingreso> Historial::por_hash(const QString& hash)
{
    data::Base& bd = *m_bd;
    if (hash.isEmpty() || !bd.pruebo({QStringLiteral("select hash from IMPORT01 where factura=0")}))
        return {};
    return leo_ingresos(QStringLiteral(" and h.hash=") + bd.cito(hash));
}

// Refuses, with IngresoRechazado, when the import is absent or undone, or when the invoice is
// gone, renumbered or moved to another supplier. It also refuses when the invoice's lines no
// longer run exactly from 1 to the stored count, or when other tables refer to it. Otherwise the
// plan holds the import and its surviving created goods.
PlanDeshacer Historial::planeo(int factura)
{
    preparo();
    data::Base& bd = *m_bd;
    PlanDeshacer plan;
    try {
        const auto ingreso = bd.fila(seleccion_de_ingresos(QStringLiteral(" and h.factura=") + n(factura)));
        if (ingreso) plan.ingreso = leo_fila(*ingreso);
        if (!ingreso)
            throw IngresoRechazado(
                QStringLiteral(
                    "La factura de código %1 no tiene un ingreso en el historial (o ya se deshizo).")
                    .arg(factura));
        const Ingreso& i = plan.ingreso;
        const auto cabezal =
            bd.fila({QStringLiteral("select numero, proveedor from D0000002 where codigo=") + n(factura)});
        const QString numero = cabezal ? cabezal->texto("numero") : QString();
        const int proveedor = cabezal ? cabezal->entero("proveedor") : 0;
        if (!cabezal)
            throw rechazo(
                QStringLiteral("%1 ya no existe (otro programa la quitó): no hay nada que deshacer.")
                    .arg(la_factura(i)));
        if (numero != i.numero || proveedor != i.proveedor)
            throw rechazo(
                QStringLiteral("%1 cambió de número o de proveedor desde el ingreso: no se deshace.")
                    .arg(la_factura(i)));
        const auto lineas =
            bd.fila({QStringLiteral("select count(*) as cuantas, min(item) as primera, max(item) as ultima "
                                    "from D0000003 where factura=") +
                     n(factura)});
        const int cuantas = lineas ? lineas->entero("cuantas") : 0;
        const int primera = lineas ? lineas->entero("primera") : 0;
        const int ultima = lineas ? lineas->entero("ultima") : 0;
        // Checked only when the count matches: 3 stored lines with items 1, 2 and 4 give a last
        // item of 4, not 3, and are refused.
        if (cuantas == i.lineas && cuantas > 0 && (primera != 1 || ultima != i.lineas))
            throw rechazo(QStringLiteral("%1 cambió desde el ingreso: sus líneas ya no van de la 1 a la %2 "
                                         "(otro programa las cambió). No se deshace.")
                              .arg(la_factura(i), QString::number(i.lineas)));
        if (cuantas != i.lineas)
            throw rechazo(QStringLiteral("%1 cambió desde el ingreso: se ingresó con %2 líneas y ahora "
                                         "tiene %3 (otro programa agregó o quitó líneas). No se deshace.")
                              .arg(la_factura(i), QString::number(i.lineas), QString::number(cuantas)));
        const struct {
            const char* tabla;
            const char* que;
        } usos[] = {{"D0000005", "la usa una operación aduanera"},
                    {"DUA00084", "tiene empadronamientos"},
                    {"DUA00189", "tiene certificados"}};
        // Any row in these tables naming the invoice is enough to refuse.
        for (const auto& u : usos)
            if (bd.hay_filas({QStringLiteral("select factura from ") + QLatin1String(u.tabla) +
                              QStringLiteral(" where factura=") + n(factura)}))
                throw rechazo(
                    QStringLiteral("%1 %2: no se deshace.").arg(la_factura(i), QString::fromUtf8(u.que)));
        QVector<int> creadas;
        bd.recorro({QStringLiteral("select mercaderia from IMPORT02 where factura=") + n(factura),
                    QStringLiteral("order by mercaderia")},
                   [&](const data::Fila& f) { creadas << f.entero("mercaderia"); });
        // Goods removed since by another program are no longer this import's to remove.
        creadas = de_los_codigos(bd, QStringLiteral("select codigo from D0000004 where codigo in"), creadas);
        // Created goods that lines of other invoices still use stay; all the others are to be
        // deleted.
        plan.mercaderias_quedan =
            de_los_codigos(bd,
                           QStringLiteral("select distinct mercaderia from D0000003 where factura<>") +
                               n(factura) + QStringLiteral(" and mercaderia in"),
                           creadas);
        for (int c : std::as_const(creadas))
            if (!plan.mercaderias_quedan.contains(c)) plan.mercaderias_borradas << c;
    } catch (const data::ErrorBaseDatos& e) {
        throw ErrorImportacion(e.mensaje());
    }
    return plan;
}

void Historial::deshago(const PlanDeshacer& confirmado)
{
    preparo();
    data::Base& bd = *m_bd;
    // Everything runs in one transaction. The goods table is reserved first, so the new plan and
    // the deletes see the same goods.
    const int f = confirmado.ingreso.factura;
    try {
        data::Transaccion t(&m_db);
        reservo_mercaderias(m_db);
        // What another program changed between the question and now is not removed unasked.
        if (!(planeo(f) == confirmado))
            throw rechazo(QStringLiteral("%1 cambió desde que se confirmó: vuelva a pedir «Deshacer "
                                         "ingreso».")
                              .arg(la_factura(confirmado.ingreso)));
        // The detail rows of each batch are deleted before their goods rows, and the invoice lines
        // before the invoice header.
        const QVector<int>& borradas = confirmado.mercaderias_borradas;
        for (qsizetype i = 0; i < borradas.size(); i += kPorSentencia) {
            const QString en =
                QStringLiteral(" in (") + lista(borradas.mid(i, kPorSentencia)) + QLatin1Char(')');
            for (const char* tabla : {"DUA00136", "DUA00135", "DUA00137"})
                bd.ejecuto({QStringLiteral("delete from ") + QLatin1String(tabla) +
                            QStringLiteral(" where mercaderia") + en});
            bd.ejecuto({QStringLiteral("delete from D0000004 where codigo") + en});
        }
        bd.ejecuto({QStringLiteral("delete from D0000003 where factura=") + n(f)});
        bd.ejecuto({QStringLiteral("delete from D0000002 where codigo=") + n(f)});
        // The history row is kept and only stamped with the undo time. "deshecho is null" leaves a
        // stamp already written untouched.
        bd.ejecuto({QStringLiteral("update IMPORT01 set deshecho=") +
                        bd.cito(QDateTime::currentDateTime().toString(QLatin1String(kFormatoFecha))),
                    QStringLiteral("where factura=") + n(f) + QStringLiteral(" and deshecho is null")});
        t.confirmo();
    } catch (const IngresoRechazado&) {
        // Caught ahead of the ErrorImportacion handler, so a refusal keeps its own message without
        // the "nothing removed" prefix.
        throw;
    } catch (const ErrorImportacion& e) {
        throw ErrorImportacion(QStringLiteral("No se deshizo el ingreso (no se quitó nada): ") + e.mensaje());
    } catch (const data::ErrorBaseDatos& e) {
        throw ErrorImportacion(QStringLiteral("No se deshizo el ingreso (no se quitó nada): ") + e.mensaje());
    }
}

} // namespace workbench
