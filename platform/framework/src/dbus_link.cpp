/*
 * Runs a private libdbus connection from Qt's event loop. Socket activity, or libdbus reporting
 * queued data, leads to Dispatch, which hands messages to the signal filter or to the handler
 * registered for their path. The blocking calls may read unrelated messages off the socket while
 * they wait, so they end by scheduling a dispatch; otherwise those messages could sit unnoticed on
 * a quiet socket. Handlers may end the link they run on, which is why Dispose looks at the
 * dispatch depth before letting it go.
 */
#include "dbus_link.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QSocketNotifier>

#include <cstdlib>

#include "busconnect/busconnect.h"

namespace fw::detail {

std::string DBusLink::SessionAddress() {
  const char* a = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  return a ? a : "";
}

// A variable that is set but empty counts as unset here, while SessionAddress returns it as it is.
std::string DBusLink::SystemAddress() {
  const char* a = std::getenv("DBUS_SYSTEM_BUS_ADDRESS");
  return a && *a ? a : "unix:path=/var/run/dbus/system_bus_socket";
}

std::unique_ptr<DBusLink> DBusLink::Open(const std::string& address, std::optional<uid_t> formerBusUser) {
  DBusConnection* conn = formerBusUser ? busconnect::OpenBusAgain(address, kCallTimeoutMs, *formerBusUser)
                                       : busconnect::OpenBus(address, kCallTimeoutMs);
  return conn ? std::unique_ptr<DBusLink>(new DBusLink(conn)) : nullptr;
}

DBusLink::DBusLink(DBusConnection* conn) : conn_(conn) {
  dbus_connection_add_filter(conn_, &FilterThunk, this, nullptr);
  dbus_connection_set_dispatch_status_function(
      conn_,
      [](DBusConnection*, DBusDispatchStatus status, void* self) {
        // libdbus forbids dispatching from inside this callback, so the work is queued instead.
        if (status == DBUS_DISPATCH_DATA_REMAINS) static_cast<DBusLink*>(self)->ScheduleDispatch();
      },
      this, nullptr);
  int fd = -1;
  if (dbus_connection_get_unix_fd(conn_, &fd) && QCoreApplication::instance()) {
    notifier_ = new QSocketNotifier(fd, QSocketNotifier::Read);
    QObject::connect(notifier_, &QSocketNotifier::activated, notifier_, [this] { Dispatch(); });
  }
  // Messages read during the greeting are already in libdbus's queue and would not make the socket
  // readable again.
  ScheduleDispatch();
}

DBusLink::~DBusLink() {
  *alive_ = false;
  // The notifier goes before the connection closes the descriptor it watches.
  delete notifier_;
  dbus_connection_set_dispatch_status_function(conn_, nullptr, nullptr, nullptr);
  dbus_connection_remove_filter(conn_, &FilterThunk, this);
  // Dispose may have unregistered the paths already; libdbus must not be asked twice.
  if (!objects_unregistered_)
    for (auto& [path, handler] : objects_) dbus_connection_unregister_object_path(conn_, path.c_str());
  dbus_connection_close(conn_);
  dbus_connection_unref(conn_);
}

bool DBusLink::Connected() const { return dbus_connection_get_is_connected(conn_); }

std::optional<uid_t> DBusLink::BusUser() const { return busconnect::BusUser(conn_); }

void DBusLink::ScheduleDispatch() {
  // One queued dispatch at a time is enough, since Dispatch drains the whole queue.
  if (dispatchPending_ || !QCoreApplication::instance()) return;
  dispatchPending_ = true;
  std::weak_ptr<bool> alive = alive_;
  QMetaObject::invokeMethod(
      QCoreApplication::instance(),
      [this, alive] {
        // The link holds the only lasting reference to alive_, so an expired pointer means the
        // link ended while this call was queued, and `this` must not be touched.
        if (alive.expired()) return;
        // Cleared before dispatching, so that a handler can cause another dispatch to be queued.
        dispatchPending_ = false;
        Dispatch();
      },
      Qt::QueuedConnection);
}

void DBusLink::Dispatch() {
  if (!dbus_connection_read_write(conn_, 0) || !Connected()) {
    // The bus went away: stop listening on a socket that stays readable.
    if (notifier_) notifier_->setEnabled(false);
  }
  // A count, not a flag: a handler may call Dispatch again, and the inner return must not make the
  // link look idle to Dispose.
  ++dispatching_;
  while (dbus_connection_dispatch(conn_) == DBUS_DISPATCH_DATA_REMAINS) {
  }
  --dispatching_;
}

void DBusLink::Dispose(std::unique_ptr<DBusLink> link) {
  if (!link) return;
  // No handler is on the stack, so the unique_ptr deletes the link on return.
  if (link->dispatching_ == 0) return;  // ends here
  DBusLink* l = link.release();
  // No more calls reach the handlers; they live on until the link ends.
  l->disposed_ = true;
  for (auto& [path, handler] : l->objects_) dbus_connection_unregister_object_path(l->conn_, path.c_str());
  l->objects_unregistered_ = true;
  QMetaObject::invokeMethod(QCoreApplication::instance(), [l] { delete l; }, Qt::QueuedConnection);
}

DBusHandlerResult DBusLink::FilterThunk(DBusConnection*, DBusMessage* msg, void* self) {
  auto* link = static_cast<DBusLink*>(self);
  if (dbus_message_get_type(msg) == DBUS_MESSAGE_TYPE_SIGNAL && link->filter_ && !link->disposed_) link->filter_(msg);
  // Signals are left unhandled too, so libdbus goes on to offer the message elsewhere.
  return DBUS_HANDLER_RESULT_NOT_YET_HANDLED;
}

DBusHandlerResult DBusLink::ObjectThunk(DBusConnection*, DBusMessage* msg, void* handler) {
  auto& h = *static_cast<std::function<bool(DBusMessage*)>*>(handler);
  return h(msg) ? DBUS_HANDLER_RESULT_HANDLED : DBUS_HANDLER_RESULT_NOT_YET_HANDLED;
}

void DBusLink::AddMatch(const std::string& rule) {
  // Waits for the bus's answer: signals sent after this returns reach the link.
  const char* r = rule.c_str();
  if (DBusMessage* reply = busconnect::CallBus(conn_, "AddMatch", kCallTimeoutMs, DBUS_TYPE_STRING, &r,
                                               DBUS_TYPE_INVALID))
    dbus_message_unref(reply);
  ScheduleDispatch();
}

bool DBusLink::RegisterObject(const std::string& path, std::function<bool(DBusMessage*)> handler) {
  // libdbus keeps the bare pointer as ObjectThunk's data, so the function lives on the heap, where
  // its address survives changes to the map. If registration fails, for example because the path
  // is taken, it is freed and objects_ stays as it was.
  auto h = std::make_unique<std::function<bool(DBusMessage*)>>(std::move(handler));
  DBusObjectPathVTable vtable{};
  vtable.message_function = &ObjectThunk;
  if (!dbus_connection_register_object_path(conn_, path.c_str(), &vtable, h.get())) return false;
  objects_[path] = std::move(h);
  return true;
}

void DBusLink::UnregisterObject(const std::string& path) {
  if (objects_.erase(path)) dbus_connection_unregister_object_path(conn_, path.c_str());
}

bool DBusLink::RequestName(const std::string& name) {
  const char* n = name.c_str();
  // A name owned by another connection is refused at once instead of leaving this one waiting in
  // line for it.
  const dbus_uint32_t flags = DBUS_NAME_FLAG_DO_NOT_QUEUE;
  DBusMessage* reply = busconnect::CallBus(conn_, "RequestName", kCallTimeoutMs, DBUS_TYPE_STRING, &n, DBUS_TYPE_UINT32,
                                           &flags, DBUS_TYPE_INVALID);
  dbus_uint32_t r = 0;
  const bool answered = reply && dbus_message_get_args(reply, nullptr, DBUS_TYPE_UINT32, &r, DBUS_TYPE_INVALID);
  if (reply) dbus_message_unref(reply);
  ScheduleDispatch();
  return answered && (r == DBUS_REQUEST_NAME_REPLY_PRIMARY_OWNER || r == DBUS_REQUEST_NAME_REPLY_ALREADY_OWNER);
}

bool DBusLink::NameHasOwner(const std::string& name) {
  const bool has = busconnect::NameHasOwner(conn_, name, kCallTimeoutMs);
  ScheduleDispatch();
  return has;
}

std::string DBusLink::NameOwner(const std::string& name) {
  DBusMessage* call =
      dbus_message_new_method_call(DBUS_SERVICE_DBUS, DBUS_PATH_DBUS, DBUS_INTERFACE_DBUS, "GetNameOwner");
  if (!call) return "";
  const char* n = name.c_str();
  dbus_message_append_args(call, DBUS_TYPE_STRING, &n, DBUS_TYPE_INVALID);
  DBusMessage* reply = Call(call);
  std::string owner;
  const char* s = nullptr;
  if (reply && dbus_message_get_type(reply) == DBUS_MESSAGE_TYPE_METHOD_RETURN &&
      dbus_message_get_args(reply, nullptr, DBUS_TYPE_STRING, &s, DBUS_TYPE_INVALID) && s)
    owner = s;
  if (reply) dbus_message_unref(reply);
  return owner;
}

DBusMessage* DBusLink::Call(DBusMessage* msg, int timeoutMs) {
  if (!msg) return nullptr;
  DBusError err;
  dbus_error_init(&err);
  DBusMessage* reply = dbus_connection_send_with_reply_and_block(conn_, msg, timeoutMs, &err);
  // The error's text is dropped; callers learn of a failure only through the null reply.
  dbus_error_free(&err);
  dbus_message_unref(msg);
  // What arrived meanwhile waits in libdbus's queue.
  ScheduleDispatch();
  return reply;
}

void DBusLink::Send(DBusMessage* msg) {
  if (!msg) return;
  dbus_connection_send(conn_, msg, nullptr);
  // Blocks until the outgoing queue is written, so a message does not wait for the next turn of
  // the event loop.
  dbus_connection_flush(conn_);
  dbus_message_unref(msg);
}

void ReplyEmpty(DBusLink& link, DBusMessage* call) {
  if (dbus_message_get_no_reply(call)) return;
  link.Send(dbus_message_new_method_return(call));
}

void ReplyError(DBusLink& link, DBusMessage* call, const char* name, const std::string& text) {
  if (dbus_message_get_no_reply(call)) return;
  link.Send(dbus_message_new_error(call, name, text.c_str()));
}

}  // namespace fw::detail
