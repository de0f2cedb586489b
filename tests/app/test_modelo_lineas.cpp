// The table model of an invoice page's lines: its columns by their enum, each row read from its
// line, and a corrected line's row told to the view that shows it.
#include "app/iconos_estado.h"
#include "app/modelo_lineas.h"
#include "workbench/reglas.h"

#include <QAbstractItemModelTester>
#include <QIcon>
#include <QImage>
#include <QLocale>
#include <QSignalSpy>
#include <QTest>
#include <QTreeView>

using app::ColumnaLinea;

namespace
{

// A line as a reading leaves it: its position and country known, its status from the rules.
workbench::LineaImportada& linea(workbench::FacturaImportada& f, const QString& codigo, const QString& ncm,
                                 double cantidad, double valor)
{
    workbench::LineaImportada& l = f.lineas.add();
    l.codigo = codigo;
    l.descripcion = QStringLiteral("CAMISA ") + codigo;
    l.ncm = ncm;
    l.ncm_valido = l.ncm_completo = true;
    l.origen = 156;
    l.origen_valido = true;
    l.nombre_origen = QStringLiteral("CHINA");
    l.cantidad = cantidad;
    l.valor = valor;
    l.nombre_dni = QStringLiteral("CAMISA");
    workbench::valido_item(l);
    return l;
}

QImage imagen(const QVariant& icono)
{
    return icono.value<QIcon>().pixmap(16, 16).toImage();
}

} // namespace

class TestModeloLineas : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Uruguay)); }
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    // Captions and alignment go with the column's name, not with its number.
    void columnsByTheirEnum_data()
    {
        QTest::addColumn<ColumnaLinea>("columna");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("derecha");
        QTest::newRow("orden") << ColumnaLinea::Orden << "Ord."
                               << "002" << false;
        QTest::newRow("codigo") << ColumnaLinea::Codigo << "Codigo"
                                << "VT-2" << false;
        QTest::newRow("ncm") << ColumnaLinea::Ncm << "N.C.M."
                             << "6205.20.00.00" << false;
        QTest::newRow("descripcion") << ColumnaLinea::Descripcion << "Descripcion"
                                     << "CAMISA VT-2" << false;
        QTest::newRow("origen") << ColumnaLinea::Origen << "Origen"
                                << "CHINA" << false;
        QTest::newRow("mercosur") << ColumnaLinea::Mercosur << "Merc."
                                  << "" << false;
        QTest::newRow("cantidad") << ColumnaLinea::Cantidad << "Cantidad"
                                  << "1.500" << true;
        QTest::newRow("valor") << ColumnaLinea::Valor << "Valor"
                               << "1.250,50" << true;
        QTest::newRow("dni") << ColumnaLinea::Dni << "DNI"
                             << "CAMISA" << false;
        QTest::newRow("pdf") << ColumnaLinea::EnElPdf << "En el PDF"
                             << "página 2, renglón 14" << false;
    }
    void columnsByTheirEnum()
    {
        QFETCH(ColumnaLinea, columna);
        QFETCH(QString, titulo);
        QFETCH(QString, texto);
        QFETCH(bool, derecha);
        workbench::FacturaImportada f;
        linea(f, QStringLiteral("VT-1"), QStringLiteral("6205.20.00.00"), 1, 10).donde =
            QStringLiteral("página 1, renglón 9");
        linea(f, QStringLiteral("VT-2"), QStringLiteral("6205.20.00.00"), 1500, 1250.5).donde =
            QStringLiteral("página 2, renglón 14");
        app::ModeloLineas modelo(f);
        QAbstractItemModelTester revision(&modelo, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(modelo.columnCount(), 10);
        const int k = int(columna);
        QCOMPARE(modelo.headerData(k, Qt::Horizontal).toString(), titulo);
        QCOMPARE(modelo.indice(1, columna).data().toString(), texto);
        // The figures and their captions to the right; the other columns as the style puts them.
        const auto alineada = [&](const QVariant& v) {
            return (v.toInt() & Qt::AlignRight) == Qt::AlignRight;
        };
        QCOMPARE(alineada(modelo.indice(1, columna).data(Qt::TextAlignmentRole)), derecha);
        QCOMPARE(alineada(modelo.headerData(k, Qt::Horizontal, Qt::TextAlignmentRole)), derecha);
        // The status icon in the first column only.
        QCOMPARE(modelo.indice(1, columna).data(Qt::DecorationRole).isValid(),
                 columna == ColumnaLinea::Orden);
    }

    // A workbook's lines have no place in a PDF: no column for it.
    void noPdfColumnForAWorkbook()
    {
        workbench::FacturaImportada f;
        linea(f, QStringLiteral("VT-1"), QStringLiteral("6205.20.00.00"), 1, 10);
        app::ModeloLineas modelo(f);
        QCOMPARE(modelo.columnCount(), int(ColumnaLinea::Dni) + 1);
        QCOMPARE(modelo.headerData(int(ColumnaLinea::EnElPdf), Qt::Horizontal), QVariant());
    }

    // Every problem of a line on the whole row; nothing on a clean one.
    void problemsOnTheWholeRow()
    {
        workbench::FacturaImportada f;
        linea(f, QStringLiteral("VT-1"), QStringLiteral("6205.20.00.00"), 1, 10);
        workbench::LineaImportada& negativa =
            linea(f, QStringLiteral("VT-2"), QStringLiteral("6205.20.00.00"), 1, -5);
        QCOMPARE(negativa.estado, workbench::EstadoLinea::Advertencia);
        app::ModeloLineas modelo(f);
        for (int k = 0; k < modelo.columnCount(); ++k) {
            QCOMPARE(modelo.index(0, k).data(Qt::ToolTipRole).toString(), QString());
            QCOMPARE(modelo.index(1, k).data(Qt::ToolTipRole).toString(),
                     workbench::texto_problemas(negativa));
        }
        QVERIFY(!workbench::texto_problemas(negativa).isEmpty());
        QCOMPARE(imagen(modelo.indice(1, ColumnaLinea::Orden).data(Qt::DecorationRole)),
                 imagen(QVariant::fromValue(app::icono_estado(workbench::EstadoLinea::Advertencia))));
    }

    // A corrected line: its row shows the new position, status icon and problems, and the view
    // showing it is told which rows changed.
    void correctedLineUpdatesItsRow()
    {
        workbench::FacturaImportada f;
        for (int i = 1; i <= 5; ++i)
            linea(f, QStringLiteral("VT-%1").arg(i), QStringLiteral("6205.20.00.00"), 1, 10);
        workbench::LineaImportada& mala = f.lineas.get_item(3);
        mala.ncm = QStringLiteral("6211.20.00.00");
        mala.ncm_valido = false;
        workbench::valido_item(mala);
        app::ModeloLineas modelo(f);
        QAbstractItemModelTester revision(&modelo, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QTreeView vista;
        vista.setModel(&modelo);
        vista.show();
        QVERIFY(QTest::qWaitForWindowExposed(&vista));
        const QModelIndex orden = modelo.indice(3, ColumnaLinea::Orden);
        QCOMPARE(imagen(orden.data(Qt::DecorationRole)),
                 imagen(QVariant::fromValue(app::icono_estado(workbench::EstadoLinea::Error))));

        QSignalSpy cambios(&modelo, &QAbstractItemModel::dataChanged);
        mala.ncm = QStringLiteral("6211.42.00.00");
        mala.ncm_valido = true;
        workbench::valido_item(mala);
        modelo.cambiaron({3});
        QCOMPARE(cambios.size(), 1);
        const QModelIndex desde = cambios[0][0].toModelIndex(), hasta = cambios[0][1].toModelIndex();
        QVERIFY(desde.row() <= 3 && hasta.row() >= 3);
        QCOMPARE(desde.column(), 0);
        QCOMPARE(hasta.column(), modelo.columnCount() - 1);
        QCOMPARE(modelo.indice(3, ColumnaLinea::Ncm).data().toString(), QStringLiteral("6211.42.00.00"));
        QCOMPARE(imagen(orden.data(Qt::DecorationRole)),
                 imagen(QVariant::fromValue(app::icono_estado(workbench::EstadoLinea::Nueva))));
        QCOMPARE(orden.data(Qt::ToolTipRole).toString(), QString());

        // Lines apart: every one of them inside what the view is told.
        cambios.clear();
        modelo.cambiaron({4, 0});
        QCOMPARE(cambios.size(), 1);
        QCOMPARE(cambios[0][0].toModelIndex().row(), 0);
        QCOMPARE(cambios[0][1].toModelIndex().row(), 4);
    }
};

QTEST_MAIN(TestModeloLineas)
#include "test_modelo_lineas.moc"
