// The small shared routines nearly every part of the applications calls:
// the application's name and version, the computer's name, the tick clocks,
// file-name cleaning, the two number readers, the cursor hide/show pair and
// the luminance unit. The name and version come from the program's build
// identity (prefs/ApplicationIdentity.h), never from argv[0].
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "fw/files.h"

namespace Utils {

// Takes a message and does nothing with it: callers mark points of interest.
void DebugMsgBox(const std::string& message);
// Tests: `observer` also receives every message DebugMsgBox takes (an empty
// function stops that).
void SetDebugMsgObserverForTesting(std::function<void(const std::string&)> observer);

// --- name and version --------------------------------------------------------

// The application's name from an executable's display name: the fields
// between "." are joined without their dots and the last one (the extension)
// is dropped, so "A.B.app" gives "AB" and a name without a dot stays whole;
// with `noBlanks` every blank is removed as well. The preference folders are
// named by this exact rule.
std::string DeriveApplicationName(std::string_view displayName, bool noBlanks);

// The one rule by which a program of the suite finds another: each program
// is one executable in the folder of the running one
// (fw::SpecialFolder::Application), and a bundle name ("Tavrel X2 PXR.app")
// names the executable DeriveApplicationName(bundleName, true)
// ("TavrelX2PXR"). The name is used as a path only, never as command text;
// the file need not exist.
fw::FolderItem CompanionProgram(std::string_view bundleName);

// DeriveApplicationName of this program's display name.
std::string GetApplicationName(bool noBlanks);
// The application's folder inside the maker's preferences folder: the main
// application's name (GetMainApplicationName), so that the display-analysis
// application shares the main application's folder; the other programs'
// GetApplicationName(false).
std::string GetApplicationNameForPrefsFolder();
// The same text, for the diagnostic-report files in that folder.
std::string GetApplicationNameForPXRPrefsFolder();
// The main application's name from the display-analysis application's
// name: without its blanks at the end, the analysis short name "PXR" there
// and the blanks before it ("Tavrel X2 PXR" gives "Tavrel X2"). A name
// without "PXR" at its end loses only its trailing blanks.
std::string MainApplicationName(std::string_view analysisName);
// The main application's name as this program knows it: in the
// display-analysis application MainApplicationName of its own name, in the
// others GetApplicationName(false). The shared preference files carry it as
// their writer's name.
std::string GetMainApplicationName();
// The short version text, "6.5".
std::string GetApplicationVersion();
// The long version text: the display name and the short version, "Tavrel X2
// 6.5".
std::string GetApplicationLongVersion();

// --- computer name -------------------------------------------------------------

// The host name, "-computerName-" when the system gives none.
std::string GetComputerNameMacintosh();
// GetComputerNameMacintosh unchanged.
std::string GetComputerName();

// --- ticks of 1/60 s -----------------------------------------------------------

// The framework clock in ticks, wrapped to 32 bits (callers only subtract
// two readings, which stays right across the wrap for spans below 2^31).
int32_t TickCount();
// The same count as a Double, not truncated.
double TickCountD();

// --- texts ---------------------------------------------------------------------------

// Removes every backslash, "/", ":", "*", "?", double quote, "<", ">" and "|"
// from `name`, in that order; nothing else changes.
void ValidateFileName(std::string& name);

// The number readers. `format` names the layout the caller expects ("%*s %f",
// "x %f y %f") and is not interpreted. The text is split at each blank into
// words counted from 0.
// SScanfDouble_: word 1 becomes `value` and the result is 1; with fewer than
// 2 words, or when word 1 is not a complete number, the result is 0 and
// `value` is unchanged.
int SScanfDouble_(const std::string& text, const std::string& format, double& value);
// SScanfDouble2_: words 1 and 3 become `first` and `second` and the result
// is 2; with fewer than 4 words, or when either is not a complete number,
// the result is 0 and both are unchanged.
int SScanfDouble2_(const std::string& text, const std::string& format, double& first, double& second);

// --- cursor ----------------------------------------------------------------------------

// True while CursorHide keeps the system cursor hidden.
extern bool mCursorHidden;
// True while a phase of work keeps the cursor visible, so CursorHide(false)
// leaves it shown.
extern bool mCursorLockedOn;

// With `unlock`, first clears the lock. Then hides the system cursor when it
// is neither hidden nor locked visible; otherwise does nothing.
void CursorHide(bool unlock);
// When the cursor is hidden: shows it and sets the lock to `lock`. When it
// is not hidden nothing happens, the lock included.
void CursorShow(bool lock);

// What CursorHide and CursorShow do to the system cursor. Until one is set,
// the pair does nothing beyond keeping the two flags.
struct CursorControl {
  std::function<void()> hide;
  std::function<void()> show;
};
void SetCursorControl(CursorControl control);

// --- units ----------------------------------------------------------------------------

// Luminance for display, in cd/m2: the argument unchanged.
double CurLumUnits(double luminance);

}  // namespace Utils
