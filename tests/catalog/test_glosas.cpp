// The tariff text tree of a chapter and the two lists of the tariff browser.
#include "arancel_prueba.h"
#include "catalog/glosas.h"

#include <QtTest>

using catalog::AperturaGlosa;
using catalog::AperturasGlosa;
using catalog::Glosas;

namespace
{

// The tree as text: each node's position, its children in brackets.
QString arbol(const AperturasGlosa& a)
{
    // Renders the tree recursively, with siblings in the order agrego added them: adding "01" and
    // then "0101" gives "01[0101]", and a node without openings is written as its bare position.
    QStringList nodos;
    for (int i = 0; i < a.Count(); ++i) {
        const AperturaGlosa* n = a.get_item(i);
        nodos << n->posicion + (n->aperturas->Count()
                                    ? QLatin1Char('[') + arbol(*n->aperturas) + QLatin1Char(']')
                                    : QString());
    }
    return nodos.join(QLatin1Char(' '));
}

// Rows as "caption|text"; the openings list with the position each row opens in front.
QStringList filas(const data::FilasMemoria& f, bool con_dato)
{
    // With con_dato the row's position, read back from its Dato, leads the columns: an opening row
    // gives "8471.30.19.00|8471.30.19.00|--- Las demas", where the first field comes from Dato and
    // the rest are its columns.
    QStringList out;
    for (int i = 0; i < f.Count(); ++i)
        out << (con_dato ? catalog::posicion_de_fila(f.Dato(i)) + QLatin1Char('|') : QString()) +
                   f.Columnas(i).join(QLatin1Char('|'));
    return out;
}

int consultas_de_capitulo()
{
    // Counts the logged chapter reads since the last sql_log_clear; the number is only meaningful
    // while logging is on.
    int n = 0;
    for (const QString& s : data::sql_log_sentencias())
        n += s.startsWith(QLatin1String("select * from D0000032 where \npos like "));
    return n;
}

} // namespace

class TestObGlosas : public QObject
{
    Q_OBJECT
    std::unique_ptr<data::Conexion> db;

private slots:
    // All slots share one prepared tariff database.
    void initTestCase() { db = base_arancel_prueba(); }
    void cleanupTestCase() { db.reset(); }
    // Logging is switched off after every slot, so a slot that fails midway does not leave it on
    // for the next one.
    void cleanup() { data::sql_log_todo(false); }

    void arbol_de_posiciones_data()
    {
        QTest::addColumn<QStringList>("posiciones");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("cadena") << QStringList{"01", "0101", "0101.2"} << "01[0101[0101.2]]";
        // No 0101.21 or longer leading part: the full position hangs from 0101.2.
        QTest::newRow("padre mas largo existente")
            << QStringList{"01", "0101", "0101.2", "0101.21.00.00"} << "01[0101[0101.2[0101.21.00.00]]]";
        // A one-character position is never a parent, so "12" stays a root beside "1" while "123"
        // hangs under "12".
        QTest::newRow("un caracter no es padre") << QStringList{"1", "12", "123"} << "1 12[123]";
        // A position whose chapter was never added becomes a root itself: "8471.30" is a root
        // holding "8471.30.12.00".
        QTest::newRow("sin capitulo es raiz")
            << QStringList{"8471.30", "8471.30.12.00", "85", "8501"} << "8471.30[8471.30.12.00] 85[8501]";
        QTest::newRow("hermanos en orden")
            << QStringList{"84", "8471", "8414", "8471.30", "8414.51"} << "84[8471[8471.30] 8414[8414.51]]";
        // Adding a position twice adds a text line, not a second node; the loop below checks this
        // through texto.size().
        QTest::newRow("repetida suma lineas") << QStringList{"01", "01", "0101"} << "01[0101]";
    }
    void arbol_de_posiciones()
    {
        QFETCH(QStringList, posiciones);
        AperturasGlosa a;
        for (const QString& p : posiciones)
            a.agrego(p, QStringLiteral("texto de ") + p);
        QTEST(arbol(a), "esperado");
        // Every added position must be found again, with one texto entry per time it was added,
        // the first one leading.
        for (const QString& p : posiciones) {
            const AperturaGlosa* n = a.Posicion_existe(p);
            QVERIFY(n);
            QCOMPARE(n->texto.size(), int(posiciones.count(p)));
            QCOMPARE(n->texto.first(), QStringLiteral("texto de ") + p);
        }
    }

    void doy_padre_data()
    {
        QTest::addColumn<QString>("posicion");
        QTest::addColumn<QString>("padre");
        QTest::newRow("posicion completa") << "0101.21.00.00"
                                           << "0101.2";
        QTest::newRow("existente: su padre, no ella") << "0101.2"
                                                      << "0101";
        QTest::newRow("capitulo") << "0101"
                                  << "01";
        // "01" gets no parent even though "0" is in the tree, because a one-character position is
        // never a parent.
        QTest::newRow("el capitulo no tiene padre") << "01"
                                                    << "";
        // The chapter "02" was never added, so nothing is found.
        QTest::newRow("otro capitulo") << "0201.10.00.00"
                                       << "";
    }
    void doy_padre()
    {
        QFETCH(QString, posicion);
        AperturasGlosa a;
        // The tree holds "0", "01", "0101" and "0101.2"; "0" is one character and never serves as
        // a parent.
        for (const char* p : {"0", "01", "0101", "0101.2"})
            a.agrego(QLatin1String(p), QStringLiteral("x"));
        const AperturaGlosa* n = a.doy_padre(posicion);
        QTEST(n ? n->posicion : QString(), "padre");
    }

    void listas_de_una_posicion_data()
    {
        QTest::addColumn<QString>("posicion");
        QTest::addColumn<QString>("resultado");
        QTest::addColumn<QStringList>("textos");
        QTest::addColumn<QStringList>("aperturas");
        // A full position has no openings of its own; its continuation line "con teclado" comes
        // with an empty caption.
        QTest::newRow("posicion completa")
            << "8471.30.19.00"
            << "8471.30.19.00"
            << QStringList{"84|Maquinas y aparatos mecanicos.",
                           "8471|Maquinas automaticas para tratamiento de datos.",
                           "8471.30|- Portatiles, de peso inferior o igual a 10 kg:",
                           "8471.30.19.00|--- Las demas", "|con teclado"}
            << QStringList{};
        // The blanks of the input mask are dropped and the leading part "8471.30" is what gets
        // looked up; a continuation row in the openings list keeps its position in Dato with an
        // empty caption.
        QTest::newRow("parte inicial del campo")
            << "8471.30.  .  "
            << "8471.30"
            << QStringList{"84|Maquinas y aparatos mecanicos.",
                           "8471|Maquinas automaticas para tratamiento de datos.",
                           "8471.30|- Portatiles, de peso inferior o igual a 10 kg:"}
            << QStringList{"8471.30.12.00|8471.30.12.00|--- Con pantalla pequena",
                           "8471.30.19.00|8471.30.19.00|--- Las demas", "8471.30.19.00||con teclado"};
        // "0101.21.00.00" has no text of its own, so the result is its parent "0101.21", whose
        // openings list its children.
        QTest::newRow("sin texto propio: su padre")
            << "0101.21.00.00"
            << "0101.21"
            << QStringList{"01|Animales vivos.", "0101|Caballos, asnos, mulos y burdeganos, vivos.",
                           "0101.2|- Caballos:", "0101.21|-- Reproductores de raza pura, con certificado",
                           "|de origen"}
            << QStringList{"0101.21.00.10|0101.21.00.10|--- De carrera"};
        QTest::newRow("capitulo") << "01"
                                  << "01" << QStringList{"01|Animales vivos."}
                                  << QStringList{"0101|0101|Caballos, asnos, mulos y burdeganos, vivos.",
                                                 "0102|0102|Animales vivos de la especie bovina."};
        // Chapter 97 has no texts: the result is empty and both lists end up empty.
        QTest::newRow("capitulo sin textos") << "9701.10.00.00"
                                             << "" << QStringList{} << QStringList{};
    }
    void listas_de_una_posicion()
    {
        QFETCH(QString, posicion);
        Glosas g(db.get());
        data::FilasMemoria textos, aperturas;
        // The lists start with stale rows, so the expected contents show that both are replaced,
        // even when nothing is found.
        textos.Add({QStringLiteral("viejo"), QStringLiteral("texto")});
        aperturas.Add({QStringLiteral("vieja"), QStringLiteral("apertura")});
        QTEST(g.cargo_glosas_y_aperturas(posicion, textos, aperturas, QDate(2024, 6, 1)), "resultado");
        QTEST(filas(textos, false), "textos");
        QTEST(filas(aperturas, true), "aperturas");
    }

    // Without a chapter number the search stops before touching the openings list.
    void posicion_sin_capitulo_data()
    {
        QTest::addColumn<QString>("posicion");
        // Blank fields, letters, chapter "00" and a sign all count as having no chapter.
        QTest::newRow("campo vacio") << "    .  .  .  ";
        QTest::newRow("letras") << "ab71.30.00.00";
        QTest::newRow("capitulo 00") << "0012.00.00.00";
        QTest::newRow("signo") << "-1";
    }
    void posicion_sin_capitulo()
    {
        QFETCH(QString, posicion);
        Glosas g(db.get());
        data::FilasMemoria textos, aperturas;
        textos.Add({QStringLiteral("viejo"), QStringLiteral("texto")});
        aperturas.Add({QStringLiteral("vieja"), QStringLiteral("apertura")});
        data::sql_log_todo(true);
        data::sql_log_clear();
        // The search returns empty and clears the texts, but leaves the openings list as it was,
        // runs no statement and records no chapter.
        QCOMPARE(g.cargo_glosas_y_aperturas(posicion, textos, aperturas, QDate(2024, 6, 1)), QString());
        QCOMPARE(textos.Count(), 0);
        QCOMPARE(filas(aperturas, false), QStringList{"vieja|apertura"});
        QCOMPARE(data::sql_log_sentencias(), QStringList{});
        QCOMPARE(g.capitulo, QString());
    }

    // The chapter's tree is read once and reused while the chapter does not change, whatever the date.
    void capitulo_en_memoria()
    {
        Glosas g(db.get());
        data::FilasMemoria textos, aperturas;
        data::sql_log_todo(true);
        data::sql_log_clear();
        // On this earlier date 0102.2 still has its expired text, and the tree is cached as
        // chapter "01".
        QCOMPARE(g.cargo_glosas_y_aperturas(QStringLiteral("0102"), textos, aperturas, QDate(2005, 1, 1)),
                 QStringLiteral("0102"));
        QCOMPARE(filas(aperturas, false), QStringList{"0102.2|- Bovinos domesticos (texto vencido)"});
        QCOMPARE(g.capitulo, QStringLiteral("01"));
        // Both calls stay in chapter 01 with a later date, so the cached tree is reused: still one
        // read, and the openings still show the 2005 row.
        g.cargo_glosas_y_aperturas(QStringLiteral("0101.2"), textos, aperturas, QDate(2024, 6, 1));
        g.cargo_glosas_y_aperturas(QStringLiteral("0102"), textos, aperturas, QDate(2024, 6, 1));
        QCOMPARE(consultas_de_capitulo(), 1);
        QCOMPARE(aperturas.Count(), 1);
        // Another chapter, then back: the texts are read again on the new date.
        g.cargo_glosas_y_aperturas(QStringLiteral("8471"), textos, aperturas, QDate(2024, 6, 1));
        QCOMPARE(g.capitulo, QStringLiteral("84"));
        g.cargo_glosas_y_aperturas(QStringLiteral("0102"), textos, aperturas, QDate(2024, 6, 1));
        // The three reads are chapter 01, chapter 84, and chapter 01 again; on the 2024 date the
        // expired 0102.2 text no longer appears.
        QCOMPARE(consultas_de_capitulo(), 3);
        QCOMPARE(aperturas.Count(), 0);
        // The chapter read filters on the position prefix and compares both date bounds in
        // yyyyMMdd form, ordered by pos and item.
        QCOMPARE(data::sql_log_sentencias().first(),
                 QStringLiteral("select * from D0000032 where \npos like '01%'\nand desde<='20050101'\n"
                                "and hasta>='20050101'\norder by pos,item"));
    }

    void existe_posicion_data()
    {
        QTest::addColumn<QString>("posicion");
        QTest::addColumn<bool>("esperado");
        QTest::newRow("parte inicial con texto") << "0101.21" << true;
        QTest::newRow("posicion con texto") << "8471.30.19.00" << true;
        // A text that is no longer in force counts as no text.
        QTest::newRow("texto vencido") << "0102.2" << false;
        QTest::newRow("sin texto") << "0101.21.00.00" << false;
        QTest::newRow("campo vacio") << "    .  .  .  " << false;
        // A field with a quote in it finds nothing.
        QTest::newRow("comilla") << "0101.21' or '1'='1" << false;
    }
    void existe_posicion()
    {
        QFETCH(QString, posicion);
        Glosas g(db.get());
        QTEST(g.existe_posicion(posicion), "esperado");
    }

    void saco_invalidos_data()
    {
        QTest::addColumn<QString>("posicion");
        QTest::addColumn<QString>("esperado");
        // saco_invalidos drops mask blanks and the empty groups after them, keeping the filled
        // groups up to the last digit.
        QTest::newRow("vacia") << "    .  .  .  "
                               << "";
        QTest::newRow("dos grupos") << "8471.30.  .  "
                                    << "8471.30";
        QTest::newRow("capitulo") << "84  .  .  .  "
                                  << "84";
        QTest::newRow("partida") << "8471.  .  .  "
                                 << "8471";
        QTest::newRow("completa") << "8471.30.19.00"
                                  << "8471.30.19.00";
        // Anything beyond 13 characters is cut off, so "8471.30.19.0012" becomes "8471.30.19.00".
        QTest::newRow("mas de 13") << "8471.30.19.0012"
                                   << "8471.30.19.00";
        // The last group is kept even when it holds a single digit.
        QTest::newRow("digito suelto") << "8471.3 .  .  "
                                       << "8471.3";
    }
    void saco_invalidos()
    {
        QFETCH(QString, posicion);
        QTEST(Glosas::saco_invalidos(posicion), "esperado");
    }

    void doy_texto_data()
    {
        QTest::addColumn<QString>("posicion");
        QTest::addColumn<QString>("esperado");
        // doy_texto starts with 19 blanks, then each level's text, each preceded by a space and
        // separated by ";". A continuation line is joined to its text with a space, as in "con
        // certificado de origen".
        const QString blancos(19, QLatin1Char(' '));
        QTest::newRow("posicion completa")
            << "0101.21.00.10"
            << blancos + " Animales vivos.; Caballos, asnos, mulos y burdeganos, vivos.; - Caballos:;"
                         " -- Reproductores de raza pura, con certificado de origen; --- De carrera";
        // A short text gives each of its leading parts once.
        QTest::newRow("partida") << "0101"
                                 << blancos + " Animales vivos.; Caballos, asnos, mulos y burdeganos, vivos.";
        QTest::newRow("sin textos") << "9701" << blancos;
    }
    void doy_texto()
    {
        QFETCH(QString, posicion);
        QFETCH(QString, esperado);
        Glosas g(db.get());
        // doy_texto returns bytes, so the expected text is compared in Latin-1.
        QCOMPARE(g.doy_texto(posicion, QDate(2024, 6, 1)), esperado.toLatin1());
    }

    void doy_texto_final()
    {
        Glosas g(db.get());
        // Only the position's own first text line comes back, without its continuation "de
        // origen"; an expired text and a position without text both give empty.
        QCOMPARE(g.doy_texto_final(QStringLiteral("0101.21")),
                 QStringLiteral("-- Reproductores de raza pura, con certificado"));
        QCOMPARE(g.doy_texto_final(QStringLiteral("0102.2")), QString());
        QCOMPARE(g.doy_texto_final(QStringLiteral("9701")), QString());
    }
};

QTEST_GUILESS_MAIN(TestObGlosas)
#include "test_glosas.moc"
