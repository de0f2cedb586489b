#pragma once
// The engine-neutral query of every record and catalogue class. Its column values are in campo.h,
// its SQL dialect in dialecto.cpp, its key and schema helpers in esquema.cpp, its log in registro_sql.h.
#include "data/campo.h"
#include "data/conexion.h"
#include "data/dialecto.h"
#include "data/registro_sql.h"
#include "data/respuestas_leidas.h"

#include <QDateTime>
#include <QHash>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <memory>

namespace data
{

class Consulta
{
public:
    explicit Consulta(Conexion* Db, bool UniDirectional = true);
    ~Consulta();
    Consulta(const Consulta&) = delete;
    Consulta& operator=(const Consulta&) = delete;

    bool log = false;

    // Statement lines; callers clear it and add lines.
    QStringList& SQL() { return m_sql; }
    const QStringList& SQL() const { return m_sql; }
    // Replaces the statement; a different text closes the query first.
    void setSQL(const QStringList& lines);

    bool Active() const { return m_active; }
    void setActive(bool value);
    void Open() { setActive(true); }
    void Close() { setActive(false); }
    void Disconnect() { setActive(false); }
    bool Eof() const { return m_eof; }
    void Next();
    void Last();

    Campo FieldByName(const QString& FieldName) const;
    QString FieldName(const QString& Name) const;
    int FieldCount() const { return m_names.size(); }
    Campo Fields(int i) const;
    DefinicionCampo FieldDef(int i) const;
    void GetFieldNames(QStringList& List) const { List << m_names; }

    int RecordCount();
    QString ExecSQL();

    // Answers to serve in place of running their statements; nullptr ends it. Not owned.
    void setRespuestas(RespuestasLeidas* r) { m_respuestas = r; }
    // The text a statement of these lines runs as: the key of its answer.
    static QString texto_de(const QStringList& lineas) { return texto_de_sentencia(lineas); }
    // The current row, one value per column of FieldDef.
    const QVector<QVariant>& Fila() const { return m_row; }
    void ParamByName(const QString& Param, const QString& Value);
    QStringList& Parameters() { return m_params; }

    bool ValidarUpdate() const { return m_validar_update; }
    void setValidarUpdate(bool v) { m_validar_update = v; }
    // The engine whose literals the query writes: its connection's when it was created.
    Motor motor() const { return m_motor; }
    void setMotor(Motor m) { m_motor = m; }
    Acceso Tipo() const { return m_tipo; }
    Conexion* Database() const { return m_db; }
    QString LastUpdate;
    // Rows of the last web answer (web engine).
    TablaWeb ConsWeb;

    // Literals of the connection's engine.
    QString fecha_sql(const QDateTime& f) const;
    QString fecha_sql(const QDate& f) const { return fecha_sql(QDateTime(f, QTime(0, 0))); }
    QString bool_sql(bool valor) const;
    QString DoubleDef() const;
    QString StrQuoted(const QString& s, bool ReplaceQuote = true, bool btrim = true) const;
    static QString FloatToStr(double valor);
    static bool tiene_where(const QString& consulta);
    static QString tabla_de_sentencia(const QString& texto);
    // The count statement of RecordCount for the current statement.
    QString cuento_registros() const;

    // Key allocation and schema helpers; they replace the query's statement.
    int ProximoCodigo(const QString& Tabla, int ValorID, const QString& nombre_clave);
    int ProximoCodigoNombre(const QString& Tabla, const QString& campo, int ValorID);
    bool verificar_campo(const QString& campo, const QString& tabla, TipoCampo Tipo_dato, int largo,
                         const QString& Condicion_where = QString());
    bool verificar_campo_existencia(const QString& campo, const QString& tabla, TipoCampo Tipo_dato,
                                    int largo, const QString& Condicion_where = QString());
    bool set_value_for_all(const QString& campo, const QString& tabla, const QString& value,
                           TipoCampo Tipo_dato);
    bool datos_vigentes(const QString& tabla);
    void marco_vigencia(const QString& tabla, QString Vigencia);

private:
    QString texto() const { return texto_de(m_sql); }
    void fetch_row();
    void abro_web(const QString& text);
    QString envio_web(AccionWeb accion, const QString& text);
    QSqlDatabase db_or_throw() const;
    // Runs text as a statement of its own; see corro_sentencia.
    std::unique_ptr<QSqlQuery> corro(const QString& text, bool reintentar) const;

    Conexion* m_db;
    bool m_unidirectional;
    Acceso m_tipo;
    Motor m_motor;
    QStringList m_sql;
    QStringList m_params;
    bool m_validar_update = false;
    std::unique_ptr<QSqlQuery> m_q;
    bool m_active = false;
    bool m_eof = true;
    QStringList m_names;
    QVector<DefinicionCampo> m_defs;
    QHash<QString, int> m_index; // lower-case name -> column
    QVector<QVariant> m_row;
    int m_web_pos = 0; // current row of ConsWeb
    RespuestasLeidas* m_respuestas = nullptr;
    bool m_de_memoria = false; // the open statement was served from m_respuestas
    RespuestaLeida m_servida;
    int m_pos_servida = 0;
};

} // namespace data
