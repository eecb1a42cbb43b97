/*
 * Turns what the system tells about a display into maker, name and model texts. The long
 * GetMonitorVIDPID finds the display among the active ones, takes its raw name and passes it
 * through control-character removal, maker extraction and cleaning; the short form and
 * GetMakeFromDisplayID build on it. ParseMakeName and ParseModelName work on a name alone, and
 * LookupManufacturer maps a vendor code through a separate table. Character positions count from 1
 * with 0 for not found, and the arithmetic here rests on that.
 */
#include "displaysetup/DisplayNaming.h"

#include <cctype>

#include "devicesupport/DeviceSupportMac.h"
#include "displays/displays.h"
#include "fw/text.h"
#include "sysinfo/sysinfo.h"
#include "texts/Vask3_10_Strings.h"
#include "utf8/utf8.h"

namespace DisplayNaming {

// The order matters: ExtractManufacturer returns the first maker that matches. The text ends
// without a line feed, since DisplayMakers would turn a trailing one into an empty entry.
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
        // Skips the line feed of a CR LF pair, which would otherwise yield an empty maker between
        // two names.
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

// Cuts the first occurrence only, ignoring case. The left part is trimmed before joining so that
// no double blank remains: "Color Monitor 20" without "Monitor" joins "Color" and " 20" to "Color
// 20".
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

// Accepts one leading sign, digits and at most one point; at least one digit is needed, so an
// empty text, "+" and "." are not numeric.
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

// Drops a numeric part after the last dash: "U2412-2" becomes "U2412", while "VG-27A" stays whole.
// A text without a dash counts as its own last part, so "1950" becomes empty.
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

// The form with the full stop goes first; removing " Inc" first would leave the stop behind.
std::string CleanManufacturer(const std::string& make) {
  return RemoveString(" Inc", RemoveString(" Inc.", make));
}

// Changes the caller's name when a maker is found as a separate word at the start, end or middle:
// "DELL U2412M" returns the list's spelling "Dell" and leaves "U2412M". Without a match the name
// is untouched and the result empty.
std::string ExtractManufacturer(std::string& name) {
  const int64_t nameLength = fw::CharacterCount(name);
  for (const std::string& maker : DisplayMakers()) {
    const int64_t makerLength = fw::CharacterCount(maker);
    // At the end of "U2412M Dell" the blank is character 7, which equals 11 - 4. The test for
    // atEnd > 0 below is needed because a name as long as the maker gives 0 for the difference,
    // the same as not found.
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

// Generic monitor names have no model. Otherwise the maker goes first, then the sequence number:
// "Dell U2412-2" gives "U2412-2", then "U2412". An unknown maker is empty and RemoveString then
// changes nothing.
std::string ParseModelName(const std::string& name) {
  for (const std::string& generic :
       {Vask3_10_Strings::IDS_GenPnPMonitor(), Vask3_10_Strings::IDS_PnPMonitor(), Vask3_10_Strings::IDS_DefMonitor()})
    if (fw::EqualsIgnoringCase(name, generic)) return "";
  const std::string make = ParseMakeName(name);
  return fw::Trim(RemoveSequence(RemoveString(make, name)));
}

// Tests decoded characters, not bytes: the second byte of "É" is 0x89, which lies in the range
// 0x7F to 0x9F although the character does not. Repairing first gives the decoder valid text.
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
  std::string vendorID, productID, modelIdentifier, unused;
  bool isMain = false;
  return GetMonitorVIDPID(displayID, vendorID, productID, modelIdentifier, unused, name, make, isMain);
}

// Returns 0 when the display is active, 1 otherwise. All outputs are reset first, so after a 1
// only modelIdentifier may hold a value.
int64_t GetMonitorVIDPID(uint32_t displayID, std::string& vendorID, std::string& productID,
                         std::string& modelIdentifier, std::string& unused, std::string& name, std::string& make,
                         bool& isMain) {
  vendorID.clear();
  productID.clear();
  modelIdentifier.clear();
  unused.clear();
  name.clear();
  make.clear();
  isMain = false;
  const std::vector<displays::DisplayInfo> active = displays::ActiveDisplays();
  size_t position = active.size();
  for (size_t i = 0; i < active.size(); ++i)
    if (active[i].id == displayID) {
      position = i;
      break;
    }
  modelIdentifier = sysinfo::ModelIdentifier();
  if (position == active.size()) return 1;

  const displays::DisplayInfo& display = active[position];
  vendorID = Hex4(display.vendorNumber);
  productID = Hex4(display.productNumber);
  isMain = display.isMain;
  // The product name of the display's information, else the name of the
  // screen at the same position of the screen list.
  if (!display.productName.empty()) {
    name = display.productName;
  } else {
    const std::string& screenName = display.localizedName;
    if (!screenName.empty()) {
      if (fw::EqualsIgnoringCase(screenName, DeviceSupportMac::kBuiltInRetinaDisplay())) {
        name = fw::BeginsWithIgnoringCase(modelIdentifier, DeviceSupportMac::kiMac()) ? DeviceSupportMac::kiMac()
                                                                                       : DeviceSupportMac::kColorLCD();
      } else {
        name = screenName;
      }
    }
  }
  name = WithoutControlCharacters(name);

  // The maker is taken out before the rest is cleaned: "DELL U2412M (Digital)" gives "Dell" and
  // "U2412M (Digital)", then "U2412M".
  make = ExtractManufacturer(name);
  name = CleanDisplayName(name);
  make = CleanManufacturer(make);
  // These product names carry no maker word that the list could match, so the start of the name
  // decides.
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

std::string GetMonitorDeviceID(uint32_t) { return std::string(); }
std::string GetMonitorKey(uint32_t) { return std::string(); }

// Pads to four digits but never cuts: 4268 gives "10AC", 0 gives "0000", and a larger value keeps
// all its digits. A negative value is read as unsigned, so -1 gives sixteen F digits.
std::string Hex4(int64_t value) {
  static const char digits[] = "0123456789ABCDEF";
  uint64_t v = static_cast<uint64_t>(value);
  std::string out;
  do {
    out.insert(out.begin(), digits[v & 15u]);
    v >>= 4;
  } while (v != 0);
  while (out.size() < 4) out.insert(out.begin(), '0');
  return out;
}

// Each row is a three-character code, a slash and the maker; several codes may share one maker, as
// GSM and LGE do.
const char* const kVendorCodes =
    "AAC/Acer\nACR/Acer\nAOC/AOC\nAIC/AG Neovo\nAPP/Apple\nAST/AST\nACI/ASUS\nAUO/AU\nBNQ/BenQ\nCOM/Acer\n"
    "CPL/Compai\nCPQ/Compaq\nCPT/Chunghwa\nCTX/CTX\nDEC/DEC\nDEL/Dell\nDPC/Delta\nDWE/Daewoo\nEIZ/Eizo\n"
    "ELS/ELSA\nENC/Eizo\nEPI/Envision\nFCM/Funai\nFUJ/Fujitsu\nFUS/Fujitsu\nGSM/LG\nFPD/Gateway\nGWY/Gateway\n"
    "HEI/Hyundai\nHIT/Hyundai\nHSL/Hansoi\nHSG/HannsG\nHSP/Hannspree\nHTC/Hitachi\nHWP/HP\nIBM/IBM\n"
    "ICL/Fujtsu\nIVM/iiyama\nIOD/IODATA\nKDS/KDS\nLAC/LaCie\nLEN/Lenovo\nLGD/LG\nLGE/LG\nLPL/LG\nMGC/MAG\n"
    "MAX/Belinea\nMEI/Panasonic\nMEL/Mitsubish\nMS_/Panasonic\nMSI/MSI\nNAN/Nanao\nNEC/NEC\nNOK/Nokia\n"
    "NVD/Nvidia\nOPT/Optiquest\nPBH/Packard Bell\nPHL/Philips\nQUA/Quato\nREL/Relisys\nSAM/Samsung\n"
    "SMC/Samtron\nSTN/Samtron\nSAN/Sanyo\nSHP/Sharp\nSBI/Smarttech\nSGI/SGI\nSNY/Sony\nSRC/Shamrock\nSUN/Sun\n"
    "SEC/HP\nTAT/Tatung\nTOS/Toshiba\nTSB/Toshiba\nVSC/Viewsonic\nWAC/Wacom\nWHS/Westinghouse\nZCM/Zenith\n"
    "UNK/Unknown\n_YV/Fujitsu";

// Ignores case and anything after the third character: "del1234" is looked up as "del" and gives
// "Dell". A code of one or two characters matches no row, and an unknown code gives an empty text.
std::string LookupManufacturer(const std::string& code) {
  // The first three characters (all of a shorter code); the table's codes
  // are ASCII, so characters beyond ASCII never match.
  const std::string wanted = fw::Characters(code, 1, 3);
  if (wanted.empty()) return std::string();
  const std::string table = kVendorCodes;
  size_t start = 0;
  while (start < table.size()) {
    size_t end = table.find('\n', start);
    if (end == std::string::npos) end = table.size();
    const std::string row = table.substr(start, end - start);
    const size_t slash = row.find('/');
    if (slash != std::string::npos && fw::EqualsIgnoringCase(row.substr(0, slash), wanted))
      return row.substr(slash + 1);
    start = end + 1;
  }
  return std::string();
}

}  // namespace DisplayNaming
