#pragma once
// The document types that accompany a declaration (DUA00038) with their marks, and the unit type of a
// document type by date (DUA00181), read once at creation. Adds DUA00038.nombre2 when it is missing.
#include "data/tabla_memoria.h"

#include <QDate>
#include <memory>

namespace catalog
{

class TiposDocumento
{
public:
    explicit TiposDocumento(data::Conexion* db);
    ~TiposDocumento();
    TiposDocumento(const TiposDocumento&) = delete;
    TiposDocumento& operator=(const TiposDocumento&) = delete;

    QString doy_nombre(const QString& cod);
    QString doy_nombreExt(const QString& cod) const;
    QString doy_codigo(const QString& nom);
    int doy_tipo(const QString& cod) const;
    int doy_tipo_unidad(const QString& cod, const QDate& fecha) const;
    QString doy_tipo_unidad_str(const QString& cod, const QDate& fecha) const;
    // Copies the document type into codigo, nombre, nombre2, cer_tipo, cer_forma and tipo.
    bool cargo(const QString& cod);
    // Lists of names, each with its text code, in table order. Rows of group tip or 0 (and 10 for
    // group 1); for an action other than "I" only those that may be sent as a correction.
    data::Opciones opciones(int tip, const QString& accion) const;
    data::Opciones opciones_origen() const;
    // The codes of the invoice documents.
    QStringList codigos_facturas() const;
    data::Opciones opciones_sin_tipo(int tip) const;

    bool envio_de_correccion(const QString& cod) const;
    bool envio_de_documentos(const QString& cod) const;
    bool es_VUCE(const QString& cod) const;
    bool imagen_obligatoria(const QString& cod) const;
    bool puede_ir_imagen(const QString& cod) const;
    bool es_doc_origen(const QString& cod) const;
    bool es_parcial(const QString& cod) const;
    bool es_doc_valor(const QString& codigo) const;
    bool es_doc_flete(const QString& codigo) const;
    bool es_doc_seguro(const QString& codigo) const;
    bool es_doc_gastos(const QString& codigo) const;

    QString codigo;
    QString nombre;
    QString nombre2;
    int cer_tipo = 0;
    int cer_forma = 0;
    int tipo = 0;

private:
    // The last row of Data with that code; -1 when none.
    int ultima_fila(const QString& cod) const;
    // The value of a column in the last row with that code (null when none).
    QVariant valor_de(const QString& cod, const QString& campo) const;
    bool es_uno(const QString& cod, const QString& campo) const;
    QString valor_trimmed(const QString& cod) const;
    // Name and code of every row that passes.
    template <typename Pasa> data::Opciones las_que(Pasa pasa) const;

    std::unique_ptr<data::Base> bd;
    std::unique_ptr<data::TablaMemoria> Data;
    std::unique_ptr<data::TablaMemoria> Data1;
};

} // namespace catalog
