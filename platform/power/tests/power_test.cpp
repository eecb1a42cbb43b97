#include "power/power.h"

#include <dbus/dbus.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <optional>
#include <thread>

#include "busconnect/busconnect.h"
#include "private_bus.h"
#include "sim/sim.h"
#include "test_world/captured_stream.h"

namespace {

using Kind = power::RecordingBackend::Call::Kind;

class PowerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto b = std::make_unique<power::RecordingBackend>();
    // Taken before the move, which leaves `b` null. Ownership passes to power, so `rec` must not
    // be used once TearDown has replaced the backend.
    rec = b.get();
    power::SetBackendForTesting(std::move(b));
  }
  void TearDown() override { power::SetBackendForTesting(nullptr); }
  power::RecordingBackend* rec = nullptr;
};

// Six calls are made and four reach the backend: two inhibits, one activity and one uninhibit. The
// second release of `a` and the release of handle 0 are dropped on the way, and `b` is still held
// at the end.
TEST_F(PowerTest, AssertionsInhibitUntilAllowedOnce) {
  uint64_t a = power::PreventDisplaySleep("Tavrel X2", "display calibration in progress");
  uint64_t b = power::PreventDisplaySleep("Tavrel X2", "second");
  EXPECT_NE(a, 0u);
  EXPECT_NE(a, b);
  power::DeclareUserActivity();
  power::AllowDisplaySleep(a);
  power::AllowDisplaySleep(a);  // again: nothing
  power::AllowDisplaySleep(0);
  // Asserted rather than expected, since the checks below index up to calls[3].
  ASSERT_EQ(rec->calls.size(), 4u);
  EXPECT_EQ(rec->calls[0].kind, Kind::kInhibit);
  EXPECT_EQ(rec->calls[0].application, "Tavrel X2");
  EXPECT_EQ(rec->calls[0].reason, "display calibration in progress");
  EXPECT_EQ(rec->calls[2].kind, Kind::kActivity);
  EXPECT_EQ(rec->calls[3].kind, Kind::kUnInhibit);
  // The release must carry the cookie of the first inhibit, not of the second, which is still
  // held.
  EXPECT_EQ(rec->calls[3].cookie, rec->calls[0].cookie);
}

TEST(Power, UnderASimDescriptionNothingRealIsTouched) {
  sim::UseDescription(sim::ParseDescription(
      R"({"displays": [{"id": 1, "bounds": {"width": 8, "height": 6}}]})", "p.json", ""));
  // Cleared after the description is in place, so that the backend used by the next call is chosen
  // with the description in force.
  power::SetBackendForTesting(nullptr);
  power::DeclareUserActivity();
  auto* rec = dynamic_cast<power::RecordingBackend*>(&power::CurrentBackend());
  ASSERT_TRUE(rec);
  EXPECT_EQ(rec->calls.size(), 1u);
  // Dropped before the description goes, so that a backend chosen under it does not carry over
  // into later tests.
  power::SetBackendForTesting(nullptr);
  sim::Reset();
}

TEST(Power, NoSessionBusNoDbusBackend) {
  const char* saved = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  // Copied, because changing the environment may invalidate the pointer that getenv() returned.
  std::string keep = saved ? saved : "";
  unsetenv("DBUS_SESSION_BUS_ADDRESS");
  EXPECT_EQ(power::MakeDbusBackend(), nullptr);
  if (saved) setenv("DBUS_SESSION_BUS_ADDRESS", keep.c_str(), 1);
}

// A session bus that has stopped, one that takes the connection and never
// answers and one whose listen queue is full, is given up within the reply
// bound: no backend is made over it.
TEST(Power, ASessionBusThatNeverAnswersGivesNoDbusBackend) {
  const char* saved = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  const std::string keep = saved ? saved : "";
  for (const auto queue : {test_bus::SilentBus::Queue::kTakes, test_bus::SilentBus::Queue::kFull}) {
    test_bus::SilentBus stopped(queue);
    // Without an address the null backend below would say nothing about a bus that stalls.
    ASSERT_FALSE(stopped.address().empty());
    setenv("DBUS_SESSION_BUS_ADDRESS", stopped.address().c_str(), 1);
    EXPECT_EQ(power::MakeDbusBackend(), nullptr);
  }
  if (saved) setenv("DBUS_SESSION_BUS_ADDRESS", keep.c_str(), 1);
  else unsetenv("DBUS_SESSION_BUS_ADDRESS");
}

// A connect that waits on a full queue is given up within the bound; the
// next open of that address fails at once while the first still waits, and
// one to a sound bus beside it succeeds.
TEST(Power, AConnectToAFullQueueIsGivenUpWithinTheBound) {
  test_bus::SilentBus full(test_bus::SilentBus::Queue::kFull);
  test_bus::PrivateBus bus;
  ASSERT_FALSE(full.address().empty());
  if (bus.address().empty()) GTEST_SKIP() << "dbus-daemon could not be started";
  EXPECT_EQ(busconnect::OpenBus(full.address(), 200), nullptr);
  EXPECT_EQ(busconnect::OpenBus(full.address(), 200), nullptr);
  DBusConnection* c = busconnect::OpenBus(bus.address(), 2000);
  ASSERT_NE(c, nullptr);
  // libdbus wants a private connection closed before its last reference is dropped; the caller of
  // OpenBus does both.
  dbus_connection_close(c);
  dbus_connection_unref(c);
}

TEST(Power, AnAddressWithoutItsGuids) {
  // The guid goes together with one comma, whether it stands first, in the middle or last, and in
  // each address of a list split by semicolons. In the third row `%2c` is an escaped comma inside
  // the path's value, so `guid=02` there is no key and stays, while the real `guid=03` after it is
  // removed.
  const struct {
    const char* address;
    const char* without;
  } cases[] = {
      {"unix:path=/run/b,guid=0123abcd", "unix:path=/run/b"},
      {"unix:guid=0123abcd,path=/run/b", "unix:path=/run/b"},
      {"unix:abstract=/tmp/x,guid=01;unix:path=/run/b%2cguid=02,guid=03", "unix:abstract=/tmp/x;unix:path=/run/b%2cguid=02"},
      {"unix:path=/run/b", "unix:path=/run/b"},
      {"tcp:host=localhost,port=1,guid=0a,family=ipv4", "tcp:host=localhost,port=1,family=ipv4"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(busconnect::WithoutGuid(c.address), c.without) << c.address;
}

// A bus whose guid is not the one the address names is refused by libdbus;
// opened again, it is taken when its socket's peer is the user the first
// bus ran as, and refused for any other user.
TEST(Power, ABusWithANewGuidIsTakenAgainOnlyFromTheSameUser) {
  test_bus::PrivateBus bus;
  if (bus.address().empty()) GTEST_SKIP() << "dbus-daemon could not be started";
  DBusConnection* first = busconnect::OpenBus(bus.address(), 2000);
  ASSERT_NE(first, nullptr);
  // Asked while the connection is still open; the value is kept for the opens after it is closed.
  const std::optional<uid_t> user = busconnect::BusUser(first);
  dbus_connection_close(first);
  dbus_connection_unref(first);
  // The daemon was spawned by this process and so runs as its effective user. The assertion also
  // guards the dereferences of `user` below.
  ASSERT_EQ(user, std::optional<uid_t>(geteuid()));
  // The daemon's own guid is stripped first, so that the address names the same socket with just
  // one guid, a different one.
  const std::string otherGuid = busconnect::WithoutGuid(bus.address()) + ",guid=0123456789abcdef0123456789abcdef";
  EXPECT_EQ(busconnect::OpenBus(otherGuid, 2000), nullptr);
  // Same socket, same wrong guid and same bound as the call that succeeds next: only the expected
  // user differs, so the refusal must come from the user check.
  EXPECT_EQ(busconnect::OpenBusAgain(otherGuid, 2000, *user + 1), nullptr);
  DBusConnection* again = busconnect::OpenBusAgain(otherGuid, 2000, *user);
  ASSERT_NE(again, nullptr);
  EXPECT_TRUE(busconnect::NameHasOwner(again, "org.freedesktop.DBus", 2000));
  dbus_connection_close(again);
  dbus_connection_unref(again);
}

// The bus's own calls are waited for within their bound, also on a bus that
// greeted and then stalled (libdbus's helpers for them wait 25 s).
TEST(Power, ABusThatStallsAfterTheGreetingIsGivenUpWithinTheBound) {
  test_bus::PrivateBus bus;
  if (bus.address().empty()) GTEST_SKIP() << "dbus-daemon could not be started";
  DBusConnection* c = busconnect::OpenBus(bus.address(), 2000);
  ASSERT_NE(c, nullptr);
  // The bus's own name has an owner as long as the bus runs, so a false for it further down means
  // that no answer came, unlike the false for the unowned name, which is a real answer.
  EXPECT_TRUE(busconnect::NameHasOwner(c, "org.freedesktop.DBus", 2000));
  EXPECT_FALSE(busconnect::NameHasOwner(c, "org.example.Nobody", 2000));
  bus.Pause(true);
  EXPECT_FALSE(busconnect::NameHasOwner(c, "org.freedesktop.DBus", 200));
  bus.Pause(false);
  // The call that was given up must leave the connection usable: its late answer may arrive first
  // now and must not be taken for this one's.
  EXPECT_TRUE(busconnect::NameHasOwner(c, "org.freedesktop.DBus", 2000));
  dbus_connection_close(c);
  dbus_connection_unref(c);
}

// A session bus of the test's own, with a stand-in screensaver service.
class FakeSession {
 public:
  // The thread uses conn_, so it is joined before the connection is closed. Serve() looks at stop_
  // between waits of at most 50 ms, which keeps the join short.
  ~FakeSession() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (conn_) {
      dbus_connection_close(conn_);
      dbus_connection_unref(conn_);
    }
  }
  const std::string& address() const { return bus_.address(); }

  // True only when the name is owned and the service thread runs. The thread starts last, so the
  // setup calls and Serve() never use conn_ at the same time.
  bool StartService() {
    DBusError err;
    dbus_error_init(&err);
    // A private connection is not shared with other libdbus users in this process, so closing it
    // here cannot cut off the code under test.
    conn_ = dbus_connection_open_private(address().c_str(), &err);
    // A connection opened this way must register before it may ask for a name. The chain stops at
    // the first failure, so `err` is not set twice; not queueing makes a name already taken a
    // failure instead of a wait.
    bool ok = conn_ && dbus_bus_register(conn_, &err) &&
              dbus_bus_request_name(conn_, "org.freedesktop.ScreenSaver",
                                    DBUS_NAME_FLAG_DO_NOT_QUEUE, &err) ==
                  DBUS_REQUEST_NAME_REPLY_PRIMARY_OWNER;
    dbus_error_free(&err);
    if (ok) thread_ = std::thread([this] { Serve(); });
    return ok;
  }

  // While set, Inhibit is answered with an error.
  void Refuse(bool refuse) { refuse_ = refuse; }

  // Returns a copy made under the lock, as the service thread may append at any moment.
  std::vector<std::string> Calls() {
    std::lock_guard<std::mutex> lock(mutex_);
    return calls_;
  }

 private:
  void Serve() {
    while (!stop_) {
      dbus_connection_read_write(conn_, 50);
      while (DBusMessage* m = dbus_connection_pop_message(conn_)) {
        // Skips the bus's own messages, such as the signal that the name was acquired, which would
        // otherwise show up among the recorded calls.
        if (dbus_message_has_interface(m, "org.freedesktop.ScreenSaver")) Answer(m);
        dbus_message_unref(m);
      }
    }
  }
  void Answer(DBusMessage* m) {
    std::string call = dbus_message_get_member(m);
    const char *app = nullptr, *why = nullptr;
    dbus_uint32_t cookie = 0;
    if (call == "Inhibit" &&
        dbus_message_get_args(m, nullptr, DBUS_TYPE_STRING, &app, DBUS_TYPE_STRING, &why,
                              DBUS_TYPE_INVALID)) {
      // `app` and `why` point into the message, which Serve() releases after this call, so their
      // text is copied here.
      call += std::string(" ") + app + " / " + why;
      // Recorded before the answer goes out: the test reads the calls as
      // soon as its last answer is back.
      Record(call);
      // A refused Inhibit is recorded all the same. The line break in the error text lets a test
      // check that the report still fits on one line.
      if (refuse_) {
        DBusMessage* error = dbus_message_new_error(m, "org.freedesktop.DBus.Error.AccessDenied",
                                                    "inhibiting is\nnot allowed here");
        dbus_connection_send(conn_, error, nullptr);
        dbus_message_unref(error);
        return;
      }
      DBusMessage* reply = dbus_message_new_method_return(m);
      // The fixed cookie that the tests expect from Inhibit and see again in "UnInhibit 42".
      dbus_uint32_t answer = 42;
      dbus_message_append_args(reply, DBUS_TYPE_UINT32, &answer, DBUS_TYPE_INVALID);
      dbus_connection_send(conn_, reply, nullptr);
      dbus_message_unref(reply);
      return;
    }
    if (call == "UnInhibit" &&
        dbus_message_get_args(m, nullptr, DBUS_TYPE_UINT32, &cookie, DBUS_TYPE_INVALID)) {
      call += " " + std::to_string(cookie);
    }
    // These calls get no reply. One whose arguments do not parse is recorded by its bare name.
    Record(call);
  }
  void Record(const std::string& call) {
    std::lock_guard<std::mutex> lock(mutex_);
    calls_.push_back(call);
  }

  // Declared first and so destroyed last: the daemon outlives the connection closed in the
  // destructor.
  test_bus::PrivateBus bus_;
  DBusConnection* conn_ = nullptr;
  std::thread thread_;
  // The flags are set by the test thread and read by the service thread without the lock; mutex_
  // guards calls_ alone.
  std::atomic<bool> stop_{false};
  std::atomic<bool> refuse_{false};
  std::mutex mutex_;
  std::vector<std::string> calls_;
};

// One stand-in session for the suite: libdbus reads the session bus address
// once per process.
class DbusPowerTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    session = new FakeSession;
    // On failure `running` stays false and the environment is untouched; the tests are then
    // skipped, and the session is still deleted at the end.
    if (session->address().empty() || !session->StartService()) return;
    const char* saved = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    hadAddress = saved != nullptr;
    savedAddress = saved ? saved : "";
    setenv("DBUS_SESSION_BUS_ADDRESS", session->address().c_str(), 1);
    running = true;
  }
  static void TearDownTestSuite() {
    // hadAddress is filled in only when the session started. Without this check a failed start
    // would unset an address that the environment really had.
    if (running) {
      if (hadAddress) setenv("DBUS_SESSION_BUS_ADDRESS", savedAddress.c_str(), 1);
      else unsetenv("DBUS_SESSION_BUS_ADDRESS");
    }
    delete session;
    session = nullptr;
    running = false;
  }
  void SetUp() override {
    if (!running) GTEST_SKIP() << "dbus-daemon could not be started";
    // The session's list runs on through the suite. If earlier tests left 4 calls, `seen` is 4 and
    // NewCalls() starts at index 4.
    seen = session->Calls().size();
  }
  // The calls the service received during this test.
  std::vector<std::string> NewCalls() const {
    std::vector<std::string> all = session->Calls();
    return std::vector<std::string>(all.begin() + static_cast<std::ptrdiff_t>(seen), all.end());
  }

  static FakeSession* session;
  static bool running, hadAddress;
  static std::string savedAddress;
  size_t seen = 0;
};

FakeSession* DbusPowerTest::session = nullptr;
bool DbusPowerTest::running = false;
bool DbusPowerTest::hadAddress = false;
std::string DbusPowerTest::savedAddress;

TEST_F(DbusPowerTest, BackendTalksToTheScreensaverService) {
  std::unique_ptr<power::Backend> b = power::MakeDbusBackend();
  ASSERT_TRUE(b);
  EXPECT_EQ(b->Inhibit("Tavrel X2", "display calibration in progress"), 42u);
  b->SimulateUserActivity();
  b->UnInhibit(42);
  // The byte 0xFF never occurs in UTF-8, and libdbus takes only valid UTF-8 as a string argument.
  // The backend is expected to send "?" in its place rather than the raw text.
  std::string bad = "bad \xFF text";
  // Calls on one connection arrive in order: once this answer is back, the
  // two before it were handled.
  EXPECT_EQ(b->Inhibit(bad, "x"), 42u);
  EXPECT_EQ(NewCalls(), (std::vector<std::string>{"Inhibit Tavrel X2 / display calibration in progress",
                                                  "SimulateUserActivity", "UnInhibit 42", "Inhibit ? / x"}));
}

TEST_F(DbusPowerTest, ARefusalOfTheServiceIsReported) {
  session->Refuse(true);
  std::unique_ptr<power::Backend> b = power::MakeDbusBackend();
  ASSERT_TRUE(b);
  power::SetBackendForTesting(std::move(b));
  test_world::CaptureStderr();
  // Starts at the opposite of the expected value, so the check fails if the call does not write
  // it.
  int status = power::kAssertionTaken;
  uint64_t handle = power::PreventDisplaySleep("Tavrel X2", "display calibration in progress", &status);
  const std::string said = test_world::GetCapturedStderr();
  EXPECT_EQ(status, power::kAssertionRefused);
  // A refusal still gives a handle, so a caller can release it in the usual way.
  EXPECT_NE(handle, 0u);
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  EXPECT_NE(said.find("refused"), std::string::npos) << said;
  // The service's line break has to come out as a space.
  EXPECT_NE(said.find("org.freedesktop.DBus.Error.AccessDenied: inhibiting is not allowed here"),
            std::string::npos)
      << said;
  power::AllowDisplaySleep(handle);  // nothing was taken: no UnInhibit goes out
  // This fixture has no TearDown that clears the backend, so the test does it.
  power::SetBackendForTesting(nullptr);
  // The session is shared by the suite; left refusing, it would fail the Inhibit calls of other
  // tests.
  session->Refuse(false);
  EXPECT_EQ(NewCalls(), std::vector<std::string>{"Inhibit Tavrel X2 / display calibration in progress"});
}

TEST_F(PowerTest, ATakenAssertionSaysSo) {
  int status = power::kAssertionRefused;
  power::AllowDisplaySleep(power::PreventDisplaySleep("Tavrel X2", "measuring", &status));
  EXPECT_EQ(status, power::kAssertionTaken);
}

}  // namespace
