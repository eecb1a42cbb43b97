#include "globals/AppServices.h"

#include <cmath>
#include <vector>

#include "fw/application.h"
#include "fw/screens.h"
#include "fw/thread.h"
#include "fw/window.h"

namespace Globals {

std::optional<fw::Rect> AreaOfScreenOrMain(int screenIndex, ScreenArea area) {
  // One reading of the list: a display that goes between a count and an
  // index is never asked for.
  const std::vector<fw::Screen> screens = fw::Screens();
  if (screens.empty()) {
    // No display attached: a real display server's own work area, if any.
    const fw::Rect work = fw::MainScreenWorkArea();
    if (work.width <= 0 || work.height <= 0) return std::nullopt;
    return work;
  }
  const bool attached = screenIndex >= 0 && screenIndex < static_cast<int>(screens.size());
  // A window for a screen that is not there (its display unplugged) goes
  // where a window manager would put a new window: into the main screen's
  // work area, whichever area it asked for.
  if (!attached) return fw::MainScreenWorkArea();
  const fw::Screen& screen = screens[screenIndex];
  if (area == ScreenArea::kWhole) return screen.bounds;
  // The main screen's free area is the desktop's work area, its panels'
  // struts left out also where the displays lie on a real server's screens.
  return screenIndex == 0 ? fw::MainScreenWorkArea() : screen.available;
}

void CentreOnScreen(fw::Window& window, int width, int height, ScreenArea area, double verticalShare,
                    int screenIndex) {
  const std::optional<fw::Rect> r = AreaOfScreenOrMain(screenIndex, area);
  if (!r) {
    // No display attached (the last one unplugged): the window stays where it is.
    if (window.Width() != width) window.SetWidth(width);
    if (window.Height() != height) window.SetHeight(height);
    return;
  }
  window.SetBounds(fw::Rect{r->left + static_cast<int>(std::trunc((r->width - width) * 0.5)),
                            r->top + static_cast<int>(std::trunc((r->height - height) * verticalShare)), width,
                            height});
}

void DoCenterOnMainScreen(fw::Window& window, bool verticallyCentred) {
  CentreOnScreen(window, window.Width(), window.Height(), ScreenArea::kWhole, verticallyCentred ? 0.5 : 0.25);
}

void DoActivate() {
  fw::Application* application = fw::Application::Current();
  if (fw::Window* front = application ? application->FrontWindow() : nullptr) front->Show();
}

bool UtilityRunning() { return fw::NamedLock::HeldElsewhere(kUtilityBusyLock); }

std::optional<fw::FolderItem> ResourcesFolder() {
  static std::optional<fw::FolderItem> cached;
  if (cached && cached->Exists()) return cached;
  const fw::FolderItem data = fw::GetSpecialFolder(fw::SpecialFolder::Resources);
  if (!data.IsValid()) return std::nullopt;
  cached = data.Child("Support").Child("Resources");
  return cached;
}

}  // namespace Globals
