#pragma once
// Round trips counted by the bench's latency proxy (bench/proxy_latencia.cpp), when the environment
// names it: VELMORA_PROXY_PID (its process) and VELMORA_PROXY_ESTADO (the file it writes on SIGUSR1).
#include <QFile>
#include <QThread>
#include <csignal>

namespace bench
{

// Round trips so far, or -1 without a proxy.
inline long vueltas()
{
    const long pid = qEnvironmentVariableIntValue("VELMORA_PROXY_PID");
    const QString estado = qEnvironmentVariable("VELMORA_PROXY_ESTADO");
    if (pid <= 0 || estado.isEmpty()) return -1;
    QFile::remove(estado);
    kill(pid_t(pid), SIGUSR1);
    for (int i = 0; i < 2000 && !QFile::exists(estado); ++i)
        QThread::msleep(1);
    QFile f(estado);
    if (!f.open(QIODevice::ReadOnly)) return -1;
    return f.readAll().split(' ').value(0).toLong();
}

// Round trips since a count taken by vueltas().
inline long vueltas_desde(long antes)
{
    return antes < 0 ? -1 : vueltas() - antes;
}

} // namespace bench
