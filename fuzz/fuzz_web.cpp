// libFuzzer target for the web data transport's answers: whatever the service (or something in
// its place) sends back, loading it gives a table or an ErrorBaseDatos, never a crash.
#include "data/error_base_datos.h"
#include "data/pedido_web.h"

#include <QString>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* d, std::size_t n)
{
    const QString answer = QString::fromUtf8(reinterpret_cast<const char*>(d), qsizetype(n));
    data::TablaWeb t;
    try {
        data::cargo_respuesta_web(answer, t);
        for (const auto& fila : t.Filas)
            for (const QVariant& v : fila)
                (void)v.toString();
        const QDomDocument doc = data::documento_de_respuesta(answer);
        (void)data::xml_entero(doc.documentElement(), QStringLiteral("Error"));
    } catch (const data::ErrorBaseDatos&) {
    }
    return 0;
}
