/*
 * Scans a format once, counting conversions and stopping at the first one refused.
 */
#include "ScanFormat.h"

#include <cctype>

bool FormatHasOnly(std::string_view format, char conversion, int count) {
  int found = 0;
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%') continue;
    ++i;
    if (i < format.size() && format[i] == '%') continue;
    if (i < format.size() && format[i] == '0') return false;  // a field width is never 0
    while (i < format.size() && std::isdigit(static_cast<unsigned char>(format[i]))) ++i;
    // "%5f" passes for 'f'; "%lf", "%*f" and a trailing '%' fail here.
    if (i >= format.size() || format[i] != conversion) return false;
    ++found;
  }
  return found == count;
}
