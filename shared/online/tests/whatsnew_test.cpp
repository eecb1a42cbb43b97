// The what's-new check against a server the test runs on 127.0.0.1, and its
// document reader on its own.
#include "online/WhatsNewCheck.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "dialogs_test/dialog_env.h"
#include "fw/clock.h"
#include "fw/http.h"
#include "fw/services.h"
#include "online_test/LocalHTTPServer.h"
#include "settings/Settings.h"

namespace {

// The FRA record stands first with a different version, so a reader that took the first record
// would report 9.0 where the tests expect 1.5.
constexpr const char* kTwoRecords = R"(<?xml version="1.0" encoding="UTF-8"?>
<WhatsNew>
  <FRA><Version>9.0</Version><Expiration>1.1.30</Expiration><URL>https://fr.example/</URL><Reason>Nouveau</Reason></FRA>
  <ENU><Version>1.5</Version><Expiration>12.31.27</Expiration><URL>https://www.morvaleen.example/news</URL><Reason>New calibration targets</Reason></ENU>
</WhatsNew>)";

const std::string kNoRecordMessage = "WhatsNewCheck.ReadRecord.FindChild - there was an issue parsing the XML file ENU";

// Runs the check in the dialog test environment with the update server pointed at a local one.
// Googletest builds a new fixture for each test, so the requests counted in one test hold none
// from another. The server member is constructed before SetUp runs, which is why its address can
// go into the settings there.
class WhatsNewTest : public dialogs_test::DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    const std::string file = dir_ + "/settings.json";
    // The two raw strings put the address between quotes, giving {"updateServer": "<address>"}.
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before UseFile names it.
    std::ofstream(file) << R"({"updateServer": ")" << server.Base() << R"("})";
    settings::UseFile(file);
    fw::AllowPlainHTTP(server.Base());
  }
  void TearDown() override {
    fw::ClearPlainHTTPAllowances();
    settings::UseFile("");
    DialogTest::TearDown();
  }

  struct Outcome {
    bool found;
    std::string version, expiration, url, reason;
    int64_t ticks;
  };
  // Runs one check in a window of its own. The four texts start as markers such as "v?", so a test
  // can tell an argument left untouched from one set to empty.
  Outcome Run(bool askedByUser) {
    Outcome o{false, "v?", "e?", "u?", "r?", 0};
    auto check = fw::NewWindow<WhatsNewCheck>();
    // An ASSERT cannot stand here, because googletest's fatal checks need a function returning
    // void.
    EXPECT_TRUE(check->FinishCreateSelf());
    const int64_t start = fw::Ticks();
    o.found = check->CheckForWhatsNewInfo(o.version, o.expiration, o.url, o.reason, askedByUser);
    o.ticks = fw::Ticks() - start;
    check->Close();
    return o;
  }
  // The texts of the message boxes in the transcript, in order; other kinds of entry are skipped.
  std::vector<std::string> Boxes() {
    std::vector<std::string> shown;
    for (const auto& e : services_->Transcript())
      if (e.kind == "message") shown.push_back(e.text);
    return shown;
  }

  online_test::LocalHTTPServer server;
};

TEST_F(WhatsNewTest, RepliesAndTheirOutcomes) {
  struct Case {
    const char* what;
    online_test::Answer answer;
    bool askedByUser;
    bool found;
    const char* version;
    const char* url;
    const char* reason;
    // A box is expected for just one row: the user asked and the document parsed, but it has no
    // ENU record. Status 500 and malformed XML stay silent even when asked.
    bool box;
  };
  const Case cases[] = {
      {"FRA then ENU", {200, kTwoRecords}, false, true, "1.5", "https://www.morvaleen.example/news",
       "New calibration targets", false},
      {"no ENU record, asked", {200, "<r><FRA><Version>2</Version></FRA></r>"}, true, false, "v?", "u?", "r?", true},
      {"no ENU record, not asked", {200, "<r><FRA><Version>2</Version></FRA></r>"}, false, false, "v?", "u?", "r?",
       false},
      {"status 500 with a document", {500, kTwoRecords}, true, false, "v?", "u?", "r?", false},
      {"malformed XML", {200, "<r><ENU><Version>1</ENU>"}, true, false, "v?", "u?", "r?", false},
      {"javascript URL dropped", {200, "<r><ENU><Version>2</Version><URL>javascript:alert(1)</URL></ENU></r>"},
       false, true, "2", "", "", false},
      {"a delayed reply", {200, kTwoRecords, 100}, false, true, "1.5", "https://www.morvaleen.example/news",
       "New calibration targets", false},
  };
  for (const Case& c : cases) {
    // Without this, the box from the "asked" row would still be counted in the rows after it.
    services_->ClearTranscript();
    server.Script(WhatsNewCheck::kDocumentPath, c.answer);
    const Outcome o = Run(c.askedByUser);
    EXPECT_EQ(o.found, c.found) << c.what;
    EXPECT_EQ(o.version, c.version) << c.what;
    EXPECT_EQ(o.url, c.url) << c.what;
    EXPECT_EQ(o.reason, c.reason) << c.what;
    // Three outcomes: the full record gives its date, a record found without an Expiration gives
    // "", and no record leaves the marker. The javascript row has version "2" and is found, so it
    // expects "".
    EXPECT_EQ(o.expiration, std::string(c.version) == "1.5" ? "12.31.27" : c.found ? "" : "e?") << c.what;
    EXPECT_EQ(Boxes(), c.box ? std::vector<std::string>{kNoRecordMessage} : std::vector<std::string>{}) << c.what;
    EXPECT_LE(o.ticks, WhatsNewCheck::kWaitTicks + 2) << c.what;
  }
  const auto requests = server.Requests();
  // The request list runs on through the loop, so equal sizes mean one request per row, with no
  // retry after the 500 or the malformed reply.
  ASSERT_EQ(requests.size(), std::size(cases));
  for (const auto& r : requests) {
    EXPECT_EQ(r.method, "GET");
    // The path is spelled out rather than taken from kDocumentPath, so a change to that constant
    // fails here.
    EXPECT_EQ(r.target, "/users/di_updates/TavrelX2WhatsNew_1.xml");
  }
}

TEST_F(WhatsNewTest, NoAnswerEndsFalseOnceMoreThan360TicksHavePassed) {
  server.Script(WhatsNewCheck::kDocumentPath, online_test::Answer{200, "", 0, true});
  // While a socket is pending the sim's driven clock keeps step with real
  // time; a clock running 20 times faster lets the 6 s pass in 0.3 s.
  fw::SetClockSource(std::make_shared<fw::SteadyClock>(20.0));
  const Outcome o = Run(true);
  // Both tick readings were taken inside Run, so changing the source now cannot alter o.ticks.
  fw::SetClockSource(nullptr);
  EXPECT_FALSE(o.found);
  EXPECT_EQ(o.version, "v?");
  EXPECT_GT(o.ticks, WhatsNewCheck::kWaitTicks);
  // Ended by the check's own bound, long before the request's time-out.
  EXPECT_LT(o.ticks, 2 * WhatsNewCheck::kWaitTicks);
  // Silence from the server shows no box, although the user asked.
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(server.Requests().size(), 1u);
}

// The server would still give the same answer, yet the second call returns false: a window serves
// one check, which is why Run makes a new one.
TEST_F(WhatsNewTest, ASecondWaitOnTheSameWindowFindsNoReply) {
  server.Script(WhatsNewCheck::kDocumentPath, online_test::Answer{200, kTwoRecords});
  auto check = fw::NewWindow<WhatsNewCheck>();
  ASSERT_TRUE(check->FinishCreateSelf());
  std::string v, e, u, r;
  EXPECT_TRUE(check->CheckForWhatsNewInfo(v, e, u, r));
  EXPECT_FALSE(check->CheckForWhatsNewInfo(v, e, u, r));
  check->Close();
}

TEST(WhatsNewDocument, RecordsAndFields) {
  struct Case {
    const char* what;
    const char* body;
    whatsnew::ReadResult result;
    whatsnew::Fields fields;
  };
  using R = whatsnew::ReadResult;
  // Fields are compared whole, so an unexpected extra name fails too. In the last row a takes 1,
  // 3, then 4, b takes 2 then 5, and ENU takes t then 6; the last of each remains.
  const Case cases[] = {
      {"first of two ENU records", "<r><ENU><Version>1</Version></ENU><ENU><Version>2</Version></ENU></r>", R::Found,
       {{"Version", "1"}}},
      {"record without Version", "<r><ENU><Reason>x</Reason></ENU></r>", R::Found, {{"Reason", "x"}}},
      {"nested element in Reason", "<r><ENU><Reason>a<b>bold</b>c</Reason></ENU></r>", R::Found,
       {{"Reason", "c"}, {"b", "bold"}}},
      {"CDATA contributes nothing", "<r><ENU><Reason><![CDATA[x]]></Reason></ENU></r>", R::Found, {}},
      {"nested records are not records", "<r><X><ENU><Version>1</Version></ENU></X></r>", R::NoRecord, {}},
      {"entity refused", "<!DOCTYPE r [<!ENTITY e \"x\">]><r><ENU><Reason>&e;</Reason></ENU></r>", R::NotXML, {}},
      {"empty body", "", R::NotXML, {}},
      {"invalid UTF-8 replaced", "<r><ENU><Reason>caf\xc3\xa9 \xff</Reason></ENU></r>", R::Found,
       {{"Reason", "caf\xc3\xa9 \xef\xbf\xbd"}}},
      {"texts in document order, the later of a name kept",
       "<r><ENU>t<a>1<b>2</b>3<a>4</a></a><b>5</b>6</ENU></r>", R::Found, {{"ENU", "6"}, {"a", "4"}, {"b", "5"}}},
  };
  for (const Case& c : cases) {
    whatsnew::Fields fields;
    EXPECT_EQ(whatsnew::ReadDocument(c.body, "ENU", fields), c.result) << c.what;
    EXPECT_EQ(fields, c.fields) << c.what;
  }
  whatsnew::Fields fields;
  // The document is well formed, but its tags add 18 bytes to a filling that already equals the
  // limit, so it is refused for length alone.
  EXPECT_EQ(whatsnew::ReadDocument("<r><ENU>" + std::string(whatsnew::kMaxDocumentBytes, ' ') + "</ENU></r>", "ENU", fields),
            R::NotXML);
}

// A record nesting as deep as the largest document allows reads as a flat
// one does.
TEST(WhatsNewDocument, ADeeplyNestedRecordReads) {
  // One level costs 7 bytes, 3 for the opening tag and 4 for the closing one. The remaining text
  // is 42 bytes, within the 64 set aside.
  const size_t levels = (whatsnew::kMaxDocumentBytes - 64) / 7;
  std::string body = "<r><ENU><Version>2</Version>";
  for (size_t i = 0; i < levels; ++i) body += "<a>";
  body += "deep";
  for (size_t i = 0; i < levels; ++i) body += "</a>";
  body += "</ENU></r>";
  ASSERT_LE(body.size(), whatsnew::kMaxDocumentBytes);
  whatsnew::Fields fields;
  EXPECT_EQ(whatsnew::ReadDocument(body, "ENU", fields), whatsnew::ReadResult::Found);
  // The outer a elements hold no text of their own, so the innermost one's "deep" is what stays
  // under that name.
  EXPECT_EQ(fields, (whatsnew::Fields{{"Version", "2"}, {"a", "deep"}}));
}

TEST(WhatsNewDocument, OnlyAbsoluteWebAddressesAreKept) {
  struct Case {
    const char* url;
    bool kept;
  };
  // The scheme may be in any letter case, but it must be http or https, with a host after it and
  // no blank in the address.
  for (const Case& c : {Case{"https://www.morvaleen.example/news", true}, Case{"HTTP://host/x", true},
                        Case{"javascript:alert(1)", false}, Case{"file:///etc/passwd", false},
                        Case{"/relative/path", false}, Case{"https://", false}, Case{"https://a b/", false},
                        Case{"ftp://host/", false}})
    EXPECT_EQ(whatsnew::IsWebAddress(c.url), c.kept) << c.url;
}

}  // namespace
