// The display edit sheet in full: the make pop-up for each kind of passed
// make, the two layouts of the make row, when OK is enabled, Return and
// Escape, the length and character limits of the inputs, and the round
// trip through the chooser.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "displayinfo/DisplayInfo.h"
#include "displaysetup/DisplayNaming.h"
#include "displaysetup/modalDisplayEdit.h"
#include "fw/ui_testing.h"
#include "globals/Globals.h"
#include "sheet_fixture.h"
#include "toolkit/button.h"

namespace {

using sheet_fixture::Sheets;
using TavrelUI::OmbrixTextInputSingleLine;

// Drives the sheet as a user would, with clicks, keys and a clock that the test advances itself.
// What the sheet answers is read as JSON text through TakeRecords().
class EditSheet : public Sheets {
 protected:
  // A null make or model leaves its key out of the data, while an empty string passes the key with
  // an empty value. The sheet is handed over to Show(), so the returned reference is for use only
  // until CloseSheet().
  modalDisplayEdit& ShowEdit(const char* make, const char* model = "U2720Q") {
    fw::JSONItem data;
    if (make) data.SetValue("make", fw::Variant(make));
    if (model) data.SetValue("model", fw::Variant(model));
    return Show(std::make_unique<modalDisplayEdit>(data));
  }
  // A click into the input; its field takes the focus a moment later.
  void FocusInput(OmbrixTextInputSingleLine& input) {
    fw::testing::Click(input, 20, input.Height() / 2);
    // The focus is deferred by a timer, so the clock has to run past the delay before keys reach
    // this input. If the assertion below fails it only leaves this helper; the calling test goes
    // on.
    RunFor(OmbrixTextInputSingleLine::kDeferredFocusMs + 20);
    ASSERT_TRUE(input.Field().HasFocus());
  }
  // Replaces the input's text as the user does: select all, then type.
  void TypeInto(OmbrixTextInputSingleLine& input, const std::string& text) {
    FocusInput(input);
    PressCommand("a");
    // Typing replaces the selection, but an empty text has no key to do so; a backspace deletes
    // the selected text instead.
    if (text.empty()) {
      Press("\b");
    } else {
      fw::testing::Type(*window, text);
    }
    fw::testing::ProcessEvents();
  }
  // Opens the make pop-up and clicks one of its first rows.
  void ChooseMakeRow(modalDisplayEdit& edit, int row) {
    TavrelUI::OmbrixPopupMenu& menu = edit.menuMake();
    fw::testing::Click(menu);
    RunFor(200);
    ASSERT_TRUE(menu.IsMenuOpen());
    // Row r begins r row heights down the list, and 16 more pixels land inside it. Nothing is
    // scrolled here, so only rows in view when the menu opens can be hit.
    fw::testing::Click(*menu.MenuListbox(), 40, row * TavrelUI::OmbrixPopupMenu::kRowHeight + 16);
    fw::testing::ProcessEvents();
    // Runs past the pop-up's reopen delay, so that a following call can open the menu again with
    // its first click.
    RunFor(TavrelUI::OmbrixPopupMenu::kReopenDelayMilliseconds + 20);
  }
  static int MenuIndex(const modalDisplayEdit& edit) {
    return edit.menuMake().IndexOf(edit.menuMake().SelectedItem());
  }
  // One is added because index 0 is the prompt. A name missing from the 64 makers would give 64 +
  // 1 = 65, the index of "Other", so a misspelt maker does not fail here but in the comparison
  // that uses it.
  static int MakerIndex(const std::string& maker) {
    const auto& makers = DisplayNaming::DisplayMakers();
    return static_cast<int>(std::find(makers.begin(), makers.end(), maker) - makers.begin()) + 1;
  }
};

TEST_F(EditSheet, FillsThePopupWithThePromptTheMakersAndOther) {
  auto& edit = ShowEdit("");
  const auto& makers = DisplayNaming::DisplayMakers();
  // The prompt, 64 makers and "Other" make 66 entries, so the last index is 65. Both counts are
  // asserted first, because the loop below indexes the list and the menu by them.
  ASSERT_EQ(makers.size(), 64u);
  ASSERT_EQ(edit.menuMake().LastItemIndex(), 65);
  EXPECT_EQ(edit.menuMake().ItemAt(0)->Text(), "Please Make Selection");
  for (int i = 0; i < 64; ++i) EXPECT_EQ(edit.menuMake().ItemAt(i + 1)->Text(), makers[static_cast<size_t>(i)]);
  EXPECT_EQ(edit.menuMake().ItemAt(65)->Text(), "Other");
  EXPECT_EQ(edit.headerName().Text(), "Name");
  EXPECT_EQ(edit.headerMake().Text(), "Manufacturer");
  EXPECT_EQ(edit.headerModel().Text(), "Model");
  CloseSheet();
}

// A passed make that matches a maker selects its entry, whatever the case of its letters. Any
// other text that is not empty, even three blanks, selects "Other" and goes into the text input;
// blanks alone still keep OK disabled.
TEST_F(EditSheet, ThePassedMakeChoosesTheEntryAndTheLayout) {
  struct Case {
    const char* make;
    int index;            // -1: "Other", the last index
    bool typed;           // valueMake shown, the pop-up narrowed
    const char* shown;    // valueMake's text
    bool ok;
  } cases[] = {
      {"", 0, false, "Please Make Selection", false},
      {"dell", MakerIndex("Dell"), false, "Dell", true},
      {"Acme Corp", -1, true, "Acme Corp", true},
      {"   ", -1, true, "   ", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.make);
    // The name is not in the passed data; the sheet reads it from the display's record. With a
    // name and the default model given, the make alone decides whether OK is enabled.
    DisplayInfo::SetValue(Globals::gGamma, "DisplayNameUser", "Studio Left");
    auto& edit = ShowEdit(c.make);
    EXPECT_EQ(MenuIndex(edit), c.index < 0 ? edit.menuMake().LastItemIndex() : c.index);
    EXPECT_EQ(edit.valueMake().Visible(), c.typed);
    EXPECT_EQ(edit.valueMake().Field().Visible(), c.typed);
    // The full row is 362 wide. With a typed make the pop-up shrinks to 195 and the input fills
    // the rest, so that its right edge stays where the wide pop-up's would be.
    EXPECT_EQ(edit.menuMake().Width(), c.typed ? 195 : 362);
    if (c.typed) {
      EXPECT_EQ(edit.valueMake().Left() + edit.valueMake().Width(), edit.menuMake().Left() + 362);
    }
    EXPECT_EQ(edit.valueMake().Text(), c.shown);
    EXPECT_EQ(edit.buttonOK().Enabled(), c.ok);
    EXPECT_TRUE(edit.valueName().Field().HasFocus()) << "the name has the focus in the end";
    // Return in the model: OK while enabled, nothing otherwise.
    FocusInput(edit.valueModel());
    Press("\r");
    if (c.ok) {
      // A listed maker comes back in the list's spelling, so "dell" is returned as "Dell"; under
      // "Other" the passed text is returned as it is.
      const std::string make = c.index < 0 ? c.make : edit.menuMake().SelectedItem()->Text();
      EXPECT_EQ(TakeRecords(), std::vector<std::string>{R"({"action":true,"name":"Studio Left","make":")" + make +
                                                         R"(","model":"U2720Q"})"});
    } else {
      EXPECT_EQ(TakeRecords(), std::vector<std::string>{});
    }
    CloseSheet();
  }
}

TEST_F(EditSheet, ChoosingAMakerLeavesTheOtherLayout) {
  DisplayInfo::SetValue(Globals::gGamma, "DisplayNameUser", "Lab");
  auto& edit = ShowEdit("Acme Corp");
  TypeInto(edit.valueMake(), "Typed Make");
  EXPECT_EQ(edit.valueMake().Text(), "Typed Make");
  // Row 1 is the first maker, DisplayMakers()[0], because the prompt takes row 0.
  ChooseMakeRow(edit, 1);
  EXPECT_EQ(MenuIndex(edit), 1);
  EXPECT_EQ(edit.menuMake().Width(), 362);
  EXPECT_FALSE(edit.valueMake().Visible());
  EXPECT_FALSE(edit.valueMake().Field().Visible());
  // The input follows the selection even while hidden, so the typed text is overwritten at this
  // point.
  EXPECT_EQ(edit.valueMake().Text(), DisplayNaming::DisplayMakers()[0]);
  EXPECT_TRUE(edit.buttonOK().Enabled());
  // Back to "Other": the passed make again, the typed one is gone.
  edit.menuMake().SetSelectedItem(edit.menuMake().ItemAt(edit.menuMake().LastItemIndex()));
  // Selecting an item in code changes the layout just as a click does. That is how the tests reach
  // "Other", which at index 65 is not among the first rows that ChooseMakeRow() can click.
  EXPECT_EQ(edit.menuMake().Width(), 195);
  EXPECT_EQ(edit.valueMake().Text(), "Acme Corp");
  // The prompt disables OK whatever the inputs hold.
  ChooseMakeRow(edit, 0);
  EXPECT_FALSE(edit.buttonOK().Enabled());
  EXPECT_EQ(edit.valueMake().Text(), "Please Make Selection");
  CloseSheet();
}

TEST_F(EditSheet, OKNeedsANameAMakeAndAModelThatAreNotBlank) {
  struct Case {
    const char* what;
    const char* name;
    const char* make;  // typed under "Other"
    const char* model;
    bool ok;
  } cases[] = {
      {"all given", " Lab ", "Acme", "X1", true},
      {"blank name", "  ", "Acme", "X1", false},
      {"blank model", "Lab", "Acme", " ", false},
      {"blank make under Other", "Lab", "  ", "X1", false},
      {"empty name", "", "Acme", "X1", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // "Acme" is not in the list, so the sheet opens under "Other" with the make input visible and
    // ready for typing.
    auto& edit = ShowEdit("Acme");
    TypeInto(edit.valueName(), c.name);
    TypeInto(edit.valueMake(), c.make);
    TypeInto(edit.valueModel(), c.model);
    EXPECT_EQ(edit.buttonOK().Enabled(), c.ok);
    Press("\r");
    if (c.ok) {
      // The blanks around " Lab " are kept: blanks count when OK is enabled or disabled, but the
      // value itself is returned untrimmed.
      EXPECT_EQ(TakeRecords(),
                std::vector<std::string>{R"({"action":true,"name":" Lab ","make":"Acme","model":"X1"})"});
    } else {
      EXPECT_EQ(TakeRecords(), std::vector<std::string>{});
    }
    CloseSheet();
  }
}

TEST_F(EditSheet, ReturnAndEscapeFromEachInputAndTheSheet) {
  DisplayInfo::SetValue(Globals::gGamma, "DisplayNameUser", "Lab");
  // The answers are compared as text, so the order of the keys is part of what is checked.
  const std::string ok = R"({"action":true,"name":"Lab","make":"Acme","model":"X1"})";
  const std::string cancel = R"({"action":false})";
  // One sheet serves all the rounds below. Neither Return nor Escape takes it down in this
  // fixture, so each round can collect one OK and one cancel, in that order.
  auto& edit = ShowEdit("Acme", "X1");
  for (OmbrixTextInputSingleLine* input : {&edit.valueName(), &edit.valueMake(), &edit.valueModel()}) {
    SCOPED_TRACE(input->Name());
    FocusInput(*input);
    Press("\r");
    Press("\x1b");
    EXPECT_EQ(TakeRecords(), (std::vector<std::string>{ok, cancel}));
  }
  // Keys that reach the sheet itself.
  fw::testing::Click(edit.Surface(), 4, 4);
  fw::testing::ProcessEvents();
  Press("\r");
  Press("\x1b");
  EXPECT_EQ(TakeRecords(), (std::vector<std::string>{ok, cancel}));
  CloseSheet();
}

TEST_F(EditSheet, InputsTakeAtMost256CharactersAndNoControlCharacters) {
  // A long name from the record is cut as well.
  DisplayInfo::SetValue(Globals::gGamma, "DisplayNameUser", std::string(300, 'r'));
  auto& edit = ShowEdit("Acme");
  EXPECT_EQ(edit.valueName().Text(), std::string(256, 'r'));
  for (OmbrixTextInputSingleLine* input : {&edit.valueName(), &edit.valueMake(), &edit.valueModel()}) {
    SCOPED_TRACE(input->Name());
    // Pasting brings all 300 characters in at once, so the limit has to cut the text rather than
    // refuse single keys.
    services_->SetClipboardText(std::string(300, 'n'));
    FocusInput(*input);
    PressCommand("a");
    PressCommand("v");
    EXPECT_EQ(input->Text(), std::string(256, 'n'));
    // The bytes C2 85 are UTF-8 for the control character U+0085, which a test for codes below
    // 0x20 would miss. The ordinary space after the bell character stays, hence "Leftof thedoor".
    services_->SetClipboardText("Left\tof\x07 the\x1b\r\ndoor\xc2\x85");
    PressCommand("a");
    PressCommand("v");
    EXPECT_EQ(input->Text(), "Leftof thedoor");
  }
  // Several bytes to a character: counted as characters.
  std::string wide;
  for (int i = 0; i < 300; ++i) wide += "\xc3\xa9";
  // Each of the 300 characters takes two bytes, so 256 kept characters are 512 bytes. A limit
  // counted in bytes would have stopped at 128 characters.
  EXPECT_EQ(modalDisplayEdit::Admitted(wide).size(), 512u);
  CloseSheet();
}

// Reads in binary mode so that line ends are compared as stored. A file that cannot be opened
// gives an empty string.
std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Cuts the first DateTime attribute, from its name to its closing quote. The search for that quote
// starts 10 characters on, just past the opening one: in 'a DateTime="x" b' the match is at 2 and
// the quote at 13, so 13 + 1 - 2 = 12 characters go. Without the attribute the text is returned
// unchanged.
std::string WithoutTimeStamp(std::string record) {
  const size_t at = record.find("DateTime=\"");
  if (at != std::string::npos) record.erase(at, record.find('"', at + 10) + 1 - at);
  return record;
}

TEST_F(EditSheet, RoundTripThroughTheChooser) {
  UseThreeDisplays();
  OpenPanel();
  const plugins::Lumtra g = Globals::gGamma;
  const std::string file = RecordFolderPath() + "/" + RecordFileOf(g);

  // OK: the record and the pop-up take the values.
  ClickAt(panel->editLink(), panel->editLink().Width() - 8, panel->editLink().Height() / 2);
  Slide();
  auto* edit = dynamic_cast<modalDisplayEdit*>(SheetContent());
  ASSERT_NE(edit, nullptr);
  TypeInto(edit->valueName(), "Lab");
  edit->menuMake().SetSelectedItem(edit->menuMake().ItemAt(edit->menuMake().LastItemIndex()));
  TypeInto(edit->valueMake(), "Acme Corp");
  TypeInto(edit->valueModel(), "X1");
  // Reset after the typing, so that only what OK causes is counted.
  changes = 0;
  fw::testing::Click(edit->buttonOK());
  fw::testing::ProcessEvents();
  // The panel lets go of the sheet as soon as OK is handled, before the slide that follows has
  // run.
  EXPECT_EQ(panel->modalControl, nullptr);
  Slide();
  EXPECT_EQ(DisplayInfo::GetValue(g, "DisplayNameUser"), "Lab");
  EXPECT_EQ(DisplayInfo::GetValue(g, "Manufacturer"), "Acme Corp");
  EXPECT_EQ(DisplayInfo::GetValue(g, "Model"), "X1");
  EXPECT_EQ(EntryTexts()[0], "Lab");
  EXPECT_EQ(changes, 1);
  // Kept as the state that the cancelled edit below must leave in the file.
  const std::string stored = Bytes(file);
  EXPECT_NE(stored.find("<DisplayNameUser>Lab</DisplayNameUser>"), std::string::npos);

  // Escape: the file keeps its bytes, the pop-up is rebuilt and Changed comes.
  ClickAt(panel->editLink(), panel->editLink().Width() - 8, panel->editLink().Height() / 2);
  Slide();
  edit = dynamic_cast<modalDisplayEdit*>(SheetContent());
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->valueMake().Text(), "Acme Corp");
  TypeInto(edit->valueName(), "Not Kept");
  changes = 0;
  // A false text is planted in the pop-up: if "Lab" is back after Escape, the entries were really
  // rebuilt and not just left alone.
  panel->menuDisplay().ItemAt(0)->SetText("stale");
  Press("\x1b");
  EXPECT_EQ(panel->modalControl, nullptr);
  Slide();
  // The chooser's refill stores the shown make and model again: the record
  // is rewritten with its values unchanged, only its time stamp moves on.
  EXPECT_EQ(WithoutTimeStamp(Bytes(file)), WithoutTimeStamp(stored));
  EXPECT_EQ(EntryTexts()[0], "Lab");
  EXPECT_EQ(changes, 1);
  fw::testing::CloseAllWindows();
}

TEST_F(EditSheet, OKButtonIsDrawnRedWhileEnabledAndGreyWhenNot) {
  DisplayInfo::SetValue(Globals::gGamma, "DisplayNameUser", "Lab");
  auto& edit = ShowEdit("Dell");
  EXPECT_EQ(PixelOf(edit.buttonOK(), 10, edit.buttonOK().Height() / 2), TavrelUI::OmbrixButton::kRed);
  // Row 0 is the prompt, which disables OK although the name and the model are still filled in.
  ChooseMakeRow(edit, 0);
  RunFor(50);
  EXPECT_EQ(PixelOf(edit.buttonOK(), 10, edit.buttonOK().Height() / 2), TavrelUI::OmbrixButton::kDisabledFill);
  CloseSheet();
}

}  // namespace
