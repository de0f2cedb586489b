#pragma once
// Look shared by the windows' lists.
#include <QString>

class QTreeView;

namespace app
{

// Grid lines between the cells of a list, and a selected row drawn in the highlight colour with
// its text in the highlighted-text colour, focused or not: once a style sheet draws the items,
// the style's own selection (white text on a pale tint when the list loses focus) is unreadable.
QString estilo_lista();

// Widens a column of a list to its widest text (its caption included, and the icon in the first
// column), never below minimo. Measures the model's texts, not the rows' widgets: thousands of rows
// cost little.
void ajusto_a_textos(QTreeView* lista, int columna, int minimo);

} // namespace app
