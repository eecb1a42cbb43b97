// Feeds arbitrary bytes to the profile parser. A profile that parses must
// serialise, parse again to the same tags, and give the same bytes a second
// time; a 'vcgt' it carries must decode or be refused, never read out of
// bounds.
#include <cstdint>
#include <cstdlib>

#include "colorsync/icc.h"
#include "colorsync/vcgt.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  colorsync::Profile profile;
  if (colorsync::Profile::Parse(data, size, &profile) != colorsync::Status::kOk) return 0;
  if (const std::vector<uint8_t>* tag = profile.Tag(colorsync::kVideoCardGammaTag)) {
    colorsync::VideoCardGamma curves;
    if (colorsync::DecodeVideoCardGamma(*tag, &curves) == colorsync::Status::kOk) {
      std::vector<float> r, g, b;
      curves.Sample(256, &r, &g, &b);
    }
  }
  const std::vector<uint8_t> bytes = profile.Serialize();
  colorsync::Profile again;
  if (colorsync::Profile::Parse(bytes, &again) != colorsync::Status::kOk) std::abort();
  if (again.TagSignatures() != profile.TagSignatures()) std::abort();
  if (again.Serialize() != bytes) std::abort();
  return 0;
}
