// The main application's copy of the clipboard field: entering it raises the
// instance's MouseEnter; the clipboard keys are the field's own unless the
// instance's KeyDown takes them first.
#include "dialogs/CopyPasteTextField.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs_test/dialog_env.h"
#include "fw/ui_testing.h"
#include "fw/window.h"
#include "globals/AppInterface.h"
#include "globals/ClassicColours.h"

namespace {

class FieldWindow : public fw::Window {
 public:
  FieldWindow() {
    SetBounds({100, 100, 300, 120});
    // The field covers x from 20 to 220 and y from 20 to 44. The tests rely on this: (30, 30) is
    // inside it and (280, 100) outside. The pointer is for use only while the window is held.
    field = &Add<CopyPasteTextField>("field", 20, 20, 200, 24);
  }
  CopyPasteTextField* field;
};

using CopyPasteFieldTest = dialogs_test::DialogTest;

TEST_F(CopyPasteFieldTest, EnteringRaisesTheInstancesEventAndTheClipboardKeysAreHandled) {
  auto window = fw::NewWindow<FieldWindow>();
  window->Show();
  fw::testing::ProcessEvents();
  CopyPasteTextField& field = *window->field;
  int entered = 0;
  field.onMouseEnter = [&] { ++entered; };
  // The mouse is first put outside the field, so that the second move is a crossing of its edge
  // and counts as one entry.
  fw::testing::MoveMouse(*window, 280, 100);
  fw::testing::MoveMouse(*window, 30, 30);
  EXPECT_EQ(entered, 1);

  field.SetText("abc");
  field.SetFocus();
  field.SelectAll();
  // The held key is state of the fake services and lasts until it is cleared; the plain v further
  // down needs it off.
  services_->modifiers.control = true;
  fw::testing::PressKey(*window, "x", true);
  EXPECT_EQ(field.Text(), "");
  EXPECT_EQ(services_->ClipboardText(), "abc");
  std::vector<std::string> keys;
  // Returning true keeps the key from the field, returning false lets the field handle it. The
  // handler is set after the cut, so the x is not among the recorded keys.
  field.onKeyDown = [&](const std::string& key) {
    keys.push_back(key);
    return key == "v";  // the instance keeps the paste
  };
  fw::testing::PressKey(*window, "v", true);
  // The clipboard still holds "abc" from the cut, so the empty field shows that the paste was
  // withheld and not that there was nothing to paste.
  EXPECT_EQ(field.Text(), "");
  services_->modifiers.control = false;
  fw::testing::PressKey(*window, "v", false);  // the instance sees every key first
  EXPECT_EQ(keys, (std::vector<std::string>{"v", "v"}));
  window->Close();
}

}  // namespace

namespace {

class WizardApp : public dialogs_test::FakeApp {
 public:
  // Null stands for no open wizard. The pointer does not own the window, so the test has to keep
  // it alive.
  fw::Window* wizard = nullptr;
  fw::Window* MainAppWindow() const override { return wizard; }
};

TEST_F(CopyPasteFieldTest, EnteringReportsToTheHelpOnlyWhileTheWizardIsOpenThenRaisesTheEvent) {
  WizardApp app;
  SetRunningApp(&app);
  auto wizard = fw::NewWindow<fw::Window>();
  auto window = fw::NewWindow<FieldWindow>();
  window->Show();
  fw::testing::ProcessEvents();
  CopyPasteTextField& field = *window->field;
  std::vector<std::string> order;
  // The hook is static and captures locals of this test, so it is cleared again before they go out
  // of scope.
  CopyPasteTextField::helpHook = [&](CopyPasteTextField& reported) {
    EXPECT_EQ(&reported, &field);
    order.push_back("help");
  };
  field.onMouseEnter = [&] { order.push_back("instance"); };
  // Leaves the field before entering it, so each call raises a fresh entry and can be repeated.
  auto enter = [&] {
    fw::testing::MoveMouse(*window, 280, 100);
    fw::testing::MoveMouse(*window, 30, 30);
  };
  enter();
  EXPECT_EQ(order, std::vector<std::string>{"instance"}) << "no wizard window: no help report";
  // Only the application's answer changes here. The wizard window existed before and is never
  // shown, so what decides is whether MainAppWindow returns a window.
  app.wizard = wizard.get();
  order.clear();
  enter();
  EXPECT_EQ(order, (std::vector<std::string>{"help", "instance"}));
  CopyPasteTextField::helpHook = nullptr;
  // The fixture's application goes back in before the local one is destroyed; otherwise the
  // running application would be a dangling pointer.
  SetRunningApp(&fakeApp_);
  window->Close();
  wizard->Close();
}

// The opening gives the field the classic colours and stays the field's
// own: an instance's Open handler is not called.
class OpenWatchedFieldWindow : public FieldWindow {
 public:
  // The base constructor has already made the field, so the handler is in place before the window
  // is shown. The counter is held by reference and must outlive the window.
  explicit OpenWatchedFieldWindow(int& opened) {
    field->onOpening = [&opened] { ++opened; };
  }
};

TEST_F(CopyPasteFieldTest, OpeningTakesTheClassicColoursAndIsNotRaisedToTheInstance) {
  int opened = 0;
  auto window = fw::NewWindow<OpenWatchedFieldWindow>(opened);
  window->Show();
  fw::testing::ProcessEvents();
  EXPECT_EQ(window->field->BackgroundColor(), ClassicColours::kLighterRect);
  EXPECT_EQ(window->field->TextColor(), ClassicColours::kText);
  EXPECT_EQ(opened, 0);
  // Asking for the special highlight changes nothing when text is selected.
  window->field->EnableSpecialHighlightColor(true);
  window->field->SetText("abc");
  window->field->SelectAll();
  fw::testing::ProcessEvents();
  EXPECT_EQ(window->field->BackgroundColor(), ClassicColours::kLighterRect);
  EXPECT_EQ(window->field->TextColor(), ClassicColours::kText);
  window->Close();
}

TEST_F(CopyPasteFieldTest, APasteLeavesOutControlCharactersAndCutWithoutSelectionIsUsedUp) {
  auto window = fw::NewWindow<FieldWindow>();
  window->Show();
  fw::testing::ProcessEvents();
  CopyPasteTextField& field = *window->field;
  field.SetFocus();
  services_->modifiers.control = true;
  services_->SetClipboardText("a\nb\tc");
  fw::testing::PressKey(*window, "v", true);
  // The line break and the tab are dropped and the text on both sides of them is kept.
  EXPECT_EQ(field.Text(), "abc");

  // Ctrl+X with nothing selected cuts nothing and still uses the key up.
  services_->SetClipboardText("kept");
  bool reachedWindow = false;
  // The assignment's value makes the handler return true, and the flag would record a cut that
  // went past the field to the window.
  window->AddMenuHandler("EditCut", [&] { return reachedWindow = true; });
  // The capital letter has to be taken as the cut key too.
  fw::testing::PressKey(*window, "X", true);
  EXPECT_EQ(field.Text(), "abc");
  EXPECT_EQ(services_->ClipboardText(), "kept");
  EXPECT_FALSE(reachedWindow);
  services_->modifiers.control = false;
  window->Close();
}

}  // namespace
