/*
 * The import window. The top panel takes the supplier, workbook, currency, condition and place,
 * and "Procesar" reads the workbook through the Importador into m_facturas, adding one
 * PaginaFactura tab per invoice. Each page's "Ingresar" saves its invoice, and the shared line
 * menu offers tariff-position and origin corrections. m_ocupado, set by pongo_ocupado around
 * reading and saving, turns away actions that would start while one runs. m_proveedor and
 * m_nombre_proveedor record the supplier the pages were checked against, and choosing another
 * supplier blocks saving until the workbook is processed again.
 */
#include "app/ventana_importacion.h"

#include "app/dialogo_columnas.h"
#include "app/dialogo_origen.h"
#include "app/dialogo_primer_inicio.h"
#include "app/dialogo_referencia_pais.h"
#include "app/lista_combo.h"
#include "app/navegador_arancel.h"
#include "app/pagina_factura.h"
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
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeView>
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
    // Empty text clears the selection outright. Other text must match an entry exactly, including
    // case, and text found in no entry also leaves nothing selected.
    c->setCurrentIndex(texto.isEmpty() ? -1 : c->findText(texto, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

} // namespace

VentanaImportacion::VentanaImportacion(workbench::Contexto& contexto, QWidget* parent)
    : QMainWindow(parent), m_contexto(contexto)
{
    setObjectName(QStringLiteral("ventana_importacion"));
    setWindowTitle(QStringLiteral("Importador de Facturas - Velmora"));
    menuBar()->setObjectName(QStringLiteral("menu_principal"));
    creo_menu_archivo();
    creo_menu_ayuda();
    creo_menu_lineas();
    auto* central = new QWidget(this);
    auto* v = new QVBoxLayout(central);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    v->addWidget(creo_panel_eleccion(central));
    paginas = new QTabWidget(central);
    paginas->setObjectName(QStringLiteral("paginas"));
    v->addWidget(paginas, 1);
    v->addWidget(creo_panel_barras(central));
    setCentralWidget(central);
    creo_barra_estado();
    conecto_controles();
    // The menu bar and status bar heights are added to 437, so the area between them keeps that
    // height.
    resize(890, 437 + menuBar()->sizeHint().height() + statusBar()->sizeHint().height());
    ajusto_a_pantalla(this);
    // Runs last because it fills and selects the controls built above.
    inicio();
}

VentanaImportacion::~VentanaImportacion() = default;

void VentanaImportacion::creo_menu_archivo()
{
    QMenu* archivo = menuBar()->addMenu(QStringLiteral("&Archivo"));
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
    // A lambda, because triggered passes a bool that abro_columnas' sheet argument cannot take;
    // abro_columnas is called without arguments.
    connect(accion_columnas, &QAction::triggered, this, [this] { abro_columnas(); });
    // From one invoice's page to the next without leaving the lines (the list would take the
    // tab widget's own Ctrl+PgDown).
    QAction* accion_siguiente = archivo->addAction(QStringLiteral("Factura si&guiente"));
    accion_siguiente->setObjectName(QStringLiteral("accion_factura_siguiente"));
    accion_siguiente->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_PageDown), QKeySequence(Qt::CTRL | Qt::Key_Tab)});
    // Steps of +1 and -1 wrap around the tabs in paso_de_factura.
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
    // The history dialog is modal and lives on the stack. While it is open, its deshecho signal
    // reaches sigo_deshecho, so pages of an undone invoice change at once.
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
        // Connections are retried only when the dialog is accepted.
        if (d.exec() == QDialog::Accepted) reintento_conexiones();
    });
    archivo->addSeparator();
    QAction* accion_salir = archivo->addAction(QStringLiteral("&Salir"));
    accion_salir->setObjectName(QStringLiteral("accion_salir"));
    accion_salir->setShortcut(QKeySequence::Quit);
    // close() goes through closeEvent, so "Salir" also asks about unsaved pages and stores the
    // choices.
    connect(accion_salir, &QAction::triggered, this, &QWidget::close);
}

void VentanaImportacion::creo_menu_ayuda()
{
    QMenu* ayuda = menuBar()->addMenu(QStringLiteral("A&yuda"));
    QAction* accion_guia = ayuda->addAction(QStringLiteral("&Guía del usuario"));
    accion_guia->setObjectName(QStringLiteral("accion_guia"));
    accion_guia->setShortcut(QKeySequence::HelpContents);
    connect(accion_guia, &QAction::triggered, this, [this] {
        // A temporary modal guide window on the file that archivo_del_programa resolves for
        // docs/guia.md.
        VentanaGuia(workbench::archivo_del_programa(QStringLiteral("docs/guia.md")), this).exec();
    });
    QAction* accion_acerca_de = ayuda->addAction(QStringLiteral("&Acerca de"));
    accion_acerca_de->setObjectName(QStringLiteral("accion_acerca_de"));
    connect(accion_acerca_de, &QAction::triggered, this, &VentanaImportacion::acerca_de);
}

// The corrections offered on the lines of a page.
void VentanaImportacion::creo_menu_lineas()
{
    // One menu owned by the window. construyo_pagina hands it to every page, and
    // preparo_menu_lineas sets its actions for the current page.
    menu_lineas = new QMenu(this);
    menu_lineas->setObjectName(QStringLiteral("menu_lineas"));
    accion_corregir_ncm = menu_lineas->addAction(QStringLiteral("Modificar &NCM…"));
    accion_corregir_ncm->setObjectName(QStringLiteral("accion_corregir_ncm"));
    accion_corregir_origen = menu_lineas->addAction(QStringLiteral("Modificar &Origen…"));
    accion_corregir_origen->setObjectName(QStringLiteral("accion_corregir_origen"));
}

// The choices of an import on the highlight colour, "Procesar" at their right.
QWidget* VentanaImportacion::creo_panel_eleccion(QWidget* parent)
{
    QFrame* p1 = panel(parent, "panel_eleccion");
    p1->setAutoFillBackground(true);
    QPalette pal = p1->palette();
    // The panel's background takes the active highlight colour, and its text takes the
    // highlighted-text colour.
    pal.setColor(QPalette::Window, pal.color(QPalette::Active, QPalette::Highlight));
    pal.setColor(QPalette::WindowText, pal.color(QPalette::Active, QPalette::HighlightedText));
    // The focus ring and the fields' selection are drawn in the highlight colour: on a panel of
    // that colour they would vanish.
    pal.setColor(QPalette::Highlight, pal.color(QPalette::Active, QPalette::Highlight).darker(170));
    p1->setPalette(pal);
    auto* h = new QHBoxLayout(p1);
    h->setContentsMargins(8, 8, 8, 8);
    h->addWidget(creo_formulario(p1), 1);
    // The stretch pushes "Procesar" to the right edge.
    h->addStretch(0);
    h->addWidget(creo_panel_procesar(p1));
    return p1;
}

// Supplier, workbook, currency, condition and place.
QWidget* VentanaImportacion::creo_formulario(QWidget* padre)
{
    auto* formulario = new QWidget(padre);
    auto* g = new QGridLayout(formulario);
    g->setHorizontalSpacing(8);
    g->setVerticalSpacing(6);
    auto label = [&](const char* text, QWidget* buddy) {
        auto* l = new QLabel(QString::fromUtf8(text), formulario);
        l->setBuddy(buddy);
        return l;
    };
    proveedores = new QComboBox(formulario);
    proveedores->setObjectName(QStringLiteral("proveedores"));
    proveedores->setEditable(false);
    proveedores->setMinimumWidth(200);
    proveedores->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    archivo_excel = new QLineEdit(formulario);
    archivo_excel->setObjectName(QStringLiteral("archivo_excel"));
    archivo_excel->setMinimumWidth(200);
    boton_elegir_archivo = new QToolButton(formulario);
    boton_elegir_archivo->setObjectName(QStringLiteral("boton_elegir_archivo"));
    boton_elegir_archivo->setText(QStringLiteral("..."));
    boton_elegir_archivo->setToolTip(QStringLiteral("Elegir el libro (Ctrl+O)"));
    monedas = new QComboBox(formulario);
    monedas->setObjectName(QStringLiteral("monedas"));
    monedas->setEditable(false);
    monedas->setMinimumWidth(150);
    monedas->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // "FOB" unless inicio finds a stored condition.
    condicion = new QLineEdit(QStringLiteral("FOB"), formulario);
    condicion->setObjectName(QStringLiteral("condicion"));
    condicion->setMaxLength(3);
    // At most three characters. The field is as wide as four "W" plus 12 pixels, so any three
    // letters fit.
    condicion->setFixedWidth(condicion->fontMetrics().horizontalAdvance(QStringLiteral("WWWW")) + 12);
    lugar = new QLineEdit(formulario);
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
    formulario->setMaximumWidth(720);
    return formulario;
}

QWidget* VentanaImportacion::creo_panel_procesar(QWidget* padre)
{
    QFrame* p3 = panel(padre, "panel_procesar");
    auto* p3l = new QVBoxLayout(p3);
    boton_procesar = new QPushButton(QStringLiteral("P&rocesar"), p3);
    boton_procesar->setObjectName(QStringLiteral("boton_procesar"));
    boton_procesar->setToolTip(QStringLiteral("Leer el libro y revisar sus líneas (F5)"));
    boton_procesar->setMinimumSize(121, 49);
    p3l->addWidget(boton_procesar, 0, Qt::AlignCenter);
    return p3;
}

// The two progress bars of a reading or a save, hidden otherwise.
QWidget* VentanaImportacion::creo_panel_barras(QWidget* parent)
{
    QFrame* p2 = panel(parent, "panel_barras");
    // The height is fixed and the bars' space is kept when they are hidden, so the pages above do
    // not jump at the start or end of a reading.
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
        // Hidden until pongo_ocupado(true) shows them.
        b->hide();
        p2l->addWidget(b);
    }
    return p2;
}

// Which databases are open, and "Reintentar" while one is not.
void VentanaImportacion::creo_barra_estado()
{
    statusBar()->setObjectName(QStringLiteral("barra_estado"));
    etiqueta_conexiones = new QLabel(this);
    etiqueta_conexiones->setObjectName(QStringLiteral("etiqueta_conexiones"));
    // The label takes the spare width, and the retry button sits permanently at the right.
    statusBar()->addWidget(etiqueta_conexiones, 1);
    boton_reintentar = new QPushButton(QStringLiteral("Reinten&tar"), this);
    boton_reintentar->setObjectName(QStringLiteral("boton_reintentar"));
    // Shown by muestro_conexiones only while some connection is not open.
    boton_reintentar->hide();
    statusBar()->addPermanentWidget(boton_reintentar);
}

void VentanaImportacion::conecto_controles()
{
    connect(boton_reintentar, &QPushButton::clicked, this, &VentanaImportacion::reintento_conexiones);
    connect(accion_reintentar, &QAction::triggered, this, &VentanaImportacion::reintento_conexiones);
    connect(boton_elegir_archivo, &QToolButton::clicked, this, &VentanaImportacion::busco_archivo);
    connect(boton_procesar, &QPushButton::clicked, this, &VentanaImportacion::proceso);
    // Enter in the path field processes the workbook, as F5 does.
    connect(archivo_excel, &QLineEdit::returnPressed, this, &VentanaImportacion::proceso);
    connect(accion_referencias_pais, &QAction::triggered, this, &VentanaImportacion::abro_referencias_pais);
    // The enabled state of both corrections is worked out each time the menu opens, from the
    // current page's selected lines.
    connect(menu_lineas, &QMenu::aboutToShow, this, &VentanaImportacion::preparo_menu_lineas);
    connect(accion_corregir_ncm, &QAction::triggered, this, &VentanaImportacion::corrijo_ncm);
    connect(accion_corregir_origen, &QAction::triggered, this, &VentanaImportacion::corrijo_origen);
    // A supplier other than the one the pages were checked against cannot be saved under; nor can
    // a page without a currency.
    const auto reviso_paginas = [this] {
        if (m_ocupado) return;
        for (int i = 0; i < paginas->count(); ++i)
            habilito_botones(*pagina(i));
    };
    // Text rather than index, because proveedor_vigente compares the displayed text. Refilling the
    // lists in cargo_listas fires both connections too.
    connect(proveedores, &QComboBox::currentTextChanged, this, reviso_paginas);
    connect(monedas, &QComboBox::currentIndexChanged, this, reviso_paginas);
}

void VentanaImportacion::inicio()
{
    // Order matters: the state of the connections is shown first, then the Importador is made on
    // the context, then the lists are loaded from its catalogues.
    muestro_conexiones();
    m_imp = std::make_unique<workbench::Importador>(m_contexto);
    cargo_listas();

    // The stored supplier is the displayed text, which may include the code suffix cargo_listas
    // adds to shared names. A supplier no longer in the list leaves nothing selected.
    selecciono(proveedores, util::leo_registro(QStringLiteral("PROVEEDOR")));
    selecciono(monedas, util::leo_registro(QStringLiteral("MONEDA")));
    lugar->setText(util::leo_registro(QStringLiteral("LUGAR")));
    // The last workbook, where it still is: the next one usually sits in the same folder.
    const QString ultimo = util::leo_registro(QStringLiteral("ARCHIVO"));
    if (!ultimo.isEmpty() && QFileInfo(ultimo).isFile()) archivo_excel->setText(ultimo);
    const QString cond = util::leo_registro(QStringLiteral("CONDICION"));
    // Only a stored, non-empty condition replaces "FOB".
    if (!cond.isEmpty()) condicion->setText(cond);
}

void VentanaImportacion::muestro_conexiones()
{
    const workbench::Conexiones& c = m_contexto.conexiones();
    etiqueta_conexiones->setText(c.estado());
    etiqueta_conexiones->setToolTip(c.motivos());
    // Both retry controls are offered only while some connection is closed.
    boton_reintentar->setVisible(!c.abiertas());
    accion_reintentar->setEnabled(!c.abiertas());
}

void VentanaImportacion::reintento_conexiones()
{
    if (m_ocupado) return;
    // Does nothing while busy or when every connection is already open.
    if (m_contexto.conexiones().abiertas()) return;
    // Read before the retry, because cargo_listas refills both combos.
    const QString proveedor = proveedores->currentText();
    const QString moneda = monedas->currentText();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Blocks until reintento returns, under a wait cursor.
    const bool abrio = m_contexto.reintento();
    QApplication::restoreOverrideCursor();
    if (abrio) {
        // The catalogues were created anew: nothing read through the old ones is kept.
        olvido_importacion();
        // A new Importador is made on the new catalogues before the lists are reloaded from them.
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
    // Makes one retry. If that fails, it shows the reasons with their full detail and returns
    // false, so the caller stops.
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
    // m_cerrado limits the writing to once, however many times closing runs.
    if (m_cerrado) return;
    m_cerrado = true;
    util::escribo_registro(QStringLiteral("PROVEEDOR"), proveedores->currentText());
    util::escribo_registro(QStringLiteral("MONEDA"), monedas->currentText());
    util::escribo_registro(QStringLiteral("LUGAR"), lugar->text());
    util::escribo_registro(QStringLiteral("CONDICION"), condicion->text());
    // Trimmed, as proceso uses the path.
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
        // Stored before any renaming, so this role always holds the plain name.
        proveedores->setItemData(i, nombre, kRolNombreProveedor);
        // Example: two suppliers named "Sur" with codes 12 and 40 show as "Sur (código 12)" and
        // "Sur (código 40)", while a unique name stays as it is. nombre_proveedor still gives
        // plain "Sur".
        if (veces.value(nombre) > 1)
            proveedores->setItemText(i, QStringLiteral("%1 (código %2)")
                                            .arg(nombre, QString::number(proveedores->itemData(i).toInt())));
    }
}

QString VentanaImportacion::nombre_proveedor(int indice) const
{
    // An index of -1, meaning no supplier chosen, gives an empty name.
    return indice < 0 ? QString() : proveedores->itemData(indice, kRolNombreProveedor).toString();
}

QString VentanaImportacion::elijo_archivo(const QString& tipo)
{
    QString filtro;
    // "X" gives the workbook filter and "P" the PDF filter; any other type opens with no filter.
    // The dialog starts in the folder of the path in the field.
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
    // Cancelling returns an empty name and leaves the field as it was.
    if (!f.isEmpty()) archivo_excel->setText(f);
}

void VentanaImportacion::pongo_ocupado(bool on)
{
    m_ocupado = on;
    // Disables the controls that start or change an import. The path, condition and place fields
    // stay editable, and proceso checks m_ocupado so Enter in the path field does nothing while
    // busy.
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
        // Both bars restart at 0 on each reading or save.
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

// Builds the callbacks the Importador reports through. Each bar callback sets the value only when
// it changes, and it repaints at once because no event loop runs during the work to paint it.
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
        // The first call finds the timer invalid and processes events at once; later calls within
        // 50 ms return. The timer sits in a shared_ptr so every copy of the callback shares one
        // clock. User input is excluded, so clicks and keys wait until the work ends.
        if (reloj->isValid() && reloj->elapsed() < 50) return;
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        reloj->start();
    };
    return p;
}

} // namespace

void error_box(QWidget* parent, const QString& texto)
{
    // A modal critical message titled "Error", with only an OK button.
    QMessageBox::critical(parent, QStringLiteral("Error"), texto, QMessageBox::Ok);
}

void VentanaImportacion::olvido_importacion()
{
    // The pages go first: each reads its invoice until it is gone.
    while (paginas->count() > 0) {
        QWidget* w = paginas->widget(0);
        paginas->removeTab(0);
        delete w;
    }
    // After the pages, the invoices and the recorded supplier go too, so proveedor_vigente is
    // false until the next processing.
    m_facturas.Clear();
    m_proveedor = 0;
    m_nombre_proveedor.clear();
}

void VentanaImportacion::proceso()
{
    if (m_ocupado) return;
    // Busy calls are ignored, and with connections still closed after one retry the reading does
    // not start.
    if (!conexiones_listas()) return;
    const int idx = proveedores->currentIndex();
    if (idx < 0) {
        error_box(this, QStringLiteral("Falta seleccionar el proveedor"));
        proveedores->setFocus();
        return;
    }
    // The supplier's code, from the item data and not from the displayed text.
    const int prov = proveedores->itemData(idx).toInt();
    const QString path = archivo_excel->text().trimmed();
    if (path.isEmpty()) {
        error_box(this, QStringLiteral("Falta seleccionar el archivo"));
        archivo_excel->setFocus();
        return;
    }
    if (!QFileInfo(path).isFile()) {
        // The pages of the last file would pass for this one's.
        olvido_importacion();
        error_box(this, QStringLiteral("No se encontró el archivo «%1»").arg(QDir::toNativeSeparators(path)));
        archivo_excel->setFocus();
        return;
    }
    // Nothing of a previous import survives a new reading, also when the reading fails: its pages
    // nor what the status bar said of it.
    statusBar()->clearMessage();
    olvido_importacion();
    // Marked busy before reading, so the progress bars show and re-entrant actions are turned
    // away.
    pongo_ocupado(true);
    try {
        // Fills m_facturas using the supplier's column layout and today's date, and reports
        // through the two bars.
        m_imp->leo_libro(path, prov, workbench::disposicion_proveedor(m_contexto.dua(), prov), m_facturas,
                         progreso(barra_total, barra_detalle), QDate::currentDate());
    } catch (const workbench::ErrorImportacion& e) {
        // Either kind of failure clears the half-read import and unblocks the window before the
        // message.
        olvido_importacion();
        pongo_ocupado(false);
        error_box(this, e.mensaje());
        return;
    } catch (const std::exception& e) {
        olvido_importacion();
        pongo_ocupado(false);
        error_box(this, QString::fromUtf8(e.what()));
        return;
    }
    // Sheets whose headings contradict the supplier's layout: no page until the columns are told.
    if (!m_facturas.desajustadas.isEmpty()) {
        // Copied first, because olvido_importacion clears it together with m_facturas.
        const QVector<workbench::HojaOmitida> desajustadas = m_facturas.desajustadas;
        olvido_importacion();
        pongo_ocupado(false);
        // When ofrezco_columnas returns true, the workbook is read again from the start with the
        // columns as now stored.
        if (ofrezco_columnas(this, m_contexto, prov, proveedores->currentText(), path, desajustadas))
            proceso();
        return;
    }
    // Recorded before the pages are built, because construyo_pagina passes m_proveedor to preparo
    // and habilito_botones checks both through proveedor_vigente.
    m_proveedor = prov;
    m_nombre_proveedor = proveedores->currentText();
    try {
        for (int k = 0; k < m_facturas.Count(); ++k)
            construyo_pagina(m_facturas.get_item(k));
    } catch (const std::exception& e) {
        // One page that fails to build clears the whole import, so no partial set of pages is
        // left.
        olvido_importacion();
        pongo_ocupado(false);
        error_box(this, QString::fromUtf8(e.what()));
        return;
    }
    pongo_ocupado(false);
    if (paginas->count() > 0) paginas->setCurrentIndex(0);
    paginas->repaint();
    // A worksheet that gave no page is named, so that no invoice disappears unseen.
    if (!m_facturas.omitidas.isEmpty()) {
        // With no invoices at all, the message starts by saying so. Each skipped sheet follows as
        // "- name: reason".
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
    // return with error_box's void result shows the message and ends here.
    if (idx < 0) return error_box(this, QStringLiteral("Falta seleccionar el proveedor"));
    if (!QFileInfo(path).isFile()) return error_box(this, QStringLiteral("Falta seleccionar el archivo"));
    DialogoColumnas d(m_contexto, proveedores->itemData(idx).toInt(), proveedores->currentText(), path, hoja,
                      this);
    d.exec();
}

void VentanaImportacion::construyo_pagina(workbench::FacturaImportada& f)
{
    // Prepared against the processing supplier before the page is built on it.
    m_imp->preparo(f, m_proveedor);
    auto* p = new PaginaFactura(f, menu_lineas);
    // The page is captured so that its own "Ingresar" saves that page's invoice.
    connect(p, &PaginaFactura::ingresar, this, [this, p] { ingreso(*p); });
    connect(p, &PaginaFactura::errores, this, &VentanaImportacion::muestro_errores);
    paginas->addTab(p, f.numero);
    habilito_botones(*p);
    // An invoice already stored shows that state, with its date, from the start.
    if (f.existe) muestro_guardada(*p);
}

void VentanaImportacion::paso_de_factura(int paso)
{
    const int n = paginas->count();
    if (n == 0) return;
    // Wraps around: with 3 pages and page 0 current, a step of -1 gives (0 - 1 + 3) % 3 = 2, the
    // last page.
    paginas->setCurrentIndex((paginas->currentIndex() + paso + n) % n);
    // The lines keep the keyboard, so that the next page is read and corrected as the last one.
    if (const PaginaFactura* p = pagina_actual()) p->lineas()->setFocus();
}

void VentanaImportacion::muestro_guardada(PaginaFactura& p)
{
    const workbench::FacturaImportada& f = p.factura();
    QDate fecha;
    // The date is looked up only when the invoices catalogue exists and a stored code is known;
    // otherwise the page gets a null date.
    if (const auto& facturas = m_contexto.catalogos().facturas; facturas && f.codigo_guardado > 0) {
        try {
            fecha = facturas->doy_fecha_factura(f.codigo_guardado).date();
        } catch (const data::ErrorBaseDatos&) {
            // The page still says it is stored; only its date is not known.
        }
    }
    p.muestro_guardada(fecha);
}

workbench::FacturaImportada* VentanaImportacion::factura_de_pagina(const QWidget* pagina) const
{
    // A null page or a widget not among the tabs gives nullptr. const_cast is needed because
    // indexOf takes a non-const pointer.
    const int i = pagina ? paginas->indexOf(const_cast<QWidget*>(pagina)) : -1;
    return i < 0 ? nullptr : &this->pagina(i)->factura();
}

PaginaFactura* VentanaImportacion::pagina(int i) const
{
    // Null for an index out of range, and for a tab that is not a PaginaFactura.
    return qobject_cast<PaginaFactura*>(paginas->widget(i));
}

PaginaFactura* VentanaImportacion::pagina_actual() const
{
    // With no pages, currentIndex is -1 and this gives null.
    return pagina(paginas->currentIndex());
}

bool VentanaImportacion::proveedor_vigente()
{
    // False before any "Procesar" (m_proveedor is 0) and whenever the displayed supplier text
    // differs from the one processed.
    return m_proveedor != 0 && proveedores->currentText() == m_nombre_proveedor;
}

void VentanaImportacion::habilito_botones(PaginaFactura& p)
{
    // A changed supplier is named before a missing currency. When neither applies, the text is
    // empty.
    const QString motivo = !proveedor_vigente() ? QStringLiteral("El proveedor cambió: vuelva a Procesar")
                           : monedas->currentIndex() < 0 ? QStringLiteral("Falta seleccionar la moneda")
                                                         : QString();
    p.habilito_botones(motivo);
    // The tab says whether the invoice is stored, ready or blocked.
    if (const int i = paginas->indexOf(&p); i >= 0) {
        const PaginaFactura::Pestana pestana = p.pestana();
        paginas->setTabIcon(i, pestana.icono);
        paginas->setTabToolTip(i, pestana.aviso);
    }
}

void VentanaImportacion::sigo_deshecho(int factura)
{
    // Each page whose invoice the undo concerned is re-checked. With several such pages, the
    // status bar keeps the last message.
    if (factura <= 0) return;
    for (int i = 0; i < paginas->count(); ++i) {
        PaginaFactura& p = *pagina(i);
        if (!p.sigo_deshecho(factura)) continue;
        habilito_botones(p);
        statusBar()->showMessage(QStringLiteral("Ingreso de la factura %1 deshecho").arg(p.factura().numero));
    }
}

void VentanaImportacion::muestro_errores()
{
    // Modal, on the current page's invoice. Nothing opens when there is no page.
    if (const PaginaFactura* p = pagina_actual())
        VentanaErrores(p->factura().numero, workbench::filas_con_problema(p->factura()), this).exec();
}

void VentanaImportacion::ingreso(PaginaFactura& p)
{
    if (m_ocupado) return;
    // Checked here as well as through the buttons, since the supplier can change after the page
    // was enabled.
    if (!proveedor_vigente()) {
        error_box(this,
                  QStringLiteral("El proveedor cambio despues de Procesar: vuelva a Procesar el archivo"));
        return;
    }
    workbench::FacturaImportada& f = p.factura();
    workbench::CabezalFactura c;
    // The plain supplier name, not the "(código N)" text shown for shared names.
    c.proveedor = nombre_proveedor(proveedores->currentIndex());
    c.moneda = monedas->currentText();
    c.condicion = condicion->text();
    c.lugar = lugar->text();
    c.fecha = p.fecha();
    // The same workbook saved again is a duplicate unless the clerk says otherwise.
    if (f.ya_ingresada_factura != 0) {
        const QString t = workbench::texto_ya_ingresada(f) +
                          QStringLiteral("\n\n¿Ingresar la factura %1 de todos modos?").arg(f.numero);
        // No is the default, so Enter does not save a duplicate.
        if (QMessageBox::question(this, QStringLiteral("Archivo ya ingresado"), t,
                                  QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
            return;
    }
    // Warnings do not block: the clerk confirms them, each named.
    if (const QStringList avisos = workbench::texto_advertencias(f); !avisos.isEmpty()) {
        const QString t =
            QStringLiteral("La factura %1 tiene advertencias:\n\n- %2\n\n¿Ingresar la factura de "
                           "todos modos?")
                .arg(f.numero, avisos.join(QStringLiteral("\n- ")));
        if (QMessageBox::question(this, QStringLiteral("Advertencias"), t, QMessageBox::Yes | QMessageBox::No,
                                  QMessageBox::No) != QMessageBox::Yes)
            return;
    }
    // Busy during the save, so the bars show and the other pages cannot start one.
    pongo_ocupado(true);
    int codigo = 0;
    try {
        codigo = m_imp->guardo(f, m_proveedor, c, progreso(barra_total, barra_detalle));
    } catch (const workbench::ErrorImportacion& e) {
        pongo_ocupado(false);
        p.cambiaron_todas(); // the descriptions a failed save cut are whole again
        error_box(this, e.mensaje());
        return;
    }
    pongo_ocupado(false);
    // The lines as stored: a long description is cut.
    p.cambiaron_todas();
    f.existe = true;
    f.codigo_guardado = codigo;
    // existe and codigo_guardado are set before these calls, which read them; muestro_guardada
    // finds the date only with codigo_guardado above 0.
    habilito_botones(p);
    muestro_guardada(p);
    statusBar()->showMessage(
        QStringLiteral("Factura %1 ingresada, código %2").arg(f.numero, QString::number(codigo)));
}

void VentanaImportacion::preparo_menu_lineas()
{
    const PaginaFactura* p = pagina_actual();
    // With no page, both corrections stay disabled.
    bool igual = p != nullptr;
    if (p) {
        // One position correction for lines of one position.
        const QVector<int> lineas = p->lineas_elegidas();
        const workbench::LineasImportadas& todas = p->factura().lineas;
        // Lines with positions A and A allow a position correction, while A and B do not. With no
        // line selected, all_of is true without reading first().
        igual = std::all_of(lineas.begin(), lineas.end(), [&](int i) {
            return todas.get_item(i).ncm == todas.get_item(lineas.first()).ncm;
        });
    }
    // A stored invoice is not corrected here.
    const bool abierta = p && !p->factura().existe && !m_ocupado;
    accion_corregir_ncm->setEnabled(igual && abierta);
    // The origin correction has no condition on the positions.
    accion_corregir_origen->setEnabled(abierta);
}

namespace
{

// What a correction works on, for the dialog that asks: the first line's number, code and
// description, and how many lines there are when more than one.
QString lineas_corregidas(const workbench::FacturaImportada& f, const QVector<int>& lineas)
{
    // Needs a non-empty list, which corrijo_lineas ensures. The 0-based index plus one goes to
    // numero_pagina, and with several lines the text starts with their count, as in "2 líneas. ".
    const workbench::LineaImportada& primera = f.lineas.get_item(lineas.first());
    const QString que =
        QStringLiteral("Línea %1: %2 — %3")
            .arg(workbench::numero_pagina(lineas.first() + 1), primera.codigo, primera.descripcion);
    return lineas.size() > 1 ? QStringLiteral("%1 líneas. %2").arg(lineas.size()).arg(que) : que;
}

} // namespace

void VentanaImportacion::corrijo_lineas(
    const std::function<bool(workbench::FacturaImportada&, const QVector<int>&)>& corrijo)
{
    if (m_ocupado) return;
    PaginaFactura* p = pagina_actual();
    // Stored invoices and missing pages are left alone, as the menu shows.
    if (!p || p->factura().existe) return;
    const QVector<int> lineas = p->lineas_elegidas();
    if (lineas.isEmpty()) return;
    try {
        // The callback returns false when the clerk cancels or a check fails, and then the page is
        // left untouched.
        if (!corrijo(p->factura(), lineas)) return;
    } catch (const workbench::ErrorImportacion& e) {
        // Lines corrected before the failure stay corrected.
        error_box(this, e.mensaje());
    }
    // Only the chosen lines are redrawn, and then the page's buttons and tab are checked again.
    p->cambiaron(lineas);
    habilito_botones(*p);
}

void VentanaImportacion::corrijo_ncm()
{
    corrijo_lineas([this](workbench::FacturaImportada& f, const QVector<int>& lineas) {
        // Only the position correction needs the processing supplier, because it passes
        // m_proveedor to corrijo_ncm.
        if (!proveedor_vigente()) {
            error_box(this, QStringLiteral(
                                "El proveedor cambio despues de Procesar: vuelva a Procesar el archivo"));
            return false;
        }
        NavegadorArancel w(m_contexto, this);
        // The browser opens on the first line's position, with a description of the lines being
        // corrected.
        w.para_correccion(f.lineas.get_item(lineas.first()).ncm, lineas_corregidas(f, lineas));
        if (w.exec() != QDialog::Accepted) return false;
        // The chosen position goes to every selected line, with the supplier and today's date.
        m_imp->corrijo_ncm(f, lineas, w.texto_posicion(), m_proveedor, QDate::currentDate());
        return true;
    });
}

void VentanaImportacion::corrijo_origen()
{
    corrijo_lineas([this](workbench::FacturaImportada& f, const QVector<int>& lineas) {
        DialogoOrigen d(m_contexto, this);
        d.muestro_lineas(lineas_corregidas(f, lineas));
        // When the countries catalogue exists, the dialog starts on the first line's current
        // origin.
        if (const auto& paises = m_contexto.catalogos().paises)
            d.elijo(paises->doy_nombre(f.lineas.get_item(lineas.first()).origen));
        // A cancel, or acceptance with no country, changes nothing.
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
    // Counts only pages not yet stored that the page reports as ready.
    for (int i = 0; i < paginas->count(); ++i)
        if (const PaginaFactura& p = *pagina(i); !p.factura().existe && p.lista_para_ingresar())
            sin_ingresar << p.factura().numero;
    if (!sin_ingresar.isEmpty() &&
        QMessageBox::question(this, QStringLiteral("Cerrar"),
                              QStringLiteral("Hay facturas listas que no se ingresaron: %1.\n¿Cerrar igual?")
                                  .arg(sin_ingresar.join(QStringLiteral(", "))),
                              QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes) {
        // No is the default, and answering it keeps the window open.
        e->ignore();
        return;
    }
    // The choices are stored only when the close goes ahead.
    guardo_elecciones();
    e->accept();
}

} // namespace app
