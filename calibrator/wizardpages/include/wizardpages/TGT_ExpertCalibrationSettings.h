// Page 24 of the classic wizard, the expert console: every setting of the
// display on one screen. The target, white point and tone curve (held in
// the gamma and curve pop-ups and the gamma/non-gamma pair below the page's
// visible area), visual or measured luminance with the two numeric fields,
// calibration on or off, room-light compensation with its measurement,
// grey balance, backlight, and the next action.
//
// The 55 controls come from one table, in creation order; each is reached
// through an accessor of its name, which looks it up among the page's
// controls. Every setting is written straight into the current display
// object (Globals::gGamma), the application's correction switch or the
// display's record; the page keeps no copy of its own. Filling the page
// from those stores never writes them back: the boxes whose handlers write
// (room light, certification) are filled with their handlers held off, and
// the backlight code is written on Next only when the user chose another
// row than the one shown.
#pragma once

#include <cstdint>
#include <string>

#include "classiccontrols/HelpControls.h"
#include "classiccontrols/StaticTextEX.h"
#include "controls/MultiPopupMenu.h"
#include "dialogs/CopyPasteTextField.h"
#include "fw/controls.h"
#include "fw/exceptions.h"
#include "wizardframe/PageState.h"
#include "wizardframe/WizardSheet.h"
#include "wizardpages/SelectMonitorControl.h"

// The page's controls in creation order, with their kinds.
#define TAVREL_EXPERT_CONTROLS(X)                      \
  X(Rectangle5, fw::Rectangle)                         \
  X(m_monitor, HelpRectangle)                          \
  X(m_selectMonitorControl, SelectMonitorControl)      \
  X(RoundRectangle1, fw::Rectangle)                    \
  X(TargetPopup, HelpPopupMenu)                        \
  X(SaveTargetButton, HelpPushButton)                  \
  X(GammaHeader, fw::Label)                            \
  X(WhitepointPopup, HelpPopupMenu)                    \
  X(WhitepointHeader, fw::Label)                       \
  X(TavrelTuneText, fw::Label)                         \
  X(CombinedCurveMenu, HelpMultiPopupMenu)             \
  X(RoundRectangle2, fw::Rectangle)                    \
  X(expert_white_luminance, HelpRectangle)             \
  X(WhiteLumVal, CopyPasteTextField)                   \
  X(BlackLuminanceText, fw::Label)                     \
  X(BlackLumVal, CopyPasteTextField)                   \
  X(expert_visual_mode, HelpRectangle)                 \
  X(expert_measured_mode, HelpRectangle)               \
  X(WhiteLuminanceText, fw::Label)                     \
  X(Rectangle1, fw::Rectangle)                         \
  X(VisualButton, fw::RadioButton)                     \
  X(MeasuredButton, fw::RadioButton)                   \
  X(StaticTextEX3, StaticTextEX)                       \
  X(StaticTextEX4, StaticTextEX)                       \
  X(RoundRectangle3, fw::Rectangle)                    \
  X(expert_ambient_light, HelpRectangle)               \
  X(AmbientLightBox, fw::CheckBox)                     \
  X(expert_calibration_on, HelpRectangle)              \
  X(VideoLutsBox, fw::CheckBox)                        \
  X(StaticTextEX5, StaticTextEX)                       \
  X(StaticTextEX7, StaticTextEX)                       \
  X(GrayBalancePopup, HelpPopupMenu)                   \
  X(StaticText12, fw::Label)                           \
  X(BacklightPopup, fw::PopupMenu)                     \
  X(BacklightText, fw::Label)                          \
  X(StaticText9, fw::Label)                            \
  X(StaticText10, fw::Label)                           \
  X(StaticText11, fw::Label)                           \
  X(SelectDisplayHeader, fw::Label)                    \
  X(AmbientLightLevel, fw::Label)                      \
  X(MeasureAmbientButton, HelpPushButton)              \
  X(ActionPopup, HelpPopupMenu)                        \
  X(StaticText13, fw::Label)                           \
  X(ScreenTitle, fw::Label)                            \
  X(StaticText8, fw::Label)                            \
  X(StaticText14, fw::Label)                           \
  X(TavrelTuneBox, fw::CheckBox)                       \
  X(StaticTextEX2, StaticTextEX)                       \
  X(GammaPopup, HelpPopupMenu)                         \
  X(CurvePopup, fw::PopupMenu)                         \
  X(NonGammaButton, fw::RadioButton)                   \
  X(GammaButton, fw::RadioButton)                      \
  X(StaticTextEX1, StaticTextEX)                       \
  X(StaticTextEX6, StaticTextEX)                       \
  X(CertifiedBox, fw::CheckBox)

class TGT_ExpertCalibrationSettings : public WizardPage,
                                      public TGT_ExpertCalibrationSettingsShared,
                                      public MultimonitorWizardPage {
 public:
  static constexpr int kControlCount = 55;
  // The entry mask of both luminance fields.
  static constexpr const char* kLuminanceMask = "9999.99";

  TGT_ExpertCalibrationSettings();

  // The accessors: the control of that name, typed as its kind;
  // fw::NilObjectException when the page holds none.
#define TAVREL_EXPERT_ACCESSOR(name, kind) kind& name() const { return Named<kind>(#name); }
  TAVREL_EXPERT_CONTROLS(TAVREL_EXPERT_ACCESSOR)
#undef TAVREL_EXPERT_ACCESSOR

  bool fExpandedAmbientLight = false;
  bool fExpandedBasics = false;
  bool fOpening = false;

  void OnSetActive() override;
  bool OnKillActive() override;
  bool IsMonitorChanged() override;
  void OnMonitorSelectPopupChange() override;

  // --- the handlers of the luminance, mode and option controls
  void WhiteLumVal_TextChange(CopyPasteTextField& field);
  void BlackLumVal_TextChange(CopyPasteTextField& field);
  void VisualButton_Action(fw::RadioButton& button);
  void MeasuredButton_Action(fw::RadioButton& button);
  void AmbientLightBox_Action(fw::CheckBox& box);
  void VideoLutsBox_Action(fw::CheckBox& box);
  void GrayBalancePopup_Change(fw::PopupMenu& menu);
  void BacklightPopup_Open(fw::PopupMenu& menu);
  void MeasureAmbientButton_Action(fw::PushButton& button);
  void TavrelTuneBox_Action(fw::CheckBox& box);
  void CertifiedBox_Action(fw::CheckBox& box);

  // --- the page's operations on those settings
  void AmbientLightBoxChange();
  void BlackLumValChange(CopyPasteTextField& field);
  void WhiteLumValChange(CopyPasteTextField& field);
  void CertifiedBoxChange();
  void MeasureAmbientButtonAction();
  // `byUser`: the user chose the mode (the fields are then filled from the
  // target and the target marked untitled), not a target selection.
  void MeasuredButtonChange(bool byUser);
  void VisualButtonChange(bool byUser);
  // Next only: the backlight row's code into the record, and only when the
  // row is not the one the fill showed.
  void SaveBacklightSetting();
  // In measured mode: both fields into the user's luminances (-1 for a
  // field without a digit), read in the user's locale.
  void SaveLuminanceTargetValues();
  void SetAmbientLightBox();
  void SetBacklightTech();
  void SetCertifiedBox();
  void SetTavrelTuneBox();
  void ToggleVideoLuts();

  bool IsGrayBalanceRecommended(std::string text) const;
  // True when the change may go ahead; `asked` tells whether the TavrelTune
  // question was put (and, with True, answered Yes and the tuning removed).
  bool TavrelTuneCheck(bool& asked);

  // The value of a luminance field: -1 without a digit, else its number in
  // the user's locale (0 for text that does not begin with one).
  static double LuminanceOfText(const std::string& text);

  // The row the backlight fill selected (-1 before the first fill) and the
  // code it read from the record.
  int BacklightRowShown() const { return backlightRowShown_; }
  int64_t BacklightCodeRead() const { return backlightCodeRead_; }

 protected:
  void Event_Opening() override;

 private:
  template <class T>
  T& Named(const char* name) const {
    if (T* control = Find<T>(name)) return *control;
    throw fw::NilObjectException(std::string("TGT_ExpertCalibrationSettings: no control ") + name);
  }
  void CreateControls();
  void BindHandlers();
  void MarkTargetUntitled();
  void FillLuminanceFields();
  void FillGrayBalancePopup();
  void RefreshInformation();

  // Set while the page fills the boxes whose handlers write: those
  // handlers then leave the stores alone.
  bool filling_ = false;
  int backlightRowShown_ = -1;
  int64_t backlightCodeRead_ = -1;
};
