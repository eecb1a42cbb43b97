// A measuring window without a window: it drives a task exactly as a
// measuring window does (MeasuringRun: the 300 ms timer, one Dispatch a
// tick, the nested-tick guard, Continue, the endings and results) and takes
// the window operations as either form, classic (progress in percent,
// 15-tick settle) or newer (step and count, 8-tick settle). For development
// tools and tests on the virtual hardware.
//
// Its SetColor tells the colorimeter object the colour, publishes the patch
// through the sim's screen sampler on the display being calibrated (so the
// virtual colorimeter there measures it), pauses 2 ticks and logs it. It
// keeps what a window would show: messages, progress, completion, buttons,
// and what the pre-calibration task hands over, as the texts a
// pre-calibration window shows.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/CoreSample.h"
#include "engine/MeasuringRun.h"
#include "engine/PreCalWindow.h"
#include "engine/SampleWindows.h"

class HeadlessHost : public ClassicSampleWindow,
                     public OmbrixSampleWindow,
                     public PreCalWindow,
                     private MeasuringRun::Owner {
 public:
  enum class Form { kClassic, kOmbrix };

  explicit HeadlessHost(Form form = Form::kClassic);
  ~HeadlessHost() override;
  HeadlessHost(const HeadlessHost&) = delete;
  HeadlessHost& operator=(const HeadlessHost&) = delete;

  // Binds the task to this host as a window of its form, with the run
  // variant; the task must outlive the host's run.
  void Bind(CoreSample& task, int64_t variant);
  // Starts the run with one Dispatch, as a window's set-up does, then lets
  // events run while the timer dispatches. Returns once the run has ended
  // (true) or waits for Continue with its timer stopped (false).
  bool Run();
  // Continue: one Dispatch at the user's request, then as Run.
  bool Continue();
  // The user cancels: the timer stops, a waiting reading reads nothing, and
  // the run ends with 2.
  void Cancel();

  bool Ended() const { return run_.Ended(); }
  // 1 completed, 2 cancelled, else the failing status (kEngineFailed for the
  // engine's own failures); 0 while the run goes on.
  int64_t Result() const { return run_.mMsg; }
  int64_t FailingStatus() const { return run_.FailingStatus(); }
  bool TimerRunning() const { return run_.TimerRunning(); }
  MeasuringRun& run() { return run_; }

  // --- what the run showed ------------------------------------------------------------------
  // One entry per patch shown, with the reading taken of it; a patch read
  // again (the white-point iteration) gets one entry per further reading.
  struct LogEntry {
    Enums::eCS code = 0;
    fw::Color patch;
    bool shown = false;  // SetColor showed it (else a further reading)
    bool read = false;
    CoreSample::XYZColor xyz;
    int64_t status = 0;
  };
  std::vector<LogEntry> log;
  size_t Readings() const;
  std::vector<std::string> messages;        // texts of the message line and the patch
  int64_t percent = -1;                     // classic form: the last progress
  int64_t step = -1, count = -1;            // newer form: the last progress
  int completions = 0;                      // CompletedCycle calls
  bool continueEnabled = false;
  bool closed = false;

  // --- the window operations ----------------------------------------------------------------
  void SetColor(fw::Color c) override;
  void SetMessage(int64_t id) override;
  void SetMessage(const std::string& text) override;
  void ProgressBarUpdate(int64_t percent) override;
  void ProgressBarUpdate(int64_t step, int64_t count) override;
  void CompletedCycle() override;
  void EnableButtons() override;
  void DisableButtons() override;
  void StartRepeating() override;
  void StopRepeating() override;
  void ShowHideMouse() override;
  void Close() override;

  // --- the pre-calibration window ------------------------------------------------------------
  // One entry per hand-over, in order: the operation's name and the texts a
  // pre-calibration window shows for it ("DisplayDelta 0.12 Dab").
  std::vector<std::string> preCal;
  bool updateShown = false;
  void ShowUpdateButton() override;
  void DisplayTarget(int64_t kelvin, const XYZColor& white, double luminance) override;
  void DisplayDelta(double deltaE) override;
  void DisplayCurrentReading(const XYZColor& white) override;
  void SetPhosphors(const XYZColor& red, const XYZColor& green, const XYZColor& blue) override;
  void SetTargetWhite(const XYZColor& white) override;
  void SetCurrentWhite(const XYZColor& white) override;
  void SetWithinTolerance(double deltaE) override;
  void RefreshTargetGraphic() override;

 private:
  void CloseForResult(int64_t result) override;
  bool Wait();

  struct Screen;
  Form form_;
  CoreSample* task_ = nullptr;
  std::string line_;  // the message line
  std::shared_ptr<Screen> screen_;
  MeasuringRun run_;
  // Shared by every headless host, as the flag of a window class.
  static inline bool sAllowDispatch = true;
};
