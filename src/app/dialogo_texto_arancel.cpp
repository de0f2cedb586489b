/*
 * Shows a tariff text read-only in a fixed 548 by 265 dialog, filled by one plain-text editor. The
 * editor does not wrap lines and uses a bold fixed-pitch font. Nothing is read back from the
 * dialog.
 */
#include "app/dialogo_texto_arancel.h"

#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace app
{

DialogoTextoArancel::DialogoTextoArancel(const QString& texto_arancel, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dialogo_texto_arancel"));
    setWindowTitle(QStringLiteral("Texto del Arancel"));
    // These flags leave only a title and a close button. The fixed-size hint asks Windows for a
    // thin, non-resizable frame.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(548, 265);
    QFont negrita = font();
    negrita.setBold(true);
    setFont(negrita);

    texto = new QPlainTextEdit(this);
    texto->setObjectName(QStringLiteral("texto"));
    texto->setReadOnly(true);
    texto->setFrameShape(QFrame::StyledPanel);
    // Long lines scroll sideways instead of breaking, which keeps the text's columns aligned.
    texto->setLineWrapMode(QPlainTextEdit::NoWrap);
    texto->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    texto->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The continuation lines line up under the text only in a fixed-pitch font.
    QFont fija(QStringLiteral("Courier New"));
    fija.setStyleHint(QFont::TypeWriter);
    fija.setFixedPitch(true);
    fija.setBold(true);
    // QFontInfo reports the font actually matched. If that font is proportional, the system's
    // fixed font is used instead.
    if (!QFontInfo(fija).fixedPitch()) fija = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    texto->setFont(fija);
    texto->setPlainText(texto_arancel);

    auto* lay = new QVBoxLayout(this);
    // With no margins, the editor fills the whole dialog.
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(texto);
}

} // namespace app
