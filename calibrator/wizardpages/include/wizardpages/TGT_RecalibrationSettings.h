// Page 47 of the classic wizard, the settings page of a display calibrated
// before: three option cards, 0 "Sutrel" (recalibrate), 1 "Vorpin" (check
// the calibration) and 2 "Mandix" (full calibration), the gamma,
// white-point and brightness lists, the display's picture with its last
// calibration date, profile name and backlight, and the way to the
// advanced settings. Leaving it forward stores the choice for the routing
// (mCalibrationAction) and in the display's record ("CalibrationMode").
//
// While the display's profile carries tuning adjustments a red note says
// so, and a change in a list asks first: the change throws the tuning away.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "classiccontrols/HelpControls.h"
#include "fw/canvas.h"
#include "fw/controls.h"
#include "wizardframe/PageState.h"
#include "wizardpages/OptionCards.h"
#include "wizardpages/SelectMonitorControl.h"
#include "wizardpages/SettingsPage.h"

class TGT_RecalibrationSettings : public SettingsPage, public TGT_RecalibrationSettingsShared {
 public:
  static constexpr int kPageWidth = 999;
  static constexpr int kPageHeight = 677;

  // The classes of the three control sets' members. The page's arrays of
  // the same names hide them inside the page, where they are named
  // `class m_CalRect` and so on. The page makes every member with its
  // index; one made without an index takes member 2's form (the panels'
  // fill and black border, the radio button's empty caption), Index 0 and
  // the page's handler, and the page's Add registers it under the set's
  // name.
  class m_CalRect : public HelpRectangle {
   public:
    explicit m_CalRect(int64_t index) { SetIndex(static_cast<int>(index)); }
    explicit m_CalRect(TGT_RecalibrationSettings& page);
  };
  class m_CalButton : public fw::RadioButton {
   public:
    explicit m_CalButton(int64_t index) { SetIndex(static_cast<int>(index)); }
    explicit m_CalButton(TGT_RecalibrationSettings& page);
  };
  class settingsRect : public HelpRectangle {
   public:
    explicit settingsRect(int64_t index) { SetIndex(static_cast<int>(index)); }
    // Without an event of its own.
    settingsRect();
  };

  TGT_RecalibrationSettings();

  fw::Label& ScreenTitle;
  fw::Label& StaticText8;
  // By index: the option panels and their radio buttons, and the target
  // rows (0 gamma, 1 white point, 2 brightness).
  std::array<class m_CalRect*, 3> m_CalRect{};
  std::array<class m_CalButton*, 3> m_CalButton{};
  std::array<fw::Label*, 3> optionTitle{};
  std::array<fw::Label*, 3> optionDescription{};
  std::array<class settingsRect*, 3> settingsRect{};
  fw::Label& StaticText6;
  fw::PopupMenu& m_ListGamma;
  fw::Label& StaticText4;
  fw::PopupMenu& m_ListWhitePoint;
  fw::Label& StaticText5;
  fw::PopupMenu& m_ListLuminance;
  HelpPushButton& ActionButton;
  HelpPushButton& ChangeSettingsButton;
  fw::Line& Line1;
  HelpRectangle& m_selectMonitorRect;
  fw::Label& StaticText16;
  SelectMonitorControl& m_selectMonitorControl;
  fw::Canvas& MonitorIcon;
  fw::Label& LastCalibrationDateLabel;
  fw::Label& ProfileNameLabel;
  fw::Label& m_DisplayTech;
  fw::Label& TavrelTuneText;
  OptionCards cards;

  void OnSetActive() override;
  // Stores the choice and commits the display; False (with a beep) when no
  // option is set.
  bool OnKillActive() override;
  void OnMonitorSelectPopupChange() override;
  void BeforeEDI();

  // Option i set and shown darker / every other option cleared and lighter.
  void SelectRect(int64_t index) { cards.SelectRect(index); }
  void UnselectRects(int64_t index) { cards.UnselectRects(index); }
  // Preselects and enables the options from the flags of the run and the
  // record's "LastCalibrated" ("" for a display never calibrated).
  void SetupCalTypeRadios(const std::string& lastCalibrated);
  // The red note, shown exactly while the profile carries tuning.
  void TavrelTuneWarning();
  // Whether a target may change: True at once without tuning; with tuning
  // only after "Yes" and the tuning removed from the profile (reloadLUT then
  // set: the display's table is to be reloaded from the profile).
  bool TavrelTuneCheck(bool& reloadLUT);

  // Handlers.
  bool m_CalRect_MouseDown(class m_CalRect& rect, int x, int y);
  void m_CalButton_Action(class m_CalButton& button);
  void m_ListGamma_Change();
  void m_ListWhitePoint_Change();
  void m_ListLuminance_Change();
  void ActionButton_Action();
  void ChangeSettingsButton_Action();

 protected:
  void Event_Opening() override;
  void Event_OnButtonClick(bool& cancel, Enums::ButtonClickType type);

 private:
  // Makes the three control arrays and what lies on their members; returns
  // the gamma row's label, the control made next.
  fw::Label& AddArrays();
  class settingsRect* AddSettingsRow(int i);
  // A list's change once its row is known: applied after the tuning check,
  // or the list put back on the target in force.
  void ApplyTargetChange(const std::function<void()>& hit, const std::function<void()>& putBack);
  void PressNext();
};
