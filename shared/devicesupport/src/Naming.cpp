// The name under which the system knows a display: the product name its EDID
// gives (the information dictionary's "en_US" product name), else the
// screen's localised name with the built-in-display rule, then "-" and the
// display's position in the active display list counted from 1. The name is
// stored in display records and history files, so its form is data.
//
// A display without EDID has no product-name dictionary and starts from
// "UNKNOWN-X"; one whose EDID names no product starts from "UNKNOWN".
#include <cctype>
#include <string>
#include <vector>

#include "devicesupport/DeviceSupport.h"
#include "devicesupport/DeviceSupportMac.h"
#include "displays/displays.h"
#include "sysinfo/sysinfo.h"
#include "texts/texts.h"

namespace DeviceSupportMac {
namespace {

constexpr const char* kUnknownDisplay = "UNKNOWN-X";

bool StartsWithIgnoringCase(const std::string& text, const std::string& prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[i])) != std::tolower(static_cast<unsigned char>(prefix[i])))
      return false;
  }
  return true;
}

bool EqualsIgnoringCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && StartsWithIgnoringCase(a, b);
}

std::string Text(const char* name, const char* english, std::string_view language) {
  return texts::Lookup(std::string("DeviceSupportMac.") + name, english, language);
}

}  // namespace

std::string kColorLCD(std::string_view language) { return Text("kColorLCD", "Color LCD", language); }
std::string kBuiltInRetinaDisplay(std::string_view language) {
  return Text("kBuiltInRetinaDisplay", "Built-in Retina Display", language);
}
std::string kiMac(std::string_view language) { return Text("kiMac", "iMac", language); }
std::string kBuiltInRetinaXDRDisplay(std::string_view language) {
  return Text("kBuiltInRetinaXDRDisplay", "Built-in Liquid Retina XDR Display", language);
}
std::string kProDisplay(std::string_view language) { return Text("kProDisplay", "Pro Display", language); }
std::string kStudioDisplay(std::string_view language) { return Text("kStudioDisplay", "Studio Display", language); }
std::string kBuiltInDisplayEnglish(std::string_view language) {
  return Text("kBuiltInDisplayEnglish", "Built-in Display", language);
}
std::string kColorLCDEnglish(std::string_view language) { return Text("kColorLCDEnglish", "Color LCD", language); }
std::string kiMacEnglish(std::string_view language) { return Text("kiMacEnglish", "iMac", language); }
std::string kProDisplayEnglish(std::string_view language) {
  return Text("kProDisplayEnglish", "Pro Display", language);
}
std::string kStudioDisplayEnglish(std::string_view language) {
  return Text("kStudioDisplayEnglish", "Studio Display", language);
}

std::string NameForScreen(const std::string& screenName) {
  if (!EqualsIgnoringCase(screenName, kBuiltInRetinaDisplay())) return screenName;
  return StartsWithIgnoringCase(sysinfo::ModelIdentifier(), kiMac()) ? kiMac() : kColorLCD();
}

std::string GetMonitorName_Mac(uint32_t displayID) {
  const std::vector<displays::DisplayInfo> list = displays::ActiveDisplays();
  size_t position = 0;
  while (position < list.size() && (list[position].id == 0 || list[position].id != displayID)) ++position;
  if (position == list.size()) return kUnknownDisplay;
  const displays::DisplayInfo& display = list[position];

  std::string name = display.edid.empty() ? kUnknownDisplay : display.productName;
  if (name.empty()) name = "UNKNOWN";
  if (StartsWithIgnoringCase(name, "UNKNOWN")) {
    const std::string& screenName = display.localizedName;
    if (!screenName.empty()) name = NameForScreen(screenName);
  }
  return name + "-" + std::to_string(position + 1);
}

}  // namespace DeviceSupportMac

namespace DeviceSupport {

std::string GetMonitorNameNEW(uint32_t displayID) { return DeviceSupportMac::GetMonitorName_Mac(displayID); }

}  // namespace DeviceSupport
