#include "workbench/sugerencias.h"

#include "data/base.h"
#include "workbench/importacion.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace workbench
{

namespace
{

const QString kFormatoFecha = QStringLiteral("dd/MM/yyyy");

bool posicion_completa(const QString& p)
{
    static const QRegularExpression forma(QStringLiteral("^\\d{4}\\.\\d\\d\\.\\d\\d\\.\\d\\d$"));
    return forma.match(p).hasMatch();
}

// A tariff text as a clerk reads it: the leading dashes of its level off.
QString texto_llano(QString t)
{
    t = t.trimmed();
    while (t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char(' ')))
        t.remove(0, 1);
    if (t.endsWith(QLatin1Char(':'))) t.chop(1);
    return t;
}

} // namespace

std::vector<MercaderiaClasificada> leo_mercaderias_clasificadas(data::Base& dua)
{
    // The validity columns are the program's own additions: a catalogue that does not have them
    // yet is read without dates.
    const bool con_fecha = dua.pruebo({QStringLiteral("select desde from D0000004 where codigo=0")});
    std::vector<MercaderiaClasificada> r;
    dua.recorro({QStringLiteral("select m.proveedor,p.nombre,m.codigo_merca,m.desc_dna,m.nombre,m.posicion") +
                     (con_fecha ? QStringLiteral(",m.desde") : QString()),
                 QStringLiteral("from D0000004 m left join D0000007 p on p.codigo=m.proveedor")},
                [&](const data::Fila& f) {
                    MercaderiaClasificada m;
                    m.proveedor = f.entero(0);
                    m.nombre_proveedor = f.texto(1).trimmed();
                    m.codigo = f.texto(2).trimmed();
                    m.descripcion = f.texto(3).trimmed();
                    if (m.descripcion.isEmpty()) m.descripcion = f.texto(4).trimmed();
                    m.posicion = f.texto(5).trimmed();
                    if (con_fecha)
                        m.fecha = QDate::fromString(f.texto(6).trimmed(), QStringLiteral("yyyyMMdd"));
                    r.push_back(std::move(m));
                });
    return r;
}

bool pide_sugerencias(const LineaImportada& it)
{
    return !it.ncm_completo || !it.ncm_valido || it.mercaderia == 0;
}

Sugerencias::Sugerencias(const TextosArancel& arancel, const std::vector<MercaderiaClasificada>& mercaderias)
    : m_arancel(arancel)
{
    // The tariff: each full position with the texts of its leading parts (its own text is often
    // only "Los demás"), and each index entry.
    QHash<QString, QStringList> textos;
    for (const TextosArancel::Linea& l : arancel.lineas())
        textos[l.pos] << l.descrip;
    for (const QString& p : arancel.posiciones())
        if (posicion_completa(p)) agrego_texto_posicion(p, textos);
    for (const TextosArancel::Entrada& e : arancel.entradas()) {
        if (!posicion_completa(e.posicion)) continue;
        m_textos.agrego(e.texto);
        m_documentos.push_back({e.posicion, QStringLiteral("índice: ") + e.texto.trimmed().toLower()});
    }
    for (const MercaderiaClasificada& m : mercaderias)
        agrego(m);
}

void Sugerencias::agrego_texto_posicion(const QString& posicion, const QHash<QString, QStringList>& textos)
{
    QStringList partes;
    QString propio, arriba;
    // Leading parts from the heading down: "8517", "8517.1", "8517.13", ...
    for (int largo = 4; largo <= posicion.size(); ++largo) {
        const QString parte = posicion.left(largo);
        if (parte.endsWith(QLatin1Char('.'))) continue;
        const auto it = textos.constFind(parte);
        if (it == textos.constEnd()) continue;
        const QString t = texto_llano(it->join(QLatin1Char(' ')));
        partes << t;
        if (largo == posicion.size())
            propio = t;
        else
            arriba = t;
    }
    if (partes.isEmpty()) return;
    m_textos.agrego(partes.join(QLatin1Char(' ')));
    // The position's own text, with the one above when its own says little ("Los demás").
    const QString motivo = palabras(propio).size() >= 2 || arriba.isEmpty()
                               ? QStringLiteral("arancel: «%1»").arg(propio.isEmpty() ? arriba : propio)
                               : QStringLiteral("arancel: «%1» › «%2»").arg(arriba, propio);
    m_documentos.push_back({posicion, motivo});
}

void Sugerencias::agrego(const MercaderiaClasificada& m)
{
    if (!posicion_completa(m.posicion)) return;
    if (!m.codigo.isEmpty()) {
        const QPair<int, QString> clave{m.proveedor, m.codigo};
        const auto it = m_articulos.constFind(clave);
        if (it == m_articulos.constEnd() || !(m.fecha < it->fecha)) m_articulos.insert(clave, m);
    }
    const QString plegada = pliego(m.descripcion);
    if (plegada.isEmpty()) return;
    const QPair<QString, QString> clave{plegada, m.posicion};
    auto it = m_grupo_de.constFind(clave);
    if (it == m_grupo_de.constEnd()) {
        it = m_grupo_de.insert(clave, int(m_grupos.size()));
        m_grupos.push_back({m.posicion, m.descripcion, m.nombre_proveedor, m.fecha, 0});
        m_catalogo.agrego(m.descripcion);
    }
    Grupo& g = m_grupos[size_t(*it)];
    ++g.veces;
    if (!(m.fecha < g.fecha)) {
        g.fecha = m.fecha;
        g.descripcion = m.descripcion;
        g.nombre_proveedor = m.nombre_proveedor;
    }
}

// One position proposed, with what each source says of it.
struct Sugerencias::Candidata {
    double puntaje = 0;
    double mejor = 0; // the strongest single reason's share of the score
    QString motivo;
    // Another reason for the same position: the scores combine as independent evidence.
    void sumo(double p, const QString& m)
    {
        if (p > mejor) {
            mejor = p;
            motivo = m;
        }
        puntaje = 1.0 - (1.0 - puntaje) * (1.0 - p);
    }
};

std::vector<Sugerencia> Sugerencias::sugiero(int proveedor, const QString& codigo, const QString& descripcion,
                                             const QDate& fecha, int cuantas) const
{
    QHash<QString, Candidata> candidatas;
    // A position the office chose: itself when in force on the date, else the positions that
    // replaced it, named as such; a position neither in force nor replaced is never proposed.
    const auto propongo = [&](const QString& posicion, double puntaje, const QString& motivo) {
        if (m_arancel.vigente(posicion, fecha)) {
            candidatas[posicion].sumo(puntaje, motivo);
            return;
        }
        QDate fin;
        const QStringList nuevas = m_arancel.sucesoras(posicion, fecha, &fin);
        for (int i = 0; i < nuevas.size(); ++i)
            candidatas[nuevas.at(i)].sumo(puntaje * 0.9 * std::pow(0.9, i),
                                          QStringLiteral("sucesora de %1, que dejó de regir el %2; %3")
                                              .arg(posicion, fin.addDays(1).toString(kFormatoFecha), motivo));
    };

    // 1. The same article of the same supplier, classified before.
    const auto articulo = m_articulos.constFind({proveedor, codigo.trimmed()});
    if (!codigo.trimmed().isEmpty() && articulo != m_articulos.constEnd()) {
        const QString motivo = articulo->fecha.isValid()
                                   ? QStringLiteral("mismo artículo «%1» de %2, clasificado el %3")
                                         .arg(articulo->codigo, articulo->nombre_proveedor,
                                              articulo->fecha.toString(kFormatoFecha))
                                   : QStringLiteral("mismo artículo «%1» de %2")
                                         .arg(articulo->codigo, articulo->nombre_proveedor);
        propongo(articulo->posicion, 0.95, motivo);
    }

    // 2. Goods described alike, of any supplier: each position by the weight of its goods, the more
    // alike and the more often chosen the heavier.
    // Only when the nearest is near enough; then the goods less alike than it vote as well, down to a
    // share of its similarity (more words, or fewer, than the line's).
    auto vecinos = m_catalogo.parecidos(descripcion, 40, kMinimoCatalogo * 0.5);
    if (!vecinos.empty() && vecinos.front().similitud >= kMinimoCatalogo) {
        const double piso = vecinos.front().similitud * 0.25;
        vecinos.erase(std::remove_if(vecinos.begin(), vecinos.end(),
                                     [&](const IndiceTexto::Parecido& v) { return v.similitud < piso; }),
                      vecinos.end());
        struct Voto {
            double peso = 0;
            int veces = 0;
            int ejemplo = -1;
        };
        QHash<QString, Voto> votos;
        QStringList orden;
        double total = 0;
        for (const IndiceTexto::Parecido& v : vecinos) {
            const Grupo& g = m_grupos[size_t(v.documento)];
            const double peso = std::pow(v.similitud, 4) * (1.0 + std::log(double(g.veces)));
            Voto& voto = votos[g.posicion];
            if (voto.ejemplo < 0) {
                voto.ejemplo = v.documento;
                orden << g.posicion;
            }
            voto.peso += peso;
            voto.veces += g.veces;
            total += peso;
        }
        const double confianza = vecinos.front().similitud;
        for (const QString& p : orden) {
            const Voto& voto = votos[p];
            const Grupo& g = m_grupos[size_t(voto.ejemplo)];
            QString motivo = g.nombre_proveedor.isEmpty()
                                 ? QStringLiteral("como «%1» (%2)").arg(g.descripcion, g.posicion)
                                 : QStringLiteral("como «%1» de %2 (%3)")
                                       .arg(g.descripcion, g.nombre_proveedor, g.posicion);
            if (voto.veces > 1)
                motivo += QStringLiteral(", elegida %1 veces para mercaderías parecidas").arg(voto.veces);
            propongo(p, confianza * std::sqrt(voto.peso / total), motivo);
        }
    }

    // 3. The tariff's texts and its alphabetical index, trusted less than the office's own choices.
    for (const IndiceTexto::Parecido& v : m_textos.parecidos(descripcion, 20, kMinimoArancel)) {
        const DocumentoArancel& d = m_documentos[size_t(v.documento)];
        if (m_arancel.vigente(d.posicion, fecha)) candidatas[d.posicion].sumo(0.5 * v.similitud, d.motivo);
    }

    std::vector<Sugerencia> r;
    for (auto it = candidatas.constBegin(); it != candidatas.constEnd(); ++it)
        r.push_back({it.key(), it->motivo, it->puntaje});
    std::sort(r.begin(), r.end(), [](const Sugerencia& a, const Sugerencia& b) {
        return a.puntaje != b.puntaje ? a.puntaje > b.puntaje : a.ncm < b.ncm;
    });
    if (int(r.size()) > cuantas) r.resize(size_t(std::max(0, cuantas)));
    for (Sugerencia& s : r)
        s.puntaje = std::round(s.puntaje * 100.0) / 100.0;
    return r;
}

} // namespace workbench
