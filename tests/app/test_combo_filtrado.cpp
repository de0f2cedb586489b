// The filtering combo box on the offscreen platform: typing narrows the list, a single match is picked
// with its completion highlighted; and the list-control adapter that the catalogues fill.
#include "app/combo_filtrado.h"
#include "app/lista_combo.h"
#include "data/tabla_memoria.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>

using app::ComboFiltrado;

// Qt Test cases for ComboFiltrado shown on the offscreen platform: the filter rebuilds the combo's
// items from the full entry list on each key release, and GetCodigo reports -1 until exactly one
// entry is picked.
class TestComboBoxQor : public QObject
{
    Q_OBJECT

    static QStringList visibles(const QComboBox& c)
    {
        // Reads the items the combo holds right now, in order. The filter removes non-matching
        // items rather than hiding rows, so count() is the narrowed list.
        QStringList out;
        for (int i = 0; i < c.count(); ++i)
            out << c.itemText(i);
        return out;
    }

private slots:
    // The text as it stands when a key is released: what was typed so far.
    void filter_data()
    {
        // escrito is put in the line edit, lista is the list expected after filtering, texto is
        // the expected current text, sel_inicio is where the highlighted completion starts (-1 for
        // none), and codigo is the expected GetCodigo.
        QTest::addColumn<QString>("escrito");
        QTest::addColumn<QStringList>("lista");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("sel_inicio");
        QTest::addColumn<int>("codigo");
        QTest::newRow("capitals") << "URU" << QStringList{"URUGUAY"} << "URUGUAY" << 3 << 1;
        QTest::newRow("lower case, highlight one letter earlier")
            << "uru" << QStringList{"URUGUAY"} << "URUGUAY" << 2 << 1;
        // "ERU" matches inside PERU, not at its start. sel_inicio 4 equals the text length, so the
        // expected selection mid(4) is empty and the selectionStart check is skipped.
        QTest::newRow("whole tail typed, nothing left to highlight")
            << "ERU" << QStringList{"PERU"} << "PERU" << 4 << 2;
        // With two matches nothing is picked. The typed "U" stays as the text, and the list keeps
        // its sorted order.
        QTest::newRow("several matches, sorted") << "U" << QStringList{"PERU", "URUGUAY"} << "U" << -1 << -1;
        QTest::newRow("no match") << "X" << QStringList{} << "X" << -1 << -1;
    }
    void filter()
    {
        QFETCH(QString, escrito);
        QFETCH(QStringList, lista);
        QFETCH(QString, texto);
        QFETCH(int, sel_inicio);
        QFETCH(int, codigo);
        ComboFiltrado c;
        c.AddItem(QStringLiteral("URUGUAY"), 1);
        c.AddItem(QStringLiteral("PERU"), 2);
        c.show();
        QVERIFY(c.isEditable());
        // Entries were added as URUGUAY then PERU, so AddItem keeps them sorted.
        QCOMPARE(visibles(c), (QStringList{"PERU", "URUGUAY"}));
        QCOMPARE(c.GetCodigo(), -1);
        // A single match is reported through activated, as if chosen from the list; several
        // matches or none emit nothing.
        QSignalSpy elegido(&c, &QComboBox::activated);

        c.lineEdit()->setText(escrito);
        // The filter acts on key release and reads the text already in the edit. back() needs a
        // non-empty escrito, which every row has.
        QTest::keyRelease(&c, escrito.back().toLatin1());

        QCOMPARE(visibles(c), lista);
        QCOMPARE(c.currentText(), texto);
        QCOMPARE(c.GetCodigo(), codigo);
        QCOMPARE(elegido.count(), codigo > 0 ? 1 : 0);
        // texto_anterior keeps what was typed, not the completed text.
        QCOMPARE(c.texto_anterior, escrito);
        // entradas stays at both entries however narrow the visible list is; it is what the filter
        // draws from.
        QCOMPARE(c.entradas.size(), 2);
        if (sel_inicio >= 0) {
            QCOMPARE(c.lineEdit()->selectedText(), texto.mid(sel_inicio));
            if (sel_inicio < texto.size()) QCOMPARE(c.lineEdit()->selectionStart(), sel_inicio);
        } else {
            QVERIFY(!c.lineEdit()->hasSelectedText());
            QCOMPARE(c.lineEdit()->cursorPosition(), texto.size());
        }

        // Erasing the text brings every entry back.
        c.lineEdit()->clear();
        // Backspace on an empty edit restores every entry and clears the pick back to -1.
        QTest::keyClick(&c, Qt::Key_Backspace);
        QCOMPARE(visibles(c), (QStringList{"PERU", "URUGUAY"}));
        QCOMPARE(c.GetCodigo(), -1);
    }

    // Typed key by key, each letter replaces the highlighted completion.
    void typing_key_by_key()
    {
        ComboFiltrado c;
        c.AddItem(QStringLiteral("URUGUAY"), 1);
        c.AddItem(QStringLiteral("PERU"), 2);
        c.show();
        QTest::keyClicks(&c, QStringLiteral("UR"));
        QCOMPARE(c.currentText(), QStringLiteral("URUGUAY"));
        // After "UR" the unique match URUGUAY is filled in, and the untyped tail "UGUAY" is
        // selected so the next key replaces it.
        QCOMPARE(c.lineEdit()->selectedText(), QStringLiteral("UGUAY"));
        QTest::keyClicks(&c, QStringLiteral("U"));
        QCOMPARE(c.currentText(), QStringLiteral("URUGUAY"));
        QCOMPARE(c.lineEdit()->selectedText(), QStringLiteral("GUAY"));
        QCOMPARE(c.GetCodigo(), 1);
        // Keys that move about do not filter.
        QTest::keyClick(&c, Qt::Key_Home);
        QCOMPARE(c.lineEdit()->cursorPosition(), 0);
        QCOMPARE(c.currentText(), QStringLiteral("URUGUAY"));
    }

    void plain_list_and_copies()
    {
        ComboFiltrado c;
        c.AddItem(QStringLiteral("B"));
        c.AddItem(QStringLiteral("a"), 7);
        // SetSmart(false) makes the combo non-editable, so typed keys go to plain list navigation.
        c.SetSmart(false);
        QVERIFY(!c.isEditable());
        QTest::keyClicks(&c, QStringLiteral("B"));
        // "a" sorts before "B", which plain code-point order would not give.
        QCOMPARE(visibles(c), (QStringList{"a", "B"})); // no filter in a plain list

        ComboFiltrado copia;
        copia.AddItem(QStringLiteral("VIEJO"), 3);
        // AddData replaces what the target held: VIEJO is gone, and each item's data (7 for "a")
        // comes along.
        copia.AddData(c);
        QCOMPARE(visibles(copia), (QStringList{"a", "B"}));
        QCOMPARE(copia.itemData(0).toInt(), 7);
        copia.Clear();
        QCOMPARE(copia.count(), 0);
        QVERIFY(copia.entradas.isEmpty());
        QCOMPARE(copia.GetCodigo(), -1);

        copia.AddStrings({{QStringLiteral("DOS"), 2}, {QStringLiteral("UNO"), 1}});
        // The second entry carries code 1, UNO's. That matches both the order given and
        // alphabetical order.
        QCOMPARE(copia.entradas.size(), 2);
        QCOMPARE(copia.entradas.at(1).codigo, 1);
    }

    // What the catalogues return fills the filter, text codes included, and replaces what was there.
    void filler_fills_the_filter()
    {
        ComboFiltrado c;
        c.AddItem(QStringLiteral("ANTES"), 9);
        // lleno_combo drops ANTES and loads string codes as item data. By default it leaves
        // nothing selected.
        app::lleno_combo(&c, {{QStringLiteral("ZETA"), QStringLiteral("ZZ")},
                              {QStringLiteral("ALFA"), QStringLiteral("AA")}});
        QCOMPARE(c.count(), 2);
        QCOMPARE(c.entradas.size(), 2);
        QCOMPARE(c.currentIndex(), -1);
        c.show();
        QTest::keyClicks(&c, QStringLiteral("ZE"));
        QCOMPARE(visibles(c), QStringList{"ZETA"});
        QCOMPARE(c.itemData(c.currentIndex()), QVariant(QStringLiteral("ZZ")));

        // The only entry is picked when asked, never otherwise.
        QComboBox simple;
        // la_unica selects the entry only when it is the sole one. The next call without it leaves
        // the index at -1.
        app::lleno_combo(&simple, {{QStringLiteral("UNICO"), 4}}, app::Eleccion::la_unica);
        QCOMPARE(simple.currentText(), QStringLiteral("UNICO"));
        QCOMPARE(simple.itemData(0), QVariant(4));
        app::lleno_combo(&simple, {{QStringLiteral("OTRO"), 5}});
        QCOMPARE(simple.count(), 1);
        QCOMPARE(simple.currentIndex(), -1);
        app::lleno_combo(&simple, {});
        QCOMPARE(simple.count(), 0);
    }
};

// Builds the QApplication that the widgets need and runs each private slot as a test, with each
// _data slot feeding its rows.
QTEST_MAIN(TestComboBoxQor)
#include "test_combo_filtrado.moc"
