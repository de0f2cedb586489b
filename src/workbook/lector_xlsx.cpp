// Office Open XML workbooks (.xlsx, .xlsm): package relations, workbook, styles, shared strings,
// worksheets. Worksheets are read on demand, one at a time.
#include "workbook/armado.h"
#include "workbook/paquete.h"
#include "workbook/xml_rapido.h"

#include <charconv>
#include <cmath>

#include <QHash>
#include <QUrl>
#include <cstdlib>
#include <set>
#include <thread>
#if defined(__linux__)
#include <sched.h>
#endif

namespace workbook
{

namespace
{

constexpr qint64 MAX_CADENAS = 5'000'000;

// The folder of a part ("xl/workbook.xml" -> "xl/").
QString carpeta(const QString& parte)
{
    const qsizetype i = parte.lastIndexOf(QLatin1Char('/'));
    return i < 0 ? QString() : parte.left(i + 1);
}

// A relation target as a part name: absolute ("/xl/worksheets/sheet1.xml") or relative to the
// folder of the part that holds the relation; "." and ".." resolved, percent escapes decoded.
// Empty for a target outside the package.
QString resuelvo(const QString& base, QStringView destino)
{
    QString t = QUrl::fromPercentEncoding(destino.toUtf8());
    t.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QString completa = t.startsWith(QLatin1Char('/')) ? t : base + t;
    QStringList partes;
    for (const QString& s : completa.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (s == QLatin1String(".")) continue;
        if (s == QLatin1String("..")) {
            if (partes.isEmpty()) return {};
            partes.removeLast();
            continue;
        }
        partes.append(s);
    }
    return partes.join(QLatin1Char('/'));
}

// The relations part of a part ("xl/workbook.xml" -> "xl/_rels/workbook.xml.rels").
QString relaciones_de(const QString& parte)
{
    return carpeta(parte) + QStringLiteral("_rels/") + parte.mid(carpeta(parte).size()) +
           QStringLiteral(".rels");
}

struct Relacion {
    QString tipo;  // last word of the type: "officeDocument", "worksheet", "sharedStrings", ...
    QString parte; // empty when the target is outside the package
    QString destino;
    // The part, for a relation the cells depend on: one outside the package cannot be read.
    const QString& necesaria() const
    {
        if (parte.isEmpty())
            throw ErrorLibro(
                QStringLiteral("El libro está dañado: la relación \"%1\" sale del paquete.").arg(destino));
        return parte;
    }
};

QHash<QString, Relacion> leo_relaciones(Paquete& p, const QString& parte_rels, const QString& base)
{
    QHash<QString, Relacion> rel;
    Xml x(p, parte_rels, MAX_INFLADO_CHICO);
    while (x.siguiente()) {
        if (!x.inicio(u"Relationship")) continue;
        if (x.atributo(u"TargetMode") == u"External") continue;
        const QStringView tipo = x.atributo(u"Type");
        rel.insert(x.atributo(u"Id").toString(),
                   {tipo.mid(tipo.lastIndexOf(u'/') + 1).toString(), resuelvo(base, x.atributo(u"Target")),
                    x.atributo(u"Target").toString()});
    }
    return rel;
}

// Which cell styles (index into cellXfs) show dates.
std::vector<bool> leo_estilos(Paquete& p, const QString& parte)
{
    std::vector<bool> fecha;
    QHash<int, bool> propios;
    Xml x(p, parte, MAX_INFLADO_CHICO);
    bool en_xfs = false;
    while (x.siguiente()) {
        if (x.inicio(u"numFmt")) {
            propios.insert(x.atributo(u"numFmtId").toInt(), formato_de_fecha(x.atributo(u"formatCode")));
        } else if (x.inicio(u"cellXfs")) {
            en_xfs = true;
        } else if (x.fin(u"cellXfs")) {
            en_xfs = false;
        } else if (en_xfs && x.inicio(u"xf")) {
            const int id = x.atributo(u"numFmtId").toInt();
            fecha.push_back(propios.contains(id) ? propios.value(id) : formato_integrado_de_fecha(id));
            if (fecha.size() > 1'000'000) x.falla(QStringLiteral("demasiados estilos"));
        }
    }
    return fecha;
}

// Text as the package writes it: "_xHHHH_" stands for the character HHHH (hexadecimal).
QString decodifico(QString s)
{
    if (!s.contains(QLatin1String("_x"))) return s;
    QString r;
    r.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i] == u'_' && i + 6 < s.size() && s[i + 1] == u'x' && s[i + 6] == u'_') {
            bool ok = false;
            const uint u = QStringView(s).mid(i + 2, 4).toUInt(&ok, 16);
            if (ok) {
                r += QChar(char16_t(u));
                i += 6;
                continue;
            }
        }
        r += s[i];
    }
    return texto_bien_formado(std::move(r)); // "_xD800_" alone is half a character
}

QString qs(std::string_view s)
{
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

// Whether a stored text may hold "_xHHHH_" escapes.
bool con_escapes(std::string_view s)
{
    const char* fin = s.data() + s.size();
    for (const char* p = s.data(); (p = busco_caracter(p, fin, '_')) && p + 1 < fin; ++p)
        if (p[1] == 'x') return true;
    return false;
}

// Stored text as a string: "_xHHHH_" escapes decoded where there are any.
QString texto_guardado(std::string_view s)
{
    return con_escapes(s) ? decodifico(qs(s)) : qs(s);
}

void guardo_texto(ArmadoHoja& armado, int fila, int columna, std::string_view s)
{
    if (!con_escapes(s))
        armado.texto_utf8(fila, columna, s);
    else
        armado.texto(fila, columna, decodifico(qs(s)));
}

// The text of a string item (<si> or <is>) appended to `destino`: plain <t> or rich-text runs
// <r><t>; phonetic readings (<rPh>) are not part of the text.
void texto_de_item(XmlRapido& x, std::string_view fin, std::string* destino)
{
    while (x.siguiente() != XmlRapido::FinDocumento && !x.fin(fin)) {
        if (x.inicio("t"))
            x.texto(destino);
        else if (x.inicio("rPh") || x.inicio("phoneticPr"))
            x.texto();
    }
}

QStringList leo_cadenas(Paquete& p, const QString& parte)
{
    QStringList cadenas;
    XmlRapido x(p, parte);
    std::string item;
    while (x.siguiente() != XmlRapido::FinDocumento) {
        if (x.inicio("sst")) {
            const std::string_view u = x.atributo("uniqueCount");
            qint64 unicas = 0;
            std::from_chars(u.data(), u.data() + u.size(), unicas);
            if (unicas > 0) cadenas.reserve(std::min<qint64>(unicas, 1'000'000));
        } else if (x.inicio("si")) {
            if (cadenas.size() >= MAX_CADENAS)
                x.falla(QStringLiteral("más de %1 textos compartidos").arg(MAX_CADENAS));
            item.clear();
            texto_de_item(x, "si", &item);
            cadenas.append(texto_guardado(item));
        }
    }
    return cadenas;
}

// "AB12" -> column 28, row 12. False when the reference is malformed.
bool referencia(std::string_view r, int* fila, int* columna)
{
    std::size_t i = 0;
    qint64 c = 0, f = 0;
    while (i < r.size() && ((r[i] >= 'A' && r[i] <= 'Z') || (r[i] >= 'a' && r[i] <= 'z'))) {
        c = c * 26 + ((r[i] & ~0x20) - 'A' + 1);
        if (c > MAX_COLUMNAS) return false;
        ++i;
    }
    if (i == 0 || i == r.size()) return false;
    for (; i < r.size(); ++i) {
        if (r[i] < '0' || r[i] > '9') return false;
        f = f * 10 + (r[i] - '0');
        if (f > MAX_FILAS) return false;
    }
    *fila = int(f);
    *columna = int(c);
    return f >= 1;
}

// The kind of value a cell says it holds (its "t").
enum class Clase { Numero, Compartido, Texto, Error, Booleano, Fecha, EnLinea };

Clase clase_de(std::string_view t)
{
    if (t.empty() || igual(t, "n")) return Clase::Numero;
    if (igual(t, "s")) return Clase::Compartido;
    if (igual(t, "str")) return Clase::Texto;
    if (igual(t, "inlineStr")) return Clase::EnLinea;
    if (igual(t, "e")) return Clase::Error;
    if (igual(t, "b")) return Clase::Booleano;
    if (igual(t, "d")) return Clase::Fecha;
    return Clase::Numero;
}

// Whether a second processor is free for this process: it may run on more than one (taskset and
// containers limit them, not only the machine) and the others' work of the last minute leaves
// one idle. On a busy machine a second thread only takes turns with the first.
bool procesador_libre()
{
    unsigned procesadores = std::thread::hardware_concurrency();
#if defined(__linux__)
    cpu_set_t cpus;
    if (sched_getaffinity(0, sizeof cpus, &cpus) == 0) procesadores = unsigned(CPU_COUNT(&cpus));
#endif
    double carga = 0;
    return procesadores > 1 && (getloadavg(&carga, 1) != 1 || carga < procesadores - 0.5);
}

bool dos_procesadores()
{
    using P = detalle::CaminosRapidos::Paralelo;
    const P p = detalle::caminos_rapidos.en_paralelo;
    return p == P::siempre || (p == P::si_hay_uno_libre && procesador_libre());
}

// Where the rows of a worksheet are being read: the scanner, the worksheet, the row and column
// reached, and the cell being read (its strings kept to reuse their room).
struct Filas {
    XmlRapido& x;
    ArmadoHoja& armado;
    bool sin_fila_inicial = false; // read from a cut on: a row must say its number
    int fila = 0, columna = 0;
    std::string valor, en_linea;
};

class LibroXlsx : public Libro
{
public:
    explicit LibroXlsx(std::unique_ptr<Paquete> p) : p_(std::move(p)) { leo_libro(); }

protected:
    std::shared_ptr<const Hoja> leo_hoja(int k) override;

private:
    void leo_libro();
    std::shared_ptr<Hoja> leo_hoja_de(const QString& nombre, const QString& parte);
    // Rows up to the end of sheetData, or with `corte` until the scanner stands between rows there;
    // true at the end of sheetData. False too where a part read from its middle cannot go on.
    bool leo_filas(Filas& l, std::size_t corte) const;
    // The cell just read: `v` is its <v>'s text when `hay_v`, or its inline string's when `hay_en_linea`.
    void guardo_celda(Filas& l, Clase clase, int estilo, bool hay_v, std::string_view v,
                      bool hay_en_linea) const;

    std::unique_ptr<Paquete> p_;
    QStringList partes_;
    QStringList cadenas_;
    Fechas fechas_;
    int ultima_ = 0;
    std::shared_ptr<const Hoja> hoja_;
};

void LibroXlsx::leo_libro()
{
    if (!p_->existe(QStringLiteral("_rels/.rels")))
        throw ErrorLibro(QStringLiteral("El archivo no es un libro de Excel ni OpenDocument: el paquete no "
                                        "tiene relaciones (_rels/.rels)."));
    QString parte_libro;
    for (const Relacion& r : leo_relaciones(*p_, QStringLiteral("_rels/.rels"), QString()))
        if (r.tipo == QLatin1String("officeDocument")) parte_libro = r.necesaria();
    if (parte_libro.isEmpty())
        throw ErrorLibro(
            QStringLiteral("El archivo no es un libro: el paquete no dice cuál es su documento."));
    if (parte_libro.endsWith(QLatin1String(".bin"), Qt::CaseInsensitive))
        throw ErrorLibro(
            QStringLiteral("El archivo es un libro binario de Excel: formato .xlsb no soportado. "
                           "Guárdelo como libro de Excel (.xlsx) y vuelva a abrirlo."));

    const QString rels = relaciones_de(parte_libro);
    const QHash<QString, Relacion> rel =
        p_->existe(rels) ? leo_relaciones(*p_, rels, carpeta(parte_libro)) : QHash<QString, Relacion>();

    Xml x(*p_, parte_libro, MAX_INFLADO_CHICO);
    bool es_libro = false;
    while (x.siguiente()) {
        if (x.inicio(u"workbook")) {
            es_libro = true;
        } else if (x.inicio(u"workbookPr")) {
            const QStringView v = x.atributo(u"date1904");
            if (v == u"1" || v == u"true") fechas_.desplazamiento = 1462;
        } else if (x.inicio(u"sheet")) {
            QStringView id;
            for (const auto& a : x.atributos())
                if (a.name() == u"id" && !a.namespaceUri().isEmpty()) id = a.value();
            const auto it = rel.constFind(id.toString());
            if (it == rel.cend())
                x.falla(QStringLiteral("la hoja \"%1\" no tiene relación %2")
                            .arg(x.atributo(u"name").toString(), id.toString()));
            if (it->tipo != QLatin1String("worksheet"))
                continue; // chart sheets and dialog sheets are not worksheets
            if (!p_->existe(it->necesaria()))
                throw ErrorLibro(
                    QStringLiteral("El libro está incompleto: la hoja \"%1\" debería estar en \"%2\" "
                                   "y no está.")
                        .arg(x.atributo(u"name").toString(), it->parte));
            nombres_.append(x.atributo(u"name").toString());
            partes_.append(it->parte);
        }
    }
    if (!es_libro)
        throw ErrorLibro(
            QStringLiteral("El archivo no es un libro: \"%1\" no es un libro de Excel.").arg(parte_libro));

    for (const Relacion& r : rel) {
        if (r.tipo == QLatin1String("sharedStrings")) {
            if (!p_->existe(r.necesaria()))
                throw ErrorLibro(
                    QStringLiteral("El libro está incompleto: falta la parte \"%1\".").arg(r.parte));
            cadenas_ = leo_cadenas(*p_, r.parte);
        } else if (r.tipo == QLatin1String("styles") && p_->existe(r.parte)) {
            fechas_.estilo = leo_estilos(*p_, r.parte);
        }
    }
}

std::shared_ptr<const Hoja> LibroXlsx::leo_hoja(int k)
{
    if (k != ultima_ || !hoja_) {
        hoja_.reset(); // one worksheet held at a time
        hoja_ = leo_hoja_de(nombres_.at(k - 1), partes_.at(k - 1));
        ultima_ = k;
    }
    return hoja_;
}

std::shared_ptr<Hoja> LibroXlsx::leo_hoja_de(const QString& nombre, const QString& parte)
{
    ArmadoHoja armado(nombre, cadenas_);
    XmlRapido x(*p_, parte);
    // No cell stored takes fewer than 15 bytes ("<c><v>1</v></c>"): a declared range larger than
    // the part could hold reserves no more than the part could fill.
    const qint64 tamano = p_->tamano(parte);
    const std::int64_t caben = tamano < 0 ? MAX_CELDAS_HOJA : tamano / 15;
    std::int64_t declaradas = 0;
    bool en_datos = false;
    while (!en_datos && x.siguiente() != XmlRapido::FinDocumento) {
        en_datos = x.inicio("sheetData");
        // The declared range ("A1:J20001") sizes the storage; a wrong one costs nothing else.
        const std::string_view d = x.inicio("dimension") ? x.atributo("ref") : std::string_view();
        int f1 = 0, c1 = 0, f2 = 0, c2 = 0;
        const auto dos = d.find(':');
        if (dos != std::string_view::npos && referencia(d.substr(0, dos), &f1, &c1) &&
            referencia(d.substr(dos + 1), &f2, &c2) && f2 >= f1 && c2 >= c1) {
            declaradas = std::int64_t(f2 - f1 + 1) * (c2 - c1 + 1);
            armado.reservo(declaradas, caben);
        }
    }
    Filas filas{x, armado};
    if (!en_datos) return armado.termino();

    // A large worksheet held whole is read by both processors: the second reads its rows from a
    // row tag past the middle on, the first up to there, and the second's cells follow the first's.
    // Whatever keeps the halves from joining exactly as one reading would (a row without its
    // number, rows out of order, the cut inside a comment, an error, a limit) sends the first on
    // alone from the cut, as if there had been no second.
    const std::size_t corte =
        x.entero() && x.restante() >= detalle::caminos_rapidos.en_paralelo_desde && dos_procesadores()
            ? x.busco_en_la_mitad("row")
            : 0;
    if (corte == 0) {
        leo_filas(filas, 0);
        x.hasta_el_final();
        return armado.termino();
    }
    XmlRapido y(x, corte);
    ArmadoHoja armado_y(nombre, cadenas_);
    armado_y.reservo(declaradas / 2, caben / 2);
    Filas filas_y{y, armado_y, true};
    bool completa_y = false;
    {
        // Joined before anything it reads goes: what it threw is of no account (the first one
        // reads that part again and says what is wrong).
        std::jthread segunda([&] {
            try {
                completa_y = leo_filas(filas_y, 0);
            } catch (...) {
            }
        });
        if (!leo_filas(filas, corte)) {
            segunda.join();
            if (completa_y && armado.uno(std::move(armado_y))) return armado.termino();
            leo_filas(filas, 0);
        }
    }
    x.hasta_el_final();
    return armado.termino();
}

// A value's text: itself where it holds no reference, else decoded into `espacio`.
std::string_view decodificado(const XmlRapido& x, std::string_view crudo, std::string* espacio)
{
    if (!busco_caracter(crudo.data(), crudo.data() + crudo.size(), '&')) return crudo;
    espacio->clear();
    x.decodifico(crudo, espacio);
    return *espacio;
}

bool LibroXlsx::leo_filas(Filas& l, std::size_t corte) const
{
    XmlRapido& x = l.x;
    const std::size_t profundidad = x.profundidad();
    for (;;) {
        if (corte && x.parado_en(corte, profundidad)) return false;
        XmlRapido::CeldaSimple c;
        const XmlRapido::Contenido simple = x.celda_simple(&c);
        if (simple != XmlRapido::Ninguna) {
            if (c.con_r) {
                l.fila = c.fila;
                l.columna = c.columna;
            } else {
                if (l.sin_fila_inicial && l.fila == 0) return false;
                ++l.columna;
                if (l.fila == 0) l.fila = 1;
            }
            const std::string_view texto =
                simple == XmlRapido::Vacia ? std::string_view() : decodificado(x, c.crudo, &l.valor);
            guardo_celda(l, clase_de(c.t), c.estilo, simple == XmlRapido::Valor, texto,
                         simple == XmlRapido::EnLinea);
            continue;
        }
        if (x.siguiente() == XmlRapido::FinDocumento || x.fin("sheetData")) return true;
        if (x.inicio("row")) {
            const std::string_view r = x.atributo("r");
            if (r.empty()) {
                if (l.sin_fila_inicial) return false; // its number depends on the rows before the cut
                ++l.fila;
            } else {
                const auto res = std::from_chars(r.data(), r.data() + r.size(), l.fila);
                if (res.ec != std::errc() || res.ptr != r.data() + r.size() || l.fila < 1 ||
                    l.fila > MAX_FILAS)
                    x.falla(QStringLiteral("fila inválida \"%1\"").arg(qs(r)));
            }
            l.columna = 0;
            continue;
        }
        if (!x.inicio("c")) continue;
        // What the tag says is read now, in one look at its attributes (the first of a name
        // counts): their views end with the next token.
        std::string_view ref, t, s;
        for (int i = x.atributos() - 1; i >= 0; --i) {
            const std::string_view n = x.nombre_atributo(i);
            if (igual(n, "r"))
                ref = x.valor_atributo(i);
            else if (igual(n, "t"))
                t = x.valor_atributo(i);
            else if (igual(n, "s"))
                s = x.valor_atributo(i);
        }
        if (ref.empty()) {
            if (l.sin_fila_inicial && l.fila == 0) return false;
            ++l.columna;
            if (l.fila == 0) l.fila = 1;
        } else if (!referencia(ref, &l.fila, &l.columna)) {
            x.falla(QStringLiteral("referencia de celda inválida \"%1\"").arg(qs(ref)));
        }
        const Clase clase = clase_de(t);
        int estilo = 0;
        std::from_chars(s.data(), s.data() + s.size(), estilo);

        l.valor.clear();
        l.en_linea.clear();
        bool hay_v = false, hay_en_linea = false;
        // Most cells are one value or one plain inline string, taken in one step.
        if (clase != Clase::EnLinea && x.contenido_simple("<v>", "</v>", &l.valor))
            hay_v = true;
        else if (x.contenido_simple("<is><t>", "</t></is>", &l.en_linea) ||
                 x.contenido_simple("<is><t xml:space=\"preserve\">", "</t></is>", &l.en_linea))
            hay_en_linea = true;
        while (!hay_v && !hay_en_linea && x.siguiente() != XmlRapido::FinDocumento) {
            if (x.fin("c")) break;
            if (x.inicio("v")) {
                x.texto(&l.valor);
                // An inline string's text is in <is>, whatever <v> it also carries: read on to it.
                hay_v = clase != Clase::EnLinea;
            } else if (x.inicio("is")) {
                texto_de_item(x, "is", &l.en_linea);
                hay_en_linea = true;
            } else if (x.inicio("f") || x.inicio("extLst")) {
                x.texto(); // the formula itself and extensions
            }
        }
        guardo_celda(l, clase, estilo, hay_v, hay_en_linea ? l.en_linea : l.valor, hay_en_linea);
    }
}

void LibroXlsx::guardo_celda(Filas& l, Clase clase, int estilo, bool hay_v, std::string_view v,
                             bool hay_en_linea) const
{
    ArmadoHoja& armado = l.armado;
    const XmlRapido& x = l.x;
    const int fila = l.fila, columna = l.columna;
    if (hay_en_linea) {
        // An inline string: its text, whatever <v> it also carries.
        guardo_texto(armado, fila, columna, v);
        return;
    }
    if (clase == Clase::EnLinea || !hay_v ||
        (clase != Clase::Compartido && clase != Clase::Texto && clase != Clase::Error &&
         v.find_first_not_of(" \t\r\n") == std::string_view::npos))
        return; // a formula without a stored result, or a formatted empty cell
    double n = 0;
    switch (clase) {
    case Clase::Compartido: {
        // An index as writers write it, digits alone, needs no conversion through a double.
        std::uint32_t i = 0;
        std::size_t d = 0;
        for (; d < v.size() && d < 9 && v[d] >= '0' && v[d] <= '9'; ++d)
            i = i * 10 + std::uint32_t(v[d] - '0');
        const bool base = d > 0 && d == v.size() ? armado.texto_base(fila, columna, i)
                                                 : numero_xml(v, &n) && n == std::trunc(n) &&
                                                       armado.texto_base(fila, columna, qint64(n));
        if (!base) {
            if (v.find_first_not_of(" \t\r\n") == std::string_view::npos) break; // <v/>: an empty cell
            x.falla(QStringLiteral(
                        "la celda de la fila %1, columna %2 remite al texto compartido %3, que no existe")
                        .arg(fila)
                        .arg(columna)
                        .arg(qs(v).left(40)));
        }
        break;
    }
    case Clase::Texto:
        guardo_texto(armado, fila, columna, v);
        break;
    case Clase::Error:
        armado.texto(fila, columna, qs(v), Tipo::Error);
        break;
    case Clase::Booleano:
        if (!numero_xml(v, &n) || (n != 0 && n != 1))
            x.falla(QStringLiteral("valor lógico inválido \"%1\"").arg(qs(v).left(40)));
        armado.numero(fila, columna, n, Tipo::Booleano);
        break;
    case Clase::Fecha: {
        double serial = 0;
        if (serial_iso(qs(v), &serial) || serial_hora_iso(qs(v), &serial))
            armado.numero(fila, columna, serial, Tipo::Fecha);
        else
            armado.texto(fila, columna, qs(v));
        break;
    }
    default:
        if (!numero_xml(v, &n)) x.falla(QStringLiteral("número inválido \"%1\"").arg(qs(v).left(40)));
        fechas_.guardo(armado, fila, columna, n, estilo);
    }
}

} // namespace

std::unique_ptr<Libro> abro_xlsx(std::unique_ptr<Paquete> paquete)
{
    return std::make_unique<LibroXlsx>(std::move(paquete));
}

std::unique_ptr<Libro> abro_paquete(const QByteArray& datos)
{
    auto p = std::make_unique<Paquete>(datos);
    if (p->existe(QStringLiteral("mimetype"))) {
        const QByteArray tipo = p->leo(QStringLiteral("mimetype"), 256).trimmed();
        if (tipo.startsWith("application/vnd.oasis.opendocument.spreadsheet")) return abro_ods(*p);
        if (tipo.startsWith("application/vnd.oasis.opendocument."))
            throw ErrorLibro(
                QStringLiteral("El archivo es un documento OpenDocument pero no una hoja de cálculo (%1).")
                    .arg(QString::fromLatin1(tipo.left(80))));
    }
    // An OpenDocument package that lost its "mimetype" entry still has its content.xml, and no
    // relations of Office Open XML.
    if (!p->existe(QStringLiteral("_rels/.rels")) && p->existe(QStringLiteral("content.xml")))
        return abro_ods(*p);
    return abro_xlsx(std::move(p));
}

} // namespace workbook
