// The profile overview's comparison: the two pop-ups of installed profiles
// this system made, the reference-space choices and the chart they redraw,
// with pixel probes of the picture. Offscreen, with display profiles in the
// test's own user profile folder.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>
#include <string>

#include "colour/gamut_chart.h"
#include "colour/gamut_coverage.h"
#include "fw/picture.h"
#include "fw/services.h"
#include "fw/ui_testing.h"
#include "globals/AppServices.h"
#include "icc_env.h"
#include "texts/Vask3_10_Strings.h"
#include "wizard_env.h"
#include "wizardpages/CAL_ProfileOverview.h"
#include "wizardpages/RegisterPages.h"

namespace {

using wizard_test::WizardTest;

// All three triangles share the blue corner (0.15, 0.06), so probes tell them apart by the sides
// that run to red and green. Wide's values are written into a profile and later used again as the
// corners expected in the chart.
const Types::xyColor kWideRed{0.68, 0.31}, kWideGreen{0.25, 0.68}, kWideBlue{0.15, 0.06};
const Types::xyColor kSRGBRed{0.64, 0.33}, kSRGBGreen{0.30, 0.60}, kSRGBBlue{0.15, 0.06};
const Types::xyColor kP3Red{0.68, 0.32}, kP3Green{0.265, 0.69}, kP3Blue{0.15, 0.06};

// Turns a chromaticity into XYZ of luminance Y; y must not be 0. For kWideRed and Y = 20, X is
// 0.68 / 0.31 * 20 = 43.9 and Z is 0.01 / 0.31 * 20 = 0.65. Any Y gives back the same x and y.
XYZColor At(const Types::xyColor& c, double Y) { return {c.x / c.y * Y, Y, (1 - c.x - c.y) / c.y * Y}; }

// A test writes its profiles first and then calls Reach, because the page fills its pop-ups and
// draws its first chart on the way in. Profiles written later would not be in the lists that the
// tests examine.
class Comparison : public WizardTest {
 protected:
  std::string Description() const override { return test_world::Description(1.0); }
  void SetUp() override {
    WizardTest::SetUp();
    wizardpages::RegisterPages();
    scripted_ = fw::ScriptedServices::Install();
  }

  // "Wide" current, "Basic" (sRGB) beside it, "Plain" without primaries.
  void WriteProfiles() {
    widePath_ = icc_test::WriteProfile("Wide.icc", icc_test::Uncorrected(kWideRed, kWideGreen, kWideBlue), true);
    basicPath_ = icc_test::WriteProfile("Basic.icc", icc_test::UncorrectedSRGB());
    icc_test::WriteProfile("Plain.icc", std::nullopt);
  }

  // Leaves page 22 through WP_Go, so the overview is entered by a real page change before its
  // chart is examined. The cast checks that page 23 is the overview and gives the tests its
  // members.
  CAL_ProfileOverview& Reach() {
    Open();
    wizard_->Show();
    wizard_->sheet.SetValue(22);
    wizard_->sheet.CurrentPage()->WP_Go(23);
    auto* page = dynamic_cast<CAL_ProfileOverview*>(wizard_->sheet.CurrentPage());
    EXPECT_NE(page, nullptr);
    return *page;
  }

  // Picks a row of a profile pop-up as the user does.
  void Choose(fw::BevelButton& combo, const std::string& text) {
    // The row is found by its text, since the tests fix no order for the rows. The answer ("row0"
    // for the first row) must be queued before the click that opens the menu. An unknown text
    // fails the test without any click.
    for (int row = 0; row < combo.MenuRowCount(); ++row)
      if (combo.MenuRowText(row) == text) {
        scripted_->QueueDialogAnswer("row" + std::to_string(row));
        fw::testing::Click(combo);
        return;
      }
    ADD_FAILURE() << "no row " << text;
  }

  // Whether the middle of each side of the triangle shows the colour, within
  // two pixels (the pen of a side lies beside its path).
  template <class Is>
  bool Edges(const CAL_ProfileOverview& page, const Types::xyColor& r, const Types::xyColor& g,
             const Types::xyColor& b, Is is) const {
    // The plot area is taken at the page's own scale factor, so the same chromaticities can be
    // probed at each chart size.
    const ::GamutChart::PlotArea plot = ::GamutChart::PlotArea::At(page.m_scaleFactor);
    const auto mid = [&](const Types::xyColor& p, const Types::xyColor& q) {
      const int x = static_cast<int>(std::floor(plot.X((p.x + q.x) / 2)));
      const int y = static_cast<int>(std::floor(plot.Y((p.y + q.y) / 2)));
      // Looks at a square of 5 by 5 pixels around the midpoint and stops at the first match.
      for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx)
          if (is(page.FilledGamut.Pixel(x + dx, y + dy))) return true;
      return false;
    };
    // All three sides must show the colour for true, so a single side without it is enough for
    // false.
    return mid(r, g) && mid(r, b) && mid(g, b);
  }
  // The three colour tests exclude each other: a channel counts as full above 200 and as dark
  // below 70, and a blend in between matches none of them.
  static bool IsRed(fw::Color c) { return c.red > 200 && c.green < 70 && c.blue < 70; }
  static bool IsBlue(fw::Color c) { return c.blue > 200 && c.red < 70 && c.green < 70; }
  static bool IsBlack(fw::Color c) { return c.red < 70 && c.green < 70 && c.blue < 70; }

  std::shared_ptr<fw::ScriptedServices> scripted_;
  std::string widePath_, basicPath_;
};

using ProfileComparison = Comparison;
using GamutChart = Comparison;

TEST_F(ProfileComparison, ThePopupsListTheSystemsProfilesAndTheFirstSelectsTheCurrentOne) {
  WriteProfiles();
  CAL_ProfileOverview& page = Reach();
  // Three profiles are installed but two rows are expected, as "Plain" carries no primaries. The
  // names are compared as sets, so the order of the rows is left open.
  for (const fw::BevelButton* combo : {&page.CurrentDisplayProfilesCombo, &page.SecondDisplayProfilesCombo}) {
    ASSERT_EQ(combo->MenuRowCount(), 2);
    EXPECT_EQ((std::set<std::string>{combo->MenuRowText(0), combo->MenuRowText(1)}),
              (std::set<std::string>{"Wide", "Basic"}));
  }
  ASSERT_EQ(page.m1stDisplayProfile.size(), 2u);
  // The menu value is a row number, with -1 for no choice, so it has to be checked before it is
  // used as an index into the list of files.
  const int chosen = page.CurrentDisplayProfilesCombo.MenuValue();
  ASSERT_GE(chosen, 0);
  EXPECT_EQ(page.CurrentDisplayProfilesCombo.MenuRowText(chosen), "Wide");
  EXPECT_EQ(page.m1stDisplayProfile[chosen].Name(), "Wide.icc") << "row k's file is entry k";
  EXPECT_EQ(page.CurrentDisplayProfilesCombo.Caption(), "Wide");
  EXPECT_EQ(page.SecondDisplayProfilesCombo.MenuValue(), -1);
  EXPECT_EQ(page.SecondDisplayProfilesCombo.Caption(), "");
  // The current profile is drawn against sRGB, its figure shown.
  EXPECT_TRUE(page.ProfileCheckBox1.Value());
  EXPECT_TRUE(Edges(page, kWideRed, kWideGreen, kWideBlue, IsRed));
  EXPECT_TRUE(Edges(page, kSRGBRed, kSRGBGreen, kSRGBBlue, IsBlack));
  EXPECT_TRUE(page.PercentAdobeRGBText1.Visible());
  EXPECT_FALSE(page.PercentAdobeRGBText2.Visible());
  EXPECT_EQ(wizard_->next.Caption(), "Quit");
}

TEST_F(ProfileComparison, ChoosingP3DrawsItsTriangleAndFigureAndTheLabelChoosesToo) {
  WriteProfiles();
  CAL_ProfileOverview& page = Reach();
  fw::testing::Click(page.DCIP3Label, 5, 10);
  EXPECT_TRUE(page.GamutRadio(3).Value());
  EXPECT_FALSE(page.GamutRadio(0).Value());
  EXPECT_TRUE(Edges(page, kP3Red, kP3Green, kP3Blue, IsBlack));
  // The calculation numbers P3 as 4 while its radio button has index 3. The luminances 20, 70 and
  // 10 serve only to form XYZ values, since At keeps the chromaticity for any luminance.
  const std::string expected =
      std::to_string(ColorSpaces::PercentOfColorspace_xy(4, At(kWideRed, 20), At(kWideGreen, 70), At(kWideBlue, 10))) +
      "% of P3";
  EXPECT_EQ(page.PercentAdobeRGBText1.Text(), expected);
  // A press on the label of the space chosen already draws nothing anew.
  page.FilledGamut = fw::Picture();
  fw::testing::Click(page.DCIP3Label, 5, 10);
  EXPECT_TRUE(page.FilledGamut.IsNil());
  // Another space's label does fill the emptied picture, which shows that the nil check above
  // would have noticed a redraw.
  fw::testing::Click(page.NTSCLabel, 5, 10);
  EXPECT_FALSE(page.FilledGamut.IsNil());
  EXPECT_TRUE(page.GamutRadio(1).Value());
}

TEST_F(ProfileComparison, TheSecondProfileTicksItsBoxAndNoOtherProfileTakesItAway) {
  WriteProfiles();
  CAL_ProfileOverview& page = Reach();
  EXPECT_FALSE(page.ProfileCheckBox2.Value());
  Choose(page.SecondDisplayProfilesCombo, "Basic");
  EXPECT_TRUE(page.ProfileCheckBox2.Value());
  EXPECT_EQ(page.SecondDisplayProfilesCombo.Caption(), "Basic");
  EXPECT_TRUE(Edges(page, kSRGBRed, kSRGBGreen, kSRGBBlue, IsBlue)) << "blue over the black sRGB triangle";
  EXPECT_TRUE(Edges(page, kWideRed, kWideGreen, kWideBlue, IsRed));
  EXPECT_TRUE(page.PercentAdobeRGBText2.Visible());

  // Only the caption is changed here, and the redraw asked for by hand then drops the blue
  // triangle and the second figure. This lets the black reference triangle, which has the same
  // corners as Basic, show again.
  page.SecondDisplayProfilesCombo.SetCaption(Vask3_10_Strings::IDS_TEXT_NoOtherProfile());
  page.FillGamut();
  EXPECT_TRUE(Edges(page, kSRGBRed, kSRGBGreen, kSRGBBlue, IsBlack));
  EXPECT_FALSE(page.PercentAdobeRGBText2.Visible());
  // Both boxes off: only the reference triangle, no figures.
  page.ProfileCheckBox1.SetValue(false);
  // No FillGamut call comes before this probe: the change of the check box has to redraw the chart
  // by itself.
  EXPECT_FALSE(Edges(page, kWideRed, kWideGreen, kWideBlue, IsRed));
  EXPECT_FALSE(page.PercentAdobeRGBText1.Visible());
}

TEST_F(ProfileComparison, AProfileThatCannotBeReadIsNeverDrawnWithTheDataOfAnother) {
  WriteProfiles();
  CAL_ProfileOverview& page = Reach();
  // Basic is read successfully first, so that valid second primaries are in memory when the next
  // read fails.
  Choose(page.SecondDisplayProfilesCombo, "Basic");
  ASSERT_TRUE(page.PercentAdobeRGBText2.Visible());
  // Listed when the pop-ups were filled, cut short since.
  std::filesystem::resize_file(widePath_, 100);
  Choose(page.SecondDisplayProfilesCombo, "Wide");
  EXPECT_EQ(page.SecondDisplayProfilesCombo.Caption(), "Wide");
  EXPECT_FALSE(page.mPoints2Valid);
  EXPECT_FALSE(Edges(page, kSRGBRed, kSRGBGreen, kSRGBBlue, IsBlue)) << "not Basic's primaries under Wide's name";
  EXPECT_FALSE(page.PercentAdobeRGBText2.Visible());
  EXPECT_TRUE(Edges(page, kWideRed, kWideGreen, kWideBlue, IsRed)) << "the first profile was read before";
}

TEST_F(ProfileComparison, ARowOutsideTheListReadsNothing) {
  WriteProfiles();
  CAL_ProfileOverview& page = Reach();
  Choose(page.SecondDisplayProfilesCombo, "Basic");
  const XYZColor red = page.mRedPoint2;
  // These are the nearest rows on either side of the valid range: with two profiles listed, -1 and
  // 2.
  for (const int row : {-1, static_cast<int>(page.m2ndDisplayProfile.size())}) {
    SCOPED_TRACE(row);
    page.SecondDisplayProfilesCombo_Action(row);
    EXPECT_FALSE(page.mPoints2Valid);
    EXPECT_EQ(page.mRedPoint2.X, red.X) << "nothing read";
    EXPECT_FALSE(page.PercentAdobeRGBText2.Visible());
  }
}

TEST_F(ProfileComparison, WithoutTheSystemsProfilesTheChartStillShowsTheReference) {
  // The only profile is the current one but has no primaries, so being assigned to the display
  // does not bring it into the pop-up.
  icc_test::WriteProfile("Plain.icc", std::nullopt, true);
  CAL_ProfileOverview& page = Reach();
  EXPECT_EQ(page.CurrentDisplayProfilesCombo.MenuRowCount(), 0);
  EXPECT_TRUE(page.m1stDisplayProfile.empty());
  EXPECT_EQ(page.CurrentDisplayProfilesCombo.Caption(), "");
  EXPECT_TRUE(Edges(page, kSRGBRed, kSRGBGreen, kSRGBBlue, IsBlack));
  EXPECT_FALSE(page.PercentAdobeRGBText1.Visible());
}

TEST_F(ProfileComparison, PaintingBeforeAnyChartFillsWhite) {
  // This page is only constructed, never opened in a sheet, so it is still initializing and has no
  // picture.
  CAL_ProfileOverview unopened;
  ASSERT_TRUE(unopened.FilledGamut.IsNil());
  fw::Picture canvas(40, 30);
  // The canvas gets another colour first, so white found afterwards can only come from the paint
  // handler. The probes take two opposite corners and a point in the middle, to show that the
  // whole area is filled.
  canvas.GetGraphics().SetDrawingColor(fw::ColorFromHex(0x123456));
  canvas.GetGraphics().FillRectangle(0, 0, 40, 30);
  unopened.GamutIcon_Paint(canvas.GetGraphics());
  for (const auto& [x, y] : {std::pair{0, 0}, {39, 29}, {20, 15}})
    EXPECT_EQ(canvas.Pixel(x, y), fw::ColorFromHex(0xFFFFFF));
  unopened.FillGamut();
  EXPECT_TRUE(unopened.FilledGamut.IsNil()) << "nothing while the page is still opening";
}

TEST_F(GamutChart, TheScaleChoosesTheSizePlotAreaAndBackground) {
  WriteProfiles();
  // The factors lie close to the steps: 1.5 still gives 1 and 1.75 gives 2, while 2.999 stays at 2
  // and only 3.0 gives 3. The choice is therefore not plain rounding.
  const struct {
    double factor;
    int64_t s;
    const char* file;
  } cases[] = {{1.5, 1, "CIE_Chart_light.png"},
               {1.75, 2, "CIE_Chart_light@2x.png"},
               {2.999, 2, "CIE_Chart_light@2x.png"},
               {3.0, 3, "CIE_Chart_light@3x.png"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.factor);
    EXPECT_STREQ(::GamutChart::ForFactor(c.factor).background, c.file);
    // Each factor needs a newly opened wizard: the previous one is closed and the display
    // description replaced before Reach opens the next.
    if (wizard_) wizard_->Close();
    world().UseDescription(test_world::Description(c.factor));
    CAL_ProfileOverview& page = Reach();
    ASSERT_EQ(page.m_scaleFactor, c.s);
    // The picture grows with the whole-number scale, not with the raw factor: 1.75 gives 808 by
    // 800 pixels.
    EXPECT_EQ(page.FilledGamut.Width(), 404 * c.s);
    EXPECT_EQ(page.FilledGamut.Height(), 400 * c.s);
    EXPECT_TRUE(Edges(page, kWideRed, kWideGreen, kWideBlue, IsRed));
    // The background's corner lies at the plot area's corner.
    const std::optional<fw::FolderItem> resources = Globals::ResourcesFolder();
    ASSERT_TRUE(resources);
    const fw::Picture background = fw::Picture::Open(resources->Child(c.file));
    const ::GamutChart::PlotArea plot = ::GamutChart::PlotArea::At(c.s);
    ASSERT_EQ(background.Width(), static_cast<int>(327 * c.s));
    fw::Color chart = page.FilledGamut.Pixel(static_cast<int>(plot.left), static_cast<int>(plot.top));
    fw::Color picture = background.Pixel(0, 0);
    // Alpha is set equal on both sides, so only the colour channels are compared.
    chart.alpha = picture.alpha = 0;
    EXPECT_EQ(chart, picture);
    // One pixel to the left the chart is still white. Together with the matching corner this fixes
    // the background's left edge to the pixel.
    EXPECT_EQ(page.FilledGamut.Pixel(static_cast<int>(plot.left) - 1, static_cast<int>(plot.top)),
              fw::ColorFromHex(0xFFFFFF));
  }
}

TEST_F(GamutChart, TheMarkersSitOnThePrimariesWithTheirOffsets) {
  WriteProfiles();
  CAL_ProfileOverview& page = Reach();
  // ScaleXY takes no scale factor, so its positions fit the picture only at scale 1.
  ASSERT_EQ(page.m_scaleFactor, 1);
  const struct {
    const char* name;
    Types::xyColor at;
    double offset;
  } markers[] = {{"Blue_Primary", kWideBlue, 2}, {"Green_Primary", kWideGreen, 3}, {"Red_Primary", kWideRed, 0}};
  for (const auto& m : markers) {
    SCOPED_TRACE(m.name);
    const fw::Picture marker = fw::PictureOpenFromApp(m.name);
    ASSERT_FALSE(marker.IsNil());
    // For blue (0.15, 0.06) this gives column 39 + 0.15 * 408.75 = 100.3 and row 383 - 0.06 *
    // 407.8 = 358.5. The marker is centred there and then moved 2 pixels right and down.
    const XYZColor p = CAL_ProfileOverview::ScaleXY(m.at);
    const double left = p.X - marker.Width() / 2.0 + m.offset, top = p.Y - marker.Height() / 2.0 + m.offset;
    // Every opaque pixel of the marker shows where the marker was drawn.
    int compared = 0, equal = 0;
    for (int y = 1; y < marker.Height() - 1; ++y)
      for (int x = 1; x < marker.Width() - 1; ++x) {
        const fw::Color want = marker.Pixel(x, y);
        // An alpha of 0 means opaque in this colour type, so every other pixel, blended with the
        // chart beneath, is passed over.
        if (want.alpha != 0) continue;
        fw::Color got = page.FilledGamut.Pixel(static_cast<int>(std::lround(left + x)),
                                               static_cast<int>(std::lround(top + y)));
        ++compared;
        equal += std::abs(got.red - want.red) < 40 && std::abs(got.green - want.green) < 40 &&
                 std::abs(got.blue - want.blue) < 40;
      }
    // Without a minimum number of compared pixels, a marker with hardly any opaque ones would
    // prove nothing. Of 50 compared pixels, more than 45 must match, which leaves room for
    // blending when the marker lands between whole pixels.
    ASSERT_GT(compared, 10);
    EXPECT_GT(equal, compared * 9 / 10);
  }
}

}  // namespace
