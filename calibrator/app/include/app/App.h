// The main application's application object. It is the one object shared
// modules reach through AppInterface (the help folder, the classic wizard
// window, quitting); the application shell grows its start-up, menus and
// modes here, and makes it the framework's application object.
#pragma once

#include <memory>
#include <optional>

#include "app/MeasurementServices.h"
#include "fw/application.h"
#include "fw/files.h"
#include "globals/AppInterface.h"
#include "globals/IntroLog.h"

class App : public AppInterface, public MeasurementServices {
 public:
  App();
  ~App() override;

  // The folder of the help pages: "Help Files" in the "Support" folder of the
  // installed data; unset while FoldersInit has not found the data folder.
  std::optional<fw::FolderItem> fHelpFolder;
  // The classic wizard window while it is open.
  fw::Window* mMainAppWindow = nullptr;
  // The diagnostic object log: kept in memory, never written.
  std::unique_ptr<IntroLog> Logger;

  // Sets the application's folders (the help folder).
  void FoldersInit();

  std::optional<fw::FolderItem> HelpFolder() const override { return fHelpFolder; }
  fw::Window* MainAppWindow() const override { return mMainAppWindow; }
  // Quits the framework's application with the exit code.
  void Quit(int exitCode) override;

  // App.GetExceptionData: the number and name of the exception's kind by its
  // class among the framework's exception classes (fw/exceptions.h), a
  // memory allocation failure of the C++ runtime counting as out of memory:
  // 1 "IllegalCastException", 2 "InvalidParentException", 3
  // "KeyNotFoundException", 5 "NilObjectException", 7
  // "OutOfBoundsException", 8 "OutOfMemoryException", 13
  // "StackOverflowException", 14 "ThreadAlreadyRunningException", 15
  // "TypeMismatchException", 16 "UnsupportedFormatException", 18
  // "XMLException", 20 "EndException", any other 21 "UnknownException".
  // True for the end-of-program exception only. The numbers of kinds no
  // class of this platform raises stay unused: 4 keychain, 6 OLE, 10
  // regular expression, 11 registry access, 12 shell not running, 17 XML
  // DOM, 19 XML reader (and 9, which the table never had).
  bool GetExceptionData(const std::exception& error, int64_t& number, std::string& name) const override;
};
