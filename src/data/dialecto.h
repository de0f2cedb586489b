#pragma once
// What differs between the database engines, in one place: the engine of a connection, decided once
// when it opens from the driver name of its data source, and one table of how each engine writes
// dates, Booleans, texts and the few statements that differ. The queries take their literals from here.
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace data
{

// The engines the program knows. Ninguno: a data source whose driver says nothing known.
enum class Motor {
    Ninguno,
    Access,
    Interbase,
    Sybase,
    SqlServer,
    Oracle,
    MySql,
    Dbf,
    Sqlite,
    Postgresql,
    Paradox,
    Predeterminado
};

// The engine of an ODBC driver name: the rules of dialecto.cpp tried in order, the last match wins.
Motor motor_de_driver(const QString& driver);
// The engine's name as the program has always written it ("SQLITE", "POSTGRESQL"); empty for Ninguno.
QString nombre_motor(Motor motor);

// One row of the table of engines.
struct Dialecto {
    Motor motor;
    const char* nombre;
    // Date formats of the quoted literals: a date at midnight and a date with its time (nullptr: none).
    const char* fecha;
    const char* fecha_hora;
    // A date as the number of days since fecha_cero, unquoted (Access).
    bool fecha_serial;
    // Boolean literals (nullptr: none).
    const char* verdadero;
    const char* falso;
    // The column type of a double.
    const char* tipo_real;
    // An empty text is written as one blank (Access keeps no empty texts).
    bool vacio_como_blanco;
    // Backslashes escape in the engine's literals: doubled (MySQL).
    bool dobla_barras;
    // The SQLite ODBC driver keeps only the low byte of each half of a character outside the basic
    // plane (an emoji) in a statement's text: such a character goes as char(code).
    bool fuera_del_plano_como_codigo;
    // The name a sub-select in FROM needs (nullptr: none).
    const char* alias_subconsulta;
    // Longest column name (0: no limit).
    int largo_nombre_campo;
    // Takes "update <table> set ... from (values (...),(...))" with the columns named column1...
    bool actualiza_desde_valores;
    // The statement that makes a transaction the one writer of a table from its start: %1 the table,
    // %2 one of its columns (nullptr: none needed).
    const char* reserva_tabla;
};

const Dialecto& dialecto(Motor motor);

// Literals of an engine.
QString fecha_sql(Motor motor, const QDateTime& f);
QString bool_sql(Motor motor, bool valor);
QString tipo_real(Motor motor);
QString texto_quoted(Motor motor, const QString& s);
// "expresion like '%buscado%' escape '!'": whether the expression holds the text, its own % and _
// taken as letters.
QString contiene_sql(Motor motor, const QString& expresion, const QString& buscado);
// The statement that counts the rows of a select of these lines.
QString cuento_registros(Motor motor, const QStringList& lineas);
// A column name as the engine takes it.
QString nombre_de_campo(Motor motor, const QString& nombre);
// The statement that reserves a table for the transaction that runs it; empty when the engine needs none.
QString reserva_de_tabla(Motor motor, const QString& tabla, const QString& columna);

// "create [unique] index <definicion>", as "if not exists" where the engine takes it: an index that is
// there already is then no failed statement (and no round trip to check the connection after it).
QString creacion_de_indice(Motor motor, const QString& definicion, bool unico);

// Quoted literal for free text: quotes removed, optionally double quotes blanked and trimmed.
QString texto_sql(const QString& texto, bool sin_comillas = true, bool recorto = true);
QString blancos_a_ceros(const QString& texto);

} // namespace data
