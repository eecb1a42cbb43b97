// The screen uniformity test on the analysis display, whose bottom-left
// cell gives 90 % of the centre's light: the user (scripted modal steps)
// puts the colorimeter on each lit cell and reviews the four levels.
#include "analysis_engine/UniformityThread.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "analysis_run.h"
#include "analysis_windows/RunWindows.h"
#include "analysis_windows/wndNext.h"
#include "sim/usb_device.h"
#include "analysis_windows/wndPatch.h"
#include "globals/ReturningDisplays.h"
#include "sim/sim.h"

namespace {

using analysis_run::kDisplay;

struct Placement {
  int cell;
  fw::Rect prompt;  // where the prompt stood
};

class UniformityTest : public analysis_run::RunTest {
 protected:
  // The placement prompts: the colorimeter moved onto the centre of the lit
  // cell (unless `byHand` is false: then it stays, or something else moves
  // it), then Measure; the prompt of cell `cancelAt` is cancelled instead.
  void QueuePlacements(int cancelAt = -1, bool byHand = true) {
    for (int c = 0; c < 9 && c <= cancelAt + (cancelAt < 0 ? 9 : 0); ++c) {
      fw::testing::QueueModalStep([this, c, cancelAt, byHand](fw::Window& w) {
        auto& prompt = dynamic_cast<wndPlaceSensorToMeasureUniformity&>(w);
        std::shared_ptr<wndPatch> patch = wndPatch::IfOpen();
        ASSERT_TRUE(patch);
        placements.push_back({static_cast<int>(patch->patchnumber),
                              {prompt.Left(), prompt.Top(), prompt.Width(), prompt.Height()}});
        tableAtPrompt.push_back(icc_test::Loaded(kDisplay, 0)[128]);
        if (c == cancelAt) {
          fw::testing::Click(prompt.Cancel);
          return;
        }
        const int cw = patch->Width() / 3, ch = patch->Height() / 3;
        const int n = static_cast<int>(patch->patchnumber);
        ASSERT_TRUE(!byHand || sim::MoveColorimeter(analysis_run::kSerial, kDisplay, patch->Left() + (n % 3) * cw + cw / 2.0,
                                         patch->Top() + (n / 3) * ch + ch / 2.0));
        fw::testing::Click(prompt.Measure);
      });
    }
  }
  // The four reviews: their texts and what the patch window's results grid
  // shows for every cell.
  void QueueReviews() {
    for (int k = 0; k < 4; ++k) {
      fw::testing::QueueModalStep([this](fw::Window& w) {
        auto& review = dynamic_cast<wndNextUniformityResult&>(w);
        reviews.push_back(review.UniformityText.Text());
        std::shared_ptr<wndPatch> patch = wndPatch::IfOpen();
        ASSERT_TRUE(patch);
        std::vector<std::array<std::string, 3>> cells;
        for (int i = 0; i < 9; ++i) cells.push_back(patch->ResultTexts(i));
        grids.push_back(cells);
        fw::testing::Click(review.Cancel);
      });
    }
  }
  std::shared_ptr<UniformityThread> Start() {
    return StartTest(2, globals::uniformity, globals::currentthread);
  }

  std::vector<Placement> placements;
  std::vector<float> tableAtPrompt;
  std::vector<std::string> reviews;
  std::vector<std::vector<std::array<std::string, 3>>> grids;
};

TEST_F(UniformityTest, MeasuresNineCellsAtFourGreysAndReviewsThemBrightestFirst) {
  QueuePlacements();
  QueueReviews();
  globals::currentthread = 6;  // left by an earlier colour-accuracy run
  std::shared_ptr<UniformityThread> test = Start();
  RunOut(test);

  // Nine prompts, one per cell in order, each by its cell.
  ASSERT_EQ(placements.size(), 9u);
  for (int c = 0; c < 9; ++c) {
    const Placement& p = placements[c];
    EXPECT_EQ(p.cell, c);
    const int cw = 1920 / 3, ch = 1080 / 3;
    EXPECT_EQ(p.prompt.left, static_cast<int>((c % 3) * cw + cw / 2.0 - p.prompt.width / 2.0)) << c;
    EXPECT_EQ(p.prompt.top, c / 3 < 2 ? (c / 3 + 1) * ch + 20 : (c / 3) * ch - p.prompt.height - 20) << c;
  }
  // Each reading saw its cell lit with its grey, on the identity table;
  // the cells in order, their greys 128, 170, 212, 255.
  std::vector<std::pair<int, int>> seen;
  for (const analysis_run::Sample& s : samples) {
    const int cell = static_cast<int>(s.y / 360) * 3 + static_cast<int>(s.x / 640);
    ASSERT_TRUE(s.rgb.r == s.rgb.g && s.rgb.g == s.rgb.b) << cell;
    EXPECT_NEAR(s.table128, 128 / 255.0, 1e-6) << "the display is measured uncorrected";
    if (seen.empty() || seen.back() != std::pair<int, int>{cell, s.rgb.r}) seen.emplace_back(cell, s.rgb.r);
  }
  std::vector<std::pair<int, int>> expected;
  for (int c = 0; c < 9; ++c)
    for (int grey : {128, 170, 212, 255}) expected.emplace_back(c, grey);
  EXPECT_EQ(seen, expected);
  for (float t : tableAtPrompt) EXPECT_NEAR(t, 128 / 255.0, 1e-6);

  // Four reviews 100 → 50 %; the centre reads 0.0 %, the darker corner -10.0 %.
  EXPECT_EQ(reviews, (std::vector<std::string>{
                         "Review the results for the Screen Uniformity at Brightness Level 100%",
                         "Review the results for the Screen Uniformity at Brightness Level 83%",
                         "Review the results for the Screen Uniformity at Brightness Level 66%",
                         "Review the results for the Screen Uniformity at Brightness Level 50%"}));
  ASSERT_EQ(grids.size(), 4u);
  const char* levels[] = {"100%", "83%", "66%", "50%"};
  for (size_t k = 0; k < 4; ++k) {
    EXPECT_EQ(grids[k][4][1], "Difference Percentage: 0.0%") << k;
    EXPECT_EQ(grids[k][6][1], "Difference Percentage: -10.0%") << k;
    EXPECT_EQ(grids[k][0][2], std::string("Brightness: ") + levels[k]) << k;
  }
  EXPECT_EQ(grids[0][4][0], "Measured Value: 160");  // peak and black at full white

  // The section: four levels titled 100, 83, 67, 50 % with nine readings each.
  const fw::XmlNode section = Section("uniformity");
  ASSERT_FALSE(section.IsNull());
  const std::vector<fw::XmlNode> bright = Children(section, "bright");
  ASSERT_EQ(bright.size(), 4u);
  const char* titles[] = {"Uniformity for Brightness 100%", "Uniformity for Brightness 83%",
                          "Uniformity for Brightness 67%", "Uniformity for Brightness 50%"};
  for (size_t k = 0; k < 4; ++k) {
    EXPECT_EQ(Text(bright[k], "title"), titles[k]);
    EXPECT_EQ(Children(bright[k], "lum").size(), 9u) << k;
  }
  // Calibrated again, the patch window gone, the run handed on.
  ExpectProfileCurvesLoaded();
  EXPECT_FALSE(globals::gCalibrationOff);
  EXPECT_EQ(globals::currentthread, 2);
  EXPECT_EQ(calls, (std::vector<std::string>{"hide", "next2"}));
  std::shared_ptr<wndPatch> patch = wndPatch::IfOpen();
  EXPECT_TRUE(!patch || !patch->Visible());
  if (patch) {
    EXPECT_FALSE(patch->showuniformityresult);
  }
}

// The control panel's "follow the patch" does the placing: each cell is
// read where it is lit, so the darker corner shows in the results.
TEST_F(UniformityTest, ThePanelsFollowThePatchReadsEachCellWhereItIsLit) {
  FollowThePatchOnThePanel();
  QueuePlacements(-1, false);
  QueueReviews();
  RunOut(Start());

  ASSERT_EQ(grids.size(), 4u);
  for (size_t k = 0; k < 4; ++k) {
    EXPECT_EQ(grids[k][4][1], "Difference Percentage: 0.0%") << k;
    EXPECT_EQ(grids[k][6][1], "Difference Percentage: -10.0%") << k;
  }
  const sim::ColorimeterState last = sim::Colorimeters().at(0);
  EXPECT_NEAR(last.x, 1920 * 5 / 6.0, 1920 / 24.0);  // on the last cell
  EXPECT_NEAR(last.y, 1080 * 5 / 6.0, 1080 / 18.0);
}

TEST_F(UniformityTest, CancelAtTheFifthCellWritesNothingAndRestoresTheTable) {
  QueuePlacements(4);
  std::shared_ptr<UniformityThread> test = Start();
  RunOut(test);
  ASSERT_EQ(placements.size(), 5u);
  // Four cells read, none after the Cancel.
  std::set<int> cells;
  for (const analysis_run::Sample& s : samples) cells.insert(static_cast<int>(s.y / 360) * 3 + static_cast<int>(s.x / 640));
  EXPECT_EQ(cells, (std::set<int>{0, 1, 2, 3}));
  EXPECT_TRUE(Section("uniformity").IsNull());
  ExpectProfileCurvesLoaded();
  EXPECT_TRUE(globals::stopThread);
  EXPECT_EQ(globals::uniformity, nullptr);
  EXPECT_EQ(wndPatch::IfOpen(), nullptr);
  EXPECT_EQ(calls, (std::vector<std::string>{"hide", "page0", "show"}));
}

// A reading that fails in a run whose gamut test has finished: the user is
// told which test stopped, no later patch is read, the patch window goes,
// and the run goes on to its end once the test has handed back.
TEST_F(UniformityTest, AFailedReadingAfterAFinishedTestEndsTheRunWithIt) {
  ResultDocument::AddGamut(*globals::gReportXML, {0.2, 0.2, 0.2}, {40, 20, 2}, {35, 70, 12}, {18, 7, 95},
                           {95, 100, 108});
  QueuePlacements();
  sim::ScreenSampler spy = sim::CurrentScreenSampler();
  bool gone = false;
  sim::SetScreenSampler([&, spy](uint32_t d, double x, double y) {
    // The colorimeter leaves the bus once the third cell has been read once.
    if (!gone && static_cast<int>(y / 360) == 0 && static_cast<int>(x / 640) == 2) {
      gone = true;
      fw::CallLater(0, [] {
        for (const auto& device : sim::ConnectedUsbDevices()) sim::UnplugUsbDevice(device);
      });
    }
    return spy(d, x, y);
  });
  world().TakeMessages();
  std::shared_ptr<UniformityThread> test = Start();
  RunOut(test);
  fw::testing::ProcessEvents();
  const std::vector<std::string> messages = world().TakeMessages();
  ASSERT_EQ(messages.size(), 1u) << testing::PrintToString(messages);
  EXPECT_EQ(messages[0].rfind("The colorimeter could not take a reading", 0), 0u) << messages[0];
  EXPECT_NE(messages[0].find("The test \"Screen Uniformity\" has been stopped: the report that follows holds the "
                             "tests finished before it"),
            std::string::npos)
      << messages[0];
  std::set<int> cells;
  for (const analysis_run::Sample& s : samples) cells.insert(static_cast<int>(s.y / 360) * 3 + static_cast<int>(s.x / 640));
  EXPECT_EQ(cells, (std::set<int>{0, 1, 2}));
  EXPECT_TRUE(Section("uniformity").IsNull());
  EXPECT_FALSE(Section("gamut").IsNull());
  ExpectProfileCurvesLoaded();
  EXPECT_EQ(wndPatch::IfOpen(), nullptr);
  EXPECT_EQ(calls, (std::vector<std::string>{"hide", "page0", "show", "next6"}));
  EXPECT_EQ(fw::testing::DropModalSteps(), 6u) << "the prompts of cells 3 to 8 never came";
}

// The display unplugged once the third cell has been read: the uniformity
// test, whose prompt carries its own Cancel, stops as after a failed
// reading, the user told with the lost display's message; nothing is kept,
// and plugged in again the display has its profile's table.
TEST_F(UniformityTest, ADisplayUnpluggedDuringTheTestStopsItAndGetsItsProfilesTableWhenBack) {
  Globals::ReturningDisplays returning;  // as the application keeps from its start
  QueuePlacements();
  sim::ScreenSampler spy = sim::CurrentScreenSampler();
  bool gone = false;
  sim::SetScreenSampler([&, spy](uint32_t d, double x, double y) {
    if (!gone && static_cast<int>(y / 360) == 0 && static_cast<int>(x / 640) == 2) {
      gone = true;
      fw::CallLater(0, [] { EXPECT_TRUE(sim::RemoveDisplay(analysis_run::kDisplay)); });
    }
    return spy(d, x, y);
  });
  world().TakeMessages();
  std::shared_ptr<UniformityThread> test = Start();
  RunOut(test);
  fw::testing::ProcessEvents();
  const std::vector<std::string> messages = world().TakeMessages();
  ASSERT_EQ(messages.size(), 1u) << testing::PrintToString(messages);
  EXPECT_EQ(messages[0], "The display being measured was disconnected. The test \"Screen Uniformity\" has been "
                         "stopped and nothing of the run was kept.");
  EXPECT_TRUE(Section("uniformity").IsNull());
  EXPECT_EQ(wndPatch::IfOpen(), nullptr);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "next2"), 0);
  fw::testing::DropModalSteps();
  ASSERT_TRUE(sim::AttachDisplay(analysis_run::kDisplay));
  fw::testing::ProcessEvents();
  ExpectProfileCurvesLoaded();
}

TEST(UniformityDifference, ADarkCentreGivesNoDifference) {
  EXPECT_DOUBLE_EQ(UniformityThread::DifferencePercent(90, 100), -10);
  EXPECT_DOUBLE_EQ(UniformityThread::DifferencePercent(100, 100), 0);
  EXPECT_DOUBLE_EQ(UniformityThread::DifferencePercent(50, 0), 0);
  EXPECT_DOUBLE_EQ(UniformityThread::DifferencePercent(0, 0), 0);
  EXPECT_DOUBLE_EQ(UniformityThread::DifferencePercent(5, -1), 0);
  const int greys[] = {128, 170, 212, 255};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(UniformityThread::Grey(i), greys[i]);
}

// The analysis display with a centre that gives no light.
class DarkCentreTest : public UniformityTest {
 protected:
  std::string Description() const override {
    std::string text = analysis_run::AnalysisDescription();
    const std::string centre = "[0.97, 1.00, 0.97]";
    text.replace(text.find(centre), centre.size(), "[0.97, 0.00, 0.97]");
    return text;
  }
};

TEST_F(DarkCentreTest, ShowsNoDifferenceInsteadOfInfinity) {
  QueuePlacements();
  QueueReviews();
  std::shared_ptr<UniformityThread> test = Start();
  RunOut(test);
  ASSERT_EQ(grids.size(), 4u);
  for (const auto& grid : grids) {
    EXPECT_EQ(grid[4][0], "Measured Value: 0");
    for (const auto& cell : grid) EXPECT_EQ(cell[1], "Difference Percentage: 0.0%");
  }
  EXPECT_FALSE(Section("uniformity").IsNull());
}

}  // namespace
