#include "app/unit1.h"

#include "util/registro.h"
#include "workbench/conexiones.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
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

namespace app {

namespace {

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

} // namespace

TForm1::TForm1(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Importador de Facturas - Velmora"));
    crear_controles();
    resize(890, 437 + menuBar()->sizeHint().height() + statusBar()->sizeHint().height());
    if (const QScreen* s = screen())
        move(s->availableGeometry().center() - rect().center());
    FormCreate();
}

TForm1::~TForm1() = default;

void TForm1::crear_controles()
{
    auto* mb = menuBar();
    mb->setObjectName(QStringLiteral("MainMenu1"));
    QMenu* archivo = mb->addMenu(QStringLiteral("Archivo"));
    QMenu* refs = archivo->addMenu(QStringLiteral("Referencias"));
    Paises1 = refs->addAction(QStringLiteral("Paises"));
    Paises1->setObjectName(QStringLiteral("Paises1"));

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
}

void TForm1::FormCreate()
{
    workbench::abro_conexiones();
    estado->setText(workbench::estado_conexiones());

    selecciono(proveedores, util::leo_registro(QStringLiteral("PROVEEDOR")));
    selecciono(monedas, util::leo_registro(QStringLiteral("MONEDA")));
    lugar->setText(util::leo_registro(QStringLiteral("LUGAR")));
    const QString cond = util::leo_registro(QStringLiteral("CONDICION"));
    if (!cond.isEmpty())
        condicion->setText(cond);
}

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

void TForm1::closeEvent(QCloseEvent* e)
{
    FormClose();
    e->accept();
}

} // namespace app
