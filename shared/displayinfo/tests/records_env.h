// The world of the display-record tests: the test world (test_world/world.h)
// with its machine (host name "studio", model "Tavrel Test Machine", an
// x86_64 processor) under sysinfo's test root, virtual displays from a sim
// description (the ready two-display description unless a test describes
// its own), an application object whose exception table names every kind
// "Kind<n>", and the two plugin libraries loaded.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fw/services.h"
#include "globals/AppInterface.h"
#include "globals/PluginClasses.h"
#include "test_world/world.h"

namespace records_test {

class FakeApp : public AppInterface {
 public:
  std::optional<fw::FolderItem> HelpFolder() const override { return std::nullopt; }
  fw::Window* MainAppWindow() const override { return nullptr; }
  void Quit(int) override {}
  void DoBeep() override {}
  bool GetExceptionData(const std::exception& error, int64_t& number, std::string& name) const override;
};

// The ready two-display description of platform/sim.
std::string TwoDisplaysDescription();

// A record file's text with these key elements.
std::string RecordFile(const std::string& fields);

class RecordsTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Takes a description (a file path, or JSON text starting with "{") for
  // the displays from now on; the display list is built anew.
  void UseDisplays(const std::string& description);
  // The display list of the current displays in Globals::gGammaTracker.
  void NewTracker();
  // The main application's start-up (preferences, plugin objects, records).
  void StartUp();
  // Releases what StartUp made, as quitting does.
  void ShutDown();

  // The display object at `position` of the display list, from 0.
  plugins::Lumtra Display(int position) const;
  std::string RecordFolderPath() const;
  // The names of the record folder's entries, in name order.
  std::vector<std::string> FileNames() const;
  std::string FileText(const std::string& name) const;
  void PutFile(const std::string& name, const std::string& text) const;
  // Writes a fixture file below sysinfo's test root.
  void PutSystemFile(const std::string& path, const std::string& text) const;

  // The message boxes shown since the last call (text, title).
  struct Shown {
    std::string text, title;
  };
  std::vector<Shown> TakeMessages();

  std::string dir_;
  FakeApp app_;
  std::shared_ptr<fw::ScriptedServices> services_;
  std::unique_ptr<test_world::World> world_;

 private:
  size_t seen_ = 0;
};

}  // namespace records_test
