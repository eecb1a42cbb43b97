// Writing a plain RGB profile file, for the build tools that make our own
// data profiles (the working spaces, the sample printer profiles): a matrix
// and one tone curve for all three channels, version 2.1, with an English
// description and copyright. The file is written beside its place and
// renamed into it, so a failed write never leaves half a profile.
#pragma once

#include <lcms2.h>

#include <cstdio>
#include <string>

namespace rgb_profile_file {

inline void SetText(cmsHPROFILE p, cmsTagSignature tag, const char* text) {
  cmsMLU* mlu = cmsMLUalloc(nullptr, 1);
  cmsMLUsetASCII(mlu, "en", "US", text);
  cmsWriteTag(p, tag, mlu);
  cmsMLUfree(mlu);
}

// Takes the curve over: it is freed whatever happens.
inline bool Write(const std::string& path, const cmsCIExyY& white, const cmsCIExyYTRIPLE& primaries,
                  cmsToneCurve* curve, cmsProfileClassSignature deviceClass, const char* description,
                  const char* copyright) {
  if (!curve) return false;
  cmsToneCurve* curves[3] = {curve, curve, curve};
  cmsHPROFILE p = cmsCreateRGBProfile(&white, &primaries, curves);
  cmsFreeToneCurve(curve);
  if (!p) return false;
  cmsSetProfileVersion(p, 2.1);
  cmsSetDeviceClass(p, deviceClass);
  SetText(p, cmsSigProfileDescriptionTag, description);
  SetText(p, cmsSigCopyrightTag, copyright);
  const std::string temporary = path + ".part";
  const bool saved = cmsSaveProfileToFile(p, temporary.c_str());
  cmsCloseProfile(p);
  return saved && std::rename(temporary.c_str(), path.c_str()) == 0;
}

}  // namespace rgb_profile_file
