// freexl is not hardened against hostile files (it has crashed on damaged input), so it runs in a
// child process: a crash there becomes an error here, and the cells come back through a pipe and
// are checked again as any other reader's cells.
#include "workbook/armado.h"

#include <QDataStream>
#include <QFile>
#include <QTemporaryFile>
#include <cerrno>
#include <freexl.h>
#include <sys/wait.h>
#include <unistd.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/common_interface_defs.h>
#define VELMORA_SANITIZER 1
#endif
#endif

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

// What the child sends: per worksheet its name and cells (row, column, type, number, text), ended
// by row 0; then an empty name. On failure: the marker -1 and the message.
constexpr qint32 FIN_DE_HOJA = 0, FALLA = -1;

void leo_en_hijo(const QString& camino, QDataStream& out)
{
    Freexl x(camino);
    unsigned int info = 0;
    exijo(freexl_get_info(x.h(), FREEXL_BIFF_PASSWORD, &info), "contraseña");
    if (info == FREEXL_BIFF_OBFUSCATED)
        throw ErrorLibro(QStringLiteral("El libro de Excel está protegido con contraseña."));
    unsigned int hojas = 0;
    exijo(freexl_get_info(x.h(), FREEXL_BIFF_SHEET_COUNT, &hojas), "hojas");
    std::int64_t celdas = 0;
    for (unsigned int k = 0; k < hojas && k < 65535; ++k) {
        const char* nombre = nullptr;
        exijo(freexl_get_worksheet_name(x.h(), (unsigned short)k, &nombre), "nombre de hoja");
        exijo(freexl_select_active_worksheet(x.h(), (unsigned short)k), "hoja");
        unsigned int filas = 0;
        unsigned short columnas = 0;
        exijo(freexl_worksheet_dimensions(x.h(), &filas, &columnas), "dimensiones");
        const QString n = QString::fromUtf8(nombre ? nombre : "");
        if (filas > unsigned(MAX_FILAS) || columnas > MAX_COLUMNAS)
            throw ErrorLibro(
                QStringLiteral("La hoja \"%1\" dice tener dimensiones imposibles (%2 filas, %3 columnas).")
                    .arg(n)
                    .arg(filas)
                    .arg(columnas));
        out << qint32(1) << n;
        for (unsigned int f = 0; f < filas; ++f) {
            for (unsigned short c = 0; c < columnas; ++c) {
                FreeXL_CellValue v;
                exijo(freexl_get_cell_value(x.h(), f, c, &v), "celda");
                const qint32 fila = qint32(f) + 1, col = c + 1;
                double serial = 0;
                const char* t = v.value.text_value ? v.value.text_value : "";
                switch (v.type) {
                case FREEXL_CELL_INT:
                    out << fila << col << quint8(Tipo::Numero) << double(v.value.int_value) << QString();
                    break;
                case FREEXL_CELL_DOUBLE:
                    out << fila << col << quint8(Tipo::Numero) << v.value.double_value << QString();
                    break;
                case FREEXL_CELL_TEXT:
                case FREEXL_CELL_SST_TEXT:
                    out << fila << col << quint8(Tipo::Texto) << 0.0 << QString::fromUtf8(t);
                    break;
                case FREEXL_CELL_DATE:
                case FREEXL_CELL_DATETIME:
                    // freexl writes dates already counted from the workbook's date system.
                    if (serial_iso(QString::fromLatin1(t), &serial))
                        out << fila << col << quint8(Tipo::Fecha) << serial << QString();
                    break;
                case FREEXL_CELL_TIME:
                    if (serial_iso(QStringLiteral("1899-12-30T") + QString::fromLatin1(t), &serial))
                        out << fila << col << quint8(Tipo::Fecha) << serial << QString();
                    break;
                default:
                    continue;
                }
                if (++celdas > MAX_CELDAS_LIBRO)
                    throw ErrorLibro(
                        QStringLiteral("El libro tiene más de %1 celdas con datos.").arg(MAX_CELDAS_LIBRO));
            }
        }
        out << FIN_DE_HOJA;
    }
    out << qint32(FIN_DE_HOJA);
}

bool escribo_todo(int fd, const QByteArray& datos)
{
    for (qsizetype hecho = 0; hecho < datos.size();) {
        const ssize_t n = ::write(fd, datos.constData() + hecho, size_t(datos.size() - hecho));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        hecho += n;
    }
    return true;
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
    int tubo[2];
    if (::pipe(tubo) != 0)
        throw ErrorLibro(QStringLiteral("No se pudo preparar la lectura del libro de Excel."));
    const pid_t hijo = ::fork();
    if (hijo < 0) {
        ::close(tubo[0]);
        ::close(tubo[1]);
        throw ErrorLibro(QStringLiteral("No se pudo preparar la lectura del libro de Excel."));
    }
    if (hijo == 0) {
        ::close(tubo[0]);
#ifdef VELMORA_SANITIZER
        // Under the sanitizers a fault in freexl ends only the child, as it does in a normal build.
        __sanitizer_set_death_callback([] { _exit(3); });
#endif
        QByteArray salida;
        {
            QDataStream out(&salida, QIODevice::WriteOnly);
            try {
                leo_en_hijo(camino, out);
            } catch (const ErrorLibro& e) {
                out << FALLA << e.mensaje();
            } catch (...) {
                out << FALLA << QStringLiteral("El libro de Excel no se pudo leer.");
            }
        }
        _exit(escribo_todo(tubo[1], salida) ? 0 : 1);
    }
    ::close(tubo[1]);
    QByteArray recibido;
    char buf[65536];
    bool demasiado = false;
    for (;;) {
        const ssize_t n = ::read(tubo[0], buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        if (recibido.size() + n > MAX_INFLADO * 4) {
            demasiado = true;
            break;
        }
        recibido.append(buf, n);
    }
    ::close(tubo[0]);
    if (demasiado) ::kill(hijo, SIGKILL);
    int estado = 0;
    while (::waitpid(hijo, &estado, 0) < 0 && errno == EINTR) {
    }
    if (demasiado) throw ErrorLibro(QStringLiteral("El libro de Excel es demasiado grande."));
    if (!WIFEXITED(estado) || WEXITSTATUS(estado) != 0)
        throw ErrorLibro(
            QStringLiteral("El archivo no es un libro de Excel legible: su lectura terminó de forma "
                           "anormal (formato .xls dañado)."));

    QDataStream in(recibido);
    auto libro = std::make_unique<LibroLeido>();
    std::int64_t total = 0;
    for (;;) {
        qint32 marca = FIN_DE_HOJA;
        in >> marca;
        if (in.status() != QDataStream::Ok)
            throw ErrorLibro(QStringLiteral("El libro de Excel no se pudo leer completo."));
        if (marca == FALLA) {
            QString mensaje;
            in >> mensaje;
            throw ErrorLibro(mensaje);
        }
        if (marca == FIN_DE_HOJA) break;
        QString nombre;
        in >> nombre;
        ArmadoHoja armado(nombre, {}, &total);
        for (;;) {
            qint32 fila = 0, col = 0;
            quint8 tipo = 0;
            double numero = 0;
            QString texto;
            in >> fila;
            if (fila == FIN_DE_HOJA || in.status() != QDataStream::Ok) break;
            in >> col >> tipo >> numero >> texto;
            if (Tipo(tipo) == Tipo::Texto)
                armado.texto(fila, col, texto);
            else
                armado.numero(fila, col, numero, Tipo(tipo) == Tipo::Fecha ? Tipo::Fecha : Tipo::Numero);
        }
        if (in.status() != QDataStream::Ok)
            throw ErrorLibro(QStringLiteral("El libro de Excel no se pudo leer completo."));
        libro->agrego(armado.termino());
    }
    return libro;
}

} // namespace workbook
