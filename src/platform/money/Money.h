// Rounding of money and quantities. Every rounding in the program goes through here.
#pragma once

namespace korvelan::money {

// Rounds value to a multiple of unit (1 for old lira, 0.01 for new lira; any power of
// ten works), halves away from zero, decimal-exact: the value is taken as the shortest
// decimal text that reads back as the same double, and that text is rounded. So 2.675
// gives 2.68 and 1.005 gives 1.01, although neither double is exactly what it shows.
// A non-finite value comes back unchanged; -0 comes back as 0.
double roundTo(double value, double unit);

} // namespace korvelan::money
