#pragma once
// A combo box as the layers below the windows fill it. Entries added to a ComboFiltrado also join its
// filter data.
#include "data/listas.h"

class QComboBox;

namespace app
{

class ListaCombo : public data::Lista
{
public:
    explicit ListaCombo(QComboBox* combo) : m_combo(combo) {}
    void Clear() override;
    int Add(const QString& texto, const QVariant& objeto = QVariant()) override;
    int Count() const override;
    QString Texto(int i) const override;
    QVariant Objeto(int i) const override;
    int ItemIndex() const override;
    void SetItemIndex(int i) override;
    void BeginUpdate() override;
    void EndUpdate() override;

private:
    QComboBox* m_combo;
};

} // namespace app
