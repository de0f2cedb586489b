// The command line: which mode each line asks for and why a line cannot run; and the program itself
// without a display, where --help, --version and a mistaken line must answer before any window.
#include "app/linea_comandos.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTest>

using app::LineaDeComandos;
using Modo = LineaDeComandos::Modo;
// Registering the nested enum lets Modo be a data column for QTest::addColumn and be read back
// with QFETCH.
Q_DECLARE_METATYPE(Modo)

namespace
{

// codigo is the exit code, or -1 when the process did not exit normally; out and err hold standard
// output and standard error, read as UTF-8.
struct Salida {
    int codigo;
    QString out, err;
};

// The built program in an environment without any display.
Salida corro(const QStringList& argumentos)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // With DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM removed, the child inherits no display
    // settings, so these runs show what the program answers when no display is available.
    for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QLatin1String(v));
    QProcess p;
    p.setProcessEnvironment(env);
    // The program's path comes from the VELMORA_APP macro, which has to expand to a string literal
    // for QStringLiteral to take it.
    p.start(QStringLiteral(VELMORA_APP), argumentos);
    // After 60 seconds qFatal aborts the whole test run, instead of leaving a hung child to be
    // reported as one failed row.
    if (!p.waitForFinished(60000)) qFatal("VelmoraFact no terminó");
    // A crash reports -1 rather than a stale exit code, so it can never pass for the expected 0 or
    // 2.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

} // namespace

class TestLineaComandos : public QObject
{
    Q_OBJECT
private slots:
    void lineas_data()
    {
        QTest::addColumn<QStringList>("linea");
        QTest::addColumn<Modo>("modo");
        QTest::addColumn<QString>("error");
        // Like argv, the list starts with the program name, so every row gets "VelmoraFact"
        // prepended. An empty error means the line is expected to be valid.
        auto fila = [](const char* nombre, const QStringList& linea, Modo modo, const QString& error = {}) {
            QTest::newRow(nombre) << (QStringList{QStringLiteral("VelmoraFact")} + linea) << modo << error;
        };
        fila("nothing", {}, Modo::Ventana);
        // Qt's own -platform and -reverse pass without complaint when the line asks for the
        // window; in a mode the same -platform is rejected, as the row further down shows.
        fila("Qt's window options", {"-platform", "offscreen", "-reverse"}, Modo::Ventana);
        fila("help", {"--help"}, Modo::Ayuda);
        fila("short help", {"-h"}, Modo::Ayuda);
        // --help decides the mode even after a complete --procesar line, wherever it stands.
        fila("help wins over a mode", {"--procesar", "f.xlsx", "--help"}, Modo::Ayuda);
        fila("version", {"--version"}, Modo::Version);
        fila("short version", {"-v"}, Modo::Version);
        fila("procesar", {"--procesar", "f.xlsx", "--proveedor", "P", "--moneda", "M", "--ingresar"},
             Modo::Procesar);
        fila("values after =", {"--procesar=f.xlsx", "--proveedor=P"}, Modo::Procesar);
        fila("warnings accepted",
             {"--procesar", "f.xlsx", "--proveedor", "P", "--ingresar", "--aceptar-advertencias"},
             Modo::Procesar);
        // "--x" right after --lugar is taken as that option's value, not as an unknown option.
        fila("a value that looks like an option", {"--procesar", "f.xlsx", "--lugar", "--x"}, Modo::Procesar);
        fila("hojas", {"--hojas", "f.xlsx"}, Modo::Hojas);
        // The workbook may come before --hojas: the order of a mode option and its argument does
        // not matter.
        fila("hojas after its workbook", {"f.xlsx", "--hojas"}, Modo::Hojas);
        fila("arancel", {"--arancel", "8471.30", "--vigencia", "01/06/2026", "--pdf", "a.pdf"},
             Modo::Arancel);
        fila("demo", {"--demo"}, Modo::Demo);
        fila("unknown option", {"--nada"}, Modo::Ventana, "opción desconocida: --nada");
        fila("unknown option in a mode", {"--procesar", "f.xlsx", "--proveedor", "P", "--nada=1"},
             Modo::Ventana, "opción desconocida: --nada");
        fila("unknown one-dash option", {"-x"}, Modo::Ventana, "opción desconocida: -x");
        fila("missing value", {"--procesar", "f.xlsx", "--proveedor"}, Modo::Ventana,
             "falta el valor de --proveedor");
        fila("a flag with a value", {"--procesar", "f.xlsx", "--ingresar=si"}, Modo::Ventana,
             "la opción --ingresar no lleva valor");
        // With two modes the error names both of them, and the mode reported is --arancel, the
        // later one on this line.
        fila("two modes", {"--procesar", "f.xlsx", "--arancel", "8471"}, Modo::Arancel,
             "las opciones --procesar y --arancel no se usan juntas");
        fila("another mode's option", {"--procesar", "f.xlsx", "--pdf", "a.pdf"}, Modo::Procesar,
             "la opción --pdf no se usa con --procesar");
        fila("a mode's option alone", {"--proveedor", "P"}, Modo::Ventana,
             "la opción --proveedor se usa con --procesar");
        fila("the warnings flag in another mode", {"--hojas", "f.xlsx", "--aceptar-advertencias"},
             Modo::Hojas, "la opción --aceptar-advertencias no se usa con --hojas");
        fila("a window option in a mode", {"--hojas", "f.xlsx", "-platform", "offscreen"}, Modo::Hojas,
             "la opción -platform no se usa con --hojas");
        fila("a stray argument", {"f.xlsx"}, Modo::Ventana, "argumento inesperado: f.xlsx");
        fila("a stray argument in a mode", {"--procesar", "f.xlsx", "--proveedor", "P", "otro"},
             Modo::Procesar, "argumento inesperado: otro");
    }
    void lineas()
    {
        QFETCH(QStringList, linea);
        QFETCH(Modo, modo);
        QFETCH(QString, error);
        const LineaDeComandos l(linea);
        QCOMPARE(l.error(), error);
        // A line with an error keeps the mode it asked for, and that mode is still compared. Only
        // rows whose expected mode is Ventana skip the comparison, since their error already says
        // the line cannot run.
        if (error.isEmpty() || modo != Modo::Ventana) QCOMPARE(l.modo(), modo);
    }

    void valores()
    {
        const LineaDeComandos l({"VelmoraFact", "--procesar", "f.xlsx", "--proveedor", "VELMORA TEXTIL S.A.",
                                 "--condicion", "", "--moneda", "A", "--moneda", "B"});
        QCOMPARE(l.error(), QString());
        QCOMPARE(l.valor("procesar"), QStringLiteral("f.xlsx"));
        QCOMPARE(l.valor("proveedor"), QStringLiteral("VELMORA TEXTIL S.A."));
        QVERIFY(l.tiene("condicion") && l.valor("condicion").isEmpty());
        QCOMPARE(l.valor("moneda"), QStringLiteral("B")); // the last one given
        QVERIFY(!l.tiene("ingresar"));
        // "--" ends the options, so "-raro.xlsx" becomes a plain argument instead of an unknown
        // one-dash option.
        QCOMPARE(LineaDeComandos({"VelmoraFact", "--hojas", "--", "-raro.xlsx"}).argumentos(),
                 QStringList{"-raro.xlsx"});
    }

    void sinPantalla_data()
    {
        QTest::addColumn<QStringList>("linea");
        QTest::addColumn<int>("codigo");
        // Only the start of the help is matched here; the complete list of options is checked by
        // ayudaCompleta.
        QTest::addColumn<QString>("salida");  // a pattern for standard output
        QTest::addColumn<QString>("errores"); // standard error, exactly
        QTest::newRow("help") << QStringList{"--help"} << 0 << "^Uso: VelmoraFact \\[opciones\\]\n"
                              << "";
        // Three lines exactly, ending with "$". The program and Qt versions are escaped because
        // their dots would otherwise match any character; SQLite's version is only checked for its
        // three-number shape.
        QTest::newRow("version") << QStringList{"--version"} << 0
                                 << QStringLiteral("^VelmoraFact %1\nQt %2\nSQLite \\d+\\.\\d+\\.\\d+\n$")
                                        .arg(QRegularExpression::escape(QStringLiteral(VELMORA_VERSION)),
                                             QRegularExpression::escape(QLatin1String(qVersion())))
                                 << "";
        // A mistaken line exits with code 2 and prints nothing on standard output. Standard error
        // carries the same text LineaDeComandos::error() gives, plus a pointer to --help.
        QTest::newRow("unknown option")
            << QStringList{"--nada"} << 2 << "^$"
            << "Error: opción desconocida: --nada (VelmoraFact --help muestra las opciones)\n";
        QTest::newRow("stray argument")
            << QStringList{"libro.xlsx"} << 2 << "^$"
            << "Error: argumento inesperado: libro.xlsx (VelmoraFact --help muestra las "
               "opciones)\n";
    }
    void sinPantalla()
    {
        QFETCH(QStringList, linea);
        QFETCH(int, codigo);
        QFETCH(QString, salida);
        QFETCH(QString, errores);
        const Salida s = corro(linea);
        // QCOMPARE stops at the first mismatch, so comparing standard error first means a failing
        // row shows the program's own message.
        QCOMPARE(s.err, errores);
        QCOMPARE(s.codigo, codigo);
        // The program's output is passed as the failure message, so a mismatch prints what was
        // actually written.
        QVERIFY2(QRegularExpression(salida).match(s.out).hasMatch(), qPrintable(s.out));
    }

    // Every option the program takes is in the help.
    void ayudaCompleta()
    {
        // ayuda() is static: the help text is checked without parsing any line or starting the
        // program.
        const QString ayuda = LineaDeComandos::ayuda();
        for (const char* o :
             {"--procesar ARCHIVO", "--proveedor NOMBRE", "--moneda NOMBRE", "--lugar TEXTO",
              "--condicion TEXTO", "--fecha dd/MM/yyyy", "--ingresar", "--aceptar-advertencias",
              "--hojas ARCHIVO", "--arancel POSICION", "--apertura TEXTO", "--vigencia dd/MM/yyyy",
              "--pdf ARCHIVO", "--demo", "-h, --help", "-v, --version"})
            QVERIFY2(ayuda.contains(QLatin1String(o)), o);
    }
};

// No QApplication is needed: parsing needs no widgets, and the display-less runs happen in child
// processes.
QTEST_GUILESS_MAIN(TestLineaComandos)
#include "test_linea_comandos.moc"
