// Legacy Excel workbooks (.xls, Excel 5.0/95 to 2003): the workbook stream of the compound
// document, a sequence of records. The workbook's own records come first (styles, shared strings,
// the list of sheets with where each begins); each sheet's records follow, between its BOF and EOF.
// Excel 97 and later (BIFF8) keep texts in UTF-16 or Latin-1; Excel 5.0/95 (BIFF5/BIFF7) in the
// code page of the machine that wrote them, with shorter length fields. Everything is read when
// the workbook is opened.
#include "workbook/armado.h"
#include "workbook/cifrado.h"
#include "workbook/compuesto.h"

#include <QHash>
#include <QStringDecoder>
#include <cstring>
#include <limits>

namespace workbook
{

namespace
{

enum : std::uint16_t {
    R_FORMULA = 0x0006,
    R_EOF = 0x000A,
    R_DATEMODE = 0x0022,
    R_FILEPASS = 0x002F,
    R_CONTINUE = 0x003C,
    R_CODEPAGE = 0x0042,
    R_WSBOOL = 0x0081,
    R_BOUNDSHEET = 0x0085,
    R_MULRK = 0x00BD,
    R_RSTRING = 0x00D6,
    R_XF = 0x00E0,
    R_SST = 0x00FC,
    R_LABELSST = 0x00FD,
    R_DIMENSIONS = 0x0200,
    R_NUMBER = 0x0203,
    R_LABEL = 0x0204,
    R_BOOLERR = 0x0205,
    R_FORMULA3 = 0x0206, // the FORMULA of Excel 3.0 and 4.0, which some exporters still write
    R_STRING = 0x0207,
    R_RK = 0x027E,
    R_FORMULA4 = 0x0406,
    R_FORMAT = 0x041E,
    R_BOF = 0x0809,
    // Records an encrypted stream keeps plain (besides BOF and FILEPASS).
    R_INTERFACEHDR = 0x00E1,
    R_RRDHEAD = 0x0138,
    R_USREXCL = 0x0194,
    R_FILELOCK = 0x0195,
    R_RRDINFO = 0x0196,
};

constexpr qint64 MAX_CADENAS = 5'000'000;

[[noreturn]] void falla(const QString& causa)
{
    throw ErrorLibro(QStringLiteral("El libro de Excel (.xls) está dañado: %1.").arg(causa));
}

// Excel 4.0 and earlier wrote a workbook as one worksheet per file, in records of their own.
[[noreturn]] void anterior_a_excel_5()
{
    throw ErrorLibro(QStringLiteral("El libro es de una versión de Excel anterior a Excel 5.0 (.xls de Excel "
                                    "4.0 o previo), que no se puede leer: guárdelo como libro de Excel "
                                    "97-2003 o como .xlsx."));
}

double f64(const char* p)
{
    const std::uint64_t b = std::uint64_t(u32(p)) | std::uint64_t(u32(p + 4)) << 32;
    double v;
    std::memcpy(&v, &b, sizeof v);
    return v;
}

// The number of an RK value: a 30-bit integer or the high 30 bits of a double, maybe divided by 100.
double rk(std::uint32_t v)
{
    double n;
    if (v & 2) {
        n = double(std::int32_t(v) >> 2);
    } else {
        const std::uint64_t b = std::uint64_t(v & 0xFFFFFFFCu) << 32;
        std::memcpy(&n, &b, sizeof n);
    }
    return (v & 1) ? n / 100 : n;
}

QString texto_de_error(std::uint8_t codigo)
{
    switch (codigo) {
    case 0x00:
        return QStringLiteral("#NULL!");
    case 0x07:
        return QStringLiteral("#DIV/0!");
    case 0x0F:
        return QStringLiteral("#VALUE!");
    case 0x17:
        return QStringLiteral("#REF!");
    case 0x1D:
        return QStringLiteral("#NAME?");
    case 0x24:
        return QStringLiteral("#NUM!");
    case 0x2A:
        return QStringLiteral("#N/A");
    case 0x2B:
        return QStringLiteral("#GETTING_DATA");
    }
    falla(QStringLiteral("código de error desconocido %1").arg(codigo));
}

struct Registro {
    std::uint16_t tipo = 0;
    std::uint32_t largo = 0;
    const char* d = nullptr;
};

// The body of a record and of the CONTINUE records after it, read as one piece. Where a run of
// characters crosses into the next record, that record starts with a byte saying whether the rest
// are one byte (Latin-1) or two (UTF-16) each.
class Trozos
{
public:
    void agrego(const Registro& r) { t_.push_back(r); }
    bool agotado()
    {
        salto_vacios();
        return i_ >= t_.size();
    }
    std::uint8_t u8()
    {
        exijo(1);
        return std::uint8_t(t_[i_].d[p_++]);
    }
    std::uint16_t u16()
    {
        const std::uint16_t a = u8();
        return std::uint16_t(a | u8() << 8);
    }
    std::uint32_t u32()
    {
        const std::uint32_t a = u16();
        return a | std::uint32_t(u16()) << 16;
    }
    void salto(std::uint64_t n)
    {
        while (n > 0) {
            exijo(1);
            const std::uint64_t k = std::min<std::uint64_t>(n, t_[i_].largo - p_);
            p_ += std::uint32_t(k);
            n -= k;
        }
    }
    QString cadena(std::uint32_t cch, bool dos_bytes)
    {
        QString s;
        s.reserve(qsizetype(std::min<std::uint32_t>(cch, 65536)));
        while (std::uint32_t(s.size()) < cch) {
            if (i_ < t_.size() && p_ == t_[i_].largo) {
                ++i_;
                p_ = 0;
                dos_bytes = u8() & 1;
                continue;
            }
            exijo(1);
            const std::uint32_t ancho = dos_bytes ? 2 : 1, hay = (t_[i_].largo - p_) / ancho;
            if (hay == 0) falla(QStringLiteral("un carácter partido entre dos registros"));
            const std::uint32_t k = std::min<std::uint32_t>(hay, cch - std::uint32_t(s.size()));
            const char* d = t_[i_].d + p_;
            if (dos_bytes) {
                for (std::uint32_t j = 0; j < k; ++j)
                    s += QChar(workbook::u16(d + 2 * j));
            } else {
                s += QLatin1String(d, qsizetype(k));
            }
            p_ += k * ancho;
        }
        // UTF-16 units as the file has them: a pair may be broken, even across records.
        return texto_bien_formado(std::move(s));
    }
    // `n` bytes as they are, across CONTINUE records (Excel 5.0/95 texts, which have no flags).
    QByteArray bytes(std::uint32_t n)
    {
        QByteArray b;
        b.reserve(qsizetype(std::min<std::uint32_t>(n, 65536)));
        while (std::uint32_t(b.size()) < n) {
            exijo(1);
            const std::uint32_t k = std::min<std::uint32_t>(t_[i_].largo - p_, n - std::uint32_t(b.size()));
            b.append(t_[i_].d + p_, qsizetype(k));
            p_ += k;
        }
        return b;
    }
    // A shared string: a two-byte length and its flags, maybe formatting runs and phonetic data
    // (which are skipped).
    QString cadena_compartida()
    {
        const std::uint16_t cch = u16();
        const std::uint8_t opciones = u8();
        std::uint16_t corridas = 0;
        std::uint32_t extra = 0;
        if (opciones & 0x08) corridas = u16();
        if (opciones & 0x04) extra = u32();
        QString s = cadena(cch, opciones & 1);
        salto(std::uint64_t(corridas) * 4 + extra);
        return s;
    }

private:
    void salto_vacios()
    {
        while (i_ < t_.size() && p_ == t_[i_].largo) {
            ++i_;
            p_ = 0;
        }
    }
    void exijo(std::uint32_t n)
    {
        salto_vacios();
        if (i_ >= t_.size() || t_[i_].largo - p_ < n) falla(QStringLiteral("un texto sale de su registro"));
    }
    std::vector<Registro> t_;
    std::size_t i_ = 0;
    std::uint32_t p_ = 0;
};

// The records of the stream from a position on.
class Registros
{
public:
    Registros(const QByteArray& flujo, std::uint32_t desde) : f_(flujo), pos_(desde) {}
    // The next record; false at the end of the stream.
    bool siguiente(Registro* r)
    {
        if (qint64(pos_) + 4 > f_.size()) return false;
        r->tipo = u16(f_.constData() + pos_);
        r->largo = u16(f_.constData() + pos_ + 2);
        if (qint64(pos_) + 4 + r->largo > f_.size()) falla(QStringLiteral("un registro sale del libro"));
        r->d = f_.constData() + pos_ + 4;
        pos_ += 4 + r->largo;
        return true;
    }
    // The record and the CONTINUE records that follow it.
    Trozos con_continuaciones(const Registro& r)
    {
        Trozos t;
        t.agrego(r);
        Registro c;
        while (qint64(pos_) + 4 <= f_.size() && u16(f_.constData() + pos_) == R_CONTINUE && siguiente(&c))
            t.agrego(c);
        return t;
    }

private:
    const QByteArray& f_;
    std::uint32_t pos_;
};

void exijo_largo(const Registro& r, std::uint32_t minimo)
{
    if (r.largo < minimo)
        falla(QStringLiteral("el registro %1 es demasiado corto").arg(r.tipo, 4, 16, QLatin1Char('0')));
}

// A BOF: the version of the records that follow (Excel 97 and later, or Excel 5.0/95) and the
// kind of substream they make.
struct Bof {
    bool biff8;
    std::uint16_t clase;
};

Bof lee_bof(const Registro& r)
{
    exijo_largo(r, 4);
    const std::uint16_t version = u16(r.d);
    if (version != 0x0600 && version != 0x0500)
        falla(QStringLiteral("versión de registros %1 desconocida").arg(version, 4, 16, QLatin1Char('0')));
    return {version == 0x0600, u16(r.d + 2)};
}

// The text codec of a Windows code page number, as the CODEPAGE record of Excel 5.0/95 gives it.
QStringDecoder decodificador(std::uint16_t pagina)
{
    QByteArray nombre;
    switch (pagina) {
    case 367:
        nombre = "US-ASCII";
        break;
    case 10000:
    case 32768:
        nombre = "macintosh";
        break;
    case 1200:  // one-byte texts cannot be UTF-16: taken as the usual Windows-1252
    case 32769: // Excel 2.x's name of Windows-1252
        nombre = "windows-1252";
        break;
    default:
        // Windows's own pages and the Macintosh ones (10029 Central European, 10007 Cyrillic, ...)
        // go by their Windows names, the rest by their numbers.
        nombre = (pagina >= 1250 && pagina <= 1258) || pagina == 874 || (pagina > 10000 && pagina < 10100)
                     ? "windows-" + QByteArray::number(pagina)
                     : "cp" + QByteArray::number(pagina);
    }
    QStringDecoder d(nombre.constData(), QStringDecoder::Flag::Stateless);
    if (!d.isValid())
        throw ErrorLibro(
            QStringLiteral("El libro de Excel 5.0/95 tiene sus textos en la página de códigos %1, "
                           "que no se puede leer: guárdelo como libro de Excel 97-2003 o como "
                           ".xlsx.")
                .arg(pagina));
    return d;
}

struct HojaXls {
    QString nombre;
    std::uint32_t inicio;
};

class LectorXls
{
public:
    explicit LectorXls(const QByteArray& flujo) : f_(flujo) {}
    std::unique_ptr<Libro> leo();

private:
    void leo_global();
    // A text whose length takes `ancho` bytes: Excel 97's with its flags byte, or Excel 5.0/95's in
    // the workbook's code page.
    QString texto(Trozos& t, int ancho);
    // What there is of the text of a FORMAT record cut short.
    QString texto_cortado(const Registro& r);
    // Null for a sheet that is no worksheet (a dialog sheet).
    std::shared_ptr<Hoja> leo_hoja(const HojaXls& h);

    const QByteArray& f_;
    QStringList cadenas_;
    Fechas fechas_;
    std::vector<HojaXls> hojas_;
    std::int64_t total_ = 0;
    bool biff8_ = true;
    QStringDecoder pagina_;
};

QString LectorXls::texto(Trozos& t, int ancho)
{
    const std::uint32_t cch = ancho == 1 ? t.u8() : t.u16();
    if (biff8_) return t.cadena(cch, t.u8() & 1);
    return pagina_.decode(t.bytes(cch));
}

QString LectorXls::texto_cortado(const Registro& r)
{
    const char* d = r.d + 2;
    std::uint32_t n = r.largo - 2;
    if (!biff8_)
        return n < 1 ? QString()
                     : pagina_.decode(
                           QByteArray(d + 1, qsizetype(std::min<std::uint32_t>(n - 1, std::uint8_t(d[0])))));
    if (n < 3) return {};
    const std::uint32_t cch = workbook::u16(d);
    const bool dos_bytes = d[2] & 1;
    d += 3;
    n -= 3;
    QString s;
    for (std::uint32_t j = 0; j < cch && (dos_bytes ? 2 * j + 1 < n : j < n); ++j)
        s += dos_bytes ? QChar(workbook::u16(d + 2 * j)) : QChar(uchar(d[j]));
    return texto_bien_formado(std::move(s));
}

void LectorXls::leo_global()
{
    Registros g(f_, 0);
    Registro r;
    if (!g.siguiente(&r) || r.tipo != R_BOF) {
        if (r.tipo == 0x0009 || r.tipo == 0x0209 || r.tipo == 0x0409) anterior_a_excel_5();
        falla(QStringLiteral("el libro no empieza con su registro inicial"));
    }
    // The records' version is the first BOF's, whatever the stream is called.
    const Bof bof = lee_bof(r);
    if (bof.clase != 0x0005) falla(QStringLiteral("el libro no empieza con sus datos globales"));
    biff8_ = bof.biff8;
    if (!biff8_) pagina_ = decodificador(1252); // unless CODEPAGE says otherwise
    QHash<int, bool> formatos; // number formats of the workbook's own: whether each shows a date
    std::vector<int> formato_de_estilo;
    for (;;) {
        if (!g.siguiente(&r)) falla(QStringLiteral("los datos globales no terminan"));
        switch (r.tipo) {
        case R_EOF:
            for (int id : formato_de_estilo)
                fechas_.estilo.push_back(formatos.contains(id) ? formatos.value(id)
                                                               : formato_integrado_de_fecha(id));
            return;
        case R_CODEPAGE:
            // Excel 97 and later write 1200 (their texts are Unicode anyway).
            if (!biff8_) {
                exijo_largo(r, 2);
                pagina_ = decodificador(u16(r.d));
            }
            break;
        case R_DATEMODE:
            exijo_largo(r, 2);
            if (u16(r.d) == 1) fechas_.desplazamiento = 1462;
            break;
        case R_XF:
            exijo_largo(r, 4);
            if (formato_de_estilo.size() >= 65536) falla(QStringLiteral("demasiados estilos"));
            formato_de_estilo.push_back(u16(r.d + 2));
            break;
        case R_FORMAT: {
            exijo_largo(r, 2);
            Trozos t;
            t.agrego(r);
            const int id = t.u16();
            // Some writers cut a format's text short. A format only says whether a number shows a
            // date, so the part that is there decides instead of the whole workbook being refused.
            QString codigo;
            try {
                codigo = texto(t, biff8_ ? 2 : 1);
            } catch (const ErrorLibro&) {
                codigo = texto_cortado(r);
            }
            formatos.insert(id, formato_de_fecha(codigo));
            break;
        }
        case R_BOUNDSHEET: {
            exijo_largo(r, 8);
            const std::uint32_t inicio = u32(r.d);
            const std::uint8_t tipo = std::uint8_t(r.d[5]);
            Trozos t;
            t.agrego(r);
            t.salto(6);
            const QString nombre = texto(t, 1);
            if (tipo == 0) hojas_.push_back({nombre, inicio}); // charts and macro sheets are not worksheets
            if (hojas_.size() > 65535) falla(QStringLiteral("demasiadas hojas"));
            break;
        }
        case R_SST: {
            Trozos t = g.con_continuaciones(r);
            t.u32();
            const std::uint32_t unicas = t.u32();
            if (unicas > MAX_CADENAS) falla(QStringLiteral("más de %1 textos compartidos").arg(MAX_CADENAS));
            // Each text takes three bytes at least: a wrong count reserves no more than the data.
            cadenas_.reserve(qsizetype(std::min<qint64>(unicas, f_.size() / 3)));
            for (std::uint32_t i = 0; i < unicas && !t.agotado(); ++i)
                cadenas_.append(t.cadena_compartida());
            break;
        }
        default:
            break;
        }
    }
}

std::shared_ptr<Hoja> LectorXls::leo_hoja(const HojaXls& h)
{
    if (h.inicio >= std::uint32_t(f_.size()))
        falla(QStringLiteral("la hoja \"%1\" empieza fuera del libro").arg(h.nombre));
    Registros g(f_, h.inicio);
    Registro r;
    if (!g.siguiente(&r) || r.tipo != R_BOF)
        falla(QStringLiteral("la hoja \"%1\" no empieza donde el libro dice").arg(h.nombre));
    if (lee_bof(r).clase != 0x0010)
        falla(QStringLiteral("la hoja \"%1\" no es la hoja de cálculo que el libro dice").arg(h.nombre));

    ArmadoHoja armado(h.nombre, cadenas_, &total_);
    // A formula whose text result comes in the STRING record after it.
    int fila_texto = 0, columna_texto = 0;
    bool dialogo = false;
    for (int anidados = 0;;) {
        if (!g.siguiente(&r)) falla(QStringLiteral("la hoja \"%1\" no termina").arg(h.nombre));
        if (r.tipo == R_BOF) {
            ++anidados; // an embedded chart, with records of its own
            continue;
        }
        if (r.tipo == R_EOF) {
            if (anidados-- == 0) break;
            continue;
        }
        if (anidados > 0) continue;
        const bool celda = r.tipo == R_FORMULA || r.tipo == R_LABELSST || r.tipo == R_LABEL ||
                           r.tipo == R_RSTRING || r.tipo == R_RK || r.tipo == R_MULRK || r.tipo == R_NUMBER ||
                           r.tipo == R_BOOLERR || r.tipo == R_FORMULA3 || r.tipo == R_FORMULA4;
        if (!celda) {
            if (r.tipo == R_STRING && fila_texto > 0) {
                Trozos t = g.con_continuaciones(r);
                armado.texto(fila_texto, columna_texto, texto(t, 2));
                fila_texto = 0;
            } else if (r.tipo == R_WSBOOL && r.largo >= 2) {
                dialogo = (u16(r.d) & 0x0010) != 0;
            } else if (r.tipo == R_DIMENSIONS && r.largo >= 12) {
                armado.reservo(std::int64_t(u32(r.d + 4) - std::min(u32(r.d), u32(r.d + 4))) *
                               (u16(r.d + 10) - std::min(u16(r.d + 8), u16(r.d + 10))));
            }
            continue;
        }
        exijo_largo(r, 6);
        fila_texto = 0;
        const int fila = u16(r.d) + 1, columna = u16(r.d + 2) + 1;
        const int estilo = u16(r.d + 4);
        switch (r.tipo) {
        case R_NUMBER:
            exijo_largo(r, 14);
            fechas_.guardo(armado, fila, columna, f64(r.d + 6), estilo);
            break;
        case R_RK:
            exijo_largo(r, 10);
            fechas_.guardo(armado, fila, columna, rk(u32(r.d + 6)), estilo);
            break;
        case R_MULRK: {
            // Row, first column, then a style and an RK value per column, then the last column.
            if (r.largo < 12 || (r.largo - 6) % 6 != 0)
                falla(QStringLiteral("un registro de números mal formado"));
            const std::uint32_t n = (r.largo - 6) / 6;
            if (u16(r.d + r.largo - 2) + 1 - columna + 1 != int(n))
                falla(QStringLiteral("un registro de números no coincide con sus columnas"));
            for (std::uint32_t i = 0; i < n; ++i)
                fechas_.guardo(armado, fila, columna + int(i), rk(u32(r.d + 6 + 6 * i)),
                               u16(r.d + 4 + 6 * i));
            break;
        }
        case R_LABELSST: {
            exijo_largo(r, 10);
            const std::uint32_t i = u32(r.d + 6);
            if (!armado.texto_base(fila, columna, i))
                falla(
                    QStringLiteral("la celda de la fila %1, columna %2 remite al texto compartido %3, que no "
                                   "existe")
                        .arg(fila)
                        .arg(columna)
                        .arg(i));
            break;
        }
        case R_LABEL:
        case R_RSTRING: {
            Trozos t;
            t.agrego(r);
            t.salto(6);
            armado.texto(fila, columna, texto(t, 2));
            break;
        }
        case R_BOOLERR:
            exijo_largo(r, 8);
            if (r.d[7] == 0) {
                if (uchar(r.d[6]) > 1) falla(QStringLiteral("valor lógico inválido"));
                armado.numero(fila, columna, r.d[6], Tipo::Booleano);
            } else {
                armado.texto(fila, columna, texto_de_error(uchar(r.d[6])), Tipo::Error);
            }
            break;
        case R_FORMULA:
        case R_FORMULA3:
        case R_FORMULA4: {
            // The stored result: a number, or a marker 0xFFFF in its last two bytes and its kind in
            // the first: 0 text (in the next STRING record), 1 boolean, 2 error, 3 empty text. The
            // older records have it in the same place, with a shorter tail after it.
            exijo_largo(r, r.tipo == R_FORMULA ? 20 : 16);
            const char* v = r.d + 6;
            if (u16(v + 6) != 0xFFFF) {
                fechas_.guardo(armado, fila, columna, f64(v), estilo);
                break;
            }
            switch (uchar(v[0])) {
            case 0:
                fila_texto = fila;
                columna_texto = columna;
                break;
            case 1:
                if (uchar(v[2]) > 1) falla(QStringLiteral("valor lógico inválido"));
                armado.numero(fila, columna, v[2], Tipo::Booleano);
                break;
            case 2:
                armado.texto(fila, columna, texto_de_error(uchar(v[2])), Tipo::Error);
                break;
            case 3:
                break;
            default:
                falla(QStringLiteral("resultado de fórmula de tipo desconocido"));
            }
            break;
        }
        }
    }
    if (dialogo) return nullptr;
    return armado.termino();
}

std::unique_ptr<Libro> LectorXls::leo()
{
    leo_global();
    auto libro = std::make_unique<LibroLeido>();
    for (const HojaXls& h : hojas_)
        if (auto hoja = leo_hoja(h)) libro->agrego(std::move(hoja));
    return libro;
}

// A stream with FILEPASS among its global records, decrypted in place: the body of every record
// after it, but for the records Excel leaves plain and the sheet offsets of BOUNDSHEET.
void descifro(QByteArray* flujo)
{
    const char* d = flujo->constData();
    const qint64 n = flujo->size();
    qint64 pos = 0;
    bool biff8 = true;
    for (;; pos += 4 + u16(d + pos + 2)) {
        if (pos + 4 > n || pos + 4 + u16(d + pos + 2) > n) return; // the reader says what is wrong
        const std::uint16_t tipo = u16(d + pos);
        if (pos == 0) {
            if (tipo != R_BOF) return;
            biff8 = u16(d + pos + 2) < 2 || u16(d + pos + 4) != 0x0500;
        } else if (tipo == R_EOF) {
            return;
        } else if (tipo == R_FILEPASS) {
            break;
        }
    }
    CifradoXls cifrado(d + pos + 4, u16(d + pos + 2), biff8);
    char* w = flujo->data();
    for (pos += 4 + u16(w + pos + 2); pos + 4 <= n; pos += 4 + u16(w + pos + 2)) {
        const qint64 cuerpo = pos + 4, fin = std::min<qint64>(n, cuerpo + u16(w + pos + 2));
        switch (u16(w + pos)) {
        case R_BOF:
        case R_FILEPASS:
        case R_INTERFACEHDR:
        case R_USREXCL:
        case R_FILELOCK:
        case R_RRDINFO:
        case R_RRDHEAD:
            break;
        case R_BOUNDSHEET:
            if (fin > cuerpo + 4)
                cifrado.aplico(w + cuerpo + 4, std::uint64_t(cuerpo + 4), std::uint64_t(fin - cuerpo - 4));
            break;
        default:
            cifrado.aplico(w + cuerpo, std::uint64_t(cuerpo), std::uint64_t(fin - cuerpo));
        }
    }
}

} // namespace

std::unique_ptr<Libro> abro_xls(const QByteArray& datos)
{
    const DocumentoCompuesto c(datos);
    // Excel 97 and later call the stream "Workbook", Excel 5.0/95 "Book"; what its records are is
    // told by their first BOF, not by the name.
    QByteArray flujo;
    if (!c.flujo(u"Workbook", &flujo) && !c.flujo(u"Book", &flujo)) {
        // An encrypted .xlsx travels inside a compound document too.
        QByteArray info, paquete;
        if (c.flujo(u"EncryptionInfo", &info) && c.flujo(u"EncryptedPackage", &paquete))
            return abro_paquete(descifro_paquete(info, std::move(paquete)));
        throw ErrorLibro(
            QStringLiteral("El archivo no es un libro de Excel: es un documento de Office de otra "
                           "clase (no tiene hoja de cálculo)."));
    }
    if (flujo.size() > std::numeric_limits<std::int32_t>::max())
        falla(QStringLiteral("el flujo del libro es demasiado grande"));
    descifro(&flujo);
    return LectorXls(flujo).leo();
}

} // namespace workbook
