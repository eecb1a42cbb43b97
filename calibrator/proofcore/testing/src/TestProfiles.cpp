/*
 * Builds ICC profiles in memory with Little CMS and returns them as byte strings, so tests need no
 * profile files of their own. The builders fill a profile handle, set its text tags through one
 * helper and finish in another that serialises and closes it. The CMYK profile takes a longer
 * path: two sampler functions, fed by a pair of Lab and sRGB transforms, fill its lookup tables,
 * and those transforms must live until both tables are sampled.
 */
#include "proofcore_testing/TestProfiles.h"

#include <lcms2.h>

#include <algorithm>
#include <fstream>

namespace proofcore_testing {
namespace {

// Takes over the handle: it is closed here and must not be used afterwards. The first call, given
// no buffer, reports the size needed, and the second fills the string.
std::string Save(cmsHPROFILE p) {
  cmsUInt32Number size = 0;
  cmsSaveProfileToMem(p, nullptr, &size);
  std::string bytes(size, '\0');
  cmsSaveProfileToMem(p, bytes.data(), &size);
  cmsCloseProfile(p);
  return bytes;
}

// Writing the tag stores a copy of the text, so the local object is freed here.
void SetText(cmsHPROFILE p, cmsTagSignature tag, const std::string& text) {
  cmsMLU* mlu = cmsMLUalloc(nullptr, 1);
  cmsMLUsetASCII(mlu, "en", "US", text.c_str());
  cmsWriteTag(p, tag, mlu);
  cmsMLUfree(mlu);
}

// Lab ↔ device through sRGB: the printer's colours are sRGB's squeezed
// towards mid grey, its inks plain complements of that.
struct Cargo {
  cmsHTRANSFORM labToRgb, rgbToLab;
};
// Maps 0..1 onto 0.15..0.85, leaving 0.5 where it is.
constexpr double kSqueeze = 0.7, kOffset = 0.15;

// Undoes the squeeze, then takes complements. An rgb of 0.5 in all three channels gives inks of
// 0.5, of which 0.25 moves to black and 0.25 stays in each colour. Channels below 0.15 or above
// 0.85 are clamped, which is what makes the gamut narrow.
int LabToCmyk(const cmsUInt16Number in[], cmsUInt16Number out[], void* cargo) {
  auto* c = static_cast<Cargo*>(cargo);
  cmsCIELab lab;
  cmsLabEncoded2Float(&lab, in);
  double rgb[3];
  cmsDoTransform(c->labToRgb, &lab, rgb, 1);
  double cmy[3];
  for (int i = 0; i < 3; ++i) cmy[i] = 1.0 - std::clamp((rgb[i] - kOffset) / kSqueeze, 0.0, 1.0);
  const double k = std::min({cmy[0], cmy[1], cmy[2]}) * 0.5;
  for (int i = 0; i < 3; ++i) out[i] = static_cast<cmsUInt16Number>(std::clamp(cmy[i] - k, 0.0, 1.0) * 65535.0 + 0.5);
  out[3] = static_cast<cmsUInt16Number>(k * 65535.0 + 0.5);
  // A zero result would stop the sampling of the table.
  return TRUE;
}

int CmykToLab(const cmsUInt16Number in[], cmsUInt16Number out[], void* cargo) {
  auto* c = static_cast<Cargo*>(cargo);
  const double k = in[3] / 65535.0;
  double rgb[3];
  for (int i = 0; i < 3; ++i) {
    const double ink = std::clamp(in[i] / 65535.0 + k, 0.0, 1.0);
    rgb[i] = kOffset + kSqueeze * (1.0 - ink);
  }
  cmsCIELab lab;
  cmsDoTransform(c->rgbToLab, rgb, &lab, 1);
  cmsFloat2LabEncoded(out, &lab);
  return TRUE;
}

// The sampler runs once per grid node, 9⁴ = 6561 times for CMYK input and 17³ = 4913 for Lab;
// values between nodes are interpolated. The pipeline owns the inserted stage, so freeing the
// pipeline is enough.
cmsPipeline* Lut(int in, int out, cmsSAMPLER16 sampler, Cargo* cargo, int points) {
  cmsPipeline* lut = cmsPipelineAlloc(nullptr, in, out);
  cmsStage* clut = cmsStageAllocCLut16bit(nullptr, points, in, out, nullptr);
  cmsStageSampleCLut16bit(clut, sampler, cargo, 0);
  cmsPipelineInsertStage(lut, cmsAT_END, clut);
  return lut;
}

}  // namespace

std::string RgbProfile(const std::string& description, Chromaticity white, Chromaticity red, Chromaticity green,
                       Chromaticity blue, double gamma, uint32_t deviceClass) {
  const cmsCIExyY wp{white.x, white.y, 1.0};
  const cmsCIExyYTRIPLE primaries{{red.x, red.y, 1.0}, {green.x, green.y, 1.0}, {blue.x, blue.y, 1.0}};
  cmsToneCurve* curve = cmsBuildGamma(nullptr, gamma);
  // The three entries are one curve, hence the single free once the profile has its own copy.
  cmsToneCurve* curves[3] = {curve, curve, curve};
  cmsHPROFILE p = cmsCreateRGBProfile(&wp, &primaries, curves);
  cmsFreeToneCurve(curve);
  // Must follow the creation, which sets the display class itself.
  cmsSetDeviceClass(p, static_cast<cmsProfileClassSignature>(deviceClass));
  SetText(p, cmsSigProfileDescriptionTag, description);
  SetText(p, cmsSigCopyrightTag, "No copyright, test data");
  return Save(p);
}

std::string WideGamutDisplayProfile() {
  return RgbProfile("Test wide-gamut display", {0.3127, 0.3290}, {0.700, 0.295}, {0.165, 0.780}, {0.150, 0.045}, 2.2);
}

std::string SRGBLikeDisplayProfile(const std::string& description) {
  return RgbProfile(description, {0.3127, 0.3290}, {0.64, 0.33}, {0.30, 0.60}, {0.15, 0.06}, 2.2);
}

std::string CmykPrinterProfile(const std::string& description) {
  cmsHPROFILE lab = cmsCreateLab4Profile(nullptr);
  cmsHPROFILE srgb = cmsCreate_sRGBProfile();
  // The double formats give the samplers rgb in 0..1 and Lab in its natural units, as their
  // arithmetic expects.
  Cargo cargo{cmsCreateTransform(lab, TYPE_Lab_DBL, srgb, TYPE_RGB_DBL, INTENT_RELATIVE_COLORIMETRIC, 0),
              cmsCreateTransform(srgb, TYPE_RGB_DBL, lab, TYPE_Lab_DBL, INTENT_RELATIVE_COLORIMETRIC, 0)};
  cmsHPROFILE p = cmsCreateProfilePlaceholder(nullptr);
  cmsSetProfileVersion(p, 2.1);
  cmsSetDeviceClass(p, cmsSigOutputClass);
  cmsSetColorSpace(p, cmsSigCmykData);
  cmsSetPCS(p, cmsSigLabData);
  cmsSetHeaderRenderingIntent(p, INTENT_PERCEPTUAL);
  SetText(p, cmsSigProfileDescriptionTag, description);
  SetText(p, cmsSigCopyrightTag, "No copyright, test data");
  cmsWriteTag(p, cmsSigMediaWhitePointTag, cmsD50_XYZ());
  cmsPipeline* toLab = Lut(4, 3, CmykToLab, &cargo, 9);
  cmsPipeline* toCmyk = Lut(3, 4, LabToCmyk, &cargo, 17);
  // One table per direction serves the three intents, so choosing another intent does not choose
  // another table. The tags keep copies, and the pipelines can go afterwards.
  for (cmsTagSignature t : {cmsSigAToB0Tag, cmsSigAToB1Tag, cmsSigAToB2Tag}) cmsWriteTag(p, t, toLab);
  for (cmsTagSignature t : {cmsSigBToA0Tag, cmsSigBToA1Tag, cmsSigBToA2Tag}) cmsWriteTag(p, t, toCmyk);
  cmsPipelineFree(toLab);
  cmsPipelineFree(toCmyk);
  cmsDeleteTransform(cargo.labToRgb);
  cmsDeleteTransform(cargo.rgbToLab);
  cmsCloseProfile(lab);
  cmsCloseProfile(srgb);
  return Save(p);
}

// Returns "" when the bytes do not open as a profile. The class is overwritten in any case, so a
// printer profile passed without Class() comes out as 'mntr'.
std::string WithTags(const std::string& profile, const ExtraTags& extra) {
  cmsHPROFILE p = cmsOpenProfileFromMem(profile.data(), static_cast<cmsUInt32Number>(profile.size()));
  if (!p) return "";
  cmsSetDeviceClass(p, static_cast<cmsProfileClassSignature>(extra.deviceClass));
  if (!extra.description.empty()) SetText(p, cmsSigProfileDescriptionTag, extra.description);
  // Comes after the text, so the raw bytes win when both are given.
  if (!extra.rawDescription.empty())
    cmsWriteRawTag(p, cmsSigProfileDescriptionTag, extra.rawDescription.data(),
                   static_cast<cmsUInt32Number>(extra.rawDescription.size()));
  if (!extra.copyright.empty()) SetText(p, cmsSigCopyrightTag, extra.copyright);
  for (uint32_t sig : extra.rawTags) {
    // The signature, high byte first, serves as the tag's type too; four zero bytes and a small
    // payload follow.
    const char body[12] = {char(sig >> 24), char(sig >> 16), char(sig >> 8), char(sig), 0, 0, 0, 0, 1, 2, 3, 4};
    cmsWriteRawTag(p, static_cast<cmsTagSignature>(sig), body, sizeof body);
  }
  return Save(p);
}

bool WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

}  // namespace proofcore_testing
