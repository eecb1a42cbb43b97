// The workflow's own sheets: the start-up checklist (modalStartup, in its
// own header), the notice that a profile was saved (modalProfileSaved) and
// the question whether to leave the save stage without saving, which resets
// the lookup tables (modalLUTsReset). Each answers its opener through
// OnAction and never closes itself.
#pragma once

#include "fw/json.h"
#include "toolkit/button.h"
#include "toolkit/containers.h"
#include "stages/modalStartup.h"

// The notice that the new profile has been written and is in use: one OK.
// OK, Return and Escape all raise OnAction with an empty object (no
// "action" key), once: presses after the first answer change nothing. The
// opener closes the sheet. OK takes the focus once the
// sheet is shown.
class modalProfileSaved : public TavrelUI::OmbrixModalContainer {
 public:
  static constexpr int kWidth = 402, kHeight = 241;

  modalProfileSaved();
  TavrelUI::OmbrixButton& buttonOK() const { return *buttonOK_; }

 protected:
  void Event_Shown() override;
  void Event_EnterKeyPressed() override;
  void Event_EscapeKeyPressed() override;

 private:
  void buttonOK_Pressed();
  TavrelUI::OmbrixButton* buttonOK_ = nullptr;
  bool answered_ = false;
};

// Leaving the save stage without saving throws the calibration away: OK
// raises OnAction with {"action": True}, Cancel with {"action": False}. OK
// takes the focus once the sheet is shown, so the keys a focused button
// takes (Return, Enter, Space) confirm; Escape does nothing here. Only the
// first answer counts.
class modalLUTsReset : public TavrelUI::OmbrixModalContainer {
 public:
  static constexpr int kWidth = 538, kHeight = 213;

  modalLUTsReset();
  TavrelUI::OmbrixButton& buttonOK() const { return *buttonOK_; }
  TavrelUI::OmbrixButton& buttonCancel() const { return *buttonCancel_; }

 protected:
  void Event_Shown() override;

 private:
  // OK answers "action" true, Cancel false.
  void buttonOK_Pressed();
  void buttonCancel_Pressed();
  void answer(bool confirmed);
  TavrelUI::OmbrixButton* buttonOK_ = nullptr;
  TavrelUI::OmbrixButton* buttonCancel_ = nullptr;
  bool answered_ = false;
};
