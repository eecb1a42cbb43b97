// The tuning sliders' mapping against the shared table of cases.
#include <gtest/gtest.h>

#include <algorithm>

#include "tune/TuneSliders.h"
#include "tune_testing/SliderCases.h"

namespace {

TEST(TuneSliderMapping, WhitePointGammaAndBrightnessCases) {
  for (const auto& c : tune_testing::kWhitePointCases) {
    SCOPED_TRACE(testing::Message() << c.temperature << " " << c.tint);
    const auto f = TuneSliders::WhitePointFactors(c.temperature, c.tint);
    // The result is optional, so it is checked before the lines below dereference it.
    ASSERT_TRUE(f);
    EXPECT_NEAR((*f)[0], c.red, 0.0015);
    EXPECT_NEAR((*f)[1], c.green, 0.0015);
    EXPECT_NEAR((*f)[2], c.blue, 0.0015);
    // Compared exactly, unlike the single factors: the largest of the three must be 1.0 itself, so
    // white point tuning only ever lowers channels and leaves at least one untouched.
    EXPECT_EQ(std::max({(*f)[0], (*f)[1], (*f)[2]}), 1.0);
  }
  for (const auto& c : tune_testing::kGammaCases)
    EXPECT_DOUBLE_EQ(TuneSliders::GammaChange(c.position, c.gammaMin, c.gammaMax), c.change) << c.position;
  for (const auto& c : tune_testing::kBrightnessCases)
    EXPECT_DOUBLE_EQ(TuneSliders::BrightnessFactor(c.position, c.maximum), c.factor);
  // A position not given moves nothing.
  const auto none = TuneSliders::WhitePointFactors(std::nullopt, std::nullopt);
  ASSERT_TRUE(none);
  // A tolerance is allowed here because only closeness to neutral matters, for all three channels.
  for (double f : *none) EXPECT_NEAR(f, 1.0, 1e-12);
}

}  // namespace
