/*
 * Turns colour values into text and back. The writers format each number, join three with ";" and
 * pass the result through Points, so a locale's decimal comma never reaches the document. The
 * triple readers share ThreeFields, which cuts at ";" without converting commas; only Str2DeltaE
 * converts them before reading.
 */
#include <algorithm>
#include <array>

#include "analysis_app/Utils.h"
#include "colour/integer.h"
#include "fw/format.h"

namespace Utils {

namespace {

constexpr const char* kTriple = "-#0.0000";

// Every "," of a finished text becomes ".": only a decimal comma can be one.
std::string Points(std::string text) {
  std::replace(text.begin(), text.end(), ',', '.');
  return text;
}

std::array<double, 3> ThreeFields(const std::string& text) {
  std::array<double, 3> values{};
  size_t start = 0;
  for (double& v : values) {
    // Past the end substr would throw. "1;2" leaves start at 4 with size 3, so the third value
    // stays 0.
    if (start > text.size()) break;
    const size_t end = std::min(text.find(';', start), text.size());
    v = fw::Val(text.substr(start, end - start));
    start = end + 1;
  }
  return values;
}

}  // namespace

std::string XYZ2Str(const XYZColor& c) {
  return Points(fw::Format(c.X, kTriple) + ";" + fw::Format(c.Y, kTriple) + ";" + fw::Format(c.Z, kTriple));
}

std::string Lab2Str(const Types::LabColor& c) {
  return Points(fw::Format(c.L, kTriple) + ";" + fw::Format(c.a, kTriple) + ";" + fw::Format(c.b, kTriple));
}

std::string RGB2Str(std::uint32_t colour) {
  const auto part = [](std::uint32_t v) { return fw::Format(static_cast<double>(v & 255u), "-000"); };
  return Points(part(colour >> 16) + ";" + part(colour >> 8) + ";" + part(colour));
}

std::string DeltaE2Str(double value) { return Points(fw::Format(value, "#0.0000")); }

XYZColor Str2XYZ(const std::string& text) {
  const auto v = ThreeFields(text);
  return {v[0], v[1], v[2]};
}

Types::LabColor Str2Lab(const std::string& text) {
  const auto v = ThreeFields(text);
  return {v[0], v[1], v[2]};
}

std::int64_t Str2RGB(const std::string& text) {
  const auto v = ThreeFields(text);
  // Unsigned, so that shifting a negative field is defined. Its high bits stay set and swamp the
  // others: "0;0;-1" gives -1.
  const auto part = [](double value) { return static_cast<std::uint64_t>(colour::TruncToInt64(value)); };
  return static_cast<std::int64_t>((part(v[0]) << 16) | (part(v[1]) << 8) | part(v[2]));
}

double Str2DeltaE(const std::string& text) { return fw::Val(Points(text)); }

void DisplayHelpFile(const std::string&) {}

}  // namespace Utils
