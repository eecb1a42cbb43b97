/*
 * Hands out handles for keeping the display awake and maps each to a cookie of the one backend
 * that the process shares. PreventDisplaySleep stores the cookie under a fresh handle;
 * AllowDisplaySleep removes that entry and gives a nonzero cookie back to the backend. Backend
 * calls made by these functions run under the state's mutex, so a slow one holds up the other
 * callers.
 */
#include "power/power.h"

#include <map>
#include <mutex>

#include "sim/sim.h"

namespace power {
namespace {

class NoBackend : public Backend {
 public:
  std::optional<uint32_t> Inhibit(const std::string&, const std::string&) override { return 0u; }
  void UnInhibit(uint32_t) override {}
  void SimulateUserActivity() override {}
};

struct State {
  std::mutex mutex;
  std::unique_ptr<Backend> backend;
  std::map<uint64_t, uint32_t> assertions;  // handle -> backend cookie
  uint64_t next = 1;
};

State& S() {
  static State* state = new State;  // lives for the whole process
  return *state;
}

// Call with s.mutex held. The first backend that can be made is kept until SetBackendForTesting
// replaces it.
Backend& Current(State& s) {
  if (!s.backend) {
    if (sim::Enabled()) s.backend = std::make_unique<RecordingBackend>();
    if (!s.backend) s.backend = MakeDbusBackend();
    if (!s.backend) s.backend = MakeX11Backend();
    if (!s.backend) s.backend = std::make_unique<NoBackend>();
  }
  return *s.backend;
}

}  // namespace

std::optional<uint32_t> RecordingBackend::Inhibit(const std::string& application, const std::string& reason) {
  if (refuse) {
    calls.push_back({Call::Kind::kInhibit, application, reason, 0});
    return std::nullopt;
  }
  calls.push_back({Call::Kind::kInhibit, application, reason, next_});
  return next_++;
}

void RecordingBackend::UnInhibit(uint32_t cookie) {
  calls.push_back({Call::Kind::kUnInhibit, "", "", cookie});
}

void RecordingBackend::SimulateUserActivity() {
  calls.push_back({Call::Kind::kActivity, "", "", 0});
}

Backend& CurrentBackend() {
  State& s = S();
  std::lock_guard<std::mutex> lock(s.mutex);
  return Current(s);
}

// Cookies belong to the backend that issued them, so the old handles are dropped with it and
// AllowDisplaySleep then ignores them.
void SetBackendForTesting(std::unique_ptr<Backend> backend) {
  State& s = S();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.backend = std::move(backend);
  s.assertions.clear();
}

uint64_t PreventDisplaySleep(const std::string& application, const std::string& reason, int* status) {
  State& s = S();
  std::lock_guard<std::mutex> lock(s.mutex);
  std::optional<uint32_t> cookie = Current(s).Inhibit(application, reason);
  if (status) *status = cookie ? kAssertionTaken : kAssertionRefused;
  uint64_t handle = s.next++;
  // A refusal is stored as cookie 0, just like a backend without cookies, so AllowDisplaySleep
  // erases the entry without calling UnInhibit.
  s.assertions[handle] = cookie.value_or(0);
  return handle;
}

void AllowDisplaySleep(uint64_t assertion) {
  State& s = S();
  std::lock_guard<std::mutex> lock(s.mutex);
  auto it = s.assertions.find(assertion);
  if (it == s.assertions.end()) return;
  uint32_t cookie = it->second;
  s.assertions.erase(it);
  if (cookie != 0) Current(s).UnInhibit(cookie);
}

void DeclareUserActivity() {
  State& s = S();
  std::lock_guard<std::mutex> lock(s.mutex);
  Current(s).SimulateUserActivity();
}

}  // namespace power
