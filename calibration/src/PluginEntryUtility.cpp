/*
 * Adapts native colour, scanning, sleep and clock routines to the host's global-method signatures
 * and registers them under "Utility". UtilityGlobals pairs each host declaration with its
 * function, and PluginEntryUtility walks that table at registration. The wrappers convert host
 * strings and integer types, build the colour structs, and write results through the caller's
 * pointers, skipping null ones. The scanning wrappers first pass the host's format through
 * FormatHasOnly, because sscanf writes whatever the format tells it to.
 */
#include <cstdio>
#include <ctime>
#include <string>

#include "ColorConversions.h"
#include "PluginEntryProfiles.h"
#include "Registration.h"
#include "ScanFormat.h"
#include "SupportRoutines.h"
#include "bridge/RBAccess.h"

namespace {

// Returns the sscanf result: 1 on a match, 0 on a mismatch or a refused format, and EOF when the
// text ends before the first conversion. *val is written only on 1.
long SScanfDouble(plugin::String* str, plugin::String* format, double* val) {
  std::string s = plugin::ToStdString(str), f = plugin::ToStdString(format);
  if (!FormatHasOnly(f, 'f', 1)) return 0;
  // A plain %f stores a float, so the value is read into one and then widened; passing val itself
  // would need %lf, which the check refuses.
  float v = 0.0f;
  int n = std::sscanf(s.c_str(), f.c_str(), &v);
  if (n == 1 && val) *val = v;
  return n;
}

// A partial match is kept: "1.5 abc" with "%f %f" returns 1, sets *val1 to 1.5 and leaves *val2
// alone.
long SScanfDouble2(plugin::String* str, plugin::String* format, double* val1, double* val2) {
  std::string s = plugin::ToStdString(str), f = plugin::ToStdString(format);
  if (!FormatHasOnly(f, 'f', 2)) return 0;
  float v1 = 0.0f, v2 = 0.0f;
  int n = std::sscanf(s.c_str(), f.c_str(), &v1, &v2);
  if (n >= 1 && val1) *val1 = v1;
  if (n >= 2 && val2) *val2 = v2;
  return n;
}

long SScanfInteger(plugin::String* str, plugin::String* format, long* val) {
  std::string s = plugin::ToStdString(str), f = plugin::ToStdString(format);
  if (!FormatHasOnly(f, 'd', 1)) return 0;
  // %d stores an int, which may be narrower than the long behind val, so the value goes through a
  // local.
  int v = 0;
  int n = std::sscanf(s.c_str(), f.c_str(), &v);
  if (n == 1 && val) *val = v;
  return n;
}

void Kelvin2XYZGlobal(long kelvin, double* X, double* Y, double* Z) {
  xyzColor c = Kelvin2XYZ(static_cast<int16_t>(kelvin));
  if (X) *X = c.X;
  if (Y) *Y = c.Y;
  if (Z) *Z = c.Z;
}

void RGB2XYZGlobal(double R, double G, double B, double* X, double* Y, double* Z) {
  xyzColor c = RGB2XYZ(rgbColor{R, G, B});
  if (X) *X = c.X;
  if (Y) *Y = c.Y;
  if (Z) *Z = c.Z;
}

void XYZ2RGBGlobal(double X, double Y, double Z, double* R, double* G, double* B) {
  rgbColor c = XYZ2RGB(xyzColor{X, Y, Z});
  if (R) *R = c.R;
  if (G) *G = c.G;
  if (B) *B = c.B;
}

// An exception must not cross into the host, so a failure becomes 0; otherwise the result is the
// timer that GoBackToSleep takes.
unsigned long StayAwakeGlobal() {
  try {
    return StayAwake();
  } catch (...) {
    return 0;
  }
}

void GoBackToSleepGlobal(unsigned long timer) { GoBackToSleep(timer); }

long UnixTime() { return static_cast<long>(std::time(nullptr)); }

double DeltaE2000(double tX, double tY, double tYY, double cX, double cY, double cYY) {
  return CalculateDeltaE2000(xyYColor{tX, tY, tYY}, xyYColor{cX, cY, cYY});
}

double DeltaE2000Lab(double tL, double ta, double tb, double cL, double ca, double cb) {
  return CalculateDeltaE2000_Lab(LabColor{tL, ta, tb}, LabColor{cL, ca, cb});
}

// In registration order; an entry without a function is added with the
// operation behind it.
std::vector<plugin::MethodDecl> UtilityGlobals() {
  return {
      {"SScanfDouble( str As String, format As String, ByRef val As Double ) As Integer", plugin::Fn(SScanfDouble)},
      {"SScanfDouble2( str As String, format As String, ByRef val1 As Double, ByRef val2 As Double ) As Integer",
       plugin::Fn(SScanfDouble2)},
      {"SScanfInteger( str As String, format As String, ByRef val As Integer ) As Integer", plugin::Fn(SScanfInteger)},
      {"Kelvin2XYZ( kelvin As Integer, ByRef X As Double, ByRef Y As Double, ByRef Z As Double )",
       plugin::Fn(Kelvin2XYZGlobal)},
      {"RBA_SetObject( obj As Object )", plugin::Fn(RBA_SetObject)},
      {"RGB2XYZ( R As Double, G As Double, B As Double, ByRef X As Double, ByRef Y As Double, ByRef Z As Double )",
       plugin::Fn(RGB2XYZGlobal)},
      {"XYZ2RGB( X As Double, Y As Double, Z As Double, ByRef R As Double, ByRef G As Double, ByRef B As Double )",
       plugin::Fn(XYZ2RGBGlobal)},
      {"StayAwake() As UInteger", plugin::Fn(StayAwakeGlobal)},
      {"GoBackToSleep( timer As UInteger )", plugin::Fn(GoBackToSleepGlobal)},
      {"UnixTime() As Integer", plugin::Fn(UnixTime)},
      {"CalculateDeltaE2000( tX As Double, tY As Double, tYY As Double, cX As Double, cY As Double, cYY As Double ) "
       "As Double",
       plugin::Fn(DeltaE2000)},
      {"CalculateDeltaE2000Lab( tL As Double, ta As Double, tb As Double, cL As Double, ca As Double, cb As Double ) "
       "As Double",
       plugin::Fn(DeltaE2000Lab)},
      {"SetProfileForDisplay(path As String, displayID_CGDirectDisplayID As Uint32 ) As Boolean",
       plugin::Fn(Utility_SetProfileForDisplay)},
  };
}

}  // namespace

void PluginEntryUtility() {
  // An entry whose function pointer is null is skipped here, not registered.
  for (const auto& g : UtilityGlobals())
    if (g.function.fn) plugin::RegisterGlobal("Utility", g);
}
