/*
 * Checks the built-in English texts and the tables that hold them, without any translation
 * present. Tables of expectations at the top of each test are keyed by "Module.constant"; Text()
 * resolves such a key through texts::Find and gives the English text, also for forwarders, and
 * Split and Count take the result apart. Further tests check that the module tables and the flat
 * list of constants describe the same objects in the same order, and how the dump escapes its
 * texts. The last one runs the text-dump program and compares its output with that of texts::Dump
 * in this process.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "texts/texts.h"
#include "translations_fixture.h"

namespace {

using texts::Constant;
using texts::testing::TextsTest;

// A misspelt or removed key throws, which GoogleTest reports as a failure with the key in the
// message; the tables below therefore need no null checks of their own.
const Constant& ByKey(const std::string& key) {
    const Constant* c = texts::Find(key);
    if (c == nullptr) throw std::runtime_error("no constant " + key);
    return *c;
}

// A forwarder has no text of its own and its function takes no language, so it is called through
// forward; other constants are asked through get with no language named.
std::string Text(const std::string& key) {
    const Constant& c = ByKey(key);
    return texts::IsForwarder(c) ? c.forward() : c.get({});
}

// A text with n separators gives n + 1 rows, so the result is never empty, and "On\nOff\n" gives
// "On", "Off" and "". On the last row at is npos; the length npos - start is then far too large
// and substr cuts it at the end of the text.
std::vector<std::string> Split(const std::string& text, char sep) {
    std::vector<std::string> rows;
    std::string::size_type start = 0;
    for (;;) {
        const auto at = text.find(sep, start);
        rows.push_back(text.substr(start, at - start));
        if (at == std::string::npos) return rows;
        start = at + 1;
    }
}

// Matches do not overlap, because the search goes on behind the one just found: "\r\r\r\r" holds
// "\r\r" twice, not three times. The fragment must not be empty, since an empty one would match at
// the same place forever.
std::size_t Count(const std::string& text, const std::string& fragment) {
    std::size_t n = 0;
    for (auto at = text.find(fragment); at != std::string::npos; at = text.find(fragment, at + fragment.size())) ++n;
    return n;
}

// Texts whose line breaks, blanks and special characters matter to their
// callers, as they must come back with no translation present.
struct Exact {
    const char* key;
    const char* text;
};
const Exact kExact[] = {
    {"ConsoleStrings.kNonGammaCurve", "Non-Gamma\r"},
    {"HistoryStrings.IDS_DisplayName", "Display Name: "},
    {"HistoryStrings.IDS_BlueDeltaxy", "Blue Delta xy Average: "},
    {"HistoryStrings.IDS_Hostname", "hostname"},
    {"STRs.IDS_TGT_AmbientAnalysis1", "#1."},
    {"STRs.IDS_PrefsFileName", "Preferences.xml"},
    {"QVN_21_Strings.kLanguage", "ENU"},
    {"Vask3_10_Strings.IDS_ValidationDeltaNA", "White Point na\r50% Gray na"},
    {"Vask3_10_Strings.IDS_ErrProfileOpen",
     "Sorry, there was a problem opening the profile \"%s\" for display \"%s\". %s (%d)"},
    {"Vask3_10_Strings.IDS_Text09",
     "Adjust the Brightness control until the current value is within 4% of the target value.\n"
     "Click Update to take a new reading after adjustment. \nWhen done, click Continue."},
    {"Vask3_10_Strings.IDS_RefiningCalibration2",
     "Refining Calibration - Pass %1% Point %2%  (%3%)\rold=%4%,%5% \rnew=%6%,%7%"},
    {"Vask3_10_Strings.IDS_STAT_MD", "Corvasync\u2122"},
    {"Vask3_10_Strings.IDS_None", "<None>"},
    {"Vask3_10_Strings.IDS_CLR_AdjustWhitepoint", "On your display adjust to the desired white point "},
    {"Vask3_10_Strings.IDS_TEXT_RECOMMENDED_TARGET_SETTINGS",
     "The recommended Target Settings are preferred for your display type \r"},
    {"Vask3_10_Strings.IDS_Warm_Up_Desc", "Have you allowed your display to warm up for a half hour?\r"},
    {"Vask3_10_Strings.IDS_PreviewDisplayUncalibrated", "Preview your display\u2019s uncalibrated state"},
    {"Vask3_10_Strings.IDS_TEXT_View_Display_Gamut", "View your current display's gamut"},
    {"Vask3_10_Strings.IDS_GamutList", "Please Select Gamut\rUnknown\rNormal Gamut\rWide Gamut"},
    {"Vask3_10_Strings.IDS_Backlight_Explanation_HDR",
     "\nHigh Brightness Mode \u2013 Select this for displays that are excessively bright when connected in "
     "unusual configurations (max brightness > 750 nits). Examples: ASUS PA32UCX; TVLogic."},
    {"Vask3_10_Strings.IDS_PercentSRGB", "{P}% of sRGB"},
    {"Vask3_10_Strings.IDS_MeasuredDisplayDisconnected",
     "The display being measured was disconnected. The measurement has stopped."},
    {"Vask3_10_Strings.IDS_MeasuredDisplayAsleep",
     "The display being measured went to sleep. The measurement has stopped."},
    {"Vask3_10_Strings.IDS_PreferencesReset",
     "The preferences file \"#1\" could not be read, so its settings were reset to their defaults. The damaged file "
     "was kept as \"#2\"."},
    {"Vask3_10_Strings.IDS_LockFileInTheWay",
     "#1 cannot start because \"#2\" is in the way. #1 keeps a file there to make sure that only one copy of it "
     "runs, and what is there now cannot serve. Please remove \"#2\", then start #1 again."},
    {"Vask3_10_Strings.IDS_RuntimeFolderRefused",
     "#1 cannot start because \"#2\" #3. #1 keeps its lock files in that folder when XDG_RUNTIME_DIR names no "
     "private folder of yours, and there another user could reach or take them. Please remove \"#2\", or set "
     "XDG_RUNTIME_DIR to a private folder of your own (mode 0700), then start #1 again."},
    {"Vask3_10_StringsCHANGED.IDS_CAL_AdjustBrightnessUpdate",
     "Click the Update button to measure the screen brightness.\r\u00a0\rLook at the Target and Current values. "
     "\u00a0Adjust the brightness control on your monitor either up or down to make the Current value match the "
     "Target value, remember to click Update after making changes.\r\u00a0\rContinue this process until the Current "
     "value is within 4% of the Target Value.\r\u00a0\rClick Continue once the brightness has been properly set."},
    {"Vask3_10_WizardStrings.IDS_CAL_Measuring", "Measuring\u2026"},
    {"Vask3_10_WizardStrings.IDS_TGT_MatchSettings_3",
     "This is our calculated brightness level \rWe recommend you keep this setting"},
    {"Vask3_10_WizardStrings.IDS_CAL_SaveTarget_3", "Your target has been saved to #1\r"},
    {"Vask3_10_WizardStrings.IDS_TGT_AmbientAnalysis5", "#1 cd/m^2"},
    {"Vask3_10_WizardStringsCHANGED.kIDS_Open_Custom", "Open Custom..."},
    {"Vask3_10_WizardStringsCHANGED.IDS_TGT_Vorpin_Summary2",
     "If all items pass click Next to continue\rOtherwise click Recalibrate"},
    {"DunmorStrings2.IDS_TGT_Corvasync_MeasureLuminance",
     "First we will measure the maximum brightness that each monitor is capable of producing."},
};

TEST_F(TextsTest, EnglishDefaultsKeepTheirSpecialCharacters) {
    for (const Exact& e : kExact) EXPECT_EQ(Text(e.key), e.text) << e.key;
}

// The number of occurrences has to be met exactly, so a fragment that is added fails just like one
// that is lost.
struct Contains {
    const char* key;
    const char* fragment;
    std::size_t times;
};
const Contains kContains[] = {
    {"QVN_21_Strings.kErrBadProfileNameChars1", "can\u2019t", 1},
    {"QVN_21_Strings.kErrBadProfileNameChars2", "can\u2019t", 1},
    {"Vask3_10_Strings.IDS_LCDRGBWarning", ". \r\r", 2},
    {"Vask3_10_Strings.IDS_DisplayWhi", ".\r\rWhen", 1},
    {"Vask3_10_Strings.IDS_STRL5570", "photographer's", 1},
    {"Vask3_10_Strings.IDS_Backlight_Explanation", " \u2013 ", 4},
    {"Vask3_10_Strings.IDS_Backlight_Explanation", "\n\n", 3},
    {"Vask3_10_StringsCHANGED.IDS_CAL_AdjustBrightnessContinuous", "\n\u00a0\n", 3},
    {"Vask3_10_StringsCHANGED.IDS_CAL_AdjustBrightnessContinuous", "continously", 1},
    {"Vask3_10_WizardStringsCHANGED.IDS_CAL_PlaceSensor1", "screen. \u00a0The", 1},
    {"Vask3_10_WizardStringsCHANGED.IDS_CAL_PlaceSensor1", "\r\r", 1},
    {"Vask3_10_WizardStrings.IDS_CAL_AdjustRGB", "display\u2019s", 1},
};

TEST_F(TextsTest, EnglishDefaultsHoldTheirFragments) {
    for (const Contains& e : kContains) EXPECT_EQ(Count(Text(e.key), e.fragment), e.times) << e.key;
}

struct Rows {
    const char* key;
    char separator;
    std::size_t rows;
    const char* first;
    const char* last;
};
// The separator belongs to the individual list: IDS_Preferences7 uses CR and has 10 rows,
// IDS_Preferences7_Ombrix uses LF and has 5, though both run from "Never" to "6 Months".
const Rows kRows[] = {
    {"QVN_21_Strings.kAnimationStyles", '\n', 10, "Grow", "None"},
    {"QVN_21_Strings.kAnimationStylesWindows", '\n', 2, "On", "Off"},
    {"Vask3_10_Strings.IDS_Curves2", '\n', 4, "All", "Blue"},
    {"Vask3_10_Strings.IDS_Preferences7", '\r', 10, "Never", "6 Months"},
    {"Vask3_10_Strings.IDS_GamutList", '\r', 4, "Please Select Gamut", "Wide Gamut"},
    {"Vask3_10_Strings.IDS_BacklightListX", '\n', 4, "Wide LED", "GB LED"},
    {"Vask3_10_Strings.IDS_BacklightListXHDR", '\n', 5, "Wide LED", "High Brightness Mode"},
    {"Vask3_10_Strings.IDS_Preferences7_Ombrix", '\n', 5, "Never", "6 Months"},
};

TEST_F(TextsTest, ListTextsSplitIntoTheirRows) {
    for (const Rows& r : kRows) {
        const std::string text = Text(r.key);
        const auto rows = Split(text, r.separator);
        // A wrong row count ends the whole test, so the lists after it are not looked at in that
        // run.
        ASSERT_EQ(rows.size(), r.rows) << r.key;
        EXPECT_EQ(rows.front(), r.first) << r.key;
        EXPECT_EQ(rows.back(), r.last) << r.key;
        // The other kind of break must not occur at all; Split would leave it hidden inside a row,
        // where the row count cannot show it.
        EXPECT_EQ(text.find(r.separator == '\n' ? '\r' : '\n'), std::string::npos) << r.key;
        // An empty row means a doubled separator or one at the start or end of the list.
        for (const auto& row : rows) EXPECT_FALSE(row.empty()) << r.key;
    }
}

// Constants and forwarders per module, as the module tables number them.
struct ModuleSize {
    const char* module;
    // This total includes the forwarders. For Vask3_10_Strings the sum is 388, and 10 of those 388
    // are forwarders.
    std::size_t constants;
    std::size_t forwarders;
};
// The rows stand in the order of texts::Modules(), since the test pairs them by index. A constant
// added to a module needs its number raised here.
const ModuleSize kModuleSizes[] = {
    {"STRs", 18 + 3, 0},  // the utility's three last
    {"ProofStrings", 1, 0},
    {"HistoryStrings", 21, 0},
    {"ConsoleStrings", 4, 0},
    {"QVN_21_Strings", 18, 0},
    {"Vask3_10_Strings", 34 + 95 + 95 + 85 + 61 + 1 + 6 + 11, 10},  // the utility's six, then eleven of our own
    {"DialogStrings", 10, 0},
    {"Vask3_10_StringsCHANGED", 23, 0},
    {"Vask3_10_WizardStrings", 89, 7},
    {"Vask3_10_WizardStringsCHANGED", 32, 0},
    {"DunmorStrings2", 6, 0},
    {"SoftwareUpdateSTRs", 14, 0},
    {"DunmorStrings", 120 + 55, 0},  // the soft-proof texts and the utility's own
};

TEST_F(TextsTest, ModulesHoldTheirConstantsInOrder) {
    const auto modules = texts::Modules();
    ASSERT_EQ(modules.size(), std::size(kModuleSizes));
    // Runs on across the modules, as the position in the flat list: STRs takes 0 to 20, so the
    // single constant of ProofStrings is expected at 21.
    std::size_t next = 0;
    std::set<std::string_view> keys;
    for (std::size_t m = 0; m < modules.size(); ++m) {
        EXPECT_EQ(modules[m].name, kModuleSizes[m].module);
        EXPECT_EQ(modules[m].constants.size(), kModuleSizes[m].constants) << modules[m].name;
        EXPECT_EQ(static_cast<std::size_t>(std::count_if(modules[m].constants.begin(), modules[m].constants.end(),
                                                         texts::IsForwarder)),
                  kModuleSizes[m].forwarders)
            << modules[m].name;
        for (const Constant& c : modules[m].constants) {
            // Addresses are compared, not contents: the module tables must be consecutive
            // stretches of the one flat list, and a copy with equal texts would fail.
            EXPECT_EQ(&c, &texts::Constants()[next++]);
            EXPECT_EQ(texts::ModuleOf(c), modules[m].name);
            EXPECT_TRUE(keys.insert(c.key).second) << "duplicate " << c.key;
            // A constant has one of two shapes: a forwarder with a function and an empty english
            // field, or a text of its own with a getter and a default that is not empty. Text()
            // relies on this when it picks the function to call.
            EXPECT_TRUE(texts::IsForwarder(c) ? c.english.empty() && c.forward != nullptr
                                              : !c.english.empty() && c.get != nullptr)
                << c.key;
        }
    }
    // Finds constants at the end of the flat list that belong to no module, which the loop above
    // would not reach.
    EXPECT_EQ(next, texts::Constants().size());
}

struct Escape {
    std::string text;
    const char* escaped;
};
// The tab is escaped because the dump uses a real one between key and text, and the backslash is
// doubled so that a written "\r" differs from a CR. The four-byte character is U+1F600: less
// 0x10000 it is 0xF600, whose upper ten bits 0x3D give D83D and whose lower ten bits 0x200 give
// DE00. In the last row the UTF-8 sequence breaks off after two of three bytes, and each byte is
// escaped by itself.
const Escape kEscapes[] = {
    {"plain text", "plain text"},
    {"a\rb\nc", "a\\rb\\nc"},
    {"tab\there", "tab\\u0009here"},
    {"back\\slash", "back\\\\slash"},
    {"\u00a0\u2019\u2026\u2122", "\\u00A0\\u2019\\u2026\\u2122"},
    {"\xf0\x9f\x98\x80", "\\uD83D\\uDE00"},
    {"bad \xe2\x80", "bad \\u00E2\\u0080"},
};

TEST_F(TextsTest, DumpEscapesLineBreaksAndNonAscii) {
    for (const Escape& e : kEscapes) EXPECT_EQ(texts::EscapeForDump(e.text), e.escaped);
}

TEST_F(TextsTest, TextDumpListsEveryConstantInOrder) {
    FILE* pipe = popen(TEXT_DUMP, "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    char buffer[4096];
    // The pipe is read to its end before pclose, so the program can write everything and is not
    // cut off by a closed pipe.
    for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    ASSERT_EQ(pclose(pipe), 0);

    // The shared modules come first; the applications' own modules follow
    // (their tests check those lines).
    std::ostringstream expected;
    texts::Dump(expected);
    // Only the beginning of the output is compared, which leaves room for further modules; output
    // that is too short still fails, because substr then gives less than expected.
    EXPECT_EQ(out.substr(0, expected.str().size()), expected.str());

    // The dump ends with a line break, so Split gives one last empty row, which is checked and
    // removed.
    auto lines = Split(out, '\n');
    ASSERT_EQ(lines.back(), "");
    lines.pop_back();
    ASSERT_GE(lines.size(), texts::Constants().size());
    // Cuts off the lines behind the shared constants. From here line i belongs to constant i,
    // which holds because escaped breaks keep each constant on one line.
    lines.resize(texts::Constants().size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Constant& c = texts::Constants()[i];
        // The tab is part of the comparison, so a longer key that merely starts with this one does
        // not pass.
        EXPECT_EQ(lines[i].substr(0, c.key.size() + 1), std::string(c.key) + "\t");
        // Bytes of UTF-8 characters fail on either kind of char: where it is signed they are
        // negative and below 0x20, where it is unsigned they are above 0x7E.
        EXPECT_TRUE(std::all_of(lines[i].begin(), lines[i].end(),
                                [](char ch) { return ch == '\t' || (ch >= 0x20 && ch < 0x7F); }))
            << c.key;
    }
    EXPECT_EQ(lines.front(), "STRs.IDS_sRGB\tsRGB");
    const auto has = [&](const std::string& line) { return std::find(lines.begin(), lines.end(), line) != lines.end(); };
    EXPECT_TRUE(has("ConsoleStrings.kNonGammaCurve\tNon-Gamma\\r"));
    EXPECT_TRUE(has("Vask3_10_Strings.IDS_STAT_MD\tCorvasync\\u2122"));
    // IDS_Native is a forwarder with an empty english field, so this line shows that the dump
    // prints the text of its target.
    EXPECT_TRUE(has("Vask3_10_Strings.IDS_Native\tDo Not Adjust"));
    EXPECT_TRUE(has("QVN_21_Strings.kAnimationStylesWindows\tOn\\nOff"));
}

}  // namespace
