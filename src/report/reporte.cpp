#include "report/reporte.h"

#include "data/base.h"
#include "data/transaccion.h"
#include "util/archivos.h"
#include "util/cliente_https.h"
#include "util/errores.h"
#include "util/registro.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QUrl>
#include <QXmlStreamReader>

// The templates shipped inside the program (a static library registers its resources by hand).
static void inicio_recursos()
{
    Q_INIT_RESOURCE(reportes);
}

namespace report
{

namespace
{

bool g_permitir_abrir = true;

// A template name is a plain file name: it becomes part of a path and of an address.
void verifico_nombre(const QString& nombre)
{
    static const QRegularExpression valido(QStringLiteral("^[A-Za-z0-9_][A-Za-z0-9_ .-]{0,59}$"));
    if (!valido.match(nombre).hasMatch() || nombre.contains(QLatin1String("..")))
        throw ErrorReporte(QStringLiteral("Nombre de plantilla invalido: %1").arg(nombre.left(80)));
}

// Whether downloaded bytes are a template this engine can read.
bool plantilla_valida(const QByteArray& bytes)
{
    try {
        Plantilla::leo(bytes);
        return true;
    } catch (const ErrorReporte&) {
        return false;
    }
}

// A stored template another program wrote in its own format (the old report designer's, binary or
// XML under another root) rather than one of this engine, damaged or not.
bool plantilla_ajena(const QByteArray& bytes)
{
    if (bytes.trimmed().isEmpty()) return false;
    QXmlStreamReader x(bytes);
    while (!x.atEnd()) {
        if (x.readNext() == QXmlStreamReader::StartElement) return x.name() != QLatin1String("plantilla");
    }
    return true;
}

// Each template found to be another program's is reported once a run.
QSet<QString> g_ajenas_avisadas;

} // namespace

Reporte::Reporte(data::Conexion* almacen)
    : bd(almacen ? std::make_unique<data::Base>(almacen) : nullptr), extension(QStringLiteral("FR3")),
      cliente_web(std::make_unique<util::ClienteHttps>())
{
}

Reporte::~Reporte() = default;

void Reporte::permito_abrir(bool permitir)
{
    g_permitir_abrir = permitir;
}

void Reporte::nuevo()
{
    reporte.Clear();
    libero_datasets();
    sin_copia = true;
    reporte.ClearPreparedPages();
    contenido.clear();
    extension = QStringLiteral("FR3");
    archivo.clear();
    exportado = false;
}

QString Reporte::direccion_web(const QString& nombre)
{
    QString carpeta = util::ajuste(QStringLiteral("WEB_PLANTILLAS")).trimmed();
    if (!carpeta.startsWith(QLatin1String("https://"), Qt::CaseInsensitive)) return {};
    if (!carpeta.endsWith(QLatin1Char('/'))) carpeta += QLatin1Char('/');
    return carpeta + QString::fromLatin1(QUrl::toPercentEncoding(util::nombre_programa())) +
           QLatin1Char('/') + QString::fromLatin1(QUrl::toPercentEncoding(nombre)) + QStringLiteral(".fr3");
}

QByteArray Reporte::plantilla_incorporada(const QString& nombre)
{
    inicio_recursos();
    QFile f(QStringLiteral(":/plantillas/") + nombre + QStringLiteral(".fr3"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList Reporte::trozos(const QString& texto)
{
    QStringList out;
    for (qsizetype i = 0; i < texto.size(); i += kLargoTrozo)
        out << texto.mid(i, kLargoTrozo);
    if (out.isEmpty()) out << QString();
    return out;
}

int Reporte::doy_codigo_plantilla(const QString& nombre)
{
    if (!bd) return -1;
    int codigo = 0;
    if (const auto f = bd->fila({QStringLiteral("select cod,extension from REPORT01"),
                                 QStringLiteral("where nombre=") + bd->cito(nombre)})) {
        codigo = f->entero("cod");
        if (codigo > 0) extension = f->texto("extension").trimmed();
    }
    return codigo;
}

QString Reporte::copia_de_usuario(const QString& nombre)
{
    return util::carpeta_configuracion() + QStringLiteral("/plantillas/") + nombre + QStringLiteral(".fr3");
}

bool Reporte::descargo_plantilla(const QString& nombre, bool* de_la_web)
{
    QByteArray bytes;
    bool ok = false;
    const QString url = direccion_web(nombre);
    if (!url.isEmpty()) {
        QIODevice& s = cliente_web->GetStream(url);
        bytes = s.read(Plantilla::kMaxBytes + 1);
        // Only a template this engine reads is kept; anything else counts as a failed download.
        ok = cliente_web->httpRes == 200 && plantilla_valida(bytes);
    }
    if (de_la_web) *de_la_web = ok;
    if (!ok) {
        bytes = plantilla_incorporada(nombre);
        ok = !bytes.isEmpty();
    }
    if (!ok) return false;
    const QString texto = QString::fromLatin1(bytes.toBase64());
    if (!bd) {
        contenido = bytes;
        return true;
    }
    // The row and its chunks are written together: a half-written template is never left behind.
    data::Transaccion transaccion(bd->conexion());
    int codigo = doy_codigo_plantilla(nombre);
    if (codigo == 0) codigo = bd->proximo_codigo(QStringLiteral("REPORT01"), 0, QStringLiteral("Cod"));
    bd->ejecuto({QStringLiteral("update REPORT01 set "),
                 QStringLiteral("nombre=") + bd->cito(nombre) + QLatin1Char(','),
                 QStringLiteral("extension=") + bd->cito(QStringLiteral("FR3")),
                 QStringLiteral("where cod=") + data::n(codigo)});
    salvo_plantilla(codigo, texto);
    transaccion.confirmo();
    return true;
}

void Reporte::salvo_plantilla(int codigo, const QString& texto)
{
    bd->ejecuto({QStringLiteral("delete from REPORT02"), QStringLiteral("where cod=") + data::n(codigo)});
    const QStringList partes = trozos(texto);
    for (int k = 0; k < partes.size(); ++k)
        bd->ejecuto({QStringLiteral("insert into REPORT02 (cod,orden,texto) values ("),
                     data::n(codigo) + QLatin1Char(','), data::n(k + 1) + QLatin1Char(','),
                     bd->cito(partes.at(k)) + QLatin1Char(')')});
}

void Reporte::leo_plantilla(const QString& nombre)
{
    const int codigo = doy_codigo_plantilla(nombre);
    QByteArray texto;
    bd->recorro({QStringLiteral("select texto from REPORT02"), QStringLiteral("where cod=") + data::n(codigo),
                 QStringLiteral("order by orden")},
                [&](const data::Fila& f) { texto += f.texto("texto").trimmed().toLatin1(); });
    contenido.clear();
    // A damaged store decodes to nothing, which preparing reports as an invalid template.
    const auto r = QByteArray::fromBase64Encoding(texto, QByteArray::AbortOnBase64DecodingErrors);
    if (r) contenido = *r;
}

void Reporte::cargo_plantilla(const QString& nombre)
{
    verifico_nombre(nombre);
    plantilla = nombre;
    if (bd) {
        if (doy_codigo_plantilla(nombre) == 0) descargo_plantilla(nombre);
        leo_plantilla(nombre);
    } else if (contenido.isEmpty()) {
        // Without a store: the user's own copy, else the office's web folder (kept as that copy),
        // else the built-in one. Never a file of the working folder: whoever can leave a file
        // there would choose what is printed.
        QFile f(copia_de_usuario(nombre));
        bool de_la_web = false;
        if (f.exists()) {
            if (f.open(QIODevice::ReadOnly)) contenido = f.read(Plantilla::kMaxBytes + 1);
        } else if (descargo_plantilla(nombre, &de_la_web) && de_la_web) {
            QDir().mkpath(QFileInfo(f.fileName()).absolutePath());
            util::escribo_archivo_entero(f.fileName(), contenido);
        }
    }
    // Another program's template under this name is left as it is, for that program; this one
    // prints with its own.
    if (plantilla_ajena(contenido)) {
        const QByteArray propia = plantilla_incorporada(nombre);
        if (!propia.isEmpty()) {
            contenido = propia;
            if (!g_ajenas_avisadas.contains(nombre)) {
                g_ajenas_avisadas.insert(nombre);
                util::muestro_mensaje_error(
                    QStringLiteral("La plantilla «%1» guardada no es de este programa: se imprime con la "
                                   "plantilla incorporada y la guardada no se modifica.")
                        .arg(nombre));
            }
        }
    }
    libero_datasets();
}

void Reporte::set_descripcion(const QString& texto)
{
    descripcion = texto;
    if (!bd) return;
    const int codigo = doy_codigo_plantilla(plantilla);
    if (codigo <= 0) return;
    bd->ejecuto({QStringLiteral("update REPORT01 set "), QStringLiteral("descripcion=") + bd->cito(texto),
                 QStringLiteral("where cod=") + data::n(codigo)});
}

void Reporte::set_directorio(const QString& dir)
{
    directorio = dir;
    if (!directorio.isEmpty() && !directorio.endsWith(QLatin1Char('/')) &&
        !directorio.endsWith(QLatin1Char('\\')))
        directorio += QDir::separator();
}

void Reporte::set_archivo(const QString& nombre)
{
    archivo = nombre;
}

bool Reporte::preparo()
{
    for (int i = 0; i < datasets.Count(); ++i)
        datasets.get_item(i)->armo_datos(directorio, sin_copia);
    if (extension != QLatin1String("FR3")) return false;
    if (contenido.isEmpty()) throw ErrorReporte(QStringLiteral("Plantilla invalida"));
    reporte.LoadFromStream(contenido);
    return reporte.PrepareReport([this](const QString& nombre) -> const TablaPaquete* {
        const DatasetReporte* d = datasets.busco(nombre);
        return d ? &d->Tabla : nullptr;
    });
}

QString Reporte::exporto_pdf()
{
    exportado = false;
    if (archivo.isEmpty()) archivo = plantilla;
    if (archivo.isEmpty()) return {};
    const QString ruta = directorio + archivo + QStringLiteral(".pdf");
    if (QFileInfo::exists(ruta) && !QFile::remove(ruta)) {
        util::muestro_mensaje_error(QStringLiteral("Archivo Destino ya existe y no pudo ser eliminado\r"
                                                   "Probablemente este abierto por alguna aplicacion\r"
                                                   "Archivo: ") +
                                    ruta);
        return ruta;
    }
    if (reporte.PreparedPages() == 0)
        return ruta; // nothing prepared (a template of another kind): nothing to write
    if (!reporte.ExportPdf(ruta, descripcion.isEmpty() ? plantilla : descripcion)) {
        util::muestro_mensaje_error(QStringLiteral("No se pudo escribir el archivo\rArchivo: ") + ruta);
        return ruta;
    }
    exportado = true;
    if (abrir && g_permitir_abrir)
        QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(ruta).absoluteFilePath()));
    return ruta;
}

} // namespace report
