// The target curve a run calibrates to: built from the target gamma as a
// pick of its entry builds it, unless the curves are a target file's, a
// curve file's or the native response; and built where a calibration window
// makes its task.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine_env.h"
#include "globals/Globals.h"
#include "tasks/CalibrationChoice.h"
#include "tasks/TargetCurve.h"

namespace {

using engine_test::EngineTest;
using Curves = std::vector<std::vector<double>>;

// The three target curves at 256 inputs; none without target curves.
Curves Sampled() {
  Curves curves(3);
  for (int64_t c = 0; c < 3; ++c)
    if (!Globals::gGamma.GetTarget(c, 256, curves[static_cast<size_t>(c)])) return {};
  return curves;
}

// What a pick of the gamma entry gives, on the display object.
Curves Picked(double gamma) {
  target_curve::SetFromGammaEntry(Globals::gGamma, gamma);
  return Sampled();
}

struct Case {
  const char* name;
  std::function<void(const std::string& folder)> prepare;
  bool built;
  // Built: the gamma whose pick the curves equal. Kept: a gamma whose pick
  // would have changed them (0 for none).
  double gamma;
};

TEST_F(EngineTest, ARunsTargetCurveIsBuiltFromTheGammaUnlessAFileGaveIt) {
  const plugins::Lumtra& g = Globals::gGamma;
  const Case cases[] = {
      {"a display never calibrated (the library's 11-point curves)", [](const std::string&) {}, true, 2.2},
      {"a gamma set without its curves (a display kind's defaults)",
       [&](const std::string&) {
         g.SetTargetGammaExt(1.8);
         g.SetTargetGamma(2.4);
       },
       true, 2.4},
      {"a target file's own curves",
       [&](const std::string& folder) {
         plugins::VaridexTarget file = plugins::VaridexTarget::New();
         file.SetFSSpec(folder + "/Coarse.tgt", plugins::VaridexTarget::kPathPOSIX);
         ASSERT_EQ(g.SaveTargetFile(file), 0);
         g.SetTargetGammaExt(1.8);
         plugins::VaridexTarget again = plugins::VaridexTarget::New();
         again.SetFSSpec(folder + "/Coarse.tgt", plugins::VaridexTarget::kPathPOSIX);
         ASSERT_EQ(g.OpenTargetFile(again), 0);
         ASSERT_NEAR(g.GetTargetGamma(), 2.2, 0.01);  // as the file keeps it
       },
       false, 2.2},
      {"a curve file's curves", [&](const std::string&) { g.SetTargetGamma(-1); }, false, 0},
      {"the native response", [&](const std::string&) { g.SetTargetGammaExt(0); }, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartWorld(engine_test::World());
    c.prepare(folder_);
    const Curves before = Sampled();
    EXPECT_EQ(target_curve::BuildForStoredGamma(g), c.built);
    const Curves after = Sampled();
    if (c.built) {
      ASSERT_EQ(after.size(), 3u);
      EXPECT_NE(after, before) << "the curves were not those of the gamma";
      EXPECT_EQ(after, Picked(c.gamma));
    } else {
      EXPECT_EQ(after, before);
      if (c.gamma > 0) {
        EXPECT_NE(after, Picked(c.gamma)) << "the kept curves were the gamma's anyway";
      }
    }
  }
}

TEST_F(EngineTest, TheCalibrationWindowsTaskRunsOnTheGammasCurves) {
  std::string className;
  ASSERT_NE(calibration_choice::ChooseCalibrateTask(false, &className), nullptr);
  const Curves run = Sampled();
  ASSERT_EQ(run.size(), 3u);
  EXPECT_EQ(run, Picked(2.2)) << className;
}

}  // namespace
