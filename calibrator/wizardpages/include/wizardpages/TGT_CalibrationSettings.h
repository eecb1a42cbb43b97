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

  fw::Label& ScreenTitle() const { return *ScreenTitle_; }
  HelpPushButton& ActionButton() const { return *ActionButton_; }
  fw::Label& StaticText8() const { return *StaticText8_; }
  fw::Line& Line1() const { return *Line1_; }
  fw::Label& AmbientLightHelpLabel() const { return *AmbientLightHelpLabel_; }
  HelpRectangle& RectangleAmbientLight() const { return *RectangleAmbientLight_; }
  fw::Label& StaticTexAmbientlight() const { return *StaticTexAmbientlight_; }
  fw::PopupMenu& m_ListAmbientLight() const { return *m_ListAmbientLight_; }
  HelpCanvas& QuestionHelpLink() const { return *QuestionHelpLink_; }
  HelpRectangle& RectangleLuminance() const { return *RectangleLuminance_; }
  fw::PopupMenu& m_ListLuminance() const { return *m_ListLuminance_; }
  fw::Label& StaticTextLuminance() const { return *StaticTextLuminance_; }
  HelpRectangle& RectangleWhitePoint() const { return *RectangleWhitePoint_; }
  fw::Label& StaticTextWhitePoint() const { return *StaticTextWhitePoint_; }
  fw::PopupMenu& m_ListWhitePoint() const { return *m_ListWhitePoint_; }
  HelpRectangle& RectangleGamma() const { return *RectangleGamma_; }
  fw::Label& StaticTextGamma() const { return *StaticTextGamma_; }
  fw::PopupMenu& m_ListGamma() const { return *m_ListGamma_; }
  HelpRectangle& RectangleText() const { return *RectangleText_; }
  fw::Label& StaticText7() const { return *StaticText7_; }
  fw::Label& StaticText2() const { return *StaticText2_; }
  fw::Label& LastCalibrationDateLabel() const { return *LastCalibrationDateLabel_; }
  fw::Canvas& MonitorIcon() const { return *MonitorIcon_; }
  fw::Label& ProfileNameLabel() const { return *ProfileNameLabel_; }
  HelpRectangle& m_selectMonitorRect() const { return *m_selectMonitorRect_; }
  SelectMonitorControl& m_selectMonitorControl() const { return *m_selectMonitorControl_; }
  fw::Label& StaticText11() const { return *StaticText11_; }
  fw::Label& m_DisplayTech() const { return *m_DisplayTech_; }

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

 private:
  void Layout();
  void CreateControls();
  fw::Label* ScreenTitle_ = nullptr;
  HelpPushButton* ActionButton_ = nullptr;
  fw::Label* StaticText8_ = nullptr;
  fw::Line* Line1_ = nullptr;
  fw::Label* AmbientLightHelpLabel_ = nullptr;
  HelpRectangle* RectangleAmbientLight_ = nullptr;
  fw::Label* StaticTexAmbientlight_ = nullptr;
  fw::PopupMenu* m_ListAmbientLight_ = nullptr;
  HelpCanvas* QuestionHelpLink_ = nullptr;
  HelpRectangle* RectangleLuminance_ = nullptr;
  fw::PopupMenu* m_ListLuminance_ = nullptr;
  fw::Label* StaticTextLuminance_ = nullptr;
  HelpRectangle* RectangleWhitePoint_ = nullptr;
  fw::Label* StaticTextWhitePoint_ = nullptr;
  fw::PopupMenu* m_ListWhitePoint_ = nullptr;
  HelpRectangle* RectangleGamma_ = nullptr;
  fw::Label* StaticTextGamma_ = nullptr;
  fw::PopupMenu* m_ListGamma_ = nullptr;
  HelpRectangle* RectangleText_ = nullptr;
  fw::Label* StaticText7_ = nullptr;
  fw::Label* StaticText2_ = nullptr;
  fw::Label* LastCalibrationDateLabel_ = nullptr;
  fw::Canvas* MonitorIcon_ = nullptr;
  fw::Label* ProfileNameLabel_ = nullptr;
  HelpRectangle* m_selectMonitorRect_ = nullptr;
  SelectMonitorControl* m_selectMonitorControl_ = nullptr;
  fw::Label* StaticText11_ = nullptr;
  fw::Label* m_DisplayTech_ = nullptr;
};
