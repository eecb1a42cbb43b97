// The freedesktop screensaver service over the session bus. The connection
// stays open for the backend's life: the service drops the inhibitions of a
// connection that closes.
#include <dbus/dbus.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

#include "busconnect/busconnect.h"
#include "power/power.h"

namespace power {
namespace {

constexpr const char* kService = "org.freedesktop.ScreenSaver";
constexpr const char* kPath = "/org/freedesktop/ScreenSaver";
constexpr const char* kInterface = "org.freedesktop.ScreenSaver";
constexpr int kReplyTimeoutMs = 2000;

// Says on standard error, in one line, that the service would not keep the
// display awake and what it answered.
std::optional<uint32_t> Refused(std::string why) {
  for (char& c : why)
    if (c == '\n' || c == '\r') c = ' ';
  std::fprintf(stderr, "power: the screensaver service refused to keep the display awake: %s\n", why.c_str());
  return std::nullopt;
}

// libdbus refuses text that is not UTF-8; such text is sent as "?".
const char* Utf8OrPlaceholder(const std::string& s) {
  return dbus_validate_utf8(s.c_str(), nullptr) && s.find('\0') == std::string::npos
             ? s.c_str()
             : "?";
}

class DbusBackend : public Backend {
 public:
  explicit DbusBackend(DBusConnection* c) : conn_(c) {}
  ~DbusBackend() override {
    dbus_connection_close(conn_);
    dbus_connection_unref(conn_);
  }

  std::optional<uint32_t> Inhibit(const std::string& application, const std::string& reason) override {
    std::lock_guard<std::mutex> lock(mutex_);
    DBusMessage* msg = dbus_message_new_method_call(kService, kPath, kInterface, "Inhibit");
    if (!msg) return Refused("out of memory");
    const char* app = Utf8OrPlaceholder(application);
    const char* why = Utf8OrPlaceholder(reason);
    std::optional<uint32_t> cookie;
    std::string refusal = "out of memory";
    if (dbus_message_append_args(msg, DBUS_TYPE_STRING, &app, DBUS_TYPE_STRING, &why,
                                 DBUS_TYPE_INVALID)) {
      DBusError err;
      dbus_error_init(&err);
      DBusMessage* reply =
          dbus_connection_send_with_reply_and_block(conn_, msg, kReplyTimeoutMs, &err);
      if (reply) {
        dbus_uint32_t c = 0;
        if (dbus_message_get_args(reply, &err, DBUS_TYPE_UINT32, &c, DBUS_TYPE_INVALID)) {
          cookie = c;
        }
        dbus_message_unref(reply);
      }
      if (!cookie) refusal = dbus_error_is_set(&err) ? std::string(err.name) + ": " + (err.message ? err.message : "")
                                                     : "an answer without a cookie";
      dbus_error_free(&err);
    }
    dbus_message_unref(msg);
    return cookie ? cookie : Refused(refusal);
  }

  void UnInhibit(uint32_t cookie) override {
    dbus_uint32_t c = cookie;
    Send("UnInhibit", [&](DBusMessage* m) {
      return dbus_message_append_args(m, DBUS_TYPE_UINT32, &c, DBUS_TYPE_INVALID);
    });
  }

  void SimulateUserActivity() override {
    Send("SimulateUserActivity", [](DBusMessage*) { return true; });
  }

 private:
  // Sends a call without waiting for its reply.
  template <typename Fill>
  void Send(const char* method, Fill fill) {
    std::lock_guard<std::mutex> lock(mutex_);
    DBusMessage* msg = dbus_message_new_method_call(kService, kPath, kInterface, method);
    if (!msg) return;
    dbus_message_set_no_reply(msg, TRUE);
    if (fill(msg)) {
      dbus_connection_send(conn_, msg, nullptr);
      dbus_connection_flush(conn_);
    }
    dbus_message_unref(msg);
  }

  DBusConnection* conn_;
  std::mutex mutex_;
};

}  // namespace

std::unique_ptr<Backend> MakeDbusBackend() {
  // Without an address libdbus would try to launch a bus of its own.
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (!address || !*address) return nullptr;
  DBusConnection* c = busconnect::OpenBus(address, kReplyTimeoutMs);
  if (!c) return nullptr;
  if (!busconnect::NameHasOwner(c, kService, kReplyTimeoutMs)) {
    dbus_connection_close(c);
    dbus_connection_unref(c);
    return nullptr;
  }
  return std::make_unique<DbusBackend>(c);
}

}  // namespace power
