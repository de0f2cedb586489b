#pragma once
// The clerks' guide (docs/guia.md, with its pictures), shown as the program ships it.
#include <QDialog>

class QTextBrowser;

namespace app
{

class VentanaGuia : public QDialog
{
    Q_OBJECT
public:
    // Shows the guide at ruta; a missing guide is said in the window itself.
    explicit VentanaGuia(const QString& ruta, QWidget* parent = nullptr);

private:
    QTextBrowser* texto = nullptr;
};

} // namespace app
