#pragma once
// Inside the workbook layer: how the readers build a worksheet and what they share.
#include "workbook/libro.h"

#include <QByteArray>
#include <bit>
#include <functional>
#include <string_view>

namespace workbook
{

// The text with every UTF-16 surrogate out of its pair (a lone high or low one, a pair in the wrong
// order) replaced by U+FFFD, as broken UTF-8 reads: where a reader builds text from 16-bit units of
// the file, this keeps what it returns well-formed for the import, the database and the screen.
QString texto_bien_formado(QString s);

// Collects the non-empty cells of one worksheet, in any order, and checks the limits.
class ArmadoHoja
{
public:
    // `base`: texts the cells may refer to by index (the shared strings of an .xlsx).
    // `total_libro`: cells already held by the workbook, raised as cells are added.
    ArmadoHoja(const QString& nombre, const QStringList& base = {}, std::int64_t* total_libro = nullptr);

    void numero(int fila, int columna, double v, Tipo tipo = Tipo::Numero)
    {
        agrego(fila, columna, v, 0, tipo);
    }
    // An empty text is an empty cell and is not stored.
    void texto(int fila, int columna, const QString& s, Tipo tipo = Tipo::Texto);
    void texto_utf8(int fila, int columna, std::string_view s, Tipo tipo = Tipo::Texto);
    // The text base[indice]; false when the index is out of range.
    bool texto_base(int fila, int columna, qint64 indice)
    {
        if (indice < 0 || indice >= base_) return false;
        if (!hoja_->base_.at(indice).isEmpty()) agrego(fila, columna, 0, std::uint32_t(indice), Tipo::Texto);
        return true;
    }
    std::shared_ptr<Hoja> termino();
    // Takes the cells of `despues` (read from the same worksheet's later rows, on another
    // processor) after its own, when that is what adding them one by one would have made: both in
    // order, all of its rows after the last of these, within the limits. False, changing nothing,
    // otherwise.
    bool uno(ArmadoHoja&& despues);
    // Before `celdas` cells are added that reach as far as (fila, columna), as an .ods's repeated
    // rows and cells would be: throws as adding them one by one would, having added none.
    void preveo(std::int64_t celdas, std::int64_t fila, std::int64_t columna) const;
    // Room for about `celdas` cells (a hint from the worksheet's declared size), at most `tope`
    // (a declared size alone may be a lie; a caller that knows the data can hold it raises it).
    void reservo(std::int64_t celdas, std::int64_t tope = 1'000'000);

private:
    // Cells come in order as writers write them, within the limits: that case is inline, each
    // other goes through agrego_lento, which checks and keeps the order as it must.
    void agrego(int fila, int columna, double v, std::uint32_t texto, Tipo tipo)
    {
        auto& e = hoja_->entradas_;
        if (!ordenada_ || total_libro_ || fila < 1 || fila > MAX_FILAS || columna < 1 ||
            columna > MAX_COLUMNAS ||
            (fila <= ultima_fila_ && (fila < ultima_fila_ || columna <= ultima_columna_)) ||
            e.size() == e.capacity() || std::int64_t(e.size()) >= MAX_CELDAS_HOJA)
            return agrego_lento(fila, columna, v, texto, tipo);
        auto& inicio = hoja_->inicio_;
        if (inicio.size() < std::size_t(fila)) inicio.resize(std::size_t(fila), std::uint32_t(e.size()));
        ultima_fila_ = fila;
        ultima_columna_ = columna;
        e.push_back(entrada(columna, v, texto, tipo));
    }
    static Hoja::Entrada entrada(int columna, double v, std::uint32_t texto, Tipo tipo)
    {
        const bool es_texto = tipo == Tipo::Texto || tipo == Tipo::Error;
        return {es_texto ? std::array<std::uint32_t, 2>{texto, 0}
                         : std::bit_cast<std::array<std::uint32_t, 2>>(v),
                std::uint16_t(columna), tipo, false};
    }
    void agrego_lento(int fila, int columna, double v, std::uint32_t texto, Tipo tipo);
    [[noreturn]] void fuera_de_la_hoja(std::int64_t fila, std::int64_t columna) const;
    [[noreturn]] void demasiadas_en_la_hoja() const;
    [[noreturn]] static void demasiadas_en_el_libro();
    void guardo_propio(int fila, int columna, std::size_t desde, Tipo tipo);
    void propio(std::uint32_t largo);

    std::shared_ptr<Hoja> hoja_;
    int base_;
    std::vector<std::uint32_t> filas_; // the row of each cell, once cells came out of order
    bool ordenada_ = true;
    int ultima_fila_ = 0, ultima_columna_ = 0;
    std::int64_t* total_libro_;
    QString ultimo_; // the last text stored by texto(), and where it went
    std::uint32_t ultimo_inicio_ = 0, ultimo_largo_ = 0;
    // Texts stored lately by texto_utf8(), by a hash of their bytes: invoices repeat origins, units
    // and descriptions, and a repeated text is kept once.
    struct Reciente {
        std::uint32_t inicio = 0, largo = 0;
    };
    std::vector<Reciente> recientes_;
};

// Largest serial day the spreadsheet shows as a date (31/12/9999).
inline constexpr double SERIAL_MAXIMO = 2958466.0;

// Which cell styles show dates, and the date system of the workbook.
struct Fechas {
    std::vector<bool> estilo;  // by style index: whether its number format shows a date or a time
    double desplazamiento = 0; // 1462 days for workbooks dated from 1904
    // A number in a cell of style `indice`: a date when the style shows one and the number is a
    // day the spreadsheet can show.
    void guardo(ArmadoHoja& armado, int fila, int columna, double n, qint64 indice) const
    {
        const bool fecha = indice >= 0 && quint64(indice) < estilo.size() && estilo[std::size_t(indice)];
        if (fecha && n >= 0 && n + desplazamiento < SERIAL_MAXIMO) {
            // The spreadsheet counts a 29 February 1900 that never was: its serial days 1 to 59 (1
            // January to 28 February 1900) are one day more than the days since 30/12/1899.
            const double serial = n + desplazamiento;
            armado.numero(fila, columna, serial >= 1 && serial < 60 ? serial + 1 : serial, Tipo::Fecha);
        } else
            armado.numero(fila, columna, n);
    }
};

// Whether a number format shows a date or a time: it has d, m, y, h or s outside quoted text,
// escaped characters and bracketed colours and conditions ([h], [mm], [ss] count as time).
bool formato_de_fecha(QStringView f);
// Whether the built-in number format of that id shows a date or a time.
bool formato_integrado_de_fecha(int id);

// A workbook whose worksheets were all read when it was opened.
class LibroLeido : public Libro
{
public:
    void agrego(std::shared_ptr<const Hoja> hoja);

protected:
    std::shared_ptr<const Hoja> leo_hoja(int k) override { return hojas_.at(k - 1); }

private:
    std::vector<std::shared_ptr<const Hoja>> hojas_;
};

// The readers of each format; `datos` is the whole file.
class Paquete;
// A zip package: OpenDocument when its "mimetype" says so, else Office Open XML.
std::unique_ptr<Libro> abro_paquete(const QByteArray& datos);
std::unique_ptr<Libro> abro_xlsx(std::unique_ptr<Paquete> paquete);
std::unique_ptr<Libro> abro_ods(Paquete& paquete);
std::unique_ptr<Libro> abro_xls(const QByteArray& datos);
std::unique_ptr<Libro> abro_csv(const QByteArray& datos, const QString& nombre);
bool es_pdf(const QByteArray& datos);
std::unique_ptr<Libro> abro_pdf(const QByteArray& datos, const QString& nombre);

// The serial day of an ISO 8601 date or date and time ("2024-03-15", "2024-03-15T10:30:00.5");
// false when the text is no such date.
bool serial_iso(QStringView iso, double* serial);
// The same for a time of day alone ("12:30:00", "T12:30:00.5"): its fraction of a day.
bool serial_hora_iso(QStringView iso, double* serial);
// A number written the XML way ("1234.5", "-1E-3"); false for anything else, NaN and infinity included.
bool numero_xml(QStringView s, double* v);
bool numero_xml(std::string_view s, double* v);

} // namespace workbook
