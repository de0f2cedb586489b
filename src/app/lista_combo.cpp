#include "app/lista_combo.h"

#include "app/comboboxqor.h"

namespace app {

void TListaCombo::Clear()
{
    if (auto* q = qobject_cast<TComboBoxQor*>(m_combo))
        q->Clear();
    else
        m_combo->clear();
}

int TListaCombo::Add(const QString& texto, const QVariant& objeto)
{
    if (auto* q = qobject_cast<TComboBoxQor*>(m_combo))
        return q->AddItem(texto, objeto);
    const int antes = m_combo->currentIndex();
    m_combo->addItem(texto, objeto);
    // A list control picks nothing by itself.
    if (antes < 0 && m_combo->currentIndex() >= 0)
        m_combo->setCurrentIndex(-1);
    return m_combo->count() - 1;
}

int TListaCombo::Count() const { return m_combo->count(); }

QString TListaCombo::Texto(int i) const { return m_combo->itemText(i); }

QVariant TListaCombo::Objeto(int i) const { return m_combo->itemData(i); }

int TListaCombo::ItemIndex() const { return m_combo->currentIndex(); }

void TListaCombo::SetItemIndex(int i) { m_combo->setCurrentIndex(i < m_combo->count() ? i : -1); }

void TListaCombo::BeginUpdate() { m_combo->setUpdatesEnabled(false); }

void TListaCombo::EndUpdate() { m_combo->setUpdatesEnabled(true); }

} // namespace app
