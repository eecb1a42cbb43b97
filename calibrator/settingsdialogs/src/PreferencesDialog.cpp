/*
 * Shows and edits the general preferences: colorimeter, recalibration interval, update check,
 * sharing and a few display options. Open claims the colorimeter, fills the menus and loads the
 * check boxes, which are stored on OK. The menus act at once: a new interval is written
 * immediately and put back by Cancel, while a new colorimeter or port reopens the global sensor.
 * Those handlers can set each other off, so they ignore changes made while their menu is hidden,
 * and code that must select a row quietly hides the menu first.
 */
#include "settingsdialogs/PreferencesDialog.h"

#include <algorithm>
#include <initializer_list>

#include "app/App.h"
#include "dialogs/DefaultPlace.h"
#include "dialogs/OKCancelDialog.h"
#include "fw/exceptions.h"
#include "fw/form.h"
#include "globals/Geometry.h"
#include "globals/Globals.h"
#include "globals/Placement.h"
#include "prefs/T3U_Prefs.h"
#include "prefs/XmlPreferences.h"
#include "settingsdialogs/AdvancedSettings.h"
#include "settingsdialogs_internal.h"
#include "texts/DialogStrings.h"
#include "texts/SoftwareUpdateSTRs.h"
#include "texts/Vask3_10_Strings.h"
#include "texts/texts.h"

namespace {

constexpr int64_t kTrimFlag = 2;
constexpr double kGroupTitleSize = 13;
// The trailing blank is part of the value. IsUsbPort compares the whole string, so a port type
// without the blank does not count as USB.
const char* const kUsbPortType = "USB ";
const char* const kTavrelX2 = "Tavrel X2";

Preferences& MainPrefs() {
  if (!Globals::gNewPrefs) throw fw::NilObjectException("the main preference file is not open");
  return *Globals::gNewPrefs;
}

// A second preference file, separate from the main one. This dialog uses it for RecalDays, which
// Open reads, the interval menu writes and Cancel restores.
Preferences& UtilityPrefs() {
  if (!Globals::gT3U_Prefs) throw fw::NilObjectException("the utility's preference file is not open");
  return *Globals::gT3U_Prefs;
}

// Selects a row without running the menu's handler: every handler of the
// dialog does nothing while its menu is hidden.
void SelectSilently(fw::PopupMenu& menu, int row) {
  menu.SetVisible(false);
  menu.SetListIndex(row);
  // The menu ends up visible even if it was hidden before the call. That happens in Open, where
  // SetCurrentPortItem shows the port menu earlier than the line meant for it.
  menu.SetVisible(true);
}

bool IsUsbPort(const plugins::Vomerix& sensor) { return sensor.GetPortType() == kUsbPortType; }

void GroupTitle(fw::Label& label, const std::string& text) {
  label.SetText(text);
  label.SetFontSize(kGroupTitleSize);
  label.SetTransparent(true);
  label.SetAlignment(fw::TextAlignment::Left);
}

void LinkedText(StaticTextEX& label, const std::string& text, const char* box) {
  label.SetText(text);
  label.SetFontSize(kGroupTitleSize);
  // Holds the name of the check box, so it must match the name that box was given in Add.
  label.LinkCtl = box;
  label.MouseDownOnTextOnly = true;
}

}  // namespace

// Counts one level of the colorimeter handlers' nesting.
struct PreferencesDialog::Nested {
  explicit Nested(PreferencesDialog& d) : dialog(d) {
    // The level is raised before the comparison: the first handler records 1, and a handler it
    // sets off records 2. The maximum stays after the handlers have returned.
    dialog.mDeepestNesting = std::max(dialog.mDeepestNesting, ++dialog.nesting_);
  }
  // Runs on every way out of a handler, early returns and exceptions included, so the level always
  // falls back.
  ~Nested() { --dialog.nesting_; }
  PreferencesDialog& dialog;
};

PreferencesDialog::PreferencesDialog() {
  Layout();
  CreateControls();
}

void PreferencesDialog::Layout() {
  fw::FormStep(this, __func__);
  SetKind(fw::WindowKind::MovableModal);
  SetTitleBarButtons(false, false, false, false);
  SetResizable(false);
  SetBounds(fw::Rect{0, 0, kWidth, kHeight});
  SetTitle(kTitle());
  dialogs_internal::CentreOnParentScreen(*this);
}

void PreferencesDialog::CreateControls() {
  // The second step continues the first; both must have run before Open, which uses controls from
  // the whole set.
  fw::FormStep(this, __func__);
  _CreateControls0();
  _CreateControls1();
}

void PreferencesDialog::_CreateControls0() {
  fw::FormStep(this, __func__);
  PB_OK1_ = &Add<fw::PushButton>("PB_OK1", 510, 280, 88, 22);
  PB_Cancel1_ = &Add<fw::PushButton>("PB_Cancel1", 410, 280, 88, 22);
  PB_AdvSettings_ = &Add<fw::PushButton>("PB_AdvSettings", 410, 248, 188, 22);
  GroupBox1_ = &Add<fw::GroupBox>("GroupBox1", 20, 32, 242, 46);
  mSensorMenu_ = &Add<fw::PopupMenu>("mSensorMenu", 31, 47, 220, 20);
  Line1_ = &Add<fw::Line>("Line1", 279, 14, 1, 156);
  GroupBox2_ = &Add<fw::GroupBox>("GroupBox2", 37, 422, 242, 46);
  mPortMenu_ = &Add<fw::PopupMenu>("mPortMenu", 48, 436, 220, 20);
  SensorInfo_ = &Add<fw::GroupBox>("SensorInfo", 20, 109, 242, 62);
  ScreenTitle_ = &Add<fw::Label>("ScreenTitle", 31, 119, 100, 20);
  StaticText2_ = &Add<fw::Label>("StaticText2", 31, 142, 100, 20);
  mSerial_ = &Add<fw::Label>("mSerial", 143, 119, 108, 20);
  mVersion_ = &Add<fw::Label>("mVersion", 143, 142, 108, 20);
  GroupBox4_ = &Add<fw::GroupBox>("GroupBox4", 296, 32, 302, 46);
  mRecalMenu_ = &Add<fw::PopupMenu>("mRecalMenu", 307, 46, 279, 20);
  m_CheckForUpdates_ = &Add<fw::CheckBox>("m_CheckForUpdates", 20, 188, 18, 20);
  PB_Help_ = &Add<fw::PushButton>("PB_Help", 20, 280, 105, 22);
  TargetLumValuesGroupText_ = &Add<fw::Label>("TargetLumValuesGroupText", 302, 12, 296, 20);
  TargetLumValuesGroupText1_ = &Add<fw::Label>("TargetLumValuesGroupText1", 26, 12, 236, 20);
  TargetLumValuesGroupText11_ = &Add<fw::Label>("TargetLumValuesGroupText11", 43, 405, 236, 20);
  TargetLumValuesGroupText111_ = &Add<fw::Label>("TargetLumValuesGroupText111", 26, 89, 236, 20);
  GroupBox5_ = &Add<fw::GroupBox>("GroupBox5", 296, 109, 302, 46);
  PB_Reset_ = &Add<fw::PushButton>("PB_Reset", 307, 120, 153, 22);
  TargetLumValuesGroupText12_ = &Add<fw::Label>("TargetLumValuesGroupText12", 302, 89, 296, 20);
  mLCDNative_ = &Add<fw::CheckBox>("mLCDNative", 333, 217, 18, 20);
  mNetbookCtlsText_ = &Add<StaticTextEX>("mNetbookCtlsText", 357, 188, 241, 20);
  StaticTextEX2_ = &Add<StaticTextEX>("StaticTextEX2", 357, 217, 241, 20);
  StaticTextEX3_ = &Add<StaticTextEX>("StaticTextEX3", 44, 188, 281, 20);
  mNetbookCtls_ = &Add<fw::CheckBox>("mNetbookCtls", 333, 188, 18, 20);
  m_Sharing_ = &Add<fw::CheckBox>("m_Sharing", 20, 217, 18, 20);
  PB_OK1().SetCaption(DialogStrings::IDS_OK());
  PB_OK1().SetTabIndex(8);
  PB_OK1().onAction = [this] { PB_OK1_Action(); };
  PB_Cancel1().SetCaption(DialogStrings::IDS_Cancel());
  PB_Cancel1().SetTabIndex(9);
  PB_Cancel1().onAction = [this] { PB_Cancel1_Action(); };
  PB_AdvSettings().SetCaption(Vask3_10_Strings::IDS_AdvancedSettings());
  PB_AdvSettings().SetTabIndex(7);
  PB_AdvSettings().onAction = [this] { PB_AdvSettings_Action(); };
  PB_Help().SetCaption(Vask3_10_Strings::IDS_Help());
  PB_Help().SetTabIndex(10);
  PB_Help().SetVisible(false);
  for (fw::PushButton* button : {&PB_AdvSettings(), &PB_Cancel1(), &PB_OK1()})
    button->SetLocks(false, false, true, true);
  PB_Help().SetLocks(true, false, false, true);

  // Row 0 means no colorimeter. Open appends the device model as row 1, and both rows are later
  // selected by number.
  mSensorMenu().AddRow(kNoColorimeter());
  mSensorMenu().SetListIndex(0);
  // Attached after the starting row is selected, so that selection cannot reach the handler. The
  // port menu follows the same order.
  mSensorMenu().onChange = [this] { mSensorMenu_Change(); };
  // The order of these rows has to agree with kUsbRow and kNoPortRow, and SetCurrentPortItem
  // compares their texts with the sensor's port name.
  mPortMenu().AddRow("USB");
  mPortMenu().AddRow(Vask3_10_Strings::IDS_None());
  mPortMenu().SetListIndex(kUsbRow);
  mPortMenu().onChange = [this] { mPortMenu_Change(); };
  mSensorMenu().SetParent(&GroupBox1());
  mPortMenu().SetParent(&GroupBox2());
  Line1().SetPoints(279, 14, 279, 170);
  Line1().SetLineColor(fw::ColorFromHex(0x000000));

  ScreenTitle().SetText(Vask3_10_Strings::IDS_Preferences_4());
  StaticText2().SetText(Vask3_10_Strings::IDS_Preferences_5());
  // Filler until Open calls UpdateDeviceInformation, which replaces both texts.
  mSerial().SetText("88888888");
  mVersion().SetText("na");
  for (fw::Label* label : {&ScreenTitle(), &StaticText2()}) label->SetAlignment(fw::TextAlignment::Right);
  for (fw::Label* label : {&ScreenTitle(), &StaticText2(), &mSerial(), &mVersion()}) {
    label->SetTransparent(true);
    label->SetParent(&SensorInfo());
  }

  // Starting rows only; Open removes them and adds another set.
  mRecalMenu().AddRows(Vask3_10_Strings::IDS_Preferences7());
  mRecalMenu().onChange = [this] { mRecalMenu_Change(); };
  mRecalMenu().SetParent(&GroupBox4());
  PB_Reset().SetCaption(Vask3_10_Strings::IDS_Reset());
  PB_Reset().onAction = [this] { PB_Reset_Action(); };
  PB_Reset().SetParent(&GroupBox5());

  GroupTitle(TargetLumValuesGroupText1(), kColorimeter());
  GroupTitle(TargetLumValuesGroupText(), Vask3_10_Strings::IDS_Preferences_2());
  GroupTitle(TargetLumValuesGroupText111(), Vask3_10_Strings::IDS_Preferences_1());
  GroupTitle(TargetLumValuesGroupText12(), Vask3_10_Strings::IDS_Preferences_6());
  GroupTitle(TargetLumValuesGroupText11(), Vask3_10_Strings::IDS_Port());
  // Has to follow GroupTitle, which makes each title transparent.
  TargetLumValuesGroupText11().SetTransparent(false);

  LinkedText(StaticTextEX3(), SoftwareUpdateSTRs::IDS_SU_AutomaticallyCheck(), "m_CheckForUpdates");
  LinkedText(mNetbookCtlsText(), kNetbookControls(), "mNetbookCtls");
  LinkedText(StaticTextEX2(), Vask3_10_Strings::IDS_LCD_Native(), "mLCDNative");
  mLCDNative().SetVisible(false);
  StaticTextEX2().SetVisible(false);

  // Numbers 7 to 10 are absent because the push buttons received them above.
  const std::pair<fw::Control*, int> tabs[] = {{&GroupBox1(), 0},
                                               {&GroupBox2(), 1},
                                               {&GroupBox4(), 2},
                                               {&GroupBox5(), 3},
                                               {&mLCDNative(), 5},
                                               {&m_CheckForUpdates(), 6},
                                               {&SensorInfo(), 6},
                                               {&TargetLumValuesGroupText(), 11},
                                               {&TargetLumValuesGroupText1(), 12},
                                               {&TargetLumValuesGroupText11(), 13},
                                               {&TargetLumValuesGroupText111(), 14},
                                               {&TargetLumValuesGroupText12(), 16},
                                               {&mNetbookCtlsText(), 17},
                                               {&StaticTextEX2(), 18},
                                               {&StaticTextEX3(), 19},
                                               {&mNetbookCtls(), 20},
                                               {&m_Sharing(), 21}};
  for (const auto& [control, tab] : tabs) control->SetTabIndex(tab);
}

void PreferencesDialog::_CreateControls1() {
  fw::FormStep(this, __func__);
  StaticTextEX4_ = &Add<StaticTextEX>("StaticTextEX4", 44, 219, 270, 40);
  SensorTypeLabel_ = &Add<fw::Label>("SensorTypeLabel", 20, 254, 236, 20);
  SlowLabel_ = &Add<fw::Label>("SlowLabel", -307, 282, 192, 20);
  mSlowMenu_ = &Add<fw::PopupMenu>("mSlowMenu", -105, 284, 101, 20);
  LinkedText(StaticTextEX4(), kShareData(), "m_Sharing");
  StaticTextEX4().SetMultiline(true);
  SensorTypeLabel().SetText("Sensor Type:");
  SensorTypeLabel().SetVisible(false);
  SlowLabel().SetText("Deeper Measurement Speed:");
  SlowLabel().SetAlignment(fw::TextAlignment::Right);
  SlowLabel().SetVisible(false);
  for (const char* row : {"Normal", "2x slower", "3x slower", "4x slower"}) mSlowMenu().AddRow(row);
  // Selects the row "3x slower", again before the handler is attached.
  mSlowMenu().SetListIndex(2);
  mSlowMenu().SetVisible(false);
  mSlowMenu().onChange = [this] { mSlowMenu_Change(); };
  StaticTextEX4().SetTabIndex(23);
}

// The texts of the least form's keys, which now default to the classic
// dialog's own texts.
std::string PreferencesDialog::kTitle(std::string_view language) {
  return texts::Lookup("PreferencesDialog.kTitle", Vask3_10_Strings::IDS_Preferences(language), language);
}
std::string PreferencesDialog::kColorimeter(std::string_view language) {
  return texts::Lookup("PreferencesDialog.kColorimeter", Vask3_10_Strings::IDS_Sensor(language), language);
}
std::string PreferencesDialog::kNoColorimeter(std::string_view language) {
  return texts::Lookup("PreferencesDialog.kNoColorimeter", Vask3_10_Strings::IDS_None(language), language);
}
std::string PreferencesDialog::kNetbookControls(std::string_view language) {
  return texts::Lookup("PreferencesDialog.kNetbookControls", Vask3_10_Strings::IDS_Netbook_Controls_Option(language),
                       language);
}
std::string PreferencesDialog::kShareData(std::string_view language) {
  // The default is one fixed English text, whereas the other texts take theirs from a string table
  // in the requested language.
  return texts::Lookup("PreferencesDialog.kShareData", "Share calibration data with Morvaleen", language);
}

// Lists the keys that the Reset button clears; a new "don't show again" box is covered once its
// key is added here. The list is built on the first call and lives until the program ends, so the
// returned reference stays valid.
const std::vector<std::string>& PreferencesDialog::DontShowAgainKeys() {
  static const std::vector<std::string> keys = {
      "dontShowAgain_IterativeGray",
      "dontShowAgain_CoreSampleTechCheck",
      "dontShowAgain_WaitToAdjustBrightness",
      "dontShowAgain_AdjustBrightness",
      "dontShowAgain_FirstTimeVideo",
      "dontShowAgain_TavrelProof_Fullscreen_Instructions",
      "dontShowAgain_RLS_CalibrationSettings",
      "dontShowAgain_Softproof_InstallSampleProfiles",
      "dontShowAgain_Silent_RLS_CalloutSeen",
      "dontShowAgain_CorvasyncTavrelTune",
      "dontShowAgain_CorvasyncCalibrateAll",
      "dontShowAgain_CorvasyncMeasureLuminance",
      "startupDontShowAgain",
      "rgbLCDWarningDontShowAgain",
      "skipDownloadUserGuideAlert",
  };
  return keys;
}

// Returns no result: callers ask gSensor.DeviceIsPresent() afterwards. Open passes 0 for
// reportErrors, and a change of device passes 1.
void PreferencesDialog::InitializeSensor(int64_t reportErrors) {
  // The utility holds its lock while it uses the colorimeter; a claim made
  // meanwhile fails and a present device would look absent.
  App::WaitWhileUtilityBusy();
  // Initialize needs a sensor object to work on, so an empty global is first opened as kNoSensor.
  if (Globals::gSensor.IsNil()) Globals::OpenSensor(kNoSensor);
  Globals::gSensor.Initialize(kTrimFlag, reportErrors);
}

void PreferencesDialog::Open() {
  InitializeSensor(0);
  // Remembered for Cancel, because the interval menu overwrites the stored number as soon as a row
  // is picked.
  mSavedRecalPeriod = UtilityPrefs().GetValueInteger("RecalDays");

  // Both menus stay hidden while their rows are set, so that their handlers return at once and do
  // not close and reopen the sensor just initialised.
  mPortMenu().SetVisible(false);
  mSensorMenu().SetVisible(false);
  mSensorMenu().AddRow(kTavrelX2);
  if (Globals::gSensor.DeviceIsPresent()) {
    mSensorMenu().SetListIndex(1);
    SetCurrentPortItem();
  } else {
    mPortMenu().SetListIndex(kNoPortRow);
    mSensorMenu().SetListIndex(0);
  }

  // Clears the rows from construction first; otherwise the new ones would be added below them.
  mRecalMenu().RemoveAllRows();
  mRecalMenu().AddRows(Vask3_10_Strings::IDS_Preferences7_Ombrix());
  Utils::PositionWindowOnCurrentDevice(this);
  mPortMenu().SetVisible(true);
  mSensorMenu().SetVisible(true);

  // The last test that holds picks the row.
  mRecalMenu().SetVisible(false);
  // Each limit is exclusive, so the stored choices 0, 7, 14 and 30 map back to rows 0 to 3 and 180
  // to row 4. A number in between moves up: 10 exceeds 0 and 7 and shows row 2, the row for 14
  // days.
  static constexpr int64_t kAbove[] = {0, 7, 14, 30};  // rows 1 to 4
  int row = 0;
  for (int i = 0; i < 4; ++i)
    if (mSavedRecalPeriod > kAbove[i]) row = i + 1;
  // Keeps the row within the menu if it has fewer than five rows; with four, 180 days would show
  // the last one.
  mRecalMenu().SetListIndex(std::min(row, mRecalMenu().RowCount() - 1));
  mRecalMenu().SetVisible(true);

  PB_AdvSettings().SetVisible(true);
  mNetbookCtls().SetVisible(true);
  mNetbookCtlsText().SetVisible(true);
  mLCDNative().SetVisible(false);
  StaticTextEX2().SetVisible(false);
  Preferences& prefs = MainPrefs();
  mLCDNative().SetValue(prefs.GetValueBoolean("LCD_Native"));
  m_Sharing().SetValue(prefs.GetValueBoolean("shareInformation"));
  m_CheckForUpdates().SetValue(prefs.GetValueBoolean("SU_Check"));
  mNetbookCtls().SetValue(prefs.GetValueBoolean("netbook_controls"));
  UpdateDeviceInformation();
  PB_Help().SetVisible(false);
  Refresh();
}

void PreferencesDialog::Paint(fw::Graphics& g, const std::vector<fw::Rect>&) {
  // The labels are adjusted on the first paint, which supplies the graphics object the call needs.
  // The flag keeps later repaints from doing it again.
  if (fExpansionDone) return;
  Utils::ExpandStaticText(&g, &TargetLumValuesGroupText(), false);
  Utils::ExpandStaticText(&g, &TargetLumValuesGroupText12(), false);
  Utils::ExpandStaticText(&g, &StaticTextEX3(), false);
  fExpansionDone = true;
}

bool PreferencesDialog::Event_KeyDown(const std::string& key) { return Globals::ProcessKeyDown(*this, key); }

// Without Cancel a close would leave the interval picked in the menu stored.
bool PreferencesDialog::Event_CancelClosing(bool appQuitting) {
  return settingsdialogs_internal::CloseAsCancel(*this, PB_Cancel1(), appQuitting);
}

void PreferencesDialog::mRecalMenu_Change() {
  // Filters out the row that Open selects while the menu is hidden; without this, merely opening
  // the dialog could round a stored 10 to 14.
  if (!mRecalMenu().Visible()) return;
  static constexpr int64_t kDays[] = {0, 7, 14, 30};
  const int row = mRecalMenu().ListIndex();
  // Row 4 gives 180 days, and so does having no row selected, where ListIndex is negative.
  const int64_t days = row >= 0 && row < 4 ? kDays[row] : 180;
  UtilityPrefs().SetValue("RecalDays", days);
}

// Port and type come from the open sensor and not from the menus, since the menu handlers have
// already applied the choice to it. RecalDays is not written here because its menu has already
// stored it.
void PreferencesDialog::PB_OK1_Action() {
  Preferences& prefs = MainPrefs();
  prefs.SetValue("sensorPort", Globals::gSensor.GetSensorPort());
  prefs.SetValue("sensorType", Globals::gSensor.GetSensorType());
  prefs.SetValue("LCD_Native", mLCDNative().Value());
  prefs.SetValue("shareInformation", m_Sharing().Value());
  prefs.SetValue("SU_Check", m_CheckForUpdates().Value());
  prefs.SetValue("netbook_controls", mNetbookCtls().Value());
  Hide();
}

// Of the values edited here, the interval is the one already stored: if 14 was saved and 30
// picked, 14 is written back. The check boxes need no undoing, as they are stored on OK.
void PreferencesDialog::PB_Cancel1_Action() {
  Hide();
  // A persisting write re-reads and rewrites the file under its lock, so a
  // concurrent writer's change survives and no reader sees half a file.
  UtilityPrefs().SetValue("RecalDays", std::to_string(mSavedRecalPeriod), true);
}

// Cancel in this dialog puts back RecalDays alone, so whatever the nested dialog has stored
// remains.
void PreferencesDialog::PB_AdvSettings_Action() {
  auto dialog = fw::NewWindow<AdvancedSettings>();
  dialog->ShowModal();
  dialog->Close();
}

void PreferencesDialog::PB_Reset_Action() { ResetDontShowAgain(); }

// Takes effect at once and does not wait for OK; Cancel does not bring the old answers back.
void PreferencesDialog::ResetDontShowAgain() {
  Preferences& prefs = MainPrefs();
  const auto& keys = DontShowAgainKeys();
  for (size_t i = 0; i < keys.size(); ++i) {
    const std::string& key = keys[i];
    // A remembered answer would still decide the box: clear it with the key.
    if (!prefs.GetValue(OKCancelDialog::AnswerKey(key)).empty()) OKCancelDialog::ResetDontShowAgain(key);
    // This one key is stored as the text False and with the persisting flag, while the rest
    // receive the integer 0.
    if (key == "dontShowAgain_Silent_RLS_CalloutSeen") prefs.SetValue(key, std::string("False"), true);
    else prefs.SetValue(key, int64_t{0});
  }
}

// Closes the current sensor and opens the picked model by name, then brings the port menu into
// line. The checks at the end depend on the state left by any handler that ran in between.
void PreferencesDialog::mSensorMenu_Change() {
  if (!mSensorMenu().Visible()) return;
  Nested level(*this);
  const std::string model = mSensorMenu().Text();
  Globals::CloseSensor();
  Globals::OpenSensor(model);
  // The port menu is visible here, so changing its row can run mPortMenu_Change inside this call,
  // which reopens and initialises the sensor.
  mPortMenu().SetListIndex(IsUsbPort(Globals::gSensor) ? kUsbRow : kNoPortRow);
  // gSensor is what the nested handlers left.
  mPortMenu().SetEnabled(!IsUsbPort(Globals::gSensor));
  if (Globals::gSensor.DeviceIsPresent()) return;
  // Without a device both menus fall back to their "none" rows. This is done silently, because an
  // ordinary selection would start the handlers again.
  SelectSilently(mPortMenu(), kNoPortRow);
  SelectSilently(mSensorMenu(), 0);
}

void PreferencesDialog::mPortMenu_Change() {
  if (!mPortMenu().Visible()) return;
  Nested level(*this);
  // Read before the sensor is closed, since the same type is needed to open it again.
  const int64_t type = Globals::gSensor.GetSensorType();
  Globals::CloseSensor();
  Globals::OpenSensor(type);
  DeviceConfigurationHasChanged(0);
}

// Initialises the newly opened sensor and shows its details if a device answers. Otherwise the
// dialog falls back to no colorimeter.
void PreferencesDialog::DeviceConfigurationHasChanged(int64_t) {
  InitializeSensor(1);
  if (Globals::gSensor.DeviceIsPresent()) {
    UpdateDeviceInformation();
    return;
  }
  // The menu may be visible, so this can run mSensorMenu_Change. Closing and opening as kNoSensor
  // comes afterwards, so that the final state holds whatever that handler opened.
  mSensorMenu().SetListIndex(0);
  Globals::CloseSensor();
  Globals::OpenSensor(kNoSensor);
  UpdateDeviceInformation();
}

// Selects the row whose text equals the sensor's port name, without running the handler. If no row
// matches, the selection stays where it was.
void PreferencesDialog::SetCurrentPortItem() {
  const std::string name = Globals::gSensor.GetPortName();
  for (int row = 0; row < mPortMenu().RowCount(); ++row) {
    if (mPortMenu().RowText(row) == name) {
      SelectSilently(mPortMenu(), row);
      break;
    }
  }
  // A USB sensor leaves no port to choose, so the menu is enabled only for other port types.
  mPortMenu().SetEnabled(!IsUsbPort(Globals::gSensor));
}

void PreferencesDialog::UpdateDeviceInformation() {
  std::string version, serial;
  if (Globals::gSensor.DeviceIsPresent()) {
    // A nonzero result counts as a failed read, and both texts are dropped so that no half-filled
    // answer is shown.
    if (Globals::gSensor.GetDeviceInformation(version, serial) != 0) version.clear(), serial.clear();
    // Updated only while a device is present: a failed read empties the global serial, but a
    // missing device leaves the previous one in place.
    Globals::gSensorSerial = serial;
  }
  // Both texts are shown or neither: a version without a serial number makes both labels read "not
  // applicable".
  const bool known = !version.empty() && !serial.empty();
  mSerial().SetText(known ? serial : Vask3_10_Strings::IDS_NotApplicable());
  mVersion().SetText(known ? version : Vask3_10_Strings::IDS_NotApplicable());
}
