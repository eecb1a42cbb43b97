#include "settingsdialogs/PreferencesDialog.h"

#include "dialogs/HackWindow.h"
#include "fw/exceptions.h"
#include "globals/Globals.h"
#include "globals/Placement.h"
#include "prefs/XmlPreferences.h"
#include "texts/texts.h"

namespace {

constexpr int64_t kOpenVersion = 2;

Preferences& MainPrefs() {
  if (!Globals::gNewPrefs) throw fw::NilObjectException("the main preference file is not open");
  return *Globals::gNewPrefs;
}

}  // namespace

PreferencesDialog::PreferencesDialog()
    : settingsApplied_(ApplySettings()),
      SensorLabel(Add<fw::Label>("SensorLabel", 20, 24, 120, 20)),
      SensorPopup(Add<fw::PopupMenu>("SensorPopup", 150, 22, 250, 24)),
      NetbookBox(Add<fw::CheckBox>("NetbookBox", 150, 62, 250, 20)),
      OKButton(Add<fw::PushButton>("OKButton", 310, 140, 90, 24)),
      CancelButton(Add<fw::PushButton>("CancelButton", 210, 140, 90, 24)) {
  SensorLabel.SetText(kColorimeter());
  SensorLabel.SetTransparent(true);
  SensorPopup.AddRow(kNoColorimeter(), kNoSensor);
  SensorPopup.AddRow("Tavrel X2", kTavrelHUSB);
  NetbookBox.SetCaption(kNetbookControls());
  OKButton.SetCaption("OK");
  OKButton.SetDefault(true);
  CancelButton.SetCaption("Cancel");
  CancelButton.SetCancel(true);
  OKButton.onAction = [this] { OKButton_Action(); };
  CancelButton.onAction = [this] { CancelButton_Action(); };
  SetTitle(kTitle());
  const uint32_t displayID = Globals::gGamma.IsNil() ? 0 : Globals::gGamma.GetMonitorHandle();
  Utils::PositionWindowOnThisDevice(this, displayID, 1);
}

bool PreferencesDialog::ApplySettings() {
  SetKind(fw::WindowKind::MovableModal);
  SetTitleBarButtons(false, false, false, false);
  SetResizable(false);
  SetBounds(fw::Rect{0, 0, 420, 184});
  return true;
}

std::string PreferencesDialog::kTitle(std::string_view language) {
  return texts::Lookup("PreferencesDialog.kTitle", "Preferences", language);
}
std::string PreferencesDialog::kColorimeter(std::string_view language) {
  return texts::Lookup("PreferencesDialog.kColorimeter", "Colorimeter:", language);
}
std::string PreferencesDialog::kNoColorimeter(std::string_view language) {
  return texts::Lookup("PreferencesDialog.kNoColorimeter", "None", language);
}
std::string PreferencesDialog::kNetbookControls(std::string_view language) {
  return texts::Lookup("PreferencesDialog.kNetbookControls", "Show the small-screen controls", language);
}

void PreferencesDialog::Event_Opening() {
  ApplyClassicLook(*this);
  Preferences& prefs = MainPrefs();
  SensorPopup.SetListIndex(prefs.GetValueInteger("sensorType") == kTavrelHUSB ? 1 : 0);
  NetbookBox.SetValue(prefs.GetValueBoolean("netbook_controls"));
  fCancelled = false;
}

void PreferencesDialog::Event_Paint(fw::Graphics& g, const std::vector<fw::Rect>&) {
  PaintClassicBackground(*this, g);
}

void PreferencesDialog::OKButton_Action() {
  Preferences& prefs = MainPrefs();
  const int64_t type = SensorPopup.ListIndex() >= 0 ? SensorPopup.RowTag(SensorPopup.ListIndex()).IntegerValue()
                                                    : kNoSensor;
  const int64_t port = prefs.GetValueInteger("sensorPort");
  Globals::OpenSensor(type);
  Globals::gSensor.Initialize(kOpenVersion, port);
  if (!Globals::gSensor.DeviceIsPresent()) Globals::gSensor = plugins::Vomerix::New("Vomerix");
  prefs.SetValue("sensorType", type);
  prefs.SetValue("sensorPort", port);
  prefs.SetValue("netbook_controls", NetbookBox.Value());
  fCancelled = false;
  Hide();
}

void PreferencesDialog::CancelButton_Action() {
  fCancelled = true;
  Hide();
}
