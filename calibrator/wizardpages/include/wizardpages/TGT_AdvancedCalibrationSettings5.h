// Page 22 of the classic wizard, "Advanced Calibration Settings": a summary
// of the targets in force (gamma, white point, brightness), a list of
// target files to load, the room-light handling and the grey-balance
// calibration, each recommended entry marked. Every choice goes at once into
// the current display's calibration object.
//
// "Basic Settings" (or Back) returns to the basic page that led here; Next
// confirms the display chosen on that basic page.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "classiccontrols/HelpControls.h"
#include "fw/canvas.h"
#include "fw/controls.h"
#include "wizardframe/PageState.h"
#include "wizardframe/WizardSheet.h"

class TGT_AdvancedCalibrationSettings5 : public WizardPage, public TGT_AdvancedCalibrationSettings5Shared {
 public:
  static constexpr int kPageWidth = 999;
  static constexpr int kPageHeight = 677;
  // The least gap between two window activations that refresh the list.
  static constexpr int64_t kActivationGapMicroseconds = 4'000'000;

  TGT_AdvancedCalibrationSettings5();

  fw::Label& ScreenTitle;
  fw::Canvas& Canvas3;
  HelpRectangle& Rectangle5;
  fw::Label& m_Label2;
  fw::Label& StaticText9;
  fw::PopupMenu& m_List;
  fw::Label& StaticText10;
  fw::Label& m_Str1;
  HelpRectangle& Rectangle1;
  fw::Label& StaticText2;
  fw::PopupMenu& m_List1;
  fw::Label& StaticText13;
  fw::Label& RLSCalloutText;
  HelpRectangle& Rectangle2;
  fw::PopupMenu& m_List2;
  fw::Label& StaticText3;
  fw::Label& StaticText14;
  fw::Label& StaticText16;
  HelpPushButton& ActionButton;
  fw::Label& StaticText8;

  // Set once the first showing has fitted StaticText9 to its text.
  bool fExpansionDone = false;
  // The clock time of the last activation refresh, one for the class; empty
  // until the first activation.
  static inline std::optional<int64_t> tThen;

  void OnSetActive() override;
  // Always True.
  bool OnKillActive() override;
  void Event_Activate() override;

  // The target summary, three lines, into m_Str1.
  void DisplayValues();
  // Whether the grey-balance entry (with or without " - Recommended") is
  // the one recommended for the current display's kind.
  static bool IsGrayBalanceRecommended(std::string entry);

  // The three summary lines on their own.
  static std::string GammaText();
  static std::string WhitePointText();
  static std::string BrightnessText();

  void m_List_Change();
  void m_List1_Change();
  void m_List2_Change();
  void ActionButton_Action();

 protected:
  void Event_Opening() override;

 private:
  void Event_OnButtonClick(bool& cancel, Enums::ButtonClickType type);
  bool Shown() const;
  void RefillTargets();
};
