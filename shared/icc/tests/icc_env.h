// The world of the profile, lookup-table and tuning tests: the test world
// (test_world/world.h: a folder of its own with the XDG folders, so the
// user's profile folder and the device-profile store are the test's own,
// scripted services, an application object that counts beeps) on virtual
// displays of a sim description, the two plugin libraries loaded as the
// applications load them, and a callback object answering the texts a saved
// profile needs.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "colorsync/icc.h"
#include "colour/types.h"
#include "fw/services.h"
#include "globals/AppInterface.h"
#include "globals/PluginClasses.h"
#include "test_world/world.h"

namespace icc_test {

struct DisplaySpec {
  uint32_t id = 1;
  uint32_t capacity = 256;
  std::string json;  // more keys of the display entry, e.g. R"("builtIn": true)"
};

class World {
 public:
  // Displays side by side (800 × 600 each, the first main). By default one
  // display of 256 entries and one of 1024. With `application`, the
  // program's offscreen application too (and its modal windows checked).
  explicit World(std::vector<DisplaySpec> displays = {{1, 256, ""}, {2, 1024, ""}}, bool application = false);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  const std::string& folder() const { return world_.Folder(); }
  std::string profileFolder() const { return folder() + "/data/icc"; }
  fw::ScriptedServices& services() { return world_.Services(); }
  // The texts of the message boxes shown so far.
  std::vector<std::string> Messages() const;
  int beeps() const;
  // The errors the calibration library reported through the callback
  // object: "message (code)" or "#text-number (code)".
  std::vector<std::string> LibraryReports() const;

  // The calibration object of a display (loads the libraries on first use).
  plugins::Lumtra Display(uint32_t id);

 private:
  test_world::World world_;
  plugins::LumtraTracker tracker_;
  plugin::Ref host_;
};

// --- profiles ---------------------------------------------------------------------

colorsync::Signature Sig(const char (&code)[5]);

// A display-class profile with a white point and the given tags.
colorsync::Profile DisplayProfile(const std::map<std::string, std::vector<uint8_t>>& tags);
// DisplayProfile with a version-2 description tag holding `name`.
colorsync::Profile NamedDisplayProfile(const std::string& name);
// Writes the profile into the user's profile folder under name and makes it
// the display's current profile in the store (no assignment, so a profile
// the display would refuse can be current too). Returns the path.
std::string Install(const colorsync::Profile& profile, uint32_t displayID, const std::string& name);
std::string InstallBytes(const std::vector<uint8_t>& bytes, uint32_t displayID, const std::string& name);

// The "MV02" text of a profile whose red, green and blue lie at these
// chromaticities (luminance 20, 70, 10) and whose white is their sum.
std::string Uncorrected(const Types::xyColor& red, const Types::xyColor& green, const Types::xyColor& blue);
// An sRGB display's.
std::string UncorrectedSRGB();
// Writes a display profile into the user's profile folder under the file
// name, with an "MV02" tag of that text unless none is given; current makes
// it display 1's current profile. Returns its path.
std::string WriteProfile(const std::string& fileName, const std::optional<std::string>& mv02, bool current = false);

// vcgt table tags: header fields as given, then `data` bytes.
std::vector<uint8_t> VcgtTable(uint16_t channels, uint16_t count, uint16_t entrySize, std::vector<uint8_t> data);
// An 8-bit 3-channel table with entry i of channel c = f(c, i).
std::vector<uint8_t> Vcgt8(uint32_t (*f)(int channel, int i));
// A 16-bit 3-channel table of count entries, entry i of channel c = f(c, i).
std::vector<uint8_t> Vcgt16(uint16_t count, uint32_t (*f)(int channel, int i));
// A formula tag: gamma, min, max per channel as s15Fixed16.
std::vector<uint8_t> VcgtFormula(double gamma, double min, double max);

std::vector<uint8_t> ReadFile(const std::string& path);

// Files in the folder, sorted.
std::vector<std::string> FileNames(const std::string& folder);
// The display's loaded table, channel c, as the display services give it.
std::vector<float> Loaded(uint32_t displayID, int channel);

}  // namespace icc_test
