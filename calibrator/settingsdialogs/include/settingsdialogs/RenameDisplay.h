// The classic display-name prompt, 500 × 240, movable modal, centred on
// the screen of its parent: "Rename...", the old name, the new name to
// edit (focused), OK and Cancel (neither default nor cancel button, so
// Return, Enter and Escape close nothing). The title is the application's
// name and version.
//
// OK with an empty or all-blank name counts as Cancel: the name becomes a
// display's user name, and with it profile names, record file names and
// the one-click hand-off, which an empty name would break.
#pragma once

#include <cstdint>
#include <string>

#include "dialogs/CopyPasteTextField.h"
#include "dialogs/HackWindow.h"
#include "fw/controls.h"

class RenameDisplay : public HackWindow {
 public:
  RenameDisplay();

  int64_t m_Msg = 0;  // 1 OK, 2 Cancel; 0 until a button is pressed

  fw::GroupBox& GroupBox1() const { return *GroupBox1_; }
  fw::Label& m_Title1() const { return *m_Title1_; }
  fw::Label& m_Title2() const { return *m_Title2_; }
  fw::Label& m_OldName() const { return *m_OldName_; }
  CopyPasteTextField& m_NewName() const { return *m_NewName_; }
  fw::PushButton& m_OK() const { return *m_OK_; }
  fw::PushButton& m_Cancel() const { return *m_Cancel_; }
  fw::Label& ScreenTitle() const { return *ScreenTitle_; }

  // Asks for a new name for the display called `name` in a window of its
  // own: 1 for OK with a name, 2 for Cancel (or OK on a blank field). The
  // field's text comes back in `name` after either button.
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
  void m_OK_Action();
  void m_Cancel_Action();

  fw::GroupBox* GroupBox1_ = nullptr;
  fw::Label* m_Title1_ = nullptr;
  fw::Label* m_Title2_ = nullptr;
  fw::Label* m_OldName_ = nullptr;
  CopyPasteTextField* m_NewName_ = nullptr;
  fw::PushButton* m_OK_ = nullptr;
  fw::PushButton* m_Cancel_ = nullptr;
  fw::Label* ScreenTitle_ = nullptr;
};
