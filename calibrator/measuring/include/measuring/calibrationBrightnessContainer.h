// calibrationBrightnessContainer, the brightness panel the calibration window
// shows over its patch while the user sets the display's own brightness: the
// target and the current luminance as two lines of text, a bar with the
// target band and the measured value, Update and a small move button, on a
// 333 x 175 panel outlined in #C8C9C7. It holds no logic: the window sets
// every property (each reads and writes one control) and handles the two
// presses.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "fw/color.h"
#include "fw/graphics.h"
#include "toolkit/button.h"
#include "toolkit/containers.h"
#include "toolkit/icon_buttons.h"
#include "toolkit/labels.h"
#include "toolkit/progress_bar.h"

class calibrationBrightnessContainer : public TavrelUI::OmbrixContainer {
 public:
  static constexpr int kWidth = 333, kHeight = 175;
  static constexpr fw::Color kOutline = fw::ColorFromHex(0xC8C9C7);

  calibrationBrightnessContainer();

  TavrelUI::OmbrixLabelContentSmall& labelTarget;
  TavrelUI::OmbrixLabelContentSmall& labelCurrent;
  TavrelUI::OmbrixButton& buttonUpdate;
  TavrelUI::OmbrixProgressBar& progressBrightness;
  TavrelUI::OmbrixButtonIcon& buttonMove;

  // --- computed properties ------------------------------------------------------------------
  std::string TargetText() const;
  void SetTargetText(const std::string& text);
  std::string CurrentText() const;
  void SetCurrentText(const std::string& text);
  std::string ButtonText() const;
  void SetButtonText(const std::string& text);
  // Whether Update is enabled.
  bool CanUpdate() const;
  void SetCanUpdate(bool on);
  // The bar's values: an integer is written exactly, the bar's double is read
  // truncated toward zero.
  int64_t Minimum() const;
  void SetMinimum(int64_t value);
  int64_t Maximum() const;
  void SetMaximum(int64_t value);
  int64_t TargetLow() const;
  void SetTargetLow(int64_t value);
  int64_t TargetHigh() const;
  void SetTargetHigh(int64_t value);
  int64_t Value() const;
  void SetValue(int64_t value);

  // Events; the handler receives the panel that raised it.
  std::function<void(calibrationBrightnessContainer& panel)> onUpdatePressed, onMovePressed;

 protected:
  virtual void buttonUpdate_Pressed();
  virtual void buttonMove_Pressed();
  // The one-pixel outline over the whole panel.
  void Paint(fw::Graphics& g) override;
};
