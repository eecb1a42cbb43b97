// RB_Access: the one channel through which the two plugin libraries reach
// back into the application. It is a class the host registers with the
// plugin runtime under six exact declarations; the libraries look each
// operation up by its declaration at every call. The object keeps no state:
// it answers integer preferences, the application's version number, texts
// by number (localised messages, the copyright line, the colorimeter's
// version and serial number), asks the user for a profile name, and shows
// the libraries' errors through the error display.
//
// Across the boundary numbers are 32-bit and texts fit the library's buffer
// for each id (32 bytes for ids 3 to 5, 256 for ids 0 to 2 and for a profile
// name, 1024 otherwise, terminating zero included), cut at a UTF-8 character
// boundary. No exception crosses it: a missing object, preference file or
// dialog ends the operation with the library's value left in place.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "plugin/ref.h"

namespace RB_Access {

inline constexpr const char* kDisplayError =
    "DisplayError_( message As String, err As Integer, file As String, line As Integer, fatal As Integer, infoID "
    "As Integer )";
inline constexpr const char* kDisplayStrError =
    "DisplayStrError_( ID As Integer, err As Integer, file As String, line As Integer, fatal As Integer, infoID As "
    "Integer )";
inline constexpr const char* kGetIntegerVal = "GetIntegerVal_( ID As Integer, ByRef val As Integer )";
inline constexpr const char* kGetPrefsVal = "GetPrefsVal_( ID As Integer, ByRef val As Integer )";
inline constexpr const char* kGetStringVal = "GetStringVal_( ID As Integer, ByRef val As String )";
inline constexpr const char* kProfileName = "ProfileName_( ByRef name As String ) As Integer";

// The main application's object, or the utility's reduced one (version
// number and error displays only; preferences, texts and profile names leave
// the library's defaults).
enum class Variant { kMain, kUtility };

// A new callback object of the registered class "RB_Access" (registered on
// first use), with one reference.
plugin::Ref New(Variant variant = Variant::kMain);

// The profile-name dialog ProfileName_ opens (the main application's
// ProfileName.DoModal): shows the name, leaves the user's entry in it and
// returns 1 for OK, 2 for Cancel. Without one, ProfileName_ answers 0 and
// leaves the name as it is.
void SetProfileNameDialog(std::function<int64_t(std::string& name)> dialog);

// The size of the library's buffer for the answer to a text id, terminating
// zero included.
size_t TextBufferSize(int64_t id);
inline constexpr size_t kProfileNameBufferSize = 256;
// The longest prefix of text that fits a buffer of that size with its
// terminating zero and ends on a UTF-8 character boundary.
std::string CutToBuffer(const std::string& text, size_t bufferSize);

// While one lives, the libraries' error reports are not shown: for a caller
// that says the failure itself (a log entry, the status icon). Scopes nest.
class QuietReports {
 public:
  QuietReports();
  ~QuietReports();
  QuietReports(const QuietReports&) = delete;
  QuietReports& operator=(const QuietReports&) = delete;
};

// Holds the callback object the libraries are given. Replacing or dropping
// the object first hands nil to both libraries, so that no library call
// reaches an object that is gone.
class Holder {
 public:
  Holder() = default;
  Holder(const Holder&) = delete;
  Holder& operator=(const Holder&) = delete;
  ~Holder() { reset(); }

  // Keeps obj and hands it to the calibration library, then to the
  // colorimeter library.
  void Register(plugin::Ref obj);
  // Hands nil to both libraries, then releases the object.
  void reset();
  plugin::Object* get() const { return ref_.get(); }
  explicit operator bool() const { return static_cast<bool>(ref_); }

 private:
  plugin::Ref ref_;
};

}  // namespace RB_Access
