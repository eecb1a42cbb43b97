// The make-and-model list of known displays ("spectrum"): the maker's
// enciphered XML list of display models by vendor and product number, with
// each model's make, model name, type and the colorimeter's measurement mode
// (its sensor mode). Every look-up reads, deciphers and parses the whole file
// again; nothing is kept between calls.
//
// The list file is "spectrum" in "Morvaleen/Common" under the preference
// folder: a 16-byte initialisation vector, then the list text (UTF-8 XML)
// enciphered with AES-128 in CFB mode with 128-bit segments. The key is the
// deployment setting "monitorListKey"; without it every look-up answers -1.
//
// The module also checks the update server for another list (LocalIsCurrent)
// and starts its download, which the main application provides
// (SetDownloadStarter): the analysis application reads the list but never
// fetches it.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "fw/files.h"
#include "fw/http.h"
#include "fw/variant.h"
#include "fw/xml.h"
#include "globals/PluginClasses.h"

namespace MonitorList {

// --- the list file -----------------------------------------------------------------------

inline constexpr const char* kCompany = "Morvaleen";
inline constexpr const char* kListFolderName = "Common";
inline constexpr const char* kListFileName = "spectrum";
inline constexpr const char* kDownloadFileName = "spectrum-NEW";
// A list file or download larger than this is refused unread: far above any
// real list, and what the framework keeps of one answer.
inline constexpr int64_t kMaxListBytes = fw::HTTPClient::kMaxBody;
inline constexpr size_t kKeyLength = 16;
inline constexpr size_t kIVLength = 16;

// "Common" in "Morvaleen" under the preference folder (created when missing;
// PreferencesUtils' fallback folder when it cannot be had).
fw::FolderItem ListFolder();

// The cipher key from the setting "monitorListKey": sixteen character codes
// in decimal, separated by commas or blanks; the key's characters are the
// ones whose codes are one higher, in UTF-8. nullopt when the setting is
// absent or is not sixteen such codes.
std::optional<std::string> ListKey();

// The deciphered list text of the file. "" when there is no usable key (the
// cipher refuses it: the bytes are never taken as plain text), the file
// cannot be opened or is larger than kMaxListBytes. A read error shows
// "MonitorList.StatCheck-ReadError1 True <code>" (initialisation vector) or
// "...ReadError2 True <code>" (the rest) and goes on with what was read.
std::string StatCheck(const fw::FolderItem& file);

// The vendor-code table of a "VIDbyDevID" element: each child's value split
// at "/", taken when its first two parts are not empty: code -> vendor
// number (codes compared without regard to letter case; a later entry for a
// code replaces the earlier).
fw::Dictionary LoadVIDbyDevID(const fw::XmlNode& element);

// The sensor mode (the leading integer of "SensorMode") of the first
// "Display" entry whose "VID" and "PID" equal vid and pid (ignoring letter
// case); make and model are that entry's, both "" with the result -1 when no
// entry matches or the list cannot be had. With a device id and empty vid
// and pid, vid is the vendor table's number for the id's first three
// characters and pid the id from its fourth character on; a device id of
// fewer than three characters answers -1 without a message.
// A list that is not XML shows the error "XML Exception" (the parser's
// code); a device id without a vendor table before the first entry shows
// "NilObject Exception" (99); both answer -1.
int64_t Lookup(const std::string& deviceID, const std::string& vid, const std::string& pid, std::string& make,
               std::string& model);
int64_t LookupMakeModelByVIDPID(const std::string& vid, const std::string& pid, std::string& make,
                                std::string& model);
int64_t LookupVIDPID(const std::string& vid, const std::string& pid);

// --- attached displays -----------------------------------------------------------------

// Upper-case hexadecimal digits, "0" in front up to four digits; a number
// that needs more keeps them all. Negative numbers are written as their
// 64-bit two's complement.
std::string Hex4(int64_t number);

// For the active display with this id: vid := Hex4 of its vendor number
// (EDID bytes 8 and 9, the first as the high byte), pid := Hex4 of its
// product number (bytes 10 and 11, the second as the high byte); answers 0.
// Answers 1 and leaves both unchanged when no active display has the id.
int64_t GetMonitorVIDPID(uint32_t displayID, std::string& vid, std::string& pid);

// The list's make and model of an attached display (LookupMakeModelByVIDPID
// of its numbers). For a display that is not attached: the error
// "GetMonitorVIDPID failed" with the code, -1, make and model unchanged.
int64_t GetMonitorMakeModel(uint32_t displayID, std::string& make, std::string& model);

// The list's sensor mode for the "VID" and "PID" of the display's record.
int64_t SensorMode(const plugins::Lumtra& gamma);

// backlight := the leading integer of the record's "Backlight" ("-1" when
// absent); gamut is left as the caller set it.
void GetGamutBacklight(const plugins::Lumtra& gamma, int64_t& gamut, int64_t& backlight);

// The decimal number at the start of the text truncated toward zero, 0 when
// the text does not begin with one.
int64_t LeadingInteger(const std::string& text);

// --- the update check --------------------------------------------------------------------

// Paths of the list on the update server.
inline constexpr const char* kVersionPath = "/users/di_updates/version.php?0";
inline constexpr const char* kListPath = "/users/di_updates/spectrum";
inline constexpr int64_t kVersionTimeoutSeconds = 5;

// The update server's address (the setting "updateServer", without a final
// "/") followed by `path`; "" when there is no such setting.
std::string UpdateAddress(const std::string& path);

// The version document: the list's MD5 digest, "-", its length in bytes.
struct VersionDocument {
  bool hasDash = false;
  std::string digest;            // the text before the first "-"
  std::optional<int64_t> length;  // the field after it: decimal digits only (blanks around it allowed)
  // A list may be fetched by it: a dash, a digest of 32 hexadecimal digits
  // and a length from 0 to kMaxListBytes.
  bool Usable() const;
};
VersionDocument ReadVersionDocument(const std::string& text);

// The MD5 digest of the whole file in 32 upper-case hexadecimal digits.
// A read error ends the reading: readError gets its code and the digest
// covers what was read. fw::IOException when the file cannot be opened.
std::string FileDigest(const fw::FolderItem& file, std::optional<int64_t>* readError = nullptr);

// True when no download is needed: the list file exists and the digest of
// the version document (compared in upper case) is its own, or the server
// gave no usable answer (status other than 200, an empty reply, no "-").
// False without asking the server when there is no list file or it cannot
// be opened. The request waits at most kVersionTimeoutSeconds.
bool LocalIsCurrent();
bool NewVersionAvailable();
// Starts the background download of the list and returns at once.
// fw::NilObjectException when the application provides no download.
void DownloadNewVersion();
// The application's download (the main application's list updater); an
// empty function removes it.
void SetDownloadStarter(std::function<void()> starter);

}  // namespace MonitorList
