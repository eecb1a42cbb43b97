// How displays are named in their records: the record name a fill gives
// from the system's name and the identified make and model, and the user
// name that choosing a make and model gives; as tables, then through
// UpdateRecord and SetMakeModel on virtual displays.
#include <gtest/gtest.h>

#include "displayinfo/DisplayInfo.h"
#include "records_env.h"

namespace {

using records_test::RecordsTest;

// Fixes the rules by which a display gets its record name and its user name. The two tables call
// the pure naming functions directly; the fixture tests then check the same rules through
// UpdateRecord, which fills a record from the system, and through SetMakeModel, which stores a
// chosen make and model and writes the file. In both ways a generic system name yields to make and
// model, the position number at the end is kept, and a name the user chose stays.
TEST(RecordName, GenericNamesGiveWayToTheModel) {
  struct Case {
    const char* system;
    const char* make;
    const char* model;
    const char* name;
  } cases[] = {
      {"Color LCD-2", "Maker", "Maker M27", "Maker M27-2"},  // the model holds the make already
      {"color lcd-2", "MAKER", "maker M27", "maker M27-2"},
      {"Color LCD-2", "", "", "-2"},
      {"Generic PnP Monitor", "Maker", "M27", "Maker M27"},   // no sequence
      {"Generic PnP Monitor-3", "", "M27", "M27-3"},
      {"Plug and Play Monitor-A", "Maker", "M27", "Maker M27"},  // "A" is no sequence
      {"", "Maker", "M27", "Maker M27-1"},
      {"", "", "", "-1"},
      {"Maker M27-1", "maker", "M27", "Maker M27-1"},
      {"Panel-1", "Maker", "M27", "Maker Panel-1"},
      {"Panel-1", "", "M27", "Panel-1"},
  };
  // A generic name is replaced by make and model, keeping a numeric ending: "Generic PnP
  // Monitor-3" with model "M27" gives "M27-3". An empty name counts as position 1. Other names
  // stay and get the make in front unless they hold it already, compared without case.
  for (const Case& c : cases)
    EXPECT_EQ(DisplayInfo::NameFromSystemName(c.system, c.make, c.model), c.name)
        << c.system << " | " << c.make << " | " << c.model;
}

TEST(UserName, MakeAndModelReplaceANameTheUserDidNotChoose) {
  struct Case {
    const char* name;
    const char* user;
    const char* make;
    const char* model;
    // No value means that the user's name is to be left alone, which differs from a new name that
    // happens to be empty.
    std::optional<std::string> result;
  } cases[] = {
      {"Color LCD", "Color LCD", "Maker", "Maker M27", "Maker M27"},
      {"Color LCD-2", "Color LCD-2", "Maker", "Maker M27", "Maker M27-2"},
      {"Panel", "Panel", "Maker", "M27", "Maker M27"},
      {"Panel-1", "PANEL-1", "Maker", "M27", "Maker M27-1"},
      {"Panel-1", "-1", "Maker", "M27", "Maker M27-1"},
      {"Panel-2", "-2", "Maker", "M27", "Maker M27-2"},
      {"Panel-1", "", "Maker", "M27", "Maker M27-1"},
      {"Panel-1", "my Color LCD", "Maker", "M27", "Maker M27-1"},
      {"Panel-1", "Generic PnP Monitor", "Maker", "M27", "Maker M27-1"},
      {"Panel-1", "Color LCD", "", "", "Panel-1"},  // nothing to name it by: the record name
      {"Panel-1", "Panel-1", "", "M27", "M27-1"},   // no blank in front
      {"Panel-1", "Desk left", "Maker", "M27", std::nullopt},
      {"Panel-1", "-3", "Maker", "M27", std::nullopt},
  };
  // A user name counts as not chosen when it is empty, equals the record name in any case, is just
  // that name's number, or contains a generic name. The number comes from the record name:
  // "Panel-1" with user name "my Color LCD" gives "Maker M27-1". "-3" does not match "Panel-1" and
  // therefore stays.
  for (const Case& c : cases)
    EXPECT_EQ(DisplayInfo::UserNameForMakeModel(c.name, c.user, c.make, c.model), c.result)
        << c.name << " | " << c.user << " | " << c.make << " | " << c.model;
}

using NamingTest = RecordsTest;

// A built-in display the system knows as "Color LCD" and a monitor with a
// generic plug-and-play name.
constexpr const char* kGenericDisplays = R"({ "displays": [
  { "id": 1, "connector": "SIM-1", "main": true, "builtIn": true, "name": "Built-in Retina Display",
    "bounds": { "x": 0, "y": 0, "width": 1512, "height": 982 },
    "edid": { "vendor": "APP", "product": 41013, "serial": 1, "name": "Color LCD" } },
  { "id": 2, "connector": "SIM-2", "bounds": { "x": 1512, "y": 0, "width": 2560, "height": 1440 },
    "edid": { "vendor": "DEL", "product": 16547, "serial": 2, "name": "Generic PnP" }, "name": "DELL U2720Q" }
] })";

TEST_F(NamingTest, AFillNamesGenericDisplaysByMakeAndModel) {
  UseDisplays(kGenericDisplays);
  DisplayInfo::UpdateRecord(Display(0));
  DisplayInfo::UpdateRecord(Display(1));
  EXPECT_EQ(DisplayInfo::GetValue(Display(0), "DisplayName"), "Apple Built-in Display-1");
  // With no user name set before, the first fill gives it the record name.
  EXPECT_EQ(DisplayInfo::GetValue(Display(0), "DisplayNameUser"), "Apple Built-in Display-1");
  EXPECT_EQ(DisplayInfo::GetValue(Display(1), "DisplayName"), "DELL U2720Q-2") << "the make is in the model";

  // A name the user gave stays; the record name follows the system.
  DisplayInfo::SetValue(Display(1), "DisplayNameUser", "Desk right");
  // A wrong record name is planted so that the next fill can be seen to replace it.
  DisplayInfo::SetValue(Display(1), "DisplayName", "stale");
  DisplayInfo::UpdateRecord(Display(1));
  EXPECT_EQ(DisplayInfo::GetValue(Display(1), "DisplayName"), "DELL U2720Q-2");
  EXPECT_EQ(DisplayInfo::GetValue(Display(1), "DisplayNameUser"), "Desk right");
  EXPECT_TRUE(TakeMessages().empty());
}

TEST_F(NamingTest, ChoosingMakeAndModelRenamesUnlessTheUserNamedTheDisplay) {
  // Creates and binds the records; without them SetMakeModel would report and change nothing.
  StartUp();
  const plugins::Lumtra panel = Display(0), monitor = Display(1);
  DisplayInfo::SetMakeModel(panel, "Tavrel", "Tavrel Panel 14");
  EXPECT_EQ(DisplayInfo::GetValue(panel, "Manufacturer"), "Tavrel");
  EXPECT_EQ(DisplayInfo::GetValue(panel, "Model"), "Tavrel Panel 14");
  // The model holds the make already, so the name is the model plus the position from the record
  // name.
  EXPECT_EQ(DisplayInfo::GetValue(panel, "DisplayNameUser"), "Tavrel Panel 14-1");
  EXPECT_NE(FileText("studio_Tavrel Panel-1_Information.xml").find("<DisplayNameUser>Tavrel Panel 14-1<"),
            std::string::npos) << "written";

  // Set before make and model are chosen, since the choice is what must respect it.
  DisplayInfo::SetValue(monitor, "DisplayNameUser", "Desk left");
  DisplayInfo::SetMakeModel(monitor, "Maker", "M27");
  EXPECT_EQ(DisplayInfo::GetValue(monitor, "DisplayNameUser"), "Desk left");
  const std::string file = FileText("studio_Tavrel Sim 27-2_Information.xml");
  // Make and model are stored and written even when the user name stays.
  EXPECT_NE(file.find("<Manufacturer>Maker</Manufacturer><Model>M27</Model>"), std::string::npos) << file;
  EXPECT_NE(file.find("<DisplayNameUser>Desk left<"), std::string::npos) << file;
  EXPECT_TRUE(TakeMessages().empty());
}

TEST_F(NamingTest, ChoosingMakeAndModelForAnUnboundDisplayChangesNothing) {
  // After this the displays are bound to no record.
  NewTracker();
  DisplayInfo::SetMakeModel(Display(0), "Maker", "M27");
  const std::vector<Shown> shown = TakeMessages();
  // Fatal, because back() below must not be called on an empty vector.
  ASSERT_FALSE(shown.empty());
  // Stops before the last message: the failed SetValue calls report first, and the attempt to
  // write reports at the end.
  for (size_t i = 0; i + 1 < shown.size(); ++i)
    EXPECT_EQ(shown[i].text.rfind("DisplayInfo.SetValue( ", 0), 0u) << shown[i].text;
  EXPECT_EQ(shown.back().text, "DisplayInfo.WriteRecord--gamma.mDI_Index equals -1");
  // A failed SetValue does not create a record on its own.
  EXPECT_EQ(DisplayInfo::NumRecords(), 0);
  EXPECT_TRUE(FileNames().empty());
}

}  // namespace
