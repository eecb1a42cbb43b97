// The store's reading and writing rules, its failure messages and the mended
// faults (the .bad copy, the old file kept when the document cannot be
// built, keys that are no element names refused).
#include "prefs/Preferences.h"

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <regex>

#include "fw/exceptions.h"
#include "prefs_env.h"

// Drives stores against real files and compares three things: what the getters return, what the
// file holds afterwards and which messages were shown. A test usually seeds the file with Put and
// then constructs TwoDefaults, whose opening reads the file, sets the defaults and may already
// write, so seeding has to come first. Messages() collects what the scripted services recorded,
// and tests that open several stores clear that transcript between them. A second store, with a
// memory of its own, serves where a value must have travelled through the file. Two tests work as
// a pair: one spawns this same program to run the other in separate processes.
extern char** environ;

namespace {

using prefs_test::PrefsTest;

// A store with two defaults, so that "keeps its values" can be seen.
class TwoDefaults : public Preferences {
 public:
  // The opening is deferred because a virtual call made from the base constructor would not reach
  // this class's SetDefaultValues. Open() runs here, when the object already is a TwoDefaults, so
  // the two defaults below take part in it.
  TwoDefaults() : Preferences("Morvaleen", "Tavrel X2", "Preferences.xml", DeferOpen{}) { Open(); }
  // The last argument false sets the values in memory without writing. They reach the file through
  // the write that the opening does, not through one write for each default.
  void SetDefaultValues() override {
    SetValue("alpha", "a-default", false);
    SetValue("flag", "False", false);
  }
  // Puts an entry the setters would refuse, as a foreign file could not.
  void PutRaw(const std::string& key, const std::string& value) { mDB.SetValue(key, value); }
};

// The body goes in unescaped, so callers pass markup as well as text. App names another
// application than the store's, which lets the reading tests show that this attribute does not
// stop a file from being read.
std::string File(const std::string& body) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Preferences App=\"Other\">" + body + "</Preferences>";
}

// The read-failure message of the main file; err is the parser's error code.
bool IsReadFailure(const std::string& message) {
  // regex_match has to cover the whole message, so extra text before or after fails. The err
  // pattern demands a number that is not zero but leaves its value open.
  static const std::regex kReadFailure("Preferences\\.ReadPrefs\nerr=[1-9][0-9]*\nwhat=\nwhere=4\nname=Preferences\\.xml\n");
  return std::regex_match(message, kReadFailure);
}

// The optional keeps two cases apart that read alike otherwise: a missing file gives the defaults
// silently, while a file of zero bytes counts as damaged and gives the message.
struct ReadCase {
  const char* name;
  std::optional<std::string> file;  // nullopt: no file
  const char* key;
  const char* expected;
  bool message;  // the ReadPrefs message is shown
};

class ReadingRules : public PrefsTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(ReadingRules, GetValueSeesTheFileByTheReadersRules) {
  const ReadCase& c = GetParam();
  // The file must be in place before the store exists, as the constructor reads it.
  if (c.file) Put(MainFile(), *c.file);
  TwoDefaults prefs;
  EXPECT_EQ(prefs.GetValue(c.key), c.expected);
  const std::vector<std::string> messages = Messages();
  if (c.message) {
    // ASSERT stops here on an empty list, since front() on an empty vector is undefined.
    ASSERT_FALSE(messages.empty());
    EXPECT_TRUE(IsReadFailure(messages.front())) << messages.front();
  } else {
    // The streamed front() is evaluated when the expectation fails, that is when a message exists,
    // so it does not touch an empty vector.
    EXPECT_TRUE(messages.empty()) << messages.front();
  }
}

// Text is stored under the name of the innermost element around it, and later text replaces
// earlier. In <alpha>x<b>y</b>z</alpha>, alpha first gets x, b gets y, then alpha gets z. Text
// that is empty or blank is skipped, so an earlier value or the default stays. In the truncated
// case alpha is complete before the break, yet the default is expected: a file that fails to parse
// contributes nothing.
INSTANTIATE_TEST_SUITE_P(
    Preferences, ReadingRules,
    ::testing::Values(
        ReadCase{"missing_file", std::nullopt, "alpha", "a-default", false},
        ReadCase{"later_wins", File("<alpha>1</alpha><alpha>2</alpha>"), "alpha", "2", false},
        ReadCase{"any_depth", File("<x><y><alpha>deep</alpha></y></x>"), "alpha", "deep", false},
        ReadCase{"mixed_content_last_text", File("<alpha>x<b>y</b>z</alpha>"), "alpha", "z", false},
        ReadCase{"inner_element_is_key", File("<alpha>x<b>y</b>z</alpha>"), "b", "y", false},
        ReadCase{"empty_element_keeps_value", File("<alpha/>"), "alpha", "a-default", false},
        ReadCase{"whitespace_only_ignored", File("<alpha>  \n </alpha>"), "alpha", "a-default", false},
        ReadCase{"blanks_around_text_kept", File("<alpha> a </alpha>"), "alpha", " a ", false},
        ReadCase{"cdata_ignored", File("<alpha><![CDATA[c]]></alpha>"), "alpha", "a-default", false},
        ReadCase{"attributes_ignored", File("<alpha v=\"x\"/>"), "alpha", "a-default", false},
        ReadCase{"comments_ignored", File("<alpha><!--c--></alpha>"), "alpha", "a-default", false},
        ReadCase{"entities_decoded", File("<alpha>a&amp;b&lt;c</alpha>"), "alpha", "a&b<c", false},
        ReadCase{"root_text_under_Preferences", File("root"), "Preferences", "root", false},
        ReadCase{"keys_ignore_case", File("<ALPHA>up</ALPHA>"), "alpha", "up", false},
        ReadCase{"extra_key_read", File("<extra>x</extra>"), "extra", "x", false},
        ReadCase{"absent_key_empty", File(""), "nothing", "", false},
        ReadCase{"truncated", std::string("<Preferences><alpha>1</alpha><fl"), "alpha", "a-default", true},
        ReadCase{"not_xml", std::string("alpha=1"), "alpha", "a-default", true},
        ReadCase{"empty_file", std::string(""), "alpha", "a-default", true},
        ReadCase{"dtd_refused", std::string("<!DOCTYPE P [<!ENTITY e \"x\">]><P><alpha>&e;</alpha></P>"), "alpha",
                 "a-default", true}),
    [](const auto& info) { return std::string(info.param.name); });

// One text is read through all three typed getters, so a row also fixes what the getters it was
// not written for return.
struct TypedCase {
  const char* text;
  bool boolean;
  int64_t integer;
  double real;
};

class TypedReading : public PrefsTest, public ::testing::WithParamInterface<TypedCase> {};

TEST_P(TypedReading, BooleanIntegerAndDoubleForms) {
  const TypedCase& c = GetParam();
  Put(MainFile(), File(std::string("<v>") + c.text + "</v>"));
  TwoDefaults prefs;
  EXPECT_EQ(prefs.GetValueBoolean("v"), c.boolean);
  EXPECT_EQ(prefs.GetValueInteger("v"), c.integer);
  // The comparison is exact. It also proves that "nan" is turned into 0, since a NaN would compare
  // unequal to any expected value.
  EXPECT_EQ(prefs.GetValueDouble("v"), c.real);
}

// Only the word true in any case, without a blank around it, is a true boolean; "1" is not. The
// integer is the leading number cut toward zero: "-2.5" gives -2, "12abc" gives 12, "2.5e1" gives
// 25. Although the type is int64_t, results are held to the 32-bit range, so 2147483648 reads as
// 2147483647. Infinity gives 0 and is not clamped.
INSTANTIATE_TEST_SUITE_P(Preferences, TypedReading,
                         ::testing::Values(TypedCase{"True", true, 0, 0}, TypedCase{"TRUE", true, 0, 0},
                                           TypedCase{"true", true, 0, 0}, TypedCase{"1", false, 1, 1},
                                           TypedCase{"yes", false, 0, 0}, TypedCase{" true", false, 0, 0},
                                           TypedCase{"30.9", false, 30, 30.9}, TypedCase{"-0.5", false, 0, -0.5},
                                           TypedCase{"-2.5", false, -2, -2.5}, TypedCase{"abc", false, 0, 0},
                                           TypedCase{"12abc", false, 12, 12}, TypedCase{"2.5e1", false, 25, 25},
                                           TypedCase{"1e30", false, INT32_MAX, 1e30},
                                           TypedCase{"-1e30", false, INT32_MIN, -1e30},
                                           TypedCase{"2147483648", false, INT32_MAX, 2147483648.0},
                                           TypedCase{"nan", false, 0, 0}, TypedCase{"inf", false, 0, 0}),
                         [](const auto& info) { return prefs_test::CaseName(info.index, info.param.text); });

TEST_F(PrefsTest, DeeplyNestedFileIsReadWithoutExhaustingTheStack) {
  // Code that recurses once per element would need 200000 frames; an 8 MiB stack leaves about 42
  // bytes for each. The tags add up to 1.4 million bytes, so Preferences::kMaxFileBytes has to
  // stay above that or this file would be refused for its length.
  constexpr int kDepth = 200000;
  std::string file = "<Preferences>";
  for (int i = 0; i < kDepth; ++i) file += "<n>";
  file += "<alpha>deepest</alpha>";
  for (int i = 0; i < kDepth; ++i) file += "</n>";
  Put(MainFile(), file + "</Preferences>");
  TwoDefaults prefs;
  EXPECT_EQ(prefs.GetValue("alpha"), "deepest");
  EXPECT_TRUE(Messages().empty());
}

TEST_F(PrefsTest, AbsentKeyReadsAsEmptyFalseAndZero) {
  TwoDefaults prefs;
  EXPECT_EQ(prefs.GetValue("absent"), "");
  EXPECT_FALSE(prefs.GetValueBoolean("absent"));
  EXPECT_EQ(prefs.GetValueInteger("absent"), 0);
  EXPECT_EQ(prefs.GetValueDouble("absent"), 0.0);
}

// With no file to read, the opening itself creates one from the defaults; no setter is called
// after it.
TEST_F(PrefsTest, NewObjectOnMissingFileWritesEveryDefault) {
  TwoDefaults prefs;
  fw::XmlDocument doc = fw::XmlDocument::Parse(Get(MainFile()));
  EXPECT_EQ(doc.DocumentElement().Name(), "Preferences");
  EXPECT_EQ(doc.DocumentElement().GetAttribute("App"), "Tavrel X2");
  // App is the sole attribute, so a new attribute on the root element fails here.
  EXPECT_EQ(doc.DocumentElement().AttributeCount(), 1u);
  EXPECT_EQ(Elements(MainFile()), (std::vector<std::pair<std::string, std::string>>{{"alpha", "a-default"},
                                                                                    {"flag", "False"}}));
}

// The forms without a persist argument write at once, as the file is checked with no further call.
// The number forms are plain text: 1 shifted by 40 is 1099511627776, and 30.0 loses its decimal
// part and becomes "30".
TEST_F(PrefsTest, SettersWriteTheTextForms) {
  TwoDefaults prefs;
  prefs.SetValue("b", true);
  prefs.SetValue("i", -42);
  prefs.SetValue("big", int64_t{1} << 40);
  prefs.SetValue("d", 2.5);
  prefs.SetValue("whole", 30.0);
  prefs.SetValue("s", "Always", true);
  EXPECT_EQ(Element(MainFile(), "b"), "True");
  EXPECT_EQ(Element(MainFile(), "i"), "-42");
  EXPECT_EQ(Element(MainFile(), "big"), "1099511627776");
  EXPECT_EQ(Element(MainFile(), "d"), "2.5");
  EXPECT_EQ(Element(MainFile(), "whole"), "30");
  EXPECT_EQ(Element(MainFile(), "s"), "Always");
  EXPECT_EQ(prefs.GetValueDouble("d"), 2.5);
}

TEST_F(PrefsTest, ValuesComeBackExactly) {
  TwoDefaults prefs;
  // These texts are ones XML would alter or reject if written raw: a parser turns a carriage
  // return into a line feed, and "]]>" may not stand in text.
  for (const std::string value : {"a\rb", "line\r\nend", "<&>\"'", " lead and trail ", "Grüße ✓", "x]]>y"}) {
    prefs.SetValue("v", value, true);
    // A new store knows the value from the file alone; asking prefs could return what its memory
    // still holds.
    TwoDefaults other;
    EXPECT_EQ(other.GetValue("v"), value);
  }
}

TEST_F(PrefsTest, ExtraKeyStaysAndIsWrittenBack) {
  Put(MainFile(), File("<extra>kept</extra>"));
  TwoDefaults prefs;
  // Setting one key rewrites the whole document, so a key that no default names survives only
  // because the store read it and carries it along.
  prefs.SetValue("flag", true);
  EXPECT_EQ(Element(MainFile(), "extra"), "kept");
  EXPECT_EQ(Element(MainFile(), "flag"), "True");
}

TEST_F(PrefsTest, EmptyValueCannotBePersistedOverAnother) {
  TwoDefaults prefs;
  // The element is written without text, and the reader skips such elements. The store that set
  // the value therefore keeps "" in memory, while a new store is left with its default.
  prefs.SetValue("alpha", "", true);
  EXPECT_EQ(Element(MainFile(), "alpha"), "");  // an element without text
  EXPECT_EQ(prefs.GetValue("alpha"), "");        // the value last set in memory
  TwoDefaults other;
  EXPECT_EQ(other.GetValue("alpha"), "a-default");
}

TEST_F(PrefsTest, InMemoryValueGivesWayToTheFile) {
  TwoDefaults prefs;
  prefs.SetValue("memoryOnly", "mine", false);
  EXPECT_EQ(prefs.GetValue("memoryOnly"), "mine");  // the file lacks the key
  EXPECT_FALSE(Element(MainFile(), "memoryOnly"));
  // A getter reads the file again and lets its values replace those in memory. The file holds
  // alpha since the opening, so "mine" is lost at the next get, while memoryOnly has nothing in
  // the file to replace it.
  prefs.SetValue("alpha", "mine", false);
  EXPECT_EQ(prefs.GetValue("alpha"), "a-default");  // the file holds it
  prefs.SetValue("flag", true);  // the next write takes the in-memory value along
  EXPECT_EQ(Element(MainFile(), "memoryOnly"), "mine");
}

TEST_F(PrefsTest, EveryGetSeesAnotherWriter) {
  TwoDefaults reader, writer;
  writer.SetValue("alpha", "changed", true);
  EXPECT_EQ(reader.GetValue("alpha"), "changed");
  // The file is replaced without any store taking part, which shows that getters do not rely on
  // being told of a change.
  fw::WriteFileAtomically(MainFile(), File("<alpha>by hand</alpha>"));
  EXPECT_EQ(reader.GetValue("alpha"), "by hand");
}

TEST_F(PrefsTest, AWholeWriteKeepsWhatAnotherWriterStoredSinceTheLastRead) {
  TwoDefaults writer, other;
  EXPECT_EQ(writer.GetValue("alpha"), "a-default");
  other.SetValue("alpha", "by the other", true);
  // The writer last saw "a-default". Writing its memory as it stands would undo the other store's
  // value, so WriteFile has to take in the file's current values before it writes.
  writer.WriteFile();
  EXPECT_EQ(Element(MainFile(), "alpha"), "by the other");
}

constexpr const char* kCounterVariable = "PREFS_TEST_COUNTER";  // set in a counting process
constexpr int kCountRounds = 60;

// The counter's side, run in a process of its own by the test below (and
// skipped when ctest runs it alone): counts on one key with a store of its
// own, as each copy of an application counts its starts.
TEST(PrefsCounterProcess, CountsOnOneKey) {
  // Without the variable the test skips, which also covers a full run of this program, where it is
  // reached in the parent process.
  if (!std::getenv(kCounterVariable)) GTEST_SKIP() << "runs only as a counter of PrefsTest";
  // This test has no fixture: the services are installed by hand, and the folder comes from the
  // environment inherited from the parent, so both processes use the same file.
  auto services = fw::ScriptedServices::Install();
  {
    // The inner block ends the store's life before the services are uninstalled.
    TwoDefaults prefs;
    // The new value is computed inside the call, under the file's lock. A separate get and set
    // would let two processes read the same number and lose a count.
    for (int i = 0; i < kCountRounds; ++i) prefs.ChangeValueInteger("counter", [](int64_t n) { return n + 1; });
  }
  // A message shown here makes the process exit with a status other than 0, which is how the
  // parent learns of it.
  EXPECT_TRUE(services->Transcript().empty());
  fw::ScriptedServices::Uninstall();
}

// Processes that count on one key at once: every count arrives, as each
// read-modify-write holds the file's lock.
TEST_F(PrefsTest, ProcessesCountingOnOneKeyLoseNoCount) {
  for (const int processes : {1, 2}) {
    SCOPED_TRACE(processes);
    // Each round starts without a counter, which reads as 0, so the expected totals are 60 for one
    // process and 120 for two.
    std::filesystem::remove(MainFile());
    std::string self = "/proc/self/exe", filter = "--gtest_filter=PrefsCounterProcess.CountsOnOneKey";
    // posix_spawn takes pointers to non-const characters and a null at the end; the two local
    // strings own the characters.
    char* argv[] = {self.data(), filter.data(), nullptr};
    // The child copies the environment when it is spawned, so the variable must be set before. It
    // is unset afterwards so that this process still skips the counting test.
    setenv(kCounterVariable, "1", 1);
    std::vector<pid_t> counters;
    for (int p = 0; p < processes; ++p) {
      pid_t pid = 0;
      // EXPECT lets the loop go on after a failed spawn, so the variable is unset and counters
      // already started are waited for.
      EXPECT_EQ(posix_spawn(&pid, "/proc/self/exe", nullptr, nullptr, argv, environ), 0);
      if (pid > 0) counters.push_back(pid);
    }
    unsetenv(kCounterVariable);
    for (const pid_t pid : counters) {
      int status = 0;
      ASSERT_EQ(waitpid(pid, &status, 0), pid);
      // The exit status means something only after a normal exit, not after a signal.
      ASSERT_TRUE(WIFEXITED(status));
      EXPECT_EQ(WEXITSTATUS(status), 0);
    }
    // The total is the real proof: a child that skipped its test would also exit with 0.
    EXPECT_EQ(Element(MainFile(), "counter"), std::to_string(processes * kCountRounds));
  }
}

TEST_F(PrefsTest, MalformedFileIsKeptAsBadBeforeItIsReplaced) {
  const std::string broken = "<Preferences><alpha>mine</alpha><fl";
  // An older copy is there beforehand to show that the newest damaged file replaces it.
  Put(MainFile() + ".bad", "an older copy");
  Put(MainFile(), broken);
  TwoDefaults prefs;
  const std::vector<std::string> messages = Messages();
  // The damage gives one message: the write of the defaults that follows succeeds and adds none.
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_TRUE(IsReadFailure(messages[0])) << messages[0];
  EXPECT_EQ(Get(MainFile() + ".bad"), broken);
  EXPECT_EQ(Element(MainFile(), "alpha"), "a-default");
  ASSERT_TRUE(prefs.KeptDamagedCopy().has_value()) << "the store names the copy it kept";
  EXPECT_EQ(prefs.KeptDamagedCopy()->Path(), MainFile() + ".bad");
  // Cleared so that the next Messages() covers the second opening alone.
  services_->ClearTranscript();
  TwoDefaults again;  // the file is whole now
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(Get(MainFile() + ".bad"), broken);
  EXPECT_FALSE(again.KeptDamagedCopy().has_value());
}

TEST_F(PrefsTest, AFileWithASecondTopLevelElementIsDamagedAndKeptAsBad) {
  // Read as the first element alone it would be a file without values, and
  // the next write would drop every value without a word.
  const std::string declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
  const std::string values = "<Preferences App=\"Other\"><alpha>mine</alpha><flag>True</flag></Preferences>";
  // The stray element stands once before the values and once after them, so neither taking the
  // first element nor stopping after it passes.
  for (const std::string& damaged : {declaration + "<a/>" + values, declaration + values + "<a/>"}) {
    SCOPED_TRACE(damaged);
    services_->ClearTranscript();
    Put(MainFile(), damaged);
    TwoDefaults prefs;
    const std::vector<std::string> messages = Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(IsReadFailure(messages[0])) << messages[0];
    EXPECT_EQ(Get(MainFile() + ".bad"), damaged);
    EXPECT_EQ(Element(MainFile(), "alpha"), "a-default");
  }
}

TEST_F(PrefsTest, ValuesAreWrittenInCharactersXml10Allows) {
  TwoDefaults prefs;
  // The literal is split because a hex escape takes in as many hex digits as follow: "\x19b" would
  // be one escape, not a control character and a b.
  prefs.SetValue("v", std::string("a\x19" "b\x01" "c\xFF" "d\tend"), true);
  const std::string text = Get(MainFile());
  // The two control characters are dropped, the byte FF, which is not UTF-8, becomes U+FFFD, and
  // the tab stays.
  EXPECT_NE(text.find("<v>abc\xEF\xBF\xBD" "d\tend</v>"), std::string::npos) << text;
  EXPECT_EQ(text.find("&#"), std::string::npos) << text;
  // An older file's references to control characters read as they did.
  Put(MainFile(), File("<v>a&#25;b&#x1;c</v>"));
  EXPECT_EQ(prefs.GetValue("v"), "a\x19" "b\x01" "c");
}

TEST_F(PrefsTest, PersistingSetOnMalformedFileKeepsTheBadCopy) {
  TwoDefaults prefs;
  // The file is damaged while the store is open, so the persisting set has to notice it, keep the
  // copy and then write all its values.
  fw::WriteFileAtomically(MainFile(), "not xml");
  prefs.SetValue("flag", true);
  EXPECT_EQ(Get(MainFile() + ".bad"), "not xml");
  EXPECT_EQ(Element(MainFile(), "flag"), "True");
}

TEST_F(PrefsTest, KeyThatIsNoElementNameIsRefused) {
  TwoDefaults prefs;
  const std::string before = Get(MainFile());
  for (const std::string key : {"", "a b", "1abc", "-a", ".a", "a<b", "a/b", "a&b", "x\"y", "tab\tkey"}) {
    EXPECT_THROW(prefs.SetValue(key, "v", true), fw::InvalidArgumentException) << key;
    // A set in memory is refused too, because the next write would take the key along and could
    // not make an element of it.
    EXPECT_THROW(prefs.SetValue(key, "v", false), fw::InvalidArgumentException) << key;
    EXPECT_THROW(prefs.SetValue(key, true), fw::InvalidArgumentException) << key;
  }
  EXPECT_EQ(Get(MainFile()), before);
  for (const std::string key : {"a", "_x", "a.b", "a-b", "ICC_FileVersion", "ns:key", "Grüße"})
    EXPECT_TRUE(Preferences::IsKeyName(key)) << key;
}

TEST_F(PrefsTest, FailureBuildingTheDocumentLeavesTheOldFile) {
  TwoDefaults prefs;
  const std::string before = Get(MainFile());
  // Goes around the setters' check, so the bad name is met when the document is built.
  prefs.PutRaw("not a name", "x");
  prefs.WriteFile();
  // The list holds nothing else, so no WritePrefs message follows: building fails before the file
  // is replaced.
  EXPECT_EQ(Messages(), std::vector<std::string>{"Preferences.WriteFields\nerr=0\nwhat=\nwhere=4\n"});
  EXPECT_EQ(Get(MainFile()), before);
}

TEST_F(PrefsTest, FileThatCannotBeReadOrReplacedIsReported) {
  fw::FolderItem(MainFile()).CreateFolders();  // a folder where the file should be
  TwoDefaults prefs;
  const std::vector<std::string> messages = Messages();
  // One message is for the failed read, the other for the failed write of the defaults during the
  // same opening.
  ASSERT_EQ(messages.size(), 2u);
  // rfind with position 0 tests whether the message starts with the text; the error code after it
  // is left open.
  EXPECT_EQ(messages[0].rfind("Preferences.ReadPrefs\nerr=", 0), 0u);
  EXPECT_NE(messages[0].find("\nwhere=4\nname=Preferences.xml\n"), std::string::npos);
  EXPECT_EQ(messages[1].rfind("Preferences.WritePrefs\nerr=", 0), 0u);
  EXPECT_NE(messages[1].find("\nwhere=10\nname=Preferences.xml\n"), std::string::npos);
  EXPECT_EQ(prefs.GetValue("alpha"), "a-default");
  EXPECT_TRUE(fw::FolderItem(MainFile()).IsFolder());
}

// What no read can mend: a FIFO (whose open would wait for a writer), a
// folder, or a file far longer than a preference file. The store starts
// with its defaults and tells once; a file too long is damaged and kept
// whole as ".bad", anything else is left where it is and not touched again.
TEST_F(PrefsTest, WhatIsNoPreferenceFileIsToldOnceAndTheStoreGoesOnWithItsValues) {
  // Two messages stand for a failed read and a failed write. The long file gives one: once it is
  // kept as ".bad" its place is free, and the write succeeds.
  struct Case {
    const char* name;
    std::function<void(const std::string&)> make;
    size_t messages;  // at the opening
    bool keptAsBad;
  } cases[] = {
      {"fifo", [](const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); }, 2, false},
      {"folder", [](const std::string& path) { fw::FolderItem(path).CreateFolders(); }, 2, false},
      {"too long",
       [this](const std::string& path) {
         // The filler alone has kMaxFileBytes characters, so the markup takes the file over the
         // limit. It is well formed, so its length is the sole reason to refuse it.
         Put(path, File("<alpha>mine</alpha><junk>" + std::string(Preferences::kMaxFileBytes, 'x') + "</junk>"));
       },
       1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fw::FolderItem(MainFile()).Parent().CreateFolders();
    c.make(MainFile());
    // The kind is noted before the store opens, to be compared at the end.
    const auto made = std::filesystem::status(MainFile()).type();
    services_->ClearTranscript();
    TwoDefaults prefs;
    const std::vector<std::string> opening = Messages();
    ASSERT_EQ(opening.size(), c.messages);
    EXPECT_EQ(opening[0].rfind("Preferences.ReadPrefs\nerr=", 0), 0u) << opening[0];
    EXPECT_NE(opening[0].find("\nwhere=4\nname=Preferences.xml\n"), std::string::npos) << opening[0];
    EXPECT_EQ(prefs.GetValue("alpha"), "a-default");
    // On the FIFO and the folder this value cannot be stored, yet the getter returns it from
    // memory and the number of messages does not grow.
    prefs.SetValue("flag", true);
    EXPECT_TRUE(prefs.GetValueBoolean("flag"));
    EXPECT_EQ(Messages().size(), c.messages) << "told once";
    EXPECT_EQ(prefs.KeptDamagedCopy().has_value(), c.keptAsBad);
    if (c.keptAsBad) {
      EXPECT_GT(std::filesystem::file_size(MainFile() + ".bad"), Preferences::kMaxFileBytes);
      EXPECT_EQ(Element(MainFile(), "flag"), "True") << "the new file holds the store's values";
      // The small size shows that none of the filler was taken into the new file.
      EXPECT_LT(std::filesystem::file_size(MainFile()), 4096u);
    } else {
      EXPECT_EQ(std::filesystem::status(MainFile()).type(), made) << "left where it is";
    }
    // Both paths are cleared for the next case, as mkfifo fails on a path that exists.
    std::filesystem::remove_all(MainFile());
    std::filesystem::remove_all(MainFile() + ".bad");
  }
}

TEST_F(PrefsTest, DeleteFileRemovesTheFileOnly) {
  TwoDefaults prefs;
  // Set in memory only. After the deletion no file value replaces it, so "set" comes back and not
  // the default that the file held.
  prefs.SetValue("alpha", "set", false);
  prefs.DeleteFile();
  EXPECT_FALSE(fw::FolderItem(MainFile()).Exists());
  EXPECT_EQ(prefs.GetValue("alpha"), "set");
  prefs.DeleteFile();  // nothing there: nothing reported
  EXPECT_TRUE(Messages().empty());
}

TEST_F(PrefsTest, StoreOnANamedFile) {
  const std::string path = config_.Path() + "/loose.xml";
  Put(path, File("<k>v</k>"));
  // A plain Preferences has no override to wait for, so this constructor opens the file itself.
  Preferences prefs{fw::FolderItem(path)};
  EXPECT_EQ(prefs.GetValue("k"), "v");
  prefs.SetValue("n", 7);
  EXPECT_EQ(Element(path, "n"), "7");
}

}  // namespace
