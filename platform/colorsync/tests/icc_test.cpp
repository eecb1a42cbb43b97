/*
 * Checks how profiles are written, parsed and refused, down to single bytes. Most tests start from
 * a built display profile, serialise it, and then compare the bytes or overwrite fields at fixed
 * offsets: a 128-byte header, a tag count at 128, and 12-byte entries from 132 holding signature,
 * offset and size. Damaged bytes go both to Profile::Parse and, through LayoutOfHead, to
 * CheckLayout, and the two must give the same status. Little CMS serves as an independent reader
 * of the output. The tests share no state and can run in any order.
 */
#include "colorsync/icc.h"

#include <gtest/gtest.h>
#include <lcms2.h>

#include <algorithm>
#include <cstring>

#include "bytes.h"
#include "test_profiles.h"

namespace colorsync {
namespace {

using detail::Get32;
using detail::Put32;
using testing::DisplayProfile;

TEST(IccProfile, HandBuiltProfileRoundTripsByteForByte) {
  const Profile built = DisplayProfile();
  const std::vector<uint8_t> bytes = built.Serialize();

  Profile parsed;
  ASSERT_EQ(Profile::Parse(bytes, &parsed), Status::kOk);
  EXPECT_EQ(parsed.TagSignatures(), built.TagSignatures());
  for (Signature sig : built.TagSignatures()) {
    // Stops the test on a missing tag, since the next line dereferences the pointer.
    ASSERT_NE(parsed.Tag(sig), nullptr) << SignatureText(sig);
    EXPECT_EQ(*parsed.Tag(sig), *built.Tag(sig)) << SignatureText(sig);
  }
  EXPECT_EQ(parsed.Serialize(), bytes);
  EXPECT_EQ(std::memcmp(&parsed.header().illuminant, &built.header().illuminant, 12), 0);
}

TEST(IccProfile, WritesHeaderFieldsExactlyAsSetAndLaysOutTags) {
  Profile p = DisplayProfile();
  Header h = p.header();
  h.profileVersion = 0x04000000;
  h.flags = 0x00000003;
  h.deviceModel = 0x12345678;
  h.deviceAttributes[0] = 0xA1B2C3D4;
  h.deviceAttributes[1] = 0x01020304;
  h.renderingIntent = 1;
  h.illuminant[2] = -5;  // a negative s15Fixed16 keeps its two's complement
  h.profileID[3] = 0x77;  // stale IDs are not written
  p.SetHeader(h);
  const std::vector<uint8_t> b = p.Serialize();

  // Indexed by file offset. The first four bytes only hold the place of the size field, which is
  // checked on its own, so the comparison starts at 4. The -5 set above appears at offset 76 as FF
  // FF FF FB.
  const uint8_t expected[84] = {
      0, 0, 0, 0,  'a', 'p', 'p', 'l', 4, 0, 0, 0, 'm', 'n', 't', 'r', 'R', 'G', 'B', ' ',
      'X', 'Y', 'Z', ' ', 0x07, 0xEA, 0, 12, 0, 21, 0, 9, 0, 30, 0, 15, 'a', 'c', 's', 'p',
      'A', 'P', 'P', 'L', 0, 0, 0, 3, 'N', 'O', 'N', 'E', 0x12, 0x34, 0x56, 0x78,
      0xA1, 0xB2, 0xC3, 0xD4, 1, 2, 3, 4, 0, 0, 0, 1, 0, 0, 0xF6, 0xD6, 0, 1, 0, 0,
      0xFF, 0xFF, 0xFF, 0xFB, 'N', 'w', 't', 'q'};
  ASSERT_GE(b.size(), 132u);
  EXPECT_EQ(Get32(b.data()), b.size());
  EXPECT_EQ(std::vector<uint8_t>(b.begin() + 4, b.begin() + 84),
            std::vector<uint8_t>(expected + 4, expected + 84));
  // Covers the 16-byte profile ID and the 28 reserved bytes after it. The 0x77 set in profileID
  // must not show up, because Serialize was not asked to compute an ID.
  EXPECT_EQ(std::vector<uint8_t>(b.begin() + 84, b.begin() + 128), std::vector<uint8_t>(44, 0));
  EXPECT_EQ(b.size() % 4, 0u);

  // Tag table: signatures in insertion order, 4-aligned offsets, exact sizes,
  // data in the same order and zero padding between.
  const std::vector<Signature> sigs = p.TagSignatures();
  ASSERT_EQ(Get32(b.data() + 128), sigs.size());
  // Data starts right after the table. Both 132 and 12 are multiples of 4, so no padding is needed
  // before the first tag.
  size_t expectedOffset = 132 + 12 * sigs.size();
  for (size_t i = 0; i < sigs.size(); ++i) {
    const uint8_t* e = b.data() + 132 + 12 * i;
    const std::vector<uint8_t>& data = *p.Tag(sigs[i]);
    EXPECT_EQ(Get32(e), sigs[i]);
    EXPECT_EQ(Get32(e + 4), expectedOffset);
    EXPECT_EQ(Get32(e + 8), data.size());
    EXPECT_EQ(std::memcmp(b.data() + expectedOffset, data.data(), data.size()), 0);
    const size_t end = expectedOffset + data.size();
    // Rounds up to a multiple of 4: an end of 150 gives 153 with its low two bits cleared, 152,
    // while 152 stays 152.
    expectedOffset = (end + 3) & ~size_t{3};
    for (size_t k = end; k < expectedOffset; ++k) EXPECT_EQ(b[k], 0) << "padding after " << i;
  }
  // Holds only if the last tag is padded too and nothing follows it.
  EXPECT_EQ(expectedOffset, b.size());
}

TEST(IccProfile, ComputedProfileIDIgnoresFlagsAndIntentButNotContent) {
  Profile p = DisplayProfile();
  const std::vector<uint8_t> a = p.Serialize(true);
  EXPECT_NE(std::vector<uint8_t>(a.begin() + 84, a.begin() + 100), std::vector<uint8_t>(16, 0));
  // The ID is the only difference from the plain serialisation.
  std::vector<uint8_t> plain = p.Serialize();
  // With the ID copied over, any other byte that computing it had changed would show in the
  // comparison.
  std::memcpy(plain.data() + 84, a.data() + 84, 16);
  EXPECT_EQ(plain, a);

  Header h = p.header();
  h.flags = 1;
  h.renderingIntent = 3;
  p.SetHeader(h);
  const std::vector<uint8_t> b = p.Serialize(true);
  EXPECT_EQ(std::memcmp(a.data() + 84, b.data() + 84, 16), 0);

  // Changes tag data while the header stays the same, so a differing ID must come from the
  // content.
  p.SetTag(MakeSignature("MV02"), testing::TextTag("other"));
  const std::vector<uint8_t> c = p.Serialize(true);
  EXPECT_NE(std::memcmp(a.data() + 84, c.data() + 84, 16), 0);
}

TEST(IccProfile, LittleCmsOpensWhatWeWrite) {
  for (uint32_t version : {0x02400000u, 0x04000000u}) {
    Profile p = DisplayProfile();
    Header h = p.header();
    h.profileVersion = version;
    p.SetHeader(h);
    // Asks for a computed ID just for the version 4 profile; the version 2 one is written with the
    // ID bytes zero.
    const std::vector<uint8_t> bytes = p.Serialize(version >= 0x04000000);
    EXPECT_EQ(CheckWithLcms(bytes), Status::kOk);

    cmsHPROFILE lp = cmsOpenProfileFromMem(bytes.data(), static_cast<cmsUInt32Number>(bytes.size()));
    ASSERT_NE(lp, nullptr);
    EXPECT_EQ(cmsGetDeviceClass(lp), cmsSigDisplayClass);
    EXPECT_EQ(cmsGetColorSpace(lp), cmsSigRgbData);
    EXPECT_EQ(cmsGetPCS(lp), cmsSigXYZData);
    // Little CMS owns what cmsReadTag returns: the pointers are not freed here and hold only until
    // cmsCloseProfile.
    const auto* white = static_cast<const cmsCIEXYZ*>(cmsReadTag(lp, cmsSigMediaWhitePointTag));
    ASSERT_NE(white, nullptr);
    EXPECT_NEAR(white->X, 0.9505, 1e-4);
    EXPECT_NEAR(white->Z, 1.089, 1e-4);
    const auto* trc = static_cast<const cmsToneCurve*>(cmsReadTag(lp, cmsSigRedTRCTag));
    ASSERT_NE(trc, nullptr);
    // The second argument is the largest deviation accepted; a curve that is no plain power gives
    // -1, which fails the check as well.
    EXPECT_NEAR(cmsEstimateGamma(trc, 0.01), 2.2, 0.01);
    char desc[64] = {};
    cmsGetProfileInfoASCII(lp, cmsInfoDescription, "en", "US", desc, sizeof desc);
    EXPECT_STREQ(desc, "Office");
    EXPECT_TRUE(cmsIsTag(lp, static_cast<cmsTagSignature>(MakeSignature("QRPt"))));
    cmsCloseProfile(lp);
  }
}

TEST(IccProfile, LittleCmsCheckRefusesAMalformedStandardTag) {
  Profile p = DisplayProfile();
  // A curve that promises 1000 entries and carries none.
  p.SetTag(MakeSignature("gTRC"), {'c', 'u', 'r', 'v', 0, 0, 0, 0, 0, 0, 0x03, 0xE8});
  // The entry's offset and size are in order, so the fault shows only when the curve itself is
  // decoded.
  EXPECT_EQ(CheckWithLcms(p.Serialize()), Status::kBadTag);
}

// CheckLayout's answer from a copy of only the bytes it is given, so the
// sanitizers see any read past them.
Status LayoutOfHead(const std::vector<uint8_t>& b) {
  const std::vector<uint8_t> head(b.begin(), b.begin() + static_cast<ptrdiff_t>(std::min(b.size(), kMaxLayoutBytes)));
  // The real file size goes in separately, so that offsets can be judged against the whole file
  // although only its head is in memory.
  return CheckLayout(head.data(), head.size(), b.size());
}

// Each case damages a valid profile; each must give its error and leave the
// output profile as it was; its header and tag table alone give the same.

TEST(IccProfile, MalformedFilesGiveErrors) {
  const std::vector<uint8_t> good = DisplayProfile().Serialize();
  // Offset of the first tag entry: its signature is at +0, its data offset at +4, its size at +8,
  // and the next entry begins at +12.
  const uint32_t firstEntry = 132;
  struct Case {
    const char* name;
    std::function<void(std::vector<uint8_t>&)> damage;
    Status expected;
  };
  // The count that is just too long is the number of whole entries that fit, plus one. In a
  // 1000-byte file, 868 / 12 gives 72, and 73 entries would end at 1008.
  const Case cases[] = {
      {"empty", [](auto& b) { b.clear(); }, Status::kTruncated},
      {"header only", [](auto& b) { b.resize(128); }, Status::kTruncated},
      {"cut in the tag data", [](auto& b) { b.resize(b.size() - 5); }, Status::kTruncated},
      {"no acsp", [](auto& b) { b[36] = 'x'; }, Status::kNotICC},
      {"size field past the end", [](auto& b) { Put32(b.data(), static_cast<uint32_t>(b.size() + 4)); }, Status::kTruncated},
      {"size field below the table", [](auto& b) { Put32(b.data(), 100); }, Status::kBadSize},
      {"tag table longer than the file", [](auto& b) { Put32(b.data() + 128, 0x10000000); }, Status::kBadTagTable},
      {"tag table just too long",
       [](auto& b) { Put32(b.data() + 128, static_cast<uint32_t>((b.size() - 132) / 12 + 1)); },
       Status::kBadTagTable},
      {"tag offset outside", [&](auto& b) { Put32(b.data() + firstEntry + 4, static_cast<uint32_t>(b.size() + 1)); },
       Status::kBadTagOffset},
      {"tag size outside", [&](auto& b) { Put32(b.data() + firstEntry + 8, static_cast<uint32_t>(b.size())); },
       Status::kBadTagOffset},
      {"offset plus size wraps", [&](auto& b) {
         // In 32 bits, 0xFFFFFFF0 + 0x20 wraps to 0x10, which would pass a plain check of the end
         // against the file size.
         Put32(b.data() + firstEntry + 4, 0xFFFFFFF0u);
         Put32(b.data() + firstEntry + 8, 0x20);
       }, Status::kBadTagOffset},
      {"repeated signature", [&](auto& b) { Put32(b.data() + firstEntry + 12, Get32(b.data() + firstEntry)); },
       Status::kBadTagTable},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes = good;
    c.damage(bytes);
    Profile out;
    // A marker tag: if a failed Parse cleared or partly filled the output, the signature list
    // below would differ.
    out.SetTag(MakeSignature("keep"), {1, 2, 3});
    EXPECT_EQ(Profile::Parse(bytes, &out), c.expected) << c.name;
    EXPECT_EQ(out.TagSignatures(), std::vector<Signature>{MakeSignature("keep")}) << c.name;
    EXPECT_EQ(LayoutOfHead(bytes), c.expected) << c.name;
  }
}

TEST(IccProfile, BytesBeyondTheSizeFieldAreIgnored) {
  const Profile built = DisplayProfile();
  std::vector<uint8_t> bytes = built.Serialize();
  const size_t size = bytes.size();
  // The size field still gives the old length, so these 64 bytes lie outside the profile and must
  // not come back when it is written again.
  bytes.insert(bytes.end(), 64, 0xEE);
  Profile parsed;
  ASSERT_EQ(Profile::Parse(bytes, &parsed), Status::kOk);
  EXPECT_EQ(parsed.Serialize().size(), size);
  EXPECT_EQ(parsed.TagSignatures(), built.TagSignatures());
}

TEST(IccProfile, EveryTruncationIsRefused) {
  const std::vector<uint8_t> good = DisplayProfile().Serialize();
  // Runs from no bytes to one byte short, so cuts fall in the header, the table and the data
  // alike.
  for (size_t n = 0; n < good.size(); ++n) {
    // A copy of exactly n bytes, so the sanitizers see any read beyond it.
    std::vector<uint8_t> cut(good.begin(), good.begin() + static_cast<ptrdiff_t>(n));
    Profile out;
    ASSERT_NE(Profile::Parse(cut.data(), cut.size(), &out), Status::kOk) << n;
    ASSERT_NE(LayoutOfHead(cut), Status::kOk) << n;
  }
}

TEST(IccProfile, ManyEntriesSharingOneLargeBlockAreRefused) {
  // 2000 entries all pointing at the same 60 KB block would copy 120 MB.
  const uint32_t entries = 2000, block = 60000;
  std::vector<uint8_t> b(132 + 12 * entries + block, 0);
  Put32(b.data(), static_cast<uint32_t>(b.size()));
  Put32(b.data() + 36, kFileSignature);
  Put32(b.data() + 128, entries);
  for (uint32_t i = 0; i < entries; ++i) {
    // Signatures are all distinct, so the rule against repeated ones cannot be what refuses the
    // file.
    Put32(b.data() + 132 + 12 * i, 0x10000000 + i);
    Put32(b.data() + 136 + 12 * i, 132 + 12 * entries);
    Put32(b.data() + 140 + 12 * i, block);
  }
  Profile out;
  EXPECT_EQ(Profile::Parse(b, &out), Status::kBadTagTable);
  EXPECT_EQ(LayoutOfHead(b), Status::kBadTagTable);
}

// A profile of `entries` tags, each `length` bytes at one shared offset.
std::vector<uint8_t> SharedTable(uint32_t entries, uint32_t length) {
  // Widening to size_t keeps the product from wrapping in 32 bits.
  std::vector<uint8_t> b(132 + 12 * size_t{entries} + length, 0);
  Put32(b.data(), static_cast<uint32_t>(b.size()));
  Put32(b.data() + 36, kFileSignature);
  Put32(b.data() + 128, entries);
  for (uint32_t i = 0; i < entries; ++i) {
    Put32(b.data() + 132 + 12 * i, 0x10000000 + i);
    Put32(b.data() + 136 + 12 * i, 132 + 12 * entries);
    Put32(b.data() + 140 + 12 * i, length);
  }
  return b;
}

TEST(IccProfile, TheTagTableAndTheCopiesOfSharedDataAreBounded) {
  // The copy bound in numbers: eight entries copy 480,000 bytes from a 60,228-byte file, just
  // under eight times its size, 481,824. A thousand copy 60,000,000 from 72,132 bytes. With
  // 16-byte tags each entry adds 12 bytes to the file, so there the count alone decides.
  const struct {
    const char* name;
    uint32_t entries, length;
    Status expected;
  } cases[] = {
      {"the most tags, each small", kMaxTagCount, 16, Status::kOk},
      {"one tag more", kMaxTagCount + 1, 16, Status::kBadTagTable},
      {"a count of 2^32-1 in a small file", 0xFFFFFFFFu, 0, Status::kBadTagTable},
      // Within the count, 1000 copies of a 60 KB block are 80 times the file.
      {"shared copies beyond eight times the file", 1000, 60000, Status::kBadTagTable},
      {"shared copies within eight times the file", 8, 60000, Status::kOk},
  };
  for (const auto& c : cases) {
    // A real table of 2^32-1 entries would take some 51 GB, so a one-entry file is built and its
    // count overwritten.
    std::vector<uint8_t> b = c.entries == 0xFFFFFFFFu ? SharedTable(1, 4) : SharedTable(c.entries, c.length);
    if (c.entries == 0xFFFFFFFFu) Put32(b.data() + 128, c.entries);
    Profile out;
    EXPECT_EQ(Profile::Parse(b, &out), c.expected) << c.name;
    // The table ends within the head CheckLayout is given, the tags past it.
    EXPECT_EQ(LayoutOfHead(b), c.expected) << c.name;
    if (c.expected == Status::kOk) {
      EXPECT_EQ(out.TagCount(), c.entries) << c.name;
      std::vector<Signature> tags;
      ASSERT_EQ(CheckLayout(b.data(), b.size(), b.size(), &tags), Status::kOk) << c.name;
      EXPECT_EQ(tags, out.TagSignatures()) << c.name;
    }
  }
}

TEST(IccProfile, SharedTagDataGivesEachTagItsBytes) {
  Profile p;
  p.SetHeader(testing::DisplayHeader());
  p.SetTag(MakeSignature("rTRC"), testing::GammaCurveTag(1.8));
  // Empty at first, just to get a second table entry, whose offset and size are overwritten below.
  p.SetTag(MakeSignature("gTRC"), {});
  std::vector<uint8_t> b = p.Serialize();
  // Point the second entry at the first one's data, as foreign profiles do.
  Put32(b.data() + 132 + 12 + 4, Get32(b.data() + 132 + 4));
  // The size must be copied along with the offset; the entry would otherwise still describe zero
  // bytes.
  Put32(b.data() + 132 + 12 + 8, Get32(b.data() + 132 + 8));
  Profile parsed;
  ASSERT_EQ(Profile::Parse(b, &parsed), Status::kOk);
  EXPECT_EQ(*parsed.Tag(MakeSignature("gTRC")), testing::GammaCurveTag(1.8));
  EXPECT_EQ(*parsed.Tag(MakeSignature("rTRC")), testing::GammaCurveTag(1.8));
}

TEST(IccProfile, SetReplaceAndRemoveKeepTagOrder) {
  Profile p;
  const Signature a = MakeSignature("aaaa"), b = MakeSignature("bbbb"), c = MakeSignature("cccc");
  p.SetTag(a, {1});
  p.SetTag(b, {2});
  p.SetTag(c, {3});
  p.SetTag(a, {9, 9});  // replacing keeps the place
  EXPECT_EQ(p.TagSignatures(), (std::vector<Signature>{a, b, c}));
  EXPECT_EQ(*p.Tag(a), (std::vector<uint8_t>{9, 9}));
  EXPECT_TRUE(p.RemoveTag(b));
  // Removing a tag that is no longer there reports false and is no error.
  EXPECT_FALSE(p.RemoveTag(b));
  EXPECT_EQ(p.Tag(b), nullptr);
  p.SetTag(b, {4});  // a new tag goes last
  EXPECT_EQ(p.TagSignatures(), (std::vector<Signature>{a, c, b}));
  EXPECT_EQ(SignatureText(MakeSignature("vcgt")), "vcgt");
  // The first character lands in the highest byte: 'v' is 0x76 and 't', the last, is 0x74.
  EXPECT_EQ(MakeSignature("vcgt"), 0x76636774u);
}

}  // namespace
}  // namespace colorsync
