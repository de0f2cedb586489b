// Legacy Excel workbooks (.xls, BIFF), through freexl.
#include "workbook/armado.h"

#include <QFile>
#include <QTemporaryFile>
#include <freexl.h>

namespace workbook
{

namespace
{

class Freexl
{
public:
    explicit Freexl(const QString& ruta)
    {
        const int r = freexl_open(QFile::encodeName(ruta).constData(), &h_);
        if (r != FREEXL_OK) {
            h_ = nullptr;
            throw ErrorLibro(
                QStringLiteral("El archivo no es un libro de Excel legible (formato .xls dañado o "
                               "no admitido, código %1).")
                    .arg(r));
        }
    }
    ~Freexl()
    {
        if (h_) freexl_close(h_);
    }
    const void* h() const { return h_; }

private:
    const void* h_ = nullptr;
};

void exijo(int r, const char* que)
{
    if (r != FREEXL_OK)
        throw ErrorLibro(
            QStringLiteral("El libro de Excel está dañado (%1, código %2).").arg(QLatin1String(que)).arg(r));
}

} // namespace

std::unique_ptr<Libro> abro_xls(const QByteArray& datos, const QString& ruta)
{
    // freexl reads from a path: bytes from memory go through a private temporary file.
    QTemporaryFile temporal;
    QString camino = ruta;
    if (camino.isEmpty()) {
        if (!temporal.open() || temporal.write(datos) != datos.size() || !temporal.flush())
            throw ErrorLibro(
                QStringLiteral("No se pudo preparar la lectura del libro: %1").arg(temporal.errorString()));
        camino = temporal.fileName();
    }
    Freexl x(camino);
    unsigned int info = 0;
    exijo(freexl_get_info(x.h(), FREEXL_BIFF_PASSWORD, &info), "contraseña");
    if (info == FREEXL_BIFF_OBFUSCATED)
        throw ErrorLibro(QStringLiteral("El libro de Excel está protegido con contraseña."));
    unsigned int hojas = 0;
    exijo(freexl_get_info(x.h(), FREEXL_BIFF_SHEET_COUNT, &hojas), "hojas");

    auto libro = std::make_unique<LibroLeido>();
    std::int64_t total = 0;
    for (unsigned int k = 0; k < hojas && k < 65535; ++k) {
        const char* nombre = nullptr;
        exijo(freexl_get_worksheet_name(x.h(), (unsigned short)k, &nombre), "nombre de hoja");
        exijo(freexl_select_active_worksheet(x.h(), (unsigned short)k), "hoja");
        unsigned int filas = 0;
        unsigned short columnas = 0;
        exijo(freexl_worksheet_dimensions(x.h(), &filas, &columnas), "dimensiones");
        ArmadoHoja armado(QString::fromUtf8(nombre ? nombre : ""), {}, &total);
        if (filas > unsigned(MAX_FILAS) || columnas > MAX_COLUMNAS)
            throw ErrorLibro(
                QStringLiteral("La hoja \"%1\" dice tener dimensiones imposibles (%2 filas, %3 columnas).")
                    .arg(QString::fromUtf8(nombre ? nombre : ""))
                    .arg(filas)
                    .arg(columnas));
        for (unsigned int f = 0; f < filas; ++f) {
            for (unsigned short c = 0; c < columnas; ++c) {
                FreeXL_CellValue v;
                exijo(freexl_get_cell_value(x.h(), f, c, &v), "celda");
                const int fila = int(f) + 1, col = c + 1;
                double serial = 0;
                switch (v.type) {
                case FREEXL_CELL_INT:
                    armado.numero(fila, col, v.value.int_value);
                    break;
                case FREEXL_CELL_DOUBLE:
                    armado.numero(fila, col, v.value.double_value);
                    break;
                case FREEXL_CELL_TEXT:
                case FREEXL_CELL_SST_TEXT:
                    armado.texto(fila, col, QString::fromUtf8(v.value.text_value ? v.value.text_value : ""));
                    break;
                case FREEXL_CELL_DATE:
                case FREEXL_CELL_DATETIME:
                    // freexl writes dates already counted from the workbook's date system.
                    if (v.value.text_value && serial_iso(QString::fromLatin1(v.value.text_value), &serial))
                        armado.numero(fila, col, serial, Tipo::Fecha);
                    break;
                case FREEXL_CELL_TIME:
                    if (v.value.text_value &&
                        serial_iso(QStringLiteral("1899-12-30T") + QString::fromLatin1(v.value.text_value),
                                   &serial))
                        armado.numero(fila, col, serial, Tipo::Fecha);
                    break;
                default:
                    break;
                }
            }
        }
        libro->agrego(armado.termino());
    }
    return libro;
}

} // namespace workbook
