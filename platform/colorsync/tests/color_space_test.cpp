/*
 * Checks that a ColorSpace can be made from a display profile file, from ICC bytes and as sRGB,
 * and what a nil one reports. Profiles are built in memory, serialized and written to the
 * temporary directory by WriteBytes, and the path then goes to FromDisplayProfileFile. The tests
 * remove the files they wrote. Failures are told apart by their Status, and a refused file must
 * leave the caller's ColorSpace as it was.
 */
#include "colorsync/color_space.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "test_profiles.h"

namespace colorsync {
namespace {

using testing::DisplayProfile;

// The process id in the name keeps test processes running side by side from writing the same file.
// The caller removes the file.
std::string WriteBytes(const std::string& name, const std::vector<uint8_t>& bytes) {
  const std::string path = (std::filesystem::temp_directory_path() /
                            ("color-space-" + std::to_string(getpid()) + "-" + name))
                               .string();
  // The stream is a temporary, so it is flushed and closed at the end of this statement, before a
  // caller opens the path.
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return path;
}

TEST(ColorSpace, DisplayProfileFileGivesItsBytesAndName) {
  const std::vector<uint8_t> bytes = DisplayProfile(testing::TableVcgt(3, 256, 1, [](uint32_t, uint32_t i) { return i; }),
                                                    "Studio 27")
                                         .Serialize();
  const std::string path = WriteBytes("good.icc", bytes);
  ColorSpace space;
  ASSERT_EQ(ColorSpace::FromDisplayProfileFile(path, &space), Status::kOk);
  EXPECT_FALSE(space.IsNil());
  EXPECT_EQ(space.ICCData(), bytes);
  EXPECT_EQ(space.Name(), "Studio 27");
  EXPECT_EQ(space.NumberOfComponents(), 3);
  std::filesystem::remove(path);
}

TEST(ColorSpace, UnusableProfileFilesAreRefusedAndLeaveTheResult) {
  Profile printer = DisplayProfile();
  Header h = printer.header();
  h.profileClass = MakeSignature("prtr");
  printer.SetHeader(h);
  Profile grey = DisplayProfile();
  h = grey.header();
  h.dataColorSpace = MakeSignature("GRAY");
  grey.SetHeader(h);
  Profile badTag = DisplayProfile();
  // Six bytes hold the type signature and half of the four reserved bytes, so the tag ends before
  // its first number.
  badTag.SetTag(MakeSignature("rXYZ"), {'X', 'Y', 'Z', ' ', 0, 0});

  struct Case {
    const char* name;
    std::function<std::string()> make;
    Status expected;
  };
  const Case cases[] = {
      {"missing", [] { return std::string("/nonexistent/profile.icc"); }, Status::kIOError},
      {"empty path", [] { return std::string(); }, Status::kIOError},
      {"a folder", [] { return std::filesystem::temp_directory_path().string(); }, Status::kIOError},
      {"over 64 MB",
       [] {
         const std::string path = WriteBytes("huge.icc", DisplayProfile().Serialize());
         // One byte past the limit: 67,108,865 bytes. The front of the file is still a whole
         // profile, so its length is what sets this case apart.
         std::filesystem::resize_file(path, (64u << 20) + 1);  // sparse: costs no disk
         return path;
       },
       Status::kIOError},
      {"text", [] { return WriteBytes("text.icc", std::vector<uint8_t>(200, 'a')); }, Status::kNotICC},
      {"truncated",
       [] {
         std::vector<uint8_t> b = DisplayProfile().Serialize();
         b.resize(b.size() / 2);
         return WriteBytes("truncated.icc", b);
       },
       Status::kTruncated},
      {"printer class", [&] { return WriteBytes("printer.icc", printer.Serialize()); }, Status::kNotDisplayProfile},
      {"grey data", [&] { return WriteBytes("grey.icc", grey.Serialize()); }, Status::kNotRGB},
      {"malformed tag", [&] { return WriteBytes("badtag.icc", badTag.Serialize()); }, Status::kBadTag},
  };
  for (const Case& c : cases) {
    const std::string path = c.make();
    // The result starts as a non-nil value, so that a failure which cleared or overwrote it would
    // show.
    ColorSpace space = ColorSpace::SRGB();
    EXPECT_EQ(ColorSpace::FromDisplayProfileFile(path, &space), c.expected) << c.name;
    EXPECT_EQ(space, ColorSpace::SRGB()) << c.name;
    // The cases that write no file give paths without this prefix, which keeps the temporary
    // directory itself from being handed to remove.
    if (path.find("color-space-") != std::string::npos) std::filesystem::remove(path);
  }
}

TEST(ColorSpace, SRGBIsBuiltAndOpensAgainFromItsBytes) {
  const ColorSpace srgb = ColorSpace::SRGB();
  ASSERT_FALSE(srgb.IsNil());
  EXPECT_FALSE(srgb.Name().empty());
  EXPECT_EQ(srgb.NumberOfComponents(), 3);
  ColorSpace again;
  ASSERT_EQ(ColorSpace::FromICCData(srgb.ICCData(), &again), Status::kOk);
  EXPECT_EQ(again, srgb);
  EXPECT_EQ(again.Name(), srgb.Name());
}

TEST(ColorSpace, NilHasNoBytesNameOrComponents) {
  const ColorSpace nil;
  EXPECT_TRUE(nil.IsNil());
  EXPECT_TRUE(nil.ICCData().empty());
  EXPECT_EQ(nil.Name(), "");
  EXPECT_EQ(nil.NumberOfComponents(), 0);
  EXPECT_FALSE(nil == ColorSpace::SRGB());
}

}  // namespace
}  // namespace colorsync
