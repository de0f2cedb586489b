#pragma once
// How every layer asks a database: run a statement, read one value, read rows as typed values,
// write a value as a literal of the engine. The engine's cursor stays inside the data layer.
#include "data/conexion.h"
#include "data/dialecto.h"
#include "data/opcion.h"
#include "data/registro_sql.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace data
{

class Consulta;
class RespuestasLeidas;

// Texts compared without case and the accents of the vowels: upper case, "Á" as "A", "Ü" as "U";
// "Ñ" stays a letter of its own (country words and headings keep it).
QString sin_acentos(const QString& texto);
// The tariff's text searches fold further: "Ñ" as "N" too ("NINOS" finds "NIÑOS").
QString plegado_busqueda(const QString& texto);

// The decimal text of an integer, as statements write it.
inline QString n(int v)
{
    return QString::number(v);
}

// The most failed inserts a key allocation tries before it gives up with the engine's error.
inline constexpr int kMaxIntentosCodigo = 1000;

// A column of a result: by name, or by position where the engines name it differently
// ("distinct (p.nombre)", "sum(cantidad)").
class Columna
{
public:
    Columna(const QString& nombre) : m_nombre(nombre) {}
    Columna(const char* nombre) : m_nombre(QString::fromLatin1(nombre)) {}
    Columna(int indice) : m_indice(indice) {}
    bool por_posicion() const { return m_indice >= 0; }
    const QString& nombre() const { return m_nombre; }
    int indice() const { return m_indice; }

private:
    QString m_nombre;
    int m_indice = -1;
};

// The columns of one result, shared by its rows.
struct ColumnasResultado {
    QStringList nombres;
    QHash<QString, int> por_nombre; // lower case -> position
    Motor motor = Motor::Ninguno;   // names are looked up as this engine spells them
    QString sentencia;              // named by the error of a missing column
};

// One row of a result. A null reads as empty, 0 or false; a missing column, or a value that does
// not convert, throws ErrorBaseDatos.
class Fila
{
public:
    Fila() = default;
    Fila(std::shared_ptr<const ColumnasResultado> columnas, QVector<QVariant> valores)
        : m_columnas(std::move(columnas)), m_valores(std::move(valores))
    {
    }

    int cuantas_columnas() const { return m_columnas ? int(m_columnas->nombres.size()) : 0; }
    QString nombre_columna(int i) const { return m_columnas->nombres.value(i); }
    bool tiene(const QString& columna) const;

    QVariant valor(const Columna& c) const;
    bool nulo(const Columna& c) const;
    QString texto(const Columna& c) const;
    int entero(const Columna& c) const;
    qint64 entero_largo(const Columna& c) const;
    double real(const Columna& c) const;
    bool logico(const Columna& c) const;
    QDateTime fecha(const Columna& c) const;
    // Every column as text, in the statement's order.
    QStringList textos() const;

private:
    int posicion(const Columna& c) const;

    std::shared_ptr<const ColumnasResultado> m_columnas;
    QVector<QVariant> m_valores;
};

// A database as the program asks it: one per record store or catalogue, over a connection it does
// not own. Every statement is a list of lines; engine errors throw ErrorBaseDatos.
class Base
{
public:
    explicit Base(Conexion* conexion);
    ~Base();
    Base(const Base&) = delete;
    Base& operator=(const Base&) = delete;

    Conexion* conexion() const { return m_conexion; }
    Motor motor() const;

    // Literals of the engine.
    QString cito(const QString& texto) const;
    QString fecha(const QDateTime& f) const;
    QString fecha(const QDate& f) const { return fecha(QDateTime(f, QTime(0, 0))); }
    QString logico(bool valor) const;
    static QString real(double valor);
    static QString entero(qint64 valor) { return QString::number(valor); }
    // The column type of a real number.
    QString tipo_real() const;

    // Runs a statement that returns no rows.
    void ejecuto(const QStringList& lineas);
    // The same, false when the engine refused it (schema additions that may be there already).
    bool ejecuto_si_puedo(const QStringList& lineas);

    // Every row of the result.
    std::vector<Fila> filas(const QStringList& lineas);
    // Nothing when the engine refused the statement (a table not created yet).
    std::optional<std::vector<Fila>> filas_si_puedo(const QStringList& lineas);
    // The first row, if any.
    std::optional<Fila> fila(const QStringList& lineas);
    // Each row in turn, without holding them all (large results).
    void recorro(const QStringList& lineas, const std::function<void(const Fila&)>& por_fila);
    bool hay_filas(const QStringList& lineas);
    // The value of the first row's column, or 0 / empty / false without a row.
    int un_entero(const QStringList& lineas, const Columna& c = 0);
    QString un_texto(const QStringList& lineas, const Columna& c = 0);
    double un_real(const QStringList& lineas, const Columna& c = 0);
    // The first column of the first row as stored: null without a row.
    QVariant primer_valor(const QStringList& lineas);
    // Whether the engine takes the statement (a schema probe); nothing is read.
    bool pruebo(const QStringList& lineas);
    // The column names of the statement's result, also without rows; nothing when the engine
    // refuses the statement.
    QStringList columnas(const QStringList& lineas);
    std::optional<QStringList> columnas_si_puedo(const QStringList& lineas);
    // One option per row: the text of column texto, the integer of column codigo when given.
    Opciones opciones(const QStringList& lineas, const Columna& texto,
                      const std::optional<Columna>& codigo = std::nullopt,
                      Letras letras = Letras::como_estan);

    // The next key of tabla, taken by inserting its row: valor itself when not 0 (a row of that
    // key is replaced), otherwise one more than the largest, the next one after each failed insert.
    int proximo_codigo(const QString& tabla, int valor, const QString& clave);
    // The condition of every text search: the column, without case and accents, contains the word.
    QString condicion_busqueda(const QString& columna, const QString& palabra) const;

    // Validity marks of the reference tables (TABLESUPDATE), only while marco_vigencia_al_escribir:
    // whether the copy read before is still in force (false the first time), and marking a table
    // changed now (or at vigencia, "yyyyMMddHHmmsszzz").
    bool datos_vigentes(const QString& tabla);
    void marco_vigencia(const QString& tabla, const QString& vigencia = QString());

    // Answers read in bulk to serve in place of running their statements; nullptr ends it.
    void respuestas(RespuestasLeidas* r);
    // After every write, the written table's validity date is marked (tables the other programs
    // read as "in force since").
    void marco_vigencia_al_escribir(bool si);
    // Statements are written to the log.
    void registro(bool si);

    // The adapter over the engine's cursor, for the data layer's own helpers only.
    Consulta& consulta() { return *m_q; }

private:
    Conexion* m_conexion;
    std::unique_ptr<Consulta> m_q;
};

} // namespace data
