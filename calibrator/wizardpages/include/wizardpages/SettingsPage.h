// What the classic settings pages (calibration settings, recalibration
// settings) share: the three target lists brought back to the current
// target when the wizard window is activated again, the display selection
// panel's hooks, the backlight line and the room-light recommendation.
//
// A page makes its controls in its own order and hands the shared ones to
// BindSettingsControls; its flag "the user asked for the advanced settings"
// is its class's own (the routing reads it), handed to the constructor.
#pragma once

#include <functional>
#include <string>

#include "fw/canvas.h"
#include "fw/controls.h"
#include "wizardframe/WizardSheet.h"
#include "wizardpages/SelectMonitorControl.h"

class SettingsPage : public WizardPage, public MultimonitorWizardPage {
 public:
  // True when more than one display is attached; decided at each showing.
  bool m_multipleMonitors = false;

  // The panel's Open: the page owns it and an uncalibrated display is
  // offered as its name, " - " and "Uncalibrated".
  void m_selectMonitorControl_Open();

  // Each re-selects its list, only while this page is the one shown.
  void ActivateGamma();
  void ActivateWhitePoint();
  void ActivateLuminance();

  // Whether a display chosen in the panel is not yet confirmed.
  bool IsMonitorChanged() override;
  // Clears the advanced flag, then confirms the display chosen in the panel
  // (the advanced page calls it when it is left forward).
  bool OnMonitorSelectKillActive();
  // The backlight line: "Backlight: " and the name of the record's
  // backlight kind; always shown afterwards.
  void SetDisplayTech();

  // Whether the room-light entry ("On" or "Off", with or without
  // " - Recommended") is the one recommended for the current display's
  // kind: "On" for an LCD or CRT, "Off" for a projector or laptop, none for
  // a display of unknown kind.
  static bool IsAmbientLightRecommended(std::string entry);

  // The interface language's code in capitals ("ENU", "DEU", ...).
  static std::string InterfaceLanguage();
  // A page's own button beside the wizard's buttons ("Advanced Settings",
  // "Basic Settings"): at left 170 and the Next button's top, 260 wide in
  // the languages whose caption needs it, shown.
  static void PlaceActionButton(fw::PushButton& button);

  // The display's picture by its kind (LCD, CRT, projector, laptop); a
  // display of unknown kind keeps the picture shown before.
  void SetMonitorPicture();

 protected:
  explicit SettingsPage(bool& advanced) : advanced_(advanced) {}

  void BindSettingsControls(fw::PopupMenu& gamma, fw::PopupMenu& whitePoint, fw::PopupMenu& luminance,
                            fw::Label& displayTech, SelectMonitorControl& selectMonitor, fw::Canvas& monitorIcon,
                            fw::Label& lastCalibrationDate, fw::Label& profileName);


  // The last calibration date and the profile name of the current display
  // into their labels. A record that was never stamped, or whose stamp is no
  // date, reads "Uncalibrated" rather than today's date. Returns the
  // record's "LastCalibrated" as it is ("" when it has none).
  std::string ShowLastCalibration();

  // The change rule of the white-point and brightness lists: nothing while
  // the list is hidden; no choice takes row 0 and a separator the row above
  // it (each through the change its selection raises); any other row goes
  // to `apply`.
  static void ValueListChange(fw::PopupMenu& list, const std::function<void(const std::string& text)>& apply);
  // The same for the gamma list: no choice and the "Curve" row (in any
  // letter case) do nothing.
  static void GammaListChange(fw::PopupMenu& list, const std::function<void(int index, const std::string& text)>& apply);

  // The wizard window was activated again.
  void Event_Activate() override;

  bool& advanced_;

 private:
  bool Shown() const;

  fw::PopupMenu* gamma_ = nullptr;
  fw::PopupMenu* whitePoint_ = nullptr;
  fw::PopupMenu* luminance_ = nullptr;
  fw::Label* displayTech_ = nullptr;
  SelectMonitorControl* selectMonitor_ = nullptr;
  fw::Canvas* monitorIcon_ = nullptr;
  fw::Label* lastCalibrationDate_ = nullptr;
  fw::Label* profileName_ = nullptr;
};
