#include "softproof/ProfileTests.h"

#include <lcms2.h>

#include <memory>
#include <vector>

#include "fw/text.h"
#include "globals/PluginClasses.h"
#include "icc/CMSSupport.h"

namespace softproof {
namespace {

constexpr cmsTagSignature kVideoCardGamma = static_cast<cmsTagSignature>(0x76636774);  // 'vcgt'
constexpr cmsTagSignature kMarker = static_cast<cmsTagSignature>(0x51525074);          // 'QRPt'

struct Closer {
  void operator()(void* p) const { cmsCloseProfile(p); }
};
using Profile = std::unique_ptr<void, Closer>;

Profile Open(const std::string& path) {
  if (path.empty()) return nullptr;
  return Profile(cmsOpenProfileFromFile(path.c_str(), "r"));
}

bool Proofable(cmsHPROFILE p) { return cmsIsTag(p, kVideoCardGamma) && cmsGetDeviceClass(p) == cmsSigDisplayClass; }

// The copyright text as lcms2 reads it: 'text' and 'mluc' tags both come
// as a multi-localised text.
bool MakersCopyright(cmsHPROFILE p) {
  if (!cmsIsTag(p, cmsSigCopyrightTag)) return false;
  const auto* mlu = static_cast<const cmsMLU*>(cmsReadTag(p, cmsSigCopyrightTag));
  if (!mlu) return false;
  const cmsUInt32Number size = cmsMLUgetASCII(mlu, "\0\0", "\0\0", nullptr, 0);
  if (size == 0) return false;
  std::vector<char> text(size);
  cmsMLUgetASCII(mlu, "\0\0", "\0\0", text.data(), size);
  return fw::ContainsIgnoringCase(text.data(), "Morvaleen");
}

std::string PathOf(const plugins::Lumtra& display) {
  if (display.IsNil()) return "";
  std::string path;
  CMSSupport::GetProfilePath(display, path);
  return path;
}

}  // namespace

bool IsTavrelProofableProfileFile(const std::string& path) {
  const Profile p = Open(path);
  return p && Proofable(p.get());
}

bool IsTavrelTuneableProfileFile(const std::string& path) {
  const Profile p = Open(path);
  if (!p) return false;
  const bool copyright = MakersCopyright(p.get());
  return copyright && Proofable(p.get()) && cmsIsTag(p.get(), kMarker);
}

bool IsTavrelProofableProfile(const plugins::Lumtra& display) { return IsTavrelProofableProfileFile(PathOf(display)); }

bool IsTavrelTuneableProfile(const plugins::Lumtra& display) { return IsTavrelTuneableProfileFile(PathOf(display)); }

}  // namespace softproof
