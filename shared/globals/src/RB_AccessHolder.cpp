/*
 * Keeps one RB_Access object referenced while the plugin libraries have its raw pointer, and
 * withdraws that pointer before dropping the reference.
 */
#include "globals/PluginClasses.h"
#include "globals/RB_Access.h"

namespace RB_Access {

void Holder::Register(plugin::Ref obj) {
  reset();
  ref_ = std::move(obj);
  plugins::RBA_SetObject(ref_.get());
  plugins::RBA_SetObject_Vomerix(ref_.get());
}

void Holder::reset() {
  if (!ref_) return;
  if (plugins::LibrariesLoaded()) {
    plugins::RBA_SetObject(nullptr);
    plugins::RBA_SetObject_Vomerix(nullptr);
  }
  ref_.reset();
}

}  // namespace RB_Access
