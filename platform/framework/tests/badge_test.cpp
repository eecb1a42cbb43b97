// The application badge: the scripted backend's transcript and the
// launcher-entry signal on a bus of the test's own, and the end of a process
// that reached that bus through Qt.
#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QThread>
#include <dbus/dbus.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "../src/qt_exit_threads.h"
#include "fw/badge.h"
#include "fw/services.h"
#include "private_bus.h"
#include "test_copies.h"

namespace {

// In a copy of this program told so, the last step of its exit (registered
// before anything of the framework, as the leak checker's own is) finds
// Qt's D-Bus thread gone, or the copy ends with status 3.
[[maybe_unused]] const bool kExitProbe = [] {
  if (std::getenv("FW_BADGE_EXIT_PROBE"))
    std::atexit([] {
      if (fw::detail::BusThreadRunning()) _exit(3);
    });
  return true;
}();

// A way out of Qt's D-Bus thread as slow as a busy machine can make it: the
// thread's own data outlives, by a fifth of a second, its report that it has
// finished.
struct SlowWayOut {
  ~SlowWayOut() { std::this_thread::sleep_for(std::chrono::milliseconds(200)); }
};
thread_local std::optional<SlowWayOut> tSlowWayOut;

// A block of the test's own that nothing points to any more.
void* volatile gLost = nullptr;
[[gnu::noinline]] void LoseABlockOfOurOwn() {
  gLost = new char[64];
  gLost = nullptr;
}

TEST(Badge, TheScriptedBackendRecordsLabelAndVisibility) {
  auto s = fw::ScriptedServices::Install();
  fw::Badge().SetBadgeLabel("3");
  fw::Badge().SetShowsApplicationBadge(true);
  fw::Badge().SetBadgeLabel("");
  fw::Badge().SetShowsApplicationBadge(false);
  ASSERT_EQ(s->Transcript().size(), 4u);
  EXPECT_EQ(s->Transcript()[0].kind, "badge");
  EXPECT_EQ(s->Transcript()[0].text, "3");
  EXPECT_EQ(s->Transcript()[1].kind, "badge-shown");
  EXPECT_EQ(s->Transcript()[1].text, "true");
  EXPECT_EQ(s->Transcript()[2].text, "");
  EXPECT_EQ(s->Transcript()[3].text, "false");
  fw::ScriptedServices::Uninstall();
}

// One Update signal as a listener on the bus receives it.
struct Update {
  std::string uri;
  int64_t count = -1;
  int visible = -1;
};

class Listener {
 public:
  explicit Listener(const std::string& address) {
    conn_ = dbus_connection_open_private(address.c_str(), nullptr);
    if (!conn_ || !dbus_bus_register(conn_, nullptr)) return;
    // With an error to fill the call waits for the bus's reply, so the rule
    // is in place before the first signal is sent.
    DBusError error;
    dbus_error_init(&error);
    dbus_bus_add_match(conn_, "type='signal',interface='com.canonical.Unity.LauncherEntry'", &error);
    if (dbus_error_is_set(&error)) {
      dbus_error_free(&error);
      dbus_connection_close(conn_);
      dbus_connection_unref(conn_);
      conn_ = nullptr;
    }
  }
  ~Listener() {
    if (conn_) {
      dbus_connection_close(conn_);
      dbus_connection_unref(conn_);
    }
  }
  bool ok() const { return conn_ != nullptr; }
  // The next Update signal; waits for it in short real-time reads (bounded).
  bool Next(Update& u) {
    for (int i = 0; i < 200; ++i) {
      dbus_connection_read_write(conn_, 25);
      while (DBusMessage* m = dbus_connection_pop_message(conn_)) {
        const bool match = dbus_message_is_signal(m, "com.canonical.Unity.LauncherEntry", "Update");
        if (match) Parse(m, u);
        dbus_message_unref(m);
        if (match) return true;
      }
    }
    return false;
  }

 private:
  static void Parse(DBusMessage* m, Update& u) {
    DBusMessageIter args, dict;
    dbus_message_iter_init(m, &args);
    const char* uri = nullptr;
    dbus_message_iter_get_basic(&args, &uri);
    u.uri = uri ? uri : "";
    dbus_message_iter_next(&args);
    dbus_message_iter_recurse(&args, &dict);
    while (dbus_message_iter_get_arg_type(&dict) == DBUS_TYPE_DICT_ENTRY) {
      DBusMessageIter entry, value;
      dbus_message_iter_recurse(&dict, &entry);
      const char* key = nullptr;
      dbus_message_iter_get_basic(&entry, &key);
      dbus_message_iter_next(&entry);
      dbus_message_iter_recurse(&entry, &value);
      if (std::string(key) == "count") {
        dbus_int64_t n = 0;
        dbus_message_iter_get_basic(&value, &n);
        u.count = n;
      } else if (std::string(key) == "count-visible") {
        dbus_bool_t b = 0;
        dbus_message_iter_get_basic(&value, &b);
        u.visible = b ? 1 : 0;
      }
      dbus_message_iter_next(&dict);
    }
  }
  DBusConnection* conn_ = nullptr;
};

TEST(Badge, TheLauncherEntrySignalCarriesTheCountAndItsVisibility) {
  test_bus::PrivateBus bus;
  if (bus.address().empty()) GTEST_SKIP() << "dbus-daemon could not be started";
  Listener listener(bus.address());
  ASSERT_TRUE(listener.ok());
  auto badge = fw::detail::MakeLauncherEntryBadge(bus.address(), "tavrel-x2");

  struct Case {
    const char* label;
    bool shows;
    int64_t count;
    int visible;
  };
  // Each call sends the whole state; a label that is no number shows no count.
  const Case cases[] = {{"3", true, 3, 1}, {"", false, 0, 0}, {"7", false, 7, 0}, {"many", true, 0, 0}};
  for (const Case& c : cases) {
    badge->SetBadgeLabel(c.label);
    Update first;
    ASSERT_TRUE(listener.Next(first));
    badge->SetShowsApplicationBadge(c.shows);
    Update u;
    ASSERT_TRUE(listener.Next(u)) << c.label;
    EXPECT_EQ(u.uri, "application://tavrel-x2.desktop");
    EXPECT_EQ(u.count, c.count) << c.label;
    EXPECT_EQ(u.visible, c.visible) << c.label;
  }
  if (std::getenv("FW_BADGE_LOSES_A_BLOCK")) LoseABlockOfOurOwn();
}

// Qt's D-Bus thread ends only as the process exits, after Qt has stopped it
// and before it has let go of its thread data. The exit waits until it has
// left the process, so that nothing later in the exit (the sanitizer build's
// leak check) finds that data still held. In copies of this program whose
// D-Bus thread is slow on its way out, side by side.
TEST(Badge, QtsBusThreadHasLeftTheProcessBeforeItsLastExitStep) {
  if (std::getenv("FW_BADGE_EXIT_PROBE")) {
    test_bus::PrivateBus bus;
    ASSERT_FALSE(bus.address().empty());
    {
      QDBusConnection connection = QDBusConnection::connectToBus(QString::fromStdString(bus.address()), "probe");
      ASSERT_TRUE(connection.isConnected());
      // The bus's own interface object lives on Qt's D-Bus thread.
      QObject* onBusThread = connection.interface();
      ASSERT_NE(onBusThread->thread(), QThread::currentThread());
      QMetaObject::invokeMethod(onBusThread, [] { tSlowWayOut.emplace(); }, Qt::BlockingQueuedConnection);
    }
    QDBusConnection::disconnectFromBus("probe");
    return;
  }
  test_bus::PrivateBus bus;
  if (bus.address().empty()) GTEST_SKIP() << "dbus-daemon could not be started";
  for (int status : RunTestCopies("Badge.QtsBusThreadHasLeftTheProcessBeforeItsLastExitStep", 4, {"FW_BADGE_EXIT_PROBE=1"})) {
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
  }
}

#if defined(__SANITIZE_ADDRESS__)
// The wait at the exit hides nothing of the program's own: the signal test,
// told to lose a block, is ended by the leak checker's report.
TEST(Badge, ALeakOfTheProgramsOwnBesideTheBusIsStillReported) {
  std::string output;
  const std::vector<int> statuses =
      RunTestCopies("Badge.TheLauncherEntrySignalCarriesTheCountAndItsVisibility", 1, {"FW_BADGE_LOSES_A_BLOCK=1"},
                    &output);
  ASSERT_EQ(statuses.size(), 1u);
  EXPECT_FALSE(WIFEXITED(statuses[0]) && WEXITSTATUS(statuses[0]) == 0) << output;
  EXPECT_NE(output.find("detected memory leaks"), std::string::npos) << output;
  EXPECT_NE(output.find("LoseABlockOfOurOwn"), std::string::npos) << output;
}
#endif

TEST(Badge, WithoutABusTheBadgeDoesNothing) {
  auto badge = fw::detail::MakeLauncherEntryBadge("unix:path=/nonexistent/tavrel-no-bus", "tavrel-x2");
  badge->SetBadgeLabel("2");
  badge->SetShowsApplicationBadge(true);
  SUCCEED();
}

}  // namespace
