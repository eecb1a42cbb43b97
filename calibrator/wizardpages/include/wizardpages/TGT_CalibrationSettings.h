// Page 21 of the classic wizard, "Calibration Settings": the display to
// calibrate, the gamma, white-point and brightness targets of a first
// calibration, the display's picture with its last calibration date,
// profile name and backlight, and the way to the advanced settings.
//
// The room-light panel is hidden from the opening on (its height goes to
// the three target panels), yet its row is still taken over into
// mAmbientLight when the user goes on: the page shows the value in force and
// hands it back unchanged.
#pragma once

#include "classiccontrols/HelpControls.h"
#include "fw/canvas.h"
#include "fw/controls.h"
#include "wizardframe/PageState.h"
#include "wizardpages/SelectMonitorControl.h"
#include "wizardpages/SettingsPage.h"

class TGT_CalibrationSettings : public SettingsPage, public TGT_CalibrationSettingsShared {
 public:
  static constexpr int kPageWidth = 999;
  static constexpr int kPageHeight = 677;

  TGT_CalibrationSettings();

  fw::Label& ScreenTitle;
  HelpPushButton& ActionButton;
  fw::Label& StaticText8;
  fw::Line& Line1;
  fw::Label& AmbientLightHelpLabel;
  HelpRectangle& RectangleAmbientLight;
  fw::Label& StaticTexAmbientlight;
  fw::PopupMenu& m_ListAmbientLight;
  HelpCanvas& QuestionHelpLink;
  HelpRectangle& RectangleLuminance;
  fw::PopupMenu& m_ListLuminance;
  fw::Label& StaticTextLuminance;
  HelpRectangle& RectangleWhitePoint;
  fw::Label& StaticTextWhitePoint;
  fw::PopupMenu& m_ListWhitePoint;
  HelpRectangle& RectangleGamma;
  fw::Label& StaticTextGamma;
  fw::PopupMenu& m_ListGamma;
  HelpRectangle& RectangleText;
  fw::Label& StaticText7;
  fw::Label& StaticText2;
  fw::Label& LastCalibrationDateLabel;
  fw::Canvas& MonitorIcon;
  fw::Label& ProfileNameLabel;
  HelpRectangle& m_selectMonitorRect;
  SelectMonitorControl& m_selectMonitorControl;
  fw::Label& StaticText11;
  fw::Label& m_DisplayTech;

  // While set, the target lists' change handlers do nothing: the page is
  // filling or selecting them itself.
  bool m_supressHit = false;

  void OnSetActive() override;
  // Commits the display chosen unless the user is on the way to the
  // advanced settings (which commit it later); always True.
  bool OnKillActive() override;
  void OnMonitorSelectPopupChange() override;
  // Hides the gamma and white-point lists.
  void BeforeEDI();

  // Handlers.
  void ActionButton_Action();
  void m_ListAmbientLight_Change();
  void m_ListGamma_Change();
  void m_ListWhitePoint_Change();
  void m_ListLuminance_Change();
  void QuestionHelpLink_MouseEnter();
  void QuestionHelpLink_MouseExit();
  bool QuestionHelpLink_MouseDown();
  void QuestionHelpLink_MouseUp();

 protected:
  // The page's Open: the gamma list filled, the room-light panel hidden and
  // its height shared out, the language's sizes, the classic colours.
  void Event_Opening() override;

 private:
  void Event_OnButtonClick(bool& cancel, Enums::ButtonClickType type);
  void FillRoomLightList();
};
