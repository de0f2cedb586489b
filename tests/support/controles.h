#pragma once
// The controls of a window under test, found as the window names them: each control's object name
// is the name of its member. A control that is missing ends the test program, naming it.
#include <QComboBox>
#include <QObject>
#include <QtGlobal>

namespace testsupport
{

template <class T> T* control(const QObject& ventana, const char* nombre)
{
    T* c = ventana.findChild<T*>(QLatin1String(nombre));
    if (!c) qFatal("%s: no hay un control \"%s\" de ese tipo", qPrintable(ventana.objectName()), nombre);
    return c;
}

// Picks the entry of a list with exactly this text; none when no entry has it.
inline void elijo_texto(QComboBox* lista, const QString& texto)
{
    lista->setCurrentIndex(lista->findText(texto));
}

} // namespace testsupport
