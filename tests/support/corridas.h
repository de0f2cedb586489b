#pragma once
// The program itself run in a batch mode, for tests whose target defines VELMORA_APP (its path).
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>

namespace testsupport
{

// VelmoraFact run with these arguments: exit status, JSON output, error output.
struct Corrida {
    int estado = -1;
    QJsonObject salida;
    QByteArray texto; // the output as written
    QString errores;
};
inline Corrida corro(const QStringList& argumentos)
{
    QProcess p;
    p.start(QStringLiteral(VELMORA_APP), argumentos);
    Corrida c;
    if (!p.waitForFinished(300000) || p.exitStatus() != QProcess::NormalExit) return c;
    c.estado = p.exitCode();
    c.texto = p.readAllStandardOutput();
    c.salida = QJsonDocument::fromJson(c.texto).object();
    c.errores = QString::fromUtf8(p.readAllStandardError());
    return c;
}

} // namespace testsupport
