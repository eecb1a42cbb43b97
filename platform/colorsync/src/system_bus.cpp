/*
 * Runs blocking method calls and property reads over one private libdbus connection and sorts the
 * outcomes into BusResult values. Call and GetProperty check their text, build a message and give
 * it to Send, which owns it from then on; the reply comes back to the caller, is read by the free
 * Read functions, and is released after that. Connect fixes deadline_ once, so time spent on one
 * call is gone for the next. The other shared state is errorName_ and errorText_, which Send sets
 * when it fails.
 */
#include "system_bus.h"

#include <dbus/dbus.h>

#include <cstdlib>
#include <cstring>

#include "busconnect/busconnect.h"
#include "utf8/utf8.h"

namespace colorsync::detail {

namespace {

constexpr char kDefaultAddress[] = "unix:path=/run/dbus/system_bus_socket";
// The largest answer taken. The colour service's are a few KiB (a file name
// within PATH_MAX, a device's list of some tens of profiles); this admits a
// list of ten thousand. A larger one ends the connection as soon as its
// header is read, before its body is held or walked; the system bus itself
// would carry up to 32 MiB.
constexpr long kMostAnswerBytes = 1 << 20;

bool EndsWith(const char* text, const char* tail) {
  // The length test comes first, so that text + n - m never points before the text:
  // "ServiceUnknown" is one byte shorter than ".ServiceUnknown" and is turned down without a
  // comparison.
  const size_t n = std::strlen(text), m = std::strlen(tail);
  return n >= m && std::strcmp(text + n - m, tail) == 0;
}

// libdbus ends the process on text that is not UTF-8 or a malformed object
// path, so both are checked before anything is appended.
bool Sendable(const std::string& text) {
  // The UTF-8 check stops at the first null byte, so an embedded one would leave the rest of the
  // text unchecked and cut off when it is appended as a C string.
  return text.find('\0') == std::string::npos && dbus_validate_utf8(text.c_str(), nullptr);
}

bool AppendString(DBusMessageIter* iter, int type, const std::string& text) {
  // libdbus wants the address of the value, which for text is the address of a char pointer, and
  // copies the text into the message.
  const char* p = text.c_str();
  return dbus_message_iter_append_basic(iter, type, &p);
}

// Appends the arguments in order. After false the message may be half filled, so the caller has to
// drop it rather than send it.
bool Append(DBusMessage* message, const std::vector<BusArgument>& arguments) {
  DBusMessageIter iter;
  dbus_message_iter_init_append(message, &iter);
  for (const BusArgument& a : arguments) {
    switch (a.kind) {
      case BusArgument::Kind::kString:
        if (!AppendString(&iter, DBUS_TYPE_STRING, a.text)) return false;
        break;
      case BusArgument::Kind::kObjectPath:
        if (!AppendString(&iter, DBUS_TYPE_OBJECT_PATH, a.text)) return false;
        break;
      case BusArgument::Kind::kFileDescriptor:
        // libdbus duplicates the descriptor into the message. A negative one, which is also the
        // default of BusArgument::fd, is refused before libdbus sees it.
        if (a.fd < 0 || !dbus_message_iter_append_basic(&iter, DBUS_TYPE_UNIX_FD, &a.fd)) return false;
        break;
      case BusArgument::Kind::kStringDictionary: {
        DBusMessageIter array;
        // The element signature is given up front, so an empty dictionary still goes out as an
        // array of type a{ss}.
        if (!dbus_message_iter_open_container(&iter, DBUS_TYPE_ARRAY, "{ss}", &array)) return false;
        for (const auto& [key, value] : a.dictionary) {
          DBusMessageIter entry;
          // An entry takes no signature of its own; it has to receive exactly one key and then one
          // value to match "{ss}".
          if (!dbus_message_iter_open_container(&array, DBUS_TYPE_DICT_ENTRY, nullptr, &entry) ||
              !AppendString(&entry, DBUS_TYPE_STRING, key) || !AppendString(&entry, DBUS_TYPE_STRING, value) ||
              !dbus_message_iter_close_container(&array, &entry)) {
            dbus_message_iter_abandon_container(&iter, &array);
            return false;
          }
        }
        if (!dbus_message_iter_close_container(&iter, &array)) return false;
        break;
      }
    }
  }
  return true;
}

bool Checked(const std::vector<BusArgument>& arguments) {
  for (const BusArgument& a : arguments) {
    // The path check also reads only up to a null byte: "/a" followed by a null and more text
    // passes here and is caught by Sendable on the next line.
    if (a.kind == BusArgument::Kind::kObjectPath && !dbus_validate_path(a.text.c_str(), nullptr)) return false;
    if (!Sendable(a.text)) return false;
    for (const auto& [key, value] : a.dictionary)
      if (!Sendable(key) || !Sendable(value)) return false;
  }
  return true;
}

// The variant a property's answer holds.
bool PropertyValue(DBusMessage* reply, DBusMessageIter* variant) {
  DBusMessageIter iter;
  // Get answers with a single variant. A reply without arguments fails at the init, and any other
  // first type is refused before the recursion.
  if (!dbus_message_iter_init(reply, &iter) || dbus_message_iter_get_arg_type(&iter) != DBUS_TYPE_VARIANT)
    return false;
  // The variant iterator points into the reply, so the reply must outlive it.
  dbus_message_iter_recurse(&iter, variant);
  return true;
}

// The text of the value at `iter` when it is of `type` (a string or an
// object path).
BusResult ReadText(DBusMessageIter* iter, int type, std::string* out) {
  // The type has to match before the value is fetched, since get_basic writes whatever type lies
  // there into the pointer it is given.
  if (dbus_message_iter_get_arg_type(iter) != type) return BusResult::kBadReply;
  const char* text = nullptr;
  // The pointer refers to memory inside the message, hence the copy into *out before the caller
  // releases the reply.
  dbus_message_iter_get_basic(iter, &text);
  *out = text;
  return BusResult::kAnswered;
}

}  // namespace

std::string ErrorLine(const char* text) {
  if (!text) return {};
  // One byte more than the limit is looked at, so that a cut can be noticed without measuring a
  // long text to its end: 300 bytes give a whole of 257, which is longer than what is kept, and
  // the ellipsis is added.
  const std::string_view whole(text, strnlen(text, kMostErrorBytes + 1));
  const std::string_view kept = utf8::CutAt(whole, kMostErrorBytes);
  return utf8::EscapedControls(kept) + (kept.size() < whole.size() ? "\u2026" : "");
}

BusResult ReadObjectPath(DBusMessage* reply, std::string* out) {
  DBusMessageIter iter;
  // Only the first argument is looked at; a reply with none is kBadReply.
  if (!dbus_message_iter_init(reply, &iter)) return BusResult::kBadReply;
  return ReadText(&iter, DBUS_TYPE_OBJECT_PATH, out);
}

BusResult ReadStringProperty(DBusMessage* reply, std::string* out) {
  DBusMessageIter variant;
  if (!PropertyValue(reply, &variant)) return BusResult::kBadReply;
  return ReadText(&variant, DBUS_TYPE_STRING, out);
}

BusResult ReadObjectPathsProperty(DBusMessage* reply, const std::function<bool(const char*)>& each) {
  DBusMessageIter variant, array;
  // The element type is checked apart from the elements, so an empty list of object paths is
  // answered without a call to `each`, while an empty list of strings is kBadReply.
  if (!PropertyValue(reply, &variant) || dbus_message_iter_get_arg_type(&variant) != DBUS_TYPE_ARRAY ||
      dbus_message_iter_get_element_type(&variant) != DBUS_TYPE_OBJECT_PATH)
    return BusResult::kBadReply;
  dbus_message_iter_recurse(&variant, &array);
  // Past the last element the type becomes DBUS_TYPE_INVALID, which ends the walk.
  while (dbus_message_iter_get_arg_type(&array) == DBUS_TYPE_OBJECT_PATH) {
    const char* p = nullptr;
    dbus_message_iter_get_basic(&array, &p);
    // The path lies in the reply, so `each` must copy what it wants to keep. Stopping early still
    // counts as answered.
    if (!each(p)) break;
    dbus_message_iter_next(&array);
  }
  return BusResult::kAnswered;
}

std::unique_ptr<SystemBus> SystemBus::Connect(int timeoutMs) {
  const char* env = std::getenv("DBUS_SYSTEM_BUS_ADDRESS");
  // A variable that is set but empty counts as unset.
  const std::string address = env && *env ? env : kDefaultAddress;
  // The whole operation has one bound, the handshake and the greeting
  // within it: a bus that takes the connection and never answers would
  // have libdbus's own steps wait without end.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  DBusConnection* connection = busconnect::OpenBus(address, timeoutMs, kMostAnswerBytes);
  if (!connection) return nullptr;
  // The constructor is private, out of reach of std::make_unique. The connection now belongs to
  // the object.
  return std::unique_ptr<SystemBus>(new SystemBus(connection, deadline));
}

bool SystemBus::CanPassFiles() const { return dbus_connection_can_send_type(connection_, DBUS_TYPE_UNIX_FD); }

bool SystemBus::Connected() const { return dbus_connection_get_is_connected(connection_); }

SystemBus::~SystemBus() {
  // A private connection has to be closed explicitly before its last reference is dropped.
  dbus_connection_close(connection_);
  dbus_connection_unref(connection_);
}

BusResult SystemBus::Send(DBusMessage* message, DBusMessage** reply) {
  *reply = nullptr;
  // The cast drops fractions, so 0.9 ms left counts as 0 and as timed out. Stopping at zero also
  // keeps negative values from libdbus, where -1 selects its default timeout.
  const auto left =
      std::chrono::duration_cast<std::chrono::milliseconds>(deadline_ - std::chrono::steady_clock::now()).count();
  if (left <= 0) {
    dbus_message_unref(message);
    // Nothing was sent, so the texts of an earlier failure must not appear to belong to this call.
    errorName_.clear();
    errorText_.clear();
    return BusResult::kTimedOut;
  }
  DBusError error;
  dbus_error_init(&error);
  *reply = dbus_connection_send_with_reply_and_block(connection_, message, static_cast<int>(left), &error);
  dbus_message_unref(message);
  if (*reply) return BusResult::kAnswered;
  BusResult result = BusResult::kError;
  if (dbus_error_is_set(&error)) {
    errorName_ = ErrorLine(error.name);
    errorText_ = ErrorLine(error.message);
    // libdbus reports its own expired wait and a lost connection as errors too; these names tell
    // them from an error the service sent.
    if (dbus_error_has_name(&error, DBUS_ERROR_NO_REPLY) || dbus_error_has_name(&error, DBUS_ERROR_TIMEOUT) ||
        dbus_error_has_name(&error, DBUS_ERROR_DISCONNECTED))
      result = BusResult::kTimedOut;
    else if (dbus_error_has_name(&error, DBUS_ERROR_SERVICE_UNKNOWN) ||
             dbus_error_has_name(&error, DBUS_ERROR_NAME_HAS_NO_OWNER) || EndsWith(error.name, ".ServiceUnknown"))
      result = BusResult::kNoService;
  }
  dbus_error_free(&error);
  return result;
}

BusResult SystemBus::Call(const char* service, const std::string& path, const char* interface, const char* method,
                          const std::vector<BusArgument>& arguments, std::string* objectPath) {
  if (!dbus_validate_path(path.c_str(), nullptr) || !Checked(arguments)) return BusResult::kBadArgument;
  DBusMessage* message = dbus_message_new_method_call(service, path.c_str(), interface, method);
  if (!message) return BusResult::kBadArgument;
  if (!Append(message, arguments)) {
    dbus_message_unref(message);
    return BusResult::kBadArgument;
  }
  DBusMessage* reply = nullptr;
  // On failure there is no reply to release, and Send has already released the message.
  if (BusResult r = Send(message, &reply); r != BusResult::kAnswered) return r;
  // With a null objectPath the contents of the reply are not examined.
  const BusResult result = objectPath ? ReadObjectPath(reply, objectPath) : BusResult::kAnswered;
  dbus_message_unref(reply);
  return result;
}

// On kAnswered the caller owns *reply and must unref it.
BusResult SystemBus::GetProperty(const char* service, const std::string& path, const char* interface,
                                 const char* property, DBusMessage** reply) {
  if (!dbus_validate_path(path.c_str(), nullptr)) return BusResult::kBadArgument;
  DBusMessage* message = dbus_message_new_method_call(service, path.c_str(), DBUS_INTERFACE_PROPERTIES, "Get");
  if (!message) return BusResult::kBadArgument;
  if (!dbus_message_append_args(message, DBUS_TYPE_STRING, &interface, DBUS_TYPE_STRING, &property,
                                DBUS_TYPE_INVALID)) {
    dbus_message_unref(message);
    return BusResult::kBadArgument;
  }
  return Send(message, reply);
}

BusResult SystemBus::GetString(const char* service, const std::string& path, const char* interface,
                               const char* property, std::string* out) {
  DBusMessage* reply = nullptr;
  if (BusResult r = GetProperty(service, path, interface, property, &reply); r != BusResult::kAnswered) return r;
  const BusResult result = ReadStringProperty(reply, out);
  dbus_message_unref(reply);
  return result;
}

BusResult SystemBus::GetObjectPaths(const char* service, const std::string& path, const char* interface,
                                    const char* property, const std::function<bool(const char*)>& each) {
  DBusMessage* reply = nullptr;
  if (BusResult r = GetProperty(service, path, interface, property, &reply); r != BusResult::kAnswered) return r;
  const BusResult result = ReadObjectPathsProperty(reply, each);
  dbus_message_unref(reply);
  return result;
}

}  // namespace colorsync::detail
