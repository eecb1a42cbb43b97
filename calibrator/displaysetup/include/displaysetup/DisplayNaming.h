// Naming displays: taking a display's system name apart into a maker and a
// model with the display maker list and a few cleaning rules, and asking
// the system for a display's name and maker.
//
// The text routines keep no state. Equality, prefix and substring tests
// ignore letter case (Unicode case folding, fw's text helpers); positions
// count characters from 1; to trim is to remove white space at both ends.
//
// What the system tells about a display, on Linux:
// - the product name of the display's information is the EDID monitor-name
//   descriptor (0xFC); a display whose EDID has none has no product name;
// - the screen list is the active display list (each active display is one
//   screen, in the same order), and a screen's localised name is the name
//   the display services give it: the product name, else the output's name
//   (a simulated display may name it freely);
// - the computer's hardware model identifier is the DMI product name
//   (sysinfo::ModelIdentifier).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace DisplayNaming {

// The display maker list: 64 names separated by line feeds, in the order
// that decides which maker a name holds (not sorted: "Delta" before
// "Daewoo"). The display edit sheet offers the same list.
extern const char* const kDisplayMakers;
// kDisplayMakers split at its line feeds.
const std::vector<std::string>& DisplayMakers();

// The source without the first occurrence of `remove`: what stood before it,
// trimmed, then what followed it, and the whole trimmed; the source as it is
// when `remove` is empty or does not occur. A plain substring, no word
// boundaries.
std::string RemoveString(const std::string& remove, const std::string& source);
// The text without a trailing "-" and number ("AB-2411" gives "AB"); a text
// without "-" that is a number gives ""; any other text stays.
std::string RemoveSequence(const std::string& text);
// Without "Series", "(Analog)", "(Digital)" and "Monitor" (each once, in
// this order), trimmed.
std::string CleanDisplayName(const std::string& name);
// Without " Inc." and then " Inc".
std::string CleanManufacturer(const std::string& make);
// The first maker of the list that stands in the name as a word of its own
// (at its start followed by a blank, at its end after a blank, or between
// blanks), as written in the list; the maker is then removed from `name`.
// "" and the name unchanged when none does; a name that is only a maker
// holds none.
std::string ExtractManufacturer(std::string& name);
// The maker ExtractManufacturer finds, leaving the name alone.
std::string ParseMakeName(const std::string& name);
// The model part of a name: "" for a generic name ("Generic PnP Monitor",
// "Plug and Play Monitor", "Default Monitor"), else the name without its
// maker and without a trailing "-" and number, trimmed.
std::string ParseModelName(const std::string& name);

// The text without control characters (U+0000 to U+001F, U+007F to U+009F)
// (bytes that are not UTF-8 become U+FFFD). Names read from EDID or the system
// pass through it before they are shown or stored.
std::string WithoutControlCharacters(const std::string& text);

// For the active display with this id: its name (the product name, else its
// screen's localised name, "Built-in Retina Display" becoming "iMac" on a
// computer whose model identifier begins with that and "Color LCD"
// elsewhere), the maker found in it (removed from the name) and both
// cleaned; a display named like the computer maker's own panels gets the
// make "Apple". 0 then; 1 with both texts "" when no active display has the
// id.
int64_t GetMonitorVIDPID(uint32_t displayID, std::string& name, std::string& make);
// The same look-up with everything the system tells of the display: the
// vendor and product numbers as Hex4 texts, the computer's model identifier
// (filled whether or not the display is found), an unused text left empty,
// the cleaned name and maker, and whether it is the main display.
int64_t GetMonitorVIDPID(uint32_t displayID, std::string& vendorID, std::string& productID,
                         std::string& modelIdentifier, std::string& unused, std::string& name, std::string& make,
                         bool& isMain);
// The make GetMonitorVIDPID finds; "" when it finds none.
std::string GetMakeFromDisplayID(uint32_t displayID);
// No device id or registry key is kept for a display here: both answer "".
std::string GetMonitorDeviceID(uint32_t displayID);
std::string GetMonitorKey(uint32_t displayID);

// The value in upper-case hexadecimal, at least four digits ("0005",
// "10AC", "12345"); a negative value as its 64-bit two's complement.
std::string Hex4(int64_t value);

// The EDID vendor-code table: 80 rows "CODE/Maker" separated by line feeds.
// Its names are its own and need not be spelled as in kDisplayMakers.
extern const char* const kVendorCodes;
// The maker of the first row whose code equals the first three characters
// of `code` (ignoring case); "" when none does.
std::string LookupManufacturer(const std::string& code);

}  // namespace DisplayNaming
