/*
 * Runs every statement of a database on one owned Consulta cursor and hands the results back as
 * Fila values that no longer depend on that cursor. Each read opens the statement, builds one
 * ColumnasResultado of names and a case-free name map, copies the current row into each Fila, and
 * closes the cursor. All rows of a result share that column map. Only one statement can be open
 * per Base at a time, so a recorro callback must not run another statement on the same Base.
 * lleno_filas and filas_con_clave read everything first and then fill a Filas list.
 */
#include "data/base.h"

#include "data/consulta.h"
#include "data/listas.h"
#include "data/sentencias.h"

namespace data
{

// ---- Fila ------------------------------------------------------------------------------------

int Fila::posicion(const Columna& c) const
{
    // A default-constructed Fila has no columns, so every read from it throws.
    if (!m_columnas) throw ErrorBaseDatos(QStringLiteral("Fila vacía"));
    if (c.por_posicion()) {
        if (c.indice() >= m_columnas->nombres.size())
            throw ErrorBaseDatos(QStringLiteral("Campo %1 fuera de rango").arg(c.indice()),
                                 m_columnas->sentencia);
        return c.indice();
    }
    // The name is respelled as the row's engine spells it and then lowercased, matching how
    // columnas_de_resultado built the map, so the lookup ignores case.
    const QString n = nombre_de_campo(m_columnas->motor, c.nombre());
    const auto it = m_columnas->por_nombre.constFind(n.toLower());
    if (it == m_columnas->por_nombre.constEnd())
        throw ErrorBaseDatos(QStringLiteral("Campo '%1' no encontrado").arg(n), m_columnas->sentencia);
    return *it;
}

bool Fila::tiene(const QString& columna) const
{
    // Unlike posicion this never throws; an empty Fila simply has no columns.
    return m_columnas &&
           m_columnas->por_nombre.contains(nombre_de_campo(m_columnas->motor, columna).toLower());
}

QVariant Fila::valor(const Columna& c) const
{
    // fila_actual pads or trims the values to the column count, so a position that passed posicion
    // is always inside m_valores.
    return m_valores.value(posicion(c));
}

bool Fila::nulo(const Columna& c) const
{
    const QVariant v = valor(c);
    // Both a SQL null and an invalid QVariant count as null, matching the null test that the
    // stored-value readers use.
    return v.isNull() || !v.isValid();
}

QString Fila::texto(const Columna& c) const
{
    return texto_guardado(valor(c));
}

int Fila::entero(const Columna& c) const
{
    return entero_guardado(valor(c));
}

qint64 Fila::entero_largo(const Columna& c) const
{
    return entero_largo_guardado(valor(c));
}

double Fila::real(const Columna& c) const
{
    return real_guardado(valor(c));
}

bool Fila::logico(const Columna& c) const
{
    return logico_guardado(valor(c));
}

QDateTime Fila::fecha(const Columna& c) const
{
    return fecha_guardada(valor(c));
}

QStringList Fila::textos() const
{
    QStringList t;
    t.reserve(m_valores.size());
    // Iterates over the column count, not the value count; value() would return an invalid
    // QVariant, read as empty text, for a missing value.
    for (int i = 0; i < cuantas_columnas(); ++i)
        t << texto_guardado(m_valores.value(i));
    return t;
}

// ---- Base ------------------------------------------------------------------------------------

namespace
{

// The columns of q's open result.
std::shared_ptr<const ColumnasResultado> columnas_de_resultado(const Consulta& q)
{
    // Built once per result and shared by every Fila through the shared_ptr, so rows stay readable
    // after the cursor closes.
    auto c = std::make_shared<ColumnasResultado>();
    c->motor = q.motor();
    c->sentencia = texto_de_sentencia(q.SQL());
    for (int i = 0; i < q.FieldCount(); ++i) {
        const QString n = q.FieldDef(i).Name;
        c->nombres << n;
        // The first of two columns of the same name is the one a name finds.
        if (!c->por_nombre.contains(n.toLower())) c->por_nombre.insert(n.toLower(), i);
    }
    return c;
}

// The current row of q, with exactly its result's columns.
Fila fila_actual(const Consulta& q, const std::shared_ptr<const ColumnasResultado>& columnas)
{
    QVector<QVariant> v = q.Fila();
    // Qt's resize fills missing values with invalid QVariants and drops extra ones.
    v.resize(columnas->nombres.size());
    return Fila(columnas, std::move(v));
}

} // namespace

Base::Base(Conexion* conexion) : m_conexion(conexion), m_q(std::make_unique<Consulta>(conexion)) {}

Base::~Base() = default;

Motor Base::motor() const
{
    return m_q->motor();
}

QString Base::cito(const QString& texto) const
{
    return texto_quoted(m_q->motor(), texto);
}

QString Base::fecha(const QDateTime& f) const
{
    return m_q->fecha_sql(f);
}

QString Base::logico(bool valor) const
{
    return m_q->bool_sql(valor);
}

QString Base::real(double valor)
{
    return Consulta::FloatToStr(valor);
}

QString Base::tipo_real() const
{
    return m_q->DoubleDef();
}

void Base::ejecuto(const QStringList& lineas)
{
    data::ejecuto(*m_q, lineas);
}

bool Base::ejecuto_si_puedo(const QStringList& lineas)
{
    return data::ejecuto_si_puedo(*m_q, lineas);
}

void Base::recorro(const QStringList& lineas, const std::function<void(const Fila&)>& por_fila)
{
    abro(*m_q, lineas);
    const auto columnas = columnas_de_resultado(*m_q);
    // If the callback throws, the cursor is closed before the exception leaves, so the next
    // statement on this Base starts with a closed cursor.
    try {
        for (; !m_q->Eof(); m_q->Next())
            por_fila(fila_actual(*m_q, columnas));
    } catch (...) {
        m_q->Close();
        throw;
    }
    m_q->Close();
}

std::vector<Fila> Base::filas(const QStringList& lineas)
{
    std::vector<Fila> filas;
    recorro(lineas, [&](const Fila& f) { filas.push_back(f); });
    return filas;
}

std::optional<std::vector<Fila>> Base::filas_si_puedo(const QStringList& lineas)
{
    // A refused statement returns nullopt; an empty but accepted result returns an empty vector.
    if (!abro_si_puedo(*m_q, lineas)) return std::nullopt;
    const auto columnas = columnas_de_resultado(*m_q);
    std::vector<Fila> filas;
    for (; !m_q->Eof(); m_q->Next())
        filas.push_back(fila_actual(*m_q, columnas));
    m_q->Close();
    return filas;
}

std::optional<Fila> Base::fila(const QStringList& lineas)
{
    std::optional<Fila> f;
    // abro's result decides whether a current row is read; the cursor is closed whether or not
    // there was one.
    if (abro(*m_q, lineas)) f = fila_actual(*m_q, columnas_de_resultado(*m_q));
    m_q->Close();
    return f;
}

bool Base::hay_filas(const QStringList& lineas)
{
    return data::hay_filas(*m_q, lineas);
}

int Base::un_entero(const QStringList& lineas, const Columna& c)
{
    const auto f = fila(lineas);
    // A missing row and a null column both give 0, so a caller cannot tell them apart here.
    return f ? f->entero(c) : 0;
}

QString Base::un_texto(const QStringList& lineas, const Columna& c)
{
    const auto f = fila(lineas);
    return f ? f->texto(c) : QString();
}

double Base::un_real(const QStringList& lineas, const Columna& c)
{
    const auto f = fila(lineas);
    return f ? f->real(c) : 0.0;
}

QVariant Base::primer_valor(const QStringList& lineas)
{
    const auto f = fila(lineas);
    // The literal 0 converts to Columna(int), a read by position, so the first column is taken
    // whatever its name.
    return f ? f->valor(0) : QVariant();
}

QStringList Base::columnas(const QStringList& lineas)
{
    abro(*m_q, lineas);
    QStringList nombres;
    m_q->GetFieldNames(nombres);
    m_q->Close();
    return nombres;
}

std::optional<QStringList> Base::columnas_si_puedo(const QStringList& lineas)
{
    // Only ErrorBaseDatos is caught; the cursor is closed because columnas may have thrown while
    // it was open.
    try {
        return columnas(lineas);
    } catch (const ErrorBaseDatos&) {
        m_q->Close();
        return std::nullopt;
    }
}

bool Base::pruebo(const QStringList& lineas)
{
    return data::pruebo(*m_q, lineas);
}

Opciones Base::opciones(const QStringList& lineas, const Columna& texto, const std::optional<Columna>& codigo,
                        Letras letras)
{
    Opciones o;
    // For a row whose text column is "kilogramo" and whose codigo is 5, with Letras::mayusculas,
    // this adds {"KILOGRAMO", 5}; without codigo the value is a null QVariant.
    recorro(lineas, [&](const Fila& f) {
        const QString t = f.texto(texto);
        o.push_back({letras == Letras::mayusculas ? t.toUpper() : t,
                     codigo ? QVariant(f.entero(*codigo)) : QVariant()});
    });
    return o;
}

int Base::proximo_codigo(const QString& tabla, int valor, const QString& clave)
{
    return m_q->ProximoCodigo(tabla, valor, clave);
}

QString Base::condicion_busqueda(const QString& columna, const QString& palabra) const
{
    return data::condicion_busqueda(*m_q, columna, palabra);
}

bool Base::datos_vigentes(const QString& tabla)
{
    return m_q->datos_vigentes(tabla);
}

void Base::marco_vigencia(const QString& tabla, const QString& vigencia)
{
    m_q->marco_vigencia(tabla, vigencia);
}

void Base::respuestas(RespuestasLeidas* r)
{
    m_q->setRespuestas(r);
}

void Base::marco_vigencia_al_escribir(bool si)
{
    m_q->setValidarUpdate(si);
}

void Base::registro(bool si)
{
    m_q->log = si;
}

// ---- lists ------------------------------------------------------------------------------------

void lleno_filas(Base& bd, const QStringList& lineas, Filas& filas)
{
    // All rows are read before filas is cleared, so a failing statement throws and leaves the old
    // contents in place.
    const std::vector<Fila> leidas = bd.filas(lineas);
    filas.Clear();
    PausaFilas pausa(filas);
    for (const Fila& f : leidas)
        filas.Add(f.textos());
}

void filas_con_clave(Base& bd, const QStringList& lineas, const QString& campo_clave,
                     const QString& campo_texto, Filas& filas, const std::function<void(int)>& barra)
{
    // Read whole first: the count of the bar is the rows read, without a statement of its own.
    const std::vector<Fila> leidas = bd.filas(lineas);
    const qint64 total = qint64(leidas.size());
    qint64 hechas = 0;
    PausaFilas pausa(filas);
    for (const Fila& f : leidas) {
        const QString clave = f.texto(campo_clave);
        // The key column is stored both as the first text and as the row's key.
        filas.Add({clave, f.texto(campo_texto)}, clave);
        ++hechas;
        // total is at least 1 whenever this runs, so there is no division by zero; with 3 rows the
        // bar gets 33, 66 and 100. The qint64 product keeps hechas * 100 from overflowing.
        if (barra) barra(int(hechas * 100 / total));
    }
}

} // namespace data
