/*
 * Builds the results page of a room-light sheet, makes the JSON records for confirming and
 * cancelling, and writes an accepted recommendation into gGamma. AddResultsPage creates the page
 * hidden, and ShowResultsPage later swaps it in for the entry page. AcceptRecommendation finishes
 * its writes to the target before it announces the change and redraws the open windows. The
 * functions keep no state of their own: the target lives in Globals::gGamma, and the controls are
 * reached through the pointers in ResultsPage.
 */
#include "room_light_sheet.h"

#include "customsettings/RoomLightRecord.h"
#include "curves/CurveWindows.h"
#include "fw/window.h"
#include "globals/Globals.h"
#include "globals/PluginClasses.h"
#include "mainwindow/MainWindowShell.h"
#include "mainwindow/TavrelUI_Strings.h"
#include "texts/Vask3_10_Strings.h"

namespace customsettings {

namespace Ambient = TavrelUI::Strings::CalibrationSettings::AmbientAnalysis;
namespace Common = TavrelUI::Strings::Common;

namespace {

constexpr int64_t kMeasuredLuminance = 1;
constexpr int kPageHeight = 420, kRowHeight = 36;

template <class Label>
Label& Labelled(Label& label, const std::string& text) {
  // Hands back the label it was given, so a call can wrap the creation of a control and still
  // yield its address.
  label.SetText(text);
  label.SetTextColor(TavrelUI::kLabelTextColor);
  return label;
}

template <class Label>
Label& AddLabel(TavrelUI::OmbrixContainer& page, const char* name, const std::string& text, int left, int top,
                int width, int height) {
  return Labelled(page.Add<Label>(name, left, top, width, height), text);
}

}  // namespace

fw::JSONItem RoomLightCancelRecord() {
  fw::JSONItem record;
  record.SetValue("action", false);
  return record;
}

// A failed measurement carries no numbers, only the unknown text as its level. On success an empty
// levelName leaves out the roomLightLevel key instead of storing an empty text, so the record then
// has four keys, not five.
fw::JSONItem RoomLightConfirmRecord(bool success, const std::string& levelName, int64_t whiteLevel,
                                    int64_t whitePoint) {
  fw::JSONItem record;
  record.SetValue("action", true);
  record.SetValue("success", success);
  if (success) {
    if (!levelName.empty()) record.SetValue("roomLightLevel", levelName);
    record.SetValue("roomLightWhiteLevel", whiteLevel);
    record.SetValue("roomLightWhitePoint", whitePoint);
  } else {
    record.SetValue("roomLightLevel", Common::UnknownText());
  }
  return record;
}

// Child positions count from the page's own corner, so the controls move with the page. With
// g.width 600 the level label runs from 20 to 580 and the description from 50 to 550, both
// centred. The returned pointers do not own the controls.
ResultsPage AddResultsPage(TavrelUI::OmbrixModalContainer& content, int left, int top,
                           const ResultsPageGeometry& g, RowHeaderMaker addRowHeader) {
  using namespace TavrelUI;
  ResultsPage p;
  p.canvasValues = &content.Add<OmbrixContainer>("canvasValues", left, top, g.width, kPageHeight);
  p.canvasValues->SetVisible(false);
  OmbrixContainer& page = *p.canvasValues;
  p.valueLevel = &AddLabel<OmbrixLabelContent>(page, "valueLevel", Ambient::RoomLightLabel(), 20, 0, g.width - 40,
                                               kRowHeight);
  p.valueLevel->SetAlignment(fw::TextAlignment::Center);
  p.valueDescription = &AddLabel<OmbrixLabelContent>(page, "valueDescription", Ambient::LevelDescriptionLabel(), 50,
                                                     48, g.width - 100, 71);
  p.valueDescription->SetMultiline(true);
  p.valueDescription->SetAlignment(fw::TextAlignment::Center);
  p.labelTarget = &AddLabel<OmbrixLabelName>(page, "labelTarget", Ambient::RecommendedTargetLabel(), 20, 134,
                                             g.width - 40, 64);
  p.labelTarget->SetAlignment(fw::TextAlignment::Center);
  constexpr int kBrightnessTop = 210, kWhitePointTop = 236, kNameWidth = 140, kValueWidth = 156;
  // The index given to addRowHeader is also the slot in rowHeaders; the two must stay equal, so
  // that looking a row up by name and index finds the control stored there.
  p.rowHeaders[2] = &Labelled(addRowHeader(page, 2, g.rowNameLeft, kBrightnessTop, kNameWidth, kRowHeight),
                             Common::BrightnessText());
  p.valueBrightness = &AddLabel<OmbrixLabelValue>(page, "valueBrightness", "", g.rowValueLeft, kBrightnessTop,
                                                  kValueWidth, kRowHeight);
  p.rowHeaders[1] = &Labelled(addRowHeader(page, 1, g.rowNameLeft, kWhitePointTop, kNameWidth, kRowHeight),
                             Common::WhitePointText());
  p.valueWhitePoint = &AddLabel<OmbrixLabelValue>(page, "valueWhitePoint", "", g.rowValueLeft, kWhitePointTop,
                                                  kValueWidth, kRowHeight);
  auto addOption = [&](const char* name, const std::string& text, int optionTop, bool on) {
    auto& box = page.Add<OmbrixOptionBox>(name, g.optionLeft, optionTop, g.optionWidth, kRowHeight);
    box.SetText(text);
    box.SetType(OmbrixOptionBox::Radio);
    // The shared group name makes the two boxes alternatives: choosing one clears the other.
    box.SetGroupName("SaveSettings");
    box.SetLockUpdate(true);
    box.SetValue(on);
    box.SetLockUpdate(false);
    return &box;
  };
  p.optionDiscard = addOption("optionDiscard", Ambient::DiscardValueText(), 289, false);
  p.optionAccept = addOption("optionAccept", Ambient::AcceptValueText(), 327, true);
  return p;
}

void ShowResultsPage(fw::Control& entryPage, fw::Control& resultsPage) {
  entryPage.SetVisible(false);
  // The page moves before it becomes visible, so it never appears at its waiting position.
  resultsPage.SetLeft(0);
  resultsPage.SetVisible(true);
}

void AcceptRecommendation(std::optional<int64_t> whitePoint, int64_t whiteLevel) {
  const plugins::Lumtra& gamma = Globals::gGamma;
  // Without a white point the target keeps the one it has, while the luminances and the name are
  // still overwritten.
  if (whitePoint) gamma.SetTargetWhitePoint(*whitePoint);
  gamma.Set(plugins::LumtraProperty::mLuminanceMode, kMeasuredLuminance);
  gamma.SetUserBlackLuminance(-1);
  gamma.SetUserWhiteLuminance(static_cast<double>(whiteLevel));
  gamma.SetTargetFileBlackLuminance(-1);
  gamma.SetTargetFileWhiteLuminance(-1);
  gamma.SetTargetName(Vask3_10_Strings::IDS_UntitledTarget());
  // Comes after the writes, so that whatever reacts to the change finds the complete new target.
  gamma.TargetHasChanged();
  // The information, curves and edit-target-curves windows that are open
  // show the new target.
  CurveWindows::RefreshOpen();
}

void TellUtilityUnlessProjector() {
  if (Globals::gGamma.GetMonitorType() == kProjector) return;
  if (HasRunningShell()) RunningShell().DoUpdateUtilityInfoFile();
}

// A sheet can be closed while events run during a pause, so the answer holds only until events run
// again. A content without a window counts as not shown, and that null test has to precede
// IsClosed.
bool StillShown(const TavrelUI::OmbrixModalContainer& content) {
  if (content.IsClosed() || !content.Visible()) return false;
  const fw::Window* window = content.TrueWindow();
  return window && !window->IsClosed();
}

}  // namespace customsettings
