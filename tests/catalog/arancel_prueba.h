#pragma once
// Fresh databases for the tariff tests: the schema with the small tariff of data/arancel_prueba.sql.
#include "testdb.h"

inline std::unique_ptr<data::Conexion> base_arancel_prueba()
{
    testsupport::isolate_settings();
    testsupport::provision({.extra_aduana = {testsupport::source_dir() +
                                             QStringLiteral("/tests/catalog/data/arancel_prueba.sql")}});
    return testsupport::connect(QStringLiteral("ADUANA"));
}
