#include "wizardpages/SettingsPage.h"

#include <cstdint>
#include <vector>

#include "app/App.h"
#include "fw/text.h"
#include "globals/Globals.h"
#include "monitorlist/MonitorList.h"
#include "texts/Vask3_10_Strings.h"
#include "wizardtargets/Popups.h"

namespace {

// The backlight codes as the application object keeps them; a set of its
// own, initialised as start-up initialises it, where no main application
// runs (tools).
const AppBacklightCodes& BacklightCodes() {
  if (HasRunningApp())
    if (auto* app = dynamic_cast<App*>(&RunningApp())) return *app;
  static const AppBacklightCodes codes = [] {
    AppBacklightCodes c;
    c.IndexBacklightPopupsInit();
    return c;
  }();
  return codes;
}

std::vector<std::string> Lines(std::string text) {
  fw::ReplaceAll(text, "\r\n", "\n");
  fw::ReplaceAll(text, "\r", "\n");
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', start)) {
    lines.push_back(text.substr(start, at - start));
    start = at + 1;
  }
  lines.push_back(text.substr(start));
  return lines;
}

}  // namespace

void SettingsPage::BindSettingsControls(fw::PopupMenu& gamma, fw::PopupMenu& whitePoint, fw::PopupMenu& luminance,
                                        fw::Label& displayTech, SelectMonitorControl& selectMonitor) {
  gamma_ = &gamma;
  whitePoint_ = &whitePoint;
  luminance_ = &luminance;
  displayTech_ = &displayTech;
  selectMonitor_ = &selectMonitor;
}

void SettingsPage::m_selectMonitorControl_Open() { selectMonitor_->BindOwner(*this); }

void SettingsPage::Event_Activate() {
  WizardPage::Event_Activate();
  ActivateGamma();
  ActivateWhitePoint();
  ActivateLuminance();
  if (m_multipleMonitors) selectMonitor_->SetToCurrentDisplay();
}

bool SettingsPage::Shown() const { return mSheet && mIndex >= 0 && mSheet->CurrentIndex() == mIndex; }

void SettingsPage::ActivateGamma() {
  if (Shown()) Popups::GammaPopup_SetToCurrentTarget(*gamma_);
}

void SettingsPage::ActivateWhitePoint() {
  if (Shown()) Popups::WhitePointPopup_SetToCurrentTarget(*whitePoint_);
}

void SettingsPage::ActivateLuminance() {
  if (Shown()) Popups::LuminancePopup_SetToCurrentTarget(*luminance_);
}

bool SettingsPage::IsMonitorChanged() { return selectMonitor_->IsMonitorChanged(); }

bool SettingsPage::OnMonitorSelectKillActive() {
  advanced_ = false;
  return selectMonitor_->OnKillActive();
}

void SettingsPage::SetDisplayTech() {
  const std::vector<std::string> names = Lines(Vask3_10_Strings::IDS_BacklightListXHDR());
  int64_t gamut = 0, backlight = -1;
  MonitorList::GetGamutBacklight(Globals::gGamma, gamut, backlight);
  const AppBacklightCodes& codes = BacklightCodes();
  int64_t index = codes.IndexFirmwareToBacklightPopup(backlight, false);
  if (index < 0) {
    displayTech_->SetVisible(false);
    displayTech_->SetText("");
    return;
  }
  if (index == 5 && !codes.HasOLEDDIsplayType() && codes.HasHighBrightness()) index = 6;
  const int64_t last = static_cast<int64_t>(names.size()) - 1;
  if (index > last) index = last;
  displayTech_->SetText(Vask3_10_Strings::IDS_Backlight() + ": " + names[static_cast<size_t>(index)]);
  displayTech_->SetVisible(true);
}

bool SettingsPage::IsAmbientLightRecommended(std::string entry) {
  const std::string mark = " - " + Vask3_10_Strings::IDS_TEXT_Recommended();
  // The first occurrence of the mark, found ignoring case (positions in
  // characters from 1).
  if (const int64_t at = fw::FindIgnoringCase(entry, mark); at > 0)
    entry = fw::Characters(entry, 1, at - 1) + fw::Characters(entry, at + fw::CharacterCount(mark));
  std::string recommended;
  switch (Globals::gGamma.GetMonitorType()) {
    case 0:
    case 1: recommended = Vask3_10_Strings::IDS_On(); break;
    case 2:
    case 3: recommended = Vask3_10_Strings::IDS_Off(); break;
    default: return false;
  }
  return fw::EqualsIgnoringCase(entry, recommended);
}
