#pragma once
// Windows that fit the screen they open on, however small (1024×600) or scaled.
class QWidget;

namespace app
{

// Brings a window's size within the available area of its screen, never below what its layout
// needs when that fits, and centres it there. Called once its layout and wished size are set.
void ajusto_a_pantalla(QWidget* ventana);

} // namespace app
