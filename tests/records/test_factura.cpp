// Invoices with their lines, registrations and certificates: upgrade, exact statements of a
// save, round trip, truncation, re-save with fewer lines, duplicates, and two programs at once.
#include "data/fechas.h"
#include "esquema.h"
#include "records/factura.h"
#include "records/proveedores.h"
#include "testdb.h"

#include <QtTest>
#include <latch>
#include <thread>

using namespace testsupport;
using namespace testrecords;

namespace
{

// An invoice as the main window fills it, with one registration and one certificate more.
void lleno(records::Factura& f, int prov, const QString& numero, int lineas = 1)
{
    // Assigning a default invoice clears everything a previous call or save left, including the
    // code the store writes back, so the result is saved as a new invoice.
    // saving_again_with_fewer_lines copies the old code back by hand for that reason, and
    // a_new_invoice_never_takes_another_header relies on it to enter the same number twice.
    f = records::Factura{};
    f.proveedor = prov;
    f.numero = numero;
    f.moneda = 2;
    f.pago = 3;
    f.condicion = "FOB";
    f.condicion_dna = "FOB";
    // A midnight time keeps the date alone: the header update expected in save_statements writes
    // it as fecha='2024-01-31', and round_trip reads the same QDateTime back.
    f.fecha = QDateTime(QDate(2024, 1, 31), QTime());
    f.lugar = "SANTOS";
    for (int i = 0; i < lineas; ++i) {
        records::ItemFactura& it = f.items.emplace_back();
        // save_statements expects item=1 for the single line, and round_trip reads the second line
        // back as item 2, whatever this field held.
        it.item = 99; // the position decides the line number
        // Each line gets a different goods code, 5 for the first and 6 for the second, which
        // round_trip and the look-up cases check.
        it.mercaderia = 5 + i;
        // These two figures have more decimals than the columns keep. save_statements expects
        // cantidad=2.000000 and unitario=19.990000, so 19.996 is stored shortened rather than
        // rounded up to 20.00.
        it.cantidad = 2.00049;
        it.valor = 19.996;
        // Set only in memory. The statements expected in save_statements put the shortened valor,
        // not this quotient, into the unitario column, and round_trip reads that column back as
        // valor.
        it.unitario = it.valor / it.cantidad;
        it.origen = 76;
        it.estado = 10;
        it.acuerdo = 310;
        it.tipo_trans = 4;
        // Forty-five filler characters after the number make the text longer than the column. For
        // "F-1" the 48 characters are expected to be cut to 40, F-1 and 37 x, and written back
        // into the line. two_programs_at_once later checks that every stored line starts with its
        // header's number followed by an x.
        it.items = numero + QString(45, QChar('x'));
        // One registration per line, whose name repeats the invoice number so that
        // two_programs_at_once can match each registration to its header by name.
        records::Empadronamiento& e = it.empadronamientos.emplace_back();
        e.certif = "C1";
        e.nombre = "CHASIS " + numero;
        records::ValorEmpadronamiento& v = e.valores.emplace_back();
        v.codigo = "GXCHASSI";
        // Sixty characters, more than a stored value keeps: the insert expected in save_statements
        // and the reads in round_trip carry only 50 nines.
        v.valor = QString(60, QChar('9'));
    }
}

} // namespace

// Each test slot that calls fresca starts from a newly provisioned demo database and a connection
// to it. quantities_and_values_are_cut provisions only on its first data row, so its rows share
// one database.
class TestFactura : public QObject
{
    Q_OBJECT
    std::unique_ptr<data::Conexion> db;
    // Code of the demo supplier, looked up by name after each provisioning. Every invoice built by
    // lleno belongs to it, and several look-ups use prov + 1 as a supplier with no invoices.
    int prov = 0;

    // The old connection is dropped before provisioning and a new one opened afterwards, so db and
    // prov refer to the database the current test has just rebuilt.
    void fresca()
    {
        db.reset();
        // The demo data supplies the supplier looked up below and the invoice FV-2026-0090, which
        // several tests use as an invoice with a single, undispatched line.
        provision({.demo = true});
        db = testsupport::connect(QStringLiteral("DUA"));
        prov = records::Proveedores(db.get()).doy_codigo("VELMORA TEXTIL S.A.");
    }

private slots:
    void initTestCase() { isolate_settings(); }
    void cleanupTestCase() { db.reset(); }

    // Builds a header and a line with only the oldest columns filled and lets one construction of
    // the store bring the schema up to date. It then shows that a second construction writes
    // nothing but the index statement.
    void upgrade_once()
    {
        fresca();
        // Inserting only the number and supplier leaves every later column to the upgrade's
        // defaults.
        exec(*db, QString("insert into D0000002 (numero,proveedor) values ('VIEJA',%1)").arg(prov));
        const int vieja = scalar(*db, "select codigo from D0000002 where numero='VIEJA'").toInt();
        // Removing every other invoice's lines leaves exactly one row in D0000003, so the weight
        // check after the upgrade can compare the whole table against a single "0|0".
        exec(*db, QString("delete from D0000003 where factura<>%1").arg(vieja));
        exec(*db, QString("insert into D0000003 (factura,item,cantidad) values (%1,1,3)").arg(vieja));
        // Before the store exists, selecting factura from DUA00189 fails, which existe_columna
        // reports as false.
        QVERIFY(!existe_columna(*db, "DUA00189", "factura"));
        {
            // Constructing and destroying the store inside its own block runs the upgrade and
            // nothing else.
            records::Facturas f(db.get());
        }
        for (const char* c : {"monto_d", "tipo_dna", "destinotto", "ordinal"})
            QVERIFY2(existe_columna(*db, "D0000002", c), c);
        for (const char* c : {"acuerdo", "pesoneto", "pesobruto"})
            QVERIFY2(existe_columna(*db, "D0000003", c), c);
        // The existing line receives 0 in both new weight columns; rows joins each row's columns
        // with a bar.
        QCOMPARE(rows(*db, "select pesoneto, pesobruto from D0000003"), QStringList{"0|0"});
        QVERIFY(existe_columna(*db, "DUA00189", "tiporeg"));
        // escrituras drops the selects, so only statements that would change the schema or rows
        // are compared.
        const QStringList segunda = registro([&] { records::Facturas f(db.get()); });
        // The unique index is requested with if not exists on every construction, so it is the
        // only write left once the columns are in place.
        QCOMPARE(escrituras(segunda),
                 QStringList{"create unique index if not exists DUA00084PX on DUA00084 (codigo)"});
    }

    // Runs the save once as an insert of a new invoice and once as an update of an invoice saved
    // before.
    void save_statements_data()
    {
        QTest::addColumn<bool>("nuevo");
        QTest::newRow("new") << true;
        QTest::newRow("existing") << false;
    }
    void save_statements()
    {
        QFETCH(bool, nuevo);
        fresca();
        records::Facturas store(db.get());
        records::Factura f;
        lleno(f, prov, "F-1");
        records::CertificadoFactura& k = f.certificados.emplace_back();
        k.codigo = "ORIG";
        k.vencimiento = "2024-12-31";
        k.numero = "N1";
        k.escaneado = "img";
        k.serie = 4;
        k.cantidad = 1.5;
        k.peso = 2;
        k.valor = 3.25;
        k.operacion = "I";
        // In the existing case a first, unlogged save gives f its code and its registration its
        // code, so the logged save takes the update path.
        if (!nuevo) store.guardo(f);
        const QStringList log = registro([&] { store.guardo(f); });
        const QString C = QString::number(f.codigo), P = QString::number(prov);
        QStringList e;
        // A new invoice is first looked up under code 0 and checked for the same supplier and
        // number. It is then inserted with just those two columns and read back by them to get its
        // code. An existing one only reads its number by code.
        if (nuevo)
            e << "select numero from D0000002 where codigo=0"
              << "select codigo from D0000002 where proveedor=" + P + "\nand numero='F-1'"
              << "insert into D0000002 (numero,proveedor) values (\n'F-1',\n" + P + ")"
              << "select codigo from D0000002 where numero='F-1' and \nproveedor=" + P;
        else
            e << "select numero from D0000002 where codigo=" + C;
        // The header update has one field per line, joined by newlines. Numbers are written with
        // six decimals and flags as 'T' or 'F'; here saldo is 'T' and proforma 'F', the values
        // lleno leaves at their defaults.
        QStringList cab{"update D0000002 set numero='F-1',",
                        "proveedor=" + P + ",",
                        "fecha='2024-01-31',",
                        "condicion='FOB',",
                        "condicion_dna='FOB',",
                        "saldo='T',",
                        "pago=3,",
                        "lugar='SANTOS',",
                        "gastos=0.000000,",
                        "flete=0.000000,",
                        "monto_d=0.000000,",
                        "seguro=0.000000,",
                        "tipoval=1,",
                        "plaz_credi=0,",
                        "porc_credi=0.000000,",
                        "proforma='F',",
                        "financia=0,"};
        for (const char* v : {"vcomisi", "vcorret", "venv_embal", "incorpo", "herram", "consum", "pres_biser",
                              "pago_indir", "vder_licen", "prod_reven", "vgas_carde", "vgas_eposi",
                              "vint_deven", "votr_gasto", "vasi_tecni", "vder_aduan"})
            cab << QString(v) + "=0.000000,";
        cab << "imagenrade='',"
            << "destinotto='',"
            << "hashrade='',"
            << "MSDOCGRLID=0,"
            << "ordinal=0,"
            << "moneda=2"
            << "where codigo=" + C;
        // Counts the expected field lines: 17 here, 16 from the loop and 7 at the end. A field
        // dropped from this list fails here rather than as a long string mismatch.
        QCOMPARE(cab.size(), 40);
        e << cab.join('\n');
        // Lines are replaced: every stored line of the invoice is deleted, then each line is
        // inserted with its position as item number and filled by a separate update.
        e << "delete from D0000003 where factura=" + C
          << "insert into D0000003 (factura,item) values(\n" + C + ",\n1)";
        // The quantity 2.00049 is expected as 2.000000 and the value 19.996 as 19.990000.
        // tipo_trans is written quoted, and items is cut to F-1 plus 37 x.
        e << QStringList{"update D0000003 set",
                         "mercaderia=5,",
                         "cantidad=2.000000,",
                         "unitario=19.990000,",
                         "a_incluir=0.000000,",
                         "a_deducir=0.000000,",
                         "pesoneto=0.000000,",
                         "pesobruto=0.000000,",
                         "estado=10,",
                         "acuerdo=310,",
                         "ano_manif=0,",
                         "ad_carga=0,",
                         "doc_carga=0,",
                         "regim_carga=0,",
                         "origen=76,",
                         "num_doc=0.000000,",
                         "conoc='',",
                         "tipo_manif='',",
                         "nro_manif='',",
                         "fecha='',",
                         "nro_conoc='',",
                         "linea='',",
                         "depo='',",
                         "nro_stock='',",
                         "tipo_trans='4',",
                         "dep_entr='',",
                         "items='F-1" + QString(37, QChar('x')) + "',",
                         "ano_mov=0",
                         "where factura=" + C,
                         "and item=1"}
                 .join('\n');
        // Each line's registrations are removed by invoice and item, then the highest registration
        // code is read before a registration is inserted. The code expected here is 1 for both
        // data rows.
        e << "delete from DUA00084 where factura=" + C + " and item=1"
          << "SELECT MAX(CODIGO) AS MaxCodigo From DUA00084";
        // Only in the existing case: the registration keeps code 1 from the first save, so the row
        // with that code is deleted before the registration is inserted under it again.
        if (!nuevo) e << "delete from DUA00084\nwhere CODIGO = 1";
        // A registration is inserted with its code alone, then updated with its invoice, item,
        // certificate and name. Its values are replaced: all are deleted, then each is inserted
        // with the value cut to 50 nines.
        e << "INSERT INTO DUA00084 (CODIGO) Values (\n1)"
          << "update DUA00084 set \nfactura=" + C +
                 ",\nitem=1,\ncertificado='C1',\nnombre='CHASIS F-1'\nwhere codigo=1"
          << "delete from DUA00080 where empad=1"
          << "insert into DUA00080 (empad,campo,valor) values (\n1,\n'GXCHASSI',\n'" +
                 QString(50, QChar('9')) + "')";
        // After the lines, the registrations and their values filed under item numbers above the
        // last saved line are removed, so a re-save with fewer lines leaves none behind.
        e << "delete from DUA00080 where empad in (select codigo from DUA00084 where factura=" + C +
                 " and item>1)"
          << "delete from DUA00084 where factura=" + C + " and item>1";
        // Certificates are replaced the same way and numbered by position from 0. The condition
        // prints the invoice code with six decimals, and tiporeg takes the certificate's
        // operacion.
        e << "delete from DUA00189\nwhere factura=" + C
          << "insert into DUA00189 (factura,orden) values (\n" + C + ",\n0)"
          << QStringList{"update DUA00189 set ",
                         "cert='ORIG',",
                         "venc='2024-12-31',",
                         "numero='N1',",
                         "imagen='img',",
                         "serie=4,",
                         "cantidad=1.500000,",
                         "peso=2.000000,",
                         "valor=3.250000,",
                         "tiporeg='I'",
                         "where factura=" + C + ".000000",
                         "and orden=0"}
                 .join('\n');
        // Comparing the sizes first reports a missing or extra statement plainly; the loop then
        // names the first statement that differs.
        QCOMPARE(log.size(), e.size());
        for (int i = 0; i < log.size(); ++i)
            QCOMPARE(log[i], e[i]);
        // The save writes the cut text back into the invoice in memory, not only into the table.
        QCOMPARE(f.items[0].items, "F-1" + QString(37, QChar('x')));
    }

    // Saves an invoice with two lines, extra header fields, one certificate and non-default flags,
    // then reads it through a second store and compares what comes back.
    void round_trip()
    {
        fresca();
        records::Facturas store(db.get());
        records::Factura f;
        lleno(f, prov, "RT-1", 2);
        f.gastos = 1.5;
        f.flete = 20;
        f.seguro = 2.25;
        f.monto_d = 3;
        f.vcomisi = 4;
        f.vder_aduan = 5;
        f.destinotto = "DESTINO";
        f.imagenrade = "IMG";
        f.hashrade = "H";
        f.MSDOCGRLID = 8;
        f.ordinal = 9;
        f.proforma = true;
        f.saldo = false;
        f.items[1].pesoneto = 1.25;
        f.items[1].conoc = "BL-1";
        f.certificados.push_back({.numero = "CERT-9"});
        store.guardo(f);
        // A separate store reads the invoice, so the comparison rests on what the database holds
        // rather than on anything the saving store kept.
        records::Facturas otra(db.get());
        const std::optional<records::Factura> leida = otra.leo(f.codigo);
        QVERIFY(leida);
        const records::Factura& l = *leida;
        // metval is never set by the test, yet the read-back is expected to be 1.
        QCOMPARE(QList<int>({l.codigo, l.proveedor, l.moneda, l.pago, l.metval, l.MSDOCGRLID, l.ordinal}),
                 QList<int>({f.codigo, f.proveedor, f.moneda, f.pago, 1, f.MSDOCGRLID, f.ordinal}));
        QCOMPARE(QStringList({l.numero, l.condicion, l.condicion_dna, l.lugar, l.destinotto, l.imagenrade,
                              l.hashrade}),
                 QStringList({f.numero, f.condicion, f.condicion_dna, f.lugar, f.destinotto, f.imagenrade,
                              f.hashrade}));
        QCOMPARE(QList<double>({l.gastos, l.flete, l.seguro, l.monto_d, l.vcomisi, l.vder_aduan}),
                 QList<double>({f.gastos, f.flete, f.seguro, f.monto_d, f.vcomisi, f.vder_aduan}));
        QCOMPARE(l.fecha, f.fecha);
        QCOMPARE(l.proforma, true);
        QCOMPARE(l.saldo, false);
        QCOMPARE(int(l.items.size()), 2);
        const records::ItemFactura& b = l.items[1];
        QCOMPARE(QList<int>({b.item, b.mercaderia, b.origen, b.estado, b.acuerdo, b.tipo_trans}),
                 QList<int>({2, 6, 76, 10, 310, 4}));
        // Read back shortened as in save_statements: 2.00049 as 2.0 and 19.996 as 19.99.
        QCOMPARE(b.cantidad, 2.0);
        QCOMPARE(b.valor, 19.99);
        QCOMPARE(b.pesoneto, 1.25);
        QCOMPARE(b.conoc, QString("BL-1"));
        QCOMPARE(int(b.empadronamientos.size()), 1);
        QCOMPARE(b.empadronamientos[0].nombre, QString("CHASIS RT-1"));
        // The 60 nines written come back as 50.
        QCOMPARE(b.empadronamientos[0].valores[0].valor, QString(50, QChar('9')));
        QCOMPARE(int(l.certificados.size()), 1);
        QCOMPARE(l.certificados[0].numero, QString("CERT-9"));
        // Two lines of 19.99 plus gastos 1.5, flete 20 and seguro 2.25 give 63.73; monto_d and
        // vcomisi are not part of the total.
        QCOMPARE(otra.doy_total(f.codigo), 2 * 19.99 + 1.5 + 20 + 2.25);
    }

    // Each row gives the quantity and value written and what the D0000003 columns are expected to
    // hold. 2.00049 and 19.996 become 2.0 and 19.99; 1.2345 and 19.99999 become 1.234 and 20.0.
    void quantities_and_values_are_cut_data()
    {
        QTest::addColumn<double>("cantidad");
        QTest::addColumn<double>("valor");
        QTest::addColumn<double>("cantidad_guardada");
        QTest::addColumn<double>("valor_guardado");
        QTest::newRow("2.00049 / 19.996") << 2.00049 << 19.996 << 2.0 << 19.99;
        QTest::newRow("1.2345 / 19.99999") << 1.2345 << 19.99999 << 1.234 << 20.0;
    }
    void quantities_and_values_are_cut()
    {
        QFETCH(double, cantidad);
        QFETCH(double, valor);
        QFETCH(double, cantidad_guardada);
        QFETCH(double, valor_guardado);
        // Only the first data row provisions, and later rows reuse its database. Each invoice
        // number therefore carries the data tag, because the same supplier and number saved twice
        // as new is refused.
        if (!db) fresca();
        records::Factura f;
        lleno(f, prov, QString("CUT-%1").arg(QTest::currentDataTag()));
        f.items[0].cantidad = cantidad;
        f.items[0].valor = valor;
        records::Facturas(db.get()).guardo(f);
        QCOMPARE(
            scalar(*db, QString("select cantidad from D0000003 where factura=%1").arg(f.codigo)).toDouble(),
            cantidad_guardada);
        // The line's stored value is read from the unitario column.
        QCOMPARE(
            scalar(*db, QString("select unitario from D0000003 where factura=%1").arg(f.codigo)).toDouble(),
            valor_guardado);
    }

    // Saves three lines with registrations and a certificate, then saves the same invoice code
    // with one line and no certificate. The extra lines, registrations, values and certificates
    // are expected to be gone.
    void saving_again_with_fewer_lines()
    {
        fresca();
        records::Facturas store(db.get());
        records::Factura f;
        lleno(f, prov, "MENOS", 3);
        f.certificados.push_back({.numero = "C"});
        store.guardo(f);
        QCOMPARE(scalar(*db, QString("select count(*) from DUA00084 where factura=%1").arg(f.codigo)).toInt(),
                 3);
        const int cod = f.codigo;
        // The first registration's code, written back by the save, is kept so the second save can
        // reuse it.
        const int registro1 = f.items[0].empadronamientos[0].codigo;
        // lleno clears the codes along with everything else, so both are put back to make the
        // store update this invoice instead of inserting a new one.
        lleno(f, prov, "MENOS", 1);
        f.codigo = cod;
        f.items[0].empadronamientos[0].codigo = registro1;
        store.guardo(f);
        QCOMPARE(f.codigo, cod);
        QCOMPARE(rows(*db, QString("select item from D0000003 where factura=%1").arg(cod)), QStringList{"1"});
        QCOMPARE(rows(*db, QString("select item from DUA00084 where factura=%1").arg(cod)), QStringList{"1"});
        // Counted over the whole values table: only the kept registration still has a value, so
        // the values of the two dropped registrations were deleted with them.
        QCOMPARE(rows(*db, "select empad from DUA00080"), QStringList{QString::number(registro1)});
        // lleno left no certificates this time, so the re-save deletes the earlier one and inserts
        // none.
        QCOMPARE(scalar(*db, QString("select count(*) from DUA00189 where factura=%1").arg(cod)).toInt(), 0);
    }

    // doy_codigo finds an invoice by supplier and number and answers 0 when none matches. Its
    // third argument is a code to leave out, so asking with the invoice's own code finds nothing.
    void invoice_code_by_supplier_and_number()
    {
        fresca();
        records::Facturas store(db.get());
        records::Factura f;
        lleno(f, prov, "A-1");
        store.guardo(f);
        QVERIFY(f.codigo > 0);
        QCOMPARE(store.doy_codigo(prov, "A-1", 0), f.codigo);
        QCOMPARE(store.doy_codigo(prov + 1, "A-1", 0), 0);
        QCOMPARE(store.doy_codigo(prov, "A-1", f.codigo), 0);
        QCOMPARE(store.doy_codigo(prov, "A-2", 0), 0);
    }

    void a_new_invoice_never_takes_another_header()
    {
        fresca();
        records::Facturas store(db.get());
        records::Factura f;
        lleno(f, prov, "DUP");
        // Gives the DUP invoice its code before it is entered again.
        store.guardo(f);
        // Entered again as new: refused before anything is written.
        lleno(f, prov, "DUP");
        QVERIFY_THROWS_EXCEPTION(data::ErrorBaseDatos, store.guardo(f));
        QCOMPARE(scalar(*db, "select count(*) from D0000002 where numero='DUP'").toInt(), 1);

        // Another program inserts the same invoice between this one's insert and its read-back
        // (a database without the unique number index): the lines go nowhere.
        exec(*db, "drop index D0000002_prov_numero");
        // The trigger copies the invoice with lugar 'OTRO' after an insert that leaves lugar null,
        // as the store's header insert does per save_statements. The copy itself carries lugar, so
        // it does not fire the trigger again.
        if (engine() == Engine::SQLite) {
            exec(*db, "create trigger otro after insert on D0000002 when new.lugar is null begin "
                      "insert into D0000002 (numero,proveedor,lugar) values "
                      "(new.numero,new.proveedor,'OTRO'); end");
        } else {
            // On PostgreSQL the trigger body has to be a separate plpgsql function.
            exec(*db,
                 "create function otro() returns trigger as $$ begin if new.lugar is null then "
                 "insert into D0000002 (numero,proveedor,lugar) values (new.numero,new.proveedor,'OTRO'); "
                 "end if; return null; end $$ language plpgsql");
            exec(*db, "create trigger otro after insert on D0000002 for each row execute function otro()");
        }
        lleno(f, prov, "CARRERA");
        // With two headers matching the supplier and number, the save is expected to throw. The
        // count below checks that no line was stored under either CARRERA header.
        QVERIFY_THROWS_EXCEPTION(data::ErrorBaseDatos, store.guardo(f));
        QCOMPARE(scalar(*db, "select count(*) from D0000003 where factura in "
                             "(select codigo from D0000002 where numero='CARRERA')")
                     .toInt(),
                 0);
    }

    // The look-ups of a stored invoice: each one's exact statements and its answer. Line 1 was
    // dispatched whole by OP1, line 2 whole by OP2; the demo invoice has one line, not dispatched.
    void look_ups_statements_and_answers()
    {
        fresca();
        records::Facturas store(db.get());
        records::Factura f;
        // Two lines of 2 units and 19.99 each; the first adds 3 and the second deducts 1, figures
        // the totals below depend on.
        lleno(f, prov, "L-1", 2);
        f.gastos = 1.5;
        f.flete = 20;
        f.seguro = 2.25;
        f.imagenrade = "RADE-1";
        f.condicion_dna = "VAL";
        f.proforma = true;
        f.items[0].a_incluir = 3;
        f.items[1].a_deducir = 1;
        store.guardo(f);
        const QString C = QString::number(f.codigo), P = QString::number(prov);
        // The demo invoice, found by its number, answers the negative side of several yes-or-no
        // look-ups.
        const int demo = store.doy_codigo(prov, "FV-2026-0090", 0);
        QVERIFY(demo > 0);
        const QString D = QString::number(demo);
        exec(*db,
             QString("insert into D0000005 (factura,orden,operacion,cantidad) values (%1,1,'OP1',2)").arg(C));
        exec(*db,
             QString("insert into D0000005 (factura,orden,operacion,cantidad) values (%1,2,'OP2',2)").arg(C));
        const int empad = f.items[0].empadronamientos[0].codigo;
        // Ties the first line's registration to OP1 for oper_empad_afectado.
        exec(*db, QString("insert into DUA00085 (empad,operacion) values (%1,'OP1')").arg(empad));
        const QString R = QString::number(empad);

        records::ItemsFactura items(db.get());
        records::Empadronamientos empadronamientos(db.get());
        // Formats any number, and a bool as 1 or 0, so every answer can be compared as a string.
        auto n = [](double v) { return QString::number(v); };
        // Two answers in this order.
        auto dos = [&](bool primera, const std::function<bool()>& segunda) {
            // primera is evaluated when dos is called and segunda only inside it. The two look-ups
            // therefore run, and log their statements, in the listed order, which the operands of
            // a plain + would leave unspecified.
            return n(primera) + n(segunda());
        };
        auto saldo = [](const records::SaldoItem& s) {
            return QString("%1|%2").arg(s.cantidad).arg(s.valor);
        };
        // A case with an empty statement list checks only its answer.
        struct Caso {
            const char* nombre;
            std::function<QString()> pregunta;
            QStringList sentencias;
            QString respuesta;
        };
        const std::vector<Caso> casos{
            {"total de lineas",
             [&] { return n(store.doy_total_items(f.codigo)); },
             {"select sum(unitario),sum(a_incluir),sum(a_deducir) from D0000003 where factura=" + C},
             "41.98"},
            {"total",
             [&] { return n(store.doy_total(f.codigo)); },
             {"select sum(unitario),sum(a_incluir),sum(a_deducir) from D0000003 where factura=" + C,
              "select flete,seguro,gastos from D0000002 where codigo=" + C},
             "65.73"},
            {"total sin factura", [&] { return n(store.doy_total(99999)); }, {}, "0"},
            {"cantidad total",
             [&] { return n(store.doy_total_cantidad(f.codigo)); },
             {"select sum(cantidad) from D0000003 where factura=" + C},
             "4"},
            {"numero",
             [&] { return store.doy_numero(f.codigo); },
             {"select numero from D0000002 where codigo=" + C},
             "L-1"},
            {"fecha",
             [&] { return store.doy_fecha_factura(f.codigo).toString("yyyy-MM-dd"); },
             {"select fecha from D0000002 where codigo=" + C},
             "2024-01-31"},
            {"fecha sin factura",
             [&] { return QString::number(store.doy_fecha_factura(99999) == data::fecha_cero()); },
             {"select fecha from D0000002 where codigo=99999"},
             "1"},
            {"proveedor",
             [&] { return n(store.doy_codigo_proveedor(f.codigo)); },
             {"select proveedor from D0000002 where codigo=" + C},
             P},
            {"imagen",
             [&] { return store.doy_nro_rade(f.codigo); },
             {"select imagenrade from D0000002 where codigo=" + C},
             "RADE-1"},
            {"condicion",
             [&] { return store.doy_condicion(f.codigo); },
             {"select condicion from D0000002 where codigo=" + C},
             "FOB"},
            {"moneda",
             [&] { return n(store.doy_moneda(f.codigo)); },
             {"select moneda from D0000002 where codigo=" + C},
             "2"},
            {"declaracion de valor",
             [&] {
                 // L-1 has condicion_dna VAL and answers 1; the demo invoice answers 0. The
                 // proforma case below follows the same pattern.
                 return dos(store.tiene_dec_valor(f.codigo), [&] { return store.tiene_dec_valor(demo); });
             },
             {"select condicion_dna from D0000002 where codigo=" + C,
              "select condicion_dna from D0000002 where codigo=" + D},
             "10"},
            {"proforma",
             [&] { return dos(store.es_proforma(f.codigo), [&] { return store.es_proforma(demo); }); },
             {"select proforma from D0000002\nwhere codigo=" + C,
              "select proforma from D0000002\nwhere codigo=" + D},
             "10"},
            {"cantidad de linea",
             [&] { return n(store.doy_cant_total_item(f.codigo, 1)); },
             {"select cantidad from D0000003 where factura=" + C + "\n and item=1"},
             "2"},
            {"mercaderia de linea",
             [&] { return n(store.doy_mercaderia_del_item(f.codigo, 2)); },
             {"select mercaderia from D0000003 where factura=" + C + "\n and item=2"},
             "6"},
            {"origen de linea",
             [&] { return n(store.doy_pais_origen(f.codigo, 2)); },
             {"select origen from D0000003 where factura=" + C + "\n and item=2"},
             "76"},
            {"valor unitario",
             [&] { return n(store.doy_valor_unitario_item(f.codigo, 1)); },
             {"select unitario,a_incluir,a_deducir,cantidad from D0000003 where factura=" + C +
              "\n and item=1"},
             "11.495"},
            {"saldo de linea para otra operacion",
             [&] { return n(store.doy_cant_saldo_item("OP2", f.codigo, 1)); },
             {"select cantidad from D0000003 where factura=" + C + "\n and item=1",
              "select sum(cantidad) from D0000005 where factura=" + C +
                  "\n and orden=1\n and operacion<>'OP2'"},
             "0"},
            {"saldo de linea para la suya",
             [&] { return n(store.doy_cant_saldo_item("OP1", f.codigo, 1)); },
             {"select cantidad from D0000003 where factura=" + C + "\n and item=1",
              "select sum(cantidad) from D0000005 where factura=" + C +
                  "\n and orden=1\n and operacion<>'OP1'"},
             "2"},
            {"facturas afectadas",
             [&] {
                 // The supplier has an invoice with dispatches, giving 1; prov + 1 has none,
                 // giving 0. In the next cases factura_parcializada answers 1 for L-1 after its
                 // first two queries find every line dispatched at full quantity and its third
                 // counts two operations. For the demo invoice it answers 1 after its first query
                 // alone finds an undispatched line.
                 return dos(store.tiene_facturas_afectadas(prov),
                            [&] { return store.tiene_facturas_afectadas(prov + 1); });
             },
             {"select * from D0000005 a, D0000002 f\nwhere f.proveedor=" + P + "\nand f.codigo=a.factura",
              "select * from D0000005 a, D0000002 f\nwhere f.proveedor=" + QString::number(prov + 1) +
                  "\nand f.codigo=a.factura"},
             "10"},
            {"parcializada por dos operaciones",
             [&] { return n(store.factura_parcializada(f.codigo)); },
             {"select i.item from D0000003 i where i.factura=" + C +
                  "\nand not exists (select a.orden from D0000005 a where a.factura=i.factura and "
                  "a.orden=i.item)",
              "select i.item from D0000003 i, D0000005 a where i.factura=" + C +
                  "\nand a.factura=i.factura and a.orden=i.item and a.cantidad<>i.cantidad",
              "select count(distinct operacion) from D0000005 where factura=" + C},
             "1"},
            {"parcializada sin despachos",
             [&] { return n(store.factura_parcializada(demo)); },
             {"select i.item from D0000003 i where i.factura=" + D +
              "\nand not exists (select a.orden from D0000005 a where a.factura=i.factura and "
              "a.orden=i.item)"},
             "1"},
            {"numeros",
             [&] {
                 // Lists the supplier's invoices with saldo 'T', newest first, and checks each
                 // listed code against doy_codigo; a mismatch would add a question mark. The demo
                 // invoice is expected before L-1.
                 QStringList l;
                 for (const data::Opcion& o : store.numeros(prov, true))
                     l << o.texto + (o.codigo.toInt() == store.doy_codigo(prov, o.texto, 0) ? "" : "?");
                 return l.join('|');
             },
             {"select numero,codigo from D0000002 where proveedor=" + P +
                  "\nand saldo='T'\norder by fecha desc",
              "select codigo from D0000002 where proveedor=" + P + "\nand numero='FV-2026-0090'",
              "select codigo from D0000002 where proveedor=" + P + "\nand numero='L-1'"},
             "FV-2026-0090|L-1"},
            {"facturas del proveedor",
             [&] {
                 // Only invoices of moneda 2 dated in 2024 are listed, here just L-1. Its total is
                 // computed with the same two statements doy_total uses, 65.73, and the last field
                 // checks the code.
                 QStringList l;
                 for (const records::FacturaDeProveedor& x :
                      store.de_proveedor(prov, 2, QDateTime(QDate(2024, 1, 1), QTime()),
                                         QDateTime(QDate(2024, 12, 31), QTime())))
                     l << QStringList{x.numero, x.fecha.toString("yyyy-MM-dd"), n(x.moneda), n(x.total),
                                      n(x.codigo == f.codigo)}
                              .join(';');
                 return l.join('|');
             },
             {"select codigo, numero, fecha, moneda from D0000002\nwhere proveedor=" + P +
                  "\n and moneda=2\n and fecha>='2024-01-01'\n and fecha<='2024-12-31'\norder by fecha",
              "select sum(unitario),sum(a_incluir),sum(a_deducir) from D0000003 where factura=" + C,
              "select flete,seguro,gastos from D0000002 where codigo=" + C},
             "L-1;2024-01-31;2;65.73;1"},
            {"despachado de linea",
             [&] { return n(items.doy_cant_desp(f.codigo, 2)); },
             {"select sum(cantidad) from D0000005 where factura=" + C + " and orden=2"},
             "2"},
            {"saldos de linea sin despachos",
             [&] { return saldo(items.doy_saldos_del_item(demo, 1)); },
             {"select * from D0000003 where factura=" + D + " and item=1",
              "select sum(cantidad) from D0000005 where factura=" + D + " and orden=1"},
             "200|5000"},
            {"saldos de linea despachada",
             [&] { return saldo(items.doy_saldos_del_item(f.codigo, 2)); },
             {"select * from D0000003 where factura=" + C + " and item=2",
              "select sum(cantidad) from D0000005 where factura=" + C + " and orden=2"},
             "0|0"},
            {"saldos de linea que no existe",
             [&] { return saldo(items.doy_saldos_del_item(f.codigo, 9)); },
             {"select * from D0000003 where factura=" + C + " and item=9"},
             "0|0"},
            {"certificado del empadronamiento",
             [&] { return empadronamientos.doy_codigodna(empad); },
             {"select certificado from DUA00084\nwhere codigo=" + R},
             "C1"},
            {"nombre del empadronamiento",
             [&] { return empadronamientos.doy_nombre(empad); },
             {"select nombre from DUA00084\nwhere codigo=" + R},
             "CHASIS L-1"},
            {"operacion del empadronamiento",
             [&] {
                 // An empty string answers for a registration no operation uses, here code 0.
                 const QString usado = empadronamientos.oper_empad_afectado(empad);
                 return usado + "|" + empadronamientos.oper_empad_afectado(0);
             },
             {"select operacion from DUA00085\nwhere empad=" + R,
              "select operacion from DUA00085\nwhere empad=0"},
             "OP1|"},
        };
        // Each case runs under registro so that only its own statements are captured. The answer
        // is checked before the log, and both failure messages name the case and show what came
        // back.
        for (const Caso& c : casos) {
            QString respuesta;
            const QStringList log = registro([&] { respuesta = c.pregunta(); });
            QVERIFY2(respuesta == c.respuesta, qPrintable(QString("%1: %2").arg(c.nombre, respuesta)));
            if (!c.sentencias.isEmpty())
                QVERIFY2(log == c.sentencias, qPrintable(QString("%1: %2").arg(c.nombre, log.join(" | "))));
        }
    }

    // The writes besides a save: each one's statements and what it leaves stored.
    void header_writes_and_balances()
    {
        fresca();
        records::Facturas store(db.get());
        records::Factura f;
        lleno(f, prov, "S-1", 2);
        store.guardo(f);
        const QString C = QString::number(f.codigo), P = QString::number(prov);
        const int demo = store.doy_codigo(prov, "FV-2026-0090", 0);
        const QString D = QString::number(demo);
        exec(*db,
             QString("insert into D0000005 (factura,orden,operacion,cantidad) values (%1,1,'OP1',4)").arg(C));

        // marco_saldo writes the flag alone, and leo_cabezal reads it back as false.
        QCOMPARE(registro([&] { store.marco_saldo(f.codigo, false); }),
                 QStringList{"update D0000002 set saldo='F' where codigo=" + C});
        QCOMPARE(store.leo_cabezal(f.codigo)->saldo, false);
        QCOMPARE(registro([&] { store.seteo_tipo_dna(f.codigo, "IM"); }),
                 QStringList{"update D0000002 set \ntipo_Dna='IM'\nwhere codigo=" + C});
        QCOMPARE(store.leo_cabezal(f.codigo)->tipo_dna, QString("IM"));

        // The balances: S-1 has 4 dispatched of 4, the demo invoice none of 200.
        std::vector<int> avance;
        // One code query, then three statements per invoice: S-1 and the demo invoice make 7. S-1
        // has 2 + 2 = 4 of 4 dispatched and gets saldo 'F'; the demo invoice has 200 with none
        // dispatched and keeps 'T'. Progress is reported as the share of invoices done, 50 then
        // 100.
        const QStringList log =
            registro([&] { store.actualizar_por_proveedor(prov, [&](int p) { avance.push_back(p); }); });
        QCOMPARE(log.value(0), "select codigo from D0000002\nwhere proveedor=" + P);
        QCOMPARE(log.size(), 7);
        // indexOf leaves the order of the two invoices open; i > 0 holds because position 0 is the
        // code query.
        for (const QString& c : {C, D}) {
            const qsizetype i = log.indexOf("select sum(cantidad) from D0000003\n where factura=" + c);
            QVERIFY2(i > 0, qPrintable(c));
            QCOMPARE(log.value(i + 1), "select sum(cantidad) from D0000005\n where factura=" + c);
            QCOMPARE(log.value(i + 2),
                     "update D0000002\nset saldo='" + QString(c == C ? "F" : "T") + "'\nwhere codigo=" + c);
        }
        QCOMPARE(avance, (std::vector<int>{50, 100}));
        QCOMPARE(rows(*db, "select saldo from D0000002 where codigo=" + C), QStringList{"F"});
        QCOMPARE(rows(*db, "select saldo from D0000002 where codigo=" + D), QStringList{"T"});
        avance.clear();
        // The all-invoices variant starts from every code in D0000002 and reports the same 50 and
        // 100, since this database holds just these two invoices.
        QCOMPARE(registro([&] {
                     store.actualizar_todos_los_saldos([&](int p) { avance.push_back(p); });
                 }).value(0),
                 QString("select codigo from D0000002"));
        QCOMPARE(avance, (std::vector<int>{50, 100}));

        // A line's transport fields alone.
        records::ItemFactura it = *records::ItemsFactura(db.get()).leo(f.codigo, 2, false);
        it.conoc = "BL-9";
        it.tipo_trans = 3;
        it.ano_mov = 2024;
        it.cantidad = 99; // not a transport field
        // The transport update is the last statement logged and writes only the transport columns,
        // in its own order. cantidad is not among them, so the stored 2 survives, as the row check
        // shows.
        QCOMPARE(registro([&] { records::ItemsFactura(db.get()).actualizo_transporte(it); }).last(),
                 QStringList({"update D0000003 set", "ano_manif=0,", "ad_carga=0,", "doc_carga=0,",
                              "regim_carga=0,", "num_doc=0.000000,", "conoc='BL-9',", "tipo_manif='',",
                              "nro_manif='',", "fecha='',", "nro_conoc='',", "linea='',", "depo='',",
                              "dep_entr='',", "tipo_trans='3',", "nro_stock='',", "ano_mov=2024",
                              "where factura=" + C + " and ", "item=2"})
                     .join('\n'));
        QCOMPARE(rows(*db, "select conoc, tipo_trans, ano_mov, cantidad from D0000003 where factura=" + C +
                               " and item=2"),
                 QStringList{"BL-9|3|2024|2"});

        // Removing an invoice deletes its header and then its lines, after which leo finds
        // nothing.
        QCOMPARE(registro([&] { store.bajo_factura(f.codigo); }),
                 (QStringList{"delete from D0000002 where codigo=" + C,
                              "delete from D0000003 where factura=" + C}));
        QVERIFY(!store.leo(f.codigo));
        QCOMPARE(scalar(*db, "select count(*) from D0000003 where factura=" + C).toInt(), 0);
    }

    // The header alone: a new one gets its code, its credit and valuation figures zeroed, and no
    // ordinal; seguro goes before monto_d.
    void header_only()
    {
        fresca();
        records::Facturas store(db.get());
        records::Factura f;
        lleno(f, prov, "H-1", 1);
        f.plaz_credi = 30;
        f.vcomisi = 7;
        f.ordinal = 4;
        f.seguro = 2;
        f.monto_d = 3;
        // guardo_cabezal on a new invoice logs five statements: the four of the new-invoice path
        // seen in save_statements and the header update.
        const QStringList log = registro([&] { store.guardo_cabezal(f); });
        QVERIFY(f.codigo > 0);
        // The header save zeroes plaz_credi and vcomisi in the invoice itself, not only in the
        // statement.
        QCOMPARE(f.plaz_credi, 0);
        QCOMPARE(f.vcomisi, 0.0);
        QCOMPARE(log.size(), 5);
        const QString C = QString::number(f.codigo);
        // Here seguro comes before monto_d, while the full save in save_statements writes monto_d
        // first. This update leaves out ordinal and ends with a space before where.
        QVERIFY2(log[4].contains("seguro=2.000000,\nmonto_d=3.000000,\ntipoval=1,\nplaz_credi=0,"),
                 qPrintable(log[4]));
        QVERIFY2(log[4].contains("vcomisi=0.000000,"), qPrintable(log[4]));
        QVERIFY2(!log[4].contains("ordinal"), qPrintable(log[4]));
        QVERIFY2(log[4].endsWith("MSDOCGRLID=0,\nmoneda=2\n where codigo=" + C), qPrintable(log[4]));
        // No lines are written, so the invoice reads back with none.
        QCOMPARE(scalar(*db, "select count(*) from D0000003 where factura=" + C).toInt(), 0);
        const std::optional<records::Factura> l = store.leo(f.codigo);
        QVERIFY(l);
        QCOMPARE(l->numero, QString("H-1"));
        QCOMPARE(l->seguro, 2.0);
        QCOMPARE(l->items.size(), size_t(0));
    }

    // A load tells its progress: 0, then the share of lines read.
    void load_tells_its_progress()
    {
        fresca();
        records::Facturas store(db.get());
        records::Factura f;
        lleno(f, prov, "P-1", 2);
        store.guardo(f);
        std::vector<int> avance;
        // With a progress callback, leo reports 0, 0, 50 and 100 for two lines, the last two being
        // the share of lines read. Its second statement counts the lines.
        const QStringList log = registro([&] { store.leo(f.codigo, [&](int p) { avance.push_back(p); }); });
        QCOMPARE(avance, (std::vector<int>{0, 0, 50, 100}));
        QCOMPARE(log.value(1), "select count(*) from D0000003 where factura=" + QString::number(f.codigo));
        // Without a callback the count query is not run.
        QVERIFY(!registro([&] { store.leo(f.codigo); }).join('\n').contains("count(*)"));
    }

    // The registrations by code and by line, and the in-memory look-ups of names and field codes.
    void registrations_and_their_values()
    {
        fresca();
        records::Facturas store(db.get());
        records::Factura f;
        lleno(f, prov, "E-1", 1);
        store.guardo(f);
        records::Empadronamientos e(db.get());
        const int codigo = f.items[0].empadronamientos[0].codigo;
        // Read by its own code, the registration comes back with its certificate, its name and the
        // value cut to 50 characters; a code 1000 higher finds nothing.
        const std::optional<records::Empadronamiento> uno = e.leo(codigo);
        QVERIFY(uno);
        QCOMPARE(uno->certif, QString("C1"));
        QCOMPARE(uno->nombre, QString("CHASIS E-1"));
        QCOMPARE(uno->valores,
                 (std::vector<records::ValorEmpadronamiento>{{"GXCHASSI", QString(50, QChar('9'))}}));
        QVERIFY(!e.leo(codigo + 1000));
        QCOMPARE(e.leo(f.codigo, 1, false).at(0).valores.size(), size_t(0));
        QCOMPARE(e.leo(f.codigo, 1, true).at(0), *uno);
        QCOMPARE(e.leo(f.codigo, 2, true).size(), size_t(0));

        const std::vector<records::Empadronamiento> l{
            {1, "A", "MOTOR", {}}, {2, "B", "CHASIS", {}}, {3, "C", "MOTOR", {}}};
        // With two registrations named MOTOR, de_nombre is expected to return the later one, code
        // 3, and nothing for a name absent from the list.
        QCOMPARE(records::Empadronamientos::de_nombre(l, "MOTOR")->codigo, 3);
        QVERIFY(!records::Empadronamientos::de_nombre(l, "VIN"));

        std::vector<records::ValorEmpadronamiento> v{{"GXMOTOR", "1"}, {"GXVIN", "2"}, {"GXMOTOR", "3"}};
        // campo returns the entry to change. For a repeated code it is the last match, so the
        // second GXMOTOR goes from 3 to 4; for a missing code a new entry is appended at the end.
        records::ValoresEmpadronamiento::campo(v, "GXMOTOR").valor = "4";
        records::ValoresEmpadronamiento::campo(v, "GXSERIE").valor = "5";
        QCOMPARE(v, (std::vector<records::ValorEmpadronamiento>{
                        {"GXMOTOR", "1"}, {"GXVIN", "2"}, {"GXMOTOR", "4"}, {"GXSERIE", "5"}}));
        // codigo_a_eliminar answers true for these four codes and false for each near miss listed
        // below, including a differently spelt and a lower-case code.
        for (const char* c : {"GXCHASSI", "GXMOTOR", "GXSERIE", "GXVIN"})
            QVERIFY2(records::ValoresEmpadronamiento::codigo_a_eliminar(c), c);
        for (const char* c : {"GXCHASIS", "gxvin", "GXCOLOR", ""})
            QVERIFY2(!records::ValoresEmpadronamiento::codigo_a_eliminar(c), c);
    }

    void two_programs_at_once()
    {
        if (engine() != Engine::PostgreSQL) QSKIP("Two programs sharing one database is the server's case");
        fresca();
        // Only the invoices the two programs write.
        exec(*db, "delete from D0000003");
        exec(*db, "delete from D0000002");
        {
            records::Facturas f(db.get());
        } // schema up to date before the two programs start
        constexpr int kFacturas = 6;
        // The latch makes both threads connect and build their store before either begins writing,
        // so their saves overlap.
        std::latch salida(2);
        // Each thread writes only its own slot of these arrays, and the main thread reads them
        // only after both joins.
        QStringList errores[2];
        int iguales_ok[2] = {0, 0};
        // Each thread opens its own connection, so the two programs reach the database as separate
        // sessions.
        auto programa = [&](int n) {
            try {
                auto conn = testsupport::connect(QStringLiteral("DUA"));
                records::Facturas store(conn.get());
                records::Factura f;
                salida.arrive_and_wait();
                // Six invoices of two lines each, every one saved inside its own transaction, with
                // numbers that differ per thread.
                for (int i = 0; i < kFacturas; ++i) {
                    conn->BeginTransaction();
                    lleno(f, prov, QString("P%1-%2").arg(n).arg(i), 2);
                    store.guardo(f);
                    conn->EndTransaction();
                }
                // Both enter the same invoice: one of them wins.
                conn->BeginTransaction();
                try {
                    lleno(f, prov, "MISMA", 2);
                    // The line texts name the thread, so the check below can tell whether both
                    // lines of MISMA come from the same winner.
                    f.items[0].items = QString("MISMA-%1").arg(n);
                    f.items[1].items = QString("MISMA-%1").arg(n);
                    store.guardo(f);
                    conn->EndTransaction();
                    iguales_ok[n] = 1;
                } catch (const data::ErrorBaseDatos&) {
                    // The loser is expected to see ErrorBaseDatos and rolls back its transaction,
                    // leaving no line of its own under MISMA.
                    conn->RollbackTransaction();
                }
            } catch (const std::exception& e) {
                // Any other exception is stored for the main thread instead of leaving the thread
                // function, where it would end the process.
                errores[n] << QString::fromUtf8(e.what());
            }
        };
        std::thread a(programa, 0), b(programa, 1);
        a.join();
        b.join();
        QCOMPARE(errores[0], QStringList{});
        QCOMPARE(errores[1], QStringList{});
        // Exactly one thread saved MISMA.
        QCOMPARE(iguales_ok[0] + iguales_ok[1], 1);
        // Every registration got its own key.
        QCOMPARE(scalar(*db, "select count(*) from DUA00084").toInt(), 2 * kFacturas * 2 + 2);
        // 2 threads × 6 invoices × 2 lines, plus MISMA's 2, make 26 registrations; the same number
        // of distinct codes means no two share one.
        QCOMPARE(scalar(*db, "select count(distinct codigo) from DUA00084").toInt(), 2 * kFacturas * 2 + 2);
        // Every line sits under the header it was written for.
        QCOMPARE(scalar(*db,
                        "select count(*) from D0000003 i, D0000002 f where f.codigo=i.factura and "
                        "substr(i.items, 1, length(f.numero) + 1) <> f.numero || 'x' and f.numero <> 'MISMA'")
                     .toInt(),
                 0);
        // The same 26 lines, one per registration.
        QCOMPARE(scalar(*db, "select count(*) from D0000003").toInt(), 2 * kFacturas * 2 + 2);
        // Both MISMA lines carry one text, so they were written by one thread.
        QCOMPARE(scalar(*db, "select count(distinct i.items) from D0000003 i, D0000002 f "
                             "where f.codigo=i.factura and f.numero='MISMA'")
                     .toInt(),
                 1);
        // Each registration's name matches the number of the header it is filed under.
        QCOMPARE(scalar(*db, "select count(*) from DUA00084 e, D0000002 f where f.codigo=e.factura and "
                             "e.nombre <> 'CHASIS ' || f.numero")
                     .toInt(),
                 0);
    }
};

// Runs the test class without a GUI application object.
QTEST_GUILESS_MAIN(TestFactura)
#include "test_factura.moc"
