#pragma once
// Message boxes of the window under test, answered as a user would.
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

// Runs f, accepting every message box it opens; the boxes in the order they came.
template <class F> QVector<Caja> cajas(F f)
{
    QVector<Caja> vistas;
    QTimer t;
    t.setInterval(10);
    QObject::connect(&t, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* m = qobject_cast<QMessageBox*>(w); m && m->isVisible()) {
                vistas.push_back({m->windowTitle(), m->text()});
                m->accept();
            }
    });
    t.start();
    f();
    return vistas;
}

} // namespace testsupport
