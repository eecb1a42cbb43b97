// Whole profile bytes as a virtual display's current profile, read by every
// tag reader of the applications: the 'vcgt' and 'MV00' stages (with the
// copy the MV00 read may write), 'MV02' from the file, and the tuning
// values, text and base curves of 'MV01' and 'MV00'.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "colorsync/device_profiles.h"
#include "displays/displays.h"
#include "fw/services.h"
#include "globals/PluginClasses.h"
#include "icc/ICCSupport.h"
#include "sim/sim.h"
#include "tune/TavrelTune.h"

namespace {

// The fuzz target's world lives for the whole process and is made by hand:
// a libFuzzer program links no test support (test_world, sim_testing link
// the test framework), so it points the XDG folders into its own folder.
struct World {
  std::filesystem::path folder;
  std::string profile;
  plugins::LumtraTracker tracker;
  plugins::Lumtra display;
};

World& TheWorld() {
  static World* world = [] {
    auto* w = new World;
    const auto dir = std::filesystem::temp_directory_path() / ("tag-readers-fuzz-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir / "data" / "icc");
    w->folder = dir;
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(TheWorld().folder, ec);
    });
    std::ofstream(dir / "description.json") << R"({ "displays": [ { "id": 1, "main": true, "capacity": 256,
        "bounds": { "x": 0, "y": 0, "width": 800, "height": 600 },
        "edid": { "vendor": "TVR", "product": 1, "serial": 1, "name": "Fuzz" } } ] })";
    setenv("TAVREL_SIMULATION", (dir / "description.json").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
    setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);
    sim::Reset();
    fw::ScriptedServices::Install();
    plugins::LoadLibraries();
    w->tracker = plugins::LumtraTracker::New();
    w->tracker.Initialize(0);
    w->display = w->tracker.GetCurrentGammaObject();
    w->profile = (dir / "data" / "icc" / "Fuzz.icc").string();
    // The store keeps naming this file: every write-back assigns it again.
    std::ofstream(w->profile) << "";
    colorsync::DeviceProfileStore().SetCurrentProfile(displays::UUIDForDisplayID(1), w->profile);
    return w;
  }();
  return *world;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  World& w = TheWorld();
  std::ofstream(w.profile, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                     static_cast<std::streamsize>(size));
  fw::ScriptedServices::Install();

  std::vector<uint32_t> r, g, b;
  int64_t entrySize = 0, entryCount = 0;
  ICCSupport::GetVCGT(1, "vcgt", r, g, b, entrySize, entryCount);
  ICCSupport::GetVCGT(1, "MV00", r, g, b, entrySize, entryCount);
  XYZColor red, green, blue, white;
  ICCSupport::MV02_Read(fw::FolderItem(w.profile), red, green, blue, white);

  std::vector<int64_t> sliders(4, 0);
  std::vector<double> adjustments(5, 0.0);
  TavrelTune tune;
  tune.TuneValuesLoad(w.display, sliders, adjustments);
  TavrelTune::GetXML(w.display);
  TavrelTune::Active(w.display);
  tune.InitFromProfile(w.display);
  return 0;
}
