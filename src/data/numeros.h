#pragma once

namespace data
{

// Cuts a real to n decimals: the value times 10^n written with n decimals (the last rounded), the
// fraction dropped, divided by 10^n. 6.12349 -> 6.1234 (4), 19.996 -> 19.99 (2), 19.99999 -> 20 (2).
double trunco_decimales(double valor, int n);

} // namespace data
