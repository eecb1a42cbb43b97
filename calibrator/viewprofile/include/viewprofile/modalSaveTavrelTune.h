// The save-tuning sheet: the tune controls hold changes that are not saved.
// "Yes" raises OnAction with exactly {"action": true}, "No" with exactly
// {"action": false}. Once shown, "Yes" has the keyboard focus, so Return
// answers Yes through the button; Escape answers nothing. One sheet answers
// once: a second press while the opener closes it (a double key press, a
// click after Return) reaches nobody.
#pragma once

#include "fw/canvas.h"
#include "toolkit/question_content.h"

class modalSaveTavrelTune : public TavrelUI::QuestionContent {
 public:
  static constexpr int kWidth = 538, kHeight = 213;
  static constexpr int kButtonWidth = 100, kButtonHeight = 38;

  modalSaveTavrelTune();

  TavrelUI::OmbrixLabelContent& header() const { return headerLabel(); }
  // A transparent area under the header that frames the text; it draws nothing.
  fw::Canvas& canvasLabel() const { return *canvasLabel_; }
  TavrelUI::OmbrixLabelContent& content() const { return textLabel(); }
  TavrelUI::OmbrixButton& buttonOK() const { return confirmButton(); }
  TavrelUI::OmbrixButton& buttonCancel() const { return cancelButton(); }
  bool Answered() const { return answered_; }

 protected:
  void Event_Shown() override;
  void Event_OnAction(const fw::JSONItem& result) override;
  // The question takes neither key of its base: Return reaches the focused
  // button, Escape nothing.
  void Event_EnterKeyPressed() override {}
  void Event_EscapeKeyPressed() override {}

 private:
  fw::Canvas* canvasLabel_ = nullptr;
  bool answered_ = false;
};
