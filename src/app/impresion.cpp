#include "app/impresion.h"

#include "app/nam001.h"
#include "report/unit61.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QTreeWidget>

namespace app {

void instalo_impresion_arancel()
{
    Tpanta_nam::imprimir = [](Tpanta_nam& w) {
        report::TDatosImpresionArancel d;
        d.posicion = w.texto_posicion();
        d.apertura = w.aper->currentText();
        d.aec = w.aec->text();
        d.extra = w.extra->text();
        d.merco = w.merco->text();
        d.iva = w.tasa_iva->text();
        d.tciz = w.tasa_consularIZ->text();
        d.tcez = w.tasa_consularEZ->text();
        d.uvf = w.uvf->text();
        d.vigencia = w.vigencia->date();
        for (int i = 0; i < w.glosa->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* r = w.glosa->topLevelItem(i);
            d.glosas.push_back({r->text(0), r->text(1)});
        }
        report::imprimir_arancel(d);
    };
}

} // namespace app
