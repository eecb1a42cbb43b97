// Naming displays: the manufacturer name of a display's vendor number
// (EDID bytes 8 and 9, the plug-and-play vendor code in three 5-bit
// letters), whether a display name is a generic one ("Generic PnP
// Monitor") rather than a make and model, and whether a text read from the
// system is a manufacturer's placeholder. Also the operations of the same
// family whose results are fixed in this system.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace colorsync {
class Profile;
}

namespace ManufacturerNames {

// The code letters of the low 16 bits: bits 14-10, 9-5 and 4-0, each 1 to
// 26 giving "A" to "Z"; a field of 0 or 27 to 31 gives no letter, so the
// code may be shorter than three letters or empty.
std::string VendorCode(int64_t vendorNumber);

// The manufacturer name of the vendor code (VendorCode of the number when it
// is not 0, else `vendorCode`), codes compared without regard to letter
// case; the code itself when the table has no name for it.
std::string GetManufacturerName(int64_t vendorNumber, const std::string& vendorCode);

// The getters of the four generic display names, in the order they are
// tested: "Generic PnP", "Generic PnP Monitor", "Plug and Play Monitor",
// "Default Monitor" in English. Each application object has its own.
using GenericNameTexts = std::array<std::string (*)(std::string_view language), 4>;

// True when the name contains one of the generic display names of the
// system's language, ignoring letter case; each name is fetched only when
// its test is reached. The shared texts (Vask3_10_Strings) unless given.
bool DisplayNameHasGenericPNP(const std::string& name);
bool DisplayNameHasGenericPNP(const std::string& name, const GenericNameTexts& genericNames);

// True when the text, trimmed and in lower case, is a placeholder ("default
// string", "to be filled by o.e.m.", "system manufacturer", "system product
// name", "system serial number", "not applicable", "not specified", "none",
// "0", "") or contains "o.e.m.".
bool IsOEMPlaceholder(const std::string& text);

// Operations with fixed results; nothing in the system calls them.
std::string XCleanDisplayName(const std::string& name);    // ""
std::string XCleanManufacturer(const std::string& name);   // ""
std::string XExtractManufacturer(std::string& name);       // "", name unchanged
// Sets the six texts to "" and both flags to false; answers 1.
int64_t XGetMonitorVIDPID(uint32_t displayID, std::string& a, std::string& b, std::string& c, std::string& d,
                          std::string& e, std::string& f, bool& flag1, bool& flag2);
std::string XGetNameFromDesc(const colorsync::Profile* profile, bool flag);  // ""
std::string XHex4(int64_t number);                                           // ""
std::string XRemoveString(const std::string& text, const std::string& remove);  // ""

}  // namespace ManufacturerNames
