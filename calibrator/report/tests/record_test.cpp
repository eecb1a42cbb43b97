// Whole records of the main application after its start-up, written and
// sent to a server the test runs on 127.0.0.1, and the error window's
// report hand-offs.
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <functional>
#include <new>
#include <fstream>

#include "fw/clock.h"
#include "fw/events.h"
#include "fw/http.h"
#include "fw/xml.h"
#include "fw/ui_testing.h"
#include "displayinfo/DisplayInfo.h"
#include "globals/DisplayErrorDial.h"
#include "globals/ErrorDisplay.h"
#include "globals/Globals.h"
#include "icc_env.h"
#include "online_test/LocalHTTPServer.h"
#include "prefs/Utils.h"
#include "prefs/XmlPreferences.h"
#include "records_env.h"
#include "report/ShareInfoRecord.h"
#include "report/ShareInfoStorage.h"
#include "report_test/upload_reading.h"
#include "reportlocal/ShareInfoLocal.h"
#include "settings/Settings.h"

namespace {

std::vector<std::string> ChildNames(const fw::XmlNode& node) {
  std::vector<std::string> names;
  for (fw::XmlNode c = node.FirstChild(); !c.IsNull(); c = c.NextSibling()) names.push_back(c.Name());
  return names;
}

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

// Starts the application on two displays and points its report service at a server inside the
// test. Settings, clock, report sender and record parts are shared by the whole process, so
// TearDown has to undo each of them.
class MainRecord : public records_test::RecordsTest {
 protected:
  void SetUp() override {
    RecordsTest::SetUp();
    // These system files are in place before StartUp, so whatever reads them from then on finds
    // known values. The first test expects them back as version 12.5.0 and as the address without
    // its colons.
    PutSystemFile("etc/debian_version", "12.5\n");
    PutSystemFile("sys/class/net/eth0/ifindex", "2\n");
    PutSystemFile("sys/class/net/eth0/type", "1\n");
    PutSystemFile("sys/class/net/eth0/address", "00:1b:63:84:45:e6\n");
    StartUp();
    // Every display has a current profile, as after a calibration.
    for (int i = 0; i < 2; ++i)
      icc_test::Install(icc_test::NamedDisplayProfile("Studio " + std::to_string(i)), Display(i).GetMonitorHandle(),
                        "Studio" + std::to_string(i) + ".icc");
    ShareInfoLocal::Install();
    // The pending error and the name of the last record outlive a test, so both are cleared before
    // a new one begins.
    ShareInfo::State() = {};
    ShareInfo::Storage().mXmlFilename.clear();
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // when UseFile is called on the next line.
    std::ofstream(dir_ + "/settings.json") << R"({"reportService": ")" << server_.Base() << R"("})";
    settings::UseFile(dir_ + "/settings.json");
    fw::AllowPlainHTTP(server_.Base());
    // The answer is padded with blanks on purpose: the tests expect the bare address back.
    server_.Script("/errorreport/", online_test::Answer{200, "  https://help/x  "});
    server_.Script("/shareinfo/", online_test::Answer{200, ""});
    // Fixes the wall clock, so DateUnix in a record can be compared exactly.
    fw::SetClockSource(std::make_shared<fw::DrivenClock>(0, 1709647629.0));
  }
  void TearDown() override {
    // An error window that no test step dealt with counts as a failure.
    for (auto& e : fw::testing::TakeModalErrors()) ADD_FAILURE() << e;
    // Uploads are finished off before the parts, the clock and the permission for plain HTTP are
    // taken away.
    ShareInfo::CleanUpThreads();
    DisplayErrorDial::SetReportSender(nullptr);
    ShareInfo::SetLocalParts(nullptr);
    fw::SetClockSource(nullptr);
    fw::ClearPlainHTTPAllowances();
    settings::UseFile("");
    RecordsTest::TearDown();
  }
  // The records the server received, unpacked.
  std::vector<std::pair<std::string, fw::XmlDocument>> Received() const {
    std::vector<std::pair<std::string, fw::XmlDocument>> out;
    for (const auto& r : server_.Requests()) {
      auto parts = report_test::Parts(r);
      // An upload should be one part that holds an archive with one entry. Anything else becomes
      // an empty document, so the test fails on a missing text and does not read past the end of a
      // list.
      auto entries = parts.size() == 1 ? report_test::ReadZip(parts[0].body) : std::vector<report_test::ZipEntry>{};
      out.emplace_back(r.target, entries.size() == 1 ? fw::XmlDocument::Parse(entries[0].content) : fw::XmlDocument());
    }
    return out;
  }
  void WaitForUploads() {
    // Runs the event loop until no upload is active, so window events go on being handled in the
    // meantime. With no uploads at all the condition holds at once, which suits the cases that
    // send nothing.
    fw::RunModalLoop([] {
      for (const auto& u : ShareInfo::Storage().mRunningUploads)
        if (u->GetState() != fw::Thread::State::NotRunning) return false;
      return true;
    });
  }
  // Sets the two preferences that decide whether the OK button may send a report.
  void Share(bool share, bool firstRun) {
    Globals::gNewPrefs->SetValue("shareInformation", share);
    Globals::gNewPrefs->SetValue("firstRun", firstRun);
  }

  online_test::LocalHTTPServer server_;
};

TEST_F(MainRecord, EveryDisplayThenHardwareThenThePendingErrorOnce) {
  // The error waits in shared state until the next record takes it in. That record becomes an
  // ErrorReport, and the one made after it must be a plain ShareInfo again.
  ShareInfo::SetError(12, "boom", "CheckErrorDialog", "CheckErrorDialog", {}, {});
  // A nil display asks for every display, hence the two Information elements. It also leaves
  // ProfilePath empty, whereas a record for one display names its profile.
  fw::XmlDocument doc = ShareInfo::CreateRecord(plugins::Lumtra(), nullptr);
  fw::XmlNode root = doc.DocumentElement();
  EXPECT_EQ(ChildNames(root), (std::vector<std::string>{"ReportType", "Version", "DateUnix", "DateText", "Application",
                                                        "OperatingSystem", "Information", "Information", "Hardware",
                                                        "Error"}));
  EXPECT_EQ(TextAt(root, {"ReportType"}), "ErrorReport");
  EXPECT_EQ(TextAt(root, {"DateUnix"}), "1709647629");
  EXPECT_EQ(TextAt(root, {"OperatingSystem", "ProfilePath"}), "");
  EXPECT_EQ(TextAt(root, {"OperatingSystem", "MAC"}), "001b638445e6");
  EXPECT_EQ(TextAt(root, {"OperatingSystem", "Version"}), " 12.5.0");
  EXPECT_EQ(TextAt(root, {"OperatingSystem", "MacModel"}), "Tavrel Test Machine");
  fw::XmlNode information = ChildNamed(root, "Information");
  EXPECT_EQ(ChildNames(information), (std::vector<std::string>{"Monitor", "Calibration"}));
  EXPECT_EQ(ChildNames(ChildNamed(information, "Monitor")),
            (std::vector<std::string>{"SystemName", "UserName", "Manufacturer", "Model", "Type",
                                      "ResolutionHorizontal", "ResolutionVertical", "ColorDepth", "Gamut",
                                      "Backlight", "Key", "VID", "PID", "MonitorList", "Measurements"}));
  EXPECT_EQ(TextAt(information, {"Monitor", "SystemName"}), DisplayInfo::GetValue(Display(0), "DisplayName"));
  EXPECT_EQ(TextAt(root, {"Hardware", "NumberOfMonitors"}), "2");
  EXPECT_EQ(TextAt(root, {"Hardware", "SensorSerialNumber"}), "0*");
  EXPECT_EQ(TextAt(root, {"Error", "Code"}), "12");
  // The error was set with two empty stack lists, which a record shows as these placeholders.
  EXPECT_EQ(TextAt(root, {"Error", "Stack"}), "-NoStackDump-");
  EXPECT_EQ(TextAt(root, {"Error", "RawStack"}), "-NoRawStackDump-");

  fw::XmlNode again = ShareInfo::CreateRecord(Globals::gGamma, nullptr).DocumentElement();
  EXPECT_EQ(TextAt(again, {"ReportType"}), "ShareInfo");
  EXPECT_EQ(ChildNames(again).back(), "Hardware");
  // Ten children in the first record, less the second Information and the Error.
  EXPECT_EQ(ChildNames(again).size(), 8u);  // one "Information"
}

TEST_F(MainRecord, OneDisplayWithItsProfileAndType) {
  // A type without a name is written with its number, so the value is not lost from the record.
  Globals::gGamma.SetMonitorType(-1);
  fw::XmlNode root = ShareInfo::CreateRecord(Globals::gGamma, nullptr).DocumentElement();
  EXPECT_EQ(TextAt(root, {"Information", "Monitor", "Type"}), "Unknown (-1)");
  EXPECT_EQ(TextAt(root, {"OperatingSystem", "ProfilePath"}), dir_ + "/data/icc/Studio0.icc");
}

TEST_F(MainRecord, WrittenFoundAndSentAsAnErrorRecord) {
  // The last two lists are the stack in cleaned form and in raw form, in that order.
  ShareInfo::SetError(7, "m", "w", "t", {"Sub A.B()"}, {"A.B%%"});
  ShareInfo::WriteFile(Globals::gGamma, "Report", nullptr);
  auto file = ShareInfo::FindXML();
  ASSERT_TRUE(file);
  EXPECT_EQ(file->Name(), "Report.xml");
  // Read before sending, so the comparison does not depend on what happens to the file afterwards.
  const std::string stored = *fw::ReadFile(file->Path());
  // The true chooses the error address of the service, and the trimmed answer of the server comes
  // back.
  EXPECT_EQ(ShareInfo::SendXML(file, true), "https://help/x");
  auto received = Received();
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].first, "/errorreport/");
  // Both sides go through the parser, so only content counts and not the layout of the file.
  EXPECT_EQ(received[0].second.ToString(), fw::XmlDocument::Parse(stored).ToString());
  EXPECT_EQ(TextAt(received[0].second.DocumentElement(), {"Error", "Stack"}), "Sub A.B()");
}

// A record that cannot be built, or whose text cannot be made, is not
// written: the debug hook is told which step failed, and the earlier
// record stays the one found.
TEST_F(MainRecord, ARecordThatCannotBeBuiltOrSerialisedIsNotWritten) {
  const struct {
    const char* what;
    std::function<void()> breakIt;
    std::string told;
  } cases[] = {
      {"no application parts", [] { ShareInfo::SetLocalParts(nullptr); },
       "DebugBuild: ShareInfo.WriteFile-UnhandledException"},
      {"no memory to serialise",
       [] { fw::testing::SetSerialisationHook([] { throw std::bad_alloc(); }); },
       "DebugBuild: ShareInfo.WriteFile-xmlDoc.ToString UnhandledException"},
      {"nothing broken (the control)", [] {}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The first case removes the application parts, so every round puts them back before it
    // starts.
    ShareInfoLocal::Install();
    // An intact record is written first, so a failed second write has something earlier that must
    // still be found.
    ShareInfo::WriteFile(Globals::gGamma, "Report", nullptr);
    ASSERT_EQ(ShareInfo::Storage().mXmlFilename, "Report");
    std::vector<std::string> told;
    // Set only after the good write, so the list holds messages from the attempt under test alone.
    Utils::SetDebugMsgObserverForTesting([&](const std::string& m) { told.push_back(m); });
    c.breakIt();
    ShareInfo::WriteFile(Globals::gGamma, "PXR", nullptr);
    // The hook applies to every later serialisation, so it is removed before the record is looked
    // up and before the next round.
    fw::testing::SetSerialisationHook(nullptr);
    Utils::SetDebugMsgObserverForTesting(nullptr);
    // The control case expects no message, and the same flag then turns every other expectation
    // round: PXR is the stored name, it is the file found, and it exists.
    const bool written = c.told.empty();
    EXPECT_EQ(told, written ? std::vector<std::string>{} : std::vector<std::string>{c.told});
    EXPECT_EQ(ShareInfo::Storage().mXmlFilename, written ? "PXR" : "Report");
    const auto found = ShareInfo::FindXML();
    ASSERT_TRUE(found);
    EXPECT_EQ(found->Name(), written ? "PXR.xml" : "Report.xml");
    const fw::FolderItem pxr = found->Parent().Child("PXR.xml");
    EXPECT_EQ(pxr.Exists(), written);
    // Clears the file for the next round; removing one that does not exist is not an error.
    std::filesystem::remove(pxr.Path());
  }
}

TEST_F(MainRecord, ErrorWindowOKSendsInTheBackgroundOnlyWithConsentAndACode) {
  struct Case {
    bool share, firstRun;
    int64_t code;
    size_t posts;
  } cases[] = {{true, false, 5, 1}, {true, true, 5, 0}, {false, false, 5, 0}, {true, false, 0, 0}};
  for (const Case& c : cases) {
    Share(c.share, c.firstRun);
    // The server keeps its requests from round to round, so each round counts the difference.
    const size_t before = server_.Requests().size();
    // Queued beforehand because DisplayStrError does not return until its window closes. The cast
    // to a reference throws if some other window comes up.
    fw::testing::QueueModalStep([](fw::Window& w) { fw::testing::Click(dynamic_cast<DisplayErrorDial&>(w).PB_OK1); });
    Utils::DisplayStrError("The sensor failed", c.code, "Sensor.cpp", "Read", false);
    // The sending happens in the background; without this wait the count could be read before the
    // post arrives.
    WaitForUploads();
    EXPECT_EQ(server_.Requests().size() - before, c.posts) << c.share << c.firstRun << c.code;
  }
  auto received = Received();
  ASSERT_EQ(received.size(), 1u);
  // The OK button posts to the sharing address although the record itself is of type ErrorReport.
  EXPECT_EQ(received[0].first, "/shareinfo/");
  fw::XmlNode root = received[0].second.DocumentElement();
  EXPECT_EQ(TextAt(root, {"ReportType"}), "ErrorReport");
  EXPECT_EQ(TextAt(root, {"Error", "ExceptionType"}), "CheckErrorDialog");
  EXPECT_EQ(TextAt(root, {"Error", "Message"}), "The sensor failed");
  EXPECT_EQ(TextAt(root, {"Error", "Code"}), "5");
  // The call stack of the report's sending, cleaned and raw, innermost first.
  const std::string stack = TextAt(root, {"Error", "Stack"}), raw = TextAt(root, {"Error", "RawStack"});
  ASSERT_NE(raw, "-NoRawStackDump-");
  // Raw entries have a percent sign after the function name; without one there are no names to
  // compare.
  if (raw.find('%') == std::string::npos) GTEST_SKIP() << "symbols stripped";
  // rfind with position 0 matches only at the start of the text, so this demands that GetStack be
  // the innermost entry.
  EXPECT_EQ(raw.rfind("DisplayErrorDial.GetStack%", 0), 0u) << raw;
  EXPECT_EQ(stack.rfind("Sub DisplayErrorDial.GetStack(", 0), 0u) << stack;
}

TEST_F(MainRecord, ErrorWindowHelpSendsAnErrorRecordEvenWithoutSharing) {
  struct Case {
    const char* answer;
    const char* url;  // "" when the fallback message shows
  } cases[] = {{"  https://help/x  ", "https://help/x"}, {"", ""}};
  Share(false, false);
  for (const Case& c : cases) {
    server_.Script("/errorreport/", online_test::Answer{200, c.answer});
    // Clears the opened addresses and, on the next line, the messages of the round before, so each
    // case sees only its own.
    services_->ClearTranscript();
    TakeMessages();
    const size_t before = server_.Requests().size();
    fw::testing::QueueModalStep([](fw::Window& w) {
      auto& dial = dynamic_cast<DisplayErrorDial&>(w);
      // Help leaves the window open, so the same step also presses OK to end the modal wait.
      fw::testing::Click(dial.PB_HELP);
      fw::testing::Click(dial.PB_OK1);
    });
    Utils::DisplayStrError("The sensor failed", 5, "Sensor.cpp", "Read", false);
    // One request in all: Help sends without consent, and the OK press adds nothing because
    // sharing is off. There is no WaitForUploads here, so the Help post must be complete by the
    // time the window has closed.
    EXPECT_EQ(server_.Requests().size() - before, 1u);
    EXPECT_EQ(server_.Requests().back().target, "/errorreport/");
    std::vector<std::string> urls;
    for (const auto& e : services_->Transcript())
      if (e.kind == "url") urls.push_back(e.text);
    // Tests the first character: an empty address means that nothing may be opened and the
    // fallback message must appear. Exactly one of the two is expected in each case.
    EXPECT_EQ(urls, *c.url ? std::vector<std::string>{c.url} : std::vector<std::string>{});
    std::vector<std::string> texts;
    for (const auto& m : TakeMessages()) texts.push_back(m.text);
    EXPECT_EQ(texts, *c.url ? std::vector<std::string>{} : std::vector<std::string>{"Sorry, no information available."});
  }
}

}  // namespace
