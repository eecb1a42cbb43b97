// The classic dialog base: a redraw of itself and of the open wizard window
// when it comes back to the front after a loss of the focus (none for the
// maintenance window's kind), and the classic background whatever the
// appearance preference says.
#include "dialogs/HackWindow.h"

#include <gtest/gtest.h>

#include <memory>

#include "dialogs_test/dialog_env.h"
#include "fw/ui_testing.h"
#include "globals/AppInterface.h"
#include "globals/Globals.h"
#include "prefs/XmlPreferences.h"

namespace {

class Dialog : public HackWindow {
 public:
  explicit Dialog(bool redraws = true) {
    SetBounds({200, 200, 300, 200});
    SetMaintenanceWindow(!redraws);
  }
  int paints = 0;

 protected:
  void Paint(fw::Graphics&, const std::vector<fw::Rect>&) override { ++paints; }
};

class Wizard : public fw::Window {
 public:
  Wizard() { SetBounds({10, 10, 400, 300}); }
  int paints = 0;

 protected:
  void Event_Paint(fw::Graphics&, const std::vector<fw::Rect>&) override { ++paints; }
};

class WizardApp : public dialogs_test::FakeApp {
 public:
  fw::Window* wizard = nullptr;
  fw::Window* MainAppWindow() const override { return wizard; }
};

class HackWindowTest : public dialogs_test::DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    SetRunningApp(&app_);
  }
  void TearDown() override {
    SetRunningApp(&fakeApp_);
    DialogTest::TearDown();
  }
  // Another application takes the focus, then the dialog comes back.
  static void LeaveAndComeBack(fw::Window& dialog) {
    fw::testing::ProcessEvents();
    fw::testing::Deactivate(dialog);
    fw::testing::ProcessEvents();
    dialog.Show();
    fw::testing::ProcessEvents();
  }
  WizardApp app_;
};

TEST_F(HackWindowTest, ComingBackRedrawsTheDialogAndTheOpenWizardOnce) {
  struct Case {
    bool wizardOpen;
    bool redraws;  // the maintenance window's kind turns it off
    int wizardPaints;
  };
  for (const Case& c : {Case{true, true, 1}, Case{false, true, 0}, Case{true, false, 0}}) {
    SCOPED_TRACE(testing::Message() << c.wizardOpen << c.redraws);
    auto wizard = fw::NewWindow<Wizard>();
    app_.wizard = c.wizardOpen ? wizard.get() : nullptr;
    wizard->Show();
    auto dialog = fw::NewWindow<Dialog>(c.redraws);
    dialog->Show();
    fw::testing::ProcessEvents();
    ASSERT_TRUE(dialog->Active());
    const int dialogBefore = dialog->paints, wizardBefore = wizard->paints;
    LeaveAndComeBack(*dialog);
    EXPECT_FALSE(dialog->mLostFocus);
    // The dialog redraws itself on coming back, unless its kind turns that
    // off (a window shown again is not mapped anew, so nothing else repaints
    // it).
    if (c.redraws) {
      EXPECT_GT(dialog->paints, dialogBefore);
    }
    EXPECT_EQ(wizard->paints - wizardBefore, c.wizardPaints);
    dialog->Close();
    wizard->Close();
    app_.wizard = nullptr;
  }
}

TEST_F(HackWindowTest, TheBackgroundIsTheClassicGreyWhateverTheAppearance) {
  for (const char* dark : {"False", "True"}) {
    SCOPED_TRACE(dark);
    Globals::gNewPrefs->SetValue("Dark_Mode", std::string(dark), true);
    auto dialog = fw::NewWindow<Dialog>();
    dialog->Show();
    fw::testing::ProcessEvents();
    for (auto [x, y] : {std::pair{5, 5}, std::pair{150, 100}, std::pair{295, 195}}) {
      EXPECT_EQ(fw::testing::PixelAt(*dialog, x, y), (fw::Color{231, 231, 231})) << x << "," << y;
    }
    dialog->Close();
  }
}

}  // namespace

#include "dialogs/TeenyWindow.h"
#include "fw/application.h"

namespace {

TEST_F(HackWindowTest, TheTinyWindowIsShownWithoutTheFocusAndClosedAtOnce) {
  auto front = fw::NewWindow<Dialog>();
  front->Show();
  fw::testing::ProcessEvents();
  ASSERT_TRUE(front->Active());
  const int before = fw::Application::Current()->WindowCount();
  int told = 0;
  TeenyWindow::shownAndClosedObserver = [&] { ++told; };
  TeenyWindow::ShowAndClose();
  TeenyWindow::shownAndClosedObserver = nullptr;
  fw::testing::ProcessEvents();
  EXPECT_EQ(told, 1);
  EXPECT_EQ(fw::Application::Current()->WindowCount(), before) << "none remains";
  EXPECT_TRUE(front->Active()) << "the focus stayed";

  auto tiny = fw::NewWindow<TeenyWindow>();
  EXPECT_EQ(tiny->Width(), 10);
  EXPECT_EQ(tiny->Height(), 10);
  EXPECT_EQ(tiny->Title(), "Untitled");
  EXPECT_EQ(tiny->Kind(), fw::WindowKind::Borderless);
  EXPECT_FALSE(tiny->HasCloseButton());
  EXPECT_FALSE(tiny->Resizable());
  tiny->Close();
  front->Close();
}

}  // namespace
