/*
 * Puts displays and their computer into words: make and model, serial number, a one-line hardware
 * description, and the names and handle of a calibration object. Most results come in two layers:
 * a function that works only on the lists or report text handed to it, and a thin caller that
 * gathers those from the displays and sysinfo modules. The reports are plain text whose labels and
 * trailing colons the parsers search for, so a label changed in a builder must change in its
 * parser too.
 */
#include "displayinfo/DisplayIdentification.h"

#include <cmath>
#include <sstream>

#include "devicesupport/DeviceSupportMac.h"
#include "displayinfo/DisplayInfo.h"
#include "displayinfo/DisplayInfoKeys.h"
#include "displayinfo/ManufacturerNames.h"
#include "displays/displays.h"
#include "fw/text.h"
#include "sysinfo/sysinfo.h"

namespace DisplayIdentification {
namespace {

bool BeginsWith(const std::string& text, const std::string& prefix) { return fw::BeginsWithIgnoringCase(text, prefix); }

// Counts UTF-8 characters by skipping continuation bytes (10xxxxxx), so a two-byte accented letter
// counts as 1.
size_t CharacterCount(std::string_view text) {
  size_t n = 0;
  for (unsigned char c : text) n += (c & 0xC0) != 0x80;
  return n;
}

// The report's lines split at line feeds, each trimmed; empty ones left out.
std::vector<std::string> TrimmedLines(const std::string& report) {
  std::vector<std::string> lines;
  std::istringstream in(report);
  std::string line;
  while (std::getline(in, line, '\n')) {
    std::string trimmed = fw::Trim(line);
    if (!trimmed.empty()) lines.push_back(std::move(trimmed));
  }
  return lines;
}

// Cuts at the first colon only, so colons inside the value survive: "Serial Number: A:1" gives
// "A:1". A line without a colon gives "".
std::string AfterFirstColon(const std::string& line) {
  const size_t colon = line.find(':');
  return colon == std::string::npos ? std::string() : fw::Trim(line.substr(colon + 1));
}

}  // namespace

// --- make and model ---------------------------------------------------------------------

int64_t MakeModelFromLists(const std::vector<ActiveDisplay>& displays, const std::vector<Screen>& screens,
                           int64_t displayID, const std::string& modelIdentifier, std::string& make,
                           std::string& model) {
  // Cleared before the search, so a caller that gets -1 finds both texts empty rather than left
  // from an earlier call.
  make.clear();
  model.clear();
  for (const ActiveDisplay& display : displays) {
    if (static_cast<int64_t>(display.id) != displayID) continue;
    const Screen* found = nullptr;
    // The loop runs to the end, so the last screen with this number wins.
    for (const Screen& screen : screens)
      if (screen.screenNumber == displayID) found = &screen;
    if (!found) return -1;
    make = ManufacturerNames::GetManufacturerName(display.vendorNumber, "");
    model = found->localizedName;
    GetFinalEnglishMacDisplayName(model, modelIdentifier);
    return 0;
  }
  return -1;
}

int64_t GetMonitorMakeModelUsingBetterDisplayID(int64_t displayID, std::string& make, std::string& model) {
  std::vector<ActiveDisplay> active;
  std::vector<Screen> screens;
  // Both lists are filled from the same displays, so here -1 means that displayID is not among the
  // active ones.
  for (const displays::DisplayInfo& d : displays::ActiveDisplays()) {
    active.push_back({d.id, static_cast<int64_t>(d.vendorNumber)});
    screens.push_back({static_cast<int64_t>(d.id), d.localizedName});
  }
  return MakeModelFromLists(active, screens, displayID, sysinfo::ModelIdentifier(), make, model);
}

void GetFinalEnglishMacDisplayName(std::string& name, const std::string& modelIdentifier) {
  if (name.empty()) return;
  // Only the built-in Retina name is rewritten; every other name passes through unchanged.
  if (!fw::EqualsIgnoringCase(name, DeviceSupportMac::kBuiltInRetinaDisplay())) return;
  const std::string iMac = DeviceSupportMac::kiMacEnglish();
  name = fw::BeginsWithIgnoringCase(modelIdentifier, iMac) ? iMac : DeviceSupportMac::kBuiltInDisplayEnglish();
}

void GetFinalEnglishMacDisplayName(std::string& name) { GetFinalEnglishMacDisplayName(name, sysinfo::ModelIdentifier()); }

// --- display serial ---------------------------------------------------------------------

std::string DisplaySerialFromReport(const std::string& report, const std::string& displayName) {
  static const std::string kSerialLine = "Display Serial Number";
  const std::string wanted = fw::Trim(displayName);
  std::string heading, answer;
  // Each serial line is credited to the nearest heading above it. There is no early return, so
  // when several headings match, the last serial found is the answer.
  for (const std::string& line : TrimmedLines(report)) {
    if (!BeginsWith(line, kSerialLine)) {
      // A heading ends in a colon and has no ": " inside, so "Resolution: 1920 x 1080" leaves the
      // current heading alone. Calling back() relies on TrimmedLines having dropped empty lines.
      if (line.back() == ':' && line.find(": ") == std::string::npos) {
        const std::string text = line.substr(0, line.size() - 1);
        if (!fw::EqualsIgnoringCase(text, "Displays") && !fw::EqualsIgnoringCase(text, "Graphics/Displays")) heading = text;
      }
      continue;
    }
    const std::string value = AfterFirstColon(line);
    if (value.empty() || wanted.empty()) continue;
    // Containment counts in both directions, so "Panel 27" finds the heading "Panel 27 (2)" and
    // the reverse.
    if (fw::EqualsIgnoringCase(heading, wanted) || fw::ContainsIgnoringCase(heading, wanted) ||
        fw::ContainsIgnoringCase(wanted, heading)) {
      answer = value;
    }
  }
  return answer;
}

std::string DisplaysReport() {
  std::string report = "Graphics/Displays:\n\n    Displays:\n";
  for (const displays::DisplayInfo& d : displays::ActiveDisplays()) {
    report += "        " + d.localizedName + ":\n";
    if (!d.serialText.empty()) report += "          Display Serial Number: " + d.serialText + "\n";
  }
  return report;
}

std::string GetMacDisplaySerial(const std::string& displayName) {
  return DisplaySerialFromReport(DisplaysReport(), displayName);
}

// --- hardware description ---------------------------------------------------------------

std::string SystemHardwareFromReports(const std::optional<std::string>& registry,
                                      const std::optional<std::string>& hardware) {
  std::string product;
  if (registry) {
    const size_t key = registry->find("product-name");
    // A failed find hands npos on to the next step, so a missing key or delimiter leaves product
    // empty. From "product-name" = <"X1,2"> the text X1,2 is taken, open + 2 stepping over the two
    // opening characters.
    const size_t open = key == std::string::npos ? key : registry->find("<\"", key);
    const size_t close = open == std::string::npos ? open : registry->find("\">", open + 2);
    if (close != std::string::npos) product = fw::Trim(registry->substr(open + 2, close - open - 2));
  }

  std::string chip, memory, serial, modelName, modelIdentifier;
  if (hardware) {
    for (const std::string& line : TrimmedLines(*hardware)) {
      if (BeginsWith(line, "Chip:")) {
        chip = fw::Trim(line.substr(5));
      } else if (BeginsWith(line, "Memory:")) {
        memory = fw::Trim(line.substr(7));
        // Inner spaces go too: "16 GB" becomes "16GB".
        std::erase(memory, ' ');
      } else if (BeginsWith(line, "Serial Number")) {
        serial = AfterFirstColon(line);
      } else if (BeginsWith(line, "Model Name:")) {
        modelName = fw::Trim(line.substr(11));
      } else if (BeginsWith(line, "Model Identifier:")) {
        modelIdentifier = fw::Trim(line.substr(17));
      }
    }
  }
  // The registry's product name wins; the hardware report's model name and identifier serve only
  // when it is missing.
  if (product.empty()) {
    if (!modelName.empty() && !modelIdentifier.empty()) product = modelName + " (" + modelIdentifier + ")";
    else product = !modelName.empty() ? modelName : modelIdentifier;
  }

  std::string description;
  // Empty items are skipped so that no stray comma appears: "X1,2", no chip, "16GB" and serial
  // "A1" give "X1,2, 16GB, SN A1".
  for (const std::string& item : {product, chip, memory, serial.empty() ? std::string() : "SN " + serial}) {
    if (item.empty()) continue;
    if (!description.empty()) description += ", ";
    description += item;
  }
  return description;
}

std::optional<std::string> RegistryReport() {
  const std::string model = sysinfo::ModelIdentifier();
  // No report at all when the model is unknown; HardwareReport then lacks its identifier line as
  // well, and the description starts with the chip.
  if (model.empty()) return std::nullopt;
  return "  |   \"product-name\" = <\"" + model + "\">\n";
}

std::string HardwareReport() {
  std::string report = "Hardware:\n\n    Hardware Overview:\n\n";
  auto line = [&](const std::string& label, const std::string& value) {
    if (!value.empty()) report += "      " + label + " " + value + "\n";
  };
  line("Model Identifier:", sysinfo::ModelIdentifier());
  line("Chip:", sysinfo::CpuName());
  // Rounded to the nearest whole number, so 15.6 becomes 16; less than half a unit becomes 0 and
  // drops the line.
  const int64_t gigabytes = std::llround(static_cast<double>(sysinfo::MemoryBytes()) / (1024.0 * 1024.0 * 1024.0));
  line("Memory:", gigabytes > 0 ? std::to_string(gigabytes) + " GB" : std::string());
  line("Serial Number (system):", sysinfo::ProductSerial());
  return report;
}

std::string GetMacSystemHardware() { return SystemHardwareFromReports(RegistryReport(), HardwareReport()); }

// --- names and id of a calibration object ---------------------------------------------

std::string WithoutShortSuffix(const std::string& name) {
  const size_t dash = name.rfind('-');
  if (dash == std::string::npos) return name;
  // Drops what follows the last hyphen when it is under four characters: "Panel-2" gives "Panel",
  // "Panel-1234" stays. Only one suffix goes: "Panel-2-1" gives "Panel-2".
  return CharacterCount(std::string_view(name).substr(dash + 1)) < 4 ? name.substr(0, dash) : name;
}

void GetDisplayNameAndIDConvoluted(const plugins::Lumtra& display, std::string& name, std::string& userName,
                                   uint32_t& displayID) {
  if (display.IsNil()) {
    name.clear();
    userName.clear();
    displayID = 0;
    return;
  }
  name = WithoutShortSuffix(display.GetMonitorName());
  userName = DisplayInfo::GetValue(display, DisplayInfo::Keys::DisplayNameUser, "");
  // The marker for an unbound display must not reach the user as a name, so the monitor name takes
  // its place.
  if (userName == DisplayInfo::kUnboundValue) userName = name;
  displayID = display.GetMonitorHandle();
}

std::string GetMonitorDeviceID(uint32_t /*displayID*/) { return ""; }

}  // namespace DisplayIdentification
