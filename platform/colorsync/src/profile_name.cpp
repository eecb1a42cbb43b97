#include "colorsync/profile_name.h"

#include <algorithm>

#include "utf8/utf8.h"

namespace colorsync {
namespace {

uint32_t U32(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

constexpr Signature kTextDescriptionType = MakeSignature("desc");
constexpr Signature kLocalisedType = MakeSignature("mluc");
constexpr Signature kTextType = MakeSignature("text");

// The bytes that can hold one more character than a name takes: four a
// character in UTF-8, and in UTF-16 with its surrogates.
constexpr uint64_t kMostNameBytes = 4 * (kMostNameCharacters + 1);

// How far into a multi-localised text the chosen record's text may begin.
// A real tag's texts follow its table of records (some tens of languages
// in a few KiB); one that begins further in would have a reader that takes
// the tag from its start read all the bytes before it.
constexpr uint64_t kMostRecordOffset = 64 << 10;

// The name's characters, taken one at a time up to the most.
class Name {
 public:
  // False, and the name cut, when it holds the most already.
  bool Add(char32_t c) {
    if (count_ == kMostNameCharacters) {
      cut_ = true;
      return false;
    }
    utf8::Append(text_, utf8::BreaksOneLine(c) ? utf8::kReplacement : c);
    ++count_;
    return true;
  }
  std::string Text() const { return cut_ ? text_ + "\u2026" : text_; }

 private:
  std::string text_;
  size_t count_ = 0;
  bool cut_ = false;
};

// Bytes [begin, end) of the tag as UTF-8, up to the first NUL.
std::string Utf8Name(const uint8_t* tag, size_t begin, size_t end) {
  if (begin >= end) return "";
  const std::string_view s(reinterpret_cast<const char*>(tag) + begin, end - begin);
  Name name;
  for (size_t pos = 0, length = 1; pos < s.size() && s[pos] != '\0'; pos += length) {
    if (!name.Add(utf8::Decode(s, pos, length))) break;
  }
  return name.Text();
}

// Bytes [begin, end) of the tag as UTF-16 (big-endian), up to the first NUL.
std::string Utf16Name(const uint8_t* tag, size_t begin, size_t end) {
  Name name;
  for (size_t i = begin; i + 1 < end; i += 2) {
    char32_t unit = (char32_t{tag[i]} << 8) | tag[i + 1];
    if (unit == 0) break;
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 3 < end) {
      const char32_t low = (char32_t{tag[i + 2]} << 8) | tag[i + 3];
      if (low >= 0xDC00 && low <= 0xDFFF) {
        unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
        i += 2;
      }
    }
    if (!name.Add(unit)) break;
  }
  return name.Text();
}

// Where a multi-localised text's record of the language holds its text,
// of the records whose entries lie within the bytes given and the tag's
// first kNameHeadBytes: false when the tag has none.
bool ChooseRecord(const uint8_t* tag, size_t size, std::string_view language, std::string_view country,
                  uint32_t& offset, uint32_t& length) {
  if (size < 16) return false;
  const uint64_t records = U32(tag + 8), recordSize = U32(tag + 12);
  if (records == 0 || recordSize < 12) return false;
  const uint64_t table = std::min<uint64_t>(size, kNameHeadBytes);
  auto same = [](const uint8_t* code, std::string_view wanted) {
    return wanted.size() == 2 && code[0] == static_cast<uint8_t>(wanted[0]) &&
           code[1] == static_cast<uint8_t>(wanted[1]);
  };
  uint64_t chosen = 0;
  bool languageSeen = false;
  for (uint64_t i = 0; i < records && 16 + i * recordSize + 12 <= table; ++i) {
    const uint8_t* entry = tag + 16 + i * recordSize;
    if (!same(entry, language)) continue;
    if (!languageSeen) chosen = i;
    languageSeen = true;
    if (same(entry + 2, country)) {
      chosen = i;
      break;
    }
  }
  if (16 + chosen * recordSize + 12 > size) return false;
  const uint8_t* entry = tag + 16 + chosen * recordSize;
  length = U32(entry + 4);
  offset = U32(entry + 8);
  return true;
}

}  // namespace

std::string ProfileName(const uint8_t* tag, size_t size, std::string_view language, std::string_view country) {
  if (!tag || size < 8) return "";
  switch (U32(tag)) {
    case kTextDescriptionType: {
      if (size < 12) return "";
      const uint64_t count = U32(tag + 8);
      return Utf8Name(tag, 12, static_cast<size_t>(std::min<uint64_t>(size, 12 + count)));
    }
    case kLocalisedType: {
      uint32_t offset = 0, length = 0;
      if (!ChooseRecord(tag, size, language, country, offset, length) || offset > size ||
          offset > kMostRecordOffset)
        return "";
      return Utf16Name(tag, offset, static_cast<size_t>(std::min<uint64_t>(size, uint64_t{offset} + length)));
    }
    case kTextType: return Utf8Name(tag, 8, size);
    default: return "";
  }
}

bool HoldsText(const uint8_t* tag, size_t size) {
  if (!tag || size < 8) return false;
  const Signature type = U32(tag);
  return type == kTextDescriptionType || type == kLocalisedType || type == kTextType;
}

std::string ProfileName(const Profile& profile, std::string_view language, std::string_view country) {
  const std::vector<uint8_t>* tag = profile.Tag(kDescriptionTag);
  return tag ? ProfileName(tag->data(), tag->size(), language, country) : "";
}

std::string NameOfFile(std::string_view path) {
  const size_t slash = path.rfind('/');
  std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const size_t dot = name.rfind('.');
  if (dot != std::string_view::npos && dot > 0) name = name.substr(0, dot);
  return utf8::OneLine(name);
}

uint64_t ProfileNameBytes(const uint8_t* head, size_t headSize, uint64_t tagSize, std::string_view language,
                          std::string_view country) {
  const uint64_t given = std::min<uint64_t>(headSize, tagSize);
  if (!head || given < 8) return given;
  uint64_t needed = given;
  switch (U32(head)) {
    case kTextDescriptionType:
      if (given >= 12) needed = 12 + std::min<uint64_t>(U32(head + 8), kMostNameBytes);
      break;
    case kLocalisedType: {
      uint32_t offset = 0, length = 0;
      if (ChooseRecord(head, static_cast<size_t>(given), language, country, offset, length) &&
          offset <= kMostRecordOffset) {
        needed = uint64_t{offset} + std::min<uint64_t>(length, kMostNameBytes);
      }
      break;
    }
    case kTextType: needed = 8 + kMostNameBytes; break;
    default: break;
  }
  return std::min(std::max(needed, given), tagSize);
}

}  // namespace colorsync
