// A private connection to the system bus on which every call waits a bounded
// time, the bus's own greeting included, so that a service that never answers
// costs the caller that bound and no more. libdbus rather than Qt: this code
// is linked into the plugin libraries, which link no Qt.
#pragma once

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
  kTimedOut,     // no answer within the bound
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

class SystemBus {
 public:
  // The bus at $DBUS_SYSTEM_BUS_ADDRESS, else the machine's. nullptr when it
  // is not there or does not greet within timeoutMs.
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
                           const char* property, std::vector<std::string>* out);

  // The error name of the last kError answer ("org.freedesktop.ColorManager.NotFound")
  // and its text.
  const std::string& errorName() const { return errorName_; }
  // Whether open files can be handed over (a local socket).
  bool CanPassFiles() const;
  const std::string& errorText() const { return errorText_; }

 private:
  SystemBus(DBusConnection* connection, int timeoutMs) : connection_(connection), timeoutMs_(timeoutMs) {}
  // Sends the message (taking it) and waits for the answer.
  BusResult Send(DBusMessage* message, DBusMessage** reply);
  BusResult GetProperty(const char* service, const std::string& path, const char* interface,
                        const char* property, DBusMessage** reply);

  DBusConnection* connection_;
  int timeoutMs_;
  std::string errorName_, errorText_;
};

}  // namespace colorsync::detail
