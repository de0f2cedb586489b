/*
 * Turns an XML template into a page layout and paints it as a PDF. Plantilla::leo reads the
 * template, checks every element and attribute against fixed limits, and builds bands of text,
 * line and rectangle items, with all lengths in millimetres. LoadFromStream keeps that template.
 * PrepareReport first resolves every reference against the tables given, then lets Armador place
 * the title, header, data, summary and footer bands onto pages. ExportPdf paints those pages,
 * filling in the page-number variables, and writes the file only once the whole PDF is in memory.
 * The calls must come in the order load, prepare, export.
 */
#include "report/motor_reporte.h"

#include "util/archivos.h"

#include <QBuffer>
#include <QDate>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <cmath>
#include <memory>

namespace report
{

namespace
{

constexpr int kResolucion = 720; // device units per inch of the PDF: a tenth of a point
constexpr double kMmPorUnidad = 25.4 / kResolucion;

const QRegularExpression& kReferencia()
{
    // Matches "[NAME]" and "[DATASET.FIELD]", where names start with a letter or underscore.
    // "[CABEZAL.Posicion]" captures CABEZAL and Posicion, while "[PAGINA]" captures only the first
    // group. The pattern is compiled once and then shared.
    static const QRegularExpression re(
        QStringLiteral("\\[([A-Za-z_][A-Za-z0-9_]*)(?:\\.([A-Za-z_][A-Za-z0-9_]*))?\\]"));
    return re;
}

[[noreturn]] void invalida(const QString& motivo)
{
    // Every template error goes through here with the same prefix and ends the read.
    throw ErrorReporte(QStringLiteral("Plantilla invalida: %1").arg(motivo));
}

// Holds a reference to the attributes, not a copy, so the attribute list must outlive this object;
// at the call site it is kept in a named local for that reason.
class Atributos
{
public:
    Atributos(const QXmlStreamAttributes& a, const QString& elemento) : m_a(a), m_elemento(elemento) {}
    bool tiene(const char* n) const { return m_a.hasAttribute(QLatin1String(n)); }
    QString texto(const char* n, const QString& defecto = {}) const
    {
        return tiene(n) ? m_a.value(QLatin1String(n)).toString() : defecto;
    }
    double numero(const char* n, double defecto, double min, double max) const
    {
        // An absent attribute gives the default. One that is present but not a finite number
        // inside [min, max] throws rather than being clamped: tamano="80" against 4 to 72 is
        // rejected.
        if (!tiene(n)) return defecto;
        bool ok = false;
        const double v = m_a.value(QLatin1String(n)).toDouble(&ok);
        if (!ok || !std::isfinite(v) || v < min || v > max)
            invalida(QStringLiteral("%1 de <%2> fuera de rango (%3 a %4)")
                         .arg(QLatin1String(n), m_elemento, QString::number(min), QString::number(max)));
        return v;
    }
    bool si(const char* n) const
    {
        // Compared in lower case, so "Si" and "TRUE" count as yes; an absent attribute or any
        // other text counts as no.
        const QString v = texto(n).toLower();
        return v == QLatin1String("si") || v == QLatin1String("true") || v == QLatin1String("1");
    }
    QColor color(const char* n, const QColor& defecto) const
    {
        // An absent attribute gives the default; a present value that QColor::fromString cannot
        // read throws.
        if (!tiene(n)) return defecto;
        const QColor c = QColor::fromString(texto(n));
        if (!c.isValid()) invalida(QStringLiteral("color %1 de <%2>").arg(texto(n), m_elemento));
        return c;
    }

private:
    const QXmlStreamAttributes& m_a;
    QString m_elemento;
};

QFont fuente(const QString& familias, double tamano, bool negrita, bool cursiva)
{
    QFont f;
    QStringList lista;
    // The list is comma-separated with blanks trimmed, and the families are tried in order; an
    // empty list keeps the default family of QFont.
    for (const QString& s : familias.split(QLatin1Char(','), Qt::SkipEmptyParts))
        lista << s.trimmed();
    if (!lista.isEmpty()) f.setFamilies(lista);
    f.setPointSizeF(tamano);
    f.setBold(negrita);
    f.setItalic(cursiva);
    f.setKerning(true);
    // Glyphs stay one per character: with shaping, a font's ligatures ("fi" as U+FB01 in DejaVu)
    // would reach the PDF's text, and a search or copy of the printed words would miss them.
    // Scripts that cannot do without shaping keep it.
    f.setStyleStrategy(QFont::PreferNoShaping);
    return f;
}

int alineacion(const QString& a)
{
    // Matches are exact and case-sensitive; an attribute that is absent or empty aligns left.
    if (a.isEmpty() || a == QLatin1String("izquierda")) return Qt::AlignLeft;
    if (a == QLatin1String("centro")) return Qt::AlignHCenter;
    if (a == QLatin1String("derecha")) return Qt::AlignRight;
    // invalida never returns, so the function needs no final return.
    invalida(QStringLiteral("alinear=\"%1\"").arg(a));
}

Banda::Tipo tipo_banda(const QString& t)
{
    static const QList<QPair<QString, Banda::Tipo>> tipos = {
        {QStringLiteral("titulo"), Banda::Titulo},
        {QStringLiteral("encabezado"), Banda::Encabezado},
        {QStringLiteral("datos"), Banda::Datos},
        {QStringLiteral("resumen"), Banda::Resumen},
        {QStringLiteral("pie"), Banda::Pie}};
    // Band types must match exactly and in lower case.
    for (const auto& [nombre, tipo] : tipos)
        if (nombre == t) return tipo;
    invalida(QStringLiteral("tipo de banda \"%1\"").arg(t));
}

} // namespace

Plantilla Plantilla::leo(const QByteArray& contenido)
{
    // Blank content throws the bare message, without the "invalida" reason prefix.
    if (contenido.trimmed().isEmpty()) throw ErrorReporte(QStringLiteral("Plantilla invalida"));
    // Size is checked before any parsing.
    if (contenido.size() > kMaxBytes) invalida(QStringLiteral("mayor que %1 bytes").arg(kMaxBytes));
    Plantilla p;
    // Default font for text items; a <fuente> element changes it only for the items that come
    // after it.
    QString familia = QStringLiteral("Arial, Liberation Sans, Nimbus Sans, DejaVu Sans");
    double tamano = 9;
    QXmlStreamReader x(contenido);
    int items = 0;
    bool raiz = false;
    // Points at the last element of p.bandas while a band is open. A new band is pushed only when
    // this pointer is null, so a reallocation can never leave it dangling.
    Banda* banda = nullptr;
    while (!x.atEnd()) {
        x.readNext();
        // Any DTD or entity reference stops the read.
        if (x.tokenType() == QXmlStreamReader::DTD || x.tokenType() == QXmlStreamReader::EntityReference)
            invalida(QStringLiteral("DTD o entidades no admitidas"));
        // Closing a band re-enables pagina, fuente and banda, and sends any item outside a band to
        // the error branch.
        if (x.isEndElement() && x.name() == QLatin1String("banda")) banda = nullptr;
        if (!x.isStartElement()) continue;
        const QString el = x.name().toString();
        const QXmlStreamAttributes xa = x.attributes();
        const Atributos a(xa, el);
        // The first start element must be <plantilla>; a missing version counts as "1".
        if (!raiz) {
            if (el != QLatin1String("plantilla")) invalida(QStringLiteral("falta <plantilla>"));
            if (a.texto("version", QStringLiteral("1")) != QLatin1String("1"))
                invalida(QStringLiteral("version %1 desconocida").arg(a.texto("version")));
            raiz = true;
        } else if (el == QLatin1String("pagina") && !banda) {
            // An absent attribute keeps the current value. Page sides must lie between 50 and 1200
            // mm, and each margin between 0 and 100 mm.
            p.pagina = QSizeF(a.numero("ancho", p.pagina.width(), 50, 1200),
                              a.numero("alto", p.pagina.height(), 50, 1200));
            p.izquierdo = a.numero("izquierdo", p.izquierdo, 0, 100);
            p.derecho = a.numero("derecho", p.derecho, 0, 100);
            p.superior = a.numero("superior", p.superior, 0, 100);
            p.inferior = a.numero("inferior", p.inferior, 0, 100);
        } else if (el == QLatin1String("fuente") && !banda) {
            familia = a.texto("familia", familia);
            tamano = a.numero("tamano", tamano, 4, 72);
        } else if (el == QLatin1String("banda") && !banda) {
            if (p.bandas.size() >= kMaxBandas) invalida(QStringLiteral("mas de %1 bandas").arg(kMaxBandas));
            Banda b;
            b.tipo = tipo_banda(a.texto("tipo"));
            // When alto is absent, the band is 5 mm tall.
            b.alto = a.numero("alto", 5, 0, 1000);
            b.dataset = a.texto("dataset");
            if (b.tipo == Banda::Datos && b.dataset.isEmpty())
                invalida(QStringLiteral("banda de datos sin dataset"));
            p.bandas.push_back(b);
            banda = &p.bandas.last();
        } else if (banda && (el == QLatin1String("texto") || el == QLatin1String("linea") ||
                             el == QLatin1String("rect"))) {
            // The item limit applies to the whole template, not to each band.
            if (++items > kMaxItems) invalida(QStringLiteral("mas de %1 elementos").arg(kMaxItems));
            ElementoPlantilla it;
            it.color = a.color("color", Qt::black);
            it.grosor = a.numero("grosor", 0.3, 0, 10);
            if (el == QLatin1String("linea")) {
                it.tipo = ElementoPlantilla::Linea;
                // Both points are kept as given, without normalising, so export draws the line
                // from (x1,y1) to (x2,y2) in its own direction, and y2 becomes its bottom for band
                // height.
                it.caja = QRectF(QPointF(a.numero("x1", 0, 0, 1200), a.numero("y1", 0, 0, 1200)),
                                 QPointF(a.numero("x2", 0, 0, 1200), a.numero("y2", 0, 0, 1200)));
            } else {
                it.caja = QRectF(a.numero("x", 0, 0, 1200), a.numero("y", 0, 0, 1200),
                                 a.numero("ancho", 10, 0, 1200), a.numero("alto", 5, 0, 1200));
                // With no fondo the colour is invalid, and export paints no fill.
                it.fondo = a.color("fondo", QColor());
                if (el == QLatin1String("rect")) {
                    it.tipo = ElementoPlantilla::Rect;
                } else {
                    it.tipo = ElementoPlantilla::Texto;
                    // The item's own familia and tamano override those of the current <fuente>.
                    it.fuente = fuente(a.texto("familia", familia), a.numero("tamano", tamano, 4, 72),
                                       a.si("negrita"), a.si("cursiva"));
                    it.alinear = alineacion(a.texto("alinear"));
                    it.ajustar = a.si("ajustar");
                    // Any element nested in <texto> becomes a reader error, reported at the end of
                    // the loop. Reading the text also consumes </texto>.
                    it.texto = x.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
                }
            }
            banda->items.push_back(it);
        } else {
            // This branch catches pagina or fuente inside a band, items outside one, and any
            // unknown element.
            invalida(QStringLiteral("elemento <%1> inesperado en la linea %2")
                         .arg(el, QString::number(x.lineNumber())));
        }
    }
    // Malformed XML, such as an unclosed tag, is reported with its line.
    if (x.hasError())
        invalida(QStringLiteral("%1 (linea %2)").arg(x.errorString(), QString::number(x.lineNumber())));
    // A document with no element at all reaches here.
    if (!raiz) invalida(QStringLiteral("falta <plantilla>"));
    // The printable area must be at least 20 mm each way. A width of 210 with margins of 100 and
    // 95 leaves 15 and is rejected.
    if (p.pagina.width() - p.izquierdo - p.derecho < 20 || p.pagina.height() - p.superior - p.inferior < 20)
        invalida(QStringLiteral("margenes mayores que la pagina"));
    return p;
}

QStringList Plantilla::referencias() const
{
    // Lists every match as written, page variables and repeats included, in band and item order.
    QStringList out;
    for (const Banda& b : bandas)
        for (const ElementoPlantilla& it : b.items) {
            auto m = kReferencia().globalMatch(it.texto);
            while (m.hasNext())
                out << m.next().captured(0);
        }
    return out;
}

void MotorReporte::Clear()
{
    m_plantilla = Plantilla();
    m_cargada = false;
    m_paginas.clear();
}

void MotorReporte::LoadFromStream(const QByteArray& contenido)
{
    // The engine is marked unloaded before parsing, so a throwing template leaves no pages and an
    // unloaded engine.
    m_paginas.clear();
    m_cargada = false;
    m_plantilla = Plantilla::leo(contenido);
    m_cargada = true;
}

namespace
{

// Resolves the references of a text; page variables stay for the export.
QString resuelvo(const QString& texto, const TBuscoTabla& tablas, const QString& dataset_banda, int fila)
{
    // Text between matches is copied unchanged; each match is replaced in place.
    QString out;
    qsizetype desde = 0;
    auto m = kReferencia().globalMatch(texto);
    while (m.hasNext()) {
        const auto r = m.next();
        out += texto.mid(desde, r.capturedStart() - desde);
        desde = r.capturedEnd();
        const QString ds = r.captured(1);
        // A bare name is a variable. PAGINA and PAGINAS stay literal for ExportPdf, FECHA becomes
        // today's date, and any other name throws.
        if (!r.hasCaptured(2) || r.captured(2).isEmpty()) {
            if (ds == QLatin1String("PAGINA") || ds == QLatin1String("PAGINAS"))
                out += r.captured(0);
            else if (ds == QLatin1String("FECHA"))
                out += QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
            else
                throw ErrorReporte(
                    QStringLiteral("Variable desconocida en la plantilla: %1").arg(r.captured(0)));
            continue;
        }
        // A null table means the dataset is unknown.
        const TablaPaquete* t = tablas(ds);
        if (!t) throw ErrorReporte(QStringLiteral("Dataset desconocido en la plantilla: %1").arg(ds));
        const int col = t->IndiceCampo(r.captured(2));
        if (col < 0)
            throw ErrorReporte(QStringLiteral("Campo desconocido en la plantilla: %1").arg(r.captured(0)));
        // Only the band's own dataset, compared without regard to case, follows the row; every
        // other dataset reads row 0. In a LINEAS band at row 3, [LINEAS.Glosa] reads row 3 but
        // [CABEZAL.Posicion] reads row 0. With an empty band dataset, every reference reads row 0.
        const int f = ds.compare(dataset_banda, Qt::CaseInsensitive) == 0 ? fila : 0;
        out += t->Valor(f, col);
    }
    return out + texto.mid(desde);
}

// Lays bands out on pages; every length in millimetres.
class Armador
{
public:
    Armador(const Plantilla& p, const TBuscoTabla& tablas, QVector<MotorReporte::Pagina>& paginas)
        : m_p(p), m_tablas(tablas), m_paginas(paginas)
    {
        // This writer goes only into a memory buffer, at the PDF's resolution, so that wrapped
        // text is measured as it will print.
        m_buffer.open(QIODevice::WriteOnly);
        m_medidor = std::make_unique<QPdfWriter>(&m_buffer);
        m_medidor->setResolution(kResolucion);
    }

    void armo()
    {
        double alto_pie = 0;
        for (const Banda& b : m_p.bandas)
            if (b.tipo == Banda::Pie) alto_pie += b.alto;
        // Body bands stop at the page height less the bottom margin and all footer heights: 297 −
        // 10 − 8 leaves 279 mm.
        m_fondo = m_p.pagina.height() - m_p.inferior - alto_pie;
        nueva_pagina(true);
        // Bands run in template order. A summary band is placed once, a data band once per record
        // (none for an empty table), and titles, headers and footers are placed by the page
        // methods.
        for (const Banda& b : m_p.bandas) {
            if (b.tipo == Banda::Resumen) {
                coloco(b, QString(), 0);
            } else if (b.tipo == Banda::Datos) {
                const TablaPaquete* t = m_tablas(b.dataset);
                if (!t)
                    throw ErrorReporte(
                        QStringLiteral("Dataset desconocido en la plantilla: %1").arg(b.dataset));
                for (int f = 0; f < t->RecordCount(); ++f)
                    coloco(b, b.dataset, f);
            }
        }
        // The last page is closed with its footers.
        cierro_pagina();
    }

private:
    // Height of the band for this record, and its items resolved.
    double mido(const Banda& b, const QString& ds, int fila, QVector<MotorReporte::Trazo>& trazos)
    {
        // The height is the larger of the band's alto and each item's bottom. With alto 5 and a
        // text at y 1 that wraps to 12 mm, the band is 13 mm.
        double alto = b.alto;
        for (const ElementoPlantilla& it : b.items) {
            MotorReporte::Trazo t{&it, it.caja, QString()};
            if (it.tipo == ElementoPlantilla::Texto) {
                t.texto = resuelvo(it.texto, m_tablas, ds, fila);
                if (it.ajustar && !t.texto.isEmpty()) {
                    const QFontMetricsF fm(it.fuente, m_medidor.get());
                    // Measured in device units, with the width converted from millimetres and an
                    // open height, then converted back; a box never shrinks below its template
                    // height.
                    const QRectF r = fm.boundingRect(QRectF(0, 0, it.caja.width() / kMmPorUnidad, 1e7),
                                                     it.alinear | Qt::TextWordWrap, t.texto);
                    t.caja.setHeight(std::max(it.caja.height(), r.height() * kMmPorUnidad));
                }
            }
            alto = std::max(alto, t.caja.bottom());
            trazos.push_back(t);
        }
        return alto;
    }

    void coloco(const Banda& b, const QString& ds, int fila, bool repetida = false)
    {
        QVector<MotorReporte::Trazo> trazos;
        // The advance is capped at the body space of a page, so a band taller than a page takes
        // one whole page instead of forcing a break each time.
        const double alto = std::min(mido(b, ds, fila, trazos), m_fondo - m_inicio);
        // A break happens only when the band overflows and the body already holds something. A
        // band on an empty body stays put, so layout cannot loop. Titles and headers never break.
        // The 1e-6 absorbs rounding.
        if (!repetida && m_y + alto > m_fondo + 1e-6 && m_y > m_inicio + 1e-6) {
            cierro_pagina();
            nueva_pagina(false);
        }
        for (MotorReporte::Trazo& t : trazos) {
            // Item boxes are relative to the band; they move to the left margin and the current
            // height.
            t.caja.translate(m_p.izquierdo, m_y);
            m_actual.push_back(t);
        }
        m_y += alto;
    }

    void nueva_pagina(bool primera)
    {
        // The page limit is checked before each new page starts.
        if (m_paginas.size() >= MotorReporte::kMaxPaginas)
            throw ErrorReporte(
                QStringLiteral("El reporte supera las %1 paginas").arg(MotorReporte::kMaxPaginas));
        m_actual.clear();
        m_y = m_p.superior;
        m_inicio = m_y;
        // The title goes only on the first page; headers repeat on every page.
        if (primera) // the title, then the page headers
            for (const Banda& b : m_p.bandas)
                if (b.tipo == Banda::Titulo) coloco(b, QString(), 0, true);
        encabezados();
    }

    void encabezados()
    {
        for (const Banda& b : m_p.bandas)
            if (b.tipo == Banda::Encabezado) coloco(b, QString(), 0, true);
        // The body starts below the headers, and a break needs something placed past this point.
        m_inicio = m_y;
    }

    void cierro_pagina()
    {
        // Footers stack down from m_fondo in template order, each advancing by its alto. Their
        // text resolves against row 0, with page variables left for export.
        double y = m_fondo;
        for (const Banda& b : m_p.bandas)
            if (b.tipo == Banda::Pie) {
                QVector<MotorReporte::Trazo> trazos;
                mido(b, QString(), 0, trazos);
                for (MotorReporte::Trazo& t : trazos) {
                    t.caja.translate(m_p.izquierdo, y);
                    m_actual.push_back(t);
                }
                y += b.alto;
            }
        m_paginas.push_back(m_actual);
    }

    const Plantilla& m_p;
    const TBuscoTabla& m_tablas;
    QVector<MotorReporte::Pagina>& m_paginas;
    // Declared before m_medidor, so the buffer is destroyed after the writer that uses it.
    QBuffer m_buffer;
    std::unique_ptr<QPdfWriter> m_medidor;
    MotorReporte::Pagina m_actual;
    double m_y = 0, m_inicio = 0, m_fondo = 0;
};

} // namespace

bool MotorReporte::PrepareReport(const TBuscoTabla& tablas)
{
    // Pages are cleared first, so an unloaded engine, or a layout that throws, leaves none.
    m_paginas.clear();
    if (!m_cargada) return false;
    // Every reference must name a dataset and field the report has.
    for (const Banda& b : m_plantilla.bandas)
        for (const ElementoPlantilla& it : b.items)
            if (it.tipo == ElementoPlantilla::Texto) resuelvo(it.texto, tablas, QString(), 0);
    QVector<Pagina> paginas;
    // Pages are built in a local vector and stored only when layout finishes without throwing.
    Armador(m_plantilla, tablas, paginas).armo();
    m_paginas = paginas;
    return !m_paginas.isEmpty();
}

bool MotorReporte::ExportPdf(const QString& ruta, const QString& titulo) const
{
    // The whole PDF is built in memory before the file is touched.
    QBuffer archivo;
    archivo.open(QIODevice::WriteOnly);
    {
        QPdfWriter pdf(&archivo);
        pdf.setResolution(kResolucion);
        pdf.setTitle(titulo);
        pdf.setCreator(QStringLiteral("VelmoraFact"));
        // Margins are zero because the template's margins are already part of the item positions.
        pdf.setPageLayout(QPageLayout(QPageSize(m_plantilla.pagina, QPageSize::Millimeter),
                                      QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
        QPainter p;
        if (!p.begin(&pdf)) return false;
        // The scale is about 28.35 units per millimetre, so a 0.3 mm pen is about 8.5 units wide.
        const double escala = 1.0 / kMmPorUnidad; // painter works in device units
        auto a_unidades = [escala](const QRectF& r) {
            return QRectF(r.x() * escala, r.y() * escala, r.width() * escala, r.height() * escala);
        };
        // Text for [PAGINAS], the same on every page.
        const QString total = QString::number(m_paginas.size());
        for (int n = 0; n < m_paginas.size(); ++n) {
            if (n > 0) pdf.newPage();
            for (const Trazo& t : m_paginas.at(n)) {
                const ElementoPlantilla& it = *t.item;
                QPen pen(it.color);
                pen.setWidthF(it.grosor * escala);
                const QRectF caja = a_unidades(t.caja);
                switch (it.tipo) {
                case ElementoPlantilla::Linea:
                    // A line with grosor 0 draws nothing.
                    if (it.grosor > 0) {
                        p.setPen(pen);
                        p.drawLine(caja.topLeft(), caja.bottomRight());
                    }
                    break;
                case ElementoPlantilla::Rect:
                    // The fill is painted first and the border drawn over it.
                    if (it.fondo.isValid()) p.fillRect(caja, it.fondo);
                    if (it.grosor > 0) {
                        p.setPen(pen);
                        p.setBrush(Qt::NoBrush);
                        p.drawRect(caja);
                    }
                    break;
                case ElementoPlantilla::Texto: {
                    if (it.fondo.isValid()) p.fillRect(caja, it.fondo);
                    QString texto = t.texto;
                    // "Pagina [PAGINA] de [PAGINAS]" on the second of five pages becomes "Pagina 2
                    // de 5".
                    texto.replace(QLatin1String("[PAGINAS]"), total)
                        .replace(QLatin1String("[PAGINA]"), QString::number(n + 1));
                    p.setPen(it.color);
                    p.setFont(it.fuente);
                    const int flags =
                        it.alinear | (it.ajustar ? Qt::TextWordWrap | Qt::AlignTop : Qt::AlignVCenter);
                    p.drawText(caja, flags, texto);
                    break;
                }
                }
            }
        }
        // If the painter fails to end, the result is false and no file is written.
        if (!p.end()) return false;
    }
    // Written whole at the end, never through a link left at the name.
    return util::escribo_archivo_entero(ruta, archivo.data()).isEmpty();
}

} // namespace report
