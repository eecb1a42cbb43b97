/*
 * Checks that an animation length becomes 0 while reduced motion is on and is otherwise returned
 * unchanged, and that the motion and transparency settings are read afresh from the installed
 * services.
 */
#include "toolkit/tavrel_ui.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "fw/services.h"
#include "toolkit_env.h"

namespace TavrelUI {
namespace {

struct LengthCase {
  const char* name;
  bool reduceMotion;
  int64_t length;
  int64_t expected;
};
void PrintTo(const LengthCase& c, std::ostream* os) { *os << c.name; }

class AnimationLength : public toolkit_env::ToolkitTest, public ::testing::WithParamInterface<LengthCase> {};

TEST_P(AnimationLength, DropsToZeroUnderReducedMotion) {
  // The scripted services must be installed before the call, so that the row and not the machine
  // decides the setting.
  auto services = fw::ScriptedServices::Install();
  services->reduceMotion = GetParam().reduceMotion;
  EXPECT_EQ(GetAnimationLength(GetParam().length), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, AnimationLength,
                         ::testing::Values(LengthCase{"reduced_500", true, 500, 0},
                                           LengthCase{"normal_500", false, 500, 500},
                                           LengthCase{"reduced_0", true, 0, 0},
                                           LengthCase{"normal_0", false, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

using AccessibilitySettings = toolkit_env::ToolkitTest;

TEST_F(AccessibilitySettings, AreAskedOnEveryCall) {
  auto services = fw::ScriptedServices::Install();
  EXPECT_EQ(GetAnimationLength(900), 900);
  EXPECT_FALSE(IsReducedTransparency());
  // The same services object changes between calls, so an answer remembered from the first call
  // would give 900 again instead of 0.
  services->reduceMotion = true;
  services->reduceTransparency = true;
  EXPECT_EQ(GetAnimationLength(900), 0);
  EXPECT_TRUE(IsReducedTransparency());
}

}  // namespace
}  // namespace TavrelUI
