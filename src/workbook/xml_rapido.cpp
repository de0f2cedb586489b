#include "workbook/xml_rapido.h"

#include "workbook/paquete.h"

#include <array>
#include <cstring>

namespace workbook
{

namespace
{

constexpr std::size_t BLOQUE = 256 * 1024;
constexpr std::size_t MAX_PROFUNDIDAD = 256;
constexpr std::size_t MAX_NOMBRE = 1024;

bool espacio(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Characters that end a name inside a tag, by a table (one look per character of every tag):
// white space, ">", "/" and "<" end a tag's name; those and "=" end an attribute's name.
enum : std::uint8_t { CORTA_ETIQUETA = 1, CORTA_ATRIBUTO = 2 };
constexpr auto CORTES = [] {
    std::array<std::uint8_t, 256> t{};
    for (unsigned char c : {' ', '\t', '\n', '\r', '>', '/', '<'})
        t[c] = CORTA_ETIQUETA | CORTA_ATRIBUTO;
    t['='] = CORTA_ATRIBUTO;
    return t;
}();
bool corta(char c, std::uint8_t que)
{
    return (CORTES[static_cast<unsigned char>(c)] & que) != 0;
}

// Letters and digits, the whole of a cell's attribute values as writers write them.
constexpr auto ALFANUMERICO = [] {
    std::array<bool, 256> t{};
    for (int c = 0; c < 256; ++c)
        t[std::size_t(c)] = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    return t;
}();

// Whether `p` starts with the literal (the bytes must be there to read): two loads of a width that
// fits, overlapping where the literal is shorter than both (the library's memcmp is a call, and
// narrower bytes gathered into one word stall the loads that follow).
template <class T> T cargo(const char* p)
{
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
template <class T, std::size_t L> bool empieza_en(const char* p, const char* literal)
{
    constexpr std::size_t ultimo = L - sizeof(T);
    return cargo<T>(p) == cargo<T>(literal) && cargo<T>(p + ultimo) == cargo<T>(literal + ultimo);
}
template <std::size_t N> bool empieza(const char* p, const char (&literal)[N])
{
    constexpr std::size_t largo = N - 1;
    static_assert(largo >= 2);
    if constexpr (largo < 4)
        return empieza_en<std::uint16_t, largo>(p, literal);
    else if constexpr (largo < 8)
        return empieza_en<std::uint32_t, largo>(p, literal);
    else if constexpr (largo <= 16)
        return empieza_en<std::uint64_t, largo>(p, literal);
    else
        return empieza_en<std::uint64_t, 16>(p, literal) &&
               igual(std::string_view(p + 16, largo - 16), std::string_view(literal + 16, largo - 16));
}

// Names are short: a plain loop beats a library search here.
std::string_view local(std::string_view n)
{
    for (std::size_t i = 0; i < n.size(); ++i)
        if (n[i] == ':') return n.substr(i + 1);
    return n;
}

void utf8(std::uint32_t u, std::string* d)
{
    if (u < 0x80) {
        *d += char(u);
    } else if (u < 0x800) {
        *d += char(0xC0 | (u >> 6));
        *d += char(0x80 | (u & 0x3F));
    } else if (u < 0x10000) {
        *d += char(0xE0 | (u >> 12));
        *d += char(0x80 | ((u >> 6) & 0x3F));
        *d += char(0x80 | (u & 0x3F));
    } else {
        *d += char(0xF0 | (u >> 18));
        *d += char(0x80 | ((u >> 12) & 0x3F));
        *d += char(0x80 | ((u >> 6) & 0x3F));
        *d += char(0x80 | (u & 0x3F));
    }
}

} // namespace

XmlRapido::XmlRapido(Paquete& paquete, const QString& parte) : parte_(parte)
{
    // Whole, the part is inflated several times faster and read without copying blocks.
    std::size_t primer_cr = 0;
    if (paquete.inflo_entera(parte, MAX_INFLADO, &buf_, &primer_cr)) {
        fin_datos_ = true;
        lineas(primer_cr);
    } else {
        dispositivo_ = paquete.abro(parte);
        buf_.reserve(BLOQUE * 2);
    }
    if (lleno(2) && ((uchar(buf_[0]) == 0xFF && uchar(buf_[1]) == 0xFE) ||
                     (uchar(buf_[0]) == 0xFE && uchar(buf_[1]) == 0xFF)))
        falla(QStringLiteral("codificación UTF-16 no admitida"));
    if (lleno(3) && buf_.compare(0, 3, "\xEF\xBB\xBF") == 0) pos_ = 3;
}

XmlRapido::XmlRapido(const XmlRapido& otro, std::size_t desde)
    : parte_(otro.parte_), buf_(otro.buf_), pos_(desde), fin_datos_(true), pila_(otro.pila_)
{
}

XmlRapido::~XmlRapido() = default;

std::size_t XmlRapido::busco_en_la_mitad(std::string_view nombre) const
{
    const std::string_view resto = std::string_view(buf_).substr(pos_);
    for (std::size_t i = resto.size() / 2; (i = resto.find(nombre, i)) != std::string_view::npos; ++i) {
        const std::size_t tras = i + nombre.size();
        if (i > 0 && resto[i - 1] == '<' && tras < resto.size() && (resto[tras] == ' ' || resto[tras] == '>'))
            return pos_ + i - 1;
    }
    return 0;
}

void XmlRapido::falla(const QString& causa) const
{
    throw ErrorLibro(
        QStringLiteral("El libro está dañado: la parte \"%1\" no se puede leer (%2).").arg(parte_, causa));
}

bool XmlRapido::lleno(std::size_t n)
{
    while (buf_.size() - pos_ < n) {
        if (fin_datos_) return false;
        // Keep only what is not read yet; views into the old bytes end here.
        if (pos_ > 0) {
            buf_.erase(0, pos_);
            pos_ = 0;
        }
        const std::size_t antes = buf_.size();
        buf_.resize(antes + BLOQUE);
        const qint64 r = dispositivo_->read(buf_.data() + antes, qint64(BLOQUE));
        if (r < 0) {
            buf_.resize(antes);
            falla(dispositivo_->errorString());
        }
        buf_.resize(antes + std::size_t(r));
        if (r == 0) fin_datos_ = true;
        lineas(antes);
    }
    return true;
}

void XmlRapido::hasta_el_final()
{
    while (!fin_datos_) {
        pos_ = buf_.size();
        lleno(1);
    }
}

// XML's line ends, as the bytes come and before anything reads them: a CR LF pair and a lone CR
// are each one LF (a CR written as a character reference, "&#13;", stays). Where there is no CR,
// the usual case, one memchr over the block (the C library's, wider than busco_caracter) is all
// it costs; a part inflated whole was looked at with its CRC, and starts here at its first CR.
void XmlRapido::lineas(std::size_t desde)
{
    if (cr_al_final_ && desde < buf_.size()) {
        cr_al_final_ = false;
        if (buf_[desde] == '\n') buf_.erase(desde, 1); // the LF of a pair cut by the block
    }
    char* const b = buf_.data();
    const char* const fin = b + buf_.size();
    const char* p = static_cast<const char*>(std::memchr(b + desde, '\r', std::size_t(fin - (b + desde))));
    if (!p) return;
    char* escrito = b + (p - b);
    for (; p < fin; ++p) {
        if (*p != '\r') {
            *escrito++ = *p;
            continue;
        }
        *escrito++ = '\n';
        if (p + 1 < fin && p[1] == '\n')
            ++p;
        else if (p + 1 == fin)
            cr_al_final_ = true;
    }
    buf_.resize(std::size_t(escrito - b));
}

void XmlRapido::decodifico(std::string_view s, std::string* d) const
{
    for (std::size_t i = 0; i < s.size(); ++i) {
        // Plain text up to the next reference goes in one piece.
        const char* amp = busco_caracter(s.data() + i, s.data() + s.size(), '&');
        const std::size_t hasta = amp ? std::size_t(amp - s.data()) : s.size();
        d->append(s.data() + i, hasta - i);
        i = hasta;
        if (i >= s.size()) break;
        const auto fin = s.find(';', i);
        if (fin == std::string_view::npos || fin - i > 12)
            falla(QStringLiteral("XML mal formado: referencia sin cerrar"));
        const std::string_view e = s.substr(i + 1, fin - i - 1);
        if (e == "lt")
            *d += '<';
        else if (e == "gt")
            *d += '>';
        else if (e == "amp")
            *d += '&';
        else if (e == "quot")
            *d += '"';
        else if (e == "apos")
            *d += '\'';
        else if (e.size() > 1 && e[0] == '#') {
            const bool hex = e[1] == 'x';
            std::uint32_t u = 0;
            const std::string_view digitos = e.substr(hex ? 2 : 1);
            if (digitos.empty()) falla(QStringLiteral("XML mal formado: referencia de carácter vacía"));
            for (char k : digitos) {
                int v;
                if (k >= '0' && k <= '9')
                    v = k - '0';
                else if (hex && k >= 'a' && k <= 'f')
                    v = k - 'a' + 10;
                else if (hex && k >= 'A' && k <= 'F')
                    v = k - 'A' + 10;
                else
                    falla(QStringLiteral("XML mal formado: referencia de carácter inválida"));
                u = u * (hex ? 16 : 10) + std::uint32_t(v);
                if (u > 0x10FFFF) falla(QStringLiteral("XML mal formado: carácter fuera de Unicode"));
            }
            if (u == 0 || (u >= 0xD800 && u <= 0xDFFF))
                falla(QStringLiteral("XML mal formado: carácter inválido"));
            utf8(u, d);
        } else {
            falla(QStringLiteral("XML mal formado: entidad \"%1\" no admitida")
                      .arg(QString::fromUtf8(e.data(), qsizetype(e.size()))));
        }
        i = fin;
    }
}

// Text up to the next "<" (decoded into `destino` when given); CDATA sections count as text,
// comments and processing instructions are skipped.
void XmlRapido::texto_hasta_etiqueta(std::string* destino)
{
    // Most often the next tag follows at once.
    if (buf_.size() - pos_ >= 2 && buf_[pos_] == '<' && buf_[pos_ + 1] != '!' && buf_[pos_ + 1] != '?')
        return;
    for (;;) {
        std::size_t i = pos_;
        while (true) {
            const char* p = busco_caracter(buf_.data() + i, buf_.data() + buf_.size(), '<');
            if (p) {
                i = std::size_t(p - buf_.data());
                break;
            }
            const std::size_t desde = buf_.size() - pos_;
            if (!lleno(desde + 1)) {
                // End of data: only white space may remain.
                for (std::size_t k = pos_; k < buf_.size(); ++k)
                    if (!espacio(buf_[k]) && !pila_.empty()) falla(QStringLiteral("XML cortado"));
                if (destino) decodifico(std::string_view(buf_).substr(pos_), destino);
                pos_ = buf_.size();
                return;
            }
            i = pos_ + desde;
        }
        if (destino && i > pos_) decodifico(std::string_view(buf_).substr(pos_, i - pos_), destino);
        pos_ = i;
        // pos_ is at "<": comments, CDATA and processing instructions are handled here.
        if ((buf_.size() - pos_ < 4 && !lleno(4)) || (buf_[pos_ + 1] != '!' && buf_[pos_ + 1] != '?'))
            return; // a tag
        if (buf_.compare(pos_, 4, "<!--") == 0 || buf_.compare(pos_, 2, "<?") == 0 ||
            (lleno(9) && buf_.compare(pos_, 9, "<![CDATA[") == 0)) {
            const char* cierre = buf_[pos_ + 1] == '?' ? "?>" : buf_[pos_ + 2] == '-' ? "-->" : "]]>";
            const std::size_t inicio = buf_[pos_ + 1] == '?' ? 2 : buf_[pos_ + 2] == '-' ? 4 : 9;
            std::size_t buscar = inicio;
            for (;;) {
                const auto f = buf_.find(cierre, pos_ + buscar);
                if (f != std::string::npos) {
                    if (inicio == 9 && destino) destino->append(buf_.data() + pos_ + 9, f - pos_ - 9);
                    pos_ = f + std::strlen(cierre);
                    break;
                }
                buscar = buf_.size() - pos_ > 3 ? buf_.size() - pos_ - 3 : inicio;
                if (!lleno(buf_.size() - pos_ + 1))
                    falla(QStringLiteral("XML cortado en un comentario o sección"));
            }
            continue;
        }
        if (buf_.compare(pos_, 2, "<!") == 0)
            falla(QStringLiteral("declaraciones DTD o entidades no admitidas"));
        return;
    }
}

XmlRapido::Token XmlRapido::siguiente()
{
    if (vacio_pendiente_) {
        vacio_pendiente_ = false;
        token_ = Fin;
        nombre_ = nombre_vacio_;
        n_atributos_ = 0;
        return token_;
    }
    texto_hasta_etiqueta(nullptr);
    if (pos_ >= buf_.size()) {
        if (!pila_.empty())
            falla(QStringLiteral("XML cortado: falta cerrar <%1>")
                      .arg(QString::fromUtf8(pila_.back().data(), qsizetype(pila_.back().size()))));
        token_ = FinDocumento;
        return token_;
    }
    // The whole tag must be in the buffer: read more and start over while it is not.
    while (!etiqueta()) {
        if (buf_.size() - pos_ > 1'000'000) falla(QStringLiteral("etiqueta demasiado larga"));
        if (!lleno(buf_.size() - pos_ + 1)) falla(QStringLiteral("XML cortado dentro de una etiqueta"));
    }
    return token_;
}

// The tag at pos_ in one pass: name, then name="value" or name='value' pairs. False when the
// buffer ends before the tag does.
bool XmlRapido::etiqueta()
{
    const char* b = buf_.data();
    const std::size_t n = buf_.size();
    std::size_t k = pos_ + 1;
    n_atributos_ = 0;
    if (k < n && b[k] == '/') {
        std::size_t fin = k;
        while (fin < n && b[fin] != '>')
            ++fin;
        if (fin >= n) return false;
        std::string_view nombre(b + k + 1, fin - k - 1);
        while (!nombre.empty() && espacio(nombre.back()))
            nombre.remove_suffix(1);
        if (pila_.empty() || !igual(pila_.back(), nombre))
            falla(QStringLiteral("XML mal formado: </%1> no cierra la etiqueta abierta")
                      .arg(QString::fromUtf8(nombre.data(), qsizetype(nombre.size()))));
        pila_.pop();
        pos_ = fin + 1;
        token_ = Fin;
        nombre_ = local(nombre);
        return true;
    }
    const std::size_t ini = k;
    while (k < n && !corta(b[k], CORTA_ETIQUETA))
        ++k;
    if (k >= n) return false;
    const std::string_view completo(b + ini, k - ini);
    if (completo.empty()) falla(QStringLiteral("XML mal formado: etiqueta sin nombre"));
    if (b[k] == '<') falla(QStringLiteral("XML mal formado: \"<\" dentro de una etiqueta"));
    bool vacio = false;
    for (;;) {
        while (k < n && espacio(b[k]))
            ++k;
        if (k >= n) return false;
        if (b[k] == '>') break;
        if (b[k] == '/') {
            if (k + 1 >= n) return false;
            if (b[k + 1] != '>') falla(QStringLiteral("XML mal formado: \"/\" dentro de una etiqueta"));
            vacio = true;
            ++k;
            break;
        }
        const std::size_t a = k;
        while (k < n && !corta(b[k], CORTA_ATRIBUTO))
            ++k;
        if (k >= n) return false;
        if (b[k] == '<') falla(QStringLiteral("XML mal formado: \"<\" dentro de una etiqueta"));
        const std::string_view nombre(b + a, k - a);
        while (k < n && espacio(b[k]))
            ++k;
        if (k >= n) return false;
        if (b[k] != '=') falla(QStringLiteral("XML mal formado: atributo sin valor"));
        ++k;
        while (k < n && espacio(b[k]))
            ++k;
        if (k >= n) return false;
        if (b[k] != '"' && b[k] != '\'') falla(QStringLiteral("XML mal formado: valor sin comillas"));
        const char* cierre = busco_caracter(b + k + 1, b + n, b[k]);
        if (!cierre) return false;
        const std::size_t fin = std::size_t(cierre - b);
        if (n_atributos_ < 16)
            atributos_[n_atributos_++] = {local(nombre), std::string_view(b + k + 1, fin - k - 1)};
        k = fin + 1;
    }
    pos_ = k + 1;
    token_ = Inicio;
    nombre_ = local(completo);
    if (vacio) {
        vacio_pendiente_ = true;
        nombre_vacio_.assign(nombre_);
    } else {
        if (pila_.size() >= MAX_PROFUNDIDAD) falla(QStringLiteral("XML anidado demasiado hondo"));
        if (completo.size() > MAX_NOMBRE) falla(QStringLiteral("nombre de etiqueta demasiado largo"));
        pila_.push(completo);
    }
    return true;
}

std::string_view XmlRapido::atributo(std::string_view n) const
{
    for (int i = 0; i < n_atributos_; ++i) {
        const std::string_view a = atributos_[i].nombre;
        if (igual(a, n)) return atributos_[i].valor;
    }
    return {};
}

bool XmlRapido::contenido_simple(std::string_view abre, std::string_view cierra, std::string* destino)
{
    if (token_ != Inicio || vacio_pendiente_) return false;
    const char* b = buf_.data();
    const std::size_t n = buf_.size();
    if (n - pos_ < abre.size() || !igual(std::string_view(b + pos_, abre.size()), abre)) return false;
    const std::size_t ini = pos_ + abre.size();
    const char* p = busco_caracter(b + ini, b + n, '<');
    if (!p) return false;
    const std::size_t i = std::size_t(p - b);
    const std::string_view abierta = pila_.back();
    const std::size_t nombre = i + cierra.size() + 2, fin = nombre + abierta.size();
    if (fin >= n || b[fin] != '>' || !igual(std::string_view(b + i, cierra.size()), cierra) ||
        b[nombre - 2] != '<' || b[nombre - 1] != '/' ||
        !igual(std::string_view(b + nombre, abierta.size()), abierta))
        return false;
    // The inner tags would have been opened one level deeper each.
    if (pila_.size() + abre.size() > MAX_PROFUNDIDAD) {
        std::size_t hondo = 0;
        for (char c : abre)
            hondo += c == '<';
        if (pila_.size() + hondo > MAX_PROFUNDIDAD) return false;
    }
    decodifico(std::string_view(b + ini, i - ini), destino);
    pos_ = fin + 1;
    pila_.pop();
    token_ = Fin;
    nombre_ = local(std::string_view(b + nombre, abierta.size()));
    n_atributos_ = 0;
    return true;
}

XmlRapido::Contenido XmlRapido::celda_simple(CeldaSimple* celda)
{
    // c, and is and t inside it: as deep as the token-by-token reading may go.
    if (vacio_pendiente_ || pila_.size() + 3 >= MAX_PROFUNDIDAD ||
        !detalle::caminos_rapidos.celdas_de_un_paso)
        return Ninguna;
    const char* b = buf_.data();
    const std::size_t n = buf_.size();
    std::size_t k = pos_;
    while (k < n && (b[k] == ' ' || b[k] == '\n' || b[k] == '\t'))
        ++k;
    // The tag's attributes take at most 47 bytes ("<c", r, s and t of the longest each takes, "/>"):
    // with 64 bytes at hand no scan below looks for the end of the buffer.
    if (n - k < 64 || b[k] != '<' || b[k + 1] != 'c' || b[k + 2] != ' ') return Ninguna;
    // r, s and t are read as they are scanned: a reference of up to three letters and seven digits
    // (the limits' own sizes), a style of up to nine digits, a type of up to nine letters and
    // digits ("inlineStr"). Anything else (a longer or malformed one, an out-of-range one) is left
    // to the token-by-token reading, which says what is wrong.
    CeldaSimple c;
    bool vistos[3] = {};
    k += 2;
    bool vacia = false;
    for (;;) {
        if (b[k] == '>') break;
        if (b[k] == '/' && b[k + 1] == '>') {
            vacia = true;
            break;
        }
        if (b[k] != ' ' || b[k + 2] != '=' || b[k + 3] != '"') return Ninguna;
        const char a = b[k + 1];
        const std::size_t valor = k + 4;
        std::size_t f = valor;
        if (a == 'r' && !vistos[0]) {
            unsigned columna = 0, fila = 0;
            for (; f - valor < 3 && (b[f] | 0x20) >= 'a' && (b[f] | 0x20) <= 'z'; ++f)
                columna = columna * 26 + unsigned((b[f] | 0x20) - 'a' + 1);
            const std::size_t digitos = f;
            for (; f - digitos < 7 && unsigned(b[f] - '0') < 10; ++f)
                fila = fila * 10 + unsigned(b[f] - '0');
            if (b[f] != '"' || f == digitos || digitos == valor || columna > MAX_COLUMNAS || fila < 1 ||
                fila > MAX_FILAS)
                return Ninguna;
            c.fila = int(fila);
            c.columna = int(columna);
            vistos[0] = true;
        } else if (a == 's' && !vistos[1]) {
            unsigned estilo = 0;
            for (; f - valor < 9 && unsigned(b[f] - '0') < 10; ++f)
                estilo = estilo * 10 + unsigned(b[f] - '0');
            if (b[f] != '"') return Ninguna;
            c.estilo = int(estilo);
            vistos[1] = true;
        } else if (a == 't' && !vistos[2]) {
            while (f - valor < 9 && ALFANUMERICO[static_cast<unsigned char>(b[f])])
                ++f;
            if (b[f] != '"') return Ninguna;
            c.t = std::string_view(b + valor, f - valor);
            vistos[2] = true;
        } else {
            return Ninguna;
        }
        k = f + 1;
    }
    Contenido contenido = Vacia;
    if (vacia) {
        k += 2;
    } else {
        ++k;
        // Literal tags compared whole: their size is known, so the comparison is a load or two.
        auto sigue = [&](std::size_t en, const auto& literal) {
            return n - en >= sizeof literal - 1 && empieza(b + en, literal);
        };
        auto entre = [&](const auto& abre, const auto& cierra) {
            constexpr std::size_t largo = sizeof abre - 1;
            if (!sigue(k, abre)) return false;
            const char* p = busco_caracter(b + k + largo, b + n, '<');
            if (!p || !sigue(std::size_t(p - b), cierra)) return false;
            c.crudo = std::string_view(b + k + largo, std::size_t(p - (b + k + largo)));
            k = std::size_t(p - b) + sizeof cierra - 1;
            return true;
        };
        if (!igual(c.t, "inlineStr") && entre("<v>", "</v></c>"))
            contenido = Valor;
        else if (entre("<is><t>", "</t></is></c>") ||
                 entre("<is><t xml:space=\"preserve\">", "</t></is></c>"))
            contenido = EnLinea;
        else if (sigue(k, "</c>"))
            k += 4;
        else
            return Ninguna;
    }
    c.con_r = vistos[0];
    *celda = c;
    pos_ = k;
    token_ = Fin;
    nombre_ = "c";
    n_atributos_ = 0;
    return contenido;
}

std::string XmlRapido::texto()
{
    std::string s;
    texto(&s);
    return s;
}

void XmlRapido::texto(std::string* s)
{
    if (vacio_pendiente_) {
        siguiente();
        return;
    }
    // Most often plain text follows, then the element's own end tag: taken here in one step.
    const char* b = buf_.data();
    if (const char* p = busco_caracter(b + pos_, b + buf_.size(), '<')) {
        const std::string_view abierta = pila_.back();
        const std::size_t i = std::size_t(p - b), fin = i + 2 + abierta.size();
        if (fin < buf_.size() && b[i + 1] == '/' && b[fin] == '>' &&
            igual(std::string_view(b + i + 2, abierta.size()), abierta)) {
            decodifico(std::string_view(b + pos_, i - pos_), s);
            pos_ = fin + 1;
            pila_.pop();
            token_ = Fin;
            nombre_ = local(std::string_view(b + i + 2, fin - i - 2));
            n_atributos_ = 0;
            return;
        }
    }
    const std::size_t profundidad = pila_.size();
    for (;;) {
        texto_hasta_etiqueta(s);
        if (siguiente() == FinDocumento) falla(QStringLiteral("XML cortado"));
        if (token_ == Fin && pila_.size() < profundidad) return;
        if (vacio_pendiente_) siguiente();
        if (s->size() > std::size_t(MAX_INFLADO)) falla(QStringLiteral("texto demasiado largo"));
    }
}

} // namespace workbook
