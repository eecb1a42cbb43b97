// The Lumtra host class and the "Utility" globals through the plugin runtime.
#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <memory>
#include <string>

#include "ColorConversions.h"
#include "Registration.h"
#include "bridge/RBAccess.h"
#include "displays/displays.h"
#include "host_callback.h"
#include "power/power.h"
#include "sim_env.h"
#include "test_gamma.h"

namespace {

using plugin::Object;
using plugin::Proxy;
using testing_host::TestGamma;

// Register fills this in after it has handed over the constructor and destructor. Those lambdas
// capture nothing and read the pointer only when an object is created or destroyed, by which time
// it is set.
const plugin::ClassInfo* gTestCal = nullptr;

// Registers the library's interface and a solver-like subclass whose
// constructor fills both slots, as the solver classes do.
void Register() {
  // Lumtra has to exist first, because TestCal names it as its superclass.
  RegisterLumtra();
  plugin::ClassDecl c;
  c.name = "TestCal";
  c.superName = "Lumtra";
  c.constructor = [](Object* o) { ConstructSolver<TestGamma>(o, gTestCal); };
  c.destructor = [](Object* o) { DestroySolver(o, gTestCal); };
  gTestCal = plugin::RegisterClass(c);
  ASSERT_NE(gTestCal, nullptr) << plugin::LastRegistrationError();
}

// Owns one reference to a host object and releases it when the scope ends, also when a failed
// ASSERT leaves the test early.
struct Ref {
  Object* o;
  explicit Ref(Object* obj) : o(obj) {}
  ~Ref() { plugin::Release(o); }
};

// Looks the property up on Lumtra although the objects are TestCal, so the tests reach the
// inherited accessors. The runtime stores them as untyped pointers; the cast has to name the exact
// signature, with the host's Integer as a long.
long GetProperty(Object* o, const char* name) {
  const plugin::PropertyInfo* p = plugin::FindProperty(LumtraClass(), name);
  return reinterpret_cast<long (*)(Object*)>(p->getter.fn)(o);
}
void SetProperty(Object* o, const char* name, long v) {
  const plugin::PropertyInfo* p = plugin::FindProperty(LumtraClass(), name);
  reinterpret_cast<void (*)(Object*, long)>(p->setter.fn)(o, v);
}

// Calls a method that returns text through a ByRef string. The string starts as "stale", so a
// method that leaves it alone fails the comparison, and whatever string s points to afterwards is
// the one released.
template <class P>
std::string StringOut(const P& method, Object* o) {
  plugin::String* s = plugin::NewString("stale");
  method(o, &s);
  std::string text = plugin::ToStdString(s);
  plugin::ReleaseString(s);
  return text;
}

// Checks the values of a new object and then how numbers narrow on their way in. The host's
// Integer has 64 bits but the native fields have fewer, so several inputs carry bits above the
// field's width.
TEST(Lumtra, PropertiesAndSettingsOfANewObject) {
  Register();
  Ref cal(plugin::NewObject("TestCal"));
  ASSERT_NE(GammaOf(cal.o), nullptr);
  struct Case {
    const char* name;
    long want;
  } defaults[] = {{"mDI_Index", -1}, {"mCalibrateThisDisplay", 1}, {"mGrayBalanced", 1}, {"mHasRGBSliders", 0},
                  {"mLuminanceMode", 0}, {"mIsAppleDisplay", 0}, {"mIsGBRGammaOrderDisplay", 0}};
  for (const auto& d : defaults) EXPECT_EQ(GetProperty(cal.o, d.name), d.want) << d.name;
  // Only the low 32 bits are kept, so 2^32 + 5 comes back as 5.
  SetProperty(cal.o, "mGrayBalanced", (1L << 32) + 5);
  EXPECT_EQ(GetProperty(cal.o, "mGrayBalanced"), 5);
  // All 32 low bits set read back as the signed value -1, not as 4294967295.
  SetProperty(cal.o, "mDI_Index", 0xFFFFFFFFL);
  EXPECT_EQ(GetProperty(cal.o, "mDI_Index"), -1);

  auto getType = Proxy<long(Object*)>::Method("Lumtra", "GetMonitorType() as Integer");
  auto setType = Proxy<void(Object*, long)>::Method("Lumtra", "SetMonitorType( a as Integer )");
  EXPECT_EQ(getType(cal.o), -1);
  // The monitor type is a signed 16-bit number. 65535 becomes -1, which is also the value it had
  // before; 0x10003 below, which becomes 3, shows that the setter really stores.
  setType(cal.o, 65535);
  EXPECT_EQ(getType(cal.o), -1);
  setType(cal.o, 0x10003);
  EXPECT_EQ(getType(cal.o), 3);

  auto getPeriod = Proxy<long(Object*)>::Method("Lumtra", "GetRecalibrationPeriod() As Integer");
  auto setPeriod = Proxy<void(Object*, long)>::Method("Lumtra", "SetRecalibrationPeriod( days as Integer )");
  EXPECT_EQ(getPeriod(cal.o), 14);
  setPeriod(cal.o, -1);  // unsigned 32 bits
  EXPECT_EQ(getPeriod(cal.o), 0xFFFFFFFFL);

  long r = 0, g = 0, b = 0;
  auto getScale = Proxy<void(Object*, long*, long*, long*)>::Method(
      "Lumtra", "GetWhitePointScale( ByRef red as Integer,  ByRef grn as Integer,  ByRef blu as Integer )");
  getScale(cal.o, &r, &g, &b);
  EXPECT_EQ(r, -1);
  EXPECT_EQ(g, -1);
  EXPECT_EQ(b, -1);
  // Each scale is cut to 32 signed bits by itself: 2^32 + 200 gives 200, while 255 and -3 pass
  // unchanged.
  Proxy<void(Object*, long, long, long)>::Method(
      "Lumtra", "SetWhitePointScale(       red as Integer,        grn as Integer,        blu as Integer )")(
      cal.o, 255, (1L << 32) + 200, -3);
  getScale(cal.o, &r, &g, &b);
  EXPECT_EQ(r, 255);
  EXPECT_EQ(g, 200);
  EXPECT_EQ(b, -3);

  auto sn = Proxy<void(Object*, plugin::String**)>::Method("Lumtra", "GetProfileSensorSN( ByRef sn As String )");
  auto mon = Proxy<void(Object*, plugin::String**)>::Method("Lumtra", "GetProfileMonitorName( ByRef name As String )");
  EXPECT_EQ(StringOut(sn, cal.o), "0");
  EXPECT_EQ(StringOut(mon, cal.o), "?");

  auto dateTime = Proxy<uint32_t(Object*)>::Method("Lumtra", "GetCalibrationDateTime() As UInt32");
  EXPECT_EQ(dateTime(cal.o), 0u);
  Proxy<void(Object*)>::Method("Lumtra", "SetCalibrationDateTime()")(cal.o);
  EXPECT_NE(dateTime(cal.o), 0u);

  auto on = Proxy<void(Object*)>::Method("Lumtra", "GammaOn()");
  on(cal.o);
  EXPECT_EQ(GammaOf(cal.o)->IsGammaOn(), 1);
  Proxy<void(Object*)>::Method("Lumtra", "GammaOff()")(cal.o);
  EXPECT_EQ(GammaOf(cal.o)->IsGammaOn(), 0);
}

// Colours cross between host and library as pointers to three doubles. The components differ from
// one another, so a lost or swapped one shows.
TEST(Lumtra, ReadingsMoveAllThreeDoubles) {
  Register();
  Ref cal(plugin::NewObject("TestCal"));
  auto setGray = Proxy<void(Object*, const xyzColor*)>::Method("Lumtra", "SetCorrectedGray ( color as XYZColor )");
  auto getGray = Proxy<void(Object*, xyzColor*)>::Method("Lumtra", "GetCorrectedGray ( byRef a as XYZColor )");
  auto whiteLum = Proxy<double(Object*)>::Method("Lumtra", "GetCorrectedWhiteLuminance() As Double");
  auto validatedTemp = Proxy<long(Object*)>::Method("Lumtra", "HasBeenCalibratedToTargetTemp() as Integer");
  xyzColor c{1, 2, 3}, out{};
  setGray(cal.o, &c);
  getGray(cal.o, &out);
  EXPECT_EQ(out.X, 1);
  EXPECT_EQ(out.Y, 2);
  EXPECT_EQ(out.Z, 3);
  // Setting the corrected gray must not count as a white: the luminance is still the unread -1 and
  // the object does not yet pass as calibrated to its temperature.
  EXPECT_EQ(whiteLum(cal.o), -1.0);
  EXPECT_EQ(validatedTemp(cal.o), 0);
  xyzColor white{95, 120, 100};
  Proxy<void(Object*, const xyzColor*)>::Method("Lumtra", "SetCorrectedWhite( color as XYZColor )")(cal.o, &white);
  EXPECT_EQ(whiteLum(cal.o), 120.0);
  EXPECT_EQ(validatedTemp(cal.o), 1);
  // The first corrected white also fills the user's white luminance.
  EXPECT_EQ(Proxy<double(Object*)>::Method("Lumtra", "GetTargetWhiteLuminance() As Double")(cal.o), 120.0);

  // The four colours are distinct so that an exchange shows. Blue is the only primary with a Z of
  // 1, and white the only colour with a Z of 7, so the two checks at the end catch either one
  // landing in another's place.
  xyzColor w{5, 6, 7}, r{1, 0, 0}, g{0, 1, 0}, b{0, 0, 1};
  Proxy<void(Object*, const xyzColor*, const xyzColor*, const xyzColor*, const xyzColor*)>::Method(
      "Lumtra",
      "SetUnc180(       whi as XYZColor,        red as XYZColor,        grn as XYZColor,        blu as XYZColor )")(
      cal.o, &w, &r, &g, &b);
  xyzColor o4[4] = {};
  Proxy<void(Object*, xyzColor*, xyzColor*, xyzColor*, xyzColor*)>::Method(
      "Lumtra",
      "GetUnc180( ByRef whi as XYZColor,  ByRef red as XYZColor,  ByRef grn as XYZColor,  ByRef blu as XYZColor )")(
      cal.o, &o4[0], &o4[1], &o4[2], &o4[3]);
  EXPECT_EQ(o4[0].Z, 7);
  EXPECT_EQ(o4[3].Z, 1);
}

// The description has to be in place before CreateDefault, which ties the object to the display
// that the later calls ask about.
TEST(Lumtra, DisplayOfTheObject) {
  const char* uuid = "ABCDEF00-1111-2222-3333-444444444444";
  testing_host::UseDescription(
      R"({ "displays": [ )" +
      testing_host::SimDisplay(
          7, std::string(R"("uuid": ")") + uuid +
                 R"(", "bounds": { "x": -1920, "y": 0, "width": 1920, "height": 1080 }, "edid": { "product": 3, "name": "Sim Panel" })") +
      " ] }");
  Register();
  Ref cal(plugin::NewObject("TestCal"));
  ASSERT_EQ(GammaOf(cal.o)->CreateDefault(), 0);
  // None of the expected results is 9, so a value the method fails to write is noticed.
  long top = 9, left = 9, width = 9, height = 9, depth = 9;
  Proxy<void(Object*, long*, long*, long*, long*, long*)>::Method(
      "Lumtra",
      "GetMonitorBounds( ByRef top As Integer, ByRef left As Integer, ByRef width As Integer, ByRef height As "
      "Integer, ByRef depth As Integer )")(cal.o, &top, &left, &width, &height, &depth);
  EXPECT_EQ(top, 0);
  // A display to the left of the origin has a negative edge, which must keep its sign when widened
  // to the host's 64-bit Integer.
  EXPECT_EQ(left, -1920);
  EXPECT_EQ(width, 1920);
  EXPECT_EQ(height, 1080);
  EXPECT_EQ(depth, 8);
  auto name = Proxy<void(Object*, plugin::String**)>::Method("Lumtra", "GetMonitorName( ByRef name As String )");
  EXPECT_EQ(StringOut(name, cal.o), "Sim Panel");
  auto id = Proxy<void(Object*, plugin::String**)>::Method("Lumtra", "GetDeviceUUIDString( ByRef uuid As String )");
  EXPECT_EQ(StringOut(id, cal.o), uuid);
  // The handle is the display's own id, 7 in the description above.
  EXPECT_EQ(Proxy<uint32_t(Object*)>::Method("Lumtra", "GetMonitorHandle() As UInt32")(cal.o), 7u);
  auto curveName = Proxy<void(Object*, plugin::String**)>::Method("Lumtra", "GetCurveName( ByRef name As String )");
  EXPECT_EQ(StringOut(curveName, cal.o), "2.2");  // no callback object: an empty pattern
  plugin::String* path = plugin::NewString("Disk:Targets:Warm.TGT");
  Proxy<void(Object*, plugin::String*)>::Method("Lumtra", "SetTargetName( name As String )")(cal.o, path);
  // The path is released before the name is read back, so the object cannot depend on the caller's
  // reference. It keeps the whole path and cuts it down to "Warm" only when the name is asked for.
  plugin::ReleaseString(path);
  auto targetName = Proxy<void(Object*, plugin::String**)>::Method("Lumtra", "GetTargetName( ByRef name As String )");
  EXPECT_EQ(StringOut(targetName, cal.o), "Warm");
  auto targetPath = Proxy<void(Object*, plugin::String**)>::Method("Lumtra", "GetTargetPath( ByRef path As String )");
  EXPECT_EQ(StringOut(targetPath, cal.o), "Disk:Targets:Warm.TGT");
}

TEST(Lumtra, NativeObjectLivesExactlyAsLongAsItsHostObject) {
  Register();
  // The count covers the whole process, so a calibration object left over from an earlier test
  // would fail here.
  EXPECT_EQ(TestGamma::Live(), 0);
  Object* cal = plugin::NewObject("TestCal");
  EXPECT_EQ(TestGamma::Live(), 1);
  // A Lumtra method reaches the subclass's object.
  EXPECT_EQ(Proxy<long(Object*)>::Method("Lumtra", "GetMonitorType() as Integer")(cal), -1);
  plugin::Release(cal);
  EXPECT_EQ(TestGamma::Live(), 0);

  // A plain Lumtra object has no calibration object; its members answer
  // their fallbacks.
  Ref plain(plugin::NewObject("Lumtra"));
  // GammaOf gives null for such an object, so a Lumtra member must cope with null before it uses
  // the result.
  EXPECT_EQ(GammaOf(plain.o), nullptr);
  EXPECT_EQ(Proxy<long(Object*)>::Method("Lumtra", "HasBeenCalibratedToTargetTemp() as Integer")(plain.o), 0);
}

TEST(Utility, ScanningGlobals) {
  Register();
  auto scanD = Proxy<long(plugin::String*, plugin::String*, double*)>::Global(
      "SScanfDouble( str As String, format As String, ByRef val As Double ) As Integer");
  auto scanD2 = Proxy<long(plugin::String*, plugin::String*, double*, double*)>::Global(
      "SScanfDouble2( str As String, format As String, ByRef val1 As Double, ByRef val2 As Double ) As Integer");
  auto scanI = Proxy<long(plugin::String*, plugin::String*, long*)>::Global(
      "SScanfInteger( str As String, format As String, ByRef val As Integer ) As Integer");
  // Holds the input and format strings of one call and releases both at the end of the scope.
  struct Strings {
    plugin::String *s, *f;
    Strings(const char* str, const char* fmt) : s(plugin::NewString(str)), f(plugin::NewString(fmt)) {}
    ~Strings() {
      plugin::ReleaseString(s);
      plugin::ReleaseString(f);
    }
  };
  // want follows sscanf: 1 for a converted value, 0 for text that does not match and -1 for input
  // that ends before the first conversion. The last three formats are refused with 0, because
  // their conversions do not suit the single float being scanned: %lf would store a double, %s
  // characters and %n a further int.
  struct Case {
    const char *str, *format;
    long want;
    double value;
  } doubles[] = {{"0.25", "%f", 1, 0.25}, {"abc", "%f", 0, 0}, {"", "%f", -1, 0},
                 {"0.25", "%lf", 0, 0},   {"0.25", "%s", 0, 0},  {"0.25", "%f%n", 0, 0}};
  for (const auto& c : doubles) {
    Strings in(c.str, c.format);
    double v = 0;
    EXPECT_EQ(scanD(in.s, in.f, &v), c.want) << c.str << " " << c.format;
    // The value counts only after a conversion. 0.25 is exact in single precision, so it can be
    // compared without a tolerance.
    if (c.want == 1) {
      EXPECT_EQ(v, c.value);
    }
  }
  {
    // The literal letters in the format have to match the input for the second number to be
    // reached.
    Strings in("x 0.3127 y 0.329", "x %f y %f");
    double x = 0, y = 0;
    EXPECT_EQ(scanD2(in.s, in.f, &x, &y), 2);
    EXPECT_EQ(x, static_cast<double>(0.3127f));  // single precision, widened
    EXPECT_EQ(y, static_cast<double>(0.329f));
  }
  {
    Strings in("D65", "D%d");
    long v = 0;
    EXPECT_EQ(scanI(in.s, in.f, &v), 1);
    EXPECT_EQ(v, 65);
  }
  {
    Strings in("-12", "%d");
    // Starts with bits set above the low 32, so a call that stored only an int would leave them
    // behind and the result would not be -12.
    long v = 0x7FFFFFFFFFFFL;
    EXPECT_EQ(scanI(in.s, in.f, &v), 1);
    EXPECT_EQ(v, -12);  // the whole Integer
  }
  {
    Strings in("12 13", "%d %d");
    // A refused format must leave the caller's value as it was.
    long v = 5;
    EXPECT_EQ(scanI(in.s, in.f, &v), 0);  // a second conversion would write past val
    EXPECT_EQ(v, 5);
  }
}

TEST(Utility, ColourGlobals) {
  Register();
  double X = 0, Y = 0, Z = 0;
  Proxy<void(long, double*, double*, double*)>::Global(
      "Kelvin2XYZ( kelvin As Integer, ByRef X As Double, ByRef Y As Double, ByRef Z As Double )")(6500 + 65536, &X,
                                                                                                   &Y, &Z);
  EXPECT_NEAR(X, 0.95017, 1e-5);  // kelvin is taken as 16 bits
  EXPECT_EQ(Y, 1.0);
  auto rgb2xyz = Proxy<void(double, double, double, double*, double*, double*)>::Global(
      "RGB2XYZ( R As Double, G As Double, B As Double, ByRef X As Double, ByRef Y As Double, ByRef Z As Double )");
  // The transform belongs to the process and not to an object, so this check holds only while
  // nothing in the process has set it up. InitRGBXYZ is called on cal below, yet the global sees
  // its effect.
  rgb2xyz(1, 1, 1, &X, &Y, &Z);
  EXPECT_EQ(Y, 0.0);  // no transform yet

  Ref cal(plugin::NewObject("TestCal"));
  // Turns chromaticities into a colour with Y = 1. The white (0.3127, 0.329) gives X = 0.3127 /
  // 0.329, about 0.9505, and Z = 0.3583 / 0.329, about 1.0891.
  auto fromxy = [](double x, double y) { return xyzColor{x / y, 1.0, (1 - x - y) / y}; };
  xyzColor r = fromxy(0.64, 0.33), g = fromxy(0.3, 0.6), b = fromxy(0.15, 0.06), w = fromxy(0.3127, 0.329);
  EXPECT_EQ((Proxy<long(Object*, xyzColor*, xyzColor*, xyzColor*, xyzColor*)>::Method(
                "Lumtra",
                "InitRGBXYZ( ByRef red As XYZColor, ByRef grn As XYZColor, ByRef blu As XYZColor, ByRef whi As "
                "XYZColor ) As Integer")(cal.o, &r, &g, &b, &w)),
            0);
  rgb2xyz(1, 1, 1, &X, &Y, &Z);
  // All three primaries were given with Y = 1, so their own sum would have Y = 3. A Y of 1 shows
  // that they were scaled to add up to the white.
  EXPECT_NEAR(Y, 1.0, 1e-12);
  double R = 0, G = 0, B = 0;
  Proxy<void(double, double, double, double*, double*, double*)>::Global(
      "XYZ2RGB( X As Double, Y As Double, Z As Double, ByRef R As Double, ByRef G As Double, ByRef B As Double )")(
      X, Y, Z, &R, &G, &B);
  // Going back through the inverse must return the full green that was put in.
  EXPECT_NEAR(G, 1.0, 1e-12);

  // The lightness is equal, so the whole difference comes from a* and b*. The plain distance would
  // be sqrt(1 + 4), about 2.236; the weighting of CIEDE2000 makes it 2.3669.
  EXPECT_NEAR((Proxy<double(double, double, double, double, double, double)>::Global(
                  "CalculateDeltaE2000Lab( tL As Double, ta As Double, tb As Double, cL As Double, ca As Double, cb "
                  "As Double ) As Double")(50, 0, 0, 50, -1, 2)),
              2.3669, 1e-4);
  long before = static_cast<long>(std::time(nullptr));
  long now = Proxy<long()>::Global("UnixTime() As Integer")();
  // The clock may tick between the two calls, so the later time may be larger but not smaller.
  EXPECT_GE(now, before);
  // The recording backend takes the calls in place of the platform's power functions. It has to
  // stay installed until the timer has been handed back.
  power::SetBackendForTesting(std::make_unique<power::RecordingBackend>());
  unsigned long timer = Proxy<unsigned long()>::Global("StayAwake() As UInteger")();
  EXPECT_NE(timer, 0u);
  Proxy<void(unsigned long)>::Global("GoBackToSleep( timer As UInteger )")(timer);
  power::SetBackendForTesting(nullptr);
}

TEST(Utility, CallbackObjectIsRegisteredThroughTheGlobal) {
  Register();
  Object* cb = testing_host::NewCallback();
  Proxy<void(Object*)>::Global("RBA_SetObject( obj As Object )")(cb);
  EXPECT_EQ(RBA_GetObject(), cb);
  // The answer for preference 0 is 0x100000002, of which only the low 32 bits arrive.
  EXPECT_EQ(RBA_GetPrefsVal(0), 2);
  // Clears the registration while the test still holds its reference, so the global never names a
  // released object.
  RBA_SetObject(nullptr);
  plugin::Release(cb);
}

}  // namespace
