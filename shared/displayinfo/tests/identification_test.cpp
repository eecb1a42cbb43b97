// Display identification: the text rules as tables over report texts, and
// the same rules over the machine's own facts (virtual displays, a fixture
// machine under sysinfo's test root).
#include "displayinfo/DisplayIdentification.h"

#include <gtest/gtest.h>

#include "displayinfo/DisplayInfo.h"
#include "records_env.h"

namespace {

using DisplayIdentification::ActiveDisplay;
using DisplayIdentification::Screen;
using records_test::RecordsTest;

// These are vendor numbers as an ActiveDisplay carries them; MakeModelFromLists turns them into
// the makes "Apple" and "Dell".
constexpr int64_t kApple = 0x0610, kDell = 0x10AC;

TEST(BuiltInDisplayName, OnlyTheRetinaNameIsReplaced) {
  // The whole name has to match, in any case, so the Liquid Retina XDR name stays as it is. The
  // model then decides the replacement: one beginning with "iMac", again in any case, gives
  // "iMac", another gives "Built-in Display".
  struct Case {
    const char* name;
    const char* model;
    const char* result;
  } cases[] = {
      {"Built-in Retina Display", "MacBookPro18,3", "Built-in Display"},
      {"built-in RETINA display", "MacBookPro18,3", "Built-in Display"},
      {"Built-in Retina Display", "iMac21,1", "iMac"},
      {"Built-in Retina Display", "IMAC24,1", "iMac"},
      {"Built-in Liquid Retina XDR Display", "MacBookPro18,3", "Built-in Liquid Retina XDR Display"},
      {"Studio Display", "Mac14,6", "Studio Display"},
      {"Pro Display XDR", "Mac14,6", "Pro Display XDR"},
      {"", "iMac21,1", ""},
  };
  for (const Case& c : cases) {
    // The name is both input and result, so each row works on a copy of its own.
    std::string name = c.name;
    DisplayIdentification::GetFinalEnglishMacDisplayName(name, c.model);
    EXPECT_EQ(name, c.result) << c.name << " on " << c.model;
  }
}

TEST(MakeAndModel, TheFirstActiveDisplayAndTheLastScreenOfTheId) {
  // Id 7 stands twice in both lists with differing data, so make and model show which entry each
  // was taken from: Apple from the second display entry, "Second screen" from the third screen.
  const std::vector<ActiveDisplay> displays = {{5, kDell}, {7, kApple}, {7, kDell}};
  const std::vector<Screen> screens = {{7, "Built-in Retina Display"}, {5, "DELL U2720Q"}, {7, "Second screen"}};
  struct Case {
    int64_t id;
    int64_t result;
    const char* make;
    const char* model;
  } cases[] = {
      {5, 0, "Dell", "DELL U2720Q"},
      {7, 0, "Apple", "Second screen"},  // the first display of the id, the later screen
      {9, -1, "", ""},
  };
  for (const Case& c : cases) {
    // The old texts show that a failed look-up empties both results instead of leaving the
    // caller's values in place.
    std::string make = "old", model = "old";
    EXPECT_EQ(DisplayIdentification::MakeModelFromLists(displays, screens, c.id, "MacBookPro18,3", make, model),
              c.result) << c.id;
    EXPECT_EQ(make, c.make) << c.id;
    EXPECT_EQ(model, c.model) << c.id;
  }
  std::string make, model;
  // The screen's name goes through the built-in display rule with the given model, so the result
  // is "iMac" and not the Retina name.
  EXPECT_EQ(DisplayIdentification::MakeModelFromLists({{3, kApple}}, {{3, "Built-in Retina Display"}}, 3, "iMac21,1",
                                                      make, model), 0);
  EXPECT_EQ(make + " / " + model, "Apple / iMac");
  // An id must be in both lists. The vendor is known here, yet the make comes back empty too, so a
  // caller never gets half an answer.
  EXPECT_EQ(DisplayIdentification::MakeModelFromLists({{3, kApple}}, {{4, "Elsewhere"}}, 3, "", make, model), -1)
      << "a display without a screen";
  EXPECT_EQ(make + model, "");
}

TEST(DisplaySerial, TheSerialUnderTheDisplaysHeading) {
  // "Maker M27:" opens the section. "Panel: Color LCD:" has a colon inside and does not close it,
  // so the second serial replaces ABC123.
  const std::string report =
      "Graphics/Displays:\n\n    Apple M1 Pro:\n\n      Displays:\n        Maker M27:\n"
      "          Resolution: 2560 x 1440\n          Display Serial Number: ABC123  \n"
      "        Panel: Color LCD:\n          Display Serial Number: after-a-non-heading\n";
  // Case and outer blanks are ignored, and it is enough that the name contains the heading, as
  // with "Maker M27 (2)", or the heading the name, as with "M27". The empty name is part of any
  // heading, yet it must find nothing.
  struct Case {
    const char* name;
    const char* serial;
  } cases[] = {
      {"Maker M27", "after-a-non-heading"},  // "Panel: Color LCD:" is no heading: still Maker M27's
      {"  maker m27 ", "after-a-non-heading"},
      {"Maker M27 (2)", "after-a-non-heading"},
      {"M27", "after-a-non-heading"},
      {"", ""},
      {"Other", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(DisplayIdentification::DisplaySerialFromReport(report, c.name), c.serial) << c.name;

  // "Graphics/Displays:" does not end the section above it, so the second serial still counts for
  // Maker M27. "Maker M27 left" contains the wanted name and matches as well, so its serial,
  // coming later, is the one returned.
  const std::string two =
      "Displays:\n  Maker M27:\n    Display Serial Number: first\nGraphics/Displays:\n"
      "    Display Serial Number: still under Maker M27\n  Maker M27 left:\n    Display Serial Number: last\n";
  EXPECT_EQ(DisplayIdentification::DisplaySerialFromReport(two, "Maker M27"), "last") << "the serial printed last";
  // A serial line with nothing after its colon gives an empty result, the same as no serial at
  // all.
  EXPECT_EQ(DisplayIdentification::DisplaySerialFromReport("Maker M27:\nDisplay Serial Number:\n", "Maker M27"), "");
}

TEST(SystemHardware, ItemsInOrderAndOnlyThoseKnown) {
  const std::string hardware =
      "Hardware:\n    Model Name: MacBook Pro\n    Model Identifier: MacBookPro18,3\n    Chip: Apple M1 Pro\n"
      "    Memory: 16 GB\n    Serial Number (system): C02XYZ\n";
  struct Case {
    // No value means that the report could not be had, which is not the same as a report lacking
    // an item. A quoted product name, trimmed, takes the place of model name and identifier;
    // without one the result is "name (identifier)", or whichever of the two exists. "16 GB" loses
    // its blank, and an empty "Chip:" is left out together with its comma.
    std::optional<std::string> registry, hardware;
    const char* result;
  } cases[] = {
      {"  \"product-name\" = <\" MacBook Pro (14-inch, 2021) \">", hardware,
       "MacBook Pro (14-inch, 2021), Apple M1 Pro, 16GB, SN C02XYZ"},
      {std::nullopt, hardware, "MacBook Pro (MacBookPro18,3), Apple M1 Pro, 16GB, SN C02XYZ"},
      {"\"product-name\" = <no quotes>", "Model Identifier: Mac14,6\n", "Mac14,6"},
      {std::nullopt, "Model Name: MacBook Air\nChip:\n", "MacBook Air"},
      {"\"product-name\" = <\"Mac Studio\">", std::nullopt, "Mac Studio"},
      {std::nullopt, std::nullopt, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DisplayIdentification::SystemHardwareFromReports(c.registry, c.hardware), c.result)
        << c.registry.value_or("<failed>") << " | " << c.hardware.value_or("<failed>");
}

TEST(DisplayNames, AShortLastPartIsDropped) {
  // Only the part after the last "-" is looked at, and it goes when it is at most three long, even
  // if empty: "Panel-123" is cut and "Panel-2024" is kept. This takes off the position that
  // SystemDisplayName adds, but also any other ending that short.
  struct Case {
    const char* name;
    const char* result;
  } cases[] = {{"Panel-1", "Panel"}, {"Panel-123", "Panel"}, {"Panel-", "Panel"}, {"Panel-2024", "Panel-2024"},
               {"Panel", "Panel"},   {"A-B-12", "A-B"},     {"Dell-é1", "Dell"}};
  for (const Case& c : cases) EXPECT_EQ(DisplayIdentification::WithoutShortSuffix(c.name), c.result) << c.name;
  EXPECT_EQ(DisplayIdentification::GetMonitorDeviceID(2), "");
}

using IdentificationTest = RecordsTest;

TEST_F(IdentificationTest, TheMachinesOwnDisplaysAndHardware) {
  // Display 1 has differing screen and EDID names and a serial text, display 2 has neither, so the
  // checks below can tell the sources apart.
  UseDisplays(R"({ "displays": [
    { "id": 1, "connector": "SIM-1", "main": true, "builtIn": true, "name": "Built-in Retina Display",
      "bounds": { "x": 0, "y": 0, "width": 1512, "height": 982 },
      "edid": { "vendor": "APP", "product": 41013, "serial": 1, "name": "Color LCD", "serialText": "PANEL-0001" } },
    { "id": 2, "connector": "SIM-2", "bounds": { "x": 1512, "y": 0, "width": 2560, "height": 1440 },
      "edid": { "vendor": "DEL", "product": 16547, "serial": 2, "name": "DELL U2720Q" } }
  ] })");
  std::string make, model;
  EXPECT_EQ(DisplayIdentification::GetMonitorMakeModelUsingBetterDisplayID(1, make, model), 0);
  // The model comes from the screen's name after the built-in display rule, not from the EDID name
  // "Color LCD".
  EXPECT_EQ(make + " / " + model, "Apple / Built-in Display");
  EXPECT_EQ(DisplayIdentification::GetMonitorMakeModelUsingBetterDisplayID(2, make, model), 0);
  EXPECT_EQ(make + " / " + model, "Dell / DELL U2720Q");
  EXPECT_EQ(DisplayIdentification::GetMonitorMakeModelUsingBetterDisplayID(3, make, model), -1);
  // The serial is found under the screen's name as the system reports it, before the built-in
  // display rule renames it.
  EXPECT_EQ(DisplayIdentification::GetMacDisplaySerial("Built-in Retina Display"), "PANEL-0001");
  EXPECT_EQ(DisplayIdentification::GetMacDisplaySerial("DELL U2720Q"), "") << "no serial descriptor";

  // The fixture machine: "Tavrel Test Machine", plus a processor, memory and serial.
  EXPECT_EQ(DisplayIdentification::GetMacSystemHardware(), "Tavrel Test Machine");
  // With only the product name present the text above had one item; each file added from here on
  // supplies one more.
  PutSystemFile("proc/cpuinfo", "processor\t: 0\nmodel name\t: Test CPU 8-Core\n");
  PutSystemFile("proc/meminfo", "MemTotal:       16314884 kB\n");
  PutSystemFile("sys/class/dmi/id/product_serial", "TVR-0042\n");
  // 16314884 kB divided by 1048576 is about 15.56 and shows as 16GB, so the size is not simply cut
  // to whole units.
  EXPECT_EQ(DisplayIdentification::GetMacSystemHardware(), "Tavrel Test Machine, Test CPU 8-Core, 16GB, SN TVR-0042");
}

TEST_F(IdentificationTest, TheNamesAndIdOfACalibrationObject) {
  StartUp();
  std::string name = "old", userName = "old";
  uint32_t id = 99;
  // A nil object must clear all three results, which is why they start out with values that would
  // be noticed.
  DisplayIdentification::GetDisplayNameAndIDConvoluted(plugins::Lumtra(), name, userName, id);
  EXPECT_EQ(name + userName, "");
  EXPECT_EQ(id, 0u);

  const plugins::Lumtra panel = Display(0);
  // StartUp has bound the display to a record, so the user's name is stored there and can be found
  // through the object's index.
  DisplayInfo::SetValue(panel, "DisplayNameUser", "Desk left");
  DisplayIdentification::GetDisplayNameAndIDConvoluted(panel, name, userName, id);
  // The system's name is "Tavrel Panel-1"; the short position suffix has been dropped.
  EXPECT_EQ(name, "Tavrel Panel");
  EXPECT_EQ(userName, "Desk left");
  EXPECT_EQ(id, panel.GetMonitorHandle());

  // The record with "Desk left" stays in the store, but without an index the object no longer
  // leads to it, so the user name falls back to the display's own.
  panel.Set(plugins::LumtraProperty::mDI_Index, -1);
  DisplayIdentification::GetDisplayNameAndIDConvoluted(panel, name, userName, id);
  EXPECT_EQ(userName, "Tavrel Panel") << "an unbound display: its name";
}

}  // namespace
