/*
 * Gives every display flagged in TGT_CorvasyncPageShared::mMatchMonitor one common target: gamma
 * or curve, white point and white brightness. OnSetActive lists the flagged displays and works out
 * mLowestMax, the lowest measured maximum among them, and mProposal, the brightness put into the
 * field. While the page is up, the two pop-ups change the target of Globals::gGamma through
 * Popups. OnKillActive then copies that target, with the brightness CommonBrightness accepts, to
 * each flagged display. CommonBrightness reads mLowestMax and mProposal, so OnSetActive has to
 * have run before the page is left.
 */
#include "wizardpages/TGT_CorvasyncSettings.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "PageParts.h"
#include "displayinfo/DisplayInfo.h"
#include "fw/format.h"
#include "fw/text.h"
#include "globals/AppInterface.h"
#include "globals/ClassicColours.h"
#include "globals/Globals.h"
#include "infowindows/Information.h"
#include "texts/Vask3_10_Strings.h"
#include "texts/Vask3_10_WizardStrings.h"
#include "wizardframe/PageState.h"
#include "wizardpages/TGT_AmbientMeasurement.h"
#include "wizardtargets/Popups.h"
#include "wizardtargets/TargetFiles.h"

using namespace wizardpages;
namespace S = Vask3_10_Strings;
namespace W = Vask3_10_WizardStrings;

namespace {

constexpr fw::Color kPanel = fw::ColorFromHex(0x3B3B3B);
constexpr fw::Color kBorder = fw::ColorFromHex(0x000000);
constexpr int kRowsTop = 224;
// The lowest common brightness a target may have, cd/m².
constexpr double kLowestBrightness = 2;
// A display whose brightness was never measured.
constexpr double kNotMeasured = -1;

std::string Candelas(double value) {
  std::string text = W::IDS_TGT_MatchSettings_4();
  const size_t at = text.find("#1");
  if (at != std::string::npos) text.replace(at, 2, fw::Format(value, "###0"));
  return text;
}

fw::PopupMenu& Popup(fw::ControlHost& page, fw::Control& panel, const std::string& name, int top) {
  auto& menu = page.Add<fw::PopupMenu>(name, 360, top, 340, 26);
  menu.SetParent(&panel);
  return menu;
}

}  // namespace

// C++ initialises members in the order the header declares them, whatever the order here. Rect has
// to be declared before the panels inside it, and each panel before the labels and pop-ups that
// take it as their parent; otherwise a reference not yet bound would be passed on.
TGT_CorvasyncSettings::TGT_CorvasyncSettings()
    : ScreenTitle(AddFormLabel(*this, nullptr, "ScreenTitle", 174, 81, 799, 28, S::IDS_STAT_MD_Settings(), 20,
                               false)),
      StaticText2(AddFormLabel(*this, nullptr, "StaticText2", 182, 135, 791, 44, W::IDS_TGT_Corvasync_1(), 16,
                               true)),
      Rect(AddFormPanel(*this, "Rect", 171, 186, 560, 436, kPanel, kBorder, 1)),
      Title1(AddFormLabel(*this, &Rect, "Title1", 185, 196, 500, 22, W::IDS_TGT_MatchSettings_1(), 16, false)),
      Rectangle1(AddFormPanel(*this, "Rectangle1", 185, kRowsTop - 4, 530, kRows * kRowHeight + 14, kPanel, kBorder, 1,
                              &Rect)),
      Rectangle2(AddFormPanel(*this, "Rectangle2", 185, 412, 530, 84, kPanel, kBorder, 1, &Rect)),
      StaticText3(AddFormLabel(*this, &Rectangle2, "StaticText3", 195, 418, 300, 20, W::IDS_TGT_MatchSettings_2(), 15,
                               false)),
      StaticText1(AddFormLabel(*this, &Rectangle2, "StaticText1", 195, 440, 390, 50, W::IDS_TGT_MatchSettings_3(), 14,
                               true)),
      m_LuminanceTargetValue(Add<CopyPasteTextField>("m_LuminanceTargetValue", 600, 446, 100, 26)),
      RectangleGamma(AddFormPanel(*this, "RectangleGamma", 185, 502, 530, 54, kPanel, kBorder, 1, &Rect)),
      StaticTextGamma(AddFormLabel(*this, &RectangleGamma, "StaticTextGamma", 195, 518, 150, 22, S::IDS_Gamma(), 14,
                                   false)),
      m_ListGamma(Popup(*this, RectangleGamma, "m_ListGamma", 516)),
      RectangleWhitePoint(AddFormPanel(*this, "RectangleWhitePoint", 185, 562, 530, 54, kPanel, kBorder, 1, &Rect)),
      StaticTextWhitePoint(AddFormLabel(*this, &RectangleWhitePoint, "StaticTextWhitePoint", 195, 578, 150, 22,
                                        S::IDS_WhitePoint(), 14, false)),
      m_ListWhitePoint(Popup(*this, RectangleWhitePoint, "m_ListWhitePoint", 576)),
      CorvasyncIcon(AddFormPicture(*this, nullptr, "CorvasyncIcon", 768, 300, 195, 122, "Backdrop_WorkflowCorvasync")),
      Line1(Add<fw::Line>("Line1", 745, 186, 2, 436)) {
  SetHeight(677);
  // The matching workflow's card with two displays showing the same white.
  CorvasyncIcon.SetBackdrop(WorkflowArtwork("Backdrop_WorkflowCorvasync", CorvasyncIcon.Width(), CorvasyncIcon.Height()));
  Line1.SetPoints(745, 186, 745, 622);
  Line1.SetThickness(2);
  Line1.SetLineColor(kBorder);
  m_LuminanceTargetValue.SetParent(&Rectangle2);
  m_LuminanceTargetValue.SetAlignment(fw::TextAlignment::Right);
  m_LuminanceTargetValue.SetFontName("System");
  m_LuminanceTargetValue.SetFontSize(14);
  m_LuminanceTargetValue.SetMask("999.9");
  m_LuminanceTargetValue.SetTextColor(fw::ColorFromHex(0xDCDCDC));
  m_LuminanceTargetValue.SetBackgroundColor(fw::ColorFromHex(0x2F2F2F));
  for (int i = 0; i < kRows; ++i) {
    names_[static_cast<size_t>(i)] =
        &AddFormLabel(*this, &Rectangle1, "Name", 195, kRowsTop + i * kRowHeight, 330, kRowHeight, "", 14, false);
    names_[static_cast<size_t>(i)]->SetIndex(i);
    brightness_[static_cast<size_t>(i)] =
        &AddFormLabel(*this, &Rectangle1, "Brightness", 530, kRowsTop + i * kRowHeight, 170, kRowHeight, "", 14, false);
    brightness_[static_cast<size_t>(i)]->SetIndex(i);
  }
  m_ListGamma.onChange = [this] { m_ListGamma_Change(); };
  m_ListWhitePoint.onChange = [this] { m_ListWhitePoint_Change(); };
}

void TGT_CorvasyncSettings::Event_Opening() {
  WizardPage::Event_Opening();
  Popups::GammaPopup_Setup(m_ListGamma);
  const fw::Color text = HasRunningApp() ? RunningApp().GetCustomTextColor() : ClassicColours::kText;
  for (int i = 0; i < ControlCount(); ++i) {
    fw::Control* control = ControlAt(i);
    if (dynamic_cast<fw::Label*>(control)) control->SetTextColor(text);
    if (auto* panel = dynamic_cast<fw::Rectangle*>(control)) panel->SetFillColor(ClassicColours::kRect);
  }
  Rect.MoveBy(2, 1);
}

void TGT_CorvasyncSettings::OnSetActive() {
  Refresh();
  for (int i = 0; i < kRows; ++i) {
    // Emptied first: fewer displays may be flagged than on the last visit, and unused rows would
    // keep old names.
    Name(i).SetText("");
    Brightness(i).SetText("");
  }
  // Stands for no ceiling yet; the first measured white below it takes its place.
  mLowestMax = 9999;
  const int top = Rectangle1.Top() + 7;
  int row = 0, used = 0;
  // Fills the next free row and stacks it under the ones before by their actual heights. It does
  // not test row against kRows, so kRows has to cover all flags plus the row for the other
  // luminance.
  const auto addRow = [&](const std::string& name, const std::string& brightness) {
    Name(row).SetText(name);
    Brightness(row).SetText(brightness);
    Name(row).SetTop(top + used);
    Brightness(row).SetTop(top + used);
    used += Name(row).Height();
    ++row;
  };
  // The flags stand for display indices 0 to 5; later displays never take
  // part. A display never measured is shown but sets no ceiling.
  int64_t index = 0;
  for (plugins::Lumtra display = Globals::gGammaTracker.GetFirstGammaObject();
       !display.IsNil() && index < static_cast<int64_t>(TGT_CorvasyncPageShared::mMatchMonitor.size());
       display = Globals::gGammaTracker.GetNextGammaObject(display), ++index) {
    // The continue still runs the loop's step, so index goes on counting unflagged displays and
    // stays in line with the flags.
    if (!TGT_CorvasyncPageShared::mMatchMonitor[static_cast<size_t>(index)]) continue;
    const double white = display.GetCorrectedWhiteLuminance();
    // Rejects NaN, infinity and negative values, the -1 of an unmeasured display among them; 0
    // counts as measured.
    const bool measured = std::isfinite(white) && white != kNotMeasured && white >= 0;
    // Rounded down for the list, so 249.8 reads 249 and not 250, a brightness the display does not
    // reach.
    addRow(DisplayInfo::GetValue(display, "DisplayNameUser", "") + ":",
           measured ? Candelas(std::floor(white)) : std::string("na"));
    if (measured && white < mLowestMax) mLowestMax = white;
  }
  const int64_t other = TGT_CorvasyncPageShared::mOtherLuminance;
  if (other != 0) {
    addRow(W::IDS_TGT_MatchManual2() + ":", Candelas(static_cast<double>(other)));
    if (static_cast<double>(other) < mLowestMax) mLowestMax = static_cast<double>(other);
  }
  mLowestMax = std::floor(mLowestMax);
  // The room light's recommendation counts only when it was measured in
  // this run; without it the proposal is the lowest maximum.
  const double recommendation = TGT_AmbientMeasurement::gMeasured
                                    ? static_cast<double>(TGT_AmbientMeasurement::gWhiteLevelRecommendation)
                                    : mLowestMax;
  // With a lowest maximum of 182.7, floored to 182, a recommendation of 120 gives 120, and one of
  // 200 gives 182.
  mProposal = static_cast<int64_t>(std::min(recommendation, mLowestMax));
  m_LuminanceTargetValue.SetText(std::to_string(mProposal));
  m_ListGamma.SetVisible(true);
  // The white point list is filled on the first visit only. m_supressHit then stays set until both
  // selections below are made, so the change handlers do not take the filling for a choice by the
  // user.
  if (!m_popupsSet) {
    m_supressHit = true;
    Popups::WhitePointPopup_Setup(m_ListWhitePoint);
    m_popupsSet = true;
  }
  Popups::GammaPopup_SetToCurrentTarget(m_ListGamma);
  Popups::WhitePointPopup_SetToCurrentTarget(m_ListWhitePoint);
  m_supressHit = false;
}

// Passes the user's choice to Popups::GammaPopup_Hit. Nothing is applied while the list is hidden
// or m_supressHit is set, for the custom curve row, or for a separator, where the selection moves
// to the row above: a "-" in row 4 selects row 3.
void TGT_CorvasyncSettings::m_ListGamma_Change() {
  if (!m_ListGamma.Visible() || m_supressHit || m_ListGamma.ListIndex() < 0) return;
  const int c = m_ListGamma.ListIndex();
  const std::string t = m_ListGamma.RowText(c);
  if (fw::EqualsIgnoringCase(t, S::IDS_CustomCurve())) return;
  if (t == "-" && c >= 1) {
    m_ListGamma.SetListIndex(c - 1);
    return;
  }
  Popups::GammaPopup_Hit(m_ListGamma, c, t);
}

void TGT_CorvasyncSettings::m_ListWhitePoint_Change() {
  if (!m_ListWhitePoint.Visible() || m_supressHit) return;
  if (m_ListWhitePoint.ListIndex() < 0) {
    m_ListWhitePoint.SetListIndex(0);
    return;
  }
  const int c = m_ListWhitePoint.ListIndex();
  const std::string t = m_ListWhitePoint.RowText(c);
  if (t == "-" && c > 0) {
    m_ListWhitePoint.SetListIndex(c - 1);
    return;
  }
  Popups::WhitePointPopup_Hit(m_ListWhitePoint, t);
}

void TGT_CorvasyncSettings::Event_Activate() {
  ActivateGamma();
  ActivateWhitePoint();
}

// Brings the pop-up in line with Globals::gGamma, but only while this page is the current one; a
// page without a sheet does nothing.
void TGT_CorvasyncSettings::ActivateGamma() {
  if (mSheet && mSheet->CurrentPage() == this) Popups::GammaPopup_SetToCurrentTarget(m_ListGamma);
}

void TGT_CorvasyncSettings::ActivateWhitePoint() {
  if (mSheet && mSheet->CurrentPage() == this) Popups::WhitePointPopup_SetToCurrentTarget(m_ListWhitePoint);
}

// Hides the lists before anything else, since their handlers ignore hidden lists, then copies the
// target. It never refuses to let the page go.
bool TGT_CorvasyncSettings::OnKillActive() {
  m_ListGamma.SetVisible(false);
  m_ListWhitePoint.SetVisible(false);
  SetAllDisplaysToTheseTargetValues(Globals::gGamma);
  if (auto* info = dynamic_cast<Information*>(Globals::gInfo)) info->SetInfo(plugins::Lumtra());
  return true;
}

// Turns the typed text into the brightness for all displays. With a proposal of 120 and a lowest
// maximum of 182, "150.5" gives 150, "300" gives 182, and "1.5" or an empty field gives 120.
double TGT_CorvasyncSettings::CommonBrightness() const {
  // The field's text with nothing typed is the decimal mark alone; that,
  // a text that is no number and a value below the least brightness get
  // the proposal, never 0 cd/m² for every display.
  const std::string text = m_LuminanceTargetValue.Text();
  // A digit in first or second place counts as a number, so a text may begin with one other
  // character, such as a blank or a decimal mark.
  const bool number = !text.empty() && (std::isdigit(static_cast<unsigned char>(text[0])) ||
                                        (text.size() > 1 && std::isdigit(static_cast<unsigned char>(text[1]))));
  double value = number ? fw::ValLocal(text) : 0;
  if (!std::isfinite(value) || value < kLowestBrightness) value = static_cast<double>(mProposal);
  return std::floor(std::min(value, mLowestMax));
}

void TGT_CorvasyncSettings::SetAllDisplaysToTheseTargetValues(const plugins::Lumtra& source) {
  // Everything is read before the loop writes, so the outcome does not change if the source is
  // itself among the flagged displays.
  const double brightness = CommonBrightness();
  const double gamma = source.GetTargetGamma();
  std::string curveName, curvePath;
  source.GetCurveName(curveName);
  Popups::RemoveSuffix(curveName);
  source.GetCurvePath(curvePath);
  const int64_t kelvin = source.GetTargetKelvin();
  plugins::XYZColor white;
  source.GetTargetWhitePoint(white);
  int64_t index = 0;
  for (plugins::Lumtra display = Globals::gGammaTracker.GetFirstGammaObject();
       !display.IsNil() && index < static_cast<int64_t>(TGT_CorvasyncPageShared::mMatchMonitor.size());
       display = Globals::gGammaTracker.GetNextGammaObject(display), ++index) {
    if (!TGT_CorvasyncPageShared::mMatchMonitor[static_cast<size_t>(index)]) continue;
    display.SetTargetGamma(gamma);
    // The tone curves go with the gamma: a plain gamma rebuilds them, a
    // curve file's gamma (-1) takes the source's curve file.
    if (gamma != -1) {
      display.SetTargetGammaExt(gamma);
    } else {
      plugins::VaridexTarget curves;
      if (!curvePath.empty() && TargetFiles::TargetFor(curvePath, curves) == 0) display.OpenCurveFile(curves);
    }
    display.SetCurveName(curveName);
    display.SetTargetName(S::IDS_UntitledTarget());
    // Two overloads, picked by the argument's type: the XYZ colour first, the colour temperature
    // after it.
    display.SetTargetWhitePoint(white);
    display.SetTargetWhitePoint(kelvin);
    // Mode 1 is the measured one, in which a luminance target counts; the brightness is then set
    // both as the user's value and as the target file's.
    display.Set(plugins::LumtraProperty::mLuminanceMode, 1);
    display.SetUserWhiteLuminance(brightness);
    display.SetTargetFileWhiteLuminance(brightness);
  }
}
