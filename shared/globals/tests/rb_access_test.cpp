// The callback object's answers, asked as the plugin libraries ask them (by
// declaration through the plugin runtime) and through the libraries
// themselves.
#include "globals/RB_Access.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "colorsync/icc.h"
#include "fw/exceptions.h"
#include "fw/localize.h"
#include "globals/Globals.h"
#include "plugin/plugin.h"
#include "prefs/XmlPreferences.h"
#include "startup_env.h"

namespace {

using plugin::Object;
using plugin::String;
using startup_test::StartupTest;

// The preset survives if the callback never writes to val, so an unanswered call can be told from
// an answer such as 0 or -888.
long Prefs(Object* rba, long id, long preset = -999) {
  long val = preset;
  plugin::CallMethodVoid<long, long*>(rba, RB_Access::kGetPrefsVal, id, &val);
  return val;
}

long Integer(Object* rba, long id) {
  long val = -666;
  plugin::CallMethodVoid<long, long*>(rba, RB_Access::kGetIntegerVal, id, &val);
  return val;
}

std::string Text(Object* rba, long id, const std::string& preset = "") {
  String* val = plugin::NewString(preset);
  // The callback gets the address of val and may put another string there, so what is read and
  // released afterwards is whatever val points to then.
  plugin::CallMethodVoid<long, String**>(rba, RB_Access::kGetStringVal, id, &val);
  std::string text = plugin::ToStdString(val);
  plugin::ReleaseString(val);
  return text;
}

std::pair<long, std::string> AskProfileName(Object* rba, const std::string& proposal) {
  String* name = plugin::NewString(proposal);
  // None of the expected results is -1, so a call that never stored a result shows up.
  long result = -1;
  plugin::CallMethod<long, String**>(rba, RB_Access::kProfileName, &result, &name);
  std::string text = plugin::ToStdString(name);
  plugin::ReleaseString(name);
  return {result, text};
}

bool IsValidUtf8(const std::string& s) {
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    // The lead byte gives the length: 0xC3 >> 5 is 6, so two bytes. If the text ends right after
    // 0xC3, i + n passes the end and the check fails, which is how a character cut in half is
    // caught.
    size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (n == 0 || i + n > s.size()) return false;
    for (size_t k = 1; k < n; ++k) {
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    }
    i += n;
  }
  return true;
}

class RBAccessTest : public StartupTest {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    dir_ = startup_test::UseDisplays(1, "H");
    ASSERT_TRUE(StartUp());
  }
  // The dialog, the translations folder and LANGUAGE are shared by the whole process and would
  // leak into the next test. The reload comes after both translation settings are cleared, so that
  // it picks up neither.
  void TearDown() override {
    RB_Access::SetProfileNameDialog(nullptr);
    fw::SetTranslationsFolder("");
    unsetenv("LANGUAGE");
    fw::ReloadTranslations();
    StartupTest::TearDown();
  }
  Object* rba() const { return Globals::gRBA.get(); }

  // Saves a profile of the current display through the calibration library
  // and returns it.
  colorsync::Profile SaveProfile(const std::string& name) {
    auto save = plugin::Proxy<long(Object*, String*, long, bool)>::Global(
        "SaveProfileToDisk( gammaObj As Lumtra, name As String, singlePointGamma As Integer, setSysProfile As "
        "Boolean ) As Integer");
    // The white point is set on the display object before the save, which reads its data from that
    // object.
    plugins::XYZColor white{95, 100, 108};
    Globals::gGamma.SetCorrectedWhite(white);
    String* n = plugin::NewString(name);
    EXPECT_EQ(save(Globals::gGamma.object(), n, 1, false), 0);
    plugin::ReleaseString(n);
    colorsync::Profile p;
    EXPECT_EQ(colorsync::Profile::ReadFile(dir_ + "/data/icc/" + name + ".icc", &p), colorsync::Status::kOk);
    return p;
  }
  static std::string Copyright(const colorsync::Profile& p) {
    const std::vector<uint8_t>* cprt = p.Tag(colorsync::MakeSignature("cprt"));
    // An ICC text tag starts with a 4-byte type and 4 reserved bytes, so the text begins at byte 8
    // and a tag below 9 bytes holds none.
    if (!cprt || cprt->size() < 9) return "<none>";
    return std::string(reinterpret_cast<const char*>(cprt->data() + 8));
  }
  static const uint8_t* Block(const colorsync::Profile& p) {
    const std::vector<uint8_t>* q = p.Tag(colorsync::MakeSignature("QRPt"));
    // 236 is the end of the last field the tests read, the 32-byte text at 204, so a block that
    // passes this check covers every offset used below.
    return q && q->size() >= 236 ? q->data() : nullptr;
  }
  static int32_t BlockInt(const uint8_t* b, size_t offset) {
    int32_t v;
    // Copied out because the offset need not be aligned for an int32_t; the bytes are taken in the
    // machine's own order, not in the big-endian order of ICC numbers.
    std::memcpy(&v, b + offset, sizeof v);
    return v;
  }
  static std::string BlockText(const uint8_t* b, size_t offset) {
    // A text that fills its 32 bytes may have no terminator, so the search for one stops there.
    return std::string(reinterpret_cast<const char*>(b + offset), strnlen(reinterpret_cast<const char*>(b + offset), 32));
  }
};

TEST_F(RBAccessTest, PreferenceAndIntegerAnswers) {
  Globals::gNewPrefs->SetValue("CAM_Mode", int64_t{1});
  Globals::gNewPrefs->SetValue("sensorPort", std::string("4000000000"), true);  // saturated by the store
  struct Case {
    long id, val;
  } prefs[] = {{0, 1}, {1, 0}, {2, -888}, {3, 3}, {4, 2147483647}, {5, -888}, {-1, -888}};
  // Unknown ids are answered with -888 instead of leaving the preset alone. The port of 4000000000
  // does not fit in 32 bits and arrives as the largest value that does, 2147483647.
  for (const Case& c : prefs) EXPECT_EQ(Prefs(rba(), c.id), c.val) << c.id;
  EXPECT_EQ(Integer(rba(), 0), 6 * 1000000 + 5 * 10000);
  EXPECT_EQ(Integer(rba(), 1), -777);
}

TEST_F(RBAccessTest, TextAnswers) {
  struct Case {
    long id;
    std::string text;
  } cases[] = {
      {0, "(c) 2026 Morvaleen"},
      {1, "Tavrel X2"},
      {2, "6.5-0"},
      {3, "unknown string 3"},
      {-5, "unknown string -5"},
      {16, "Targets"},
      {17, "Curves"},
      {18, "2.2-6500"},
      {19, "Gamma #1"},
      {24, "Sorry, there was a problem calculating the correction curve for the display."},
      {27, "The %s is %u days past calibration."},
      {48, "A Tavrel4 sensor is required to use this application"},
      {49, "unknown string 49"},
  };
  // "stale" would come back if an id were left unanswered, so this also shows that unknown ids
  // overwrite the caller's text, naming the id.
  for (const Case& c : cases) EXPECT_EQ(Text(rba(), c.id, "stale"), c.text) << c.id;
}

TEST_F(RBAccessTest, ColorimeterVersionAndSerial) {
  Globals::gSensorSerial = "old";
  // Asking for text 4 has a side effect on gSensorSerial: without a running sensor it empties the
  // serial, and with one it stores the serial that was read.
  EXPECT_EQ(Text(rba(), 4), "not present");
  EXPECT_EQ(Globals::gSensorSerial, "");
  EXPECT_EQ(Text(rba(), 5), "not present");
  EXPECT_EQ(Globals::gSensorSerial, "not present");

  ASSERT_EQ(Globals::gSensor.ClassName(), "CTavrelH");
  ASSERT_EQ(Globals::gSensor.Initialize(0, 0), 0);
  EXPECT_EQ(Text(rba(), 4), "sw 1.0/hw H100");
  EXPECT_EQ(Globals::gSensorSerial, "GL000001");
  // Emptied so that the next question has to fill it again and cannot pass on the value left by
  // text 4.
  Globals::gSensorSerial = "";
  EXPECT_EQ(Text(rba(), 5), "GL000001");
  EXPECT_EQ(Globals::gSensorSerial, "GL000001");
  Globals::gSensor.Release();
}

TEST_F(RBAccessTest, SavedProfileCarriesTheAnswers) {
  Globals::gNewPrefs->SetValue("CAM_Mode", int64_t{1});
  ASSERT_EQ(Globals::gSensor.Initialize(0, 0), 0);
  colorsync::Profile p = SaveProfile("Answers");
  // Released after the save, because the library asks for the sensor's version and serial while it
  // writes the profile.
  Globals::gSensor.Release();
  // The library builds this from texts 0, 1 and 2, as "0 (1 2)"; with three empty answers the same
  // pattern leaves " ( )", as the next tests expect.
  EXPECT_EQ(Copyright(p), "(c) 2026 Morvaleen (Tavrel X2 6.5-0)");
  const uint8_t* b = Block(p);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(BlockInt(b, 72), 6050000);
  EXPECT_EQ(BlockText(b, 76), "unknown string 3");
  EXPECT_EQ(BlockInt(b, 156), 0);  // ICC_FileVersion
  EXPECT_EQ(BlockInt(b, 160), 1);  // CAM_Mode
  EXPECT_EQ(BlockInt(b, 164), 3);  // sensorType
  EXPECT_EQ(BlockInt(b, 168), 0);  // sensorPort
  EXPECT_EQ(BlockText(b, 172), "sw 1.0/hw H100");
  EXPECT_EQ(BlockText(b, 204), "GL000001");
}

TEST_F(RBAccessTest, UtilityVariantLeavesTheLibraryDefaults) {
  // This variant answers GetIntegerVal but leaves preferences, texts and the profile name as the
  // caller preset them, even with a dialog installed.
  plugin::Ref utility = RB_Access::New(RB_Access::Variant::kUtility);
  EXPECT_EQ(Prefs(utility.get(), 0), -999);
  EXPECT_EQ(Text(utility.get(), 24), "");
  EXPECT_EQ(Integer(utility.get(), 0), 6050000);
  RB_Access::SetProfileNameDialog([](std::string& name) { name = "typed"; return int64_t{1}; });
  EXPECT_EQ(AskProfileName(utility.get(), "Proposal"), std::make_pair(0L, std::string("Proposal")));

  // From here on the library's questions go to the utility object in place of the one made at
  // start-up.
  Globals::gRBA.Register(utility);
  colorsync::Profile p = SaveProfile("Utility");
  EXPECT_EQ(Copyright(p), " ( )");
  const uint8_t* b = Block(p);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(BlockInt(b, 72), 6050000);
  for (size_t offset : {156, 160, 164, 168}) EXPECT_EQ(BlockInt(b, offset), -999) << offset;
  for (size_t offset : {76, 172, 204}) EXPECT_EQ(BlockText(b, offset), "") << offset;
}

TEST_F(RBAccessTest, WithoutTheObjectTheLibrariesUseTheirDefaults) {
  Globals::gRBA.reset();
  colorsync::Profile p = SaveProfile("Unregistered");
  EXPECT_EQ(Copyright(p), " ( )");
  const uint8_t* b = Block(p);
  ASSERT_NE(b, nullptr);
  // The field at 72 tells the two cases apart: the utility object still answers it with 6050000,
  // while with no object the library's own -666 stays.
  EXPECT_EQ(BlockInt(b, 72), -666);
  EXPECT_EQ(BlockInt(b, 164), -999);
}

TEST_F(RBAccessTest, AnswersAreCutToTheirBuffers) {
  struct Cut {
    std::string text;
    size_t buffer;
    std::string expected;
  } cuts[] = {
      {"abc", 4, "abc"},
      {"abcd", 4, "abc"},
      {"a\xC3\xA9", 3, "a"},                      // "é" would be split
      {"a\xC3\xA9", 4, "a\xC3\xA9"},
      {std::string(40, 'x'), 32, std::string(31, 'x')},
      {std::string(30, 'x') + "\xE2\x82\xAC", 32, std::string(30, 'x')},  // "€" needs 3 of the last 1
      {"", 32, ""},
      {"abc", 0, ""},
  };
  // One byte of the buffer is kept for the terminator, and the cut then moves back to the start of
  // a character. "abcd" in 4 bytes gives "abc"; "aé" in 3 has room for 2 bytes, one short, so just
  // "a" is left.
  for (const Cut& c : cuts) EXPECT_EQ(RB_Access::CutToBuffer(c.text, c.buffer), c.expected);
  struct Size {
    long id;
    size_t bytes;
  } sizes[] = {{0, 256}, {2, 256}, {3, 32}, {5, 32}, {6, 1024}, {48, 1024}, {-1, 1024}, {1000, 1024}};
  for (const Size& s : sizes) EXPECT_EQ(RB_Access::TextBufferSize(s.id), s.bytes) << s.id;

  // A translation longer than the library's buffer arrives cut at a character.
  std::filesystem::create_directories(dir_ + "/Translations");
  std::string longText;
  for (int i = 0; i < 1000; ++i) longText += "\xC3\xA9";
  std::ofstream(dir_ + "/Translations/fr.json") << R"({"Vask3_10_Strings.IDS_ErrMisc": ")" + longText + "\"}";
  fw::SetTranslationsFolder(dir_ + "/Translations");
  // The folder and the language must both be set before the reload that applies them.
  setenv("LANGUAGE", "fr", 1);
  fw::ReloadTranslations();
  std::string answer = Text(rba(), 14);
  // The translation has 2000 bytes and the buffer room for 1023. That is odd, so a plain byte cut
  // would split an "é"; 1022 bytes are 511 whole characters.
  EXPECT_EQ(answer.size(), 1022u);
  EXPECT_TRUE(IsValidUtf8(answer));

  RB_Access::SetProfileNameDialog([](std::string& name) {
    name = std::string(300, 'n');
    return int64_t{1};
  });
  auto [result, name] = AskProfileName(rba(), "Proposal");
  EXPECT_EQ(result, 1);
  // The name buffer holds 256 bytes, terminator included.
  EXPECT_EQ(name, std::string(255, 'n'));
}

TEST_F(RBAccessTest, ProfileNameAsksTheDialog) {
  EXPECT_EQ(AskProfileName(rba(), "Proposal"), std::make_pair(0L, std::string("Proposal")));  // no dialog
  std::string shown;
  RB_Access::SetProfileNameDialog([&](std::string& name) {
    shown = name;
    name = "Typed anyway";
    return int64_t{2};
  });
  // The typed name is handed back whatever the dialog's result was; it is up to the caller to look
  // at the 2.
  EXPECT_EQ(AskProfileName(rba(), "Proposal"), std::make_pair(2L, std::string("Typed anyway")));
  EXPECT_EQ(shown, "Proposal");
  RB_Access::SetProfileNameDialog([](std::string&) -> int64_t {
    throw fw::NilObjectException("no dialog");
  });
  // An exception in the dialog must not travel through the plugin call: it is answered like a
  // missing dialog, with 0 and the proposal unchanged.
  EXPECT_EQ(AskProfileName(rba(), "Proposal"), std::make_pair(0L, std::string("Proposal")));
}

TEST_F(RBAccessTest, MissingObjectsStayOnThisSideOfTheBoundary) {
  Globals::gNewPrefs.reset();
  EXPECT_EQ(Prefs(rba(), 0, 41), 41);
  EXPECT_EQ(Prefs(rba(), 2, 41), -888);  // not a preference: answered without the file
  Globals::gSensor = plugins::Vomerix();
  // With no sensor object behind gSensor the caller's text is left as it was, while text 16 below
  // needs no object and is still answered.
  EXPECT_EQ(Text(rba(), 4, "kept"), "kept");
  EXPECT_EQ(Text(rba(), 16, "kept"), "Targets");
}

}  // namespace
