#include "busconnect/busconnect.h"

#include <algorithm>
#include <chrono>
#include <cstdarg>

namespace busconnect {

DBusConnection* OpenBus(const std::string& address, int timeoutMs, long maxMessageBytes) {
  if (address.empty()) return nullptr;
  DBusError err;
  dbus_error_init(&err);
  DBusConnection* conn = dbus_connection_open_private(address.c_str(), &err);
  dbus_error_free(&err);
  if (!conn) return nullptr;
  dbus_connection_set_exit_on_disconnect(conn, false);
  if (maxMessageBytes > 0) dbus_connection_set_max_message_size(conn, maxMessageBytes);
  // A call made before the handshake is over waits for it without a bound:
  // the handshake is driven here, one bounded wait at a time.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (auto now = std::chrono::steady_clock::now();
       !dbus_connection_get_is_authenticated(conn) && dbus_connection_get_is_connected(conn) && now < deadline;
       now = std::chrono::steady_clock::now()) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count();
    dbus_connection_read_write(conn, static_cast<int>(std::max<long long>(1, left)));
  }
  // The greeting a bus expects first, sent as any call is, within what is
  // left of the bound.
  const auto left =
      std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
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
    dbus_connection_close(conn);
    dbus_connection_unref(conn);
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
