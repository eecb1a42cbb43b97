// The profile and transform handles over Little CMS: opening from bytes and
// files, names and classes, text tags, the transforms and their in-place
// rows, the alarm colour, the creation count; and the generated working
// spaces.

#include <gtest/gtest.h>
#include <lcms2.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "colorsync/profile_name.h"
#include "proofcore/ColourTransforms.h"
#include "proofcore_testing/TestProfiles.h"
#include "test_world/temp_path.h"

namespace {

using proofcore::Profile;
using proofcore::Transform;
namespace pt = proofcore_testing;

// Repeatable test pixels, three bytes each, wrapping at 256. The first pixel is 0, 37, 74 and the
// second starts at 3 × 37 + 11 = 122, so neighbouring channels and pixels differ and a mix-up of
// either would show.
std::vector<uint8_t> Ramp(int pixels) {
  std::vector<uint8_t> v(static_cast<size_t>(pixels) * 3);
  for (size_t i = 0; i < v.size(); ++i) v[i] = static_cast<uint8_t>((i * 37 + i / 3 * 11) & 0xFF);
  return v;
}

// lcms2 directly, as the expected values.
std::vector<uint8_t> Expected(const std::string& in, const std::string& out, const std::vector<uint8_t>& pixels,
                              int intent) {
  // Writes into a separate buffer, so comparing against it also checks that the in-place
  // conversion does not read bytes it has already overwritten.
  cmsHPROFILE a = cmsOpenProfileFromMem(in.data(), static_cast<cmsUInt32Number>(in.size()));
  cmsHPROFILE b = cmsOpenProfileFromMem(out.data(), static_cast<cmsUInt32Number>(out.size()));
  cmsHTRANSFORM t = cmsCreateTransform(a, TYPE_RGB_8, b, TYPE_RGB_8, intent, 0);
  std::vector<uint8_t> result(pixels.size());
  cmsDoTransform(t, pixels.data(), result.data(), static_cast<cmsUInt32Number>(pixels.size() / 3));
  cmsDeleteTransform(t);
  cmsCloseProfile(a);
  cmsCloseProfile(b);
  return result;
}

// Checks both ways of opening a profile. One opened from bytes has an empty path, one from a file
// remembers where it came from, and the 8-bit format follows the colour space: three channels for
// the display, four for the printer.
TEST(Transforms, ProfilesOpenFromBytesAndFilesWithTheirNameAndClass) {
  const std::string bytes = pt::WideGamutDisplayProfile();
  const auto p = Profile::FromBytes(bytes);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->Name(), "Test wide-gamut display");
  EXPECT_EQ(p->DeviceClass(), proofcore::Signature("mntr"));
  EXPECT_EQ(p->ColourSpace(), proofcore::Signature("RGB "));
  EXPECT_EQ(p->Formatter8(), static_cast<uint32_t>(TYPE_RGB_8));
  EXPECT_EQ(p->Path(), "");

  // The process id keeps test runs going on at the same time from writing to the same file.
  const test_world::TempPath file("printer-" + std::to_string(getpid()) + ".icc");
  const std::string& path = file.path();
  ASSERT_TRUE(pt::WriteBytes(path, pt::CmykPrinterProfile("My printer")));
  const auto printer = Profile::FromFile(path);
  ASSERT_TRUE(printer);
  EXPECT_EQ(printer->Path(), path);
  EXPECT_EQ(printer->Name(), "My printer");
  EXPECT_EQ(printer->DeviceClass(), proofcore::Signature("prtr"));
  EXPECT_EQ(printer->Formatter8(), static_cast<uint32_t>(TYPE_CMYK_8));

  // Input that cannot be opened gives a null profile, whether it is empty, not ICC data or a
  // missing file, so callers have one thing to test.
  EXPECT_FALSE(Profile::FromBytes(""));
  EXPECT_FALSE(Profile::FromBytes("not a profile at all, not even close to one"));
  EXPECT_FALSE(Profile::FromFile(""));
  EXPECT_FALSE(Profile::FromFile(testing::TempDir() + "/missing.icc"));
  const auto srgb = Profile::BuiltInSRGB();
  ASSERT_TRUE(srgb);
  EXPECT_FALSE(srgb->Name().empty());
}

TEST(Transforms, TextTagsAndPrivateTags) {
  const auto p = Profile::FromBytes(pt::WithTags(
      pt::SRGBLikeDisplayProfile(),
      pt::ExtraTags().Copyright("(c) MORVALEEN test").Raw({proofcore::Signature("MV03"), proofcore::Signature("vcgt")})));
  ASSERT_TRUE(p);
  bool found = false;
  EXPECT_EQ(p->TextTag(proofcore::Signature("cprt"), found), "(c) MORVALEEN test");
  EXPECT_TRUE(found);
  EXPECT_TRUE(p->IsTag(proofcore::Signature("MV03")));
  EXPECT_TRUE(p->IsTag(proofcore::Signature("vcgt")));
  // MV04 was not added, so it stands for an absent tag: its text is empty just like that of MV03,
  // and IsTag is what tells the two apart.
  EXPECT_FALSE(p->IsTag(proofcore::Signature("MV04")));
  EXPECT_EQ(p->TextTag(proofcore::Signature("MV03"), found), "");
  EXPECT_FALSE(found) << "a private tag does not read as text";
  EXPECT_EQ(p->TextTag(proofcore::Signature("MV04"), found), "");
  EXPECT_FALSE(found);
}

// A text tag of any length is read as a name is: one line of at most a few
// hundred characters, whichever text type holds it.
TEST(Transforms, TextTagsAreBoundedLines) {
  // A cut text ends in the ellipsis, after the full number of characters allowed. A line break is
  // replaced by the mark and not dropped, so the two words stay apart.
  const std::string ellipsis = "\xE2\x80\xA6", mark = "\xEF\xBF\xBD";
  const struct {
    const char* name;
    std::string copyright, text;
  } cases[] = {
      {"a million characters", std::string(1 << 20, 'c'), std::string(colorsync::kMostNameCharacters, 'c') + ellipsis},
      {"line breaks", "two\nlines", "two" + mark + "lines"},
  };
  for (const auto& c : cases) {
    const auto p = Profile::FromBytes(pt::WithTags(pt::SRGBLikeDisplayProfile(), pt::ExtraTags().Copyright(c.copyright)));
    ASSERT_TRUE(p) << c.name;
    bool found = false;
    EXPECT_EQ(p->TextTag(proofcore::Signature("cprt"), found), c.text) << c.name;
    EXPECT_TRUE(found) << c.name;
  }
}

TEST(Transforms, RowsWithStrideAreConvertedInPlaceAsLittleCMSDoes) {
  const std::string ws = pt::RgbProfile("WS", {0.3127, 0.3290}, {0.64, 0.33}, {0.21, 0.71}, {0.15, 0.06}, 2.2);
  const std::string display = pt::WideGamutDisplayProfile();
  const int w = 7, h = 5;
  // A row is 7 × 3 = 21 bytes of pixels and 5 of padding, 26 in all. The padding starts as 0xEE,
  // so a write past the end of a row can be seen.
  const size_t stride = w * 3 + 5;
  const std::vector<uint8_t> ramp = Ramp(w * h);
  std::vector<uint8_t> buffer(stride * h, 0xEE);
  for (int y = 0; y < h; ++y) std::copy_n(&ramp[y * w * 3], w * 3, &buffer[y * stride]);

  // The count covers the whole process and other tests add to it, so the test looks at the
  // difference.
  const int64_t before = proofcore::TransformCreationsForTesting();
  const auto t = Transform::Multiprofile({Profile::FromBytes(ws), Profile::FromBytes(display)}, TYPE_RGB_8,
                                         TYPE_RGB_8, INTENT_RELATIVE_COLORIMETRIC, 0);
  ASSERT_TRUE(t);
  EXPECT_EQ(proofcore::TransformCreationsForTesting(), before + 1);
  ASSERT_TRUE(t->ApplyRGB8(buffer.data(), w, h, stride));
  const std::vector<uint8_t> expected = Expected(ws, display, ramp, INTENT_RELATIVE_COLORIMETRIC);
  // The two sides are laid out differently: the expected rows follow each other every 21 bytes,
  // those in the buffer every 26.
  for (int y = 0; y < h; ++y) {
    EXPECT_EQ(std::vector<uint8_t>(&buffer[y * stride], &buffer[y * stride] + w * 3),
              std::vector<uint8_t>(&expected[y * w * 3], &expected[y * w * 3] + w * 3))
        << "row " << y;
    EXPECT_EQ(buffer[y * stride + w * 3], 0xEE) << "the padding is left alone";
  }
  // 20 bytes cannot hold a row of 21, so the call must refuse before rows overlap.
  EXPECT_FALSE(t->ApplyRGB8(buffer.data(), w, h, w * 3 - 1)) << "a stride shorter than a row";
}

// Separates two kinds of refusal. An empty list or a null profile gives no transform at all, while
// a transform with an end that is not RGB is made but will not run on RGB rows.
TEST(Transforms, NilProfilesAndNonRGBEndsMakeNoTransformOrNoConversion) {
  const auto display = Profile::FromBytes(pt::SRGBLikeDisplayProfile());
  const auto printer = Profile::FromBytes(pt::CmykPrinterProfile());
  EXPECT_FALSE(Transform::Multiprofile({}, TYPE_RGB_8, TYPE_RGB_8, 0, 0));
  EXPECT_FALSE(Transform::Multiprofile({display, nullptr}, TYPE_RGB_8, TYPE_RGB_8, 0, 0));
  // The display profile is good at both ends here, so the missing proof profile alone is the
  // cause.
  EXPECT_FALSE(Transform::Proofing(display, TYPE_RGB_8, display, TYPE_RGB_8, nullptr, 0, 0, 0x4000));
  const auto toInk = Transform::Multiprofile({display, printer}, TYPE_RGB_8, TYPE_CMYK_8, 0, 0);
  ASSERT_TRUE(toInk);
  std::vector<uint8_t> pixels = Ramp(4);
  const std::vector<uint8_t> kept = pixels;
  // In place, four CMYK pixels would need 16 bytes where the buffer has 12. The call must return
  // false with the pixels untouched, hence the copy taken before.
  EXPECT_FALSE(toInk->ApplyRGB8(pixels.data(), 4, 1, 12));
  EXPECT_EQ(pixels, kept);
}

TEST(Transforms, TheAlarmColourIsEachComponentTimes256AndKeepsTheRest) {
  cmsUInt16Number codes[cmsMAXCHANNELS];
  // Gives each channel a value of its own, so one that was overwritten can be told from one that
  // was kept.
  for (int i = 0; i < cmsMAXCHANNELS; ++i) codes[i] = static_cast<cmsUInt16Number>(1000 + i);
  cmsSetAlarmCodes(codes);
  // The factor is 256, so 255 becomes 65280 and not the full 65535, and 127 becomes 32512. Channel
  // 3 keeps its 1000 + 3, which means that the other codes are carried over. Little CMS holds
  // these codes globally, and the test leaves them changed.
  proofcore::SetGamutAlarmColour(255, 127, 0);
  cmsGetAlarmCodes(codes);
  EXPECT_EQ(codes[0], 65280);
  EXPECT_EQ(codes[1], 32512);
  EXPECT_EQ(codes[2], 0);
  EXPECT_EQ(codes[3], 1003);
}

// Needs the build folder in the environment, because the profiles are read from there.
TEST(Transforms, TheGeneratedWorkingSpacesOpenUnderTheirFileNames) {
  const char* binary = std::getenv("TAVREL_BINARY_DIR");
  // Has to stop the test here, since building a string from a null pointer is undefined.
  ASSERT_NE(binary, nullptr);
  const std::string defs = std::string(binary) + "/share/tavrel/Support/Resources/Defs";
  const char* names[] = {"Adobe RGB (1998)", "Apple RGB", "ColorMatch RGB", "ProPhoto RGB", "sRGB IEC61966-2.1"};
  for (const char* name : names) {
    SCOPED_TRACE(name);
    const auto p = Profile::FromFile(defs + "/" + name + ".icc");
    ASSERT_TRUE(p);
    // The description inside the file must match the file's name without its ending.
    EXPECT_EQ(p->Name(), name);
    EXPECT_EQ(p->ColourSpace(), proofcore::Signature("RGB "));
  }
  // sRGB's file and Little CMS's own sRGB agree to the last 8-bit step.
  const auto file = Profile::FromFile(defs + "/sRGB IEC61966-2.1.icc");
  ASSERT_TRUE(file);
  // Intent 1 is relative colorimetric. With sRGB at both ends the conversion should change next to
  // nothing.
  const auto t = Transform::Multiprofile({file, Profile::BuiltInSRGB()}, TYPE_RGB_8, TYPE_RGB_8, 1, 0);
  ASSERT_TRUE(t);
  std::vector<uint8_t> pixels = Ramp(64);
  const std::vector<uint8_t> before = pixels;
  ASSERT_TRUE(t->ApplyRGB8(pixels.data(), 64, 1, 64 * 3));
  // Allows a difference of one step, since the rounding in the file's numbers and in the 8-bit
  // conversion can shift a value that far.
  for (size_t i = 0; i < pixels.size(); ++i) EXPECT_LE(std::abs(int(pixels[i]) - int(before[i])), 1) << i;
}

}  // namespace
