#pragma once
// A combo box as the layers below the windows fill it. Entries added to a TComboBoxQor also join its
// filter data.
#include "data/lista.h"

class QComboBox;

namespace app {

class TListaCombo : public data::TLista {
public:
    explicit TListaCombo(QComboBox* combo) : m_combo(combo) {}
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
