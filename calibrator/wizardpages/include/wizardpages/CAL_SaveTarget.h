// Page 43 of the classic wizard, on the matching track after the common
// settings: the user names and saves the matching's target as a file for
// other computers and sees where it went. Per display: not saved (Next
// disabled, the save panel usable) or saved (the confirmation shown, Next
// enabled, the save panel disabled).
#pragma once

#include <cstdint>
#include <map>

#include "classiccontrols/HelpControls.h"
#include "fw/controls.h"
#include "wizardframe/WizardSheet.h"
#include "wizardpages/TargetSavePanels.h"

class CAL_SaveTarget : public WizardPage {
 public:
  CAL_SaveTarget();

  void OnSetActive() override;
  bool OnKillActive() override;
  void TargetSaveControl1_OnSave();

  // Display id → a target was saved on this page while it was current.
  static inline std::map<uint32_t, bool> isProfileSaved;

  fw::Label& ScreenTitle;
  fw::Label& StaticText2;
  HelpRectangle& Rectangle4;
  TargetSaveControl& TargetSaveControl1;
  HelpRectangle& Rectangle3;
  HelpRectangle& CongratulationsRectangle;
  TargetCreatedControl& TargetCreatedControl1;

 protected:
  void Event_Opening() override;

 private:
  void Event_OnButtonClick(bool& handled, Enums::ButtonClickType type);
  void EnableNext(bool enabled);
};
