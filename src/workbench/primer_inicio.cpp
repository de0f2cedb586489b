/*
 * Sets up the two ODBC data sources named DUA and ADUANA on a first start. creo_bases_demo refuses
 * when either name already exists and checks that the SQLite ODBC driver and the sqlite3 program
 * are present. When the folder has no databases, it runs the provisioning script. It then reads
 * each source's keys from the folder's odbc.ini and adds both through data::agrego_fuentes.
 * uso_fuentes instead copies the keys of two existing sources under the two names. Each returns an
 * empty string on success, or the message of its first failure. Each writes a BASES entry with
 * util::escribo_registro only after the sources were added.
 */
#include "workbench/primer_inicio.h"

#include "data/fuentes_odbc.h"
#include "util/registro.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace workbench
{

namespace
{

const QString kDua = QStringLiteral("DUA");
const QString kAduana = QStringLiteral("ADUANA");
const QString kDriverSqlite = QStringLiteral("SQLite3");

// The script that creates the databases: named by VELMORA_PROVISION, else the installed one.
QString script_provision()
{
    // The variable wins only when it names an executable file, and its canonical path is used.
    // Otherwise the installed script is used; when that is not executable either, the result is
    // empty, which creo_bases_demo reports.
    const QString elegido = qEnvironmentVariable("VELMORA_PROVISION");
    if (!elegido.isEmpty() && QFileInfo(elegido).isExecutable())
        return QFileInfo(elegido).canonicalFilePath();
    const QString instalado = archivo_del_programa(QStringLiteral("scripts/provision"));
    return QFileInfo(instalado).isExecutable() ? instalado : QString();
}

} // namespace

QString archivo_del_programa(const QString& relativo)
{
    // The location relative to the executable is searched first. In a build defining
    // VELMORA_ARBOL_FUENTES, the source tree is searched next. The first file that exists wins and
    // is returned as a canonical path.
    QStringList carpetas{QCoreApplication::applicationDirPath() + QStringLiteral("/../share/velmora")};
#ifdef VELMORA_ARBOL_FUENTES
    carpetas << QStringLiteral(VELMORA_ARBOL_FUENTES);
#endif
    for (const QString& c : carpetas)
        if (const QFileInfo f(QDir(c).filePath(relativo)); f.exists()) return f.canonicalFilePath();
    return {};
}

bool sin_fuentes()
{
    // True only when both names are undefined; one of them defined is not a first start.
    return !data::fuente_definida(kDua) && !data::fuente_definida(kAduana);
}

QString carpeta_demo()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/Tarvena/VelmoraFact");
}

QString creo_bases_demo(const QString& carpeta)
{
    // Refuses when either name is already defined, so an existing entry is never overwritten.
    for (const QString& nombre : {kDua, kAduana})
        if (data::fuente_definida(nombre))
            return QStringLiteral("Ya hay una fuente de datos «%1»: no se cambia").arg(nombre);
    if (!data::driver_instalado(kDriverSqlite))
        return QStringLiteral("Falta el controlador ODBC de SQLite. Instale el paquete libsqliteodbc "
                              "(apt-get install libsqliteodbc) y vuelva a intentar.");
    if (QStandardPaths::findExecutable(QStringLiteral("sqlite3")).isEmpty())
        return QStringLiteral(
            "Falta el programa sqlite3. Instale el paquete sqlite3 (apt-get install sqlite3) "
            "y vuelva a intentar.");
    const QDir dir(carpeta);
    const bool dua = dir.exists(QStringLiteral("dua.sqlite"));
    const bool aduana = dir.exists(QStringLiteral("aduana.sqlite"));
    const QString ini = dir.filePath(QStringLiteral("odbc.ini"));
    // Exactly one of the two database files means the folder is incomplete. It is refused so that
    // the file present is not overwritten by the script.
    if (dua != aduana)
        return QStringLiteral("En %1 hay una sola de las dos bases: no se reemplaza. Muévala a otra carpeta "
                              "y vuelva a intentar.")
            .arg(QDir::toNativeSeparators(carpeta));
    // Databases made earlier are the user's data now: kept as they are.
    if (!dua || !QFileInfo::exists(ini)) {
        // Reached with both databases present but no odbc.ini: refused. With neither database, the
        // script creates them and odbc.ini. With both databases and odbc.ini, this whole block is
        // skipped and the existing files are reused.
        if (dua)
            return QStringLiteral("En %1 hay bases sin su odbc.ini: no se reemplazan.")
                .arg(QDir::toNativeSeparators(carpeta));
        const QString script = script_provision();
        if (script.isEmpty())
            return QStringLiteral("No se encontró el programa que crea las bases (share/velmora/scripts/"
                                  "provision): reinstale el importador.");
        if (!QDir().mkpath(carpeta))
            return QStringLiteral("No se pudo crear la carpeta %1").arg(QDir::toNativeSeparators(carpeta));
        QProcess p;
        // The channels are merged so that readAll below returns the script's output and its errors
        // together, for the message.
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(script, {QStringLiteral("--engine"), QStringLiteral("sqlite"), QStringLiteral("--dir"),
                         carpeta, QStringLiteral("--demo")});
        // Waits up to 300000 ms, that is five minutes. A timeout, a crash or a non-zero exit code
        // all report the script's output, or QProcess's error text when there was none.
        if (!p.waitForFinished(300000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
            const QString salida = QString::fromUtf8(p.readAll()).trimmed();
            return QStringLiteral("No se pudieron crear las bases de demostración: %1")
                .arg(salida.isEmpty() ? p.errorString() : salida);
        }
    }
    QVector<data::FuenteNueva> fuentes;
    // Both names need a section in odbc.ini. The first one missing stops here, before anything is
    // added.
    for (const QString& nombre : {kDua, kAduana}) {
        const auto claves = data::claves_ini(ini, nombre);
        if (claves.isEmpty()) return QStringLiteral("%1 no nombra la base %2").arg(ini, nombre);
        fuentes.push_back({nombre, claves});
    }
    QString motivo;
    // Both sources are added in a single call; when it fails, its reason is returned unchanged.
    if (!data::agrego_fuentes(fuentes, &motivo)) return motivo;
    util::escribo_registro(QStringLiteral("BASES"), QStringLiteral("demo %1").arg(carpeta));
    return {};
}

QString uso_fuentes(const QString& dua, const QString& aduana, QString* aviso)
{
    if (dua.isEmpty() || aduana.isEmpty()) return QStringLiteral("Falta elegir las dos fuentes de datos");
    // The comparison ignores case, so two names differing only in case count as the same source.
    if (dua.compare(aduana, Qt::CaseInsensitive) == 0)
        return QStringLiteral("DUA y ADUANA son bases distintas: elija dos fuentes de datos distintas");
    QVector<data::FuenteNueva> fuentes;
    for (const auto& [nombre, origen] : {std::pair{kDua, dua}, std::pair{kAduana, aduana}}) {
        const auto claves = data::claves_fuente(origen);
        // The keys are copied from the chosen existing source. An unknown source name yields an
        // empty set, which stops here before anything is added.
        if (claves.isEmpty()) return QStringLiteral("No hay una fuente de datos «%1»").arg(origen);
        fuentes.push_back({nombre, claves});
    }
    QString motivo;
    if (!data::agrego_fuentes(fuentes, &motivo, aviso)) return motivo;
    util::escribo_registro(QStringLiteral("BASES"), QStringLiteral("DUA=%1 ADUANA=%2").arg(dua, aduana));
    return {};
}

} // namespace workbench
