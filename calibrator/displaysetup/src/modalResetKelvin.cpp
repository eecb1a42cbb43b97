/*
 * Asks for confirmation before a Kelvin reset and names the current target in its text. The
 * constructor builds the fixed parts and leaves the content label empty; Opening fills it on each
 * showing from TargetKelvin, which reads the shared Globals::gGamma and uses WholeKelvin for a
 * computed value. Both buttons answer through Action with the same kind of record, where action is
 * true for OK and false for Cancel.
 */
#include "displaysetup/modalResetKelvin.h"

#include <cmath>
#include <limits>
#include <string>

#include "colour/conversions.h"
#include "colour/integer.h"
#include "fw/picture.h"
#include "fw/text.h"
#include "globals/Globals.h"
#include "mainwindow/TavrelUI_Strings.h"
#include "periphery/Pictures.h"

namespace {

using namespace TavrelUI;
namespace Strings = TavrelUI::Strings;

constexpr int kMargin = 30;
constexpr int kRowWidth = modalResetKelvin::kWidth - 2 * kMargin;
constexpr int kIconSize = 120;
constexpr int kButtonWidth = 140, kButtonHeight = 38, kButtonGap = 20;
// The target codes of the calibration library.
constexpr int64_t kNativeTarget = -1, kChromaticityTarget = 0;

// A template because the header and the content label are of different types.
template <class Label>
void CentreBlack(Label& label) {
  label.SetAlignment(fw::TextAlignment::Center);
  label.SetTextColor(kLabelTextColor);
}

}  // namespace

modalResetKelvin::modalResetKelvin() {
  SetWidth(kWidth);
  SetHeight(kHeight);
  header_ = &Add<OmbrixLabelContent>("header", kMargin, 24, kRowWidth, 24);
  header_->SetText(Strings::DisplaySetup::ResetKelvinModal::Header());
  header_->SetMultiline(false);
  CentreBlack(*header_);

  subheader_ = &Add<OmbrixLabelContent>("subheader", kMargin, 54, kRowWidth, 24);
  subheader_->SetText(Strings::DisplaySetup::ResetKelvinModal::Subheader());
  subheader_->SetMultiline(true);
  CentreBlack(*subheader_);

  iconKelvin_ = &Add<OmbrixIcon>("iconKelvin", (kWidth - kIconSize) / 2, 86, kIconSize, kIconSize);
  iconKelvin_->SetHasBackgroundColor(false);
  iconKelvin_->SetIcon(KelvinPresets());

  canvasLabel_ = &Add<fw::Canvas>("canvasLabel", kMargin, 220, kRowWidth, 150);
  canvasLabel_->SetTransparent(true);
  content_ = &Add<OmbrixLabelContentSmall>("content", kMargin, 220, kRowWidth, 150);
  content_->SetMultiline(true);
  CentreBlack(*content_);

  const int top = kHeight - 24 - kButtonHeight;
  // The pair is 140 + 20 + 140 = 300 wide, and half of the width left over goes to its left.
  const int left = (kWidth - 2 * kButtonWidth - kButtonGap) / 2;
  buttonCancel_ = &Add<OmbrixButton>("buttonCancel", left, top, kButtonWidth, kButtonHeight);
  buttonCancel_->SetType(OmbrixButton::Types::Outlined);
  buttonCancel_->SetText(Strings::Common::CancelText());
  buttonCancel_->onPressed = [this] { buttonCancel_Pressed(); };
  buttonOK_ = &Add<OmbrixButton>("buttonOK", left + kButtonWidth + kButtonGap, top, kButtonWidth, kButtonHeight);
  buttonOK_->SetType(OmbrixButton::Types::RedFill);
  buttonOK_->SetText(Strings::Common::OKText());
  buttonOK_->onPressed = [this] { buttonOK_Pressed(); };
}

int64_t modalResetKelvin::WholeKelvin(double kelvin) {
  // NaN has no whole number to truncate to, so it is taken as native before the conversion.
  if (std::isnan(kelvin)) return kNativeKelvin;
  return colour::TruncToInt64(kelvin);
}

int64_t modalResetKelvin::TargetKelvin() {
  const int64_t code = Globals::gGamma.GetTargetKelvin();
  // This test must come before the sign is dropped below, or -1 would turn into a target of 1.
  // Code 0 is worked out from the white point, and other codes are the temperature itself: 6500
  // stays 6500 and -5000 becomes 5000.
  if (code == kNativeTarget) return kNativeKelvin;
  int64_t kelvin = code;
  if (code == kChromaticityTarget) {
    plugins::XYZColor white;
    Globals::gGamma.GetTargetWhitePoint(white);
    // The library's XYZColor and the global one are separate types, hence the copy field by field.
    kelvin = WholeKelvin(ColorSpaces::XYZ2KelvinValue(::XYZColor{white.X, white.Y, white.Z}));
  }
  // Named without a sign; the lowest value has no magnitude in range.
  if (kelvin < 0) kelvin = kelvin == std::numeric_limits<int64_t>::min() ? std::numeric_limits<int64_t>::max() : -kelvin;
  return kelvin;
}

void modalResetKelvin::Opening() {
  std::string instructions = Strings::DisplaySetup::ResetKelvinModal::Content();
  // Done before the base class opens the sheet, so the text is in place by then.
  fw::ReplaceAll(instructions, "#1", std::to_string(TargetKelvin()));
  content_->SetText(instructions);
  OmbrixModalContainer::Opening();
}

void modalResetKelvin::buttonOK_Pressed() {
  fw::JSONItem result;
  result.SetValue("action", fw::Variant(true));
  Action(result);
}

void modalResetKelvin::buttonCancel_Pressed() {
  fw::JSONItem result;
  result.SetValue("action", fw::Variant(false));
  Action(result);
}
