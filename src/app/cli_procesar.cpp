#include "app/cli_procesar.h"

#include "app/linea_comandos.h"
#include "data/listas.h"
#include "util/registro.h"
#include "workbench/contexto.h"
#include "workbench/importador.h"
#include "workbench/reglas.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cmath>
#include <cstdio>

namespace app {

namespace {

QString js(const QString& s)
{
    QString o;
    o.reserve(s.size() + 2);
    o += QLatin1Char('"');
    for (QChar c : s) {
        switch (c.unicode()) {
        case '"':
            o += QLatin1String("\\\"");
            break;
        case '\\':
            o += QLatin1String("\\\\");
            break;
        case '\n':
            o += QLatin1String("\\n");
            break;
        case '\r':
            o += QLatin1String("\\r");
            break;
        case '\t':
            o += QLatin1String("\\t");
            break;
        default:
            if (c.unicode() < 0x20)
                o += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                o += c;
        }
    }
    o += QLatin1Char('"');
    return o;
}

QString jb(bool b) { return b ? QStringLiteral("true") : QStringLiteral("false"); }

QString jn(double d)
{
    if (!std::isfinite(d))
        return QStringLiteral("null");
    if (d == std::floor(d) && std::fabs(d) < 1e15)
        return QString::number(qint64(d));
    return QString::number(d, 'g', 17 - 2).contains(QLatin1Char('e')) ? QString::number(d, 'g', 17)
                                                                        : QString::number(d, 'g', 15);
}

QString linea_json(const workbench::LineaImportada& it)
{
    QStringList f;
    f << QStringLiteral("\"Codigo\":") + js(it.codigo) << QStringLiteral("\"Descripcion\":") + js(it.descripcion)
      << QStringLiteral("\"ncm\":") + js(it.ncm) << QStringLiteral("\"ncmValido\":") + jb(it.ncm_valido)
      << QStringLiteral("\"ncmCambiado\":") + jb(it.ncm_cambiado) << QStringLiteral("\"ncmExcel\":") + js(it.ncm_excel)
      << QStringLiteral("\"NcmCompleto\":") + jb(it.ncm_completo) << QStringLiteral("\"Cantidad\":") + jn(it.cantidad)
      << QStringLiteral("\"Valor\":") + jn(it.valor) << QStringLiteral("\"Origen\":") + QString::number(it.origen)
      << QStringLiteral("\"OrigenValido\":") + jb(it.origen_valido) << QStringLiteral("\"Mercosur\":") + jb(it.mercosur)
      << QStringLiteral("\"NombreOrigen\":") + js(it.nombre_origen)
      << QStringLiteral("\"Mercaderia\":") + QString::number(it.mercaderia) << QStringLiteral("\"DNI\":") + js(it.nombre_dni)
      << QStringLiteral("\"GenericoDNI\":") + QString::number(it.generico_dni) << QStringLiteral("\"Error\":") + js(it.error)
      << QStringLiteral("\"CodError\":") + QString::number(it.cod_error);
    return QLatin1Char('{') + f.join(QLatin1Char(',')) + QLatin1Char('}');
}

int falla(const QString& msg, int rc)
{
    std::fprintf(stderr, "%s\n", msg.toUtf8().constData());
    return rc;
}

struct Opciones {
    QString archivo, proveedor, moneda, lugar, condicion = QStringLiteral("FOB"), fecha;
    bool ingresar = false;
};

} // namespace

static int corro(const Opciones& o)
{
    // Runs on defaults; says why on the error output, as the window says it in a message.
    if (const QString problema = util::problema_registro(); !problema.isEmpty())
        std::fprintf(stderr, "Aviso: %s\n", problema.toUtf8().constData());
    workbench::Contexto contexto;
    if (!contexto.conexiones().abiertas())
        return falla(QStringLiteral("Error: no se pudo abrir la base de datos (") +
                         contexto.conexiones().estado() + QLatin1Char(')'),
                     2);
    data::ListaMemoria provs, mons;
    workbench::cargo_listas(contexto.catalogos(), provs, mons);
    const int ip = provs.Textos().indexOf(o.proveedor);
    if (ip < 0)
        return falla(QStringLiteral("Error: proveedor desconocido: ") + o.proveedor, 2);
    const int prov = provs.Objeto(ip).toInt();
    if (!o.moneda.isEmpty() && !mons.Textos().contains(o.moneda))
        return falla(QStringLiteral("Error: moneda desconocida: ") + o.moneda, 2);
    if (!QFileInfo(o.archivo).isFile())
        return falla(QStringLiteral("Error: No se encontro el archivo ") + o.archivo, 2);

    workbench::Importador imp(contexto);
    workbench::FacturasImportadas facturas;
    try {
        imp.leo_libro(o.archivo, prov, facturas, {}, QDate::currentDate());
    } catch (const workbench::ErrorImportacion& e) {
        return falla(QStringLiteral("Error: ") + e.mensaje(), 2);
    }
    int rc = 0;
    QStringList fs;
    for (int k = 0; k < facturas.Count(); ++k) {
        workbench::FacturaImportada& f = facturas.get_item(k);
        try {
            imp.preparo(f, prov);
        } catch (const workbench::ErrorImportacion& e) {
            return falla(QStringLiteral("Error: ") + e.mensaje(), 2);
        }
        const workbench::EstadoBotones b = workbench::habilito_botones(f);
        QString extra;
        if (o.ingresar && b.ingresar) {
            workbench::CabezalFactura c{o.proveedor, o.moneda, o.condicion, o.lugar,
                                 o.fecha.isEmpty() ? QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")) : o.fecha};
            try {
                const int cod = imp.guardo(f, prov, c, {});
                f.existe = true;
                extra = QStringLiteral(",\"Guardada\":") + QString::number(cod);
            } catch (const workbench::ErrorImportacion& e) {
                extra = QStringLiteral(",\"Fallo\":") + js(e.mensaje());
                rc = 1;
            }
        }
        QStringList ls;
        for (int i = 0; i < f.lineas.Count(); ++i)
            ls << linea_json(f.lineas.get_item(i));
        fs << QStringLiteral("{\"Numero\":") + js(f.numero) + QStringLiteral(",\"Existe\":") + jb(f.existe) +
                  QStringLiteral(",\"Ingresar\":") + jb(b.ingresar) + QStringLiteral(",\"Errores\":") + jb(b.errores) +
                  QStringLiteral(",\"Lineas\":[") + ls.join(QLatin1Char(',')) + QLatin1Char(']') + extra +
                  QLatin1Char('}');
    }
    const QString out = QStringLiteral("{\"proveedor\":") + QString::number(prov) + QStringLiteral(",\"facturas\":[") +
                        fs.join(QLatin1Char(',')) + QStringLiteral("]}\n");
    std::fputs(out.toUtf8().constData(), stdout);
    return rc;
}

int cli_procesar(const LineaDeComandos& linea)
{
    Opciones o;
    o.archivo = linea.valor("procesar");
    o.proveedor = linea.valor("proveedor");
    o.moneda = linea.valor("moneda");
    o.lugar = linea.valor("lugar");
    if (linea.tiene("condicion"))
        o.condicion = linea.valor("condicion");
    o.fecha = linea.valor("fecha");
    o.ingresar = linea.tiene("ingresar");
    if (o.archivo.isEmpty() || !linea.tiene("proveedor"))
        return falla(QStringLiteral("Uso: VelmoraFact --procesar ARCHIVO --proveedor NOMBRE [--moneda NOMBRE] "
                                    "[--lugar TEXTO] [--condicion TEXTO] [--fecha dd/MM/yyyy] [--ingresar]"),
                     2);
    if (!o.fecha.isEmpty() && !QDate::fromString(o.fecha, QStringLiteral("dd/MM/yyyy")).isValid())
        return falla(QStringLiteral("Error: fecha invalida: ") + o.fecha, 2);
    return corro(o);
}

} // namespace app
