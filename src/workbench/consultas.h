#pragma once
// The questions an import asks the databases, one line at a time. The direct form asks the
// catalogue and record objects as each line comes; a faster form may answer from reads made once
// per run, as long as it gives the same answers.
#include <QDate>
#include <QString>

namespace workbench
{

class Consultas
{
public:
    virtual ~Consultas() = default;
    // Goods of supplier prov with this article code: their code and tariff position.
    virtual bool mercaderia(int prov, const QString& codigo_merca, int* codigo, QString* ncm) = 0;
    // Whether the position is in force on the date.
    virtual bool esta_posicion(const QString& posicion, const QDate& fecha) = 0;
    virtual int pais_por_nombre(const QString& nombre) = 0;
    virtual int pais_por_referencia(const QString& referencia) = 0;
    virtual QString nombre_pais(int codigo) = 0;
    // The country a word names as people write it (see paises_sueltos.h), for a word the exact
    // name and reference did not find; 0 when none or, with *motivo saying so, when two match.
    virtual int pais_suelto(const QString& palabra, QString* motivo) = 0;
    // Code of the stored invoice of the supplier with this number, 0 when none.
    virtual int factura_existente(int prov, const QString& numero) = 0;
    // The supplier's generic goods name for the position ("" / the name / "** Multiples Genericos **").
    virtual QString nombre_dni_generico(const QString& ncm, int prov) = 0;
    virtual int codigo_dni(const QString& nombre, const QString& ncm, int prov) = 0;
    // Forgets whatever was kept from earlier questions: the databases may have changed (a new
    // "Procesar", a save).
    virtual void nueva_corrida() {}
};

} // namespace workbench
