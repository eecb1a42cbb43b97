// A desktop status area of a test's own: a message bus started for the test
// (dbus-daemon on a socket of its own), a stand-in
// org.kde.StatusNotifierWatcher on it that reports a host (or not) and
// records the items that register, and the panel's side of the calls to a
// registered item. Give Address() to fw::detail::MakeNotifierStatusArea.
// Also a desktop notification server of a test's own, on a bus of its own
// (give its Address() to fw::detail::MakeRealWorkspaceService).
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct DBusConnection;
struct DBusMessage;

namespace fw::testing {

// The watcher on its own thread.
class StatusWatcher {
 public:
  StatusWatcher(const std::string& address, bool reportsHost);
  ~StatusWatcher();
  StatusWatcher(const StatusWatcher&) = delete;
  StatusWatcher& operator=(const StatusWatcher&) = delete;
  // The bus names of the items that registered, in order.
  std::vector<std::string> Registered();

 private:
  friend struct StatusWatcherFilter;
  bool reportsHost_;
  DBusConnection* conn_ = nullptr;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::vector<std::string> registered_;
};

// Runs `work` on a thread of its own (a panel talking to the item) while
// the main thread's events run, so the item can answer.
void AsPanel(const std::function<void()>& work);
// Waits (bounded, in real time) with events running until `done` holds.
bool EventsUntil(const std::function<bool()>& done);

// The panel's side: blocking calls on the item's connection (call them
// inside AsPanel). Replies are the caller's to unref.
class StatusPanel {
 public:
  StatusPanel(const std::string& address, std::string service);
  ~StatusPanel();
  StatusPanel(const StatusPanel&) = delete;
  StatusPanel& operator=(const StatusPanel&) = delete;
  DBusMessage* Call(const char* path, const char* iface, const char* method,
                    const std::function<void(DBusMessage*)>& args);
  DBusMessage* Property(const char* name);
  // The item's Activate at (10, 10).
  void Activate();
  // The menu's AboutToShow of the root; its need-update answer.
  bool AboutToShow();
  struct MenuEntry {
    int id = 0;
    std::string label, type;
    bool enabled = true;
  };
  // The menu's AboutToShowGroup of `ids`; the ids it says need an update.
  std::vector<int> AboutToShowGroup(const std::vector<int>& ids);
  // The children of the menu layout's root.
  std::vector<MenuEntry> Layout();
  // The revision of the last Layout().
  unsigned LayoutRevision() const { return layoutRevision_; }
  // A menu event ("clicked", "opened", "closed") for an entry.
  void Event(int id, const char* name);
  // The revisions of the menu's LayoutUpdated signals received since the
  // last call, in order.
  std::vector<unsigned> TakeLayoutUpdates();

 private:
  friend struct StatusPanelFilter;
  std::string service_;
  DBusConnection* conn_ = nullptr;
  unsigned layoutRevision_ = 0;
  std::vector<unsigned> layoutUpdates_;
};

// A stand-in org.freedesktop.Notifications on its own thread: it records
// each Notify it is sent and answers with the notification's number.
class NotificationServer {
 public:
  explicit NotificationServer(const std::string& address);
  ~NotificationServer();
  NotificationServer(const NotificationServer&) = delete;
  NotificationServer& operator=(const NotificationServer&) = delete;
  struct Notification {
    std::string appName, summary, body;
  };
  // The notifications received, in order.
  std::vector<Notification> Received();

 private:
  friend struct NotificationServerFilter;
  DBusConnection* conn_ = nullptr;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::vector<Notification> received_;
};

// A bus of the test's own with the stand-in notification server on it.
class StandInNotifications {
 public:
  StandInNotifications();
  ~StandInNotifications();
  StandInNotifications(const StandInNotifications&) = delete;
  StandInNotifications& operator=(const StandInNotifications&) = delete;
  // Empty when dbus-daemon could not be started.
  const std::string& Address() const;
  NotificationServer& Server() { return *server_; }

 private:
  struct Bus;
  std::unique_ptr<Bus> bus_;
  std::unique_ptr<NotificationServer> server_;
};

// The bus, the watcher reporting a host, nothing else.
class StandInStatusArea {
 public:
  StandInStatusArea();
  ~StandInStatusArea();
  StandInStatusArea(const StandInStatusArea&) = delete;
  StandInStatusArea& operator=(const StandInStatusArea&) = delete;
  // Empty when dbus-daemon could not be started.
  const std::string& Address() const;
  StatusWatcher& Watcher() { return *watcher_; }

 private:
  struct Bus;
  std::unique_ptr<Bus> bus_;
  std::unique_ptr<StatusWatcher> watcher_;
};

}  // namespace fw::testing
