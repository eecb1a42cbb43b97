// The world of the start-up, quit and exception tests: the application
// shell's world (two virtual displays, the plugin libraries, scripted
// services, a folder of its own for the system-wide locks) with a local
// server standing in for the update server and the report service, and an
// application object whose quit is recorded instead of ending the test
// program's application.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/App.h"
#include "online_test/LocalHTTPServer.h"
#include "shell_env.h"

namespace startup_test {

class RecordingApp : public App {
 public:
  std::vector<int> quitCodes;
  void QuitFramework(int exitCode) override { quitCodes.push_back(exitCode); }
};

class StartupTest : public shell_test::ShellTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A fresh application object (the running one from now on); the previous
  // one is destroyed first.
  RecordingApp& NewApp();
  // Sets a key of the main preference file.
  static void SetPref(const std::string& key, const std::string& value);
  // The utility's preference folder, where the hand-off files go.
  static std::string UtilityFolder();
  static void WriteFile(const std::string& path, const std::string& text);
  // What the local server was asked for, by kind: "whatsnew", "monitorlist",
  // "update", "errorreport", "shareinfo", "other".
  std::vector<std::string> RequestKinds() const;
  // The user-visible name of a display, as its record keeps it.
  static std::string DisplayName(uint32_t displayID);

  online_test::LocalHTTPServer server_;
  std::unique_ptr<RecordingApp> app;
};

}  // namespace startup_test
