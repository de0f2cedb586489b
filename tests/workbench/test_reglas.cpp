// The import's rules that need no database: positions, numbers, line status, error list, buttons.
#include "workbench/lista_errores.h"
#include "workbench/reglas.h"

#include <QTest>

using namespace workbench;

// Qt Test cases for the import rules that need no database; each `_data` slot fills a table and Qt
// runs its test slot once per row with those columns fetched by name.
class TestReglas : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Each row pairs a typed code with what `formato_ncm` gives and whether `posicion_completa`
    // accepts that result: the characters are grouped four, two, two, two and joined by points.
    void positionLayout_data()
    {
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("ncm");
        QTest::addColumn<bool>("completa");
        QTest::newRow("ten digits") << "8517627700"
                                    << "8517.62.77.00" << true;
        // Nine digits get a leading zero to reach ten: 101210000 becomes 0101 21 00 00, printed as
        // 0101.21.00.00.
        QTest::newRow("nine digits") << "101210000"
                                     << "0101.21.00.00" << true;
        // Eight digits leave the last group empty, so the result ends in a bare point and is not
        // complete.
        QTest::newRow("eight digits") << "85176277"
                                      << "8517.62.77." << false;
        // Typed as the tariff prints them: read by their digits, then the rules above.
        QTest::newRow("eight digits with points") << "8517.62.77"
                                                  << "8517.62.77." << false;
        QTest::newRow("ten digits with points") << "6205.20.00.00"
                                                << "6205.20.00.00" << true;
        QTest::newRow("nine digits with points") << "101.21.00.00"
                                                 << "0101.21.00.00" << true;
        QTest::newRow("blanks and dashes") << " 8517 62-77.00 "
                                           << "8517.62.77.00" << true;
        // With a letter present the points are not dropped but counted as characters: 85A7.62
        // groups as 85A7, .6, 2 and an empty group, giving 85A7..6.2. as written here.
        QTest::newRow("letters and points keep the old reading") << "85A7.62"
                                                                 << "85A7..6.2." << false;
        // An empty code gives only the three separating points, all four groups empty.
        QTest::newRow("empty") << ""
                               << "..." << false;
        QTest::newRow("extra digits dropped") << "851762770099"
                                              << "8517.62.77.00" << true;
        // Ten characters with a letter are still laid out, but `posicion_completa` refuses them,
        // so completeness asks for digits and not only length.
        QTest::newRow("letters") << "85A7627700"
                                 << "85A7.62.77.00" << false;
    }
    // Completeness is judged on the laid-out text, never on the code as typed.
    void positionLayout()
    {
        QFETCH(QString, codigo);
        QFETCH(QString, ncm);
        QFETCH(bool, completa);
        QCOMPARE(formato_ncm(codigo), ncm);
        QCOMPARE(posicion_completa(ncm), completa);
    }

    // A text that holds the word, even cut short or among other words, counts as the agreement. A
    // negating word (no, sin, non, not) placed before it, with any spacing or a dash, turns it
    // off; one placed after it does not.
    void mercosurAgreement_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("mercosur");
        QTest::newRow("upper") << "MERCOSUR" << true;
        QTest::newRow("lower, cut") << "merco" << true;
        QTest::newRow("other words around") << "Acuerdo Mercosur (ACE 18)" << true;
        // Here the "no" at the end of CASINO belongs to another word, so it does not negate.
        QTest::newRow("a word ending in no") << "CASINO MERCOSUR" << true;
        QTest::newRow("denied after the word") << "Mercosur: no" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("another agreement") << "ACE 35" << false;
        QTest::newRow("No Mercosur") << "No Mercosur" << false;
        QTest::newRow("NO MERCOSUR") << "NO MERCOSUR" << false;
        // A negation written straight against the word, with no space, still negates.
        QTest::newRow("no spacing") << "nomercosur" << false;
        QTest::newRow("wide spacing and a dash") << "  No  -  Mercosur " << false;
        QTest::newRow("sin") << "Sin Mercosur" << false;
        QTest::newRow("non") << "NON MERCOSUR" << false;
        QTest::newRow("not") << "not mercosur" << false;
        QTest::newRow("after other words") << "Origen: no mercosur" << false;
    }
    // `acuerdo_mercosur` returns only a bool; the rows above are its whole contract here.
    void mercosurAgreement()
    {
        QFETCH(QString, texto);
        QFETCH(bool, mercosur);
        QCOMPARE(acuerdo_mercosur(texto), mercosur);
    }

    // Only a decimal comma is read, so 2.500 is refused rather than read as 2500 or 2.5. A failed
    // reading returns 0 and clears the flag.
    void workbookNumbers_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<double>("valor");
        QTest::addColumn<bool>("ok");
        QTest::newRow("regional decimal comma") << "1234,5" << 1234.5 << true;
        QTest::newRow("whole") << "12" << 12.0 << true;
        QTest::newRow("thousands point") << "2.500" << 0.0 << false;
        QTest::newRow("point and comma") << "1.234,56" << 0.0 << false;
        // The pipe is not taken as a decimal comma: 3|5 fails instead of giving 3.5.
        QTest::newRow("pipe becomes comma") << "3|5" << 0.0 << false;
        QTest::newRow("empty") << "" << 0.0 << false;
        QTest::newRow("text") << "doce" << 0.0 << false;
        QTest::newRow("negative") << "-7,25" << -7.25 << true;
    }
    void workbookNumbers()
    {
        QFETCH(QString, texto);
        QFETCH(double, valor);
        QFETCH(bool, ok);
        // The flag starts as the opposite of the expected outcome, so the check proves
        // `numero_excel` writes it both on success and on failure.
        bool conv = !ok;
        QCOMPARE(numero_excel(texto, &conv), valor);
        QCOMPARE(conv, ok);
    }

    // Status codes as the rows use them: 1 new goods (mercaderia 0), 2 known goods, 3 a blocking
    // error, 4 a changed position. The error text names the problem, and is empty when there is
    // none.
    void lineStatus_data()
    {
        QTest::addColumn<bool>("ncm_valido");
        QTest::addColumn<int>("mercaderia");
        QTest::addColumn<bool>("cambiado");
        QTest::addColumn<bool>("completo");
        QTest::addColumn<bool>("origen");
        QTest::addColumn<bool>("cantidad");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("error");
        QTest::newRow("new goods") << true << 0 << false << true << true << true << 1 << "";
        QTest::newRow("known goods") << true << 5 << false << true << true << true << 2 << "";
        // The message quotes the goods' position (`it.ncm`) first and the workbook's (`ncm_excel`)
        // second.
        QTest::newRow("changed, full")
            << true << 5 << true << true << true << true << 4
            << "NCM de mercaderia (8517.62.77.90) distinto a NCM del excel (8517.62.77.10)";
        // When the goods' position is not complete, its last group is left out of the message:
        // 8517.62.77.90 is printed as 8517.62.77.
        QTest::newRow("changed, eight digits")
            << true << 5 << true << false << true << true << 4
            << "NCM de mercaderia (8517.62.77) distinto a NCM del excel (8517.62.77.10)";
        QTest::newRow("invalid position")
            << false << 0 << false << true << true << true << 3 << "NCM Invalido";
        // With both the position and the origin invalid, the one error kept is the origin's.
        QTest::newRow("origin wins") << false << 0 << false << true << false << true << 3
                                     << "Pais de Origen Invalido";
        QTest::newRow("quantity blocks")
            << true << 5 << false << true << true << false << 3 << "Cantidad Invalida";
    }
    // Checks the returned state, the status code on the line and the error text it leaves.
    void lineStatus()
    {
        QFETCH(bool, ncm_valido);
        QFETCH(int, mercaderia);
        QFETCH(bool, cambiado);
        QFETCH(bool, completo);
        QFETCH(bool, origen);
        QFETCH(bool, cantidad);
        QFETCH(int, status);
        QFETCH(QString, error);
        LineaImportada it;
        it.ncm = QStringLiteral("8517.62.77.90");
        it.ncm_excel = QStringLiteral("8517.62.77.10");
        it.ncm_valido = ncm_valido;
        it.mercaderia = mercaderia;
        it.ncm_cambiado = cambiado;
        it.ncm_completo = completo;
        it.origen_valido = origen;
        it.cantidad_valida = cantidad;
        it.valor = 10;
        // The stale text proves `valido_item` rewrites the error on each run, and empties it for
        // lines without a problem.
        it.error = QStringLiteral("viejo");
        // `codigo_de_estado` of the returned state must match `cod_error` read back from the line.
        QCOMPARE(codigo_de_estado(valido_item(it)), status);
        QCOMPARE(it.cod_error(), status);
        QCOMPARE(it.error, error);
    }

    // Negative figures and a zero value warn: status 4 unless the line is blocked, the warning kept
    // apart for the confirmation, after the position's own warning.
    void figuresToConfirm_data()
    {
        QTest::addColumn<double>("cantidad");
        QTest::addColumn<double>("valor");
        QTest::addColumn<bool>("origen");
        QTest::addColumn<bool>("cambiado");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("advertencia");
        // Rows with a changed position expect this text first in the error, then "; " and the
        // figure's warning.
        const QString distinto =
            QStringLiteral("NCM de mercaderia (8517.62.77.90) distinto a NCM del excel (8517.62.77.10)");
        QTest::newRow("positive") << 5.0 << 110.0 << true << false << 2 << ""
                                  << "";
        // A zero quantity is not warned about; only a zero value is.
        QTest::newRow("zero quantity, a value") << 0.0 << 110.0 << true << false << 2 << ""
                                                << "";
        QTest::newRow("negative quantity") << -5.0 << 110.0 << true << false << 4 << "Cantidad negativa"
                                           << "Cantidad negativa";
        QTest::newRow("negative value") << 5.0 << -110.0 << true << false << 4 << "Valor negativo"
                                        << "Valor negativo";
        QTest::newRow("both negative")
            << -5.0 << -110.0 << true << false << 4 << "Cantidad negativa; Valor negativo"
            << "Cantidad negativa; Valor negativo";
        QTest::newRow("zero value") << 5.0 << 0.0 << true << false << 4 << "Valor cero"
                                    << "Valor cero";
        // The error carries both texts, but `advertencia` keeps only the figure's part, which is
        // what the confirmation shows.
        QTest::newRow("with a changed position")
            << 5.0 << -1.0 << true << true << 4 << distinto + "; Valor negativo"
            << "Valor negativo";
        // A blocked line keeps status 3 and its blocking error, yet `advertencia` still records
        // the negative quantity.
        QTest::newRow("a blocked line stays blocked")
            << -5.0 << 110.0 << false << false << 3 << "Pais de Origen Invalido"
            << "Cantidad negativa";
    }
    void figuresToConfirm()
    {
        QFETCH(double, cantidad);
        QFETCH(double, valor);
        QFETCH(bool, origen);
        QFETCH(bool, cambiado);
        QFETCH(int, status);
        QFETCH(QString, error);
        QFETCH(QString, advertencia);
        LineaImportada it;
        it.ncm = QStringLiteral("8517.62.77.90");
        it.ncm_excel = QStringLiteral("8517.62.77.10");
        it.ncm_completo = true;
        it.ncm_valido = true;
        it.mercaderia = 5;
        it.ncm_cambiado = cambiado;
        it.origen_valido = origen;
        it.cantidad = cantidad;
        it.valor = valor;
        QCOMPARE(codigo_de_estado(valido_item(it)), status);
        QCOMPARE(it.error, error);
        QCOMPARE(it.advertencia, advertencia);
        // Warned lines do not block the save; they are named for the confirmation.
        FacturaImportada f;
        f.lineas.add() = it;
        // Saving is allowed for every status but 3, so warned lines do not stop it.
        QCOMPARE(habilito_botones(f).ingresar, status != 3);
        // Each warning is listed with its line's number counted from one.
        QCOMPARE(texto_advertencias(f),
                 advertencia.isEmpty() ? QStringList() : QStringList{"Item: 1 - " + advertencia});
        // Corrected, the warning goes.
        it.cantidad = 1;
        it.valor = 1;
        // Validating again recomputes `advertencia`, so it does not outlive the figures that
        // caused it.
        valido_item(it);
        QVERIFY(it.advertencia.isEmpty());
    }

    // Runs of consecutive rows are written "first a last" and lone rows are separated by commas,
    // for example {12, 14, 15, 20} gives "12, 14 a 15, 20".
    void rowsNotReadAreNamed()
    {
        QCOMPARE(rangos_filas({13, 14, 15}), QStringLiteral("13 a 15"));
        QCOMPARE(rangos_filas({12, 14, 15, 20}), QStringLiteral("12, 14 a 15, 20"));
        FacturaImportada f;
        f.lineas.add().valor = 1;
        f.fila_fin = 12;
        // With no unread rows and a nonzero value there is nothing to warn about.
        QVERIFY(texto_advertencias(f).isEmpty());
        f.filas_no_leidas = {13, 14, 15};
        // The text counts the rows, names `fila_fin` as the end of the invoice and lists the rows
        // in ranges.
        QCOMPARE(texto_filas_no_leidas(f),
                 QStringLiteral("3 filas con datos después del fin de la factura (fila 12, sin código en la "
                                "columna C) no se leyeron: 13 a 15"));
        f.filas_no_leidas = {20};
        // A single row takes the singular wording, and `texto_advertencias` includes the unread
        // rows among the warnings.
        QCOMPARE(texto_advertencias(f),
                 QStringList{"1 fila con datos después del fin de la factura (fila 12, sin código en la "
                             "columna C) no se leyó: 20"});
    }

    // The single error is recomputed on each validation and is not left from an earlier run.
    void correctedOriginKeepsPositionError()
    {
        LineaImportada it;
        it.ncm_valido = false;
        it.origen_valido = false;
        valido_item(it);
        QCOMPARE(it.error, QStringLiteral("Pais de Origen Invalido"));
        it.origen_valido = true;
        QCOMPARE(valido_item(it), EstadoLinea::Error);
        // Once the origin is valid, the position's error is the one shown.
        QCOMPARE(it.error, QStringLiteral("NCM Invalido"));
    }

    // Every problem of a line is kept, in the order of its cells, each quoting its cell; error and
    // cod_error keep their one-problem form for the batch output.
    void everyProblemOfALine()
    {
        LineaImportada it;
        it.celda_ncm = QStringLiteral("1E-07");
        // 1E-07 stands for a cell holding a number in scientific notation; `ncm` receives
        // formatted text with "00" added, a value the cell itself does not say.
        it.ncm = formato_ncm(it.celda_ncm) + QStringLiteral("00");
        it.ncm_valido = false;
        it.celda_origen = QStringLiteral("MARTE");
        it.origen_valido = false;
        it.celda_cantidad = QStringLiteral("doce");
        it.cantidad_valida = false;
        it.celda_valor = QStringLiteral("0");
        it.valor = 0;
        QCOMPARE(valido_item(it), EstadoLinea::Error);
        // Only one message goes into `error`: here the quantity's, the third of the three blocking
        // problems in cell order.
        QCOMPARE(it.error, QStringLiteral("Cantidad Invalida"));
        // Each entry holds the field, a flag that is true for the three blocking problems and
        // false for the zero-value warning, and a message quoting the cell.
        QCOMPARE(it.problemas,
                 (QVector<ProblemaLinea>{
                     {Campo::Ncm, true, QStringLiteral("NCM Invalido: «1E-07» no es una posición")},
                     {Campo::Origen, true, QStringLiteral("Pais de Origen Invalido: «MARTE»")},
                     {Campo::Cantidad, true, QStringLiteral("Cantidad Invalida: «doce» no es un número")},
                     {Campo::Valor, false, QStringLiteral("Valor cero: «0»")}}));
        // `texto_problemas` joins the same messages with newlines, in the same order.
        QCOMPARE(texto_problemas(it), QStringLiteral("NCM Invalido: «1E-07» no es una posición\n"
                                                     "Pais de Origen Invalido: «MARTE»\n"
                                                     "Cantidad Invalida: «doce» no es un número\n"
                                                     "Valor cero: «0»"));
        // The page shows the cells as written, never a zero or "...00" they do not say.
        const QStringList c = columnas_item(0, it);
        // Columns 2, 4 and 6 show the position, origin and quantity cells exactly as written.
        QCOMPARE(c[2], QStringLiteral("1E-07"));
        QCOMPARE(c[4], QStringLiteral("MARTE"));
        QCOMPARE(c[6], QStringLiteral("doce"));
        it.celda_ncm.clear();
        it.ncm = formato_ncm(QString()) + QStringLiteral("00");
        valido_item(it);
        // An empty cell shows empty, not the "..." plus "00" held in `ncm`.
        QCOMPARE(columnas_item(0, it)[2], QString());
        QCOMPARE(it.problemas.first().mensaje,
                 QStringLiteral("NCM Invalido: celda vacía no es una posición"));

        // A whole position not in force says so; the error list has a row per problem, each with its
        // own cell.
        FacturaImportada f;
        f.numero = QStringLiteral("FV-1");
        LineaImportada& l = f.lineas.add();
        l = it;
        l.fila = 7;
        // Here the position is well formed and complete, so the message says it is not in force in
        // the tariff rather than that it is not a position.
        l.ncm = QStringLiteral("6211.20.00.00");
        l.celda_ncm = QStringLiteral("6211200000");
        valido_item(l);
        QCOMPARE(l.problemas.first().mensaje,
                 QStringLiteral("NCM Invalido: 6211.20.00.00 no está vigente en el arancel"));
        QStringList celdas, estados;
        // `filas_con_problema` yields one entry per problem, each naming its column letter and the
        // line's row.
        for (const FilaError& e : filas_con_problema(f)) {
            celdas << e.celda;
            estados << e.estado;
        }
        QCOMPARE(celdas, (QStringList{"B7", "F7", "I7", "J7"}));
        // Blocking problems are labelled Error and the zero value Advertencia.
        QCOMPARE(estados, (QStringList{"Error", "Error", "Error", "Advertencia"}));
    }

    // A line's first suggestion goes on the row of its position's problem, else on its first row;
    // only lines with a problem are asked for one.
    void errorListNamesTheSuggestion()
    {
        FacturaImportada f;
        const auto linea = [&f](QVector<ProblemaLinea> problemas) {
            LineaImportada& l = f.lineas.add();
            l.fila = f.lineas.Count() + 1;
            l.problemas = std::move(problemas);
        };
        const ProblemaLinea origen{Campo::Origen, true, QStringLiteral("Pais de Origen Invalido")};
        const ProblemaLinea ncm{Campo::Ncm, true, QStringLiteral("NCM Invalido")};
        const ProblemaLinea valor{Campo::Valor, false, QStringLiteral("Valor cero: «0»")};
        linea({origen, ncm});
        linea({valor});
        linea({});
        linea({ncm});
        QVector<int> preguntadas;
        // The callback gets a line's index and returns its suggestion; an empty string means none.
        const QVector<FilaError> filas = filas_con_problema(f, [&](int i) {
            preguntadas << i;
            return i == 3 ? QString() : QStringLiteral("Sugerida: línea %1").arg(i);
        });
        QCOMPARE(preguntadas, (QVector<int>{0, 1, 3}));
        QStringList vistas;
        for (const FilaError& e : filas)
            vistas << QStringLiteral("%1|%2|%3").arg(e.fila).arg(e.mensaje, e.sugerida);
        QCOMPARE(vistas, (QStringList{"2|Pais de Origen Invalido|", "2|NCM Invalido|Sugerida: línea 0",
                                      "3|Valor cero: «0»|Sugerida: línea 1", "5|NCM Invalido|"}));
        // Nothing is what the list says without suggestions, nor what it exports.
        for (const FilaError& e : filas_con_problema(f))
            QVERIFY(e.sugerida.isEmpty());
        // The text rows that `como_texto` builds, with its flag set to true, carry no suggestion
        // either.
        for (const QStringList& t : como_texto(filas, true))
            QVERIFY(!t.join(QLatin1Char('|')).contains(QStringLiteral("Sugerida")));
    }

    // A problem found while reading the row is one more entry: a warning is confirmed on saving, a
    // blocking one blocks the line.
    void problemsFoundWhileReading()
    {
        LineaImportada it;
        it.ncm_valido = true;
        it.origen_valido = true;
        it.valor = 10;
        // A problem found while reading joins `problemas`; not blocking, it makes the line a
        // warning and becomes its `advertencia`.
        it.problemas_lectura.push_back(
            {Campo::Descripcion, false, QStringLiteral("descripción recortada a 45 caracteres")});
        QCOMPARE(valido_item(it), EstadoLinea::Advertencia);
        QCOMPARE(it.advertencia, QStringLiteral("descripción recortada a 45 caracteres"));
        QCOMPARE(it.problemas.size(), 1);
        // A blocking reading problem turns the line into an error with its message as `error`.
        // Although it is pushed second, it is listed first, following the order of the cells.
        it.problemas_lectura.push_back({Campo::Codigo, true, QStringLiteral("código de 40 caracteres")});
        QCOMPARE(valido_item(it), EstadoLinea::Error);
        QCOMPARE(it.error, QStringLiteral("código de 40 caracteres"));
        QCOMPARE(it.problemas.size(), 2);
        QCOMPARE(it.problemas.first().campo, Campo::Codigo);
    }

    // A warning is a status of its own, not a changed position: its own icon and its own label in the
    // error list, while the batch output keeps its number (4) for both.
    void warningIsNotAChangedPosition_data()
    {
        // `estado` holds `EstadoLinea` values as ints; `etiquetas` lists the labels the error list
        // shows for the line, in order.
        QTest::addColumn<bool>("cambiado");
        QTest::addColumn<double>("valor");
        QTest::addColumn<int>("estado");
        QTest::addColumn<QStringList>("etiquetas");
        QTest::newRow("zero value") << false << 0.0 << int(EstadoLinea::Advertencia)
                                    << QStringList{QStringLiteral("Advertencia")};
        QTest::newRow("negative value")
            << false << -5.0 << int(EstadoLinea::Advertencia) << QStringList{QStringLiteral("Advertencia")};
        QTest::newRow("changed position")
            << true << 10.0 << int(EstadoLinea::NcmDistinto) << QStringList{QStringLiteral("NCM distinto")};
        // Both at once: the state is the changed position, and the list shows two rows, NCM
        // distinto first and then Advertencia.
        QTest::newRow("changed position and zero value")
            << true << 0.0 << int(EstadoLinea::NcmDistinto)
            << QStringList{QStringLiteral("NCM distinto"), QStringLiteral("Advertencia")};
        QTest::newRow("neither") << false << 10.0 << int(EstadoLinea::Conocida) << QStringList{};
    }
    void warningIsNotAChangedPosition()
    {
        QFETCH(bool, cambiado);
        QFETCH(double, valor);
        QFETCH(int, estado);
        QFETCH(QStringList, etiquetas);
        FacturaImportada f;
        LineaImportada& it = f.lineas.add();
        it.ncm = QStringLiteral("6109.10.00.00");
        it.ncm_excel = QStringLiteral("6110.20.00.00");
        it.ncm_completo = true;
        it.ncm_valido = true;
        it.origen_valido = true;
        it.mercaderia = 7;
        it.ncm_cambiado = cambiado;
        it.valor = valor;
        QCOMPARE(int(valido_item(it)), estado);
        // `cod_error` maps both the warning and the changed position to 4, and known goods to 2.
        QCOMPARE(it.cod_error(), estado == int(EstadoLinea::Conocida) ? 2 : 4);
        QStringList vistas;
        for (const FilaError& e : filas_con_problema(f))
            vistas << e.estado;
        QCOMPARE(vistas, etiquetas);
        // No row here blocks, so saving stays allowed in all of them.
        QVERIFY(habilito_botones(f).ingresar);
    }

    // Lines that carry valid flags and a value, without ever being validated, already allow saving
    // and leave the error list off.
    void errorListAndButtons()
    {
        FacturaImportada f;
        for (int i = 0; i < 5; ++i) {
            LineaImportada& it = f.lineas.add();
            it.ncm_valido = true;
            it.origen_valido = true;
            it.valor = 10;
        }
        QCOMPARE(habilito_botones(f).ingresar, true);
        QCOMPARE(habilito_botones(f).errores, false);
        f.lineas.get_item(1).ncm_valido = false;
        f.lineas.get_item(4).origen_valido = false;
        for (int i = 0; i < 5; ++i)
            valido_item(f.lineas.get_item(i));
        // `texto_errores` lists only the lines with a blocking error, numbered from one, each
        // ending in a carriage return.
        QCOMPARE(texto_errores(f),
                 QStringLiteral("Item: 2 - NCM Invalido\rItem: 5 - Pais de Origen Invalido\r"));
        QCOMPARE(habilito_botones(f).ingresar, false);
        QCOMPARE(habilito_botones(f).errores, true);
        // Marking the invoice as existing does not lift the block.
        f.existe = true;
        QCOMPARE(habilito_botones(f).ingresar, false);
        QCOMPARE(habilito_botones(f).errores, true);
    }

    // The `status` column picks the one line's status, and 0 means no line at all. An existing
    // invoice whose only problem is a changed position has neither button on; a blocking line
    // turns on the error list whether the invoice exists or not.
    void buttons_data()
    {
        QTest::addColumn<bool>("existe");
        QTest::addColumn<int>("status"); // of the one line; 0 = no line
        QTest::addColumn<bool>("ingresar");
        QTest::addColumn<bool>("errores");
        // An invoice without lines is never saved.
        QTest::newRow("new, no lines") << false << 0 << false << false;
        QTest::newRow("existing, no lines") << true << 0 << false << false;
        QTest::newRow("new, only a changed position") << false << 4 << true << true;
        QTest::newRow("existing, only a changed position") << true << 4 << false << false;
        QTest::newRow("new, blocking") << false << 3 << false << true;
        QTest::newRow("existing, blocking") << true << 3 << false << true;
    }
    void buttons()
    {
        QFETCH(bool, existe);
        QFETCH(int, status);
        QFETCH(bool, ingresar);
        QFETCH(bool, errores);
        FacturaImportada f;
        f.existe = existe;
        // Status 3 comes from an invalid position, 4 from a changed position on known goods
        // (mercaderia 9). `cod_error` is checked so each row really reaches the status it names.
        if (status) {
            LineaImportada& it = f.lineas.add();
            it.ncm_valido = status != 3;
            it.origen_valido = true;
            it.mercaderia = status == 4 ? 9 : 0;
            it.ncm_cambiado = status == 4;
            it.valor = 10;
            valido_item(it);
            QCOMPARE(it.cod_error(), status);
        }
        QCOMPARE(habilito_botones(f).ingresar, ingresar);
        QCOMPARE(habilito_botones(f).errores, errores);
    }

    void rowTexts()
    {
        LineaImportada it;
        it.codigo = QStringLiteral("A-1");
        it.ncm = QStringLiteral("6403.99.90.00");
        it.mercosur = true;
        it.cantidad = 12;
        it.valor = 1234.5;
        // The regional locale is set only around the calls and then put back to C, so the other
        // tests' number formats are not affected.
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Uruguay));
        const QStringList c = columnas_item(6, it);
        QLocale::setDefault(QLocale::c());
        QCOMPARE(c.size(), 9);
        // Column 0 is the index plus one, padded to three digits: index 6 gives 007.
        QCOMPARE(c[0], QStringLiteral("007"));
        // A Mercosur line is marked with X in column 5.
        QCOMPARE(c[5], QStringLiteral("X"));
        // Shown with the region's separators and no decimals the figure does not have.
        QCOMPARE(c[6], QStringLiteral("12"));
        // The value always shows two decimals (1.234,50), while the quantity 12 shows none.
        QCOMPARE(c[7], QStringLiteral("1.234,50"));
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Uruguay));
        const QString partes[] = {texto_cantidad(1234.5), texto_cantidad(0.125), texto_cantidad(-3)};
        QLocale::setDefault(QLocale::c());
        // `texto_cantidad` keeps only the decimals the figure has: 1234.5 shows one decimal and
        // 0.125 three.
        QCOMPARE(partes[0], QStringLiteral("1.234,5"));
        QCOMPARE(partes[1], QStringLiteral("0,125"));
        QCOMPARE(partes[2], QStringLiteral("-3"));
        // Called under the C locale, `numero_pagina` gives the plain digits.
        QCOMPARE(numero_pagina(1000), QStringLiteral("1000"));
    }
};

// Builds a `main` that runs these tests without a GUI application object; the moc include is
// needed because the `Q_OBJECT` class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestReglas)
#include "test_reglas.moc"
