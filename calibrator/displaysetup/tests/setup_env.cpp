/*
 * Turns a list of screens into the JSON that the simulated displays are made from, and runs a test
 * world on it. SetUp starts with one nameless display, and UseDisplays later swaps in others
 * through the same Description text. The world made in SetUp backs the other fixture methods, so a
 * derived fixture has to call SetUp before using them.
 */
#include "setup_env.h"

#include <cstdint>
#include <cstdio>

#include "globals/Globals.h"

namespace setup_env {
namespace {

std::string Quoted(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') out.push_back('\\');
    if (static_cast<unsigned char>(c) < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", c);
      out += buf;
      continue;
    }
    out.push_back(c);
  }
  return out + "\"";
}

// A base block in hex with the vendor code, product and serial and no text
// descriptor at all: a monitor without a name.
std::string EdidWithoutName(const std::string& vendor, int product, int serial) {
  uint8_t e[128] = {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00};
  // Packs three capital letters, A = 1, into five bits each: DEL is 4, 5, 12, giving 0x10AC. It is
  // stored high byte first, unlike the product code after it.
  const int code = ((vendor[0] - 'A' + 1) << 10) | ((vendor[1] - 'A' + 1) << 5) | (vendor[2] - 'A' + 1);
  e[8] = static_cast<uint8_t>(code >> 8);
  e[9] = static_cast<uint8_t>(code & 0xFF);
  e[10] = static_cast<uint8_t>(product & 0xFF);
  e[11] = static_cast<uint8_t>(product >> 8);
  e[12] = static_cast<uint8_t>(serial & 0xFF);
  e[18] = 1;
  e[19] = 4;
  int sum = 0;
  for (int i = 0; i < 127; ++i) sum += e[i];
  // Makes all 128 bytes add up to a multiple of 256: a sum of 515 needs 253. The outer remainder
  // turns 256 into 0 when the sum already fits.
  e[127] = static_cast<uint8_t>((256 - sum % 256) % 256);
  std::string hex;
  char buf[3];
  for (uint8_t b : e) {
    std::snprintf(buf, sizeof buf, "%02X", b);
    hex += buf;
  }
  return hex;
}

}  // namespace

std::string Description(const std::vector<Screen>& screens) {
  std::string out = "{\"displays\": [";
  for (size_t i = 0; i < screens.size(); ++i) {
    const Screen& s = screens[i];
    if (i) out += ",";
    out += "{\"id\": " + std::to_string(s.id) + ", \"connector\": \"SIM-" + std::to_string(s.id) + "\"";
    if (i == 0) out += ", \"main\": true";
    if (!s.screenName.empty()) out += ", \"name\": " + Quoted(s.screenName);
    out += ", \"bounds\": {\"x\": " + std::to_string(s.x) + ", \"y\": " + std::to_string(s.y) +
           ", \"width\": " + std::to_string(s.width) + ", \"height\": " + std::to_string(s.height) + "}";
    // Both forms carry the same product and serial, so id 2 is product 102, serial 2 either way,
    // and screens of one vendor stay distinct.
    if (s.edidName.empty()) {
      out += ", \"edid\": \"" + EdidWithoutName(s.vendor, 100 + s.id, s.id) + "\"";
    } else {
      out += ", \"edid\": {\"vendor\": " + Quoted(s.vendor) + ", \"product\": " + std::to_string(100 + s.id) +
             ", \"serial\": " + std::to_string(s.id) + ", \"name\": " + Quoted(s.edidName) + "}";
    }
    out += ", \"model\": {\"black\": 0.3, \"peak\": 180, \"response\": {\"gamma\": 2.2}}}";
  }
  return out + "]}";
}

void SetupTest::SetUp() {
  world_ = std::make_unique<test_world::World>(test_world::Options{
      .description = Description({{1, "DEL", "", "", 0, 0, 1920, 1080}}),
      .machine = true,
      .records = true,
      .firstDisplay = true});
  dir_ = world_->Folder();
  services_ = world_->ServicesPointer();
}

void SetupTest::TearDown() { world_.reset(); }

void SetupTest::UseDisplays(const std::vector<Screen>& screens) { world_->UseDescription(Description(screens)); }

void SetupTest::SetModelIdentifier(const std::string& model) const {
  world_->PutSystemFile("sys/class/dmi/id/product_name", model + "\n");
}

plugins::Lumtra SetupTest::Display(int position) const {
  plugins::Lumtra gamma = Globals::gGammaTracker.GetFirstGammaObject();
  // Position 0 is the first display. The walk stops at a nil object instead of asking for its
  // successor, so a position past the end returns nil.
  for (int i = 0; i < position && !gamma.IsNil(); ++i) gamma = Globals::gGammaTracker.GetNextGammaObject(gamma);
  return gamma;
}

std::vector<std::string> SetupTest::TakeMessages() { return world_->TakeMessages(); }

std::string SetupTest::RecordFolderPath() const { return dir_ + "/config/Morvaleen/Tavrel X2/DisplayInformation"; }

}  // namespace setup_env
