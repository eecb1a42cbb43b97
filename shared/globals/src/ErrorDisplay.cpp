/*
 * Shows errors to the user in a modal window, or on standard error once the program is ending.
 * DisplayError is the centre: it fills a DisplayErrorDial with the message and, for a code other
 * than 0, its place and number, then runs it. DisplayErrorOfApplication puts a plain message box
 * in place of that for one kind of application, and the preferences-folder notice goes through it.
 * The lock and runtime-folder checks report a refusal by standard error and message box instead,
 * and tell their caller by the return value.
 */
#include "globals/ErrorDisplay.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>

#include "fw/application.h"
#include "fw/exceptions.h"
#include "fw/screens.h"
#include "fw/services.h"
#include "fw/termination.h"
#include "fw/text.h"
#include "fw/thread.h"
#include "globals/DisplayErrorDial.h"
#include "globals/Globals.h"
#include "globals/Placement.h"
#include "prefs/ApplicationIdentity.h"
#include "prefs/PreferencesUtils.h"
#include "prefs/Utils.h"
#include "texts/Vask3_10_Strings.h"
#include "texts/start_refusals.h"

namespace Utils {

std::string ErrorSourceName(const std::string& sourceFile) {
  size_t slash = sourceFile.rfind('/');
  return slash == std::string::npos ? sourceFile : sourceFile.substr(slash + 1);
}

std::string ErrorWhere(const std::string& sourceFile, const std::string& location) {
  return ErrorSourceName(sourceFile) + " " + location;
}

std::string ErrorWhat(int64_t errorCode) {
  char hex[24];
  // The cast prints a negative code as its 64-bit pattern: 26 reads "26 (0x1A)", -1 reads "-1
  // (0xFFFFFFFFFFFFFFFF)". At most 16 digits and the end mark fit the buffer.
  std::snprintf(hex, sizeof hex, "%" PRIX64, static_cast<uint64_t>(errorCode));
  return std::to_string(errorCode) + " (0x" + hex + ")";
}

namespace {

// Placement mode 1: centred on the display.
constexpr int64_t kCentred = 1;

// The window an error belongs to: the application's frontmost visible one.
fw::Window* OwnerOf(const fw::Window& dialog) {
  fw::Application* app = fw::Application::Current();
  fw::Window* front = app ? app->FrontWindow() : nullptr;
  // The dialog may itself be frontmost; it must not be centred over itself.
  return front != &dialog ? front : nullptr;
}

// Centred over the owner, then moved as little as needed to lie on the
// owner's screen.
void CentreOver(fw::Window& dialog, const fw::Window& owner) {
  const fw::Rect over = owner.Bounds();
  const fw::Rect area = fw::ScreenForDisplayOrMain(owner.DisplayID()).available;
  const int w = dialog.Width(), h = dialog.Height();
  int left = over.left + (over.width - w) / 2, top = over.top + (over.height - h) / 2;
  // A dialog 600 wide over an owner 400 wide at left 0 starts at -100 and becomes 0 on a screen
  // beginning there. The area's own left is applied last, so a dialog wider than the screen keeps
  // its left edge visible.
  left = std::max(area.left, std::min(left, area.left + area.width - w));
  top = std::max(area.top, std::min(top, area.top + area.height - h));
  dialog.SetBounds(fw::Rect{left, top, w, h});
}

void PlaceErrorWindow(fw::Window& dialog) {
  if (fw::Window* owner = OwnerOf(dialog)) {
    try {
      return CentreOver(dialog, *owner);
    } catch (const fw::RuntimeException&) {
      // No screen to keep it on (the displays are going): placed as
      // without an owner, which finds none either and leaves it be.
    }
  }
  // The display being worked on; 0, the main screen, without one.
  const uint32_t display = Globals::gGamma.IsNil() ? 0 : Globals::gGamma.GetMonitorHandle();
  PositionWindowOnThisDevice(&dialog, display, kCentred);
}

ErrorWindowMaker& Maker() {
  static ErrorWindowMaker maker;
  return maker;
}

}  // namespace

void SetErrorWindowMaker(ErrorWindowMaker maker) { Maker() = std::move(maker); }

void DisplayError(const std::string& message, int64_t errorCode, const std::string& sourceFile,
                  const std::string& location, bool /*fatal: shown like any other*/, int64_t /*placementMode*/) {
  if (fw::ProgramEnding()) {
    // The exit steps wait for nobody: the error goes to standard error.
    std::string line = fw::Application::Current() ? fw::Application::Current()->Name() + ": " : std::string();
    line += message;
    if (errorCode != 0) line += " (" + ErrorWhere(sourceFile, location) + ", " + ErrorWhat(errorCode) + ")";
    std::fprintf(stderr, "%s\n", line.c_str());
    return;
  }
  const ErrorWindowMaker& maker = Maker();
  std::shared_ptr<DisplayErrorDial> dialog = maker ? maker() : fw::NewWindow<DisplayErrorDial>();
  // The dialog's OK button reads this code: anything but 0 may send a report, 0 sends none.
  dialog->mErrorCode = errorCode;
  dialog->msg.SetText(message);
  if (errorCode != 0) {
    dialog->where.SetText(ErrorWhere(sourceFile, location));
    dialog->what.SetText(ErrorWhat(errorCode));
  } else {
    dialog->where.SetText("");
    dialog->what.SetText("");
    // Hidden before FitToText, which leaves room for the button only while it is visible.
    dialog->PB_HELP.SetVisible(false);
  }
  // A window from a set maker is shown with the size and place it came with. The texts must be set
  // before this point, since FitToText measures them.
  if (!maker) {
    dialog->FitToText();
    PlaceErrorWindow(*dialog);
  }
  dialog->ShowModal();
  // OK closes the dialog itself; one whose modal run ended another way is closed here.
  if (!dialog->IsClosed()) dialog->Close();
}

void DisplayStrError(const std::string& message, int64_t errorCode, const std::string& sourceFile,
                     const std::string& location, bool fatal) {
  DisplayError(message, errorCode, sourceFile, location, fatal, 6);
}

void DisplayErrorOfApplication(const std::string& message, int64_t errorCode, const std::string& sourceFile,
                               const std::string& location, bool fatal, int64_t placementMode) {
  // This kind gets the message alone: code, place and placement mode are dropped.
  if (kApplicationIdentity.kind == ApplicationKind::Analysis) {
    fw::MsgBox(message);
    return;
  }
  DisplayError(message, errorCode, sourceFile, location, fatal, placementMode);
}

void TellPreferencesFolderFallback(int64_t placementMode) {
  const std::optional<std::string> unavailable = PreferencesUtils::TakeFallback();
  if (!unavailable) return;
  const fw::FolderItem beside = fw::GetSpecialFolder(fw::SpecialFolder::Application);
  // An installed program's folder is not the user's to write either.
  const bool kept = beside.IsWriteable();
  std::string text =
      kept
          ? Vask3_10_Strings::IDS_PreferencesFolderUnavailable()
          : Vask3_10_Strings::IDS_PreferencesFolderUnwritable();
  // "#1" takes the folder that could not be used, "#2" the program's own folder.
  fw::ReplaceAll(text, "#1", *unavailable);
  fw::ReplaceAll(text, "#2", beside.Path());
  DisplayErrorOfApplication(text, 0, "", "", false, placementMode);
  // Told in words: the writers do not tell it again in their own terms.
  if (!kept) PreferencesUtils::SetUnkeptFilesTold();
}

namespace {

void TellRuntimeFolderRefused(const fw::RuntimeFolderRefusedException& e) {
  const std::string text = texts::RuntimeFolderRefused(GetApplicationName(false), e.Folder(), e.Why());
  std::fprintf(stderr, "%s\n", text.c_str());
  std::fflush(stderr);
  fw::MsgBox(text);
}

}  // namespace

bool RuntimeFolderAvailable() {
  try {
    // Called only to see whether it throws; exceptions of other kinds pass on to the caller.
    fw::NamedLock::Folder();
    return true;
  } catch (const fw::RuntimeFolderRefusedException& e) {
    TellRuntimeFolderRefused(e);
    return false;
  }
}

std::optional<bool> TakeSingleInstanceLock(fw::NamedLock& lock) {
  try {
    // True or false is TryEnter's own answer. An empty result means the lock could not be tried
    // and the user has been told, so callers must keep it apart from false.
    return lock.TryEnter();
  } catch (const fw::LockFileInTheWayException& e) {
    std::string text = Vask3_10_Strings::IDS_LockFileInTheWay();
    fw::ReplaceAll(text, "#1", GetApplicationName(false));
    fw::ReplaceAll(text, "#2", e.Path());
    std::fprintf(stderr, "%s\n", text.c_str());
    std::fflush(stderr);
    fw::MsgBox(text);
    return std::nullopt;
  } catch (const fw::RuntimeFolderRefusedException& e) {
    TellRuntimeFolderRefused(e);
    return std::nullopt;
  }
}

}  // namespace Utils
