// A stand-in for the desktop's colour service on a bus of the test's own: the
// manager's look-ups and creations, a device's AddProfile and
// MakeProfileDefault, and the Profiles and Filename properties. It records
// each call, and can refuse one method (with an error of any name and text),
// answer one with a reply of another shape, answer each call only after a
// delay, or answer nothing at all.
#pragma once

#include <dbus/dbus.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "private_bus.h"

namespace colorsync::testing {

// The constructor connects to the private bus and starts a thread that runs Serve, which passes
// each method call to Answer; the reply leaves on the same connection. Tests call the public
// methods from their own thread, so the maps, the call log and the refusal settings are used under
// mutex_, while the stop and silence flags and the delay are atomics. Devices and profiles refer
// to each other by object path, which is also their key in the maps. Check ready() first: after a
// failed start there is no thread to answer.
class FakeColord {
 public:
  struct Device {
    std::string id;
    std::map<std::string, std::string> properties;
    std::vector<std::string> profiles;  // object paths, the default first
  };
  // The content stays empty for a profile that a test adds itself with AddProfile, as no file is
  // handed over then.
  struct Profile {
    std::string id, filename;
    std::string content;  // what the file handed over with CreateProfileWithFd held
  };

  // Starts the bus; with `serve`, the service takes its name on it.
  explicit FakeColord(bool serve = true) {
    // Without a bus there is no connection and no thread, and ready_ stays false.
    if (bus_.address().empty()) return;
    DBusError err;
    dbus_error_init(&err);
    // A private connection is not shared with other libdbus users in this process, and it is the
    // kind its owner may close, as the destructor does.
    conn_ = dbus_connection_open_private(bus_.address().c_str(), &err);
    bool ok = conn_ && dbus_bus_register(conn_, &err);
    // Without queueing, a name that already has an owner makes the request fail at once, so ready_
    // is true only if this connection really owns it. With `serve` false the step is skipped and
    // the object is still ready: a live bus on which this service has no name.
    if (ok && serve)
      ok = dbus_bus_request_name(conn_, "org.freedesktop.ColorManager", DBUS_NAME_FLAG_DO_NOT_QUEUE, &err) ==
           DBUS_REQUEST_NAME_REPLY_PRIMARY_OWNER;
    dbus_error_free(&err);
    if (ok) thread_ = std::thread([this] { Serve(); });
    ready_ = ok;
  }
  // The thread uses conn_ until it ends, so the join must come before the close. It may take the
  // 20 ms of a read in Serve, or longer when delayed calls are still queued.
  ~FakeColord() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (conn_) {
      dbus_connection_close(conn_);
      dbus_connection_unref(conn_);
    }
  }
  // The thread holds a pointer to this object, so it must not be copied.
  FakeColord(const FakeColord&) = delete;
  FakeColord& operator=(const FakeColord&) = delete;

  bool ready() const { return ready_; }
  const std::string& address() const { return bus_.address(); }

  // --- what the service knows --------------------------------------------------------
  std::string AddDevice(const std::string& id, std::map<std::string, std::string> properties = {}) {
    std::lock_guard<std::mutex> lock(mutex_);
    return AddDeviceLocked(id, std::move(properties));
  }
  std::string AddProfile(const std::string& id, const std::string& filename) {
    std::lock_guard<std::mutex> lock(mutex_);
    return AddProfileLocked(id, filename);
  }
  // Appends the profile to the device's list (the first one is the default).
  void Attach(const std::string& device, const std::string& profile) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Neither path is checked: an unknown device gets a new entry, and a profile may be listed
    // that has no entry in profiles_, or be listed twice.
    devices_[device].profiles.push_back(profile);
  }
  // Hands out a copy made under the lock, so a test can walk it while the service goes on
  // answering.
  std::map<std::string, Device> Devices() {
    std::lock_guard<std::mutex> lock(mutex_);
    return devices_;
  }
  std::map<std::string, Profile> Profiles() {
    std::lock_guard<std::mutex> lock(mutex_);
    return profiles_;
  }

  // --- behaviour ------------------------------------------------------------------------
  // The method is answered with an error, org.freedesktop.ColorManager.Failed
  // unless named.
  void Refuse(const std::string& method, const std::string& text = "refused by the test",
              const std::string& name = "org.freedesktop.ColorManager.Failed") {
    std::lock_guard<std::mutex> lock(mutex_);
    refused_ = method;
    refusalText_ = text;
    refusalName_ = name;
  }
  // The method (or "Get <property>") is answered with a number where its
  // answer is an object path, or a variant holding one where it is a property.
  void Misanswer(const std::string& method) {
    std::lock_guard<std::mutex> lock(mutex_);
    misanswered_ = method;
  }
  // Each call is answered that long after it came.
  void Delay(std::chrono::milliseconds delay) { delay_ = delay.count(); }
  // Every call is recorded and never answered.
  void Silence() { silent_ = true; }
  // The calls so far: the method's name, "Get <property>" for property reads.
  std::vector<std::string> Calls() {
    std::lock_guard<std::mutex> lock(mutex_);
    return calls_;
  }

 private:
  static constexpr char kManagerPath[] = "/org/freedesktop/ColorManager";

  // The Locked methods expect the caller to hold mutex_. Answer holds it already and must use
  // them, since the public ones would lock it a second time.
  std::string AddDeviceLocked(const std::string& id, std::map<std::string, std::string> properties) {
    // Entries are never erased, so the number grows with the map: the first device ends in d1.
    const std::string path = std::string(kManagerPath) + "/devices/d" + std::to_string(devices_.size() + 1);
    devices_[path] = Device{id, std::move(properties), {}};
    return path;
  }
  std::string AddProfileLocked(const std::string& id, const std::string& filename) {
    const std::string path = std::string(kManagerPath) + "/profiles/p" + std::to_string(profiles_.size() + 1);
    profiles_[path] = Profile{id, filename, {}};
    return path;
  }

  void Serve() {
    while (!stop_) {
      // Waits at most 20 ms for traffic, so that stop_ is noticed soon even on a quiet bus.
      dbus_connection_read_write(conn_, 20);
      while (DBusMessage* m = dbus_connection_pop_message(conn_)) {
        // The bus also sends signals, such as the one for a name acquired; these are dropped
        // unanswered. A popped message belongs to this loop, hence the unref in either case.
        if (dbus_message_get_type(m) == DBUS_MESSAGE_TYPE_METHOD_CALL) Answer(m);
        dbus_message_unref(m);
      }
    }
  }

  // The string arguments in order, the a{ss} one and what a file handed over
  // holds.
  static void Arguments(DBusMessage* m, std::vector<std::string>* strings,
                        std::map<std::string, std::string>* dictionary, std::string* file) {
    DBusMessageIter it;
    if (!dbus_message_iter_init(m, &it)) return;
    do {
      const int type = dbus_message_iter_get_arg_type(&it);
      if (type == DBUS_TYPE_STRING || type == DBUS_TYPE_OBJECT_PATH) {
        const char* s = nullptr;
        dbus_message_iter_get_basic(&it, &s);
        // The text belongs to the message, so it is copied here.
        strings->push_back(s);
      } else if (type == DBUS_TYPE_UNIX_FD) {
        int fd = -1;
        // libdbus gives out a duplicate of the descriptor, which must be closed here, or each
        // imported profile would leak one.
        dbus_message_iter_get_basic(&it, &fd);
        char buffer[4096];
        for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) file->append(buffer, static_cast<size_t>(n));
        close(fd);
      } else if (type == DBUS_TYPE_ARRAY) {
        DBusMessageIter array, entry;
        dbus_message_iter_recurse(&it, &array);
        // An empty array has no entry type, so the loop is skipped and the dictionary stays empty.
        // Keys and values are read as strings, with no check of their type.
        while (dbus_message_iter_get_arg_type(&array) == DBUS_TYPE_DICT_ENTRY) {
          dbus_message_iter_recurse(&array, &entry);
          const char *k = nullptr, *v = nullptr;
          dbus_message_iter_get_basic(&entry, &k);
          dbus_message_iter_next(&entry);
          dbus_message_iter_get_basic(&entry, &v);
          (*dictionary)[k] = v;
          dbus_message_iter_next(&array);
        }
      }
    } while (dbus_message_iter_next(&it));
  }

  void Answer(DBusMessage* m) {
    const std::string method = dbus_message_get_member(m);
    const std::string path = dbus_message_get_path(m);
    std::vector<std::string> a;
    std::map<std::string, std::string> dict;
    std::string file;
    Arguments(m, &a, &dict, &file);
    std::lock_guard<std::mutex> lock(mutex_);
    // A property read carries the interface and then the property, so a read of Filename is
    // recorded as "Get Filename".
    const std::string call = method == "Get" && a.size() == 2 ? "Get " + a[1] : method;
    // Recorded before silence, delay and refusal are looked at, so that calls left unanswered or
    // refused are counted too.
    calls_.push_back(call);
    if (silent_) return;
    // Sleeps with mutex_ held, so a test that asks for Calls() meanwhile waits until this call has
    // been dealt with.
    if (delay_ > 0) std::this_thread::sleep_for(std::chrono::milliseconds(delay_));
    // Refusal compares the bare method name, so refusing "Get" covers every property read, whereas
    // a wrong answer is chosen by the recorded name and can single out one property.
    if (method == refused_) return Error(m, refusalName_.c_str(), refusalText_);
    if (call == misanswered_) return Number(m, method == "Get");

    // Gives the path of the first match in the map's order, or an empty string, which is read
    // below as not found.
    auto deviceWhere = [&](auto matches) {
      for (auto& [p, d] : devices_)
        if (matches(d)) return p;
      return std::string();
    };
    auto profileWhere = [&](auto matches) {
      for (auto& [p, pr] : profiles_)
        if (matches(pr)) return p;
      return std::string();
    };
    std::string found;
    if (path == kManagerPath && a.size() >= 1) {
      if (method == "FindDeviceById") {
        found = deviceWhere([&](const Device& d) { return d.id == a[0]; });
      } else if (method == "FindDeviceByProperty" && a.size() == 2) {
        found = deviceWhere([&](const Device& d) {
          auto it = d.properties.find(a[0]);
          return it != d.properties.end() && it->second == a[1];
        });
      } else if (method == "FindProfileByFilename") {
        found = profileWhere([&](const Profile& p) { return p.filename == a[0]; });
      } else if (method == "FindProfileById") {
        found = profileWhere([&](const Profile& p) { return p.id == a[0]; });
      } else if (method == "CreateDevice" && a.size() == 2) {
        // Ids are unique: a second device with the same id is an error, and the first stays
        // unchanged.
        if (!deviceWhere([&](const Device& d) { return d.id == a[0]; }).empty())
          return Error(m, "org.freedesktop.ColorManager.AlreadyExists", a[0]);
        return Path(m, AddDeviceLocked(a[0], dict));
      } else if ((method == "CreateProfile" || method == "CreateProfileWithFd") && a.size() == 2) {
        if (!profileWhere([&](const Profile& p) { return p.id == a[0]; }).empty())
          return Error(m, "org.freedesktop.ColorManager.AlreadyExists", a[0]);
        const std::string created = AddProfileLocked(a[0], dict["Filename"]);
        profiles_[created].content = file;
        return Path(m, created);
      } else {
        return Error(m, "org.freedesktop.DBus.Error.UnknownMethod", method);
      }
      if (found.empty()) return Error(m, "org.freedesktop.ColorManager.NotFound", a[0]);
      return Path(m, found);
    }
    if (auto d = devices_.find(path); d != devices_.end()) {
      std::vector<std::string>& list = d->second.profiles;
      auto at = [&](const std::string& p) { return std::find(list.begin(), list.end(), p); };
      if (method == "Get" && a.size() == 2 && a[1] == "Profiles") return Paths(m, list);
      if (method == "AddProfile" && a.size() == 2 && profiles_.count(a[1])) {
        if (at(a[1]) != list.end()) return Error(m, "org.freedesktop.ColorManager.Device.ProfileAlreadyAdded", a[1]);
        // Added at the end, so the default changes only if the list was empty.
        list.push_back(a[1]);
        return Path(m, "");
      }
      if (method == "MakeProfileDefault" && a.size() == 1 && at(a[0]) != list.end()) {
        // Moves the profile to the front and keeps the order of the rest: {a, b, c} with c made
        // default becomes {c, a, b}.
        list.erase(at(a[0]));
        list.insert(list.begin(), a[0]);
        return Path(m, "");
      }
    }
    if (auto p = profiles_.find(path); p != profiles_.end() && method == "Get" && a.size() == 2 &&
                                       a[1] == "Filename")
      return String(m, p->second.filename);
    // Whatever matched nothing above still gets an error, so the caller need not wait for its
    // timeout.
    Error(m, "org.freedesktop.ColorManager.Failed", method + " on " + path);
  }

  // Answers with one object path, or nothing when it is empty.
  void Path(DBusMessage* m, const std::string& path) {
    DBusMessage* r = dbus_message_new_method_return(m);
    const char* p = path.c_str();
    if (!path.empty()) dbus_message_append_args(r, DBUS_TYPE_OBJECT_PATH, &p, DBUS_TYPE_INVALID);
    Send(r);
  }
  void Paths(DBusMessage* m, const std::vector<std::string>& paths) {
    DBusMessage* r = dbus_message_new_method_return(m);
    DBusMessageIter it, variant, array;
    dbus_message_iter_init_append(r, &it);
    // A property's value travels in a variant whose signature is fixed on opening, so an empty
    // list still arrives as an array of object paths. Containers are closed innermost first.
    dbus_message_iter_open_container(&it, DBUS_TYPE_VARIANT, "ao", &variant);
    dbus_message_iter_open_container(&variant, DBUS_TYPE_ARRAY, "o", &array);
    for (const std::string& p : paths) {
      const char* s = p.c_str();
      dbus_message_iter_append_basic(&array, DBUS_TYPE_OBJECT_PATH, &s);
    }
    dbus_message_iter_close_container(&variant, &array);
    dbus_message_iter_close_container(&it, &variant);
    Send(r);
  }
  void String(DBusMessage* m, const std::string& text) {
    DBusMessage* r = dbus_message_new_method_return(m);
    DBusMessageIter it, variant;
    dbus_message_iter_init_append(r, &it);
    dbus_message_iter_open_container(&it, DBUS_TYPE_VARIANT, "s", &variant);
    const char* s = text.c_str();
    dbus_message_iter_append_basic(&variant, DBUS_TYPE_STRING, &s);
    dbus_message_iter_close_container(&it, &variant);
    Send(r);
  }
  void Number(DBusMessage* m, bool inVariant) {
    DBusMessage* r = dbus_message_new_method_return(m);
    DBusMessageIter it, variant;
    const dbus_uint32_t n = 7;
    dbus_message_iter_init_append(r, &it);
    if (inVariant) {
      dbus_message_iter_open_container(&it, DBUS_TYPE_VARIANT, "u", &variant);
      dbus_message_iter_append_basic(&variant, DBUS_TYPE_UINT32, &n);
      dbus_message_iter_close_container(&it, &variant);
    } else {
      dbus_message_iter_append_basic(&it, DBUS_TYPE_UINT32, &n);
    }
    Send(r);
  }
  void Error(DBusMessage* m, const char* name, const std::string& text) {
    Send(dbus_message_new_error(m, name, text.c_str()));
  }
  // Takes over the caller's reference: the connection keeps its own while the message is queued,
  // so ours is dropped here.
  void Send(DBusMessage* r) {
    dbus_connection_send(conn_, r, nullptr);
    dbus_message_unref(r);
  }

  // Declared first and so destroyed last, after the destructor has closed the connection to it.
  test_bus::PrivateBus bus_;
  DBusConnection* conn_ = nullptr;
  bool ready_ = false;
  std::thread thread_;
  std::atomic<bool> stop_{false}, silent_{false};
  std::atomic<long long> delay_{0};
  std::mutex mutex_;
  std::map<std::string, Device> devices_;
  std::map<std::string, Profile> profiles_;
  std::string refused_, refusalText_, refusalName_, misanswered_;
  std::vector<std::string> calls_;
};

}  // namespace colorsync::testing
