// Qt's own dialogs speak the program's language.
#include "app/idioma.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QtTest>

class TestIdioma : public QObject
{
    Q_OBJECT

private slots:
    void qtDialogsAreInSpanish()
    {
        // instalo_traducciones_qt returns false when it could not install Qt's own translations.
        // The message then names the package to install, because the Spanish captions checked
        // below cannot appear without it.
        QVERIFY2(app::instalo_traducciones_qt(*qApp), "qt6-translations-l10n is not installed");
        QDialogButtonBox botones(QDialogButtonBox::Open | QDialogButtonBox::Cancel | QDialogButtonBox::Save);
        auto texto = [&](QDialogButtonBox::StandardButton b) {
            // remove('&') strips the mnemonic marker, so a translated "&Abrir" still compares
            // equal to "Abrir" wherever the translation puts its shortcut letter.
            return botones.button(b)->text().remove('&');
        };
        QCOMPARE(texto(QDialogButtonBox::Open), QStringLiteral("Abrir"));
        QCOMPARE(texto(QDialogButtonBox::Cancel), QStringLiteral("Cancelar"));
        QCOMPARE(texto(QDialogButtonBox::Save), QStringLiteral("Guardar"));
    }
};

QTEST_MAIN(TestIdioma)
#include "test_idioma.moc"
