#include "x11_profile.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <cstdlib>

namespace colorsync::detail {

namespace {

// The index of the monitor that shows the output with this name; -1 when the
// server has no such output.
int MonitorIndexOfOutput(Display* dpy, Window root, const std::string& name) {
  int event = 0, error = 0, major = 0, minor = 0;
  if (!XRRQueryExtension(dpy, &event, &error) || !XRRQueryVersion(dpy, &major, &minor) ||
      major < 1 || (major == 1 && minor < 5))
    return -1;
  XRRScreenResources* resources = XRRGetScreenResourcesCurrent(dpy, root);
  if (!resources) return -1;
  int count = 0;
  XRRMonitorInfo* monitors = XRRGetMonitors(dpy, root, True, &count);
  int found = -1;
  for (int m = 0; monitors && m < count && found < 0; ++m) {
    for (int o = 0; o < monitors[m].noutput && found < 0; ++o) {
      XRROutputInfo* info = XRRGetOutputInfo(dpy, resources, monitors[m].outputs[o]);
      if (info && info->name && name == std::string(info->name, static_cast<size_t>(info->nameLen)))
        found = m;
      if (info) XRRFreeOutputInfo(info);
    }
  }
  if (monitors) XRRFreeMonitors(monitors);
  XRRFreeScreenResources(resources);
  return found;
}

// Xlib's default handler ends the process on any protocol error (a property
// larger than the server takes, say); while we talk to the server, errors are
// ignored instead.
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

}  // namespace

std::string X11ProfileAtomName(int monitorIndex) {
  return monitorIndex <= 0 ? std::string("_ICC_PROFILE")
                           : "_ICC_PROFILE_" + std::to_string(monitorIndex);
}

void PublishX11Profile(const displays::DisplayInfo& display, const std::vector<uint8_t>& bytes) {
  const char* name = std::getenv("DISPLAY");
  if (name == nullptr || name[0] == '\0' || display.connector.empty()) return;
  Display* dpy = XOpenDisplay(name);
  if (!dpy) return;
  auto previous = XSetErrorHandler(IgnoreXError);
  const Window root = DefaultRootWindow(dpy);
  const int index = MonitorIndexOfOutput(dpy, root, display.connector);
  if (index >= 0) {
    const Atom atom = XInternAtom(dpy, X11ProfileAtomName(index).c_str(), False);
    XChangeProperty(dpy, root, atom, XA_CARDINAL, 8, PropModeReplace, bytes.data(),
                    static_cast<int>(bytes.size()));
    XSync(dpy, False);
  }
  XCloseDisplay(dpy);
  XSetErrorHandler(previous);
}

}  // namespace colorsync::detail
