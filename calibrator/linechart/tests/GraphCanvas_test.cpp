// GraphCanvas's model: the values when created and after opening, which
// setters mark the chart and ask for a repaint (counted through the real
// paint path), the live series array, reset, and the out-of-range errors.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "fw/exceptions.h"
#include "linechart/GraphCanvas.h"
#include "linechart_env.h"

namespace {

using namespace linechart_env;

const fw::Color kBlack = fw::RGB(0, 0, 0);
const fw::Color kRed = fw::RGB(255, 0, 0);
const fw::Color kBlue = fw::RGB(0, 0, 255);

// The identity, so a series made with it has y = x: Line("A", kRed, 3, Same) holds (0, 0), (1, 1)
// and (2, 2).
double Same(double x) { return x; }

using GraphCanvasModelTest = ChartTest;

TEST_F(GraphCanvasModelTest, ACreatedChartHoldsItsCreatedValues) {
  GraphCanvas chart;
  EXPECT_TRUE(chart.getPicture().IsNil());
  EXPECT_TRUE(chart.getSets().empty());
  EXPECT_EQ(chart.maxCount(), 0);
  EXPECT_EQ(chart.tickMarks, 0);
  EXPECT_FALSE(chart.showNodes);
  EXPECT_FALSE(chart.showCaptions());
  EXPECT_FALSE(chart.showZero());
  EXPECT_EQ(chart.xTickLabelFormat, "-#.#");
  EXPECT_EQ(chart.yTickLabelFormat, "-#.#");
  EXPECT_EQ(chart.axisColor(), kBlack);
  EXPECT_EQ(chart.labelColor(), kBlack);
  EXPECT_EQ(chart.graphName(), "");
  EXPECT_EQ(chart.xLabel(), "");
  EXPECT_EQ(chart.yLabel(), "");
  // This chart sits on no window, so its opening never runs: the pointer position is still 0, 0
  // and no redraw is due. After opening the same fields read -1, -1 and true.
  GraphCanvas::Internals inside = chart.InternalsForTesting();
  EXPECT_FALSE(inside.shouldRepaint);
  EXPECT_EQ(inside.ox, 0);
  EXPECT_EQ(inside.oy, 0);
  EXPECT_EQ(inside.overNode, nullptr);
}

// A window whose layout sets the public fields, as the tone-curve windows'
// layouts do, before the chart's opening.
class LayoutWindow : public fw::Window {
 public:
  LayoutWindow() {
    SetBounds(fw::Rect{60, 60, 300, 200});
    chart = &Add<GraphCanvas>("m_GraphView", 10, 10, 240, 160);
    // Both values differ from what opening leaves (false and 5), so the test can tell that opening
    // overwrites them. The x format set below differs from the created "-#.#" for the opposite
    // reason: it has to survive.
    chart->showNodes = true;
    chart->tickMarks = 0;
    chart->xTickLabelFormat = "##0";
  }
  GraphCanvas* chart;
};

TEST_F(GraphCanvasModelTest, OpeningSetsTheDrawingDefaultsAndABlankPictureOfTheControlsSize) {
  auto layout = fw::NewWindow<LayoutWindow>();  // opened, not shown: nothing painted yet
  GraphCanvas& chart = *layout->chart;
  EXPECT_EQ(chart.tickMarks, 5);
  EXPECT_FALSE(chart.showNodes);
  EXPECT_TRUE(chart.showCaptions());
  EXPECT_FALSE(chart.showZero());
  EXPECT_EQ(chart.xTickLabelFormat, "##0");  // left as the layout set it
  EXPECT_EQ(chart.yTickLabelFormat, "-#.#");
  EXPECT_EQ(chart.axisColor(), kBlack);
  EXPECT_EQ(chart.labelColor(), kBlack);
  EXPECT_EQ(chart.graphName(), "");
  EXPECT_EQ(chart.maxCount(), 0);
  EXPECT_TRUE(chart.getSets().empty());
  GraphCanvas::Internals inside = chart.InternalsForTesting();
  // The mark is still set because the window is never shown, so no drawing pass has cleared it.
  EXPECT_TRUE(inside.shouldRepaint);
  EXPECT_EQ(inside.ox, -1);
  EXPECT_EQ(inside.oy, -1);
  fw::Picture picture = chart.getPicture();
  ASSERT_FALSE(picture.IsNil());
  EXPECT_EQ(picture.Width(), 240);
  EXPECT_EQ(picture.Height(), 160);
  EXPECT_EQ(picture.Depth(), 32);
  // The first pixel, the centre and the last pixel; 239 and 159 are the highest valid coordinates
  // of a 240 by 160 picture. Blank means alpha 255, which is fully transparent here.
  for (auto [x, y] : {std::pair{0, 0}, {120, 80}, {239, 159}}) EXPECT_TRUE(Transparent(picture.Pixel(x, y)));
  layout->Close();
}

TEST_F(GraphCanvasModelTest, RefreshingSettersRedrawOnceAtTheNextPaintAndTheOthersWaitForOne) {
  struct Case {
    const char* what;
    std::function<void(GraphCanvas&)> change;
    bool asksForPaint;  // a paint comes without anything else asking
    bool marks;         // the next paint draws the chart again
  } cases[] = {
      {"axisColor", [](GraphCanvas& c) { c.axisColor(kRed); }, true, true},
      {"labelColor", [](GraphCanvas& c) { c.labelColor(kRed); }, true, true},
      {"showCaptions", [](GraphCanvas& c) { c.showCaptions(false); }, true, true},
      {"showZero", [](GraphCanvas& c) { c.showZero(true); }, true, true},
      {"forceUpdate", [](GraphCanvas& c) { c.forceUpdate(); }, true, true},
      {"removeSet", [](GraphCanvas& c) { c.removeSet(0); }, true, true},
      {"addSet", [](GraphCanvas& c) { c.addSet(Line("B", kBlue, 4, Same)); }, false, true},
      {"addSet nil", [](GraphCanvas& c) { c.addSet(nullptr); }, false, false},
      {"graphName", [](GraphCanvas& c) { c.graphName("Title"); }, false, false},
      {"xLabel", [](GraphCanvas& c) { c.xLabel("x"); }, false, false},
      {"yLabel", [](GraphCanvas& c) { c.yLabel("y"); }, false, false},
      {"ShowHideCurve index", [](GraphCanvas& c) { c.ShowHideCurve(0, false); }, false, false},
      {"ShowHideCurve last", [](GraphCanvas& c) { c.ShowHideCurve(false); }, false, false},
      {"reset", [](GraphCanvas& c) { c.reset(); }, false, false},
      {"public fields", [](GraphCanvas& c) {
         c.tickMarks = 3;
         c.showNodes = true;
         c.xTickLabelFormat = c.yTickLabelFormat = "0.0";
       }, false, false},
  };
  // Each case gets a fresh window, so a colour, flag or series changed by one case cannot leak
  // into the next.
  for (const Case& c : cases) {
    ChartWindow& w = Show();
    CountingChart& chart = *w.chart;
    // One series must be present because some cases use index 0 or the last entry, which would
    // raise on an empty array. Drawing it and then zeroing the counters makes the later counts
    // belong to the change alone.
    chart.addSet(Line("A", kRed, 5, Same));
    chart.forceUpdate();
    Settle();
    chart.paints = chart.redraws = 0;

    c.change(chart);
    Settle();
    EXPECT_EQ(chart.paints, c.asksForPaint ? 1 : 0) << c.what;
    EXPECT_EQ(chart.redraws, c.asksForPaint && c.marks ? 1 : 0) << c.what;
    // The counters are not zeroed again, so the last check covers the whole case. For axisColor
    // the redraw has already happened and the total stays 1; for addSet it goes from 0 to 1 at
    // this paint. The second Refresh shows that a mark is used up by one pass and that later
    // paints draw nothing anew.
    chart.Refresh();  // a paint for any other reason
    Settle();
    chart.Refresh();
    Settle();
    EXPECT_EQ(chart.redraws, c.marks ? 1 : 0) << c.what;
    EXPECT_FALSE(chart.InternalsForTesting().shouldRepaint) << c.what;
    w.Close();
    Settle();
  }
}

TEST_F(GraphCanvasModelTest, GetSetsIsTheLiveArray) {
  CountingChart& chart = *Show().chart;
  // The reference is taken while the array is empty; it must see the series added later, which a
  // copy would not.
  std::vector<std::shared_ptr<DataSet>>& sets = chart.getSets();
  auto a = Line("A", kRed, 3, Same), b = Line("B", kBlue, 11, Same);
  chart.addSet(a);
  chart.addSet(a);  // the same series twice
  ASSERT_EQ(sets.size(), 2u);
  EXPECT_EQ(sets[1], a);
  sets.push_back(b);  // the owner changes the array
  chart.ShowHideCurve(2, false);
  EXPECT_FALSE(b->Visible());
  chart.forceUpdate();
  Settle();
  // The longest of the lengths 3, 3 and 11. The 11 belongs to b, which was just hidden, so hidden
  // series count too.
  EXPECT_EQ(chart.maxCount(), 11);
  EXPECT_EQ(&chart.getSets(), &sets);
}

TEST_F(GraphCanvasModelTest, ResetEmptiesSeriesTitleAndCaptionsAndKeepsTheRest) {
  CountingChart& chart = *Show().chart;
  chart.addSet(Line("A", kRed, 3, Same));
  chart.addSet(Line("B", kBlue, 3, Same));
  chart.graphName("Title");
  chart.xLabel("Input");
  chart.yLabel("Output");
  // The settings expected to survive are given values other than those of opening (7 tick marks
  // against 5, zero lines on against off), so a reset that restored the defaults would fail here.
  chart.axisColor(kBlue);
  chart.labelColor(kRed);
  chart.showZero(true);
  chart.tickMarks = 7;
  chart.reset();
  EXPECT_TRUE(chart.getSets().empty());
  EXPECT_EQ(chart.graphName(), "");
  EXPECT_EQ(chart.xLabel(), "");
  EXPECT_EQ(chart.yLabel(), "");
  EXPECT_EQ(chart.axisColor(), kBlue);
  EXPECT_EQ(chart.labelColor(), kRed);
  EXPECT_TRUE(chart.showZero());
  EXPECT_EQ(chart.tickMarks, 7);
}

TEST_F(GraphCanvasModelTest, SeriesAreShownHiddenAndRemovedByIndexAndOutOfRangeRaises) {
  CountingChart& chart = *Show().chart;
  // With no series there is no last one, so the form without an index raises as well.
  EXPECT_THROW(chart.ShowHideCurve(false), fw::OutOfBoundsException);
  auto a = Line("A", kRed, 3, Same), b = Line("B", kBlue, 3, Same);
  chart.addSet(a);
  chart.addSet(b);
  chart.ShowHideCurve(1, false);
  EXPECT_TRUE(a->Visible());
  EXPECT_FALSE(b->Visible());
  chart.ShowHideCurve(true);  // the last one
  EXPECT_TRUE(b->Visible());
  // With two series the valid indexes are 0 and 1; these are the nearest values outside on either
  // side.
  for (int64_t index : {int64_t{2}, int64_t{-1}}) {
    EXPECT_THROW(chart.removeSet(index), fw::OutOfBoundsException) << index;
    EXPECT_THROW(chart.ShowHideCurve(index, false), fw::OutOfBoundsException) << index;
  }
  // Shared pointers compare by identity, so this checks that the failed calls left the same two
  // objects in the same order.
  EXPECT_EQ(chart.getSets(), (std::vector<std::shared_ptr<DataSet>>{a, b}));
  EXPECT_TRUE(a->Visible() && b->Visible());
  chart.removeSet(0);
  EXPECT_EQ(chart.getSets(), (std::vector<std::shared_ptr<DataSet>>{b}));
}

TEST_F(GraphCanvasModelTest, ANilSeriesPutIntoTheArrayRaisesAndEndsOnlyThePass) {
  CountingChart& chart = *Show().chart;
  chart.addSet(Line("A", kRed, 3, Same));
  // Pushed straight into the array, because addSet with nil does not even mark the chart for a
  // redraw.
  chart.getSets().push_back(nullptr);
  EXPECT_THROW(chart.ShowHideCurve(false), fw::NilObjectException);
  chart.forceUpdate();
  Settle();
  // The pass runs inside event processing, so its exception does not reach the test as a throw; it
  // is collected, and picked up here.
  std::vector<std::string> errors = fw::testing::TakeUnhandledExceptions();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("nil"), std::string::npos) << errors[0];
  // The failed pass leaves the mark set, so the chart is still due for drawing. Removing the nil
  // entry asks for a paint, and that pass completes and clears the mark.
  EXPECT_TRUE(chart.InternalsForTesting().shouldRepaint);
  chart.removeSet(1);  // a nil entry can still be removed
  Settle();
  EXPECT_FALSE(chart.InternalsForTesting().shouldRepaint);
}

}  // namespace
