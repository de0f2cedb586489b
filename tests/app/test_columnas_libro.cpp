// A supplier's own layout from the window and the batch mode: "Columnas..." proposes the columns the
// headings name, refuses a bad mapping with its reason and keeps a good one in DUA; "Procesar" and
// --procesar read in it; a sheet that does not fit is named, never read by guess.
#include "app/dialogo_columnas.h"
#include "app/ventana_importacion.h"
#include "cajas.h"
#include "contexto.h"
#include "controles.h"
#include "corridas.h"
#include "libros.h"
#include "testdb.h"
#include "workbench/columnas_proveedor.h"

#include <QApplication>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

using testsupport::control;
using testsupport::corro;
using workbench::Disposicion;

namespace
{

const QString kProveedor = QStringLiteral("VELMORA TEXTIL S.A.");
// The columns of the "titulo" layout: a title block, headings on row 6.
const QString kTitulo =
    QStringLiteral("ncm=E,codigo=A,descripcion=B,origen=F,acuerdo=G,cantidad=C,valor=D,desde=7");

QString libro_titulo()
{
    return testsupport::libro_disposicion(QStringLiteral("openpyxl"), QStringLiteral("titulo"));
}

// The article codes of the invoice FV-7 in a --procesar output.
QStringList codigos(const testsupport::Corrida& c)
{
    QStringList l;
    for (const QJsonValue& f : c.salida[QLatin1String("facturas")].toArray())
        if (f[QLatin1String("Numero")].toString() == QLatin1String("FV-7"))
            for (const QJsonValue& linea : f[QLatin1String("Lineas")].toArray())
                l << linea[QLatin1String("Codigo")].toString();
    return l;
}

QComboBox* combo(const QWidget& d, workbench::Campo c)
{
    return control<QComboBox>(d, qPrintable(QStringLiteral("combo_") + workbench::clave_campo(c)));
}

} // namespace

class TestColumnasLibro : public QObject
{
    Q_OBJECT
    std::unique_ptr<workbench::Contexto> m_contexto;
    int m_prov = 0;

    int facturas_guardadas()
    {
        return testsupport::scalar(m_contexto->dua(), QStringLiteral("select count(*) from D0000002"))
            .toInt();
    }

private Q_SLOTS:
    void init()
    {
        testsupport::isolate_settings();
        testsupport::provision({.demo = true});
        m_contexto = testsupport::contexto();
        m_prov = m_contexto->catalogos().proveedores->doy_codigo(kProveedor);
        QVERIFY(m_prov > 0);
    }
    void cleanup() { m_contexto.reset(); }

    // --columnas for one run, the stored layout otherwise; a sheet that does not fit ends with status
    // 1 naming the sheet and the field, and nothing is saved.
    void batchReadsInTheSuppliersLayout()
    {
        const QString libro = libro_titulo();
        const QStringList base{QStringLiteral("--procesar"),  libro,
                               QStringLiteral("--proveedor"), kProveedor,
                               QStringLiteral("--moneda"),    QStringLiteral("DOLARES AMERICANOS"),
                               QStringLiteral("--ingresar"),  QStringLiteral("--aceptar-advertencias")};
        const int antes = facturas_guardadas();
        const testsupport::Corrida fija = corro(base);
        QCOMPARE(fija.estado, 1);
        QVERIFY2(
            fija.errores.contains(QStringLiteral("la hoja \"FV-7\" no encaja en las columnas del proveedor: "
                                                 "falta «Posición (NCM)»")),
            qPrintable(fija.errores));
        QVERIFY(fija.salida.isEmpty());
        QCOMPARE(facturas_guardadas(), antes);

        const QStringList vistas{"VN-1", "VN-2", "VN-3", "VN-4"};
        const QStringList informe = base.mid(0, 6);
        const testsupport::Corrida columnas =
            corro(informe + QStringList{QStringLiteral("--columnas"), kTitulo});
        QCOMPARE(columnas.estado, 0);
        QCOMPARE(codigos(columnas), vistas);

        QString error;
        workbench::guardo_disposicion(m_contexto->dua(), m_prov,
                                      *workbench::leo_disposicion(kTitulo, &error));
        QCOMPARE(codigos(corro(informe)), vistas);
        // The stored layout is the one read: the built-in workbook no longer fits it.
        const testsupport::Corrida demo =
            corro({QStringLiteral("--procesar"),
                   testsupport::source_dir() + QStringLiteral("/db/demo/velmora_demo.xlsx"),
                   QStringLiteral("--proveedor"), kProveedor});
        QCOMPARE(demo.estado, 1);
        QVERIFY2(demo.errores.contains(QStringLiteral("no encaja en las columnas del proveedor")),
                 qPrintable(demo.errores));
        // --columnas wins over the stored layout for that run.
        QCOMPARE(corro({QStringLiteral("--procesar"),
                        testsupport::source_dir() + QStringLiteral("/db/demo/velmora_demo.xlsx"),
                        QStringLiteral("--proveedor"), kProveedor, QStringLiteral("--columnas"),
                        Disposicion::fija().texto()})
                     .estado,
                 0);

        const testsupport::Corrida mal =
            corro(informe + QStringList{QStringLiteral("--columnas"), QStringLiteral("ncm=B,codigo=B")});
        QCOMPARE(mal.estado, 2);
        QCOMPARE(mal.errores.trimmed(),
                 QStringLiteral(
                     "Error: --columnas: la columna B está elegida para «Posición (NCM)» y para «Código de "
                     "artículo»"));
    }

    // The dialog opens on what the headings say, marked as detected.
    void dialogProposesTheHeadings()
    {
        app::DialogoColumnas d(*m_contexto, m_prov, kProveedor, libro_titulo());
        QVERIFY(d.error_libro().isEmpty());
        QCOMPARE(d.disposicion().texto(), kTitulo);
        QVERIFY(control<QLabel>(d, "etiqueta_titulos")
                    ->text()
                    .startsWith(QStringLiteral("Títulos en la fila 6.")));
        for (workbench::Campo c : workbench::kListaCampos)
            QCOMPARE(
                control<QLabel>(d, qPrintable(QStringLiteral("marca_") + workbench::clave_campo(c)))->text(),
                QStringLiteral("✔ detectada"));
        QCOMPARE(control<QSpinBox>(d, "fila_desde")->value(), 7);
        QCOMPARE(combo(d, workbench::Campo::Ncm)->currentText(), QStringLiteral("E - NCM"));
    }

    void dialogRefusesABadMapping_data()
    {
        QTest::addColumn<int>("campo");
        QTest::addColumn<int>("columna");
        QTest::addColumn<QString>("motivo");
        QTest::newRow("a column twice")
            << int(workbench::Campo::Valor) << 3
            << "No se guardó: la columna C está elegida para «Cantidad» y para «Valor».";
        QTest::newRow("no position") << int(workbench::Campo::Ncm) << 0
                                     << "No se guardó: falta la columna de la posición (NCM).";
        QTest::newRow("no code") << int(workbench::Campo::Codigo) << 0
                                 << "No se guardó: falta la columna del código de artículo.";
        // The built-in layout reaches J; the sheet ends at G.
        QTest::newRow("beyond the sheet")
            << int(workbench::Campo::Valor) << 10
            << "No se guardó: la columna J («Valor») está más allá de la última columna de la hoja (G).";
    }
    void dialogRefusesABadMapping()
    {
        QFETCH(int, campo);
        QFETCH(int, columna);
        QFETCH(QString, motivo);
        app::DialogoColumnas d(*m_contexto, m_prov, kProveedor, libro_titulo());
        QComboBox* c = combo(d, workbench::Campo(campo));
        QVERIFY(c->findData(columna) >= 0);
        c->setCurrentIndex(c->findData(columna));
        control<QPushButton>(d, "boton_aceptar")->click();
        QCOMPARE(control<QLabel>(d, "etiqueta_motivo")->text(), motivo);
        QCOMPARE(d.result(), int(QDialog::Rejected));
        QVERIFY(!workbench::disposicion_guardada(m_contexto->dua(), m_prov));
        // "Detectar" puts back what the headings say, and that is stored.
        control<QPushButton>(d, "boton_detectar")->click();
        control<QPushButton>(d, "boton_aceptar")->click();
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(workbench::disposicion_guardada(m_contexto->dua(), m_prov)->texto(), kTitulo);
        // Opened again it shows the stored layout.
        app::DialogoColumnas otra(*m_contexto, m_prov, kProveedor, libro_titulo());
        QCOMPARE(otra.disposicion().texto(), kTitulo);
        QVERIFY(
            control<QLabel>(otra, "etiqueta_titulos")->text().contains(QStringLiteral("columnas guardadas")));
    }

    // A PDF in the dialog: its table as the reader gives it, each row named by its place in the PDF, the
    // columns its headings name proposed; accepted once, the supplier's PDFs are read in them.
    void dialogShowsThePdfsTable()
    {
        const QString pdf = testsupport::pdf(QStringLiteral("sin_reglas"));
        app::DialogoColumnas d(*m_contexto, m_prov, kProveedor, pdf);
        QVERIFY(d.error_libro().isEmpty());
        const Disposicion propuesta = d.disposicion();
        QCOMPARE(propuesta.desde, 2);
        for (workbench::Campo c :
             {workbench::Campo::Ncm, workbench::Campo::Codigo, workbench::Campo::Descripcion,
              workbench::Campo::Origen, workbench::Campo::Cantidad, workbench::Campo::Valor}) {
            QVERIFY2(propuesta.columna(c) > 0, qPrintable(workbench::nombre_campo(c)));
            QCOMPARE(
                control<QLabel>(d, qPrintable(QStringLiteral("marca_") + workbench::clave_campo(c)))->text(),
                QStringLiteral("✔ detectada"));
        }
        auto* vista = control<QTableWidget>(d, "vista_previa");
        const auto celda = [&](int fila, workbench::Campo c) {
            const QTableWidgetItem* i = vista->item(fila - 1, propuesta.columna(c) - 1);
            return i ? i->text() : QString();
        };
        QCOMPARE(celda(2, workbench::Campo::Codigo), QStringLiteral("VN-1"));
        QCOMPARE(celda(5, workbench::Campo::Codigo), QStringLiteral("VN-4"));
        QCOMPARE(celda(2, workbench::Campo::Descripcion), QStringLiteral("CAMISA DE ALGODON"));
        QVERIFY2(
            vista->horizontalHeaderItem(propuesta.columna(workbench::Campo::Valor) - 1)
                ->text()
                .endsWith(QStringLiteral("\nValor")),
            qPrintable(vista->horizontalHeaderItem(propuesta.columna(workbench::Campo::Valor) - 1)->text()));
        // Rows named by their number, which "Primera fila de datos" speaks of, and their place.
        for (int r = 1; r <= 5; ++r)
            QVERIFY2(vista->verticalHeaderItem(r - 1)->text().startsWith(
                         QStringLiteral("%1 (página 1, renglón ").arg(r)),
                     qPrintable(vista->verticalHeaderItem(r - 1)->text()));
        const QString titulos = control<QLabel>(d, "etiqueta_titulos")->text();
        QVERIFY2(titulos.startsWith(QStringLiteral("Títulos en la fila 1 (página 1, renglón ")),
                 qPrintable(titulos));

        control<QPushButton>(d, "boton_aceptar")->click();
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(workbench::disposicion_guardada(m_contexto->dua(), m_prov)->texto(), propuesta.texto());
        const testsupport::Corrida c =
            corro({QStringLiteral("--procesar"), pdf, QStringLiteral("--proveedor"), kProveedor});
        QCOMPARE(c.estado, 0);
        QCOMPARE(codigos(c), (QStringList{"VN-1", "VN-2", "VN-3", "VN-4"}));
    }

    // "Procesar" on a sheet that does not fit offers the dialog; accepted, the workbook is read again
    // in the new layout.
    void procesarOffersTheDialog()
    {
        app::VentanaImportacion f(*m_contexto);
        testsupport::elijo_texto(control<QComboBox>(f, "proveedores"), kProveedor);
        control<QLineEdit>(f, "archivo_excel")->setText(libro_titulo());
        QVERIFY(f.findChild<QAction*>(QStringLiteral("accion_columnas")));
        bool visto = false;
        QTimer t;
        t.setInterval(20);
        connect(&t, &QTimer::timeout, [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<app::DialogoColumnas*>(w); d && d->isVisible()) {
                    visto = true;
                    control<QPushButton>(*d, "boton_aceptar")->click();
                }
        });
        t.start();
        const auto vistas = testsupport::cajas([&] { f.proceso(); }, QMessageBox::Yes);
        QVERIFY(visto);
        QVERIFY(!vistas.isEmpty());
        QVERIFY2(vistas.first().texto.contains(QStringLiteral("- FV-7: falta «Posición (NCM)»")),
                 qPrintable(vistas.first().texto));
        QCOMPARE(workbench::disposicion_guardada(m_contexto->dua(), m_prov)->texto(), kTitulo);
        QCOMPARE(control<QTabWidget>(f, "paginas")->count(), 1);
        QCOMPARE(f.facturas().get_item(0).lineas.Count(), 4);
    }
};

QTEST_MAIN(TestColumnasLibro)
#include "test_columnas_libro.moc"
