#include "util/archivos.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#ifdef Q_OS_WIN
#include <QSaveFile>
#else
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace util
{

#ifndef Q_OS_WIN
namespace
{

QString error_sistema()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// Writes all of datos to fd; false on the first failed write.
bool escribo_todo(int fd, const QByteArray& datos)
{
    const char* p = datos.constData();
    qsizetype falta = datos.size();
    while (falta > 0) {
        const ssize_t n = ::write(fd, p, size_t(falta));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        falta -= n;
    }
    return true;
}

} // namespace
#endif

QString escribo_archivo_entero(const QString& ruta, const QByteArray& datos)
{
    const QFileInfo destino(ruta);
    if (destino.isDir() && !destino.isSymLink()) return QStringLiteral("%1 es una carpeta").arg(ruta);
#ifdef Q_OS_WIN
    QSaveFile archivo(ruta);
    if (!archivo.open(QIODevice::WriteOnly) || archivo.write(datos) != datos.size() || !archivo.commit())
        return QStringLiteral("No se pudo escribir %1: %2").arg(ruta, archivo.errorString());
    return {};
#else
    // A new name beside the destination (same file system for the rename), created exclusively:
    // never an existing file or link. The usual permissions of a new file (0666 less the umask).
    QString temporal;
    int fd = -1;
    for (int intento = 0; intento < 16 && fd < 0; ++intento) {
        temporal = destino.absolutePath() + QStringLiteral("/.") + destino.fileName() + QLatin1Char('.') +
                   QString::number(QRandomGenerator::global()->generate(), 36);
        fd = ::open(QFile::encodeName(temporal).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) return QStringLiteral("No se pudo crear %1: %2").arg(ruta, error_sistema());
    const bool escrito = escribo_todo(fd, datos) && ::fsync(fd) == 0;
    const QString por_que = escrito ? QString() : error_sistema();
    ::close(fd);
    // rename(2) replaces the name itself: a symbolic link there is replaced, never followed.
    if (!escrito ||
        ::rename(QFile::encodeName(temporal).constData(), QFile::encodeName(ruta).constData()) != 0) {
        const QString motivo = escrito ? error_sistema() : por_que;
        ::unlink(QFile::encodeName(temporal).constData());
        return QStringLiteral("No se pudo escribir %1: %2").arg(ruta, motivo);
    }
    return {};
#endif
}

} // namespace util
