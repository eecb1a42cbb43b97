// The gamut test on the analysis display: black, red, green, blue and white
// shown full screen in that order, each read after it is painted, with the
// display measured uncorrected and its curves back afterwards.
#include "analysis_engine/GammutThread.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "analysis_run.h"
#include "analysis_windows/RunWindows.h"
#include "analysis_windows/wndPatch.h"
#include "analysis_windows/wndTarget.h"
#include "globals/ReturningDisplays.h"
#include "sim/sim.h"
#include "sim/usb_device.h"

namespace {

using analysis_run::kDisplay;

std::vector<double> Numbers(const std::string& text) {
  std::vector<double> out;
  std::stringstream in(text);
  std::string part;
  while (std::getline(in, part, ';')) out.push_back(std::stod(part));
  return out;
}

class GamutTest : public analysis_run::RunTest {
 protected:
  void QueuePlacement() {
    fw::testing::QueueModalStep([](fw::Window& w) {
      fw::testing::Click(dynamic_cast<wndPlaceSensor&>(w).cmdOKforMeasurement);
    });
  }
  std::shared_ptr<GammutThread> Start() { return StartTest(1, globals::gammut, globals::currentthread); }
  // A whole run: the five patches read in order, each after it is painted,
  // and what the display's model gives for each written.
  void ExpectTheFivePatchesRead();
  // The colours each reading saw, repeats merged.
  std::vector<std::string> Shown() const {
    std::vector<std::string> out;
    for (const analysis_run::Sample& s : samples) {
      std::string what = std::to_string(s.rgb.r) + "," + std::to_string(s.rgb.g) + "," + std::to_string(s.rgb.b);
      if (out.empty() || out.back() != what) out.push_back(what);
    }
    return out;
  }
  // The gamut section's children: name and text.
  std::vector<std::pair<std::string, std::string>> GamutChildren() const {
    std::vector<std::pair<std::string, std::string>> out;
    const fw::XmlNode gamut = Section("gamut");
    if (gamut.IsNull()) return out;
    for (fw::XmlNode n = gamut.FirstChild(); !n.IsNull(); n = n.NextSibling())
      out.emplace_back(n.Name(), n.FirstChild().IsNull() ? "" : n.FirstChild().Value());
    return out;
  }
  // The display lost (by `lose`) once the red patch has been read: the test
  // stops at once, the user told `message` (and that nothing was kept),
  // nothing is written and the run hands on to no report; back again (by
  // `back`), the display has its profile's table.
  void LoseTheDisplay(const std::function<bool()>& lose, const std::function<bool()>& back, const std::string& message);
  static sim::Xyz Model(double r, double g, double b) {
    sim::DisplayState state;
    EXPECT_TRUE(sim::GetDisplayState(kDisplay, &state));
    return sim::ModelOutput(*sim::FindDisplay(kDisplay), state.controls, {r, g, b});
  }
};

const std::vector<std::string> kOrder = {"0,0,0", "255,0,0", "0,255,0", "0,0,255", "255,255,255"};

void GamutTest::ExpectTheFivePatchesRead() {
  QueuePlacement();
  std::shared_ptr<GammutThread> test = Start();
  RunOut(test);
  EXPECT_EQ(Shown(), kOrder);
  for (const analysis_run::Sample& s : samples) EXPECT_NEAR(s.table128, 128 / 255.0, 1e-6) << "uncorrected";
  const auto children = GamutChildren();
  ASSERT_EQ(children.size(), 5u);
  const char* names[] = {"black", "white", "red", "green", "blue"};
  const sim::Xyz model[] = {Model(0, 0, 0), Model(1, 1, 1), Model(1, 0, 0), Model(0, 1, 0), Model(0, 0, 1)};
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(children[i].first, names[i]);
    // The sensor at the centre of the screen, where it gives its full light.
    const std::vector<double> xyz = Numbers(children[i].second);
    ASSERT_EQ(xyz.size(), 3u) << children[i].second;
    EXPECT_NEAR(xyz[0], model[i].X, 0.01 * model[i].X + 0.01) << names[i];
    EXPECT_NEAR(xyz[1], model[i].Y, 0.01 * model[i].Y + 0.01) << names[i];
    EXPECT_NEAR(xyz[2], model[i].Z, 0.01 * model[i].Z + 0.01) << names[i];
  }
  ExpectProfileCurvesLoaded();
  EXPECT_EQ(calls, (std::vector<std::string>{"hide", "next1"}));
  // The target window is hidden once the patches start, and kept.
  auto target = fw::detail::FindOpenWindow(typeid(wndTarget));
  ASSERT_TRUE(target);
  EXPECT_FALSE(target->Visible());
  target->Close();
  EXPECT_EQ(fw::detail::FindOpenWindow(typeid(wndProgress)) == nullptr ||
                !fw::detail::FindOpenWindow(typeid(wndProgress))->Visible(),
            true);
}

TEST_F(GamutTest, ReadsTheFivePatchesInOrderAfterEachIsPainted) { ExpectTheFivePatchesRead(); }

// The control panel's "Follow the patch" puts the colorimeter onto the
// full-screen patch, beside the progress window over it: the run reads the
// same.
TEST_F(GamutTest, ThePanelsFollowThePatchReadsTheFullScreenPatchBesideTheProgressWindow) {
  FollowThePatchOnThePanel();
  ExpectTheFivePatchesRead();
  EXPECT_EQ(sim::Colorimeters().at(0).display, kDisplay);
}

// The prompt's OK resumes the test whatever it waits for; an OK that comes
// late, or again, while the worker waits for a patch changes nothing.
TEST_F(GamutTest, ResumesAtAnyMomentNeverLetAReadingPrecedeItsPatch) {
  QueuePlacement();
  RunOut(Start());
  const auto first = GamutChildren();
  ASSERT_EQ(first.size(), 5u);

  globals::gReportXML = ResultDocument::New("Tavrel Sim U");
  samples.clear();
  calls.clear();
  bool running = true;
  int strays = 0;
  std::function<void()> stray = [&] {
    TestRun::Resume(1);  // as the prompt's OK does
    if (running && ++strays < 400) fw::CallLater(5, stray);
  };
  QueuePlacement();
  std::shared_ptr<GammutThread> test = Start();
  fw::CallLater(0, stray);
  RunOut(test);
  running = false;
  fw::testing::ProcessEvents();
  EXPECT_GT(strays, 5);
  EXPECT_EQ(Shown(), kOrder);
  EXPECT_EQ(GamutChildren(), first);
}

TEST_F(GamutTest, CancelWhileReadingWritesNothingAndRestoresTheTable) {
  QueuePlacement();
  std::shared_ptr<GammutThread> test = Start();
  // The user presses the progress window's Cancel as the green patch comes.
  sim::ScreenSampler spy = sim::CurrentScreenSampler();
  sim::SetScreenSampler([&, spy](uint32_t d, double x, double y) {
    const sim::Rgb8 rgb = spy(d, x, y);
    if (rgb.g == 255 && rgb.r == 0)
      fw::CallLater(0, [] {
        if (auto progress = fw::detail::FindOpenWindow(typeid(wndProgress)))
          std::static_pointer_cast<wndProgress>(progress)->Cancel.Press();
      });
    return rgb;
  });
  RunOut(test);
  EXPECT_TRUE(Section("gamut").IsNull());
  ExpectProfileCurvesLoaded();
  EXPECT_EQ(globals::gammut, nullptr);
  EXPECT_TRUE(test->Stopped());
  EXPECT_EQ(wndPatch::IfOpen(), nullptr);
  EXPECT_EQ(calls, (std::vector<std::string>{"hide", "page0", "show"}));
}

TEST_F(GamutTest, AFailedReadingStopsTheTestWithOneMessage) {
  QueuePlacement();
  std::shared_ptr<GammutThread> test = Start();
  // The colorimeter leaves the bus once the red patch has been read.
  sim::ScreenSampler spy = sim::CurrentScreenSampler();
  bool gone = false;
  sim::SetScreenSampler([&, spy](uint32_t d, double x, double y) {
    const sim::Rgb8 rgb = spy(d, x, y);
    if (rgb.r == 255 && rgb.g == 0 && !gone) {
      gone = true;
      fw::CallLater(0, [] {
        for (const auto& device : sim::ConnectedUsbDevices()) sim::UnplugUsbDevice(device);
      });
    }
    return rgb;
  });
  RunOut(test);
  fw::testing::ProcessEvents();
  EXPECT_TRUE(Section("gamut").IsNull());
  ExpectProfileCurvesLoaded();
  const std::vector<std::string> messages = world().TakeMessages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("could not take a reading"), std::string::npos) << messages[0];
  EXPECT_EQ(globals::gammut, nullptr);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "next1"), 0);
}

void GamutTest::LoseTheDisplay(const std::function<bool()>& lose, const std::function<bool()>& back,
                               const std::string& message) {
  // As the application keeps from its start.
  Globals::ReturningDisplays returning;
  QueuePlacement();
  std::shared_ptr<GammutThread> test = Start();
  sim::ScreenSampler spy = sim::CurrentScreenSampler();
  bool lost = false;
  sim::SetScreenSampler([&, spy](uint32_t d, double x, double y) {
    const sim::Rgb8 rgb = spy(d, x, y);
    if (rgb.r == 255 && rgb.g == 0 && !lost) {
      lost = true;
      fw::CallLater(0, [&] { EXPECT_TRUE(lose()); });
    }
    return rgb;
  });
  RunOut(test);
  fw::testing::ProcessEvents();
  EXPECT_TRUE(lost);
  EXPECT_TRUE(Section("gamut").IsNull()) << "nothing of the test is kept";
  const std::vector<std::string> messages = world().TakeMessages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], message + " The test \"Gamut\" has been stopped and nothing of the run was kept.");
  EXPECT_EQ(globals::gammut, nullptr);
  EXPECT_EQ(wndPatch::IfOpen(), nullptr);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "next1"), 0) << "the run goes on to no report";

  ASSERT_TRUE(back());
  fw::testing::ProcessEvents();
  ExpectProfileCurvesLoaded();
}

TEST_F(GamutTest, ADisplayUnpluggedDuringTheTestStopsItAndGetsItsProfilesTableWhenBack) {
  LoseTheDisplay([] { return sim::RemoveDisplay(kDisplay); }, [] { return sim::AttachDisplay(kDisplay); },
                 "The display being measured was disconnected.");
}

TEST_F(GamutTest, ASleepDuringTheTestStopsItAndLeavesTheProfilesTable) {
  LoseTheDisplay([] { sim::SetAsleep(true); return true; }, [] { sim::SetAsleep(false); return true; },
                 "The display being measured went to sleep.");
}

}  // namespace
