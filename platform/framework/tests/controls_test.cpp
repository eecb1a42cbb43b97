// The event rules of each control: what runs a handler (a user's change
// through Qt's event path, a change from code) and what does not (the
// build, setting the current value, a hidden list).
#include <gtest/gtest.h>

#include <QComboBox>
#include <QScrollBar>
#include <QSlider>
#include <QTextBrowser>
#include <QLineEdit>
#include <QCursor>
#include <QImage>
#include <QPixmap>
#include <QLabel>
#include <QTextDocument>
#include <QWidget>
#include <QProgressBar>
#include <QTreeWidget>

#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "fw/canvas.h"
#include "fw/controls.h"
#include "fw/files.h"
#include "fw/ui_testing.h"
#include "fw/services.h"
#include "fw/window.h"
#include "temp_dir.h"
#include "ui_env.h"
#include "test_world/temp_path.h"

namespace {

using fw::testing::Click;
using fw::testing::ProcessEvents;

// A window whose controls count their events.
class Board : public fw::Window {
 public:
  // Builds the controls that nearly all tests of the fixture share. The starting values matter to
  // them: pop-up row 1, check box on, first radio button on, scroll bar at 10. Changing one shifts
  // the expected logs of many cases below.
  Board() {
    SetBounds({40, 40, 400, 300});
    popup = &Add<fw::PopupMenu>("popup", 10, 10, 120, 24);
    // A carriage return, the pair of carriage return and line feed, and a line feed each end one
    // row, so this text gives four rows, with "one" as row 1.
    popup->AddRows("zero\rone\r\ntwo\nthree");
    popup->SetListIndex(1);  // the build runs no handler
    popup->onChange = [this] { log.push_back("popup " + std::to_string(popup->ListIndex())); };
    check = &Add<fw::CheckBox>("check", 10, 40, 120, 24);
    check->SetValue(true);
    check->onAction = [this] { log.push_back(std::string("check ") + (check->Value() ? "on" : "off")); };
    for (int i = 0; i < 3; ++i) {
      // The three buttons share one name and are told apart by their index. The handler captures i
      // by value, because the loop variable is gone by the time a button acts.
      auto& r = Add<fw::RadioButton>("radio", 150, 10 + 30 * i, 120, 24);
      r.SetIndex(i);
      r.onAction = [this, i] { log.push_back("radio " + std::to_string(i)); };
      radios.push_back(&r);
    }
    // The handler is attached already at this point, so the empty log that the first test expects
    // rests on the build being quiet, and not on values being set before handlers.
    radios[0]->SetValue(true);
    group = &Add<fw::GroupBox>("group", 280, 10, 110, 80);
    auto& grouped = Add<fw::RadioButton>("grouped", 290, 30, 90, 24);
    // The group box becomes the parent of this button and thereby separates it from the three
    // above: turning it on leaves radios[0] on.
    grouped.SetParent(group);
    grouped.onAction = [this] { log.push_back("grouped"); };
    list = &Add<fw::ListBox>("list", 10, 100, 200, 120);
    // The rows below are given in three ways: as a list of cells, as text split at the tab, and
    // with fewer cells than there are columns. The missing cell of the last one reads as an empty
    // text.
    list->SetColumnCount(2);
    list->AddRow(std::vector<std::string>{"a", "1"});
    list->AddRow("b\t2");
    list->AddRow("c");
    list->onChange = [this] { log.push_back("list " + std::to_string(list->ListIndex())); };
    button = &Add<fw::PushButton>("button", 220, 100, 80, 24);
    button->onAction = [this] { log.push_back("button"); };
    bevel = &Add<fw::BevelButton>("bevel", 310, 100, 24, 24);
    // Logs the shown state at the time of the press. Since a press does not change that state, a
    // plain press reads "bevel up".
    bevel->onAction = [this] { log.push_back(std::string("bevel ") + (bevel->Value() ? "down" : "up")); };
    slider = &Add<fw::Slider>("slider", 220, 140, 150, 24);
    slider->onValueChanged = [this] { log.push_back("slider " + std::to_string(slider->Value())); };
    scroll = &Add<fw::ScrollBar>("scroll", 380, 140, 16, 150, false);
    scroll->SetValue(10);  // the build runs no handler
    // The two steps differ, so the resulting value tells which part of the bar a click met: from
    // 10 a line step gives 18, and a page step from there gives 38.
    scroll->SetLineStep(8);
    scroll->SetPageStep(20);
    scroll->onValueChanged = [this] { log.push_back("scroll " + std::to_string(scroll->Value())); };
  }
  fw::PopupMenu* popup;
  fw::CheckBox* check;
  std::vector<fw::RadioButton*> radios;
  fw::GroupBox* group;
  fw::ListBox* list;
  fw::PushButton* button;
  fw::BevelButton* bevel;
  fw::Slider* slider;
  fw::ScrollBar* scroll;
  std::vector<std::string> log;
};

class ControlsTest : public ui_env::UiTest {
 protected:
  // The board is shown and its events are processed before a test starts, so a handler that ran on
  // opening would show up in the log as well.
  void SetUp() override {
    UiTest::SetUp();
    board = fw::NewWindow<Board>();
    board->Show();
    ProcessEvents();
  }
  // Hands over the entries and leaves the board's log empty, so a later call in the same test
  // gives just what happened since.
  std::vector<std::string> TakeLog() { return std::exchange(board->log, {}); }
  std::shared_ptr<Board> board;
};

TEST_F(ControlsTest, TheBuildRanNoHandlerAndKeptItsValues) {
  EXPECT_EQ(TakeLog(), std::vector<std::string>{});
  EXPECT_EQ(board->popup->ListIndex(), 1);
  EXPECT_EQ(board->popup->RowCount(), 4);
  EXPECT_EQ(board->popup->Text(), "one");
  EXPECT_TRUE(board->check->Value());
  EXPECT_TRUE(board->radios[0]->Value());
  EXPECT_EQ(board->list->Cell(1, 1), "2");
  EXPECT_EQ(board->list->Cell(2, 1), "");
}

// One change made from code to a fresh board, with the complete log it has to leave. An empty list
// means that no handler may run.
struct CodeCase {
  const char* name;
  std::function<void(Board&)> change;
  std::vector<std::string> expected;
};

// GoogleTest finds this function by its argument type and uses it to print the parameter. Without
// it a failure would show the raw bytes of the struct.
void PrintTo(const CodeCase& c, std::ostream* os) { *os << c.name; }

class CodeChangeTest : public ControlsTest, public ::testing::WithParamInterface<CodeCase> {};

TEST_P(CodeChangeTest, RunsTheHandlersItsRuleSays) {
  GetParam().change(*board);
  EXPECT_EQ(TakeLog(), GetParam().expected);
}

// The function at the end turns each case's name into part of the test's name, so names must be
// unique within this suite and consist of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Rules, CodeChangeTest,
    ::testing::Values(
        // A pop-up's change runs at once, and not for the row already selected.
        CodeCase{"PopupNewRow", [](Board& b) { b.popup->SetListIndex(3); }, {"popup 3"}},
        CodeCase{"PopupSameRow", [](Board& b) { b.popup->SetListIndex(1); }, {}},
        CodeCase{"PopupNone", [](Board& b) { b.popup->SetListIndex(-1); }, {"popup -1"}},
        CodeCase{"PopupClearedQuietly", [](Board& b) { b.popup->RemoveAllRows(); }, {}},
        // A check box acts on every change of its value, also from code.
        CodeCase{"CheckOff", [](Board& b) { b.check->SetValue(false); }, {"check off"}},
        CodeCase{"CheckSame", [](Board& b) { b.check->SetValue(true); }, {}},
        // A radio button acts when it turns on; the one it turns off does not.
        CodeCase{"RadioOn", [](Board& b) { b.radios[2]->SetValue(true); }, {"radio 2"}},
        CodeCase{"RadioAlreadyOn", [](Board& b) { b.radios[0]->SetValue(true); }, {}},
        CodeCase{"RadioOff", [](Board& b) { b.radios[0]->SetValue(false); }, {}},
        // A group box makes a group of its own.
        CodeCase{"RadioInGroup", [](Board& b) {
                   // The check on radios[0] is what proves the separate group: with a shared one,
                   // turning this button on would have turned that one off.
                   b.Find<fw::RadioButton>("grouped")->SetValue(true);
                   EXPECT_TRUE(b.radios[0]->Value());
                 }, {"grouped"}},
        // A list's change runs while it shows, and not while it is hidden.
        CodeCase{"ListShown", [](Board& b) { b.list->SetListIndex(2); }, {"list 2"}},
        CodeCase{"ListHidden", [](Board& b) {
                   // The list starts with rows 0 to 2, so row 3 can be selected only after "d" has
                   // been added. Showing the list again keeps that selection and does not report
                   // the changes made while it was hidden.
                   b.list->SetVisible(false);
                   b.list->SetListIndex(2);
                   b.list->AddRow("d");
                   b.list->SetListIndex(3);
                   b.list->SetVisible(true);
                   EXPECT_EQ(b.list->ListIndex(), 3);
                 }, {}},
        CodeCase{"ListHiddenWithItsGroup", [](Board& b) {
                   // Here the list itself stays visible and just its parent is hidden. That counts
                   // as hidden too, so the selection runs no handler.
                   b.list->SetParent(b.group);
                   b.group->SetVisible(false);
                   b.list->SetListIndex(0);
                 }, {}},
        CodeCase{"SliderMoved", [](Board& b) { b.slider->SetValue(40); }, {"slider 40"}},
        CodeCase{"SliderClamped", [](Board& b) { b.slider->SetValue(400); }, {"slider 100"}},
        // A scroll bar reports every new value, clamped to its range, also
        // when a narrower range moves it; the value it has already runs nothing.
        CodeCase{"ScrollBarMoved", [](Board& b) { b.scroll->SetValue(30); }, {"scroll 30"}},
        CodeCase{"ScrollBarSameValue", [](Board& b) { b.scroll->SetValue(10); }, {}},
        CodeCase{"ScrollBarClampedHigh", [](Board& b) { b.scroll->SetValue(400); }, {"scroll 100"}},
        CodeCase{"ScrollBarClampedLow", [](Board& b) { b.scroll->SetValue(-5); }, {"scroll 0"}},
        CodeCase{"ScrollBarRangeNarrowed", [](Board& b) { b.scroll->SetRange(0, 4); }, {"scroll 4"}},
        CodeCase{"ScrollBarRangeWidened", [](Board& b) { b.scroll->SetMaximum(1000); }, {}},
        CodeCase{"ButtonPressed", [](Board& b) { b.button->Press(); }, {"button"}},
        CodeCase{"DisabledButtonPressed", [](Board& b) {
                   b.button->SetEnabled(false);
                   b.button->Press();
                 }, {}},
        // A bevel button acts when pressed; showing it pressed runs nothing.
        CodeCase{"BevelPressed", [](Board& b) { b.bevel->Press(); }, {"bevel up"}},
        CodeCase{"BevelShownPressed", [](Board& b) {
                   // Unlike a check box, whose SetValue runs its action, a bevel button takes the
                   // new state silently. The inner check makes sure that the state did change.
                   b.bevel->SetValue(true);
                   EXPECT_TRUE(b.bevel->Value());
                 }, {}},
        CodeCase{"DisabledBevelPressed", [](Board& b) {
                   b.bevel->SetEnabled(false);
                   b.bevel->Press();
                 }, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ControlsTest, UserChangesThroughQtRunTheSameHandlers) {
  // Clicks on the buttons' indicators.
  Click(*board->check, 8, 12);
  // The box was on from the build, so one click turns it off and logs "check off".
  EXPECT_FALSE(board->check->Value());
  Click(*board->radios[1], 8, 12);
  Click(*board->radios[1], 8, 12);  // on already: stays on, no second action
  EXPECT_TRUE(board->radios[1]->Value());
  EXPECT_FALSE(board->radios[0]->Value());
  Click(*board->button);
  // The second click must add nothing: the log at the end of the test holds a single "button".
  board->button->SetEnabled(false);
  Click(*board->button);
  // Keys on a focused pop-up move its selection like a user's choice.
  board->popup->SetFocus();
  // This key moves the selection one row down, from 1 to 2, and runs the same change handler as
  // SetListIndex does.
  fw::testing::PressKey(*board, "\x1f");
  EXPECT_EQ(board->popup->ListIndex(), 2);
  // A click on a row of the list selects it.
  auto* tree = static_cast<QTreeWidget*>(board->list->native());
  // Qt gives the row's rectangle in the coordinates of the tree's viewport, while Click and
  // RowFromXY take the list's own. The viewport's y is added below to get from one to the other;
  // without it the point could fall on what lies above the rows.
  QRect row = tree->visualItemRect(tree->topLevelItem(1));
  fw::testing::Click(*board->list, row.center().x(), row.center().y() + tree->viewport()->y());
  EXPECT_EQ(board->list->ListIndex(), 1);
  EXPECT_EQ(board->list->RowFromXY(row.center().x(), row.center().y() + tree->viewport()->y()), 1);
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"check off", "radio 1", "button", "popup 2", "list 1"}));
}

TEST_F(ControlsTest, ABevelButtonActsOnAClickAndShowsItsPressedState) {
  fw::BevelButton& bevel = *board->bevel;
  bevel.SetHasBackColor(true);
  bevel.SetBackColor(fw::RGB(0x7E, 0x7E, 0x7E));
  ProcessEvents();
  // The bevel button lies at (310, 100) and is 24 wide and high, so adding 12 each way reads its
  // centre. The colour set above has to appear there unchanged while the button is raised.
  const fw::Color raised = fw::testing::PixelAt(*board, 310 + 12, 100 + 12);
  EXPECT_EQ(raised, fw::RGB(0x7E, 0x7E, 0x7E));
  Click(bevel, 12, 12);
  EXPECT_FALSE(bevel.Value()) << "a click does not change the shown state";
  bevel.SetValue(true);
  ProcessEvents();
  const fw::Color pressed = fw::testing::PixelAt(*board, 310 + 12, 100 + 12);
  EXPECT_LT(pressed.red, raised.red) << "darker when shown pressed";
  Click(bevel, 12, 12);
  // Two clicks have been logged by now, one with the state up and one with it down. The third
  // meets a disabled button and must leave no entry.
  bevel.SetEnabled(false);
  Click(bevel, 12, 12);
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"bevel up", "bevel down"}));
}

TEST_F(ControlsTest, ABevelButtonWithMenuRowsShowsThemAndReportsTheChosenRow) {
  // The scripted services answer dialogs and menus from a queue in place of a user. An answer has
  // to be queued before the click that opens the menu.
  auto scripted = fw::ScriptedServices::Install();
  fw::BevelButton& bevel = *board->bevel;
  std::vector<int> chosen;
  bevel.onMenuAction = [&](int row) { chosen.push_back(row); };
  int64_t tag = 10;
  // The tags run from 10 to 13 in the order of the rows. The separator takes a row number and a
  // tag like the others, so the second "Print" is row 2 with tag 12.
  for (const char* row : {"Print", "-", "Print", "Soft"}) bevel.AddMenuRow(row, fw::Variant(tag++));
  EXPECT_EQ(bevel.MenuRowCount(), 4);
  EXPECT_EQ(bevel.MenuRowText(3), "Soft");
  EXPECT_EQ(bevel.MenuRowTag(2).IntegerValue(), 12);
  EXPECT_THROW(bevel.MenuRowText(4), fw::OutOfBoundsException);
  EXPECT_THROW(bevel.MenuRowTag(-1), fw::OutOfBoundsException);
  EXPECT_EQ(bevel.MenuValue(), -1);
  // The answer names the row by its number, because the text "Print" would fit two rows.
  scripted->QueueDialogAnswer("row2");  // the second of two equal texts
  Click(bevel, 12, 12);
  EXPECT_EQ(bevel.MenuValue(), 2);
  scripted->QueueDialogAnswer("Cancel");
  Click(bevel, 12, 12);
  EXPECT_EQ(chosen, std::vector<int>{2});
  EXPECT_EQ(bevel.MenuValue(), 2) << "a cancelled menu keeps the chosen row";
  // Marking a row from code runs nothing; a row the menu lacks is refused.
  bevel.SetMenuValue(0);
  EXPECT_EQ(bevel.MenuValue(), 0);
  // The menu has rows 0 to 3, so 4 is the first number past its end. The refused call must neither
  // run the handler nor reach the list of chosen rows.
  EXPECT_THROW(bevel.SetMenuValue(4), fw::OutOfBoundsException);
  EXPECT_EQ(chosen, std::vector<int>{2});
  const auto& entry = scripted->Transcript().back();
  EXPECT_EQ(entry.kind, "menu");
  // The transcript names the items: one per row, the "-" a separator.
  EXPECT_EQ(entry.details[1], "items: row0|-|row2|row3");
  EXPECT_EQ(TakeLog(), std::vector<std::string>{}) << "the menu takes the place of the action";
  // Without rows the button is a plain one again: the chosen row goes back to -1, and the next
  // click runs onAction, which the menu had replaced until now.
  bevel.RemoveAllMenuRows();
  EXPECT_EQ(bevel.MenuValue(), -1);
  Click(bevel, 12, 12);
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"bevel up"}));
  EXPECT_EQ(chosen, std::vector<int>{2}) << "an empty menu raises no change";
}

TEST_F(ControlsTest, APopupRowOfADashIsASeparatorTheUserCannotChoose) {
  fw::PopupMenu& popup = *board->popup;
  // The new row goes in behind the selected row 1, so the selection keeps its number. The
  // separator is an item of the Qt box as well, which keeps row numbers the same on both sides:
  // "two" moves from 2 to 3 in each.
  popup.InsertRow(2, "-");
  auto* combo = static_cast<QComboBox*>(popup.native());
  ASSERT_EQ(combo->count(), 5);
  EXPECT_EQ(popup.RowText(2), "-");
  // Qt marks a separator of a combo box by this description, and its delegate draws such an item
  // as a line.
  EXPECT_EQ(combo->itemData(2, Qt::AccessibleDescriptionRole).toString(), "separator");
  EXPECT_EQ(combo->itemText(3), "two");
  EXPECT_EQ(popup.ListIndex(), 1);
  EXPECT_EQ(combo->currentIndex(), 1);
}

// A user's clicks on a vertical bar through Qt: the lower arrow moves the
// value by the line step, the track below the thumb by the page step, and
// each move reports itself.
TEST_F(ControlsTest, AScrollBarMovesByItsStepsUnderTheUsersClicks) {
  fw::ScrollBar& bar = *board->scroll;
  EXPECT_FALSE(bar.Horizontal());
  EXPECT_EQ(static_cast<QScrollBar*>(bar.native())->orientation(), Qt::Vertical);
  // The bar is 150 high, so this point is at 146, within the lower arrow: 10 plus the line step of
  // 8 gives 18.
  Click(bar, 8, bar.Height() - 4);
  EXPECT_EQ(bar.Value(), 18);
  // At 120 the point lies in the track, above the arrow and below the thumb, which stands near the
  // top at value 18. The page step of 20 gives 38.
  Click(bar, 8, bar.Height() - 30);
  EXPECT_EQ(bar.Value(), 38);
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"scroll 18", "scroll 38"}));
}

// The slider's track and arrow keys through Qt: a page step beside the
// thumb and a line step each move the value by the steps given, clamped.
TEST_F(ControlsTest, ASliderMovesByItsSteps) {
  fw::Slider& slider = *board->slider;
  slider.SetLineStep(3);
  slider.SetPageStep(20);
  auto* native = static_cast<QSlider*>(slider.native());
  // triggerAction takes the path Qt itself uses for a key or a click beside the thumb, so the test
  // does not depend on where the style draws the thumb.
  native->triggerAction(QAbstractSlider::SliderPageStepAdd);
  EXPECT_EQ(slider.Value(), 20);
  native->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  EXPECT_EQ(slider.Value(), 23);
  slider.SetValue(90);
  // From 90 a page step of 20 would give 110; the slider stops at its maximum, and the handler
  // reports the clamped 100.
  native->triggerAction(QAbstractSlider::SliderPageStepAdd);
  EXPECT_EQ(slider.Value(), 100);
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"slider 20", "slider 23", "slider 90", "slider 100"}));
  EXPECT_THROW(slider.SetPageStep(0), fw::InvalidArgumentException);
  EXPECT_THROW(slider.SetLineStep(-1), fw::InvalidArgumentException);
  // The refused calls above must leave the earlier step in force.
  EXPECT_EQ(slider.PageStep(), 20);
}

TEST_F(ControlsTest, BadRowsAreRefused) {
  // The pop-up has rows 0 to 3, so 4 is the first number past the end. The value -1 is allowed and
  // means no selection, which makes -2 the first bad one below.
  EXPECT_THROW(board->popup->SetListIndex(4), fw::OutOfBoundsException);
  EXPECT_THROW(board->popup->SetListIndex(-2), fw::OutOfBoundsException);
  EXPECT_THROW(board->list->Cell(3, 0), fw::OutOfBoundsException);
  EXPECT_THROW(board->list->Cell(0, 2), fw::OutOfBoundsException);
  EXPECT_THROW(board->slider->SetRange(5, 1), fw::InvalidArgumentException);
  EXPECT_THROW(board->scroll->SetRange(5, 1), fw::InvalidArgumentException);
  EXPECT_THROW(board->scroll->SetLineStep(0), fw::InvalidArgumentException);
  EXPECT_THROW(board->scroll->SetPageStep(-1), fw::InvalidArgumentException);
  // A refused range or step must not be half applied: the value is still the 10 of the build, and
  // the log checked next is empty.
  EXPECT_EQ(board->scroll->Value(), 10);
  EXPECT_EQ(TakeLog(), std::vector<std::string>{});
}

TEST_F(ControlsTest, PopupRowsKeepTheirTagsAndTheSelectionFollowsInsertsAndRemovals) {
  board->popup->SetRowTag(2, fw::Variant(int64_t{42}));
  // A row inserted at the front pushes the others down: the selection goes from 1 to 2 and still
  // reads "one", and the tag set on row 2 is now found on row 3.
  board->popup->InsertRow(0, "first");
  EXPECT_EQ(board->popup->ListIndex(), 2);
  EXPECT_EQ(board->popup->Text(), "one");
  EXPECT_EQ(board->popup->RowTag(3).IntegerValue(), 42);
  board->popup->RemoveRow(2);
  // Removing the selected row clears the selection instead of passing it to a neighbour. No
  // handler runs, whereas setting -1 through SetListIndex reports "popup -1".
  EXPECT_EQ(board->popup->ListIndex(), -1);
  EXPECT_EQ(static_cast<QComboBox*>(board->popup->native())->currentIndex(), -1);
  EXPECT_EQ(TakeLog(), std::vector<std::string>{});
}

// Text fields: masks, keystroke reports and changes from code.
class Form : public fw::Window {
 public:
  // The two fields report in different ways: gamma, with its mask, at every keystroke, and name
  // when the editing ends. Their entries share one list with the default button's, so tests can
  // compare the order in which the handlers ran.
  Form() {
    SetBounds({60, 60, 300, 120});
    gamma = &Add<fw::TextField>("gamma", 10, 10, 80, 24);
    gamma->SetMask("9.9");
    gamma->onTextChange = [this] { changes.push_back(gamma->Text()); };
    name = &Add<fw::TextField>("name", 10, 50, 200, 24);
    name->SetReportEveryKeystroke(false);
    name->onTextChange = [this] { changes.push_back("name=" + name->Text()); };
    auto& ok = Add<fw::PushButton>("ok", 220, 80, 70, 24);
    ok.SetDefault(true);
    ok.onAction = [this] { changes.push_back("ok"); };
  }
  fw::TextField* gamma;
  fw::TextField* name;
  std::vector<std::string> changes;
};

TEST_F(ControlsTest, AMaskAdmitsOnlyWhatItDescribesAndEveryKeystrokeIsReported) {
  auto form = fw::NewWindow<Form>();
  form->Show();
  ProcessEvents();
  form->gamma->SetFocus();
  fw::testing::Type(*form, "2x4");  // the letter is refused
  EXPECT_EQ(form->gamma->Text(), "2.4");
  // The fixed decimal mark belongs to the text from the first digit on, so typing 2 reports "2.".
  // The refused letter changes nothing and is not reported.
  EXPECT_EQ(form->changes, (std::vector<std::string>{"2.", "2.4"}));
  form->changes.clear();
  form->gamma->SetText("1.9");
  EXPECT_EQ(form->changes, std::vector<std::string>{"1.9"});
}

TEST_F(ControlsTest, AHiddenDefaultButtonThatHadTheFocusIsNotPressedByReturn) {
  auto form = fw::NewWindow<Form>();
  form->Show();
  ProcessEvents();
  auto* ok = form->Find<fw::PushButton>("ok");
  ok->SetFocus();
  // The button had the focus before it was hidden, so the test would catch a Return that still
  // went to the widget last focused. Being the default button must not help it either while it
  // cannot be seen.
  ok->SetVisible(false);
  EXPECT_FALSE(ok->HasFocus());
  fw::testing::PressKey(*form, "\r");
  EXPECT_EQ(form->changes, std::vector<std::string>{});
  ok->SetVisible(true);
  fw::testing::PressKey(*form, "\r");
  EXPECT_EQ(form->changes, std::vector<std::string>{"ok"});
}

TEST_F(ControlsTest, WithoutKeystrokeReportsTypingIsReportedOnceWhenTheEditingEnds) {
  auto form = fw::NewWindow<Form>();
  form->Show();
  ProcessEvents();
  form->name->SetFocus();
  fw::testing::Type(*form, "Studio");
  EXPECT_EQ(form->changes, std::vector<std::string>{});
  fw::testing::PressKey(*form, "\r");  // ends the editing and presses the default button
  // The order is part of the rule: the field reports its text before the button acts, so the
  // handler of a default button can rely on the typed value having arrived.
  EXPECT_EQ(form->changes, (std::vector<std::string>{"name=Studio", "ok"}));
}

// The darkest grey level of a widget's picture: its caption's ink.
int DarkestInk(QWidget* widget) {
  // Starting from 255, the loop keeps the smallest grey value found, so a picture without pixels
  // would count as white.
  const QImage image = widget->grab().toImage();
  int darkest = 255;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) darkest = std::min(darkest, qGray(image.pixel(x, y)));
  return darkest;
}

// A disabled push button draws its caption in the platform's disabled
// colour, whether or not a font or text colour was set on it.
TEST_F(ControlsTest, ADisabledPushButtonLooksDisabled) {
  // Each style is measured three times: enabled, disabled and enabled again. The styled cases are
  // there because a font or colour set on the button must not override the disabled look.
  struct {
    const char* name;
    std::function<void(fw::PushButton&)> style;
  } cases[] = {{"plain", [](fw::PushButton&) {}},
               {"font set", [](fw::PushButton& b) { b.SetFontSize(13); }},
               {"black text", [](fw::PushButton& b) { b.SetTextColor(fw::Color{0, 0, 0}); }}};
  int y = 10;
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto& button = board->Add<fw::PushButton>(std::string("look ") + c.name, 280, y, 100, 22);
    y += 30;
    button.SetCaption("Next");
    c.style(button);
    ProcessEvents();
    auto* q = static_cast<QWidget*>(button.native());
    const int enabled = DarkestInk(q);
    button.SetEnabled(false);
    ProcessEvents();
    const int disabled = DarkestInk(q);
    EXPECT_LT(enabled, 80) << "dark caption";
    // The gap is relative to the measured ink: with an enabled caption at 20, the disabled one has
    // to be lighter than 60.
    EXPECT_GT(disabled, enabled + 40) << "a lighter caption when disabled";
    button.SetEnabled(true);
    ProcessEvents();
    // Exact equality shows that the disabled colour does not stick once the button is enabled
    // again.
    EXPECT_EQ(DarkestInk(q), enabled);
  }
}

TEST_F(ControlsTest, AProgressBarWithMaximumZeroIsIndeterminate) {
  auto& bar = board->Add<fw::ProgressBar>("bar", 10, 240, 200, 16);
  auto* q = static_cast<QProgressBar*>(bar.native());
  bar.SetMaximum(200);
  bar.SetValue(250);
  // A value above the maximum is clamped, and the Qt bar must hold the same 200 as the control.
  EXPECT_EQ(bar.Value(), 200);
  EXPECT_FALSE(bar.Indeterminate());
  EXPECT_EQ(q->value(), 200);
  bar.SetMaximum(0);
  EXPECT_TRUE(bar.Indeterminate());
  EXPECT_EQ(q->minimum(), 0);
  EXPECT_EQ(q->maximum(), 0);  // Qt's busy indicator
}

// The masks the value fields of the program pass: digits only, at most as
// many as the mask has places, the decimal mark fixed in place; a whole
// number typed reads as typed, without the mark.
struct MaskCase {
  // One mask, the keys typed, and the text the field must then hold. The display test below skips
  // the typed part and sets the expected text directly.
  const char* mask;
  const char* typed;
  const char* text;
};

class MaskTest : public ui_env::UiTest, public ::testing::WithParamInterface<MaskCase> {};

TEST_P(MaskTest, RefusesLettersAndExtraDigits) {
  auto form = fw::NewWindow<Form>();
  form->Show();
  ProcessEvents();
  // The mask goes on the name field, which has none from the form's constructor, so each case
  // starts from a field without one.
  form->name->SetMask(GetParam().mask);
  form->name->SetFocus();
  fw::testing::Type(*form, GetParam().typed);
  EXPECT_EQ(form->name->Text(), GetParam().text);
}

// Worked cases: in "9.999" the fourth decimal of 0.3127 is refused, which gives 0.312. In "99.9"
// the typed 123 fills both whole places and its last digit goes behind the mark, giving 12.3. In
// "999.9" a plain 120 reads without a mark.
INSTANTIATE_TEST_SUITE_P(ValueFields, MaskTest,
                         ::testing::Values(MaskCase{"9999", "1a2b", "12"}, MaskCase{"9999", "123456", "1234"},
                                           MaskCase{"99999", "x10000y", "10000"}, MaskCase{"99999", "-5", "5"},
                                           MaskCase{"9.9", "a2.4", "2.4"}, MaskCase{"9.999", "0.3127", "0.312"},
                                           MaskCase{"9999.9", "12", "12"}, MaskCase{"99.9", "2.2", "2.2"},
                                           MaskCase{"99.99", "0.505", "0.50"}, MaskCase{"99.9", "123", "12.3"},
                                           MaskCase{"999.9", "120", "120"}, MaskCase{"999.9", "1205", "120.5"}));

// A number mask shows what the field holds, whole numbers without their
// mark and no gap for a place left empty: what the user sees is the text.
TEST_P(MaskTest, ShowsTheTextWithoutTheMasksGaps) {
  auto form = fw::NewWindow<Form>();
  form->Show();
  ProcessEvents();
  form->name->SetMask(GetParam().mask);
  form->name->SetText(GetParam().text);
  EXPECT_EQ(form->name->Text(), GetParam().text);
  // In Qt displayText is what the user sees, and it could show a mask's blanks where Text leaves
  // them out. Comparing both with the same expected text rules out such gaps.
  EXPECT_EQ(static_cast<QLineEdit*>(form->name->native())->displayText().toStdString(), GetParam().text);
}

// The cast to a reference throws std::bad_cast when the current input service is not the scripted
// one, so tests that use this need the scripted services to be in place.
fw::ScriptedServices& Scripted() { return dynamic_cast<fw::ScriptedServices&>(fw::InputState()); }

// A mask of digit places edits as a plain field: a digit goes in at the
// caret, the others move aside, and a full field takes no more.
TEST_F(ControlsTest, ADigitMaskInsertsAtTheCaret) {
  auto form = fw::NewWindow<Form>();
  form->Show();
  ProcessEvents();
  fw::TextField& field = *form->name;
  field.SetMask("999");
  field.SetFocus();
  // The caret starts at the end and moves left by the given count. With "25" and one move it
  // stands between the digits, so a typed 0 gives 205; with two moves a 3 goes in front and gives
  // 325. The cases with 255 are full and must not change.
  const struct {
    const char* text;
    int lefts;  // caret moves left from the end
    const char* typed;
    const char* result;
  } cases[] = {{"25", 0, "5", "255"}, {"25", 2, "3", "325"}, {"25", 1, "0", "205"},
               {"255", 0, "1", "255"}, {"255", 3, "9", "255"}, {"", 0, "4x2", "42"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " + " + c.typed);
    field.SetText(c.text);
    for (int i = 0; i < c.lefts; ++i) fw::testing::PressKey(*form, "\x1c");
    fw::testing::Type(*form, c.typed);
    EXPECT_EQ(field.Text(), c.result);
  }
  // Over a selection the digit replaces it; a paste is taken whole or not at all.
  field.SetText("255");
  field.SelectAll();
  fw::testing::Type(*form, "7");
  EXPECT_EQ(field.Text(), "7");
  // Behind the 7 these three digits would make four in a mask of three places, so the first paste
  // is refused as a whole. Once the 7 is selected it is replaced, and all three fit.
  Scripted().SetClipboardText("123");
  field.Paste();
  EXPECT_EQ(field.Text(), "7");
  field.SelectAll();
  field.Paste();
  EXPECT_EQ(field.Text(), "123");
}

TEST_F(ControlsTest, CopyCutAndPasteGoThroughTheClipboardServiceAndReportOnce) {
  auto form = fw::NewWindow<Form>();
  form->Show();
  ProcessEvents();
  fw::TextField& name = *form->name;
  // The form turns these reports off for this field; here every edit has to be seen. The list is
  // cleared after SetText, because a change from code is reported too.
  name.SetReportEveryKeystroke(true);
  name.SetText("Studio A");
  form->changes.clear();
  name.SelectAll();
  name.Copy();
  EXPECT_EQ(Scripted().ClipboardText(), "Studio A");
  name.Cut();
  EXPECT_EQ(name.Text(), "");
  Scripted().SetClipboardText("Desk");
  name.Paste();
  name.Paste();
  EXPECT_EQ(name.Text(), "DeskDesk");
  // Copy leaves no entry, while the cut and both pastes leave one each, however many characters
  // they carry.
  EXPECT_EQ(form->changes, (std::vector<std::string>{"name=", "name=Desk", "name=DeskDesk"}));
  // A paste goes in as typing does, and only whole: when the mask refuses
  // one of its characters the field stays as it was.
  form->gamma->SetText("");
  // The mask is "9.9", so these fail for different reasons: a letter behind a good digit, a minus
  // sign, a decimal too many, and letters alone. None may leave a part of itself behind.
  for (const char* refused : {"7x", "-5", "2.25", "abc"}) {
    Scripted().SetClipboardText(refused);
    form->gamma->SelectAll();
    form->gamma->Paste();
    EXPECT_EQ(form->gamma->Text(), "") << refused;
  }
  Scripted().SetClipboardText("7");
  form->gamma->SelectAll();
  form->gamma->Paste();
  // One digit is taken, and the mask's fixed mark follows it, just as when typing.
  EXPECT_EQ(form->gamma->Text(), "7.");
  form->gamma->SetText("2.2");
  Scripted().SetClipboardText("2.25");
  form->gamma->SelectAll();
  form->gamma->Paste();
  EXPECT_EQ(form->gamma->Text(), "2.2");
  EXPECT_EQ(form->gamma->SelectedText(), "2.2") << "the selection is kept";
  Scripted().SetClipboardText("1.8");
  // There is no new SelectAll here: the selection survived the refused paste, so this one replaces
  // the old 2.2.
  form->gamma->Paste();
  EXPECT_EQ(form->gamma->Text(), "1.8");
  name.SetPassword(true);
  name.SelectAll();
  name.Copy();
  // Copying from a password field leaves the clipboard alone, so it still holds the text from
  // before.
  EXPECT_EQ(Scripted().ClipboardText(), "1.8");
  // A one-line field takes no line breaks or other control characters.
  name.SetPassword(false);
  name.SetText("");
  Scripted().SetClipboardText("a\r\nb\tc\x7f");
  name.Paste();
  EXPECT_EQ(name.Text(), "abc");
  // The line break is dropped before the mask judges the text. Otherwise this paste would be
  // refused whole, like the ones with a letter above.
  Scripted().SetClipboardText("1\n");
  form->gamma->SetText("");
  form->gamma->SelectAll();
  form->gamma->Paste();
  EXPECT_EQ(form->gamma->Text(), "1.");
}

TEST_F(ControlsTest, CommandWithALetterReachesTheKeyHandlerAsTheLetter) {
  auto form = fw::NewWindow<Form>();
  form->Show();
  ProcessEvents();
  std::vector<std::string> keys;
  // Returning true marks the key as handled, so neither the select-all nor the paste that a text
  // field ties to these two keys takes place.
  form->name->onKeyDown = [&](const std::string& key) {
    keys.push_back(key);
    return true;
  };
  form->name->SetText("abc");
  form->name->SetFocus();
  fw::testing::PressKey(*form, "a", true);
  fw::testing::PressKey(*form, "v", true);
  EXPECT_EQ(keys, (std::vector<std::string>{"a", "v"}));
  EXPECT_EQ(form->name->SelectedText(), "");  // taken by the handler, not the field's own select-all
}

// Keys that come to a window which is not the active one (another window is,
// or none) go to that window's focused field through the field's key
// handler, as in the active window: what the handler refuses is not typed.
TEST_F(ControlsTest, KeysToAWindowThatIsNotActiveReachItsFieldsKeyHandler) {
  auto form = fw::NewWindow<Form>();
  form->Show();
  ProcessEvents();
  // Lets the digits through and claims each other key as handled. The size check comes first, so a
  // key given by an empty or longer text is never read as a digit.
  form->name->onKeyDown = [](const std::string& key) { return !(key.size() == 1 && key[0] >= '0' && key[0] <= '9'); };
  form->name->SetFocus();
  auto other = fw::NewWindow<Form>();
  const struct {
    const char* what;
    std::function<void()> elsewhere;
  } cases[] = {
      {"no window active", [&] { fw::testing::Deactivate(*form); }},
      {"another window active", [&] {
         other->Show();
         other->name->SetFocus();
         ProcessEvents();
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    form->name->SetText("");
    c.elsewhere();
    // The case proves nothing if the form is still the active window, so the test stops here
    // instead of passing by accident.
    ASSERT_FALSE(form->Active());
    fw::testing::Type(*form, "a1b2");
    EXPECT_EQ(form->name->Text(), "12");
    EXPECT_EQ(other->name->Text(), "");
    // Makes the form active again, so that the next case starts from the same state and its own
    // step is what takes the activity away.
    fw::testing::Activate(*form);
  }
}

TEST_F(ControlsTest, FormattedTextShapesNumbersByTheFormat) {
  auto& field = board->Add<fw::TextField>("value", 10, 240, 80, 24);
  EXPECT_EQ(field.FormattedText(), "");
  field.SetText("2.456");
  EXPECT_EQ(field.FormattedText(), "2.456");  // no format
  field.SetFormat("0.00");
  // The format rounds to its decimal places: 2.456 becomes 2.46. A text that is no number comes
  // back unchanged, and the field's own text is not touched by formatting.
  EXPECT_EQ(field.FormattedText(), "2.46");
  field.SetText("abc");
  EXPECT_EQ(field.FormattedText(), "abc");
  field.SetText("-3");
  EXPECT_EQ(field.FormattedText(), "-3.00");
  EXPECT_EQ(field.Text(), "-3");
}

TEST_F(ControlsTest, AFieldWithoutFocusRingDrawsNoFrame) {
  auto& field = board->Add<fw::TextField>("bare", 10, 240, 80, 24);
  auto* q = static_cast<QLineEdit*>(field.native());
  EXPECT_TRUE(q->hasFrame());
  field.SetAllowFocusRing(false);
  // Turning the focus ring off also removes the frame of the Qt field, so the two settings are
  // checked together.
  EXPECT_FALSE(field.AllowFocusRing());
  EXPECT_FALSE(q->hasFrame());
}

// Containers: their controls' openings, coordinates and desktop positions.
class Inner : public fw::ContainerControl {
 public:
  // The label's handler and the container's own opening event write to the same list, whose order
  // then shows which of them opened first.
  Inner() {
    auto& l = Add<fw::Label>("label", 5, 7, 50, 20);
    l.onOpening = [this] { opened.push_back("label"); };
  }
  std::vector<std::string> opened;

 protected:
  void Event_Opening() override { opened.push_back("inner"); }
};

class Outer : public fw::ContainerControl {
 public:
  // Adds the inner container while the outer one is still under construction. Opening and desktop
  // positions therefore have to work through two levels.
  Outer() { inner = &Add<Inner>("inner", 20, 30, 100, 60); }
  Inner* inner;
};

TEST_F(ControlsTest, ContainersOpenTheirControlsFirstAndAddTheirPositionsToTheDesktopPosition) {
  auto& outer = board->Add<Outer>("outer", 100, 200, 200, 90);  // embedded into an open window
  EXPECT_EQ(outer.inner->opened, (std::vector<std::string>{"label", "inner"}));
  fw::Control* label = outer.inner->FindControl("label");
  EXPECT_EQ(label->Host(), outer.inner);
  EXPECT_EQ(label->TrueWindow(), board.get());
  // The window's left edge, the two containers' and the label's own position add up to 165. The
  // same sum for the top gives 277.
  EXPECT_EQ(label->DesktopLeft(), 40 + 100 + 20 + 5);
  EXPECT_EQ(label->DesktopTop(), 40 + 200 + 30 + 7);
  // The other way in: a container built on its own and embedded later. It opens at that moment,
  // with its label first, exactly like one made through Add.
  auto standalone = std::make_unique<Inner>();
  fw::ContainerControl& embedded = fw::EmbedWithin(std::move(standalone), *board, "late", 0, 0, 60, 40);
  EXPECT_EQ(static_cast<Inner&>(embedded).opened, (std::vector<std::string>{"label", "inner"}));
  EXPECT_EQ(board->FindControl("late"), &embedded);
}

TEST_F(ControlsTest, AContainersShownAreaCutsItAndItsControls) {
  struct Filled : fw::ContainerControl {
    Filled() {
      auto& fill = Add<fw::Rectangle>("fill", 0, 0, 60, 40);
      fill.SetFillColor(fw::RGB(255, 0, 255));
      // Without a border the whole box has the fill colour, so a pixel that is not magenta can
      // only mean that the box is cut off there.
      fill.SetBorderThickness(0);
    }
  };
  auto& box = board->Add<Filled>("box", 320, 240, 60, 40);
  const fw::Color magenta = fw::RGB(255, 0, 255);
  // Events are processed before the pixel is read, because a new shown area takes effect on screen
  // with the next repaint. The y of 260 is the middle of the box.
  auto shows = [&](int x) {
    ProcessEvents();
    return fw::testing::PixelAt(*board, 320 + x, 260) == magenta;
  };
  EXPECT_TRUE(shows(5));
  // The area is given in the box's own coordinates: x from 20 up to 40 stays visible. So 25 shows,
  // while 5 and 45 are cut off.
  box.SetShownArea(fw::Rect{20, 0, 20, 40});
  EXPECT_FALSE(shows(5));
  EXPECT_TRUE(shows(25));
  EXPECT_FALSE(shows(45));
  box.SetShownArea(fw::Rect{30, 0, 0, 40});  // nothing, and still visible
  EXPECT_FALSE(shows(25));
  EXPECT_FALSE(shows(30));
  EXPECT_TRUE(box.Visible());
  // No area means no cut, which differs from the empty area above, where nothing at all was drawn.
  box.SetShownArea(std::nullopt);
  EXPECT_TRUE(shows(5));
  EXPECT_TRUE(shows(45));
  EXPECT_FALSE(box.ShownArea());
}

TEST_F(ControlsTest, AControlAddedToAnOpenWindowOpensAtOnceAndOnlyOnce) {
  struct Opened : fw::Label {
    int openings = 0;
    void Event_Opening() override { ++openings; }
  };
  auto& late = board->Add<Opened>("late", 10, 240, 80, 20);
  // The window is open already, so the control opens within Add itself, before the reference comes
  // back. Hiding and showing the window later must not open it again.
  EXPECT_EQ(late.openings, 1);
  board->Hide();
  board->Show();
  ProcessEvents();
  EXPECT_EQ(late.openings, 1);
}

TEST_F(ControlsTest, LockedControlsFollowTheWindowsSize) {
  auto& right = board->Add<fw::PushButton>("right", 300, 250, 80, 24);
  // Locked to the right and bottom edges alone, the button keeps its size and moves by the
  // window's growth: 100 to the right and 50 down.
  right.SetLocks(false, false, true, true);
  auto& wide = board->Add<fw::Label>("wide", 10, 250, 200, 20);
  // Locked to both the left and right edges, the label keeps its position and gains the window's
  // 100 in width. Its top stays at 250 because the bottom is not locked.
  wide.SetLocks(true, true, true, false);
  board->SetBounds({40, 40, 500, 350});
  EXPECT_EQ(right.Bounds(), (fw::Rect{400, 300, 80, 24}));
  EXPECT_EQ(wide.Bounds(), (fw::Rect{10, 250, 300, 20}));
}

TEST_F(ControlsTest, LabelsHTMLViewersAndShapesShowWhatTheyAreGiven) {
  auto& label = board->Add<fw::Label>("caption", 10, 230, 150, 40);
  label.SetText("Update 42 / 100");
  label.SetMultiline(true);
  label.SetTextColor(fw::RGB(0, 128, 0));
  auto& html = board->Add<fw::HTMLViewer>("html", 200, 180, 190, 110);
  html.LoadPage("<h1>Help</h1><p>Place the <b>sensor</b>.</p>");
  // Text gives the page as read: the tags are gone, and the heading and the paragraph stand on
  // lines of their own.
  EXPECT_EQ(html.Text(), "Help\nPlace the sensor.");
  auto& rect = board->Add<fw::Rectangle>("rect", 170, 230, 20, 20);
  rect.SetFillColor(fw::RGB(255, 0, 255));
  rect.SetBorderThickness(0);
  label.SetCursor(fw::MouseCursor::FingerPointer);
  EXPECT_EQ(static_cast<QWidget*>(label.native())->cursor().shape(), Qt::PointingHandCursor);
  ProcessEvents();
  // The point is the centre of the rectangle, which is 20 wide and high at (170, 230).
  EXPECT_EQ(fw::testing::PixelAt(*board, 180, 240), fw::RGB(255, 0, 255));
  const test_world::TempPath grab("fw-controls.png");
  EXPECT_TRUE(fw::testing::GrabToPNG(*board, grab));
}

TEST_F(ControlsTest, TheLoupeCursorsAreDrawnPicturesThatTheControlReports) {
  auto& canvas = board->Add<fw::Label>("view", 10, 10, 100, 100);  // any control
  auto* widget = static_cast<QWidget*>(canvas.native());
  QImage last;
  for (fw::MouseCursor c : {fw::MouseCursor::MagnifierPlus, fw::MouseCursor::MagnifierMinus}) {
    canvas.SetCursor(c);
    EXPECT_EQ(canvas.Cursor(), c);
    // The picture read below exists only for a cursor made from a bitmap, so the test stops here
    // if Qt reports a standard shape.
    ASSERT_EQ(widget->cursor().shape(), Qt::BitmapCursor);
    const QImage image = widget->cursor().pixmap().toImage();
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.pixelColor(9, 9).alpha(), 255) << "the centre of the loupe carries its sign";
    // In the first pass this compares with a null image and always holds. The comparison that
    // counts is the second, minus against plus.
    EXPECT_NE(image, last) << "plus and minus differ";
    last = image;
  }
  canvas.SetCursor(fw::MouseCursor::OpenHand);
  EXPECT_EQ(widget->cursor().shape(), Qt::OpenHandCursor);
}

TEST_F(ControlsTest, HTMLViewersReportTheLinkUnderTheMouseAndScroll) {
  auto& html = board->Add<fw::HTMLViewer>("html", 10, 10, 200, 60);
  std::string page = "<p><a href=\"https://a.example/x\">link</a> text</p>";
  // Forty paragraphs are far more than a view 60 high can show, so there is something to scroll at
  // the end of the test.
  for (int i = 0; i < 40; ++i) page += "<p>line</p>";
  html.LoadPage(page);
  std::vector<std::string> hovered;
  html.onLinkHovered = [&](const std::string& url) { hovered.push_back(url); };
  EXPECT_TRUE(html.HasBorder());
  html.SetHasBorder(false);
  auto* browser = static_cast<QTextBrowser*>(html.native());
  EXPECT_EQ(browser->frameShape(), QFrame::NoFrame);
  ProcessEvents();
  // Checks first that the link really lies at this point, so that a missing report cannot be
  // confused with a different page layout.
  ASSERT_EQ(browser->anchorAt(QPoint(12, 10)).toStdString(), "https://a.example/x");
  fw::testing::MouseMoveTo(html, 12, 10);
  fw::testing::MouseMoveTo(html, 12, 40);
  // Leaving the link is reported too, with an empty address, so a handler can clear what it
  // showed.
  EXPECT_EQ(hovered, (std::vector<std::string>{"https://a.example/x", ""}));
  html.SetScrollPosition(100000);
  // A position past the end is clamped to the scroll bar's maximum. The next check makes sure that
  // this maximum is not just 0.
  EXPECT_EQ(html.ScrollPosition(), browser->verticalScrollBar()->maximum());
  EXPECT_GT(html.ScrollPosition(), 0);
  html.SetScrollPosition(0);
  EXPECT_EQ(html.ScrollPosition(), 0);
}

TEST_F(ControlsTest, LabelsBreakLinesAtCarriageReturns) {
  auto& label = board->Add<fw::Label>("lines", 10, 10, 150, 80);
  label.SetMultiline(true);
  label.SetText("one\r\rtwo\r\nthree\rfour");
  EXPECT_EQ(label.Text(), "one\r\rtwo\r\nthree\rfour");
  // Text returns the line ends as they were given; just the Qt label gets them turned into line
  // feeds. A pair of carriage return and line feed counts as one break, and two carriage returns
  // leave an empty line.
  EXPECT_EQ(static_cast<QLabel*>(label.native())->text().toStdString(), "one\n\ntwo\nthree\nfour");
}

}  // namespace

// --- the pointer entering and leaving controls ------------------------------------------

namespace {

// The two members log and name have to be set before the pointer can reach the shape, since the
// enter and exit events use the log without a null check.
struct Shape : fw::Rectangle {
  std::vector<std::string>* log = nullptr;
  std::string name;
  // What the mouse-down event returns. The press test runs with both values, because crossings
  // must be reported whether or not the shape keeps the press.
  bool keepPress = false;
  void Event_MouseEnter() override { log->push_back("enter " + name); }
  void Event_MouseExit() override { log->push_back("exit " + name); }
  bool Event_MouseDown(int, int) override { return keepPress; }
};

class PointerTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    // Fills both members through their addresses. The shapes span 150 to 230 and 260 to 340
    // across, so a gap of 30 lies between them, and moving from one to the other has to report an
    // exit and an enter.
    for (auto [shape, name, left] : {std::tuple{&a, "a", 150}, std::tuple{&b, "b", 260}}) {
      *shape = &board->Add<Shape>(name, left, 150, 80, 60);
      (*shape)->log = &log;
      (*shape)->name = name;
    }
    fw::testing::MoveMouse(*board, 5, 290);  // over nothing
    // Adding the shapes or moving the pointer away may have left entries; each test counts from a
    // pointer that is over neither shape.
    log.clear();
  }
  // The board's content point of a shape's point.
  void MoveTo(Shape& s, int x, int y) { fw::testing::MoveMouse(*board, s.Left() + x, s.Top() + y); }
  // Apart from the board's own log, which goes on recording the other controls, so clicks and
  // crossings do not mix.
  std::vector<std::string> log;
  Shape* a = nullptr;
  Shape* b = nullptr;
};

TEST_F(PointerTest, EachCrossingIsReportedOnce) {
  MoveTo(*a, 10, 10);
  MoveTo(*a, 40, 30);
  MoveTo(*b, 10, 10);
  fw::testing::MoveMouse(*board, 5, 290);
  EXPECT_EQ(log, (std::vector<std::string>{"enter a", "exit a", "enter b", "exit b"}));
}

TEST_F(PointerTest, LeavingAndComingBackDuringAPressIsReportedAsItHappens) {
  for (bool keep : {false, true}) {
    a->keepPress = keep;
    MoveTo(*a, 10, 10);
    fw::testing::MousePress(*a, 10, 10);
    // The shape is 80 wide, so x 120 lies outside it. The exit has to be reported now, and not
    // when the button is released.
    fw::testing::MouseMoveTo(*a, 120, 10);  // out, button held
    EXPECT_EQ(log, (std::vector<std::string>{"enter a", "exit a"})) << "keep " << keep;
    fw::testing::MouseMoveTo(*a, 20, 20);  // back in
    fw::testing::MouseRelease(*a, 20, 20);
    ProcessEvents();
    // The release inside the shape must not add a second enter for a pointer that has already come
    // back.
    EXPECT_EQ(log, (std::vector<std::string>{"enter a", "exit a", "enter a"})) << "keep " << keep;

    // Released away: the exit seen during the press is not repeated.
    fw::testing::MousePress(*a, 20, 20);
    // This time the pointer leaves downwards, to 100 in a shape 60 high, and the button is
    // released out there.
    fw::testing::MouseMoveTo(*a, 20, 100);
    fw::testing::MouseRelease(*a, 20, 100);
    ProcessEvents();
    fw::testing::MoveMouse(*board, 5, 290);
    EXPECT_EQ(log, (std::vector<std::string>{"enter a", "exit a", "enter a", "exit a"})) << "keep " << keep;
    // The pointer is outside again and the log is empty, so the second pass starts under the same
    // conditions as the first.
    log.clear();
  }
}

}  // namespace

namespace {

class RichBoard : public fw::Window {
 public:
  RichBoard() {
    SetBounds({50, 50, 400, 300});
    label = &Add<fw::RichLabel>("label", 10, 10, 200, 100);
  }
  fw::RichLabel* label;
};

TEST_F(ControlsTest, ARichLabelShowsItsRunsAsCharactersAndMeasuresItsHeight) {
  auto w = fw::NewWindow<RichBoard>();
  w->Show();
  fw::RichLabel& l = *w->label;
  // A label without runs takes no height at all, not that of an empty line.
  EXPECT_EQ(l.HeightForWidth(200), 0);
  const fw::Font big{"System", 24, true};
  // The text looks like markup on purpose: it has to come back character for character, which
  // shows that it is not read as HTML.
  l.SetRuns({{"<b>x</b> <img src=\"a.png\"> ", fw::Font{"System", 14}}, {"bold", big, true}});
  EXPECT_EQ(l.Text(), "<b>x</b> <img src=\"a.png\"> bold");
  ASSERT_EQ(l.Runs().size(), 2u);
  EXPECT_TRUE(l.Runs()[1].strikethrough);
  const double one = l.HeightForWidth(1000);
  EXPECT_GT(one, 24);  // one line in the tallest font
  EXPECT_LT(one, 48);
  // At a width of 60 the text needs at least two lines of this height. The 1 taken off leaves room
  // for rounding.
  EXPECT_GT(l.HeightForWidth(60), 2 * one - 1);  // wrapped at a narrow width
  l.SetRuns({{"a\nb\nc", std::nullopt}});
  const double three = l.HeightForWidth(1000);
  l.SetRuns({{"a", std::nullopt}});
  // Line feeds inside a run start new lines, so three letters on lines of their own measure three
  // times the height of one.
  EXPECT_NEAR(three, 3 * l.HeightForWidth(1000), 0.5);
}

// Thousands of runs in one line, or over many, lay out as the same text in
// one run: strike-through changes no measure.
TEST_F(ControlsTest, ARichLabelOfManyRunsMeasuresAsOneRunOfTheirText) {
  auto w = fw::NewWindow<RichBoard>();
  w->Show();
  fw::RichLabel& l = *w->label;
  const fw::Font font{"System", 14};
  // The pieces cover three layouts: words that wrap at spaces, thousands of short lines, and a
  // single word of 6000 letters with no place to break.
  for (const std::string piece : {"ab ", "ab\n", "a"}) {
    std::vector<fw::TextRun> runs;
    std::string text;
    for (int i = 0; i < 6000; ++i) {
      // Striking through every second run keeps neighbours different, so they cannot simply be
      // taken for one run.
      runs.push_back({piece, font, i % 2 == 1});
      text += piece;
    }
    l.SetRuns(runs);
    const double many = l.HeightForWidth(200);
    EXPECT_EQ(l.Text(), text);
    l.SetRuns({{text, font}});
    // Both heights are compared exactly, without a tolerance. The first has to be measured before
    // SetRuns replaces the many runs with one.
    EXPECT_EQ(many, l.HeightForWidth(200)) << piece;
    // Guards against a match without meaning, such as two heights of 0.
    EXPECT_GT(many, 40) << piece;
  }
}

}  // namespace

namespace {

// A rectangle and a canvas take file drops as a list does: the files of
// their accepted types and, once asked, folders reach DropObject in the order
// dragged, through the window system's drag path; a drag of nothing accepted
// is refused.
class DropBoard : public fw::Window {
 public:
  DropBoard() {
    SetBounds({60, 60, 400, 300});
    rect = &Add<fw::Rectangle>("rect", 10, 10, 150, 150);
    canvas = &Add<fw::Canvas>("canvas", 200, 10, 150, 150);
  }
  fw::Rectangle* rect;
  fw::Canvas* canvas;
};

TEST_F(ControlsTest, ARectangleAndACanvasTakeDroppedFilesOfTheirTypesAndFolders) {
  TempDir dir;
  // The upper-case ending of b.NEF is there to meet the type given as ".nef" below.
  for (const char* name : {"a.jpg", "b.NEF", "c.txt"}) {
    auto out = fw::TextOutputStream::Create(fw::FolderItem(dir.File(name)));
    out->Write("x");
    out->Close();
  }
  fw::FolderItem(dir.File("sub")).CreateFolder();
  auto w = fw::NewWindow<DropBoard>();
  w->Show();
  ProcessEvents();
  // Makes a drop handler that adds one list of names per drop. It keeps a reference to the vector
  // it fills, so the number of entries also tells how often the handler ran.
  auto names = [](std::vector<std::vector<std::string>>& into) {
    return [&into](const std::vector<fw::FolderItem>& items) {
      std::vector<std::string> got;
      for (const fw::FolderItem& item : items) got.push_back(item.Name());
      into.push_back(got);
    };
  };
  std::vector<std::vector<std::string>> rectDrops, canvasDrops;
  w->rect->onDropObject = names(rectDrops);
  w->canvas->onDropObject = names(canvasDrops);
  // The order differs from that of the names and of their creation, so a sorted result would be
  // noticed.
  const std::vector<std::string> all{dir.File("b.NEF"), dir.File("sub"), dir.File("c.txt"), dir.File("a.jpg")};
  fw::testing::DropFiles(*w->rect, all);  // no type accepted yet
  // A type may be given with or without its dot and in either case: ".nef" admits b.NEF, and "JPG"
  // admits a.jpg.
  w->rect->AcceptFileDrop(".nef");
  w->rect->AcceptFileDrop("JPG");
  w->rect->AcceptFolderDrop();
  w->canvas->AcceptFileDrop("jpg");
  w->canvas->AcceptFolderDrop();
  fw::testing::DropFiles(*w->rect, all);
  fw::testing::DropFiles(*w->canvas, all);
  // Nothing in this drag is accepted, so the handler must not run, not even with an empty list.
  // Together with the drop made before a type was set, that leaves one entry in rectDrops.
  fw::testing::DropFiles(*w->rect, {dir.File("c.txt")});
  EXPECT_EQ(rectDrops, (std::vector<std::vector<std::string>>{{"b.NEF", "sub", "a.jpg"}}));
  EXPECT_EQ(canvasDrops, (std::vector<std::vector<std::string>>{{"sub", "a.jpg"}}));
}

// A wrapped label's tab columns become a table whose cells still read as
// the plain characters given; a one-line label keeps its tabs as text.
TEST_F(ControlsTest, AWrappedLabelShowsItsTabsAsColumnsOfPlainText) {
  auto& label = board->Add<fw::Label>("legend", 10, 10, 150, 80);
  // The first line holds characters with a meaning in HTML. Once the label switches to a table
  // they have to be escaped, or "<b>" would vanish as a tag.
  label.SetText("\t<b>&\ta description long enough to wrap in the label\n\nnone");
  auto* native = static_cast<QLabel*>(label.native());
  EXPECT_EQ(native->textFormat(), Qt::PlainText);
  label.SetMultiline(true);
  EXPECT_EQ(native->textFormat(), Qt::RichText);
  QTextDocument shown;
  // Reading the table back through a text document gives the characters a user would see, whatever
  // markup the label chose for its columns.
  shown.setHtml(native->text());
  const std::string plain = shown.toPlainText().toStdString();
  EXPECT_NE(plain.find("<b>&"), std::string::npos) << plain;
  EXPECT_NE(plain.find("a description long enough to wrap in the label"), std::string::npos) << plain;
  EXPECT_NE(plain.find("none"), std::string::npos) << plain;
  // The label is still multiline here. Without a tab it needs no table, so it goes back to plain
  // text and hands the string to Qt unchanged.
  label.SetText("no tabs");
  EXPECT_EQ(native->textFormat(), Qt::PlainText);
  EXPECT_EQ(native->text().toStdString(), "no tabs");
}

}  // namespace
