/*
 * Serves the document types of DUA00038 and the unit types of DUA00181, both loaded in the
 * constructor. The constructor adds the nombre2 column when the first load lacks it. Look-ups by
 * code go through ultima_fila, so when a code is repeated its last row wins. The marks are read as
 * integer columns, and most of them count only when equal to 1. cargo copies one row into the
 * public fields, and the option lists filter rows with las_que.
 */
#include "catalog/tipos_documento.h"

#include "catalog/vigencia.h"

namespace catalog
{

namespace
{

const QString kCodigo = QStringLiteral("codigo");
const QString kNombre = QStringLiteral("nombre");

} // namespace

TiposDocumento::TiposDocumento(data::Conexion* db) : bd(std::make_unique<data::Base>(db))
{
    data::TablasReferencia& ds = data::tablas_referencia();
    // The same call serves the first load and the reload after the column is added.
    auto carga = [&] {
        return ds.CreateDataSet(QStringLiteral("DUA00038"), bd.get(), kNombre, false, 0, QString(),
                                QString());
    };
    // The load shows the columns: the second name is added, and the table read again, only when missing.
    // A database that refuses the column leaves the catalogue without the second name.
    Data = carga();
    // Because of short-circuiting, the ALTER is never tried when the first load did not leave the
    // table active.
    if (Data->activa && Data->campos.Doy_Nombre(QStringLiteral("nombre2")).isEmpty() &&
        bd->ejecuto_si_puedo({QStringLiteral("alter table DUA00038 add nombre2 varchar(240)")}))
        Data = carga();
    Data1 = ds.CreateDataSet(QStringLiteral("DUA00181"), bd.get(), QString(), false, 0, QString(), QString());
}

TiposDocumento::~TiposDocumento() = default;

int TiposDocumento::ultima_fila(const QString& cod) const
{
    const int cc = Data->columna_de(kCodigo);
    int ultima = -1;
    // When the code column is missing, every code gets -1. The loop runs to the end so that a
    // repeated code resolves to its last row.
    if (cc >= 0)
        for (int f = 0; f < Data->cuantas_filas(); ++f)
            if (Data->texto(f, cc) == cod) ultima = f;
    return ultima;
}

QVariant TiposDocumento::valor_de(const QString& cod, const QString& campo) const
{
    const int f = ultima_fila(cod);
    // An unknown code gives a null QVariant, which the callers turn into text or an integer
    // through valor_texto or valor_entero.
    return f < 0 ? QVariant() : Data->valor(f, Data->columna_de(campo));
}

bool TiposDocumento::es_uno(const QString& cod, const QString& campo) const
{
    // Only a value that converts to exactly 1 counts: 2 does not.
    return data::valor_entero(valor_de(cod, campo)) == 1;
}

QString TiposDocumento::valor_trimmed(const QString& cod) const
{
    return data::valor_texto(valor_de(cod, QStringLiteral("valor"))).trimmed();
}

QString TiposDocumento::doy_nombre(const QString& cod)
{
    // Unlike the other look-ups by code, doy_nombre and doy_codigo hand the search to the shared
    // tablas_referencia helpers.
    return data::tablas_referencia().doy_nombre(cod, *Data);
}

QString TiposDocumento::doy_nombreExt(const QString& cod) const
{
    return data::valor_texto(valor_de(cod, QStringLiteral("nombre2")));
}

QString TiposDocumento::doy_codigo(const QString& nom)
{
    return data::tablas_referencia().doy_codigo_String(nom, *Data);
}

int TiposDocumento::doy_tipo(const QString& cod) const
{
    return data::valor_entero(valor_de(cod, QStringLiteral("cer_tipo")));
}

int TiposDocumento::doy_tipo_unidad(const QString& cod, const QDate& fecha) const
{
    const data::TablaMemoria& d = *Data1;
    const int cc = d.columna_de(kCodigo);
    const int cd = d.columna_de(QStringLiteral("desde"));
    const int ch = d.columna_de(QStringLiteral("hasta"));
    const int ct = d.columna_de(QStringLiteral("tipo_unid"));
    const QString f8 = fecha_yyyymmdd(fecha);
    int r = 0;
    if (cc >= 0)
        for (int f = 0; f < d.cuantas_filas(); ++f)
            if (d.texto(f, cc) == cod && vigente(d.texto(f, cd), d.texto(f, ch), f8)) r = d.entero(f, ct);
    return r;
}

QString TiposDocumento::doy_tipo_unidad_str(const QString& cod, const QDate& fecha) const
{
    // 7 becomes "007". 1234 stays "1234", because rightJustified does not truncate by default.
    return QString::number(doy_tipo_unidad(cod, fecha)).rightJustified(3, QLatin1Char('0'));
}

bool TiposDocumento::cargo(const QString& cod)
{
    const int f = ultima_fila(cod);
    // When the code is unknown the public fields keep their previous values.
    if (f < 0) return false;
    const data::TablaMemoria& d = *Data;
    codigo = d.texto(f, d.columna_de(kCodigo));
    nombre = d.texto(f, d.columna_de(kNombre));
    nombre2 = d.texto(f, d.columna_de(QStringLiteral("nombre2")));
    cer_tipo = d.entero(f, d.columna_de(QStringLiteral("cer_tipo")));
    cer_forma = d.entero(f, d.columna_de(QStringLiteral("cer_forma")));
    tipo = d.entero(f, d.columna_de(QStringLiteral("tipo")));
    return true;
}

template <typename Pasa> data::Opciones TiposDocumento::las_que(Pasa pasa) const
{
    data::Opciones o;
    const data::TablaMemoria& d = *Data;
    const int cc = d.columna_de(kCodigo);
    const int cn = d.columna_de(kNombre);
    for (int f = 0; f < d.cuantas_filas(); ++f)
        if (pasa(d, f)) o.push_back({d.texto(f, cn), d.texto(f, cc)});
    return o;
}

data::Opciones TiposDocumento::opciones(int tip, const QString& accion) const
{
    const int ct = Data->columna_de(QStringLiteral("tipo"));
    const int cr = Data->columna_de(QStringLiteral("correccion"));
    return las_que([&](const data::TablaMemoria& d, int f) {
        bool ok = false;
        const int t = d.entero(f, ct, &ok);
        // Group 0 rows belong to every group, and tip 1 also takes group 10. A tipo that isn't an
        // integer belongs to no group.
        const bool del_grupo = ok && (t == tip || t == 0 || (tip == 1 && t == 10));
        // Action "I" lists the whole group; any other action lists only the rows whose correccion
        // is 1.
        return del_grupo && (accion == QLatin1String("I") || d.entero(f, cr) == 1);
    });
}

data::Opciones TiposDocumento::opciones_origen() const
{
    const int co = Data->columna_de(QStringLiteral("origen"));
    return las_que([co](const data::TablaMemoria& d, int f) { return d.entero(f, co) == 1; });
}

QStringList TiposDocumento::codigos_facturas() const
{
    const int cf = Data->columna_de(QStringLiteral("factura"));
    QStringList codigos;
    for (const data::Opcion& o :
         las_que([cf](const data::TablaMemoria&d, int f) { return d.entero(f, cf) == 1; }))
        codigos << o.codigo.toString();
    return codigos;
}

data::Opciones TiposDocumento::opciones_sin_tipo(int tip) const
{
    const int ct = Data->columna_de(QStringLiteral("tipo"));
    // Rows of group 0 are kept unless tip itself is 0, so this list is not the complement of
    // opciones.
    return las_que([ct, tip](const data::TablaMemoria& d, int f) { return d.entero(f, ct) != tip; });
}

bool TiposDocumento::envio_de_correccion(const QString& cod) const
{
    return es_uno(cod, QStringLiteral("correccion"));
}
bool TiposDocumento::envio_de_documentos(const QString& cod) const
{
    return es_uno(cod, QStringLiteral("documentos"));
}
bool TiposDocumento::es_VUCE(const QString& cod) const
{
    return es_uno(cod, QStringLiteral("vuce"));
}
bool TiposDocumento::imagen_obligatoria(const QString& cod) const
{
    return es_uno(cod, QStringLiteral("imagen"));
}
bool TiposDocumento::es_doc_origen(const QString& cod) const
{
    return es_uno(cod, QStringLiteral("origen"));
}
bool TiposDocumento::es_parcial(const QString& cod) const
{
    return es_uno(cod, QStringLiteral("parcial"));
}

bool TiposDocumento::puede_ir_imagen(const QString& cod) const
{
    const QVariant v = valor_de(cod, QStringLiteral("imagen"));
    // This is looser than imagen_obligatoria: an imagen of 2 allows an image but does not make one
    // obligatory, while null or 0 allows none.
    return !v.isNull() && data::valor_entero(v) != 0;
}

bool TiposDocumento::es_doc_valor(const QString& codigo) const
{
    // The valor column is trimmed first, so " F " counts as freight. Any non-blank value marks a
    // value document, including letters other than F, S and G.
    return !valor_trimmed(codigo).isEmpty();
}
bool TiposDocumento::es_doc_flete(const QString& codigo) const
{
    return valor_trimmed(codigo) == QLatin1String("F");
}
bool TiposDocumento::es_doc_seguro(const QString& codigo) const
{
    return valor_trimmed(codigo) == QLatin1String("S");
}
bool TiposDocumento::es_doc_gastos(const QString& codigo) const
{
    return valor_trimmed(codigo) == QLatin1String("G");
}

} // namespace catalog
