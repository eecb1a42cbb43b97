// The pending error and the application and operating-system parts of the
// record, over a fixed clock and a fixed system-information root.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "fw/clock.h"
#include "report/ShareInfo.h"
#include "sysinfo/sysinfo.h"

namespace fs = std::filesystem;

namespace {

class ShareInfoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = fs::path(testing::TempDir()) /
           ("shareinfo-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(root);
    fs::create_directories(root);
    sysinfo::SetRootForTesting(root.string());
    ShareInfo::State() = {};
    record = doc.AppendChild(doc.CreateElement("Report"));
  }
  void TearDown() override {
    sysinfo::SetRootForTesting("");
    fw::SetClockSource(nullptr);
    fs::remove_all(root);
  }
  void Put(const std::string& path, const std::string& text) {
    fs::path p = root / path;
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
  }
  void Interface(const std::string& name, int index, int type, const std::string& address) {
    Put("sys/class/net/" + name + "/ifindex", std::to_string(index) + "\n");
    Put("sys/class/net/" + name + "/type", std::to_string(type) + "\n");
    if (!address.empty()) Put("sys/class/net/" + name + "/address", address + "\n");
  }
  fs::path root;
  fw::XmlDocument doc;
  fw::XmlNode record;
};

TEST_F(ShareInfoTest, SetErrorJoinsStacksOrMarksThemMissing) {
  ShareInfo::SetError(7, "boom", "App.UnhandledException", "NilObjectException", {}, {});
  EXPECT_TRUE(ShareInfo::State().mWasError);
  EXPECT_EQ(ShareInfo::State().mErrorStack, "-NoStackDump-");
  EXPECT_EQ(ShareInfo::State().mErrorRawStack, "-NoRawStackDump-");
  ShareInfo::SetError(8, "m", "CheckErrorDialog", "CheckErrorDialog", {"Sub A.B()", "Sub C.D()"}, {"A.B%%"});
  EXPECT_EQ(ShareInfo::State().mErrorStack, "Sub A.B()\nSub C.D()");
  EXPECT_EQ(ShareInfo::State().mErrorRawStack, "A.B%%");
}

TEST_F(ShareInfoTest, ErrorElementFromTheModuleState) {
  fw::SetClockSource(std::make_shared<fw::DrivenClock>(0, 1709647629.75));
  ShareInfo::SetError(-3, "a<b", "Where", "Type", {}, {"raw"});
  ShareInfo::AddError(doc, record);
  EXPECT_EQ(record.ToString(),
            "<Report><Error><Where>Where</Where><Date>1709647629</Date><Code>-3</Code><Message>a&lt;b</Message>"
            "<ExceptionType>Type</ExceptionType><Stack>-NoStackDump-</Stack><RawStack>raw</RawStack></Error></Report>");
}

TEST_F(ShareInfoTest, DatesAndApplication) {
  fw::SetClockSource(std::make_shared<fw::DrivenClock>(0, 1709647629.0));
  ShareInfo::AddDates(doc, record);
  ShareInfo::AddApplication(doc, record);
  EXPECT_EQ(record.Child(0).ToString(), "<Version>1.0</Version>");
  EXPECT_EQ(record.Child(1).ToString(), "<DateUnix>1709647629</DateUnix>");
  std::string dateText = record.Child(2).FirstChild().Value();
  ASSERT_EQ(dateText.size(), 19u) << dateText;
  for (size_t i : {4, 7}) EXPECT_EQ(dateText[i], '-');
  EXPECT_EQ(dateText[10], ' ');
  for (size_t i : {13, 16}) EXPECT_EQ(dateText[i], ':');
  EXPECT_EQ(record.Child(3).ToString(),
            "<Application><Name>Tavrel X2</Name><Version>6.5.0</Version><Language>ENU</Language></Application>");
}

TEST_F(ShareInfoTest, OperatingSystemAnswers) {
  Put("etc/debian_version", "12.5\n");
  Put("sys/class/dmi/id/product_name", "OptiPlex 7090\n");
  Interface("lo", 1, 772, "00:00:00:00:00:00");
  Interface("eth0", 2, 1, "00:1b:63:84:45:e6");
  ShareInfo::AddOS(doc, record, "");
  std::string admin = ShareInfo::GetAdministratorStatus() ? "True" : "False";
  EXPECT_EQ(record.ToString(),
            "<Report><OperatingSystem><Platform>Mac</Platform><Version> 12.5.0</Version><IsAdministrator>" + admin +
                "</IsAdministrator><MAC>001b638445e6</MAC><ProfilePath></ProfilePath><MacModel>OptiPlex 7090</MacModel>"
                "</OperatingSystem></Report>");
}

TEST_F(ShareInfoTest, MacAddressOfTheFirstInterfaceWithOne) {
  EXPECT_EQ(ShareInfo::MacAddressText(), "");
  Interface("lo", 1, 772, "00:00:00:00:00:00");
  Interface("tun0", 2, 65534, "");
  EXPECT_EQ(ShareInfo::MacAddressText(), "");
  Interface("wlan0", 4, 1, "aa:bb:cc:dd:ee:ff");
  Interface("eth0", 3, 1, "00:1b:63:84:45:e6");
  EXPECT_EQ(ShareInfo::MacAddressText(), "001b638445e6");
}

TEST(ShareInfoTexts, AdministratorGroupsAndMonitorTypes) {
  EXPECT_TRUE(ShareInfo::IsAdministratorGroup(80));
  EXPECT_TRUE(ShareInfo::IsAdministratorGroup(0));
  EXPECT_FALSE(ShareInfo::IsAdministratorGroup(20));
  struct Case {
    int64_t type;
    const char* text;
  } cases[] = {{0, "LCD"}, {1, "CRT"}, {2, "Projector"}, {3, "Laptop"}, {4, "Unknown (4)"}, {-1, "Unknown (-1)"}};
  for (const Case& c : cases) EXPECT_EQ(ShareInfo::MonitorTypeText(c.type), c.text);
}

}  // namespace
