/*
 * Builds a fixed-size notice with one OK button and a checkbox, and answers its owner through
 * Action. The constructor lays out the controls and connects both handlers. Pressing OK first
 * stores the checkbox in the preferences and then sends a result whose action is true, so the
 * choice is kept before the owner reacts.
 */
#include "displaysetup/modalLCDRGBWarning.h"

#include "globals/Globals.h"
#include "mainwindow/TavrelUI_Strings.h"
#include "prefs/XmlPreferences.h"

namespace {

using namespace TavrelUI;
namespace Strings = TavrelUI::Strings;

constexpr int kMargin = 30;
constexpr int kRowWidth = modalLCDRGBWarning::kWidth - 2 * kMargin;
constexpr int kTextTop = 24, kTextHeight = 266;
constexpr int kButtonWidth = 140, kButtonHeight = 38;
constexpr int kOptionWidth = 250, kOptionHeight = 26;

}  // namespace

modalLCDRGBWarning::modalLCDRGBWarning() {
  SetWidth(kWidth);
  SetHeight(kHeight);
  canvasLabel_ = &Add<fw::Canvas>("canvasLabel", kMargin, kTextTop, kRowWidth, kTextHeight);
  canvasLabel_->SetTransparent(true);
  subheader_ = &Add<OmbrixLabelContent>("subheader", kMargin, kTextTop, kRowWidth, kTextHeight);
  subheader_->SetText(Strings::DisplaySetup::LCDRGBWarningText());
  subheader_->SetMultiline(true);
  subheader_->SetAlignment(fw::TextAlignment::Center);
  subheader_->SetTextColor(kLabelTextColor);

  // The button starts at 24 + 266 + 16 = 306 and the checkbox at 306 + 38 + 16 = 360, so a change
  // to the text height moves both.
  const int buttonTop = kTextTop + kTextHeight + 16;
  buttonOK_ = &Add<OmbrixButton>("buttonOK", (kWidth - kButtonWidth) / 2, buttonTop, kButtonWidth, kButtonHeight);
  buttonOK_->SetType(OmbrixButton::Types::RedFill);
  buttonOK_->SetText(Strings::Common::OKText());

  dontShowOption_ = &Add<OmbrixOptionBox>("dontShowOption", (kWidth - kOptionWidth) / 2,
                                          buttonTop + kButtonHeight + 16, kOptionWidth, kOptionHeight);
  dontShowOption_->SetText(Strings::Common::DontShowAgainText());
  dontShowOption_->SetType(OmbrixOptionBox::Checkbox);
  dontShowOption_->SetGroupName("");
  dontShowOption_->SetValue(false);

  buttonOK_->onPressed = [this] { buttonOK_Pressed(); };
  dontShowOption_->onValueChanged = [this] { dontShowOption_ValueChanged(); };
}

void modalLCDRGBWarning::buttonOK_Pressed() {
  // Without preferences the choice is dropped and OK still answers. An unchecked box is stored
  // too, as false.
  if (Globals::gNewPrefs) Globals::gNewPrefs->SetValue(kDontShowAgainKey, dontShowOption_->Value());
  fw::JSONItem result;
  result.SetValue("action", fw::Variant(true));
  Action(result);
}
