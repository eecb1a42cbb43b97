// The simulation description: virtual displays, colorimeters, room light,
// events during a run and scripted dialog answers, read from a JSON file
// (platform/sim/README.md documents the format).
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace sim {

struct Xy {
  double x = 0, y = 0;
};

struct Rect {
  double x = 0, y = 0, width = 0, height = 0;
};

// The parts of a display's edges that the desktop's panels and docks take,
// in points; what is left is the display's work area.
struct Insets {
  double left = 0, top = 0, right = 0, bottom = 0;
};

// Native response of one channel: drive 0...1 -> relative luminance 0...1.
struct ChannelResponse {
  double gamma = 2.2;
  // When not empty: the response sampled at equally spaced drives from 0 to 1
  // (at least 2 values), linearly interpolated; replaces the gamma.
  std::vector<double> curve;
};

// How the screen's light varies over its face: relative luminance factors
// (1 = as the model says) and optional chromaticity offsets on a grid of
// rows (top to bottom) and columns (left to right). Each value belongs to the
// centre of its cell of the display divided into rows × columns equal cells;
// between the centres the values are interpolated bilinearly, beyond the
// outer centres the nearest ones hold. Empty: the screen is uniform.
struct Uniformity {
  std::vector<std::vector<double>> luminance;
  std::vector<std::vector<Xy>> xy;  // empty, or the grid's shape: offsets added to x and y
};

struct DisplayModel {
  Xy red{0.640, 0.330}, green{0.300, 0.600}, blue{0.150, 0.060};
  Xy white{0.3127, 0.3290};
  double black = 0.2;   // cd/m², added to every reading (chromaticity of white)
  double peak = 120.0;  // cd/m² of full white above the black level
  std::array<ChannelResponse, 3> response;
  // Channel interaction: each channel's output drops by this fraction of the
  // mean output of the other two. 0 (the default) is off.
  double interaction = 0.0;
  double noiseSigma = 0.0;  // relative standard deviation of X, Y and Z
  uint64_t noiseSeed = 1;
  double driftPerHour = 0.0;  // relative luminance change per hour of sim time
  Uniformity uniformity;
};

// The display's own controls, as a person turns them.
struct Controls {
  double brightness = 100;  // percent; scales peak and black level
  double contrast = 100;    // percent; scales peak only
  std::array<double, 3> gains{100, 100, 100};  // percent, per channel drive
  std::string preset;       // name of an entry of DisplayDesc::presets, or ""
};

// A change of some controls; the others keep their values.
struct ControlsChange {
  std::optional<double> brightness, contrast;
  std::optional<std::array<double, 3>> gains;
  std::optional<std::string> preset;
  void ApplyTo(Controls& controls) const;
};

// A preset of the display's menu: it may set its own white point and gains.
struct Preset {
  std::optional<Xy> white;
  std::optional<std::array<double, 3>> gains;
};

// EDID fields from which a base block is built when no raw EDID is given.
struct EdidFields {
  std::string vendor = "TVR";  // three letters A-Z
  uint16_t product = 0;
  uint32_t serial = 0;
  std::string name;            // descriptor 0xFC, at most 13 characters
  std::string serialText;      // descriptor 0xFF, at most 13 characters
  int week = 1;
  int year = 2024;
  double widthCm = 0, heightCm = 0;
};

struct DisplayDesc {
  uint32_t id = 0;
  std::string uuid;       // "" = derived by the display services
  std::string connector;  // default "SIM-<n>"
  bool main = false;
  bool builtIn = false;
  bool attached = true;   // false: attached later by an event
  uint32_t unit = 0;
  Rect bounds;
  Insets workArea;  // the desktop's panels along the edges
  double scale = 1.0;
  int depth = 24;
  uint32_t capacity = 256;  // 256 or 1024
  int widthMm = 0;          // physical size; 0 = from the EDID
  int heightMm = 0;
  std::string name;         // localised screen name, "" = from the EDID
  std::vector<uint8_t> edid;             // raw bytes, when given as hex
  std::optional<EdidFields> edidFields;  // when given as fields
  DisplayModel model;
  Controls controls;
  std::map<std::string, Preset> presets;
  std::string place;  // "displays[0]", for messages
};

// A colorimeter: the common keys; the keys of its kind stay in `specific` and
// are read by the kind's factory.
struct ColorimeterDesc {
  std::string kind;
  std::string serial;
  uint32_t display = 0;  // the display it sits on
  double x = 0, y = 0;   // where, in the display's own points (default centre)
  nlohmann::json specific = nlohmann::json::object();
  std::string place;     // "colorimeters[0]"
};

struct LuxPoint {
  double at = 0;  // sim seconds
  double lux = 0;
};

struct RoomLight {
  double lux = 100;
  std::vector<LuxPoint> schedule;  // when not empty: interpolated over sim time
};

// A change during a run, at a sim time.
struct Event {
  enum class Action { kAttach, kRemove, kResize, kControls };
  double at = 0;
  uint32_t display = 0;
  Action action = Action::kControls;
  Rect bounds;              // kResize
  ControlsChange controls;  // kControls
  std::string place;
};

struct DialogAnswer {
  std::string contains;  // matched against the dialog's message text
  std::string answer;    // the button (or text) the scripted user gives
};

struct Dialogs {
  std::vector<DialogAnswer> answers;  // first match wins
  std::string fallback;               // "default": answer when nothing matches
  std::string transcript;             // absolute path, "" = none
};

struct Description {
  std::string file;  // absolute path of the description, "" for in-memory text
  std::vector<DisplayDesc> displays;
  std::vector<ColorimeterDesc> colorimeters;
  RoomLight room;
  std::vector<Event> events;  // sorted by time
  Dialogs dialogs;
  std::string usbTrace;  // absolute path, "" = no trace
  std::string settings;  // deployment settings file to use, absolute; "" = the installed one
  // Host names (lower case) the programs' lookups answer from here: an
  // address, or kHeldLookup for a lookup that never answers. Other names go
  // to the system's resolver.
  std::map<std::string, std::string> hosts;
};

constexpr const char* kHeldLookup = "held";

// Reads a description. Relative paths in it (transcript, trace) are taken
// from the description's folder. Throws DescriptionError naming the file, the
// place and the fault.
Description LoadDescriptionFile(const std::string& path);
// The same from text; `name` stands for the file in messages, `folder`
// resolves relative paths.
Description ParseDescription(const std::string& text, const std::string& name,
                             const std::string& folder);

}  // namespace sim
