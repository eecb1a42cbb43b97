// The profiles folders, present and absent, and the name and path of a
// display's current profile as the calibration library finds them.
#include <gtest/gtest.h>

#include <filesystem>

#include "colorsync/folders.h"
#include "fw/ui_testing.h"
#include "globals/DisplayErrorDial.h"
#include "icc/CMSSupport.h"
#include "icc/CMSSupportMac.h"
#include "icc_env.h"

namespace {

// The error window's message for each time it is shown; OK closes it.
class ErrorWindows {
 public:
  // The fake application has to run before a window can be shown or a step queued, so construct
  // this object before the call under test.
  ErrorWindows() { fw::testing::StartApplication(); }
  ~ErrorWindows() { fw::testing::StopApplication(); }
  // Queues one step, to be called before the code that opens the window. The step captures this
  // object, which must therefore outlive it. A window that isn't a DisplayErrorDial makes the
  // reference cast throw std::bad_cast instead of being recorded.
  void ExpectOne() {
    fw::testing::QueueModalStep([this](fw::Window& w) {
      auto& d = dynamic_cast<DisplayErrorDial&>(w);
      shown.push_back(d.msg.Text() + " | " + d.where.Text() + " | " + d.what.Text());
      fw::testing::Click(d.PB_OK1);
    });
  }
  std::vector<std::string> shown;
};

TEST(ColorDirectory, TheUsersFolderPresentAndAbsent) {
  icc_test::World world;
  ErrorWindows errors;
  fw::FolderItem folder;
  // The text starts non-empty so that a write to it would show: neither the found nor the missing
  // folder may change it.
  std::string text = "kept";
  EXPECT_EQ(CMSSupport::GetColorDirectory(folder, text, true), 0);
  EXPECT_EQ(folder.Path(), world.profileFolder());
  EXPECT_EQ(text, "kept");
  EXPECT_TRUE(errors.shown.empty());

  std::filesystem::remove_all(world.profileFolder());
  errors.ExpectOne();
  EXPECT_EQ(CMSSupport::GetColorDirectory(folder, text, true), CMSSupport::kNoColorDirectory);
  // The status is the unsigned 32-bit form of -1, held in a wider type, so a check for a negative
  // result misses it. The window shows the 64-bit -1 instead, hence its sixteen F digits.
  EXPECT_EQ(CMSSupport::kNoColorDirectory, 4294967295);
  EXPECT_EQ(folder.Path(), world.profileFolder()) << "the folder that is missing";
  EXPECT_EQ(text, "kept");
  EXPECT_EQ(errors.shown, std::vector<std::string>{
                               "Couldn't locate the ColorSync profiles folder | CMSSupportMac GetColorDirectory_Mac | "
                               "-1 (0xFFFFFFFFFFFFFFFF)"});
  EXPECT_TRUE(fw::testing::TakeModalErrors().empty());
}

TEST(ColorDirectory, TheComputersFolder) {
  icc_test::World world;
  ErrorWindows errors;
  // This folder belongs to the machine running the test, which may or may not have it. The
  // expected status and window count follow from what the file system says, so either case passes.
  const bool present = std::filesystem::is_directory(colorsync::ProfileFolder(colorsync::Domain::kLocal));
  if (!present) errors.ExpectOne();
  fw::FolderItem folder;
  std::string text;
  const int64_t status = CMSSupport::GetColorDirectory(folder, text, false);
  EXPECT_EQ(folder.Path(), colorsync::ProfileFolder(colorsync::Domain::kLocal));
  EXPECT_EQ(status, present ? 0 : CMSSupport::kNoColorDirectory);
  EXPECT_EQ(errors.shown.size(), present ? 0u : 1u);
}

TEST(ColorDirectory, ProfilesFolderUnderALibraryFolder) {
  EXPECT_FALSE(CMSSupportMac::GetCSProfileFolderFromParent_Mac(fw::FolderItem()).IsValid());
  // The parent need not exist: "icc" is appended to the path without looking for it. Only an
  // invalid parent gives an invalid result.
  EXPECT_EQ(CMSSupportMac::GetCSProfileFolderFromParent_Mac(fw::FolderItem("/nowhere")).Path(), "/nowhere/icc");
  EXPECT_FALSE(CMSSupportMac::LibraryFolder(0).IsValid());
}

TEST(ProfileNames, NameExtensionAndPathOfTheCurrentProfile) {
  icc_test::World world({{1, 256, ""}});
  plugins::Lumtra display = world.Display(1);
  ASSERT_FALSE(display.IsNil());
  // Only .icm and .icc, in either case, are split off as extensions. With another ending the whole
  // file name is the name: "Plain.profile" stays complete and the extension is empty.
  const struct {
    const char* file;
    const char* name;
    const char* extension;
  } cases[] = {{"Office Display.icm", "Office Display", ".icm"},
               {"Studio.ICC", "Studio", ".ICC"},
               {"Plain.profile", "Plain.profile", ""}};
  for (const auto& c : cases) {
    // Each pass makes another file current for display 1, so an answer remembered from the pass
    // before would fail here.
    const std::string path = icc_test::Install(icc_test::DisplayProfile({}), 1, c.file);
    std::string name, extension, where;
    CMSSupport::GetProfileName(display, name, extension);
    CMSSupport::GetProfilePath(display, where);
    EXPECT_EQ(name, c.name);
    EXPECT_EQ(extension, c.extension);
    EXPECT_EQ(where, path);
  }
  EXPECT_TRUE(world.LibraryReports().empty());
}

TEST(ProfileNames, NoProfileGivesUnknownAfterTheLibrarysMessage) {
  icc_test::World world({{1, 256, ""}});
  plugins::Lumtra display = world.Display(1);
  ASSERT_FALSE(display.IsNil());
  // The non-empty starting values prove that the strings are overwritten. Without a profile the
  // name and path become "unknown", but the extension is cleared.
  std::string name = "x", extension = "y", path = "z";
  CMSSupport::GetProfileName(display, name, extension);
  CMSSupport::GetProfilePath(display, path);
  EXPECT_EQ(name, "unknown");
  EXPECT_EQ(extension, "");
  EXPECT_EQ(path, "unknown");
  EXPECT_FALSE(world.LibraryReports().empty());
}

}  // namespace
