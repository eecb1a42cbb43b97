// The settings panel's handlers: its opening and refresh, the white-point
// and brightness pop-ups (with the tuning question), room light, grey
// balance and the room-light measurement of "Measure Ambient".

#include <array>
#include <cctype>
#include <cmath>
#include <exception>

#include "fw/events.h"
#include "globals/ErrorDisplay.h"
#include "globals/Globals.h"
#include "globals/PluginClasses.h"
#include "mainwindow/MainWindowShell.h"
#include "panel_entries.h"
#include "settingschooser/calibrationSettingsChooser.h"
#include "texts/QVN_21_Strings.h"
#include "tune/TavrelTune.h"

namespace {

using TavrelUI::OmbrixPopupMenu;
using namespace settings_panel;

// The value a chosen member of the room-light or grey-balance set stands for
// (only the room light has a fourth, the light meter).
constexpr int64_t kMemberValue[] = {1, 2, 0, 3};
// The upper bounds in lux of the room-light levels 0 ... 4.
constexpr std::array<double, 5> kLevelBounds = {3, 13, 30, 65, 9999};
// The pause between the two room-light readings; the first is not trusted.
constexpr int64_t kSettleTicks = 8;

// Shows a failure of a handler; nothing leaves the handler.
void Report(const std::exception& e) { Utils::DisplayStrError(e.what(), 0, "", "", false); }

// Clears a flag and enables a control again on every way out of a scope.
class MeasuringGuard {
 public:
  MeasuringGuard(bool& flag, fw::Control& button) : flag_(flag), button_(button) {
    flag_ = true;
    button_.SetEnabled(false);
  }
  ~MeasuringGuard() {
    button_.SetEnabled(true);
    flag_ = false;
  }
  MeasuringGuard(const MeasuringGuard&) = delete;
  MeasuringGuard& operator=(const MeasuringGuard&) = delete;

 private:
  bool& flag_;
  fw::Control& button_;
};

}  // namespace

void calibrationSettingsChooser::Event_Opening() {
  // The light meter's row is not offered: "Off" takes its place.
  roomLight_[3]->SetVisible(false);
  roomLight_[2]->SetTop(kRoomLightOffTop);
  switch3DLut->SetVisible(false);
  label3DLutExport->SetVisible(false);
  OmbrixContainer::Event_Opening();
}

void calibrationSettingsChooser::Event_Update() {
  try {
    const plugins::Lumtra& gamma = Globals::gGamma;
    // The recommended marks depend on the kind: an unknown kind counts as LCD.
    if (gamma.GetMonitorType() == kMonitorUnknown) gamma.SetMonitorType(kMonitorLCD);

    // The tone-curve pop-up is filled first (it starts the pop-ups' rebuild).
    gammaPopupInit();
    whitePointPopupInit();
    brightnessPopupInit();
    // The target pop-up is filled here, after the brightness.
    targetInit();
    grayBalancePopupInit();
    grayBalanceInit();
    roomLightInit();
    syncRoomLightForGrayBalance();

    showCalibrationTime();
    if (TavrelTune::Active(gamma)) {
      labelTavrelTune->SetTextColor(kNoticeColor);
      labelTavrelTune->SetVisible(true);
    } else {
      labelTavrelTune->SetVisible(false);
    }
  } catch (const std::exception& e) {
    Report(e);
  }
  OmbrixContainer::Event_Update();
}

// The 3D lookup-table row is not offered.
void calibrationSettingsChooser::switch3DLut_Opening() { switch3DLut->SetVisible(false); }
void calibrationSettingsChooser::menu3DLut_Opening() { menu3DLut->SetVisible(false); }
void calibrationSettingsChooser::menu3DColorSpace_Opening() { menu3DColorSpace->SetVisible(false); }

void calibrationSettingsChooser::showCalibrationTime() {
  const int64_t balanced = Globals::gGamma.Get(plugins::LumtraProperty::mGrayBalanced);
  const bool on = balanced == 1 || balanced == 2;
  if (on) calibrationTimeDescription->SetText(TavrelUI::Strings::CalibrationSettings::KVDStandardTime());
  calibrationTimeDescription->SetVisible(on);
  iconClockBelowGB->SetVisible(on);
}

// --- white point and brightness -------------------------------------------------------------

void calibrationSettingsChooser::menuWhitePoint_SelectionChanged() {
  try {
    if (!menuWhitePoint->SelectedItem()) {
      // The first entry is chosen instead; its own run writes it.
      if (menuWhitePoint->LastItemIndex() < 0) return;
      menuWhitePoint->SetSelectedItem(menuWhitePoint->ItemAt(0));
      whitePointEntry_ = menuWhitePoint->SelectedItem();
      return;
    }
    bool hadTuning = false;
    if (!TavrelTuneCheck(hadTuning)) {
      // Back to the display object's white; the target pop-up keeps its entry.
      Lock target(*menuTarget);
      Lock lock(*menuWhitePoint);
      whitePointPopupSetSelectionFromGamma();
      return;
    }
    if (hadTuning) plugins::LoadLUTFromProfile(Globals::gGamma);
    whitePointPopupSetSelectionIntoGamma();
  } catch (const std::exception& e) {
    Report(e);
  }
}

void calibrationSettingsChooser::menuBrightness_SelectionChanged() {
  // A failure of the choice is shown and leaves the display object as it
  // was; nothing leaves the handler.
  try {
    if (!menuBrightness->SelectedItem()) {
      // The first entry is chosen instead; its own run writes it.
      if (menuBrightness->LastItemIndex() >= 0) menuBrightness->SetSelectedItem(menuBrightness->ItemAt(0));
      return;
    }
    bool hadTuning = false;
    if (!TavrelTuneCheck(hadTuning)) {
      Lock target(*menuTarget);
      Lock lock(*menuBrightness);
      brightnessPopupSetSelectionFromGamma();
      return;
    }
    if (hadTuning) plugins::LoadLUTFromProfile(Globals::gGamma);
    brightnessPopupSetSelectionIntoGamma();
  } catch (const std::exception& e) {
    Report(e);
  }
}

// --- room light and grey balance -------------------------------------------------------------

void calibrationSettingsChooser::valueRoomLight_ValueChanged(class valueRoomLight& member) {
  if (!member.Value() || member.Index() < 0 || member.Index() > 3) return;
  Globals::gGamma.Set(plugins::LumtraProperty::mAmbientLight, kMemberValue[member.Index()]);
}

void calibrationSettingsChooser::valueGrayBalance_ValueChanged(class valueGrayBalance& member) {
  if (!member.Value() || member.Index() < 0 || member.Index() > 2) return;
  Globals::gGamma.Set(plugins::LumtraProperty::mGrayBalanced, kMemberValue[member.Index()]);
  syncRoomLightForGrayBalance();
}

void calibrationSettingsChooser::menuGrayBalance_SelectionChanged() {
  try {
    const OmbrixPopupMenu::Item item = menuGrayBalance->SelectedItem();
    if (!item) {
      if (menuGrayBalance->LastItemIndex() >= 0) menuGrayBalance->SetSelectedItem(menuGrayBalance->ItemAt(0));
      return;
    }
    if (item->Tag().GetType() != fw::Variant::Type::Integer) return;
    Globals::gGamma.Set(plugins::LumtraProperty::mGrayBalanced, item->Tag().IntegerValue());
    syncRoomLightForGrayBalance();
    showCalibrationTime();
  } catch (const std::exception& e) {
    Report(e);
  }
}

// --- Measure Ambient ---------------------------------------------------------------------------

int calibrationSettingsChooser::RoomLightLevel(double lux) {
  for (size_t i = 0; i < kLevelBounds.size(); ++i)
    if (kLevelBounds[i] >= lux) return static_cast<int>(i);
  return static_cast<int>(kLevelBounds.size()) - 1;
}

void calibrationSettingsChooser::buttonAmbient_Pressed() {
  // A press while the pause of a measurement lets events run does nothing.
  if (measuring) return;
  try {
    MeasuringGuard guard(measuring, *buttonAmbient);
    if (!HasRunningShell() || !RunningShell().SensorIsSelected(true, false, 0)) return;
    plugins::XYZColor reading;
    Globals::gSensor.ReadAmbientLight(reading);
    fw::AllowEventsFor(kSettleTicks);
    if (Globals::gSensor.ReadAmbientLight(reading) != 0) return;
    // A reading that is no number names no level and is not kept.
    if (!std::isfinite(reading.Y)) return;
    Globals::gGamma.SetAmbientLight(reading);
    valueRoomLightLevel->SetText(GetStr5555(RoomLightLevel(reading.Y)));
  } catch (const std::exception& e) {
    Report(e);
  }
}

int calibrationSettingsChooser::AmbientButtonWidening(const std::string& code, int width) {
  std::string upper = code;
  for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  double share = 0;
  if (upper == "FRA") share = 0.3;
  else if (upper == "DEU") share = 0.35;
  else if (upper == "RUS") share = 0.4;
  return static_cast<int>(std::trunc(width * share));
}

void calibrationSettingsChooser::buttonAmbient_Opening() {
  const int d = AmbientButtonWidening(QVN_21_Strings::kLanguage(), buttonAmbient->Width());
  if (d == 0) return;
  // Grows to the left: the right edge stays where it was.
  buttonAmbient->SetLeft(buttonAmbient->Left() - d);
  buttonAmbient->SetWidth(buttonAmbient->Width() + d);
}
