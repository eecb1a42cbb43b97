// The video-card gamma tag of a display's profile: what the reader gives for
// every form a tag can take, the saved copy 'MV00' made once and restored,
// and the three writers.
#include <gtest/gtest.h>

#include <cmath>

#include "colorsync/device_profiles.h"
#include "icc/ICCSupport.h"
#include "icc_env.h"
#include "quadrel/quadrel.h"

namespace {

using namespace ICCSupport;
using icc_test::Sig;

uint32_t Ramp(int, int i) { return static_cast<uint32_t>(i); }
uint32_t Half(int, int i) { return static_cast<uint32_t>(i / 2); }
// The three channels differ at the same index, so a mix-up of channels shows: at i = 100 they give
// 100, 200 and 300 % 256 = 44.
uint32_t PerChannel(int c, int i) { return static_cast<uint32_t>((i * (c + 1)) % 256); }
// The step of 64 leaves the two lowest bits for the channel number, and the largest entry of a
// 1024-entry table, 1023 * 64 + 2 = 65474, still fits in two bytes.
uint32_t Ramp16(int c, int i) { return static_cast<uint32_t>(i * 64 + c); }

std::vector<uint32_t> DefaultRamp() {
  std::vector<uint32_t> v(256);
  for (uint32_t i = 0; i < 256; ++i) v[i] = i;
  return v;
}

// The zeros differ from every entry size and count the tests expect, so a call that left them
// unset would fail the comparisons.
struct Read {
  int64_t status = 0, entrySize = 0, entryCount = 0;
  std::vector<uint32_t> red, green, blue;
};

// Red starts with one entry and green and blue with none, so vectors the reader left alone would
// fail the size checks of the callers.
Read GetTag(uint32_t display, const std::string& name) {
  Read r;
  r.red = {7};  // replaced on every path
  r.status = GetVCGT(display, name, r.red, r.green, r.blue, r.entrySize, r.entryCount);
  return r;
}

// EXPECT is used because a fatal gtest assertion cannot stand in a function that returns a value.
// After a failed read the caller goes on with whatever p holds.
colorsync::Profile ProfileOf(const std::string& path) {
  colorsync::Profile p;
  EXPECT_EQ(colorsync::Profile::ReadFile(path, &p), colorsync::Status::kOk);
  return p;
}

TEST(VideoCardGamma, ReaderStatusesForEveryForm) {
  std::vector<uint8_t> short16 = icc_test::Vcgt16(1024, Ramp16);
  // The header takes 18 bytes and the data 3 * 1024 * 2 = 6144. Dropping the last byte leaves the
  // 6143 that the expected message names.
  ASSERT_EQ(short16.size(), 6162u);
  short16.pop_back();
  std::vector<uint8_t> oneChannel(256);
  for (int i = 0; i < 256; ++i) oneChannel[i] = static_cast<uint8_t>(255 - i);
  std::vector<uint8_t> typeTwo = icc_test::Vcgt8(Ramp);
  // Byte 11 is the low byte of the big-endian type word at offset 8. The table builders leave that
  // word 0 and the formula builder writes 1, so 2 is neither form.
  typeTwo[11] = 2;

  // A failed read still reports sizes. The table that is one byte short keeps its own 2 and 1024,
  // while refused channel counts, entry counts and formulas fall back to 1 and 256.
  const struct {
    const char* what;
    std::vector<uint8_t> tag;
    int64_t status, entrySize, entryCount;
    const char* message;  // "" for none
  } cases[] = {
      {"12-byte tag", {'v', 'c', 'g', 't', 0, 0, 0, 0, 0, 0, 0, 0}, 0, 1, 256, ""},
      {"entry size 3", icc_test::VcgtTable(3, 256, 3, std::vector<uint8_t>(768 * 3)), kVCGTUnknownEntrySize, 1, 256, ""},
      {"gamma type 2", typeTwo, kVCGTUnknownEntrySize, 1, 256, ""},
      {"16-bit, one byte short", short16, kVCGTDataTooShort, 2, 1024,
       "ICCSupport:GetVCGT16: dataSize (6143) < expectedSize (6144)"},
      {"8-bit, short", icc_test::VcgtTable(3, 256, 1, std::vector<uint8_t>(767)), kVCGTDataTooShort, 1, 256,
       "ICCSupport:GetVCGT8: dataSize (767) < expectedSize (768)"},
      {"two channels", icc_test::VcgtTable(2, 256, 1, std::vector<uint8_t>(512)), kVCGTDataTooShort, 1, 256,
       "ICCSupport:GetVCGT8: channelCount (2), entryCount (256) not read"},
      {"one entry", icc_test::VcgtTable(3, 1, 2, std::vector<uint8_t>(6)), kVCGTDataTooShort, 1, 256,
       "ICCSupport:GetVCGT16: channelCount (3), entryCount (1) not read"},
      {"formula gamma 0", icc_test::VcgtFormula(0.0, 0.0, 1.0), kVCGTDataTooShort, 1, 256,
       "ICCSupport:GetVCGT: formula of 48 bytes not read"},
      {"one channel", icc_test::VcgtTable(1, 256, 1, oneChannel), 0, 1, 256, ""},
      {"16-bit, 1024 entries", icc_test::Vcgt16(1024, Ramp16), 0, 2, 1024, ""},
      {"formula gamma 2.2", icc_test::VcgtFormula(2.2, 0.0, 1.0), 0, 2, 256, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new world for each case keeps the messages of one case out of the comparison for the next.
    icc_test::World world({{1, 256, ""}});
    const std::string path = icc_test::Install(icc_test::DisplayProfile({{"vcgt", c.tag}}), 1, "Office.icc");
    // Reading "vcgt" must leave the file as it was, whatever the tag holds, so the bytes are
    // compared again after the call.
    const std::vector<uint8_t> before = icc_test::ReadFile(path);
    const Read r = GetTag(1, "vcgt");
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.entrySize, c.entrySize);
    EXPECT_EQ(r.entryCount, c.entryCount);
    EXPECT_EQ(world.Messages(), *c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{});
    EXPECT_EQ(icc_test::ReadFile(path), before);
    // These are fatal checks because the loop below indexes blue by the size of red.
    ASSERT_EQ(r.red.size(), static_cast<size_t>(c.entryCount));
    ASSERT_EQ(r.green.size(), r.red.size());
    ASSERT_EQ(r.blue.size(), r.red.size());
    // A failing status still comes with tables of the reported size: the short 1024-entry table
    // gives 255 at index 255 and 0 at index 256. The entries of the one-channel, 1024-entry and
    // formula tags are looked at in ReaderValues.
    if (c.status != 0) {
      // The default ramp, then zeros where a short table's count is larger.
      for (size_t i = 0; i < r.red.size(); ++i) EXPECT_EQ(r.blue[i], i < 256 ? i : 0) << i;
    }
  }
}

TEST(VideoCardGamma, ReaderValues) {
  icc_test::World world({{1, 256, ""}});
  std::vector<uint8_t> oneChannel(256);
  for (int i = 0; i < 256; ++i) oneChannel[i] = static_cast<uint8_t>(255 - i);
  icc_test::Install(icc_test::DisplayProfile({{"vcgt", icc_test::VcgtTable(1, 256, 1, oneChannel)}}), 1, "One.icc");
  Read r = GetTag(1, "vcgt");
  // The table descends, so 255 - 10 = 245 cannot be confused with the default ramp, which holds 10
  // here. The single channel must then serve green and blue too.
  EXPECT_EQ(r.red[10], 245u);
  EXPECT_EQ(r.green, r.red);
  EXPECT_EQ(r.blue, r.red);

  // Installing under another name makes the new file the current profile of display 1, so one
  // world serves all four tags.
  icc_test::Install(icc_test::DisplayProfile({{"vcgt", icc_test::Vcgt8(PerChannel)}}), 1, "Three.icc");
  r = GetTag(1, "vcgt");
  for (int i : {0, 100, 255}) {
    EXPECT_EQ(r.red[i], PerChannel(0, i));
    EXPECT_EQ(r.green[i], PerChannel(1, i));
    EXPECT_EQ(r.blue[i], PerChannel(2, i));
  }

  icc_test::Install(icc_test::DisplayProfile({{"vcgt", icc_test::Vcgt16(1024, Ramp16)}}), 1, "Wide.icc");
  r = GetTag(1, "vcgt");
  EXPECT_EQ(r.red[1023], 1023u * 64);
  // 512 * 64 + 2 = 32770 is 0x8002: swapped bytes or a wrong channel offset would both change it.
  EXPECT_EQ(r.blue[512], 512u * 64 + 2);

  icc_test::Install(icc_test::DisplayProfile({{"vcgt", icc_test::VcgtFormula(2.2, 0.0, 1.0)}}), 1, "Formula.icc");
  r = GetTag(1, "vcgt");
  EXPECT_EQ(r.red[0], 0u);
  EXPECT_EQ(r.green[255], 65535u);
  // The expected value is about 14386. The tolerance of one leaves room for rounding and for the
  // tag's fixed-point gamma, which is 144179 / 65536 and not exactly 2.2.
  EXPECT_NEAR(r.blue[128], 65535.0 * std::pow(128 / 255.0, 2.2), 1.0);
}

TEST(VideoCardGamma, MissingProfileOrTagGivesTheDefaultRamp) {
  icc_test::World world({{1, 256, ""}});
  Read r = GetTag(1, "vcgt");
  EXPECT_EQ(r.status, -1);
  EXPECT_EQ(r.red, DefaultRamp());
  // This profile has a header and a white point but no vcgt, so the profile is found and the tag
  // is not. The outcome must equal that of having no profile.
  icc_test::Install(icc_test::DisplayProfile({}), 1, "Plain.icc");
  r = GetTag(1, "vcgt");
  EXPECT_EQ(r.status, -1);
  EXPECT_EQ(r.entrySize, 1);
  EXPECT_EQ(r.entryCount, 256);
  EXPECT_EQ(r.green, DefaultRamp());
  // The world has display 1 only, and asking for "MV00" must fail in the same way as asking for
  // "vcgt".
  EXPECT_EQ(GetTag(99, "MV00").status, -1) << "a display that is gone";
}

TEST(VideoCardGamma, CopyIsMadeOnceForOwnProfilesAndRestored) {
  icc_test::World world({{1, 256, ""}});
  // Entry 254 of this table is 127 and that of the default ramp is 254, so one look at index 254
  // tells the original table from the tuned one.
  const std::vector<uint8_t> half = icc_test::Vcgt8(Half);
  // The "QRPt" tag is what sets this profile apart from the one in ForeignProfilesGetNoCopy, which
  // holds the same table and gets no copy.
  const std::string path =
      icc_test::Install(icc_test::DisplayProfile({{"vcgt", half}, {"QRPt", {1, 2, 3, 4}}}), 1, "Own.icc");
  ASSERT_TRUE(quadrel::SetProfile(1, path));

  // Asking for "MV00" is what makes the copy: the file has no such tag before this call and holds
  // the vcgt bytes under that name after it.
  Read r = GetTag(1, "MV00");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.red[254], 127u);
  EXPECT_EQ(*ProfileOf(path).Tag(Sig("MV00")), half);
  const std::vector<uint8_t> once = icc_test::ReadFile(path);
  EXPECT_EQ(GetTag(1, "MV00").red, r.red);
  EXPECT_EQ(icc_test::ReadFile(path), once) << "the copy exists: nothing is written";

  // A tuned vcgt leaves the copy alone; restoring brings the copy back.
  std::vector<uint32_t> ramp = DefaultRamp();
  EXPECT_EQ(UpdateVCGT(1, ramp, ramp, ramp, 256, false), 0);
  EXPECT_EQ(GetTag(1, "vcgt").red[254], 254u);
  EXPECT_EQ(GetTag(1, "MV00").red[254], 127u);
  // The update reaches the display as well as the file: the loaded green entry goes from the tuned
  // 254 / 255 here to 127 / 255 after the restore.
  EXPECT_FLOAT_EQ(icc_test::Loaded(1, 1)[254], 254 / 255.0f);
  EXPECT_EQ(RestoreVCGT(1), 0);
  colorsync::Profile restored = ProfileOf(path);
  EXPECT_EQ(*restored.Tag(Sig("vcgt")), half);
  EXPECT_EQ(*restored.Tag(Sig("MV00")), half);
  EXPECT_FLOAT_EQ(icc_test::Loaded(1, 1)[254], 127 / 255.0f);
  // A restore does not use up the copy, so a second one succeeds too and the tag stays in the
  // file.
  EXPECT_EQ(RestoreVCGT(1), 0);
  EXPECT_TRUE(ProfileOf(path).HasTag(Sig("MV00")));
}

TEST(VideoCardGamma, ForeignProfilesGetNoCopy) {
  icc_test::World world({{1, 256, ""}});
  const std::string path = icc_test::Install(icc_test::DisplayProfile({{"vcgt", icc_test::Vcgt8(Half)}}), 1, "Other.icc");
  ASSERT_TRUE(quadrel::SetProfile(1, path));
  const std::vector<uint8_t> before = icc_test::ReadFile(path);
  // Without a copy the request for "MV00" is answered from the vcgt itself, and the restore below
  // reports success while writing nothing.
  EXPECT_EQ(GetTag(1, "MV00").red[254], 127u);
  EXPECT_EQ(RestoreVCGT(1), 0);
  EXPECT_EQ(icc_test::ReadFile(path), before);
}

TEST(VideoCardGamma, WritersRefuseOtherSizesBeforeOpening) {
  icc_test::World world({{1, 256, ""}});
  const std::string path = icc_test::Install(icc_test::DisplayProfile({{"vcgt", icc_test::Vcgt8(Half)}}), 1, "T.icc");
  ASSERT_TRUE(quadrel::SetProfile(1, path));
  const std::vector<uint8_t> before = icc_test::ReadFile(path);
  // The large tables hold more than 512 entries, so the first two refusals come from the size
  // argument alone. The small ones are refused for the opposite reason: 256 is a valid size but
  // only 100 entries are there.
  std::vector<uint32_t> big(1024, 1), small(100, 1);
  EXPECT_EQ(UpdateVCGT(1, big, big, big, 512, false), kVCGTTableSizeRefused);
  EXPECT_EQ(UpdateVCGT(1, big, big, big, 512, true), kVCGTTableSizeRefused);
  EXPECT_EQ(UpdateVCGT(1, small, small, small, 256, false), kVCGTTableSizeRefused);
  EXPECT_EQ(world.Messages(), (std::vector<std::string>{"UpdateVCGT: tabSize = 512",
                                                        "UpdateVCGT16_native: unsupported tabSize 512 (expected 256 or 1024)",
                                                        "UpdateVCGT8: the tables hold fewer than 256 entries"}));
  EXPECT_EQ(icc_test::ReadFile(path), before);
}

TEST(VideoCardGamma, WritersRoundTrip) {
  // The default world is needed for its second display, whose capacity of 1024 takes the wide
  // table without a change of size.
  icc_test::World world;
  ASSERT_TRUE(quadrel::SetProfile(1, icc_test::Install(icc_test::DisplayProfile({}), 1, "A.icc")));
  ASSERT_TRUE(quadrel::SetProfile(2, icc_test::Install(icc_test::DisplayProfile({}), 2, "B.icc")));

  std::vector<uint32_t> r(256), g(256), b(256);
  for (uint32_t i = 0; i < 256; ++i) {
    r[i] = PerChannel(0, i);
    g[i] = PerChannel(1, i);
    b[i] = PerChannel(2, i);
  }
  // The value has to be limited to 255. Keeping only its low byte would give 300 - 256 = 44.
  b[3] = 300;  // beyond one byte: the largest entry
  ASSERT_EQ(UpdateVCGT(1, r, g, b, 256, false), 0);
  Read back = GetTag(1, "vcgt");
  EXPECT_EQ(back.entrySize, 1);
  EXPECT_EQ(back.entryCount, 256);
  EXPECT_EQ(back.red, r);
  EXPECT_EQ(back.green, g);
  EXPECT_EQ(back.blue[3], 255u);

  // 1024 entries of 0 … 1023 become two-byte entries of 0 … 65535.
  std::vector<uint32_t> wide(1024);
  // Entries are scaled by 65535 / 1023 and rounded to the nearest: 512 gives 32799.53 and so
  // 32800, 2 gives 128.12 and so 128. The 5000 set at index 1 lies above 1023 and ends at 65535.
  for (uint32_t i = 0; i < 1024; ++i) wide[i] = i;
  wide[1] = 5000;
  ASSERT_EQ(UpdateVCGT(2, wide, wide, wide, 1024, false), 0);
  back = GetTag(2, "vcgt");
  EXPECT_EQ(back.entrySize, 2);
  EXPECT_EQ(back.entryCount, 1024);
  const struct {
    size_t index;
    uint32_t word;
  } words[] = {{0, 0}, {1, 65535}, {2, 128}, {512, 32800}, {513, 32864}, {1023, 65535}};
  for (const auto& w : words) EXPECT_EQ(back.green[w.index], w.word) << w.index;
  EXPECT_FLOAT_EQ(icc_test::Loaded(2, 0)[1023], 1.0f);

  // The native form keeps two-byte values as they are, at 256 or 1024.
  std::vector<uint32_t> native(256);
  // The factor 257 spreads 0 … 255 over the whole two-byte range, as 255 * 257 = 65535. Entry 200
  // must come back as 51400, without any scaling.
  for (uint32_t i = 0; i < 256; ++i) native[i] = i * 257;
  // This is above two bytes and has to be limited to 65535, where dropping the high bits would
  // give 4464.
  native[7] = 70000;
  ASSERT_EQ(UpdateVCGT(1, native, native, native, 256, true), 0);
  back = GetTag(1, "vcgt");
  EXPECT_EQ(back.entrySize, 2);
  EXPECT_EQ(back.entryCount, 256);
  EXPECT_EQ(back.red[200], 200u * 257);
  EXPECT_EQ(back.red[7], 65535u);
}

TEST(VideoCardGamma, TagBuilders) {
  // One input serves both builders: 1023 is limited to 255 in the one-byte table and scaled to
  // 65535 in the two-byte one.
  std::vector<uint32_t> v(1024, 1023);
  STRUCTs::CMVideoCardGammaType t8;
  STRUCTs::CMVideoCardGammaType16 t16;
  VCGTFromArrays(t8, v, v, v, 256);
  VCGTFromArrays16(t16, v, v, v, 1024);
  // The records' byte images are the tags themselves, in the ICC byte order.
  ASSERT_EQ(sizeof t8, 786u);
  ASSERT_EQ(sizeof t16, 6162u);
  const auto* b8 = reinterpret_cast<const uint8_t*>(&t8);
  const auto* b16 = reinterpret_cast<const uint8_t*>(&t16);
  // After the type word come three big-endian pairs: 3 channels, the count (1, 0 is 256 and 4, 0
  // is 1024) and the bytes per entry.
  const std::vector<uint8_t> head8 = {'v', 'c', 'g', 't', 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 1, 0, 0, 1};
  const std::vector<uint8_t> head16 = {'v', 'c', 'g', 't', 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 4, 0, 0, 2};
  EXPECT_EQ(std::vector<uint8_t>(b8, b8 + 18), head8);
  EXPECT_EQ(std::vector<uint8_t>(b16, b16 + 18), head16);
  EXPECT_EQ(b8[18], 255);
  EXPECT_EQ(b16[18], 0xFF);
  EXPECT_EQ(b16[6161], 0xFF);
  // Every access to the tables is bounds-tested.
  EXPECT_THROW(t8.gamma.table.data.Get(768), fw::OutOfBoundsException);
  EXPECT_THROW(t16.gamma.table.data.Set(-1, 0), fw::OutOfBoundsException);
  EXPECT_EQ(t16.gamma.table.data.Get(3071), 0xFFFF);
}

}  // namespace
