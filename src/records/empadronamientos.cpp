/*
 * Stores the registrations of one invoice item in DUA00084, each with its values kept through
 * ValoresEmpadronamiento. guardo works inside one transaction: it deletes the item's rows, obtains
 * a key for each registration from proximo_codigo, writes the columns by update on that key and
 * replaces the registration's values. leo lists an item's registrations sorted by name and loads
 * their values only when asked. The doy_ helpers read a single column by registration code.
 */
#include "records/empadronamientos.h"

#include "data/esquema_base.h"
#include "data/transaccion.h"

namespace records
{

namespace
{

QString n(int v)
{
    return QString::number(v);
}

} // namespace

Empadronamientos::Empadronamientos(data::Conexion* db) : m_base(db), m_valores(db) {}

void Empadronamientos::guardo(int f, int it, std::vector<Empadronamiento>& empadronamientos)
{
    data::Transaccion transaccion(m_base.conexion());
    // The old rows are deleted only when it is above 0; with it at 0 the loop still writes each
    // registration but leaves the item's other rows in place.
    if (it > 0)
        m_base.ejecuto({QStringLiteral("delete from DUA00084 where factura=") + n(f) +
                        QStringLiteral(" and item=") + n(it)});
    // Each registration is taken by reference, so the code that proximo_codigo allocates is stored
    // back in the caller's vector and a later save reuses it.
    for (Empadronamiento& e : empadronamientos) {
        // The table's unique key makes two programs that compute the same key take different ones.
        e.codigo = m_base.proximo_codigo(QStringLiteral("DUA00084"), e.codigo, QStringLiteral("CODIGO"));
        // The row is addressed by the code that proximo_codigo just returned, and factura and item
        // are set again so that the row belongs to this item.
        m_base.ejecuto({QStringLiteral("update DUA00084 set "),
                        QStringLiteral("factura=") + n(f) + QLatin1Char(','),
                        QStringLiteral("item=") + n(it) + QLatin1Char(','),
                        QStringLiteral("certificado=") + m_base.cito(e.certif) + QLatin1Char(','),
                        QStringLiteral("nombre=") + m_base.cito(e.nombre),
                        QStringLiteral("where codigo=") + n(e.codigo)});
        // The registration's old values are deleted before m_valores.guardo writes the current
        // ones, so values dropped from e.valores are gone afterwards.
        m_base.ejecuto({QStringLiteral("delete from DUA00080 where empad=") + n(e.codigo)});
        m_valores.guardo(e.codigo, e.valores);
    }
    transaccion.confirmo();
}

std::vector<Empadronamiento> Empadronamientos::leo(int f, int it, bool con_valores)
{
    std::vector<Empadronamiento> empadronamientos;
    // The group by merges rows that agree on codigo, certificado and nombre into one registration;
    // the result is sorted by name.
    m_base.recorro({QStringLiteral("select codigo,certificado,nombre from DUA00084 where factura=") + n(f) +
                        QStringLiteral(" and item=") + n(it),
                    QStringLiteral("group by codigo,certificado,nombre"), QStringLiteral("order by nombre")},
                   [&](const data::Fila& fila) {
                       empadronamientos.push_back({fila.entero(QStringLiteral("codigo")),
                                                   fila.texto(QStringLiteral("certificado")),
                                                   fila.texto(QStringLiteral("nombre")),
                                                   {}});
                   });
    // Values are read one registration at a time and only with con_valores; otherwise each valores
    // stays empty.
    if (con_valores)
        for (Empadronamiento& e : empadronamientos)
            e.valores = m_valores.leo(e.codigo);
    return empadronamientos;
}

std::optional<Empadronamiento> Empadronamientos::leo(int cod)
{
    const auto f =
        m_base.fila({QStringLiteral("select * from DUA00084"), QStringLiteral("where codigo=") + n(cod)});
    if (!f) return std::nullopt;
    Empadronamiento e{cod, f->texto(QStringLiteral("certificado")), f->texto(QStringLiteral("nombre")), {}};
    e.valores = m_valores.leo(cod);
    return e;
}

const Empadronamiento* Empadronamientos::de_nombre(const std::vector<Empadronamiento>& empadronamientos,
                                                   const QString& nombre)
{
    // The search runs from the end, so with two registrations named "A" at positions 0 and 2 it
    // returns position 2. The pointer is into the caller's vector and stays valid only while that
    // vector is not changed.
    for (auto i = empadronamientos.rbegin(); i != empadronamientos.rend(); ++i)
        if (i->nombre == nombre) return &*i;
    return nullptr;
}

QString Empadronamientos::doy_codigodna(int cod)
{
    return m_base.un_texto(
        {QStringLiteral("select certificado from DUA00084"), QStringLiteral("where codigo=") + n(cod)},
        QStringLiteral("certificado"));
}

QString Empadronamientos::doy_nombre(int cod)
{
    return m_base.un_texto(
        {QStringLiteral("select nombre from DUA00084"), QStringLiteral("where codigo=") + n(cod)},
        QStringLiteral("nombre"));
}

QString Empadronamientos::oper_empad_afectado(int cod)
{
    // This reads DUA00085, the table of use by operations, matched on its empad column.
    return m_base.un_texto(
        {QStringLiteral("select operacion from DUA00085"), QStringLiteral("where empad=") + n(cod)},
        QStringLiteral("operacion"));
}

} // namespace records
