// The display chooser in a window over virtual displays: its controls, the
// identification chain that fills the labels and the record, switching
// displays with and without the confirming sheet (and a display unplugged
// before OK), the type boxes, the edit sheet's answer and the record files
// each step writes.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "chooser_env.h"
#include "displayinfo/DisplayInfo.h"
#include "displaysetup/modalDisplayChange.h"
#include "displaysetup/modalDisplayEdit.h"
#include "fw/screens.h"
#include "fw/ui_testing.h"
#include "globals/Globals.h"
#include "sim/sim.h"

namespace {

using plugins::LumtraProperty;

class Chooser : public chooser_env::ChooserTest {};

// Where a window of this size stands centred on a screen.
fw::Rect CentredOn(const fw::Rect& screen, int width, int height) {
  // A 600 by 420 window on a 1280 by 1024 screen at 3520, 0 stands at 3520 + 340 = 3860 and 0 +
  // 302 = 302. An odd pixel left over goes to the right or the bottom, as the division rounds
  // down.
  return fw::Rect{screen.left + (screen.width - width) / 2, screen.top + (screen.height - height) / 2, width, height};
}

TEST_F(Chooser, BuildsItsControlsInOrderAndListsEveryDisplay) {
  UseThreeDisplays();
  OpenPanel();
  std::vector<std::string> names;
  // Counting starts at 1, so the control at index 0 is left out of the comparison. The three type
  // boxes share one name and are told apart by their index, which the Find call further down
  // relies on.
  for (int i = 1; i < panel->ControlCount(); ++i) names.push_back(panel->ControlAt(i)->Name());
  EXPECT_EQ(names, (std::vector<std::string>{"header", "menuDisplay", "headerInfo", "editLink", "labelMake",
                                             "valueMake", "labelModel", "valueModel", "headerType", "optionType",
                                             "optionType", "optionType"}));
  EXPECT_EQ(panel->header().Text(), "Choose the display to calibrate");
  EXPECT_EQ(panel->headerInfo().Text(), "Display Information");
  EXPECT_EQ(panel->editLink().Text(), "Edit");
  EXPECT_EQ(panel->labelMake().Text(), "Manufacturer:");
  EXPECT_EQ(panel->labelModel().Text(), "Model:");
  EXPECT_EQ(panel->headerType().Text(), "Display Type");
  const char* boxTexts[] = {"Desktop", "All-in-one/Laptop", "Projector"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(panel->optionType(i).Text(), boxTexts[i]);
    EXPECT_EQ(panel->optionType(i).Index(), i);
    EXPECT_EQ(panel->optionType(i).GroupName(), "DisplayType");
    EXPECT_EQ(panel->optionType(i).Type(), TavrelUI::OmbrixOptionBox::Radio);
    EXPECT_EQ(panel->Find<displaySetupChooser::optionTypeBox>("optionType", i), &panel->optionType(i));
  }

  // The last index is inclusive, so 2 means three entries. It is asserted because the loop below
  // reads entries 0 to 2.
  ASSERT_EQ(panel->menuDisplay().LastItemIndex(), 2);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(panel->menuDisplay().ItemAt(i)->Text(), DisplayInfo::GetValue(Display(i), "DisplayNameUser"));
    // Each entry carries its display as a tag, so a choice leads back to the display without going
    // by the text, which the user can edit.
    EXPECT_TRUE(DisplayMenuItem::TagOf(panel->menuDisplay().ItemAt(i)) == Display(i));
  }
  EXPECT_EQ(SelectedIndex(), 0);
  // Filling the pop-up and showing the first display raised nothing.
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(panel->modalSwitch, nullptr);
  EXPECT_EQ(panel->modalControl, nullptr);
}

TEST_F(Chooser, FillsMakeAndModelThroughTheScreenLookupAndStoresThem) {
  UseDisplays({{1, "DEL", "", "DELL X2410 Series", 0, 0, 1920, 1080}});
  const plugins::Lumtra g = Globals::gGamma;
  // Both fields must start out empty: a stored value would be shown as it is, and the look-ups
  // under test would never run.
  ASSERT_EQ(DisplayInfo::GetValue(g, "Manufacturer"), "");
  ASSERT_EQ(DisplayInfo::GetValue(g, "Model"), "");
  StartCountingWrites();
  OpenPanel();
  EXPECT_EQ(panel->valueMake().Text(), "Dell");
  EXPECT_EQ(panel->valueModel().Text(), "DELL X2410 Series");
  EXPECT_EQ(DisplayInfo::GetValue(g, "Manufacturer"), "Dell");
  EXPECT_EQ(DisplayInfo::GetValue(g, "Model"), "DELL X2410 Series");
  // The user name was the system's: SetMakeModel rebuilt it from the model,
  // which holds the make.
  EXPECT_EQ(DisplayInfo::GetValue(g, "DisplayNameUser"),
            *DisplayInfo::UserNameForMakeModel(DisplayInfo::GetValue(g, "DisplayName"),
                                               DisplayInfo::GetValue(g, "DisplayName"), "Dell", "DELL X2410 Series"));
  // One write although make, model and user name all changed, so the three reach the file
  // together. Reading the count also resets it for the second half of the test.
  EXPECT_EQ(TakeWrites(), (std::map<std::string, int>{{RecordFileOf(g), 1}}));

  // Filled once, the record is what the next showing shows: no look-up
  // replaces a stored value.
  DisplayInfo::SetValue(g, "Model", "Kept");
  panel->Update();
  EXPECT_EQ(panel->valueMake().Text(), "Dell");
  EXPECT_EQ(panel->valueModel().Text(), "Kept");
  EXPECT_EQ(TakeWrites(), (std::map<std::string, int>{{RecordFileOf(g), 1}}));
}

// Both rounds use the same display name, so only the computer's model identifier can make the
// difference: an iMac gives its own name as the model, while a Macmini falls back to the general
// built-in name.
TEST_F(Chooser, BuiltInRetinaPanelIsTheComputersOwn) {
  struct Case {
    const char* modelIdentifier;
    const char* model;
  } cases[] = {{"iMac20,1", "iMac"}, {"Macmini9,1", "Built-in Display"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.modelIdentifier);
    SetModelIdentifier(c.modelIdentifier);
    UseDisplays({{1, "APP", "", "Built-in Retina Display", 0, 0, 1920, 1080}});
    // The mark is clear before the panel opens, which proves that the 1 found afterwards was set
    // by the identification itself.
    ASSERT_EQ(Globals::gGamma.Get(LumtraProperty::mIsAppleDisplay), 0);
    OpenPanel();
    EXPECT_EQ(panel->valueMake().Text(), "Apple");
    EXPECT_EQ(panel->valueModel().Text(), c.model);
    EXPECT_EQ(Globals::gGamma.Get(LumtraProperty::mIsAppleDisplay), 1);
    // The next round replaces the displays and the panel, so this round's windows go first.
    fw::testing::CloseAllWindows();
  }
}

TEST_F(Chooser, AppleMarkGivesTheMakeWhenNothingElseDoes) {
  UseDisplays({{1, "DEL", "", "Dell One", 0, 0, 1920, 1080}});
  // A display bound to no active display: no look-up finds anything.
  const plugins::Lumtra g = Globals::gGamma;
  OpenPanel();
  // The panel has already filled the record while the display was attached. Both fields are
  // emptied again so that initValues must look for them, this time with the display gone.
  DisplayInfo::SetValue(g, "Manufacturer", "");
  DisplayInfo::SetValue(g, "Model", "");
  sim::RemoveDisplay(1);
  g.Set(LumtraProperty::mIsAppleDisplay, 1);
  panel->initValues();
  EXPECT_EQ(panel->valueMake().Text(), "Apple");
  EXPECT_EQ(DisplayInfo::GetValue(g, "Manufacturer"), "Apple");
  // The first pass stored Apple in the record. Without emptying it again, the second pass would
  // show that stored value and never reach the last fall-backs.
  g.Set(LumtraProperty::mIsAppleDisplay, 0);
  DisplayInfo::SetValue(g, "Manufacturer", "");
  DisplayInfo::SetValue(g, "Model", "");
  panel->initValues();
  EXPECT_EQ(panel->valueMake().Text(), "Unknown");
  // The last fall-back: the model part of the record's system name.
  EXPECT_EQ(DisplayInfo::GetValue(g, "DisplayName"), "Dell One-1");
  // From "Dell One-1" the make in front and the "-1" at the end are both dropped, which leaves
  // "One". The make gets no such help and stays unknown.
  EXPECT_EQ(panel->valueModel().Text(), "One");
  EXPECT_EQ(DisplayInfo::GetValue(g, "Model"), "One");
  // The make-and-model list could not read the display's numbers, each time.
  EXPECT_EQ(fw::testing::TakeModalErrors().size(), 2u);
  // The display goes back and the messages caused by its absence are taken away before the fixture
  // is torn down.
  sim::AttachDisplay(1);
  TakeMessages();
}

TEST_F(Chooser, AnUnknownMakeAndModelAreShownAsUnknownAndStoredAsNothing) {
  UseDisplays({{1, "DEL", "", "Dell One", 0, 0, 1920, 1080}});
  const plugins::Lumtra g = Globals::gGamma;
  OpenPanel();
  // A display bound to no active display, with no name to take apart.
  for (const char* key : {"Manufacturer", "Model", "DisplayName"}) DisplayInfo::SetValue(g, key, "");
  sim::RemoveDisplay(1);
  panel->initValues();
  EXPECT_EQ(panel->valueMake().Text(), "Unknown");
  EXPECT_EQ(panel->valueModel().Text(), "Unknown");
  // The word on the screen is for the user only. The record keeps an empty string, so a later
  // look-up still finds the field open and can fill it.
  EXPECT_EQ(DisplayInfo::GetValue(g, "Manufacturer"), "");
  EXPECT_EQ(DisplayInfo::GetValue(g, "Model"), "");
  fw::testing::TakeModalErrors();  // the make-and-model list could not read the display's numbers
  sim::AttachDisplay(1);
  TakeMessages();

  // What an earlier run stored for an unknown display is no answer: the
  // look-ups run and fill the record.
  for (const char* unknown : {"Unknown", " unknown "}) {
    SCOPED_TRACE(unknown);
    DisplayInfo::SetValue(g, "Manufacturer", unknown);
    DisplayInfo::SetValue(g, "Model", unknown);
    panel->Update();
    EXPECT_EQ(panel->valueMake().Text(), "Dell");
    EXPECT_EQ(panel->valueModel().Text(), "Dell One");
    EXPECT_EQ(DisplayInfo::GetValue(g, "Manufacturer"), "Dell");
    EXPECT_EQ(DisplayInfo::GetValue(g, "Model"), "Dell One");
  }
}

// Each round makes one display current, chooses a row and checks where everything ended up. The
// current entry and the first display switch without a question; another display asks first. A
// confirmed switch raises Changed twice, while the other outcomes raise it once, including Cancel
// and a display that vanished before OK.
TEST_F(Chooser, SwitchingDisplays) {
  struct Case {
    const char* what;
    int current;   // the display current before the choice
    int row;       // the entry chosen
    bool sheet;    // a confirmation is asked
    const char* answer;  // "ok", "cancel", "unplugged" (OK after the display went), "" without sheet
    int after;     // the display current afterwards
    int changed;   // Changed events
  } cases[] = {
      {"current entry again", 1, 1, false, "", 1, 1},
      {"first display", 2, 0, false, "", 0, 1},
      {"another display, OK", 0, 2, true, "ok", 2, 2},
      {"another display, Cancel", 0, 2, true, "cancel", 0, 1},
      {"another display gone before OK", 0, 2, true, "unplugged", 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UseThreeDisplays();
    // The global object and the tracker's current object must name the same display before the
    // panel opens, as both are compared again at the end.
    Globals::gGamma = Display(c.current);
    Globals::gGammaTracker.SetCurrentGammaObject(Display(c.current));
    OpenPanel();
    ASSERT_EQ(SelectedIndex(), c.current);
    // The window is put off centre and given a new size, so the bounds checked at the end prove
    // that it was moved to the middle of the right screen and kept its 600 by 420.
    window->SetBounds(fw::Rect{40, 30, 600, 420});
    changes = 0;

    ChooseRow(c.row);
    if (c.sheet) {
      ASSERT_NE(panel->modalSwitch, nullptr);
      // While the question is open nothing has switched yet: the old display is still current and
      // no event has been raised.
      EXPECT_TRUE(Globals::gGamma == Display(c.current));
      EXPECT_EQ(changes, 0);
      Slide();
      auto* question = dynamic_cast<modalDisplayChange*>(SheetContent());
      ASSERT_NE(question, nullptr);
      EXPECT_TRUE(question->gammaObject == Display(c.row));
      if (std::string(c.answer) == "unplugged") {
        // The display goes while the sheet is already up, so the check for it has to happen when
        // OK is pressed and not only when the row is chosen.
        ASSERT_TRUE(sim::RemoveDisplay(Display(c.row).GetMonitorHandle()));
      }
      if (std::string(c.answer) == "cancel") {
        question->buttonCancel().Press();
      } else {
        question->buttonOK().Press();
      }
      // The pointer is cleared by the answer itself, before the sheet has finished sliding out, so
      // a test can't reach the content through it from here on.
      EXPECT_EQ(panel->modalSwitch, nullptr);
      Slide();
    } else {
      EXPECT_EQ(panel->modalSwitch, nullptr);
    }
    EXPECT_TRUE(Globals::gGamma == Display(c.after));
    EXPECT_TRUE(Globals::gGammaTracker.GetCurrentGammaObject() == Display(c.after));
    // After Cancel or an unplugged display the pop-up must go back from the chosen row to the
    // current one, for example from row 2 to row 0.
    EXPECT_EQ(SelectedIndex(), c.after);
    EXPECT_EQ(changes, c.changed);
    const fw::Screen screen = fw::ScreenForDisplayOrMain(Display(c.after).GetMonitorHandle());
    // The look-up falls back to the main screen for a display it can't find. Comparing the ID
    // makes sure that the bounds below belong to the display meant.
    EXPECT_EQ(screen.displayID, Display(c.after).GetMonitorHandle());
    EXPECT_EQ(window->Bounds(), CentredOn(screen.bounds, 600, 420));
    // The next round needs all three displays again.
    if (std::string(c.answer) == "unplugged") sim::AttachDisplay(Display(c.row).GetMonitorHandle());
    fw::testing::CloseAllWindows();
    TakeMessages();
  }
}

TEST_F(Chooser, ASwitchShowsTheNewDisplaysKindWithoutApplyingDefaults) {
  UseThreeDisplays();
  // The kind and the contrast flag are set before the panel opens, so the switch meets a display
  // that is already configured. A flag of 1 can only survive if the switch merely shows the kind.
  Display(1).SetMonitorType(2);  // a projector
  Display(1).Set(LumtraProperty::mHasContrast, 1);
  OpenPanel();
  // Display 0 shows as Desktop at first, so the check on box 2 after the switch is a real change.
  ASSERT_TRUE(panel->optionType(0).Value());
  changes = 0;
  ChooseRow(1);
  Slide();
  dynamic_cast<modalDisplayChange&>(*SheetContent()).buttonOK().Press();
  Slide();
  EXPECT_TRUE(Globals::gGamma == Display(1));
  EXPECT_TRUE(panel->optionType(2).Value());
  EXPECT_FALSE(panel->optionType(0).Value());
  EXPECT_EQ(panel->oldMonitorType, 2);
  // The projector's defaults would have cleared the contrast control.
  EXPECT_EQ(Display(1).Get(LumtraProperty::mHasContrast), 1);
  EXPECT_EQ(Display(1).GetMonitorType(), 2);
  EXPECT_EQ(changes, 2);
}

// Opening the panel turns the display's kind into a checked box. Kind 0 checks box 0, kind 3 box 1
// and kind 2 box 2, so box index and kind are not the same number. Kind 1 has no box and leaves
// them as they were, while an unknown kind of -1 is stored as 0.
TEST_F(Chooser, TypeBoxes) {
  struct Case {
    const char* what;
    int64_t kindBefore;  // the display's kind when the panel opens
    int boxBefore;       // the box checked before the panel opens (-1: as built)
    int checkedAfterOpen;
    int64_t kindAfterOpen;
    int changesAfterOpen;
  } cases[] = {
      {"unknown, box 0 checked as built", -1, -1, 0, 0, 0},
      {"LCD", 0, -1, 0, 0, 0},
      {"laptop", 3, -1, 1, 3, 0},
      {"projector", 2, -1, 2, 2, 0},
      {"CRT keeps the boxes", 1, -1, 0, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UseThreeDisplays();
    Globals::gGamma.SetMonitorType(c.kindBefore);
    OpenPanel();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(panel->optionType(i).Value(), i == c.checkedAfterOpen) << i;
    EXPECT_EQ(Globals::gGamma.GetMonitorType(), c.kindAfterOpen);
    // The counter is not reset between rounds, so an event raised in one round would also show in
    // the later ones. Zero in the last round therefore covers all of them.
    EXPECT_EQ(changes, c.changesAfterOpen);
    fw::testing::CloseAllWindows();
  }
}

// Compare the unknown kind in the table above: there Desktop is already checked, so nothing
// changes and no event is raised. Here Desktop has to be checked anew, which counts as a change of
// kind and brings its defaults and one Changed event.
TEST_F(Chooser, AnUnknownKindShownWhileDesktopIsOffAppliesTheDesktopDefaults) {
  UseThreeDisplays();
  OpenPanel();
  // The boxes form one radio group, so checking box 1 takes the check off Desktop. The lock
  // surrounds the change because this is only preparation and should not count as a user's choice.
  panel->optionType(1).SetLockUpdate(true);
  panel->optionType(1).SetValue(true);
  panel->optionType(1).SetLockUpdate(false);
  Globals::gGamma.SetMonitorType(-1);
  // Cleared beforehand, so the 1 expected below can only come from the Desktop defaults.
  Globals::gGamma.Set(LumtraProperty::mHasBacklight, 0);
  changes = 0;
  panel->Update();
  EXPECT_TRUE(panel->optionType(0).Value());
  EXPECT_EQ(Globals::gGamma.GetMonitorType(), 0);
  EXPECT_EQ(Globals::gGamma.Get(LumtraProperty::mHasBacklight), 1);
  EXPECT_EQ(Globals::gGamma.GetTargetName(), "2.2-6500 120 - default");
  EXPECT_EQ(changes, 1);
}

TEST_F(Chooser, CheckingABoxAppliesItsKindInMemoryOnly) {
  UseThreeDisplays();
  OpenPanel();
  // Counting starts after the panel is open, because opening it stores the record once and would
  // hide what the clicks do.
  StartCountingWrites();
  const plugins::Lumtra g = Globals::gGamma;
  ClickOn(panel->optionType(2));
  EXPECT_TRUE(panel->optionType(2).Value());
  EXPECT_FALSE(panel->optionType(0).Value());
  EXPECT_EQ(g.GetMonitorType(), 2);
  EXPECT_EQ(panel->oldMonitorType, 2);
  // This property has its own numbering: a projector is 3 here but 2 as the monitor type.
  EXPECT_EQ(g.Get(LumtraProperty::mDisplayType), 3);
  EXPECT_EQ(g.Get(LumtraProperty::mHasBacklight), 0);
  EXPECT_EQ(g.GetTargetName(), "2.2");
  EXPECT_EQ(changes, 1);
  // A click on the checked box does nothing at all.
  ClickOn(panel->optionType(2));
  EXPECT_TRUE(panel->optionType(2).Value());
  EXPECT_EQ(changes, 1);
  ClickOn(panel->optionType(1));
  // Box 1 stands for kind 3, not kind 1.
  EXPECT_EQ(g.GetMonitorType(), 3);
  EXPECT_EQ(g.GetTargetName(), "2.2-6500");
  EXPECT_EQ(changes, 2);
  // The map holds only files that were written, so an empty one means that neither click touched
  // the disk. The record's own type below still has its old value as well.
  EXPECT_EQ(TakeWrites(), (std::map<std::string, int>{}));
  EXPECT_EQ(DisplayInfo::GetValue(g, "DisplayType"), "0");
}

// The three answers differ in the action they carry. Only a true action stores the fields; a
// record without one is treated like Cancel even though it brings a name, make and model. In each
// case the sheet closes, the panel is refreshed and Changed is raised once.
TEST_F(Chooser, EditSheetAnswers) {
  struct Case {
    const char* what;
    const char* result;  // the record handed to onAction ("" : the sheet's own OK)
    bool stored;
  } cases[] = {
      {"OK", "", true},
      {"Cancel", R"({"action":false})", false},
      {"without action", R"({"name":"Other","make":"Acme","model":"Q9"})", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UseThreeDisplays();
    OpenPanel();
    const plugins::Lumtra g = Globals::gGamma;
    const std::string nameBefore = DisplayInfo::GetValue(g, "DisplayNameUser");
    // Taken from the panel and not from the record, since the sheet is expected to open with the
    // texts the user sees.
    const std::string makeBefore = panel->valueMake().Text(), modelBefore = panel->valueModel().Text();
    StartCountingWrites();
    changes = 0;
    ClickAt(panel->editLink(), panel->editLink().Width() - 8, panel->editLink().Height() / 2);
    ASSERT_NE(panel->modalControl, nullptr);
    Slide();
    auto* edit = dynamic_cast<modalDisplayEdit*>(SheetContent());
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->valueName().Text(), nameBefore);
    EXPECT_EQ(edit->valueMake().Text(), makeBefore);
    EXPECT_EQ(edit->valueModel().Text(), modelBefore);
    if (*c.result) {
      // The record goes straight to the sheet's answer, past its buttons, which allows a result
      // that the OK path tested below does not produce.
      edit->Action(fw::JSONItem::Parse(c.result));
    } else {
      edit->valueName().SetText("Studio Left");
      edit->valueMake().SetText("Eizo");
      edit->valueModel().SetText("CG279X");
      edit->buttonOK().Press();
    }
    EXPECT_EQ(panel->modalControl, nullptr);
    Slide();
    EXPECT_EQ(changes, 1);
    if (c.stored) {
      EXPECT_EQ(DisplayInfo::GetValue(g, "DisplayNameUser"), "Studio Left");
      EXPECT_EQ(DisplayInfo::GetValue(g, "Manufacturer"), "Eizo");
      EXPECT_EQ(DisplayInfo::GetValue(g, "Model"), "CG279X");
      EXPECT_EQ(EntryTexts()[0], "Studio Left");
      EXPECT_EQ(panel->valueMake().Text(), "Eizo");
      EXPECT_EQ(panel->valueModel().Text(), "CG279X");
      // SetMakeModel, then initValues' own storing.
      EXPECT_EQ(TakeWrites(), (std::map<std::string, int>{{RecordFileOf(g), 2}}));
    } else {
      EXPECT_EQ(DisplayInfo::GetValue(g, "DisplayNameUser"), nameBefore);
      EXPECT_EQ(panel->valueMake().Text(), makeBefore);
      EXPECT_EQ(panel->valueModel().Text(), modelBefore);
      // The pop-up is rebuilt all the same, and initValues stores again.
      EXPECT_EQ(TakeWrites(), (std::map<std::string, int>{{RecordFileOf(g), 1}}));
    }
    EXPECT_EQ(SelectedIndex(), 0);
    fw::testing::CloseAllWindows();
  }
}

TEST_F(Chooser, RefillRepairsOnlyBuiltInEmptyAndGenericNames) {
  UseThreeDisplays();
  const plugins::Lumtra a = Display(0), b = Display(1), c = Display(2);
  // Three kinds of name: one chosen by the user, one of a built-in panel and one of a generic
  // driver. Only the last two are expected to be replaced.
  DisplayInfo::SetValue(a, "DisplayNameUser", "Studio");
  DisplayInfo::SetValue(b, "DisplayNameUser", "Color LCD");
  DisplayInfo::SetValue(c, "DisplayNameUser", "Generic PnP Monitor");
  StartCountingWrites();
  OpenPanel();
  // The built-in name becomes "Built-in Display" whatever the display is called, while the generic
  // one is replaced by the system's name for the display. "Studio" stays.
  EXPECT_EQ(EntryTexts(), (std::vector<std::string>{"Studio", "Built-in Display", "LG Three"}));
  EXPECT_EQ(DisplayInfo::GetValue(b, "Manufacturer"), "Samsung");
  EXPECT_EQ(DisplayInfo::GetValue(b, "Model"), "Built-in Display");
  EXPECT_EQ(DisplayInfo::GetValue(c, "Manufacturer"), "LG");
  EXPECT_EQ(DisplayInfo::GetValue(c, "Model"), "LG Three");
  // The current display once (initValues), each repaired one once.
  EXPECT_EQ(TakeWrites(), (std::map<std::string, int>{{RecordFileOf(a), 1}, {RecordFileOf(b), 1}, {RecordFileOf(c), 1}}));
  // The repaired names no longer match the patterns, so a second refill finds nothing to do and
  // only the current display is stored.
  panel->Update();
  EXPECT_EQ(TakeWrites(), (std::map<std::string, int>{{RecordFileOf(a), 1}}));

  // Emptied: repaired again.
  DisplayInfo::SetValue(a, "DisplayNameUser", "");
  panel->Update();
  // An empty name is treated like a built-in one and not like a generic one, so the entry does not
  // become "Dell One".
  EXPECT_EQ(EntryTexts()[0], "Built-in Display");
  // One write comes from the repair and one from initValues, both for the same file as this
  // display is also the current one.
  EXPECT_EQ(TakeWrites(), (std::map<std::string, int>{{RecordFileOf(a), 2}}));
}

TEST_F(Chooser, ControlCharactersFromTheSystemReachNeitherPopupNorRecord) {
  // The space after \x01 ends the escape, which would otherwise take in any hex digits that
  // follow. The tab and \x7f show that more than the lowest codes are dropped.
  UseDisplays({{1, "DEL", "", "Dell\x01 One", 0, 0, 1920, 1080}, {2, "SAM", "", "Sam\tTwo\x7f", 1920, 0, 1600, 900}});
  // A generic name forces the repair for the second display, so its new name has to come from the
  // system string with the control characters in it.
  DisplayInfo::SetValue(Display(1), "DisplayNameUser", "Plug and Play Monitor");
  DisplayInfo::SetValue(Display(0), "DisplayNameUser", "Dell\x02 Own");
  OpenPanel();
  // Characters are removed and not replaced by a space: "Sam\tTwo\x7f" becomes "SamTwo", while
  // "Dell\x02 Own" keeps the space it already had.
  EXPECT_EQ(EntryTexts(), (std::vector<std::string>{"Dell Own", "SamTwo"}));
  EXPECT_EQ(DisplayInfo::GetValue(Display(1), "Model"), "SamTwo");
  EXPECT_EQ(panel->valueModel().Text(), "Dell One");
  EXPECT_EQ(DisplayInfo::GetValue(Display(0), "Model"), "Dell One");
  EXPECT_EQ(SelectedIndex(), 0);
}

TEST_F(Chooser, WithoutDisplaysThePopupStaysEmpty) {
  UseThreeDisplays();
  // Only the tracker is replaced by a new one with no displays. The global current object is still
  // the one from the line above, which is why the make can be shown at the end.
  Globals::gGammaTracker = plugins::LumtraTracker::New();
  OpenPanel();
  // With no entries the last index is -1 and the selection is null, so code that walks or reads
  // the pop-up must allow for both.
  EXPECT_EQ(panel->menuDisplay().LastItemIndex(), -1);
  EXPECT_EQ(panel->menuDisplay().SelectedItem(), nullptr);
  // initValues still showed the current display.
  EXPECT_NE(panel->valueMake().Text(), "");
}

}  // namespace
