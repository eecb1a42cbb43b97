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
 public:
  AdvancedSettings();
  ~AdvancedSettings() override;

  fw::Label& m_MaxDeltaE_Title() const { return *m_MaxDeltaE_Title_; }
  CopyPasteTextField& m_MaxDeltaE() const { return *m_MaxDeltaE_; }
  fw::CheckBox& m_ShowRGB() const { return *m_ShowRGB_; }
  StaticTextEX& StaticTextEX4() const { return *StaticTextEX4_; }
  fw::CheckBox& CheckBox_DarkMode() const { return *CheckBox_DarkMode_; }
  StaticTextEX& StaticTextEX7() const { return *StaticTextEX7_; }
  fw::CheckBox& CheckBox_ContinuousMeasuring() const { return *CheckBox_ContinuousMeasuring_; }
  StaticTextEX& StaticTextEX8() const { return *StaticTextEX8_; }
  fw::Label& m_AnimationStyleDialogTitle() const { return *m_AnimationStyleDialogTitle_; }
  fw::PopupMenu& m_AnimationStyleDialog_popup() const { return *m_AnimationStyleDialog_popup_; }
  fw::Label& m_AnimationStyleWindowTitle() const { return *m_AnimationStyleWindowTitle_; }
  fw::PopupMenu& m_AnimationStyleWindow_popup() const { return *m_AnimationStyleWindow_popup_; }
  fw::PushButton& PB_ICCSettings() const { return *PB_ICCSettings_; }
  fw::PushButton& PB_Cancel1() const { return *PB_Cancel1_; }
  fw::PushButton& PB_OK1() const { return *PB_OK1_; }
  // Never shown.
  fw::PushButton& PB_Help() const { return *PB_Help_; }
  fw::Label& m_ProfileLocationTitle() const { return *m_ProfileLocationTitle_; }
  fw::PopupMenu& m_ProfileLocation() const { return *m_ProfileLocation_; }
  fw::CheckBox& CheckBox_GeekLuminance() const { return *CheckBox_GeekLuminance_; }
  StaticTextEX& StaticTextEX5() const { return *StaticTextEX5_; }
  fw::CheckBox& m_AdjustWhiteLum() const { return *m_AdjustWhiteLum_; }
  StaticTextEX& StaticTextEX6() const { return *StaticTextEX6_; }
  // The 3D LUT export group, below the window's area; nothing loads or stores it.
  fw::Label& LUT_TItle() const { return *LUT_TItle_; }
  fw::CheckBox& Checkbox_UseCalibrationLUT() const { return *Checkbox_UseCalibrationLUT_; }
  fw::Label& m_UseCalibrationLutLabel() const { return *m_UseCalibrationLutLabel_; }
  fw::CheckBox& Checkbox_GamutLightness() const { return *Checkbox_GamutLightness_; }
  fw::Label& m_GamutMappingLabel() const { return *m_GamutMappingLabel_; }
  fw::Label& m_GamutPercentLabel() const { return *m_GamutPercentLabel_; }
  CopyPasteTextField& TextField_GamutRegion() const { return *TextField_GamutRegion_; }
  fw::Line& LutSeparator() const { return *LutSeparator_; }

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
  void Layout();
  void CreateControls();
  void _CreateControls0();
  void _CreateControls1();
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

  fw::Label* m_MaxDeltaE_Title_ = nullptr;
  CopyPasteTextField* m_MaxDeltaE_ = nullptr;
  fw::CheckBox* m_ShowRGB_ = nullptr;
  StaticTextEX* StaticTextEX4_ = nullptr;
  fw::CheckBox* CheckBox_DarkMode_ = nullptr;
  StaticTextEX* StaticTextEX7_ = nullptr;
  fw::CheckBox* CheckBox_ContinuousMeasuring_ = nullptr;
  StaticTextEX* StaticTextEX8_ = nullptr;
  fw::Label* m_AnimationStyleDialogTitle_ = nullptr;
  fw::PopupMenu* m_AnimationStyleDialog_popup_ = nullptr;
  fw::Label* m_AnimationStyleWindowTitle_ = nullptr;
  fw::PopupMenu* m_AnimationStyleWindow_popup_ = nullptr;
  fw::PushButton* PB_ICCSettings_ = nullptr;
  fw::PushButton* PB_Cancel1_ = nullptr;
  fw::PushButton* PB_OK1_ = nullptr;
  fw::PushButton* PB_Help_ = nullptr;
  fw::Label* m_ProfileLocationTitle_ = nullptr;
  fw::PopupMenu* m_ProfileLocation_ = nullptr;
  fw::CheckBox* CheckBox_GeekLuminance_ = nullptr;
  StaticTextEX* StaticTextEX5_ = nullptr;
  fw::CheckBox* m_AdjustWhiteLum_ = nullptr;
  StaticTextEX* StaticTextEX6_ = nullptr;
  fw::Label* LUT_TItle_ = nullptr;
  fw::CheckBox* Checkbox_UseCalibrationLUT_ = nullptr;
  fw::Label* m_UseCalibrationLutLabel_ = nullptr;
  fw::CheckBox* Checkbox_GamutLightness_ = nullptr;
  fw::Label* m_GamutMappingLabel_ = nullptr;
  fw::Label* m_GamutPercentLabel_ = nullptr;
  CopyPasteTextField* TextField_GamutRegion_ = nullptr;
  fw::Line* LutSeparator_ = nullptr;
};
