#include "busconnect/busconnect.h"

#include <sys/socket.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdarg>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <system_error>
#include <thread>

namespace busconnect {

namespace {

using Clock = std::chrono::steady_clock;

// libdbus's connect() blocks without a bound on a socket whose listen queue
// is full (a bus that has stopped accepting) and on a TCP peer that never
// answers, and its public API takes no socket connected by someone else. So
// the connect runs on a thread of its own, waited for within the bound. A
// thread still in connect() when the bound ends goes on alone and closes
// what it gets when it returns; while it is there, another open of the same
// address fails at once instead of leaving one more thread in the same wait.
struct PendingConnect {
  std::mutex mutex;
  std::condition_variable done;
  bool finished = false;
  bool abandoned = false;
  DBusConnection* connection = nullptr;
};

// The addresses whose connect outlived its bound and has not returned yet.
// Never destroyed: a thread may still reach it while the process exits.
struct Hanging {
  std::mutex mutex;
  std::set<std::string> addresses;
};
Hanging& HangingConnects() {
  static Hanging* const hanging = new Hanging;
  return *hanging;
}

void Drop(DBusConnection* connection) {
  if (!connection) return;
  dbus_connection_close(connection);
  dbus_connection_unref(connection);
}

DBusConnection* ConnectBy(const std::string& address, Clock::time_point deadline) {
  Hanging& hanging = HangingConnects();
  {
    std::lock_guard<std::mutex> lock(hanging.mutex);
    if (hanging.addresses.count(address)) return nullptr;
  }
  auto pending = std::make_shared<PendingConnect>();
  try {
    std::thread([pending, address] {
      DBusError err;
      dbus_error_init(&err);
      DBusConnection* conn = dbus_connection_open_private(address.c_str(), &err);
      dbus_error_free(&err);
      std::unique_lock<std::mutex> lock(pending->mutex);
      if (pending->abandoned) {
        {
          Hanging& h = HangingConnects();
          std::lock_guard<std::mutex> hold(h.mutex);
          h.addresses.erase(address);
        }
        lock.unlock();
        Drop(conn);
        return;
      }
      pending->connection = conn;
      pending->finished = true;
      pending->done.notify_all();
    }).detach();
  } catch (const std::system_error&) {
    return nullptr;  // no thread to be had: no connection either
  }
  std::unique_lock<std::mutex> lock(pending->mutex);
  if (pending->done.wait_until(lock, deadline, [&] { return pending->finished; })) return pending->connection;
  pending->abandoned = true;
  std::lock_guard<std::mutex> hold(hanging.mutex);
  hanging.addresses.insert(address);
  return nullptr;
}

}  // namespace

DBusConnection* OpenBus(const std::string& address, int timeoutMs, long maxMessageBytes) {
  if (address.empty()) return nullptr;
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  DBusConnection* conn = ConnectBy(address, deadline);
  if (!conn) return nullptr;
  dbus_connection_set_exit_on_disconnect(conn, false);
  if (maxMessageBytes > 0) dbus_connection_set_max_message_size(conn, maxMessageBytes);
  // A call made before the handshake is over waits for it without a bound:
  // the handshake is driven here, one bounded wait at a time.
  for (auto now = Clock::now();
       !dbus_connection_get_is_authenticated(conn) && dbus_connection_get_is_connected(conn) && now < deadline;
       now = Clock::now()) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count();
    dbus_connection_read_write(conn, static_cast<int>(std::max<long long>(1, left)));
  }
  // The greeting a bus expects first, sent as any call is, within what is
  // left of the bound.
  DBusError err;
  dbus_error_init(&err);
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  DBusMessage* hello = !dbus_connection_get_is_authenticated(conn) || left <= 0
                           ? nullptr
                           : dbus_message_new_method_call(DBUS_SERVICE_DBUS, DBUS_PATH_DBUS, DBUS_INTERFACE_DBUS, "Hello");
  DBusMessage* reply =
      hello ? dbus_connection_send_with_reply_and_block(conn, hello, static_cast<int>(left), &err) : nullptr;
  dbus_error_free(&err);
  if (hello) dbus_message_unref(hello);
  const char* name = nullptr;
  const bool named = reply && dbus_message_get_args(reply, nullptr, DBUS_TYPE_STRING, &name, DBUS_TYPE_INVALID) &&
                     dbus_bus_set_unique_name(conn, name);
  if (reply) dbus_message_unref(reply);
  if (!named) {
    Drop(conn);
    return nullptr;
  }
  return conn;
}

std::optional<uid_t> BusUser(DBusConnection* connection) {
  int fd = -1;
  if (!connection || !dbus_connection_get_socket(connection, &fd)) return std::nullopt;
  sockaddr_storage at{};
  socklen_t atLength = sizeof at;
  if (getsockname(fd, reinterpret_cast<sockaddr*>(&at), &atLength) != 0 || at.ss_family != AF_UNIX)
    return std::nullopt;
  ucred peer{};
  socklen_t peerLength = sizeof peer;
  if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &peerLength) != 0 || peerLength != sizeof peer)
    return std::nullopt;
  return peer.uid;
}

std::string WithoutGuid(const std::string& address) {
  // Keys and values are %-escaped: ';', ':', ',' and '=' only ever separate.
  std::string out;
  size_t at = 0;
  while (at <= address.size()) {
    size_t end = address.find(';', at);
    if (end == std::string::npos) end = address.size();
    const std::string entry = address.substr(at, end - at);
    const size_t colon = entry.find(':');
    std::string kept = colon == std::string::npos ? entry : entry.substr(0, colon + 1);
    if (colon != std::string::npos) {
      bool first = true;
      for (size_t p = colon + 1; p <= entry.size();) {
        size_t comma = entry.find(',', p);
        if (comma == std::string::npos) comma = entry.size();
        const std::string pair = entry.substr(p, comma - p);
        if (!pair.empty() && pair.rfind("guid=", 0) != 0) {
          if (!first) kept += ',';
          kept += pair;
          first = false;
        }
        p = comma + 1;
      }
    }
    if (at > 0) out += ';';
    out += kept;
    at = end + 1;
  }
  return out;
}

DBusConnection* OpenBusAgain(const std::string& address, int timeoutMs, uid_t busUser) {
  const std::string unnamed = WithoutGuid(address);
  if (unnamed == address) return OpenBus(address, timeoutMs);
  DBusConnection* conn = OpenBus(unnamed, timeoutMs);
  if (conn && BusUser(conn) != busUser) {
    Drop(conn);
    return nullptr;
  }
  return conn;
}

DBusMessage* CallBus(DBusConnection* connection, const char* method, int timeoutMs, int firstArgType, ...) {
  DBusMessage* call = dbus_message_new_method_call(DBUS_SERVICE_DBUS, DBUS_PATH_DBUS, DBUS_INTERFACE_DBUS, method);
  if (!call) return nullptr;
  va_list args;
  va_start(args, firstArgType);
  const bool appended = dbus_message_append_args_valist(call, firstArgType, args);
  va_end(args);
  DBusError err;
  dbus_error_init(&err);
  DBusMessage* reply = appended ? dbus_connection_send_with_reply_and_block(connection, call, timeoutMs, &err) : nullptr;
  dbus_error_free(&err);
  dbus_message_unref(call);
  return reply;
}

bool NameHasOwner(DBusConnection* connection, const std::string& name, int timeoutMs) {
  const char* n = name.c_str();
  DBusMessage* reply = CallBus(connection, "NameHasOwner", timeoutMs, DBUS_TYPE_STRING, &n, DBUS_TYPE_INVALID);
  dbus_bool_t has = FALSE;
  const bool answered = reply && dbus_message_get_args(reply, nullptr, DBUS_TYPE_BOOLEAN, &has, DBUS_TYPE_INVALID);
  if (reply) dbus_message_unref(reply);
  return answered && has;
}

}  // namespace busconnect
