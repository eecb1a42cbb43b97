// The entry points of the profile operations, the byte-order routines and the
// textType layout that the private text tags share.
#include <bit>
#include <cstring>

#include "icc/ICCSupport.h"
#include "icc/ICCSupportMac.h"
#include "icc/STRUCTs.h"

namespace ICCSupport {

int64_t ICC_OpenMonitorProfile(uint32_t displayID, ProfileRef& profile) {
  return ICCSupportMac::ICC_OpenMonitorProfile_Mac(displayID, profile);
}
int64_t ICC_OpenProfile(const fw::FolderItem& file, ProfileRef& profile) {
  return ICCSupportMac::ICC_OpenProfile_Mac(file, profile);
}
int64_t ICC_CloseProfile(ProfileRef profile) { return ICCSupportMac::ICC_CloseProfile_Mac(profile); }
bool ICC_TagExists(ProfileRef profile, OSType tag) { return ICCSupportMac::ICC_TagExists_Mac(profile, tag); }
int64_t ICC_GetTagSize(ProfileRef profile, OSType tag, uint32_t& size) {
  return ICCSupportMac::ICC_GetTagSize_Mac(profile, tag, size);
}
int64_t ICC_GetTagData(ProfileRef profile, OSType tag, const uint32_t& size, void* data) {
  return ICCSupportMac::ICC_GetTagData_Mac(profile, tag, size, data);
}
int64_t ICC_SetTagData(ProfileRef profile, OSType tag, uint32_t size, const void* data) {
  return ICCSupportMac::ICC_SetTagData_Mac(profile, tag, size, data);
}
int64_t ICC_DeleteTag(ProfileRef profile, OSType tag) { return ICCSupportMac::ICC_DeleteTag_Mac(profile, tag); }
int64_t ICC_UpdateProfile(ProfileRef profile) { return ICCSupportMac::ICC_UpdateProfile_Mac(profile); }

uint32_t SwapInt16BigToHost(uint32_t value) {
  if constexpr (std::endian::native == std::endian::big) return value;
  return ((value & 0xFF) << 8) | ((value & 0xFF00) >> 8);
}
uint32_t SwapInt16HostToBig(uint32_t value) { return SwapInt16BigToHost(value); }

OSType SwapOSTypeBigToHost(OSType code) {
  if constexpr (std::endian::native == std::endian::big) return code;
  return ((code & 0xFF) << 24) | ((code & 0xFF00) << 8) | ((code >> 8) & 0xFF00) | (code >> 24);
}
OSType SwapOSTypeHostToBig(OSType code) { return SwapOSTypeBigToHost(code); }

std::vector<uint8_t> MakeTextTypeTag(const std::string& text) {
  // The header's signature, swapped to the host's order and stored as a
  // native word, lies in the bytes "text" on any host.
  const STRUCTs::CMTextType header{SwapOSTypeBigToHost(colorsync::MakeSignature("text")), 0};
  static_assert(sizeof header == 8);
  std::vector<uint8_t> tag(sizeof header + text.size() + 1, 0);
  std::memcpy(tag.data(), &header, sizeof header);
  std::memcpy(tag.data() + sizeof header, text.data(), text.size());
  return tag;
}

bool TextTypeTagText(const std::vector<uint8_t>& tag, std::string& text) {
  if (tag.size() < 8) return false;
  const char* begin = reinterpret_cast<const char*>(tag.data()) + 8;
  const size_t available = tag.size() - 8;
  text.assign(begin, strnlen(begin, available));
  return true;
}

bool ReadTag(ProfileRef profile, OSType tag, std::vector<uint8_t>& bytes, int64_t* status) {
  uint32_t size = 0;
  int64_t s = ICC_GetTagSize(profile, tag, size);
  if (s == 0) {
    std::vector<uint8_t> buffer(size);
    s = ICC_GetTagData(profile, tag, size, buffer.data());
    if (s == 0) bytes = std::move(buffer);
  }
  if (status) *status = s;
  return s == 0;
}

}  // namespace ICCSupport
