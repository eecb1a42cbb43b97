// The X11 screensaver: every declaration of activity resets its idle timer
// (and with it the power-saving timers of the server).
#include <X11/Xlib.h>

#include <mutex>

#include "power/power.h"

namespace power {
namespace {

class X11Backend : public Backend {
 public:
  explicit X11Backend(Display* dpy) : dpy_(dpy) {}
  ~X11Backend() override { XCloseDisplay(dpy_); }

  std::optional<uint32_t> Inhibit(const std::string&, const std::string&) override {
    SimulateUserActivity();
    return 0u;
  }
  void UnInhibit(uint32_t) override {}
  void SimulateUserActivity() override {
    std::lock_guard<std::mutex> lock(mutex_);
    XResetScreenSaver(dpy_);
    XFlush(dpy_);
  }

 private:
  Display* dpy_;
  std::mutex mutex_;
};

}  // namespace

std::unique_ptr<Backend> MakeX11Backend() {
  Display* dpy = XOpenDisplay(nullptr);
  if (!dpy) return nullptr;
  return std::make_unique<X11Backend>(dpy);
}

}  // namespace power
