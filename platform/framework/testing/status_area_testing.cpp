/*
 * Plays the desktop's side of the status area and of notifications on a D-Bus bus, so that a test
 * can see what an application sends and answer it. StatusWatcher and NotificationServer each own a
 * connection served by a thread of their own; their filters write to lists under a mutex, and
 * tests read copies. StatusPanel has no thread: its calls block for a reply, and signals wait
 * until TakeLayoutUpdates dispatches them. The two StandIn classes start a private bus and put a
 * server on it, which must go before the bus does.
 */
#include "fw/status_area_testing.h"

#include <dbus/dbus.h>

#include <chrono>
#include <utility>

#include "fw/events.h"
#include "private_bus.h"

namespace fw::testing {

// libdbus takes a plain function and a void*, so the watcher comes back through self. The filter
// runs on the watcher's thread, which is why registered_ is touched only under the mutex.
struct StatusWatcherFilter {
  static DBusHandlerResult Filter(DBusConnection* c, DBusMessage* m, void* self) {
    auto* w = static_cast<StatusWatcher*>(self);
    if (dbus_message_is_method_call(m, "org.kde.StatusNotifierWatcher", "RegisterStatusNotifierItem")) {
      const char* service = nullptr;
      // The string belongs to the message, so it is copied into registered_ while the message is
      // still held. A call without a string argument is recorded as an empty name.
      dbus_message_get_args(m, nullptr, DBUS_TYPE_STRING, &service, DBUS_TYPE_INVALID);
      {
        std::lock_guard<std::mutex> lock(w->mutex_);
        w->registered_.push_back(service ? service : "");
      }
      // The caller may be blocked waiting for this empty reply. The connection keeps its own
      // reference to a message being sent, so ours is given up at once.
      DBusMessage* r = dbus_message_new_method_return(m);
      dbus_connection_send(c, r, nullptr);
      dbus_message_unref(r);
      return DBUS_HANDLER_RESULT_HANDLED;
    }
    // The property's name is not looked at: each Get is answered with reportsHost_, wrapped in the
    // variant that the Properties interface returns.
    if (dbus_message_is_method_call(m, "org.freedesktop.DBus.Properties", "Get")) {
      DBusMessage* r = dbus_message_new_method_return(m);
      DBusMessageIter it, v;
      dbus_message_iter_init_append(r, &it);
      dbus_message_iter_open_container(&it, DBUS_TYPE_VARIANT, "b", &v);
      // libdbus reads a boolean through a pointer to the 32-bit dbus_bool_t, so a C++ bool has to
      // be widened into a variable of that type first.
      dbus_bool_t b = w->reportsHost_;
      dbus_message_iter_append_basic(&v, DBUS_TYPE_BOOLEAN, &b);
      dbus_message_iter_close_container(&it, &v);
      dbus_connection_send(c, r, nullptr);
      dbus_message_unref(r);
      return DBUS_HANDLER_RESULT_HANDLED;
    }
    return DBUS_HANDLER_RESULT_NOT_YET_HANDLED;
  }
};

// A private connection is not yet known to the bus, hence the registration before the name
// request. The filter is added before the thread starts, and nothing is dispatched earlier, so a
// call that comes in between still reaches it. If connecting or registering fails, no thread is
// started and Registered() stays empty.
StatusWatcher::StatusWatcher(const std::string& address, bool reportsHost) : reportsHost_(reportsHost) {
  conn_ = dbus_connection_open_private(address.c_str(), nullptr);
  if (!conn_ || !dbus_bus_register(conn_, nullptr)) return;
  dbus_bus_request_name(conn_, "org.kde.StatusNotifierWatcher", DBUS_NAME_FLAG_DO_NOT_QUEUE, nullptr);
  dbus_connection_add_filter(conn_, &StatusWatcherFilter::Filter, this, nullptr);
  // Each round waits at most 10 ms for traffic, so the thread notices stop_ soon after the
  // destructor sets it.
  thread_ = std::thread([this] {
    while (!stop_) dbus_connection_read_write_dispatch(conn_, 10);
  });
}

// The thread uses conn_, so it is joined before the connection is closed. It is not joinable when
// the constructor returned early. A private connection must be closed by its owner before the last
// unref.
StatusWatcher::~StatusWatcher() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
  if (conn_) {
    dbus_connection_close(conn_);
    dbus_connection_unref(conn_);
  }
}

std::vector<std::string> StatusWatcher::Registered() {
  std::lock_guard<std::mutex> lock(mutex_);
  return registered_;
}

// Runs work on a second thread while the calling thread goes on in short WaitRealTime slices. A
// StatusPanel call blocks its thread until the application answers, so it must not hold up the
// thread that has to produce the answer.
void AsPanel(const std::function<void()>& work) {
  std::atomic<bool> done{false};
  std::thread t([&] {
    work();
    done = true;
  });
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!done && std::chrono::steady_clock::now() < deadline) fw::WaitRealTime(5);
  // The join waits for work even after the 10 seconds have passed, since the thread refers to done
  // and work in this frame. StatusPanel's calls end by themselves after 3 seconds each, so three
  // unanswered ones take about 9 and still fit.
  t.join();
}

// The condition is tested before the clock, so one that already holds returns true without a wait.
// Otherwise it is tried again after each 5 ms slice, and false means that 5 seconds were not
// enough.
bool EventsUntil(const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!done()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    fw::WaitRealTime(5);
  }
  return true;
}

// Called from the dispatching in TakeLayoutUpdates, on that caller's thread, so layoutUpdates_
// needs no lock. Only the revision is kept.
struct StatusPanelFilter {
  static DBusHandlerResult Filter(DBusConnection*, DBusMessage* m, void* self) {
    if (!dbus_message_is_signal(m, "com.canonical.dbusmenu", "LayoutUpdated")) return DBUS_HANDLER_RESULT_NOT_YET_HANDLED;
    dbus_uint32_t revision = 0;
    dbus_int32_t parent = 0;
    dbus_message_get_args(m, nullptr, DBUS_TYPE_UINT32, &revision, DBUS_TYPE_INT32, &parent, DBUS_TYPE_INVALID);
    static_cast<StatusPanel*>(self)->layoutUpdates_.push_back(revision);
    return DBUS_HANDLER_RESULT_HANDLED;
  }
};

StatusPanel::StatusPanel(const std::string& address, std::string service) : service_(std::move(service)) {
  conn_ = dbus_connection_open_private(address.c_str(), nullptr);
  if (conn_ && !dbus_bus_register(conn_, nullptr)) conn_ = nullptr;
  if (!conn_) return;
  // The bus passes a broadcast signal only to connections with a matching rule; without this one
  // the filter would see no LayoutUpdated.
  dbus_bus_add_match(conn_, "type='signal',interface='com.canonical.dbusmenu',member='LayoutUpdated'", nullptr);
  dbus_connection_add_filter(conn_, &StatusPanelFilter::Filter, this, nullptr);
}

// Sends the ids as one array and returns the numbers of the first array in the reply; anything
// after that array is not read. The result is empty both when the reply's array is empty and when
// no reply came.
std::vector<int> StatusPanel::AboutToShowGroup(const std::vector<int>& ids) {
  std::vector<int> out;
  DBusMessage* r = Call("/MenuBar", "com.canonical.dbusmenu", "AboutToShowGroup", [&](DBusMessage* m) {
    DBusMessageIter it, arr;
    dbus_message_iter_init_append(m, &it);
    // The element type is given here, so an empty ids still makes a well-formed empty array of
    // integers.
    dbus_message_iter_open_container(&it, DBUS_TYPE_ARRAY, "i", &arr);
    for (int id : ids) {
      const dbus_int32_t v = id;
      dbus_message_iter_append_basic(&arr, DBUS_TYPE_INT32, &v);
    }
    dbus_message_iter_close_container(&it, &arr);
  });
  if (!r) return out;
  DBusMessageIter it, arr;
  if (dbus_message_iter_init(r, &it) && dbus_message_iter_get_arg_type(&it) == DBUS_TYPE_ARRAY) {
    dbus_message_iter_recurse(&it, &arr);
    while (dbus_message_iter_get_arg_type(&arr) == DBUS_TYPE_INT32) {
      dbus_int32_t v = 0;
      dbus_message_iter_get_basic(&arr, &v);
      out.push_back(v);
      dbus_message_iter_next(&arr);
    }
  }
  dbus_message_unref(r);
  return out;
}

// The signals a blocking call read past wait in the connection's queue;
// dispatching hands them to the filter.
std::vector<unsigned> StatusPanel::TakeLayoutUpdates() {
  // A timeout of 0 takes in what has already arrived without waiting for more. A signal still on
  // its way is therefore missed by this call and found by a later one.
  if (conn_) {
    dbus_connection_read_write(conn_, 0);
    while (dbus_connection_dispatch(conn_) == DBUS_DISPATCH_DATA_REMAINS) {
    }
  }
  // The list is emptied as it is handed over, so each revision is returned once.
  return std::exchange(layoutUpdates_, {});
}

StatusPanel::~StatusPanel() {
  if (conn_) {
    dbus_connection_close(conn_);
    dbus_connection_unref(conn_);
  }
}

// Sends one call to the service and waits for the answer. The result is null without a connection,
// after 3 seconds of silence, or when the service answers with an error; otherwise the caller owns
// the reply and must unref it.
DBusMessage* StatusPanel::Call(const char* path, const char* iface, const char* method,
                               const std::function<void(DBusMessage*)>& args) {
  if (!conn_) return nullptr;
  DBusMessage* m = dbus_message_new_method_call(service_.c_str(), path, iface, method);
  if (args) args(m);
  DBusMessage* r = dbus_connection_send_with_reply_and_block(conn_, m, 3000, nullptr);
  dbus_message_unref(m);
  return r;
}

// The reply is handed on as it came, with the value inside a variant; the caller reads it and
// unrefs it, and must expect null.
DBusMessage* StatusPanel::Property(const char* name) {
  return Call("/StatusNotifierItem", "org.freedesktop.DBus.Properties", "Get", [name](DBusMessage* m) {
    const char* iface = "org.kde.StatusNotifierItem";
    dbus_message_append_args(m, DBUS_TYPE_STRING, &iface, DBUS_TYPE_STRING, &name, DBUS_TYPE_INVALID);
  });
}

// Waits for the reply, so when the call was answered the application has already dealt with the
// click. The reply has no content worth reading and is only released.
void StatusPanel::Activate() {
  if (DBusMessage* r = Call("/StatusNotifierItem", "org.kde.StatusNotifierItem", "Activate", [](DBusMessage* m) {
        dbus_int32_t x = 10, y = 10;
        dbus_message_append_args(m, DBUS_TYPE_INT32, &x, DBUS_TYPE_INT32, &y, DBUS_TYPE_INVALID);
      }))
    dbus_message_unref(r);
}

// Asks about id 0, the root of the menu. The answer stays true when no reply came or when it holds
// no boolean, so false means that the application really said so.
bool StatusPanel::AboutToShow() {
  bool needUpdate = true;
  if (DBusMessage* r = Call("/MenuBar", "com.canonical.dbusmenu", "AboutToShow", [](DBusMessage* m) {
        dbus_int32_t id = 0;
        dbus_message_append_args(m, DBUS_TYPE_INT32, &id, DBUS_TYPE_INVALID);
      })) {
    dbus_bool_t b = 1;
    dbus_message_get_args(r, nullptr, DBUS_TYPE_BOOLEAN, &b, DBUS_TYPE_INVALID);
    needUpdate = b;
    dbus_message_unref(r);
  }
  return needUpdate;
}

// Asks for the whole tree (parent 0, depth -1) with an empty list of names, which stands for all
// properties. Only the root's direct children become entries; children of their own are not
// followed. No reply gives an empty list.
std::vector<StatusPanel::MenuEntry> StatusPanel::Layout() {
  std::vector<MenuEntry> out;
  DBusMessage* reply = Call("/MenuBar", "com.canonical.dbusmenu", "GetLayout", [](DBusMessage* m) {
    dbus_int32_t parent = 0, depth = -1;
    DBusMessageIter it, names;
    dbus_message_iter_init_append(m, &it);
    dbus_message_iter_append_basic(&it, DBUS_TYPE_INT32, &parent);
    dbus_message_iter_append_basic(&it, DBUS_TYPE_INT32, &depth);
    dbus_message_iter_open_container(&it, DBUS_TYPE_ARRAY, "s", &names);
    dbus_message_iter_close_container(&it, &names);
  });
  if (!reply) return out;
  // The reply is a revision followed by a structure of id, properties and children; the iterators
  // step over these in that order.
  DBusMessageIter it, root, kids;
  dbus_message_iter_init(reply, &it);
  dbus_uint32_t revision = 0;
  if (dbus_message_iter_get_arg_type(&it) == DBUS_TYPE_UINT32) dbus_message_iter_get_basic(&it, &revision);
  // Kept beside the entries so that the layout just read can be compared with the revisions from
  // TakeLayoutUpdates.
  layoutRevision_ = revision;
  dbus_message_iter_next(&it);  // the revision
  dbus_message_iter_recurse(&it, &root);
  dbus_message_iter_next(&root);  // the root's id
  dbus_message_iter_next(&root);  // its properties
  dbus_message_iter_recurse(&root, &kids);
  // Each child is a variant around a structure built like the root's, so two recursions lead to
  // its id.
  while (dbus_message_iter_get_arg_type(&kids) == DBUS_TYPE_VARIANT) {
    DBusMessageIter v, st, props;
    dbus_message_iter_recurse(&kids, &v);
    dbus_message_iter_recurse(&v, &st);
    // A property that the application leaves out keeps the default of MenuEntry.
    MenuEntry e;
    dbus_message_iter_get_basic(&st, &e.id);
    dbus_message_iter_next(&st);
    dbus_message_iter_recurse(&st, &props);
    while (dbus_message_iter_get_arg_type(&props) == DBUS_TYPE_DICT_ENTRY) {
      DBusMessageIter entry, value;
      dbus_message_iter_recurse(&props, &entry);
      const char* key = nullptr;
      dbus_message_iter_get_basic(&entry, &key);
      dbus_message_iter_next(&entry);
      dbus_message_iter_recurse(&entry, &value);
      // The value's type depends on the key: label and type are read as strings, enabled as a
      // 32-bit boolean. Other keys are stepped over unread, since reading them into the wrong type
      // would write past the variable.
      const std::string k = key;
      if (k == "label" || k == "type") {
        const char* s = nullptr;
        dbus_message_iter_get_basic(&value, &s);
        (k == "label" ? e.label : e.type) = s;
      } else if (k == "enabled") {
        dbus_bool_t b = 0;
        dbus_message_iter_get_basic(&value, &b);
        e.enabled = b;
      }
      dbus_message_iter_next(&props);
    }
    out.push_back(e);
    dbus_message_iter_next(&kids);
  }
  dbus_message_unref(reply);
  return out;
}

// Sends the entry's id, the event's name, a variant for the event's data and a time stamp, the
// last two filled with 0. It returns once the application has replied or the call has failed.
void StatusPanel::Event(int id, const char* name) {
  if (DBusMessage* r = Call("/MenuBar", "com.canonical.dbusmenu", "Event", [&](DBusMessage* m) {
        DBusMessageIter it, v;
        dbus_message_iter_init_append(m, &it);
        dbus_int32_t entry = id;
        dbus_message_iter_append_basic(&it, DBUS_TYPE_INT32, &entry);
        dbus_message_iter_append_basic(&it, DBUS_TYPE_STRING, &name);
        dbus_message_iter_open_container(&it, DBUS_TYPE_VARIANT, "i", &v);
        dbus_int32_t zero = 0;
        dbus_message_iter_append_basic(&v, DBUS_TYPE_INT32, &zero);
        dbus_message_iter_close_container(&it, &v);
        dbus_uint32_t stamp = 0;
        dbus_message_iter_append_basic(&it, DBUS_TYPE_UINT32, &stamp);
      }))
    dbus_message_unref(r);
}

// Runs on the server's thread and answers Notify only; other messages are left to libdbus.
struct NotificationServerFilter {
  static DBusHandlerResult Filter(DBusConnection* c, DBusMessage* m, void* self) {
    auto* server = static_cast<NotificationServer*>(self);
    if (!dbus_message_is_method_call(m, "org.freedesktop.Notifications", "Notify"))
      return DBUS_HANDLER_RESULT_NOT_YET_HANDLED;
    // Notify(app_name s, replaces_id u, app_icon s, summary s, body s, ...).
    const char* appName = nullptr;
    const char* icon = nullptr;
    const char* summary = nullptr;
    const char* body = nullptr;
    dbus_uint32_t replaces = 0;
    DBusMessage* r = nullptr;
    if (dbus_message_get_args(m, nullptr, DBUS_TYPE_STRING, &appName, DBUS_TYPE_UINT32, &replaces, DBUS_TYPE_STRING,
                              &icon, DBUS_TYPE_STRING, &summary, DBUS_TYPE_STRING, &body, DBUS_TYPE_INVALID)) {
      // The number returned is the length of the list after adding: 1 for the first notification,
      // 2 for the second, so 0 is not handed out. A Notify that names an earlier one is still
      // added as an entry of its own.
      dbus_uint32_t number = 0;
      {
        std::lock_guard<std::mutex> lock(server->mutex_);
        server->received_.push_back({appName, summary, body});
        number = static_cast<dbus_uint32_t>(server->received_.size());
      }
      r = dbus_message_new_method_return(m);
      dbus_message_append_args(r, DBUS_TYPE_UINT32, &number, DBUS_TYPE_INVALID);
    } else {
      // Reached when the first five arguments have other types; nothing is recorded then, and the
      // caller gets an error instead of waiting.
      r = dbus_message_new_error(m, DBUS_ERROR_INVALID_ARGS, "Notify takes (susss...)");
    }
    dbus_connection_send(c, r, nullptr);
    dbus_message_unref(r);
    return DBUS_HANDLER_RESULT_HANDLED;
  }
};

// Set up like StatusWatcher: the filter is in place before the thread begins to dispatch, and a
// failed connection leaves no thread.
NotificationServer::NotificationServer(const std::string& address) {
  conn_ = dbus_connection_open_private(address.c_str(), nullptr);
  if (!conn_ || !dbus_bus_register(conn_, nullptr)) return;
  dbus_bus_request_name(conn_, "org.freedesktop.Notifications", DBUS_NAME_FLAG_DO_NOT_QUEUE, nullptr);
  dbus_connection_add_filter(conn_, &NotificationServerFilter::Filter, this, nullptr);
  thread_ = std::thread([this] {
    while (!stop_) dbus_connection_read_write_dispatch(conn_, 10);
  });
}

// The thread is stopped and joined first, because it dispatches on the connection closed below.
NotificationServer::~NotificationServer() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
  if (conn_) {
    dbus_connection_close(conn_);
    dbus_connection_unref(conn_);
  }
}

// Returns a copy made under the lock, as the server's thread may be adding to the list at the same
// time.
std::vector<NotificationServer::Notification> NotificationServer::Received() {
  std::lock_guard<std::mutex> lock(mutex_);
  return received_;
}

// Defined here so that the users of the class need not include private_bus.h; the constructor and
// destructor have to lie below this definition.
struct StandInNotifications::Bus {
  test_bus::PrivateBus bus;
};

// An empty address means that there is no bus to connect to; server_ then stays null.
StandInNotifications::StandInNotifications() : bus_(std::make_unique<Bus>()) {
  if (!bus_->bus.address().empty()) server_ = std::make_unique<NotificationServer>(bus_->bus.address());
}

// The server goes first, so its thread ends and its connection closes while the bus is still
// there.
StandInNotifications::~StandInNotifications() {
  server_.reset();
  bus_.reset();
}

const std::string& StandInNotifications::Address() const { return bus_->bus.address(); }

struct StandInStatusArea::Bus {
  test_bus::PrivateBus bus;
};

// The watcher is told to report a host, so an application that asks for the property gets true.
StandInStatusArea::StandInStatusArea() : bus_(std::make_unique<Bus>()) {
  if (!bus_->bus.address().empty()) watcher_ = std::make_unique<StatusWatcher>(bus_->bus.address(), true);
}

// The same order as for the notifications: the client of the bus before the bus.
StandInStatusArea::~StandInStatusArea() {
  watcher_.reset();
  bus_.reset();
}

const std::string& StandInStatusArea::Address() const { return bus_->bus.address(); }

}  // namespace fw::testing
