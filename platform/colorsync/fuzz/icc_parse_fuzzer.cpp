// Feeds arbitrary bytes to the profile parser. A profile that parses must
// serialise, parse again to the same tags, and give the same bytes a second
// time; a 'vcgt' it carries must decode or be refused, never read out of
// bounds; its name is one line of a bounded length, and the same read from
// the bytes the name needs of its description. The header and tag table
// alone (a copy of only those bytes) give the parse's answer and its tags.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "colorsync/icc.h"
#include "colorsync/profile_name.h"
#include "colorsync/vcgt.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  colorsync::Profile profile;
  const colorsync::Status parsed = colorsync::Profile::Parse(data, size, &profile);
  const std::vector<uint8_t> head(data, data + std::min(size, colorsync::kMaxLayoutBytes));
  std::vector<colorsync::Signature> tags;
  if (colorsync::CheckLayout(head.data(), head.size(), size, &tags) != parsed) std::abort();
  if (parsed != colorsync::Status::kOk) return 0;
  if (tags != profile.TagSignatures()) std::abort();
  if (const std::vector<uint8_t>* tag = profile.Tag(colorsync::kVideoCardGammaTag)) {
    colorsync::VideoCardGamma curves;
    if (colorsync::DecodeVideoCardGamma(*tag, &curves) == colorsync::Status::kOk) {
      std::vector<float> r, g, b;
      curves.Sample(256, &r, &g, &b);
    }
  }
  const std::string name = colorsync::ProfileName(profile, "en", "US");
  // Four bytes a character at the most, and the ellipsis.
  if (name.size() > 4 * colorsync::kMostNameCharacters + 3) std::abort();
  for (const char c : name) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) std::abort();
  }
  if (const std::vector<uint8_t>* tag = profile.Tag(colorsync::kDescriptionTag)) {
    const size_t head = std::min(tag->size(), colorsync::kNameHeadBytes);
    const uint64_t needed = colorsync::ProfileNameBytes(tag->data(), head, tag->size());
    if (needed > tag->size()) std::abort();
    if (colorsync::ProfileName(tag->data(), static_cast<size_t>(needed)) != colorsync::ProfileName(profile)) std::abort();
  }
  const std::vector<uint8_t> bytes = profile.Serialize();
  colorsync::Profile again;
  if (colorsync::Profile::Parse(bytes, &again) != colorsync::Status::kOk) std::abort();
  if (again.TagSignatures() != profile.TagSignatures()) std::abort();
  if (again.Serialize() != bytes) std::abort();
  return 0;
}
