// The system's small general dialog: the program icon, a text, an optional
// one-line reply field, OK (the default button, answers Return) and an
// optional Cancel (answers no key). Two forms, one per constructor:
//
// - the notice form (what's-new notices): 726 × 262 under the what's-new
//   title, the text in a 526 × 196 label, either OK alone or "Learn More"
//   and Cancel, each 178 wide; centred on display 0;
// - the prompt form: 519 × 164 without title, the reply field only when a
//   reply text is given, Cancel only when asked for, centred on a chosen
//   display (a negative index keeps the default placement).
//
// The window is visible when its constructor returns; the caller shows it
// modally, reads DidCancel (and Reply), and closes it. Either button ends
// the modal wait by hiding the window. Classic look: light grey background
// painted by the window, black labels, the program icon.
#pragma once

#include <string>
#include <vector>

#include "fw/canvas.h"
#include "fw/controls.h"
#include "dialogs/CopyPasteTextField.h"
#include "fw/window.h"

class TextPromptWindow : public fw::Window {
 public:
  // The notice form.
  TextPromptWindow(const std::string& notice, bool offerLink);
  // The prompt form.
  TextPromptWindow(const std::string& prompt, const std::string& reply, bool showCancel, int displayIndex);

  fw::Canvas& IconCanvas() const { return *IconCanvas_; }
  fw::Label& PromptText() const { return *PromptText_; }
  CopyPasteTextField& ReplyText() const { return *ReplyText_; }
  fw::PushButton& OKButton() const { return *OKButton_; }
  fw::PushButton& CancelButton() const { return *CancelButton_; }

  bool fCancelled = false;  // the dialog ended with Cancel
  std::string fReply;       // the reply field's text when OK was pressed

  bool DidCancel() const { return fCancelled; }
  std::string Reply() const { return fReply; }
  // Centres the window on the whole area of the display with this index
  // (0 the main display); an index that names no display uses display 0.
  void DoCenterOnScreen(int displayIndex);

 protected:
  void Event_Opening() override;
  // A close by the user answers as Cancel, or as OK when OK is the only
  // button; neither key presses Cancel, so the framework's close would not.
  bool Event_CancelClosing(bool appQuitting) override;
  void Event_Paint(fw::Graphics& g, const std::vector<fw::Rect>& areas) override;

 private:
  void Layout();
  void CreateControls();
  void _CreateControls0();
  void OKButton_Action();
  void CancelButton_Action();

 private:
  // The controls, set as they are created.
  fw::Canvas* IconCanvas_ = nullptr;
  fw::Label* PromptText_ = nullptr;
  CopyPasteTextField* ReplyText_ = nullptr;
  fw::PushButton* OKButton_ = nullptr;
  fw::PushButton* CancelButton_ = nullptr;
};
