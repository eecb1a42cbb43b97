// The state of the virtual hardware: the description in use, the sim clock,
// the displays' tables and controls, the sampler and the listeners.
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <numbers>
#include <optional>
#include <set>
#include <thread>
#include <utility>

#include <nlohmann/json.hpp>

#include "internal.h"
#include "shared_world.h"
#include "sim/json_reader.h"
#include "sim/sim.h"

namespace sim {
namespace {

// A small deterministic generator (splitmix64) so that seeded noise is the
// same on every machine and library version.
struct Noise {
  // Install overwrites this with the display's noiseSeed, so installing the same description again
  // replays the same noise.
  uint64_t state = 1;
  // Gaussian makes its values in pairs; the second one waits here for the next call.
  std::optional<double> spare;
  // The state moves on by a fixed step and the shifts and multiplications scramble a copy of it.
  // The top 53 bits become the fraction, and the added 0.5 keeps the result above 0, so the
  // logarithm in Gaussian stays finite.
  double Uniform() {
    uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    z ^= z >> 31;
    return (static_cast<double>(z >> 11) + 0.5) / 9007199254740992.0;  // (0, 1)
  }
  // Box-Muller: two uniform values give a radius and an angle, whose cosine and sine parts are two
  // independent normal values. The cosine part is returned at once, the sine part by the next
  // call, which then draws nothing.
  double Gaussian() {
    if (spare) {
      double s = *spare;
      spare.reset();
      return s;
    }
    // u1 is drawn before u2; swapping them would change each seeded sequence that tests may
    // compare against.
    double u1 = Uniform(), u2 = Uniform();
    double r = std::sqrt(-2.0 * std::log(u1));
    spare = r * std::sin(2 * std::numbers::pi * u2);
    return r * std::cos(2 * std::numbers::pi * u2);
  }
};

// One per process. The mutex guards the fields and is not recursive, so callbacks are copied out
// under it and called after it is released; a callback may then call back into the functions
// below.
struct World {
  std::mutex mutex;
  // Not the same as having a description: after a look at an environment that names none, this is
  // true while desc is empty. False makes the next EnsureLoaded read the environment.
  bool loaded = false;
  std::optional<Description> desc;
  double now = 0;
  // Index of the first event not yet applied. The scan stops at the first event that lies in the
  // future, so the list has to be in order of time.
  size_t nextEvent = 0;
  // The displays' state and the colorimeters' places; shared with the other
  // programs of the session when `shared` is set.
  internal::SharedState state;
  // Null while the world is private to this process; Change, EnsureLoaded and Record choose their
  // path by it.
  std::unique_ptr<internal::SharedWorld> shared;
  // By display id. The generators are not part of SharedState, so each program draws its own noise
  // even in a shared world.
  std::map<uint32_t, Noise> noise;
  std::map<int, std::function<void()>> listeners;
  std::map<int, std::function<void(bool)>> sleepListeners;
  // Serves both listener maps, so a display listener and a sleep listener never get the same
  // token.
  int nextToken = 1;
  ScreenSampler sampler;
  PatchLocator patchLocator;
  // Another program changed the display list; the listeners are yet to hear.
  bool notifyPending = false;
  // The computer went to sleep (true) or woke (false) in another program:
  // what the sleep listeners are yet to hear, in order.
  std::vector<bool> sleepPending;
};

World& W() {
  // Never deleted, so the detached watching thread and the exit handler can still use it while the
  // process shuts down.
  static World* world = new World;  // lives for the whole process
  return *world;
}

std::vector<float> Identity(uint32_t n) {
  std::vector<float> t(n);
  // Divides in double and narrows last. For n = 256, entry 0 is 0, entry 128 is 128/255 = 0.50196
  // and entry 255 is 1.
  for (uint32_t i = 0; i < n; ++i) t[i] = static_cast<float>(static_cast<double>(i) / (n - 1));
  return t;
}

// Changes the displays' state, in the session's shared world when there is
// one. Caller holds the lock.
void Change(World& w, const std::function<void(internal::SharedState&)>& change) {
  // The callback gets the state it is to edit, so callers make checks that depend on it, such as
  // whether a display is attached, inside the callback and carry the result out by reference.
  if (w.shared) {
    w.shared->Change(&w.state, change);
  } else {
    change(w.state);
  }
}

// What the programs' display lists are made of: which displays are attached
// and where.
std::vector<std::array<double, 6>> Layout(const internal::SharedState& state) {
  // Plain numbers, so two layouts compare with ==. Tables and controls are left out on purpose: a
  // change to them must not look like a change of the display list.
  std::vector<std::array<double, 6>> out;
  for (const auto& [id, d] : state.displays) {
    out.push_back({static_cast<double>(id), d.attached ? 1.0 : 0.0, d.bounds.x, d.bounds.y, d.bounds.width,
                   d.bounds.height});
  }
  return out;
}

// Applies the description's events that are due at the current sim time.
// Gives true when the display list changed. Caller holds the lock.
bool RunDueEvents(World& w) {
  const std::vector<Event>& events = w.desc->events;
  // Without this early return each small step of the clock would go through Change, and so through
  // the shared world, with nothing to apply.
  if (w.nextEvent >= events.size() || events[w.nextEvent].at > w.now) return false;
  bool changed = false;
  const size_t first = w.nextEvent;
  // Finds the end of the due range first, so that one Change covers it all. With events at 0, 5
  // and 10, nextEvent 1 and the clock at 5, first is 1 and nextEvent becomes 2: only the event at
  // 5 is applied.
  for (; w.nextEvent < events.size() && events[w.nextEvent].at <= w.now; ++w.nextEvent) {
  }
  Change(w, [&](internal::SharedState& state) {
    for (size_t i = first; i < w.nextEvent; ++i) {
      const Event& ev = events[i];
      DisplayState& s = state.displays[ev.display];
      switch (ev.action) {
        case Event::Action::kAttach:
          // Attaching a display that is attached already is no change, so the listeners are not
          // called for it.
          changed |= !s.attached;
          s.attached = true;
          break;
        case Event::Action::kRemove:
          changed |= s.attached;
          s.attached = false;
          break;
        case Event::Action::kResize:
          // Counts as a change even when the bounds are the same as before.
          s.bounds = ev.bounds;
          changed = true;
          break;
        case Event::Action::kControls:
          // Leaves `changed` alone, since controls are not part of the display list.
          ev.controls.ApplyTo(s.controls);
          break;
      }
    }
  });
  return changed;
}

void StartWatching(const std::string& folder);
void LeaveSharedWorld();

// Installs a description and starts its state afresh; one from the
// environment (`sharedPath` its file) joins the session's shared world when
// the program has one. Caller holds the lock.
void Install(World& w, std::optional<Description> desc, const std::string& sharedPath = "") {
  // Leaves the old shared world first. The events at time 0 below then go to this process's own
  // state and not into a world it is about to leave.
  w.shared.reset();
  w.desc = std::move(desc);
  w.loaded = true;
  w.now = 0;
  w.nextEvent = 0;
  w.state = internal::SharedState{};
  w.noise.clear();
  w.notifyPending = false;
  w.sleepPending.clear();
  // With no description the world still counts as loaded, with empty state. Listeners, sampler and
  // locator are kept in either case.
  if (!w.desc) return;
  for (const DisplayDesc& d : w.desc->displays) {
    DisplayState s;
    s.id = d.id;
    s.attached = d.attached;
    s.bounds = d.bounds;
    s.controls = d.controls;
    // The tables start as a straight line of the display's capacity, the one length SetTable
    // accepts later.
    s.red = s.green = s.blue = Identity(d.capacity);
    w.state.displays[d.id] = std::move(s);
    w.noise[d.id].state = d.model.noiseSeed;
  }
  RunDueEvents(w);  // events at time 0 shape the start
  // A program that joins a running world finds it as the others left it.
  const std::string folder = sharedPath.empty() ? "" : internal::SharedWorldFolder();
  // A description given by UseDescription comes without a path, so it stays private even when the
  // session has a shared world.
  if (folder.empty()) return;
  w.shared = internal::SharedWorld::Join(folder, internal::DescriptionIdentity(sharedPath), &w.state);
  // When joining fails the program goes on with the private state built above.
  if (!w.shared) return;
  StartWatching(folder);
  // A static local is initialised once, so the exit handler is registered a single time however
  // often descriptions are installed.
  static const bool leaves = std::atexit(LeaveSharedWorld) == 0;
  (void)leaves;
}

// Loads the description named by the environment on first use; later, takes
// what the other programs of a shared world changed.
void EnsureLoaded(World& w) {
  // Caller holds the lock, so nothing is delivered here: news from other programs is only noted in
  // notifyPending and sleepPending, for Notify and DeliverSleep to tell once the lock is released.
  if (w.loaded) {
    if (w.shared) {
      // Taken before Refresh overwrites the state, as the comparison below needs the old layout.
      const auto before = Layout(w.state);
      // Counters and not just `asleep`: a sleep and a wake between two looks leave `asleep` as it
      // was, but both counts have moved.
      const int64_t sleeps = w.state.sleeps, wakes = w.state.wakes;
      if (w.shared->Refresh(&w.state)) {
        if (Layout(w.state) != before) w.notifyPending = true;
        // Both since the last look: the later of the two left the computer
        // as it is now.
        const bool slept = w.state.sleeps != sleeps, woke = w.state.wakes != wakes;
        // Example: awake before, both counts went up, awake now. This queues true (slept), the
        // next line false (woke). However many changes happened between two looks, at most these
        // two are queued.
        if (slept && woke) w.sleepPending.push_back(!w.state.asleep);
        if (slept || woke) w.sleepPending.push_back(w.state.asleep);
      }
    }
    return;
  }
  const char* path = std::getenv(kDescriptionVariable);
  // An empty value counts as unset: the simulation is off, and the environment is not read again
  // until Reset.
  if (!path || !*path) {
    Install(w, std::nullopt);
    return;
  }
  try {
    Install(w, LoadDescriptionFile(path), path);
  } catch (const DescriptionError& e) {
    // A description that can't be read ends the program with status 2, so that it does not run on
    // without the simulation it was asked to use.
    std::fprintf(stderr, "Simulation description: %s\n", e.what());
    std::exit(2);
  }
}

// Must be called without the lock. The listeners are copied under it and called after it, in the
// order of their tokens; one removed from another thread in between may still get this call.
void Notify(World& w) {
  std::vector<std::function<void()>> calls;
  {
    std::lock_guard<std::mutex> lock(w.mutex);
    w.notifyPending = false;
    for (auto& [token, fn] : w.listeners) calls.push_back(fn);
  }
  for (auto& fn : calls) fn();
}

// Tells the sleep listeners what the computer did since they last heard, in
// order (true: it went to sleep). One delivery at a time, so that no thread
// tells a change before another has told an earlier one.
void DeliverSleep(World& w) {
  static std::recursive_mutex delivering;  // a listener may change the world again
  // Taken before the world's mutex, which is held only for the copying below. A caller that
  // already holds the world's mutex would block itself.
  std::lock_guard<std::recursive_mutex> one(delivering);
  std::vector<bool> changes;
  std::vector<std::function<void(bool)>> calls;
  {
    std::lock_guard<std::mutex> lock(w.mutex);
    // Empties the queue in the same step, so that two threads arriving together don't both tell
    // the same change.
    changes = std::exchange(w.sleepPending, {});
    for (auto& [token, fn] : w.sleepListeners) calls.push_back(fn);
  }
  // Changes outside, listeners inside: each listener hears of a sleep before any hears of the wake
  // that followed it.
  for (const bool asleep : changes)
    for (auto& fn : calls) fn(asleep);
}

// Lets the listeners hear of displays another program of the shared world
// attached, removed or resized, as soon as it writes the world.
void StartWatching(const std::string& folder) {
  static std::mutex mutex;
  static std::set<std::string> watched;
  {
    std::lock_guard<std::mutex> lock(mutex);
    // One thread per folder for the life of the process, also when later descriptions join the
    // same folder again.
    if (!watched.insert(folder).second) return;
  }
  const int fd = inotify_init1(IN_CLOEXEC);
  if (fd < 0) return;
  // Only a file renamed into the folder wakes the thread; writing to a file in place, as Record
  // does with the transcript there, does not.
  if (inotify_add_watch(fd, folder.c_str(), IN_MOVED_TO) < 0) {
    close(fd);
    return;
  }
  std::thread([fd] {
    // The events are not looked at. Their arrival alone makes the thread refresh, so several read
    // at once cost one refresh.
    alignas(inotify_event) char buffer[4096];
    // A signal that interrupts the read is no reason to stop; any other failure ends the thread.
    while (read(fd, buffer, sizeof buffer) > 0 || errno == EINTR) {
      World& w = W();
      bool pending = false;
      {
        std::lock_guard<std::mutex> lock(w.mutex);
        // Needed after Reset too, which clears `loaded`: without this test the thread itself would
        // load the environment's description again.
        if (!w.shared) continue;  // left, or never joined
        EnsureLoaded(w);
        pending = w.notifyPending;
      }
      // Outside the block above, since Notify takes the same lock.
      if (pending) Notify(w);
      DeliverSleep(w);  // heard once, by one of the threads
    }
  }).detach();
}

// The last program to leave the shared world clears it.
void LeaveSharedWorld() {
  World& w = W();
  // The watching thread may be refreshing at this moment; the lock lets it finish, and afterwards
  // it finds `shared` null.
  std::lock_guard<std::mutex> lock(w.mutex);
  w.shared.reset();
}

// A change a user made to the shared world, as a line of the world's
// transcript (and of the description's, when it names one), so that what
// happened at the desk can be followed afterwards. Caller holds the lock.
void Record(World& w, const std::string& text) {
  // A private world keeps no transcript, not even the one its description names.
  if (!w.shared) return;
  // The dump has no indentation, so an entry stays on one line. Bytes that are not valid UTF-8 are
  // replaced, where the default handler would throw.
  const std::string line =
      nlohmann::json{{"kind", "sim"}, {"text", text}, {"details", ""}}.dump(-1, ' ', false,
                                                                          nlohmann::json::error_handler_t::replace);
  for (const std::string& path : {w.shared->Folder() + "/transcript", w.desc ? w.desc->dialogs.transcript : ""}) {
    if (path.empty()) continue;
    // Opened for appending at each entry, so earlier lines stay. If the file can't be opened the
    // entry is dropped silently and the change to the world still stands.
    std::ofstream out(path, std::ios::app | std::ios::binary);
    out << line << '\n';
  }
}

std::string Number(double v) {
  char text[32];
  // Six significant digits at most, without trailing zeros: 120.0 becomes "120" and 1/3 becomes
  // "0.333333".
  std::snprintf(text, sizeof text, "%g", v);
  return text;
}

// Searches the description, not the state, so a detached display is found too. The pointer leads
// into w.desc and is good only until the next Install.
const DisplayDesc* FindLocked(World& w, uint32_t id) {
  if (!w.desc) return nullptr;
  for (const DisplayDesc& d : w.desc->displays) {
    if (d.id == id) return &d;
  }
  return nullptr;
}

double Response(const ChannelResponse& r, double drive) {
  drive = std::clamp(drive, 0.0, 1.0);
  // Fewer than two points make no curve, so the gamma applies: a drive of 0.5 with gamma 2 gives
  // 0.25.
  if (r.curve.size() < 2) return std::pow(drive, r.gamma);
  double pos = drive * static_cast<double>(r.curve.size() - 1);
  // At full drive pos is the last index; the limit keeps i + 1 inside the curve. With 5 points,
  // drive 1 gives i = 3 and f = 1, the last point, and drive 0.6 gives pos 2.4, so i = 2 and f =
  // 0.4.
  size_t i = std::min(static_cast<size_t>(pos), r.curve.size() - 2);
  double f = pos - static_cast<double>(i);
  return r.curve[i] + (r.curve[i + 1] - r.curve[i]) * f;
}

// Table entry for an 8-bit value: the value's place in the table, linearly
// interpolated when the table is not 256 long.
double Lookup(const std::vector<float>& table, uint8_t v) {
  if (table.empty()) return v / 255.0;
  if (table.size() == 1) return table[0];
  // Spreads 0..255 over the whole table. With 256 entries pos is v itself; with 1024, v = 128
  // lands at 513.5, about halfway between entries 513 and 514.
  double pos = v * static_cast<double>(table.size() - 1) / 255.0;
  size_t i = std::min(static_cast<size_t>(pos), table.size() - 2);
  double f = pos - static_cast<double>(i);
  return table[i] + (table[i + 1] - table[i]) * f;
}

// The colour's XYZ at Y = 1, so y must not be 0. For x 0.3127 and y 0.3290 this gives about 0.950,
// 1, 1.089.
std::array<double, 3> XyToXyz(Xy c) { return {c.x / c.y, 1.0, (1 - c.x - c.y) / c.y}; }

// Solves a 3x3 system by Cramer's rule.
std::array<double, 3> Solve(const std::array<std::array<double, 3>, 3>& m,
                            const std::array<double, 3>& v) {
  auto det = [](const std::array<std::array<double, 3>, 3>& a) {
    return a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) -
           a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
           a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
  };
  double d = det(m);
  std::array<double, 3> out{};
  // Primaries that lie on one line have no solution. The zeros returned make Output's scale zero,
  // which leaves only the black level's light.
  if (std::abs(d) < 1e-12) return out;
  for (int c = 0; c < 3; ++c) {
    auto mc = m;
    // Cramer's rule: unknown c is the determinant with column c replaced by v, divided by the
    // determinant of m.
    for (int r = 0; r < 3; ++r) mc[r][c] = v[r];
    out[c] = det(mc) / d;
  }
  return out;
}

double DriftFactor(const DisplayModel& m, double now) {
  // Linear in sim time: 0.02 per hour gives 1.01 after 1800 s. The floor keeps a long negative
  // drift from producing negative light.
  return std::max(0.0, 1.0 + m.driftPerHour * now / 3600.0);
}

// Turns per-channel drive into light: gains, then each channel's response, then the interaction
// between channels, then a mix of the primaries scaled to the white, on top of the black level.
// Tables, uniformity and noise are left to MeasureAt.
Xyz Output(const DisplayDesc& d, const Controls& c, const std::array<double, 3>& drive,
           double driftFactor) {
  const DisplayModel& m = d.model;
  Xy white = m.white;
  std::array<double, 3> gains = c.gains;
  auto preset = d.presets.find(c.preset);
  // An empty or unknown preset name leaves the model's white and the user's gains as they are.
  if (!c.preset.empty() && preset != d.presets.end()) {
    if (preset->second.white) white = *preset->second.white;
    if (preset->second.gains) {
      // Both are percentages, so they multiply: a gain of 90 under a preset's 80 gives 72.
      for (int i = 0; i < 3; ++i) gains[i] *= (*preset->second.gains)[i] / 100.0;
    }
  }
  // Columns: the primaries' XYZ, scaled so that full drive of all three gives
  // the white with Y = 1.
  std::array<std::array<double, 3>, 3> prim{};
  std::array<Xy, 3> xy{m.red, m.green, m.blue};
  for (int p = 0; p < 3; ++p) {
    auto col = XyToXyz(xy[p]);
    for (int r = 0; r < 3; ++r) prim[r][p] = col[r];
  }
  std::array<double, 3> w = XyToXyz(white);
  // How much of each primary's column is needed to add up to the white. A preset with another
  // white changes these amounts, not the primaries.
  std::array<double, 3> scale = Solve(prim, w);

  std::array<double, 3> lum{};
  for (int ch = 0; ch < 3; ++ch) {
    // The gain acts on the drive, before the response: a gain of 50 with gamma 2 leaves a quarter
    // of the light, not half. Response clamps, so gains above 100 can't lift a channel past full.
    lum[ch] = Response(m.response[ch], drive[ch] * gains[ch] / 100.0);
  }
  if (m.interaction > 0) {
    // The unchanged values are kept so that the result doesn't depend on which channel is handled
    // first. With an interaction of 0.1, full white drops each channel to 0.9, while red alone
    // stays at 1.
    std::array<double, 3> orig = lum;
    for (int ch = 0; ch < 3; ++ch) {
      double others = (orig[(ch + 1) % 3] + orig[(ch + 2) % 3]) / 2;
      lum[ch] = std::max(0.0, orig[ch] * (1 - m.interaction * others));
    }
  }
  // Peak 200 at brightness 50 and contrast 80 gives 80. Contrast is missing from the black level
  // below, so lowering it shrinks the ratio between the two.
  double level = m.peak * c.brightness / 100.0 * c.contrast / 100.0 * driftFactor;
  double black = m.black * c.brightness / 100.0 * driftFactor;
  Xyz out;
  double* o[3] = {&out.X, &out.Y, &out.Z};
  for (int r = 0; r < 3; ++r) {
    // The black level has the white's chromaticity and is present at any drive, also under full
    // white.
    double v = black * w[r];
    for (int p = 0; p < 3; ++p) v += level * prim[r][p] * scale[p] * lum[p];
    *o[r] = v;
  }
  return out;
}

// The value of a uniformity grid at (x, y) of a display of this size: each
// value sits at the centre of its cell, bilinear between the centres, the
// nearest centres' values beyond them.
template <typename T, typename Mix>
T GridAt(const std::vector<std::vector<T>>& grid, double width, double height, double x, double y, Mix mix) {
  // Needs at least one row with at least one value; ApplyUniformity checks for empty grids before
  // it calls.
  const size_t rows = grid.size(), columns = grid[0].size();
  auto axis = [](double at, double extent, size_t n, size_t* i0, size_t* i1, double* f) {
    // With an extent of 300 and 3 cells the centres are 50, 150 and 250. A position of 100 gives u
    // = 0.5, halfway between the first two; 20 gives -0.3, which is clamped to the first cell's
    // value.
    const double u = std::clamp(extent > 0 ? at / (extent / static_cast<double>(n)) - 0.5 : 0.0, 0.0,
                                static_cast<double>(n - 1));
    *i0 = static_cast<size_t>(u);
    *i1 = std::min(*i0 + 1, n - 1);
    *f = u - static_cast<double>(*i0);
  };
  size_t c0, c1, r0, r1;
  double fc, fr;
  axis(x, width, columns, &c0, &c1, &fc);
  axis(y, height, rows, &r0, &r1, &fr);
  const T top = mix(grid[r0][c0], grid[r0][c1], fc);
  const T bottom = mix(grid[r1][c0], grid[r1][c1], fc);
  return mix(top, bottom, fr);
}

// What the screen's face does to the light at (x, y): the chromaticity
// moved by the grid's offset (luminance kept), then all scaled by its factor.
Xyz ApplyUniformity(const Uniformity& u, const Rect& bounds, double x, double y, Xyz out) {
  // The luminance grid decides whether there is any uniformity at all; an offset grid without it
  // is ignored.
  if (u.luminance.empty()) return out;
  if (!u.xy.empty()) {
    const Xy d = GridAt(u.xy, bounds.width, bounds.height, x, y,
                        [](Xy a, Xy b, double f) { return Xy{a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f}; });
    const double sum = out.X + out.Y + out.Z;
    // With no light there is no chromaticity to move, and the division would fail.
    if (sum > 0) {
      const double cx = out.X / sum + d.x, cy = out.Y / sum + d.y;
      // Rebuilds X and Z from the moved chromaticity around the same Y. An offset that would push
      // y to 0 or below is skipped.
      if (cy > 0) out = Xyz{cx * out.Y / cy, out.Y, (1 - cx - cy) * out.Y / cy};
    }
  }
  const double f = GridAt(u.luminance, bounds.width, bounds.height, x, y,
                          [](double a, double b, double t) { return a + (b - a) * t; });
  return Xyz{out.X * f, out.Y * f, out.Z * f};
}

}  // namespace

bool Enabled() {
  World& w = W();
  std::lock_guard<std::mutex> lock(w.mutex);
  EnsureLoaded(w);
  return w.desc.has_value();
}

// Ends the program with status 2 when there is no description, so ask Enabled first where that is
// possible. The reference outlives the lock, but not the next UseDescription or Reset.
const Description& Active() {
  World& w = W();
  std::lock_guard<std::mutex> lock(w.mutex);
  EnsureLoaded(w);
  if (!w.desc) {
    std::fprintf(stderr, "Simulation description: none is set (%s)\n", kDescriptionVariable);
    std::exit(2);
  }
  return *w.desc;
}

void UseDescription(Description description) {
  World& w = W();
  {
    std::lock_guard<std::mutex> lock(w.mutex);
    // No path is passed, so this also takes the program out of a shared world it had joined.
    Install(w, std::move(description));
  }
  // The lock is released by now, and the new world is in place before the listeners hear of it.
  internal::ResetBus();
  Notify(w);
}

// The file is loaded before anything is touched, so a DescriptionError leaves the current world as
// it was.
void UseDescriptionFile(const std::string& path) { UseDescription(LoadDescriptionFile(path)); }

void Reset() {
  World& w = W();
  {
    std::lock_guard<std::mutex> lock(w.mutex);
    Install(w, std::nullopt);
    // Must come after Install, which sets it to true. The next function that calls EnsureLoaded
    // then reads the environment again.
    w.loaded = false;
    w.sampler = nullptr;
    w.patchLocator = nullptr;
  }
  internal::ResetBus();
  Notify(w);
}

double Now() {
  World& w = W();
  std::lock_guard<std::mutex> lock(w.mutex);
  // Doesn't load a description. The clock belongs to this process and is not part of the shared
  // state.
  return w.now;
}

// Also the place where a program hears of other programs' changes in its own thread: Advance(0)
// leaves the clock alone but still delivers what is pending.
void Advance(double seconds) {
  World& w = W();
  bool changed = false;
  {
    std::lock_guard<std::mutex> lock(w.mutex);
    EnsureLoaded(w);
    if (seconds > 0 && w.desc) {
      // The clock jumps to its end before the events run, so one long step applies all the events
      // it passes and calls the display listeners once.
      w.now += seconds;
      changed = RunDueEvents(w);
    } else if (seconds > 0) {
      // Time passes without a description too, just with no events to run.
      w.now += seconds;
    }
    // Adds a change that EnsureLoaded found in the shared world, so that both causes lead to one
    // call.
    changed |= w.notifyPending;
  }
  if (changed) Notify(w);
  DeliverSleep(w);
}

std::vector<uint32_t> AttachedDisplays() {
  World& w = W();
  std::lock_guard<std::mutex> lock(w.mutex);
  EnsureLoaded(w);
  std::vector<uint32_t> out;
  if (!w.desc) return out;
  // Goes by the description, so the displays come in its order and not in order of id.
  for (const DisplayDesc& d : w.desc->displays) {
    if (w.state.displays[d.id].attached) out.push_back(d.id);
  }
  return out;
}

const DisplayDesc* FindDisplay(uint32_t id) {
  World& w = W();
  std::lock_guard<std::mutex> lock(w.mutex);
  EnsureLoaded(w);
  // Gives detached displays too; the pointer is good until another description is installed.
  return FindLocked(w, id);
}

bool GetDisplayState(uint32_t id, DisplayState* out) {
  World& w = W();
  std::lock_guard<std::mutex> lock(w.mutex);
  EnsureLoaded(w);
  auto it = w.state.displays.find(id);
  if (it == w.state.displays.end()) return false;
  // A copy, so later changes don't show in it. `out` may be null when only the display's existence
  // is asked for.
  if (out) *out = it->second;
  return true;
}

bool SetTable(uint32_t id, const std::vector<float>& red, const std::vector<float>& green,
              const std::vector<float>& blue) {
  World& w = W();
  std::lock_guard<std::mutex> lock(w.mutex);
  EnsureLoaded(w);
  const DisplayDesc* d = FindLocked(w, id);
  if (!d) return false;
  // All three tables must have exactly the display's capacity; nothing is resampled or partly
  // loaded.
  if (red.size() != d->capacity || green.size() != d->capacity || blue.size() != d->capacity) return false;
  bool loaded = false;
  Change(w, [&](internal::SharedState& state) {
    DisplayState& s = state.displays[id];
    // Tested in the state being changed, since another program may have removed the display. The
    // old tables then stay and the caller gets false.
    if (!s.attached) return;
    s.red = red;
    s.green = green;
    s.blue = blue;
    loaded = true;
  });
  return loaded;
}

bool SetControls(uint32_t id, const Controls& controls) {
  World& w = W();
  std::lock_guard<std::mutex> lock(w.mutex);
  EnsureLoaded(w);
  if (!FindLocked(w, id)) return false;
  // Works on a detached display too, and calls no listener, as the display list stays the same.
  Change(w, [&](internal::SharedState& state) { state.displays[id].controls = controls; });
  Record(w, "display " + std::to_string(id) + ": brightness " + Number(controls.brightness) + ", contrast " +
                Number(controls.contrast) + ", gains " + Number(controls.gains[0]) + " " + Number(controls.gains[1]) +
                " " + Number(controls.gains[2]) + ", preset \"" + controls.preset + "\"");
  return true;
}

namespace {
// The edit returns whether it changed anything, and only then is there a transcript line and a
// call to the listeners. The result says something else: true means the display exists, even if it
// already was as asked.
template <typename Edit>
bool ChangeDisplay(uint32_t id, const std::string& what, Edit change) {
  World& w = W();
  bool changed = false;
  {
    std::lock_guard<std::mutex> lock(w.mutex);
    EnsureLoaded(w);
    if (!FindLocked(w, id)) return false;
    Change(w, [&](internal::SharedState& state) { changed = change(state.displays[id]); });
    if (changed) Record(w, "display " + std::to_string(id) + " " + what);
  }
  if (changed) Notify(w);
  return true;
}
}  // namespace

bool AttachDisplay(uint32_t id) {
  // exchange gives the old value, so this is true only when the display was detached before.
  return ChangeDisplay(id, "attached", [](DisplayState& s) { return !std::exchange(s.attached, true); });
}

bool RemoveDisplay(uint32_t id) {
  return ChangeDisplay(id, "removed", [](DisplayState& s) { return std::exchange(s.attached, false); });
}

bool ResizeDisplay(uint32_t id, const Rect& bounds) {
  // Written as a negation so that NaN is refused as well, since comparisons with it are false.
  if (!(bounds.width >= 1 && bounds.height >= 1)) return false;
  return ChangeDisplay(id, "resized", [&](DisplayState& s) {
    s.bounds = bounds;
    return true;
  });
}

int AddDisplayListener(std::function<void()> listener) {
  World& w = W();
  // Neither loads a description nor calls the new listener; it hears only of changes from now on.
  std::lock_guard<std::mutex> lock(w.mutex);
  int token = w.nextToken++;
  w.listeners[token] = std::move(listener);
  return token;
}

void RemoveDisplayListener(int token) {
  World& w = W();
  std::lock_guard<std::mutex> lock(w.mutex);
  w.listeners.erase(token);
}

void SetScreenSampler(ScreenSampler sampler) {
  World& w = W();
  std::lock_guard<std::mutex> lock(w.mutex);
  w.sampler = std::move(sampler);
}

ScreenSampler CurrentScreenSampler() {
  World& w = W();
  std::lock_guard<std::mutex> lock(w.mutex);
  return w.sampler;
}

Rgb8 SampleScreen(uint32_t display, double x, double y) {
  ScreenSampler sampler;
  {
    World& w = W();
    std::lock_guard<std::mutex> lock(w.mutex);
    // Copied, so the sampler runs without the lock and may itself ask about displays. Without a
    // sampler a default Rgb8 is returned.
    sampler = w.sampler;
  }
  return sampler ? sampler(display, x, y) : Rgb8{};
}

Xyz ModelOutput(const DisplayDesc& display, const Controls& controls,
                const std::array<double, 3>& drive) {
  // The drive is used as given, with no table in between, and a drift factor of 1 makes the result
  // independent of the clock.
  return Output(display, controls, drive, 1.0);
}

Xyz MeasureAt(uint32_t display, double x, double y) {
  // Before the lock, because SampleScreen takes the same mutex and runs foreign code.
  Rgb8 drawn = SampleScreen(display, x, y);
  World& w = W();
  std::lock_guard<std::mutex> lock(w.mutex);
  EnsureLoaded(w);
  const DisplayDesc* d = FindLocked(w, display);
  if (!d) return {};
  const DisplayState& s = w.state.displays[display];
  // A detached display or a sleeping computer gives the same default reading as an unknown
  // display, and draws no noise.
  if (!s.attached || w.state.asleep) return {};
  // The path of a real pixel: the drawn 8-bit value goes through the loaded table, and what comes
  // out drives the panel.
  std::array<double, 3> drive{Lookup(s.red, drawn.r), Lookup(s.green, drawn.g),
                              Lookup(s.blue, drawn.b)};
  Xyz out = Output(*d, s.controls, drive, DriftFactor(d->model, w.now));
  out = ApplyUniformity(d->model.uniformity, s.bounds, x, y, out);
  if (d->model.noiseSigma > 0) {
    // Three values per reading from a generator that makes pairs: the first reading leaves a
    // spare, which the second one starts with. The noise is relative, so a sigma of 0.01 means one
    // percent of each value.
    Noise& n = w.noise[display];
    out.X *= 1 + d->model.noiseSigma * n.Gaussian();
    out.Y *= 1 + d->model.noiseSigma * n.Gaussian();
    out.Z *= 1 + d->model.noiseSigma * n.Gaussian();
  }
  return out;
}

bool MoveColorimeter(const std::string& serial, uint32_t display, double x, double y) {
  World& w = W();
  std::lock_guard<std::mutex> lock(w.mutex);
  EnsureLoaded(w);
  if (!w.desc || !FindLocked(w, display)) return false;
  for (const ColorimeterDesc& c : w.desc->colorimeters) {
    if (c.serial != serial) continue;
    // Stored by place, not by serial, and beside the description, which keeps the original
    // position.
    Change(w, [&](internal::SharedState& state) { state.moved[c.place] = internal::ColorimeterPlace{display, x, y}; });
    Record(w, "colorimeter " + serial + " on display " + std::to_string(display) + " at " + Number(x) + ", " + Number(y));
    return true;
  }
  return false;
}

std::vector<ColorimeterState> Colorimeters() {
  World& w = W();
  std::lock_guard<std::mutex> lock(w.mutex);
  EnsureLoaded(w);
  std::vector<ColorimeterState> out;
  if (!w.desc) return out;
  for (const ColorimeterDesc& c : w.desc->colorimeters) {
    // Starts from the description; the state holds only departures from it, so a device in neither
    // set is plugged in and doesn't follow.
    ColorimeterState s{c.serial, c.kind, w.state.unplugged.count(c.place) == 0,
                       w.state.following.count(c.place) != 0, c.display, c.x, c.y};
    const auto moved = w.state.moved.find(c.place);
    if (moved != w.state.moved.end()) {
      s.display = moved->second.display;
      s.x = moved->second.x;
      s.y = moved->second.y;
    }
    out.push_back(std::move(s));
  }
  return out;
}

bool PlugColorimeter(const std::string& serial, bool plugged) {
  World& w = W();
  std::lock_guard<std::mutex> lock(w.mutex);
  EnsureLoaded(w);
  if (!w.desc) return false;
  for (const ColorimeterDesc& c : w.desc->colorimeters) {
    if (c.serial != serial) continue;
    Change(w, [&](internal::SharedState& state) {
      if (plugged) {
        state.unplugged.erase(c.place);
      } else {
        state.unplugged.insert(c.place);
      }
    });
    // Recorded even when the device was already in that state.
    Record(w, "colorimeter " + serial + (plugged ? " plugged in" : " unplugged"));
    return true;
  }
  return false;
}

bool SetFollowPatch(const std::string& serial, bool on) {
  World& w = W();
  std::lock_guard<std::mutex> lock(w.mutex);
  EnsureLoaded(w);
  if (!w.desc) return false;
  for (const ColorimeterDesc& c : w.desc->colorimeters) {
    if (c.serial != serial) continue;
    Change(w, [&](internal::SharedState& state) {
      if (on) {
        state.following.insert(c.place);
      } else {
        // The last place the patch led it to remains in `moved`, so the device stays there when it
        // stops following.
        state.following.erase(c.place);
      }
    });
    Record(w, "colorimeter " + serial + (on ? " follows the patch" : " stays where it is put"));
    return true;
  }
  return false;
}

void SetPatchLocator(PatchLocator locator) {
  World& w = W();
  std::lock_guard<std::mutex> lock(w.mutex);
  w.patchLocator = std::move(locator);
}

bool DrivenPacing() {
  // Read from the environment at each call, with no lock and no loading; anything but the exact
  // word "driven" gives false.
  const char* pacing = std::getenv(kPacingVariable);
  return pacing && std::strcmp(pacing, "driven") == 0;
}

bool SharesWorld() {
  World& w = W();
  std::lock_guard<std::mutex> lock(w.mutex);
  EnsureLoaded(w);
  return w.shared != nullptr;
}

namespace internal {

bool ColorimeterPlugged(const std::string& place) {
  World& w = W();
  std::lock_guard<std::mutex> lock(w.mutex);
  EnsureLoaded(w);
  // Only places in the unplugged set count as absent, so an unknown place is reported as plugged
  // in.
  return w.state.unplugged.count(place) == 0;
}

Xyz MeasureForColorimeter(const std::string& place, uint32_t display, double x, double y) {
  World& w = W();
  PatchLocator locator;
  {
    std::lock_guard<std::mutex> lock(w.mutex);
    EnsureLoaded(w);
    // Stays empty for a device that doesn't follow, and the screen is then not searched at all.
    if (w.state.following.count(place)) locator = w.patchLocator;
  }
  // The locator looks at the screen through the sampler: no sim lock held.
  const std::optional<ScreenPoint> patch = locator ? locator() : std::nullopt;
  {
    std::lock_guard<std::mutex> lock(w.mutex);
    // A patch on a display the description doesn't have is ignored, and the device keeps its
    // place.
    if (patch && FindLocked(w, patch->display)) {
      bool moved = false;
      Change(w, [&](internal::SharedState& state) {
        const internal::ColorimeterPlace now{patch->display, patch->x, patch->y};
        const auto was = state.moved.find(place);
        moved = was == state.moved.end() || was->second.display != now.display || was->second.x != now.x ||
                was->second.y != now.y;
        state.moved[place] = now;
      });
      // Readings of a patch that stays put add no lines to the transcript.
      if (moved) {
        Record(w, "colorimeter of " + place + " follows the patch onto display " + std::to_string(patch->display) +
                      " at " + Number(patch->x) + ", " + Number(patch->y));
      }
    }
    // A stored place wins over the arguments, which count only for a device that was never moved.
    const auto found = w.state.moved.find(place);
    if (found != w.state.moved.end()) {
      display = found->second.display;
      x = found->second.x;
      y = found->second.y;
    }
  }
  // MeasureAt locks for itself, so the lock must be released by now.
  return MeasureAt(display, x, y);
}

}  // namespace internal

double RoomLux() {
  World& w = W();
  std::lock_guard<std::mutex> lock(w.mutex);
  EnsureLoaded(w);
  if (!w.desc) return 0;
  // A level set by SetRoomLux replaces the schedule until the next description is installed.
  if (w.state.lux) return *w.state.lux;
  const RoomLight& room = w.desc->room;
  const auto& s = room.schedule;
  if (s.empty()) return room.lux;
  if (w.now <= s.front().at) return s.front().lux;
  for (size_t i = 1; i < s.size(); ++i) {
    if (w.now <= s[i].at) {
      double span = s[i].at - s[i - 1].at;
      // Linear between two entries: with 100 lux at 0 and 300 at 3600, time 900 gives f = 0.25 and
      // 150 lux. Before the first entry and after the last, their own values hold.
      double f = span > 0 ? (w.now - s[i - 1].at) / span : 1.0;
      return s[i - 1].lux + (s[i].lux - s[i - 1].lux) * f;
    }
  }
  return s.back().lux;
}

void SetAsleep(bool asleep) {
  World& w = W();
  bool changed = false;
  {
    std::lock_guard<std::mutex> lock(w.mutex);
    EnsureLoaded(w);
    if (!w.desc) return;
    Change(w, [&](internal::SharedState& state) {
      changed = state.asleep != asleep;
      if (!changed) return;
      state.asleep = asleep;
      // The counts let the other programs notice a sleep and a wake that both fell between two of
      // their looks.
      ++(asleep ? state.sleeps : state.wakes);
    });
    if (!changed) return;
    // Queued rather than told here, since the lock is held; DeliverSleep below also keeps it
    // behind changes that came earlier.
    w.sleepPending.push_back(asleep);
    Record(w, asleep ? "the computer sleeps" : "the computer wakes");
  }
  DeliverSleep(w);
}

bool Asleep() {
  World& w = W();
  std::lock_guard<std::mutex> lock(w.mutex);
  EnsureLoaded(w);
  return w.state.asleep;
}

int AddSleepListener(std::function<void(bool asleep)> listener) {
  World& w = W();
  std::lock_guard<std::mutex> lock(w.mutex);
  const int token = w.nextToken++;
  w.sleepListeners[token] = std::move(listener);
  return token;
}

void RemoveSleepListener(int token) {
  World& w = W();
  std::lock_guard<std::mutex> lock(w.mutex);
  w.sleepListeners.erase(token);
}

void SetRoomLux(double lux) {
  World& w = W();
  std::lock_guard<std::mutex> lock(w.mutex);
  EnsureLoaded(w);
  // Refuses negative levels and NaN without a word; 0, a dark room, is allowed.
  if (!w.desc || !(lux >= 0)) return;
  Change(w, [&](internal::SharedState& state) { state.lux = lux; });
  Record(w, "room light " + Number(lux) + " lux");
}

std::string DialogAnswerFor(const std::string& message) {
  World& w = W();
  std::lock_guard<std::mutex> lock(w.mutex);
  EnsureLoaded(w);
  if (!w.desc) return "";
  for (const DialogAnswer& a : w.desc->dialogs.answers) {
    // The first entry whose text occurs in the message wins, so narrower texts have to stand
    // before broader ones.
    if (message.find(a.contains) != std::string::npos) return a.answer;
  }
  return w.desc->dialogs.fallback;
}

}  // namespace sim
