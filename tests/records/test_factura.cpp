// Invoices with their lines, registrations and certificates: upgrade, exact statements of a
// save, round trip, truncation, re-save with fewer lines, duplicates, and two programs at once.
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
    f.inicializo();
    f.proveedor = prov;
    f.numero = numero;
    f.moneda = 2;
    f.pago = 3;
    f.condicion = "FOB";
    f.condicion_dna = "FOB";
    f.fecha = QDateTime(QDate(2024, 1, 31), QTime());
    f.lugar = "SANTOS";
    for (int i = 0; i < lineas; ++i) {
        records::ItemFactura* it = f.items->add();
        it->item_ = 99; // the position decides the line number
        it->mercaderia = 5 + i;
        it->cantidad = 2.00049;
        it->valor = 19.996;
        it->unitario = it->valor / it->cantidad;
        it->origen = 76;
        it->estado = 10;
        it->acuerdo = 310;
        it->tipo_trans = 4;
        it->items = numero + QString(45, QChar('x'));
        records::Empadronamiento* e = it->lista_empad->add();
        e->certif = "C1";
        e->nombre = "CHASIS " + numero;
        records::ValorEmpadronamiento* v = e->valores->add();
        v->codigo = "GXCHASSI";
        v->valor = QString(60, QChar('9'));
    }
}

} // namespace

class TestFactura : public QObject
{
    Q_OBJECT
    std::unique_ptr<data::Conexion> db;
    int prov = 0;

    void fresca()
    {
        db.reset();
        provision({.demo = true});
        db = testsupport::connect(QStringLiteral("DUA"));
        prov = records::Proveedores(db.get()).doy_codigo("VELMORA TEXTIL S.A.");
    }

private slots:
    void initTestCase() { isolate_settings(); }
    void cleanupTestCase() { db.reset(); }

    void upgrade_once()
    {
        fresca();
        exec(*db, QString("insert into D0000002 (numero,proveedor) values ('VIEJA',%1)").arg(prov));
        const int vieja = scalar(*db, "select codigo from D0000002 where numero='VIEJA'").toInt();
        exec(*db, QString("delete from D0000003 where factura<>%1").arg(vieja));
        exec(*db, QString("insert into D0000003 (factura,item,cantidad) values (%1,1,3)").arg(vieja));
        QVERIFY(!existe_columna(*db, "DUA00189", "factura"));
        {
            records::Factura f(db.get());
        }
        for (const char* c : {"monto_d", "tipo_dna", "destinotto", "ordinal"})
            QVERIFY2(existe_columna(*db, "D0000002", c), c);
        for (const char* c : {"acuerdo", "pesoneto", "pesobruto"})
            QVERIFY2(existe_columna(*db, "D0000003", c), c);
        QCOMPARE(rows(*db, "select pesoneto, pesobruto from D0000003"), QStringList{"0|0"});
        QVERIFY(existe_columna(*db, "DUA00189", "tiporeg"));
        const QStringList segunda = registro([&] { records::Factura f(db.get()); });
        QCOMPARE(escrituras(segunda),
                 QStringList{"create unique index if not exists DUA00084PX on DUA00084 (codigo)"});
    }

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
        records::Factura f(db.get());
        lleno(f, prov, "F-1");
        records::CertificadoFactura* k = f.certificados->add();
        k->codigo = "ORIG";
        k->vencimiento = "2024-12-31";
        k->numero = "N1";
        k->escaneado = "img";
        k->serie = 4;
        k->cantidad = 1.5;
        k->peso = 2;
        k->valor = 3.25;
        k->operacion = "I";
        if (!nuevo) f.salvo(nullptr);
        const QStringList log = registro([&] { f.salvo(nullptr); });
        const QString C = QString::number(f.codigo), P = QString::number(prov);
        QStringList e;
        if (nuevo)
            e << "select numero from D0000002 where codigo=0"
              << "select codigo from D0000002 where proveedor=" + P + "\nand numero='F-1'"
              << "insert into D0000002 (numero,proveedor) values (\n'F-1',\n" + P + ")"
              << "select codigo from D0000002 where numero='F-1' and \nproveedor=" + P;
        else
            e << "select numero from D0000002 where codigo=" + C;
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
        QCOMPARE(cab.size(), 40);
        e << cab.join('\n');
        e << "delete from D0000003 where factura=" + C
          << "insert into D0000003 (factura,item) values(\n" + C + ",\n1)";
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
        e << "delete from DUA00084 where factura=" + C + " and item=1"
          << "SELECT MAX(CODIGO) AS MaxCodigo From DUA00084";
        if (!nuevo) e << "delete from DUA00084\nwhere CODIGO = 1";
        e << "INSERT INTO DUA00084 (CODIGO) Values (\n1)"
          << "update DUA00084 set \nfactura=" + C +
                 ",\nitem=1,\ncertificado='C1',\nnombre='CHASIS F-1'\nwhere codigo=1"
          << "delete from DUA00080 where empad=1"
          << "insert into DUA00080 (empad,campo,valor) values (\n1,\n'GXCHASSI',\n'" +
                 QString(50, QChar('9')) + "')";
        e << "delete from DUA00080 where empad in (select codigo from DUA00084 where factura=" + C +
                 " and item>1)"
          << "delete from DUA00084 where factura=" + C + " and item>1";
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
        QCOMPARE(log.size(), e.size());
        for (int i = 0; i < log.size(); ++i)
            QCOMPARE(log[i], e[i]);
        QCOMPARE(f.items->getitem(0)->items, "F-1" + QString(37, QChar('x')));
    }

    void round_trip()
    {
        fresca();
        records::Factura f(db.get());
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
        f.Ordinal = 9;
        f.proforma = true;
        f.saldo = false;
        f.items->getitem(1)->pesoneto = 1.25;
        f.items->getitem(1)->conoc = "BL-1";
        f.certificados->add()->numero = "CERT-9";
        f.salvo(nullptr);
        records::Factura l(db.get());
        QVERIFY(l.cargo(f.codigo, true, nullptr));
        QCOMPARE(QList<int>({l.codigo, l.proveedor, l.moneda, l.pago, l.metval, l.MSDOCGRLID, l.Ordinal}),
                 QList<int>({f.codigo, f.proveedor, f.moneda, f.pago, 1, f.MSDOCGRLID, f.Ordinal}));
        QCOMPARE(QStringList({l.numero, l.condicion, l.condicion_dna, l.lugar, l.destinotto, l.imagenrade,
                              l.hashrade}),
                 QStringList({f.numero, f.condicion, f.condicion_dna, f.lugar, f.destinotto, f.imagenrade,
                              f.hashrade}));
        QCOMPARE(QList<double>({l.gastos, l.flete, l.seguro, l.monto_d, l.vcomisi, l.vder_aduan}),
                 QList<double>({f.gastos, f.flete, f.seguro, f.monto_d, f.vcomisi, f.vder_aduan}));
        QCOMPARE(l.fecha, f.fecha);
        QCOMPARE(l.proforma, true);
        QCOMPARE(l.saldo, false);
        QCOMPARE(l.items->Count(), 2);
        const records::ItemFactura& b = *l.items->getitem(1);
        QCOMPARE(QList<int>({b.item_, b.mercaderia, b.origen, b.estado, b.acuerdo, b.tipo_trans}),
                 QList<int>({2, 6, 76, 10, 310, 4}));
        QCOMPARE(b.cantidad, 2.0);
        QCOMPARE(b.valor, 19.99);
        QCOMPARE(b.pesoneto, 1.25);
        QCOMPARE(b.conoc, QString("BL-1"));
        QCOMPARE(b.lista_empad->Count(), 1);
        QCOMPARE(b.lista_empad->getitem(0)->nombre, QString("CHASIS RT-1"));
        QCOMPARE(b.lista_empad->getitem(0)->valores->getitem(0)->valor, QString(50, QChar('9')));
        QCOMPARE(l.certificados->Count(), 1);
        QCOMPARE(l.certificados->get_item(0)->numero, QString("CERT-9"));
        QCOMPARE(l.doy_total(f.codigo), 2 * 19.99 + 1.5 + 20 + 2.25);
    }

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
        if (!db) fresca();
        records::Factura f(db.get());
        lleno(f, prov, QString("CUT-%1").arg(QTest::currentDataTag()));
        f.items->getitem(0)->cantidad = cantidad;
        f.items->getitem(0)->valor = valor;
        f.salvo(nullptr);
        QCOMPARE(
            scalar(*db, QString("select cantidad from D0000003 where factura=%1").arg(f.codigo)).toDouble(),
            cantidad_guardada);
        QCOMPARE(
            scalar(*db, QString("select unitario from D0000003 where factura=%1").arg(f.codigo)).toDouble(),
            valor_guardado);
    }

    void saving_again_with_fewer_lines()
    {
        fresca();
        records::Factura f(db.get());
        lleno(f, prov, "MENOS", 3);
        f.certificados->add()->numero = "C";
        f.salvo(nullptr);
        QCOMPARE(scalar(*db, QString("select count(*) from DUA00084 where factura=%1").arg(f.codigo)).toInt(),
                 3);
        const int cod = f.codigo;
        const int registro1 = f.items->getitem(0)->lista_empad->getitem(0)->codigo;
        lleno(f, prov, "MENOS", 1);
        f.codigo = cod;
        f.items->getitem(0)->lista_empad->getitem(0)->codigo = registro1;
        f.salvo(nullptr);
        QCOMPARE(f.codigo, cod);
        QCOMPARE(rows(*db, QString("select item from D0000003 where factura=%1").arg(cod)), QStringList{"1"});
        QCOMPARE(rows(*db, QString("select item from DUA00084 where factura=%1").arg(cod)), QStringList{"1"});
        QCOMPARE(rows(*db, "select empad from DUA00080"), QStringList{QString::number(registro1)});
        QCOMPARE(scalar(*db, QString("select count(*) from DUA00189 where factura=%1").arg(cod)).toInt(), 0);
    }

    void invoice_code_by_supplier_and_number()
    {
        fresca();
        records::Factura f(db.get());
        lleno(f, prov, "A-1");
        f.salvo(nullptr);
        QVERIFY(f.codigo > 0);
        QCOMPARE(f.doy_codigo(prov, "A-1", 0), f.codigo);
        QCOMPARE(f.doy_codigo(prov + 1, "A-1", 0), 0);
        QCOMPARE(f.doy_codigo(prov, "A-1", f.codigo), 0);
        QCOMPARE(f.doy_codigo(prov, "A-2", 0), 0);
    }

    void a_new_invoice_never_takes_another_header()
    {
        fresca();
        records::Factura f(db.get());
        lleno(f, prov, "DUP");
        f.salvo(nullptr);
        // Entered again as new: refused before anything is written.
        lleno(f, prov, "DUP");
        QVERIFY_THROWS_EXCEPTION(data::ErrorBaseDatos, f.salvo(nullptr));
        QCOMPARE(scalar(*db, "select count(*) from D0000002 where numero='DUP'").toInt(), 1);

        // Another program inserts the same invoice between this one's insert and its read-back
        // (a database without the unique number index): the lines go nowhere.
        exec(*db, "drop index D0000002_prov_numero");
        if (engine() == Engine::SQLite) {
            exec(*db, "create trigger otro after insert on D0000002 when new.lugar is null begin "
                      "insert into D0000002 (numero,proveedor,lugar) values "
                      "(new.numero,new.proveedor,'OTRO'); end");
        } else {
            exec(*db,
                 "create function otro() returns trigger as $$ begin if new.lugar is null then "
                 "insert into D0000002 (numero,proveedor,lugar) values (new.numero,new.proveedor,'OTRO'); "
                 "end if; return null; end $$ language plpgsql");
            exec(*db, "create trigger otro after insert on D0000002 for each row execute function otro()");
        }
        lleno(f, prov, "CARRERA");
        QVERIFY_THROWS_EXCEPTION(data::ErrorBaseDatos, f.salvo(nullptr));
        QCOMPARE(scalar(*db, "select count(*) from D0000003 where factura in "
                             "(select codigo from D0000002 where numero='CARRERA')")
                     .toInt(),
                 0);
    }

    void two_programs_at_once()
    {
        if (engine() != Engine::PostgreSQL) QSKIP("Two programs sharing one database is the server's case");
        fresca();
        // Only the invoices the two programs write.
        exec(*db, "delete from D0000003");
        exec(*db, "delete from D0000002");
        {
            records::Factura f(db.get());
        } // schema up to date before the two programs start
        constexpr int kFacturas = 6;
        std::latch salida(2);
        QStringList errores[2];
        int iguales_ok[2] = {0, 0};
        auto programa = [&](int n) {
            try {
                auto conn = testsupport::connect(QStringLiteral("DUA"));
                records::Factura f(conn.get());
                salida.arrive_and_wait();
                for (int i = 0; i < kFacturas; ++i) {
                    conn->BeginTransaction();
                    lleno(f, prov, QString("P%1-%2").arg(n).arg(i), 2);
                    f.salvo(nullptr);
                    conn->EndTransaction();
                }
                // Both enter the same invoice: one of them wins.
                conn->BeginTransaction();
                try {
                    lleno(f, prov, "MISMA", 2);
                    f.items->getitem(0)->items = QString("MISMA-%1").arg(n);
                    f.items->getitem(1)->items = QString("MISMA-%1").arg(n);
                    f.salvo(nullptr);
                    conn->EndTransaction();
                    iguales_ok[n] = 1;
                } catch (const data::ErrorBaseDatos&) {
                    conn->RollbackTransaction();
                }
            } catch (const std::exception& e) {
                errores[n] << QString::fromUtf8(e.what());
            }
        };
        std::thread a(programa, 0), b(programa, 1);
        a.join();
        b.join();
        QCOMPARE(errores[0], QStringList{});
        QCOMPARE(errores[1], QStringList{});
        QCOMPARE(iguales_ok[0] + iguales_ok[1], 1);
        // Every registration got its own key.
        QCOMPARE(scalar(*db, "select count(*) from DUA00084").toInt(), 2 * kFacturas * 2 + 2);
        QCOMPARE(scalar(*db, "select count(distinct codigo) from DUA00084").toInt(), 2 * kFacturas * 2 + 2);
        // Every line sits under the header it was written for.
        QCOMPARE(scalar(*db,
                        "select count(*) from D0000003 i, D0000002 f where f.codigo=i.factura and "
                        "substr(i.items, 1, length(f.numero) + 1) <> f.numero || 'x' and f.numero <> 'MISMA'")
                     .toInt(),
                 0);
        QCOMPARE(scalar(*db, "select count(*) from D0000003").toInt(), 2 * kFacturas * 2 + 2);
        QCOMPARE(scalar(*db, "select count(distinct i.items) from D0000003 i, D0000002 f "
                             "where f.codigo=i.factura and f.numero='MISMA'")
                     .toInt(),
                 1);
        QCOMPARE(scalar(*db, "select count(*) from DUA00084 e, D0000002 f where f.codigo=e.factura and "
                             "e.nombre <> 'CHASIS ' || f.numero")
                     .toInt(),
                 0);
    }
};

QTEST_GUILESS_MAIN(TestFactura)
#include "test_factura.moc"
