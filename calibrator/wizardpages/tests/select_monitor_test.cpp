// The display selection panel on the classic pages: its rows, switching the
// current display, the move question on leaving, renaming in the
// edit-display-information track and the identification check.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "dialogs/OKCancelDialog.h"
#include "displayinfo/DisplayInfo.h"
#include "displays/displays.h"
#include "fw/ui_testing.h"
#include "globals/Globals.h"
#include "prefs/Utils.h"
#include "settingsdialogs/RenameDisplay.h"
#include "test_world/world.h"
#include "wizard_env.h"
#include "wizardpages/RegisterPages.h"
#include "wizardpages/TGT_CalibrationSettings.h"
#include "wizardpages/TGT_Monitor.h"

namespace {

using wizard_test::WizardTest;

class SelectMonitorControlTest : public WizardTest {
 protected:
  std::string Description() const override { return "two-displays.json"; }

  void SetUp() override {
    WizardTest::SetUp();
    wizardpages::RegisterPages();
    // Display 0 was never calibrated; display 1 was.
    Name(0, "Left");
    Name(1, "Right");
    DisplayInfo::SetValue(Display(1), "LastCalibrated", "2026-11-30");
    for (int i = 0; i < 2; ++i) {
      DisplayInfo::SetValue(Display(i), "NewMonitorList", "0");
      Display(i).SetMonitorType(0);
    }
    Globals::gGammaTracker.SetCurrentGammaObject(int64_t{0});
    Globals::gGamma = Globals::gGammaTracker.GetCurrentGammaObject();
  }

  static plugins::Lumtra Display(int64_t index) { return Globals::gGammaTracker.GetGammaObject(index); }
  static void Name(int64_t index, const std::string& name) {
    DisplayInfo::SetValue(Display(index), "DisplayNameUser", name);
  }
  static std::vector<std::string> Rows(const fw::PopupMenu& menu) {
    std::vector<std::string> rows;
    for (int i = 0; i < menu.RowCount(); ++i) rows.push_back(menu.RowText(i));
    return rows;
  }

  // The sheet opened and the page shown and entered, as the frame enters it.
  template <class Page>
  Page& Enter(int64_t index) {
    WizardSheet& sheet = Open();
    sheet.SetValue(index);
    auto& page = dynamic_cast<Page&>(*sheet.CurrentPage());
    page.OnSetActive();
    return page;
  }

  // The next question box is answered with OK or Cancel; its text is kept.
  void AnswerQuestion(bool ok) {
    fw::testing::QueueModalStep([this, ok](fw::Window& w) {
      auto& box = dynamic_cast<OKCancelDialog&>(w);
      questions_.push_back(box.m_Message().Text());
      fw::testing::Click(ok ? box.m_OK() : box.m_Cancel());
    });
  }
  void AnswerRename(const std::string& typed, bool ok) {
    fw::testing::QueueModalStep([typed, ok](fw::Window& w) {
      auto& prompt = dynamic_cast<RenameDisplay&>(w);
      prompt.m_NewName().SetText(typed);
      fw::testing::Click(ok ? prompt.m_OK() : prompt.m_Cancel());
    });
  }
  static bool CentredOn(const fw::Window& window, uint32_t displayID) {
    for (const displays::DisplayInfo& d : displays::ActiveDisplays()) {
      if (d.id != displayID) continue;
      const fw::Rect b = window.Bounds();
      const double cx = b.left + b.width / 2.0, cy = b.top + b.height / 2.0;
      return cx >= d.bounds.x && cx < d.bounds.x + d.bounds.width && cy >= d.bounds.y &&
             cy < d.bounds.y + d.bounds.height;
    }
    return false;
  }

  std::vector<std::string> questions_;
};

TEST_F(SelectMonitorControlTest, RowsNameTheDisplaysAndMarkTheUncalibrated) {
  auto& page = Enter<TGT_CalibrationSettings>(21);
  const fw::PopupMenu& menu = page.m_selectMonitorControl().m_Monitor;
  EXPECT_TRUE(menu.Visible());
  EXPECT_EQ(Rows(menu), (std::vector<std::string>{"Left - Uncalibrated", "Right"}));
  EXPECT_EQ(menu.ListIndex(), 0);
  EXPECT_FALSE(page.IsMonitorChanged());

  // The edit-display-information track offers renaming after a separator.
  WizardSheetShared::mTrack = 2;
  page.OnSetActive();
  EXPECT_EQ(Rows(menu), (std::vector<std::string>{"Left - Uncalibrated", "Right", "-", "Rename..."}));

  // Two displays of one name: the later row is the current display's.
  WizardSheetShared::mTrack = 0;
  Name(1, "Left");
  page.OnSetActive();
  EXPECT_EQ(menu.ListIndex(), 1);
}

TEST_F(SelectMonitorControlTest, ChoosingSwitchesTheDisplayAndLeavingAsksBeforeMovingTheWizard) {
  auto& page = Enter<TGT_CalibrationSettings>(21);
  SelectMonitorControl& panel = page.m_selectMonitorControl();
  const int refreshesBefore = shell_.toolRefreshes;
  fw::testing::ChooseRow(panel.m_Monitor, 1);
  EXPECT_EQ(Globals::gGamma.GetMonitorHandle(), Display(1).GetMonitorHandle());
  EXPECT_GT(shell_.toolRefreshes, refreshesBefore);
  EXPECT_TRUE(page.IsMonitorChanged());

  // Cancel: the confirmed display comes back and the page is entered again.
  AnswerQuestion(false);
  EXPECT_FALSE(panel.OnKillActive());
  ASSERT_EQ(questions_.size(), 1u);
  EXPECT_NE(questions_[0].find("\"Right\""), std::string::npos) << questions_[0];
  EXPECT_EQ(Globals::gGamma.GetMonitorHandle(), Display(0).GetMonitorHandle());
  EXPECT_EQ(panel.m_Monitor.ListIndex(), 0);
  EXPECT_TRUE(panel.m_Monitor.Visible());  // the page was entered again
  EXPECT_FALSE(page.IsMonitorChanged());

  // OK: the wizard window moves onto the chosen display.
  fw::testing::ChooseRow(panel.m_Monitor, 1);
  AnswerQuestion(true);
  EXPECT_TRUE(panel.OnKillActive());
  EXPECT_EQ(questions_.size(), 2u);
  EXPECT_TRUE(CentredOn(*wizard_, Display(1).GetMonitorHandle()));
  EXPECT_FALSE(panel.m_Monitor.Visible());

  // Back to the first display of the list: moved there without a question.
  page.OnSetActive();
  fw::testing::ChooseRow(panel.m_Monitor, 0);
  EXPECT_TRUE(page.OnKillActive());
  EXPECT_EQ(questions_.size(), 2u);
  EXPECT_TRUE(CentredOn(*wizard_, Display(0).GetMonitorHandle()));

  // Unchanged: neither a question nor a move.
  page.OnSetActive();
  EXPECT_TRUE(page.OnKillActive());
  EXPECT_EQ(questions_.size(), 2u);
}

TEST_F(SelectMonitorControlTest, AHiddenPopupSwitchesNothing) {
  auto& page = Enter<TGT_CalibrationSettings>(21);
  SelectMonitorControl& panel = page.m_selectMonitorControl();
  panel.m_Monitor.SetVisible(false);
  panel.m_Monitor.SetListIndex(1);
  EXPECT_EQ(Globals::gGamma.GetMonitorHandle(), Display(0).GetMonitorHandle());
}

TEST_F(SelectMonitorControlTest, RenamingInTheEditTrackWritesTheRecordAtOnce) {
  auto& page = Enter<TGT_Monitor>(53);
  WizardSheetShared::mTrack = 2;
  page.OnSetActive();
  SelectMonitorControl& panel = page.m_selectMonitorControl;
  ASSERT_EQ(panel.m_Monitor.RowCount(), 4);

  AnswerRename("Left Eizo", true);
  fw::testing::ChooseRow(panel.m_Monitor, 3);
  EXPECT_EQ(DisplayInfo::GetValue(Display(0), "DisplayNameUser"), "Left Eizo");
  EXPECT_EQ(panel.m_Monitor.ListIndex(), 0);
  EXPECT_EQ(Rows(panel.m_Monitor), (std::vector<std::string>{"Left Eizo", "Right", "-", "Rename..."}));
  const std::string folder =
      DisplayInfo::RecordFolder("Morvaleen", Utils::GetApplicationNameForPrefsFolder()).Path();
  bool written = false;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    written = written || test_world::ReadText(entry.path().string()).find(">Left Eizo<") != std::string::npos;
  EXPECT_TRUE(written);

  // A blank name is a cancel: the record keeps its name.
  AnswerRename("   ", true);
  fw::testing::ChooseRow(panel.m_Monitor, 3);
  EXPECT_EQ(DisplayInfo::GetValue(Display(0), "DisplayNameUser"), "Left Eizo");
  EXPECT_EQ(panel.m_Monitor.ListIndex(), 0);

  // The separator (a line the user cannot pick; here chosen from code) puts
  // the row back and switches nothing.
  panel.m_Monitor.SetListIndex(2);
  EXPECT_EQ(panel.m_Monitor.ListIndex(), 0);
  EXPECT_EQ(Globals::gGamma.GetMonitorHandle(), Display(0).GetMonitorHandle());
}

TEST_F(SelectMonitorControlTest, ADisplayToIdentifyEntersTheEditTrack) {
  DisplayInfo::SetValue(Display(1), "NewMonitorList", "1");
  auto& page = Enter<TGT_CalibrationSettings>(21);
  fw::testing::ChooseRow(page.m_selectMonitorControl().m_Monitor, 1);
  EXPECT_EQ(WizardSheetShared::mTrack, 2);
  EXPECT_EQ(page.Sheet().CurrentIndex(), 53);  // two displays: the selection page
}

}  // namespace

namespace {

// Each holding page gives the panel the height of its form; the pop-up fills
// it, and the hidden label of the check box takes presses on its text only.
TEST_F(SelectMonitorControlTest, ThePanelHasTheHeightOfEachPagesFormAndThePopupFillsIt) {
  const struct {
    int64_t page;
    int height;
  } rows[] = {{21, 20}, {24, 19}, {25, 20}, {47, 20}};
  WizardSheet& sheet = Open();
  for (const auto& row : rows) {
    auto* panel = sheet.Page(row.page).Find<SelectMonitorControl>("m_selectMonitorControl");
    ASSERT_NE(panel, nullptr) << row.page;
    EXPECT_EQ(panel->Height(), row.height) << row.page;
    EXPECT_EQ(panel->m_Monitor.Height(), row.height) << row.page;
    EXPECT_TRUE(panel->StaticTextEX1.MouseDownOnTextOnly) << row.page;
  }
}

}  // namespace
