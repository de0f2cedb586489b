#pragma once
// A list view in report style (a QTreeWidget without children) as the layers below the windows fill
// it: one top-level item per row, the row's data on the first column.
#include "data/listas.h"

class QTreeWidget;

namespace app
{

class FilasVista : public data::Filas
{
public:
    explicit FilasVista(QTreeWidget* vista) : m_vista(vista) {}
    void Clear() override;
    int Add(const QStringList& columnas, const QVariant& dato = QVariant(), int imagen = -1) override;
    int Count() const override;
    QStringList Columnas(int i) const override;
    QVariant Dato(int i) const override;
    void BeginUpdate() override;
    void EndUpdate() override;

private:
    QTreeWidget* m_vista;
    int m_pausas = 0;
};

} // namespace app
