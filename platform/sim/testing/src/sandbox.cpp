// The sandbox: its folder, the variables that point the program into it, the
// description taken into use, and the end that keeps a failed test's folder.
#include "sim_testing/sandbox.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>

#include "sim/sim.h"

namespace sim_testing {
namespace fs = std::filesystem;

namespace {

// A fault of the sandbox fails the running test at once (a fault in a
// fixture's SetUp keeps the test body from running); outside a test it is
// reported, for the benchmarks and tools that build a sandbox.
void Fail(const std::string& what) {
  if (::testing::UnitTest::GetInstance()->current_test_info()) {
    [&] { FAIL() << what; }();
  } else {
    std::fprintf(stderr, "%s\n", what.c_str());
  }
}

// The sandboxes alive, in the order they were made. One made while another
// lives took that one's variables as the values to put back; when the older
// one ends first (a fixture that makes its world again), the younger one
// inherits what the older one would have put back.
std::vector<Sandbox*>& Live() {
  static std::vector<Sandbox*> live;
  return live;
}

bool LooksLikeJson(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t\r\n");
  return first != std::string::npos && text[first] == '{';
}

// The short folder of the worlds' runtime folders; "" when the suite names
// none (a tool run by hand keeps them in its worlds).
std::string RuntimeRoot() {
  const char* root = std::getenv("TAVREL_TEST_RUNTIME_ROOT");
  return root ? root : "";
}

bool Below(const std::string& path, const std::string& folder) {
  return !folder.empty() && path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
         path[folder.size()] == '/';
}

// The runtime folders made in the short folder, each with the link that
// names it from its world.
class LinkedRuntimeFolders {
 public:
  void Add(const std::string& link, const std::string& folder) {
    std::lock_guard<std::mutex> hold(mutex_);
    links_.emplace_back(link, folder);
  }
  void Forget(const std::string& folder) {
    std::lock_guard<std::mutex> hold(mutex_);
    std::erase_if(links_, [&](const auto& l) { return l.second == folder; });
  }
  // At the end of the test program: a passed program's worlds are gone, or
  // go with a folder removed after this; a failed one's stay where they are
  // still linked from, for a look. A forked child's end leaves them alone.
  ~LinkedRuntimeFolders() {
    if (::getpid() != owner_) return;
    const bool failed = ::testing::UnitTest::GetInstance()->Failed();
    for (const auto& [link, folder] : links_) {
      struct stat state;
      if (failed && ::lstat(link.c_str(), &state) == 0) continue;
      std::error_code ec;
      fs::remove_all(folder, ec);
    }
  }

 private:
  const pid_t owner_ = ::getpid();
  std::mutex mutex_;
  std::vector<std::pair<std::string, std::string>> links_;
};

LinkedRuntimeFolders& Linked() {
  static LinkedRuntimeFolders linked;
  return linked;
}

// The short folder, made private to the user when missing; a folder of
// that name that is not the user's own is refused.
bool PrivateRoot(const std::string& root) {
  if (::mkdir(root.c_str(), 0700) != 0 && errno != EEXIST) {
    Fail("sandbox: cannot make the runtime folders' folder " + root + ": " + std::strerror(errno));
    return false;
  }
  struct stat state;
  if (::lstat(root.c_str(), &state) != 0 || !S_ISDIR(state.st_mode) || state.st_uid != ::getuid()) {
    Fail("sandbox: " + root + " is not a folder of this user's own");
    return false;
  }
  if ((state.st_mode & 077) != 0 && ::chmod(root.c_str(), 0700) != 0) {
    Fail("sandbox: cannot make " + root + " private: " + std::strerror(errno));
    return false;
  }
  return true;
}

// Removes the runtime folders that links below `folder` name in the short
// folder.
void RemoveLinkedRuntimeFolders(const std::string& folder) {
  const std::string root = RuntimeRoot();
  if (root.empty()) return;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end;
       !ec && it != end; it.increment(ec)) {
    std::error_code ignored;
    if (!it->is_symlink(ignored)) continue;
    const std::string target = fs::read_symlink(it->path(), ignored).string();
    if (!Below(target, root)) continue;
    fs::remove_all(target, ignored);
    Linked().Forget(target);
  }
}

}  // namespace

std::string WorldRuntimeFolder(const std::string& folder) {
  const std::string link = folder + "/run";
  std::error_code ec;
  fs::create_directories(folder, ec);
  const fs::file_status state = fs::symlink_status(link, ec);
  if (fs::is_symlink(state)) return fs::read_symlink(link, ec).string();
  const std::string root = RuntimeRoot();
  if (root.empty() || fs::is_directory(state)) {
    fs::create_directory(link, ec);
    ::chmod(link.c_str(), 0700);
    return link;
  }
  if (!PrivateRoot(root)) return "";
  std::string made = root + "/XXXXXX";
  if (!::mkdtemp(made.data())) {
    Fail("sandbox: cannot make a runtime folder in " + root + ": " + std::strerror(errno));
    return "";
  }
  fs::create_directory_symlink(made, link, ec);
  if (ec) {
    fs::remove(made, ec);
    Fail("sandbox: cannot link " + link + " to its runtime folder");
    return "";
  }
  Linked().Add(link, made);
  return made;
}

std::string TestLabel() {
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string label = info ? std::string(info->test_suite_name()) + "." + info->name() : "program";
  for (char& c : label) {
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
                       c == '_' || c == '-';
    if (!plain) c = '_';
  }
  return label;
}

std::string DescriptionFile(const std::string& name) { return std::string(SIM_DESCRIPTIONS_DIR) + "/" + name; }

std::string DescriptionText(const std::string& name) {
  std::ifstream in(DescriptionFile(name), std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

bool RemoveTree(const std::string& folder) {
  RemoveLinkedRuntimeFolders(folder);
  std::error_code ec;
  fs::remove_all(folder, ec);
  if (!ec && !fs::exists(folder, ec)) return true;
  // A test may have taken the rights to a folder away; give them back.
  for (fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end;
       !ec && it != end; it.increment(ec)) {
    std::error_code ignored;
    if (it->is_directory(ignored) && !it->is_symlink(ignored))
      fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
  }
  std::error_code ignored;
  fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add, ignored);
  ec.clear();
  fs::remove_all(folder, ec);
  return !ec && !fs::exists(folder, ignored);
}

Sandbox::Sandbox(const std::string& description) {
  // The folder's name is kept short: the XDG paths below it end up in
  // fontconfig's configuration, which leaks what it parses from a long path.
  constexpr size_t kLongestLabel = 32;
  std::string pattern =
      (fs::temp_directory_path() / ("tavrel-" + TestLabel().substr(0, kLongestLabel) + "-XXXXXX")).string();
  if (!::mkdtemp(pattern.data())) {
    Fail("sandbox: cannot make a folder like " + pattern);
    return;
  }
  folder_ = pattern;
  Live().push_back(this);
  // The runtime folder is the user's own, as the desktop's is.
  runtime_ = WorldRuntimeFolder(folder_);
  // The user's home and every XDG folder a library writes to on its own
  // (fontconfig's and Qt's caches, state) are the sandbox's too: nothing the
  // test or its programs do reaches the real user's.
  std::error_code ec;
  fs::create_directory(HomeFolder(), ec);
  Set("HOME", HomeFolder());
  Set("XDG_CONFIG_HOME", ConfigFolder());
  Set("XDG_DATA_HOME", DataFolder());
  Set("XDG_CACHE_HOME", CacheFolder());
  Set("XDG_STATE_HOME", StateFolder());
  Set("XDG_RUNTIME_DIR", RuntimeFolder());
  // The computer's and the system's profile folders are the sandbox's too
  // (missing until a test makes them).
  Set("TAVREL_LOCAL_PROFILES", folder_ + "/local/icc");
  Set("TAVREL_SYSTEM_PROFILES", folder_ + "/system/icc");
  // Programs of a test keep worlds of their own unless it shares one.
  Set("TAVREL_SIM_WORLD", "private");
  // The test drives sim time, also in the run loops of the programs it
  // starts.
  Set(sim::kPacingVariable, "driven");
  if (!description.empty()) UseDescription(description);
}

void Sandbox::ShareWorld() { Set("TAVREL_SIM_WORLD", "shared"); }

void Sandbox::Set(const char* name, const std::string& value) {
  const bool known = std::any_of(saved_.begin(), saved_.end(), [name](const auto& s) { return s.first == name; });
  if (!known) {
    const char* old = std::getenv(name);
    saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
  }
  ::setenv(name, value.c_str(), 1);
}

Sandbox::~Sandbox() {
  std::vector<Sandbox*>& live = Live();
  const auto self = std::find(live.begin(), live.end(), this);
  if (self != live.end() && self + 1 != live.end()) {
    // A younger sandbox is in use: it puts back what this one would have.
    Sandbox& younger = **(self + 1);
    for (const auto& [name, value] : saved_) {
      auto it = std::find_if(younger.saved_.begin(), younger.saved_.end(),
                             [&name](const auto& s) { return s.first == name; });
      if (it != younger.saved_.end()) it->second = value;
      else younger.saved_.emplace_back(name, value);
    }
    if (!descriptionPath_.empty() && younger.descriptionPath_.empty()) younger.resetSim_ = true;
  } else {
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
      if (it->second) ::setenv(it->first.c_str(), it->second->c_str(), 1);
      else ::unsetenv(it->first.c_str());
    }
    if (!descriptionPath_.empty() || resetSim_) sim::Reset();
  }
  if (self != live.end()) live.erase(self);
  if (folder_.empty()) return;
  if (keep_ || ::testing::Test::HasFailure()) {
    std::fprintf(stderr, "%s: the world is kept in %s\n", TestLabel().c_str(), folder_.c_str());
    return;
  }
  if (!RemoveTree(folder_)) std::fprintf(stderr, "sandbox: %s could not be removed\n", folder_.c_str());
}

std::string Sandbox::UseDescription(const std::string& description) {
  if (LooksLikeJson(description)) {
    const std::string name =
        descriptions_ == 0 ? "description.json" : "description-" + std::to_string(descriptions_) + ".json";
    ++descriptions_;
    descriptionPath_ = Put(name, description);
  } else if (description.find('/') != std::string::npos) {
    descriptionPath_ = description;
  } else {
    descriptionPath_ = DescriptionFile(description);
  }
  if (descriptionPath_.empty()) return descriptionPath_;
  Set(sim::kDescriptionVariable, descriptionPath_);
  sim::Reset();
  try {
    sim::UseDescriptionFile(descriptionPath_);
  } catch (const std::exception& e) {
    const std::string path = descriptionPath_;
    ::unsetenv(sim::kDescriptionVariable);
    sim::Reset();
    Fail("sandbox: the description " + path + " was refused: " + e.what());
  }
  return descriptionPath_;
}

std::string Sandbox::Put(const std::string& relativePath, const std::string& content) const {
  if (folder_.empty()) return "";
  const fs::path path = fs::path(folder_) / relativePath;
  std::error_code ec;
  fs::create_directories(path.parent_path(), ec);
  std::ofstream(path, std::ios::binary) << content;
  return path.string();
}

namespace {

std::unique_ptr<Sandbox>& Current() {
  static std::unique_ptr<Sandbox> current;
  return current;
}

// Ends the running test's sandbox after the test, once its result is known.
class EndWithTest : public ::testing::EmptyTestEventListener {
  void OnTestEnd(const ::testing::TestInfo&) override { Current().reset(); }
};

}  // namespace

Sandbox& ForThisTest(const std::string& description) {
  static const bool listening = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new EndWithTest);
    return true;
  }();
  (void)listening;
  if (!Current()) {
    Current() = std::make_unique<Sandbox>(description);
  } else if (!description.empty()) {
    Current()->UseDescription(description);
  }
  return *Current();
}

bool TestHasSandbox() { return static_cast<bool>(Current()); }

}  // namespace sim_testing
