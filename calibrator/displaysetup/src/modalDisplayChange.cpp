/*
 * Asks whether to switch to another display and hands the answer on as a JSON item whose "action"
 * is true for OK and false for Cancel. It changes no display itself; the owner does that in its
 * onOnAction handler. The display passed in serves to put its name into the question.
 */
#include "displaysetup/modalDisplayChange.h"

#include <string>

#include "displayinfo/DisplayInfo.h"
#include "fw/form.h"
#include "fw/text.h"
#include "mainwindow/TavrelUI_Strings.h"

namespace {

using namespace TavrelUI;
namespace Strings = TavrelUI::Strings;

constexpr int kMargin = 24;
constexpr int kButtonWidth = 140, kButtonHeight = 38, kButtonGap = 20;

void CentreBlack(fw::Label& label) {
  label.SetAlignment(fw::TextAlignment::Center);
  label.SetTextColor(kLabelTextColor);
}

}  // namespace

// The controls must exist before the text is set, as content_ is assigned while they are created.
modalDisplayChange::modalDisplayChange(const plugins::Lumtra& display) : gammaObject(display) {
  Layout();
  CreateControls();

  // Replaced in the translation's text only, never inside the name: a name
  // that itself holds "%1" stays as it is.
  std::string shown = Strings::DisplaySetup::SwitchModal::ContentText();
  fw::ReplaceAll(shown, "%1", DisplayInfo::GetValue(gammaObject, "DisplayNameUser", ""));
  content_->SetText(shown);
}

void modalDisplayChange::Layout() {
  // __func__ is the name of the enclosing method, so renaming the method changes the text passed
  // here.
  fw::FormStep(this, __func__);
  SetWidth(kWidth);
  SetHeight(kHeight);
}

void modalDisplayChange::CreateControls() {
  fw::FormStep(this, __func__);
  _CreateControls0();
}

void modalDisplayChange::_CreateControls0() {
  fw::FormStep(this, __func__);
  header_ = &Add<OmbrixLabelContent>("header", kMargin, kMargin, kWidth - 2 * kMargin, 22);
  header_->SetText(Strings::DisplaySetup::SwitchModal::Header());
  header_->SetMultiline(false);
  CentreBlack(*header_);

  content_ = &Add<OmbrixLabelContent>("content", kMargin, 60, kWidth - 2 * kMargin, 80);
  content_->SetMultiline(true);
  CentreBlack(*content_);

  const int top = kHeight - kMargin - kButtonHeight;
  // The two buttons and their gap take 2 * 140 + 20 = 300, and half of the width left over goes on
  // each side.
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

void modalDisplayChange::buttonOK_Pressed() {
  fw::JSONItem result;
  result.SetValue("action", fw::Variant(true));
  Action(result);
}

void modalDisplayChange::buttonCancel_Pressed() {
  fw::JSONItem result;
  result.SetValue("action", fw::Variant(false));
  Action(result);
}

// OK takes the focus once the sheet is shown, before the base class handles the event.
void modalDisplayChange::Event_Shown() {
  buttonOK_->SetFocus();
  OmbrixModalContainer::Event_Shown();
}
