#include "workbench/importador.h"

#include "data/consulta.h"
#include "data/error_base_datos.h"
#include "data/transaccion.h"
#include "workbench/consultas_en_bloque.h"
#include "workbench/contexto.h"
#include "workbench/disposicion.h"
#include "workbench/guardado_en_bloque.h"
#include "workbench/historial.h"
#include "workbench/lectura.h"
#include "workbench/reglas.h"
#include "workbench/sugerencias.h"
#include "workbook/libro.h"

#include <QDateTime>

namespace workbench
{

namespace
{

QString columna(int c)
{
    return letra_columna(c);
}

// PostgreSQL text cannot hold a NUL character and other engines cut a text at one: a cell that
// holds one ends the reading, naming the place, rather than storing a text other than the one
// written.
QString sin_nulos(const workbook::Hoja& h, int fila, int col, const QString& t)
{
    if (t.contains(QChar(0)))
        throw ErrorImportacion(QStringLiteral("Hoja \"%1\", celda %2%3: el texto tiene un caracter nulo")
                                   .arg(h.nombre(), columna(col), QString::number(fila)));
    return t;
}

// A cell the reading relies on: an error value there ends the reading, naming the place.
QString texto_celda(const workbook::Hoja& h, int fila, int col)
{
    const workbook::Celda c = h.celda(fila, col);
    if (c.tipo == workbook::Tipo::Error)
        throw ErrorImportacion(QStringLiteral("Hoja \"%1\", celda %2%3: el valor %4 no se puede leer")
                                   .arg(h.nombre(), columna(col), QString::number(fila), c.cadena));
    return sin_nulos(h, fila, col, c.texto());
}

// The description and the origin word fall back when the cell cannot be read as text.
QString texto_legible(const workbook::Hoja& h, int fila, int col, bool* legible)
{
    const workbook::Celda c = h.celda(fila, col);
    *legible = c.tipo != workbook::Tipo::Error;
    return *legible ? sin_nulos(h, fila, col, c.texto()) : QString();
}

bool con_datos(const workbook::Hoja& h, int r)
{
    for (int c = 1, n = h.columnas(r); c <= n; ++c)
        if (!h.celda(r, c).texto().trimmed().isEmpty()) return true;
    return false;
}

// The rows from `desde` down that hold anything but blanks; totals rows left out when `totales`.
QVector<int> filas_con_datos(const workbook::Hoja& h, int desde, const Disposicion* totales = nullptr)
{
    QVector<int> filas;
    for (int r = desde; r <= h.filas(); ++r)
        if (con_datos(h, r) && !(totales && fila_de_totales(h, r, *totales))) filas << r;
    return filas;
}

// The rows of a worksheet's lines under the layout, the row that ended them and the rows with data
// that were not read.
struct FilasFactura {
    QVector<int> lineas;
    int fin = 0;
    QVector<int> sobrantes;
};

// A row above the first data row that reads as a line: an article code and a figure. Headings and
// an invoice's own header (number, date) are not.
bool parece_linea(const workbook::Hoja& h, int r, const Disposicion& d)
{
    if (h.celda(r, d.columna(Campo::Codigo)).texto().trimmed().isEmpty()) return false;
    for (Campo c : {Campo::Cantidad, Campo::Valor}) {
        const int col = d.columna(c);
        if (col <= 0) continue;
        const workbook::Celda celda = h.celda(r, col);
        bool ok = false;
        if (celda.tipo == workbook::Tipo::Numero) return true;
        if (celda.tipo == workbook::Tipo::Texto && !celda.texto().trimmed().isEmpty()) {
            numero_excel(celda.texto(), &ok);
            if (ok || cifra_texto(celda.texto(), Decimales::Ninguna).ok) return true;
        }
    }
    return false;
}

FilasFactura filas_factura(const workbook::Hoja& h, const Disposicion& d)
{
    FilasFactura f;
    const int codigo = d.columna(Campo::Codigo);
    // Lines written above the layout's first row are not read either: they are named like the
    // rows below the end, never dropped unseen.
    for (int r = 1; r < d.desde && r <= h.filas(); ++r)
        if (parece_linea(h, r, d)) f.sobrantes << r;
    if (d.fin == FinFactura::CodigoVacio) {
        int r = d.desde;
        while (!texto_celda(h, r, codigo).isEmpty())
            f.lineas << r++;
        // Lines end at the first row without an article code; what lies below is not read, but
        // it is never dropped unseen.
        f.fin = r;
        f.sobrantes += filas_con_datos(h, r);
        return f;
    }
    // Up to the totals row: blank rows are stepped over, a row with data but no code is named.
    int r = d.desde;
    for (; r <= h.filas() && !fila_de_totales(h, r, d); ++r) {
        if (!texto_celda(h, r, codigo).isEmpty())
            f.lineas << r;
        else if (con_datos(h, r))
            f.sobrantes << r;
    }
    f.fin = r;
    f.sobrantes += filas_con_datos(h, r + 1, &d);
    return f;
}

// The decimal separator the worksheet's figures written as text show where they tell (a comma in
// "1.250,50", a point in "12.5"): when they all agree, it decides the texts that read both ways.
Decimales costumbre_decimal(const workbook::Hoja& h, const QVector<int>& filas, const Disposicion& d)
{
    bool coma = false, punto = false;
    for (int r : filas)
        for (Campo c : {Campo::Cantidad, Campo::Valor}) {
            const int col = d.columna(c);
            if (col <= 0 || h.tipo(r, col) != workbook::Tipo::Texto) continue;
            const Decimales usa = cifra_texto(h.celda(r, col).texto(), Decimales::Ninguna).usa;
            coma = coma || usa == Decimales::Coma;
            punto = punto || usa == Decimales::Punto;
        }
    return coma == punto ? Decimales::Ninguna : coma ? Decimales::Coma : Decimales::Punto;
}

} // namespace

Importador::Importador(Contexto& contexto)
    : m_contexto(contexto), m_q(std::make_unique<ConsultasEnBloque>(contexto))
{
}
Importador::~Importador() = default;

Consultas& Importador::consultas()
{
    return *m_q;
}
void Importador::usa_consultas(std::unique_ptr<Consultas> q)
{
    m_q = std::move(q);
}

int Importador::codigo_proveedor(const QString& nombre)
{
    const auto& proveedores = m_contexto.catalogos().proveedores;
    return proveedores ? proveedores->doy_codigo(nombre) : 0;
}

void Importador::leo_libro(const QString& path, int proveedor, FacturasImportadas& facturas,
                           const Progreso& p, const QDate& hoy)
{
    leo_libro(path, proveedor, Disposicion::fija(), facturas, p, hoy);
}

void Importador::leo_libro(const QString& path, int proveedor, const Disposicion& disposicion,
                           FacturasImportadas& facturas, const Progreso& p, const QDate& hoy)
{
    facturas.Clear();
    m_contexto.catalogos().preparo_importacion();
    m_q->nueva_corrida();
    if (const QString problema = problema_disposicion(disposicion); !problema.isEmpty())
        throw ErrorImportacion(QStringLiteral("Columnas del libro: ") + problema);
    try {
        std::unique_ptr<workbook::Libro> libro = workbook::Libro::abro(path);
        const OrigenLibro origen = origen_de(path);
        const int total = libro->hojas();
        p.uno(0);
        p.dos(0);
        for (int k = 1; k <= total; ++k) {
            const std::shared_ptr<const workbook::Hoja> hoja = libro->hoja(k);
            if (libro->nombre(k).contains(QChar(0)))
                throw ErrorImportacion(QStringLiteral("Hoja %1: el nombre tiene un caracter nulo").arg(k));
            // A PDF has no column letters of its own: its columns are found by their headings unless
            // the layout given fits them. A table that could not be placed whole is not read at all.
            Disposicion d = disposicion;
            QString no = libro->problema(k);
            if (no.isEmpty()) no = desajuste(*hoja, d);
            if (libro->columnas_por_titulos() && libro->problema(k).isEmpty()) {
                const Deteccion det = detecto_disposicion(*hoja);
                // The PDF's table ends where the reader found its totals, whatever the layout says.
                if (no.isEmpty()) {
                    if (det.propuesta.fin == FinFactura::Total) d.fin = FinFactura::Total;
                } else if (det.completa()) {
                    d = det.propuesta;
                    no.clear();
                } else {
                    no = QStringLiteral("los títulos de su tabla no nombran la posición (NCM) y el código de "
                                        "artículo");
                }
            }
            // A sheet whose headings put a field elsewhere is not read by guess.
            if (!no.isEmpty()) {
                facturas.desajustadas.push_back({libro->nombre(k), no});
                p.uno(int(double(k) / total * 100));
                p.procesa();
                continue;
            }
            const FilasFactura filas = filas_factura(*hoja, d);
            const int lineas = int(filas.lineas.size());
            if (lineas == 0) {
                QString motivo = QStringLiteral("no tiene líneas (la celda %1%2, el código de la primera "
                                                "línea, está vacía)")
                                     .arg(columna(d.columna(Campo::Codigo)), QString::number(d.desde));
                if (!filas.sobrantes.isEmpty())
                    motivo += QStringLiteral("; filas con datos que no se leyeron: ") +
                              rangos_filas(filas.sobrantes);
                facturas.omitidas.push_back({libro->nombre(k), motivo});
                p.uno(int(double(k) / total * 100));
                p.procesa();
                continue;
            }
            // Two sheets whose names differ only past what the header keeps would be one invoice.
            const QString numero = recorto(libro->nombre(k), FacturaImportada::kLargoNumero);
            if (const FacturaImportada* otra = facturas.por_numero(numero)) {
                facturas.omitidas.push_back(
                    {libro->nombre(k),
                     QStringLiteral("su nombre, cortado a los %1 caracteres del número de factura, es el de "
                                    "la hoja «%2»: cambie el nombre de una de las dos")
                         .arg(QString::number(FacturaImportada::kLargoNumero), otra->hoja)});
                p.uno(int(double(k) / total * 100));
                p.procesa();
                continue;
            }
            FacturaImportada& f = facturas.add();
            f.numero = numero;
            f.hoja = libro->nombre(k);
            f.fila_fin = filas.fin;
            f.fila_desde = d.desde;
            f.filas_no_leidas = filas.sobrantes;
            f.columna_codigo = d.columna(Campo::Codigo);
            f.columna_ncm = d.columna(Campo::Ncm);
            f.columna_descripcion = d.columna(Campo::Descripcion);
            f.columna_origen = d.columna(Campo::Origen);
            f.columna_cantidad = d.columna(Campo::Cantidad);
            f.columna_valor = d.columna(Campo::Valor);
            f.fin_en_totales = d.fin == FinFactura::Total;
            // An absent field reads as an empty cell.
            auto celda = [&](int r, Campo c) {
                return d.columna(c) > 0 ? texto_celda(*hoja, r, d.columna(c)) : QString();
            };
            auto legible = [&](int r, Campo c, bool* ok) {
                *ok = true;
                return d.columna(c) > 0 ? texto_legible(*hoja, r, d.columna(c), ok) : QString();
            };
            f.archivo = origen.archivo;
            f.hash_libro = origen.hash;
            const Decimales decimales = costumbre_decimal(*hoja, filas.lineas, d);
            const auto es_texto = [&](int r, Campo c) {
                return d.columna(c) > 0 && hoja->tipo(r, d.columna(c)) == workbook::Tipo::Texto;
            };
            for (int i = 0; i < lineas; ++i) {
                const int r = filas.lineas[i];
                CeldasLinea c;
                c.b = celda(r, Campo::Ncm);
                c.c = celda(r, Campo::Codigo);
                c.d = legible(r, Campo::Descripcion, &c.d_legible);
                c.f = legible(r, Campo::Origen, &c.f_legible);
                c.g = celda(r, Campo::Acuerdo);
                c.i = celda(r, Campo::Cantidad);
                c.j = celda(r, Campo::Valor);
                c.i_texto = es_texto(r, Campo::Cantidad);
                c.j_texto = es_texto(r, Campo::Valor);
                c.decimales = decimales;
                LineaImportada& linea = f.lineas.add();
                linea.fila = r;
                linea.donde = libro->origen(k, r);
                leo_linea(linea, c, proveedor, *m_q, hoy);
                // A figure the document does not say how to read is a warning on its line.
                for (const auto& [campo, nombre] : {std::pair{Campo::Cantidad, QStringLiteral("Cantidad")},
                                                    std::pair{Campo::Valor, QStringLiteral("Valor")}})
                    if (const QString a =
                            d.columna(campo) > 0 ? libro->aviso(k, r, d.columna(campo)) : QString();
                        !a.isEmpty())
                        linea.avisos_cifras << nombre + QLatin1Char(' ') + a;
                p.dos(int(double(i + 1) / lineas * 100));
                p.procesa();
            }
            p.uno(int(double(k) / total * 100));
            p.procesa();
        }
        marco_ya_ingresadas(Historial(m_contexto.dua()).por_hash(origen.hash), facturas);
    } catch (const workbook::ErrorLibro& e) {
        facturas.Clear();
        throw ErrorImportacion(e.mensaje());
    } catch (const data::ErrorBaseDatos& e) {
        facturas.Clear();
        throw ErrorImportacion(e.mensaje());
    } catch (...) {
        facturas.Clear();
        throw;
    }
}

void Importador::preparo(FacturaImportada& f, int proveedor)
{
    try {
        preparo_factura(f, proveedor, *m_q);
    } catch (const data::ErrorBaseDatos& e) {
        throw ErrorImportacion(e.mensaje());
    }
}

void Importador::corrijo_ncm(FacturaImportada& f, const QVector<int>& lineas, const QString& ncm,
                             int proveedor, const QDate& hoy)
{
    try {
        for (int i : lineas) {
            LineaImportada& it = f.lineas.get_item(i);
            it.ncm = ncm;
            it.ncm_valido = posicion_completa(ncm) && m_q->esta_posicion(ncm, hoy);
            valido_item(it);
            it.nombre_dni = m_q->nombre_dni_generico(ncm, proveedor);
            it.generico_dni = m_q->codigo_dni(it.nombre_dni, ncm, proveedor);
        }
    } catch (const data::ErrorBaseDatos& e) {
        throw ErrorImportacion(e.mensaje());
    }
}

void Importador::corrijo_origen(FacturaImportada& f, const QVector<int>& lineas, const QString& nombre_pais)
{
    // An empty choice changes nothing.
    if (nombre_pais.isEmpty()) return;
    int codigo;
    try {
        codigo = m_q->pais_por_nombre(nombre_pais);
    } catch (const data::ErrorBaseDatos& e) {
        throw ErrorImportacion(e.mensaje());
    }
    for (int i : lineas) {
        LineaImportada& it = f.lineas.get_item(i);
        it.origen = codigo;
        it.origen_valido = codigo != 0;
        it.origen_motivo.clear();
        it.nombre_origen = nombre_pais;
        valido_item(it);
    }
}

void Importador::guardo_mercaderia(records::Mercaderias& merc, LineaImportada& it, int i, int proveedor)
{
    const QString nombre = nombre_mercaderia(it);
    it.descripcion = recorto(it.descripcion, kLargoDescripcion);
    int encontrada = 0;
    if (it.mercaderia != 0) {
        if (!merc.cargo_mercaderia(it.mercaderia))
            throw ErrorImportacion(
                QStringLiteral("Linea %1: la mercaderia %2 ya no existe").arg(i + 1).arg(it.mercaderia));
        merc.nombre = nombre;
        merc.p.ncm = it.ncm;
        merc.desc_dna = it.descripcion;
        merc.desc_dni = it.descripcion;
    } else if ((encontrada = merc.doy_codigo_por_codigo_merca(it.codigo, proveedor)) != 0) {
        merc.cargo_mercaderia(encontrada);
        merc.nombre = nombre;
        merc.desc_dna = it.descripcion;
        merc.desc_dni = it.descripcion;
    } else {
        preparo_mercaderia_nueva(merc, it, proveedor, nombre);
    }
    if (!merc.salvo())
        throw ErrorImportacion(QStringLiteral("Linea %1 (%2): %3").arg(i + 1).arg(it.codigo, merc.motivo()));
    if (encontrada != 0)
        it.mercaderia = encontrada;
    else if (it.mercaderia == 0)
        it.mercaderia = merc.codigo;
}

int Importador::guardo(FacturaImportada& f, int proveedor, const CabezalFactura& c, const Progreso& p)
{
    Catalogos& cat = m_contexto.catalogos();
    data::Conexion& dua = m_contexto.dua();
    // A connection lost earlier is reopened by the transaction itself.
    if (!cat.facturas || !cat.mercaderias || !cat.proveedores || !cat.monedas ||
        (!dua.conectada() && !dua.Perdida()))
        throw ErrorImportacion(QStringLiteral("La base de datos DUA no esta disponible"));
    if (f.lineas.Count() == 0)
        throw ErrorImportacion(QStringLiteral("La factura %1 no tiene líneas: no se ingresa").arg(f.numero));
    const QDate fecha = QDate::fromString(c.fecha, QStringLiteral("dd/MM/yyyy"));
    if (!fecha.isValid()) throw ErrorImportacion(QStringLiteral("'%1' no es una fecha valida").arg(c.fecha));

    // What the save changes in the lines, to put back if it does not go through.
    struct Antes {
        QString descripcion;
        int mercaderia;
    };
    QVector<Antes> antes;
    antes.reserve(f.lineas.Count());
    for (int i = 0; i < f.lineas.Count(); ++i)
        antes.push_back({f.lineas.get_item(i).descripcion, f.lineas.get_item(i).mercaderia});

    records::Facturas& facturas = *cat.facturas;
    records::Mercaderias& merc = *cat.mercaderias;
    // Whatever the save writes or not, the goods and generic records are read again afterwards.
    struct Olvido {
        Consultas& q;
        ~Olvido() { q.nueva_corrida(); }
    } olvido{*m_q};
    int codigo = 0;
    try {
        records::Factura fac;
        // By its code: two suppliers may share a name.
        if (cat.proveedores->doy_nombre(proveedor).trimmed() != c.proveedor.trimmed())
            throw ErrorImportacion(
                QStringLiteral("El proveedor cambio despues de Procesar: vuelva a Procesar el archivo"));
        const int moneda = cat.monedas->doy_codigo(c.moneda);
        // An invoice without its currency is no customs record.
        if (moneda <= 0) throw ErrorImportacion(QStringLiteral("Falta seleccionar la moneda"));
        p.uno(0);
        p.dos(0);
        fac.proveedor = proveedor;
        fac.numero = f.numero;
        fac.moneda = moneda;
        fac.pago = 3;
        fac.condicion = c.condicion;
        fac.condicion_dna = c.condicion;
        fac.fecha = QDateTime(fecha, QTime(0, 0));
        fac.lugar = c.lugar;

        if (!m_historial) m_historial = std::make_unique<Historial>(dua);
        Historial& historial = *m_historial;
        historial.preparo();
        // Rolled back, when anything below fails, before the lines are put back.
        data::Transaccion transaccion(&dua);
        reservo_mercaderias(dua);
        const int ultima_mercaderia = historial.ultima_mercaderia();
        // The goods records of the next lines in a few statements, not three for every line; a
        // thousand lines at a time, so that a huge invoice does not hold all its goods in memory.
        struct Olvido {
            records::Mercaderias& m;
            ~Olvido() { m.olvido_lectura_en_bloque(); }
        } olvido_lectura{merc};
        const int n = f.lineas.Count();
        // New goods, then known goods, in a few statements; the lines left (goods with details
        // to write again, or all when the bulk form cannot be sure) take the line-by-line step.
        QVector<bool> hechas;
        if (m_filas_por_sentencia > 0) {
            QHash<QString, int> codigos_merca;
            hechas = creo_mercaderias_en_bloque(f, proveedor, merc, m_filas_por_sentencia, &codigos_merca);
            if (!hechas.isEmpty())
                guardo_conocidas_en_bloque(f, codigos_merca, merc, m_filas_por_sentencia,
                                           std::max(1, m_lineas_por_lectura), hechas);
        }
        hechas.resize(n, false);
        for (int i = 0; i < n; ++i) {
            if (m_lineas_por_lectura > 0 && i % m_lineas_por_lectura == 0) {
                QVector<int> codigos;
                for (int k = i; k < std::min(n, i + m_lineas_por_lectura); ++k)
                    if (!hechas[k]) codigos << f.lineas.get_item(k).mercaderia;
                merc.leo_en_bloque(codigos);
            }
            LineaImportada& it = f.lineas.get_item(i);
            if (!hechas[i]) guardo_mercaderia(merc, it, i, proveedor);

            records::ItemFactura& li = fac.items.emplace_back();
            li.item = i + 1;
            li.mercaderia = it.mercaderia;
            li.cantidad = it.cantidad;
            li.valor = it.valor;
            // A line without quantity has no unit value.
            li.unitario = it.cantidad != 0 ? it.valor / it.cantidad : 0.0;
            li.origen = it.origen;
            li.estado = 10;
            li.acuerdo = it.mercosur ? 310 : 0;
            p.uno(int(double(i) / n * 100));
            p.procesa();
        }
        const records::Avance avance = [&p](int por_ciento) {
            p.dos(por_ciento);
            p.procesa();
        };
        if (m_filas_por_sentencia > 0)
            facturas.guardo_en_bloque(fac, avance, m_filas_por_sentencia);
        else
            facturas.guardo(fac, avance);
        codigo = fac.codigo;
        historial.anoto(ingreso_de(f, proveedor, codigo), creadas_por(f, ultima_mercaderia));
        transaccion.confirmo();
    } catch (const std::exception& e) {
        for (int i = 0; i < f.lineas.Count() && i < antes.size(); ++i) {
            f.lineas.get_item(i).descripcion = antes[i].descripcion;
            f.lineas.get_item(i).mercaderia = antes[i].mercaderia;
        }
        if (auto* ei = dynamic_cast<const ErrorImportacion*>(&e)) throw ErrorImportacion(ei->mensaje());
        if (auto* ed = dynamic_cast<const data::ErrorBaseDatos*>(&e)) throw ErrorImportacion(ed->mensaje());
        throw ErrorImportacion(QString::fromUtf8(e.what()));
    }
    // What was just classified is suggested from now on (once the suggestions have been read).
    if (Sugerencias* s = m_contexto.sugerencias_leidas())
        for (int i = 0; i < f.lineas.Count(); ++i) {
            const LineaImportada& it = f.lineas.get_item(i);
            s->agrego({proveedor, c.proveedor, it.codigo, it.descripcion, it.ncm, QDate::currentDate()});
        }
    return codigo;
}

} // namespace workbench
