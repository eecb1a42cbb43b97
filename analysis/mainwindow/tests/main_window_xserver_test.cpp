// The analysis main window on a private X server (Qt's xcb platform on Xvfb,
// also under a window manager): the report a run or an earlier result shows
// over it, closed with its Close button or the way a window manager closes
// a window, and the earlier-result dialog cancelled, each give the main
// window back, shown on the server at the place it had.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "analysis/globals.h"
#include "analysis_mainwindow/wndMain.h"
#include "analysis_report/wndReport.h"
#include "fw/events.h"
#include "fw/files.h"
#include "fw/ui_testing.h"
#include "fw/xvfb.h"
#include "test_world/world.h"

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

}  // namespace
