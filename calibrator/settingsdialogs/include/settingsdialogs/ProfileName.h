// The classic profile-name prompt, 500 × 240, movable modal, centred on
// the screen of its parent: the program icon, "Specify Profile Name", the
// name field, OK and Cancel (neither default nor cancel button, so Return,
// Enter and Escape close nothing). The title is the application's name and
// version. The calibration library asks through the callback object's
// profile-name hook, which the application sets to DoModal at start-up.
#pragma once

#include <cstdint>
#include <string>

#include "dialogs/CopyPasteTextField.h"
#include "dialogs/HackWindow.h"
#include "fw/canvas.h"
#include "fw/controls.h"

class ProfileName : public HackWindow {
  bool settingsApplied_;

 public:
  ProfileName();

  int64_t m_Msg = 0;  // 1 OK, 2 Cancel; 0 until a button is pressed

  fw::PushButton& m_OK;
  fw::PushButton& m_Cancel;
  fw::Label& m_Message;
  fw::Canvas& Canvas1;
  CopyPasteTextField& m_Name;

  // Asks for a profile name starting from `name` in a window of its own:
  // 1 for OK, 2 for Cancel. The field's text, as typed, comes back in
  // `name` after either button; the saving code cleans it.
  static int64_t DoModal(std::string& name);

  static constexpr int kWidth = 500, kHeight = 240;

 protected:
  void Open() override;
  bool Event_KeyDown(const std::string& key) override;
  // A close by the user or the window manager answers as Cancel does.
  bool Event_CancelClosing(bool appQuitting) override;

 private:
  bool ApplySettings();
  // OK answers 1 and Cancel 2; either hides the window, which ends the
  // modal run while the field can still be read.
  void m_OK_Action();
  void m_Cancel_Action();
};
