// The measurement task: one object carries one measurement run
// (pre-calibration, calibration, profiling, check) as a list of integer task
// codes and runs one code per call of Dispatch, which its measuring window
// makes on every tick of its 300 ms timer. A step shows a patch and reads
// the colorimeter, checks and files the reading, hands ramps to the display's
// calibration object and loads the correction, iterates the white point, or
// starts and stops the window's timer. Each handler then stays on its code,
// advances, advances and runs the next code at once, completes the run
// (code 29) or fails with a non-zero status.
//
// CoreSample is the root of the task classes: it answers the codes every run
// shares, and each subclass answers its own and hands every other code to
// its base class's Dispatch. The concrete classes fill mTaskList in
// InitTaskList; the window binds the task with FinishCreateSelf.
//
// Everything runs on the main thread. Steps let events run (patch pauses,
// settle waits), so the window keeps a nested tick from dispatching.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/Enums.h"
#include "engine/SampleWindows.h"
#include "fw/color.h"
#include "globals/PluginClasses.h"

// The one status of the engine's own failures: a list the binding refused, an
// exception a step raised, a correction the calibration object refused
// without a status of its own, and a failing status of 1 or 2, which would
// read as a completed or cancelled run. Neither a Part nor a plugin library
// uses this value as a status, so every window and entry point reads it as a
// failed run.
constexpr int64_t kEngineFailed = 8127;
// The window results of a completed and of a cancelled run.
constexpr int64_t kRunCompleted = 1;
constexpr int64_t kRunCancelled = 2;
// The engine's checks: black and white out of range, and the gamut question
// answered No.
constexpr int64_t kSanityCheckFailed = 747;
constexpr int64_t kTechCheckStopped = 767;

class CoreSample {
 public:
  using XYZColor = plugins::XYZColor;

  static constexpr size_t kTaskListSize = 129;  // entries 0 to 128
  static constexpr size_t kCountedTasks = 128;  // entries 0 to 127 are counted
  static constexpr size_t kRampSize = 33;       // entries 0 to 32
  // A sample block: 32 entries of 24 bytes, X, Y, Z as doubles.
  static constexpr size_t kSampleBlockEntries = 32;
  // The steps of a grey ramp handed to the grey solver beside its black: as
  // many as its curves hold (32 entries with the black) less one, so that
  // every tenth of the input range, and with it every point of an 11-point
  // target curve (the curve editor's, a curve file's), is one of the
  // solver's points.
  static constexpr int64_t kGreySolverSteps = 30;

  using TaskList = std::array<Enums::eCS, kTaskListSize>;
  using SampleBlock = std::array<XYZColor, kSampleBlockEntries>;
  using Patches = std::array<fw::Color, kRampSize>;
  using Samples = std::array<XYZColor, kRampSize>;

  CoreSample();
  virtual ~CoreSample();
  CoreSample(const CoreSample&) = delete;
  CoreSample& operator=(const CoreSample&) = delete;

  // --- the run ------------------------------------------------------------------------
  TaskList mTaskList{};
  Enums::eCS mTask = 0;   // the code being run; always mTaskList[mNextTask - 1]
  int64_t mNextTask = 0;  // index of the code after the current one
  double mTotalTasks = 0;  // counted steps of the run (progress total)
  double mTaskCount = 0;   // counted steps dispatched so far
  // The bound window; at most one is set. The classic one is addressed when
  // set, else the newer one, else window output is dropped.
  ClassicSampleWindow* mDial = nullptr;
  OmbrixSampleWindow* mDialOmbrix = nullptr;

  // --- patches and readings -------------------------------------------------------------
  fw::Color mPatchColor;    // black
  int64_t mDuration = 50;   // reading duration handed to the colorimeter
  int64_t mArrayIndex = 0;  // step of the ramp being measured
  int64_t mSamplesToTake = 15;  // index of a ramp's last step: 7 or 15
  Patches mRedPatches{}, mGrnPatches{}, mBluPatches{}, mGraPatches{};
  Samples mRedSamples{}, mGrnSamples{}, mBluSamples{}, mGraSamples{};
  XYZColor mBlackPoint, mGrayPoint, mWhitePoint, mSaveWhite;
  XYZColor mRedPhosphor, mGrnPhosphor, mBluPhosphor;
  XYZColor mReading;  // the last reading
  double mCount = 0;  // luminance output of the last reading (0: colour readings)

  // --- lookup tables and iteration ---------------------------------------------------------
  std::vector<uint32_t> LUTred, LUTgrn, LUTblu;  // a copy of the display's table
  int64_t mLUTEntryCount = 0;
  int64_t mIterCount = 0;  // shared by every iteration of the run; code 84 resets it

  // --- virtual operations, in the order of their slots ---------------------------------------

  // Moves the three channel maxima (1/255 units) one white-point step.
  virtual void Adjust_xy(int64_t& r, int64_t& g, int64_t& b, bool xLow, bool xHigh, bool yLow, bool yHigh,
                         int64_t stepX, int64_t stepY);
  // Hook: whether the black luminance is being set (False here).
  virtual bool BlackLum();
  // Replaces the grey ramp by an ideal power curve through the measured
  // white; a ramp that gives no finite gamma is left as measured.
  virtual void CalcSamplesAsGamma();
  // Hook: a button check during luminance steps (nothing here).
  virtual void CheckButtonHit();
  // The list-building filter: False with keepAll, else True for 105, False
  // for 106, `skipping` for any other code.
  virtual bool CheckSkip(Enums::eCS code, bool skipping, bool keepAll);
  // Runs the current code; `done` is 1 when the run is complete. 0 when the
  // step succeeded or has not finished, else the failing status.
  virtual int64_t Dispatch(int64_t& done);
  // Code 57: the grey correction, loaded, stamped and recorded in the
  // history. 0, or the calibration object's failing status (kEngineFailed
  // for its silent refusal, which the engine reports).
  virtual int64_t DownloadCorrection();
  // Code 58: the white-point-only correction. 0 or the failing status.
  virtual int64_t DownloadCorrectionWP();
  // Binds the task to a window, fills and counts the list and takes code 0.
  // A list without a 29 in entries 0 to 127, or with a code before its 29
  // that no class of the task answers, is refused: the first Dispatch then
  // shows why and ends the run with kEngineFailed.
  void FinishCreateSelf(ClassicSampleWindow* dialog, int64_t variant);
  void FinishCreateSelf(OmbrixSampleWindow* dialog, int64_t variant);
  // Fills mTaskList for the run variant; nothing here.
  virtual void InitTaskList(int64_t variant);
  // One white-point iteration (code 77); done 1 when finished. 0, or the
  // status of a failed table read or reading (nothing is stored then).
  virtual int64_t IterateWP(bool refineCorrection, int64_t& done);
  // Hook: a luminance reading (0 and nothing here); kRunCancelled when the
  // quit ended its settle wait (nothing was read).
  virtual int64_t MeasureLuminance(double& luminance);
  // Hook: a refresh measurement (0 and nothing here).
  virtual int64_t MeasureRefresh();
  // Lets the patch settle and reads it; 0 or the colorimeter's status.
  virtual int64_t ReadPatch(int64_t readXYZ, int64_t readLuminance, XYZColor& xyz, double& luminance,
                            bool projector);
  // 0, or 747 when the white is too dark or the contrast too low.
  virtual int64_t SanityCheck(XYZColor black, XYZColor white);
  // Code 67: the corrected readings and grey ramp to the calibration object.
  virtual void SetCorrected();
  virtual void SetDurationBlu();
  virtual void SetDurationGra();
  virtual void SetDurationGrn();
  virtual void SetDurationRed();
  virtual void SetMessage(int64_t id);
  virtual void SetMessage(const std::string& text);
  // Clears the message, sets the patch colour and duration of the current
  // code and shows the colour.
  virtual void SetMessageAndColor();
  // Code 95: the uncorrected readings to the calibration object.
  virtual void SetUncorrRGBBlaGraWhi();
  // Hook of the luminance task (nothing here).
  virtual void SetWhiteLuminanceInit(bool first, bool second);
  // Files mReading where the current code says.
  virtual void StoreReading();
  // 0, or 767 when the user stops at the gamut question.
  virtual int64_t TechCheck(XYZColor red, XYZColor green, XYZColor blue, XYZColor white);
  // Counts a measuring code and updates the window's progress.
  virtual void UpdateProgress();

  // Whether the task's class chain answers the code. Each subclass adds its
  // own codes and asks its base class for the rest.
  virtual bool HandlesCode(Enums::eCS code) const;

  // --- shared members --------------------------------------------------------------------
  // Direction codes of the iteration log: ",xLo"/",xHi"/",xOK" then
  // ",yLo"/",yHi"/",yOK" (and ",lumLo"/",lumHi"/",lumOK").
  static std::string CS_EncodeWP(bool xLow, bool xHigh, bool yLow, bool yHigh);
  static std::string CS_EncodeWPWL(bool xLow, bool xHigh, bool yLow, bool yHigh, bool lumLow, bool lumHigh);
  // The white the iterations aim at: the display's uncorrected white for a
  // native-white target (kelvin -1), else the target white point.
  static XYZColor TargetWhite();
  // The iteration log's writer: no iteration log is written.
  static void CS_LogWrite(const std::string& line);
  // Sets the colorimeter mode (App::m_displayType and the record's
  // "SensorMode") from the display record's "Backlight".
  static void ResetCalibrationTX();

  // --- the window's side --------------------------------------------------------------------
  // The window is cancelling the run: a reading waiting for its patch to
  // settle ends without reading, and nothing further is read or loaded.
  void Cancel() { mCancelled = true; }
  bool Cancelled() const { return mCancelled; }

  // Told after every colorimeter reading: the code, the patch colour shown,
  // the reading and its status. For the tools and tests that log a run.
  struct Reading {
    Enums::eCS code;
    fw::Color patch;
    XYZColor xyz;
    int64_t status;
  };
  std::function<void(const Reading&)> mReadingObserver;

  // Why the binding refused the list; "" for an accepted list.
  const std::string& Refusal() const { return mRefusal; }

 protected:
  // The status of a correction the calibration object loaded: 0, its own
  // failing status (it has reported it), or kEngineFailed for the refusal
  // of a solver that lacks the ramps it needs (1), reported here naming
  // `routine`. A step that gets a non-zero status loads nothing further and
  // records nothing.
  static int64_t CorrectionStatus(int64_t status, const char* routine);
  // The loaded correction's end: the loader's status through
  // CorrectionStatus; on success the calibration is stamped and recorded in
  // the history with the grey ramp, and with the colour ramps when asked.
  int64_t RecordCorrection(int64_t loaderStatus, const char* routine, bool colourRamps);
  // Steps 0 to `last` of a ramp as a sample block (the rest zero).
  // fw::OutOfBoundsException for a ramp that does not fit one.
  static SampleBlock MakeSampleBlock(const Samples& samples, int64_t last);
  // The grey ramp's steps 0 to `last`, measured at the drives of `patches`
  // above `black`, as the block the grey solver takes: kGreySolverSteps
  // steps, step i at the drive it stands for there, 255 (i + 1) /
  // kGreySolverSteps, read along the power curve through the measured steps
  // around it; `handedLast` receives the index of its last step. The
  // ramp as measured (`handedLast` = `last`) when its drives do not rise
  // from above 0. fw::OutOfBoundsException for a ramp that does not fit a
  // block.
  static SampleBlock GreyBlockAtSolverDrives(const Samples& samples, const Patches& patches, int64_t last,
                                             const XYZColor& black, int64_t& handedLast);
  // The engine's advance: the code at mNextTask becomes current.
  // fw::OutOfBoundsException, with nothing changed, past entry 127.
  void Advance();
  // Advance, then run the new code through the whole class chain.
  int64_t AdvanceAndChain(int64_t& done);
  // The window addressed: the classic one when bound, else the newer one.
  SampleWindowOperations* Window() const;
  // The ramp drive level of step i for the current mSamplesToTake.
  int64_t RampLevel(int64_t i) const;

 private:
  void Bind(int64_t variant);
  int64_t RunStart(int64_t& done);
  int64_t MeasurePatch(bool ramp);
  int64_t ReadLUT();
  int64_t WriteLUT();
  // The uncorrected black, mid grey, white and primaries to the calibration
  // object.
  void StoreUncorrected();
  bool mCancelled = false;
  std::string mRefusal;
};
