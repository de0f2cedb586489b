/*
 * Builds an in-memory tree of one chapter's tariff texts from D0000032 and serves the browser's
 * two lists from it. cargo_capitulo loads every row of a chapter ordered by position, and
 * AperturasGlosa::agrego hangs each position under the longest prefix already in the tree.
 * cargo_glosas_y_aperturas reloads the tree only when the chapter changes. It then lists the found
 * node's children and the path from the chapter down to that node. The remaining methods query
 * D0000032 directly, without the tree.
 */
#include "catalog/glosas.h"

#include "data/fechas.h"
#include "data/listas.h"

namespace catalog
{

QString posicion_de_fila(const QVariant& dato)
{
    // Only a value stored as PosicionGlosa itself is unpacked; anything else, such as a plain
    // position string, goes through toString.
    if (dato.canConvert<PosicionGlosa>() && dato.metaType() == QMetaType::fromType<PosicionGlosa>())
        return dato.value<PosicionGlosa>().posicion;
    return dato.toString();
}

// ---- tree ----------------------------------------------------------------------------------------

AperturaGlosa::AperturaGlosa() : aperturas(std::make_unique<AperturasGlosa>()) {}
// Defined here so that the unique_ptr member is destroyed where AperturasGlosa is a complete type.
AperturaGlosa::~AperturaGlosa() = default;

AperturaGlosa* AperturasGlosa::add()
{
    // Nodes are held by unique_ptr, so the pointers handed out stay valid when the vector grows.
    m_items.push_back(std::make_unique<AperturaGlosa>());
    return m_items.back().get();
}

AperturaGlosa* AperturasGlosa::Posicion_existe(const QString& posicion) const
{
    for (const auto& nodo : m_items) {
        if (nodo->posicion == posicion) return nodo.get();
        if (AperturaGlosa* hallado = nodo->aperturas->Posicion_existe(posicion)) return hallado;
    }
    return nullptr;
}

AperturaGlosa* AperturasGlosa::doy_padre(const QString& posicion) const
{
    QString p = posicion;
    // Drops one character per step and tries each prefix: "8471.30" tries "8471.3", "8471.",
    // "8471", "847", then "84".
    while (p.size() >= 3) {
        p.chop(1);
        if (AperturaGlosa* padre = Posicion_existe(p)) return padre;
    }
    return nullptr;
}

AperturaGlosa* AperturasGlosa::Get_pos(const QString& posicion)
{
    if (AperturaGlosa* nodo = Posicion_existe(posicion)) return nodo;
    AperturasGlosa* hermanos = this;
    // A parent inserted after its children does not adopt them. The order by pos in cargo_capitulo
    // makes shorter prefixes arrive first.
    if (AperturaGlosa* padre = doy_padre(posicion)) hermanos = padre->aperturas.get();
    AperturaGlosa* nodo = hermanos->add();
    nodo->posicion = posicion;
    return nodo;
}

void AperturasGlosa::agrego(const QString& posicion, const QString& texto)
{
    Get_pos(posicion)->texto << texto;
}

// ---- glosas --------------------------------------------------------------------------------------

Glosas::Glosas(data::Conexion* db) : bd(db) {}

void Glosas::cargo_capitulo(const QString& s, const QDate& fecha)
{
    arbol.Clear();
    // A position's lines arrive in item order, so agrego appends them to its texto in that order.
    bd.recorro(QStringList{QStringLiteral("select * from D0000032 where "),
                           QStringLiteral("pos like ") + bd.cito(s + QLatin1Char('%'))}
                   << data::lineas_vigencia(fecha) << QStringLiteral("order by pos,item"),
               [&](const data::Fila& f) { arbol.agrego(f.texto("pos"), f.texto("descrip")); });
    // Set after the load, so that capitulo names the chapter arbol now holds.
    capitulo = s;
}

namespace
{

// The chapter number of the first two characters: 1 to 99, or 0 when they are not digits.
int numero_de_capitulo(const QString& p)
{
    const QString dos = p.left(2);
    if (dos.isEmpty()) return 0;
    for (const QChar c : dos)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return 0;
    return dos.toInt();
}

} // namespace

QString Glosas::cargo_glosas_y_aperturas(const QString& posicion, data::Filas& glosas,
                                         data::Filas& lista_aperturas, const QDate& fecha)
{
    // Cleared before the checks, so every early return leaves the texts list empty.
    glosas.Clear();
    const QString p = saco_invalidos(posicion);
    const int numero = numero_de_capitulo(p);
    if (numero == 0) return {};
    // The number is written in two characters, 5 as " 5", and passed through data::blancos_a_ceros
    // before being compared with the loaded chapter.
    const QString cap = data::blancos_a_ceros(QStringLiteral("%1").arg(numero, 2));
    if (cap != capitulo) cargo_capitulo(cap, fecha);

    data::PausaFilas pausa(lista_aperturas);
    lista_aperturas.Clear();
    const AperturaGlosa* nodo = arbol.Posicion_existe(p);
    // A position missing from the tree falls back to its nearest prefix, which is what the method
    // then returns.
    if (!nodo) nodo = arbol.doy_padre(p);
    if (!nodo) return {};

    const AperturasGlosa& hijos = *nodo->aperturas;
    for (int i = 0; i < hijos.Count(); ++i) {
        const AperturaGlosa* hijo = hijos.get_item(i);
        // Every line of a child carries the child's position, so a double click on any of its
        // lines opens it. The position text shows on the first line only.
        const QVariant dato = QVariant::fromValue(PosicionGlosa{hijo->posicion});
        for (int l = 0; l < hijo->texto.size(); ++l)
            lista_aperturas.Add({l == 0 ? hijo->posicion : QString(), hijo->texto.at(l)}, dato);
    }

    // From the node up to the chapter; shown from the chapter down.
    std::vector<const AperturaGlosa*> camino;
    // The climb follows doy_padre, so prefixes that are not in the tree are skipped.
    for (const AperturaGlosa* n = nodo; n; n = arbol.doy_padre(n->posicion))
        camino.push_back(n);
    glosas.BeginUpdate();
    for (auto it = camino.rbegin(); it != camino.rend(); ++it)
        for (int l = 0; l < (*it)->texto.size(); ++l)
            glosas.Add({l == 0 ? (*it)->posicion : QString(), (*it)->texto.at(l)});
    glosas.EndUpdate();
    return nodo->posicion;
}

bool Glosas::existe_posicion(const QString& posicion)
{
    return bd.hay_filas(QStringList{QStringLiteral("select pos from D0000032 where pos=") + bd.cito(posicion)}
                        << data::lineas_vigencia(QDate::currentDate()));
}

QString Glosas::saco_invalidos(const QString& posicion)
{
    const int blanco = posicion.indexOf(QLatin1Char(' '));
    QString p = (blanco >= 0 ? posicion.left(blanco) : posicion).left(13);
    if (p.endsWith(QLatin1Char('.'))) p.chop(1);
    return p;
}

QByteArray Glosas::doy_texto(const QString& s, const QDate& fecha)
{
    QString texto;
    // Leading parts longer than the text itself would repeat its own lines.
    const int largo = std::min<int>(13, s.size());
    for (int n = 1; n <= largo; ++n) {
        bool primera = true;
        bd.recorro(QStringList{QStringLiteral("select descrip from D0000032 where pos=") + bd.cito(s.left(n))}
                       << data::lineas_vigencia(fecha) << QStringLiteral("order by item"),
                   [&](const data::Fila& f) {
                       // A ";" separates one prefix's lines from those of the earlier prefixes;
                       // lines within a prefix are only spaced.
                       if (primera && !texto.isEmpty()) texto += QLatin1Char(';');
                       primera = false;
                       const QString linea = f.texto("descrip");
                       if (!linea.startsWith(QLatin1Char(' '))) texto += QLatin1Char(' ');
                       texto += linea;
                   });
    }
    // The text gets a prefix of 19 blanks and is converted to Latin-1.
    return (QString(19, QLatin1Char(' ')) + texto).toLatin1();
}

QString Glosas::doy_texto_final(const QString& posicion)
{
    return bd.un_texto(
        QStringList{QStringLiteral("select descrip from D0000032 where pos=") + bd.cito(posicion)}
            << data::lineas_vigencia(QDate::currentDate()) << QStringLiteral("and item=1"),
        "descrip");
}

} // namespace catalog
