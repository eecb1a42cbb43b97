// The two panels of the profile name page in their plain form: the save
// panel (a name field and Save), which saves through the save stage's
// routine, and the created panel, which names the file and folder of the
// display's profile.
#pragma once

#include <functional>
#include <string>

#include "fw/canvas.h"
#include "fw/controls.h"

class ProfileSaveControl : public fw::ContainerControl {
 public:
  ProfileSaveControl();

  // Proposes the display record's name ("ProfileName" in a one-click run
  // that asks for a name, else "DisplayNameUser") unless the display's
  // profile was saved on the page already; Save follows the panel's Enabled
  // state; the field takes the focus when the panel is enabled.
  void OnSetActive();
  // Enables the wizard's Next button; the panel never keeps the user.
  bool OnKillActive();
  // Saves under the typed name through the save stage's routine; raises
  // OnSave only when the profile was written and assigned.
  void Save();

  std::function<void(ProfileSaveControl& panel)> OnSave;

  fw::TextField& m_ProfileName;
  fw::PushButton& SaveButton;

 private:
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

  fw::Label& m_Instructions2;
  fw::Canvas& CheckMarkCanvas;
  fw::Label& m_Path;

 protected:
  // Every label in the classic text colour.
  void Event_Opening() override;
};
