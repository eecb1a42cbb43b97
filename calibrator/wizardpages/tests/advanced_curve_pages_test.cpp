// The advanced calibration settings page (22) and the tone curve page (20)
// in the sheet with the real routing: the target summary, the room-light
// and grey-balance lists, the way back to the basic page and forward, the
// curve files listed and loaded (and the damaged or vanished ones refused),
// and the throttled refresh on window activation.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/App.h"
#include "curves/CurvesNew.h"
#include "displayinfo/DisplayInfo.h"
#include "fw/clock.h"
#include "fw/ui_testing.h"
#include "globals/DisplayErrorDial.h"
#include "globals/Globals.h"
#include "prefs/XmlPreferences.h"
#include "wizard_env.h"
#include "wizardpages/RegisterPages.h"
#include "wizardpages/TGT_AdvancedCalibrationSettings5.h"
#include "wizardpages/TGT_CalibrationSettings.h"
#include "wizardpages/TGT_Curve.h"
#include "wizardpages/TGT_RecalibrationSettings.h"
#include "wizardtargets/Popups.h"

namespace {

namespace fs = std::filesystem;
using wizard_test::WizardTest;

// Returns the row texts in menu order, with the separator included as "-", so a test can compare
// the whole list at once.
std::vector<std::string> Rows(const fw::PopupMenu& menu) {
  std::vector<std::string> rows;
  for (int i = 0; i < menu.RowCount(); ++i) rows.push_back(menu.RowText(i));
  return rows;
}

// Finds the first row with exactly this text, including any " - Recommended" ending. A row that is
// not there is recorded as a failure and gives -1, but the test goes on.
int Row(const fw::PopupMenu& menu, const std::string& text) {
  for (int i = 0; i < menu.RowCount(); ++i)
    if (menu.RowText(i) == text) return i;
  ADD_FAILURE() << "no row " << text;
  return -1;
}

// Only names a path for the calibration library; nothing is read or written until the result is
// passed to a save or open call.
plugins::VaridexTarget TargetAt(const std::string& path) {
  plugins::VaridexTarget t = plugins::VaridexTarget::New();
  t.SetFSSpec(path, plugins::VaridexTarget::kPathPOSIX);
  return t;
}

// Shared ground for both pages: an application object, the registered pages, existing curve and
// target folders, and a known target in the global gamma object. The wizard itself is opened by
// the first Enter, so a test can write its files beforehand.
class PagesTest : public WizardTest {
 protected:
  bool Translations() const override { return true; }

  void SetUp() override {
    WizardTest::SetUp();
    mainApp_ = std::make_unique<App>();
    wizardpages::RegisterPages();
    curves = App::CurvesFolder().Path();
    fs::create_directories(curves);
    fs::create_directories(App::TargetsFolder().Path());
    // These times are static and outlive the page. A time left by an earlier test could hold back
    // the first refresh of this one.
    TGT_Curve::tThen.reset();
    TGT_AdvancedCalibrationSettings5::tThen.reset();
    Baseline();
  }

  void TearDown() override {
    // The window goes first, then the application object its pages use, and the base class last,
    // the reverse of the order they were made in.
    if (wizard_) wizard_->Close();
    wizard_.reset();
    mainApp_.reset();
    WizardTest::TearDown();
  }

  // Puts the global gamma object into the state the tests start from: gamma 2.2, 6500 K, luminance
  // mode 0. The name set here reads back without its suffix.
  static void Baseline() {
    const plugins::Lumtra& g = Globals::gGamma;
    g.SetMonitorType(0);
    g.SetTargetGammaExt(2.2);
    g.SetTargetWhitePoint(int64_t{6500});
    g.Set(plugins::LumtraProperty::mLuminanceMode, 0);
    g.SetTargetName("Untitled.tgt");
  }

  // A curve file of that gamma written by the calibration library.
  std::string WriteCurve(const std::string& name, double gamma) {
    // The library saves the gamma the object holds at that moment, so it is set just before the
    // save and undone by Baseline afterwards. Baseline also resets the white point, monitor type,
    // luminance mode and target name, so a test must make its own settings after the last
    // WriteCurve.
    const std::string path = curves + "/" + name;
    Globals::gGamma.SetTargetGammaExt(gamma);
    EXPECT_EQ(Globals::gGamma.SaveCurveFile(TargetAt(path)), 0) << path;
    Baseline();
    return path;
  }

  WizardSheet& sheet() { return wizard_->sheet; }

  // The wizard window open and shown, its buttons doing what the wizard
  // window's do, and the page entered as the frame enters it.
  template <class Page>
  Page& Enter(int64_t index) {
    // The window is opened once per test; later calls reuse it and only change the page, so tests
    // can enter a page again in a loop.
    if (!wizard_) {
      Open();
      wizard_->next.onAction = [this] { sheet().CurrentPage()->WP_Next(); };
      wizard_->back.onAction = [this] { sheet().CurrentPage()->WP_Back(); };
      wizard_->Show();
      fw::testing::ProcessEvents();
    }
    sheet().SetValue(index);
    // Casting to a reference throws std::bad_cast when the index holds a page of another class,
    // which ends the test at this point.
    auto& page = dynamic_cast<Page&>(*sheet().CurrentPage());
    // Selecting the page and activating it are two steps here; the page fills its controls in
    // OnSetActive.
    page.OnSetActive();
    return page;
  }

  // The window has to lose its active state first, otherwise the second call would be no change
  // and the page would have nothing to react to.
  void Reactivate() {
    fw::testing::Deactivate(*wizard_);
    fw::testing::Activate(*wizard_);
  }
  // Moves the test clock forward without sleeping: Wait(3) adds 3,000,000 microseconds.
  static void Wait(double seconds) { fw::Clock().AdvanceTo(fw::Microseconds() + static_cast<int64_t>(seconds * 1e6)); }

  std::string curves;
  std::unique_ptr<App> mainApp_;
};

// ------------------------------------------------------------ page 22

class AdvancedSettingsPage : public PagesTest {};

// Follows the three summary texts through their special values first, and then checks them
// together in the page's label.
TEST_F(AdvancedSettingsPage, TheSummaryShowsEachTargetInItsForm) {
  const plugins::Lumtra& g = Globals::gGamma;
  const std::string film = WriteCurve("Film.crv", 1.7);
  struct GammaCase {
    double gamma;
    const char* shown;
  } gammas[] = {{2.2, "2.2"}, {2.0, "2.0"}, {2.25, "2.25"}, {0, "Do Not Adjust"}};
  // A gamma shows at least one decimal and a second when it has one (2.0, 2.25); 0 stands for no
  // adjustment.
  for (const GammaCase& c : gammas) {
    g.SetTargetGammaExt(c.gamma);
    EXPECT_EQ(TGT_AdvancedCalibrationSettings5::GammaText(), c.shown) << c.gamma;
  }
  ASSERT_EQ(g.OpenCurveFile(TargetAt(film)), 0);
  // With a curve loaded the gamma reads -1, which is why the summary names the curve instead of a
  // number.
  ASSERT_EQ(g.GetTargetGamma(), -1);
  EXPECT_EQ(TGT_AdvancedCalibrationSettings5::GammaText(), "Film");

  struct WhiteCase {
    int64_t kelvin;
    const char* shown;
  } whites[] = {{-1, "Do Not Adjust"}, {-50, "D50"}, {6500, "6500K"}};
  // The sign selects the form: -1 is no adjustment, -50 is shown as D50, and a positive value is a
  // temperature in kelvin.
  for (const WhiteCase& c : whites) {
    g.SetTargetWhitePoint(c.kelvin);
    EXPECT_EQ(TGT_AdvancedCalibrationSettings5::WhitePointText(), c.shown) << c.kelvin;
  }
  g.SetTargetWhitePoint(plugins::XYZColor{0.9505, 1, 1.089});
  // A white point set as XYZ has no temperature, so the kelvin value is 0 and the text gives
  // chromaticity. The sum is 0.9505 + 1 + 1.089 = 3.0395, so x = 0.9505 / 3.0395 = 0.313 and y = 1
  // / 3.0395 = 0.329.
  EXPECT_EQ(g.GetTargetKelvin(), 0);
  EXPECT_EQ(TGT_AdvancedCalibrationSettings5::WhitePointText(), "x 0.313 y 0.329");

  g.Set(plugins::LumtraProperty::mLuminanceMode, 1);
  // In luminance mode 1 the value is shown rounded, 120.4 as 120, and -1 as still to be
  // determined.
  g.SetUserWhiteLuminance(120.4);
  EXPECT_EQ(TGT_AdvancedCalibrationSettings5::BrightnessText(), "120");
  g.SetUserWhiteLuminance(-1);
  EXPECT_EQ(TGT_AdvancedCalibrationSettings5::BrightnessText(), "to be determined");
  // The luminance is still -1 from the step before, so this also shows that the mode is looked at
  // ahead of the value.
  g.Set(plugins::LumtraProperty::mLuminanceMode, 0);
  EXPECT_EQ(TGT_AdvancedCalibrationSettings5::BrightnessText(), "Do Not Adjust");

  // The three lines in the label after a showing.
  g.SetTargetGammaExt(2.2);
  // Replaces the XYZ white from above, so that the second line of the label is a plain temperature
  // again. The luminance mode is still 0, which gives the third line.
  g.SetTargetWhitePoint(int64_t{6500});
  auto& page = Enter<TGT_AdvancedCalibrationSettings5>(22);
  EXPECT_EQ(page.m_Str1().Text(), "2.2\r6500K\rDo Not Adjust");
}

// The recommended rows depend on the monitor type, and type -1 gets no recommendation. Type 2 is
// the one case here that disables the room-light list.
TEST_F(AdvancedSettingsPage, ListsCarryTheRecommendationsAndShowingChangesNothing) {
  struct Case {
    int64_t kind;
    std::vector<std::string> room, grey;
    bool enabled;
  } cases[] = {
      {0, {"Room Light Switching - Automatic", "On - Recommended", "Off"}, {"Better", "Faster - Recommended", "Off"}, true},
      {1, {"Room Light Switching - Automatic", "On - Recommended", "Off"}, {"Better", "Faster", "Off - Recommended"}, true},
      {2, {"Room Light Switching - Automatic", "On", "Off - Recommended"}, {"Better", "Faster", "Off - Recommended"}, false},
      {3, {"Room Light Switching - Automatic", "On", "Off - Recommended"}, {"Better", "Faster - Recommended", "Off"}, true},
      {-1, {"Room Light Switching - Automatic", "On", "Off"}, {"Better", "Faster", "Off"}, true},
  };
  const plugins::Lumtra& g = Globals::gGamma;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    g.SetMonitorType(c.kind);
    // The same page is entered for each type. Comparing complete lists therefore also shows that a
    // new showing replaces the rows and does not append to them.
    auto& page = Enter<TGT_AdvancedCalibrationSettings5>(22);
    EXPECT_EQ(Rows(page.m_List1()), c.room);
    EXPECT_EQ(Rows(page.m_List2()), c.grey);
    EXPECT_EQ(page.m_List1().Enabled(), c.enabled);
  }

  // Stored values select their rows, 5 none; showing and leaving keep them.
  struct Stored {
    int64_t ambient, grey;
    int roomRow, greyRow;
  } stored[] = {{2, 2, 0, 0}, {1, 1, 1, 1}, {0, 0, 2, 2}, {1, 5, 1, -1}, {2, 6, 0, -1}, {7, 1, 2, 1}};
  // For the values 0 to 2 the row is 2 minus the value, so 2 selects row 0 and 0 selects row 2. A
  // room-light value outside that range falls on "Off", as 7 does, while a grey value of 5 or 6
  // selects no row.
  g.SetMonitorType(0);
  for (const Stored& s : stored) {
    SCOPED_TRACE(s.grey);
    g.Set(plugins::LumtraProperty::mAmbientLight, s.ambient);
    g.Set(plugins::LumtraProperty::mGrayBalanced, s.grey);
    auto& page = Enter<TGT_AdvancedCalibrationSettings5>(22);
    EXPECT_EQ(page.m_List1().ListIndex(), s.roomRow);
    EXPECT_EQ(page.m_List2().ListIndex(), s.greyRow);
    // Filling a list and selecting its row must not count as a pick. With the stored room-light
    // value 7, for example, row 2 is selected, and a handler that ran then would overwrite the 7
    // with 0.
    page.OnSetActive();
    sheet().CurrentPage()->WP_Back();
    EXPECT_EQ(g.Get(plugins::LumtraProperty::mAmbientLight), s.ambient);
    EXPECT_EQ(g.Get(plugins::LumtraProperty::mGrayBalanced), s.grey);
  }
}

TEST_F(AdvancedSettingsPage, PicksWriteTheCalibrationObject) {
  const plugins::Lumtra& g = Globals::gGamma;
  // Both settings start at 0, a value none of the picks below writes, so each expected number must
  // come from the pick itself.
  g.Set(plugins::LumtraProperty::mAmbientLight, 0);
  g.Set(plugins::LumtraProperty::mGrayBalanced, 0);
  auto& page = Enter<TGT_AdvancedCalibrationSettings5>(22);
  fw::testing::ChooseRow(page.m_List2(), Row(page.m_List2(), "Better"));
  EXPECT_EQ(g.Get(plugins::LumtraProperty::mGrayBalanced), 2);
  // The row text carries the recommendation because the baseline uses monitor type 0. The ending
  // does not affect the value written, which is 1.
  fw::testing::ChooseRow(page.m_List2(), Row(page.m_List2(), "Faster - Recommended"));
  EXPECT_EQ(g.Get(plugins::LumtraProperty::mGrayBalanced), 1);
  fw::testing::ChooseRow(page.m_List1(), Row(page.m_List1(), "Room Light Switching - Automatic"));
  EXPECT_EQ(g.Get(plugins::LumtraProperty::mAmbientLight), 2);
  fw::testing::ChooseRow(page.m_List1(), Row(page.m_List1(), "On - Recommended"));
  EXPECT_EQ(g.Get(plugins::LumtraProperty::mAmbientLight), 1);
}

// The record's FirstCal decides which basic page leads here: "1" belongs to page 21 and "0" to
// page 47. The button has to return to the one the user came from.
TEST_F(AdvancedSettingsPage, BasicSettingsGoesBackToTheBasicPage) {
  struct Case {
    const char* firstCal;
    int64_t basic;
  } cases[] = {{"1", 21}, {"0", 47}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.firstCal);
    DisplayInfo::SetValue(Globals::gGamma, "FirstCal", c.firstCal);
    Enter<WizardPage>(c.basic);
    // Going through WP_Go, and not by setting the index, uses the wizard's own routing, so that
    // the way back has a page to lead to.
    sheet().CurrentPage()->WP_Go(22);
    ASSERT_EQ(sheet().CurrentIndex(), 22);
    auto& page = dynamic_cast<TGT_AdvancedCalibrationSettings5&>(*sheet().CurrentPage());
    EXPECT_FALSE(TGT_AdvancedCalibrationSettings5::mBasic);
    EXPECT_TRUE(page.ActionButton().Visible());
    EXPECT_EQ(page.ActionButton().Left(), 170);
    EXPECT_EQ(page.ActionButton().Top(), wizard_->next.Top());
    fw::testing::Click(page.ActionButton());
    EXPECT_TRUE(TGT_AdvancedCalibrationSettings5::mBasic);
    EXPECT_EQ(sheet().CurrentIndex(), c.basic);
  }
}

// Next clears one of two static flags: the calibration page's for FirstCal "1", the recalibration
// page's for an empty value. The third case has the calibration flag already false and checks that
// the other one is left alone.
TEST_F(AdvancedSettingsPage, NextConfirmsTheBasicPagesChoiceByFirstCal) {
  struct Case {
    const char* firstCal;
    bool calibrationAdvanced, recalibrationAdvanced;
    bool calibrationCleared, recalibrationCleared;
  } cases[] = {
      {"1", true, true, true, false},
      {"", true, true, false, true},
      {"1", false, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.firstCal);
    DisplayInfo::SetValue(Globals::gGamma, "FirstCal", c.firstCal);
    auto& page = Enter<TGT_AdvancedCalibrationSettings5>(22);
    TGT_CalibrationSettingsShared::mAdvanced = c.calibrationAdvanced;
    TGT_RecalibrationSettingsShared::mAdvanced = c.recalibrationAdvanced;
    bool cancel = false;
    page.OnButtonClick(cancel, Enums::ButtonClickType::Next);
    EXPECT_FALSE(cancel);
    // A cleared flag must be false, and one that is not cleared must keep its input. In the first
    // case that gives false for calibration and true for recalibration.
    EXPECT_EQ(TGT_CalibrationSettingsShared::mAdvanced, !c.calibrationCleared && c.calibrationAdvanced);
    EXPECT_EQ(TGT_RecalibrationSettingsShared::mAdvanced, !c.recalibrationCleared && c.recalibrationAdvanced);
  }
  // After "Basic Settings" Next does nothing on this page.
  DisplayInfo::SetValue(Globals::gGamma, "FirstCal", "1");
  auto& page = Enter<TGT_AdvancedCalibrationSettings5>(22);
  TGT_AdvancedCalibrationSettings5::mBasic = true;
  TGT_CalibrationSettingsShared::mAdvanced = true;
  bool cancel = false;
  page.OnButtonClick(cancel, Enums::ButtonClickType::Next);
  EXPECT_TRUE(TGT_CalibrationSettingsShared::mAdvanced);
  // These flags are static and would otherwise carry over into the next test.
  TGT_CalibrationSettingsShared::mAdvanced = TGT_RecalibrationSettingsShared::mAdvanced = false;
  TGT_AdvancedCalibrationSettings5::mBasic = false;
}

TEST_F(AdvancedSettingsPage, ActivationsRefreshTheTargetListAtMostEveryFourSeconds) {
  auto& page = Enter<TGT_AdvancedCalibrationSettings5>(22);
  const std::string targets = App::TargetsFolder().Path();
  auto add = [&](const std::string& name) {
    Globals::gGamma.SetTargetWhitePoint(int64_t{5000});
    ASSERT_EQ(Globals::gGamma.SaveTargetFile(TargetAt(targets + "/" + name)), 0);
    Baseline();
  };
  // Each file is added while the window stays active, so the list cannot learn of it before the
  // next activation.
  add("Warm.tgt");
  Wait(5);
  Reactivate();
  EXPECT_NE(page.m_List().RowCount(), 0);
  const int rows = page.m_List().RowCount();
  add("Cold.tgt");
  Wait(3);
  Reactivate();
  EXPECT_EQ(page.m_List().RowCount(), rows);
  // Five seconds have now passed since the last refresh, but only two since the activation that
  // was held back. The new row shows that a held-back activation does not restart the interval.
  Wait(2);
  Reactivate();
  EXPECT_EQ(page.m_List().RowCount(), rows + 1);
}

// ------------------------------------------------------------ page 20

class ToneCurvePage : public PagesTest {};

TEST_F(ToneCurvePage, CurveFilesAreListedWithoutTheirSuffixAndTheUntitledRowOnce) {
  WriteCurve("A.crv", 1.8);
  // The upper-case suffix must be recognised and stripped just like the lower-case one.
  WriteCurve("B.CRV", 2.0);
  std::ofstream(curves + "/notes.txt") << "not a curve";
  // A curve file without the suffix is known by its type.
  WriteCurve("C.tgt", 2.4);
  // A folder and a link to a folder both carry the suffix here. Neither may be listed, so the name
  // alone is not enough.
  fs::create_directories(curves + "/Folder.crv");
  fs::create_directories(fs::path(curves).parent_path() / "elsewhere");
  fs::create_directory_symlink(fs::path(curves).parent_path() / "elsewhere", curves + "/Link.crv");

  auto& page = Enter<TGT_Curve>(20);
  // Called directly, it leaves just the files in the list; the separator and the "Untitled" row
  // are added by OnSetActive.
  page.SetupCurvePopup(page.m_List());
  std::vector<std::string> rows = Rows(page.m_List());
  // Sorted because the order in which a folder's entries are read is not fixed.
  std::sort(rows.begin(), rows.end());
  EXPECT_EQ(rows, (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_EQ(page.mOriginalCurveCount, 3);

  // Activated twice on purpose: three files, one separator and one "Untitled" row make five, so a
  // second pass must not add the last two again.
  page.OnSetActive();
  page.OnSetActive();
  rows = Rows(page.m_List());
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[3], "-");
  EXPECT_EQ(rows[4], "Untitled");
  EXPECT_EQ(page.m_List().ListIndex(), 4);
  EXPECT_EQ(page.m_List().Width(), 235);
  EXPECT_EQ(page.Width(), TGT_Curve::kPageWidth);
  EXPECT_EQ(page.Height(), TGT_Curve::kPageHeight);
}

TEST_F(ToneCurvePage, ChoosingACurveLoadsItAndRefreshesTheWindows) {
  WriteCurve("A.crv", 1.8);
  WriteCurve("Day: 1.crv", 2.0);
  Globals::gGamma.SetTargetName("Mine.tgt");
  auto& page = Enter<TGT_Curve>(20);
  page.SetupCurvePopup(page.m_List());
  page.OnSetActive();
  // The tool windows are brought up to date through the shell.
  SetRunningShell(&shell_);
  // Counted from here, because refreshes may already have happened before the choice.
  const int refreshes = shell_.toolRefreshes;
  fw::testing::ChooseRow(page.m_List(), Row(page.m_List(), "A"));
  // -1 marks a loaded curve. The target name falls back to "Untitled" as well, since the former
  // target no longer describes the settings.
  EXPECT_EQ(Globals::gGamma.GetTargetGamma(), -1);
  EXPECT_EQ(Globals::gGamma.GetTargetName(), "Untitled");
  EXPECT_EQ(shell_.toolRefreshes, refreshes + 1);
  EXPECT_EQ(page.m_List().Text(), "A");
  // The untitled row went; the separator stays.
  EXPECT_EQ(Rows(page.m_List()).back(), "-");

  // A name with a colon loads as well.
  fw::testing::ChooseRow(page.m_List(), Row(page.m_List(), "Day: 1"));
  std::string name;
  Globals::gGamma.GetCurveName(name);
  EXPECT_EQ(name, "Day: 1");
  EXPECT_EQ(page.m_List().Text(), "Day: 1");
  EXPECT_EQ(shell_.toolRefreshes, refreshes + 2);

  // Choosing the untitled row does nothing.
  Globals::gGamma.SetTargetGammaExt(2.2);
  // Setting a plain gamma takes the curve out of use, and the next activation brings the
  // "Untitled" row back as the selected one.
  page.OnSetActive();
  ASSERT_EQ(page.m_List().Text(), "Untitled");
  fw::testing::ChooseRow(page.m_List(), Row(page.m_List(), "A"));
  Globals::gGamma.SetTargetGammaExt(2.2);
  // The name and the gamma are the witnesses: loading a curve would have changed them to
  // "Untitled" and -1, as seen above.
  Globals::gGamma.SetTargetName("Kept.tgt");
  page.OnSetActive();
  fw::testing::ChooseRow(page.m_List(), Row(page.m_List(), "Untitled"));
  EXPECT_EQ(Globals::gGamma.GetTargetName(), "Kept");
  EXPECT_DOUBLE_EQ(Globals::gGamma.GetTargetGamma(), 2.2);
  // Puts the application object back as the shell, ending the use of the recording one.
  SetRunningShell(mainApp_.get());
  // It writes no preference for the curve.
  EXPECT_EQ(Globals::gNewPrefs ? Globals::gNewPrefs->GetValue("otherCurve") : "", "");
}

// Four ways a listed file can fail: no curve at all, removed, cut short, and replaced by a folder.
// Each must end in the error window with the previous target untouched.
TEST_F(ToneCurvePage, ACurveThatCannotBeReadIsReportedAndChangesNothing) {
  const std::string a = WriteCurve("A.crv", 1.8);
  const std::string gone = WriteCurve("Gone.crv", 2.0);
  const std::string folder = WriteCurve("Folder.crv", 2.0);
  std::ofstream(curves + "/Bad.crv") << "this is no curve file at all";
  auto& page = Enter<TGT_Curve>(20);
  page.SetupCurvePopup(page.m_List());
  page.OnSetActive();
  // After the listing: one removed, one cut short, one turned into a folder.
  fs::remove(gone);
  // Only the first 60 bytes stay, so the file still opens but its contents end too early.
  fs::resize_file(a, 60);
  fs::remove(folder);
  fs::create_directories(folder);
  for (const char* row : {"Bad", "Gone", "A", "Folder"}) {
    SCOPED_TRACE(row);
    // Set anew for each row, because a load that went through would replace it with "Untitled".
    Globals::gGamma.SetTargetName("Mine.tgt");
    std::string where, message;
    // The answer has to be arranged before the row is chosen: the error window is modal and opens
    // inside that choice.
    test_world::AnswerErrorWindow([&](DisplayErrorDial& dial) {
      where = dial.where.Text();
      message = dial.msg.Text();
    });
    fw::testing::ChooseRow(page.m_List(), Row(page.m_List(), row));
    EXPECT_NE(where.find("TGT_Curve-OpenCurveFile"), std::string::npos) << where;
    EXPECT_EQ(message, "Sorry, there was a problem reading the Target file.");
    EXPECT_DOUBLE_EQ(Globals::gGamma.GetTargetGamma(), 2.2);
    // The library reports the name without its suffix.
    EXPECT_EQ(Globals::gGamma.GetTargetName(), "Mine");
    // No curve was loaded, so the list must not keep showing the row that was picked.
    EXPECT_EQ(page.m_List().Text(), "Untitled");
  }
}

TEST_F(ToneCurvePage, AdvancedOpensTheNewCurveWindowModally) {
  auto& page = Enter<TGT_Curve>(20);
  std::string title;
  // Queued ahead of the click, which does not return until the modal window has closed; the step
  // closes it and keeps the title for the check afterwards.
  fw::testing::QueueModalStep([&](fw::Window& w) {
    title = w.Title();
    EXPECT_NE(dynamic_cast<CurvesNew*>(&w), nullptr);
    w.Close();
  });
  fw::testing::Click(page.ActionButton());
  EXPECT_EQ(title, "New Curve");
}

TEST_F(ToneCurvePage, ActivationsRefreshAtMostEveryFourSecondsAndOnlyWhenShown) {
  WriteCurve("A.crv", 1.8);
  auto& page = Enter<TGT_Curve>(20);
  Wait(5);
  Reactivate();
  // The page was entered five seconds earlier, so this activation refreshes and builds the list
  // that the later counts start from.
  EXPECT_EQ(Rows(page.m_List()), (std::vector<std::string>{"A", "-", "Untitled"}));
  WriteCurve("B.crv", 2.0);
  Wait(3);
  Reactivate();
  EXPECT_EQ(page.m_List().RowCount(), 3);
  Wait(2);
  Reactivate();
  // Four rows: the two curves, the separator and "Untitled". Three seconds were too few, three
  // plus two are enough.
  EXPECT_EQ(page.m_List().RowCount(), 4);

  // On another page nothing is refreshed, but a new interval starts.
  WriteCurve("C.crv", 2.0);
  Wait(5);
  // The activation on page 22 falls after five seconds and restarts the interval without touching
  // the curve list.
  sheet().SetValue(22);
  Reactivate();
  sheet().SetValue(20);
  Wait(3);
  Reactivate();
  // Eight seconds have passed since the list was last built, but only three since the activation
  // on the other page, so the third curve is still not shown.
  EXPECT_EQ(page.m_List().RowCount(), 4);
}

}  // namespace
