// The status item: its menu's rows, ids and enabled states, the commands
// its rows queue and run, the wait for a status area; its icon and tool tip
// (the highest of the four levels, a change only when the code changes, the
// news hint). Through the scripted status area, which records what it is
// given and lets a test click the item and choose a row; the driven clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "colorsync/icc.h"
#include "colorsync/vcgt.h"
#include "displayinfo/DisplayIdentification.h"
#include "displayinfo/DisplayInfo.h"
#include "displays/displays.h"
#include "fw/application.h"
#include "fw/clock.h"
#include "fw/events.h"
#include "fw/files.h"
#include "fw/ui_testing.h"
#include "fw/services.h"
#include "fw/status_area_testing.h"
#include "fw/status_item.h"
#include "fw/thread.h"
#include "globals/Globals.h"
#include "globals/PluginClasses.h"
#include "prefs/T3U_Prefs.h"
#include "quadrel/quadrel.h"
#include "sim/sim.h"
#include "sim_testing/sandbox.h"
#include "test_world/lock_holder.h"
#include "test_world/world.h"
#include "texts/DunmorStrings.h"
#include "texts/STRs.h"
#include "utility/AlertDialog.h"
#include "utility/CommandTimer.h"
#include "utility/LoadLUTs.h"
#include "utility/MonitorMonitors.h"
#include "utility/SplashScreen.h"
#include "utility/UtilityApp.h"
#include "utility/UtilityStrings.h"

namespace {

using utility::UtilityApp;

class StatusIcon : public ::testing::Test {
 protected:
  void SetUp() override {
    app_.fMenuIconCode = -1;  // as at start-up: the first call always sets a picture
    app_.fNSStatusItem = std::make_unique<fw::StatusItem>();
    world_.Services().ClearTranscript();
  }
  // The status area's changes since the last call, as "kind text".
  std::vector<std::string> Changes() {
    std::vector<std::string> changes;
    for (const fw::TranscriptEntry& e : world_.Services().Transcript())
      if (e.kind == "status-icon" || e.kind == "status-tooltip") changes.push_back(e.kind + " " + e.text);
    world_.Services().ClearTranscript();
    return changes;
  }
  test_world::World world_{{.description = "two-displays.json", .drivenClock = true}};
  UtilityApp app_;
};

TEST_F(StatusIcon, TheIconShowsTheHighestLevelAndChangesOnlyWithIt) {
  struct Step {
    int64_t ambient, lut, recal, certified;
    int64_t code;
    bool changes;
  };
  const std::vector<Step> steps = {
      {0, 0, 0, 0, 0, true},     // the first build: the OK icon
      {1, -1, -1, -1, 1, true},  // colorimeter gone
      {-1, -1, -1, 2, 2, true},  // room light 1, certification 2: the warning
      {2, -1, -1, -1, 2, false}, // the maximum stays: nothing is touched
      {-1, -1, -1, 2, 2, false}, // the same value again
      {0, -1, -1, -1, 2, false}, // certification still warns
      {-1, -1, -1, 0, 0, true},  // all back to 0
  };
  for (const Step& s : steps) {
    app_.DoSetMenuIcon(s.ambient, s.lut, s.recal, s.certified);
    EXPECT_EQ(app_.fMenuIconCode, s.code);
    const std::vector<std::string> changes = Changes();
    if (s.changes) {
      // The area records a tool tip only when its text changes: the first time.
      std::vector<std::string> expected = {"status-icon " + UtilityApp::TrayIconName(s.code)};
      if (&s == &steps.front()) expected.push_back("status-tooltip TavrelUtility");
      EXPECT_EQ(changes, expected) << s.code;
      EXPECT_EQ(app_.fNSStatusItem->ToolTip(), "TavrelUtility");
    } else {
      EXPECT_TRUE(changes.empty()) << s.ambient << s.certified;
    }
  }
  EXPECT_EQ(app_.fNSStatusItem->Icon(), "TavrelXTrayIconOK");
  EXPECT_EQ(UtilityApp::TrayIconName(1), "TavrelXTrayIconDisconnected");
  EXPECT_EQ(UtilityApp::TrayIconName(2), "TavrelXTrayIconWarning");
}

TEST_F(StatusIcon, TheToolTipHintsAtWaitingNews) {
  app_.fWhatsNewShow = true;
  app_.DoSetMenuIcon(0, 0, 0, 0);
  EXPECT_EQ(app_.fNSStatusItem->ToolTip(), "TavrelUtility - " + DunmorStrings::kWhatsNewTooltipExtra());
  EXPECT_EQ(app_.fNSStatusItem->ToolTip(), "TavrelUtility - Click for What's New information");
  // The news seen while the icon stays: the tool tip is set by itself.
  app_.fWhatsNewShow = false;
  app_.DoSetMenuIcon(0, -1, -1, -1);
  EXPECT_EQ(app_.fNSStatusItem->ToolTip(), "TavrelUtility - Click for What's New information");
  app_.DoSetToolTip();
  EXPECT_EQ(app_.fNSStatusItem->ToolTip(), "TavrelUtility");
}

TEST_F(StatusIcon, WithoutAStatusItemOnlyTheCodeIsKept) {
  app_.fNSStatusItem.reset();
  app_.DoSetMenuIcon(-1, 2, -1, -1);
  EXPECT_EQ(app_.fMenuIconCode, 2);
  EXPECT_TRUE(Changes().empty());
}

}  // namespace

namespace {

namespace G = utility::Globals;

// The next alert is answered with Cancel or OK.
void AnswerAlert(bool cancel) {
  fw::testing::QueueModalStep([cancel](fw::Window& w) {
    auto& alert = dynamic_cast<utility::AlertDialog&>(w);
    fw::testing::Click(cancel ? alert.CancelButton : alert.OKButton);
  });
}

// One row as the test reads it: "tag caption" with "-" ahead when disabled,
// "--" for a separator.
std::vector<std::string> Rows(const std::vector<fw::StatusMenuRow>& rows) {
  std::vector<std::string> out;
  for (const fw::StatusMenuRow& r : rows)
    out.push_back(r.separator ? "--" : (r.enabled ? "" : "-") + r.tag + " " + r.caption);
  return out;
}

// The main application's preference folder holds the display records: its
// own name when the utility finds it, the fallback name when it does not.
constexpr const char* kRecordFolders[] = {"TavrelApplication", "Tavrel X2"};

// The utility's state as start-up leaves it for the menu: displays with
// records in the main application's folder, the main application at
// <sandbox>/bin/TavrelX2, the command timer and the job semaphore.
class StatusMenu : public ::testing::Test {
 protected:
  void SetUp() override { Open("two-displays.json"); }
  // Both displays recorded and the menu built: the rows the menu shows once
  // the right display is left out of one-click work.
  std::vector<std::string> LeftRows();
  void Open(const std::string& description) {
    world_.emplace(test_world::Options{.description = description, .drivenClock = true, .tracker = true,
                                       .records = true});
    G::gMainAppName = "TavrelApplication";
    for (const char* folder : kRecordFolders) DisplayInfo::WriteDatabase("Morvaleen", folder);
    for (plugins::Lumtra d = ::Globals::gGammaTracker.GetFirstGammaObject(); !d.IsNil();
         d = ::Globals::gGammaTracker.GetNextGammaObject(d))
      displays_.push_back(d);
    app_.emplace();
    app_->fQuitter = [this](int code) { exitCode_ = code; };
    app_->fAppFolder = fw::FolderItem(world_->Folder() + "/bin");
    app_->fFirstTapwiseCommand = 2500;
    app_->fFirstTapwiseRecalCommand = 2600;
    app_->fMenuIconCode = -1;
    app_->fTimerCommand = std::make_unique<utility::CommandTimer>();
    G::gSemaphore = std::make_unique<fw::Semaphore>();
    SetRunningApp(&*app_);
  }
  void TearDown() override {
    SetRunningApp(nullptr);
    app_.reset();
    G::gSemaphore.reset();
    G::gMainApp.reset();
    G::gMainAppName.clear();
  }
  void Record(size_t display, const std::string& userName, const std::string& lastCalibrated) {
    DisplayInfo::UpdateGammaObjects(::Globals::gGammaTracker, G::gMainAppName);
    DisplayInfo::SetValue(displays_[display], "DisplayNameUser", userName);
    DisplayInfo::SetValue(displays_[display], "LastCalibrated", lastCalibrated);
    for (const char* folder : kRecordFolders) DisplayInfo::WriteRecord("Morvaleen", folder, displays_[display]);
  }
  // The main application's program beside the utility (any file does).
  void InstallMainApp() {
    fw::FolderItem(world_->Folder() + "/bin").CreateFolder();
    fw::WriteFileAtomically(world_->Folder() + "/bin/TavrelX2", "#!/bin/sh\n");
  }
  std::vector<std::string> Click() {
    EXPECT_TRUE(world_->Services().ClickStatusItem());
    return Rows(app_->fNSStatusItem->Shown());
  }

  std::optional<test_world::World> world_;
  std::optional<UtilityApp> app_;
  std::vector<plugins::Lumtra> displays_;
  std::optional<int> exitCode_;
};

const std::vector<std::string> kFixedTop = {
    "2360 Explain Status...", "2361 Launch Tavrel X2", "--", "2366 Preferences...", "2368 About TavrelUtility...",
    "2369 Take Room Light Measurement...", "--", "2371 What's New...", "--", "2370 Profile Management..."};

std::vector<std::string> Disabled(std::vector<std::string> rows, const std::vector<std::string>& tags) {
  for (std::string& r : rows)
    for (const std::string& t : tags)
      if (r.rfind(t + " ", 0) == 0) r = "-" + r;
  return rows;
}

std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

std::vector<std::string> StatusMenu::LeftRows() {
  InstallMainApp();
  Record(0, "Left", "2024-03-14");
  Record(1, "Right", "2024-03-14");
  app_->DoBuildTavrel3Menu();
  return Join(kFixedTop, {"--", "2500 Calibrate Left...", "--", "2600 Sutrel Left...", "--", "2372 Quit"});
}

TEST_F(StatusMenu, TheFirstBuildMakesTheItemWithItsIconAndEveryClickRebuildsTheRows) {
  InstallMainApp();
  Record(0, "Left", "-1");
  Record(1, "Right", "2024-03-14");
  app_->DoBuildTavrel3Menu();
  ASSERT_TRUE(app_->fNSStatusItem);
  EXPECT_EQ(app_->fNSStatusItem->Icon(), "TavrelXTrayIconOK");
  EXPECT_EQ(app_->fNSStatusItem->ToolTip(), "TavrelUtility");
  const std::vector<std::string> expected =
      Join(kFixedTop, {"--", "-2500 Calibrate Left...", "2501 Calibrate Right...", "--", "-2600 Sutrel Left...",
                       "2601 Sutrel Right...", "--", "2372 Quit"});
  EXPECT_EQ(Rows(app_->fNSStatusItem->Menu()), expected);
  EXPECT_EQ(app_->fLastTapwiseCommand, 2502);
  EXPECT_EQ(app_->fLastTapwiseRecalCommand, 2602);
  EXPECT_EQ(Click(), expected);
  // A display calibrated since: the next click shows its entries enabled.
  Record(0, "Left", "2024-05-01");
  EXPECT_EQ(Click(), Join(kFixedTop, {"--", "2500 Calibrate Left...", "2501 Calibrate Right...", "--",
                                      "2600 Sutrel Left...", "2601 Sutrel Right...", "--", "2372 Quit"}));
  EXPECT_EQ(app_->fLastTapwiseCommand, 2502);
}

TEST_F(StatusMenu, TheEnabledStatesFollowTheMomentsState) {
  Record(0, "Left", "2024-03-14");
  Record(1, "Right", "2024-03-14");
  const std::vector<std::string> all = Join(kFixedTop, {"--", "2500 Calibrate Left...", "2501 Calibrate Right...",
                                                        "--", "2600 Sutrel Left...", "2601 Sutrel Right...", "--",
                                                        "2372 Quit"});
  const std::vector<std::string> oneClick = {"2500", "2501", "2600", "2601"};
  // No main application: its launch row stays, disabled.
  app_->DoBuildTavrel3Menu();
  EXPECT_EQ(Click(), Disabled(all, {"2361"}));
  InstallMainApp();
  EXPECT_EQ(Click(), all);
  {
    // The colorimeter lock held elsewhere changes no row: the commands that
    // need the colorimeter skip their work themselves.
    test_world::LockHolder busy(UtilityApp::kBusyLock);
    ASSERT_TRUE(busy.Holds());
    EXPECT_EQ(Click(), all);
  }
  {
    test_world::LockHolder main("Tavrel3");
    ASSERT_TRUE(main.Holds());
    EXPECT_EQ(Click(), Disabled(all, Join({"2361"}, oneClick)));
  }
  app_->fDoingProfileManagement = true;
  std::vector<std::string> onlyQuit;
  for (const std::string& r : all) onlyQuit.push_back(r == "--" || r == "2372 Quit" ? r : "-" + r);
  EXPECT_EQ(Click(), onlyQuit);
  app_->fDoingProfileManagement = false;
  EXPECT_EQ(Click(), all);
}

TEST_F(StatusMenu, NoDisplayForOneClickWorkEndsWithProfilesASeparatorAndQuit) {
  InstallMainApp();
  for (size_t d = 0; d < displays_.size(); ++d) {
    DisplayInfo::UpdateGammaObjects(::Globals::gGammaTracker, G::gMainAppName);
    DisplayInfo::SetValue(displays_[d], "UseThisDisplay", "0");
    for (const char* folder : kRecordFolders) DisplayInfo::WriteRecord("Morvaleen", folder, displays_[d]);
  }
  app_->DoBuildTavrel3Menu();
  EXPECT_EQ(Rows(app_->fNSStatusItem->Menu()), Join(kFixedTop, {"--", "2372 Quit"}));
  EXPECT_EQ(app_->fLastTapwiseCommand, 2500);
}

TEST_F(StatusMenu, ThreeDisplaysOneNeverCalibrated) {
  TearDown();
  displays_.clear();
  world_.reset();
  Open("three-displays.json");
  ASSERT_EQ(displays_.size(), 3u);
  InstallMainApp();
  Record(0, "A", "2024-03-14");
  Record(1, "B", "-1");
  Record(2, "C", "2024-03-14");
  app_->DoBuildTavrel3Menu();
  EXPECT_EQ(Rows(app_->fNSStatusItem->Menu()),
            Join(kFixedTop, {"--", "2500 Calibrate A...", "-2501 Calibrate B...", "2502 Calibrate C...", "--",
                             "2600 Sutrel A...", "-2601 Sutrel B...", "2602 Sutrel C...", "--", "2372 Quit"}));
  EXPECT_EQ(app_->fLastTapwiseCommand, 2503);
  EXPECT_EQ(app_->fLastTapwiseRecalCommand, 2603);
}

// The desktop holds the menu's layout before an opening: a display whose
// record leaves it out of one-click work changes the published rows at the
// watcher's next look, not only at the next click.
TEST_F(StatusMenu, TheWatchersLookKeepsThePublishedRowsCurrentBetweenOpenings) {
  InstallMainApp();
  Record(0, "Left", "2024-03-14");
  Record(1, "Right", "2024-03-14");
  app_->DoBuildTavrel3Menu();
  const std::vector<std::string> both = Join(kFixedTop, {"--", "2500 Calibrate Left...", "2501 Calibrate Right...",
                                                         "--", "2600 Sutrel Left...", "2601 Sutrel Right...", "--",
                                                         "2372 Quit"});
  EXPECT_EQ(Rows(app_->fNSStatusItem->Shown()), both);
  DisplayInfo::SetValue(displays_[1], "UseThisDisplay", "0");
  for (const char* folder : kRecordFolders) DisplayInfo::WriteRecord("Morvaleen", folder, displays_[1]);
  world_->Services().ClearTranscript();
  app_->fMonitorMonitors = std::make_unique<utility::MonitorMonitors>();
  app_->fMonitorMonitors->Start(1000);
  fw::AllowEventsFor(2 * 60);
  const std::vector<std::string> left =
      Join(kFixedTop, {"--", "2500 Calibrate Left...", "--", "2600 Sutrel Left...", "--", "2372 Quit"});
  EXPECT_EQ(Rows(app_->fNSStatusItem->Shown()), left);
  size_t published = 0;
  for (const fw::TranscriptEntry& e : world_->Services().Transcript()) published += e.kind == "status-menu";
  EXPECT_EQ(published, 1u);
  EXPECT_EQ(Click(), left);  // the opening's rebuild changes nothing
}

// A display that goes (or comes) is published as the system reports it,
// whenever the watcher's timed look would come: the first opening after it
// has the desktop's layout right.
TEST_F(StatusMenu, TheRowsArePublishedWhenTheDisplaysChange) {
  InstallMainApp();
  Record(0, "Left", "2024-03-14");
  Record(1, "Right", "2024-03-14");
  app_->fMonitorMonitors = std::make_unique<utility::MonitorMonitors>();
  app_->fMonitorMonitors->MonitorMonitorsEvent();
  app_->DoBuildTavrel3Menu();
  const std::vector<std::string> both = Join(kFixedTop, {"--", "2500 Calibrate Left...", "2501 Calibrate Right...",
                                                         "--", "2600 Sutrel Left...", "2601 Sutrel Right...", "--",
                                                         "2372 Quit"});
  ASSERT_EQ(Rows(app_->fNSStatusItem->Shown()), both);
  // A click's look comes just before (it re-arms the timed look).
  EXPECT_EQ(Click(), both);
  world_->Services().ClearTranscript();
  ASSERT_TRUE(sim::RemoveDisplay(displays_[1].GetMonitorHandle()));
  fw::testing::ProcessEvents();
  const std::vector<std::string> left =
      Join(kFixedTop, {"--", "2500 Calibrate Left...", "--", "2600 Sutrel Left...", "--", "2372 Quit"});
  EXPECT_EQ(Rows(app_->fNSStatusItem->Shown()), left);
  size_t published = 0;
  for (const fw::TranscriptEntry& e : world_->Services().Transcript()) published += e.kind == "status-menu";
  EXPECT_EQ(published, 1u);
  // It comes back: published again. While the main application runs the
  // watcher leaves the displays alone, and its timed look follows.
  ASSERT_TRUE(sim::AttachDisplay(displays_[1].GetMonitorHandle()));
  fw::testing::ProcessEvents();
  EXPECT_EQ(Rows(app_->fNSStatusItem->Shown()), both);
  {
    test_world::LockHolder main("Tavrel3");
    ASSERT_TRUE(main.Holds());
    ASSERT_TRUE(sim::RemoveDisplay(displays_[1].GetMonitorHandle()));
    fw::testing::ProcessEvents();
    EXPECT_EQ(::Globals::gGammaTracker.GetCount(), 2);
  }
  EXPECT_EQ(Click(), left);
  EXPECT_EQ(app_->fLastTapwiseCommand, 2501);
}

// A record the main application writes (here a display left out of
// one-click work) is published as it lands, with no look or click.
TEST_F(StatusMenu, TheRowsArePublishedWhenARecordChanges) {
  const std::vector<std::string> left = LeftRows();
  ASSERT_NE(Rows(app_->fNSStatusItem->Shown()), left);
  DisplayInfo::SetValue(displays_[1], "UseThisDisplay", "0");
  DisplayInfo::WriteRecord("Morvaleen", G::gMainAppName, displays_[1]);
  EXPECT_TRUE(fw::testing::ProcessEventsUntil([&] { return Rows(app_->fNSStatusItem->Shown()) == left; }));
  EXPECT_EQ(Click(), left);
}

// A program churning files in the records folder as fast as it can, while
// a record changes amid the churn: the rows published at the end are those
// of the changed record.
TEST_F(StatusMenu, AfterAStormInTheRecordsFolderTheRowsAreThoseOfTheLastRecord) {
  const std::vector<std::string> left = LeftRows();
  ASSERT_NE(Rows(app_->fNSStatusItem->Shown()), left);
  const std::string folder = DisplayInfo::RecordFolder("Morvaleen", G::gMainAppName).Path();
  // The churn runs until it has made as many files after the change as
  // before it.
  constexpr int kFiles = 1000;
  std::atomic<int> made{0};
  std::atomic<bool> stop{false};
  std::thread churn([&] {
    for (int i = 0; !stop; ++i, ++made) {
      const std::string file = folder + "/churn" + std::to_string(i % 8);
      std::ofstream(file) << i;
      std::filesystem::remove(file);
    }
  });
  while (made < kFiles) fw::testing::ProcessEvents();
  DisplayInfo::SetValue(displays_[1], "UseThisDisplay", "0");
  DisplayInfo::WriteRecord("Morvaleen", G::gMainAppName, displays_[1]);
  const int changedAt = made;
  while (made < changedAt + kFiles) fw::testing::ProcessEvents();
  stop = true;
  churn.join();
  EXPECT_TRUE(fw::testing::ProcessEventsUntil([&] { return Rows(app_->fNSStatusItem->Shown()) == left; }));
}

// A calibration in the main application writes the record of a display
// that had none for one-click work: the rows published then, as the
// desktop's panel reads them, have each separator as a separator, and no
// entry the panel had built before turns into one of another kind.
TEST_F(StatusMenu, AfterACalibrationElsewhereEverySeparatorIsASeparatorOnTheDesktop) {
  fw::testing::StandInStatusArea area;
  if (area.Address().empty()) GTEST_SKIP() << "dbus-daemon could not be started";
  fw::SetStatusAreaService(fw::detail::MakeNotifierStatusArea(area.Address()));
  InstallMainApp();
  Record(0, "Left", "2024-03-14");
  DisplayInfo::UpdateGammaObjects(::Globals::gGammaTracker, G::gMainAppName);
  DisplayInfo::SetValue(displays_[1], "UseThisDisplay", "0");
  for (const char* folder : kRecordFolders) DisplayInfo::WriteRecord("Morvaleen", folder, displays_[1]);
  app_->DoBuildTavrel3Menu();
  ASSERT_TRUE(app_->fNSStatusItem);
  const std::vector<std::string> registered = area.Watcher().Registered();
  ASSERT_EQ(registered.size(), 1u);
  fw::testing::StatusPanel panel(area.Address(), registered[0]);
  std::map<int, std::string> built;  // what the panel made for each id
  const auto read = [&](const std::vector<std::string>& rows) {
    std::vector<fw::testing::StatusPanel::MenuEntry> layout;
    fw::testing::AsPanel([&] { layout = panel.Layout(); });
    ASSERT_EQ(layout.size(), rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
      const bool separator = rows[i] == "--";
      EXPECT_EQ(layout[i].type == "separator", separator) << i << " " << rows[i];
      if (separator) {
        EXPECT_EQ(layout[i].label, "") << i;
      }
      const std::string kind = separator ? "separator" : layout[i].label;
      const auto [was, added] = built.try_emplace(layout[i].id, kind);
      EXPECT_EQ(was->second, kind) << "row " << i << " has the id of " << was->second;
    }
  };
  read(Rows(app_->fNSStatusItem->Shown()));
  const std::vector<std::string> both = Join(kFixedTop, {"--", "2500 Calibrate Left...", "2501 Calibrate Right...",
                                                         "--", "2600 Sutrel Left...", "2601 Sutrel Right...", "--",
                                                         "2372 Quit"});
  ASSERT_NE(Rows(app_->fNSStatusItem->Shown()), both);
  // The calibration of the display on the right, written by the main application.
  DisplayInfo::SetValue(displays_[1], "UseThisDisplay", "1");
  DisplayInfo::SetValue(displays_[1], "DisplayNameUser", "Right");
  DisplayInfo::SetValue(displays_[1], "LastCalibrated", "2024-03-15");
  DisplayInfo::WriteRecord("Morvaleen", G::gMainAppName, displays_[1]);
  ASSERT_TRUE(fw::testing::ProcessEventsUntil([&] { return Rows(app_->fNSStatusItem->Shown()) == both; }));
  read(both);
  // And the next opening's rebuild.
  fw::testing::AsPanel([&] {
    panel.Activate();
    panel.AboutToShow();
  });
  fw::testing::ProcessEvents();
  read(Rows(app_->fNSStatusItem->Shown()));
  app_->fNSStatusItem->Remove();
  fw::SetStatusAreaService(nullptr);
}

TEST_F(StatusMenu, AChosenRowRunsHalfASecondLaterUnderTheSemaphore) {
  InstallMainApp();
  Record(0, "Left", "2024-03-14");
  Record(1, "Right", "2024-03-14");
  app_->DoBuildTavrel3Menu();
  std::vector<std::pair<int64_t, std::string>> ran;
  app_->fMenuCommand = [&](int64_t command, const std::string& title) {
    ran.emplace_back(command, title);
    EXPECT_FALSE(utility::JobSlot::TryTake().Taken());
  };
  const std::vector<fw::StatusMenuRow> menu = app_->fNSStatusItem->Menu();
  for (const fw::StatusMenuRow& row : menu) {
    if (row.separator) continue;
    Click();
    ran.clear();
    ASSERT_TRUE(world_->Services().ChooseStatusRow(row.tag)) << row.tag;
    fw::AllowEventsFor(29);  // 483 ms: not yet
    EXPECT_TRUE(ran.empty()) << row.tag;
    fw::AllowEventsFor(2);
    ASSERT_EQ(ran.size(), 1u) << row.tag;
    EXPECT_EQ(std::to_string(ran[0].first), row.tag);
    EXPECT_EQ(ran[0].second, row.caption);
  }
  // While the main application runs only the allowed commands run; a dropped
  // one leaves nothing in the status log. The launch row is disabled by
  // then, so the timer is given it directly.
  test_world::LockHolder main("Tavrel3");
  ASSERT_TRUE(main.Holds());
  ran.clear();
  for (const int64_t id : {int64_t{2361}, int64_t{2366}, int64_t{2500}, int64_t{2372}}) {
    app_->fTimerCommand->Start(500, id, "t" + std::to_string(id));
    fw::AllowEventsFor(40);
  }
  ASSERT_EQ(ran.size(), 2u);
  EXPECT_EQ(ran[0].first, 2366);
  EXPECT_EQ(ran[1].first, 2372);
  for (const char* title : {"t2361", "t2366", "t2500", "t2372"})
    EXPECT_EQ(app_->fStatusLog.find(title), std::string::npos) << title;
}

TEST_F(StatusMenu, TheCommandsDispatchByIdAndTheHiddenUtilityStaysHidden) {
  InstallMainApp();
  Record(0, "Left", "2024-03-14");
  Record(1, "Right", "2024-03-14");
  app_->DoBuildTavrel3Menu();
  world_->Services().ClearTranscript();
  auto launches = [&] {
    int n = 0;
    for (const fw::TranscriptEntry& e : world_->Services().Transcript()) n += e.kind == "launch";
    world_->Services().ClearTranscript();
    return n;
  };
  // The launch row starts the main application.
  app_->DoHandleTavrel3Menu(2361, "");
  EXPECT_EQ(launches(), 1);
  // One-click: the second display's entries write the request for "Right".
  const fw::FolderItem prefs = UtilityApp::PreferencesFolder();
  prefs.CreateFolder();
  app_->DoHandleTavrel3Menu(2501, "Calibrate Right...");
  EXPECT_EQ(fw::ReadFile(prefs.Child(UtilityApp::kTapwiseCalibrationFile).Path()).value_or(""), "1\nRight\nTrue\n");
  app_->DoHandleTavrel3Menu(2600, "Sutrel Left...");
  EXPECT_EQ(fw::ReadFile(prefs.Child(UtilityApp::kTapwiseRecalFile).Path()).value_or(""), "1\nLeft\nTrue\n");
  EXPECT_EQ(launches(), 2);
  // Outside the blocks (first + N and beyond) nothing runs.
  prefs.Child(UtilityApp::kTapwiseCalibrationFile).Delete();
  app_->DoHandleTavrel3Menu(2502, "");
  app_->DoHandleTavrel3Menu(2602, "");
  app_->DoHandleTavrel3Menu(9999, "");
  EXPECT_FALSE(prefs.Child(UtilityApp::kTapwiseCalibrationFile).Exists());
  EXPECT_EQ(launches(), 0);
  // The lookup-table commands without a row switch the periodic reload.
  app_->fTimerLUTLoad = std::make_unique<utility::LUTLoadTimer>();
  app_->DoHandleTavrel3Menu(2364, "");
  EXPECT_FALSE(app_->fTimerLUTLoad->fEnabled);
  app_->DoHandleTavrel3Menu(2363, "");
  EXPECT_TRUE(app_->fTimerLUTLoad->fEnabled);
  // Quit: the confirmation, cancelled keeps running; OK quits.
  AnswerAlert(true);
  app_->DoHandleTavrel3Menu(2372, "Quit");
  EXPECT_FALSE(exitCode_.has_value());
  AnswerAlert(false);
  app_->DoHandleTavrel3Menu(2372, "Quit");
  EXPECT_EQ(exitCode_, 0);
  // Once quitting has begun nothing runs.
  app_->DoHandleTavrel3Menu(2361, "");
  EXPECT_EQ(launches(), 0);
}

TEST_F(StatusMenu, ACommandLeavesAHiddenUtilityHidden) {
  InstallMainApp();
  app_->DoBuildTavrel3Menu();
  app_->fPSN = 1;  // the process is known: its visibility can be switched
  app_->DoSetVisibility(false);
  ASSERT_FALSE(UtilityApp::IsMyProcessVisible());
  // The command brings the utility forward for its window, then hides it again.
  app_->fIsActive = false;
  bool shownMeanwhile = false;
  fw::testing::QueueModalStep([&shownMeanwhile](fw::Window& w) {
    shownMeanwhile = UtilityApp::IsMyProcessVisible();
    fw::testing::Click(dynamic_cast<utility::AlertDialog&>(w).OKButton);
  });
  app_->DoHandleTavrel3Menu(2360, "Explain Status...");
  EXPECT_TRUE(shownMeanwhile);
  EXPECT_TRUE(app_->fIsActive);
  EXPECT_FALSE(UtilityApp::IsMyProcessVisible());
  // About's window stays up by itself for its 15 s: the utility is not
  // hidden under it.
  app_->DoHandleTavrel3Menu(2368, "About TavrelUtility...");
  EXPECT_TRUE(UtilityApp::IsMyProcessVisible());
  ASSERT_TRUE(app_->m_SplashScreen);
  EXPECT_TRUE(app_->m_SplashScreen->Visible());
  // A visible utility stays visible.
  AnswerAlert(false);
  app_->DoHandleTavrel3Menu(2360, "Explain Status...");
  EXPECT_TRUE(UtilityApp::IsMyProcessVisible());
  fw::testing::CloseAllWindows();
}

TEST_F(StatusMenu, WithoutAStatusAreaTheUtilitySaysSoAndQuitsWithExitOne) {
  world_->Services().statusAreaPresent = false;
  world_->Services().ClearTranscript();
  app_->DoBuildTavrel3Menu();
  EXPECT_EQ(exitCode_, 1);
  EXPECT_TRUE(app_->fQuitting);
  bool alerted = false;
  for (const fw::TranscriptEntry& e : world_->Services().Transcript())
    alerted = alerted || e.text.find("Cocoa not loaded.") != std::string::npos;
  EXPECT_TRUE(alerted);
}

}  // namespace

namespace {

// The utility from its start-up: the status item it makes, the menu a click
// shows, a command chosen there run from the timer.
class StatusMenuFromStartUp : public ::testing::Test {
 protected:
  void SetUp() override {
    G::DEBUG_ = G::gLogFile = G::gPlaySounds = false;
    G::gSemaphore.reset();
    app_.emplace();
    app_->fQuitter = [this](int code) { quits_.push_back(code); };
  }
  void TearDown() override {
    EXPECT_EQ(fw::testing::DropModalSteps(), 0u);
    EXPECT_TRUE(fw::testing::TakeModalErrors().empty());
    if (fw::Application* app = fw::Application::Current()) app->ShowAll();
    app_.reset();
    G::gSemaphore.reset();
    ::Globals::gT3U_Prefs.reset();
    ::Globals::gRBA.reset();
  }
  test_world::World world_{{.description = "two-displays.json", .drivenClock = true, .plugins = true}};
  std::optional<UtilityApp> app_;
  std::vector<int> quits_;
};

TEST_F(StatusMenuFromStartUp, TheItemShowsTheMenuAndItsQuitEndsTheRun) {
  app_->Event_Open();
  fw::ScriptedServices& services = world_.Services();
  fw::StatusItem* item = services.CurrentStatusItem();
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item, app_->fNSStatusItem.get());
  EXPECT_EQ(item->Icon(), "TavrelXTrayIconOK");
  EXPECT_EQ(item->ToolTip(), "TavrelUtility");
  EXPECT_EQ(app_->fMenuIconCode, 0);
  // The welcome, posted after the item is in place.
  std::vector<std::string> notifications;
  for (const fw::TranscriptEntry& e : services.Transcript())
    if (e.kind == "notification") notifications.push_back(e.text);
  EXPECT_EQ(notifications, std::vector<std::string>{"Morvaleen TavrelUtility is available"});

  ASSERT_TRUE(services.ClickStatusItem());
  const std::vector<std::string> rows = Rows(item->Shown());
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows.front(), "2360 Explain Status...");
  EXPECT_EQ(rows.back(), "2372 Quit");

  // Explain Status: its alert with OK only, 500 ms after the choice.
  std::vector<std::string> alerts;
  fw::testing::QueueModalStep([&alerts](fw::Window& w) {
    auto& alert = dynamic_cast<utility::AlertDialog&>(w);
    alerts.push_back(alert.AlertText.Text());
    fw::testing::Click(alert.OKButton);
  });
  ASSERT_TRUE(services.ChooseStatusRow("2360"));
  EXPECT_TRUE(alerts.empty());
  fw::AllowEventsFor(31);
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_EQ(alerts[0], app_->StatusExplanation());

  // Quit, confirmed: the lock goes, the run ends with 0.
  ASSERT_TRUE(services.ClickStatusItem());
  AnswerAlert(false);
  ASSERT_TRUE(services.ChooseStatusRow("2372"));
  fw::AllowEventsFor(31);
  EXPECT_EQ(quits_, std::vector<int>{0});
  EXPECT_TRUE(app_->fQuitting);
  test_world::LockHolder next(UtilityApp::kUtilityLock);
  EXPECT_TRUE(next.Holds());
}

TEST_F(StatusMenuFromStartUp, WithoutAStatusAreaStartUpEndsWithExitOne) {
  world_.Services().statusAreaPresent = false;
  app_->Event_Open();
  EXPECT_EQ(quits_, std::vector<int>{1});
  EXPECT_FALSE(app_->fWhatsNewTimer);  // start-up went no further
  test_world::LockHolder next(UtilityApp::kUtilityLock);
  EXPECT_TRUE(next.Holds());
}

}  // namespace

namespace {

// The desktop's own status area once: on a bus of the test's own with a
// stand-in watcher, the utility's item registers, and a panel's Activate
// shows the menu the click built.
TEST(StatusMenuOnTheDesktop, TheItemRegistersAndActivateShowsTheMenu) {
  test_world::World world({.description = "two-displays.json", .drivenClock = true});
  fw::testing::StandInStatusArea area;
  if (area.Address().empty()) GTEST_SKIP() << "dbus-daemon could not be started";
  fw::SetStatusAreaService(fw::detail::MakeNotifierStatusArea(area.Address()));
  G::gSemaphore = std::make_unique<fw::Semaphore>();
  {
    UtilityApp app;
    app.fQuitter = [](int) {};
    app.fMenuIconCode = -1;
    app.fTimerCommand = std::make_unique<utility::CommandTimer>();
    app.DoBuildTavrel3Menu();
    ASSERT_TRUE(app.fNSStatusItem);
    EXPECT_FALSE(app.fQuitting);
    const std::vector<std::string> registered = area.Watcher().Registered();
    ASSERT_EQ(registered.size(), 1u);
    fw::testing::StatusPanel panel(area.Address(), registered[0]);
    std::vector<fw::testing::StatusPanel::MenuEntry> layout;
    fw::testing::AsPanel([&] {
      panel.Activate();
      panel.AboutToShow();
      layout = panel.Layout();
    });
    ASSERT_FALSE(layout.empty());
    EXPECT_EQ(layout.front().label, "Explain Status...");
    EXPECT_TRUE(layout.front().enabled);
    EXPECT_EQ(layout.back().label, "Quit");
    app.fNSStatusItem->Remove();
  }
  fw::SetStatusAreaService(nullptr);
  G::gSemaphore.reset();
}

}  // namespace

namespace {

// --- the utility end to end, in process ---------------------------------------------

// The 'vcgt' of x^gamma on each channel, 256 16-bit entries.
std::vector<uint8_t> GammaTable(double gamma) {
  std::vector<uint8_t> tag = {'v', 'c', 'g', 't', 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 1, 0, 0, 2};
  for (int channel = 0; channel < 3; ++channel)
    for (int i = 0; i < 256; ++i) {
      const auto v = static_cast<uint16_t>(std::lround(std::pow(i / 255.0, gamma) * 65535.0));
      tag.push_back(static_cast<uint8_t>(v >> 8));
      tag.push_back(static_cast<uint8_t>(v & 0xFF));
    }
  return tag;
}

// A profile of the display saved by the calibration library into the user's
// profile folder, its table made its own (x^gamma).
std::string SaveProfile(const plugins::Lumtra& display, const std::string& name, double gamma) {
  EXPECT_EQ(plugins::SaveProfileToDisk(display, name, "", 1, false), 0) << name;
  const std::string path = std::string(std::getenv("XDG_DATA_HOME")) + "/icc/" + name + ".icc";
  colorsync::Profile profile;
  EXPECT_EQ(colorsync::Profile::ReadFile(path, &profile), colorsync::Status::kOk) << path;
  profile.SetTag(colorsync::kVideoCardGammaTag, GammaTable(gamma));
  EXPECT_EQ(profile.WriteFile(path), colorsync::Status::kOk) << path;
  return path;
}

// The display's table and the profile's 'vcgt', sampled alike, agree.
void ExpectTableOf(uint32_t display, const std::string& path) {
  colorsync::Profile profile;
  ASSERT_EQ(colorsync::Profile::ReadFile(path, &profile), colorsync::Status::kOk);
  colorsync::VideoCardGamma vcgt;
  ASSERT_EQ(colorsync::DecodeVideoCardGamma(*profile.Tag(colorsync::kVideoCardGammaTag), &vcgt),
            colorsync::Status::kOk);
  std::vector<float> r(256), g(256), b(256), er, eg, eb;
  uint32_t count = 0;
  displays::GetTransferByTable(display, 256, r.data(), g.data(), b.data(), &count);
  ASSERT_EQ(count, 256u);
  vcgt.Sample(256, &er, &eg, &eb);
  for (int i = 0; i < 256; i += 15) {
    EXPECT_NEAR(r[i], er[i], 2e-3) << display << " at " << i;
    EXPECT_NEAR(b[i], eb[i], 2e-3) << display << " at " << i;
  }
}

std::string ReadText(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The two virtual displays in a room of 20 lux (the medium band), each
// display with a record; the main application and the notification helper
// in a program folder of the test's own.
class UtilityEndToEnd : public ::testing::Test {
 protected:
  static std::string Description() {
    std::string text = sim_testing::DescriptionText("two-displays.json");
    const std::string room = R"("room": { "lux": 80 })";
    const size_t at = text.find(room);
    EXPECT_NE(at, std::string::npos);
    if (at != std::string::npos) text.replace(at, room.size(), R"("room": { "lux": 20 })");
    return text;
  }
  void SetUp() override {
    G::DEBUG_ = G::gLogFile = G::gPlaySounds = false;
    G::gSemaphore.reset();
    utility::LUTLoadTimer::firstTime = true;
    resources_ = fw::GetSpecialFolder(fw::SpecialFolder::Resources).Path();
    application_ = fw::GetSpecialFolder(fw::SpecialFolder::Application).Path();
    programs_ = world_.Folder() + "/bin";
    fw::FolderItem(programs_).CreateFolders();
    fw::WriteFileAtomically(programs_ + "/TavrelX2", "main");
    fw::WriteFileAtomically(programs_ + "/TavrelEngage", "helper");
    fw::SetApplicationFolders(programs_, resources_);
    for (const char* folder : kRecordFolders) DisplayInfo::WriteDatabase("Morvaleen", folder);
    app_.emplace();
    app_->fQuitter = [this](int code) { quits_.push_back(code); };
  }
  void TearDown() override {
    EXPECT_EQ(fw::testing::DropModalSteps(), 0u);
    EXPECT_TRUE(fw::testing::TakeModalErrors().empty());
    if (fw::Application* app = fw::Application::Current()) app->ShowAll();
    app_.reset();
    fw::SetApplicationFolders(application_, resources_);
    G::gSemaphore.reset();
    G::gMainApp.reset();
    ::Globals::gT3U_Prefs.reset();
    ::Globals::gRBA.reset();
  }
  // The status log's entries since the last call, without their stamps.
  std::vector<std::string> TakeEntries() {
    std::vector<std::string> entries;
    while (seen_ < app_->fStatusLog.size()) {
      const size_t end = app_->fStatusLog.find('\n', seen_);
      const std::string line = app_->fStatusLog.substr(seen_, end - seen_);
      const size_t dash = line.find(" - ");
      entries.push_back(dash == std::string::npos ? line : line.substr(dash + 3));
      seen_ = end + 1;
    }
    return entries;
  }
  static std::string UserName(const plugins::Lumtra& display) {
    std::string name, user;
    uint32_t id = 0;
    DisplayIdentification::GetDisplayNameAndIDConvoluted(display, name, user, id);
    return user;
  }

  test_world::World world_{{.description = Description(), .drivenClock = true, .plugins = true, .tracker = true,
                            .records = true}};
  std::string resources_, application_, programs_;
  std::optional<UtilityApp> app_;
  std::vector<int> quits_;
  size_t seen_ = 0;
};

TEST_F(UtilityEndToEnd, AColdStartLoadsTheTablesWelcomesStartsTheHelperSwitchesTheRoomLightAndQuits) {
  std::vector<plugins::Lumtra> displays;
  for (plugins::Lumtra d = ::Globals::gGammaTracker.GetFirstGammaObject(); !d.IsNil();
       d = ::Globals::gGammaTracker.GetNextGammaObject(d))
    displays.push_back(d);
  ASSERT_EQ(displays.size(), 2u);  // the panel, then the 27-inch display
  // The panel in a room-light set, on its low member; the other display on
  // a profile of its own. The tables start as identities: start-up loads them.
  const std::string low = SaveProfile(displays[0], "Panel_low", 1.0);
  const std::string med = SaveProfile(displays[0], "Panel_med", 1.6);
  SaveProfile(displays[0], "Panel_high", 2.2);
  const std::string studio = SaveProfile(displays[1], "Studio", 1.8);
  ASSERT_TRUE(quadrel::SetProfile(displays[0].GetMonitorHandle(), low));
  ASSERT_TRUE(quadrel::SetProfile(displays[1].GetMonitorHandle(), studio));
  displays::RestoreIdentityTables();
  // The room-light job every minute, and the log.
  {
    T3U_Prefs prefs(UtilityApp::kCompanyName(), UtilityApp::kUtilityFolderName, STRs::IDS_PrefsFileName());
    prefs.SetValue("MeasureAmbient", "1", true);
  }
  const std::string folder = UtilityApp::PreferencesFolder().Path();
  std::ofstream(folder + "/TavrelUtility.config") << "log\n";
  fw::ScriptedServices& services = world_.Services();
  services.processes = {{301, "TavrelEngage", "TavrelEngage"}};
  services.lockHolders[fw::NamedLock("TavrelEngage").Path()] = {301};  // the helper of this world
  services.ClearTranscript();

  app_->Event_Open();
  world_.TakeMessages();  // the switch file's "LogFile "
  ASSERT_TRUE(quits_.empty());
  {
    test_world::LockHolder other(UtilityApp::kUtilityLock);
    EXPECT_FALSE(other.Holds());
  }
  const std::vector<std::string> names = {DisplayInfo::GetValue(displays[0], "DisplayNameUser", ""),
                                          DisplayInfo::GetValue(displays[1], "DisplayNameUser", "")};
  EXPECT_EQ(TakeEntries(), (std::vector<std::string>{
                               "Application Launch",
                               "Monitor Appeared-- Tavrel Panel-1 ( 200, -1512, 1512, 982) 8 DI:0",
                               "Monitor Appeared-- Tavrel Sim 27-2 ( 0, 0, 2560, 1440) 8 DI:1",
                               "",
                               "TavrelUtility startup: " + names[0] + " from profile",
                               UtilityStrings::IDS_ProfileLoaded(),
                               "TavrelUtility startup: " + names[1] + " from profile",
                               UtilityStrings::IDS_ProfileLoaded(),
                               "",
                           }));
  ExpectTableOf(displays[0].GetMonitorHandle(), low);
  ExpectTableOf(displays[1].GetMonitorHandle(), studio);

  // The welcome with the colorimeter found, the old helper ended, the new
  // one started with its product line.
  std::vector<std::string> steps;
  for (const fw::TranscriptEntry& e : services.Transcript()) {
    if (e.kind != "notification" && e.kind != "end-process" && e.kind != "launch") continue;
    std::string step = e.kind + " " + e.text;
    for (const std::string& d : e.details) step += " [" + d + "]";
    steps.push_back(step);
  }
  EXPECT_EQ(steps, (std::vector<std::string>{
                       "notification Morvaleen TavrelUtility is available [Click its menu bar icon to see "
                       "commands\nTavrel X2 is connected]",
                       "end-process 301",
                       "launch " + programs_ + "/TavrelEngage [productLine=Tavrel%20X2]",
                   }));
  ASSERT_NE(app_->fNSStatusItem, nullptr);
  EXPECT_EQ(app_->fNSStatusItem->Icon(), "TavrelXTrayIconOK");

  // The first room-light pass, a minute in: 20 lux is the medium band.
  fw::AllowEventsFor(70 * 60);
  EXPECT_EQ(quadrel::GetProfilePath(displays[0].GetMonitorHandle()), med);
  ExpectTableOf(displays[0].GetMonitorHandle(), med);
  const std::vector<std::string> later = TakeEntries();
  const std::string switched =
      "(" + UserName(displays[0]) + "): Switched to profile Panel_med.icc for Room Light Switching.";
  EXPECT_NE(std::find(later.begin(), later.end(), switched), later.end()) << ::testing::PrintToString(later);

  // Quit from the menu, confirmed: the lock goes, the log closes.
  ASSERT_TRUE(services.ClickStatusItem());
  AnswerAlert(false);
  ASSERT_TRUE(services.ChooseStatusRow("2372"));
  fw::AllowEventsFor(31);
  EXPECT_EQ(quits_, std::vector<int>{0});
  {
    test_world::LockHolder next(UtilityApp::kUtilityLock);
    EXPECT_TRUE(next.Holds());
  }
  app_->Event_Close();
  app_.reset();
  const std::string log = ReadText(folder + "/TavrelUtility.log");
  EXPECT_NE(log.find(">>>> Starting application Open"), std::string::npos) << log;
  const size_t exit = log.rfind(" - Application Exit\n");
  ASSERT_NE(exit, std::string::npos) << log;
  const std::string tail = log.substr(exit);
  EXPECT_NE(tail.find("------- Ending session normally, "), std::string::npos) << log;
  EXPECT_EQ(tail.substr(tail.size() - 10), " -------\n\n");
}

}  // namespace
