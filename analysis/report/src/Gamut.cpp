// The gamut section: how much of each of eight reference colour spaces the
// display's primaries cover, drawn as an xy chart over the chromaticity
// diagram (the reference triangles that are ticked, the measured triangle
// in red, a marker on each measured primary) with the coverage labels and
// a line of the shown percentages. sRGB coverage rates the gamut.
#include <cmath>

#include "analysis/globals.h"
#include "analysis_report/wndReport.h"
#include "analysis_texts/pxr_PXR_Strings1.h"
#include "charts/layers.h"
#include "charts/xychart.h"
#include "colour/gamut_coverage.h"
#include "colour/math_utils.h"
#include "fw/graphics.h"

namespace S = pxr::PXR_Strings1;

namespace {

// One row per reference space. The controls are held as member function pointers, so the table can
// be a constant shared by all windows; FillGamut binds them with this->*. The order of the rows is
// the order of the percentages in the text line.
struct Reference {
  // Also the index into FillGamut's coverage array. It is independent of the row's position: sRGB
  // stands first but has number 2.
  int64_t number;  // the space of PercentOfColorspace_xy
  fw::CheckBox& (wndReport::*box)() const;
  fw::Label& (wndReport::*name)() const;
  fw::Label& (wndReport::*coverage)() const;
  std::string (*text)(std::string_view);
  Types::xyColor red, green, blue;
  bool fixedColour;  // NTSC: its own outline colour, not its label's
};

// clang-format off
const Reference kReferences[] = {
    {2, &wndReport::sRGBchkbx, &wndReport::sRGBText, &wndReport::PercentSRGBText, S::IDS_PercentSRGB,
     {0.64, 0.33}, {0.30, 0.60}, {0.15, 0.06}, false},
    {1, &wndReport::AdobeRGBchkbx, &wndReport::AdobeRGBText, &wndReport::PercentAdobeRGBText, S::IDS_PercentAdobeRGB,
     {0.64, 0.33}, {0.21, 0.71}, {0.15, 0.06}, false},
    {4, &wndReport::DCIP3chkbx, &wndReport::DCIP3Text, &wndReport::PercentDCIP3Text, S::IDS_PercentDCIP3,
     {0.68, 0.32}, {0.265, 0.69}, {0.15, 0.06}, false},
    {3, &wndReport::NTSCchkbx, &wndReport::NTSCText, &wndReport::PercentNTSCText, S::IDS_PercentNTSC,
     {0.67, 0.33}, {0.21, 0.71}, {0.14, 0.08}, true},
    {5, &wndReport::Rec2020chkbx, &wndReport::Rec2020Text, &wndReport::PercentRec2020Text, S::IDS_PercentRec2020,
     {0.708, 0.292}, {0.17, 0.797}, {0.131, 0.046}, false},
    {6, &wndReport::ACESAP1chkbx, &wndReport::ACESAP1Text, &wndReport::PercentACESAP1Text, S::IDS_PercentACESAP1,
     {0.713, 0.293}, {0.165, 0.83}, {0.128, 0.044}, false},
    {7, &wndReport::ACESAP0chkbx, &wndReport::ACESAP0Text, &wndReport::PercentACESAP0Text, S::IDS_PercentACESAP0,
     {0.7347, 0.2653}, {0.0, 1.0}, {0.0001, -0.077}, false},
    {8, &wndReport::Davincichkbx, &wndReport::DavinciText, &wndReport::PercentDavinciText, S::IDS_PercentDavinci,
     {0.8, 0.313}, {0.1682, 0.9877}, {0.079, -0.1155}, false},
};
// clang-format on

constexpr charts::ColorCode kNTSCOutline = 0xFF8040;
constexpr charts::ColorCode kMeasured = 0xFF0000;
// Sizes at scale 1; FillGamut multiplies them by the picture scale. ScaleXY has the plot's
// dimensions worked into its own numbers, so a change here needs one there too.
constexpr int kWidth = 404, kHeight = 400;
constexpr int kPlotLeft = 36, kPlotTop = 16, kPlotWidth = 327, kPlotHeight = 367;

// Packs to 0xRRGGBB, so 255, 128, 64 becomes 0xFF8040. The colour's fourth component is dropped.
charts::ColorCode Code(fw::Color c) { return (int64_t{c.red} << 16) | (int64_t{c.green} << 8) | c.blue; }

// The triangle's three edges red–green, red–blue, green–blue, each a layer.
void Triangle(charts::XYChart& chart, const Types::xyColor& r, const Types::xyColor& g, const Types::xyColor& b,
              charts::ColorCode colour) {
  // Each edge needs a layer of its own because the x values belong to the layer, and the edges
  // don't form one line running from left to right.
  const std::pair<Types::xyColor, Types::xyColor> edges[] = {{r, g}, {r, b}, {g, b}};
  for (const auto& [from, to] : edges) {
    charts::LineLayer& layer = chart.addLineLayer({from.y, to.y}, colour, "", 0);
    layer.setLineWidth(2);
    layer.setXData({from.x, to.x});
  }
}

// Hides the axis but keeps its scale, which still places the triangles. The range is fixed from 0
// to upper, so that the lines stay aligned with the background diagram whatever the data; the
// labels are pushed far outside the picture, and the last setWidth leaves the line without width.
void HideAxis(charts::Axis& axis, double upper) {
  axis.setLabelOffset(-1000);
  axis.setWidth(1);
  axis.setDateScale(0, upper, 0, 0);
  axis.setColors(0x979797, charts::kTextColor, charts::kDefaultColor, charts::kDefaultColor);
  axis.setWidth(0);
  axis.setTickWidth(0, charts::kDefaultColor);
}

// Puts the number in place of the first {P} of a localised text; a text without that mark comes
// back unchanged.
std::string WithPercent(std::string text, int64_t percent) {
  const size_t at = text.find("{P}");
  if (at != std::string::npos) text.replace(at, 3, std::to_string(percent));
  return text;
}

}  // namespace

// Turns a chromaticity into picture coordinates at scale 1, with y growing downwards. The factors
// are the plot size over the axis ranges: 327 / 0.8 = 408.75 and 367 / 0.9 = 407.78. The y term
// reduces to 407.78 * (0.9 - y) + 16, so y = 0.9 lies on the plot's top edge at 16 and y = 0 on
// its bottom edge at 383.
Types::xyColor wndReport::ScaleXY(const Types::xyColor& xy) {
  const double ky = 407.77777777777777;
  return {408.75 * xy.x + 39.0, ky * (1 - xy.y) - ky * 0.09999999999999998 + 16.0};
}

// Picks the 1x, 2x or 3x artwork for the screen's scale factor. A factor of 1.5 still uses 1,
// while 1.75 and 2.5 use 2.
int wndReport::GamutScale(double f) {
  if (f < 1.75) return 1;
  if (f < 3.0) return 2;
  return 3;
}

void wndReport::FillGamut(const XYZColor& /*black*/, const XYZColor& red, const XYZColor& green, const XYZColor& blue,
                          const XYZColor& /*white*/) {
  // Checked before anything is appended, so a failure here leaves no half-built section behind.
  // The conversion of the primaries further down depends on it.
  if (!globals::gMath) throw fw::NilObjectException("wndReport.FillGamut: no colour maths");
  // Nine entries let the space numbers 1 to 8 serve as indexes; entry 0 stays unused. All eight
  // are computed even for unticked spaces, since the rating needs sRGB in any case.
  int64_t coverage[9] = {};
  for (int64_t k = 1; k <= 8; ++k) coverage[k] = ColorSpaces::PercentOfColorspace_xy(k, red, green, blue);
  StartSectionInDocument();
  AppendParagraph(View(GammutText()), 0.2, &ft(), 0.0, S::kGamutTest(), fw::Picture(), false);

  const int s = GamutScale(ScaleFactor());
  const char* file = s == 1 ? "CIE_Chart_light.png" : s == 2 ? "CIE_Chart_light@2x.png" : "CIE_Chart_light@3x.png";
  const std::optional<fw::FolderItem> resources = globals::resourcesFolder();
  if (!resources) throw fw::IOException("The application's resources folder is missing.");
  charts::XYChart chart(kWidth * s, kHeight * s, charts::kBackgroundColor, charts::kTransparent, 0);
  chart
      .setPlotArea(kPlotLeft * s, kPlotTop * s, kPlotWidth * s, kPlotHeight * s, charts::kTransparent,
                   charts::kTransparent, charts::kTransparent, charts::kTransparent, charts::kTransparent)
      .setBackground(resources->Child(file).Path(), charts::kCenter);
  HideAxis(chart.yAxis(), 0.9);
  HideAxis(chart.xAxis(), 0.8);

  std::string line;
  for (const Reference& ref : kReferences) {
    fw::Label& label = (this->*ref.coverage)();
    // An unticked space loses its label text and gets neither a triangle nor a place in the text
    // line.
    if (!(this->*ref.box)().Value()) {
      label.SetText("");
      continue;
    }
    // The outline takes the colour of the space's name label, so that the two match on screen; a
    // label without a colour of its own gives black.
    const charts::ColorCode colour =
        ref.fixedColour ? kNTSCOutline : Code((this->*ref.name)().TextColor().value_or(fw::Color{0, 0, 0, 0}));
    Triangle(chart, ref.red, ref.green, ref.blue, colour);
    label.SetText(WithPercent(ref.text({}), coverage[ref.number]));
    if (!line.empty()) line += ", ";
    line += label.Text();
  }
  const Types::xyColor primaries[3] = {globals::gMath->XYZToxy(red), globals::gMath->XYZToxy(green),
                                       globals::gMath->XYZToxy(blue)};
  Triangle(chart, primaries[0], primaries[1], primaries[2], kMeasured);
  // The markers are pictures, not chart elements, so the chart has to be rendered before they can
  // be drawn on top. The member keeps the picture at full scale.
  FilledGamut = chart.makeChartPicture();

  // The markers, centred on the primaries; the green one a little lower left.
  fw::Graphics& g = FilledGamut.GetGraphics();
  const char* markers[3] = {"Red_Primary", "Green_Primary", "Blue_Primary"};
  for (int m = 0; m < 3; ++m) {
    fw::Picture marker = fw::PictureOpenFromApp(markers[m]);
    if (!marker) throw fw::IOException(std::string("The picture ") + markers[m] + " is missing.");
    marker = marker.BestRepresentation(marker.Width(), marker.Height(), s);
    const Types::xyColor p = ScaleXY(primaries[m]);
    // ScaleXY works at scale 1, so its result is multiplied by s before half the marker's size is
    // taken off. At s = 2, an x of 300 and a marker 20 wide give a left edge of 590.
    double x = p.x * s - marker.Width() / 2.0, y = p.y * s - marker.Height() / 2.0;
    if (m == 1) {
      x -= 1;
      y += 2;
    }
    g.DrawPicture(marker, x, y, marker.Width(), marker.Height());
  }

  // Dividing by s brings the report's copy back to 404 by 400 whatever the scale, so the section
  // takes the same room on every screen.
  const int w = FilledGamut.Width() / s, h = FilledGamut.Height() / s;
  fw::Picture shown(w, h, 32);
  shown.GetGraphics().DrawPicture(FilledGamut, 0, 0, w, h);
  AppendParagraph(View(GammutText()), 0.2, &ft(), 0.0, "", shown, true);
  AppendParagraph(View(GammutText()), 0.2, &ft(), 0.0, line, fw::Picture(), false);
  // Full sRGB coverage of 100 gives 5 points. Without the cast the integer division would lose the
  // fraction: 95 gives 4.75, not 4.
  mMonitorRating[0] = static_cast<double>(coverage[2]) / 20;
}
