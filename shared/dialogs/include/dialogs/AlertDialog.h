// The modal message window of the application objects: the program icon, a
// multi-line message, OK (the default button), an optional Cancel and an
// optional "Don't show this again" box with its label. Its creator builds it
// (it is visible when built), shows it modally, reads DidCancel and, for an
// alert with the box, DontShow, and closes it. The alert stores no
// preference: remembering the answer is its creator's business.
//
// 580 × 270, movable modal without title-bar buttons, not resizable, in the
// classic colours. Unless asked to keep its place it hides the menu bar
// while it is in front and centres itself on the display being worked on
// (the given one for the third form); otherwise it keeps its default place,
// centred on the main screen. Escape is not bound; only OK (or Return) and
// Cancel end it, each by hiding the window.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "dialogs/AlertBase.h"
#include "dialogs/BetterLookingButton.h"
#include "fw/canvas.h"
#include "fw/controls.h"
#include "fw/picture.h"
#include "fw/window.h"
#include "globals/PluginClasses.h"

class AlertDialog : public AlertBase {
 public:
  // Without the box. `enlarge` > 0 grows the window downwards by that many
  // points (DoEnlarge); the last argument is not used.
  AlertDialog(const std::string& message, bool showCancel, const fw::Picture& icon, bool keepPlace, int64_t enlarge,
              int64_t unused);
  // With the box, ticked as `boxPreset` says.
  AlertDialog(const std::string& message, bool boxPreset, bool showCancel, const fw::Picture& icon, bool keepPlace,
              int64_t enlarge, int64_t unused);
  // With the box, centred (unless keeping its place) on the display of the
  // given calibration object (the main screen for a nil one).
  AlertDialog(const std::string& message, const plugins::Lumtra& display, bool boxPreset, bool showCancel,
              const fw::Picture& icon, bool keepPlace, int64_t enlarge, int64_t unused);

  fw::Canvas& AlertCanvas() const { return *alertCanvas_; }
  fw::Label& AlertText() const { return *alertText_; }
  BetterLookingButton& OKButton() const { return *okButton_; }
  BetterLookingButton& CancelButton() const { return *cancelButton_; }
  fw::CheckBox& DontShowBox() const { return *dontShowBox_; }
  fw::Label& DontShowText() const { return *dontShowText_; }

  int64_t fEnlargeAmount = 0;

  // Grows the window and the text area by fEnlargeAmount and moves the
  // buttons, box and label down by it.
  void DoEnlarge();

  static std::string kOK(std::string_view language = {});
  static std::string kCancel(std::string_view language = {});
  static std::string kDontShowThisAgain(std::string_view language = {});

 protected:
  void Event_Opening() override;
  void Event_Activate() override;
  // The user's close (Alt+F4) is the alert's Cancel where it shows one.
  bool Event_CancelClosing(bool appQuitting) override;

 private:
  // The three forms: placement on the display, then the filling.
  AlertDialog(const std::string& message, uint32_t displayID, bool withBox, bool boxPreset, bool showCancel,
              const fw::Picture& icon, bool keepPlace, int64_t enlarge);
  void Layout();
  void CreateControls();
  void _CreateControls0();
  void OKButton_Action();
  void CancelButton_Action();
  bool DontShowText_MouseDown(int x, int y);

  fw::Canvas* alertCanvas_ = nullptr;
  fw::Label* alertText_ = nullptr;
  BetterLookingButton* okButton_ = nullptr;
  BetterLookingButton* cancelButton_ = nullptr;
  fw::CheckBox* dontShowBox_ = nullptr;
  fw::Label* dontShowText_ = nullptr;
};
