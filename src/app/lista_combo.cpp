#include "app/lista_combo.h"

#include "app/combo_filtrado.h"

namespace app
{

void ListaCombo::Clear()
{
    if (auto* q = qobject_cast<ComboFiltrado*>(m_combo))
        q->Clear();
    else
        m_combo->clear();
}

int ListaCombo::Add(const QString& texto, const QVariant& objeto)
{
    if (auto* q = qobject_cast<ComboFiltrado*>(m_combo)) return q->AddItem(texto, objeto);
    const int antes = m_combo->currentIndex();
    m_combo->addItem(texto, objeto);
    // A list control picks nothing by itself.
    if (antes < 0 && m_combo->currentIndex() >= 0) m_combo->setCurrentIndex(-1);
    return m_combo->count() - 1;
}

int ListaCombo::Count() const
{
    return m_combo->count();
}

QString ListaCombo::Texto(int i) const
{
    return m_combo->itemText(i);
}

QVariant ListaCombo::Objeto(int i) const
{
    return m_combo->itemData(i);
}

int ListaCombo::ItemIndex() const
{
    return m_combo->currentIndex();
}

void ListaCombo::SetItemIndex(int i)
{
    m_combo->setCurrentIndex(i < m_combo->count() ? i : -1);
}

void ListaCombo::BeginUpdate()
{
    m_combo->setUpdatesEnabled(false);
}

void ListaCombo::EndUpdate()
{
    m_combo->setUpdatesEnabled(true);
}

} // namespace app
