// The application object's colour spaces (its two window forms over the
// shared look-up, and the nil one), the profiles folders of the domains, and
// the profile under a window rectangle.
#include <gtest/gtest.h>

#include <filesystem>

#include "colorsync/folders.h"
#include "display_services_env.h"
#include "fw/exceptions.h"
#include "fw/window.h"

namespace {

using display_services_test::DisplayServicesTest;

constexpr uint32_t kMain = 1;    // at 0,0
constexpr uint32_t kSecond = 2;  // at 800,0

class PatchWindow : public fw::Window {};

class ColorSpacesTest : public DisplayServicesTest {
 protected:
  // A window of 200 × 100 points inside the display.
  std::shared_ptr<PatchWindow> WindowOn(uint32_t displayID) {
    auto w = fw::NewWindow<PatchWindow>();
    w->SetBounds(fw::Rect{displayID == kMain ? 100 : 900, 100, 200, 100});
    return w;
  }
  // Makes a profile described as `name` the display's current one.
  static void Give(uint32_t displayID, const std::string& name) {
    icc_test::Install(icc_test::NamedDisplayProfile(name), displayID, name + ".icc");
  }
};

TEST_F(ColorSpacesTest, TheDisplaysAssignedProfile) {
  Give(kMain, "Main");
  Give(kSecond, "Second");
  auto w = WindowOn(kSecond);
  EXPECT_EQ(app_->DoGetNSColorSpaceForWindow(w.get()).Name(), "Second");
  EXPECT_EQ(app_->DoGetNSColorSpaceForDesktopWindow(w.get()).Name(), "Second");
  w->SetLeft(100);  // moved onto the main display
  EXPECT_EQ(app_->DoGetNSColorSpaceForWindow(w.get()).Name(), "Main");
}

TEST_F(ColorSpacesTest, NilWindows) {
  EXPECT_THROW(app_->DoGetNSColorSpaceForWindow(nullptr), fw::NilObjectException);
  EXPECT_THROW(app_->DoGetNSColorSpaceForDesktopWindow(nullptr), fw::NilObjectException);
  EXPECT_TRUE(app_->DoGetDisplayProfile(nullptr).IsNil());
  auto w = WindowOn(kMain);
  EXPECT_TRUE(app_->DoGetAppleColorSpaceForDesktopWindow(w.get()).IsNil());
  EXPECT_TRUE(app_->DoGetAppleColorSpaceForDesktopWindow(nullptr).IsNil());
}

TEST_F(ColorSpacesTest, ProfilesFoldersOfTheDomains) {
  const std::string user = colorsync::ProfileFolder(colorsync::Domain::kUser);
  const struct {
    int64_t domain;
    std::string folder;  // empty: none
  } cases[] = {
      {0, user},
      {-32763, user},
      {-32765, colorsync::ProfileFolder(colorsync::Domain::kLocal)},
      {-32766, colorsync::ProfileFolder(colorsync::Domain::kSystem)},
      {1, ""},
      {-32764, ""},
      {-32767, ""},
      {32773, ""},
  };
  for (const auto& c : cases) {
    const fw::FolderItem f = app_->DoGetSystemProfilesFolder(c.domain);
    EXPECT_EQ(f.IsValid() ? f.Path() : "", c.folder) << c.domain;
  }
}

TEST_F(ColorSpacesTest, AMissingUserFolderIsAnsweredNotMade) {
  std::filesystem::remove_all(world_->profileFolder());
  const fw::FolderItem f = app_->DoGetSystemProfilesFolder(0);
  ASSERT_TRUE(f.IsValid());
  EXPECT_EQ(f.Path(), world_->profileFolder());
  EXPECT_FALSE(f.Exists());
  EXPECT_FALSE(std::filesystem::exists(world_->profileFolder()));
}

TEST_F(ColorSpacesTest, ProfilesFolderBelowAParent) {
  EXPECT_FALSE(app_->DoGetCSProfileFolderFromParent(fw::FolderItem()).IsValid());
  EXPECT_EQ(app_->DoGetCSProfileFolderFromParent(fw::FolderItem("/nowhere/library")).Path(), "/nowhere/library/icc");
}

TEST_F(ColorSpacesTest, ProfileUnderAWindowRectangle) {
  Give(kMain, "Main");
  Give(kSecond, "Second");
  const struct {
    const char* what;
    int64_t left, top, width, height;
    const char* answer;
  } cases[] = {
      {"centre on the second display", 900, 100, 200, 100, "Second"},
      {"centre on the main display", 100, 100, 200, 100, "Main"},
      {"centre below every display, overlapping the second", 1000, 500, 100, 400, "Second"},
      {"on no display", 5000, 5000, 10, 10, "(Cannot identify the monitor)"},
  };
  for (const auto& c : cases) {
    colorsync::ColorSpace profile = colorsync::ColorSpace::SRGB();
    EXPECT_EQ(app_->GetWindowProfile(0, c.left, c.top, c.width, c.height, profile), c.answer) << c.what;
    if (std::string(c.answer).front() == '(') {
      EXPECT_EQ(profile, colorsync::ColorSpace::SRGB()) << c.what << ": the out-parameter keeps its value";
    } else {
      EXPECT_EQ(profile.Name(), c.answer) << c.what;
    }
  }
}

TEST_F(ColorSpacesTest, ADisplayWithoutAProfileIsNamedAsSRGB) {
  colorsync::ColorSpace profile;
  EXPECT_EQ(app_->GetWindowProfile(0, 100, 100, 10, 10, profile), colorsync::ColorSpace::SRGB().Name());
  EXPECT_EQ(profile, colorsync::ColorSpace::SRGB());
}

TEST_F(ColorSpacesTest, DisplayProfileOfAWindow) {
  Give(kSecond, "Second");
  auto w = WindowOn(kSecond);
  EXPECT_EQ(app_->DoGetDisplayProfile(w.get()).Name(), "Second");
}

}  // namespace
