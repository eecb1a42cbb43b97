// Start-up and release of the plugin objects on the virtual hardware.
#include <gtest/gtest.h>

#include "fw/exceptions.h"
#include "fw/files.h"
#include "fw/xml.h"
#include "globals/Globals.h"
#include "prefs/T3U_Prefs.h"
#include "prefs/XmlPreferences.h"
#include "startup_env.h"

namespace {

using startup_test::StartupTest;

// The text of one element of a preference file, "<none>" when absent.
std::string Element(const std::string& path, const std::string& key) {
  // A missing file gives "<no file>", which keeps it apart from a file that lacks the element.
  std::optional<std::string> text = fw::ReadFile(path);
  if (!text) return "<no file>";
  fw::XmlDocument doc = fw::XmlDocument::Parse(*text);
  for (fw::XmlNode n = doc.DocumentElement().FirstChild(); !n.IsNull(); n = n.NextSibling()) {
    if (n.GetType() == fw::XmlNode::Type::Element && n.Name() == key) {
      return n.FirstChild().IsNull() ? "" : n.FirstChild().Value();
    }
  }
  return "<none>";
}

TEST_F(StartupTest, StampsBothPreferenceFilesAndChoosesTheColorimeter) {
  // Only "3" selects CTavrelH; other numbers and the non-numeric "three" end at Vomerix.
  struct Case {
    const char* sensorType;
    const char* sensorClass;
  } cases[] = {{"3", "CTavrelH"}, {"0", "Vomerix"}, {"2", "Vomerix"}, {"three", "Vomerix"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sensorType);
    // StartUp is not used here because sensorType has to be set between loading the preferences
    // and running the constructor.
    Globals::LoadPreferences();
    Globals::gNewPrefs->SetValue("sensorType", std::string(c.sensorType), true);
    // These globals get stale values on purpose, so the checks below prove that the constructor
    // sets them itself: gExactSensor goes from 0 to 2 and the serial from "old" to empty.
    Globals::gExactSensor = 0;
    Globals::gReplay = Globals::gRealCRT = Globals::gAlwaysRestore = 1;
    Globals::gSensorSerial = "old";
    ASSERT_TRUE(Globals::Constructor());
    EXPECT_EQ(Globals::gSensor.ClassName(), c.sensorClass);
    EXPECT_EQ(Globals::gExactSensor, 2);
    EXPECT_EQ(Globals::gPlatform, 1);
    EXPECT_EQ(Globals::gSensorSerial, "");
    // Each of the three flags was 1 before the start, so the sum falls from 3 to 0 when all are
    // cleared.
    EXPECT_EQ(Globals::gReplay + Globals::gRealCRT + Globals::gAlwaysRestore, 0);
    for (const std::string& file : {MainPrefsFile(), UtilityPrefsFile()}) {
      EXPECT_EQ(Element(file, "exactSensor"), "2") << file;
      EXPECT_EQ(Element(file, "hasHighBrightness"), "True") << file;
    }
    EXPECT_FALSE(Globals::gGamma.IsNil());
    EXPECT_EQ(Globals::gGamma.GetMonitorHandle(), 1u);
    EXPECT_FALSE(app_.quitCode);
    Globals::Destructor();
    EXPECT_TRUE(Globals::gSensor.IsNil());
    EXPECT_TRUE(Globals::gGammaTracker.IsNil());
    EXPECT_EQ(Globals::gT3U_Prefs, nullptr);
  }
}

TEST_F(StartupTest, ASecondStartKeepsTheDisplayList) {
  dir_ = startup_test::UseDisplays(3);
  ASSERT_TRUE(StartUp());
  // Holding the first list allows the comparison after the second start: a newly built list would
  // not equal it, and the selection of index 2, the last of three displays, would be lost.
  plugins::LumtraTracker tracker = Globals::gGammaTracker;
  tracker.SetCurrentGammaObject(2);
  ASSERT_TRUE(Globals::Constructor());
  EXPECT_EQ(Globals::gGammaTracker, tracker);
  EXPECT_EQ(Globals::gGammaTracker.GetCurrentGammaIndex(), 2);
  EXPECT_EQ(Globals::gGamma, tracker.GetCurrentGammaObject());
}

TEST_F(StartupTest, NoDisplayEndsTheRunWithExitCodeOne) {
  // The only display is main but not attached, while a colorimeter is present; gSensor must still
  // stay nil.
  dir_ = startup_test::UseWorld({{1, 0, 0, 800, 600, true, false}}, "H");
  EXPECT_FALSE(StartUp());
  EXPECT_EQ(Messages(), std::vector<std::string>{"No monitors found -- exiting application"});
  EXPECT_EQ(app_.quitCode, 1);
  EXPECT_TRUE(Globals::gSensor.IsNil());
  EXPECT_TRUE(Globals::gGamma.IsNil());
  EXPECT_EQ(Element(MainPrefsFile(), "exactSensor"), "<none>");
}

TEST_F(StartupTest, SensorChoiceAfterStartUp) {
  ASSERT_TRUE(StartUp());
  // Type 3 raises gExactSensor from 0 or 1 to 3 but leaves a 2 alone; type 5 opens Vomerix and
  // leaves the value as it was.
  struct Case {
    int64_t exactBefore;
    int64_t sensorType;
    const char* sensorClass;
    int64_t exactAfter;
  } byType[] = {{2, 3, "CTavrelH", 2}, {0, 3, "CTavrelH", 3}, {1, 3, "CTavrelH", 3}, {1, 5, "Vomerix", 1}};
  for (const Case& c : byType) {
    Globals::gExactSensor = c.exactBefore;
    Globals::OpenSensor(c.sensorType);
    EXPECT_EQ(Globals::gSensor.ClassName(), c.sensorClass);
    EXPECT_EQ(Globals::gExactSensor, c.exactAfter);
  }
  // Starting from 0 separates the two names: "TavrelX" leaves the 0, while "Tavrel X2" sets 2,
  // where type 3 would have set 3.
  Globals::gExactSensor = 0;
  Globals::OpenSensor(std::string("TavrelX"));
  EXPECT_EQ(Globals::gSensor.ClassName(), "Vomerix");
  EXPECT_EQ(Globals::gExactSensor, 0);
  Globals::OpenSensor(std::string("Tavrel X2"));
  EXPECT_EQ(Globals::gSensor.ClassName(), "CTavrelH");
  EXPECT_EQ(Globals::gExactSensor, 2);
  // A serial is put in place first so that its clearing by CloseSensor can be seen.
  Globals::gSensorSerial = "S1";
  Globals::CloseSensor();
  EXPECT_TRUE(Globals::gSensor.IsNil());
  EXPECT_EQ(Globals::gSensorSerial, "");
}

TEST_F(StartupTest, ProgramModeAndLineFeeds) {
  // Must come before LoadPreferences: the exception depends on there being no preferences object
  // yet.
  EXPECT_THROW(Utils::AppFlavor(), fw::NilObjectException);
  Globals::LoadPreferences();
  EXPECT_EQ(Utils::AppFlavor(), 2);  // the default
  // The new mode shows at the next call, without loading the preferences again.
  Globals::gNewPrefs->SetValue("programMode", int64_t{1});
  EXPECT_EQ(Utils::AppFlavor(), 1);
  // Zero and negative counts give an empty string instead of an error.
  for (int64_t n : {0, -3}) EXPECT_EQ(Globals::LineFeed(n), "");
  EXPECT_EQ(Globals::LineFeed(3), "\n\n\n");
}

}  // namespace
