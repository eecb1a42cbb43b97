// The tune tab's state without widgets: the slider arithmetic, the
// snapshots through save, reset and the uncalibrated view, the field texts,
// and what reaches the tuning store (a recording fake).
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "fw/format.h"
#include "globals/Globals.h"
#include "icc_env.h"
#include "tune/TuneSliders.h"
#include "viewprofile/viewProfileTuneModel.h"

namespace {

using Model = viewProfileTuneModel;

// The store's calls, by name, and the profile it stands for.
struct Record {
  // Holds the names of the calls that act on the display or profile, in order. The gamma bounds
  // and tag queries are not logged, so exact comparisons can ignore them.
  std::vector<std::string> calls;
  // One entry for each adjustment sent to the display, with the newest at the back.
  std::vector<std::vector<double>> applied;
  std::vector<std::vector<int64_t>> savedSliders;
  std::vector<std::vector<double>> savedAdjustments;
  // The answers to the two tag queries: "QRPt" decides whether the profile counts as this
  // program's own, "MV00" whether there is something to restore from.
  bool ours = true, hasMV00 = true;
  // Any value other than 0 makes the next saves fail with that status.
  int64_t saveStatus = 0;
  double gammaMin = 1.0, gammaMax = 2.2;
  std::vector<int64_t> storedSliders;       // "MV01" when not empty
  std::vector<double> storedAdjustments;
};

// Keeps its state in a Record held by reference, because the model owns the store and the test
// needs to read the results from outside.
class FakeStore : public TuneDisplay {
 public:
  explicit FakeStore(Record& r) : r_(r) {}
  void InitFromProfile(const plugins::Lumtra&) override { r_.calls.push_back("InitFromProfile"); }
  double GetGammaMin() const override { return r_.gammaMin; }
  double GetGammaMax() const override { return r_.gammaMax; }
  // With nothing stored, both vectors are left as the caller passed them, so the model's defaults
  // survive.
  void TuneValuesLoad(const plugins::Lumtra&, std::vector<int64_t>& s, std::vector<double>& a) override {
    r_.calls.push_back("TuneValuesLoad");
    if (!r_.storedSliders.empty()) s = r_.storedSliders, a = r_.storedAdjustments;
  }
  void AdjustLUT(const plugins::Lumtra&, const std::vector<double>& a) override {
    r_.calls.push_back("AdjustLUT");
    r_.applied.push_back(a);
  }
  // Logged as a neutral adjustment, so a test can read what the display shows from the last
  // applied entry whichever call set it.
  void LoadBase(const plugins::Lumtra&) override {
    r_.calls.push_back("LoadBase");
    r_.applied.push_back(viewProfileTuneModel::kNeutralAdjustment);
  }
  // The call is logged before the status check: a failed save shows up in the calls but leaves the
  // saved and stored values alone.
  int64_t SaveTuning(const plugins::Lumtra&, const std::vector<int64_t>& s, const std::vector<double>& a) override {
    r_.calls.push_back("SaveTuning");
    if (r_.saveStatus != 0) return r_.saveStatus;
    r_.savedSliders.push_back(s);
    r_.savedAdjustments.push_back(a);
    r_.storedSliders = s;
    r_.storedAdjustments = a;
    return 0;
  }
  // Clearing the sliders is enough, since loading looks at them to decide whether anything is
  // stored.
  int64_t Remove(const plugins::Lumtra&) override {
    r_.calls.push_back("Remove");
    r_.storedSliders.clear();
    return 0;
  }
  bool ProfileHasTag(const plugins::Lumtra&, const std::string& tag) override {
    return tag == "QRPt" ? r_.ours : tag == "MV00" ? r_.hasMV00 : false;
  }
  void GammaOn(const plugins::Lumtra&) override { r_.calls.push_back("GammaOn"); }
  void GammaOff(const plugins::Lumtra&) override { r_.calls.push_back("GammaOff"); }
  void SetLinear(const plugins::Lumtra&) override { r_.calls.push_back("SetLinear"); }

 private:
  Record& r_;
};

class TuneModel : public ::testing::Test {
 protected:
  // Opens the model but gives it no display yet; tests that need one call Given.
  void SetUp() override {
    display = world.Display(1);
    ASSERT_FALSE(display.IsNil());
    model.Open();
  }
  // Undoes the German locale of the field text test, also when that test stops early.
  void TearDown() override { fw::SetUserLocale(""); }
  void Given() {
    model.SetGammaObject(display);
    // As the stage does each time it is shown: the tab is made uncalibrated
    // and is switched to the calibrated view after its display is given.
    model.SetShowCalibrated(true);
    // Forgets the calls made while setting up, so a test's first entry comes from its own first
    // action.
    record.calls.clear();
    record.applied.clear();
  }

  icc_test::World world{{{1, 256, ""}}};
  plugins::Lumtra display;
  Record record;
  // The factory writes to the record through this fixture. The record is declared before the model
  // and so is destroyed after it.
  Model model{[this] { return std::make_unique<FakeStore>(record); }};
};

TEST_F(TuneModel, WhitePointFactors) {
  // Position 50 is neutral on both sliders and gives 1, 1, 1. Moving away lowers some factors and
  // leaves the largest at 1: temperature 100 gives 1, 0.871, 0.871.
  const struct {
    double temperature, tint, red, green, blue;
  } cases[] = {
      {50, 50, 1, 1, 1},           {100, 50, 1, 0.871, 0.871}, {0, 50, 0.860, 1, 0.9997},
      {50, 100, 0.917, 1, 0.911},  {50, 0, 0.993, 0.909, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.temperature << " " << c.tint);
    const auto f = TuneSliders::WhitePointFactors(c.temperature, c.tint);
    ASSERT_TRUE(f);
    EXPECT_NEAR((*f)[0], c.red, 0.0015);
    EXPECT_NEAR((*f)[1], c.green, 0.0015);
    EXPECT_NEAR((*f)[2], c.blue, 0.0015);
    // Compared exactly, unlike the factors above, which have a tolerance.
    EXPECT_EQ(std::max({(*f)[0], (*f)[1], (*f)[2]}), 1.0) << "the largest is exactly 1";
  }
  // Through the model: a moved white-point slider writes entries 2 … 4 and applies them.
  Given();
  model.SliderChanged(Model::kTemperature, 100);
  // One slider move leads to one applied adjustment.
  ASSERT_EQ(record.applied.size(), 1u);
  EXPECT_EQ(record.applied[0][2], 1.0);
  EXPECT_NEAR(record.applied[0][3], 0.871, 0.0015);
  EXPECT_EQ(record.applied[0][0], 1.0) << "brightness untouched";
}

TEST_F(TuneModel, GammaAndBrightness) {
  // Each half is linear around 50. With bounds 1.0 and 2.2, the left half moves 0.005 per step, so
  // 25 gives -0.125, and the right half 0.018 per step, so 75 gives 0.45. Lowering the minimum to
  // 0.3 flattens the left half and leaves the right end at 0.9.
  const struct {
    double min, max, position, change;
  } gamma[] = {
      {1.0, 2.2, 0, -0.25}, {1.0, 2.2, 25, -0.125}, {1.0, 2.2, 50, 0}, {1.0, 2.2, 75, 0.45}, {1.0, 2.2, 100, 0.9},
      // A lower bound below 0.5: the left half never raises the gamma.
      {0.3, 2.2, 0, 0}, {0.3, 2.2, 25, 0}, {0.3, 2.2, 100, 0.9},
  };
  for (const auto& c : gamma) {
    SCOPED_TRACE(testing::Message() << c.min << " " << c.position);
    EXPECT_DOUBLE_EQ(TuneSliders::GammaChange(c.position, c.min, c.max), c.change);
  }
  // The factor is the position divided by the maximum, 50 / 100 = 0.5, so full brightness is the
  // neutral end of this slider.
  EXPECT_EQ(TuneSliders::BrightnessFactor(50, 100), 0.5);
  EXPECT_EQ(TuneSliders::BrightnessFactor(75, 100), 0.75);

  record.gammaMin = 1.0;
  Given();
  model.SliderChanged(Model::kGamma, 75);
  model.SliderChanged(Model::kBrightness, 75);
  ASSERT_EQ(record.applied.size(), 2u);
  // The second entry holds both changes: a slider move rewrites its own part of the adjustment and
  // keeps the rest. Index 0 is the brightness, index 1 the gamma change.
  EXPECT_DOUBLE_EQ(record.applied[1][1], 0.45);
  EXPECT_EQ(record.applied[1][0], 0.75);
}

// The model is open but has no display, so a slider event must neither reach the store nor alter
// the adjustment.
TEST_F(TuneModel, EventsBeforeADisplayApplyNothing) {
  model.SliderChanged(Model::kGamma, 30);
  EXPECT_TRUE(record.calls.empty());
  EXPECT_FALSE(model.SaveEnabled());
  EXPECT_EQ(model.Adjustment(), Model::kNeutralAdjustment);
}

TEST_F(TuneModel, SnapshotsThroughSaveResetAndTheUncalibratedView) {
  Given();
  EXPECT_FALSE(model.isDirty());
  EXPECT_FALSE(model.canReset());
  EXPECT_FALSE(model.SaveEnabled());

  // Brightness rests at 100, not 50, so 80 is a change and going back to 100 undoes it.
  model.SliderChanged(Model::kBrightness, 80);
  EXPECT_TRUE(model.isDirty());
  EXPECT_TRUE(model.canReset());
  EXPECT_TRUE(model.SaveEnabled());
  model.SliderChanged(Model::kBrightness, 100);
  EXPECT_FALSE(model.isDirty()) << "moved back";
  EXPECT_TRUE(model.SaveEnabled()) << "Save stays enabled";

  model.SliderChanged(Model::kGamma, 55.5);
  EXPECT_EQ(model.Save(), Model::SaveResult::kSaved);
  // The order is brightness, gamma, temperature, tint. Positions are stored as whole numbers, so
  // 55.5 is cut to 55.
  EXPECT_EQ(record.savedSliders.back(), (std::vector<int64_t>{100, 55, 50, 50}));
  EXPECT_FALSE(model.isDirty()) << "the reference keeps 55.5";
  // The comparison position keeps the fraction; measured against the stored 55, the tab would look
  // dirty right after saving.
  EXPECT_EQ(model.SliderValueOriginal()[Model::kGamma], 55.5);
  EXPECT_FALSE(model.SaveEnabled());
  EXPECT_TRUE(model.ResetEnabled());
  // Reads the tuning back from the store, which moves both the slider and its reference to 55.
  model.Update();
  EXPECT_EQ(model.Position(Model::kGamma), 55) << "reloaded as stored";
  EXPECT_FALSE(model.isDirty());

  // Uncalibrated: the tuning is parked, the sliders neutral, the display linear.
  model.SliderChanged(Model::kTemperature, 70);
  // Taken before the view changes, because the sliders and the adjustment go neutral while
  // uncalibrated.
  const std::vector<double> tuned = model.Adjustment();
  record.calls.clear();
  model.SetShowCalibrated(false);
  EXPECT_EQ(record.calls, (std::vector<std::string>{"GammaOff", "SetLinear"}));
  EXPECT_EQ(model.Position(Model::kTemperature), 50);
  EXPECT_TRUE(model.isDirty()) << "the parked tuning is unsaved";
  record.calls.clear();
  model.SetShowCalibrated(true);
  // Gamma is switched on before the tuning is applied on top of it.
  EXPECT_EQ(record.calls, (std::vector<std::string>{"GammaOn", "AdjustLUT"}));
  EXPECT_EQ(model.Position(Model::kTemperature), 70);
  EXPECT_EQ(model.Adjustment(), tuned);
  EXPECT_EQ(record.applied.back(), tuned);

  // Saved while uncalibrated: the parked tuning, never the neutral one.
  model.SetShowCalibrated(false);
  EXPECT_EQ(model.Save(), Model::SaveResult::kSaved);
  // Temperature 70 comes from the parked tuning, although the slider itself stands at 50 in this
  // view.
  EXPECT_EQ(record.savedSliders.back(), (std::vector<int64_t>{100, 55, 70, 50}));
  EXPECT_EQ(record.savedAdjustments.back(), tuned);
  EXPECT_FALSE(model.isDirty());
  model.SetShowCalibrated(true);
  EXPECT_FALSE(model.isDirty());

  // Reset: neutral, applied, removed from the profile.
  record.calls.clear();
  // Returns the store's status, 0 for success. The neutral state comes from loading the base, not
  // from applying a neutral adjustment.
  EXPECT_EQ(model.Reset(), 0);
  EXPECT_EQ(record.calls, (std::vector<std::string>{"LoadBase", "Remove"})) << "the calibration itself";
  EXPECT_EQ(record.applied.back(), Model::kNeutralAdjustment);
  EXPECT_FALSE(model.isDirty());
  EXPECT_FALSE(model.canReset());
  EXPECT_FALSE(model.SaveEnabled());
  EXPECT_FALSE(model.ResetEnabled());
}

TEST_F(TuneModel, ForeignProfilesAndFailedWritesKeepTheState) {
  Given();
  model.SliderChanged(Model::kTint, 20);
  record.ours = false;
  // The ownership tag is checked when saving, and a foreign profile gets its own result, distinct
  // from a failed write.
  EXPECT_EQ(model.Save(), Model::SaveResult::kNotOurProfile);
  record.ours = true;
  record.saveStatus = -1;
  EXPECT_EQ(model.Save(), Model::SaveResult::kFailed);
  // The store's status is passed on unchanged for the caller to report.
  EXPECT_EQ(model.LastSaveStatus(), -1);
  EXPECT_TRUE(model.isDirty());
  EXPECT_TRUE(model.SaveEnabled());
  // These are the snapshot values, not the current positions: the tint slider is at 20, but the
  // snapshot still says 50.
  EXPECT_EQ(model.SliderValue(), (std::vector<int64_t>{100, 50, 50, 50})) << "no snapshot of an unsaved tuning";

  record.calls.clear();
  record.ours = false;
  // Reset still succeeds on a foreign profile: the display goes back to its base and the removal
  // is skipped.
  EXPECT_EQ(model.Reset(), 0);
  EXPECT_EQ(record.calls, std::vector<std::string>{"LoadBase"}) << "a foreign profile is not written";
  record.ours = true;
  // The profile is the program's own again, but without this tag the removal is skipped too.
  record.hasMV00 = false;
  record.calls.clear();
  model.Reset();
  EXPECT_EQ(record.calls, std::vector<std::string>{"LoadBase"}) << "nothing to restore from";
}

TEST_F(TuneModel, TheSameViewAskedForTwiceKeepsTheTuning) {
  Given();
  model.SliderChanged(Model::kTemperature, 60);
  ASSERT_EQ(model.Save(), Model::SaveResult::kSaved);
  const std::vector<double> tuned = model.Adjustment();

  // The full-screen proof's space bar, then the switch told the same.
  model.SetShowCalibrated(false);
  record.calls.clear();
  // Repeating the request must not park again, or the neutral sliders would overwrite the parked
  // tuning.
  model.SetShowCalibrated(false);
  EXPECT_TRUE(record.calls.empty()) << "the display already shows the identity";
  EXPECT_EQ(model.SliderValue(), (std::vector<int64_t>{100, 50, 60, 50})) << "still parked";
  model.SetShowCalibrated(true);
  EXPECT_EQ(model.Position(Model::kTemperature), 60);
  EXPECT_EQ(model.Adjustment(), tuned);
  EXPECT_EQ(record.applied.back(), tuned);

  // Calibrated twice: the unsaved move stays and stays applied.
  model.SliderChanged(Model::kGamma, 70);
  const std::vector<double> moved = model.Adjustment();
  // The same rule the other way round: with nothing parked, a repeated request must not bring back
  // the saved gamma of 50 over the unsaved 70.
  model.SetShowCalibrated(true);
  EXPECT_EQ(model.Position(Model::kGamma), 70);
  EXPECT_EQ(record.applied.back(), moved);
  EXPECT_TRUE(model.isDirty());
}

TEST_F(TuneModel, ShowCalibratedBeforeOpeningOnlyStores) {
  // A separate model that has not been opened, unlike the fixture's.
  Model fresh{[this] { return std::make_unique<FakeStore>(record); }};
  fresh.SetShowCalibrated(false);
  EXPECT_FALSE(fresh.ShowCalibrated());
  EXPECT_TRUE(record.calls.empty());
  // Brightness is already at its neutral 100 before opening.
  EXPECT_EQ(fresh.Position(Model::kBrightness), 100);
}

TEST_F(TuneModel, FieldTexts) {
  EXPECT_EQ(Model::FieldText(50), "+50.0");
  EXPECT_EQ(Model::FieldText(100), "+100.0");
  EXPECT_EQ(Model::ParseFieldText("+55.5"), 55.5);
  // Parsing does not limit the value to the slider's range; 150 comes back as it is.
  EXPECT_EQ(Model::ParseFieldText("150"), 150);
  EXPECT_EQ(Model::ParseFieldText(".5"), 0.5);
  // Text without a number gives no value instead of 0, which would be a valid position.
  EXPECT_EQ(Model::ParseFieldText("abc"), std::nullopt);
  EXPECT_EQ(Model::ParseFieldText(""), std::nullopt);
  EXPECT_EQ(Model::ParseFieldText("-"), std::nullopt);
  // The text colour follows the background: white on the darker blue, black on the near-white.
  EXPECT_EQ(Model::FieldTextColor(fw::ColorFromHex(0x276EBE)), fw::ColorFromHex(0xFFFFFF));
  EXPECT_EQ(Model::FieldTextColor(fw::ColorFromHex(0xFEFEFE)), fw::ColorFromHex(0x000000));
  // The decimal mark follows the user locale in both directions, so the comma is written and also
  // read back.
  fw::SetUserLocale("de_DE");
  EXPECT_EQ(Model::FieldText(50), "+50,0");
  EXPECT_EQ(Model::ParseFieldText("+50,5"), 50.5);
}

}  // namespace
