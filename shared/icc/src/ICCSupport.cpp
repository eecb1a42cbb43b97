// The entry points of the profile operations, the byte-order routines and the
// textType layout that the private text tags share.
#include <algorithm>
#include <bit>
#include <cstring>

#include "icc/ICCSupport.h"
#include "icc/ICCSupportMac.h"
#include "colorsync/profile_name.h"
#include "icc/STRUCTs.h"
#include "quadrel/quadrel.h"
#include "utf8/utf8.h"

namespace ICCSupport {

// The open also decides where a later ICC_UpdateProfile writes. Success remembers the profile's
// file and the display id, and failure forgets the file, so opening another profile before the
// update redirects or disables the write-back.
int64_t ICC_OpenMonitorProfile(uint32_t displayID, ProfileRef& profile) {
  return ICCSupportMac::ICC_OpenMonitorProfile_Mac(displayID, profile);
}
// Success remembers this file but resets the remembered display id to 0.
int64_t ICC_OpenProfile(const fw::FolderItem& file, ProfileRef& profile) {
  return ICCSupportMac::ICC_OpenProfile_Mac(file, profile);
}
// Closing forgets the remembered file even when the handle is null, which returns kCloseFailed.
// Any ICC_UpdateProfile must therefore come before the close.
int64_t ICC_CloseProfile(ProfileRef profile) { return ICCSupportMac::ICC_CloseProfile_Mac(profile); }
bool ICC_TagExists(ProfileRef profile, OSType tag) { return ICCSupportMac::ICC_TagExists_Mac(profile, tag); }
// A missing tag or a null profile gives -1 and leaves size as it was.
int64_t ICC_GetTagSize(ProfileRef profile, OSType tag, uint32_t& size) {
  return ICCSupportMac::ICC_GetTagSize_Mac(profile, tag, size);
}
// The size is the number of bytes to copy and may be less than the tag holds. Asking for more than
// the tag holds, or reading an empty tag, gives -1 and copies nothing.
int64_t ICC_GetTagData(ProfileRef profile, OSType tag, const uint32_t& size, void* data) {
  return ICCSupportMac::ICC_GetTagData_Mac(profile, tag, size, data);
}
// Changes only the container in memory; the file keeps its old tag until ICC_UpdateProfile
// succeeds.
int64_t ICC_SetTagData(ProfileRef profile, OSType tag, uint32_t size, const void* data) {
  return ICCSupportMac::ICC_SetTagData_Mac(profile, tag, size, data);
}
int64_t ICC_DeleteTag(ProfileRef profile, OSType tag) { return ICCSupportMac::ICC_DeleteTag_Mac(profile, tag); }
// The target is the file remembered by the last open, not one tied to this handle.
int64_t ICC_UpdateProfile(ProfileRef profile) { return ICCSupportMac::ICC_UpdateProfile_Mac(profile); }

// On a little-endian host only the low 16 bits count. An entry count of 256, stored as the bytes
// 01 00, is loaded as 0x0001 and comes back as 0x0100.
uint32_t SwapInt16BigToHost(uint32_t value) {
  if constexpr (std::endian::native == std::endian::big) return value;
  return ((value & 0xFF) << 8) | ((value & 0xFF00) >> 8);
}
// Swapping two bytes is its own inverse, so one routine serves both directions.
uint32_t SwapInt16HostToBig(uint32_t value) { return SwapInt16BigToHost(value); }

// Reverses the four bytes on a little-endian host: "vcgt" loaded from a tag as 0x74676376 becomes
// 0x76636774.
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
  // Eight header bytes, the text and one closing zero from the fill: "abc" gives 12 bytes.
  std::vector<uint8_t> tag(sizeof header + text.size() + 1, 0);
  std::memcpy(tag.data(), &header, sizeof header);
  std::memcpy(tag.data() + sizeof header, text.data(), text.size());
  return tag;
}

// The top byte of the version picks the form: 0x04200000 gives 4 and an 'mluc' tag in UTF-16,
// 0x02100000 gives 2 and a 'desc' tag in ASCII.
std::vector<uint8_t> MakeDescriptionTag(const std::string& text, uint32_t profileVersion) {
  std::vector<uint8_t> tag;
  auto u32 = [&](uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) tag.push_back(static_cast<uint8_t>(v >> shift));
  };
  auto chars = [&](const char* four) { tag.insert(tag.end(), four, four + 4); };
  std::vector<char32_t> codes;
  // Each step advances by the length Decode reports, so that length must be at least 1 even for an
  // invalid sequence, or the loop would not end.
  for (size_t pos = 0, length = 0; pos < text.size(); pos += length) {
    const char32_t c = utf8::Decode(text, pos, length);
    codes.push_back(c == utf8::kInvalid ? utf8::kReplacement : c);
  }
  if ((profileVersion >> 24) >= 4) {
    std::vector<uint8_t> utf16;
    auto unit = [&](uint32_t u) {
      utf16.push_back(static_cast<uint8_t>(u >> 8));
      utf16.push_back(static_cast<uint8_t>(u));
    };
    for (char32_t c : codes) {
      if (c < 0x10000) {
        unit(c);
      } else {
        // Code points from 0x10000 up need a surrogate pair: U+1F600 leaves 0xF600 after the
        // subtraction and is written as D83D DE00.
        unit(0xD800 + ((c - 0x10000) >> 10));
        unit(0xDC00 + ((c - 0x10000) & 0x3FF));
      }
    }
    chars("mluc");
    u32(0);
    u32(1);   // one record
    u32(12);  // of 12 bytes
    chars("enUS");
    // The length is in bytes, not characters; the offset after it counts from the tag's start, 16
    // header bytes plus the 12-byte record.
    u32(static_cast<uint32_t>(utf16.size()));
    u32(28);  // the text follows the record
    tag.insert(tag.end(), utf16.begin(), utf16.end());
    return tag;
  }
  chars("desc");
  u32(0);
  // The count includes the closing zero. It matches the bytes written because each code point
  // becomes exactly one byte, "é" a single '?'.
  u32(static_cast<uint32_t>(codes.size() + 1));
  for (char32_t c : codes) tag.push_back(c < 0x80 ? static_cast<uint8_t>(c) : '?');
  tag.push_back(0);
  // Unicode language and count, ScriptCode code and count, 67 bytes of
  // ScriptCode text: all zero.
  tag.insert(tag.end(), 4 + 4 + 2 + 1 + 67, 0);
  return tag;
}

// Appends to items without clearing them; displayID matters only when associated is true.
void ICC_BuildProfileList(std::vector<fw::FolderItem>& items, bool, bool associated, const std::string&,
                          uint32_t displayID, bool) {
  const std::vector<std::string> paths =
      associated ? quadrel::GetAssociatedProfilePathsArray(displayID) : quadrel::GetInstalledProfilePathsArray();
  for (const std::string& path : paths) items.emplace_back(path);
}

// The type signature is not tested. The text ends at the first zero or at the tag's end, so an
// unterminated tag is read without overrunning it, and a tag of just 8 bytes gives an empty text
// and true.
bool TextTypeTagText(const std::vector<uint8_t>& tag, std::string& text) {
  if (tag.size() < 8) return false;
  const char* begin = reinterpret_cast<const char*>(tag.data()) + 8;
  const size_t available = tag.size() - 8;
  text.assign(begin, strnlen(begin, available));
  return true;
}

bool PrivateTextTagText(const std::vector<uint8_t>& tag, std::string& text) {
  if (tag.size() < 8) return false;
  const char* begin = reinterpret_cast<const char*>(tag.data()) + 8;
  // Looks one byte past the limit, so a text of exactly kMaxPrivateTextBytes is accepted while a
  // longer one is refused rather than cut.
  const size_t length = strnlen(begin, std::min(tag.size() - 8, kMaxPrivateTextBytes + 1));
  if (length > kMaxPrivateTextBytes) return false;
  text.assign(begin, length);
  return true;
}

bool DescriptiveTagText(const std::vector<uint8_t>& tag, std::string& text) {
  if (tag.size() < 8) return false;
  // Reads big-endian without a bounds test, so each call must follow a size test that covers its
  // four bytes.
  auto u32 = [&](size_t at) {
    return static_cast<uint32_t>(tag[at]) << 24 | static_cast<uint32_t>(tag[at + 1]) << 16 |
           static_cast<uint32_t>(tag[at + 2]) << 8 | tag[at + 3];
  };
  const uint32_t type = u32(0);
  if (type == colorsync::MakeSignature("desc")) {
    if (tag.size() < 12 || u32(8) > tag.size() - 12) return false;
  } else if (type == colorsync::MakeSignature("mluc")) {
    if (tag.size() < 16) return false;
    const uint32_t records = u32(8), recordSize = u32(12);
    // The first record starts at byte 16 and must hold 12 bytes, which is what makes the reads at
    // 20 and 24 valid.
    if (records == 0 || recordSize < 12 || tag.size() - 16 < recordSize) return false;
    const uint32_t length = u32(20), offset = u32(24);
    // Compares by subtraction because a 32-bit offset + length could wrap: 0xFFFFFFF0 + 0x20 would
    // give 0x10 and pass.
    if (offset > tag.size() || length > tag.size() - offset) return false;
  } else if (type != colorsync::MakeSignature("text")) {
    return false;
  }
  // The text as a profile's name is shown: the first entry, on one line and
  // bounded, however long the tag's text is.
  text = colorsync::ProfileName(tag.data(), tag.size());
  return true;
}

// Asks for the size, then copies into a local buffer, so bytes changes only on success. An empty
// tag counts as a failure because ICC_GetTagData refuses it. The status pointer may be null.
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
