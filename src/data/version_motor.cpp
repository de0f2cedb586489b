/*
 * Asks SQLite for its version through a temporary in-memory connection under a name of its own,
 * then removes that connection.
 */
#include "data/version_motor.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

namespace data
{

QString version_sqlite()
{
    const QString driver = QStringLiteral("QSQLITE");
    if (!QSqlDatabase::isDriverAvailable(driver)) return {};
    const QString nombre = QStringLiteral("_version_sqlite");
    QString version;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(driver, nombre);
        db.setDatabaseName(QStringLiteral(":memory:"));
        if (db.open()) {
            QSqlQuery q(db);
            if (q.exec(QStringLiteral("select sqlite_version()")) && q.next())
                version = q.value(0).toString();
        }
    }
    // The inner scope has already destroyed the database handle and query, since Qt warns when a
    // connection still in use is removed.
    QSqlDatabase::removeDatabase(nombre);
    return version;
}

} // namespace data
