// Any bytes as a result file opened in the report window: the file is read
// and parsed (its declaration's encoding honoured) and every section is
// filled from it, in the current layout or the first. A file that does not
// read or parse is refused with the reader's own exception; anything else
// fills the sections without failing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

#include "analysis/globals.h"
#include "analysis_report/wndReport.h"
#include "colour/math_utils.h"
#include "fw/application.h"
#include "fw/exceptions.h"
#include "fw/services.h"
#include "globals/Globals.h"
#include "globals/PluginClasses.h"
#include "sim/sim.h"

namespace {

// The analysis application's world, made once by hand (a libFuzzer program
// links no test support): one virtual display, the XDG folders in a folder
// of this process's own, the application object on the offscreen platform,
// the display list and the colour maths.
struct World {
  std::filesystem::path folder;
  std::shared_ptr<wndReport> report;
};

World& TheWorld() {
  static World* world = [] {
    auto* w = new World;
    const auto dir = std::filesystem::temp_directory_path() / ("result-document-fuzz-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir / "data");
    w->folder = dir;
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(TheWorld().folder, ec);
    });
    std::ofstream(dir / "description.json") << R"({ "displays": [ { "id": 1, "main": true, "capacity": 256,
        "bounds": { "x": 0, "y": 0, "width": 1280, "height": 800 },
        "edid": { "vendor": "TVR", "product": 1, "serial": 1, "name": "Fuzz" } } ] })";
    setenv("TAVREL_SIMULATION", (dir / "description.json").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
    setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    sim::Reset();
    (new fw::Application("Tavrel X2 PXR"))->Open();
    fw::ScriptedServices::Install();
    plugins::LoadLibraries();
    Globals::gGammaTracker = plugins::LumtraTracker::New();
    Globals::gGammaTracker.Initialize(0);
    Globals::gGamma = Globals::gGammaTracker.GetCurrentGammaObject();
    globals::gMath = std::make_shared<MathUtils>();
    wndReport::Application() = {};
    w->report = wndReport::Instance();
    return w;
  }();
  return *world;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  World& w = TheWorld();
  const std::filesystem::path path = w.folder / "result.xml";
  // A new file each time: truncating the old one would make the file system
  // write it out at once.
  std::filesystem::remove(path);
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  try {
    w.report->LoadFromXML(fw::FolderItem(path.string()));
  } catch (const fw::XMLException&) {
  } catch (const fw::IOException&) {
  }
  w.report->calls.clear();
  return 0;
}
