// The software-update check against a server the test runs on 127.0.0.1,
// with the framework's driven clock and scripted answers: the reader and
// version rules as tables, the automatic and manual checks with their
// outcomes and stored answers, the communication failures, and the
// geometry of the three windows, probed offscreen.
#include "online/SoftwareUpdateCheck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "dialogs_test/dialog_env.h"
#include "fw/clock.h"
#include "fw/events.h"
#include "fw/http.h"
#include "fw/services.h"
#include "fw/ui_testing.h"
#include "globals/Globals.h"
#include "online/SoftwareUpdateAvailable.h"
#include "online/SoftwareUpdateCheckDialog.h"
#include "online/SoftwareUpdateCurrent.h"
#include "online_test/LocalHTTPServer.h"
#include "prefs/Utils.h"
#include "prefs/XmlPreferences.h"
#include "settings/Settings.h"

namespace {

// The running program is "Tavrel X2" 6.5.0, build 0.
constexpr const char* kPath = "/users/di_updates/tavrelx26.xml";
// The window background as six hex digits, turned into a colour by the fixture's Hex for
// comparison with probed pixels.
constexpr const char* kGrey = "E7E7E7";

struct OfferText {
  std::string version, url, reason;
};

// "&" of an address written as "&amp;".
std::string Escaped(const std::string& text) {
  // The offer addresses join their placeholders with "&", as in "#product#&#version#". Left as it
  // is, "&#" would begin a character reference in XML and make the whole document unreadable.
  std::string out;
  for (char c : text) out += c == '&' ? std::string("&amp;") : std::string(1, c);
  return out;
}

// Builds the update document with both offers, each with build 77 and a single ENU record. A test
// that wants another language or a faulty structure has to edit this text or write its own.
std::string Document(const OfferText& update, const OfferText& upgrade) {
  auto offer = [](const char* name, const OfferText& o) {
    return std::string("<") + name + "><Version>" + o.version + "</Version><Build>77</Build><ENU><URL>" + Escaped(o.url) +
           "</URL><Reason>" + o.reason + "</Reason></ENU></" + name + ">";
  };
  return "<?xml version=\"1.0\"?><Updates><Macintosh>" + offer("Update", update) + offer("Upgrade", upgrade) +
         "</Macintosh></Updates>";
}

// Against the running 6.5.0, "6.5" is not newer because a missing field counts as 0, so kSame
// stands for "nothing to offer" and kPaid for a real offer.
const OfferText kSame{"6.5", "https://www.morvaleen.example/update", "Fixes"};
const OfferText kPaid{"7.0", "https://www.morvaleen.example/buy?#product#&#version#&#lang#", "A new engine"};

class BeepingApp : public dialogs_test::FakeApp {
 public:
  int beeps = 0;
  void DoBeep() override { ++beeps; }
};

// Gives each test its own server and points the program's settings at it. The callers go through
// Check, answer any modal window with a step queued beforehand, and then read the preferences, the
// transcript and the server's requests.
class SoftwareUpdateTest : public dialogs_test::DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    SetRunningApp(&app_);
    UseServer(server_.Base());
  }
  void TearDown() override {
    // The allowance, the settings file and the clock source are global to the process. They are
    // put back here so that the next test does not start with this one's server or time.
    fw::ClearPlainHTTPAllowances();
    settings::UseFile("");
    fw::SetClockSource(nullptr);
    DialogTest::TearDown();
  }
  void UseServer(const std::string& base) {
    const std::string file = dir_ + "/settings.json";
    // The stream is a temporary, so the file is written out and closed at the end of this
    // statement, before UseFile is given its name.
    std::ofstream(file) << R"({"updateServer": ")" << base << R"("})";
    settings::UseFile(file);
    // The local server speaks plain HTTP, so its address has to be allowed explicitly. A test that
    // switches to another address must come through here again.
    fw::AllowPlainHTTP(base);
  }
  // Picks the transcript entries of one kind: "url" for addresses opened and "message" for boxes
  // shown. Entries add up until ClearTranscript, so loops clear it before each round.
  std::vector<std::string> Entries(const std::string& kind) {
    std::vector<std::string> found;
    for (const auto& e : services_->Transcript())
      if (e.kind == kind) found.push_back(e.text);
    return found;
  }
  // One check as the callers run it, keeping the found flags.
  struct Outcome {
    bool started = false, result = false, updateFound = false, upgradeFound = false;
  };
  Outcome Check(bool automatic) {
    Outcome o;
    {
      auto check = fw::NewWindow<SoftwareUpdateCheckDialog>();
      // A declined check returns false here and must not go on to CheckForUpdateOrUpgrade. The
      // window is closed either way, because its going is what stores the preferences.
      o.started = check->FinishCreateSelf(automatic);
      if (o.started) o.result = check->CheckForUpdateOrUpgrade(true, true, true, o.updateFound, o.upgradeFound);
      check->Close();
    }
    fw::testing::ProcessEvents();  // the closed window goes, storing the answers
    return o;
  }
  static bool Shown(const fw::Control& c) { return c.IsShown(); }
  static fw::Color Hex(const char* hex) {
    const unsigned v = std::stoul(hex, nullptr, 16);
    // Each cast keeps the low 8 bits, so the shifts by 16 and 8 leave red and green: "FF8000"
    // gives 255, 128 and 0.
    return fw::RGB(static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v));
  }

  BeepingApp app_;
  online_test::LocalHTTPServer server_;
};

// --- the rules as tables -----------------------------------------------------------------

TEST(SoftwareUpdateRules, VersionsAreComparedFieldByFieldAsNumbers) {
  struct Case {
    const char* offered;
    bool newer;
  };
  // Fields compare as numbers, so 2.1.10 is newer than 2.1.3. A missing or non-numeric field
  // counts as 0, which makes "2.x.9" older; "4beta" counts as 4, and a fourth field is ignored.
  // The build given is 999 throughout, yet "2.1.3" is not newer: the build does not decide.
  const Case cases[] = {{"2.1.3", false}, {"2.1.4", true},  {"2.1.10", true}, {"2.2", true},   {"3.0", true},
                        {"3", true},      {"2.1", false},   {"2.1.", false},  {"1.9.9", false}, {"2.1.3.9", false},
                        {"abc", false},   {"", false},      {"2.x.9", false}, {"2.1.4beta", true}, {"2.1.x", false}};
  for (const Case& c : cases)
    EXPECT_EQ(SoftwareUpdateCheck::CheckVersion(2, 1, 3, c.offered, "999"), c.newer) << c.offered;
}

TEST_F(SoftwareUpdateTest, TheVersionShownAddsTheBuildWhileTheControlKeyIsDown) {
  struct Case {
    int64_t third;
    bool control;
    const char* shown;
  };
  // A third field of 0 is left out, with or without the build: 2, 1, 0 and build 77 give "2.1" or
  // "2.1-77".
  for (const Case& c : {Case{3, false, "2.1.3"}, Case{3, true, "2.1.3-77"}, Case{0, false, "2.1"}, Case{0, true, "2.1-77"}}) {
    services_->modifiers.meta = c.control;
    EXPECT_EQ(SoftwareUpdateCheck::GetAppVersionString(2, 1, c.third, 77), c.shown);
  }
  // The key has to be up again for the form without arguments, which looks at it too and would
  // otherwise add "-0" for build 0.
  services_->modifiers.meta = false;
  EXPECT_EQ(SoftwareUpdateCheck::GetAppVersionString(), "6.5");
}

TEST(SoftwareUpdateRules, ProductKeysAndTheAddressProduct) {
  // The key ignores case and spaces and maps the older product name to the present one, so "Tavrel
  // 5 Pro Lab" and "Tavrel X2 Lab" share a key. The address form keeps case, turns spaces into
  // underscores and replaces just the older name written without spaces.
  EXPECT_EQ(SoftwareUpdateCheck::ProductKey("Tavrel X2"), "tavrelx2");
  EXPECT_EQ(SoftwareUpdateCheck::ProductKey("Tavrel5Pro"), "tavrelx2");
  EXPECT_EQ(SoftwareUpdateCheck::ProductKey("Tavrel 5 Pro Lab"), "tavrelx2lab");
  EXPECT_EQ(SoftwareUpdateCheck::AddressProduct("Tavrel X2"), "Tavrel_X2");
  EXPECT_EQ(SoftwareUpdateCheck::AddressProduct("Tavrel5Pro"), "tavrelx2");
  EXPECT_EQ(SoftwareUpdateCheck::AddressProduct("My Tavrel5PRO"), "My_tavrelx2");
}

TEST(SoftwareUpdateRules, OnlyValidEightDigitDatesCount) {
  struct Case {
    const char* text;
    int64_t value;
  };
  // 2028 is a leap year and 2027 is not, so 29 February is accepted for the first alone. Month 13,
  // day 00, seven or nine digits and anything but digits give -1, the value for "no date".
  const Case cases[] = {{"20270131", 20270131}, {"20280229", 20280229}, {"20270229", -1}, {"20271301", -1},
                        {"20270100", -1},       {"2027013", -1},        {"202701311", -1}, {"XXXXXXXX", -1},
                        {"2027-1-1", -1},       {"", -1}};
  for (const Case& c : cases) EXPECT_EQ(SoftwareUpdateCheck::DateValue(c.text), c.value) << c.text;
}

TEST(SoftwareUpdateRules, TheReaderTakesFirstChildrenAndFirstTextNodesOnly) {
  // The document tempts a lenient reader at several points: a CDATA version followed by a plain
  // one, a number inside a child element of Build, and an Upgrade whose URL sits outside a
  // language record.
  fw::XmlDocument doc = softwareupdate::LoadDocument(
      "<U><Macintosh><Update><Version><![CDATA[9.9]]></Version><Version>1.0</Version><Build><b>1</b>2</Build>"
      "<ENU><URL>first</URL><Reason>r</Reason></ENU><FRA><URL>fr</URL><Reason>fr-r</Reason></FRA></Update>"
      "<Upgrade><Version>7</Version><Build>1</Build><URL>direct</URL><Reason>direct</Reason></Upgrade>"
      "</Macintosh></U>");
  const fw::XmlNode platform = softwareupdate::FindChild(doc.DocumentElement(), "Macintosh");
  softwareupdate::Offer offer;
  ASSERT_TRUE(softwareupdate::ReadOffer(platform, "Update", "DEU", offer));
  // The first Version element decides even when it yields no text; the reader does not move on to
  // the second one with "1.0".
  EXPECT_EQ(offer.version, "");  // a CDATA section is no text node
  EXPECT_EQ(offer.build, "2");
  EXPECT_EQ(offer.url, "first");  // no DEU record: ENU
  ASSERT_TRUE(softwareupdate::ReadOffer(platform, "Update", "FRA", offer));
  EXPECT_EQ(offer.url, "fr");
  // Filled beforehand to show that a failed read returns false and leaves the caller's values
  // alone.
  softwareupdate::Offer untouched{"v", "b", "u", "r"};
  EXPECT_FALSE(softwareupdate::ReadOffer(platform, "Upgrade", "ENU", untouched));  // no language record
  EXPECT_EQ(untouched.version, "v");
  // A missing parent raises an exception instead of giving another empty node, so a caller has to
  // test a node before searching below it.
  EXPECT_THROW(softwareupdate::FindChild(fw::XmlNode(), "Macintosh"), fw::NilObjectException);
  EXPECT_THROW(softwareupdate::LoadDocument(""), fw::XMLException);
  EXPECT_THROW(softwareupdate::LoadDocument("<!DOCTYPE a [<!ENTITY e \"x\">]><a>&e;</a>"), fw::XMLException);
  // The text alone is as long as the limit, so the tags around it push the document over.
  EXPECT_THROW(softwareupdate::LoadDocument("<a>" + std::string(softwareupdate::kMaxDocumentBytes, 'x') + "</a>"),
               fw::XMLException);
}

TEST_F(SoftwareUpdateTest, TheOffersAddressGetsItsPlaceholdersFilledOnce) {
  auto check = fw::NewWindow<SoftwareUpdateCheck>();
  // The address is changed in place. "#lang#" occurs twice to show that only its first occurrence
  // is filled; the second stays in the result as written.
  std::string address = "https://x.example/dl?#platform#&#product#&#version#&#lang#&#lang#";
  check->MakeUrlToGoTo(address);
  EXPECT_EQ(address, "https://x.example/dl?Platform=Mac&Product=Tavrel_X2&Version=6.5&Lang=ENU&#lang#");
  std::string plain = "https://x.example/";
  check->MakeUrlToGoTo(plain);
  EXPECT_EQ(plain, "https://x.example/");
  check->Close();
}

// --- automatic checks ----------------------------------------------------------------------

TEST_F(SoftwareUpdateTest, AnAutomaticCheckOffersOnlyThePaidUpgradeAndLaterHoldsTheNextOneBack) {
  server_.Script(kPath, {200, Document(kSame, kPaid)});
  // A clock whose dates the test moves on by days (the virtual hardware's
  // clock keeps the wall clock's dates).
  fw::SetClockSource(std::make_shared<fw::DrivenClock>(0, fw::WallSeconds()));
  const double preparedAt = fw::WallSeconds();
  bool stepRan = false;
  // The step must be queued before the check starts: the offer window is modal, so Check does not
  // return until something has answered it.
  fw::testing::QueueModalStep([&](fw::Window& w) {
    stepRan = true;
    auto& offer = dynamic_cast<SoftwareUpdateAvailable&>(w);
    EXPECT_FALSE(Shown(offer.FreeUpdate()));
    EXPECT_TRUE(Shown(offer.PaidUpgrade()));
    // With the free offer hidden, the paid panel moves up to the top and the window is one panel
    // high.
    EXPECT_EQ(offer.PaidUpgrade().Top(), 0);
    EXPECT_EQ(offer.Height(), 330);
    EXPECT_EQ(offer.Width(), 660);
    EXPECT_EQ(offer.Title(), "Tavrel X2 6.5");
    EXPECT_EQ(offer.PaidUpgrade().ScreenTitle().Text(),
              "A paid upgrade for this application is available.\rClick OK to see the new features and purchase the "
              "upgrade.");
    EXPECT_EQ(offer.PaidUpgrade().mLatest().Text(), "Latest Version: 7.0");
    EXPECT_EQ(offer.PaidUpgrade().mCurrent().Text(), "Installed Version: 6.5");
    EXPECT_EQ(offer.PaidUpgrade().mInfo().Text(), "A new engine");
    EXPECT_EQ(offer.FreeUpdate().mInfo().Text(), "");  // not offered: no text
    Grab(w, "software_update_paid_upgrade");
    fw::testing::Click(offer.PaidUpgrade().IDLATER());
  });
  const Outcome o = Check(true);
  EXPECT_TRUE(stepRan);
  EXPECT_TRUE(o.started);
  // The result says whether an offer was followed, not whether one was found: Later gives false
  // here although upgradeFound is true.
  EXPECT_FALSE(o.result);
  EXPECT_FALSE(o.updateFound);
  EXPECT_TRUE(o.upgradeFound);
  // Later puts the next automatic check off by seven days, stored as eight date digits.
  const std::string later = SoftwareUpdateCheck::DateDigits(preparedAt + 7 * 86400);
  EXPECT_EQ(Pref("SU_CheckAfter"), later);
  EXPECT_EQ(later.size(), 8u);
  EXPECT_EQ(Pref("SU_Check"), "True");
  ASSERT_EQ(server_.Requests().size(), 1u);
  EXPECT_EQ(server_.Requests()[0].target, kPath);

  // The next automatic starts send nothing until that day.
  RunSoftwareUpdateCheck(true);
  // Six days on is still one day short of the stored date, so no request may go out.
  fw::Clock().AdvanceTo(fw::Microseconds() + int64_t{6} * 86400 * 1000000);
  RunSoftwareUpdateCheck(true);
  EXPECT_EQ(server_.Requests().size(), 1u);
  EXPECT_EQ(Pref("SU_CheckAfter"), later);
  // A manual check ignores the day.
  fw::testing::QueueModalStep(
      [](fw::Window& w) { fw::testing::Click(dynamic_cast<SoftwareUpdateAvailable&>(w).PaidUpgrade().IDCANCEL()); });
  EXPECT_TRUE(Check(false).started);
  EXPECT_EQ(server_.Requests().size(), 2u);
  // On that day the automatic check asks again.
  fw::Clock().AdvanceTo(fw::Microseconds() + int64_t{1} * 86400 * 1000000);
  fw::testing::QueueModalStep(
      [](fw::Window& w) { fw::testing::Click(dynamic_cast<SoftwareUpdateAvailable&>(w).PaidUpgrade().IDCANCEL()); });
  EXPECT_TRUE(Check(true).started);
  EXPECT_EQ(server_.Requests().size(), 3u);
}

TEST_F(SoftwareUpdateTest, AStoredValueThatIsNoDateHoldsNothingBack) {
  server_.Script(kPath, {200, Document(kSame, kSame)});
  // "20271301" has eight digits but no such month, and "299912" is too short. Compared as plain
  // text or number, some of these would block the check for years; as invalid dates they hold
  // nothing back and stay stored unchanged.
  for (const char* stored : {"XXXXXXXX", "20271301", "garbage", "299912"}) {
    Globals::gNewPrefs->SetValue("SU_CheckAfter", std::string(stored), true);
    const size_t before = server_.Requests().size();
    EXPECT_TRUE(Check(true).started) << stored;
    EXPECT_EQ(server_.Requests().size(), before + 1) << stored;
    EXPECT_EQ(Pref("SU_CheckAfter"), stored);
  }
  // The counterpart: a valid date in the far future does decline the automatic check.
  Globals::gNewPrefs->SetValue("SU_CheckAfter", std::string("29991231"), true);
  EXPECT_FALSE(Check(true).started);
}

TEST_F(SoftwareUpdateTest, OKOpensTheFilledInAddressUnlessDontShowAgainIsTicked) {
  server_.Script(kPath, {200, Document(kSame, kPaid)});
  fw::testing::QueueModalStep(
      [](fw::Window& w) { fw::testing::Click(dynamic_cast<SoftwareUpdateAvailable&>(w).PaidUpgrade().IDOK()); });
  EXPECT_TRUE(Check(true).result);
  // The filled-in placeholders bring their own names, so "#product#" becomes "Product=Tavrel_X2".
  EXPECT_EQ(Entries("url"), std::vector<std::string>{"https://www.morvaleen.example/buy?Product=Tavrel_X2&Version=6.5&Lang=ENU"});
  EXPECT_EQ(Pref("SU_Check"), "True");
  EXPECT_EQ(Pref("SU_CheckAfter"), "XXXXXXXX");

  services_->ClearTranscript();
  fw::testing::QueueModalStep([](fw::Window& w) {
    auto& offer = dynamic_cast<SoftwareUpdateAvailable&>(w);
    fw::testing::Click(offer.PaidUpgrade().IDNEVER());
    EXPECT_TRUE(w.Visible());  // ticking the box ends nothing
    fw::testing::Click(offer.PaidUpgrade().IDOK());
  });
  // With the box ticked, OK records the refusal and nothing more: no address is opened, the result
  // is false and SU_Check is switched off.
  EXPECT_FALSE(Check(true).result);
  EXPECT_EQ(Entries("url"), std::vector<std::string>{});
  EXPECT_EQ(Pref("SU_Check"), "False");
  // Automatic checks are off now; a manual one still goes ahead.
  EXPECT_FALSE(Check(true).started);
}

TEST_F(SoftwareUpdateTest, AnAddressThatIsNoWebAddressIsNotOpened) {
  // A file and a script address have the wrong scheme, "#product#" becomes plain text without a
  // scheme once filled in, and the last one names no host. Clicking OK on any of them gives false
  // and opens nothing.
  for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "#product#", "https:///nohost"}) {
    server_.Script(kPath, {200, Document(kSame, {"7.0", url, "r"})});
    fw::testing::QueueModalStep(
        [](fw::Window& w) { fw::testing::Click(dynamic_cast<SoftwareUpdateAvailable&>(w).PaidUpgrade().IDOK()); });
    EXPECT_FALSE(Check(false).result) << url;
  }
  EXPECT_EQ(Entries("url"), std::vector<std::string>{});
}

// --- manual checks and failures ------------------------------------------------------------

TEST_F(SoftwareUpdateTest, AManualCheckWithNothingNewerShowsTheUpToDateWindowAfterTheMinimumTime) {
  // The update equals the running version and the upgrade is older, so neither is an offer and the
  // up-to-date window follows.
  server_.Script(kPath, {200, Document({"6.5.0", "u", "r"}, {"6.4.9", "u", "r"})});
  // With the key down both version lines carry their build: 77 from the document and 0 from the
  // program. The window title stays without it.
  services_->modifiers.meta = true;
  int64_t shownAt = 0;
  bool stepRan = false;
  fw::testing::QueueModalStep([&](fw::Window& w) {
    stepRan = true;
    shownAt = fw::Ticks();
    auto& current = dynamic_cast<SoftwareUpdateCurrent&>(w);
    EXPECT_EQ(current.mLatest().Text(), "Latest Version: 6.5.0-77");
    EXPECT_EQ(current.mCurrent().Text(), "Installed Version: 6.5-0");
    EXPECT_EQ(current.Title(), "Tavrel X2 6.5");
    EXPECT_EQ((fw::Rect{0, 0, current.Width(), current.Height()}), (fw::Rect{0, 0, 659, 249}));
    EXPECT_EQ(current.PB_OK1().Bounds(), (fw::Rect{551, 205, 88, 22}));
    EXPECT_EQ(current.mLatest().Bounds(), (fw::Rect{379, 82, 230, 20}));
    EXPECT_TRUE(current.ScreenTitle().Bold());
    EXPECT_FALSE(current.HasCloseButton());
    EXPECT_EQ(fw::testing::PixelAt(w, 300, 150), Hex(kGrey));
    Grab(w, "software_update_current");
    fw::testing::PressKey(w, "\r");
    EXPECT_TRUE(w.Visible());  // Return does nothing
    // Escape is what ends this modal window, so it must come last in the step.
    fw::testing::PressKey(w, "\x1b");
  });
  const int64_t start = fw::Ticks();
  const Outcome o = Check(false);
  EXPECT_TRUE(stepRan);
  EXPECT_FALSE(o.updateFound || o.upgradeFound || o.result);
  // The answer arrives quickly, yet the result window waits until more than 120 ticks have passed
  // since the start, so the checking window does not merely flash by.
  EXPECT_GT(shownAt - start, 120);
  // An automatic check with nothing newer shows nothing.
  EXPECT_TRUE(Check(true).started);
  EXPECT_EQ(fw::testing::TakeModalErrors(), std::vector<std::string>{});
}

TEST_F(SoftwareUpdateTest, CommunicationFailuresBeepAndSayWhyOnlyWhenAskedFor) {
  online_test::LocalHTTPServer down;
  const std::string downBase = down.Base();
  struct Case {
    const char* what;
    bool serverDown;
    online_test::Answer answer;
    const char* code;
  };
  // A document whose connection closes before its end is no answer,
  // whatever its status line said.
  online_test::Answer cut{200, Document(kPaid, kPaid)};
  // Forty bytes and then a closed connection: the status line says 200, but the check must report
  // code 1, just as for a server that cannot be reached.
  cut.sendOnly = 40;
  cut.closeAfter = true;
  const Case cases[] = {{"server down", true, {}, "1"},
                        {"status 404", false, {404, "<html>Not Found</html>"}, "404"},
                        {"status 500 with a document", false, {500, Document(kPaid, kPaid)}, "500"},
                        {"a document cut short", false, cut, "1"}};
  for (const Case& c : cases) {
    std::unique_ptr<online_test::LocalHTTPServer> stopped;
    if (c.serverDown) {
      // Starting a server and stopping it again yields an address on which nothing listens. The
      // address is copied before the reset, since the server object is gone afterwards.
      stopped = std::make_unique<online_test::LocalHTTPServer>();
      const std::string base = stopped->Base();
      stopped.reset();
      UseServer(base);
    } else {
      // The first case leaves the settings on the stopped server's address, so the running one has
      // to be set again.
      UseServer(server_.Base());
      server_.Script(kPath, c.answer);
    }
    for (bool automatic : {true, false}) {
      services_->ClearTranscript();
      app_.beeps = 0;
      const int64_t start = fw::Ticks();
      const Outcome o = Check(automatic);
      EXPECT_TRUE(o.started) << c.what;
      EXPECT_FALSE(o.result) << c.what;
      EXPECT_LT(fw::Ticks() - start, 120) << c.what;  // a failure ends the wait at once
      // An automatic check fails without a sound or a box, as nobody asked for it. A manual one
      // beeps once and shows the code in brackets.
      EXPECT_EQ(app_.beeps, automatic ? 0 : 1) << c.what;
      const std::vector<std::string> expected =
          automatic ? std::vector<std::string>{}
                    : std::vector<std::string>{"There was a problem retrieving information about the latest release. "
                                               "Please try again later (" + std::string(c.code) + ")."};
      EXPECT_EQ(Entries("message"), expected) << c.what;
    }
  }
}

TEST_F(SoftwareUpdateTest, NoAnswerEndsTheCheckSilentlyAfterMoreThan360Ticks) {
  online_test::Answer silent;
  // The server accepts the request and never replies, so neither an answer nor an error arrives
  // and the check's own time limit must end the wait.
  silent.noAnswer = true;
  server_.Script(kPath, silent);
  std::vector<std::string> debug;
  Utils::SetDebugMsgObserverForTesting([&](const std::string& m) { debug.push_back(m); });
  const int64_t start = fw::Ticks();
  const Outcome o = Check(false);
  // The observer writes to the local `debug`, so it is removed before that goes out of scope.
  Utils::SetDebugMsgObserverForTesting({});
  EXPECT_TRUE(o.started);
  EXPECT_FALSE(o.result);
  EXPECT_GT(fw::Ticks() - start, 360);
  // Unlike a failed connection, running out of time shows no box and does not beep even for a
  // manual check; the debug message is the one trace.
  EXPECT_EQ(Entries("message"), std::vector<std::string>{});
  EXPECT_EQ(app_.beeps, 0);
  EXPECT_NE(std::find(debug.begin(), debug.end(), "mXMLReceived NOT"), debug.end());
}

TEST_F(SoftwareUpdateTest, AFaultyDocumentRaisesTheBoxForEveryCheck) {
  const std::string message = "SoftwareUpdateCheck.GetProductInfoFromXmlNode - error while parsing xml file";
  struct Case {
    const char* what;
    std::string body;
    bool box;
  };
  // The box belongs to documents that have a Macintosh part whose offers cannot be read. Without
  // that part, or without readable XML, the check ends quietly. Automatic and manual checks behave
  // alike here, unlike with communication failures.
  const Case cases[] = {
      {"no Update", "<U><Macintosh><Upgrade/></Macintosh></U>", true},
      {"URL outside the language record",
       "<U><Macintosh><Update><Version>7</Version><Build>1</Build><URL>u</URL><Reason>r</Reason></Update>"
       "</Macintosh></U>",
       true},
      {"no Macintosh", "<U><Windows/></U>", false},
      {"not XML", "Service unavailable", false},
      {"empty", "", false},
  };
  for (const Case& c : cases) {
    server_.Script(kPath, {200, c.body});
    for (bool automatic : {true, false}) {
      services_->ClearTranscript();
      EXPECT_FALSE(Check(automatic).result) << c.what;
      EXPECT_EQ(Entries("message"), c.box ? std::vector<std::string>{message} : std::vector<std::string>{})
          << c.what << (automatic ? " automatic" : " manual");
    }
  }
}

TEST_F(SoftwareUpdateTest, TheInterfaceLanguagesRecordWinsAndENUStandsIn) {
  // The interface language comes from this translated string, and its value is the name of the
  // record looked for in the document.
  UseTranslations("fr", {{"QVN_21_Strings.kLanguage", "FRA"}});
  std::string doc = Document(kSame, kPaid);
  // Replacing zero characters inserts the French record in front of the paid offer's ENU one; the
  // "/buy" address tells that record from the update's. The update keeps ENU alone, so reading it
  // depends on the fallback.
  doc.replace(doc.find("<ENU><URL>https://www.morvaleen.example/buy"), 0,
              "<FRA><URL>https://fr.example/?#lang#</URL><Reason>Nouveau</Reason></FRA>");
  server_.Script(kPath, {200, doc});
  std::string reason;
  fw::testing::QueueModalStep([&](fw::Window& w) {
    auto& offer = dynamic_cast<SoftwareUpdateAvailable&>(w);
    reason = offer.PaidUpgrade().mInfo().Text();
    fw::testing::Click(offer.PaidUpgrade().IDOK());
  });
  EXPECT_TRUE(Check(false).result);
  EXPECT_EQ(reason, "Nouveau");
  EXPECT_EQ(Entries("url"), std::vector<std::string>{"https://fr.example/?Lang=FRA"});
}

// --- the windows ---------------------------------------------------------------------------

TEST_F(SoftwareUpdateTest, TheCheckWindowShowsTheSplashTheRunningBarAndCancelOnly) {
  server_.Script(kPath, {200, Document(kSame, kSame), 300});
  // The window is driven by hand instead of through Check, because the test has to look at it
  // between FinishCreateSelf, which shows it, and CheckForUpdateOrUpgrade, which waits for the
  // answer.
  auto check = fw::NewWindow<SoftwareUpdateCheckDialog>();
  EXPECT_FALSE(check->Visible());
  EXPECT_EQ(check->Title(), "Checking for updates...");
  EXPECT_EQ(check->StaticText1().Text(), "Checking for updates...");
  EXPECT_EQ(check->StaticText1().TextColor(), std::optional<fw::Color>(fw::RGB(0, 0, 0)));
  EXPECT_EQ(check->ProgressBar1().Maximum(), 100);
  ASSERT_TRUE(check->FinishCreateSelf(false));
  fw::testing::ProcessEvents();
  EXPECT_TRUE(check->Visible());
  EXPECT_EQ((fw::Rect{0, 0, check->Width(), check->Height()}), (fw::Rect{0, 0, 660, 249}));
  EXPECT_FALSE(check->HasCloseButton());
  EXPECT_FALSE(check->Resizable());
  EXPECT_TRUE(check->ProgressBar1().Indeterminate());
  EXPECT_EQ(check->ProgressBar1().Bounds(), (fw::Rect{180, 205, 300, 20}));
  EXPECT_EQ(check->PB_Cancel().Bounds(), (fw::Rect{550, 205, 90, 22}));
  EXPECT_FALSE(check->StaticText1().Visible());
  EXPECT_FALSE(check->AlertCanvas().Visible());
  EXPECT_TRUE(static_cast<bool>(check->Backdrop()));
  EXPECT_NE(fw::testing::PixelAt(*check, 40, 40), Hex(kGrey));  // the splash picture
  Grab(*check, "software_update_checking");
  for (const char* key : {"\r", "\x1b"}) {
    fw::testing::PressKey(*check, key);
    EXPECT_TRUE(check->Visible()) << "neither Return nor Escape presses Cancel";
  }
  // Cancel only hides the window; the outcome still comes.
  fw::testing::Click(check->PB_Cancel());
  EXPECT_FALSE(check->Visible());
  bool upToDateShown = false;
  // Queued before the wait begins, since the up-to-date window opens inside
  // CheckForUpdateOrUpgrade and blocks it until OK is pressed.
  fw::testing::QueueModalStep([&](fw::Window& w) {
    upToDateShown = dynamic_cast<SoftwareUpdateCurrent*>(&w) != nullptr;
    dynamic_cast<SoftwareUpdateCurrent&>(w).PB_OK1().Press();
  });
  bool u = true, g = true;
  EXPECT_FALSE(check->CheckForUpdateOrUpgrade(true, true, true, u, g));
  EXPECT_TRUE(upToDateShown);
  check->Close();
}

TEST_F(SoftwareUpdateTest, AUsersCloseWhileTheCheckWaitsOnlyHidesTheWindow) {
  server_.Script(kPath, {200, Document(kSame, kSame), 300});
  auto check = fw::NewWindow<SoftwareUpdateCheckDialog>();
  ASSERT_TRUE(check->FinishCreateSelf(false));
  fw::testing::ProcessEvents();
  ASSERT_TRUE(check->Visible());
  bool closedAsUser = false, hiddenOnly = false, upToDateShown = false;
  // Closed from the event loop that the check's wait runs.
  fw::CallLater(0, [&] {
    fw::testing::CloseAsUser(*check);
    closedAsUser = true;
    // The check still uses the window at this point, so a user's close must hide it and leave it
    // unclosed. The owner's Close at the end of the test is the real one.
    hiddenOnly = !check->Visible() && !check->IsClosed();
  });
  fw::testing::QueueModalStep([&](fw::Window& w) {
    upToDateShown = dynamic_cast<SoftwareUpdateCurrent*>(&w) != nullptr;
    dynamic_cast<SoftwareUpdateCurrent&>(w).PB_OK1().Press();
  });
  bool u = true, g = true;
  EXPECT_FALSE(check->CheckForUpdateOrUpgrade(true, true, true, u, g));
  EXPECT_TRUE(closedAsUser);
  EXPECT_TRUE(hiddenOnly);
  EXPECT_TRUE(upToDateShown);
  // No step left over shows that the up-to-date window really opened and used up the one queued.
  EXPECT_EQ(fw::testing::PendingModalSteps(), 0u);
  check->Close();
}

TEST_F(SoftwareUpdateTest, ADeclinedAutomaticCheckNeverShowsAndStoresWhatItRead) {
  // Both values must be set before the window is created, because it reads them into its members
  // then.
  Globals::gNewPrefs->SetValue("SU_Check", false);
  Globals::gNewPrefs->SetValue("SU_CheckAfter", std::string("20300101"), true);
  {
    auto check = fw::NewWindow<SoftwareUpdateCheckDialog>();
    EXPECT_FALSE(check->mPrefCheckUpdate);
    EXPECT_EQ(check->mPrefCheckAfter, "20300101");
    EXPECT_FALSE(check->FinishCreateSelf(true));
    EXPECT_FALSE(check->Visible());
    // Meanwhile another part of the program changes the file.
    Globals::gNewPrefs->SetValue("SU_CheckAfter", std::string("XXXXXXXX"), true);
    check->Close();
  }
  fw::testing::ProcessEvents();
  EXPECT_EQ(Pref("SU_Check"), "False");
  // The window writes back the values it read when it was created, so its "20300101" replaces the
  // change made in the meantime.
  EXPECT_EQ(Pref("SU_CheckAfter"), "20300101");
  EXPECT_TRUE(server_.Requests().empty());
}

// One arrangement of the offer window. A panel is 330 high with text and 182 without, and the
// window is as high as its shown panels together: an empty update above a full upgrade gives 182 +
// 330 = 512.
struct LayoutCase {
  const char* name;
  bool update, upgrade;
  const char* updateText;
  const char* upgradeText;
  int height;
  // Equals the height of the update panel above it, or 0 when the upgrade stands alone.
  int upgradeTop;  // -1: not shown
  bool separator;
};

TEST_F(SoftwareUpdateTest, TheOfferWindowsHeightFollowsTheOffersAndTheirTexts) {
  const LayoutCase cases[] = {
      {"update_only", true, false, "Fixes", "", 330, -1, false},
      {"update_only_empty", true, false, "", "", 182, -1, false},
      {"upgrade_only", false, true, "", "New", 330, 0, false},
      {"upgrade_only_empty", false, true, "", "", 182, 0, false},
      {"both", true, true, "Fixes https://www.morvaleen.example/notes", "New\rmailto:sales@morvaleen.example", 660, 330, true},
      {"both_update_empty", true, true, "", "New", 512, 182, true},
      {"both_upgrade_empty", true, true, "Fixes", "", 512, 330, true},
      {"both_empty", true, true, "", "", 364, 182, true},
  };
  for (const LayoutCase& c : cases) {
    auto offer = fw::NewWindow<SoftwareUpdateAvailable>();
    // Both answers start as a real button, so that a null afterwards proves ShowModal has cleared
    // them.
    fw::PushButton* updateAnswer = &offer->FreeUpdate().IDOK();
    fw::PushButton* upgradeAnswer = &offer->FreeUpdate().IDOK();
    fw::testing::QueueModalStep([&](fw::Window& w) {
      SoftwareUpdateUpgrade& free = offer->FreeUpdate();
      SoftwareUpdateUpgrade& paid = offer->PaidUpgrade();
      EXPECT_EQ(w.Height(), c.height) << c.name;
      EXPECT_EQ(w.Width(), 660) << c.name;
      EXPECT_EQ(Shown(free), c.update) << c.name;
      EXPECT_EQ(Shown(paid), c.upgrade) << c.name;
      if (c.upgrade) {
        EXPECT_EQ(paid.Top(), c.upgradeTop) << c.name;
      }
      EXPECT_EQ(Shown(paid.mLine()), c.separator) << c.name;
      EXPECT_FALSE(Shown(free.mLine())) << c.name;
      // Hidden panels are checked too, as their layout follows their text whether or not they
      // show. Without text the controls below the box move up by 148, the amount the panel
      // shrinks: 286 becomes 138 and 288 becomes 140.
      for (SoftwareUpdateUpgrade* panel : {&free, &paid}) {
        const bool empty = panel->mInfo().Text().empty();
        EXPECT_EQ(panel->Height(), empty ? 182 : 330) << c.name;
        EXPECT_EQ(panel->mInfo().Visible(), !empty) << c.name;
        EXPECT_EQ(panel->IDNEVER().Top(), empty ? 138 : 286) << c.name;
        for (fw::Control* moved : std::initializer_list<fw::Control*>{&panel->StaticTextEX1(), &panel->IDLATER(),
                                                                      &panel->IDCANCEL(), &panel->IDOK()})
          EXPECT_EQ(moved->Top(), empty ? 140 : 288) << c.name << " " << moved->Name();
      }
      // Probes: the information box is white where it shows, the window
      // grey around it, the separator's first dot grey.
      SoftwareUpdateUpgrade& first = c.update ? free : paid;
      const bool firstHasText = !first.mInfo().Text().empty();
      EXPECT_EQ(fw::testing::PixelAt(w, 600, 130), firstHasText ? fw::RGB(255, 255, 255) : Hex(kGrey)) << c.name;
      EXPECT_EQ(fw::testing::PixelAt(w, 5, 100), Hex(kGrey)) << c.name;
      if (c.separator) {
        // The separator runs along the top of the paid panel, so it is looked for just below that
        // panel's top edge.
        EXPECT_EQ(fw::testing::PixelAt(w, 0, c.upgradeTop + 1), fw::RGB(128, 128, 128)) << c.name;
      }
      Grab(w, std::string("software_update_offer_") + c.name);
      // Return, Enter and Escape press nothing; the first button ends it.
      for (const char* key : {"\r", "\x03", "\x1b"}) fw::testing::PressKey(w, key);
      EXPECT_TRUE(w.Visible()) << c.name;
      fw::testing::Click(c.upgrade ? paid.IDCANCEL() : free.IDLATER());
    });
    offer->ShowModal(c.update, c.updateText, updateAnswer, c.upgrade, c.upgradeText, upgradeAnswer);
    // The pressed button is reported through its own panel's answer, and the other answer becomes
    // null. When both offers show, this step presses the paid panel's Cancel, so the update's
    // answer must be null.
    EXPECT_EQ(updateAnswer, c.upgrade ? nullptr : &offer->FreeUpdate().IDLATER()) << c.name;
    EXPECT_EQ(upgradeAnswer, c.upgrade ? &offer->PaidUpgrade().IDCANCEL() : nullptr) << c.name;
    offer->Close();
  }
}

TEST_F(SoftwareUpdateTest, TheCaptionsTextTogglesTheBoxAndLinksOpen) {
  auto offer = fw::NewWindow<SoftwareUpdateAvailable>();
  fw::PushButton* updateAnswer = nullptr;
  fw::PushButton* upgradeAnswer = nullptr;
  fw::testing::QueueModalStep([&](fw::Window& w) {
    SoftwareUpdateUpgrade& free = offer->FreeUpdate();
    fw::testing::Click(free.StaticTextEX1(), 5, 6);  // on the caption's text
    EXPECT_TRUE(free.IDNEVER().Value());
    // The caption control is wider than its text, and a click on the empty part must leave the box
    // as it is.
    fw::testing::Click(free.StaticTextEX1(), 270, 6);  // beside it
    EXPECT_TRUE(free.IDNEVER().Value());
    fw::testing::Click(free.StaticTextEX1(), 5, 6);
    EXPECT_FALSE(free.IDNEVER().Value());
    // A link opens its address at once and leaves the window open; only the link's own characters
    // are taken, not the words after it.
    fw::testing::Click(free.mInfo(), 12, 10);  // the link at the start of the text
    EXPECT_TRUE(w.Visible());
    fw::testing::Click(free.IDOK());
  });
  offer->ShowModal(true, "https://www.morvaleen.example/notes are here", updateAnswer, true, "", upgradeAnswer);
  EXPECT_EQ(updateAnswer, &offer->FreeUpdate().IDOK());
  // Answering the free offer ends the window for both, so the paid one is left without an answer
  // although it was shown.
  EXPECT_EQ(upgradeAnswer, nullptr);
  EXPECT_EQ(Entries("url"), std::vector<std::string>{"https://www.morvaleen.example/notes"});
  offer->Close();
}

}  // namespace
