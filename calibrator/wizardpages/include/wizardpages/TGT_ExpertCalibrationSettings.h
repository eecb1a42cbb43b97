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
#include <vector>

#include "classiccontrols/HelpControls.h"
#include "classiccontrols/StaticTextEX.h"
#include "controls/MultiPopupMenu.h"
#include "dialogs/CopyPasteTextField.h"
#include "fw/controls.h"
#include "fw/exceptions.h"
#include "fw/graphics.h"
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

  // Each visit: the normal route, the room-light line "unknown", the four
  // radio buttons cleared, then DoInitUI(true) while fOpening holds.
  void OnSetActive() override;
  // The display selector first; then, with a tuning in force and its box
  // off, the question whether to remove it ("No" keeps the page).
  bool OnKillActive() override;
  bool IsMonitorChanged() override;
  // The selector made another display current: every group refilled for
  // it, the selector left as it is.
  void OnMonitorSelectPopupChange() override;

  // --- the page's own events
  void Event_Activate() override {}
  // Next saves the luminance targets, then the backlight choice; the other
  // buttons save nothing.
  void Event_OnButtonClick(bool& cancel, Enums::ButtonClickType type);
  // Fits the five fixed labels once per page, and the room-light line after
  // each new text. (The framework draws the page's controls itself; the
  // page runs this once it has filled them, and after each measurement.)
  void Event_Paint(fw::Graphics& g, const std::vector<fw::Rect>& areas);
  // The selector's opening, once, before the page's: this page is told of
  // its changes, and displays never calibrated carry "Uncalibrated".
  void m_selectMonitorControl_Open(SelectMonitorControl& control);

  // --- the target section's handlers
  void TargetPopup_Change(fw::PopupMenu& menu);
  void SaveTargetButton_Action(fw::PushButton& button);
  void WhitepointPopup_Change(fw::PopupMenu& menu);
  // The combined menu's opening: the gamma and curve pop-ups as its two
  // sub-menus.
  void CombinedCurveMenu_Open(MultiPopupMenu& menu);
  void CombinedCurveMenu_Change(MultiPopupMenu& menu, fw::PopupMenu& subMenu, int row);
  void GammaPopup_Change(fw::PopupMenu& menu);
  void CurvePopup_Change(fw::PopupMenu& menu);
  void NonGammaButton_Action(fw::RadioButton& button);
  void GammaButton_Action(fw::RadioButton& button);
  // The row chosen becomes what Next starts.
  void ActionPopup_Change(fw::PopupMenu& menu);

  // --- the target section and the page's fill
  virtual void CurvePopupBuild(bool full);
  virtual void CurvePopupChange(fw::PopupMenu& menu, bool flag);
  virtual void CurvePopupChangeOLD(fw::PopupMenu&) {}
  virtual void DoEnableCalButton() {}
  // Fills every control from the current display, in a fixed order; `full`
  // refreshes and shows the display selector as well.
  virtual void DoInitUI(bool full);
  // The luminance fields into the display, then the save dialog
  // ("Save Target File", the user's "Targets" folder).
  virtual void DoSaveTarget();
  virtual void GammaButtonAction();
  virtual void GammaPopupBuild(bool full);
  virtual void GammaPopupChange(fw::PopupMenu& menu);
  // True for the untitled target's name less its suffix, in any case.
  virtual bool IsUntitledTarget(const std::string& name);
  virtual void NonGammaButtonAction();
  virtual void TargetPopupBuild(bool full);
  // Applies the selected target and brings the section, the modes and the
  // luminance fields in step with the display; `initialising` (the fill)
  // asks no tuning question.
  virtual void TargetPopupChange(fw::PopupMenu& menu, bool initialising);
  virtual void WhitePointPopupBuild(bool full);
  virtual void WhitepointPopupChange(fw::PopupMenu& menu);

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
  virtual void SetAmbientLightBox();
  virtual void SetBacklightTech();
  virtual void SetCertifiedBox();
  virtual void SetTavrelTuneBox();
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
  // Once, when the sheet makes the page: the layout of the language, the
  // fixed texts and the classic colours.
  void Event_Opening() override;

 private:
  template <class T>
  T& Named(const char* name) const {
    if (T* control = Find<T>(name)) return *control;
    throw fw::NilObjectException(std::string("TGT_ExpertCalibrationSettings: no control ") + name);
  }
  void Layout();
  void CreateControls();
  void BindHandlers();
  void MarkTargetUntitled();
  // From the display's targets, or both emptied; quietly (hidden).
  void FillLuminanceFields(bool empty = false);
  // The question box on the display being calibrated: true for Yes.
  bool AskYesNo(const std::string& message);
  void FillGrayBalancePopup();
  void RefreshInformation();
  // Runs the label fitting of Event_Paint on a scratch picture.
  void FitLabels();

  // Set while the page fills the boxes whose handlers write: those
  // handlers then leave the stores alone.
  bool filling_ = false;
  int backlightRowShown_ = -1;
  int64_t backlightCodeRead_ = -1;
};
