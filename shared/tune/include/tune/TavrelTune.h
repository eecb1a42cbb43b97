// Tuning a calibrated display by eye: brightness, gamma and white point.
//
// A TavrelTune builds three base curves (red, green, blue) from the table the
// display's profile keeps in 'MV00' (InitFromProfile) or from the display's
// current table (InitFromVideo), turns five adjustments into a new table that
// it loads into the display (AdjustLUT), and on saving copies the display's
// table into the profile's 'vcgt' (UpdateMonitorProfileVCGT). The slider
// positions and adjustments are kept in the profile's private tag 'MV01'
// (TuneValuesSave / TuneValuesLoad); Remove puts the 'MV00' table back into
// the 'vcgt' and deletes 'MV01'.
//
// Slider positions: Bright, Gamma, Red, Green (neutral 100, 50, 50, 50).
// Adjustments: brightness factor, gamma shift, red, green and blue factors
// (neutral 1, 0, 1, 1, 1).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "colour/spline.h"

namespace plugins {
class Lumtra;
}

class TavrelTune {
 public:
  TavrelTune();
  virtual ~TavrelTune();

  // Loads the tuned table: the base curves' gamma shifted, scaled by the
  // brightness factor and by each channel's factor, sampled at mEntryCount
  // entries (rounded, kept in 0 … 65535). Nothing is loaded when a channel's
  // last entry is below an eighth of the largest top. fw::NilObjectException
  // before an Init, fw::OutOfBoundsException for fewer than five adjustments.
  virtual void AdjustLUT(const plugins::Lumtra& display, const std::vector<double>& adjustments);
  // Loads the table the base curves were made from, entry for entry: the
  // untuned calibration exactly (the sampled curves of a one-byte table only
  // approximate it). fw::NilObjectException before an Init.
  virtual void LoadBase(const plugins::Lumtra& display);
  // The adjustments are 1, 0, 1, 1, 1 exactly.
  static bool IsNeutral(const std::vector<double>& adjustments);
  virtual double GetGammaMax() const;
  virtual double GetGammaMin() const;
  // Base curves from 'MV00' (the profile's vcgt is copied there first when a
  // profile of this system lacks it); from the display's table when the
  // profile cannot be read.
  virtual void InitFromProfile(const plugins::Lumtra& display);
  // Base curves from the display's current table (plain scale, 17 points).
  virtual void InitFromVideo(const plugins::Lumtra& display);
  // Replaces elements 0 … 3 and 0 … 4 with the stored values (a missing
  // element gets its neutral value); leaves both arrays as they are when the
  // profile has no readable 'MV01'. fw::OutOfBoundsException for arrays
  // shorter than 4 and 5, before anything is read.
  virtual void TuneValuesLoad(const plugins::Lumtra& display, std::vector<int64_t>& sliders,
                              std::vector<double>& adjustments);
  // Writes 'MV01' and writes the profile back; 0 or the first failing
  // status. fw::OutOfBoundsException for arrays shorter than 4 and 5, before
  // anything is written.
  virtual int64_t TuneValuesSave(const plugins::Lumtra& display, const std::vector<int64_t>& sliders,
                                 const std::vector<double>& adjustments);
  // Saves a tuning in one write-back of the display's profile: the 'vcgt'
  // becomes the table AdjustLUT makes of these adjustments (from the base
  // curves, not from the display; the base table itself for the neutral
  // adjustments; at the base's entry count and size) and
  // 'MV01' the positions and adjustments. The profile is untouched on any
  // failure: 0, the first failing status, or kTuningRefused for a vector
  // AdjustLUT would not load. Exceptions as AdjustLUT and TuneValuesSave.
  virtual int64_t SaveTuning(const plugins::Lumtra& display, const std::vector<int64_t>& sliders,
                             const std::vector<double>& adjustments);
  static constexpr int64_t kTuningRefused = 2;

  // Writes the display's current table (plain reader) as the profile's
  // 'vcgt'; nothing is written when the table cannot be read. 0 or the
  // failing status.
  virtual int64_t UpdateMonitorProfileVCGT(const plugins::Lumtra& display);

  // True when the display's profile holds 'MV01'.
  static bool Active(const plugins::Lumtra& display);
  // The text of 'MV01' after its 8-byte header, up to its NUL; "" without one.
  static std::string GetXML(const plugins::Lumtra& display);
  // Restores the 'vcgt' from 'MV00', then deletes 'MV01'; every step runs.
  // 0 or the first failing status.
  static int64_t Remove(const plugins::Lumtra& display);

  int64_t mEntryCount = 0;  // table entries per channel

 private:
  using Curves = std::array<std::shared_ptr<Spline>, 3>;

  static int64_t TuneValuesDelete(const plugins::Lumtra& display);
  // The tuned tables of AdjustLUT; false when a channel ends below an eighth
  // of the largest top (such a table is not loaded).
  bool TunedTables(const std::vector<double>& adjustments, std::array<std::vector<uint32_t>, 3>& table);
  // The base table at mEntryCount entries; false before an Init.
  bool BaseTables(std::array<std::vector<uint32_t>, 3>& table) const;
  // The 'MV01' tag's bytes.
  std::vector<uint8_t> TuneValuesTag(const std::vector<int64_t>& sliders, const std::vector<double>& adjustments) const;
  void Init(const plugins::Lumtra& display, const std::vector<uint32_t>& red, const std::vector<uint32_t>& green,
            const std::vector<uint32_t>& blue);
  void AdjustGamma(Curves& curves, double shift);
  void AdjustBrightness(Curves& curves, double factor);
  void AdjustWhitePoint(Curves& curves, double red, double green, double blue);

  std::array<std::string, 5> mAdjustmentName;
  int64_t mEntrySize = 0;  // bytes per table entry, 1 or 2
  double mGammaMax = 0.0;
  double mGammaMin = 0.0;
  Curves mLutSpline;
  // The table the base curves were made from (unscaled entries), loaded as
  // it is for the neutral adjustments.
  std::array<std::vector<uint32_t>, 3> mBase;
  std::array<std::string, 4> mSliderName;
};
