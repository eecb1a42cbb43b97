// The list file and its look-ups: the key from the deployment settings, the
// deciphering of the file (OpenSSL EVP, AES-128-CFB128), the searches by
// vendor and product number or device id, and the numbers of attached
// displays.
#include "monitorlist/MonitorList.h"

#include <openssl/evp.h>

#include <algorithm>
#include <cctype>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>

#include "displayinfo/DisplayInfo.h"
#include "displayinfo/DisplayInfoKeys.h"
#include "displays/displays.h"
#include "fw/exceptions.h"
#include "fw/format.h"
#include "fw/services.h"
#include "globals/ErrorDisplay.h"
#include "list_search.h"
#include "prefs/PreferencesUtils.h"
#include "prefs/Utils.h"
#include "settings/Settings.h"
#include "utf8/utf8.h"

namespace MonitorList {
namespace {

// The largest code a key character may have, so that the code one higher is
// still a Unicode scalar value.
constexpr uint32_t kMaxKeyCode = 0x10FFFE;


// AES-128-CFB128 deciphering; nullopt when the cipher refuses the key.
std::optional<std::string> Decipher(const std::string& key, const fw::Bytes& iv, const fw::Bytes& data) {
  if (key.size() != kKeyLength || iv.size() != kIVLength) return std::nullopt;
  std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
  if (!ctx) return std::nullopt;
  if (EVP_DecryptInit_ex(ctx.get(), EVP_aes_128_cfb128(), nullptr, reinterpret_cast<const unsigned char*>(key.data()),
                         iv.data()) != 1) {
    return std::nullopt;
  }
  std::string out(data.size(), '\0');
  // EVP lengths are int: the data is fed in pieces (a list is far smaller,
  // but the cap is not the cipher's business).
  constexpr size_t kPiece = 1 << 20;
  size_t done = 0;
  while (done < data.size()) {
    const int piece = static_cast<int>(std::min(kPiece, data.size() - done));
    int written = 0;
    if (EVP_DecryptUpdate(ctx.get(), reinterpret_cast<unsigned char*>(out.data() + done), &written,
                          data.data() + done, piece) != 1) {
      return std::nullopt;
    }
    done += static_cast<size_t>(written);
  }
  int tail = 0;
  if (EVP_DecryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(out.data() + done), &tail) != 1) return std::nullopt;
  out.resize(done + static_cast<size_t>(tail));
  return out;
}

void ShowLookupError(const std::string& message, int64_t code) {
  Utils::DisplayErrorOfApplication(message, code, "MonitorList", "Lookup", false, 6);
}

}  // namespace

// --- the list file -----------------------------------------------------------------------

fw::FolderItem ListFolder() { return PreferencesUtils::GetFolderItemForPreferencesFolder(kCompany, kListFolderName); }

std::optional<std::string> ListKey() {
  const std::optional<std::string> setting = settings::Value(settings::kMonitorListKey);
  if (!setting) return std::nullopt;
  std::string key;
  size_t codes = 0;
  const std::string& text = *setting;
  for (size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == ',' || std::isspace(c)) {
      ++i;
      continue;
    }
    if (!std::isdigit(c)) return std::nullopt;
    uint64_t code = 0;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
      code = code * 10 + static_cast<uint64_t>(text[i] - '0');
      if (code > kMaxKeyCode) return std::nullopt;
      ++i;
    }
    const uint32_t next = static_cast<uint32_t>(code) + 1;
    if (next >= 0xD800 && next <= 0xDFFF) return std::nullopt;  // no character has a surrogate's code
    utf8::Append(key, next);
    ++codes;
  }
  if (codes != kKeyLength) return std::nullopt;
  return key;
}

std::string StatCheck(const fw::FolderItem& file) {
  std::string text;
  try {
    const std::optional<std::string> key = ListKey();
    std::unique_ptr<fw::BinaryStream> stream = fw::BinaryStream::Open(file, false);
    const int64_t length = stream->Length();
    if (length > kMaxListBytes) return text;
    fw::Bytes iv, rest;
    try {
      iv = stream->Read(kIVLength);
    } catch (const fw::IOException& e) {
      fw::MsgBox("MonitorList.StatCheck-ReadError1 True " + std::to_string(e.ErrorNumber()));
    }
    iv.resize(kIVLength, 0);  // a short file leaves the rest of the vector's block zero
    try {
      rest = stream->Read(static_cast<size_t>(std::max<int64_t>(length - static_cast<int64_t>(kIVLength), 0)));
    } catch (const fw::IOException& e) {
      fw::MsgBox("MonitorList.StatCheck-ReadError2 True " + std::to_string(e.ErrorNumber()));
    }
    stream->Close();
    // Without a key the file stays undeciphered, and enciphered bytes are no
    // list text: nothing is answered from them.
    if (!key) return text;
    if (std::optional<std::string> plain = Decipher(*key, iv, rest)) text = std::move(*plain);
  } catch (const fw::ThreadEndException&) {
    throw;
  } catch (const std::exception&) {
    // The file cannot be opened or read: the text so far ("" here).
  }
  return text;
}

int64_t Lookup(const std::string& deviceID, const std::string& vid, const std::string& pid, std::string& make,
               std::string& model) {
  make.clear();
  model.clear();
  const fw::FolderItem folder = ListFolder();
  if (!folder.IsValid()) return -1;
  const fw::FolderItem file = folder.Child(kListFileName);
  if (!file.Exists()) return -1;
  const std::string text = StatCheck(file);
  if (text.empty()) return -1;

  internal::ListAnswer answer = internal::SearchList(text, deviceID, vid, pid);
  switch (answer.fault) {
    case internal::ListAnswer::Fault::None:
      break;
    case internal::ListAnswer::Fault::NotXml:
      ShowLookupError("XML Exception", answer.xmlError);
      return -1;
    case internal::ListAnswer::Fault::NoVendorTable:
      ShowLookupError("NilObject Exception", 99);
      return -1;
    case internal::ListAnswer::Fault::Uncaught:
      Utils::DebugMsgBox("MonitorList.Lookup - uncaught exception");
      return -1;
  }
  for (const std::string& diagnostic : answer.diagnostics) Utils::DebugMsgBox(diagnostic);
  make = std::move(answer.make);
  model = std::move(answer.model);
  return answer.sensorMode;
}

int64_t LookupMakeModelByVIDPID(const std::string& vid, const std::string& pid, std::string& make,
                                std::string& model) {
  return Lookup("", vid, pid, make, model);
}

int64_t LookupVIDPID(const std::string& vid, const std::string& pid) {
  std::string make, model;
  return Lookup("", vid, pid, make, model);
}

// --- attached displays -----------------------------------------------------------------

std::string Hex4(int64_t number) {
  char digits[24];
  std::snprintf(digits, sizeof digits, "%04" PRIX64, static_cast<uint64_t>(number));
  return digits;
}

int64_t GetMonitorVIDPID(uint32_t displayID, std::string& vid, std::string& pid) {
  int64_t result = 1;
  // Every display of the list is looked at, without stopping at the first match.
  for (const displays::DisplayInfo& d : displays::ActiveDisplays()) {
    if (d.id != displayID) continue;
    vid = Hex4(d.vendorNumber);
    pid = Hex4(d.productNumber);
    result = 0;
  }
  return result;
}

int64_t GetMonitorMakeModel(uint32_t displayID, std::string& make, std::string& model) {
  std::string vid, pid;
  const int64_t r = GetMonitorVIDPID(displayID, vid, pid);
  if (r != 0) {
    Utils::DisplayErrorOfApplication("GetMonitorVIDPID failed", r, "MonitorList", "GetMonitorMakeModel", false, 6);
    return -1;
  }
  return LookupMakeModelByVIDPID(vid, pid, make, model);
}

int64_t SensorMode(const plugins::Lumtra& gamma) {
  return LookupVIDPID(DisplayInfo::GetValue(gamma, DisplayInfo::Keys::VID, ""),
                      DisplayInfo::GetValue(gamma, DisplayInfo::Keys::PID, ""));
}

void GetGamutBacklight(const plugins::Lumtra& gamma, int64_t& /*gamut: left as it is*/, int64_t& backlight) {
  backlight = LeadingInteger(DisplayInfo::GetValue(gamma, DisplayInfo::Keys::Backlight, "-1"));
}

int64_t LeadingInteger(const std::string& text) {
  const double value = std::trunc(fw::Val(text));
  if (std::isnan(value)) return 0;
  constexpr double kLimit = 9.2e18;  // within int64_t, whatever the rounding of the limit
  return static_cast<int64_t>(std::clamp(value, -kLimit, kLimit));
}

}  // namespace MonitorList
