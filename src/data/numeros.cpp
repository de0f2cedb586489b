/*
 * Cuts through the decimal text instead of floor(), so the n-decimal rounding of QString::number
 * sets the final digit.
 */
#include "data/numeros.h"

#include <QString>
#include <cmath>

namespace data
{

double trunco_decimales(double valor, int n)
{
    const double p = std::pow(10.0, n);
    QString s = QString::number(valor * p, 'f', n);
    const int dot = s.indexOf(QLatin1Char('.'));
    if (dot >= 0) s.truncate(dot);
    return s.toDouble() / p;
}

} // namespace data
