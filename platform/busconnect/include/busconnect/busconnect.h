// Opening a private connection to a D-Bus bus, every step within a bound.
// libdbus's own connect-and-register waits without end for a bus that
// takes the connection and never answers (one that has stopped, or a
// socket of something else), and its connect() for a bus whose socket's
// listen queue is full; the programs would hang on their main thread.
#pragma once

#include <dbus/dbus.h>
#include <sys/types.h>

#include <optional>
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

// The user the bus at the other end of `connection` runs as, when the
// connection is over a local socket (the socket's peer credentials).
std::optional<uid_t> BusUser(DBusConnection* connection);

// `address` with no guid in any of its entries.
std::string WithoutGuid(const std::string& address);

// The bus at `address` once more, after the connection to it was lost. A
// bus started again at the same place has a new guid, and libdbus refuses
// it for the one `address` names: such an address is opened without its
// guid, and the bus is taken only over a local socket whose peer is
// `busUser`, the user the bus first reached there ran as. An address with
// no guid is opened as OpenBus opens it.
DBusConnection* OpenBusAgain(const std::string& address, int timeoutMs, uid_t busUser);

// The bus's own call `method` (AddMatch, RequestName, NameHasOwner, …)
// with its arguments as dbus_message_append_args takes them, its answer
// waited for within `timeoutMs` (libdbus's own helpers for these calls
// wait 25 s on a bus that greets and then stalls). nullptr when there is
// no answer in time or the answer is an error; the caller unrefs the answer.
DBusMessage* CallBus(DBusConnection* connection, const char* method, int timeoutMs, int firstArgType, ...);

// Whether `name` has an owner on the bus, asked within `timeoutMs`; false
// also when there is no answer in time.
bool NameHasOwner(DBusConnection* connection, const std::string& name, int timeoutMs);

}  // namespace busconnect
