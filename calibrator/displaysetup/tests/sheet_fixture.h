// The sheets' test world: the chooser's world with a window on the main
// display over which a sheet content is shown, every record it raises kept,
// keys and pixels through the window.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "chooser_env.h"
#include "fw/ui_testing.h"
#include "toolkit/modal.h"

namespace sheet_fixture {

class Sheets : public chooser_env::ChooserTest {
 protected:
  // Shows the content over a window, keeping every record it raises; the
  // content is left with the keyboard focus, as its openers leave it.
  template <class Content>
  Content& Show(std::unique_ptr<Content> made) {
    window = fw::NewWindow<TavrelUI::OmbrixWindow>();
    window->SetBounds(fw::Rect{100, 100, 700, 560});
    window->Show();
    fw::testing::ProcessEvents();
    Content& content = *made;
    made->onOnAction = [this](const fw::JSONItem& result) { records.push_back(result.ToString()); };
    sheet = TavrelUI::OmbrixModal::ShowIn(std::make_unique<TavrelUI::OmbrixModal>(std::move(made)), window.get());
    content.SetFocus();
    Slide();
    shown = &content;
    return content;
  }
  void Press(const std::string& key) {
    fw::testing::PressKey(*window, key);
    fw::testing::ProcessEvents();
  }
  // The key with the Command key held.
  void PressCommand(const std::string& key) {
    services_->modifiers.control = true;
    fw::testing::PressKey(*window, key, true);
    services_->modifiers.control = false;
    fw::testing::ProcessEvents();
  }
  // The pointer away from every control, so that none is drawn hovered.
  void PointerAway() {
    fw::testing::MoveMouse(*window, window->Width() - 1, window->Height() - 1);
    fw::testing::ProcessEvents();
  }
  // A pixel of the window at a point of a control of the shown content.
  fw::Color PixelOf(const fw::Control& control, int x, int y) {
    PointerAway();
    return fw::testing::PixelAt(*window, shown->Left() + control.Left() + x, shown->Top() + control.Top() + y);
  }
  void CloseSheet() {
    if (sheet) sheet->Close();
    sheet = nullptr;
    Slide();
  }
  std::vector<std::string> TakeRecords() { return std::exchange(records, {}); }

  TavrelUI::OmbrixModal* sheet = nullptr;
  TavrelUI::OmbrixModalContainer* shown = nullptr;
  std::vector<std::string> records;
};

}  // namespace sheet_fixture
