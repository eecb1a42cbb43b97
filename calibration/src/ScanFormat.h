// Checks of the scanf formats that the host hands to the scanning globals.
#pragma once

#include <string_view>

// True when format holds exactly `count` conversions, each '%' with an
// optional field width (not starting with 0) followed by `conversion` ('f' or 'd'), and no other
// conversion ("%%" is a literal percent sign). Assignment suppression,
// length modifiers and every other conversion are refused, so the values
// written always match the storage the caller provides.
bool FormatHasOnly(std::string_view format, char conversion, int count);
