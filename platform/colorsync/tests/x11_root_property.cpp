/*
 * Opens a connection to the named X server for this one read, fetches the root-window property and
 * copies its bytes out before Xlib's buffer is freed and the connection closed; another type or
 * format gives an empty result.
 */
#include "x11_root_property.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace colorsync::testing {

std::vector<uint8_t> RootProperty(const std::string& display, const char* name) {
  std::vector<uint8_t> out;
  ::Display* dpy = XOpenDisplay(display.c_str());
  if (!dpy) return out;
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(dpy, DefaultRootWindow(dpy), XInternAtom(dpy, name, False), 0, 1 << 24, False,
                         AnyPropertyType, &type, &format, &count, &after, &data) == Success &&
      data) {
    if (type == XA_CARDINAL && format == 8) out.assign(data, data + count);
    XFree(data);
  }
  XCloseDisplay(dpy);
  return out;
}

}  // namespace colorsync::testing
