#include "displaysetup/DisplayNaming.h"

#include <cctype>

#include "devicesupport/DeviceSupportMac.h"
#include "displays/displays.h"
#include "fw/text.h"
#include "sysinfo/sysinfo.h"
#include "texts/Vask3_10_Strings.h"
#include "utf8/utf8.h"

namespace DisplayNaming {

const char* const kDisplayMakers =
    "Acer\nAOC\nAG Neovo\nApple\nAST\nASUS\nAUO\nBelinea\nBenQ\nChungwa\nCompal\nCompaq\nCTX\nDEC\nDell\n"
    "Delta\nDaewoo\nEizo\nELSA\nEnvision\nFunai\nFujitsu\nGateway\nHannsG\nHannspree\nHansol\nHP\nHitachi\n"
    "Hyundai\nIBM\niiyama\nIODATA\nKDS\nLaCie\nLenovo\nLG\nMAG\nMitsubishi\nMSI\nNanao\nNEC\nNokia\nNvidia\n"
    "Optoma\nPackard Bell\nPanasonic\nPhilips\nQuato\nRelisys\nSamsung\nSamtron\nSanyo\nShamrock\nSharp\n"
    "Smarttech\nSGI\nSony\nSun\nTatung\nToshiba\nViewSonic\nWacom\nWestinghouse\nZenith";

const std::vector<std::string>& DisplayMakers() {
  static const std::vector<std::string> makers = [] {
    std::string text = kDisplayMakers;
    // Line endings as line feeds, then one name a line.
    std::string normalised;
    for (size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '\r') {
        normalised.push_back('\n');
        if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
      } else {
        normalised.push_back(text[i]);
      }
    }
    std::vector<std::string> out;
    size_t start = 0;
    while (true) {
      size_t end = normalised.find('\n', start);
      out.push_back(normalised.substr(start, end == std::string::npos ? std::string::npos : end - start));
      if (end == std::string::npos) break;
      start = end + 1;
    }
    return out;
  }();
  return makers;
}

std::string RemoveString(const std::string& remove, const std::string& source) {
  // An empty text to remove would be "found" at the start and cut nothing
  // but blanks; the source stays as it is.
  if (remove.empty()) return source;
  const int64_t at = fw::FindIgnoringCase(source, remove);
  if (at == 0) return source;
  const int64_t length = fw::CharacterCount(remove);
  const std::string after = fw::Characters(source, at + length);
  if (at == 1) return fw::Trim(after);
  return fw::Trim(fw::Trim(fw::Characters(source, 1, at - 1)) + after);
}

namespace {

bool IsNumeric(const std::string& text) {
  size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  bool digits = false, point = false;
  for (; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (std::isdigit(c)) {
      digits = true;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      return false;
    }
  }
  return digits;
}

}  // namespace

std::string RemoveSequence(const std::string& text) {
  const size_t dash = text.rfind('-');
  const std::string last = dash == std::string::npos ? text : text.substr(dash + 1);
  if (!IsNumeric(last)) return text;
  return dash == std::string::npos ? std::string() : text.substr(0, dash);
}

std::string CleanDisplayName(const std::string& name) {
  std::string out = name;
  for (const char* noise : {"Series", "(Analog)", "(Digital)", "Monitor"}) out = RemoveString(noise, out);
  return fw::Trim(out);
}

std::string CleanManufacturer(const std::string& make) {
  return RemoveString(" Inc", RemoveString(" Inc.", make));
}

std::string ExtractManufacturer(std::string& name) {
  const int64_t nameLength = fw::CharacterCount(name);
  for (const std::string& maker : DisplayMakers()) {
    const int64_t makerLength = fw::CharacterCount(maker);
    const int64_t atEnd = fw::FindIgnoringCase(name, " " + maker);
    // A name that is the maker alone has no blank before it: no match.
    const bool matches = fw::FindIgnoringCase(name, maker + " ") == 1 ||
                         (atEnd > 0 && atEnd == nameLength - makerLength) ||
                         fw::ContainsIgnoringCase(name, " " + maker + " ");
    if (matches) {
      name = RemoveString(maker, name);
      return maker;
    }
  }
  return "";
}

std::string ParseMakeName(const std::string& name) {
  std::string copy = name;
  return ExtractManufacturer(copy);
}

std::string ParseModelName(const std::string& name) {
  for (const std::string& generic :
       {Vask3_10_Strings::IDS_GenPnPMonitor(), Vask3_10_Strings::IDS_PnPMonitor(), Vask3_10_Strings::IDS_DefMonitor()})
    if (fw::EqualsIgnoringCase(name, generic)) return "";
  const std::string make = ParseMakeName(name);
  return fw::Trim(RemoveSequence(RemoveString(make, name)));
}

std::string WithoutControlCharacters(const std::string& text) {
  const std::string valid = utf8::Repaired(text);
  std::string out;
  size_t pos = 0;
  while (pos < valid.size()) {
    size_t length = 0;
    const char32_t c = utf8::Decode(valid, pos, length);
    if (length == 0) break;
    if (!(c < 0x20 || (c >= 0x7F && c <= 0x9F))) out.append(valid, pos, length);
    pos += length;
  }
  return out;
}

int64_t GetMonitorVIDPID(uint32_t displayID, std::string& name, std::string& make) {
  name.clear();
  make.clear();
  const std::vector<displays::DisplayInfo> active = displays::ActiveDisplays();
  size_t position = active.size();
  for (size_t i = 0; i < active.size(); ++i)
    if (active[i].id == displayID) {
      position = i;
      break;
    }
  if (position == active.size()) return 1;

  // The product name of the display's information, else the name of the
  // screen at the same position of the screen list.
  const displays::DisplayInfo& display = active[position];
  if (!display.productName.empty()) {
    name = display.productName;
  } else {
    const std::string screenName = active[position].localizedName;
    if (!screenName.empty()) {
      if (fw::EqualsIgnoringCase(screenName, DeviceSupportMac::kBuiltInRetinaDisplay())) {
        name = fw::BeginsWithIgnoringCase(sysinfo::ModelIdentifier(), DeviceSupportMac::kiMac())
                   ? DeviceSupportMac::kiMac()
                   : DeviceSupportMac::kColorLCD();
      } else {
        name = screenName;
      }
    }
  }
  name = WithoutControlCharacters(name);

  make = ExtractManufacturer(name);
  name = CleanDisplayName(name);
  make = CleanManufacturer(make);
  if (make.empty()) {
    for (const std::string& own : {DeviceSupportMac::kiMac(), DeviceSupportMac::kColorLCD(),
                                   DeviceSupportMac::kProDisplay(), DeviceSupportMac::kStudioDisplay()})
      if (fw::BeginsWithIgnoringCase(name, own)) {
        make = "Apple";
        break;
      }
  }
  return 0;
}

std::string GetMakeFromDisplayID(uint32_t displayID) {
  std::string name, make;
  return GetMonitorVIDPID(displayID, name, make) == 0 ? make : std::string();
}

}  // namespace DisplayNaming
