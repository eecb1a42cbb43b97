// modalOtherWhitePoint: the content of the modal sheet in which the user
// sets a custom target white of the current calibration object (gGamma),
// as a colour temperature (Kelvin mode, 3000 ... 13000 K) or as CIE x, y
// (CIE mode, accepted up to a distance of 1.0 ΔE*ab from the daylight
// locus). The two option boxes form the radio group "main". While the user
// types, the temperature and the coordinates follow each other through
// quiet writes, and the distance text and OK follow the selected mode.
//
// OK (and Return while OK is enabled) first checks the selected mode's rule
// again, then writes the white into gGamma and reports {"action": true,
// "type": "K" or "CIE", "value": the temperature, or the XYZColor (x, y,
// 1 − x − y) as a structure value}; with nobody attached to OnAction it does
// nothing at all. Cancel and Escape report {"action": false} and leave
// gGamma alone. Reporting neither closes nor disables the content.
#pragma once

#include <cstdint>
#include <optional>

#include "globals/PluginClasses.h"
#include "toolkit/button.h"
#include "toolkit/containers.h"
#include "toolkit/labels.h"
#include "toolkit/option_box.h"
#include "toolkit/separator.h"
#include "toolkit/text_input.h"

class modalOtherWhitePoint : public TavrelUI::OmbrixModalContainer {
 public:
  static constexpr int kWidth = 422, kHeight = 374;
  static constexpr int kLowestKelvin = 3000, kHighestKelvin = 13000;
  // Temperatures derived from the coordinates are shown up to this.
  static constexpr int kKelvinWindow = 25000;
  static constexpr double kDistanceLimit = 1.0;
  // The distance the CIE instructions quote (below the one OK accepts).
  static constexpr double kQuotedDistance = 0.8;
  // The registered name of the structure in a CIE-mode record.
  static constexpr const char* kXYZColorName = "XYZColor";

  // Takes its starting values from gGamma when it opens.
  modalOtherWhitePoint();

  TavrelUI::OmbrixHeaderSmall* header = nullptr;
  TavrelUI::OmbrixLabelContent* subheader = nullptr;
  TavrelUI::OmbrixOptionBox* optionKelvin = nullptr;
  TavrelUI::OmbrixTextInputSingleLine* valueKelvin = nullptr;
  TavrelUI::OmbrixLabelContentSmall* labelKelvin = nullptr;
  TavrelUI::OmbrixSeparator* separatorHoriz = nullptr;
  TavrelUI::OmbrixOptionBox* optionCIE = nullptr;
  TavrelUI::OmbrixLabelContentSmall* labelCIEX = nullptr;
  TavrelUI::OmbrixTextInputSingleLine* valueCIEX = nullptr;
  TavrelUI::OmbrixLabelContentSmall* labelCIEY = nullptr;
  TavrelUI::OmbrixTextInputSingleLine* valueCIEY = nullptr;
  TavrelUI::OmbrixLabelContentSmall* labelDeltaAB = nullptr;
  TavrelUI::OmbrixButton* buttonCancel = nullptr;
  TavrelUI::OmbrixButton* buttonOK = nullptr;

  // The temperature into the coordinates, the coordinates into the
  // temperature (both quietly, then the enabling rule again), the distance
  // text, the instructions, and the enabling rule of OK.
  void convertKelvin();
  void convertCIE();
  void updateDeltaAB();
  void updateInstructions();
  void validateValues();

  void optionKelvin_ValueChanged();
  void optionCIE_ValueChanged();
  void valueKelvin_TextChanged();
  void valueCIEX_TextChanged();
  void valueCIEY_TextChanged();
  void valueKelvin_EnterKeyPressed();
  void valueKelvin_EscapeKeyPressed();
  void valueCIEX_EnterKeyPressed();
  void valueCIEX_EscapeKeyPressed();
  void valueCIEY_EnterKeyPressed();
  void valueCIEY_EscapeKeyPressed();
  void buttonOK_Pressed();
  void buttonCancel_Pressed();

 protected:
  void Opening() override;
  void Event_Shown() override;
  void Event_EnterKeyPressed() override;
  void Event_EscapeKeyPressed() override;

 private:
  bool kelvinMode() const { return optionKelvin->Value(); }
  // The Kelvin field as a whole number (empty: 0); nothing when it is no
  // number an integer holds.
  std::optional<int64_t> typedKelvin() const;
  // (x, y, 1 − x − y) of the coordinate fields, empty fields reading as 0.
  plugins::XYZColor coordinates() const;
  void pressOKIfEnabled();
};
