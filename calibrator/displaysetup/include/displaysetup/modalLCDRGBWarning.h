// modalLCDRGBWarning: the sheet that warns, when the user reports RGB
// controls on an LCD, that adjusting them can spoil the calibration, tells
// how to recover and offers to stop the warning. Its only way out is OK,
// which stores the box's state under "rgbLCDWarningDontShowAgain" ("True"
// or "False") in the main preference file and then raises OnAction with
// {"action": true}; the opener closes the sheet. Return and Escape that
// reach the sheet itself do nothing.
#pragma once

#include "fw/canvas.h"
#include "toolkit/button.h"
#include "toolkit/containers.h"
#include "toolkit/labels.h"
#include "toolkit/option_box.h"

class modalLCDRGBWarning : public TavrelUI::OmbrixModalContainer {
 public:
  static constexpr int kWidth = 520, kHeight = 440;
  static constexpr const char* kDontShowAgainKey = "rgbLCDWarningDontShowAgain";

  modalLCDRGBWarning();

  fw::Canvas& canvasLabel() const { return *canvasLabel_; }
  TavrelUI::OmbrixLabelContent& subheader() const { return *subheader_; }
  TavrelUI::OmbrixButton& buttonOK() const { return *buttonOK_; }
  TavrelUI::OmbrixOptionBox& dontShowOption() const { return *dontShowOption_; }

  void buttonOK_Pressed();
  // The box is read only when OK is pressed.
  void dontShowOption_ValueChanged() {}

 private:
  fw::Canvas* canvasLabel_ = nullptr;
  TavrelUI::OmbrixLabelContent* subheader_ = nullptr;
  TavrelUI::OmbrixButton* buttonOK_ = nullptr;
  TavrelUI::OmbrixOptionBox* dontShowOption_ = nullptr;
};
