/*
 * A dialog for choosing which workbook column feeds each import field for one supplier, with a
 * preview of the sheet, and for storing that layout. The constructor builds the widgets and then
 * opens the workbook; if it cannot be read, only Cancelar stays usable. elijo_hoja loads a sheet,
 * runs heading detection, fills every field's column list and shows a starting layout. That layout
 * is the stored one if the sheet fits it, else the detected one, else the stored or fixed default.
 * Any change of a field's column runs marco_campos, which re-marks every field and redraws the
 * preview. m_hoja, m_deteccion and m_ultima_columna, set by elijo_hoja, are read by all of these.
 * acepto checks and stores the layout, and ofrezco_columnas opens the dialog after an import
 * skipped sheets.
 */
#include "app/dialogo_columnas.h"

#include "app/pantalla.h"
#include "data/error_base_datos.h"
#include "workbench/columnas_proveedor.h"
#include "workbench/contexto.h"
#include "workbench/importador.h"
#include "workbook/libro.h"

#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

namespace app
{

namespace
{

using workbench::Campo;
using workbench::Disposicion;

// How much of the sheet the preview shows: enough to see a title block, its headings and lines.
constexpr int kFilasVista = 20;
// Columns beyond the fortieth do not appear in the preview but can still be chosen in the lists.
constexpr int kColumnasVista = 40;
// Columns offered in the lists beyond the sheet's last one are not: a wider stored layout still
// shows its own column, to be refused on "Aceptar".
constexpr int kColumnasLista = 200;

QString texto_celda(const workbook::Hoja& h, int fila, int col)
{
    // simplified() collapses line breaks and runs of spaces, so a heading on two lines reads as
    // one.
    return h.celda(fila, col).texto().simplified();
}

} // namespace

DialogoColumnas::DialogoColumnas(workbench::Contexto& contexto, int proveedor, const QString& nombre,
                                 const QString& ruta, const QString& hoja, QWidget* parent)
    : QDialog(parent), m_contexto(contexto), m_proveedor(proveedor)
{
    setObjectName(QStringLiteral("dialogo_columnas"));
    setWindowTitle(QStringLiteral("Columnas del libro - %1").arg(nombre));
    resize(960, 640);

    auto* raiz = new QVBoxLayout(this);
    auto* arriba = new QHBoxLayout;
    // A long file name does not widen the dialog past the screen.
    auto* libro = new QLabel(QStringLiteral("Libro: %1").arg(QFileInfo(ruta).fileName()), this);
    // An ignored horizontal policy lets the label shrink below its text; the tooltip still shows
    // the full name.
    libro->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    libro->setToolTip(QFileInfo(ruta).fileName());
    arriba->addWidget(libro, 1);
    arriba->addSpacing(16);
    auto* etiqueta_hoja = new QLabel(QStringLiteral("&Hoja:"), this);
    arriba->addWidget(etiqueta_hoja);
    combo_hoja = new QComboBox(this);
    etiqueta_hoja->setBuddy(combo_hoja);
    combo_hoja->setObjectName(QStringLiteral("combo_hoja"));
    combo_hoja->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo_hoja->setMinimumContentsLength(12);
    arriba->addWidget(combo_hoja, 1);
    raiz->addLayout(arriba);
    // What lies between the sheet chooser and the buttons scrolls where the screen is too small for
    // it (1024×600 at scale 1.5): the buttons always show.
    auto* desplazable = new QScrollArea(this);
    desplazable->setObjectName(QStringLiteral("desplazable"));
    desplazable->setWidgetResizable(true);
    desplazable->setFrameShape(QFrame::NoFrame);
    auto* contenido = new QWidget(desplazable);
    auto* medio = new QVBoxLayout(contenido);
    medio->setContentsMargins(0, 0, 0, 0);
    desplazable->setWidget(contenido);
    raiz->addWidget(desplazable, 1);

    etiqueta_titulos = new QLabel(this);
    etiqueta_titulos->setObjectName(QStringLiteral("etiqueta_titulos"));
    etiqueta_titulos->setWordWrap(true);
    medio->addWidget(etiqueta_titulos);

    vista_previa = new QTableWidget(this);
    vista_previa->setObjectName(QStringLiteral("vista_previa"));
    vista_previa->setEditTriggers(QAbstractItemView::NoEditTriggers);
    vista_previa->setSelectionMode(QAbstractItemView::NoSelection);
    vista_previa->horizontalHeader()->setDefaultSectionSize(135);
    vista_previa->verticalHeader()->setDefaultSectionSize(22);
    // The preview never shrinks below five rows.
    vista_previa->setMinimumHeight(vista_previa->verticalHeader()->defaultSectionSize() * 5);
    medio->addWidget(vista_previa, 1);

    auto* grilla = new QGridLayout;
    for (Campo c : workbench::kListaCampos) {
        const int i = int(c);
        auto* combo = new QComboBox(this);
        combo->setObjectName(QStringLiteral("combo_") + workbench::clave_campo(c));
        combo->setMinimumWidth(170);
        combo->setMaxVisibleItems(20);
        auto* marca = new QLabel(this);
        marca->setObjectName(QStringLiteral("marca_") + workbench::clave_campo(c));
        // Fixed, so that a longer mark does not widen the dialog under the pointer; narrow enough
        // that two fields side by side fit a 1024-pixel screen.
        marca->setFixedWidth(170);
        marca->setWordWrap(true);
        // Fields fill grid columns of four rows each, with three grid columns per group: label,
        // list and mark. The field with index 5 goes to row 1, columns 3 to 5.
        const int fila = i % 4, col = (i / 4) * 3;
        grilla->addWidget(new QLabel(workbench::nombre_campo(c) + QLatin1Char(':'), this), fila, col,
                          Qt::AlignRight);
        grilla->addWidget(combo, fila, col + 1);
        grilla->addWidget(marca, fila, col + 2);
        combos[size_t(i)] = combo;
        marcas[size_t(i)] = marca;
        // Every column change re-marks all fields, since a repeat mark depends on the other
        // fields' choices.
        connect(combo, &QComboBox::currentIndexChanged, this, [this] { marco_campos(); });
    }
    fila_desde = new QSpinBox(this);
    fila_desde->setObjectName(QStringLiteral("fila_desde"));
    fila_desde->setRange(1, workbook::MAX_FILAS);
    grilla->addWidget(new QLabel(QStringLiteral("Primera fila de datos:"), this), 3, 3, Qt::AlignRight);
    grilla->addWidget(fila_desde, 3, 4, Qt::AlignLeft);
    combo_fin = new QComboBox(this);
    combo_fin->setObjectName(QStringLiteral("combo_fin"));
    combo_fin->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo_fin->setMinimumContentsLength(18);
    combo_fin->addItem(QStringLiteral("En la primera fila sin código"));
    combo_fin->addItem(QStringLiteral("En la fila de totales (TOTAL, SUBTOTAL)"));
    grilla->addWidget(new QLabel(QStringLiteral("La factura termina:"), this), 4, 3, Qt::AlignRight);
    grilla->addWidget(combo_fin, 4, 4);
    medio->addLayout(grilla);
    // Changing the first data row only affects which preview rows are greyed.
    connect(fila_desde, &QSpinBox::valueChanged, this, [this] { lleno_vista_previa(); });

    etiqueta_motivo = new QLabel(this);
    etiqueta_motivo->setObjectName(QStringLiteral("etiqueta_motivo"));
    etiqueta_motivo->setWordWrap(true);
    etiqueta_motivo->setStyleSheet(QStringLiteral("color: #b00020; font-weight: bold"));
    medio->addWidget(etiqueta_motivo);

    auto* botones = new QHBoxLayout;
    boton_detectar = new QPushButton(QStringLiteral("&Detectar"), this);
    boton_detectar->setObjectName(QStringLiteral("boton_detectar"));
    boton_detectar->setToolTip(QStringLiteral("Elige las columnas por los títulos de la hoja"));
    boton_aceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    boton_aceptar->setObjectName(QStringLiteral("boton_aceptar"));
    boton_aceptar->setDefault(true);
    boton_cancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    boton_cancelar->setObjectName(QStringLiteral("boton_cancelar"));
    botones->addWidget(boton_detectar);
    botones->addStretch(1);
    botones->addWidget(boton_aceptar);
    botones->addWidget(boton_cancelar);
    raiz->addLayout(botones);
    connect(boton_detectar, &QPushButton::clicked, this, [this] { detecto(); });
    connect(boton_aceptar, &QPushButton::clicked, this, [this] { acepto(); });
    connect(boton_cancelar, &QPushButton::clicked, this, &QDialog::reject);
    ajusto_a_pantalla(this);

    // Opened after the widgets exist, so a failure can be shown. The sheet list stays empty,
    // Aceptar and Detectar are disabled, and nothing later needs a sheet.
    try {
        m_libro = workbook::Libro::abro(ruta);
    } catch (const workbook::ErrorLibro& e) {
        m_error_libro = e.mensaje();
        etiqueta_motivo->setText(m_error_libro);
        boton_aceptar->setEnabled(false);
        boton_detectar->setEnabled(false);
        return;
    }
    int inicial = 1;
    for (int k = 1; k <= m_libro->hojas(); ++k) {
        combo_hoja->addItem(m_libro->nombre(k));
        // The sheet passed in is preselected by name; if two sheets share the name, the later one
        // wins. Otherwise the first sheet is used.
        if (m_libro->nombre(k) == hoja) inicial = k;
    }
    // Set before the signal is connected, so elijo_hoja runs once, explicitly. The list is
    // 0-based, sheets 1-based.
    combo_hoja->setCurrentIndex(inicial - 1);
    elijo_hoja(inicial);
    connect(combo_hoja, &QComboBox::currentIndexChanged, this, [this](int i) { elijo_hoja(i + 1); });
}

DialogoColumnas::~DialogoColumnas() = default;

void DialogoColumnas::elijo_hoja(int k)
{
    if (!m_libro || k < 1 || k > m_libro->hojas()) return;
    etiqueta_motivo->clear();
    try {
        // If the sheet cannot be read, m_hoja is emptied, so detection, the preview and saving do
        // nothing, and the error stays shown.
        m_hoja = m_libro->hoja(k);
    } catch (const workbook::ErrorLibro& e) {
        m_hoja.reset();
        etiqueta_motivo->setText(e.mensaje());
        return;
    }
    const workbook::Hoja& h = *m_hoja;
    m_deteccion = workbench::detecto_disposicion(h);
    m_ultima_columna = 0;
    // The widest row of the whole sheet, used for the column lists and for checking the layout on
    // acceptance.
    for (int r = 1; r <= h.filas(); ++r)
        m_ultima_columna = std::max(m_ultima_columna, h.columnas(r));

    // The supplier's stored layout when the sheet fits it; else what the headings say; else the
    // stored or built-in layout, to be chosen by hand.
    std::optional<Disposicion> guardada;
    QString aviso;
    try {
        // A database failure here is not fatal: it is reported in the headings label, and the
        // fixed layout serves as the base.
        guardada = workbench::disposicion_guardada(m_contexto.dua(), m_proveedor);
    } catch (const data::ErrorBaseDatos& e) {
        aviso = QStringLiteral("No se pudieron leer las columnas guardadas: ") + e.mensaje();
    }
    const Disposicion base = guardada.value_or(Disposicion::fija());
    // An empty result means the sheet fits the base layout.
    const QString no_encaja = workbench::desajuste(h, base, m_deteccion);
    QString titulos;
    if (!m_deteccion.hay_titulos())
        titulos = QStringLiteral("No se encontró una fila de títulos en las primeras 30 filas: elija las "
                                 "columnas a mano.");
    else if (m_deteccion.filas_titulo == 2)
        titulos = QStringLiteral("Títulos en las filas %1 y %2.")
                      .arg(m_deteccion.fila_titulos)
                      .arg(m_deteccion.fila_titulos + 1);
    else
        titulos = QStringLiteral("Títulos en la fila %1.").arg(m_deteccion.fila_titulos);
    // A PDF's rows are numbered by the reader only: the clerk finds the headings on the printed page.
    if (m_deteccion.hay_titulos())
        if (const QString donde = m_libro->origen(k, m_deteccion.fila_titulos); !donde.isEmpty())
            titulos.insert(titulos.size() - 1, QStringLiteral(" (%1)").arg(donde));

    // The lists: every column of the sheet, with its heading.
    int hasta = std::min(std::max(m_ultima_columna, 1), kColumnasLista);
    for (Campo c : workbench::kListaCampos)
        hasta = std::max(hasta, std::min(base.columna(c), kColumnasLista));
    for (Campo c : workbench::kListaCampos) {
        QComboBox* combo = combos[size_t(c)];
        // Blocked so that refilling the lists does not re-mark the fields with half-filled lists.
        const QSignalBlocker bloqueo(combo);
        combo->clear();
        // Data 0 stands for "not read"; each column's data is its 1-based number.
        combo->addItem(QStringLiteral("(ninguna)"), 0);
        for (int col = 1; col <= hasta; ++col) {
            QString titulo;
            if (m_deteccion.hay_titulos())
                for (int r = m_deteccion.fila_titulos;
                     r < m_deteccion.fila_titulos + m_deteccion.filas_titulo; ++r)
                    if (const QString t = texto_celda(h, r, col); !t.isEmpty()) titulo = t;
            combo->addItem(titulo.isEmpty()
                               ? workbench::letra_columna(col)
                               : QStringLiteral("%1 - %2").arg(workbench::letra_columna(col), titulo),
                           col);
        }
    }
    if (guardada && no_encaja.isEmpty()) {
        muestro_disposicion(*guardada);
        titulos += QStringLiteral(" Se muestran las columnas guardadas para el proveedor.");
    } else if (m_deteccion.hay_titulos()) {
        Disposicion propuesta = m_deteccion.propuesta;
        muestro_disposicion(propuesta);
        titulos +=
            guardada ? QStringLiteral(" La hoja no encaja en las columnas guardadas (%1): se proponen las de "
                                      "los títulos.")
                           .arg(no_encaja)
                     : QStringLiteral(" Se proponen las columnas de los títulos.");
    } else {
        muestro_disposicion(base);
        titulos += guardada ? QStringLiteral(" Se muestran las columnas guardadas para el proveedor.")
                            : QStringLiteral(" Se muestran las columnas de siempre (B, C, D, F, G, I, J).");
    }
    if (!aviso.isEmpty()) titulos += QLatin1Char(' ') + aviso;
    etiqueta_titulos->setText(titulos);
    lleno_vista_previa();
    marco_campos();
}

void DialogoColumnas::muestro_disposicion(const Disposicion& d)
{
    for (Campo c : workbench::kListaCampos) {
        QComboBox* combo = combos[size_t(c)];
        // A column missing from the list, such as one past 200, shows as "(ninguna)".
        const int i = combo->findData(d.columna(c));
        combo->setCurrentIndex(i >= 0 ? i : 0);
    }
    fila_desde->setValue(d.desde);
    // List index 1 is the totals row and 0 the first row without a code, matching disposicion().
    combo_fin->setCurrentIndex(d.fin == workbench::FinFactura::Total ? 1 : 0);
    marco_campos();
}

Disposicion DialogoColumnas::disposicion() const
{
    Disposicion d;
    for (Campo c : workbench::kListaCampos)
        d.pongo(c, combos[size_t(c)]->currentData().toInt());
    d.desde = fila_desde->value();
    d.fin =
        combo_fin->currentIndex() == 1 ? workbench::FinFactura::Total : workbench::FinFactura::CodigoVacio;
    return d;
}

void DialogoColumnas::detecto()
{
    // Needs a loaded sheet and detected headings; without headings, the reason is shown instead.
    if (!m_hoja) return;
    if (!m_deteccion.hay_titulos()) {
        etiqueta_motivo->setText(
            QStringLiteral("La hoja no tiene una fila de títulos: elija las columnas a mano."));
        return;
    }
    // What the headings leave out stays as chosen.
    Disposicion d = disposicion();
    // Only fields the headings identified are replaced. The first data row and the end rule always
    // come from detection.
    for (Campo c : workbench::kListaCampos)
        if (m_deteccion.detectado(c)) d.pongo(c, m_deteccion.propuesta.columna(c));
    d.desde = m_deteccion.propuesta.desde;
    d.fin = m_deteccion.propuesta.fin;
    muestro_disposicion(d);
}

void DialogoColumnas::marco_campos()
{
    for (Campo c : workbench::kListaCampos) {
        QLabel* marca = marcas[size_t(c)];
        const int elegida = combos[size_t(c)]->currentData().toInt();
        // cands.first() is read only on branches where the field was detected, or has several
        // candidates.
        const QVector<int>& cands = m_deteccion.candidatos[size_t(c)];
        const bool obligatorio = c == Campo::Ncm || c == Campo::Codigo;
        bool repetida = false;
        // A column counts as repeated when another field has chosen the same column, other than
        // none.
        for (Campo otro : workbench::kListaCampos)
            repetida = repetida ||
                       (otro != c && elegida > 0 && combos[size_t(otro)]->currentData().toInt() == elegida);
        QString texto, color;
        // Marks are chosen in this order of precedence: repeated, detected and kept, detected but
        // overridden, ambiguous, missing while required, unread, chosen without a recognised
        // heading.
        if (repetida) {
            texto = QStringLiteral("✖ columna elegida dos veces");
            color = QStringLiteral("#b00020");
        } else if (m_deteccion.detectado(c) && elegida == cands.first()) {
            texto = QStringLiteral("✔ detectada");
            color = QStringLiteral("#1b7f2a");
        } else if (m_deteccion.detectado(c)) {
            texto = QStringLiteral("elegida a mano (los títulos dicen %1)")
                        .arg(workbench::letra_columna(cands.first()));
            color = QStringLiteral("#b06000");
        } else if (m_deteccion.ambiguo(c)) {
            QStringList letras;
            for (int col : cands)
                letras << workbench::letra_columna(col);
            texto = QStringLiteral("⚠ varias columnas: %1").arg(letras.join(QStringLiteral(", ")));
            color = QStringLiteral("#b06000");
        } else if (elegida == 0 && obligatorio) {
            texto = QStringLiteral("✖ falta: elija la columna");
            color = QStringLiteral("#b00020");
        } else if (elegida == 0) {
            texto = QStringLiteral("no se lee");
            color = QStringLiteral("#666666");
        } else {
            texto = m_deteccion.hay_titulos() ? QStringLiteral("sin título reconocido")
                                              : QStringLiteral("elegida");
            color = QStringLiteral("#666666");
        }
        marca->setText(texto);
        marca->setStyleSheet(QStringLiteral("color: %1").arg(color));
    }
    // A reason given for the last choice no longer holds.
    if (etiqueta_motivo && m_hoja) etiqueta_motivo->clear();
    if (vista_previa) lleno_vista_previa();
}

void DialogoColumnas::lleno_vista_previa()
{
    if (!m_hoja) return;
    const workbook::Hoja& h = *m_hoja;
    // At most 20 rows and 40 columns are shown, however large the sheet.
    const int filas = std::min(h.filas(), kFilasVista);
    const int columnas = std::min(m_ultima_columna, kColumnasVista);
    const Disposicion d = disposicion();
    vista_previa->clear();
    vista_previa->setRowCount(filas);
    vista_previa->setColumnCount(columnas);
    QStringList cabeceras;
    for (int col = 1; col <= columnas; ++col) {
        QString t = workbench::letra_columna(col);
        for (Campo c : workbench::kListaCampos)
            if (d.columna(c) == col) t += QStringLiteral("\n") + workbench::nombre_campo(c);
        cabeceras << t;
    }
    vista_previa->setHorizontalHeaderLabels(cabeceras);
    // A PDF's rows are named by where they are in it: the clerk finds them on the printed invoice,
    // and by their number, which "Primera fila de datos" and the headings' line speak of.
    if (m_libro && m_libro->columnas_por_titulos()) {
        QStringList donde;
        for (int r = 1; r <= filas; ++r)
            donde << QStringLiteral("%1 (%2)").arg(QString::number(r),
                                                   m_libro->origen(combo_hoja->currentIndex() + 1, r));
        vista_previa->setVerticalHeaderLabels(donde);
    }
    // With one heading row, ultima_titulo equals fila_titulos.
    const int ultima_titulo = m_deteccion.fila_titulos + m_deteccion.filas_titulo - 1;
    for (int r = 1; r <= filas; ++r)
        for (int col = 1; col <= columnas; ++col) {
            auto* item = new QTableWidgetItem(texto_celda(h, r, col));
            // Heading rows are bold on a blue background even when they lie above the first data
            // row. Only other rows above it are greyed.
            if (m_deteccion.hay_titulos() && r >= m_deteccion.fila_titulos && r <= ultima_titulo) {
                QFont f = item->font();
                f.setBold(true);
                item->setFont(f);
                item->setBackground(QColor(0xde, 0xea, 0xf6));
            } else if (r < d.desde) {
                item->setForeground(QColor(0x99, 0x99, 0x99));
            }
            vista_previa->setItem(r - 1, col - 1, item);
        }
}

void DialogoColumnas::acepto()
{
    if (!m_hoja) return;
    const Disposicion d = disposicion();
    // A layout the check rejects, for example one beyond the sheet's last column, leaves the
    // dialog open with the reason shown.
    if (const QString p = workbench::problema_disposicion(d, m_ultima_columna); !p.isEmpty()) {
        etiqueta_motivo->setText(QStringLiteral("No se guardó: ") + p + QLatin1Char('.'));
        return;
    }
    try {
        // Only a successful save closes the dialog as accepted; import or database errors keep it
        // open with the message.
        workbench::guardo_disposicion(m_contexto.dua(), m_proveedor, d);
    } catch (const workbench::ErrorImportacion& e) {
        etiqueta_motivo->setText(e.mensaje());
        return;
    } catch (const data::ErrorBaseDatos& e) {
        etiqueta_motivo->setText(QStringLiteral("No se guardó: ") + e.mensaje());
        return;
    }
    accept();
}

bool ofrezco_columnas(QWidget* parent, workbench::Contexto& contexto, int proveedor, const QString& nombre,
                      const QString& ruta, const QVector<workbench::HojaOmitida>& desajustadas)
{
    // Returns false without asking when no sheet was skipped. The dialog opens on the first
    // skipped sheet, and true means a layout was stored.
    if (desajustadas.isEmpty()) return false;
    QString t = QStringLiteral("Estas hojas no encajan en las columnas del proveedor y no se leyeron:");
    for (const workbench::HojaOmitida& h : desajustadas)
        t += QStringLiteral("\n- %1: %2").arg(h.nombre, h.motivo);
    t += QStringLiteral("\n\n¿Indicar las columnas ahora?");
    if (QMessageBox::question(parent, QStringLiteral("Columnas del libro"), t,
                              QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return false;
    DialogoColumnas d(contexto, proveedor, nombre, ruta, desajustadas.first().nombre, parent);
    return d.exec() == QDialog::Accepted;
}

} // namespace app
