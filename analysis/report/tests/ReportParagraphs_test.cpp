// The report's shared routines: the fixed-width number texts (also under a
// decimal-comma locale), one paragraph into a view and into the printable
// document, a tall picture cut for the page, the gamma fit with its
// degenerate readings and the widening of a chart table's columns.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "analysis/globals.h"
#include "analysis_report/wndReport.h"
#include "charts/table.h"
#include "charts/xychart.h"
#include "fw/format.h"
#include "fw/graphics.h"
#include "fw/locale_testing.h"
#include "test_world/world.h"

namespace {

// Exercises wndReport's static helpers directly, without a report instance. The number texts run
// through one shared check, once under the default locale and once under a German one. Paragraphs
// are appended to a view and a document held by Targets, the gamma fit gets luminance ramps from
// Ramp, and the column widening gets small tables on charts of chosen widths. The fixture adds
// nothing to WorldTest; it supplies the world, whose folder also holds the generated locale.
class ReportParagraphsTest : public test_world::WorldTest {};

// The texts of the number tables, "␣" for a blank.
std::string Blanks(std::string text) {
  // Each blank becomes '~', so that padding can be counted in the expected texts and in failure
  // messages.
  for (char& c : text)
    if (c == ' ') c = '~';
  return text;
}

void CheckNumberTexts(const char* where) {
  // Values between -100 and 100 take six characters, and 100 and -100 take seven. A negative value
  // that rounds to zero loses its sign: -0.004 gives 0.00, while -0.006 gives -0.01.
  const struct {
    double value;
    const char* text;
  } fstrings[] = {{3.14, "~~3.14"},  {0, "~~0.00"},    {12.5, "~12.50"},  {-3.5, "~-3.50"},   {-12.5, "-12.50"},
                  {99.99, "~99.99"}, {100, "~100.00"}, {-100, "-100.00"}, {-0.001, "~~0.00"}, {-0.004, "~~0.00"}, {-0.006, "~-0.01"}, {-99.99, "-99.99"}};
  for (const auto& c : fstrings) EXPECT_EQ(Blanks(wndReport::getFString(c.value)), c.text) << c.value << where;
  const struct {
    double value;
    const char* text;
  } formats[] = {{5.2, "~~5.20"}, {95.37, "~95.37"}, {100, "100.00"},
                 {0.5, "~~~.50"}, {0, "~~~.00"},     {-5.2, "-005.20"}};
  for (const auto& c : formats) EXPECT_EQ(Blanks(wndReport::MyFormat(c.value, "000.00")), c.text) << c.value << where;
  for (double v : {0.0, 1.0, 99.5, 999.99}) EXPECT_EQ(wndReport::MyFormat(v, "000.00").size(), 6u) << v << where;
  // Three texts of six characters, joined by one blank each: 20 characters in all.
  EXPECT_EQ(Blanks(wndReport::getLabString({53.2, -4.5, 20.25})), "~53.20~~-4.50~~20.25") << where;
}

TEST_F(ReportParagraphsTest, NumberTextsHaveTheirFixedWidths) { CheckNumberTexts(""); }

TEST_F(ReportParagraphsTest, NumberTextsAreTheSameUnderADecimalCommaLocale) {
  // Stops here if the locale cannot be made, before the user locale is changed.
  ASSERT_TRUE(fw::testing::UseGermanLocale(world().Folder() + "/locale")) << "the de_DE locale could not be made";
  fw::SetUserLocale("de_DE");
  CheckNumberTexts(" (decimal comma)");
  // CheckNumberTexts uses EXPECT and never ASSERT, so failed checks still lead here. Without the
  // two resets the German settings could reach later tests.
  fw::SetUserLocale("");
  fw::testing::RestoreLocale();
}

// --- paragraphs -----------------------------------------------------------------------------

struct Targets {
  // The window owns both controls; view and doc are plain pointers that are valid only as long as
  // it is. The document's margins of 0.8 set the printable height that the cutting test computes.
  Targets() {
    window = fw::NewWindow<fw::Window>();
    view = &window->Add<ftc::FormattedText>("view", 0, 0, 300, 200);
    doc = &window->Add<ftc::FormattedText>("doc", 0, 0, 300, 200);
    doc->getDoc().setTopMargin(0.8);
    doc->getDoc().setBottomMargin(0.8);
  }
  ~Targets() { window->Close(); }
  std::shared_ptr<fw::Window> window;
  ftc::FormattedText* view;
  ftc::FormattedText* doc;
};

const ftc::FTStyleRun& RunOf(const ftc::FTParagraph& p) { return std::get<ftc::FTStyleRun>(p.objects().at(0)); }
const ftc::FTPicture& PictureOf(const ftc::FTParagraph& p) { return std::get<ftc::FTPicture>(p.objects().at(0)); }

TEST_F(ReportParagraphsTest, ATextParagraphGoesToBothTargetsWithTheirOwnAttributes) {
  Targets t;
  // The first space and target belong to the view, the second pair to the document. The last
  // argument chooses between text and picture; with false the empty picture is ignored.
  wndReport::AppendParagraph(t.view, 0.2, t.doc, 0.0, "Color Gamut Of Display", fw::Picture(), false);
  ASSERT_EQ(t.view->getDoc().paragraphs().size(), 1u);
  ASSERT_EQ(t.doc->getDoc().paragraphs().size(), 1u);
  const ftc::FTParagraph& v = *t.view->getDoc().paragraphs()[0];
  const ftc::FTParagraph& d = *t.doc->getDoc().paragraphs()[0];
  EXPECT_EQ(v.beforeSpace(), 0.2);
  EXPECT_EQ(v.leftMargin(), 1.0);
  EXPECT_EQ(RunOf(v).size(), 16);
  EXPECT_EQ(RunOf(v).text(), "Color Gamut Of Display");
  EXPECT_EQ(d.beforeSpace(), 0.0);
  EXPECT_EQ(d.leftMargin(), 0.0) << "the kit's default";
  EXPECT_EQ(RunOf(d).size(), 14);
  EXPECT_EQ(RunOf(d).text(), "Color Gamut Of Display");
  EXPECT_EQ(RunOf(d).fontName(), fw::FontForFileName(globals::DefaultLangFont()).name);

  // Null targets are skipped; only the given one gets a paragraph.
  wndReport::AppendParagraph(nullptr, 0.2, nullptr, 0, "nothing", fw::Picture(), false);
  wndReport::AppendParagraph(nullptr, 0.2, t.doc, 0.0, "", fw::Picture(), false);
  EXPECT_EQ(t.view->getDoc().paragraphs().size(), 1u);
  ASSERT_EQ(t.doc->getDoc().paragraphs().size(), 2u);
  EXPECT_EQ(RunOf(*t.doc->getDoc().paragraphs()[1]).text(), "");
}

TEST_F(ReportParagraphsTest, APictureTallerThanThePrintableHeightIsCutOnceInTheDocumentOnly) {
  Targets t;
  // 9.4 printable inches at 72 dpi: slices of 676 rows.
  const int slice = static_cast<int>(72 * (11 - 0.8 - 0.8));
  ASSERT_EQ(slice, 676);
  // The heights give no cut at exactly 676 rows, a second slice of a single row at 677, 676 and
  // 338 rows at 1014, and 676 and 1352 at 2028. The last case shows that the remainder is not cut
  // again, even when it is taller than a page.
  const struct {
    int height;
    std::vector<int> slices;
  } cases[] = {{slice, {slice}},
               {slice + 1, {slice, 1}},
               {slice * 3 / 2, {slice, slice * 3 / 2 - slice}},
               {slice * 3, {slice, 2 * slice}}};
  for (const auto& c : cases) {
    // Both targets are emptied so that the paragraph counts start from zero for each height.
    t.view->getDoc().clear();
    t.doc->getDoc().clear();
    fw::Picture picture(200, c.height, 32);
    fw::Graphics& g = picture.GetGraphics();
    g.SetDrawingColor(fw::ColorFromHex(0xFF0000));
    // Red fills exactly the first slice and blue the rest, so a cut that is one row off shows in
    // the first or last row of a part. At a height of 676 the blue part is empty.
    g.FillRectangle(0, 0, 200, slice);
    g.SetDrawingColor(fw::ColorFromHex(0x0000FF));
    g.FillRectangle(0, slice, 200, c.height - slice);
    wndReport::AppendParagraph(t.view, 0.2, t.doc, 0.0, "dropped", picture, true);
    ASSERT_EQ(t.view->getDoc().paragraphs().size(), 1u) << c.height;
    const ftc::FTParagraph& v = *t.view->getDoc().paragraphs()[0];
    ASSERT_EQ(v.objects().size(), 1u) << "the text is dropped";
    EXPECT_TRUE(PictureOf(v).picture().SameObject(picture)) << "the view keeps the whole picture";
    const auto& paragraphs = t.doc->getDoc().paragraphs();
    ASSERT_EQ(paragraphs.size(), c.slices.size()) << c.height;
    for (size_t i = 0; i < paragraphs.size(); ++i) {
      ASSERT_EQ(paragraphs[i]->objects().size(), 1u);
      const fw::Picture& part = PictureOf(*paragraphs[i]).picture();
      EXPECT_EQ(part.Height(), c.slices[i]) << c.height << " slice " << i;
      EXPECT_EQ(part.Width(), 200);
      EXPECT_EQ(paragraphs[i]->beforeSpace(), 0.0);
      // Unscaled rows: red above the cut, blue below it.
      const fw::Color top = part.Pixel(100, 0), bottom = part.Pixel(100, part.Height() - 1);
      // The single-slice case has no blue part, so the colours are compared only after a cut.
      if (c.slices.size() == 2) {
        EXPECT_EQ(top.red, i == 0 ? 255 : 0) << c.height << " slice " << i;
        EXPECT_EQ(bottom.blue, i == 0 ? 0 : 255) << c.height << " slice " << i;
      }
    }
  }
}

// --- the gamma fit --------------------------------------------------------------------------

std::vector<XYZColor> Ramp(int n, double gamma, double black, double white) {
  std::vector<XYZColor> r;
  for (int i = 0; i < n; ++i) {
    // The inputs are spread evenly from 0 to 1. A single reading would divide 0 by 0, so it is
    // placed at 0.
    const double x = n > 1 ? double(i) / (n - 1) : 0;
    // Only Y is set, so the expected curves rest on luminance alone. With a black of 0.3 and a
    // white of 180 the values do not start at zero, and the fit has to take the black off first.
    r.push_back({0, black + (white - black) * std::pow(x, gamma), 0});
  }
  return r;
}

TEST_F(ReportParagraphsTest, TheSplineRunsFromBlackToWhiteAndTheFitFindsTheGamma) {
  const auto spline = wndReport::CreateSpline(Ramp(9, 2.2, 0.3, 180));
  ASSERT_EQ(spline->GetNumberOfPoints(), 9);
  EXPECT_EQ(spline->GetPoint(0).x, 0);
  EXPECT_EQ(spline->GetPoint(0).y, 0);
  EXPECT_EQ(spline->GetPoint(8).x, 1);
  EXPECT_EQ(spline->GetPoint(8).y, 1);
  EXPECT_DOUBLE_EQ(spline->GetPoint(2).x, 0.25);
  // Reading 2 of 9 lies at 2 / 8 = 0.25. Its Y of about 8.81 becomes (8.81 - 0.3) / 179.7, about
  // 0.047, which is 0.25 to the power 2.2.
  EXPECT_NEAR(spline->GetPoint(2).y, std::pow(0.25, 2.2), 1e-12);
  // Starting at -1, a value no check accepts, shows that both results are really written.
  double gamma = -1, deviation = -1;
  wndReport::CalculateGamma(Ramp(9, 2.2, 0.3, 180), gamma, deviation);
  EXPECT_NEAR(gamma, 2.2, 1e-9);
  EXPECT_NEAR(deviation, 0, 1e-6);
}

TEST_F(ReportParagraphsTest, ReadingsWithoutACurveGiveNoGammaAndNoNaN) {
  // No readings, a single one, a flat ramp, and one that rises but ends at its black. In the last,
  // white minus black is 0 although the middle reading differs, so scaling by that range would
  // divide 2 by 0.
  const std::vector<std::vector<XYZColor>> cases = {
      {}, Ramp(1, 2.2, 0.3, 180), Ramp(9, 2.2, 50, 50), {{0, 5, 0}, {0, 7, 0}, {0, 5, 0}}};
  for (const auto& readings : cases) {
    double gamma = -1, deviation = -1;
    wndReport::CalculateGamma(readings, gamma, deviation);
    // A NaN fails this comparison too, as it equals nothing.
    EXPECT_EQ(gamma, 0) << readings.size();
    EXPECT_EQ(deviation, 0) << readings.size();
    // The spline must exist even for an empty list; it may then have no points, and the loop
    // checks nothing.
    const auto spline = wndReport::CreateSpline(readings);
    for (int64_t i = 0; i < spline->GetNumberOfPoints(); ++i) {
      EXPECT_TRUE(std::isfinite(spline->GetPoint(i).x));
      EXPECT_TRUE(std::isfinite(spline->GetPoint(i).y));
    }
  }
}

// --- column widths --------------------------------------------------------------------------

TEST_F(ReportParagraphsTest, ColumnsWidenInTurnUntilTheTableFillsItsChartsBox) {
  // The table's closing line lands on the box's last column: one pixel
  // narrower than the chart, less the drop shadow right of the box.
  const struct {
    int columns;
    int shortBy;  // pixels the table is narrower than the chart; < 0 wider
    int shadow;   // the drop shadow's offset, 0 for none
    std::vector<int> grown;
  } cases[] = {
      {3, 8, 0, {3, 2, 2}},     {3, 2, 0, {1, 0, 0}},  {3, 1, 0, {0, 0, 0}}, {3, -5, 0, {0, 0, 0}},
      {3, 8, 5, {1, 1, 0}},     {3, 6, 5, {0, 0, 0}},  // the shadow stays clear
      {2, 1001, 0, {500, 500}},  // far short: as many passes as it takes
      {0, 10, 0, {}},
  };
  for (const auto& c : cases) {
    // A chart's width is fixed when it is made, so a separate table with the same texts first
    // measures the natural width.
    charts::MLTable probe(c.columns, 2);
    for (int col = 0; col < c.columns; ++col) probe.setText(col, 0, "Cell " + std::to_string(col));
    const int natural = probe.getWidth();
    charts::XYChart chart(natural + c.shortBy, 100);
    if (c.shadow > 0) chart.setDropShadow(0xAAAAAA, c.shadow, charts::XYChart::kSameAsX, 5);
    charts::MLTable& table = chart.addTable(0, 0, charts::kTopLeft, c.columns, 2);
    std::vector<int> before;
    for (int col = 0; col < c.columns; ++col) {
      table.setText(col, 0, "Cell " + std::to_string(col));
      before.push_back(table.getColWidth(col));
    }
    wndReport::AdjustColumnWidths(chart, table);
    std::vector<int> grown;
    for (int col = 0; col < c.columns; ++col) grown.push_back(table.getColWidth(col) - before[col]);
    EXPECT_EQ(grown, c.grown) << c.columns << " columns, short by " << c.shortBy << ", shadow " << c.shadow;
    if (c.columns > 0) {
      // The maximum covers the table that starts wider than the box and keeps its natural width.
      EXPECT_EQ(table.getWidth(), std::max(natural, chart.getWidth() - c.shadow - 1)) << c.shortBy;
    }
  }
}

}  // namespace
