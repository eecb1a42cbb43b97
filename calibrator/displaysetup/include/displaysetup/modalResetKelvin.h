// modalResetKelvin: the sheet that, before a display with colour-temperature
// presets is calibrated, asks the user to set the display's preset that
// matches the target white, named in kelvin, with a picture of such
// presets. It stores nothing and never closes itself: OK raises OnAction
// with {"action": true}, Cancel with {"action": false}. Return and Escape
// that reach the sheet itself raise nothing.
//
// The kelvin value: Globals::gGamma's target temperature; a native target
// (-1) names 6500, a target given as a chromaticity (0) the correlated
// temperature of the target white, another negative code its magnitude.
// A target white that leaves the temperature without a finite value (a
// degenerate chromaticity) names 6500 as a native target does, and values
// beyond the integer range are clamped (WholeKelvin), so the conversion is
// never undefined.
#pragma once

#include <cstdint>

#include "fw/canvas.h"
#include "toolkit/button.h"
#include "toolkit/containers.h"
#include "toolkit/icon.h"
#include "toolkit/labels.h"

class modalResetKelvin : public TavrelUI::OmbrixModalContainer {
 public:
  static constexpr int kWidth = 520, kHeight = 470;
  // What a native target, or a white without a temperature, names.
  static constexpr int64_t kNativeKelvin = 6500;

  modalResetKelvin();

  TavrelUI::OmbrixLabelContent& header() const { return *header_; }
  TavrelUI::OmbrixLabelContent& subheader() const { return *subheader_; }
  TavrelUI::OmbrixIcon& iconKelvin() const { return *iconKelvin_; }
  fw::Canvas& canvasLabel() const { return *canvasLabel_; }
  TavrelUI::OmbrixLabelContentSmall& content() const { return *content_; }
  TavrelUI::OmbrixButton& buttonCancel() const { return *buttonCancel_; }
  TavrelUI::OmbrixButton& buttonOK() const { return *buttonOK_; }

  // The kelvin value the instructions name for the current display's target.
  static int64_t TargetKelvin();
  // A temperature as a whole number: truncated toward zero, not-a-number
  // giving kNativeKelvin, values beyond the range clamped to its ends.
  static int64_t WholeKelvin(double kelvin);

  void buttonOK_Pressed();
  void buttonCancel_Pressed();

 protected:
  // Fills the instructions.
  void Opening() override;

 private:
  TavrelUI::OmbrixLabelContent* header_ = nullptr;
  TavrelUI::OmbrixLabelContent* subheader_ = nullptr;
  TavrelUI::OmbrixIcon* iconKelvin_ = nullptr;
  fw::Canvas* canvasLabel_ = nullptr;
  TavrelUI::OmbrixLabelContentSmall* content_ = nullptr;
  TavrelUI::OmbrixButton* buttonCancel_ = nullptr;
  TavrelUI::OmbrixButton* buttonOK_ = nullptr;
};
