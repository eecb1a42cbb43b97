// The list download against a local update server: a list replaces the old
// one only when it is the one the version document announces; every other
// outcome leaves "spectrum" as it was and no "spectrum-NEW" behind. Also the
// 20-second limit on the driven clock, the progress window's threshold and
// the application start's check, download and record marks.
#include "online/MonitorListUpdater.h"

#include <gtest/gtest.h>

#include <string>

#include "displayinfo/DisplayInfo.h"
#include "fw/clock.h"
#include "fw/files.h"
#include "monitorlist/MonitorList.h"
#include "monitorlist_test/list_env.h"
#include "online_env.h"
#include "prefs/Utils.h"

namespace {

using list_test::ListTest;
using monitorlist_testing::EncipherList;
using monitorlist_testing::ListServer;
using online_test::OpenProgressWindows;
using online_test::RunUntil;

constexpr const char* kPlace = "MonitorListUpdater.DownloadMonitorList-";

class UpdaterTest : public ListTest {
 protected:
  void SetUp() override {
    ListTest::SetUp();
    PutList(kOld);
    TakeDebug();
  }
  // One download, run to its end.
  void Download() {
    MonitorListUpdater::Start();
    ASSERT_TRUE(RunUntil([] { return MonitorListUpdater::Running() == 0; }));
  }
  bool DownloadLeftBehind() const { return fw::FolderItem(DownloadPath()).Exists(); }

  const std::string kOld = EncipherList("<L><Display><VID>1</VID></Display></L>");
  const std::string kNew = EncipherList("<L><Display><VID>2</VID><PID>3</PID></Display></L>");
};

TEST_F(UpdaterTest, TheAnnouncedListReplacesTheOldOne) {
  server_.Set(MonitorList::kVersionPath, {200, VersionOf(kNew)});
  server_.Set(MonitorList::kListPath, {200, kNew});
  Download();
  EXPECT_EQ(ListBytes(), kNew);
  EXPECT_FALSE(DownloadLeftBehind());
  EXPECT_EQ(server_.Requests(), (std::vector<std::string>{MonitorList::kVersionPath, MonitorList::kListPath}));
  EXPECT_TRUE(TakeDebug().empty());
}

TEST_F(UpdaterTest, WithoutALocalListTheDownloadBecomesTheList) {
  fw::FolderItem(ListPath()).Delete();
  fw::WriteFileAtomically(DownloadPath(), "a leftover of an earlier attempt");
  server_.Set(MonitorList::kVersionPath, {200, VersionOf(kNew)});
  server_.Set(MonitorList::kListPath, {200, kNew});
  Download();
  EXPECT_EQ(ListBytes(), kNew);
  EXPECT_FALSE(DownloadLeftBehind());
}

TEST_F(UpdaterTest, EveryOtherOutcomeLeavesTheListAsItWas) {
  ListServer gone;
  const std::string goneAddress = gone.Base();
  gone.Stop();
  fw::AllowPlainHTTP(goneAddress);

  std::string tampered = kNew;
  tampered[20] ^= 1;
  ListServer::Reply truncated{200, kNew};
  truncated.sendOnly = static_cast<int64_t>(kNew.size() / 2);
  const std::string version = VersionOf(kNew);
  const std::string digest = version.substr(0, 32);
  struct Case {
    const char* what;
    ListServer::Reply version;
    ListServer::Reply list;
    bool listAsked;
    std::vector<std::string> debug;  // empty: whatever the debug sink got
    bool noServer = false;
  } cases[] = {
      {"version 500", {500, version}, {200, kNew}, false, {std::string(kPlace) + "HTTPSock.Get (filesize) Failed 500"}},
      {"no server", {200, version}, {200, kNew}, false, {std::string(kPlace) + "HTTPSock.Get (filesize) Failed 0"}, true},
      {"no dash", {200, digest}, {200, kNew}, false, {}},
      {"no length", {200, digest + "-many"}, {200, kNew}, false, {}},
      {"over the limit", {200, digest + "-" + std::to_string(MonitorList::kMaxListBytes + 1)}, {200, kNew}, false, {}},
      {"no digest", {200, "-" + std::to_string(kNew.size())}, {200, kNew}, false, {}},
      {"list 404", {200, version}, {404, "nope"}, true, {std::string(kPlace) + "HTTPSock.Get (download file) Failed 404"}},
      {"tampered", {200, version}, {200, tampered}, true,
       {std::string(kPlace) + "the download does not match the version document"}},
      {"longer than announced", {200, digest + "-" + std::to_string(kNew.size() - 1)}, {200, kNew}, true,
       {std::string(kPlace) + "the download does not match the version document"}},
      {"truncated", {200, version}, truncated, true, {}},
  };
  for (const Case& c : cases) {
    fw::WriteFileAtomically(DownloadPath(), "a leftover");
    server_.Set(MonitorList::kVersionPath, c.version);
    server_.Set(MonitorList::kListPath, c.list);
    UseSettings(monitorlist_testing::KeySetting(), c.noServer ? goneAddress : server_.Base());
    const size_t asked = server_.Count(MonitorList::kListPath);
    Download();
    EXPECT_EQ(ListBytes(), kOld) << c.what;
    EXPECT_EQ(server_.Count(MonitorList::kListPath) > asked, c.listAsked) << c.what;
    if (c.listAsked) {
      EXPECT_FALSE(DownloadLeftBehind()) << c.what;
    }
    const std::vector<std::string> debug = TakeDebug();
    if (!c.debug.empty()) {
      EXPECT_EQ(debug, c.debug) << c.what;
    } else if (!c.listAsked) {
      EXPECT_TRUE(debug.empty()) << c.what << ": ends quietly";
    } else {
      EXPECT_FALSE(debug.empty()) << c.what;
    }
    fw::FolderItem(DownloadPath()).Delete();
  }
}

TEST_F(UpdaterTest, ATransferOfMoreThanTwentySecondsIsAbandoned) {
  ListServer::Reply silent;
  silent.silent = true;
  server_.Set(MonitorList::kVersionPath, {200, VersionOf(kNew)});
  server_.Set(MonitorList::kListPath, silent);
  int64_t asked = -1, abandoned = -1;
  Utils::SetDebugMsgObserverForTesting([&](const std::string& m) {
    if (m == std::string(kPlace) + "HTTPSock.Get transfer taking too long-ABORT") abandoned = fw::Microseconds();
  });
  MonitorListUpdater::Start();
  // The clock moves a quarter second a pass once the list is asked for.
  ASSERT_TRUE(RunUntil([] { return MonitorListUpdater::Running() == 0; }, 250, [&] {
    if (asked < 0 && server_.Count(MonitorList::kListPath) > 0) asked = fw::Microseconds();
    return asked >= 0;
  }));
  ASSERT_GE(abandoned, 0);
  // The first look after the 20 seconds, at the pace of one a second.
  EXPECT_GT(abandoned - asked, 19'900'000);
  EXPECT_LT(abandoned - asked, 21'500'000);
  EXPECT_EQ(ListBytes(), kOld);
  EXPECT_FALSE(DownloadLeftBehind());
}

TEST_F(UpdaterTest, TheProgressWindowOpensForListsAbove100KB) {
  for (int64_t length : {int64_t{102400}, int64_t{102401}}) {
    ListServer::Reply half{200, std::string(static_cast<size_t>(length), 'x')};
    half.sendOnly = length / 2;
    half.hold = true;
    server_.Set(MonitorList::kVersionPath, {200, VersionOf(half.body)});
    server_.Set(MonitorList::kListPath, half);
    const size_t asked = server_.Count(MonitorList::kListPath);
    MonitorListUpdater::Start();
    ASSERT_TRUE(RunUntil([&] { return server_.Count(MonitorList::kListPath) > asked; }));
    bool shown = false;
    for (int pass = 0; pass < 60 && !shown; ++pass) {
      online_test::RunPasses(1);
      shown = !OpenProgressWindows().empty();
    }
    EXPECT_EQ(shown, length > MonitorListUpdater::kProgressAbove) << length;
    // Past the limit: the transfer is abandoned and its window goes.
    ASSERT_TRUE(RunUntil([] { return MonitorListUpdater::Running() == 0; }, 1000));
    EXPECT_TRUE(OpenProgressWindows().empty()) << length;
    EXPECT_EQ(ListBytes(), kOld);
  }
}

TEST_F(UpdaterTest, TheApplicationStartChecksDownloadsAndMarksTheRecords) {
  MonitorListUpdater::InstallAsListDownload();
  // What the main application's start does, unless in one-click mode.
  auto startUp = [] {
    if (MonitorList::NewVersionAvailable()) {
      MonitorList::DownloadNewVersion();
      DisplayInfo::SetAll("NewMonitorList", "1");
    }
  };
  auto marks = [] {
    int n = 0;
    for (const fw::FolderItem& f :
         DisplayInfo::RecordFolder("Morvaleen", Utils::GetApplicationNameForPrefsFolder()).Children()) {
      n += fw::ReadFile(f.Path()).value_or("").find("<NewMonitorList>1</NewMonitorList>") != std::string::npos;
    }
    return n;
  };

  server_.Set(MonitorList::kVersionPath, {200, VersionOf(kOld)});
  startUp();
  EXPECT_EQ(MonitorListUpdater::Running(), 0u);
  EXPECT_EQ(server_.Requests(), std::vector<std::string>{MonitorList::kVersionPath}) << "current: no list request";
  EXPECT_EQ(marks(), 0);

  server_.Set(MonitorList::kVersionPath, {200, VersionOf(kNew)});
  server_.Set(MonitorList::kListPath, {200, kNew});
  startUp();
  ASSERT_TRUE(RunUntil([] { return MonitorListUpdater::Running() == 0; }));
  EXPECT_EQ(ListBytes(), kNew);
  EXPECT_EQ(marks(), 2) << "both displays' records";

  // No local list: the check asks nothing, the download asks for the version and the list.
  fw::FolderItem(ListPath()).Delete();
  const size_t before = server_.Requests().size();
  EXPECT_TRUE(MonitorList::NewVersionAvailable());
  EXPECT_EQ(server_.Requests().size(), before);
  MonitorList::DownloadNewVersion();
  ASSERT_TRUE(RunUntil([] { return MonitorListUpdater::Running() == 0; }));
  EXPECT_EQ(ListBytes(), kNew);
  const std::vector<std::string> requests = server_.Requests();
  EXPECT_EQ(std::vector<std::string>(requests.begin() + static_cast<long>(before), requests.end()),
            (std::vector<std::string>{MonitorList::kVersionPath, MonitorList::kListPath}));
}

}  // namespace
