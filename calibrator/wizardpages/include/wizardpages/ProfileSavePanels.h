// The two panels of the profile name page in their plain form: the save
// panel (a name field and Save), which saves through the save stage's
// routine, and the created panel, which names the file and folder of the
// display's profile.
#pragma once

#include <functional>
#include <string>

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

class ProfileCreatedControl : public fw::ContainerControl {
 public:
  ProfileCreatedControl();
  // Names the file and folder of the display's current profile.
  void OnSetActive();
  fw::Label& m_Text;
};
