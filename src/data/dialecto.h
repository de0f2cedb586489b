#pragma once
// The SQL text that does not depend on a query: free-text literals.
#include <QString>

namespace data {

// Quoted literal for free text: quotes removed, optionally double quotes blanked and trimmed.
QString texto_sql(const QString& texto, bool sin_comillas = true, bool recorto = true);
QString blancos_a_ceros(const QString& texto);

} // namespace data
