#include "profile_host.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <unistd.h>

#include "sim/sim.h"

namespace profile_host {
namespace {

sim::Rgb8 gShown;
constexpr double kPatchHalf = 60;  // points either side of the sensor

sim::Rgb8 Sample(uint32_t display, double x, double y) {
  const bool onPatch = display == 1 && std::fabs(x - kSensorX) <= kPatchHalf && std::fabs(y - kSensorY) <= kPatchHalf;
  return onPatch ? gShown : sim::Rgb8{};
}

void GetPrefsVal(plugin::Object*, long id, long* val) {
  auto it = State().prefs.find(id);
  if (it != State().prefs.end()) *val = it->second;
}
void GetIntegerVal(plugin::Object*, long id, long* val) { *val = id == 0 ? 5020300 : -777; }
void GetStringVal(plugin::Object*, long id, plugin::String** val) {
  auto it = State().texts.find(id);
  if (it != State().texts.end()) plugin::AssignString(val, plugin::NewString(it->second));
}
void DisplayError(plugin::Object*, plugin::String* m, long err, plugin::String*, long, long, long) {
  State().reports.push_back(plugin::ToStdString(m) + " err=" + std::to_string(err));
}
void DisplayStrError(plugin::Object*, long id, long err, plugin::String*, long, long, long) {
  State().reports.push_back("#" + std::to_string(id) + " err=" + std::to_string(err));
}

}  // namespace

Host& State() {
  static Host host;
  return host;
}

plugin::Object* NewHost() {
  if (!plugin::FindClass("ProfilesHost")) {
    plugin::ClassDecl c;
    c.name = "ProfilesHost";
    c.methods = {
        {"GetPrefsVal_( ID As Integer, ByRef val As Integer )", plugin::Fn(GetPrefsVal)},
        {"GetIntegerVal_( ID As Integer, ByRef val As Integer )", plugin::Fn(GetIntegerVal)},
        {"GetStringVal_( ID As Integer, ByRef val As String )", plugin::Fn(GetStringVal)},
        {"DisplayError_( message As String, err As Integer, file As String, line As Integer, fatal As Integer, "
         "infoID As Integer )",
         plugin::Fn(DisplayError)},
        {"DisplayStrError_( ID As Integer, err As Integer, file As String, line As Integer, fatal As Integer, "
         "infoID As Integer )",
         plugin::Fn(DisplayStrError)},
    };
    plugin::RegisterClass(c);
  }
  return plugin::NewObject("ProfilesHost");
}

std::string UseDisplays(int count, const std::string& name, const std::string& colorimeter) {
  static int run = 0;
  auto dir = std::filesystem::temp_directory_path() /
             ("profiles-test-" + std::to_string(getpid()) + "-" + std::to_string(run++));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  std::string json = R"({ "displays": [)";
  for (int i = 1; i <= count; ++i) {
    if (i > 1) json += ",";
    json += R"({ "id": )" + std::to_string(i) + R"(, "connector": "SIM-)" + std::to_string(i) + R"(", "capacity": 256,
      "bounds": { "x": )" + std::to_string(800 * (i - 1)) + R"(, "width": 800, "height": 600 },
      "edid": { "vendor": "TVR", "product": 7, "serial": 0, "name": ")" + name + R"(" },
      "model": { "primaries": { "red": [0.64, 0.33], "green": [0.30, 0.60], "blue": [0.15, 0.06] },
                 "white": [0.300, 0.315], "black": 0.3, "peak": 150,
                 "response": { "gamma": 2.4, "blue": { "gamma": 2.6 } } } })";
  }
  json += "]";
  if (!colorimeter.empty()) {
    json += R"(, "colorimeters": [ { "kind": ")" + colorimeter + R"(", "serial": "E2E00001", "display": 1,
      "position": { "x": )" + std::to_string(kSensorX) + R"(, "y": )" + std::to_string(kSensorY) + " } } ]";
  }
  json += " }";
  std::ofstream(dir / "description.json") << json;
  setenv("TAVREL_SIMULATION", (dir / "description.json").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
  setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);
  sim::Reset();
  sim::SetScreenSampler(Sample);
  return dir.string();
}

void DrawPatch(int r, int g, int b) {
  gShown = sim::Rgb8{static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b)};
}

xyzColor Measure(int r, int g, int b) {
  DrawPatch(r, g, b);
  sim::Xyz m = sim::MeasureAt(1, kSensorX, kSensorY);
  return xyzColor{m.X, m.Y, m.Z};
}

std::vector<uint8_t> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace profile_host
