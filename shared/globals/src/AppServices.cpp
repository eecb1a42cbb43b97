#include "globals/AppServices.h"

#include <cmath>

#include "fw/screens.h"
#include "fw/thread.h"
#include "fw/window.h"

namespace Globals {

void DoCenterOnMainScreen(fw::Window& window, bool verticallyCentred) {
  // No display attached (the last one unplugged): the window stays where it is.
  if (fw::ScreenCount() == 0) return;
  const fw::Rect screen = fw::ScreenAt(0).bounds;
  const double f = verticallyCentred ? 0.5 : 0.25;
  window.SetTop(screen.top + static_cast<int>(std::trunc((screen.height - window.Height()) * f)));
  window.SetLeft(screen.left + static_cast<int>(std::trunc((screen.width - window.Width()) * 0.5)));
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
