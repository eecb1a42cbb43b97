// Validation of profile bytes with Little CMS: the profile must open, and the
// standard tags it carries must decode.
#include <lcms2.h>

#include "colorsync/icc.h"

namespace colorsync {

namespace {

void QuietErrors(cmsContext, cmsUInt32Number, const char*) {}

struct LcmsProfile {
  explicit LcmsProfile(cmsHPROFILE p) : handle(p) {}
  ~LcmsProfile() {
    if (handle) cmsCloseProfile(handle);
  }
  LcmsProfile(const LcmsProfile&) = delete;
  LcmsProfile& operator=(const LcmsProfile&) = delete;
  cmsHPROFILE handle;
};

// The tags that Little CMS decodes and our display profiles use.
constexpr cmsTagSignature kStandardTags[] = {
    cmsSigProfileDescriptionTag, cmsSigCopyrightTag, cmsSigMediaWhitePointTag,
    cmsSigRedColorantTag,        cmsSigGreenColorantTag, cmsSigBlueColorantTag,
    cmsSigRedTRCTag,             cmsSigGreenTRCTag,      cmsSigBlueTRCTag,
    cmsSigChromaticAdaptationTag, cmsSigVcgtTag,        cmsSigLuminanceTag,
};

struct LcmsContext {
  LcmsContext() : ctx(cmsCreateContext(nullptr, nullptr)) {
    if (ctx) cmsSetLogErrorHandlerTHR(ctx, QuietErrors);
  }
  ~LcmsContext() {
    if (ctx) cmsDeleteContext(ctx);
  }
  LcmsContext(const LcmsContext&) = delete;
  LcmsContext& operator=(const LcmsContext&) = delete;
  cmsContext ctx;
};

}  // namespace

Status CheckWithLcms(const std::vector<uint8_t>& bytes) {
  LcmsContext context;  // destroyed after the profiles below
  if (!context.ctx) return Status::kBadTag;
  LcmsProfile profile(cmsOpenProfileFromMemTHR(context.ctx, bytes.data(),
                                               static_cast<cmsUInt32Number>(bytes.size())));
  if (!profile.handle) return Status::kBadTag;
  for (cmsTagSignature sig : kStandardTags) {
    if (cmsIsTag(profile.handle, sig) && cmsReadTag(profile.handle, sig) == nullptr)
      return Status::kBadTag;
  }
  // A matrix display profile must also work as the source of a transform.
  if (cmsGetDeviceClass(profile.handle) == cmsSigDisplayClass && cmsIsMatrixShaper(profile.handle)) {
    LcmsProfile srgb(cmsCreate_sRGBProfileTHR(context.ctx));
    cmsHTRANSFORM t = cmsCreateTransformTHR(context.ctx, profile.handle, TYPE_RGB_16, srgb.handle,
                                            TYPE_RGB_16, INTENT_PERCEPTUAL, 0);
    if (!t) return Status::kBadTag;
    cmsDeleteTransform(t);
  }
  return Status::kOk;
}

}  // namespace colorsync
