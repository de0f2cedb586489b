// The tariff browser on the demo tariff, offscreen: position, text and index searches, "Volver",
// the rates of an opening, the availability of "Aceptar" for a correction, the full text window,
// the copy of the texts.
#include "app/dialogo_texto_arancel.h"
#include "app/navegador_arancel.h"
#include "contexto.h"
#include "controles.h"
#include "pdf.h"
#include "recorder.h"
#include "report/reporte.h"
#include "testdb.h"

#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

using app::NavegadorArancel;
using testsupport::control;

namespace
{

// Returns column c of each top-level row, in order, with an empty string for rows that have no
// text there; child rows are not visited.
QStringList columna(const QTreeWidget* v, int c)
{
    QStringList out;
    for (int i = 0; i < v->topLevelItemCount(); ++i)
        out << v->topLevelItem(i)->text(c);
    return out;
}

// The captions of the rows that start an entry (the others continue its text).
QStringList posiciones(const QTreeWidget* v)
{
    // The "." pattern keeps only non-empty captions, dropping the continuation rows. For example,
    // {"85", "", "8517"} becomes {"85", "8517"}.
    return columna(v, 0).filter(QRegularExpression(QStringLiteral(".")));
}

void busco(NavegadorArancel& w, const QString& pos)
{
    // The field is filled first and then "Buscar" is clicked, the same path a user's search takes.
    w.pongo_posicion(pos);
    control<QPushButton>(w, "boton_buscar")->click();
}

// Runs f, answering the save dialog it opens with the name it proposes (acepto) or cancelling it;
// returns the name proposed.
template <class F> QString guardo_como(F f, bool acepto)
{
    // propuesto stays empty when no matching dialog appears while f runs, which is how
    // printsOnlyWhatIsShown tells that nothing was offered for saving.
    QString propuesto;
    QTimer t;
    t.setInterval(10);
    // The save dialog is modal, so f does not return until it closes. The timer, started before f,
    // fires inside the dialog's own event loop and is the only way to answer it.
    QObject::connect(&t, &QTimer::timeout, [&] {
        for (QWidget* v : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QFileDialog*>(v);
                d && d->isVisible() && d->objectName() == QLatin1String("dialogo_guardar_pdf")) {
                // The dialog's first selected file is the name the window proposed, since the test
                // never changes it.
                propuesto = d->selectedFiles().value(0);
                QDialog* dialogo = d; // QFileDialog::accept is protected; QDialog's is public and virtual
                // Accepting saves under the proposed name; rejecting cancels the print.
                acepto ? dialogo->accept() : dialogo->reject();
            }
    });
    t.start();
    f();
    return propuesto;
}

void doble_click(NavegadorArancel& w, const QString& pos)
{
    // Only column 0 is searched, and the position must match the row's caption exactly.
    const auto hallados = control<QTreeWidget>(w, "lista_aperturas")->findItems(pos, Qt::MatchExactly, 0);
    // A miss makes QVERIFY2 return from this helper only; the failure is recorded, but the calling
    // test keeps running.
    QVERIFY2(!hallados.isEmpty(), qPrintable(pos));
    // The row is made current and the signal is emitted with the same item, leaving the tree as a
    // real double click on that row would, without needing its place on screen.
    control<QTreeWidget>(w, "lista_aperturas")->setCurrentItem(hallados.first());
    emit control<QTreeWidget>(w, "lista_aperturas")->itemDoubleClicked(hallados.first(), 0);
}

} // namespace

// All the tests share one Contexto built once for the whole class, while a new ErrorRecorder is
// made around each test.
class TestPantaNam : public QObject
{
    Q_OBJECT
    std::unique_ptr<testsupport::ErrorRecorder> errores;
    // withoutTheTariffDatabase releases and rebuilds it, so every test that runs after that one
    // gets a new Contexto.
    std::unique_ptr<workbench::Contexto> m_contexto;

private slots:
    void initTestCase()
    {
        // Settings are isolated and the demo data is provisioned before the shared Contexto is
        // created, and before any window exists.
        testsupport::isolate_settings();
        testsupport::provision({.demo = true});
        m_contexto = testsupport::contexto();
    }
    void init() { errores = std::make_unique<testsupport::ErrorRecorder>(); }
    void cleanup()
    {
        // Comparing with an empty list prints any messages that were caught, which makes the
        // failure explain itself.
        QCOMPARE(errores->shown, QStringList());
        errores.reset();
    }
    // The shared Contexto is released here, at the end of the class.
    void cleanupTestCase() { m_contexto.reset(); }

    void positionSearch()
    {
        NavegadorArancel w(*m_contexto);
        w.show();
        QCOMPARE(w.windowTitle(), QStringLiteral("Arancel"));
        // The field is masked as four digits and three pairs separated by dots, so an empty
        // position reads as spaces and dots.
        QCOMPARE(w.texto_posicion(), QStringLiteral("    .  .  .  "));
        QVERIFY(control<QFrame>(w, "panel_tasas")->isHidden() &&
                control<QToolButton>(w, "boton_imprimir")->isHidden() &&
                control<QPushButton>(w, "boton_aceptar")->isHidden() &&
                control<QProgressBar>(w, "barra")->isHidden());
        // The validity date starts as today; the searches below that use no date are judged
        // against it.
        QCOMPARE(control<QDateEdit>(w, "vigencia")->date(), QDate::currentDate());

        // A heading: its texts down from the chapter, the positions below it, no rates.
        busco(w, QStringLiteral("8517.62"));
        // "8517.62" fills only the first six digits; the remaining groups stay blank in the mask.
        QCOMPARE(w.texto_posicion(), QStringLiteral("8517.62.  .  "));
        // The texts run down from the chapter: 85, then heading 8517, then 8517.6, then 8517.62.
        QCOMPARE(posiciones(control<QTreeWidget>(w, "lista_textos")),
                 (QStringList{"85", "8517", "8517.6", "8517.62"}));
        QCOMPARE(control<QTreeWidget>(w, "lista_textos")->topLevelItem(0)->text(1),
                 QStringLiteral("Maquinas, aparatos y material electrico, y sus partes; aparatos de"));
        // For a heading, the lower list shows the complete positions under it instead of rates.
        QCOMPARE(columna(control<QTreeWidget>(w, "lista_aperturas"), 0),
                 (QStringList{"8517.62.41.00", "8517.62.77.00"}));
        QVERIFY(control<QFrame>(w, "panel_tasas")->isHidden());
        QVERIFY(control<QToolButton>(w, "boton_imprimir")->isHidden());

        // A full position with two openings: the first one's rates.
        busco(w, QStringLiteral("8517.62.77.00"));
        QCOMPARE(w.texto_posicion(), QStringLiteral("8517.62.77.00"));
        QCOMPARE(posiciones(control<QTreeWidget>(w, "lista_textos")).last(), QStringLiteral("8517.62.77.00"));
        // A complete position has nothing below it, so the openings list is empty and its openings
        // go to the combo instead.
        QCOMPARE(control<QTreeWidget>(w, "lista_aperturas")->topLevelItemCount(), 0);
        // This position has two openings; the first one, "00", is selected, and its rates fill the
        // panel.
        QCOMPARE(control<QComboBox>(w, "combo_aperturas")->count(), 2);
        QCOMPARE(control<QComboBox>(w, "combo_aperturas")->currentText(), QStringLiteral("00"));
        QVERIFY(!control<QFrame>(w, "panel_tasas")->isHidden());
        QVERIFY(!control<QToolButton>(w, "boton_imprimir")->isHidden());
        const QList<std::pair<QLabel*, QString>> tasas{{control<QLabel>(w, "tasa_aec"), "16.00 %"},
                                                       {control<QLabel>(w, "tasa_extrazona"), "12.50 %"},
                                                       {control<QLabel>(w, "tasa_mercosur"), " 0.00 %"},
                                                       {control<QLabel>(w, "tasa_iva"), "22.00 %"},
                                                       {control<QLabel>(w, "tasa_consular_ez"), " 5.00 %"},
                                                       {control<QLabel>(w, "tasa_consular_iz"), " 0.00 %"},
                                                       {control<QLabel>(w, "tasa_irae"), " 0.00 %"},
                                                       {control<QLabel>(w, "bk"), "BIT"},
                                                       {control<QLabel>(w, "uvf"), "11 - UNIDAD"},
                                                       {control<QLabel>(w, "base_legal"), "Dec. 329/022"},
                                                       {control<QLabel>(w, "nota"), ""}};
        // The label's name is appended to both sides, so a failed comparison shows which label
        // differs.
        for (const auto& [label, texto] : tasas)
            QCOMPARE(label->text() + " <" + label->objectName(), texto + " <" + label->objectName());

        // The other opening.
        control<QComboBox>(w, "combo_aperturas")->setCurrentIndex(1);
        // setCurrentIndex alone does not emit activated, which Qt keeps for user choices, so the
        // signal is emitted by hand to act as a user picking the second opening.
        emit control<QComboBox>(w, "combo_aperturas")->activated(1);
        QCOMPARE(control<QLabel>(w, "tasa_extrazona")->text(), QStringLiteral(" 6.00 %"));
        QCOMPARE(control<QLabel>(w, "nota")->text(), QStringLiteral("Para uso industrial"));

        // Enter presses "Buscar": a position out of force on this date hides the rates and "Imprimir".
        w.pongo_posicion(QStringLiteral("8517.12.00.00"));
        control<QLineEdit>(w, "posicion")->setFocus();
        // Return in the position field runs the same search as the "Buscar" button.
        QTest::keyClick(control<QLineEdit>(w, "posicion"), Qt::Key_Return);
        QVERIFY(control<QFrame>(w, "panel_tasas")->isHidden());
        QVERIFY(control<QToolButton>(w, "boton_imprimir")->isHidden());
        // 8517.12.00.00 is not in force today, so the field falls back to 8517.1, the level whose
        // text is shown.
        QCOMPARE(w.texto_posicion(), QStringLiteral("8517.1 .  .  "));
        // ... and says why, with the validity it had.
        QCOMPARE(control<QLabel>(w, "aviso")->text(),
                 QStringLiteral(
                     "La posición 8517.12.00.00 no está vigente el %1 (vigente del 01/01/2015 al 31/12/2021)")
                     .arg(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"))));
        // ... and in force on an earlier date, texts and rates.
        control<QDateEdit>(w, "vigencia")->setDate(QDate(2020, 6, 1));
        // 2020-06-01 lies inside the position's validity (2015 to 2021), so the same search now
        // opens it with texts and rates.
        busco(w, QStringLiteral("8517.12.00.00"));
        QCOMPARE(w.texto_posicion(), QStringLiteral("8517.12.00.00"));
        QCOMPARE(posiciones(control<QTreeWidget>(w, "lista_textos")).last(), QStringLiteral("8517.12.00.00"));
        QVERIFY(!control<QFrame>(w, "panel_tasas")->isHidden());
        QCOMPARE(control<QLabel>(w, "tasa_extrazona")->text(), QStringLiteral("16.00 %"));
        // A search that succeeds clears the notice left by the previous one.
        QVERIFY(control<QLabel>(w, "aviso")->text().isEmpty());
    }

    // The catalogue keeps one chapter's texts whatever their date: a window opened after another
    // searched an earlier date still finds the texts in force on its own date.
    void eachWindowReadsTheTextsOfItsDate()
    {
        {
            // The first window lives only inside this block and is destroyed before the second one
            // exists.
            NavegadorArancel antes(*m_contexto);
            antes.show();
            control<QDateEdit>(antes, "vigencia")->setDate(QDate(2020, 6, 1));
            busco(antes, QStringLiteral("8517.12.00.00"));
            QCOMPARE(antes.texto_posicion(), QStringLiteral("8517.12.00.00"));
        }
        NavegadorArancel w(*m_contexto);
        w.show();
        // 8517.13.00.00 is in force today. The second window, searching under today's date after
        // the first window loaded chapter 85 under 2020, must still reach it.
        busco(w, QStringLiteral("8517.13.00.00"));
        QCOMPARE(w.texto_posicion(), QStringLiteral("8517.13.00.00"));
        QCOMPARE(posiciones(control<QTreeWidget>(w, "lista_textos")).last(), QStringLiteral("8517.13.00.00"));
    }

    void volver_data()
    {
        QTest::addColumn<QString>("desde");
        QTest::addColumn<QString>("llega");
        QTest::addColumn<QStringList>("glosas");
        // Going back from a complete position returns to its six-digit heading, not to the
        // four-digit one.
        QTest::newRow("full position to its heading")
            << "8517.62.77.00"
            << "8517.62.  .  " << QStringList{"85", "8517", "8517.6", "8517.62"};
        QTest::newRow("heading to chapter") << "8517.  .  .  "
                                            << "85  .  .  .  " << QStringList{"85"};
        // At chapter level "Volver" has nowhere higher to go, so the position and its texts stay
        // as they were.
        QTest::newRow("chapter stays") << "85  .  .  .  "
                                       << "85  .  .  .  " << QStringList{"85"};
    }
    void volver()
    {
        QFETCH(QString, desde);
        QFETCH(QString, llega);
        QFETCH(QStringList, glosas);
        NavegadorArancel w(*m_contexto);
        w.show();
        busco(w, desde);
        // boton_subir is the "Volver" button.
        control<QPushButton>(w, "boton_subir")->click();
        QCOMPARE(w.texto_posicion(), llega);
        QCOMPARE(posiciones(control<QTreeWidget>(w, "lista_textos")), glosas);
    }

    void wordSearches_data()
    {
        QTest::addColumn<NavegadorArancel::Modo>("modo");
        QTest::addColumn<QString>("tecleado");
        QTest::addColumn<QStringList>("hallados");
        QTest::addColumn<QString>("abro");
        // Texts are mixed case; the typed word is upper case; 8517.12 is out of force today.
        QTest::newRow("text") << NavegadorArancel::Modo::Texto << "telefonos inteligentes"
                              << QStringList{"8517", "8517.1", "8517.13.00.00"} << "8517.13.00.00";
        QTest::newRow("index") << NavegadorArancel::Modo::Indice << "celulares"
                               << QStringList{"8517.13.00.00", "8517.14.00.00"} << "8517.14.00.00";
        QTest::newRow("text, typed with accents")
            << NavegadorArancel::Modo::Texto << "teléfonos inteligentes"
            << QStringList{"8517", "8517.1", "8517.13.00.00"} << "8517.13.00.00";
        QTest::newRow("index, mixed case")
            << NavegadorArancel::Modo::Indice << "CeluLares" << QStringList{"8517.13.00.00", "8517.14.00.00"}
            << "8517.14.00.00";
        // Rows with no match expect an empty list and open nothing.
        QTest::newRow("text, no match") << NavegadorArancel::Modo::Texto << "zzz" << QStringList{} << "";
        // ñ folds as accents do, for searching only: "NINOS" finds "niños", "BANO" finds "baño".
        QTest::newRow("text, ñ typed as n")
            << NavegadorArancel::Modo::Texto << "ninos" << QStringList{"6105", "6203", "6205"} << "";
        QTest::newRow("text, ñ typed as n, lower case in the text")
            << NavegadorArancel::Modo::Texto << "bano" << QStringList{"6203", "6211"} << "";
        QTest::newRow("index, no match") << NavegadorArancel::Modo::Indice << "zzz" << QStringList{} << "";
    }
    void wordSearches()
    {
        QFETCH(NavegadorArancel::Modo, modo);
        QFETCH(QString, tecleado);
        QFETCH(QStringList, hallados);
        QFETCH(QString, abro);
        NavegadorArancel w(*m_contexto);
        w.show();
        // A position is opened first, so the test can check that switching to a word mode clears
        // it.
        busco(w, QStringLiteral("8517.62.77.00"));
        QVERIFY(!control<QFrame>(w, "panel_tasas")->isHidden());

        // Each mode's button id in the "modos" group is the int value of its Modo.
        control<QButtonGroup>(w, "modos")->button(int(modo))->click();
        QVERIFY(control<QLineEdit>(w, "posicion")->isHidden() &&
                !control<QLineEdit>(w, "palabra")->isHidden());
        // Switching modes empties the texts and hides the rates panel before any word is searched.
        QCOMPARE(control<QTreeWidget>(w, "lista_textos")->topLevelItemCount(), 0);
        QVERIFY(control<QFrame>(w, "panel_tasas")->isHidden());

        // An empty word does nothing.
        control<QPushButton>(w, "boton_buscar")->click();
        // Clicking "Buscar" with no word typed leaves the result list empty.
        QCOMPARE(control<QTreeWidget>(w, "lista_aperturas")->topLevelItemCount(), 0);

        // Accented letters come from the keyboard's input method, as a dead key and a vowel make them.
        if (tecleado.toLatin1() == tecleado.toUtf8()) {
            QTest::keyClicks(control<QLineEdit>(w, "palabra"), tecleado);
        } else {
            QInputMethodEvent compuesto;
            compuesto.setCommitString(tecleado);
            QApplication::sendEvent(control<QLineEdit>(w, "palabra"), &compuesto);
        }
        // The field shows what was typed in upper case, so "celulares" reads "CELULARES" and
        // "teléfonos" reads "TELÉFONOS".
        QCOMPARE(control<QLineEdit>(w, "palabra")->text(), tecleado.toUpper());
        control<QPushButton>(w, "boton_buscar")->click();
        QCOMPARE(columna(control<QTreeWidget>(w, "lista_aperturas"), 0), hallados);
        // With no match, the notice quotes the upper-cased word; when something is found, the
        // notice is empty.
        QCOMPARE(control<QLabel>(w, "aviso")->text(),
                 hallados.isEmpty() ? QStringLiteral("Sin resultados para «%1»").arg(tecleado.toUpper())
                                    : QString());
        // The progress bar is shown only while a search runs and is hidden again once it ends.
        QVERIFY(control<QProgressBar>(w, "barra")->isHidden());
        QVERIFY(control<QFrame>(w, "panel_tasas")->isHidden());
        // Rows with an empty abro stop here; this covers the searches with no match and the ñ
        // rows.
        if (abro.isEmpty()) return;

        // A double click on a result switches back to position mode and opens that position with
        // its texts and rates.
        doble_click(w, abro);
        QCOMPARE(w.modo_elegido(), NavegadorArancel::Modo::Posicion);
        QVERIFY(!control<QLineEdit>(w, "posicion")->isHidden() &&
                control<QLineEdit>(w, "palabra")->isHidden());
        QCOMPARE(w.texto_posicion(), abro);
        QCOMPARE(posiciones(control<QTreeWidget>(w, "lista_textos")).last(), abro);
        QVERIFY(!control<QFrame>(w, "panel_tasas")->isHidden());
    }

    // The rows below a heading open their position on a double click; a continuation row opens it too.
    void doubleClickOpening()
    {
        NavegadorArancel w(*m_contexto);
        w.show();
        busco(w, QStringLiteral("8517.6"));
        QCOMPARE(w.texto_posicion(), QStringLiteral("8517.6 .  .  "));
        // Under 8517.6 there is one entry, 8517.62, whose text takes three rows; the last two are
        // continuations with an empty first column.
        QCOMPARE(columna(control<QTreeWidget>(w, "lista_aperturas"), 0), (QStringList{"8517.62", "", ""}));
        QTreeWidgetItem* continuacion = control<QTreeWidget>(w, "lista_aperturas")->topLevelItem(2);
        control<QTreeWidget>(w, "lista_aperturas")->setCurrentItem(continuacion);
        // The double click lands on column 1 of a continuation row, and it still opens the entry
        // that row continues, 8517.62.
        emit control<QTreeWidget>(w, "lista_aperturas")->itemDoubleClicked(continuacion, 1);
        QCOMPARE(w.texto_posicion(), QStringLiteral("8517.62.  .  "));
        doble_click(w, QStringLiteral("8517.62.77.00"));
        QCOMPARE(w.texto_posicion(), QStringLiteral("8517.62.77.00"));
        QVERIFY(!control<QFrame>(w, "panel_tasas")->isHidden());
    }

    void aceptar()
    {
        NavegadorArancel w(*m_contexto);
        // para_correccion is called before show, with the line's current position; it makes the
        // Aceptar and Cancelar buttons appear and opens that position as if it had been searched.
        w.para_correccion(QStringLiteral("8517.62.77.00"));
        w.show();
        QVERIFY(!control<QPushButton>(w, "boton_aceptar")->isHidden() &&
                !control<QPushButton>(w, "boton_cancelar")->isHidden());
        // The line's position opens with its texts and rates, as if searched: "Aceptar" at once.
        QCOMPARE(w.texto_posicion(), QStringLiteral("8517.62.77.00"));
        QCOMPARE(posiciones(control<QTreeWidget>(w, "lista_textos")).last(), QStringLiteral("8517.62.77.00"));
        QVERIFY(!control<QFrame>(w, "panel_tasas")->isHidden());
        QVERIFY(control<QPushButton>(w, "boton_aceptar")->isEnabled());

        // Editing the field takes "Aceptar" away until the next search.
        control<QLineEdit>(w, "posicion")->setFocus();
        // Offset 11 is the first digit of the last pair in "8517.62.77.00" (8517 at 0–3, 62 at
        // 5–6, 77 at 8–9, 00 at 11–12). Typing "1" there overwrites it, giving "8517.62.77.10".
        control<QLineEdit>(w, "posicion")->setCursorPosition(11);
        QTest::keyClicks(control<QLineEdit>(w, "posicion"), QStringLiteral("1"));
        QCOMPARE(w.texto_posicion(), QStringLiteral("8517.62.77.10"));
        QVERIFY(!control<QPushButton>(w, "boton_aceptar")->isEnabled());

        // A search that ends on a heading (8517.62.77.10 is not in the tariff) has no rates.
        control<QPushButton>(w, "boton_buscar")->click();
        // 8517.62.77.10 is not in the tariff, so the search falls back to the heading 8517.62,
        // which has no rates to accept.
        QCOMPARE(w.texto_posicion(), QStringLiteral("8517.62.  .  "));
        QVERIFY(!control<QPushButton>(w, "boton_aceptar")->isEnabled());

        busco(w, QStringLiteral("8517.62.41.00"));
        QVERIFY(control<QPushButton>(w, "boton_aceptar")->isEnabled());
        control<QPushButton>(w, "boton_aceptar")->click();
        // The dialog ends as Accepted, and texto_posicion still holds the accepted position for
        // the caller to read.
        QCOMPARE(w.result(), int(QDialog::Accepted));
        QCOMPARE(w.texto_posicion(), QStringLiteral("8517.62.41.00"));
    }

    void cancelar()
    {
        NavegadorArancel w(*m_contexto);
        w.para_correccion(QStringLiteral("8517.62.41.00"));
        w.show();
        // Even after a search, "Cancelar" closes the dialog as Rejected.
        control<QPushButton>(w, "boton_buscar")->click();
        control<QPushButton>(w, "boton_cancelar")->click();
        QCOMPARE(w.result(), int(QDialog::Rejected));
    }

    // A position in force without a text of its own stays as typed, beside its nearest text, and can
    // be accepted; one that is not in force gives way to the position whose text is shown.
    void positionInForceWithoutItsOwnText()
    {
        data::Conexion& aduana = m_contexto->aduana();
        // A row is added for 6205.20.00.90, opening "00", valid from 20200101 to 20401231 as
        // yyyyMMdd, with no text of its own; its vaec of 35 is what tasa_aec shows as "35.00 %".
        testsupport::exec(aduana,
                          QStringLiteral("insert into DUA00050 (cnan, tnan, desde, hasta, vaec, vtga_ez, "
                                         "vtga_iz, consular, uvf, viva, baselegal, antic_irae) values "
                                         "('6205.20.00.90', '00', '20200101', '20401231', 35, 35, 0, 5, 11, "
                                         "22, 'Dec. 329/022', 3)"));
        // Borro's destructor deletes the added row when the test leaves this scope, including when
        // a failed QCOMPARE returns early, so the shared database goes back to the demo tariff.
        struct Borro {
            data::Conexion& db;
            ~Borro()
            {
                testsupport::exec(db, QStringLiteral("delete from DUA00050 where cnan='6205.20.00.90'"));
            }
        } borro{aduana};
        NavegadorArancel w(*m_contexto);
        w.para_correccion(QStringLiteral("6205.20.00.90"));
        w.show();
        control<QPushButton>(w, "boton_buscar")->click();
        QCOMPARE(w.texto_posicion(), QStringLiteral("6205.20.00.90"));
        // With no text of its own, the position is shown beside the nearest text above it, heading
        // 6205, while the field keeps the position as typed.
        QCOMPARE(posiciones(control<QTreeWidget>(w, "lista_textos")).last(), QStringLiteral("6205"));
        QCOMPARE(control<QComboBox>(w, "combo_aperturas")->currentText(), QStringLiteral("00"));
        QVERIFY(!control<QFrame>(w, "panel_tasas")->isHidden());
        QCOMPARE(control<QLabel>(w, "tasa_aec")->text(), QStringLiteral("35.00 %"));
        QVERIFY(control<QPushButton>(w, "boton_aceptar")->isEnabled());

        // A position accepted this way raises no notice.
        QVERIFY(control<QLabel>(w, "aviso")->text().isEmpty());

        // A position the tariff does not have: its heading's texts, and a message naming it.
        busco(w, QStringLiteral("6205.20.00.91"));
        // A position that is not in the tariff falls back to its heading, 6205, and the notice
        // names the position that was searched.
        QCOMPARE(w.texto_posicion(), QStringLiteral("6205.  .  .  "));
        QCOMPARE(control<QLabel>(w, "aviso")->text(),
                 QStringLiteral("La posición 6205.20.00.91 no existe en el arancel"));
        // The missing position is only reported in the notice; nothing goes through the error
        // recorder.
        QVERIFY(errores->shown.isEmpty());
    }

    void libroYNotas_data()
    {
        QTest::addColumn<QString>("posicion");
        // texto is whether "Texto del Arancel" should be enabled after the field is set to
        // posicion.
        QTest::addColumn<bool>("texto");
        QTest::newRow("position with texts") << "8517.14.00.00" << true;
        // 8517.12.00.00 has texts, but they are not in force today, so the button stays disabled.
        QTest::newRow("texts out of force") << "8517.12.00.00" << false;
        QTest::newRow("heading") << "8517.  .  .  " << false;
        QTest::newRow("empty") << "    .  .  .  " << false;
    }
    void libroYNotas()
    {
        QFETCH(QString, posicion);
        QFETCH(bool, texto);
        NavegadorArancel w(*m_contexto);
        w.show();
        // A different position is set first, so the test sees that the button follows each change
        // of the field and does not keep a state from before.
        w.pongo_posicion(QStringLiteral("0805.10.00.00"));
        w.pongo_posicion(posicion);
        // Only a complete position with texts in force today enables the button; a heading or an
        // empty field does not.
        QCOMPARE(control<QToolButton>(w, "boton_texto")->isEnabled(), texto);
        // No notes to show: the button never offers what it cannot do.
        QVERIFY(!control<QToolButton>(w, "boton_notas")->isEnabled());
    }

    void textoCompleto()
    {
        NavegadorArancel w(*m_contexto);
        w.show();
        w.pongo_posicion(QStringLiteral("8517.14.00.00"));
        QString leido;
        // Queued before the click: the modal dialog runs its own event loop, in which this timer
        // fires and reads the dialog. If no DialogoTextoArancel is the active modal, leido stays
        // empty and the comparison below fails.
        QTimer::singleShot(0, [&] {
            auto* des = qobject_cast<app::DialogoTextoArancel*>(QApplication::activeModalWidget());
            if (!des) return;
            leido = des->windowTitle() + "\n" + control<QPlainTextEdit>(*des, "texto")->toPlainText();
            // Rejecting closes the dialog, which lets the click return.
            des->reject();
        });
        control<QToolButton>(w, "boton_texto")->click();
        // The position is followed by "--" and its text. The wrapped line is indented by 14
        // spaces, the width of "8517.14.00.00 ", so it lines up under the text.
        QCOMPARE(leido, QStringLiteral(
                            "Texto del Arancel\n"
                            "8517.14.00.00 -- Los demas telefonos moviles (celulares) y los de otras redes\n"
                            "              inalambricas"));
    }

    void copiaEImprimir()
    {
        NavegadorArancel w(*m_contexto);
        w.show();
        busco(w, QStringLiteral("0805.21.00.00"));
        // The copy action is found by its object name and triggered directly, without any menu or
        // shortcut.
        control<QAction>(w, "accion_copiar_textos")->trigger();
        // Each text row is written as an apostrophe, the position, a tab and the text, ending in
        // CRLF. Continuation rows write only the apostrophe before the tab.
        QCOMPARE(
            QApplication::clipboard()->text(),
            QStringLiteral("'08\tFrutas y frutos comestibles; cortezas de agrios (citricos), melones o\r\n"
                           "'\tsandias.\r\n"
                           "'0805\tAgrios (citricos) frescos o secos.\r\n"
                           "'0805.2\t- Mandarinas (incluidas las tangerinas y satsumas); clementinas,\r\n"
                           "'\twilkings e hibridos similares de agrios (citricos):\r\n"
                           "'0805.21.00.00\t-- Mandarinas (incluidas las tangerinas y satsumas)\r\n"));

        // "Imprimir" asks where, proposing a name of its own in the work folder, prints what the
        // window shows there and says so; the next print proposes another name; cancelled, nothing.
        QTemporaryDir carpeta;
        // The work folder is a temporary directory, so the proposed file lands there and is
        // removed with it.
        testsupport::pongo_carpeta_de_trabajo(carpeta.path());
        report::Reporte::permito_abrir(false);
        QVERIFY(!control<QToolButton>(w, "boton_imprimir")->isHidden());
        const QString hoy = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
        // The proposed name is "Arancel", the position and today's date as yyyy-MM-dd, in the work
        // folder.
        const QString primero = carpeta.filePath(QStringLiteral("Arancel 0805.21.00.00 %1.pdf").arg(hoy));
        QCOMPARE(guardo_como([&] { control<QToolButton>(w, "boton_imprimir")->click(); }, true), primero);
        QVERIFY(QFileInfo::exists(primero));
        QCOMPARE(control<QLabel>(w, "aviso")->text(), QStringLiteral("Guardado en ") + primero);
        // The first file already exists, so the second print proposes the same name with " (2)";
        // that dialog is cancelled, so the folder still holds just one file.
        QCOMPARE(guardo_como([&] { control<QToolButton>(w, "boton_imprimir")->click(); }, false),
                 carpeta.filePath(QStringLiteral("Arancel 0805.21.00.00 %1 (2).pdf").arg(hoy)));
        QCOMPARE(QDir(carpeta.path()).entryList(QDir::Files), QStringList{QFileInfo(primero).fileName()});
        // The text is read back from the saved PDF and compared against values taken from the
        // window itself.
        const QString impreso = testsupport::espacios_simples(testsupport::texto_pdf(primero));
        for (const QString& esperado :
             {QStringLiteral("Posicion: 0805.21.00.00"),
              QStringLiteral("Apertura: ") + control<QComboBox>(w, "combo_aperturas")->currentText(),
              QStringLiteral("A.E.C.: ") + control<QLabel>(w, "tasa_aec")->text().trimmed(),
              QStringLiteral("EXTRAZONA: ") + control<QLabel>(w, "tasa_extrazona")->text().trimmed(),
              QStringLiteral("UVF: ") + control<QLabel>(w, "uvf")->text(),
              QStringLiteral("0805.21.00.00 -- Mandarinas")})
            QVERIFY2(impreso.contains(esperado), qPrintable(esperado + QStringLiteral("\n---\n") + impreso));
    }

    // After a switch to a word search nothing of the last position is on screen, so "Imprimir" is
    // gone and, called all the same, prints nothing and says why.
    void printsOnlyWhatIsShown()
    {
        NavegadorArancel w(*m_contexto);
        w.show();
        busco(w, QStringLiteral("8517.62.77.00"));
        // The second opening is chosen because it has a note and a legal base, which must then
        // disappear.
        control<QComboBox>(w, "combo_aperturas")->setCurrentIndex(1);
        emit control<QComboBox>(w, "combo_aperturas")->activated(1);
        QCOMPARE(control<QLabel>(w, "nota")->text(), QStringLiteral("Para uso industrial"));
        QVERIFY(!control<QToolButton>(w, "boton_imprimir")->isHidden());
        // Switching to text search clears everything the last position had shown, including its
        // note and legal base.
        control<QButtonGroup>(w, "modos")->button(int(NavegadorArancel::Modo::Texto))->click();
        QVERIFY(control<QToolButton>(w, "boton_imprimir")->isHidden());
        QCOMPARE(control<QLabel>(w, "nota")->text(), QString());
        QCOMPARE(control<QLabel>(w, "base_legal")->text(), QString());
        // imprimo is called directly even though the button is hidden. No save dialog appears, so
        // the proposed name comes back empty.
        QCOMPARE(guardo_como([&] { w.imprimo(); }, true), QString());
        QCOMPARE(control<QLabel>(w, "aviso")->text(),
                 QStringLiteral("Nada que imprimir: busque una posición y sus textos."));
    }

    // A position not in force shows no note or legal base of the one before it; a search without
    // result says so in position mode too.
    void nothingOfThePositionBefore()
    {
        NavegadorArancel w(*m_contexto);
        w.show();
        busco(w, QStringLiteral("8517.62.77.00"));
        control<QComboBox>(w, "combo_aperturas")->setCurrentIndex(1);
        emit control<QComboBox>(w, "combo_aperturas")->activated(1);
        // The legal base is confirmed non-empty first, so the empty label after the next search
        // shows it was cleared, not that it was never filled.
        QVERIFY(!control<QLabel>(w, "base_legal")->text().isEmpty());
        busco(w, QStringLiteral("8517.12.00.00"));
        QVERIFY(control<QFrame>(w, "panel_tasas")->isHidden());
        QCOMPARE(control<QLabel>(w, "nota")->text(), QString());
        QCOMPARE(control<QLabel>(w, "base_legal")->text(), QString());
        // "9999" matches nothing, and the notice says so in position mode too, just as word
        // searches do.
        busco(w, QStringLiteral("9999"));
        QCOMPARE(control<QTreeWidget>(w, "lista_textos")->topLevelItemCount(), 0);
        QCOMPARE(control<QLabel>(w, "aviso")->text(), QStringLiteral("Sin resultados para «9999»"));
    }

    // Without the tariff's database the window says so on opening and on searching, in plain words,
    // with no statement shown.
    void withoutTheTariffDatabase()
    {
        // Only with SQLite can the tariff database be taken away by the test itself, so other
        // engines skip this test.
        if (testsupport::engine() != testsupport::Engine::SQLite)
            QSKIP("a server database cannot be taken away from the test without its server's rights");
        // The shared Contexto is released before the "aduana" database is set aside.
        m_contexto.reset();
        testsupport::BaseApartada aduana(QStringLiteral("aduana"));
        // If the database could not be set aside, the rest of the test would not show the window
        // without it, so this must hold first.
        QVERIFY(aduana.apartada());
        {
            // This Contexto is built while the database is away, so its tariff connection is not
            // open.
            workbench::Contexto sin_aduana;
            QVERIFY(!sin_aduana.aduana().conectada());
            NavegadorArancel w(sin_aduana);
            w.show();
            const QString aviso =
                QStringLiteral("La base de datos ADUANA no está abierta: el arancel no puede "
                               "consultarse (Archivo > Reintentar la conexión).");
            // The notice is already there when the window opens, before any search.
            QCOMPARE(control<QLabel>(w, "aviso")->text(), aviso);
            busco(w, QStringLiteral("8517.62.77.00"));
            control<QButtonGroup>(w, "modos")->button(int(NavegadorArancel::Modo::Texto))->click();
            QTest::keyClicks(control<QLineEdit>(w, "palabra"), QStringLiteral("celulares"));
            control<QPushButton>(w, "boton_buscar")->click();
            // A word search gives the same notice as the position search before it; no statement
            // is run and nothing reaches the error recorder.
            QCOMPARE(control<QLabel>(w, "aviso")->text(), aviso);
        }
        // The database is put back and a new shared Contexto is built, so the tests that follow
        // find the tariff again.
        QVERIFY(aduana.devuelvo());
        m_contexto = testsupport::contexto();
    }
};

QTEST_MAIN(TestPantaNam)
#include "test_navegador_arancel.moc"
