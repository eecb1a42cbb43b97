// The classic wizard's expert console (page 24): its controls as created,
// the luminance fields and the two modes, and the option controls (room
// light, calibration on, grey balance, backlight, certification, the room
// measurement). In the sheet of a wizard window, on the virtual display
// and colorimeter, with a temporary record and the driven clock.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/AppLookupTables.h"
#include "curves/CurvesNew.h"
#include "dialogs/OKCancelDialog.h"
#include "displayinfo/DisplayInfo.h"
#include "fw/fontmetrics.h"
#include "fw/format.h"
#include "fw/menu.h"
#include "fw/ui_testing.h"
#include "globals/Globals.h"
#include "globals/ClassicColours.h"
#include "globals/DisplayErrorDial.h"
#include "globals/PluginClasses.h"
#include "icc/ICCSupport.h"
#include "icc_env.h"
#include "prefs/T3U_Prefs.h"
#include "prefs/Utils.h"
#include "prefs/XmlPreferences.h"
#include "texts/Vask3_10_Strings.h"
#include "tune/TavrelTune.h"
#include "wizard_env.h"
#include "wizardtargets/Popups.h"
#include "wizardpages/CAL_PlaceSensor.h"
#include "wizardpages/RegisterPages.h"
#include "wizardpages/TGT_AmbientMeasurement.h"
#include "wizardpages/TGT_ExpertCalibrationSettings.h"

namespace {

using plugins::LumtraProperty;
using wizard_test::WizardTest;
using Page = TGT_ExpertCalibrationSettings;

// Opens the colorimeter of gSensor's class, as the application does.
class SensorShell : public wizard_test::RecordingShell {
 public:
  // Ignores both flags and passes the port straight to Globals::gSensor, so the answer is whether
  // the virtual colorimeter is present after Initialize. The room tests install this shell;
  // without it the page's room measurement would have to rely on another shell opening the sensor.
  bool SensorIsSelected(bool, bool, int64_t port) override {
    Globals::gSensor.Initialize(2, port);
    return Globals::gSensor.DeviceIsPresent();
  }
};

// Base of the fixtures here. SetUp leaves a record for the display on disk, Enter() opens the
// wizard on first use and fills the page, and the helpers read the results back from
// Globals::gGamma, the record files and the loaded table. Question boxes are answered ahead
// through AnswerQuestion().
class ExpertPageTest : public WizardTest {
 protected:
  // The base fixture comes first because the record is written from Globals::gGamma. The pages
  // must be registered before Enter() opens a wizard, since Enter() expects the sheet to have a
  // Page at index 24.
  void SetUp() override {
    WizardTest::SetUp();
    wizardpages::RegisterPages();
    DisplayInfo::WriteRecord("Morvaleen", Utils::GetApplicationNameForPrefsFolder(), Globals::gGamma);
  }
  // The user locale is global and the luminance tests switch it to de_DE. Putting it back here
  // keeps a decimal comma from reaching the next test, even when the test body ended early on an
  // ASSERT.
  void TearDown() override {
    fw::SetUserLocale("");
    WizardTest::TearDown();
  }
  WizardSheet& sheet() { return wizard_->sheet; }
  // The wizard is opened on the first call and reused after that, so calling this again in a loop
  // or after Next gives the same page object. The explicit OnSetActive() refills the page from the
  // current settings even when the sheet already stands on page 24. A test that needs a new page
  // must reset wizard_ first.
  Page& Enter() {
    if (!wizard_) {
      Open();
      wizard_->Show();
      fw::testing::ProcessEvents();
    }
    sheet().SetValue(24);
    auto* page = dynamic_cast<Page*>(sheet().CurrentPage());
    EXPECT_NE(page, nullptr);
    page->OnSetActive();
    return *page;
  }
  static const plugins::Lumtra& gamma() { return Globals::gGamma; }
  static std::string Recorded(const std::string& key) { return DisplayInfo::GetValue(Globals::gGamma, key); }
  // The record files: name → bytes and modification time.
  static std::map<std::string, std::pair<std::string, std::filesystem::file_time_type>> Records() {
    // Comparing two of these maps shows whether a record was touched between them. The time is
    // kept beside the bytes so that rewriting a file with the same content still counts as a
    // difference, as far as the file system's clock can tell the two writes apart.
    std::map<std::string, std::pair<std::string, std::filesystem::file_time_type>> files;
    const std::filesystem::path folder =
        DisplayInfo::RecordFolder("Morvaleen", Utils::GetApplicationNameForPrefsFolder()).Path();
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      std::ifstream in(entry.path(), std::ios::binary);
      files[entry.path().filename().string()] = {
          std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()),
          std::filesystem::last_write_time(entry.path())};
    }
    return files;
  }
  // Reads the table loaded on display 1 for the three channels and holds entry i to i / (size -
  // 1). With 256 entries, entry 128 must be 128 / 255, about 0.50196, within 1e-6. One entry off
  // in one channel is enough for false.
  static bool IsIdentity() {
    for (int c = 0; c < 3; ++c) {
      const std::vector<float> t = icc_test::Loaded(1, c);
      for (size_t i = 0; i < t.size(); ++i)
        if (std::fabs(t[i] - static_cast<float>(i) / static_cast<float>(t.size() - 1)) > 1e-6f) return false;
    }
    return true;
  }
  // The next question box is answered Yes (OK) or No; its message kept.
  void AnswerQuestion(bool yes) {
    // Must be called before the action that opens the box, because the step runs while the box is
    // modal. Each call serves one box. The cast to a reference throws std::bad_cast if some other
    // window opens. The text is read before the click, which ends the box.
    fw::testing::QueueModalStep([this, yes](fw::Window& w) {
      auto& box = dynamic_cast<OKCancelDialog&>(w);
      questions_.push_back(box.m_Message().Text());
      fw::testing::Click(yes ? box.m_OK() : box.m_Cancel());
    });
  }
  static std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // The messages in the order they were asked. Its size is the number of questions so far, which
  // is how the tests prove that an action asked nothing.
  std::vector<std::string> questions_;
  // Sends the keys through the wizard window to the focused field instead of calling SetText(), so
  // the mask and the caret take part as they do for a user. Events are processed between the focus
  // and the keys so that the field has the focus when they arrive. The caret is left to the
  // caller.
  void TypeInto(CopyPasteTextField& field, const std::string& keys) {
    field.SetFocus();
    fw::testing::ProcessEvents();
    fw::testing::Type(*wizard_, keys);
    fw::testing::ProcessEvents();
  }
};

// ------------------------------------------------------------------ controls

using ExpertPageControlsTest = ExpertPageTest;

// The page is built on its own, with no sheet and no OnSetActive(), so these are the values as
// created and not those after a fill. The position of a row is part of the check: row i is
// compared with ControlAt(i), so a control added in the middle needs its row at the same place and
// a new kControlCount.
TEST_F(ExpertPageControlsTest, EveryControlInCreationOrderWithItsBoundsParentAndVisibility) {
  Page page;
  const struct {
    const char* name;
    const char* parent;
    int left, top, width, height;
    bool visible;
  } table[] = {
      {"Rectangle5", "", 171, 170, 802, 450, true},
      {"m_monitor", "Rectangle5", 283, 176, 612, 36, true},
      {"m_selectMonitorControl", "Rectangle5", 407, 181, 430, 19, true},
      {"RoundRectangle1", "Rectangle5", 207, 226, 733, 112, true},
      {"TargetPopup", "RoundRectangle1", 228, 236, 216, 20, true},
      {"SaveTargetButton", "RoundRectangle1", 228, 268, 216, 22, true},
      {"GammaHeader", "RoundRectangle1", 535, 271, 104, 20, true},
      {"WhitepointPopup", "RoundRectangle1", 648, 236, 216, 20, true},
      {"WhitepointHeader", "RoundRectangle1", 502, 236, 137, 20, true},
      {"TavrelTuneText", "RoundRectangle1", 228, 300, 708, 34, false},
      {"CombinedCurveMenu", "RoundRectangle1", 649, 272, 216, 20, true},
      {"RoundRectangle2", "Rectangle5", 207, 360, 733, 80, true},
      {"expert_white_luminance", "RoundRectangle2", 673, 362, 265, 76, true},
      {"WhiteLumVal", "RoundRectangle2", 686, 388, 80, 22, true},
      {"BlackLuminanceText", "RoundRectangle2", 547, 390, 124, 20, false},
      {"BlackLumVal", "RoundRectangle2", 463, 388, 80, 22, false},
      {"expert_visual_mode", "RoundRectangle2", 208, 362, 215, 36, true},
      {"expert_measured_mode", "RoundRectangle2", 208, 402, 215, 36, true},
      {"WhiteLuminanceText", "RoundRectangle2", 778, 390, 156, 20, true},
      {"Rectangle1", "RoundRectangle2", 220, 367, 34, 68, true},
      {"VisualButton", "RoundRectangle2", 228, 375, 18, 20, true},
      {"MeasuredButton", "RoundRectangle2", 228, 407, 18, 20, true},
      {"StaticTextEX3", "RoundRectangle2", 253, 375, 200, 20, true},
      {"StaticTextEX4", "RoundRectangle2", 253, 407, 200, 20, true},
      {"RoundRectangle3", "Rectangle5", 207, 463, 733, 80, true},
      {"expert_ambient_light", "RoundRectangle3", 208, 505, 320, 36, true},
      {"AmbientLightBox", "RoundRectangle3", 228, 510, 18, 20, true},
      {"expert_calibration_on", "RoundRectangle3", 208, 465, 320, 36, true},
      {"VideoLutsBox", "RoundRectangle3", 228, 478, 18, 20, true},
      {"StaticTextEX5", "RoundRectangle3", 253, 478, 242, 20, true},
      {"StaticTextEX7", "RoundRectangle3", 253, 510, 310, 20, true},
      {"GrayBalancePopup", "RoundRectangle3", 760, 479, 173, 20, true},
      {"StaticText12", "RoundRectangle3", 505, 478, 242, 20, true},
      {"BacklightPopup", "RoundRectangle3", 760, 509, 173, 20, false},
      {"BacklightText", "RoundRectangle3", 557, 508, 191, 20, false},
      {"StaticText9", "Rectangle5", 228, 204, 375, 22, true},
      {"StaticText10", "Rectangle5", 228, 339, 375, 20, true},
      {"StaticText11", "Rectangle5", 228, 442, 226, 20, true},
      {"SelectDisplayHeader", "Rectangle5", 207, 179, 190, 22, true},
      {"AmbientLightLevel", "Rectangle5", 414, 574, 313, 20, true},
      {"MeasureAmbientButton", "Rectangle5", 216, 570, 180, 22, true},
      {"ActionPopup", "Rectangle5", 760, 577, 173, 20, true},
      {"StaticText13", "Rectangle5", 760, 549, 155, 24, true},
      {"ScreenTitle", "", 174, 81, 799, 28, true},
      {"StaticText8", "", 182, 135, 791, 24, true},
      {"StaticText14", "", 433, 715, 310, 20, true},
      {"TavrelTuneBox", "", 407, 715, 18, 20, true},
      {"StaticTextEX2", "", 827, 743, 100, 40, true},
      {"GammaPopup", "", 570, 742, 216, 20, true},
      {"CurvePopup", "", 570, 742, 216, 20, true},
      {"NonGammaButton", "", 806, 738, 18, 20, true},
      {"GammaButton", "", 806, 706, 18, 20, true},
      {"StaticTextEX1", "", 827, 706, 100, 40, true},
      {"StaticTextEX6", "", 187, 715, 319, 20, false},
      {"CertifiedBox", "", 162, 715, 18, 20, false},
  };
  // Both sizes are asserted before the loop because it indexes the table by the page's own count.
  // If the page had more controls than the table has rows, table[i] would read past the end.
  ASSERT_EQ(page.ControlCount(), Page::kControlCount);
  ASSERT_EQ(std::size(table), static_cast<size_t>(Page::kControlCount));
  for (int i = 0; i < page.ControlCount(); ++i) {
    const auto& row = table[i];
    SCOPED_TRACE(row.name);
    const fw::Control& c = *page.ControlAt(i);
    EXPECT_EQ(c.Name(), row.name);
    EXPECT_EQ(c.Left(), row.left);
    EXPECT_EQ(c.Top(), row.top);
    EXPECT_EQ(c.Width(), row.width);
    EXPECT_EQ(c.Height(), row.height);
    // A control without a parent is compared as the empty string, which is what the table holds
    // for those lying directly on the page.
    EXPECT_EQ(c.Parent() ? c.Parent()->Name() : std::string(), row.parent);
    EXPECT_EQ(c.Visible(), row.visible);
  }
  // Accessors find the controls by name, the same one each time.
  EXPECT_EQ(&page.WhiteLumVal(), page.FindControl("WhiteLumVal"));
  // Two calls must give the same address, so an accessor finds the control and does not make a new
  // one.
  EXPECT_EQ(&page.CurvePopup(), &page.CurvePopup());
  EXPECT_EQ(page.WhiteLumVal().Mask(), "9999.99");
  EXPECT_EQ(page.StaticTextEX3().Text(), "Visual Mode");
  EXPECT_EQ(page.StaticTextEX3().LinkCtl, "VisualButton");
  EXPECT_TRUE(page.StaticTextEX3().MouseDownOnTextOnly);
  EXPECT_EQ(page.ScreenTitle().Text(), "Expert Console");
  EXPECT_EQ(page.GrayBalancePopup().RowCount(), 3);
  EXPECT_EQ(page.GrayBalancePopup().ListIndex(), 2);
  // Four rows as created. Once the page has been filled there are five, as the backlight test
  // below expects.
  EXPECT_EQ(page.BacklightPopup().RowCount(), 4);
  EXPECT_EQ(page.BacklightPopup().RowText(0), "Wide LED");
  EXPECT_EQ(page.ActionPopup().RowCount(), 4);
  EXPECT_EQ(page.ActionPopup().ListIndex(), 2);
  EXPECT_EQ(page.ActionPopup().RowText(3), "Profile Only");
}

// The page is filled here, unlike in the test above, so controls created hidden may have been
// shown since. CurvePopup and GammaPopup share the same bounds, which is why hiding one must leave
// the other as it was.
TEST_F(ExpertPageControlsTest, TheParkedControlsKeepTheirOwnVisibilityAndRaiseTheirEvents) {
  Page& page = Enter();
  // The opening offers the black luminance and the backlight.
  for (fw::Control* c : std::initializer_list<fw::Control*>{&page.BlackLuminanceText(), &page.BlackLumVal(),
                                                            &page.BacklightText(), &page.BacklightPopup()})
    EXPECT_TRUE(c->Visible()) << c->Name();
  // Lying below the page's edge, they still report what was set.
  page.CurvePopup().SetVisible(false);
  EXPECT_FALSE(page.CurvePopup().Visible());
  EXPECT_TRUE(page.GammaPopup().Visible());
  page.CurvePopup().SetVisible(true);
  EXPECT_TRUE(page.CurvePopup().Visible());
  // Starting from the other radio button makes the later GammaButton().SetValue(true) a real
  // change. The counting handler is installed between the two, so it sees the second change and
  // not this one.
  page.NonGammaButton().SetValue(true);  // the fill put the gamma mode on
  int changes = 0, actions = 0;
  // The carriage return separates the rows, so this adds two. They go in before the counting
  // handler is assigned, and the count of 1 below therefore belongs to SetListIndex(1) alone.
  page.CurvePopup().AddRows("A\rB");
  page.CurvePopup().onChange = [&] { ++changes; };
  page.CurvePopup().SetListIndex(1);
  page.GammaButton().onAction = [&] { ++actions; };
  page.GammaButton().SetValue(true);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(actions, 1);
  // The two radio groups are apart.
  page.VisualButton().SetValue(true);
  // Visual/Measured and Gamma/Non-Gamma are pairs of their own. Setting a button clears its
  // partner and must leave the other pair alone, which is checked once in each direction.
  page.NonGammaButton().SetValue(true);
  EXPECT_TRUE(page.VisualButton().Value());
  EXPECT_FALSE(page.GammaButton().Value());
  page.MeasuredButton().SetValue(true);
  EXPECT_FALSE(page.VisualButton().Value());
  EXPECT_TRUE(page.NonGammaButton().Value());
}

// ----------------------------------------------------------------- luminance

using ExpertPageLuminanceTest = ExpertPageTest;

// The name is set to "Mine.tgt" first, so an untitled name afterwards can only come from switching
// the mode. The formats differ as well: white shows one decimal, 120 as "120.0", and black two,
// 0.5 as "0.50".
TEST_F(ExpertPageLuminanceTest, MeasuredModeShowsTheTargetsLuminancesAndMarksTheTargetUntitled) {
  Page& page = Enter();
  gamma().SetTargetFileWhiteLuminance(120);
  gamma().SetTargetFileBlackLuminance(0.5);
  gamma().SetTargetName("Mine.tgt");
  // Puts the page in visual mode first, so that the click on MeasuredButton is a change of mode
  // and runs the page's handling of it.
  page.VisualButton().SetValue(true);
  fw::testing::Click(page.MeasuredButton());
  EXPECT_TRUE(page.MeasuredButton().Value());
  EXPECT_EQ(gamma().Get(LumtraProperty::mLuminanceMode), 1);
  EXPECT_EQ(page.WhiteLumVal().Text(), "120.0");
  EXPECT_EQ(page.BlackLumVal().Text(), "0.50");
  EXPECT_TRUE(Popups::IsUntitledTargetName(gamma().GetTargetName())) << gamma().GetTargetName();
  // Filling the fields is no edit: the target file's values stay.
  EXPECT_EQ(gamma().GetTargetFileWhiteLuminance(), 120);
  EXPECT_TRUE(page.WhiteLumVal().Enabled());
}

TEST_F(ExpertPageLuminanceTest, EveryKeystrokeStoresTheUsersValueAndAnEmptyFieldStoresNone) {
  Page& page = Enter();
  gamma().SetTargetFileWhiteLuminance(120);
  fw::testing::Click(page.MeasuredButton());
  // Clearing the text is itself an edit and may drop the file's white luminance to -1. That is why
  // the 120 and the name are set again below: the first keystroke has to be what clears them.
  page.WhiteLumVal().SetText("");
  page.WhiteLumVal().SetCaretPosition(0);  // before the fixed decimal mark
  gamma().SetTargetFileWhiteLuminance(120);
  gamma().SetTargetName("Mine.tgt");
  const struct {
    const char* key;
    double white;
  } steps[] = {{"9", 9}, {"5", 95}};
  // The keys build one number: "9" before the decimal mark stores 9, and "5" after it stores 95.
  // Each stage must reach the settings at once, without leaving the field.
  for (const auto& step : steps) {
    SCOPED_TRACE(step.key);
    TypeInto(page.WhiteLumVal(), step.key);
    EXPECT_DOUBLE_EQ(gamma().GetTargetWhiteLuminance(), step.white);
    // -1 means no value. The user's own number replaces the one that came from the target file, so
    // the file's white luminance is dropped.
    EXPECT_EQ(gamma().GetTargetFileWhiteLuminance(), -1);
    EXPECT_TRUE(Popups::IsUntitledTargetName(gamma().GetTargetName())) << gamma().GetTargetName();
    // The name is put back so that the next keystroke has to mark the target untitled by itself.
    gamma().SetTargetName("Mine.tgt");
  }
  page.WhiteLumVal().SetText("");
  EXPECT_EQ(gamma().GetTargetWhiteLuminance(), -1);
}

// In de_DE both "1,5" and "1.5" read as 1.5. A text holding just the decimal mark has no digits
// and gives -1, while "0.00" has digits and is a real 0. Code that tests for an empty field must
// therefore compare with -1 and not with 0.
TEST_F(ExpertPageLuminanceTest, TheTextIsReadInTheUsersLocaleAndAFieldWithoutDigitsIsEmpty) {
  const struct {
    const char* locale;
    const char* text;
    double value;
  } cases[] = {{"de_DE", "1,5", 1.5}, {"de_DE", "1.5", 1.5}, {"en_US", "1.5", 1.5},  {"en_US", "", -1},
               {"en_US", ".", -1},    {"de_DE", ",", -1},    {"en_US", "0.00", 0}, {"en_US", "9999.99", 9999.99}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.locale) + " " + c.text);
    fw::SetUserLocale(c.locale);
    EXPECT_DOUBLE_EQ(Page::LuminanceOfText(c.text), c.value);
  }
  // The loop ends in en_US, so the German locale is set again, and before Enter(), so that the
  // page is also filled under it. Setting "1,5" then goes through the page's own change handling
  // and not just the static parser.
  fw::SetUserLocale("de_DE");
  Page& page = Enter();
  fw::testing::Click(page.MeasuredButton());
  page.BlackLumVal().SetText("1,5");
  EXPECT_DOUBLE_EQ(gamma().GetTargetBlackLuminance(), 1.5);
}

TEST_F(ExpertPageLuminanceTest, VisualModeDisablesTheFieldsAndKeepsTheValues) {
  Page& page = Enter();
  fw::testing::Click(page.MeasuredButton());
  page.WhiteLumVal().SetText("95");
  page.BlackLumVal().SetText("0.3");
  fw::testing::Click(page.VisualButton());
  EXPECT_EQ(gamma().Get(LumtraProperty::mLuminanceMode), 0);
  EXPECT_FALSE(page.WhiteLumVal().Enabled());
  EXPECT_FALSE(page.BlackLumVal().Enabled());
  // Just the first two characters are compared, since the field may carry its decimal mark and
  // further digits after the 95.
  EXPECT_EQ(page.WhiteLumVal().Text().substr(0, 2), "95");
  // Nothing is saved from the fields in visual mode, not on Next either.
  page.SaveLuminanceTargetValues();
  // 80 is put in behind the page's back while the field still reads 95. If saving took the field
  // in visual mode, the value would go back to 95.
  gamma().SetUserWhiteLuminance(80);
  page.SaveLuminanceTargetValues();
  EXPECT_DOUBLE_EQ(gamma().GetTargetWhiteLuminance(), 80);
}

// ------------------------------------------------------------------- options

using ExpertPageOptionsTest = ExpertPageTest;

// Guards against a fill that writes settings back while it sets the controls. Room light 2 has no
// state of its own in a two-state box: it shows as off, and the fill must not turn it into 0.
TEST_F(ExpertPageOptionsTest, TheFillWritesNothingRoomLightTwoStaysAndTheRecordIsNotRewritten) {
  gamma().Set(LumtraProperty::mAmbientLight, 2);
  gamma().Set(LumtraProperty::mCertifyThisDisplay, 1);
  // The settings are put into the record and the record into its file before the snapshot. A
  // rewrite by the page would then have nothing new to say and would show in the modification
  // time.
  DisplayInfo::UpdateRecord(gamma());
  DisplayInfo::WriteRecord("Morvaleen", Utils::GetApplicationNameForPrefsFolder(), gamma());
  const auto before = Records();
  // Without any file, the later comparison of the two snapshots would hold for two empty maps and
  // prove nothing.
  ASSERT_FALSE(before.empty());
  Page& page = Enter();
  // A second showing on top of the one in Enter(), so that refilling an already filled page is
  // covered too.
  page.OnSetActive();
  EXPECT_EQ(gamma().Get(LumtraProperty::mAmbientLight), 2);
  EXPECT_FALSE(page.AmbientLightBox().Value());
  EXPECT_TRUE(page.CertifiedBox().Value());
  EXPECT_EQ(Records(), before);
  // Only a click writes the room-light setting.
  fw::testing::Click(page.AmbientLightBox());
  EXPECT_EQ(gamma().Get(LumtraProperty::mAmbientLight), 1);
  // From 2, shown as off, the first click stores 1 and the second 0. The value 2 does not come
  // back once the user has clicked.
  fw::testing::Click(page.AmbientLightBox());
  EXPECT_EQ(gamma().Get(LumtraProperty::mAmbientLight), 0);
}

TEST_F(ExpertPageOptionsTest, TheBacklightIsWrittenOnNextOnlyAndAnOledOrMiniLedCodeLeftAloneStays) {
  // Rows and codes run in different orders: row 0 has code 2, row 1 code 1, row 2 code 0, and rows
  // 3 and 4 have codes 3 and 4. So "3" shows as row 3, and choosing row 0 then writes "2". Codes 5
  // and 6 have no row: they show as row 0 but are kept unless the user chooses a row.
  const struct {
    const char* stored;
    int shownRow;
    int chosenRow;  // -1: left as shown
    const char* afterNext;
  } cases[] = {
      {"5", 0, -1, "5"},  // OLED keeps its code
      {"6", 0, -1, "6"},  // Mini-LED too
      {"4", 4, -1, "4"},
      {"0", 2, -1, "0"},
      {"7", 0, -1, "2"},  // a code of no row becomes the code of "Wide LED"
      {"-1", 0, -1, "2"},
      {"", 2, -1, "0"},   // an empty value reads as 0 ("General")
      {"5", 0, 1, "1"},   // the user's choice is written
      {"3", 3, 0, "2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.stored) + " " + std::to_string(c.chosenRow));
    DisplayInfo::SetValue(gamma(), "Backlight", c.stored);
    // After the first pass this refills the same page, so the pop-up has to follow the newly
    // stored code and must not keep the row chosen in the pass before.
    Page& page = Enter();
    EXPECT_EQ(page.BacklightPopup().RowCount(), 5);
    EXPECT_EQ(page.BacklightPopup().ListIndex(), c.shownRow);
    if (c.chosenRow >= 0) page.BacklightPopup().SetListIndex(c.chosenRow);
    EXPECT_EQ(Recorded("Backlight"), c.stored);  // nothing before Next
    bool handled = false;
    // Next is raised directly on the page, so the sheet stays on it and the following pass can go
    // on with the same wizard.
    page.OnButtonClick(handled, Enums::ButtonClickType::Next);
    EXPECT_EQ(Recorded("Backlight"), c.afterNext);
  }
}

TEST_F(ExpertPageOptionsTest, CalibrationOnSwitchesTheTableAtOnceAndShowingThePageNever) {
  // The two items live on this test's stack and the globals point at them. They have to be set to
  // nullptr again at the end, or later code would reach destroyed objects.
  fw::MenuItem on{"MenuItemCalibrationOn", "Calibration On"}, off{"MenuItemCalibrationOff", "Calibration Off"};
  Globals::MenuItemCalibrationOn = &on;
  Globals::MenuItemCalibrationOff = &off;
  AppLookupTables tables;
  tables.SetKnownLUT(gamma().GetMonitorHandle());
  // The check that showing the page switches nothing needs a table that differs from the identity.
  // If the known table did not load, the test stops here.
  ASSERT_FALSE(IsIdentity());
  Page& page = Enter();
  page.OnSetActive();
  EXPECT_FALSE(IsIdentity());  // showing it switched nothing
  // A table other than the identity is loaded and the box is still off, so the box does not take
  // its state from the table.
  EXPECT_FALSE(page.VideoLutsBox().Value());
  fw::testing::Click(page.VideoLutsBox());
  EXPECT_TRUE(on.Checked());
  EXPECT_FALSE(off.Checked());
  fw::testing::Click(page.VideoLutsBox());
  // Switching off loads the identity table at once and moves the check mark from one menu item to
  // the other.
  EXPECT_TRUE(IsIdentity());
  EXPECT_FALSE(on.Checked());
  EXPECT_TRUE(off.Checked());
  // The page shows the switch as it is, without switching.
  tables.SetKnownLUT(gamma().GetMonitorHandle());
  // The table is now loaded behind the switch's back. The fill must neither turn the box on
  // because of it nor load the identity because the box is off.
  page.OnSetActive();
  EXPECT_FALSE(page.VideoLutsBox().Value());
  EXPECT_FALSE(IsIdentity());
  Globals::MenuItemCalibrationOn = nullptr;
  Globals::MenuItemCalibrationOff = nullptr;
}

TEST_F(ExpertPageOptionsTest, TheGreyBalanceRowsCarryTheRecommendationOfTheKind) {
  const std::string mark = " - Recommended";
  // Each row gives a monitor kind and the row that carries the mark. With -1 no row index can
  // match, so the same comparison below proves that none of the three rows is marked.
  const struct {
    int64_t kind;
    int recommended;  // -1 none
  } cases[] = {{0, 1}, {1, 2}, {2, 2}, {3, 1}, {-1, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    gamma().SetMonitorType(c.kind);
    // Set again in each pass, because the pass before ended by choosing a row that stored 0.
    gamma().Set(LumtraProperty::mGrayBalanced, 2);
    Page& page = Enter();
    fw::PopupMenu& menu = page.GrayBalancePopup();
    ASSERT_EQ(menu.RowCount(), 3);
    for (int row = 0; row < 3; ++row) {
      const std::string text = menu.RowText(row);
      EXPECT_EQ(text.ends_with(mark), row == c.recommended) << text;
      EXPECT_EQ(page.IsGrayBalanceRecommended(text), row == c.recommended);
    }
    // Value and row run against each other: the stored 2 shows as row 0, and choosing row 2 stores
    // 0. A row index must not be written to the setting unchanged.
    EXPECT_EQ(menu.ListIndex(), 0);
    EXPECT_EQ(gamma().Get(LumtraProperty::mGrayBalanced), 2);  // the fill wrote nothing
    menu.SetListIndex(2);
    EXPECT_EQ(gamma().Get(LumtraProperty::mGrayBalanced), 0);
  }
}

// Adds what a room measurement needs: a virtual colorimeter on display 1, a room of 20 lux, a
// shell that opens the sensor and a sensor object of the matching class.
class ExpertPageRoomTest : public ExpertPageTest {
 protected:
  std::string Description() const override {
    return R"({ "displays": [
  { "id": 1, "connector": "SIM-1", "main": true, "bounds": { "x": 0, "y": 0, "width": 1280, "height": 800 },
    "edid": { "vendor": "TVR", "product": 101, "serial": 1, "name": "Tavrel Sim 24" } } ],
  "colorimeters": [ { "kind": "X", "serial": "00000001", "display": 1 } ], "room": { "lux": 20 } })";
  }
  void SetUp() override {
    ExpertPageTest::SetUp();
    SetRunningShell(&sensorShell_);
    Globals::gSensor = plugins::Vomerix::New("CTavrelX");
  }
  // The sensor and the shell are taken out before the base fixture is torn down. sensorShell_ is a
  // member, so the running shell must not point at it any longer than this fixture lives.
  void TearDown() override {
    Globals::gSensor = plugins::Vomerix();
    SetRunningShell(nullptr);
    ExpertPageTest::TearDown();
  }
  SensorShell sensorShell_;
};

// Every character 10 points wide, lines 16 high.
class WideMetrics : public fw::FontMetrics {
 public:
  // Counts bytes, which equals characters for the ASCII text measured here. It makes the width of
  // a line simple to work out: 34 characters are 340 points.
  double TextWidth(const std::string& text, const fw::Font&) override { return 10.0 * static_cast<double>(text.size()); }
  double Ascent(const fw::Font&) override { return 12; }
  double LineHeight(const fw::Font&) override { return 16; }
};

TEST_F(ExpertPageRoomTest, MeasureRoomShowsTheLevelAndChangesNoSetting) {
  Page& page = Enter();
  gamma().Set(LumtraProperty::mAmbientLight, 0);
  // Measured mode lets the 95 typed next be stored as the target white. The room light is set to 0
  // and the white to 95 so that a change to either by the measurement would show at the end.
  fw::testing::Click(page.MeasuredButton());
  page.WhiteLumVal().SetText("95");
  EXPECT_EQ(page.AmbientLightLevel().Text(), "Current Room Light Level is unknown");
  // Ten points a character: the new line no longer fits its 313 points and
  // is fitted at once, one text line higher with its bottom kept.
  fw::SetFontMetrics(std::make_shared<WideMetrics>());
  const int top = page.AmbientLightLevel().Top(), height = page.AmbientLightLevel().Height();
  fw::testing::Click(page.MeasureAmbientButton());
  // The metrics are global, so they go back to the default before any check can end the test
  // early.
  fw::SetFontMetrics(nullptr);
  EXPECT_EQ(page.AmbientLightLevel().Text(), "Current Room Light Level is Medium");
  EXPECT_TRUE(page.fExpandedAmbientLight);
  EXPECT_EQ(page.AmbientLightLevel().Height(), height + 16);
  EXPECT_EQ(page.AmbientLightLevel().Top(), top - 16);
  EXPECT_EQ(gamma().Get(LumtraProperty::mAmbientLight), 0);
  EXPECT_DOUBLE_EQ(gamma().GetTargetWhiteLuminance(), 95);
}

// With no measurement page object there is nothing to read a level from, and the button must still
// work. The field is set to "x" first, so that the expected line has to be written by the click
// and is not left over from the fill.
TEST_F(ExpertPageOptionsTest, MeasureRoomWithoutAMeasurementShowsUnknown) {
  Page& page = Enter();
  TGT_AmbientMeasurement* held = TGT_AmbientMeasurement::gSelf;
  TGT_AmbientMeasurement::gSelf = nullptr;
  page.AmbientLightLevel().SetText("x");
  fw::testing::Click(page.MeasureAmbientButton());
  EXPECT_EQ(page.AmbientLightLevel().Text(), "Current Room Light Level is unknown");
  // The pointer is static and belongs to the running wizard's page, so it is put back before the
  // wizard is taken down.
  TGT_AmbientMeasurement::gSelf = held;
}

}  // namespace

namespace {

// TavrelTuneCheck() returns whether a change may go ahead and reports through its argument whether
// the user was asked. Here asked starts as true, so the call has to write false itself.
TEST_F(ExpertPageOptionsTest, WithoutATuningTheGuardAsksNothingAndTheTuningBoxIsOffAndDisabled) {
  Page& page = Enter();
  bool asked = true;
  EXPECT_TRUE(page.TavrelTuneCheck(asked));
  EXPECT_FALSE(asked);
  EXPECT_FALSE(page.TavrelTuneBox().Value());
  EXPECT_FALSE(page.TavrelTuneBox().Enabled());
  EXPECT_FALSE(page.TavrelTuneText().Visible());
  // The box is a mirror: setting it changes nothing.
  page.TavrelTuneBox().SetEnabled(true);
  page.TavrelTuneBox().SetValue(true);
  EXPECT_FALSE(page.TavrelTuneText().Visible());
}

TEST_F(ExpertPageOptionsTest, ALinkedTextOperatesItsBox) {
  Page& page = Enter();
  gamma().Set(LumtraProperty::mAmbientLight, 0);
  fw::testing::Click(page.StaticTextEX7(), 5, 10);
  EXPECT_TRUE(page.AmbientLightBox().Value());
  EXPECT_EQ(gamma().Get(LumtraProperty::mAmbientLight), 1);
  // A click beyond the end of the text does nothing.
  fw::testing::Click(page.StaticTextEX7(), page.StaticTextEX7().Width() - 2, 10);
  EXPECT_TRUE(page.AmbientLightBox().Value());
}

}  // namespace

namespace {

// A profile of this system carrying a tuning: its vcgt the tuned table,
// MV00 the calibration's, MV01 the tuning's values; the tuned table loaded.
class ExpertTuningTest : public ExpertPageTest {
 protected:
  void SetUp() override {
    ExpertPageTest::SetUp();
    mainApp_ = std::make_unique<App>();  // the target service reads through it
    mainApp_->IndexBacklightPopupsInit();
    const uint32_t id = Globals::gGamma.GetMonitorHandle();
    // The two tables are made to be told apart by their last entry. In channel c the calibrated
    // one ends at 255 * (250 - c) / 255, so 250, 249 and 248, while the tuned one ends at 200 in
    // all three. In channel 0 that is about 0.980 against 0.784.
    const std::vector<uint8_t> calibrated = icc_test::Vcgt8([](int c, int i) { return uint32_t(i * (250 - c) / 255); });
    const std::vector<uint8_t> tuned = icc_test::Vcgt8([](int, int i) { return uint32_t(i * 200 / 255); });
    path_ = icc_test::Install(
        icc_test::DisplayProfile({{"vcgt", tuned},
                                  {"MV00", calibrated},
                                  {"MV01", ICCSupport::MakeTextTypeTag("<TavrelTune><Bright>90</Bright></TavrelTune>")}}),
        id, "Tuned.icc");
    plugins::LoadLUTFromProfile(Globals::gGamma);
    // The tests built on this need a tuning to remove. If the installed profile were not
    // recognised as tuned, they would stop here and not fail later for another reason.
    ASSERT_TRUE(TavrelTune::Active(Globals::gGamma));
  }
  // The wizard goes first, while the application object its page works with still exists. The
  // fixture's own app_ then becomes the running application again before mainApp_ is destroyed, so
  // the running application is not left pointing at a dead object.
  void TearDown() override {
    if (wizard_) wizard_->Close();
    wizard_.reset();
    SetRunningApp(&app_);
    mainApp_.reset();
    ExpertPageTest::TearDown();
  }
  // Channel 0 is enough here: its last entry is 250 / 255 for the calibration and 200 / 255 for
  // the tuning.
  std::vector<float> Table() const { return icc_test::Loaded(Globals::gGamma.GetMonitorHandle(), 0); }
  // Reads the profile from disk each time, so it shows what was really written. A file that cannot
  // be read gives false as well, just like one without the tag.
  bool Tagged() const {
    colorsync::Profile profile;
    return colorsync::Profile::ReadFile(path_, &profile) == colorsync::Status::kOk &&
           profile.HasTag(icc_test::Sig("MV01"));
  }
  std::unique_ptr<App> mainApp_;
  std::string path_;
};

using ExpertPageTuningTest = ExpertTuningTest;

// On No the check returns false and the profile bytes, the table and the text must be as before.
// On Yes it returns true, the tag is gone and the calibrated table is loaded. The caller can tell
// a refusal by the return value and whether a question came up by asked.
TEST_F(ExpertPageTuningTest, TheGuardAsksOnANoChangesNothingAndOnAYesRemovesTheTuning) {
  Page& page = Enter();
  EXPECT_TRUE(page.TavrelTuneBox().Value());
  EXPECT_TRUE(page.TavrelTuneBox().Enabled());
  EXPECT_TRUE(page.TavrelTuneText().Visible());
  const std::string profile = Bytes(path_);
  const std::vector<float> tuned = Table();

  bool asked = false;
  AnswerQuestion(false);
  EXPECT_FALSE(page.TavrelTuneCheck(asked));
  EXPECT_TRUE(asked);
  // Asserted, since the next line reads questions_[0].
  ASSERT_EQ(questions_.size(), 1u);
  EXPECT_NE(questions_[0].find("Do you want to reset the TavrelTune adjustments?"), std::string::npos);
  EXPECT_EQ(Bytes(path_), profile);
  EXPECT_EQ(Table(), tuned);
  EXPECT_TRUE(page.TavrelTuneText().Visible());

  AnswerQuestion(true);
  EXPECT_TRUE(page.TavrelTuneCheck(asked));
  EXPECT_TRUE(asked);
  EXPECT_FALSE(Tagged());
  EXPECT_NEAR(Table().back(), 250 / 255.0f, 1e-3);  // the calibration's table again
  EXPECT_FALSE(page.TavrelTuneText().Visible());
  // The box shows the new state at the next fill; later checks ask nothing.
  EXPECT_TRUE(page.TavrelTuneBox().Value());
  // No answer is queued for this call: the tuning is gone, so no box may open. This check goes by
  // the profile and not by the TavrelTuneBox, which still shows the old state.
  EXPECT_TRUE(page.TavrelTuneCheck(asked));
  EXPECT_FALSE(asked);
  EXPECT_EQ(questions_.size(), 2u);
  page.OnSetActive();
  EXPECT_FALSE(page.TavrelTuneBox().Value());
  EXPECT_FALSE(page.TavrelTuneBox().Enabled());
}

TEST_F(ExpertPageTuningTest, AProfileThatCannotBeRewrittenKeepsItsTuningAndRefusesTheChange) {
  Page& page = Enter();
  // A directory that is not empty takes the name of the temporary file, "Tuned" plus "_temp1.icc".
  // It can neither be opened as a file for writing nor be replaced by one, so rewriting the
  // profile fails while the profile itself can still be read.
  const std::filesystem::path obstacle = std::filesystem::path(path_).parent_path() / "Tuned_temp1.icc";
  std::filesystem::create_directories(obstacle / "kept");
  const std::string profile = Bytes(path_);
  const std::vector<float> tuned = Table();
  std::string reported;
  AnswerQuestion(true);
  // Queued after the answer to the question, in the order in which the two windows open: first the
  // Yes, then the error report.
  test_world::AnswerErrorWindow([&](DisplayErrorDial& dial) { reported = dial.msg.Text(); });
  bool asked = false;
  EXPECT_FALSE(page.TavrelTuneCheck(asked));
  EXPECT_EQ(reported, "Sorry but an error occurred.");
  EXPECT_EQ(Bytes(path_), profile);
  // The table must stay the tuned one as well. If it were switched before the profile was written,
  // the display and its profile would disagree after a failure.
  EXPECT_EQ(Table(), tuned);
  EXPECT_TRUE(page.TavrelTuneText().Visible());
}

TEST_F(ExpertPageOptionsTest, ChangingTheCertificationBoxStoresTheFlagAndRewritesTheRecord) {
  gamma().Set(LumtraProperty::mCertifyThisDisplay, 0);
  DisplayInfo::UpdateRecord(gamma());
  DisplayInfo::WriteRecord("Morvaleen", Utils::GetApplicationNameForPrefsFolder(), gamma());
  Page& page = Enter();
  EXPECT_FALSE(page.CertifiedBox().Value());
  const struct {
    bool value;
    int64_t flag;
  } steps[] = {{true, 1}, {false, 0}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.value);
    // Taken anew for each step, so that switching the box off has to rewrite the file too and
    // cannot pass on the difference left by switching it on.
    const auto before = Records();
    page.CertifiedBox().SetValue(step.value);
    EXPECT_EQ(gamma().Get(LumtraProperty::mCertifyThisDisplay), step.flag);
    EXPECT_EQ(Recorded("CertifyThisDisplay"), std::to_string(step.flag));
    // The record file is rewritten with it.
    EXPECT_NE(Records(), before);
  }
}

}  // namespace

namespace {

// Matches by the start of the text because a row may carry an addition, such as "6500K -
// Recommended". The first match wins, so the start has to be long enough to be unique. A miss is
// recorded as a failure without ending the test, and -1 is returned.
int RowStarting(const fw::PopupMenu& menu, const std::string& start) {
  for (int i = 0; i < menu.RowCount(); ++i)
    if (menu.RowText(i).rfind(start, 0) == 0) return i;
  ADD_FAILURE() << "no row " << start;
  return -1;
}

// The page with the application object running (its save dialog, its
// correction switch), a gamma 2.2 / 6500 K untitled target in visual mode.
class ExpertTargetTest : public ExpertPageTest {
 protected:
  void SetUp() override {
    ExpertPageTest::SetUp();
    mainApp_ = std::make_unique<App>();
    mainApp_->IndexBacklightPopupsInit();
    // These three flags are static and outlive a test, so they are put into the same state each
    // time before the page builds its pop-ups.
    Popups::gammaFirstAddition = Popups::whitePointFirstAddition = Popups::luminanceFirstAddition = true;
    Reset();
  }
  void TearDown() override {
    if (wizard_) wizard_->Close();
    wizard_.reset();
    SetRunningApp(&app_);
    mainApp_.reset();
    ExpertPageTest::TearDown();
  }
  // Also called in the middle of a test, after a target has been saved: with the settings back at
  // 2.2 and 6500 K, the saved values can only come from the file. It does not touch the luminances
  // of the target file, so the save test clears the white one itself.
  static void Reset() {
    const plugins::Lumtra& g = Globals::gGamma;
    g.SetTargetGammaExt(2.2);
    g.SetTargetWhitePoint(int64_t{6500});
    g.Set(LumtraProperty::mLuminanceMode, 0);
    g.SetUserWhiteLuminance(-1);
    g.SetUserBlackLuminance(-1);
    g.SetTargetName("Untitled.tgt");
  }
  // Writes the display's current target (or tone curve) into the user's
  // "Targets" (or "Curves") folder; its path.
  static std::string SaveAs(const fw::FolderItem& folder, const std::string& name, bool curve = false) {
    // The folder may not exist yet in the temporary user directory, and the file could not be
    // written without it.
    if (!folder.IsFolder()) folder.CreateFolder();
    const std::string path = folder.Child(name).Path();
    plugins::VaridexTarget file = plugins::VaridexTarget::New();
    file.SetFSSpec(path, plugins::VaridexTarget::kPathPOSIX);
    EXPECT_EQ(curve ? gamma().SaveCurveFile(file) : gamma().SaveTargetFile(file), 0);
    return path;
  }
  static std::string Pref(const std::string& key) { return Globals::gNewPrefs->GetValue(key); }
  // Gives an empty string when no row is selected, so a comparison fails with a readable text and
  // RowText(-1) is not asked for.
  std::string Shown(const fw::PopupMenu& menu) const {
    return menu.ListIndex() >= 0 ? menu.RowText(menu.ListIndex()) : std::string();
  }
  std::unique_ptr<App> mainApp_;
};

using ExpertPageTargetTest = ExpertTargetTest;

// "Warm.tgt" is saved with 1.8 and 5000 K and the settings then go back to 2.2 and 6500 K, so that
// choosing the file has to change both. The other pop-ups must follow the loaded target, the
// combined menu's text included.
TEST_F(ExpertPageTargetTest, AnUntitledTargetShowsUntitledAndChoosingAFileAppliesIt) {
  gamma().SetTargetGammaExt(1.8);
  gamma().SetTargetWhitePoint(int64_t{5000});
  SaveAs(App::TargetsFolder(), "Warm.tgt");
  Reset();
  Page& page = Enter();
  EXPECT_EQ(Shown(page.TargetPopup()), "Untitled");
  EXPECT_TRUE(page.IsUntitledTarget("UNTITLED"));
  // The check takes the text of a row, in any case, and not a file name. With ".tgt" at its end
  // the name does not count as the untitled row.
  EXPECT_FALSE(page.IsUntitledTarget("Untitled.tgt"));
  EXPECT_EQ(Shown(page.WhitepointPopup()), "6500K - Recommended");
  EXPECT_TRUE(page.GammaButton().Value());
  EXPECT_TRUE(page.GammaPopup().Visible());
  EXPECT_FALSE(page.CurvePopup().Visible());
  EXPECT_EQ(page.GammaHeader().Text(), "Gamma");
  EXPECT_TRUE(page.VisualButton().Value());
  EXPECT_EQ(Page::LuminanceOfText(page.WhiteLumVal().Text()), -1);  // only the mask's mark

  fw::testing::ChooseRow(page.TargetPopup(), RowStarting(page.TargetPopup(), "Warm"));
  EXPECT_EQ(gamma().GetTargetKelvin(), 5000);
  EXPECT_NEAR(gamma().GetTargetGamma(), 1.8, 0.01);
  EXPECT_EQ(Shown(page.TargetPopup()), "Warm");
  EXPECT_EQ(Shown(page.WhitepointPopup()), "5000K");
  EXPECT_EQ(Shown(page.GammaPopup()), "Gamma 1.8");
  EXPECT_EQ(page.CombinedCurveMenu().Text(), "Gamma 1.8");
  // A gamma change asks nothing without a tuning and leaves the target
  // untitled.
  page.CombinedCurveMenu().onChange(page.GammaPopup(), RowStarting(page.GammaPopup(), "Gamma 2.0"));
  EXPECT_NEAR(gamma().GetTargetGamma(), 2.0, 0.01);
  EXPECT_EQ(Shown(page.TargetPopup()), "Untitled");
}

// GammaPopup and CurvePopup are the two sub-menus of the combined menu, and the one passed to
// onChange decides the mode. The radio buttons, the visible pop-up, the header and the menu's own
// text must all change together.
TEST_F(ExpertPageTargetTest, TheCombinedMenuSwitchesToCurveModeAndLoadsTheCurve) {
  gamma().SetTargetGammaExt(1.6);
  SaveAs(App::CurvesFolder(), "Soft.crv", true);
  Reset();
  Page& page = Enter();
  MultiPopupMenu& menu = page.CombinedCurveMenu();
  ASSERT_EQ(menu.mMenus.size(), 2u);
  EXPECT_EQ(menu.mMenus[0], &page.GammaPopup());
  EXPECT_EQ(menu.mMenus[1], &page.CurvePopup());
  EXPECT_EQ(menu.mMenuNames, (std::vector<std::string>{"Gamma", "Non-Gamma\r"}));
  ASSERT_TRUE(menu.onChange);
  // The untitled curve row switches the mode and applies nothing.
  menu.onChange(page.CurvePopup(), RowStarting(page.CurvePopup(), "Untitled"));
  EXPECT_TRUE(page.NonGammaButton().Value());
  EXPECT_NEAR(gamma().GetTargetGamma(), 2.2, 0.01);
  menu.onChange(page.CurvePopup(), RowStarting(page.CurvePopup(), "Soft"));
  EXPECT_TRUE(page.NonGammaButton().Value());
  EXPECT_FALSE(page.GammaButton().Value());
  EXPECT_TRUE(page.CurvePopup().Visible());
  EXPECT_FALSE(page.GammaPopup().Visible());
  EXPECT_EQ(page.GammaHeader().Text(), "Curve");
  // While a curve file is the target, the gamma reads -1. This is what tells a curve target from a
  // gamma one, and here it proves that "Soft" was applied and not just shown.
  EXPECT_EQ(gamma().GetTargetGamma(), -1);
  std::string curve;
  gamma().GetCurveName(curve);
  EXPECT_NE(curve.find("Soft"), std::string::npos) << curve;
  EXPECT_EQ(Shown(page.CurvePopup()), "Soft");
  EXPECT_EQ(menu.Text(), "Soft");
  // Back through the gamma sub-menu.
  menu.onChange(page.GammaPopup(), RowStarting(page.GammaPopup(), "Gamma 2.4"));
  EXPECT_TRUE(page.GammaButton().Value());
  EXPECT_TRUE(page.GammaPopup().Visible());
  EXPECT_NEAR(gamma().GetTargetGamma(), 2.4, 0.01);
  // A curve target shows curve mode when the page is shown again.
  menu.onChange(page.CurvePopup(), RowStarting(page.CurvePopup(), "Soft"));
  // A new fill has to work out the mode from the target itself, so a curve target must not come
  // back in gamma mode.
  page.OnSetActive();
  EXPECT_TRUE(page.NonGammaButton().Value());
  EXPECT_EQ(page.GammaHeader().Text(), "Curve");
}

TEST_F(ExpertPageTargetTest, OtherInTheCurveSubMenuOpensTheNewCurveWindowAndThenShowsTheCurveInUse) {
  Page& page = Enter();
  int shown = 0;
  // Queued before the choice, since the window opens modally inside onChange. The cast throws if
  // another kind of window appears, and the counter proves that this one really was shown.
  fw::testing::QueueModalStep([&](fw::Window& w) {
    auto& window = dynamic_cast<CurvesNew&>(w);
    ++shown;
    fw::testing::Click(window.m_Cancel1);
  });
  page.CombinedCurveMenu().onChange(page.CurvePopup(), RowStarting(page.CurvePopup(), "Other..."));
  EXPECT_EQ(shown, 1);
  EXPECT_TRUE(fw::testing::TakeModalErrors().empty());
  // The mode changes although the window was cancelled: choosing anything in the curve sub-menu
  // switches to curve mode, and the tone curve in use stays until another is picked.
  EXPECT_TRUE(page.NonGammaButton().Value());
  EXPECT_NEAR(gamma().GetTargetGamma(), 2.2, 0.01);  // cancelled: the tone curve kept
  EXPECT_EQ(Shown(page.CurvePopup()), "Untitled");
}

TEST_F(ExpertPageTargetTest, SaveTargetAsWritesAFileThatReloadsTheSameSettings) {
  gamma().SetTargetWhitePoint(int64_t{5800});
  gamma().SetTargetGammaExt(2.4);
  // Measured mode is set before the page is shown, so the fields take part and the two luminances
  // set below reach the settings before the save.
  gamma().Set(LumtraProperty::mLuminanceMode, 1);
  Page& page = Enter();
  page.WhiteLumVal().SetText("110");
  page.BlackLumVal().SetText("0.4");
  // The name for the save dialog has to be waiting before the click, because the dialog is
  // answered while the click is being handled.
  world().Services().QueueDialogAnswer("Kept.tgt");
  fw::testing::Click(page.SaveTargetButton());
  const std::string path = App::TargetsFolder().Child("Kept.tgt").Path();
  ASSERT_TRUE(std::filesystem::exists(path));
  EXPECT_EQ(Pref("otherTarget"), path);
  // The library names the target after the file it wrote.
  EXPECT_EQ(Shown(page.TargetPopup()), "Kept");

  Reset();
  // Reset() leaves this value alone. Clearing it here means the 110 read at the end has to come
  // from the saved file.
  gamma().SetTargetFileWhiteLuminance(-1);
  plugins::VaridexTarget file = plugins::VaridexTarget::New();
  file.SetFSSpec(path, plugins::VaridexTarget::kPathPOSIX);
  ASSERT_EQ(gamma().OpenTargetFile(file), 0);
  EXPECT_EQ(gamma().GetTargetKelvin(), 5800);
  EXPECT_NEAR(gamma().GetTargetGamma(), 2.4, 0.01);
  EXPECT_NEAR(gamma().GetTargetWhiteLuminance(), 110, 1e-3);
  EXPECT_NEAR(gamma().GetTargetBlackLuminance(), 0.4, 1e-3);
}

TEST_F(ExpertPageTargetTest, ASavedNameBreakingTheNameRulesWritesNothing) {
  Page& page = Enter();
  // A value no save would produce. If it is still there after each attempt, the failed save did
  // not record its path.
  Globals::gNewPrefs->SetValue("otherTarget", std::string("/before.tgt"), true);
  // One name holds a tab; the other is 252 + 4 = 256 characters long. Both must be refused before
  // anything reaches the disk.
  const std::string names[] = {"Tab\there.tgt", std::string(252, 'n') + ".tgt"};
  for (const std::string& name : names) {
    SCOPED_TRACE(name.size());
    std::string reported;
    world().Services().QueueDialogAnswer(name);
    test_world::AnswerErrorWindow([&](DisplayErrorDial& dial) { reported = dial.msg.Text(); });
    fw::testing::Click(page.SaveTargetButton());
    EXPECT_EQ(reported, "Sorry, there was a problem writing the Target file.");
    EXPECT_EQ(Pref("otherTarget"), "/before.tgt");
  }
  const fw::FolderItem targets = App::TargetsFolder();
  // The folder may never have been created, or it may exist and be empty. The left side is checked
  // first because is_empty() throws on a path that does not exist.
  EXPECT_TRUE(!targets.IsFolder() || std::filesystem::is_empty(targets.Path()));
}

TEST_F(ExpertPageTargetTest, AMalformedTargetOnReShowingIsReportedOnceAndChangesNothing) {
  gamma().SetTargetWhitePoint(int64_t{5000});
  const std::string path = SaveAs(App::TargetsFolder(), "Mine.tgt");
  Reset();
  Page& page = Enter();
  fw::testing::ChooseRow(page.TargetPopup(), RowStarting(page.TargetPopup(), "Mine"));
  ASSERT_EQ(gamma().GetTargetKelvin(), 5000);
  // The stream is a temporary and is closed at the end of this statement, so the new content is on
  // disk before the page reads the file again.
  std::ofstream(path, std::ios::trunc) << "not a target";
  gamma().SetTargetWhitePoint(int64_t{5800});  // the object's current target
  std::vector<std::string> reported;
  test_world::AnswerErrorWindow([&](DisplayErrorDial& dial) { reported.push_back(dial.msg.Text()); });
  page.OnSetActive();
  // The reports are collected in a list so that a second one would show. The target was set to
  // 5800 K while the file used to hold 5000 K, so the values below prove that the current settings
  // survive the failed read.
  EXPECT_EQ(reported, std::vector<std::string>{"Sorry, there was a problem reading the Target file."});
  EXPECT_TRUE(fw::testing::TakeModalErrors().empty());
  EXPECT_EQ(gamma().GetTargetKelvin(), 5800);
  EXPECT_EQ(Shown(page.WhitepointPopup()), "5800K");
  EXPECT_EQ(Bytes(path), "not a target");
}

}  // namespace

namespace {

// The page recording its fill: each step with its argument, and whether the
// page was opening then.
class RecordingPage : public TGT_ExpertCalibrationSettings {
 public:
  std::vector<std::string> calls;
  // fOpening is read when the step runs and not afterwards, so each entry tells whether the page
  // counted as opening at that very moment. Handlers that must stay quiet during the fill depend
  // on this state.
  void Note(const std::string& what) { calls.push_back(what + (fOpening ? " opening" : "")); }
  void CurvePopupBuild(bool full) override { Note("CurvePopupBuild " + std::to_string(full)); Page::CurvePopupBuild(full); }
  void TargetPopupBuild(bool full) override { Note("TargetPopupBuild " + std::to_string(full)); Page::TargetPopupBuild(full); }
  void GammaPopupBuild(bool full) override { Note("GammaPopupBuild " + std::to_string(full)); Page::GammaPopupBuild(full); }
  void WhitePointPopupBuild(bool full) override {
    Note("WhitePointPopupBuild " + std::to_string(full));
    Page::WhitePointPopupBuild(full);
  }
  void TargetPopupChange(fw::PopupMenu& menu, bool initialising) override {
    Note("TargetPopupChange " + std::to_string(initialising));
    Page::TargetPopupChange(menu, initialising);
  }
  // Unlike the others, this one just records the call and does not go on to the page's own
  // version.
  void DoEnableCalButton() override { Note("DoEnableCalButton"); }
  void SetCertifiedBox() override { Note("SetCertifiedBox"); Page::SetCertifiedBox(); }
  void SetAmbientLightBox() override { Note("SetAmbientLightBox"); Page::SetAmbientLightBox(); }
  void SetTavrelTuneBox() override { Note("SetTavrelTuneBox"); Page::SetTavrelTuneBox(); }
  void SetBacklightTech() override { Note("SetBacklightTech"); Page::SetBacklightTech(); }
};

class ExpertLifeCycleTest : public ExpertTargetTest {
 protected:
  void SetUp() override {
    ExpertTargetTest::SetUp();
    Globals::gT3U_Prefs = std::make_shared<T3U_Prefs>("Morvaleen", "TavrelUtility", "Preferences.xml");
    Globals::OpenSensor(3);
    Globals::gSensor.Initialize(0, 0);
    // Replaces the start of a run with an entry made of the run's name and its two numbers, such
    // as "Validate 1 0", so no measurement begins. The function captures this fixture and the
    // member is static, so TearDown clears it before the fixture goes away.
    CAL_PlaceSensor::startRun = [this](const std::string& run, int64_t a, int64_t b) {
      runs_.push_back(run + " " + std::to_string(a) + " " + std::to_string(b));
      return int64_t{1};
    };
  }
  void TearDown() override {
    CAL_PlaceSensor::startRun = nullptr;
    Globals::gT3U_Prefs.reset();
    ExpertTargetTest::TearDown();
  }
  // The page entered as the frame enters it, Next and Back doing what the
  // wizard window's buttons do.
  Page& EnterFromMenu() {
    Page& page = Enter();
    // Both handlers look up the current page at the time of the click. Next therefore acts on
    // whichever page is showing, also after the sheet has moved on from page 24.
    wizard_->next.onAction = [this] { sheet().CurrentPage()->WP_Next(); };
    wizard_->back.onAction = [this] { sheet().CurrentPage()->WP_Back(); };
    return page;
  }
  std::vector<std::string> runs_;
};

using ExpertPageLifeCycleTest = ExpertLifeCycleTest;

TEST_F(ExpertPageLifeCycleTest, TheFillRunsInItsOrderAndAnotherDisplayRefillsWithoutTheSelector) {
  Enter();  // the sheet the page works in
  // Any value but 0 will do: the fill has to put the normal route back, and starting from 0 would
  // hide it if it did not.
  WizardSheet::mTrack = 5;
  RecordingPage page;
  page.OnSetActive();
  const std::vector<std::string> fill = {"CurvePopupBuild 1",    "TargetPopupBuild 1", "GammaPopupBuild 1",
                                         "WhitePointPopupBuild 1", "TargetPopupChange 1", "DoEnableCalButton",
                                         "SetCertifiedBox",        "SetAmbientLightBox", "SetTavrelTuneBox",
                                         "SetBacklightTech"};
  std::vector<std::string> opening;
  for (const std::string& step : fill) opening.push_back(step + " opening");
  EXPECT_EQ(page.calls, opening);
  EXPECT_EQ(WizardSheet::mTrack, 0);
  EXPECT_FALSE(page.fOpening);
  EXPECT_TRUE(page.fExpandedBasics);
  EXPECT_TRUE(page.fExpandedAmbientLight);
  page.calls.clear();
  page.OnMonitorSelectPopupChange();
  std::vector<std::string> again;
  // Works on a copy of each step. "TargetPopupBuild 1" becomes "TargetPopupBuild 0",
  // "TargetPopupChange 1" keeps its 1, and steps without a number stay as they are. The entries
  // carry no " opening", because a change of display is not an opening of the page.
  for (std::string step : fill) {
    if (step.ends_with(" 1") && step.rfind("TargetPopupChange", 0) != 0) step.back() = '0';
    again.push_back(step);
  }
  EXPECT_EQ(page.calls, again);
}

TEST_F(ExpertPageLifeCycleTest, NextStartsTheChosenActionACheckWhenUntouched) {
  const struct {
    int row;  // -1: the pop-up left alone
    int64_t page, track;
    const char* run;  // the sensor page's run, "" when it is not next
    bool full;
  } cases[] = {
      {-1, 1, 5, "Validate 1 0", false},
      {3, 1, 4, "Profile", false},
      {1, 5, 0, "", true},
      {0, 5, 0, "", false},
  };
  gamma().Set(LumtraProperty::mHasKelvinPresets, 1);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    runs_.clear();
    // Set to the opposite of what is expected, so that for the rows leading to page 5 the page has
    // to write the flag itself.
    Globals::gFullCalibration = !c.full;
    Page& page = EnterFromMenu();
    sheet().PushReturn(4);
    if (c.row >= 0) page.ActionPopup().SetListIndex(c.row);
    EXPECT_EQ(Page::mNextAction, c.row >= 0 ? c.row : 2);
    fw::testing::Click(wizard_->next);
    EXPECT_EQ(sheet().CurrentIndex(), c.page);
    EXPECT_EQ(WizardSheet::mTrack, c.track);
    if (c.page == 5) {
      EXPECT_EQ(Globals::gFullCalibration, c.full);
    }
    if (*c.run) {
      auto* sensor = dynamic_cast<CAL_PlaceSensor*>(sheet().CurrentPage());
      ASSERT_NE(sensor, nullptr);
      // Leaving the sensor page is what starts the run, so this call stands in for the user going
      // on from there. The run ends up in runs_ through the replaced startRun.
      sensor->OnKillActive();
      ASSERT_EQ(runs_.size(), 1u);
      // Just the start is compared. For the check, the run name and both numbers are fixed; for
      // "Profile" the numbers are left open.
      EXPECT_EQ(runs_[0].rfind(c.run, 0), 0u) << runs_[0];
    }
    // The track is static, so it is cleared before the next pass sets out from this page again.
    WizardSheet::mTrack = 0;
  }
}

TEST_F(ExpertPageLifeCycleTest, ReturningPutsTheNormalRouteBackAndShowsTheLastChoice) {
  Page& page = EnterFromMenu();
  fw::testing::ChooseRow(page.ActionPopup(), 2);
  fw::testing::Click(wizard_->next);
  ASSERT_EQ(WizardSheet::mTrack, 5);
  Page& again = Enter();
  // The sheet keeps its pages, so coming back finds the same object, and what it holds must be
  // brought up to date by the fill.
  EXPECT_EQ(&again, &page);
  EXPECT_EQ(WizardSheet::mTrack, 0);
  EXPECT_EQ(page.ActionPopup().ListIndex(), 2);
  EXPECT_EQ(page.ActionPopup().RowText(2), "Vorpin");
  // Back saves nothing of the fields and asks nothing.
  gamma().Set(LumtraProperty::mLuminanceMode, 1);
  page.OnSetActive();
  // Visible, the field would store the 77 as soon as it is set. Hidden, the edit stays in the
  // field alone, which makes it possible to tell that Back leaves it there and that Next saves it.
  page.WhiteLumVal().SetVisible(false);
  page.WhiteLumVal().SetText("77");
  page.WhiteLumVal().SetVisible(true);
  bool cancel = false;
  page.Event_OnButtonClick(cancel, Enums::ButtonClickType::Back);
  EXPECT_NE(gamma().GetTargetWhiteLuminance(), 77);
  page.Event_OnButtonClick(cancel, Enums::ButtonClickType::Next);
  EXPECT_DOUBLE_EQ(gamma().GetTargetWhiteLuminance(), 77);
  EXPECT_FALSE(cancel);
}

}  // namespace

namespace {

// The guard in use: each of the three changes calls for its own answer. After a No the pop-up has
// already moved, so the page must put the old row back as well as leave the settings and the
// profile alone.
TEST_F(ExpertPageTuningTest, ATargetWhiteOrGammaChangeAsksAndNoPutsTheRowBack) {
  gamma().SetTargetWhitePoint(int64_t{5000});
  const fw::FolderItem targets = App::TargetsFolder();
  targets.CreateFolder();
  plugins::VaridexTarget file = plugins::VaridexTarget::New();
  file.SetFSSpec(targets.Child("Warm.tgt").Path(), plugins::VaridexTarget::kPathPOSIX);
  ASSERT_EQ(gamma().SaveTargetFile(file), 0);
  gamma().SetTargetWhitePoint(int64_t{6500});
  gamma().SetTargetGammaExt(2.2);
  gamma().SetTargetName("Untitled.tgt");
  Page& page = Enter();
  EXPECT_TRUE(questions_.empty());  // showing the page asks nothing
  const std::string profile = Bytes(path_);
  auto shown = [](const fw::PopupMenu& m) { return m.ListIndex() >= 0 ? m.RowText(m.ListIndex()) : std::string(); };
  // Taken before the first change. The rows are compared by their text and not by index, so a
  // rebuilt pop-up may order its rows differently.
  const std::string target = shown(page.TargetPopup()), white = shown(page.WhitepointPopup()),
                    tone = shown(page.GammaPopup());
  AnswerQuestion(false);
  fw::testing::ChooseRow(page.TargetPopup(), RowStarting(page.TargetPopup(), "Warm"));
  AnswerQuestion(false);
  fw::testing::ChooseRow(page.WhitepointPopup(), RowStarting(page.WhitepointPopup(), "5800K"));
  AnswerQuestion(false);
  page.CombinedCurveMenu().onChange(page.GammaPopup(), RowStarting(page.GammaPopup(), "Gamma 1.8"));
  EXPECT_EQ(questions_.size(), 3u);
  EXPECT_EQ(shown(page.TargetPopup()), target);
  EXPECT_EQ(shown(page.WhitepointPopup()), white);
  EXPECT_EQ(shown(page.GammaPopup()), tone);
  EXPECT_EQ(gamma().GetTargetKelvin(), 6500);
  EXPECT_NEAR(gamma().GetTargetGamma(), 2.2, 0.01);
  EXPECT_EQ(Bytes(path_), profile);
  // Yes removes the tuning and applies the choice; the next change asks
  // nothing.
  AnswerQuestion(true);
  fw::testing::ChooseRow(page.WhitepointPopup(), RowStarting(page.WhitepointPopup(), "5800K"));
  EXPECT_EQ(questions_.size(), 4u);
  EXPECT_EQ(gamma().GetTargetKelvin(), 5800);
  EXPECT_FALSE(Tagged());
  EXPECT_NEAR(Table().back(), 250 / 255.0f, 1e-3);
  // No answer is queued here. The tuning went with the Yes above, so this change must go through
  // without a box.
  fw::testing::ChooseRow(page.TargetPopup(), RowStarting(page.TargetPopup(), "Warm"));
  EXPECT_EQ(questions_.size(), 4u);
  EXPECT_EQ(gamma().GetTargetKelvin(), 5000);
}

TEST_F(ExpertPageTuningTest, LeavingWithTheTuningBoxOffAsksNoStaysYesRemovesTheTuning) {
  Page& page = Enter();
  EXPECT_TRUE(page.TavrelTuneBox().Value());
  // OnKillActive() returns whether the page may be left. With the box on there is nothing to
  // remove, so it agrees without asking.
  EXPECT_TRUE(page.OnKillActive());  // the box on: no question
  EXPECT_TRUE(questions_.empty());
  // Setting the box does nothing by itself; the page compares it with the tuning when it is left.
  // That is why the question comes from OnKillActive() and has a wording of its own, different
  // from the guard's.
  page.TavrelTuneBox().SetValue(false);
  const std::string profile = Bytes(path_);
  const std::vector<float> tuned = Table();
  AnswerQuestion(false);
  EXPECT_FALSE(page.OnKillActive());
  ASSERT_EQ(questions_.size(), 1u);
  EXPECT_EQ(questions_[0],
            "You have chosen to turn off TavrelTune Adjustments. This will reset TavrelTune and cannot be undone. Do "
            "you wish to continue?");
  EXPECT_EQ(Bytes(path_), profile);
  EXPECT_EQ(Table(), tuned);
  AnswerQuestion(true);
  EXPECT_TRUE(page.OnKillActive());
  EXPECT_FALSE(Tagged());
  EXPECT_NE(Bytes(path_), profile);
  EXPECT_NEAR(Table().back(), 250 / 255.0f, 1e-3);  // the calibration's table again
}

TEST_F(ExpertPageTuningTest, ARemovalThatCannotRewriteTheProfileKeepsThePage) {
  Page& page = Enter();
  page.TavrelTuneBox().SetValue(false);
  // The same obstacle as in the guard's failure test: a filled directory under the temporary
  // file's name makes the rewrite fail. After the error report the page must refuse to be left, or
  // the user would move on believing the tuning was gone.
  std::filesystem::create_directories(std::filesystem::path(path_).parent_path() / "Tuned_temp1.icc" / "kept");
  const std::string profile = Bytes(path_);
  const std::vector<float> tuned = Table();
  std::string reported;
  AnswerQuestion(true);
  test_world::AnswerErrorWindow([&](DisplayErrorDial& dial) { reported = dial.msg.Text(); });
  EXPECT_FALSE(page.OnKillActive());
  EXPECT_EQ(reported, "Sorry but an error occurred.");
  EXPECT_EQ(Bytes(path_), profile);
  EXPECT_EQ(Table(), tuned);
  EXPECT_TRUE(Tagged());
}

}  // namespace

namespace {

class ExpertOpeningTest : public ExpertPageTest {
 protected:
  bool Translations() const override { return true; }
};

using ExpertPageOpeningTest = ExpertOpeningTest;

TEST_F(ExpertPageOpeningTest, RussianMakesRoomWithTheRightEdgesKeptAndEveryLabelTakesTheClassicColour) {
  // Russian gets wider controls that grow to the left: 186 + 210 = 216 + 180 = 396 and 645 + 288 =
  // 760 + 173 = 933. The pop-up takes 760 - 645 = 115 points, and the backlight label gives up the
  // same amount, 191 - 76.
  const struct {
    const char* locale;
    const char* code;
    int measureLeft, measureWidth, backlightLeft, backlightWidth, labelWidth;
    fw::TextAlignment labelAlignment;
  } cases[] = {
      {"en", "ENU", 216, 180, 760, 173, 191, fw::TextAlignment::Right},
      {"de", "DEU", 216, 180, 760, 173, 191, fw::TextAlignment::Right},
      {"ru", "RUS", 186, 210, 645, 288, 76, fw::TextAlignment::Default},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    world().UseTranslations(c.locale, {{"QVN_21_Strings.kLanguage", c.code}});
    Page& page = Enter();
    EXPECT_EQ(page.MeasureAmbientButton().Left(), c.measureLeft);
    EXPECT_EQ(page.MeasureAmbientButton().Width(), c.measureWidth);
    EXPECT_EQ(page.BacklightPopup().Left(), c.backlightLeft);
    EXPECT_EQ(page.BacklightPopup().Width(), c.backlightWidth);
    EXPECT_EQ(page.BacklightText().Width(), c.labelWidth);
    EXPECT_EQ(page.BacklightText().Alignment(), c.labelAlignment);
    // Created at 171, so opening the page moves the frame by two points.
    EXPECT_EQ(page.Rectangle5().Left(), 173);
    EXPECT_FALSE(page.CertifiedBox().Visible());
    EXPECT_FALSE(page.StaticTextEX6().Visible());
    EXPECT_EQ(page.m_selectMonitorControl().m_additionalText, "Uncalibrated");
    // The owner is compared as the base class pointer, the type the selector is expected to hold.
    EXPECT_EQ(page.m_selectMonitorControl().m_ownerPage, static_cast<MultimonitorWizardPage*>(&page));
    for (int i = 0; i < page.ControlCount(); ++i) {
      const fw::Control* control = page.ControlAt(i);
      SCOPED_TRACE(control->Name());
      // Tested before the general label case because this text has its own red and must not be
      // held to the common label colour.
      if (control == &page.TavrelTuneText()) {
        EXPECT_EQ(control->TextColor(), fw::ColorFromHex(0xC00000));
      } else if (dynamic_cast<const fw::Label*>(control)) {
        EXPECT_EQ(control->TextColor(), ClassicColours::kText);
      } else if (auto* rect = dynamic_cast<const fw::Rectangle*>(control)) {
        EXPECT_EQ(rect->FillColor(), ClassicColours::kLighterRect);
      }
    }
    // On every showing the room-light line reads "unknown" again.
    page.AmbientLightLevel().SetText("Current Room Light Level is Medium");
    page.OnSetActive();
    EXPECT_EQ(page.AmbientLightLevel().Text().find("Medium"), std::string::npos);
    // Closed and destroyed in each pass, so that the next Enter() builds a new page under the next
    // language. With the wizard kept, the layout made for the previous language would be tested
    // again.
    wizard_->Close();
    wizard_.reset();
  }
}

}  // namespace
