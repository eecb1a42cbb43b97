/*
 * Sets up the surroundings of the profile tests and makes the files they read. A World turns its
 * display list into a JSON description for the test world, and on request loads the plugin
 * libraries and finds a display's calibration object. The free functions build tags byte by byte,
 * put them into a profile, write it to the profile folder and enter it in the device-profile
 * store; others read back files and loaded tables. Install and WriteProfile find the folder
 * through XDG_DATA_HOME, so a World has to exist before they are called.
 */
#include "icc_env.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "colorsync/device_profiles.h"
#include "icc/ICCSupport.h"
#include "icc/ICCSupportMac.h"
#include "displays/displays.h"
#include "plugin/plugin.h"
#include "plugin_testing/callback.h"

namespace icc_test {
namespace {

// The texts a saved profile takes from the application.
const std::map<long, std::string> kTexts = {{0, "(c) Tavrel"}, {1, "Tavrel X2"}, {2, "6.5-0"}};

// One list serves the whole process: the callback's report function appends to it and World reads
// it. It is a function-local static, so it exists by the time of the first report.
std::vector<std::string>& Reports() {
  static std::vector<std::string> reports;
  return reports;
}

// Adopt takes over the reference that NewCallback returns. Each report is stored as its message
// followed by the code in parentheses.
plugin::Ref NewHost() {
  plugin_testing::CallbackAnswers answers;
  answers.integer = plugin_testing::VersionAnswer(6050000);
  answers.text = plugin_testing::TextAnswer(kTexts);
  answers.report = [](const plugin_testing::Report& r) {
    Reports().push_back(r.message + " (" + std::to_string(r.err) + ")");
  };
  return plugin::Ref::Adopt(plugin_testing::NewCallback(std::move(answers)));
}

// The default second display {2, 1024, ""} becomes connector "SIM-2" at x = 800, with product 102,
// serial 2 and the name "Sim 2".
std::string Description(const std::vector<DisplaySpec>& list) {
  std::string json = R"({ "displays": [)";
  for (size_t i = 0; i < list.size(); ++i) {
    const DisplaySpec& d = list[i];
    if (i > 0) json += ",";
    json += R"({ "id": )" + std::to_string(d.id) + R"(, "connector": "SIM-)" + std::to_string(d.id) +
            R"(", "capacity": )" + std::to_string(d.capacity) + (i == 0 ? R"(, "main": true)" : "") +
            R"(, "bounds": { "x": )" + std::to_string(800 * i) + R"(, "y": 0, "width": 800, "height": 600 })";
    // An entry that brings its own "edid" must not get a second key of that name. The test is a
    // plain text search, so the quoted word anywhere in the extra JSON suppresses the default.
    if (d.json.find("\"edid\"") == std::string::npos) {
      json += R"(, "edid": { "vendor": "TVR", "product": )" + std::to_string(100 + d.id) + R"(, "serial": )" +
              std::to_string(d.id) + R"(, "name": "Sim )" + std::to_string(d.id) + R"(" })";
    }
    // The extra text is pasted in after a comma, so it has to be bare members without surrounding
    // braces.
    if (!d.json.empty()) json += ", " + d.json;
    json += " }";
  }
  return json + "] }";
}

// Writes the high byte first, as ICC data requires: 1024 becomes 4, 0. The vector must already
// reach at + 1, since nothing is grown here.
void PutBE16(std::vector<uint8_t>& v, size_t at, uint32_t x) {
  v[at] = static_cast<uint8_t>(x >> 8);
  v[at + 1] = static_cast<uint8_t>(x);
}
void PutBE32(std::vector<uint8_t>& v, size_t at, uint32_t x) {
  PutBE16(v, at, x >> 16);
  PutBE16(v, at + 2, x & 0xFFFF);
}

}  // namespace

World::World(std::vector<DisplaySpec> list, bool application)
    : world_(test_world::Options{.description = Description(list), .application = application, .runningApp = true}) {
  // Created up front so that tests can list the folder before any profile is installed; FileNames
  // throws for a folder that does not exist.
  std::filesystem::create_directories(profileFolder());
  // The list outlives each World, so reports of an earlier test have to go.
  Reports().clear();
}

// The order matters: the tracker is let go while the library still has its callback object, then
// the library is told to forget that object, and only then is the reference dropped. Left to the
// members' own destruction, host_ would go before tracker_.
World::~World() {
  ICCSupportMac::testing::SetBeforeReplaceHook(nullptr);
  tracker_ = plugins::LumtraTracker();
  if (host_ && plugins::LibrariesLoaded()) plugins::RBA_SetObject(nullptr);
  host_.reset();
}

std::vector<std::string> World::Messages() const { return world_.Messages(); }

int World::beeps() const { return world_.app().beeps; }

std::vector<std::string> World::LibraryReports() const { return Reports(); }

// Libraries, callback object and tracker are made on the first call and kept for later ones. Any
// failure is recorded as a test failure and gives a nil object, which the caller has to expect.
plugins::Lumtra World::Display(uint32_t id) {
  if (!plugins::LibrariesLoaded()) {
    try {
      plugins::LoadLibraries();
    } catch (const plugins::PluginError& e) {
      ADD_FAILURE() << e.what();
      return {};
    }
  }
  // The callback object is set before the tracker is created and initialized, so that it is in
  // place for whatever the library asks or reports during that work.
  if (!host_) {
    host_ = NewHost();
    plugins::RBA_SetObject(host_.get());
  }
  if (tracker_.IsNil()) {
    tracker_ = plugins::LumtraTracker::New();
    tracker_.Initialize(0);
  }
  // The search moves the tracker's current object along and leaves it at the display found, or at
  // the last one when none matches.
  for (int64_t i = 0; i < tracker_.GetCount(); ++i) {
    tracker_.SetCurrentGammaObject(i);
    plugins::Lumtra g = tracker_.GetCurrentGammaObject();
    if (!g.IsNil() && g.GetMonitorHandle() == id) return g;
  }
  ADD_FAILURE() << "no calibration object for display " << id;
  return {};
}

// The array type admits only literals of exactly four characters and the closing zero, which is
// why short names carry a space, as in "RGB ".
colorsync::Signature Sig(const char (&code)[5]) { return colorsync::MakeSignature(code); }

colorsync::Profile DisplayProfile(const std::map<std::string, std::vector<uint8_t>>& tags) {
  colorsync::Profile p;
  colorsync::Header h;
  h.profileVersion = 0x02400000;
  h.profileClass = colorsync::kDisplayClass;
  h.dataColorSpace = Sig("RGB ");
  h.connectionSpace = Sig("XYZ ");
  h.fileSignature = colorsync::kFileSignature;
  // Fixed-point numbers with 65536 for one: 0.9642, 1 and 0.8249. The white point tag below
  // repeats them.
  h.illuminant[0] = 0xF6D6;
  h.illuminant[1] = 0x10000;
  h.illuminant[2] = 0xD32D;
  p.SetHeader(h);
  // Type signature, four reserved zero bytes, then X, Y and Z at offsets 8, 12 and 16.
  std::vector<uint8_t> wtpt(20, 0);
  PutBE32(wtpt, 0, Sig("XYZ "));
  PutBE32(wtpt, 8, 0xF6D6);
  PutBE32(wtpt, 12, 0x10000);
  PutBE32(wtpt, 16, 0xD32D);
  p.SetTag(Sig("wtpt"), wtpt);
  for (const auto& [name, bytes] : tags)
    p.SetTag(static_cast<colorsync::Signature>(ICCSupportMac::GetTagSig(name)), bytes);
  return p;
}

colorsync::Profile NamedDisplayProfile(const std::string& name) {
  // Count, ASCII text and its zero, then the empty Unicode and ScriptCode parts.
  std::vector<uint8_t> desc(12, 0);
  PutBE32(desc, 0, Sig("desc"));
  // The count includes the closing zero: the name "ABC" gives 4, and the whole tag takes 12 + 4 +
  // 78 = 94 bytes.
  PutBE32(desc, 8, static_cast<uint32_t>(name.size() + 1));
  desc.insert(desc.end(), name.begin(), name.end());
  desc.push_back(0);
  desc.insert(desc.end(), 78, 0);
  return DisplayProfile({{"desc", desc}});
}

// The bytes are written as they come, so a damaged profile can be made current too. A file of the
// same name is replaced.
std::string InstallBytes(const std::vector<uint8_t>& bytes, uint32_t displayID, const std::string& name) {
  const std::string folder = std::string(std::getenv("XDG_DATA_HOME")) + "/icc";
  std::filesystem::create_directories(folder);
  const std::string path = folder + "/" + name;
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before the store is given its path.
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                               static_cast<std::streamsize>(bytes.size()));
  EXPECT_EQ(colorsync::DeviceProfileStore().SetCurrentProfile(displays::UUIDForDisplayID(displayID), path),
            colorsync::Status::kOk);
  return path;
}

std::string Install(const colorsync::Profile& profile, uint32_t displayID, const std::string& name) {
  return InstallBytes(profile.Serialize(), displayID, name);
}

// Bytes 8 to 11 stay zero, which marks a table. The header fields are not compared with the data,
// so a test can announce 768 bytes and supply 767.
std::vector<uint8_t> VcgtTable(uint16_t channels, uint16_t count, uint16_t entrySize, std::vector<uint8_t> data) {
  std::vector<uint8_t> tag(18, 0);
  PutBE32(tag, 0, Sig("vcgt"));
  PutBE16(tag, 12, channels);
  PutBE16(tag, 14, count);
  PutBE16(tag, 16, entrySize);
  tag.insert(tag.end(), data.begin(), data.end());
  return tag;
}

// Channels follow one another whole, so entry i of channel c lies at byte 18 + 256 * c + i. Only
// the low byte of f's result is kept.
std::vector<uint8_t> Vcgt8(uint32_t (*f)(int, int)) {
  std::vector<uint8_t> data;
  for (int c = 0; c < 3; ++c)
    for (int i = 0; i < 256; ++i) data.push_back(static_cast<uint8_t>(f(c, i)));
  return VcgtTable(3, 256, 1, data);
}

// Entry i of channel c starts at byte 18 + 2 * (c * count + i): with 1024 entries, entry 512 of
// channel 2 is at 5138.
std::vector<uint8_t> Vcgt16(uint16_t count, uint32_t (*f)(int, int)) {
  std::vector<uint8_t> data;
  for (int c = 0; c < 3; ++c)
    for (int i = 0; i < count; ++i) {
      const uint32_t v = f(c, i);
      data.push_back(static_cast<uint8_t>(v >> 8));
      data.push_back(static_cast<uint8_t>(v));
    }
  return VcgtTable(3, count, 2, data);
}

// The 48 bytes are 12 of header and 12 for each channel, so the last maximum starts at byte 44. A
// gamma of 2.2 is stored as 144179, the nearest integer to 2.2 * 65536.
std::vector<uint8_t> VcgtFormula(double gamma, double min, double max) {
  std::vector<uint8_t> tag(48, 0);
  PutBE32(tag, 0, Sig("vcgt"));
  PutBE32(tag, 8, 1);
  for (int c = 0; c < 3; ++c) {
    PutBE32(tag, 12 + 12 * c, static_cast<uint32_t>(std::lround(gamma * 65536)));
    PutBE32(tag, 16 + 12 * c, static_cast<uint32_t>(std::lround(min * 65536)));
    PutBE32(tag, 20 + 12 * c, static_cast<uint32_t>(std::lround(max * 65536)));
  }
  return tag;
}

// A file that cannot be opened gives an empty vector and no failure.
std::vector<uint8_t> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> FileNames(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
  // The directory iterator promises no order, so sorting makes the list comparable.
  std::sort(names.begin(), names.end());
  return names;
}

// The arrays are sized by the display's capacity, so index 1023 needs a display of 1024 entries.
// The channel is 0, 1 or 2, and the entries are fractions of one.
std::vector<float> Loaded(uint32_t displayID, int channel) {
  const uint32_t n = displays::TransferTableCapacity(displayID);
  std::vector<float> c[3] = {std::vector<float>(n), std::vector<float>(n), std::vector<float>(n)};
  uint32_t count = 0;
  EXPECT_EQ(displays::GetTransferByTable(displayID, n, c[0].data(), c[1].data(), c[2].data(), &count),
            displays::kSuccess);
  return c[channel];
}

namespace {

// Gives the XYZ colour with this chromaticity and luminance; y must not be zero. Red at (0.64,
// 0.33) with Y = 20 gives X = 38.79 and Z = 1.82.
XYZColor At(const Types::xyColor& c, double Y) { return {c.x / c.y * Y, Y, (1 - c.x - c.y) / c.y * Y}; }

}  // namespace

std::string Uncorrected(const Types::xyColor& red, const Types::xyColor& green, const Types::xyColor& blue) {
  const XYZColor r = At(red, 20), g = At(green, 70), b = At(blue, 10);
  // Light adds up, so white is the sum of each component, and its luminance is 20 + 70 + 10 = 100.
  const XYZColor w{r.X + g.X + b.X, r.Y + g.Y + b.Y, r.Z + g.Z + b.Z};
  using ICCSupport::XYZ2Str;
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Uncorrected><R>" + XYZ2Str(r) + "</R><G>" + XYZ2Str(g) +
         "</G><B>" + XYZ2Str(b) + "</B><W>" + XYZ2Str(w) + "</W></Uncorrected>";
}

std::string UncorrectedSRGB() { return Uncorrected({0.64, 0.33}, {0.30, 0.60}, {0.15, 0.06}); }

std::string WriteProfile(const std::string& fileName, const std::optional<std::string>& mv02, bool current) {
  std::map<std::string, std::vector<uint8_t>> tags;
  // An empty text still makes a tag; only a missing value leaves it out.
  if (mv02) tags["MV02"] = ICCSupport::MakeTextTypeTag(*mv02);
  const colorsync::Profile profile = icc_test::DisplayProfile(tags);
  // Only this branch touches the store. Otherwise the file just lies in the folder and the current
  // profile of display 1 stays as it was.
  if (current) return icc_test::Install(profile, 1, fileName);
  const std::string folder = std::string(std::getenv("XDG_DATA_HOME")) + "/icc";
  std::filesystem::create_directories(folder);
  const std::string path = folder + "/" + fileName;
  const std::vector<uint8_t> bytes = profile.Serialize();
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                               static_cast<std::streamsize>(bytes.size()));
  return path;
}

}  // namespace icc_test
