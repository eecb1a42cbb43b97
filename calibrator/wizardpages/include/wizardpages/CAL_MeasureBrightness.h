// Page 35 of the classic wizard, on the matching track: the maximum
// brightness of each display taking part is measured on its own visit.
// Each showing makes the first unmeasured matched display (indices 0 to 5)
// current and centres the wizard on it; Measure runs the classic
// calibration window's brightness list on it, and a completed run presses
// Next itself (the routing comes back here until every matched display is
// measured). A run that does not complete beeps and makes the matching's
// main display current again; a later Measure takes the display it shows.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "classiccontrols/HelpControls.h"
#include "fw/canvas.h"
#include "fw/controls.h"
#include "wizardframe/WizardSheet.h"

class CAL_MeasureBrightness : public WizardPage {
 public:
  static constexpr int kRows = 6;

  // The label class of the set DisplayMessage's rows, each made with its
  // index. The accessor of the same name hides it inside the page, where
  // it is named `class DisplayMessage`.
  class DisplayMessage : public fw::Label {
   public:
    explicit DisplayMessage(int64_t index) { SetIndex(static_cast<int>(index)); }
  };

  CAL_MeasureBrightness();

  void OnSetActive() override;
  bool OnKillActive() override { return true; }

  // The run with the display's grey balance, room light and luminance mode
  // and the real-CRT flag forced for the brightness list; all four are put
  // back however the run ends.
  void Measure();
  void SetDisplayMessages() {}

  // The run itself; empty: the application's CalibrateOnly(0, 99), 1 when
  // it completed.
  static inline std::function<int64_t()> runCalibration;

  class DisplayMessage& DisplayMessage(int64_t row) const { return *rows_.at(static_cast<size_t>(row)); }

  HelpRectangle& Rectangle1;
  fw::Canvas& Canvas2;
  fw::Label& Message;
  fw::Line& Line1;
  fw::Label& ScreenTitle;
  fw::Label& BeforeYouBegin;
  fw::PushButton& MeasureButton;
  HelpRectangle& Rectangle2;
  fw::Label& Message2;
  HelpRectangle& RectangleMessages;
  fw::Label& Message1;

 protected:
  void Event_Opening() override;

 private:
  void MeasureButton_Action();
  void Event_OnButtonClick(bool& handled, Enums::ButtonClickType type);
  void EnableNext(bool enabled);

  std::array<class DisplayMessage*, kRows> rows_{};
};
