#include "workbench/lectura.h"

#include "workbench/reglas.h"

namespace workbench {

void leo_linea(LineaImportada& it, const CeldasLinea& cel, int prov, Consultas& q, const QDate& hoy)
{
    it.Codigo = recorto(cel.c, 30);
    it.Descripcion = cel.d_legible ? cel.d : QStringLiteral("S/D");
    QString f = formato_ncm(cel.b);
    QString c;
    if (f.size() >= 13) {
        it.NcmCompleto = true;
        c = f;
    } else {
        f += QStringLiteral("00");
        c = f.left(10);
        it.NcmCompleto = false;
    }
    it.ncm = f;
    it.ncmCambiado = false;
    it.ncmExcel = c;
    int codigo = 0;
    QString ncm_merca;
    if (q.mercaderia(prov, it.Codigo, &codigo, &ncm_merca)) {
        it.Mercaderia = codigo;
        it.ncm = ncm_merca;
        const QString propio = it.NcmCompleto ? it.ncm : it.ncm.left(10);
        if (propio != it.ncmExcel)
            it.ncmCambiado = true;
    }
    // Only a complete position can be in force.
    it.ncmValido = posicion_completa(it.ncm) && q.esta_posicion(it.ncm, hoy);

    const QString palabra = cel.f_legible ? cel.f : QString();
    int pais = q.pais_por_nombre(palabra);
    if (pais == 0)
        pais = q.pais_por_referencia(palabra);
    it.OrigenValido = pais != 0;
    it.Origen = pais;
    it.NombreOrigen = q.nombre_pais(pais);
    it.Mercosur = cel.g.toUpper().contains(QLatin1String("MERCO"));
    it.Cantidad = numero_excel(cel.i, &it.CantidadValida);
    it.Valor = numero_excel(cel.j, &it.ValorValido);
}

void preparo_factura(FacturaImportada& f, int prov, Consultas& q)
{
    f.Existe = q.factura_existente(prov, f.Numero) > 0;
    for (int i = 0; i < f.Items.Count(); ++i) {
        LineaImportada& it = f.Items.get_item(i);
        it.NombreDNI = q.nombre_dni_generico(it.ncm, prov);
        it.GenericoDNI = q.codigo_dni(it.NombreDNI, it.ncm, prov);
        valido_item(it);
    }
}

} // namespace workbench
