/*
 * Checks the numbers the simulated display yields: a drawn colour passes through the loaded table,
 * the response model, the controls and the place on the screen to a measured XYZ value. The
 * fixture installs a one-display description and a sampler that reports whatever colour the test
 * last put in drawn, and the tests compare MeasureAt with figures worked out by hand. Description,
 * sampler, controls and simulated time are held by the sim for the whole process, so a test calls
 * Use() first and TearDown resets the sim. A second group feeds faulty uniformity grids to the
 * parser.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "sim/json_reader.h"
#include "sim/sim.h"

namespace {

class ModelTest : public ::testing::Test {
 protected:
  // Both extras are spliced into JSON text and must begin with a comma: displayExtra lands inside
  // the display object, topExtra after the displays array.
  void Use(const std::string& displayExtra, const std::string& topExtra = "") {
    sim::UseDescription(sim::ParseDescription(
        R"({"displays": [{"id": 1, "bounds": {"width": 800, "height": 600})" + displayExtra +
            "}]" + topExtra + "}",
        "model.json", ""));
    // The sampler reads drawn when a measurement is made, so a test can change the colour after
    // Use() without installing anything again. It holds this, and so must not be called once the
    // fixture is gone.
    sim::SetScreenSampler([this](uint32_t, double x, double y) {
      lastX = x;
      lastY = y;
      return drawn;
    });
  }
  // Measures the luminance at the centre of the 800 × 600 display. The colour stays in drawn
  // afterwards, so a following direct MeasureAt sees it too.
  double Y(uint8_t r, uint8_t g, uint8_t b) {
    drawn = {r, g, b};
    return sim::MeasureAt(1, 400, 300).Y;
  }
  void TearDown() override { sim::Reset(); }

  sim::Rgb8 drawn;
  double lastX = -1, lastY = -1;
};

TEST_F(ModelTest, GammaDisplayWithIdentityTable) {
  // Luminance is peak × drive^gamma plus black: white gives 100 + 0.5, and 128 gives about 21.95 +
  // 0.5.
  Use(R"(, "model": {"black": 0.5, "peak": 100, "response": {"gamma": 2.2}})");
  // The table holds float32 entries: the drive of 128 is 128/255 to about 1e-7.
  EXPECT_NEAR(Y(128, 128, 128), 100 * std::pow(128 / 255.0, 2.2) + 0.5, 1e-4);
  EXPECT_NEAR(Y(0, 0, 0), 0.5, 1e-12);
  EXPECT_NEAR(Y(255, 255, 255), 100.5, 1e-9);
  EXPECT_DOUBLE_EQ(lastX, 400);  // the sampler is asked for the sensor's place
  EXPECT_DOUBLE_EQ(lastY, 300);
  // The sampler in use can be wrapped and put back.
  const sim::ScreenSampler inner = sim::CurrentScreenSampler();
  ASSERT_TRUE(inner);
  int asked = 0;
  // Counts the call, then passes it on. The lambda refers to locals of this test, so the inner
  // sampler has to be put back before they go out of scope.
  sim::SetScreenSampler([&](uint32_t d, double x, double y) { return ++asked, inner(d, x, y); });
  EXPECT_NEAR(Y(0, 0, 0), 0.5, 1e-12);
  EXPECT_EQ(asked, 1);
  sim::SetScreenSampler(inner);
  drawn = {255, 255, 255};
  sim::Xyz w = sim::MeasureAt(1, 400, 300);
  // Chromaticity is each component's share of the sum. It meets the white point to 1e-9 with the
  // black of 0.5 included, so black carries the same chromaticity as white.
  double sum = w.X + w.Y + w.Z;
  EXPECT_NEAR(w.X / sum, 0.3127, 1e-9);
  EXPECT_NEAR(w.Y / sum, 0.3290, 1e-9);
}

TEST_F(ModelTest, The1024IdentityTableGivesTheSameResponse) {
  // No response is given, so the default gamma of 2.2 applies. Code 128 falls between table
  // entries 513 and 514 (128 / 255 × 1023 ≈ 513.5), and taking the nearest entry would miss the
  // tolerance.
  Use(R"(, "capacity": 1024, "model": {"black": 0.5, "peak": 100})");
  EXPECT_NEAR(Y(128, 128, 128), 100 * std::pow(128 / 255.0, 2.2) + 0.5, 1e-6);
}

TEST_F(ModelTest, TheLoadedTableComesBeforeTheModel) {
  Use(R"(, "model": {"black": 0, "peak": 100})");
  std::vector<float> half(256);
  // Ends at 0.5 for code 255, so full white drives the model at one half and yields 100 × 0.5^2.2,
  // about 21.8.
  for (int i = 0; i < 256; ++i) half[i] = static_cast<float>(i / 255.0 * 0.5);
  ASSERT_TRUE(sim::SetTable(1, half, half, half));
  EXPECT_NEAR(Y(255, 255, 255), 100 * std::pow(0.5, 2.2), 1e-5);
  std::vector<float> wrongSize(1024);
  // The table's length must equal the display's capacity, 256 by default; 1024 entries are
  // refused.
  EXPECT_FALSE(sim::SetTable(1, wrongSize, wrongSize, wrongSize));
}

TEST_F(ModelTest, PrimariesChannelsAddUpWithoutInteraction) {
  // Black is 0 because three separate measurements would otherwise count it three times against
  // once for white.
  Use(R"(, "model": {"black": 0, "peak": 100, "primaries": {"red": [0.64, 0.33], "green": [0.3, 0.6], "blue": [0.15, 0.06]}})");
  drawn = {255, 0, 0};
  sim::Xyz red = sim::MeasureAt(1, 1, 1);
  EXPECT_NEAR(red.X / (red.X + red.Y + red.Z), 0.64, 1e-9);
  double sum = Y(255, 0, 0) + Y(0, 255, 0) + Y(0, 0, 255);
  EXPECT_NEAR(sum, Y(255, 255, 255), 1e-9);
}

TEST_F(ModelTest, InteractionLowersMixedColours) {
  Use(R"(, "model": {"black": 0, "peak": 100, "interaction": 0.1})");
  double sum = Y(255, 0, 0) + Y(0, 255, 0) + Y(0, 0, 255);
  EXPECT_LT(Y(255, 255, 255), sum * 0.95);
  // An interaction of 0.1 leaves white at nine tenths of its three channels' sum.
  EXPECT_NEAR(Y(255, 255, 255), sum * 0.9, 1e-9);
}

TEST_F(ModelTest, SampledCurveReplacesTheGamma) {
  // The three samples stand at drives 0, 0.5 and 1 and lie on a straight line, so 51 / 255 = 0.2
  // gives 0.2 of full green. The gamma would give about 0.029, which is what red, without a curve,
  // still follows.
  Use(R"(, "model": {"black": 0, "peak": 100, "response": {"gamma": 2.2, "green": {"curve": [0, 0.5, 1]}}})");
  double green = Y(0, 255, 0);
  EXPECT_NEAR(Y(0, 51, 0), green * 0.2, 1e-5);  // drive 0.2 on the first segment
  EXPECT_NEAR(Y(51, 0, 0), Y(255, 0, 0) * std::pow(0.2, 2.2), 1e-5);
}

TEST_F(ModelTest, ControlsAndPresets) {
  Use(R"(, "model": {"black": 1, "peak": 100},
          "presets": {"warm": {"white": [0.3457, 0.3585], "gains": [100, 90, 80]}})");
  // 101, peak plus black. Brightness scales both, so 50 gives 50.5; contrast scales the peak alone
  // and gives 50 + 1.
  double full = Y(255, 255, 255);
  sim::Controls c;
  c.brightness = 50;
  ASSERT_TRUE(sim::SetControls(1, c));
  EXPECT_NEAR(Y(255, 255, 255), full / 2, 1e-9);
  // SetControls is handed a full set, so starting again from the defaults keeps the previous
  // step's value out of the next.
  c = sim::Controls{};
  c.contrast = 50;
  ASSERT_TRUE(sim::SetControls(1, c));
  EXPECT_NEAR(Y(255, 255, 255), 50 + 1, 1e-9);  // black level unchanged
  c = sim::Controls{};
  c.preset = "warm";
  ASSERT_TRUE(sim::SetControls(1, c));
  drawn = {255, 255, 255};
  sim::Xyz w = sim::MeasureAt(1, 0, 0);
  // The preset's white has z = 1 - 0.3457 - 0.3585 = 0.2958, already under the limit.
  EXPECT_LT(w.Z / (w.X + w.Y + w.Z), 0.3);  // warmer than D65 (z = 0.358)
}

TEST_F(ModelTest, NoiseIsSeededAndDriftFollowsSimTime) {
  const char* extra = R"(, "model": {"black": 0, "peak": 100, "noise": {"sigma": 0.01, "seed": 42},
                                     "drift": {"perHour": -0.1}})";
  Use(extra);
  std::vector<double> first;
  for (int i = 0; i < 5; ++i) first.push_back(Y(255, 255, 255));
  // Loading the same description again restarts the noise from its seed, so the five readings must
  // repeat exactly.
  Use(extra);
  std::vector<double> again;
  for (int i = 0; i < 5; ++i) again.push_back(Y(255, 255, 255));
  EXPECT_EQ(first, again);
  EXPECT_NE(first[0], first[1]);
  double mean = 0;
  // Averaging 400 readings cuts the random spread by a factor of 20, leaving the tolerance to
  // judge the level itself.
  for (int i = 0; i < 400; ++i) mean += Y(255, 255, 255) / 400;
  EXPECT_NEAR(mean, 100, 0.5);
  // 1800 seconds are half an hour: at -0.1 per hour the level drops by 5 percent, to 95.
  sim::Advance(1800);
  mean = 0;
  for (int i = 0; i < 400; ++i) mean += Y(255, 255, 255) / 400;
  EXPECT_NEAR(mean, 95, 0.5);
}

TEST_F(ModelTest, WithoutSamplerTheScreenIsBlack) {
  Use(R"(, "model": {"black": 0.3, "peak": 100})");
  sim::SetScreenSampler(nullptr);
  EXPECT_NEAR(sim::MeasureAt(1, 10, 10).Y, 0.3, 1e-12);
  EXPECT_EQ(sim::MeasureAt(2, 10, 10).Y, 0);  // no such display
}

// Once there is a schedule it decides, not the base value of 50. Before its first entry that
// entry's 100 holds, at 15 the light is half-way from 100 to 300, and after the last entry 300
// stays.
TEST_F(ModelTest, RoomLightFollowsItsSchedule) {
  Use("", R"(, "room": {"lux": 50, "schedule": [{"at": 10, "lux": 100}, {"at": 20, "lux": 300}]})");
  EXPECT_DOUBLE_EQ(sim::RoomLux(), 100);
  sim::Advance(15);
  EXPECT_DOUBLE_EQ(sim::RoomLux(), 200);
  sim::Advance(100);
  EXPECT_DOUBLE_EQ(sim::RoomLux(), 300);
}

// The events are listed out of time order on purpose, and two of them share the time 5.
TEST_F(ModelTest, ControlEventsApplyAtTheirTime) {
  Use(R"(, "model": {"black": 0, "peak": 100})",
      R"(, "events": [{"at": 5, "display": 1, "action": "controls", "controls": {"brightness": 25}},
                      {"at": 0, "display": 1, "action": "controls", "controls": {"contrast": 50}},
                      {"at": 5, "display": 1, "action": "controls", "controls": {"contrast": 100}}])");
  EXPECT_NEAR(Y(255, 255, 255), 50, 1e-9);  // the event at 0 applies from the start
  sim::Advance(0.5);
  sim::Controls c;
  // Setting controls by hand overrides what the event at 0 did, and that event does not apply
  // again on the next Advance.
  ASSERT_TRUE(sim::SetControls(1, c));
  EXPECT_NEAR(Y(255, 255, 255), 100, 1e-9);
  sim::Advance(4.0);
  EXPECT_NEAR(Y(255, 255, 255), 100, 1e-9);
  sim::Advance(0.5);
  // Both events at 5 have run by now. A result of 25 means the contrast event did not put the
  // brightness back to 100: an event changes just the controls it names.
  EXPECT_NEAR(Y(255, 255, 255), 25, 1e-9);
  // Exact equality is fine, as 0.5 + 4.0 + 0.5 has no rounding in binary.
  EXPECT_DOUBLE_EQ(sim::Now(), 5);
  sim::Advance(-3);  // time never runs back
  EXPECT_DOUBLE_EQ(sim::Now(), 5);
}

}  // namespace

namespace {

// A 1000 × 600 display whose screen is not uniform: three columns and two
// rows of luminance factors, with a chromaticity shift on the right.
constexpr const char* kUneven = R"(, "model": {"black": 0, "peak": 100, "uniformity": {
    "luminance": [[0.8, 1.0, 0.6], [1.0, 0.5, 1.0]],
    "xy": [[[0, 0], [0, 0], [0.01, -0.02]], [[0, 0], [0, 0], [0, 0]]]}})";

TEST_F(ModelTest, UniformityGridIsInterpolatedBetweenCellCentres) {
  // This second bounds key takes the place of the 800 × 600 one that Use() writes, which the cell
  // centres below depend on.
  Use(std::string(R"(, "bounds": {"width": 1000, "height": 600})") + kUneven);
  drawn = {255, 255, 255};
  const double full = 100;
  // Cell centres: columns at 166.7, 500, 833.3; rows at 150 and 450.
  const struct {
    // The expected factor is bilinear: (333.3, 300) lies amid 0.8, 1.0, 1.0 and 0.5, whose mean is
    // 0.825. Outside the outer centres the nearest value is held, not extrapolated.
    double x, y, factor;
  } cases[] = {
      {1000.0 / 6, 150, 0.8},            // a centre gives its own factor
      {500, 450, 0.5},
      {(1000.0 / 6 + 500) / 2, 150, 0.9},  // half-way along the top row
      {500, 300, 0.75},                  // half-way between the rows
      {(1000.0 / 6 + 500) / 2, 300, (0.9 + 0.75) / 2},  // the middle of four centres
      {0, 0, 0.8},                       // beyond the outer centres: the corner's own
      {1000, 600, 1.0},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(sim::MeasureAt(1, c.x, c.y).Y, full * c.factor, 1e-9) << c.x << "," << c.y;
  }
  // The top-right cell: its chromaticity moved by (+0.01, -0.02), its
  // luminance its factor's.
  const sim::Xyz w = sim::MeasureAt(1, 1000 * 5.0 / 6, 150);
  const double sum = w.X + w.Y + w.Z;
  EXPECT_NEAR(w.Y, 60, 1e-9);
  EXPECT_NEAR(w.X / sum, 0.3127 + 0.01, 1e-9);
  EXPECT_NEAR(w.Y / sum, 0.3290 - 0.02, 1e-9);
  // The model's own output knows no place.
  sim::DisplayState state;
  ASSERT_TRUE(sim::GetDisplayState(1, &state));
  // Full drive gives 100 here because ModelOutput gets no position and so cannot apply the grid.
  EXPECT_NEAR(sim::ModelOutput(*sim::FindDisplay(1), state.controls, {1, 1, 1}).Y, full, 1e-9);
}

struct BadGrid {
  // The JSON value of the uniformity key, braces included; the test wraps a sound display around
  // it.
  const char* uniformity;
  const char* message;
};

class BadUniformity : public ::testing::TestWithParam<BadGrid> {};

TEST_P(BadUniformity, IsRefusedWithTheSimsOneLineError) {
  const std::string text = R"({"displays": [{"id": 1, "bounds": {"width": 8, "height": 6}, "model": {"uniformity": )" +
                           std::string(GetParam().uniformity) + "}}]}";
  try {
    sim::ParseDescription(text, "/d/u.json", "/d");
    FAIL() << "no error";
  } catch (const sim::DescriptionError& e) {
    // Both sides are C strings, so EXPECT_EQ would compare their addresses.
    EXPECT_STREQ(e.what(), GetParam().message);
  }
}

// The grid is checked for presence, size, equal row lengths and value ranges, and xy must match it
// cell for cell: one pair against two columns is refused. Messages give the row first, then the
// column, from 0, so the -0.5 is at luminance[0][1].
INSTANTIATE_TEST_SUITE_P(
    Faults, BadUniformity,
    ::testing::Values(
        BadGrid{R"({"luminance": []})", "/d/u.json: displays[0].model.uniformity.luminance: expected 1 to 64 rows"},
        BadGrid{R"({})", "/d/u.json: displays[0].model.uniformity.luminance: missing"},
        BadGrid{R"({"luminance": [[1, 1], [1]]})",
                "/d/u.json: displays[0].model.uniformity.luminance[1]: not as long as the first row"},
        BadGrid{R"({"luminance": [[1, -0.5]]})",
                "/d/u.json: displays[0].model.uniformity.luminance[0][1]: out of range (0 to 10)"},
        BadGrid{R"({"luminance": [[1, 1]], "xy": [[[0, 0]]]})",
                "/d/u.json: displays[0].model.uniformity.xy: not the shape of the luminance grid"},
        BadGrid{R"({"luminance": [[1]], "xy": [[[0, 0.5]]]})",
                "/d/u.json: displays[0].model.uniformity.xy[0][0]: out of range (-0.1 to 0.1)"},
        BadGrid{R"({"luminance": [[1]], "shape": 2})",
                "/d/u.json: displays[0].model.uniformity.shape: unknown key"}));

}  // namespace
