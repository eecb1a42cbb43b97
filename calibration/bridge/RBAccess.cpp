/*
 * Passes integer questions, text questions and error reports on to one registered callback object.
 * Integer questions share a helper that presets the answer with its default, while the reports
 * taking C strings wrap them in temporary plugin strings and go through the variants taking plugin
 * strings. RBA_SetObject has to run before anything can reach the application.
 */
#include "bridge/RBAccess.h"

#include <cstring>

#include "plugin/plugin.h"

namespace {

plugin::Object* gRBAObject = nullptr;
char gTextBuffer[kRBATextBufferSize];

// The template arguments at each call must agree with these texts: Integer travels as long, ByRef
// Integer as long*, and String as plugin::String*.
constexpr const char* kGetPrefsVal = "GetPrefsVal_( ID As Integer, ByRef val As Integer )";
constexpr const char* kGetIntegerVal = "GetIntegerVal_( ID As Integer, ByRef val As Integer )";
constexpr const char* kGetStringVal = "GetStringVal_( ID As Integer, ByRef val As String )";
constexpr const char* kDisplayError =
    "DisplayError_( message As String, err As Integer, file As String, line As Integer, fatal As Integer, infoID "
    "As Integer )";
constexpr const char* kDisplayStrError =
    "DisplayStrError_( ID As Integer, err As Integer, file As String, line As Integer, fatal As Integer, infoID As "
    "Integer )";

// Asks an integer question; val keeps the default when the call does not happen.
int32_t AskInteger(const char* declaration, int64_t id, int32_t fallback) {
  // A long, not an int32_t, because the callback writes through a long*; a narrower variable could
  // be overrun.
  long val = fallback;
  plugin::CallMethodVoid<long, long*>(gRBAObject, declaration, static_cast<long>(id), &val);
  // Keeps the low 32 bits: 0x100000005 comes back as 5, and a preset -999 is still -999.
  return static_cast<int32_t>(static_cast<uint64_t>(val));
}

// The caller owns the new string and must release it.
plugin::String* HostText(const char* text) {
  return plugin::NewString(text ? text : "", plugin::Encoding::kNone);
}

}  // namespace

void RBA_SetObject(plugin::Object* obj) { gRBAObject = obj; }

plugin::Object* RBA_GetObject() { return gRBAObject; }

int32_t RBA_GetPrefsVal(int64_t id) { return AskInteger(kGetPrefsVal, id, kRBAPrefsDefault); }

int32_t RBA_GetIntegerVal(int64_t id) { return AskInteger(kGetIntegerVal, id, kRBAIntegerDefault); }

void RBA_GetStringVal(int64_t id, char* buffer, size_t capacity) {
  // Also keeps capacity - 1 below from wrapping around at zero.
  if (!buffer || capacity == 0) return;
  buffer[0] = '\0';
  // Passed by reference, so the callback may put another string in its place.
  plugin::String* val = plugin::NewString("", 0, plugin::Encoding::kNone);
  if (plugin::CallMethodVoid<long, plugin::String**>(gRBAObject, kGetStringVal, static_cast<long>(id), &val)) {
    size_t length = 0;
    const char* bytes = plugin::LockString(val, &length);
    // Leaves room for the NUL: with a capacity of 2048, a text of 3000 bytes is cut to 2047.
    size_t n = length < capacity - 1 ? length : capacity - 1;
    std::memcpy(buffer, bytes, n);
    buffer[n] = '\0';
    plugin::UnlockString(val);
  }
  // Outside the branch, since val holds a string even when the call did not happen.
  plugin::ReleaseString(val);
}

// Both strings stay the caller's; nothing is released here.
void RBA_DisplayError(plugin::String* message, int64_t err, plugin::String* file, int64_t line, int64_t fatal,
                      int64_t infoID) {
  plugin::CallMethodVoid<plugin::String*, long, plugin::String*, long, long, long>(
      gRBAObject, kDisplayError, message, static_cast<long>(err), file, static_cast<long>(line),
      static_cast<long>(fatal), static_cast<long>(infoID));
}

void RBA_DisplayStrError(int64_t id, int64_t err, plugin::String* file, int64_t line, int64_t fatal,
                         int64_t infoID) {
  plugin::CallMethodVoid<long, long, plugin::String*, long, long, long>(
      gRBAObject, kDisplayStrError, static_cast<long>(id), static_cast<long>(err), file, static_cast<long>(line),
      static_cast<long>(fatal), static_cast<long>(infoID));
}

void DisplayError(const char* message, uint32_t err, const char* file, int32_t line, uint8_t fatal,
                  uint32_t infoID) {
  plugin::String* m = HostText(message);
  plugin::String* f = HostText(file);
  // The cast to int32_t comes before widening, so 0xFFFFFFFF arrives as -1 and not as 4294967295.
  RBA_DisplayError(m, static_cast<int32_t>(err), f, line, fatal, static_cast<int32_t>(infoID));
  plugin::ReleaseString(m);
  plugin::ReleaseString(f);
}

void DisplayStrError(int32_t id, uint32_t err, const char* file, int32_t line, uint8_t fatal, uint32_t infoID) {
  plugin::String* f = HostText(file);
  RBA_DisplayStrError(id, static_cast<int32_t>(err), f, line, fatal, static_cast<int32_t>(infoID));
  plugin::ReleaseString(f);
}

const char* GetStringC(int64_t id) {
  RBA_GetStringVal(id, gTextBuffer, sizeof gTextBuffer);
  return gTextBuffer;
}
