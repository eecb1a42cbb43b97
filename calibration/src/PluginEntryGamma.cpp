/*
 * Registers the Lumtra class with the host: two colour structures, integer properties, named
 * constants and a long table of methods. A typical call arrives with the host object, goes through
 * WithGamma or DoWithGamma to the native Gamma, and returns its result or writes it through ByRef
 * pointers. The class handle in gLumtraClass is the shared state; PluginEntryGamma sets it at its
 * end, and GammaOf and the destructors look up slots with it. A solver object's Gamma sits in two
 * slots, so the solver's destructor frees it once and empties both before LumtraDestructor looks.
 */
#include <cstring>
#include <string>
#include <vector>

#include "ColorConversions.h"
#include "DisplayNaming.h"
#include "Gamma.h"
#include "PluginEntryProfiles.h"
#include "Registration.h"
#include "TextUtils.h"

namespace {

// Null until PluginEntryGamma stores the handle RegisterClass returns. GammaOf tests for that
// state, while LumtraClass hands the value out as it is, so a caller that runs earlier gets null.
const plugin::ClassInfo* gLumtraClass = nullptr;

// Paths handed to the host are cut to this many bytes.
constexpr size_t kHostPathLimit = 2047;

// Writes one ByRef result. A null pointer drops that result alone, so the other outputs of the
// same call still arrive. T is deduced from both arguments and has to agree, which is why callers
// widen an int with long{...} before passing it with a long*.
template <class T>
void Put(T* out, const T& value) {
  if (out) *out = value;
}

// A host string's bytes as a NUL-terminated text for the native side.
class HostText {
 public:
  // Takes a copy once, at construction, so the text no longer depends on the host string while
  // native code reads it.
  explicit HostText(plugin::String* s) : text_(plugin::ToStdString(s)) {}
  // The pointer belongs to text_ and dies with this object, so SetCurveName and SetTargetName keep
  // the HostText in a named local for the length of the native call. A NUL inside the host string
  // ends the text early for a reader of C strings.
  const char* get() const { return text_.c_str(); }

 private:
  std::string text_;
};

// Each property is a signed 32-bit field: the setter keeps the low 32 bits,
// the getter widens with the sign.
template <int32_t Gamma::*Field>
plugin::PropertyDecl Property(const char* name) {
  // Field is a template argument, so the lambda captures nothing and the unary plus can turn it
  // into a plain function pointer; each property thus gets its own pair of functions. The brace
  // form long{...} compiles only where no value can be lost, and it carries the sign: a stored -1
  // reads back as -1, not 4294967295.
  auto get = +[](plugin::Object* o) { return WithGamma(o, 0L, [](Gamma& g) { return long{g.*Field}; }); };
  auto set = +[](plugin::Object* o, long v) {
    // Going through uint64_t makes this a cut of bits, not a check of range. With a 64-bit long,
    // 4294967301 (2^32 + 5) is stored as 5 and 4294967295 as -1, which is what the getter then
    // returns.
    DoWithGamma(o, [v](Gamma& g) { g.*Field = static_cast<int32_t>(static_cast<uint64_t>(v)); });
  };
  return plugin::PropertyDecl{name, "Integer", "", plugin::Fn(get), plugin::Fn(set)};
}

// Ties each host-visible name to a Gamma field. The string and the member pointer are written
// separately and nothing compares them, so a renamed field needs its string checked by hand. A
// field that is not an int32_t fails to compile, since Property takes only int32_t members.
std::vector<plugin::PropertyDecl> LumtraProperties() {
  return {
      Property<&Gamma::mDI_Index>("mDI_Index"),
      Property<&Gamma::mCalibrateThisDisplay>("mCalibrateThisDisplay"),
      Property<&Gamma::mHasRGBSliders>("mHasRGBSliders"),
      Property<&Gamma::mHasKelvinSlider>("mHasKelvinSlider"),
      Property<&Gamma::mHasKelvinPresets>("mHasKelvinPresets"),
      Property<&Gamma::mHasBacklight>("mHasBacklight"),
      Property<&Gamma::mHasBrightness>("mHasBrightness"),
      Property<&Gamma::mHasContrast>("mHasContrast"),
      Property<&Gamma::mGrayBalanced>("mGrayBalanced"),
      Property<&Gamma::mAmbientLight>("mAmbientLight"),
      Property<&Gamma::mLuminanceMode>("mLuminanceMode"),
      Property<&Gamma::mDisplayType>("mDisplayType"),
      Property<&Gamma::mDisplayTechnology>("mDisplayTechnology"),
      Property<&Gamma::mBacklightTechnology>("mBacklightTechnology"),
      Property<&Gamma::mCertifyThisDisplay>("mCertifyThisDisplay"),
      Property<&Gamma::mIterativeGrayBalance>("mIterativeGrayBalance"),
      Property<&Gamma::mWhiteLuminanceThrottle>("mWhiteLuminanceThrottle"),
      Property<&Gamma::mIsAppleDisplay>("mIsAppleDisplay"),
      Property<&Gamma::mIsGBRGammaOrderDisplay>("mIsGBRGammaOrderDisplay"),
  };
}

// Each entry is one text of the form name = value. Values repeat across families: kGA_MonitorLCD,
// kGA_Red and kGA_LumVisual are all 0, so a number has a meaning only together with the call it is
// used in. kGA_MonitorUNK = -1 is also the default that GetMonitorType passes to WithGamma.
const std::vector<std::string> kLumtraConstants = {
    "kGA_MonitorUNK = -1",       "kGA_MonitorLCD = 0",     "kGA_MonitorCRT = 1",      "kGA_MonitorProjector = 2",
    "kGA_MonitorLaptop = 3",     "kGA_ColorTint = 4",      "kGA_Red = 0",             "kGA_Grn = 1",
    "kGA_Blu = 2",               "kGA_Gra = 3",            "kGA_LumVisual = 0",       "kGA_LumMeasured = 1",
    "kTypeUnspecified = 0",      "kTypeDesktop = 1",       "kTypeLaptop = 2",         "kTypeFrontProjector = 3",
    "kTypeRearProjector = 4",    "kTypeDigitalFrame = 5",  "kTechnologyUnspecified = 0", "kTechnologyCRT = 1",
    "kTechnologyLCD = 2",        "kTechnologyDLP = 3",     "kTechnologyPlasma = 4",   "kBacklightUnspecified = 0",
    "kBacklightFlorescent = 1",  "kBacklightLED = 2",      "kTGT_WhitePointNative = -1", "kTGT_WhitePointXYZ = 0",
};

// The methods in their registration order. An entry without a function
// belongs to an operation that is not part of this library yet and is left
// out of the registration until it is.
std::vector<plugin::MethodDecl> LumtraMethods() {
  // The text of an entry and its C++ signature have to be kept in agreement by hand: the object
  // comes first, then the parameters in the declared order. Integer is a long, Int32 an int32_t, a
  // ByRef parameter a pointer, and an XYZColor a pointer even when it is an input. The second
  // argument of WithGamma is the default result, in the type the declaration promises: 0L for
  // Integer, 0U for UInt32, -1.0 for a luminance. Two entries share the name SetTargetWhitePoint
  // and differ in the parameter type alone.
  return {
      // 0
      {"GetMonitorName( ByRef name As String )",
       plugin::Fn(+[](plugin::Object* o, plugin::String** name) { SetHostString(name, WithGamma(o, std::string(), [](Gamma& g) { return DisplayNameForUUID(g.GetDisplayDescriptor().GetDeviceUUIDString()); })); })},
      // 1
      {"GetMonitorBounds( ByRef top As Integer, ByRef left As Integer, ByRef width As Integer, ByRef height As Integer, ByRef depth As Integer )",
       plugin::Fn(+[](plugin::Object* o, long* top, long* left, long* width, long* height, long* depth) {
        DoWithGamma(o, [&](Gamma& g) {
          const DisplayDescriptor& d = g.GetDisplayDescriptor();
          // One copy of the bounds feeds all four values below, so top, left, width and height
          // describe the same rectangle even if the display layout changes meanwhile.
          DeviceBounds b = d.GetDeviceBounds();
          Put(top, long{b.top});
          Put(left, long{b.left});
          // The left edge need not be zero, so right alone is no width: left = -1920 and right = 0
          // give 1920. Widening right first makes the subtraction run in long.
          Put(width, long{b.right} - b.left);
          // In the same way top = -200 and bottom = 880 give 1080, which takes bottom to be the
          // larger coordinate.
          Put(height, long{b.bottom} - b.top);
          Put(depth, long{d.GetDisplayDepth()});
        });
      })},
      // 2
      {"GetDeviceUUIDString( ByRef uuid As String )",
       plugin::Fn(+[](plugin::Object* o, plugin::String** uuid) { SetHostString(uuid, WithGamma(o, std::string(), [](Gamma& g) { return g.GetDisplayDescriptor().GetDeviceUUIDString(); })); })},
      // 3: added with the operation behind it
      {"SetLinear() as Integer",
       plugin::Fn(+[](plugin::Object* o) { return WithGamma(o, 0L, [](Gamma& g) { return long{g.SetLinear()}; }); })},
      // 4
      {"TargetHasChanged()",
       plugin::Fn(+[](plugin::Object* o) { DoWithGamma(o, [](Gamma& g) { g.DeleteCorrected(); }); })},
      // 5
      {"HasBeenValidated() as Integer",
       plugin::Fn(+[](plugin::Object* o) { return WithGamma(o, 0L, [](Gamma& g) { return g.HasBeenValidated() ? 1L : 0L; }); })},
      // 6
      {"HasBeenCalibrated() as Integer",
       plugin::Fn(+[](plugin::Object* o) { return WithGamma(o, 0L, [](Gamma& g) { return g.HasBeenCalibrated() ? 1L : 0L; }); })},
      // 7
      {"HasBeenCalibratedToTargetTemp() as Integer",
       plugin::Fn(+[](plugin::Object* o) { return WithGamma(o, 0L, [](Gamma& g) { return g.HasBeenCalibratedToTargetTemp() ? 1L : 0L; }); })},
      // 8
      {"GammaOn()",
       plugin::Fn(+[](plugin::Object* o) { DoWithGamma(o, [](Gamma& g) { g.GammaOn(); }); })},
      // 9
      {"GammaOff()",
       plugin::Fn(+[](plugin::Object* o) { DoWithGamma(o, [](Gamma& g) { g.GammaOff(); }); })},
      // 10
      {"GetMonitorType() as Integer",
       plugin::Fn(+[](plugin::Object* o) { return WithGamma(o, -1L, [](Gamma& g) { return long{g.GetMonitorType()}; }); })},
      // 11
      {"SetMonitorType( a as Integer )",
       plugin::Fn(+[](plugin::Object* o, long a) { DoWithGamma(o, [&](Gamma& g) { g.SetMonitorType(static_cast<int16_t>(a)); }); })},
      // 12
      {"GetRecalibrationPeriod() As Integer",
       plugin::Fn(+[](plugin::Object* o) { return WithGamma(o, 0L, [](Gamma& g) { return static_cast<long>(g.GetRecalibrationPeriod()); }); })},
      // 13
      {"SetRecalibrationPeriod( days as Integer )",
       plugin::Fn(+[](plugin::Object* o, long days) { DoWithGamma(o, [&](Gamma& g) { g.SetRecalibrationPeriod(static_cast<uint32_t>(days)); }); })},
      // 14
      {"GetCalibrationDateTime() As UInt32",
       plugin::Fn(+[](plugin::Object* o) { return WithGamma(o, 0U, [](Gamma& g) { return g.GetCalibrationDateTime(); }); })},
      // 15
      {"SetCalibrationDateTime()",
       plugin::Fn(+[](plugin::Object* o) { DoWithGamma(o, [](Gamma& g) { g.SetCalibrationDateTime(); }); })},
      // 16
      {"GetCorrectedBlack( byRef a as XYZColor )",
       plugin::Fn(+[](plugin::Object* o, xyzColor* a) { DoWithGamma(o, [&](Gamma& g) { Put(a, g.mCorrectedBlack); }); })},
      // 17
      {"GetCorrectedWhite( byRef a as XYZColor )",
       plugin::Fn(+[](plugin::Object* o, xyzColor* a) { DoWithGamma(o, [&](Gamma& g) { Put(a, g.mCorrectedWhite); }); })},
      // 18
      {"GetCorrectedGray ( byRef a as XYZColor )",
       plugin::Fn(+[](plugin::Object* o, xyzColor* a) { DoWithGamma(o, [&](Gamma& g) { Put(a, g.mCorrectedGray); }); })},
      // 19
      {"SetCorrectedBlack( color as XYZColor )",
       plugin::Fn(+[](plugin::Object* o, const xyzColor* c) { DoWithGamma(o, [&](Gamma& g) { if (c) g.SetCorrectedBlack(*c); }); })},
      // 20
      {"SetCorrectedWhite( color as XYZColor )",
       plugin::Fn(+[](plugin::Object* o, const xyzColor* c) { DoWithGamma(o, [&](Gamma& g) { if (c) g.SetCorrectedWhite(*c); }); })},
      // 21
      {"SetCorrectedGray ( color as XYZColor )",
       plugin::Fn(+[](plugin::Object* o, const xyzColor* c) { DoWithGamma(o, [&](Gamma& g) { if (c) g.mCorrectedGray = *c; }); })},
      // 22
      {"GetUncorrectedBlack( byRef a as XYZColor )",
       plugin::Fn(+[](plugin::Object* o, xyzColor* a) { DoWithGamma(o, [&](Gamma& g) { Put(a, g.mUncorrectedBlack); }); })},
      // 23
      {"GetUncorrectedWhite( byRef a as XYZColor )",
       plugin::Fn(+[](plugin::Object* o, xyzColor* a) { DoWithGamma(o, [&](Gamma& g) { Put(a, g.mUncorrectedWhite); }); })},
      // 24
      {"GetUncWhiteTrue( byRef a as XYZColor )",
       plugin::Fn(+[](plugin::Object* o, xyzColor* a) { DoWithGamma(o, [&](Gamma& g) { Put(a, g.mUncWhiteTrue); }); })},
      // 25
      {"GetUncorrectedGray ( byRef a as XYZColor )",
       plugin::Fn(+[](plugin::Object* o, xyzColor* a) { DoWithGamma(o, [&](Gamma& g) { Put(a, g.mUncorrectedGray); }); })},
      // 26
      {"SetUncorrectedBlack( color as XYZColor )",
       plugin::Fn(+[](plugin::Object* o, const xyzColor* c) { DoWithGamma(o, [&](Gamma& g) { if (c) g.mUncorrectedBlack = *c; }); })},
      // 27
      {"SetUncorrectedWhite( color as XYZColor )",
       plugin::Fn(+[](plugin::Object* o, const xyzColor* c) { DoWithGamma(o, [&](Gamma& g) { if (c) g.mUncorrectedWhite = *c; }); })},
      // 28
      {"SetUncWhiteTrue( color as XYZColor )",
       plugin::Fn(+[](plugin::Object* o, const xyzColor* c) { DoWithGamma(o, [&](Gamma& g) { if (c) g.mUncWhiteTrue = *c; }); })},
      // 29
      {"SetUncorrectedGray ( color as XYZColor )",
       plugin::Fn(+[](plugin::Object* o, const xyzColor* c) { DoWithGamma(o, [&](Gamma& g) { if (c) g.mUncorrectedGray = *c; }); })},
      // 30
      {"GetUncWhiLum( byRef a as XYZColor )",
       plugin::Fn(+[](plugin::Object* o, xyzColor* a) { DoWithGamma(o, [&](Gamma& g) { Put(a, g.mUncWhiLum); }); })},
      // 31
      {"SetUncWhiLum( color as XYZColor )",
       plugin::Fn(+[](plugin::Object* o, const xyzColor* c) { DoWithGamma(o, [&](Gamma& g) { if (c) g.mUncWhiLum = *c; }); })},
      // 32
      {"GetCorrectedRed  ( byRef a as XYZColor )",
       plugin::Fn(+[](plugin::Object* o, xyzColor* a) { DoWithGamma(o, [&](Gamma& g) { Put(a, g.mCorrectedRed); }); })},
      // 33
      {"GetCorrectedGreen( byRef a as XYZColor )",
       plugin::Fn(+[](plugin::Object* o, xyzColor* a) { DoWithGamma(o, [&](Gamma& g) { Put(a, g.mCorrectedGreen); }); })},
      // 34
      {"GetCorrectedBlue ( byRef a as XYZColor )",
       plugin::Fn(+[](plugin::Object* o, xyzColor* a) { DoWithGamma(o, [&](Gamma& g) { Put(a, g.mCorrectedBlue); }); })},
      // 35
      {"GetUncorrectedRed  ( byRef a as XYZColor )",
       plugin::Fn(+[](plugin::Object* o, xyzColor* a) { DoWithGamma(o, [&](Gamma& g) { Put(a, g.mUncorrectedRed); }); })},
      // 36
      {"GetUncorrectedGreen( byRef a as XYZColor )",
       plugin::Fn(+[](plugin::Object* o, xyzColor* a) { DoWithGamma(o, [&](Gamma& g) { Put(a, g.mUncorrectedGreen); }); })},
      // 37
      {"GetUncorrectedBlue ( byRef a as XYZColor )",
       plugin::Fn(+[](plugin::Object* o, xyzColor* a) { DoWithGamma(o, [&](Gamma& g) { Put(a, g.mUncorrectedBlue); }); })},
      // 38
      {"SetPhosphors         ( red as XYZColor, grn as XYZColor, blu as XYZColor )",
       plugin::Fn(+[](plugin::Object* o, const xyzColor* r, const xyzColor* gr, const xyzColor* b) { DoWithGamma(o, [&](Gamma& g) { if (r && gr && b) g.SetPhosphors(*r, *gr, *b); }); })},
      // 39
      {"SetCorrectedPhosphors( red as XYZColor, grn as XYZColor, blu as XYZColor )",
       plugin::Fn(+[](plugin::Object* o, const xyzColor* r, const xyzColor* gr, const xyzColor* b) { DoWithGamma(o, [&](Gamma& g) { if (r && gr && b) g.SetCorrectedPhosphors(*r, *gr, *b); }); })},
      // 40: added with the operation behind it
      {"SetCorrected\t\t\t( num as Int32, gra As Ptr ) As Integer",
       plugin::Fn(+[](plugin::Object* o, int32_t num, void* gra) { return WithGamma(o, 0L, [&](Gamma& g) { return long{g.SetCorrected(num, static_cast<xyzColor*>(gra))}; }); })},
      // 41
      {"GetCorrectedRampWhi( ByRef count as Int32, ByRef time As Int32, ramp As Ptr )",
       plugin::Fn(+[](plugin::Object* o, int32_t* count, int32_t* time, void* ramp) { DoWithGamma(o, [&](Gamma& g) { g.GetCorrectedRampWhi(count, time, static_cast<xyzColor*>(ramp)); }); })},
      // 42
      {"GetUncorrectedRampWhi( ByRef count as Int32, ByRef time As Int32, ramp As Ptr )",
       plugin::Fn(+[](plugin::Object* o, int32_t* count, int32_t* time, void* ramp) { DoWithGamma(o, [&](Gamma& g) { g.GetUncorrectedRampWhi(count, time, static_cast<xyzColor*>(ramp)); }); })},
      // 43
      {"GetUncorrectedRampRed( ByRef count as Int32, ByRef time As Int32, ramp As Ptr )",
       plugin::Fn(+[](plugin::Object* o, int32_t* count, int32_t* time, void* ramp) { DoWithGamma(o, [&](Gamma& g) { g.GetUncorrectedRampRed(count, time, static_cast<xyzColor*>(ramp)); }); })},
      // 44
      {"GetUncorrectedRampGrn( ByRef count as Int32, ByRef time As Int32, ramp As Ptr )",
       plugin::Fn(+[](plugin::Object* o, int32_t* count, int32_t* time, void* ramp) { DoWithGamma(o, [&](Gamma& g) { g.GetUncorrectedRampGrn(count, time, static_cast<xyzColor*>(ramp)); }); })},
      // 45
      {"GetUncorrectedRampBlu( ByRef count as Int32, ByRef time As Int32, ramp As Ptr )",
       plugin::Fn(+[](plugin::Object* o, int32_t* count, int32_t* time, void* ramp) { DoWithGamma(o, [&](Gamma& g) { g.GetUncorrectedRampBlu(count, time, static_cast<xyzColor*>(ramp)); }); })},
      // 46
      {"GetTargetGamma() As Double",
       plugin::Fn(+[](plugin::Object* o) { return WithGamma(o, -1.0, [](Gamma& g) { return g.GetTargetGamma(); }); })},
      // 47
      {"SetTargetGamma( gamma As Double )",
       plugin::Fn(+[](plugin::Object* o, double gamma) { DoWithGamma(o, [&](Gamma& g) { g.SetTargetGamma(gamma); }); })},
      // 48: added with the operation behind it
      {"SetTargetGammaExt( gamma As Double )",
       plugin::Fn(+[](plugin::Object* o, double gamma) { DoWithGamma(o, [&](Gamma& g) { g.SetTargetGammaExt(gamma); }); })},
      // 49: added with the operation behind it
      {"EvaluateTargetCurve( input As Double ) As Double",
       plugin::Fn(+[](plugin::Object* o, double input) { return WithGamma(o, input, [&](Gamma& g) { return g.EvaluateTargetCurve(input); }); })},
      // 50
      {"GetTargetKelvin() As Integer",
       plugin::Fn(+[](plugin::Object* o) { return WithGamma(o, 0L, [](Gamma& g) { return long{g.GetTargetKelvin()}; }); })},
      // 51: added with the operation behind it
      {"GetTargetGray( ByRef color As XYZColor ) As Integer",
       plugin::Fn(+[](plugin::Object* o, xyzColor* c) { return WithGamma(o, 0L, [&](Gamma& g) { return long{g.GetTargetGray(c)}; }); })},
      // 52
      {"GetTargetWhitePoint( ByRef color As XYZColor )",
       plugin::Fn(+[](plugin::Object* o, xyzColor* c) { DoWithGamma(o, [&](Gamma& g) { Put(c, g.GetTargetWhitePoint()); }); })},
      // 53
      {"SetTargetWhitePoint( color As Integer )",
       plugin::Fn(+[](plugin::Object* o, long kelvin) { DoWithGamma(o, [&](Gamma& g) { g.SetTargetWhitePoint(static_cast<int16_t>(kelvin)); }); })},
      // 54
      {"SetTargetWhitePoint( color As XYZColor )",
       plugin::Fn(+[](plugin::Object* o, const xyzColor* c) { DoWithGamma(o, [&](Gamma& g) { if (c) g.SetTargetWhitePoint(*c); }); })},
      // 55
      {"GetTargetBlackLuminance() As Double",
       plugin::Fn(+[](plugin::Object* o) { return WithGamma(o, -1.0, [](Gamma& g) { return g.GetTargetBlackLuminance(); }); })},
      // 56
      {"GetTargetWhiteLuminance() As Double",
       plugin::Fn(+[](plugin::Object* o) { return WithGamma(o, -1.0, [](Gamma& g) { return g.GetTargetWhiteLuminance(); }); })},
      // 57
      {"GetCorrectedBlackLuminance() As Double",
       plugin::Fn(+[](plugin::Object* o) { return WithGamma(o, -1.0, [](Gamma& g) { return g.mCorrectedBlack.Y; }); })},
      // 58
      {"GetCorrectedWhiteLuminance() As Double",
       plugin::Fn(+[](plugin::Object* o) { return WithGamma(o, -1.0, [](Gamma& g) { return g.mCorrectedWhite.Y; }); })},
      // 59
      {"GetUncorrectedBlackLuminance() As Double",
       plugin::Fn(+[](plugin::Object* o) { return WithGamma(o, -1.0, [](Gamma& g) { return g.mUncorrectedBlack.Y; }); })},
      // 60
      {"GetUncorrectedWhiteLuminance() As Double",
       plugin::Fn(+[](plugin::Object* o) { return WithGamma(o, -1.0, [](Gamma& g) { return g.mUncorrectedWhite.Y; }); })},
      // 61
      {"GetUncWhiteLumTrue() As Double",
       plugin::Fn(+[](plugin::Object* o) { return WithGamma(o, -1.0, [](Gamma& g) { return g.mUncWhiteTrue.Y; }); })},
      // 62
      {"GetTargetFileBlackLuminance() As Double",
       plugin::Fn(+[](plugin::Object* o) { return WithGamma(o, -1.0, [](Gamma& g) { return g.mTargetFileBlackLuminance; }); })},
      // 63
      {"GetTargetFileWhiteLuminance() As Double",
       plugin::Fn(+[](plugin::Object* o) { return WithGamma(o, -1.0, [](Gamma& g) { return g.mTargetFileWhiteLuminance; }); })},
      // 64
      {"SetTargetFileBlackLuminance( val As Double )",
       plugin::Fn(+[](plugin::Object* o, double v) { DoWithGamma(o, [&](Gamma& g) { g.mTargetFileBlackLuminance = v; }); })},
      // 65
      {"SetTargetFileWhiteLuminance( val As Double )",
       plugin::Fn(+[](plugin::Object* o, double v) { DoWithGamma(o, [&](Gamma& g) { g.mTargetFileWhiteLuminance = v; }); })},
      // 66
      {"SetUserBlackLuminance( val As Double )",
       plugin::Fn(+[](plugin::Object* o, double v) { DoWithGamma(o, [&](Gamma& g) { g.mUserBlackLuminance = v; }); })},
      // 67
      {"SetUserWhiteLuminance( val As Double )",
       plugin::Fn(+[](plugin::Object* o, double v) { DoWithGamma(o, [&](Gamma& g) { g.mUserWhiteLuminance = v; }); })},
      // 68
      {"GetCurveName( ByRef name As String )",
       plugin::Fn(+[](plugin::Object* o, plugin::String** name) { SetHostString(name, WithGamma(o, std::string(), [](Gamma& g) { char n[256]; g.GetCurveName(n, sizeof n); return std::string(n); })); })},
      // 69
      {"SetCurveName( name As String )",
       plugin::Fn(+[](plugin::Object* o, plugin::String* name) { DoWithGamma(o, [&](Gamma& g) { HostText t(name); g.SetCurveName(t.get()); }); })},
      // 70
      {"GetTargetName( ByRef name As String )",
       plugin::Fn(+[](plugin::Object* o, plugin::String** name) { SetHostString(name, WithGamma(o, std::string(), [](Gamma& g) { char n[256]; g.GetTargetName(n, sizeof n); return std::string(n); })); })},
      // 71
      {"SetTargetName( name As String )",
       plugin::Fn(+[](plugin::Object* o, plugin::String* name) { DoWithGamma(o, [&](Gamma& g) { HostText t(name); g.SetTargetName(t.get()); }); })},
      // 72
      {"GetProfileName( ByRef name As String, ByRef extension As String )", plugin::Fn(Lumtra_GetProfileName)},
      // 73
      {"GetCurvePath( ByRef path As String )",
       plugin::Fn(+[](plugin::Object* o, plugin::String** path) { SetHostString(path, WithGamma(o, std::string(), [](Gamma& g) { return std::string(g.mCurvePath, UTF8PrefixLength(g.mCurvePath, kHostPathLimit)); })); })},
      // 74
      {"GetTargetPath( ByRef path As String )",
       plugin::Fn(+[](plugin::Object* o, plugin::String** path) { SetHostString(path, WithGamma(o, std::string(), [](Gamma& g) { return std::string(g.mTargetPath, UTF8PrefixLength(g.mTargetPath, kHostPathLimit)); })); })},
      // 75
      {"GetProfilePath( ByRef path As String ) As Integer", plugin::Fn(Lumtra_GetProfilePath)},
      // 76
      {"OpenCurveFile( target As CVaridexTarget ) As Integer", plugin::Fn(Lumtra_OpenCurveFile)},
      // 77
      {"OpenTargetFile( target As CVaridexTarget ) As Integer", plugin::Fn(Lumtra_OpenTargetFile)},
      // 78
      {"SaveCurveFile( target As CVaridexTarget ) As Integer", plugin::Fn(Lumtra_SaveCurveFile)},
      // 79
      {"SaveTargetFile( target As CVaridexTarget ) As Integer", plugin::Fn(Lumtra_SaveTargetFile)},
      // 80
      {"GetAmbientLight( ByRef val As XYZColor )",
       plugin::Fn(+[](plugin::Object* o, xyzColor* a) { DoWithGamma(o, [&](Gamma& g) { Put(a, g.mAmbientReading); }); })},
      // 81
      {"SetAmbientLight( val As XYZColor )",
       plugin::Fn(+[](plugin::Object* o, const xyzColor* c) { DoWithGamma(o, [&](Gamma& g) { if (c) g.mAmbientReading = *c; }); })},
      // 82: added with the operation behind it
      {"ApplyCorrection( reportErrors As Integer, includeLuminance As Integer = 0 ) As Integer",
       plugin::Fn(+[](plugin::Object* o, long report, long lum) { return WithGamma(o, 0L, [&](Gamma& g) { return long{g.ApplyCorrection(static_cast<int>(report), static_cast<int>(lum))}; }); })},
      // 83: added with the operation behind it
      {"ApplyCorrectionWP( reportErrors As Integer, includeLuminance As Integer ) As Integer",
       plugin::Fn(+[](plugin::Object* o, long report, long lum) { return WithGamma(o, 0L, [&](Gamma& g) { return long{g.ApplyCorrectionWP(static_cast<int>(report), static_cast<int>(lum))}; }); })},
      // 84
      {"SetSamples( num As Integer, samples As Ptr ) As Integer",
       plugin::Fn(+[](plugin::Object* o, long num, void* samples) { return WithGamma(o, 0L, [&](Gamma& g) { return long{g.SetSamples(static_cast<int>(num), static_cast<xyzColor*>(samples))}; }); })},
      // 85: added with the operation behind it
      {"GetTarget( chan As Integer, numPoints As Integer, points As Ptr ) As Boolean",
       plugin::Fn(+[](plugin::Object* o, long chan, long n, void* points) { return WithGamma(o, false, [&](Gamma& g) { return g.GetTarget(chan, n, static_cast<double*>(points)); }); })},
      // 86: added with the operation behind it
      {"SetTarget( chan As Integer, numPoints As Integer, points As Ptr )",
       plugin::Fn(+[](plugin::Object* o, long chan, long n, void* points) { DoWithGamma(o, [&](Gamma& g) { g.SetTarget(chan, n, static_cast<const double*>(points)); }); })},
      // 87: added with the operation behind it
      {"GetUncalibrated( chan As Integer, numPoints As Integer, points As Ptr ) As Boolean",
       plugin::Fn(+[](plugin::Object* o, long chan, long n, void* points) { return WithGamma(o, false, [&](Gamma& g) { return g.GetUncalibrated(chan, n, static_cast<double*>(points)); }); })},
      // 88: added with the operation behind it
      {"GetCalibrated( chan As Integer, numPoints As Integer, points As Ptr ) As Boolean",
       plugin::Fn(+[](plugin::Object* o, long chan, long n, void* points) { return WithGamma(o, false, [&](Gamma& g) { return g.GetCalibrated(chan, n, static_cast<double*>(points)); }); })},
      // 89: added with the operation behind it
      {"GetCorrection( chan As Integer, numPoints As Integer, points As Ptr ) As Boolean",
       plugin::Fn(+[](plugin::Object* o, long chan, long n, void* points) { return WithGamma(o, false, [&](Gamma& g) { return g.GetCorrection(int64_t{chan}, int64_t{n}, static_cast<double*>(points)); }); })},
      // 90: added with the operation behind it
      {"GammaCalibrated( ByRef gamma As Double, ByRef fit As Double ) As Integer",
       plugin::Fn(+[](plugin::Object* o, double* gamma, double* fit) { return WithGamma(o, 0L, [&](Gamma& g) { return long{g.GammaCalibrated(gamma, fit)}; }); })},
      // 91: added with the operation behind it
      {"GammaUncalibrated( ByRef gamma As Double, ByRef fit As Double ) As Integer",
       plugin::Fn(+[](plugin::Object* o, double* gamma, double* fit) { return WithGamma(o, 0L, [&](Gamma& g) { return long{g.GammaUncalibrated(gamma, fit)}; }); })},
      // 92
      {"GetRawTimeStamp( i As Integer ) As UInt32",
       plugin::Fn(+[](plugin::Object* o, long i) { return WithGamma(o, 0U, [&](Gamma& g) { return g.GetRawTimeStamp(i); }); })},
      // 93
      {"GetRawValCounts( ByRef red As Integer, ByRef grn As Integer, ByRef blu As Integer, ByRef gra As Integer )",
       plugin::Fn(+[](plugin::Object* o, long* red, long* grn, long* blu, long* gra) {
        // Host Integers are longs while GetRawValCounts fills ints. The local array takes the ints
        // and the values are widened afterwards; an int written straight into a 64-bit long would
        // set only half of it.
        DoWithGamma(o, [&](Gamma& g) {
          int c[4];
          // The slots follow the numbering of kGA_Red, kGA_Grn, kGA_Blu and kGA_Gra, 0 to 3. All
          // four addresses are real ones whatever the host passed, so only the copies below have
          // to deal with a null.
          g.GetRawValCounts(&c[0], &c[1], &c[2], &c[3]);
          Put(red, long{c[0]});
          Put(grn, long{c[1]});
          Put(blu, long{c[2]});
          Put(gra, long{c[3]});
        });
      })},
      // 94: added with the operation behind it
      {"CalcUncalibratedFromGray() As Integer",
       plugin::Fn(+[](plugin::Object* o) { return WithGamma(o, 0L, [](Gamma& g) { return long{g.CalcUncalibratedFromGray()}; }); })},
      // 95
      {"InitRGBXYZ( ByRef red As XYZColor, ByRef grn As XYZColor, ByRef blu As XYZColor, ByRef whi As XYZColor ) As Integer",
       plugin::Fn(+[](plugin::Object* o, xyzColor* red, xyzColor* grn, xyzColor* blu, xyzColor* whi) -> long {
        (void)o;
        // This entry needs no Gamma, so it works the same for an object whose slot is empty.
        // Unlike the entries built on Put, it takes the four colours as a unit: with one pointer
        // missing it returns 0 before any transform is set up.
        if (!red || !grn || !blu || !whi) return 0;
        // The callee's result goes back to the host as a long. The lambda spells out its return
        // type because this result and the 0 above need not have the same type.
        return InitializeRGBXYZTransforms(*red, *grn, *blu, *whi);
      })},
      // 96
      {"GetProfileSensorSN( ByRef sn As String )",
       plugin::Fn(+[](plugin::Object* o, plugin::String** sn) { SetHostString(sn, WithGamma(o, std::string("0"), [](Gamma& g) { return std::string(g.mProfileSensorSN); })); })},
      // 97
      {"GetProfileMonitorName( ByRef name As String )",
       plugin::Fn(+[](plugin::Object* o, plugin::String** name) { SetHostString(name, WithGamma(o, std::string("?"), [](Gamma& g) { return std::string(g.mProfileMonitorName); })); })},
      // 98
      {"GetMonitorHandle() As UInt32",
       plugin::Fn(+[](plugin::Object* o) { return WithGamma(o, 0U, [](Gamma& g) { return g.GetDisplayDescriptor().GetCGDirectDisplayID(); }); })},
      // 99
      {"GetMonitorDisplayIndex() As UInt32",
       plugin::Fn(+[](plugin::Object* o) { return WithGamma(o, 0U, [](Gamma& g) { return static_cast<uint32_t>(g.GetDisplayDescriptor().GetDisplayIndex()); }); })},
      // 100
      {"GetUnc180( ByRef whi as XYZColor,  ByRef red as XYZColor,  ByRef grn as XYZColor,  ByRef blu as XYZColor )",
       plugin::Fn(+[](plugin::Object* o, xyzColor* whi, xyzColor* red, xyzColor* grn, xyzColor* blu) {
        // White comes first here, at index 0, followed by red, green and blue at 1 to 3. SetUnc180
        // uses the same order, so the two have to change together; GetRawValCounts, in contrast,
        // puts red at 0.
        DoWithGamma(o, [&](Gamma& g) {
          xyzColor* out[4] = {whi, red, grn, blu};
          // Put skips a null entry, so a host may ask for red alone: only g.mUnc180[1] is then
          // copied out.
          for (int i = 0; i < 4; ++i) Put(out[i], g.mUnc180[i]);
        });
      })},
      // 101
      {"SetUnc180(       whi as XYZColor,        red as XYZColor,        grn as XYZColor,        blu as XYZColor )",
       plugin::Fn(+[](plugin::Object* o, const xyzColor* whi, const xyzColor* red, const xyzColor* grn, const xyzColor* blu) {
        DoWithGamma(o, [&](Gamma& g) {
          const xyzColor* in[4] = {whi, red, grn, blu};
          // A null leaves the stored colour as it was, which allows a partial update: with red the
          // only pointer given, mUnc180[1] changes and 0, 2 and 3 keep their values. SetPhosphors,
          // in contrast, wants all three colours or does nothing.
          for (int i = 0; i < 4; ++i)
            if (in[i]) g.mUnc180[i] = *in[i];
        });
      })},
      // 102
      {"GetWhitePointScale( ByRef red as Integer,  ByRef grn as Integer,  ByRef blu as Integer )",
       plugin::Fn(+[](plugin::Object* o, long* red, long* grn, long* blu) {
        DoWithGamma(o, [&](Gamma& g) {
          Put(red, long{g.mWhitePointScaleRed});
          Put(grn, long{g.mWhitePointScaleGrn});
          Put(blu, long{g.mWhitePointScaleBlu});
        });
      })},
      // 103
      {"SetWhitePointScale(       red as Integer,        grn as Integer,        blu as Integer )",
       plugin::Fn(+[](plugin::Object* o, long red, long grn, long blu) {
        // The arguments come by value, so there is no way to leave one channel out: a caller that
        // wants to change only red has to read the three with GetWhitePointScale first and send
        // green and blue back.
        DoWithGamma(o, [&](Gamma& g) {
          // As with the properties, the low 32 bits are kept: 65536 is stored as it is, while
          // 4294967297 becomes 1.
          g.mWhitePointScaleRed = static_cast<int32_t>(red);
          g.mWhitePointScaleGrn = static_cast<int32_t>(grn);
          g.mWhitePointScaleBlu = static_cast<int32_t>(blu);
        });
      })},
  };
}

// The plain Lumtra constructor creates nothing: calibration objects are made
// as solver classes, whose constructors fill the slot.
void LumtraConstructor(plugin::Object*) {}

// Empty after a solver's destructor has run, which destroyed the object.
void LumtraDestructor(plugin::Object* o) {
  void** slot = plugin::Slot(o, gLumtraClass);
  if (!slot) return;
  // After DestroySolver has handled the object, *slot is null and the delete does nothing. A
  // pointer still here is freed, and the slot is then emptied so that no later lookup can reach
  // the dead object.
  DestroyNative(*slot);
  *slot = nullptr;
}

}  // namespace

// The variable has internal linkage, so this is how other files get the handle. It is read at each
// call; a copy taken before PluginEntryGamma has run stays null.
const plugin::ClassInfo* LumtraClass() { return gLumtraClass; }

// The pointer must have been stored as a Gamma*: a cast from void* adjusts nothing, so the address
// of a derived object would be wrong wherever its Gamma part is not at the start. Deleting a
// derived solver here also needs a virtual destructor in Gamma. Null is allowed, as delete ignores
// it.
void DestroyNative(void* gamma) { delete static_cast<Gamma*>(gamma); }

// Frees the native object of a solver, which is reachable from the solver class's slot and from
// the Lumtra slot alike. The delete goes through own, and the Lumtra slot is only cleared. This
// has to run before LumtraDestructor, because in the other order the solver's slot would still
// hold a pointer to memory already freed.
void DestroySolver(plugin::Object* o, const plugin::ClassInfo* own) {
  void** mine = plugin::Slot(o, own);
  // Returning here leaves the Lumtra slot untouched, so whatever it holds is still there for
  // LumtraDestructor to free.
  if (!mine) return;
  DestroyNative(*mine);
  *mine = nullptr;
  // This slot held the same address. Left in place, it would make LumtraDestructor delete the
  // object a second time.
  if (void** base = plugin::Slot(o, gLumtraClass)) *base = nullptr;
}

// Tests the handle first, so SlotAs is not asked about a null class. The result is null before
// registration, and callers have to check for it. The pointer is borrowed: the object stays with
// its slot and ends in DestroySolver or LumtraDestructor.
Gamma* GammaOf(plugin::Object* o) { return gLumtraClass ? plugin::SlotAs<Gamma>(o, gLumtraClass) : nullptr; }

// A string_view carries its length, so the text needs no NUL at the end and may be a temporary:
// entries such as GetMonitorName pass the std::string from WithGamma, which lives until this call
// returns.
void SetHostString(plugin::String** variable, std::string_view text) {
  // NewString runs only when there is a variable to receive its result. The bytes are labelled
  // kUTF8, so text has to be UTF-8 by the time it gets here.
  if (variable) plugin::AssignString(variable, plugin::NewString(text, plugin::Encoding::kUTF8));
}

// Builds the whole declaration first and registers it last. The structures come before the class
// whose methods name XYZColor, and the handle exists only after RegisterClass returns, so code
// that uses LumtraClass or GammaOf has to wait until this has run.
void PluginEntryGamma() {
  // sizeof ties the declared size to the native struct, but the field list is typed by hand and
  // has to follow rgbColor member by member, in order and type.
  plugin::RegisterStructure({"RGBColor", {"R As Double", "G As Double", "B As Double"}, sizeof(rgbColor)});
  // Host memory is used as xyzColor directly: the method entries read and write through xyzColor
  // pointers and cast the Ptr arrays of the ramp calls to xyzColor*. Order and size therefore have
  // to match exactly. Three doubles take 24 bytes, so element 2 of such an array starts at byte
  // 48.
  plugin::RegisterStructure({"XYZColor", {"X As Double", "Y As Double", "Z As Double"}, sizeof(xyzColor)});

  plugin::ClassDecl lumtra;
  lumtra.name = "Lumtra";
  lumtra.constructor = LumtraConstructor;
  lumtra.destructor = LumtraDestructor;
  lumtra.properties = LumtraProperties();
  // The temporary vector lives as long as the loop, and the non-const reference lets its entries
  // be moved out. An entry whose function pointer is null is passed over and the rest keep their
  // relative order, so a position in the registered list equals the number in the table only while
  // no earlier entry is skipped.
  for (auto& m : LumtraMethods())
    if (m.function.fn) lumtra.methods.push_back(std::move(m));
  lumtra.constants = kLumtraConstants;
  gLumtraClass = plugin::RegisterClass(lumtra);
}
