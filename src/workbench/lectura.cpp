/*
 * Fills an imported line from one workbook row, then completes a whole invoice. leo_linea pads the
 * cell's position, takes the goods catalogue's position when the article code is found there,
 * checks it is in force on hoy, resolves the origin by name, then by reference, then by a looser
 * match, and parses quantity and value. preparo_factura reads the ncm leo_linea left, so it runs
 * afterwards: it sets the generic goods name and validates every line.
 */
#include "workbench/lectura.h"

#include "workbench/reglas.h"

namespace workbench
{

void leo_linea(LineaImportada& it, const CeldasLinea& cel, int prov, Consultas& q, const QDate& hoy)
{
    it.codigo = cel.c;
    it.descripcion = cel.d_legible ? cel.d : QStringLiteral("S/D");
    QString f = formato_ncm(cel.b);
    QString c;
    // A formatted position of 13 or more characters counts as complete; a shorter one gets "00"
    // appended, and ncm_excel keeps only its first 10 characters.
    if (f.size() >= 13) {
        it.ncm_completo = true;
        c = f;
    } else {
        f += QStringLiteral("00");
        c = f.left(10);
        it.ncm_completo = false;
    }
    it.ncm = f;
    it.ncm_cambiado = false;
    it.ncm_excel = c;
    int codigo = 0;
    QString ncm_merca;
    // A code the catalogue cannot keep is not looked up: cut, it would find another article's goods.
    if (it.codigo.size() <= kLargoCodigoArticulo && q.mercaderia(prov, it.codigo, &codigo, &ncm_merca)) {
        it.mercaderia = codigo;
        it.ncm = ncm_merca;
        // The catalogue's position is cut to 10 characters when the cell's was incomplete, so it
        // is compared with ncm_excel at the same length.
        const QString propio = it.ncm_completo ? it.ncm : it.ncm.left(10);
        if (propio != it.ncm_excel) it.ncm_cambiado = true;
    }
    // Only a complete position can be in force.
    it.ncm_valido = posicion_completa(it.ncm) && q.esta_posicion(it.ncm, hoy);

    const QString palabra = cel.f_legible ? cel.f : QString();
    int pais = q.pais_por_nombre(palabra);
    // A reference names a country only while it is in force, as a name does.
    if (pais == 0) pais = q.pais_por_referencia(palabra);
    // A country whose name comes back empty is dropped, so the loose match below can still run.
    if (pais != 0 && q.nombre_pais(pais).isEmpty()) pais = 0;
    it.origen_motivo.clear();
    // The loose match runs only for non-blank text and writes its reason into origen_motivo,
    // cleared just before.
    if (pais == 0 && !palabra.trimmed().isEmpty()) pais = q.pais_suelto(palabra, &it.origen_motivo);
    it.origen_valido = pais != 0;
    it.origen = pais;
    it.nombre_origen = q.nombre_pais(pais);
    it.mercosur = acuerdo_mercosur(cel.g);
    it.celda_ncm = cel.b;
    it.celda_origen = palabra;
    it.celda_cantidad = cel.i;
    it.celda_valor = cel.j;
    it.avisos_cifras.clear();
    // A cell written as text is tried first with the worksheet's decimal habit; an ambiguous
    // reading keeps its value but adds a warning. A numeric cell or unreadable text falls back to
    // numero_excel, which sets ok.
    const auto cifra = [&](const QString& texto, bool es_texto, const QString& campo, bool* ok) {
        if (es_texto) {
            const CifraTexto c = cifra_texto(texto, cel.decimales);
            if (c.ok) {
                *ok = true;
                if (c.ambigua) it.avisos_cifras << aviso_cifra_ambigua(campo, texto, c);
                return c.valor;
            }
        }
        return numero_excel(texto, ok);
    };
    it.cantidad = cifra(cel.i, cel.i_texto, QStringLiteral("Cantidad"), &it.cantidad_valida);
    it.valor = cifra(cel.j, cel.j_texto, QStringLiteral("Valor"), &it.valor_valido);
}

void preparo_factura(FacturaImportada& f, int prov, Consultas& q)
{
    f.codigo_guardado = q.factura_existente(prov, f.numero);
    f.existe = f.codigo_guardado > 0;
    for (int i = 0; i < f.lineas.Count(); ++i) {
        LineaImportada& it = f.lineas.get_item(i);
        it.nombre_dni = q.nombre_dni_generico(it.ncm, prov);
        it.generico_dni = q.codigo_dni(it.nombre_dni, it.ncm, prov);
        valido_item(it);
    }
}

} // namespace workbench
