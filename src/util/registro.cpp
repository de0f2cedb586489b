#include "util/registro.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QTextStream>

namespace util
{

namespace
{

QString g_nombre_programa;

const QString kRaiz = QStringLiteral("Software\\Tarvena\\");

struct Defecto {
    const char* nombre;
    const char* valor;
};

// Every default of the installation settings. No password is built in: the database password is
// written into the settings by whoever sets the databases up (scripts/provision --db-password).
constexpr Defecto kDefectos[] = {
    {"DB_USUARIO", "sysdba"},
    {"DB_PASSWORD", ""},
    {"WEBDATA_URL", "http://ws.tarvena.com.uy/ws/wsdata.exe"},
    {"WEB_PLANTILLAS", ""},
    {"HTTPS_CA_EXTRA", ""},
};

QStringList componentes(const QString& ruta)
{
    QStringList out;
    for (const QString& c : ruta.split(QLatin1Char('\\'), Qt::SkipEmptyParts))
        out << c;
    return out;
}

} // namespace

QString nombre_programa()
{
    if (!g_nombre_programa.isEmpty()) return g_nombre_programa;
    const QString env = qEnvironmentVariable("VELMORA_PROGRAMA");
    if (!env.isEmpty()) return env;
    if (QCoreApplication::instance())
        return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    return QStringLiteral("VelmoraFact");
}

void fijo_nombre_programa(const QString& nombre)
{
    g_nombre_programa = nombre;
}

QString clave_programa()
{
    const QString n = nombre_programa();
    if (n.toUpper() == QLatin1String("ZONDAR")) return QStringLiteral("PELDAN");
    return n;
}

QString archivo_registro()
{
    const QString env = qEnvironmentVariable("VELMORA_REGISTRO");
    if (!env.isEmpty()) return env;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Tarvena/registro.ini");
}

QString carpeta_configuracion()
{
    return QFileInfo(archivo_registro()).absolutePath();
}

Registro::Registro() = default;
Registro::~Registro()
{
    if (m_s) m_s->sync();
}

bool Registro::abrir(const QString& ruta, bool crear)
{
#ifdef Q_OS_WIN
    m_s = std::make_unique<QSettings>(QStringLiteral("HKEY_CURRENT_USER"), QSettings::NativeFormat);
#else
    const QString file = archivo_registro();
    // A store that cannot be read is neither read (the program runs on defaults and says so) nor
    // written over (what took its place is not ours to replace).
    if (!problema_registro().isEmpty()) {
        m_s.reset();
        m_open = false;
        return false;
    }
    if (crear) QDir().mkpath(QFileInfo(file).absolutePath());
    m_s = std::make_unique<QSettings>(file, QSettings::IniFormat);
#endif
    // Walk the path matching each component without regard to case.
    for (const QString& comp : componentes(ruta)) {
        QString found;
        for (const QString& g : m_s->childGroups()) {
            if (g.compare(comp, Qt::CaseInsensitive) == 0) {
                found = g;
                break;
            }
        }
        if (found.isEmpty()) {
            if (!crear) {
                m_s.reset();
                m_open = false;
                return false;
            }
            found = comp;
        }
        m_s->beginGroup(found);
    }
    m_open = true;
    return true;
}

QString Registro::real_name(const QString& nombre) const
{
    if (!m_s) return {};
    for (const QString& k : m_s->childKeys())
        if (k.compare(nombre, Qt::CaseInsensitive) == 0) return k;
    return {};
}

bool Registro::existe_valor(const QString& nombre) const
{
    return m_open && !real_name(nombre).isEmpty();
}

QString Registro::leer(const QString& nombre) const
{
    const QString k = real_name(nombre);
    if (k.isEmpty()) return {};
    return m_s->value(k).toString();
}

void Registro::escribir(const QString& nombre, const QString& valor)
{
    if (!m_open) return;
    QString k = real_name(nombre);
    if (k.isEmpty()) k = nombre;
    m_s->setValue(k, valor);
    m_s->sync();
#ifndef Q_OS_WIN
    // The store may hold credentials: only its owner reads it.
    QFile::setPermissions(archivo_registro(), QFile::ReadOwner | QFile::WriteOwner);
#endif
}

void Registro::borrar(const QString& nombre)
{
    const QString k = real_name(nombre);
    if (!k.isEmpty()) {
        m_s->remove(k);
        m_s->sync();
    }
}

QStringList Registro::valores() const
{
    return m_s ? m_s->childKeys() : QStringList();
}

QString leo_registro(const QString& nombre)
{
    const QString clave = clave_programa();
    if (clave.isEmpty()) return {};
    Registro r;
    if (!r.abrir(kRaiz + clave, false)) return {};
    return r.leer(nombre);
}

void escribo_registro(const QString& nombre, const QString& valor)
{
    const QString clave = clave_programa();
    if (clave.isEmpty()) return;
    Registro r;
    if (r.abrir(kRaiz + clave, true)) r.escribir(nombre, valor);
}

namespace
{

// The file that an ini read looks at: a full path as given when it exists; else the same name (the
// program's own ini without one) in the Windows directory. Never the working folder: a file anyone
// left there is no setting.
QString archivo_ini(const QString& archivo)
{
    if (!archivo.isEmpty() && QFileInfo(archivo).isAbsolute() && QFileInfo::exists(archivo)) return archivo;
    const QString nombre =
        archivo.isEmpty() ? nombre_programa() + QStringLiteral(".ini") : QFileInfo(archivo).fileName();
    return directorio_windows() + QLatin1Char('/') + nombre;
}

QStringList lineas_de(const QString& path)
{
    QFile f(path);
    if (!f.exists()) return {};
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        throw ErrorArchivo(QStringLiteral("No se puede leer el archivo %1: %2").arg(path, f.errorString()));
    QTextStream ts(&f);
    QStringList out;
    while (!ts.atEnd())
        out << ts.readLine();
    return out;
}

// The part of a line before its first "=" outside double quotes (a "|" also ends it), quotes removed.
QString parte_clave(const QString& linea, bool& hay_igual)
{
    QString out;
    bool quoted = false;
    hay_igual = false;
    for (QChar c : linea) {
        if (c == QLatin1Char('"')) {
            quoted = !quoted;
            continue;
        }
        if (!quoted && c == QLatin1Char('=')) {
            hay_igual = true;
            break;
        }
        if (!quoted && c == QLatin1Char('|')) break;
        out += c;
    }
    return out;
}

// The scan of an ini file; trim_clave compares the key part trimmed (leo_ini) or as written.
QString escaneo_ini(const QString& path, const QString& seccion, const QString& clave, bool trim_clave,
                    bool* encontrado)
{
    *encontrado = false;
    const QStringList lineas = lineas_de(path);
    const QString marca = (QLatin1Char('[') + seccion + QLatin1Char(']')).toUpper();
    const QString key = clave.toUpper();
    int i = 0;
    while (i < lineas.size() && lineas[i].toUpper() != marca)
        ++i;
    for (++i; i < lineas.size(); ++i) {
        const QString& linea = lineas[i];
        bool hay_igual;
        QString parte = parte_clave(linea, hay_igual);
        if (trim_clave) parte = parte.trimmed();
        if (parte.toUpper() == key) {
            *encontrado = true;
            return linea.mid(clave.length() + 1);
        }
    }
    return {};
}

} // namespace

QString leo_archivo_ini(const QString& archivo, const QString& seccion, const QString& clave)
{
    bool found;
    return escaneo_ini(archivo_ini(archivo), seccion, clave, false, &found);
}

QString leo_ini(const QString& archivo, const QString& seccion, const QString& clave)
{
    const QString ini_name = archivo.isEmpty() ? nombre_programa() : QFileInfo(archivo).completeBaseName();
    Registro r;
    r.abrir(kRaiz + ini_name + QStringLiteral("\\Ini\\") + seccion, true);
    QString valor;
    if (r.existe_valor(clave))
        valor = r.leer(clave);
    else
        r.escribir(clave, QString());
    if (!valor.isEmpty()) return valor;
    bool found = false;
    valor = escaneo_ini(archivo_ini(archivo), seccion, clave, true, &found);
    if (found) r.escribir(clave.toUpper(), valor);
    return valor;
}

QString leo_configuracion(const QString& seccion, const QString& clave)
{
    QString valor;
    {
        Registro r;
        if (r.abrir(kRaiz + nombre_programa().toUpper() + QStringLiteral("\\CFG\\") + seccion, false))
            valor = r.leer(clave);
    }
    if (valor.isEmpty()) valor = leo_archivo_ini(QString(), seccion, clave);
    return valor;
}

QString directorio_temporal()
{
    return leo_configuracion(QStringLiteral("VAN"), QStringLiteral("temporal"));
}

QString directorio_windows()
{
    const QString env = qEnvironmentVariable("VELMORA_WINDIR");
    if (!env.isEmpty()) return env.left(255);
#ifdef Q_OS_WIN
    return qEnvironmentVariable("WINDIR").left(255);
#else
    return QStringLiteral("/etc/tarvena");
#endif
}

QString ajuste_por_defecto(const QString& nombre)
{
    for (const Defecto& d : kDefectos)
        if (nombre.compare(QLatin1String(d.nombre), Qt::CaseInsensitive) == 0)
            return QString::fromUtf8(d.valor);
    return {};
}

QString ajuste(const QString& nombre)
{
    const QString v = leo_registro(nombre);
    return v.isEmpty() ? ajuste_por_defecto(nombre) : v;
}

QString problema_registro()
{
#ifdef Q_OS_WIN
    return {};
#else
    const QString file = archivo_registro();
    QFileInfo fi(file);
    if (!fi.exists()) return {};
    const QString invalida =
        QStringLiteral("La configuracion %1 no es valida; se usan los valores por defecto").arg(file);
    // A folder or a pipe in its place: opening a pipe would wait for a writer forever.
    if (!fi.isFile()) return invalida;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("No se puede leer la configuracion %1 (%2); se usan los valores por defecto")
            .arg(file, f.errorString());
    // A settings file is small text: a large one, NUL bytes or bytes that are no UTF-8 mean some
    // other file took its place.
    constexpr qint64 kMaximo = 1024 * 1024;
    const QByteArray datos = f.read(kMaximo + 1);
    if (datos.size() > kMaximo || datos.contains('\0')) return invalida;
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString texto = utf8.decode(datos); // decoding happens on this conversion
    Q_UNUSED(texto);
    if (utf8.hasError()) return invalida;
    QSettings s(file, QSettings::IniFormat);
    if (s.status() != QSettings::NoError) return invalida;
    return {};
#endif
}

} // namespace util
