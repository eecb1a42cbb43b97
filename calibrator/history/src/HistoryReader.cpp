#include "history/HistoryReader.h"

#include <charconv>
#include <cmath>

#include "colour/conversions.h"
#include "colour/integer.h"
#include "fw/exceptions.h"
#include "fw/format.h"
#include "fw/text.h"

namespace HistoryReader {
namespace {

constexpr const char* kRootName = "DisplayHistory";
constexpr int64_t kLastOldVersion = 2;
// A version-1 text: three numbers with a decimal comma, so six comma fields.
constexpr size_t kDecimalCommaFields = 6;
constexpr size_t kPlainFields = 3;

std::vector<fw::XmlNode> ElementChildren(const fw::XmlNode& node) {
  std::vector<fw::XmlNode> elements;
  for (fw::XmlNode child = node.FirstChild(); !child.IsNull(); child = child.NextSibling())
    if (child.GetType() == fw::XmlNode::Type::Element) elements.push_back(child);
  return elements;
}

// The element's text without the blanks around it, whatever comments or
// line breaks a hand stood around it; "" when it holds none.
std::string ElementText(const fw::XmlNode& element) {
  std::string text;
  for (fw::XmlNode child = element.FirstChild(); !child.IsNull(); child = child.NextSibling()) {
    const fw::XmlNode::Type type = child.GetType();
    if (type == fw::XmlNode::Type::Text || type == fw::XmlNode::Type::CDATA) text += child.Value();
  }
  return fw::Trim(text);
}

// The fields between separators, up to `most` of them: a text of more gives
// most + 1, the last one empty, so that a record of a million separators
// costs no million strings.
std::vector<std::string> Split(const std::string& text, char separator, size_t most) {
  std::vector<std::string> fields(1);
  for (char c : text) {
    if (c != separator) {
      fields.back() += c;
    } else if (fields.size() == most) {
      fields.emplace_back();
      break;
    } else {
      fields.emplace_back();
    }
  }
  return fields;
}

std::string WithPointMark(std::string text) {
  for (char& c : text)
    if (c == ',') c = '.';
  return text;
}

bool Finite(const Types::xyYColor& c) { return std::isfinite(c.x) && std::isfinite(c.y) && std::isfinite(c.Y); }

// No display's white lies beyond this: a hotter one comes from a damaged
// record, whose chromaticity sits far off the white locus.
constexpr double kHottestWhite = 500000.0;

// The colour's correlated temperature before it is cut to whole kelvin;
// 0 for a colour without light.
double KelvinValue(const XYZColor& colour) {
  const double sum = colour.X + colour.Y + colour.Z;
  if (sum == 0.0) return 0.0;
  return ColorSpaces::xy2KelvinValue({colour.X / sum, colour.Y / sum});
}

}  // namespace

HistoryContent ReadHistoryText(const std::string& text) {
  const fw::XmlDocument document = fw::XmlDocument::Parse(text);
  const fw::XmlNode root = document.DocumentElement();
  if (root.IsNull() || root.Name() != kRootName)
    throw fw::UnsupportedFormatException(std::string("the document's root is not \"") + kRootName + "\"");
  HistoryContent content;
  content.displayName = root.GetAttribute("DisplayName");
  for (const fw::XmlNode& record : ElementChildren(root)) {
    if (std::optional<RecordValues> values = ReadRecord(record)) content.records.push_back(std::move(*values));
    else ++content.damaged;
  }
  return content;
}

std::optional<RecordValues> ReadRecord(const fw::XmlNode& record) {
  const std::vector<fw::XmlNode> elements = ElementChildren(record);
  if (elements.size() < kRecordElements) return std::nullopt;
  const std::string versionText = ElementText(elements[kVersionPosition]);
  if (versionText.empty()) return std::nullopt;
  const int64_t version = colour::TruncToInt64(fw::Val(versionText));

  XYZColor colours[4];
  const size_t positions[4] = {kWhitePosition, kRedPosition, kGreenPosition, kBluePosition};
  for (size_t i = 0; i < 4; ++i) {
    std::optional<XYZColor> colour = ReadXYZText(version, ElementText(elements[positions[i]]));
    if (!colour) return std::nullopt;
    colours[i] = *colour;
  }
  RecordValues values;
  values.date = record.GetAttribute("DateTime");
  values.white = XYZ2xyY(colours[0]);
  // A white of no temperature a display could have is a damaged record.
  const double kelvin = KelvinValue(colours[0]);
  if (!std::isfinite(kelvin) || kelvin < 0.0 || kelvin > kHottestWhite) return std::nullopt;
  values.whiteKelvin = RoundedKelvin(XYZ2Kelvin(colours[0]));
  values.red = XYZ2xyY(colours[1]);
  values.green = XYZ2xyY(colours[2]);
  values.blue = XYZ2xyY(colours[3]);
  // Huge values can overflow the sums; such a record shows nothing true.
  for (const Types::xyYColor* c : {&values.white, &values.red, &values.green, &values.blue})
    if (!Finite(*c)) return std::nullopt;
  return values;
}

std::optional<XYZColor> ReadXYZText(int64_t version, std::string text) {
  FixOldXYZStr(version, text);
  const std::vector<std::string> fields = Split(text, ';', kPlainFields);
  if (fields.size() != 3) return std::nullopt;
  const std::optional<double> X = ReadNumber(fields[0]), Y = ReadNumber(fields[1]), Z = ReadNumber(fields[2]);
  if (!X || !Y || !Z) return std::nullopt;
  return XYZColor{*X, *Y, *Z};
}

std::optional<double> ReadNumber(std::string_view text) {
  const std::string number = WithPointMark(fw::Trim(text));
  const char* begin = number.data();
  const char* end = begin + number.size();
  // from_chars takes no plus sign; one is allowed, but no second sign.
  if (begin != end && *begin == '+') {
    ++begin;
    if (begin != end && *begin == '-') return std::nullopt;
  }
  if (begin == end) return std::nullopt;
  double value = 0;
  const auto [stop, error] = std::from_chars(begin, end, value, std::chars_format::general);
  if (error != std::errc() || stop != end || !std::isfinite(value)) return std::nullopt;
  return value;
}

double ReadLeadingNumber(std::string text) { return fw::Val(WithPointMark(std::move(text))); }

void FixOldXYZStr(int64_t version, std::string& text) {
  if (version > kLastOldVersion) return;
  const std::vector<std::string> fields = Split(text, ',', kDecimalCommaFields);
  if (fields.size() == kDecimalCommaFields) {
    text = fields[0] + "," + fields[1] + ";" + fields[2] + "," + fields[3] + ";" + fields[4] + "," + fields[5];
  } else if (fields.size() <= kPlainFields) {
    fw::ReplaceAll(text, ",", ";");
  }
  // Four, five or more than six fields are no form a writer made: the text
  // stays, and its record reads as damaged.
}

Types::xyYColor XYZ2xyY(const XYZColor& colour) {
  if (colour.X + colour.Y + colour.Z == 0.0) return {0.0, 0.0, colour.Y};
  return ColorSpaces::XYZ2xyY(colour);
}

int64_t XYZ2Kelvin(const XYZColor& colour) { return colour::CheckedTruncToInt64(KelvinValue(colour)).value_or(0); }

int64_t RoundedKelvin(int64_t kelvin) {
  // In whole numbers: a double holds no odd number above 2^53, so rounding
  // there gave results that were no multiple of 100. Halves round up.
  int64_t hundreds = kelvin / 100, rest = kelvin % 100;
  if (rest < 0) {
    rest += 100;
    --hundreds;
  }
  if (rest >= 50) ++hundreds;
  return hundreds * 100;
}

}  // namespace HistoryReader
