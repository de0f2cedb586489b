/*
 * Builds and drives the tariff browser dialog. The constructor stacks four panels and wires their
 * signals, and each handler turns a user action into a call on m_consulta, whose results fill the
 * two FilasVista lists, the openings combo and the rates panel. Every handler that reaches the
 * database runs inside protegido, which first asks con_aduana whether ADUANA ever opened and turns
 * a data::ErrorBaseDatos into the notice and the error window. Handlers share the chosen mode,
 * m_tasas from the last rates look-up, and m_con_tasas, the position text those rates belong to,
 * which gates "Aceptar". A position search fills the texts and openings, then reads the rates of
 * the first opening; a word or index search fills only the openings list, and double-clicking a
 * hit goes back to a position search.
 */
#include "app/navegador_arancel.h"

#include "app/dialogo_texto_arancel.h"
#include "app/estilo.h"
#include "app/pantalla.h"
#include "app/reporte_ventanas.h"
#include "data/error_base_datos.h"
#include "report/impresion_arancel.h"
#include "util/errores.h"
#include "workbench/contexto.h"
#include "workbench/navegador.h"

#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSplitter>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace app
{

namespace
{

// Qt input mask of 13 characters: ten optional digit places with fixed dots after the fourth,
// sixth and eighth digit, and '_' shown in unfilled places, which texto_posicion turns into
// blanks.
const QString kMascara = QStringLiteral("0000.00.00.00;_");
// Shown by con_aduana when the ADUANA connection has never opened.
const QString kSinAduana = QStringLiteral("La base de datos ADUANA no está abierta: el arancel no puede "
                                          "consultarse (Archivo > Reintentar la conexión).");

// Right-aligned caption placed in column 0 of a form grid, next to the control it names.
QLabel* etiqueta(const QString& texto, QWidget* padre)
{
    auto* l = new QLabel(texto, padre);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

// A rate: right-aligned on light green.
QLabel* valor(const char* nombre, QWidget* padre)
{
    auto* l = new QLabel(padre);
    l->setObjectName(QLatin1String(nombre));
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setAutoFillBackground(true);
    QPalette p = l->palette();
    p.setColor(QPalette::Window, QColor(0xC0, 0xDC, 0xC0));
    l->setPalette(p);
    l->setMinimumWidth(64);
    return l;
}

// A note: white, word-wrapped.
QLabel* blanca(const char* nombre, QWidget* padre)
{
    auto* l = new QLabel(padre);
    l->setObjectName(QLatin1String(nombre));
    l->setWordWrap(true);
    l->setAutoFillBackground(true);
    QPalette p = l->palette();
    p.setColor(QPalette::Window, Qt::white);
    l->setPalette(p);
    l->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    return l;
}

// A flat, read-only, two-column list that selects whole rows, used for both the texts and the
// openings or hits.
QTreeWidget* lista(const char* nombre, const QString& primera, QWidget* padre)
{
    auto* v = new QTreeWidget(padre);
    v->setObjectName(QLatin1String(nombre));
    v->setColumnCount(2);
    v->setHeaderLabels({primera, QStringLiteral("Glosa")});
    // A whole position must show in the first column, whatever the font.
    v->setColumnWidth(0,
                      std::max(90, v->fontMetrics().horizontalAdvance(QStringLiteral("0000.00.00.00")) + 16));
    // Fixed width for the gloss; only the position column depends on the font.
    v->setColumnWidth(1, 596);
    v->setRootIsDecorated(false);
    v->setUniformRowHeights(true);
    v->setAllColumnsShowFocus(true);
    v->setSelectionBehavior(QAbstractItemView::SelectRows);
    v->setEditTriggers(QAbstractItemView::NoEditTriggers);
    v->setStyleSheet(estilo_lista());
    return v;
}

} // namespace

// m_consulta is built from the context's catalogues, and every look-up of the dialog goes through
// it.
NavegadorArancel::NavegadorArancel(workbench::Contexto& contexto, QWidget* parent)
    : QDialog(parent), m_contexto(contexto), m_consulta(contexto.catalogos())
{
    // The word searches from the tariff in memory, read at the first of them.
    m_consulta.uso_memoria([this] { return m_contexto.textos_arancel(); });
    setObjectName(QStringLiteral("navegador_arancel"));
    setWindowTitle(QStringLiteral("Arancel"));
    crear_controles();
    // The FilasVista members start bound to null in the header and can only be rebound here, after
    // crear_controles has created the two tree widgets they fill.
    filas_glosa = FilasVista(lista_textos);
    filas_aperturas = FilasVista(lista_aperturas);
    resize(709, 505);
    ajusto_a_pantalla(this);

    // inicio
    boton_aceptar->hide();
    boton_cancelar->hide();
    boton_imprimir->hide();
}

NavegadorArancel::~NavegadorArancel() = default;

void NavegadorArancel::crear_controles()
{
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    raiz->setSpacing(0);
    raiz->addWidget(creo_linea_corregida());
    raiz->addWidget(creo_panel_busqueda());
    // Stretch 1 makes the lists take all extra height; the other panels keep their natural or
    // fixed heights.
    raiz->addWidget(creo_listas(), 1);
    raiz->addWidget(creo_panel_botones());

    // Enter presses "Buscar" only.
    for (QPushButton* b : {boton_subir, boton_aceptar, boton_cancelar})
        b->setAutoDefault(false);
    boton_buscar->setAutoDefault(false);
    boton_buscar->setDefault(true);

    // Runs last because every connection needs the widget pointers set by the builders above.
    conecto_controles();
}

// Above the search, what a correction classifies.
QWidget* NavegadorArancel::creo_linea_corregida()
{
    linea_corregida = new QLabel(this);
    linea_corregida->setObjectName(QStringLiteral("linea_corregida"));
    linea_corregida->setContentsMargins(8, 6, 8, 6);
    linea_corregida->setWordWrap(true);
    linea_corregida->setTextInteractionFlags(Qt::TextSelectableByMouse);
    linea_corregida->setStyleSheet(QStringLiteral("QLabel { font-weight: bold; }"));
    // Stays hidden unless para_correccion is given a non-empty line.
    linea_corregida->hide();
    return linea_corregida;
}

// The search (position or word, mode, "Buscar"), the date, the opening and its note and legal base,
// with the rates panel on the right.
QWidget* NavegadorArancel::creo_panel_busqueda()
{
    panel_busqueda = new QFrame(this);
    panel_busqueda->setObjectName(QStringLiteral("panel_busqueda"));
    panel_busqueda->setFrameShape(QFrame::StyledPanel);
    auto* arriba = new QHBoxLayout(panel_busqueda);
    arriba->setContentsMargins(6, 4, 6, 4);

    auto* izq = new QGridLayout;
    izq->setVerticalSpacing(3);
    auto* busqueda = new QHBoxLayout;
    posicion = new QLineEdit(panel_busqueda);
    posicion->setObjectName(QStringLiteral("posicion"));
    posicion->setInputMask(kMascara);
    // The mask already fixes the length at 13, the same as texto_posicion's result.
    posicion->setMaxLength(13);
    posicion->setFixedWidth(120);
    palabra = new QLineEdit(panel_busqueda);
    palabra->setObjectName(QStringLiteral("palabra"));
    palabra->setFixedWidth(201);
    // Only one of posicion and palabra is visible at a time; cambio_modo swaps them, and busco
    // picks the search from which one is hidden.
    palabra->hide();
    boton_texto = new QToolButton(panel_busqueda);
    boton_texto->setObjectName(QStringLiteral("boton_texto"));
    boton_texto->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    boton_texto->setToolTip(QStringLiteral("Texto del Arancel"));
    // Turned on by reviso_posicion only when the typed position has tariff text.
    boton_texto->setEnabled(false);
    boton_notas = new QToolButton(panel_busqueda);
    boton_notas->setObjectName(QStringLiteral("boton_notas"));
    boton_notas->setIcon(style()->standardIcon(QStyle::SP_FileDialogInfoView));
    // There is no source of explanatory notes yet: the button stays off and says so.
    boton_notas->setToolTip(QStringLiteral("Notas Explicativas (no disponibles)"));
    boton_notas->setEnabled(false);
    boton_buscar = new QPushButton(QStringLiteral("&Buscar"), panel_busqueda);
    boton_buscar->setObjectName(QStringLiteral("boton_buscar"));
    busqueda->addWidget(posicion);
    busqueda->addWidget(palabra);
    busqueda->addWidget(boton_texto);
    busqueda->addWidget(boton_notas);
    busqueda->addStretch(1);
    izq->addLayout(busqueda, 0, 0, 1, 2);

    grupo_modo = new QGroupBox(panel_busqueda);
    grupo_modo->setObjectName(QStringLiteral("grupo_modo"));
    auto* radios = new QGridLayout(grupo_modo);
    radios->setContentsMargins(6, 2, 6, 2);
    radios->setVerticalSpacing(0);
    modos = new QButtonGroup(this);
    modos->setObjectName(QStringLiteral("modos"));
    const QStringList items{QStringLiteral("&Posicion"), QStringLiteral("&Texto"), QStringLiteral("In&dice")};
    // Button ids equal the index, so they match Modo; the grid has two columns, so Posicion and
    // Texto share row 0 and Indice sits at row 1, column 0.
    for (int i = 0; i < items.size(); ++i) {
        auto* r = new QRadioButton(items.at(i), grupo_modo);
        modos->addButton(r, i);
        radios->addWidget(r, i / 2, i % 2);
    }
    // Only a user click emits idClicked, so this initial check does not run cambio_modo.
    modos->button(int(Modo::Posicion))->setChecked(true);
    auto* modo = new QHBoxLayout;
    modo->addWidget(grupo_modo, 1);
    modo->addWidget(boton_buscar, 0, Qt::AlignBottom);
    izq->addLayout(modo, 1, 0, 1, 2);

    vigencia = new QDateEdit(panel_busqueda);
    vigencia->setObjectName(QStringLiteral("vigencia"));
    vigencia->setCalendarPopup(true);
    vigencia->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    // Today by default; this date goes to every look-up made by date.
    vigencia->setDate(QDate::currentDate());
    combo_aperturas = new QComboBox(panel_busqueda);
    combo_aperturas->setObjectName(QStringLiteral("combo_aperturas"));
    combo_aperturas->setMinimumWidth(100);
    nota = blanca("nota", panel_busqueda);
    base_legal = blanca("base_legal", panel_busqueda);
    const std::pair<const char*, QWidget*> filas[] = {{"Vi&gencia:", vigencia},
                                                      {"Ape&rtura:", combo_aperturas},
                                                      {"Nota:", nota},
                                                      {"Base Legal:", base_legal}};
    // Rows 0 and 1 hold the search row and the mode box.
    int fila = 2;
    for (const auto& [texto, control] : filas) {
        QLabel* e = etiqueta(QString::fromLatin1(texto), panel_busqueda);
        e->setBuddy(control);
        izq->addWidget(e, fila, 0);
        // The note and legal base fill their cell so their word wrap has the full width; the other
        // controls keep their natural width at the left.
        izq->addWidget(control, fila, 1,
                       control == nota || control == base_legal ? Qt::Alignment() : Qt::AlignLeft);
        ++fila;
    }
    izq->setColumnStretch(1, 1);
    arriba->addLayout(izq, 1);

    arriba->addWidget(creo_panel_tasas(panel_busqueda));
    return panel_busqueda;
}

QWidget* NavegadorArancel::creo_panel_tasas(QWidget* padre)
{
    panel_tasas = new QFrame(padre);
    panel_tasas->setObjectName(QStringLiteral("panel_tasas"));
    panel_tasas->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    auto* tasas = new QGridLayout(panel_tasas);
    tasas->setContentsMargins(6, 4, 6, 4);
    tasas->setVerticalSpacing(2);
    tasa_aec = valor("tasa_aec", panel_tasas);
    tasa_extrazona = valor("tasa_extrazona", panel_tasas);
    tasa_mercosur = valor("tasa_mercosur", panel_tasas);
    bk = new QLabel(panel_tasas);
    bk->setObjectName(QStringLiteral("bk"));
    uvf = new QLabel(panel_tasas);
    uvf->setObjectName(QStringLiteral("uvf"));
    tasa_iva = valor("tasa_iva", panel_tasas);
    tasa_consular_ez = valor("tasa_consular_ez", panel_tasas);
    tasa_consular_iz = valor("tasa_consular_iz", panel_tasas);
    tasa_irae = valor("tasa_irae", panel_tasas);
    const std::pair<const char*, QLabel*> valores[] = {{"A.E.C.:", tasa_aec},
                                                       {"EXTRAZONA:", tasa_extrazona},
                                                       {"MERCOSUR:", tasa_mercosur},
                                                       {"UVF:", uvf},
                                                       {"I.V.A.:", tasa_iva},
                                                       {"Tasa Consular EZ:", tasa_consular_ez},
                                                       {"Tasa Consular IZ:", tasa_consular_iz},
                                                       {"Anticipo Irae:", tasa_irae}};
    int fila = 0;
    for (const auto& [texto, control] : valores) {
        tasas->addWidget(etiqueta(QString::fromLatin1(texto), panel_tasas), fila, 0);
        // Only uvf spans columns 1 and 2; bk has no caption and goes into column 2 of row 1,
        // beside the EXTRAZONA value.
        tasas->addWidget(control, fila, 1, 1, control == uvf ? 2 : 1);
        ++fila;
    }
    tasas->addWidget(bk, 1, 2);
    tasas->setColumnMinimumWidth(2, 60);
    QSizePolicy sp = panel_tasas->sizePolicy();
    // Keeping its space when hidden stops the search controls on the left from reflowing each time
    // the rates are hidden or shown.
    sp.setRetainSizeWhenHidden(true);
    panel_tasas->setSizePolicy(sp);
    // Shown only by muestro_tasas, once an opening's own rates are found.
    panel_tasas->hide();
    return panel_tasas;
}

// The texts from the chapter down to the position, and below them the openings or the hits of a
// word search.
QWidget* NavegadorArancel::creo_listas()
{
    divisor = new QSplitter(Qt::Vertical, this);
    divisor->setObjectName(QStringLiteral("divisor"));
    divisor->setHandleWidth(8);
    // Neither list can be dragged to zero height.
    divisor->setChildrenCollapsible(false);
    lista_textos = lista("lista_textos", QStringLiteral("Posicion"), divisor);
    // The menu pops up through customContextMenuRequested, connected in conecto_controles.
    lista_textos->setContextMenuPolicy(Qt::CustomContextMenu);
    menu_textos = new QMenu(lista_textos);
    menu_textos->setObjectName(QStringLiteral("menu_textos"));
    accion_copiar_textos = menu_textos->addAction(QStringLiteral("Copiar glosa"));
    accion_copiar_textos->setObjectName(QStringLiteral("accion_copiar_textos"));
    lista_aperturas = lista("lista_aperturas", QStringLiteral("Apertura"), divisor);
    divisor->addWidget(lista_textos);
    divisor->addWidget(lista_aperturas);
    divisor->setStretchFactor(0, 1);
    divisor->setStretchFactor(1, 1);
    // Initial heights: 136 px for the texts, 200 px for the openings.
    divisor->setSizes({136, 200});
    return divisor;
}

// The progress bar of the word searches, "Volver", "Imprimir", the notice, "Aceptar" and "Cancelar".
QWidget* NavegadorArancel::creo_panel_botones()
{
    panel_botones = new QFrame(this);
    panel_botones->setObjectName(QStringLiteral("panel_botones"));
    panel_botones->setFixedHeight(53);
    auto* abajo = new QVBoxLayout(panel_botones);
    abajo->setContentsMargins(0, 0, 0, 4);
    barra = new QProgressBar(panel_botones);
    barra->setObjectName(QStringLiteral("barra"));
    // busco_en's progress callback reports percentages, so 0–100 covers the whole search.
    barra->setRange(0, 100);
    barra->setTextVisible(false);
    barra->setFixedHeight(10);
    QSizePolicy sb = barra->sizePolicy();
    // Keeping its space when hidden stops the button row from moving when a word search shows or
    // hides the bar.
    sb.setRetainSizeWhenHidden(true);
    barra->setSizePolicy(sb);
    barra->hide();
    abajo->addWidget(barra);
    auto* botones = new QHBoxLayout;
    botones->setContentsMargins(8, 0, 8, 0);
    boton_subir =
        new QPushButton(style()->standardIcon(QStyle::SP_ArrowUp), QStringLiteral("&Volver"), panel_botones);
    boton_subir->setObjectName(QStringLiteral("boton_subir"));
    boton_imprimir = new QToolButton(panel_botones);
    boton_imprimir->setObjectName(QStringLiteral("boton_imprimir"));
    boton_imprimir->setText(QStringLiteral("&Imprimir"));
    // A button that looks like one, not a label.
    boton_imprimir->setAutoRaise(false);
    boton_imprimir->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    boton_imprimir->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    boton_aceptar = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton),
                                    QStringLiteral("&Aceptar"), panel_botones);
    boton_aceptar->setObjectName(QStringLiteral("boton_aceptar"));
    boton_cancelar = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton),
                                     QStringLiteral("&Cancelar"), panel_botones);
    boton_cancelar->setObjectName(QStringLiteral("boton_cancelar"));
    botones->addWidget(boton_subir);
    botones->addWidget(boton_imprimir);
    aviso = new QLabel(panel_botones);
    aviso->setObjectName(QStringLiteral("aviso"));
    aviso->setTextInteractionFlags(Qt::TextSelectableByMouse);
    botones->addWidget(aviso, 1);
    botones->addStretch(1);
    botones->addWidget(boton_aceptar);
    botones->addWidget(boton_cancelar);
    abajo->addLayout(botones);
    return panel_botones;
}

void NavegadorArancel::conecto_controles()
{
    // idClicked fires only on user clicks; selecciono_modo checks a button in code and therefore
    // calls cambio_modo itself.
    connect(modos, &QButtonGroup::idClicked, this, [this] { cambio_modo(); });
    connect(boton_buscar, &QPushButton::clicked, this, [this] { busco(); });
    // activated fires only when the user picks an item, so refilling the combo in busco_posicion
    // does not trigger it; that method calls muestro_tasas directly.
    connect(combo_aperturas, &QComboBox::activated, this, [this] { muestro_tasas(); });
    connect(lista_aperturas, &QTreeWidget::itemDoubleClicked, this, [this] { abro_apertura(); });
    connect(boton_subir, &QPushButton::clicked, this, [this] { subo_nivel(); });
    // textChanged also fires on setText, so reviso_posicion runs after every pongo_posicion,
    // including the one each position search makes.
    connect(posicion, &QLineEdit::textChanged, this, [this] { reviso_posicion(); });
    // textEdited ignores programmatic changes, so the setText below does not fire it again. Typing
    // 'x' at the end of "CAB" gives "CABx", which becomes "CABX" with the cursor still at 4.
    connect(palabra, &QLineEdit::textEdited, this, [this](const QString& t) {
        const QString mayus = t.toUpper();
        if (mayus != t) {
            const int cursor = palabra->cursorPosition();
            palabra->setText(mayus);
            palabra->setCursorPosition(cursor);
        }
    });
    connect(boton_texto, &QToolButton::clicked, this, [this] { muestro_texto_arancel(); });
    connect(lista_textos, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { menu_textos->popup(lista_textos->viewport()->mapToGlobal(p)); });
    connect(accion_copiar_textos, &QAction::triggered, this, [this] { copio_textos(); });
    connect(boton_imprimir, &QToolButton::clicked, this, [this] { imprimo(); });
    connect(boton_aceptar, &QPushButton::clicked, this, &QDialog::accept);
    connect(boton_cancelar, &QPushButton::clicked, this, &QDialog::reject);
}

QString NavegadorArancel::texto_posicion() const
{
    // displayText keeps the mask's '_' blanks; typing only "8471" gives "8471.__.__.__", returned
    // as "8471.  .  .  ".
    QString t = posicion->displayText();
    t.replace(QLatin1Char('_'), QLatin1Char(' '));
    return t;
}

void NavegadorArancel::pongo_posicion(const QString& texto)
{
    posicion->setText(texto);
}

NavegadorArancel::Modo NavegadorArancel::modo_elegido() const
{
    // checkedId is -1 when nothing is checked, which is read as position mode.
    const int id = modos->checkedId();
    return id < 0 ? Modo::Posicion : Modo(id);
}

void NavegadorArancel::para_correccion(const QString& ncm, const QString& linea)
{
    linea_corregida->setText(linea);
    linea_corregida->setVisible(!linea.isEmpty());
    boton_aceptar->show();
    // muestro_tasas turns it on only when it finds an opening's own rates, and it records that
    // position in m_con_tasas.
    boton_aceptar->setEnabled(false);
    boton_cancelar->show();
    pongo_posicion(ncm);
    // The line's position is shown with its texts and rates at once, as if searched.
    if (!workbench::prefijo_texto(ncm).isEmpty()) busco_posicion();
}

void NavegadorArancel::protegido(const char* que, const std::function<void()>& f)
{
    // When ADUANA never opened, f does not run at all; callers that need to know whether it ran
    // track it themselves, as muestro_texto_arancel does with leido.
    if (!con_aduana()) return;
    try {
        // Only data::ErrorBaseDatos is caught here; any other exception leaves the handler.
        f();
    } catch (const data::ErrorBaseDatos& e) {
        aviso->setText(QStringLiteral("%1: %2").arg(QString::fromUtf8(que), util::motivo_llano(e.mensaje())));
        // The application's error window says it in plain words, the statement under "Detalles".
        util::muestro_error(windowTitle(), QString::fromUtf8(que), e.mensaje(), e.sentencia());
    }
}

bool NavegadorArancel::con_aduana()
{
    // A connection lost on the way is reopened by the next statement; only one that never opened
    // stops the search here.
    const data::Conexion& aduana = m_contexto.conexiones().aduana;
    if (aduana.conectada() || aduana.AbiertaAlgunaVez()) return true;
    aviso->setText(kSinAduana);
    return false;
}

// Each showing starts in position mode (the window's activation; only on showing, so that coming
// back from the text window or another program keeps the results of a text search).
void NavegadorArancel::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    vuelvo_a_modo_posicion();
    // Without the tariff's database the window says so before the first search.
    con_aduana();
}

void NavegadorArancel::vuelvo_a_modo_posicion()
{
    palabra->hide();
    posicion->show();
    posicion->setFocus();
    // Checked first because cambio_modo empties both lists; a dialog shown again in position mode
    // keeps what it showed.
    if (modo_elegido() != Modo::Posicion) selecciono_modo(Modo::Posicion);
}

void NavegadorArancel::selecciono_modo(Modo m)
{
    modos->button(int(m))->setChecked(true);
    cambio_modo();
}

void NavegadorArancel::cambio_modo()
{
    const bool por_palabra = modo_elegido() != Modo::Posicion;
    palabra->setVisible(por_palabra);
    posicion->setVisible(!por_palabra);
    // The lists are emptied on every mode change, even when switching between Texto and Indice.
    filas_glosa.Clear();
    filas_aperturas.Clear();
    // Nothing of the last position stays on screen, so nothing of it can be printed.
    oculto_tasas();
    m_tasas = {};
    boton_imprimir->hide();
    aviso->clear();
}

void NavegadorArancel::busco()
{
    // Going by the word field's visibility keeps busco in step with what the clerk sees, whatever
    // the radio state.
    if (!palabra->isHidden()) {
        if (modo_elegido() == Modo::Texto)
            busco_palabra();
        else if (modo_elegido() == Modo::Indice)
            busco_indice();
        return;
    }
    busco_posicion();
}

void NavegadorArancel::busco_posicion()
{
    protegido("No se pudo buscar la posición", [this] {
        const workbench::PosicionMostrada m =
            m_consulta.busco_posicion(texto_posicion(), vigencia->date(), filas_glosa, filas_aperturas);
        // The field is rewritten with the position the look-up returned; this fires
        // reviso_posicion.
        pongo_posicion(m.posicion);
        aviso->setText(m.aviso);
        combo_aperturas->clear();
        combo_aperturas->addItems(m.aperturas);
        // Selecting the first opening lets muestro_tasas read its rates straight away; with no
        // openings the combo text is empty.
        if (combo_aperturas->count() > 0) combo_aperturas->setCurrentIndex(0);
        muestro_tasas();
    });
}

void NavegadorArancel::oculto_tasas()
{
    panel_tasas->hide();
    // The note and legal base sit beside the search, outside the rates panel.
    nota->clear();
    base_legal->clear();
    boton_aceptar->setEnabled(false);
    // Clearing m_con_tasas keeps "Aceptar" off until the next search that finds rates; m_tasas is
    // left as it was, and only cambio_modo resets it.
    m_con_tasas.clear();
}

void NavegadorArancel::muestro_tasas()
{
    protegido("No se pudieron leer las tasas de la apertura", [this] {
        const QString pos = texto_posicion();
        // Stored even when nothing is shown below, so datos_impresion prints what this look-up
        // found.
        m_tasas = m_consulta.tasas(pos, combo_aperturas->currentText(), vigencia->date());
        const workbench::TasasApertura& t = m_tasas;
        // Three outcomes: no rates hides the panel and "Imprimir"; rates without the opening's own
        // hides only the panel; otherwise the panel is filled and "Aceptar" is enabled.
        if (!t.con_tasas) {
            oculto_tasas();
            boton_imprimir->hide();
            return;
        }
        if (!t.con_apertura) {
            // No rates of the opening itself: none shown rather than the last position's.
            oculto_tasas();
        } else {
            tasa_aec->setText(workbench::formato_tasa_local(t.aec));
            tasa_extrazona->setText(workbench::formato_tasa_local(t.extra_zona));
            tasa_mercosur->setText(workbench::formato_tasa_local(t.intra_zona));
            tasa_consular_iz->setText(workbench::formato_tasa_local(t.consular_iz));
            tasa_consular_ez->setText(workbench::formato_tasa_local(t.consular_ez));
            tasa_iva->setText(workbench::formato_tasa_local(t.iva));
            tasa_irae->setText(workbench::formato_tasa_local(t.anticipo_irae));
            bk->setText(t.bk);
            uvf->setText(t.texto_uvf());
            nota->setText(t.observacion);
            base_legal->setText(t.base_legal);
            panel_tasas->show();
            boton_aceptar->setEnabled(true);
            // Records which position text the enabled "Aceptar" belongs to, so that
            // reviso_posicion can take it away on the next edit.
            m_con_tasas = pos;
        }
        boton_imprimir->show();
    });
}

void NavegadorArancel::muestro_barra(bool visible)
{
    // Reset to 0 so each search starts from an empty bar and avance repaints from its first
    // percentage.
    barra->setValue(0);
    barra->setVisible(visible);
}

void NavegadorArancel::busco_palabra()
{
    busco_en(Modo::Texto);
}

void NavegadorArancel::busco_indice()
{
    busco_en(Modo::Indice);
}

void NavegadorArancel::busco_en(Modo m)
{
    panel_tasas->hide();
    const QString p = palabra->text();
    // An empty word or a closed ADUANA returns before the bar shows, and the lists keep their
    // earlier contents.
    if (p.isEmpty() || !con_aduana()) return;
    muestro_barra(true);
    // The search runs on the GUI thread without returning to the event loop, so repaint is what
    // makes the bar move at all.
    const auto avance = [this](int pct) {
        // Painting only when the bar moves keeps long result lists fast.
        if (barra->value() != pct) {
            barra->setValue(pct);
            barra->repaint();
        }
    };
    protegido(m == Modo::Texto ? "No se pudo buscar en los textos del arancel"
                               : "No se pudo buscar en el índice alfabético",
              [&] {
                  // Its scope ends with this lambda, whether the search returns or throws.
                  data::PausaFilas pausa(filas_aperturas);
                  filas_aperturas.Clear();
                  if (m == Modo::Texto)
                      m_consulta.busco_palabra(p, vigencia->date(), filas_aperturas, avance);
                  else
                      m_consulta.busco_en_indice(p, filas_aperturas, avance);
              });
    // Hidden again after either outcome of protegido.
    muestro_barra(false);
    // The notice is cleared when there are hits; searching "CAFE" with none shows "Sin resultados
    // para «CAFE»".
    aviso->setText(filas_aperturas.Count() == 0 ? QStringLiteral("Sin resultados para «%1»").arg(p)
                                                : QString());
}

void NavegadorArancel::abro_apertura()
{
    const QTreeWidgetItem* fila = lista_aperturas->currentItem();
    // A double-click needs a current row that is also selected.
    if (!fila || !fila->isSelected()) return;
    const QString pos = workbench::posicion_de_fila(fila->data(0, Qt::UserRole));
    pongo_posicion(pos);
    palabra->hide();
    posicion->show();
    // setChecked emits no idClicked, so cambio_modo does not run and the lists are not emptied
    // before busco_posicion refills them.
    modos->button(int(Modo::Posicion))->setChecked(true);
    busco_posicion();
}

void NavegadorArancel::subo_nivel()
{
    const QString arriba = workbench::nivel_superior(texto_posicion());
    // An empty result means there is no level above the shown position, and nothing changes.
    if (arriba.isEmpty()) return;
    pongo_posicion(arriba);
    busco_posicion();
}

void NavegadorArancel::reviso_posicion()
{
    const QString t = texto_posicion();
    // After rates were found for "8471.30.00.00", any keystroke that changes the text turns
    // "Aceptar" off until the next successful search.
    if (t != m_con_tasas) {
        boton_aceptar->setEnabled(false);
        m_con_tasas.clear();
    }
    // Runs on every keystroke: without the server the button stays off and the search itself
    // says why, rather than a window for each character typed.
    bool hay_texto = false;
    try {
        // An engine error counts as no text, so the button stays off.
        hay_texto = m_consulta.tiene_texto(t);
    } catch (const data::ErrorBaseDatos&) {
    }
    boton_texto->setEnabled(hay_texto);
}

void NavegadorArancel::muestro_texto_arancel()
{
    QStringList lineas;
    bool leido = false;
    protegido("No se pudo leer el texto del arancel", [&] {
        lineas = m_consulta.texto_completo(texto_posicion(), vigencia->date());
        leido = true;
    });
    // leido stays false when protegido skipped f or caught an error, so no empty text window
    // opens.
    if (!leido) return;
    DialogoTextoArancel des(lineas.join(QLatin1Char('\n')), this);
    des.exec();
}

void NavegadorArancel::copio_textos()
{
    // Copies the texts list only, not the openings or hits.
    QApplication::clipboard()->setText(workbench::texto_copia(filas_glosa));
}

report::DatosImpresionArancel NavegadorArancel::datos_impresion() const
{
    // Uses m_tasas, the rates from the last look-up, together with what the controls show now.
    return workbench::datos_impresion(texto_posicion(), combo_aperturas->currentText(), m_tasas,
                                      vigencia->date(), filas_glosa);
}

void NavegadorArancel::imprimo()
{
    // Only a position on screen, with its texts, is printed.
    if (modo_elegido() != Modo::Posicion || lista_textos->topLevelItemCount() == 0 ||
        workbench::prefijo_texto(texto_posicion()).isEmpty()) {
        aviso->setText(QStringLiteral("Nada que imprimir: busque una posición y sus textos."));
        return;
    }
    // Built before the file dialog, so the proposed file name uses the same position and date that
    // get printed.
    const report::DatosImpresionArancel datos = datos_impresion();
    // The clerk chooses where the PDF goes; a fresh name each time, so no print replaces another.
    QFileDialog dialogo(this, QStringLiteral("Guardar el arancel en PDF"), report::carpeta_propuesta(),
                        QStringLiteral("Documentos PDF (*.pdf)"));
    dialogo.setObjectName(QStringLiteral("dialogo_guardar_pdf"));
    dialogo.setAcceptMode(QFileDialog::AcceptSave);
    dialogo.setDefaultSuffix(QStringLiteral("pdf"));
    dialogo.selectFile(
        report::archivo_propuesto(report::carpeta_propuesta(), datos.posicion, datos.vigencia));
    // Cancelling leaves the notice unchanged.
    if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty()) return;
    const QString ruta =
        report::imprimir_arancel(m_contexto.reporte(), datos, dialogo.selectedFiles().constFirst());
    // An empty path from the report clears the notice instead of showing a location.
    aviso->setText(ruta.isEmpty() ? QString()
                                  : QStringLiteral("Guardado en %1").arg(QDir::toNativeSeparators(ruta)));
}

} // namespace app
