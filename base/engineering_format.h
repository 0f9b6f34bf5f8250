// A quantity as a person writes it: four significant digits, the power of ten as an engineering
// prefix and the unit ("2.345 V", "-4.51 mA", "8.4 kΩ", "0 A"). Values beyond the prefixes
// (below 1e-18, from 1e15 on) and values that are not finite are written with "%.4g".
#pragma once

#include <string>

std::string engineeringText(double value, const char* unit);
