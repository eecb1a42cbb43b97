/*
 * Lets the user choose the backlight type of the current display from a list of five. The list is
 * filled when the accordion opens, with the stored choice selected; a later change goes to the
 * panel's data, the display record and its file, and the shared numbers. Two numberings meet here:
 * the item's position in the list and the code kept in the record, and the two translation methods
 * convert between them through the positions held in numbers().
 */
#include "displaysetup/displaySetupBacklight.h"

#include <cmath>
#include <memory>

#include "EventBoundary.h"
#include "displayinfo/DisplayInfo.h"
#include "fw/form.h"
#include "fw/format.h"
#include "fw/text.h"
#include "globals/Globals.h"
#include "mainwindow/TavrelUI_Strings.h"
#include "prefs/Utils.h"

namespace {

using namespace TavrelUI;
using displaysetup_internal::AtEventBoundary;
namespace Strings = TavrelUI::Strings;

constexpr int kHeaderTop = 20, kHeaderHeight = 24;
constexpr int kMargin = 24;
constexpr int kAccordionTop = 64;
// Positions of the five items, also the order the application's list
// positions are set in.
constexpr int64_t kWideLED = 0, kStandardLED = 1, kGeneral = 2, kGBLED = 3, kHighBrightness = 4;
// Entries of the subtitle and description lists stand on every second line.
constexpr size_t kListStride = 2;

// The lines of a list text, whatever its line endings.
std::vector<std::string> Lines(std::string text) {
  // The pair must be replaced before the single carriage return; otherwise each CR LF would become
  // two line feeds, and the added empty lines would shift every index used by ItemTextsFromLists.
  fw::ReplaceAll(text, "\r\n", "\n");
  fw::ReplaceAll(text, "\r", "\n");
  std::vector<std::string> lines(1);
  for (char c : text) {
    if (c == '\n') lines.emplace_back();
    else lines.back() += c;
  }
  return lines;
}

std::string LineAt(const std::vector<std::string>& lines, size_t index) {
  return index < lines.size() ? lines[index] : std::string();
}

}  // namespace

displaySetupBacklight::displaySetupBacklight() {
  Layout();
  CreateControls();
}

void displaySetupBacklight::Layout() {
  fw::FormStep(this, __func__);
  SetWidth(kWidth);
  SetHeight(kHeight);
}

void displaySetupBacklight::CreateControls() {
  fw::FormStep(this, __func__);
  _CreateControls0();
}

void displaySetupBacklight::_CreateControls0() {
  fw::FormStep(this, __func__);
  header_ = &Add<OmbrixHeaderSmall>("header", kMargin, kHeaderTop, kWidth - 2 * kMargin, kHeaderHeight);
  header_->SetText(Strings::DisplaySetup::BacklightHeader());
  header_->SetTextColor(kLabelTextColor);
  accordionSelector_ = &Add<OmbrixRadioAccordion>("accordionSelector", kMargin, kAccordionTop,
                                                  kWidth - 2 * kMargin, kHeight - kAccordionTop - kMargin);
  accordionSelector_->onOpening = [this] { accordionSelector_Opening(); };
  accordionSelector_->onSelectionChanged = [this] { accordionSelector_SelectionChanged(); };
}

// Uses the running shell's numbers when it has them, else the panel's own. Callers assign through
// the result, as in numbers().m_displayType = code, so it has to refer to the stored numbers
// rather than copy them.
MainWindowShell::BacklightNumbers displaySetupBacklight::numbers() const {
  if (HasRunningShell())
    if (auto shell = RunningShell().Backlight()) return *shell;
  int64_t* n = ownNumbers_;
  return MainWindowShell::BacklightNumbers{n[0], n[1], n[2], n[3], n[4], n[5], n[6]};
}

// Code and position differ for the first items: code 0 is General at position 2, and code 2 is
// Wide LED at position 0. Any code outside 0 to 4 gives Wide LED.
int64_t displaySetupBacklight::firmwareIndexToItemIndex(int64_t code) const {
  const MainWindowShell::BacklightNumbers app = numbers();
  switch (code) {
    case 0: return app.fIndexGeneral;
    case 1: return app.fIndexStandardLED;
    case 2: return app.fIndexWideLED;
    case 3: return app.fIndexGBLED;
    case 4: return app.fIndexHighBrightness;
    default: return app.fIndexWideLED;
  }
}

int64_t displaySetupBacklight::itemIndexToFirmwareIndex(int64_t position) const {
  const MainWindowShell::BacklightNumbers app = numbers();
  if (position == app.fIndexWideLED) return 2;
  if (position == app.fIndexStandardLED) return 1;
  if (position == app.fIndexGeneral) return 0;
  if (position == app.fIndexGBLED) return 3;
  if (position == app.fIndexHighBrightness) return 4;
  return 2;
}

std::vector<displaySetupBacklight::ItemTexts> displaySetupBacklight::ItemTextsFromLists(
    const std::string& titles, const std::string& subtitles, const std::string& descriptions) {
  const std::vector<std::string> t = Lines(titles), s = Lines(subtitles), d = Lines(descriptions);
  std::vector<ItemTexts> items;
  for (size_t k = 0; k < kItemCount; ++k)
    items.push_back({LineAt(t, k), LineAt(s, k * kListStride), LineAt(d, k * kListStride)});
  return items;
}

int64_t displaySetupBacklight::CodeFromText(const std::string& text) {
  const double value = fw::Val(text);
  // Far beyond every code (or no number at all): kept inside the integer
  // range before truncation; any code outside 0 ... 4 selects the default.
  if (!(std::fabs(value) <= 1e15)) return -1;
  return static_cast<int64_t>(std::trunc(value));
}

// A record without the key reads as "-1", which lies outside the codes and so leads to Wide LED.
int64_t displaySetupBacklight::storedCode() {
  return CodeFromText(DisplayInfo::GetValue(Globals::gGamma, kRecordKey, "-1"));
}

// Appends without clearing, so it is meant to run once for an accordion. The positions must be set
// before the stored code is translated, because both translation methods read them.
void displaySetupBacklight::DoBuildDIsplayTypeList() {
  const std::vector<ItemTexts> texts = ItemTextsFromLists(Strings::Common::BacklightTitles(),
                                                          Strings::DisplaySetup::BacklightShortDescriptions(),
                                                          Strings::DisplaySetup::BacklightLongDescriptions());
  MainWindowShell::BacklightNumbers app = numbers();
  int64_t* positions[kItemCount] = {&app.fIndexWideLED, &app.fIndexStandardLED, &app.fIndexGeneral,
                                    &app.fIndexGBLED, &app.fIndexHighBrightness};
  for (int64_t k = 0; k < kItemCount; ++k) {
    const ItemTexts& t = texts[static_cast<size_t>(k)];
    auto item = std::make_shared<OmbrixRadioAccordionItem>(t.title, t.subtitle, t.description);
    if (k == kWideLED) item->SetDetail(Strings::Common::DefaultText());
    // High Brightness has no position while its item is being appended.
    if (k == kHighBrightness) *positions[k] = -1;
    *positions[k] = k;
    accordionSelector_->AddItem(item);
  }

  int64_t code = storedCode();
  // Keeps the code as stored, even -1, before the next line replaces an invalid one: -1 becomes
  // code 2, which selects position 0.
  app.m_prev_displayType = code;
  if (code < 0 || code > 4) code = itemIndexToFirmwareIndex(app.fIndexWideLED);
  const int64_t position = firmwareIndexToItemIndex(code);
  for (int64_t k : {kWideLED, kStandardLED, kGeneral, kGBLED, kHighBrightness}) {
    if (*positions[k] != position) continue;
    accordionSelector_->SetSelectedItem(accordionSelector_->ItemAt(static_cast<int>(k)));
    return;
  }
}

void displaySetupBacklight::EnableHighBrightnessSetting() {
  const OmbrixRadioAccordion::Item item = accordionSelector_->ItemAt(static_cast<int>(kHighBrightness));
  if (!item) return;  // the list is not built yet
  item->SetEnabled(true);
  item->SetDetail("");
}

void displaySetupBacklight::selectPosition(int64_t position) {
  accordionSelector_->SetSelectedItem(accordionSelector_->ItemAt(static_cast<int>(position)));
}

// --- handlers -----------------------------------------------------------------------------------

void displaySetupBacklight::accordionSelector_Opening() {
  AtEventBoundary([this] { DoBuildDIsplayTypeList(); });
  // Set only after the list is built, so a selection change raised while building is ignored and
  // writes nothing. It is set even if building failed, since the boundary lets no failure through.
  mHasOpened = true;
}

void displaySetupBacklight::accordionSelector_SelectionChanged() {
  if (!mHasOpened) return;
  AtEventBoundary([this] {
    const int64_t position = accordionSelector_->IndexOf(accordionSelector_->SelectedItem());
    // The data receives the position, the record the code: choosing General stores 2 here and "0"
    // in the record.
    mdata.SetValue(kDataKey, fw::Variant(position));
    const int64_t code = itemIndexToFirmwareIndex(position);
    // Code 0 is written as "0" too: every reader then sees one form.
    DisplayInfo::SetValue(Globals::gGamma, kRecordKey, std::to_string(code));
    DisplayInfo::WriteRecord("Morvaleen", Utils::GetApplicationNameForPrefsFolder(), Globals::gGamma);
    numbers().m_displayType = code;
  });
}

void displaySetupBacklight::Event_Update() {
  AtEventBoundary([this] {
    const int64_t code = storedCode();
    numbers().m_prev_displayType = code;
    selectPosition(firmwareIndexToItemIndex(code));
  });
  // Stands outside the boundary, so the base class is refreshed even when reading the record or
  // selecting the item fails.
  OmbrixContainer::Event_Update();
}
