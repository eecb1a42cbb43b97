// A test's machine of its own: a fresh folder that holds the user's folders
// and the virtual hardware the test runs on.
//
//   sim_testing::Sandbox box("two-displays.json");
//
// makes $TMPDIR/tavrel-<Suite.Test, cut short>-XXXXXX and points the program
// at it until the sandbox ends:
//   HOME = <folder>/home (made now),
//   XDG_CONFIG_HOME = <folder>/config, XDG_DATA_HOME = <folder>/data,
//   XDG_CACHE_HOME = <folder>/cache, XDG_STATE_HOME = <folder>/state,
//   XDG_RUNTIME_DIR = the world's runtime folder (WorldRuntimeFolder below:
//   <folder>/run, or where it links to),
//   TAVREL_SIMULATION = the description, taken into use afresh (sim::Reset,
//   then sim::UseDescriptionFile),
//   TAVREL_SIM_WORLD = "private" (each program keeps its own world; see
//   ShareWorld),
//   TAVREL_SIM_PACING = "driven" (fw's waits jump sim time to their
//   deadlines, also in a program's run loop; see sim/sim.h).
// The description is a file of platform/sim/descriptions named by its file
// name, any other path, or JSON text (starting with "{"), which is written
// to <folder>/description.json; "" leaves TAVREL_SIMULATION and the sim as
// they are (a tool that honours the user's description, a test that needs
// no displays).
//
// At the end the variables are put back, the sim forgets the description
// and the folder is removed, unless the running test has failed: then it is
// kept, and a line on the standard error names it. Tests written as plain
// TEST() functions take the running test's sandbox from ForThisTest().
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace sim_testing {

class Sandbox {
 public:
  explicit Sandbox(const std::string& description = "");
  ~Sandbox();
  Sandbox(const Sandbox&) = delete;
  Sandbox& operator=(const Sandbox&) = delete;

  const std::string& Folder() const { return folder_; }
  std::string ConfigFolder() const { return folder_ + "/config"; }
  std::string DataFolder() const { return folder_ + "/data"; }
  std::string HomeFolder() const { return folder_ + "/home"; }
  std::string CacheFolder() const { return folder_ + "/cache"; }
  std::string StateFolder() const { return folder_ + "/state"; }
  // The folder XDG_RUNTIME_DIR names (WorldRuntimeFolder of the folder).
  const std::string& RuntimeFolder() const { return runtime_; }
  // The file TAVREL_SIMULATION names ("" when the sandbox took none).
  const std::string& DescriptionPath() const { return descriptionPath_; }

  // Takes another description into use, as the constructor does (JSON text
  // goes to description-<n>.json); the sim starts afresh. Returns its path.
  // A description the sim refuses fails the running test (or, outside a
  // test, is reported on the standard error) and leaves the sim without one.
  std::string UseDescription(const std::string& description);

  // The programs started from now on (and this process, once it takes the
  // description from the environment after sim::Reset) share one world in
  // the runtime folder, as a desktop session's programs do; without it each
  // keeps a world of its own.
  void ShareWorld();

  // Writes a file below the folder (its folders made); returns its path.
  std::string Put(const std::string& relativePath, const std::string& content) const;

  // Keeps the folder at the end whatever the outcome (for looking at it).
  void Keep() { keep_ = true; }

 private:
  // Sets a variable, keeping its first value for the end.
  void Set(const char* name, const std::string& value);

  std::string folder_;
  std::string runtime_;
  std::string descriptionPath_;
  int descriptions_ = 0;
  bool keep_ = false;
  bool resetSim_ = false;  // an older sandbox's description is in use
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// The path of a ready description of platform/sim/descriptions.
std::string DescriptionFile(const std::string& name);
// Its text ("" when it cannot be read).
std::string DescriptionText(const std::string& name);

// The sandbox of the running test: made on the first call with this
// description (a later call takes the description into use in the same
// sandbox), ended when the test ends.
Sandbox& ForThisTest(const std::string& description = "");
// Whether the running test has made its sandbox yet.
bool TestHasSandbox();

// The label of the running test for names of files and folders: its full
// name with every character outside [A-Za-z0-9._-] as "_", or "program"
// outside a test.
std::string TestLabel();

// The runtime folder of a world whose folders lie in `folder`, made private
// to the user: "<folder>/run". When the suite names a short folder of its
// own for them (TAVREL_TEST_RUNTIME_ROOT, see cmake/Tavrel.cmake),
// "<folder>/run" is a link to a fresh folder there and that folder is the
// one returned, so that the sockets programs make in it fit a socket's path
// (108 bytes) however long `folder` is. A later call for the same folder
// returns the same one; a "<folder>/run" that a test made itself is taken as
// it is. The linked folder goes with the world: with RemoveTree of a folder
// above the link, once the link is gone (at a sandbox's end or the test
// program's), or at the end of a test program whose tests passed. A fault
// fails the running test and gives "".
std::string WorldRuntimeFolder(const std::string& folder);

// Removes a folder tree, giving the owner back the rights a test took away
// (a folder without write permission) first, with the runtime folders its
// worlds link to. False when something stayed.
bool RemoveTree(const std::string& folder);

}  // namespace sim_testing
