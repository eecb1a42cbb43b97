// Bridge to the application's callback object.
//
// The application hands each plugin library one callback object at start-up;
// the library asks it for preferences, values and texts and shows its error
// reports through it. Every call looks the method up on the object by its
// declaration text at the moment of the call. Without a registered object, or
// when the object lacks the method, each question yields its default (-999,
// -666, empty text) and each report is dropped.
//
// This is a static library that every plugin library links on its own; its
// state (the callback reference and the shared text buffer) has hidden
// visibility, so each plugin library keeps its own copy. The library that
// links it registers RBA_SetObject as a global under the name it wants.
#pragma once

#include <cstddef>
#include <cstdint>

namespace plugin {
struct Object;
struct String;
}  // namespace plugin

// Stores obj as the callback object, replacing any earlier one. No reference
// is taken: the application keeps the object alive for its whole run.
void RBA_SetObject(plugin::Object* obj);
// The registered callback object, or nullptr.
plugin::Object* RBA_GetObject();

constexpr int32_t kRBAPrefsDefault = -999;
constexpr int32_t kRBAIntegerDefault = -666;
constexpr size_t kRBATextBufferSize = 2048;

// An integer preference; the low 32 bits of what the callback object leaves.
int32_t RBA_GetPrefsVal(int64_t id);
// An integer value of the application (id 0: its version number).
int32_t RBA_GetIntegerVal(int64_t id);
// Copies the text for id into buffer (cut to capacity - 1 bytes, always
// NUL-terminated); the buffer is empty when the call does not happen or the
// callback object leaves the text empty. Nothing happens when capacity is 0.
void RBA_GetStringVal(int64_t id, char* buffer, size_t capacity);
void RBA_DisplayError(plugin::String* message, int64_t err, plugin::String* file, int64_t line, int64_t fatal,
                      int64_t infoID);
void RBA_DisplayStrError(int64_t id, int64_t err, plugin::String* file, int64_t line, int64_t fatal,
                         int64_t infoID);

// Shows an error message. message and file are NUL-terminated texts (either
// may be null; it is then passed as an empty string). err and infoID are
// 32-bit codes; the callback object receives err with its sign, so that
// negative statuses read as such in the report. fatal is 1 for a fatal error.
void DisplayError(const char* message, uint32_t err, const char* file, int32_t line, uint8_t fatal,
                  uint32_t infoID);
// The same with a text identifier that the application turns into its
// localised message.
void DisplayStrError(int32_t id, uint32_t err, const char* file, int32_t line, uint8_t fatal, uint32_t infoID);

// The text for id in the shared 2048-byte buffer; each call overwrites the
// text of the previous one, so copy it before the next call.
const char* GetStringC(int64_t id);
