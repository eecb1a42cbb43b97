// The front end of the display services: backend choice, the ordered display
// list, and transfer tables resampled between the caller's size and the
// display's capacity.
#include "displays/displays.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <mutex>

#include "identity.h"
#include "sim/sim.h"

namespace displays {
namespace {

// No displays at all: the last choice when neither a description nor an X
// server is there.
class NoDisplays : public Backend {
 public:
  std::vector<DisplayInfo> List() override { return {}; }
  uint32_t Capacity(DisplayID) override { return 0; }
  int32_t Load(DisplayID, const std::vector<float>&, const std::vector<float>&,
               const std::vector<float>&) override {
    return kIllegalArgument;
  }
  int32_t Read(DisplayID, std::vector<float>*, std::vector<float>*,
               std::vector<float>*) override {
    return kIllegalArgument;
  }
};

// What was last loaded into a display at a size other than its capacity, so
// that reading it back at that size gives the very values loaded as long as
// the display still holds what they became.
struct Loaded {
  std::vector<float> r, g, b;        // as the caller gave them
  std::vector<float> atR, atG, atB;  // as handed to the backend
};

// Shared by the whole front end and guarded by `mutex`. The mutex is recursive because PollChanges
// holds it while the backend looks for changes, and a change reported there leads into
// NotifyObservers, and on to observers that may call ActiveDisplays, on the same thread.
struct State {
  std::recursive_mutex mutex;
  std::unique_ptr<Backend> backend;
  std::map<DisplayID, Loaded> loaded;
  std::map<int, std::function<void()>> observers;
  int nextToken = 1;
};

State& S() {
  static State* state = new State;  // lives for the whole process
  return *state;
}

// Copies the observers under the lock and calls them from the copy, so an observer can add or
// remove observers without disturbing the loop. One that is removed during a round is still called
// in that round.
void NotifyObservers() {
  std::vector<std::function<void()>> calls;
  {
    State& s = S();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    for (auto& [token, fn] : s.observers) calls.push_back(fn);
  }
  for (auto& fn : calls) fn();
}

// Records in `loaded` describe tables held by the former backend, so they go when it does.
// Observers stay registered across the change.
void Install(State& s, std::unique_ptr<Backend> backend) {
  s.backend = std::move(backend);
  s.loaded.clear();
  s.backend->Watch([] { NotifyObservers(); });
}

// Expects the caller to hold the mutex. A null result from one choice leads to the next, so there
// is a backend to return even if it is only NoDisplays. The choice then stays until
// SetBackendForTesting is called; an X server started later is not picked up.
Backend& Current(State& s) {
  if (!s.backend) {
    std::unique_ptr<Backend> b;
    if (sim::Enabled()) b = MakeVirtualBackend();
    if (!b) b = MakeX11Backend();
    if (!b) b = std::make_unique<NoDisplays>();
    Install(s, std::move(b));
  }
  return *s.backend;
}

// Leaves exactly one display marked main, at the front, unless the list is empty. The rotate keeps
// the order of the others: ids 5, 6, 7, 8 with 7 as main become 7, 5, 6, 8.
std::vector<DisplayInfo> OrderedList(Backend& b) {
  std::vector<DisplayInfo> list = b.List();
  auto main = std::find_if(list.begin(), list.end(), [](const DisplayInfo& d) { return d.isMain; });
  if (main != list.end()) {
    std::rotate(list.begin(), main, main + 1);
  } else if (!list.empty()) {
    list.front().isMain = true;
  }
  for (size_t i = 1; i < list.size(); ++i) list[i].isMain = false;
  // Cut only after the main display has moved to the front, so it cannot be the one dropped.
  if (list.size() > kMaxDisplays) list.resize(kMaxDisplays);
  return list;
}

bool Finite(const float* v, uint32_t n) {
  for (uint32_t i = 0; i < n; ++i) {
    if (!std::isfinite(v[i])) return false;
  }
  return true;
}

bool SameUuid(const std::string& a, const std::string& b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::toupper(static_cast<unsigned char>(x)) ==
                  std::toupper(static_cast<unsigned char>(y));
         });
}

// Loads tables of exactly the display's capacity; remembers the caller's own
// values when they were of another size.
int32_t LoadAtCapacity(State& s, DisplayID id, std::vector<float> r, std::vector<float> g,
                       std::vector<float> b, const Loaded* original) {
  // Load takes the vectors by const reference, so they can still be moved into the record below.
  // On failure the previous record stays; GetTransferByTable compares it with what the display
  // holds before using it.
  int32_t rc = Current(s).Load(id, r, g, b);
  if (rc != kSuccess) return rc;
  if (original) {
    Loaded l = *original;
    l.atR = std::move(r);
    l.atG = std::move(g);
    l.atB = std::move(b);
    s.loaded[id] = std::move(l);
  } else {
    s.loaded.erase(id);
  }
  return kSuccess;
}

}  // namespace

// The lock covers only the choice of backend. The reference lasts until SetBackendForTesting
// replaces or drops that backend, and calls made through it are not serialised here.
Backend& CurrentBackend() {
  State& s = S();
  std::lock_guard<std::recursive_mutex> lock(s.mutex);
  return Current(s);
}

void SetBackendForTesting(std::unique_ptr<Backend> backend) {
  State& s = S();
  std::lock_guard<std::recursive_mutex> lock(s.mutex);
  s.loaded.clear();
  if (backend) {
    Install(s, std::move(backend));
  } else {
    s.backend.reset();
  }
}

std::vector<DisplayInfo> ActiveDisplays() {
  State& s = S();
  std::lock_guard<std::recursive_mutex> lock(s.mutex);
  return OrderedList(Current(s));
}

DisplayID MainDisplayID() {
  std::vector<DisplayInfo> list = ActiveDisplays();
  return list.empty() ? 0 : list.front().id;
}

bool GetDisplayInfo(DisplayID id, DisplayInfo* out) {
  for (DisplayInfo& d : ActiveDisplays()) {
    if (d.id == id) {
      if (out) *out = std::move(d);
      return true;
    }
  }
  return false;
}

std::string UUIDForDisplayID(DisplayID id) {
  DisplayInfo d;
  return id != 0 && GetDisplayInfo(id, &d) ? d.uuid : "";
}

DisplayID DisplayIDForUUID(const std::string& uuid) {
  if (uuid.empty()) return 0;
  for (const DisplayInfo& d : ActiveDisplays()) {
    if (SameUuid(d.uuid, uuid)) return d.id;
  }
  return 0;
}

uint32_t TransferTableCapacity(DisplayID id) {
  State& s = S();
  std::lock_guard<std::recursive_mutex> lock(s.mutex);
  return Current(s).Capacity(id);
}

int32_t SetTransferByTable(DisplayID id, uint32_t count, const float* red, const float* green,
                           const float* blue) {
  if (!red || !green || !blue || count < 2) return kIllegalArgument;
  if (!Finite(red, count) || !Finite(green, count) || !Finite(blue, count)) {
    return kIllegalArgument;
  }
  State& s = S();
  std::lock_guard<std::recursive_mutex> lock(s.mutex);
  uint32_t cap = Current(s).Capacity(id);
  // Capacity is 0 for an unknown display. A single entry is refused too, as a curve needs both end
  // points.
  if (cap < 2) return kIllegalArgument;
  using internal::Resample;
  if (count == cap) {
    return LoadAtCapacity(s, id, std::vector<float>(red, red + count),
                          std::vector<float>(green, green + count),
                          std::vector<float>(blue, blue + count), nullptr);
  }
  Loaded original{std::vector<float>(red, red + count), std::vector<float>(green, green + count),
                  std::vector<float>(blue, blue + count), {}, {}, {}};
  return LoadAtCapacity(s, id, Resample(red, count, cap), Resample(green, count, cap),
                        Resample(blue, count, cap), &original);
}

int32_t GetTransferByTable(DisplayID id, uint32_t capacity, float* red, float* green,
                           float* blue, uint32_t* count) {
  if (!red || !green || !blue || !count || capacity < 2) return kIllegalArgument;
  State& s = S();
  std::lock_guard<std::recursive_mutex> lock(s.mutex);
  Backend& b = Current(s);
  uint32_t cap = b.Capacity(id);
  if (cap < 2) return kIllegalArgument;
  std::vector<float> r, g, bl;
  int32_t rc = b.Read(id, &r, &g, &bl);
  if (rc != kSuccess) return rc;
  if (r.size() != cap || g.size() != cap || bl.size() != cap) return kFailure;
  uint32_t n = std::min(capacity, cap);
  auto it = s.loaded.find(id);
  // The caller's own values come back only if the requested size matches theirs and the display
  // still holds what they were resampled to. Example: 256 entries loaded into a 1024-entry display
  // are returned unchanged for a capacity of 256, where resampling down from 1024 could give
  // slightly different ones; for a capacity of 512 the table is resampled.
  const bool original = it != s.loaded.end() && it->second.r.size() == n &&
                        it->second.atR == r && it->second.atG == g && it->second.atB == bl;
  std::vector<float> outR = original ? it->second.r : internal::Resample(r, n);
  std::vector<float> outG = original ? it->second.g : internal::Resample(g, n);
  std::vector<float> outB = original ? it->second.b : internal::Resample(bl, n);
  std::copy(outR.begin(), outR.end(), red);
  std::copy(outG.begin(), outG.end(), green);
  std::copy(outB.begin(), outB.end(), blue);
  *count = n;
  return kSuccess;
}

int32_t SetTransferByFormula(DisplayID id, const std::array<FormulaChannel, 3>& rgb) {
  for (const FormulaChannel& c : rgb) {
    // Gamma must be above 0: a negative one makes the power infinite at x = 0, and 0 would flatten
    // the curve to max.
    if (!std::isfinite(c.min) || !std::isfinite(c.max) || !std::isfinite(c.gamma) ||
        !(c.gamma > 0)) {
      return kIllegalArgument;
    }
  }
  State& s = S();
  std::lock_guard<std::recursive_mutex> lock(s.mutex);
  uint32_t cap = Current(s).Capacity(id);
  if (cap < 2) return kIllegalArgument;
  std::array<std::vector<float>, 3> t;
  for (int c = 0; c < 3; ++c) {
    t[c].resize(cap);
    for (uint32_t i = 0; i < cap; ++i) {
      // Dividing by cap - 1 puts x = 1 on the last entry, so the curve ends on max. With 256
      // entries, the default channel gives entry 51 the value 51 / 255 = 0.2.
      double x = static_cast<double>(i) / (cap - 1);
      t[c][i] = static_cast<float>(rgb[c].min + (static_cast<double>(rgb[c].max) - rgb[c].min) *
                                                    std::pow(x, static_cast<double>(rgb[c].gamma)));
    }
  }
  return LoadAtCapacity(s, id, std::move(t[0]), std::move(t[1]), std::move(t[2]), nullptr);
}

void RestoreIdentityTables() {
  // A default channel is min 0, max 1, gamma 1, a straight ramp. Results are ignored, so a display
  // that fails does not keep the next ones from being restored.
  for (const DisplayInfo& d : ActiveDisplays()) {
    SetTransferByFormula(d.id, {FormulaChannel{}, FormulaChannel{}, FormulaChannel{}});
  }
}

int AddChangeObserver(std::function<void()> observer) {
  State& s = S();
  std::lock_guard<std::recursive_mutex> lock(s.mutex);
  int token = s.nextToken++;
  s.observers[token] = std::move(observer);
  return token;
}

void RemoveChangeObserver(int token) {
  State& s = S();
  std::lock_guard<std::recursive_mutex> lock(s.mutex);
  s.observers.erase(token);
}

void PollChanges() {
  State& s = S();
  std::lock_guard<std::recursive_mutex> lock(s.mutex);
  // Observers called from within Poll run while this thread still holds the mutex, so other
  // threads wait in these calls until they finish.
  Current(s).Poll();
}

}  // namespace displays
