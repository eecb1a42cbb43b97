// The display-name prompt: the old name as a label and as the editable
// text, OK (default) and Cancel (Escape), movable modal on the display
// being worked on. DoModal shows it and answers which button ended it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "fw/controls.h"
#include "fw/window.h"

class RenameDisplay : public fw::Window {
  bool settingsApplied_;

 public:
  RenameDisplay();

  fw::Label& OldNameLabel;
  fw::TextField& NameField;
  fw::PushButton& OKButton;
  fw::PushButton& CancelButton;

  // Shows the prompt for `name` modally: 1 when the user pressed OK, 2 for
  // Cancel. The edited text comes back in `name` after either button.
  int64_t DoModal(std::string& name);

  static std::string kTitle(std::string_view language = {});
  // "Rename the display \"%1\":" with the old name for %1.
  static std::string kPrompt(std::string_view language = {});

 protected:
  void Event_Opening() override;
  void Event_Paint(fw::Graphics& g, const std::vector<fw::Rect>& areas) override;

 private:
  bool ApplySettings();
  int64_t answer_ = 2;
};
