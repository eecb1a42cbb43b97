// The soft-proof window's renderings against Little CMS run directly on the
// same profile files: the display path with and without an embedded
// profile's conversion, the proof path with black-point compensation and
// the gamut alarm, the intents of display-class devices, what the caches
// rebuild, and the pictures without the profiles a rendering needs.

#include <lcms2.h>

#include <functional>

#include "SoftProofWorld.h"
#include "proofcore/ColourTransforms.h"

namespace {

using namespace softproof_testing;
using proofcore::Profile;
using proofcore::ProfileRef;
namespace pt = proofcore_testing;

// 8 × 4 pixels over the cube, the first one pure red.
fw::Picture Source(std::vector<uint8_t>* pixels) {
  std::vector<uint8_t> rgb;
  // Red climbs from 0 to 248, green falls from 255 to 38 and blue wraps modulo 256, so pixel 5 is
  // 40, 220, 9, since 5 × 53 = 265 and 265 - 256 = 9.
  for (int i = 0; i < 32; ++i) {
    rgb.push_back(static_cast<uint8_t>(i * 8));
    rgb.push_back(static_cast<uint8_t>(255 - i * 7));
    rgb.push_back(static_cast<uint8_t>((i * 53) & 0xFF));
  }
  // The two fixed pixels are written before the bytes are handed out, so the caller's copy and the
  // picture agree. The gamut alarm test reads bytes 0 to 2 as the red and bytes 3 to 5 as the
  // grey.
  rgb[0] = 255, rgb[1] = 0, rgb[2] = 0;
  rgb[3] = rgb[4] = rgb[5] = 128;  // a grey every device prints
  *pixels = rgb;
  return fw::Picture::FromRGB8Pixels(8, 4, rgb);
}

// Each profile is needed twice: as raw bytes, from which the expected pixels are computed with
// Little CMS directly, and as a reference handed to the dialog. The two must come from the same
// data, or the exact pixel comparisons mean nothing.
class ProofRendering : public SoftProofWorldTest {
 protected:
  void SetUp() override {
    SoftProofWorldTest::SetUp();
    adobe = ReadBytes(WorkingSpaceFile("Adobe RGB (1998)"));
    srgb = ReadBytes(WorkingSpaceFile("sRGB IEC61966-2.1"));
    displayBytes = pt::WideGamutDisplayProfile();
    printerBytes = pt::CmykPrinterProfile();
    dialog->fRGBWorkingSpace = Profile::FromFile(WorkingSpaceFile("Adobe RGB (1998)"));
    // A fatal failure in SetUp keeps the test body from running, so no test goes on without a
    // working space.
    ASSERT_TRUE(dialog->fRGBWorkingSpace);
    display = Profile::FromBytes(displayBytes);
    printer = Profile::FromBytes(printerBytes);
    dialog->fDisplayProfile = display;
    picture = Source(&pixels);
    // A display-class or no device: the rendering intent pop-up is off.
    dialog->IntentPopup()->SetEnabled(false);
  }
  // The embedded profile is read from the dialog at the moment of the call. A test that changes it
  // has to call DoPrepareConversionTransform first, because the conversion is prepared there. Both
  // flags are false here; the in-place test at the end passes true.
  fw::Picture Display(const ProfileRef& displayProfile, const ProfileRef& device = nullptr) {
    fw::Picture result;
    int64_t elapsed = -1;
    dialog->DoMakePictureUsingDisplayProfile(picture, dialog->fEmbeddedProfile, result, elapsed, false, false,
                                             displayProfile, device);
    return result;
  }
  // The display profile is passed as null, so the rendering has to fall back on the dialog's own
  // fDisplayProfile. That is why ExpectedProof uses displayBytes, and why resetting that field
  // later leaves the proof with no display profile.
  fw::Picture Proof(const ProfileRef& device) {
    fw::Picture result;
    int64_t elapsed = -1;
    dialog->DoMakePictureUsingProofingTransform(picture, dialog->fEmbeddedProfile, result, elapsed, false, false,
                                                nullptr, device);
    return result;
  }
  // The input is taken by value and reused for the result, so the caller's pixels stay as they
  // were. The flags are 0, so black-point compensation is not requested.
  std::vector<uint8_t> Expected(const std::string& in, const std::string& out, int intent,
                                std::vector<uint8_t> input) const {
    LcmsProfile a(in), b(out);
    cmsHTRANSFORM t = cmsCreateTransform(a.h, TYPE_RGB_8, b.h, TYPE_RGB_8, intent, 0);
    input = LcmsApply(t, input);
    cmsDeleteTransform(t);
    return input;
  }
  // Starts from the Adobe RGB bytes and the unconverted source pixels, so it fits only renderings
  // without an embedded profile's conversion. Little CMS looks at the proofing device only when
  // the flags ask for soft-proofing or a gamut check; with neither it would build a plain working
  // space to display transform.
  std::vector<uint8_t> ExpectedProof(const std::string& device, int intent, int proofingIntent, uint32_t flags) const {
    LcmsProfile ws(adobe), out(displayBytes), proof(device);
    cmsHTRANSFORM t =
        cmsCreateProofingTransform(ws.h, TYPE_RGB_8, out.h, TYPE_RGB_8, proof.h, intent, proofingIntent, flags);
    std::vector<uint8_t> result = LcmsApply(t, pixels);
    cmsDeleteTransform(t);
    return result;
  }

  std::string adobe, srgb, displayBytes, printerBytes;
  ProfileRef display, printer;
  fw::Picture picture;
  std::vector<uint8_t> pixels;
};

TEST_F(ProofRendering, TheDisplayPathIsWorkingSpaceToDisplayAtRelativeColorimetric) {
  const fw::Picture result = Display(display);
  ASSERT_FALSE(result.IsNil());
  EXPECT_FALSE(result.SameObject(picture));
  EXPECT_EQ(result.RGB8Pixels(), Expected(adobe, displayBytes, INTENT_RELATIVE_COLORIMETRIC, pixels));
  EXPECT_NE(result.RGB8Pixels(), pixels) << "the wide gamut moves the colours";
  EXPECT_EQ(picture.RGB8Pixels(), pixels) << "the source is left alone";
  // A rendering clears the flag once its transform is built, which lets the next one reuse it.
  EXPECT_FALSE(dialog->fTransformNormalDirty);
  EXPECT_TRUE(alerts.empty());
}

TEST_F(ProofRendering, AnEmbeddedProfileIsConvertedIntoTheWorkingSpaceUnlessItBearsItsName) {
  struct Case {
    const char* name;
    std::string embedded;
    bool converted;
  } cases[] = {
      {"sRGB", srgb, true},
      {"named as the working space", pt::WithTags(pt::SRGBLikeDisplayProfile(), pt::ExtraTags().Description("Adobe RGB (1998)")),
       false},
      {"CMYK", printerBytes, false},
      {"unreadable", std::string(200, 'x'), false},
      {"none", "", false},
  };
  // The order of the cases matters: the first builds a conversion, so the second also shows that
  // preparing again drops an earlier one. The second profile has sRGB-like contents under the
  // working space's description, so the description alone decides that it is not converted.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dialog->fEmbeddedProfile = c.embedded;
    dialog->DoPrepareConversionTransform();
    EXPECT_EQ(static_cast<bool>(dialog->fTransformConversion), c.converted);
    // The expected value is made in two separate 8-bit steps, perceptual into the working space
    // and then relative colorimetric to the display. The dialog must round to 8 bits between them
    // too, or single values would differ.
    const std::vector<uint8_t> input =
        c.converted ? Expected(c.embedded, adobe, INTENT_PERCEPTUAL, pixels) : pixels;
    EXPECT_EQ(Display(display).RGB8Pixels(), Expected(adobe, displayBytes, INTENT_RELATIVE_COLORIMETRIC, input));
  }
  // Unchecked, the conversion box leaves the pixels as working-space pixels.
  dialog->WorkingSpaceConversionBox()->SetValue(false);
  dialog->fEmbeddedProfile = srgb;
  dialog->DoPrepareConversionTransform();
  EXPECT_FALSE(dialog->fTransformConversion);
  EXPECT_TRUE(alerts.empty());
}

TEST_F(ProofRendering, TheProofPathIsLittleCMSsProofingTransformWithTheAlarmWhenAsked) {
  dialog->fSoftProofProfile = printer;  // the chosen device: the preview keeps the intent pop-up on
  dialog->IntentPopup()->SetEnabled(true);  // a printer: the intent pop-up is on
  dialog->IntentPopup()->SetListIndex(0);
  dialog->ProofingIntentPopup()->SetListIndex(2);  // relative colorimetric
  dialog->BlackPointBox()->SetValue(true);
  dialog->GamutWarningBox()->SetValue(false);
  dialog->PreviewBox()->SetValue(true);
  // Row 0 is intent 0 and proofing row 2 is intent 1. Of the flags, 0x4000 asks Little CMS for
  // soft-proofing and 0x2000 for black-point compensation; 0x1000, added below, is the gamut
  // check.
  EXPECT_EQ(Proof(printer).RGB8Pixels(), ExpectedProof(printerBytes, 0, 1, 0x4000 | 0x2000));
  EXPECT_FALSE(dialog->fTransformSoftproofDirty);

  dialog->GamutWarningBox()->SetValue(true);
  dialog->fGamutWarningColor = fw::RGB(255, 0, 0);
  // The proof transform was left clean by the rendering above, and the alarm is part of the
  // transform. Without this call the cached one, built without the alarm, could be used again.
  dialog->DoUpdateSoftProofAndPreview();
  const std::vector<uint8_t> warned = Proof(printer).RGB8Pixels();
  EXPECT_EQ(warned, ExpectedProof(printerBytes, 0, 1, 0x4000 | 0x1000 | 0x2000));
  // Little CMS holds alarm colours in 16 bits, where full scale is 65535 = 255 × 257. Scaling by
  // 256 gives 65280, and 65280 / 257 is about 254.01, so the red comes back as 254 and not 255.
  EXPECT_EQ(std::vector<uint8_t>(warned.begin(), warned.begin() + 3), (std::vector<uint8_t>{254, 0, 0}))
      << "pure red is outside the printer's gamut: 255 × 256 = 65280";
  EXPECT_NE(std::vector<uint8_t>(warned.begin() + 3, warned.begin() + 6), (std::vector<uint8_t>{254, 0, 0}))
      << "mid grey is printable";
  EXPECT_TRUE(alerts.empty());
}

TEST_F(ProofRendering, IntentRowsMapToLittleCMSIntents) {
  const int rows[] = {0, 1, 2, 3, -1};
  const uint32_t intents[] = {0, 2, 1, 3, 7};
  // Rows 1 and 2 change places because Little CMS numbers relative colorimetric 1 and saturation
  // 2. Row -1, no selection, yields the fallback given as the second argument, here 7.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(SoftProofDialog::IntentOfRow(rows[i], 7), intents[i]) << rows[i];
  // Absolute colorimetric as the proofing intent, perceptual rendering.
  dialog->IntentPopup()->SetEnabled(true);
  dialog->IntentPopup()->SetListIndex(0);
  dialog->ProofingIntentPopup()->SetListIndex(3);
  dialog->BlackPointBox()->SetValue(false);
  EXPECT_EQ(Proof(printer).RGB8Pixels(), ExpectedProof(printerBytes, 0, 3, 0x4000));
}

TEST_F(ProofRendering, ADisplayClassDeviceTurnsIntentAndBlackPointOffAndUsesRelativeColorimetric) {
  const std::string other = pt::SRGBLikeDisplayProfile("Other display");
  fw::FolderItem domain(Path("domain"));
  ASSERT_TRUE(domain.CreateFolder());
  Put("domain/other.icc", other);
  // The other folder codes get an empty item, so the folder made here is the single one this hook
  // supplies.
  dialog->fHost.systemProfilesFolder = [domain](int64_t code) {
    return code == -32763 ? domain : fw::FolderItem();
  };
  dialog->IntentPopup()->SetEnabled(true);
  dialog->IntentPopup()->SetListIndex(0);  // perceptual, were it read
  dialog->ProofingIntentPopup()->SetListIndex(0);
  // Filling the pop-up also selects the device and switches its controls off. The intent row is
  // set to 0 beforehand so that a rendering which still read it would differ from the expected
  // intent 1.
  dialog->DoFillProfilesPopup();
  ASSERT_TRUE(dialog->fSoftProofProfile);
  EXPECT_FALSE(dialog->IntentPopup()->Enabled());
  EXPECT_FALSE(dialog->BlackPointBox()->Enabled());
  // The box is disabled but keeps a value, and that value still decides the flag, so it is read
  // after the fill and not assumed.
  const uint32_t flags = 0x4000 | (dialog->BlackPointBox()->Value() ? 0x2000 : 0);
  EXPECT_EQ(Proof(dialog->fSoftProofProfile).RGB8Pixels(), ExpectedProof(other, 1, 0, flags));
  // The display path through the device and back, also at intent 1.
  LcmsProfile ws(adobe), dev(other), out(displayBytes);
  // The device stands twice in the chain: Little CMS uses it first as an output, from the
  // connection space to device values, and then as an input, back from them.
  cmsHPROFILE chain[] = {ws.h, dev.h, dev.h, out.h};
  cmsHTRANSFORM t = cmsCreateMultiprofileTransform(chain, 4, TYPE_RGB_8, TYPE_RGB_8, 1, 0);
  EXPECT_EQ(Display(display, dialog->fSoftProofProfile).RGB8Pixels(), LcmsApply(t, pixels));
  cmsDeleteTransform(t);
}

TEST_F(ProofRendering, TheCachesRebuildOnlyWhatChanged) {
  dialog->IntentPopup()->SetEnabled(true);
  const ProfileRef other = Profile::FromBytes(pt::SRGBLikeDisplayProfile("Other"));
  // Renders once down each path and returns how many transforms that created. The counter runs on
  // across renderings, so only the difference counts. The proof always gets the printer; the
  // device argument affects the display path alone.
  auto both = [&](const ProfileRef& device) {
    const int64_t before = proofcore::TransformCreationsForTesting();
    Display(display, device);
    Proof(printer);
    return proofcore::TransformCreationsForTesting() - before;
  };
  struct Step {
    const char* change;
    std::function<void()> apply;
    ProfileRef device;
    int64_t rebuilt;
  };
  // Each step starts from the caches the previous one left, so the steps can't be reordered or
  // removed singly. A count of 2 means both paths rebuilt, 1 means one of them: the proof for
  // black-point compensation, the display path for a device added or dropped.
  const Step steps[] = {
      {"first rendering", [] {}, nullptr, 2},
      {"nothing changed", [] {}, nullptr, 0},
      {"black-point compensation toggled",
       [&] {
         dialog->BlackPointBox()->SetValue(!dialog->BlackPointBox()->Value());
         dialog->DoUpdateSoftProofAndPreview();
       },
       nullptr, 1},
      {"a device passed through the display path", [] {}, other, 1},
      {"the same device again", [] {}, other, 0},
      {"the device dropped", [] {}, nullptr, 1},
      {"rendering intent changed",
       [&] {
         dialog->IntentPopup()->SetListIndex(3);
         dialog->fTransformNormalDirty = dialog->fTransformSoftproofDirty = true;
       },
       nullptr, 2},
      {"a new selection", [&] { dialog->DoPrepareConversionTransform(); }, nullptr, 2},
  };
  for (const Step& s : steps) {
    // The change runs before the counter is read, so a transform created by the change itself is
    // not counted, only those the two renderings make.
    s.apply();
    EXPECT_EQ(both(s.device), s.rebuilt) << s.change;
  }
  EXPECT_TRUE(dialog->OurSoftProofCanvas()->IsDirty()) << "the preview was asked for again";
}

TEST_F(ProofRendering, WithoutTheProfilesARenderingNeedsThePictureIsTheUntransformedCopy) {
  // No display profile: the copy, and the alert once until a display
  // profile is used again.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Display(nullptr).RGB8Pixels(), pixels);
  EXPECT_EQ(alerts, std::vector<std::string>{"Not being given a display profile!"});
  // A successful rendering arms the alert again, so the next one without a profile adds a second
  // entry to the list.
  Display(display);
  EXPECT_EQ(Display(nullptr).RGB8Pixels(), pixels);
  EXPECT_EQ(alerts.size(), 2u);
  alerts.clear();

  // No working space: nothing reaches Little CMS, both give the copy.
  dialog->fRGBWorkingSpace.reset();
  // Both flags are raised by hand, or the transform cached by the last good rendering might hide
  // that the working space is gone.
  dialog->fTransformNormalDirty = dialog->fTransformSoftproofDirty = true;
  EXPECT_EQ(Display(display).RGB8Pixels(), pixels);
  EXPECT_EQ(Proof(printer).RGB8Pixels(), pixels);
  // No device for the proof.
  dialog->fRGBWorkingSpace = Profile::FromBytes(adobe);
  EXPECT_EQ(Proof(nullptr).RGB8Pixels(), pixels);
  // No display profile anywhere for the proof.
  dialog->fDisplayProfile.reset();
  EXPECT_EQ(Proof(printer).RGB8Pixels(), pixels);
  EXPECT_TRUE(alerts.empty());

  // A nil source changes nothing.
  fw::Picture result = fw::Picture(2, 2);
  // The 2 × 2 picture and the -7 are markers: both must survive, which shows that neither call
  // writes its outputs when the source is nil.
  int64_t elapsed = -7;
  dialog->DoMakePictureUsingDisplayProfile(fw::Picture(), "", result, elapsed, false, false, display, nullptr);
  dialog->DoMakePictureUsingProofingTransform(fw::Picture(), "", result, elapsed, false, false, display, printer);
  EXPECT_FALSE(result.IsNil());
  EXPECT_EQ(elapsed, -7);
  EXPECT_TRUE(alerts.empty());
}

TEST_F(ProofRendering, InPlaceTheResultIsTheSourceUntilATransformApplies) {
  fw::Picture same = picture;
  int64_t elapsed = 0;
  dialog->fRGBWorkingSpace.reset();
  // The same variable is source and result. With no working space it must still refer to the
  // original object; once a transform applies it refers to a new one, and the fixture's picture is
  // not the object that was replaced.
  dialog->DoMakePictureUsingDisplayProfile(same, "", same, elapsed, true, true, display, nullptr);
  EXPECT_TRUE(same.SameObject(picture));
  dialog->fRGBWorkingSpace = Profile::FromBytes(adobe);
  dialog->DoMakePictureUsingDisplayProfile(same, "", same, elapsed, true, true, display, nullptr);
  EXPECT_FALSE(same.SameObject(picture));
  EXPECT_EQ(same.RGB8Pixels(), Expected(adobe, displayBytes, INTENT_RELATIVE_COLORIMETRIC, pixels));
}

}  // namespace
