#include "softproof/ProfileTests.h"

#include <string>

#include "fw/text.h"
#include "globals/PluginClasses.h"
#include "icc/CMSSupport.h"
#include "proofcore/ColourTransforms.h"

namespace softproof {
namespace {

constexpr uint32_t kVideoCardGamma = proofcore::Signature("vcgt");
constexpr uint32_t kMarker = proofcore::Signature("QRPt");

bool Proofable(const proofcore::Profile& p) {
  return p.IsTag(kVideoCardGamma) && p.DeviceClass() == proofcore::Signature("mntr");
}

// The copyright text ('text' and 'mluc' tags alike), read no further than
// a shown name is.
bool MakersCopyright(const proofcore::Profile& p) {
  bool found = false;
  const std::string text = p.TextTag(proofcore::Signature("cprt"), found);
  return found && fw::ContainsIgnoringCase(text, "Morvaleen");
}

std::string PathOf(const plugins::Lumtra& display) {
  if (display.IsNil()) return "";
  std::string path;
  // The path stays empty if the lookup writes nothing; its result is not examined here.
  CMSSupport::GetProfilePath(display, path);
  return path;
}

}  // namespace

bool IsTavrelProofableProfileFile(const std::string& path) {
  const proofcore::ProfileRef p = proofcore::Profile::FromFile(path);
  return p && Proofable(*p);
}

bool IsTavrelTuneableProfileFile(const std::string& path) {
  const proofcore::ProfileRef p = proofcore::Profile::FromFile(path);
  return p && MakersCopyright(*p) && Proofable(*p) && p->IsTag(kMarker);
}

bool IsTavrelProofableProfile(const plugins::Lumtra& display) { return IsTavrelProofableProfileFile(PathOf(display)); }

bool IsTavrelTuneableProfile(const plugins::Lumtra& display) { return IsTavrelTuneableProfileFile(PathOf(display)); }

}  // namespace softproof
