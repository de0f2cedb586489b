#pragma once
// A combo box that keeps a code with each entry and, as the user types, narrows its list to the
// entries whose name contains the typed text; a single match is picked and its tail highlighted.
#include "data/opcion.h"

#include <QComboBox>
#include <QVariant>
#include <QVector>

class QLabel;

namespace app
{

struct EntradaCombo {
    int codigo = 0;
    QString nombre;
    QVariant objeto; // what the entry carries: the code, or a text code
};

class ComboFiltrado : public QComboBox
{
    Q_OBJECT
public:
    explicit ComboFiltrado(QWidget* parent = nullptr);

    // Every entry, also those the filter hides, in the order they were added.
    QVector<EntradaCombo> entradas;
    int coincidencias = 0;
    QString texto;
    QString texto_anterior;
    QLabel* etiqueta = nullptr;

    void AddItem(const QString& s);
    void AddItem(const QString& s, int Cod);
    // An entry carrying a text code (or any object); an integer object is also its code.
    int AddItem(const QString& s, const QVariant& objeto);
    void AddStrings(const data::Opciones& Source);
    void AddData(const ComboFiltrado& Source);
    void SetSmart(bool Smart);
    bool Smart() const { return m_smart; }
    int GetCodigo() const;
    void Clear();

protected:
    void keyReleaseEvent(QKeyEvent* e) override;

private:
    // Inserts an entry into the visible list at its sorted place; its index.
    int inserto_ordenado(const QString& s, const QVariant& dato);
    void filtro();
    bool m_smart = true;
};

} // namespace app
