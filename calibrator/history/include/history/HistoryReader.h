// The reading side of the calibration history files (DisplayHistory.h is the
// writer): a history document's text in, the values the history window shows
// of each record out.
//
// The reader goes by position, as the file's form is defined: the element
// children of the root "DisplayHistory" are the records, and of a record's
// element children position 0 holds the version and positions 20 to 23 the
// white, red, green and blue XYZ texts. Text between elements (a
// pretty-printed or hand-edited file) and comments count for nothing. A
// record that cannot be read whole (fewer than 24 elements, one of the five
// without text, a colour text that is not three numbers, values that come
// out as no number) is left out and counted, never guessed at; a text that is
// not a history document at all is refused.
//
// Numbers are read with "." or "," as the decimal mark whatever the user's
// locale, in all four colours: the writer writes ".", older files hold the
// decimal mark of the locale they were written in.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "colour/types.h"
#include "fw/xml.h"

namespace HistoryReader {

// The positions of the elements the reader takes, and how many a record
// needs.
constexpr size_t kVersionPosition = 0;
constexpr size_t kWhitePosition = 20;
constexpr size_t kRedPosition = 21;
constexpr size_t kGreenPosition = 22;
constexpr size_t kBluePosition = 23;
constexpr size_t kRecordElements = 24;

struct RecordValues {
  std::string date;         // the record's "DateTime" attribute, as written
  Types::xyYColor white;    // Y: the white luminance in cd/m²
  int64_t whiteKelvin = 0;  // the white's colour temperature, a multiple of 100
  Types::xyYColor red, green, blue;
};

struct HistoryContent {
  std::string displayName;            // the root's "DisplayName" ("" when absent)
  std::vector<RecordValues> records;  // the readable records, in file order
  size_t damaged = 0;                 // records left out
};

// fw::XMLException when the text is not well-formed XML;
// fw::UnsupportedFormatException when it has no root "DisplayHistory".
HistoryContent ReadHistoryText(const std::string& text);

// One record element's values; nullopt when it cannot be read whole.
std::optional<RecordValues> ReadRecord(const fw::XmlNode& record);

// A colour text of a record of that version (passed through FixOldXYZStr):
// exactly three numbers separated by ";"; nullopt otherwise.
std::optional<XYZColor> ReadXYZText(int64_t version, std::string text);

// The whole text (blanks around it aside) as a finite decimal number with
// "." or "," as its mark; nullopt when it is anything else.
std::optional<double> ReadNumber(std::string_view text);
// The number the text begins with, "." or "," as its mark; 0 when it
// begins with none (as the framework reads numbers).
double ReadLeadingNumber(std::string text);

// Old coordinate texts: records of version 2 and below may hold X, Y and Z
// separated by "," (version 2) or, written with a decimal comma, as six
// comma fields (version 1). Such a text is rewritten into the ";" form: six
// fields become "f0,f1;f2,f3;f4,f5", three or fewer have every "," turned
// into ";". Any other count of fields, and every text of a record of
// version 3 or later, stays as it is.
void FixOldXYZStr(int64_t version, std::string& text);

// x = X / S, y = Y / S with S = X + Y + Z, Y unchanged; x = y = 0 when S is 0.
Types::xyYColor XYZ2xyY(const XYZColor& colour);
// The correlated colour temperature through the CIE 1960 u, v and the
// fourth-degree polynomial, truncated toward zero; 0 when S is 0 or the
// formula gives no finite value, or one beyond the 64-bit integers.
int64_t XYZ2Kelvin(const XYZColor& colour);
// The temperature to the nearest multiple of 100, 50 going up (6450 gives
// 6500, 6549 gives 6500).
int64_t RoundedKelvin(int64_t kelvin);

}  // namespace HistoryReader
