// A save called on its own writes all or nothing: an engine error in the middle of it (a trigger
// on its last table) leaves the database as it was, and the same save goes through once the fault
// is gone. Before the transaction guard these left the first statements written.
#include "catalog/paises.h"
#include "records/factura.h"
#include "records/mercaderias.h"
#include "records/proveedores.h"
#include "testdb.h"

#include <QtTest>

using namespace testsupport;

namespace
{

// Every operacion on tabla fails with the engine's error "falla inyectada".
void pongo_falla(data::Conexion& db, const QString& operacion, const QString& tabla)
{
    // On PostgreSQL the trigger is statement-level and calls a plpgsql function that raises, so it
    // fires once per statement even when the statement touches no row. The SQLite form raises
    // directly with RAISE(ABORT), and SQLite triggers fire once for each affected row.
    if (engine() == Engine::PostgreSQL) {
        // CREATE OR REPLACE lets every data row create the function again. saco_falla drops only
        // the trigger, so the function stays between rows.
        exec(db, QStringLiteral("CREATE OR REPLACE FUNCTION falla() RETURNS trigger AS $$ BEGIN "
                                "RAISE EXCEPTION 'falla inyectada'; END $$ LANGUAGE plpgsql"));
        exec(db, QStringLiteral(
                     "CREATE TRIGGER falla BEFORE %1 ON %2 FOR EACH STATEMENT EXECUTE FUNCTION falla()")
                     .arg(operacion, tabla));
    } else {
        exec(db, QStringLiteral(
                     "CREATE TRIGGER falla BEFORE %1 ON %2 BEGIN SELECT RAISE(ABORT, 'falla inyectada'); END")
                     .arg(operacion, tabla));
    }
}

// Removes the trigger set by pongo_falla. PostgreSQL names triggers per table, so its DROP needs
// ON tabla. SQLite trigger names are schema-wide, so tabla is not used there.
void saco_falla(data::Conexion& db, const QString& tabla)
{
    exec(db, engine() == Engine::PostgreSQL ? QStringLiteral("DROP TRIGGER falla ON %1").arg(tabla)
                                            : QStringLiteral("DROP TRIGGER falla"));
}

} // namespace

// Runs each save once against an injected trigger fault and once without it, comparing snapshots.
// dua and aduana are connections to the two demo databases. prov is the demo supplier used by the
// goods, invoice and removal saves.
class TestGuardados : public QObject
{
    Q_OBJECT
    std::unique_ptr<data::Conexion> dua;
    std::unique_ptr<data::Conexion> aduana;
    int prov = 0;

    // Snapshot kept as a list of row strings. For ADUANA it holds only the country reference
    // table. For DUA it holds whatever foto_dua gathers plus every row of D0000007. Ordering by
    // codigo makes equal data give equal lists.
    QStringList foto(const QString& base)
    {
        if (base == QLatin1String("ADUANA"))
            return rows(*aduana, QStringLiteral("select codigo, referencia from DUA00007R order by codigo"));
        return foto_dua(*dua) << rows(*dua, QStringLiteral("select * from D0000007 order by codigo"));
    }

    // Runs the save named by the data row's guardado column. Any name not matched above, here
    // factura, falls through to the invoice save. A fault surfaces as a thrown
    // data::ErrorBaseDatos, which the caller catches.
    void guardo(const QString& guardado)
    {
        if (guardado == QLatin1String("referencia")) {
            catalog::Paises(aduana.get()).salvo_referencia(76, QStringLiteral("BRASIL DO SUL"));
        } else if (guardado == QLatin1String("proveedor")) {
            records::Proveedor p;
            p.nombre = QStringLiteral("PROVEEDOR NUEVO");
            p.pais = 76;
            records::Proveedores(dua.get()).guardo(p);
        } else if (guardado == QLatin1String("baja")) {
            // Removing prov is the row that faults on a DELETE from D0000004.
            records::Proveedores(dua.get()).baja(prov);
        } else if (guardado == QLatin1String("mercaderia")) {
            records::Mercaderias m(dua.get());
            m.nombre = QStringLiteral("MERCADERIA NUEVA");
            m.proveedor = prov;
            m.datos_tejidos->den_comercial = QStringLiteral("TEJIDO PLANO");
            records::ItemComposicion* c = m.datos_tejidos->items.add();
            c->componente = 1;
            c->porcentaje = 100;
            QVERIFY(m.salvo());
        } else {
            records::Factura f;
            f.proveedor = prov;
            f.numero = QStringLiteral("FV-GUARDADA");
            f.moneda = 2;
            f.fecha = QDateTime(QDate(2024, 1, 31), QTime(0, 0));
            records::ItemFactura& it = f.items.emplace_back();
            it.mercaderia = 1;
            it.cantidad = 2;
            it.valor = 10;
            // The invoice row faults its INSERT on DUA00189.
            f.certificados.push_back({.codigo = QStringLiteral("CO")});
            records::Facturas(dua.get()).guardo(f);
        }
    }

private slots:
    // Demo data must hold VELMORA TEXTIL S.A., because the goods, invoice and removal saves all
    // use its code.
    void initTestCase()
    {
        isolate_settings();
        provision({.demo = true});
        dua = testsupport::connect(QStringLiteral("DUA"));
        aduana = testsupport::connect(QStringLiteral("ADUANA"));
        prov = records::Proveedores(dua.get()).doy_codigo(QStringLiteral("VELMORA TEXTIL S.A."));
        QVERIFY(prov > 0);
    }
    void cleanupTestCase()
    {
        dua.reset();
        aduana.reset();
    }

    // Each row pairs a save with the base it writes, plus the operation and table whose trigger
    // breaks it. All rows share one database, and each row's retry commits, so their effects add
    // up from row to row.
    void faultInTheMiddleChangesNothing_data()
    {
        QTest::addColumn<QString>("guardado");
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("operacion");
        QTest::addColumn<QString>("tabla");
        QTest::newRow("country reference replaced") << "referencia"
                                                    << "ADUANA"
                                                    << "INSERT"
                                                    << "DUA00007R";
        QTest::newRow("new supplier") << "proveedor"
                                      << "DUA"
                                      << "UPDATE"
                                      << "D0000007";
        QTest::newRow("goods with textile details") << "mercaderia"
                                                    << "DUA"
                                                    << "INSERT"
                                                    << "DUA00136";
        QTest::newRow("invoice with a certificate") << "factura"
                                                    << "DUA"
                                                    << "INSERT"
                                                    << "DUA00189";
        // Last: the supplier the other rows use goes.
        QTest::newRow("supplier removed") << "baja"
                                          << "DUA"
                                          << "DELETE"
                                          << "D0000004";
    }
    void faultInTheMiddleChangesNothing()
    {
        QFETCH(QString, guardado);
        QFETCH(QString, base);
        QFETCH(QString, operacion);
        QFETCH(QString, tabla);
        // The trigger goes on the same connection the save writes through, and the snapshot is
        // taken there too.
        data::Conexion& db = base == QLatin1String("ADUANA") ? *aduana : *dua;
        // The records bring their tables up to date before the snapshot.
        {
            catalog::Paises p(aduana.get());
        }
        {
            records::Facturas f(dua.get());
        }
        {
            records::Mercaderias m(dua.get());
        }
        const QStringList antes = foto(base);
        pongo_falla(db, operacion, tabla);
        bool fallo = false;
        try {
            guardo(guardado);
        } catch (const data::ErrorBaseDatos& e) {
            fallo = true;
            // The caught error must be the injected one, not some other failure of the save.
            QVERIFY2(e.mensaje().contains(QStringLiteral("falla inyectada")), qPrintable(e.mensaje()));
        }
        // The trigger is dropped before any check, so a failed QVERIFY below cannot leave it in
        // place for the next data row.
        saco_falla(db, tabla);
        QVERIFY(fallo);
        QCOMPARE(foto(base), antes);
        // The failed save must also leave no transaction open on the connection.
        QVERIFY(!db.EnTransaccion());

        // With the fault gone, the same save goes through and the snapshot changes. This shows the
        // unchanged snapshot above came from undoing the writes, not from a save that writes
        // nothing.
        guardo(guardado);
        QVERIFY(foto(base) != antes);
    }
};

QTEST_GUILESS_MAIN(TestGuardados)
#include "test_guardados.moc"
