// The host interface of the colorimeter library: the classes Vomerix,
// CTavrel5, CTavrelX and CTavrelH with their methods and constants, and the
// global RBA_SetObject_Vomerix. Each host object keeps its native object in
// the slot of its class; a driver's constructor replaces the base object the
// Vomerix constructor made, so both slots hold the same driver. Every method
// is a thin wrapper: find the native object, convert, call, convert back.
#include "VomerixPlugin.h"

#include <new>

#include "CTavrel5.h"
#include "CTavrelH.h"
#include "CTavrelX.h"
#include "bridge/RBAccess.h"
#include "plugin/plugin.h"

namespace {

using plugin::ClassInfo;
using plugin::Object;
using plugin::String;

// Each is null until its PluginEntry function stores what RegisterClass returns. The templates
// below take the address of one of these variables, which is a compile-time constant, and read the
// value through it at call time. The value itself could not be a template argument, since it does
// not exist yet when the methods are registered.
const ClassInfo* gVomerixClass = nullptr;
const ClassInfo* gTavrel5Class = nullptr;
const ClassInfo* gTavrelXClass = nullptr;
const ClassInfo* gTavrelHClass = nullptr;

// --- the native object behind a host object ------------------------------------------

template <const ClassInfo** C>
Vomerix* NativeOf(Object* o) {
  // The slot is read as a Vomerix pointer whatever the driver, and the virtual calls then reach
  // the override.
  return plugin::SlotAs<Vomerix>(o, *C);
}

// Runs f on the native object; `fallback` when there is none or f throws, so
// that no exception reaches the host.
template <const ClassInfo** C, class R, class F>
R With(Object* o, R fallback, F f) {
  // R comes from the fallback alone, so the type of that argument sets the type of the result:
  // callers pass 0L or uint32_t{0}, since a plain 0 would turn a long or a port code into int. A
  // null native object, as after a failed allocation or once a destructor has cleared the slot,
  // takes the same way out as an exception.
  Vomerix* v = NativeOf<C>(o);
  if (!v) return fallback;
  try {
    return f(*v);
  } catch (...) {
    return fallback;
  }
}

// The form for methods without a result: a missing object or an exception ends the call, and the
// host is not told.
template <const ClassInfo** C, class F>
void WithVoid(Object* o, F f) {
  Vomerix* v = NativeOf<C>(o);
  if (!v) return;
  try {
    f(*v);
  } catch (...) {
  }
}

// A host string of the bytes of a native text buffer.
void StoreText(String** variable, const char* text) {
  // The null test comes before NewString, so no string is made that has nowhere to go.
  if (variable) plugin::AssignString(variable, plugin::NewString(text, plugin::Encoding::kNone));
}

// --- constructors and destructors --------------------------------------------------------

void VomerixConstructor(Object* o) {
  void** slot = plugin::Slot(o, gVomerixClass);
  // If the object cannot be allocated the slot holds null, and the wrappers answer with their
  // fallbacks. The stores inside the object behave otherwise: NewStore aborts the process when one
  // cannot be had.
  if (slot) *slot = new (std::nothrow) Vomerix;
}

void VomerixDestructor(Object* o) {
  void** slot = plugin::Slot(o, gVomerixClass);
  if (!slot) return;
  // For a driver the slot is already null once DriverDestructor has run, and deleting null does
  // nothing. For a plain Vomerix object this is the delete that ends it.
  delete static_cast<Vomerix*>(*slot);
  *slot = nullptr;
}

// Runs after VomerixConstructor, since it deletes what that one left in the base slot. Both slots
// are looked up before the delete, so a failed lookup leaves the base object in place.
template <class Driver, const ClassInfo** C>
void DriverConstructor(Object* o) {
  void** base = plugin::Slot(o, gVomerixClass);
  void** own = plugin::Slot(o, *C);
  if (!base || !own) return;
  delete static_cast<Vomerix*>(*base);
  // The driver is converted to Vomerix* before it becomes a void*, because each reader casts the
  // slot back to Vomerix*. If the allocation fails, both slots get null and the methods of either
  // class answer with their fallbacks.
  Vomerix* driver = new (std::nothrow) Driver;
  *base = driver;
  *own = driver;
}

// Deletes through one slot only, since both hold the same object; Vomerix's virtual destructor
// makes the driver's own run too. It must come before VomerixDestructor, which clears the base
// slot alone and would leave the driver's slot pointing at a deleted object.
template <const ClassInfo** C>
void DriverDestructor(Object* o) {
  void** base = plugin::Slot(o, gVomerixClass);
  void** own = plugin::Slot(o, *C);
  if (!own) return;
  delete static_cast<Vomerix*>(*own);
  *own = nullptr;
  // Without this, VomerixDestructor would delete the driver a second time.
  if (base) *base = nullptr;
}

// --- wrappers, for the class C whose slot they read ----------------------------------------

template <const ClassInfo** C>
bool DeviceIsPresent(Object* o) {
  return With<C>(o, false, [](Vomerix& v) { return v.DeviceIsPresent() != 0; });
}
template <const ClassInfo** C>
bool NeedsDetectFrequency(Object* o) {
  return With<C>(o, false, [](Vomerix& v) { return v.NeedsDetectFrequency(); });
}
template <const ClassInfo** C>
bool NeedsBlackCalibration(Object* o) {
  return With<C>(o, false, [](Vomerix& v) { return v.NeedsBlackCalibration(); });
}
template <const ClassInfo** C>
bool Attached(Object* o) {
  return With<C>(o, false, [](Vomerix& v) { return v.Attached(); });
}
template <const ClassInfo** C>
void SetAttached(Object* o, long a) {
  WithVoid<C>(o, [a](Vomerix& v) { v.SetAttached(static_cast<int>(a)); });
}
template <const ClassInfo** C>
long Release(Object* o) {
  return With<C>(o, kSensorNoDevice, [](Vomerix& v) { return v.Release(); });
}
template <const ClassInfo** C>
long Initialize(Object* o, long a, long b) {
  // The wrapper gives the two numbers no meaning: the plain class declares them as a and b, the
  // drivers as trimFlag or tavrelVersion and reportErrors, and all go to the same virtual call.
  return With<C>(o, kSensorNoDevice,
                 [a, b](Vomerix& v) { return v.Initialize(static_cast<int>(a), static_cast<int>(b)); });
}
template <const ClassInfo** C>
void ResetCalibration(Object* o, long calType) {
  WithVoid<C>(o, [calType](Vomerix& v) { v.ResetCalibration(static_cast<int>(calType)); });
}
template <const ClassInfo** C>
long DoDetectFrequency(Object* o) {
  return With<C>(o, kSensorNoDevice, [](Vomerix& v) { return v.DoDetectFrequency(); });
}
template <const ClassInfo** C>
long DoBlackCalibration(Object* o) {
  return With<C>(o, kSensorNoDevice, [](Vomerix& v) { return v.DoBlackCalibration(); });
}
template <const ClassInfo** C>
long SetSampleTime(Object* o, long a) {
  // The cast keeps the low 16 bits: 70000 reaches the driver as 4464, so useful values lie between
  // -32768 and 32767.
  return With<C>(o, kSensorNoDevice, [a](Vomerix& v) { return v.SetSampleTime(static_cast<short>(a)); });
}
template <const ClassInfo** C>
long SetLED(Object* o, long mode, long rate) {
  return With<C>(o, kSensorNoDevice, [mode, rate](Vomerix& v) {
    // 8 bits of the mode and 16 of the rate survive: mode 257 and rate 65537 both arrive as 1.
    return v.SetLED(static_cast<unsigned char>(mode), static_cast<unsigned short>(rate));
  });
}
template <const ClassInfo** C>
long ReadXYZ(Object* o, xyzColor* color, long display, long method) {
  return With<C>(o, kSensorNoDevice, [=](Vomerix& v) {
    // The host's structure is handed over without a copy, so XYZColor must keep the layout of
    // xyzColor: three doubles in the order X, Y, Z. Without a native object the structure stays
    // untouched and only the result code tells of it.
    return v.ReadXYZ(color, static_cast<int>(display), static_cast<int>(method));
  });
}
// A name of its own lets the registration tables pass this function without choosing between
// overloads; the host sees both forms as ReadXYZ.
template <const ClassInfo** C>
long ReadXYZFor(Object* o, long duration, xyzColor* color, long display, long method) {
  return With<C>(o, kSensorNoDevice, [=](Vomerix& v) {
    return v.ReadXYZ(static_cast<int>(duration), color, static_cast<int>(display), static_cast<int>(method));
  });
}
template <const ClassInfo** C>
long ReadLuminance(Object* o, double* luminance) {
  return With<C>(o, kSensorNoDevice, [luminance](Vomerix& v) { return v.ReadLuminance(luminance); });
}
template <const ClassInfo** C>
long GetSensorType(Object* o) {
  return With<C>(o, kNoSensor, [](Vomerix& v) { return v.GetSensorType(); });
}
template <const ClassInfo** C>
long GetSensorPort(Object* o) {
  return With<C>(o, 0L, [](Vomerix& v) { return v.GetSensorPort(); });
}
template <const ClassInfo** C>
long GetVersion(Object* o) {
  return With<C>(o, 0L, [](Vomerix& v) { return v.GetVersion_(); });
}
template <const ClassInfo** C>
long GetFlags(Object* o, long selector, uint8_t* value) {
  // The host's variable is a UInt8, but the driver receives it as void*. An override may store one
  // byte through it and no more, or it would overwrite what lies beside the variable.
  return With<C>(o, kSensorNoDevice,
                 [=](Vomerix& v) { return v.GetFlags(static_cast<int>(selector), value); });
}
template <const ClassInfo** C>
long GetDeviceFlags(Object* o, long* flags) {
  // long and unsigned long have the same size and may refer to the same storage, so the driver
  // writes straight into the host's variable. A flag in the top bit shows there as a negative
  // number.
  return With<C>(o, kSensorNoDevice,
                 [flags](Vomerix& v) { return v.GetDeviceFlags(reinterpret_cast<unsigned long*>(flags)); });
}
template <const ClassInfo** C>
long GetDeviceInformation(Object* o, String** version, String** serial) {
  return With<C>(o, kSensorNoDevice, [=](Vomerix& v) {
    // Zero-filled, so a failed call that writes nothing gives empty texts.
    char versionText[kSensorTextSize] = {};
    char serialText[kSensorTextSize] = {};
    long r = v.GetDeviceInformation(versionText, serialText);
    // A driver that fills all 256 bytes would leave no terminator; this gives StoreText an end to
    // stop at, at the cost of the last byte.
    versionText[kSensorTextSize - 1] = '\0';
    serialText[kSensorTextSize - 1] = '\0';
    // Stored whatever r is, so a failed call replaces the host's texts too. An exception from the
    // driver or a missing object leaves them as they were.
    StoreText(version, versionText);
    StoreText(serial, serialText);
    return r;
  });
}
template <const ClassInfo** C>
String* GetPortType(Object* o) {
  uint32_t code = With<C>(o, uint32_t{0}, [](Vomerix& v) { return v.GetPortType(); });
  // Lowest byte first, as GetPortType packs the code: kUsbPortType gives 'U', 'S', 'B', ' '. The
  // shifts make this independent of the machine's byte order.
  const char text[4] = {static_cast<char>(code), static_cast<char>(code >> 8), static_cast<char>(code >> 16),
                        static_cast<char>(code >> 24)};
  // Code 0 is the fallback from With and becomes an empty string; a fixed length of 4 would give
  // the host four NUL bytes.
  return plugin::NewString(text, code ? 4 : 0);
}
template <const ClassInfo** C>
void GetPortName(Object* o, String** name) {
  WithVoid<C>(o, [name](Vomerix& v) {
    char text[kSensorTextSize] = {};
    v.GetPortName(text);
    text[kSensorTextSize - 1] = '\0';
    StoreText(name, text);
  });
}
template <const ClassInfo** C>
void SetColor(Object* o, long red, long blu, long grn) {
  WithVoid<C>(o, [=](Vomerix& v) {
    // Each component keeps its low 16 bits. Vomerix::SetColor copies the record, so this local may
    // end with the call.
    RGBColour colour{static_cast<uint16_t>(red), static_cast<uint16_t>(blu), static_cast<uint16_t>(grn)};
    v.SetColor(&colour);
  });
}
template <const ClassInfo** C>
long ReadAmbientLight(Object* o, xyzColor* color) {
  return With<C>(o, kSensorNoDevice, [color](Vomerix& v) { return v.ReadAmbientLight(color); });
}
template <const ClassInfo** C>
bool IsDisplayTypeSupported(Object* o, long display) {
  return With<C>(o, false, [display](Vomerix& v) { return v.IsDisplayTypeSupported(static_cast<int>(display)); });
}
template <const ClassInfo** C>
long ReadAmbient(Object* o) {
  return With<C>(o, 0L, [](Vomerix& v) {
    // The result code of GetParam is not passed on. The block starts zeroed, so a GetParam that
    // refuses and leaves the block alone, as the base class's does, gives the host 0, the same as
    // a level of 0.
    CS_Param param{};
    param.selector = 5;
    v.GetParam(&param);
    return static_cast<long>(param.value);
  });
}

// A global function has no native object behind it, so this one does not go through With.
void SetCallbackObject(Object* obj) { RBA_SetObject(obj); }

// --- registration ------------------------------------------------------------------------

constexpr const char* kReadXYZ =
    "ReadXYZ             ( ByRef color as XYZColor, display As Integer, darkCounts As Integer ) As Integer";
// Used by the plain class and the drivers, so both declare the call alike. What the host calls
// darkCounts arrives in the native ReadXYZ as method.
constexpr const char* kReadXYZFor =
    "ReadXYZ             ( duration As Integer, ByRef color as XYZColor, display As Integer, darkCounts As "
    "Integer ) As Integer";
constexpr const char* kIsDisplayTypeSupported = "IsDisplayTypeSupported   ( display As Integer ) As Boolean";

// The methods every driver class declares again, in registration order;
// `initialize` is the declaration of its Initialize.
template <const ClassInfo** C>
std::vector<plugin::MethodDecl> DriverMethods(const char* initialize) {
  using plugin::Fn;
  // Each text must agree with the function beside it in the number, order and types of the
  // parameters, so change the two together. Methods absent from this list, such as
  // DeviceIsPresent, SetAttached and ReadAmbientLight, are declared by Vomerix; they read the base
  // slot and still reach the driver, because DriverConstructor put it there as well.
  return {
      {"Release             () As Integer", Fn(Release<C>)},
      {initialize, Fn(Initialize<C>)},
      {"ResetCalibration    ( calType As Integer )", Fn(ResetCalibration<C>)},
      {"GetSensorType       () As Integer", Fn(GetSensorType<C>)},
      {"DoDetectFrequency   () As Integer", Fn(DoDetectFrequency<C>)},
      {"SetLED\t\t\t\t ( mode As Integer, rate As Integer ) As Integer", Fn(SetLED<C>)},
      {kReadXYZ, Fn(ReadXYZ<C>)},
      {kReadXYZFor, Fn(ReadXYZFor<C>)},
      {"ReadLuminance       ( ByRef luminance as Double ) As Integer", Fn(ReadLuminance<C>)},
      {"GetFlags_UINT8\t\t ( selector as Integer, ByRef val as UInt8 ) As Integer", Fn(GetFlags<C>)},
      {"GetDeviceFlags      ( ByRef flags as Integer ) As Integer", Fn(GetDeviceFlags<C>)},
      {"GetDeviceInformation( ByRef version As String, ByRef serial As String ) As Integer",
       Fn(GetDeviceInformation<C>)},
      {"GetPortType         () As String", Fn(GetPortType<C>)},
      {"GetPortName         ( ByRef name As String )", Fn(GetPortName<C>)},
      {"GetVersion          () As Integer", Fn(GetVersion<C>)},
      {"ReadAmbient         () As Integer", Fn(ReadAmbient<C>)},
  };
}

// C ties the constructor, the destructor and the methods to one slot, and the super name must
// equal the name that PluginEntrySensor registers.
template <class Driver, const ClassInfo** C>
plugin::ClassDecl DriverClass(const char* name, const char* initialize) {
  plugin::ClassDecl decl;
  decl.name = name;
  decl.superName = "Vomerix";
  decl.constructor = DriverConstructor<Driver, C>;
  decl.destructor = DriverDestructor<C>;
  decl.methods = DriverMethods<C>(initialize);
  return decl;
}

constexpr const char* kInitializeDriver =
    "Initialize          ( trimFlag As Integer, reportErrors As Integer ) As Integer";

}  // namespace

void PluginEntrySensor() {
  using plugin::Fn;
  // Being constexpr, this pointer can serve as the template argument throughout the table below.
  constexpr const ClassInfo** C = &gVomerixClass;
  plugin::ClassDecl decl;
  decl.name = "Vomerix";
  decl.constructor = VomerixConstructor;
  decl.destructor = VomerixDestructor;
  decl.methods = {
      {"DeviceIsPresent\t\t\t() As Boolean", Fn(DeviceIsPresent<C>)},
      {"NeedsDetectFrequency\t\t() As Boolean", Fn(NeedsDetectFrequency<C>)},
      {"NeedsBlackCalibration\t() As Boolean", Fn(NeedsBlackCalibration<C>)},
      {"Attached\t\t\t\t\t() As Boolean", Fn(Attached<C>)},
      {"SetAttached\t\t\t\t( a As Integer)", Fn(SetAttached<C>)},
      {"Release\t    \t() As Integer", Fn(Release<C>)},
      {"Initialize\t\t( a As Integer, b As Integer ) As Integer", Fn(Initialize<C>)},
      {"ResetCalibration\t( a As Integer )", Fn(ResetCalibration<C>)},
      {"DoDetectFrequency\t() As Integer", Fn(DoDetectFrequency<C>)},
      {"DoBlackCalibration\t() As Integer", Fn(DoBlackCalibration<C>)},
      {"SetSampleTime\t\t( a As Integer ) As Integer", Fn(SetSampleTime<C>)},
      {"SetLED\t\t( mode As Integer, rate As Integer ) As Integer", Fn(SetLED<C>)},
      {kReadXYZ, Fn(ReadXYZ<C>)},
      {kReadXYZFor, Fn(ReadXYZFor<C>)},
      {"ReadLuminance( ByRef a as Double ) As Integer", Fn(ReadLuminance<C>)},
      {"GetSensorType\t() As Integer", Fn(GetSensorType<C>)},
      {"GetSensorPort\t() As Integer", Fn(GetSensorPort<C>)},
      {"GetVersion\t\t\t() As Integer", Fn(GetVersion<C>)},
      {"GetFlags_UINT8\t\t( selector as Integer, ByRef val as UInt8 ) As Integer", Fn(GetFlags<C>)},
      {"GetDeviceFlags\t\t( ByRef a as Integer ) As Integer", Fn(GetDeviceFlags<C>)},
      {"GetDeviceInformation\t( ByRef a As String, ByRef b As String ) As Integer", Fn(GetDeviceInformation<C>)},
      {"GetPortType\t() As String", Fn(GetPortType<C>)},
      {"GetPortName\t( ByRef a As String )", Fn(GetPortName<C>)},
      {"SetColor( red As Integer, blu As Integer, grn As Integer )", Fn(SetColor<C>)},
      {"ReadAmbientLight( ByRef a as XYZColor ) As Integer", Fn(ReadAmbientLight<C>)},
      {kIsDisplayTypeSupported, Fn(IsDisplayTypeSupported<C>)},
  };
  // These texts are not tied to the C++ constants: the first four repeat kNoSensor to kTavrelHUSB
  // from Vomerix.h, so a change to either place needs the same change in the other.
  decl.constants = {
      "kNoSensor = 0",      "kTavrel5USB = 1",    "kTavrelXUSB = 2",   "kTavrelHUSB = 3",  "kAshmere = 5",
      "kXRiteDTP92USB = 6", "kXRiteDTP92SER = 7", "kCA100 = 8",        "kGretag = 9",      "CS_CRTCapable = 1",
      "CS_LCDCapable = 2",  "MV_LED_OFF = 0",     "MV_LED_BREATHE = 1", "MV_LED_ON = 2",   "kT4_QUILLMARE = 1",
      "kT4_STANDARD = 2",   "kT4_NG_CCFL = 3",    "kT4_WG_CCFL = 4",   "kT4_NG_WLED = 5",  "kT4_WG_RGBLED = 6",
      "kT4_NG_CCFL2 = 7",
  };
  gVomerixClass = plugin::RegisterClass(decl);
}

void PluginEntryTavrel5() {
  // The variable named in the template argument and the one assigned must be the same, or the
  // methods would look for their object under another class.
  gTavrel5Class = plugin::RegisterClass(DriverClass<CTavrel5, &gTavrel5Class>(
      "CTavrel5", "Initialize          ( tavrelVersion As Integer, reportErrors As Integer ) As Integer"));
}

void PluginEntryTavrelX() {
  gTavrelXClass = plugin::RegisterClass(DriverClass<CTavrelX, &gTavrelXClass>("CTavrelX", kInitializeDriver));
}

void PluginEntryTavrelH() {
  plugin::ClassDecl decl = DriverClass<CTavrelH, &gTavrelHClass>("CTavrelH", kInitializeDriver);
  // The other two drivers leave this call to the declaration in Vomerix, which reaches them
  // through the base slot.
  decl.methods.push_back({kIsDisplayTypeSupported, plugin::Fn(IsDisplayTypeSupported<&gTavrelHClass>)});
  gTavrelHClass = plugin::RegisterClass(decl);
}

void PluginEntryUtility() {
  plugin::RegisterGlobal("Utility", {"RBA_SetObject_Vomerix( obj As Object )", plugin::Fn(SetCallbackObject)});
}

void RegisterVomerix() {
  // Comes before the drivers: they name Vomerix as their super class, and their constructors need
  // gVomerixClass to find the base slot. The driver entries do not read one another's variables.
  PluginEntrySensor();
  PluginEntryTavrel5();
  PluginEntryTavrelX();
  PluginEntryTavrelH();
  PluginEntryUtility();
}
