#include "measuring/modalVorpinSummary.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "colour/conversions.h"
#include "colour/difference.h"
#include "displayinfo/DisplayInfo.h"
#include "fw/date.h"
#include "fw/format.h"
#include "fw/json.h"
#include "globals/Globals.h"
#include "mainwindow/TavrelUI_Strings.h"
#include "prefs/Utils.h"
#include "texts/Vask3_10_Strings.h"
#include "periphery/Pictures.h"

namespace S = TavrelUI::Strings;

namespace {

constexpr fw::Color kBlack = fw::ColorFromHex(0x000000);
constexpr int64_t kNativeWhite = -1;     // Lumtra.kTGT_WhitePointNative
constexpr int64_t kLumMeasured = 1;      // Lumtra.kGA_LumMeasured
constexpr int64_t kMonitorLCD = 0;       // Lumtra.kGA_MonitorLCD
constexpr double kNoLuminance = -1;      // a luminance never measured or not targeted
constexpr int kRowTops[] = {181, 244, 307};
constexpr const char* kEscape = "\x1b";

::XYZColor Normalised(const plugins::XYZColor& c) {
  ::XYZColor xyz{c.X, c.Y, c.Z};
  ColorSpaces::XYZNormalize(xyz);
  return xyz;
}

bool MeasuredLuminance() { return Globals::gGamma.Get(plugins::LumtraProperty::mLuminanceMode) == kLumMeasured; }

// Within the limit; a value that is not finite never is. The difference of
// two decimal values carries the rounding of their binary forms (2.2 - 2.0
// is 0.20000000000000018), so a difference within a few parts in a billion
// of the limit counts as the limit itself, which passes.
bool Within(double difference, double limit) {
  constexpr double kRounding = 1e-9;
  return std::isfinite(difference) && std::isfinite(limit) &&
         difference <= limit + kRounding * std::max(1.0, std::abs(limit));
}

std::string WhitePointText(const ::XYZColor& c) {
  return fw::FormatLocal(c.X, "0.000") + "  " + fw::FormatLocal(c.Y, "0.000");
}

template <class Label>
Label& ValueLabel(modalVorpinSummary& sheet, const char* name, int left, int top) {
  Label& label = sheet.Add<Label>(name, left, top, 130, 20);
  label.SetAlignment(fw::TextAlignment::Center);
  return label;
}

}  // namespace

// --- the arrays' elements --------------------------------------------------------------------------

modalVorpinSummary::columnHeader::columnHeader(int index) {
  SetIndex(index);
  SetAlignment(fw::TextAlignment::Center);
}

modalVorpinSummary::separatorHorizontal::separatorHorizontal(int index) { SetIndex(index); }

modalVorpinSummary::canvasValid::canvasValid(int index) {
  SetIndex(index);
  SetTransparent(true);
}

modalVorpinSummary::rowHeader::rowHeader(int index) {
  SetIndex(index);
  SetAlignment(fw::TextAlignment::Left);
}

bool modalVorpinSummary::sheetButton::Event_KeyDown(const std::string& key) {
  if (key == kEscape) {
    escapeDown_ = true;
    return true;
  }
  return OmbrixButton::Event_KeyDown(key);
}

void modalVorpinSummary::sheetButton::Event_KeyUp(const std::string& key) {
  if (key == kEscape) {
    if (escapeDown_ && onEscapeReleased) onEscapeReleased();
    escapeDown_ = false;
    return;
  }
  OmbrixButton::Event_KeyUp(key);
}

// --- construction -------------------------------------------------------------------------------------

modalVorpinSummary::modalVorpinSummary()
    : header(Add<TavrelUI::OmbrixHeaderSmall>("header", 20, 20, 644, 38)),
      content(Add<TavrelUI::OmbrixLabelContent>("content", 20, 51, 644, 64)),
      valueGammaCurrent(ValueLabel<TavrelUI::OmbrixLabelValue>(*this, "valueGammaCurrent", 392, kRowTops[0])),
      valueGammaTarget(ValueLabel<TavrelUI::OmbrixLabelValue>(*this, "valueGammaTarget", 534, kRowTops[0])),
      valueWhitePointCurrent(ValueLabel<TavrelUI::OmbrixLabelValue>(*this, "valueWhitePointCurrent", 392, kRowTops[1])),
      valueWhitePointTarget(ValueLabel<TavrelUI::OmbrixLabelValue>(*this, "valueWhitePointTarget", 534, kRowTops[1])),
      valueBrightnessCurrent(ValueLabel<TavrelUI::OmbrixLabelValue>(*this, "valueBrightnessCurrent", 392, kRowTops[2])),
      valueBrightnessTarget(ValueLabel<TavrelUI::OmbrixLabelValue>(*this, "valueBrightnessTarget", 534, kRowTops[2])),
      buttonCancel(Add<sheetButton>("buttonCancel", 236, 369, 100, 38)),
      buttonOK(Add<sheetButton>("buttonOK", 348, 369, 100, 38)) {
  SetWidth(kWidth);
  SetHeight(kHeight);
  header.SetAlignment(fw::TextAlignment::Center);
  header.SetText(S::CalibrationProcess::Vorpin::Header());
  content.SetAlignment(fw::TextAlignment::Center);
  content.SetText(S::CalibrationProcess::Vorpin::Content());

  const int columnLefts[] = {392, 534};
  const std::string columnTexts[] = {S::Common::CurrentText(), S::Overview::Information::TargetText()};
  for (int i = 0; i < 2; ++i) {
    columnHeaders.push_back(&Add<columnHeader>("columnHeader", columnLefts[i], 127, 130, 20, i));
    columnHeaders.back()->SetText(columnTexts[i]);
  }
  const int ruleTops[] = {159, 222, 285, 346};
  for (int i = 0; i < 4; ++i)
    separatorsHorizontal.push_back(&Add<separatorHorizontal>("separatorHorizontal", 20, ruleTops[i], 644, 3, i));
  const int markTops[] = {170, 233, 295};
  for (int i = 0; i < 3; ++i)
    canvasesValid.push_back(&Add<canvasValid>("canvasValid", 20, markTops[i], 44, 44, i));
  const std::string rowTexts[] = {S::Common::GammaText(), S::Common::WhitePointText(), S::Common::BrightnessText()};
  for (int i = 0; i < 3; ++i) {
    rowHeaders.push_back(&Add<rowHeader>("rowHeader", 91, kRowTops[i], 289, 20, i));
    rowHeaders.back()->SetText(rowTexts[i]);
  }

  buttonCancel.SetType(TavrelUI::OmbrixButton::Types::Outlined);
  buttonCancel.SetText(S::CalibrationProcess::Vorpin::RecalibrateText());
  buttonOK.SetType(TavrelUI::OmbrixButton::Types::RedFill);
  buttonOK.SetText(S::Common::NextText());
  buttonOK.SetTabIndex(0);
  buttonCancel.SetTabIndex(1);
  buttonOK.onPressed = [this] { buttonOK_Pressed(); };
  buttonCancel.onPressed = [this] { buttonCancel_Pressed(); };
  buttonOK.onEscapeReleased = [this] { Event_EscapeKeyPressed(); };
  buttonCancel.onEscapeReleased = [this] { Event_EscapeKeyPressed(); };
}

void modalVorpinSummary::Opening() {
  // The label styles set their own colour when they open; the sheet's text
  // is black.
  for (fw::Label* label : std::initializer_list<fw::Label*>{
           &header, &content, columnHeaders[0], columnHeaders[1], rowHeaders[0], rowHeaders[1], rowHeaders[2],
           &valueGammaCurrent, &valueGammaTarget, &valueWhitePointCurrent, &valueWhitePointTarget,
           &valueBrightnessCurrent, &valueBrightnessTarget})
    label->SetTextColor(kBlack);
  OmbrixModalContainer::Opening();
}

// --- the answer -----------------------------------------------------------------------------------------

void modalVorpinSummary::Answer(bool next) {
  fw::JSONItem result;
  result.SetValue("action", fw::Variant(next));
  Action(result);
}

void modalVorpinSummary::buttonOK_Pressed() { Answer(true); }

void modalVorpinSummary::buttonCancel_Pressed() { Answer(false); }

void modalVorpinSummary::Event_EnterKeyPressed() { buttonOK.Press(); }

void modalVorpinSummary::Event_EscapeKeyPressed() { buttonCancel.Press(); }

// --- filling and judging ----------------------------------------------------------------------------------

void modalVorpinSummary::Event_Shown() {
  const fw::Date now = fw::Now();
  SaveValues(kCurrent);
  SaveValuesTarget(kTarget);
  DisplayValueGamma(kCurrent, valueGammaCurrent);
  DisplayValueBrightness(kCurrent, valueBrightnessCurrent);
  DisplayValueWhitePoint(kCurrent, valueWhitePointCurrent);
  DisplayTargetGamma(kTarget, valueGammaTarget);
  DisplayTargetBrightness(kTarget, valueBrightnessTarget);
  DisplayTargetWhitepoint(kTarget, valueWhitePointTarget);
  if (DisplayFlags()) {
    // The records module reports a record it cannot set or write; the
    // sheet goes on either way.
    DisplayInfo::SetValue(Globals::gGamma, "LastCalibrated", fw::SQLDateTime(now));
    DisplayInfo::WriteRecord("Morvaleen", Utils::GetApplicationNameForPrefsFolder(), Globals::gGamma);
  }
  buttonOK.SetFocus();
  OmbrixModalContainer::Event_Shown();
}

void modalVorpinSummary::SaveValues(size_t i) {
  const plugins::Lumtra& gamma = Globals::gGamma;
  double fit = 0;
  mGamma[i] = 0;
  gamma.GammaCalibrated(mGamma[i], fit);
  plugins::XYZColor white;
  gamma.GetCorrectedWhite(white);
  mWhitePoint[i] = Normalised(white);
  mWhiteLevel[i] = Utils::CurLumUnits(gamma.GetCorrectedWhiteLuminance());
}

void modalVorpinSummary::SaveValuesTarget(size_t i) {
  const plugins::Lumtra& gamma = Globals::gGamma;
  const double g = gamma.GetTargetGamma();
  mGamma[i] = g == 0 || g == -1 ? mGamma[kCurrent] : g;
  plugins::XYZColor white;
  gamma.GetTargetWhitePoint(white);
  mWhitePoint[i] = Normalised(white);
  const double w = Utils::CurLumUnits(gamma.GetTargetWhiteLuminance());
  mWhiteLevel[i] = MeasuredLuminance() && w != kNoLuminance ? w : mWhiteLevel[kCurrent];
}

void modalVorpinSummary::DisplayValueGamma(size_t i, fw::Label& label) const {
  const double v = mGamma[i], t = mGamma[kTarget];
  // A passing gamma shows the target's number in both columns.
  label.SetText(fw::FormatLocal(Within(std::abs(v - t), kGammaLimit) ? t : v, "#0.00"));
}

void modalVorpinSummary::DisplayValueWhitePoint(size_t i, fw::Label& label) const {
  label.SetText(WhitePointText(mWhitePoint[i]));
}

void modalVorpinSummary::DisplayValueBrightness(size_t i, fw::Label& label) const {
  label.SetText(mWhiteLevel[kTarget] != kNoLuminance ? fw::FormatLocal(mWhiteLevel[i], "#0.0")
                                                     : Vask3_10_Strings::IDS_NotApplicable());
}

void modalVorpinSummary::DisplayTargetGamma(size_t i, fw::Label& label) const {
  const double x = mGamma[i];
  if (x == 0) {
    label.SetText(Vask3_10_Strings::IDS_Native());
  } else if (x == -1) {
    std::string curve;
    Globals::gGamma.GetCurveName(curve);
    label.SetText(curve);
  } else {
    label.SetText(fw::FormatLocal(x, "#0.00"));
  }
}

void modalVorpinSummary::DisplayTargetWhitepoint(size_t i, fw::Label& label) const {
  label.SetText(WhitePointText(mWhitePoint[i]));
}

void modalVorpinSummary::DisplayTargetBrightness(size_t i, fw::Label& label) const {
  label.SetText(mWhiteLevel[i] != kNoLuminance ? fw::FormatLocal(mWhiteLevel[i], "#0.0")
                                               : Vask3_10_Strings::IDS_NotApplicable());
  label.SetVisible(MeasuredLuminance());
}

bool modalVorpinSummary::DisplayFlags() {
  const plugins::Lumtra& gamma = Globals::gGamma;
  bool passed = true;
  ::XYZColor d50;
  ColorSpaces::cmsD50_XYZ(d50);

  SetFlag(*canvasesValid[0], true);
  if (!Within(std::abs(mGamma[kCurrent] - mGamma[kTarget]), kGammaLimit)) {
    SetFlag(*canvasesValid[0], false);
    passed = false;
  }

  if (gamma.GetTargetKelvin() == kNativeWhite) {
    ClearFlag(*canvasesValid[1]);
  } else {
    SetFlag(*canvasesValid[1], true);
    const Types::xyYColor target = ColorSpaces::XYZ2xyY(mWhitePoint[kTarget]);
    const Types::xyYColor current = ColorSpaces::XYZ2xyY(mWhitePoint[kCurrent]);
    const double deltaE = ColorSpaces::CalculateDeltaE(target.x, target.y, target.Y, current.x, current.y, current.Y,
                                                       d50.X, d50.Y, d50.Z);
    if (!Within(deltaE, kDeltaELimit)) {
      SetFlag(*canvasesValid[1], false);
      passed = false;
    }
  }

  if (!MeasuredLuminance()) {
    ClearFlag(*canvasesValid[2]);
  } else {
    if (gamma.GetMonitorType() == kMonitorLCD) {
      ClearFlag(*canvasesValid[2]);
    } else {
      SetFlag(*canvasesValid[2], true);
    }
    const double limit = kLuminanceShare * mWhiteLevel[kTarget];
    if (!Within(std::abs(mWhiteLevel[kCurrent] - mWhiteLevel[kTarget]), limit)) {
      SetFlag(*canvasesValid[2], false);
      passed = false;
    }
  }
  return passed;
}

fw::Picture modalVorpinSummary::PassPicture() { return TGT_Vorpin_Pos(); }

fw::Picture modalVorpinSummary::FailPicture() { return TGT_Vorpin_Neg(); }

void modalVorpinSummary::SetFlag(fw::Canvas& mark, bool passed) { mark.SetBackdrop(passed ? PassPicture() : FailPicture()); }

void modalVorpinSummary::ClearFlag(fw::Canvas& mark) { mark.SetBackdrop(fw::Picture()); }
