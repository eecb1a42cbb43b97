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
using download_test::OpenProgressWindows;
using download_test::RunUntil;
using monitorlist_testing::EncipherList;

// The updater's debug messages begin with this text; the expected messages below are built by
// appending to it.
constexpr const char* kPlace = "MonitorListUpdater.DownloadMonitorList-";

// Puts kOld in place before each test, so "unchanged" always means equal to kOld. The two lists
// differ in content and in length, and a test that compares bytes cannot mistake one for the
// other.
class UpdaterTest : public ListTest {
 protected:
  void SetUp() override {
    ListTest::SetUp();
    PutList(kOld);
    TakeDebug();
  }
  // One download, run to its end.
  void Download() {
    // Start returns while the transfer is still going on, and the event loop has to run for it to
    // advance. Running falls to 0 on success and on failure alike, so the caller must check the
    // outcome itself.
    MonitorListUpdater::Start();
    ASSERT_TRUE(RunUntil([] { return MonitorListUpdater::Running() == 0; }));
  }
  bool DownloadLeftBehind() const { return fw::FolderItem(DownloadPath()).Exists(); }

  const std::string kOld = EncipherList("<L><Display><VID>1</VID></Display></L>");
  const std::string kNew = EncipherList("<L><Display><VID>2</VID><PID>3</PID></Display></L>");
};

TEST_F(UpdaterTest, TheAnnouncedListReplacesTheOldOne) {
  Serve(MonitorList::kVersionPath, 200, VersionOf(kNew));
  Serve(MonitorList::kListPath, 200, kNew);
  Download();
  EXPECT_EQ(ListBytes(), kNew);
  EXPECT_FALSE(DownloadLeftBehind());
  EXPECT_EQ(Targets(), (std::vector<std::string>{MonitorList::kVersionPath, MonitorList::kListPath}));
  EXPECT_TRUE(TakeDebug().empty());
}

TEST_F(UpdaterTest, WithoutALocalListTheDownloadBecomesTheList) {
  fw::FolderItem(ListPath()).Delete();
  // Old bytes at the download path must neither block the new download nor end up in it.
  fw::WriteFileAtomically(DownloadPath(), "a leftover of an earlier attempt");
  Serve(MonitorList::kVersionPath, 200, VersionOf(kNew));
  Serve(MonitorList::kListPath, 200, kNew);
  Download();
  EXPECT_EQ(ListBytes(), kNew);
  EXPECT_FALSE(DownloadLeftBehind());
}

TEST_F(UpdaterTest, EveryOtherOutcomeLeavesTheListAsItWas) {
  const std::string goneAddress = NoServer();
  std::string tampered = kNew;
  // Flipping one bit keeps the length as announced, so the digest alone can give this list away.
  tampered[20] ^= 1;
  const std::string version = VersionOf(kNew);
  // The version document is a 32-character digest, a dash and the length in bytes. The cases below
  // take it apart to spoil one piece at a time; "longer than announced" keeps the right digest and
  // lowers the length by one, so there the length must be what fails.
  const std::string digest = version.substr(0, 32);
  const std::string mismatch = std::string(kPlace) + "the download does not match the version document";
  struct Case {
    const char* what;
    int versionStatus;
    std::string versionBody;
    int listStatus;
    std::string listBody;
    bool listAsked;
    std::vector<std::string> debug;  // empty: whatever the debug sink got
    bool noServer = false;
    bool cutShort = false;  // the list's connection closes after half of it
  } cases[] = {
      {"version 500", 500, version, 200, kNew, false, {std::string(kPlace) + "HTTPSock.Get (filesize) Failed 500"}},
      {"no server", 200, version, 200, kNew, false, {std::string(kPlace) + "HTTPSock.Get (filesize) Failed 0"}, true},
      {"no dash", 200, digest, 200, kNew, false, {}},
      {"no length", 200, digest + "-many", 200, kNew, false, {}},
      {"over the limit", 200, digest + "-" + std::to_string(MonitorList::kMaxListBytes + 1), 200, kNew, false, {}},
      {"no digest", 200, "-" + std::to_string(kNew.size()), 200, kNew, false, {}},
      {"list 404", 200, version, 404, "nope", true, {std::string(kPlace) + "HTTPSock.Get (download file) Failed 404"}},
      {"tampered", 200, version, 200, tampered, true, {mismatch}},
      {"longer than announced", 200, digest + "-" + std::to_string(kNew.size() - 1), 200, kNew, true, {mismatch}},
      {"cut short", 200, version, 200, kNew, true, {}, false, true},
  };
  for (const Case& c : cases) {
    // A leftover is planted for every case. Where the list is requested, the updater must have
    // removed it by the end; where the version document already stops the download, its fate is
    // not checked and the loop deletes it.
    fw::WriteFileAtomically(DownloadPath(), "a leftover");
    Serve(MonitorList::kVersionPath, c.versionStatus, c.versionBody);
    online_test::Answer list;
    list.status = c.listStatus;
    list.body = c.listBody;
    if (c.cutShort) {
      list.sendOnly = static_cast<int64_t>(c.listBody.size() / 2);
      list.closeAfter = true;
    }
    Serve(MonitorList::kListPath, list);
    // The address is set again for each case, or those after "no server" would keep asking the
    // address where nothing answers.
    UseSettings(monitorlist_testing::KeySetting(), c.noServer ? goneAddress : server_.Base());
    // The server's count runs on through all cases, so a request of this case shows only as a rise
    // over this value.
    const size_t asked = Asked(MonitorList::kListPath);
    Download();
    EXPECT_EQ(ListBytes(), kOld) << c.what;
    EXPECT_EQ(Asked(MonitorList::kListPath) > asked, c.listAsked) << c.what;
    if (c.listAsked) {
      EXPECT_FALSE(DownloadLeftBehind()) << c.what;
    }
    const std::vector<std::string> debug = TakeDebug();
    // An expected message must match exactly. Without one, a download that ended before the list
    // request must have been silent, and one that asked for the list must have reported something,
    // whatever its words.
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
  online_test::Answer silent;
  silent.noAnswer = true;
  Serve(MonitorList::kVersionPath, 200, VersionOf(kNew));
  Serve(MonitorList::kListPath, silent);
  int64_t asked = -1, abandoned = -1;
  // Notes the driven clock's time when the updater gives up. If the message never comes, the value
  // stays at -1 and the check after the loop fails before the differences are taken.
  Utils::SetDebugMsgObserverForTesting([&](const std::string& m) {
    if (m == std::string(kPlace) + "HTTPSock.Get transfer taking too long-ABORT") abandoned = fw::Microseconds();
  });
  MonitorListUpdater::Start();
  // The clock moves a quarter second a pass once the list is asked for.
  ASSERT_TRUE(RunUntil([] { return MonitorListUpdater::Running() == 0; }, 250, [&] {
    // Time stands still until the server has seen the list request, so the version request uses up
    // none of the 20 seconds. From then on 80 passes of 250 ms make up the limit.
    if (asked < 0 && Asked(MonitorList::kListPath) > 0) asked = fw::Microseconds();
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
  // 102400 is 100 times 1024 and must not open the window; one byte more must. The threshold
  // itself therefore still counts as small.
  for (int64_t length : {int64_t{102400}, int64_t{102401}}) {
    online_test::Answer half;
    half.body = std::string(static_cast<size_t>(length), 'x');
    half.sendOnly = length / 2;
    Serve(MonitorList::kVersionPath, 200, VersionOf(half.body));
    Serve(MonitorList::kListPath, half);
    const size_t asked = Asked(MonitorList::kListPath);
    MonitorListUpdater::Start();
    ASSERT_TRUE(RunUntil([&] { return Asked(MonitorList::kListPath) > asked; }));
    bool shown = false;
    // Stops at the first pass that shows a window. For the smaller list all 60 passes have to go
    // by without one, which gives a late window time to appear.
    for (int pass = 0; pass < 60 && !shown; ++pass) {
      download_test::RunPasses(1);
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
  // Makes DownloadNewVersion run the updater; startUp below reaches the download through
  // MonitorList alone.
  MonitorListUpdater::InstallAsListDownload();
  // What the main application's start does, unless in one-click mode.
  auto startUp = [] {
    if (MonitorList::NewVersionAvailable()) {
      MonitorList::DownloadNewVersion();
      // The records are marked as soon as the download has been started, without waiting for its
      // result.
      DisplayInfo::SetAll("NewMonitorList", "1");
    }
  };
  auto marks = [] {
    int n = 0;
    for (const fw::FolderItem& f :
         DisplayInfo::RecordFolder("Morvaleen", Utils::GetApplicationNameForPrefsFolder()).Children()) {
      // Adds 1 for a record that contains the mark and 0 for one that does not; a file that cannot
      // be read counts as unmarked.
      n += fw::ReadFile(f.Path()).value_or("").find("<NewMonitorList>1</NewMonitorList>") != std::string::npos;
    }
    return n;
  };

  Serve(MonitorList::kVersionPath, 200, VersionOf(kOld));
  startUp();
  EXPECT_EQ(MonitorListUpdater::Running(), 0u);
  EXPECT_EQ(Targets(), std::vector<std::string>{MonitorList::kVersionPath}) << "current: no list request";
  EXPECT_EQ(marks(), 0);

  Serve(MonitorList::kVersionPath, 200, VersionOf(kNew));
  Serve(MonitorList::kListPath, 200, kNew);
  startUp();
  ASSERT_TRUE(RunUntil([] { return MonitorListUpdater::Running() == 0; }));
  EXPECT_EQ(ListBytes(), kNew);
  EXPECT_EQ(marks(), 2) << "both displays' records";

  // No local list: the check asks nothing, the download asks for the version and the list.
  fw::FolderItem(ListPath()).Delete();
  // Targets lists the requests of the whole test, so the ones made from here on are found by
  // cutting off the first `before` entries.
  const size_t before = Targets().size();
  EXPECT_TRUE(MonitorList::NewVersionAvailable());
  EXPECT_EQ(Targets().size(), before);
  MonitorList::DownloadNewVersion();
  ASSERT_TRUE(RunUntil([] { return MonitorListUpdater::Running() == 0; }));
  EXPECT_EQ(ListBytes(), kNew);
  const std::vector<std::string> requests = Targets();
  EXPECT_EQ(std::vector<std::string>(requests.begin() + static_cast<long>(before), requests.end()),
            (std::vector<std::string>{MonitorList::kVersionPath, MonitorList::kListPath}));
}

}  // namespace
