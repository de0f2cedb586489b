// The import's rules that need no database: positions, numbers, line status, error list, buttons.
#include "workbench/reglas.h"

#include <QTest>

using namespace workbench;

class TestReglas : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void positionLayout_data()
    {
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("ncm");
        QTest::addColumn<bool>("completa");
        QTest::newRow("ten digits") << "8517627700"
                                    << "8517.62.77.00" << true;
        QTest::newRow("nine digits") << "101210000"
                                     << "0101.21.00.00" << true;
        QTest::newRow("eight digits") << "85176277"
                                      << "8517.62.77." << false;
        QTest::newRow("written with points") << "8517.62.77"
                                             << "8517..6.2..77" << false;
        QTest::newRow("empty") << ""
                               << "..." << false;
        QTest::newRow("extra digits dropped") << "851762770099"
                                              << "8517.62.77.00" << true;
        QTest::newRow("letters") << "85A7627700"
                                 << "85A7.62.77.00" << false;
    }
    void positionLayout()
    {
        QFETCH(QString, codigo);
        QFETCH(QString, ncm);
        QFETCH(bool, completa);
        QCOMPARE(formato_ncm(codigo), ncm);
        QCOMPARE(posicion_completa(ncm), completa);
    }

    void workbookNumbers_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<double>("valor");
        QTest::addColumn<bool>("ok");
        QTest::newRow("regional decimal comma") << "1234,5" << 1234.5 << true;
        QTest::newRow("whole") << "12" << 12.0 << true;
        QTest::newRow("thousands point") << "2.500" << 0.0 << false;
        QTest::newRow("point and comma") << "1.234,56" << 0.0 << false;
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
        bool conv = !ok;
        QCOMPARE(numero_excel(texto, &conv), valor);
        QCOMPARE(conv, ok);
    }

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
        QTest::newRow("changed, full")
            << true << 5 << true << true << true << true << 4
            << "NCM de mercaderia (8517.62.77.90) distinto a NCM del excel (8517.62.77.10)";
        QTest::newRow("changed, eight digits")
            << true << 5 << true << false << true << true << 4
            << "NCM de mercaderia (8517.62.77) distinto a NCM del excel (8517.62.77.10)";
        QTest::newRow("invalid position")
            << false << 0 << false << true << true << true << 3 << "NCM Invalido";
        QTest::newRow("origin wins") << false << 0 << false << true << false << true << 3
                                     << "Pais de Origen Invalido";
        QTest::newRow("quantity blocks")
            << true << 5 << false << true << true << false << 3 << "Cantidad Invalida";
    }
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
        it.error = QStringLiteral("viejo");
        QCOMPARE(valido_item(it), status);
        QCOMPARE(it.cod_error, status);
        QCOMPARE(it.error, error);
    }

    void correctedOriginKeepsPositionError()
    {
        LineaImportada it;
        it.ncm_valido = false;
        it.origen_valido = false;
        valido_item(it);
        QCOMPARE(it.error, QStringLiteral("Pais de Origen Invalido"));
        it.origen_valido = true;
        QCOMPARE(valido_item(it), 3);
        QCOMPARE(it.error, QStringLiteral("NCM Invalido"));
    }

    void errorListAndButtons()
    {
        FacturaImportada f;
        for (int i = 0; i < 5; ++i) {
            LineaImportada& it = f.lineas.add();
            it.ncm_valido = true;
            it.origen_valido = true;
        }
        QCOMPARE(habilito_botones(f).ingresar, true);
        QCOMPARE(habilito_botones(f).errores, false);
        f.lineas.get_item(1).ncm_valido = false;
        f.lineas.get_item(4).origen_valido = false;
        for (int i = 0; i < 5; ++i)
            valido_item(f.lineas.get_item(i));
        QCOMPARE(texto_errores(f),
                 QStringLiteral("Item: 2 - NCM Invalido\rItem: 5 - Pais de Origen Invalido\r"));
        QCOMPARE(habilito_botones(f).ingresar, false);
        QCOMPARE(habilito_botones(f).errores, true);
        f.existe = true;
        QCOMPARE(habilito_botones(f).ingresar, false);
        QCOMPARE(habilito_botones(f).errores, true);
    }

    void buttons_data()
    {
        QTest::addColumn<bool>("existe");
        QTest::addColumn<int>("status"); // of the one line; 0 = no line
        QTest::addColumn<bool>("ingresar");
        QTest::addColumn<bool>("errores");
        QTest::newRow("new, no lines") << false << 0 << true << false;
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
        if (status) {
            LineaImportada& it = f.lineas.add();
            it.ncm_valido = status != 3;
            it.origen_valido = true;
            it.mercaderia = status == 4 ? 9 : 0;
            it.ncm_cambiado = status == 4;
            valido_item(it);
            QCOMPARE(it.cod_error, status);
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
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Uruguay));
        const QStringList c = columnas_item(6, it);
        QLocale::setDefault(QLocale::c());
        QCOMPARE(c.size(), 9);
        QCOMPARE(c[0], QStringLiteral("007"));
        QCOMPARE(c[5], QStringLiteral("X"));
        QCOMPARE(c[6], QStringLiteral("  12.000"));
        QCOMPARE(c[7], QStringLiteral(" 1234.50"));
        QCOMPARE(numero_pagina(1000), QStringLiteral("1000"));
    }
};

QTEST_GUILESS_MAIN(TestReglas)
#include "test_reglas.moc"
