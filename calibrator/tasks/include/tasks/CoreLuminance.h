// The measurement task for calibrations that bring the display's white and
// black luminance to a target. The user sets the display's own controls
// (brightness, contrast or backlight) while the calibration window shows a
// live luminance bar: the task only pauses the run, shows and hides the
// window's luminance panel, waits for Continue and measures. It also
// measures the display's maximum white luminance once the readings are
// stable, iterates white point and white luminance together, and loads the
// correction with luminance.
//
// The luminance steps pair around a pause: an opening step (50 with a
// brightness control, 52, 92, 101) stops the timer and enables Continue;
// Continue runs the closing step, which hides the panel and restarts the
// timer. The task never sets a display's brightness by software.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "colour/three_point_average.h"
#include "engine/LuminancePanel.h"
#include "fw/date.h"
#include "tasks/CoreIterative.h"

class CoreLuminance : public CoreIterative {
 public:
  CoreLuminance();

  int64_t Dispatch(int64_t& done) override;
  bool HandlesCode(Enums::eCS code) const override;

  // True while the black (mLumMode 1) or the white (2) luminance is set.
  bool BlackLum() override;
  bool WhiteLum();
  // The check black/white button: switches the adjustment, waits one
  // second, then asks the window for a new reading.
  void CheckButtonHit() override;
  // True when the run must measure the display's maximum luminance again.
  virtual bool FullCal();
  // Asks the user to turn the display to its maximum output; pauses.
  virtual void BrightnessSetMax();
  // Opens the white luminance adjustment with the brightness control.
  virtual void BrightnessAdjustInit();
  // Closes it; always True.
  virtual bool BrightnessAdjust();
  // Closes the adjustment made with the contrast or backlight control.
  virtual void BlackWhiteLuminanceSet();
  // Code 57: the grey ramp to the calibration object, the correction with
  // luminance loaded, stamped and recorded. 0 or the loader's failing
  // status (nothing stamped or recorded then).
  int64_t DownloadCorrection() override;
  // The white-point correction, with white luminance for 1. 0 or the
  // loader's failing status.
  virtual int64_t DownloadCorrectionWPWL(int64_t includeLuminance);
  // One iteration of white point and white luminance together (code 78);
  // done 1 when finished. 0, or the status of a failed table read or
  // reading (nothing loaded or stored after it).
  virtual int64_t IterateWPWL(bool refineCorrection, int64_t& done);

  // --- luminance targets, readings and the stability wait ------------------------------------
  void SetWhiteLuminanceInit(bool offerCheck, bool showUpdate) override;
  virtual void SetBlackLuminanceInit(bool offerCheck, bool showUpdate);
  virtual void SetBlackWhiteLuminanceInit();
  // One luminance reading for the window's bar: whole cd/m² of the white
  // (stored as mWhitePoint) or the black (mBlackPoint) as read. The
  // colorimeter's status; a failed reading stores nothing.
  int64_t MeasureLuminance(double& luminance) override;
  // Reads the white as the display's maximum luminance. 0 or the reading's
  // status (nothing stored then).
  virtual int64_t LuminanceMeasureMax();
  // One call of the wait for stable readings (code 90): True when the last
  // three changes are small, or after 120 s. A failed reading answers False.
  virtual bool LuminanceStable();
  // True at once for a skip other than 0, else as above.
  virtual bool LuminanceStable(int64_t skip);
  // The wait's call with the reading's status: 0, or the failing status,
  // with nothing stored and `stable` False.
  int64_t LuminanceStableStatus(bool& stable);

  // The luminance targets a set-up gives the calibration object when it has
  // none: the white rounded down to a multiple of 5 cd/m², the black raised
  // to the next multiple of 0.05 cd/m² above it.
  static double WhiteTargetFor(double whiteY);
  static double BlackTargetFor(double blackY);

  // --- state -------------------------------------------------------------------------------
  int64_t mLumMode = 0;  // 0 none, 1 black, 2 white
  double mMaxLuminance = 0;
  std::string mLuminanceStableMessage;
  // When the stability wait began, on the framework's clock (microseconds):
  // the wait is of the display's time, which the virtual hardware runs
  // ahead of the wall.
  std::optional<int64_t> mLuminanceStableStart;
  std::shared_ptr<ThreePointAverage> mLuminanceStableAverage;
  double mLuminanceTotalChange = 0;
  // The display's table as the brightness adjustment found it, loaded again
  // before each white luminance reading while mValidLUT.
  std::vector<uint32_t> mAdjustRedLUT, mAdjustGrnLUT, mAdjustBluLUT;
  int64_t mAdjustLUTEntryCount = 0;
  bool mValidLUT = false;

 protected:
  // The bound window's luminance panel; nullptr when the window has none.
  LuminancePanel* Panel() const;
  // Hides the check button, the bar and the adjustment panel (and shows the
  // classic window's progress bar again).
  void CloseLuminancePanel();
};
