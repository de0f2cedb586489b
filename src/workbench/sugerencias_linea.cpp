/*
 * Gives one imported line its suggested positions, only when pide_sugerencias says the line needs
 * them, from the engine the context holds; primera_sugerida turns the best one into the clerk's
 * text.
 */
#include "workbench/sugerencias_linea.h"

#include "workbench/contexto.h"
#include "workbench/importacion.h"

namespace workbench
{

std::optional<std::vector<Sugerencia>> sugerencias_de_linea(Contexto& contexto, int proveedor,
                                                            const LineaImportada& linea, const QDate& fecha)
{
    if (!pide_sugerencias(linea)) return std::nullopt;
    const Sugerencias* s = contexto.sugerencias();
    if (!s) return std::vector<Sugerencia>{};
    // Takes sugiero's default of three, sorted best first, so front() below is the highest score.
    return s->sugiero(proveedor, linea.codigo, linea.descripcion, fecha);
}

QString texto_sugerida(const Sugerencia& s)
{
    return QStringLiteral("Sugerida: %1 — %2").arg(s.ncm, s.motivo);
}

QString primera_sugerida(Contexto& contexto, int proveedor, const LineaImportada& linea, const QDate& fecha)
{
    const auto s = sugerencias_de_linea(contexto, proveedor, linea, fecha);
    // A line that needs no suggestions and one with none found both give an empty text.
    if (!s || s->empty()) return {};
    // A new article at a valid position that the office would choose too: nothing to tell the clerk.
    if (linea.ncm_valido && linea.ncm_completo && s->front().ncm == linea.ncm) return {};
    return texto_sugerida(s->front());
}

} // namespace workbench
