// A small plugin used by the runtime's tests: a structure, a base class whose
// native object a subclass replaces, overloads, properties, constants, a
// callback object looked up by declaration, and globals in two groups.
#include <cstring>
#include <string>

#include "plugin/plugin.h"

namespace {

struct Vec3 {
  double x, y, z;
};

// Counts native objects, not plugin objects. A Widget passes through the Gadget constructor and
// destructor too, so it counts once while it lives.
long gLive = 0, gDestroyed = 0;

class Gadget {
 public:
  Gadget() { ++gLive; }
  virtual ~Gadget() {
    --gLive;
    ++gDestroyed;
  }
  virtual long Kind() const { return 1; }
  std::string label;
  int32_t level = 7;
};

class Widget : public Gadget {
 public:
  long Kind() const override { return 2; }
};

const plugin::ClassInfo* gGadgetClass = nullptr;
const plugin::ClassInfo* gWidgetClass = nullptr;
plugin::Object* gCallback = nullptr;

// Also serves a Widget, because WidgetConstructor stores its object in the Gadget slot as well.
Gadget* NativeOf(plugin::Object* o) { return plugin::SlotAs<Gadget>(o, gGadgetClass); }

void GadgetConstructor(plugin::Object* o) { *plugin::Slot(o, gGadgetClass) = new Gadget; }
void GadgetDestructor(plugin::Object* o) {
  void** slot = plugin::Slot(o, gGadgetClass);
  delete static_cast<Gadget*>(*slot);
  *slot = nullptr;
}
// Works on a base slot that GadgetConstructor has filled or that is null. The plain Gadget is
// deleted and both slots get the same Widget, so after GadgetConstructor plus this, gLive and
// gDestroyed have each risen by 1.
void WidgetConstructor(plugin::Object* o) {
  void** base = plugin::Slot(o, gGadgetClass);
  delete static_cast<Gadget*>(*base);
  auto* w = new Widget;
  *base = w;
  *plugin::Slot(o, gWidgetClass) = w;
}
// The two slots share one object, so it is deleted once and both are cleared. A GadgetDestructor
// running afterwards then deletes null, which does nothing, instead of freeing the object again.
void WidgetDestructor(plugin::Object* o) {
  void** own = plugin::Slot(o, gWidgetClass);
  delete static_cast<Widget*>(*own);
  *own = nullptr;
  *plugin::Slot(o, gGadgetClass) = nullptr;
}

// Registered for both classes: the virtual call gives 1 for a Gadget and 2 for a Widget, while -1
// means no native object.
long KindOf(plugin::Object* o) {
  Gadget* g = NativeOf(o);
  return g ? g->Kind() : -1;
}
// Scale 2 makes v {2, 4, 6}. Without a native object v stays untouched.
long Measure(plugin::Object* o, Vec3* v, double scale) {
  if (!NativeOf(o)) return -1;
  *v = Vec3{1 * scale, 2 * scale, 3 * scale};
  return 0;
}
// Count 3 with scale 2 gives {6, 0, 0} and returns 3, where Measure returns 0.
long MeasureCount(plugin::Object* o, int32_t count, Vec3* v, double scale) {
  if (!NativeOf(o)) return -1;
  *v = Vec3{count * scale, 0, 0};
  return count;
}
void SetLabel(plugin::Object* o, plugin::String* s) {
  if (Gadget* g = NativeOf(o)) g->label = plugin::ToStdString(s);
}
void GetLabel(plugin::Object* o, plugin::String** out) {
  Gadget* g = NativeOf(o);
  plugin::AssignString(out, plugin::NewString(g ? g->label : std::string()));
}
plugin::String* Name(plugin::Object* o) { return plugin::NewString(NativeOf(o) ? "gadget" : ""); }
// Registered like WidthSpaced except for the number of spaces in the declaration, so 640 or 641
// shows which entry a call reached.
long Width(plugin::Object*) { return 640; }
long WidthSpaced(plugin::Object*) { return 641; }
bool Report(plugin::Object*, long code) {
  // An odd start value cannot equal code * 2, so a callback that leaves it unwritten makes Report
  // false. For code 21 the callback has to write 42.
  long answer = -999;
  if (!plugin::CallMethodVoid<long, long*>(gCallback, "Notify_( code As Integer, ByRef answer As Integer )", code,
                                           &answer))
    return false;
  return answer == code * 2;
}
bool Centre(plugin::Object*, const Vec3* v, double* sum) {
  *sum = v->x + v->y + v->z;
  return true;
}
long GetLevel(plugin::Object* o) { return NativeOf(o) ? NativeOf(o)->level : 0; }
void SetLevel(plugin::Object* o, long v) {
  if (Gadget* g = NativeOf(o)) g->level = static_cast<int32_t>(v);
}

void SetCallback(plugin::Object* o) { gCallback = o; }
void Natives(long* live, long* destroyed) {
  *live = gLive;
  *destroyed = gDestroyed;
}
long AddIntegers(long a, long b) { return a + b; }
double AddDoubles(double a, double b) { return a + b; }

}  // namespace

extern "C" void PluginEntry() {
  // Field order and size have to match the C++ struct, which Measure and Centre access directly.
  plugin::RegisterStructure({"Vec3", {"X As Double", "Y As Double", "Z As Double"}, sizeof(Vec3)});

  plugin::ClassDecl gadget;
  gadget.name = "Gadget";
  gadget.constructor = GadgetConstructor;
  gadget.destructor = GadgetDestructor;
  gadget.properties = {{"mLevel", "Integer", "", plugin::Fn(GetLevel), plugin::Fn(SetLevel)}};
  gadget.methods = {
      {"Kind\t\t() As Integer", plugin::Fn(KindOf)},
      {"Measure( ByRef v as Vec3, scale As Double ) As Integer", plugin::Fn(Measure)},
      {"Measure( count As Int32, ByRef v as Vec3, scale As Double ) As Integer", plugin::Fn(MeasureCount)},
      {"SetLabel( label As String )", plugin::Fn(SetLabel)},
      {"GetLabel( ByRef label As String )", plugin::Fn(GetLabel)},
      {"Name() As String", plugin::Fn(Name)},
      {"Width  () As Integer", plugin::Fn(Width)},
      {"Width   () As Integer", plugin::Fn(WidthSpaced)},
      {"Report( code As Integer ) As Boolean", plugin::Fn(Report)},
      {"Centre( v As Vec3, ByRef sum As Double ) As Boolean", plugin::Fn(Centre)},
  };
  gadget.constants = {"kAlpha = 1", "kBeta\t= 2"};
  // Kept because the slot lookups need it. Gadget is registered before Widget, which names it as
  // superName.
  gGadgetClass = plugin::RegisterClass(gadget);

  plugin::ClassDecl widget;
  widget.name = "Widget";
  widget.superName = "Gadget";
  widget.constructor = WidgetConstructor;
  widget.destructor = WidgetDestructor;
  widget.methods = {{"Kind            () As Integer", plugin::Fn(KindOf)}};
  gWidgetClass = plugin::RegisterClass(widget);

  plugin::RegisterGlobal("Utility", {"SetCallback( obj As Object )", plugin::Fn(SetCallback)});
  plugin::RegisterGlobal("Utility", {"Natives( ByRef live As Integer, ByRef destroyed As Integer )", plugin::Fn(Natives)});
  // The two Add entries differ only in their parameter and result types.
  plugin::RegisterGlobal("Maths", {"Add( a As Integer, b As Integer ) As Integer", plugin::Fn(AddIntegers)});
  plugin::RegisterGlobal("Maths", {"Add( a As Double, b As Double ) As Double", plugin::Fn(AddDoubles)});
}
