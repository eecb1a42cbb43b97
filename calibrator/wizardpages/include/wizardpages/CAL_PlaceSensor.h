// Page 1 of the classic wizard, the last before a calibration run: where to
// put the colorimeter on the display (or how to set up a projector), a short
// blinking of the placement picture, the display's backlight as its record
// names it, and the one-time notices the coming run needs. Leaving it with
// Next runs the measuring of the wizard's track (OnKillActive).
//
// The page also keeps the diagnostic log of uncorrected blue ramps
// (LogReading), one line per call in the application's data folder.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "classiccontrols/HelpControls.h"
#include "fw/controls.h"
#include "fw/date.h"
#include "fw/picture.h"
#include "fw/timer.h"
#include "globals/PluginClasses.h"
#include "wizardframe/WizardSheet.h"

class CAL_PlaceSensor : public WizardPage, public fw::ActionNotificationReceiver {
 public:
  // The blinking of a display's activation: one change a second, for at most
  // 30 seconds, and never more than four changes.
  static constexpr int64_t kBlinkDurationMs = 30000;
  static constexpr int64_t kBlinkPeriodMs = 1000;
  static constexpr int64_t kMaxBlinkChanges = 4;
  // The most readings a logged ramp may have; a count above it is refused.
  static constexpr int32_t kMaxLoggedReadings = 100000;

  CAL_PlaceSensor();
  ~CAL_PlaceSensor() override;

  // Puts the wizard window on the display being calibrated, loads the
  // pictures, fills the backlight line, sets the full-calibration flag of a
  // one-click run; for a projector shows its set-up picture, otherwise the
  // placement picture with its blinking and queues the notices.
  void OnSetActive() override;
  // Stops the blinking and hides the hint, then, unless the page is left
  // through the wizard's shortcuts, runs the track's measuring with the
  // display kept awake: the check (track 5), profiling (track 4) or the
  // calibration, which may save a one-click run's profile itself. A run
  // that did not complete presses the wizard's Back button, after making
  // the matching's main display current again in the matching track.
  // Always True.
  bool OnKillActive() override;

  // Starts the blinking afresh: `durationMs` at most, one step every
  // `periodMs`. A blink timer of an earlier start no longer fires.
  void StartBlinking(int64_t durationMs, int64_t periodMs);
  // Ends the blinking on the arrows picture; nothing without a blink timer.
  void StopBlinking();
  // One blinking step (its errors are dropped).
  void OnTimer();
  void PerformAction() override { OnTimer(); }

  // The backlight line: "Backlight: " and the entry of the display record's
  // backlight in the backlight list; hidden when the record's code has no
  // list position.
  void SetDisplayTech();

  // Appends "profile" and the readings of the display's uncorrected blue
  // ramp to the uncorrected-data log.
  static void LogReading(const plugins::Lumtra& gamma);
  // The same from any ramp source, called first without and then with a
  // buffer. The buffer is sized from the first count; a negative count
  // writes nothing; a count above kMaxLoggedReadings, or a second count
  // above the first, is refused (false, nothing written).
  using RampReader = std::function<void(int32_t& count, int32_t& time, plugins::XYZColor* ramp)>;
  static bool LogRamp(const RampReader& read);
  // X, Y and Z with four decimals and "." whatever the locale, joined by ",".
  static std::string XYZ2Str(const plugins::XYZColor& color);

  // The measuring runs the page starts ("Validate", "Profile",
  // "PreCalibrate", "CalibrateAndProfile", "CalibrateOnly", with their two
  // arguments, 0 where a run takes fewer); each answers the run's status,
  // 1 completed. Unset, the application's runs in their measuring windows.
  using RunStarter = std::function<int64_t(const std::string& run, int64_t first, int64_t second)>;
  static inline RunStarter startRun;

  fw::Picture mPlaceSensor;
  fw::Picture mPlaceSensorArrows;
  std::unique_ptr<fw::Timer> mTimer;
  int64_t mBlinkCount = 0;
  int64_t mLastState = 0;
  int64_t mFinishBlinking = 0;  // ticks
  int mPlaceTavrelCanvasLeft = 0;
  int mPlaceTavrelCanvasTop = 0;
  int64_t mCalStat = 0;

  fw::Label& ScreenTitle() const { return *ScreenTitle_; }
  HelpCanvas& PlaceTavrelCanvas() const { return *PlaceTavrelCanvas_; }
  fw::Label& Message() const { return *Message_; }
  fw::Label& BeforeYouBegin() const { return *BeforeYouBegin_; }
  fw::Label& m_DisplayTech() const { return *m_DisplayTech_; }
  HelpCanvas& PlaceProjectorCanvas() const { return *PlaceProjectorCanvas_; }
  fw::Label& Message1() const { return *Message1_; }

 protected:
  void Event_Opening() override;

 private:
  void Event_OnButtonClick(bool& handled, Enums::ButtonClickType type);
  // The runs of OnKillActive; each true when its run completed.
  bool RunCheck();
  bool RunProfiling();
  bool RunCalibration(uint32_t displayID, const fw::Date& start);
  // The one-click save without a name prompt; stamps only a written profile.
  void SaveOneClickProfile(const fw::Date& start);
  void PressBack();
  void RedrawOverlays();

 private:
  void Layout();
  void CreateControls();
  fw::Label* ScreenTitle_ = nullptr;
  HelpCanvas* PlaceTavrelCanvas_ = nullptr;
  fw::Label* Message_ = nullptr;
  fw::Label* BeforeYouBegin_ = nullptr;
  fw::Label* m_DisplayTech_ = nullptr;
  HelpCanvas* PlaceProjectorCanvas_ = nullptr;
  fw::Label* Message1_ = nullptr;
};
