#pragma once
// The demo data as the import tests use it: its workbook, the header an "Ingresar" of it takes,
// and the statements an undo of one of its imports runs.
#include "testdb.h"
#include "workbench/importador.h"

#include <QStringList>

namespace testsupport
{

inline QString libro_demo()
{
    return source_dir() + QStringLiteral("/db/demo/velmora_demo.xlsx");
}

inline workbench::CabezalFactura cabezal_demo()
{
    return {QStringLiteral("VELMORA TEXTIL S.A."), QStringLiteral("DOLARES AMERICANOS"),
            QStringLiteral("CIF"), QStringLiteral("SANTOS"), QStringLiteral("05/12/2026")};
}

// Every table and kind of statement an undo writes with, "TABLA OPERACION", in the order it runs them.
inline QStringList sentencias_de_un_deshacer()
{
    return {QStringLiteral("DUA00136 DELETE"), QStringLiteral("DUA00135 DELETE"),
            QStringLiteral("DUA00137 DELETE"), QStringLiteral("D0000004 DELETE"),
            QStringLiteral("D0000003 DELETE"), QStringLiteral("D0000002 DELETE"),
            QStringLiteral("IMPORT01 UPDATE")};
}

} // namespace testsupport
