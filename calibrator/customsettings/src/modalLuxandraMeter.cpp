/*
 * Takes three typed light meter readings in turn, weights them into one value and recommends a
 * white level for it. valueField_TextChanged enables buttonOK only for a reading in range; the
 * first two presses go through nextReading, which stores the number and sets up the next picture
 * and prompt, and the third goes to showResults. The hasMeasured flags record which step is due.
 * Once FinishedAll holds, a press goes to finish, which applies an accepted level and reports a
 * record through Action.
 */
#include "customsettings/modalLuxandraMeter.h"

#include "customsettings/RoomLightPictures.h"
#include "customsettings/RoomLightRecord.h"
#include "fw/format.h"
#include "fw/text.h"
#include "globals/Globals.h"
#include "globals/PluginClasses.h"
#include "mainwindow/TavrelUI_Strings.h"
#include "room_light_sheet.h"
#include "texts/Vask3_10_Strings.h"
#include "texts/Vask3_10_WizardStrings.h"
#include "value_sheet.h"

namespace {

namespace Ambient = TavrelUI::Strings::CalibrationSettings::AmbientAnalysis;
namespace RoomLight = TavrelUI::Strings::CalibrationSettings::Advanced::RoomLightModal;
namespace Common = TavrelUI::Strings::Common;
using namespace TavrelUI;

constexpr const char* kReadingMask = "9999.9";
constexpr int kResultsPageStart = 798, kPageTop = 70;
// The level index the two top descriptions share.
constexpr int kTopLevel = 6;

// Takes a description index from 0 to 7, one more than the highest level, because the top level
// has two texts. Index 7 and anything outside the cases get the last one.
std::string Recommendation(int description) {
  switch (description) {
    case 0: return RoomLight::LXMRecommendation0();
    case 1: return RoomLight::LXMRecommendation1();
    case 2: return RoomLight::LXMRecommendation2();
    case 3: return RoomLight::LXMRecommendation3();
    case 4: return RoomLight::LXMRecommendation4();
    case 5: return RoomLight::LXMRecommendation5();
    case 6: return RoomLight::LXMRecommendation6();
    default: return RoomLight::LXMRecommendation7();
  }
}

}  // namespace

modalLuxandraMeter::modalLuxandraMeter() {
  SetBounds(fw::Rect{0, 0, kWidth, kHeight});
  header = &Add<OmbrixHeaderSmall>("header", 20, 6, 750, 37);
  header->SetText(Ambient::Header());
  header->SetAlignment(fw::TextAlignment::Center);
  header->SetTextColor(kLabelTextColor);

  labelPlaceSensor = &Add<OmbrixLabelContent>("labelPlaceSensor", 20, 46, 750, 106);
  labelPlaceSensor->SetText(RoomLight::LXMUpPrompt());
  labelPlaceSensor->SetMultiline(true);
  labelPlaceSensor->SetAlignment(fw::TextAlignment::Center);
  labelPlaceSensor->SetTextColor(kLabelTextColor);

  canvasPlaceSensor = &Add<OmbrixContainer>("canvasPlaceSensor", 61, 138, 669, 352);
  imageLXM = &canvasPlaceSensor->Add<OmbrixIcon>("imageLXM", 146, 10, 376, 331);
  imageLXM->SetIcon(image_calibration_LXM_Up());

  luxLabel = &Add<OmbrixLabelValue>("luxLabel", 257, 505, 99, 20);
  luxLabel->SetText(RoomLight::luxText());
  luxLabel->SetAlignment(fw::TextAlignment::Right);
  luxLabel->SetTextColor(kLabelTextColor);
  valueField = &Add<OmbrixTextInputSingleLine>("valueField", 362, 499, 66, 34);
  customsettings::StyleValueField(*valueField, kReadingMask);
  valueField->SetText("");

  customsettings::ResultsPage page = customsettings::AddResultsPage(
      *this, kResultsPageStart, kPageTop, customsettings::ResultsPageGeometry{kWidth, 247, 455, 236, 486},
      &customsettings::AddRowHeader<rowHeader>);
  canvasValues = page.canvasValues;
  valueLevel = page.valueLevel;
  valueDescription = page.valueDescription;
  labelTarget = page.labelTarget;
  rowHeaders[1] = static_cast<rowHeader*>(page.rowHeaders[1]);
  rowHeaders[2] = static_cast<rowHeader*>(page.rowHeaders[2]);
  valueBrightness = page.valueBrightness;
  valueWhitePoint = page.valueWhitePoint;
  optionDiscard = page.optionDiscard;
  optionAccept = page.optionAccept;
  // The white point is neither shown nor written.
  rowHeaders[1]->SetVisible(false);
  valueWhitePoint->SetVisible(false);

  constexpr int kButtonTop = 542, kButtonWidth = 100, kButtonHeight = 38;
  buttonCancel = &Add<OmbrixButton>("buttonCancel", 238, kButtonTop, kButtonWidth, kButtonHeight);
  buttonCancel->SetText(Common::CancelText());
  buttonCancel->SetType(OmbrixButton::Types::Outlined);
  buttonOK = &Add<OmbrixButton>("buttonOK", 447, kButtonTop, kButtonWidth, kButtonHeight);
  buttonOK->SetText(Common::NextText());
  buttonOK->SetType(OmbrixButton::Types::RedFill);
  buttonOK->SetEnabled(false);

  // Tabbing runs from the field to Cancel and then to Next, unlike the order in which the buttons
  // are created.
  valueField->Field().SetTabIndex(0);
  buttonCancel->SetTabIndex(1);
  buttonOK->SetTabIndex(2);

  valueField->onTextChanged = [this] { valueField_TextChanged(); };
  valueField->onEnterKeyPressed = [this] { valueField_EnterKeyPressed(); };
  valueField->onEscapeKeyPressed = [this] { valueField_EscapeKeyPressed(); };
  buttonOK->onPressed = [this] { buttonOK_Pressed(); };
  buttonCancel->onPressed = [this] { buttonCancel_Pressed(); };

  // Each number is the exclusive upper bound of the level at its index, and gWlRecc holds the
  // white level for that same index, so the two tables must stay aligned and the bounds ascending.
  mLevelLCD = {40, 100, 200, 400, 800, 1200, 1800, 9999};
  gWlRecc = {80, 100, 120, 160, 200, 300, 400, 500};
  // The white point is 6500 at each level, so the record sent by finish carries 6500 whatever the
  // readings were.
  gWpRecc = {6500, 6500, 6500, 6500, 6500, 6500, 6500, 6500};
}

// The weights add up to 1, so three equal readings give that same reading back. The order matters:
// 100, 200 and 300 give 20 + 60 + 150 = 230, while 300, 200 and 100 give 60 + 60 + 50 = 170.
double modalLuxandraMeter::WeightedValue(double first, double second, double third) {
  const double firstTwo = 0.2 * first + 0.3 * second;
  return firstTwo + 0.5 * third;
}

// Picks the first level whose bound lies strictly above the value: 230 passes 40, 100 and 200 and
// stops at 400, which is level 3 with a white level of 160. A value equal to a bound belongs to
// the next level, so 100 gives level 2. From 1800 up no bound matches, and level 6 is kept with
// description 7: 1500 and 2000 both recommend 400 but show different texts.
std::string modalLuxandraMeter::GetStrLXM(double value, int& level) {
  int description = kTopLevel + 1;
  level = kTopLevel;
  for (int i = 0; i <= kTopLevel; ++i)
    if (static_cast<double>(mLevelLCD[i]) > value) {
      description = level = i;
      break;
    }
  // Both recommendation fields are set as a side effect, and showResults and finish read them
  // afterwards.
  gWhiteLevelRecommendationLXM = gWlRecc[level];
  gWhitePointRecommendationLXM = gWpRecc[level];
  return Recommendation(description);
}

// Level 6 has no case of its own and is served by the default.
std::string modalLuxandraMeter::GetStr5556(int level) {
  switch (level) {
    case 0: return Vask3_10_Strings::IDS_STRL5555();
    case 1: return Vask3_10_Strings::IDS_STRL5556();
    case 2: return Vask3_10_Strings::IDS_STRL5557A();
    case 3: return Vask3_10_Strings::IDS_STRL5558A();
    case 4: return Vask3_10_Strings::IDS_STRL5558();
    case 5: return Vask3_10_Strings::IDS_STRL5559();
    default: return Vask3_10_Strings::IDS_STRL5559A();
  }
}

double modalLuxandraMeter::typedValue() const { return fw::ValLocal(valueField->Text()); }

// Both limits count as in range. Until the third reading is taken, this is what decides whether a
// press can store a number.
void modalLuxandraMeter::valueField_TextChanged() {
  const double value = typedValue();
  buttonOK->SetEnabled(value >= kLowestReading && value <= kHighestReading);
}

void modalLuxandraMeter::valueField_EnterKeyPressed() {
  if (buttonOK->Enabled()) buttonOK->Press();
}

// Escape typed in the field cancels the sheet, unlike Escape that reaches the sheet itself.
void modalLuxandraMeter::valueField_EscapeKeyPressed() { buttonCancel->Press(); }

void modalLuxandraMeter::Event_Shown() {
  valueField->SetFocus();
  buttonOK->SetEnabled(false);
  OmbrixModalContainer::Event_Shown();
}

// Return and Escape that reach the sheet itself do nothing.
void modalLuxandraMeter::Event_EnterKeyPressed() {}
void modalLuxandraMeter::Event_EscapeKeyPressed() {}

// store and taken refer to one of the value and flag pairs, so the caller decides which reading is
// being filled. Setting taken moves the next press of buttonOK on to the following reading.
void modalLuxandraMeter::nextReading(double& store, bool& taken, const fw::Picture& picture,
                                     const std::string& instruction) {
  // The number must be read before the field is cleared further down; in the other order the typed
  // reading would be lost.
  store = typedValue();
  imageLXM->SetIcon(picture);
  labelPlaceSensor->SetText(instruction);
  valueField->SetText("");
  // Turned off here directly, so Next waits for new input even if clearing the text raised no
  // change.
  buttonOK->SetEnabled(false);
  taken = true;
}

// The finished case is tested first, so on the results page a press confirms and never reads the
// hidden field.
void modalLuxandraMeter::buttonOK_Pressed() {
  if (FinishedAll()) {
    finish();
    return;
  }
  // A press that reaches Next while it is disabled takes no reading.
  if (!buttonOK->Enabled()) return;
  if (!hasMeasured1) {
    nextReading(mValue1, hasMeasured1, image_calibration_LXM_Backwards(), RoomLight::LXMBackwardsPrompt());
  } else if (!hasMeasured2) {
    nextReading(mValue2, hasMeasured2, image_calibration_LXM_Back(), RoomLight::LXMBackPrompt());
  } else {
    // The last reading does not use nextReading, because no further prompt follows: the field and
    // the prompt are hidden instead of being reset.
    mValue3 = typedValue();
    valueField->SetVisible(false);
    labelPlaceSensor->SetVisible(false);
    hasMeasured3 = true;
    showResults();
  }
}

void modalLuxandraMeter::showResults() {
  // Three readings in range give a level.
  result = true;
  int level = 0;
  // This call must come first: it fills level for the label and the white level for the brightness
  // text below.
  valueDescription->SetText(GetStrLXM(WeightedValue(mValue1, mValue2, mValue3), level));
  valueLevel->SetText(GetStr5556(level));
  std::string brightness = Vask3_10_WizardStrings::IDS_TGT_AmbientAnalysis5();
  fw::ReplaceAll(brightness, "#1", fw::Format(static_cast<double>(gWhiteLevelRecommendationLXM), "##0"));
  valueBrightness->SetText(brightness);
  customsettings::ShowResultsPage(*canvasPlaceSensor, *canvasValues);
  luxLabel->SetVisible(false);
  // The constructor hid this row already; hiding it again after ShowResultsPage keeps it out of
  // sight whatever that call made visible.
  valueWhitePoint->SetVisible(false);
  rowHeaders[1]->SetVisible(false);
  buttonOK->SetEnabled(true);
  buttonCancel->SetEnabled(true);
  // The field that had the focus is hidden: the focus goes to the sheet
  // itself, where the release of the Return that took the third reading
  // does nothing (on Next it would confirm the results unseen).
  Surface().SetFocus();
}

void modalLuxandraMeter::finish() {
  // After the first record the opener has let go: a press while the sheet
  // slides out writes nothing and tells nobody.
  if (!onOnAction) return;
  // The empty optional stands for the white point, so only the white level is handed over,
  // although the record below carries both.
  if (optionAccept->Value()) customsettings::AcceptRecommendation(std::nullopt, gWhiteLevelRecommendationLXM);
  // Under the light meter's own setting the utility would be handed 0 in
  // place of its last real level.
  if (Globals::gGamma.Get(plugins::LumtraProperty::mAmbientLight) != kLightMeterRoomLight)
    customsettings::TellUtilityUnlessProjector();
  Action(customsettings::RoomLightConfirmRecord(result, "", gWhiteLevelRecommendationLXM,
                                                gWhitePointRecommendationLXM));
  // Action may have led to the sheet being closed, in which case the focus is left alone.
  if (!IsClosed()) buttonOK->SetFocus();
}

// Works at each step, the results page included; readings taken so far are not part of the record.
void modalLuxandraMeter::buttonCancel_Pressed() { Action(customsettings::RoomLightCancelRecord()); }
