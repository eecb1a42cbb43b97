/*
 * Edits the name, make and model of the current display and passes them back as a JSON item,
 * storing nothing itself. The constructor builds empty controls; Event_Shown fills them, the name
 * from the display's record and the rest from the data passed in. The make comes from a pop-up of
 * a prompt, the known makers and an entry for others, which reveals a text input. That input holds
 * the make to be returned even while it is hidden. Changes to the texts and the pop-up end in
 * validateValues, which decides whether OK can be pressed.
 */
#include "displaysetup/modalDisplayEdit.h"

#include <memory>
#include <string>

#include "displayinfo/DisplayInfo.h"
#include "displaysetup/DisplayNaming.h"
#include "fw/text.h"
#include "globals/Globals.h"
#include "mainwindow/TavrelUI_Strings.h"
#include "texts/Vask3_10_Strings.h"

namespace {

using namespace TavrelUI;
namespace Strings = TavrelUI::Strings;

constexpr int kMargin = 30;
constexpr int kRowWidth = modalDisplayEdit::kMenuWideWidth;
constexpr int kInputHeight = 36;
constexpr int kMenuHeight = 36;
constexpr int kTypedMakeGap = 8;
constexpr int kButtonWidth = 140, kButtonHeight = 38, kButtonGap = 20;
// The rows are 72 apart. A control starts 24 below the top of its heading and is 36 high, which
// leaves 12 before the next heading.
constexpr int kNameTop = 84, kMakeTop = 156, kModelTop = 228;

OmbrixHeaderControl& AddHeading(OmbrixModalContainer& sheet, const std::string& name, const std::string& text,
                                int top) {
  auto& heading = sheet.Add<OmbrixHeaderControl>(name, kMargin, top, kRowWidth, 20);
  heading.SetText(text);
  heading.SetTextColor(kLabelTextColor);
  return heading;
}

// The fallback stands in for a missing key. A key that is present with an empty text gives the
// empty text.
std::string Text(const fw::JSONItem& data, const std::string& key, const std::string& fallback) {
  return data.Lookup(key, fw::Variant(fallback)).StringValue();
}

// A text of nothing but spaces counts as blank.
bool Blank(const std::string& text) { return fw::Trim(text).empty(); }

}  // namespace

// In the initialiser the outer name is the member and the inner one the parameter. The member
// keeps the passed make for later, when the pop-up is filled or its last entry is chosen.
modalDisplayEdit::modalDisplayEdit(const fw::JSONItem& data) : data(data) {
  SetWidth(kWidth);
  SetHeight(kHeight);
  header_ = &Add<OmbrixLabelContent>("Header", kMargin, 20, kRowWidth, 48);
  header_->SetText(Strings::DisplaySetup::EditModal::Header());
  header_->SetMultiline(true);
  header_->SetTextColor(kLabelTextColor);

  headerName_ = &AddHeading(*this, "headerName", Strings::DisplaySetup::EditModal::NameLabel(), kNameTop);
  valueName_ = &Add<OmbrixTextInputSingleLine>("valueName", kMargin, kNameTop + 24, kRowWidth, kInputHeight);

  headerMake_ = &AddHeading(*this, "headerMake", Strings::DisplaySetup::EditModal::MakeLabel(), kMakeTop);
  menuMake_ = &Add<OmbrixPopupMenu>("menuMake", kMargin, kMakeTop + 24, kMenuWideWidth, kMenuHeight);
  menuMake_->SetUnselectedText("");
  // The typed make starts a gap of 8 to the right of the narrow pop-up and ends at the right edge
  // of the row, so it would overlap the pop-up at its wide width.
  const int typedLeft = kMargin + kMenuNarrowWidth + kTypedMakeGap;
  valueMake_ = &Add<OmbrixTextInputSingleLine>("valueMake", typedLeft, kMakeTop + 24,
                                               kMargin + kRowWidth - typedLeft, kInputHeight);
  showTypedMake(false);

  headerModel_ = &AddHeading(*this, "headerModel", Strings::DisplaySetup::EditModal::ModelLabel(), kModelTop);
  valueModel_ = &Add<OmbrixTextInputSingleLine>("valueModel", kMargin, kModelTop + 24, kRowWidth, kInputHeight);

  const int top = kHeight - 24 - kButtonHeight;
  const int left = (kWidth - 2 * kButtonWidth - kButtonGap) / 2;
  buttonCancel_ = &Add<OmbrixButton>("buttonCancel", left, top, kButtonWidth, kButtonHeight);
  buttonCancel_->SetType(OmbrixButton::Types::Outlined);
  buttonCancel_->SetText(Strings::Common::CancelText());
  buttonOK_ = &Add<OmbrixButton>("buttonOK", left + kButtonWidth + kButtonGap, top, kButtonWidth, kButtonHeight);
  buttonOK_->SetType(OmbrixButton::Types::RedFill);
  buttonOK_->SetText(Strings::Common::OKText());

  // Handlers last, so that building runs none of them.
  for (OmbrixTextInputSingleLine* input : {valueName_, valueMake_, valueModel_}) {
    input->onTextChanged = [this, input] { valueChanged(*input); };
    input->onEnterKeyPressed = [this] { pressOKIfEnabled(); };
    input->onEscapeKeyPressed = [this] { buttonCancel_->Press(); };
  }
  menuMake_->onSelectionChanged = [this] { menuMake_SelectionChanged(); };
  buttonCancel_->onPressed = [this] { buttonCancel_Pressed(); };
  buttonOK_->onPressed = [this] { buttonOK_Pressed(); };
}

// Control characters go first, so they do not use up the length allowed. The result must pass
// through unchanged a second time, or valueChanged would keep setting the text again.
std::string modalDisplayEdit::Admitted(const std::string& text) {
  return fw::Characters(DisplayNaming::WithoutControlCharacters(text), 1, kMaxTextLength);
}

std::string modalDisplayEdit::passedMake() const { return Text(data, "make", ""); }

// The entry for other makers is recognised by its place at the end of the menu, not by its text.
// Anything added after it in initMake would break this.
bool modalDisplayEdit::otherSelected() const {
  const int index = menuMake_->IndexOf(menuMake_->SelectedItem());
  return index >= 0 && index == menuMake_->LastItemIndex();
}

void modalDisplayEdit::initName() {
  valueName_->SetText(DisplayInfo::GetValue(Globals::gGamma, "DisplayNameUser", ""));
}

// Fills the menu and picks the entry for the passed make. With makers A and B, a passed "b"
// selects B at index 2, a make not in the list selects the last entry, and an empty one leaves the
// prompt at index 0.
void modalDisplayEdit::initMake() {
  const std::string passed = passedMake();
  menuMake_->RemoveAll();
  auto chosen = std::make_shared<OmbrixPopupMenuItem>(Vask3_10_Strings::IDS_MakeSelection());
  menuMake_->AddItem(chosen);
  const auto prompt = chosen;
  for (const std::string& maker : DisplayNaming::DisplayMakers()) {
    auto entry = std::make_shared<OmbrixPopupMenuItem>(maker);
    menuMake_->AddItem(entry);
    // chosen still being the prompt means no match so far, so the first matching maker wins.
    if (chosen == prompt && fw::EqualsIgnoringCase(maker, passed)) chosen = entry;
  }
  auto other = std::make_shared<OmbrixPopupMenuItem>(Strings::Common::OtherText());
  menuMake_->AddItem(other);
  if (chosen == prompt && !passed.empty()) chosen = other;
  // Not locked, unlike the chooser's pop-up: the change handler is wanted here, as it fills
  // valueMake_ and shows or hides the input.
  menuMake_->SetSelectedItem(chosen);
}

void modalDisplayEdit::initModel() {
  valueModel_->SetText(Text(data, "model", Strings::Common::UnknownText()));
}

void modalDisplayEdit::menuMake_SelectionChanged() {
  const auto selected = menuMake_->SelectedItem();
  const int index = menuMake_->IndexOf(selected);
  if (!selected || index < 0) return;
  // A listed maker puts its own name into the input. Choosing the last entry brings back the make
  // the sheet was opened with, not the maker selected just before.
  valueMake_->SetText(index < menuMake_->LastItemIndex() ? selected->Text() : passedMake());
  updateMake();
  validateValues();
}

void modalDisplayEdit::showTypedMake(bool on) {
  valueMake_->SetVisible(on);
  // The input's field lies beside it in the sheet, not inside it.
  valueMake_->Field().SetVisible(on);
}

// Acts when the input's visibility has to change and not otherwise, so choosing the same sort of
// entry again does not pull the focus. Pop-up width and input visibility change together, as the
// two share one row.
void modalDisplayEdit::updateMake() {
  const bool other = otherSelected();
  if (other && !valueMake_->Visible()) {
    menuMake_->SetWidth(kMenuNarrowWidth);
    showTypedMake(true);
    valueMake_->SetFocus();
  } else if (!other && valueMake_->Visible()) {
    menuMake_->SetWidth(kMenuWideWidth);
    showTypedMake(false);
  }
}

void modalDisplayEdit::validateValues() {
  // Index 0 is the prompt and a negative index means no selection, so neither counts as a make.
  // The last entry counts once the typed make is not blank.
  const bool made = menuMake_->IndexOf(menuMake_->SelectedItem()) > 0 && !(otherSelected() && Blank(valueMake_->Text()));
  buttonOK_->SetEnabled(made && !Blank(valueName_->Text()) && !Blank(valueModel_->Text()));
}

void modalDisplayEdit::valueChanged(OmbrixTextInputSingleLine& input) {
  const std::string text = input.Text();
  const std::string admitted = Admitted(text);
  // Setting the admitted text comes back here once more, and validates.
  if (admitted != text) return input.SetText(admitted);
  validateValues();
}

// Enter must not get past the validation, so a disabled OK is not pressed.
void modalDisplayEdit::pressOKIfEnabled() {
  if (buttonOK_->Enabled()) buttonOK_->Press();
}

// The make is read from the input, which holds the selected maker's name even when hidden. The
// texts are passed on as typed, without trimming.
void modalDisplayEdit::buttonOK_Pressed() {
  fw::JSONItem result;
  result.SetValue("action", fw::Variant(true));
  result.SetValue("name", fw::Variant(valueName_->Text()));
  result.SetValue("make", fw::Variant(valueMake_->Text()));
  result.SetValue("model", fw::Variant(valueModel_->Text()));
  Action(result);
}

// Carries no texts: the receiver reads them when "action" is true.
void modalDisplayEdit::buttonCancel_Pressed() {
  fw::JSONItem result;
  result.SetValue("action", fw::Variant(false));
  Action(result);
}

// The name takes the focus last. Selecting the entry for other makers in initMake moves the focus
// to the typed make, and an earlier call would be overridden by that.
void modalDisplayEdit::Event_Shown() {
  initName();
  initMake();
  initModel();
  valueName_->SetFocus();
  OmbrixModalContainer::Event_Shown();
}

// Serves the Enter key when it reaches the sheet itself; the text inputs have their own handlers
// for it.
void modalDisplayEdit::Event_EnterKeyPressed() {
  pressOKIfEnabled();
  OmbrixModalContainer::Event_EnterKeyPressed();
}

void modalDisplayEdit::Event_EscapeKeyPressed() {
  // Goes through the button, so Escape gives the same answer as a click on Cancel.
  buttonCancel_->Press();
  OmbrixModalContainer::Event_EscapeKeyPressed();
}
