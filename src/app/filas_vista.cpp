#include "app/filas_vista.h"

#include <QTreeWidget>

namespace app {

void TFilasVista::Clear() { m_vista->clear(); }

int TFilasVista::Add(const QStringList& columnas, const QVariant& dato, int imagen)
{
    Q_UNUSED(imagen);
    auto* item = new QTreeWidgetItem(columnas);
    item->setData(0, Qt::UserRole, dato);
    m_vista->addTopLevelItem(item);
    return m_vista->topLevelItemCount() - 1;
}

int TFilasVista::Count() const { return m_vista->topLevelItemCount(); }

QStringList TFilasVista::Columnas(int i) const
{
    QStringList out;
    if (const QTreeWidgetItem* item = m_vista->topLevelItem(i))
        for (int c = 0; c < item->columnCount(); ++c)
            out << item->text(c);
    return out;
}

QVariant TFilasVista::Dato(int i) const
{
    const QTreeWidgetItem* item = m_vista->topLevelItem(i);
    return item ? item->data(0, Qt::UserRole) : QVariant();
}

// Pauses nest: painting comes back with the last EndUpdate.
void TFilasVista::BeginUpdate()
{
    if (m_pausas++ == 0)
        m_vista->setUpdatesEnabled(false);
}

void TFilasVista::EndUpdate()
{
    if (m_pausas > 0 && --m_pausas == 0)
        m_vista->setUpdatesEnabled(true);
}

} // namespace app
