/*
 * Builds an in-memory map from folded country text to the countries that text names, and answers
 * loose look-ups against that map. cargo first reads the countries in force, keeping each code
 * with its trimmed name. It then adds the reference words from whichever of the two reference
 * tables can be read. busco folds the word the same way and returns a code only when exactly one
 * country matches. cargo has to run before busco; until then the map is empty and busco returns 0.
 */
#include "workbench/paises_sueltos.h"

#include "catalog/paises.h"
#include "data/base.h"

#include <QRegularExpression>

namespace workbench
{

QString pais_plegado(const QString& texto)
{
    // Static, so the pattern is compiled once and shared by every call.
    static const QRegularExpression blancos(QStringLiteral("\\s+"));
    // Besides whatever data::sin_acentos changes, dots are removed and runs of blanks collapse
    // into one: "P.R.   China " becomes "PR China".
    QString t = data::sin_acentos(texto);
    t.remove(QLatin1Char('.'));
    return t.replace(blancos, QStringLiteral(" ")).trimmed();
}

void PaisesSueltos::cargo(data::Conexion& aduana)
{
    m_por_texto.clear();
    QHash<int, QString> nombres;
    data::Base bd(&aduana);
    const auto agrego = [&](const QString& texto, int codigo) {
        const QString p = pais_plegado(texto);
        // A word that folds to empty text is skipped. So is a reference to a code that is not
        // among the countries in force, which is why every name is inserted before any reference
        // is read.
        if (p.isEmpty() || !nombres.contains(codigo)) return;
        QVector<Pais>& v = m_por_texto[p];
        // A country appears at most once for each folded text. A name and a reference that fold
        // alike therefore do not look like two countries to busco.
        for (const Pais& e : std::as_const(v))
            if (e.codigo == codigo) return;
        v.push_back({codigo, nombres.value(codigo)});
    };
    // The countries in force, as the exact look-up sees them; a reference to another names none.
    for (const data::Fila& f : bd.filas({QStringLiteral("select codigo, nombre from DUA00007"),
                                         QStringLiteral("where ") + catalog::Paises::condicion_vigentes(),
                                         QStringLiteral("order by codigo")})) {
        const QStringList fila = f.textos();
        // The code is read as a double and rounded, so a column delivered as "32.0" still gives
        // 32.
        const int codigo = qRound(fila.value(0).toDouble());
        nombres.insert(codigo, fila.value(1).trimmed());
        agrego(fila.value(1), codigo);
    }
    // References exist only where the program created their tables.
    for (const QString& tabla : {QStringLiteral("DUA00007R"), QStringLiteral("REFERENCIAS_PAIS")})
        if (const auto filas = bd.filas_si_puedo({QStringLiteral("select codigo, referencia from ") + tabla +
                                                  QStringLiteral(" order by codigo")}))
            for (const data::Fila& f : *filas) {
                const QStringList fila = f.textos();
                agrego(fila.value(1), qRound(fila.value(0).toDouble()));
            }
    // Set even when neither reference table could be read.
    m_cargado = true;
}

int PaisesSueltos::busco(const QString& palabra, QString* motivo) const
{
    // value() returns an empty vector for text that is not in the map, which ends in the 0 below.
    const QVector<Pais> v = m_por_texto.value(pais_plegado(palabra));
    if (v.size() == 1) return v[0].codigo;
    // With two or more candidates, motivo lists each one as "name (code)", joined by " o ". When
    // motivo is null, only 0 comes back.
    if (v.size() > 1 && motivo) {
        QStringList nombres;
        for (const Pais& p : v)
            nombres << QStringLiteral("%1 (%2)").arg(p.nombre, QString::number(p.codigo));
        *motivo =
            QStringLiteral("«%1» puede ser %2").arg(palabra.trimmed(), nombres.join(QStringLiteral(" o ")));
    }
    return 0;
}

} // namespace workbench
