// The soft-proof window's "Advanced Settings" dialog: the default content
// location (a folder, an image file or none), subfolder scanning, the RGB
// working space and the gamut-warning colour. It edits pending copies taken
// from its owner; OK commits each one that differs from the owner's value
// into the owner and the preference file and has the owner redraw where
// needed, Cancel drops them. 883 × 419, modal, OK and Cancel only, centred
// on the current display.
#pragma once

#include <cstdint>
#include <string>

#include "dialogs/BetterLookingButton.h"
#include "dialogs/HackWindow.h"
#include "fw/controls.h"

class SoftProofDialog;

class AdvancedSoftProofSettings : public HackWindow {
 public:
  static constexpr int kWidth = 883, kHeight = 419;

  AdvancedSoftProofSettings();

  // Binds the owner and fills the pending values from it.
  void FinishInit(SoftProofDialog& owner);
  // The location caption from the pending location: "Location (folder):",
  // "(file)", "(none)" or "(????)" for a path that names nothing usable,
  // then a blank and the path.
  void SetLocationText();
  // The colour picker, starting from the owner's committed colour.
  void DoColorPicker();
  // The buttons.
  void Set1Button_Action();
  void ResetDefaultSourceButton_Action();
  void ClearButton_Action();
  void PB_OK1_Action();
  void PB_Cancel1_Action() { Hide(); }
  bool IncludeSubfoldersLabel_MouseDown(int x, int y);
  bool GamutWarningColorLabel_MouseDown(int x, int y);
  bool GamutColorRect_MouseDown(int x, int y);

  SoftProofDialog* fOwner = nullptr;
  std::string fDefaultSPContentPath;
  std::string fLocationText;
  int64_t fInitialWorkingSpaceIndex = 0;

  fw::Label& DefaultLabel;
  BetterLookingButton& Set1Button;
  BetterLookingButton& ResetDefaultSourceButton;
  BetterLookingButton& ClearButton;
  fw::Label& DefaultSPContentPath;
  fw::Line& Line1;
  fw::CheckBox& IncludeSubfoldersBox;
  fw::Label& IncludeSubfoldersLabel;
  fw::Line& Line2;
  fw::Label& WorkingSpaceLabel;
  fw::PopupMenu& WorkingSpacePopup;
  fw::Label& GamutWarningColorLabel;
  fw::Rectangle& GamutColorRect;
  fw::PushButton& PB_Cancel1;
  fw::PushButton& PB_OK1;

 protected:
  void Open() override;
};
