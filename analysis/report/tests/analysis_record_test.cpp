// The analysis application's records: type, application, one "Monitor" per
// display, "Hardware", the result document last, and the shared folder.
#include <gtest/gtest.h>

#include <filesystem>

#include "analysis/globals.h"
#include "displayinfo/DisplayInfo.h"
#include "fw/clock.h"
#include "globals/Globals.h"
#include "records_env.h"
#include "report/ShareInfoRecord.h"
#include "report/ShareInfoStorage.h"
#include "reportlocal/ShareInfoLocal.h"

namespace {

// Direct children in document order, repeats included, so comparing the vector with an expected
// list checks order and count at once. Grandchildren are not listed.
std::vector<std::string> ChildNames(const fw::XmlNode& node) {
  std::vector<std::string> names;
  for (fw::XmlNode c = node.FirstChild(); !c.IsNull(); c = c.NextSibling()) names.push_back(c.Name());
  return names;
}

// The first child of that name wins and a later one of the same name is not reached. Without a
// match a default-constructed node comes back, which callers test with IsNull.
fw::XmlNode ChildNamed(const fw::XmlNode& node, const std::string& name) {
  for (fw::XmlNode c = node.FirstChild(); !c.IsNull(); c = c.NextSibling())
    if (c.Name() == name) return c;
  return {};
}

std::string TextAt(const fw::XmlNode& node, const std::vector<std::string>& path) {
  fw::XmlNode n = node;
  for (const std::string& name : path) n = ChildNamed(n, name);
  if (n.IsNull()) return "<none>";
  return n.FirstChild().IsNull() ? "" : n.FirstChild().Value();
}

class AnalysisRecord : public records_test::RecordsTest {
 protected:
  void SetUp() override {
    RecordsTest::SetUp();
    NewTracker();
    // The analysis code reads its own tracker in globals, not the one NewTracker fills, so the
    // tracker is handed over before the first display is taken from it.
    globals::gGammaTracker = Globals::gGammaTracker;
    globals::gGamma = globals::gGammaTracker.GetFirstGammaObject();
    for (int i = 0; i < 2; ++i) {
      DisplayInfo::AppendRecord(Display(i));
      DisplayInfo::SetValue(Display(i), "DisplayName", "Panel-" + std::to_string(i));
    }
    DisplayInfo::SetValue(globals::gGamma, "SensorSN", "SN123");
    DisplayInfo::SetValue(globals::gGamma, "SensorMode", "2");
    ShareInfoLocal::Install();
    ShareInfo::State() = {};
    // A driven clock stands in for the real one until TearDown passes nullptr.
    fw::SetClockSource(std::make_shared<fw::DrivenClock>(0, 1709647629.0));
  }
  void TearDown() override {
    // The local parts, the stored application part, the clock and both globals outlive a test
    // object, so they are put back here before the base class ends its own part.
    ShareInfo::SetLocalParts(nullptr);
    ShareInfo::Storage().mReportApplication.clear();
    fw::SetClockSource(nullptr);
    globals::gGamma = {};
    globals::gGammaTracker = {};
    RecordsTest::TearDown();
  }
};

// Spaces after the suffix go with it, a name without the suffix stays whole, and the suffix alone
// leaves an empty name.
TEST(AnalysisNames, TheMainApplicationsNameFromTheAnalysisName) {
  struct Case {
    const char *analysis, *main;
  } cases[] = {{"Tavrel X2 PXR", "Tavrel X2"}, {"Tavrel X2 PXR  ", "Tavrel X2"}, {"Tavrel X2", "Tavrel X2"},
               {"PXR", ""}};
  for (const Case& c : cases) EXPECT_EQ(globals::MainApplicationName(c.analysis), c.main) << c.analysis;
  EXPECT_EQ(globals::GetApplicationName(), "Tavrel X2");
}

// The record is asked for one display, so a single "Information" element stands in it although two
// displays are set up; "NumberOfMonitors" still counts both.
TEST_F(AnalysisRecord, TestRunRecordEndsWithTheResultDocument) {
  fw::XmlDocument result = fw::XmlDocument::Parse("<PXR id=\"7\"><Version>2</Version><DisplayName>Panel-0</DisplayName></PXR>");
  fw::XmlNode root = ShareInfo::CreateRecord(globals::gGamma, &result).DocumentElement();
  EXPECT_EQ(ChildNames(root), (std::vector<std::string>{"ReportType", "Version", "DateUnix", "DateText", "Application",
                                                        "OperatingSystem", "Information", "Hardware", "PXR"}));
  EXPECT_EQ(TextAt(root, {"ReportType"}), "ShareInfoPXR");
  EXPECT_EQ(TextAt(root, {"Application", "Name"}), "Tavrel X2");
  EXPECT_EQ(TextAt(root, {"Application", "Language"}), "ENU");
  EXPECT_EQ(ChildNames(ChildNamed(root, "Information")), std::vector<std::string>{"Monitor"});
  EXPECT_EQ(TextAt(root, {"Information", "Monitor", "SystemName"}), "Panel-0");
  EXPECT_EQ(TextAt(root, {"Hardware", "NumberOfMonitors"}), "2");
  EXPECT_EQ(TextAt(root, {"Hardware", "SensorSerialNumber"}), "SN123");
  EXPECT_EQ(TextAt(root, {"Hardware", "SensorMode"}), "2");
  // Compared as text, so the result's root must arrive with its id attribute and children
  // unchanged.
  EXPECT_EQ(ChildNamed(root, "PXR").ToString(), result.DocumentElement().ToString());
}

TEST_F(AnalysisRecord, ErrorRecordOfEveryDisplayEndsWithTheError) {
  // The error is stored before the record is made. With a default display object and no result
  // document, the record has one "Information" element for each of the two displays.
  ShareInfo::SetError(3, "", "App.UnhandledException", "NilObjectException", {}, {});
  fw::XmlNode root = ShareInfo::CreateRecord(plugins::Lumtra(), nullptr).DocumentElement();
  EXPECT_EQ(ChildNames(root), (std::vector<std::string>{"ReportType", "Version", "DateUnix", "DateText", "Application",
                                                        "OperatingSystem", "Information", "Information", "Hardware",
                                                        "Error"}));
  EXPECT_EQ(TextAt(root, {"ReportType"}), "ErrorReportPXR");
  EXPECT_EQ(TextAt(root, {"OperatingSystem", "ProfilePath"}), "");
}

TEST_F(AnalysisRecord, RecordsGoToTheMainApplicationsReportFolder) {
  ShareInfo::WriteFile(globals::gGamma, "PXR", nullptr);
  auto file = ShareInfo::FindXML();
  ASSERT_TRUE(file);
  EXPECT_EQ(file->Path(), dir_ + "/config/Morvaleen/Tavrel X2/ShareInfo/PXR.xml");
}

}  // namespace
