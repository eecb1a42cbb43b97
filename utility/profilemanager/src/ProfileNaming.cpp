/*
 * Derives the name a profile is listed under from its file name or its description tag, and splits
 * a room-light ending off such a name. The functions keep no state.
 */
#include "ProfileNaming.h"

#include <vector>

#include "fw/text.h"
#include "icc/ICCSupport.h"

namespace utility::profilenames {

std::string Description(const colorsync::Profile& profile) {
  const std::vector<uint8_t>* tag = profile.Tag(colorsync::MakeSignature("desc"));
  std::string text;
  if (!tag || !ICCSupport::DescriptiveTagText(*tag, text)) return "";
  return text;
}

std::string ListedName(const colorsync::Profile& profile, const fw::FolderItem& file) {
  if (file.IsValid() && file.Exists()) {
    const std::string name = file.Name();
    std::vector<std::string> parts(1);
    for (char c : name) {
      // Empty parts count too: both "a-b-c-d-e-f" and "a--c-d-e-f" have six and give "a".
      if (c == '-') parts.emplace_back();
      else parts.back() += c;
    }
    if (parts.size() == 6) return parts.front();
  }
  return Description(profile);
}

bool IsRoomLightName(const std::string& name, std::string& base) {
  auto endsWith = [&](std::string_view ending) {
    return name.size() >= ending.size() &&
           fw::EqualsIgnoringCase(std::string_view(name).substr(name.size() - ending.size()), ending);
  };
  // The endings exclude one another, so their order is free. A name that is only "_low" matches
  // and leaves an empty base.
  for (std::string_view ending : {"_low", "_med", "_high"}) {
    if (endsWith(ending)) {
      base = name.substr(0, name.size() - ending.size());
      return true;
    }
  }
  return false;
}

}  // namespace utility::profilenames
