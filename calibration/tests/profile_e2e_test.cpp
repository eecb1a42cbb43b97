// A calibration from start to end through the plugin runtime, as an
// application does it: libLumtra.so over one virtual display with no
// profile, measured by a virtual H colorimeter through libVomerix.so while
// the patch is drawn under it, saved, restored by a new display list and
// reloaded.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "ColorTypes.h"
#include "ProfileBytes.h"
#include "colorimeter_host.h"
#include "colorsync/device_profiles.h"
#include "colorsync/icc.h"
#include "displays/displays.h"
#include "plugin/plugin.h"
#include "profile_host.h"

namespace {

using colorimeter_host::Colorimeter;
using plugin::Object;
using plugin::Proxy;
using plugin::String;

// Binds the library's entry points by declaration string. The initialisers run when an Api is
// constructed, so the libraries must be loaded before that. The compiler cannot compare a template
// signature with its string, so the two have to be kept in step by hand: Integer is long here,
// Int32 is int, UInt32 is unsigned and ByRef is a pointer.
struct Api {
  Proxy<void(Object*)> setObject = Proxy<void(Object*)>::Global("RBA_SetObject( obj As Object )");
  // A method proxy takes the receiving object as an extra first argument that its declaration does
  // not list.
  Proxy<void(Object*, long)> initialize = Proxy<void(Object*, long)>::Method("LumtraTracker", "Initialize( unused As Integer )");
  Proxy<long(Object*)> count = Proxy<long(Object*)>::Method("LumtraTracker", "GetCount() As Integer");
  Proxy<Object*(Object*)> current =
      Proxy<Object*(Object*)>::Method("LumtraTracker", "GetCurrentGammaObject() As Lumtra");
  Proxy<void(Object*, long)> setKelvin =
      Proxy<void(Object*, long)>::Method("Lumtra", "SetTargetWhitePoint( color As Integer )");
  Proxy<void(Object*, double)> setGamma =
      Proxy<void(Object*, double)>::Method("Lumtra", "SetTargetGammaExt( gamma As Double )");
  Proxy<void(Object*, const xyzColor*, const xyzColor*, const xyzColor*)> phosphors =
      Proxy<void(Object*, const xyzColor*, const xyzColor*, const xyzColor*)>::Method(
          "Lumtra", "SetPhosphors         ( red as XYZColor, grn as XYZColor, blu as XYZColor )");
  Proxy<void(Object*, const xyzColor*, const xyzColor*, const xyzColor*)> correctedPhosphors =
      Proxy<void(Object*, const xyzColor*, const xyzColor*, const xyzColor*)>::Method(
          "Lumtra", "SetCorrectedPhosphors( red as XYZColor, grn as XYZColor, blu as XYZColor )");
  Proxy<void(Object*, const xyzColor*)> uncBlack =
      Proxy<void(Object*, const xyzColor*)>::Method("Lumtra", "SetUncorrectedBlack( color as XYZColor )");
  Proxy<void(Object*, const xyzColor*)> uncWhite =
      Proxy<void(Object*, const xyzColor*)>::Method("Lumtra", "SetUncorrectedWhite( color as XYZColor )");
  Proxy<void(Object*, const xyzColor*)> corBlack =
      Proxy<void(Object*, const xyzColor*)>::Method("Lumtra", "SetCorrectedBlack( color as XYZColor )");
  Proxy<void(Object*, const xyzColor*)> corWhite =
      Proxy<void(Object*, const xyzColor*)>::Method("Lumtra", "SetCorrectedWhite( color as XYZColor )");
  // The tab is part of the string handed to the lookup, so it must survive any reformatting.
  Proxy<long(Object*, int, void*, void*, void*, void*)> samples =
      Proxy<long(Object*, int, void*, void*, void*, void*)>::Method(
          "CCalGB", "SetSamplesRGBG\t( num as Int32, red as Ptr, grn as Ptr, blu as Ptr, gra as Ptr ) As Integer");
  // The default value in the declaration does not carry over to C++, so a call through the proxy
  // passes both arguments.
  Proxy<long(Object*, long, long)> apply = Proxy<long(Object*, long, long)>::Method(
      "Lumtra", "ApplyCorrection( reportErrors As Integer, includeLuminance As Integer = 0 ) As Integer");
  Proxy<long(Object*, int, void*, void*, void*)> corrected = Proxy<long(Object*, int, void*, void*, void*)>::Method(
      "CCalGB", "SetCorrectedRGB\t( num as Int32, red as Ptr, grn as Ptr, blu as Ptr ) As Integer");
  Proxy<long(Object*, int, void*)> correctedGray =
      Proxy<long(Object*, int, void*)>::Method("Lumtra", "SetCorrected\t\t\t( num as Int32, gra As Ptr ) As Integer");
  Proxy<long(Object*, String*, long, bool)> save = Proxy<long(Object*, String*, long, bool)>::Global(
      "SaveProfileToDisk( gammaObj As Lumtra, name As String, singlePointGamma As Integer, setSysProfile As Boolean ) "
      "As Integer");
  Proxy<long(Object*)> loadAll = Proxy<long(Object*)>::Global("LoadAllLUTs( tracker As LumtraTracker ) As Integer");
  Proxy<long(Object*)> kelvin = Proxy<long(Object*)>::Method("Lumtra", "GetTargetKelvin() As Integer");
  Proxy<double(Object*)> gamma = Proxy<double(Object*)>::Method("Lumtra", "GetTargetGamma() As Double");
  Proxy<void(Object*, long*, long*, long*, long*)> counts = Proxy<void(Object*, long*, long*, long*, long*)>::Method(
      "Lumtra",
      "GetRawValCounts( ByRef red As Integer, ByRef grn As Integer, ByRef blu As Integer, ByRef gra As Integer )");
  Proxy<unsigned(Object*, long)> stamp =
      Proxy<unsigned(Object*, long)>::Method("Lumtra", "GetRawTimeStamp( i As Integer ) As UInt32");
  Proxy<unsigned(Object*)> date = Proxy<unsigned(Object*)>::Method("Lumtra", "GetCalibrationDateTime() As UInt32");
  // A ByRef string is a pointer to the caller's pointer, so the call can put a different string in
  // its place.
  Proxy<void(Object*, String**)> serial =
      Proxy<void(Object*, String**)>::Method("Lumtra", "GetProfileSensorSN( ByRef sn As String )");
  Proxy<long(Object*, String**)> profilePath =
      Proxy<long(Object*, String**)>::Method("Lumtra", "GetProfilePath( ByRef path As String ) As Integer");
  Proxy<void(Object*, int*, int*, void*)> uncGrayRamp = Proxy<void(Object*, int*, int*, void*)>::Method(
      "Lumtra", "GetUncorrectedRampWhi( ByRef count as Int32, ByRef time As Int32, ramp As Ptr )");
};

// Reads a string property. The pointer is looked at only after the call, which may have replaced
// it, and the string found there is released once its text is copied.
std::string Text(const Proxy<void(Object*, String**)>& get, Object* o) {
  String* s = plugin::NewString("");
  get(o, &s);
  std::string t = plugin::ToStdString(s);
  plugin::ReleaseString(s);
  return t;
}

// The patch drawn under the colorimeter, then read.
xyzColor Measure(Colorimeter& sensor, int r, int g, int b) {
  // The patch has to be on the display before the reading, because the sensor measures what is
  // drawn at that moment.
  profile_host::DrawPatch(r, g, b);
  return sensor.Read();
}

// The 16 solver levels 15, 31, ..., 255 of channel 0..2, or 3 for grey.
std::vector<xyzColor> Ramp(Colorimeter& sensor, int channel) {
  std::vector<xyzColor> out;
  for (int k = 1; k <= 16; ++k) {
    // k = 1 gives 15 and k = 16 gives 255. Channel 3 puts the same level on all three primaries.
    int d = 16 * k - 1;
    out.push_back(Measure(sensor, channel == 0 || channel == 3 ? d : 0, channel == 1 || channel == 3 ? d : 0,
                          channel == 2 || channel == 3 ? d : 0));
  }
  return out;
}

std::vector<float> Loaded(int channel) {
  std::vector<float> c[3] = {std::vector<float>(256), std::vector<float>(256), std::vector<float>(256)};
  uint32_t n = 0;
  EXPECT_EQ(displays::GetTransferByTable(1, 256, c[0].data(), c[1].data(), c[2].data(), &n), displays::kSuccess);
  return c[channel];
}

TEST(ProfilesEndToEnd, CalibrateSaveRestoreAndReload) {
  // One virtual display is set up, and the returned directory holds the files of this run until
  // the end of the test.
  const std::string dir = profile_host::UseDisplays(1, "Studio 27", "H");
  // Class registration lasts as long as the process, so this test needs a process in which the
  // library has not been loaded yet.
  if (plugin::FindClass("Lumtra")) GTEST_SKIP() << "the library's classes are already registered in this process";
  sensor_test::LoadVomerix();  // the calibration library, then the colorimeter library
  ASSERT_TRUE(plugin::FindClass("CTavrelH"));
  Api api;
  Colorimeter sensor;
  ASSERT_EQ(sensor.Initialize(), 0);
  Object* host = profile_host::NewHost();
  // The host answers text requests by number. The serial under 5 must come back from the restored
  // profile at the end.
  profile_host::State().texts = {{0, "(c) Maker"}, {1, "App"}, {2, "1.0-1"}, {5, "SN-77"}, {18, "2.2-6500"}};
  api.setObject(host);
  const std::string uuid = displays::UUIDForDisplayID(1);
  // The display starts without a profile, so a path found later can only come from the save below.
  ASSERT_EQ(colorsync::CurrentProfilePath(uuid), "");

  Object* tracker = plugin::NewObject("LumtraTracker");
  api.initialize(tracker, 0);
  ASSERT_EQ(api.count(tracker), 1);
  Object* cal = api.current(tracker);
  // The sample calls below are bound to CCalGB, so the object must be of that class before they
  // are used.
  ASSERT_TRUE(plugin::IsA(cal, plugin::FindClass("CCalGB")));
  // The targets are set before the solve, which aims at them.
  api.setKelvin(cal, 6500);
  api.setGamma(cal, 2.2);

  // Measure the uncorrected display and solve.
  const xyzColor red = Measure(sensor, 255, 0, 0), green = Measure(sensor, 0, 255, 0),
                 blue = Measure(sensor, 0, 0, 255);
  // All readings of the uncorrected display, ramps included, must be taken before ApplyCorrection,
  // which changes the table that the patches pass through.
  const xyzColor black = Measure(sensor, 0, 0, 0), white = Measure(sensor, 255, 255, 255);
  api.phosphors(cal, &red, &green, &blue);
  api.uncBlack(cal, &black);
  api.uncWhite(cal, &white);
  std::vector<xyzColor> r = Ramp(sensor, 0), g = Ramp(sensor, 1), b = Ramp(sensor, 2), k = Ramp(sensor, 3);
  ASSERT_EQ(api.samples(cal, 16, r.data(), g.data(), b.data(), k.data()), 0);
  ASSERT_EQ(api.apply(cal, 1, 0), 0);
  // The green table is kept for comparison with the bytes stored in the profile.
  const std::vector<float> solved = Loaded(1);
  EXPECT_LT(solved[255], 1.0f) << "the correction is in the display";

  // Measure the corrected display.
  const xyzColor cRed = Measure(sensor, 255, 0, 0), cGreen = Measure(sensor, 0, 255, 0),
                 cBlue = Measure(sensor, 0, 0, 255);
  // The same patches are read again, now through the loaded correction.
  const xyzColor cBlack = Measure(sensor, 0, 0, 0), cWhite = Measure(sensor, 255, 255, 255);
  api.correctedPhosphors(cal, &cRed, &cGreen, &cBlue);
  api.corBlack(cal, &cBlack);
  api.corWhite(cal, &cWhite);
  std::vector<xyzColor> cg = Ramp(sensor, 3);
  ASSERT_EQ(api.correctedGray(cal, 16, cg.data()), 0);
  // The corrected white is near 6500 K.
  const double x = cWhite.X / (cWhite.X + cWhite.Y + cWhite.Z), y = cWhite.Y / (cWhite.X + cWhite.Y + cWhite.Z);
  // Dividing by X + Y + Z removes the brightness, so these checks concern only the colour of the
  // white.
  EXPECT_NEAR(x, 0.3135, 0.01);
  EXPECT_NEAR(y, 0.3237, 0.01);

  String* name = plugin::NewString("Studio");
  // The last argument makes the new profile the display's current one, which the path check below
  // relies on.
  ASSERT_EQ(api.save(cal, name, 0, true), 0) << (profile_host::State().reports.empty() ? "" : profile_host::State().reports[0]);
  plugin::ReleaseString(name);
  const std::string path = dir + "/data/icc/Studio.icc";
  ASSERT_TRUE(std::filesystem::exists(path));
  // Both sides are compared as strings, so the expected path is first normalised to remove
  // redundant parts.
  EXPECT_EQ(colorsync::CurrentProfilePath(uuid), std::filesystem::path(path).lexically_normal().string());
  colorsync::Profile profile;
  ASSERT_EQ(colorsync::Profile::ReadFile(path, &profile), colorsync::Status::kOk);
  // MakeSignature wants a reference to a five-character array, but the loop variable is only a
  // pointer, so the cast restores the array type. Each literal must therefore have exactly four
  // characters plus its terminator.
  for (const char* sig : {"desc", "cprt", "wtpt", "rXYZ", "gXYZ", "bXYZ", "rTRC", "gTRC", "bTRC", "vcgt", "MV00",
                          "QRPt", "MV02"})
    EXPECT_TRUE(profile.HasTag(colorsync::MakeSignature(*reinterpret_cast<const char(*)[5]>(sig)))) << sig;
  // A curve tag has 12 bytes of header and 256 entries of two bytes: 12 + 512 = 524.
  EXPECT_EQ(profile.Tag(colorsync::MakeSignature("rTRC"))->size(), 524u);
  const std::vector<uint8_t>& vcgt = *profile.Tag(colorsync::kVideoCardGammaTag);
  // An 18-byte header is followed by three tables of 256 one-byte entries: 18 + 768 = 786.
  ASSERT_EQ(vcgt.size(), 786u);
  EXPECT_EQ(*profile.Tag(colorsync::MakeSignature("MV00")), vcgt);
  // The offset skips the header and the red table to reach green, the channel kept in solved. Each
  // value is rounded to a byte, so 0.5 becomes 127.5 and then 128.
  for (int i = 0; i < 256; ++i) EXPECT_EQ(vcgt[18 + 256 + i], std::lround(solved[i] * 255.0)) << i;
  EXPECT_EQ(colorsync::CheckWithLcms(profile.Serialize()), colorsync::Status::kOk);

  // With a null ramp pointer the call still delivers the count and the time, which are kept to
  // compare with the restored object.
  int grayCount = 0, grayTime = 0;
  api.uncGrayRamp(cal, &grayCount, &grayTime, nullptr);
  const unsigned redStamp = api.stamp(cal, 0);
  // Text accepts only proxies that return nothing, and this one returns a status, so the same
  // steps are repeated here.
  const std::string firstPath = [&] {
    String* s = plugin::NewString("");
    api.profilePath(cal, &s);
    std::string t = plugin::ToStdString(s);
    plugin::ReleaseString(s);
    return t;
  }();
  EXPECT_EQ(firstPath, std::filesystem::path(path).lexically_normal().string());
  // The first objects are released before the new list is built, so the values checked below do
  // not come from them.
  plugin::Release(cal);
  plugin::Release(tracker);

  // A new list restores the calibration from the display's profile.
  displays::RestoreIdentityTables();
  Object* again = plugin::NewObject("LumtraTracker");
  api.initialize(again, 0);
  ASSERT_EQ(api.count(again), 1);
  Object* restored = api.current(again);
  EXPECT_TRUE(plugin::IsA(restored, plugin::FindClass("CCalGB")));
  EXPECT_EQ(api.kelvin(restored), 6500);
  EXPECT_NEAR(api.gamma(restored), 2.2, 1e-4);
  // Each ramp was sent with 16 readings, but 17 entries are expected back per channel.
  long counts[4] = {};
  api.counts(restored, &counts[0], &counts[1], &counts[2], &counts[3]);
  for (long c : counts) EXPECT_EQ(c, 17);
  int restoredCount = 0, restoredTime = 0;
  api.uncGrayRamp(restored, &restoredCount, &restoredTime, nullptr);
  // Count, time and stamp must equal those read before the release, which shows that the
  // measurements themselves went through the profile.
  EXPECT_EQ(restoredCount, grayCount);
  EXPECT_EQ(restoredTime, grayTime);
  EXPECT_EQ(api.stamp(restored, 0), redStamp);
  EXPECT_NE(api.date(restored), 0u);
  EXPECT_EQ(Text(api.serial, restored), "SN-77");

  // Quitting reloads every display's table from its profile.
  displays::RestoreIdentityTables();
  // This proves that the correction is gone, so the match below can only come from the reload.
  EXPECT_EQ(Loaded(1)[128], 128 / 255.0f);
  EXPECT_EQ(api.loadAll(again), 0);
  const std::vector<float> reloaded = Loaded(1);
  // The reference is the stored bytes and not the solved floats, because rounding to a byte may
  // have moved a value by up to half a step.
  for (int i = 0; i < 256; ++i) EXPECT_NEAR(reloaded[i] * 255.0, vcgt[18 + 256 + i], 1e-3) << i;
  plugin::Release(restored);
  plugin::Release(again);
  plugin::Release(host);
  // With an error code the removal does not throw, so leftover files cannot fail the test.
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}

}  // namespace
