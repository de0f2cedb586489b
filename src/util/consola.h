#pragma once
// The program's command line and console streams, the same on every platform: arguments as the
// user typed them, output as the bytes the program writes.
#include <QStringList>

namespace util
{

// The program's arguments, argv[0] first. On Windows they come from the wide command line: argv
// holds them in the ANSI code page, which loses a file name's other characters.
QStringList argumentos_del_programa(int argc, char** argv);

// Makes stdout and stderr write their bytes unchanged (Windows would put a CR before every LF, so
// the JSON of the batch modes would differ from the Linux program's) and, in a Windows console,
// show them as UTF-8 until the program ends. Nothing to do elsewhere.
void preparo_consola();

} // namespace util
