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

namespace {

class FieldWindow : public fw::Window {
 public:
  FieldWindow() {
    SetBounds({100, 100, 300, 120});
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
  fw::testing::MoveMouse(*window, 280, 100);
  fw::testing::MoveMouse(*window, 30, 30);
  EXPECT_EQ(entered, 1);

  field.SetText("abc");
  field.SetFocus();
  field.SelectAll();
  services_->modifiers.control = true;
  fw::testing::PressKey(*window, "x", true);
  EXPECT_EQ(field.Text(), "");
  EXPECT_EQ(services_->ClipboardText(), "abc");
  std::vector<std::string> keys;
  field.onKeyDown = [&](const std::string& key) {
    keys.push_back(key);
    return key == "v";  // the instance keeps the paste
  };
  fw::testing::PressKey(*window, "v", true);
  EXPECT_EQ(field.Text(), "");
  services_->modifiers.control = false;
  fw::testing::PressKey(*window, "v", false);  // the instance sees every key first
  EXPECT_EQ(keys, (std::vector<std::string>{"v", "v"}));
  window->Close();
}

}  // namespace
