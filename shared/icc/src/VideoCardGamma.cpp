// The video-card gamma tag 'vcgt' of a display's profile and its private
// copy 'MV00', the vcgt as the calibration produced it: reading either into
// three arrays of unscaled entries, rewriting the vcgt from arrays, and
// restoring it from the copy. Bounds and the formula form come from the
// colorsync decoder; the statuses and the arrays left after a refusal are
// this module's, so that a caller that ignores the status still has a usable
// table.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "colorsync/vcgt.h"
#include "fw/services.h"
#include "icc/ICCSupport.h"
#include "icc/STRUCTs.h"

namespace ICCSupport {
namespace {

constexpr OSType kVCGT = colorsync::kVideoCardGammaTag;
constexpr OSType kMV00 = colorsync::MakeSignature("MV00");
// Tested only for presence: it lets GetVCGT create a missing MV00 from the current vcgt.
constexpr OSType kQRPt = colorsync::MakeSignature("QRPt");
// Three 4-byte fields and three 2-byte fields; the table entries start right after them.
constexpr size_t kHeaderSize = 18;
constexpr uint32_t kFormulaSamples = 256;

// Writes the high byte first on any host, so tags built with Put16 and Put32 need no swap routine.
// Bits above the low 16 are dropped.
void Put16(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v >> 8);
  p[1] = static_cast<uint8_t>(v);
}
void Put32(uint8_t* p, uint32_t v) {
  Put16(p, v >> 16);
  Put16(p + 2, v);
}

// The tag's first 18 bytes through the header record, its fields brought
// from the ICC byte order into the host's. The gamma type tells the table
// form from the formula form.
STRUCTs::CMVideoCardGammaHeader DecodeHeader(const std::vector<uint8_t>& tag) {
  STRUCTs::CMVideoCardGammaHeader h;
  // Copies 18 bytes without a test, so the tag must hold at least that many; GetVCGT returns
  // earlier for a shorter one.
  std::memcpy(&h, tag.data(), sizeof h);
  h.typeSignature = SwapOSTypeBigToHost(h.typeSignature);
  h.gammaType = SwapOSTypeBigToHost(h.gammaType);  // the same four-byte reversal
  h.channelCount = static_cast<uint16_t>(SwapInt16BigToHost(h.channelCount));
  h.entryCount = static_cast<uint16_t>(SwapInt16BigToHost(h.entryCount));
  h.entrySize = static_cast<uint16_t>(SwapInt16BigToHost(h.entrySize));
  return h;
}

// The header of a table tag written here, in the ICC byte order: "vcgt",
// reserved 0, gamma type 0 (a table), three channels.
template <class Type>
void FillTableHeader(Type& tag, uint16_t entryCount, uint16_t entrySize) {
  tag.typeSignature = SwapOSTypeHostToBig(kVCGT);
  tag.reserved = 0;
  // Zero has the same bytes in either order, so it needs no swap, unlike the counts below.
  tag.gamma.gammaType = 0;
  tag.gamma.table.channelCount = static_cast<uint16_t>(SwapInt16HostToBig(3));
  tag.gamma.table.entryCount = static_cast<uint16_t>(SwapInt16HostToBig(entryCount));
  tag.gamma.table.entrySize = static_cast<uint16_t>(SwapInt16HostToBig(entrySize));
}

// The records are packed, so their memory is the tag byte for byte: 18 + 768 = 786 bytes for the
// 8-bit form, 18 + 6144 = 6162 for the 16-bit form. Multi-byte fields must already be big-endian.
template <class Type>
std::vector<uint8_t> ImageOf(const Type& tag) {
  std::vector<uint8_t> bytes(sizeof tag);
  std::memcpy(bytes.data(), &tag, sizeof tag);
  return bytes;
}

// The decoder tests the type signature; this reader takes the signature as
// it comes, so a copy carrying "vcgt" is decoded.
bool Decode(const std::vector<uint8_t>& tag, colorsync::VideoCardGamma* out) {
  std::vector<uint8_t> copy = tag;
  // Overwrites the first four bytes of the copy, so the tag must have at least four; the caller's
  // bytes stay as read.
  Put32(copy.data(), kVCGT);
  return colorsync::DecodeVideoCardGamma(copy, out) == colorsync::Status::kOk;
}

// Turns the decoder's fractional values back into whole entries, rounding halves away from zero:
// 0.5 at scale 255 is 127.5 and gives 128. The output takes the length of values, whatever size it
// had.
void Fill(const std::vector<float>& values, float scale, std::vector<uint32_t>& out) {
  out.resize(values.size());
  for (size_t i = 0; i < values.size(); ++i) out[i] = static_cast<uint32_t>(std::lround(values[i] * scale));
}

// The table stages: the size test, then the three tables (one table serves
// all three channels when the tag has one).
int64_t GetVCGTTable(const char* stage, const std::vector<uint8_t>& tag, const STRUCTs::CMVideoCardGammaHeader& h,
                     std::vector<uint32_t>& red, std::vector<uint32_t>& green, std::vector<uint32_t>& blue,
                     int64_t& entrySize, int64_t& entryCount) {
  if ((h.channelCount != 1 && h.channelCount != 3) || h.entryCount < 2) {
    fw::MsgBox(std::string(stage) + ": channelCount (" + std::to_string(h.channelCount) + "), entryCount (" +
               std::to_string(h.entryCount) + ") not read");
    // GetVCGT has already set the size, count and array lengths from the header refused here, so
    // the ramp has to be put back.
    SetDefaultLUTData(red, green, blue, entrySize, entryCount);
    return kVCGTDataTooShort;
  }
  // Signed arithmetic keeps the difference meaningful even for a tag shorter than its header,
  // where an unsigned one would wrap to a huge size.
  const int64_t dataSize = static_cast<int64_t>(tag.size()) - static_cast<int64_t>(kHeaderSize);
  // Three channels of 256 one-byte entries need 768 bytes. Bytes beyond the expected size are
  // accepted.
  const int64_t expectedSize = int64_t{h.entrySize} * h.entryCount * h.channelCount;
  if (dataSize < expectedSize) {
    fw::MsgBox(std::string(stage) + ": dataSize (" + std::to_string(dataSize) + ") < expectedSize (" +
               std::to_string(expectedSize) + ")");
    return kVCGTDataTooShort;
  }
  colorsync::VideoCardGamma curves;
  if (!Decode(tag, &curves)) {
    SetDefaultLUTData(red, green, blue, entrySize, entryCount);
    return kVCGTDataTooShort;
  }
  // The scale follows the entry size, so the arrays hold entries in the tag's own range: 0 to 255
  // for one byte, 0 to 65535 for two.
  const float scale = h.entrySize == 1 ? 255.0f : 65535.0f;
  Fill(curves.red, scale, red);
  Fill(curves.green, scale, green);
  Fill(curves.blue, scale, blue);
  return 0;
}

// Differs from GetVCGT16 only in the name shown in a message; the entry size in the header steers
// the shared reader.
int64_t GetVCGT8(const std::vector<uint8_t>& tag, const STRUCTs::CMVideoCardGammaHeader& h,
                 std::vector<uint32_t>& red, std::vector<uint32_t>& green, std::vector<uint32_t>& blue,
                 int64_t& entrySize, int64_t& entryCount) {
  return GetVCGTTable("ICCSupport:GetVCGT8", tag, h, red, green, blue, entrySize, entryCount);
}

int64_t GetVCGT16(const std::vector<uint8_t>& tag, const STRUCTs::CMVideoCardGammaHeader& h,
                  std::vector<uint32_t>& red, std::vector<uint32_t>& green, std::vector<uint32_t>& blue,
                  int64_t& entrySize, int64_t& entryCount) {
  return GetVCGTTable("ICCSupport:GetVCGT16", tag, h, red, green, blue, entrySize, entryCount);
}

// The formula form, sampled as a table of two-byte entries.
int64_t GetVCGTFormula(const std::vector<uint8_t>& tag, std::vector<uint32_t>& red, std::vector<uint32_t>& green,
                       std::vector<uint32_t>& blue, int64_t& entrySize, int64_t& entryCount) {
  colorsync::VideoCardGamma curves;
  // No size is computed here as for a table; the decoder alone judges whether the formula's bytes
  // suffice.
  if (!Decode(tag, &curves)) {
    fw::MsgBox("ICCSupport:GetVCGT: formula of " + std::to_string(tag.size()) + " bytes not read");
    SetDefaultLUTData(red, green, blue, entrySize, entryCount);
    return kVCGTDataTooShort;
  }
  std::vector<float> r, g, b;
  curves.Sample(kFormulaSamples, &r, &g, &b);
  Fill(r, 65535.0f, red);
  Fill(g, 65535.0f, green);
  Fill(b, 65535.0f, blue);
  // The samples were scaled to 65535, so the reported entry size must be 2 for a caller to read
  // their range correctly.
  entrySize = 2;
  entryCount = kFormulaSamples;
  return 0;
}

// Guards the at() calls of the table builders, which would throw on a short array. Longer arrays
// pass and their surplus is ignored. tabSize must not be negative, since the cast would make it
// huge.
bool Holds(const std::vector<uint32_t>& red, const std::vector<uint32_t>& green, const std::vector<uint32_t>& blue,
           int64_t tabSize) {
  const size_t n = static_cast<size_t>(tabSize);
  return red.size() >= n && green.size() >= n && blue.size() >= n;
}

// The writers call this before they open the profile, so a refusal leaves the file and the display
// untouched.
int64_t RefuseShortArrays(const char* writer, int64_t tabSize) {
  fw::MsgBox(std::string(writer) + ": the tables hold fewer than " + std::to_string(tabSize) + " entries");
  return kVCGTTableSizeRefused;
}

// Replaces the vcgt of the display's profile and writes the profile back.
int64_t WriteVCGT(uint32_t displayID, const std::vector<uint8_t>& tag) {
  OpenedProfile profile;
  if (int64_t s = profile.OpenMonitor(displayID)) return s;
  // Delete and set both act on the container in memory. If the set fails, the function returns
  // before the update and the file keeps its old vcgt.
  ICC_DeleteTag(profile.get(), kVCGT);
  if (int64_t s = ICC_SetTagData(profile.get(), kVCGT, static_cast<uint32_t>(tag.size()), tag.data())) return s;
  return ICC_UpdateProfile(profile.get());
}

// The zero fill supplies the reserved field and gamma type 0, a table, so only the signature and
// the three 16-bit fields are written. The entries stay zero for the caller to fill; 1024 two-byte
// entries give 6162 bytes.
std::vector<uint8_t> TableTag(uint32_t entryCount, uint32_t entrySize) {
  std::vector<uint8_t> tag(kHeaderSize + size_t{3} * entryCount * entrySize, 0);
  Put32(tag.data(), kVCGT);
  Put16(tag.data() + 12, 3);
  Put16(tag.data() + 14, entryCount);
  Put16(tag.data() + 16, entrySize);
  return tag;
}

}  // namespace

// An identity ramp of 256 one-byte entries, entry i holding i, which leaves the picture unaltered.
// Whatever length the arrays had, they end with 256 entries.
void SetDefaultLUTData(std::vector<uint32_t>& red, std::vector<uint32_t>& green, std::vector<uint32_t>& blue,
                       int64_t& entrySize, int64_t& entryCount) {
  entrySize = 1;
  entryCount = 256;
  for (std::vector<uint32_t>* channel : {&red, &green, &blue}) {
    channel->resize(256);
    for (uint32_t i = 0; i < 256; ++i) (*channel)[i] = i;
  }
}

int64_t GetVCGT(uint32_t displayID, const std::string& tagName, std::vector<uint32_t>& red,
                std::vector<uint32_t>& green, std::vector<uint32_t>& blue, int64_t& entrySize, int64_t& entryCount) {
  // Set before anything can fail, so a profile that does not open or a missing tag still leaves
  // the caller an identity table next to the status.
  SetDefaultLUTData(red, green, blue, entrySize, entryCount);
  OpenedProfile profile;
  if (int64_t s = profile.OpenMonitor(displayID)) return s;
  const bool copyAsked = tagName == "MV00";
  // When MV00 is asked for but missing and QRPt is present, the current vcgt is stored as MV00
  // first. Reading can therefore change the profile file. A missing vcgt ends the call with its
  // status.
  if (copyAsked && !ICC_TagExists(profile.get(), kMV00) && ICC_TagExists(profile.get(), kQRPt)) {
    std::vector<uint8_t> vcgt;
    int64_t s = 0;
    if (!ReadTag(profile.get(), kVCGT, vcgt, &s)) return s;
    if ((s = ICC_SetTagData(profile.get(), kMV00, static_cast<uint32_t>(vcgt.size()), vcgt.data()))) return s;
    // The status is not used: the copy is already in the open container, so the read below finds
    // it even when the file could not be written.
    ICC_UpdateProfile(profile.get());
  }
  // Without an MV00 the vcgt is read instead. A tagName other than "MV00" also reads the vcgt.
  const OSType tag = copyAsked && ICC_TagExists(profile.get(), kMV00) ? kMV00 : kVCGT;

  uint32_t size = 0;
  if (int64_t s = ICC_GetTagSize(profile.get(), tag, size)) return s;
  // A tag too short for its header is reported as success with the identity ramp. The test also
  // protects DecodeHeader, which copies 18 bytes unconditionally.
  if (size < kHeaderSize) return 0;
  std::vector<uint8_t> bytes;
  int64_t s = 0;
  if (!ReadTag(profile.get(), tag, bytes, &s)) return s;
  const STRUCTs::CMVideoCardGammaHeader h = DecodeHeader(bytes);
  // Must come before the entry-size test: in the formula form the bytes from 12 on are curve
  // parameters, so the header's count and size fields mean nothing there.
  if (h.gammaType == 1) return GetVCGTFormula(bytes, red, green, blue, entrySize, entryCount);
  if (h.gammaType != 0 || (h.entrySize != 1 && h.entrySize != 2)) return kVCGTUnknownEntrySize;
  // From here the defaults no longer hold, which is why GetVCGTTable sets them again when it
  // refuses the counts or the decoder fails.
  entrySize = h.entrySize;
  entryCount = h.entryCount;
  for (std::vector<uint32_t>* channel : {&red, &green, &blue}) channel->resize(h.entryCount);
  return h.entrySize == 1 ? GetVCGT8(bytes, h, red, green, blue, entrySize, entryCount)
                          : GetVCGT16(bytes, h, red, green, blue, entrySize, entryCount);
}

// Lays the channels one after another: red at 0 to 255, green at 256 to 511, blue at 512 to 767.
// Values above 255 are clamped, because the cast to a byte would otherwise wrap 256 to 0. Each
// array needs 256 entries or at() throws; UpdateVCGT8 checks this first.
void VCGTFromArrays(STRUCTs::CMVideoCardGammaType& tag, const std::vector<uint32_t>& red,
                    const std::vector<uint32_t>& green, const std::vector<uint32_t>& blue, int64_t /*tabSize*/) {
  FillTableHeader(tag, 256, 1);
  const std::vector<uint32_t>* channels[3] = {&red, &green, &blue};
  for (int64_t c = 0; c < 3; ++c)
    for (int64_t i = 0; i < 256; ++i)
      tag.gamma.table.data.Set(256 * c + i, static_cast<uint8_t>(std::min<uint32_t>(channels[c]->at(i), 255)));
}

void VCGTFromArrays16(STRUCTs::CMVideoCardGammaType16& tag, const std::vector<uint32_t>& red,
                      const std::vector<uint32_t>& green, const std::vector<uint32_t>& blue, int64_t tabSize) {
  FillTableHeader(tag, 1024, 2);
  // Entries are taken as 0 to tabSize - 1 and stretched to 16 bits. With tabSize 1024 the scale is
  // 65535 / 1023, so 512 becomes 32800 and 1023 becomes 65535. The lower bound of 1 avoids
  // dividing by zero for a tabSize of 1.
  const double scale = 65535.0 / static_cast<double>(std::max<int64_t>(tabSize - 1, 1));
  const std::vector<uint32_t>* channels[3] = {&red, &green, &blue};
  for (int64_t c = 0; c < 3; ++c) {
    for (int64_t i = 0; i < 1024; ++i) {
      // An entry above tabSize - 1 would scale past 65535 and wrap in the 16-bit cast, so it is
      // held at the top.
      const double word = std::min(std::round(channels[c]->at(i) * scale), 65535.0);
      tag.gamma.table.data.Set(1024 * c + i, static_cast<uint16_t>(SwapInt16HostToBig(static_cast<uint32_t>(word))));
    }
  }
}

int64_t UpdateVCGT8(uint32_t displayID, const std::vector<uint32_t>& red, const std::vector<uint32_t>& green,
                    const std::vector<uint32_t>& blue, int64_t tabSize) {
  if (!Holds(red, green, blue, 256)) return RefuseShortArrays("UpdateVCGT8", 256);
  auto tag = std::make_unique<STRUCTs::CMVideoCardGammaType>();
  VCGTFromArrays(*tag, red, green, blue, tabSize);
  return WriteVCGT(displayID, ImageOf(*tag));
}

int64_t UpdateVCGT16(uint32_t displayID, const std::vector<uint32_t>& red, const std::vector<uint32_t>& green,
                     const std::vector<uint32_t>& blue, int64_t tabSize) {
  // Tests for 1024 entries whatever tabSize says, because VCGTFromArrays16 reads that many from
  // each array; tabSize only sets the scale.
  if (!Holds(red, green, blue, 1024)) return RefuseShortArrays("UpdateVCGT16", 1024);
  auto tag = std::make_unique<STRUCTs::CMVideoCardGammaType16>();
  VCGTFromArrays16(*tag, red, green, blue, tabSize);
  return WriteVCGT(displayID, ImageOf(*tag));
}

// Takes entries that are already 16-bit words and stores them unscaled: 1023 stays 1023 here,
// while UpdateVCGT16 with tabSize 1024 turns it into 65535.
int64_t UpdateVCGT16_native(uint32_t displayID, const std::vector<uint32_t>& red, const std::vector<uint32_t>& green,
                            const std::vector<uint32_t>& blue, int64_t tabSize) {
  if (tabSize != 256 && tabSize != 1024) {
    fw::MsgBox("UpdateVCGT16_native: unsupported tabSize " + std::to_string(tabSize) + " (expected 256 or 1024)");
    return kVCGTTableSizeRefused;
  }
  if (!Holds(red, green, blue, tabSize)) return RefuseShortArrays("UpdateVCGT16_native", tabSize);
  return WriteVCGT(displayID, VCGTFromTable(red, green, blue, 2, tabSize));
}

std::vector<uint8_t> VCGTFromTable(const std::vector<uint32_t>& red, const std::vector<uint32_t>& green,
                                   const std::vector<uint32_t>& blue, int64_t entrySize, int64_t entryCount) {
  // An entry size other than 2 is treated as 1.
  const uint32_t size = entrySize == 2 ? 2 : 1;
  // The tag's count field has 16 bits, so the count is held to 0 to 65535. Each array must have
  // that many entries, or at() throws; this function makes no test of its own.
  const uint32_t n = static_cast<uint32_t>(std::clamp<int64_t>(entryCount, 0, 65535));
  const uint32_t top = size == 2 ? 65535 : 255;
  std::vector<uint8_t> tag = TableTag(n, size);
  const std::vector<uint32_t>* channels[3] = {&red, &green, &blue};
  for (size_t c = 0; c < 3; ++c) {
    for (size_t i = 0; i < n; ++i) {
      const uint32_t v = std::min<uint32_t>(channels[c]->at(i), top);
      // The channels lie one after another. With 1024 two-byte entries, green's entry 5 is at 18 +
      // 2 * (1024 + 5) = 2076.
      uint8_t* at = tag.data() + kHeaderSize + size * (n * c + i);
      if (size == 2)
        Put16(at, v);
      else
        *at = static_cast<uint8_t>(v);
    }
  }
  return tag;
}

// The native test comes first, so a native 256-entry table is written with two-byte entries.
// Otherwise the table size picks the form: 256 gives one-byte entries, 1024 gives scaled two-byte
// ones, and other sizes are refused before a profile is opened.
int64_t UpdateVCGT(uint32_t displayID, const std::vector<uint32_t>& red, const std::vector<uint32_t>& green,
                   const std::vector<uint32_t>& blue, int64_t tabSize, bool native) {
  if (native) return UpdateVCGT16_native(displayID, red, green, blue, tabSize);
  if (tabSize == 256) return UpdateVCGT8(displayID, red, green, blue, tabSize);
  if (tabSize == 1024) return UpdateVCGT16(displayID, red, green, blue, tabSize);
  fw::MsgBox("UpdateVCGT: tabSize = " + std::to_string(tabSize));
  return kVCGTTableSizeRefused;
}

// Copies MV00 over the vcgt byte for byte, header included, in memory only; the caller must still
// update the profile. Without an MV00 it returns the read's status and leaves the vcgt alone.
int64_t RestoreVCGTIn(ProfileRef profile) {
  std::vector<uint8_t> copy;
  int64_t s = 0;
  if (!ReadTag(profile, kMV00, copy, &s)) return s;
  return ICC_SetTagData(profile, kVCGT, static_cast<uint32_t>(copy.size()), copy.data());
}

int64_t RestoreVCGT(uint32_t displayID) {
  OpenedProfile profile;
  if (int64_t s = profile.OpenMonitor(displayID)) return s;
  // Having no copy counts as success with nothing to restore, and the file is not rewritten.
  // RestoreVCGTIn itself would report an error.
  if (!ICC_TagExists(profile.get(), kMV00)) return 0;
  if (int64_t s = RestoreVCGTIn(profile.get())) return s;
  return ICC_UpdateProfile(profile.get());
}

}  // namespace ICCSupport
