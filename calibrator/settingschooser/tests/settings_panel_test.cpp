// The calibration settings panel in the calibration-settings stage: its
// layout, the brightness pop-up (fill per display kind, selection from the
// display object, writes, the custom sheet, a tag of the wrong kind), grey
// balance and room light, the tuning question with a tuned profile on the
// virtual display, the tone-curve hand-over and the target pop-up's fall-back
// to Custom.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "colorsync/icc.h"
#include "customsettings/modalOtherBrightness.h"
#include "dialogs/OKCancelDialog.h"
#include "fw/picture.h"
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

using settings_panel_test::SettingsPanelTest;

// Expected rectangles are left, top, width, height. The panel's own are in the host window; the
// controls' are relative to the panel, so the tuning label at 472, 323 is drawn at 780, 393 of the
// host.
TEST_F(SettingsPanelTest, TheControlsSitWhereTheLayoutPutsThem) {
  EXPECT_EQ(panel->Bounds(), (fw::Rect{308, 70, 908, 465}));
  const struct {
    fw::Control* control;
    fw::Rect rect;
  } kRects[] = {{panel->menuTarget, {472, 87, 289, 32}},      {panel->buttonSave, {766, 84, 132, 38}},
                {panel->buttonAmbient, {729, 416, 169, 36}},  {panel->labelTavrelTune, {472, 323, 426, 50}},
                {panel->valueRoomLight(0), {8, 331, 434, 22}}, {panel->valueRoomLight(1), {8, 365, 434, 22}},
                {panel->valueRoomLight(2), {8, 398, 434, 22}}, {panel->headerBasic, {8, 10, 434, 24}},
                {panel->headerAdvanced, {472, 10, 426, 24}}};
  for (const auto& c : kRects) EXPECT_EQ(c.control->Bounds(), c.rect) << c.control->Name();
  // The grey-balance boxes and the backlight line lie below the bottom edge.
  const int kTops[] = {544, 578, 612};
  // These boxes stay out of sight by position rather than by their Visible flag: the first top,
  // 544, is already past the panel's 465 pixels. They still hold the grey-balance state that other
  // tests read.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(panel->valueGrayBalance(i)->Top(), kTops[i]);
    EXPECT_GE(panel->valueGrayBalance(i)->Top(), calibrationSettingsChooser::kHeight);
    EXPECT_EQ(panel->valueGrayBalance(i)->GroupName(), "grayBalance");
  }
  EXPECT_GE(panel->labelBacklight->Top(), calibrationSettingsChooser::kHeight);
  // The fourth room-light box exists and has its text but is hidden, so index 3 is valid while
  // index 4, checked below, is not.
  EXPECT_FALSE(panel->valueRoomLight(3)->Visible());
  EXPECT_EQ(panel->valueRoomLight(3)->Text(), "Morvaleen Luxandra Meter");
  for (fw::Control* hidden : std::vector<fw::Control*>{panel->switch3DLut, panel->label3DLutExport, panel->menu3DLut,
                                                       panel->menu3DColorSpace, panel->label3DColorSpace,
                                                       panel->labelTavrelTune})
    EXPECT_FALSE(hidden->Visible()) << hidden->Name();
  EXPECT_EQ(panel->calibrationTimeDescription->Text(), "About 90 seconds");
  // The clock beside the duration is the application's own picture.
  const fw::Picture clock = fw::PictureOpenFromApp("image_Clock");
  // Stops here if the picture is missing, because a comparison of two empty pictures would prove
  // nothing.
  ASSERT_FALSE(clock.IsNil()) << "installed with the application";
  const fw::Picture shown = panel->iconClockBelowGB->Backdrop();
  ASSERT_EQ(shown.Width(), clock.Width());
  ASSERT_EQ(shown.Height(), clock.Height());
  // Compared inside EXPECT_TRUE so that a mismatch does not print both pixel buffers; the sizes
  // were asserted first.
  EXPECT_TRUE(shown.RGB8Pixels() == clock.RGB8Pixels());
  // Right after building: the first member of each set chosen, no handler run.
  EXPECT_TRUE(panel->valueRoomLight(0)->Value());
  EXPECT_TRUE(panel->valueGrayBalance(0)->Value());
  // A last index of -1 means an empty pop-up: building the panel does not fill the brightness
  // list, brightnessPopupInit does.
  EXPECT_EQ(panel->menuBrightness->LastItemIndex(), -1);
  // An index outside the set gives a null pointer at either end, so a caller that loops too far
  // must check before using the result.
  EXPECT_EQ(panel->valueRoomLight(4), nullptr);
  EXPECT_EQ(panel->valueRoomLight(-1), nullptr);
  EXPECT_EQ(panel->valueGrayBalance(3), nullptr);
}

TEST_F(SettingsPanelTest, TheTuningNoticeShowsInRedWhileTheProfileIsTuned) {
  TunedProfile();
  // The profile was tuned after the panel was built, so the panel has to read the display's state
  // again before the label can be expected to show.
  panel->Update();
  ASSERT_TRUE(panel->labelTavrelTune->Visible());
  const fw::Picture picture = RenderHost();
  int red = 0;
  const fw::Rect r = panel->labelTavrelTune->Bounds();
  // The picture covers the whole host, so the panel's origin 308, 70 is added to the label's
  // panel-relative coordinates. Only pixels of exactly the notice colour count; blended edge
  // pixels of the letters do not.
  for (int y = r.top; y < r.top + r.height; ++y)
    for (int x = r.left; x < r.left + r.width; ++x)
      if (picture.Pixel(308 + x, 70 + y) == calibrationSettingsChooser::kNoticeColor) ++red;
  EXPECT_GT(red, 20);
}

TEST_F(SettingsPanelTest, TheBrightnessFillMarksTheRecommendedEntryOfEachKind) {
  // The marked column is a row index into kPlain: kind 0 recommends row 4, "120", kind 1 row 2,
  // "90", and kinds 2 and 3 row 12, "Do Not Adjust". The unknown kinds -1 and 7 mark nothing.
  const struct {
    int64_t kind;
    int marked;  // -1: none
  } kKinds[] = {{0, 4}, {1, 2}, {2, 12}, {3, 12}, {-1, -1}, {7, -1}};
  const std::vector<std::string> kPlain = {"60",  "80", "90",    "100", "120",          "140", "160",
                                           "180", "250", "-", "Other", "-", "Do Not Adjust"};
  // The same pop-up is filled again for each kind. An exact match of all 13 rows also proves that
  // a new fill replaces the old rows and leaves no earlier mark behind.
  for (const auto& k : kKinds) {
    Globals::gGamma.SetMonitorType(k.kind);
    panel->brightnessPopupInit();
    std::vector<std::string> expected = kPlain;
    if (k.marked >= 0) expected[static_cast<size_t>(k.marked)] += " (Recommended)";
    EXPECT_EQ(Texts(*panel->menuBrightness), expected) << k.kind;
  }
  const OmbrixPopupMenu& menu = *panel->menuBrightness;
  // The tag, not the text, tells what a row means: an integer is a luminance, -1 is no adjustment,
  // the string "other" asks for the custom sheet, and a separator has a null tag.
  EXPECT_EQ(menu.ItemAt(4)->Tag().GetType(), fw::Variant::Type::Integer);
  EXPECT_EQ(menu.ItemAt(4)->Tag().IntegerValue(), 120);
  EXPECT_EQ(menu.ItemAt(10)->Tag().StringValue(), "other");
  EXPECT_TRUE(menu.ItemAt(9)->Tag().IsNull());
  EXPECT_EQ(menu.ItemAt(12)->Tag().IntegerValue(), -1);
  Globals::gGamma.SetMonitorType(0);
  // The check works on the row's text and accepts it with the suffix already attached. "120.0" is
  // the same number but is refused, so the match is not by numeric value.
  EXPECT_TRUE(panel->IsLuminanceRecommended("120 (Recommended)"));
  EXPECT_FALSE(panel->IsLuminanceRecommended("120.0"));
}

TEST_F(SettingsPanelTest, TheBrightnessShownFollowsTheDisplayObject) {
  // A count of 13 is the plain list. A value that is no preset brings 15: the custom row at index
  // 10 and one more separator, which moves "Other" from 10 to 12. User 200 with file 135 therefore
  // shows "135" at row 10.
  const struct {
    const char* name;
    int64_t mode;
    double user, file;
    std::string shown;
    int index, count;
  } kCases[] = {
      {"a preset, matched by its tag", 1, 120, -1, "120 (Recommended)", 4, 13},
      {"cut toward zero into a custom entry", 1, 119.7, -1, "119", 10, 15},
      {"the target file's value wins", 1, 200, 135, "135", 10, 15},
      {"no luminance target", 0, 120, -1, "Do Not Adjust", 12, 13},
      {"no value", 1, -1, -1, "Do Not Adjust", 12, 13},
      {"not a number reads as 0", 1, std::nan(""), -1, "0", 10, 15},
      {"beyond the integer range stops at its end", 1, std::numeric_limits<double>::infinity(), -1,
       "9223372036854775807", 10, 15},
  };
  for (const auto& c : kCases) {
    Target(c.mode, c.user, c.file);
    // Each case refills the list, so a custom row from the case before is gone; the count falls
    // back from 15 to 13 between them.
    panel->brightnessPopupInit();
    const OmbrixPopupMenu& menu = *panel->menuBrightness;
    EXPECT_EQ(Shown(menu), c.shown) << c.name;
    EXPECT_EQ(menu.IndexOf(menu.SelectedItem()), c.index) << c.name;
    EXPECT_EQ(menu.LastItemIndex() + 1, c.count) << c.name;
    // The remembered entry must be the selected item itself, not merely one with equal text.
    EXPECT_EQ(panel->brightnessTag(), menu.SelectedItem()) << c.name;
    EXPECT_FALSE(menu.LockUpdate()) << c.name;
  }
  // A second custom value joins the block; a known one is not added again.
  Target(1, 119.7);
  // Only this first step refills. The two later calls just move the selection, so custom rows
  // gather: 119.7 adds "119", 130 adds "130", and 119.2 is cut to 119 and finds the row already
  // there.
  panel->brightnessPopupInit();
  Target(1, 130);
  panel->brightnessPopupSetSelectionFromGamma();
  Target(1, 119.2);
  panel->brightnessPopupSetSelectionFromGamma();
  // The custom block gets its separator once: 13 rows become 15 with "119" and 16 with "130".
  EXPECT_EQ(Texts(*panel->menuBrightness),
            (std::vector<std::string>{"60", "80", "90", "100", "120 (Recommended)", "140", "160", "180", "250", "-",
                                      "119", "130", "-", "Other", "-", "Do Not Adjust"}));
  EXPECT_EQ(Shown(*panel->menuBrightness), "119");
  EXPECT_EQ(panel->menuBrightness->ItemAt(11)->Tag().IntegerValue(), 130);

  // The Other entry is found by its tag whatever its letter case: the custom
  // block still goes above the separator before it.
  Target(1, 120);
  // With 120 as target the refill yields the plain list again, so "Other" is back at row 10 for
  // the next line to change its tag.
  panel->brightnessPopupInit();
  panel->menuBrightness->ItemAt(10)->SetTag(fw::Variant("OTHER"));
  Target(1, 119.7);
  panel->brightnessPopupSetSelectionFromGamma();
  EXPECT_EQ(Texts(*panel->menuBrightness),
            (std::vector<std::string>{"60", "80", "90", "100", "120 (Recommended)", "140", "160", "180", "250", "-",
                                      "119", "-", "Other", "-", "Do Not Adjust"}));
  EXPECT_EQ(Shown(*panel->menuBrightness), "119");
}

TEST_F(SettingsPanelTest, AChosenBrightnessIsWrittenIntoTheDisplayObject) {
  Target(1, 120, 200);
  Globals::gGamma.SetUserBlackLuminance(0.5);
  Globals::gGamma.SetTargetFileBlackLuminance(0.3);
  panel->Update();
  // The file's 200 outranks the user's 120. Its custom row lies below the presets, so "100" is
  // still row 3.
  ASSERT_EQ(Shown(*panel->menuBrightness), "200");  // the target file's value
  Choose(*panel->menuBrightness, 3);  // "100"
  const plugins::Lumtra& g = Globals::gGamma;
  // The getter gives the file's value precedence, so 100 can only be read here because the choice
  // also cleared the file's white to -1. The black targets, 0.5 and 0.3 before, are cleared with
  // it.
  EXPECT_EQ(g.GetTargetWhiteLuminance(), 100);
  EXPECT_EQ(g.GetTargetFileWhiteLuminance(), -1);
  EXPECT_EQ(g.GetTargetFileBlackLuminance(), -1);
  EXPECT_EQ(g.GetTargetBlackLuminance(), -1);
  EXPECT_EQ(g.Get(LumtraProperty::mLuminanceMode), 1);
  EXPECT_EQ(panel->brightnessTag(), panel->menuBrightness->ItemAt(3));

  // Do Not Adjust changes the mode only.
  Choose(*panel->menuBrightness, panel->menuBrightness->LastItemIndex());
  EXPECT_EQ(g.Get(LumtraProperty::mLuminanceMode), 0);
  EXPECT_EQ(g.GetTargetWhiteLuminance(), 100);
  EXPECT_TRUE(questions.empty());
}

TEST_F(SettingsPanelTest, OtherOpensTheCustomSheetWhoseAnswerIsTakenOver) {
  Target(1, 140);
  panel->Update();
  int changed = 0;
  // Counts the panel's change notices. One trip through the sheet adds one, whether it ends in
  // Cancel or OK.
  panel->onChanged = [&] { ++changed; };

  // Cancel: the entry chosen before comes back, nothing is written.
  Choose(*panel->menuBrightness, 10);
  // Time moves only when the test runs the clock, so it is advanced for the sheet to open, and
  // again after a button for it to go away.
  RunFor(1000);
  ASSERT_NE(panel->modalBrightness, nullptr);
  auto* sheet = dynamic_cast<modalOtherBrightness*>(panel->modalBrightness->container());
  ASSERT_NE(sheet, nullptr);
  // The field starts at 120 even though the current target is 140, so it does not mirror the
  // display object.
  EXPECT_EQ(sheet->valueField->Text(), "120");
  EXPECT_EQ(Shown(*panel->menuBrightness), "Other");
  fw::testing::Click(*sheet->buttonCancel);
  RunFor(1000);
  EXPECT_EQ(panel->modalBrightness, nullptr);
  EXPECT_EQ(Shown(*panel->menuBrightness), "140");
  EXPECT_EQ(Globals::gGamma.GetTargetWhiteLuminance(), 140);
  EXPECT_EQ(changed, 1);

  // OK with 150: a custom entry "150", selected, and the display object at 150.
  Globals::gGamma.Set(LumtraProperty::mLuminanceMode, 0);
  // The mode was set to 0 just before, so the 1 found at the end proves that OK writes the mode
  // along with the value. "Other" is still row 10, since 140 is a preset and added no custom row.
  Choose(*panel->menuBrightness, 10);
  RunFor(1000);
  ASSERT_NE(panel->modalBrightness, nullptr);
  // The sheet is looked up again: the first one went away with its window, and the old pointer
  // must not be used.
  sheet = dynamic_cast<modalOtherBrightness*>(panel->modalBrightness->container());
  sheet->valueField->SetText("150");
  fw::testing::Click(*sheet->buttonOK);
  RunFor(1000);
  EXPECT_EQ(panel->modalBrightness, nullptr);
  EXPECT_EQ(Shown(*panel->menuBrightness), "150");
  // The custom entry takes the row that "Other" had.
  EXPECT_EQ(panel->menuBrightness->IndexOf(panel->menuBrightness->SelectedItem()), 10);
  EXPECT_EQ(Globals::gGamma.GetTargetWhiteLuminance(), 150);
  EXPECT_EQ(Globals::gGamma.Get(LumtraProperty::mLuminanceMode), 1);
  EXPECT_EQ(changed, 2);
}

TEST_F(SettingsPanelTest, ABrightnessEntryOfAnUnexpectedKindIsReportedAndWritesNothing) {
  Target(1, 140);
  panel->Update();
  auto odd = std::make_shared<OmbrixPopupMenuItem>("odd");
  odd->SetTag(fw::Variant(true));
  panel->menuBrightness->AddItem(odd);
  std::vector<std::string> errors;
  // Queued before the selection is made, because the error box is modal and the selecting call
  // returns only after it is closed. The reference cast throws if some other window comes up.
  fw::testing::QueueModalStep([&](fw::Window& w) {
    auto& d = dynamic_cast<DisplayErrorDial&>(w);
    errors.push_back(d.msg.Text());
    fw::testing::Click(d.PB_OK1);
  });
  // Selecting without holding the lock runs the pop-up's handler within this call, so a failure in
  // it would surface here.
  EXPECT_NO_THROW(panel->menuBrightness->SetSelectedItem(odd));
  EXPECT_EQ(errors, std::vector<std::string>{"Invalid Brightness Value"});
  EXPECT_EQ(Globals::gGamma.GetTargetWhiteLuminance(), 140);
  EXPECT_EQ(Globals::gGamma.Get(LumtraProperty::mLuminanceMode), 1);
  // A lock left behind would silence the pop-up for later choices, which the choice of "60" below
  // then confirms.
  EXPECT_FALSE(panel->menuBrightness->LockUpdate());
  // The panel still answers the next choice.
  Choose(*panel->menuBrightness, 0);
  EXPECT_EQ(Globals::gGamma.GetTargetWhiteLuminance(), 60);
}

TEST_F(SettingsPanelTest, AFailureWhileAPopupIsLockedLeavesItAnswering) {
  // Keeps the display object so that it can be put back after the empty one has made both fills
  // throw.
  const plugins::Lumtra display = Globals::gGamma;
  Globals::gGamma = plugins::Lumtra();  // no display object
  EXPECT_ANY_THROW(panel->brightnessPopupInit());
  EXPECT_ANY_THROW(panel->grayBalancePopupInit());
  Globals::gGamma = display;
  // The locks must be released on the way out of an exception too. The target pop-up is included
  // because a brightness fill also touches its selection.
  for (OmbrixPopupMenu* menu : {panel->menuBrightness, panel->menuGrayBalance, panel->menuTarget})
    EXPECT_FALSE(menu->LockUpdate()) << menu->Name();
}

TEST_F(SettingsPanelTest, GreyBalanceIsShownFromTheDisplayObjectAndStoredBack) {
  // The order matters. Before the stored 6, box 1 is checked; the fall-back to "Faster" moves the
  // check to box 0, and that move stores 1 over the 6.
  const struct {
    int64_t stored;
    std::string shown;
    int box;
    int64_t after;
  } kCases[] = {{0, "Off", 2, 0}, {1, "Faster", 0, 1}, {2, "Better", 1, 2}, {6, "Faster", 0, 1}};
  for (const auto& c : kCases) {
    Globals::gGamma.Set(LumtraProperty::mGrayBalanced, c.stored);
    panel->Update();
    EXPECT_EQ(Shown(*panel->menuGrayBalance), c.shown) << c.stored;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(panel->valueGrayBalance(i)->Value(), i == c.box) << c.stored << " " << i;
    EXPECT_EQ(Globals::gGamma.Get(LumtraProperty::mGrayBalanced), c.after) << c.stored;
  }
  // Another value with the first box already checked stays as it is.
  Globals::gGamma.Set(LumtraProperty::mGrayBalanced, 5);
  // Box 0 is still checked from the last case, so nothing moves, no handler runs and the 5 is not
  // overwritten.
  panel->Update();
  EXPECT_EQ(Shown(*panel->menuGrayBalance), "Faster");
  EXPECT_EQ(Globals::gGamma.Get(LumtraProperty::mGrayBalanced), 5);
  // A choice in the pop-up is stored at once.
  Choose(*panel->menuGrayBalance, 1);
  EXPECT_EQ(Globals::gGamma.Get(LumtraProperty::mGrayBalanced), 2);
}

TEST_F(SettingsPanelTest, RoomLightBoxesFollowTheDisplayObjectAndAClickStoresTheirValue) {
  // Stored 0, 1 and 2 belong to boxes 2, 0 and 1. The second 0 puts the check back on box 2, so
  // that the unknown 3 has to move it to box 0.
  const struct {
    int64_t stored;
    int box;
  } kCases[] = {{0, 2}, {1, 0}, {2, 1}, {0, 2}, {3, 0}};
  for (const auto& c : kCases) {
    Globals::gGamma.Set(LumtraProperty::mAmbientLight, c.stored);
    panel->Update();
    // The loop includes the hidden fourth box, which must stay unchecked for these values.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(panel->valueRoomLight(i)->Value(), i == c.box) << c.stored << " " << i;
  }
  // 3 while "Off" was checked: the move to "On" stores 1.
  EXPECT_EQ(Globals::gGamma.Get(LumtraProperty::mAmbientLight), 1);
  fw::testing::Click(*panel->valueRoomLight(2));
  EXPECT_EQ(Globals::gGamma.Get(LumtraProperty::mAmbientLight), 0);
  // Room light and grey balance are separate sets: a click in one leaves the check in the other
  // alone.
  EXPECT_TRUE(panel->valueGrayBalance(0)->Value());
  EXPECT_EQ(calibrationSettingsChooser::GetStr5555(0), "Very Low");
  EXPECT_EQ(calibrationSettingsChooser::GetStr5555(4), "Very High");
  // An index outside 0 to 4 gets the placeholder text instead of a read past the names.
  EXPECT_EQ(calibrationSettingsChooser::GetStr5555(5), "Str5555");
  EXPECT_EQ(calibrationSettingsChooser::GetStr5555(-1), "Str5555");
}

TEST_F(SettingsPanelTest, WithoutTuningNoQuestionIsAsked) {
  icc_test::Install(icc_test::DisplayProfile({}), Globals::gGamma.GetMonitorHandle(), "Plain.icc");
  // Starts as true so that the false below must have been written by the call. The returned true
  // means the change may go ahead.
  bool hadTuning = true;
  EXPECT_TRUE(panel->TavrelTuneCheck(hadTuning));
  EXPECT_FALSE(hadTuning);
  EXPECT_EQ(fw::testing::PendingModalSteps(), 0u);
}

TEST_F(SettingsPanelTest, NoKeepsTheTuningAndTheDisplayObject) {
  TunedProfile();
  Target(1, 120);
  panel->Update();
  // The answer is queued first, since the question opens while the row is being chosen and holds
  // up that call until it is closed.
  Answer(false);
  Choose(*panel->menuBrightness, 5);  // "140"
  ASSERT_EQ(questions.size(), 1u);
  // Answer() appends the captions as cancel button, then OK button, so "No" is the cancel side and
  // "Yes" the OK side.
  EXPECT_EQ(questions[0],
            "TavrelTune adjustments have been applied to this display. Changing calibration settings will reset these "
            "adjustments. Do you want to reset the TavrelTune adjustments? [No/Yes]");
  EXPECT_TRUE(TavrelTune::Active(Globals::gGamma));
  EXPECT_TRUE(panel->labelTavrelTune->Visible());
  // Refusing undoes the whole choice: the display object was not written, and the pop-up returns
  // from the clicked "140" to the entry before it.
  EXPECT_EQ(Globals::gGamma.GetTargetWhiteLuminance(), 120);
  EXPECT_EQ(Shown(*panel->menuBrightness), "120 (Recommended)");
}

TEST_F(SettingsPanelTest, YesRemovesTheTuningReloadsTheTableAndAppliesTheChoice) {
  TunedProfile();
  Target(1, 120);
  panel->Update();
  Answer(true);
  Choose(*panel->menuBrightness, 5);  // "140"
  EXPECT_EQ(questions.size(), 1u);
  EXPECT_FALSE(TavrelTune::Active(Globals::gGamma));
  colorsync::Profile profile;
  // Reads the profile from disk again, so the check covers the saved file and not just the state
  // in memory.
  ASSERT_EQ(colorsync::Profile::ReadFile(profilePath, &profile), colorsync::Status::kOk);
  EXPECT_FALSE(profile.HasTag(icc_test::Sig("MV01")));
  // The display's table is the untuned one of the profile again.
  const std::vector<float> loaded = icc_test::Loaded(Globals::gGamma.GetMonitorHandle(), 0);
  // The table must have its 256 entries before single ones are read. The plain table gives 255 *
  // 257 / 65535 = 1.0 at the end and 128 / 255 in the middle; the installed tuned one would end at
  // 51000 / 65535, about 0.78.
  ASSERT_EQ(loaded.size(), 256u);
  EXPECT_NEAR(loaded[255], 1.0, 1e-3);
  EXPECT_NEAR(loaded[128], 128.0 / 255, 1e-3);
  EXPECT_FALSE(panel->labelTavrelTune->Visible());
  EXPECT_EQ(Globals::gGamma.GetTargetWhiteLuminance(), 140);
  // Asked once: the next change goes through without a question.
  Choose(*panel->menuBrightness, 6);
  // Only one answer was queued, and the count stays at 1 because the tuning is already gone.
  EXPECT_EQ(questions.size(), 1u);
  EXPECT_EQ(Globals::gGamma.GetTargetWhiteLuminance(), 160);
}

TEST_F(SettingsPanelTest, AGammaBecomesTheTargetToneCurveAndForgetsTheTargetFile) {
  // A target file name is set first, so that "Untitled" below shows the curve change dropped it.
  Globals::gGamma.SetTargetName("Office.tgt");
  panel->gGammaObjectSet(2.2);
  EXPECT_NEAR(Globals::gGamma.EvaluateTargetCurve(0.5), std::pow(0.5, 2.2), 0.01);
  EXPECT_EQ(Globals::gGamma.GetTargetName(), "Untitled");  // read back without ".tgt"
  panel->gGammaObjectSet(0);
  // A gamma of 0 stands for the straight line, 0.5 to 0.5; taken as an exponent it would give 1.
  EXPECT_DOUBLE_EQ(Globals::gGamma.EvaluateTargetCurve(0.5), 0.5);
}

TEST_F(SettingsPanelTest, TheTargetPopupFallsBackToCustomOnlyWhileItIsNotLocked) {
  OmbrixPopupMenu& target = *panel->menuTarget;
  for (const char* text : {"Custom", "Office.tgt"}) target.AddItem(std::make_shared<OmbrixPopupMenuItem>(text));
  int raised = 0;
  // Replaces the pop-up's handler with a counter, so any selection change that is not made under a
  // lock shows up in raised.
  target.onSelectionChanged = [&] { ++raised; };
  auto selectFile = [&] {
    // Selecting under the lock keeps the handler quiet, so the set-up itself does not count.
    TavrelUI::ScopedLockUpdate<OmbrixPopupMenu> lock(target);
    target.SetSelectedItem(target.ItemAt(1));
  };
  selectFile();
  Target(1, 100);
  {
    // The caller's lock means the target is being applied just now; the brightness fill must then
    // leave the chosen file selected.
    TavrelUI::ScopedLockUpdate<OmbrixPopupMenu> lock(target);
    panel->brightnessPopupInit();
  }
  EXPECT_EQ(Shown(target), "Office.tgt");
  panel->brightnessPopupInit();
  EXPECT_EQ(Shown(target), "Custom");
  // The fall-back to "Custom" is silent too, and it leaves the lock released afterwards.
  EXPECT_EQ(raised, 0);
  EXPECT_FALSE(target.LockUpdate());
  target.RemoveAll();
  // With no rows there is no "Custom" to select; the call must cope and leave the selection empty.
  panel->updateTargetSelection();
  EXPECT_EQ(target.SelectedItem(), nullptr);
  EXPECT_EQ(raised, 0);
}

}  // namespace
