// The error display: an error shown to the user in the modal error window
// (DisplayErrorDial), sized to its texts. The window stands centred over
// the window the error belongs to (the application's front window), kept
// on that window's screen; without one, centred on the display being
// worked on (the main screen without a display object). With a code other
// than 0 the window also shows where the error arose (the source file's
// last path component, a blank and the location) and the code in decimal
// and hexadecimal; with code 0 it shows the message alone and no Help
// button. Neither the fatal flag nor the placement mode changes anything.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class DisplayErrorDial;

namespace fw {
class NamedLock;
}  // namespace fw

namespace Utils {

// Returns when the user has closed the window.
void DisplayError(const std::string& message, int64_t errorCode, const std::string& sourceFile,
                  const std::string& location, bool fatal, int64_t placementMode);
// The same, with the placement mode the library's errors pass (6).
void DisplayStrError(const std::string& message, int64_t errorCode, const std::string& sourceFile,
                     const std::string& location, bool fatal);

// The error display of the running application, for the modules several
// applications share: the display-analysis application shows the message
// alone in a plain message box (no code, file or place); the others use
// DisplayError.
void DisplayErrorOfApplication(const std::string& message, int64_t errorCode, const std::string& sourceFile,
                               const std::string& location, bool fatal, int64_t placementMode);

// When the preference folders could not be had and the program's own
// folder was used instead (PreferencesUtils::TakeFallback), tells the user
// once, in words and through DisplayErrorOfApplication, which folder it was
// and where the preferences, display records and results are kept; when the
// program's folder cannot be written either, that they cannot be kept.
// Nothing when there was no fallback. Each application calls it once at
// start-up, after its preference folder has been looked up; after the
// second message, the writers of preference files and display records keep
// their own reports of those files to themselves
// (PreferencesUtils::UnkeptFileTold).
void TellPreferencesFolderFallback(int64_t placementMode);

// A start's take of its single-instance lock, without waiting: true when
// taken, false while another copy holds it. When the lock's file is
// something else or one the user may not write
// (fw::LockFileInTheWayException), tells the user in one plain message box,
// and on standard error for a start from a terminal, which file is in the
// way of this program and what to do, and answers nullopt: the caller
// quits then. The same for a runtime folder that cannot be had
// (fw::RuntimeFolderRefusedException): the box names the folder, what it
// is, and what to do.
std::optional<bool> TakeSingleInstanceLock(fw::NamedLock& lock);

// Whether the folder of the lock files can be had, for a start that looks at
// other programs' locks before it takes its own: when it cannot, tells the
// user as TakeSingleInstanceLock does and answers false; the caller quits
// then.
bool RuntimeFolderAvailable();

// The program's own error window in place of the shared one: an
// application whose error window is a subclass of DisplayErrorDial installs
// its maker once at start-up (an empty maker restores the shared window).
// The maker returns the window made and opened (fw::NewWindow); DisplayError
// fills it as it fills its own and leaves it where its opening placed it.
using ErrorWindowMaker = std::function<std::shared_ptr<DisplayErrorDial>()>;
void SetErrorWindowMaker(ErrorWindowMaker maker);

// The window's texts: the file reduced to what follows its last "/"; the
// location text "<file> <location>"; the code text "<decimal> (0x<hex>)".
std::string ErrorSourceName(const std::string& sourceFile);
std::string ErrorWhere(const std::string& sourceFile, const std::string& location);
std::string ErrorWhat(int64_t errorCode);

}  // namespace Utils
