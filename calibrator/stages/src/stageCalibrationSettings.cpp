// The calibration-settings stage: the calibration type, three facts about
// the display being worked on and the settings panel.

#include <algorithm>
#include <cctype>
#include <exception>
#include <vector>

#include "displayinfo/DisplayInfo.h"
#include "displayinfo/DisplayInfoKeys.h"
#include "displays/displays.h"
#include "fw/display_list_watch.h"
#include "fw/date.h"
#include "fw/format.h"
#include "fw/text.h"
#include "fw/text_lines.h"
#include "globals/Globals.h"
#include "icc/CMSSupport.h"
#include "mainwindow/MainWindowShell.h"
#include "mainwindow/TavrelUI_Strings.h"
#include "stages/FlowData.h"
#include "stages/StagePictures.h"
#include "stages/stages.h"
#include "texts/Vask3_10_Strings.h"

namespace {

constexpr int kStageWidth = 1216, kStageHeight = 551;
constexpr int kMargin = 20;
constexpr int kColumnWidth = 290;
constexpr int kColumnInner = kColumnWidth - 2 * kMargin;
// The settings panel, flush with the stage's right edge.
constexpr int kPanelLeft = kStageWidth - calibrationSettingsChooser::kWidth, kPanelTop = 70;
// The column beside it begins level with it.
constexpr int kTypeTop = kPanelTop;

// A whole decimal number with an optional sign, as the display record keeps
// its integer codes; -1 (no code) for anything else.
int64_t RecordCode(const std::string& text) {
  const std::string t = fw::Trim(text);
  size_t i = (!t.empty() && (t[0] == '-' || t[0] == '+')) ? 1 : 0;
  if (i == t.size() || t.size() - i > 18) return -1;
  for (size_t j = i; j < t.size(); ++j)
    if (!std::isdigit(static_cast<unsigned char>(t[j]))) return -1;
  return std::stoll(t);
}

std::string WithValue(std::string pattern, const std::string& value) {
  fw::ReplaceAll(pattern, "#1", value);
  return pattern;
}

bool IsAttached(const plugins::Lumtra& display) {
  if (display.IsNil()) return false;
  const uint32_t id = display.GetMonitorHandle();
  const std::vector<displays::DisplayInfo> active = displays::ActiveDisplays();
  return std::any_of(active.begin(), active.end(), [id](const displays::DisplayInfo& d) { return d.id == id; });
}

}  // namespace

stageCalibrationSettings::stageCalibrationSettings(const fw::JSONItem& data) : OmbrixStageContainer(data) {
  namespace S = TavrelUI::Strings::CalibrationSettings;
  SetWidth(kStageWidth);
  SetHeight(kStageHeight);
  SetHasBackgroundColor(true);
  SetBackgroundColor(fw::ColorGroup(fw::ColorFromHex(0xFFFFFF)));

  header_ = &Add<TavrelUI::OmbrixHeaderLarge>("header", kMargin, 20, kStageWidth - 2 * kMargin, 38);
  header_->SetText(S::Header());

  int y = kTypeTop;
  headerType_ = &Add<TavrelUI::OmbrixHeaderControl>("headerType", kMargin, y, kColumnInner, 20);
  headerType_->SetText(S::TypeLabel());
  y += 24;
  valueType_ = &Add<TavrelUI::OmbrixPopupMenu>("valueType", kMargin, y, kColumnInner, 32);
  valueType_->SetUnselectedText("");
  valueType_->onOpening = [this] { valueType_Opening(); };
  valueType_->onSelectionChanged = [this] { valueType_SelectionChanged(); };
  y += 48;
  labelBacklight_ = &Add<TavrelUI::OmbrixHeaderControl>("labelBacklight", kMargin, y, kColumnInner, 20);
  labelBacklight_->SetText(S::Backlight());
  y += 26;
  labelLast_ = &Add<TavrelUI::OmbrixLabelContentSmall>("labelLast", kMargin, y, kColumnInner, 18);
  labelLast_->SetText(S::LastCalibration());
  y += 22;
  labelProfileName_ = &Add<TavrelUI::OmbrixLabelContentSmall>("labelProfileName", kMargin, y, kColumnInner, 36);
  labelProfileName_->SetMultiline(true);
  labelProfileName_->SetText(S::ProfileName());
  y += 50;
  canvasPlaceholder_ = &Add<fw::Canvas>("canvasPlaceholder", kMargin, y, kColumnInner, 188);
  // Loaded when the canvas opens (an event), not while the window is built.
  canvasPlaceholder_->onOpening = [this] { canvasPlaceholder_->SetBackdrop(image_welcome_calibrate()); };

  calibrationSettings_ = &Add<calibrationSettingsChooser>("calibrationSettings", kPanelLeft, kPanelTop,
                                                          calibrationSettingsChooser::kWidth,
                                                          calibrationSettingsChooser::kHeight);
  // The base stored the flow data before the panel existed.
  calibrationSettings_->SetData(this->data());

  displaysWatch_ = std::make_unique<fw::DisplayListWatch>([this] { displaysChanged(); });
}

stageCalibrationSettings::~stageCalibrationSettings() = default;

void stageCalibrationSettings::displaysChanged() {
  const bool attached = IsAttached(Globals::gGamma);
  const bool returned = attached && !displayAttached_;
  displayAttached_ = attached;
  // Only a return: any other change leaves the line as read, and a display
  // without a profile would have its box again at each change.
  if (returned && Visible()) fillProfileName();
}

void stageCalibrationSettings::fillProfileName() {
  namespace S = TavrelUI::Strings::CalibrationSettings;
  std::string name, extension;
  CMSSupport::GetProfileName(Globals::gGamma, name, extension);
  if (extension.empty() || extension[0] != '.') extension = "." + extension;
  labelProfileName_->SetText(WithValue(S::ProfileName(), name + extension));
}

void stageCalibrationSettings::setCalTypeGlobals(int64_t type) {
  Globals::gVorpin = false;
  switch (type) {
    case FlowData::kTypeFull: Globals::gFullCalibration = true; break;
    case FlowData::kTypeRecalibration: Globals::gFullCalibration = false; break;
    case FlowData::kTypeCheck:
      Globals::gFullCalibration = false;
      Globals::gVorpin = true;
      break;
    default: break;
  }
}

int64_t stageCalibrationSettings::firmwareIndexToItemIndex(int64_t code) {
  // The backlight list's lines: 0 Wide LED, 1 Standard LED, 2 General,
  // 3 GB LED, 4 High Brightness Mode.
  switch (code) {
    case 0: return 2;
    case 1: return 1;
    case 2: return 0;
    case 3: return 3;
    case 4: return 4;
    default: return 0;
  }
}

void stageCalibrationSettings::Event_DataChanged() {
  if (calibrationSettings_) calibrationSettings_->SetData(data());
  OmbrixStageContainer::Event_DataChanged();
}

void stageCalibrationSettings::valueType_Opening() {
  namespace S = TavrelUI::Strings::CalibrationSettings;
  valueType_->AddItem(std::make_shared<TavrelUI::OmbrixPopupMenuItem>(S::TypeValueMandix()));
  valueType_->AddItem(std::make_shared<TavrelUI::OmbrixPopupMenuItem>(S::TypeValueSutrel()));
  valueType_->AddItem(std::make_shared<TavrelUI::OmbrixPopupMenuItem>(S::TypeValueVorpin()));

  const MainWindowShell& shell = RunningShell();
  const int64_t defaultType = shell.IsTapwiseCalibration() && shell.IsTapwiseRecal() ? FlowData::kTypeRecalibration
                                                                                      : FlowData::kTypeFull;
  const int64_t type = FlowData::LookupInteger(data(), FlowData::kType, defaultType);
  // Stores "type" and sets the flags through SelectionChanged.
  valueType_->SetSelectedItem(valueType_->ItemAt(static_cast<int>(type)));
  setCalTypeGlobals(valueType_->IndexOf(valueType_->SelectedItem()));
}

void stageCalibrationSettings::valueType_SelectionChanged() {
  const int64_t type = valueType_->IndexOf(valueType_->SelectedItem());
  data().SetValue(FlowData::kType, fw::Variant(type));
  setCalTypeGlobals(type);
}

void stageCalibrationSettings::Event_Shown() {
  namespace S = TavrelUI::Strings::CalibrationSettings;
  const plugins::Lumtra& display = Globals::gGamma;

  // Only the date is guarded: anything about it that fails reads "Unknown".
  std::string last = TavrelUI::Strings::Common::UnknownText();
  try {
    fw::Date date;
    if (fw::ParseSQLDateTime(DisplayInfo::GetValue(display, DisplayInfo::Keys::LastCalibrated, ""), date)) {
      const std::string shown = fw::ShortDate(date);
      if (!shown.empty()) last = shown;
    }
  } catch (const std::exception&) {
  }
  labelLast_->SetText(WithValue(S::LastCalibration(), last));
  // The profile's name is asked for last: a display without a profile has
  // the library show an error box, and the stage behind it is complete by
  // then, the profile line without a name until the box is answered.
  labelProfileName_->SetText(WithValue(S::ProfileName(), ""));

  labelBacklight_->SetBold(true);
  const std::vector<std::string> lines = fw::SplitLines(Vask3_10_Strings::IDS_BacklightListXHDR());
  const int64_t code = RecordCode(DisplayInfo::GetValue(display, DisplayInfo::Keys::Backlight, "-1"));
  size_t line = static_cast<size_t>(firmwareIndexToItemIndex(code));
  if (line >= lines.size()) line = lines.size() - 1;
  labelBacklight_->SetText(WithValue(S::Backlight(), lines[line]));

  // A check is never carried over to the next visit; a recalibration is.
  if (Globals::gVorpin) valueType_->SetSelectedItem(valueType_->ItemAt(0));

  calibrationSettings_->Update();

  displayAttached_ = IsAttached(display);
  fillProfileName();
  OmbrixStageContainer::Event_Shown();
}
