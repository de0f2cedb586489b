#pragma once
// The report engine: a declarative XML template (page, fonts, bands of text items bound to dataset
// fields), laid out into pages from the report's datasets and painted into a PDF file.
//
// Template:
//   <plantilla version="1">
//     <pagina ancho="215.9" alto="279.4" izquierdo="15" derecho="15" superior="12" inferior="12"/>
//     <fuente familia="Arial, Nimbus Sans" tamano="9"/>
//     <banda tipo="titulo|encabezado|datos|resumen|pie" alto="10" [dataset="LINEAS"]>
//       <texto x="0" y="0" ancho="40" alto="5" [tamano="9"] [negrita="si"] [cursiva="si"]
//              [alinear="izquierda|centro|derecha"] [ajustar="si"] [color="#rrggbb"] [fondo="#rrggbb"]
//              [familia="..."]>Posicion: [CABEZAL.Posicion]</texto>
//       <linea x1="0" y1="0" x2="180" y2="0" [grosor="0.3"] [color="#rrggbb"]/>
//       <rect x="0" y="0" ancho="180" alto="10" [grosor="0.3"] [color="#rrggbb"] [fondo="#rrggbb"]/>
//     </banda>
//   </plantilla>
// Lengths are millimetres, relative to the band. "titulo" prints once at the top of the first
// page, "encabezado" at the top of every page, "datos" once per record of its dataset, "resumen"
// once after the data, "pie" at the bottom of every page. In texts, [DATASET.Campo] is a field of
// the current record (the first record outside a "datos" band of that dataset), [PAGINA] and
// [PAGINAS] the page number and count. A text with ajustar="si" wraps and its band grows.
#include "report/paquete_datos.h"

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QVector>
#include <functional>

namespace report
{

struct ElementoPlantilla {
    enum Tipo { Texto, Linea, Rect } tipo = Texto;
    QRectF caja;   // texto, rect: x, y, ancho, alto; linea: from top-left to bottom-right corner
    QString texto; // with its [..] references
    QFont fuente;
    int alinear = 0; // Qt::Alignment
    bool ajustar = false;
    QColor color = Qt::black;
    QColor fondo; // invalid: none
    double grosor = 0.3;
};

struct Banda {
    enum Tipo { Titulo, Encabezado, Datos, Resumen, Pie } tipo = Datos;
    double alto = 0;
    QString dataset;
    QVector<ElementoPlantilla> items;
};

struct Plantilla {
    QSizeF pagina{215.9, 279.4};
    double izquierdo = 15, derecho = 15, superior = 12, inferior = 12;
    QVector<Banda> bandas;

    // Parses a template; raises ErrorReporte with the reason (size, syntax, unknown element,
    // value out of range). Nothing of the previous template survives.
    static Plantilla leo(const QByteArray& contenido);
    // Every [DATASET.Campo] of the template, as written.
    QStringList referencias() const;

    static constexpr qsizetype kMaxBytes = 1 << 20;
    static constexpr int kMaxBandas = 100;
    static constexpr int kMaxItems = 2000;
};

// The datasets a report reads: for a name, its table (nullptr when the report has none).
using TBuscoTabla = std::function<const TablaPaquete*(const QString& nombre)>;

// The engine's report: a template, its prepared pages, the PDF export.
class MotorReporte
{
public:
    void Clear();
    void LoadFromStream(const QByteArray& contenido);
    // Lays out the pages; raises ErrorReporte for a reference to an unknown dataset or field, or
    // when the pages would exceed kMaxPaginas. True when pages were prepared.
    bool PrepareReport(const TBuscoTabla& tablas);
    int PreparedPages() const { return int(m_paginas.size()); }
    void ClearPreparedPages() { m_paginas.clear(); }
    // Paints the prepared pages into the PDF file (fonts are embedded as subsets). False when the
    // file could not be written.
    bool ExportPdf(const QString& ruta, const QString& titulo) const;

    static constexpr int kMaxPaginas = 5000;

    // What is placed on a page, in millimetres from the page's top-left corner.
    struct Trazo {
        const ElementoPlantilla* item;
        QRectF caja;
        QString texto; // resolved, [PAGINA]/[PAGINAS] still to replace
    };
    using Pagina = QVector<Trazo>;

private:
    Plantilla m_plantilla;
    bool m_cargada = false;
    QVector<Pagina> m_paginas;
};

} // namespace report
