// The report object: where templates come from (store, user's copy, web folder, the built-in one), the
// store's chunks and statements, preparing, the PDF and its deletion rule, and templates that
// must be refused.
#include "data/registro_sql.h"
#include "peer.h"
#include "recorder.h"
#include "report/reporte.h"
#include "testdb.h"
#include "util/registro.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace report;

namespace
{

// A small valid template; the comment pads it so that its base64 text needs three chunks.
QByteArray plantilla_prueba()
{
    // The band reads dataset DATOS and prints the text "Valor: " followed by its field Valor.
    // imprimo fills that field, and the PDF checks search for the resulting line.
    QByteArray t =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- " + QByteArray(180, 'x') +
        " -->\n"
        "<plantilla version=\"1\"><banda tipo=\"datos\" dataset=\"DATOS\" alto=\"6\">"
        "<texto x=\"0\" y=\"0\" ancho=\"150\" alto=\"6\">Valor: [DATOS.Valor]</texto></banda></plantilla>\n";
    return t;
}

// Extracts a PDF's text by running the external pdftotext with -layout and "-" as output, so the
// text arrives on standard output. waitForFinished(-1) waits with no time limit. If the tool fails
// to start, the result is empty and the contains checks fail.
QString pdf_a_texto(const QString& ruta)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), ruta, QStringLiteral("-")});
    p.waitForFinished(-1);
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

// Report tests that share one database connection, one HTTPS template server and one output folder
// for the whole case. init resets the served answers and the web folder before each test.
class TestReporteFr3 : public QObject
{
    Q_OBJECT
    std::unique_ptr<data::Conexion> dua;
    // A local HTTPS server that answers from respuestas. atendidos() counts requests, and the
    // tests use it to tell a download apart from a read of the store or of the user's copy.
    std::unique_ptr<webpeer::Servidor> web;
    QHash<QByteArray, webpeer::Respuesta> respuestas; // path -> answer; anything else is 404
    // Output folder for PDFs, shared by every test in the case.
    QTemporaryDir tmp;

    // The URL path under which this program's templates are served: /templates/, then the program
    // name, then a slash.
    QString prefijo() const
    {
        return QStringLiteral("/templates/") + util::nombre_programa() + QLatin1Char('/');
    }
    // Registers the answer for a template name at prefijo() plus the name plus .fr3. A status
    // other than 200 lets a test simulate a failed download.
    void sirvo(const QString& nombre, const QByteArray& cuerpo, int estado = 200)
    {
        webpeer::Respuesta r;
        r.estado = estado;
        r.cuerpo = cuerpo;
        respuestas.insert((prefijo() + nombre + QStringLiteral(".fr3")).toUtf8(), r);
    }
    // Empties the template store: the chunks in REPORT02 first, then the REPORT01 headers they
    // refer to by cod.
    void vacio_almacen()
    {
        testsupport::exec(*dua, QStringLiteral("delete from REPORT02"));
        testsupport::exec(*dua, QStringLiteral("delete from REPORT01"));
    }
    // A report with one record in DATOS, prepared and exported into the test folder.
    QString imprimo(Reporte& r, const QString& valor)
    {
        // doy_dataset creates DATOS on first use, and the single record gives the template's data
        // band one row.
        DatasetReporte* ds = r.datasets.doy_dataset(QStringLiteral("DATOS"));
        ds->nuevo_registro();
        ds->agrego_valor(QStringLiteral("Valor"), valor, 0);
        r.set_directorio(tmp.path());
        // A template that cannot be prepared gives an empty path instead of an export.
        // otra_extension_no_se_prepara relies on this.
        if (!r.preparo()) return {};
        return r.exporto_pdf();
    }

private slots:
    // Runs once for the case. Settings are isolated before any registry write, then the database
    // is provisioned and connected, and an HTTPS server with a freshly made certificate is
    // started.
    void initTestCase()
    {
        testsupport::isolate_settings();
        Reporte::permito_abrir(false);
        testsupport::provision();
        dua = testsupport::connect(QStringLiteral("DUA"));
        // Any path with no registered answer gets a 404, so a template nobody served counts as a
        // failed download.
        web = std::make_unique<webpeer::Servidor>([this](const webpeer::Pedido& p) {
            webpeer::Respuesta r;
            r.estado = 404;
            return respuestas.value(p.destino, r);
        });
        // Templates come only from an https folder.
        QString cert, clave;
        QVERIFY(webpeer::creo_certificado(testsupport::work_dir(), &cert, &clave));
        QFile fc(cert), fk(clave);
        QVERIFY(fc.open(QIODevice::ReadOnly) && fk.open(QIODevice::ReadOnly));
        web->tls(QSslCertificate(&fc), QSslKey(&fk, QSsl::Rsa));
        util::escribo_registro(QStringLiteral("HTTPS_CA_EXTRA"), cert);
        QVERIFY(web->inicio());
    }
    // Before each test the served answers are dropped and WEB_PLANTILLAS is reset to the HTTPS
    // folder. This undoes tests that blank the setting or switch it to http.
    void init()
    {
        respuestas.clear();
        util::escribo_registro(QStringLiteral("WEB_PLANTILLAS"), web->url(QStringLiteral("/templates/")));
    }
    void cleanupTestCase() { dua.reset(); }

    // Text is split into chunks of at most 200 characters. 450 gives 200, 200 and 50; 201 spills
    // over into a one-character chunk; empty text still yields one empty chunk.
    void trozos_data()
    {
        QTest::addColumn<int>("largo");
        QTest::addColumn<QList<int>>("trozos");
        QTest::newRow("450") << 450 << QList<int>{200, 200, 50};
        QTest::newRow("empty gives one empty chunk") << 0 << QList<int>{0};
        QTest::newRow("exactly one") << 200 << QList<int>{200};
        QTest::newRow("one over") << 201 << QList<int>{200, 1};
    }
    void trozos()
    {
        QFETCH(int, largo);
        QString texto;
        // The letters A to Z repeat, so a chunk boundary in the wrong place would change the
        // joined text.
        for (int i = 0; i < largo; ++i)
            texto += QChar(u'A' + i % 26);
        const QStringList t = Reporte::trozos(texto);
        QList<int> largos;
        for (const QString& s : t)
            largos << int(s.size());
        QTEST(largos, "trozos");
        // Joining the chunks must give back the text exactly, with nothing lost or doubled at the
        // boundaries.
        QCOMPARE(t.join(QString()), texto);
    }

    // A template the store lacks is downloaded once, stored in chunks and read from the store.
    void almacen_descarga_y_guarda()
    {
        // A header with cod 7 already exists, and the new template is expected under cod 8.
        vacio_almacen();
        testsupport::exec(
            *dua, QStringLiteral("insert into REPORT01 (cod,nombre,extension) values (7,'Otra','FR3')"));
        const QByteArray bytes = plantilla_prueba();
        const QString b64 = QString::fromLatin1(bytes.toBase64());
        QVERIFY(b64.size() > 400 && b64.size() <= 600);
        sirvo(QStringLiteral("Prueba"), bytes);
        const int antes = web->atendidos();

        // Every statement is logged from here on, so the test can check the exact SQL text of the
        // header update, the third chunk and the description.
        data::sql_log_todo(true);
        data::sql_log_clear();
        Reporte r(dua.get());
        r.nuevo();
        r.cargo_plantilla(QStringLiteral("Prueba"));
        r.set_descripcion(QStringLiteral("Prueba de 'descripcion'"));
        const QStringList sentencias = data::sql_log_sentencias();
        data::sql_log_todo(false);
        // Exactly one request was made: the store had no Prueba, so it was downloaded.
        QCOMPARE(web->atendidos(), antes + 1);
        QCOMPARE(r.contenido, bytes);

        // The existing row 7 keeps a null description; only the new row gets one.
        QCOMPARE(
            testsupport::rows(
                *dua, QStringLiteral("select cod,nombre,extension,descripcion from REPORT01 order by cod")),
            QStringList({QStringLiteral("7|Otra|FR3|<null>"),
                         QStringLiteral("8|Prueba|FR3|Prueba de 'descripcion'")}));
        const QStringList trozos = testsupport::rows(
            *dua, QStringLiteral("select orden,texto from REPORT02 where cod=8 order by orden"));
        QCOMPARE(trozos.size(), 3);
        QString unido;
        for (int i = 0; i < 3; ++i) {
            // Chunks are numbered from 1 in orden. Their texts, joined in that order, equal the
            // base64 of the template.
            QCOMPARE(trozos[i].section(QLatin1Char('|'), 0, 0), QString::number(i + 1));
            unido += trozos[i].section(QLatin1Char('|'), 1);
        }
        QCOMPARE(unido, b64);
        QVERIFY(sentencias.contains(
            QStringLiteral("update REPORT01 set \nnombre='Prueba',\nextension='FR3'\nwhere cod=8")));
        // The third chunk holds everything after the first 400 characters, which is what remains
        // after two full 200-character chunks.
        QVERIFY(
            sentencias.contains(QStringLiteral("insert into REPORT02 (cod,orden,texto) values (\n8,\n3,\n'") +
                                b64.mid(400) + QStringLiteral("')")));
        // The description update comes last, and it doubles each single quote inside the SQL
        // literal.
        QCOMPARE(
            sentencias.last(),
            QStringLiteral("update REPORT01 set \ndescripcion='Prueba de ''descripcion'''\nwhere cod=8"));

        // A second print reads the store and does not download again.
        Reporte otro(dua.get());
        otro.nuevo();
        otro.cargo_plantilla(QStringLiteral("Prueba"));
        QCOMPARE(web->atendidos(), antes + 1);
        QCOMPARE(otro.contenido, bytes);
        // imprimo prepares and exports the report. The PDF takes the template's name in the output
        // folder.
        const QString ruta = imprimo(otro, QStringLiteral("ochenta y cinco"));
        QCOMPARE(ruta, tmp.path() + QStringLiteral("/Prueba.pdf"));
        QVERIFY(otro.exportado);
        QVERIFY(pdf_a_texto(ruta).contains(QStringLiteral("Valor: ochenta y cinco")));
    }

    // Without a store the template is the user's own copy in the configuration folder, downloaded
    // into it when missing. A template left in the working folder is never read, nor one there
    // written.
    void archivo_sin_almacen()
    {
        // A temporary working folder is made current, and a template with a different label is
        // planted in it. If that file were read, the loaded contents would differ from
        // plantilla_prueba.
        QTemporaryDir cwd;
        const QString anterior = QDir::currentPath();
        QDir::setCurrent(cwd.path());
        QFile plantada(cwd.path() + QStringLiteral("/Prueba.fr3"));
        QVERIFY(plantada.open(QIODevice::WriteOnly));
        plantada.write(QByteArray(plantilla_prueba()).replace("Valor: ", "Plantada: "));
        plantada.close();
        // The user's copy is removed first so that the first load has to download.
        QFile::remove(Reporte::copia_de_usuario(QStringLiteral("Prueba")));
        sirvo(QStringLiteral("Prueba"), plantilla_prueba());
        const int antes = web->atendidos();
        Reporte r;
        r.nuevo();
        r.cargo_plantilla(QStringLiteral("Prueba"));
        QCOMPARE(web->atendidos(), antes + 1);
        QCOMPARE(r.contenido, plantilla_prueba());
        QFile f(Reporte::copia_de_usuario(QStringLiteral("Prueba")));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), plantilla_prueba());
        // On the second load no new request is sent; the contents now come from the user's copy.
        r.nuevo();
        r.cargo_plantilla(QStringLiteral("Prueba"));
        QCOMPARE(web->atendidos(), antes + 1);
        QCOMPARE(r.contenido, plantilla_prueba());
        // An empty output folder writes into the current directory.
        DatasetReporte* ds = r.datasets.doy_dataset(QStringLiteral("DATOS"));
        ds->agrego_valor(QStringLiteral("Valor"), QStringLiteral("x"), 0);
        r.set_directorio(QString());
        QVERIFY(r.directorio.isEmpty());
        QVERIFY(r.preparo());
        // With an empty output folder, the returned path is the bare file name, resolved against
        // the current directory.
        QCOMPARE(r.exporto_pdf(), QStringLiteral("Prueba.pdf"));
        QVERIFY(QFile::exists(cwd.path() + QStringLiteral("/Prueba.pdf")));
        QVERIFY(pdf_a_texto(cwd.path() + QStringLiteral("/Prueba.pdf")).contains(QStringLiteral("Valor: x")));
        // The working directory and the user's copy are restored so that later tests start from
        // the same state.
        QDir::setCurrent(anterior);
        QFile::remove(Reporte::copia_de_usuario(QStringLiteral("Prueba")));
    }

    // A folder in the clear is not used: what comes over it could have been changed on the way.
    void carpeta_web_sin_cifrar()
    {
        vacio_almacen();
        // This is the same server, but its address is rewritten to http. As a result direccion_web
        // gives nothing and no request is sent.
        util::escribo_registro(QStringLiteral("WEB_PLANTILLAS"),
                               web->url(QStringLiteral("/templates/"))
                                   .replace(QLatin1String("https://"), QLatin1String("http://")));
        QVERIFY(Reporte::direccion_web(QStringLiteral("Arancel")).isEmpty());
        sirvo(QStringLiteral("Arancel"), plantilla_prueba());
        const int antes = web->atendidos();
        Reporte r(dua.get());
        r.nuevo();
        r.cargo_plantilla(QStringLiteral("Arancel"));
        QCOMPARE(web->atendidos(), antes);
        // With no usable folder and an empty store, the program's built-in Arancel is loaded.
        QCOMPARE(r.contenido, Reporte::plantilla_incorporada(QStringLiteral("Arancel")));
    }

    // The PDF replaces a symbolic link left at its name (dangling or not) instead of writing
    // through it, and the file the link names is untouched.
    void pdf_no_sigue_enlaces()
    {
        QFile::remove(Reporte::copia_de_usuario(QStringLiteral("Prueba")));
        sirvo(QStringLiteral("Prueba"), plantilla_prueba());
        const QString victima = tmp.path() + QStringLiteral("/victima.txt");
        // The first pass uses a dangling link, with the victim absent. The second uses a link to
        // an existing file that holds the text intacto.
        for (const bool colgante : {true, false}) {
            QFile::remove(victima);
            if (!colgante) {
                QFile v(victima);
                QVERIFY(v.open(QIODevice::WriteOnly) && v.write("intacto") == 7);
            }
            const QString ruta = tmp.path() + QStringLiteral("/Prueba.pdf");
            QFile::remove(ruta);
            // The link is created at the PDF's own path and points at the victim file.
            QVERIFY(QFile::link(victima, ruta));
            Reporte r;
            r.nuevo();
            r.cargo_plantilla(QStringLiteral("Prueba"));
            QCOMPARE(imprimo(r, QStringLiteral("enlace")), ruta);
            QVERIFY(r.exportado);
            // After export, the path holds a regular file rather than the link, and that file
            // holds the PDF text.
            QVERIFY(!QFileInfo(ruta).isSymLink());
            QVERIFY(pdf_a_texto(ruta).contains(QStringLiteral("Valor: enlace")));
            if (colgante) {
                // In the dangling case, writing through the link would have created the victim
                // file.
                QVERIFY(!QFileInfo::exists(victima));
            } else {
                QFile v(victima);
                QVERIFY(v.open(QIODevice::ReadOnly));
                QCOMPARE(v.readAll(), QByteArray("intacto"));
            }
        }
        QFile::remove(Reporte::copia_de_usuario(QStringLiteral("Prueba")));
    }

    // A failed download leaves nothing behind; the next print tries again.
    void descarga_fallida_data()
    {
        QTest::addColumn<int>("estado");
        QTest::addColumn<QByteArray>("cuerpo");
        QTest::addColumn<bool>("almacen");
        // The rows cover a 404 and a 200 whose body is not a template, each with and without a
        // store. The last row's body is a short binary byte string.
        QTest::newRow("404, store") << 404 << QByteArray("no") << true;
        QTest::newRow("404, file") << 404 << QByteArray("no") << false;
        QTest::newRow("not a template, store") << 200 << QByteArray("<script>x</script>") << true;
        QTest::newRow("not a template, file") << 200 << QByteArray("MZ\x90\x00", 4) << false;
    }
    void descarga_fallida()
    {
        QFETCH(int, estado);
        QFETCH(QByteArray, cuerpo);
        QFETCH(bool, almacen);
        vacio_almacen();
        QTemporaryDir cwd;
        const QString anterior = QDir::currentPath();
        QDir::setCurrent(cwd.path());
        sirvo(QStringLiteral("Ausente"), cuerpo, estado);
        const int antes = web->atendidos();
        // A null connection makes the report work without a store, through the user's copy
        // instead.
        Reporte r(almacen ? dua.get() : nullptr);
        for (int vez = 1; vez <= 2; ++vez) {
            r.nuevo();
            r.cargo_plantilla(QStringLiteral("Ausente"));
            // Each attempt sends a new request, so nothing kept from the failed one blocks a
            // retry.
            QCOMPARE(web->atendidos(), antes + vez);
            QVERIFY(r.contenido.isEmpty());
            try {
                // An empty content must be refused at preparation with exactly this message.
                r.preparo();
                QFAIL("preparing without a template must fail");
            } catch (const ErrorReporte& e) {
                QCOMPARE(e.mensaje(), QStringLiteral("Plantilla invalida"));
            }
        }
        // Afterwards the store, the working folder and the user's copy must all be free of this
        // template.
        QCOMPARE(testsupport::scalar(*dua, QStringLiteral("select count(*) from REPORT02")).toInt(), 0);
        QCOMPARE(testsupport::scalar(*dua, QStringLiteral("select count(*) from REPORT01")).toInt(), 0);
        QVERIFY(QDir(cwd.path()).entryList(QDir::Files).isEmpty());
        QVERIFY(!QFileInfo::exists(Reporte::copia_de_usuario(QStringLiteral("Ausente"))));
        QDir::setCurrent(anterior);
    }

    // Without a web folder (or when it fails) the program's own "Arancel" is used and stored.
    void incorporada_sin_carpeta_web()
    {
        vacio_almacen();
        // A blank WEB_PLANTILLAS means there is no web folder at all.
        util::escribo_registro(QStringLiteral("WEB_PLANTILLAS"), QString());
        const QByteArray propia = Reporte::plantilla_incorporada(QStringLiteral("Arancel"));
        QVERIFY(propia.contains("<plantilla"));
        Reporte r(dua.get());
        r.nuevo();
        r.cargo_plantilla(QStringLiteral("Arancel"));
        QCOMPARE(r.contenido, propia);
        // The built-in template is stored as well. In an empty store it takes cod 1, with as many
        // chunks as its base64 text splits into.
        QCOMPARE(testsupport::rows(*dua, QStringLiteral("select cod,nombre,extension from REPORT01")),
                 QStringList{QStringLiteral("1|Arancel|FR3")});
        QCOMPARE(testsupport::scalar(*dua, QStringLiteral("select count(*) from REPORT02")).toInt(),
                 int(Reporte::trozos(QString::fromLatin1(propia.toBase64())).size()));
    }

    // An "Arancel" another program stored in its own format is neither used nor touched: the print
    // uses the program's own template, and says so once.
    void plantilla_ajena_se_deja()
    {
        vacio_almacen();
        // An Arancel in another report format is stored in chunks under cod 4, the same way the
        // program stores its own templates.
        const QByteArray ajena = "<?xml version=\"1.0\" encoding=\"utf-8\"?><TfrxReport Version=\"6.9\">"
                                 "<TfrxReportPage Name=\"Page1\"/></TfrxReport>";
        testsupport::exec(
            *dua, QStringLiteral("insert into REPORT01 (cod,nombre,extension) values (4,'Arancel','FR3')"));
        const QStringList t = Reporte::trozos(QString::fromLatin1(ajena.toBase64()));
        for (int i = 0; i < t.size(); ++i)
            testsupport::exec(*dua,
                              QStringLiteral("insert into REPORT02 (cod,orden,texto) values (4,%1,'%2')")
                                  .arg(i + 1)
                                  .arg(t[i]));
        const QStringList antes =
            testsupport::rows(*dua, QStringLiteral("select cod,orden,texto from REPORT02"));
        // The recorder collects the messages shown during the two loads below.
        testsupport::ErrorRecorder errores;
        for (int vez = 0; vez < 2; ++vez) {
            // Each pass uses a fresh Reporte, yet the notice is expected only once across both
            // passes. The record that it was shown therefore outlives a single report object.
            Reporte r(dua.get());
            r.nuevo();
            r.cargo_plantilla(QStringLiteral("Arancel"));
            QCOMPARE(r.contenido, Reporte::plantilla_incorporada(QStringLiteral("Arancel")));
        }
        QCOMPARE(errores.shown.size(), 1);
        QVERIFY2(errores.shown[0].contains(QStringLiteral("no es de este programa")),
                 qPrintable(errores.shown[0]));
        // The foreign chunks and header are left exactly as they were, neither replaced nor
        // deleted.
        QCOMPARE(testsupport::rows(*dua, QStringLiteral("select cod,orden,texto from REPORT02")), antes);
        QCOMPARE(testsupport::rows(*dua, QStringLiteral("select cod,nombre,extension from REPORT01")),
                 QStringList{QStringLiteral("4|Arancel|FR3")});
    }

    void otra_extension_no_se_prepara()
    {
        vacio_almacen();
        // The same valid template is stored, but with extension QR2.
        testsupport::exec(
            *dua, QStringLiteral("insert into REPORT01 (cod,nombre,extension) values (3,'Prueba','QR2')"));
        const QStringList t = Reporte::trozos(QString::fromLatin1(plantilla_prueba().toBase64()));
        for (int i = 0; i < t.size(); ++i)
            testsupport::exec(*dua,
                              QStringLiteral("insert into REPORT02 (cod,orden,texto) values (3,%1,'%2')")
                                  .arg(i + 1)
                                  .arg(t[i]));
        const int antes = web->atendidos();
        Reporte r(dua.get());
        r.nuevo();
        r.cargo_plantilla(QStringLiteral("Prueba"));
        // The stored extension is carried onto the report and the content loads, but preparation
        // refuses it. imprimo returns an empty path, no pages are prepared and no download is
        // attempted.
        QCOMPARE(r.extension, QStringLiteral("QR2"));
        QCOMPARE(r.contenido, plantilla_prueba());
        QCOMPARE(imprimo(r, QStringLiteral("x")), QString());
        QCOMPARE(r.reporte.PreparedPages(), 0);
        QCOMPARE(web->atendidos(), antes);
    }

    // An output file that cannot be removed is reported and left alone.
    void destino_que_no_se_borra()
    {
        QTemporaryDir cwd;
        // The user's copy is written directly, so the load needs no server.
        QDir().mkpath(QFileInfo(Reporte::copia_de_usuario(QStringLiteral("Prueba"))).absolutePath());
        QFile f(Reporte::copia_de_usuario(QStringLiteral("Prueba")));
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(plantilla_prueba()) > 0);
        f.close();
        QFile::remove(tmp.path() + QStringLiteral("/Prueba.pdf"));
        // A folder with a subfolder sits at the PDF's path, and it cannot be removed as a file.
        QVERIFY(QDir().mkpath(tmp.path() + QStringLiteral("/Prueba.pdf/abierto")));
        const QString anterior = QDir::currentPath();
        QDir::setCurrent(cwd.path());
        testsupport::ErrorRecorder errores;
        Reporte r;
        r.nuevo();
        r.cargo_plantilla(QStringLiteral("Prueba"));
        const QString ruta = imprimo(r, QStringLiteral("x"));
        QDir::setCurrent(anterior);
        QCOMPARE(ruta, tmp.path() + QStringLiteral("/Prueba.pdf"));
        // The returned path is the target, but exportado stays false. Exactly one message is
        // shown, with its lines separated by carriage returns.
        QVERIFY(!r.exportado);
        QCOMPARE(errores.shown,
                 QStringList{QStringLiteral("Archivo Destino ya existe y no pudo ser eliminado\r"
                                            "Probablemente este abierto por alguna aplicacion\r"
                                            "Archivo: ") +
                             ruta});
        // The folder is left in place by the export; the test then removes it itself.
        QVERIFY(QFileInfo(ruta).isDir());
        QDir(ruta).removeRecursively();
        QFile::remove(Reporte::copia_de_usuario(QStringLiteral("Prueba")));
    }

    // Templates are outside input: anything but a plain, bounded template is refused with a reason.
    void plantillas_rechazadas_data()
    {
        // Each row pairs a template with the start of the expected error. Only a prefix is
        // compared, so rows such as not xml and too big match whatever detail follows.
        QTest::addColumn<QByteArray>("plantilla");
        QTest::addColumn<QString>("mensaje");
        const QByteArray banda = "<banda tipo=\"datos\" dataset=\"DATOS\" alto=\"6\">";
        QTest::newRow("blank") << QByteArray(" \n") << "Plantilla invalida";
        QTest::newRow("entities")
            << QByteArray("<?xml version=\"1.0\"?><!DOCTYPE p [<!ENTITY a \"aaaa\">]><plantilla/>")
            << "Plantilla invalida: DTD o entidades no admitidas";
        QTest::newRow("not xml") << QByteArray("object frxReport: TfrxReport") << "Plantilla invalida:";
        QTest::newRow("unknown element")
            << QByteArray("<plantilla>" + banda + "<script>x</script></banda></plantilla>")
            << "Plantilla invalida: elemento <script> inesperado";
        // A page width of 1e9 is outside the accepted range.
        QTest::newRow("huge page") << QByteArray("<plantilla><pagina ancho=\"1e9\"/></plantilla>")
                                   << "Plantilla invalida: ancho de <pagina> fuera de rango";
        // Fields and datasets named in the template must exist among the report's datasets, and
        // DATOS has only the field Valor.
        QTest::newRow("unknown field")
            << QByteArray("<plantilla>" + banda + "<texto>[DATOS.Nada]</texto></banda></plantilla>")
            << "Campo desconocido en la plantilla: [DATOS.Nada]";
        QTest::newRow("unknown dataset")
            << QByteArray("<plantilla><banda tipo=\"datos\" dataset=\"OTRO\"/></plantilla>")
            << "Dataset desconocido en la plantilla: OTRO";
        // A comment of kMaxBytes on its own, plus the wrapping element, exceeds the size limit.
        QTest::newRow("too big") << QByteArray("<plantilla><!--" + QByteArray(Plantilla::kMaxBytes, 'x') +
                                               "--></plantilla>")
                                 << "Plantilla invalida: mayor que";
    }
    void plantillas_rechazadas()
    {
        QFETCH(QByteArray, plantilla);
        QFETCH(QString, mensaje);
        Reporte r;
        r.nuevo();
        r.contenido = plantilla;
        DatasetReporte* ds = r.datasets.doy_dataset(QStringLiteral("DATOS"));
        ds->agrego_valor(QStringLiteral("Valor"), QStringLiteral("x"), 0);
        // preparo must throw, and afterwards no page may have been prepared.
        try {
            r.preparo();
            QFAIL("the template must be refused");
        } catch (const ErrorReporte& e) {
            QVERIFY2(e.mensaje().startsWith(mensaje), qPrintable(e.mensaje()));
        }
        QCOMPARE(r.reporte.PreparedPages(), 0);
    }

    void nombre_de_plantilla_no_es_una_ruta()
    {
        Reporte r;
        // A parent reference, an absolute path, a backslash and an empty name must each throw, and
        // no template name may be kept afterwards.
        for (const char* n : {"../Arancel", "/etc/passwd", "a\\b", ""}) {
            QVERIFY_THROWS_EXCEPTION(ErrorReporte, r.cargo_plantilla(QString::fromLatin1(n)));
            QVERIFY(r.plantilla.isEmpty());
        }
    }
};

QTEST_MAIN(TestReporteFr3)
#include "test_reporte.moc"
