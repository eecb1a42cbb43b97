// What shared modules need of the running application's object. Each
// application's object implements this interface and installs itself at
// start-up; tests install a fake. It stays small: one member for each
// application property or operation that a shared module calls.
#pragma once

#include <cstdint>
#include <exception>
#include <optional>
#include <string>

#include "fw/color.h"
#include "fw/files.h"
#include "fw/picture.h"

namespace fw {
class Window;
}

class AppInterface {
 public:
  virtual ~AppInterface() = default;

  // App.fHelpFolder: the folder of the help pages ("Support/Help Files" in
  // the installed data); nullopt while unset.
  virtual std::optional<fw::FolderItem> HelpFolder() const = 0;

  // App.mMainAppWindow: the classic wizard window while it is open, else
  // nullptr.
  virtual fw::Window* MainAppWindow() const = 0;

  // Ends the application with this exit code. Callers return at once
  // afterwards; nothing further of the run is done.
  virtual void Quit(int exitCode) = 0;

  // The classic interface's colours and icon: App.GetCustomBackColor (the
  // background of the classic dialogs), App.GetCustomTextColor (their
  // labels) and App.GetTavrelIcon (the program icon beside a message; nil
  // when the resource is missing). The colours are the same in every
  // application (globals/ClassicColours.h), and so are these defaults; the
  // default icon, for objects without resources (tools, tests), is nil.
  virtual fw::Color GetCustomBackColor() const;
  virtual fw::Color GetCustomTextColor() const;
  virtual fw::Picture GetTavrelIcon() const;

  // App.GetExceptionData: the application's number and name of the
  // exception's kind, as the failure reports show them; true only for the
  // end-of-program exception. The main application's object answers from
  // its table; this default, for objects without one (tools, tests), calls
  // every kind unknown: 21, "UnknownException".
  virtual bool GetExceptionData(const std::exception& error, int64_t& number, std::string& name) const;

  // App.DoBeep: sounds the system alert once.
  virtual void DoBeep() = 0;
};

// The running application's object; fw::NilObjectException when none is
// installed.
AppInterface& RunningApp();
// Installs the application's object (not owned; nullptr removes it).
void SetRunningApp(AppInterface* app);
bool HasRunningApp();
