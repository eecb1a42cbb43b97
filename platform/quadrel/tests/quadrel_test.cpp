/*
 * Checks window placement, bounds and profile assignment against two fake displays and the profile
 * folders of an isolated user. The fixture puts the left display at the origin and the right one
 * beside it from x = 1920, starting 200 higher. The expected values follow from that layout, so
 * changing it means working them out again.
 */
#include "quadrel/quadrel.h"

#include <gtest/gtest.h>

#include "fake_displays.h"
#include "test_env.h"
#include "test_profiles.h"

namespace quadrel {
namespace {

using colorsync::testing::ScopedEnv;
using colorsync::testing::ScopedFakeDisplays;
using colorsync::testing::TempDir;

constexpr char kLeftUUID[] = "C0FFEE00-0000-4000-8000-000000000001";
constexpr char kRightUUID[] = "C0FFEE00-0000-4000-8000-000000000002";
constexpr DisplayID kLeft = 5, kRight = 6;

class QuadrelTest : public ::testing::Test {
 protected:
  QuadrelTest() {
    fake_->Add(kLeft, kLeftUUID, 256, {0, 0, 1920, 1080});
    // The raised top gives a strip that only this display covers, and the fractional height
    // exercises the rounding in GetRect.
    fake_->Add(kRight, kRightUUID, 1024, {1920, -200, 2560, 1440.4}, "SIM-2");
  }
  // Must stay ahead of dir_, which refers into it: members are initialised in the order they are
  // declared.
  colorsync::testing::IsolatedUser user_;
  const TempDir& dir_ = user_.dir;
  ScopedFakeDisplays fake_;
};

TEST_F(QuadrelTest, DisplayIDForWindowPicksTheDisplayHoldingMostOfIt) {
  // In the even split the window runs from 1620 to 2220 and crosses the edge at 1920 with 300 px
  // on each side, at full height on both displays.
  const struct {
    int left, top, width, height;
    DisplayID expected;
  } cases[] = {
      {100, 100, 800, 600, kLeft},
      {2000, 100, 800, 600, kRight},
      {1500, 100, 800, 600, kLeft},    // 420 px on the left, 380 on the right
      {1700, 100, 800, 600, kRight},   // 220 left, 580 right
      {1620, 100, 600, 600, kLeft},    // an even split goes to the main display
      {1920, -150, 100, 40, kRight},   // above the left display, on the right one
      {-5000, -5000, 100, 100, kLeft}, // on no display: the main display
      {2100, 300, 0, 0, kRight},       // an empty rectangle: the display under its corner
  };
  for (const auto& c : cases)
    EXPECT_EQ(DisplayIDForWindow(c.left, c.top, c.width, c.height), c.expected)
        << c.left << "," << c.top << " " << c.width << "x" << c.height;
}

TEST_F(QuadrelTest, GetRectGivesLeftTopRightBottom) {
  int l = -1, t = -1, r = -1, b = -1;
  ASSERT_TRUE(GetRect(kRight, l, t, r, b));
  EXPECT_EQ(l, 1920);
  EXPECT_EQ(t, -200);
  EXPECT_EQ(r, 4480);
  // -200 + 1440.4 is 1240.4, rounded to 1240.
  EXPECT_EQ(b, 1240);
  EXPECT_FALSE(GetRect(77, l, t, r, b));
  // The OR is 0 only when all four are, which shows that the earlier values were overwritten.
  EXPECT_EQ(l | t | r | b, 0);
}

TEST_F(QuadrelTest, SetProfileAndGetProfilePath) {
  const std::string folder = dir_ / "data/icc";
  std::filesystem::create_directories(folder);
  const std::string a = folder + "/Office A.icc", b = folder + "/Office B.icc";
  ASSERT_EQ(colorsync::testing::DisplayProfile().WriteFile(a), colorsync::Status::kOk);
  ASSERT_EQ(colorsync::testing::DisplayProfile({}).WriteFile(b), colorsync::Status::kOk);

  // A display without a profile must clear the caller's string, not leave it as it was.
  std::string path = "stale";
  GetProfilePath(kRight, path);
  EXPECT_EQ(path, "");
  EXPECT_TRUE(SetProfile(kRight, a));
  EXPECT_TRUE(SetProfile(kRight, b));
  // Both refusals must leave `b` as the current profile.
  EXPECT_FALSE(SetProfile(kRight, dir_ / "missing.icc"));
  EXPECT_FALSE(SetProfile(77, a));
  GetProfilePath(kRight, path);
  EXPECT_EQ(path, b);
  EXPECT_EQ(GetProfilePath(kLeft), "");

  // The last one assigned comes first, and `a` stays associated after `b` replaced it.
  EXPECT_EQ(GetAssociatedProfilePathsArray(kRight), (std::vector<std::string>{b, a}));
  EXPECT_TRUE(GetAssociatedProfilePathsArray(kLeft).empty());
  const std::vector<std::string> installed = GetInstalledProfilePathsArray();
  // A lower bound, as profiles from other folders may follow these two.
  ASSERT_GE(installed.size(), 2u);
  EXPECT_EQ(installed[0], a);
  EXPECT_EQ(installed[1], b);
}

}  // namespace
}  // namespace quadrel
