/*
 * Lets the user say which backlight the display has and keeps the answer as a code in the
 * display's record. OnSetActive reads the code and selects its row; OnKillActive turns the row
 * back into a code, stores it in the record and writes the record out. enteredCode_ and
 * enteredRow_ carry what was found on entry to the exit, so the OLED and Mini-LED codes, which
 * have no row, survive an untouched list. The label for further information opens a web page named
 * in the settings.
 */
#include "wizardpages/TGT_DisplayTechnology.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <optional>
#include <string>

#include "PageParts.h"
#include "app/App.h"
#include "app/AppBacklightCodes.h"
#include "displayinfo/DisplayInfo.h"
#include "fw/format.h"
#include "fw/services.h"
#include "globals/AppInterface.h"
#include "globals/ClassicColours.h"
#include "globals/Globals.h"
#include "prefs/Utils.h"
#include "settings/Settings.h"
#include "texts/Vask3_10_Strings.h"
#include "texts/Vask3_10_WizardStrings.h"

using namespace wizardpages;
namespace S = Vask3_10_Strings;
namespace WS = Vask3_10_WizardStrings;

namespace {

using Codes = AppBacklightCodes;
// The code of each row, "Wide LED" first.
constexpr int64_t kCodeOfRow[] = {Codes::kBacklightWideLED, Codes::kBacklightStandardLED, Codes::kBacklightGeneral,
                                  Codes::kBacklightGBLED, Codes::kBacklightHighBrightness};
// Must equal the length of kCodeOfRow, which CodeOfRow indexes and RowOfCode scans up to this
// bound.
constexpr int64_t kRows = 5;

// Null when no application runs or the running one is not an App, so callers have to test the
// result.
App* RunningMainApp() { return HasRunningApp() ? dynamic_cast<App*>(&RunningApp()) : nullptr; }

HelpPopupMenu& AddBacklightPopup(WizardPage& page) {
  auto& popup = page.Add<HelpPopupMenu>("BacklightPopup", 182, 225, 300, 26);
  popup.AddRows(S::IDS_BacklightListX());
  popup.SetListIndex(0);
  return popup;
}

fw::PopupMenu& AddGamutPopup(WizardPage& page) {
  auto& popup = page.Add<fw::PopupMenu>("GamutPopup", 600, 225, 200, 26);
  popup.AddRows(S::IDS_GamutList());
  popup.SetVisible(false);
  return popup;
}

// The record's code: the leading number of the text truncated toward zero
// ("2.9" is 2); a text that does not begin with a number reads as 0.
int64_t StoredCode(const std::string& text) {
  const double value = fw::Val(text);
  // NaN passes through std::clamp, and casting NaN or a double outside int64_t's range is
  // undefined, hence this test and the limit below.
  if (std::isnan(value)) return 0;
  return static_cast<int64_t>(std::trunc(std::clamp(value, -1e9, 1e9)));
}

}  // namespace

TGT_DisplayTechnology::TGT_DisplayTechnology()
    : ScreenTitle(AddFormLabel(*this, nullptr, "ScreenTitle", 174, 81, 799, 28, WS::IDS_TGT_DisplayTechnology(), 20,
                               false)),
      MakeModel(AddFormLabel(*this, nullptr, "MakeModel", 182, 135, 791, 48, WS::IDS_TGT_DisplayTechnology1(), 16,
                             true)),
      Model(AddFormLabel(*this, nullptr, "Model", 182, 195, 400, 24, S::IDS_BacklightPrompt(), 16, false)),
      BacklightPopup(AddBacklightPopup(*this)),
      StaticText14(AddFormLabel(*this, nullptr, "StaticText14", 182, 270, 760, 290, S::IDS_Backlight_Explanation(),
                                14, true)),
      FurtherInfoLabel(AddFormLabel(*this, nullptr, "FurtherInfoLabel", 182, 575, 500, 22,
                                    S::IDS_Backlight_Further_Info(), 14, false)),
      Manufacturer(AddFormLabel(*this, nullptr, "Manufacturer", 600, 195, 200, 24,
                                WS::IDS_TGT_DisplayTechnology2(), 16, false)),
      GamutPopup(AddGamutPopup(*this)),
      fSavedFurtherInfoBodyColor(ClassicColours::kText) {
  Manufacturer.SetVisible(false);
  FurtherInfoLabel.SetUnderline(true);
  BacklightPopup.onOpening = [this] { BacklightPopup_Open(); };
  FurtherInfoLabel.onMouseEnter = [this] { FurtherInfoLabel_MouseEnter(); };
  FurtherInfoLabel.onMouseExit = [this] { FurtherInfoLabel_MouseExit(); };
  FurtherInfoLabel.onMouseDown = [this](int x, int y) { return FurtherInfoLabel_MouseDown(x, y); };
}

void TGT_DisplayTechnology::Event_Opening() {
  WizardPage::Event_Opening();
  const fw::Color text = HasRunningApp() ? RunningApp().GetCustomTextColor() : ClassicColours::kText;
  for (fw::Label* label : {&ScreenTitle, &MakeModel, &Model, &StaticText14, &FurtherInfoLabel, &Manufacturer})
    label->SetTextColor(text);
}

// The fifth row, "High Brightness Mode", joins the list's own four.
void TGT_DisplayTechnology::BacklightPopup_Open() { BacklightPopup.AddRow(S::IDS_Backlight_High_Brightness_Mode()); }

// A row out of range, such as -1 for no selection, gives the Wide LED code.
int64_t TGT_DisplayTechnology::CodeOfRow(int64_t row) {
  return row >= 0 && row < kRows ? kCodeOfRow[row] : Codes::kBacklightWideLED;
}

// The reverse of CodeOfRow. A code without a row gives row 0: a record without an entry reads as
// -1 and so shows Wide LED.
int64_t TGT_DisplayTechnology::RowOfCode(int64_t code) {
  for (int64_t row = 0; row < kRows; ++row)
    if (kCodeOfRow[row] == code) return row;
  return 0;
}

void TGT_DisplayTechnology::OnSetActive() {
  const std::string stored = DisplayInfo::GetValue(Globals::gGamma, "Backlight", "-1");
  enteredCode_ = StoredCode(stored);
  // m_prev_displayType gets the code found on entry, m_displayType the one stored on leaving.
  if (App* app = RunningMainApp()) app->m_prev_displayType = enteredCode_;
  StaticText14.SetText(S::IDS_Backlight_Explanation() + Globals::LineFeed(1) + S::IDS_Backlight_Explanation_HDR());
  enteredRow_ = RowOfCode(enteredCode_);
  BacklightPopup.SetListIndex(static_cast<int>(enteredRow_));
}

// Always lets the page go. An untouched list showing row 0 for a missing entry therefore stores
// the Wide LED code, while an untouched OLED or Mini-LED entry is written back as it was.
bool TGT_DisplayTechnology::OnKillActive() {
  const int64_t row = BacklightPopup.ListIndex();
  int64_t code = CodeOfRow(row);
  // OLED and Mini-LED have no row: while the user has left the entry row
  // alone, the stored code stands rather than becoming "Wide LED".
  if (row == enteredRow_ &&
      (enteredCode_ == Codes::kBacklightOLED || enteredCode_ == Codes::kBacklightMiniLED))
    code = enteredCode_;
  DisplayInfo::SetValue(Globals::gGamma, "Backlight", std::to_string(code));
  // The value is set in the record first and the record written after that, so what is written has
  // the new code.
  DisplayInfo::WriteRecord("Morvaleen", Utils::GetApplicationNameForPrefsFolder(), Globals::gGamma);
  if (App* app = RunningMainApp()) app->m_displayType = code;
  return true;
}

void TGT_DisplayTechnology::FurtherInfoLabel_MouseEnter() {
  // Kept for MouseExit, which puts back the colour the label had rather than a fixed one;
  // Event_Opening may have recoloured it.
  fSavedFurtherInfoBodyColor = FurtherInfoLabel.TextColor().value_or(ClassicColours::kText);
  FurtherInfoLabel.SetTextColor(HasRunningApp() && RunningMainApp() ? RunningMainApp()->GetCustomLinkColor()
                                                                     : ClassicColours::kLink);
}

void TGT_DisplayTechnology::FurtherInfoLabel_MouseExit() { FurtherInfoLabel.SetTextColor(fSavedFurtherInfoBodyColor); }

// Gives an empty string when the setting is absent or is no web address;
// FurtherInfoLabel_MouseDown then opens nothing.
std::string TGT_DisplayTechnology::ProductPage() {
  const std::optional<std::string> address = settings::Value(settings::kDisplayTechnologyPage);
  if (!address) return {};
  // The setting is editable: only a web address may reach the browser.
  if (!App::IsWebAddress(*address)) {
    std::clog << "TGT_DisplayTechnology: product page is not a web address, nothing opened\n";
    return {};
  }
  return *address;
}

bool TGT_DisplayTechnology::FurtherInfoLabel_MouseDown(int, int) {
  const std::string address = ProductPage();
  if (!address.empty()) fw::Workspace().OpenURL(address);
  return false;
}
