#include "workbench/guardado_en_bloque.h"

#include "data/base.h"
#include "data/dialecto.h"
#include "data/error_base_datos.h"
#include "data/escritura_en_bloque.h"
#include "data/sentencias.h"
#include "workbench/reglas.h"

#include <QHash>
#include <QSet>

namespace workbench
{

using data::n;

records::Mercaderia mercaderia_nueva(const LineaImportada& it, int proveedor, const QString& nombre)
{
    records::Mercaderia m;
    m.nombre = nombre;
    m.proveedor = proveedor;
    m.p.ncm = it.ncm;
    m.unid_com = it.ncm.startsWith(QLatin1String("64")) ? 7 : 2;
    m.tnan = QStringLiteral("--");
    m.codigo_merca = it.codigo;
    m.desc_dna = it.descripcion;
    m.desc_dni = it.descripcion;
    m.desde = QDateTime(QDate(1900, 1, 9), QTime(0, 0));
    m.hasta = QDateTime(QDate(2040, 1, 1), QTime(0, 0));
    m.codtejido = it.generico_dni;
    return m;
}

QString nombre_mercaderia(const LineaImportada& it)
{
    return recorto(recorto(it.descripcion, kLargoDescripcion) + QStringLiteral(" (") + it.codigo +
                       QStringLiteral(")"),
                   60);
}

namespace
{

// As many codes as the save reads goods records at a time: an invoice of that size asks each
// question once.
constexpr int kPorLectura = 1000;

// Rows "(key, text)" of "<inicio> (<quoted texts>)", kPorLectura texts to a statement. False when a row's
// text is none of those asked: the engine compared otherwise than exactly, and only an exact
// comparison is sure to give the line-by-line answers.
bool leo_pares(data::Base& b, const QString& inicio, const QStringList& textos, const QString& clave,
               const QString& texto, QVector<QPair<int, QString>>& filas)
{
    const QSet<QString> pedidos(textos.begin(), textos.end());
    for (qsizetype i = 0; i < textos.size(); i += kPorLectura) {
        QStringList t;
        for (qsizetype k = i; k < std::min<qsizetype>(textos.size(), i + kPorLectura); ++k)
            t << b.cito(textos[k]);
        for (const data::Fila& f : b.filas({inicio + t.join(QLatin1Char(',')) + QLatin1Char(')')})) {
            const int cod = f.entero(clave);
            const QString v = f.texto(texto);
            if (cod == 0 || !pedidos.contains(v)) return false;
            filas.append({cod, v});
        }
    }
    return true;
}

// The textile and footwear rows of these goods, as each record's save deletes them.
void borro_detalles(data::Base& b, const QStringList& codigos)
{
    for (qsizetype i = 0; i < codigos.size(); i += kPorLectura)
        for (const char* tabla : {"DUA00135", "DUA00136", "DUA00137"})
            b.ejecuto({QStringLiteral("delete from ") + QLatin1String(tabla) +
                       QStringLiteral(" where mercaderia in (") +
                       codigos.mid(i, kPorLectura).join(QLatin1Char(',')) + QLatin1Char(')')});
}

} // namespace

QVector<bool> creo_mercaderias_en_bloque(FacturaImportada& f, int proveedor, records::Mercaderias& merc,
                                         int por_sentencia, QHash<QString, int>* codigos_merca)
{
    data::Base c(merc.conexion());
    const int total = f.lineas.Count();
    // Article codes without goods: what the line-by-line step would ask of each such line.
    QStringList codigos;
    QSet<QString> vistos;
    for (int i = 0; i < total; ++i) {
        const LineaImportada& it = f.lineas.get_item(i);
        if (it.mercaderia == 0 && !vistos.contains(it.codigo)) {
            vistos.insert(it.codigo);
            codigos << it.codigo;
        }
    }
    if (codigos.isEmpty()) return QVector<bool>(total, false);
    QVector<QPair<int, QString>> existentes;
    if (!leo_pares(c,
                   QStringLiteral("select codigo,codigo_merca from D0000004 where proveedor=") +
                       n(proveedor) + QStringLiteral(" and codigo_merca in ("),
                   codigos, QStringLiteral("codigo"), QStringLiteral("codigo_merca"), existentes))
        return {};
    QSet<QString> con_mercaderia;
    for (const auto& [cod, cm] : std::as_const(existentes)) {
        // Stored twice: one by one, the engine's first row answers.
        if (con_mercaderia.contains(cm)) return {};
        con_mercaderia.insert(cm);
    }
    if (codigos_merca)
        for (const auto& [cod, cm] : std::as_const(existentes))
            codigos_merca->insert(cm, cod);
    // The first line of each code without goods creates them.
    QVector<int> nuevas;
    QStringList nombres;
    QSet<QString> creados;
    for (int i = 0; i < total; ++i) {
        const LineaImportada& it = f.lineas.get_item(i);
        if (it.mercaderia != 0 || con_mercaderia.contains(it.codigo) || creados.contains(it.codigo)) continue;
        creados.insert(it.codigo);
        nuevas << i;
        nombres << nombre_mercaderia(it);
    }
    if (QSet<QString>(nombres.begin(), nombres.end()).size() != nombres.size()) return {};
    // A name another goods record of the supplier has (now or after a rename by an earlier line),
    // or a row with code 0 (the line-by-line step would take it for the record itself): left to
    // the line-by-line form, which refuses or writes exactly as it always did.
    QVector<QPair<int, QString>> tomados;
    if (!leo_pares(c,
                   QStringLiteral("select codigo,nombre from D0000004 where proveedor=") + n(proveedor) +
                       QStringLiteral(" and nombre in ("),
                   nombres, QStringLiteral("codigo"), QStringLiteral("nombre"), tomados) ||
        !tomados.isEmpty())
        return {};
    if (c.un_entero({QStringLiteral("select count(*) as hay from D0000004 where codigo=0")},
                    QStringLiteral("hay")) > 0)
        return {};
    // An earlier line renaming other goods to a new record's name: one by one, that record is refused.
    QHash<QString, int> creada_en;
    for (int k = 0; k < nuevas.size(); ++k)
        creada_en.insert(nombres[k], nuevas[k]);
    for (int i = 0; i < total; ++i) {
        const auto c_en = creada_en.constFind(nombre_mercaderia(f.lineas.get_item(i)));
        if (c_en != creada_en.cend() && i < *c_en) return {};
    }

    QStringList columnas;
    QVector<QStringList> filas;
    for (int k = 0; k < nuevas.size(); ++k) {
        LineaImportada it = f.lineas.get_item(nuevas[k]);
        it.descripcion = recorto(it.descripcion, kLargoDescripcion);
        const QVector<data::ColumnaSql> cols = merc.columnas_sql(mercaderia_nueva(it, proveedor, nombres[k]));
        QStringList fila{cols[0].valor, n(proveedor)};
        if (columnas.isEmpty()) {
            columnas << cols[0].columna << QStringLiteral("proveedor");
            for (qsizetype j = 1; j < cols.size(); ++j)
                columnas << cols[j].columna;
        }
        for (qsizetype j = 1; j < cols.size(); ++j)
            fila << cols[j].valor;
        filas << fila;
    }
    data::inserto_filas(c, QStringLiteral("D0000004"), columnas, filas, por_sentencia);
    // Read back by name and supplier, as the line-by-line step finds each new record.
    QVector<QPair<int, QString>> leidos;
    QHash<QString, int> codigo_de;
    const bool exactos = leo_pares(c,
                                   QStringLiteral("select codigo,nombre from D0000004 where proveedor=") +
                                       n(proveedor) + QStringLiteral(" and nombre in ("),
                                   nombres, QStringLiteral("codigo"), QStringLiteral("nombre"), leidos);
    for (const auto& [cod, nom] : std::as_const(leidos))
        codigo_de.insert(nom, codigo_de.contains(nom) ? -1 : cod);
    for (int k = 0; k < nuevas.size(); ++k)
        if (!exactos || codigo_de.value(nombres[k]) <= 0)
            throw data::ErrorBaseDatos(QStringLiteral("Linea %1 (%2): La mercaderia \"%3\" del proveedor %4 "
                                                      "no se encontro despues de ingresarla")
                                           .arg(QString::number(nuevas[k] + 1),
                                                f.lineas.get_item(nuevas[k]).codigo, nombres[k],
                                                QString::number(proveedor)));
    // What each new record's save deletes of details left by an earlier record of that code.
    QStringList nuevos;
    for (const QString& nom : std::as_const(nombres))
        nuevos << n(codigo_de.value(nom));
    borro_detalles(c, nuevos);
    QVector<bool> hechas(total, false);
    for (int k = 0; k < nuevas.size(); ++k) {
        LineaImportada& it = f.lineas.get_item(nuevas[k]);
        it.descripcion = recorto(it.descripcion, kLargoDescripcion);
        it.mercaderia = codigo_de.value(nombres[k]);
        hechas[nuevas[k]] = true;
        if (codigos_merca) codigos_merca->insert(it.codigo, it.mercaderia);
    }
    return hechas;
}

void guardo_conocidas_en_bloque(FacturaImportada& f, const QHash<QString, int>& codigos_merca,
                                records::Mercaderias& merc, int por_sentencia, int por_lectura,
                                QVector<bool>& hechas)
{
    data::Base c(merc.conexion());
    if (!data::dialecto(c.motor()).actualiza_desde_valores) return;
    const int total = f.lineas.Count();
    hechas.resize(total, false);
    // The goods record each line left would save: its own, or the one its article code finds.
    QVector<int> orden;
    QHash<int, QVector<int>> lineas_de;
    for (int i = 0; i < total; ++i) {
        if (hechas[i]) continue;
        const LineaImportada& it = f.lineas.get_item(i);
        const int cod = it.mercaderia != 0 ? it.mercaderia : codigos_merca.value(it.codigo);
        if (cod <= 0) continue;
        auto l = lineas_de.find(cod);
        if (l == lineas_de.end()) {
            orden << cod;
            l = lineas_de.insert(cod, {});
        }
        l->append(i);
    }
    por_lectura = std::max(1, por_lectura);
    struct Olvido {
        records::Mercaderias& m;
        ~Olvido() { m.olvido_lectura_en_bloque(); }
    } olvido{merc};
    QStringList columnas;
    for (qsizetype g = 0; g < orden.size(); g += por_lectura) {
        const QVector<int> tanda = orden.mid(g, por_lectura);
        merc.leo_en_bloque(tanda);
        QVector<QStringList> filas;
        QStringList guardados;
        for (int cod : tanda) {
            // Gone: the line-by-line step names the line. Details written again: that step writes them.
            std::optional<records::Mercaderia> m = merc.leo(cod);
            if (!m || !m->tejido.den_comercial.isEmpty() || m->calzado.usuario > 0) continue;
            // Each line renames the record as it was left by the one before.
            for (int i : lineas_de.value(cod)) {
                const LineaImportada& it = f.lineas.get_item(i);
                m->nombre = nombre_mercaderia(it);
                if (it.mercaderia != 0) m->p.ncm = it.ncm;
                m->desc_dna = m->desc_dni = recorto(it.descripcion, kLargoDescripcion);
            }
            const QVector<data::ColumnaSql> cols = merc.columnas_sql(*m);
            if (columnas.isEmpty()) {
                columnas << QStringLiteral("codigo");
                for (const data::ColumnaSql& col : cols)
                    columnas << col.columna;
            }
            QStringList fila{n(cod)};
            for (const data::ColumnaSql& col : cols)
                fila << col.valor;
            filas << fila;
            guardados << n(cod);
        }
        merc.olvido_lectura_en_bloque();
        if (filas.isEmpty()) continue;
        data::actualizo_filas(c, QStringLiteral("D0000004"), columnas, filas, por_sentencia);
        borro_detalles(c, guardados);
        for (const QString& cod : std::as_const(guardados))
            for (int i : lineas_de.value(cod.toInt())) {
                LineaImportada& it = f.lineas.get_item(i);
                it.descripcion = recorto(it.descripcion, kLargoDescripcion);
                it.mercaderia = cod.toInt();
                hechas[i] = true;
            }
    }
}

} // namespace workbench
