/*
 * Gives the program its arguments and console output in the same form on each platform. On Windows
 * the arguments come from the wide command line, and stdout and stderr are made binary and shown
 * as UTF-8; elsewhere argv is decoded with the local 8-bit codec and the streams are left as they
 * are.
 */
#include "util/consola.h"

#ifdef Q_OS_WIN
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <io.h>
#include <qt_windows.h>
#include <shellapi.h>
#endif

namespace util
{

#ifdef Q_OS_WIN
namespace
{

// 0 means the code page was never changed, so the exit handler does nothing.
UINT g_pagina_consola = 0;

// The console is the user's: it gets its code page back.
void devuelvo_pagina_consola()
{
    if (g_pagina_consola != 0) SetConsoleOutputCP(g_pagina_consola);
}

} // namespace
#endif

QStringList argumentos_del_programa(int argc, char** argv)
{
    QStringList argumentos;
#ifdef Q_OS_WIN
    int n = 0;
    // Should the wide command line fail to parse, argv below is used instead.
    if (LPWSTR* anchos = CommandLineToArgvW(GetCommandLineW(), &n)) {
        for (int i = 0; i < n; ++i)
            argumentos << QString::fromWCharArray(anchos[i]);
        LocalFree(anchos);
        return argumentos;
    }
#endif
    for (int i = 0; i < argc; ++i)
        argumentos << QString::fromLocal8Bit(argv[i]);
    return argumentos;
}

void preparo_consola()
{
#ifdef Q_OS_WIN
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    const UINT pagina = GetConsoleOutputCP(); // 0 without a console
    if (pagina != 0 && pagina != CP_UTF8 && SetConsoleOutputCP(CP_UTF8)) {
        g_pagina_consola = pagina;
        // The handler is registered only when the switch to UTF-8 succeeded, so the saved page is
        // always a real one.
        std::atexit(devuelvo_pagina_consola);
    }
#endif
}

} // namespace util
