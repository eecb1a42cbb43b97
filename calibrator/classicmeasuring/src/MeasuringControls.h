// The labels and buttons the classic measuring windows make, with the
// settings their layouts share.
#pragma once

#include <string>

#include "fw/controls.h"
#include "fw/services.h"
#include "fw/timer.h"
#include "periphery/Pictures.h"
#include "texts/Vask3_10_Strings.h"

namespace classic_measuring {

// A multi-line, transparent label of that size, colour and alignment.
inline fw::Label& TextLabel(fw::ControlHost& host, const char* name, fw::Rect r, double size, fw::Color colour,
                            fw::TextAlignment alignment, bool visible, bool multiline = true) {
  auto& label = host.Add<fw::Label>(name, r.left, r.top, r.width, r.height);
  label.SetAlignment(alignment);
  label.SetMultiline(multiline);
  label.SetTransparent(true);
  label.SetSelectable(false);
  label.SetFontSize(size);
  label.SetTextColor(colour);
  label.SetVisible(visible);
  return label;
}

// A 128 x 22 push button, neither default nor cancel.
inline fw::PushButton& Button(fw::ControlHost& host, const char* name, int left, int top, const std::string& caption,
                              bool visible) {
  auto& button = host.Add<fw::PushButton>(name, left, top, 128, 22);
  button.SetCaption(caption);
  button.SetVisible(visible);
  button.SetDefault(false);
  button.SetCancel(false);
  return button;
}

// Shows a run's progress; the bar only shows it, so a failure to draw it
// never stops the run.
inline void ShowProgress(fw::ProgressBar& bar, int64_t percent) {
  try {
    bar.SetValue(static_cast<int>(percent));
    bar.Refresh(true);
  } catch (...) {
  }
}

// The end of a run: the two messages shown, Cancel becomes the default
// Finish button, the clue timer starts blinking and the end sound plays when
// it ships.
inline void ShowCompletion(fw::Label& message1, fw::Label& message2, fw::PushButton& cancel,
                           const std::string& finishText, fw::Timer& clue) {
  message1.SetText(Vask3_10_Strings::IDS_Measuring_Completed());
  message2.SetText(Vask3_10_Strings::IDS_Remove_Sensor());
  message1.SetVisible(true);
  message2.SetVisible(true);
  cancel.SetCaption(finishText);
  cancel.SetDefault(true);
  clue.SetMode(fw::Timer::kModeMultiple);
  if (EndReading()) fw::Sounds().PlaySound("EndReading");
}

}  // namespace classic_measuring
