/*
 * Runs the main import window. Its header picks the supplier, workbook, currency, condition and
 * place, which are restored from the registry at start and written back on close. "Procesar" reads
 * the workbook through the Importador into Facturas and builds one tab per invoice; each tab is
 * tied to its invoice by the "factura" property, and its children are named with the suffix that
 * follows "PAG" in the tab's name. The supplier id and name kept at that reading gate every later
 * save and NCM correction. While a reading or save runs, m_ocupado and pongo_ocupado block the
 * controls, and two progress bars are fed by the callbacks that progreso builds.
 */
#include "app/unit1.h"

#include "app/formrefpais.h"
#include "app/iconos.h"
#include "app/nam001.h"
#include "app/unit2.h"
#include "app/lista_combo.h"
#include "util/errores.h"
#include "util/registro.h"
#include "workbench/conexiones.h"
#include "workbench/importador.h"
#include "workbench/objetos.h"
#include "workbench/reglas.h"
#include "workbook/libro.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QMessageBox>
#include <QTreeWidget>
#include <QElapsedTimer>
#include <memory>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace app {

namespace {

QFrame* panel(QWidget* parent, const char* name)
{
    auto* f = new QFrame(parent);
    f->setObjectName(QLatin1String(name));
    f->setFrameShape(QFrame::NoFrame); // no outer bevel
    return f;
}

// An empty saved text clears the choice (index -1); a text not in the list also gives -1 from
// findText, so no old item stays selected.
void selecciono(QComboBox* c, const QString& texto)
{
    c->setCurrentIndex(texto.isEmpty() ? -1 : c->findText(texto, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

} // namespace

// FormCreate runs last, once every control it fills exists.
TForm1::TForm1(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Importador de Facturas - Velmora"));
    crear_controles();
    // The 890×437 body plus the menu and status bars' own heights; the window is then centred on
    // its screen's available area when it has a screen.
    resize(890, 437 + menuBar()->sizeHint().height() + statusBar()->sizeHint().height());
    if (const QScreen* s = screen())
        move(s->availableGeometry().center() - rect().center());
    FormCreate();
}

TForm1::~TForm1() = default;

// Lays out the header panel (fields on the left, "Procesar" on the right), the tab area that takes
// all spare height, and a 25-pixel strip holding the two progress bars, then wires the signals.
void TForm1::crear_controles()
{
    auto* mb = menuBar();
    mb->setObjectName(QStringLiteral("MainMenu1"));
    QMenu* archivo = mb->addMenu(QStringLiteral("Archivo"));
    QMenu* refs = archivo->addMenu(QStringLiteral("Referencias"));
    Paises1 = refs->addAction(QStringLiteral("Paises"));
    Paises1->setObjectName(QStringLiteral("Paises1"));

    // modificar is not in the menu bar: it opens as each list's context menu, and its aboutToShow
    // lets modificarPopup enable its actions first.
    modificar = new QMenu(this);
    modificar->setObjectName(QStringLiteral("modificar"));
    ModificarNCM1 = modificar->addAction(QStringLiteral("Modificar NCM"));
    ModificarNCM1->setObjectName(QStringLiteral("ModificarNCM1"));
    ModificarOrigen1 = modificar->addAction(QStringLiteral("Modificar Origen"));
    ModificarOrigen1->setObjectName(QStringLiteral("ModificarOrigen1"));

    auto* central = new QWidget(this);
    auto* v = new QVBoxLayout(central);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);

    QFrame* p1 = panel(central, "Panel1");
    p1->setFixedHeight(129);
    // Without auto-fill the Window colour set below would not be painted behind the header.
    p1->setAutoFillBackground(true);
    QPalette pal = p1->palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::Active, QPalette::Highlight));
    pal.setColor(QPalette::WindowText, pal.color(QPalette::Active, QPalette::HighlightedText));
    p1->setPalette(pal);
    auto* h = new QHBoxLayout(p1);
    h->setContentsMargins(8, 8, 0, 8);
    auto* g = new QGridLayout();
    g->setHorizontalSpacing(8);
    g->setVerticalSpacing(6);
    auto label = [&](const char* name, const char* text) {
        auto* l = new QLabel(QString::fromUtf8(text), p1);
        l->setObjectName(QLatin1String(name));
        return l;
    };
    proveedores = new QComboBox(p1);
    proveedores->setObjectName(QStringLiteral("proveedores"));
    proveedores->setEditable(false);
    proveedores->setFixedWidth(401);
    archivo_excel = new QLineEdit(p1);
    archivo_excel->setObjectName(QStringLiteral("archivo_excel"));
    archivo_excel->setFixedWidth(401);
    SpeedButton1 = new QToolButton(p1);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("..."));
    monedas = new QComboBox(p1);
    monedas->setObjectName(QStringLiteral("monedas"));
    monedas->setEditable(false);
    monedas->setFixedWidth(209);
    condicion = new QLineEdit(QStringLiteral("FOB"), p1);
    condicion->setObjectName(QStringLiteral("condicion"));
    // Three letters, as the default "FOB"; a saved condition replaces it in FormCreate only when
    // it is not empty.
    condicion->setMaxLength(3);
    condicion->setFixedWidth(60);
    lugar = new QLineEdit(p1);
    lugar->setObjectName(QStringLiteral("lugar"));
    lugar->setFixedWidth(289);

    g->addWidget(label("Label3", "Proveedor:"), 0, 0);
    g->addWidget(proveedores, 0, 1, 1, 3, Qt::AlignLeft);
    g->addWidget(label("Label1", "Archivo Excel:"), 1, 0);
    auto* fileRow = new QHBoxLayout();
    fileRow->setSpacing(2);
    fileRow->addWidget(archivo_excel);
    fileRow->addWidget(SpeedButton1);
    fileRow->addStretch();
    g->addLayout(fileRow, 1, 1, 1, 3);
    g->addWidget(label("Label2", "Moneda:"), 2, 0);
    g->addWidget(monedas, 2, 1, Qt::AlignLeft);
    g->addWidget(label("Label5", "Condicion:"), 2, 2, Qt::AlignRight);
    g->addWidget(condicion, 2, 3, Qt::AlignLeft);
    g->addWidget(label("Label4", "Lugar:"), 3, 0);
    g->addWidget(lugar, 3, 1, 1, 3, Qt::AlignLeft);
    // Column 4 takes the spare width, so the fixed-width fields keep their place at the left.
    g->setColumnStretch(4, 1);
    h->addLayout(g, 1);

    QFrame* p3 = panel(p1, "Panel3");
    p3->setFixedWidth(185);
    auto* p3l = new QVBoxLayout(p3);
    Button1 = new QPushButton(QStringLiteral("Procesar"), p3);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setFixedSize(121, 49);
    p3l->addWidget(Button1, 0, Qt::AlignCenter);
    h->addWidget(p3);
    v->addWidget(p1);

    Pag = new QTabWidget(central);
    Pag->setObjectName(QStringLiteral("Pag"));
    v->addWidget(Pag, 1);

    QFrame* p2 = panel(central, "Panel2");
    p2->setFixedHeight(25);
    auto* p2l = new QVBoxLayout(p2);
    p2l->setContentsMargins(0, 2, 0, 2);
    p2l->setSpacing(1);
    p2l->addStretch();
    barra1 = new QProgressBar(p2);
    barra1->setObjectName(QStringLiteral("barra1"));
    barra2 = new QProgressBar(p2);
    barra2->setObjectName(QStringLiteral("barra2"));
    // Both bars start hidden; only pongo_ocupado(true) shows them, reset to 0.
    for (QProgressBar* b : {barra1, barra2}) {
        b->setFixedHeight(9);
        b->setTextVisible(false);
        b->hide();
        p2l->addWidget(b);
    }
    v->addWidget(p2);
    setCentralWidget(central);

    estado = new QLabel(this);
    estado->setObjectName(QStringLiteral("estado"));
    statusBar()->addWidget(estado, 1);

    connect(SpeedButton1, &QToolButton::clicked, this, &TForm1::SpeedButton1Click);
    connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(Paises1, &QAction::triggered, this, &TForm1::Paises1Click);
    connect(modificar, &QMenu::aboutToShow, this, &TForm1::modificarPopup);
    connect(ModificarNCM1, &QAction::triggered, this, &TForm1::ModificarNCM1Click);
    connect(ModificarOrigen1, &QAction::triggered, this, &TForm1::ModificarOrigen1Click);
    // A supplier other than the one the pages were checked against cannot be saved under.
    connect(proveedores, &QComboBox::currentTextChanged, this, [this] {
        // Every page's buttons are recomputed on each supplier change, so choosing the supplier of
        // the reading again turns "Ingresar" back on; nothing is done while busy.
        if (Pag->count() > 0 && !m_ocupado)
            for (int i = 0; i < Pag->count(); ++i)
                if (auto* f = factura_de_pagina(Pag->widget(i)))
                    habilito_botones(*f);
    });
}

// The lists are loaded only after the connections and objects exist, and the saved choices are
// applied only after that, since selecciono searches the combos' items.
void TForm1::FormCreate()
{
    workbench::abro_conexiones();
    estado->setText(workbench::estado_conexiones());
    workbench::crear_objetos();
    workbench::crear_objetos_arancel();
    m_imp = std::make_unique<workbench::Importador>();
    cargo_listas();

    selecciono(proveedores, util::leo_registro(QStringLiteral("PROVEEDOR")));
    selecciono(monedas, util::leo_registro(QStringLiteral("MONEDA")));
    lugar->setText(util::leo_registro(QStringLiteral("LUGAR")));
    const QString cond = util::leo_registro(QStringLiteral("CONDICION"));
    if (!cond.isEmpty())
        condicion->setText(cond);
}

// m_cerrado makes a second close write nothing. The four texts are stored as they stand, an empty
// supplier or currency included, which FormCreate later reads as no choice.
void TForm1::FormClose()
{
    if (m_cerrado)
        return;
    m_cerrado = true;
    util::escribo_registro(QStringLiteral("PROVEEDOR"), proveedores->currentText());
    util::escribo_registro(QStringLiteral("MONEDA"), monedas->currentText());
    util::escribo_registro(QStringLiteral("LUGAR"), lugar->text());
    util::escribo_registro(QStringLiteral("CONDICION"), condicion->text());
}

void TForm1::cargo_listas()
{
    // The two TListaCombo wrap the combos so workbench::cargo_listas can fill them; Button1Click
    // reads each supplier item's data as its id.
    TListaCombo prov(proveedores);
    TListaCombo mon(monedas);
    workbench::cargo_listas(prov, mon);
}

QString TForm1::elijo_archivo(const QString& tipo)
{
    // Type "X" offers the workbook filters, "P" only PDF, and any other type no filter; the dialog
    // starts in the folder of the current path, and an empty answer means it was cancelled.
    QString filtro;
    if (tipo == QLatin1String("X"))
        filtro = QString::fromUtf8(workbook::FILTRO_EXCEL) + QStringLiteral(";;") +
                 QString::fromUtf8(workbook::FILTRO_LIBROS);
    else if (tipo == QLatin1String("P"))
        filtro = QStringLiteral("Acrobat Pdf Files (*.pdf)");
    return QFileDialog::getOpenFileName(this, QString(), QFileInfo(archivo_excel->text()).absolutePath(), filtro);
}

void TForm1::SpeedButton1Click()
{
    const QString f = elijo_archivo(QStringLiteral("X"));
    if (!f.isEmpty())
        archivo_excel->setText(f);
}

// Sets m_ocupado, which the handlers check on entry, and disables the inputs, the menu bar and
// each page, so nothing else acts on Facturas during a reading or save; the bars show only
// meanwhile.
void TForm1::pongo_ocupado(bool on)
{
    m_ocupado = on;
    Button1->setEnabled(!on);
    SpeedButton1->setEnabled(!on);
    proveedores->setEnabled(!on);
    monedas->setEnabled(!on);
    menuBar()->setEnabled(!on);
    for (int i = 0; i < Pag->count(); ++i) {
        QWidget* pag = Pag->widget(i);
        pag->setEnabled(!on);
    }
    if (on) {
        barra1->setValue(0);
        barra2->setValue(0);
        barra1->show();
        barra2->show();
    } else {
        barra1->hide();
        barra2->hide();
    }
}

namespace {

// Builds the callbacks the Importador reports through: each bar is repainted at once, without
// waiting for the event loop, and only when its value changes.
workbench::Progreso progreso(QProgressBar* b1, QProgressBar* b2)
{
    workbench::Progreso p;
    p.barra1 = [b1](int v) {
        if (b1->value() != v) {
            b1->setValue(v);
            b1->repaint();
        }
    };
    p.barra2 = [b2](int v) {
        if (b2->value() != v) {
            b2->setValue(v);
            b2->repaint();
        }
    };
    // Pending events every 50 ms at most: once per line they cost more than the line itself.
    p.eventos = [reloj = std::make_shared<QElapsedTimer>()] {
        // The first call always passes, since the timer starts invalid; user input is left queued,
        // so clicks are not handled in the middle of the work. Copies of these callbacks share the
        // one timer through the shared_ptr.
        if (reloj->isValid() && reloj->elapsed() < 50)
            return;
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        reloj->start();
    };
    return p;
}

} // namespace

// A modal box: callers return right after it, once it has been closed.
void error_box(QWidget* parent, const QString& texto)
{
    QMessageBox::critical(parent, QStringLiteral("Error"), texto, QMessageBox::Ok);
}

void TForm1::quito_paginas()
{
    // Tab 0 is removed before its widget is deleted, so the tab widget never holds a deleted page;
    // this repeats until no tab is left.
    while (Pag->count() > 0) {
        QWidget* w = Pag->widget(0);
        Pag->removeTab(0);
        delete w;
    }
}

// Supplier, path and the file's existence are checked before anything is cleared, so a rejected
// click keeps the previous import and its pages.
void TForm1::Button1Click()
{
    if (m_ocupado)
        return;
    const int idx = proveedores->currentIndex();
    if (idx < 0) {
        error_box(this, QStringLiteral("Falta selccionar el proveedor"));
        proveedores->setFocus();
        return;
    }
    // The item data is the supplier id that the reading gets and m_proveedor keeps.
    const int prov = proveedores->itemData(idx).toInt();
    const QString path = archivo_excel->text().trimmed();
    if (path.isEmpty()) {
        error_box(this, QStringLiteral("Falta seleccionar el archivo"));
        archivo_excel->setFocus();
        return;
    }
    if (!QFileInfo(path).isFile()) {
        error_box(this, QStringLiteral("No se encontro el archivo"));
        archivo_excel->setFocus();
        return;
    }
    // Nothing of a previous import survives a new reading, also when the reading fails.
    Facturas.Clear();
    quito_paginas();
    // With m_proveedor at 0, proveedor_vigente is false, so no page can be saved until a reading
    // succeeds.
    m_proveedor = 0;
    m_nombre_proveedor.clear();
    pongo_ocupado(true);
    try {
        m_imp->leo_libro(path, prov, Facturas, progreso(barra1, barra2), QDate::currentDate());
    } catch (const workbench::EImportacion& e) {
        // A half-filled list is dropped; no pages exist yet, so only Facturas needs clearing.
        Facturas.Clear();
        pongo_ocupado(false);
        error_box(this, e.mensaje());
        return;
    } catch (const std::exception& e) {
        Facturas.Clear();
        pongo_ocupado(false);
        error_box(this, QString::fromUtf8(e.what()));
        return;
    }
    // Set only after a successful reading and before the pages are built, since construyo_pagina
    // passes m_proveedor to preparo and habilito_botones checks it.
    m_proveedor = prov;
    m_nombre_proveedor = proveedores->currentText();
    try {
        // Invoices are numbered from 1 for their page names; construyo_pagina uses k-1 as the
        // index into Facturas.
        for (int k = 1; k <= Facturas.Count(); ++k)
            construyo_pagina(k);
    } catch (const std::exception& e) {
        // A page that fails leaves none behind: the list, the pages and the supplier are reset as
        // after a failed reading.
        Facturas.Clear();
        quito_paginas();
        m_proveedor = 0;
        pongo_ocupado(false);
        error_box(this, QString::fromUtf8(e.what()));
        return;
    }
    pongo_ocupado(false);
    if (Pag->count() > 0)
        Pag->setCurrentIndex(0);
    Pag->repaint();
}

// Builds tab k: a 41-pixel header with the date, "Ingresar" and "Errores" over a list of the
// invoice's lines. The page is "PAG" plus nnn and each child is its prefix plus nnn, which is how
// lista_de_pagina, habilito_botones and Button2Click find them.
void TForm1::construyo_pagina(int k)
{
    workbench::TFactura& f = Facturas.get_item(k - 1);
    const QString nnn = workbench::numero_pagina(k);
    auto* pag = new QWidget();
    pag->setObjectName(QStringLiteral("PAG") + nnn);
    pag->setProperty("factura", k - 1);
    auto* lay = new QVBoxLayout(pag);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    auto* pan = new QFrame(pag);
    pan->setObjectName(QStringLiteral("PAN") + nnn);
    pan->setFixedHeight(41);
    auto* lbl = new QLabel(QStringLiteral("Fecha:"), pan);
    lbl->setGeometry(24, 8, 46, 24); // centred on the date field's line
    lbl->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    auto* fecha = new QLineEdit(pan);
    fecha->setObjectName(QStringLiteral("MaskFecha") + nnn);
    // The mask takes eight digits between slashes; the field starts at today's date, and
    // Button2Click hands its text as it stands to the save.
    fecha->setInputMask(QStringLiteral("00/00/0000;_"));
    fecha->setText(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    fecha->setGeometry(72, 8, 78, 24);
    auto* boton = new QPushButton(QStringLiteral("Ingresar"), pan);
    boton->setObjectName(QStringLiteral("Boton") + nnn);
    boton->setGeometry(600, 0, 113, 25);
    // The lambda passes its own button, so Button2Click finds the page as the button's grandparent
    // (button, header frame, page).
    connect(boton, &QPushButton::clicked, this, [this, boton] { Button2Click(boton); });
    // preparo runs on the invoice before its Existe flag is read here and before habilito_botones
    // sets the buttons at the end.
    m_imp->preparo(f, m_proveedor);
    if (f.Existe)
        boton->setEnabled(false);
    auto* err = new QPushButton(QStringLiteral("Errores"), pan);
    err->setObjectName(QStringLiteral("Error") + nnn);
    err->setGeometry(720, 0, 113, 25);
    connect(err, &QPushButton::clicked, this, &TForm1::Button3Click);
    lay->addWidget(pan);

    auto* lv = new QTreeWidget(pag);
    lv->setObjectName(QStringLiteral("ListView") + nnn);
    lv->setRootIsDecorated(false);
    lv->setUniformRowHeights(true);
    // Rows are selected whole and several at once, for the batch corrections, and are never edited
    // in place; the stylesheet draws the cell grid.
    lv->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lv->setSelectionBehavior(QAbstractItemView::SelectRows);
    lv->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lv->setAllColumnsShowFocus(true);
    lv->setIconSize(QSize(16, 16));
    lv->setStyleSheet(QStringLiteral("QTreeView::item { border-right: 1px solid #d8d8d8; border-bottom: 1px solid #d8d8d8; }"));
    static const struct {
        const char* caption;
        int width;
        bool right;
    } cols[] = {{"Ord.", 50, false},     {"Codigo", 100, false}, {"N.C.M.", 90, false},
                {"Descripcion", 220, false}, {"Origen", 140, false}, {"Merc.", 40, false},
                {"Cantidad", 70, true},  {"Valor", 70, true},    {"DNI", 220, false}};
    QStringList headers;
    for (const auto& c : cols)
        headers << QLatin1String(c.caption);
    lv->setHeaderLabels(headers);
    // The widths were laid out for a small dialog font: a wider font still shows a whole
    // position, line number and figure.
    static const char* const muestra[] = {"0000", "", "9999.99.99.99", "", "", "", "99999.999", "99999.99", ""};
    // Each column gets the larger of its set width and its sample's width plus padding (28 for the
    // first, which also holds the icon, 14 for the others). Example: if "99999.999" measures 62
    // px, Cantidad gets 76 instead of 70; an empty sample keeps the set width.
    for (int i = 0; i < 9; ++i) {
        const int necesario = lv->fontMetrics().horizontalAdvance(QLatin1String(muestra[i])) + (i == 0 ? 28 : 14);
        lv->setColumnWidth(i, std::max(cols[i].width, necesario));
        if (cols[i].right)
            lv->headerItem()->setTextAlignment(i, Qt::AlignRight | Qt::AlignVCenter);
    }
    const auto& icons = ImageList1();
    QList<QTreeWidgetItem*> rows;
    rows.reserve(f.Items.Count());
    for (int i = 0; i < f.Items.Count(); ++i) {
        const workbench::TItem& it = f.Items.get_item(i);
        auto* row = new QTreeWidgetItem(workbench::columnas_item(i, it));
        row->setTextAlignment(6, Qt::AlignRight | Qt::AlignVCenter);
        row->setTextAlignment(7, Qt::AlignRight | Qt::AlignVCenter);
        row->setIcon(0, icons.value(it.CodError));
        // The row keeps its line's index, the key that lineas_elegidas and modificarPopup read;
        // refresco_filas takes the row position as that index, which matches because rows are
        // added in line order and sorting is never turned on.
        row->setData(0, Qt::UserRole, i);
        rows << row;
    }
    lv->addTopLevelItems(rows);
    lv->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(lv, &QTreeWidget::customContextMenuRequested, this,
            [this, lv](const QPoint& pos) { modificar->exec(lv->viewport()->mapToGlobal(pos)); });
    lay->addWidget(lv, 1);
    // The tab title is the invoice's Numero; habilito_botones must run after addTab because it
    // finds the page through the tab widget.
    Pag->addTab(pag, f.Numero);
    habilito_botones(f);
}

// A linear search for the page whose "factura" index points at f's element of Facturas.
QWidget* TForm1::pagina_de(const workbench::TFactura& f) const
{
    for (int i = 0; i < Pag->count(); ++i)
        if (factura_de_pagina(Pag->widget(i)) == &f)
            return Pag->widget(i);
    return nullptr;
}

workbench::TFactura* TForm1::factura_de_pagina(QWidget* pagina) const
{
    if (!pagina)
        return nullptr;
    bool ok = false;
    const int i = pagina->property("factura").toInt(&ok);
    // A widget without the property, or with an index outside the current list, gives null;
    // callers then do nothing.
    if (!ok || i < 0 || i >= Facturas.Count())
        return nullptr;
    // Facturas is reached through a const method here, so the element is cast back to mutable for
    // callers that change it.
    return const_cast<workbench::TFactura*>(&Facturas.get_item(i));
}

QTreeWidget* TForm1::lista_de_pagina(QWidget* pagina) const
{
    if (!pagina)
        return nullptr;
    // mid(3) drops "PAG", leaving the suffix the list was named with: a page "PAG" plus nnn holds
    // "ListView" plus nnn.
    return pagina->findChild<QTreeWidget*>(QStringLiteral("ListView") +
                                           pagina->objectName().mid(3));
}

int TForm1::valido_item(workbench::TFactura&, workbench::TItem& item) { return workbench::valido_item(item); }

// True only after a successful reading and while the combo shows the same name as then; choosing
// another supplier and coming back makes it true again.
bool TForm1::proveedor_vigente()
{
    return m_proveedor != 0 && proveedores->currentText() == m_nombre_proveedor;
}

// "Errores" follows the workbench state alone, while "Ingresar" also needs the supplier unchanged;
// the tooltip explains only when the supplier is what keeps it off.
void TForm1::habilito_botones(workbench::TFactura& factura)
{
    QWidget* pag = pagina_de(factura);
    // An invoice not yet added as a tab changes nothing.
    if (!pag)
        return;
    const QString nnn = pag->objectName().mid(3);
    auto* boton = pag->findChild<QPushButton*>(QStringLiteral("Boton") + nnn);
    auto* err = pag->findChild<QPushButton*>(QStringLiteral("Error") + nnn);
    if (!boton || !err)
        return;
    const workbench::EstadoBotones b = workbench::habilito_botones(factura);
    err->setEnabled(b.errores);
    // A page is saved only under the supplier it was checked against.
    boton->setEnabled(b.ingresar && proveedor_vigente());
    boton->setToolTip(b.ingresar && !proveedor_vigente()
                          ? QStringLiteral("El proveedor cambio: vuelva a Procesar")
                          : QString());
}

void TForm1::Button3Click()
{
    // Acts on the current tab, the one whose "Errores" was pressed.
    workbench::TFactura* f = factura_de_pagina(Pag->currentWidget());
    if (!f)
        return;
    QMessageBox::information(this, QString(), workbench::texto_errores(*f), QMessageBox::Ok);
}

// Saves the invoice of the clicked button's page with the header fields as they stand at the
// click; only a successful save turns the button off and sets Existe.
void TForm1::Button2Click(QPushButton* boton)
{
    if (m_ocupado || !boton)
        return;
    QWidget* pag = boton->parentWidget() ? boton->parentWidget()->parentWidget() : nullptr;
    workbench::TFactura* f = factura_de_pagina(pag);
    if (!f)
        return;
    // The same supplier rule as the button's state, enforced again at the click itself.
    if (!proveedor_vigente()) {
        error_box(this, QStringLiteral("El proveedor cambio despues de Procesar: vuelva a Procesar el archivo"));
        return;
    }
    const QString nnn = pag->objectName().mid(3);
    auto* fecha = pag->findChild<QLineEdit*>(QStringLiteral("MaskFecha") + nnn);
    workbench::Cabezal c;
    c.proveedor = proveedores->currentText();
    c.moneda = monedas->currentText();
    c.condicion = condicion->text();
    c.lugar = lugar->text();
    // Without a date field the save gets an empty date.
    c.fecha = fecha ? fecha->text() : QString();
    pongo_ocupado(true);
    try {
        m_imp->guardo(*f, m_proveedor, c, progreso(barra1, barra2));
    } catch (const workbench::EImportacion& e) {
        // The busy state is left before the box, so the window is usable again as soon as the
        // message closes.
        pongo_ocupado(false);
        error_box(this, e.mensaje());
        return;
    }
    pongo_ocupado(false);
    boton->setEnabled(false);
    f->Existe = true;
}

// "Modificar NCM" is on only when every selected line shares one NCM, since the dialog starts from
// the first line's; with NCMs A, A, B it is off. An empty selection leaves it on, and "Modificar
// Origen" takes any selection.
void TForm1::modificarPopup()
{
    QTreeWidget* lv = lista_de_pagina(Pag->currentWidget());
    workbench::TFactura* f = factura_de_pagina(Pag->currentWidget());
    bool igual = lv && f;
    if (igual) {
        QString primero;
        bool hay = false;
        for (QTreeWidgetItem* r : lv->selectedItems()) {
            const QString n = f->Items.get_item(r->data(0, Qt::UserRole).toInt()).ncm;
            if (hay && n != primero) {
                igual = false;
                break;
            }
            primero = n;
            hay = true;
        }
    }
    ModificarNCM1->setEnabled(igual && !m_ocupado);
    ModificarOrigen1->setEnabled(!m_ocupado);
}

namespace {

// The lines of the selected rows, in list order.
QVector<int> lineas_elegidas(QTreeWidget* lv)
{
    QVector<int> out;
    // Rows are walked by position, so the lines come in row order whatever the order they were
    // selected in.
    for (int i = 0; i < lv->topLevelItemCount(); ++i)
        if (lv->topLevelItem(i)->isSelected())
            out << lv->topLevelItem(i)->data(0, Qt::UserRole).toInt();
    return out;
}

} // namespace

// Rewrites the text and icon of the given rows from their lines after a correction; row i stands
// for line i, and an index past the list is skipped.
void TForm1::refresco_filas(QTreeWidget* lv, const workbench::TFactura& f, const QVector<int>& lineas)
{
    const auto& icons = ImageList1();
    for (int i : lineas) {
        QTreeWidgetItem* r = lv->topLevelItem(i);
        if (!r)
            continue;
        const workbench::TItem& it = f.Items.get_item(i);
        const QStringList c = workbench::columnas_item(i, it);
        for (int k = 0; k < c.size(); ++k)
            r->setText(k, c[k]);
        r->setIcon(0, icons.value(it.CodError));
    }
}

void TForm1::ModificarNCM1Click()
{
    if (m_ocupado)
        return;
    QWidget* pag = Pag->currentWidget();
    QTreeWidget* lv = lista_de_pagina(pag);
    workbench::TFactura* f = factura_de_pagina(pag);
    if (!lv || !f)
        return;
    // Nothing is opened without a selection or under a changed supplier.
    const QVector<int> lineas = lineas_elegidas(lv);
    if (lineas.isEmpty())
        return;
    if (!proveedor_vigente()) {
        error_box(this, QStringLiteral("El proveedor cambio despues de Procesar: vuelva a Procesar el archivo"));
        return;
    }
    Tpanta_nam w(this);
    // The correction dialog starts from the first chosen line's NCM; its texto_posicion is applied
    // to all chosen lines.
    w.para_correccion(f->Items.get_item(lineas.first()).ncm);
    if (w.exec() != QDialog::Accepted)
        return;
    try {
        m_imp->corrijo_ncm(*f, lineas, w.texto_posicion(), m_proveedor, QDate::currentDate());
    } catch (const workbench::EImportacion& e) {
        error_box(this, e.mensaje());
    }
    // Rows and buttons are refreshed after success and failure alike.
    refresco_filas(lv, *f, lineas);
    habilito_botones(*f);
}

void TForm1::ModificarOrigen1Click()
{
    if (m_ocupado)
        return;
    QWidget* pag = Pag->currentWidget();
    QTreeWidget* lv = lista_de_pagina(pag);
    workbench::TFactura* f = factura_de_pagina(pag);
    if (!lv || !f)
        return;
    const QVector<int> lineas = lineas_elegidas(lv);
    if (lineas.isEmpty())
        return;
    TfrmPaises d(this);
    // The first chosen line's country is preselected by name when obj_paises exists; a cancelled
    // dialog or an empty choice changes nothing.
    if (workbench::obj_paises)
        d.elijo(workbench::obj_paises->doy_nombre(f->Items.get_item(lineas.first()).Origen));
    if (d.exec() != QDialog::Accepted || d.pais_elegido().isEmpty())
        return;
    try {
        m_imp->corrijo_origen(*f, lineas, d.pais_elegido());
    } catch (const workbench::EImportacion& e) {
        error_box(this, e.mensaje());
    }
    refresco_filas(lv, *f, lineas);
    habilito_botones(*f);
}

void TForm1::Paises1Click()
{
    if (m_ocupado)
        return;
    // The countries reference dialog, blocked while busy.
    TfrmRefPaises d(this);
    d.exec();
}

void TForm1::closeEvent(QCloseEvent* e)
{
    // Runs on every accepted close; FormClose's own flag keeps the registry writes to once.
    FormClose();
    e->accept();
}

} // namespace app
