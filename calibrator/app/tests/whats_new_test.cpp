// The what's-new notice against a what's-new server the test runs on
// 127.0.0.1: when it is shown, in which form, what is kept in the utility's
// preference file and what is opened; and the expiration dates.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>

#include "dialogs/AlertDialog.h"
#include "fw/date.h"
#include "fw/format.h"
#include "fw/http.h"
#include "fw/ui_testing.h"
#include "globals/Globals.h"
#include "online/TextPromptWindow.h"
#include "online/WhatsNewCheck.h"
#include "online_test/LocalHTTPServer.h"
#include "prefs/T3U_Prefs.h"
#include "settings/Settings.h"
#include "shell_env.h"

namespace {

using shell_test::ShellTest;

// Compared whole with the window's text, so any change of wording in the application, even of a
// space, must be made here too.
const std::string kNothingToShow =
    "There isn't any What's New information to show. Please try again, and make sure that you're connected to the "
    "Internet.";
const std::string kExpired =
    "The current What's New information has expired. It will be shown again once new information is available.";
const std::string kNewsURL = "https://www.morvaleen.example/news";

// Fills a one-language document. The arguments go in unescaped, so a value holding & or < would
// break the markup. The reason is fixed, and the tests compare the notice's text and the kept
// reason with it.
std::string Document(const std::string& version, const std::string& expiration, const std::string& url) {
  return "<WhatsNew><ENU><Version>" + version + "</Version><Expiration>" + expiration + "</Expiration><URL>" + url +
         "</URL><Reason>New calibration targets</Reason></ENU></WhatsNew>";
}

// The moment of a local SQL date-time.
fw::Date At(const std::string& text) {
  fw::Date d;
  // A failure here is reported but does not stop the test; d is returned all the same.
  EXPECT_TRUE(fw::ParseSQLDateTime(text, d)) << text;
  return d;
}

// The moment of the check is passed in, so the results don't depend on the day the test runs. The
// text gives only the date and the time of day comes from now: "12.31.25" at 14:07:09 expires on
// 2025-12-31 at 14:07:09.
TEST(WhatsNewExpirationTest, MonthDayYearAtTheTimeOfTheCheck) {
  const fw::Date now = At("2026-02-10 14:07:09");
  struct Case {
    const char* text;
    const char* expires;  // "" when there is no date
  } cases[] = {
      {"12.31.25", "2025-12-31 14:07:09"},
      {"12.31.2025", "2025-12-31 14:07:09"},
      {"1.31.27", "2027-01-31 14:07:09"},  // today is in a shorter month
      {"2.29.28", "2028-02-29 14:07:09"},
      {"3.1.99", "2099-03-01 14:07:09"},
      {"2.30.25", ""},
      {"2.29.27", ""},
      {"13.1.25", ""},
      {"0.5.25", ""},
      {"12.0.25", ""},
      {"1.2", ""},
      {"", ""},
      {"a.b.c", ""},
  };
  for (const Case& c : cases) {
    const std::optional<double> seconds = App::WhatsNewExpiration(c.text, now);
    // No date becomes "", so one comparison covers both the valid and the refused texts.
    const std::string expires =
        seconds ? fw::SQLDateTime(fw::DateFromSecondsSince1904(static_cast<int64_t>(*seconds))) : "";
    EXPECT_EQ(expires, c.expires) << c.text;
  }
}

// Each test starts offline with its own server. It scripts an answer or writes preferences, queues
// what the user will do, then runs the check and looks at what was kept and opened.
class WhatsNewCheckTest : public ShellTest {
 protected:
  WhatsNewCheckTest() { withColorimeter_ = false; }
  void SetUp() override {
    ShellTest::SetUp();
    const std::string file = dir_ + "/settings.json";
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before UseFile is given it.
    std::ofstream(file) << R"({"updateServer": ")" << server_.Base() << R"("})";
    settings::UseFile(file);
    // The test server speaks plain HTTP, so its address has to be allowed. TearDown withdraws
    // this, or it would carry over into later tests.
    fw::AllowPlainHTTP(server_.Base());
    Offline();
  }
  void TearDown() override {
    fw::ClearPlainHTTPAllowances();
    settings::UseFile("");
    ShellTest::TearDown();
  }
  // Scripts the same path as Offline; the tests count on this later answer replacing the 404 from
  // SetUp.
  void Serve(const std::string& document) {
    server_.Script(WhatsNewCheck::kDocumentPath, online_test::Answer{200, document});
  }
  void Offline() { server_.Script(WhatsNewCheck::kDocumentPath, online_test::Answer{404, ""}); }
  // Reads any preference as text. A version or expiration not yet written reads "0.0", a URL not
  // yet written reads "".
  static std::string Kept(const std::string& key) { return Globals::gT3U_Prefs->GetValue(key); }

  struct Notice {
    bool shown = false;
    std::string text;
    std::string okCaption;
    bool cancelShown = false;
  };
  // The next notice window: read it, then press OK ("Learn More") or Cancel.
  void Answer(Notice* notice, bool cancel) {
    // The step runs while the notice is open inside DoWhatsNewCheck, so it must be queued before
    // that call, and the Notice must live until the call returns.
    fw::testing::QueueModalStep([notice, cancel](fw::Window& w) {
      // The cast to a reference throws if another kind of window opens, so it also checks the
      // notice's form.
      auto& window = dynamic_cast<TextPromptWindow&>(w);
      *notice = Notice{true, window.PromptText().Text(), window.OKButton().Caption(), window.CancelButton().Visible()};
      // Pressed last, once everything has been copied out of the window.
      fw::testing::Click(cancel ? window.CancelButton() : window.OKButton());
    });
  }

  online_test::LocalHTTPServer server_;
};

TEST_F(WhatsNewCheckTest, ADueNoticeIsShownOnceAndLearnMoreOpensItsPage) {
  Serve(Document("2", "12.31.99", kNewsURL));
  Notice notice;
  Answer(&notice, false);
  app_.DoWhatsNewCheck(false);
  EXPECT_TRUE(notice.shown);
  EXPECT_EQ(notice.text, "New calibration targets");
  EXPECT_EQ(notice.okCaption, "Learn More");
  EXPECT_TRUE(notice.cancelShown);
  EXPECT_EQ(Entries("url"), std::vector<std::string>{kNewsURL});
  EXPECT_EQ(Kept("WhatsNewVersionLastSeen"), "2");
  EXPECT_EQ(Kept("WhatsNewVersionCurrent"), "2");
  EXPECT_EQ(Kept("WhatsNewURL"), kNewsURL);
  EXPECT_EQ(Kept("WhatsNewReason"), "New calibration targets");
  const std::optional<double> expected = App::WhatsNewExpiration("12.31.99", fw::Now());
  ASSERT_TRUE(expected);
  // The expiration carries the time of day of the check, and the expected value is worked out
  // slightly later, hence 5 seconds of leeway.
  EXPECT_NEAR(Globals::gT3U_Prefs->GetValueDouble("WhatsNewExpiration"), *expected, 5);

  // The next start: seen, nothing shown (a window would be a modal error).
  app_.DoWhatsNewCheck(false);
  // From the menu it is shown again, with both buttons; Cancel opens nothing.
  Answer(&notice, true);
  app_.DoWhatsNewCheck(true);
  EXPECT_TRUE(notice.cancelShown);
  // Still the one entry from the first Learn More.
  EXPECT_EQ(Entries("url").size(), 1u);
}

TEST_F(WhatsNewCheckTest, CancelStillMarksTheNoticeSeen) {
  Serve(Document("1.10", "12.31.99", kNewsURL));
  // Versions compare as numbers: 1.10 is 1.1, above 1.09, so the notice is due. It is kept as the
  // text served, "1.10".
  Globals::gT3U_Prefs->SetValue("WhatsNewVersionLastSeen", std::string("1.09"), true);
  Notice notice;
  Answer(&notice, true);
  app_.DoWhatsNewCheck(false);
  EXPECT_TRUE(notice.shown);
  EXPECT_TRUE(Entries("url").empty());
  EXPECT_EQ(Kept("WhatsNewVersionLastSeen"), "1.10");
}

TEST_F(WhatsNewCheckTest, AUsersCloseOfTheNoticeOpensNothing) {
  Serve(Document("6", "12.31.99", kNewsURL));
  bool shown = false;
  fw::testing::QueueModalStep([&shown](fw::Window& w) {
    // True only if the window came and had its Cancel button, the form of a notice that is due.
    shown = dynamic_cast<TextPromptWindow&>(w).CancelButton().Visible();
    fw::testing::CloseAsUser(w);
  });
  app_.DoWhatsNewCheck(false);
  EXPECT_TRUE(shown);
  EXPECT_TRUE(Entries("url").empty());
  EXPECT_EQ(Kept("WhatsNewVersionLastSeen"), "6");
}

// No step is queued, so a window opening here would fail the test.
TEST_F(WhatsNewCheckTest, AnOlderVersionIsNotShownAtStartUp) {
  Serve(Document("1.10", "12.31.99", kNewsURL));  // 1.10 is 1.1, older than 1.9
  Globals::gT3U_Prefs->SetValue("WhatsNewVersionLastSeen", std::string("1.9"), true);
  app_.DoWhatsNewCheck(false);
  EXPECT_EQ(Kept("WhatsNewVersionCurrent"), "1.10");  // kept all the same
  EXPECT_EQ(Kept("WhatsNewVersionLastSeen"), "1.9");
}

// 1.1.20 is a real date in the past, so the menu explains the expiry instead of showing the
// reason. OK then opens no page and leaves the version unseen.
TEST_F(WhatsNewCheckTest, AnExpiredNoticeFromTheMenuShowsTheExpiryTextWithOnlyOK) {
  Serve(Document("3", "1.1.20", kNewsURL));
  app_.DoWhatsNewCheck(false);  // at start-up: nothing
  Notice notice;
  Answer(&notice, false);
  app_.DoWhatsNewCheck(true);
  EXPECT_EQ(notice.text, kExpired);
  EXPECT_EQ(notice.okCaption, "OK");
  EXPECT_FALSE(notice.cancelShown);
  EXPECT_TRUE(Entries("url").empty());
  EXPECT_EQ(Kept("WhatsNewVersionLastSeen"), "0.0");
}

TEST_F(WhatsNewCheckTest, OfflineWithNothingKept) {
  app_.DoWhatsNewCheck(false);  // at start-up: nothing shown, nothing written
  EXPECT_EQ(Kept("WhatsNewVersionCurrent"), "0.0");
  EXPECT_EQ(Kept("WhatsNewExpiration"), "0.0");
  std::string alert;
  fw::testing::QueueModalStep([&](fw::Window& w) {
    auto& a = dynamic_cast<AlertDialog&>(w);
    alert = a.AlertText().Text();
    // With nothing to show, an alert with OK alone appears in place of the notice window.
    EXPECT_FALSE(a.CancelButton().Visible());
    fw::testing::Click(a.OKButton());
  });
  app_.DoWhatsNewCheck(true);
  EXPECT_EQ(alert, kNothingToShow);
}

TEST_F(WhatsNewCheckTest, OfflineTheKeptNoticeServes) {
  const std::optional<double> expiration = App::WhatsNewExpiration("12.31.99", fw::Now());
  ASSERT_TRUE(expiration);
  // These four values stand for an earlier successful fetch; the server still answers 404.
  Globals::gT3U_Prefs->SetValue("WhatsNewVersionCurrent", std::string("4"), true);
  Globals::gT3U_Prefs->SetValue("WhatsNewExpiration", *expiration);
  Globals::gT3U_Prefs->SetValue("WhatsNewURL", kNewsURL, true);
  Globals::gT3U_Prefs->SetValue("WhatsNewReason", std::string("Kept news"), true);
  Notice notice;
  Answer(&notice, false);
  app_.DoWhatsNewCheck(false);
  EXPECT_EQ(notice.text, "Kept news");
  EXPECT_EQ(Entries("url"), std::vector<std::string>{kNewsURL});
  EXPECT_EQ(Kept("WhatsNewVersionLastSeen"), "4");
}

// The kept address is a file, so Learn More opens nothing, yet the notice counts as seen.
TEST_F(WhatsNewCheckTest, LearnMoreOpensOnlyAWebAddress) {
  Globals::gT3U_Prefs->SetValue("WhatsNewVersionCurrent", std::string("4"), true);
  Globals::gT3U_Prefs->SetValue("WhatsNewExpiration", *App::WhatsNewExpiration("12.31.99", fw::Now()));
  Globals::gT3U_Prefs->SetValue("WhatsNewURL", std::string("file:///etc/passwd"), true);
  Notice notice;
  Answer(&notice, false);
  app_.DoWhatsNewCheck(false);
  EXPECT_TRUE(notice.shown);
  EXPECT_TRUE(Entries("url").empty());
  EXPECT_EQ(Kept("WhatsNewVersionLastSeen"), "4");
}

// 2.30.25 is no calendar date, so the whole document is dropped: neither version nor URL is kept,
// and the menu answers as it does offline, not with the expiry text.
TEST_F(WhatsNewCheckTest, ANoticeWithoutAValidDateIsNoNotice) {
  Serve(Document("5", "2.30.25", kNewsURL));
  std::string alert;
  fw::testing::QueueModalStep([&](fw::Window& w) {
    auto& a = dynamic_cast<AlertDialog&>(w);
    alert = a.AlertText().Text();
    fw::testing::Click(a.OKButton());
  });
  app_.DoWhatsNewCheck(true);
  EXPECT_EQ(alert, kNothingToShow);
  EXPECT_EQ(Kept("WhatsNewVersionCurrent"), "0.0");
  EXPECT_EQ(Kept("WhatsNewURL"), "");
}

}  // namespace
