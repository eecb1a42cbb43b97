/*
 * Test support for colorimeter plugins run against simulated USB hardware. The API constructors
 * look up plugin methods by class name and declaration text, and the fixture loads the plugin
 * libraries, swaps in a virtual USB backend and describes a world of one display, a room and some
 * colorimeters. That description also names a per-test trace file. The helpers after it reread
 * that file and split its bulk transfers into commands, payloads, settings and counts, so a test
 * can check what went over the wire.
 */
#include <unistd.h>
#include "sensor_host.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "usb/usb.h"

namespace sensor_test {

namespace {

// The two overloads share a name and differ only in the leading duration, so it takes the whole
// declaration to tell them apart. Base and driver classes use the same text here.
const std::string kReadXYZ =
    "ReadXYZ             ( ByRef color as XYZColor, display As Integer, darkCounts As Integer ) As Integer";
const std::string kReadXYZFor =
    "ReadXYZ             ( duration As Integer, ByRef color as XYZColor, display As Integer, darkCounts As "
    "Integer ) As Integer";
const std::string kIsDisplayTypeSupported = "IsDisplayTypeSupported   ( display As Integer ) As Boolean";

// Two digits make one byte, so "0a1f" gives 0x0a, 0x1f. Empty input gives an empty vector and an
// odd last digit is dropped. A pair that doesn't start with a number makes std::stoi throw.
std::vector<uint8_t> FromHex(const std::string& hex) {
  std::vector<uint8_t> out;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) out.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return out;
}

// The space in front of the key stops a match inside a longer key, but also means a field at the
// very start of the line isn't found. The value runs to the next space or the line's end. An
// absent field and an empty one both return "".
std::string Field(const std::string& line, const std::string& key) {
  size_t at = line.find(" " + key + "=");
  if (at == std::string::npos) return "";
  at += key.size() + 2;
  size_t end = line.find(' ', at);
  return line.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

}  // namespace

// P is deduced from the member passed in, so each proxy's own type supplies the Method lookup.
template <class P>
static void Bind(P* proxy, const std::string& cls, const std::string& decl) {
  *proxy = P::Method(cls, decl);
}

// The same methods are declared with different spacing and parameter names in the base class and
// in the drivers, so pick() chooses the text by class.
SensorApi::SensorApi(const std::string& c) {
  const bool base = c == "Vomerix";
  auto pick = [&](const char* baseText, const char* driverText) { return std::string(base ? baseText : driverText); };
  Bind(&Release, c, pick("Release\t    \t() As Integer", "Release             () As Integer"));
  Bind(&GetSensorType, c, pick("GetSensorType\t() As Integer", "GetSensorType       () As Integer"));
  Bind(&GetVersion, c, pick("GetVersion\t\t\t() As Integer", "GetVersion          () As Integer"));
  Bind(&DoDetectFrequency, c, pick("DoDetectFrequency\t() As Integer", "DoDetectFrequency   () As Integer"));
  Bind(&Initialize, c,
       pick("Initialize\t\t( a As Integer, b As Integer ) As Integer",
            c == "CTavrel5" ? "Initialize          ( tavrelVersion As Integer, reportErrors As Integer ) As Integer"
                            : "Initialize          ( trimFlag As Integer, reportErrors As Integer ) As Integer"));
  Bind(&SetLED, c,
       pick("SetLED\t\t( mode As Integer, rate As Integer ) As Integer",
            "SetLED\t\t\t\t ( mode As Integer, rate As Integer ) As Integer"));
  Bind(&ResetCalibration, c, pick("ResetCalibration\t( a As Integer )", "ResetCalibration    ( calType As Integer )"));
  Bind(&ReadXYZ, c, kReadXYZ);
  Bind(&ReadXYZFor, c, kReadXYZFor);
  Bind(&ReadLuminance, c,
       pick("ReadLuminance( ByRef a as Double ) As Integer", "ReadLuminance       ( ByRef luminance as Double ) As Integer"));
  Bind(&GetFlags, c,
       pick("GetFlags_UINT8\t\t( selector as Integer, ByRef val as UInt8 ) As Integer",
            "GetFlags_UINT8\t\t ( selector as Integer, ByRef val as UInt8 ) As Integer"));
  Bind(&GetDeviceFlags, c,
       pick("GetDeviceFlags\t\t( ByRef a as Integer ) As Integer", "GetDeviceFlags      ( ByRef flags as Integer ) As Integer"));
  Bind(&GetDeviceInformation, c,
       pick("GetDeviceInformation\t( ByRef a As String, ByRef b As String ) As Integer",
            "GetDeviceInformation( ByRef version As String, ByRef serial As String ) As Integer"));
  Bind(&GetPortType, c, pick("GetPortType\t() As String", "GetPortType         () As String"));
  Bind(&GetPortName, c, pick("GetPortName\t( ByRef a As String )", "GetPortName         ( ByRef name As String )"));
  // These two depend on the class: on a driver other than CTavrelH the first is left unbound, and
  // on the base class ReadAmbient is.
  if (base || c == "CTavrelH") Bind(&IsDisplayTypeSupported, c, kIsDisplayTypeSupported);
  if (!base) Bind(&ReadAmbient, c, "ReadAmbient         () As Integer");
}

BaseApi::BaseApi() {
  const std::string c = "Vomerix";
  Bind(&DeviceIsPresent, c, "DeviceIsPresent\t\t\t() As Boolean");
  Bind(&NeedsDetectFrequency, c, "NeedsDetectFrequency\t\t() As Boolean");
  Bind(&NeedsBlackCalibration, c, "NeedsBlackCalibration\t() As Boolean");
  Bind(&Attached, c, "Attached\t\t\t\t\t() As Boolean");
  Bind(&SetAttached, c, "SetAttached\t\t\t\t( a As Integer)");
  Bind(&DoBlackCalibration, c, "DoBlackCalibration\t() As Integer");
  Bind(&GetSensorPort, c, "GetSensorPort\t() As Integer");
  Bind(&SetSampleTime, c, "SetSampleTime\t\t( a As Integer ) As Integer");
  Bind(&SetColor, c, "SetColor( red As Integer, blu As Integer, grn As Integer )");
  Bind(&ReadAmbientLight, c, "ReadAmbientLight( ByRef a as XYZColor ) As Integer");
}

// ASSERT_TRUE returns from this function on failure, before loaded is set, so the next test tries
// again. After one success later calls do nothing.
void LoadVomerix() {
  static bool loaded = false;
  if (loaded) return;
  std::string error;
#ifdef LUMTRA_LIBRARY
  ASSERT_TRUE(plugin::LoadPlugin(LUMTRA_LIBRARY, &error)) << error;
#else
  // Without the first library XYZColor may be unknown, yet the ReadXYZ declarations name it. Three
  // 8-byte doubles make the 24 bytes. The check avoids registering it twice when a failed load is
  // retried.
  if (!plugin::FindStructure("XYZColor")) {
    ASSERT_TRUE(plugin::RegisterStructure({"XYZColor", {"X As Double", "Y As Double", "Z As Double"}, 24}));
  }
#endif
  ASSERT_TRUE(plugin::LoadPlugin(VOMERIX_LIBRARY, &error)) << error;
  loaded = true;
}

void SensorTest::SetUp() {
  LoadVomerix();
  usb::SetBackendForTesting(usb::MakeVirtualBackend());
  const auto* info = testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(info->test_suite_name()) + "-" + info->name();
  // Parameterized tests have '/' in their names, which would otherwise be read as directories in
  // the trace path.
  for (char& ch : name) {
    if (ch == '/') ch = '_';
  }
  // Process id plus test name keeps test processes running side by side from sharing a trace.
  trace_ = testing::TempDir() + "/sensor-trace-" + std::to_string(getpid()) + "-" + name + ".txt";
  std::remove(trace_.c_str());
  // Reads shown_ at each call, so a test can change the colour midway; the sampler's arguments are
  // ignored.
  sim::SetScreenSampler([this](uint32_t, double, double) { return shown_; });
}

void SensorTest::TearDown() {
  // Objects go first, while the simulated world and the virtual backend they were using are still
  // in place.
  for (Object* o : objects_) plugin::Release(o);
  objects_.clear();
  sim::Reset();
  usb::SetBackendForTesting(nullptr);
  std::remove(trace_.c_str());
}

// kind and display overwrite what the caller passed, while serial is only a default. Display 1 is
// the id UseWorld() gives its single display.
nlohmann::json SensorTest::Colorimeter(const std::string& kind, nlohmann::json keys) {
  keys["kind"] = kind;
  keys["display"] = 1;
  if (!keys.contains("serial")) keys["serial"] = "SN000042";
  return keys;
}

void SensorTest::UseWorld(const nlohmann::json& colorimeters, double lux, double peak) {
  // nlohmann::json turns a brace list of string-keyed pairs into an object, so the extra braces
  // around the display keep "displays" an array of one.
  nlohmann::json d = {
      {"displays",
       {{{"id", 1},
         {"bounds", {{"width", 800}, {"height", 600}}},
         {"model", {{"black", 0}, {"peak", peak}, {"response", {{"gamma", 2.2}}}}}}}},
      {"colorimeters", colorimeters},
      {"room", {{"lux", lux}}},
      {"usb", {{"trace", trace_}}},
  };
  sim::UseDescription(sim::ParseDescription(d.dump(), "/test/sensor.json", "/test"));
}

// Parses the file afresh on each call; a file that doesn't exist yet gives an empty list.
std::vector<Transfer> SensorTest::Trace() const {
  std::vector<Transfer> out;
  std::ifstream in(trace_);
  std::string line;
  while (std::getline(in, line)) {
    // The trace also notes the mode each reading asks in; only transfers here.
    if (line.rfind("colorimeter ", 0) == 0) continue;
    Transfer t;
    // The kind is the first two words: in "bulk out data=01" the second space is at index 8,
    // leaving "bulk out".
    size_t second = line.find(' ', line.find(' ') + 1);
    t.kind = line.substr(0, second);
    t.setup = FromHex(Field(line, "setup"));
    t.data = FromHex(Field(line, "data"));
    // std::stoi throws on an empty string, so each transfer line must carry a numeric result.
    t.result = std::stoi(Field(line, "result"));
    out.push_back(std::move(t));
  }
  return out;
}

void SensorTest::ClearTrace() const { std::remove(trace_.c_str()); }

std::vector<int> SensorTest::Commands() const {
  std::vector<int> out;
  for (const Transfer& t : Trace()) {
    if (t.kind == "bulk out" && !t.data.empty()) out.push_back(t.data[0]);
  }
  return out;
}

// Byte 0 is the command and the payload starts after five bytes: 01 00 00 00 00 03 e8 02 yields 03
// e8 02. Shorter transfers are skipped; one of exactly five yields an empty payload.
std::vector<std::vector<uint8_t>> SensorTest::Requests(int command) const {
  std::vector<std::vector<uint8_t>> out;
  for (const Transfer& t : Trace()) {
    if (t.kind == "bulk out" && t.data.size() >= 5 && t.data[0] == command) out.emplace_back(t.data.begin() + 5, t.data.end());
  }
  return out;
}

// A reply counts only if it is the very next transfer after the command; anything in between, or a
// reply under five bytes, leaves that command without an entry. Results therefore may not line up
// by index with Requests().
std::vector<std::vector<uint8_t>> SensorTest::Replies(int command) const {
  std::vector<std::vector<uint8_t>> out;
  std::vector<Transfer> trace = Trace();
  for (size_t i = 0; i + 1 < trace.size(); ++i) {
    const Transfer& t = trace[i];
    if (t.kind != "bulk out" || t.data.empty() || t.data[0] != command) continue;
    const Transfer& reply = trace[i + 1];
    if (reply.kind == "bulk in" && reply.data.size() >= 5) out.emplace_back(reply.data.begin() + 5, reply.data.end());
  }
  return out;
}

// Use only with commands whose payload has at least three bytes, as the size isn't checked here.
// The first two are big-endian: 03 e8 02 becomes {1000, 2}.
std::vector<Settings> SensorTest::Readings(int command) const {
  std::vector<Settings> out;
  for (const auto& p : Requests(command)) out.push_back({p[0] << 8 | p[1], p[2]});
  return out;
}

// Payloads are read as big-endian 16-bit values, so 01 2c 00 05 gives 300 and 5. An odd last byte
// is ignored.
std::vector<std::vector<uint32_t>> SensorTest::ReplyCounts(int command) const {
  std::vector<std::vector<uint32_t>> out;
  for (const auto& p : Replies(command)) {
    std::vector<uint32_t> counts;
    for (size_t i = 0; i + 1 < p.size(); i += 2) counts.push_back(uint32_t{p[i]} << 8 | p[i + 1]);
    out.push_back(counts);
  }
  return out;
}

// Asks the simulator for its current list each time; an index past the end gives null.
std::shared_ptr<sim::UsbDevice> SensorTest::Device(size_t index) const {
  auto devices = sim::ConnectedUsbDevices();
  return index < devices.size() ? devices[index] : nullptr;
}

// The fixture releases the object in TearDown(), so a test must not release the reference it gets
// here. EXPECT is used because ASSERT can't return from a non-void function.
Object* SensorTest::New(const std::string& className) {
  Object* o = plugin::NewObject(className);
  EXPECT_TRUE(o) << className;
  objects_.push_back(o);
  return o;
}

}  // namespace sensor_test
