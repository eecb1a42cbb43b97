/*
 * Holds what the calibration settings pages share: bound controls, list handling, and the texts
 * and picture that describe the current display. A derived page passes its controls to
 * BindSettingsControls first, since the other methods use the stored pointers without testing
 * them. Activation then brings the pop-ups in line with the current target, but only while the
 * page is the one the sheet shows. The list handlers filter out hidden lists and separator rows
 * before they call the page's own apply function.
 */
#include "wizardpages/SettingsPage.h"

#include "PageParts.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <vector>

#include "app/App.h"
#include "displayinfo/DisplayInfo.h"
#include "fw/date.h"
#include "fw/format.h"
#include "fw/graphics.h"
#include "fw/picture.h"
#include "fw/text.h"
#include "globals/Globals.h"
#include "icc/CMSSupport.h"
#include "monitorlist/MonitorList.h"
#include "periphery/Pictures.h"
#include "texts/QVN_21_Strings.h"
#include "texts/Vask3_10_Strings.h"
#include "texts/Vask3_10_WizardStrings.h"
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

// Splits text at line ends of any kind. The pair is replaced before the single carriage return,
// otherwise "a\r\nb" would give an empty line between a and b. Empty text gives one empty line, so
// the result always has an element.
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

// The picture scaled to fit the canvas and centred on it.
fw::Picture Fitted(const fw::Picture& picture, int width, int height) {
  fw::Picture fitted(width, height);
  if (picture.IsNil() || picture.Width() <= 0 || picture.Height() <= 0) return fitted;
  // Sizes are taken in points, not pixels. A 400 by 200 picture with scale factor 2 counts as 200
  // by 100; on a 100 by 100 canvas the scale is 0.5, and it is drawn 100 by 50 with 25 free above
  // and below.
  const double pw = picture.Width() / picture.ScaleFactor(), ph = picture.Height() / picture.ScaleFactor();
  const double scale = std::min(width / pw, height / ph);
  const double w = pw * scale, h = ph * scale;
  fitted.GetGraphics().DrawPicture(picture, (width - w) / 2, (height - h) / 2, w, h);
  return fitted;
}

}  // namespace

void SettingsPage::BindSettingsControls(fw::PopupMenu& gamma, fw::PopupMenu& whitePoint, fw::PopupMenu& luminance,
                                        fw::Label& displayTech, SelectMonitorControl& selectMonitor,
                                        fw::Canvas& monitorIcon, fw::Label& lastCalibrationDate,
                                        fw::Label& profileName) {
  // The controls are kept as plain pointers, so they have to live as long as this page uses them.
  gamma_ = &gamma;
  whitePoint_ = &whitePoint;
  luminance_ = &luminance;
  displayTech_ = &displayTech;
  selectMonitor_ = &selectMonitor;
  // The display panel gets its owner when it opens, by way of this callback, and not at binding
  // time.
  selectMonitor.onOpening = [this] { m_selectMonitorControl_Open(); };
  monitorIcon_ = &monitorIcon;
  lastCalibrationDate_ = &lastCalibrationDate;
  profileName_ = &profileName;
}

void SettingsPage::m_selectMonitorControl_Open() { selectMonitor_->BindOwner(*this); }

void SettingsPage::Event_Activate() {
  WizardPage::Event_Activate();
  ActivateGamma();
  ActivateWhitePoint();
  ActivateLuminance();
  // With a single display the panel has no selection to bring up to date.
  if (m_multipleMonitors) selectMonitor_->SetToCurrentDisplay();
}

// A page without a sheet or with a negative index counts as not shown.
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

// The advanced flag is cleared whether or not the user agrees to the change of display; the result
// is false when the user declines.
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
  // A negative index means the backlight has no entry in the list; the label is then emptied and
  // hidden instead of naming a wrong technology.
  if (index < 0) {
    displayTech_->SetVisible(false);
    displayTech_->SetText("");
    return;
  }
  // Entry 5 becomes 6 for a high-brightness display that is not OLED.
  if (index == 5 && !codes.HasOLEDDIsplayType() && codes.HasHighBrightness()) index = 6;
  const int64_t last = static_cast<int64_t>(names.size()) - 1;
  // A list with fewer lines than the codes expect shows its last line instead of reading past the
  // end.
  if (index > last) index = last;
  displayTech_->SetText(Vask3_10_Strings::IDS_Backlight() + ": " + names[static_cast<size_t>(index)]);
  displayTech_->SetVisible(true);
}

// Compares a row's text with the setting recommended for the current type of monitor. The
// recommendation mark is cut out first, so a row matches with or without it. Types 0 and 1
// recommend on, 2 and 3 off, and an unknown type recommends nothing.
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

void SettingsPage::SetMonitorPicture() {
  fw::Picture picture;
  switch (Globals::gGamma.GetMonitorType()) {
    case 0: picture = LCD_Background(); break;
    case 1: picture = CRT_Background(); break;
    case 2: picture = Projector_Background(); break;
    case 3: picture = Laptop_Background(); break;
    default: return;  // the picture shown before stays
  }
  monitorIcon_->SetBackdrop(Fitted(picture, monitorIcon_->Width(), monitorIcon_->Height()));
}

std::string SettingsPage::ShowLastCalibration() {
  return wizardpages::ShowCalibrationStatus(*lastCalibrationDate_, *profileName_);
}

// Passes a user's choice to apply. A hidden list is being filled by code and is ignored.
void SettingsPage::ValueListChange(fw::PopupMenu& list, const std::function<void(const std::string&)>& apply) {
  if (!list.Visible()) return;
  if (list.ListIndex() < 0) {
    // Selecting row 0 raises this change again, which applies it.
    if (list.RowCount() > 0) list.SetListIndex(0);
    return;
  }
  const int index = list.ListIndex();
  const std::string text = list.Text();
  if (text == "-" && index > 0) {
    // A separator is never applied. With rows A, separator, B, picking row 1 selects row 0, and
    // the change this raises applies A.
    list.SetListIndex(index - 1);
    return;
  }
  apply(text);
}

// Differs from ValueListChange in that a list without a selection is left so, the custom curve row
// is ignored, and apply also receives the row number.
void SettingsPage::GammaListChange(fw::PopupMenu& list, const std::function<void(int, const std::string&)>& apply) {
  if (!list.Visible() || list.ListIndex() < 0) return;
  const int index = list.ListIndex();
  const std::string text = list.Text();
  if (fw::EqualsIgnoringCase(text, Vask3_10_Strings::IDS_CustomCurve())) return;
  if (text == "-" && index > 0) {
    list.SetListIndex(index - 1);
    return;
  }
  apply(index, text);
}

std::string SettingsPage::InterfaceLanguage() {
  std::string code = QVN_21_Strings::kLanguage();
  // The cast to unsigned char is needed because toupper is undefined for negative char values
  // other than EOF.
  for (char& c : code) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return code;
}

// Lines the button up with the sheet's Next button, when there is one, and shows it. The five
// languages listed get a wider button; the codes are compared in upper case, which
// InterfaceLanguage provides.
void SettingsPage::PlaceActionButton(fw::PushButton& button) {
  const std::string language = InterfaceLanguage();
  if (language == "RUS" || language == "FRA" || language == "DEU" || language == "ITA" || language == "ESP")
    button.SetWidth(260);
  button.SetLeft(170);
  if (const fw::Control* next = mSheet ? mSheet->nextButton : nullptr) button.SetTop(next->Top());
  button.SetVisible(true);
}
