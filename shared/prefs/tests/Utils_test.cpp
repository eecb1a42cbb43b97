// The general utilities: name derivation, version, computer name, ticks,
// file-name cleaning, the number readers and the cursor state machine.
#include "fw/cursor.h"
#include "prefs/Utils.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "fw/clock.h"
#include "prefs/ApplicationIdentity.h"
#include "fw/files.h"
#include "prefs_env.h"

#include <unistd.h>

namespace {

// Checks the utilities mostly through tables of input and expected result, compared exactly, with
// the edge cases as rows of their own. Some of the functions work on state that the whole process
// shares: the clock source, the cursor flags and cursor control, the debug observer and the
// application folders. Tests that replace one of these reset it at their end, in TearDown or in
// their last lines, so that later tests do not run on a fake. The cursor flags are instead set at
// the start of the tests that use them.
struct NameCase {
  const char* displayName;
  bool noBlanks;
  const char* expected;
};

class NameDerivation : public ::testing::TestWithParam<NameCase> {};

// The name is split at the dots, the last field is dropped and the others are joined without dots:
// "A.B.C.app" gives "ABC". A name without a dot is kept whole. ".hidden" has an empty first field
// and so gives "". With noBlanks, inner and outer blanks go too.
TEST_P(NameDerivation, FieldsJoinedWithoutTheExtension) {
  EXPECT_EQ(Utils::DeriveApplicationName(GetParam().displayName, GetParam().noBlanks), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Utils, NameDerivation,
                         ::testing::Values(NameCase{"Tavrel X2.app", false, "Tavrel X2"},
                                           NameCase{"Tavrel X2.app", true, "TavrelX2"},
                                           NameCase{"Tavrel X2", false, "Tavrel X2"},
                                           NameCase{"A.B.C.app", true, "ABC"}, NameCase{"A.B.app", false, "AB"},
                                           NameCase{"TavrelUtility", false, "TavrelUtility"},
                                           NameCase{"Tavrel X2 PXR.app", true, "TavrelX2PXR"},
                                           NameCase{" a b ", true, "ab"}, NameCase{"trailing.", false, "trailing"},
                                           NameCase{".hidden", false, ""}, NameCase{"", false, ""}),
                         [](const auto& info) {
                           // The index is passed along because "Tavrel X2.app" is in the table
                           // twice, and gtest refuses two cases of the same name.
                           return prefs_test::CaseName(info.index, info.param.displayName);
                         });

TEST(Utils, MainApplicationNameFromTheAnalysisApplicationsName) {
  // The suffix PXR counts only at the end, where blanks after it and before it go with it. "PXR
  // Tool" therefore stays as it is, and "PXR" alone leaves nothing.
  struct Case {
    const char* analysisName;
    const char* expected;
  } cases[] = {
      {"Tavrel X2 PXR", "Tavrel X2"}, {"Tavrel X2 PXR  ", "Tavrel X2"}, {"Tavrel X2PXR", "Tavrel X2"},
      {"Tavrel X2", "Tavrel X2"},     {"PXR Tool", "PXR Tool"},          {"PXR", ""}, {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Utils::MainApplicationName(c.analysisName), c.expected) << c.analysisName;
  EXPECT_EQ(Utils::GetMainApplicationName(), "Tavrel X2") << "the main application names itself";
}

TEST(Utils, NameAndVersionComeFromTheBuildIdentity) {
  EXPECT_STREQ(Utils::kApplicationIdentity.displayName, "Tavrel X2");
  EXPECT_EQ(Utils::GetApplicationName(false), "Tavrel X2");
  EXPECT_EQ(Utils::GetApplicationName(true), "TavrelX2");
  EXPECT_EQ(Utils::GetApplicationNameForPrefsFolder(), "Tavrel X2");
  EXPECT_EQ(Utils::GetApplicationNameForPXRPrefsFolder(), "Tavrel X2");
  EXPECT_EQ(Utils::GetApplicationVersion(), "6.5");
  EXPECT_EQ(Utils::GetApplicationLongVersion(), "Tavrel X2 6.5");
  const Utils::ApplicationIdentity& id = Utils::kApplicationIdentity;
  // Compared as one tuple, so a new version changes this line and the texts above together. The
  // texts show major and minor version; the bugVersion of 0 does not appear in "6.5".
  EXPECT_EQ(std::make_tuple(id.majorVersion, id.minorVersion, id.bugVersion, id.stageCode, id.nonReleaseVersion),
            std::make_tuple(6, 5, 0, 3, 0));
}

TEST(Utils, ComputerNameIsTheHostName) {
  const std::string name = Utils::GetComputerName();
  EXPECT_EQ(name, Utils::GetComputerNameMacintosh());
  EXPECT_FALSE(name.empty());
  // A host name read as a line of text would bring its line end along.
  EXPECT_EQ(name.find('\n'), std::string::npos);
}

class TickTest : public ::testing::Test {
 protected:
  // The clock source outlives the test. TearDown also runs after a failed assertion, so the driven
  // clock does not stay installed.
  void TearDown() override { fw::SetClockSource(nullptr); }
};

TEST_F(TickTest, TicksAreSixtiethsOfTheFrameworkClock) {
  // The clock counts microseconds: 5000000 of them are 5 seconds, and 5 times 60 gives 300 ticks.
  auto clock = std::make_shared<fw::DrivenClock>(5'000'000);
  fw::SetClockSource(clock);
  const int32_t t0 = Utils::TickCount();
  const double d0 = Utils::TickCountD();
  EXPECT_EQ(t0, 300);
  EXPECT_DOUBLE_EQ(d0, 300.0);
  clock->Advance(1'000'000);
  EXPECT_EQ(Utils::TickCount() - t0, 60);
  // 8000 microseconds are 0.48 of a tick. The whole count drops the fraction and stays at 360,
  // while the double keeps it.
  clock->Advance(8'000);  // half a tick
  EXPECT_EQ(Utils::TickCount(), 360);
  EXPECT_DOUBLE_EQ(Utils::TickCountD(), 360.48);
}

TEST_F(TickTest, TickCountWrapsTo32BitsAndDifferencesStayRight) {
  // 2^31 - 30 ticks; one second later the count has wrapped.
  const int64_t ticks = (int64_t{1} << 31) - 30;
  // The division rounds down to 35791393633333 microseconds, a third of a microsecond short of the
  // tick, which would read as one tick less. Adding 1 passes the boundary, so the count is exactly
  // 2147483618.
  auto clock = std::make_shared<fw::DrivenClock>(ticks * 1'000'000 / 60 + 1);
  fw::SetClockSource(clock);
  const int32_t before = Utils::TickCount();
  EXPECT_EQ(before, INT32_MAX - 29);
  clock->Advance(1'000'000);
  const int32_t after = Utils::TickCount();
  // Sixty ticks later the true count is 2147483678, which does not fit in 32 bits and appears as a
  // negative number.
  EXPECT_LT(after, 0);
  // The difference is taken unsigned, where wrapping is defined; subtracting the signed values
  // would overflow. Callers that measure spans across the wrap need the same form.
  EXPECT_EQ(static_cast<int32_t>(static_cast<uint32_t>(after) - static_cast<uint32_t>(before)), 60);
  // The double is not cut to 32 bits and goes on past the wrap.
  EXPECT_GT(Utils::TickCountD(), static_cast<double>(INT32_MAX));
}

// The characters are removed, not replaced, so a name can become empty. Blanks, dots and control
// characters stay, as does the blank after the colon in "Grüße: Display".
TEST(Utils, ValidateFileNameRemovesTheNineCharactersOnly) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"a\\b/c:d*e?f\"g<h>i|j", "abcdefghij"},
      {"a_b.icc", "a_b.icc"},
      {" lead. trail ", " lead. trail "},
      {"\\/:*?\"<>|", ""},
      {"ctl\x01\t", "ctl\x01\t"},
      {"Grüße: Display", "Grüße Display"},
  };
  for (Case c : cases) {
    std::string name = c.in;
    // The name is changed in place, so a copy is passed and the original remains for the failure
    // text.
    Utils::ValidateFileName(name);
    EXPECT_EQ(name, c.out) << c.in;
  }
}

// Both number readers use this row. The variables start at -1, so an expected -1 means that the
// reader left its output alone.
struct ScanCase {
  const char* text;
  int count;
  double first, second;  // expected values (untouched ones stay -1)
};

class OneNumberReader : public ::testing::TestWithParam<ScanCase> {};

// Words are counted from 0 and split at single blanks. "Gamma 2.2" has its number in word one,
// while two blanks make word one empty and give 0. The whole word has to be a number: "2.2x",
// "1e", "2,2" and "nan" are refused, but ".5" and "2." are read. Words after it do not matter.
TEST_P(OneNumberReader, ReadsWordOneWhenItIsACompleteNumber) {
  double value = -1;
  EXPECT_EQ(Utils::SScanfDouble_(GetParam().text, "%*s %f", value), GetParam().count);
  EXPECT_EQ(value, GetParam().first);
}

INSTANTIATE_TEST_SUITE_P(Utils, OneNumberReader,
                         ::testing::Values(ScanCase{"Gamma 2.2", 1, 2.2, -1}, ScanCase{"2.2", 0, -1, -1},
                                           ScanCase{"", 0, -1, -1}, ScanCase{"Gamma 2.2 extra words", 1, 2.2, -1},
                                           ScanCase{"x -1.5e2", 1, -150, -1}, ScanCase{"x .5", 1, 0.5, -1},
                                           ScanCase{"x 2.", 1, 2, -1}, ScanCase{"Gamma abc", 0, -1, -1},
                                           ScanCase{"Gamma 2.2x", 0, -1, -1}, ScanCase{"Gamma nan", 0, -1, -1},
                                           ScanCase{"Gamma 1e", 0, -1, -1}, ScanCase{"Gamma  2.2", 0, -1, -1},
                                           ScanCase{"Gamma 2,2", 0, -1, -1}),
                         [](const auto& info) { return prefs_test::CaseName(info.index, info.param.text); });

class TwoNumberReader : public ::testing::TestWithParam<ScanCase> {};

// It is both numbers or none: in "x 0.3127 y abc" the first is good, yet the count is 0 and first
// stays at -1. The words between are not compared with the format, as "a 1 b 2 c" is read with the
// same "x %f y %f".
TEST_P(TwoNumberReader, ReadsWordsOneAndThreeWhenBothAreNumbers) {
  double first = -1, second = -1;
  EXPECT_EQ(Utils::SScanfDouble2_(GetParam().text, "x %f y %f", first, second), GetParam().count);
  EXPECT_EQ(first, GetParam().first);
  EXPECT_EQ(second, GetParam().second);
}

INSTANTIATE_TEST_SUITE_P(Utils, TwoNumberReader,
                         ::testing::Values(ScanCase{"x 0.3127 y 0.3290", 2, 0.3127, 0.3290},
                                           ScanCase{"x 0.3127 y", 0, -1, -1},
                                           ScanCase{"a 1 b 2 c", 2, 1, 2},
                                           ScanCase{"x 0.3127 y abc", 0, -1, -1},
                                           ScanCase{"x abc y 0.3290", 0, -1, -1}),
                         [](const auto& info) { return prefs_test::CaseName(info.index, info.param.text); });

// The cursor pair over a recording fake of the system cursor.
class CursorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The flags belong to Utils, not to the fixture, and would carry over from the test before.
    Utils::mCursorHidden = false;
    Utils::mCursorLockedOn = false;
    Utils::SetCursorControl({[this] { calls += "H"; systemHidden = true; },
                             [this] { calls += "S"; systemHidden = false; }});
  }
  // The fakes hold a pointer to this fixture, so they must be taken out before it is destroyed.
  void TearDown() override { Utils::SetCursorControl({&fw::HideCursor, &fw::ShowCursor}); }
  std::string calls;
  bool systemHidden = false;
};

// A row is one step of the state machine: the flags before, the call, the flags after and the
// calls that reached the system, where "" means that none did.
struct CursorCase {
  bool hidden, locked;  // state before
  char call;            // 'H' CursorHide, 'S' CursorShow
  bool argument;
  bool hiddenAfter, lockedAfter;
  const char* system;  // what reached the system cursor
};

class CursorTransitions : public CursorTest, public ::testing::WithParamInterface<CursorCase> {};

TEST_P(CursorTransitions, StateTable) {
  const CursorCase& c = GetParam();
  // The flags are written directly so that a row can start from any pair, including hidden and
  // locked together.
  Utils::mCursorHidden = c.hidden;
  Utils::mCursorLockedOn = c.locked;
  if (c.call == 'H') Utils::CursorHide(c.argument);
  else Utils::CursorShow(c.argument);
  EXPECT_EQ(Utils::mCursorHidden, c.hiddenAfter);
  EXPECT_EQ(Utils::mCursorLockedOn, c.lockedAfter);
  EXPECT_EQ(calls, c.system);
}

// CursorHide(false) does nothing while the cursor is locked on; CursorHide(true) clears the lock
// and hides. CursorShow acts on a hidden cursor alone: it shows it and sets the lock to its
// argument, so showing with false also ends a lock. On a visible cursor it leaves the lock as it
// was. The system is called only when visibility changes.
INSTANTIATE_TEST_SUITE_P(
    Utils, CursorTransitions,
    ::testing::Values(CursorCase{false, false, 'H', false, true, false, "H"},
                      CursorCase{false, false, 'H', true, true, false, "H"},
                      CursorCase{false, true, 'H', false, false, true, ""},
                      CursorCase{false, true, 'H', true, true, false, "H"},
                      CursorCase{true, false, 'H', false, true, false, ""},
                      CursorCase{true, true, 'H', false, true, true, ""},
                      CursorCase{true, true, 'H', true, true, false, ""},
                      CursorCase{true, false, 'S', true, false, true, "S"},
                      CursorCase{true, true, 'S', false, false, false, "S"},
                      CursorCase{false, false, 'S', true, false, false, ""},
                      CursorCase{false, true, 'S', false, false, true, ""}),
    [](const auto& info) {
      // The name is built from the state and the call, so a failing row can be found without
      // counting.
      const CursorCase& c = info.param;
      return prefs_test::CaseName(info.index, std::string(c.hidden ? "hidden" : "shown") +
                                                  (c.locked ? "_locked_" : "_unlocked_") +
                                                  (c.call == 'H' ? "CursorHide_" : "CursorShow_") +
                                                  (c.argument ? "True" : "False"));
    });

// Without a fake the pair drives the framework's cursor service.
TEST(CursorService, ThePairHidesAndShowsTheFrameworksCursor) {
  // Set by hand, as this test has no fixture to do it. It relies on the control being the
  // framework's own pair, which CursorTest puts back in TearDown.
  Utils::mCursorHidden = false;
  Utils::mCursorLockedOn = false;
  Utils::CursorHide(false);
  EXPECT_TRUE(fw::CursorHidden());
  Utils::CursorShow(false);
  EXPECT_FALSE(fw::CursorHidden());
}

TEST_F(CursorTest, ShowWithoutHiddenCursorDoesNotLock) {
  // Nothing is hidden, so this call neither reaches the system nor sets the lock. Had it locked,
  // the hide after it would be ignored and the cursor would stay visible.
  Utils::CursorShow(true);
  Utils::CursorHide(false);
  EXPECT_TRUE(systemHidden);
  EXPECT_EQ(calls, "H");
}

TEST_F(CursorTest, LockedPhaseKeepsTheCursorUntilUnlocked) {
  Utils::CursorHide(false);  // the pointer enters the patch
  Utils::CursorShow(true);   // the user turns the display's controls
  Utils::CursorHide(false);  // the patch window hides again: stays visible
  EXPECT_FALSE(systemHidden);
  Utils::CursorHide(true);  // the phase ends
  EXPECT_TRUE(systemHidden);
  Utils::CursorHide(false);  // at most once
  // Of the five calls three get through: the first hide, the show that locks, and the hide that
  // unlocks. The hide during the lock and the last one, with the cursor already hidden, leave no
  // letter.
  EXPECT_EQ(calls, "HSH");
}

TEST(Utils, LuminanceUnitsAndDebugSink) {
  // The luminance comes back unchanged.
  EXPECT_EQ(Utils::CurLumUnits(120.0), 120.0);
  // Sent with no observer set, which must be harmless; the message may not turn up in the list
  // later.
  Utils::DebugMsgBox("shown to nobody");
  std::vector<std::string> seen;
  Utils::SetDebugMsgObserverForTesting([&](const std::string& m) { seen.push_back(m); });
  Utils::DebugMsgBox("watched");
  // The observer refers to the local list, so it is removed before the list goes out of scope.
  Utils::SetDebugMsgObserverForTesting({});
  Utils::DebugMsgBox("after");
  EXPECT_EQ(seen, std::vector<std::string>{"watched"});
}

}  // namespace

namespace {

TEST(Utils, CompanionProgramsAreExecutablesBesideTheRunningOne) {
  // The process id keeps runs that share the temporary folder apart.
  const std::string folder = ::testing::TempDir() + "companions_" + std::to_string(::getpid());
  fw::FolderItem(folder).CreateFolders();
  // Companions are looked for in this folder, so it is set before the first call.
  fw::SetApplicationFolders(folder, "");
  struct Case {
    const char *bundle, *executable;
  } cases[] = {
      {"Tavrel X2.app", "TavrelX2"},
      {"Tavrel X2 PXR.app", "TavrelX2PXR"},
      {"TavrelUtility.app", "TavrelUtility"},
      {"TavrelEngage.app", "TavrelEngage"},
  };
  for (const Case& c : cases) {
    const fw::FolderItem program = Utils::CompanionProgram(c.bundle);
    // The executable is the bundle's name without its extension and blanks. The path is built
    // whether or not a program is there, so callers have to ask Exists() themselves.
    EXPECT_EQ(program.Path(), fw::FolderItem(folder).Child(c.executable).Path()) << c.bundle;
    EXPECT_FALSE(program.Exists()) << c.bundle;
  }
  // Names are paths only: nothing in a name reaches outside the folder.
  EXPECT_FALSE(Utils::CompanionProgram("../x/y.app").IsValid());
  // Without its extension this name is empty. The folder itself does exist at this point, so the
  // check would fail if an empty name led to the folder.
  EXPECT_FALSE(Utils::CompanionProgram(".app").Exists());
  // The folders are a setting of the whole process; they are cleared before the folder they name
  // is deleted.
  fw::SetApplicationFolders("", "");
  fw::FolderItem(folder).DeleteTree();
}

}  // namespace
