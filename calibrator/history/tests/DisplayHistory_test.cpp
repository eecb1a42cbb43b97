// The record a history file gets: ramp levels, colour texts, the children of
// a record in their order, and the names of the folder and the file.
#include "history/DisplayHistory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fw/exceptions.h"
#include "fw/xml.h"
#include "globals/Globals.h"
#include "history_env.h"
#include "prefs/Utils.h"
#include "sysinfo/sysinfo.h"

namespace {

using history_test::HistoryTest;
using plugins::XYZColor;

std::vector<std::string> ChildNames(const fw::XmlNode& node) {
  std::vector<std::string> names;
  for (fw::XmlNode c = node.FirstChild(); !c.IsNull(); c = c.NextSibling()) names.push_back(c.Name());
  return names;
}

// An element without content has no text node, so its text is "" and Value is not called on a null
// node.
std::string TextOf(const fw::XmlNode& element) {
  return element.FirstChild().IsNull() ? "" : element.FirstChild().Value();
}

struct RampCase {
  // The index of the last measured entry, not a count: 15 stands for the 16 entries 0 to 15.
  int64_t last;
  std::vector<int> levels;  // empty: no entries
};

class RampLevels : public ::testing::TestWithParam<RampCase> {};

TEST_P(RampLevels, EntriesAreNamedByTheLevelTheyWereMeasuredAt) {
  const RampCase& c = GetParam();
  // The ramp has 300 entries, more than any case uses, so the surplus must be ignored. Each X
  // equals its own index, so the text of entry i shows that it came from ramp[i], for example
  // "3.000000;0.000000;0.000000" for the fourth.
  std::vector<XYZColor> ramp(300);
  for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = {double(i), 0, 0};
  fw::XmlDocument doc;
  fw::XmlNode record = doc.AppendChild(doc.CreateElement("Record"));
  DisplayHistory::WriteRamp(doc, record, "WhiRamp", c.last, ramp);
  ASSERT_EQ(record.ChildCount(), 1u);
  fw::XmlNode element = record.FirstChild();
  EXPECT_EQ(element.Name(), "WhiRamp");
  std::vector<std::string> expected;
  // The entry's prefix is the first letter of the ramp's name: "WhiRamp" gives W15, W31 and so on.
  for (int level : c.levels) expected.push_back("W" + std::to_string(level));
  EXPECT_EQ(ChildNames(element), expected);
  for (size_t i = 0; i < element.ChildCount(); ++i)
    EXPECT_EQ(TextOf(element.Child(i)), std::to_string(i) + ".000000;0.000000;0.000000");
}

std::vector<int> Every(int first, int step, int count) {
  std::vector<int> v;
  for (int i = 0; i < count; ++i) v.push_back(first + i * step);
  return v;
}

// Where 256 divides evenly, entry i lies at (i + 1) * 256 / (last + 1) - 1: last 15 gives 15, 31
// up to 255, and last 255 gives 0 to 255. Last 16 goes in steps of 15 and last 8 in steps of 28 or
// 29, both ending at 254, so their levels are listed by hand. Last 0 and -1 give an element
// without entries.
INSTANTIATE_TEST_SUITE_P(
    Levels, RampLevels,
    ::testing::Values(RampCase{15, Every(15, 16, 16)}, RampCase{7, Every(31, 32, 8)},
                      RampCase{16, {14, 29, 44, 59, 74, 89, 104, 119, 134, 149, 164, 179, 194, 209, 224, 239, 254}},
                      RampCase{8, {27, 55, 83, 112, 140, 169, 197, 226, 254}}, RampCase{1, {127, 255}},
                      RampCase{255, Every(0, 1, 256)}, RampCase{0, {}}, RampCase{-1, {}}),
    [](const auto& info) {
      // gtest allows only letters, digits and underscores in these names, so the minus sign is
      // spelled out.
      return info.param.last < 0 ? "last_minus" + std::to_string(-info.param.last)
                                 : "last" + std::to_string(info.param.last);
    });

// Fifteen entries have the indexes 0 to 14, so a last index of 15 asks for one more than there is.
// The call must throw and not write a shortened ramp.
TEST(DisplayHistory, ARampShorterThanItsLastIndexIsRefused) {
  std::vector<XYZColor> ramp(15);
  fw::XmlDocument doc;
  fw::XmlNode record = doc.AppendChild(doc.CreateElement("Record"));
  EXPECT_THROW(DisplayHistory::WriteRamp(doc, record, "GrnRamp", 15, ramp), fw::OutOfBoundsException);
}

TEST(DisplayHistory, ColourTexts) {
  // Each number has six decimals whatever its size, and is rounded, not cut: 0.0000016 becomes
  // 0.000002 and 2.9999996 becomes 3.000000.
  struct Case {
    XYZColor color;
    const char* text;
  } cases[] = {
      {{0.5, 1, 0.1}, "0.500000;1.000000;0.100000"},
      {{-0.25, -1, -12.3456789}, "-0.250000;-1.000000;-12.345679"},
      {{123456789.125, 0, 1e-6}, "123456789.125000;0.000000;0.000001"},
      {{0.0000016, 2.9999996, 100}, "0.000002;3.000000;100.000000"},
  };
  for (const Case& c : cases) EXPECT_EQ(DisplayHistory::XYZ2Str(c.color), c.text);
}

TEST(DisplayHistory, FileNames) {
  // Characters a file name may not hold are dropped, not replaced, and so are control characters;
  // a byte that is no UTF-8 becomes U+FFFD, the bytes EF BF BD. The literals are split before
  // "dio" because d is a hex digit and would otherwise be read as part of the escape.
  struct Case {
    const char* host;
    std::string display;
    std::string file;
  } cases[] = {
      {"studio", "Tavrel Sim 24-1", "studio_Tavrel Sim 24-1_History.xml"},
      {"my:host/name", "Tavrel Sim 24-1", "myhostname_Tavrel Sim 24-1_History.xml"},
      // A name made only of removed characters leaves the display part empty.
      {"studio", "\\/:*?\"<>|", "studio__History.xml"},
      {"studio", "Bad\x01Name\x7F", "studio_BadName_History.xml"},
      {"stu\xFF" "dio", "Écran-2", "stu\xEF\xBF\xBD" "dio_Écran-2_History.xml"},
  };
  for (const Case& c : cases) EXPECT_EQ(DisplayHistory::HistoryFileName(c.host, c.display), c.file) << c.host;
  EXPECT_EQ(DisplayHistory::ComputerPart("my:host/name"), "myhostname");

  // A long name keeps within 255 bytes, cut at a character boundary.
  std::string longName;
  // Each é takes two bytes, 400 in all. "studio_" and "_History.xml" take 7 + 12 = 19 of the 255,
  // leaving 236 bytes, or 118 whole characters. The lower bound of 254 allows for the one byte
  // that a cut between characters may cost.
  for (int i = 0; i < 200; ++i) longName += "é";
  const std::string name = DisplayHistory::HistoryFileName("studio", longName);
  EXPECT_LE(name.size(), 255u);
  EXPECT_GE(name.size(), 254u);
  EXPECT_TRUE(name.starts_with("studio_é"));
  EXPECT_TRUE(name.ends_with("é_History.xml"));
}

TEST(DisplayHistory, FolderFollowsTheProcessor) {
  // An arch of aarch64 alone does not choose the ARM folder: both such cases have a device tree,
  // and only the first one's list leads to "DisplayHistory_ARM". The lists hold zero bytes between
  // their entries, so the strings are built with an explicit length; without it they would end at
  // the first zero.
  struct Case {
    const char* arch;
    std::string compatible;  // "" = no device tree
    const char* folder;
  } cases[] = {
      {"x86_64", "", "DisplayHistory"},
      {"aarch64", std::string("apple,j314s\0apple,t6000\0apple,arm-platform\0", 44), "DisplayHistory_ARM"},
      {"aarch64", std::string("raspberrypi,4-model-b\0brcm,bcm2711\0", 35), "DisplayHistory"},
  };
  // The process id in the name keeps test processes that run at the same time out of each other's
  // folders.
  const auto root = std::filesystem::temp_directory_path() / ("history-sysinfo-" + std::to_string(getpid()));
  for (const Case& c : cases) {
    // Clears the tree of the previous case, so that a device tree written there cannot affect the
    // next one.
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "proc/sys/kernel");
    std::ofstream(root / "proc/sys/kernel/arch") << c.arch << "\n";
    if (!c.compatible.empty()) {
      std::filesystem::create_directories(root / "proc/device-tree");
      std::ofstream(root / "proc/device-tree/compatible", std::ios::binary) << c.compatible;
    }
    sysinfo::SetRootForTesting(root.string());
    EXPECT_EQ(DisplayHistory::HistoryFolderName(), c.folder) << c.arch << " " << c.compatible.size();
    // Puts the root back in every round. EXPECT_EQ above does not return on failure, so this line
    // is reached even when a case fails.
    sysinfo::SetRootForTesting("");
  }
  std::filesystem::remove_all(root);
}

// --- a record of the virtual display ---------------------------------------------------

struct RecordCase {
  int64_t process;
  int64_t luminanceMode;
  const char* visualOrMeasured;
};

// HistoryTest is a fixture without parameters, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second test base class.
class RecordChildren : public HistoryTest, public ::testing::WithParamInterface<RecordCase> {};

TEST_P(RecordChildren, ThirtyTwoChildrenInTheirOrder) {
  const RecordCase& c = GetParam();
  // Set before CreateRecord because the record takes the mode from the global display object: mode
  // 0 is written as VisualOrMeasured "1", mode 1 as "2".
  Globals::gGamma.Set(plugins::LumtraProperty::mLuminanceMode, c.luminanceMode);
  fw::XmlDocument doc;
  // Red, green and blue are passed with last index 0 and white with 15, so only the white ramp
  // gets entries.
  DisplayHistory::CreateRecord(doc, c.process, Colour(100), Colour(101), Colour(102), Colour(103), Colour(104), 0,
                               ramp_, 0, ramp_, 0, ramp_, 15, ramp_);
  fw::XmlNode root = doc.DocumentElement();
  EXPECT_EQ(root.Name(), "DisplayHistory");
  EXPECT_EQ(root.GetAttribute("DisplayName"), history_test::kDisplayName);
  ASSERT_EQ(root.ChildCount(), 1u);
  fw::XmlNode record = root.FirstChild();
  EXPECT_EQ(record.Name(), "Record");
  EXPECT_EQ(record.AttributeCount(), 1u);

  const std::vector<std::string> names = {
      "Version",      "DateCreated",        "TimeCreated",        "SerialNumber",      "Manufacturer",
      "ModelName",    "DisplayName",        "ComputerName",       "DisplayType",       "DisplayTechnology",
      "BacklightTechnology", "ApplicationID", "ApplicationVersion", "Platform",          "Process",
      "VisualOrMeasured", "SensorType",     "SensorVersion",      "SensorSerialNumber", "Black",
      "White",        "Red",                "Green",              "Blue",              "RedCount",
      "GrnCount",     "BluCount",           "WhiCount",           "RedRamp",           "GrnRamp",
      "BluRamp",      "WhiRamp"};
  // Must stop the test on a difference, because the numeric positions used below, such as 28 for
  // RedRamp and 31 for WhiRamp, rely on this order.
  ASSERT_EQ(ChildNames(record), names);
  auto text = [&](const std::string& name) {
    for (size_t i = 0; i < record.ChildCount(); ++i)
      if (record.Child(i).Name() == name) return TextOf(record.Child(i));
    // A missing element gives "?", which differs from the "" of an element that is there but
    // empty.
    return std::string("?");
  };
  for (size_t i = 0; i < 28; ++i) EXPECT_EQ(record.Child(i).AttributeCount(), 0u) << names[i];
  EXPECT_EQ(text("Version"), "3");
  // The attribute repeats the two date elements joined by one space, so all three must come from
  // the same moment and the same format.
  EXPECT_EQ(record.GetAttribute("DateTime"), text("DateCreated") + " " + text("TimeCreated"));
  EXPECT_FALSE(text("DateCreated").empty());
  EXPECT_EQ(text("ComputerName"), DisplayHistory::ComputerPart(Utils::GetComputerName()));
  EXPECT_EQ(text("ApplicationID"), "Tavrel X2");
  EXPECT_EQ(text("ApplicationVersion"), "Tavrel X2 6.5");
  EXPECT_EQ(text("Platform"), "1");
  EXPECT_EQ(text("Process"), std::to_string(c.process));
  EXPECT_EQ(text("VisualOrMeasured"), c.visualOrMeasured);
  EXPECT_EQ(text("SensorType"), "3");
  EXPECT_EQ(text("SensorVersion"), "sw 1.0/hw H100");
  EXPECT_EQ(text("SensorSerialNumber"), history_test::kSensorSerial);
  EXPECT_EQ(Globals::gSensorSerial, history_test::kSensorSerial);
  // The texts fit n + 0.5, 2n + 1 and 3n + 0.1 for Colour(n): 100 gives 100.5, 201 and 300.1.
  // Values that differ in each place would expose swapped colours or components.
  EXPECT_EQ(text("Black"), "100.500000;201.000000;300.100000");
  EXPECT_EQ(text("Blue"), "104.500000;209.000000;312.100000");
  // A count is the last index plus one. An unmeasured ramp with last index 0 is therefore counted
  // as 1 although its element has no entries, and a reader cannot take the count for the number of
  // children.
  EXPECT_EQ(text("RedCount"), "1");
  EXPECT_EQ(text("WhiCount"), "16");
  EXPECT_EQ(record.Child(28).ChildCount(), 0u);
  EXPECT_EQ(record.Child(31).ChildCount(), 16u);
  EXPECT_EQ(record.Child(31).Child(15).Name(), "W255");
  EXPECT_EQ(TextOf(record.Child(31).Child(15)), "15.500000;31.000000;45.100000");
}

INSTANTIATE_TEST_SUITE_P(Processes, RecordChildren,
                         ::testing::Values(RecordCase{1, 0, "1"}, RecordCase{3, 1, "2"}, RecordCase{4, 0, "1"}),
                         [](const auto& info) { return "process" + std::to_string(info.param.process); });

TEST_F(HistoryTest, AllFourRampsOfAGreyBalancedCalibration) {
  fw::XmlDocument doc;
  DisplayHistory::CreateRecord(doc, 1, Colour(0), Colour(1), Colour(2), Colour(3), Colour(4), 15, ramp_, 15, ramp_,
                               15, ramp_, 15, ramp_);
  fw::XmlNode record = doc.DocumentElement().FirstChild();
  const char* ramps[] = {"R", "G", "B", "W"};
  for (int r = 0; r < 4; ++r) {
    // The ramps are children 28 to 31 and their counts 24 to 27, both in the order red, green,
    // blue, white, so one index r serves both.
    fw::XmlNode ramp = record.Child(28 + r);
    ASSERT_EQ(ramp.ChildCount(), 16u);
    EXPECT_EQ(ramp.Child(0).Name(), std::string(ramps[r]) + "15");
    EXPECT_EQ(ramp.Child(15).Name(), std::string(ramps[r]) + "255");
    EXPECT_EQ(TextOf(record.Child(24 + r)), "16");
  }
}

TEST_F(HistoryTest, WithoutTheDisplayOrColorimeterObjectNoRecordIsBuilt) {
  fw::XmlDocument doc;
  plugins::Lumtra gamma = Globals::gGamma;
  Globals::gGamma = plugins::Lumtra();
  EXPECT_THROW(DisplayHistory::CreateRecord(doc, 1, {}, {}, {}, {}, {}, 0, {}, 0, {}, 0, {}, 0, {}),
               fw::NilObjectException);
  // The display is put back before the colorimeter is taken away, so the second exception can only
  // come from the missing colorimeter.
  Globals::gGamma = gamma;
  Globals::gSensor = plugins::Vomerix();
  EXPECT_THROW(DisplayHistory::CreateRecord(doc, 1, {}, {}, {}, {}, {}, 0, {}, 0, {}, 0, {}, 0, {}),
               fw::NilObjectException);
}

}  // namespace
