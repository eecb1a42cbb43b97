// The after pictures against Little CMS run directly on the same profiles:
// a virtual display with a profile saved through the calibration library,
// samples without a profile, JPEGs with an embedded sRGB, working-space,
// CMYK or unreadable profile, the display's profile replaced, and displays
// without a usable profile.
#include <lcms2.h>

#include "ProoferWorld.h"
#include "image_testing/jpeg_writer.h"

namespace {

using namespace proofer_testing;
namespace pt = proofcore_testing;

// Expected pixels come from Little CMS called directly on the profile files, so the pane's own
// rendering is checked against an independent result. Every test starts with a calibrated display
// already set as the pane's gamma.
class Rendering : public ProoferTest {
 protected:
  void SetUp() override {
    ProoferTest::SetUp();
    display = CalibratedDisplay();
    pane->gamma = display;
    adobe = test_world::ReadText(DefsFolder() + "/Adobe RGB (1998).icc");
    srgb = test_world::ReadText(DefsFolder() + "/sRGB IEC61966-2.1.icc");
    ASSERT_FALSE(adobe.empty());
  }
  // The file is read anew at each call, so after a test replaces it this returns the new bytes. A
  // test that still needs the earlier profile keeps its own copy.
  std::string DisplayBytes() const { return test_world::ReadText(DisplayProfilePath(display)); }
  // The pixels through Little CMS: from → to at the intent.
  static std::vector<uint8_t> Apply(const std::string& from, const std::string& to, int intent,
                                    std::vector<uint8_t> px) {
    cmsHPROFILE a = cmsOpenProfileFromMem(from.data(), static_cast<cmsUInt32Number>(from.size()));
    cmsHPROFILE b = cmsOpenProfileFromMem(to.data(), static_cast<cmsUInt32Number>(to.size()));
    // Both sides are 8-bit RGB, so both profiles must be RGB ones. If either fails to open, the
    // transform stays null, the expectation fails and the result is empty.
    cmsHTRANSFORM t = a && b ? cmsCreateTransform(a, TYPE_RGB_8, b, TYPE_RGB_8, intent, 0) : nullptr;
    EXPECT_TRUE(t);
    if (!t) return {};
    // The last argument counts pixels, not bytes: the 24 × 16 pattern holds 1152 bytes and so 384
    // pixels. Input and output share one pixel layout, which lets the conversion run in place.
    cmsDoTransform(t, px.data(), px.data(), static_cast<cmsUInt32Number>(px.size() / 3));
    cmsDeleteTransform(t);
    cmsCloseProfile(a);
    cmsCloseProfile(b);
    return px;
  }
  // A JPEG of a smooth pattern with this profile embedded ("" none).
  std::string Jpeg(const std::string& name, const std::string& profile,
                   image_testing::JpegKind kind = image_testing::JpegKind::kYCbCr) const {
    image_testing::JpegFile file = image_testing::PatternJpeg(24, 16, kind);
    // An APP2 segment holds less than 64 KB, so a large profile has to be split. The count is one
    // chunk per full 60000 bytes plus one: 130000 bytes give 3 chunks, 400 bytes give 1.
    if (!profile.empty()) file.app2 = image_testing::IccChunks(profile, static_cast<int>(profile.size() / 60000 + 1));
    EXPECT_TRUE(image_testing::WriteJpeg(Path(name), file));
    return Path(name);
  }

  plugins::Lumtra display;
  std::string adobe, srgb;
};

TEST_F(Rendering, TheAfterPictureIsTheWorkingSpaceConvertedIntoTheDisplayProfile) {
  ASSERT_FALSE(DisplayBytes().empty());
  pane->SetImageIndex(0);
  pane->DoSetProofImage(display);
  ASSERT_TRUE(pane->fPrintPreviewPictureMBS && pane->fMatchedPictureMBS);
  const std::vector<uint8_t> before = Pixels(pane->fPrintPreviewPictureMBS);
  // The comparison is byte for byte, so a change of rendering intent in the pane fails here even
  // if the pictures look alike.
  EXPECT_EQ(Pixels(pane->fMatchedPictureMBS), Apply(adobe, DisplayBytes(), INTENT_RELATIVE_COLORIMETRIC, before));
  // Without this, a display profile that changes nothing would let the comparison above pass with
  // no conversion done.
  EXPECT_NE(Pixels(pane->fMatchedPictureMBS), before);
  EXPECT_EQ(before, DecodeFile(SamplePath(0)).rgb) << "before: as decoded";
  EXPECT_FALSE(pane->fTransformNormalDirty);
  EXPECT_TRUE(pane->fDisplayProfileColorSpace);
  EXPECT_EQ(pane->PictureToDrawMBS(true), pane->fMatchedPictureMBS);
  EXPECT_EQ(pane->PictureToDrawMBS(false), pane->fPrintPreviewPictureMBS);
  EXPECT_TRUE(alerts.empty());
}

TEST_F(Rendering, EmbeddedProfilesConvertIntoTheWorkingSpaceOnlyWhenRGBAndOtherwiseNamed) {
  // The "named.jpg" case holds sRGB data under the working space's description, and no conversion
  // is expected: the name decides, not the primaries.
  struct Case {
    const char* name;
    std::string profile;
    image_testing::JpegKind kind;
    // False means the decoded pixels are taken as working-space values already, whatever profile
    // the file carries.
    bool converted;
  } cases[] = {
      {"srgb.jpg", srgb, image_testing::JpegKind::kYCbCr, true},
      {"named.jpg", pt::WithTags(srgb, pt::ExtraTags().Description("Adobe RGB (1998)")),
       image_testing::JpegKind::kYCbCr, false},
      // CMYK pixels arrive as RGB: a CMYK input format would read past them.
      {"cmyk.jpg", pt::CmykPrinterProfile(), image_testing::JpegKind::kCMYK, false},
      {"broken.jpg", std::string(400, 'x'), image_testing::JpegKind::kYCbCr, false},
      {"none.jpg", "", image_testing::JpegKind::kYCbCr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(pane->DoOpenImage(fw::FolderItem(Jpeg(c.name, c.profile, c.kind))));
    // The embedded bytes are kept even when they cannot be used: "broken.jpg" leaves a filled
    // profile but no conversion transform.
    EXPECT_EQ(pane->fEmbeddedProfile.empty(), c.profile.empty());
    EXPECT_EQ(static_cast<bool>(pane->fTransformConversion), c.converted);
    const std::vector<uint8_t> decoded = Pixels(pane->fUserPictureMBS);
    const std::vector<uint8_t> inWorkingSpace =
        c.converted ? Apply(c.profile, adobe, INTENT_PERCEPTUAL, decoded) : decoded;
    ASSERT_TRUE(pane->fUserMatchedPictureMBS);
    // The expectation rounds to 8 bits between the two conversions, perceptual into the working
    // space and relative colorimetric into the display. One combined transform in the pane could
    // differ by a level and fail.
    EXPECT_EQ(Pixels(pane->fUserMatchedPictureMBS),
              Apply(adobe, DisplayBytes(), INTENT_RELATIVE_COLORIMETRIC, inWorkingSpace));
  }
  EXPECT_TRUE(alerts.empty());
}

TEST_F(Rendering, AReplacedDisplayProfileIsUsedByTheNextMatch) {
  pane->DoSetProofImage(display);
  const std::vector<uint8_t> before = Pixels(pane->fPrintPreviewPictureMBS);
  const std::string path = DisplayProfilePath(display);
  const std::string first = DisplayBytes();
  // The counter is read after the first match, so just the transforms made by later matches show
  // as a difference.
  const int64_t made = proofcore::TransformCreationsForTesting();
  pane->DoSetProofImage(display);
  EXPECT_EQ(proofcore::TransformCreationsForTesting(), made) << "the same file: the transform is kept";

  // The file replaced by another calibration of the display.
  const std::string wide = pt::SRGBLikeDisplayProfile("Recalibrated");
  ASSERT_TRUE(pt::WriteBytes(path, wide));
  // The time is pushed three seconds on, so that the replacement shows in the file's time even
  // where the file system stores times coarsely or the test runs fast.
  std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) + std::chrono::seconds(3));
  pane->DoSetProofImage(display);
  EXPECT_EQ(Pixels(pane->fMatchedPictureMBS), Apply(adobe, wide, INTENT_RELATIVE_COLORIMETRIC, before));
  // Rules out a match that went on using the transform of the replaced profile.
  EXPECT_NE(Pixels(pane->fMatchedPictureMBS), Apply(adobe, first, INTENT_RELATIVE_COLORIMETRIC, before));

  // Another display: its own profile.
  plugins::Lumtra second = world->Display(2);
  // Saving gives the second display a profile file at its own path; the bytes are then overwritten
  // with a known profile, from which the expected pixels can be computed.
  ASSERT_EQ(plugins::SaveProfileToDisk(second, "Second", "", 1, true), 0);
  ASSERT_TRUE(pt::WriteBytes(DisplayProfilePath(second), pt::SRGBLikeDisplayProfile()));
  pane->DoSetProofImage(second);
  EXPECT_EQ(Pixels(pane->fMatchedPictureMBS),
            Apply(adobe, pt::SRGBLikeDisplayProfile(), INTENT_RELATIVE_COLORIMETRIC, before));
}

TEST_F(Rendering, WithoutAUsableProfileThereIsNoAfterPictureAndNoCrash) {
  // A display profile file that is no profile.
  ASSERT_TRUE(pt::WriteBytes(DisplayProfilePath(display), "not a profile"));
  // Loading counts as successful without an after picture: the before picture needs no display
  // profile.
  EXPECT_TRUE(pane->DoLoadImage(display, 0, 3, std::nullopt));
  EXPECT_TRUE(pane->fPrintPreviewPictureMBS);
  EXPECT_FALSE(pane->fMatchedPictureMBS);
  // The display without a profile file.
  std::filesystem::remove(DisplayProfilePath(display));
  EXPECT_TRUE(pane->DoLoadImage(display, 0, 3, std::nullopt));
  EXPECT_FALSE(pane->PictureToDrawMBS(true));
  EXPECT_TRUE(pane->PictureToDrawMBS(false));
  // No calibration object at all.
  EXPECT_TRUE(pane->DoLoadImage({}, 0, 4, std::nullopt));
  EXPECT_FALSE(pane->fMatchedPictureMBS);
  // No working space.
  plugins::Lumtra again = CalibratedDisplay();
  // The display has a good profile again by now, so the working space is the one thing lacking in
  // this step.
  pane->fAdobeRGBProfile.reset();
  pane->fLStarProfile.reset();
  EXPECT_TRUE(pane->DoLoadImage(again, 0, 4, std::nullopt));
  EXPECT_FALSE(pane->fMatchedPictureMBS);
  EXPECT_TRUE(pane->fDisplayProfileColorSpace);
  // Checked before the direct call below, which does raise an alert: loading an image stays silent
  // in all the cases above.
  EXPECT_TRUE(alerts.empty());
  EXPECT_EQ(beeps, 0);
  // The rendering itself refuses a missing display profile with its alert.
  pane->DoMakePictureMBSUsingDisplayProfile(pane->fPrintPreviewPictureMBS, pane->fMatchedPictureMBS,
                                            proofcore::Profile::BuiltInSRGB(), nullptr);
  // The source profile passed is valid, so the null display profile alone causes the refusal.
  // Exactly one alert is expected, and the after picture stays empty.
  EXPECT_EQ(alerts, std::vector<std::string>{"Not being given a display profile!"});
  EXPECT_FALSE(pane->fMatchedPictureMBS);
}

}  // namespace
