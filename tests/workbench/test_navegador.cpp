// The tariff browser's rules without a window: one level up, the field's text for a typed position,
// the rates as shown, the copy of the texts, the leading part of the full text.
#include "workbench/navegador.h"

#include <QtTest>

// Each _data slot fills a table; Qt Test runs the slot of the same name once per row, and QFETCH
// reads that row's columns by name.
class TestNavegador : public QObject
{
    Q_OBJECT
private slots:
    void nivelSuperior_data()
    {
        QTest::addColumn<QString>("posicion");
        QTest::addColumn<QString>("arriba");
        // The last typed group is dropped, so "8517.62.77.10" goes up to its parent "8517.62.77.".
        QTest::newRow("full position") << "8517.62.77.10"
                                       << "8517.62.77.";
        // Groups of zeros count as untyped, so the deepest level here is subheading 10, whose
        // parent is the heading "8517.".
        QTest::newRow("trailing zeros skipped") << "8517.10.00.00"
                                                << "8517.";
        QTest::newRow("heading to chapter") << "8517.00.00.00"
                                            << "85";
        QTest::newRow("heading in the field") << "8517.  .  .  "
                                              << "85";
        // A one-digit group such as "6 " still counts as typed, so its parent is the heading.
        QTest::newRow("subheading of a heading") << "8517.6 .  .  "
                                                 << "8517.";
        QTest::newRow("chapter stays") << "85  .  .  .  "
                                       << "";
        // A chapter has no parent, and the zero in "80" is not read as an untyped group.
        QTest::newRow("chapter ending in zero stays") << "80  .  .  .  "
                                                      << "";
        QTest::newRow("empty field") << "    .  .  .  "
                                     << "";
        QTest::newRow("only zeros") << "0000.00.00.00"
                                    << "";
    }
    void nivelSuperior()
    {
        QFETCH(QString, posicion);
        QFETCH(QString, arriba);
        QCOMPARE(workbench::nivel_superior(posicion), arriba);
    }

    void posicionDeTexto_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("campo");
        QTest::newRow("full") << "8471.30.19.00"
                              << "8471.30.19.00";
        // Ten bare digits split 4-2-2-2 into the dotted field.
        QTest::newRow("digits") << "8471301900"
                                << "8471.30.19.00";
        QTest::newRow("heading") << "8471.30"
                                 << "8471.30.  .  ";
        // A short group is padded with a blank, and groups not given become blanks.
        QTest::newRow("subheading of one digit") << "8471.30.1"
                                                 << "8471.30.1 .  ";
        QTest::newRow("chapter") << "84"
                                 << "84  .  .  .  ";
        // A character that is neither a digit nor a dot, or more than ten digits, gives an empty
        // string.
        QTest::newRow("letters") << "84a1"
                                 << "";
        QTest::newRow("too long") << "84713019001"
                                  << "";
        QTest::newRow("quote") << "8471'"
                               << "";
    }
    void posicionDeTexto()
    {
        QFETCH(QString, texto);
        // QTEST fetches "campo" from the current row itself, so only texto needs QFETCH.
        QTEST(workbench::posicion_de_texto(texto), "campo");
    }

    void formatos_data()
    {
        QTest::addColumn<double>("tasa");
        QTest::addColumn<QString>("texto");
        // Two decimals are padded to five characters before " %": "0.00" gets a leading blank, and
        // "100.00" is not cut.
        QTest::newRow("zero") << 0.0 << " 0.00 %";
        QTest::newRow("two digits") << 12.5 << "12.50 %";
        QTest::newRow("rounded") << 5.999 << " 6.00 %";
        QTest::newRow("wider than the field") << 100.0 << "100.00 %";
    }
    void formatos()
    {
        QFETCH(double, tasa);
        QFETCH(QString, texto);
        QCOMPARE(workbench::formato_tasa(tasa), texto);
        // On screen with the region's comma; the print and the batch keep the point.
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Uruguay));
        const QString local = workbench::formato_tasa_local(tasa);
        const QString impresa = workbench::formato_tasa(tasa);
        // The C locale is restored before any comparison, because a failing QCOMPARE returns at
        // once and would leave the Spanish default set for later rows.
        QLocale::setDefault(QLocale::c());
        QCOMPARE(local, QString(texto).replace(QLatin1Char('.'), QLatin1Char(',')));
        // This was formatted while the Spanish default was in force, yet it keeps the point, so
        // formato_tasa ignores the default locale.
        QCOMPARE(impresa, texto);
    }

    void piezas()
    {
        QCOMPARE(workbench::formato_uvf(11, QStringLiteral("UNIDAD")), QStringLiteral("11 - UNIDAD"));
        // The text stops at the first untyped group and drops the dot before it.
        QCOMPARE(workbench::prefijo_texto(QStringLiteral("8517.62.  .  ")), QStringLiteral("8517.62"));
        QCOMPARE(workbench::prefijo_texto(workbench::kPosicionVacia), QString());

        data::FilasMemoria filas;
        filas.Add({QStringLiteral("85"), QStringLiteral("Maquinas")});
        filas.Add({QString(), QStringLiteral("y partes")});
        // Each row becomes one line, with tab-separated columns and CRLF at the end, and an
        // apostrophe leads the first column even when that column is empty.
        QCOMPARE(workbench::texto_copia(filas), QStringLiteral("'85\tMaquinas\r\n'\ty partes\r\n"));
    }
};

// The tests run under a QCoreApplication, so no window system is needed.
QTEST_GUILESS_MAIN(TestNavegador)
#include "test_navegador.moc"
