/*
 * Runs the kind registrations once per process, even when several threads ask at the same moment,
 * and leaves a name already registered untouched.
 */
#include "devices.h"

#include <mutex>

#include "../internal.h"

namespace sim {

void RegisterBuiltInKind(const std::string& kind, ColorimeterFactory factory) {
  if (!IsColorimeterKindRegistered(kind)) RegisterColorimeterKind(kind, std::move(factory));
}

void internal::RegisterBuiltInColorimeterKinds() {
  static std::once_flag once;
  std::call_once(once, [] {
    // One line per kind file.
    RegisterTavrelXHKinds();
    RegisterTavrel5Kind();
  });
}

}  // namespace sim
