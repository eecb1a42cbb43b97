// Tag access on profile files and on the current profiles of virtual
// displays: null handles, reading, setting and deleting tags, closing
// without writing, and the write-back with its temporary copies, its
// assignments and its failures.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "colorsync/device_profiles.h"
#include "displays/displays.h"
#include "icc/ICCSupport.h"
#include "icc/ICCSupportMac.h"
#include "icc_env.h"
#include "quadrel/quadrel.h"

namespace {

using namespace ICCSupport;
using icc_test::Sig;

// Entry i holds i whatever the channel, so entry 200 loads as 200/255.
uint32_t Ramp(int, int i) { return static_cast<uint32_t>(i); }
// Integer halving turns entry 200 into 100, loaded as 100/255. Checking that one entry therefore
// tells which of the two tables the display has.
uint32_t Half(int, int i) { return static_cast<uint32_t>(i / 2); }

// A profile with a vcgt of the given table, assigned to display 1 so that
// the display has loaded it.
std::string AssignedProfile(icc_test::World& world, const std::string& name, uint32_t (*table)(int, int)) {
  // The three bytes under "desc" are just a second tag, which a test can delete without touching
  // the table.
  const std::string path =
      icc_test::Install(icc_test::DisplayProfile({{"vcgt", icc_test::Vcgt8(table)}, {"desc", {1, 2, 3}}}), 1, name);
  EXPECT_TRUE(quadrel::SetProfile(1, path));
  (void)world;
  return path;
}

TEST(ProfileTags, NullHandleFailsEveryOperation) {
  ProfileRef none = nullptr;
  uint32_t size = 7;
  uint8_t byte = 9;
  EXPECT_FALSE(ICC_TagExists(none, Sig("vcgt")));
  EXPECT_EQ(ICC_GetTagSize(none, Sig("vcgt"), size), -1);
  EXPECT_EQ(size, 7u);
  // Size still says 7 while the buffer is a single byte, so the null handle must be refused before
  // anything is copied.
  EXPECT_EQ(ICC_GetTagData(none, Sig("vcgt"), size, &byte), -1);
  EXPECT_EQ(ICC_SetTagData(none, Sig("vcgt"), 1, &byte), -1);
  EXPECT_EQ(ICC_DeleteTag(none, Sig("vcgt")), -1);
  EXPECT_EQ(ICC_UpdateProfile(none), -1);
  // Unlike the calls above, closing reports failure as 4294967295, a positive number. A caller
  // that tests for a result below zero doesn't notice it.
  EXPECT_EQ(ICC_CloseProfile(none), 4294967295);
}

TEST(ProfileTags, SizesReadsReplacesAndDeletes) {
  icc_test::World world;
  const std::string path =
      icc_test::Install(icc_test::DisplayProfile({{"MV03", {1, 2, 3, 4, 5}}, {"MV04", {}}}), 1, "Tags.icc");
  ProfileRef p = nullptr;
  ASSERT_EQ(ICC_OpenProfile(fw::FolderItem(path), p), 0);
  uint32_t size = 99;
  EXPECT_EQ(ICC_GetTagSize(p, Sig("vcgt"), size), -1);
  EXPECT_EQ(size, 99u) << "a missing tag leaves size alone";
  // An empty tag is not a missing one: it succeeds with size 0, where the absent "vcgt" gave -1
  // and left 99 in place.
  EXPECT_EQ(ICC_GetTagSize(p, Sig("MV04"), size), 0);
  EXPECT_EQ(size, 0u);
  EXPECT_EQ(ICC_GetTagSize(p, Sig("MV03"), size), 0);
  EXPECT_EQ(size, 5u);

  uint8_t buffer[8] = {9, 9, 9, 9, 9, 9, 9, 9};
  const uint32_t tooMany = 6, three = 3;
  // Asking for 6 bytes of a 5-byte tag fails as a whole; there is no partial read. Asking for
  // fewer than the tag holds succeeds and gives its first bytes.
  EXPECT_EQ(ICC_GetTagData(p, Sig("MV03"), tooMany, buffer), -1);
  EXPECT_EQ(buffer[0], 9) << "a short tag leaves the buffer untouched";
  EXPECT_EQ(ICC_GetTagData(p, Sig("MV03"), three, buffer), 0);
  // The fourth byte is compared too: it must still be 9, which shows that a 3-byte read writes no
  // further than 3 bytes.
  EXPECT_EQ(std::vector<uint8_t>(buffer, buffer + 4), (std::vector<uint8_t>{1, 2, 3, 9}));

  const uint8_t replacement[2] = {7, 8};
  EXPECT_EQ(ICC_SetTagData(p, Sig("MV03"), 2, replacement), 0);
  EXPECT_EQ(ICC_GetTagSize(p, Sig("MV03"), size), 0);
  EXPECT_EQ(size, 2u);
  EXPECT_EQ(ICC_SetTagData(p, Sig("MV05"), 2, nullptr), -1) << "no bytes to make the tag from";
  EXPECT_FALSE(ICC_TagExists(p, Sig("MV05")));
  EXPECT_EQ(ICC_DeleteTag(p, Sig("MV03")), 0);
  EXPECT_FALSE(ICC_TagExists(p, Sig("MV03")));
  // Deletion is idempotent, so callers need not check that the tag exists first.
  EXPECT_EQ(ICC_DeleteTag(p, Sig("MV03")), 0) << "deleting a missing tag";
  EXPECT_EQ(ICC_CloseProfile(p), 0);
}

TEST(ProfileTags, CloseWithoutUpdateLeavesTheFile) {
  icc_test::World world;
  const std::string path = AssignedProfile(world, "Office.icc", Ramp);
  const std::vector<uint8_t> before = icc_test::ReadFile(path);
  ProfileRef p = nullptr;
  ASSERT_EQ(ICC_OpenMonitorProfile(1, p), 0);
  const std::vector<uint8_t> half = icc_test::Vcgt8(Half);
  // Setting and deleting change only the opened profile in memory. ICC_UpdateProfile is what
  // carries them to the file, so closing here drops both edits.
  ASSERT_EQ(ICC_SetTagData(p, Sig("vcgt"), static_cast<uint32_t>(half.size()), half.data()), 0);
  ASSERT_EQ(ICC_DeleteTag(p, Sig("desc")), 0);
  EXPECT_EQ(ICC_CloseProfile(p), 0);
  EXPECT_EQ(icc_test::ReadFile(path), before);
}

TEST(ProfileTags, WriteBackReplacesTheFileAndTheDisplayTakesItsTable) {
  icc_test::World world;
  const std::string path = AssignedProfile(world, "Office.icc", Ramp);
  EXPECT_FLOAT_EQ(icc_test::Loaded(1, 0)[200], 200 / 255.0f);
  std::vector<std::string> during;
  // The hook runs inside ICC_UpdateProfile, once both temporary copies exist and before the
  // original is replaced. Listing the folder at that moment is the way to see the copies, since
  // they are gone when the call returns.
  ICCSupportMac::testing::SetBeforeReplaceHook([&] { during = icc_test::FileNames(world.profileFolder()); });

  ProfileRef p = nullptr;
  ASSERT_EQ(ICC_OpenMonitorProfile(1, p), 0);
  const std::vector<uint8_t> half = icc_test::Vcgt8(Half);
  ASSERT_EQ(ICC_SetTagData(p, Sig("vcgt"), static_cast<uint32_t>(half.size()), half.data()), 0);
  EXPECT_EQ(ICC_UpdateProfile(p), 0);
  EXPECT_EQ(during, (std::vector<std::string>{"Office.icc", "Office_temp1.icc", "Office_temp2.icc"}));
  EXPECT_EQ(icc_test::FileNames(world.profileFolder()), std::vector<std::string>{"Office.icc"});

  colorsync::Profile written;
  ASSERT_EQ(colorsync::Profile::ReadFile(path, &written), colorsync::Status::kOk);
  EXPECT_EQ(*written.Tag(Sig("vcgt")), half);
  // The display ends on the original path, not on a temporary copy, and has loaded the new table:
  // entry 200 went from 200/255 to 100/255.
  EXPECT_EQ(colorsync::CurrentProfilePath(1), path);
  EXPECT_FLOAT_EQ(icc_test::Loaded(1, 0)[200], 100 / 255.0f);
  // The handle and what it remembers stay: a second write-back works too.
  EXPECT_EQ(ICC_UpdateProfile(p), 0);
  EXPECT_EQ(ICC_CloseProfile(p), 0);
  // The assignment inside the call makes this the null-handle case, so the closed handle isn't
  // used again.
  EXPECT_EQ(ICC_UpdateProfile(p = nullptr), -1);
}

TEST(ProfileTags, FailedReplaceLeavesTheOriginalAndTheDisplayOnIt) {
  icc_test::World world;
  const std::string path = AssignedProfile(world, "Office.icc", Ramp);
  const std::vector<uint8_t> before = icc_test::ReadFile(path);
  // The second copy becomes a folder: renaming it over a file fails.
  const std::string temp2 = world.profileFolder() + "/Office_temp2.icc";
  // The copy must be removed first, because a folder can't be created where a file of that name
  // exists. By the time the hook runs, the copies are already written, so the failure comes at the
  // replacement itself.
  ICCSupportMac::testing::SetBeforeReplaceHook([&] {
    std::filesystem::remove(temp2);
    std::filesystem::create_directory(temp2);
  });
  ProfileRef p = nullptr;
  ASSERT_EQ(ICC_OpenMonitorProfile(1, p), 0);
  const std::vector<uint8_t> half = icc_test::Vcgt8(Half);
  ASSERT_EQ(ICC_SetTagData(p, Sig("vcgt"), static_cast<uint32_t>(half.size()), half.data()), 0);
  EXPECT_EQ(ICC_UpdateProfile(p), -1);
  EXPECT_EQ(ICC_CloseProfile(p), 0);
  EXPECT_EQ(icc_test::ReadFile(path), before);
  // Cleaning up covers the failing path as well, including the folder that took the second copy's
  // place.
  EXPECT_EQ(icc_test::FileNames(world.profileFolder()), std::vector<std::string>{"Office.icc"});
  EXPECT_EQ(colorsync::CurrentProfilePath(1), path);
  // The edited table held 100 at this entry. Reading 200/255 shows that the display was put back
  // on the original profile and its table, not left on a copy.
  EXPECT_FLOAT_EQ(icc_test::Loaded(1, 0)[200], 200 / 255.0f);
}

TEST(ProfileTags, RefusedOrImpossibleWriteBacksChangeNothing) {
  icc_test::World world;
  const std::string path = AssignedProfile(world, "Office.icc", Ramp);
  const std::vector<uint8_t> before = icc_test::ReadFile(path);
  const std::vector<uint8_t> bad = icc_test::VcgtTable(3, 256, 3, {});

  // The display refuses a profile whose vcgt it cannot read.
  ProfileRef p = nullptr;
  ASSERT_EQ(ICC_OpenMonitorProfile(1, p), 0);
  // Setting the tag succeeds because the bytes aren't judged there. The bad table is refused only
  // when the write-back gives the profile to the display, before the original file is replaced.
  ASSERT_EQ(ICC_SetTagData(p, Sig("vcgt"), static_cast<uint32_t>(bad.size()), bad.data()), 0);
  EXPECT_EQ(ICC_UpdateProfile(p), -1);
  EXPECT_EQ(ICC_CloseProfile(p), 0);
  EXPECT_EQ(icc_test::ReadFile(path), before);

  // A profile opened from its file has no display to take it.
  ASSERT_EQ(ICC_OpenProfile(fw::FolderItem(path), p), 0);
  // The file is display 1's current profile, yet the write-back fails: what counts is that the
  // handle came from ICC_OpenProfile and not from ICC_OpenMonitorProfile.
  EXPECT_EQ(ICC_UpdateProfile(p), -1);
  EXPECT_EQ(ICC_CloseProfile(p), 0);
  EXPECT_EQ(icc_test::ReadFile(path), before);
  EXPECT_EQ(icc_test::FileNames(world.profileFolder()), std::vector<std::string>{"Office.icc"});

  // The file went away after the open.
  ASSERT_EQ(ICC_OpenMonitorProfile(1, p), 0);
  // The handle still holds the profile's contents, but a write-back must not recreate a file that
  // has gone; the folder has to stay empty.
  std::filesystem::remove(path);
  EXPECT_EQ(ICC_UpdateProfile(p), -1);
  EXPECT_EQ(ICC_CloseProfile(p), 0);
  EXPECT_TRUE(icc_test::FileNames(world.profileFolder()).empty());
}

TEST(ProfileTags, WriteBackReplacesFilesNamedLikeItsCopiesWithoutFollowingLinks) {
  icc_test::World world;
  const std::string path = AssignedProfile(world, "Office.icc", Ramp);
  // The victim lies outside the profiles folder and is reached only through the link planted under
  // the second copy's name. Opening that name for writing would follow the link and overwrite
  // "keep", so the old entry has to be replaced, not written through.
  const std::string victim = world.folder() + "/victim";
  std::ofstream(victim) << "keep";
  std::ofstream(world.profileFolder() + "/Office_temp1.icc") << "old copy";
  std::filesystem::create_symlink(victim, world.profileFolder() + "/Office_temp2.icc");
  ProfileRef p = nullptr;
  ASSERT_EQ(ICC_OpenMonitorProfile(1, p), 0);
  EXPECT_EQ(ICC_UpdateProfile(p), 0);
  EXPECT_EQ(ICC_CloseProfile(p), 0);
  EXPECT_EQ(icc_test::FileNames(world.profileFolder()), std::vector<std::string>{"Office.icc"});
  std::ifstream in(victim);
  std::string text;
  in >> text;
  EXPECT_EQ(text, "keep");
  colorsync::Profile written;
  // The stale text "old copy" must not end up under the original name; the file there still has to
  // parse as a profile.
  EXPECT_EQ(colorsync::Profile::ReadFile(path, &written), colorsync::Status::kOk);
}

TEST(ProfileTags, FileWithoutExtensionGetsCopiesEndingInADot) {
  icc_test::World world;
  const std::string path = AssignedProfile(world, "Office", Ramp);
  std::vector<std::string> during;
  ICCSupportMac::testing::SetBeforeReplaceHook([&] { during = icc_test::FileNames(world.profileFolder()); });
  ProfileRef p = nullptr;
  ASSERT_EQ(ICC_OpenMonitorProfile(1, p), 0);
  EXPECT_EQ(ICC_UpdateProfile(p), 0);
  EXPECT_EQ(ICC_CloseProfile(p), 0);
  // The copy's name is the base name, "_temp1" or "_temp2", a dot and the extension. The dot is
  // added even when the extension is empty, so "Office" gives "Office_temp1.".
  EXPECT_EQ(during, (std::vector<std::string>{"Office", "Office_temp1.", "Office_temp2."}));
  EXPECT_EQ(icc_test::FileNames(world.profileFolder()), std::vector<std::string>{"Office"});
}

TEST(ProfileTags, OpenFailuresLeaveTheHandle) {
  icc_test::World world;
  // A made-up handle value that is only compared, never dereferenced. An open that fails must not
  // assign to the handle, so the value has to survive every call below.
  ProfileRef p = reinterpret_cast<ProfileRef>(0x1);
  // This check comes before anything is installed for display 1; later it would no longer be the
  // case without a profile.
  EXPECT_EQ(ICC_OpenMonitorProfile(1, p), -1) << "no profile";
  EXPECT_EQ(ICC_OpenMonitorProfile(99, p), -1) << "no display";
  std::vector<uint8_t> bytes = icc_test::DisplayProfile({{"vcgt", icc_test::Vcgt8(Ramp)}}).Serialize();
  // Cutting 100 bytes off the end leaves a file that starts like a profile but is incomplete. It
  // must be refused both through the display and by its path.
  bytes.resize(bytes.size() - 100);
  const std::string truncated = icc_test::InstallBytes(bytes, 1, "Cut.icc");
  EXPECT_EQ(ICC_OpenMonitorProfile(1, p), -1) << "a truncated profile";
  EXPECT_EQ(ICC_OpenProfile(fw::FolderItem(truncated), p), -1);
  EXPECT_EQ(ICC_OpenProfile(fw::FolderItem(world.folder() + "/missing.icc"), p), -1);
  EXPECT_EQ(ICC_OpenProfile(fw::FolderItem(), p), -1);
  EXPECT_EQ(p, reinterpret_cast<ProfileRef>(0x1));
}

// What the write-back remembers is shared between handles, not kept in each one. Here the
// display's handle is still open, but opening and closing a second handle has discarded the
// remembered file, so its update fails. Finish the open, update and close of a display's profile
// before working with another handle.
TEST(ProfileTags, ClosingForgetsTheRememberedFile) {
  icc_test::World world;
  const std::string path = AssignedProfile(world, "Office.icc", Ramp);
  ProfileRef display = nullptr, file = nullptr;
  ASSERT_EQ(ICC_OpenMonitorProfile(1, display), 0);
  ASSERT_EQ(ICC_OpenProfile(fw::FolderItem(path), file), 0);
  EXPECT_EQ(ICC_CloseProfile(file), 0);
  EXPECT_EQ(ICC_UpdateProfile(display), -1);
  EXPECT_EQ(ICC_CloseProfile(display), 0);
}

TEST(ByteOrder, SwapsAndSignatures) {
  // Only the low 16 bits count: 0x5678 becomes 0x7856 and the upper half is dropped. The expected
  // values assume a little-endian host, where these calls really swap.
  EXPECT_EQ(SwapInt16BigToHost(0x12345678), 0x7856u);
  EXPECT_EQ(SwapInt16HostToBig(SwapInt16BigToHost(0xABCD)), 0xABCDu);
  EXPECT_EQ(SwapOSTypeBigToHost(Sig("text")), 0x74786574u);
  EXPECT_EQ(SwapOSTypeBigToHost(Sig("vcgt")), 0x74676376u);
  EXPECT_EQ(SwapOSTypeHostToBig(SwapOSTypeBigToHost(Sig("MV01"))), Sig("MV01"));
  const OSType host = SwapOSTypeBigToHost(Sig("text"));
  // After the swap, the value's bytes lie in memory in reading order, so it can be copied straight
  // into a tag's type field.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&host), 4), "text");

  // The first four characters are packed with the first one highest. Longer names are cut, and
  // shorter ones are filled with zero bytes at the low end, so "MV" gives 0x4D560000. The result
  // is a sign-extended 32-bit number: a first byte of 0xF0 makes it negative, here -260540038.
  const struct {
    std::string name;
    int64_t sig;
  } cases[] = {{"vcgt", 1986226036}, {"MV02", 0x4D563032}, {"MV", 0x4D560000},     {"", 0},
               {"vcgtXY", 1986226036}, {"\xF0xyz", static_cast<int32_t>(0xF078797A)}};
  for (const auto& c : cases) EXPECT_EQ(ICCSupportMac::GetTagSig(c.name), c.sig) << c.name;
}

TEST(TextTags, LayoutAndText) {
  const std::vector<uint8_t> tag = MakeTextTypeTag("<a/>");
  // The four type characters, four zero bytes, the text and a closing NUL: 4 + 4 + 4 + 1 = 13
  // bytes for "<a/>".
  EXPECT_EQ(tag, (std::vector<uint8_t>{'t', 'e', 'x', 't', 0, 0, 0, 0, '<', 'a', '/', '>', 0}));
  std::string text = "unchanged";
  EXPECT_TRUE(TextTypeTagText(tag, text));
  EXPECT_EQ(text, "<a/>");
  // Eight bytes are the least a text tag can have, and they read as an empty text. With seven the
  // call fails and leaves the caller's string alone.
  EXPECT_TRUE(TextTypeTagText({'t', 'e', 'x', 't', 0, 0, 0, 0}, text));
  EXPECT_EQ(text, "");
  text = "unchanged";
  EXPECT_FALSE(TextTypeTagText({'t', 'e', 'x', 't', 0, 0, 0}, text));
  EXPECT_EQ(text, "unchanged");
  EXPECT_TRUE(TextTypeTagText({'t', 'e', 'x', 't', 0, 0, 0, 0, 'a', 'b'}, text)) << "no closing NUL";
  EXPECT_EQ(text, "ab");
}

}  // namespace
