// The luminance panel of a calibration window, as the luminance task drives
// it while the user sets the display's own brightness, contrast or
// backlight: a live luminance bar with its target, the adjustment panel with
// its Update control (and continuous measuring), and the classic window's
// check black/white button. The classic calibration window (CalibrateDialog),
// the newer one (ombrixCalibrateDialog) and the headless calibration host
// implement it beside their measuring-window operations; the task reaches it
// by taking its window as a LuminancePanel.
#pragma once

#include <string>

class LuminancePanel {
 public:
  virtual ~LuminancePanel() = default;

  virtual void ShowLuminanceBar() = 0;
  virtual void HideLuminanceBar() = 0;
  // The adjustment panel with its Update control; shown, it starts
  // continuous measuring when that is switched on. Hidden, Continue is the
  // focused default again.
  virtual void ShowUpdateLuminance() = 0;
  virtual void HideUpdateLuminance() = 0;
  // which 1: the bar's target (and its range, scaled for a black or a white
  // adjustment by asking the task's BlackLum); which 0: the current value.
  virtual void SetLevelDisplay(double value, int which) = 0;
  // The instruction's icon (no effect in either window).
  virtual void SetIcon(int icon) = 0;
  // The instruction's picture, by its resource name.
  virtual void SetImage(const std::string& /*picture*/) {}
  // The check black/white button; the newer window has none and ignores
  // these.
  virtual void ShowCheckButton() = 0;
  virtual void HideCheckButton() = 0;
  virtual void SetCheckButtonBlack() = 0;
  virtual void SetCheckButtonWhite() = 0;
  // Presses Update in code: one more reading, or continuous measuring
  // restarted when it is on.
  virtual void UpdateLuminance() = 0;
  // The classic window shows its progress bar again when the panel closes;
  // the newer window keeps its progress panel and does nothing.
  virtual void ShowProgressBar() = 0;
};
