/*
 * Sets the browser's static print hook to a function that copies what the browser window shows
 * into a report::DatosImpresionArancel and prints it. The copied values are the position text, the
 * chosen opening, the rate fields, uvf, the validity date and the text rows.
 */
#include "app/impresion.h"

#include "app/navegador_arancel.h"
#include "report/impresion_arancel.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QTreeWidget>

namespace app {

void instalo_impresion_arancel()
{
    NavegadorArancel::imprimir = [](NavegadorArancel& w) {
        report::DatosImpresionArancel d;
        d.posicion = w.texto_posicion();
        d.apertura = w.combo_aperturas->currentText();
        d.aec = w.tasa_aec->text();
        d.extra = w.tasa_extrazona->text();
        d.merco = w.tasa_mercosur->text();
        d.iva = w.tasa_iva->text();
        d.tciz = w.tasa_consular_iz->text();
        d.tcez = w.tasa_consular_ez->text();
        d.uvf = w.uvf->text();
        d.vigencia = w.vigencia->date();
        // Each text row becomes one entry made of its first two columns, kept in the list's order.
        for (int i = 0; i < w.lista_textos->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* r = w.lista_textos->topLevelItem(i);
            d.glosas.push_back({r->text(0), r->text(1)});
        }
        report::imprimir_arancel(d);
    };
}

} // namespace app
