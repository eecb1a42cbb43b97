// The classic preferences dialog, 618 × 327, movable modal, not resizable,
// built anew for each opening (App::ShowPreferencesDialog):
// - the colorimeter: the sensor menu ("<None>", "Tavrel X2") replaces
//   Globals::gSensor by the chosen model and lets the port menu (below the
//   window's edge, so never seen) initialise it; the device's serial number
//   and version text are shown ("na" without a device); OK stores the kind
//   of gSensor as "sensorType" and "sensorPort";
// - the recalibration reminder: each choice writes "RecalDays" of the
//   utility's file at once; Cancel writes back the value read at opening;
// - the update check, data sharing, small-screen controls (and the hidden
//   "LCD_Native") boxes, stored by OK;
// - Reset clears the fifteen don't-show-again answers at once;
// - "Advanced Settings" runs the advanced settings dialog nested.
//
// Every change handler does nothing while its menu is hidden: the dialog
// selects rows without side effects by hiding the menu around the change.
// Before each initialisation of the device the dialog waits, as the
// measurement check does, while the menu-bar utility holds the colorimeter.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "classiccontrols/StaticTextEX.h"
#include "dialogs/HackWindow.h"
#include "fw/controls.h"

class PreferencesDialog : public HackWindow {
  bool settingsApplied_;

 public:
  PreferencesDialog();

  // The controls, in the order they are made.
  fw::PushButton& PB_OK1;
  fw::PushButton& PB_Cancel1;
  fw::PushButton& PB_AdvSettings;
  fw::GroupBox& GroupBox1;
  fw::PopupMenu& mSensorMenu;
  fw::Line& Line1;
  fw::GroupBox& GroupBox2;
  fw::PopupMenu& mPortMenu;
  fw::GroupBox& SensorInfo;
  fw::Label& ScreenTitle;
  fw::Label& StaticText2;
  fw::Label& mSerial;
  fw::Label& mVersion;
  fw::GroupBox& GroupBox4;
  fw::PopupMenu& mRecalMenu;
  fw::CheckBox& m_CheckForUpdates;
  fw::PushButton& PB_Help;
  fw::Label& TargetLumValuesGroupText;
  fw::Label& TargetLumValuesGroupText1;
  fw::Label& TargetLumValuesGroupText11;
  fw::Label& TargetLumValuesGroupText111;
  fw::GroupBox& GroupBox5;
  fw::PushButton& PB_Reset;
  fw::Label& TargetLumValuesGroupText12;
  fw::CheckBox& mLCDNative;
  StaticTextEX& mNetbookCtlsText;
  StaticTextEX& StaticTextEX2;
  StaticTextEX& StaticTextEX3;
  fw::CheckBox& mNetbookCtls;
  fw::CheckBox& m_Sharing;
  StaticTextEX& StaticTextEX4;
  fw::Label& SensorTypeLabel;
  fw::Label& SlowLabel;
  fw::PopupMenu& mSlowMenu;

  // "RecalDays" as read at opening (its leading number, truncated).
  int64_t mSavedRecalPeriod = 0;
  // Set once the first paint has fitted three labels to their texts.
  bool fExpansionDone = false;
  // How deep the colorimeter menus' change handlers have nested in this
  // dialog (sensor, port, sensor, port at most).
  int mDeepestNesting = 0;

  // The initialisation of the open colorimeter after a change of the
  // port; falls back to no colorimeter when no device answers.
  void DeviceConfigurationHasChanged(int64_t port);
  // Clears the fifteen don't-show-again answers.
  void ResetDontShowAgain();
  // Selects the port row that names the device's port (silently) and
  // enables the port menu unless the device is a USB one.
  void SetCurrentPortItem();
  // Shows the device's serial number and version text, "na" without them.
  void UpdateDeviceInformation();

  static constexpr int kWidth = 618, kHeight = 327;
  static constexpr int64_t kNoSensor = 0;
  static constexpr int64_t kTavrelHUSB = 3;
  static constexpr int kUsbRow = 0, kNoPortRow = 1;
  // The don't-show-again keys Reset clears, in its order.
  static const std::vector<std::string>& DontShowAgainKeys();

  static std::string kTitle(std::string_view language = {});
  static std::string kColorimeter(std::string_view language = {});
  static std::string kNoColorimeter(std::string_view language = {});
  static std::string kNetbookControls(std::string_view language = {});
  static std::string kShareData(std::string_view language = {});

 protected:
  void Open() override;
  void Paint(fw::Graphics& g, const std::vector<fw::Rect>& areas) override;
  bool Event_KeyDown(const std::string& key) override;
  // A close by the user or the window manager answers as Cancel does.
  bool Event_CancelClosing(bool appQuitting) override;

 private:
  bool ApplySettings();
  void PB_OK1_Action();
  void PB_Cancel1_Action();
  void PB_AdvSettings_Action();
  void mSensorMenu_Change();
  void mPortMenu_Change();
  void mRecalMenu_Change();
  void PB_Reset_Action();
  void mSlowMenu_Change() {}
  // Initialises gSensor once the utility has let the colorimeter go (or
  // the bounded wait has ended).
  static void InitializeSensor(int64_t reportErrors);

  int nesting_ = 0;
  struct Nested;
};
