#include "globals/Placement.h"

#include <cmath>
#include <optional>

#include "devicesupport/DeviceSupport.h"
#include "fw/exceptions.h"
#include "fw/screens.h"
#include "fw/window.h"
#include "globals/AppInterface.h"
#include "globals/AppServices.h"
#include "globals/Globals.h"
#include "globals/PlacementRules.h"

namespace Utils {
namespace {

// Raised for the whole of a placement routine, lowered on every way out.
class Positioning {
 public:
  Positioning() { gPositioning = true; }
  ~Positioning() { gPositioning = false; }
};

// The screen of a display id; id 0 is the main screen when `zeroIsMain`.
std::optional<placement::Rect> ScreenOf(uint32_t displayID, bool zeroIsMain) {
  int index = displayID == 0 ? (zeroIsMain ? 0 : -1) : fw::ScreenIndexForDisplay(displayID);
  if (index < 0 || index >= fw::ScreenCount()) return std::nullopt;
  fw::Rect b = fw::ScreenAt(index).bounds;
  return placement::Rect{b.left, b.top, b.width, b.height};
}

void Apply(fw::Window& window, const placement::Result& r) {
  if (!r.moved) return;
  window.SetTop(static_cast<int>(r.window.top));
  window.SetLeft(static_cast<int>(r.window.left));
  if (r.window.width != window.Width()) window.SetWidth(static_cast<int>(r.window.width));
  if (r.window.height != window.Height()) window.SetHeight(static_cast<int>(r.window.height));
  if (r.fullScreen) window.SetFullScreen(true);
}

// Whether the id is one of the calibration objects' displays (the current
// one too, which a list rebuilt after an unplug may no longer hold).
bool OfTheDisplayList(uint32_t displayID) {
  if (!Globals::gGamma.IsNil() && Globals::gGamma.GetMonitorHandle() == displayID) return true;
  const plugins::LumtraTracker& tracker = Globals::gGammaTracker;
  if (tracker.IsNil()) return false;
  for (int64_t i = 0; i < tracker.GetCount(); ++i) {
    const plugins::Lumtra display = tracker.GetGammaObject(i);
    if (!display.IsNil() && display.GetMonitorHandle() == displayID) return true;
  }
  return false;
}

void PlaceOn(fw::Window* window, uint32_t displayID, bool zeroIsMain, placement::Routine routine, int64_t mode) {
  if (!window) throw fw::NilObjectException("no window to place");
  std::optional<placement::Rect> screen = ScreenOf(displayID, zeroIsMain);
  // A display of the list that is not attached now (unplugged while a test
  // measured it): the window goes where the person can reach it, into the
  // main screen's work area (as every window centred on the main screen),
  // not where it happened to be made.
  if (!screen && displayID != 0 && OfTheDisplayList(displayID)) {
    if (const std::optional<fw::Rect> area = Globals::AreaOfScreenOrMain(0, Globals::ScreenArea::kFree))
      screen = placement::Rect{area->left, area->top, area->width, area->height};
  }
  if (!screen) return;
  const placement::Rect current{window->Left(), window->Top(), window->Width(), window->Height()};
  const placement::Rect main = ScreenOf(0, true).value_or(placement::Rect{});
  Apply(*window, placement::Place(placement::PlacementFor(routine, mode), *screen, current, main));
}

// Runs a placement; whatever it raises is dropped.
template <class F>
void Guarded(F f) noexcept {
  Positioning positioning;
  try {
    f();
  } catch (...) {
  }
}

}  // namespace

void PositionWindowOnThisDevice(fw::Window* window, uint32_t displayID, int64_t mode) {
  Guarded([&] { PlaceOn(window, displayID, true, placement::Routine::kThisDevice, mode); });
}

void PositionDesktopWindowOnThisDevice(fw::Window* window, uint32_t displayID, int64_t mode) {
  Guarded([&] { PlaceOn(window, displayID, true, placement::Routine::kDesktopThisDevice, mode); });
}

void PositionWindowOnCurrentDevice(fw::Window* window, int64_t mode) {
  Guarded([&] {
    const uint32_t displayID = Globals::gGamma.GetMonitorHandle();
    PlaceOn(window, displayID, false, placement::Routine::kCurrentDevice, mode);
  });
}

void PositionWindowOnCurrentDevice(fw::Window* window) {
  Guarded([&] {
    if (!window) throw fw::NilObjectException("no window to place");
    fw::Window* wizard = HasRunningApp() ? RunningApp().MainAppWindow() : nullptr;
    if (!wizard) return;
    const double h = window->Height(), w = window->Width();
    window->SetTop(static_cast<int>(std::trunc(wizard->Top() + (wizard->Height() - h) / 2)));
    window->SetLeft(static_cast<int>(std::trunc(wizard->Left() + (wizard->Width() - w) / 2)));
  });
}

bool WindowIsOnThisDevice(const fw::Window& window, uint32_t displayID) {
  STRUCTs::MyRect r;
  if (DeviceSupport::GetWorkingRect(displayID, r) != 0) return false;
  return r.left <= window.Left() && window.Left() <= r.right && r.top <= window.Top() && window.Top() <= r.bottom;
}

}  // namespace Utils
