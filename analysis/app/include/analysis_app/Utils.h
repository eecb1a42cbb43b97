// The text forms of the values in the analysis result document: XYZ and Lab
// triples, device colours and colour differences, written with "." as the
// decimal mark whatever the user's locale and read back from this run's
// documents and from earlier runs'. Readers never fail: a field that cannot
// be read is 0.
#pragma once

#include <cstdint>
#include <string>

#include "colour/types.h"

namespace Utils {

// "X;Y;Z", each with the pattern "-#0.0000" (95.0470;100.0000;108.8830).
std::string XYZ2Str(const XYZColor& c);
// "L;a;b", the same pattern.
std::string Lab2Str(const Types::LabColor& c);
// The bytes of 0x00RRGGBB as "RRR;GGG;BBB" with the pattern "-000" (255;007;000);
// the top byte is never written.
std::string RGB2Str(std::uint32_t colour);
// One number with the pattern "#0.0000".
std::string DeltaE2Str(double value);

// Fields 1 to 3 of a ";"-separated text, each read as the leading decimal
// number with "." as the mark ("," ends a number); missing or unreadable
// fields are 0 and fields after the third are ignored.
XYZColor Str2XYZ(const std::string& text);
Types::LabColor Str2Lab(const std::string& text);
// (red << 16) | (green << 8) | blue of fields 1 to 3 truncated toward zero,
// neither clamped nor masked to 0..255 ("256;0;0" gives 0x1000000). A value
// outside the 64-bit range saturates at its end (not-a-number reads 0) and
// the shifts wrap in unsigned arithmetic, so no text is undefined.
std::int64_t Str2RGB(const std::string& text);
// The leading number with "," or "." as the decimal mark.
double Str2DeltaE(const std::string& text);

// The analysis application has no help files: returns at once, whatever the
// page.
void DisplayHelpFile(const std::string& page);

}  // namespace Utils
