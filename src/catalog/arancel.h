#pragma once
// The tariff in force: whether a position exists on a date, and the duties of a position with its
// consular fee rates after the rate exceptions.
#include "data/base.h"

#include <QDate>
#include <QString>

namespace catalog
{

class Arancel
{
public:
    explicit Arancel(data::Conexion* db);

    data::Base bd; // DUA00050, DUA00187 and DUA00213
    // Duties of the last position loaded; a failed cargo leaves them as they were.
    double aec = 0;
    double extra_zona = 0;
    double intra_zona = 0;
    double recargo_minimo = 0;
    double recargo_adicional = 0;
    double consularIZ = 0;
    double consularEZ = 0;
    double imad = 0;
    int uvf = 0;
    QString bki;

    // A position with a blank anywhere (a field not filled in) counts as present without a query.
    bool esta_posicion(const QString& posicion, const QDate& fecha);
    // An empty apertura takes the row with the latest desde among all openings in force.
    bool cargo(const QString& posicion, const QString& apertura, const QDate& fecha);
    // The validity of the position's latest row, whatever the date; false when the tariff has none.
    bool ultima_vigencia(const QString& posicion, QDate& desde, QDate& hasta);
    double excepcion_de_tasa(int tributo, double Tasa, const QString& posicion, const QString& tnan,
                             const QDate& fecha, int cod_reg, int cod_exo);
    int Acuerdo_sustituto(int cod_reg, int cod_exo, const QDate& fecha);
    // The consular rates of both zones, as excepcion_de_tasa gives each, in two statements instead of
    // four to six; one by one where a statement's rows do not surely give the same answers.
    void consulares(double consular, const QString& posicion, const QString& apertura, const QDate& fecha,
                    double& iz, double& ez);
    bool tiene_distintas_VTGA_IZ(const QString& pos, const QDate& fecha);

    // Splits an extra-zone rate into minimum surcharge (up to 6), additional surcharge (up to 4)
    // and the rest.
    static void desglose(double tasa, double& rmin, double& radic, double& imaduni);
    // Check digit of a full "9999.99.99.99" position; empty for any other text.
    static QString digito(const QString& pos);

    // The tax code of the consular fee and the agreements its two rates start from.
    static constexpr int kTributoConsular = 20;
    static constexpr int kAcuerdoIntraZona = 310;
    static constexpr int kAcuerdoExtraZona = 9999;
    // The position of an exception that holds for every position.
    static inline const QString kTodasLasPosiciones = QStringLiteral("9999.99.99.99");
};

} // namespace catalog
