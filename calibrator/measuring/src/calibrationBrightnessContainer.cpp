/*
 * Panel that guides the user while setting a display's brightness, with a target line, a current
 * line and a bar that carries a target band. The panel keeps no copy of its numbers or texts:
 * setters write to the controls and getters read them back, so a control is the one place where a
 * value lives. Button presses leave through onUpdatePressed and onMovePressed, with the panel
 * itself as the argument.
 */
#include "measuring/calibrationBrightnessContainer.h"

#include <cmath>

#include "fw/picture.h"
#include "mainwindow/TavrelUI_Strings.h"
#include "periphery/Pictures.h"

namespace {

using namespace TavrelUI;
namespace Strings = TavrelUI::Strings;

// Cuts toward zero instead of rounding, so the bar's starting value of 183.9 reads back as 183.
// The value has to be finite and fit in int64_t, since the cast is undefined otherwise.
int64_t Whole(double v) { return static_cast<int64_t>(std::trunc(v)); }

// Both text lines go through here so that they look alike. They stay on a single line because the
// labels are 20 high with tops only 23 apart (31 and 54), which leaves no room for a second one.
void SetUpLine(OmbrixLabelContentSmall& label, const std::string& text) {
  label.SetAlignment(fw::TextAlignment::Center);
  label.SetTextColor(fw::RGB(0, 0, 0));
  label.SetMultiline(false);
  label.SetSelectable(false);
  label.SetText(text);
}

}  // namespace

calibrationBrightnessContainer::calibrationBrightnessContainer()
    : labelTarget(Add<OmbrixLabelContentSmall>("labelTarget", 20, 31, 293, 20)),
      labelCurrent(Add<OmbrixLabelContentSmall>("labelCurrent", 20, 54, 293, 20)),
      buttonUpdate(Add<OmbrixButton>("buttonUpdate", 117, 117, 100, 38)),
      progressBrightness(Add<OmbrixProgressBar>("progressBrightness", 20, 86, 293, 16)),
      buttonMove(Add<OmbrixButtonIcon>("buttonMove", 5, 5, 24, 24)) {
  SetTransparent(true);
  SetHasBackgroundColor(false);
  SetBackgroundColor(fw::ColorFromHex(0xFFFFFF));

  SetUpLine(labelTarget, Strings::CalibrationProcess::Brightness::TargetText());
  SetUpLine(labelCurrent, Strings::CalibrationProcess::Brightness::CurrentText());

  buttonUpdate.SetType(OmbrixButton::Types::RedFill);
  buttonUpdate.SetIsPulsing(false);
  buttonUpdate.SetText(Strings::Common::UpdateText());
  buttonUpdate.onPressed = [this] { buttonUpdate_Pressed(); };

  // Starting figures that stand until the owner sets its own: a scale of 0 to 400, a band of 185
  // to 215 around 200, and a value just below the band.
  progressBrightness.SetValueMinimum(0);
  progressBrightness.SetValueMaximum(400);
  progressBrightness.SetTargetLow(185);
  progressBrightness.SetTargetHigh(215);
  progressBrightness.SetValue(183.9);
  progressBrightness.SetColorValue(fw::ColorFromHex(0x9BFF9B));
  progressBrightness.SetColorTarget(fw::ColorFromHex(0x000000));
  progressBrightness.SetColorBackground(fw::ColorFromHex(0x000000));
  progressBrightness.SetCustomColors(false);
  progressBrightness.SetIsPulsing(false);

  buttonMove.SetIcon(rotate());
  buttonMove.onPressed = [this] { buttonMove_Pressed(); };

  // The controls have different types, so each is cast to the common base to let the braces form
  // one list.
  for (fw::Control* c : {static_cast<fw::Control*>(&labelTarget), static_cast<fw::Control*>(&labelCurrent),
                         static_cast<fw::Control*>(&buttonUpdate), static_cast<fw::Control*>(&progressBrightness),
                         static_cast<fw::Control*>(&buttonMove)})
    c->SetTransparent(true);
}

// --- properties -------------------------------------------------------------------------------------

std::string calibrationBrightnessContainer::TargetText() const { return labelTarget.Text(); }
void calibrationBrightnessContainer::SetTargetText(const std::string& text) { labelTarget.SetText(text); }
std::string calibrationBrightnessContainer::CurrentText() const { return labelCurrent.Text(); }
void calibrationBrightnessContainer::SetCurrentText(const std::string& text) { labelCurrent.SetText(text); }
std::string calibrationBrightnessContainer::ButtonText() const { return buttonUpdate.Text(); }
void calibrationBrightnessContainer::SetButtonText(const std::string& text) { buttonUpdate.SetText(text); }
// Whether an update is possible is simply the button's enabled state.
bool calibrationBrightnessContainer::CanUpdate() const { return buttonUpdate.Enabled(); }
void calibrationBrightnessContainer::SetCanUpdate(bool on) { buttonUpdate.SetEnabled(on); }

int64_t calibrationBrightnessContainer::Minimum() const { return Whole(progressBrightness.ValueMinimum()); }
// The setters pass their numbers on as given, so the caller has to keep the minimum below the
// maximum and the low end of the target band below the high end.
void calibrationBrightnessContainer::SetMinimum(int64_t value) {
  progressBrightness.SetValueMinimum(static_cast<double>(value));
}
int64_t calibrationBrightnessContainer::Maximum() const { return Whole(progressBrightness.ValueMaximum()); }
void calibrationBrightnessContainer::SetMaximum(int64_t value) {
  progressBrightness.SetValueMaximum(static_cast<double>(value));
}
int64_t calibrationBrightnessContainer::TargetLow() const { return Whole(progressBrightness.TargetLow()); }
void calibrationBrightnessContainer::SetTargetLow(int64_t value) {
  progressBrightness.SetTargetLow(static_cast<double>(value));
}
int64_t calibrationBrightnessContainer::TargetHigh() const { return Whole(progressBrightness.TargetHigh()); }
void calibrationBrightnessContainer::SetTargetHigh(int64_t value) {
  progressBrightness.SetTargetHigh(static_cast<double>(value));
}
int64_t calibrationBrightnessContainer::Value() const { return Whole(progressBrightness.Value()); }
void calibrationBrightnessContainer::SetValue(int64_t value) {
  progressBrightness.SetValue(static_cast<double>(value));
}

// --- events -------------------------------------------------------------------------------------------

void calibrationBrightnessContainer::buttonUpdate_Pressed() {
  // Without a handler the press has no effect.
  if (onUpdatePressed) onUpdatePressed(*this);
}

void calibrationBrightnessContainer::buttonMove_Pressed() {
  if (onMovePressed) onMovePressed(*this);
}

// The outline is drawn first, so whatever the base class paints lands on top of it.
void calibrationBrightnessContainer::Paint(fw::Graphics& g) {
  g.SetDrawingColor(kOutline);
  g.DrawRectangle(0, 0, Width(), Height());
  OmbrixContainer::Paint(g);
}
