// The XML texts a display profile carries, as the diagnostic record and the
// uncorrected primaries read them: the input is the text of both the
// tuning tag ('MV01') and the uncorrected-primaries tag ('MV02') of the
// virtual display's current profile. Neither reader fails, and the record
// that took the tuning in still reads back as XML.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "colorsync/device_profiles.h"
#include "colorsync/icc.h"
#include "displays/displays.h"
#include "fw/exceptions.h"
#include "fw/services.h"
#include "fw/xml.h"
#include "globals/PluginClasses.h"
#include "icc/ICCSupport.h"
#include "reportlocal/ShareInfoLocal.h"
#include "sim/sim.h"

namespace {

// The world lives for the whole process and is made by hand (a libFuzzer
// program links no test support): one virtual display whose current
// profile is the file each input is written to.
struct World {
  std::filesystem::path folder;
  std::string profile;
  plugins::LumtraTracker tracker;
  plugins::Lumtra display;
};

World& TheWorld() {
  static World* world = [] {
    auto* w = new World;
    const auto dir = std::filesystem::temp_directory_path() / ("profile-texts-fuzz-" + std::to_string(getpid()));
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
    std::ofstream(w->profile) << "";
    colorsync::DeviceProfileStore().SetCurrentProfile(displays::UUIDForDisplayID(1), w->profile);
    return w;
  }();
  return *world;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  World& w = TheWorld();
  const std::string text(reinterpret_cast<const char*>(data), size);
  colorsync::Profile profile;
  colorsync::Header header;
  header.profileVersion = 0x02400000;
  header.profileClass = colorsync::kDisplayClass;
  header.dataColorSpace = colorsync::MakeSignature("RGB ");
  header.connectionSpace = colorsync::MakeSignature("XYZ ");
  header.fileSignature = colorsync::kFileSignature;
  profile.SetHeader(header);
  profile.SetTag(colorsync::MakeSignature("MV01"), ICCSupport::MakeTextTypeTag(text));
  profile.SetTag(colorsync::MakeSignature("MV02"), ICCSupport::MakeTextTypeTag(text));
  // A new file each time: truncating the old one would make the file system
  // write it out at once.
  std::filesystem::remove(w.profile);
  const std::vector<uint8_t> bytes = profile.Serialize();
  std::ofstream(w.profile, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  fw::ScriptedServices::Install();

  XYZColor red, green, blue, white;
  (void)ICCSupport::MV02_Read(fw::FolderItem(w.profile), red, green, blue, white);

  fw::XmlDocument record;
  fw::XmlNode root = record.AppendChild(record.CreateElement("Record"));
  ShareInfoLocal::AddTavrelTune(record, root, w.display);
  try {
    (void)fw::XmlDocument::Parse(record.ToString());
  } catch (const fw::XMLException&) {
    std::abort();
  }
  return 0;
}
