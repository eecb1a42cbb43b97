// The gamut section on a virtual display of each backing scale (1, 2, 3):
// the chart point mapping, the picture sizes, pixel probes of a reference
// outline in its label's colour, of the measured triangle and of each
// primary's marker, the coverage labels and their line, a box ticked later
// and the rating.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "analysis/globals.h"
#include "analysis_report/wndReport.h"
#include "colour/gamut_coverage.h"
#include "colour/math_utils.h"
#include "test_world/world.h"

namespace {

XYZColor At(double x, double y, double Y) { return {x / y * Y, Y, (1 - x - y) / y * Y}; }

int Distance(fw::Color a, fw::Color b) {
  return std::max({std::abs(a.red - b.red), std::abs(a.green - b.green), std::abs(a.blue - b.blue)});
}

std::string Description(int scale) {
  return R"({"displays": [{"id": 1, "connector": "SIM-1", "main": true,
    "bounds": {"x": 0, "y": 0, "width": 1600, "height": 1000}, "scale": )" +
         std::to_string(scale) + R"(,
    "edid": {"vendor": "TVR", "product": 4097, "serial": 2001, "name": "Tavrel Sim"},
    "model": {"black": 0.3, "peak": 180, "response": {"gamma": 2.2}}}]})";
}

// A display well inside sRGB, so that its edges stay clear of the references'.
const XYZColor kRed = At(0.60, 0.36, 40), kGreen = At(0.33, 0.55, 120), kBlue = At(0.16, 0.09, 15);

TEST(GamutScaleTest, ChartPointsAndTheScaleChoice) {
  const struct {
    Types::xyColor in, out;
  } points[] = {{{0, 0}, {39, 383}}, {{0.64, 0.33}, {300.6, 248.43333333333334}}, {{0.8, 0.9}, {366, 16}}};
  for (const auto& p : points) {
    const Types::xyColor got = wndReport::ScaleXY(p.in);
    EXPECT_NEAR(got.x, p.out.x, 1e-9) << p.in.x;
    EXPECT_NEAR(got.y, p.out.y, 1e-9) << p.in.y;
  }
  const struct {
    double factor;
    int scale;
  } scales[] = {{1.0, 1}, {1.74, 1}, {1.75, 2}, {2.99, 2}, {3.0, 3}, {4.0, 3}};
  for (const auto& c : scales) EXPECT_EQ(wndReport::GamutScale(c.factor), c.scale) << c.factor;
}

class GamutTest : public test_world::WorldTest, public ::testing::WithParamInterface<int> {
 protected:
  test_world::Options WorldOptions() const override {
    return {.description = Description(GetParam()), .tracker = true};
  }
  void SetUp() override {
    WorldTest::SetUp();
    globals::gMath = std::make_shared<MathUtils>();
    globals::gbFirstPage = false;
    report = wndReport::Instance();
  }
  void TearDown() override {
    report->openprev = true;
    report->Close();
    report.reset();
    globals::gMath.reset();
    globals::gbFirstPage = false;
    WorldTest::TearDown();
  }
  // The chart pixel of a chromaticity at the chart's scale (the plot's own
  // mapping, which the outlines follow).
  fw::Color ChartPixel(double x, double y) const {
    const int s = GetParam();
    const double px = (36 + x * 327 / 0.8) * s, py = (16 + (0.9 - y) * 367 / 0.9) * s;
    return report->FilledGamut.Pixel(static_cast<int>(px), static_cast<int>(py));
  }
  fw::Color EdgeMiddle(Types::xyColor a, Types::xyColor b) const {
    return ChartPixel((a.x + b.x) / 2, (a.y + b.y) / 2);
  }
  std::shared_ptr<wndReport> report;
};

TEST_P(GamutTest, TheChartAtTheWindowsScaleWithOutlinesTriangleAndMarkers) {
  const int s = GetParam();
  ASSERT_EQ(wndReport::GamutScale(report->ScaleFactor()), s);
  report->FillGamut(At(0.31, 0.33, 0.3), kRed, kGreen, kBlue, At(0.313, 0.329, 180));
  ASSERT_TRUE(report->FilledGamut);
  EXPECT_EQ(report->FilledGamut.Width(), 404 * s);
  EXPECT_EQ(report->FilledGamut.Height(), 400 * s);
  const auto& view = report->GammutText().getDoc().paragraphs();
  ASSERT_EQ(view.size(), 3u);
  EXPECT_EQ(std::get<ftc::FTStyleRun>(view[0]->objects().at(0)).text(), "Color Gamut Of Display");
  const fw::Picture& shown = std::get<ftc::FTPicture>(view[1]->objects().at(0)).picture();
  EXPECT_EQ(shown.Width(), 404);
  EXPECT_EQ(shown.Height(), 400);

  // The sRGB outline (0,255,0) along its red–green edge; the P3 one
  // (2B94E6) along its blue–green edge; the measured red edge.
  EXPECT_LE(Distance(EdgeMiddle({0.64, 0.33}, {0.30, 0.60}), fw::ColorFromHex(0x00FF00)), 8);
  EXPECT_LE(Distance(EdgeMiddle({0.15, 0.06}, {0.265, 0.69}), fw::ColorFromHex(0x2B94E6)), 8);
  const Types::xyColor r = globals::gMath->XYZToxy(kRed), g = globals::gMath->XYZToxy(kGreen),
                       b = globals::gMath->XYZToxy(kBlue);
  EXPECT_LE(Distance(EdgeMiddle(r, b), fw::ColorFromHex(0xFF0000)), 8);
  EXPECT_LE(Distance(EdgeMiddle(g, b), fw::ColorFromHex(0xFF0000)), 8);

  // Each marker centred on its primary, 3 pixels (at scale 1) right of the
  // vertex; the green one one pixel left and two down.
  const char* names[3] = {"Red_Primary", "Green_Primary", "Blue_Primary"};
  const Types::xyColor primaries[3] = {r, g, b};
  for (int m = 0; m < 3; ++m) {
    fw::Picture marker = fw::PictureOpenFromApp(names[m]);
    ASSERT_TRUE(marker) << names[m];
    marker = marker.BestRepresentation(marker.Width(), marker.Height(), s);
    const fw::Color centre = marker.Pixel(marker.Width() / 2, marker.Height() / 2);
    ASSERT_EQ(centre.alpha, 0) << names[m] << ": an opaque centre";
    const Types::xyColor p = wndReport::ScaleXY(primaries[m]);
    const double x = p.x * s + (m == 1 ? -1 : 0), y = p.y * s + (m == 1 ? 2 : 0);
    EXPECT_LE(Distance(report->FilledGamut.Pixel(static_cast<int>(x), static_cast<int>(y)), centre), 24) << names[m];
  }
}

TEST_P(GamutTest, CoverageLabelsTheirLineATickedBoxAndTheRating) {
  report->FillGamut({}, kRed, kGreen, kBlue, {});
  const int64_t srgb = ColorSpaces::PercentOfColorspace_xy(2, kRed, kGreen, kBlue);
  const int64_t adobe = ColorSpaces::PercentOfColorspace_xy(1, kRed, kGreen, kBlue);
  const int64_t p3 = ColorSpaces::PercentOfColorspace_xy(4, kRed, kGreen, kBlue);
  EXPECT_GT(srgb, 50);
  EXPECT_LT(srgb, 100);
  EXPECT_EQ(report->PercentSRGBText().Text(), std::to_string(srgb) + "% of sRGB");
  EXPECT_EQ(report->PercentAdobeRGBText().Text(), std::to_string(adobe) + "% of AdobeRGB");
  EXPECT_EQ(report->PercentDCIP3Text().Text(), std::to_string(p3) + "% of P3");
  for (fw::Label* l : {&report->PercentNTSCText(), &report->PercentRec2020Text(), &report->PercentACESAP1Text(),
                       &report->PercentACESAP0Text(), &report->PercentDavinciText()})
    EXPECT_EQ(l->Text(), "") << l->Name();
  const auto& view = report->GammutText().getDoc().paragraphs();
  ASSERT_EQ(view.size(), 3u);
  EXPECT_EQ(std::get<ftc::FTStyleRun>(view[2]->objects().at(0)).text(), report->PercentSRGBText().Text() + ", " +
                                                                            report->PercentAdobeRGBText().Text() +
                                                                            ", " + report->PercentDCIP3Text().Text());
  EXPECT_DOUBLE_EQ(report->mMonitorRating[0], srgb / 20.0);
  EXPECT_FALSE(report->PercentSRGBText().Visible()) << "the labels stay hidden";

  // Rec2020 ticked, sRGB not: its outline in FF2F92 and its label; the
  // rating still follows sRGB.
  report->Rec2020chkbx().SetValue(true);
  report->sRGBchkbx().SetValue(false);
  globals::gbFirstPage = false;
  report->GammutText().getDoc().clear();
  report->FillGamut({}, kRed, kGreen, kBlue, {});
  EXPECT_LE(Distance(EdgeMiddle({0.708, 0.292}, {0.17, 0.797}), fw::ColorFromHex(0xFF2F92)), 8);
  EXPECT_GT(Distance(EdgeMiddle({0.64, 0.33}, {0.30, 0.60}), fw::ColorFromHex(0x00FF00)), 40) << "sRGB not drawn";
  const int64_t rec2020 = ColorSpaces::PercentOfColorspace_xy(5, kRed, kGreen, kBlue);
  EXPECT_EQ(report->PercentRec2020Text().Text(), std::to_string(rec2020) + "% of Rec2020");
  EXPECT_EQ(report->PercentSRGBText().Text(), "");
  EXPECT_DOUBLE_EQ(report->mMonitorRating[0], srgb / 20.0);
  EXPECT_EQ(std::get<ftc::FTStyleRun>(view[2]->objects().at(0)).text(), report->PercentAdobeRGBText().Text() + ", " +
                                                                            report->PercentDCIP3Text().Text() + ", " +
                                                                            report->PercentRec2020Text().Text());

  // The sRGB primaries themselves: full coverage, the full rating.
  report->FillGamut({}, At(0.64, 0.33, 40), At(0.30, 0.60, 120), At(0.15, 0.06, 15), {});
  EXPECT_DOUBLE_EQ(report->mMonitorRating[0], 5.0);

  // A display of 97 % of sRGB: its green drawn in towards the white.
  report->sRGBchkbx().SetValue(true);
  XYZColor green;
  for (double t = 0; t < 1; t += 0.0005) {
    green = At(0.30 + (0.3127 - 0.30) * t, 0.60 + (0.329 - 0.60) * t, 120);
    if (ColorSpaces::PercentOfColorspace_xy(2, At(0.64, 0.33, 40), green, At(0.15, 0.06, 15)) == 97) break;
  }
  report->FillGamut({}, At(0.64, 0.33, 40), green, At(0.15, 0.06, 15), {});
  EXPECT_EQ(report->PercentSRGBText().Text(), "97% of sRGB");
  EXPECT_DOUBLE_EQ(report->mMonitorRating[0], 4.85);
}

INSTANTIATE_TEST_SUITE_P(Scales, GamutTest, ::testing::Values(1, 2, 3),
                         [](const ::testing::TestParamInfo<int>& info) { return "x" + std::to_string(info.param); });

}  // namespace
