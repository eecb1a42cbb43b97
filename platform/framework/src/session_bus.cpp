// The session bus at a program's start. Qt reaches the session bus by itself
// as it starts (its accessibility bridge, its platform theme), through
// libdbus, and waits for the connect and the greeting without a bound. With
// no address in the environment, libdbus looks for a bus to launch
// ("autolaunch:"), Qt's and that of every child the programs start alike,
// and the bus it launches outlives the program (also when the address is
// set and empty). Both read DBUS_SESSION_BUS_ADDRESS: an address of a kind
// no bus has is refused at once, so nothing is waited for and nothing is
// launched, and the programs' own links refuse it the same way.
#include "session_bus.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "busconnect/busconnect.h"
#include "dbus_link.h"

namespace fw::detail {

namespace {

// An address libdbus (and GLib's bus client) refuses for its unknown kind.
constexpr char kNoSessionBus[] = "disabled:";

}  // namespace

void SettleSessionBus() {
  const char* named = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (named && *named) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kCallTimeoutMs);
    if (DBusConnection* bus = busconnect::OpenBus(named, kCallTimeoutMs)) {
      dbus_connection_close(bus);
      dbus_connection_unref(bus);
      return;
    }
    // A bus that is not there (its socket gone, the connection refused) is
    // refused to the toolkit as fast, and libdbus launches nothing for an
    // address named: only a bus that kept the connect or the greeting
    // waiting is taken from the toolkit.
    if (std::chrono::steady_clock::now() < deadline) return;
    std::fprintf(stderr, "fw: the session bus did not answer within %d ms; going on without it\n", kCallTimeoutMs);
  }
  setenv("DBUS_SESSION_BUS_ADDRESS", kNoSessionBus, 1);
}

}  // namespace fw::detail
