// engine-run's grey list saved as the profile of a display whose channels
// differ in gamma, judged from outside the application: the saved profile's
// table on the same display model, a 17-level grey ramp read with the
// colorimeter. The grey follows the target gamma engine-run was given, and
// without one the settings panel's default entry, 2.2. To a curve file
// (--curve), the grey read at the curve's own points follows the curve.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine_env.h"
#include "globals/Globals.h"
#include "grey_judge.h"
#include "tasks_env.h"

namespace {

using engine_test::EngineTest;

struct GammaCase {
  const char* display;  // the description's "model"
  std::vector<std::string> options;
  double target;
};

// A display whose channels all lie well above the target gamma, unequal,
// with a raised black: the grey solver's straight lines between ramp steps
// stand off its response most.
constexpr const char* kSteepModel =
    R"("model": { "primaries": { "red": [0.640, 0.330], "green": [0.300, 0.600], "blue": [0.150, 0.060] },
                  "white": [0.300, 0.315], "black": 0.3, "peak": 150,
                  "response": { "gamma": 2.4, "blue": { "gamma": 2.6 } } })";

TEST_F(EngineTest, EngineRunGreyListCalibratesToTheTargetGamma) {
  // A display already at the target is left at it; one whose channels
  // differ is brought to the gamma given, and without one to 2.2.
  const GammaCase cases[] = {
      {tasks_test::kQuietModel, {}, 2.2},
      {tasks_test::kTintedModel, {}, 2.2},
      {tasks_test::kTintedModel, {"--gamma", "1.8"}, 1.8},
      {kSteepModel, {}, 2.2},
      {kSteepModel, {"--gamma", "1.8"}, 1.8},
  };
  int run = 0;
  for (const GammaCase& c : cases) {
    SCOPED_TRACE(std::to_string(run) + ": target " + std::to_string(c.target));
    engine_test::World world;
    world.model = c.display;
    StartWorld(world);
    const uint32_t display = Globals::gGamma.GetMonitorHandle();
    plugins::XYZColor white;
    Globals::gGamma.GetTargetWhitePoint(white);

    const std::string dir = folder_ + "/tool-" + std::to_string(run++);
    std::filesystem::create_directories(dir);
    std::ofstream(dir + "/description.json") << world.Description();
    std::vector<std::string> options = c.options;
    options.insert(options.end(), {"--save", "Grey", engine_test::kGreyList});
    int exitStatus = -1;
    const std::vector<std::string> lines = tasks_test::RunTool(dir, options, exitStatus);
    ASSERT_EQ(exitStatus, 0);
    const std::string profile = dir + "/data/icc/Grey.icc";
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "saved Grey 0 " + profile);

    // The saved profile's table on the test's own display of the same model.
    ASSERT_EQ(grey_judge::LoadProfileTable(display, profile), "");
    const std::optional<grey_figures::Figures> judged = grey_judge::JudgeGrey(display, white, c.target);
    ASSERT_TRUE(judged.has_value());
    EXPECT_NEAR(judged->gamma, c.target, 0.02);
    EXPECT_LE(judged->lightnessMean, 0.2);
  }
}

TEST_F(EngineTest, EngineRunCalibratesToACurveFile) {
  // Two curves of 11 points, as the curve editor and curve files give them:
  // the sRGB tone curve, and gamma 2.2 with its middle point raised from
  // 0.218 to 0.28.
  std::vector<double> smooth, bend;
  for (int i = 0; i <= 10; ++i) {
    const double x = i / 10.0;
    smooth.push_back(x <= 0.04045 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4));
    bend.push_back(std::pow(x, 2.2));
  }
  bend[5] = 0.28;
  struct CurveCase {
    const char* name;
    const std::vector<double>* points;
    std::vector<std::string> flow;
    double tolerance;  // the largest |relative luminance - curve| at the inner points
  };
  const CurveCase cases[] = {
      // The grey solver reads the target at its ramp steps and by straight
      // lines between them: every point of the curve is a step.
      {"grey smooth", &smooth, {engine_test::kGreyList}, 0.005},
      {"grey bend", &bend, {engine_test::kGreyList}, 0.005},
      // The grey-balanced solver draws its leading channel as a quartic
      // through black and white, which cannot follow the bend: 0.042 low at
      // 0.5, still above the plain gamma's 0.218 (0.063 low).
      {"grey-balanced bend", &bend, {"--choose", "--gray-balanced", "1"}, 0.045},
  };
  int run = 0;
  for (const CurveCase& c : cases) {
    SCOPED_TRACE(c.name);
    engine_test::World world;
    world.model = kSteepModel;
    StartWorld(world);
    const uint32_t display = Globals::gGamma.GetMonitorHandle();

    const std::string dir = folder_ + "/curve-" + std::to_string(run++);
    std::filesystem::create_directories(dir);
    std::ofstream(dir + "/description.json") << world.Description();
    const std::string curve = dir + "/Target.crv";
    ASSERT_EQ(grey_judge::WriteCurveFile(curve, *c.points), "");
    std::vector<std::string> options = c.flow;
    options.insert(options.end(), {"--curve", curve, "--save", "Curve"});
    int exitStatus = -1;
    const std::vector<std::string> lines = tasks_test::RunTool(dir, options, exitStatus);
    ASSERT_EQ(exitStatus, 0);
    const std::string profile = dir + "/data/icc/Curve.icc";
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "saved Curve 0 " + profile);

    ASSERT_EQ(grey_judge::LoadProfileTable(display, profile), "");
    const std::optional<grey_judge::CurveFigures> judged = grey_judge::JudgeCurve(display, *c.points);
    ASSERT_TRUE(judged.has_value());
    EXPECT_LE(judged->max, c.tolerance) << "at " << judged->drives[judged->worst];
  }
}

}  // namespace
