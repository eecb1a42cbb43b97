/*
 * Turns the positions of four tuning sliders into changes of a display's lookup table and keeps
 * track of what is unsaved. Update reads the stored tuning through a tuner made by the factory,
 * SliderChanged converts a move into adjustments and loads them, and Save and Reset write the
 * tuning to the profile or take it out. The state exists twice: the live positions and
 * adjustments, and a parked copy that holds the tuning while the uncalibrated view shows neutral
 * sliders. Before Open, parking does nothing and a change of view only stores its flag.
 */
#include "viewprofile/viewProfileTuneModel.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "colorsync/icc.h"
#include "fw/format.h"
#include "globals/Globals.h"
#include "graffiti/colors.h"
#include "icc/ICCSupport.h"
#include "tune/TavrelTune.h"
#include "tune/TuneSliders.h"

namespace {

class TavrelTuneDisplay : public TuneDisplay {
 public:
  void InitFromProfile(const plugins::Lumtra& display) override { tune_.InitFromProfile(display); }
  double GetGammaMin() const override { return tune_.GetGammaMin(); }
  double GetGammaMax() const override { return tune_.GetGammaMax(); }
  void TuneValuesLoad(const plugins::Lumtra& display, std::vector<int64_t>& sliders,
                      std::vector<double>& adjustments) override {
    tune_.TuneValuesLoad(display, sliders, adjustments);
  }
  void AdjustLUT(const plugins::Lumtra& display, const std::vector<double>& adjustments) override {
    tune_.AdjustLUT(display, adjustments);
  }
  void LoadBase(const plugins::Lumtra& display) override { tune_.LoadBase(display); }
  int64_t SaveTuning(const plugins::Lumtra& display, const std::vector<int64_t>& sliders,
                     const std::vector<double>& adjustments) override {
    return tune_.SaveTuning(display, sliders, adjustments);
  }
  int64_t Remove(const plugins::Lumtra& display) override { return TavrelTune::Remove(display); }
  // A signature is built from exactly four characters, so another length answers false at once. A
  // profile that fails to open also counts as lacking the tag.
  bool ProfileHasTag(const plugins::Lumtra& display, const std::string& tag) override {
    if (tag.size() != 4) return false;
    ICCSupport::OpenedProfile profile;
    if (profile.OpenMonitor(display.GetMonitorHandle()) != 0) return false;
    const char code[5] = {tag[0], tag[1], tag[2], tag[3], 0};
    return ICCSupport::ICC_TagExists(profile.get(), colorsync::MakeSignature(code));
  }
  void GammaOn(const plugins::Lumtra& display) override { display.GammaOn(); }
  void GammaOff(const plugins::Lumtra& display) override { display.GammaOff(); }
  void SetLinear(const plugins::Lumtra& display) override { display.SetLinear(); }

 private:
  TavrelTune tune_;
};

}  // namespace

std::unique_ptr<TuneDisplay> MakeTavrelTuneDisplay() { return std::make_unique<TavrelTuneDisplay>(); }

viewProfileTuneModel::viewProfileTuneModel(std::function<std::unique_ptr<TuneDisplay>()> factory)
    : mFactory(std::move(factory)) {}

void viewProfileTuneModel::Open() {
  mPosition = kNeutral;
  mSliderValue = {100, 50, 50, 50};
  // Brightness rests at the top of its range and the other three in the middle, so a maximum of
  // 100 gives 50. canReset compares the live positions with these values.
  mSliderValueReset = {kMaximum[kBrightness], kMaximum[kGamma] / 2, kMaximum[kTemperature] / 2, kMaximum[kTint] / 2};
  mAdjustment = kNeutralAdjustment;
  mAdjustmentReset = kNeutralAdjustment;
  mAdjustmentSave = mAdjustment;
  mOpen = true;
  SlidersSaveOriginal();
}

// Asking for the display is not a plain read: Update reloads the sliders from the profile,
// replaces unsaved moves and raises onChanged.
plugins::Lumtra viewProfileTuneModel::GammaObject() {
  if (mGamma.IsNil()) mGamma = Globals::gGamma;
  Update();
  return mGamma;
}

// A nil display is stored without a refresh, and the next Update then falls back to
// Globals::gGamma.
void viewProfileTuneModel::SetGammaObject(const plugins::Lumtra& display) {
  mGamma = display;
  if (!display.IsNil()) Update();
}

void viewProfileTuneModel::Update() {
  if (mGamma.IsNil()) mGamma = Globals::gGamma;
  // Once open, neutral values are parked first, so TuneValuesLoad starts from them and not from
  // the tuning of the display before.
  SlidersReset(false);
  SlidersSave();
  SlidersSaveOriginal();
  if (mGamma.IsNil()) {
    changed();
    return;
  }
  mTuner = mFactory();
  mTuner->InitFromProfile(mGamma);
  mTuner->TuneValuesLoad(mGamma, mSliderValue, mAdjustmentSave);
  // mAdjustment still holds the neutral values here, so the parked vector is loaded directly;
  // SlidersRestore then makes it the live one.
  load(mAdjustmentSave);
  SlidersRestore();
  SlidersSaveOriginal();
  // Freshly loaded, there is nothing to save.
  mSaveEnabled = false;
  changed();
}

void viewProfileTuneModel::SliderChanged(int index, double value) {
  if (index < 0 || index > 3) return;
  mPosition[static_cast<size_t>(index)] = value;
  // Before a display is given, a moved slider only moves.
  if (!haveDisplay()) {
    changed();
    return;
  }
  switch (index) {
    case kBrightness:
      mAdjustment[0] = TuneSliders::BrightnessFactor(value, kMaximum[kBrightness]);
      apply();
      break;
    case kGamma:
      mAdjustment[1] = TuneSliders::GammaChange(value, mTuner->GetGammaMin(), mTuner->GetGammaMax());
      apply();
      break;
    // Temperature and tint share this branch because the white point depends on both positions.
    default:
      xySlider();
      break;
  }
  valueChanged();
  changed();
}

void viewProfileTuneModel::xySlider() {
  const std::optional<std::array<double, 3>> factors =
      TuneSliders::WhitePointFactors(mPosition[kTemperature], mPosition[kTint]);
  if (!factors) return;
  // The factors take elements 2 to 4, behind brightness at 0 and gamma at 1. Without factors the
  // old ones stay and nothing is loaded.
  for (size_t c = 0; c < 3; ++c) mAdjustment[2 + c] = (*factors)[c];
  apply();
}

void viewProfileTuneModel::apply() {
  if (haveDisplay()) load(mAdjustment);
}

// Dereferences mTuner unchecked, so each caller makes sure first that a tuner and a display exist.
void viewProfileTuneModel::load(const std::vector<double>& adjustments) {
  // The sampled base curves only approximate a one-byte calibration: no
  // tuning shows the calibration itself.
  if (TavrelTune::IsNeutral(adjustments))
    mTuner->LoadBase(mGamma);
  else
    mTuner->AdjustLUT(mGamma, adjustments);
}

viewProfileTuneModel::SaveResult viewProfileTuneModel::Save() {
  if (!haveDisplay() || !mTuner->ProfileHasTag(mGamma, "QRPt")) return SaveResult::kNotOurProfile;
  // The calibrated view saves what the display shows; the uncalibrated one
  // the tuning parked when the view changed (the display shows identity).
  std::vector<int64_t> sliders = mSliderValue;
  std::vector<double> adjustments = mAdjustmentSave;
  if (mShowCalibrated) {
    // Truncation drops the fraction: a slider at 49.9 is saved as 49, while the adjustments keep
    // their full precision.
    for (size_t i = 0; i < 4; ++i) sliders[i] = static_cast<int64_t>(std::trunc(mPosition[i]));
    adjustments = mAdjustment;
  }
  mLastStatus = mTuner->SaveTuning(mGamma, sliders, adjustments);
  // A failure returns before the parked copy, the baseline and mSaveEnabled change, so the moves
  // still count as unsaved.
  if (mLastStatus != 0) return SaveResult::kFailed;
  if (mShowCalibrated) {
    SlidersSave();
    SlidersSaveOriginal();
  } else {
    // The live sliders are neutral in this view, so the baseline has to come from the parked
    // values just saved.
    for (size_t i = 0; i < 4; ++i) mSliderValueOriginal[i] = static_cast<double>(mSliderValue[i]);
  }
  mResetEnabled = canReset();
  mSaveEnabled = false;
  changed();
  return SaveResult::kSaved;
}

int64_t viewProfileTuneModel::Reset() {
  if (mShowCalibrated) {
    SlidersReset(true);
    SlidersSaveOriginal();
  } else {
    // The uncalibrated view keeps the identity in the display: the parked
    // tuning becomes neutral and comes back as such.
    mSliderValue = {100, 50, 50, 50};
    mAdjustmentSave = mAdjustmentReset;
    for (size_t i = 0; i < 4; ++i) mSliderValueOriginal[i] = static_cast<double>(mSliderValue[i]);
  }
  mLastStatus = 0;
  // Removal needs both tags. Without them the sliders are still reset and the status stays 0.
  if (haveDisplay() && mTuner->ProfileHasTag(mGamma, "QRPt") && mTuner->ProfileHasTag(mGamma, "MV00"))
    mLastStatus = mTuner->Remove(mGamma);
  mResetEnabled = canReset();
  mSaveEnabled = false;
  changed();
  return mLastStatus;
}

void viewProfileTuneModel::SetShowCalibrated(bool calibrated) {
  const bool repeated = calibrated == mShowCalibrated;
  mShowCalibrated = calibrated;
  if (!mOpen) return;
  // The same view asked for again (the full-screen proof and the switch both
  // report a change of view) parks nothing and restores nothing: parking the
  // neutral sliders of the uncalibrated view over the tuning would lose it,
  // and restoring would drop the unsaved moves of the calibrated one.
  if (repeated) {
    if (calibrated && !mGamma.IsNil() && mTuner) {
      mTuner->GammaOn(mGamma);
      load(mAdjustment);
    }
    changed();
    return;
  }
  if (calibrated) {
    SlidersRestore();
    if (!mGamma.IsNil() && mTuner) {
      mTuner->GammaOn(mGamma);
      load(mAdjustment);
    }
  } else {
    // Parking has to come before the reset, which would otherwise put neutral values in place of
    // the tuning. The reset gets false because SetLinear loads the table for this view.
    SlidersSave();
    SlidersReset(false);
    if (!mGamma.IsNil() && mTuner) {
      mTuner->GammaOff(mGamma);
      mTuner->SetLinear(mGamma);
    }
  }
  changed();
}

void viewProfileTuneModel::SetCanModify(bool on) {
  mcanModify = on;
  changed();
}

// In the uncalibrated view the live positions are neutral and say nothing about the tuning, so the
// parked values are compared instead.
bool viewProfileTuneModel::isDirty() const {
  if (!mShowCalibrated) {
    for (size_t i = 0; i < 4; ++i)
      if (static_cast<double>(mSliderValue[i]) != mSliderValueOriginal[i]) return true;
    return false;
  }
  return mPosition != mSliderValueOriginal;
}

bool viewProfileTuneModel::canReset() const { return mOpen && mPosition != mSliderValueReset; }

void viewProfileTuneModel::SlidersSaveOriginal() { mSliderValueOriginal = mPosition; }

// Parks whole numbers only: 30.7 is kept as 30 and comes back as 30, but its adjustment returns
// unrounded.
void viewProfileTuneModel::SlidersSave() {
  if (!mOpen) return;
  for (size_t i = 0; i < 4; ++i) mSliderValue[i] = static_cast<int64_t>(std::trunc(mPosition[i]));
  mAdjustmentSave = mAdjustment;
  mResetEnabled = canReset();
}

void viewProfileTuneModel::SlidersRestore() {
  for (size_t i = 0; i < 4; ++i)
    mPosition[i] = std::clamp(static_cast<double>(mSliderValue[i]), kMinimum[i], kMaximum[i]);
  mAdjustment = mAdjustmentSave;
  mResetEnabled = canReset();
}

void viewProfileTuneModel::SlidersReset(bool apply) {
  mAdjustment = mAdjustmentReset;
  mPosition = mSliderValueReset;
  // The parameter hides the method of the same name, hence the explicit this.
  if (apply) this->apply();
  mResetEnabled = canReset();
}

void viewProfileTuneModel::valueChanged() {
  mResetEnabled = canReset();
  mSaveEnabled = true;
}

void viewProfileTuneModel::changed() {
  if (onChanged) onChanged();
}

std::string viewProfileTuneModel::FieldText(double position) { return fw::FormatLocal(position, kFieldPattern); }

std::optional<double> viewProfileTuneModel::ParseFieldText(const std::string& text) {
  // Formatting 0.5 reveals the local decimal mark as the second character, "." from "0.5" or ","
  // from "0,5".
  const std::string mark = fw::FormatLocal(0.5, "0.0").substr(1, 1);
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  if (i < text.size() && text.compare(i, mark.size(), mark) == 0) i += mark.size();
  // Only the beginning is checked: blanks, a sign and a mark may precede the first digit, so "-.5"
  // passes where the mark is a point, while "", "-" and "abc" give nullopt.
  if (i >= text.size() || !std::isdigit(static_cast<unsigned char>(text[i]))) return std::nullopt;
  return fw::ValLocal(text);
}

fw::Color viewProfileTuneModel::FieldTextColor(fw::Color background) {
  return graffiti::GraffitiColors::ComplementReadable(background);
}
