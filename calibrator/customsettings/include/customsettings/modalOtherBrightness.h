// modalOtherBrightness: the content of the modal sheet in which the user
// types a custom target brightness in cd/m², a whole number between 20 and
// 2500 (mask "9999"). OK, and Return in the field or on the sheet while OK
// is enabled, report {"action": true, "value": the number}; Cancel and
// Escape report {"action": false}. Reporting neither closes nor disables
// the content.
#pragma once

#include "toolkit/button.h"
#include "toolkit/containers.h"
#include "toolkit/labels.h"
#include "toolkit/text_input.h"

class modalOtherBrightness : public TavrelUI::OmbrixModalContainer {
 public:
  static constexpr int kLowerBound = 20, kUpperBound = 2500;
  static constexpr int kFallback = 120;

  // A proposed value within the bounds shows as the pattern "0" formats it
  // (a whole number without grouping, whatever the user's notation); one
  // outside them (-1 for none, or not a number at all) shows the fallback.
  explicit modalOtherBrightness(double proposedBrightness);

  TavrelUI::OmbrixHeaderSmall* header = nullptr;
  TavrelUI::OmbrixLabelContent* subheader = nullptr;
  TavrelUI::OmbrixTextInputSingleLine* valueField = nullptr;
  TavrelUI::OmbrixButton* buttonCancel = nullptr;
  TavrelUI::OmbrixButton* buttonOK = nullptr;

  void valueField_TextChanged();
  void valueField_EnterKeyPressed();
  void valueField_EscapeKeyPressed();
  void buttonCancel_Pressed();
  void buttonOK_Pressed();

 protected:
  void Event_EnterKeyPressed() override;
  void Event_EscapeKeyPressed() override;
  void Event_Shown() override;

 private:
  double value() const;  // empty reads as 0
};
