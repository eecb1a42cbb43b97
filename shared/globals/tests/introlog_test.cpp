/*
 * Checks log entries and the logs that hold or write them, from template text to the bytes in a
 * file. Entry tests compare formatted strings for fixed inputs, while log tests add entries under
 * a given save type and then look at memory or at the file. Enciphered files are split by Records
 * and opened again by Decipher, which uses OpenSSL directly, so the writer is not checked against
 * itself. The fixture supplies a fixed clock, a private folder and a settings file, and a test
 * that needs a key must call UseKey before it adds entries.
 */
#include "globals/IntroLog.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include <openssl/evp.h>
#include <openssl/provider.h>
#include <unistd.h>

#include "fw/clock.h"
#include "fw/exceptions.h"
#include "settings/Settings.h"

// External linkage: the entry's stack names only functions the program exports.
namespace introlog_test {
// If this were inlined it would have no stack frame of its own, and the entry's Method, which is
// its second frame, would name some other function.
[[gnu::noinline]] std::unique_ptr<IntroLogEntry> MakeEntry() {
  return std::unique_ptr<IntroLogEntry>(new IntroLogEntry(nullptr, "made"));
}
}  // namespace introlog_test

namespace {

constexpr const char* kKey = "3141592653589793";

// An object with a fixed list of properties; a value of Nothing stands for a
// property that cannot be read.
class Item : public IntroItem {
 public:
  Item(std::vector<std::pair<std::string, fw::Variant>> props, bool thread = false)
      : props_(std::move(props)), thread_(thread) {}
  size_t PropertyCount() const override { return props_.size(); }
  std::string PropertyName(size_t i) const override { return props_.at(i).first; }
  fw::Variant PropertyValue(size_t i) const override {
    // Throwing here lets PropertyText check that one failed read in the middle of the list does
    // not lose the properties after it.
    if (props_.at(i).second.IsNull()) throw fw::RuntimeException("unreadable");
    return props_.at(i).second;
  }
  bool IsThread() const override { return thread_; }

 private:
  std::vector<std::pair<std::string, fw::Variant>> props_;
  bool thread_;
};

// Takes the month as 1 to 12 and lets mktime decide about daylight saving (tm_isdst = -1), so the
// local date and time in the log read the same in whatever time zone the tests run.
double LocalSeconds(int year, int month, int day, int hour, int minute, int second) {
  struct tm t {};
  t.tm_year = year - 1900, t.tm_mon = month - 1, t.tm_mday = day;
  t.tm_hour = hour, t.tm_min = minute, t.tm_sec = second, t.tm_isdst = -1;
  return static_cast<double>(mktime(&t));
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The reader side of a record body: IV, then Blowfish-CBC cipher text.
std::string Decipher(const std::string& body, const std::string& key) {
  // Blowfish sits in OpenSSL 3's legacy provider, which is not loaded by default. Loading it into
  // a context of its own keeps the default context unchanged, so the log's own enciphering gets no
  // help from this function.
  OSSL_LIB_CTX* ctx = OSSL_LIB_CTX_new();
  OSSL_PROVIDER* legacy = OSSL_PROVIDER_load(ctx, "legacy");
  OSSL_PROVIDER* base = OSSL_PROVIDER_load(ctx, "default");
  EVP_CIPHER* bf = EVP_CIPHER_fetch(ctx, "BF-CBC", nullptr);
  EVP_CIPHER_CTX* c = EVP_CIPHER_CTX_new();
  // The first call sets just the cipher, because the key length has to be fixed before the key is
  // handed over; the third call then passes the key and the IV, the first 8 bytes of the body.
  EVP_DecryptInit_ex(c, bf, nullptr, nullptr, nullptr);
  EVP_CIPHER_CTX_set_key_length(c, static_cast<int>(key.size()));
  EVP_DecryptInit_ex(c, nullptr, nullptr, reinterpret_cast<const unsigned char*>(key.data()),
                     reinterpret_cast<const unsigned char*>(body.data()));
  std::string out(body.size(), '\0');
  int n = 0, last = 0;
  EVP_DecryptUpdate(c, reinterpret_cast<unsigned char*>(out.data()), &n,
                    reinterpret_cast<const unsigned char*>(body.data()) + 8, static_cast<int>(body.size()) - 8);
  bool ok = EVP_DecryptFinal_ex(c, reinterpret_cast<unsigned char*>(out.data()) + n, &last) == 1;
  EVP_CIPHER_CTX_free(c);
  EVP_CIPHER_free(bf);
  OSSL_PROVIDER_unload(base);
  OSSL_PROVIDER_unload(legacy);
  OSSL_LIB_CTX_free(ctx);
  // A marker instead of an empty string, since an empty text is a valid result: the size 0 case
  // below expects one.
  if (!ok) return "<undecipherable>";
  out.resize(static_cast<size_t>(n + last));
  return out;
}

// Splits a log file into its records' bodies by their length prefixes (the
// records of these tests are shorter than 10000 bytes: four digits).
std::vector<std::string> Records(const std::string& file) {
  std::vector<std::string> out;
  // "[first]" has 7 bytes, which become one 8-byte block after the 8-byte IV: the file holds
  // "0016" and 16 bytes, and the next record starts at 20. Fewer than four bytes left over end the
  // loop.
  for (size_t at = 0; at + 4 <= file.size();) {
    size_t length = std::stoul(file.substr(at, 4));
    out.push_back(file.substr(at + 4, length));
    at += 4 + length;
  }
  return out;
}

class IntroLogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs that run at the same time out of each other's folder.
    dir_ = std::filesystem::temp_directory_path() / ("introlog-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    // The clock reads 5 March 2026, 09:07:03 local time, the moment the date placeholders are
    // checked against.
    fw::SetClockSource(std::make_shared<fw::DrivenClock>(0, LocalSeconds(2026, 3, 5, 9, 7, 3)));
    UseKey("");
  }
  void TearDown() override {
    fw::SetClockSource(nullptr);
    settings::UseFile("");
    std::filesystem::remove_all(dir_);
  }
  void UseKey(const std::string& key) {
    std::string path = (dir_ / "settings.json").string();
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before the settings are pointed at it.
    std::ofstream(path) << R"({"introLogKey": ")" + key + "\"}";
    settings::UseFile(path);
  }
  fw::FolderItem File(const std::string& name) const { return fw::FolderItem((dir_ / name).string()); }

  std::filesystem::path dir_;
};

TEST_F(IntroLogTest, TemplatePlaceholders) {
  auto item = std::make_shared<Item>(std::vector<std::pair<std::string, fw::Variant>>{{"name", "gamma"}});
  IntroLogEntry entry(item, "info #MEM#");
  std::string stack;
  for (const std::string& frame : entry.Stack) stack += (stack.empty() ? "" : "\n") + frame;
  // Date parts are written without leading zeros, and a repeated placeholder is replaced just the
  // first time. In the #ID#|#INFO# case the inserted text itself contains #MEM#, which is still
  // replaced, so the memory figure has to be filled in after the info text.
  struct Case {
    const char* format;
    std::string expected;
  } cases[] = {
      {"#DAY#.#MO#.#YR# #HR#:#MIN#:#SEC#", "5.3.2026 9:7:3"},
      {"#MO# #MO#", "3 #MO#"},
      {"#ID#|#INFO#", "0|info " + std::to_string(entry.AppMemory)},
      {"#PROP#", "name = gamma"},
      {"#COUNT#", std::to_string(entry.AppObjectCount)},
      {"#METH#|#STACK#", entry.Method + "|" + stack},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(entry.ToFormattedString(c.format), c.expected) << c.format;
  EXPECT_GT(entry.AppMemory, 0);
}

TEST_F(IntroLogTest, MethodIsTheEntrysCreator) {
  std::unique_ptr<IntroLogEntry> entry = introlog_test::MakeEntry();
  // Frame 0 is the entry's constructor and frame 1 the function that created it; Method is
  // expected to be the latter.
  ASSERT_GE(entry->Stack.size(), 2u);
  if (entry->Stack[0].find("IntroLogEntry") == std::string::npos) GTEST_SKIP() << "symbols stripped";
  EXPECT_EQ(entry->Stack[0].rfind("Sub IntroLogEntry.IntroLogEntry(", 0), 0u) << entry->Stack[0];
  EXPECT_EQ(entry->Method, entry->Stack[1]);
  EXPECT_EQ(entry->Method, "Sub introlog_test.MakeEntry()");
}

TEST_F(IntroLogTest, PropertyText) {
  using Props = std::vector<std::pair<std::string, fw::Variant>>;
  // A number yields an empty line, hence the newline after "a = x", while a property whose read
  // throws leaves no line at all. Threads and missing items both give "Nil Properties".
  struct Case {
    std::shared_ptr<const IntroItem> item;
    const char* expected;
  } cases[] = {
      {std::make_shared<Item>(Props{{"a", "x"}, {"n", int64_t{5}}}), "a = x\n"},
      {std::make_shared<Item>(Props{{"a", "x"}, {"bad", fw::Variant()}, {"b", "y"}}), "a = x\nb = y"},
      {std::make_shared<Item>(Props{{"flag", true}}), ""},
      {std::make_shared<Item>(Props{{"a", "x"}}, true), "Nil Properties"},
      {nullptr, "Nil Properties"},
  };
  for (const Case& c : cases) EXPECT_EQ(IntroLogEntry(c.item, "").ToFormattedString("#PROP#"), c.expected);
}

TEST_F(IntroLogTest, InMemoryLogs) {
  IntroLog empty(2, "", std::nullopt);
  EXPECT_EQ(empty.ToString(), "");
  empty.AddEntry(nullptr, "one");
  empty.AddEntry(nullptr, "two");
  EXPECT_EQ(empty.ToString(), "\n\n");

  IntroLog info(2, "[#INFO#]", File("never.log"));
  info.AddEntry(nullptr, "one");
  info.AddEntry(nullptr, "two");
  // Entries are joined by a blank line, with none after the last.
  EXPECT_EQ(info.ToString(), "[one]\n\n[two]");
  info.CreateLog();  // save type 2 has no file
  EXPECT_FALSE(File("never.log").Exists());

  IntroLog dropped(5, "#INFO#", std::nullopt);
  dropped.AddEntry(nullptr, "gone");
  // With save type 5 the entry is not even kept in memory.
  EXPECT_TRUE(dropped.Entries.empty());
}

TEST_F(IntroLogTest, SaveTypeOneWritesPlainCopies) {
  {
    IntroLog log(1, "#INFO#", File("plain.log"));
    EXPECT_TRUE(File("plain.log").Exists());
    EXPECT_EQ(ReadAll((dir_ / "plain.log").string()), "");
    log.AddEntry(nullptr, "a");
    log.AddEntry(nullptr, "b");
    log.CreateLog();
    log.CreateLog();
  }
  // AddEntry leaves the file alone under save type 1. Each CreateLog writes all held entries again
  // straight after what is there, so two calls give "a\n\nb" twice with nothing between the
  // copies.
  EXPECT_EQ(ReadAll((dir_ / "plain.log").string()), "a\n\nba\n\nb");
}

TEST_F(IntroLogTest, RecordsAreEncipheredWithLengthPrefix) {
  IntroLog log(0, "", std::nullopt);
  EXPECT_EQ(log.EncryptString("secret"), std::nullopt);  // no key in the settings
  UseKey("12345");                                       // not 16 digits
  EXPECT_EQ(log.EncryptString("secret"), std::nullopt);
  UseKey(kKey);
  // Sizes 0 and 6 both give a body of 16 bytes, as even an empty text gets a padding block. 5000
  // gives 5016, and 12000 gives 12016, whose prefix grows to five digits: four is the minimum
  // width, not a fixed one.
  for (size_t size : {0, 6, 5000, 12000}) {
    std::string text(size, 'x');
    std::optional<std::string> record = log.EncryptString(text);
    ASSERT_TRUE(record);
    const size_t body = 8 + (size / 8 + 1) * 8;  // IV, then whole blocks with padding
    char prefix[16];
    std::snprintf(prefix, sizeof prefix, "%04zu", body);
    EXPECT_EQ(record->substr(0, std::strlen(prefix)), prefix);
    ASSERT_EQ(record->size(), std::strlen(prefix) + body);
    EXPECT_EQ(Decipher(record->substr(std::strlen(prefix)), kKey), text);
  }
  EXPECT_NE(log.EncryptString("secret"), log.EncryptString("secret"));  // an IV per record
}

TEST_F(IntroLogTest, FileLogAppendsRecordsOnlyWithAKey) {
  {
    IntroLog log(0, "[#INFO#]", File("records.log"));
    log.AddEntry(nullptr, "no key");
  }
  EXPECT_EQ(ReadAll((dir_ / "records.log").string()), "");  // never in the clear

  UseKey(kKey);
  {
    IntroLog log(0, "[#INFO#]", File("records.log"));
    log.AddEntry(nullptr, "first");
    log.AddEntry(nullptr, "second");
    // Save type 0 sends each entry to the file at once and holds none back in memory.
    EXPECT_TRUE(log.Entries.empty());
  }
  {
    IntroLog reopened(0, "[#INFO#]", File("records.log"));  // keeps what the file holds
    reopened.AddEntry(nullptr, "third");
  }
  std::vector<std::string> bodies = Records(ReadAll((dir_ / "records.log").string()));
  ASSERT_EQ(bodies.size(), 3u);
  EXPECT_EQ(Decipher(bodies[0], kKey), "[first]");
  EXPECT_EQ(Decipher(bodies[1], kKey), "[second]");
  EXPECT_EQ(Decipher(bodies[2], kKey), "[third]");
}

TEST_F(IntroLogTest, FileThatCannotBeOpenedWritesNothing) {
  UseKey(kKey);
  IntroLog log(0, "#INFO#", File("no-such-folder/x.log"));
  // A failed open shows as a null stream, not as an exception from the constructor. AddEntry and
  // CreateLog must both cope with that, and neither may create the missing folder.
  EXPECT_EQ(log.myStream, nullptr);
  log.AddEntry(nullptr, "lost");
  log.CreateLog();
  EXPECT_FALSE(std::filesystem::exists(dir_ / "no-such-folder"));
}

}  // namespace
