// The wake signals over libdbus connections of their own (dbus_link.h),
// dispatched from the main thread's event loop.
#include "fw/wake.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "dbus_link.h"
#include "sim/sim.h"

namespace fw {
namespace {

struct WakeState {
  std::map<WakeObserverID, std::function<void(WakeSignal)>> observers;
  WakeObserverID next = 1;
  bool listening = false;
  std::unique_ptr<detail::DBusLink> system, session;
};

WakeState& State() {
  static WakeState s;
  return s;
}

void Deliver(WakeSignal signal) {
  // A copy: an observer may stop observing, or add another, meanwhile.
  std::vector<std::function<void(WakeSignal)>> observers;
  for (auto& [id, fn] : State().observers) observers.push_back(fn);
  for (auto& fn : observers) fn(signal);
}

// The signal's one Boolean argument; nullopt when it carries none.
std::optional<bool> BoolArgument(DBusMessage* msg) {
  DBusMessageIter it;
  if (!dbus_message_iter_init(msg, &it) || dbus_message_iter_get_arg_type(&it) != DBUS_TYPE_BOOLEAN) return std::nullopt;
  dbus_bool_t b = 0;
  dbus_message_iter_get_basic(&it, &b);
  return b != 0;
}

// Listens for the signal of the service that owns `sender` on the bus: the
// bus delivers a match with a sender only from that name's owner, so no
// other program on the bus can fake a wake.
// `onFalse` is raised for the signal's False, `onTrue` (when given) for its True.
std::unique_ptr<detail::DBusLink> Listen(const std::string& address, const char* sender, const char* interface,
                                         const char* member, WakeSignal onFalse,
                                         std::optional<WakeSignal> onTrue = std::nullopt) {
  auto link = detail::DBusLink::Open(address);
  if (!link) return nullptr;
  link->AddMatch(std::string("type='signal',sender='") + sender + "',interface='" + interface + "',member='" +
                 member + "'");
  detail::DBusLink* l = link.get();
  link->SetFilter([l, sender, interface, member, onFalse, onTrue](DBusMessage* msg) {
    if (!dbus_message_is_signal(msg, interface, member)) return;
    // A signal sent to this connection alone passes no match rule: its
    // sender must be the service's owner too.
    const char* from = dbus_message_get_sender(msg);
    if (!from || l->NameOwner(sender) != from) return;
    // false: the sleep is over, the screen saver has ended; true: the
    // screen saver has started.
    const std::optional<bool> value = BoolArgument(msg);
    if (value == std::optional<bool>(false)) Deliver(onFalse);
    if (value == std::optional<bool>(true) && onTrue) Deliver(*onTrue);
  });
  return link;
}

}  // namespace

namespace detail {

void ListenForWakeOn(const std::string& systemBusAddress, const std::string& sessionBusAddress) {
  WakeState& s = State();
  StopListeningForWake();
  s.system = Listen(systemBusAddress, "org.freedesktop.login1", "org.freedesktop.login1.Manager", "PrepareForSleep",
                    WakeSignal::kDidWake);
  s.session = Listen(sessionBusAddress, "org.freedesktop.ScreenSaver", "org.freedesktop.ScreenSaver", "ActiveChanged",
                     WakeSignal::kScreensDidWake, WakeSignal::kScreensDidSleep);
  s.listening = true;
}

void StopListeningForWake() {
  WakeState& s = State();
  detail::DBusLink::Dispose(std::move(s.system));
  detail::DBusLink::Dispose(std::move(s.session));
  s.listening = false;
}

}  // namespace detail

WakeObserverID ObserveWake(std::function<void(WakeSignal)> observer) {
  WakeState& s = State();
  if (!s.listening) {
    if (sim::Enabled()) {
      // The scripted source, and the virtual computer going to sleep and
      // waking (the panel's "Computer asleep" ticked and unticked, in any
      // program of the session): its displays' sleep and its wake, heard
      // on the main thread.
      s.listening = true;
      static const int token = sim::AddSleepListener([](bool asleep) {
        const WakeSignal signal = asleep ? WakeSignal::kScreensDidSleep : WakeSignal::kDidWake;
        if (QCoreApplication* app = QCoreApplication::instance())
          QMetaObject::invokeMethod(app, [signal] { Deliver(signal); }, Qt::QueuedConnection);
      });
      (void)token;
    } else
      detail::ListenForWakeOn(detail::DBusLink::SystemAddress(), detail::DBusLink::SessionAddress());
  }
  const WakeObserverID id = s.next++;
  s.observers[id] = std::move(observer);
  return id;
}

void StopObservingWake(WakeObserverID id) { State().observers.erase(id); }

void FireWakeSignal(WakeSignal signal) { Deliver(signal); }

}  // namespace fw
