// The display information window on the engine tests' world: its columns
// before and after a grey calibration of the virtual display, the target
// rows, the language layouts, the display pop-up with two displays, the
// refreshes and the print commands' own windows.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "displayinfo/DisplayInfo.h"
#include "engine_env.h"
#include "fw/format.h"
#include "fw/services.h"
#include "fw/ui_testing.h"
#include "fw/locale_testing.h"
#include "globals/Globals.h"
#include "infowindows/Information.h"

namespace {

using engine_test::EngineTest;

// Splits at each line end and keeps what follows the last one, even when it is empty.
// "na\nna\nna\n" therefore gives four lines, the last one empty, and an empty text gives one empty
// line. The line counts in the tests below rely on this.
std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(text.substr(start, end - start));
  lines.push_back(text.substr(start));
  return lines;
}

// Every line of a column matches the pattern.
::testing::AssertionResult AllLinesMatch(const std::string& column, const std::string& pattern) {
  // regex_match needs the whole line to fit. A column that ends with a line end also has an empty
  // last line, so its pattern needs an empty alternative, as in "0\.\d{3}|".
  const std::regex re(pattern);
  for (const std::string& line : LinesOf(column))
    if (!std::regex_match(line, re)) return ::testing::AssertionFailure() << "\"" << line << "\" in \"" << column << "\"";
  return ::testing::AssertionSuccess();
}

// The eight value columns, in the order SetInfo writes them.
struct Columns {
  // Read fills these by position. They are all strings, so a changed order here or there would
  // still compile and would silently swap columns.
  std::string black, white, whiteX, whiteY, primariesX, primariesY, delta, gamma;
};

Columns Read(const Information& w) {
  return {w.m_TxtBlackLevel().Text(),      w.m_TxtLuminance().Text(),      w.m_TxtWhitePointXCtl().Text(),
          w.m_TxtWhitePointYCtl().Text(),  w.m_TxtPhosphorsXCtl().Text(),  w.m_TxtPhosphorsYCtl().Text(),
          w.m_TxtColorTempDeltaCtl().Text(), w.m_TxtGammaCtl().Text()};
}

class InformationTest : public EngineTest {
 protected:
  // Set in the constructor, which GoogleTest runs before SetUp.
  InformationTest() { translations_ = true; }
  void TearDown() override {
    fw::testing::CloseAllWindows();
    // gInfo is a plain pointer to a window that has just been closed, so it is cleared before the
    // base class takes the world down.
    Globals::gInfo = nullptr;
    EngineTest::TearDown();
  }
  // The window as the Information command makes it.
  std::shared_ptr<Information> Open() {
    auto window = fw::NewWindow<Information>();
    Globals::gInfo = window.get();
    return window;
  }
  // ASSERT_EQ needs a function that returns void, and on failure it leaves only this function.
  // Tests that depend on the calibration therefore check its flags or values themselves.
  void CalibrateGrey() { ASSERT_EQ(RunList(engine_test::kGreyList), 1); }
  static std::string Describe(const char* name) {
    return engine_test::Read(std::string(std::getenv("TAVREL_SOURCE_DIR")) + "/platform/sim/descriptions/" + name);
  }
};

TEST_F(InformationTest, AnUnmeasuredDisplayShowsNaWhereItHasNoValue) {
  const plugins::Lumtra& gamma = Globals::gGamma;
  gamma.SetTargetGamma(2.2);
  gamma.SetTargetWhitePoint(6500);
  // Any mode other than 1 hides the target luminance, so the middle row is "na" whatever level is
  // stored.
  gamma.Set(plugins::LumtraProperty::mLuminanceMode, 0);
  auto w = Open();
  const Columns c = Read(*w);
  EXPECT_EQ(c.black, "na\nna\nna");
  EXPECT_EQ(c.white, "na\nna\nna");
  // Only the target row has a value, since it depends on the target temperature and not on a
  // measurement. The other two rows wait for a calibration.
  EXPECT_TRUE(std::regex_match(c.whiteX, std::regex("na\n0\\.3\\d\\d\nna"))) << c.whiteX;
  // Each primary ends its line, the last one too, hence the line end after the third "na".
  EXPECT_EQ(c.primariesX, "na\nna\nna\n");
  EXPECT_EQ(c.primariesY, "") << "the y column carries no na lines";
  EXPECT_EQ(c.delta, "na\nna");
  // A target has no measured fit, so SetInfo writes 0 in the brackets. The calibrated row is a
  // bare "na" without a line end.
  EXPECT_EQ(c.gamma, "na\n2.20 (0.00)\nna");
}

TEST_F(InformationTest, TheTargetRowsFollowTheTargets) {
  const plugins::Lumtra& gamma = Globals::gGamma;
  // The first case shows all three targets. In the second, gamma 0 means native and mode 0 hides
  // the 120 that is set. In the third, -1 removes the white point, and the luminance stays "na"
  // although its mode is on, because no level is set.
  struct Case {
    double targetGamma;
    int64_t kelvin;  // -1: the display's native white
    int64_t luminanceMode;
    double whiteLevel;  // the user's target white, -1 for none
    const char* gammaRow;
    const char* whiteXRow;  // a pattern
    const char* whiteRow;
  } cases[] = {
      {2.2, 6500, 1, 120, "2.20 (0.00)", "0\\.3\\d\\d", "120.0"},
      {0, 6500, 0, 120, "Do Not Adjust", "0\\.3\\d\\d", "na"},
      {1.8, -1, 1, -1, "1.80 (0.00)", "na", "na"},
  };
  auto w = Open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gammaRow);
    gamma.SetTargetGamma(c.targetGamma);
    gamma.SetTargetWhitePoint(c.kelvin);
    gamma.Set(plugins::LumtraProperty::mLuminanceMode, c.luminanceMode);
    gamma.SetUserWhiteLuminance(c.whiteLevel);
    // An empty handle means the current display. With a single display the pop-up's choice is not
    // looked at, so each call refreshes the window.
    w->SetInfo(plugins::Lumtra());
    const Columns read = Read(*w);
    // Index 1 is the target row, between the uncalibrated and the calibrated one.
    EXPECT_EQ(LinesOf(read.gamma)[1], c.gammaRow);
    EXPECT_TRUE(std::regex_match(LinesOf(read.whiteX)[1], std::regex(c.whiteXRow))) << read.whiteX;
    EXPECT_EQ(LinesOf(read.white)[1], c.whiteRow);
  }
}

TEST_F(InformationTest, ACalibratedDisplayShowsItsNumbersInTheirFormatsInEveryLocale) {
  CalibrateGrey();
  const plugins::Lumtra& gamma = Globals::gGamma;
  ASSERT_EQ(gamma.HasBeenCalibrated(), 1);
  auto w = Open();
  const Columns english = Read(*w);
  EXPECT_TRUE(AllLinesMatch(english.white, R"(\d{1,3}\.\d|na)")) << english.white;
  EXPECT_TRUE(AllLinesMatch(english.black, R"(\d+\.\d\d|na)"));
  // The expected figure is the raw luminance, while SetInfo passes it through CurLumUnits, so this
  // holds only as long as the chosen unit leaves the number unchanged.
  EXPECT_EQ(LinesOf(english.white)[0], fw::Format(gamma.GetUncWhiteLumTrue(), "##0.0"));
  EXPECT_EQ(LinesOf(english.black)[0], fw::Format(gamma.GetUncorrectedBlackLuminance(), "#0.00"));
  EXPECT_TRUE(AllLinesMatch(english.whiteX, R"(0\.\d{3})")) << english.whiteX;
  EXPECT_TRUE(AllLinesMatch(english.whiteY, R"(0\.\d{3})")) << english.whiteY;
  // The empty alternative is for the line end after blue. The white-point columns have none and
  // need no such alternative.
  EXPECT_TRUE(AllLinesMatch(english.primariesX, R"(0\.\d{3}|)")) << english.primariesX;
  EXPECT_EQ(LinesOf(english.primariesY).size(), 4u) << "three lines, each ended";
  EXPECT_TRUE(AllLinesMatch(english.delta, R"(\d+\.\d|na)")) << english.delta;
  EXPECT_TRUE(AllLinesMatch(english.gamma, R"(\d\.\d\d \(\d\.\d\d\)|)")) << english.gamma;
  EXPECT_EQ(LinesOf(english.gamma).size(), 4u) << "three rows, the calibrated one ended";
  EXPECT_EQ(LinesOf(english.gamma)[3], "");
  double g = 0, fit = 0;
  gamma.GammaCalibrated(g, fit);
  // Both figures come from the same call that SetInfo makes, so the row must agree to the last
  // digit.
  EXPECT_EQ(LinesOf(english.gamma)[2], fw::Format(g, "#0.00") + " (" + fw::Format(fit, "#0.00") + ")");
  // The red primary as measured, normalised.
  plugins::XYZColor red;
  // The uncorrected red is the right source here because SetInfo changes to the corrected
  // primaries only once the display has been validated.
  gamma.GetUncorrectedRed(red);
  EXPECT_EQ(LinesOf(english.primariesX)[0], fw::Format(red.X / (red.X + red.Y + red.Z), "0.000"));

  // German writes a comma as the decimal mark, so a number formatted by the locale would differ
  // from the English columns.
  ASSERT_TRUE(fw::testing::UseGermanLocale(folder_));
  w->SetInfo(plugins::Lumtra());
  // The columns are copied before the locale is put back, and the comparisons then run under the
  // usual one.
  const Columns german = Read(*w);
  fw::testing::RestoreLocale();
  EXPECT_EQ(german.white, english.white);
  EXPECT_EQ(german.whiteX, english.whiteX);
  EXPECT_EQ(german.gamma, english.gamma);
}

TEST_F(InformationTest, AColourThatIsNoNumberShowsNa) {
  CalibrateGrey();
  const plugins::Lumtra& gamma = Globals::gGamma;
  // Without this flag the calibrated rows would be "na" anyway and the test would prove nothing.
  ASSERT_EQ(gamma.HasBeenCalibratedToTargetTemp(), 1);
  const double nan = std::nan("");
  // Normalising divides by X + Y + Z, so a NaN in the colour stays NaN in x and y and reaches the
  // check for finite values.
  gamma.SetCorrectedWhite(plugins::XYZColor{nan, nan, nan});
  auto w = Open();
  const Columns c = Read(*w);
  EXPECT_EQ(LinesOf(c.whiteX)[2], "na");
  EXPECT_EQ(LinesOf(c.whiteY)[2], "na");
  EXPECT_EQ(LinesOf(c.delta)[0], "na");
  // A NaN is not equal to -1, so the test for an unset value does not catch it; the check for a
  // finite number does.
  EXPECT_EQ(LinesOf(c.white)[2], "na");
}

TEST_F(InformationTest, TheWindowAndItsColumnsByLanguage) {
  // Left and width of the first column's heading and values, the second
  // column's, and the gamma column's left.
  struct Layout {
    int width, headingLeft, headingWidth, firstLeft, firstWidth, secondLeft, secondWidth, gammaLeft;
  };
  // Headings and values share their right edges: 134 + 55 and 144 + 45 both give 189, while 203 +
  // 45 and the gamma column's 150 + 98 give 248. The wide layout gives headings and values the
  // same left edge and width.
  constexpr Layout kForm{270, 134, 55, 144, 45, 203, 45, 150};
  constexpr Layout kWide{307, 155, 62, 155, 62, 225, 62, 155};
  struct Case {
    const char* language;
    const char* code;
    Layout layout;
    // The font size after the text has been fitted into its label; the Russian texts need one
    // point less than the other two.
    double fittedSize;
    int helpWidth;
  } cases[] = {
      {"", "", kForm, 13, 105},
      {"ru", "RUS", kWide, 12, 150},
      {"ja", "JPN", kWide, 13, 105},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    // The translation must be in place before the window is made. The first case has no language
    // and runs on the built-in texts, so it has to stay ahead of the others.
    if (*c.language) world_->UseTranslations(c.language, {{"QVN_21_Strings.kLanguage", c.code}});
    auto w = Open();
    const Layout& l = c.layout;
    EXPECT_EQ(w->Width(), l.width);
    EXPECT_EQ(w->Height(), Information::kHeight);
    EXPECT_FALSE(w->Resizable());
    EXPECT_EQ(w->StaticText18().Left(), l.headingLeft);
    EXPECT_EQ(w->StaticText18().Width(), l.headingWidth);
    for (const fw::Label* first :
         {&w->m_TxtBlackLevel(), &w->m_TxtWhitePointXCtl(), &w->m_TxtPhosphorsXCtl(), &w->m_TxtColorTempDeltaCtl()}) {
      EXPECT_EQ(first->Left(), l.firstLeft) << first->Name();
      EXPECT_EQ(first->Width(), l.firstWidth) << first->Name();
    }
    for (const fw::Label* second : {&w->StaticText19(), &w->m_TxtLuminance(), &w->m_TxtWhitePointYCtl(),
                                    &w->m_TxtPhosphorsYCtl()}) {
      // In the narrow layout the second heading is wider than its values: 193 + 55 = 248, the same
      // right edge as 203 + 45.
      EXPECT_EQ(second->Left(), second == &w->StaticText19() && l.width == 270 ? 193 : l.secondLeft) << second->Name();
      EXPECT_EQ(second->Width(), second == &w->StaticText19() && l.width == 270 ? 55 : l.secondWidth) << second->Name();
    }
    EXPECT_EQ(w->m_TxtGammaCtl().Left(), l.gammaLeft);
    EXPECT_EQ(w->m_TxtGammaCtl().Width(), 98);
    EXPECT_EQ(w->m_TxtGammaCtl().FontSize(), c.fittedSize);
    EXPECT_EQ(w->StaticText6().FontSize(), c.fittedSize);
    // SetInfo does not pass this heading to FitTextIntoArea, so it keeps 13 even where the row
    // labels shrink to 12.
    EXPECT_EQ(w->StaticText3().FontSize(), 13) << "headings keep their size";
    EXPECT_EQ(w->m_Help1().Width(), c.helpWidth);
    EXPECT_FALSE(w->m_Help1().Visible());
    w->Close();
  }
}

TEST_F(InformationTest, OneDisplayShowsItsNameTwoAPopUpThatChoosesTheDisplayShown) {
  auto w = Open();
  EXPECT_TRUE(w->m_TxtDisplayName().Visible());
  EXPECT_FALSE(w->m_selectMonitorControl().Visible());
  EXPECT_EQ(w->m_TxtDisplayName().Left(), 5);
  EXPECT_EQ(w->m_TxtDisplayName().Text(), DisplayInfo::GetValue(Globals::gGamma, "DisplayNameUser", ""));
  // The pop-up is filled even with one display, when it is hidden.
  EXPECT_EQ(w->m_selectMonitorControl().RowCount(), 1);
  w->Close();

  StartWorld(Describe("two-displays.json"));
  // Calibrating only one of the two displays makes their columns differ, so the text shows which
  // display is in view.
  CalibrateGrey();  // the first display
  auto two = Open();
  ASSERT_TRUE(two->m_selectMonitorControl().Visible());
  EXPECT_FALSE(two->m_TxtDisplayName().Visible());
  ASSERT_EQ(two->m_selectMonitorControl().RowCount(), 2);
  EXPECT_EQ(two->m_selectMonitorControl().ListIndex(), Globals::gGammaTracker.GetCurrentGammaIndex());
  const Columns calibrated = Read(*two);
  EXPECT_NE(LinesOf(calibrated.gamma)[0], "na");

  // With two displays the indices are 0 and 1, so 1 minus the current one is the other.
  const int other = 1 - static_cast<int>(Globals::gGammaTracker.GetCurrentGammaIndex());
  fw::testing::ChooseRow(two->m_selectMonitorControl(), other);
  const Columns shown = Read(*two);
  EXPECT_EQ(LinesOf(shown.gamma)[0], "na") << "the other display was never measured";
  // The name label is hidden behind the pop-up but still follows the display shown.
  EXPECT_EQ(two->m_TxtDisplayName().Text(),
            DisplayInfo::GetValue(Globals::gGammaTracker.GetGammaObject(other), "DisplayNameUser", ""));
  // A refresh of the current display leaves the display the user chose.
  two->SetInfo(plugins::Lumtra());
  // The call had no effect: with several displays and no display given, SetInfo returns early when
  // the pop-up's row is not the current display.
  EXPECT_EQ(Read(*two).gamma, shown.gamma);
  EXPECT_EQ(Globals::gGammaTracker.GetCurrentGammaIndex(), 1 - other) << "the view changes, not the display";

  // A row whose display has gone shows the current display.
  two->m_selectMonitorControl().AddRow("gone");
  // Rows 0 and 1 are the two displays, so the added row has index 2 and no display behind it. The
  // unmeasured display was in view until now, so the calibrated figures prove that the view
  // changed.
  fw::testing::ChooseRow(two->m_selectMonitorControl(), 2);
  EXPECT_EQ(Read(*two).gamma, calibrated.gamma);
}

TEST_F(InformationTest, ThePopUpIsFilledByItsOpenHandlerOnceWhenTheWindowOpens) {
  StartWorld(Describe("two-displays.json"));
  // Made directly and not through NewWindow, so the object exists without having been opened.
  const auto made = std::make_shared<Information>();
  EXPECT_TRUE(made->m_selectMonitorControl().onOpening) << "the pop-up's Open has its handler";
  EXPECT_EQ(made->m_selectMonitorControl().RowCount(), 0) << "nothing is filled before the window opens";
  auto w = Open();
  ASSERT_EQ(w->m_selectMonitorControl().RowCount(), 2);
  // The extra row gives a second filling away: rows added again would make more than 3, and a
  // cleared and refilled list would have 2.
  w->m_selectMonitorControl().AddRow("extra");
  w->Hide();
  w->Show();
  EXPECT_EQ(w->m_selectMonitorControl().RowCount(), 3) << "showing again does not fill it again";
}

TEST_F(InformationTest, APrintCommandsWindowLeavesTheUsersWindowInPlace) {
  // The "%n" stands for the page number; the first page is looked for below as page-1.pdf.
  services_->printFile = folder_ + "/page-%n.pdf";
  app_->DoMenuItemInformation();
  // Remembered as a plain pointer, so that the later checks can tell the same window from a new
  // one.
  auto* user = dynamic_cast<Information*>(Globals::gInfo);
  ASSERT_NE(user, nullptr);
  EXPECT_TRUE(user->Visible());
  app_->DoMenuItemInformation();
  EXPECT_EQ(Globals::gInfo, user) << "a second command reuses the window";

  app_->PrintInformation();
  // Printing must not leave gInfo on a window of its own, or later refreshes would miss the one
  // the user sees.
  EXPECT_EQ(Globals::gInfo, user);
  EXPECT_TRUE(std::filesystem::exists(folder_ + "/page-1.pdf"));

  // A text that SetInfo never writes, so any refresh is sure to change it.
  user->m_TxtGammaCtl().SetText("stale");
  app_->RefreshInformation();
  EXPECT_NE(user->m_TxtGammaCtl().Text(), "stale") << "a refresh reaches the user's window";
  fw::testing::CloseAsUser(*user);
  // Pending events are handled first, so that whatever the closing set off has run before gInfo is
  // checked.
  fw::testing::ProcessEvents();
  EXPECT_EQ(Globals::gInfo, nullptr);
}

}  // namespace
