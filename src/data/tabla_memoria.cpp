/*
 * Loads a reference table into memory as rows of QVariant and answers lookups by scanning those
 * rows in load order. CreateDataSet runs the select and records each column twice: as a Columna
 * and as a CampoLogico whose logical name starts equal to the upper-cased real name. cargo_datos
 * then copies the rows, composing "code - name" text into NOMBRE and MONEDA columns when
 * usar_Codigo is set. Lookups turn a logical name into a column index through columna_de before
 * walking the rows. ValidData reloads from the stored Query when the source reports its data
 * stale. The single TablasReferencia instance keeps fcodigoField, which each CreateDataSet call
 * overwrites.
 */
#include "data/tabla_memoria.h"

#include "data/sentencias.h"

#include <QCollator>

#include <algorithm>

namespace data
{

namespace
{

// These are logical names that columna_de maps through campos, so renaming the logical field
// NOMBRE or CODIGO hides it from every lookup that uses these constants.
const QString kNombre = QStringLiteral("nombre");
const QString kCodigo = QStringLiteral("codigo");

// Composed names are looked up by the name after the code: "05 - KILOGRAMO" -> "KILOGRAMO".
QString sin_codigo(const QString& s, bool usar_Codigo)
{
    // Without codes, names are compared whole, hyphens included.
    if (!usar_Codigo) return s;
    const int i = s.indexOf(QLatin1Char('-'));
    // Only the first hyphen splits: "05 - KILOWATT-HORA" gives "KILOWATT-HORA", and a name with no
    // hyphen comes back unchanged.
    return i < 0 ? s : s.mid(i + 1).trimmed();
}

bool columna_de_texto(TipoCampo t)
{
    // Only these types let opciones_por_nombre and opciones_por_codigo read the code column as
    // text.
    return t == ftString || t == ftMemo;
}
bool columna_entera(TipoCampo t)
{
    return t == ftSmallint || t == ftInteger;
}

} // namespace

QString valor_texto(const QVariant& v)
{
    return texto_guardado(v);
}

int valor_entero(const QVariant& v, bool* ok)
{
    if (ok) *ok = false;
    // A null or invalid value gives 0 with ok false, without reaching entero_guardado.
    if (v.isNull() || !v.isValid()) return 0;
    // An ErrorBaseDatos from entero_guardado becomes 0 with ok false, so only ok tells a stored 0
    // from an unreadable value.
    try {
        const int i = entero_guardado(v);
        if (ok) *ok = true;
        return i;
    } catch (const ErrorBaseDatos&) {
        return 0;
    }
}

// ---- CamposLogicos ---------------------------------------------------------------------------------

CampoLogico& CamposLogicos::add()
{
    m_items.push_back(CampoLogico());
    return m_items.back();
}

QString CamposLogicos::Doy_Nombre(const QString& FieldName) const
{
    // Stored logical names are upper case, so only the argument's case is free.
    const QString buscado = FieldName.toUpper();
    QString out;
    // The loop does not stop at the first match, so with duplicate logical names the last item
    // wins.
    for (const CampoLogico& c : m_items)
        if (c.Nombre == buscado) out = c.FieldName;
    return out;
}

// ---- TablaMemoria ------------------------------------------------------------------------

int TablaMemoria::columna_de(const QString& nombre) const
{
    const QString guardada = campos.Doy_Nombre(nombre);
    // An unknown logical name gives -1, which valor reads as an invalid QVariant.
    if (guardada.isEmpty()) return -1;
    for (int c = 0; c < m_columnas.size(); ++c)
        if (m_columnas[c].nombre.compare(guardada, Qt::CaseInsensitive) == 0) return c;
    return -1;
}

bool TablaMemoria::renombro_campo(const QString& CampoAnterior, const QString& Campo_Actual)
{
    if (!activa) return false;
    const QString anterior = CampoAnterior.toUpper();
    bool cambio = false;
    // Every item with the old name is renamed, but FieldName keeps the real column, so the new
    // logical name still reaches the same column.
    for (int i = 0; i < campos.Count(); ++i) {
        CampoLogico& c = campos.get_item(i);
        if (c.Nombre == anterior) {
            c.Nombre = Campo_Actual.toUpper();
            cambio = true;
        }
    }
    return cambio;
}

QVariant TablaMemoria::valor(int fila, int col) const
{
    // Covers the -1 that columna_de returns for an unknown name.
    if (fila < 0 || fila >= m_filas.size() || col < 0 || col >= m_columnas.size()) return {};
    return m_filas[fila].value(col);
}

QString TablaMemoria::texto(int fila, int col) const
{
    return valor_texto(valor(fila, col));
}

int TablaMemoria::entero(int fila, int col, bool* ok) const
{
    return valor_entero(valor(fila, col), ok);
}

double TablaMemoria::real(int fila, int col) const
{
    // An unreadable value reads as 0.0 rather than raising.
    try {
        return real_guardado(valor(fila, col));
    } catch (const ErrorBaseDatos&) {
        return 0.0;
    }
}

// ---- TablasReferencia -----------------------------------------------------------------------------

TablasReferencia& tablas_referencia()
{
    // Built on the first call and shared by every caller after it.
    static TablasReferencia instancia;
    return instancia;
}

QString TablasReferencia::CodigoField() const
{
    return fcodigoField.isEmpty() ? kCodigo : fcodigoField;
}

std::unique_ptr<TablaMemoria> TablasReferencia::CreateDataSet(const QString& Tabla, Base* bd,
                                                              const QString& orden, bool Cod, int largo,
                                                              const QString& where,
                                                              const QString& CodigoField)
{
    Consulta* Cons = bd ? &bd->consulta() : nullptr;
    auto data = std::make_unique<TablaMemoria>();
    // Set before the query runs, so even a call whose statement fails changes the code column that
    // later loads and reloads use.
    fcodigoField = CodigoField;
    data->TableName = Tabla;
    data->usar_Codigo = Cod;
    data->Largo_Codigo = largo;
    data->ConsData = Cons;
    // Without a Base the table comes back inactive, with no Query, columns or rows.
    if (!Cons) return data;
    // Example: Tabla "MONEDAS", where "activo=1", orden "nombre" gives three lines joined by
    // newlines: "select * from MONEDAS", "where activo=1", "order by nombre".
    QStringList sql{QStringLiteral("select * from ") + Tabla};
    if (!where.isEmpty()) sql << QStringLiteral("where ") + where;
    if (!orden.isEmpty()) sql << QStringLiteral("order by ") + orden;
    data->Query = sql.join(QLatin1Char('\n')).trimmed();
    // A failing statement leaves the table inactive with no columns, but Query stays set.
    if (!abro_si_puedo(*Cons, sql)) {
        data->activa = false;
        return data;
    }
    data->activa = true;
    // Columns keep source order, and cargo_datos reads values by that same position.
    for (int i = 0; i < Cons->FieldCount(); ++i) {
        const DefinicionCampo d = Cons->FieldDef(i);
        data->m_columnas.push_back({d.Name, d.DataType, d.Size});
        CampoLogico& c = data->campos.add();
        c.Nombre = d.Name.toUpper();
        c.FieldName = c.Nombre;
        c.Largo = d.Size;
    }
    // Reading runs the consulta to its end.
    cargo_datos(*data);
    return data;
}

void TablasReferencia::cargo_datos(TablaMemoria& data)
{
    // Rows are cleared first, so a source that is no longer active leaves the table empty.
    data.m_filas.clear();
    Consulta* cons = data.ConsData;
    if (!cons || !cons->Active()) return;
    const int n = data.m_columnas.size();
    // A table whose source lacks the code column keeps its plain names.
    auto codigo_de = [&](const QString& campo) {
        try {
            return cons->FieldByName(campo).AsString();
        } catch (const ErrorBaseDatos&) {
            return QString();
        }
    };
    while (!cons->Eof()) {
        QVector<QVariant> fila(n);
        for (int c = 0; c < n; ++c) {
            const TablaMemoria::Columna& col = data.m_columnas[c];
            const QString nombre = col.nombre.toUpper();
            QVariant v = cons->Fields(c).AsVariant();
            // Only NOMBRE and MONEDA are composed. NOMBRE takes its code from CodigoField(), while
            // MONEDA always takes it from CODIGO.
            if (data.usar_Codigo &&
                (nombre == QLatin1String("NOMBRE") || nombre == QLatin1String("MONEDA"))) {
                QString codigo =
                    codigo_de(nombre == QLatin1String("NOMBRE") ? CodigoField() : QStringLiteral("CODIGO"));
                // Example: code "5" with Largo_Codigo 2 becomes "05", giving "05 - KILOGRAMO".
                // Longer codes are not cut, and MONEDA codes are never padded.
                if (nombre == QLatin1String("NOMBRE") && data.Largo_Codigo != 0)
                    codigo = codigo.rightJustified(data.Largo_Codigo, QLatin1Char('0'));
                QString compuesto = codigo + QStringLiteral(" - ") + valor_texto(v);
                // With a declared size of 10, "05 - KILOGRAMO" is stored as "05 - KILOG", so a
                // long name loses its tail.
                if (col.largo > 0 && compuesto.size() > col.largo) compuesto.truncate(col.largo);
                v = compuesto;
            }
            fila[c] = v;
        }
        data.m_filas.push_back(std::move(fila));
        // Advanced only after every column of the row is read; the loop stops at Eof.
        cons->Next();
    }
}

void TablasReferencia::ValidData(TablaMemoria& Data)
{
    Consulta* cons = Data.ConsData;
    // Inactive tables are never reloaded.
    if (!cons || !Data.activa) return;
    if (cons->datos_vigentes(Data.TableName)) return;
    // The last snapshot stays in use rather than an empty table.
    if (!abro_si_puedo(*cons, {Data.Query})) return;
    cargo_datos(Data);
}

int TablasReferencia::fila_de_nombre(const QString& nombre, const TablaMemoria& data) const
{
    // Scans the current rows without calling ValidData.
    if (!data.activa) return -1;
    const int col = data.columna_de(kNombre);
    if (col < 0) return -1;
    // Both sides drop their code, so "07 - KILOGRAMO" finds the row stored as "05 - KILOGRAMO".
    const QString reducido = sin_codigo(nombre, data.usar_Codigo);
    for (int f = 0; f < data.cuantas_filas(); ++f) {
        const QString fila = sin_codigo(data.texto(f, col), data.usar_Codigo);
        // A plain name with a hyphen ("KILOWATT-HORA") is found as it is written, too.
        if (fila == reducido || fila == nombre) return f;
    }
    return -1;
}

int TablasReferencia::doy_codigo(const QString& nombre, TablaMemoria& data)
{
    const int f = fila_de_nombre(nombre, data);
    // An unknown name and a code that does not read as a whole number both give 0.
    return f < 0 ? 0 : data.entero(f, data.columna_de(kCodigo));
}

QString TablasReferencia::doy_codigo_String(const QString& nombre, TablaMemoria& data)
{
    const int f = fila_de_nombre(nombre, data);
    // An unknown name gives an empty string, and so does a table without a codigo column.
    return f < 0 ? QString() : data.texto(f, data.columna_de(kCodigo));
}

QString TablasReferencia::doy_nombre(int codigo, TablaMemoria& data)
{
    // Unlike the text overload, this one does not reload stale data first.
    if (!data.activa) return {};
    const int cc = data.columna_de(kCodigo);
    const int cn = data.columna_de(kNombre);
    for (int f = 0; f < data.cuantas_filas(); ++f) {
        bool ok = false;
        // The ok test keeps a null code from matching codigo 0; the first matching row wins.
        if (data.entero(f, cc, &ok) == codigo && ok) return data.texto(f, cn);
    }
    return {};
}

QString TablasReferencia::doy_nombre(const QString& codigo, TablaMemoria& data)
{
    if (!data.activa) return {};
    // Reloads first, so the lookup sees current data.
    ValidData(data);
    const int cc = data.columna_de(kCodigo);
    const int cn = data.columna_de(kNombre);
    if (cc < 0) return {};
    for (int f = 0; f < data.cuantas_filas(); ++f)
        if (data.texto(f, cc) == codigo) return data.texto(f, cn);
    return {};
}

Opciones TablasReferencia::opciones_por_nombre(TablaMemoria& data)
{
    Opciones o;
    if (!data.activa) return o;
    ValidData(data);
    const int cc = data.columna_de(kCodigo);
    const int cn = data.columna_de(kNombre);
    // The type of the code column decides what each option carries; with no codigo column the list
    // stays empty.
    const TipoCampo tipo = cc < 0 ? ftUnknown : data.columna(cc).tipo;
    for (int f = 0; f < data.cuantas_filas(); ++f) {
        const QString nombre = data.texto(f, cn);
        // Code columns of any other type, such as ftLargeint or ftFloat, add no options.
        if (columna_de_texto(tipo))
            o.push_back({nombre, data.texto(f, cc)});
        else if (columna_entera(tipo))
            o.push_back({nombre, data.entero(f, cc)});
    }
    ordeno(o);
    return o;
}

Opciones TablasReferencia::opciones_por_codigo(TablaMemoria& data)
{
    Opciones o;
    if (!data.activa) return o;
    const int cc = data.columna_de(kCodigo);
    // Only text code columns yield entries, so integer codes give an empty list; no reload happens
    // here.
    if (cc >= 0 && columna_de_texto(data.columna(cc).tipo))
        for (int f = 0; f < data.cuantas_filas(); ++f)
            o.push_back({data.texto(f, cc), QVariant()});
    ordeno(o);
    return o;
}

bool TablasReferencia::renombro_campo(const QString& CampoAnterior, const QString& Campo_Actual,
                                      TablaMemoria& data)
{
    return data.renombro_campo(CampoAnterior, Campo_Actual);
}

namespace
{

// The first non-zero, non-empty result among the rows whose search column matches, in table order.
template <typename R, typename Coincide, typename Lee>
R primer_resultado(const TablaMemoria& d, const QString& busqueda, const QString& resultante,
                   Coincide coincide, Lee lee)
{
    // Both names are resolved first; an inactive table or a missing column gives R().
    const int cb = d.columna_de(busqueda);
    const int cr = d.columna_de(resultante);
    if (!d.activa || cb < 0 || cr < 0) return R();
    for (int f = 0; f < d.cuantas_filas(); ++f) {
        if (!coincide(f, cb)) continue;
        const R r = lee(f, cr);
        // A matching row whose result is 0 or empty is passed over for the next match. Example:
        // rows (A, 0) and (A, 7) searched for A give 7.
        if (r != R()) return r;
    }
    return R();
}

auto igual_entero(const TablaMemoria& d, int valor)
{
    // d is held by reference, so the lambda must not outlive the table; valor is copied.
    return [&d, valor](int f, int c) {
        bool ok = false;
        // The ok test keeps a null search cell from matching 0.
        return d.entero(f, c, &ok) == valor && ok;
    };
}

auto igual_texto(const TablaMemoria& d, const QString& valor)
{
    // An exact comparison: with usar_Codigo, NOMBRE holds "05 - KILOGRAMO", so searching it by
    // "KILOGRAMO" matches nothing.
    return [&d, valor](int f, int c) { return d.texto(f, c) == valor; };
}

auto lee_entero(const TablaMemoria& d)
{
    // Reads without ok, so unreadable cells give 0 and primer_resultado skips them.
    return [&d](int f, int c) { return d.entero(f, c); };
}

auto lee_texto(const TablaMemoria& d)
{
    return [&d](int f, int c) { return d.texto(f, c); };
}

} // namespace

// The four busco overloads differ only in the search value's type and the result's type; each
// takes the first non-empty result.
int TablasReferencia::busco_entero(const QString& Campo_busqueda, const QString& Campo_Resultante,
                                   int Valor_Busqueda, const TablaMemoria& data) const
{
    return primer_resultado<int>(data, Campo_busqueda, Campo_Resultante, igual_entero(data, Valor_Busqueda),
                                 lee_entero(data));
}

int TablasReferencia::busco_entero(const QString& Campo_busqueda, const QString& Campo_Resultante,
                                   const QString& Valor_Busqueda, const TablaMemoria& data) const
{
    return primer_resultado<int>(data, Campo_busqueda, Campo_Resultante, igual_texto(data, Valor_Busqueda),
                                 lee_entero(data));
}

QString TablasReferencia::busco_texto(const QString& Campo_busqueda, const QString& Campo_Resultante,
                                      int Valor_Busqueda, const TablaMemoria& data) const
{
    return primer_resultado<QString>(data, Campo_busqueda, Campo_Resultante,
                                     igual_entero(data, Valor_Busqueda), lee_texto(data));
}

QString TablasReferencia::busco_texto(const QString& Campo_busqueda, const QString& Campo_Resultante,
                                      const QString& Valor_Busqueda, const TablaMemoria& data) const
{
    return primer_resultado<QString>(data, Campo_busqueda, Campo_Resultante,
                                     igual_texto(data, Valor_Busqueda), lee_texto(data));
}

// ---- list controls ---------------------------------------------------------------------------

bool antes_en_lista(const QString& a, const QString& b)
{
    // Sorted as a Spanish reader expects: accented letters beside their plain ones, case aside.
    static const QCollator orden = [] {
        // Built once, on the first call, and shared by every call after it.
        QCollator c{QLocale(QLocale::Spanish, QLocale::Uruguay)};
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    const int c = orden.compare(a, b);
    // A tie in the collator, such as "Azul" against "azul", falls back to code-unit order, so
    // "Azul" comes first and the order is fixed.
    return c != 0 ? c < 0 : a < b;
}

void ordeno(Opciones& opciones)
{
    // Because ties are broken as written, only identical texts compare equal, and stable_sort
    // keeps those in table order.
    std::stable_sort(opciones.begin(), opciones.end(),
                     [](const Opcion& x, const Opcion& y) { return antes_en_lista(x.texto, y.texto); });
}

} // namespace data
