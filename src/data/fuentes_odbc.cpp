/*
 * Reads ODBC data source definitions from unixODBC's ini files and appends new ones. The files are
 * the user file (ODBCINI or ~/.odbc.ini), the system odbc.ini and the driver list, both of the
 * latter under ODBCSYSINI or /etc. Every lookup rereads the files from disk and matches section
 * and key names without regard to case. The user file is searched before the system file, so a
 * user source hides a system source of the same name. agrego_fuentes only appends to the user
 * file, refuses names already defined in either file, and replaces the file whole.
 */
#include "data/fuentes_odbc.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextStream>

namespace data
{

namespace
{

bool es_seccion(const QString& linea)
{
    return linea.startsWith(QLatin1Char('[')) && linea.endsWith(QLatin1Char(']'));
}

QString nombre_seccion(const QString& linea)
{
    // Drops the brackets and the blanks inside them: "[ Ventas ]" gives "Ventas".
    return linea.mid(1, linea.size() - 2).trimmed();
}

QStringList lineas_de(const QString& archivo)
{
    QFile f(archivo);
    // A missing or unreadable file reads as no lines, so every lookup treats it as empty.
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
    QStringList out;
    QTextStream ts(&f);
    while (!ts.atEnd())
        out << ts.readLine();
    return out;
}

QString dir_sistema()
{
    const QString dir = qEnvironmentVariable("ODBCSYSINI");
    return dir.isEmpty() ? QStringLiteral("/etc") : dir;
}

// Sections that are the driver manager's own, not data sources.
bool seccion_de_fuente(const QString& s)
{
    return s.compare(QLatin1String("ODBC Data Sources"), Qt::CaseInsensitive) != 0 &&
           s.compare(QLatin1String("ODBC"), Qt::CaseInsensitive) != 0;
}

// Data-source section names in file order, with the driver manager's own sections left out;
// duplicates are kept.
QStringList secciones(const QString& archivo)
{
    QStringList out;
    for (const QString& l : lineas_de(archivo)) {
        const QString t = l.trimmed();
        if (es_seccion(t) && seccion_de_fuente(nombre_seccion(t))) out << nombre_seccion(t);
    }
    return out;
}

} // namespace

QString archivo_fuentes_usuario()
{
    // ODBCINI names the user file outright; without it, the file is ~/.odbc.ini.
    const QString env = qEnvironmentVariable("ODBCINI");
    if (!env.isEmpty()) return env;
    return QDir::homePath() + QStringLiteral("/.odbc.ini");
}

QString archivo_fuentes_sistema()
{
    return dir_sistema() + QStringLiteral("/odbc.ini");
}

QString archivo_drivers()
{
    // ODBCINSTINI is a file name inside the system directory, not a full path.
    const QString nombre = qEnvironmentVariable("ODBCINSTINI");
    return dir_sistema() + QLatin1Char('/') + (nombre.isEmpty() ? QStringLiteral("odbcinst.ini") : nombre);
}

// Gathers the pairs of every section with that name, in file order, so a section repeated later
// adds its pairs again. A line with no "=", or one that starts with it, is dropped. "Driver =
// SQLite3" gives (Driver, SQLite3).
QVector<QPair<QString, QString>> claves_ini(const QString& archivo, const QString& seccion)
{
    QVector<QPair<QString, QString>> out;
    bool dentro = false;
    for (const QString& l : lineas_de(archivo)) {
        const QString t = l.trimmed();
        if (t.isEmpty() || t.startsWith(QLatin1Char(';')) || t.startsWith(QLatin1Char('#'))) continue;
        if (es_seccion(t)) {
            dentro = nombre_seccion(t).compare(seccion, Qt::CaseInsensitive) == 0;
            continue;
        }
        const int igual = t.indexOf(QLatin1Char('='));
        if (dentro && igual > 0) out.push_back({t.left(igual).trimmed(), t.mid(igual + 1).trimmed()});
    }
    return out;
}

QString valor_ini(const QString& archivo, const QString& seccion, const QString& clave)
{
    // When a key repeats, the first one wins.
    for (const auto& [k, v] : claves_ini(archivo, seccion))
        if (k.compare(clave, Qt::CaseInsensitive) == 0) return v;
    return {};
}

bool fuente_definida(const QString& nombre)
{
    return fuentes_definidas().contains(nombre, Qt::CaseInsensitive);
}

// User file first, then system. A name found in both is listed once, in the spelling found first.
QStringList fuentes_definidas()
{
    QStringList out;
    for (const QString& archivo : {archivo_fuentes_usuario(), archivo_fuentes_sistema()})
        for (const QString& s : secciones(archivo))
            if (!out.contains(s, Qt::CaseInsensitive)) out << s;
    return out;
}

QVector<QPair<QString, QString>> claves_fuente(const QString& nombre)
{
    // Keys come from the first file that defines the source, not merged, so a user definition
    // hides the whole system one.
    for (const QString& archivo : {archivo_fuentes_usuario(), archivo_fuentes_sistema()})
        if (secciones(archivo).contains(nombre, Qt::CaseInsensitive)) return claves_ini(archivo, nombre);
    return {};
}

bool driver_instalado(const QString& driver)
{
    // Installed only means a section of that name in the driver file; the driver's library is not
    // checked.
    return secciones(archivo_drivers()).contains(driver, Qt::CaseInsensitive);
}

bool agrego_fuentes(const QVector<FuenteNueva>& fuentes, QString* motivo, QString* aviso)
{
    auto falla = [&](const QString& m) {
        if (motivo) *motivo = m;
        return false;
    };
    // Every name is checked before anything is written, so one clash leaves the file untouched and
    // motivo names that source.
    for (const FuenteNueva& f : fuentes)
        if (fuente_definida(f.nombre))
            return falla(QStringLiteral("Ya hay una fuente de datos «%1»: no se cambia").arg(f.nombre));
    const QString archivo = archivo_fuentes_usuario();
    QStringList lineas = lineas_de(archivo);
    // An existing non-empty file that yields no lines could not be read, and writing now would
    // drop its contents.
    if (QFileInfo::exists(archivo) && lineas.isEmpty() && QFileInfo(archivo).size() > 0)
        return falla(QStringLiteral("No se pudo leer %1").arg(archivo));
    // Trailing blank lines go, so each addition is set off by exactly one blank line.
    while (!lineas.isEmpty() && lineas.last().trimmed().isEmpty())
        lineas.removeLast();
    // unixODBC lists a file's sources under [ODBC Data Sources]; ours go at its end, or in a new one.
    int lista = -1;
    // When there are several [ODBC Data Sources] headers, the last one is used.
    for (int i = 0; i < lineas.size(); ++i)
        if (es_seccion(lineas.at(i).trimmed()) &&
            nombre_seccion(lineas.at(i).trimmed())
                    .compare(QLatin1String("ODBC Data Sources"), Qt::CaseInsensitive) == 0)
            lista = i;
    QStringList entradas;
    for (const FuenteNueva& f : fuentes) {
        QString driver;
        // The listing line carries the source's Driver key, the last one if it repeats or empty if
        // there is none: "Ventas = SQLite3".
        for (const auto& [k, v] : f.claves)
            if (k.compare(QLatin1String("Driver"), Qt::CaseInsensitive) == 0) driver = v;
        entradas << f.nombre + QStringLiteral(" = ") + driver;
    }
    if (lista >= 0) {
        // fin walks to the next header and then back over blank lines, so the new entries follow
        // the list's last entry, before any blank gap.
        int fin = lista + 1;
        while (fin < lineas.size() && !es_seccion(lineas.at(fin).trimmed()))
            ++fin;
        while (fin > lista + 1 && lineas.at(fin - 1).trimmed().isEmpty())
            --fin;
        for (int i = 0; i < entradas.size(); ++i)
            lineas.insert(fin + i, entradas.at(i));
    } else {
        // No list yet: a new one goes at the end of the file, after a blank line when the file has
        // content.
        if (!lineas.isEmpty()) lineas << QString();
        lineas << QStringLiteral("[ODBC Data Sources]") << entradas;
    }
    // Each source's own section follows, its keys written in the given order as "key = value".
    for (const FuenteNueva& f : fuentes) {
        lineas << QString() << QLatin1Char('[') + f.nombre + QLatin1Char(']');
        for (const auto& [k, v] : f.claves)
            lineas << k + QStringLiteral(" = ") + v;
    }
    // A user file named by ODBCINI may sit in a directory that does not exist yet.
    QDir().mkpath(QFileInfo(archivo).absolutePath());
    const bool nuevo = !QFileInfo::exists(archivo);
    // Written whole or not at all: a half-written file would lose the user's other sources.
    QSaveFile salida(archivo);
    // QSaveFile writes to a temporary file; commit replaces the real file only when everything was
    // written.
    if (!salida.open(QIODevice::WriteOnly | QIODevice::Text))
        return falla(QStringLiteral("No se pudo escribir %1: %2").arg(archivo, salida.errorString()));
    salida.write((lineas.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    if (!salida.commit())
        return falla(QStringLiteral("No se pudo escribir %1: %2").arg(archivo, salida.errorString()));
    // A data source may carry a login: a file made here is the user's alone, and so is one that now
    // holds a password, whatever it allowed before.
    bool con_clave = false;
    // A source with a non-empty Password or PWD key counts as holding a login.
    for (const FuenteNueva& f : fuentes)
        for (const auto& [k, v] : f.claves)
            if (!v.isEmpty() && (k.compare(QLatin1String("Password"), Qt::CaseInsensitive) == 0 ||
                                 k.compare(QLatin1String("PWD"), Qt::CaseInsensitive) == 0))
                con_clave = true;
    const QFileDevice::Permissions solo_dueno = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    // A new file, or one now holding a password, is set to owner read and write only. Failing to
    // do that is an error only when there is a password, and by then the file is already written.
    if (nuevo || con_clave) {
        const QFileDevice::Permissions otros = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                               QFileDevice::ReadOther | QFileDevice::WriteOther;
        // era_abierto: group or others could read or write the file before this change.
        const bool era_abierto = !nuevo && (QFile::permissions(archivo) & otros);
        if (!QFile::setPermissions(archivo, solo_dueno) && con_clave)
            return falla(
                QStringLiteral("%1 guarda ahora una contraseña y no se pudo dejar solo para su dueño: "
                               "quite la contraseña de la fuente o cambie los permisos del archivo")
                    .arg(archivo));
        // The notice is given only when a password turned an open file private; a new file is
        // narrowed without one.
        if (con_clave && era_abierto && aviso)
            *aviso = QStringLiteral("%1 guarda ahora la contraseña de una base de datos: desde ahora solo su "
                                    "dueño puede leerlo.")
                         .arg(archivo);
    }
    return true;
}

} // namespace data
