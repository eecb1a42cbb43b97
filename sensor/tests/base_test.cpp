// The library's registration and the plain Vomerix object (no sensor), used
// through the plugin runtime.
#include <fstream>

#include "sensor_host.h"

namespace sensor_test {
namespace {

// The expected lines are compared in order as well as in content, so adding, removing or moving a
// registration means updating the list and its count of 101.
TEST(Registration, ClassesMethodsConstantsAndGlobalInOrder) {
  LoadVomerix();
  std::vector<std::string> expected;
  std::ifstream in(REGISTRATIONS_FILE);
  for (std::string line; std::getline(in, line);) expected.push_back(line);
  ASSERT_EQ(expected.size(), 101u);

  std::vector<std::string> dump = plugin::DumpRegistrations();
  // Whatever the runtime lists before the first Vomerix line is skipped. From there to the end the
  // dump has to match, so nothing may be registered behind the library's own entries.
  auto first = std::find(dump.begin(), dump.end(), "class Vomerix super= slot=8");
  ASSERT_NE(first, dump.end());
  std::vector<std::string> ours(first, dump.end());
  EXPECT_EQ(ours, expected);

  EXPECT_EQ(plugin::Constants(plugin::FindClass("Vomerix")).size(), 21u);
  EXPECT_TRUE(plugin::FindGlobal("RBA_SetObject_Vomerix( obj As Object )"));
  // A text that differs by one blank does not bind.
  EXPECT_THROW(Proxy<long(Object*)>::Method("CTavrelH", "Release            () As Integer"), plugin::BindError);
}

TEST(Registration, CallbackObjectIsTakenWithoutAReference) {
  LoadVomerix();
  plugin::ClassDecl decl;
  decl.name = "RB_Access";
  // RB_Access may already exist in this process, so it is registered only when the lookup finds
  // nothing.
  ASSERT_TRUE(plugin::FindClass("RB_Access") || plugin::RegisterClass(decl));
  Object* cb = plugin::NewObject("RB_Access");
  auto set = Proxy<void(Object*)>::Global("RBA_SetObject_Vomerix( obj As Object )");
  set(cb);
  // The count stays at 1, which means the library merely borrows the object. The owner therefore
  // has to set the callback to null before releasing it, as the next lines do, or the library
  // would keep a dangling pointer.
  EXPECT_EQ(plugin::RefCount(cb), 1);
  set(nullptr);
  plugin::Release(cb);
}

class BaseTest : public SensorTest {
 protected:
  SensorApi api{"Vomerix"};
  BaseApi base;
};

// The plain object reports failure with codes of its own, -9898 for readings and -7676 for ambient
// light, yet still writes 123 into the results. The drivers behave differently and leave the
// colour alone on failure.
TEST_F(BaseTest, PlainObjectAnswersWithTheDefaults) {
  Object* v = New("Vomerix");
  EXPECT_EQ(api.Initialize(v, 0, 1), 1);
  EXPECT_FALSE(base.DeviceIsPresent(v));
  EXPECT_EQ(api.Release(v), 1);

  XYZColor c{1, 2, 3};
  EXPECT_EQ(api.ReadXYZ(v, &c, 3, 2), -9898);
  EXPECT_EQ(c.X, 123.0);
  EXPECT_EQ(c.Y, 123.0);
  EXPECT_EQ(c.Z, 123.0);
  // Restoring other values before the next call proves that the 123 comes from that call and is
  // not left over from the previous one.
  c = {1, 2, 3};
  EXPECT_EQ(api.ReadXYZFor(v, 10, &c, 1, 0), -9898);
  EXPECT_EQ(c.Y, 123.0);
  double luminance = 0;
  EXPECT_EQ(api.ReadLuminance(v, &luminance), -9898);
  EXPECT_EQ(luminance, 123.0);
  c = {1, 2, 3};
  EXPECT_EQ(base.ReadAmbientLight(v, &c), -7676);
  EXPECT_EQ(c.X, 123.0);
  EXPECT_EQ(c.Y, 123.0);
  EXPECT_EQ(c.Z, 123.0);

  String* version = nullptr;
  String* serial = nullptr;
  EXPECT_EQ(api.GetDeviceInformation(v, &version, &serial), 0);
  EXPECT_EQ(Text(version), "???");
  EXPECT_EQ(Text(serial), "???");
  EXPECT_EQ(plugin::StringEncoding(version), plugin::Encoding::kNone);
  // Strings handed out through the reference parameters belong to the caller, who has to release
  // them.
  plugin::ReleaseString(version);
  plugin::ReleaseString(serial);

  String* port = api.GetPortType(v);
  EXPECT_EQ(Text(port), "XXXX");
  plugin::ReleaseString(port);
  String* name = nullptr;
  api.GetPortName(v, &name);
  EXPECT_EQ(Text(name), "???");
  plugin::ReleaseString(name);

  EXPECT_EQ(api.GetSensorType(v), 0);
  EXPECT_FALSE(api.IsDisplayTypeSupported(v, 0));
  EXPECT_FALSE(api.IsDisplayTypeSupported(v, 6));
  long flags = 7;
  EXPECT_EQ(api.GetDeviceFlags(v, &flags), 0);
  EXPECT_EQ(flags, 0);
  // Both flag calls return 0, but GetDeviceFlags overwrites the 7 with 0 while GetFlags leaves the
  // 9 as it was.
  uint8_t flag = 9;
  EXPECT_EQ(api.GetFlags(v, 1, &flag), 0);
  EXPECT_EQ(flag, 9);
  EXPECT_EQ(api.SetLED(v, 2, 100), 0);
  EXPECT_EQ(api.DoDetectFrequency(v), 0);
  EXPECT_EQ(base.DoBlackCalibration(v), 0);
  EXPECT_EQ(base.SetSampleTime(v, 20), 0);
  EXPECT_EQ(base.GetSensorPort(v), 0);
  EXPECT_EQ(api.GetVersion(v), 0);
  EXPECT_FALSE(base.NeedsDetectFrequency(v));
  EXPECT_FALSE(base.NeedsBlackCalibration(v));
  // SetColor returns nothing to compare, so this line only shows that the call binds and runs.
  base.SetColor(v, 255, 128, 0);
}

TEST_F(BaseTest, ResetCalibrationClearsAttached) {
  Object* v = New("Vomerix");
  EXPECT_FALSE(base.Attached(v));
  base.SetAttached(v, 1);
  EXPECT_TRUE(base.Attached(v));
  api.ResetCalibration(v, 0);
  EXPECT_FALSE(base.Attached(v));
}

// A colorimeter is present on the virtual bus, so the empty trace means that the plain object
// never reaches for it, not that there was nothing to reach.
TEST_F(BaseTest, NoUsbTrafficWithoutADriver) {
  UseWorld(nlohmann::json::array({Colorimeter("H")}));
  Object* v = New("Vomerix");
  XYZColor c{};
  api.Initialize(v, 0, 0);
  api.ReadXYZ(v, &c, 0, 0);
  base.ReadAmbientLight(v, &c);
  EXPECT_TRUE(Trace().empty());
}

// Every class's host objects come and go with their native objects (the
// sanitizers catch a native object freed twice or never).
TEST_F(BaseTest, NativeObjectsFollowTheirHostObjects) {
  for (const char* cls : {"Vomerix", "CTavrel5", "CTavrelX", "CTavrelH"}) {
    Object* o = plugin::NewObject(cls);
    ASSERT_TRUE(o) << cls;
    plugin::Release(o);
  }
  // Through the base class's declarations a driver's own answers come back.
  struct Kind {
    const char* cls;
    long type;
  };
  // The calls go through declarations bound to Vomerix, so getting 2 and 3 back proves that the
  // driver's override is reached.
  for (Kind k : {Kind{"Vomerix", 0}, Kind{"CTavrelX", 2}, Kind{"CTavrelH", 3}}) {
    Object* o = New(k.cls);
    EXPECT_EQ(api.GetSensorType(o), k.type) << k.cls;
  }
}

}  // namespace
}  // namespace sensor_test
