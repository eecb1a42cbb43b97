#include "dialogs/DefaultPlace.h"

#include "fw/application.h"
#include "fw/screens.h"

namespace dialogs_internal {
namespace {

void CentreIn(fw::Window& window, const fw::Rect& area) {
  window.SetBounds(fw::Rect{area.left + (area.width - window.Width()) / 2, area.top + (area.height - window.Height()) / 2,
                            window.Width(), window.Height()});
}

}  // namespace

void CentreOnMainScreen(fw::Window& window) {
  if (fw::ScreenCount() == 0) return;
  CentreIn(window, fw::ScreenAt(0).available);
}

void CentreOnParentScreen(fw::Window& window) {
  if (fw::ScreenCount() == 0) return;
  fw::Application* app = fw::Application::Current();
  fw::Window* parent = app ? app->FrontWindow() : nullptr;
  const uint32_t display = parent && parent != &window ? parent->DisplayID() : 0;
  CentreIn(window, fw::ScreenForDisplayOrMain(display).available);
}

}  // namespace dialogs_internal
