// The main screen's work area, also where the virtual displays are laid onto
// the screens of a real display server: there the server's desktop knows
// its panels, the virtual displays do not.
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

#include "fw/screens.h"
#include "ui_internal.h"

namespace fw {

Rect MainScreenWorkArea() {
  const std::vector<Screen> screens = Screens();
  if (screens.empty()) {
    // No display attached (the last one unplugged): on a real display
    // server its primary screen is still there, where desktop and server
    // coordinates agree, and its panels' struts still hold.
    QScreen* primary = detail::LaysDisplaysOntoServerScreens() ? QGuiApplication::primaryScreen() : nullptr;
    if (!primary || primary->availableGeometry().isEmpty()) return Rect{};
    const QRect free = primary->availableGeometry();
    return Rect{free.x(), free.y(), free.width(), free.height()};
  }
  const Screen& main = screens.front();
  if (!detail::LaysDisplaysOntoServerScreens()) return main.available;
  QScreen* onto = detail::QScreenForDisplay(main.displayID);
  if (!onto) return main.available;
  const QRect area = onto->geometry(), free = onto->availableGeometry();
  if (free.isEmpty()) return main.available;
  // The display lies on the server screen from the screen's top-left
  // corner: the free area moved into the display's coordinates, and kept
  // inside the display.
  const int left = std::max(main.bounds.left, main.bounds.left + free.x() - area.x());
  const int top = std::max(main.bounds.top, main.bounds.top + free.y() - area.y());
  const int right = std::min(main.bounds.Right(), main.bounds.left + free.x() - area.x() + free.width());
  const int bottom = std::min(main.bounds.Bottom(), main.bounds.top + free.y() - area.y() + free.height());
  if (right <= left || bottom <= top) return main.available;
  return Rect{left, top, right - left, bottom - top};
}

}  // namespace fw
