#include "dialogs/TextPromptWindowModal.h"

#include <algorithm>

#include "dialogs/DefaultPlace.h"
#include "dialogs/HackWindow.h"
#include "fw/form.h"
#include "globals/Globals.h"
#include "globals/Placement.h"
#include "texts/texts.h"

namespace {

BetterLookingButton& AddButton(fw::Window& w, const char* name, int left, const std::string& caption) {
  auto& button = w.Add<BetterLookingButton>(name, left, 181, 99, 20);
  button.SetCaption(caption);
  button.SetFontSize(13);
  return button;
}

}  // namespace

std::string FirstCharacters(const std::string& text, int64_t count) {
  if (count <= 0) return "";
  int64_t seen = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    // A character starts at every byte that is not a UTF-8 continuation byte.
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && seen++ == count) return text.substr(0, i);
  }
  return text;
}

TextPromptWindowModal::TextPromptWindowModal(const std::string& title, const std::string& prompt,
                                             const std::string& mask, const std::string& initialText,
                                             const fw::Picture& icon, int64_t maxLength) {
  Layout();
  CreateControls();
  dialogs_internal::CentreOnParentScreen(*this);

  SetTitle(title);
  fMaxTextEntryLength = maxLength;
  if (ProfileNameText().MaximumCharacters() != fMaxTextEntryLength)
    ProfileNameText().SetMaximumCharacters(static_cast<int>(std::max<int64_t>(0, fMaxTextEntryLength)));
  if (!mask.empty()) {
    // Masked entry: a lower prompt, and a narrower field with centred text.
    PromptText().SetHeight(55);
    ProfileNameText().SetMask(mask);
    ProfileNameText().SetAlignment(fw::TextAlignment::Center);
    ProfileNameText().SetFontSize(16);
    ProfileNameText().SetBounds(fw::Rect{ProfileNameText().Left() + 35, PromptText().Top() + 65,
                                       ProfileNameText().Width() - 70, ProfileNameText().Height()});
  }
  PromptText().SetText(prompt);
  ProfileNameText().SetText(FirstCharacters(initialText, fMaxTextEntryLength));
  IconCanvas().SetBackdrop(icon);
  const uint32_t displayID = Globals::gGamma.IsNil() ? 0 : Globals::gGamma.GetMonitorHandle();
  Utils::PositionWindowOnThisDevice(this, displayID, 1);
  SetVisible(true);
}

void TextPromptWindowModal::Layout() {
  fw::FormStep(this, __func__);
  SetKind(fw::WindowKind::MovableModal);
  SetTitleBarButtons(false, false, false, false);
  SetResizable(false);
  SetMinimumSize(64, 64);
  SetMaximumSize(32000, 32000);
  SetBounds(fw::Rect{0, 0, 525, 223});
  SetMenuBarVisible(true);
}

void TextPromptWindowModal::CreateControls() {
  fw::FormStep(this, __func__);
  _CreateControls0();
}

void TextPromptWindowModal::_CreateControls0() {
  fw::FormStep(this, __func__);
  iconCanvas_ = &Add<fw::Canvas>("IconCanvas", 30, 26, 72, 72);
  promptText_ = &Add<fw::Label>("PromptText", 123, 26, 375, 72);
  profileNameText_ = &Add<fw::TextField>("ProfileNameText", 123, 110, 375, 22);
  okButton_ = &AddButton(*this, "OKButton", 392, kOK());
  cancelButton_ = &AddButton(*this, "CancelButton", 264, kCancel());
  IconCanvas().SetTransparent(true);
  IconCanvas().SetAllowFocus(false);
  PromptText().SetMultiline(true);
  PromptText().SetSelectable(false);
  PromptText().SetAlignment(fw::TextAlignment::Left);
  PromptText().SetTransparent(true);
  PromptText().SetFontSize(13);
  // A borderless field: the dark entry band on the light window.
  ProfileNameText().SetAllowFocusRing(false);
  ProfileNameText().SetTextColor(fw::RGB(220, 220, 220));
  ProfileNameText().SetBackgroundColor(fw::RGB(62, 62, 62));
  ProfileNameText().SetFontSize(13);
  ProfileNameText().SetAlignment(fw::TextAlignment::Left);
  OKButton().SetDefault(true);
  ProfileNameText().onTextChange = [this] { ProfileNameText_TextChange(); };
  OKButton().onAction = [this] { OKButton_Action(); };
  CancelButton().onAction = [this] { CancelButton_Action(); };
}

std::string TextPromptWindowModal::kOK(std::string_view language) {
  return texts::Lookup("TextPromptWindowModal.kOK", "OK", language);
}

std::string TextPromptWindowModal::kCancel(std::string_view language) {
  return texts::Lookup("TextPromptWindowModal.kCancel", "Cancel", language);
}

void TextPromptWindowModal::Event_Opening() {
  // The entry field keeps its own light-on-dark colours: only labels take
  // the classic text colour.
  ApplyClassicLook(*this);
  fCancelled = false;
  fReply.clear();
  DoHideMenuItems();
}

void TextPromptWindowModal::Event_Activate() { Refresh(); }

void TextPromptWindowModal::Event_Paint(fw::Graphics& g, const std::vector<fw::Rect>&) {
  PaintClassicBackground(*this, g);
}

void TextPromptWindowModal::ProfileNameText_TextChange() {
  // The field itself refuses what goes beyond its limit (typing, pasting,
  // dropping), keeping its text and caret; the limit is only held here.
  if (ProfileNameText().MaximumCharacters() != fMaxTextEntryLength)
    ProfileNameText().SetMaximumCharacters(static_cast<int>(std::max<int64_t>(0, fMaxTextEntryLength)));
}

void TextPromptWindowModal::OKButton_Action() {
  fCancelled = false;
  fReply = ProfileNameText().Text();
  Hide();
}

bool TextPromptWindowModal::Event_CancelClosing(bool appQuitting) {
  if (!appQuitting && Visible() && CancelButton().Visible() && CancelButton().Enabled()) CancelButton().Press();
  return false;
}

void TextPromptWindowModal::CancelButton_Action() {
  fCancelled = true;
  Hide();
}
