// The colour space of a window's display: the assigned profile, none, one
// replaced between calls, unusable ones, and a rectangle on no display.
#include "windowcolorspace/WindowColorSpace.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "fw/exceptions.h"
#include "icc_env.h"

namespace {

constexpr uint32_t kMain = 1;    // at 0,0, 800 × 600
// Begins where the main display ends, so x = 900 in OnSecond lies 100 points inside it.
constexpr uint32_t kSecond = 2;  // at 800,0

class WindowColorSpaceTest : public ::testing::Test {
 protected:
  void SetUp() override { world_ = std::make_unique<icc_test::World>(); }
  void TearDown() override { world_.reset(); }
  // Makes a profile described as `name` the display's current one; its
  // colour space as read from the file.
  colorsync::ColorSpace Give(uint32_t displayID, const std::string& name, const std::string& file) {
    colorsync::ColorSpace space;
    EXPECT_EQ(colorsync::ColorSpace::FromDisplayProfileFile(
                  icc_test::Install(icc_test::NamedDisplayProfile(name), displayID, file), &space),
              colorsync::Status::kOk);
    return space;
  }
  // A window rectangle of 200 × 100 points inside the second display.
  static colorsync::ColorSpace OnSecond() { return WindowColorSpace::ForRect(900, 100, 200, 100); }

  // Made anew for each test, so a profile assigned in one is not there in the next.
  std::unique_ptr<icc_test::World> world_;
};

TEST_F(WindowColorSpaceTest, TheDisplaysAssignedProfile) {
  // The main display gets a profile of its own, so an answer taken from the wrong display would
  // show.
  Give(kMain, "Main", "main.icc");
  const colorsync::ColorSpace second = Give(kSecond, "Second", "second.icc");
  const colorsync::ColorSpace space = OnSecond();
  EXPECT_EQ(space, second);
  EXPECT_EQ(space.Name(), "Second");
  EXPECT_EQ(space.NumberOfComponents(), 3);
}

TEST_F(WindowColorSpaceTest, WithoutAProfileTheMainDisplaysThenSRGB) {
  // Neither display has a profile yet, so both steps of the fallback are passed and sRGB is left.
  EXPECT_EQ(OnSecond(), colorsync::ColorSpace::SRGB());
  const colorsync::ColorSpace main = Give(kMain, "Main", "main.icc");
  EXPECT_EQ(OnSecond(), main);
  // Asking for the display itself skips the main display: the same second display that gives Main
  // through ForRect gives sRGB here.
  EXPECT_EQ(WindowColorSpace::OfDisplay(kSecond), colorsync::ColorSpace::SRGB());
  EXPECT_EQ(WindowColorSpace::OfMainDisplay(), main);
}

TEST_F(WindowColorSpaceTest, AProfileReplacedBetweenCallsGivesTheNewSpace) {
  Give(kSecond, "Before", "second.icc");
  EXPECT_EQ(OnSecond().Name(), "Before");
  Give(kSecond, "After", "second.icc");  // the same file, rewritten
  EXPECT_EQ(OnSecond().Name(), "After");
}

TEST_F(WindowColorSpaceTest, AnUnusableProfileFallsBackToTheMainDisplays) {
  const colorsync::ColorSpace main = Give(kMain, "Main", "main.icc");
  colorsync::Profile printer = icc_test::NamedDisplayProfile("Printer");
  colorsync::Header h = printer.header();
  // Only the class in the header changes; the rest stays a display profile, so the class alone
  // must cause the refusal.
  h.profileClass = colorsync::MakeSignature("prtr");
  printer.SetHeader(h);
  colorsync::Profile badTag = icc_test::NamedDisplayProfile("Bad");
  // Just the four-byte type signature, without the reserved bytes and the numbers an XYZ tag must
  // have.
  badTag.SetTag(icc_test::Sig("wtpt"), {'X', 'Y', 'Z', ' '});
  // Each row makes another unusable file the second display's current profile. The 300 bytes of
  // 'x' are longer than the 128-byte ICC header, so that file is refused for its content and not
  // for being too short for a header.
  const struct {
    const char* name;
    std::function<void()> make;
  } cases[] = {
      {"not ICC", [&] { icc_test::InstallBytes(std::vector<uint8_t>(300, 'x'), kSecond, "text.icc"); }},
      {"not a display profile", [&] { icc_test::Install(printer, kSecond, "printer.icc"); }},
      {"corrupt tag", [&] { icc_test::Install(badTag, kSecond, "bad.icc"); }},
      {"over 64 MB",
       [&] {
         const std::string path =
             icc_test::Install(icc_test::NamedDisplayProfile("Huge"), kSecond, "huge.icc");
         // 64 × 1048576 + 1 = 67108865 bytes, one more than the limit allows.
         std::filesystem::resize_file(path, (64u << 20) + 1);  // sparse: costs no disk
       }},
      {"gone",
       [&] { std::filesystem::remove(icc_test::Install(icc_test::NamedDisplayProfile("Gone"), kSecond, "gone.icc")); }},
  };
  for (const auto& c : cases) {
    c.make();
    EXPECT_EQ(OnSecond(), main) << c.name;
  }
  // The main display's own unusable profile leaves sRGB.
  icc_test::InstallBytes(std::vector<uint8_t>(300, 'x'), kMain, "main-text.icc");
  // The second display still has the last row's deleted file, so now neither display has a usable
  // profile.
  EXPECT_EQ(OnSecond(), colorsync::ColorSpace::SRGB());
}

TEST_F(WindowColorSpaceTest, AWindowOnNoDisplayGetsTheMainDisplays) {
  const colorsync::ColorSpace main = Give(kMain, "Main", "main.icc");
  Give(kSecond, "Second", "second.icc");
  // Both displays have profiles here, so the answer shows that a rectangle on neither gets the
  // main display's and not the second's.
  EXPECT_EQ(WindowColorSpace::ForRect(5000, 5000, 200, 100), main);
  EXPECT_EQ(WindowColorSpace::OfDisplay(0), colorsync::ColorSpace::SRGB());
  // An id no display has is treated like 0: it gives sRGB, not the main display's space.
  EXPECT_EQ(WindowColorSpace::OfDisplay(99), colorsync::ColorSpace::SRGB());
}

TEST_F(WindowColorSpaceTest, NoWindowIsAnError) {
  // The null check comes before the window's position is read, so this throws and does not crash.
  EXPECT_THROW(WindowColorSpace::ForWindow(nullptr), fw::NilObjectException);
}

}  // namespace
