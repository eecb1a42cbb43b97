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
 public:
  ProfileName();

  int64_t m_Msg = 0;  // 1 OK, 2 Cancel; 0 until a button is pressed

  fw::PushButton& m_OK() const { return *m_OK_; }
  fw::PushButton& m_Cancel() const { return *m_Cancel_; }
  fw::Label& m_Message() const { return *m_Message_; }
  fw::Canvas& Canvas1() const { return *Canvas1_; }
  CopyPasteTextField& m_Name() const { return *m_Name_; }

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
  void Layout();
  void CreateControls();
  void _CreateControls0();
  // OK answers 1 and Cancel 2; either hides the window, which ends the
  // modal run while the field can still be read.
  void m_OK_Action();
  void m_Cancel_Action();

  fw::PushButton* m_OK_ = nullptr;
  fw::PushButton* m_Cancel_ = nullptr;
  fw::Label* m_Message_ = nullptr;
  fw::Canvas* Canvas1_ = nullptr;
  CopyPasteTextField* m_Name_ = nullptr;
};
