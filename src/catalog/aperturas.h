#pragma once
// The openings of a tariff position and the domestic tax data of one opening.
#include "data/base.h"
#include "data/listas.h"

#include <QDate>
#include <QString>

namespace catalog
{

class Tasas; // the rates catalogue

class Aperturas
{
public:
    explicit Aperturas(data::Conexion* db);

    // Filled by cargo from the opening found, or with the defaults when there is none
    // (unid_ficto and base then keep their values).
    double alicuota = 0;
    double factor = 0;
    double iva = 0;
    double TASA_IMESI = 0;
    double TAS_IME_AD = 0;
    double TAS_IME_SO = 0;
    QString observacion;
    int aper_imesi = 0;
    double cofis = 0;
    double ant_cofis = 0;
    double ficto = 0;
    double ficto_ant_iva = 0;
    int unid_ficto = 0;
    QString APLANTIVA;
    double VALANTIVA = 0;
    QString base;
    QString timesicon;
    double tasa_irae = 0;

    // The openings in force, in the order the database gives them.
    // The openings of the position in force on the date, without codes.
    data::Opciones aperturas(const QString& pos, const QDate& fecha);
    bool cargo(const QString& pos, const QString& aper, const QDate& fecha);
    // The VAT advance rate that goes with VAT rate i on fecha, from the rates catalogue (the
    // process-wide one); 0 without a catalogue.
    double anticipo(double i, const QDate& fecha, const Tasas* tasas) const;

    // VAT rate when no opening is found.
    static constexpr double kIvaBasico = 22;

private:
    data::Base bd;
};

} // namespace catalog
