// Storing records, packing them and uploading them to a server the test runs
// on 127.0.0.1, the background uploads and their clean-up, and the consent
// gate.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>

#include "fw/clock.h"
#include "fw/events.h"
#include "fw/exceptions.h"
#include "fw/http.h"
#include "online_test/LocalHTTPServer.h"
#include "report_test/upload_reading.h"
#include "prefs/Preferences.h"
#include "prefs/Utils.h"
#include "report/ShareInfoStorage.h"
#include "settings/Settings.h"
#include "sim_testing/sandbox.h"

namespace fs = std::filesystem;
using report_test::Parts;
using report_test::ReadZip;
using report_test::ZipEntry;
using report_test::Part;

namespace {

// 5 March 2024, 14:07:09 local time.
double LocalSeconds(int year, int month, int day, int hour, int minute, int second) {
  // The fields follow the C library's counting, with years from 1900 and months from 0, so March
  // 2024 is stored as 124 and 2.
  std::tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_sec = second;
  // With -1 mktime works out for itself whether daylight saving applies, so the hour given is the
  // local hour.
  t.tm_isdst = -1;
  return static_cast<double>(std::mktime(&t));
}

// Gives each test its own folder, local server and settable clock. Storage(), the settings file,
// the clock source and the list of allowed origins are shared by the whole process, so they are
// set up before a test and put back or cleared around it.
class StorageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sandbox = std::make_unique<sim_testing::Sandbox>();
    dir = sandbox->Folder();
    // The base address is written with a closing slash, so ReportAddress must not add another; the
    // tests check the exact request paths.
    std::ofstream(dir / "settings.json") << R"({"reportService": ")" << server.Base() << R"(/"})";
    settings::UseFile((dir / "settings.json").string());
    // The local server speaks plain HTTP, which the client refuses unless the origin is allowed.
    fw::AllowPlainHTTP(server.Base());
    // File names come from the wall clock, so it starts at a known second and tests move it on
    // with Advance.
    clock = std::make_shared<fw::DrivenClock>(0, LocalSeconds(2024, 3, 5, 14, 7, 9));
    fw::SetClockSource(clock);
    // A name or an upload left by an earlier test would otherwise be found by this one.
    ShareInfo::Storage().mXmlFilename.clear();
    ShareInfo::Storage().mRunningUploads.clear();
    // The answer is padded with spaces and a line end to show that SendXML trims it.
    server.Script("/errorreport/", online_test::Answer{200, "  https://help/x  \r\n"});
    server.Script("/shareinfo/", online_test::Answer{200, "thanks"});
  }
  void TearDown() override {
    // Runs first, while the folder, the clock and the server are still there for uploads that have
    // yet to end.
    ShareInfo::CleanUpThreads();
    // Clears the hook even when a failed assertion ended a test before its own reset.
    fw::testing::SetAtomicWriteStepHook(nullptr);
    fw::SetClockSource(nullptr);
    fw::ClearPlainHTTPAllowances();
    settings::UseFile("");
    sandbox.reset();
  }
  fs::path Folder() const { return dir / "config" / "Morvaleen" / "Tavrel X2" / "ShareInfo"; }
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    // Before the first record the folder doesn't exist, and iterating over it would throw.
    if (fs::exists(Folder()))
      for (const auto& e : fs::directory_iterator(Folder())) names.push_back(e.path().filename().string());
    // Directory order is unspecified, so the names are sorted to compare with a fixed list.
    std::sort(names.begin(), names.end());
    return names;
  }
  std::string Read(const fs::path& p) const {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Waits without cancelling and leaves the ended uploads in the list, so that a test can still
  // read their results. CleanUpThreads would remove them.
  void WaitForUploads() {
    fw::RunModalLoop([] {
      for (const auto& u : ShareInfo::Storage().mRunningUploads)
        if (u->GetState() != fw::Thread::State::NotRunning) return false;
      return true;
    });
  }

  // Declared first and so destroyed last, after the other members.
  online_test::LocalHTTPServer server;
  std::unique_ptr<sim_testing::Sandbox> sandbox;
  fs::path dir;
  std::shared_ptr<fw::DrivenClock> clock;
};

TEST_F(StorageTest, UniqueNamesFromTheLocalTimeWithoutLeadingZeros) {
  EXPECT_EQ(ShareInfo::CreateUniqueName("zip"), "5.3.2024-14.7.9.zip");
  // The step is 1 day, 10 hours, 50 minutes and 50 seconds, in microseconds. It crosses midnight,
  // so the hour must appear as a single 0.
  clock->Advance(int64_t{86400 + 3600 * 10 + 60 * 50 + 50} * 1000000);  // 7 March, 00:57:59
  EXPECT_EQ(ShareInfo::CreateUniqueName("xml"), "7.3.2024-0.57.59.xml");
}

TEST_F(StorageTest, TwoArchivesInOneSecondShareTheirName) {
  ASSERT_TRUE(ShareInfo::StoreRecord("Report", "<Report>first</Report>"));
  auto first = ShareInfo::CompressXML(*ShareInfo::FindXML());
  ASSERT_TRUE(ShareInfo::StoreRecord("Report", "<Report>second</Report>"));
  auto second = ShareInfo::CompressXML(*ShareInfo::FindXML());
  ASSERT_TRUE(first && second);
  // Both packs fall in the same second and get one path. The single entry below shows that the
  // second archive replaced the first instead of growing it.
  EXPECT_EQ(first->Path(), second->Path());
  EXPECT_EQ(Files(), (std::vector<std::string>{"5.3.2024-14.7.9.zip", "Report.xml"}));
  std::vector<ZipEntry> entries = ReadZip(Read(second->Path()));
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].content, "<Report>second</Report>");
}

TEST_F(StorageTest, NothingFoundOrSentBeforeTheFirstRecord) {
  EXPECT_FALSE(ShareInfo::FindXML());
  // FindXML has no name to look for and gives nothing, so SendXML returns before it builds an
  // address.
  EXPECT_EQ(ShareInfo::SendXML(ShareInfo::FindXML(), true), "");
  EXPECT_EQ(ShareInfo::SendXML(std::nullopt, false), "");
  EXPECT_TRUE(server.Requests().empty());
}

TEST_F(StorageTest, ARecordIsReplacedWholeAndOnlyOnceComplete) {
  // A long record followed by a short one: bytes left over from the first would show if the file
  // were overwritten in place.
  ASSERT_TRUE(ShareInfo::StoreRecord("PXR", std::string(500, 'a')));
  ASSERT_TRUE(ShareInfo::StoreRecord("PXR", "<short/>"));
  EXPECT_EQ(Read(Folder() / "PXR.xml"), "<short/>");
  // A write that dies before its rename leaves the old record, and the
  // next upload still finds the old one.
  ASSERT_TRUE(ShareInfo::StoreRecord("Report", "<old/>"));
  // The exception at this step leaves StoreRecord through its second handler, which is why the
  // messages checked below blame the writing and not the folder.
  fw::testing::SetAtomicWriteStepHook([](int step) {
    if (step == 3) throw fw::IOException("killed");
  });
  std::vector<std::string> told;
  Utils::SetDebugMsgObserverForTesting([&](const std::string& m) { told.push_back(m); });
  // A failed write under a new name must neither create that file nor become the last stored name;
  // both are checked at the end.
  EXPECT_FALSE(ShareInfo::StoreRecord("ReportPXR", "<new/>"));
  EXPECT_FALSE(ShareInfo::StoreRecord("Report", "<new/>"));
  fw::testing::SetAtomicWriteStepHook(nullptr);
  Utils::SetDebugMsgObserverForTesting(nullptr);
  EXPECT_EQ(told, std::vector<std::string>(2, "DebugBuild: ShareInfo.WriteFile-xmlDoc.ToString UnhandledException"));
  EXPECT_EQ(Read(Folder() / "Report.xml"), "<old/>");
  EXPECT_EQ(ShareInfo::Storage().mXmlFilename, "Report");
  EXPECT_FALSE(fs::exists(Folder() / "ReportPXR.xml"));
}

// Without its folder (a file stands where it would be) no record is written;
// the failure is the folder's, not the writing's.
TEST_F(StorageTest, ARecordWithoutItsFolderIsNotWrittenAndTheFolderIsBlamed) {
  // Just the parent is created, so that a plain file can take the folder's own place and make its
  // creation fail.
  fs::create_directories(Folder().parent_path());
  std::ofstream(Folder()) << "not a folder";
  std::vector<std::string> told;
  Utils::SetDebugMsgObserverForTesting([&](const std::string& m) { told.push_back(m); });
  EXPECT_FALSE(ShareInfo::StoreRecord("Report", "<new/>"));
  Utils::SetDebugMsgObserverForTesting(nullptr);
  EXPECT_EQ(told, std::vector<std::string>{"DebugBuild: ShareInfo.WriteFile-UnhandledException"});
  // The name stays empty, so a later FindXML finds nothing to send.
  EXPECT_TRUE(ShareInfo::Storage().mXmlFilename.empty());
}

TEST_F(StorageTest, ErrorRecordIsSentAtOnceAndTheAnswerTrimmed) {
  const std::string record = "<Report><ReportType>ErrorReport</ReportType></Report>";
  ASSERT_TRUE(ShareInfo::StoreRecord("Report", record));
  // With true the call returns only after the transfer, so the request can be checked without
  // waiting.
  EXPECT_EQ(ShareInfo::SendXML(ShareInfo::FindXML(), true), "https://help/x");
  auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "POST");
  EXPECT_EQ(requests[0].target, "/errorreport/");
  std::vector<Part> parts = Parts(requests[0]);
  ASSERT_EQ(parts.size(), 1u);
  // The part carries the archive's name. The entry inside has the same time but the ending xml,
  // because the clock didn't move between the two names.
  EXPECT_NE(parts[0].headers.find("name=\"Report\"; filename=\"5.3.2024-14.7.9.zip\""), std::string::npos)
      << parts[0].headers;
  // The archive is read back from the bytes the server received, which covers packing and transfer
  // together.
  std::vector<ZipEntry> entries = ReadZip(parts[0].body);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].name, "5.3.2024-14.7.9.xml");
  EXPECT_EQ(entries[0].content, record);
  EXPECT_EQ(entries[0].comment, "comressed xml report");
  EXPECT_EQ(entries[0].method, ZIP_CM_DEFLATE);
  EXPECT_EQ(entries[0].extraFields, 0);
  EXPECT_EQ(entries[0].attributes, 0u);
  EXPECT_EQ(Files(), std::vector<std::string>{"Report.xml"});  // the archive is gone, the record stays
}

TEST_F(StorageTest, BackgroundUploadReturnsAtOnceAndDeletesItsArchive) {
  ASSERT_TRUE(ShareInfo::StoreRecord("Report", "<Report/>"));
  EXPECT_EQ(ShareInfo::SendXML(ShareInfo::FindXML(), false), "");
  ASSERT_EQ(ShareInfo::Storage().mRunningUploads.size(), 1u);
  // The upload has been started but has sent nothing yet; it gets on with its work while
  // WaitForUploads runs the event loop.
  EXPECT_TRUE(server.Requests().empty());
  WaitForUploads();
  auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].target, "/shareinfo/");
  // The ended upload is still listed, so its answer can be read here. SendXML itself returned an
  // empty text.
  EXPECT_EQ(ShareInfo::Storage().mRunningUploads[0]->Sender->mResult, "thanks");
  EXPECT_EQ(Files(), std::vector<std::string>{"Report.xml"});
}

TEST_F(StorageTest, AStallingServerIsCutOffAfterTheTimeLimit) {
  // This answer never completes, so only the time limit can end the transfer.
  server.Script("/shareinfo/", online_test::Answer{200, "", 0, true});
  ASSERT_TRUE(ShareInfo::StoreRecord("Report", "<Report/>"));
  // An upload that starts late still gets its whole time.
  clock->Advance(6'000'000);
  const int64_t start = fw::Microseconds();
  ShareInfo::SendXML(ShareInfo::FindXML(), false);
  WaitForUploads();
  const int64_t took = fw::Microseconds() - start;
  // The limit is in milliseconds and the measured time in microseconds, hence the factor 1000. One
  // second more is allowed for winding down.
  EXPECT_GE(took, UploadCURL::kTimeLimitMs * 1000);
  EXPECT_LT(took, UploadCURL::kTimeLimitMs * 1000 + 1'000'000);
  EXPECT_EQ(server.Requests().size(), 1u);
  // The thread deletes its archive after a transfer that was cut off as well.
  EXPECT_EQ(Files(), std::vector<std::string>{"Report.xml"});
}

TEST_F(StorageTest, CleanUpEndsEveryRunningUpload) {
  server.Script("/shareinfo/", online_test::Answer{200, "", 0, true});
  ASSERT_TRUE(ShareInfo::StoreRecord("Report", "<Report/>"));
  ShareInfo::SendXML(ShareInfo::FindXML(), false);
  clock->Advance(1'000'000);  // the second archive gets its own name
  ShareInfo::SendXML(ShareInfo::FindXML(), false);
  // Ended or not, uploads stay listed until CleanUpThreads runs, so both are counted.
  ASSERT_EQ(ShareInfo::Storage().mRunningUploads.size(), 2u);
  // Both transfers under way.
  fw::RunModalLoop([&] { return server.Requests().size() == 2; });
  // The record and one archive for each of the two uploads.
  EXPECT_EQ(Files().size(), 3u);
  const int64_t start = fw::Microseconds();
  ShareInfo::CleanUpThreads();
  // The server never answers, so finishing before the time limit shows that the uploads were
  // cancelled and not merely waited for.
  EXPECT_LT(fw::Microseconds() - start, UploadCURL::kTimeLimitMs * 1000);
  EXPECT_TRUE(ShareInfo::Storage().mRunningUploads.empty());
  EXPECT_EQ(Files(), std::vector<std::string>{"Report.xml"});
}

// What counts is whether the file could be read, not its size: an empty file still makes a part
// with an empty body.
TEST_F(StorageTest, EmptyFilesAreSentUnreadableOnesAreNot) {
  fs::create_directories(dir / "up");
  std::ofstream(dir / "up" / "empty.zip").close();
  UploadCURL empty(fw::FolderItem((dir / "up" / "empty.zip").string()), server.Base() + "/shareinfo/");
  EXPECT_TRUE(empty.HasContent());
  EXPECT_EQ(empty.Perform(), 200);
  ASSERT_EQ(server.Requests().size(), 1u);
  std::vector<Part> parts = Parts(server.Requests()[0]);
  ASSERT_EQ(parts.size(), 1u);
  EXPECT_EQ(parts[0].body, "");
  EXPECT_NE(parts[0].headers.find("filename=\"empty.zip\""), std::string::npos);

  UploadCURL missing(fw::FolderItem((dir / "up" / "missing.zip").string()), server.Base() + "/shareinfo/");
  EXPECT_FALSE(missing.HasContent());
  // Perform returns 0 without contacting the server, as the unchanged request count at the end
  // confirms.
  EXPECT_EQ(missing.Perform(), 0);
  // A cancelled upload does not start; cancelling after the end changes nothing.
  UploadCURL cancelled(fw::FolderItem((dir / "up" / "empty.zip").string()), server.Base() + "/shareinfo/");
  cancelled.Cancel();
  EXPECT_EQ(cancelled.Perform(), 0);
  // The transfer is over, so there is nothing to abort, and the answer already collected stays.
  empty.Cancel();
  EXPECT_EQ(empty.mResult, "thanks");
  EXPECT_EQ(server.Requests().size(), 1u);
}

TEST_F(StorageTest, PlainHTTPOnlyToAnAllowedOrigin) {
  // Takes back the permission given in SetUp, so the client must refuse the address.
  fw::ClearPlainHTTPAllowances();
  ASSERT_TRUE(ShareInfo::StoreRecord("Report", "<Report/>"));
  EXPECT_EQ(ShareInfo::SendXML(ShareInfo::FindXML(), true), "");
  EXPECT_TRUE(server.Requests().empty());
  // The archive had been packed before the refusal and is deleted all the same; the record stays
  // for later.
  EXPECT_EQ(Files(), std::vector<std::string>{"Report.xml"});
}

TEST(SharingAllowed, NeedsSharingOnAndTheFirstRunAnswered) {
  // The process id keeps test runs going on at the same time out of each other's folder.
  fs::path dir = fs::path(testing::TempDir()) / ("report-consent-" + std::to_string(getpid()));
  fs::create_directories(dir);
  Preferences prefs(fw::FolderItem((dir / "Preferences.xml").string()));
  struct Case {
    const char* share;
    const char* firstRun;
    bool allowed;
  } cases[] = {{"True", "False", true}, {"True", "True", false}, {"False", "False", false}, {"False", "True", false}};
  // The values are stored as the texts True and False and read back as booleans. Of the four
  // combinations only sharing on with the first run over is allowed.
  for (const Case& c : cases) {
    prefs.SetValue("shareInformation", std::string(c.share), true);
    prefs.SetValue("firstRun", std::string(c.firstRun), true);
    EXPECT_EQ(ShareInfo::SharingAllowed(&prefs), c.allowed) << c.share << " " << c.firstRun;
  }
  // Without preferences there is no consent to read, so the answer is no.
  EXPECT_FALSE(ShareInfo::SharingAllowed(nullptr));
  fs::remove_all(dir);
}

}  // namespace
