// The wake signals: logind's and the screen saver's signals on buses of the
// test's own (one given as the system bus), and the scripted source.
#include <gtest/gtest.h>

#include <dbus/dbus.h>

#include <chrono>
#include <string>
#include <vector>

#include "fw/events.h"
#include "fw/wake.h"
#include "private_bus.h"

namespace {

using fw::WakeSignal;

// A stand-in for logind or the screen saver: emits signals on its bus.
class Emitter {
 public:
  explicit Emitter(const std::string& address) {
    conn_ = dbus_connection_open_private(address.c_str(), nullptr);
    if (conn_ && !dbus_bus_register(conn_, nullptr)) {
      dbus_connection_close(conn_);
      dbus_connection_unref(conn_);
      conn_ = nullptr;
    }
  }
  ~Emitter() {
    if (conn_) {
      dbus_connection_close(conn_);
      dbus_connection_unref(conn_);
    }
  }
  bool ok() const { return conn_ != nullptr; }
  // Takes the service's name on the bus, as logind or the screen saver holds its own.
  bool Own(const char* name) {
    return dbus_bus_request_name(conn_, name, DBUS_NAME_FLAG_DO_NOT_QUEUE, nullptr) ==
           DBUS_REQUEST_NAME_REPLY_PRIMARY_OWNER;
  }
  void Emit(const char* path, const char* interface, const char* member, bool value) {
    DBusMessage* s = dbus_message_new_signal(path, interface, member);
    dbus_bool_t b = value;
    dbus_message_append_args(s, DBUS_TYPE_BOOLEAN, &b, DBUS_TYPE_INVALID);
    dbus_connection_send(conn_, s, nullptr);
    dbus_connection_flush(conn_);
    dbus_message_unref(s);
  }

 private:
  DBusConnection* conn_ = nullptr;
};

// Lets events run for `ms` of real time.
void RunEventsFor(int ms) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (std::chrono::steady_clock::now() < end) fw::WaitRealTime(5);
}

// Waits (bounded) until `n` signals were seen.
void WaitFor(const std::vector<WakeSignal>& seen, size_t n) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (seen.size() < n && std::chrono::steady_clock::now() < end) fw::WaitRealTime(5);
}

constexpr const char* kLogin = "org.freedesktop.login1.Manager";
constexpr const char* kSaver = "org.freedesktop.ScreenSaver";

TEST(WakeSignalBuses, EachWakeAndScreenSleepReachesTheObserverOnceAndOtherSignalsAreIgnored) {
  test_bus::PrivateBus system, session;
  if (system.address().empty() || session.address().empty()) GTEST_SKIP() << "dbus-daemon could not be started";
  fw::detail::ListenForWakeOn(system.address(), session.address());
  std::vector<WakeSignal> seen;
  const fw::WakeObserverID id = fw::ObserveWake([&](WakeSignal s) { seen.push_back(s); });
  Emitter logind(system.address()), saver(session.address()), impostor(system.address());
  ASSERT_TRUE(logind.ok() && saver.ok() && impostor.ok());
  ASSERT_TRUE(logind.Own("org.freedesktop.login1"));
  ASSERT_TRUE(saver.Own("org.freedesktop.ScreenSaver"));

  // Another program on the bus cannot fake a wake.
  impostor.Emit("/org/freedesktop/login1", kLogin, "PrepareForSleep", false);
  RunEventsFor(100);
  EXPECT_TRUE(seen.empty());

  logind.Emit("/org/freedesktop/login1", kLogin, "PrepareForSleep", true);  // going to sleep
  logind.Emit("/org/freedesktop/login1", kLogin, "PrepareForShutdown", false);
  logind.Emit("/org/freedesktop/login1", kLogin, "PrepareForSleep", false);
  WaitFor(seen, 1);
  RunEventsFor(100);
  EXPECT_EQ(seen, std::vector<WakeSignal>{WakeSignal::kDidWake});

  saver.Emit("/org/freedesktop/ScreenSaver", kSaver, "ActiveChanged", true);  // the saver starts
  saver.Emit("/ScreenSaver", kSaver, "ActiveChanged", false);
  // The screen saver's signal on the system bus and logind's on the session
  // bus are not theirs.
  logind.Emit("/org/freedesktop/ScreenSaver", kSaver, "ActiveChanged", true);
  logind.Emit("/org/freedesktop/ScreenSaver", kSaver, "ActiveChanged", false);
  saver.Emit("/org/freedesktop/login1", kLogin, "PrepareForSleep", false);
  WaitFor(seen, 3);
  RunEventsFor(100);
  EXPECT_EQ(seen, (std::vector<WakeSignal>{WakeSignal::kDidWake, WakeSignal::kScreensDidSleep,
                                           WakeSignal::kScreensDidWake}));

  fw::StopObservingWake(id);
  logind.Emit("/org/freedesktop/login1", kLogin, "PrepareForSleep", false);
  RunEventsFor(100);
  EXPECT_EQ(seen.size(), 3u);
  fw::detail::StopListeningForWake();
  fw::DoEvents();
}

TEST(WakeSignalBuses, WithoutBusesNothingArrivesAndNothingBreaks) {
  fw::detail::ListenForWakeOn("unix:path=/nonexistent/tavrel-no-bus", "");
  int seen = 0;
  const fw::WakeObserverID id = fw::ObserveWake([&](WakeSignal) { ++seen; });
  RunEventsFor(20);
  EXPECT_EQ(seen, 0);
  fw::StopObservingWake(id);
  fw::detail::StopListeningForWake();
}

// A bus that has stopped (its socket takes the connection and never
// answers, or its listen queue is full), as the system bus or as the
// session bus, is given up within the call bound; the other bus is heard.
TEST(WakeSignalBuses, ABusThatNeverAnswersIsGivenUpAndTheOtherStillHeard) {
  for (const auto queue : {test_bus::SilentBus::Queue::kTakes, test_bus::SilentBus::Queue::kFull})
    for (const bool asSystemBus : {true, false}) {
      SCOPED_TRACE(std::string(queue == test_bus::SilentBus::Queue::kFull ? "full queue" : "silent") +
                   (asSystemBus ? " system bus" : " session bus"));
      test_bus::PrivateBus sound;
      test_bus::SilentBus stopped(queue);
      if (sound.address().empty()) GTEST_SKIP() << "dbus-daemon could not be started";
      ASSERT_FALSE(stopped.address().empty());
      if (asSystemBus)
        fw::detail::ListenForWakeOn(stopped.address(), sound.address());
      else
        fw::detail::ListenForWakeOn(sound.address(), stopped.address());
      std::vector<WakeSignal> seen;
      const fw::WakeObserverID id = fw::ObserveWake([&](WakeSignal s) { seen.push_back(s); });
      Emitter emitter(sound.address());
      ASSERT_TRUE(emitter.ok());
      if (asSystemBus) {
        ASSERT_TRUE(emitter.Own("org.freedesktop.ScreenSaver"));
        emitter.Emit("/org/freedesktop/ScreenSaver", kSaver, "ActiveChanged", true);
      } else {
        ASSERT_TRUE(emitter.Own("org.freedesktop.login1"));
        emitter.Emit("/org/freedesktop/login1", kLogin, "PrepareForSleep", false);
      }
      WaitFor(seen, 1);
      EXPECT_EQ(seen, std::vector<WakeSignal>{asSystemBus ? WakeSignal::kScreensDidSleep : WakeSignal::kDidWake});
      fw::StopObservingWake(id);
      fw::detail::StopListeningForWake();
    }
}

TEST(WakeSignalScripted, TheScriptedSourceReachesEveryObserver) {
  fw::detail::ListenForWakeOn("", "");  // no buses: the scripted source alone
  std::vector<std::string> seen;
  const fw::WakeObserverID a = fw::ObserveWake([&](WakeSignal s) {
    seen.push_back(std::string("a ") + (s == WakeSignal::kDidWake ? "wake" : "screens"));
  });
  const fw::WakeObserverID b = fw::ObserveWake([&](WakeSignal s) {
    seen.push_back(std::string("b ") + (s == WakeSignal::kDidWake ? "wake" : "screens"));
  });
  fw::FireWakeSignal(WakeSignal::kScreensDidWake);
  fw::StopObservingWake(a);
  fw::FireWakeSignal(WakeSignal::kDidWake);
  fw::StopObservingWake(b);
  fw::FireWakeSignal(WakeSignal::kDidWake);
  EXPECT_EQ(seen, (std::vector<std::string>{"a screens", "b screens", "b wake"}));
  fw::detail::StopListeningForWake();
}

}  // namespace
