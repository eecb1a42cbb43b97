// The colour-temperature preset sheet (the kelvin value it names for each
// kind of target, its records, the keys it ignores, its picture), the RGB
// controls warning (the preference it stores) and the switch sheet's OK.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "colour/conversions.h"
#include "displaysetup/modalDisplayChange.h"
#include "displaysetup/modalLCDRGBWarning.h"
#include "displaysetup/modalResetKelvin.h"
#include "fw/ui_testing.h"
#include "globals/Globals.h"
#include "prefs/XmlPreferences.h"
#include "sheet_fixture.h"
#include "toolkit/button.h"

namespace {

using sheet_fixture::Sheets;

constexpr const char* kFirstParagraph = "This display has presets for adjusting Color Temperature (White Point).\r\r";

// Built apart from the sheet's own text and compared exactly, so a change of wording there has to
// be made here too.
std::string Instructions(const std::string& kelvin) {
  return std::string(kFirstParagraph) +
         "Set the Color Temperature control on the display to the preset that matches the desired White Point of " +
         kelvin + "K. If an exact match is not available then choose the next higher setting.";
}

// Scales the colour to Y = 1: x = 0.313, y = 0.329 gives about X = 0.951 and Z = 1.088. It divides
// by y, so y must not be 0.
plugins::XYZColor Chromaticity(double x, double y) { return plugins::XYZColor{x / y, 1.0, (1.0 - x - y) / y}; }

TEST_F(Sheets, PresetSheetNamesTheTargetTemperature) {
  const plugins::XYZColor d65ish = Chromaticity(0.313, 0.329);
  // The cast drops the fraction, as the sheet is expected to. This value comes from the project's
  // own conversion, so the two bounds below keep a broken conversion from passing merely because
  // both sides agree.
  const auto expected = static_cast<int64_t>(ColorSpaces::XYZ2KelvinValue(::XYZColor{d65ish.X, d65ish.Y, d65ish.Z}));
  ASSERT_GT(expected, 6400);
  ASSERT_LT(expected, 6600);
  struct Case {
    const char* what;
    // When empty, the white below is set instead. The code -1 gives no temperature to print, and
    // the sheet must then name 6500.
    std::optional<int64_t> code;   // the target temperature, or:
    plugins::XYZColor white;       // the target white
    std::string named;
  } cases[] = {
      {"6500 K", 6500, {}, "6500"},
      {"5000 K", 5000, {}, "5000"},
      {"native", -1, {}, "6500"},
      {"chromaticity", std::nullopt, d65ish, std::to_string(expected)},
      {"degenerate white", std::nullopt, {1.5, 0.0, -0.5}, "6500"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.code) {
      Globals::gGamma.SetTargetWhitePoint(*c.code);
    } else {
      Globals::gGamma.SetTargetWhitePoint(c.white);
      // A kelvin value of 0 shows that no code from an earlier case lingers, so the sheet has to
      // work from the white. The white with Y = 0 has no usable temperature, and 6500 is expected
      // for it.
      ASSERT_EQ(Globals::gGamma.GetTargetKelvin(), 0);
    }
    auto& preset = Show(std::make_unique<modalResetKelvin>());
    EXPECT_EQ(preset.content().Text(), Instructions(c.named));
    EXPECT_EQ(preset.header().Text(), "Adjust Color Temperature Preset");
    EXPECT_EQ(preset.subheader().Text(), "On your display adjust to the desired white point ");
    CloseSheet();
  }
}

// Casting NaN or an out-of-range double to an integer is undefined in C++, so these values need
// answers of their own. A fraction is cut, not rounded (6501.9 gives 6501), NaN gives the native
// value, and 1e300 and the infinities land on the nearest end of the int64_t range.
TEST_F(Sheets, WholeKelvinIsDefinedForEveryValue) {
  struct Case {
    double value;
    int64_t whole;
  } cases[] = {
      {6501.9, 6501},
      {std::nan(""), modalResetKelvin::kNativeKelvin},
      {std::numeric_limits<double>::infinity(), std::numeric_limits<int64_t>::max()},
      {-std::numeric_limits<double>::infinity(), std::numeric_limits<int64_t>::min()},
      {1e300, std::numeric_limits<int64_t>::max()},
  };
  for (const Case& c : cases) EXPECT_EQ(modalResetKelvin::WholeKelvin(c.value), c.whole) << c.value;
}

// The fixture's handler only records an action and leaves the sheet open, so Cancel and OK can
// both be clicked on one sheet. TakeRecords empties the list, so the second comparison sees the
// clicks alone.
TEST_F(Sheets, PresetSheetAnswersOnlyThroughItsButtons) {
  Globals::gGamma.SetTargetWhitePoint(int64_t{5000});
  auto& preset = Show(std::make_unique<modalResetKelvin>());
  Press("\r");
  Press("\x1b");
  EXPECT_EQ(TakeRecords(), std::vector<std::string>{});
  ClickOn(preset.buttonCancel());
  ClickOn(preset.buttonOK());
  EXPECT_EQ(TakeRecords(), (std::vector<std::string>{R"({"action":false})", R"({"action":true})"}));
  // The picture is drawn: its red mark in the middle of the second tile.
  const auto& icon = preset.iconKelvin();
  ASSERT_FALSE(icon.Icon().IsNil());
  // Multiplying before dividing matters in integers, as 39 / 120 alone is 0. The point scales with
  // the control: a width of 60 gives 60 * 39 / 120 = 19.
  EXPECT_EQ(PixelOf(icon, icon.Width() * 39 / 120, icon.Height() * 41 / 120), fw::ColorFromHex(0xE4002B));
  EXPECT_EQ(PixelOf(preset.buttonOK(), 10, preset.buttonOK().Height() / 2), TavrelUI::OmbrixButton::kRed);
  CloseSheet();
}

class RGBWarning : public Sheets {
 protected:
  void SetUp() override {
    Sheets::SetUp();
    Globals::gNewPrefs = std::make_shared<XmlPreferences>("Tavrel", "Tavrel X2", "Preferences.xml");
    Globals::gNewPrefs->SetValue("showRGBSliders", false);
  }
  void TearDown() override {
    // The preferences are global and would outlive this test, so they are dropped before the base
    // fixture is taken down.
    Globals::gNewPrefs = nullptr;
    Sheets::TearDown();
  }
  // What a fresh reading of the preference file holds under the key.
  static std::string Stored() {
    // A second object sees what has reached the file; a value held only in gNewPrefs's memory
    // would not show.
    XmlPreferences fresh("Tavrel", "Tavrel X2", "Preferences.xml");
    return fresh.GetValue(modalLCDRGBWarning::kDontShowAgainKey);
  }
};

TEST_F(RGBWarning, OKStoresTheBoxAndRaisesActionTrue) {
  EXPECT_EQ(Stored(), "");
  // The order matters. The first pass starts with nothing stored and leaves True; the second
  // starts from that True and proves that an unticked box writes False over it. The box must open
  // unticked both times, whatever is stored.
  for (const bool tick : {true, false}) {
    SCOPED_TRACE(tick);
    auto& warning = Show(std::make_unique<modalLCDRGBWarning>());
    EXPECT_EQ(warning.subheader().Text(),
              "You have an LCD display with RGB controls. \n\nAdjusting these controls on some displays, especially "
              "lower-quality panels, may result in unacceptable calibration results such as an overall color cast. "
              "\n\nIf you adjust the RGB controls and the resulting calibration is not acceptable, please reset the "
              "display to 'Factory Defaults' and do not mark the 'RGB Sliders' checkbox here in the 'Identify "
              "Controls' section. If 'Color Temperature Presets' are available for your display, use that control "
              "instead.");
    EXPECT_EQ(warning.dontShowOption().Text(), "Don't show this message again");
    EXPECT_FALSE(warning.dontShowOption().Value());
    if (tick) {
      fw::testing::Click(warning.dontShowOption(), 10, warning.dontShowOption().Height() / 2);
      fw::testing::ProcessEvents();
      ASSERT_TRUE(warning.dontShowOption().Value());
    }
    fw::testing::Click(warning.Surface(), 4, 4);
    fw::testing::ProcessEvents();
    Press("\r");
    Press("\x1b");
    EXPECT_EQ(TakeRecords(), std::vector<std::string>{}) << "the keys raise nothing";
    EXPECT_EQ(Stored(), tick ? "" : "True") << "the box alone stores nothing";
    EXPECT_EQ(PixelOf(warning.buttonOK(), 10, warning.buttonOK().Height() / 2), TavrelUI::OmbrixButton::kRed);
    fw::testing::Click(warning.buttonOK());
    fw::testing::ProcessEvents();
    EXPECT_EQ(TakeRecords(), std::vector<std::string>{R"({"action":true})"});
    EXPECT_EQ(Stored(), tick ? "True" : "False");
    CloseSheet();
  }
}

TEST_F(Sheets, SwitchSheetOKIsFocusedAndDrawnRed) {
  auto& question = Show(std::make_unique<modalDisplayChange>(Globals::gGamma));
  // Show gives the focus to the content as a whole, so this holds only if the sheet passes it on
  // to OK.
  EXPECT_TRUE(question.buttonOK().HasFocus());
  EXPECT_EQ(PixelOf(question.buttonOK(), 10, question.buttonOK().Height() / 2), TavrelUI::OmbrixButton::kRed);
  CloseSheet();
}

}  // namespace
