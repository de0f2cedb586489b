#pragma once
// Look shared by the windows' lists.
#include <QString>

namespace app
{

// Grid lines between the cells of a list, and a selected row drawn in the highlight colour with
// its text in the highlighted-text colour, focused or not: once a style sheet draws the items,
// the style's own selection (white text on a pale tint when the list loses focus) is unreadable.
QString estilo_lista();

} // namespace app
