// The two panels of the target saving page: the save panel (a name field
// and Save), which writes the current display's target as a ".tgt" file
// in the application's "Targets" folder and remembers it as "otherTarget",
// and the created panel, which confirms where it went.
#pragma once

#include <functional>
#include <string>

#include "dialogs/CopyPasteTextField.h"
#include "fw/canvas.h"
#include "fw/controls.h"

class TargetSaveControl : public fw::ContainerControl {
 public:
  static constexpr int kWidth = 503, kHeight = 60;

  TargetSaveControl();

  // "CorvasyncTarget" when the field is empty; Save follows the panel's
  // Enabled state; the field takes the focus.
  void OnSetActive();
  // Enables the wizard's Next button; the panel never keeps the user.
  bool OnKillActive();
  // Writes the target under the typed name. Only a written file is
  // remembered and raises OnSave; a refused name (empty, a control
  // character, too long for a file name) beeps and writes nothing, and a
  // failed write shows the error and keeps the field for another try.
  void SaveButton_Action();

  std::function<void(TargetSaveControl& panel)> OnSave;

  CopyPasteTextField& m_ProfileName;
  fw::PushButton& SaveButton;

 protected:
  // Save follows the panel's Enabled state whenever the window activates.
  void Event_Activate() override;

 private:
  // Removes the nine characters a file name cannot hold, one beep for
  // each kind found, and leaves the caret at the end.
  bool m_ProfileName_KeyDown(const std::string& key);
  void m_ProfileName_TextChange();
};

class TargetCreatedControl : public fw::ContainerControl {
 public:
  static constexpr int kWidth = 800, kHeight = 200;

  TargetCreatedControl();
  // "Your target has been saved to <otherTarget>".
  void OnSetActive();

  fw::Label& m_Instructions1;
  fw::Label& m_Instructions2;
  fw::Canvas& CheckMarkCanvas;
  fw::Label& m_Path;

 protected:
  void Event_Opening() override;
};
