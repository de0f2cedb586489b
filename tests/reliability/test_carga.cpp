// Two programs import and save invoices of the same supplier into one database at the same time,
// from workbooks that share article codes: every invoice is stored once with its own lines, and
// every article has one goods record.
#include "apoyo.h"
#include "testdb.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QTest>

namespace
{

// Invoices per program; the long run of scripts/test sets more.
const int kFacturas = qEnvironmentVariableIntValue("VELMORA_CARGA_FACTURAS") > 0
                          ? qEnvironmentVariableIntValue("VELMORA_CARGA_FACTURAS")
                          : 100;

// One stored invoice line as the test expects to find it: invoice number, item within the invoice,
// article code and quantity.
struct Linea {
    QString numero;
    int item;
    QString codigo;
    int cantidad;
};

// The workbook of one program and the lines it must leave stored. Each program names every
// article once, three to an invoice, in an order of its own: all along the run both create new
// goods, and now and then the same at the same time.
QString libro(const QString& serie, quint32 semilla, QList<Linea>& esperado)
{
    // With the default 100 invoices this makes 300 articles, CARGA-000 to CARGA-299, and each
    // program names each of them once.
    constexpr int kLineas = 3;
    QList<int> orden;
    for (int a = 0; a < kFacturas * kLineas; ++a)
        orden << a;
    // A Fisher–Yates shuffle driven by a fixed seed, so the two programs get different orders of
    // the same codes and every run repeats those orders.
    QRandomGenerator azar(semilla);
    for (qsizetype i = orden.size() - 1; i > 0; --i)
        orden.swapItemsAt(i, azar.bounded(int(i + 1)));
    QList<apoyo::Hoja> hojas;
    for (int k = 1; k <= kFacturas; ++k) {
        // The sheet name becomes the invoice number, zero-padded to three digits: series A,
        // invoice 7 gives A-007.
        apoyo::Hoja h{QStringLiteral("%1-%2").arg(serie).arg(k, 3, 10, QLatin1Char('0')),
                      {apoyo::cabecera()}};
        for (int i = 1; i <= kLineas; ++i) {
            // Each invoice takes the next slice of the shuffled order. Invoice 1 takes positions 0
            // to 2, and invoice 100 takes positions 297 to 299.
            const int a = orden[(k - 1) * kLineas + i - 1];
            const QString codigo = QStringLiteral("CARGA-%1").arg(a, 3, 10, QLatin1Char('0'));
            const int cantidad = k * 10 + i;
            // Odd and even articles alternate between two fixed codes in the second argument.
            h.filas << apoyo::linea(i, a % 2 ? QStringLiteral("6109100000") : QStringLiteral("6403990000"),
                                    codigo, QStringLiteral("ARTICULO DE CARGA %1").arg(a),
                                    QStringLiteral("BRASIL"), QString(), QString::number(cantidad),
                                    QString::number(cantidad * 3));
            // Both calls append to the same list, which ends with 600 lines at the defaults.
            esperado << Linea{h.nombre, i, codigo, cantidad};
        }
        hojas << h;
    }
    // Each series gets its own workbook in the work directory, with every invoice as one sheet.
    const QString path = testsupport::work_dir() + QStringLiteral("/carga-%1.xlsx").arg(serie);
    apoyo::escribo_xlsx(path, hojas);
    return path;
}

} // namespace

class TestCarga : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Runs once before the test function, so both programs work on the database as it is
    // provisioned here.
    void initTestCase()
    {
        testsupport::isolate_settings();
        testsupport::provision({.demo = true});
    }

    // Both processes start before either is waited on, so their imports and saves overlap.
    void twoProgramsAtOnce()
    {
        QList<Linea> esperado;
        const QStringList libros{libro(QStringLiteral("A"), 1, esperado),
                                 libro(QStringLiteral("B"), 2, esperado)};
        QList<QProcess*> programas;
        for (const QString& l : libros) {
            // The process is parented to the test object, which frees it.
            auto* p = new QProcess(this);
            p->start(QStringLiteral(VELMORA_APP),
                     {QStringLiteral("--procesar"), l, QStringLiteral("--proveedor"),
                      QStringLiteral("VELMORA TEXTIL S.A."), QStringLiteral("--moneda"),
                      QStringLiteral("DOLARES AMERICANOS"), QStringLiteral("--fecha"),
                      QStringLiteral("09/12/2026"), QStringLiteral("--ingresar")});
            programas << p;
        }
        int guardadas = 0;
        for (QProcess* p : programas) {
            // Waits up to nine minutes per program. The second wait starts only after the first
            // program has finished.
            QVERIFY(p->waitForFinished(540000));
            const QByteArray err = p->readAllStandardError();
            // Standard output must be one JSON object whose facturas array has one entry per
            // invoice. Output that is not JSON gives an empty array, which the count below
            // rejects.
            const QJsonArray fs = QJsonDocument::fromJson(p->readAllStandardOutput())
                                      .object()[QLatin1String("facturas")]
                                      .toArray();
            for (const QJsonValue& f : fs) {
                // Every invoice must report a positive Guardada. On failure the message gives its
                // number and its Fallo text.
                QVERIFY2(f[QLatin1String("Guardada")].toInt() > 0,
                         qPrintable(f[QLatin1String("Numero")].toString() + QStringLiteral(": ") +
                                    f[QLatin1String("Fallo")].toString()));
                ++guardadas;
            }
            // The exit is checked after the per-invoice checks, so a failed invoice is reported by
            // name before a bad exit code is.
            QVERIFY2(p->exitStatus() == QProcess::NormalExit && p->exitCode() == 0, err.constData());
            QCOMPARE(fs.size(), kFacturas);
        }
        // At the defaults this is 200.
        QCOMPARE(guardadas, 2 * kFacturas);

        auto db = testsupport::connect(QStringLiteral("DUA"));
        // The supplier code limits every query below to this supplier's records.
        const int prov =
            testsupport::scalar(
                *db, QStringLiteral("select codigo from D0000007 where nombre='VELMORA TEXTIL S.A.'"))
                .toInt();
        // Each stored line is joined to its invoice header and its goods record, limited to the
        // two test series.
        QStringList quedaron = testsupport::rows(
            *db, QStringLiteral(
                     "select c.numero, d.item, m.codigo_merca, d.cantidad from D0000002 c, D0000003 d, "
                     "D0000004 m where d.factura=c.codigo and m.codigo=d.mercaderia and c.proveedor=%1 and "
                     "(c.numero like 'A-%' or c.numero like 'B-%')")
                     .arg(prov));
        QStringList debian;
        // Uses the same number|item|code|quantity form as the query's rows, so the two sorted
        // lists compare one to one. A missing, extra or doubled line shows as a difference.
        for (const Linea& l : esperado)
            debian << QStringLiteral("%1|%2|%3|%4").arg(l.numero).arg(l.item).arg(l.codigo).arg(l.cantidad);
        quedaron.sort();
        debian.sort();
        QCOMPARE(quedaron, debian);
        // Headers are counted on their own, because a header without lines would not show in the
        // join above.
        QCOMPARE(
            testsupport::scalar(*db, QStringLiteral("select count(*) from D0000002 where proveedor=%1 and "
                                                    "(numero like 'A-%' or numero like 'B-%')")
                                         .arg(prov))
                .toInt(),
            2 * kFacturas);
        // One row per article code, with the number of goods records that carry it.
        const QStringList mercaderias = testsupport::rows(
            *db, QStringLiteral(
                     "select codigo_merca, count(*) from D0000004 where proveedor=%1 and codigo_merca like "
                     "'CARGA-%' group by codigo_merca")
                     .arg(prov));
        QSet<QString> articulos;
        for (const Linea& l : esperado)
            articulos << l.codigo;
        // Every code named in either workbook must have goods, and each row must end in |1. That
        // means no article got two records when both programs created it at the same time.
        QCOMPARE(mercaderias.size(), articulos.size());
        for (const QString& m : mercaderias)
            QVERIFY2(m.endsWith(QStringLiteral("|1")), qPrintable(m));
        // No goods line points nowhere.
        QCOMPARE(testsupport::scalar(
                     *db, QStringLiteral("select count(*) from D0000003 d where not exists (select 1 "
                                         "from D0000004 m where m.codigo=d.mercaderia)"))
                     .toInt(),
                 0);
        // At the defaults this reports 200 invoices, 600 lines and 300 goods records.
        qInfo("%d invoices with %d lines saved by two programs at once; %d goods records", guardadas,
              int(esperado.size()), int(mercaderias.size()));
    }
};

// Runs the tests with a core application and no GUI.
QTEST_GUILESS_MAIN(TestCarga)
#include "test_carga.moc"
