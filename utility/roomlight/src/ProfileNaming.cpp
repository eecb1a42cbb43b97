// How the utility names and identifies profiles: the name it shows a
// profile by (a dated file name's first part, else the description), the
// room-light names, and whether a display's profile is one this system made
// before its private block reached version 3 (read through the calibration
// library's target object).
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "fw/files.h"
#include "utf8/utf8.h"
#include "utility/UtilityApp.h"

namespace utility {

namespace {

constexpr colorsync::Signature kDescriptionTag = colorsync::MakeSignature("desc");
uint32_t BigEndian32(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

// Bytes [begin, end) of the tag as text, up to the first NUL.
std::string AsciiAt(const std::vector<uint8_t>& tag, size_t begin, size_t end) {
  end = std::min(end, tag.size());
  if (begin >= end) return "";
  std::string text(tag.begin() + static_cast<std::ptrdiff_t>(begin), tag.begin() + static_cast<std::ptrdiff_t>(end));
  const size_t nul = text.find('\0');
  return utf8::Repaired(nul == std::string::npos ? text : text.substr(0, nul));
}

// The first record of a multi-localised text, the one asked for with no
// language and no country.
std::string FirstLocalisedText(const std::vector<uint8_t>& tag) {
  if (tag.size() < 28) return "";
  if (BigEndian32(&tag[8]) == 0) return "";
  const uint32_t length = BigEndian32(&tag[20]);
  const uint32_t offset = BigEndian32(&tag[24]);
  if (offset > tag.size() || length > tag.size() - offset) return "";
  std::string text;
  for (size_t i = offset; i + 1 < size_t{offset} + length; i += 2) {
    char32_t unit = (char32_t{tag[i]} << 8) | tag[i + 1];
    if (unit == 0) break;
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 3 < size_t{offset} + length) {
      const char32_t low = (char32_t{tag[i + 2]} << 8) | tag[i + 3];
      if (low >= 0xDC00 && low <= 0xDFFF) {
        unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
        i += 2;
      }
    }
    utf8::Append(text, utf8::IsScalar(unit) ? unit : U'\uFFFD');
  }
  return text;
}

}  // namespace

std::string UtilityApp::ProfileDescription(const colorsync::Profile& profile) {
  const std::vector<uint8_t>* tag = profile.Tag(kDescriptionTag);
  if (!tag || tag->size() < 8) return "";
  const std::string type(tag->begin(), tag->begin() + 4);
  if (type == "desc") {
    if (tag->size() < 12) return "";
    const uint32_t count = BigEndian32(&(*tag)[8]);
    return AsciiAt(*tag, 12, 12 + static_cast<size_t>(count));
  }
  if (type == "mluc") return FirstLocalisedText(*tag);
  if (type == "text") return AsciiAt(*tag, 8, tag->size());
  return "";
}

std::string UtilityApp::GetNameFromDesc(const NamedProfile* profile, bool descriptionOnly) {
  if (!profile) return "";
  if (!descriptionOnly && !profile->path.empty()) {
    const fw::FolderItem file(profile->path);
    if (file.Exists()) {
      const std::string name = file.Name();
      std::vector<std::string> parts;
      size_t start = 0;
      for (size_t dash; (dash = name.find('-', start)) != std::string::npos; start = dash + 1)
        parts.push_back(name.substr(start, dash - start));
      parts.push_back(name.substr(start));
      if (parts.size() == 6) return parts.front();
    }
  }
  return ProfileDescription(profile->profile);
}

bool UtilityApp::ReadProfileBlock(const plugins::Lumtra& display, int64_t& version, std::string& targetName) {
  version = 0;
  targetName.clear();
  bool read = false;
  // Read as the calibration library reads a target file: a profile it
  // cannot open or read (no tone curves, a version-1 header) gives nothing.
  const plugins::VaridexTarget target = plugins::VaridexTarget::New();
  std::string path;
  if (!display.IsNil() && display.GetProfilePath(path) == 0) {
    target.SetFSSpec(path, plugins::VaridexTarget::kPathPOSIX);
    if (target.OpenTarget() == 0 && target.ReadTarget() == 0) {
      read = true;
      version = target.PD_GetVersion();
      if (version >= 3) targetName = target.PD_GetTargetName();
    }
  }
  target.CloseTarget();
  return read;
}

int64_t UtilityApp::IsMorvaleenProfile(const plugins::Lumtra& display) {
  int64_t version = 0;
  std::string targetName;
  return ReadProfileBlock(display, version, targetName) && version <= 2 ? -1 : 0;
}

}  // namespace utility
