// The main application's application object. It is the one object shared
// modules reach through AppInterface (the help folder, the classic wizard
// window, quitting); the application shell grows its start-up, menus and
// modes here, and makes it the framework's application object.
#pragma once

#include <memory>
#include <optional>

#include "fw/application.h"
#include "fw/files.h"
#include "globals/AppInterface.h"
#include "globals/IntroLog.h"

class App : public AppInterface {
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
};
