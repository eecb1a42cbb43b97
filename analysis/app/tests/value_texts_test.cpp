// The result document's value texts both ways, under the "C" locale and again
// under a decimal-comma one with identical results.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>

#include "analysis_app/Utils.h"
#include "fw/locale_testing.h"

namespace {

// The writer is a captureless lambda held as a plain function pointer, so the text is made only
// when the row is checked, under whatever locale is active then.
struct Written {
  const char* what;
  std::string (*write)();
  const char* text;
};

// XYZ, Lab and delta E values round to four decimals, and colour channels are padded to three
// digits. Bits above the low 24 are dropped: 0xAB2A0BFF gives 2A, 0B, FF, written "042;011;255".
const Written kWritten[] = {
    {"D65", [] { return Utils::XYZ2Str({95.047, 100, 108.883}); }, "95.0470;100.0000;108.8830"},
    {"negative", [] { return Utils::XYZ2Str({-3.25, 0.5, 987.654321}); }, "-3.2500;0.5000;987.6543"},
    {"Lab", [] { return Utils::Lab2Str({53.24079, -80.09246, 67.2032}); }, "53.2408;-80.0925;67.2032"},
    {"RGB", [] { return Utils::RGB2Str(0xFF0700); }, "255;007;000"},
    {"black", [] { return Utils::RGB2Str(0); }, "000;000;000"},
    {"top byte", [] { return Utils::RGB2Str(0xAB2A0BFFu); }, "042;011;255"},
    {"delta E", [] { return Utils::DeltaE2Str(1.23456); }, "1.2346"},
    {"delta E 0", [] { return Utils::DeltaE2Str(0); }, "0.0000"},
};

struct Triple {
  const char* text;
  double a, b, c;
};

// Missing or unreadable fields count as 0 and a fourth is ignored. A comma ends the number, so
// "0,5" reads as 0 under both locales.
const Triple kTriples[] = {
    {"1.5;2", 1.5, 2, 0},     {"", 0, 0, 0},          {"1;2;3;4", 1, 2, 3},       {"0,5;1;2", 0, 1, 2},
    {"x;-2.5;", 0, -2.5, 0},  {";;7", 0, 0, 7},       {"95.0470;100.0000;108.8830", 95.047, 100, 108.883},
};

struct Colour {
  const char* text;
  std::int64_t value;
};

// Fields are truncated, not clamped: 12.9 becomes 12 (0x0C), and 256 shifted left by 16 carries
// past the red byte to 0x1000000. A negative red of -1 gives -65536, and nan counts as 0.
const Colour kColours[] = {
    {"255;7;0", 0xFF0700},  {"12.9;0;0", 0x0C0000}, {"256;0;0", 0x1000000}, {"255;007;000", 0xFF0700},
    {"", 0},                {"-1;0;0", -65536},      {"garbage", 0},         {"nan;nan;1", 1},
    // Beyond the 64-bit range: the field saturates, the shift wraps.
    {"1e400;0;0", static_cast<std::int64_t>(static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) << 16)},
    {"0;0;-1e400", std::numeric_limits<std::int64_t>::min()},
};

struct Difference {
  const char* text;
  double value;
};

// Unlike the triples, a delta E accepts a comma as its decimal sign.
const Difference kDifferences[] = {{"1,25", 1.25}, {"1.25", 1.25}, {"", 0}, {"abc", 0}, {"2.0425", 2.0425}};

// The expectations here are non-fatal, so after a mismatch the locale test still goes on to
// restore the locale.
void CheckEverything() {
  for (const Written& w : kWritten) EXPECT_EQ(w.write(), w.text) << w.what;
  for (const Triple& t : kTriples) {
    const XYZColor xyz = Utils::Str2XYZ(t.text);
    EXPECT_EQ(xyz.X, t.a) << t.text;
    EXPECT_EQ(xyz.Y, t.b) << t.text;
    EXPECT_EQ(xyz.Z, t.c) << t.text;
    const Types::LabColor lab = Utils::Str2Lab(t.text);
    EXPECT_EQ(lab.L, t.a) << t.text;
    EXPECT_EQ(lab.a, t.b) << t.text;
    EXPECT_EQ(lab.b, t.c) << t.text;
  }
  for (const Colour& c : kColours) EXPECT_EQ(Utils::Str2RGB(c.text), c.value) << c.text;
  for (const Difference& d : kDifferences) EXPECT_EQ(Utils::Str2DeltaE(d.text), d.value) << d.text;

  // Every written text reads back: to four decimals, device colours exactly.
  for (const XYZColor& c : {XYZColor{95.047, 100, 108.883}, XYZColor{-0.00004, 1e6, 0.12345678}}) {
    // The tolerance is half a unit of the fourth decimal: 0.12345678 is written as 0.1235, about
    // 4.3e-5 off.
    const XYZColor back = Utils::Str2XYZ(Utils::XYZ2Str(c));
    EXPECT_NEAR(back.X, c.X, 5e-5);
    EXPECT_NEAR(back.Y, c.Y, 5e-5);
    EXPECT_NEAR(back.Z, c.Z, 5e-5);
  }
  for (std::uint32_t colour : {0x000000u, 0x0C0700u, 0xFFFFFFu, 0x7F80FEu})
    EXPECT_EQ(Utils::Str2RGB(Utils::RGB2Str(colour)), static_cast<std::int64_t>(colour));
  EXPECT_NEAR(Utils::Str2DeltaE(Utils::DeltaE2Str(3.14159)), 3.1416, 1e-12);
  // No result is checked here; both calls, one with an empty name, need only return.
  Utils::DisplayHelpFile("INF_AdvancedAnalysis.htm");
  Utils::DisplayHelpFile("");
}

TEST(ValueTexts, BothWays) { CheckEverything(); }

TEST(ValueTexts, TheSameUnderADecimalCommaLocale) {
  // The process id keeps test processes running at the same time out of each other's folder.
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("value_texts_locale_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  ASSERT_TRUE(fw::testing::UseGermanLocale(folder.string())) << "the de_DE locale could not be made";
  char buffer[16];
  // Shows that the comma locale is really in force; otherwise the second pass would merely repeat
  // the first.
  std::snprintf(buffer, sizeof buffer, "%.1f", 0.5);
  EXPECT_STREQ(buffer, "0,5") << "the locale writes a decimal comma";
  CheckEverything();
  fw::testing::RestoreLocale();
  std::filesystem::remove_all(folder);
}

}  // namespace
