// A small ICC profile container: the 128-byte header as a host-order record,
// the tags as raw bytes keyed by signature, kept in the order they were added,
// and an exact serialisation back to the ICC file layout.
//
// The container never interprets tag contents; callers build and read tag
// bytes themselves (big-endian, as ICC wants them).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace colorsync {

// Four-character code, first character in the most significant byte
// ('vcgt' is 0x76636774).
using Signature = uint32_t;

constexpr Signature MakeSignature(const char (&code)[5]) {
  return (static_cast<uint32_t>(static_cast<uint8_t>(code[0])) << 24) |
         (static_cast<uint32_t>(static_cast<uint8_t>(code[1])) << 16) |
         (static_cast<uint32_t>(static_cast<uint8_t>(code[2])) << 8) |
         static_cast<uint32_t>(static_cast<uint8_t>(code[3]));
}
// The four characters of a signature, e.g. "vcgt".
std::string SignatureText(Signature sig);

constexpr Signature kFileSignature = MakeSignature("acsp");
constexpr Signature kDisplayClass = MakeSignature("mntr");
constexpr Signature kVideoCardGammaTag = MakeSignature("vcgt");

// The ICC header with every numeric field in host byte order. The record has
// the byte layout of the file header (sizeof == 128, fields at their file
// offsets), so a caller's own 128-byte header record maps onto it field by
// field.
struct Header {
  uint32_t profileSize = 0;          //  0: filled in by Serialize
  uint32_t preferredCMM = 0;         //  4
  uint32_t profileVersion = 0;       //  8: 0x04000000 is 4.0, 0x02400000 is 2.4
  uint32_t profileClass = 0;         // 12: 'mntr' for display profiles
  uint32_t dataColorSpace = 0;       // 16: 'RGB '
  uint32_t connectionSpace = 0;      // 20: 'XYZ '
  uint16_t dateTime[6] = {};         // 24: year, month, day, hour, minute, second
  uint32_t fileSignature = 0;        // 36: 'acsp'
  uint32_t primaryPlatform = 0;      // 40
  uint32_t flags = 0;                // 44
  uint32_t deviceManufacturer = 0;   // 48
  uint32_t deviceModel = 0;          // 52
  uint32_t deviceAttributes[2] = {}; // 56: high word, low word
  uint32_t renderingIntent = 0;      // 64
  int32_t illuminant[3] = {};        // 68: X, Y, Z as s15Fixed16
  uint32_t creator = 0;              // 80
  uint8_t profileID[16] = {};        // 84: MD5, zero unless computed
  uint8_t reserved[28] = {};         // 100
};
static_assert(sizeof(Header) == 128, "Header must have the file header's layout");

enum class Status : int32_t {
  kOk = 0,
  kTruncated,         // fewer bytes than the header, the tag table or the size field need
  kNotICC,            // no 'acsp' file signature
  kBadSize,           // the header's size field is impossible
  kBadTagTable,       // the tag table runs past the profile, repeats a signature or has
                      // more than kMaxTagCount entries
  kBadTagOffset,      // a tag's offset or size lies outside the profile
  kNoSuchTag,
  kBadTag,            // a tag's content is malformed (see vcgt.h)
  kNotDisplayProfile, // the profile class is not 'mntr'
  kNoSuchDisplay,
  kDisplayRefused,    // the display backend did not take the table
  kIOError,           // a file could not be read or written
  kStoreError,        // the device-profile store could not be read or written
  kColorServiceRefused,  // the desktop's colour service did not take the assignment
  kNotRGB,            // the profile's data colour space is not RGB
};
// A short English description for logs and error messages.
const char* StatusText(Status status);

// The most tags a parsed profile may have. Display profiles hold a few
// dozen (Little CMS reads at most 100); a table of more is refused as
// malformed rather than held entry by entry.
constexpr uint32_t kMaxTagCount = 1024;

class Profile {
 public:
  // An empty profile: zero header, no tags.
  Profile() = default;

  // Parses an ICC profile. Every offset and size is checked against the bytes
  // (and against the header's size field, which may not exceed them); a
  // malformed profile gives an error and leaves *out unchanged. Tags whose
  // table entries point at the same data each get their own copy.
  static Status Parse(const uint8_t* data, size_t size, Profile* out);
  static Status Parse(const std::vector<uint8_t>& bytes, Profile* out) {
    return Parse(bytes.data(), bytes.size(), out);
  }
  // Reads and parses a file. The path is only opened and read.
  static Status ReadFile(const std::string& path, Profile* out);
  // ReadFile's answer for a file, from its header and tag table and the
  // tags in `wanted`, each read no further than `mostTagBytes` from its
  // start (the file is opened once). Every other tag is held empty, so
  // HasTag still tells it is there. For lists that look at a few tags of
  // many profiles, however large each is.
  static Status ReadFileInPart(const std::string& path, const std::vector<Signature>& wanted, size_t mostTagBytes,
                               Profile* out);

  const Header& header() const { return header_; }
  void SetHeader(const Header& header) { header_ = header; }

  bool HasTag(Signature sig) const;
  // The tag's bytes, or nullptr when the profile has no such tag. Valid until
  // the tag is replaced or removed.
  const std::vector<uint8_t>* Tag(Signature sig) const;
  // Sets a tag to exactly these bytes. A new tag goes after the existing ones;
  // replacing a tag keeps its place.
  void SetTag(Signature sig, std::vector<uint8_t> bytes);
  // Removes a tag; false when there was none.
  bool RemoveTag(Signature sig);
  // The signatures in tag order.
  std::vector<Signature> TagSignatures() const;
  size_t TagCount() const { return tags_.size(); }

  // The ICC file bytes: the header big-endian with its size field set, the
  // tag table, then each tag's data in tag order at 4-byte aligned offsets,
  // zero-padded to a multiple of 4. The profile ID is zero unless
  // computeProfileID is set, in which case it is the MD5 of the profile with
  // flags, rendering intent and profile ID taken as zero.
  std::vector<uint8_t> Serialize(bool computeProfileID = false) const;

  // Serialises and writes the file atomically (temporary file in the same
  // folder, flushed, renamed over the old one).
  Status WriteFile(const std::string& path, bool computeProfileID = false) const;

 private:
  struct TagEntry {
    Signature sig;
    std::vector<uint8_t> bytes;
  };
  Header header_;
  std::vector<TagEntry> tags_;
};

// The bytes the header and the longest tag table Parse takes fill.
constexpr size_t kMaxLayoutBytes = 128 + 4 + 12 * size_t{kMaxTagCount};

// Parse's answer for a profile of `size` bytes from its header and tag table
// alone: `head` holds its first min(size, kMaxLayoutBytes) bytes or more.
// Parse judges nothing past the table but where each tag lies, so a profile
// can be judged (and its tags named) without reading its tags. The
// signatures in table order go to *tags when the answer is kOk.
Status CheckLayout(const uint8_t* head, size_t headSize, uint64_t size, std::vector<Signature>* tags = nullptr);

// ReadFile's answer for a file from at most kMaxLayoutBytes of it (the file
// is opened once): its header and tag signatures when kOk.
Status ReadFileLayout(const std::string& path, Header* header, std::vector<Signature>* tags = nullptr);

// Header record <-> the 128 big-endian header bytes.
Header DecodeHeader(const uint8_t bytes[128]);
void EncodeHeader(const Header& header, uint8_t bytes[128]);

// Checks with Little CMS that the bytes open as a profile and that its header
// and every tag in its table can be read. kOk or kBadTag.
Status CheckWithLcms(const std::vector<uint8_t>& bytes);

}  // namespace colorsync
