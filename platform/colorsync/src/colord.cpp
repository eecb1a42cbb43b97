#include "colord.h"

#include <fcntl.h>
#include <limits.h>
#include <openssl/evp.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string_view>

#include "files.h"
#include "sim/sim.h"
#include "system_bus.h"
#include "utf8/utf8.h"

namespace colorsync::detail {

const char* gVendorNamesPath = "/usr/share/hwdata/pnp.ids";

namespace {

constexpr char kService[] = "org.freedesktop.ColorManager";
constexpr char kManagerPath[] = "/org/freedesktop/ColorManager";
constexpr char kManager[] = "org.freedesktop.ColorManager";
constexpr char kDevice[] = "org.freedesktop.ColorManager.Device";
constexpr char kProfile[] = "org.freedesktop.ColorManager.Profile";
// Objects our assignments create outlive our connection and a restart of the
// service.
constexpr char kScope[] = "disk";
// At most this many of a device's profiles are read, one call each.
constexpr size_t kMaxProfiles = 32;
// The table of vendor names holds one short line a vendor, some 2,500 of
// them in under 100 KiB: a file many times that size is no such table.
constexpr size_t kMostVendorTableBytes = 4u << 20;

using Arg = BusArgument;

std::string Md5Hex(const uint8_t* data, size_t size) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (!EVP_Digest(data, size, digest, &length, EVP_md5(), nullptr)) return {};
  static const char kHex[] = "0123456789abcdef";
  std::string out;
  for (unsigned int i = 0; i < length; ++i) {
    out += kHex[digest[i] >> 4];
    out += kHex[digest[i] & 15];
  }
  return out;
}

// The three letters of EDID bytes 8-9 (five bits each, 1 = 'A').
std::string ManufacturerCode(uint32_t vendorNumber) {
  std::string code;
  for (int shift : {10, 5, 0}) {
    const uint32_t letter = (vendorNumber >> shift) & 31;
    if (letter < 1 || letter > 26) return {};
    code += static_cast<char>('A' + letter - 1);
  }
  return code;
}

// The vendor's name as the desktop shows it: from the table of names by
// manufacturer code when it lists the code, else the code.
std::string VendorName(uint32_t vendorNumber) {
  const std::string code = ManufacturerCode(vendorNumber);
  if (code.empty()) return {};
  std::vector<uint8_t> table;
  if (!ReadWholeFile(gVendorNamesPath, kMostVendorTableBytes, &table)) return code;
  const std::string_view text(reinterpret_cast<const char*>(table.data()), table.size());
  for (size_t at = 0; at < text.size();) {
    const size_t end = std::min(text.find('\n', at), text.size());
    std::string_view line = text.substr(at, end - at);
    at = end + 1;
    if (line.size() <= 4 || line.compare(0, 3, code) != 0 || line[3] != '\t') continue;
    line.remove_prefix(4);
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.remove_suffix(1);
    return line.empty() ? code : std::string(line);
  }
  return code;
}

std::string SerialOf(const displays::DisplayInfo& d) {
  if (!d.serialText.empty()) return d.serialText;
  return d.serialNumber != 0 ? std::to_string(d.serialNumber) : std::string();
}

bool NotFound(const SystemBus& bus, BusResult r) {
  const std::string& name = bus.errorName();
  return r == BusResult::kError && name.size() >= 9 && name.compare(name.size() - 9, 9, ".NotFound") == 0;
}

// One line on standard error: what the service said comes as the bus keeps it.
ColorService Failed(const SystemBus& bus, BusResult r, const std::string& what) {
  std::string why = r == BusResult::kTimedOut && !bus.Connected()
                        ? "the connection was lost (the bus ended it, or an answer was too large to take)"
                    : r == BusResult::kTimedOut    ? "no answer within the time allowed"
                    : r == BusResult::kBadArgument ? "a name that is not UTF-8 text"
                    : r == BusResult::kBadReply    ? "an answer of the wrong shape"
                                                   : bus.errorName() + ": " + bus.errorText();
  std::fprintf(stderr, "colour service: %s: %s\n", utf8::EscapedControls(what).c_str(), why.c_str());
  return ColorService::kFailed;
}

// The display's device: by the EDID checksum the desktop records with each
// output, else by the id the desktop gives it. A NotFound error when the
// service has none.
BusResult FindDevice(SystemBus& bus, const displays::DisplayInfo& d, const std::string& deviceId,
                     std::string* device) {
  const std::string checksum = EdidChecksum(d);
  if (!checksum.empty()) {
    BusResult r = bus.Call(kService, kManagerPath, kManager, "FindDeviceByProperty",
                           {Arg::String("OutputEdidMd5"), Arg::String(checksum)}, device);
    if (!NotFound(bus, r)) return r;
  }
  return bus.Call(kService, kManagerPath, kManager, "FindDeviceById", {Arg::String(deviceId)}, device);
}

BusResult CreateDevice(SystemBus& bus, const displays::DisplayInfo& d, const std::string& deviceId,
                       std::string* device) {
  std::vector<std::pair<std::string, std::string>> properties = {
      {"Kind", "display"}, {"Mode", "physical"}, {"Colorspace", "rgb"}};
  const std::pair<const char*, std::string> optional[] = {{"Vendor", VendorName(d.vendorNumber)},
                                                          {"Model", d.productName},
                                                          {"Serial", SerialOf(d)},
                                                          {"XRANDR_name", d.connector},
                                                          {"OutputEdidMd5", EdidChecksum(d)}};
  for (const auto& [key, value] : optional)
    if (!value.empty()) properties.emplace_back(key, value);
  return bus.Call(kService, kManagerPath, kManager, "CreateDevice",
                  {Arg::String(deviceId), Arg::String(kScope), Arg::Dictionary(properties)}, device);
}

// The service's profile object for the file: the one it knows, else a new one.
BusResult ImportProfile(SystemBus& bus, const std::string& path, const std::vector<uint8_t>& bytes,
                        std::string* profile) {
  BusResult r = bus.Call(kService, kManagerPath, kManager, "FindProfileByFilename", {Arg::String(path)}, profile);
  if (!NotFound(bus, r)) return r;
  // The id the service gives a profile file of its own finding.
  const std::string id = "icc-" + Md5Hex(bytes.data(), bytes.size());
  const std::vector<std::pair<std::string, std::string>> properties = {{"Filename", path}};
  // The service runs as a user of its own, which cannot read a file in a
  // private home folder: it is handed the open file where the bus allows.
  const int fd = bus.CanPassFiles() ? ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY) : -1;
  if (fd >= 0) {
    r = bus.Call(kService, kManagerPath, kManager, "CreateProfileWithFd",
                 {Arg::String(id), Arg::String(kScope), Arg::FileDescriptor(fd), Arg::Dictionary(properties)}, profile);
    ::close(fd);
  } else {
    r = bus.Call(kService, kManagerPath, kManager, "CreateProfile",
                 {Arg::String(id), Arg::String(kScope), Arg::Dictionary(properties)}, profile);
  }
  // The same bytes were imported meanwhile, or earlier from another file.
  if (r == BusResult::kError)
    r = bus.Call(kService, kManagerPath, kManager, "FindProfileById", {Arg::String(id)}, profile);
  return r;
}

}  // namespace

bool UsableFileName(const std::string& name) {
  if (name.empty() || name.front() != '/' || name.size() >= PATH_MAX) return false;
  for (size_t pos = 0, length = 0; pos < name.size(); pos += length) {
    if (utf8::BreaksOneLine(utf8::Decode(name, pos, length))) return false;
  }
  return true;
}

std::string EdidChecksum(const displays::DisplayInfo& display) {
  return display.edid.empty() ? std::string() : Md5Hex(display.edid.data(), display.edid.size());
}

std::string ColorServiceDeviceId(const displays::DisplayInfo& display) {
  std::string id = "xrandr";
  for (const std::string& part : {VendorName(display.vendorNumber), display.productName, SerialOf(display)})
    if (!part.empty()) id += "-" + part;
  return id == "xrandr" ? id + "-" + display.connector : id;
}

ColorService AssignInColorService(const displays::DisplayInfo& display, const std::string& profilePath,
                                  const std::vector<uint8_t>& profileBytes) {
  if (sim::Enabled()) return ColorService::kAbsent;
  std::unique_ptr<SystemBus> bus = SystemBus::Connect(kColorServiceTimeoutMs);
  if (!bus) return ColorService::kAbsent;

  std::string profile;
  BusResult r = ImportProfile(*bus, profilePath, profileBytes, &profile);
  if (r == BusResult::kNoService) return ColorService::kAbsent;
  if (r != BusResult::kAnswered) return Failed(*bus, r, "importing " + profilePath);

  const std::string deviceId = ColorServiceDeviceId(display);
  std::string device;
  r = FindDevice(*bus, display, deviceId, &device);
  if (NotFound(*bus, r)) r = CreateDevice(*bus, display, deviceId, &device);
  if (r != BusResult::kAnswered) return Failed(*bus, r, "finding or creating the device " + deviceId);

  // The list is walked only until the profile is seen in it.
  bool listed = false;
  r = bus->GetObjectPaths(kService, device, kDevice, "Profiles", [&](const char* p) {
    listed = profile == p;
    return !listed;
  });
  if (r == BusResult::kAnswered && !listed)
    r = bus->Call(kService, device, kDevice, "AddProfile", {Arg::String("hard"), Arg::ObjectPath(profile)}, nullptr);
  if (r == BusResult::kAnswered)
    r = bus->Call(kService, device, kDevice, "MakeProfileDefault", {Arg::ObjectPath(profile)}, nullptr);
  if (r != BusResult::kAnswered) return Failed(*bus, r, "making " + profilePath + " the default of " + deviceId);
  return ColorService::kDone;
}

ColorService ProfilesInColorService(const displays::DisplayInfo& display, std::vector<std::string>* paths) {
  paths->clear();
  if (sim::Enabled()) return ColorService::kAbsent;
  std::unique_ptr<SystemBus> bus = SystemBus::Connect(kColorServiceTimeoutMs);
  if (!bus) return ColorService::kAbsent;

  const std::string deviceId = ColorServiceDeviceId(display);
  std::string device;
  BusResult r = FindDevice(*bus, display, deviceId, &device);
  if (r == BusResult::kNoService || NotFound(*bus, r)) return ColorService::kAbsent;
  std::vector<std::string> profiles;
  if (r == BusResult::kAnswered)
    r = bus->GetObjectPaths(kService, device, kDevice, "Profiles", [&](const char* p) {
      profiles.emplace_back(p);
      return profiles.size() < kMaxProfiles;
    });
  if (r != BusResult::kAnswered) return Failed(*bus, r, "reading the profiles of " + deviceId);

  for (const std::string& p : profiles) {
    std::string file;
    r = bus->GetString(kService, p, kProfile, "Filename", &file);
    if (r == BusResult::kTimedOut) {
      paths->clear();
      return Failed(*bus, r, "reading the profile " + p);
    }
    // A profile that is gone meanwhile, or has no file that can be one of
    // ours, is passed over.
    if (r == BusResult::kAnswered && UsableFileName(file)) paths->push_back(file);
  }
  return ColorService::kDone;
}

}  // namespace colorsync::detail
