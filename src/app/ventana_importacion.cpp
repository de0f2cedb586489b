#include "app/ventana_importacion.h"

#include "app/dialogo_columnas.h"
#include "app/dialogo_origen.h"
#include "app/dialogo_primer_inicio.h"
#include "app/dialogo_referencia_pais.h"
#include "app/estilo.h"
#include "app/iconos_estado.h"
#include "app/lista_combo.h"
#include "app/navegador_arancel.h"
#include "app/pantalla.h"
#include "app/reporte_ventanas.h"
#include "app/ventana_errores.h"
#include "app/ventana_guia.h"
#include "app/ventana_historial.h"
#include "app/version.h"
#include "data/error_base_datos.h"
#include "util/errores.h"
#include "util/registro.h"
#include "util/textos.h"
#include "workbench/columnas_proveedor.h"
#include "workbench/contexto.h"
#include "workbench/historial.h"
#include "workbench/importador.h"
#include "workbench/primer_inicio.h"
#include "workbench/reglas.h"
#include "workbook/libro.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenuBar>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <memory>

#include <algorithm>

namespace app
{

namespace
{

QFrame* panel(QWidget* parent, const char* name)
{
    auto* f = new QFrame(parent);
    f->setObjectName(QLatin1String(name));
    f->setFrameShape(QFrame::NoFrame); // no outer bevel
    return f;
}

void selecciono(QComboBox* c, const QString& texto)
{
    c->setCurrentIndex(texto.isEmpty() ? -1 : c->findText(texto, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

QString texto_deshecha()
{
    return QStringLiteral("Ingreso deshecho: vuelva a Procesar");
}

// A line's status icon, and every problem of it over the whole row.
void pinto_estado(QTreeWidgetItem* fila, const workbench::LineaImportada& it)
{
    fila->setIcon(0, icono_estado(it.estado));
    const QString problemas = workbench::texto_problemas(it);
    for (int k = 0; k < fila->columnCount(); ++k)
        fila->setToolTip(k, problemas);
}

} // namespace

VentanaImportacion::VentanaImportacion(workbench::Contexto& contexto, QWidget* parent)
    : QMainWindow(parent), m_contexto(contexto)
{
    setObjectName(QStringLiteral("ventana_importacion"));
    setWindowTitle(QStringLiteral("Importador de Facturas - Velmora"));
    crear_controles();
    resize(890, 437 + menuBar()->sizeHint().height() + statusBar()->sizeHint().height());
    ajusto_a_pantalla(this);
    inicio();
}

VentanaImportacion::~VentanaImportacion() = default;

void VentanaImportacion::crear_controles()
{
    auto* mb = menuBar();
    mb->setObjectName(QStringLiteral("menu_principal"));
    QMenu* archivo = mb->addMenu(QStringLiteral("&Archivo"));
    QMenu* refs = archivo->addMenu(QStringLiteral("Re&ferencias"));
    accion_referencias_pais = refs->addAction(QStringLiteral("&Paises…"));
    accion_referencias_pais->setObjectName(QStringLiteral("accion_referencias_pais"));
    QAction* accion_elegir = archivo->addAction(QStringLiteral("&Elegir el libro…"));
    accion_elegir->setObjectName(QStringLiteral("accion_elegir_archivo"));
    accion_elegir->setShortcut(QKeySequence::Open);
    connect(accion_elegir, &QAction::triggered, this, &VentanaImportacion::busco_archivo);
    QAction* accion_procesar = archivo->addAction(QStringLiteral("&Procesar"));
    accion_procesar->setObjectName(QStringLiteral("accion_procesar"));
    accion_procesar->setShortcut(Qt::Key_F5);
    connect(accion_procesar, &QAction::triggered, this, &VentanaImportacion::proceso);
    QAction* accion_columnas = archivo->addAction(QStringLiteral("Co&lumnas…"));
    accion_columnas->setObjectName(QStringLiteral("accion_columnas"));
    connect(accion_columnas, &QAction::triggered, this, [this] { abro_columnas(); });
    // From one invoice's page to the next without leaving the lines (the list would take the
    // tab widget's own Ctrl+PgDown).
    QAction* accion_siguiente = archivo->addAction(QStringLiteral("Factura si&guiente"));
    accion_siguiente->setObjectName(QStringLiteral("accion_factura_siguiente"));
    accion_siguiente->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_PageDown), QKeySequence(Qt::CTRL | Qt::Key_Tab)});
    connect(accion_siguiente, &QAction::triggered, this, [this] { paso_de_factura(1); });
    QAction* accion_anterior = archivo->addAction(QStringLiteral("Factura an&terior"));
    accion_anterior->setObjectName(QStringLiteral("accion_factura_anterior"));
    accion_anterior->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_PageUp), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab)});
    connect(accion_anterior, &QAction::triggered, this, [this] { paso_de_factura(-1); });
    QAction* accion_arancel = archivo->addAction(QStringLiteral("Ara&ncel…"));
    accion_arancel->setObjectName(QStringLiteral("accion_arancel"));
    accion_arancel->setShortcut(Qt::CTRL | Qt::Key_T);
    connect(accion_arancel, &QAction::triggered, this, &VentanaImportacion::abro_arancel);
    QAction* accion_historial = archivo->addAction(QStringLiteral("&Historial…"));
    accion_historial->setObjectName(QStringLiteral("accion_historial"));
    accion_historial->setShortcut(Qt::CTRL | Qt::Key_H);
    connect(accion_historial, &QAction::triggered, this, [this] {
        if (m_ocupado) return;
        VentanaHistorial v(m_contexto, this);
        connect(&v, &VentanaHistorial::deshecho, this, &VentanaImportacion::sigo_deshecho);
        v.exec();
    });
    archivo->addSeparator();
    accion_reintentar = archivo->addAction(QStringLiteral("Reintentar la &conexión"));
    accion_reintentar->setObjectName(QStringLiteral("accion_reintentar"));
    // What the first start offered, for a clerk who answered "Ahora no" there.
    QAction* accion_bases = archivo->addAction(QStringLiteral("&Bases de datos…"));
    accion_bases->setObjectName(QStringLiteral("accion_bases"));
    connect(accion_bases, &QAction::triggered, this, [this] {
        if (m_ocupado) return;
        DialogoPrimerInicio d(this);
        if (d.exec() == QDialog::Accepted) reintento_conexiones();
    });
    archivo->addSeparator();
    QAction* accion_salir = archivo->addAction(QStringLiteral("&Salir"));
    accion_salir->setObjectName(QStringLiteral("accion_salir"));
    accion_salir->setShortcut(QKeySequence::Quit);
    connect(accion_salir, &QAction::triggered, this, &QWidget::close);
    QMenu* ayuda = mb->addMenu(QStringLiteral("A&yuda"));
    QAction* accion_guia = ayuda->addAction(QStringLiteral("&Guía del usuario"));
    accion_guia->setObjectName(QStringLiteral("accion_guia"));
    accion_guia->setShortcut(QKeySequence::HelpContents);
    connect(accion_guia, &QAction::triggered, this, [this] {
        VentanaGuia(workbench::archivo_del_programa(QStringLiteral("docs/guia.md")), this).exec();
    });
    QAction* accion_acerca_de = ayuda->addAction(QStringLiteral("&Acerca de"));
    accion_acerca_de->setObjectName(QStringLiteral("accion_acerca_de"));
    connect(accion_acerca_de, &QAction::triggered, this, &VentanaImportacion::acerca_de);

    menu_lineas = new QMenu(this);
    menu_lineas->setObjectName(QStringLiteral("menu_lineas"));
    accion_corregir_ncm = menu_lineas->addAction(QStringLiteral("Modificar &NCM…"));
    accion_corregir_ncm->setObjectName(QStringLiteral("accion_corregir_ncm"));
    accion_corregir_origen = menu_lineas->addAction(QStringLiteral("Modificar &Origen…"));
    accion_corregir_origen->setObjectName(QStringLiteral("accion_corregir_origen"));

    auto* central = new QWidget(this);
    auto* v = new QVBoxLayout(central);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);

    QFrame* p1 = panel(central, "panel_eleccion");
    p1->setAutoFillBackground(true);
    QPalette pal = p1->palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::Active, QPalette::Highlight));
    pal.setColor(QPalette::WindowText, pal.color(QPalette::Active, QPalette::HighlightedText));
    // The focus ring and the fields' selection are drawn in the highlight colour: on a panel of
    // that colour they would vanish.
    pal.setColor(QPalette::Highlight, pal.color(QPalette::Active, QPalette::Highlight).darker(170));
    p1->setPalette(pal);
    auto* h = new QHBoxLayout(p1);
    h->setContentsMargins(8, 8, 8, 8);
    auto* g = new QGridLayout();
    g->setHorizontalSpacing(8);
    g->setVerticalSpacing(6);
    auto label = [&](const char* text, QWidget* buddy) {
        auto* l = new QLabel(QString::fromUtf8(text), p1);
        l->setBuddy(buddy);
        return l;
    };
    proveedores = new QComboBox(p1);
    proveedores->setObjectName(QStringLiteral("proveedores"));
    proveedores->setEditable(false);
    proveedores->setMinimumWidth(200);
    proveedores->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    archivo_excel = new QLineEdit(p1);
    archivo_excel->setObjectName(QStringLiteral("archivo_excel"));
    archivo_excel->setMinimumWidth(200);
    boton_elegir_archivo = new QToolButton(p1);
    boton_elegir_archivo->setObjectName(QStringLiteral("boton_elegir_archivo"));
    boton_elegir_archivo->setText(QStringLiteral("..."));
    boton_elegir_archivo->setToolTip(QStringLiteral("Elegir el libro (Ctrl+O)"));
    monedas = new QComboBox(p1);
    monedas->setObjectName(QStringLiteral("monedas"));
    monedas->setEditable(false);
    monedas->setMinimumWidth(150);
    monedas->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    condicion = new QLineEdit(QStringLiteral("FOB"), p1);
    condicion->setObjectName(QStringLiteral("condicion"));
    condicion->setMaxLength(3);
    condicion->setFixedWidth(condicion->fontMetrics().horizontalAdvance(QStringLiteral("WWWW")) + 12);
    lugar = new QLineEdit(p1);
    lugar->setObjectName(QStringLiteral("lugar"));
    lugar->setMinimumWidth(150);

    g->addWidget(label("&Proveedor:", proveedores), 0, 0);
    g->addWidget(proveedores, 0, 1, 1, 3);
    g->addWidget(label("Archivo E&xcel:", archivo_excel), 1, 0);
    auto* fileRow = new QHBoxLayout();
    fileRow->setSpacing(2);
    fileRow->addWidget(archivo_excel, 1);
    fileRow->addWidget(boton_elegir_archivo);
    g->addLayout(fileRow, 1, 1, 1, 3);
    g->addWidget(label("&Moneda:", monedas), 2, 0);
    g->addWidget(monedas, 2, 1);
    g->addWidget(label("&Condicion:", condicion), 2, 2, Qt::AlignRight);
    g->addWidget(condicion, 2, 3, Qt::AlignLeft);
    g->addWidget(label("&Lugar:", lugar), 3, 0);
    g->addWidget(lugar, 3, 1, 1, 3);
    // The fields widen with the window up to a width that still reads as one form.
    g->setColumnStretch(1, 1);
    auto* formulario = new QWidget(p1);
    formulario->setLayout(g);
    formulario->setMaximumWidth(720);
    h->addWidget(formulario, 1);

    QFrame* p3 = panel(p1, "panel_procesar");
    auto* p3l = new QVBoxLayout(p3);
    boton_procesar = new QPushButton(QStringLiteral("P&rocesar"), p3);
    boton_procesar->setObjectName(QStringLiteral("boton_procesar"));
    boton_procesar->setToolTip(QStringLiteral("Leer el libro y revisar sus líneas (F5)"));
    boton_procesar->setMinimumSize(121, 49);
    p3l->addWidget(boton_procesar, 0, Qt::AlignCenter);
    h->addStretch(0);
    h->addWidget(p3);
    v->addWidget(p1);

    paginas = new QTabWidget(central);
    paginas->setObjectName(QStringLiteral("paginas"));
    v->addWidget(paginas, 1);

    QFrame* p2 = panel(central, "panel_barras");
    p2->setFixedHeight(25);
    auto* p2l = new QVBoxLayout(p2);
    p2l->setContentsMargins(0, 2, 0, 2);
    p2l->setSpacing(1);
    p2l->addStretch();
    barra_total = new QProgressBar(p2);
    barra_total->setObjectName(QStringLiteral("barra_total"));
    barra_detalle = new QProgressBar(p2);
    barra_detalle->setObjectName(QStringLiteral("barra_detalle"));
    for (QProgressBar* b : {barra_total, barra_detalle}) {
        b->setFixedHeight(9);
        b->setTextVisible(false);
        b->hide();
        p2l->addWidget(b);
    }
    v->addWidget(p2);
    setCentralWidget(central);

    statusBar()->setObjectName(QStringLiteral("barra_estado"));
    etiqueta_conexiones = new QLabel(this);
    etiqueta_conexiones->setObjectName(QStringLiteral("etiqueta_conexiones"));
    statusBar()->addWidget(etiqueta_conexiones, 1);
    boton_reintentar = new QPushButton(QStringLiteral("Reinten&tar"), this);
    boton_reintentar->setObjectName(QStringLiteral("boton_reintentar"));
    boton_reintentar->hide();
    statusBar()->addPermanentWidget(boton_reintentar);
    connect(boton_reintentar, &QPushButton::clicked, this, &VentanaImportacion::reintento_conexiones);
    connect(accion_reintentar, &QAction::triggered, this, &VentanaImportacion::reintento_conexiones);

    connect(boton_elegir_archivo, &QToolButton::clicked, this, &VentanaImportacion::busco_archivo);
    connect(boton_procesar, &QPushButton::clicked, this, &VentanaImportacion::proceso);
    connect(archivo_excel, &QLineEdit::returnPressed, this, &VentanaImportacion::proceso);
    connect(accion_referencias_pais, &QAction::triggered, this, &VentanaImportacion::abro_referencias_pais);
    connect(menu_lineas, &QMenu::aboutToShow, this, &VentanaImportacion::preparo_menu_lineas);
    connect(accion_corregir_ncm, &QAction::triggered, this, &VentanaImportacion::corrijo_ncm);
    connect(accion_corregir_origen, &QAction::triggered, this, &VentanaImportacion::corrijo_origen);
    // A supplier other than the one the pages were checked against cannot be saved under; nor can
    // a page without a currency.
    const auto reviso_paginas = [this] {
        if (!m_ocupado)
            for (PaginaFactura& p : m_paginas)
                habilito_botones(p);
    };
    connect(proveedores, &QComboBox::currentTextChanged, this, reviso_paginas);
    connect(monedas, &QComboBox::currentIndexChanged, this, reviso_paginas);
}

void VentanaImportacion::inicio()
{
    muestro_conexiones();
    m_imp = std::make_unique<workbench::Importador>(m_contexto);
    cargo_listas();

    selecciono(proveedores, util::leo_registro(QStringLiteral("PROVEEDOR")));
    selecciono(monedas, util::leo_registro(QStringLiteral("MONEDA")));
    lugar->setText(util::leo_registro(QStringLiteral("LUGAR")));
    // The last workbook, where it still is: the next one usually sits in the same folder.
    const QString ultimo = util::leo_registro(QStringLiteral("ARCHIVO"));
    if (!ultimo.isEmpty() && QFileInfo(ultimo).isFile()) archivo_excel->setText(ultimo);
    const QString cond = util::leo_registro(QStringLiteral("CONDICION"));
    if (!cond.isEmpty()) condicion->setText(cond);
}

void VentanaImportacion::muestro_conexiones()
{
    const workbench::Conexiones& c = m_contexto.conexiones();
    etiqueta_conexiones->setText(c.estado());
    etiqueta_conexiones->setToolTip(c.motivos());
    boton_reintentar->setVisible(!c.abiertas());
    accion_reintentar->setEnabled(!c.abiertas());
}

void VentanaImportacion::reintento_conexiones()
{
    if (m_ocupado) return;
    if (m_contexto.conexiones().abiertas()) return;
    const QString proveedor = proveedores->currentText();
    const QString moneda = monedas->currentText();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool abrio = m_contexto.reintento();
    QApplication::restoreOverrideCursor();
    if (abrio) {
        // The catalogues were created anew: nothing read through the old ones is kept.
        m_facturas.Clear();
        quito_paginas();
        m_proveedor = 0;
        m_imp = std::make_unique<workbench::Importador>(m_contexto);
        cargo_listas();
        selecciono(proveedores, proveedor);
        selecciono(monedas, moneda);
    }
    muestro_conexiones();
    if (!m_contexto.conexiones().abiertas())
        statusBar()->showMessage(m_contexto.conexiones().motivos().section(QLatin1Char('\n'), 0, 0), 10000);
}

bool VentanaImportacion::conexiones_listas()
{
    if (m_contexto.conexiones().abiertas()) return true;
    reintento_conexiones();
    if (m_contexto.conexiones().abiertas()) return true;
    error_con_detalles(this, m_contexto.conexiones().motivos(), m_contexto.conexiones().motivos(true));
    return false;
}

void VentanaImportacion::abro_arancel()
{
    if (m_ocupado) return;
    NavegadorArancel w(m_contexto, this);
    w.exec();
}

void VentanaImportacion::acerca_de()
{
    QMessageBox::about(this, QStringLiteral("Acerca de"),
                       QStringLiteral("Importador de Facturas - Velmora\n\n") + texto_version());
}

void VentanaImportacion::guardo_elecciones()
{
    if (m_cerrado) return;
    m_cerrado = true;
    util::escribo_registro(QStringLiteral("PROVEEDOR"), proveedores->currentText());
    util::escribo_registro(QStringLiteral("MONEDA"), monedas->currentText());
    util::escribo_registro(QStringLiteral("LUGAR"), lugar->text());
    util::escribo_registro(QStringLiteral("CONDICION"), condicion->text());
    util::escribo_registro(QStringLiteral("ARCHIVO"), archivo_excel->text().trimmed());
}

void VentanaImportacion::cargo_listas()
{
    const workbench::ListasPrincipales listas = workbench::cargo_listas(m_contexto.catalogos());
    lleno_combo(proveedores, listas.proveedores);
    lleno_combo(monedas, listas.monedas, Eleccion::la_unica);
    // Suppliers that share a name are told apart by their code; the name itself is kept beside.
    QHash<QString, int> veces;
    for (int i = 0; i < proveedores->count(); ++i)
        ++veces[proveedores->itemText(i)];
    for (int i = 0; i < proveedores->count(); ++i) {
        const QString nombre = proveedores->itemText(i);
        proveedores->setItemData(i, nombre, kRolNombreProveedor);
        if (veces.value(nombre) > 1)
            proveedores->setItemText(i, QStringLiteral("%1 (código %2)")
                                            .arg(nombre, QString::number(proveedores->itemData(i).toInt())));
    }
}

QString VentanaImportacion::nombre_proveedor(int indice) const
{
    return indice < 0 ? QString() : proveedores->itemData(indice, kRolNombreProveedor).toString();
}

QString VentanaImportacion::elijo_archivo(const QString& tipo)
{
    QString filtro;
    if (tipo == QLatin1String("X"))
        filtro = QString::fromUtf8(workbook::FILTROS_LIBRO);
    else if (tipo == QLatin1String("P"))
        filtro = QStringLiteral("Acrobat Pdf Files (*.pdf)");
    return QFileDialog::getOpenFileName(this, QString(), QFileInfo(archivo_excel->text()).absolutePath(),
                                        filtro);
}

void VentanaImportacion::busco_archivo()
{
    const QString f = elijo_archivo(QStringLiteral("X"));
    if (!f.isEmpty()) archivo_excel->setText(f);
}

void VentanaImportacion::pongo_ocupado(bool on)
{
    m_ocupado = on;
    boton_procesar->setEnabled(!on);
    boton_elegir_archivo->setEnabled(!on);
    proveedores->setEnabled(!on);
    monedas->setEnabled(!on);
    menuBar()->setEnabled(!on);
    for (int i = 0; i < paginas->count(); ++i) {
        QWidget* pag = paginas->widget(i);
        pag->setEnabled(!on);
    }
    if (on) {
        barra_total->setValue(0);
        barra_detalle->setValue(0);
        barra_total->show();
        barra_detalle->show();
    } else {
        barra_total->hide();
        barra_detalle->hide();
    }
}

namespace
{

workbench::Progreso progreso(QProgressBar* b1, QProgressBar* b2)
{
    workbench::Progreso p;
    p.barra_total = [b1](int v) {
        if (b1->value() != v) {
            b1->setValue(v);
            b1->repaint();
        }
    };
    p.barra_detalle = [b2](int v) {
        if (b2->value() != v) {
            b2->setValue(v);
            b2->repaint();
        }
    };
    // Pending events every 50 ms at most: once per line they cost more than the line itself.
    p.eventos = [reloj = std::make_shared<QElapsedTimer>()] {
        if (reloj->isValid() && reloj->elapsed() < 50) return;
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        reloj->start();
    };
    return p;
}

} // namespace

void error_box(QWidget* parent, const QString& texto)
{
    QMessageBox::critical(parent, QStringLiteral("Error"), texto, QMessageBox::Ok);
}

void VentanaImportacion::quito_paginas()
{
    m_paginas.clear();
    while (paginas->count() > 0) {
        QWidget* w = paginas->widget(0);
        paginas->removeTab(0);
        delete w;
    }
}

void VentanaImportacion::proceso()
{
    if (m_ocupado) return;
    if (!conexiones_listas()) return;
    const int idx = proveedores->currentIndex();
    if (idx < 0) {
        error_box(this, QStringLiteral("Falta seleccionar el proveedor"));
        proveedores->setFocus();
        return;
    }
    const int prov = proveedores->itemData(idx).toInt();
    const QString path = archivo_excel->text().trimmed();
    if (path.isEmpty()) {
        error_box(this, QStringLiteral("Falta seleccionar el archivo"));
        archivo_excel->setFocus();
        return;
    }
    if (!QFileInfo(path).isFile()) {
        // The pages of the last file would pass for this one's.
        m_facturas.Clear();
        quito_paginas();
        m_proveedor = 0;
        m_nombre_proveedor.clear();
        error_box(this, QStringLiteral("No se encontró el archivo «%1»").arg(QDir::toNativeSeparators(path)));
        archivo_excel->setFocus();
        return;
    }
    // Nothing of a previous import survives a new reading, also when the reading fails: its pages
    // nor what the status bar said of it.
    statusBar()->clearMessage();
    m_facturas.Clear();
    quito_paginas();
    m_proveedor = 0;
    m_nombre_proveedor.clear();
    pongo_ocupado(true);
    try {
        m_imp->leo_libro(path, prov, workbench::disposicion_proveedor(m_contexto.dua(), prov), m_facturas,
                         progreso(barra_total, barra_detalle), QDate::currentDate());
    } catch (const workbench::ErrorImportacion& e) {
        m_facturas.Clear();
        pongo_ocupado(false);
        error_box(this, e.mensaje());
        return;
    } catch (const std::exception& e) {
        m_facturas.Clear();
        pongo_ocupado(false);
        error_box(this, QString::fromUtf8(e.what()));
        return;
    }
    // Sheets whose headings contradict the supplier's layout: no page until the columns are told.
    if (!m_facturas.desajustadas.isEmpty()) {
        const QVector<workbench::HojaOmitida> desajustadas = m_facturas.desajustadas;
        m_facturas.Clear();
        pongo_ocupado(false);
        if (ofrezco_columnas(this, m_contexto, prov, proveedores->currentText(), path, desajustadas))
            proceso();
        return;
    }
    m_proveedor = prov;
    m_nombre_proveedor = proveedores->currentText();
    try {
        for (int k = 0; k < m_facturas.Count(); ++k)
            construyo_pagina(m_facturas.get_item(k));
    } catch (const std::exception& e) {
        m_facturas.Clear();
        quito_paginas();
        m_proveedor = 0;
        pongo_ocupado(false);
        error_box(this, QString::fromUtf8(e.what()));
        return;
    }
    pongo_ocupado(false);
    if (paginas->count() > 0) paginas->setCurrentIndex(0);
    paginas->repaint();
    // A worksheet that gave no page is named, so that no invoice disappears unseen.
    if (!m_facturas.omitidas.isEmpty()) {
        QString t = m_facturas.Count() == 0 ? QStringLiteral("El libro no tiene facturas.\n\n") : QString();
        t += QStringLiteral("Hojas que no se leyeron como facturas:");
        for (const workbench::HojaOmitida& h : m_facturas.omitidas)
            t += QStringLiteral("\n- %1: %2").arg(h.nombre, h.motivo);
        QMessageBox::information(this, QStringLiteral("Hojas omitidas"), t, QMessageBox::Ok);
    }
}

void VentanaImportacion::abro_columnas(const QString& hoja)
{
    if (m_ocupado || !conexiones_listas()) return;
    const int idx = proveedores->currentIndex();
    const QString path = archivo_excel->text().trimmed();
    if (idx < 0) return error_box(this, QStringLiteral("Falta seleccionar el proveedor"));
    if (!QFileInfo(path).isFile()) return error_box(this, QStringLiteral("Falta seleccionar el archivo"));
    DialogoColumnas d(m_contexto, proveedores->itemData(idx).toInt(), proveedores->currentText(), path, hoja,
                      this);
    d.exec();
}

void VentanaImportacion::construyo_pagina(workbench::FacturaImportada& f)
{
    PaginaFactura p;
    p.factura = &f;
    p.pagina = new QWidget();
    p.pagina->setObjectName(QStringLiteral("pagina"));
    auto* lay = new QVBoxLayout(p.pagina);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    auto* pan = new QFrame(p.pagina);
    auto* fila = new QHBoxLayout(pan);
    fila->setContentsMargins(24, 6, 8, 6);
    fila->setSpacing(8);
    auto* lbl = new QLabel(QStringLiteral("&Fecha:"), pan);
    p.fecha = new QLineEdit(pan);
    p.fecha->setObjectName(QStringLiteral("fecha"));
    p.fecha->setInputMask(QStringLiteral("00/00/0000;_"));
    p.fecha->setText(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    p.fecha->setFixedWidth(p.fecha->fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 12);
    lbl->setBuddy(p.fecha);
    // What the clerk checks against the paper invoice.
    double total = 0;
    for (int i = 0; i < f.lineas.Count(); ++i)
        total += f.lineas.get_item(i).valor;
    auto* resumen =
        new QLabel(QStringLiteral("%1, valor total %2")
                       .arg(util::cuento(f.lineas.Count(), QStringLiteral("línea"), QStringLiteral("líneas")),
                            QLocale().toString(total, 'f', 2)),
                   pan);
    resumen->setObjectName(QStringLiteral("resumen"));
    resumen->setMinimumWidth(0);
    resumen->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    p.estado = new QLabel(pan);
    p.estado->setObjectName(QStringLiteral("estado_factura"));
    p.boton_ingresar = new QPushButton(QStringLiteral("&Ingresar"), pan);
    p.boton_ingresar->setObjectName(QStringLiteral("boton_ingresar"));
    // The page's place in m_paginas: the buttons go with their pages in quito_paginas.
    const size_t indice = m_paginas.size();
    connect(p.boton_ingresar, &QPushButton::clicked, this, [this, indice] { ingreso(m_paginas.at(indice)); });
    m_imp->preparo(f, m_proveedor);
    p.boton_errores = new QPushButton(QStringLiteral("&Errores"), pan);
    p.boton_errores->setObjectName(QStringLiteral("boton_errores"));
    connect(p.boton_errores, &QPushButton::clicked, this, &VentanaImportacion::muestro_errores);
    fila->addWidget(lbl);
    fila->addWidget(p.fecha);
    fila->addSpacing(12);
    fila->addWidget(resumen, 1);
    fila->addWidget(p.estado);
    fila->addWidget(p.boton_ingresar);
    fila->addWidget(p.boton_errores);
    lay->addWidget(pan);
    // What the clerk must know before saving, above the lines.
    const auto aviso = [&](const QString& texto, const char* nombre) {
        if (texto.isEmpty()) return;
        auto* l = new QLabel(texto, p.pagina);
        l->setObjectName(QLatin1String(nombre));
        l->setWordWrap(true);
        l->setContentsMargins(24, 2, 8, 4);
        l->setStyleSheet(QStringLiteral("QLabel { color: #9c5700; font-weight: bold; }"));
        lay->addWidget(l);
    };
    aviso(workbench::texto_filas_no_leidas(f), "filas_no_leidas");
    aviso(workbench::texto_ya_ingresada(f), "ya_ingresada");
    aviso(workbench::texto_descripciones_recortadas(f), "descripciones_recortadas");

    auto* lv = new QTreeWidget(p.pagina);
    p.lineas = lv;
    lv->setObjectName(QStringLiteral("lineas"));
    lv->setRootIsDecorated(false);
    lv->setUniformRowHeights(true);
    lv->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lv->setSelectionBehavior(QAbstractItemView::SelectRows);
    lv->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lv->setAllColumnsShowFocus(true);
    lv->setIconSize(QSize(16, 16));
    lv->setStyleSheet(estilo_lista());
    static const struct {
        const char* caption;
        int width;
        bool right;
    } cols[] = {{"Ord.", 50, false},         {"Codigo", 100, false}, {"N.C.M.", 90, false},
                {"Descripcion", 220, false}, {"Origen", 140, false}, {"Merc.", 40, false},
                {"Cantidad", 70, true},      {"Valor", 70, true},    {"DNI", 160, false}};
    QStringList headers;
    for (const auto& c : cols)
        headers << QLatin1String(c.caption);
    lv->setHeaderLabels(headers);
    for (int i = 0; i < 9; ++i) {
        lv->setColumnWidth(i, cols[i].width);
        if (cols[i].right) lv->headerItem()->setTextAlignment(i, Qt::AlignRight | Qt::AlignVCenter);
    }
    // The description takes what the window gives; the generic name keeps a readable width.
    lv->header()->setStretchLastSection(false);
    lv->header()->setSectionResizeMode(3, QHeaderView::Stretch);
    lv->header()->setMinimumSectionSize(40);
    QList<QTreeWidgetItem*> rows;
    rows.reserve(f.lineas.Count());
    for (int i = 0; i < f.lineas.Count(); ++i) {
        const workbench::LineaImportada& it = f.lineas.get_item(i);
        auto* row = new QTreeWidgetItem(workbench::columnas_item(i, it));
        row->setTextAlignment(6, Qt::AlignRight | Qt::AlignVCenter);
        row->setTextAlignment(7, Qt::AlignRight | Qt::AlignVCenter);
        pinto_estado(row, it);
        row->setData(0, Qt::UserRole, i);
        rows << row;
    }
    lv->addTopLevelItems(rows);
    // The line numbers, positions and figures show whole, however many and however large.
    for (int k : {0, 2, 6, 7})
        ajusto_a_textos(lv, k, cols[k].width);
    lv->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(lv, &QTreeWidget::customContextMenuRequested, this,
            [this, lv](const QPoint& pos) { menu_lineas->exec(lv->viewport()->mapToGlobal(pos)); });
    // A PDF has no rows of its own to look up: the last column says where each line is in it.
    if (f.lineas.Count() > 0 && !f.lineas.get_item(0).donde.isEmpty()) {
        const int k = lv->columnCount();
        lv->setColumnCount(k + 1);
        lv->headerItem()->setText(k, QStringLiteral("En el PDF"));
        for (int i = 0; i < f.lineas.Count(); ++i)
            lv->topLevelItem(i)->setText(k, f.lineas.get_item(i).donde);
        lv->resizeColumnToContents(k);
    }
    lay->addWidget(lv, 1);
    paginas->addTab(p.pagina, f.numero);
    m_paginas.push_back(p);
    habilito_botones(m_paginas.back());
    if (f.existe) muestro_guardada(m_paginas.back());
}

void VentanaImportacion::paso_de_factura(int paso)
{
    const int n = paginas->count();
    if (n == 0) return;
    paginas->setCurrentIndex((paginas->currentIndex() + paso + n) % n);
    // The lines keep the keyboard, so that the next page is read and corrected as the last one.
    if (const PaginaFactura* p = pagina_actual()) p->lineas->setFocus();
}

void VentanaImportacion::muestro_guardada(PaginaFactura& p)
{
    // A stored invoice is shown as it was saved and is no longer corrected here.
    const workbench::FacturaImportada& f = *p.factura;
    QDate fecha;
    if (const auto& facturas = m_contexto.catalogos().factura; facturas && f.codigo_guardado > 0) {
        try {
            fecha = facturas->doy_fecha_factura(f.codigo_guardado).date();
        } catch (const data::ErrorBaseDatos&) {
            // The page still says it is stored; only its date is not known.
        }
    }
    if (fecha.isValid() && fecha.year() > 1900)
        p.fecha->setText(fecha.toString(QStringLiteral("dd/MM/yyyy")));
    p.fecha->setReadOnly(true);
    p.boton_ingresar->setEnabled(false);
    p.estado->setText(f.codigo_guardado > 0 ? QStringLiteral("Ingresada, código %1").arg(f.codigo_guardado)
                                            : QStringLiteral("Ya está en la base de datos"));
}

workbench::FacturaImportada* VentanaImportacion::factura_de_pagina(const QWidget* pagina) const
{
    for (const PaginaFactura& p : m_paginas)
        if (pagina && p.pagina == pagina) return p.factura;
    return nullptr;
}

VentanaImportacion::PaginaFactura* VentanaImportacion::pagina_actual()
{
    QWidget* actual = paginas->currentWidget();
    for (PaginaFactura& p : m_paginas)
        if (actual && p.pagina == actual) return &p;
    return nullptr;
}

bool VentanaImportacion::proveedor_vigente()
{
    return m_proveedor != 0 && proveedores->currentText() == m_nombre_proveedor;
}

void VentanaImportacion::habilito_botones(PaginaFactura& p)
{
    const workbench::EstadoBotones b = workbench::habilito_botones(*p.factura);
    p.boton_errores->setEnabled(b.errores);
    // A page is saved only under the supplier it was checked against, with a currency, and not
    // after its import was undone; the page says why "Ingresar" is off.
    QString motivo;
    if (!p.factura->existe) {
        if (p.deshecha) {
            motivo = texto_deshecha();
        } else if (!b.ingresar) {
            int bloqueadas = 0;
            for (int i = 0; i < p.factura->lineas.Count(); ++i)
                bloqueadas += p.factura->lineas.get_item(i).estado == workbench::EstadoLinea::Error;
            motivo =
                bloqueadas > 0
                    ? QStringLiteral("%1 con errores")
                          .arg(util::cuento(bloqueadas, QStringLiteral("línea"), QStringLiteral("líneas")))
                    : QString();
        } else if (!proveedor_vigente()) {
            motivo = QStringLiteral("El proveedor cambió: vuelva a Procesar");
        } else if (monedas->currentIndex() < 0) {
            motivo = QStringLiteral("Falta seleccionar la moneda");
        }
        p.estado->setText(motivo);
        p.estado->setStyleSheet(QStringLiteral("QLabel { color: #9c5700; font-weight: bold; }"));
    } else {
        p.estado->setStyleSheet(QString());
    }
    p.boton_ingresar->setEnabled(b.ingresar && motivo.isEmpty() && !p.factura->existe);
    p.boton_ingresar->setToolTip(motivo);
    // The tab says whether the invoice is stored, ready or blocked.
    const int i = paginas->indexOf(p.pagina);
    if (i < 0) return;
    if (p.deshecha) {
        paginas->setTabIcon(i, icono_estado(workbench::EstadoLinea::Advertencia));
        paginas->setTabToolTip(i, texto_deshecha());
    } else if (p.factura->existe) {
        paginas->setTabIcon(i, style()->standardIcon(QStyle::SP_DialogSaveButton));
        paginas->setTabToolTip(i, QStringLiteral("Ya está en la base de datos"));
    } else if (b.ingresar) {
        paginas->setTabIcon(i, icono_estado(workbench::EstadoLinea::Conocida));
        paginas->setTabToolTip(i, QStringLiteral("Lista para ingresar"));
    } else {
        paginas->setTabIcon(i, icono_estado(workbench::EstadoLinea::Error));
        paginas->setTabToolTip(i, QStringLiteral("Con errores: no puede ingresarse"));
    }
}

void VentanaImportacion::sigo_deshecho(int factura)
{
    if (factura <= 0) return;
    for (PaginaFactura& p : m_paginas) {
        workbench::FacturaImportada& f = *p.factura;
        if (f.ya_ingresada_factura == factura) {
            f.ya_ingresada_factura = 0;
            if (auto* aviso = p.pagina->findChild<QLabel*>(QStringLiteral("ya_ingresada"))) aviso->hide();
        }
        if (!f.existe || f.codigo_guardado != factura) continue;
        f.existe = false;
        f.codigo_guardado = 0;
        p.deshecha = true;
        p.fecha->setReadOnly(false);
        p.estado->setText(texto_deshecha());
        habilito_botones(p);
        statusBar()->showMessage(QStringLiteral("Ingreso de la factura %1 deshecho").arg(f.numero));
    }
}

void VentanaImportacion::muestro_errores()
{
    if (const PaginaFactura* p = pagina_actual())
        VentanaErrores(p->factura->numero, workbench::filas_con_problema(*p->factura), this).exec();
}

void VentanaImportacion::ingreso(PaginaFactura& p)
{
    if (m_ocupado) return;
    if (!proveedor_vigente()) {
        error_box(this,
                  QStringLiteral("El proveedor cambio despues de Procesar: vuelva a Procesar el archivo"));
        return;
    }
    workbench::CabezalFactura c;
    c.proveedor = nombre_proveedor(proveedores->currentIndex());
    c.moneda = monedas->currentText();
    c.condicion = condicion->text();
    c.lugar = lugar->text();
    c.fecha = p.fecha->text();
    // The same workbook saved again is a duplicate unless the clerk says otherwise.
    if (p.factura->ya_ingresada_factura != 0) {
        const QString t =
            workbench::texto_ya_ingresada(*p.factura) +
            QStringLiteral("\n\n¿Ingresar la factura %1 de todos modos?").arg(p.factura->numero);
        if (QMessageBox::question(this, QStringLiteral("Archivo ya ingresado"), t,
                                  QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
            return;
    }
    // Warnings do not block: the clerk confirms them, each named.
    if (const QStringList avisos = workbench::texto_advertencias(*p.factura); !avisos.isEmpty()) {
        const QString t =
            QStringLiteral("La factura %1 tiene advertencias:\n\n- %2\n\n¿Ingresar la factura de "
                           "todos modos?")
                .arg(p.factura->numero, avisos.join(QStringLiteral("\n- ")));
        if (QMessageBox::question(this, QStringLiteral("Advertencias"), t, QMessageBox::Yes | QMessageBox::No,
                                  QMessageBox::No) != QMessageBox::Yes)
            return;
    }
    pongo_ocupado(true);
    int codigo = 0;
    try {
        codigo = m_imp->guardo(*p.factura, m_proveedor, c, progreso(barra_total, barra_detalle));
    } catch (const workbench::ErrorImportacion& e) {
        pongo_ocupado(false);
        error_box(this, e.mensaje());
        return;
    }
    pongo_ocupado(false);
    p.factura->existe = true;
    p.factura->codigo_guardado = codigo;
    habilito_botones(p);
    muestro_guardada(p);
    statusBar()->showMessage(
        QStringLiteral("Factura %1 ingresada, código %2").arg(p.factura->numero, QString::number(codigo)));
}

void VentanaImportacion::preparo_menu_lineas()
{
    const PaginaFactura* p = pagina_actual();
    bool igual = p != nullptr;
    if (igual) {
        QString primero;
        bool hay = false;
        for (QTreeWidgetItem* r : p->lineas->selectedItems()) {
            const QString n = p->factura->lineas.get_item(r->data(0, Qt::UserRole).toInt()).ncm;
            if (hay && n != primero) {
                igual = false;
                break;
            }
            primero = n;
            hay = true;
        }
    }
    // A stored invoice is not corrected here.
    const bool abierta = p && !p->factura->existe && !m_ocupado;
    accion_corregir_ncm->setEnabled(igual && abierta);
    accion_corregir_origen->setEnabled(abierta);
}

namespace
{

// What a correction works on, for the dialog that asks: the first line's number, code and
// description, and how many lines there are when more than one.
QString lineas_corregidas(const workbench::FacturaImportada& f, const QVector<int>& lineas)
{
    const workbench::LineaImportada& primera = f.lineas.get_item(lineas.first());
    const QString que =
        QStringLiteral("Línea %1: %2 — %3")
            .arg(workbench::numero_pagina(lineas.first() + 1), primera.codigo, primera.descripcion);
    return lineas.size() > 1 ? QStringLiteral("%1 líneas. %2").arg(lineas.size()).arg(que) : que;
}

// The lines of the selected rows, in list order.
QVector<int> lineas_elegidas(QTreeWidget* lv)
{
    QVector<int> out;
    for (int i = 0; i < lv->topLevelItemCount(); ++i)
        if (lv->topLevelItem(i)->isSelected()) out << lv->topLevelItem(i)->data(0, Qt::UserRole).toInt();
    return out;
}

} // namespace

void VentanaImportacion::refresco_filas(PaginaFactura& p, const QVector<int>& lineas)
{
    for (int i : lineas) {
        QTreeWidgetItem* r = p.lineas->topLevelItem(i);
        if (!r) continue;
        const workbench::LineaImportada& it = p.factura->lineas.get_item(i);
        const QStringList c = workbench::columnas_item(i, it);
        for (int k = 0; k < c.size(); ++k)
            r->setText(k, c[k]);
        pinto_estado(r, it);
    }
}

void VentanaImportacion::corrijo_lineas(
    const std::function<bool(workbench::FacturaImportada&, const QVector<int>&)>& corrijo)
{
    if (m_ocupado) return;
    PaginaFactura* p = pagina_actual();
    if (!p || p->factura->existe) return;
    const QVector<int> lineas = lineas_elegidas(p->lineas);
    if (lineas.isEmpty()) return;
    try {
        if (!corrijo(*p->factura, lineas)) return;
    } catch (const workbench::ErrorImportacion& e) {
        error_box(this, e.mensaje());
    }
    refresco_filas(*p, lineas);
    habilito_botones(*p);
}

void VentanaImportacion::corrijo_ncm()
{
    corrijo_lineas([this](workbench::FacturaImportada& f, const QVector<int>& lineas) {
        if (!proveedor_vigente()) {
            error_box(this, QStringLiteral(
                                "El proveedor cambio despues de Procesar: vuelva a Procesar el archivo"));
            return false;
        }
        NavegadorArancel w(m_contexto, this);
        w.para_correccion(f.lineas.get_item(lineas.first()).ncm, lineas_corregidas(f, lineas));
        if (w.exec() != QDialog::Accepted) return false;
        m_imp->corrijo_ncm(f, lineas, w.texto_posicion(), m_proveedor, QDate::currentDate());
        return true;
    });
}

void VentanaImportacion::corrijo_origen()
{
    corrijo_lineas([this](workbench::FacturaImportada& f, const QVector<int>& lineas) {
        DialogoOrigen d(m_contexto, this);
        d.muestro_lineas(lineas_corregidas(f, lineas));
        if (const auto& paises = m_contexto.catalogos().paises)
            d.elijo(paises->doy_nombre(f.lineas.get_item(lineas.first()).origen));
        if (d.exec() != QDialog::Accepted || d.pais_elegido().isEmpty()) return false;
        m_imp->corrijo_origen(f, lineas, d.pais_elegido());
        return true;
    });
}

void VentanaImportacion::abro_referencias_pais()
{
    if (m_ocupado) return;
    DialogoReferenciaPais d(m_contexto, this);
    d.exec();
}

void VentanaImportacion::closeEvent(QCloseEvent* e)
{
    // Pages ready to be saved are work the clerk would lose.
    QStringList sin_ingresar;
    for (const PaginaFactura& p : m_paginas)
        if (!p.factura->existe && p.boton_ingresar->isEnabled()) sin_ingresar << p.factura->numero;
    if (!sin_ingresar.isEmpty() &&
        QMessageBox::question(this, QStringLiteral("Cerrar"),
                              QStringLiteral("Hay facturas listas que no se ingresaron: %1.\n¿Cerrar igual?")
                                  .arg(sin_ingresar.join(QStringLiteral(", "))),
                              QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes) {
        e->ignore();
        return;
    }
    guardo_elecciones();
    e->accept();
}

} // namespace app
