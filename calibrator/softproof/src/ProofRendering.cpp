// The soft-proof window's renderings: the display rendering (working space
// to display, optionally through the device and back), the proof rendering
// (Little CMS's soft-proofing transform with gamut check and black-point
// compensation), the conversion from an image's embedded profile, and the
// cached transforms with their dirty flags.

#include <lcms2.h>

#include "prefs/Utils.h"
#include "proofcore/ProofPane.h"
#include "softproof/SoftProofDialog.h"

using proofcore::Profile;
using proofcore::ProfileRef;
using proofcore::Transform;
using proofcore::TransformRef;

namespace {

// Converts the picture's pixels through each transform in turn; false when
// one of them could not be applied (the pixels then hold what was done).
struct Bitmap {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;
  bool Apply(const Transform& t) {
    return t.ApplyRGB8(rgb.data(), width, height, static_cast<size_t>(width) * 3);
  }
  fw::Picture Picture() const { return fw::Picture::FromRGB8Pixels(width, height, rgb); }
};

bool MakeBitmap(const fw::Picture& picture, Bitmap& out) {
  if (picture.IsNil() || picture.Width() <= 0 || picture.Height() <= 0) return false;
  out.width = picture.Width();
  out.height = picture.Height();
  out.rgb = picture.RGB8Pixels();
  return true;
}

}  // namespace

uint32_t SoftProofDialog::IntentOfRow(int row, uint32_t none) {
  switch (row) {
    case 0: return INTENT_PERCEPTUAL;
    case 1: return INTENT_SATURATION;
    case 2: return INTENT_RELATIVE_COLORIMETRIC;
    case 3: return INTENT_ABSOLUTE_COLORIMETRIC;
    default: return none;
  }
}

TransformRef SoftProofDialog::DoMakeTransform(const ProfileRef& input, const ProfileRef& output) const {
  if (!input || !output) return nullptr;
  return Transform::Multiprofile({input, output}, input->Formatter8(), output->Formatter8(), INTENT_PERCEPTUAL, 0);
}

void SoftProofDialog::DoPrepareConversionTransform() {
  fTransformNormalDirty = true;
  fTransformSoftproofDirty = true;
  fTransformConversion.reset();
  if (fEmbeddedProfile.empty() || !WorkingSpaceConversionBox()->Value()) return;
  // A profile that does not open, or that is not RGB (the importers deliver
  // RGB pixels whatever the file held), gets no conversion: the pixels
  // count as working-space pixels.
  fTransformConversion = proofcore::ConversionIntoWorkingSpace(fEmbeddedProfile, fRGBWorkingSpace);
}

void SoftProofDialog::DoMakePictureUsingDisplayProfile(const fw::Picture& source, const std::string&,
                                                       fw::Picture& result, int64_t& elapsed, bool inPlace, bool,
                                                       const ProfileRef& displayProfile,
                                                       const ProfileRef& deviceProfile) {
  const int64_t start = Utils::TickCount();
  if (source.IsNil()) return;
  if (!inPlace) result = fw::Picture();
  const bool convert = fTransformConversion && !fIgnoreConversionTransform;

  result = inPlace ? source : source.Clone();
  if (result.IsNil()) {
    Alert("Unexpected error cloning a copy of the original image!");
    elapsed = Utils::TickCount() - start;
    return;
  }
  if (!displayProfile) {
    // Many displays have no profile: the image is shown as it is, and the
    // alert comes once until a display profile is used again.
    if (!fNoDisplayProfileAlerted) {
      fNoDisplayProfileAlerted = true;
      Alert("Not being given a display profile!");
    }
    elapsed = Utils::TickCount() - start;
    return;
  }
  fNoDisplayProfileAlerted = false;

  // The cached chain is rebuilt when marked dirty and also when one of the
  // profiles it was made from is no longer the one asked for.
  const bool stale = fTransformNormalWorkingSpace != fRGBWorkingSpace || fTransformNormalDevice != deviceProfile ||
                     fTransformNormalDisplay != displayProfile;
  if (!fTransformNormal || fTransformNormalDirty || stale) {
    std::vector<ProfileRef> chain;
    if (fApplyDisplayProfileToPreviews24 && fRGBWorkingSpace) chain.push_back(fRGBWorkingSpace);
    if (deviceProfile) {
      chain.push_back(deviceProfile);
      chain.push_back(deviceProfile);
    }
    chain.push_back(displayProfile);
    const uint32_t intent =
        IntentPopup()->Enabled() ? IntentOfRow(IntentPopup()->ListIndex(), INTENT_RELATIVE_COLORIMETRIC)
                                 : INTENT_RELATIVE_COLORIMETRIC;
    fTransformNormal.reset();
    // Without a working space there is nothing to link to the display.
    if (fRGBWorkingSpace)
      fTransformNormal = Transform::Multiprofile(chain, chain.front()->Formatter8(), chain.back()->Formatter8(),
                                                 intent, 0);
    fTransformNormalWorkingSpace = fRGBWorkingSpace;
    fTransformNormalDevice = deviceProfile;
    fTransformNormalDisplay = displayProfile;
  }
  if (!convert && !fTransformNormal) {
    elapsed = Utils::TickCount() - start;
    return;
  }
  Bitmap bitmap;
  if (!MakeBitmap(result, bitmap)) {
    Alert("Unexpected error making a temp bitmap for preview!");
    elapsed = Utils::TickCount() - start;
    return;
  }
  if (convert && !bitmap.Apply(*fTransformConversion)) Alert("Unexpected error applying the conversion transform!");
  if (fTransformNormal) {
    if (bitmap.Apply(*fTransformNormal)) fTransformNormalDirty = false;
    else Alert("Unexpected error applying the display profile transform!");
  }
  result = bitmap.Picture();
  elapsed = Utils::TickCount() - start;
}

void SoftProofDialog::DoMakePictureUsingProofingTransform(const fw::Picture& source, const std::string&,
                                                          fw::Picture& result, int64_t& elapsed, bool inPlace, bool,
                                                          const ProfileRef& displayProfile,
                                                          const ProfileRef& deviceProfile) {
  const int64_t start = Utils::TickCount();
  if (source.IsNil()) return;
  if (!inPlace) result = fw::Picture();
  result = inPlace ? source : source.Clone();
  if (result.IsNil()) {
    Alert("Unexpected error cloning a copy of the original image!");
    return;
  }
  if (!fTransformSoftproof || fTransformSoftproofDirty) {
    const ProfileRef display = displayProfile ? displayProfile : fDisplayProfile;
    const uint32_t intent =
        IntentPopup()->Enabled() ? IntentOfRow(IntentPopup()->ListIndex(), INTENT_PERCEPTUAL) : INTENT_RELATIVE_COLORIMETRIC;
    const uint32_t proofingIntent = IntentOfRow(ProofingIntentPopup()->ListIndex(), INTENT_PERCEPTUAL);
    proofcore::SetGamutAlarmColour(fGamutWarningColor.red, fGamutWarningColor.green, fGamutWarningColor.blue);
    uint32_t flags = cmsFLAGS_SOFTPROOFING;
    if (GamutWarningBox()->Value()) flags |= cmsFLAGS_GAMUTCHECK;
    if (BlackPointBox()->Value()) flags |= cmsFLAGS_BLACKPOINTCOMPENSATION;
    fTransformSoftproof.reset();
    // No profile that is missing reaches Little CMS: without a working
    // space, a display profile or a device the copy stays untransformed.
    if (fRGBWorkingSpace && display && deviceProfile)
      fTransformSoftproof = Transform::Proofing(fRGBWorkingSpace, fRGBWorkingSpace->Formatter8(), display,
                                                display->Formatter8(), deviceProfile, intent, proofingIntent, flags);
  }
  if (!fTransformSoftproof) {
    elapsed = Utils::TickCount() - start;
    return;
  }
  Bitmap bitmap;
  if (!MakeBitmap(result, bitmap)) {
    elapsed = Utils::TickCount() - start;
    return;
  }
  if (fTransformConversion && !bitmap.Apply(*fTransformConversion)) {
    elapsed = Utils::TickCount() - start;
    return;
  }
  if (bitmap.Apply(*fTransformSoftproof)) {
    fTransformSoftproofDirty = false;
    result = bitmap.Picture();
  } else {
    Alert("Unexpected error applying a transform!");
  }
  elapsed = Utils::TickCount() - start;
}

void SoftProofDialog::DoRefreshPreview() {
  if (HasSelection()) OurSoftProofCanvas()->Refresh(false);
}
