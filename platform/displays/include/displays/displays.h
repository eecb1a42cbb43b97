// Display services: the active display list, identification and the video
// lookup ("transfer") tables of each display.
//
// Two backends stand behind these calls: the virtual displays of
// platform/sim (chosen when TAVREL_SIMULATION names a description file) and
// X11 RandR (outputs, EDID property, CRTC gamma). Callers never see which.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace displays {

using DisplayID = uint32_t;  // 0 means "no display"

// Results of the calls below. 0 is success.
enum Error : int32_t {
  kSuccess = 0,
  kFailure = 1000,          // the backend could not do it
  kIllegalArgument = 1001,  // unknown display, bad size, null pointer
  kNotImplemented = 1006,   // the backend has no such facility
};

constexpr size_t kMaxDisplays = 64;

struct Rect {
  double x = 0, y = 0, width = 0, height = 0;  // global desktop points
};

struct DisplayInfo {
  DisplayID id = 0;            // stable across runs
  std::string uuid;            // canonical 8-4-4-4-12, upper case
  uint32_t unitNumber = 0;
  Rect bounds;
  int depth = 24;              // bits per pixel of the desktop
  double scaleFactor = 1.0;    // device pixels per point
  bool isMain = false;
  bool builtIn = false;        // eDP / LVDS / DSI panel
  std::vector<uint8_t> edid;   // raw EDID, may be empty
  std::string productName;     // EDID descriptor 0xFC, else empty
  std::string localizedName;   // the name a user sees for the screen
  uint32_t vendorNumber = 0;   // EDID bytes 8-9, big-endian
  uint32_t productNumber = 0;  // EDID bytes 10-11, little-endian
  uint32_t serialNumber = 0;   // EDID bytes 12-15, little-endian
  std::string serialText;      // EDID descriptor 0xFF, else empty
  std::string connector;       // e.g. "HDMI-1", "eDP-1", "SIM-1"
  int widthMm = 0;             // physical size of the panel; 0 when unknown
  int heightMm = 0;
};

// Per-channel formula of a transfer curve: value = min + (max - min) * x^gamma.
struct FormulaChannel {
  float min = 0.0f, max = 1.0f, gamma = 1.0f;
};

// --- the active display list ------------------------------------------------

// All active displays, the main display first, at most kMaxDisplays.
std::vector<DisplayInfo> ActiveDisplays();
DisplayID MainDisplayID();                    // 0 when there is no display
bool GetDisplayInfo(DisplayID id, DisplayInfo* out);

// UUID text <-> id. Unknown values give "" / 0.
std::string UUIDForDisplayID(DisplayID id);
DisplayID DisplayIDForUUID(const std::string& uuid);

// --- transfer tables ----------------------------------------------------------

// Entries per channel that the display's table holds (256 or 1024); 0 when
// the display is unknown.
uint32_t TransferTableCapacity(DisplayID id);

// Loads three tables of `count` entries each (values 0...1). Any count from 2
// up is accepted and resampled to the display's capacity.
int32_t SetTransferByTable(DisplayID id, uint32_t count, const float* red,
                           const float* green, const float* blue);

// Reads up to `capacity` entries per channel into the arrays; `*count` gets the
// number of entries filled (the display's capacity, or `capacity` if smaller,
// in which case the table is resampled down).
int32_t GetTransferByTable(DisplayID id, uint32_t capacity, float* red,
                           float* green, float* blue, uint32_t* count);

// Loads a formula per channel (red, green, blue).
int32_t SetTransferByFormula(DisplayID id, const std::array<FormulaChannel, 3>& rgb);

// Restores every display's identity table.
void RestoreIdentityTables();

// --- changes of the display list ---------------------------------------------------

// `observer` is called after displays were attached, removed or resized (on
// the thread that noticed the change: the one changing the virtual hardware,
// or the one calling PollChanges). Gives a token for RemoveChangeObserver.
int AddChangeObserver(std::function<void()> observer);
void RemoveChangeObserver(int token);
// Lets the backend look for changes (X11: reads the pending RandR events). The
// event loop calls this now and then; the virtual backend reports changes as
// they happen.
void PollChanges();

// --- backends -------------------------------------------------------------------

class Backend {
 public:
  virtual ~Backend() = default;
  virtual std::vector<DisplayInfo> List() = 0;
  virtual uint32_t Capacity(DisplayID id) = 0;
  virtual int32_t Load(DisplayID id, const std::vector<float>& r,
                       const std::vector<float>& g, const std::vector<float>& b) = 0;
  virtual int32_t Read(DisplayID id, std::vector<float>* r, std::vector<float>* g,
                       std::vector<float>* b) = 0;
  // Load and Read work on exactly Capacity(id) entries per channel.

  // The backend calls `onChange` after displays were attached, removed or
  // resized. Default: it never does.
  virtual void Watch(std::function<void()> onChange) { (void)onChange; }
  // Looks for changes now (see PollChanges). Default: nothing.
  virtual void Poll() {}
};

// The backend in use: chosen on first use (sim description, else X11 RandR,
// else a backend with no displays).
Backend& CurrentBackend();
// Tests replace the backend; nullptr returns to automatic choice.
void SetBackendForTesting(std::unique_ptr<Backend> backend);

// The virtual displays of the active sim description.
std::unique_ptr<Backend> MakeVirtualBackend();
// X11 RandR on $DISPLAY; nullptr when no X server with RandR 1.2 is reachable.
std::unique_ptr<Backend> MakeX11Backend();

}  // namespace displays
