// The measurement task that refines a freshly loaded calibration by
// measuring it (task code 99): a grey scale of 17 points is walked from
// white down to level 47, one point per tick; while a grey's chromaticity
// is off the target white's, the red, green and blue table values at that
// point move by small steps, the three tables are rebuilt from their 17
// points by linear interpolation, loaded, and the grey is read again.
// Passes repeat until one changes nothing or the pass limit is reached.
//
// The class also declares the entry point and state of a solver-driven
// refinement (DispatchWithKVD, the mKVD fields); nothing reaches them.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "colour/spline.h"
#include "engine/CoreSample.h"

class CoreIterative : public CoreSample {
 public:
  static constexpr int64_t kNumRefinePoints = 17;
  // The lowest point a pass visits (level 47); points 2, 1 and 0 never.
  static constexpr int64_t kLowestRefinePoint = 3;

  CoreIterative();

  int64_t Dispatch(int64_t& done) override;
  bool HandlesCode(Enums::eCS code) const override;

  // The solver-driven refinement: sets done to 0 and answers 0.
  virtual int64_t DispatchWithKVD(int64_t& done);
  // One step of code 99: one point of the current pass. `done` is True only
  // at the end of the pass that finishes the refinement. 0, or the status of
  // the step's last table read, table load or reading; a failed reading
  // ends the step at once, with nothing stored or loaded after it.
  virtual int64_t RefineCalibration(bool& done);

  // The drive level of point i (trunc(i × 255 / 16)).
  static int64_t RefineLevel(int64_t point);

  // --- the refinement ------------------------------------------------------------------
  int64_t mRefinePoint = 16;
  std::array<std::shared_ptr<Spline>, 3> mLutSpline;  // red, green, blue curves of the pass
  // The display's tables, read at each pass start and as last rebuilt.
  std::vector<uint32_t> mRedLUT{0}, mGrnLUT{0}, mBluLUT{0};
  int64_t mEntryCount = 0;
  std::array<bool, kNumRefinePoints> mPointRefined{};
  std::array<XYZColor, kNumRefinePoints> mAfter{};
  std::array<bool, kNumRefinePoints> mAfterValid{};
  std::array<int64_t, kNumRefinePoints> mLastRedChange{}, mLastGrnChange{}, mLastBluChange{};
  std::array<double, kNumRefinePoints> mLastTargetDiff{};
  int64_t mLutMovement = 0;

  // --- the solver-driven refinement's state (never read or written) ------------------------------
  static constexpr size_t kKVDPoints = 26;
  using KVDArray = std::array<double, kKVDPoints>;
  plugins::Lumtra mCalKVD;  // a CCalKVD object; nil
  double mMeasuredGamma = 0, mKVD_AccumX = 0, mKVD_AccumY = 0, mKVD_AccumZ = 0, mKVD_BestAvgA = 0,
         mKVD_BestAvgB = 0, mKVD_BestAvgDE = 0, mKVD_BestVisAvg = 0, mKVD_CharBlackY = 0, mKVD_CharWhiteY = 0,
         mKVD_WPV_BestDE = 0, mKVD_WP_BestDE = 0;
  int64_t mKVD_BestConvCount = 0, mKVD_GV_Tries = 0, mKVD_Iter = 0, mKVD_PointIndex = 0, mKVD_ReadCount = 0,
          mKVD_StallCount = 0, mKVD_WL_Tries = 0, mKVD_WPV_StallCount = 0, mKVD_WPV_Tries = 0,
          mKVD_WP_StallCount = 0, mKVD_WP_Tries = 0;
  KVDArray mKVD_DA{}, mKVD_DB{}, mKVD_DE{}, mKVD_DL{}, mKVD_GrayV{}, mKVD_MeasX{}, mKVD_MeasY{}, mKVD_MeasZ{},
      mKVD_TargetX{}, mKVD_TargetY{}, mKVD_TargetZ{};

  // Rebuilds the three tables from the curves (entry j the curve at
  // j / (mEntryCount − 1), rounded, halves away from zero). Yields to the
  // event loop after each entry unless `yield` is false.
  void RebuildTables(bool yield = true);

 private:
  // Shows the point's grey on the bound window.
  void ShowRefinePoint(int64_t point);
  // Reads the grey on screen.
  int64_t ReadRefinePoint(XYZColor& reading);
};
