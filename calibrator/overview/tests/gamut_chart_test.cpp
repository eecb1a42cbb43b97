// The gamut chart: its picture's scale and geometry, the background picture
// registered to the plot area, the triangles of the standard space and of
// the profiles, the coverage labels, and what each choice redraws.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "colour/gamut_coverage.h"
#include "fw/ui_testing.h"
#include "overview_env.h"
#include "app/App.h"

namespace overview_test {
namespace {

// The profiles of the chart tests: a wide one current, an sRGB one beside it.
const Types::xyColor kWideRed{0.68, 0.31}, kWideGreen{0.25, 0.68}, kWideBlue{0.15, 0.06};

class GamutChart : public PanelTest {
 protected:
  void WriteTwoProfiles() {
    WriteProfile("Wide.icc", Uncorrected(kWideRed, kWideGreen, kWideBlue), /*current=*/true);
    WriteProfile("Basic.icc", UncorrectedSRGB());
  }
  // The pixel of the chart at a chromaticity, by the plot area's formula.
  fw::Color At(double x, double y) const {
    const int64_t s = panel->scaleFactor();
    const double t = s == 1 ? 0 : 1;
    const double px = 39.0 * s - 1 + x * 327.0 * s / 0.8, py = 16.0 * s + t + (0.9 - y) * 367.0 * s / 0.9;
    return panel->FilledGamut().Pixel(static_cast<int>(std::floor(px)), static_cast<int>(std::floor(py)));
  }
  // A point on the edge between two chromaticities, a share along it.
  fw::Color OnEdge(const Types::xyColor& a, const Types::xyColor& b, double share = 0.5) const {
    return At(a.x + (b.x - a.x) * share, a.y + (b.y - a.y) * share);
  }
  static bool IsRed(fw::Color c) { return c.red > 200 && c.green < 70 && c.blue < 70; }
  static bool IsBlue(fw::Color c) { return c.blue > 200 && c.red < 70 && c.green < 70; }
  static std::string Coverage(const char* format, const std::array<XYZColor, 4>& p, int64_t code) {
    std::string text = format;
    text.replace(text.find("{P}"), 3, std::to_string(ColorSpaces::PercentOfColorspace_xy(code, p[0], p[1], p[2])));
    return text;
  }
};

TEST_F(GamutChart, NothingIsDrawnWhileThePanelIsStillOpening) {
  overviewCompare unopened;
  EXPECT_TRUE(unopened.initializing());
  unopened.FillGamut();
  EXPECT_TRUE(unopened.FilledGamut().IsNil());
  EXPECT_EQ(unopened.scaleFactor(), 1);
  EXPECT_EQ(unopened.labelAdobeRGBAt(0).Text(), "#1% of AdobeRGB");
}

TEST_F(GamutChart, TheProfilesTrianglesAndTheirCoverage) {
  WriteTwoProfiles();
  MakePanel();
  Show();
  ASSERT_EQ(panel->scaleFactor(), 1);
  EXPECT_TRUE(IsRed(OnEdge(kWideRed, kWideGreen))) << "the first profile's red-green edge";
  EXPECT_TRUE(IsRed(OnEdge(kWideRed, kWideBlue, 0.4)));
  EXPECT_FALSE(IsBlue(OnEdge(kWideRed, kWideGreen)));
  const fw::Color srgbEdge = OnEdge({0.64, 0.33}, {0.30, 0.60});
  EXPECT_LT(srgbEdge.red + srgbEdge.green + srgbEdge.blue, 150) << "the sRGB triangle in black";
  EXPECT_EQ(panel->labelAdobeRGBAt(0).Text(), Coverage("{P}% of sRGB", panel->points(0), 2));
  EXPECT_TRUE(panel->labelAdobeRGBAt(0).Visible());
  EXPECT_FALSE(panel->labelAdobeRGBAt(1).Visible());

  // Ticking the second profile's box draws it in blue, with its label.
  panel->valueProfileTwoActive().SetValue(true);
  EXPECT_TRUE(IsBlue(OnEdge({0.64, 0.33}, {0.30, 0.60}))) << "over the sRGB edge, drawn later";
  EXPECT_EQ(panel->labelAdobeRGBAt(1).Text(), Coverage("{P}% of sRGB", panel->points(1), 2));
  EXPECT_EQ(panel->labelAdobeRGBAt(1).Text(), "100% of sRGB");
  EXPECT_TRUE(panel->labelAdobeRGBAt(1).Visible());

  // P3 changes both labels.
  panel->valueCompareP3().SetValue(true);
  EXPECT_FALSE(panel->valueCompareRGB().Value());
  EXPECT_EQ(panel->labelAdobeRGBAt(0).Text(), Coverage("{P}% of P3", panel->points(0), 4));
  EXPECT_EQ(panel->labelAdobeRGBAt(1).Text(), Coverage("{P}% of P3", panel->points(1), 4));
  EXPECT_NE(panel->labelAdobeRGBAt(1).Text(), "100% of P3");

  // Clicking the ticked space changes nothing and redraws nothing.
  const fw::Picture before = panel->FilledGamut();
  fw::testing::Click(panel->valueCompareP3());
  fw::testing::ProcessEvents();
  EXPECT_TRUE(panel->valueCompareP3().Value());
  EXPECT_TRUE(panel->FilledGamut().SameObject(before));

  // Unticking the first profile leaves its label's text, hidden.
  const std::string first = panel->labelAdobeRGBAt(0).Text();
  panel->valueProfileOneActive().SetValue(false);
  EXPECT_FALSE(panel->labelAdobeRGBAt(0).Visible());
  EXPECT_EQ(panel->labelAdobeRGBAt(0).Text(), first);
  EXPECT_FALSE(IsRed(OnEdge(kWideRed, kWideGreen)));
}

TEST_F(GamutChart, AProfileWithoutPrimariesIsLeftOut) {
  WriteProfile("Zero.icc", "<Uncorrected><R>0;0;0</R><G>0;0;0</G><B>0;0;0</B><W>0;0;0</W></Uncorrected>", true);
  WriteProfile("Nonsense.icc", "<Uncorrected><R>1;-1;0</R><G>1;2;3</G><B>1;2;3</B><W>1;2;3</W></Uncorrected>");
  MakePanel();
  Show();
  EXPECT_FALSE(panel->labelAdobeRGBAt(0).Visible());
  panel->valueProfileTwo().SetSelectedItem(panel->valueProfileTwo().ItemAt(0));  // "Nonsense"
  EXPECT_TRUE(panel->valueProfileTwoActive().Value());
  EXPECT_FALSE(panel->labelAdobeRGBAt(1).Visible());
  const fw::Picture& chart = panel->FilledGamut();
  for (int y = 0; y < chart.Height(); y += 3)
    for (int x = 0; x < chart.Width(); x += 3) {
      const fw::Color c = chart.Pixel(x, y);
      ASSERT_FALSE(IsRed(c) || IsBlue(c)) << x << ", " << y;
    }
}

TEST_F(GamutChart, SpacesBeyondThePlotAreCutAtThePicturesEdge) {
  WriteTwoProfiles();
  MakePanel();
  Show();
  for (TavrelUI::OmbrixOptionBox* box : {&panel->valueCompareACESAP0(), &panel->valueCompareDavinci()}) {
    box->SetValue(true);
    EXPECT_EQ(panel->FilledGamut().Width(), 404);
    EXPECT_EQ(panel->FilledGamut().Height(), 400);
  }
  EXPECT_EQ(panel->labelAdobeRGBAt(0).Text(), Coverage("{P}% of Davinci", panel->points(0), 8));
  // The green corner of DaVinci (0.1682, 0.9877) lies above the plot: its
  // two edges still reach into the picture.
  const fw::Color c = OnEdge({0.8, 0.313}, {0.1682, 0.9877}, 0.5);
  EXPECT_LT(c.red + c.green + c.blue, 150);
  // Past the plot's top and bottom edges the sides are cut: the picture
  // keeps its ground there, as at its left margin on the same row.
  const fw::Picture& chart = panel->FilledGamut();
  for (const double share : {0.9, 0.78}) {
    const Types::xyColor a{0.8, 0.313}, b = share > 0.8 ? Types::xyColor{0.1682, 0.9877} : Types::xyColor{0.079, -0.1155};
    const double x = a.x + (b.x - a.x) * share, y = a.y + (b.y - a.y) * share;
    const int py = static_cast<int>(std::floor(16 + (0.9 - y) * 367 / 0.9));
    ASSERT_TRUE(py >= 0 && py < chart.Height() && (py < 14 || py > 385)) << share << " " << py;
    const int px = static_cast<int>(std::floor(38 + x * 327 / 0.8));
    EXPECT_EQ(chart.Pixel(px, py), chart.Pixel(1, py)) << share;
  }
}

TEST_F(GamutChart, PaintingBeforeAnyUpdateDrawsTheChartOnce) {
  WriteTwoProfiles();
  MakePanel();
  fw::Picture grab = host->BitmapForCaching(host->Width(), host->Height());
  host->DrawInto(grab.GetGraphics(), 0, 0);
  ASSERT_FALSE(panel->FilledGamut().IsNil());
  const fw::Picture first = panel->FilledGamut();
  host->DrawInto(grab.GetGraphics(), 0, 0);
  EXPECT_TRUE(panel->FilledGamut().SameObject(first));
}

// The picture's scale from the display's: 1.5 → 1, 1.75 and 2 → 2, 3 → 3.
TEST_F(GamutChart, ThePictureAndItsPlotAreaAtEachScale) {
  WriteTwoProfiles();
  for (const double scale : {1.5, 1.75, 2.0, 3.0}) {
    SCOPED_TRACE(scale);
    if (host) host->Close();
    world->UseDescription(Description(scale));
    MakePanel();
    Show();
    const int64_t s = scale < 1.75 ? 1 : scale < 3 ? 2 : 3;
    ASSERT_EQ(panel->scaleFactor(), s);
    const fw::Picture chart = panel->FilledGamut();
    EXPECT_EQ(chart.Width(), 404 * s);
    EXPECT_EQ(chart.Height(), 400 * s);
    EXPECT_TRUE(IsRed(OnEdge(kWideRed, kWideGreen)));

    // The background picture fills the plot area exactly: its corners are
    // the picture's corners, and the chart's ground lies just outside them.
    const std::string file =
        s == 1 ? "CIE_Chart_light.png" : s == 2 ? "CIE_Chart_light@2x.png" : "CIE_Chart_light@3x.png";
    const std::optional<fw::FolderItem> resources = App::resourcesFolder();
    ASSERT_TRUE(resources);
    const fw::Picture background = fw::Picture::Open(resources->Child(file));
    const int left = static_cast<int>(39 * s - 1), top = static_cast<int>(16 * s + (s == 1 ? 0 : 1));
    const int width = static_cast<int>(327 * s), height = static_cast<int>(367 * s);
    if (s == 2) {
      EXPECT_EQ(left, 77);
      EXPECT_EQ(top, 33);
      EXPECT_EQ(width, 654);
      EXPECT_EQ(height, 734);
    }
    ASSERT_EQ(background.Width(), width);
    ASSERT_EQ(background.Height(), height);
    const fw::Color ground = fw::ColorFromHex(0xFFFFFF);
    const struct {
      int x, y;    // corner of the plot area
      int dx, dy;  // outwards
    } corners[] = {{0, 0, -1, -1}, {width - 1, 0, 1, -1}, {0, height - 1, -1, 1}, {width - 1, height - 1, 1, 1}};
    for (const auto& c : corners) {
      SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
      fw::Color inside = chart.Pixel(left + c.x, top + c.y), picture = background.Pixel(c.x, c.y);
      inside.alpha = picture.alpha = 0;
      EXPECT_EQ(inside, picture);
      EXPECT_NE(inside, ground);
      EXPECT_EQ(chart.Pixel(left + c.x + c.dx, top + c.y), ground);
      EXPECT_EQ(chart.Pixel(left + c.x, top + c.y + c.dy), ground);
    }
  }
}

}  // namespace
}  // namespace overview_test
