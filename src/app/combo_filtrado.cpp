/*
 * Keeps a master list, entradas, of every entry, and rebuilds the visible list from it on each key
 * release. Only names containing the typed text, ignoring case, are kept, and inserto_ordenado
 * keeps them sorted. AddItem appends to the master list and inserts into the visible list at its
 * sorted place. When the filter leaves a single entry, it is selected and announced with the
 * activated signals. texto and texto_anterior carry the typed text between the key handler and the
 * filter.
 */
#include "app/combo_filtrado.h"

#include "data/tabla_memoria.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>

namespace app
{

ComboFiltrado::ComboFiltrado(QWidget* parent) : QComboBox(parent)
{
    // Filtering is on from construction.
    SetSmart(true);
}

void ComboFiltrado::SetSmart(bool Smart)
{
    m_smart = Smart;
    setEditable(Smart);
    // Turning smart mode off only makes the box non-editable.
    if (Smart) {
        // The filter does the completing; the box's own completion would fight it.
        setCompleter(nullptr);
        setInsertPolicy(QComboBox::NoInsert);
    }
}

int ComboFiltrado::inserto_ordenado(const QString& s, const QVariant& dato)
{
    int i = 0;
    // Linear scan: the new entry goes before the first visible item it sorts ahead of, as judged
    // by data::antes_en_lista, or at the end.
    while (i < count() && !data::antes_en_lista(s, itemText(i)))
        ++i;
    // Inserting into a box with no selection can make the new item current. The previous index and
    // the typed text are saved so that this can be undone.
    const int antes = currentIndex();
    const QString escrito = isEditable() ? currentText() : QString();
    {
        // Signals are blocked, so neither the insertion nor the reset reports a change of current
        // item.
        const QSignalBlocker b(this);
        insertItem(i, s, dato);
        // Adding an entry never picks one.
        if (antes < 0) {
            setCurrentIndex(-1);
            if (isEditable()) setEditText(escrito);
        }
    }
    return i;
}

void ComboFiltrado::AddItem(const QString& s)
{
    AddItem(s, 0);
}

void ComboFiltrado::AddItem(const QString& s, int Cod)
{
    AddItem(s, QVariant(Cod));
}

int ComboFiltrado::AddItem(const QString& s, const QVariant& objeto)
{
    EntradaCombo d;
    d.nombre = s;
    d.objeto = objeto;
    bool entero = false;
    // A code is taken whenever the object converts to an integer: QVariant("12") gives 12, while
    // "A7" or a non-numeric object gives 0.
    const int cod = objeto.toInt(&entero);
    d.codigo = entero ? cod : 0;
    entradas.push_back(d);
    // Returns the index in the visible list, which can differ from the position in entradas.
    return inserto_ordenado(s, objeto);
}

void ComboFiltrado::AddStrings(const data::Opciones& Source)
{
    for (const data::Opcion& o : Source)
        AddItem(o.texto, o.codigo.toInt());
}

void ComboFiltrado::AddData(const ComboFiltrado& Source)
{
    // Clear() empties entradas, so the source's list is copied first. Only names and integer codes
    // are carried over, so an entry whose object was a text code comes back as a plain code.
    const QVector<EntradaCombo> otros = Source.entradas; // Source may be this very box
    Clear();
    for (const EntradaCombo& d : otros)
        AddItem(d.nombre, d.codigo);
}

int ComboFiltrado::GetCodigo() const
{
    const int i = currentIndex();
    // -1 when nothing is selected; otherwise the item's data as an integer.
    return i < 0 ? -1 : itemData(i).toInt();
}

void ComboFiltrado::Clear()
{
    // The typed and previous filter text are also forgotten, so the next key starts a fresh
    // filter.
    entradas.clear();
    texto.clear();
    texto_anterior.clear();
    QComboBox::clear();
    if (isEditable()) clearEditText();
}

void ComboFiltrado::keyReleaseEvent(QKeyEvent* e)
{
    // The base handler runs first, so currentText already includes the released key.
    QComboBox::keyReleaseEvent(e);
    if (!m_smart || view()->isVisible()) return;
    // While the popup is open, or on Home, Shift or Down, the list is not filtered again, so
    // moving through it keeps the current filter.
    if (e->key() == Qt::Key_Home || e->key() == Qt::Key_Shift || e->key() == Qt::Key_Down) return;
    texto = currentText();
    texto_anterior = texto;
    filtro();
}

void ComboFiltrado::filtro()
{
    const QString buscado = texto.toUpper();
    {
        const QSignalBlocker b(this);
        QComboBox::clear();
        // Matching compares upper-cased names against upper-cased text; empty text brings back
        // every entry.
        for (const EntradaCombo& d : std::as_const(entradas))
            if (buscado.isEmpty() || d.nombre.toUpper().contains(buscado))
                inserto_ordenado(d.nombre, d.objeto); // the list stays sorted
        setCurrentIndex(-1);
    }
    // A single match is chosen for the user. setCurrentIndex emits no activated signal, so both
    // are emitted here.
    if (count() == 1) {
        texto = itemText(0);
        setCurrentIndex(0);
        emit activated(0);
        emit textActivated(texto);
        // The completion after what was typed is selected, so typing on replaces it.
        const int pos = texto.indexOf(texto_anterior, 0, Qt::CaseSensitive) + 1;
        const int inicio = qMax(0, pos + int(texto_anterior.size()) - 1);
        lineEdit()->setSelection(inicio, int(texto.size()));
    } else {
        // The rebuild cleared the edit text; it is put back with the cursor at the end.
        setEditText(texto);
        lineEdit()->setCursorPosition(int(texto.size()));
    }
}

} // namespace app
