// The applications' access to ICC profiles: a display's current profile or a
// profile file opened as a mutable profile in memory, its tags tested, sized,
// read, written and deleted by four-character signature, a changed display
// profile written back so that the display takes it up again; on top of that
// the video-card gamma tag 'vcgt' with its saved copy 'MV00', and the
// uncorrected-primaries tag 'MV02'.
//
// Statuses are 0 for success and -1 for failure, except where noted. Every
// operation that opens a profile closes it before it returns. The tag
// operations forward to ICCSupportMac, which holds the one profile file and
// display id that ICC_UpdateProfile writes back to.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "colorsync/icc.h"
#include "colour/types.h"
#include "fw/files.h"
#include "icc/STRUCTs.h"

namespace fw {
class XmlNode;
}
namespace plugins {
class Lumtra;
}

namespace ICCSupport {
// --- profile lists ------------------------------------------------------------------

// Appends to `items` (never cleared) one file item per path that Quadrel
// reports, in its order, unfiltered and untested: the profiles associated
// with `displayID` when `associated`, else every installed profile (the
// display is then ignored). The wait cursor shows meanwhile. The second,
// fourth and sixth arguments have no effect.
void ICC_BuildProfileList(std::vector<fw::FolderItem>& items, bool unused1, bool associated,
                          const std::string& unused2, uint32_t displayID, bool unused3);


// An open profile, owned by the caller until ICC_CloseProfile; nullptr is no
// profile, which every operation accepts and fails on.
using ProfileRef = colorsync::Profile*;
// Four-character code, first character in the most significant byte.
using OSType = uint32_t;

// ICC_CloseProfile's failure: a 32-bit -1 widened without its sign.
constexpr int64_t kCloseFailed = 4294967295;

// --- profiles and tags ------------------------------------------------------------

// The display's current profile. On failure (no profile, its file gone or
// not a profile) the handle is left as it was.
int64_t ICC_OpenMonitorProfile(uint32_t displayID, ProfileRef& profile);
// A profile file; remembers it for ICC_UpdateProfile with no display.
int64_t ICC_OpenProfile(const fw::FolderItem& file, ProfileRef& profile);
// Releases the handle and forgets the remembered file and display.
int64_t ICC_CloseProfile(ProfileRef profile);
bool ICC_TagExists(ProfileRef profile, OSType tag);
int64_t ICC_GetTagSize(ProfileRef profile, OSType tag, uint32_t& size);
// Copies the tag's first size bytes to data; -1, data untouched, when the tag
// is shorter or empty.
int64_t ICC_GetTagData(ProfileRef profile, OSType tag, const uint32_t& size, void* data);
// Replaces the tag as a whole with the size bytes at data.
int64_t ICC_SetTagData(ProfileRef profile, OSType tag, uint32_t size, const void* data);
// 0 also when there was no such tag.
int64_t ICC_DeleteTag(ProfileRef profile, OSType tag);
// Writes the profile over the remembered file and assigns it to the
// remembered display (see ICCSupportMac.h). 0 only when all of that worked.
int64_t ICC_UpdateProfile(ProfileRef profile);

// Holds a profile that one routine opened and closes it on every way out.
class OpenedProfile {
 public:
  OpenedProfile() = default;
  OpenedProfile(const OpenedProfile&) = delete;
  OpenedProfile& operator=(const OpenedProfile&) = delete;
  ~OpenedProfile() {
    if (ref_) ICC_CloseProfile(ref_);
  }
  int64_t OpenMonitor(uint32_t displayID) { return ICC_OpenMonitorProfile(displayID, ref_); }
  int64_t OpenFile(const fw::FolderItem& file) { return ICC_OpenProfile(file, ref_); }
  ProfileRef get() const { return ref_; }

 private:
  ProfileRef ref_ = nullptr;
};

// --- byte order -------------------------------------------------------------------

// The two low bytes exchanged on a little-endian host (bits 16 … 31 dropped).
uint32_t SwapInt16BigToHost(uint32_t value);
uint32_t SwapInt16HostToBig(uint32_t value);
// The four characters reversed on a little-endian host, so that the code,
// stored as a native word, lies in memory in file order.
OSType SwapOSTypeBigToHost(OSType code);
OSType SwapOSTypeHostToBig(OSType code);

// --- text tags ('MV01', 'MV02') ---------------------------------------------------

// ICC textType bytes: "text", four zero bytes, the text, one NUL.
std::vector<uint8_t> MakeTextTypeTag(const std::string& text);
// The text of such a tag: its bytes from offset 8 up to the first NUL; false
// for a tag shorter than its 8-byte header.
bool TextTypeTagText(const std::vector<uint8_t>& tag, std::string& text);
// The private tags' XML line ('MV01', 'MV02') is a few hundred bytes; a
// text longer than this is no such line, and is neither parsed nor copied.
constexpr size_t kMaxPrivateTextBytes = size_t{64} << 10;
// TextTypeTagText for those tags: false also for a text longer than
// kMaxPrivateTextBytes.
bool PrivateTextTagText(const std::vector<uint8_t>& tag, std::string& text);
// The text of a textual tag of any of the three types: textType,
// textDescriptionType (its ASCII part) or multiLocalizedUnicodeType (its
// first entry, as UTF-8); every length checked against the tag. Read as a
// profile's name is (colorsync::ProfileName): on one line and bounded,
// nothing past the bound decoded. False for another type or a malformed tag.
bool DescriptiveTagText(const std::vector<uint8_t>& tag, std::string& text);
// The description tag 'desc' holding `text`, in the form the profile's
// version takes: below version 4 a textDescriptionType (the text as 7-bit
// ASCII with its NUL, a character outside ASCII as "?", empty Unicode and
// ScriptCode parts), from version 4 a multiLocalizedUnicodeType of one
// entry "en"/"US" in UTF-16BE. `profileVersion` is the header's field
// (0x04300000 for 4.3).
std::vector<uint8_t> MakeDescriptionTag(const std::string& text, uint32_t profileVersion);

// The tag's bytes from the display's or file's open profile; false when the
// size or read step fails (status in *status).
bool ReadTag(ProfileRef profile, OSType tag, std::vector<uint8_t>& bytes, int64_t* status);

// --- the video-card gamma tag and its saved copy 'MV00' ----------------------------
//
// Tables travel as three arrays of unscaled entries (0 … 255 for 1-byte,
// 0 … 65535 for 2-byte entries) with the entry size and count.

constexpr int64_t kVCGTTableSizeRefused = 1;     // a writer was given a size it does not write
constexpr int64_t kVCGTUnknownEntrySize = 112233;  // a form the reader does not take; default ramp
constexpr int64_t kVCGTDataTooShort = 332211;      // the tag's data does not hold what its header says

// Reads "vcgt" or "MV00" of the display's profile. Asked for "MV00" on a
// profile this system made ('QRPt') that lacks it, first saves the vcgt as
// MV00 and writes the profile back; a profile without MV00 otherwise yields
// its vcgt. Every early return leaves the default ramp (1, 256, 0 … 255),
// except a table whose data is short: its header's size and count, the arrays
// of that count holding the ramp and zeros. One channel serves all three; a
// formula (gamma type 1) is sampled at 256 two-byte entries.
int64_t GetVCGT(uint32_t displayID, const std::string& tagName, std::vector<uint32_t>& red,
                std::vector<uint32_t>& green, std::vector<uint32_t>& blue, int64_t& entrySize, int64_t& entryCount);
// Rewrites the vcgt from tabSize entries: native (2-byte, values as they
// are, 256 or 1024 entries), else 256 entries at 1 byte or 1024 entries at 2
// bytes (values 0 … 1023 scaled to 0 … 65535). Status 1, nothing opened, for
// another size or arrays shorter than it.
int64_t UpdateVCGT(uint32_t displayID, const std::vector<uint32_t>& red, const std::vector<uint32_t>& green,
                   const std::vector<uint32_t>& blue, int64_t tabSize, bool native);
// Copies MV00 over the vcgt and writes the profile back; 0, nothing changed,
// without MV00.
int64_t RestoreVCGT(uint32_t displayID);
// The same on a profile already open, without writing it: the caller writes
// it once with its own changes.
int64_t RestoreVCGTIn(ProfileRef profile);
void SetDefaultLUTData(std::vector<uint32_t>& red, std::vector<uint32_t>& green, std::vector<uint32_t>& blue,
                       int64_t& entrySize, int64_t& entryCount);

int64_t UpdateVCGT8(uint32_t displayID, const std::vector<uint32_t>& red, const std::vector<uint32_t>& green,
                    const std::vector<uint32_t>& blue, int64_t tabSize);
int64_t UpdateVCGT16(uint32_t displayID, const std::vector<uint32_t>& red, const std::vector<uint32_t>& green,
                     const std::vector<uint32_t>& blue, int64_t tabSize);
int64_t UpdateVCGT16_native(uint32_t displayID, const std::vector<uint32_t>& red, const std::vector<uint32_t>& green,
                            const std::vector<uint32_t>& blue, int64_t tabSize);
// Fill the whole tags' records: 786 bytes (256 one-byte entries, values
// clamped to 255) and 6162 bytes (1024 two-byte entries, value × 65535 ÷
// (tabSize − 1) rounded and clamped). The arrays hold at least 256 / 1024
// entries.
void VCGTFromArrays(STRUCTs::CMVideoCardGammaType& tag, const std::vector<uint32_t>& red,
                    const std::vector<uint32_t>& green, const std::vector<uint32_t>& blue, int64_t tabSize);
void VCGTFromArrays16(STRUCTs::CMVideoCardGammaType16& tag, const std::vector<uint32_t>& red,
                      const std::vector<uint32_t>& green, const std::vector<uint32_t>& blue, int64_t tabSize);
// A whole table tag of entryCount entries of entrySize bytes (2, or 1 for
// any other size) per channel, the values as they are, clamped to 65535 or
// 255. Shorter arrays are a std::out_of_range error.
std::vector<uint8_t> VCGTFromTable(const std::vector<uint32_t>& red, const std::vector<uint32_t>& green,
                                   const std::vector<uint32_t>& blue, int64_t entrySize, int64_t entryCount);

// --- the uncorrected-primaries tag 'MV02' -------------------------------------------

// The tag's bytes for the calibration object's uncorrected red, green, blue
// and white: "text", four zero bytes, the one-line XML text, one NUL.
// Everything after the first 8 bytes is the MV02String of SaveProfileToDisk.
std::vector<uint8_t> MV02_Write1(const plugins::Lumtra& gamma);
// The four colours of a profile file's 'MV02'. 0; the open, size or read
// status; 1 when the tag holds no well-formed XML text (shorter than 8 bytes
// included); 2 when "R", "G", "B" or "W" is missing. The colours change only
// on 0.
int64_t MV02_Read(const fw::FolderItem& file, XYZColor& red, XYZColor& green, XYZColor& blue, XYZColor& white);
// X, Y, Z with four decimals ("." in any locale), joined by ";".
std::string XYZ2Str(const XYZColor& color);
// Fields 1 to 3 of a ";" list; a missing field or one without a number is 0.
XYZColor Str2XYZ(const std::string& text);
// Every text node below node, in document order, stored under the name of the
// element holding it (a later one replaces an earlier).
void ParseXmlToDict(std::map<std::string, std::string>& dict, const fw::XmlNode& node);

}  // namespace ICCSupport
