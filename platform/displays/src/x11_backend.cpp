// X11 RandR displays: connected outputs with a CRTC, the primary output as
// main display, the EDID output property and the CRTC gamma ramps.
//
// Ramps of the hardware's size are resampled to the display's capacity (1024
// when the ramp has at least 1024 entries, else 256). After a load the
// backend keeps the floats it loaded and gives them back while the ramp still
// equals their quantisation, so read-modify-load cycles do not drift.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <utility>

#include "displays/displays.h"
#include "identity.h"

namespace displays {
namespace {

// X errors inside a trap set a flag instead of ending the process. Traps may
// nest; the outermost one installs and restores the handler.
std::recursive_mutex gErrorMutex;
// The depth, the flag and the saved handler are process-wide because Xlib has one error handler
// per process, not one per connection. They are touched only while gErrorMutex is held, apart from
// RecordError, which Xlib calls back.
int gTrapDepth = 0;
bool gXError = false;
int (*gPreviousHandler)(Display*, XErrorEvent*) = nullptr;
int RecordError(Display*, XErrorEvent*) {
  gXError = true;
  return 0;
}

// Scope guard for X requests that may fail. The lock is taken before the constructor body runs and
// released after the destructor body, so traps on different threads take turns and traps on one
// thread nest.
class ErrorTrap {
 public:
  explicit ErrorTrap(Display* dpy) : dpy_(dpy), lock_(gErrorMutex) {
    // Errors arrive asynchronously. This round trip delivers those of earlier requests to whoever
    // was in charge before, so they are not blamed on this trap.
    XSync(dpy_, False);
    if (gTrapDepth++ == 0) gPreviousHandler = XSetErrorHandler(RecordError);
    // Each trap starts with a clear flag and remembers the outer one's, so Failed() reports only
    // what happened since this trap began.
    outerError_ = std::exchange(gXError, false);
  }
  ~ErrorTrap() {
    // Errors still on the way must arrive while RecordError is installed, so the sync comes before
    // the handler is restored.
    XSync(dpy_, False);
    // An inner error is passed on to the enclosing trap, and the outer trap's own earlier error is
    // not lost.
    gXError = gXError || outerError_;
    if (--gTrapDepth == 0) XSetErrorHandler(gPreviousHandler);
  }
  ErrorTrap(const ErrorTrap&) = delete;
  ErrorTrap& operator=(const ErrorTrap&) = delete;
  // Makes a round trip first, because a request that is merely buffered or unanswered has not
  // reported its error yet.
  bool Failed() {
    XSync(dpy_, False);
    return gXError;
  }

 private:
  Display* dpy_;
  std::lock_guard<std::recursive_mutex> lock_;
  bool outerError_ = false;
};

struct Output {
  RRCrtc crtc = 0;
  int gammaSize = 0;
  DisplayInfo info;
};

struct Kept {
  std::vector<float> r, g, b;          // as loaded, at capacity
  std::vector<uint16_t> qr, qg, qb;    // the ramp they became
};

// Clamps to 0..1 and rounds to the nearest of 65536 steps: 0.5 gives 32767.5 and so 32768, while
// 1.05 gives 65535. The clamp loses information, which is why Kept stores the floats as well.
uint16_t Quantise(float v) {
  double c = std::clamp(static_cast<double>(v), 0.0, 1.0);
  return static_cast<uint16_t>(std::lround(c * 65535.0));
}

std::vector<uint16_t> QuantiseAll(const std::vector<float>& v) {
  std::vector<uint16_t> q(v.size());
  std::transform(v.begin(), v.end(), q.begin(), Quantise);
  return q;
}

// Owns the connection. The public methods take mutex_ and work on outputs_, a snapshot that List()
// and Poll() renew; Capacity(), Load() and Read() do not refresh it, so an id is looked up in the
// latest snapshot.
class X11Backend : public Backend {
 public:
  X11Backend(Display* dpy, int eventBase) : dpy_(dpy), eventBase_(eventBase) {
    root_ = DefaultRootWindow(dpy_);
    // Events are selected before the first Refresh(), so a change that happens in between still
    // shows up in Poll().
    XRRSelectInput(dpy_, root_,
                   RRScreenChangeNotifyMask | RRCrtcChangeNotifyMask | RROutputChangeNotifyMask);
    Refresh();
  }
  ~X11Backend() override { XCloseDisplay(dpy_); }

  std::vector<DisplayInfo> List() override {
    std::lock_guard<std::mutex> lock(mutex_);
    Refresh();
    std::vector<DisplayInfo> list;
    for (const Output& o : outputs_) list.push_back(o.info);
    return list;
  }

  uint32_t Capacity(DisplayID id) override {
    std::lock_guard<std::mutex> lock(mutex_);
    const Output* o = Find(id);
    return o ? CapacityOf(*o) : 0;
  }

  int32_t Load(DisplayID id, const std::vector<float>& r, const std::vector<float>& g,
               const std::vector<float>& b) override {
    std::lock_guard<std::mutex> lock(mutex_);
    const Output* o = Find(id);
    if (!o) return kIllegalArgument;
    uint32_t cap = CapacityOf(*o);
    // Each channel must have exactly the capacity. A CRTC without a ramp has capacity 256, so a
    // table of another length is refused here before kNotImplemented can be returned.
    if (r.size() != cap || g.size() != cap || b.size() != cap) return kIllegalArgument;
    if (o->gammaSize < 2) return kNotImplemented;
    size_t n = static_cast<size_t>(o->gammaSize);
    // The ramp is quantised once and both sent and kept, so Read() can later compare it entry by
    // entry. A hardware ramp of 2048 entries, for example, has capacity 1024 and the table is
    // stretched to 2048 here.
    Kept k{r, g, b, QuantiseAll(internal::Resample(r, n)), QuantiseAll(internal::Resample(g, n)),
           QuantiseAll(internal::Resample(b, n))};
    XRRCrtcGamma* gamma = XRRAllocGamma(o->gammaSize);
    if (!gamma) return kFailure;
    std::copy(k.qr.begin(), k.qr.end(), gamma->red);
    std::copy(k.qg.begin(), k.qg.end(), gamma->green);
    std::copy(k.qb.begin(), k.qb.end(), gamma->blue);
    bool failed;
    {
      ErrorTrap trap(dpy_);
      XRRSetCrtcGamma(dpy_, o->crtc, gamma);
      // Must be asked inside the block: the trap has to see the reply to XRRSetCrtcGamma before it
      // ends.
      failed = trap.Failed();
    }
    XRRFreeGamma(gamma);
    if (failed) return kFailure;
    // Stored only after the server took the ramp; a failed load leaves the previously kept table
    // in place.
    kept_[id] = std::move(k);
    return kSuccess;
  }

  int32_t Read(DisplayID id, std::vector<float>* r, std::vector<float>* g,
               std::vector<float>* b) override {
    std::lock_guard<std::mutex> lock(mutex_);
    const Output* o = Find(id);
    if (!o) return kIllegalArgument;
    uint32_t cap = CapacityOf(*o);
    if (o->gammaSize < 2) {  // no ramp: the identity
      *r = internal::Resample(std::vector<float>{0.0f, 1.0f}, cap);
      *g = *r;
      *b = *r;
      return kSuccess;
    }
    XRRCrtcGamma* gamma = nullptr;
    {
      ErrorTrap trap(dpy_);
      gamma = XRRGetCrtcGamma(dpy_, o->crtc);
      // A ramp that comes with an X error is freed and treated as no ramp.
      if (trap.Failed() && gamma) {
        XRRFreeGamma(gamma);
        gamma = nullptr;
      }
    }
    if (!gamma) return kFailure;
    // The size comes from the last snapshot, and the CRTC may have changed since. A mismatch is a
    // failure rather than a table of doubtful length.
    if (gamma->size != o->gammaSize || gamma->size < 2) {
      XRRFreeGamma(gamma);
      return kFailure;
    }
    size_t n = static_cast<size_t>(gamma->size);
    std::vector<uint16_t> qr(gamma->red, gamma->red + n), qg(gamma->green, gamma->green + n),
        qb(gamma->blue, gamma->blue + n);
    XRRFreeGamma(gamma);
    // All three channels must match. Vector equality compares lengths too, so a table kept for a
    // ramp of another size never matches. If another client has loaded a different ramp, the
    // hardware values are converted instead.
    auto kept = kept_.find(id);
    if (kept != kept_.end() && kept->second.qr == qr && kept->second.qg == qg &&
        kept->second.qb == qb) {
      *r = kept->second.r;
      *g = kept->second.g;
      *b = kept->second.b;
      return kSuccess;
    }
    // Maps 0..65535 back to 0..1, then resamples to the capacity: 65535 gives 1.0 and 32768 gives
    // about 0.500008, not the 0.5 that may have been loaded.
    auto toFloats = [&](const std::vector<uint16_t>& q) {
      std::vector<float> f(q.size());
      for (size_t i = 0; i < q.size(); ++i) f[i] = static_cast<float>(q[i] / 65535.0);
      return internal::Resample(f, cap);
    };
    *r = toFloats(qr);
    *g = toFloats(qg);
    *b = toFloats(qb);
    return kSuccess;
  }

  void Watch(std::function<void()> onChange) override {
    std::lock_guard<std::mutex> lock(mutex_);
    onChange_ = std::move(onChange);
  }

  // Drains the queue and folds any number of RandR events into one refresh and one notification.
  void Poll() override {
    bool changed = false;
    std::function<void()> notify;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      while (XPending(dpy_) > 0) {
        XEvent ev;
        XNextEvent(dpy_, &ev);
        if (ev.type == eventBase_ + RRScreenChangeNotify || ev.type == eventBase_ + RRNotify) {
          // Lets Xlib update the screen size it caches for this connection.
          XRRUpdateConfiguration(&ev);
          changed = true;
        }
      }
      if (changed) {
        Refresh();
        notify = onChange_;
      }
    }
    // Called on a copy after the lock is released: mutex_ is not recursive, so an observer that
    // calls List() under it would deadlock.
    if (notify) notify();
  }

 private:
  static uint32_t CapacityOf(const Output& o) { return o.gammaSize >= 1024 ? 1024 : 256; }

  // The pointer refers into outputs_, so it is valid only while mutex_ is held and until the next
  // Refresh().
  const Output* Find(DisplayID id) const {
    for (const Output& o : outputs_) {
      if (o.info.id == id) return &o;
    }
    return nullptr;
  }

  std::vector<uint8_t> ReadEdid(RROutput output) {
    std::vector<uint8_t> edid;
    // With True the atom is only looked up, not created. None means nobody has defined it, so no
    // output can have the property.
    Atom atom = XInternAtom(dpy_, "EDID", True);
    if (atom == None) return edid;
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    ErrorTrap trap(dpy_);
    // At most 256 32-bit units: 1024 bytes, a base block and 7 extensions.
    int rc = XRRGetOutputProperty(dpy_, output, atom, 0, 256, False, False, AnyPropertyType,
                                  &type, &format, &items, &after, &data);
    // Format 8 makes items a byte count. Anything shorter than one 128-byte block is dropped, and
    // the caller gets an empty vector.
    if (rc == Success && !trap.Failed() && data && type == XA_INTEGER && format == 8 &&
        items >= 128 && items <= 1024) {
      edid.assign(data, data + items);
    }
    if (data) XFree(data);
    return edid;
  }

  // Builds the new list aside and swaps it in at the end. The caller holds mutex_, except in the
  // constructor. The trap covers outputs and CRTCs that vanish during the loop: their queries
  // return null and they are skipped.
  void Refresh() {
    std::vector<Output> found;
    ErrorTrap trap(dpy_);
    // Returns the configuration the server already knows, without the slow probing of the hardware
    // that XRRGetScreenResources does.
    XRRScreenResources* res = XRRGetScreenResourcesCurrent(dpy_, root_);
    if (!res) {
      outputs_.clear();
      return;
    }
    RROutput primary = XRRGetOutputPrimary(dpy_, root_);
    int depth = DefaultDepth(dpy_, DefaultScreen(dpy_));
    // Unit numbers count the connected outputs in the server's order; the
    // connectors with nothing plugged in that every card lists do not count.
    uint32_t connected = 0;
    for (int i = 0; i < res->noutput; ++i) {
      XRROutputInfo* oi = XRRGetOutputInfo(dpy_, res, res->outputs[i]);
      if (!oi) continue;
      // Counted before the CRTC test, so a connected output that is switched off still uses up a
      // number: if it comes first, the active one after it is unit 1.
      const uint32_t unit = oi->connection == RR_Connected ? connected++ : 0;
      if (oi->connection == RR_Connected && oi->crtc != 0) {
        XRRCrtcInfo* ci = XRRGetCrtcInfo(dpy_, res, oi->crtc);
        if (ci && ci->width > 0 && ci->height > 0) {
          Output o;
          o.crtc = oi->crtc;
          o.gammaSize = std::max(0, XRRGetCrtcGammaSize(dpy_, oi->crtc));
          o.info.connector.assign(oi->name, oi->name + std::max(0, oi->nameLen));
          o.info.unitNumber = unit;
          o.info.bounds = Rect{static_cast<double>(ci->x), static_cast<double>(ci->y),
                               static_cast<double>(ci->width), static_cast<double>(ci->height)};
          o.info.depth = depth;
          o.info.isMain = res->outputs[i] == primary;
          const std::string& c = o.info.connector;
          // A prefix test, so "eDP-1" counts as built in and "DP-1" does not.
          o.info.builtIn = c.rfind("eDP", 0) == 0 || c.rfind("LVDS", 0) == 0 ||
                           c.rfind("DSI", 0) == 0;
          o.info.edid = ReadEdid(res->outputs[i]);
          // The limit is applied while the value is still unsigned long, so the cast to int cannot
          // overflow.
          o.info.widthMm = static_cast<int>(std::min<unsigned long>(oi->mm_width, 100000));
          o.info.heightMm = static_cast<int>(std::min<unsigned long>(oi->mm_height, 100000));
          found.push_back(std::move(o));
        }
        if (ci) XRRFreeCrtcInfo(ci);
      }
      XRRFreeOutputInfo(oi);
    }
    XRRFreeScreenResources(res);
    std::vector<DisplayInfo> infos;
    for (const Output& o : found) infos.push_back(o.info);
    // Needs the whole list at once, since identical monitors must be told apart. The results are
    // moved back by index, which relies on the order staying the same.
    internal::CompleteIdentities(infos);
    for (size_t i = 0; i < found.size(); ++i) found[i].info = std::move(infos[i]);
    outputs_ = std::move(found);
  }

  Display* dpy_;
  int eventBase_;
  Window root_;
  std::mutex mutex_;
  std::vector<Output> outputs_;
  // Entries outlive a display's removal. That does no harm, as Read() uses one only when the
  // current ramp equals it.
  std::map<DisplayID, Kept> kept_;
  std::function<void()> onChange_;
};

}  // namespace

// Connects to the server named by DISPLAY and returns null if there is none or its RandR is too
// old. On success the backend takes over the connection and closes it.
std::unique_ptr<Backend> MakeX11Backend() {
  Display* dpy = XOpenDisplay(nullptr);
  if (!dpy) return nullptr;
  int eventBase = 0, errorBase = 0, major = 0, minor = 0;
  // CRTCs and outputs arrived with RandR 1.2, so 1.1 is refused while 1.2 and 2.0 pass.
  if (!XRRQueryExtension(dpy, &eventBase, &errorBase) || !XRRQueryVersion(dpy, &major, &minor) ||
      major < 1 || (major == 1 && minor < 2)) {
    XCloseDisplay(dpy);
    return nullptr;
  }
  return std::make_unique<X11Backend>(dpy, eventBase);
}

}  // namespace displays
