// The utility's alert: the program icon, the message in a read-only text
// area, OK, an optional Cancel and an optional "Don't show this again" box.
// 600 × 300, resizable down to 64 × 64, above the windows of every
// application, without title-bar buttons. Whatever ends it (OK, Cancel, the
// automatic dismissal, a later alert) only hides it: the opener keeps the
// object and reads DidCancel and DontShow after the modal run.
#pragma once

#include <string>
#include <vector>

#include "dialogs/AlertBase.h"
#include "fw/canvas.h"
#include "fw/controls.h"

namespace utility {

class AlertDialog : public AlertBase {
  bool settingsApplied_;

 public:
  // Without the box.
  AlertDialog(const std::string& message, bool showCancel);
  // With the box, ticked as `boxPreset` says.
  AlertDialog(const std::string& message, bool boxPreset, bool showCancel);

  fw::Canvas& AlertCanvas;
  fw::PushButton& OKButton;
  fw::PushButton& CancelButton;
  fw::CheckBox& DontShowBox;
  fw::TextArea& AlertText;

  // Records the answer and the box (also a hidden box, which holds its
  // preset) and hides the window, which ends the modal run.
  void DisposeFromButton(bool cancelled);
  void Dispose() { DisposeFromButton(false); }
  void OKButton_Action();
  void CancelButton_Action();

 protected:
  void Event_Opening() override;
  void Event_Paint(fw::Graphics& g, const std::vector<fw::Rect>& areas) override;

 private:
  AlertDialog(const std::string& message, bool withBox, bool boxPreset, bool showCancel);
  bool ApplySettings();
};

}  // namespace utility
