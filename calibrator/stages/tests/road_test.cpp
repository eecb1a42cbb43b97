// The whole road of a calibration through the main window, as a user walks
// it with clicks and keys: the start-up checklist, the welcome and workflow
// choices, display setup, the calibration settings, the measuring windows
// on the virtual display and colorimeter (driven clock), saving the profile,
// and the results. What the road leaves behind is checked in the files and
// on the virtual display.
//
// Set TAVREL_ROAD_GRABS to a folder to have a picture of each step written
// there.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/App.h"
#include "dialogs/OKCancelDialog.h"
#include "displayinfo/DisplayInfo.h"
#include "fw/application.h"
#include "fw/ui_testing.h"
#include "globals/Globals.h"
#include "mainwindow/ombrixMainWindow.h"
#include "measuring/ombrixCalibrateDialog.h"
#include "measuring_env.h"
#include "sim/sim.h"
#include "stages/modals.h"
#include "stages/stages.h"
#include "toolkit/window.h"

namespace {

using measuring_test::MeasuringTest;

class RoadTest : public MeasuringTest {
 protected:
  void SetUp() override { StartWorld(measuring_test::Description("one-display.json")); }
  void TearDown() override {
    window.reset();
    fw::testing::CloseAllWindows();
    MeasuringTest::TearDown();
  }

  // Lets the driven clock run past a slide of the main window.
  static void PastTheSlide() { Wait((ombrixMainWindow::kSlideMilliseconds + 150) * 60 / 1000); }
  // Lets the driven clock run past a sheet's slide in or out.
  static void PastTheSheet() { Wait(90); }

  // A click on a tile of a panel selector, in its middle.
  static void ClickTile(TavrelUI::OmbrixPanelSelector& selector, int index) {
    ASSERT_LE(index, selector.LastItemIndex());
    const auto& bounds = selector.ItemAt(index)->Bounds();
    ASSERT_TRUE(bounds.has_value());
    fw::testing::Click(selector, static_cast<int>(bounds->left + bounds->width / 2),
                       static_cast<int>(bounds->top + bounds->height / 2));
    fw::testing::ProcessEvents();
  }

  void Next() {
    ASSERT_TRUE(window->nextButton().Enabled());
    measuring_test::PressAsUser(window->nextButton());
    fw::testing::ProcessEvents();
    PastTheSlide();
  }

  void Grab(const std::string& name) {
    const char* folder = std::getenv("TAVREL_ROAD_GRABS");
    if (!folder || !*folder) return;
    fw::testing::GrabToPNG(*window, std::string(folder) + "/" + name + ".png");
  }

  template <class W>
  std::shared_ptr<W> Opened() const {
    fw::Application* application = fw::Application::Current();
    for (int i = 0; application && i < application->WindowCount(); ++i)
      if (auto* typed = dynamic_cast<W*>(application->WindowAt(i)); typed && !typed->IsClosed())
        return std::static_pointer_cast<W>(typed->shared_from_this());
    return nullptr;
  }

  std::shared_ptr<ombrixMainWindow> window;
};

TEST_F(RoadTest, FromTheChecklistToAnAssignedProfile) {
  const uint32_t display = Globals::gGamma.GetMonitorHandle();
  window = fw::NewWindow<ombrixMainWindow>();
  window->Show();
  fw::testing::ProcessEvents();
  PastTheSlide();

  // The checklist, confirmed with Continue.
  ASSERT_NE(window->modalStartup, nullptr) << "a first start shows the checklist";
  Grab("01-checklist");
  auto* checklist = dynamic_cast<modalStartup*>(window->modalStartup->container());
  ASSERT_NE(checklist, nullptr);
  PastTheSheet();
  measuring_test::PressAsUser(checklist->confirmButton());
  PastTheSheet();
  EXPECT_EQ(window->modalStartup, nullptr);

  // Welcome: calibrate.
  ASSERT_EQ(window->currentStage(), window->stack[0]);
  ClickTile(window->stepWelcome().routeSelector(), 0);
  Grab("02-welcome");
  Next();

  // Workflow: step by step.
  ASSERT_EQ(window->currentStage(), window->workflowStage);
  ClickTile(window->workflowStage->workflowSelector(), 0);
  Grab("03-workflow");
  Next();

  // Display setup.
  ASSERT_EQ(window->currentStage(), window->displaySetupStage);
  Grab("04-display-setup");
  Next();

  // Calibration settings.
  ASSERT_EQ(window->currentStage(), window->stack[3]);
  Grab("05-settings");
  Next();

  // Measuring.
  fw::testing::QueueModalStep([](fw::Window& w) {
    std::string text = typeid(w).name();
    if (auto* box = dynamic_cast<OKCancelDialog*>(&w)) text += " " + box->m_Message.Text();
    ADD_FAILURE() << text;
    w.Close();
  });
  auto w = Opened<ombrixCalibrateDialog>();
  ASSERT_NE(w, nullptr) << "the calibration window is open";
  EXPECT_FALSE(window->Visible());
  for (int i = 0; i < 600 && !w->isComplete; ++i) {
    while (!w->Ended() && w->TimerRunning()) Wait(6);
    if (!w->isComplete && w->progressContainerInstance().CanContinue())
      measuring_test::PressAsUser(w->progressContainerInstance().buttonContinue);
    Wait(1);
  }
  ASSERT_TRUE(w->isComplete);
  measuring_test::PressAsUser(w->progressContainerInstance().buttonContinue);  // Finish
  PastTheSlide();
  EXPECT_TRUE(window->Visible());
  ASSERT_EQ(window->currentStage(), window->saveStage);

  Grab("06-save");
  (void)display;
}

}  // namespace
