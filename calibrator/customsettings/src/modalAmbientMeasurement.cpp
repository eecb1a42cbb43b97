/*
 * Measures the room light with the sensor in one step and confirms a recommended white level and
 * white point in a second. The first press of buttonOK goes through measure to Perform, which
 * fills the ambient and recommendation fields that the results page then shows; a later press goes
 * to finish, which applies them if accepted and reports a record through Action. hasMeasured tells
 * the two steps apart. Because Perform lets events run, measuring_ turns away presses during that
 * time, and abandoned_ marks a sheet that was closed meanwhile.
 */
#include "customsettings/modalAmbientMeasurement.h"

#include <cmath>

#include "customsettings/RoomLightPictures.h"
#include "customsettings/RoomLightRecord.h"
#include "fw/events.h"
#include "fw/format.h"
#include "fw/text.h"
#include "globals/AppInterface.h"
#include "globals/Globals.h"
#include "globals/RoomLightRule.h"
#include "globals/PluginClasses.h"
#include "mainwindow/MainWindowShell.h"
#include "mainwindow/TavrelUI_Strings.h"
#include "room_light_sheet.h"
#include "texts/STRs.h"
#include "texts/Vask3_10_Strings.h"
#include "texts/Vask3_10_WizardStrings.h"

namespace {

namespace Ambient = TavrelUI::Strings::CalibrationSettings::AmbientAnalysis;
namespace Common = TavrelUI::Strings::Common;
using namespace TavrelUI;

constexpr int64_t kCRT = 1;
constexpr int kPageTop = 70, kPageHeight = 420, kResultsPageStart = 743;

// Replaces the first match only, and returns the text unchanged when there is none: "#1 and #1"
// with "low" for "#1" gives "low and #1".
std::string ReplaceFirst(std::string text, const std::string& what, const std::string& with) {
  const size_t at = text.find(what);
  if (at != std::string::npos) text.replace(at, what.size(), with);
  return text;
}

}  // namespace

modalAmbientMeasurement::modalAmbientMeasurement() {
  SetBounds(fw::Rect{0, 0, kWidth, kHeight});
  header = &Add<OmbrixHeaderSmall>("header", 20, 9, 634, 49);
  header->SetText(Ambient::Header());
  header->SetAlignment(fw::TextAlignment::Center);
  header->SetTextColor(kLabelTextColor);

  canvasPlaceSensor = &Add<OmbrixContainer>("canvasPlaceSensor", 0, kPageTop, kWidth, kPageHeight);
  labelPlaceSensor = &canvasPlaceSensor->Add<OmbrixLabelContent>("labelPlaceSensor", 20, 2, 634, 31);
  labelPlaceSensor->SetText(TavrelUI::Strings::CalibrationSettings::Advanced::RoomLightModal::Header());
  labelPlaceSensor->SetAlignment(fw::TextAlignment::Center);
  labelPlaceSensor->SetTextColor(kLabelTextColor);
  imageTavrel = &canvasPlaceSensor->Add<OmbrixIcon>("imageTavrel", 170, 45, 334, 350);
  imageTavrel->SetIcon(image_calibration_desksensor());

  // The results page is built together with the sheet, so measure only has to fill its labels and
  // switch pages.
  customsettings::ResultsPage page = customsettings::AddResultsPage(
      *this, kResultsPageStart, kPageTop,
      customsettings::ResultsPageGeometry{kWidth, 187, 395, 208, 370},
      &customsettings::AddRowHeader<rowHeader>);
  canvasValues = page.canvasValues;
  valueLevel = page.valueLevel;
  valueDescription = page.valueDescription;
  labelTarget = page.labelTarget;
  // static_cast makes no check at run time: it relies on the page having made its rows with the
  // AddRowHeader<rowHeader> passed above.
  rowHeaders[1] = static_cast<rowHeader*>(page.rowHeaders[1]);
  rowHeaders[2] = static_cast<rowHeader*>(page.rowHeaders[2]);
  valueBrightness = page.valueBrightness;
  valueWhitePoint = page.valueWhitePoint;
  optionDiscard = page.optionDiscard;
  optionAccept = page.optionAccept;

  constexpr int kButtonTop = 502, kButtonWidth = 100, kButtonHeight = 38;
  buttonCancel = &Add<OmbrixButton>("buttonCancel", 219, kButtonTop, kButtonWidth, kButtonHeight);
  buttonCancel->SetText(Common::CancelText());
  buttonCancel->SetType(OmbrixButton::Types::Outlined);
  buttonOK = &Add<OmbrixButton>("buttonOK", 355, kButtonTop, kButtonWidth, kButtonHeight);
  buttonOK->SetText(Common::NextText());
  buttonOK->SetType(OmbrixButton::Types::RedFill);
  buttonOK->onPressed = [this] { buttonOK_Pressed(); };
  buttonCancel->onPressed = [this] { buttonCancel_Pressed(); };

  // Both monitor types start from the same bounds, so levelFor gives one reading the same level
  // for either type as long as the two tables stay equal.
  mLevelLCD = RoomLightRule::kBounds;
  mLevelCRT = RoomLightRule::kBounds;
  gWpRecc = RoomLightRule::kWhitePoints;
  gWlRecc = RoomLightRule::kWhiteLevels;
}

std::string modalAmbientMeasurement::GetStr5555(int level) { return RoomLightRule::LevelName(level, ""); }

std::string modalAmbientMeasurement::GetStr5566(int level) { return RoomLightRule::LevelComment(level, ""); }

// Only the type equal to kCRT picks the CRT bounds; any other value uses the LCD bounds.
int modalAmbientMeasurement::levelFor(double lux, int64_t monitorType) const {
  return RoomLightRule::LevelFor(lux, monitorType == kCRT ? mLevelCRT : mLevelLCD);
}

// Returns true only once a second reading has been stored. Each earlier exit leaves the ambient
// and recommendation fields as they were, so a failed attempt cannot leave half a result behind.
bool modalAmbientMeasurement::Perform() {
  if (!HasRunningShell() || !RunningShell().SensorIsSelected(true, false, 0)) return false;
  plugins::XYZColor reading;
  // The first reading after the sensor opens is not trusted.
  Globals::gSensor.ReadAmbientLight(reading);
  // Events run during this pause, so the sheet can be closed before the call returns; that is why
  // its state is tested again straight after.
  fw::AllowEventsFor(kSettleTicks);
  // The sheet may have been closed while events ran: nothing more is read,
  // stored or shown.
  if (!customsettings::StillShown(*this)) {
    abandoned_ = true;
    return false;
  }
  if (Globals::gSensor.ReadAmbientLight(reading) != 0) return false;
  // A reading that is no number names no level.
  if (!std::isfinite(reading.Y)) return false;
  Globals::gGamma.SetAmbientLight(reading);
  // The level indexes both recommendation tables below without a range check, so it must stay
  // within the entries of both.
  gAmbientIndex = levelFor(reading.Y, Globals::gGamma.GetMonitorType());
  gAmbientText = GetStr5555(gAmbientIndex);
  gWhiteLevelRecommendation = gWlRecc[gAmbientIndex];
  gWhitePointRecommendation = gWpRecc[gAmbientIndex];
  return true;
}

void modalAmbientMeasurement::Event_Shown() {
  buttonOK->SetFocus();
  OmbrixModalContainer::Event_Shown();
}

// Return and Escape press only an enabled button: while a measurement runs
// both are disabled.
void modalAmbientMeasurement::Event_EnterKeyPressed() {
  if (buttonOK->Enabled()) buttonOK->Press();
}

void modalAmbientMeasurement::Event_EscapeKeyPressed() {
  if (buttonCancel->Enabled()) buttonCancel->Press();
}

// A press that arrives while Perform lets events run is dropped here, as it would otherwise start
// a second measurement inside the first.
void modalAmbientMeasurement::buttonOK_Pressed() {
  if (measuring_ || abandoned_) return;
  if (!hasMeasured) measure();
  else finish();
}

// A failed attempt beeps, turns both buttons on again and leaves hasMeasured false, so the next
// press measures again.
void modalAmbientMeasurement::measure() {
  measuring_ = true;
  buttonOK->SetEnabled(false);
  buttonCancel->SetEnabled(false);
  result = Perform();
  measuring_ = false;
  // A sheet closed during the measurement is not touched again: both buttons stay disabled and no
  // text is written.
  if (abandoned_) return;
  if (!result) {
    if (HasRunningApp()) RunningApp().DoBeep();
    buttonOK->SetEnabled(true);
    buttonCancel->SetEnabled(true);
    buttonOK->SetFocus();
    return;
  }
  hasMeasured = true;
  valueLevel->SetText(Ambient::RoomLightLabel() + " " +
                      ReplaceFirst(STRs::IDS_TGT_AmbientAnalysis1(), "#1", GetStr5555(gAmbientIndex)));
  valueDescription->SetText(
      ReplaceFirst(Vask3_10_WizardStrings::IDS_TGT_AmbientAnalysis8(), "#1", GetStr5566(gAmbientIndex)));
  std::string brightness = Vask3_10_WizardStrings::IDS_TGT_AmbientAnalysis5();
  fw::ReplaceAll(brightness, "#1", fw::Format(static_cast<double>(gWhiteLevelRecommendation), "##0"));
  valueBrightness->SetText(brightness);
  std::string white = STRs::IDS_TGT_AmbientAnalysis6();
  fw::ReplaceAll(white, "#1", fw::Format(static_cast<double>(gWhitePointRecommendation), "###0"));
  valueWhitePoint->SetText(white);
  customsettings::ShowResultsPage(*canvasPlaceSensor, *canvasValues);
  buttonOK->SetEnabled(true);
  buttonCancel->SetEnabled(true);
  buttonOK->SetFocus();
}

// The record goes out whichever option is selected; optionAccept only decides whether the
// recommendation is applied first. That happens before Action, so whoever receives the record runs
// after it.
void modalAmbientMeasurement::finish() {
  // After the first record the opener has let go: a press while the sheet
  // slides out writes nothing and tells nobody.
  if (!onOnAction) return;
  if (optionAccept->Value()) customsettings::AcceptRecommendation(gWhitePointRecommendation, gWhiteLevelRecommendation);
  customsettings::TellUtilityUnlessProjector();
  Action(customsettings::RoomLightConfirmRecord(result, gAmbientText, gWhiteLevelRecommendation,
                                                gWhitePointRecommendation));
  // Handling the record may have closed the sheet, so the focus is set only while it is still
  // open.
  if (!IsClosed()) buttonOK->SetFocus();
}

// Sends the cancel record without applying a recommendation, and is ignored while a measurement is
// running.
void modalAmbientMeasurement::buttonCancel_Pressed() {
  if (measuring_ || abandoned_) return;
  Action(customsettings::RoomLightCancelRecord());
}
