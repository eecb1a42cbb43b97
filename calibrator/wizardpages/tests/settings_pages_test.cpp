// The calibration settings page (21) and what the settings pages share: the
// opening layout per language, the target lists and what a pick does to the
// current calibration object, the room-light row handed back, the display
// picture, date, profile and backlight lines, the way to the advanced
// settings and the display chosen on two displays. The pages run in the
// sheet with the real routing, the main application's object and a profile
// installed for every virtual display.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/App.h"
#include "dialogs/OKCancelDialog.h"
#include "displayinfo/DisplayInfo.h"
#include "fw/format.h"
#include "globals/DisplayErrorDial.h"
#include "icc/ICCSupport.h"
#include "prefs/Utils.h"
#include "tune/TavrelTune.h"
#include "fw/ui_testing.h"
#include "globals/ClassicColours.h"
#include "globals/Globals.h"
#include "icc_env.h"
#include "wizard_env.h"
#include "wizardpages/RegisterPages.h"
#include "wizardpages/TGT_CalibrationSettings.h"
#include "wizardpages/TGT_RecalibrationSettings.h"
#include "wizardtargets/Popups.h"

namespace {

using wizard_test::WizardTest;

// The underlying type is int64_t so that the values go straight into SetMonitorType. kUnknown, -1,
// lies outside the four named kinds and stands for a record whose kind is none of them.
enum Kind : int64_t { kUnknown = -1, kLCD = 0, kCRT = 1, kProjector = 2, kLaptop = 3 };

// Matches on the start of a row's text only (rfind with position 0 tests nothing else) and returns
// the first hit. "5800K" thus finds its row whether or not " - Recommended" follows, and "-" finds
// the first separator of a list.
int RowStarting(const fw::PopupMenu& menu, const std::string& start) {
  for (int i = 0; i < menu.RowCount(); ++i)
    if (menu.RowText(i).rfind(start, 0) == 0) return i;
  // ADD_FAILURE marks the test failed but does not stop it, so the caller goes on with -1 as its
  // row.
  ADD_FAILURE() << "no row " << start;
  return -1;
}

std::vector<std::string> Rows(const fw::PopupMenu& menu) {
  std::vector<std::string> rows;
  for (int i = 0; i < menu.RowCount(); ++i) rows.push_back(menu.RowText(i));
  return rows;
}

class SettingsPagesTest : public WizardTest {
 protected:
  bool Translations() const override { return true; }
  // Tests named "...OnTwoDisplays..." run on two displays.
  std::string Description() const override {
    // The test's own name picks the display setup, so "OnTwoDisplays" in a name is functional:
    // OnTwoDisplaysTheChosenDisplayIsCommittedByNext runs on two-displays.json, and renaming it
    // without those words would run it on one display.
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    return name.find("OnTwoDisplays") != std::string::npos ? "two-displays.json" : "one-display.json";
  }

  void SetUp() override {
    WizardTest::SetUp();
    // Made after the base set-up and before the pages are registered. Tests write its
    // fDefaultToRecal and fTapwiseRecal directly to steer page 47.
    mainApp_ = std::make_unique<App>();
    mainApp_->IndexBacklightPopupsInit();  // as the start-up does
    wizardpages::RegisterPages();
    // These flags belong to Popups rather than to a page or window, so they outlive a test.
    // Raising them here gives each test the same start, whatever ran before it.
    Popups::gammaFirstAddition = Popups::whitePointFirstAddition = Popups::luminanceFirstAddition = true;
    for (int64_t i = 0; i < Globals::gGammaTracker.GetCount(); ++i) {
      // The object is const and a copy, yet its setters reach the display's record: a Lumtra works
      // as a handle. Tests rely on this when they write Display(1).SetMonitorType(kCRT) on a
      // temporary.
      const plugins::Lumtra d = Display(i);
      d.SetMonitorType(kLCD);
      DisplayInfo::SetValue(d, "DisplayNameUser", i == 0 ? "Left" : "Right");
      DisplayInfo::SetValue(d, "NewMonitorList", "0");
      // The second display was calibrated before: choosing it needs no
      // identification. The first one's record has no stamp.
      if (i == 1) DisplayInfo::SetValue(d, "LastCalibrated", "2026-11-30 09:15:00");
      // The file names are what the profile lines are later compared with: "Studio.icc" for the
      // first display, "Panel.icc" for the second.
      icc_test::Install(icc_test::NamedDisplayProfile("Studio"), d.GetMonitorHandle(),
                        i == 0 ? "Studio.icc" : "Panel.icc");
    }
    // The common starting target of the current display: gamma 2.2, 6500K and luminance mode 0,
    // which the luminance list shows as "Do Not Adjust". Tests pick other values, so a change can
    // be told from the start.
    const plugins::Lumtra& g = Globals::gGamma;
    g.SetTargetGammaExt(2.2);
    g.SetTargetWhitePoint(int64_t{6500});
    g.Set(plugins::LumtraProperty::mLuminanceMode, 0);
  }

  // Takes things down in reverse: the window with its pages first, then the App made in SetUp,
  // then the base fixture's world. wizard_ is null when a test never opened the window or closed
  // it itself at the end of a loop round, hence the check.
  void TearDown() override {
    if (wizard_) wizard_->Close();
    wizard_.reset();
    mainApp_.reset();
    WizardTest::TearDown();
  }

  static plugins::Lumtra Display(int64_t index) { return Globals::gGammaTracker.GetGammaObject(index); }
  WizardSheet& sheet() { return wizard_->sheet; }

  // The wizard window open and shown, its Next and Back buttons doing what
  // the wizard window's do, and page 21 entered as the frame enters it.
  TGT_CalibrationSettings& Enter() {
    // The window is opened by the first call only; later calls in the same test enter the page
    // again in the same window. A test that needs freshly built pages closes and resets wizard_
    // first.
    if (!wizard_) {
      Open();
      // The current page is looked up at each click, so the buttons serve whichever page the sheet
      // shows by then, not the one shown when they were wired.
      wizard_->next.onAction = [this] { sheet().CurrentPage()->WP_Next(); };
      wizard_->back.onAction = [this] { sheet().CurrentPage()->WP_Back(); };
      wizard_->Show();
      fw::testing::ProcessEvents();
    }
    sheet().SetValue(21);
    // A cast to a reference throws std::bad_cast when the sheet holds another type at 21, which
    // fails the test at once instead of leaving a null pointer.
    auto& page = dynamic_cast<TGT_CalibrationSettings&>(*sheet().CurrentPage());
    // Showing fills the lists and lines from the current display's record and target. A test that
    // wants to see a certain value on the page must therefore set it before calling Enter.
    page.OnSetActive();
    return page;
  }

  // Page 47 entered as the frame enters it.
  TGT_RecalibrationSettings& Enter47() {
    // Opens the window if need be, and it also shows page 21 first, so page 21's showing always
    // runs before page 47's here.
    Enter();
    sheet().SetValue(47);
    auto& page = dynamic_cast<TGT_RecalibrationSettings&>(*sheet().CurrentPage());
    page.OnSetActive();
    return page;
  }

  // The step is queued and runs when a modal window comes up, so this has to be called before the
  // click or pick that raises the question. The text is kept before the button is clicked, as the
  // click ends the dialog.
  void AnswerQuestion(bool ok) {
    fw::testing::QueueModalStep([this, ok](fw::Window& w) {
      auto& box = dynamic_cast<OKCancelDialog&>(w);
      questions_.push_back(box.m_Message().Text());
      fw::testing::Click(ok ? box.m_OK() : box.m_Cancel());
    });
  }

  std::unique_ptr<App> mainApp_;
  // The questions in the order they were asked. Its size tells whether a question came up at all,
  // and how many did.
  std::vector<std::string> questions_;
};

// ------------------------------------------------------------------ page 21

using CalibrationSettingsPage = SettingsPagesTest;

// The German and Russian lists start 25 further right and are 25 narrower, so the right edge stays
// put: 336 + 248 = 584 and 361 + 223 = 584. The room-light label gains the same 25, 128 to 153.
struct OpeningCase {
  const char* locale;
  const char* code;
  int listLeft, listWidth;  // of all four lists, after the opening's shift
  double labelSize;
  int ambientLabelWidth, actionWidth;
};

TEST_F(CalibrationSettingsPage, OpeningSharesTheRoomLightHeightAndFollowsTheLanguage) {
  // Lists 334 wide 248 in the form; DEU and RUS 359 and 223; the opening
  // moves every panel with what lies on it 2 right and 1 down.
  const OpeningCase cases[] = {
      {"en", "ENU", 336, 248, 16, 128, 175},
      {"fr", "FRA", 336, 248, 16, 128, 260},
      {"de", "DEU", 361, 223, 14, 153, 260},
      {"ru", "RUS", 361, 223, 14, 153, 260},
  };
  // Each round sets the language before Enter and drops the window at the end, so the pages are
  // built anew under the next language rather than reused.
  for (const OpeningCase& c : cases) {
    SCOPED_TRACE(c.code);
    world().UseTranslations(c.locale, {{"QVN_21_Strings.kLanguage", c.code}});
    TGT_CalibrationSettings& page = Enter();
    EXPECT_FALSE(page.RectangleAmbientLight().Visible());
    EXPECT_FALSE(page.m_ListAmbientLight().IsShown());
    EXPECT_FALSE(page.QuestionHelpLink().Visible());
    EXPECT_EQ(page.StaticTexAmbientlight().Text(), "Room Light");
    // Holds references to the live controls, so one set of expectations serves all three panels.
    struct Panel {
      HelpRectangle& rect;
      fw::PopupMenu& list;
      fw::Label& label;
      int top, height, listTop;  // listTop before the shift
    };
    // The panel's top is given after the shift and the list's before it. For gamma the list ends
    // at 394 + 1 = 395, which is 34 below its panel's 361; the other two panels keep the same
    // distance.
    for (const Panel& p :
         {Panel{page.RectangleGamma(), page.m_ListGamma(), page.StaticTextGamma(), 361, 88, 394},
          Panel{page.RectangleWhitePoint(), page.m_ListWhitePoint(), page.StaticTextWhitePoint(), 446, 88, 479},
          Panel{page.RectangleLuminance(), page.m_ListLuminance(), page.StaticTextLuminance(), 533, 89, 566}}) {
      SCOPED_TRACE(p.rect.Name());
      EXPECT_EQ(p.rect.Left(), 173);
      EXPECT_EQ(p.rect.Top(), p.top);
      EXPECT_EQ(p.rect.Height(), p.height);
      EXPECT_EQ(p.list.Top(), p.listTop + 1);
      // The label sits 2 above its list and moves down with it: for gamma 394 - 2 + 1 = 393.
      EXPECT_EQ(p.label.Top(), p.listTop - 2 + 1);
      EXPECT_EQ(p.list.Left(), c.listLeft);
      EXPECT_EQ(p.list.Width(), c.listWidth);
      EXPECT_EQ(p.label.FontSize(), c.labelSize);
      EXPECT_EQ(p.rect.FillColor(), ClassicColours::kRect);
    }
    // The room-light list is hidden, but it is laid out with the other three all the same.
    EXPECT_EQ(page.m_ListAmbientLight().Left(), c.listLeft);
    EXPECT_EQ(page.StaticTexAmbientlight().Width(), c.ambientLabelWidth);
    EXPECT_EQ(page.RectangleText().Left(), 173);
    EXPECT_EQ(page.RectangleText().Top(), 170);
    EXPECT_EQ(page.m_selectMonitorRect().Left(), 647);
    EXPECT_EQ(page.m_selectMonitorRect().Top(), 190);
    EXPECT_EQ(page.ScreenTitle().TextColor(), ClassicColours::kText);
    EXPECT_EQ(page.m_DisplayTech().TextColor(), ClassicColours::kText);
    // Shown: the button beside the wizard's Back and Next, in the
    // language's width.
    EXPECT_EQ(page.ActionButton().Width(), c.actionWidth);
    EXPECT_EQ(page.ActionButton().Left(), 170);
    // Compared with the live Next button rather than a fixed number, because the page places its
    // button on the window's row of buttons.
    EXPECT_EQ(page.ActionButton().Top(), wizard_->next.Top());
    EXPECT_TRUE(page.ActionButton().Visible());
    EXPECT_EQ(page.ActionButton().Caption(), "Advanced Settings");
    wizard_->Close();
    wizard_.reset();
  }
}

TEST_F(CalibrationSettingsPage, PicksSetTheTargetsAndFillingFromCodeAppliesNothing) {
  TGT_CalibrationSettings& page = Enter();
  // A reference, not a copy, so every check below reads the target as the pages left it.
  const plugins::Lumtra& g = Globals::gGamma;
  // Shown with the target in force, nothing applied by the filling.
  EXPECT_EQ(page.m_ListGamma().Text(), "Gamma 2.2 - Recommended");
  EXPECT_EQ(page.m_ListWhitePoint().Text(), "6500K - Recommended");
  EXPECT_EQ(page.m_ListLuminance().Text(), "Do Not Adjust");
  EXPECT_EQ(g.GetTargetGamma(), 2.2);
  EXPECT_EQ(g.GetTargetKelvin(), 6500);
  EXPECT_EQ(g.Get(plugins::LumtraProperty::mLuminanceMode), 0);

  fw::testing::ChooseRow(page.m_ListGamma(), RowStarting(page.m_ListGamma(), "Gamma 2.4"));
  EXPECT_DOUBLE_EQ(g.GetTargetGamma(), 2.4);
  fw::testing::ChooseRow(page.m_ListWhitePoint(), RowStarting(page.m_ListWhitePoint(), "5000K"));
  EXPECT_EQ(g.GetTargetKelvin(), 5000);
  fw::testing::ChooseRow(page.m_ListLuminance(), RowStarting(page.m_ListLuminance(), "140"));
  EXPECT_EQ(g.GetTargetWhiteLuminance(), 140);
  // Picking a luminance also switches the mode from 0, "Do Not Adjust", to 1. A value without the
  // mode would leave the target incomplete.
  EXPECT_EQ(g.Get(plugins::LumtraProperty::mLuminanceMode), 1);

  // A separator row takes the row above it (9300K, 180, Gamma 2.4).
  page.m_ListWhitePoint().SetListIndex(RowStarting(page.m_ListWhitePoint(), "-"));
  // Setting the index from code also counts as a pick here: the separator hands over the 9300K
  // above it, and the target follows from 5000.
  EXPECT_EQ(g.GetTargetKelvin(), 9300);
  EXPECT_EQ(page.m_ListWhitePoint().Text(), "9300K");
  page.m_ListLuminance().SetListIndex(RowStarting(page.m_ListLuminance(), "-"));
  EXPECT_EQ(g.GetTargetWhiteLuminance(), 180);
  // Moves the target off 2.4 first. Without this step the separator's 2.4 could not be told from a
  // target that was never touched.
  fw::testing::ChooseRow(page.m_ListGamma(), RowStarting(page.m_ListGamma(), "Gamma 1.8"));
  page.m_ListGamma().SetListIndex(RowStarting(page.m_ListGamma(), "-"));
  EXPECT_DOUBLE_EQ(g.GetTargetGamma(), 2.4);
  EXPECT_EQ(page.m_ListGamma().Text(), "Gamma 2.4 - (Rec709/2020/BT.1886)");

  // The curve row, in any letter case, and a hidden list change nothing:
  // the list stays on the row chosen.
  for (const char* curve : {"Curve", "curve", "CURVE"}) {
    SCOPED_TRACE(curve);
    // The row is appended and then chosen as the last one, RowCount() - 1. The list keeps showing
    // it while the target stays at 2.4, so list and target may differ on purpose here.
    page.m_ListGamma().AddRow(curve);
    page.m_ListGamma().SetListIndex(page.m_ListGamma().RowCount() - 1);
    EXPECT_DOUBLE_EQ(g.GetTargetGamma(), 2.4);
    EXPECT_EQ(page.m_ListGamma().Text(), curve);
  }
  // A pick on a hidden list must not reach the target, so 4000K leaves it at 9300.
  page.m_ListWhitePoint().SetVisible(false);
  page.m_ListWhitePoint().SetListIndex(RowStarting(page.m_ListWhitePoint(), "4000K"));
  EXPECT_EQ(g.GetTargetKelvin(), 9300);

  // Showing again fills and selects the lists from the target: no change.
  page.OnSetActive();
  // The showing makes the list hidden above visible again and puts it back on the target's 9300K,
  // dropping the 4000K row that was never applied.
  EXPECT_TRUE(page.m_ListWhitePoint().Visible());
  EXPECT_EQ(page.m_ListWhitePoint().Text(), "9300K");
  EXPECT_EQ(page.m_ListLuminance().Text(), "180");
  EXPECT_DOUBLE_EQ(g.GetTargetGamma(), 2.4);
  EXPECT_EQ(g.GetTargetKelvin(), 9300);
  EXPECT_EQ(g.GetTargetWhiteLuminance(), 180);
  // The flag must be down again once a showing is over, as it is when the user's next pick
  // arrives.
  EXPECT_FALSE(page.m_supressHit);

  // Leaving hides the gamma and white-point lists.
  EXPECT_TRUE(page.OnKillActive());
  EXPECT_FALSE(page.m_ListGamma().Visible());
  EXPECT_FALSE(page.m_ListWhitePoint().Visible());
}

TEST_F(CalibrationSettingsPage, TheRoomLightValueComesBackUnchangedFromShowingAndNext) {
  // The row counts backwards from the value, row = 2 - value: 0 is "Off" in row 2, 1 is "On" in
  // row 1 and 2 is the automatic row 0. The value 5 fits no row, falls to row 2 and so returns as
  // 0.
  struct Case {
    int64_t ambient;
    int row;
    int64_t after;
  };
  // A value of no row shows as "Off" and comes back as 0.
  for (const Case c : {Case{0, 2, 0}, Case{1, 1, 1}, Case{2, 0, 2}, Case{5, 2, 0}}) {
    SCOPED_TRACE(c.ambient);
    Globals::gGamma.Set(plugins::LumtraProperty::mAmbientLight, c.ambient);
    TGT_CalibrationSettings& page = Enter();
    // "On" carries the recommendation because SetUp made every display an LCD.
    EXPECT_EQ(Rows(page.m_ListAmbientLight()),
              (std::vector<std::string>{"Room Light Switching - Automatic", "On - Recommended", "Off"}));
    EXPECT_EQ(page.m_ListAmbientLight().ListIndex(), c.row);
    EXPECT_TRUE(page.m_ListAmbientLight().Enabled());
    // Leaving forward is what writes the row back. This round trip is why a stored 5 becomes 0
    // here.
    fw::testing::Click(wizard_->next);
    EXPECT_NE(sheet().CurrentIndex(), 21);
    EXPECT_EQ(Globals::gGamma.Get(plugins::LumtraProperty::mAmbientLight), c.after);
    WizardSheet::ClearReturn();
  }
  // Back and Help take nothing over.
  Globals::gGamma.Set(plugins::LumtraProperty::mAmbientLight, 5);
  // The value 5 makes a write visible: had Back or Help taken the list over, it would have become
  // 0. Both also leave cancel false, so neither holds the user on the page.
  TGT_CalibrationSettings& page = Enter();
  bool cancel = false;
  page.OnButtonClick(cancel, Enums::ButtonClickType::Back);
  page.OnButtonClick(cancel, Enums::ButtonClickType::Help);
  EXPECT_FALSE(cancel);
  EXPECT_EQ(Globals::gGamma.Get(plugins::LumtraProperty::mAmbientLight), 5);
}

TEST_F(CalibrationSettingsPage, TheDisplaysKindMarksTheRoomLightRowAndChoosesThePicture) {
  struct Case {
    int64_t kind;
    const char* on;
    const char* off;
    bool enabled;
  };
  // LCD and CRT recommend "On", projector and laptop "Off", and an unknown kind marks neither row.
  // The list is disabled for the projector alone.
  const Case cases[] = {
      {kLCD, "On - Recommended", "Off", true},    {kCRT, "On - Recommended", "Off", true},
      {kProjector, "On", "Off - Recommended", false}, {kLaptop, "On", "Off - Recommended", true},
      {kUnknown, "On", "Off", true},
  };
  // Starts out nil, so the first round only checks that the LCD picture differs from nothing. The
  // order of the cases matters: kUnknown comes last and must still show the laptop's picture,
  // which needs the same page to live through all rounds.
  fw::Picture before;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    Globals::gGamma.SetMonitorType(c.kind);
    TGT_CalibrationSettings& page = Enter();
    EXPECT_EQ(page.m_ListAmbientLight().RowText(1), c.on);
    EXPECT_EQ(page.m_ListAmbientLight().RowText(2), c.off);
    EXPECT_EQ(page.m_ListAmbientLight().Enabled(), c.enabled);
    const fw::Picture shown = page.MonitorIcon().Backdrop();
    // Fatal, so that a missing picture ends the test before the comparison below is made with it.
    ASSERT_FALSE(shown.IsNil());
    // Each kind its own picture; an unknown kind keeps the one before.
    EXPECT_EQ(shown.SameObject(before), c.kind == kUnknown);
    before = shown;
  }
}

TEST_F(CalibrationSettingsPage, AdvancedSettingsLeadsToPage22AndTheNextShowingClearsIt) {
  Globals::gGamma.Set(plugins::LumtraProperty::mAmbientLight, 1);
  TGT_CalibrationSettings& page = Enter();
  // Taken by way of page 21's own button, which must raise mAdvanced and leave the stored room
  // light as it was.
  fw::testing::Click(page.ActionButton());
  EXPECT_EQ(sheet().CurrentIndex(), 22);
  EXPECT_TRUE(TGT_CalibrationSettings::mAdvanced);
  EXPECT_EQ(Globals::gGamma.Get(plugins::LumtraProperty::mAmbientLight), 1);
  // The advanced page left forward commits the display and clears the flag.
  EXPECT_TRUE(page.OnMonitorSelectKillActive());
  EXPECT_FALSE(TGT_CalibrationSettings::mAdvanced);
  // Raised by hand because the call above has just cleared it. The way back must then clear it on
  // its own, when page 21 is shown again.
  TGT_CalibrationSettings::mAdvanced = true;
  sheet().CurrentPage()->WP_Back();
  EXPECT_EQ(sheet().CurrentIndex(), 21);
  EXPECT_FALSE(TGT_CalibrationSettings::mAdvanced);
  // Next now follows the normal track.
  fw::testing::Click(wizard_->next);
  EXPECT_NE(sheet().CurrentIndex(), 22);
}

TEST_F(CalibrationSettingsPage, TheHelpLinkPointsWithAFinger) {
  TGT_CalibrationSettings& page = Enter();
  // The handlers are called directly, without mouse events; the page opens with this link hidden.
  page.QuestionHelpLink_MouseEnter();
  EXPECT_EQ(page.Cursor(), fw::MouseCursor::FingerPointer);
  page.QuestionHelpLink_MouseExit();
  EXPECT_EQ(page.Cursor(), fw::MouseCursor::Arrow);
  EXPECT_TRUE(page.QuestionHelpLink_MouseDown());
}

TEST_F(CalibrationSettingsPage, OneDisplayHidesTheSelectionAreaDateAndProfile) {
  TGT_CalibrationSettings& page = Enter();
  EXPECT_FALSE(page.m_multipleMonitors);
  // The list's type is spelled out because the four controls are of different classes; pointers to
  // their common base let one loop check them all.
  for (const fw::Control* c :
       std::initializer_list<const fw::Control*>{&page.m_selectMonitorRect(), &page.m_selectMonitorControl(),
                                                 &page.LastCalibrationDateLabel(), &page.ProfileNameLabel()})
    EXPECT_FALSE(c->Visible()) << c->Name();
  // The backlight line does not depend on the number of displays, unlike the date and profile
  // lines.
  EXPECT_TRUE(page.m_DisplayTech().Visible());
}

struct DateCase {
  const char* name;
  const char* stamp;  // nullptr: no key
  const char* shown;
};

TEST_F(CalibrationSettingsPage, DateLabelShowsTheStampAndUncalibratedForAMissingOrGarbledOneDeliberately) {
  // The date is written the way the user's locale does it, so the locale is fixed: 2026-11-30
  // turns into 11/30/26 and 2025-02-03 into 2/3/25, month first and without leading zeros.
  fw::SetUserLocale("en_US");
  const DateCase cases[] = {
      {"missing", nullptr, "Last Calibration Date: Uncalibrated"},
      {"stamped", "2026-11-30 09:15:00", "Last Calibration Date: 11/30/26"},
      {"date only", "2025-02-03", "Last Calibration Date: 2/3/25"},
      {"empty", "", "Last Calibration Date: Uncalibrated"},
      {"garbled", "last Tuesday", "Last Calibration Date: Uncalibrated"},
  };
  for (const DateCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The case without a key must come first, since a stamp once set stays in the record. The
    // fallback "none" coming back from GetValue proves that the key is really absent, which
    // differs from a key holding an empty stamp.
    if (c.stamp) DisplayInfo::SetValue(Globals::gGamma, "LastCalibrated", c.stamp);
    else ASSERT_EQ(DisplayInfo::GetValue(Globals::gGamma, "LastCalibrated", "none"), "none");
    TGT_CalibrationSettings& page = Enter();
    // The label gets its text even though it is hidden with one display, so the text can be
    // checked here without a second one.
    EXPECT_EQ(page.LastCalibrationDateLabel().Text(), c.shown);
    EXPECT_EQ(page.ProfileNameLabel().Text(), "Profile Name: Studio.icc");
  }
  fw::SetUserLocale("");
}

TEST_F(CalibrationSettingsPage, AProfileNameWithoutExtensionEndsInTheDot) {
  // Installed for the same display after SetUp's "Studio.icc" and before Enter, because the page
  // takes the name when it is shown.
  icc_test::Install(icc_test::NamedDisplayProfile("Plain"), Globals::gGamma.GetMonitorHandle(), "Plain");
  TGT_CalibrationSettings& page = Enter();
  EXPECT_EQ(page.ProfileNameLabel().Text(), "Profile Name: Plain.");
}

TEST_F(CalibrationSettingsPage, TheDateAndProfileLinesReplaceOnlyTheFirstPlaceholder) {
  fw::SetUserLocale("en_US");
  // Both texts carry the placeholder twice. Replacing every one would give "Date 11/30/26
  // (11/30/26)"; the expected line keeps the second "#1" as it is.
  world().UseTranslations("fr", {{"Vask3_10_WizardStrings.IDS_TGT_RecalibrationSettings7", "Date #1 (#1)"},
                                 {"Vask3_10_WizardStrings.IDS_TGT_RecalibrationSettings8", "#1, not #1"}});
  DisplayInfo::SetValue(Globals::gGamma, "LastCalibrated", "2026-11-30 09:15:00");
  const TGT_CalibrationSettings& page21 = Enter();
  EXPECT_EQ(page21.LastCalibrationDateLabel().Text(), "Date 11/30/26 (#1)");
  EXPECT_EQ(page21.ProfileNameLabel().Text(), "Studio.icc, not #1");
  // Page 47 builds its two lines from the same texts, so it has to obey the same rule.
  const TGT_RecalibrationSettings& page47 = Enter47();
  EXPECT_EQ(page47.LastCalibrationDateLabel.Text(), "Date 11/30/26 (#1)");
  EXPECT_EQ(page47.ProfileNameLabel.Text(), "Studio.icc, not #1");
  fw::SetUserLocale("");
}

// ---------------------------------------------------------- shared behaviours

using SettingsPageBehaviours = SettingsPagesTest;

TEST_F(SettingsPageBehaviours, TheBacklightLineNamesTheRecordsBacklight) {
  // Several codes share a name: 4, 5 and 6 are one mode, and -1 and 7, on either side of the range
  // 0 to 6, read like 2, "Wide LED".
  const std::map<int, std::string> names = {
      {-1, "Wide LED"}, {0, "General"}, {1, "Standard LED"}, {2, "Wide LED"}, {3, "GB LED"},
      {4, "High Brightness Mode"}, {5, "High Brightness Mode"}, {6, "High Brightness Mode"}, {7, "Wide LED"},
  };
  TGT_CalibrationSettings& page = Enter();
  for (const auto& [code, name] : names) {
    SCOPED_TRACE(code);
    // The record holds the code as text, so it is written as "-1", "0" and so on.
    DisplayInfo::SetValue(Globals::gGamma, "Backlight", std::to_string(code));
    // Hidden first, so that SetDisplayTech has to show the label itself and not just change its
    // text.
    page.m_DisplayTech().SetVisible(false);
    page.SetDisplayTech();
    EXPECT_EQ(page.m_DisplayTech().Text(), "Backlight: " + name);
    EXPECT_TRUE(page.m_DisplayTech().Visible());
  }
}

TEST_F(SettingsPageBehaviours, TheRecommendedRoomLightEntryFollowsTheDisplaysKind) {
  struct Case {
    int64_t kind;
    const char* entry;
    bool recommended;
  };
  // The entry is matched in any letter case and with or without the " - Recommended" ending, so
  // both a bare "On" and a marked row give the same answer. The automatic row is not the
  // recommended one for an LCD, and an unknown kind recommends neither "On" nor "Off".
  const Case cases[] = {
      {kLCD, "On", true},          {kLCD, "on - RECOMMENDED", true},  {kLCD, "Off", false},
      {kCRT, "On - Recommended", true}, {kProjector, "Off", true},    {kProjector, "On", false},
      {kLaptop, "OFF - recommended", true}, {kUnknown, "On", false},  {kUnknown, "Off", false},
      {kLCD, "Room Light Switching - Automatic", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.kind) + " " + c.entry);
    Globals::gGamma.SetMonitorType(c.kind);
    // Called on the class, with no page or window open: the answer rests on the entry and the
    // current display's kind.
    EXPECT_EQ(SettingsPage::IsAmbientLightRecommended(c.entry), c.recommended);
  }
}

TEST_F(SettingsPageBehaviours, ActivationReselectsTheListsOnlyOfTheShownPage) {
  TGT_CalibrationSettings& page = Enter();
  const plugins::Lumtra& g = Globals::gGamma;
  // Changes the target behind the page's back. The lists still show the old values until the
  // window is activated again.
  g.SetTargetGammaExt(1.8);
  g.SetTargetWhitePoint(int64_t{5000});
  fw::testing::Deactivate(*wizard_);
  fw::testing::Activate(*wizard_);
  EXPECT_EQ(page.m_ListGamma().Text(), "Gamma 1.8");
  EXPECT_EQ(page.m_ListWhitePoint().Text(), "5000K");
  // Reselecting only reads: the rows now follow the target, and the target is still the 1.8 set
  // above.
  EXPECT_EQ(g.GetTargetGamma(), 1.8);

  // Another page shown: page 21's lists are left alone.
  sheet().SetValue(22);
  // 2.0 differs from the 1.8 the list shows, so the list would visibly move if activation touched
  // a page that is not shown.
  g.SetTargetGammaExt(2.0);
  fw::testing::Deactivate(*wizard_);
  fw::testing::Activate(*wizard_);
  EXPECT_EQ(page.m_ListGamma().Text(), "Gamma 1.8");
}

TEST_F(SettingsPageBehaviours, OnTwoDisplaysTheChosenDisplayIsCommittedByNext) {
  // Set before the page is shown, and different from the first display's LCD, so that the lists
  // must change with the display: a CRT recommends 5800K where the LCD recommends 6500K.
  Display(1).SetMonitorType(kCRT);
  TGT_CalibrationSettings& page = Enter();
  EXPECT_TRUE(page.m_multipleMonitors);
  EXPECT_TRUE(page.m_selectMonitorControl().Visible());
  EXPECT_TRUE(page.ProfileNameLabel().Visible());
  EXPECT_FALSE(page.IsMonitorChanged());
  fw::testing::ChooseRow(page.m_selectMonitorControl().m_Monitor, 1);
  EXPECT_TRUE(page.IsMonitorChanged());
  // The choice makes the other display current at once. It still counts as pending, as
  // IsMonitorChanged tells, until the page is left forward.
  EXPECT_EQ(Globals::gGamma.GetMonitorHandle(), Display(1).GetMonitorHandle());
  // The lists follow the newly chosen display's kind and target.
  EXPECT_EQ(page.m_ListWhitePoint().RowText(RowStarting(page.m_ListWhitePoint(), "5800K")), "5800K - Recommended");
  EXPECT_FALSE(page.m_supressHit);

  // Activation puts the panel on the current display's row.
  fw::testing::Deactivate(*wizard_);
  fw::testing::Activate(*wizard_);
  EXPECT_EQ(page.m_selectMonitorControl().m_Monitor.ListIndex(), 1);

  // Queued before the click, since Next raises the question while it commits the display.
  AnswerQuestion(true);
  fw::testing::Click(wizard_->next);
  ASSERT_EQ(questions_.size(), 1u);
  EXPECT_NE(sheet().CurrentIndex(), 21);
  EXPECT_EQ(Globals::gGamma.GetMonitorHandle(), Display(1).GetMonitorHandle());
  // The commit moves mSelectedMonitor to the chosen row, after which nothing is pending any more.
  EXPECT_EQ(page.m_selectMonitorControl().mSelectedMonitor, 1);
  EXPECT_FALSE(page.IsMonitorChanged());
}

TEST_F(SettingsPageBehaviours, OnTwoDisplaysActivationFollowsADisplayMadeCurrentElsewhere) {
  for (const int64_t index : {int64_t{21}, int64_t{47}}) {
    SCOPED_TRACE(index);
    // Each round starts on the first display again; the round before left the second one current,
    // and the panel must open on row 0.
    Globals::gGamma = Display(0);
    // One branch is cast to the shared base so that both sides of the choice have a common type.
    // Enter and Enter47 are called only for their own index.
    SettingsPage& page = index == 21 ? static_cast<SettingsPage&>(Enter()) : Enter47();
    // Page 21 hands out its panel through a method and page 47 as a member; from here on both are
    // driven through one reference.
    SelectMonitorControl& panel = index == 21 ? dynamic_cast<TGT_CalibrationSettings&>(page).m_selectMonitorControl()
                                              : dynamic_cast<TGT_RecalibrationSettings&>(page).m_selectMonitorControl;
    ASSERT_EQ(panel.m_Monitor.ListIndex(), 0);
    // The main window, say, made the other display current.
    Globals::gGamma = Display(1);
    fw::testing::Deactivate(*wizard_);
    fw::testing::Activate(*wizard_);
    EXPECT_EQ(panel.m_Monitor.ListIndex(), 1);
    EXPECT_EQ(panel.m_Monitor.Text(), "Right");
    // The panel must follow the current display. Were it the other way round, activation would put
    // display 0 back as the current one.
    EXPECT_EQ(Globals::gGamma.GetMonitorHandle(), Display(1).GetMonitorHandle());
  }
  // gGamma is a global, so it is put back on the first display before the test ends.
  Globals::gGamma = Display(0);
}

TEST_F(SettingsPageBehaviours, OnTwoDisplaysTheChoiceWaitsOnTheWayToTheAdvancedSettings) {
  TGT_CalibrationSettings& page = Enter();
  fw::testing::ChooseRow(page.m_selectMonitorControl().m_Monitor, 1);
  fw::testing::Click(page.ActionButton());
  EXPECT_EQ(sheet().CurrentIndex(), 22);
  // The way to page 22 asks nothing and commits nothing; the chosen display stays pending until a
  // later exit.
  EXPECT_TRUE(questions_.empty());
  EXPECT_TRUE(page.IsMonitorChanged());
  // Back: the panel keeps the pending choice.
  sheet().CurrentPage()->WP_Back();
  EXPECT_EQ(page.m_selectMonitorControl().m_Monitor.ListIndex(), 1);
  EXPECT_TRUE(page.IsMonitorChanged());
  // Shown again with the flag clear: the panel starts over on the current
  // display.
  page.OnSetActive();
  // The order matters: the return from page 22 was shown with mAdvanced up, which kept the choice
  // and cleared the flag. Only this second showing finds it clear and resets the panel.
  EXPECT_FALSE(page.IsMonitorChanged());
}

// ------------------------------------------------------------------ page 47

namespace fs = std::filesystem;

// Reads the whole file in binary mode, so that two readings can be compared byte for byte. A file
// that cannot be opened gives an empty string.
std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Whether a written display record holds the text.
bool RecordsHold(const std::string& text) {
  // Looks at the files on disk and not at what DisplayInfo answers, which shows that the record
  // was really written out. Callers search for ">Mandix<" with the brackets, so the word must be a
  // whole value.
  const std::string folder = DisplayInfo::RecordFolder("Morvaleen", Utils::GetApplicationNameForPrefsFolder()).Path();
  std::error_code ec;
  // With the error code passed in, a folder that cannot be opened gives an empty range instead of
  // an exception, and the answer is then false.
  for (const auto& entry : fs::directory_iterator(folder, ec))
    if (Bytes(entry.path().string()).find(text) != std::string::npos) return true;
  return false;
}

class RecalibrationPageTest : public SettingsPagesTest {
 protected:
  // Gathers the three states into one vector, so that a single comparison covers them and a
  // failure prints them together.
  static std::vector<bool> Enabled(const TGT_RecalibrationSettings& page) {
    return {page.m_CalButton[0]->Enabled(), page.m_CalButton[1]->Enabled(), page.m_CalButton[2]->Enabled()};
  }
  // Returns the option that is on, or -1 when none is. Two or more on at once fail the test, and
  // the last of them is returned.
  static int Chosen(const TGT_RecalibrationSettings& page) {
    int chosen = -1, on = 0;
    for (int i = 0; i < 3; ++i)
      if (page.m_CalButton[i]->Value()) chosen = i, ++on;
    EXPECT_LE(on, 1);
    return chosen;
  }
  // Checks the choice in both places it shows: the radio button that is on, and the panel filled
  // with the darker or lighter of the two colours. A page that updates only one of them fails.
  static void ExpectShownChoice(const TGT_RecalibrationSettings& page, int chosen) {
    EXPECT_EQ(Chosen(page), chosen);
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(page.m_CalRect[i]->FillColor(), i == chosen ? ClassicColours::kRect : ClassicColours::kLighterRect)
          << i;
  }
};

// The keyboard's Tab walks the controls in the order they are made.
TEST_F(RecalibrationPageTest, TheControlsAreMadeInTheFormsOrder) {
  const TGT_RecalibrationSettings& page = Enter47();
  std::vector<std::string> made;
  // Hidden controls count as well: ChangeSettingsButton is in the expected list though this page
  // does not show it.
  for (int i = 0; i < page.ControlCount(); ++i) {
    const fw::Control& c = *page.ControlAt(i);
    // A member of a control set carries an index of 0 or more and is written with it, as in
    // "m_CalRect 0"; single controls have a negative index and appear by name alone.
    made.push_back(c.Index() >= 0 ? c.Name() + " " + std::to_string(c.Index()) : c.Name());
  }
  // This order is a rule for the page's constructor: moving the creation of a control moves its
  // place in the Tab sequence.
  const std::vector<std::string> form = {
      "ScreenTitle", "StaticText8", "m_CalRect 0", "m_CalButton 0", "StaticText10", "StaticText11",
      "m_CalRect 1", "m_CalButton 1", "StaticText13", "StaticText12", "m_CalRect 2", "m_CalButton 2",
      "StaticText15", "StaticText14", "settingsRect 0", "StaticText6", "m_ListGamma", "settingsRect 1",
      "StaticText4", "m_ListWhitePoint", "settingsRect 2", "StaticText5", "m_ListLuminance", "ActionButton",
      "ChangeSettingsButton", "Line1", "m_selectMonitorRect", "StaticText16", "m_selectMonitorControl",
      "MonitorIcon", "LastCalibrationDateLabel", "ProfileNameLabel", "m_DisplayTech", "TavrelTuneText"};
  EXPECT_EQ(made, form);
}

TEST_F(RecalibrationPageTest, TheOptionsFollowTheRunsFlagsAndTheRecordsStamp) {
  struct Case {
    const char* name;
    bool defaultToRecal, tapwiseRecal;
    const char* stamp;  // nullptr: no key
    int chosen;
    bool recalibrationOffered;
  };
  // A record without a stamp is a display never calibrated (mend: not "now").
  // The cases without a stamp come first: a stamp once set stays.
  const Case cases[] = {
      {"no stamp", false, false, nullptr, 2, false},
      {"default to recalibration", true, false, nullptr, 0, true},
      {"one-click recalibration", false, true, "", 0, true},
      {"empty stamp", false, false, "", 2, false},
      {"stamped", false, false, "2026-11-30 09:15:00", 2, true},
  };
  // Either flag of the App selects option 0 and offers all three options, even without a stamp. A
  // stamp alone only enables options 0 and 1; the choice stays on option 2. An empty stamp counts
  // as none.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    mainApp_->fDefaultToRecal = c.defaultToRecal;
    mainApp_->fTapwiseRecal = c.tapwiseRecal;
    if (c.stamp) {
      DisplayInfo::SetValue(Globals::gGamma, "LastCalibrated", c.stamp);
    } else {
      // Makes sure the case runs on a record with no key at all; an empty stamp is a case of its
      // own further down.
      ASSERT_EQ(DisplayInfo::GetValue(Globals::gGamma, "LastCalibrated", "none"), "none");
    }
    TGT_RecalibrationSettings& page = Enter47();
    ExpectShownChoice(page, c.chosen);
    const bool r = c.recalibrationOffered;
    EXPECT_EQ(Enabled(page), (std::vector<bool>{r, r, true}));
    if (!c.stamp) {
      EXPECT_EQ(page.LastCalibrationDateLabel.Text(), "Last Calibration Date: Uncalibrated");
    }
    // The next round gets a newly built page, so that a choice held by this one cannot pass for
    // the result of the next flags.
    wizard_->Close();
    wizard_.reset();
  }
}

// The sets' members are of the page's own classes; one made without an
// index has member 2's form, Index 0 and the page's handler, which chooses
// option 0.
TEST_F(RecalibrationPageTest, SetMembersAreThePagesClassesAndOneWithoutIndexIsMemberZero) {
  using Panel = class TGT_RecalibrationSettings::m_CalRect;
  using Button = class TGT_RecalibrationSettings::m_CalButton;
  using Row = class TGT_RecalibrationSettings::settingsRect;
  // With a stamp in the record options 0 and 1 are enabled; without one, the clicks and handlers
  // below could not move the choice off option 2.
  DisplayInfo::SetValue(Globals::gGamma, "LastCalibrated", "2026-11-30 09:15:00");
  TGT_RecalibrationSettings& page = Enter47();
  // The type names above need the class keyword because the page has data members of the same
  // names, which hide the classes.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(page.Find<Panel>("m_CalRect", i), page.m_CalRect[i]) << i;
    EXPECT_EQ(page.Find<Button>("m_CalButton", i), page.m_CalButton[i]) << i;
    EXPECT_EQ(page.Find<Row>("settingsRect", i), page.settingsRect[i]) << i;
  }
  // Starts from option 2, so that the added panel's handler has to move the choice to 0 for the
  // check to pass.
  fw::testing::Click(*page.m_CalButton[2]);
  auto& panel = page.Add<Panel>("m_CalRect", 171, 338, 450, 86, page);
  EXPECT_EQ(panel.Index(), 0);
  EXPECT_EQ(panel.FillColor(), fw::ColorFromHex(0x3B3B3B));
  EXPECT_EQ(panel.BorderColor(), fw::ColorFromHex(0x000000));
  EXPECT_EQ(panel.BorderThickness(), 1);
  // The handler answers false to the mouse press but makes the choice all the same.
  EXPECT_FALSE(panel.onMouseDown(5, 5));
  ExpectShownChoice(page, 0);
  // Moves away from option 0 once more, so that the added button's action must bring the choice
  // back.
  fw::testing::Click(*page.m_CalButton[1]);
  auto& button = page.Add<Button>("m_CalButton", 201, 371, 17, 20, page);
  EXPECT_EQ(button.Index(), 0);
  EXPECT_FALSE(button.Value());
  button.onAction();
  ExpectShownChoice(page, 0);
  auto& row = page.Add<Row>("settingsRect", 171, 553, 450, 66);
  EXPECT_EQ(row.Index(), 0);
  EXPECT_EQ(row.FillColor(), fw::ColorFromHex(0x3B3B3B));
  // Unlike the option panels, a settings row takes no clicks: its handler is left empty.
  EXPECT_FALSE(row.onMouseDown);
}

TEST_F(RecalibrationPageTest, ANeverCalibratedDisplayCanOnlyBeCalibratedInFull) {
  TGT_RecalibrationSettings& page = Enter47();
  ASSERT_EQ(Enabled(page), (std::vector<bool>{false, false, true}));
  // The chosen radio button shows on its panel (page and sheet at 0, 0).
  fw::testing::ProcessEvents();
  // The point 8 right and 10 down is about the middle of a 17 by 20 button. A pixel there that
  // differs from the panel's colour shows that the button is painted over its panel and not hidden
  // behind it.
  const fw::Control& mandix = *page.m_CalButton[2];
  EXPECT_NE(fw::testing::PixelAt(*wizard_, mandix.Left() + 8, mandix.Top() + 10), ClassicColours::kRect);
  // The click at 300, 10 inside the panel lies well to the right of the radio button, so it is the
  // panel itself that is tried. None of the three clicks may choose a disabled option.
  fw::testing::Click(*page.m_CalRect[0], 300, 10);
  fw::testing::Click(*page.m_CalRect[1], 300, 10);
  fw::testing::Click(*page.m_CalButton[1]);
  ExpectShownChoice(page, 2);
  fw::testing::Click(wizard_->next);
  EXPECT_EQ(TGT_RecalibrationSettings::mCalibrationAction, 2);
  EXPECT_TRUE(RecordsHold(">Mandix<"));
}

TEST_F(RecalibrationPageTest, LeavingStoresTheChoiceAndTheRoutingFollowsIt) {
  DisplayInfo::SetValue(Globals::gGamma, "LastCalibrated", "2026-11-30 09:15:00");
  struct Case {
    int card;
    const char* mode;
    int64_t track;
    bool full;
  };
  int64_t controlsPage = -1;
  // Card 1 comes last on purpose: the final check of the test expects its "Vorpin" still in the
  // record.
  for (const Case c : {Case{0, "Sutrel", 0, false}, Case{2, "Mandix", 0, true}, Case{1, "Vorpin", 5, false}}) {
    SCOPED_TRACE(c.mode);
    TGT_RecalibrationSettings& page = Enter47();
    fw::testing::Click(*page.m_CalRect[c.card], 300, 10);
    ExpectShownChoice(page, c.card);
    // Set to the opposite of what is expected, so the flag can only be right below if Next wrote
    // it.
    Globals::gFullCalibration = !c.full;
    fw::testing::Click(wizard_->next);
    EXPECT_EQ(TGT_RecalibrationSettings::mCalibrationAction, c.card);
    // Checked twice: here through DisplayInfo, and below in the written files.
    EXPECT_EQ(DisplayInfo::GetValue(Globals::gGamma, "CalibrationMode"), c.mode);
    EXPECT_TRUE(RecordsHold(std::string(">") + c.mode + "<"));
    EXPECT_EQ(WizardSheetShared::mTrack, c.track);
    EXPECT_FALSE(page.m_ListGamma.Visible());
    // Card 1 sets track 5 and leads to page 1. The other two stay on track 0 and differ in
    // gFullCalibration alone, which is false for card 0 and true for card 2.
    if (c.card == 1) {
      EXPECT_EQ(sheet().CurrentIndex(), 1);
    } else {
      EXPECT_EQ(Globals::gFullCalibration, c.full);
      // Both go to the first display-controls page.
      if (controlsPage < 0) controlsPage = sheet().CurrentIndex();
      EXPECT_EQ(sheet().CurrentIndex(), controlsPage);
      EXPECT_NE(controlsPage, 47);
    }
    WizardSheet::ClearReturn();
  }
  // Kept as it is: the record keeps the mode of the forward exit, also when
  // the user then goes back.
  sheet().SetValue(47);
  sheet().CurrentPage()->OnSetActive();
  EXPECT_EQ(DisplayInfo::GetValue(Globals::gGamma, "CalibrationMode"), "Vorpin");
}

TEST_F(RecalibrationPageTest, AOneClickRecalibrationStoresSutrelWhateverIsShown) {
  mainApp_->fTapwiseRecal = true;
  // The one-click flag offers every option without a stamp, so card 2 can be chosen and shown. On
  // leaving, the flag still wins over the choice: action 0 and "Sutrel" are stored.
  TGT_RecalibrationSettings& page = Enter47();
  fw::testing::Click(*page.m_CalRect[2], 300, 10);
  ExpectShownChoice(page, 2);
  fw::testing::Click(wizard_->next);
  EXPECT_EQ(TGT_RecalibrationSettings::mCalibrationAction, 0);
  EXPECT_EQ(DisplayInfo::GetValue(Globals::gGamma, "CalibrationMode"), "Sutrel");
  EXPECT_FALSE(Globals::gFullCalibration);
}

TEST_F(RecalibrationPageTest, RadiosRunTheirActionOnceWhenTurnedOnAndNothingWhenTurnedOff) {
  DisplayInfo::SetValue(Globals::gGamma, "LastCalibrated", "2026-11-30 09:15:00");
  TGT_RecalibrationSettings& page = Enter47();
  int runs = 0;
  // Keeps a copy of the page's own handler, so that the counting one can call it and the page
  // still updates its choice.
  const std::function<void()> action = page.m_CalButton[1]->onAction;
  page.m_CalButton[1]->onAction = [&] {
    ++runs;
    action();
  };
  page.m_CalButton[1]->SetValue(true);
  EXPECT_EQ(runs, 1);
  ExpectShownChoice(page, 1);
  // The button is on already, so setting it again is no change and must not run the action a
  // second time.
  page.m_CalButton[1]->SetValue(true);
  EXPECT_EQ(runs, 1);
  // Off: nothing runs, no other option is set, and Next beeps and stays.
  page.m_CalButton[1]->SetValue(false);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(Chosen(page), -1);
  // Earlier steps may have beeped too, so only the difference counts.
  const size_t beeps = Beeps();
  // 7 is no option's number. If it is still there after Next, nothing was stored.
  const int64_t stored = TGT_RecalibrationSettings::mCalibrationAction = 7;
  fw::testing::Click(wizard_->next);
  EXPECT_EQ(sheet().CurrentIndex(), 47);
  EXPECT_EQ(Beeps(), beeps + 1);
  EXPECT_EQ(TGT_RecalibrationSettings::mCalibrationAction, stored);
  // The frame's SetRadio reaches the page.
  TGT_RecalibrationSettingsShared::SetRadio(0);
  // SetRadio is called on the shared class without a page at hand and must still find the page
  // that is shown.
  ExpectShownChoice(page, 0);
}

TEST_F(RecalibrationPageTest, AdvancedLeadsToPage22AndTheChangeSettingsFlagIsClearedOnShowing) {
  DisplayInfo::SetValue(Globals::gGamma, "LastCalibrated", "2026-11-30 09:15:00");
  TGT_RecalibrationSettings& page = Enter47();
  EXPECT_FALSE(page.ChangeSettingsButton.Visible());
  EXPECT_EQ(page.ActionButton.Left(), 170);
  EXPECT_EQ(page.ActionButton.Top(), wizard_->next.Top());
  fw::testing::Click(*page.m_CalRect[1], 300, 10);
  fw::testing::Click(page.ActionButton);
  EXPECT_EQ(sheet().CurrentIndex(), 22);
  EXPECT_TRUE(TGT_RecalibrationSettings::mAdvanced);
  // The way to the advanced settings stores the choice just as Next does: card 1 is in the record
  // as "Vorpin".
  EXPECT_EQ(DisplayInfo::GetValue(Globals::gGamma, "CalibrationMode"), "Vorpin");
  sheet().CurrentPage()->WP_Back();
  EXPECT_EQ(sheet().CurrentIndex(), 47);
  EXPECT_FALSE(TGT_RecalibrationSettings::mAdvanced);

  // Called directly because the button is hidden on this page. It raises its flag and leaves page
  // 47, and the next showing lowers the flag again.
  page.ChangeSettingsButton_Action();
  EXPECT_TRUE(TGT_RecalibrationSettings::mChangeSettings);
  EXPECT_NE(sheet().CurrentIndex(), 47);
  sheet().SetValue(47);
  page.OnSetActive();
  EXPECT_FALSE(TGT_RecalibrationSettings::mChangeSettings);
}

TEST_F(RecalibrationPageTest, RecalibrateAfterACheckComesBackWithMandixSelected) {
  DisplayInfo::SetValue(Globals::gGamma, "LastCalibrated", "2026-11-30 09:15:00");
  mainApp_->fDefaultToRecal = true;
  TGT_RecalibrationSettings& page = Enter47();
  ExpectShownChoice(page, 0);
  // Lowered before the return; left up, it would select option 0 on the next showing and hide what
  // this test looks for.
  mainApp_->fDefaultToRecal = false;
  // Puts the sheet where a finished check leaves it: on track 5 at page 29, with the wish to
  // recalibrate raised. Next must then lead to page 47 and reset the track to 0.
  WizardSheetShared::mTrack = 5;
  TGT_VorpinSummaryShared::mRecalibrate = true;
  sheet().SetValue(29);
  sheet().CurrentPage()->WP_Next();
  EXPECT_EQ(sheet().CurrentIndex(), 47);
  EXPECT_EQ(WizardSheetShared::mTrack, 0);
  // Still false although the full option is selected: the flag is written when page 47 is left
  // forward, not when the option is preset.
  EXPECT_FALSE(Globals::gFullCalibration);
  ExpectShownChoice(page, 2);
}

TEST_F(RecalibrationPageTest, OnTwoDisplaysChoosingTheOtherDisplayRefreshesTheOptionsAndLines) {
  TGT_RecalibrationSettings& page = Enter47();
  EXPECT_TRUE(page.m_selectMonitorControl.Visible());
  EXPECT_EQ(Enabled(page), (std::vector<bool>{false, false, true}));
  EXPECT_EQ(page.LastCalibrationDateLabel.Text(), "Last Calibration Date: Uncalibrated");
  // Both flags are raised by hand, so that choosing a display must be what clears them.
  TGT_RecalibrationSettings::mChangeSettings = true;
  TGT_RecalibrationSettings::mAdvanced = true;
  // The second display was calibrated before.
  fw::testing::ChooseRow(page.m_selectMonitorControl.m_Monitor, 1);
  EXPECT_EQ(Globals::gGamma.GetMonitorHandle(), Display(1).GetMonitorHandle());
  EXPECT_FALSE(TGT_RecalibrationSettings::mChangeSettings);
  EXPECT_FALSE(TGT_RecalibrationSettings::mAdvanced);
  EXPECT_EQ(Enabled(page), (std::vector<bool>{true, true, true}));
  // The date's form depends on the user's locale, which this test does not fix, so it only checks
  // that some date took the place of "Uncalibrated".
  EXPECT_NE(page.LastCalibrationDateLabel.Text(), "Last Calibration Date: Uncalibrated");
  EXPECT_EQ(page.ProfileNameLabel.Text(), "Profile Name: Panel.icc");
  // Leaving commits the display (the question answered) and hides the panel.
  AnswerQuestion(true);
  fw::testing::Click(wizard_->next);
  EXPECT_EQ(questions_.size(), 1u);
  EXPECT_FALSE(page.m_selectMonitorControl.Visible());
  EXPECT_FALSE(page.IsMonitorChanged());
}

// A profile of this system carrying a tuning: its vcgt the tuned table,
// MV00 the calibration's, MV01 the tuning's values; the tuned table loaded.
class TuningGuardTest : public RecalibrationPageTest {
 protected:
  void SetUp() override {
    RecalibrationPageTest::SetUp();
    DisplayInfo::SetValue(Globals::gGamma, "LastCalibrated", "2026-11-30 09:15:00");
    const uint32_t id = Globals::gGamma.GetMonitorHandle();
    // The two tables differ at the top, where the tests look. For channel 0 at i = 255 the
    // calibrated one gives 255 * 250 / 255 = 250 and the tuned one 200.
    const std::vector<uint8_t> calibrated = icc_test::Vcgt8([](int c, int i) { return uint32_t(i * (250 - c) / 255); });
    const std::vector<uint8_t> tuned = icc_test::Vcgt8([](int, int i) { return uint32_t(i * 200 / 255); });
    path_ = icc_test::Install(
        icc_test::DisplayProfile({{"vcgt", tuned},
                                  {"MV00", calibrated},
                                  {"MV01", ICCSupport::MakeTextTypeTag("<TavrelTune><Bright>90</Bright></TavrelTune>")}}),
        id, "Tuned.icc");
    plugins::LoadLUTFromProfile(Globals::gGamma);
    tunedTop_ = icc_test::Loaded(id, 0).back();
    // The tolerance of 0.001 is finer than one 8-bit step, 1 / 255 or about 0.004, so a
    // neighbouring value is not taken for 200. A fatal failure here in SetUp keeps the test's body
    // from running.
    ASSERT_NEAR(tunedTop_, 200 / 255.0f, 1e-3);
    ASSERT_TRUE(TavrelTune::Active(Globals::gGamma));
  }
  // Reads channel 0 of the table loaded at the moment of the call, so a copy taken earlier can be
  // compared with a later one.
  std::vector<float> Table() const { return icc_test::Loaded(Globals::gGamma.GetMonitorHandle(), 0); }

  std::string path_;
  float tunedTop_ = 0;
};

TEST_F(TuningGuardTest, NoKeepsEverythingAndYesRemovesTheTuningOnce) {
  TGT_RecalibrationSettings& page = Enter47();
  EXPECT_TRUE(page.TavrelTuneText.Visible());
  EXPECT_EQ(page.TavrelTuneText.TextColor(), fw::ColorFromHex(0xC00000));
  // The file and the loaded table are both kept, because a "no" must leave each of them exactly as
  // it was.
  const std::string profile = Bytes(path_);
  const std::vector<float> table = Table();

  AnswerQuestion(false);
  fw::testing::ChooseRow(page.m_ListWhitePoint, RowStarting(page.m_ListWhitePoint, "5000K"));
  ASSERT_EQ(questions_.size(), 1u);
  EXPECT_NE(questions_[0].find("Do you want to reset the TavrelTune adjustments?"), std::string::npos);
  // Refusing also puts the list back on the row of the target in force, so list and target agree
  // again.
  EXPECT_EQ(page.m_ListWhitePoint.Text(), "6500K - Recommended");
  EXPECT_EQ(Globals::gGamma.GetTargetKelvin(), 6500);
  EXPECT_EQ(Bytes(path_), profile);
  EXPECT_EQ(Table(), table);
  EXPECT_TRUE(page.TavrelTuneText.Visible());

  AnswerQuestion(true);
  // The same pick as before: the list went back to 6500K, so choosing 5000K is a change again and
  // asks again.
  fw::testing::ChooseRow(page.m_ListWhitePoint, RowStarting(page.m_ListWhitePoint, "5000K"));
  ASSERT_EQ(questions_.size(), 2u);
  EXPECT_EQ(Globals::gGamma.GetTargetKelvin(), 5000);
  EXPECT_FALSE(TavrelTune::Active(Globals::gGamma));
  // Read from disk, to show that the tuning's tag is gone from the file itself and not just from
  // what the application holds.
  colorsync::Profile after;
  ASSERT_EQ(colorsync::Profile::ReadFile(path_, &after), colorsync::Status::kOk);
  EXPECT_FALSE(after.HasTag(icc_test::Sig("MV01")));
  EXPECT_NEAR(Table().back(), 250 / 255.0f, 1e-3);  // the calibration's table again
  EXPECT_FALSE(page.TavrelTuneText.Visible());

  // Later changes do not ask.
  fw::testing::ChooseRow(page.m_ListLuminance, RowStarting(page.m_ListLuminance, "120"));
  // No answer is queued for this pick: with the tuning removed there is nothing left to ask about.
  EXPECT_EQ(questions_.size(), 2u);
  EXPECT_EQ(Globals::gGamma.GetTargetWhiteLuminance(), 120);
}

TEST_F(TuningGuardTest, AProfileThatCannotBeRewrittenKeepsItsTuningAndTheTarget) {
  TGT_RecalibrationSettings& page = Enter47();
  // After the showing, a folder stands where the rewrite puts its copy.
  const fs::path obstacle = fs::path(path_).parent_path() / "Tuned_temp1.icc";
  // The folder has another one inside it, so a plain remove would not clear it and a file of that
  // name cannot be created.
  fs::create_directories(obstacle / "kept");
  const std::string profile = Bytes(path_);
  const std::vector<float> table = Table();
  std::string reported;
  // Both steps are queued before the pick, in the order the windows come up: first the question,
  // answered with yes, then the error window.
  AnswerQuestion(true);
  test_world::AnswerErrorWindow([&](DisplayErrorDial& dial) { reported = dial.msg.Text(); });
  fw::testing::ChooseRow(page.m_ListGamma, RowStarting(page.m_ListGamma, "Gamma 1.8"));
  EXPECT_EQ(reported, "Sorry but an error occurred.");
  // The yes alone changes nothing. When the tuning cannot be removed the new target is dropped
  // too, so the file, the loaded table, the list and the target stay in step.
  EXPECT_DOUBLE_EQ(Globals::gGamma.GetTargetGamma(), 2.2);
  EXPECT_EQ(page.m_ListGamma.Text(), "Gamma 2.2 - Recommended");
  EXPECT_EQ(Bytes(path_), profile);
  EXPECT_EQ(Table(), table);
  EXPECT_TRUE(TavrelTune::Active(Globals::gGamma));
  EXPECT_TRUE(page.TavrelTuneText.Visible());
}

}  // namespace
