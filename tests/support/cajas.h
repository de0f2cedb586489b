#pragma once
// Message boxes of the window under test, answered as a user would.
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QVector>

namespace testsupport
{

struct Caja {
    QString titulo;
    QString texto;
};

// Runs f, accepting every message box it opens (a box with the button `respuesta` answered with
// it); the boxes in the order they came.
template <class F> QVector<Caja> cajas(F f, QMessageBox::StandardButton respuesta = QMessageBox::NoButton)
{
    QVector<Caja> vistas;
    QTimer t;
    t.setInterval(10);
    QObject::connect(&t, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* m = qobject_cast<QMessageBox*>(w); m && m->isVisible()) {
                vistas.push_back({m->windowTitle(), m->text()});
                if (QAbstractButton* b = m->button(respuesta))
                    b->click();
                else
                    m->accept();
            }
    });
    t.start();
    f();
    return vistas;
}

} // namespace testsupport
