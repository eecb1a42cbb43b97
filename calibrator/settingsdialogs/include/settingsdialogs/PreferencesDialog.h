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
 public:
  PreferencesDialog();

  // The controls, in the order they are made.
  fw::PushButton& PB_OK1() const { return *PB_OK1_; }
  fw::PushButton& PB_Cancel1() const { return *PB_Cancel1_; }
  fw::PushButton& PB_AdvSettings() const { return *PB_AdvSettings_; }
  fw::GroupBox& GroupBox1() const { return *GroupBox1_; }
  fw::PopupMenu& mSensorMenu() const { return *mSensorMenu_; }
  fw::Line& Line1() const { return *Line1_; }
  fw::GroupBox& GroupBox2() const { return *GroupBox2_; }
  fw::PopupMenu& mPortMenu() const { return *mPortMenu_; }
  fw::GroupBox& SensorInfo() const { return *SensorInfo_; }
  fw::Label& ScreenTitle() const { return *ScreenTitle_; }
  fw::Label& StaticText2() const { return *StaticText2_; }
  fw::Label& mSerial() const { return *mSerial_; }
  fw::Label& mVersion() const { return *mVersion_; }
  fw::GroupBox& GroupBox4() const { return *GroupBox4_; }
  fw::PopupMenu& mRecalMenu() const { return *mRecalMenu_; }
  fw::CheckBox& m_CheckForUpdates() const { return *m_CheckForUpdates_; }
  fw::PushButton& PB_Help() const { return *PB_Help_; }
  fw::Label& TargetLumValuesGroupText() const { return *TargetLumValuesGroupText_; }
  fw::Label& TargetLumValuesGroupText1() const { return *TargetLumValuesGroupText1_; }
  fw::Label& TargetLumValuesGroupText11() const { return *TargetLumValuesGroupText11_; }
  fw::Label& TargetLumValuesGroupText111() const { return *TargetLumValuesGroupText111_; }
  fw::GroupBox& GroupBox5() const { return *GroupBox5_; }
  fw::PushButton& PB_Reset() const { return *PB_Reset_; }
  fw::Label& TargetLumValuesGroupText12() const { return *TargetLumValuesGroupText12_; }
  fw::CheckBox& mLCDNative() const { return *mLCDNative_; }
  StaticTextEX& mNetbookCtlsText() const { return *mNetbookCtlsText_; }
  StaticTextEX& StaticTextEX2() const { return *StaticTextEX2_; }
  StaticTextEX& StaticTextEX3() const { return *StaticTextEX3_; }
  fw::CheckBox& mNetbookCtls() const { return *mNetbookCtls_; }
  fw::CheckBox& m_Sharing() const { return *m_Sharing_; }
  StaticTextEX& StaticTextEX4() const { return *StaticTextEX4_; }
  fw::Label& SensorTypeLabel() const { return *SensorTypeLabel_; }
  fw::Label& SlowLabel() const { return *SlowLabel_; }
  fw::PopupMenu& mSlowMenu() const { return *mSlowMenu_; }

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
  void Layout();
  void CreateControls();
  void _CreateControls0();
  void _CreateControls1();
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

  fw::PushButton* PB_OK1_ = nullptr;
  fw::PushButton* PB_Cancel1_ = nullptr;
  fw::PushButton* PB_AdvSettings_ = nullptr;
  fw::GroupBox* GroupBox1_ = nullptr;
  fw::PopupMenu* mSensorMenu_ = nullptr;
  fw::Line* Line1_ = nullptr;
  fw::GroupBox* GroupBox2_ = nullptr;
  fw::PopupMenu* mPortMenu_ = nullptr;
  fw::GroupBox* SensorInfo_ = nullptr;
  fw::Label* ScreenTitle_ = nullptr;
  fw::Label* StaticText2_ = nullptr;
  fw::Label* mSerial_ = nullptr;
  fw::Label* mVersion_ = nullptr;
  fw::GroupBox* GroupBox4_ = nullptr;
  fw::PopupMenu* mRecalMenu_ = nullptr;
  fw::CheckBox* m_CheckForUpdates_ = nullptr;
  fw::PushButton* PB_Help_ = nullptr;
  fw::Label* TargetLumValuesGroupText_ = nullptr;
  fw::Label* TargetLumValuesGroupText1_ = nullptr;
  fw::Label* TargetLumValuesGroupText11_ = nullptr;
  fw::Label* TargetLumValuesGroupText111_ = nullptr;
  fw::GroupBox* GroupBox5_ = nullptr;
  fw::PushButton* PB_Reset_ = nullptr;
  fw::Label* TargetLumValuesGroupText12_ = nullptr;
  fw::CheckBox* mLCDNative_ = nullptr;
  StaticTextEX* mNetbookCtlsText_ = nullptr;
  StaticTextEX* StaticTextEX2_ = nullptr;
  StaticTextEX* StaticTextEX3_ = nullptr;
  fw::CheckBox* mNetbookCtls_ = nullptr;
  fw::CheckBox* m_Sharing_ = nullptr;
  StaticTextEX* StaticTextEX4_ = nullptr;
  fw::Label* SensorTypeLabel_ = nullptr;
  fw::Label* SlowLabel_ = nullptr;
  fw::PopupMenu* mSlowMenu_ = nullptr;
};
