// Whether the update server holds another list: the version document, the
// local digest, and the server's answers against a local server.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "fw/clock.h"
#include "fw/events.h"
#include "fw/exceptions.h"
#include "monitorlist/MonitorList.h"
#include "monitorlist_test/list_env.h"

namespace {

using list_test::ListTest;
using monitorlist_testing::MD5Hex;

// A well-formed digest of 32 hexadecimal digits, which also serves as one that differs from the
// local list's.
const std::string kDigest = "9e107d9d372bb6826bd81d3542a419d6";

// A document is usable only with a dash, a digest of 32 hexadecimal digits and a length within the
// limit. Spaces around the length are ignored, so "- 102401 -x" gives 102401. A length one over
// the limit is still read but makes the document unusable, while 99999999999999999999 does not fit
// in 64 bits and gives no length.
TEST(VersionDocument, DigestAndLength) {
  struct Case {
    std::string text;
    bool dash;
    std::string digest;
    std::optional<int64_t> length;
    bool usable;
  } cases[] = {
      {kDigest + "-2048", true, kDigest, 2048, true},
      {kDigest + "-2048\n", true, kDigest, 2048, true},
      {kDigest + "- 102401 -x", true, kDigest, 102401, true},  // the second field only
      {kDigest, false, kDigest.substr(0, 0), std::nullopt, false},
      {"-12", true, "", 12, false},                                     // no digest
      {kDigest + "-12x", true, kDigest, std::nullopt, false},           // not a number
      {kDigest + "-", true, kDigest, std::nullopt, false},
      {kDigest + "-" + std::to_string(MonitorList::kMaxListBytes + 1), true, kDigest, MonitorList::kMaxListBytes + 1,
       false},
      {kDigest + "-99999999999999999999", true, kDigest, std::nullopt, false},
      {"9e107d9d-2048", true, "9e107d9d", 2048, false},                 // a digest too short
      {"zz107d9d372bb6826bd81d3542a419d6-2048", true, "zz107d9d372bb6826bd81d3542a419d6", 2048, false},
  };
  for (const Case& c : cases) {
    const MonitorList::VersionDocument doc = MonitorList::ReadVersionDocument(c.text);
    EXPECT_EQ(doc.hasDash, c.dash) << c.text;
    // Without a dash only the flag, the missing length and the unusable result are fixed; the
    // digest is left open.
    if (c.dash) {
      EXPECT_EQ(doc.digest, c.digest) << c.text;
    }
    EXPECT_EQ(doc.length, c.length) << c.text;
    EXPECT_EQ(doc.Usable(), c.usable) << c.text;
  }
}

using UpdateCheckTest = ListTest;

// FileDigest answers in upper case, while MD5Hex gives lower case, hence the conversion before
// comparing. A missing file throws here, so a caller has to deal with that case itself.
TEST_F(UpdateCheckTest, TheLocalDigestCoversTheWholeFile) {
  const std::string bytes = monitorlist_testing::EncipherList("<L/>");
  PutList(bytes);
  std::string upper = MD5Hex(bytes);
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  EXPECT_EQ(MonitorList::FileDigest(fw::FolderItem(ListPath())), upper);
  EXPECT_THROW(MonitorList::FileDigest(fw::FolderItem(ListPath() + "-missing")), fw::IOException);
}

// The scripted reply would be ready, but the empty request list proves that a missing file settles
// the question first.
TEST_F(UpdateCheckTest, NoLocalListNeedsADownloadWithoutAskingTheServer) {
  Serve(MonitorList::kVersionPath, 200, kDigest + "-10");
  EXPECT_FALSE(MonitorList::LocalIsCurrent());
  EXPECT_TRUE(MonitorList::NewVersionAvailable());
  EXPECT_TRUE(Targets().empty());
}

// Only a status 200 whose text has a dash and a different digest makes the local list outdated.
// Errors and malformed replies count as current, so a faulty server does not set off a download.
// Digests compare without letter case.
TEST_F(UpdateCheckTest, TheServersAnswers) {
  const std::string bytes = monitorlist_testing::EncipherList("<L/>");
  PutList(bytes);
  std::string upper = MD5Hex(bytes);
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  struct Case {
    int status;
    std::string body;
    bool current;
    std::vector<std::string> debug;
  } cases[] = {
      {200, MD5Hex(bytes) + "-" + std::to_string(bytes.size()), true, {}},  // lower case
      {200, upper + "-" + std::to_string(bytes.size()) + "\n", true, {}},
      {200, kDigest + "-" + std::to_string(bytes.size()), false, {}},
      {200, "-" + std::to_string(bytes.size()), false, {}},  // an empty digest differs
      {200, MD5Hex(bytes), true,
       {"MonitorList.LocalIsCurrent-HTTPSock.Get worked, but returned a string without a '-' in it!"}},
      {200, "", true, {"MonitorList.LocalIsCurrent-HTTPSock.Get worked, but returned an empty string!"}},
      {500, MD5Hex(bytes) + "-16", true, {"MonitorList.LocalIsCurrent-HTTPSock.Get Failed 500"}},
      {404, "", true, {"MonitorList.LocalIsCurrent-HTTPSock.Get Failed 404"}},
  };
  for (const Case& c : cases) {
    Serve(MonitorList::kVersionPath, c.status, c.body);
    TakeDebug();
    EXPECT_EQ(MonitorList::LocalIsCurrent(), c.current) << c.status << " " << c.body;
    EXPECT_EQ(MonitorList::NewVersionAvailable(), !c.current);
    std::vector<std::string> expected = c.debug;
    // LocalIsCurrent and NewVersionAvailable each make a check of their own, so every expected
    // message appears twice.
    expected.insert(expected.end(), c.debug.begin(), c.debug.end());  // once per check
    EXPECT_EQ(TakeDebug(), expected) << c.status << " " << c.body;
  }
  // Eight cases with two checks each make 16 requests, so no answer is remembered between checks.
  // The list itself is not fetched by checking.
  EXPECT_EQ(Asked(MonitorList::kVersionPath), 2 * std::size(cases));
  EXPECT_EQ(Asked(MonitorList::kListPath), 0u);
}

// Status 0 in the message stands for having no reply at all, whether no address is set or nothing
// listens there.
TEST_F(UpdateCheckTest, NoServerOrNoAddressCountsAsCurrent) {
  PutList(monitorlist_testing::EncipherList("<L/>"));
  UseSettings(monitorlist_testing::KeySetting(), "");
  EXPECT_TRUE(MonitorList::LocalIsCurrent());
  EXPECT_EQ(TakeDebug(), std::vector<std::string>{"MonitorList.LocalIsCurrent-HTTPSock.Get Failed 0"});

  UseSettings(monitorlist_testing::KeySetting(), NoServer());
  EXPECT_TRUE(MonitorList::LocalIsCurrent());
  EXPECT_EQ(TakeDebug(), std::vector<std::string>{"MonitorList.LocalIsCurrent-HTTPSock.Get Failed 0"});
}

TEST_F(UpdateCheckTest, ASilentServerIsWaitedForFiveSeconds) {
  PutList(monitorlist_testing::EncipherList("<L/>"));
  online_test::Answer silent;
  silent.noAnswer = true;
  Serve(MonitorList::kVersionPath, silent);
  // Once the request is under way, the driven clock jumps past the time-out
  // unless it is more than five seconds.
  int64_t asked = 0;
  // Both jumps must be queued before LocalIsCurrent is called, because they run from the event
  // loop while it waits. The first brings the wait to 4.9 seconds, which must not end it.
  fw::CallLater(0, [&] {
    asked = fw::Microseconds();
    fw::Clock().AdvanceTo(asked + 4'900'000);
  });
  // The nested call puts this jump one round after the first, so the waiting code gets to see 4.9
  // seconds before the clock moves on to 5.1.
  fw::CallLater(0, [&] { fw::CallLater(0, [] { fw::Clock().AdvanceTo(fw::Microseconds() + 200'000); }); });
  EXPECT_TRUE(MonitorList::LocalIsCurrent());
  // Giving up at the first jump would leave only 4,900,000 microseconds here and fail.
  EXPECT_GE(fw::Microseconds() - asked, 5'000'000);
  EXPECT_EQ(TakeDebug(), std::vector<std::string>{"MonitorList.LocalIsCurrent-HTTPSock.Get Failed 0"});
}

// The folder counts as an existing list, so the server is asked. The read error is reported but
// does not end the check: the digest of zero bytes is compared and matches.
TEST_F(UpdateCheckTest, AFolderInPlaceOfTheListIsReadAsFarAsItCan) {
  std::filesystem::create_directories(ListPath());
  Serve(MonitorList::kVersionPath, 200, MD5Hex("") + "-0");
  EXPECT_TRUE(MonitorList::LocalIsCurrent()) << "the digest of what was read: nothing";
  EXPECT_EQ(TakeDebug(), std::vector<std::string>{"MonitorList.LocalIsCurrent-BinaryStream.ReadError  0"});
}

// Without a starter the call throws instead of doing nothing. The starter refers to a local of
// this test, and TearDown clears it before another test can call it.
TEST_F(UpdateCheckTest, TheDownloadIsTheApplications) {
  EXPECT_THROW(MonitorList::DownloadNewVersion(), fw::NilObjectException);
  int started = 0;
  MonitorList::SetDownloadStarter([&] { ++started; });
  MonitorList::DownloadNewVersion();
  EXPECT_EQ(started, 1);
}

}  // namespace
