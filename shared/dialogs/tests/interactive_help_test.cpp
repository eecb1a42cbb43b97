// The help access: the switch, the docking into the wizard window through
// the main application's hook, the blank page and the floating help window.
#include "dialogs/InteractiveHelp.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "dialogs/HelpViewerWindow.h"
#include "dialogs_test/dialog_env.h"
#include "fw/application.h"
#include "fw/controls.h"
#include "fw/ui_testing.h"
#include "globals/AppInterface.h"

namespace {

// A wizard window with a help viewer in the strip the widening uncovers.
class Wizard : public fw::Window {
 public:
  // The viewer reaches from 988 to 988 + 292 = 1280, the docked width. At the window's own width
  // of 985 it lies wholly outside, so only the widening brings it into view.
  Wizard() : helpViewer(Add<fw::HTMLViewer>("HelpViewer", 988, 68, 292, 542)) {
    SetBounds({10, 10, 985, 700});
    helpViewer.SetVisible(false);
  }
  fw::HTMLViewer& helpViewer;
};

class InteractiveHelpTest : public dialogs_test::DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    // The help's state is static and would carry over from one test to the next, so it is reset
    // both before and after each.
    InteractiveHelp::ResetForTesting();
    wizard_ = fw::NewWindow<Wizard>();
    // Stands in for the main application's part of the docking: it sets the width it is asked for
    // and hands back the viewer to use. It captures the fixture, so TearDown has to clear it.
    InteractiveHelp::wizardHook = [this](int width) -> fw::HTMLViewer* {
      wizard_->SetWidth(width);
      return &wizard_->helpViewer;
    };
  }
  void TearDown() override {
    InteractiveHelp::wizardHook = nullptr;
    InteractiveHelp::ResetForTesting();
    DialogTest::TearDown();
  }
  // Goes by the window's type and not by its visibility, so the hidden help window is counted as
  // well.
  static int HelpWindows() {
    int n = 0;
    for (int i = 0; i < fw::Application::Current()->WindowCount(); ++i)
      if (dynamic_cast<HelpViewerWindow*>(fw::Application::Current()->WindowAt(i))) ++n;
    return n;
  }
  // Keeps the wizard alive for as long as InteractiveHelp::Viewer may point at its viewer.
  std::shared_ptr<Wizard> wizard_;
};

TEST_F(InteractiveHelpTest, HelpIsOnUntilSwitchedOff) {
  EXPECT_TRUE(InteractiveHelp::IsEnabled());
  InteractiveHelp::Disable();
  EXPECT_FALSE(InteractiveHelp::IsEnabled());
  InteractiveHelp::Enable();
  EXPECT_TRUE(InteractiveHelp::IsEnabled());
}

TEST_F(InteractiveHelpTest, DockWidensTheWizardTakesItsViewerAndHidesTheHelpWindow) {
  EXPECT_FALSE(InteractiveHelp::Docked);
  // The second pass puts the width back to 985 and docks again: the widening must be repeated,
  // while the help window from the first pass is used again.
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass);
    wizard_->SetWidth(985);
    InteractiveHelp::Dock();
    EXPECT_EQ(wizard_->Width(), InteractiveHelp::kDockedWidth);
    EXPECT_EQ(InteractiveHelp::Viewer, &wizard_->helpViewer);
    EXPECT_FALSE(wizard_->helpViewer.Visible()) << "its visibility is the wizard's";
    EXPECT_TRUE(InteractiveHelp::Docked);
    EXPECT_EQ(HelpWindows(), 1) << "made once";
    EXPECT_FALSE(HelpViewerWindow::Instance()->Visible());
  }
  EXPECT_FALSE(InteractiveHelp::LoadedPage()) << "no page asked for, none loaded";
}

TEST_F(InteractiveHelpTest, DockLoadsTheBlankPageOnceItWasAskedFor) {
  const std::string help = dir_ + "/Help Files";
  std::filesystem::create_directories(help);
  std::ofstream(help + "/Blank.htm") << "<html><body></body></html>";
  world_->app().help = fw::FolderItem(help);
  // This application's help folder can be set and taken away, which the test needs in order to
  // offer the page and then withdraw it.
  SetRunningApp(&world_->app());

  // Before the docking there is no viewer to load into, so the request is only remembered in
  // mBlank; Dock then carries it out.
  InteractiveHelp::SetToBlank();
  EXPECT_TRUE(InteractiveHelp::mBlank);
  EXPECT_FALSE(InteractiveHelp::LoadedPage()) << "no viewer before the docking";
  InteractiveHelp::Dock();
  ASSERT_TRUE(InteractiveHelp::LoadedPage());
  EXPECT_EQ(InteractiveHelp::LoadedPage()->Path(), help + "/Blank.htm");
  EXPECT_EQ(wizard_->Width(), 1280);

  // Without the file, or without a help folder, nothing is loaded.
  for (bool folder : {true, false}) {
    // Clears the page and the docked state of the round before; a page left from there would hide
    // a wrong load.
    InteractiveHelp::ResetForTesting();
    // On the second round the file is already gone, which std::filesystem::remove reports by
    // returning false and not by throwing.
    std::filesystem::remove(help + "/Blank.htm");
    if (!folder) world_->app().help.reset();
    InteractiveHelp::SetToBlank();
    InteractiveHelp::Dock();
    EXPECT_TRUE(InteractiveHelp::Docked);
    EXPECT_FALSE(InteractiveHelp::LoadedPage()) << folder;
  }
  SetRunningApp(&fakeApp_);
}

TEST_F(InteractiveHelpTest, TheHooksChangeNothing) {
  InteractiveHelp::Dock();
  // Taken after the docking, so that the comparison below covers the help calls alone.
  const std::string before = wizard_->helpViewer.Source();
  // The calls cover a missing control, an empty name, a given name and a missing page; none may
  // touch the viewer, the width or the switch.
  InteractiveHelp::DisplayControlHelp(nullptr, &wizard_->helpViewer, false);
  InteractiveHelp::DisplayControlHelp(nullptr, "");
  InteractiveHelp::DisplayControlHelp(nullptr, "HelpButton");
  InteractiveHelp::DisplayWizardPageHelp(nullptr);
  EXPECT_EQ(wizard_->helpViewer.Source(), before);
  EXPECT_TRUE(InteractiveHelp::IsEnabled());
  EXPECT_EQ(wizard_->Width(), 1280);
  EXPECT_FALSE(InteractiveHelp::LoadedPage());
}

TEST_F(InteractiveHelpTest, TheHelpWindowIsMadeOnceAndStaysHidden) {
  auto first = HelpViewerWindow::Instance();
  auto second = HelpViewerWindow::Instance();
  EXPECT_EQ(first, second);
  EXPECT_FALSE(first->Visible());
  EXPECT_EQ(first->Title(), "Help");
  EXPECT_EQ(first->Width(), 280);
  EXPECT_EQ(first->Height(), 677);
  EXPECT_EQ(first->Kind(), fw::WindowKind::Floating);
  EXPECT_FALSE(first->HasCloseButton());
  fw::HTMLViewer& viewer = first->HelpViewer();
  EXPECT_EQ(viewer.Width(), 280);
  EXPECT_EQ(viewer.Height(), 677);
  first->SetBounds({first->Left(), first->Top(), 400, 500});
  EXPECT_EQ(viewer.Width(), 400) << "it fills the window";
  EXPECT_EQ(viewer.Height(), 500);
  // The window is shared through Instance, so its size is put back before the picture is taken and
  // the docking is tried.
  first->SetBounds({first->Left(), first->Top(), 280, 677});
  viewer.LoadPage("<html><body><p>Help</p></body></html>");
  Grab(*first, "help-viewer-window");
  InteractiveHelp::Dock();
  EXPECT_EQ(HelpWindows(), 1);
  EXPECT_FALSE(first->Visible());
}

TEST_F(InteractiveHelpTest, TheHelpWindowInFrontTakesTheEditMenusCopyAndSelectAll) {
  auto window = HelpViewerWindow::Instance();
  window->HelpViewer().LoadPage("<html><body><p>Place the sensor</p><p>on the screen</p></body></html>");
  window->Show();
  fw::testing::ProcessEvents();
  fw::Application& app = *fw::Application::Current();
  ASSERT_EQ(app.FrontWindow(), window.get());
  // A marker: if Copy wrote an empty selection, the marker would be lost.
  services_->SetClipboardText("before");

  // Nothing is selected yet: Copy leaves the clipboard alone.
  EXPECT_TRUE(app.ChooseMenuItem("EditCopy"));
  EXPECT_EQ(services_->ClipboardText(), "before");
  EXPECT_TRUE(app.ChooseMenuItem("EditSelectAll"));
  EXPECT_TRUE(app.ChooseMenuItem("EditCopy"));
  // The two paragraphs are copied as plain text, joined by a line break and without their tags.
  EXPECT_EQ(services_->ClipboardText(), "Place the sensor\non the screen");
  // The page cannot be changed: those commands reach nothing here.
  for (const char* item : {"EditCut", "EditPaste", "EditClear"}) EXPECT_FALSE(app.MenuItemReachable(item)) << item;
  EXPECT_EQ(window->HelpViewer().Text(), "Place the sensor\non the screen");
  // Hidden and not closed, because Instance hands out this same window again and it is expected to
  // be invisible until shown.
  window->Hide();
}

}  // namespace
