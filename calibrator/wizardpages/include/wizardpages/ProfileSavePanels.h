// The two panels of the profile name page: the save panel, in which the
// user names the display's new profile and saves it, and the created panel,
// which names the file and folder of the profile the display now uses.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "dialogs/CopyPasteTextField.h"
#include "fw/canvas.h"
#include "fw/controls.h"

// The save panel (503 x 60, transparent): the name field and Save. Typing
// keeps the name free of the characters a file name cannot hold; Save
// writes and assigns the profile of Globals::gGamma, carries the previous
// profile's tuning over, hands the room-light level to the utility (not for
// a projector), stamps and writes the display record, sends the diagnostic
// report when sharing is allowed and raises OnSave. The host page sets the
// panel's Enabled state before each OnSetActive.
class ProfileSaveControl : public fw::ContainerControl {
 public:
  static constexpr int kWidth = 503;
  static constexpr int kHeight = 60;
  // The characters removed as they are typed, in the order looked for.
  static constexpr const char* kRefused = "\\/:*?\"<>|\t\n\r";

  ProfileSaveControl();

  // Proposes the display record's name ("ProfileName" in a one-click run
  // that asks for a name, else "DisplayNameUser") without the characters
  // no file name takes and without ".icc"/".icm", unless the display's
  // profile was saved on the page in this run (the field then keeps the
  // saved name); Save follows the panel's Enabled state; the field takes
  // the focus when the panel is enabled.
  void OnSetActive();
  // Enables the wizard's Next button; the panel never keeps the user.
  bool OnKillActive();
  // The save of the typed name. Characters above code 127 are dropped with
  // an alert; an empty name beeps. Only a profile written with status 0 is
  // stamped, reported and announced through OnSave; a failure keeps the
  // field and the panel for another try.
  void OnSaveButton();
  // Writes the profile under `name` and makes it the display's profile,
  // under the wait cursor; the library's status, 0 for success.
  int64_t SaveProfile(const std::string& name);

  std::function<void(ProfileSaveControl& panel)> OnSave;

  CopyPasteTextField& m_ProfileName;
  fw::PushButton& SaveButton;

 protected:
  // Save follows the panel's Enabled state whenever the window activates.
  void Event_Activate() override;

 private:
  void SaveButton_Action();
  // Return pushes Save as a click does; the field never receives it.
  bool m_ProfileName_KeyDown(const std::string& key);
  // The refused characters removed, one beep for each kind found, the caret
  // after the last character when anything was removed.
  void m_ProfileName_TextChange();

  bool saving_ = false;
};

// The panel of a saved profile (800 x 150, transparent): a check mark, the
// heading "Congratulations" and the message that names the file and the
// folder of the profile the display now uses.
class ProfileCreatedControl : public fw::ContainerControl {
 public:
  static constexpr int kWidth = 800;
  static constexpr int kHeight = 150;

  ProfileCreatedControl();
  // Fills the message from the display's current profile; each call
  // replaces the text.
  void OnSetActive();
  // The delimiter of a profile path (a localised constant, "/").
  static std::string kPathDelimiter();

  fw::Label& m_Instructions2;
  fw::Canvas& CheckMarkCanvas;
  fw::Label& m_Path;

 protected:
  // Every label in the classic text colour.
  void Event_Opening() override;
};
