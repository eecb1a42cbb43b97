// Keeping the display awake: an assertion that stops idle dimming and sleep,
// and declarations of user activity (which callers repeat every 30 s while
// the assertion lasts).
//
// Backends: the freedesktop screensaver (Inhibit, UnInhibit and
// SimulateUserActivity over D-Bus) when a session bus with that service is
// there, else the X11 screensaver reset, else nothing. Under a sim
// description a recording backend is used, so no test touches the real
// desktop.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace power {

// Statuses of PreventDisplaySleep.
constexpr int kAssertionTaken = 0;
constexpr int kAssertionRefused = 1;  // the desktop's service refused or did not answer

// Takes an assertion for `application` (e.g. "Tavrel X2") with `reason`
// (e.g. "display calibration in progress"). Gives a handle for
// AllowDisplaySleep, never 0, also when the backend can do nothing. When the
// desktop's service refuses, `status` (if given) says so with
// kAssertionRefused and one line on standard error names the service's
// answer; the handle is then in force for nothing.
uint64_t PreventDisplaySleep(const std::string& application, const std::string& reason, int* status = nullptr);
// Ends the assertion. 0 and unknown handles are ignored.
void AllowDisplaySleep(uint64_t assertion);
// Reports user activity now (resets the idle timers).
void DeclareUserActivity();

class Backend {
 public:
  virtual ~Backend() = default;
  // Gives the backend's cookie (0 when it has none); nullopt when the service
  // refused (the backend has said why on standard error).
  virtual std::optional<uint32_t> Inhibit(const std::string& application, const std::string& reason) = 0;
  virtual void UnInhibit(uint32_t cookie) = 0;
  virtual void SimulateUserActivity() = 0;
};

// Records every call; cookies count from 1. With `refuse` set, inhibitions
// are refused (and still recorded).
class RecordingBackend : public Backend {
 public:
  struct Call {
    enum class Kind { kInhibit, kUnInhibit, kActivity } kind;
    std::string application, reason;
    uint32_t cookie = 0;
  };
  std::optional<uint32_t> Inhibit(const std::string& application, const std::string& reason) override;
  void UnInhibit(uint32_t cookie) override;
  void SimulateUserActivity() override;
  std::vector<Call> calls;
  bool refuse = false;

 private:
  uint32_t next_ = 1;
};

Backend& CurrentBackend();
// Tests replace the backend; nullptr returns to automatic choice.
void SetBackendForTesting(std::unique_ptr<Backend> backend);

// The screensaver service on the session bus; nullptr when there is no
// session bus or no such service.
std::unique_ptr<Backend> MakeDbusBackend();
// The X11 screensaver of $DISPLAY; nullptr when no X server is reachable.
std::unique_ptr<Backend> MakeX11Backend();

}  // namespace power
