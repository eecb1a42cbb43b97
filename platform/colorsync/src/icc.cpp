/*
 * Turns ICC profile bytes into a Profile, a decoded header and an ordered list of tags, and back
 * into bytes. Parse and ReadFileInPart both pass their bytes through CheckLayout first, and only
 * then follow the tag table's offsets without further checks. ReadFile hands a whole file to
 * Parse, while ReadFileLayout goes through ReadFileInPart and asks for no tag data. Edits work on
 * the tag list alone; offsets, sizes and the profile ID exist only in the bytes that Serialize
 * builds and WriteFile stores.
 */
#include "colorsync/icc.h"

#include <openssl/evp.h>

#include <algorithm>
#include <cstring>
#include <unordered_set>

#include "bytes.h"
#include "files.h"

namespace colorsync {

using detail::Get16;
using detail::Get32;
using detail::Put16;
using detail::Put32;

namespace {

constexpr size_t kHeaderSize = 128;
constexpr size_t kTagEntrySize = 12;
// No display profile comes near this; it bounds what copying shared tags may allocate.
constexpr uint64_t kMaxTagBytes = 256u << 20;

// Rounds up to a multiple of four: 161 becomes 164, and 164 stays.
size_t Align4(size_t n) { return (n + 3) & ~size_t{3}; }

}  // namespace

std::string SignatureText(Signature sig) {
  std::string s(4, ' ');
  // The highest byte comes first, so 0x52474220 gives "RGB " with its trailing blank. Bytes that
  // do not print are passed on as they are.
  for (int i = 0; i < 4; ++i) s[i] = static_cast<char>((sig >> (24 - 8 * i)) & 0xFF);
  return s;
}

const char* StatusText(Status status) {
  switch (status) {
    case Status::kOk: return "no error";
    case Status::kTruncated: return "the profile is truncated";
    case Status::kNotICC: return "the data is not an ICC profile";
    case Status::kBadSize: return "the profile's size field is wrong";
    case Status::kBadTagTable: return "the profile's tag table is malformed";
    case Status::kBadTagOffset: return "a tag lies outside the profile";
    case Status::kNoSuchTag: return "the profile has no such tag";
    case Status::kBadTag: return "a tag of the profile is malformed";
    case Status::kNotDisplayProfile: return "the profile is not a display profile";
    case Status::kNoSuchDisplay: return "no such display";
    case Status::kDisplayRefused: return "the display did not take the table";
    case Status::kIOError: return "the file could not be read or written";
    case Status::kStoreError: return "the device-profile store could not be updated";
    case Status::kColorServiceRefused: return "the desktop's colour service refused the profile";
    case Status::kNotRGB: return "the profile does not describe RGB colours";
  }
  // Reached only by a value outside the enumeration. The switch has no default, so a compiler can
  // warn when a new Status lacks its text.
  return "unknown error";
}

// Reads big-endian fields at fixed offsets and judges none of them. The array bound in the
// parameter is not enforced, so the caller must have 128 bytes ready. EncodeHeader mirrors this
// field for field; a change to one needs the same change in the other.
Header DecodeHeader(const uint8_t b[128]) {
  Header h;
  h.profileSize = Get32(b + 0);
  h.preferredCMM = Get32(b + 4);
  h.profileVersion = Get32(b + 8);
  h.profileClass = Get32(b + 12);
  h.dataColorSpace = Get32(b + 16);
  h.connectionSpace = Get32(b + 20);
  for (int i = 0; i < 6; ++i) h.dateTime[i] = Get16(b + 24 + 2 * i);
  h.fileSignature = Get32(b + 36);
  h.primaryPlatform = Get32(b + 40);
  h.flags = Get32(b + 44);
  h.deviceManufacturer = Get32(b + 48);
  h.deviceModel = Get32(b + 52);
  h.deviceAttributes[0] = Get32(b + 56);
  h.deviceAttributes[1] = Get32(b + 60);
  h.renderingIntent = Get32(b + 64);
  // The cast keeps the bit pattern, so negative values survive the trip through Get32 and back
  // through Put32.
  for (int i = 0; i < 3; ++i) h.illuminant[i] = static_cast<int32_t>(Get32(b + 68 + 4 * i));
  h.creator = Get32(b + 80);
  std::memcpy(h.profileID, b + 84, sizeof h.profileID);
  std::memcpy(h.reserved, b + 100, sizeof h.reserved);
  return h;
}

void EncodeHeader(const Header& h, uint8_t b[128]) {
  Put32(b + 0, h.profileSize);
  Put32(b + 4, h.preferredCMM);
  Put32(b + 8, h.profileVersion);
  Put32(b + 12, h.profileClass);
  Put32(b + 16, h.dataColorSpace);
  Put32(b + 20, h.connectionSpace);
  for (int i = 0; i < 6; ++i) Put16(b + 24 + 2 * i, h.dateTime[i]);
  Put32(b + 36, h.fileSignature);
  Put32(b + 40, h.primaryPlatform);
  Put32(b + 44, h.flags);
  Put32(b + 48, h.deviceManufacturer);
  Put32(b + 52, h.deviceModel);
  Put32(b + 56, h.deviceAttributes[0]);
  Put32(b + 60, h.deviceAttributes[1]);
  Put32(b + 64, h.renderingIntent);
  for (int i = 0; i < 3; ++i) Put32(b + 68 + 4 * i, static_cast<uint32_t>(h.illuminant[i]));
  Put32(b + 80, h.creator);
  std::memcpy(b + 84, h.profileID, sizeof h.profileID);
  std::memcpy(b + 100, h.reserved, sizeof h.reserved);
}

// Needs only the front of a profile: head holds the first headSize bytes of size in all. A head
// shorter than both the profile and kMaxLayoutBytes counts as truncated. The steps run in order,
// each making the next read or allocation possible, and tags is filled only on success.
Status CheckLayout(const uint8_t* head, size_t headSize, uint64_t size, std::vector<Signature>* tags) {
  if (head == nullptr || size < kHeaderSize + 4) return Status::kTruncated;
  if (headSize < std::min<uint64_t>(size, kMaxLayoutBytes)) return Status::kTruncated;
  if (Get32(head + 36) != kFileSignature) return Status::kNotICC;
  // The size field bounds everything else; it may not promise more bytes than
  // there are (trailing bytes beyond it are ignored).
  const uint64_t declared = Get32(head);
  // A header and a tag count take 132 bytes, so a smaller declared size could not even hold an
  // empty table.
  if (declared < kHeaderSize + 4) return Status::kBadSize;
  if (declared > size) return Status::kTruncated;
  const uint64_t count = Get32(head + kHeaderSize);
  // The sum is done in 64 bits, where no 32-bit count can overflow it. With 156 bytes declared,
  // two entries just fit (132 + 24); a count of three needs 168 and is refused.
  if (kHeaderSize + 4 + count * kTagEntrySize > declared) return Status::kBadTagTable;
  // Each entry costs far more held than its 12 bytes in the file.
  if (count > kMaxTagCount) return Status::kBadTagTable;

  // Entries may share data; each tag gets a copy, so a table of many entries
  // pointing at one large block could ask for far more memory than the file
  // holds. Real profiles share a few small tags.
  const uint64_t copyLimit = std::min<uint64_t>(8 * declared, kMaxTagBytes);
  // A profile declaring 1 MiB may have tags adding up to 8 MiB; from 32 MiB declared, the fixed
  // cap of 256 MiB takes over.
  uint64_t copied = 0;
  std::unordered_set<Signature> seen;
  std::vector<Signature> sigs;
  sigs.reserve(static_cast<size_t>(count));
  for (uint64_t i = 0; i < count; ++i) {
    const uint8_t* entry = head + kHeaderSize + 4 + i * kTagEntrySize;
    const Signature sig = Get32(entry);
    const uint64_t offset = Get32(entry + 4);
    const uint64_t length = Get32(entry + 8);
    // Comparing against what is left after the offset keeps the whole tag within the declared
    // size. An empty tag may sit exactly at the end.
    if (offset > declared || length > declared - offset) return Status::kBadTagOffset;
    // Tag, SetTag and RemoveTag stop at the first match, so a second entry with the same signature
    // would be out of their reach.
    if (!seen.insert(sig).second) return Status::kBadTagTable;
    copied += length;
    if (copied > copyLimit) return Status::kBadTagTable;
    sigs.push_back(sig);
  }
  if (tags) *tags = std::move(sigs);
  return Status::kOk;
}

// Gives each tag its own copy of its bytes, even where entries share a block. The result is built
// aside and moved into out at the end, so out is unchanged on failure.
Status Profile::Parse(const uint8_t* data, size_t size, Profile* out) {
  if (const Status s = CheckLayout(data, size, size); s != Status::kOk) return s;
  const uint64_t count = Get32(data + kHeaderSize);
  Profile parsed;
  parsed.header_ = DecodeHeader(data);
  parsed.tags_.reserve(static_cast<size_t>(count));
  for (uint64_t i = 0; i < count; ++i) {
    const uint8_t* entry = data + kHeaderSize + 4 + i * kTagEntrySize;
    const uint64_t offset = Get32(entry + 4);
    const uint64_t length = Get32(entry + 8);
    parsed.tags_.push_back({Get32(entry), std::vector<uint8_t>(data + offset, data + offset + length)});
  }
  *out = std::move(parsed);
  return Status::kOk;
}

Status Profile::ReadFile(const std::string& path, Profile* out) {
  std::vector<uint8_t> bytes;
  if (!detail::ReadWholeFile(path, detail::kMaxProfileFileSize, &bytes)) return Status::kIOError;
  return Parse(bytes, out);
}

// Lists every tag but reads bytes only for the wanted ones, each cut to mostTagBytes. HasTag is
// therefore true for an unwanted tag while Tag gives an empty vector. Serialize would write such
// tags with length zero, so the result is for looking things up, not for saving.
Status Profile::ReadFileInPart(const std::string& path, const std::vector<Signature>& wanted, size_t mostTagBytes,
                               Profile* out) {
  detail::FilePart file;
  std::vector<uint8_t> head;
  if (!file.Open(path, detail::kMaxProfileFileSize) || !file.Read(0, kMaxLayoutBytes, &head)) return Status::kIOError;
  // A file that shrank since it was opened counts as the bytes it has.
  const uint64_t size = head.size() < std::min<uint64_t>(kMaxLayoutBytes, file.Size()) ? head.size() : file.Size();
  if (const Status s = CheckLayout(head.data(), head.size(), size); s != Status::kOk) return s;
  const uint64_t count = Get32(head.data() + kHeaderSize);
  Profile parsed;
  parsed.header_ = DecodeHeader(head.data());
  parsed.tags_.reserve(static_cast<size_t>(count));
  for (uint64_t i = 0; i < count; ++i) {
    const uint8_t* entry = head.data() + kHeaderSize + 4 + i * kTagEntrySize;
    TagEntry tag{Get32(entry), {}};
    if (std::find(wanted.begin(), wanted.end(), tag.sig) != wanted.end() &&
        !file.Read(Get32(entry + 4), std::min<size_t>(Get32(entry + 8), mostTagBytes), &tag.bytes))
      return Status::kIOError;
    parsed.tags_.push_back(std::move(tag));
  }
  *out = std::move(parsed);
  return Status::kOk;
}

// With nothing wanted, the tag data is never read, yet the header and table get the same checks as
// in Parse. Either output may be null, and neither is touched on failure.
Status ReadFileLayout(const std::string& path, Header* header, std::vector<Signature>* tags) {
  Profile layout;
  const Status s = Profile::ReadFileInPart(path, {}, 0, &layout);
  if (s != Status::kOk) return s;
  if (header) *header = layout.header();
  if (tags) *tags = layout.TagSignatures();
  return s;
}

bool Profile::HasTag(Signature sig) const { return Tag(sig) != nullptr; }

// The pointer leads into the profile's own list; SetTag and RemoveTag can leave it dangling.
// nullptr means there is no such tag, while an empty tag gives an empty vector.
const std::vector<uint8_t>* Profile::Tag(Signature sig) const {
  for (const TagEntry& t : tags_)
    if (t.sig == sig) return &t.bytes;
  return nullptr;
}

// A replaced tag keeps its place in the list, and a new one goes last. Serialize writes the tags
// in this order.
void Profile::SetTag(Signature sig, std::vector<uint8_t> bytes) {
  for (TagEntry& t : tags_) {
    if (t.sig == sig) {
      t.bytes = std::move(bytes);
      return;
    }
  }
  tags_.push_back({sig, std::move(bytes)});
}

bool Profile::RemoveTag(Signature sig) {
  auto it = std::find_if(tags_.begin(), tags_.end(), [sig](const TagEntry& t) { return t.sig == sig; });
  if (it == tags_.end()) return false;
  tags_.erase(it);
  return true;
}

std::vector<Signature> Profile::TagSignatures() const {
  std::vector<Signature> sigs;
  sigs.reserve(tags_.size());
  for (const TagEntry& t : tags_) sigs.push_back(t.sig);
  return sigs;
}

// Works in two passes: the first fixes each tag's offset and the total, the second fills a buffer
// of that size. Two tags of 5 and 10 bytes start at 156 and 164 and end at 174, which is padded to
// 176. Tags that shared a block in the source file each get a block of their own here.
std::vector<uint8_t> Profile::Serialize(bool computeProfileID) const {
  size_t total = kHeaderSize + 4 + tags_.size() * kTagEntrySize;
  std::vector<size_t> offsets;
  offsets.reserve(tags_.size());
  for (const TagEntry& t : tags_) {
    total = Align4(total);
    offsets.push_back(total);
    total += t.bytes.size();
  }
  total = Align4(total);

  // Starting from zeros makes the padding between tags zero, so equal profiles give equal bytes
  // and equal IDs.
  std::vector<uint8_t> out(total, 0);
  Header h = header_;
  h.profileSize = static_cast<uint32_t>(total);
  // An ID read from a file belongs to the old bytes, so it is cleared even when no new one is
  // computed.
  std::memset(h.profileID, 0, sizeof h.profileID);
  EncodeHeader(h, out.data());
  Put32(out.data() + kHeaderSize, static_cast<uint32_t>(tags_.size()));
  for (size_t i = 0; i < tags_.size(); ++i) {
    uint8_t* entry = out.data() + kHeaderSize + 4 + i * kTagEntrySize;
    Put32(entry, tags_[i].sig);
    Put32(entry + 4, static_cast<uint32_t>(offsets[i]));
    Put32(entry + 8, static_cast<uint32_t>(tags_[i].bytes.size()));
    std::copy(tags_[i].bytes.begin(), tags_[i].bytes.end(), out.begin() + static_cast<ptrdiff_t>(offsets[i]));
  }

  if (computeProfileID) {
    // The ID is the MD5 of the whole profile with the flags, the rendering
    // intent and the ID itself taken as zero.
    std::vector<uint8_t> copy = out;
    // Bytes 44 and 64 are where EncodeHeader puts the flags and the rendering intent. The ID needs
    // no clearing here, being still zero in out.
    std::memset(copy.data() + 44, 0, 4);
    std::memset(copy.data() + 64, 0, 4);
    unsigned char md5[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    // If the digest cannot be made, the profile is still returned, with its ID left at zero.
    if (EVP_Digest(copy.data(), copy.size(), md5, &len, EVP_md5(), nullptr) == 1 && len == 16)
      std::memcpy(out.data() + 84, md5, 16);
  }
  return out;
}

Status Profile::WriteFile(const std::string& path, bool computeProfileID) const {
  return detail::WriteFileAtomically(path, Serialize(computeProfileID)) ? Status::kOk
                                                                         : Status::kIOError;
}

}  // namespace colorsync
