#pragma once
// The full tariff text of a position, one line per text line, in a fixed-pitch font.
#include <QDialog>

class QPlainTextEdit;

namespace app {

class Tdes : public QDialog {
    Q_OBJECT
public:
    explicit Tdes(QWidget* parent = nullptr);

    QPlainTextEdit* texto = nullptr;
};

} // namespace app
