// The registrations of libLumtra.so, as plugin-dump prints them, against the
// declarations the library offers.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>

#include "solver_declarations.h"
#include <string>
#include <vector>

#include "plugin/plugin.h"
#include "profile_registration_lines.h"

namespace {

// Every Lumtra method in its place.
const char* const kLumtraMethods[] = {
    "GetMonitorName( ByRef name As String )",  // 0
    "GetMonitorBounds( ByRef top As Integer, ByRef left As Integer, ByRef width As Integer, ByRef height As Integer, ByRef depth As Integer )",  // 1
    "GetDeviceUUIDString( ByRef uuid As String )",  // 2
    "SetLinear() as Integer",  // 3
    "TargetHasChanged()",  // 4
    "HasBeenValidated() as Integer",  // 5
    "HasBeenCalibrated() as Integer",  // 6
    "HasBeenCalibratedToTargetTemp() as Integer",  // 7
    "GammaOn()",  // 8
    "GammaOff()",  // 9
    "GetMonitorType() as Integer",  // 10
    "SetMonitorType( a as Integer )",  // 11
    "GetRecalibrationPeriod() As Integer",  // 12
    "SetRecalibrationPeriod( days as Integer )",  // 13
    "GetCalibrationDateTime() As UInt32",  // 14
    "SetCalibrationDateTime()",  // 15
    "GetCorrectedBlack( byRef a as XYZColor )",  // 16
    "GetCorrectedWhite( byRef a as XYZColor )",  // 17
    "GetCorrectedGray ( byRef a as XYZColor )",  // 18
    "SetCorrectedBlack( color as XYZColor )",  // 19
    "SetCorrectedWhite( color as XYZColor )",  // 20
    "SetCorrectedGray ( color as XYZColor )",  // 21
    "GetUncorrectedBlack( byRef a as XYZColor )",  // 22
    "GetUncorrectedWhite( byRef a as XYZColor )",  // 23
    "GetUncWhiteTrue( byRef a as XYZColor )",  // 24
    "GetUncorrectedGray ( byRef a as XYZColor )",  // 25
    "SetUncorrectedBlack( color as XYZColor )",  // 26
    "SetUncorrectedWhite( color as XYZColor )",  // 27
    "SetUncWhiteTrue( color as XYZColor )",  // 28
    "SetUncorrectedGray ( color as XYZColor )",  // 29
    "GetUncWhiLum( byRef a as XYZColor )",  // 30
    "SetUncWhiLum( color as XYZColor )",  // 31
    "GetCorrectedRed  ( byRef a as XYZColor )",  // 32
    "GetCorrectedGreen( byRef a as XYZColor )",  // 33
    "GetCorrectedBlue ( byRef a as XYZColor )",  // 34
    "GetUncorrectedRed  ( byRef a as XYZColor )",  // 35
    "GetUncorrectedGreen( byRef a as XYZColor )",  // 36
    "GetUncorrectedBlue ( byRef a as XYZColor )",  // 37
    "SetPhosphors         ( red as XYZColor, grn as XYZColor, blu as XYZColor )",  // 38
    "SetCorrectedPhosphors( red as XYZColor, grn as XYZColor, blu as XYZColor )",  // 39
    "SetCorrected\t\t\t( num as Int32, gra As Ptr ) As Integer",  // 40
    "GetCorrectedRampWhi( ByRef count as Int32, ByRef time As Int32, ramp As Ptr )",  // 41
    "GetUncorrectedRampWhi( ByRef count as Int32, ByRef time As Int32, ramp As Ptr )",  // 42
    "GetUncorrectedRampRed( ByRef count as Int32, ByRef time As Int32, ramp As Ptr )",  // 43
    "GetUncorrectedRampGrn( ByRef count as Int32, ByRef time As Int32, ramp As Ptr )",  // 44
    "GetUncorrectedRampBlu( ByRef count as Int32, ByRef time As Int32, ramp As Ptr )",  // 45
    "GetTargetGamma() As Double",  // 46
    "SetTargetGamma( gamma As Double )",  // 47
    "SetTargetGammaExt( gamma As Double )",  // 48
    "EvaluateTargetCurve( input As Double ) As Double",  // 49
    "GetTargetKelvin() As Integer",  // 50
    "GetTargetGray( ByRef color As XYZColor ) As Integer",  // 51
    "GetTargetWhitePoint( ByRef color As XYZColor )",  // 52
    "SetTargetWhitePoint( color As Integer )",  // 53
    "SetTargetWhitePoint( color As XYZColor )",  // 54
    "GetTargetBlackLuminance() As Double",  // 55
    "GetTargetWhiteLuminance() As Double",  // 56
    "GetCorrectedBlackLuminance() As Double",  // 57
    "GetCorrectedWhiteLuminance() As Double",  // 58
    "GetUncorrectedBlackLuminance() As Double",  // 59
    "GetUncorrectedWhiteLuminance() As Double",  // 60
    "GetUncWhiteLumTrue() As Double",  // 61
    "GetTargetFileBlackLuminance() As Double",  // 62
    "GetTargetFileWhiteLuminance() As Double",  // 63
    "SetTargetFileBlackLuminance( val As Double )",  // 64
    "SetTargetFileWhiteLuminance( val As Double )",  // 65
    "SetUserBlackLuminance( val As Double )",  // 66
    "SetUserWhiteLuminance( val As Double )",  // 67
    "GetCurveName( ByRef name As String )",  // 68
    "SetCurveName( name As String )",  // 69
    "GetTargetName( ByRef name As String )",  // 70
    "SetTargetName( name As String )",  // 71
    "GetProfileName( ByRef name As String, ByRef extension As String )",  // 72
    "GetCurvePath( ByRef path As String )",  // 73
    "GetTargetPath( ByRef path As String )",  // 74
    "GetProfilePath( ByRef path As String ) As Integer",  // 75
    "OpenCurveFile( target As CVaridexTarget ) As Integer",  // 76
    "OpenTargetFile( target As CVaridexTarget ) As Integer",  // 77
    "SaveCurveFile( target As CVaridexTarget ) As Integer",  // 78
    "SaveTargetFile( target As CVaridexTarget ) As Integer",  // 79
    "GetAmbientLight( ByRef val As XYZColor )",  // 80
    "SetAmbientLight( val As XYZColor )",  // 81
    "ApplyCorrection( reportErrors As Integer, includeLuminance As Integer = 0 ) As Integer",  // 82
    "ApplyCorrectionWP( reportErrors As Integer, includeLuminance As Integer ) As Integer",  // 83
    "SetSamples( num As Integer, samples As Ptr ) As Integer",  // 84
    "GetTarget( chan As Integer, numPoints As Integer, points As Ptr ) As Boolean",  // 85
    "SetTarget( chan As Integer, numPoints As Integer, points As Ptr )",  // 86
    "GetUncalibrated( chan As Integer, numPoints As Integer, points As Ptr ) As Boolean",  // 87
    "GetCalibrated( chan As Integer, numPoints As Integer, points As Ptr ) As Boolean",  // 88
    "GetCorrection( chan As Integer, numPoints As Integer, points As Ptr ) As Boolean",  // 89
    "GammaCalibrated( ByRef gamma As Double, ByRef fit As Double ) As Integer",  // 90
    "GammaUncalibrated( ByRef gamma As Double, ByRef fit As Double ) As Integer",  // 91
    "GetRawTimeStamp( i As Integer ) As UInt32",  // 92
    "GetRawValCounts( ByRef red As Integer, ByRef grn As Integer, ByRef blu As Integer, ByRef gra As Integer )",  // 93
    "CalcUncalibratedFromGray() As Integer",  // 94
    "InitRGBXYZ( ByRef red As XYZColor, ByRef grn As XYZColor, ByRef blu As XYZColor, ByRef whi As XYZColor ) As Integer",  // 95
    "GetProfileSensorSN( ByRef sn As String )",  // 96
    "GetProfileMonitorName( ByRef name As String )",  // 97
    "GetMonitorHandle() As UInt32",  // 98
    "GetMonitorDisplayIndex() As UInt32",  // 99
    "GetUnc180( ByRef whi as XYZColor,  ByRef red as XYZColor,  ByRef grn as XYZColor,  ByRef blu as XYZColor )",  // 100
    "SetUnc180(       whi as XYZColor,        red as XYZColor,        grn as XYZColor,        blu as XYZColor )",  // 101
    "GetWhitePointScale( ByRef red as Integer,  ByRef grn as Integer,  ByRef blu as Integer )",  // 102
    "SetWhitePointScale(       red as Integer,        grn as Integer,        blu as Integer )",  // 103

};

// Methods whose operations the library does not have yet; they are
// registered in their place together with those operations.
const std::set<int> kNotYetRegistered = {};

// Just the member names. Expected() puts the class name in front and adds the type, so every entry
// here is checked as an Integer property; one of another type could not be expressed in this
// table. The order is the order in which the dump has to list them.
const char* const kProperties[] = {
    "mDI_Index",        "mCalibrateThisDisplay", "mHasRGBSliders",   "mHasKelvinSlider",     "mHasKelvinPresets",
    "mHasBacklight",    "mHasBrightness",        "mHasContrast",     "mGrayBalanced",        "mAmbientLight",
    "mLuminanceMode",   "mDisplayType",          "mDisplayTechnology", "mBacklightTechnology", "mCertifyThisDisplay",
    "mIterativeGrayBalance", "mWhiteLuminanceThrottle", "mIsAppleDisplay", "mIsGBRGammaOrderDisplay",
};

// Each entry is the name and value as one piece of text and is compared verbatim, so spacing, the
// minus sign and spelling all count. The same value recurs under different prefixes (kGA_Red,
// kTypeUnspecified and kBacklightUnspecified are all 0), which is fine because nothing looks a
// constant up by its value.
const char* const kConstants[] = {
    "kGA_MonitorUNK = -1", "kGA_MonitorLCD = 0", "kGA_MonitorCRT = 1", "kGA_MonitorProjector = 2",
    "kGA_MonitorLaptop = 3", "kGA_ColorTint = 4", "kGA_Red = 0", "kGA_Grn = 1", "kGA_Blu = 2", "kGA_Gra = 3",
    "kGA_LumVisual = 0", "kGA_LumMeasured = 1", "kTypeUnspecified = 0", "kTypeDesktop = 1", "kTypeLaptop = 2",
    "kTypeFrontProjector = 3", "kTypeRearProjector = 4", "kTypeDigitalFrame = 5", "kTechnologyUnspecified = 0",
    "kTechnologyCRT = 1", "kTechnologyLCD = 2", "kTechnologyDLP = 3", "kTechnologyPlasma = 4",
    "kBacklightUnspecified = 0", "kBacklightFlorescent = 1", "kBacklightLED = 2", "kTGT_WhitePointNative = -1",
    "kTGT_WhitePointXYZ = 0",
};

// Global functions rather than members of a class: Expected() lists them under Utility, not
// Lumtra. The position in this table is the number kUtilityNotYetRegistered refers to, counting
// from 0, so inserting an entry in the middle renumbers those after it.
const char* const kUtilityGlobals[] = {
    "SScanfDouble( str As String, format As String, ByRef val As Double ) As Integer",
    "SScanfDouble2( str As String, format As String, ByRef val1 As Double, ByRef val2 As Double ) As Integer",
    "SScanfInteger( str As String, format As String, ByRef val As Integer ) As Integer",
    "Kelvin2XYZ( kelvin As Integer, ByRef X As Double, ByRef Y As Double, ByRef Z As Double )",
    "RBA_SetObject( obj As Object )",
    "RGB2XYZ( R As Double, G As Double, B As Double, ByRef X As Double, ByRef Y As Double, ByRef Z As Double )",
    "XYZ2RGB( X As Double, Y As Double, Z As Double, ByRef R As Double, ByRef G As Double, ByRef B As Double )",
    "StayAwake() As UInteger",
    "GoBackToSleep( timer As UInteger )",
    "UnixTime() As Integer",
    "CalculateDeltaE2000( tX As Double, tY As Double, tYY As Double, cX As Double, cY As Double, cYY As Double ) As Double",
    "CalculateDeltaE2000Lab( tL As Double, ta As Double, tb As Double, cL As Double, ca As Double, cb As Double ) As Double",
    "SetProfileForDisplay(path As String, displayID_CGDirectDisplayID As Uint32 ) As Boolean",

};
// Holds positions in kUtilityGlobals. An entry of 4 would drop RBA_SetObject from the expected
// dump, but LoadingRegistersEveryExpectedMember looks that global up without consulting this set
// and would then need changing too.
const std::set<int> kUtilityNotYetRegistered = {};

std::vector<std::string> Expected() {
  std::vector<std::string> lines = {
      "structure RGBColor (R As Double; G As Double; B As Double) size=24",
      "structure XYZColor (X As Double; Y As Double; Z As Double) size=24",
      "class Lumtra super= slot=8",
  };
  for (const char* p : kProperties) lines.push_back(std::string("property Lumtra ") + p + " As Integer group=\"\"");
  // Runs alongside the table as the method number. The increment sits inside the lookup, so it
  // also advances for a method that is skipped; otherwise every number after the first skipped one
  // would be off.
  int i = 0;
  for (const char* m : kLumtraMethods)
    if (!kNotYetRegistered.count(i++)) lines.push_back("method Lumtra " + plugin::EscapeDeclaration(m));
  for (const char* c : kConstants) lines.push_back(std::string("constant Lumtra ") + c);
  // The tracker and solver lines come from the included headers as finished dump lines and are
  // added without a prefix or escaping. They belong between the Lumtra constants and the Utility
  // globals.
  for (auto& l : profile_lines::TrackerLines()) lines.push_back(l);
  for (const std::string& l : SolverDeclarations()) lines.push_back(l);
  // Starts again from 0 because the second exclusion set counts within kUtilityGlobals, not on
  // from the methods.
  i = 0;
  for (const char* g : kUtilityGlobals)
    if (!kUtilityNotYetRegistered.count(i++)) lines.push_back("global Utility " + plugin::EscapeDeclaration(g));
  // These follow the globals and close the list; a registration added to the library after them
  // has to be appended here.
  for (auto& l : profile_lines::CMSSupportAndTargetLines()) lines.push_back(l);
  return lines;
}

// Runs the dump tool on the library as a separate process and returns its output line by line,
// without the newlines. Standard error is merged into the same stream, so a loader message or
// warning shows up as an extra line and fails the comparison instead of going unnoticed.
std::vector<std::string> Dump() {
  std::string command = std::string(PLUGIN_DUMP) + " " + LUMTRA_LIBRARY + " 2>&1";
  std::vector<std::string> lines;
  FILE* p = popen(command.c_str(), "r");
  // An empty result is enough to signal the failure: Expected() is never empty, so the size check
  // in the caller fails.
  if (!p) return lines;
  std::string line;
  // c has to be an int. Stored in a char, EOF could not be told apart from a valid 0xFF byte, or
  // would never match where char is unsigned.
  for (int c; (c = std::fgetc(p)) != EOF;) {
    if (c == '\n') {
      lines.push_back(line);
      line.clear();
    } else {
      line += static_cast<char>(c);
    }
  }
  // pclose waits for the tool and returns its wait status, which is 0 only for a normal exit with
  // code 0; a crash or an error exit fails here even if the text matched. What is left in line is
  // output after the last newline, which is not in lines and is shown only with this failure.
  EXPECT_EQ(pclose(p), 0) << line;
  return lines;
}

// Pins the table sizes. Adjacent string literals are joined by the compiler, so a forgotten comma
// would silently merge two declarations into one and shift all later numbers; the count exposes
// that. The sizes cover the full tables, including any entries listed as not yet registered, so
// they change only when a declaration is added or removed.
TEST(Registration, TablesAreComplete) {
  EXPECT_EQ(std::size(kLumtraMethods), 104u);
  EXPECT_EQ(std::size(kProperties), 19u);
  EXPECT_EQ(std::size(kConstants), 28u);
  EXPECT_EQ(std::size(kUtilityGlobals), 13u);
}

TEST(Registration, PluginDumpMatchesTheDeclarations) {
  std::vector<std::string> want = Expected(), got = Dump();
  // A non-fatal check, so that with differing sizes the lines both sides have are still compared.
  // One missing or extra line makes nearly everything after it differ, so the first reported index
  // is the one to look at.
  EXPECT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size() && i < got.size(); ++i) EXPECT_EQ(got[i], want[i]) << "line " << i;
}

// Loads the library into the test process itself and queries the registry, where the dump test
// sees only printed text.
TEST(Registration, LoadingRegistersEveryExpectedMember) {
  std::string error;
  // Fatal, because the lookups below depend on the load having succeeded; the loader's own message
  // is printed with the failure.
  ASSERT_TRUE(plugin::LoadPlugin(LUMTRA_LIBRARY, &error)) << error;
  const plugin::ClassInfo* lumtra = plugin::FindClass("Lumtra");
  ASSERT_NE(lumtra, nullptr);
  EXPECT_EQ(plugin::SuperClass(lumtra), nullptr);
  int i = 0;
  // The lookup takes the full declaration as written in the table, not the escaped form used for
  // the dump. The name alone would not do: SetTargetWhitePoint is there twice, as 53 and 54,
  // differing only in the parameter type. The check works both ways, so a method listed as not yet
  // registered must be absent. EXPECT_EQ evaluates its arguments once, so i advances by one per
  // method.
  for (const char* m : kLumtraMethods)
    EXPECT_EQ(plugin::FindMethod(lumtra, m) != nullptr, !kNotYetRegistered.count(i++)) << m;
  // Fatal so that the next line does not dereference a null pointer. The expected size is three
  // Doubles of 8 bytes, 24 in all, the same figure the structure line in Expected() carries.
  ASSERT_NE(plugin::FindStructure("XYZColor"), nullptr);
  EXPECT_EQ(plugin::FindStructure("XYZColor")->size, 24u);
  EXPECT_NE(plugin::FindGlobal("RBA_SetObject( obj As Object )"), nullptr);
}

}  // namespace
