// The utility's texts: a sample of every module with its exact English
// default (blanks at the ends, two blanks, inner quotes), the list rows, a
// translation by key, the fills of the room-light report, the notifications
// and the load entries, and the modules' place in text-dump.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "texts/DunmorStrings.h"
#include "texts/STRs.h"
#include "texts/Vask3_10_Strings.h"
#include "texts/texts.h"
#include "translations_fixture.h"
#include "utility/TextFills.h"
#include "utility/UtilityStrings.h"
#include "utility/UtilityStringsCHANGED.h"

namespace {

using texts::testing::TextsTest;

using texts::testing::SplitLines;

// One sampled constant: its getter, the key under which Find must locate it, and the exact English
// text that both routes have to give.
struct Case {
  std::string (*get)(std::string_view);
  const char* key;
  const char* english;
};

// The texts are compared character for character, so the blank ending "Check Recalibration Every:
// " and the two blanks before "Please" in k21AlreadyRunningSingle are part of the expectation.
// Placeholders such as #1, @@ and {appname} stand here unfilled, because getters return them that
// way.
const Case kCases[] = {
    {&UtilityStrings::kSensorError, "UtilityStrings.kSensorError",
     "Unexpected error while trying to use the Tavrel sensor! Please try again."},
    {&UtilityStrings::kCheckRecal, "UtilityStrings.kCheckRecal", "Check Recalibration Every: "},
    {&UtilityStrings::k21AlreadyRunningSingle, "UtilityStrings.k21AlreadyRunningSingle",
     "There is already a copy of #1 running on your system.  Please do not launch a second copy."},
    {&UtilityStrings::kAboutVersionText, "UtilityStrings.kAboutVersionText", "@@ Version ##"},
    {&UtilityStrings::kEmptyString, "UtilityStrings.kEmptyString", "TavrelUtility"},
    {&UtilityStrings::kErrExceptionNumber, "UtilityStrings.kErrExceptionNumber",
     "Unexpected error has occurred. {appname} will now quit. Please report this error and relaunch {appname}."},
    {&UtilityStrings::IDS_AllIsWell, "UtilityStrings.IDS_AllIsWell", "-- Checking Status --"},
    {&UtilityStrings::kDate, "UtilityStrings.kDate", "Date"},
    {&UtilityStringsCHANGED::kLogInfo, "UtilityStringsCHANGED.kLogInfo", "Log Information"},
    {&UtilityStringsCHANGED::kAmbientLightLevel, "UtilityStringsCHANGED.kAmbientLightLevel", "Room Light Level: "},
    {&UtilityStringsCHANGED::IDS_AmbientStatus1, "UtilityStringsCHANGED.IDS_AmbientStatus1",
     "The current room light level is \"#1\", the level during display calibration was \"#2\". No action is "
     "necessary."},
    {&UtilityStringsCHANGED::IDS_AmbientStatus4, "UtilityStringsCHANGED.IDS_AmbientStatus4",
     "The current room light level is \"#1\", the average level is \"#2\". You should either: 1) restore the room "
     "light conditions, or 2) ignore this warning and allow the average level to adjust to current conditions."},
    {&UtilityStringsCHANGED::IDS_TavrelUtilityStartup, "UtilityStringsCHANGED.IDS_TavrelUtilityStartup",
     "TavrelUtility startup:"},
    {&STRs::kAppX2Name, "STRs.kAppX2Name", "Tavrel X2.app"},
    {&STRs::kAppPelkName, "STRs.kAppPelkName", "Tavrel.app"},
    {&STRs::kStageBetaLong, "STRs.kStageBetaLong", "Beta"},
    {&Vask3_10_Strings::IDS_Quit, "Vask3_10_Strings.IDS_Quit", "Quit"},
    {&UtilityStrings::kMenuLaunchApp, "UtilityStrings.kMenuLaunchApp", "Launch {appname}"},
    {&Vask3_10_Strings::MenuItem_Calibrate, "Vask3_10_Strings.MenuItem_Calibrate", "Calibrate..."},
    {&Vask3_10_Strings::MenuItem_Recal, "Vask3_10_Strings.MenuItem_Recal", "Sutrel..."},
    {&UtilityStrings::IDS_ProfileNotLoaded, "UtilityStrings.IDS_ProfileNotLoaded",
     "The calibration data from the profile could NOT be loaded into the video card (error #1)."},
    {&UtilityStrings::IDS_ProfileNone, "UtilityStrings.IDS_ProfileNone",
     "The display has no profile: no calibration data was loaded into the video card."},
    {&DunmorStrings::kProfileManagement, "DunmorStrings.kProfileManagement", "Profile Management"},
    {&DunmorStrings::kPromptProfileDelete, "DunmorStrings.kPromptProfileDelete",
     "Are you sure that you want to delete profile \"@\"? (it will be moved to the #)"},
    {&DunmorStrings::kExportOverwritePrompt, "DunmorStrings.kExportOverwritePrompt",
     "A profile with the same name already exists. Do you want to overwrite it?"},
};

// Looks a key up by linear search, first in the utility's two own modules, then in the shared
// constants; the first match wins. Returns null when neither has the key, so callers must check
// before using the result.
const texts::Constant* Find(const std::string& key) {
  std::vector<const texts::Module*> modules = {&texts::local::UtilityStrings(),
                                               &texts::local::UtilityStringsCHANGED()};
  for (const texts::Module* m : modules)
    for (const texts::Constant& c : m->constants)
      if (c.key == key) return &c;
  for (const texts::Constant& c : texts::Constants())
    if (c.key == key) return &c;
  return nullptr;
}

class UtilityTexts : public TextsTest {};

// Checks each sample by two routes, the getter called with an empty language and the constant's
// record in its module, so a getter wired to another key or a record with a differing default
// shows up.
TEST_F(UtilityTexts, GettersLookUpTheirKeysWithExactEnglishDefaults) {
  for (const Case& c : kCases) {
    const texts::Constant* constant = Find(c.key);
    // Stops the test here, since the record is dereferenced below.
    ASSERT_NE(constant, nullptr) << c.key;
    EXPECT_EQ(c.get(""), c.english) << c.key;
    EXPECT_EQ(constant->english, c.english) << c.key;
  }
  // The totals cover the constants that the table does not sample: adding or removing one in
  // either module means changing its number here.
  EXPECT_EQ(texts::local::UtilityStrings().constants.size(), 62u);
  EXPECT_EQ(texts::local::UtilityStringsCHANGED().constants.size(), 23u);
}

// Each list is a single string holding one row per line. The test splits it and compares the row
// count and both end rows; only the Ombrix list is compared in full.
TEST_F(UtilityTexts, ListConstantsHoldTheirRowsInOrder) {
  struct ListCase {
    std::string (*get)(std::string_view);
    size_t rows;
    const char* first;
    const char* last;
  };
  const ListCase lists[] = {
      {&UtilityStrings::kCheckCertificationEvery, 14, "Never", "6 Months"},
      {&UtilityStrings::kCheckRecalEvery, 14, "Never", "6 Months"},
      {&UtilityStrings::kLoadLUTEvery, 6, "Never", "60 Minutes"},
      {&UtilityStrings::kCertifyVorpinInTheLast, 9, "Never", "1 Year"},
      {&UtilityStrings::kDialogsAutoDismissedIn, 13, "Never", "8 Hours"},
      {&UtilityStrings::IDS_Preferences_7, 10, "Never", "6 Months"},
      {&UtilityStrings::IDS_Preferences_7_Ombrix, 5, "Never", "6 Months"},
  };
  for (const ListCase& l : lists) {
    // SplitLines has to accept both separators, as the lists joined by carriage returns and the
    // one joined by line feeds pass through the same call.
    const std::vector<std::string> rows = SplitLines(l.get(""));
    // An assertion rather than an expectation: front() and back() are undefined on an empty
    // vector.
    ASSERT_EQ(rows.size(), l.rows);
    EXPECT_EQ(rows.front(), l.first);
    EXPECT_EQ(rows.back(), l.last);
  }
  // Carriage returns join the lists, line feeds the one list shown in the
  // recalibration notification pop-up.
  EXPECT_EQ(UtilityStrings::kCheckCertificationEvery().find('\n'), std::string::npos);
  // Five rows joined by four line feeds, with none at the end.
  EXPECT_EQ(UtilityStrings::IDS_Preferences_7_Ombrix(), "Never\n1 Week\n2 Weeks\n1 Month\n6 Months");
  EXPECT_EQ(UtilityStrings::kCertifyMandixInTheLast(), UtilityStrings::kCertifyVorpinInTheLast());
}

TEST_F(UtilityTexts, ATranslationOverridesItsKeyAndKeepsThePlaceholders) {
  // Supplies Italian for this one key only, which lets the same test see an override, the
  // untouched default and the fallback for kOK.
  Write("it", {{"UtilityStrings.kErrMissingFolder", "Manca la cartella #1!"}});
  EXPECT_EQ(UtilityStrings::kErrMissingFolder("it"), "Manca la cartella #1!");
  EXPECT_EQ(UtilityStrings::kErrMissingFolder(""),
            "Folder #1 is missing! Please reinstall the software and try again.");
  EXPECT_EQ(UtilityStrings::kOK("it"), "OK");  // no translation: the English default
}

TEST_F(UtilityTexts, TheRoomLightReportChoosesAndFillsItsText) {
  const std::string suspended = UtilityStringsCHANGED::IDS_AmbientMonitoringSuspended1() + "\n\n";
  // `a` is passed as the current level and `b` as the reference; `recorded` decides whether the
  // text speaks of the calibration level or of the average.
  struct ReportCase {
    bool taken, recorded;
    const char *a, *b;
    bool inSet;
    const char* starts;  // the filled text's beginning, "" for the suspended one
    const char* ends;
    bool warning;
  };
  // The first row differs in its levels yet expects no warning, because without a reading they are
  // not compared. The third and fourth rows differ only in `inSet`: the advice changes from a new
  // calibration to no action, and the warning stays true in both.
  const ReportCase cases[] = {
      {false, true, "Low", "High", false, "", "", false},
      {true, true, "Low", "Low", false, "The current room light level is \"Low\", the level during", "No action is necessary.\n\n", false},
      {true, true, "Low", "High", false, "The current room light level is \"Low\", the level during display calibration was \"High\"", "perform a new calibration.\n\n", true},
      {true, true, "Low", "High", true, "The current room light level is \"Low\", the level during", "No action is necessary.\n\n", true},
      {true, false, "Medium", "Medium", false, "The current room light level is \"Medium\", the average level is \"Medium\"", "No action is necessary.\n\n", false},
      {true, false, "Medium", "Very Low", false, "The current room light level is \"Medium\", the average level is \"Very Low\"", "adjust to current conditions.\n\n", true},
  };
  for (const ReportCase& c : cases) {
    const utility::RoomLightReport r = utility::MakeRoomLightReport(c.taken, c.recorded, c.a, c.b, c.inSet);
    if (!*c.starts) {
      EXPECT_EQ(r.text, suspended);
    } else {
      // rfind with position 0 can match only at the very start, which makes this a prefix test.
      EXPECT_EQ(r.text.rfind(c.starts, 0), 0u) << r.text;
      // Without this guard a report shorter than the expected ending would make the subtraction
      // below wrap around, and substr would throw.
      ASSERT_GE(r.text.size(), std::string(c.ends).size());
      EXPECT_EQ(r.text.substr(r.text.size() - std::string(c.ends).size()), c.ends) << r.text;
      // Shows that both #1 and #2 were filled, also in the middle part that the prefix and the
      // ending do not cover.
      EXPECT_EQ(r.text.find('#'), std::string::npos) << r.text;
    }
    EXPECT_EQ(r.warning, c.warning) << r.text;
  }
}

TEST_F(UtilityTexts, NotificationsFillTheirPlaceholdersByLanguage) {
  struct NoteCase {
    const char* code;
    const char* welcomeSubtitle;
    const char* whatsNewSubtitle;
  };
  // The texts stay English in all rows, as the code only steers the fills: "ITA" alters just the
  // welcome subtitle, "RUS" just the what's-new subtitle.
  const NoteCase cases[] = {
      {"ENU", "Click its menu bar icon to see commands", "Click the TavrelUtility menu bar icon, then"},
      {"ITA", "Click its menu icon to see commands", "Click the TavrelUtility menu bar icon, then"},
      {"RUS", "Click its menu bar icon to see commands", "Click the TavrelUtil. menu bar icon, then"},
  };
  for (const NoteCase& c : cases) {
    SCOPED_TRACE(c.code);
    const utility::Notification welcome = utility::WelcomeNotification(c.code, true);
    EXPECT_EQ(welcome.title, "Morvaleen TavrelUtility is available");
    EXPECT_EQ(welcome.subtitle, c.welcomeSubtitle);
    const utility::Notification news = utility::WhatsNewNotification(c.code);
    EXPECT_EQ(news.subtitle, c.whatsNewSubtitle);
    EXPECT_EQ(news.title, "Morvaleen Tavrel X2 has news!");
    EXPECT_EQ(news.text, "use What's New to find out more.");
  }
  // Traced: "Tavrel5 is #" is filled to "Tavrel5 is connected", then the name, followed by a
  // blank, is rewritten to "Tavrel X2".
  EXPECT_EQ(utility::WelcomeNotification("ENU", true).text, "Tavrel X2 is connected");
  EXPECT_EQ(utility::WelcomeNotification("ENU", false).text, "Tavrel X2 is not connected");
  // Unfilled, the getters keep their placeholders.
  EXPECT_EQ(DunmorStrings::kWelcomeToTavrelUtility2(), "Click its # icon to see commands");
  EXPECT_EQ(DunmorStrings::kYourTavrelSensorStatus(), "Tavrel5 is #");
}

TEST_F(UtilityTexts, TheGenerationRewriteChangesOnlyTheNameBesideABlank) {
  struct RewriteCase {
    const char* in;
    const char* out;  // nullptr: unchanged, False
  };
  // A blank on one side is enough, and the other side is not examined: in "a Tavrel50 b" the pass
  // for a leading blank matches " Tavrel5" and leaves the 0 standing, which gives "Tavrel X20". A
  // bare name, one in brackets and one in lower case match neither pass.
  const RewriteCase cases[] = {
      {"Tavrel5", nullptr},
      {"(Tavrel5)", nullptr},
      {"tavrel5 is here", nullptr},
      {"Use Tavrel5.", "Use Tavrel X2."},
      {"Tavrel5 is connected", "Tavrel X2 is connected"},
      {"a Tavrel50 b", "a Tavrel X20 b"},
      {"Tavrel5 and Tavrel5 again", "Tavrel X2 and Tavrel X2 again"},
  };
  for (const RewriteCase& c : cases) {
    std::string text = c.in;
    // The call edits `text` in place, so the comparison after it sees the result; for an unchanged
    // case that must equal the input.
    EXPECT_EQ(utility::Load5orXHelpStringScanAndUpdate(text), c.out != nullptr) << c.in;
    EXPECT_EQ(text, c.out ? c.out : c.in);
  }
}

TEST_F(UtilityTexts, LoadEntriesNameTheirReason) {
  // Both flags are set here to pin the precedence of waking over a changed configuration.
  EXPECT_EQ(utility::LoadReason(true, true), "Waking from sleep:");
  EXPECT_EQ(utility::LoadReason(false, true), "Changed display configuration:");
  EXPECT_EQ(utility::LoadReason(false, false), "TavrelUtility startup:");
  // The colon comes from the reason's own text; LoadEntry adds only the blanks between the parts.
  EXPECT_EQ(utility::LoadEntry(utility::LoadReason(false, false), "Studio Left"),
            "TavrelUtility startup: Studio Left from profile");
}

TEST_F(UtilityTexts, TextDumpListsTheUtilityModulesAfterTheMainApplicationsAndEachKeyOnce) {
  // Starts as a failure value, so a status that is never written cannot pass for success.
  int status = -1;
  const std::string out = texts::testing::ReadProgramOutput(TEXT_DUMP, status);
  ASSERT_EQ(status, 0);
  // The leading line end and the closing tab tie each search to a complete key at the start of a
  // line, so a longer key or a mention inside a text does not count.
  const size_t main = out.find("\nStrings.CalibrateAnother\t");
  const size_t own = out.find("\nUtilityStrings.kSensorError\t");
  const size_t changed = out.find("\nUtilityStringsCHANGED.kLogInfo\t");
  // These checks must precede the order comparisons: npos is the largest size_t, so a missing
  // `own` would still satisfy main < own.
  ASSERT_NE(main, std::string::npos);
  ASSERT_NE(own, std::string::npos);
  ASSERT_NE(changed, std::string::npos);
  EXPECT_LT(main, own);
  EXPECT_LT(own, changed);
  EXPECT_NE(out.find("\nDunmorStrings.kProfileManagement\tProfile Management\n"), std::string::npos);
  std::set<std::string> keys;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    // Without a tab, find gives npos and the whole line is taken as the key.
    const std::string key = line.substr(0, line.find('\t'));
    // insert reports false in `second` when the key is already in the set, that is, on its second
    // appearance anywhere in the dump.
    EXPECT_TRUE(keys.insert(key).second) << "twice: " << key;
  }
}

}  // namespace
