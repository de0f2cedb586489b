#include "workbook/armado.h"

#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <numeric>

namespace workbook
{

namespace
{

const QDate DIA_CERO(1899, 12, 30);

} // namespace

// ---- values as text ----

namespace
{

// ASCII bytes as a string, widened in place: QString::fromLatin1's general path costs more than
// the few characters of a number.
QString de_ascii(const char* p, const char* fin)
{
    QString s(fin - p, Qt::Uninitialized);
    char16_t* d = reinterpret_cast<char16_t*>(s.data());
    for (; p < fin; ++p)
        *d++ = char16_t(static_cast<unsigned char>(*p));
    return s;
}

} // namespace

QString texto_numero(double v)
{
    if (v == 0) return QStringLiteral("0"); // -0 too
    char buf[40];
    char* fin;
    if (std::trunc(v) == v && std::fabs(v) < 1e15) {
        fin = std::to_chars(buf, buf + sizeof buf, static_cast<long long>(v)).ptr;
    } else if (const double a = std::fabs(v); a >= 0.1 && a < 1e9) {
        // Amounts and quantities have a few decimals: the fewest (up to six) that read back to the
        // same number. Six decimals are far apart next to the precision of such a number, so only
        // one can read back, and it is the shortest form, as to_chars would write it. Fewer
        // decimals read back exactly when six do with as many zeros at their end: the quotient is
        // the same, so is its rounding. a * 1e6 stays below 2^52, where adding a half is exact.
        const auto m = static_cast<long long>(a * 1e6 + 0.5);
        if (double(m) / 1e6 != a) {
            fin = std::to_chars(buf, buf + sizeof buf, v).ptr;
        } else {
            // Written from the last digit back, dividing only by ten (a multiplication).
            auto q = std::uint64_t(m);
            int decimales = 6;
            while (q % 10 == 0) { // never six zeros: the number is no integer
                q /= 10;
                --decimales;
            }
            char* p = buf + sizeof buf;
            for (int i = 0; i < decimales; ++i, q /= 10)
                *--p = char('0' + q % 10);
            *--p = ',';
            do {
                *--p = char('0' + q % 10);
                q /= 10;
            } while (q > 0);
            if (v < 0) *--p = '-';
            return de_ascii(p, buf + sizeof buf);
        }
        for (char* p = buf; p < fin; ++p) {
            if (*p == '.')
                *p = ',';
            else if (*p == 'e')
                *p = 'E';
        }
    } else {
        fin = std::to_chars(buf, buf + sizeof buf, v).ptr; // shortest that reads back the same
        for (char* p = buf; p < fin; ++p) {
            if (*p == '.')
                *p = ',';
            else if (*p == 'e')
                *p = 'E';
        }
    }
    return de_ascii(buf, fin);
}

double serial_de(const QDateTime& dt)
{
    const qint64 dias = DIA_CERO.daysTo(dt.date());
    return double(dias) + dt.time().msecsSinceStartOfDay() / 86400000.0;
}

namespace
{

// Splits a serial day into its date and its time, rounded to the millisecond.
QDateTime fecha_de(double serial)
{
    if (!(serial > -693594.0 && serial < SERIAL_MAXIMO)) return {};
    double dias = std::floor(serial);
    qint64 ms = std::llround((serial - dias) * 86400000.0);
    if (ms >= 86400000) {
        dias += 1;
        ms -= 86400000;
    }
    return QDateTime(DIA_CERO.addDays(qint64(dias)), QTime::fromMSecsSinceStartOfDay(int(ms)));
}

} // namespace

QString texto_fecha(double serial)
{
    if (!(serial > -693594.0 && serial < SERIAL_MAXIMO)) return texto_numero(serial);
    // Seconds as the regional settings show them: rounded, never cut.
    double dias = std::floor(serial);
    qint64 segundos = std::llround((serial - dias) * 86400.0);
    if (segundos >= 86400) {
        dias += 1;
        segundos -= 86400;
    }
    // Written by hand: QDate::toString goes through the locale's calendar, and costs more than
    // reading the cell did. Years run from 1 to 9999 here: four digits. The day, month and year
    // are counted in eras of 400 years from 1 March of year 0, as the proleptic Gregorian
    // calendar has them (QDate's, for years from 1 on).
    const qint64 z = qint64(dias) + 693899; // days since 1 March of year 0
    const qint64 era = z / 146097, dia_era = z % 146097;
    const qint64 ano_era = (dia_era - dia_era / 1460 + dia_era / 36524 - dia_era / 146096) / 365;
    const qint64 dia_ano = dia_era - (365 * ano_era + ano_era / 4 - ano_era / 100);
    const qint64 mes_marzo = (5 * dia_ano + 2) / 153;
    const int dia = int(dia_ano - (153 * mes_marzo + 2) / 5 + 1);
    const int mes = int(mes_marzo < 10 ? mes_marzo + 3 : mes_marzo - 9);
    const int ano = int(ano_era + era * 400 + (mes <= 2));
    QString s(segundos != 0 ? 19 : 10, Qt::Uninitialized);
    char16_t* p = reinterpret_cast<char16_t*>(s.data());
    auto digitos = [&p](int v, int n) {
        for (int k = n - 1; k >= 0; --k, v /= 10)
            p[k] = char16_t(u'0' + v % 10);
        p += n;
    };
    digitos(dia, 2);
    *p++ = u'/';
    digitos(mes, 2);
    *p++ = u'/';
    digitos(ano, 4);
    if (segundos != 0) {
        const int t = int(segundos);
        *p++ = u' ';
        digitos(t / 3600, 2);
        *p++ = u':';
        digitos(t / 60 % 60, 2);
        *p++ = u':';
        digitos(t % 60, 2);
    }
    return s;
}

QString Celda::texto() const&
{
    switch (tipo) {
    case Tipo::Vacia:
        return {};
    case Tipo::Texto:
    case Tipo::Error:
        return cadena;
    case Tipo::Numero:
        return texto_numero(numero);
    case Tipo::Booleano:
        return numero != 0 ? QStringLiteral("True") : QStringLiteral("False");
    case Tipo::Fecha:
        return texto_fecha(numero);
    }
    return {};
}

QDateTime Celda::fecha() const
{
    return tipo == Tipo::Fecha ? fecha_de(numero) : QDateTime();
}

bool numero_xml(QStringView s, double* v)
{
    char buf[64];
    s = s.trimmed();
    if (s.isEmpty() || s.size() >= qsizetype(sizeof buf)) return false;
    qsizetype n = 0;
    for (QChar c : s) {
        const char16_t u = c.unicode();
        if (!((u >= '0' && u <= '9') || u == '.' || u == '-' || u == '+' || u == 'e' || u == 'E'))
            return false;
        buf[n++] = char(u);
    }
    const char* ini = buf;
    if (*ini == '+') ++ini;
    const auto r = std::from_chars(ini, buf + n, *v);
    return r.ec == std::errc() && r.ptr == buf + n && std::isfinite(*v);
}

namespace
{

// Most cells hold a few digits with or without a fraction ("1234", "0.37", "-2"): up to 15 digits
// make an exact integer, and one division by an exact power of ten rounds as from_chars does.
bool numero_simple(std::string_view s, double* v)
{
    static constexpr double POTENCIA[] = {1,   1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                          1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const char* p = s.data();
    const char* const fin = p + s.size();
    const bool menos = p < fin && *p == '-';
    p += menos;
    const char* const ini = p;
    std::uint64_t m = 0;
    for (; p < fin && unsigned(*p - '0') < 10; ++p)
        m = m * 10 + unsigned(*p - '0');
    const std::size_t enteros = std::size_t(p - ini);
    std::size_t decimales = 0;
    if (p < fin && *p == '.') {
        const char* const fraccion = ++p;
        for (; p < fin && unsigned(*p - '0') < 10; ++p)
            m = m * 10 + unsigned(*p - '0');
        decimales = std::size_t(p - fraccion);
        if (decimales == 0) return false; // "5." takes the long way
    }
    if (p != fin || enteros == 0 || enteros + decimales > 15) return false;
    const double x = double(m) / POTENCIA[decimales];
    *v = menos ? -x : x;
    return true;
}

} // namespace

bool numero_xml(std::string_view s, double* v)
{
    if (numero_simple(s, v)) return true;
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\n' || s.front() == '\r'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\n' || s.back() == '\r'))
        s.remove_suffix(1);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return false;
    if (numero_simple(s, v)) return true;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), *v);
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(*v);
}

namespace
{

// "hh:mm[:ss[.fff]]" as a fraction of a day; the zone, when any, is dropped as the spreadsheet does.
bool fraccion_hora(QStringView t, double* fraccion)
{
    const qsizetype z = t.indexOf(u'Z');
    if (z >= 0) t = t.left(z);
    if (t.size() > 8 && (t.last(6)[0] == u'+' || t.last(6)[0] == u'-')) t.chop(6);
    if (t.size() < 5 || t[2] != u':') return false;
    bool ok1, ok2, ok3 = true;
    const int h = t.mid(0, 2).toInt(&ok1);
    const int m = t.mid(3, 2).toInt(&ok2);
    double s = 0;
    if (t.size() > 5) {
        if (t[5] != u':' || !numero_xml(t.mid(6), &s)) ok3 = false;
    }
    if (!ok1 || !ok2 || !ok3 || h > 24 || m > 59 || s < 0 || s >= 61) return false;
    *fraccion = (h * 3600 + m * 60 + s) / 86400.0;
    return true;
}

} // namespace

bool serial_iso(QStringView iso, double* serial)
{
    iso = iso.trimmed();
    // yyyy-MM-dd[Thh:mm:ss[.fff]][Z|±hh:mm]
    if (iso.size() < 10 || iso.size() > 40) return false;
    const QDate d = QDate::fromString(iso.left(10).toString(), QStringLiteral("yyyy-MM-dd"));
    if (!d.isValid()) return false;
    double fraccion = 0;
    if (iso.size() > 10) {
        if (iso[10] != u'T' && iso[10] != u' ') return false;
        if (!fraccion_hora(iso.mid(11), &fraccion)) return false;
    }
    *serial = double(DIA_CERO.daysTo(d)) + fraccion;
    return true;
}

bool serial_hora_iso(QStringView iso, double* serial)
{
    iso = iso.trimmed();
    if (iso.startsWith(u'T')) iso = iso.sliced(1);
    return iso.size() <= 30 && fraccion_hora(iso, serial);
}

// ---- number formats ----

bool formato_de_fecha(QStringView f)
{
    for (qsizetype i = 0; i < f.size(); ++i) {
        const char16_t c = f[i].unicode();
        if (c == u'"') {
            const qsizetype j = f.indexOf(u'"', i + 1);
            if (j < 0) return false;
            i = j;
        } else if (c == u'\\' || c == u'_' || c == u'*') {
            ++i;
        } else if (c == u'[') {
            const qsizetype j = f.indexOf(u']', i + 1);
            if (j < 0) return false;
            const QStringView dentro = f.mid(i + 1, j - i - 1);
            if (!dentro.isEmpty() &&
                dentro.toString().toLower().count(dentro[0].toLower()) == dentro.size() &&
                QStringView(u"hms").contains(dentro[0].toLower()))
                return true;
            i = j;
        } else if (QStringView(u"dDmMyYhHsS").contains(QChar(c))) {
            return true;
        }
    }
    return false;
}

bool formato_integrado_de_fecha(int id)
{
    return (id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47) ||
           (id >= 50 && id <= 58);
}

// ---- well-formed text ----

QString texto_bien_formado(QString s)
{
    const auto* u = reinterpret_cast<const char16_t*>(s.constData());
    const qsizetype n = s.size();
    qsizetype i = 0;
    while (i < n && !QChar::isSurrogate(u[i]))
        ++i;
    if (i == n) return s; // the usual case: no copy
    auto* w = reinterpret_cast<char16_t*>(s.data());
    for (; i < n; ++i) {
        if (!QChar::isSurrogate(w[i])) continue;
        if (QChar::isHighSurrogate(w[i]) && i + 1 < n && QChar::isLowSurrogate(w[i + 1]))
            ++i; // a pair: one character
        else
            w[i] = 0xFFFD;
    }
    return s;
}

// ---- worksheet ----

int Hoja::columnas(int fila) const
{
    if (fila < 1 || fila > filas()) return 0;
    const std::uint32_t a = inicio_[fila - 1], b = inicio_[fila];
    return a == b ? 0 : entradas_[b - 1].columna;
}

Tipo Hoja::tipo(int fila, int columna) const
{
    const Entrada* e = busco(fila, columna);
    return e ? e->tipo : Tipo::Vacia;
}

ArmadoHoja::ArmadoHoja(const QString& nombre, const QStringList& base, std::int64_t* total_libro)
    : hoja_(std::make_shared<Hoja>()), base_(int(base.size())), total_libro_(total_libro)
{
    hoja_->nombre_ = texto_bien_formado(nombre); // a CSV's comes from its caller
    hoja_->base_ = base;                         // shared, not copied
}

void ArmadoHoja::fuera_de_la_hoja(std::int64_t fila, std::int64_t columna) const
{
    throw ErrorLibro(QStringLiteral("La hoja \"%1\" tiene una celda fuera de los límites de una hoja "
                                    "(fila %2, columna %3).")
                         .arg(hoja_->nombre_, QString::number(fila), QString::number(columna)));
}

void ArmadoHoja::demasiadas_en_la_hoja() const
{
    throw ErrorLibro(QStringLiteral("La hoja \"%1\" tiene más de %2 celdas con datos.")
                         .arg(hoja_->nombre_, QString::number(MAX_CELDAS_HOJA)));
}

void ArmadoHoja::demasiadas_en_el_libro()
{
    throw ErrorLibro(QStringLiteral("El libro tiene más de %1 celdas con datos.").arg(MAX_CELDAS_LIBRO));
}

void ArmadoHoja::preveo(std::int64_t celdas, std::int64_t fila, std::int64_t columna) const
{
    if (celdas <= 0) return;
    if (fila > MAX_FILAS || columna > MAX_COLUMNAS) fuera_de_la_hoja(fila, columna);
    if (std::int64_t(hoja_->entradas_.size()) + celdas > MAX_CELDAS_HOJA) demasiadas_en_la_hoja();
    if (total_libro_ && *total_libro_ + celdas > MAX_CELDAS_LIBRO) demasiadas_en_el_libro();
}

void ArmadoHoja::agrego_lento(int fila, int columna, double v, std::uint32_t texto, Tipo tipo)
{
    if (fila < 1 || fila > MAX_FILAS || columna < 1 || columna > MAX_COLUMNAS)
        fuera_de_la_hoja(fila, columna);
    auto& e = hoja_->entradas_;
    if (std::int64_t(e.size()) >= MAX_CELDAS_HOJA) demasiadas_en_la_hoja();
    if (total_libro_ && ++*total_libro_ > MAX_CELDAS_LIBRO) demasiadas_en_el_libro();
    if (ordenada_ && (fila < ultima_fila_ || (fila == ultima_fila_ && columna <= ultima_columna_))) {
        // Out of order from here on: every cell keeps its row until termino() sorts them.
        ordenada_ = false;
        const auto& inicio = hoja_->inicio_;
        filas_.reserve(e.size() + 1);
        for (std::size_t f = 0; f < inicio.size(); ++f)
            filas_.insert(filas_.end(), (f + 1 < inicio.size() ? inicio[f + 1] : e.size()) - inicio[f],
                          std::uint32_t(f + 1));
    }
    if (ordenada_) {
        // In order, as writers write them: where each row starts is known as it comes.
        auto& inicio = hoja_->inicio_;
        if (inicio.size() < std::size_t(fila)) inicio.resize(std::size_t(fila), std::uint32_t(e.size()));
    } else {
        filas_.push_back(std::uint32_t(fila));
    }
    ultima_fila_ = fila;
    ultima_columna_ = columna;
    e.push_back(entrada(columna, v, texto, tipo));
}

void ArmadoHoja::texto(int fila, int columna, const QString& s, Tipo tipo)
{
    if (s.isEmpty()) return;
    auto& t = hoja_->textos_;
    // The very same text again (a repeated cell of an .ods) is kept once.
    if (s.constData() == ultimo_.constData()) {
        agrego(fila, columna, 0, ultimo_inicio_, tipo);
        propio(ultimo_largo_);
        return;
    }
    const std::size_t desde = t.size();
    t.resize(desde + std::size_t(s.size()) * 3); // UTF-8 takes at most three bytes per UTF-16 unit
    QStringEncoder utf8(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
    t.resize(std::size_t(utf8.appendToBuffer(t.data() + desde, s) - t.data()));
    guardo_propio(fila, columna, desde, tipo);
    ultimo_ = s;
}

void ArmadoHoja::texto_utf8(int fila, int columna, std::string_view s, Tipo tipo)
{
    if (s.empty()) return;
    ultimo_.clear();
    constexpr std::size_t RECIENTES = 4096, MAX_REPETIDO = 256;
    Reciente* r = nullptr;
    if (s.size() <= MAX_REPETIDO) {
        if (recientes_.empty()) recientes_.resize(RECIENTES);
        // Short texts: an inline hash (FNV-1a) and comparison beat the library's calls.
        std::uint64_t h = 14695981039346656037ULL;
        for (const char c : s)
            h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
        r = &recientes_[(h ^ (h >> 32)) % RECIENTES];
        if (r->largo == s.size() && std::equal(s.begin(), s.end(), hoja_->textos_.data() + r->inicio,
                                               [](char a, char b) { return a == b; })) {
            agrego(fila, columna, 0, r->inicio, tipo);
            propio(r->largo);
            return;
        }
    }
    const std::size_t desde = hoja_->textos_.size();
    hoja_->textos_.append(s);
    guardo_propio(fila, columna, desde, tipo);
    if (r) *r = {ultimo_inicio_, ultimo_largo_};
}

// The cell of the text just added from `desde` on to the worksheet's own texts.
void ArmadoHoja::guardo_propio(int fila, int columna, std::size_t desde, Tipo tipo)
{
    const std::size_t hasta = hoja_->textos_.size();
    if (hasta > std::numeric_limits<std::uint32_t>::max())
        throw ErrorLibro(QStringLiteral("La hoja \"%1\" tiene demasiado texto.").arg(hoja_->nombre_));
    ultimo_inicio_ = std::uint32_t(desde);
    ultimo_largo_ = std::uint32_t(hasta - desde);
    agrego(fila, columna, 0, ultimo_inicio_, tipo);
    propio(ultimo_largo_);
}

void ArmadoHoja::propio(std::uint32_t largo)
{
    auto& e = hoja_->entradas_.back();
    e.valor[1] = largo;
    e.propio = true;
}

void ArmadoHoja::reservo(std::int64_t celdas, std::int64_t tope)
{
    const auto n = std::size_t(std::clamp<std::int64_t>(celdas, 0, std::min(tope, MAX_CELDAS_HOJA)));
    hoja_->entradas_.reserve(n);
    // A few bytes of text per cell, as invoices have: the texts then grow by copying once or never.
    hoja_->textos_.reserve(n * 6);
}

bool ArmadoHoja::uno(ArmadoHoja&& despues)
{
    Hoja& a = *hoja_;
    const Hoja& b = *despues.hoja_;
    if (!ordenada_ || !despues.ordenada_) return false;
    const auto& eb = b.entradas_;
    if (eb.empty()) return true;
    std::size_t primera = 1; // the first row of `despues` with a cell
    while (primera < b.inicio_.size() && b.inicio_[primera] == 0)
        ++primera;
    auto& ea = a.entradas_;
    if (int(primera) <= ultima_fila_ || std::int64_t(ea.size() + eb.size()) > MAX_CELDAS_HOJA ||
        a.textos_.size() + b.textos_.size() > std::numeric_limits<std::uint32_t>::max())
        return false;
    const auto base = std::uint32_t(ea.size()), desde = std::uint32_t(a.textos_.size());
    for (std::size_t f = a.inicio_.size(); f < b.inicio_.size(); ++f)
        a.inicio_.push_back(base + b.inicio_[f]);
    ea.reserve(ea.size() + eb.size());
    for (Hoja::Entrada e : eb) {
        if (e.propio) e.valor[0] += desde;
        ea.push_back(e);
    }
    a.textos_.append(b.textos_);
    ultima_fila_ = despues.ultima_fila_;
    ultima_columna_ = despues.ultima_columna_;
    return true;
}

std::shared_ptr<Hoja> ArmadoHoja::termino()
{
    auto& e = hoja_->entradas_;
    if (!ordenada_) {
        // Cells out of order: sort by position; of two values for one cell the last one written wins.
        std::vector<std::uint32_t> orden(e.size());
        std::iota(orden.begin(), orden.end(), 0u);
        std::stable_sort(orden.begin(), orden.end(), [&](std::uint32_t a, std::uint32_t b) {
            return filas_[a] != filas_[b] ? filas_[a] < filas_[b] : e[a].columna < e[b].columna;
        });
        decltype(hoja_->entradas_) ordenadas;
        std::vector<std::uint32_t> filas;
        ordenadas.reserve(e.size());
        filas.reserve(e.size());
        for (std::uint32_t i : orden) {
            if (!filas.empty() && filas.back() == filas_[i] && ordenadas.back().columna == e[i].columna) {
                ordenadas.back() = e[i];
                continue;
            }
            ordenadas.push_back(e[i]);
            filas.push_back(filas_[i]);
        }
        e = std::move(ordenadas);
        filas_ = std::move(filas);
    }
    auto& inicio = hoja_->inicio_;
    if (!ordenada_) {
        const std::uint32_t n = filas_.empty() ? 0 : filas_.back();
        inicio.assign(std::size_t(n), 0);
        std::size_t i = 0;
        for (std::uint32_t f = 1; f <= n; ++f) {
            inicio[f - 1] = std::uint32_t(i);
            while (i < filas_.size() && filas_[i] == f)
                ++i;
        }
    }
    inicio.push_back(std::uint32_t(e.size())); // the end mark
    if (e.capacity() - e.size() > e.size() / 4)
        e.shrink_to_fit(); // a declared size far off; else not worth a copy
    filas_ = {};
    return std::move(hoja_);
}

// ---- workbook ----

void LibroLeido::agrego(std::shared_ptr<const Hoja> hoja)
{
    nombres_.append(hoja->nombre());
    hojas_.push_back(std::move(hoja));
}

std::shared_ptr<const Hoja> Libro::hoja(int k)
{
    if (k < 1 || k > hojas()) throw ErrorLibro(QStringLiteral("El libro no tiene la hoja %1.").arg(k));
    return leo_hoja(k);
}

namespace
{

// A zip package (.xlsx, .xlsm, .ods).
bool es_paquete(const QByteArray& datos)
{
    return datos.startsWith("PK\x03\x04") || datos.startsWith("PK\x05\x06");
}

// A compound document (.xls).
bool es_compuesto(const QByteArray& datos)
{
    return datos.startsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1");
}

} // namespace

std::unique_ptr<Libro> Libro::abro(const QString& ruta)
{
    QFile f(ruta);
    if (!QFileInfo(ruta).isFile()) throw ErrorLibro(QStringLiteral("No se encontro el archivo"));
    if (f.size() > MAX_ARCHIVO)
        throw ErrorLibro(
            QStringLiteral("El archivo es demasiado grande para un libro (%1 bytes).").arg(f.size()));
    if (!f.open(QIODevice::ReadOnly))
        throw ErrorLibro(QStringLiteral("No se pudo abrir el archivo: %1").arg(f.errorString()));
    const QByteArray datos = f.readAll();
    if (datos.size() != f.size())
        throw ErrorLibro(QStringLiteral("No se pudo leer el archivo: %1").arg(f.errorString()));
    if (datos.isEmpty()) throw ErrorLibro(QStringLiteral("El archivo está vacío (0 bytes)."));
    // A name that says workbook with content that is none (a text file renamed, a download that
    // failed) would otherwise be read as CSV and give a made-up worksheet.
    static const QStringList libros{QStringLiteral("xlsx"), QStringLiteral("xlsm"), QStringLiteral("xls"),
                                    QStringLiteral("ods")};
    const QString extension = QFileInfo(ruta).suffix().toLower();
    if (extension == QLatin1String("pdf") && !es_pdf(datos))
        throw ErrorLibro(
            QStringLiteral("El archivo no es un PDF: su nombre termina en .pdf, pero su contenido "
                           "no es el de un PDF."));
    if (libros.contains(extension) && !es_paquete(datos) && !es_compuesto(datos))
        throw ErrorLibro(QStringLiteral("El archivo no es un libro de cálculo: su nombre termina en .%1, "
                                        "pero su contenido no es el de un libro.")
                             .arg(extension));
    return abro_datos(datos, QFileInfo(ruta).completeBaseName());
}

std::unique_ptr<Libro> Libro::abro_datos(const QByteArray& datos, const QString& nombre)
{
    if (es_paquete(datos)) return abro_paquete(datos);
    if (es_compuesto(datos)) return abro_xls(datos);
    if (es_pdf(datos)) return abro_pdf(datos, nombre);
    return abro_csv(datos, nombre);
}

} // namespace workbook
