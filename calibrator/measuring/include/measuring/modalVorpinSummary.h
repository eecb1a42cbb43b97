// modalVorpinSummary, the sheet that ends a calibration check: it sets the
// calibrated display's gamma, white point and white luminance (the
// "Brightness" row) against the targets of its calibration, one row each
// with the current value, the target value and a pass or fail mark. When no
// judged row fails, the display record's "LastCalibrated" becomes the
// current date and time and the record is written.
//
// Next answers {"action": true}, Recalibrate {"action": false}; Return and
// Escape (on release) press them. The sheet neither closes itself nor
// disables its buttons: its opener closes the modal on the first answer.
//
// The rules are those of every check summary (measuring/VorpinRules.h).
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "fw/canvas.h"
#include "fw/picture.h"
#include "colour/types.h"
#include "globals/PluginClasses.h"
#include "measuring/VorpinRules.h"
#include "toolkit/button.h"
#include "toolkit/containers.h"
#include "toolkit/labels.h"
#include "toolkit/separator.h"

class modalVorpinSummary : public TavrelUI::OmbrixModalContainer {
 public:
  static constexpr int kWidth = 684, kHeight = 427;
  static constexpr size_t kSlots = VorpinRules::kSlots;
  static constexpr size_t kCurrent = VorpinRules::kCurrent, kTarget = VorpinRules::kTarget;
  // The limits of the three rows (a difference at the limit passes).
  static constexpr double kGammaLimit = VorpinRules::kGammaLimit;
  static constexpr double kDeltaELimit = VorpinRules::kDeltaELimit;
  static constexpr double kLuminanceShare = VorpinRules::kLuminanceShare;

  // The control arrays' element classes: each gives its element the
  // array's look and its index (the control's Index).
  class columnHeader : public TavrelUI::OmbrixLabelContentSmall {
   public:
    explicit columnHeader(int index);
  };
  class separatorHorizontal : public TavrelUI::OmbrixSeparator {
   public:
    explicit separatorHorizontal(int index);
  };
  class canvasValid : public fw::Canvas {
   public:
    explicit canvasValid(int index);
  };
  class rowHeader : public TavrelUI::OmbrixLabelName {
   public:
    explicit rowHeader(int index);
  };

  // The sheet's two buttons: the focused one hands Escape (which a button
  // does not take) to the sheet, so that Escape is Recalibrate also while
  // Next has the focus.
  class sheetButton : public TavrelUI::OmbrixButton {
   public:
    std::function<void()> onEscapeReleased;

   protected:
    bool Event_KeyDown(const std::string& key) override;
    void Event_KeyUp(const std::string& key) override;

   private:
    bool escapeDown_ = false;
  };

  modalVorpinSummary();

  // --- the values: slot 0 the current ones, slot 2 the targets ------------------------------
  std::array<double, kSlots> mGamma{};
  std::array<::XYZColor, kSlots> mWhitePoint{};
  std::array<double, kSlots> mWhiteLevel{};

  // --- controls --------------------------------------------------------------------------------
  TavrelUI::OmbrixHeaderSmall& header;
  TavrelUI::OmbrixLabelContent& content;
  std::vector<columnHeader*> columnHeaders;
  std::vector<separatorHorizontal*> separatorsHorizontal;
  std::vector<canvasValid*> canvasesValid;
  std::vector<rowHeader*> rowHeaders;
  TavrelUI::OmbrixLabelValue& valueGammaCurrent;
  TavrelUI::OmbrixLabelValue& valueGammaTarget;
  TavrelUI::OmbrixLabelValue& valueWhitePointCurrent;
  TavrelUI::OmbrixLabelValue& valueWhitePointTarget;
  TavrelUI::OmbrixLabelValue& valueBrightnessCurrent;
  TavrelUI::OmbrixLabelValue& valueBrightnessTarget;
  sheetButton& buttonCancel;
  sheetButton& buttonOK;

  // --- filling and judging (all from Shown, on Globals::gGamma) ----------------------------
  // The current values into slot i: the gamma fitted to the corrected grey
  // ramp, the corrected white's chromaticity and its luminance.
  virtual void SaveValues(size_t i);
  // The targets into slot i; where the target has no value, slot 0's.
  virtual void SaveValuesTarget(size_t i);
  void DisplayValueGamma(size_t i, fw::Label& label) const;
  void DisplayValueWhitePoint(size_t i, fw::Label& label) const;
  void DisplayValueBrightness(size_t i, fw::Label& label) const;
  void DisplayTargetGamma(size_t i, fw::Label& label) const;
  void DisplayTargetWhitepoint(size_t i, fw::Label& label) const;
  void DisplayTargetBrightness(size_t i, fw::Label& label) const;
  // Judges the three rows (every one of them) and sets their marks; true
  // when none failed.
  bool DisplayFlags();
  void SetFlag(fw::Canvas& mark, bool passed);
  void ClearFlag(fw::Canvas& mark);

  // The pass and fail pictures as the marks show them.
  static fw::Picture PassPicture();
  static fw::Picture FailPicture();

 protected:
  virtual void buttonOK_Pressed();
  virtual void buttonCancel_Pressed();
  void Event_EnterKeyPressed() override;
  void Event_EscapeKeyPressed() override;
  void Event_Shown() override;
  void Opening() override;

 private:
  void Answer(bool next);
};
