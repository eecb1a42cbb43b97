/*
 * Checks the colour helpers against tables of worked results, and the two accessibility settings
 * against scripted services. Colours are written as hex numbers and compared as text, so a failed
 * check prints both of them readably.
 */
#include "graffiti/colors.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>

#include "fw/services.h"

namespace graffiti {
namespace {

// The casts keep the low eight bits, so 0xD7172F shifted by 8 is 0xD717 and gives a green of 0x17.
// The alpha defaults to 0, which is opaque here.
fw::Color Hex(uint32_t rgb, uint8_t alpha = 0) {
  return {static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8), static_cast<uint8_t>(rgb), alpha};
}

// Includes the alpha, so a lost transparency shows up as well. The longest text, "#FFFFFF/255",
// takes 12 bytes with its end mark.
std::string Text(fw::Color c) {
  char s[16];
  std::snprintf(s, sizeof s, "#%02X%02X%02X/%u", c.red, c.green, c.blue, c.alpha);
  return s;
}

// Holds the function itself, so brightening and darkening share one table and one test.
struct ColorCase {
  const char* name;
  fw::Color (*fn)(fw::Color, double);
  fw::Color in;
  double amount;
  fw::Color out;
};
void PrintTo(const ColorCase& c, std::ostream* os) { *os << c.name; }

class ColorFunctions : public ::testing::TestWithParam<ColorCase> {};

TEST_P(ColorFunctions, GiveTheKitsColour) {
  const ColorCase& c = GetParam();
  EXPECT_EQ(Text(c.fn(c.in, c.amount)), Text(c.out));
}

// Brightening by 10 adds 25.5 and drops the fraction: 215, 23, 47 become 240, 48, 72. Darkening by
// 25 lowers the value from 215/255 = 0.843 to 0.593, a scale of 0.7035, and rounds: 151, 16, 33.
INSTANTIATE_TEST_SUITE_P(
    Cases, ColorFunctions,
    ::testing::Values(
        // Hover of the red fill; the peak of a red and of a grey pulse.
        ColorCase{"brighten_red_10", GraffitiColors::Brighten, Hex(0xD7172F), 10, Hex(0xF03048)},
        ColorCase{"brighten_red_35_caps_at_255", GraffitiColors::Brighten, Hex(0xD7172F), 35, Hex(0xFF7088)},
        ColorCase{"brighten_red_30", GraffitiColors::Brighten, Hex(0xD7172F), 30, Hex(0xFF637B)},
        ColorCase{"brighten_grey_35", GraffitiColors::Brighten, Hex(0x97999B), 35, Hex(0xF0F2F4)},
        ColorCase{"brighten_whole_amounts_add_exactly", GraffitiColors::Brighten, Hex(0x000000), 20, Hex(0x333333)},
        ColorCase{"brighten_keeps_transparency", GraffitiColors::Brighten, Hex(0x102030, 128), 10, Hex(0x293949, 128)},
        ColorCase{"brighten_zero", GraffitiColors::Brighten, Hex(0xD7172F), 0, Hex(0xD7172F)},
        ColorCase{"darken_zero", GraffitiColors::Darken, Hex(0xD7172F), 0, Hex(0xD7172F)},
        ColorCase{"darken_white_50", GraffitiColors::Darken, Hex(0xFFFFFF), 50, Hex(0x808080)},
        ColorCase{"darken_keeps_hue_and_saturation", GraffitiColors::Darken, Hex(0xFF8000), 50, Hex(0x804000)},
        ColorCase{"darken_red_25", GraffitiColors::Darken, Hex(0xD7172F), 25, Hex(0x971021)},
        ColorCase{"darken_below_zero_is_black", GraffitiColors::Darken, Hex(0xD7172F), 100, Hex(0x000000)},
        ColorCase{"darken_black", GraffitiColors::Darken, Hex(0x000000), 10, Hex(0x000000)},
        ColorCase{"darken_keeps_transparency", GraffitiColors::Darken, Hex(0xFFFFFF, 200), 50, Hex(0x808080, 200)}),
    [](const auto& info) { return std::string(info.param.name); });

struct ReadableCase {
  const char* name;
  fw::Color in;
  fw::Color out;
};
void PrintTo(const ReadableCase& c, std::ostream* os) { *os << c.name; }

class ComplementReadable : public ::testing::TestWithParam<ReadableCase> {};

TEST_P(ComplementReadable, IsBlackOnBrightAndWhiteOnDark) {
  EXPECT_EQ(Text(GraffitiColors::ComplementReadable(GetParam().in)), Text(GetParam().out));
}

// The accent red weighs (299 x 215 + 587 x 23 + 114 x 47) / 1000 = 83.1, below 128, so it gets
// white. The greys 128 and 127 pin the limit: 128 itself still counts as bright.
INSTANTIATE_TEST_SUITE_P(Cases, ComplementReadable,
                         ::testing::Values(ReadableCase{"surface", Hex(0xFEFEFE), Hex(0x000000)},
                                           ReadableCase{"pale_pink", Hex(0xFCDFE4), Hex(0x000000)},
                                           ReadableCase{"accent_red", Hex(0xD7172F), Hex(0xFFFFFF)},
                                           ReadableCase{"brightness_128", Hex(0x808080), Hex(0x000000)},
                                           ReadableCase{"brightness_127", Hex(0x7F7F7F), Hex(0xFFFFFF)},
                                           ReadableCase{"transparent_input_opaque_result", Hex(0xFEFEFE, 255),
                                                        Hex(0x000000)}),
                         [](const auto& info) { return std::string(info.param.name); });

// The settings are changed between calls without a new install, so a cached answer would fail
// here.
TEST(AccessibilitySettings, AreAskedOnEveryCall) {
  // The listener in the test program uninstalls the script after the test.
  auto services = fw::ScriptedServices::Install();
  EXPECT_FALSE(GraffitiColors::MacOS::IsReducedMotion());
  EXPECT_FALSE(GraffitiColors::MacOS::IsReducedTransparency());
  services->reduceMotion = true;
  EXPECT_TRUE(GraffitiColors::MacOS::IsReducedMotion());
  EXPECT_FALSE(GraffitiColors::MacOS::IsReducedTransparency());
  services->reduceTransparency = true;
  // Switched in opposite directions, so that reading the wrong one of the two would show.
  services->reduceMotion = false;
  EXPECT_FALSE(GraffitiColors::MacOS::IsReducedMotion());
  EXPECT_TRUE(GraffitiColors::MacOS::IsReducedTransparency());
}

}  // namespace
}  // namespace graffiti
