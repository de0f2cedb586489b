/*
 * Builds a tree of tariff positions from D0000032 one chapter at a time and answers questions
 * about a position's descriptions. TAperturas owns its nodes through unique_ptr. A node hangs
 * under the longest shorter prefix of its position that already exists, so rows loaded in position
 * order land under their nearest ancestor. glosas remembers the loaded chapter in capitulo and
 * reloads only when asked for another one. The direct queries share the one query cons, which each
 * method closes before reuse.
 */
#include "catalog/ob_glosas.h"

#include "catalog/consultas_arancel.h"

namespace catalog {

// Rows filled by cargo_glosas_y_aperturas carry a TPosicion, so continuation lines with a blank
// first column still give their position. Any other value is read as text.
QString posicion_de_fila(const QVariant& dato)
{
    if (dato.canConvert<TPosicion>() && dato.metaType() == QMetaType::fromType<TPosicion>())
        return dato.value<TPosicion>().posicion;
    return dato.toString();
}

// ---- tree ----------------------------------------------------------------------------------------

TApertura::TApertura() : aperturas(std::make_unique<TAperturas>()) {}
TApertura::~TApertura() = default;

TApertura* TAperturas::add()
{
    m_items.push_back(std::make_unique<TApertura>());
    return m_items.back().get();
}

// Depth-first, pre-order search over the whole tree that returns the first match.
TApertura* TAperturas::Posicion_existe(const QString& posicion) const
{
    for (const auto& nodo : m_items) {
        if (nodo->posicion == posicion)
            return nodo.get();
        if (TApertura* hallado = nodo->aperturas->Posicion_existe(posicion))
            return hallado;
    }
    return nullptr;
}

// Chops one character at a time while at least three remain, so the shortest prefix tried has two
// characters. For example, "0101.21" tries "0101.2", "0101.", "0101", "010" and "01". A
// two-character position has no parent.
TApertura* TAperturas::doy_padre(const QString& posicion) const
{
    QString p = posicion;
    while (p.size() >= 3) {
        p.chop(1);
        if (TApertura* padre = Posicion_existe(p))
            return padre;
    }
    return nullptr;
}

// A node whose ancestor arrives later stays where it was created, which is why cargo_capitulo
// loads rows ordered by pos.
TApertura* TAperturas::Get_pos(const QString& posicion)
{
    if (TApertura* nodo = Posicion_existe(posicion))
        return nodo;
    TAperturas* hermanos = this;
    if (TApertura* padre = doy_padre(posicion))
        hermanos = padre->aperturas.get();
    TApertura* nodo = hermanos->add();
    nodo->posicion = posicion;
    return nodo;
}

// Repeated rows of one position append lines, one per item.
void TAperturas::agrego(const QString& posicion, const QString& texto) { Get_pos(posicion)->texto << texto; }

// ---- glosas --------------------------------------------------------------------------------------

glosas::glosas(data::DBConn* db) : cons(db, true) {}

// The order by pos,item puts ancestors before descendants and each node's lines in item order.
void glosas::cargo_capitulo(const QString& s, const QDate& fecha)
{
    Aperturas.Clear();
    cons.Close();
    cons.SQL().clear();
    cons.SQL() << QStringLiteral("select * from D0000032 where ")
               << QStringLiteral("pos like ") + cons.StrQuoted(s + QLatin1Char('%'), true, true);
    agrego_vigencia(cons.SQL(), fecha);
    cons.SQL() << QStringLiteral("order by pos,item");
    cons.Open();
    while (!cons.Eof()) {
        Aperturas.agrego(cons.FieldByName(QStringLiteral("pos")).AsString(),
                         cons.FieldByName(QStringLiteral("descrip")).AsString());
        cons.Next();
    }
    cons.Close();
    // capitulo is set only after the rows are read.
    capitulo = s;
}

namespace {

// The chapter number of the first two characters: 1 to 99, or 0 when they are not digits.
int numero_de_capitulo(const QString& p)
{
    const QString dos = p.left(2);
    if (dos.isEmpty())
        return 0;
    for (const QChar c : dos)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return 0;
    return dos.toInt();
}

} // namespace

QString glosas::cargo_glosas_y_aperturas(const QString& posicion, data::TFilas& glosas, data::TFilas& lista_aperturas,
                                         const QDate& fecha)
{
    glosas.Clear();
    // A position with no two leading digits yields an empty answer and leaves the tree as it is.
    const QString p = saco_invalidos(posicion);
    const int numero = numero_de_capitulo(p);
    if (numero == 0)
        return {};
    // arg pads a one-digit number to width two with a space, so input "5" gives " 5" before
    // blancos_a_ceros.
    const QString cap = data::blancos_a_ceros(QStringLiteral("%1").arg(numero, 2));
    if (cap != capitulo)
        cargo_capitulo(cap, fecha);

    data::PausaFilas pausa(lista_aperturas);
    lista_aperturas.Clear();
    const TApertura* nodo = Aperturas.Posicion_existe(p);
    // When the exact position is missing, the nearest loaded ancestor is shown instead; the
    // returned posicion tells the caller which one was used.
    if (!nodo)
        nodo = Aperturas.doy_padre(p);
    if (!nodo)
        return {};

    const TAperturas& hijos = *nodo->aperturas;
    for (int i = 0; i < hijos.Count(); ++i) {
        const TApertura* hijo = hijos.get_item(i);
        const QVariant dato = QVariant::fromValue(TPosicion{hijo->posicion});
        for (int l = 0; l < hijo->texto.size(); ++l)
            lista_aperturas.Add({l == 0 ? hijo->posicion : QString(), hijo->texto.at(l)}, dato);
    }

    // From the node up to the chapter; shown from the chapter down.
    std::vector<const TApertura*> camino;
    // The walk ends at the chapter node, whose doy_padre is null.
    for (const TApertura* n = nodo; n; n = Aperturas.doy_padre(n->posicion))
        camino.push_back(n);
    glosas.BeginUpdate();
    for (auto it = camino.rbegin(); it != camino.rend(); ++it)
        for (int l = 0; l < (*it)->texto.size(); ++l)
            glosas.Add({l == 0 ? (*it)->posicion : QString(), (*it)->texto.at(l)});
    glosas.EndUpdate();
    return nodo->posicion;
}

bool glosas::existe_posicion(const QString& posicion)
{
    cons.Close();
    cons.SQL().clear();
    cons.SQL() << QStringLiteral("select pos from D0000032 where pos=") + cons.StrQuoted(posicion, true, true);
    // Validity is judged for today's date, not for a date of the document.
    agrego_vigencia(cons.SQL(), QDate::currentDate());
    return hay_filas(cons);
}

QString glosas::saco_invalidos(const QString& posicion)
{
    const int blanco = posicion.indexOf(QLatin1Char(' '));
    // Cuts at the first blank, keeps at most 13 characters, then drops one trailing dot;
    // "0101.21.00 X" gives "0101.21.00" and "0101." gives "0101".
    QString p = (blanco >= 0 ? posicion.left(blanco) : posicion).left(13);
    if (p.endsWith(QLatin1Char('.')))
        p.chop(1);
    return p;
}

QByteArray glosas::doy_texto(const QString& s, const QDate& fecha)
{
    QString texto;
    // Leading parts longer than the text itself would repeat its own lines.
    const int largo = std::min<int>(13, s.size());
    // Each prefix of s is queried, so "0101" asks for "0", "01", "010" and "0101"; prefixes
    // without rows add nothing.
    for (int n = 1; n <= largo; ++n) {
        cons.Close();
        cons.SQL().clear();
        cons.SQL() << QStringLiteral("select descrip from D0000032 where pos=") + cons.StrQuoted(s.left(n), true, true);
        agrego_vigencia(cons.SQL(), fecha);
        cons.SQL() << QStringLiteral("order by item");
        cons.Open();
        bool primera = true;
        while (!cons.Eof()) {
            // A semicolon separates the text of one prefix from that of the next, and every line
            // starts with a space.
            if (primera && !texto.isEmpty())
                texto += QLatin1Char(';');
            primera = false;
            const QString linea = cons.FieldByName(QStringLiteral("descrip")).AsString();
            if (!linea.startsWith(QLatin1Char(' ')))
                texto += QLatin1Char(' ');
            texto += linea;
            cons.Next();
        }
        cons.Close();
    }
    // The text is returned behind 19 spaces, encoded as Latin-1.
    return (QString(19, QLatin1Char(' ')) + texto).toLatin1();
}

QString glosas::doy_texto_final(const QString& posicion)
{
    cons.Close();
    cons.SQL().clear();
    cons.SQL() << QStringLiteral("select descrip from D0000032 where pos=") + cons.StrQuoted(posicion, true, true);
    agrego_vigencia(cons.SQL(), QDate::currentDate());
    // Only the first item's line is returned, for today's date.
    cons.SQL() << QStringLiteral("and item=1");
    return primer_texto(cons, QStringLiteral("descrip"));
}

} // namespace catalog
