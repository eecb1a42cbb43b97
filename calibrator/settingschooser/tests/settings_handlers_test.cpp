// The settings panel's white-point pop-up and handlers on one virtual
// display with a virtual H colorimeter in a room of 20 lux: the white-point
// list per display kind and over the display object's white, the custom
// white-point sheet, the refresh order, the tuning question of the
// white-point and brightness pop-ups, grey balance's duration text, the
// room-light measurement and the widening of its button by language.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "colorsync/icc.h"
#include "customsettings/modalOtherWhitePoint.h"
#include "dialogs/OKCancelDialog.h"
#include "displaysetup/DisplayTypeDefaults.h"
#include "fw/events.h"
#include "fw/format.h"
#include "fw/ui_testing.h"
#include "globals/AppInterface.h"
#include "globals/DisplayErrorDial.h"
#include "globals/Globals.h"
#include "icc_env.h"
#include "settingschooser/calibrationSettingsChooser.h"
#include "stages/stages.h"
#include "settings_panel_env.h"
#include "stages_env.h"
#include "toolkit/lock_update.h"
#include "tune/TavrelTune.h"

namespace {

using plugins::LumtraProperty;
using TavrelUI::OmbrixPopupMenu;
using TavrelUI::OmbrixPopupMenuItem;

class SettingsHandlersTest : public settings_panel_test::SettingsPanelTest {
 protected:
  // Finds a row by its exact text, so a recommended entry is found only with its mark. Separators
  // count as rows, which keeps the result usable with ItemAt and Choose. Gives -1 when no row
  // matches.
  int Row(const OmbrixPopupMenu& menu, const std::string& text) const {
    for (int i = 0; i <= menu.LastItemIndex(); ++i)
      if (menu.ItemAt(i)->Text() == text) return i;
    return -1;
  }
  // The target pop-up naming a file, as a loaded target leaves it.
  void TargetShowsAFile() {
    // "Custom" comes first because updateTargetSelection moves to the first entry; a pop-up that
    // still shows "Office" has therefore not been reset. The selection is made under a lock so
    // that it does not count as choosing a target.
    OmbrixPopupMenu& target = *panel->menuTarget;
    target.RemoveAll();
    for (const char* text : {"Custom", "Office"}) target.AddItem(std::make_shared<OmbrixPopupMenuItem>(text));
    TavrelUI::ScopedLockUpdate<OmbrixPopupMenu> lock(target);
    target.SetSelectedItem(target.ItemAt(1));
  }
  // Divides by X + Y + Z, so two whites compare equal by colour whatever their luminance.
  plugins::XYZColor WhiteChromaticity() const {
    plugins::XYZColor w;
    Globals::gGamma.GetTargetWhitePoint(w);
    const double s = w.X + w.Y + w.Z;
    return {w.X / s, w.Y / s, w.Z / s};
  }
  // Goes through the pop-up as a user would and gives the sheet time to open. Returns nullptr when
  // no modal is open or when it holds another kind of content, so tests assert on the result
  // first.
  modalOtherWhitePoint* OpenWhiteSheet() {
    Choose(*panel->menuWhitePoint, Row(*panel->menuWhitePoint, "Other"));
    RunFor(1000);
    if (!panel->modalWhitePoint) return nullptr;
    return dynamic_cast<modalOtherWhitePoint*>(panel->modalWhitePoint->container());
  }
};

// The list without marks or custom entries. Tests use its row numbers directly: 3 is 6500K, 4 is
// 7500K, 6 is the separator, 7 is Do Not Adjust and 8 is Other.
const std::vector<std::string> kPlainWhites = {"4000K", "5000K", "5800K", "6500K", "7500K",
                                               "9300K", "-",     "Do Not Adjust", "Other"};

TEST_F(SettingsHandlersTest, TheWhitePointListMarksTheRecommendedWhiteOfEachKind) {
  const struct {
    int64_t kind;
    // A row of kPlainWhites, or -1 for no mark. Kinds 0 and 3 mark 6500K, kind 1 marks 5800K and
    // kind 2 marks Do Not Adjust; 7 is no known kind and marks nothing.
    int marked;
  } kKinds[] = {{0, 3}, {1, 2}, {2, 7}, {3, 3}, {7, -1}};
  // 5000K is recommended for none of these kinds, so the shown text carries no mark in any round.
  Globals::gGamma.SetTargetWhitePoint(int64_t{5000});
  for (const auto& k : kKinds) {
    Globals::gGamma.SetMonitorType(k.kind);
    panel->whitePointPopupInit();
    std::vector<std::string> expected = kPlainWhites;
    if (k.marked >= 0) expected[static_cast<size_t>(k.marked)] += " (Recommended)";
    EXPECT_EQ(Texts(*panel->menuWhitePoint), expected) << k.kind;
    EXPECT_EQ(Shown(*panel->menuWhitePoint), "5000K") << k.kind;
  }
  const OmbrixPopupMenu& menu = *panel->menuWhitePoint;
  EXPECT_EQ(menu.ItemAt(3)->Tag().IntegerValue(), 6500);
  EXPECT_TRUE(menu.ItemAt(6)->Tag().IsNull());
  EXPECT_EQ(menu.ItemAt(7)->Tag().IntegerValue(), -1);
  const fw::Dictionary other = menu.ItemAt(8)->Tag().DictionaryValue();
  EXPECT_EQ(other.Value("type").StringValue(), "other");
  // The plain Other entry has just its type; the value keys belong to custom entries, which share
  // the type "other".
  EXPECT_FALSE(other.HasKey("isKelvin"));
  Globals::gGamma.SetMonitorType(1);
  // The check accepts a text with the mark as well as one without it.
  EXPECT_TRUE(panel->IsWhitePointRecommended("5800K (Recommended)"));
  EXPECT_FALSE(panel->IsWhitePointRecommended("6500K"));
}

TEST_F(SettingsHandlersTest, TheShownWhiteFollowsTheDisplayObject) {
  struct Case {
    const char* name;
    std::function<void()> set;
    std::string shown;
    int64_t valueKelvin;  // -2: a fixed entry
    bool isKelvin;
  };
  // The first two whites have rows of their own. 6000 does not, and the x, y white is stored as a
  // colour with a temperature of 0, so both need a custom entry; 0.3127 is shown with three
  // decimals as 0.313.
  const std::vector<Case> kCases = {
      {"a listed temperature", [] { Globals::gGamma.SetTargetWhitePoint(int64_t{6500}); }, "6500K (Recommended)", -2,
       false},
      {"the native white", [] { Globals::gGamma.SetTargetWhitePoint(int64_t{-1}); }, "Do Not Adjust", -2, false},
      {"another temperature", [] { Globals::gGamma.SetTargetWhitePoint(int64_t{6000}); }, "6000K", 6000, true},
      {"a white as x, y",
       [] { Globals::gGamma.SetTargetWhitePoint(plugins::XYZColor{0.3127, 0.3290, 1 - 0.3127 - 0.3290}); },
       "x 0.313 y 0.329", 0, false},
  };
  for (const Case& c : kCases) {
    c.set();
    // The list is rebuilt for each case, so a custom entry from the case before does not add to
    // the count.
    panel->whitePointPopupInit();
    const OmbrixPopupMenu& menu = *panel->menuWhitePoint;
    EXPECT_EQ(Shown(menu), c.shown) << c.name;
    EXPECT_EQ(panel->whitePointTag(), menu.SelectedItem()) << c.name;
    EXPECT_FALSE(menu.LockUpdate()) << c.name;
    if (c.valueKelvin == -2) {
      // A listed white adds no rows: the list stays at nine.
      EXPECT_EQ(Texts(menu).size(), kPlainWhites.size()) << c.name;
      continue;
    }
    // temperatures, "-", the custom entry, "-", Do Not Adjust, Other
    std::vector<std::string> expected = {"4000K", "5000K", "5800K", "6500K (Recommended)", "7500K", "9300K", "-",
                                         c.shown, "-", "Do Not Adjust", "Other"};
    EXPECT_EQ(Texts(menu), expected) << c.name;
    const fw::Dictionary d = menu.SelectedItem()->Tag().DictionaryValue();
    EXPECT_EQ(d.Value("type").StringValue(), "other");
    EXPECT_EQ(d.Value("valueKelvin").IntegerValue(), c.valueKelvin) << c.name;
    EXPECT_EQ(d.Value("isKelvin").BooleanValue(), c.isKelvin) << c.name;
    // In these cases a custom white is either a temperature or a pair of coordinates, so the two
    // flags are opposites.
    EXPECT_EQ(d.Value("isXY").BooleanValue(), !c.isKelvin) << c.name;
    // Derived again: shown again, not added a second time.
    panel->whitePointPopupSetSelectionFromGamma();
    EXPECT_EQ(Texts(menu), expected) << c.name;
    EXPECT_EQ(Shown(menu), c.shown) << c.name;
  }
  // A second custom white joins the block under the first.
  Globals::gGamma.SetTargetWhitePoint(int64_t{6000});
  // The list is not rebuilt here, so the x, y entry from the last case is still there. The
  // separator exists already, and one row is added, not two.
  panel->whitePointPopupSetSelectionFromGamma();
  EXPECT_EQ(Texts(*panel->menuWhitePoint),
            (std::vector<std::string>{"4000K", "5000K", "5800K", "6500K (Recommended)", "7500K", "9300K", "-",
                                      "x 0.313 y 0.329", "6000K", "-", "Do Not Adjust", "Other"}));
}

TEST_F(SettingsHandlersTest, ChoosingAWhiteWritesItAndADaylightWhiteComesBack) {
  Globals::gGamma.SetTargetWhitePoint(int64_t{6500});
  panel->Update();
  // Choosing a listed white must not raise onChanged, so the count is still 0 at the end; the
  // sheet's answers do raise it.
  int changed = 0;
  panel->onChanged = [&] { ++changed; };
  Choose(*panel->menuWhitePoint, 4);  // 7500K
  EXPECT_EQ(Globals::gGamma.GetTargetKelvin(), 7500);
  EXPECT_EQ(panel->whitePointTag(), panel->menuWhitePoint->ItemAt(4));
  Choose(*panel->menuWhitePoint, Row(*panel->menuWhitePoint, "Do Not Adjust"));
  EXPECT_EQ(Globals::gGamma.GetTargetKelvin(), -1);
  // No tuning is active on this display, so neither choice asks a question.
  EXPECT_TRUE(questions.empty());

  // D65 from a target file: shown as "D65", chosen again it becomes that colour.
  Globals::gGamma.SetTargetWhitePoint(int64_t{-65});
  // Taken while the white is still the stored -65, as the reference for the colour written later.
  const plugins::XYZColor d65 = WhiteChromaticity();
  panel->Update();
  ASSERT_EQ(Shown(*panel->menuWhitePoint), "D65");
  const fw::Dictionary d = panel->menuWhitePoint->SelectedItem()->Tag().DictionaryValue();
  // The entry keeps 65 from the stored -65, with both flags false: it is a named daylight white,
  // neither a temperature nor coordinates.
  EXPECT_EQ(d.Value("valueKelvin").IntegerValue(), 65);
  EXPECT_FALSE(d.Value("isKelvin").BooleanValue());
  EXPECT_FALSE(d.Value("isXY").BooleanValue());
  // Moves away to 7500K first, so that choosing D65 next is a real change and has to be written.
  Choose(*panel->menuWhitePoint, 4);
  Choose(*panel->menuWhitePoint, Row(*panel->menuWhitePoint, "D65"));
  // 0 means that the white is now held as a colour, not as a temperature or a daylight number. The
  // check below shows that it is still the same colour.
  EXPECT_EQ(Globals::gGamma.GetTargetKelvin(), 0);
  const plugins::XYZColor now = WhiteChromaticity();
  EXPECT_NEAR(now.X, d65.X, 1e-6);
  EXPECT_NEAR(now.Y, d65.Y, 1e-6);
  EXPECT_EQ(changed, 0);
}

TEST_F(SettingsHandlersTest, OtherOpensTheWhiteSheetWhoseAnswerIsTakenOver) {
  Globals::gGamma.SetTargetWhitePoint(int64_t{5000});
  panel->Update();
  int changed = 0;
  panel->onChanged = [&] { ++changed; };

  modalOtherWhitePoint* sheet = OpenWhiteSheet();
  ASSERT_NE(sheet, nullptr);
  // The pop-up shows Other while the sheet is open, and Cancel has to bring back the earlier
  // entry.
  EXPECT_EQ(Shown(*panel->menuWhitePoint), "Other");
  fw::testing::Click(*sheet->buttonCancel);
  RunFor(1000);
  EXPECT_EQ(panel->modalWhitePoint, nullptr);
  EXPECT_EQ(Shown(*panel->menuWhitePoint), "5000K");
  EXPECT_EQ(Globals::gGamma.GetTargetKelvin(), 5000);
  // Cancel raises onChanged too, although the white stays the same.
  EXPECT_EQ(changed, 1);

  const struct {
    const char* typed;
    std::string shown;
    // 5800 is in the list, so its row is selected and nothing is added. 6200 is not, so it brings
    // its own row and a separator, two in all.
    int custom;  // entries added
  } kTyped[] = {{"5800", "5800K", 0}, {"6200", "6200K", 2}};
  for (const auto& t : kTyped) {
    const size_t before = Texts(*panel->menuWhitePoint).size();
    sheet = OpenWhiteSheet();
    ASSERT_NE(sheet, nullptr) << t.typed;
    sheet->valueKelvin->SetText(t.typed);
    // Lets the typed text be handled before OK reads it.
    fw::testing::ProcessEvents();
    fw::testing::Click(*sheet->buttonOK);
    RunFor(1000);
    EXPECT_EQ(panel->modalWhitePoint, nullptr) << t.typed;
    EXPECT_EQ(Shown(*panel->menuWhitePoint), t.shown) << t.typed;
    EXPECT_EQ(Globals::gGamma.GetTargetKelvin(), std::stoi(t.typed)) << t.typed;
    EXPECT_EQ(Texts(*panel->menuWhitePoint).size(), before + static_cast<size_t>(t.custom)) << t.typed;
    EXPECT_EQ(panel->whitePointTag(), panel->menuWhitePoint->SelectedItem()) << t.typed;
  }
  // One for Cancel and one for each of the two accepted values.
  EXPECT_EQ(changed, 3);
}

TEST_F(SettingsHandlersTest, WhiteTextsIgnoreTheUsersDecimalMark) {
  // German writes a decimal comma, but the coordinates are still expected with a point.
  fw::SetUserLocale("de_DE");
  Globals::gGamma.SetTargetWhitePoint(plugins::XYZColor{0.3127, 0.3290, 1 - 0.3127 - 0.3290});
  panel->whitePointPopupInit();
  EXPECT_EQ(Shown(*panel->menuWhitePoint), "x 0.313 y 0.329");
  Globals::gGamma.SetTargetWhitePoint(int64_t{-50});
  panel->whitePointPopupSetSelectionFromGamma();
  EXPECT_EQ(Shown(*panel->menuWhitePoint), "D50");
  Globals::gGamma.SetTargetWhitePoint(int64_t{12000});
  panel->whitePointPopupSetSelectionFromGamma();
  EXPECT_EQ(Shown(*panel->menuWhitePoint), "12000K");
  // The locale outlives this test, so it is put back for the tests that follow.
  fw::SetUserLocale("");
}

TEST_F(SettingsHandlersTest, AWhiteThatIsNoNumberIsNeitherListedNorWritten) {
  Globals::gGamma.SetTargetWhitePoint(int64_t{5000});
  panel->Update();
  const std::vector<std::string> before = Texts(*panel->menuWhitePoint);
  const double nan = std::nan("");
  Globals::gGamma.SetTargetWhitePoint(plugins::XYZColor{nan, nan, nan});
  // Asserts that the white is held as a colour, so that the pop-up really has to deal with the
  // coordinates and not with a temperature.
  ASSERT_EQ(Globals::gGamma.GetTargetKelvin(), 0);
  panel->whitePointPopupSetSelectionFromGamma();
  EXPECT_EQ(Texts(*panel->menuWhitePoint), before);
  EXPECT_EQ(Shown(*panel->menuWhitePoint), "5000K");
  // An entry whose number is no number writes nothing.
  Globals::gGamma.SetTargetWhitePoint(int64_t{5000});
  auto odd = std::make_shared<OmbrixPopupMenuItem>("odd");
  // The tag has a numeric type but no usable value, so a test of the type alone would let it
  // through.
  odd->SetTag(fw::Variant(nan));
  panel->menuWhitePoint->AddItem(odd);
  // Selected without a lock, so the handler runs as it does for a user's choice.
  panel->menuWhitePoint->SetSelectedItem(odd);
  EXPECT_EQ(Globals::gGamma.GetTargetKelvin(), 5000);
  // The remembered entry is still 5000K, the last one whose value was taken.
  EXPECT_EQ(panel->whitePointTag(), panel->menuWhitePoint->ItemAt(1));
}

TEST_F(SettingsHandlersTest, AFailingRefreshIsShownAndLeavesThePopupsAnswering) {
  std::vector<std::string> errors;
  // Queued ahead because the error window is modal: Update does not return until the window is
  // closed.
  fw::testing::QueueModalStep([&](fw::Window& w) {
    auto& d = dynamic_cast<DisplayErrorDial&>(w);
    errors.push_back(d.msg.Text());
    fw::testing::Click(d.PB_OK1);
  });
  // Keeps the working display object so that it can be put back before the checks that need it.
  const plugins::Lumtra display = Globals::gGamma;
  Globals::gGamma = plugins::Lumtra();  // no display object
  EXPECT_NO_THROW(panel->Update());
  Globals::gGamma = display;
  EXPECT_EQ(errors.size(), 1u);
  // A failure halfway through the refresh must still release the locks; a pop-up left locked would
  // no longer react to a choice.
  for (OmbrixPopupMenu* menu : {panel->menuWhitePoint, panel->menuBrightness, panel->menuTarget})
    EXPECT_FALSE(menu->LockUpdate()) << menu->Name();
  panel->Update();
  Choose(*panel->menuWhitePoint, 1);
  // A normal choice after the failure shows that the handler still writes.
  EXPECT_EQ(Globals::gGamma.GetTargetKelvin(), 5000);
}

TEST_F(SettingsHandlersTest, AnUnknownKindBecomesLCDBeforeAnyPopupIsFilled) {
  Globals::gGamma.SetMonitorType(-1);
  Globals::gGamma.SetTargetWhitePoint(int64_t{6500});
  panel->Update();
  EXPECT_EQ(Globals::gGamma.GetMonitorType(), 0);
  // The mark proves the order: had the list been filled while the kind was still -1, no entry
  // would be marked. The brightness row below shows the same for its pop-up.
  EXPECT_EQ(Shown(*panel->menuWhitePoint), "6500K (Recommended)");
  EXPECT_EQ(Row(*panel->menuBrightness, "120 (Recommended)"), 4);
  // A known kind stays.
  Globals::gGamma.SetMonitorType(1);
  panel->Update();
  EXPECT_EQ(Globals::gGamma.GetMonitorType(), 1);
}

TEST_F(SettingsHandlersTest, EachShowingFillsThePanelFromTheDisplayKindsDefaults) {
  const struct {
    int64_t kind;
    std::string white, brightness;
    // The index of the box that is on: 2 is Off for the projector, 0 is On for the LCD.
    int roomLight;
  } kKinds[] = {{2, "Do Not Adjust (Recommended)", "Do Not Adjust (Recommended)", 2},
                {0, "6500K (Recommended)", "120 (Recommended)", 0}};
  for (const auto& k : kKinds) {
    Globals::gGamma.SetMonitorType(k.kind);
    DisplayTypeDefaults::SetDefaults(Globals::gGamma);
    // The refresh comes from the stage being shown, not from a direct Update. The second kind runs
    // on the same panel, so its showing has to replace every value left by the first.
    stage->RaiseShown();
    fw::testing::ProcessEvents();
    EXPECT_EQ(Shown(*panel->menuWhitePoint), k.white) << k.kind;
    EXPECT_EQ(Shown(*panel->menuBrightness), k.brightness) << k.kind;
    // Checks all three boxes, so a second box left on fails the test too.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(panel->valueRoomLight(i)->Value(), i == k.roomLight) << k.kind << " " << i;
  }
}

TEST_F(SettingsHandlersTest, TheTuningQuestionGuardsTheWhitePointAndTheBrightness) {
  struct Row {
    const char* name;
    // A pointer to member lets the table name a pop-up of the class; it is applied to the panel in
    // the loop below.
    OmbrixPopupMenu* calibrationSettingsChooser::*menu;
    int row;
    std::function<int64_t()> value;
    int64_t before, after;
  };
  const std::vector<Row> kRows = {
      {"white point", &calibrationSettingsChooser::menuWhitePoint, 4, [] { return Globals::gGamma.GetTargetKelvin(); },
       6500, 7500},
      {"brightness", &calibrationSettingsChooser::menuBrightness, 5,
       [] { return static_cast<int64_t>(Globals::gGamma.GetTargetWhiteLuminance()); }, 120, 140},
  };
  for (const Row& r : kRows) {
    // No comes before Yes for each pop-up, and the same setup runs before both answers.
    for (const bool yes : {false, true}) {
      SCOPED_TRACE(std::string(r.name) + (yes ? " Yes" : " No"));
      questions.clear();
      // Made anew in each round because Yes removes the tuning from the profile.
      TunedProfile();
      Globals::gGamma.SetTargetWhitePoint(int64_t{6500});
      Globals::gGamma.Set(LumtraProperty::mLuminanceMode, 1);
      Globals::gGamma.SetUserWhiteLuminance(120);
      Globals::gGamma.SetTargetFileWhiteLuminance(-1);
      panel->Update();
      // Done after Update, which would otherwise fill the target pop-up again.
      TargetShowsAFile();
      OmbrixPopupMenu& menu = *(panel->*r.menu);
      const std::string shownBefore = Shown(menu);
      int raised = 0;
      // The original handler is wrapped, not replaced, so the count covers the raised events while
      // the panel still does its work.
      auto handler = menu.onSelectionChanged;
      menu.onSelectionChanged = [&] {
        ++raised;
        handler();
      };
      // The answer is prepared first because the question opens inside Choose and blocks it.
      Answer(yes);
      Choose(menu, r.row);
      // The wrapper refers to raised and handler, both local to this round, so it must be taken
      // off before they go out of scope.
      menu.onSelectionChanged = handler;
      EXPECT_EQ(questions.size(), 1u);
      // Exactly one, also after No: putting the old entry back must not raise the event a second
      // time and ask again.
      EXPECT_EQ(raised, 1);
      EXPECT_FALSE(menu.LockUpdate());
      EXPECT_FALSE(panel->menuTarget->LockUpdate());
      colorsync::Profile profile;
      // The profile is read from disk again, so the checks see what was saved and not a copy in
      // memory.
      ASSERT_EQ(colorsync::Profile::ReadFile(profilePath, &profile), colorsync::Status::kOk);
      if (yes) {
        EXPECT_FALSE(TavrelTune::Active(Globals::gGamma));
        EXPECT_FALSE(profile.HasTag(icc_test::Sig("MV01")));
        // After removal the loaded curve is straight: entry 128 is 128 / 255, about 0.502.
        EXPECT_NEAR(icc_test::Loaded(Globals::gGamma.GetMonitorHandle(), 0).at(128), 128.0 / 255, 1e-3);
        EXPECT_FALSE(panel->labelTavrelTune->Visible());
        EXPECT_EQ(r.value(), r.after);
      } else {
        EXPECT_TRUE(TavrelTune::Active(Globals::gGamma));
        EXPECT_TRUE(profile.HasTag(icc_test::Sig("MV01")));
        EXPECT_TRUE(panel->labelTavrelTune->Visible());
        // After No everything is as before: the stored value, the shown entry and the target,
        // which would read "Custom" if it had been reset.
        EXPECT_EQ(r.value(), r.before);
        EXPECT_EQ(Shown(menu), shownBefore);
        EXPECT_EQ(Shown(*panel->menuTarget), "Office");
      }
    }
  }
}

TEST_F(SettingsHandlersTest, AnEmptyWhiteSelectionTakesTheFirstEntry) {
  Globals::gGamma.SetTargetWhitePoint(int64_t{6500});
  panel->Update();
  // An unlocked empty selection reaches the handler, which falls back to the first row and writes
  // it as if it had been chosen.
  panel->menuWhitePoint->SetSelectedItem(nullptr);
  EXPECT_EQ(Globals::gGamma.GetTargetKelvin(), 4000);
  EXPECT_EQ(Shown(*panel->menuWhitePoint), "4000K");
  EXPECT_EQ(panel->whitePointTag(), panel->menuWhitePoint->ItemAt(0));
  panel->menuWhitePoint->RemoveAll();
  // With no rows there is nothing to fall back to, so the pop-up stays empty and the 4000 written
  // before remains.
  panel->menuWhitePoint->SetSelectedItem(nullptr);
  EXPECT_EQ(panel->menuWhitePoint->LastItemIndex(), -1);
  EXPECT_EQ(Globals::gGamma.GetTargetKelvin(), 4000);
  // The brightness pop-up does the same.
  panel->menuBrightness->SetSelectedItem(nullptr);
  EXPECT_EQ(Shown(*panel->menuBrightness), "60");
  EXPECT_EQ(Globals::gGamma.GetTargetWhiteLuminance(), 60);
}

TEST_F(SettingsHandlersTest, GreyBalanceShowsTheCalibrationTimeWhileOn) {
  const struct {
    int64_t stored;
    bool shown;
  } kStored[] = {{0, false}, {1, true}, {2, true}};
  for (const auto& s : kStored) {
    Globals::gGamma.Set(LumtraProperty::mGrayBalanced, s.stored);
    panel->Update();
    // The duration text and the clock belong together: both show for stored 1 and 2, and both hide
    // for 0.
    EXPECT_EQ(panel->calibrationTimeDescription->Visible(), s.shown) << s.stored;
    EXPECT_EQ(panel->iconClockBelowGB->Visible(), s.shown) << s.stored;
  }
  Choose(*panel->menuGrayBalance, 1);  // Better
  // Rows and stored values differ: rows 0, 1 and 2 hold 1, 2 and 0, so row 1 stores 2 and row 2
  // stores 0.
  EXPECT_EQ(Globals::gGamma.Get(LumtraProperty::mGrayBalanced), 2);
  EXPECT_TRUE(panel->calibrationTimeDescription->Visible());
  EXPECT_EQ(panel->calibrationTimeDescription->Text(), "About 90 seconds");
  EXPECT_TRUE(panel->iconClockBelowGB->Visible());
  Choose(*panel->menuGrayBalance, 2);  // Off
  EXPECT_EQ(Globals::gGamma.Get(LumtraProperty::mGrayBalanced), 0);
  EXPECT_FALSE(panel->calibrationTimeDescription->Visible());
  EXPECT_FALSE(panel->iconClockBelowGB->Visible());
  // Automatic room-light switching is stored as 2, and nothing else moves.
  fw::testing::Click(*panel->valueRoomLight(1));
  EXPECT_EQ(Globals::gGamma.Get(LumtraProperty::mAmbientLight), 2);
  EXPECT_EQ(Globals::gGamma.Get(LumtraProperty::mGrayBalanced), 0);
  // The hidden light-meter member stands for 3.
  panel->valueRoomLight(3)->SetValue(true);
  EXPECT_EQ(Globals::gGamma.Get(LumtraProperty::mAmbientLight), 3);
}

TEST_F(SettingsHandlersTest, MeasureAmbientNamesTheRoomLightLevel) {
  panel->Update();
  // The measurement records a reading but must not change which room-light option is chosen.
  const int64_t stored = Globals::gGamma.Get(LumtraProperty::mAmbientLight);
  int nested = 0;
  // A press during the pause between the two readings does nothing.
  fw::CallLater(60, [&] {
    ++nested;
    EXPECT_FALSE(panel->buttonAmbient->Enabled());
    // Runs from the timer while the outer press is still waiting, so the panel is re-entered in
    // the middle of a measurement.
    panel->buttonAmbient_Pressed();
  });
  panel->buttonAmbient_Pressed();
  // Proves that the timer fired during the pause; otherwise the checks inside it would pass by not
  // running.
  EXPECT_EQ(nested, 1);
  EXPECT_EQ(panel->valueRoomLightLevel->Text(), "Medium");
  plugins::XYZColor reading;
  Globals::gGamma.GetAmbientLight(reading);
  EXPECT_NEAR(reading.Y, 20, 1);
  EXPECT_TRUE(panel->buttonAmbient->Enabled());
  EXPECT_FALSE(panel->measuring);
  EXPECT_EQ(Globals::gGamma.Get(LumtraProperty::mAmbientLight), stored);
  std::vector<std::string> checks;
  for (const std::string& call : oneClick.calls)
    if (call.rfind("SensorIsSelected", 0) == 0) checks.push_back(call);
  // One entry for two presses: the nested one turned back before it asked for the colorimeter.
  EXPECT_EQ(checks, std::vector<std::string>{"SensorIsSelected 1 0 0"});
}

TEST_F(SettingsHandlersTest, AFailedReadingOrNoColorimeterChangesNothing) {
  panel->Update();
  const std::string before = panel->valueRoomLightLevel->Text();
  // The Y of 7 is a marker: if it is still there at the end, neither press stored a reading.
  plugins::XYZColor old{1, 7, 1};
  Globals::gGamma.SetAmbientLight(old);
  // A colorimeter object without a device: its readings fail.
  Globals::gSensor = plugins::Vomerix::New("Vomerix");
  panel->buttonAmbient_Pressed();
  // No colorimeter ready at all.
  oneClick.sensorReady = false;
  panel->buttonAmbient_Pressed();
  plugins::XYZColor reading;
  Globals::gGamma.GetAmbientLight(reading);
  EXPECT_EQ(reading.Y, 7);
  EXPECT_EQ(panel->valueRoomLightLevel->Text(), before);
  // Both failures must leave the button usable and the measuring flag clear, or later presses
  // would be ignored.
  EXPECT_TRUE(panel->buttonAmbient->Enabled());
  EXPECT_FALSE(panel->measuring);
}

TEST(RoomLightLevelTest, ReadingsFallIntoTheFiveLevels) {
  const struct {
    double lux;
    // The values sit close to the limits: 3 is still level 0 while 3.5 is level 1, and 65 is level
    // 3 while 65.5 is level 4. Very large readings stay at 4.
    int level;
  } kReadings[] = {{0, 0}, {3, 0}, {3.5, 1}, {13, 1}, {20, 2}, {30, 2}, {65, 3}, {65.5, 4}, {9999, 4}, {20000, 4}};
  for (const auto& r : kReadings) EXPECT_EQ(calibrationSettingsChooser::RoomLightLevel(r.lux), r.level) << r.lux;
}

TEST(AmbientButtonTest, TheButtonWidensForThreeLanguages) {
  const struct {
    const char* code;
    // The steps match 30, 35 and 40 percent of the width, cut to a whole number: for FRA, 101
    // gives 30.3 and so 30. The lower-case code shows that case does not matter, and other or
    // empty codes give 0.
    int width, step;
  } kCases[] = {{"FRA", 100, 30}, {"FRA", 101, 30}, {"deu", 100, 35}, {"DEU", 101, 35},
                {"RUS", 100, 40}, {"RUS", 101, 40}, {"ENU", 100, 0},  {"", 100, 0}};
  for (const auto& c : kCases)
    EXPECT_EQ(calibrationSettingsChooser::AmbientButtonWidening(c.code, c.width), c.step) << c.code << " " << c.width;
}

TEST_F(SettingsHandlersTest, InFrenchTheButtonGrowsToTheLeft) {
  // The language is set before the second panel is built, and that panel is widened. The fixture's
  // panel was built earlier and keeps its width of 169.
  UseTranslation("fr", {{"QVN_21_Strings.kLanguage", "FRA"}});
  auto& french = Embed(std::make_unique<stageCalibrationSettings>(fw::JSONItem())).calibrationSettings();
  // 169 wide at 729: 50 more, the right edge at 898 still.
  EXPECT_EQ(french.buttonAmbient->Width(), 169 + 50);
  // 30 percent of 169 is 50.7, cut to 50. The left side moves from 729 to 679, so 679 + 219 is
  // still 898.
  EXPECT_EQ(french.buttonAmbient->Left() + french.buttonAmbient->Width(), 729 + 169);
  EXPECT_EQ(panel->buttonAmbient->Width(), 169);
}

}  // namespace
