#pragma once
// Tariff texts: the tree of one chapter's texts, from the chapter down to its positions, and the
// two lists of the tariff browser for a position.
#include "data/base.h"
#include "data/listas.h"

#include <QByteArray>
#include <QDate>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace catalog
{

// The data of an openings-list entry: the position a double click on it opens.
struct PosicionGlosa {
    QString posicion;
};

// The position a list row stands for: a PosicionGlosa, or the position text itself.
QString posicion_de_fila(const QVariant& dato);

class AperturasGlosa;

class AperturaGlosa
{
public:
    AperturaGlosa();
    ~AperturaGlosa();
    QString posicion;
    QStringList texto;
    std::unique_ptr<AperturasGlosa> aperturas;
};

// The roots of a tree of positions, or the children of one node; each node owns its children.
class AperturasGlosa
{
public:
    int Count() const { return int(m_items.size()); }
    AperturaGlosa* get_item(int i) const { return m_items.at(std::size_t(i)).get(); }
    AperturaGlosa* add();
    void Clear() { m_items.clear(); }

    // Depth first, in insertion order: the node itself before its children.
    AperturaGlosa* Posicion_existe(const QString& posicion) const;
    // The longest shorter leading part of the text (two characters at least) that is in the tree.
    AperturaGlosa* doy_padre(const QString& posicion) const;
    // The node of the position, appended under its parent (or as a root) when missing.
    AperturaGlosa* Get_pos(const QString& posicion);
    void agrego(const QString& posicion, const QString& texto);

private:
    std::vector<std::unique_ptr<AperturaGlosa>> m_items;
};

class Glosas
{
public:
    explicit Glosas(data::Conexion* db);

    data::Base bd;
    AperturasGlosa arbol;
    QString capitulo; // the chapter Aperturas holds; empty until the first load

    void cargo_capitulo(const QString& s, const QDate& fecha);
    // Fills the texts list (chapter down to the position found) and the openings list (the
    // children of that position) and returns the position found: the given one, its nearest
    // leading part in the tree, or empty. The chapter tree is reused while the chapter does not
    // change, whatever the date.
    QString cargo_glosas_y_aperturas(const QString& posicion, data::Filas& glosas,
                                     data::Filas& lista_aperturas, const QDate& fecha);
    bool existe_posicion(const QString& posicion);
    // The text before the first blank, without a trailing point: "8471.30.  .  " gives "8471.30".
    static QString saco_invalidos(const QString& posicion);
    // The texts of every leading part of s, joined in one line of 8-bit text.
    QByteArray doy_texto(const QString& s, const QDate& fecha);
    // The first line of the text of exactly this position, in force today.
    QString doy_texto_final(const QString& posicion);
};

} // namespace catalog

Q_DECLARE_METATYPE(catalog::PosicionGlosa)
