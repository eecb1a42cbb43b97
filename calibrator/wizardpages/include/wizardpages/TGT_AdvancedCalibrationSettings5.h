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

  fw::Label& ScreenTitle() const { return *ScreenTitle_; }
  fw::Canvas& Canvas3() const { return *Canvas3_; }
  HelpRectangle& Rectangle5() const { return *Rectangle5_; }
  fw::Label& m_Label2() const { return *m_Label2_; }
  fw::Label& StaticText9() const { return *StaticText9_; }
  fw::PopupMenu& m_List() const { return *m_List_; }
  fw::Label& StaticText10() const { return *StaticText10_; }
  fw::Label& m_Str1() const { return *m_Str1_; }
  HelpRectangle& Rectangle1() const { return *Rectangle1_; }
  fw::Label& StaticText2() const { return *StaticText2_; }
  fw::PopupMenu& m_List1() const { return *m_List1_; }
  fw::Label& StaticText13() const { return *StaticText13_; }
  fw::Label& RLSCalloutText() const { return *RLSCalloutText_; }
  HelpRectangle& Rectangle2() const { return *Rectangle2_; }
  fw::PopupMenu& m_List2() const { return *m_List2_; }
  fw::Label& StaticText3() const { return *StaticText3_; }
  fw::Label& StaticText14() const { return *StaticText14_; }
  fw::Label& StaticText16() const { return *StaticText16_; }
  HelpPushButton& ActionButton() const { return *ActionButton_; }
  fw::Label& StaticText8() const { return *StaticText8_; }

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

 private:
  void Layout();
  void CreateControls();
  fw::Label* ScreenTitle_ = nullptr;
  fw::Canvas* Canvas3_ = nullptr;
  HelpRectangle* Rectangle5_ = nullptr;
  fw::Label* m_Label2_ = nullptr;
  fw::Label* StaticText9_ = nullptr;
  fw::PopupMenu* m_List_ = nullptr;
  fw::Label* StaticText10_ = nullptr;
  fw::Label* m_Str1_ = nullptr;
  HelpRectangle* Rectangle1_ = nullptr;
  fw::Label* StaticText2_ = nullptr;
  fw::PopupMenu* m_List1_ = nullptr;
  fw::Label* StaticText13_ = nullptr;
  fw::Label* RLSCalloutText_ = nullptr;
  HelpRectangle* Rectangle2_ = nullptr;
  fw::PopupMenu* m_List2_ = nullptr;
  fw::Label* StaticText3_ = nullptr;
  fw::Label* StaticText14_ = nullptr;
  fw::Label* StaticText16_ = nullptr;
  HelpPushButton* ActionButton_ = nullptr;
  fw::Label* StaticText8_ = nullptr;
};
