/*
 * Turns vendor numbers or three-letter codes into maker names, and recognises names and texts that
 * identify nothing. A number is first unpacked into letters by VendorCode, then
 * GetManufacturerName looks the code up in a fixed table and falls back to the code itself. The
 * generic-name and placeholder tests are separate from that path and compare without regard to
 * case. Apart from constant tables the code keeps no state, so calls need no order. The functions
 * whose names start with X return fixed results whatever they are given.
 */
#include "displayinfo/ManufacturerNames.h"

#include <array>
#include <string_view>
#include <utility>

#include "fw/text.h"
#include "texts/Vask3_10_Strings.h"

namespace ManufacturerNames {
namespace {

// Vendor codes and the names the system gives them. The rows are data as
// they stand: several codes share a name, and some names are not the ones a
// code's owner would choose ("HIT" is Hyundai, "SEC" HP).
constexpr std::pair<std::string_view, std::string_view> kVendorNames[] = {
    {"AAC", "Acer"}, {"ACI", "ASUS"}, {"ACR", "Acer"},
    {"AIC", "AG Neovo"}, {"AOC", "AOC"}, {"APP", "Apple"},
    {"AST", "AST"}, {"AUO", "AUO"}, {"AUS", "ASUS"},
    {"BNQ", "BenQ"}, {"CMO", "Acer"}, {"CPL", "Compal"},
    {"CPQ", "Compaq"}, {"CPT", "Chunghwa"}, {"CTX", "CTX"},
    {"DEC", "DEC"}, {"DEL", "Dell"}, {"DPC", "Delta"},
    {"DWE", "Daewoo"}, {"EIZ", "Eizo"}, {"ELS", "ELSA"},
    {"ENC", "Eizo"}, {"EPI", "Envision"}, {"FCM", "Funai"},
    {"FPD", "Gateway"}, {"FUJ", "Fujitsu"}, {"FUS", "Fujitsu"},
    {"GSM", "LG"}, {"GWY", "Gateway"}, {"HEI", "Hyundai"},
    {"HIT", "Hyundai"}, {"HSG", "HannsG"}, {"HSL", "Hansol"},
    {"HSP", "Hannspree"}, {"HTC", "Hitachi"}, {"HWP", "HP"},
    {"IBM", "IBM"}, {"ICL", "Fujitsu"}, {"IOC", "Innocn"},
    {"IOD", "Iodata"}, {"IVM", "Iiyama"}, {"KDS", "KDS"},
    {"LAC", "LaCie"}, {"LEN", "Lenovo"}, {"LGD", "LG"},
    {"LGE", "LG"}, {"LPL", "LG"}, {"MAX", "Belinea"},
    {"MEI", "Panasonic"}, {"MEL", "Mitsubishi"}, {"MGC", "MAG"},
    {"MSI", "MSI"}, {"MS_", "Panasonic"}, {"NAN", "Nanao"},
    {"NEC", "NEC"}, {"NOK", "Nokia"}, {"NVD", "Nvidia"},
    {"NVT", "Nvidia"}, {"OPT", "Optoma"}, {"PBH", "Packard Bell"},
    {"PHL", "Philips"}, {"QUA", "Quato"}, {"REL", "Relisys"},
    {"SAM", "Samsung"}, {"SAN", "Sanyo"}, {"SBI", "Smarttech"},
    {"SEC", "HP"}, {"SGI", "SGI"}, {"SHP", "Sharp"},
    {"SMC", "Samtron"}, {"SNY", "Sony"}, {"SRC", "Shamrock"},
    {"STN", "Samtron"}, {"SUN", "Sun"}, {"TAT", "Tatung"},
    {"TOS", "Toshiba"}, {"TSB", "Toshiba"}, {"UNK", "Unknown"},
    {"VSC", "ViewSonic"}, {"WAC", "Wacom"}, {"WHS", "Westinghouse"},
    {"ZCM", "Zenith"}, {"_YV", "Fujitsu"},
};
// Adding or removing a row means changing this number too, so a row lost in an edit stops the
// build.
static_assert(std::size(kVendorNames) == 83);

// Entries must be lower case, because IsOEMPlaceholder lowers its text before comparing. The empty
// entry makes a blank text count as a placeholder.
constexpr std::string_view kPlaceholders[] = {
    "default string", "to be filled by o.e.m.", "system manufacturer", "system product name",
    "system serial number", "not applicable", "not specified", "none", "0", "",
};

}  // namespace

// Unpacks three five-bit fields, highest first, with 1 standing for A: 0x10AC holds 4, 5 and 12,
// which gives "DEL".
std::string VendorCode(int64_t vendorNumber) {
  const uint32_t bits = static_cast<uint32_t>(vendorNumber) & 0xFFFF;
  std::string code;
  for (int shift : {10, 5, 0}) {
    const uint32_t field = (bits >> shift) & 0x1F;
    // Fields of 0 or 27 to 31 are left out, so the code may be shorter than three letters or
    // empty. Without the test they would add characters that are not capital letters.
    if (field >= 1 && field <= 26) code.push_back(static_cast<char>('A' + field - 1));
  }
  return code;
}

// A nonzero number wins and vendorCode is then ignored, even if the number unpacks to an unknown
// code.
std::string GetManufacturerName(int64_t vendorNumber, const std::string& vendorCode) {
  const std::string code = vendorNumber != 0 ? VendorCode(vendorNumber) : vendorCode;
  for (const auto& [known, name] : kVendorNames) {
    if (fw::EqualsIgnoringCase(known, code)) return std::string(name);
  }
  // An unknown code is returned as it stands, so the caller gets either a name or a code, and an
  // empty text if the code was empty.
  return code;
}

bool DisplayNameHasGenericPNP(const std::string& name) {
  // Passes the text functions themselves, not their results; the overload below calls them on each
  // test.
  return DisplayNameHasGenericPNP(name, {Vask3_10_Strings::IDS_GenPnPEnglish, Vask3_10_Strings::IDS_GenPnPMonitor,
                                         Vask3_10_Strings::IDS_PnPMonitor, Vask3_10_Strings::IDS_DefMonitor});
}

bool DisplayNameHasGenericPNP(const std::string& name, const GenericNameTexts& genericNames) {
  for (std::string (*generic)(std::string_view) : genericNames) {
    // The generic text may stand anywhere in the name, so a numbered name such as a generic one
    // ending in "-2" matches too. An empty generic text would count as contained in every name.
    if (fw::ContainsIgnoringCase(name, generic(""))) return true;
  }
  return false;
}

// Listed texts must match whole after trimming and lowering: " None " and "0" count, "10" does
// not. The last test is looser and accepts "o.e.m." anywhere in the text.
bool IsOEMPlaceholder(const std::string& text) {
  const std::string t = fw::Lowercase(fw::Trim(text));
  for (std::string_view placeholder : kPlaceholders) {
    if (t == placeholder) return true;
  }
  return t.find("o.e.m.") != std::string::npos;
}

std::string XCleanDisplayName(const std::string&) { return ""; }

std::string XCleanManufacturer(const std::string&) { return ""; }

// The text passed by reference is left unchanged.
std::string XExtractManufacturer(std::string&) { return ""; }

// Clears the six texts and both flags before returning 1, so no values from an earlier call linger
// in them.
int64_t XGetMonitorVIDPID(uint32_t, std::string& a, std::string& b, std::string& c, std::string& d, std::string& e,
                          std::string& f, bool& flag1, bool& flag2) {
  a = b = c = d = e = f = "";
  flag1 = flag2 = false;
  return 1;
}

std::string XGetNameFromDesc(const colorsync::Profile*, bool) { return ""; }

std::string XHex4(int64_t) { return ""; }

std::string XRemoveString(const std::string&, const std::string&) { return ""; }

}  // namespace ManufacturerNames
