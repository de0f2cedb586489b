/*
 * Implements data::Filas over a QTreeWidget: each row is one top-level item, with the row's data
 * under Qt::UserRole of column 0. BeginUpdate and EndUpdate count nested pauses of painting.
 */
#include "app/filas_vista.h"

#include <QTreeWidget>

namespace app
{

void FilasVista::Clear()
{
    m_vista->clear();
}

int FilasVista::Add(const QStringList& columnas, const QVariant& dato, int imagen)
{
    // The image index is ignored. The returned index is the new item's position, which is the
    // last, since the item is appended.
    Q_UNUSED(imagen);
    auto* item = new QTreeWidgetItem(columnas);
    item->setData(0, Qt::UserRole, dato);
    m_vista->addTopLevelItem(item);
    return m_vista->topLevelItemCount() - 1;
}

int FilasVista::Count() const
{
    return m_vista->topLevelItemCount();
}

QStringList FilasVista::Columnas(int i) const
{
    QStringList out;
    if (const QTreeWidgetItem* item = m_vista->topLevelItem(i))
        for (int c = 0; c < item->columnCount(); ++c)
            out << item->text(c);
    return out;
}

QVariant FilasVista::Dato(int i) const
{
    const QTreeWidgetItem* item = m_vista->topLevelItem(i);
    return item ? item->data(0, Qt::UserRole) : QVariant();
}

// Pauses nest: painting comes back with the last EndUpdate.
void FilasVista::BeginUpdate()
{
    if (m_pausas++ == 0) m_vista->setUpdatesEnabled(false);
}

void FilasVista::EndUpdate()
{
    // An EndUpdate without a matching pause is ignored, so the count never goes below zero.
    if (m_pausas > 0 && --m_pausas == 0) m_vista->setUpdatesEnabled(true);
}

} // namespace app
