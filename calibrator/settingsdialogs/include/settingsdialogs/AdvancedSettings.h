// The classic advanced settings dialog: the delta E warning level
// ("maxDeltaE", kept in tenths), the RGB-sliders choice of the Identify
// Controls screens ("showRGBSliders"), the proofing views' dark mode
// ("Dark_Mode"), continuous measuring during pre-calibration
// ("Cont_Meas_Precal" and the application's fPrecalContMeas) and the
// newer interface's sheet and window animations
// ("ombrixModalAnimationStyle", "ombrixDisableMainSlide"). "ICC
// Settings..." opens ICC_Settings. 618 × 327, movable modal; no default or
// cancel button. OK stores every key (and re-stores the hidden
// "profileLocation" as read) and refreshes the screen that offers the RGB
// sliders; Cancel stores nothing. The hidden black-luminance box stores
// "geekLuminance" at once. A stored animation value that is no row shows
// row 0, which OK then stores.
//
// After the user has moved the dialog, the next paint puts the warning
// level's title at top 39 when its text is wider than the title, else 48.
// Until then (the opening's placement is no such move) the title stands
// beside its field.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "classiccontrols/StaticTextEX.h"
#include "dialogs/CopyPasteTextField.h"
#include "dialogs/HackWindow.h"
#include "dialogs/WindowMovedTimer.h"
#include "fw/controls.h"

class AdvancedSettings : public HackWindow, public WindowMovedTimer::Receiver {
  bool settingsApplied_;

 public:
  AdvancedSettings();
  ~AdvancedSettings() override;

  fw::Label& m_MaxDeltaE_Title;
  CopyPasteTextField& m_MaxDeltaE;
  fw::CheckBox& m_ShowRGB;
  StaticTextEX& StaticTextEX4;
  fw::CheckBox& CheckBox_DarkMode;
  StaticTextEX& StaticTextEX7;
  fw::CheckBox& CheckBox_ContinuousMeasuring;
  StaticTextEX& StaticTextEX8;
  fw::Label& m_AnimationStyleDialogTitle;
  fw::PopupMenu& m_AnimationStyleDialog_popup;
  fw::Label& m_AnimationStyleWindowTitle;
  fw::PopupMenu& m_AnimationStyleWindow_popup;
  fw::PushButton& PB_ICCSettings;
  fw::PushButton& PB_Cancel1;
  fw::PushButton& PB_OK1;
  // Never shown.
  fw::PushButton& PB_Help;
  fw::Label& m_ProfileLocationTitle;
  fw::PopupMenu& m_ProfileLocation;
  fw::CheckBox& CheckBox_GeekLuminance;
  StaticTextEX& StaticTextEX5;
  fw::CheckBox& m_AdjustWhiteLum;
  StaticTextEX& StaticTextEX6;
  // The 3D LUT export group, below the window's area; nothing loads or stores it.
  fw::Label& LUT_TItle;
  fw::CheckBox& Checkbox_UseCalibrationLUT;
  fw::Label& m_UseCalibrationLutLabel;
  fw::CheckBox& Checkbox_GamutLightness;
  fw::Label& m_GamutMappingLabel;
  fw::Label& m_GamutPercentLabel;
  CopyPasteTextField& TextField_GamutRegion;
  fw::Line& LutSeparator;

  std::unique_ptr<WindowMovedTimer> fWindowMovedTimer;
  bool fUpdateControlPosition = false;
  bool fExpansionDone = false;

  // The end of a move (the watcher's callback).
  void DoWindowsWindowMovedMouseUp() override;
  void DoMovedEvent();

  static std::string kUseCalibrationLUT(std::string_view language = {});
  static std::string kGamutMappingIncludesLightness(std::string_view language = {});
  static std::string kRegionPercentForGamutMappedColors(std::string_view language = {});

  static constexpr int kWidth = 618, kHeight = 327;
  // The title's tops after a move: its text wider than it, or not.
  static constexpr int kWrappedTitleTop = 39, kTitleTop = 48;

 protected:
  void Open() override;
  void Paint(fw::Graphics& g, const std::vector<fw::Rect>& areas) override;
  bool Event_KeyDown(const std::string& key) override;
  void Event_Moved() override;

 private:
  bool ApplySettings();
  void PB_OK1_Action();
  void PB_Cancel1_Action();
  void PB_ICCSettings_Action();
  void PB_Help_Action();
  void CheckBox_GeekLuminance_Action();
  void CheckBox_DarkMode_Open();
  void CheckBox_DarkMode_Action();
  void CheckBox_ContinuousMeasuring_Open();
  void CheckBox_ContinuousMeasuring_Action();
  void m_ProfileLocation_Change();
  void m_AnimationStyleDialog_popup_Change();
  void m_AnimationStyleWindow_popup_Change();
  bool m_UseCalibrationLutLabel_MouseDown(int x, int y);
  bool m_GamutMappingLabel_MouseDown(int x, int y);
  // Shows the screen that offers the RGB sliders again.
  void RefreshRGBSlidersScreen();
};
