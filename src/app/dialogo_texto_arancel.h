#pragma once
// The full tariff text of a position, one line per text line, in a fixed-pitch font.
#include <QDialog>

class QPlainTextEdit;

namespace app
{

class DialogoTextoArancel : public QDialog
{
    Q_OBJECT
public:
    DialogoTextoArancel(const QString& texto, QWidget* parent = nullptr);

private:
    QPlainTextEdit* texto = nullptr;
};

} // namespace app
