// modalOtherGammaCurve: the content of the modal sheet in which the user
// types a custom target gamma between 0.5 and 3.0 (mask "9.9", the user's
// decimal mark). OK, and Return in the field while OK is enabled, report
// {"action": true, "value": the gamma rounded to one decimal}; Cancel and
// Escape in the field report {"action": false}. The sheet itself answers no
// key. Reporting neither closes nor disables the content: the opener's
// OnAction handler does what follows.
#pragma once

#include "toolkit/button.h"
#include "toolkit/containers.h"
#include "toolkit/labels.h"
#include "toolkit/text_input.h"

class modalOtherGammaCurve : public TavrelUI::OmbrixModalContainer {
 public:
  static constexpr double kLowerBound = 0.5, kUpperBound = 3.0;

  // Any value is accepted: the field shows it formatted "0.0" in the user's
  // notation, and OK follows the bounds. A value the field cannot show (not
  // finite, negative, or 10 and above once rounded) leaves the field empty,
  // OK disabled.
  explicit modalOtherGammaCurve(double proposedGamma);

  TavrelUI::OmbrixHeaderSmall* header = nullptr;
  TavrelUI::OmbrixLabelContent* subheader = nullptr;
  TavrelUI::OmbrixTextInputSingleLine* valueGammaCurve = nullptr;
  TavrelUI::OmbrixButton* buttonCancel = nullptr;
  TavrelUI::OmbrixButton* buttonOK = nullptr;

  void valueGammaCurve_TextChanged();
  void valueGammaCurve_EnterKeyPressed();
  void valueGammaCurve_EscapeKeyPressed();
  void buttonCancel_Pressed();
  void buttonOK_Pressed();

 protected:
  void Event_Shown() override;

 private:
  // The field's text in the user's notation; empty or unreadable reads as 0.
  double value() const;
};
