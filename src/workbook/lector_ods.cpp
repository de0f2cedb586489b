// OpenDocument spreadsheets (.ods): every worksheet is in content.xml, read in one pass.
// Repeated rows and columns are expanded only where they hold a value.
#include "workbook/armado.h"
#include "workbook/paquete.h"

#include <QHash>
#include <QSet>

namespace workbook
{

namespace
{

// Cells that repeated rows and cells may add to a workbook beyond those written: a few bytes of
// content.xml could otherwise ask for millions (a supplier's invoice repeats a few lines, if any).
constexpr std::int64_t MAX_CELDAS_REPETIDAS = 1'000'000;

const QLatin1String NS_OFFICE("urn:oasis:names:tc:opendocument:xmlns:office:1.0");
const QLatin1String NS_TEXT("urn:oasis:names:tc:opendocument:xmlns:text:1.0");

// Times of day as OpenDocument writes them: "PT12H30M15S" (hours may exceed 24).
bool fraccion_de_duracion(QStringView d, double* dias)
{
    bool negativo = false;
    if (d.startsWith(u'-')) {
        negativo = true;
        d = d.mid(1);
    }
    if (!d.startsWith(u"PT") && !d.startsWith(u"P")) return false;
    double total = 0, n = 0;
    QString numero;
    bool en_tiempo = false;
    for (qsizetype i = 1; i < d.size(); ++i) {
        const QChar c = d[i];
        if (c == u'T') {
            en_tiempo = true;
            continue;
        }
        if (c.isDigit() || c == u'.') {
            numero += c;
            continue;
        }
        if (!numero_xml(numero, &n)) return false;
        numero.clear();
        if (c == u'D' && !en_tiempo)
            total += n * 86400;
        else if (c == u'H' && en_tiempo)
            total += n * 3600;
        else if (c == u'M' && en_tiempo)
            total += n * 60;
        else if (c == u'S' && en_tiempo)
            total += n;
        else
            return false;
    }
    if (!numero.isEmpty()) return false;
    *dias = (negativo ? -total : total) / 86400.0;
    return true;
}

// The text of a cell: its paragraphs joined by line breaks. Only what is inside a paragraph counts
// (the white space that indents the XML around it is none), and there white space collapses as
// OpenDocument says: a run of spaces, tabs and line ends is one space, and none opens the
// paragraph. <text:s text:c="n"/> is n spaces, <text:tab/> a tab, <text:line-break/> a line
// break; notes are not part of the text.
QString texto_de_celda(Xml& x)
{
    QString s;
    int parrafos = 0;
    int profundidad = 1;
    int parrafo = 0;          // depth of the open paragraph, 0 outside one
    bool blanco = false;      // white space met since the paragraph's last character
    bool al_principio = true; // nothing of the paragraph written yet
    auto escribo = [&](QStringView t) {
        if (blanco && !al_principio) s += QLatin1Char(' ');
        blanco = al_principio = false;
        s += t;
    };
    while (profundidad > 0 && x.siguiente()) {
        const auto t = x.r.tokenType();
        if (t == QXmlStreamReader::StartElement) {
            const QStringView n = x.r.name();
            if (n == u"annotation" || (x.r.namespaceUri() != NS_TEXT && n != u"p")) {
                x.salto();
            } else if (n == u"p" || n == u"h") {
                if (parrafos++ > 0) s += QLatin1Char('\n');
                parrafo = ++profundidad;
                blanco = false;
                al_principio = true;
            } else if (n == u"s") {
                const int c = x.atributo(u"c").isEmpty() ? 1 : x.atributo(u"c").toInt();
                if (c < 0 || c > 100000) x.falla(QStringLiteral("cantidad de espacios inválida"));
                escribo(QString(c, QLatin1Char(' ')));
                x.salto();
            } else if (n == u"tab") {
                escribo(u"\t");
                x.salto();
            } else if (n == u"line-break") {
                escribo(u"\n");
                x.salto();
            } else if (n == u"note" || n == u"bookmark" || n == u"bookmark-start" || n == u"bookmark-end") {
                x.salto();
            } else {
                ++profundidad; // span, a, and the like: their text counts
            }
        } else if (t == QXmlStreamReader::EndElement) {
            if (profundidad-- == parrafo) {
                // Blanks collapse to one and are dropped at the start of a paragraph, not at its end.
                if (blanco && !al_principio) s += QLatin1Char(' ');
                parrafo = 0;
            }
        } else if (t == QXmlStreamReader::Characters && parrafo > 0) {
            const QStringView texto = x.r.text();
            qsizetype desde = 0;
            for (qsizetype i = 0; i <= texto.size(); ++i) {
                const bool fin = i == texto.size();
                const char16_t c = fin ? 0 : texto[i].unicode();
                if (!fin && c != u' ' && c != u'\t' && c != u'\n' && c != u'\r') continue;
                if (i > desde) escribo(texto.sliced(desde, i - desde));
                if (!fin) blanco = true;
                desde = i + 1;
            }
        }
        if (s.size() > 10'000'000) x.falla(QStringLiteral("texto de celda demasiado largo"));
    }
    return s;
}

int repeticion(Xml& x, QStringView atributo)
{
    const QStringView v = x.atributo(atributo);
    if (v.isEmpty()) return 1;
    bool ok = false;
    const qint64 n = v.toLongLong(&ok);
    if (!ok || n < 1 || n > 100'000'000)
        x.falla(QStringLiteral("repetición inválida \"%1\"").arg(v.toString()));
    return int(n);
}

struct Valor {
    Tipo tipo = Tipo::Vacia;
    double numero = 0;
    QString texto;
};

// Cell styles by name, and which data styles show booleans: LibreOffice keeps a logical value as
// the number 1 or 0 in a cell whose data style is a boolean style.
struct Estilos {
    QHash<QString, QString> estilo_de_datos;
    QSet<QString> datos_booleanos;
    bool booleano(QStringView estilo) const
    {
        return !estilo.isEmpty() && datos_booleanos.contains(estilo_de_datos.value(estilo.toString()));
    }
};

// A cell's value from its attributes and content. Leaves the reader at the end of the cell.
Valor leo_celda(Xml& x, const Estilos& estilos)
{
    Valor v;
    // Copies: the attribute views end with the next token, and the content is read below.
    QString tipo_s, tipo_calc;
    for (const auto& a : x.atributos()) {
        if (a.name() != u"value-type") continue;
        if (a.namespaceUri() == NS_OFFICE)
            tipo_s = a.value().toString();
        else
            tipo_calc = a.value().toString();
    }
    const QString& tipo = tipo_s;
    const QString cadena = x.atributo(u"string-value").toString();
    const bool hay_cadena = x.atributos().hasAttribute(NS_OFFICE, QStringLiteral("string-value"));
    auto numero = [&](QStringView atributo) {
        double n = 0;
        if (!numero_xml(x.atributo(atributo), &n))
            x.falla(QStringLiteral("número inválido \"%1\"").arg(x.atributo(atributo).left(40).toString()));
        return n;
    };
    if (tipo_s == u"float" || tipo_s == u"percentage" || tipo_s == u"currency") {
        v.numero = numero(u"value");
        v.tipo = estilos.booleano(x.atributo(u"style-name")) ? Tipo::Booleano : Tipo::Numero;
        if (v.tipo == Tipo::Booleano) v.numero = v.numero != 0 ? 1 : 0;
    } else if (tipo_s == u"boolean") {
        v.tipo = Tipo::Booleano;
        const QStringView b = x.atributo(u"boolean-value");
        v.numero = (b == u"true" || b == u"1") ? 1 : 0;
    } else if (tipo_s == u"date") {
        if (serial_iso(x.atributo(u"date-value"), &v.numero))
            v.tipo = Tipo::Fecha;
        else
            x.falla(
                QStringLiteral("fecha inválida \"%1\"").arg(x.atributo(u"date-value").left(40).toString()));
    } else if (tipo_s == u"time") {
        if (fraccion_de_duracion(x.atributo(u"time-value"), &v.numero))
            v.tipo = Tipo::Fecha;
        else
            x.falla(
                QStringLiteral("hora inválida \"%1\"").arg(x.atributo(u"time-value").left(40).toString()));
    }
    const QString contenido = texto_de_celda(x);
    // A logical formula result (=TRUE()) is written as the number 1 shown as TRUE.
    if (v.tipo == Tipo::Numero && (v.numero == 0 || v.numero == 1) &&
        contenido == (v.numero != 0 ? QLatin1String("TRUE") : QLatin1String("FALSE")))
        v.tipo = Tipo::Booleano;
    if (tipo_s == u"string" || (tipo.isEmpty() && !contenido.isEmpty() && tipo_calc.isEmpty())) {
        v.tipo = Tipo::Texto;
        v.texto = hay_cadena ? cadena : contenido;
    }
    if (tipo_calc == u"error") {
        v.tipo = Tipo::Error;
        v.texto = contenido;
    }
    if ((v.tipo == Tipo::Texto || v.tipo == Tipo::Error) && v.texto.isEmpty()) v.tipo = Tipo::Vacia;
    return v;
}

void guardo(ArmadoHoja& armado, int fila, int columna, const Valor& v)
{
    if (v.tipo == Tipo::Texto || v.tipo == Tipo::Error)
        armado.texto(fila, columna, v.texto, v.tipo);
    else if (v.tipo != Tipo::Vacia)
        armado.numero(fila, columna, v.numero, v.tipo);
}

// One <table:table>: its rows, each row repeated as many times as it says. `repetidas`: cells the
// workbook's repetitions added so far.
std::shared_ptr<Hoja> leo_tabla(Xml& x, const Estilos& estilos, std::int64_t* total, std::int64_t* repetidas)
{
    const QString nombre = x.atributo(u"name").toString();
    ArmadoHoja armado(nombre, {}, total);
    qint64 fila = 0;
    while (x.siguiente()) {
        if (x.fin(u"table")) break;
        if (x.inicio(u"table") || x.inicio(u"shapes") || x.inicio(u"named-expressions") ||
            x.inicio(u"table-columns") || x.inicio(u"table-column") || x.inicio(u"table-column-group")) {
            x.salto();
            continue;
        }
        if (!x.inicio(u"table-row")) continue;
        const int filas = repeticion(x, u"number-rows-repeated");
        // The cells of one row: (first column, repetitions, value), non-empty ones only.
        struct Tramo {
            qint64 columna;
            int veces;
            Valor valor;
        };
        std::vector<Tramo> tramos;
        qint64 columna = 0;
        while (x.siguiente()) {
            if (x.fin(u"table-row")) break;
            if (x.inicio(u"table-cell") || x.inicio(u"covered-table-cell")) {
                const int veces = repeticion(x, u"number-columns-repeated");
                Valor v = leo_celda(x, estilos);
                if (v.tipo != Tipo::Vacia) tramos.push_back({columna + 1, veces, std::move(v)});
                columna += veces;
            } else if (x.r.tokenType() == QXmlStreamReader::StartElement) {
                x.salto();
            }
        }
        if (!tramos.empty()) {
            // Counted before anything is expanded: what the repetitions ask for, against the limits.
            std::int64_t por_fila = 0;
            for (const Tramo& t : tramos)
                por_fila += t.veces;
            const std::int64_t celdas = std::int64_t(filas) * por_fila;
            *repetidas += celdas - std::int64_t(tramos.size());
            if (*repetidas > MAX_CELDAS_REPETIDAS)
                throw ErrorLibro(QStringLiteral("La hoja \"%1\" repite filas o celdas con datos hasta pasar "
                                                "de %2 celdas repetidas en el libro, más de lo que tiene "
                                                "una factura: el libro no se lee.")
                                     .arg(nombre, QString::number(MAX_CELDAS_REPETIDAS)));
            armado.preveo(celdas, fila + filas, tramos.back().columna + tramos.back().veces - 1);
            for (int r = 1; r <= filas; ++r)
                for (const Tramo& t : tramos)
                    for (int c = 0; c < t.veces; ++c)
                        guardo(armado, int(fila + r), int(t.columna + c), t.valor);
        }
        fila += filas;
    }
    return armado.termino();
}

} // namespace

std::unique_ptr<Libro> abro_ods(Paquete& p)
{
    auto libro = std::make_unique<LibroLeido>();
    std::int64_t total = 0, repetidas = 0;
    bool es_hoja_de_calculo = false;
    Xml x(p, QStringLiteral("content.xml"));
    Estilos estilos;
    while (x.siguiente()) {
        if (x.inicio(u"spreadsheet"))
            es_hoja_de_calculo = true;
        else if (es_hoja_de_calculo && x.inicio(u"table"))
            libro->agrego(leo_tabla(x, estilos, &total, &repetidas));
        else if (x.inicio(u"boolean-style"))
            estilos.datos_booleanos.insert(x.atributo(u"name").toString());
        else if (x.inicio(u"style") && !x.atributo(u"data-style-name").isEmpty())
            estilos.estilo_de_datos.insert(x.atributo(u"name").toString(),
                                           x.atributo(u"data-style-name").toString());
    }
    if (!es_hoja_de_calculo)
        throw ErrorLibro(QStringLiteral("El archivo no es una hoja de cálculo OpenDocument legible."));
    return libro;
}

} // namespace workbook
