/*
 * Wraps a Consulta in the common statement patterns: each helper replaces q's lines through
 * preparo, then opens or executes them, and the one-value readers close q when done. The _si_puedo
 * forms turn an ErrorBaseDatos into false, and every other engine error passes through. The search
 * helpers fold accents and Ñ both in the typed word and, as nested SQL replace calls, in the
 * column.
 */
#include "data/sentencias.h"

namespace data
{

namespace
{

// The value of the first row read by lee, or sin_fila without a row; q closed afterwards.
template <class T, class Lee>
T del_primer_registro(Consulta& q, const QStringList& lineas, T sin_fila, Lee lee)
{
    // lee runs only when abro reports a row, so it never reads past Eof.
    const T v = abro(q, lineas) ? lee() : sin_fila;
    q.Close();
    return v;
}

} // namespace

Campo campo_de(const Consulta& q, const Columna& c)
{
    return c.por_posicion() ? q.Fields(c.indice()) : q.FieldByName(c.nombre());
}

void preparo(Consulta& q, const QStringList& lineas)
{
    // Closing first drops any open result before the statement text is replaced.
    q.Close();
    q.SQL().clear();
    q.SQL() << lineas;
}

bool abro(Consulta& q, const QStringList& lineas)
{
    preparo(q, lineas);
    q.Open();
    // Eof right after Open means the statement returned no row.
    return !q.Eof();
}

bool abro_si_puedo(Consulta& q, const QStringList& lineas)
{
    try {
        // The result of abro is ignored: a statement that runs but returns no row still counts as
        // true.
        abro(q, lineas);
        return true;
    } catch (const ErrorBaseDatos&) {
        q.Close();
        return false;
    }
}

bool pruebo(Consulta& q, const QStringList& lineas)
{
    const bool abrio = abro_si_puedo(q, lineas);
    q.Close();
    return abrio;
}

QSet<QString> columnas_de(Consulta& q, const QString& tabla)
{
    QSet<QString> columnas;
    // "where 1=0" returns the column list without reading any row; the table name is inserted as
    // given.
    if (abro_si_puedo(q, {QStringLiteral("select * from ") + tabla + QStringLiteral(" where 1=0")}))
        for (int i = 0; i < q.FieldCount(); ++i)
            columnas.insert(q.FieldDef(i).Name.toLower());
    q.Close();
    return columnas;
}

void agrego_columnas(Consulta& q, const QString& tabla, const QSet<QString>& hay,
                     std::initializer_list<std::pair<const char*, const char*>> columnas)
{
    for (const auto& [columna, tipo] : columnas)
        if (!hay.contains(QLatin1String(columna)))
            ejecuto_si_puedo(q, {QStringLiteral("alter table ") + tabla + QStringLiteral(" add ") +
                                 QLatin1String(columna) + QLatin1Char(' ') + QLatin1String(tipo)});
}

void ejecuto(Consulta& q, const QStringList& lineas)
{
    preparo(q, lineas);
    q.ExecSQL();
}

bool ejecuto_si_puedo(Consulta& q, const QStringList& lineas)
{
    try {
        ejecuto(q, lineas);
        return true;
    } catch (const ErrorBaseDatos&) {
        return false;
    }
}

bool hay_filas(Consulta& q, const QStringList& lineas)
{
    return del_primer_registro(q, lineas, false, [] { return true; });
}

int un_entero(Consulta& q, const QStringList& lineas, const Columna& columna)
{
    return del_primer_registro(q, lineas, 0, [&] { return campo_de(q, columna).AsInteger(); });
}

QString un_texto(Consulta& q, const QStringList& lineas, const Columna& columna)
{
    return del_primer_registro(q, lineas, QString(), [&] { return campo_de(q, columna).AsString(); });
}

double un_real(Consulta& q, const QStringList& lineas, const Columna& columna)
{
    return del_primer_registro(q, lineas, 0.0, [&] { return campo_de(q, columna).AsFloat(); });
}

QVariant primer_valor(Consulta& q, const QStringList& lineas)
{
    return del_primer_registro(q, lineas, QVariant(), [&] { return q.Fields(0).AsVariant(); });
}

void lleno_lista(Consulta& q, const QStringList& lineas, Lista& lista, const Columna& texto,
                 const std::optional<Columna>& codigo, Letras letras)
{
    // abro runs before the pause, so an engine error leaves the list's painting untouched; the
    // pause ends before Close.
    abro(q, lineas);
    {
        PausaLista pausa(lista);
        for (; !q.Eof(); q.Next()) {
            const QString t = campo_de(q, texto).AsString();
            const QString mostrado = letras == Letras::mayusculas ? t.toUpper() : t;
            if (codigo)
                lista.Add(mostrado, campo_de(q, *codigo).AsInteger());
            else
                lista.Add(mostrado);
        }
    }
    q.Close();
}

QString cito(const Consulta& q, const QString& texto)
{
    return texto_quoted(q.motor(), texto);
}

namespace
{

// Runs "<inicio>" followed by rows of literals "(...),(...)" and then "<fin>", at most por_sentencia
// rows to a statement (one row to a line), so that none grows without bound.
void por_tandas(Consulta& q, const QString& inicio, const QVector<QStringList>& filas, int por_sentencia,
                const QString& fin = {})
{
    // A zero or negative size means one row per statement. With 5 rows and 2 per statement the
    // statements hold 2, 2 and 1 rows, on lines like "(a,b)," then "(c,d)".
    por_sentencia = std::max(1, por_sentencia);
    for (qsizetype i = 0; i < filas.size(); i += por_sentencia) {
        QStringList l{inicio};
        const qsizetype hasta = std::min<qsizetype>(filas.size(), i + por_sentencia);
        for (qsizetype k = i; k < hasta; ++k)
            l << QLatin1Char('(') + filas[k].join(QLatin1Char(',')) +
                     (k + 1 < hasta ? QStringLiteral("),") : QStringLiteral(")"));
        if (!fin.isEmpty()) l << fin;
        ejecuto(q, l);
    }
}

} // namespace

void inserto_filas(Consulta& q, const QString& tabla, const QStringList& columnas,
                   const QVector<QStringList>& filas, int por_sentencia)
{
    por_tandas(q,
               QStringLiteral("insert into ") + tabla + QStringLiteral(" (") +
                   columnas.join(QLatin1Char(',')) + QStringLiteral(") values"),
               filas, por_sentencia);
}

void actualizo_filas(Consulta& q, const QString& tabla, const QStringList& columnas,
                     const QVector<QStringList>& filas, int por_sentencia)
{
    // The columns of a VALUES list are column1, column2... on both SQLite and PostgreSQL.
    QStringList pares;
    // Index 0 is the key, so the set list starts at 1: columns {id,nombre,precio} give
    // "nombre=v.column2,precio=v.column3" and the condition id=v.column1.
    for (qsizetype j = 1; j < columnas.size(); ++j)
        pares << columnas[j] + QStringLiteral("=v.column") + QString::number(j + 1);
    por_tandas(q,
               QStringLiteral("update ") + tabla + QStringLiteral(" set ") + pares.join(QLatin1Char(',')) +
                   QStringLiteral(" from (values"),
               filas, por_sentencia,
               QStringLiteral(") as v where ") + tabla + QLatin1Char('.') + columnas.value(0) +
                   QStringLiteral("=v.column1"));
}

namespace
{

// The vowels folded, with the plain vowel they become.
constexpr std::pair<char16_t, char16_t> kVocales[] = {
    {u'á', u'A'}, {u'é', u'E'}, {u'í', u'I'}, {u'ó', u'O'}, {u'ú', u'U'}, {u'ü', u'U'},
    {u'Á', u'A'}, {u'É', u'E'}, {u'Í', u'I'}, {u'Ó', u'O'}, {u'Ú', u'U'}, {u'Ü', u'U'},
};

} // namespace

QString sin_acentos(const QString& texto)
{
    // Upper-casing first leaves only the capital accented vowels to replace: "camión" becomes
    // "CAMION", while Ñ stays, so "niño" gives "NIÑO".
    QString t = texto.toUpper();
    for (const auto& [con, sin] : kVocales)
        t.replace(QChar(con), QChar(sin));
    return t;
}

QString plegado_busqueda(const QString& texto)
{
    // Also folds Ñ, so "niño" becomes "NINO", the same way columna_sin_acentos folds the column.
    return sin_acentos(texto).replace(QChar(u'Ñ'), QLatin1Char('N'));
}

QString columna_sin_acentos(const Consulta& q, const QString& columna)
{
    // upper() of some engines leaves letters outside ASCII alone: the ones that matter are
    // replaced first.
    QString e = columna;
    // Each pass wraps the previous expression, so the first vowel is replaced innermost: column c
    // becomes replace(replace(c,á,A),é,E) and so on, lower and upper case alike.
    for (const auto& [con, sin] : kVocales)
        e = QStringLiteral("replace(%1,%2,%3)")
                .arg(e, q.StrQuoted(QString(QChar(con))), q.StrQuoted(QString(QChar(sin))));
    for (const QString& enie : {QStringLiteral("ñ"), QStringLiteral("Ñ")})
        e = QStringLiteral("replace(%1,%2,%3)").arg(e, cito(q, enie), cito(q, QStringLiteral("N")));
    // upper() wraps all the replacements, so the engine upper-cases the ASCII letters that are
    // left.
    return QStringLiteral("upper(%1)").arg(e);
}

QString condicion_busqueda(const Consulta& q, const QString& columna, const QString& palabra)
{
    // Column and word are folded the same way before contiene_sql builds the test.
    return contiene_sql(q.motor(), columna_sin_acentos(q, columna), plegado_busqueda(palabra));
}

} // namespace data
