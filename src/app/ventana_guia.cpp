/*
 * Builds a read-only help window. A QTextBrowser loads the guide file as Markdown when the path is
 * readable and otherwise shows a plain notice to reinstall. Below it is a single "Cerrar" button
 * that rejects the dialog.
 */
#include "app/ventana_guia.h"

#include "app/pantalla.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace app
{

VentanaGuia::VentanaGuia(const QString& ruta, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ventana_guia"));
    setWindowTitle(QStringLiteral("Guía del usuario"));
    auto* raiz = new QVBoxLayout(this);
    texto = new QTextBrowser(this);
    texto->setObjectName(QStringLiteral("texto_guia"));
    // Links in the guide open outside the viewer instead of replacing the guide's text.
    texto->setOpenExternalLinks(true);
    raiz->addWidget(texto, 1);
    if (!ruta.isEmpty() && QFileInfo(ruta).isReadable()) {
        // Read as Markdown; its pictures are found beside it.
        texto->setSource(QUrl::fromLocalFile(ruta), QTextDocument::MarkdownResource);
    } else {
        texto->setPlainText(QStringLiteral("No se encontró la guía del usuario (docs/guia.md): reinstale el "
                                           "importador."));
    }
    auto* botones = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // The Close-role button emits rejected, which is connected to reject. Only its label is
    // changed, to give it a Spanish mnemonic.
    botones->button(QDialogButtonBox::Close)->setText(QStringLiteral("Ce&rrar"));
    connect(botones, &QDialogButtonBox::rejected, this, &QDialog::reject);
    raiz->addWidget(botones);
    resize(900, 640);
    ajusto_a_pantalla(this);
}

} // namespace app
