// The tone-response section over fixture grey ramps: the gamma line, the
// rating, the curves per check box and preset, the grey ramp's points, the
// heading or page break by the section's place, the kept sets, the
// guards for ramps without a curve and the charts' logo clear of the data.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "analysis/globals.h"
#include "analysis_controls/ReportPictures.h"
#include "analysis_report/wndReport.h"
#include "chart_logo.h"
#include "charts/layers.h"
#include "charts/xychart.h"
#include "colour/math_utils.h"
#include "test_world/world.h"

namespace {

// Nine grey steps of a display with this gamma, black 0.2 and white 120 cd/m².
std::vector<XYZColor> Ramp(double gamma, int steps = 9) {
  std::vector<XYZColor> readings;
  for (int i = 0; i < steps; ++i) {
    // Position on the ramp from 0 to 1. A single step has no span to divide by, so it takes 0 and
    // the ramp holds only the black reading. In a nine-step ramp step 4 gives t = 0.5, and at
    // gamma 2.2 a luminance of about 26.3.
    const double t = steps > 1 ? static_cast<double>(i) / (steps - 1) : 0;
    const double y = 0.2 + 119.8 * std::pow(t, gamma);
    // X and Z are fixed multiples of the same Y, so every step has one chromaticity and only the
    // luminance changes.
    readings.push_back({0.9505 * y, y, 1.089 * y});
  }
  return readings;
}

// Each test calls the tone section's own functions directly instead of loading a full result, so
// the report starts with no section filled. The shared globals are set before the report is
// fetched and cleared again after it is closed.
class ToneTest : public test_world::WorldTest {
 protected:
  test_world::Options WorldOptions() const override { return {.description = "two-displays.json", .tracker = true}; }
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
  // Reduces the tone view to one string per paragraph, read from its first object. The list is
  // built afresh on each call, and a paragraph without objects makes at(0) throw.
  std::vector<std::string> ViewTexts() const {
    std::vector<std::string> texts;
    for (const auto& p : report->ToneText().getDoc().paragraphs()) {
      const auto& object = p->objects().at(0);
      texts.push_back(std::holds_alternative<ftc::FTStyleRun>(object) ? std::get<ftc::FTStyleRun>(object).text()
                                                                     : "<picture>");
    }
    return texts;
  }
  std::shared_ptr<wndReport> report;
};

// Names follow the order in which the layers were added, so comparing them checks the order too.
// The cast is to a reference: a layer of another kind throws instead of being passed over.
std::vector<std::string> Names(const charts::XYChart& chart) {
  std::vector<std::string> names;
  for (const auto& layer : chart.layers()) names.push_back(dynamic_cast<const charts::LineLayer&>(*layer).name());
  return names;
}

TEST_F(ToneTest, TheGammaLineAndTheRating) {
  const struct {
    double preset;
    std::string line;
  } lines[] = {{0, "Measured Display Gamma: 2.3 (0.41)"},
               {2.2, "Measured Display Gamma: 2.3 (0.41)              Display Preset Gamma: 2.2"},
               {-1.8, "Measured Display Gamma: 2.3 (0.41)"}};
  // A preset of zero or below leaves the preset text out of the line; only 2.2 adds it here.
  for (const auto& l : lines) EXPECT_EQ(wndReport::ToneGammaLine(2.3, 0.41, l.preset), l.line) << l.preset;
  const struct {
    double gamma, rating;
  } ratings[] = {{2.2, 5}, {2.3, 3.75}, {2.1, 3.75}, {1.8, 0}, {1.5, 0}, {2.6, 0}, {3.1, 0}, {0, 0}, {NAN, 0}};
  // The rating drops 1.25 for each 0.1 of distance from 2.2 on either side: 2.3 gives 5 - 1.25 =
  // 3.75, and 0.4 away reaches 0, where it stays. Zero and NaN also rate 0.
  for (const auto& r : ratings) EXPECT_NEAR(wndReport::ToneRating(r.gamma), r.rating, 1e-12) << r.gamma;
}

TEST_F(ToneTest, TheCurvesFollowTheCheckBoxesAndThePreset) {
  const std::vector<double> l = wndReport::TonePercentages(Ramp(2.2));
  ASSERT_EQ(l.size(), 9u);
  // The ramp's black is 0.2, not 0, so a first value of exactly 0 shows that black is subtracted
  // before scaling to the white.
  EXPECT_EQ(l.front(), 0);
  EXPECT_DOUBLE_EQ(l.back(), 100);
  const struct {
    bool g18, g22;
    double preset;
    std::vector<std::string> names;
  } cases[] = {{false, false, 0, {"Measured"}},
               {true, false, 0, {"Gamma 1.8", "Measured"}},
               {false, true, 0, {"Gamma 2.2", "Measured"}},
               {true, true, 2.4, {"Gamma 1.8", "Gamma 2.2", "Measured", "Preference Gamma"}},
               {false, false, -1.5, {"Measured", "Preference Gamma"}}};
  // The reference curves come before the measured one and the preference curve after it. A
  // negative preset still draws its curve, though the gamma line leaves such a preset out.
  for (const auto& c : cases) {
    charts::XYChart chart(540, 540);
    wndReport::BuildToneChart(chart, l, c.g18, c.g22, c.preset);
    EXPECT_EQ(Names(chart), c.names) << c.g18 << c.g22 << c.preset;
    ASSERT_NE(chart.legend(), nullptr);
    EXPECT_EQ(chart.legend()->x(), 55);
    EXPECT_EQ(chart.legend()->y(), 25);
    EXPECT_FALSE(chart.legend()->vertical());
    EXPECT_EQ(chart.getPlotArea().getLeftX(), 50);
    EXPECT_EQ(chart.getPlotArea().getWidth(), 470);
    for (const auto& layer : chart.layers()) {
      const auto& line = dynamic_cast<const charts::LineLayer&>(*layer);
      ASSERT_TRUE(line.xData().has_value());
      // Nine readings make eight equal intervals, so index 1 stands at 100 / 8 = 12.5.
      EXPECT_EQ((*line.xData())[1], 12.5);
      EXPECT_EQ((*line.xData())[8], 100);
      if (line.name() == "Measured") {
        EXPECT_EQ(line.color(), 0x000000);
        EXPECT_EQ(line.lineWidth(), 3);
        EXPECT_EQ(line.yData(), l);
      } else {
        EXPECT_EQ(line.lineWidth(), 1);
        const double gamma = line.name() == "Gamma 1.8" ? 1.8 : line.name() == "Gamma 2.2" ? 2.2 : c.preset;
        // Index 4 is the middle of the axis, input 0.5: gamma 2.2 gives about 21.8, and the preset
        // of -1.5 about 282.8, beyond the measured range.
        EXPECT_NEAR(line.yData()[4], 100 * std::pow(0.5, gamma), 1e-9) << line.name();
        const charts::ColorCode colour = line.name() == "Gamma 1.8"   ? 0x00FF00
                                         : line.name() == "Gamma 2.2" ? 0x00FFFF
                                                                      : 0xFF0000;
        EXPECT_EQ(line.color(), colour) << line.name();
      }
    }
  }
}

TEST_F(ToneTest, TheGrayRampHasAPointPerStepAfterBlack) {
  charts::XYChart chart(540, 270);
  wndReport::BuildGrayRampChart(chart, Ramp(2.2));
  ASSERT_EQ(chart.layers().size(), 1u);
  const auto& line = dynamic_cast<const charts::LineLayer&>(*chart.layers()[0]);
  ASSERT_EQ(line.yData().size(), 8u);
  EXPECT_EQ(*line.xData(), (std::vector<double>{12.5, 25, 37.5, 50, 62.5, 75, 87.5, 100}));
  EXPECT_EQ(line.dataSet().symbol().shape, charts::kCircleSymbol);
  EXPECT_EQ(line.dataSet().symbol().size, 9);
  // Black has no point, so point 3 belongs to reading 4.
  EXPECT_EQ(line.yData()[3], static_cast<double>(globals::gMath->ColorTemperature(Ramp(2.2)[4])));
  EXPECT_GT(line.yData()[3], 6000);
  EXPECT_EQ(chart.legend(), nullptr);
  EXPECT_EQ(chart.getPlotArea().getHeight(), 200);
}

// Both charts carry the logo 40 pixels from their right edge and 70 from
// their bottom edge; in print each keeps off the caption above it.
TEST_F(ToneTest, BothChartsCarryTheLogoInItsPlaceAndKeepOffTheirCaptionsInPrint) {
  const std::vector<XYZColor> ramp = Ramp(2.4);
  report->FillTone(ramp, "Set B", 2.2);
  std::vector<fw::Picture> pictures;
  const auto& doc = report->ft().getDoc().paragraphs();
  for (size_t i = 0; i < doc.size(); ++i) {
    if (doc[i]->objects().empty() || !std::holds_alternative<ftc::FTPicture>(doc[i]->objects().front())) continue;
    pictures.push_back(std::get<ftc::FTPicture>(doc[i]->objects().front()).picture());
    // The index is unsigned, so i - 1 below would wrap around if a picture came first.
    ASSERT_GT(i, 0u);
    EXPECT_TRUE(std::holds_alternative<ftc::FTStyleRun>(doc[i - 1]->objects().at(0))) << "a caption above";
    EXPECT_EQ(doc[i]->beforeSpace(), wndReport::kPrintedPictureSpaceBefore) << "paragraph " << i;
  }
  ASSERT_EQ(pictures.size(), 2u);
  charts::XYChart tone(540, 540, charts::kBackgroundColor, charts::kTransparent, 0);
  // The plain chart must hold the same curves as the one FillTone drew, so the flags are read from
  // the report's own boxes and the preset repeats the 2.2 passed above.
  wndReport::BuildToneChart(tone, wndReport::TonePercentages(ramp), report->gamma18chkbx().Value(),
                            report->gamma22chkbx().Value(), 2.2);
  chart_logo::ExpectLogoAt(pictures[0], tone, MVLogoBlackOnWhiteRGB(), 70, "tone chart");
  charts::XYChart gray(540, 270, charts::kBackgroundColor, charts::kTransparent, 0);
  wndReport::BuildGrayRampChart(gray, ramp);
  chart_logo::ExpectLogoAt(pictures[1], gray, MVLogoBlackOnWhiteRGB(), 70, "grey ramp");
}

TEST_F(ToneTest, TheFirstSectionHasTheHeadingALaterOneAPageBreak) {
  report->gamma22chkbx().SetValue(false);
  report->gamma18chkbx().SetValue(false);
  report->FillTone(Ramp(2.2), "Set 1", 0);
  // Element 2 is compared with itself here because its fitted numbers are not fixed; the next
  // check tests how it begins.
  EXPECT_EQ(ViewTexts(), (std::vector<std::string>{"Tone Response Test", "Set 1", ViewTexts()[2], "Tone Response",
                                                   "<picture>", "Gray Ramp", "<picture>"}));
  EXPECT_EQ(ViewTexts()[2].rfind("Measured Display Gamma: 2.2 (", 0), 0u) << ViewTexts()[2];
  const auto& doc = report->ft().getDoc().paragraphs();
  // One more than the view's seven: the printed document also has the page break at index 5.
  ASSERT_EQ(doc.size(), 8u);
  EXPECT_FALSE(doc[0]->pageBreak());
  EXPECT_TRUE(doc[5]->pageBreak());  // before the grey ramp
  // At 12.5 rating points per unit of gamma, 0.3 allows the fitted gamma to be about 0.024 off
  // 2.2.
  EXPECT_NEAR(report->mMonitorRating[1], 5, 0.3);
  for (ftc::FormattedText* view : report->SectionViews()) {
    if (view != &report->ToneText()) {
      EXPECT_TRUE(view->getDoc().paragraphs().empty());
    }
  }

  // A second set after it: a page break, no heading, and its own rating.
  report->FillTone(Ramp(2.6), "", 2.4);
  const auto& after = report->ft().getDoc().paragraphs();
  // The second set adds the view's five paragraphs and two page breaks, one before the set and one
  // before its grey ramp. The heading is gone, and the empty set name adds no paragraph.
  ASSERT_EQ(after.size(), 8u + 7u);
  EXPECT_TRUE(after[8]->pageBreak());
  EXPECT_EQ(ViewTexts().size(), 7u + 5u);
  EXPECT_EQ(ViewTexts()[7].rfind("Measured Display Gamma: 2.6 (", 0), 0u) << ViewTexts()[7];
  EXPECT_NE(ViewTexts()[7].find("Display Preset Gamma: 2.4"), std::string::npos);
  // The slot holds the latest set's rating, replacing the first one's. Gamma 2.6 is 0.4 from 2.2,
  // where the rating reaches 0.
  EXPECT_NEAR(report->mMonitorRating[1], 0, 1e-9);
  // Both sets kept with their preset gammas.
  EXPECT_EQ(report->savelumcount, 2);
  // One less than the nine readings of a set.
  EXPECT_EQ(report->savelumcount2, 8);
  // Sets are stored from index 1, so two sets make three elements.
  ASSERT_EQ(report->savetgamma.size(), 3u);
  EXPECT_EQ(report->savetgamma[1], 0);
  EXPECT_EQ(report->savetgamma[2], 2.4);
  ASSERT_EQ(report->savelums.size(), 3u);
  EXPECT_EQ(report->savelums[2].size(), 9u);
}

TEST_F(ToneTest, AnotherSectionFirstMeansAPageBreakAndNoHeading) {
  // With the flag already set, even the first tone set is laid out like a later one.
  globals::gbFirstPage = true;
  report->FillTone(Ramp(2.2), "", 0);
  EXPECT_EQ(ViewTexts().size(), 5u);
  EXPECT_EQ(ViewTexts()[1], "Tone Response");
  const auto& doc = report->ft().getDoc().paragraphs();
  ASSERT_EQ(doc.size(), 7u);
  EXPECT_TRUE(doc[0]->pageBreak());
}

TEST_F(ToneTest, RampsWithoutACurveAreShownFlatAndRatedZero) {
  // No readings: only the view's notice.
  report->FillTone({}, "Set", 0);
  EXPECT_EQ(ViewTexts(), (std::vector<std::string>{"Test was not performed."}));
  EXPECT_TRUE(report->ft().getDoc().paragraphs().empty());
  // The slot stays at -1, which keeps a test not performed apart from one rated 0. The first-page
  // flag also stays false, so the next section filled still counts as the first.
  EXPECT_EQ(report->mMonitorRating[1], -1);
  EXPECT_FALSE(globals::gbFirstPage);

  const struct {
    const char* name;
    std::vector<XYZColor> readings;
  } flat[] = {{"one reading", {XYZColor{95, 100, 108}}}, {"equal ends", std::vector<XYZColor>(9, {95, 100, 108})}};
  // In both ramps the first and last luminance are equal, so there is no range to scale by and
  // every percentage is 0.
  for (const auto& f : flat) {
    for (double v : wndReport::TonePercentages(f.readings)) EXPECT_EQ(v, 0) << f.name;
    // Reset for each ramp, so that the 0 must come from this call and not from the ramp before.
    report->mMonitorRating[1] = -1;
    ASSERT_NO_THROW(report->FillTone(f.readings, "", 2.2)) << f.name;
    EXPECT_EQ(report->mMonitorRating[1], 0) << f.name;
    charts::XYChart chart(540, 540);
    wndReport::BuildToneChart(chart, wndReport::TonePercentages(f.readings), true, true, 2.2);
    // The all-zero percentages must not turn into NaN or infinity in any curve, the reference and
    // preference ones included.
    for (const auto& layer : chart.layers())
      for (double y : layer->yData()) EXPECT_TRUE(std::isfinite(y)) << f.name;
  }
  EXPECT_NE(ViewTexts().back(), "Test was not performed.");
  EXPECT_NE(std::find(ViewTexts().begin(), ViewTexts().end(),
                      "Measured Display Gamma: 0.0 (0.00)              Display Preset Gamma: 2.2"),
            ViewTexts().end());
}

}  // namespace
