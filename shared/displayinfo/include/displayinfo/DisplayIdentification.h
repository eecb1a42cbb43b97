// Who a display and the computer are: the make and model of a display from
// its system display id, a display's serial number from its name, a one-line
// description of the computer's hardware, and the rule that gives built-in
// displays the fixed English name the records keep. These are operations of
// the application object in every application that names displays.
//
// The answers are built from texts in the layout of the system reports they
// were first read from (the display list report with its headings and
// "Display Serial Number" lines, the hardware report's "Chip:", "Memory:"
// and "Serial Number" lines, the registry's "product-name"), and those texts
// are written here from platform/displays and platform/sysinfo; no command
// is run. The parsers are pure functions over the texts.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "globals/PluginClasses.h"

namespace DisplayIdentification {

// --- make and model ---------------------------------------------------------------------

// An entry of the active display list and of the screen list.
struct ActiveDisplay {
  uint32_t id = 0;
  int64_t vendorNumber = 0;  // EDID bytes 8 and 9, the first as the high byte
};
struct Screen {
  int64_t screenNumber = 0;  // the system display id of the screen's display
  std::string localizedName;
};

// At the first active display with the id (later ones are not looked at):
// the last screen with that number gives the model (its name after
// GetFinalEnglishMacDisplayName), the display's vendor number the make
// (ManufacturerNames::GetManufacturerName); 0. Otherwise -1 with both "".
int64_t MakeModelFromLists(const std::vector<ActiveDisplay>& displays, const std::vector<Screen>& screens,
                           int64_t displayID, const std::string& modelIdentifier, std::string& make,
                           std::string& model);
// The same over this machine's displays (each active display is a screen,
// named as the desktop names it).
int64_t GetMonitorMakeModelUsingBetterDisplayID(int64_t displayID, std::string& make, std::string& model);

// "Built-in Retina Display" (ignoring letter case) becomes "iMac" on a
// computer whose model identifier begins with that, "Built-in Display"
// elsewhere; every other name is left as it is.
void GetFinalEnglishMacDisplayName(std::string& name, const std::string& modelIdentifier);
void GetFinalEnglishMacDisplayName(std::string& name);

// --- display serial ---------------------------------------------------------------------

// The serial of the last "Display Serial Number" line under a heading that
// equals the name (trimmed), contains it or is contained in it; "" when none
// (or the name is empty). Headings are lines ending in ":" without ": ",
// except "Displays:" and "Graphics/Displays:".
std::string DisplaySerialFromReport(const std::string& report, const std::string& displayName);
// The display list report of this machine: under "Graphics/Displays:" and
// "Displays:", each active display's name as a heading and its EDID serial
// text (descriptor 0xFF) as "Display Serial Number: ...", when it has one.
std::string DisplaysReport();
std::string GetMacDisplaySerial(const std::string& displayName);

// --- hardware description ---------------------------------------------------------------

// Up to four items joined by ", ": the product name (from the registry
// text's "product-name" = <"...">; else model name and identifier), the
// chip, the memory without blanks, "SN " and the serial. A report that is
// nullopt is one whose tool failed: it gives nothing.
std::string SystemHardwareFromReports(const std::optional<std::string>& registry,
                                      const std::optional<std::string>& hardware);
// This machine's registry text: its "product-name" is the model identifier
// (the DMI product name); nullopt when that is unknown.
std::optional<std::string> RegistryReport();
// This machine's hardware report: "Model Identifier:", "Chip:" (the
// processor's name), "Memory:" (whole GB), "Serial Number (system):" (the
// product serial), each only when known.
std::string HardwareReport();
std::string GetMacSystemHardware();

// --- names and id of a calibration object ---------------------------------------------

// The name without its last "-" and what follows, when that part has fewer
// than four characters ("Panel-12" gives "Panel", "Panel-2024" stays).
std::string WithoutShortSuffix(const std::string& name);
// name := the display's system name (WithoutShortSuffix); userName := its
// record's "DisplayNameUser" (the name again when it has no record);
// displayID := its system display id. An absent display gives "", "", 0.
void GetDisplayNameAndIDConvoluted(const plugins::Lumtra& display, std::string& name, std::string& userName,
                                   uint32_t& displayID);

// Always "".
std::string GetMonitorDeviceID(uint32_t displayID);

}  // namespace DisplayIdentification
