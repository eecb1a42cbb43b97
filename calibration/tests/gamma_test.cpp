// The calibration object: defaults, curve families, copying and times.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstring>
#include <cstdlib>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

#include "ColorConversions.h"
#include "Status.h"
#include "bridge/RBAccess.h"
#include "displays/displays.h"
#include "fake_backend.h"
#include "host_callback.h"
#include "sim_env.h"
#include "test_gamma.h"

namespace {

using testing_host::State;
using testing_host::TestGamma;

// Gives the sim a single display, so that CreateDefault finds a main display instead of returning
// kMVINoDisplays.
void OneDisplay() {
  testing_host::UseDescription(
      R"({ "displays": [ )" +
      testing_host::SimDisplay(1, R"("bounds": { "width": 800, "height": 600 }, "edid": { "product": 1, "name": "Sim" })") +
      " ] }");
}

// Keeps a host callback object registered for the length of a test. The member initialiser creates
// the object before the constructor body registers it, and the destructor withdraws the
// registration before it gives up its reference.
struct Callback {
  plugin::Object* o = testing_host::NewCallback();
  Callback() { RBA_SetObject(o); }
  ~Callback() {
    RBA_SetObject(nullptr);
    plugin::Release(o);
  }
};

// Sets the zone for the whole process and does not restore it. setenv alone need not reach the C
// library's conversions; tzset makes it read TZ again.
void SetZone(const char* tz) {
  setenv("TZ", tz, 1);
  tzset();
}

TEST(Gamma, ConstructedDefaults) {
  TestGamma g;
  EXPECT_EQ(g.mDI_Index, -1);
  EXPECT_EQ(g.mCalibrateThisDisplay, 1);
  EXPECT_EQ(g.mGrayBalanced, 1);
  EXPECT_EQ(g.mHasRGBSliders, 0);
  EXPECT_EQ(g.mIsGBRGammaOrderDisplay, 0);
  EXPECT_EQ(g.GetMonitorType(), -1);
  EXPECT_EQ(g.GetRecalibrationPeriod(), 14u);
  EXPECT_EQ(g.mWhitePointScaleRed, -1);
  EXPECT_EQ(g.mWhitePointScaleGrn, -1);
  EXPECT_EQ(g.mWhitePointScaleBlu, -1);
  // A Y of -1 stands for a colour that was never read. Luminance cannot be negative, so it cannot
  // be confused with a measured black.
  for (const xyzColor* c : {&g.mCorrectedRed, &g.mCorrectedWhite, &g.mCorrectedGray, &g.mUncorrectedBlack,
                            &g.mUncWhiteTrue, &g.mUncWhiLum, &g.mAmbientReading, &g.mUnc180[3]})
    EXPECT_EQ(c->Y, -1.0);
  EXPECT_STREQ(g.mProfileSensorSN, "0");
  EXPECT_STREQ(g.mProfileMonitorName, "?");
  EXPECT_EQ(g.IsGammaOn(), 0);
  EXPECT_EQ(g.GetCalibrationDateTime(), 0u);
  EXPECT_EQ(g.GetRedTarget(), nullptr);
  EXPECT_FALSE(g.HasBeenCalibratedToTargetTemp());
  EXPECT_FALSE(g.CanCreateCalibration());
}

TEST(Gamma, CreateDefault) {
  OneDisplay();
  Callback cb;
  // Text 18 gives the target's name and text 19 the pattern for the curve's name. State() is
  // shared by the whole process, so the test sets its own texts instead of relying on what an
  // earlier test left there.
  State().texts = {{18, "2.2-6500"}, {19, "Gamma #1"}};
  TestGamma g;
  ASSERT_EQ(g.CreateDefault(), 0);
  EXPECT_EQ(g.GetTargetGamma(), 2.2);
  EXPECT_EQ(g.GetTargetKelvin(), 6500);
  xyzColor w = Kelvin2XYZ(6500);
  EXPECT_EQ(g.mTargetWhite.X, w.X);
  EXPECT_EQ(g.mTargetWhite.Y, 1.0);
  for (CSpline* c : {g.GetRedTarget(), g.GetGreenTarget(), g.GetBlueTarget()}) {
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(c->GetNumberOfPoints(), 11);
    // The x comes from the curve itself, so this checks the shape. Point 5 has x = 0.5 and y =
    // 0.5^2.2, about 0.2176.
    for (int i = 0; i < 11; ++i) EXPECT_NEAR(c->GetY(i), std::pow(c->GetX(i), 2.2), 1e-12);
  }
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(g.mUncRampCount[i], 0);
    EXPECT_EQ(g.mCorRampCount[i], 0);
  }
  for (CSpline* c : {g.mRedCorrection, g.mGreenCorrection, g.mBlueCorrection}) {
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->GetNumberOfPoints(), 256);
    EXPECT_EQ(c->GetSplineType(), kSplineLinear);
  }
  EXPECT_EQ(g.GetRecalibrationPeriod(), 14u);
  // CreateDefault takes no display argument, so it has to choose the main display by itself.
  EXPECT_EQ(g.GetDisplayDescriptor().GetCGDirectDisplayID(), displays::MainDisplayID());
  char name[256];
  g.GetTargetName(name, sizeof name);
  EXPECT_STREQ(name, "2.2-6500");
  g.GetCurveName(name, sizeof name);
  EXPECT_STREQ(name, "Gamma 2.2");
}

// The target's name loses only a .tgt ending and the curve's only a .crv ending, in either letter
// case, so each path goes through both setters to show that the other's ending stays. A slash
// separates the components where the path has one, otherwise a colon does: "Disk:Targets:Warm.TGT"
// gives "Warm", while "x:y" after a slash stays whole.
TEST(Gamma, TargetAndCurveNamesAreTheLastComponentOfTheirPaths) {
  const struct {
    const char* path;
    const char* target;
    const char* curve;
  } kCases[] = {
      {"/home/u/Targets/Warm.tgt", "Warm", "Warm.tgt"},
      {"/home/u/Curves/Print.CRV", "Print.CRV", "Print"},
      {"/home/a:b/Curves/x:y.crv", "x:y.crv", "x:y"},  // ":" is part of a POSIX name
      {"Disk:Targets:Warm.TGT", "Warm", "Warm.TGT"},
      {"Untitled.tgt", "Untitled", "Untitled.tgt"},
      {".tgt", ".tgt", ".tgt"},  // too short to lose its extension
      {"/home/u/", "", ""},
  };
  OneDisplay();
  Callback cb;
  for (const auto& c : kCases) {
    TestGamma g;
    g.SetTargetName(c.path);
    g.SetCurveName(c.path);
    char name[256];
    g.GetTargetName(name, sizeof name);
    EXPECT_STREQ(name, c.target) << c.path;
    g.GetCurveName(name, sizeof name);
    EXPECT_STREQ(name, c.curve) << c.path;
  }
}

TEST(Gamma, CurveNameFromTheHostPattern) {
  OneDisplay();
  Callback cb;
  struct Case {
    const char* pattern;
    const char* want;
  } cases[] = {
      {"Gamma #1", "Gamma 2.2"},
      {"Kurve #1 (alt)", "Kurve 2.2"},    // what follows the marker goes
      {"Curve", "Curve2.2"},              // no marker: the whole text
      {"", "2.2"},
      {"100%s%n%d #1", "100%s%n%d 2.2"},  // a '%' in a translation is only text
  };
  for (const auto& c : cases) {
    // The pattern changes while the callback object is already registered, so the answer has to
    // follow State() and not the texts as they stood at registration.
    State().texts[19] = c.pattern;
    TestGamma g;
    ASSERT_EQ(g.CreateDefault(), 0);
    EXPECT_STREQ(g.mCurvePath, c.want) << c.pattern;
  }
}

TEST(Gamma, CreateDefaultWithoutDisplays) {
  testing_host::FakeDisplays* fake = testing_host::InstallFakeDisplay(256, "x");
  // InstallFakeDisplay puts one display in the list, so the list is emptied afterwards through the
  // returned pointer.
  fake->displays.clear();
  TestGamma g;
  EXPECT_EQ(g.CreateDefault(), static_cast<int16_t>(kMVINoDisplays));
  EXPECT_STREQ(g.mCurvePath, "");  // stopped before the curve name
  // Withdraws the fake so that later tests do not run on a backend without displays; the pointer
  // must not be used after this.
  displays::SetBackendForTesting(nullptr);
}

// A family of curves can be absent (null pointers), present but empty (0 points) or filled, and
// the calls below move it between these states. HasBeenValidated follows the points and not the
// pointers: it is false once DeleteCorrected has emptied the curves, although they still exist.
TEST(Gamma, CurveFamilies) {
  TestGamma g;
  EXPECT_EQ(g.ResizeCorrected(0), 0);  // absent: created with 256 points
  ASSERT_NE(g.GetRedCorrectedCurve(), nullptr);
  EXPECT_EQ(g.GetRedCorrectedCurve()->GetNumberOfPoints(), 256);
  EXPECT_TRUE(g.HasBeenValidated());
  EXPECT_EQ(g.ResizeCorrected(16), 0);
  EXPECT_EQ(g.GetBlueCorrectedCurve()->GetNumberOfPoints(), 16);
  EXPECT_EQ(g.DeleteCorrected(), 0);
  EXPECT_EQ(g.GetRedCorrectedCurve()->GetNumberOfPoints(), 0);  // the curves stay, empty
  EXPECT_FALSE(g.HasBeenValidated());
  // Asking for 5 points fills the emptied curves with 256: the argument does not set the size
  // here.
  EXPECT_EQ(g.AllocateCorrected(5), 0);
  EXPECT_EQ(g.GetGreenCorrectedCurve()->GetNumberOfPoints(), 256);

  EXPECT_EQ(g.AllocateUncorrected(11), 0);
  EXPECT_TRUE(g.HasBeenCalibrated());
  EXPECT_EQ(g.ResizeUncorrected(4), 0);
  // Resizing reaches the invUnc curves as well as the unc ones, so both sets keep the same number
  // of points.
  for (CSpline* c : {g.uncRed, g.uncGra, g.invUncRed, g.invUncGra}) EXPECT_EQ(c->GetNumberOfPoints(), 4);
  EXPECT_EQ(g.DeleteTarget(), 0);  // nothing there: stays absent
  EXPECT_EQ(g.GetRedTarget(), nullptr);
}

// Assignment takes a pointer to the source and must leave two objects with separate curves, so
// that a change to one does not show in the other.
TEST(Gamma, CopyIsDeep) {
  OneDisplay();
  TestGamma source;
  ASSERT_EQ(source.CreateDefault(), 0);
  source.mGrayBalanced = 5;
  source.mGraRaw[3] = xyzColor{1, 2, 3};
  source.mUncRampCount[3] = 4;
  source.SetMV02("mv02");
  TestGamma copy;
  copy.AllocateCorrected(256);  // present before, absent in the source
  // The assignment goes through a base reference because the operator= that the compiler declares
  // for a derived class hides the one in Gamma that takes a pointer.
  Gamma& target = copy;
  EXPECT_EQ(target = &source, &target);
  EXPECT_EQ(copy.mGrayBalanced, 5);
  EXPECT_EQ(copy.mGraRaw[3].Z, 3.0);
  EXPECT_EQ(copy.mUncRampCount[3], 4);
  EXPECT_STREQ(copy.mMV02Text, "mv02");
  EXPECT_EQ(copy.GetDisplayDescriptor().GetDeviceUUIDString(), source.GetDisplayDescriptor().GetDeviceUUIDString());
  // The source has no corrected curves, so the copy must lose its own. Copying only what is
  // present would leave validation data that belongs to another calibration.
  EXPECT_EQ(copy.GetRedCorrectedCurve(), nullptr);
  ASSERT_NE(copy.GetRedTarget(), nullptr);
  EXPECT_NE(copy.GetRedTarget(), source.GetRedTarget());
  // Different pointers alone do not prove separate points. Writing 0 into the copy must leave the
  // source at 0.5^2.2.
  copy.GetRedTarget()->SetY(5, 0.0);
  EXPECT_NEAR(source.GetRedTarget()->GetY(5), std::pow(0.5, 2.2), 1e-12);
  // The 0 written above has to survive. An assignment that freed the target's curves before
  // reading the source would lose both here.
  EXPECT_EQ(target = &copy, &target);  // into itself: nothing happens
  EXPECT_EQ(copy.GetRedTarget()->GetY(5), 0.0);
}

// Mac time counts seconds from the start of 1904 in local time. The 24107 days from there to 1970
// make 24107 * 86400 = 2082844800 seconds, to which the zone's offset is added. POSIX zone strings
// count westwards, so "XXX+5" lies five hours behind UTC and takes 18000 seconds off.
TEST(Gamma, TimesInMacLocalTime) {
  struct Case {
    const char* zone;
    uint32_t t;
    uint32_t want;
  } cases[] = {
      {"UTC0", 0, 2082844800u},
      {"XXX-1", 1000, 1000 + 2082844800u + 3600},  // one hour east of Greenwich, no daylight saving
      {"XXX+5", 0, 2082844800u - 5 * 3600},
  };
  for (const auto& c : cases) {
    SetZone(c.zone);
    EXPECT_EQ(unix2mac(c.t), c.want) << c.zone;
  }
  // A zone without an offset leaves only the difference between the two epochs in the checks
  // below.
  SetZone("UTC0");
  TestGamma g;
  // A ramp whose time was never set answers 0, not the converted epoch 2082844800, and so do the
  // indices 4 and -1 outside the four ramps.
  g.mUncRampTime[kRampGray] = 1000;
  EXPECT_EQ(g.GetRawTimeStamp(3), 1000 + 2082844800u);
  EXPECT_EQ(g.GetRawTimeStamp(0), 0u);
  EXPECT_EQ(g.GetRawTimeStamp(4), 0u);
  EXPECT_EQ(g.GetRawTimeStamp(-1), 0u);
  g.SetCalibrationDateTime();
  // The member holds Unix time and is converted when read. Comparing with the member, not with a
  // second look at the clock, keeps the check exact when a second passes in between.
  EXPECT_EQ(g.GetCalibrationDateTime(), unix2mac(static_cast<uint32_t>(g.mCalibrationDateTime)));
  EXPECT_GT(g.mCalibrationDateTime, 0);
}

// The target white is given either as a 16-bit number or as a colour. Positive numbers are
// temperatures; negative ones are codes, where -65 selects a fixed colour and -1 gives the 6500 K
// white.
TEST(Gamma, TargetWhiteKinds) {
  TestGamma g;
  g.SetTargetWhitePoint(static_cast<int16_t>(6500));
  xyzColor before = g.mTargetWhite;
  // mTargetWhite keeps the colour for 6500, but GetTargetWhitePoint works from the stored 2900, so
  // the member and the getter differ from here on.
  g.SetTargetWhitePoint(static_cast<int16_t>(2900));  // outside 3000..13000: only stored
  EXPECT_EQ(g.GetTargetKelvin(), 2900);
  EXPECT_EQ(g.mTargetWhite.X, before.X);
  EXPECT_EQ(g.GetTargetWhitePoint().X, Kelvin2XYZ(2900).X);
  g.SetTargetWhitePoint(static_cast<int16_t>(-65));
  EXPECT_EQ(g.GetTargetWhitePoint().X, 0.3127);
  g.SetTargetWhitePoint(static_cast<int16_t>(-1));
  EXPECT_EQ(g.GetTargetWhitePoint().X, Kelvin2XYZ(6500).X);
  // Setting a colour clears the temperature to 0. The getter scales the colour to Y = 1: 95.05 /
  // 100 = 0.9505 and 108.9 / 100 = 1.089.
  g.SetTargetWhitePoint(xyzColor{95.05, 100, 108.9});
  EXPECT_EQ(g.GetTargetKelvin(), 0);
  EXPECT_DOUBLE_EQ(g.GetTargetWhitePoint().X, 0.9505);
  EXPECT_DOUBLE_EQ(g.GetTargetWhitePoint().Z, 1.089);
}

// The reported count leaves out black, the ramp's first entry: 3 stored entries give 2, and an
// empty ramp gives 0 - 1 = -1.
TEST(Gamma, RampReadOut) {
  TestGamma g;
  int count = 7, time = 7;
  xyzColor out[3] = {};
  g.GetUncorrectedRampRed(&count, &time, out);
  EXPECT_EQ(count, -1);  // empty ramp
  g.mGraRaw[0] = xyzColor{0, 0.1, 0};
  g.mGraRaw[1] = xyzColor{1, 1, 1};
  g.mGraRaw[2] = xyzColor{2, 2, 2};
  // The white ramp is served from the gray arrays, so these are the count and time that
  // GetUncorrectedRampWhi reports.
  g.mUncRampCount[kRampGray] = 3;
  g.mUncRampTime[kRampGray] = 0x1234567890LL;
  g.GetUncorrectedRampWhi(&count, &time, out);
  EXPECT_EQ(count, 2);
  // The time leaves through an int, so only the low 32 bits of 0x1234567890 arrive.
  EXPECT_EQ(time, 0x34567890);
  EXPECT_EQ(out[0].X, 1.0);  // black is not copied
  EXPECT_EQ(out[1].X, 2.0);
  g.mUncRampCount[kRampGray] = 1000;  // a damaged count copies at most a full ramp
  // With a null array only the count and the time are delivered.
  g.GetUncorrectedRampWhi(&count, &time, nullptr);
  EXPECT_EQ(count, kMaxRampEntries - 1);
}

// The slot a pointer to a virtual member names, by the Itanium C++ ABI that
// GCC and Clang follow here: the pointer holds the slot's byte offset in the
// table, marked as virtual by a low bit (of the offset itself, or on ARM of
// the adjustment beside it).
template <typename Member>
std::ptrdiff_t SlotOf(Member member) {
  std::ptrdiff_t raw[2];
  // Stops the build where a member pointer is not two words, since the decoding below would then
  // read the wrong bytes.
  static_assert(sizeof(member) == sizeof(raw));
  // Copying the bytes avoids reading the member pointer through an unrelated type, which the
  // language does not allow.
  std::memcpy(raw, &member, sizeof(raw));
#if defined(__arm__) || defined(__aarch64__)
  if ((raw[1] & 1) == 0) return -1;
  return raw[0] / static_cast<std::ptrdiff_t>(sizeof(void*));
#else
  // A non-virtual member gives -1, which can never equal an expected slot, as those start at 2.
  if ((raw[0] & 1) == 0) return -1;
  // With 8-byte pointers slot 3 lies at offset 24 and is stored as 25, so (25 - 1) / 8 = 3.
  return (raw[0] - 1) / static_cast<std::ptrdiff_t>(sizeof(void*));
#endif
}

// Code compiled against Gamma calls these members by slot number. Moving, inserting or removing a
// virtual member shifts the slots after it, so such code would call the wrong function without any
// compile error.
TEST(Gamma, VirtualOperationsInTheOrderOfTheirSlots) {
  using GetCorrectionTable = int32_t (Gamma::*)(GammaTable*, int, int);
  // The order of the rows is the expected order of the slots. GetCorrection is overloaded, so its
  // row needs a cast to pick the signature.
  const std::vector<std::pair<const char*, std::ptrdiff_t>> slots = {
      {"SetLinear", SlotOf(&Gamma::SetLinear)},
      {"CanCreateCalibration", SlotOf(&Gamma::CanCreateCalibration)},
      {"SetSamples", SlotOf(&Gamma::SetSamples)},
      {"SetSamplesRGB", SlotOf(&Gamma::SetSamplesRGB)},
      {"SetSamplesRGBG", SlotOf(&Gamma::SetSamplesRGBG)},
      {"GetUncorrectedRampWhi", SlotOf(&Gamma::GetUncorrectedRampWhi)},
      {"GetUncorrectedRampRed", SlotOf(&Gamma::GetUncorrectedRampRed)},
      {"GetUncorrectedRampGrn", SlotOf(&Gamma::GetUncorrectedRampGrn)},
      {"GetUncorrectedRampBlu", SlotOf(&Gamma::GetUncorrectedRampBlu)},
      {"ApplyCorrection", SlotOf(&Gamma::ApplyCorrection)},
      {"ApplyCorrectionWP", SlotOf(&Gamma::ApplyCorrectionWP)},
      {"CalcCorrected", SlotOf(&Gamma::CalcCorrected)},
      {"CalcCorrection", SlotOf(&Gamma::CalcCorrection)},
      {"SetCorrected", SlotOf(&Gamma::SetCorrected)},
      {"SetCorrectedRGB", SlotOf(&Gamma::SetCorrectedRGB)},
      {"GetCorrectedRampWhi", SlotOf(&Gamma::GetCorrectedRampWhi)},
      {"GetCalType", SlotOf(&Gamma::GetCalType)},
      {"SetCalType", SlotOf(&Gamma::SetCalType)},
      {"CalcSamples", SlotOf(&Gamma::CalcSamples)},
      {"CalcSamplesRGB", SlotOf(&Gamma::CalcSamplesRGB)},
      {"GammaCalibrated", SlotOf(&Gamma::GammaCalibrated)},
      {"GammaUncalibrated", SlotOf(&Gamma::GammaUncalibrated)},
      {"CalcUncalibratedFromGray", SlotOf(&Gamma::CalcUncalibratedFromGray)},
      {"GetCorrection", SlotOf(static_cast<GetCorrectionTable>(&Gamma::GetCorrection))},
      {"GetCorrectionWP", SlotOf(&Gamma::GetCorrectionWP)},
  };
  // The destructor comes first and takes two slots (the object's end, and
  // its end with its release).
  for (size_t i = 0; i < slots.size(); ++i)
    EXPECT_EQ(slots[i].second, static_cast<std::ptrdiff_t>(i) + 2) << slots[i].first;
}

}  // namespace
