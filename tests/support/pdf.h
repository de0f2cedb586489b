#pragma once
// The text of a PDF file as pdftotext reads it (layout kept), for checks on what was printed.
#include <QProcess>
#include <QRegularExpression>
#include <QString>

namespace testsupport
{

inline QString texto_pdf(const QString& ruta)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), ruta, QStringLiteral("-")});
    p.waitForFinished(-1);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The text with runs of blanks made one, so that layout columns compare as words.
inline QString espacios_simples(const QString& t)
{
    return QString(t).replace(QRegularExpression(QStringLiteral("[ \\t]+")), QStringLiteral(" "));
}

} // namespace testsupport
