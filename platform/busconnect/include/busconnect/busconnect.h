// Opening a private connection to a D-Bus bus, every step within a bound.
// libdbus's own connect-and-register waits without end for a bus that
// takes the connection and never answers (one that has stopped, or a
// socket of something else); the programs would hang on their main thread.
#pragma once

#include <dbus/dbus.h>

#include <string>

namespace busconnect {

// A private connection to the bus at `address`, its handshake done and the
// bus greeted (the connection has its unique name), both within
// `timeoutMs`; it does not end the process when the bus goes away. A
// `maxMessageBytes` above 0 is the largest message the connection takes,
// the greeting's answer too (a larger one ends the connection as soon as
// its header is read). nullptr when any step fails or takes longer. The
// caller closes and unrefs it.
DBusConnection* OpenBus(const std::string& address, int timeoutMs, long maxMessageBytes = 0);

}  // namespace busconnect
