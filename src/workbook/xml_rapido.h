#pragma once
// Inside the workbook layer: a small streaming XML scanner for the bulk of a workbook (the cells of
// an .xlsx worksheet), several times faster than QXmlStreamReader on that data. UTF-8 only; it
// reads line ends as XML does, checks that tags nest, decodes the five named entities and
// character references, and refuses
// DTDs (so no entity can expand) and anything malformed, with ErrorLibro naming the part.
#include "workbook/libro.h"
#include "workbook/memoria_rapida.h"

#include <QIODevice>
#include <cstring>
#include <string>
#include <string_view>

namespace workbook
{

class Paquete;

// Names and values in a worksheet are a few bytes long: plain loops beat calls to memcmp and memchr.
inline bool igual(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i]) return false;
    return true;
}

class XmlRapido
{
public:
    enum Token { Inicio, Fin, FinDocumento };

    XmlRapido(Paquete& paquete, const QString& parte);
    // A second scanner over the same part, inflated whole, from `desde` on: the elements open in
    // `otro` now are taken as open there. `otro` must outlive it.
    XmlRapido(const XmlRapido& otro, std::size_t desde);
    ~XmlRapido();
    XmlRapido& operator=(const XmlRapido&) = delete;

    // The next start or end tag (text, comments and processing instructions between them are
    // skipped; an empty element gives Inicio then Fin).
    Token siguiente();
    // Local name of the current tag (prefix dropped).
    std::string_view nombre() const { return nombre_; }
    bool inicio(std::string_view n) const { return token_ == Inicio && igual(nombre_, n); }
    bool fin(std::string_view n) const { return token_ == Fin && igual(nombre_, n); }
    // At Inicio: the raw value of the attribute with that local name (empty when absent). Valid
    // until the next call.
    std::string_view atributo(std::string_view local) const;
    // At Inicio: the attributes one by one (local name and raw value), valid as atributo's.
    int atributos() const { return n_atributos_; }
    std::string_view nombre_atributo(int i) const { return atributos_[i].nombre; }
    std::string_view valor_atributo(int i) const { return atributos_[i].valor; }
    // At Inicio: the decoded text of the element, children included; leaves the scanner at its Fin.
    std::string texto();
    // The same, appended to `destino`.
    void texto(std::string* destino);
    // At Inicio, the bulk case in one step: when the element's whole content is `abre`, text
    // without tags, `cierra` and then the element's own end tag, all of it already read, appends
    // the decoded text to `destino`, leaves the scanner at the element's Fin and answers true.
    // Otherwise answers false having read nothing. `abre` and `cierra` are literal tags that nest
    // ("<is><t>" and "</t></is>"). Whatever it takes, the token-by-token reading gives the same.
    bool contenido_simple(std::string_view abre, std::string_view cierra, std::string* destino);
    // The bulk of a worksheet in one step, between tags: a cell `<c` whose attributes are only r,
    // s and t, once each (one space before each, double quotes; r a reference of up to three
    // letters and seven digits within the limits, s up to nine digits, t up to nine letters and
    // digits), then `/>`, or `>`, `<v>` text `</v>` (not for t="inlineStr"), `<is><t>` or
    // `<is><t xml:space="preserve">` text `</t></is>`, or nothing, and `</c>`, all of it already
    // read. Then the cell is given (its views valid until the next token) and the scanner stands
    // at the cell's end; otherwise `Ninguna`, having read nothing, and the token-by-token reading
    // takes the cell the same way.
    enum Contenido { Ninguna, Vacia, Valor, EnLinea };
    struct CeldaSimple {
        bool con_r = false; // with r: then fila and columna are where it says
        int fila = 0, columna = 0;
        int estilo = 0;         // s, 0 without it
        std::string_view t;     // t, empty without it
        std::string_view crudo; // the value's or the inline string's text, undecoded
    };
    Contenido celda_simple(CeldaSimple* celda);
    // Text as the XML writes it, its references decoded, appended to `destino`.
    void decodifico(std::string_view crudo, std::string* destino) const;
    [[noreturn]] void falla(const QString& causa) const;
    // Reads what is left of the part unseen: a part streamed is checked against its CRC at its end.
    void hasta_el_final();
    // Whether the part is held whole (inflated at once), and how many bytes are left to read.
    bool entero() const { return !dispositivo_; }
    std::size_t restante() const { return buf_.size() - pos_; }
    // Where a start tag `<nombre ` (or `<nombre>`) begins, from the middle of what is left to read
    // on; 0 when there is none.
    std::size_t busco_en_la_mitad(std::string_view nombre) const;
    // Whether the scanner stands between tags at `p` (only white space before it left to read) with
    // `profundidad` elements open.
    bool parado_en(std::size_t p, std::size_t profundidad) const
    {
        if (pos_ > p || p - pos_ > 64 || vacio_pendiente_ || pila_.size() != profundidad) return false;
        for (std::size_t i = pos_; i < p; ++i)
            if (buf_[i] != ' ' && buf_[i] != '\t' && buf_[i] != '\n' && buf_[i] != '\r') return false;
        return true;
    }
    std::size_t profundidad() const { return pila_.size(); }

private:
    bool lleno(std::size_t n); // at least n bytes from pos_ in the buffer; false at end of data
    void lineas(std::size_t desde);
    bool etiqueta();
    void texto_hasta_etiqueta(std::string* destino);

    std::unique_ptr<QIODevice> dispositivo_; // null when the part was inflated whole into buf_
    QString parte_;
    detalle::BytesGrandes propio_;
    detalle::BytesGrandes& buf_ = propio_; // another scanner's, for a second scanner of a part
    std::size_t pos_ = 0;
    bool fin_datos_ = false;
    bool cr_al_final_ = false; // the last block read ended in CR: an LF opening the next goes
    Token token_ = Inicio;
    std::string_view nombre_;
    struct Atributo {
        std::string_view nombre, valor;
    };
    Atributo atributos_[16];
    int n_atributos_ = 0;
    bool vacio_pendiente_ = false;
    std::string nombre_vacio_;
    // Names of the open elements, one after another, and where each begins.
    struct Pila {
        std::string nombres;
        std::vector<std::uint32_t> inicios;
        bool empty() const { return inicios.empty(); }
        std::size_t size() const { return inicios.size(); }
        std::string_view back() const { return std::string_view(nombres).substr(inicios.back()); }
        void push(std::string_view n)
        {
            inicios.push_back(std::uint32_t(nombres.size()));
            nombres.append(n);
        }
        void pop()
        {
            nombres.resize(inicios.back());
            inicios.pop_back();
        }
    } pila_;
};

} // namespace workbook
