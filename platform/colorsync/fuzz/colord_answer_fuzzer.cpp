// Feeds arbitrary bytes, taken as one marshalled D-Bus message, to the
// readers of the colour service's answers: an object path, a string
// property and the file name it may hold, a property of object paths walked
// whole and to the first few, and an error's name and text as they are kept
// and printed. Whatever the message holds, a kept error is one line of a
// bounded length, and a file name handed on is absolute, within PATH_MAX and
// free of control characters.
#include <dbus/dbus.h>
#include <limits.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "colord.h"
#include "system_bus.h"

namespace {

void CheckLine(const std::string& line) {
  // Each byte kept is written out in at most four, and the ellipsis follows a cut.
  if (line.size() > 4 * colorsync::detail::kMostErrorBytes + 3) std::abort();
  for (const char c : line)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace colorsync::detail;
  if (size < DBUS_MINIMUM_HEADER_SIZE || size > (1u << 20)) return 0;
  const char* bytes = reinterpret_cast<const char*>(data);
  if (dbus_message_demarshal_bytes_needed(bytes, static_cast<int>(size)) != static_cast<int>(size)) return 0;
  DBusError error;
  dbus_error_init(&error);
  DBusMessage* message = dbus_message_demarshal(bytes, static_cast<int>(size), &error);
  dbus_error_free(&error);
  if (!message) return 0;

  std::string text;
  ReadObjectPath(message, &text);
  text.clear();
  if (ReadStringProperty(message, &text) == BusResult::kAnswered && UsableFileName(text)) {
    if (text.front() != '/' || text.size() >= PATH_MAX) std::abort();
    for (const char c : text)
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) std::abort();
  }
  size_t all = 0, first = 0;
  ReadObjectPathsProperty(message, [&](const char* p) { return p != nullptr && ++all > 0; });
  ReadObjectPathsProperty(message, [&](const char* p) { return p != nullptr && ++first < 32; });
  if (first > all || first > 32) std::abort();

  dbus_error_init(&error);
  if (dbus_set_error_from_message(&error, message)) {
    CheckLine(ErrorLine(error.name));
    CheckLine(ErrorLine(error.message));
  }
  dbus_error_free(&error);
  dbus_message_unref(message);
  return 0;
}
