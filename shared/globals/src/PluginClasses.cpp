/*
 * Gives the program typed wrappers round the objects of two plugin libraries. LoadLibraries loads
 * both and binds their declarations into one table, gApi; a wrapper reaches the table through
 * Bound, which throws until that is done. A wrapper holds a counted reference to its plugin
 * object, converts numbers and strings to the library's types, makes the call and converts the
 * results back. Status numbers are handed on as the library gave them, so judging them is the
 * caller's work.
 */
#include "globals/PluginClasses.h"

#include <filesystem>
#include <iterator>
#include <type_traits>

#include "fw/exceptions.h"
#include "plugin/plugin.h"

namespace plugins {
namespace {

using plugin::Object;
using plugin::Proxy;
using plugin::String;

// The declarations the wrappers call, bound once after loading.
struct Api {
  // Two separate global procedures, each bound by its own declaration. The free functions of the
  // same names pass their object on to them.
  Proxy<void(Object*)> RBA_SetObject, RBA_SetObject_Vomerix;

  // Indexed by the number of a LumtraProperty, so the size must match the table of property names;
  // a static_assert compares the two.
  plugin::PropertyProxy<long> properties[16];
  Proxy<uint32_t(Object*)> GetMonitorHandle;
  // A String** stands for a ByRef string. The library may put another string in its place, so the
  // caller has to release what the pointer holds after the call, not what it passed in.
  Proxy<void(Object*, String**)> GetMonitorName, GetDeviceUUIDString, GetTargetName;
  Proxy<void(Object*, long*, long*, long*, long*, long*)> GetMonitorBounds;
  Proxy<long(Object*)> GetMonitorType;
  Proxy<void(Object*, long)> SetMonitorType;
  Proxy<void(Object*, XYZColor*)> GetAmbientLight;
  Proxy<void(Object*, XYZColor*)> GetCorrectedWhite;
  // The declaration takes the colour by value, yet the proxy takes its address; const marks the
  // colours that only go in, while a plain XYZColor* is filled by the library.
  Proxy<void(Object*, const XYZColor*)> SetCorrectedWhite;
  Proxy<double(Object*)> GetCorrectedWhiteLuminance;
  Proxy<void(Object*, XYZColor*)> GetCorrectedGray;
  Proxy<void(Object*, XYZColor*)> GetUncorrectedRed, GetUncorrectedGreen, GetUncorrectedBlue, GetUncorrectedWhite;
  Proxy<long(Object*)> HasBeenCalibrated, HasBeenCalibratedToTargetTemp, HasBeenValidated;
  Proxy<double(Object*)> GetUncorrectedBlackLuminance, GetUncWhiteLumTrue, GetCorrectedBlackLuminance;
  Proxy<long(Object*, XYZColor*)> GetTargetGray;
  Proxy<void(Object*, String**, String**)> GetProfileName;
  Proxy<long(Object*, String**)> GetProfilePath;
  // Bound to the form of SaveProfileToDisk that takes an MV02String, hence the longer name here.
  Proxy<long(Object*, String*, String*, long, bool)> SaveProfileToDiskMV02;
  Proxy<void(Object*)> GammaOn, GammaOff;
  // The classic measurement runs.
  Proxy<void(Object*, long)> SetAttached;
  Proxy<bool(Object*)> Attached;
  Proxy<long(Object*, long, long)> ApplyCorrection;
  Proxy<long(Object*)> SetLinear;

  // A measurement run's hand-overs.
  Proxy<double(Object*)> GetTargetGamma;
  Proxy<void(Object*, double)> SetTargetGamma;
  Proxy<long(Object*)> GetTargetKelvin;
  Proxy<void(Object*, XYZColor*)> GetTargetWhitePoint, GetUncorrectedBlack;
  // The library has two procedures named SetTargetWhitePoint, one for a number and one for a
  // colour. A struct cannot hold two members of one name, so each gets its own suffix.
  Proxy<void(Object*, long)> SetTargetWhitePointKelvin;
  Proxy<void(Object*, const XYZColor*)> SetTargetWhitePointXYZ;
  Proxy<void(Object*, const XYZColor*)> SetUncWhiteTrue, SetUncorrectedBlack, SetUncorrectedWhite, SetUncorrectedGray,
      SetCorrectedBlack, SetCorrectedGray;
  Proxy<void(Object*, const XYZColor*, const XYZColor*, const XYZColor*)> SetPhosphors, SetCorrectedPhosphors;
  // The counts are int32_t because these declarations say Int32. SetSamples of Lumtra below says
  // Integer and takes a long; the widths must follow the declarations.
  Proxy<long(Object*, int32_t, void*)> SetCorrected, CCalG_SetSamples;
  Proxy<void(Object*, int32_t*, int32_t*, void*)> GetUncorrectedRampWhi;
  Proxy<void(Object*, int32_t*, int32_t*, void*)> ramps[5];  // in the order of LumtraRamp
  Proxy<void(Object*, XYZColor*)> GetUncorrectedGray, GetCorrectedBlack, GetCorrectedRed, GetCorrectedGreen,
      GetCorrectedBlue;
  Proxy<long(Object*, double*, double*)> GammaCalibrated, GammaUncalibrated;
  Proxy<long(Object*, long, long)> ApplyCorrectionWP;
  Proxy<void(Object*)> SetCalibrationDateTime;
  Proxy<uint32_t(Object*)> GetCalibrationDateTime;
  Proxy<long(Object*, XYZColor*, XYZColor*, XYZColor*, XYZColor*)> InitRGBXYZ;
  Proxy<void(Object*, long, long, long)> SetWhitePointScale;
  Proxy<void(Object*, long*, long*, long*)> GetWhitePointScale;
  Proxy<long(Object*, long, void*)> SetSamples;
  Proxy<double(Object*)> GetTargetWhiteLuminance, GetTargetBlackLuminance;
  Proxy<void(Object*, double)> SetUserWhiteLuminance, SetUserBlackLuminance;
  Proxy<uint32_t(Object*, long)> GetRawTimeStamp;
  Proxy<void(Object*, String**)> GetProfileMonitorName, GetProfileSensorSN;
  Proxy<bool(Object*, long, long, void*)> GetCorrection;
  Proxy<long(Object*, int32_t, void*, void*, void*, void*)> CCalGB_SetSamplesRGBG;
  Proxy<long(Object*, int32_t, void*)> CCalGB_SetSamplesG;

  // Initialize exists both on the tracker and on the sensor, so the members carry a prefix to tell
  // them apart, as do SensorRelease and SensorSetColor.
  Proxy<void(Object*, long)> TrackerInitialize, ReplaceCurrent;
  Proxy<long(Object*)> GetCount, GetCurrentGammaIndex;
  // The wrappers adopt the objects returned here, which counts on the library handing over a
  // reference that the caller must release.
  Proxy<Object*(Object*)> GetCurrentGammaObject, GetFirstGammaObject;
  Proxy<Object*(Object*, Object*)> GetNextGammaObject;
  // Selects by index; SetCurrentGammaObjectByObject is the other form of the same library method.
  Proxy<void(Object*, long)> SetCurrentGammaObject;
  Proxy<long(Object*)> LoadAllLUTs;
  // The number returned is what GoBackToSleep wants back, so the two calls belong together.
  Proxy<unsigned long()> StayAwake;
  Proxy<void(unsigned long)> GoBackToSleep;
  Proxy<void(Object*, Object*)> SetCurrentGammaObjectByObject;
  Proxy<Object*(Object*, long)> GetGammaObject;
  Proxy<void(Object*, String*)> SetTargetName;
  Proxy<double(Object*)> GetTargetFileBlackLuminance, GetTargetFileWhiteLuminance;
  Proxy<void(Object*, double)> SetTargetFileBlackLuminance, SetTargetFileWhiteLuminance;

  Proxy<bool(Object*)> DeviceIsPresent, NeedsDetectFrequency, NeedsBlackCalibration;
  Proxy<long(Object*)> GetSensorType, GetSensorPort, DoDetectFrequency, DoBlackCalibration;
  // Unlike the other text getters this one returns its string directly instead of through a ByRef
  // parameter, so StringOut cannot be used for it.
  Proxy<String*(Object*)> GetPortType;
  Proxy<void(Object*, String**)> GetPortName;
  Proxy<long(Object*, long, long)> SetLED;
  Proxy<long(Object*, String**, String**)> GetDeviceInformation;
  Proxy<long(Object*, long, long)> SensorInitialize;
  Proxy<long(Object*)> SensorRelease;
  Proxy<void(Object*, long, long, long)> SensorSetColor;
  // Two forms of one library method: this one takes a duration before the colour, ReadXYZ leaves
  // it out.
  Proxy<long(Object*, long, XYZColor*, long, long)> ReadXYZFor;
  Proxy<long(Object*, XYZColor*, long, long)> ReadXYZ;
  Proxy<void(Object*, long)> ResetCalibration;
  Proxy<long(Object*, XYZColor*)> ReadAmbientLight;

  Proxy<long(Object*, Object*)> OpenTargetFile, OpenCurveFile, SaveTargetFile, SaveCurveFile;
  Proxy<void(Object*, String*, long)> SetFSSpec;
  Proxy<long(Object*)> OpenTarget, ReadTarget, CloseTarget;
  Proxy<long(Object*, XYZColor*, XYZColor*, XYZColor*, XYZColor*)> PD_GetRGBW;
  Proxy<long(Object*)> PD_GetVersion;
  Proxy<void(Object*, String**)> PD_GetTargetName;

  // The main window's routing: re-assigning one display's profile.
  Proxy<long(Object*)> LoadLUTFromProfile;

  // The room-light sheets: the stored room light and the target's reset.
  Proxy<void(Object*, const XYZColor*)> SetAmbientLight;
  Proxy<void(Object*)> TargetHasChanged;

  // The check-calibration summary's.
  Proxy<void(Object*, String**)> GetCurveName;

  // The calibration settings panel.
  Proxy<void(Object*, double)> SetTargetGammaExt;
  Proxy<double(Object*, double)> EvaluateTargetCurve;

  // The tone-curve and target pop-ups.
  Proxy<void(Object*, String**)> GetCurvePath;

  // The target a run calibrates to.
  Proxy<void(Object*, String**)> GetTargetPath;
  // The tone-curve windows (and the target's samples a run reads).
  Proxy<bool(Object*, long, long, void*)> GetTarget, GetUncalibrated, GetCalibrated;
  // The buffer is a plain void* although it goes in, so the wrapper has to cast const away.
  Proxy<void(Object*, long, long, void*)> SetTarget;
  Proxy<void(Object*, String*)> SetCurveName;
};

// Plain data that needs no destruction, so that code running while the
// program ends (the callback object's release) still finds it.
Api gApi;
// Set as the last step of LoadLibraries, so true means that gApi is completely filled. It is a
// plain bool without a lock: let loading finish before other threads use the wrappers.
bool gBound = false;

// The gate to the table: code that fetches a proxy comes through here, so a call made too early
// ends in a PluginError instead of going through an unbound proxy.
const Api& Bound() {
  if (!gBound) throw PluginError("the plugin libraries are not loaded");
  return gApi;
}

// Returns a borrowed pointer, valid while ref holds the object. In a call such as
// Bound().GetCount(Checked(ref_)) Bound runs first, so missing libraries are reported before a nil
// object.
Object* Checked(const plugin::Ref& ref) {
  if (!ref) throw fw::NilObjectException("nil plugin object");
  return ref.get();
}

// The property names in the order of LumtraProperty.
constexpr const char* kLumtraPropertyNames[] = {
    "mDI_Index",        "mCalibrateThisDisplay", "mHasRGBSliders",     "mHasKelvinSlider",   "mHasKelvinPresets",
    "mHasBacklight",    "mHasBrightness",        "mHasContrast",       "mGrayBalanced",      "mDisplayType",
    "mDisplayTechnology", "mBacklightTechnology", "mCertifyThisDisplay", "mLuminanceMode",    "mAmbientLight",
    "mIsAppleDisplay",
};
// This compares the number of names only. A swapped pair would still compile and make Get and Set
// reach the wrong property.
static_assert(std::size(kLumtraPropertyNames) == std::size(Api{}.properties));

// Reads a text that a library method returns through a ByRef parameter. The call may change s, so
// the conversion and the release both use the pointer as it is afterwards, and the text is copied
// out before the string is released.
std::string StringOut(const Proxy<void(Object*, String**)>& method, Object* o) {
  String* s = plugin::NewString("");
  method(o, &s);
  std::string text = plugin::ToStdString(s);
  plugin::ReleaseString(s);
  return text;
}

// Fills a local table and returns it whole. If one declaration cannot be bound, the exception
// leaves gApi as it was, and LoadLibraries turns it into a PluginError.
Api Bind() {
  Api api;
  Api* a = &api;
  // The position in the name table becomes the position in properties, which is why Get and Set
  // can use the enum's number as an index.
  for (size_t i = 0; i < std::size(kLumtraPropertyNames); ++i)
    a->properties[i] = plugin::PropertyProxy<long>::Bind("Lumtra", kLumtraPropertyNames[i]);
  // The declaration texts are handed over exactly as written, with their uneven spaces, tabs and
  // letter case. Leave them so when tidying up, as the lookup works from these texts.
  a->RBA_SetObject = Proxy<void(Object*)>::Global("RBA_SetObject( obj As Object )");
  a->RBA_SetObject_Vomerix = Proxy<void(Object*)>::Global("RBA_SetObject_Vomerix( obj As Object )");

  // The template type and the text must agree, and the compiler cannot check it. UInt32 goes with
  // uint32_t, Int32 with int32_t, Integer with long, UInteger with unsigned long, Double with
  // double, Boolean with bool, Ptr with void*, and ByRef adds a pointer.
  a->GetMonitorHandle = Proxy<uint32_t(Object*)>::Method("Lumtra", "GetMonitorHandle() As UInt32");
  a->GetMonitorName = Proxy<void(Object*, String**)>::Method("Lumtra", "GetMonitorName( ByRef name As String )");
  a->GetDeviceUUIDString = Proxy<void(Object*, String**)>::Method("Lumtra", "GetDeviceUUIDString( ByRef uuid As String )");
  a->GetTargetName = Proxy<void(Object*, String**)>::Method("Lumtra", "GetTargetName( ByRef name As String )");
  // The order is top, left, width, height, depth. All five have the same type, so a swap would go
  // unnoticed by the compiler.
  a->GetMonitorBounds = Proxy<void(Object*, long*, long*, long*, long*, long*)>::Method(
      "Lumtra",
      "GetMonitorBounds( ByRef top As Integer, ByRef left As Integer, ByRef width As Integer, ByRef height As "
      "Integer, ByRef depth As Integer )");
  a->GetMonitorType = Proxy<long(Object*)>::Method("Lumtra", "GetMonitorType() as Integer");
  a->SetMonitorType = Proxy<void(Object*, long)>::Method("Lumtra", "SetMonitorType( a as Integer )");
  a->GetAmbientLight = Proxy<void(Object*, XYZColor*)>::Method("Lumtra", "GetAmbientLight( ByRef val As XYZColor )");
  a->GetCorrectedWhite = Proxy<void(Object*, XYZColor*)>::Method("Lumtra", "GetCorrectedWhite( byRef a as XYZColor )");
  a->SetCorrectedWhite =
      Proxy<void(Object*, const XYZColor*)>::Method("Lumtra", "SetCorrectedWhite( color as XYZColor )");
  a->GetCorrectedWhiteLuminance = Proxy<double(Object*)>::Method("Lumtra", "GetCorrectedWhiteLuminance() As Double");
  a->GetCorrectedGray = Proxy<void(Object*, XYZColor*)>::Method("Lumtra", "GetCorrectedGray ( byRef a as XYZColor )");
  a->GetUncorrectedRed = Proxy<void(Object*, XYZColor*)>::Method("Lumtra", "GetUncorrectedRed  ( byRef a as XYZColor )");
  a->GetUncorrectedGreen =
      Proxy<void(Object*, XYZColor*)>::Method("Lumtra", "GetUncorrectedGreen( byRef a as XYZColor )");
  a->GetUncorrectedBlue = Proxy<void(Object*, XYZColor*)>::Method("Lumtra", "GetUncorrectedBlue ( byRef a as XYZColor )");
  a->GetUncorrectedWhite =
      Proxy<void(Object*, XYZColor*)>::Method("Lumtra", "GetUncorrectedWhite( byRef a as XYZColor )");
  a->HasBeenCalibrated = Proxy<long(Object*)>::Method("Lumtra", "HasBeenCalibrated() as Integer");
  a->HasBeenCalibratedToTargetTemp = Proxy<long(Object*)>::Method("Lumtra", "HasBeenCalibratedToTargetTemp() as Integer");
  a->HasBeenValidated = Proxy<long(Object*)>::Method("Lumtra", "HasBeenValidated() as Integer");
  a->GetUncorrectedBlackLuminance = Proxy<double(Object*)>::Method("Lumtra", "GetUncorrectedBlackLuminance() As Double");
  a->GetUncWhiteLumTrue = Proxy<double(Object*)>::Method("Lumtra", "GetUncWhiteLumTrue() As Double");
  a->GetCorrectedBlackLuminance = Proxy<double(Object*)>::Method("Lumtra", "GetCorrectedBlackLuminance() As Double");
  a->GetTargetGray =
      Proxy<long(Object*, XYZColor*)>::Method("Lumtra", "GetTargetGray( ByRef color As XYZColor ) As Integer");
  a->GetProfileName = Proxy<void(Object*, String**, String**)>::Method(
      "Lumtra", "GetProfileName( ByRef name As String, ByRef extension As String )");
  a->GetProfilePath = Proxy<long(Object*, String**)>::Method("Lumtra", "GetProfilePath( ByRef path As String ) As Integer");
  // A global procedure, not a method: the display object is its first declared parameter. The
  // other procedures bound with Global that work on an object follow the same pattern.
  a->SaveProfileToDiskMV02 = Proxy<long(Object*, String*, String*, long, bool)>::Global(
      "SaveProfileToDisk( gammaObj As Lumtra, name As String, MV02String As String, singlePointGamma As Integer, "
      "setSysProfile As Boolean ) As Integer");
  a->GammaOn = Proxy<void(Object*)>::Method("Lumtra", "GammaOn()");
  a->GammaOff = Proxy<void(Object*)>::Method("Lumtra", "GammaOff()");
  // The default of 0 in the text does not help a C++ caller, since the proxy type has two numbers
  // and both have to be passed.
  a->ApplyCorrection = Proxy<long(Object*, long, long)>::Method(
      "Lumtra", "ApplyCorrection( reportErrors As Integer, includeLuminance As Integer = 0 ) As Integer");
  a->SetLinear = Proxy<long(Object*)>::Method("Lumtra", "SetLinear() as Integer");

  a->GetTargetGamma = Proxy<double(Object*)>::Method("Lumtra", "GetTargetGamma() As Double");
  a->SetTargetGamma = Proxy<void(Object*, double)>::Method("Lumtra", "SetTargetGamma( gamma As Double )");
  a->GetTargetKelvin = Proxy<long(Object*)>::Method("Lumtra", "GetTargetKelvin() As Integer");
  a->GetTargetWhitePoint =
      Proxy<void(Object*, XYZColor*)>::Method("Lumtra", "GetTargetWhitePoint( ByRef color As XYZColor )");
  // The parameter type in the text is what picks between the two forms: Integer here, XYZColor in
  // the next binding.
  a->SetTargetWhitePointKelvin = Proxy<void(Object*, long)>::Method("Lumtra", "SetTargetWhitePoint( color As Integer )");
  a->SetTargetWhitePointXYZ =
      Proxy<void(Object*, const XYZColor*)>::Method("Lumtra", "SetTargetWhitePoint( color As XYZColor )");
  a->SetUncWhiteTrue = Proxy<void(Object*, const XYZColor*)>::Method("Lumtra", "SetUncWhiteTrue( color as XYZColor )");
  a->GetUncorrectedBlack =
      Proxy<void(Object*, XYZColor*)>::Method("Lumtra", "GetUncorrectedBlack( byRef a as XYZColor )");
  a->SetUncorrectedBlack =
      Proxy<void(Object*, const XYZColor*)>::Method("Lumtra", "SetUncorrectedBlack( color as XYZColor )");
  a->SetUncorrectedWhite =
      Proxy<void(Object*, const XYZColor*)>::Method("Lumtra", "SetUncorrectedWhite( color as XYZColor )");
  a->SetUncorrectedGray =
      Proxy<void(Object*, const XYZColor*)>::Method("Lumtra", "SetUncorrectedGray ( color as XYZColor )");
  a->SetCorrectedBlack =
      Proxy<void(Object*, const XYZColor*)>::Method("Lumtra", "SetCorrectedBlack( color as XYZColor )");
  a->SetCorrectedGray = Proxy<void(Object*, const XYZColor*)>::Method("Lumtra", "SetCorrectedGray ( color as XYZColor )");
  using Primaries = Proxy<void(Object*, const XYZColor*, const XYZColor*, const XYZColor*)>;
  // The three colours go in the order red, green, blue; they share one type, so the order is the
  // caller's to keep.
  a->SetPhosphors =
      Primaries::Method("Lumtra", "SetPhosphors         ( red as XYZColor, grn as XYZColor, blu as XYZColor )");
  a->SetCorrectedPhosphors =
      Primaries::Method("Lumtra", "SetCorrectedPhosphors( red as XYZColor, grn as XYZColor, blu as XYZColor )");
  a->SetCorrected =
      Proxy<long(Object*, int32_t, void*)>::Method("Lumtra", "SetCorrected\t\t\t( num as Int32, gra As Ptr ) As Integer");
  // Bound on the class CCalG, whose SetSamples has an Int32 count. Lumtra's own method of that
  // name is bound separately below, with an Integer count.
  a->CCalG_SetSamples =
      Proxy<long(Object*, int32_t, void*)>::Method("CCalG", "SetSamples\t\t( num as Int32, gra as Ptr ) As Integer");
  // The same declaration is bound again as the fourth entry of ramps. This copy serves the method
  // GetUncorrectedRampWhi, the other one serves GetRamp.
  a->GetUncorrectedRampWhi = Proxy<void(Object*, int32_t*, int32_t*, void*)>::Method(
      "Lumtra", "GetUncorrectedRampWhi( ByRef count as Int32, ByRef time As Int32, ramp As Ptr )");
  {
    using Ramp = Proxy<void(Object*, int32_t*, int32_t*, void*)>;
    // Red, green, blue and white before correction, then white after it. GetRamp uses the enum's
    // number as an index, so a new entry needs its place both here and in LumtraRamp.
    const char* kRampDeclarations[] = {
        "GetUncorrectedRampRed( ByRef count as Int32, ByRef time As Int32, ramp As Ptr )",
        "GetUncorrectedRampGrn( ByRef count as Int32, ByRef time As Int32, ramp As Ptr )",
        "GetUncorrectedRampBlu( ByRef count as Int32, ByRef time As Int32, ramp As Ptr )",
        "GetUncorrectedRampWhi( ByRef count as Int32, ByRef time As Int32, ramp As Ptr )",
        "GetCorrectedRampWhi( ByRef count as Int32, ByRef time As Int32, ramp As Ptr )",
    };
    // Guards the number of entries, not their order.
    static_assert(std::size(kRampDeclarations) == std::size(Api{}.ramps));
    for (size_t i = 0; i < std::size(kRampDeclarations); ++i) a->ramps[i] = Ramp::Method("Lumtra", kRampDeclarations[i]);
  }
  using Reading = Proxy<void(Object*, XYZColor*)>;
  a->GetUncorrectedGray = Reading::Method("Lumtra", "GetUncorrectedGray ( byRef a as XYZColor )");
  a->GetCorrectedBlack = Reading::Method("Lumtra", "GetCorrectedBlack( byRef a as XYZColor )");
  a->GetCorrectedRed = Reading::Method("Lumtra", "GetCorrectedRed  ( byRef a as XYZColor )");
  a->GetCorrectedGreen = Reading::Method("Lumtra", "GetCorrectedGreen( byRef a as XYZColor )");
  a->GetCorrectedBlue = Reading::Method("Lumtra", "GetCorrectedBlue ( byRef a as XYZColor )");
  a->GammaCalibrated = Proxy<long(Object*, double*, double*)>::Method(
      "Lumtra", "GammaCalibrated( ByRef gamma As Double, ByRef fit As Double ) As Integer");
  a->GammaUncalibrated = Proxy<long(Object*, double*, double*)>::Method(
      "Lumtra", "GammaUncalibrated( ByRef gamma As Double, ByRef fit As Double ) As Integer");
  a->ApplyCorrectionWP = Proxy<long(Object*, long, long)>::Method(
      "Lumtra", "ApplyCorrectionWP( reportErrors As Integer, includeLuminance As Integer ) As Integer");
  a->SetCalibrationDateTime = Proxy<void(Object*)>::Method("Lumtra", "SetCalibrationDateTime()");
  a->GetCalibrationDateTime = Proxy<uint32_t(Object*)>::Method("Lumtra", "GetCalibrationDateTime() As UInt32");
  // The four colours are ByRef, so the library can write to them; the wrapper therefore takes
  // references that are not const.
  a->InitRGBXYZ = Proxy<long(Object*, XYZColor*, XYZColor*, XYZColor*, XYZColor*)>::Method(
      "Lumtra",
      "InitRGBXYZ( ByRef red As XYZColor, ByRef grn As XYZColor, ByRef blu As XYZColor, ByRef whi As XYZColor ) As "
      "Integer");
  a->SetWhitePointScale = Proxy<void(Object*, long, long, long)>::Method(
      "Lumtra", "SetWhitePointScale(       red as Integer,        grn as Integer,        blu as Integer )");
  a->GetWhitePointScale = Proxy<void(Object*, long*, long*, long*)>::Method(
      "Lumtra", "GetWhitePointScale( ByRef red as Integer,  ByRef grn as Integer,  ByRef blu as Integer )");
  a->SetSamples =
      Proxy<long(Object*, long, void*)>::Method("Lumtra", "SetSamples( num As Integer, samples As Ptr ) As Integer");
  a->GetTargetWhiteLuminance = Proxy<double(Object*)>::Method("Lumtra", "GetTargetWhiteLuminance() As Double");
  a->GetTargetBlackLuminance = Proxy<double(Object*)>::Method("Lumtra", "GetTargetBlackLuminance() As Double");
  a->SetUserWhiteLuminance = Proxy<void(Object*, double)>::Method("Lumtra", "SetUserWhiteLuminance( val As Double )");
  a->SetUserBlackLuminance = Proxy<void(Object*, double)>::Method("Lumtra", "SetUserBlackLuminance( val As Double )");
  a->GetRawTimeStamp = Proxy<uint32_t(Object*, long)>::Method("Lumtra", "GetRawTimeStamp( i As Integer ) As UInt32");
  a->GetProfileMonitorName =
      Proxy<void(Object*, String**)>::Method("Lumtra", "GetProfileMonitorName( ByRef name As String )");
  a->GetProfileSensorSN = Proxy<void(Object*, String**)>::Method("Lumtra", "GetProfileSensorSN( ByRef sn As String )");
  a->GetCorrection = Proxy<bool(Object*, long, long, void*)>::Method(
      "Lumtra", "GetCorrection( chan As Integer, numPoints As Integer, points As Ptr ) As Boolean");
  // The four buffers share the one count in front of them, so they must be of equal length.
  a->CCalGB_SetSamplesRGBG = Proxy<long(Object*, int32_t, void*, void*, void*, void*)>::Method(
      "CCalGB", "SetSamplesRGBG\t( num as Int32, red as Ptr, grn as Ptr, blu as Ptr, gra as Ptr ) As Integer");
  a->CCalGB_SetSamplesG =
      Proxy<long(Object*, int32_t, void*)>::Method("CCalGB", "SetSamplesG\t\t( num as Int32, gra as Ptr ) As Integer");

  // From here on the class is LumtraTracker, apart from a few global procedures and some target
  // methods of Lumtra. The class name given first must be the one that declares the method.
  a->TrackerInitialize = Proxy<void(Object*, long)>::Method("LumtraTracker", "Initialize( unused As Integer )");
  a->ReplaceCurrent = Proxy<void(Object*, long)>::Method("LumtraTracker", "ReplaceCurrent( type As Integer )");
  a->GetCount = Proxy<long(Object*)>::Method("LumtraTracker", "GetCount() As Integer");
  a->GetCurrentGammaIndex = Proxy<long(Object*)>::Method("LumtraTracker", "GetCurrentGammaIndex() As Integer");
  a->GetCurrentGammaObject = Proxy<Object*(Object*)>::Method("LumtraTracker", "GetCurrentGammaObject() As Lumtra");
  a->GetFirstGammaObject = Proxy<Object*(Object*)>::Method("LumtraTracker", "GetFirstGammaObject() As Lumtra");
  a->GetNextGammaObject =
      Proxy<Object*(Object*, Object*)>::Method("LumtraTracker", "GetNextGammaObject( object As Lumtra ) As Lumtra");
  // The Integer parameter makes this the form by index; the form by object is bound a few lines
  // below.
  a->SetCurrentGammaObject =
      Proxy<void(Object*, long)>::Method("LumtraTracker", "SetCurrentGammaObject( index As Integer )");
  // A global procedure that takes the tracker as its parameter, so the wrapper is a free function
  // as well.
  a->LoadAllLUTs = Proxy<long(Object*)>::Global("LoadAllLUTs( tracker As LumtraTracker ) As Integer");
  a->StayAwake = Proxy<unsigned long()>::Global("StayAwake() As UInteger");
  a->GoBackToSleep = Proxy<void(unsigned long)>::Global("GoBackToSleep( timer As UInteger )");
  a->SetCurrentGammaObjectByObject =
      Proxy<void(Object*, Object*)>::Method("LumtraTracker", "SetCurrentGammaObject( object As Lumtra )");
  a->GetGammaObject =
      Proxy<Object*(Object*, long)>::Method("LumtraTracker", "GetGammaObject( index As Integer ) As Lumtra");
  a->SetTargetName = Proxy<void(Object*, String*)>::Method("Lumtra", "SetTargetName( name As String )");
  a->GetTargetFileBlackLuminance =
      Proxy<double(Object*)>::Method("Lumtra", "GetTargetFileBlackLuminance() As Double");
  a->GetTargetFileWhiteLuminance =
      Proxy<double(Object*)>::Method("Lumtra", "GetTargetFileWhiteLuminance() As Double");
  a->SetTargetFileBlackLuminance =
      Proxy<void(Object*, double)>::Method("Lumtra", "SetTargetFileBlackLuminance( val As Double )");
  a->SetTargetFileWhiteLuminance =
      Proxy<void(Object*, double)>::Method("Lumtra", "SetTargetFileWhiteLuminance( val As Double )");

  a->DeviceIsPresent = Proxy<bool(Object*)>::Method("Vomerix", "DeviceIsPresent\t\t\t() As Boolean");
  a->GetSensorType = Proxy<long(Object*)>::Method("Vomerix", "GetSensorType\t() As Integer");
  a->GetSensorPort = Proxy<long(Object*)>::Method("Vomerix", "GetSensorPort\t() As Integer");
  // The result type is String*, not a ByRef parameter; GetPortType of the wrapper releases what it
  // gets.
  a->GetPortType = Proxy<String*(Object*)>::Method("Vomerix", "GetPortType\t() As String");
  a->GetPortName = Proxy<void(Object*, String**)>::Method("Vomerix", "GetPortName\t( ByRef a As String )");
  a->NeedsDetectFrequency = Proxy<bool(Object*)>::Method("Vomerix", "NeedsDetectFrequency\t\t() As Boolean");
  a->DoDetectFrequency = Proxy<long(Object*)>::Method("Vomerix", "DoDetectFrequency\t() As Integer");
  a->NeedsBlackCalibration = Proxy<bool(Object*)>::Method("Vomerix", "NeedsBlackCalibration\t() As Boolean");
  a->DoBlackCalibration = Proxy<long(Object*)>::Method("Vomerix", "DoBlackCalibration\t() As Integer");
  a->SetLED = Proxy<long(Object*, long, long)>::Method("Vomerix", "SetLED\t\t( mode As Integer, rate As Integer ) As Integer");
  // The declaration names its parameters just a and b. The wrapper gives them meaning: the first
  // is read as the version, the second as the serial.
  a->GetDeviceInformation = Proxy<long(Object*, String**, String**)>::Method(
      "Vomerix", "GetDeviceInformation\t( ByRef a As String, ByRef b As String ) As Integer");
  a->SensorInitialize =
      Proxy<long(Object*, long, long)>::Method("Vomerix", "Initialize\t\t( a As Integer, b As Integer ) As Integer");
  a->SensorRelease = Proxy<long(Object*)>::Method("Vomerix", "Release\t    \t() As Integer");
  a->SensorSetColor =
      Proxy<void(Object*, long, long, long)>::Method("Vomerix", "SetColor( red As Integer, blu As Integer, grn As Integer )");
  // This text has the duration in front; the next binding has the same name without it. Both spell
  // out the run of spaces before the bracket.
  a->ReadXYZFor = Proxy<long(Object*, long, XYZColor*, long, long)>::Method(
      "Vomerix",
      "ReadXYZ             ( duration As Integer, ByRef color as XYZColor, display As Integer, darkCounts As Integer ) "
      "As Integer");
  a->ReadXYZ = Proxy<long(Object*, XYZColor*, long, long)>::Method(
      "Vomerix", "ReadXYZ             ( ByRef color as XYZColor, display As Integer, darkCounts As Integer ) As Integer");
  a->ResetCalibration = Proxy<void(Object*, long)>::Method("Vomerix", "ResetCalibration\t( a As Integer )");
  a->ReadAmbientLight =
      Proxy<long(Object*, XYZColor*)>::Method("Vomerix", "ReadAmbientLight( ByRef a as XYZColor ) As Integer");

  using TargetFile = Proxy<long(Object*, Object*)>;
  // These four share one signature: the display object that the method is called on, and the
  // target object as its argument.
  a->OpenTargetFile = TargetFile::Method("Lumtra", "OpenTargetFile( target As CVaridexTarget ) As Integer");
  a->OpenCurveFile = TargetFile::Method("Lumtra", "OpenCurveFile( target As CVaridexTarget ) As Integer");
  a->SaveTargetFile = TargetFile::Method("Lumtra", "SaveTargetFile( target As CVaridexTarget ) As Integer");
  a->SaveCurveFile = TargetFile::Method("Lumtra", "SaveCurveFile( target As CVaridexTarget ) As Integer");
  a->SetFSSpec = Proxy<void(Object*, String*, long)>::Method(
      "CVaridexTarget", "SetFSSpec(       spec As String, pathStyle As Integer )");
  a->OpenTarget = Proxy<long(Object*)>::Method("CVaridexTarget", "OpenTarget() As Integer");
  a->ReadTarget = Proxy<long(Object*)>::Method("CVaridexTarget", "ReadTarget() As Integer");
  a->CloseTarget = Proxy<long(Object*)>::Method("CVaridexTarget", "CloseTarget() As Integer");
  a->PD_GetRGBW = Proxy<long(Object*, XYZColor*, XYZColor*, XYZColor*, XYZColor*)>::Method(
      "CVaridexTarget",
      "PD_GetRGBW( byRef r as XYZColor, byRef g as XYZColor, byRef b as XYZColor, byRef w as XYZColor ) As Integer");
  a->PD_GetVersion = Proxy<long(Object*)>::Method("CVaridexTarget", "PD_GetVersion() As Integer");
  a->PD_GetTargetName =
      Proxy<void(Object*, String**)>::Method("CVaridexTarget", "PD_GetTargetName( ByRef str As String )");
  // The main window's routing.
  a->LoadLUTFromProfile = Proxy<long(Object*)>::Global("LoadLUTFromProfile( gammaObj As Lumtra ) As Integer");
  // The room-light sheets.
  a->SetAmbientLight = Proxy<void(Object*, const XYZColor*)>::Method("Lumtra", "SetAmbientLight( val As XYZColor )");
  a->TargetHasChanged = Proxy<void(Object*)>::Method("Lumtra", "TargetHasChanged()");

  // The check-calibration summary's.
  a->GetCurveName = Proxy<void(Object*, String**)>::Method("Lumtra", "GetCurveName( ByRef name As String )");

  // The calibration settings panel.
  a->SetTargetGammaExt = Proxy<void(Object*, double)>::Method("Lumtra", "SetTargetGammaExt( gamma As Double )");
  a->EvaluateTargetCurve =
      Proxy<double(Object*, double)>::Method("Lumtra", "EvaluateTargetCurve( input As Double ) As Double");
  // The tone-curve and target pop-ups.
  a->GetCurvePath = Proxy<void(Object*, String**)>::Method("Lumtra", "GetCurvePath( ByRef path As String )");
  // The target a run calibrates to.
  a->GetTargetPath = Proxy<void(Object*, String**)>::Method("Lumtra", "GetTargetPath( ByRef path As String )");
  // The tone-curve windows (and the target's samples a run reads).
  using Curve = Proxy<bool(Object*, long, long, void*)>;
  // The three readers share the type Curve and return whether they filled the buffer. SetTarget
  // has the same parameters but returns nothing, so it needs a type of its own.
  a->GetTarget = Curve::Method("Lumtra", "GetTarget( chan As Integer, numPoints As Integer, points As Ptr ) As Boolean");
  a->GetUncalibrated =
      Curve::Method("Lumtra", "GetUncalibrated( chan As Integer, numPoints As Integer, points As Ptr ) As Boolean");
  a->GetCalibrated =
      Curve::Method("Lumtra", "GetCalibrated( chan As Integer, numPoints As Integer, points As Ptr ) As Boolean");
  a->SetTarget = Proxy<void(Object*, long, long, void*)>::Method(
      "Lumtra", "SetTarget( chan As Integer, numPoints As Integer, points As Ptr )");
  a->SetCurveName = Proxy<void(Object*, String*)>::Method("Lumtra", "SetCurveName( name As String )");
  // The classic measurement runs.
  a->SetAttached = Proxy<void(Object*, long)>::Method("Vomerix", "SetAttached\t\t\t\t( a As Integer)");
  a->Attached = Proxy<bool(Object*)>::Method("Vomerix", "Attached\t\t\t\t\t() As Boolean");
  return api;
}

}  // namespace

// Returns the full path, or an empty string if there is no regular file of that name. The error
// code form keeps a failing file system query from throwing; it simply counts as not found.
std::string PluginLibraryPath(const std::string& fileName) {
  std::error_code ec;
  std::filesystem::path path = std::filesystem::path(plugin::PluginFolder()) / fileName;
  return std::filesystem::is_regular_file(path, ec) ? path.string() : "";
}

// gApi has to stay usable while the program ends. If a proxy type ever gained a destructor, the
// table would be torn down at exit, and this line stops the build instead.
static_assert(std::is_trivially_destructible_v<Api>);

// After a success further calls return at once. After a failure gBound is still false, so a later
// call starts again from the first library, for instance once a lacking file has been put in
// place.
void LoadLibraries() {
  if (gBound) return;
  // Both libraries are loaded before Bind runs, because Bind asks for the classes of the two in
  // one go.
  for (const char* file : {"libLumtra.so", "libVomerix.so"}) {
    std::string path = PluginLibraryPath(file);
    if (path.empty()) {
      throw PluginError(std::string("The plugin library ") + file + " was not found in " + plugin::PluginFolder() +
                        ".");
    }
    std::string error;
    // LoadPlugin explains its failure in error, and that text becomes the message of the
    // PluginError.
    if (!plugin::LoadPlugin(path, &error)) throw PluginError(error);
  }
  try {
    // The table is filled first and the flag raised after it; the other way round, a failing Bind
    // would leave the flag set over an empty table.
    gApi = Bind();
    gBound = true;
  } catch (const plugin::BindError& e) {
    throw PluginError(std::string("A plugin library lacks a declaration: ") + e.what());
  }
}

bool LibrariesLoaded() { return gBound; }

// The object is passed on as it is, null included, without the nil check that the wrapper classes
// make.
void RBA_SetObject(Object* obj) { Bound().RBA_SetObject(obj); }
void RBA_SetObject_Vomerix(Object* obj) { Bound().RBA_SetObject_Vomerix(obj); }

// --- Lumtra ----------------------------------------------------------------------------

int64_t Lumtra::Get(LumtraProperty property) const {
  // The cast is not checked against the size of the table, so property must be one of the enum's
  // real values.
  return Bound().properties[static_cast<size_t>(property)].Get(Checked(ref_));
}

// The setters are const because they change the plugin object and not the wrapper, which keeps the
// same reference. On 64-bit Linux long has 64 bits as well, so the cast loses nothing there.
void Lumtra::Set(LumtraProperty property, int64_t value) const {
  Bound().properties[static_cast<size_t>(property)].Set(Checked(ref_), static_cast<long>(value));
}

uint32_t Lumtra::GetMonitorHandle() const { return Bound().GetMonitorHandle(Checked(ref_)); }

std::string Lumtra::GetMonitorName() const {
  // Fetched in a statement of its own, so that missing libraries are reported before a nil object.
  // As two arguments of StringOut, the order of the checks would be left open.
  const Api& api = Bound();
  return StringOut(api.GetMonitorName, Checked(ref_));
}

std::string Lumtra::GetDeviceUUIDString() const {
  const Api& api = Bound();
  return StringOut(api.GetDeviceUUIDString, Checked(ref_));
}

void Lumtra::GetMonitorBounds(int64_t& top, int64_t& left, int64_t& width, int64_t& height, int64_t& depth) const {
  const Api& api = Bound();
  // The library writes to long variables, which are a different type from int64_t in the
  // signature, or may be. The caller's variables are set after the call, so an exception leaves
  // them unchanged.
  long t = 0, l = 0, w = 0, h = 0, d = 0;
  api.GetMonitorBounds(Checked(ref_), &t, &l, &w, &h, &d);
  top = t;
  left = l;
  width = w;
  height = h;
  depth = d;
}

int64_t Lumtra::GetMonitorType() const { return Bound().GetMonitorType(Checked(ref_)); }

void Lumtra::SetMonitorType(int64_t kind) const { Bound().SetMonitorType(Checked(ref_), static_cast<long>(kind)); }

std::string Lumtra::GetTargetName() const {
  const Api& api = Bound();
  return StringOut(api.GetTargetName, Checked(ref_));
}

// The library writes straight into the caller's colour, as in the other getters that take an
// XYZColor reference; no copy is made in between.
void Lumtra::GetAmbientLight(XYZColor& reading) const { Bound().GetAmbientLight(Checked(ref_), &reading); }

void Lumtra::GetCorrectedWhite(XYZColor& color) const { Bound().GetCorrectedWhite(Checked(ref_), &color); }

void Lumtra::SetCorrectedWhite(const XYZColor& color) const { Bound().SetCorrectedWhite(Checked(ref_), &color); }

double Lumtra::GetCorrectedWhiteLuminance() const { return Bound().GetCorrectedWhiteLuminance(Checked(ref_)); }
void Lumtra::GetCorrectedGray(XYZColor& color) const { Bound().GetCorrectedGray(Checked(ref_), &color); }

void Lumtra::GetUncorrectedRed(XYZColor& color) const { Bound().GetUncorrectedRed(Checked(ref_), &color); }
void Lumtra::GetUncorrectedGreen(XYZColor& color) const { Bound().GetUncorrectedGreen(Checked(ref_), &color); }
void Lumtra::GetUncorrectedBlue(XYZColor& color) const { Bound().GetUncorrectedBlue(Checked(ref_), &color); }
void Lumtra::GetUncorrectedWhite(XYZColor& color) const { Bound().GetUncorrectedWhite(Checked(ref_), &color); }
int64_t Lumtra::HasBeenCalibrated() const { return Bound().HasBeenCalibrated(Checked(ref_)); }
int64_t Lumtra::HasBeenCalibratedToTargetTemp() const { return Bound().HasBeenCalibratedToTargetTemp(Checked(ref_)); }
int64_t Lumtra::HasBeenValidated() const { return Bound().HasBeenValidated(Checked(ref_)); }
double Lumtra::GetUncorrectedBlackLuminance() const { return Bound().GetUncorrectedBlackLuminance(Checked(ref_)); }
double Lumtra::GetUncWhiteLumTrue() const { return Bound().GetUncWhiteLumTrue(Checked(ref_)); }
double Lumtra::GetCorrectedBlackLuminance() const { return Bound().GetCorrectedBlackLuminance(Checked(ref_)); }
int64_t Lumtra::GetTargetGray(XYZColor& color) const { return Bound().GetTargetGray(Checked(ref_), &color); }

// Both texts go in as well as out: the strings start with what the caller passed, so the library
// sees those values, unlike in StringOut, which starts with an empty text.
void Lumtra::GetProfileName(std::string& name, std::string& extension) const {
  const Api& api = Bound();
  Object* o = Checked(ref_);
  String* n = plugin::NewString(name);
  String* e = plugin::NewString(extension);
  api.GetProfileName(o, &n, &e);
  name = plugin::ToStdString(n);
  extension = plugin::ToStdString(e);
  // Released after the call through the same pointers the library may have changed, one release
  // for each string.
  plugin::ReleaseString(n);
  plugin::ReleaseString(e);
}

// The path is overwritten with what the string holds after the call, whatever the result says.
// Test the returned number before using the path.
int64_t Lumtra::GetProfilePath(std::string& path) const {
  const Api& api = Bound();
  Object* o = Checked(ref_);
  String* p = plugin::NewString(path);
  long result = api.GetProfilePath(o, &p);
  path = plugin::ToStdString(p);
  plugin::ReleaseString(p);
  return result;
}

void Lumtra::GammaOn() const { Bound().GammaOn(Checked(ref_)); }
void Vomerix::SetAttached(int64_t attached) const {
  Bound().SetAttached(Checked(ref_), static_cast<long>(attached));
}

bool Vomerix::Attached() const { return Bound().Attached(Checked(ref_)); }

void Lumtra::GammaOff() const { Bound().GammaOff(Checked(ref_)); }

// Both numbers go through unchanged and the library's result comes back without being turned into
// an exception.
int64_t Lumtra::ApplyCorrection(int64_t reportErrors, int64_t includeLuminance) const {
  return Bound().ApplyCorrection(Checked(ref_), static_cast<long>(reportErrors), static_cast<long>(includeLuminance));
}

int64_t Lumtra::SetLinear() const { return Bound().SetLinear(Checked(ref_)); }

// A free function, since the library declares a global procedure. It cannot use Checked, which
// needs the private reference, and so makes the same nil test on object().
int64_t SaveProfileToDisk(const Lumtra& gammaObj, const std::string& name, const std::string& MV02String,
                          int64_t singlePointGamma, bool setSysProfile) {
  const Api& api = Bound();
  Object* o = gammaObj.object();
  // Tested before the strings are made, so that the throw leaves no string behind unreleased.
  if (!o) throw fw::NilObjectException("nil plugin object");
  String* n = plugin::NewString(name);
  String* m = plugin::NewString(MV02String);
  long result = api.SaveProfileToDiskMV02(o, n, m, static_cast<long>(singlePointGamma), setSysProfile);
  plugin::ReleaseString(n);
  plugin::ReleaseString(m);
  return result;
}

double Lumtra::GetTargetGamma() const { return Bound().GetTargetGamma(Checked(ref_)); }
void Lumtra::SetTargetGamma(double gamma) const { Bound().SetTargetGamma(Checked(ref_), gamma); }

// The string is made for this one call and released right after it. The object is checked before
// that, so a nil object does not cost a string.
void Lumtra::SetTargetName(const std::string& name) const {
  const Api& api = Bound();
  Object* o = Checked(ref_);
  String* n = plugin::NewString(name);
  api.SetTargetName(o, n);
  plugin::ReleaseString(n);
}

double Lumtra::GetTargetFileBlackLuminance() const { return Bound().GetTargetFileBlackLuminance(Checked(ref_)); }
double Lumtra::GetTargetFileWhiteLuminance() const { return Bound().GetTargetFileWhiteLuminance(Checked(ref_)); }
void Lumtra::SetTargetFileBlackLuminance(double luminance) const {
  Bound().SetTargetFileBlackLuminance(Checked(ref_), luminance);
}
void Lumtra::SetTargetFileWhiteLuminance(double luminance) const {
  Bound().SetTargetFileWhiteLuminance(Checked(ref_), luminance);
}
int64_t Lumtra::GetTargetKelvin() const { return Bound().GetTargetKelvin(Checked(ref_)); }
void Lumtra::GetTargetWhitePoint(XYZColor& color) const { Bound().GetTargetWhitePoint(Checked(ref_), &color); }
// The argument type chooses the form: a whole number such as 6500 is taken as kelvin, an XYZColor
// as the white point itself.
void Lumtra::SetTargetWhitePoint(int64_t kelvin) const {
  Bound().SetTargetWhitePointKelvin(Checked(ref_), static_cast<long>(kelvin));
}
void Lumtra::SetTargetWhitePoint(const XYZColor& white) const {
  Bound().SetTargetWhitePointXYZ(Checked(ref_), &white);
}
void Lumtra::SetUncWhiteTrue(const XYZColor& color) const { Bound().SetUncWhiteTrue(Checked(ref_), &color); }
void Lumtra::GetUncorrectedBlack(XYZColor& color) const { Bound().GetUncorrectedBlack(Checked(ref_), &color); }
void Lumtra::SetUncorrectedBlack(const XYZColor& color) const { Bound().SetUncorrectedBlack(Checked(ref_), &color); }
void Lumtra::SetUncorrectedWhite(const XYZColor& color) const { Bound().SetUncorrectedWhite(Checked(ref_), &color); }
void Lumtra::SetUncorrectedGray(const XYZColor& color) const { Bound().SetUncorrectedGray(Checked(ref_), &color); }
void Lumtra::SetPhosphors(const XYZColor& red, const XYZColor& green, const XYZColor& blue) const {
  Bound().SetPhosphors(Checked(ref_), &red, &green, &blue);
}
void Lumtra::SetCorrectedBlack(const XYZColor& color) const { Bound().SetCorrectedBlack(Checked(ref_), &color); }
void Lumtra::SetCorrectedGray(const XYZColor& color) const { Bound().SetCorrectedGray(Checked(ref_), &color); }
void Lumtra::SetCorrectedPhosphors(const XYZColor& red, const XYZColor& green, const XYZColor& blue) const {
  Bound().SetCorrectedPhosphors(Checked(ref_), &red, &green, &blue);
}
// The count is cut down to 32 bits, so it must not exceed 2147483647. The const_cast is there for
// the void* parameter, and nothing here compares count with the size of block.
int64_t Lumtra::SetCorrected(int64_t count, const XYZColor* block) const {
  return Bound().SetCorrected(Checked(ref_), static_cast<int32_t>(count), const_cast<XYZColor*>(block));
}
// The library fills 32-bit numbers, which are widened for the caller. The count goes in as 0 and
// says nothing about the room in ramp, so the caller must provide a buffer large enough for the
// whole ramp.
void Lumtra::GetUncorrectedRampWhi(int64_t& count, int64_t& time, XYZColor* ramp) const {
  int32_t c = 0, t = 0;
  Bound().GetUncorrectedRampWhi(Checked(ref_), &c, &t, ramp);
  count = c;
  time = t;
}
// One method for the five ramps, chosen by the enum's number. Here count and time go to the
// library directly, so it sees the values the caller left in them.
void Lumtra::GetRamp(LumtraRamp which, int32_t& count, int32_t& time, XYZColor* ramp) const {
  Bound().ramps[static_cast<size_t>(which)](Checked(ref_), &count, &time, ramp);
}
// Goes through GetRamp and its table, whereas GetUncorrectedRampWhi has a proxy of its own. Both
// start count and time at 0 and widen them afterwards.
void Lumtra::GetCorrectedRampWhi(int64_t& count, int64_t& time, XYZColor* ramp) const {
  int32_t c = 0, t = 0;
  GetRamp(LumtraRamp::CorrectedWhi, c, t, ramp);
  count = c;
  time = t;
}
void Lumtra::GetUncorrectedGray(XYZColor& color) const { Bound().GetUncorrectedGray(Checked(ref_), &color); }
void Lumtra::GetCorrectedBlack(XYZColor& color) const { Bound().GetCorrectedBlack(Checked(ref_), &color); }
void Lumtra::GetCorrectedRed(XYZColor& color) const { Bound().GetCorrectedRed(Checked(ref_), &color); }
void Lumtra::GetCorrectedGreen(XYZColor& color) const { Bound().GetCorrectedGreen(Checked(ref_), &color); }
void Lumtra::GetCorrectedBlue(XYZColor& color) const { Bound().GetCorrectedBlue(Checked(ref_), &color); }
// Returns two results through references and a status as the return value; both doubles are
// written by the library directly.
int64_t Lumtra::GammaCalibrated(double& gamma, double& fit) const {
  return Bound().GammaCalibrated(Checked(ref_), &gamma, &fit);
}
int64_t Lumtra::GammaUncalibrated(double& gamma, double& fit) const {
  return Bound().GammaUncalibrated(Checked(ref_), &gamma, &fit);
}
int64_t Lumtra::ApplyCorrectionWP(int64_t reportErrors, int64_t includeLuminance) const {
  return Bound().ApplyCorrectionWP(Checked(ref_), static_cast<long>(reportErrors), static_cast<long>(includeLuminance));
}
void Lumtra::SetCalibrationDateTime() const { Bound().SetCalibrationDateTime(Checked(ref_)); }
uint32_t Lumtra::GetCalibrationDateTime() const { return Bound().GetCalibrationDateTime(Checked(ref_)); }
// Takes the colours by reference without const because the library declares them ByRef and may
// change them.
int64_t Lumtra::InitRGBXYZ(XYZColor& red, XYZColor& green, XYZColor& blue, XYZColor& white) const {
  return Bound().InitRGBXYZ(Checked(ref_), &red, &green, &blue, &white);
}
void Lumtra::SetWhitePointScale(int64_t red, int64_t green, int64_t blue) const {
  Bound().SetWhitePointScale(Checked(ref_), static_cast<long>(red), static_cast<long>(green), static_cast<long>(blue));
}
// The counterpart of SetWhitePointScale, in the same order of red, green, blue. The three values
// are copied to the caller after the call has returned.
void Lumtra::GetWhitePointScale(int64_t& red, int64_t& green, int64_t& blue) const {
  long r = 0, g = 0, b = 0;
  Bound().GetWhitePointScale(Checked(ref_), &r, &g, &b);
  red = r;
  green = g;
  blue = b;
}

// Calls the method declared on Lumtra, with a long count. To reach the one declared on CCalG, take
// the object through CCalG::Cast first.
int64_t Lumtra::SetSamples(int64_t count, const XYZColor* block) const {
  return Bound().SetSamples(Checked(ref_), static_cast<long>(count), const_cast<XYZColor*>(block));
}
double Lumtra::GetTargetWhiteLuminance() const { return Bound().GetTargetWhiteLuminance(Checked(ref_)); }
double Lumtra::GetTargetBlackLuminance() const { return Bound().GetTargetBlackLuminance(Checked(ref_)); }
void Lumtra::SetUserWhiteLuminance(double value) const { Bound().SetUserWhiteLuminance(Checked(ref_), value); }
void Lumtra::SetUserBlackLuminance(double value) const { Bound().SetUserBlackLuminance(Checked(ref_), value); }
uint32_t Lumtra::GetRawTimeStamp(int64_t i) const {
  return Bound().GetRawTimeStamp(Checked(ref_), static_cast<long>(i));
}
std::string Lumtra::GetProfileMonitorName() const {
  const Api& api = Bound();
  return StringOut(api.GetProfileMonitorName, Checked(ref_));
}
std::string Lumtra::GetProfileSensorSN() const {
  const Api& api = Bound();
  return StringOut(api.GetProfileSensorSN, Checked(ref_));
}
// The library gets a bare pointer, so points needs room for numPoints doubles; neither chan nor
// numPoints is checked here.
bool Lumtra::GetCorrection(int64_t chan, int64_t numPoints, double* points) const {
  return Bound().GetCorrection(Checked(ref_), static_cast<long>(chan), static_cast<long>(numPoints), points);
}

namespace {

// The object shared as an instance of the solver class `name`.
plugin::Ref CastTo(const Lumtra& gamma, const char* name) {
  // Called for its exception only: the class lookup below needs the libraries to be loaded.
  Bound();
  Object* o = gamma.object();
  // The message names the class that was wanted, which tells a nil object here apart from one in
  // an ordinary call.
  if (!o) throw fw::NilObjectException(std::string("nil display object taken as ") + name);
  const plugin::ClassInfo* c = plugin::FindClass(name);
  // A class that is not registered and an object of another class end in the same exception. The
  // null test stands first so that IsA is not asked about a null class.
  if (!c || !plugin::IsA(o, c))
    throw fw::IllegalCastException("the display object is a " + plugin::ClassName(plugin::ClassOf(o)) + ", not a " +
                                   name);
  // Share takes a further reference to the same object. The solver wrapper and the display wrapper
  // can then go out of use in either order, and what one changes the other sees.
  return plugin::Ref::Share(o);
}

}  // namespace

// --- CCalG ---------------------------------------------------------------------------------

CCalG CCalG::Cast(const Lumtra& gamma) { return CCalG(CastTo(gamma, "CCalG")); }

// Same name as Lumtra's method but another declaration, with a 32-bit count; a larger count would
// be cut off by the cast.
int64_t CCalG::SetSamples(int64_t num, const XYZColor* block) const {
  return Bound().CCalG_SetSamples(Checked(ref_), static_cast<int32_t>(num), const_cast<XYZColor*>(block));
}

// --- CCalGB --------------------------------------------------------------------------------

CCalGB CCalGB::Cast(const Lumtra& gamma) { return CCalGB(CastTo(gamma, "CCalGB")); }

// One count for four arrays: with a count of 17, red, green, blue and grey must hold 17 colours
// apiece. The order here is the order of the declaration.
int64_t CCalGB::SetSamplesRGBG(int64_t count, const XYZColor* red, const XYZColor* green, const XYZColor* blue,
                               const XYZColor* grey) const {
  return Bound().CCalGB_SetSamplesRGBG(Checked(ref_), static_cast<int32_t>(count), const_cast<XYZColor*>(red),
                                       const_cast<XYZColor*>(green), const_cast<XYZColor*>(blue),
                                       const_cast<XYZColor*>(grey));
}

// The grey-only form, with the same 32-bit count as SetSamplesRGBG.
int64_t CCalGB::SetSamplesG(int64_t count, const XYZColor* grey) const {
  return Bound().CCalGB_SetSamplesG(Checked(ref_), static_cast<int32_t>(count), const_cast<XYZColor*>(grey));
}

// --- LumtraTracker -----------------------------------------------------------------------

LumtraTracker LumtraTracker::New() {
  // The result is not needed; the call makes sure that the libraries are loaded before an object
  // of one of their classes is asked for.
  Bound();
  LumtraTracker t;
  // Adopt takes over the reference that NewObject returns without adding one, so the object is
  // released along with the last wrapper that holds it.
  t.ref_ = plugin::Ref::Adopt(plugin::NewObject("LumtraTracker"));
  // A null object is turned into an exception here, so a tracker returned by New is not nil.
  if (!t.ref_) throw PluginError("the class LumtraTracker is not registered");
  return t;
}

void LumtraTracker::Initialize(int64_t unused) const { Bound().TrackerInitialize(Checked(ref_), unused); }

int64_t LumtraTracker::GetCount() const { return Bound().GetCount(Checked(ref_)); }

int64_t LumtraTracker::GetCurrentGammaIndex() const { return Bound().GetCurrentGammaIndex(Checked(ref_)); }

// The wrapper takes over the returned reference. The result can be nil, so test it with IsNil
// before calling it; its methods throw on a nil object.
Lumtra LumtraTracker::GetCurrentGammaObject() const {
  return Lumtra(plugin::Ref::Adopt(Bound().GetCurrentGammaObject(Checked(ref_))));
}

// The tracker itself is checked, but the object is not: a nil Lumtra reaches the library as null.
void LumtraTracker::SetCurrentGammaObject(const Lumtra& object) const {
  Bound().SetCurrentGammaObjectByObject(Checked(ref_), object.object());
}

// Indexes count from 0, as in a loop from 0 to GetCount() - 1. Test the result with IsNil, since a
// place in the list may give no object.
Lumtra LumtraTracker::GetGammaObject(int64_t index) const {
  return Lumtra(plugin::Ref::Adopt(Bound().GetGammaObject(Checked(ref_), static_cast<long>(index))));
}

Lumtra LumtraTracker::GetFirstGammaObject() const {
  return Lumtra(plugin::Ref::Adopt(Bound().GetFirstGammaObject(Checked(ref_))));
}

// Continues a walk begun with GetFirstGammaObject: hand in the object received last. The argument
// is not checked for nil, only the tracker is.
Lumtra LumtraTracker::GetNextGammaObject(const Lumtra& object) const {
  return Lumtra(plugin::Ref::Adopt(Bound().GetNextGammaObject(Checked(ref_), object.object())));
}

void LumtraTracker::ReplaceCurrent(int64_t type) const {
  Bound().ReplaceCurrent(Checked(ref_), static_cast<long>(type));
}

// The form by index. A call with a Lumtra goes to the other overload, which passes the object
// itself.
void LumtraTracker::SetCurrentGammaObject(int64_t index) const {
  Bound().SetCurrentGammaObject(Checked(ref_), index);
}

// The nil test comes before Bound, so here a nil object is reported even if the libraries are not
// loaded.
int64_t LoadLUTFromProfile(const Lumtra& gammaObj) {
  Object* o = gammaObj.object();
  if (!o) throw fw::NilObjectException("nil plugin object");
  return Bound().LoadLUTFromProfile(o);
}

// Keep the number returned: GoBackToSleep needs it to end what was started here.
uint64_t StayAwake() { return Bound().StayAwake(); }

void GoBackToSleep(uint64_t timer) { Bound().GoBackToSleep(static_cast<unsigned long>(timer)); }

// Tests the tracker before the libraries, in the same order as LoadLUTFromProfile.
int64_t LoadAllLUTs(const LumtraTracker& tracker) {
  Object* o = tracker.object();
  if (!o) throw fw::NilObjectException("nil plugin object");
  return Bound().LoadAllLUTs(o);
}

// --- Vomerix -------------------------------------------------------------------------------

Vomerix Vomerix::New(std::string_view className) {
  // Without loaded libraries both lookups below could find nothing, and the error would wrongly
  // blame the class name.
  Bound();
  const plugin::ClassInfo* c = plugin::FindClass(className);
  const plugin::ClassInfo* base = plugin::FindClass("Vomerix");
  bool isSensorClass = false;
  // Climbs from the class to its ancestors and notes whether the sensor base class is met.
  // "Vomerix" itself matches at the first step, a derived class further up. If either lookup gave
  // null the loop does not run and the name is refused.
  for (const plugin::ClassInfo* k = c; k && base; k = plugin::SuperClass(k)) isSensorClass |= k == base;
  if (!isSensorClass) throw PluginError("\"" + std::string(className) + "\" is not a colorimeter class");
  Vomerix v;
  v.ref_ = plugin::Ref::Adopt(plugin::NewObject(className));
  return v;
}

// Does not throw for a nil sensor but returns an empty text, so it can be asked after CloseSensor
// too.
std::string Vomerix::ClassName() const {
  return ref_ ? plugin::ClassName(plugin::ClassOf(ref_.get())) : std::string();
}

bool Vomerix::DeviceIsPresent() const { return Bound().DeviceIsPresent(Checked(ref_)); }

int64_t Vomerix::GetSensorType() const { return Bound().GetSensorType(Checked(ref_)); }

int64_t Vomerix::GetSensorPort() const { return Bound().GetSensorPort(Checked(ref_)); }

// The string comes back as the return value and is this method's to release, once its text has
// been copied.
std::string Vomerix::GetPortType() const {
  String* s = Bound().GetPortType(Checked(ref_));
  std::string text = plugin::ToStdString(s);
  plugin::ReleaseString(s);
  return text;
}

// Both checks are arguments of one call here, so with neither libraries nor object it is open
// which of the two exceptions comes.
std::string Vomerix::GetPortName() const { return StringOut(Bound().GetPortName, Checked(ref_)); }

bool Vomerix::NeedsDetectFrequency() const { return Bound().NeedsDetectFrequency(Checked(ref_)); }

int64_t Vomerix::DoDetectFrequency() const { return Bound().DoDetectFrequency(Checked(ref_)); }

bool Vomerix::NeedsBlackCalibration() const { return Bound().NeedsBlackCalibration(Checked(ref_)); }

int64_t Vomerix::DoBlackCalibration() const { return Bound().DoBlackCalibration(Checked(ref_)); }

int64_t Vomerix::SetLED(int64_t mode, int64_t rate) const {
  return Bound().SetLED(Checked(ref_), static_cast<long>(mode), static_cast<long>(rate));
}

// The present contents of version and serial go in with the call. Both are overwritten afterwards
// whatever the result, so look at the returned number first.
int64_t Vomerix::GetDeviceInformation(std::string& version, std::string& serial) const {
  const Api& api = Bound();
  Object* o = Checked(ref_);
  String* v = plugin::NewString(version);
  String* s = plugin::NewString(serial);
  long result = api.GetDeviceInformation(o, &v, &s);
  version = plugin::ToStdString(v);
  serial = plugin::ToStdString(s);
  plugin::ReleaseString(v);
  plugin::ReleaseString(s);
  return result;
}

int64_t Vomerix::Initialize(int64_t a, int64_t b) const { return Bound().SensorInitialize(Checked(ref_), a, b); }

// Calls the library's own method named Release. It does not give up ref_, so the wrapper still
// holds the object afterwards; assigning an empty Vomerix, as CloseSensor does, drops it.
int64_t Vomerix::Release() const { return Bound().SensorRelease(Checked(ref_)); }

void Vomerix::SetColor(int64_t red, int64_t green, int64_t blue) const {
  // Declared (red, blu, grn); the colour goes in red, green, blue order as
  // the measuring windows always passed it.
  Bound().SensorSetColor(Checked(ref_), static_cast<long>(red), static_cast<long>(green), static_cast<long>(blue));
}

// The last parameter is called method here but goes to the one declared as darkCounts. The
// returned status tells whether the colour can be used.
int64_t Vomerix::ReadXYZ(int64_t duration, XYZColor& color, int64_t display, int64_t method) const {
  return Bound().ReadXYZFor(Checked(ref_), static_cast<long>(duration), &color, static_cast<long>(display),
                            static_cast<long>(method));
}

int64_t Vomerix::ReadAmbientLight(XYZColor& reading) const {
  return Bound().ReadAmbientLight(Checked(ref_), &reading);
}
// The form without a duration. The overloads differ in the number of arguments, four against
// three, so leaving one out changes the library method that is called without an error.
int64_t Vomerix::ReadXYZ(XYZColor& color, int64_t display, int64_t method) const {
  return Bound().ReadXYZ(Checked(ref_), &color, static_cast<long>(display), static_cast<long>(method));
}

void Vomerix::ResetCalibration(int64_t calType) const {
  Bound().ResetCalibration(Checked(ref_), static_cast<long>(calType));
}

// One status has a text of its own and the rest get otherwise, a success included. Call it only
// once a reading is known to have failed.
std::string ReadingErrorText(int64_t status, const std::string& otherwise) {
  if (status != kReadingTooBright) return otherwise;
  return std::string(kTooBrightText) + " Lower the display's brightness, then measure again.";
}

// --- target and curve files --------------------------------------------------------------

namespace {
// Does for a target what Checked does for a wrapper's own reference: it refuses nil and returns a
// pointer that is valid while target holds the object.
Object* TargetObject(const VaridexTarget& target) {
  if (target.IsNil()) throw fw::NilObjectException("nil target object");
  return target.object();
}
}  // namespace

// The two checks are arguments of one call, so their order is open. Both throw a
// NilObjectException, and only the message shows whether the display or the target was nil.
int64_t Lumtra::OpenTargetFile(const VaridexTarget& target) const {
  return Bound().OpenTargetFile(Checked(ref_), TargetObject(target));
}

int64_t Lumtra::OpenCurveFile(const VaridexTarget& target) const {
  return Bound().OpenCurveFile(Checked(ref_), TargetObject(target));
}

// The target is const here because the wrapper does not change; the plugin object behind it may.
int64_t Lumtra::SaveTargetFile(const VaridexTarget& target) const {
  return Bound().SaveTargetFile(Checked(ref_), TargetObject(target));
}

int64_t Lumtra::SaveCurveFile(const VaridexTarget& target) const {
  return Bound().SaveCurveFile(Checked(ref_), TargetObject(target));
}

// --- the check-calibration summary's -----------------------------------------------------------------

void Lumtra::GetCurveName(std::string& name) const {
  // The text is collected in full before name is assigned, so an exception leaves the caller's
  // name as it was. What name held before does not reach the library.
  const Api& api = Bound();
  name = StringOut(api.GetCurveName, Checked(ref_));
}

// A library method apart from SetTargetGamma, bound by its own declaration; the two are not
// interchangeable names for one call.
void Lumtra::SetTargetGammaExt(double gamma) const { Bound().SetTargetGammaExt(Checked(ref_), gamma); }
double Lumtra::EvaluateTargetCurve(double input) const { return Bound().EvaluateTargetCurve(Checked(ref_), input); }

// --- the tone-curve and target pop-ups ---------------------------------------------------------

void Lumtra::GetCurvePath(std::string& path) const {
  // Works as GetCurveName does: the path starts empty for the library and replaces the caller's
  // text only after the call.
  const Api& api = Bound();
  path = StringOut(api.GetCurvePath, Checked(ref_));
}

// --- the target a run calibrates to ------------------------------------------------------------

void Lumtra::GetTargetPath(std::string& path) const {
  const Api& api = Bound();
  path = StringOut(api.GetTargetPath, Checked(ref_));
}

// The form with a vector sizes the buffer itself. Channels 0 to 2 and a count of at least 2 are
// accepted: channel 1 with 256 gives 256 points, while channel 3 gives an empty vector and false
// without asking the library.
bool Lumtra::GetTarget(int64_t channel, int64_t count, std::vector<double>& points) const {
  points.assign(count >= 2 && channel >= 0 && channel <= 2 ? static_cast<size_t>(count) : 0, 0.0);
  if (points.empty()) return false;
  // The pointer from data() selects the overload that takes a plain buffer, so this is not a call
  // to itself.
  if (!GetTarget(channel, count, points.data())) {
    // Emptied on failure so that the zeros from assign cannot be mistaken for a curve.
    points.clear();
    return false;
  }
  return true;
}

// --- the tone-curve windows ----------------------------------------------------------------------

bool Lumtra::GetTarget(int64_t chan, int64_t numPoints, double* points) const {
  // No range check in this form: the caller answers for the channel and for room for numPoints
  // doubles. The vector form above makes both sure before it comes here.
  return Bound().GetTarget(Checked(ref_), static_cast<long>(chan), static_cast<long>(numPoints), points);
}

// Same contract as the buffer form of GetTarget: the caller owns points, and the contents count
// only if true comes back.
bool Lumtra::GetUncalibrated(int64_t chan, int64_t numPoints, double* points) const {
  return Bound().GetUncalibrated(Checked(ref_), static_cast<long>(chan), static_cast<long>(numPoints), points);
}

bool Lumtra::GetCalibrated(int64_t chan, int64_t numPoints, double* points) const {
  return Bound().GetCalibrated(Checked(ref_), static_cast<long>(chan), static_cast<long>(numPoints), points);
}

void Lumtra::SetTarget(int64_t chan, int64_t numPoints, const double* points) const {
  // The library reads the buffer only.
  Bound().SetTarget(Checked(ref_), static_cast<long>(chan), static_cast<long>(numPoints),
                    const_cast<double*>(points));
}

// Checks the object first and makes the string second, so that a nil object leaves nothing to
// release.
void Lumtra::SetCurveName(const std::string& name) const {
  const Api& api = Bound();
  Object* o = Checked(ref_);
  String* n = plugin::NewString(name);
  api.SetCurveName(o, n);
  plugin::ReleaseString(n);
}

// The plugin class is called CVaridexTarget, with a leading C that the wrapper lacks. As with the
// tracker, a class that is not registered ends in a PluginError, so the result is not nil.
VaridexTarget VaridexTarget::New() {
  Bound();
  VaridexTarget t;
  t.ref_ = plugin::Ref::Adopt(plugin::NewObject("CVaridexTarget"));
  if (!t.ref_) throw PluginError("the class CVaridexTarget is not registered");
  return t;
}

// The path is copied into a plugin string that lives for this call; pathStyle goes on to the
// library unchecked.
void VaridexTarget::SetFSSpec(const std::string& path, int64_t pathStyle) const {
  const Api& api = Bound();
  Object* o = Checked(ref_);
  String* p = plugin::NewString(path);
  api.SetFSSpec(o, p, static_cast<long>(pathStyle));
  plugin::ReleaseString(p);
}

// The wrapper does not remember whether a target is open. Pairing the opening with CloseTarget,
// also after a failed read, is left to the caller, and so is checking each returned number.
int64_t VaridexTarget::OpenTarget() const { return Bound().OpenTarget(Checked(ref_)); }
int64_t VaridexTarget::ReadTarget() const { return Bound().ReadTarget(Checked(ref_)); }
int64_t VaridexTarget::CloseTarget() const { return Bound().CloseTarget(Checked(ref_)); }

// The colours come back in the order red, green, blue, white, straight into the caller's
// variables.
int64_t VaridexTarget::PD_GetRGBW(XYZColor& red, XYZColor& green, XYZColor& blue, XYZColor& white) const {
  return Bound().PD_GetRGBW(Checked(ref_), &red, &green, &blue, &white);
}

int64_t VaridexTarget::PD_GetVersion() const { return Bound().PD_GetVersion(Checked(ref_)); }

// Returns the text by value, while the curve name and path getters of Lumtra assign to a
// reference; the reading underneath is the same StringOut.
std::string VaridexTarget::PD_GetTargetName() const {
  const Api& api = Bound();
  return StringOut(api.PD_GetTargetName, Checked(ref_));
}

// --- the room-light sheets ---------------------------------------------------------------

void Lumtra::SetAmbientLight(const XYZColor& reading) const { Bound().SetAmbientLight(Checked(ref_), &reading); }

// A notice to the library without arguments or result; the setters in this wrapper do not send it
// themselves, so a caller that needs it has to call it.
void Lumtra::TargetHasChanged() const { Bound().TargetHasChanged(Checked(ref_)); }

}  // namespace plugins
