// A private connection to the system bus whose calls, the bus's own greeting
// included, share one bounded time from the connection's start, so that a
// service that never answers, or answers each call just in time, costs the
// caller that bound and no more. libdbus rather than Qt: this code is linked
// into the plugin libraries, which link no Qt.
//
// An answer is read where it lies in the message and only as far as the
// caller needs: a property of many object paths is walked, not copied, and
// an error's text is kept as one short line.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

struct DBusConnection;
struct DBusMessage;

namespace colorsync::detail {

// What a call came to.
enum class BusResult {
  kAnswered,
  kNoService,    // nothing owns the service's name, and the bus cannot start it
  kError,        // the service answered with an error
  kTimedOut,     // no answer within the bound, or the connection was lost
  kBadArgument,  // a text that is not UTF-8, or an object path that is not one: nothing was sent
  kBadReply,     // an answer of another shape than the call's
};

// One argument of a method call.
struct BusArgument {
  enum class Kind { kString, kObjectPath, kStringDictionary, kFileDescriptor } kind;
  std::string text;
  std::vector<std::pair<std::string, std::string>> dictionary;  // a{ss}
  int fd = -1;  // handed over as a copy; the caller keeps its own

  static BusArgument String(std::string s) { return {Kind::kString, std::move(s), {}, -1}; }
  static BusArgument ObjectPath(std::string p) { return {Kind::kObjectPath, std::move(p), {}, -1}; }
  static BusArgument Dictionary(std::vector<std::pair<std::string, std::string>> d) {
    return {Kind::kStringDictionary, {}, std::move(d), -1};
  }
  static BusArgument FileDescriptor(int fd) { return {Kind::kFileDescriptor, {}, {}, fd}; }
};

// An error's name or text as it is kept and printed: one line (its control
// characters written out) of at most kMostErrorBytes of the service's bytes.
inline constexpr size_t kMostErrorBytes = 256;
std::string ErrorLine(const char* text);

// The answers' shapes, read from the message alone, as the calls read them.
// One object path (an object a method found or created):
BusResult ReadObjectPath(DBusMessage* reply, std::string* out);
// A property (the answer of org.freedesktop.DBus.Properties.Get) that holds
// a string:
BusResult ReadStringProperty(DBusMessage* reply, std::string* out);
// A property that holds object paths: each is handed to `each` in order
// until it returns false.
BusResult ReadObjectPathsProperty(DBusMessage* reply, const std::function<bool(const char*)>& each);

class SystemBus {
 public:
  // The bus at $DBUS_SYSTEM_BUS_ADDRESS, else the machine's. nullptr when it
  // is not there or does not greet within timeoutMs. Every call made on it
  // afterwards waits within what is left of timeoutMs.
  static std::unique_ptr<SystemBus> Connect(int timeoutMs);
  ~SystemBus();
  SystemBus(const SystemBus&) = delete;
  SystemBus& operator=(const SystemBus&) = delete;

  // Calls a method whose answer is one object path, or that answers nothing
  // (objectPath null).
  BusResult Call(const char* service, const std::string& path, const char* interface, const char* method,
                 const std::vector<BusArgument>& arguments, std::string* objectPath);
  // Reads a property that holds a string, or one that holds object paths.
  BusResult GetString(const char* service, const std::string& path, const char* interface,
                      const char* property, std::string* out);
  BusResult GetObjectPaths(const char* service, const std::string& path, const char* interface,
                           const char* property, const std::function<bool(const char*)>& each);

  // The error name of the last kError answer ("org.freedesktop.ColorManager.NotFound")
  // and its text, each as ErrorLine gives it.
  const std::string& errorName() const { return errorName_; }
  // Whether open files can be handed over (a local socket).
  bool CanPassFiles() const;
  // False once the bus has ended the connection, or an answer past the
  // largest taken has.
  bool Connected() const;
  const std::string& errorText() const { return errorText_; }

 private:
  SystemBus(DBusConnection* connection, std::chrono::steady_clock::time_point deadline)
      : connection_(connection), deadline_(deadline) {}
  // Sends the message (taking it) and waits for the answer.
  BusResult Send(DBusMessage* message, DBusMessage** reply);
  BusResult GetProperty(const char* service, const std::string& path, const char* interface,
                        const char* property, DBusMessage** reply);

  DBusConnection* connection_;
  std::chrono::steady_clock::time_point deadline_;
  std::string errorName_, errorText_;
};

}  // namespace colorsync::detail
