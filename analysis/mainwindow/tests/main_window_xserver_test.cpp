// The analysis main window on a private X server (Qt's xcb platform on Xvfb,
// also under a window manager): the report a run or an earlier result shows
// over it, closed with its Close button or the way a window manager closes
// a window, and the earlier-result dialog cancelled, each give the main
// window back, shown on the server at the place it had; with the display
// under analysis unplugged, the progress window and the report a stopped
// run shows open inside the work area a desktop panel leaves, also once
// no display is attached.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "analysis/globals.h"
#include "analysis_document/ResultDocument.h"
#include "analysis_mainwindow/wndMain.h"
#include "analysis_report/wndReport.h"
#include "analysis_windows/RunWindows.h"
#include "fw/events.h"
#include "fw/files.h"
#include "fw/screens.h"
#include "fw/ui_testing.h"
#include "fw/xvfb.h"
#include "sim/sim.h"
#include "test_cards.h"
#include "test_world/world.h"

#include <X11/Xlib.h>
#include <X11/Xatom.h>

namespace {

[[maybe_unused]] const auto* environment =
    ::testing::AddGlobalTestEnvironment(new fw::testing::XServerEnvironment(1920, 1200));

using fw::testing::OnTheXServer;
using fw::testing::ProcessEventsUntil;

// A little more trading once a condition holds: what a window manager
// answers late (a second map or unmap) has come.
void Settle() {
  for (int i = 0; i < 40; ++i) {
    fw::testing::ProcessEvents();
    fw::WaitRealTime(5);
  }
}

enum class Ending { CloseButton, WindowManagersClose };

class MainWindowOnXServer : public test_world::WorldTest {
 protected:
  test_world::Options WorldOptions() const override {
    return {.description = "two-displays.json", .tracker = true, .records = true};
  }
  void SetUp() override {
    if (!fw::testing::XServerEnvironment::Running()) GTEST_SKIP() << "Xvfb could not be started";
    WorldTest::SetUp();
  }
  void TearDown() override {
    if (auto report = wndReport::Instance()) {
      report->SetDocument(nullptr);
      report->openprev = false;
      report->Close();
    }
    if (window && !window->IsClosed()) window->Close();
    window.reset();
    wndMain::Run() = {};
    WorldTest::TearDown();
  }
  wndMain& OpenShown() {
    window = fw::NewWindow<wndMain>([] {});
    window->Show();
    EXPECT_TRUE(ProcessEventsUntil([&] { return OnTheXServer(*window).viewable; }));
    Settle();
    return *window;
  }
  // The user ends the report shown modally, once the server shows it.
  void QueueReportEnding(Ending ending) {
    fw::testing::QueueModalStep([ending](fw::Window& modal) {
      auto report = std::dynamic_pointer_cast<wndReport>(modal.shared_from_this());
      ASSERT_TRUE(report);
      const bool shown = ProcessEventsUntil([&] { return OnTheXServer(*report).viewable; });
      EXPECT_TRUE(shown) << "the server shows the report";
      // Not shown, the report still ends, so the test fails instead of waiting.
      if (ending == Ending::CloseButton || !shown) {
        report->CloseButton().Press();
      } else {
        fw::testing::CloseAsWindowManager(*report);
      }
    });
  }
  // The main window is back: shown on the server where it was, in place.
  void ExpectBackAsBefore(const sim_testing::ServerPlace& before, const fw::Rect& bounds) {
    ASSERT_TRUE(ProcessEventsUntil([&] { return window->Visible() && OnTheXServer(*window).viewable; }))
        << "the main window is shown again (fw: " << window->Visible()
        << ", server: " << OnTheXServer(*window).viewable << ")";
    Settle();
    const sim_testing::ServerPlace after = OnTheXServer(*window);
    EXPECT_TRUE(after.viewable) << "and stays shown";
    EXPECT_EQ(after.x, before.x);
    EXPECT_EQ(after.y, before.y);
    EXPECT_EQ(window->Bounds(), bounds);
  }
  std::shared_ptr<wndMain> window;
};

TEST_F(MainWindowOnXServer, TheMainWindowComesBackAfterARunsReportHowEverItIsClosed) {
  for (const Ending ending : {Ending::CloseButton, Ending::WindowManagersClose, Ending::CloseButton}) {
    SCOPED_TRACE(ending == Ending::CloseButton ? "Close button" : "window manager's close");
    wndMain::Run() = {};
    wndMain::Run().init = [] { return true; };
    wndMain::Run().needsCalibration = [] { return false; };
    wndMain& w = window ? *window : OpenShown();
    const sim_testing::ServerPlace before = OnTheXServer(w);
    const fw::Rect bounds = w.Bounds();
    w.chkGamut().SetValue(true);
    w.cmdBeginTests().Press();
    QueueReportEnding(ending);
    w.NextTest(1);
    ExpectBackAsBefore(before, bounds);
    EXPECT_EQ(w.PagePanel1().Value(), 0);
    globals::gReportXML.reset();
  }
}

TEST_F(MainWindowOnXServer, TheMainWindowComesBackAfterAnEarlierResultOrACancelledDialog) {
  const fw::FolderItem results =
      globals::GetFolderItemForPXRReports("Morvaleen", globals::GetApplicationNameForPXRPrefsFolder());
  fw::WriteFileAtomically(results.Child("earlier.xml").Path(),
                          "<PXR><Version>2</Version><DisplayName>A</DisplayName></PXR>");
  wndMain& w = OpenShown();
  const struct {
    const char* what;
    const char* answer;
    Ending ending;
  } cases[] = {{"cancelled dialog", "Cancel", Ending::CloseButton},
               {"report closed with its button", "earlier.xml", Ending::CloseButton},
               {"report closed by the window manager", "earlier.xml", Ending::WindowManagersClose},
               {"cancelled dialog again", "Cancel", Ending::CloseButton}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const sim_testing::ServerPlace before = OnTheXServer(w);
    const fw::Rect bounds = w.Bounds();
    world_->Services().QueueDialogAnswer(c.answer);
    if (std::string(c.answer) != "Cancel") QueueReportEnding(c.ending);
    w.ShowPrevious().Press();
    ExpectBackAsBefore(before, bounds);
  }
}

// A desktop panel along the top of the X screen, kPanel pixels high: a dock
// window whose strut a window manager leaves out of its work area; with no
// window manager the work area is set as one would. It is tall enough that
// the report or the progress window placed on the whole main display would
// reach under it.
class TopPanel {
 public:
  static constexpr int kPanel = 120;
  TopPanel() : dpy_(XOpenDisplay(nullptr)) {
    if (!dpy_) return;
    const int width = DisplayWidth(dpy_, DefaultScreen(dpy_)), height = DisplayHeight(dpy_, DefaultScreen(dpy_));
    panel_ = XCreateSimpleWindow(dpy_, DefaultRootWindow(dpy_), 0, 0, width, kPanel, 0, 0, 0);
    const Atom dock = XInternAtom(dpy_, "_NET_WM_WINDOW_TYPE_DOCK", False);
    XChangeProperty(dpy_, panel_, XInternAtom(dpy_, "_NET_WM_WINDOW_TYPE", False), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&dock), 1);
    const long strut[12] = {0, 0, kPanel, 0, 0, 0, 0, 0, 0, width - 1, 0, 0};
    XChangeProperty(dpy_, panel_, XInternAtom(dpy_, "_NET_WM_STRUT_PARTIAL", False), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(strut), 12);
    XChangeProperty(dpy_, panel_, XInternAtom(dpy_, "_NET_WM_STRUT", False), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(strut), 4);
    XMapWindow(dpy_, panel_);
    if (sim_testing::WindowManagerOfTheRun() != sim_testing::WindowManager::Openbox) {
      const long area[4] = {0, kPanel, width, height - kPanel};
      XChangeProperty(dpy_, DefaultRootWindow(dpy_), XInternAtom(dpy_, "_NET_WORKAREA", False), XA_CARDINAL, 32,
                      PropModeReplace, reinterpret_cast<const unsigned char*>(area), 4);
    }
    XSync(dpy_, False);
  }
  ~TopPanel() {
    if (!dpy_) return;
    if (sim_testing::WindowManagerOfTheRun() != sim_testing::WindowManager::Openbox)
      XDeleteProperty(dpy_, DefaultRootWindow(dpy_), XInternAtom(dpy_, "_NET_WORKAREA", False));
    XDestroyWindow(dpy_, panel_);
    XCloseDisplay(dpy_);
  }
  bool Up() const { return dpy_ != nullptr; }

 private:
  Display* dpy_;
  ::Window panel_ = 0;
};

// The window's frame on the server (title bar and all) lies inside the
// main display's part of the server's screen below the panel.
void ExpectInsideTheWorkArea(const fw::Window& window, const char* what) {
  const sim_testing::ServerFrame frame =
      sim_testing::FrameOnServer(std::getenv("DISPLAY"), fw::testing::XWindowId(window));
  const sim_testing::ServerPlace client = OnTheXServer(window);
  // The main display lies on the server's screen from its top-left corner.
  const fw::Rect main = fw::ScreenAt(0).bounds;
  EXPECT_GE(frame.y, TopPanel::kPanel) << what << ": the title bar below the panel";
  EXPECT_GE(frame.x, 0) << what;
  EXPECT_LE(frame.x + frame.width, main.width) << what;
  EXPECT_LE(frame.y + frame.height, main.height) << what;
  EXPECT_GE(client.y, frame.y) << what;
}

TEST_F(MainWindowOnXServer, WithItsDisplayOrEveryDisplayUnpluggedTheRunsWindowsOpenInTheWorkArea) {
  TopPanel panel;
  ASSERT_TRUE(panel.Up());
  ASSERT_TRUE(ProcessEventsUntil([] { return fw::MainScreenWorkArea().top == fw::ScreenAt(0).bounds.top + TopPanel::kPanel; }))
      << "the work area leaves the panel out";
  wndMain::Run() = {};
  wndMain::Run().init = [] { return true; };
  wndMain::Run().needsCalibration = [] { return false; };
  wndMain& w = OpenShown();
  // The display under analysis is the one beside the main display; it goes.
  const uint32_t gone = fw::ScreenAt(0).displayID == 1 ? 2 : 1;
  for (int i = 0; i < globals::gGammaTracker.GetCount(); ++i)
    if (globals::gGammaTracker.GetGammaObject(i).GetMonitorHandle() == gone)
      globals::gGamma = globals::gGammaTracker.GetGammaObject(i);
  ASSERT_EQ(globals::gGamma.GetMonitorHandle(), gone);
  w.chkGamut().SetValue(true);
  w.cmdBeginTests().Press();
  ASSERT_TRUE(sim::RemoveDisplay(gone));
  ASSERT_TRUE(ProcessEventsUntil([&] { return fw::Screens().size() == 1; }));

  globals::currentthread = 1;
  const std::shared_ptr<wndProgress> progress = wndProgress::Instance();
  progress->Show();
  ASSERT_TRUE(ProcessEventsUntil([&] { return OnTheXServer(*progress).viewable; }));
  Settle();
  ExpectInsideTheWorkArea(*progress, "progress");
  progress->Close();

  // The stopped run's end: the first page, then the report of what it kept.
  globals::gReportXML = ResultDocument::New("Tavrel Sim U");
  ResultDocument::AddGamut(*globals::gReportXML, {0.2, 0.2, 0.2}, {40, 20, 2}, {35, 70, 12}, {18, 7, 95},
                           {95, 100, 108});
  bool reported = false;
  fw::testing::QueueModalStep([&](fw::Window& modal) {
    auto report = std::dynamic_pointer_cast<wndReport>(modal.shared_from_this());
    ASSERT_TRUE(report);
    reported = true;
    if (ProcessEventsUntil([&] { return OnTheXServer(*report).viewable; })) {
      Settle();
      ExpectInsideTheWorkArea(*report, "report");
    } else {
      ADD_FAILURE() << "the server shows the report";
    }
    report->CloseButton().Press();
  });
  TestRun::MainWindow().page(0);
  TestRun::MainWindow().show();
  TestRun::MainWindow().nextTest(6);
  EXPECT_TRUE(reported);
  globals::gReportXML.reset();

  // The last display goes too: the X screen's own work area holds.
  const uint32_t main = fw::ScreenAt(0).displayID;
  ASSERT_TRUE(sim::RemoveDisplay(main));
  ASSERT_TRUE(ProcessEventsUntil([&] { return fw::Screens().empty(); }));
  const std::shared_ptr<wndProgress> alone = wndProgress::Instance();
  alone->Show();
  ASSERT_TRUE(ProcessEventsUntil([&] { return OnTheXServer(*alone).viewable; }));
  Settle();
  const sim_testing::ServerFrame frame =
      sim_testing::FrameOnServer(std::getenv("DISPLAY"), fw::testing::XWindowId(*alone));
  EXPECT_GE(frame.y, TopPanel::kPanel) << "with no display: the title bar below the panel";
  EXPECT_GE(frame.x, 0);
  alone->Close();
  globals::currentthread = 0;
  ASSERT_TRUE(sim::AttachDisplay(main));
  ASSERT_TRUE(sim::AttachDisplay(gone));
  fw::testing::ProcessEvents();
}

// A person's presses on the first page's test cards, through the X server:
// on each card's title, explanation, check box and bare area; each toggles
// the card's box once.
TEST_F(MainWindowOnXServer, EveryPartOfEachTestCardTogglesItsBoxOnce) {
  wndMain& w = OpenShown();
  const auto cards = analysis_test::TestCards(w);
  for (const auto& c : cards) {
    int toggles = 0;
    c.box->onAction = [&toggles, first = c.box->onAction] {
      ++toggles;
      if (first) first();
    };
    bool before = false;
    EXPECT_EQ(fw::testing::PartsToPressOn(*c.card).size(), 4u) << c.card->Name() << ": title, explanation, box, bare";
    EXPECT_EQ(fw::testing::PressEachPartOnTheXServer(
                  *c.card,
                  [&] {
                    before = c.box->Value();
                    toggles = 0;
                  },
                  [&] { return c.box->Value() != before; }, [&] { return toggles; }),
              std::vector<std::string>{});
  }
}

}  // namespace
