#include "overview_env.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <vector>

#include "fw/controls.h"
#include "fw/ui_testing.h"
#include "icc/ICCSupport.h"
#include "icc_env.h"

namespace overview_test {

std::string Description(double scale) {
  char text[1200];
  std::snprintf(text, sizeof text, R"({ "displays": [
  { "id": 1, "connector": "SIM-1", "main": true, "bounds": { "x": 0, "y": 0, "width": 1920, "height": 1080 },
    "scale": %g, "capacity": 256,
    "edid": { "vendor": "TVR", "product": 4097, "serial": 1001, "name": "Tavrel Sim 24", "widthCm": 53, "heightCm": 30 },
    "model": { "primaries": { "red": [0.640, 0.330], "green": [0.300, 0.600], "blue": [0.150, 0.060] },
               "white": [0.3127, 0.3290], "black": 0.25, "peak": 160, "response": { "gamma": 2.2 },
               "noise": { "sigma": 0.001, "seed": 7 } } } ],
  "colorimeters": [ { "kind": "H", "serial": "00000001", "display": 1 } ],
  "room": { "lux": 120 } })",
                scale);
  return text;
}

namespace {

XYZColor At(const Types::xyColor& c, double Y) { return {c.x / c.y * Y, Y, (1 - c.x - c.y) / c.y * Y}; }

}  // namespace

std::string Uncorrected(const Types::xyColor& red, const Types::xyColor& green, const Types::xyColor& blue) {
  const XYZColor r = At(red, 20), g = At(green, 70), b = At(blue, 10);
  const XYZColor w{r.X + g.X + b.X, r.Y + g.Y + b.Y, r.Z + g.Z + b.Z};
  using ICCSupport::XYZ2Str;
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Uncorrected><R>" + XYZ2Str(r) + "</R><G>" + XYZ2Str(g) +
         "</G><B>" + XYZ2Str(b) + "</B><W>" + XYZ2Str(w) + "</W></Uncorrected>";
}

std::string UncorrectedSRGB() { return Uncorrected({0.64, 0.33}, {0.30, 0.60}, {0.15, 0.06}); }

std::string WriteProfile(const std::string& fileName, const std::optional<std::string>& mv02, bool current) {
  std::map<std::string, std::vector<uint8_t>> tags;
  if (mv02) tags["MV02"] = ICCSupport::MakeTextTypeTag(*mv02);
  const colorsync::Profile profile = icc_test::DisplayProfile(tags);
  if (current) return icc_test::Install(profile, 1, fileName);
  const std::string folder = std::string(std::getenv("XDG_DATA_HOME")) + "/icc";
  std::filesystem::create_directories(folder);
  const std::string path = folder + "/" + fileName;
  const std::vector<uint8_t> bytes = profile.Serialize();
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                               static_cast<std::streamsize>(bytes.size()));
  return path;
}

void PanelTest::SetUp() {
  world = std::make_unique<test_world::World>(
      test_world::Options{.description = Description(Scale()), .plugins = true, .tracker = true});
  ASSERT_TRUE(world->ok());
}

void PanelTest::TearDown() {
  if (host) host->Close();
  fw::testing::ProcessEvents();
  host.reset();
  world.reset();
}

overviewCompare& PanelTest::MakePanel() {
  host = fw::NewWindow<TavrelUI::OmbrixWindow>();
  host->SetBounds(fw::Rect{100, 100, overviewCompare::kWidth, overviewCompare::kHeight});
  host->Show();
  fw::testing::ProcessEvents();
  auto made = std::make_unique<overviewCompare>();
  panel = made.get();
  fw::EmbedWithin(std::move(made), *host, "profileCompare", 0, 0, overviewCompare::kWidth, overviewCompare::kHeight);
  fw::testing::ProcessEvents();
  return *panel;
}

}  // namespace overview_test
