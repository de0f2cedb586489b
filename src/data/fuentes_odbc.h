#pragma once
// The ODBC configuration files as unixODBC reads them: the user's data sources ($ODBCINI, else
// ~/.odbc.ini), the system's ($ODBCSYSINI/odbc.ini, else /etc/odbc.ini) and the installed drivers
// (odbcinst.ini beside the system's file). Read here without the driver manager, which keeps what
// it read once for the whole process.
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>

namespace data
{

QString archivo_fuentes_usuario();
QString archivo_fuentes_sistema();
QString archivo_drivers();

// One value of an ini file; sections and keys without regard to case; empty when absent.
QString valor_ini(const QString& archivo, const QString& seccion, const QString& clave);
// The key/value lines of a section, in file order; empty when the section is absent.
QVector<QPair<QString, QString>> claves_ini(const QString& archivo, const QString& seccion);

// Whether a data source of this name is defined, in the user's file or the system's.
bool fuente_definida(const QString& nombre);
// The data sources defined in both files, the user's first, each name once.
QStringList fuentes_definidas();
// The keys of a data source as defined (the user's file wins); empty when it is not defined.
QVector<QPair<QString, QString>> claves_fuente(const QString& nombre);
// Whether odbcinst.ini names a driver of this name.
bool driver_instalado(const QString& driver);

struct FuenteNueva {
    QString nombre;
    QVector<QPair<QString, QString>> claves; // Driver first
};
// Adds data sources to the user's file, appended after what it holds, with their entries under
// "[ODBC Data Sources]" left to the driver line. Nothing is written when one of the names is
// defined already (in either file) or the file cannot be written: false, and *motivo says why.
// A file that receives a password is made its owner's alone; *aviso then says so.
bool agrego_fuentes(const QVector<FuenteNueva>& fuentes, QString* motivo, QString* aviso = nullptr);

} // namespace data
