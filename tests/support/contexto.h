#pragma once
// The program's context for tests of the windows, the importer and the batch rules: built as main
// builds it, on the data sources that provision() made.
#include "workbench/contexto.h"

#include <QtGlobal>
#include <memory>

namespace testsupport
{

// Both databases must open: a test on a context without them would prove nothing, so a context
// that cannot reach them ends the test program, saying which one is missing. The record objects are
// created at once, as an import's first step creates them: a test's snapshot of the tables is then
// taken after the program brought them up to date.
inline std::unique_ptr<workbench::Contexto> contexto()
{
    auto c = std::make_unique<workbench::Contexto>();
    if (!c->conexiones().abiertas())
        qFatal("las bases de prueba no abren: %s", qPrintable(c->conexiones().estado()));
    c->catalogos().preparo_importacion();
    return c;
}

} // namespace testsupport
