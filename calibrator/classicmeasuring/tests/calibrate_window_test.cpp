// The classic calibration window offscreen on the driven clock, on the
// engine tests' virtual display and colorimeter: the class it chooses, a
// calibration to its end with the finish texts, the blinking, the end sound
// and Finish; the hint on a press over the disabled Continue; Cancel; the
// display kept awake and let sleep again on every way out.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/App.h"
#include "classicmeasuring/CalibrateDialog.h"
#include "classicmeasuring/MeasuringPlacement.h"
#include "dialogs/OKCancelDialog.h"
#include "engine_env.h"
#include "fw/graphics.h"
#include "fw/picture.h"
#include "fw/ui_testing.h"
#include "globals/Globals.h"
#include "globals/WizardState.h"
#include "sim/sim.h"
#include "tasks/CalibrationChoice.h"
#include "texts/Vask3_10_StringsCHANGED.h"

namespace {

constexpr int64_t kClueTicks = 30;  // 500 ms

// True when the display's calibration object is the grey-balanced kind.
bool GreyBalancedObject() {
  try {
    plugins::CCalGB::Cast(Globals::gGamma);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

class Wizard : public fw::Window {};

class CalibrateWindow : public engine_test::EngineTest {
 protected:
  void TearDown() override {
    if (window) window->Close();
    window.reset();
    if (wizard) wizard->Close();
    MainApp().AppDialog = nullptr;
    MainApp().AppDialogExists = false;
    EngineTest::TearDown();
  }
  // The window as App.Calibrate_ opens it, shown as DoModal shows it.
  CalibrateDialog& Open() {
    wizard = fw::NewWindow<Wizard>();
    MainApp().AppDialog = wizard.get();
    MainApp().AppDialogExists = true;
    window = fw::NewWindow<CalibrateDialog>();
    window->Show();
    return *window;
  }
  void RunToEnd(CalibrateDialog& w) {
    w.FinishCreateSelf(0);
    for (int i = 0; i < 4000 && !w.Ended(); ++i) {
      Wait(6);
      if (!w.Ended() && !w.TimerRunning() && w.ID_Continue().Visible() && w.ID_Continue().Enabled())
        w.ID_Continue().Press();
    }
    ASSERT_TRUE(w.Ended());
  }
  int Entries(const std::string& kind, const std::string& text = "") const {
    int n = 0;
    for (const auto& e : services_->Transcript()) n += e.kind == kind && (text.empty() || e.text == text);
    return n;
  }
  static void Wait(int64_t ticks) { MainApp().AllowEventsFor(ticks); }

  std::shared_ptr<CalibrateDialog> window;
  std::shared_ptr<Wizard> wizard;
};

TEST_F(CalibrateWindow, TheClassItChoosesAndTheObjectKindItLeaves) {
  struct Row {
    const char* name;
    int64_t sensorType;  // the colorimeter's kind: 2 X, 3 H
    int64_t ambient, luminance, grey;
    bool matching;
    const char* className;
    bool greyBalanced;
    int64_t greyAfter;
  };
  const Row rows[] = {
      {"NonHSensorAlwaysGreyOnly", 2, 2, 1, 1, false, "CalibrateG", false, 1},
      {"GreyBalancedKind", 3, 0, 0, 1, false, "CalibrateGB", true, 1},
      {"GreyOnlyKind", 3, 0, 0, 0, false, "CalibrateG", false, 0},
      {"MatchingSetsFiveToOneFirst", 3, 0, 0, 5, true, "CalibrateGB", true, 1},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // An H and an X on the display; the row's kind is the one opened.
    engine_test::World world;
    world.colorimeter = R"({ "kind": "H", "serial": "00000001", "display": 1 },
                           { "kind": "X", "serial": "00000002", "display": 1 })";
    StartWorld(world);
    if (r.sensorType != 3) {
      Globals::gSensor = plugins::Vomerix::New("CTavrelX");
      Globals::gSensor.Initialize(0, 0);
      ASSERT_TRUE(Globals::gSensor.DeviceIsPresent());
    }
    Globals::gGamma.Set(plugins::LumtraProperty::mAmbientLight, r.ambient);
    Globals::gGamma.Set(plugins::LumtraProperty::mLuminanceMode, r.luminance);
    Globals::gGamma.Set(plugins::LumtraProperty::mGrayBalanced, r.grey);
    WizardSheetShared::mTrack = r.matching ? 1 : 0;
    CalibrateDialog& w = Open();
    WizardSheetShared::mTrack = 0;
    EXPECT_EQ(w.ClassName(), r.className);
    EXPECT_EQ(GreyBalancedObject(), r.greyBalanced);
    EXPECT_EQ(Globals::gGamma.Get(plugins::LumtraProperty::mGrayBalanced), r.greyAfter);
    w.ID_Cancel().Press();
    window.reset();
  }
}

TEST_F(CalibrateWindow, OpensCoveringTheDisplayWithThePlacedControls) {
  CalibrateDialog& w = Open();
  ASSERT_EQ(w.Width(), 1920);
  ASSERT_EQ(w.Height(), 1080);
  EXPECT_EQ(w.FinishMsg1().Text(), "Measuring…");
  EXPECT_TRUE(w.FinishMsg1().Visible());
  EXPECT_FALSE(w.FinishMsg2().Visible());
  const auto p = MeasuringPlacement::Place(MeasuringPlacement::Window::Calibrate, 1920, 1080);
  EXPECT_EQ(w.Patch1().Bounds(), (fw::Rect{0, 0, 1920, 1080}));
  EXPECT_EQ(w.DProgressBar1().Bounds(), p.bar);
  EXPECT_EQ(w.ID_Cancel().Bounds(), p.cancel);
  EXPECT_EQ(w.ID_Continue().Bounds(), p.cont);
  EXPECT_EQ(w.m_CurVal().Left(), 1280);
  EXPECT_EQ(w.ID_Continue().Parent(), &w.Patch1());
  EXPECT_EQ(w.mMessage, &w.FinishMsg2());
  EXPECT_EQ(w.m_OK, &w.ID_Continue());
  EXPECT_TRUE(w.KeepsDisplayAwake());
  EXPECT_EQ(w.TimerFinishClue().Mode(), fw::Timer::kModeOff);
  w.FinishCreateSelf(0);
  EXPECT_EQ(w.m_BarDisplay().mFromColor, CalibrateDialog::kBarFrom);
  EXPECT_EQ(w.m_BarDisplay().mToColor, CalibrateDialog::kBarTo);
  EXPECT_FALSE(w.m_CurVal().Visible());
  EXPECT_FALSE(w.ID_Update().Visible());
  EXPECT_TRUE(w.ID_Continue().Default());
}

// The brightness column's texts are left-aligned in the column: the hint
// under Update, designed centred, starts at the column's left edge.
TEST_F(CalibrateWindow, TheBrightnessColumnsTextsStandAtItsLeftEdge) {
  CalibrateDialog& w = Open();
  EXPECT_EQ(w.m_CurVal().Alignment(), fw::TextAlignment::Left);
  EXPECT_EQ(w.UpdateMsg().Alignment(), fw::TextAlignment::Left);
  w.UpdateMsg().SetVisible(true);
  fw::testing::ProcessEvents();
  fw::Picture shot(w.Width(), w.Height(), 32);
  w.DrawInto(shot.GetGraphics(), 0, 0);
  const fw::Rect hint = w.UpdateMsg().Bounds();
  // The first column of the hint's box with text in it.
  int first = -1;
  for (int x = hint.left; x < hint.left + hint.width && first < 0; ++x)
    for (int y = hint.top; y < hint.top + hint.height; ++y) {
      const fw::Color c = shot.Pixel(x, y);
      if (c.red < 128 && c.green < 128 && c.blue < 128) {
        first = x;
        break;
      }
    }
  ASSERT_GE(first, 0) << "the hint shows";
  EXPECT_LT(first - hint.left, 6) << "from " << hint.left << " to " << first;
}

TEST_F(CalibrateWindow, ACalibrationToItsEndBlinksPlaysTheEndSoundAndFinishes) {
  CalibrateDialog& w = Open();
  int readings = 0;
  w.mSampler->mReadingObserver = [&](const CoreSample::Reading& r) { readings += r.status == 0; };
  RunToEnd(w);
  EXPECT_EQ(w.mMsg, 1);
  EXPECT_TRUE(w.IsCompleted());
  EXPECT_GT(readings, 10) << "the patches were painted and read";
  EXPECT_EQ(w.DProgressBar1().Value(), 100);
  EXPECT_EQ(w.FinishMsg1().Text(), "Measuring Completed");
  EXPECT_EQ(w.FinishMsg2().Text(), "Please remove your Tavrel and click Finish");
  EXPECT_EQ(w.FinishMsg2().Top(), w.FinishMsg1().Top() + 26);
  EXPECT_EQ(w.FinishMsg1().Parent(), nullptr);
  EXPECT_TRUE(w.Patch1().Closed());
  EXPECT_EQ(w.ID_Cancel().Caption(), "Finish");
  EXPECT_TRUE(w.ID_Cancel().Default());
  EXPECT_FALSE(w.KeepsDisplayAwake());
  fw::testing::GrabToPNG(w, folder_ + "/calibrate-finished.png");
  const bool text = w.FinishMsg1().Visible();
  Wait(kClueTicks);
  EXPECT_NE(w.FinishMsg1().Visible(), text);
  EXPECT_NE(w.FinishMsg2().Visible(), text);
  Wait(kClueTicks);
  EXPECT_EQ(w.FinishMsg1().Visible(), text);
  fw::testing::PressKey(w, "\r");
  EXPECT_TRUE(w.IsClosed());
  EXPECT_EQ(w.mMsg, 1);
  EXPECT_EQ(Entries("sound", "EndReading"), 1);
  EXPECT_EQ(Entries("keep-awake"), 1);
  EXPECT_EQ(Entries("keep-awake-end"), 1);
}

// "Follow the patch" ticked, the colorimeter put aside in a corner: every
// reading is taken where the window shows the patch, never on its
// progress bar, texts or buttons over the patch.
TEST_F(CalibrateWindow, FollowingThePatchEveryReadingIsThePatchs) {
  const uint32_t display = Globals::gGamma.GetMonitorHandle();
  const std::string serial = sim::Colorimeters().at(0).serial;
  ASSERT_TRUE(sim::MoveColorimeter(serial, display, 3, 3));
  ASSERT_TRUE(sim::SetFollowPatch(serial, true));
  CalibrateDialog& w = Open();
  std::vector<std::string> misread;
  int readings = 0;
  w.mSampler->mReadingObserver = [&](const CoreSample::Reading& r) {
    ++readings;
    const sim::ColorimeterState sensor = sim::Colorimeters().at(0);
    const fw::Color under = fw::testing::ScreenPixel(sensor.display, sensor.x, sensor.y);
    if (r.status != 0 || under.red != r.patch.red || under.green != r.patch.green || under.blue != r.patch.blue)
      misread.push_back(std::to_string(r.patch.red) + " read at " + std::to_string(sensor.x) + ", " +
                        std::to_string(sensor.y) + " over " + std::to_string(under.red));
  };
  RunToEnd(w);
  EXPECT_EQ(w.mMsg, 1);
  EXPECT_GT(readings, 10);
  EXPECT_EQ(misread, std::vector<std::string>{});
}

TEST_F(CalibrateWindow, APressOnTheDisabledContinueShowsTheHintLater) {
  CalibrateDialog& w = Open();
  fw::PushButton& c = w.ID_Continue();
  c.SetVisible(true);
  c.SetEnabled(false);
  std::vector<std::string> hints;
  fw::Rect placed;
  fw::testing::QueueModalStep([&](fw::Window& box) {
    hints.push_back(dynamic_cast<OKCancelDialog&>(box).m_Message().Text());
    placed = box.Bounds();
    fw::testing::CloseAsUser(box);
  });
  fw::testing::Click(w, c.Left() + c.Width(), c.Top() + c.Height());  // both edges count
  EXPECT_TRUE(hints.empty()) << "not while the press is handled";
  Wait(15);  // 250 ms
  ASSERT_EQ(hints.size(), 1u);
  EXPECT_EQ(hints[0], Vask3_10_StringsCHANGED::IDS_CAL_ClickUpdateFirst());
  // Placement 3: near the display's lower right corner.
  EXPECT_GT(placed.left, 1920 / 2);
  EXPECT_GT(placed.top, 1080 / 2);
  EXPECT_EQ(fw::testing::PendingModalSteps(), 0u);
  // One point beyond the edge, or an enabled Continue: nothing.
  fw::testing::Click(w, c.Left() + c.Width() + 1, c.Top());
  c.SetEnabled(true);
  c.SetDefault(false);
  Wait(15);
  EXPECT_EQ(hints.size(), 1u);
}

TEST_F(CalibrateWindow, CancelEndsWithTwoOnceAndLetsTheDisplaySleep) {
  Globals::gGamma.Set(plugins::LumtraProperty::mGrayBalanced, 1);
  CalibrateDialog& w = Open();
  w.FinishCreateSelf(0);
  Wait(30);
  ASSERT_FALSE(w.Ended());
  w.ID_Cancel().Press();
  w.ID_Cancel().Press();
  EXPECT_TRUE(w.IsClosed());
  EXPECT_EQ(w.mMsg, 2);
  EXPECT_TRUE(wizard->IsClosed());
  EXPECT_EQ(w.Task(), nullptr);
  EXPECT_EQ(Entries("keep-awake"), 1);
  EXPECT_EQ(Entries("keep-awake-end"), 1);
  // The object kind the window chose stays after the cancel, and the next
  // window chooses again.
  EXPECT_TRUE(GreyBalancedObject());
  Globals::gGamma.Set(plugins::LumtraProperty::mGrayBalanced, 0);
  auto next = fw::NewWindow<CalibrateDialog>();
  EXPECT_EQ(next->ClassName(), "CalibrateG");
  next->Close();
}

// The title bar's close or Alt+F4 (a window manager's WM_DELETE_WINDOW
// reaches the window as this close) during the run is the user's Cancel:
// the run ends with 2 and the wizard goes, as Cancel does, instead of the
// window going alone and leaving the application without one.
TEST_F(CalibrateWindow, TheUsersCloseDuringTheRunEndsItAsCancelDoes) {
  CalibrateDialog& w = Open();
  w.FinishCreateSelf(0);
  Wait(30);
  ASSERT_FALSE(w.Ended());
  fw::testing::CloseAsUser(w);
  EXPECT_TRUE(w.IsClosed());
  EXPECT_EQ(w.mMsg, 2);
  EXPECT_TRUE(wizard->IsClosed());
  EXPECT_EQ(w.Task(), nullptr);
  EXPECT_EQ(Entries("keep-awake-end"), 1);
}

TEST_F(CalibrateWindow, AnOpeningStepThatThrowsStillLetsTheDisplaySleep) {
  // A window whose opening fails after the display was kept awake.
  class FailingOpening : public CalibrateDialog {
   protected:
    void OpeningSteps() override {
      CalibrateDialog::OpeningSteps();
      throw std::runtime_error("an opening step failed");
    }
  };
  auto failed = fw::NewWindow<FailingOpening>();
  // The failure reached the application as an uncaught exception does.
  const std::vector<std::string> faults = world_->TakeFaults();
  ASSERT_EQ(faults.size(), 1u);
  EXPECT_NE(faults[0].find("an opening step failed"), std::string::npos);
  failed->Close();
  EXPECT_EQ(Entries("keep-awake"), 1);
  EXPECT_EQ(Entries("keep-awake-end"), 1);
  EXPECT_FALSE(MainApp().mKeepAwakeActive);
}

}  // namespace
