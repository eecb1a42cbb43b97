// Page 52 of the classic wizard: the backlight technology of the display
// being calibrated. Five rows, "Wide LED" (code 2), "Standard LED" (1),
// "General" (0), "GB LED" (3) and "High Brightness Mode" (4); leaving
// forward stores the code under "Backlight" in the record and as the
// application's colorimeter mode. A stored OLED (5) or Mini-LED (6) code,
// which has no row, is kept when the user leaves the entry row untouched.
// The link under the explanation opens the maker's product page, an
// address of the deployment settings.
#pragma once

#include <cstdint>
#include <string>

#include "classiccontrols/HelpControls.h"
#include "fw/controls.h"
#include "wizardframe/WizardSheet.h"

class TGT_DisplayTechnology : public WizardPage {
 public:
  TGT_DisplayTechnology();

  fw::Label& ScreenTitle;
  fw::Label& MakeModel;
  fw::Label& Model;
  HelpPopupMenu& BacklightPopup;
  fw::Label& StaticText14;
  fw::Label& FurtherInfoLabel;
  fw::Label& Manufacturer;
  fw::PopupMenu& GamutPopup;

  void OnSetActive() override;
  bool OnKillActive() override;

  void FurtherInfoLabel_MouseEnter();
  void FurtherInfoLabel_MouseExit();
  bool FurtherInfoLabel_MouseDown(int x, int y);

  // The backlight code of a row (2 for a row outside the five) and the row
  // of a code (row 0, "Wide LED", for a code outside 0 to 4).
  static int64_t CodeOfRow(int64_t row);
  static int64_t RowOfCode(int64_t code);
  // The maker's product page of the settings when it is a web address; ""
  // otherwise.
  static std::string ProductPage();

  fw::Color fSavedFurtherInfoBodyColor;

 protected:
  void Event_Opening() override;

 private:
  void BacklightPopup_Open();
  // The code the record held on entry and the row it preselected.
  int64_t enteredCode_ = -1;
  int64_t enteredRow_ = 0;
};
