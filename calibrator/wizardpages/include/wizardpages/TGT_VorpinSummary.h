// Page 29 of the classic wizard, the summary at the end of a calibration
// check: the gamma, white point and brightness that the check measured
// beside their targets, one row each with a pass or fail mark (the rules of
// every check summary, measuring/VorpinRules.h), the display's last
// calibration date and profile, and the Recalibrate button, which leads to
// page 47 with a full calibration chosen. Next leads to page 0.
//
// A showing that follows a completed check (TGT_VorpinSummaryShared::
// mFreshCheck, set by the check run) and in which no judged row fails stamps
// the display record's "LastCalibrated" with the time of the showing and
// writes the record; any other showing judges and shows but writes nothing,
// so Back to the page and a second showing never stamp again.
#pragma once

#include <array>

#include "classiccontrols/HelpControls.h"
#include "colour/types.h"
#include "fw/canvas.h"
#include "fw/controls.h"
#include "measuring/VorpinRules.h"
#include "wizardframe/PageState.h"
#include "wizardframe/WizardSheet.h"

class TGT_VorpinSummary : public WizardPage, public TGT_VorpinSummaryShared {
 public:
  static constexpr int kPageWidth = 999;
  static constexpr int kPageHeight = 677;
  static constexpr size_t kCurrent = VorpinRules::kCurrent, kTarget = VorpinRules::kTarget;

  // A row's mark: it shows the pass or the fail picture as its backdrop,
  // or nothing. The page's array of the same name hides the class inside
  // the page, where it is named `class m_Acceptable`. A mark made without
  // an index has member 1's form and Index 0; the page's Add registers it
  // as "m_Acceptable".
  class m_Acceptable : public fw::Canvas {
   public:
    explicit m_Acceptable(int64_t index);
    m_Acceptable() : m_Acceptable(0) {}
  };

  TGT_VorpinSummary();

  // Slot 0 the values the check measured, slot 2 the targets.
  VorpinRules::Gammas mGamma{};
  VorpinRules::Levels mWhiteLevel{};
  VorpinRules::WhitePoints mWhitePoint{};

  // The rows' marks by row: 0 gamma, 1 white point, 2 brightness (made
  // with their rows, below).
  std::array<class m_Acceptable*, 3> m_Acceptable{};

  // The controls, in the order they are made.
  fw::Label& ScreenTitle;
  fw::Label& StaticText11;
  HelpRectangle& Rectangle1;
  HelpRectangle& RectangleWhitepoint;
  fw::Label& LabelWhitepoint;
  fw::Label& m_targWhitepoint;
  fw::Label& m_currWhitepoint;
  HelpRectangle& RectangleBrightness;
  fw::Label& LabelBrightness;
  fw::Label& m_currBrightness;
  fw::Label& m_targBrightness;
  HelpRectangle& RectangleGamma;
  fw::Label& LabelGamma;
  fw::Label& m_currGamma;
  fw::Label& m_targGamma;
  fw::Label& StaticText14;
  fw::Label& StaticText13;
  fw::Label& StaticText12;
  fw::Line& Line1;
  HelpPushButton& RecalibrateButton;
  fw::Canvas& LCDIcon;
  fw::Label& ProfileNameLabel;
  fw::Label& LastCalibrationDateLabel;

  // Fills the page from the current display's calibration object; see the
  // header's note for the record.
  void OnSetActive() override;
  // Sets mRecalibrate, presses Next (which routes to page 47) and empties
  // the return stack.
  void RecalibrateButton_Action();

 protected:
  void Event_Opening() override;

 private:
  void Event_OnButtonClick(bool& handled, Enums::ButtonClickType type);
  void LayOutRows();

  void SaveValues(size_t i);
  void SaveValuesTarget(size_t i);
  void DisplayValueGamma(size_t i, fw::Label& label);
  void DisplayValueBrightness(size_t i, fw::Label& label);
  void DisplayValueWhitePoint(size_t i, fw::Label& label);
  void DisplayTargetGamma(size_t i, fw::Label& label);
  void DisplayTargetBrightness(size_t i, fw::Label& label);
  void DisplayTargetWhitepoint(size_t i, fw::Label& label);
  // Sets the three marks; True when no judged row failed.
  bool DisplayFlags();
  void SetFlag(fw::Canvas& flag, bool passed);
  void ClearFlag(fw::Canvas& flag);
};
