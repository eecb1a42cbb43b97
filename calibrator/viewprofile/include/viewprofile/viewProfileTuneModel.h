// The state of the tune tab without its widgets: the four slider positions
// (index 0 brightness, 1 gamma, 2 white-point temperature, 3 tint), their
// snapshots, the five adjustments handed to the tuning store (brightness
// factor, gamma shift, red, green and blue factors), the calibrated and the
// uncalibrated view, and save, reset and reload. The tab's widgets mirror
// the positions and the button states after every change (onChanged).
//
// The model reaches the display and its profile only through a TuneDisplay,
// one tuning store per reload; the tab's own is TavrelTuneDisplay.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fw/color.h"
#include "globals/PluginClasses.h"

// What the tune tab needs of a display's tuning store and profile.
class TuneDisplay {
 public:
  virtual ~TuneDisplay() = default;
  virtual void InitFromProfile(const plugins::Lumtra& display) = 0;
  virtual double GetGammaMin() const = 0;
  virtual double GetGammaMax() const = 0;
  virtual void TuneValuesLoad(const plugins::Lumtra& display, std::vector<int64_t>& sliders,
                              std::vector<double>& adjustments) = 0;
  virtual void AdjustLUT(const plugins::Lumtra& display, const std::vector<double>& adjustments) = 0;
  // The untuned calibration, entry for entry.
  virtual void LoadBase(const plugins::Lumtra& display) = 0;
  // The tuned table of these adjustments and the values, in one write-back;
  // 0 or the failing status.
  virtual int64_t SaveTuning(const plugins::Lumtra& display, const std::vector<int64_t>& sliders,
                             const std::vector<double>& adjustments) = 0;
  // The 'vcgt' back from 'MV00', 'MV01' deleted; 0 or the failing status.
  virtual int64_t Remove(const plugins::Lumtra& display) = 0;
  // The display's current profile opens and holds this tag.
  virtual bool ProfileHasTag(const plugins::Lumtra& display, const std::string& tag) = 0;
  // The display object's own switches.
  virtual void GammaOn(const plugins::Lumtra& display) = 0;
  virtual void GammaOff(const plugins::Lumtra& display) = 0;
  virtual void SetLinear(const plugins::Lumtra& display) = 0;
};

// The tuning store TavrelTune and the display's profile.
std::unique_ptr<TuneDisplay> MakeTavrelTuneDisplay();

class viewProfileTuneModel {
 public:
  enum Index { kBrightness = 0, kGamma = 1, kTemperature = 2, kTint = 3 };
  static constexpr std::array<double, 4> kMinimum{50, 0, 0, 0};
  static constexpr std::array<double, 4> kMaximum{100, 100, 100, 100};
  static constexpr std::array<double, 4> kNeutral{100, 50, 50, 50};
  static inline const std::vector<double> kNeutralAdjustment{1.0, 0.0, 1.0, 1.0, 1.0};
  // The number pattern of the fields.
  static constexpr const char* kFieldPattern = "+0.0;-0.0";

  enum class SaveResult { kSaved, kNotOurProfile, kFailed };

  // factory makes the tuning store of each reload (the tab's own by default).
  explicit viewProfileTuneModel(std::function<std::unique_ptr<TuneDisplay>()> factory = MakeTavrelTuneDisplay);

  // The tab's opening: neutral positions, adjustments and snapshots. Before
  // it, ShowCalibrated only stores its value and SlidersSave does nothing.
  void Open();
  bool IsOpen() const { return mOpen; }

  // The display; setting a display runs Update. Reading takes gGamma when
  // none was set and reloads.
  plugins::Lumtra GammaObject();
  void SetGammaObject(const plugins::Lumtra& display);
  const plugins::Lumtra& Display() const { return mGamma; }

  // Reloads the stored tuning of the display and applies it.
  void Update();

  // A slider moved to value (its clamped value): the adjustment follows and
  // is applied at once. Without a display or store nothing is applied.
  void SliderChanged(int index, double value);

  // The Save button: with the profile made by this program ("QRPt"), the
  // tuning of the view shown (the parked one while uncalibrated) is written
  // into the profile; the snapshots follow only when the write worked.
  SaveResult Save();
  int64_t LastSaveStatus() const { return mLastStatus; }
  // The Reset button: neutral sliders and table; the profile's tuning is
  // removed when it is one of ours holding "MV00". 0 or the failing status.
  int64_t Reset();

  bool ShowCalibrated() const { return mShowCalibrated; }
  void SetShowCalibrated(bool calibrated);
  bool canModify() const { return mcanModify; }
  void SetCanModify(bool on);

  bool isDirty() const;
  bool canReset() const;
  bool SaveEnabled() const { return mSaveEnabled; }
  bool ResetEnabled() const { return mResetEnabled; }

  double Position(int index) const { return mPosition.at(static_cast<size_t>(index)); }
  const std::vector<double>& Adjustment() const { return mAdjustment; }
  const std::vector<double>& AdjustmentSave() const { return mAdjustmentSave; }
  const std::vector<int64_t>& SliderValue() const { return mSliderValue; }
  const std::array<double, 4>& SliderValueOriginal() const { return mSliderValueOriginal; }

  // A position as a field shows it ("+50.0", the user's decimal mark).
  static std::string FieldText(double position);
  // A field's text as a position: the user's decimal mark, an optional sign;
  // nullopt for text that does not begin with a number.
  static std::optional<double> ParseFieldText(const std::string& text);
  // The field's text colour on a background: white on dark, black otherwise.
  static fw::Color FieldTextColor(fw::Color background);

  // After every change of positions, buttons or view.
  std::function<void()> onChanged;

 private:
  void SlidersSave();
  void SlidersSaveOriginal();
  void SlidersRestore();
  void SlidersReset(bool apply);
  void valueChanged();
  void xySlider();
  void apply();
  // Loads a vector: the untuned calibration itself for the neutral one.
  void load(const std::vector<double>& adjustments);
  bool haveDisplay() const { return !mGamma.IsNil() && mTuner != nullptr; }
  void changed();

  std::function<std::unique_ptr<TuneDisplay>()> mFactory;
  bool mOpen = false;
  std::array<double, 4> mPosition = kNeutral;  // the sliders' positions
  std::vector<int64_t> mSliderValue{100, 50, 50, 50};
  std::array<double, 4> mSliderValueOriginal = kNeutral;
  std::array<double, 4> mSliderValueReset = kNeutral;
  std::vector<double> mAdjustment = kNeutralAdjustment;
  std::vector<double> mAdjustmentReset = kNeutralAdjustment;
  std::vector<double> mAdjustmentSave = kNeutralAdjustment;
  bool mcanModify = true;
  bool mShowCalibrated = false;
  bool mSaveEnabled = false;
  bool mResetEnabled = false;
  int64_t mLastStatus = 0;
  plugins::Lumtra mGamma;
  std::unique_ptr<TuneDisplay> mTuner;
};
