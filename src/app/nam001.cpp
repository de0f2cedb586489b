/*
 * Builds the tariff browser's widgets in code and wires each signal to a handler that works
 * through the shared workbench catalogue objects; handlers return early when the ones they need
 * are null. A position search fills the texts and openings lists, refills the openings combo and,
 * through aperChange, the rates panel. Text and index searches fill only the openings list,
 * showing a progress bar while they run. m_con_tasas holds the position whose rates were last
 * shown, and posicionChange withdraws "Aceptar" as soon as the field differs from it. Database
 * errors raised inside a handler are caught by protegido and shown with their statement.
 */
#include "app/nam001.h"

#include "app/lista_combo.h"
#include "app/nam004.h"
#include "data/dberror.h"
#include "util/errores.h"
#include "workbench/navegador.h"
#include "workbench/objetos.h"

#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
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

namespace app {

// Empty until the print code installs it; SpeedButton1Click checks it before calling.
std::function<void(Tpanta_nam&)> Tpanta_nam::imprimir;

namespace {

// Four, two, two and two digit places, none of them required; blanks show as '_', which
// texto_posicion turns into spaces.
const QString kMascara = QStringLiteral("0000.00.00.00;_");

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

QTreeWidget* lista(const char* nombre, const QString& primera, QWidget* padre)
{
    auto* v = new QTreeWidget(padre);
    v->setObjectName(QLatin1String(nombre));
    v->setColumnCount(2);
    v->setHeaderLabels({primera, QStringLiteral("Glosa")});
    // A whole position must show in the first column, whatever the font.
    v->setColumnWidth(0, std::max(90, v->fontMetrics().horizontalAdvance(QStringLiteral("0000.00.00.00")) + 16));
    v->setColumnWidth(1, 596);
    v->setRootIsDecorated(false);
    v->setUniformRowHeights(true);
    v->setAllColumnsShowFocus(true);
    v->setSelectionBehavior(QAbstractItemView::SelectRows);
    v->setEditTriggers(QAbstractItemView::NoEditTriggers);
    v->setStyleSheet(QStringLiteral("QTreeView::item { border-right: 1px solid #d0d0d0; border-bottom: 1px solid #d0d0d0; }"));
    return v;
}

} // namespace

Tpanta_nam::Tpanta_nam(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("panta_nam"));
    setWindowTitle(QStringLiteral("Arancel"));
    crear_controles();
    // Must follow crear_controles, which creates glosa and aperturas; before it both pointers are
    // still null.
    filas_glosa = TFilasVista(glosa);
    filas_aperturas = TFilasVista(aperturas);
    resize(709, 505);
    // Done after resize so that rect() has the final size and the dialog lands centred on the
    // screen's available area.
    if (const QScreen* s = screen())
        move(s->availableGeometry().center() - rect().center());

    // FormCreate
    botonok->hide();
    botoncancel->hide();
    SpeedButton1->hide();
    workbench::crear_objetos_arancel();
    // The connections already exist, so if this changes the date, dateChanged fires and clears any
    // chapter texts held in memory.
    vigencia->setDate(QDate::currentDate());
}

Tpanta_nam::~Tpanta_nam() = default;

void Tpanta_nam::crear_controles()
{
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    raiz->setSpacing(0);

    // ---- top panel: search and rates ----
    Panel2 = new QFrame(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFrameShape(QFrame::StyledPanel);
    auto* arriba = new QHBoxLayout(Panel2);
    arriba->setContentsMargins(6, 4, 6, 4);

    auto* izq = new QGridLayout;
    izq->setVerticalSpacing(3);
    auto* busqueda = new QHBoxLayout;
    posicion = new QLineEdit(Panel2);
    posicion->setObjectName(QStringLiteral("posicion"));
    posicion->setInputMask(kMascara);
    // 13 is the length of the mask's text, dots included.
    posicion->setMaxLength(13);
    posicion->setFixedWidth(120);
    palabra = new QLineEdit(Panel2);
    palabra->setObjectName(QStringLiteral("palabra"));
    palabra->setFixedWidth(201);
    // The dialog starts in position mode; tipoClick shows whichever of the two fields the chosen
    // mode needs.
    palabra->hide();
    libro = new QToolButton(Panel2);
    libro->setObjectName(QStringLiteral("libro"));
    libro->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    libro->setToolTip(QStringLiteral("Texto del Arancel"));
    // posicionChange enables both buttons for each position typed.
    libro->setEnabled(false);
    notas = new QToolButton(Panel2);
    notas->setObjectName(QStringLiteral("notas"));
    notas->setIcon(style()->standardIcon(QStyle::SP_FileDialogInfoView));
    notas->setToolTip(QStringLiteral("Notas Explicativas"));
    notas->setEnabled(false);
    Button3 = new QPushButton(QStringLiteral("Buscar"), Panel2);
    Button3->setObjectName(QStringLiteral("Button3"));
    busqueda->addWidget(posicion);
    busqueda->addWidget(palabra);
    busqueda->addWidget(libro);
    busqueda->addWidget(notas);
    busqueda->addStretch(1);
    izq->addLayout(busqueda, 0, 0, 1, 2);

    tipo = new QGroupBox(Panel2);
    tipo->setObjectName(QStringLiteral("tipo"));
    auto* radios = new QGridLayout(tipo);
    radios->setContentsMargins(6, 2, 6, 2);
    radios->setVerticalSpacing(0);
    tipos = new QButtonGroup(this);
    const QStringList items{QStringLiteral("Posicion"), QStringLiteral("Texto"), QStringLiteral("Indice")};
    for (int i = 0; i < items.size(); ++i) {
        auto* r = new QRadioButton(items.at(i), tipo);
        // Each button's id is its Tipo value, so tipo_elegido can cast checkedId directly; two per
        // row puts Posicion and Texto on row 0 and Indice on row 1.
        tipos->addButton(r, i);
        radios->addWidget(r, i / 2, i % 2);
    }
    tipos->button(kPosicion)->setChecked(true);
    auto* modo = new QHBoxLayout;
    modo->addWidget(tipo, 1);
    modo->addWidget(Button3, 0, Qt::AlignBottom);
    izq->addLayout(modo, 1, 0, 1, 2);

    vigencia = new QDateEdit(Panel2);
    vigencia->setObjectName(QStringLiteral("vigencia"));
    vigencia->setCalendarPopup(true);
    vigencia->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    vigencia->setFocusPolicy(Qt::ClickFocus); // skipped by Tab
    aper = new QComboBox(Panel2);
    aper->setObjectName(QStringLiteral("aper"));
    aper->setMinimumWidth(100);
    nota = blanca("nota", Panel2);
    base = blanca("base", Panel2);
    const std::pair<const char*, QWidget*> filas[] = {
        {"Vigencia:", vigencia}, {"Apertura:", aper}, {"Nota:", nota}, {"Base Legal:", base}};
    // Rows 0 and 1 hold the search line and the modes, so the labelled rows start at 2.
    int fila = 2;
    for (const auto& [texto, control] : filas) {
        izq->addWidget(etiqueta(QString::fromLatin1(texto), Panel2), fila, 0);
        // The note and the legal basis take the column's full width so their wrapped text uses it;
        // the other controls keep their own width at the left.
        izq->addWidget(control, fila, 1, control == nota || control == base ? Qt::Alignment() : Qt::AlignLeft);
        ++fila;
    }
    izq->setColumnStretch(1, 1);
    arriba->addLayout(izq, 1);

    Panel = new QFrame(Panel2);
    Panel->setObjectName(QStringLiteral("Panel"));
    Panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    auto* tasas = new QGridLayout(Panel);
    tasas->setContentsMargins(6, 4, 6, 4);
    tasas->setVerticalSpacing(2);
    aec = valor("aec", Panel);
    extra = valor("extra", Panel);
    merco = valor("merco", Panel);
    bk = new QLabel(Panel);
    bk->setObjectName(QStringLiteral("bk"));
    uvf = new QLabel(Panel);
    uvf->setObjectName(QStringLiteral("uvf"));
    tasa_iva = valor("tasa_iva", Panel);
    tasa_consularEZ = valor("tasa_consularEZ", Panel);
    tasa_consularIZ = valor("tasa_consularIZ", Panel);
    tasa_irae = valor("tasa_irae", Panel);
    const std::pair<const char*, QLabel*> valores[] = {
        {"A.E.C.:", aec},       {"EXTRAZONA:", extra},  {"MERCOSUR:", merco},
        {"UVF:", uvf},          {"I.V.A.:", tasa_iva},  {"Tasa Consular EZ:", tasa_consularEZ},
        {"Tasa Consular IZ:", tasa_consularIZ}, {"Anticipo Irae:", tasa_irae}};
    fila = 0;
    for (const auto& [texto, control] : valores) {
        tasas->addWidget(etiqueta(QString::fromLatin1(texto), Panel), fila, 0);
        // UVF spans columns 1 and 2 because its text carries the unit's name; bk takes column 2 of
        // row 1, beside the EXTRAZONA rate.
        tasas->addWidget(control, fila, 1, 1, control == uvf ? 2 : 1);
        ++fila;
    }
    tasas->addWidget(bk, 1, 2);
    tasas->setColumnMinimumWidth(2, 60);
    QSizePolicy sp = Panel->sizePolicy();
    // Keeping the hidden panel's size stops the search controls from moving each time the rates
    // are shown or hidden.
    sp.setRetainSizeWhenHidden(true);
    Panel->setSizePolicy(sp);
    Panel->hide();
    arriba->addWidget(Panel);
    raiz->addWidget(Panel2);

    // ---- the two lists ----
    divisor = new QSplitter(Qt::Vertical, this);
    divisor->setObjectName(QStringLiteral("divisor"));
    divisor->setHandleWidth(8);
    divisor->setChildrenCollapsible(false);
    glosa = lista("glosa", QStringLiteral("Posicion"), divisor);
    glosa->setContextMenuPolicy(Qt::CustomContextMenu);
    menu_glosa = new QMenu(glosa);
    CopiarGloas1 = menu_glosa->addAction(QStringLiteral("Copiar glosa"));
    CopiarGloas1->setObjectName(QStringLiteral("CopiarGloas1"));
    aperturas = lista("aperturas", QStringLiteral("Apertura"), divisor);
    divisor->addWidget(glosa);
    divisor->addWidget(aperturas);
    // The texts list keeps its size and the openings list takes any extra height.
    divisor->setStretchFactor(0, 0);
    divisor->setStretchFactor(1, 1);
    divisor->setSizes({136, 200});
    raiz->addWidget(divisor, 1);

    // ---- bottom panel ----
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(53);
    auto* abajo = new QVBoxLayout(Panel1);
    abajo->setContentsMargins(0, 0, 0, 4);
    barra = new QProgressBar(Panel1);
    barra->setObjectName(QStringLiteral("barra"));
    barra->setRange(0, 100);
    barra->setTextVisible(false);
    barra->setFixedHeight(10);
    QSizePolicy sb = barra->sizePolicy();
    // The bar's space stays reserved while hidden, so the buttons below do not move during a
    // search.
    sb.setRetainSizeWhenHidden(true);
    barra->setSizePolicy(sb);
    barra->hide();
    abajo->addWidget(barra);
    auto* botones = new QHBoxLayout;
    botones->setContentsMargins(8, 0, 8, 0);
    BitBtn1 = new QPushButton(style()->standardIcon(QStyle::SP_ArrowUp), QStringLiteral("Volver"), Panel1);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    SpeedButton1 = new QToolButton(Panel1);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("Imprimir"));
    SpeedButton1->setAutoRaise(true);
    botonok = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("Aceptar"), Panel1);
    botonok->setObjectName(QStringLiteral("botonok"));
    botoncancel =
        new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), QStringLiteral("Cancelar"), Panel1);
    botoncancel->setObjectName(QStringLiteral("botoncancel"));
    botones->addWidget(BitBtn1);
    botones->addWidget(SpeedButton1);
    botones->addStretch(1);
    botones->addWidget(botonok);
    botones->addWidget(botoncancel);
    abajo->addLayout(botones);
    raiz->addWidget(Panel1);

    // Enter presses "Buscar" only.
    for (QPushButton* b : {BitBtn1, botonok, botoncancel})
        b->setAutoDefault(false);
    Button3->setAutoDefault(false);
    // Default without autoDefault keeps Enter on "Buscar" even while another button has focus.
    Button3->setDefault(true);

    connect(tipos, &QButtonGroup::idClicked, this, [this] { tipoClick(); });
    connect(Button3, &QPushButton::clicked, this, [this] { botonClick(); });
    // activated fires only on the user's choice, not on a change made in code, so busco_posicion
    // calls aperChange itself after filling the combo.
    connect(aper, &QComboBox::activated, this, [this] { aperChange(); });
    connect(aperturas, &QTreeWidget::itemDoubleClicked, this, [this] { aperturas1DblClick(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { Button1Click(); });
    // textChanged also fires for setText, so every pongo_posicion runs posicionChange too.
    connect(posicion, &QLineEdit::textChanged, this, [this] { posicionChange(); });
    // textEdited fires only for the user's edits, so the setText below does not call this again;
    // the cursor is put back because setText moves it to the end.
    connect(palabra, &QLineEdit::textEdited, this, [this](const QString& t) {
        const QString mayus = t.toUpper();
        if (mayus != t) {
            const int cursor = palabra->cursorPosition();
            palabra->setText(mayus);
            palabra->setCursorPosition(cursor);
        }
    });
    // The chapter's texts in memory are those of the date they were read for: another date reads
    // them again at the next search.
    connect(vigencia, &QDateEdit::dateChanged, this, [] {
        if (workbench::obj_glosas)
            workbench::obj_glosas->capitulo.clear();
    });
    connect(libro, &QToolButton::clicked, this, [this] { libroClick(); });
    connect(notas, &QToolButton::clicked, this, [this] { notasClick(); });
    connect(glosa, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { menu_glosa->popup(glosa->viewport()->mapToGlobal(p)); });
    connect(CopiarGloas1, &QAction::triggered, this, [this] { CopiarGloas1Click(); });
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    connect(botonok, &QPushButton::clicked, this, &QDialog::accept);
    connect(botoncancel, &QPushButton::clicked, this, &QDialog::reject);
}

QString Tpanta_nam::texto_posicion() const
{
    // Example: typing 0101 gives "0101.__.__.__", returned as "0101.  .  .  ", always 13
    // characters long.
    QString t = posicion->displayText();
    t.replace(QLatin1Char('_'), QLatin1Char(' '));
    return t;
}

void Tpanta_nam::pongo_posicion(const QString& texto) { posicion->setText(texto); }

Tpanta_nam::Tipo Tpanta_nam::tipo_elegido() const
{
    const int id = tipos->checkedId();
    // With no button checked the dialog behaves as in position mode.
    return id < 0 ? kPosicion : Tipo(id);
}

void Tpanta_nam::para_correccion(const QString& ncm)
{
    botonok->show();
    botonok->setEnabled(false);
    botoncancel->show();
    // Setting the text runs posicionChange, which also clears m_con_tasas, so a search is needed
    // before "Aceptar" works.
    pongo_posicion(ncm);
}

void Tpanta_nam::protegido(const char* que, const std::function<void()>& f)
{
    // Only EDatabaseError is caught; any other exception leaves the handler and reaches its
    // caller.
    try {
        f();
    } catch (const data::EDatabaseError& e) {
        util::muestro_error(QStringLiteral("Tpanta_nam"), QLatin1String(que), e.mensaje(), e.sentencia());
    }
}

// Each showing starts in position mode (the window's activation; only on showing, so that coming
// back from the text window or another program keeps the results of a text search).
void Tpanta_nam::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    FormActivate();
}

void Tpanta_nam::FormActivate()
{
    palabra->hide();
    posicion->show();
    posicion->setFocus();
    // Calling selecciono_tipo only when another mode is chosen avoids its clearing of both lists,
    // so showing again in position mode keeps them.
    if (tipo_elegido() != kPosicion)
        selecciono_tipo(kPosicion);
}

void Tpanta_nam::selecciono_tipo(Tipo t)
{
    // setChecked emits no idClicked, so tipoClick is called here by hand.
    tipos->button(t)->setChecked(true);
    tipoClick();
}

void Tpanta_nam::tipoClick()
{
    const bool por_palabra = tipo_elegido() != kPosicion;
    palabra->setVisible(por_palabra);
    posicion->setVisible(!por_palabra);
    // A change of mode empties both lists and hides the rates of the last position.
    filas_glosa.Clear();
    filas_aperturas.Clear();
    Panel->hide();
}

void Tpanta_nam::botonClick()
{
    // isHidden reflects an explicit hide even while the dialog itself is not shown, so the word
    // field's state picks the search whatever the window's visibility.
    if (!palabra->isHidden()) {
        if (tipo_elegido() == kTexto)
            busco_palabra();
        else if (tipo_elegido() == kIndice)
            busco_indice();
        return;
    }
    busco_posicion();
}

void Tpanta_nam::busco_posicion()
{
    protegido("Busqueda de la posicion", [this] {
        if (!workbench::obj_glosas || !workbench::obj_apertura)
            return;
        const QDate fecha = vigencia->date();
        // The field takes the text the catalogue returns, and the following lines read it again,
        // so the combo is filled for that position and not for what was typed.
        pongo_posicion(workbench::obj_glosas->cargo_glosas_y_aperturas(texto_posicion(), filas_glosa, filas_aperturas,
                                                                     fecha));
        TListaCombo lista(aper);
        workbench::obj_apertura->cargo_aperturas(texto_posicion(), lista, fecha);
        // With no openings the combo stays empty and aperChange looks up the position with an
        // empty opening.
        if (lista.Count() > 0)
            lista.SetItemIndex(0);
        // Called by hand because filling and selecting in code does not emit activated.
        aperChange();
    });
}

void Tpanta_nam::oculto_tasas()
{
    Panel->hide();
    botonok->setEnabled(false);
    m_con_tasas.clear();
}

void Tpanta_nam::aperChange()
{
    protegido("Tasas de la apertura", [this] {
        if (!workbench::obj_arancel || !workbench::obj_apertura)
            return;
        const QString pos = texto_posicion();
        const QString ap = aper->currentText();
        const QDate fecha = vigencia->date();
        catalog::arancel& a = *workbench::obj_arancel;
        // Without a tariff for this position, opening and date, the rates, "Aceptar" and the print
        // button are all withdrawn.
        if (!a.cargo(pos, ap, fecha)) {
            oculto_tasas();
            SpeedButton1->hide();
            return;
        }
        catalog::apertura& o = *workbench::obj_apertura;
        // Rates are shown and "Aceptar" offered only when both the tariff and the opening are
        // found; the print button needs the tariff alone.
        if (o.cargo(pos, ap, fecha)) {
            aec->setText(workbench::formato_tasa(a.aec));
            extra->setText(workbench::formato_tasa(a.extra_zona));
            merco->setText(workbench::formato_tasa(a.intra_zona));
            tasa_consularIZ->setText(workbench::formato_tasa(a.consularIZ));
            tasa_consularEZ->setText(workbench::formato_tasa(a.consularEZ));
            tasa_iva->setText(workbench::formato_tasa(o.iva));
            tasa_irae->setText(workbench::formato_tasa(o.tasa_irae));
            bk->setText(a.bki);
            Panel->show();
            botonok->setEnabled(true);
            m_con_tasas = pos;
            // Without the units catalogue the UVF is formatted with an empty unit name.
            const QString unidad = workbench::obj_uvf ? workbench::obj_uvf->doy_nombre(a.uvf) : QString();
            uvf->setText(workbench::formato_uvf(a.uvf, unidad));
            nota->setText(o.observacion);
            base->setText(o.base);
        }
        SpeedButton1->show();
    });
}

void Tpanta_nam::muestro_barra(bool visible)
{
    // Reset on every call, so each search's bar starts from zero.
    barra->setValue(0);
    barra->setVisible(visible);
}

void Tpanta_nam::busco_palabra() { busco_en(kTexto); }

void Tpanta_nam::busco_indice() { busco_en(kIndice); }

void Tpanta_nam::busco_en(Tipo t)
{
    Panel->hide();
    const QString p = palabra->text();
    // With no word or a missing catalogue nothing is searched and the rates panel stays hidden.
    if (p.isEmpty() || !workbench::obj_glosas || !workbench::obj_indice)
        return;
    muestro_barra(true);
    const auto avance = [this](int pct) {
        // Painting only when the bar moves keeps long result lists fast.
        if (barra->value() != pct) {
            barra->setValue(pct);
            // The search runs on this thread without returning to the event loop, so repaint draws
            // the bar at once where update would wait.
            barra->repaint();
        }
    };
    protegido(t == kTexto ? "Busqueda en los textos" : "Busqueda en el indice", [&] {
        data::PausaFilas pausa(filas_aperturas);
        filas_aperturas.Clear();
        if (t == kTexto)
            workbench::busco_palabra(*workbench::obj_glosas, p, vigencia->date(), filas_aperturas, avance);
        else
            workbench::obj_indice->cargo_aperturas(p, filas_aperturas, avance);
    });
    // Also reached after a database error, which protegido has already shown.
    muestro_barra(false);
}

void Tpanta_nam::aperturas1DblClick()
{
    const QTreeWidgetItem* fila = aperturas->currentItem();
    // A double click counts only on a current row that is also selected.
    if (!fila || !fila->isSelected())
        return;
    // The position comes from the row's data in its first column, not from its shown text.
    const QString pos = catalog::posicion_de_fila(fila->data(0, Qt::UserRole));
    pongo_posicion(pos);
    palabra->hide();
    posicion->show();
    // The mode is set in code without tipoClick, so the lists are not emptied before
    // busco_posicion fills them again.
    tipos->button(kPosicion)->setChecked(true);
    busco_posicion();
}

void Tpanta_nam::Button1Click()
{
    // An empty result means there is no higher level, and the field and lists stay as they are.
    const QString arriba = workbench::nivel_superior(texto_posicion());
    if (arriba.isEmpty())
        return;
    pongo_posicion(arriba);
    busco_posicion();
}

void Tpanta_nam::posicionChange()
{
    const QString t = texto_posicion();
    // "Aceptar" stays available only while the field still equals the position whose rates were
    // last shown.
    if (t != m_con_tasas) {
        botonok->setEnabled(false);
        m_con_tasas.clear();
    }
    notas->setEnabled(workbench::hay_notas(t));
    // Runs on every keystroke: without the server the button stays off and the search itself
    // says why, rather than a window for each character typed.
    bool hay_texto = false;
    try {
        hay_texto = workbench::obj_glosas && workbench::obj_glosas->existe_posicion(t);
    } catch (const data::EDatabaseError&) {
    }
    libro->setEnabled(hay_texto);
}

void Tpanta_nam::libroClick()
{
    if (!workbench::obj_glosas)
        return;
    // The text window opens only when the text was read; after an error protegido has already
    // reported it, and the window is never shown.
    Tdes des(this);
    bool leido = false;
    protegido("Texto del arancel", [&] {
        des.texto->setPlainText(workbench::texto_arancel(
            *workbench::obj_glosas, workbench::prefijo_texto(texto_posicion()), vigencia->date())
                                    .join(QLatin1Char('\n')));
        leido = true;
    });
    if (leido)
        des.exec();
}

// There are no explanatory notes to show yet.
void Tpanta_nam::notasClick() {}

// Copies the texts list as texto_copia renders it, replacing whatever the clipboard held.
void Tpanta_nam::CopiarGloas1Click() { QApplication::clipboard()->setText(workbench::texto_copia(filas_glosa)); }

void Tpanta_nam::SpeedButton1Click()
{
    // Does nothing until the print code has installed imprimir.
    if (imprimir)
        imprimir(*this);
}

} // namespace app
