// modalDisplayEdit: the sheet in which the user sets how the current
// display is referred to: its name (from the record's "DisplayNameUser" of
// Globals::gGamma), manufacturer and model (from the opener's data, "make"
// empty and "model" "Unknown" when absent). It stores nothing and never
// closes itself: OK raises OnAction with {"action": true, "name", "make",
// "model"} (the texts as they stand), Cancel with {"action": false}.
//
// This is its least form: the three values are plain text inputs, filled
// when the sheet is shown. The maker pop-up and the validation of OK come
// with the sheet's full form.
#pragma once

#include "fw/json.h"
#include "toolkit/button.h"
#include "toolkit/containers.h"
#include "toolkit/labels.h"
#include "toolkit/text_input.h"

class modalDisplayEdit : public TavrelUI::OmbrixModalContainer {
 public:
  static constexpr int kWidth = 422, kHeight = 380;

  // The opener's values; kept as given and never changed.
  explicit modalDisplayEdit(const fw::JSONItem& data);

  TavrelUI::OmbrixLabelContent& Header() const { return *header_; }
  TavrelUI::OmbrixTextInputSingleLine& valueName() const { return *valueName_; }
  TavrelUI::OmbrixTextInputSingleLine& valueMake() const { return *valueMake_; }
  TavrelUI::OmbrixTextInputSingleLine& valueModel() const { return *valueModel_; }
  TavrelUI::OmbrixButton& buttonCancel() const { return *buttonCancel_; }
  TavrelUI::OmbrixButton& buttonOK() const { return *buttonOK_; }

  const fw::JSONItem data;

  void buttonOK_Pressed();
  void buttonCancel_Pressed();

 protected:
  // Fills the three values, then the focus goes to the name.
  void Event_Shown() override;

 private:
  TavrelUI::OmbrixLabelContent* header_ = nullptr;
  TavrelUI::OmbrixTextInputSingleLine* valueName_ = nullptr;
  TavrelUI::OmbrixTextInputSingleLine* valueMake_ = nullptr;
  TavrelUI::OmbrixTextInputSingleLine* valueModel_ = nullptr;
  TavrelUI::OmbrixButton* buttonCancel_ = nullptr;
  TavrelUI::OmbrixButton* buttonOK_ = nullptr;
};
