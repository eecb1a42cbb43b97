// Plugins that must fail to load, each for one reason (chosen at build time).
#include "plugin/plugin.h"

namespace {
struct V {
  double x, y, z;
};
long ReadVec(plugin::Object*, V*) { return 0; }
long Zero(plugin::Object*) { return 0; }
[[maybe_unused]] double WrongResult(plugin::Object*) { return 0; }
}  // namespace

extern "C" void PluginEntry() {
#if defined(BAD_NEEDS_VEC3)
  // Uses the structure that test_plugin registers: loads only after it.
  plugin::ClassDecl c;
  c.name = "Reader";
  c.methods = {{"Read( ByRef v as Vec3 ) As Integer", plugin::Fn(ReadVec)}};
  plugin::RegisterClass(c);
#elif defined(BAD_DUPLICATE_CLASS)
  plugin::ClassDecl c;
  c.name = "Twice";
  c.methods = {{"Zero() As Integer", plugin::Fn(Zero)}};
  plugin::RegisterClass(c);
  plugin::RegisterClass(c);
#elif defined(BAD_SIGNATURE)
  plugin::ClassDecl c;
  c.name = "Liar";
  c.methods = {{"Zero() As Integer", plugin::Fn(WrongResult)}};
  plugin::RegisterClass(c);
#endif
  (void)ReadVec;
  (void)Zero;
}
