// The profile-saved notice and the lookup-table-reset question.

#include "stages/modals.h"

#include "mainwindow/TavrelUI_Strings.h"
#include "toolkit/labels.h"

modalProfileSaved::modalProfileSaved() {
  namespace S = TavrelUI::Strings;
  SetWidth(kWidth);
  SetHeight(kHeight);
  Add<TavrelUI::OmbrixHeaderSmall>("header", 20, 20, 362, 53).SetText(S::SaveProfile::ModalSaved::Header());
  auto& content = Add<TavrelUI::OmbrixLabelContent>("content", 20, 85, 362, 86);
  content.SetMultiline(true);
  content.SetText(S::SaveProfile::ModalSaved::ContentLabel());
  // Centred under the texts: they span 20 to 382, the button 151 to 251, and both have their
  // middle at 201. The pointer is kept because the focus and key handlers below use it.
  buttonOK_ = &Add<TavrelUI::OmbrixButton>("buttonOK", 151, 183, 100, 38);
  buttonOK_->SetText(S::Common::OKText());
  buttonOK_->SetType(TavrelUI::OmbrixButton::Types::RedFill);
  buttonOK_->onPressed = [this] { buttonOK_Pressed(); };
}

void modalProfileSaved::buttonOK_Pressed() {
  // One answer: a key pressed again while the sheet slides out is not a
  // second acknowledgement.
  if (answered_) return;
  // Set before Action runs, so a press that arrives during that call already finds the notice
  // answered.
  answered_ = true;
  // The result is empty: with a single button there is no choice to report.
  Action(fw::JSONItem());
}

void modalProfileSaved::Event_Shown() {
  buttonOK_->SetFocus();
  OmbrixModalContainer::Event_Shown();
}

void modalProfileSaved::Event_EnterKeyPressed() {
  // Enter and Escape press the button rather than call Action themselves, so the keys and a click
  // share the one-answer check.
  buttonOK_->Press();
  OmbrixModalContainer::Event_EnterKeyPressed();
}

void modalProfileSaved::Event_EscapeKeyPressed() {
  buttonOK_->Press();
  OmbrixModalContainer::Event_EscapeKeyPressed();
}

modalLUTsReset::modalLUTsReset() {
  namespace S = TavrelUI::Strings;
  SetWidth(kWidth);
  SetHeight(kHeight);
  auto& header = Add<TavrelUI::OmbrixLabelContent>("header", 20, 20, 498, 38);
  header.SetAlignment(fw::TextAlignment::Center);
  header.SetText(S::SaveProfile::ModalReset::Header());
  auto& content = Add<TavrelUI::OmbrixLabelContent>("content", 20, 70, 498, 81);
  content.SetMultiline(true);
  content.SetAlignment(fw::TextAlignment::Center);
  content.SetText(S::SaveProfile::ModalReset::Content());
  // The two buttons span 163 to 263 and 275 to 375; with the gap of 12 the pair is centred on 269,
  // the middle of the texts.
  buttonCancel_ = &Add<TavrelUI::OmbrixButton>("buttonCancel", 163, 155, 100, 38);
  buttonCancel_->SetText(S::Common::CancelText());
  buttonCancel_->SetType(TavrelUI::OmbrixButton::Types::Outlined);
  buttonCancel_->onPressed = [this] { buttonCancel_Pressed(); };
  buttonOK_ = &Add<TavrelUI::OmbrixButton>("buttonOK", 275, 155, 100, 38);
  buttonOK_->SetText(S::Common::OKText());
  buttonOK_->SetType(TavrelUI::OmbrixButton::Types::RedFill);
  buttonOK_->onPressed = [this] { buttonOK_Pressed(); };
}

void modalLUTsReset::buttonOK_Pressed() { answer(true); }

void modalLUTsReset::buttonCancel_Pressed() { answer(false); }

// Both buttons end here and the first one wins: OK followed by Cancel reports only true. The
// opener reads the choice from the boolean "action", which is present for a cancel too, as false.
void modalLUTsReset::answer(bool confirmed) {
  if (answered_) return;
  answered_ = true;
  fw::JSONItem result;
  result.SetValue("action", fw::Variant(confirmed));
  Action(result);
}

void modalLUTsReset::Event_Shown() {
  buttonOK_->SetFocus();
  OmbrixModalContainer::Event_Shown();
}
