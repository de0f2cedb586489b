/*
 * Implements the key and schema methods of Consulta: reserving the next free code, adding a column
 * on demand, writing one value to every row, and a per-table stamp kept in TABLESUPDATE. Several
 * methods reuse the query's own statement list, so they close the query and clear m_sql before
 * building their text, and whatever the query held before the call is lost. marco_vigencia writes
 * a table's stamp and datos_vigentes reads it back, comparing it with LastUpdate, the newest stamp
 * this query has seen.
 */
#include "data/consulta.h"
#include "data/sentencias.h"

namespace data
{

namespace
{

// Seventeen digits, year first and fixed width, so comparing two such stamps as strings follows
// time order.
QString ahora_sello()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmsszzz"));
}

} // namespace

// ---- keys and schema -----------------------------------------------------------------------

int Consulta::ProximoCodigo(const QString& Tabla, int ValorID, const QString& nombre_clave)
{
    // Reserves a key by inserting a row that holds only that key. MAX+1 is read once, and on each
    // failed insert the candidate goes up by one.
    Close();
    m_sql.clear();
    m_sql << QStringLiteral("SELECT MAX(") + nombre_clave + QStringLiteral(") AS MaxCodigo From ") + Tabla;
    Open();
    int candidato = FieldByName(QStringLiteral("MaxCodigo")).AsInteger() + 1;
    // A given ValorID is forced: any row with that key is deleted and a bare row with it is
    // inserted, and the id is returned whatever MAX was.
    if (ValorID != 0) {
        Close();
        m_sql.clear();
        m_sql << QStringLiteral("delete from ") + Tabla
              << QStringLiteral("where ") + nombre_clave + QStringLiteral(" = ") + QString::number(ValorID);
        ExecSQL();
        Close();
        m_sql.clear();
        m_sql << QStringLiteral("INSERT INTO ") + Tabla + QStringLiteral(" (") + nombre_clave +
                     QStringLiteral(") Values (")
              << QString::number(ValorID) + QStringLiteral(")");
        ExecSQL();
        Close();
        m_sql.clear();
        return ValorID;
    }
    // Worked case: MAX is 41, so 42 is tried; if that insert throws, 43 comes next. Once
    // kMaxIntentosCodigo attempts have failed, the engine's last error is rethrown.
    for (int intento = 1;; ++intento) {
        Close();
        m_sql.clear();
        m_sql << QStringLiteral("INSERT INTO ") + Tabla + QStringLiteral(" (") + nombre_clave +
                     QStringLiteral(") Values (")
              << QString::number(candidato) + QStringLiteral(")");
        try {
            ExecSQL();
            return candidato;
        } catch (const ErrorBaseDatos&) {
            if (intento >= kMaxIntentosCodigo) throw;
            ++candidato;
        }
    }
}

// Same reservation as ProximoCodigo, but it runs through corro and leaves m_sql alone. It also
// rereads MAX on every attempt instead of adding one, so a key another row took in the meantime is
// skipped. Web access returns 0 and reserves nothing.
int Consulta::ProximoCodigoNombre(const QString& Tabla, const QString& campo, int ValorID)
{
    if (m_tipo == Acceso::Web) return 0;
    auto run = [&](const QString& sql) {
        if (sql_log_todo()) log_statement(sql);
        // Only texts that begin with upper-case SELECT run as reads; the delete and insert texts
        // built here run as writes.
        const bool lectura = sql.startsWith(QLatin1String("SELECT"));
        const auto q = corro(sql, lectura);
        // The first column of the first row, or an empty QVariant when no row comes back.
        return q->next() ? q->value(0) : QVariant();
    };
    const QString max =
        QStringLiteral("SELECT MAX(") + campo + QStringLiteral(") AS MaxCodigo From ") + Tabla;
    auto insert = [&](int v) {
        return QStringLiteral("INSERT INTO ") + Tabla + QStringLiteral(" (") + campo +
               QStringLiteral(") Values (\n") + QString::number(v) + QStringLiteral(")");
    };
    Close();
    if (ValorID != 0) {
        run(QStringLiteral("delete from ") + Tabla + QStringLiteral("\nwhere ") + campo +
            QStringLiteral(" = ") + QString::number(ValorID));
        run(insert(ValorID));
        return ValorID;
    }
    for (int intento = 1;; ++intento) {
        const int candidato = Campo(QString(), run(max)).AsInteger() + 1;
        try {
            run(insert(candidato));
            return candidato;
        } catch (const ErrorBaseDatos&) {
            if (intento >= kMaxIntentosCodigo) throw;
        }
    }
}

// TipoCampo picks the column type; doubles take the engine's DoubleDef. Any other type returns
// false and leaves the table alone; otherwise the result is what ejecuto_si_puedo reports.
bool Consulta::verificar_campo(const QString& campo, const QString& tabla, TipoCampo Tipo_dato, int largo,
                               const QString&)
{
    QString tipo;
    switch (Tipo_dato) {
    case ftString:
        tipo = QStringLiteral("varchar(") + QString::number(largo) + QLatin1Char(')');
        break;
    case ftInteger:
        tipo = QStringLiteral("integer");
        break;
    case ftFloat:
        tipo = DoubleDef();
        break;
    case ftDateTime:
        tipo = QStringLiteral("date");
        break;
    default:
        return false;
    }
    return ejecuto_si_puedo(*this, {QStringLiteral("alter table ") + tabla + QStringLiteral(" add ") + campo +
                                    QLatin1Char(' ') + tipo});
}

bool Consulta::verificar_campo_existencia(const QString& campo, const QString& tabla, TipoCampo Tipo_dato,
                                          int largo, const QString& Condicion_where)
{
    Close();
    m_sql.clear();
    m_sql << QStringLiteral("select ") + campo + QStringLiteral(" from ") + tabla;
    m_sql << (Tipo_dato == ftString ? StrQuoted(QString()) : QStringLiteral("0"));
    bool ok = true;
    // Any error from the probe, whatever its cause, is taken as a missing column and the add is
    // attempted. The result is true when the probe ran or the add succeeded.
    try {
        ExecSQL();
    } catch (const ErrorBaseDatos&) {
        ok = verificar_campo(campo, tabla, Tipo_dato, largo, Condicion_where);
    }
    Close();
    return ok;
}

// Strings are quoted for the engine. Numbers go in unquoted, exactly as given, so value must
// already be a numeric literal. Other types return false, and "where 1=1" touches every row.
bool Consulta::set_value_for_all(const QString& campo, const QString& tabla, const QString& value,
                                 TipoCampo Tipo_dato)
{
    QString literal;
    switch (Tipo_dato) {
    case ftString:
        literal = StrQuoted(value);
        break;
    case ftInteger:
    case ftFloat:
        literal = value;
        break;
    default:
        return false;
    }
    return ejecuto_si_puedo(*this, {QStringLiteral("update ") + tabla + QStringLiteral(" set ") + campo +
                                        QStringLiteral(" = ") + literal,
                                    QStringLiteral("where 1=1")});
}

// Returns false, and records the stamp, when the table's stamp is newer than LastUpdate. With
// validation off it always returns true; an empty table name always returns false.
bool Consulta::datos_vigentes(const QString& tabla)
{
    if (!m_validar_update) return true;
    if (tabla.isEmpty()) return false;
    QString sello;
    Close();
    m_sql.clear();
    m_sql << QStringLiteral("select vigencia from TABLESUPDATE")
          << QStringLiteral("where tabla=") + StrQuoted(tabla);
    bool abrio = true;
    try {
        Open();
    } catch (const ErrorBaseDatos&) {
        abrio = false;
    }
    if (abrio) {
        // A table with no row yet is stamped now, so the call reports it as changed.
        if (Eof()) {
            sello = ahora_sello();
            marco_vigencia(tabla, sello);
        } else {
            sello = FieldByName(QStringLiteral("vigencia")).AsString();
        }
    } else {
        // The select failed, which is taken as a missing TABLESUPDATE: the table and its unique
        // index are created, each failure is ignored, and the stamp is now.
        for (const QString& s :
             {QStringLiteral("create table TABLESUPDATE (tabla varchar(100), vigencia varchar(20))"),
              QStringLiteral("create unique index TABLESUPDATEpx on TABLESUPDATE (tabla)")}) {
            Close();
            m_sql.clear();
            m_sql << s;
            try {
                ExecSQL();
            } catch (const ErrorBaseDatos&) {
            }
        }
        sello = ahora_sello();
    }
    Close();
    // LastUpdate only moves forward, so the same stamp seen twice returns true the second time.
    if (sello > LastUpdate) {
        LastUpdate = sello;
        return false;
    }
    return true;
}

// The insert creates the table's row, and its error is ignored, as when the row already exists.
// The update then writes the stamp, now when none is given. TABLESUPDATE itself is never stamped.
void Consulta::marco_vigencia(const QString& tabla, QString Vigencia)
{
    if (!m_validar_update || tabla.toUpper() == QLatin1String("TABLESUPDATE")) return;
    if (Vigencia.isEmpty()) Vigencia = ahora_sello();
    Close();
    m_sql.clear();
    m_sql << QStringLiteral("insert into TABLESUPDATE (tabla) values (") + StrQuoted(tabla) +
                 QLatin1Char(')');
    try {
        ExecSQL();
    } catch (const ErrorBaseDatos&) {
    }
    Close();
    m_sql.clear();
    m_sql << QStringLiteral("update TABLESUPDATE set vigencia=") + StrQuoted(Vigencia)
          << QStringLiteral("where tabla=") + StrQuoted(tabla);
    try {
        ExecSQL();
    } catch (const ErrorBaseDatos&) {
    }
}

} // namespace data
