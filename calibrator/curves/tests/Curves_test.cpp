// The curves viewer on the virtual displays: its window and controls, the
// twelve curves of a grey calibration, the channel, kind and display
// choices through clicks, the linked labels, a display list that changed,
// and the application's command and refresh.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/App.h"
#include "curves/Curves.h"
#include "curves_env.h"
#include "displayinfo/DisplayInfo.h"
#include "fw/ui_testing.h"
#include "globals/Globals.h"
#include "sim/sim.h"

namespace {

using curves_test::CurvesTest;
using curves_test::Names;
using curves_test::Samples;
using Kind = Curve::CurveKind;

class CurvesViewer : public CurvesTest {
 protected:
  // The viewer as the Curves command opens it.
  Curves& Open() {
    app_->DoMenuItemCurves();
    auto* viewer = dynamic_cast<Curves*>(Globals::gCurves);
    EXPECT_NE(viewer, nullptr);
    fw::testing::ProcessEvents();
    return *viewer;
  }
  static std::vector<std::string> VisibleNames(GraphCanvas& chart) {
    std::vector<std::string> names;
    for (const auto& set : chart.getSets())
      if (set->Visible()) names.push_back(set->name());
    return names;
  }
  // Each series of the chart against the display's samples, in the order
  // of a selection of the kinds and channels.
  static void ExpectPlotted(GraphCanvas& chart, const plugins::Lumtra& display, std::vector<int64_t> channels,
                            std::vector<Kind> kinds = {Kind::Target, Kind::Uncalibrated, Kind::Calibrated,
                                                       Kind::Correction}) {
    size_t index = 0;
    for (Kind kind : kinds) {
      for (int64_t channel : channels) {
        ASSERT_LT(index, chart.getSets().size());
        const DataSet& set = *chart.getSets()[index++];
        EXPECT_EQ(set.name(), Curve::SeriesName(kind, channel));
        const Samples samples = Sampled(display, kind, channel);
        for (int i = 0; i < 11; ++i) EXPECT_EQ(set.yvalue(i), samples[i] * 255) << set.name() << " " << i;
      }
    }
    EXPECT_EQ(index, chart.getSets().size());
  }
};

TEST_F(CurvesViewer, AfterAGreyCalibrationItShowsTwelveCurvesAndFollowsClicks) {
  CalibrateGrey();
  Curves& viewer = Open();
  EXPECT_EQ(viewer.Title(), "Curves");
  EXPECT_EQ(viewer.Kind(), fw::WindowKind::Floating);
  EXPECT_TRUE(viewer.Visible());
  EXPECT_EQ(viewer.Width(), 634);
  EXPECT_EQ(viewer.Height(), 504);
  EXPECT_EQ(viewer.m_GraphView().Bounds(), (fw::Rect{25, 39, 402, 402}));
  EXPECT_FALSE(viewer.HelpButton().Visible());
  EXPECT_EQ(viewer.m_Channel().RowCount(), 4);
  EXPECT_EQ(viewer.m_Channel().RowText(2), "Green");
  // One display: its name at the left, no display pop-up.
  EXPECT_FALSE(viewer.m_selectMonitorControl().Visible());
  EXPECT_TRUE(viewer.m_TxtDisplayName().Visible());
  EXPECT_EQ(viewer.m_TxtDisplayName().Left(), 25);
  EXPECT_EQ(viewer.m_TxtDisplayName().Text(), DisplayInfo::GetValue(Globals::gGamma, "DisplayNameUser"));
  EXPECT_FALSE(viewer.m_TxtDisplayName().Text().empty());

  GraphCanvas& chart = viewer.m_GraphView();
  EXPECT_EQ(Names(chart),
            (std::vector<std::string>{"Red Target", "Green Target", "Blue Target", "Red Uncalibrated",
                                      "Green Uncalibrated", "Blue Uncalibrated", "Red Calibrated", "Green Calibrated",
                                      "Blue Calibrated", "Red Correction", "Green Correction", "Blue Correction"}));
  EXPECT_EQ(VisibleNames(chart).size(), 12u);
  const fw::Color colours[] = {fw::ColorFromHex(0xFF0000), fw::ColorFromHex(0x00FF00), fw::ColorFromHex(0x0000FF)};
  for (size_t i = 0; i < 12; ++i) {
    const DataSet& set = *chart.getSets()[i];
    const bool channelColour = i < 3 || i >= 9;
    EXPECT_EQ(set.getColor(), channelColour ? colours[i % 3] : fw::ColorFromHex(0x000000)) << set.name();
    EXPECT_EQ(set.xvalue(0), 0);
    EXPECT_EQ(set.xvalue(10), 255);
  }
  ExpectPlotted(chart, Globals::gGamma, {0, 1, 2});

  // All but Correction unticked, then Green: one series.
  for (fw::CheckBox* box : {&viewer.m_ShowTarget(), &viewer.m_ShowUncalibrated(), &viewer.m_ShowCalibrated()})
    fw::testing::Click(*box);
  fw::testing::ChooseRow(viewer.m_Channel(), 2);
  EXPECT_EQ(viewer.m_Channel().ListIndex(), 2);
  EXPECT_EQ(Names(chart), std::vector<std::string>{"Green Correction"});
  EXPECT_EQ(VisibleNames(chart), std::vector<std::string>{"Green Correction"});

  // The text of a linked label toggles its box; a click beside the text does not.
  StaticTextEX& label = viewer.StaticTextEX2();
  fw::testing::Click(label, 5, 6);
  EXPECT_TRUE(viewer.m_ShowUncalibrated().Value());
  EXPECT_EQ(Names(chart), (std::vector<std::string>{"Green Uncalibrated", "Green Correction"}));
  fw::testing::Click(label, label.Width() - 3, 6);
  EXPECT_TRUE(viewer.m_ShowUncalibrated().Value());
  fw::testing::Click(label, 5, 6);
  EXPECT_FALSE(viewer.m_ShowUncalibrated().Value());
  EXPECT_EQ(Names(chart), std::vector<std::string>{"Green Correction"});

  // All four cleared: an empty chart with the axis settings.
  fw::testing::Click(viewer.m_ShowCorrection());
  EXPECT_TRUE(chart.getSets().empty());
  EXPECT_EQ(chart.xLabel(), "Input RGB");
}

TEST_F(CurvesViewer, TheDisplayPopUpListsBothDisplaysAndPlotsTheChosenOne) {
  StartDescribed("two-displays.json");
  CalibrateGrey();
  const plugins::LumtraTracker& tracker = Globals::gGammaTracker;
  ASSERT_EQ(tracker.GetCount(), 2);
  const int64_t current = tracker.GetCurrentGammaIndex();
  const plugins::Lumtra other = tracker.GetGammaObject(1 - current);
  Curves& viewer = Open();
  fw::PopupMenu& displays = viewer.m_selectMonitorControl();
  EXPECT_TRUE(displays.Visible());
  EXPECT_FALSE(viewer.m_TxtDisplayName().Visible());
  EXPECT_EQ(displays.Bounds(), (fw::Rect{25, 7, 252, 22}));
  ASSERT_EQ(displays.RowCount(), 2);
  for (int row = 0; row < 2; ++row)
    EXPECT_EQ(displays.RowText(row), DisplayInfo::GetValue(tracker.GetGammaObject(row), "DisplayNameUser"));
  EXPECT_NE(displays.RowText(0), displays.RowText(1));
  EXPECT_EQ(displays.ListIndex(), current);
  ExpectPlotted(viewer.m_GraphView(), Globals::gGamma, {0, 1, 2});

  fw::testing::ChooseRow(displays, static_cast<int>(1 - current));
  ExpectPlotted(viewer.m_GraphView(), other, {0, 1, 2});
  // A redraw for the current display keeps the pop-up's row; the next
  // choice of channel plots the row's display again.
  viewer.SetGraphs(plugins::Lumtra());
  EXPECT_EQ(displays.ListIndex(), 1 - current);
  ExpectPlotted(viewer.m_GraphView(), Globals::gGamma, {0, 1, 2});
  fw::testing::ChooseRow(viewer.m_Channel(), 1);
  ExpectPlotted(viewer.m_GraphView(), other, {0});
}

TEST_F(CurvesViewer, OfEqualNamesTheLaterRowIsSelected) {
  StartDescribed("two-displays.json");
  for (int64_t i = 0; i < 2; ++i) DisplayInfo::SetValue(Globals::gGammaTracker.GetGammaObject(i), "DisplayNameUser", "Twin");
  Curves& viewer = Open();
  EXPECT_EQ(viewer.m_selectMonitorControl().ListIndex(), 1);
}

TEST_F(CurvesViewer, ADisplayGoneSinceOpeningIsDroppedAtTheNextRedraw) {
  StartDescribed("two-displays.json");
  Curves& viewer = Open();
  const plugins::LumtraTracker& tracker = Globals::gGammaTracker;
  const int64_t current = tracker.GetCurrentGammaIndex();
  fw::testing::ChooseRow(viewer.m_selectMonitorControl(), static_cast<int>(1 - current));
  const uint32_t gone = tracker.GetGammaObject(1 - current).GetMonitorHandle();
  // The display list is built again without it: the pop-up's row 1 names
  // no display any more.
  ASSERT_TRUE(sim::RemoveDisplay(gone));
  fw::testing::ProcessEvents();
  Globals::gGammaTracker = plugins::LumtraTracker::New();
  tracker.Initialize(0);
  ASSERT_EQ(tracker.GetCount(), 1);
  DisplayInfo::UpdateRecord(tracker.GetGammaObject(0));
  tracker.SetCurrentGammaObject(0);
  Globals::RefreshGammaObject();
  fw::testing::Click(viewer.m_ShowTarget());
  EXPECT_TRUE(TakeErrors().empty());
  EXPECT_EQ(viewer.m_selectMonitorControl().RowCount(), 1);
  EXPECT_EQ(viewer.m_selectMonitorControl().ListIndex(), 0);
  EXPECT_FALSE(viewer.m_selectMonitorControl().Visible());
  EXPECT_EQ(viewer.m_TxtDisplayName().Text(), DisplayInfo::GetValue(Globals::gGamma, "DisplayNameUser"));
  ExpectPlotted(viewer.m_GraphView(), Globals::gGamma, {0, 1, 2},
                {Kind::Uncalibrated, Kind::Calibrated, Kind::Correction});
}

TEST_F(CurvesViewer, TheCommandMakesOneWindowThatARunsRefreshBringsUpToDate) {
  Curves& viewer = Open();
  // Nothing measured yet: the measured curves are hidden.
  EXPECT_EQ(VisibleNames(viewer.m_GraphView()).size(), 3u) << "the target only";
  app_->DoMenuItemCurves();
  EXPECT_EQ(Globals::gCurves, &viewer);
  CalibrateGrey();
  app_->RefreshToolWindows();
  EXPECT_EQ(VisibleNames(viewer.m_GraphView()).size(), 12u);
  ExpectPlotted(viewer.m_GraphView(), Globals::gGamma, {0, 1, 2});

  // Return and Escape find no default or cancel button: nothing is pushed,
  // nothing shown.
  fw::testing::PressKey(viewer, "\r");
  fw::testing::PressKey(viewer, "\x1b");
  EXPECT_TRUE(viewer.Visible());
  EXPECT_TRUE(Messages().empty());

  // Closed, the next command makes a new window with every choice as at first.
  fw::testing::Click(viewer.m_ShowTarget());
  fw::testing::CloseAsUser(viewer);
  EXPECT_EQ(Globals::gCurves, nullptr);
  Curves& again = Open();
  EXPECT_TRUE(again.m_ShowTarget().Value());
  EXPECT_EQ(again.m_Channel().ListIndex(), 0);
}

}  // namespace
