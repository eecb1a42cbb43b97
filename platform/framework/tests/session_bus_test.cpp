// The session bus a program starts with: fresh copies of this test program,
// whose start makes the application object, with no bus named, with buses
// that never answer and with a sound bus of the test's own. What the
// toolkit's libdbus then finds, what a child sees, and what is left running.
#include <gtest/gtest.h>

#include <dbus/dbus.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "private_bus.h"
#include "test_copies.h"

namespace {

constexpr char kTest[] = "SessionBusAtStart.TheToolkitIsGivenTheSessionBusOnlyWhenItAnswers";
// Set in a copy: the session bus address its start is expected to leave.
constexpr char kExpected[] = "FW_SESSION_BUS_EXPECTED";
constexpr char kMark[] = "FW_SESSION_BUS_MARK";

// The bus daemons and launchers running with `mark` in their environment:
// what a process given it, or one of its children, has started.
std::vector<std::string> BusesMarked(const std::string& mark) {
  std::vector<std::string> found;
  const std::string entry = std::string(1, '\0') + kMark + "=" + mark + std::string(1, '\0');
  std::error_code ec;
  for (const auto& process : std::filesystem::directory_iterator("/proc", ec)) {
    std::string comm;
    std::getline(std::ifstream(process.path() / "comm"), comm);
    if (comm != "dbus-daemon" && comm != "dbus-launch") continue;
    std::ifstream in(process.path() / "environ", std::ios::binary);
    const std::string env = std::string(1, '\0') + std::string(std::istreambuf_iterator<char>(in), {});
    if (env.find(entry) != std::string::npos) found.push_back(process.path().filename().string() + " " + comm);
  }
  return found;
}

// In a copy, after its start: the address left in the environment, the
// session bus libdbus finds with it (as Qt's connection asks for it, with a
// display named, so that nothing but the address stops a launch), and the
// address a child started now sees.
void CheckTheStartsSessionBus(const std::string& expected) {
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  ASSERT_NE(address, nullptr);
  EXPECT_EQ(address, expected);
  setenv("DISPLAY", ":65001", 1);
  DBusError err;
  dbus_error_init(&err);
  DBusConnection* bus = dbus_bus_get_private(DBUS_BUS_SESSION, &err);
  if (expected == "disabled:") {
    EXPECT_EQ(bus, nullptr);
    EXPECT_STREQ(err.name, DBUS_ERROR_BAD_ADDRESS) << (err.message ? err.message : "");
  } else if (expected.find("-gone") != std::string::npos) {
    EXPECT_EQ(bus, nullptr);
    EXPECT_STREQ(err.name, DBUS_ERROR_FILE_NOT_FOUND) << (err.message ? err.message : "");
  } else {
    EXPECT_NE(bus, nullptr) << (err.message ? err.message : "");
  }
  dbus_error_free(&err);
  if (bus) {
    dbus_connection_close(bus);
    dbus_connection_unref(bus);
  }
  const std::string child =
      "test \"${DBUS_SESSION_BUS_ADDRESS-unset}\" = '" + expected + "'";  // the test's addresses hold no quote
  const int status = std::system(child.c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a child sees another address";
}

TEST(SessionBusAtStart, TheToolkitIsGivenTheSessionBusOnlyWhenItAnswers) {
  if (const char* expected = std::getenv(kExpected)) return CheckTheStartsSessionBus(expected);
  test_bus::PrivateBus sound;
  test_bus::SilentBus silent(test_bus::SilentBus::Queue::kTakes);
  test_bus::SilentBus full(test_bus::SilentBus::Queue::kFull);
  if (sound.address().empty()) GTEST_SKIP() << "dbus-daemon could not be started";
  ASSERT_FALSE(silent.address().empty());
  ASSERT_FALSE(full.address().empty());
  const std::string mark = "start-" + std::to_string(getpid());
  EXPECT_EQ(BusesMarked(mark), std::vector<std::string>{});
  const struct {
    const char* what;
    std::optional<std::string> named;
    std::string left;
    bool told;
  } cases[] = {
      {"no bus named", std::nullopt, "disabled:", false},
      {"an empty address", std::string(), "disabled:", false},
      {"a bus that never answers", silent.address(), "disabled:", true},
      {"a bus whose listen queue is full", full.address(), "disabled:", true},
      {"a bus that is not there", silent.address() + "-gone", silent.address() + "-gone", false},
      {"a sound bus", sound.address(), sound.address(), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string output;
    const std::vector<int> statuses = RunTestCopies(
        kTest, 1,
        {c.named ? "DBUS_SESSION_BUS_ADDRESS=" + *c.named : "DBUS_SESSION_BUS_ADDRESS",
         std::string(kExpected) + "=" + c.left, std::string(kMark) + "=" + mark},
        &output);
    ASSERT_EQ(statuses.size(), 1u);
    EXPECT_TRUE(WIFEXITED(statuses[0]) && WEXITSTATUS(statuses[0]) == 0) << output;
    EXPECT_EQ(output.find("the session bus did not answer") != std::string::npos, c.told) << output;
  }
  EXPECT_EQ(BusesMarked(mark), std::vector<std::string>{});

  // The look finds a bus started with the mark.
  setenv(kMark, (mark + "-control").c_str(), 1);
  test_bus::PrivateBus marked;
  unsetenv(kMark);
  ASSERT_FALSE(marked.address().empty());
  EXPECT_EQ(BusesMarked(mark + "-control").size(), 1u);
}

}  // namespace
