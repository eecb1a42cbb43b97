// The virtual hardware: the active simulation description and the state of
// its displays, the sim clock, the screen-sampler seam, room light and what a
// sensor on a display measures.
//
// The description is chosen by the environment variable TAVREL_SIMULATION
// (a path to a JSON file); without it Enabled() is false and the platform
// layer uses the real backends. A bad description stops the program with a
// message naming the file, the place and the fault.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "sim/description.h"

namespace sim {

constexpr const char* kDescriptionVariable = "TAVREL_SIMULATION";

// --- the active description -------------------------------------------------------

// True when a description is in use (from the environment or set by a test).
bool Enabled();
// The description in use. Loads it from TAVREL_SIMULATION on first use; a
// bad file prints its fault to stderr and exits with status 2. Only valid
// while Enabled().
const Description& Active();

// Tests: use this description (the state starts afresh: clock 0, identity
// tables, controls as described).
void UseDescription(Description description);
void UseDescriptionFile(const std::string& path);  // throws DescriptionError
// Tests: forget the description and all state; the next use looks at the
// environment again.
void Reset();

// --- the sim clock ------------------------------------------------------------------

// Seconds of sim time since the description was taken into use.
double Now();
// Moves sim time forward (negative values are ignored) and runs every event
// of the description that falls due. Waits of the virtual hardware
// (integration times, USB time-outs) cost sim time, never real time.
void Advance(double seconds);

// The pacing the tests ask for: with TAVREL_SIM_PACING=driven (the test
// presets, sim_testing::Sandbox and the programs a test starts set it) the
// framework's waits jump sim time to their deadlines in every program, also
// in the run loop of a program that runs until it is quit (the applications,
// the tray utility, the notification helper). Without it such a run loop
// lets sim time pass with real time, as for a person at the display, so that
// the program idles between its periodic jobs (see fw/clock.h).
constexpr const char* kPacingVariable = "TAVREL_SIM_PACING";
// True when TAVREL_SIM_PACING is "driven"; read afresh on every call.
bool DrivenPacing();

// --- displays -------------------------------------------------------------------------

struct DisplayState {
  uint32_t id = 0;
  bool attached = true;
  Rect bounds;
  Controls controls;
  std::vector<float> red, green, blue;  // the loaded table, `capacity` entries each
};

// Ids of the attached displays, in description order.
std::vector<uint32_t> AttachedDisplays();
// The described display, or nullptr.
const DisplayDesc* FindDisplay(uint32_t id);
// The display's current state; false when it is unknown.
bool GetDisplayState(uint32_t id, DisplayState* out);

// Loads a table (exactly `capacity` entries per channel, kept as given).
// False when the display is unknown, not attached or the sizes differ.
bool SetTable(uint32_t id, const std::vector<float>& red, const std::vector<float>& green,
              const std::vector<float>& blue);

bool SetControls(uint32_t id, const Controls& controls);
bool AttachDisplay(uint32_t id);
bool RemoveDisplay(uint32_t id);
bool ResizeDisplay(uint32_t id, const Rect& bounds);

// Listeners hear of displays attached, removed or resized (by the calls above
// or by events of the description). They run on the thread that made the
// change, without sim locks held.
int AddDisplayListener(std::function<void()> listener);
void RemoveDisplayListener(int token);

// --- the screen-sampler seam ------------------------------------------------------------

struct Rgb8 {
  uint8_t r = 0, g = 0, b = 0;
};

// Reports the colour drawn at a point of a display (x, y in the display's own
// points, origin top left). The windowing layer registers its implementation;
// tests set one directly. Without a sampler every display shows black.
using ScreenSampler = std::function<Rgb8(uint32_t display, double x, double y)>;
void SetScreenSampler(ScreenSampler sampler);
// The sampler in use (empty when none): a test wraps it to see what each
// sensor reading was shown, and sets it back afterwards.
ScreenSampler CurrentScreenSampler();
Rgb8 SampleScreen(uint32_t display, double x, double y);

// --- measuring ----------------------------------------------------------------------------

struct Xyz {
  double X = 0, Y = 0, Z = 0;  // cd/m²
};

// The noise-free output of a display model for drives 0...1 per channel
// (after the transfer table), with the given controls.
Xyz ModelOutput(const DisplayDesc& display, const Controls& controls,
                const std::array<double, 3>& drive);

// What a sensor at (x, y) of the display measures: the drawn 8-bit colour
// there, through the loaded table and the physical model, the screen's
// uniformity at that point, with the display's noise and drift. A display that is unknown or not attached gives black 0.
Xyz MeasureAt(uint32_t display, double x, double y);

// A user moves the described colorimeter with this serial (the first one
// described with it) onto (x, y) of the display, in the display's own
// points: from now on it measures there. False (nothing moved) when no
// described colorimeter has that serial or the display is not described.
// A new description puts every colorimeter back where it is described.
bool MoveColorimeter(const std::string& serial, uint32_t display, double x, double y);

// The described colorimeters, in description order: where each sits now and
// whether it is plugged in.
struct ColorimeterState {
  std::string serial, kind;
  bool plugged = true;
  bool followsPatch = false;
  uint32_t display = 0;
  double x = 0, y = 0;  // in the display's own points
};
std::vector<ColorimeterState> Colorimeters();
// A user pulls the described colorimeter with this serial out of its port
// (false) or plugs it in again (true): while out it is gone from the bus.
// False when no described colorimeter has the serial.
bool PlugColorimeter(const std::string& serial, bool plugged);
// A cooperative user: while on, the colorimeter with this serial is moved
// onto the measuring patch whenever it measures and a patch is shown (as
// the patch locator finds it). False when no described colorimeter has the
// serial.
bool SetFollowPatch(const std::string& serial, bool on);

// Finds where the measuring patch is shown: the windowing layer registers
// it beside the screen sampler. Nothing when no patch is to be seen.
struct ScreenPoint {
  uint32_t display = 0;
  double x = 0, y = 0;  // in the display's own points
};
using PatchLocator = std::function<std::optional<ScreenPoint>()>;
void SetPatchLocator(PatchLocator locator);

// A user puts the computer to sleep (true: its displays go dark, every
// sensor reads black) or wakes it (false); every program of the session
// hears of the change (none when it already was so).
void SetAsleep(bool asleep);
bool Asleep();
// Listeners hear that the computer went to sleep (true) or woke (false),
// here or in another program of the shared world, on the thread that
// noticed, without sim locks held.
int AddSleepListener(std::function<void(bool asleep)> listener);
void RemoveSleepListener(int token);

// --- the session's shared world -----------------------------------------------------------
//
// The programs of one desktop session (one XDG_RUNTIME_DIR) that take the
// same description from TAVREL_SIMULATION share one world: the displays'
// tables, controls and attachment and the colorimeters' places and
// connection are kept in a file below XDG_RUNTIME_DIR/tavrel-sim, changed
// under a lock, so that a change by one is seen by all. It survives a
// program that dies and is cleared when the description changes or the last
// program ends. With TAVREL_SIM_WORLD=private (tests set it), or a
// description a test takes into use, the world is the program's own. Sim
// time, noise and the screen sampler stay each program's own.

// True when this program's world is the session's.
bool SharesWorld();

// The room light now, in lux: as the description has it over sim time, or
// as a user set it since.
double RoomLux();
// A user turns the room light to this level (lux, 0 or more).
void SetRoomLux(double lux);

// --- scripted dialogs ---------------------------------------------------------------------

// The scripted answer to a dialog with this message: the first answer whose
// `contains` text occurs in it, else the description's default ("" = none).
std::string DialogAnswerFor(const std::string& message);

}  // namespace sim
