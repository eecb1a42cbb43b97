#include "dialogs/DefaultPlace.h"

#include "fw/application.h"
#include "fw/screens.h"

#include <vector>

namespace dialogs_internal {
namespace {

void CentreIn(fw::Window& window, const fw::Rect& area) {
  window.SetBounds(fw::Rect{area.left + (area.width - window.Width()) / 2, area.top + (area.height - window.Height()) / 2,
                            window.Width(), window.Height()});
}

}  // namespace

// Each reads the screen list once, so a display that goes in between is never
// asked for; with no display attached the window stays where it is.
void CentreOnMainScreen(fw::Window& window) {
  const std::vector<fw::Screen> screens = fw::Screens();
  if (screens.empty()) return;
  CentreIn(window, screens.front().available);
}

void CentreOnParentScreen(fw::Window& window) {
  fw::Application* app = fw::Application::Current();
  fw::Window* parent = app ? app->FrontWindow() : nullptr;
  const uint32_t display = parent && parent != &window ? parent->DisplayID() : 0;
  const std::vector<fw::Screen> screens = fw::Screens();
  if (screens.empty()) return;
  const fw::Screen* screen = &screens.front();
  for (const fw::Screen& s : screens)
    if (display != 0 && s.displayID == display) screen = &s;
  CentreIn(window, screen->available);
}

void CentreOverParent(fw::Window& window) {
  fw::Application* app = fw::Application::Current();
  fw::Window* parent = app ? app->FrontWindow() : nullptr;
  if (!parent || parent == &window) {
    CentreOnMainScreen(window);
    return;
  }
  CentreIn(window, parent->Bounds());
}

}  // namespace dialogs_internal
