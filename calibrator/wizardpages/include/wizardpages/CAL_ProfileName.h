// Page 2 of the classic wizard, after the calibration run: the user names
// and saves the new profile through the save panel and picks the reminder
// interval the menu-bar utility uses ("RecalDays" of its preference file).
// Once a display's profile is saved the page shows where it went, and
// remembers per display that it was saved.
#pragma once

#include <cstdint>
#include <map>

#include "classiccontrols/HelpControls.h"
#include "fw/controls.h"
#include "wizardframe/WizardSheet.h"
#include "wizardpages/ProfileSavePanels.h"

class CAL_ProfileName : public WizardPage {
 public:
  // The reminder rows' intervals in days.
  static constexpr int64_t kReminderDays[5] = {0, 7, 14, 30, 180};

  // Display id → True once its new profile was saved on this page; the
  // calibration run sets a display's entry to False. Emptied when the page
  // opens.
  static inline std::map<uint32_t, bool> isProfileSaved;

  CAL_ProfileName();

  // An unsaved display gets the unsaved layout with Next disabled; a saved
  // one only a disabled save panel. The reminder row from "RecalDays".
  void OnSetActive() override;
  // The save panel's answer: Next enabled; the page is left.
  bool OnKillActive() override;

  // The save panel saved: the saved layout, the mark, Next focused.
  void ProfileSaveControl1_OnSave(ProfileSaveControl& panel);
  // A reminder row the user picked is written at once.
  void mRecalMenu_Change();

  // The row shown for stored days.
  static int RowForDays(int64_t days);

  fw::Label& ScreenTitle;
  fw::Label& StaticText2;
  HelpRectangle& Rectangle3;
  HelpRectangle& Rectangle4;
  ProfileSaveControl& ProfileSaveControl1;
  HelpRectangle& RecalibrationRectangle;
  fw::PopupMenu& mRecalMenu;
  fw::Label& TargetLumValuesGroupText;
  HelpRectangle& CongratulationsRectangle;
  ProfileCreatedControl& ProfileCreatedControl1;

 protected:
  void Event_Opening() override;
  void Event_OnButtonClick(bool& cancel, Enums::ButtonClickType type);
};
