#include "workbench/guardado_en_bloque.h"

#include "data/error_base_datos.h"
#include "data/sentencias.h"
#include "workbench/reglas.h"

#include <QHash>
#include <QSet>

namespace workbench
{

using data::n;

void preparo_mercaderia_nueva(records::Mercaderias& merc, const LineaImportada& it, int proveedor,
                              const QString& nombre)
{
    merc.inicializo();
    merc.nombre = nombre;
    merc.proveedor = proveedor;
    merc.p.ncm = it.ncm;
    merc.unid_com = it.ncm.startsWith(QLatin1String("64")) ? 7 : 2;
    merc.tnan = QStringLiteral("--");
    merc.codigo_merca = it.codigo;
    merc.desc_dna = it.descripcion;
    merc.desc_dni = it.descripcion;
    merc.desde = QDateTime(QDate(1900, 1, 9), QTime(0, 0));
    merc.hasta = QDateTime(QDate(2040, 1, 1), QTime(0, 0));
    merc.codtejido = it.generico_dni;
}

QString nombre_mercaderia(const LineaImportada& it)
{
    return recorto(recorto(it.descripcion, 45) + QStringLiteral(" (") + it.codigo + QStringLiteral(")"), 60);
}

namespace
{

constexpr int kPorLectura = 500;

// Rows "(key, text)" of "<inicio> (<quoted texts>)", 500 texts to a statement. False when a row's
// text is none of those asked: the engine compared otherwise than exactly, and only an exact
// comparison is sure to give the line-by-line answers.
bool leo_pares(data::Consulta& c, const QString& inicio, const QStringList& textos, const QString& clave,
               const QString& texto, QVector<QPair<int, QString>>& filas)
{
    const QSet<QString> pedidos(textos.begin(), textos.end());
    for (qsizetype i = 0; i < textos.size(); i += kPorLectura) {
        QStringList t;
        for (qsizetype k = i; k < std::min<qsizetype>(textos.size(), i + kPorLectura); ++k)
            t << c.StrQuoted(textos[k]);
        data::abro(c, {inicio + t.join(QLatin1Char(',')) + QLatin1Char(')')});
        for (; !c.Eof(); c.Next()) {
            const int cod = c.FieldByName(clave).AsInteger();
            const QString v = c.FieldByName(texto).AsString();
            if (cod == 0 || !pedidos.contains(v)) {
                c.Close();
                return false;
            }
            filas.append({cod, v});
        }
        c.Close();
    }
    return true;
}

} // namespace

QVector<bool> creo_mercaderias_en_bloque(FacturaImportada& f, int proveedor, records::Mercaderias& merc,
                                         int por_sentencia)
{
    data::Consulta& c = *merc.cons;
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
    data::abro(c, {QStringLiteral("select count(*) as hay from D0000004 where codigo=0")});
    const bool hay_cero = c.FieldByName(QStringLiteral("hay")).AsInteger() > 0;
    c.Close();
    if (hay_cero) return {};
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
        it.descripcion = recorto(it.descripcion, 45);
        preparo_mercaderia_nueva(merc, it, proveedor, nombres[k]);
        const QVector<data::ColumnaSql> cols = merc.columnas_sql(c);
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
    merc.inicializo();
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
                                           .arg(nuevas[k] + 1)
                                           .arg(f.lineas.get_item(nuevas[k]).codigo, nombres[k])
                                           .arg(proveedor));
    // What each new record's save deletes of details left by an earlier record of that code.
    QStringList nuevos;
    for (const QString& nom : std::as_const(nombres))
        nuevos << n(codigo_de.value(nom));
    for (qsizetype i = 0; i < nuevos.size(); i += kPorLectura)
        for (const char* tabla : {"DUA00135", "DUA00136", "DUA00137"})
            data::ejecuto(c, {QStringLiteral("delete from ") + QLatin1String(tabla) +
                              QStringLiteral(" where mercaderia in (") +
                              nuevos.mid(i, kPorLectura).join(QLatin1Char(',')) + QLatin1Char(')')});
    c.Close();
    QVector<bool> hechas(total, false);
    for (int k = 0; k < nuevas.size(); ++k) {
        LineaImportada& it = f.lineas.get_item(nuevas[k]);
        it.descripcion = recorto(it.descripcion, 45);
        it.mercaderia = codigo_de.value(nombres[k]);
        hechas[nuevas[k]] = true;
    }
    return hechas;
}

} // namespace workbench
