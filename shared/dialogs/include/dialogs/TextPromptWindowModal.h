// The modal one-line text prompt of the application objects: the program
// icon, a prompt, an entry field with a maximum length and an optional
// entry mask, OK (the default button) and Cancel. Its creator builds it (it
// is placed on the display being worked on and visible when built), shows
// it modally, reads DidCancel and, when not cancelled, Reply, and closes it.
//
// 525 × 223, movable modal without title-bar buttons, not resizable, in the
// classic colours. Escape is not bound; only OK (or Return) and Cancel end
// it, each by hiding the window.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "dialogs/BetterLookingButton.h"
#include "fw/canvas.h"
#include "fw/controls.h"
#include "fw/picture.h"
#include "fw/window.h"

class TextPromptWindowModal : public fw::Window {
 public:
  // An empty mask admits any text. An initial text longer than maxLength
  // characters is cut to its first maxLength characters.
  TextPromptWindowModal(const std::string& title, const std::string& prompt, const std::string& mask,
                        const std::string& initialText, const fw::Picture& icon, int64_t maxLength);

  fw::Canvas& IconCanvas() const { return *iconCanvas_; }
  fw::Label& PromptText() const { return *promptText_; }
  fw::TextField& ProfileNameText() const { return *profileNameText_; }
  BetterLookingButton& OKButton() const { return *okButton_; }
  BetterLookingButton& CancelButton() const { return *cancelButton_; }

  bool fCancelled = false;
  std::string fReply;  // the entry when the prompt was left with OK
  int64_t fMaxTextEntryLength = 0;

  bool DidCancel() const { return fCancelled; }
  std::string Reply() const { return fReply; }
  // Does nothing in this build.
  void DoHideMenuItems() {}

  static std::string kOK(std::string_view language = {});
  static std::string kCancel(std::string_view language = {});

 protected:
  void Event_Opening() override;
  void Event_Activate() override;
  // The user's close (Alt+F4) is the prompt's Cancel.
  bool Event_CancelClosing(bool appQuitting) override;
  void Event_EnableMenuItems() override { DoHideMenuItems(); }
  void Event_Paint(fw::Graphics& g, const std::vector<fw::Rect>& areas) override;

 private:
  void Layout();
  void CreateControls();
  void _CreateControls0();
  void ProfileNameText_TextChange();
  void OKButton_Action();
  void CancelButton_Action();

  fw::Canvas* iconCanvas_ = nullptr;
  fw::Label* promptText_ = nullptr;
  fw::TextField* profileNameText_ = nullptr;
  BetterLookingButton* okButton_ = nullptr;
  BetterLookingButton* cancelButton_ = nullptr;
};

// The first `count` characters (UTF-8 code points) of `text`; all of it when
// it has no more.
std::string FirstCharacters(const std::string& text, int64_t count);
