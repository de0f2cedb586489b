/*
 * Answers the import's questions from tables kept in memory for one run. Each table is filled by
 * one read the first time its kind of question is asked, and nueva_corrida empties them all. The
 * supplier's goods and generic DNI records are kept for one supplier, and the positions for one
 * date: asking about another supplier or date drops the table and reads it again. Country names
 * and names by code are asked of ConsultasDirectas once per distinct question and then cached,
 * while invoice existence always goes to it. Each loader first checks its catalogue through
 * objeto_de, so a missing connection raises just as in the direct form.
 */
#include "workbench/consultas_en_bloque.h"

#include "data/sentencias.h"
#include "data/tabla_memoria.h"

namespace workbench
{

using data::n;

namespace
{

// Runs a statement and hands every row to leo, the query standing on it.
template <class F> void recorro(data::Conexion* db, const QStringList& sentencia, F leo)
{
    data::Consulta q(db, true);
    q.SQL() = sentencia;
    q.Open();
    // Each row is handed to leo before Next moves on, so leo must read the fields it needs during
    // that call.
    while (!q.Eof()) {
        leo(q);
        q.Next();
    }
    q.Close();
}

} // namespace

void ConsultasEnBloque::nueva_corrida()
{
    // Every table is emptied and its key (supplier, date or read flag) is cleared, so the next
    // question of each kind reads again from the databases.
    m_prov_mercaderias.reset();
    m_mercaderias.clear();
    m_fecha_posiciones.reset();
    m_posiciones.clear();
    m_referencias_leidas = false;
    m_referencias.clear();
    m_prov_genericos.reset();
    m_genericos.clear();
    m_genericos_por_posicion.clear();
    m_paises.clear();
    m_paises_sueltos = {};
    m_nombres_pais.clear();
}

// The goods of the supplier by article code. Where a code is stored twice the lowest goods code
// answers, the row the engines' index on (proveedor, codigo_merca) gives first.
void ConsultasEnBloque::cargo_mercaderias(int prov)
{
    // Only one supplier's goods are kept at a time: a call for the same supplier reuses the table,
    // and a call for another supplier replaces it.
    if (m_prov_mercaderias == prov) return;
    auto& mercaderias = objeto_de(m_contexto.catalogos().mercaderias, "de mercaderias");
    m_mercaderias.clear();
    // The key is cleared before the read and set only after it, so if articulos raises, a
    // half-filled table is not taken for this supplier's on the next call.
    m_prov_mercaderias.reset();
    // The contains test keeps the first row of a repeated article code: with rows 12 and then 30
    // for code "A1", "A1" answers 12.
    for (const records::ArticuloDeProveedor& a : mercaderias.articulos(prov))
        if (!m_mercaderias.contains(a.codigo_merca))
            m_mercaderias.insert(a.codigo_merca, {a.codigo, a.posicion});
    m_prov_mercaderias = prov;
}

bool ConsultasEnBloque::mercaderia(int prov, const QString& codigo_merca, int* codigo, QString* ncm)
{
    cargo_mercaderias(prov);
    const auto it = m_mercaderias.constFind(codigo_merca);
    // A row with code 0 is no goods record.
    if (it == m_mercaderias.constEnd() || it->codigo == 0) return false;
    *codigo = it->codigo;
    *ncm = it->ncm;
    return true;
}

void ConsultasEnBloque::cargo_posiciones(const QDate& fecha)
{
    // The set holds the positions in force on one date; asking with a different date reads it
    // again.
    if (m_fecha_posiciones == fecha) return;
    // This call only checks that the tariff catalogue exists; the positions themselves are read
    // from ADUANA's DUA00050.
    objeto_de(m_contexto.catalogos().arancel, "del arancel");
    m_posiciones.clear();
    // As in cargo_mercaderias, the date is cleared before the read and set only after it
    // completes.
    m_fecha_posiciones.reset();
    QStringList sql{QStringLiteral("select distinct cnan from DUA00050 where 1=1")};
    sql << data::lineas_vigencia(fecha);
    recorro(&m_contexto.aduana(), sql, [&](const data::Consulta& q) {
        m_posiciones.insert(q.FieldByName(QStringLiteral("cnan")).AsString());
    });
    m_fecha_posiciones = fecha;
}

bool ConsultasEnBloque::esta_posicion(const QString& posicion, const QDate& fecha)
{
    // A position with blanks is not asked of the tariff (as the tariff object itself answers).
    if (posicion.contains(QLatin1Char(' '))) return true;
    cargo_posiciones(fecha);
    // Membership is exact: a position that differs in case or padding is not found.
    return m_posiciones.contains(posicion);
}

int ConsultasEnBloque::pais_por_nombre(const QString& nombre)
{
    // Every answer is stored, including 0 for a name that is not found, so each name is asked of
    // the catalogue only once per run.
    const auto it = m_paises.constFind(nombre);
    if (it != m_paises.constEnd()) return *it;
    const int codigo = m_directas.pais_por_nombre(nombre);
    m_paises.insert(nombre, codigo);
    return codigo;
}

// A word stored twice answers with its first row, as a search of the word without an index does.
void ConsultasEnBloque::cargo_referencias()
{
    if (m_referencias_leidas) return;
    objeto_de(m_contexto.catalogos().paises, "de paises");
    m_referencias.clear();
    // Both tables are read in one statement. Rows with a null reference are skipped, and for a
    // reference that appears more than once, the first row returned keeps its code.
    recorro(&m_contexto.aduana(),
            {QStringLiteral("select codigo, referencia from DUA00007R"),
             QStringLiteral("union all select codigo, referencia from REFERENCIAS_PAIS")},
            [&](const data::Consulta& q) {
                const data::Campo r = q.FieldByName(QStringLiteral("referencia"));
                if (r.IsNull()) return;
                const QString referencia = r.AsString();
                if (!m_referencias.contains(referencia))
                    m_referencias.insert(
                        referencia, data::valor_entero(q.FieldByName(QStringLiteral("codigo")).AsVariant()));
            });
    m_referencias_leidas = true;
}

int ConsultasEnBloque::pais_por_referencia(const QString& referencia)
{
    cargo_referencias();
    // A reference that was not read answers 0.
    return m_referencias.value(referencia, 0);
}

int ConsultasEnBloque::pais_suelto(const QString& palabra, QString* motivo)
{
    // The loose words are loaded once per run; nueva_corrida replaces them with an unloaded set.
    if (!m_paises_sueltos.cargado()) {
        objeto_de(m_contexto.catalogos().paises, "de paises");
        m_paises_sueltos.cargo(m_contexto.aduana());
    }
    return m_paises_sueltos.busco(palabra, motivo);
}

QString ConsultasEnBloque::nombre_pais(int codigo)
{
    const auto it = m_nombres_pais.constFind(codigo);
    if (it != m_nombres_pais.constEnd()) return *it;
    // As with names, each code's answer is cached, even an empty one.
    const QString nombre = m_directas.nombre_pais(codigo);
    m_nombres_pais.insert(codigo, nombre);
    return nombre;
}

// Whether the invoice exists is asked of the database every time: another program may store it.
int ConsultasEnBloque::factura_existente(int prov, const QString& numero)
{
    return m_directas.factura_existente(prov, numero);
}

void ConsultasEnBloque::cargo_genericos(int prov)
{
    if (m_prov_genericos == prov) return;
    auto& mercaderias = objeto_de(m_contexto.catalogos().mercaderias, "de mercaderias");
    m_genericos.clear();
    m_genericos_por_posicion.clear();
    // Same reset-before-read rule as the other loaders: the supplier key is set only once both
    // tables are filled.
    m_prov_genericos.reset();
    m_genericos = mercaderias.registros_dni(prov);
    // The index keeps, for each position, the indexes of its records in read order; records
    // without a position are reachable only through codigo_dni's search without a position.
    for (size_t i = 0; i < m_genericos.size(); ++i)
        if (m_genericos[i].posicion) m_genericos_por_posicion[*m_genericos[i].posicion].push_back(int(i));
    m_prov_genericos = prov;
}

QString ConsultasEnBloque::nombre_dni_generico(const QString& ncm, int prov)
{
    cargo_genericos(prov);
    const auto it = m_genericos_por_posicion.constFind(ncm);
    // No record at the position answers an empty text; one record answers its name; two or more
    // answer the fixed marker, even when they share a name. This counts every record, not only
    // those flagged generico.
    if (it == m_genericos_por_posicion.constEnd() || it->isEmpty()) return {};
    if (it->size() == 1) return m_genericos.at(it->first()).nombre;
    return QStringLiteral("** Multiples Genericos **");
}

int ConsultasEnBloque::codigo_dni(const QString& nombre, const QString& ncm, int prov)
{
    cargo_genericos(prov);
    // Only records flagged generico can match, and their name must match exactly.
    auto coincide = [&](const records::RegistroDni& g) { return g.generico && g.nombre == nombre; };
    // Without a position, every record of the supplier is searched in read order and the first
    // match answers; with a position, only that position's records are searched.
    if (ncm.isEmpty()) {
        for (const records::RegistroDni& g : m_genericos)
            if (coincide(g)) return g.codigo;
        return 0;
    }
    const auto it = m_genericos_por_posicion.constFind(ncm);
    if (it == m_genericos_por_posicion.constEnd()) return 0;
    for (int i : *it)
        if (coincide(m_genericos.at(i))) return m_genericos.at(i).codigo;
    return 0;
}

} // namespace workbench
