// A private libdbus connection to one message bus, run from the main
// thread's event loop: incoming messages are dispatched when its socket has
// data (or libdbus holds some already), so signal filters and object
// handlers run on the main thread like every other event.
#pragma once

#include <dbus/dbus.h>
#include <sys/types.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

class QSocketNotifier;

namespace fw::detail {

// How long a call, the greeting too, waits for the bus's answer.
constexpr int kCallTimeoutMs = 2000;

class DBusLink {
 public:
  // Connects and registers on the bus at `address`; nullptr when it cannot,
  // or when the bus does not answer the greeting within kCallTimeoutMs.
  // A link made again after one to `address` was lost names the user that
  // bus ran as (BusUser): a bus restarted there is taken for its new guid
  // when it runs as that user (busconnect::OpenBusAgain).
  static std::unique_ptr<DBusLink> Open(const std::string& address, std::optional<uid_t> formerBusUser = std::nullopt);
  // The addresses of the session and system buses from the environment
  // (the system bus's well-known socket when none is set; "" for no session bus).
  static std::string SessionAddress();
  static std::string SystemAddress();
  ~DBusLink();
  DBusLink(const DBusLink&) = delete;
  DBusLink& operator=(const DBusLink&) = delete;

  DBusConnection* Connection() const { return conn_; }
  bool Connected() const;
  // The user the bus runs as, when the link is over a local socket.
  std::optional<uid_t> BusUser() const;

  // Messages not taken by an object handler: signals (after AddMatch) and the like.
  void SetFilter(std::function<void(DBusMessage*)> filter) { filter_ = std::move(filter); }
  void AddMatch(const std::string& rule);
  // Method calls to `path`; the handler answers whether it took the call.
  bool RegisterObject(const std::string& path, std::function<bool(DBusMessage*)> handler);
  void UnregisterObject(const std::string& path);
  bool RequestName(const std::string& name);
  // Whether a connection owns `name` on the bus.
  bool NameHasOwner(const std::string& name);
  // The unique name of the connection that owns `name`; "" for none.
  std::string NameOwner(const std::string& name);

  // Sends and waits for the reply (bounded); the reply, or nullptr for an
  // error reply or none. The caller unrefs the reply. Takes `msg` over.
  DBusMessage* Call(DBusMessage* msg, int timeoutMs = kCallTimeoutMs);
  // Sends without waiting; takes `msg` over.
  void Send(DBusMessage* msg);

  // Dispatches what has arrived.
  void Dispatch();

  // Ends a link; one whose handler is running (it may be the caller) ends
  // from the event loop once the handler has returned.
  static void Dispose(std::unique_ptr<DBusLink> link);

 private:
  explicit DBusLink(DBusConnection* conn);
  static DBusHandlerResult FilterThunk(DBusConnection*, DBusMessage*, void* self);
  static DBusHandlerResult ObjectThunk(DBusConnection*, DBusMessage*, void* handler);
  void ScheduleDispatch();

  DBusConnection* conn_;
  QSocketNotifier* notifier_ = nullptr;
  bool dispatchPending_ = false;
  int dispatching_ = 0;
  bool disposed_ = false;
  bool objects_unregistered_ = false;
  std::function<void(DBusMessage*)> filter_;
  std::map<std::string, std::unique_ptr<std::function<bool(DBusMessage*)>>> objects_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// A reply to `call` holding nothing, or an error reply of `name`.
void ReplyEmpty(DBusLink& link, DBusMessage* call);
void ReplyError(DBusLink& link, DBusMessage* call, const char* name, const std::string& text);

}  // namespace fw::detail
