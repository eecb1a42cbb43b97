// The analysis application's own texts: every getter's English default is
// its data file's, the report tab texts can serve as one list, a translation
// is used by key, a malformed language code falls back to "ENU", and
// text-dump lists the modules.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "analysis_texts/pxr_App.h"
#include "analysis_texts/pxr_CONSTs.h"
#include "analysis_texts/pxr_PXR_Strings1.h"
#include "analysis_texts/pxr_PXR_StringsCHANGED.h"
#include "analysis_texts/pxr_globals.h"
#include "analysis_texts/pxr_wndMain.h"
#include "fw/json.h"
#include "texts/texts.h"
#include "translations_fixture.h"

namespace {

using texts::testing::TextsTest;

// The order has to match modules.json, because the getter test pairs entry m of that file with
// kModules[m].
const texts::Module* const kModules[] = {&texts::local::pxr_PXR_Strings1(), &texts::local::pxr_PXR_StringsCHANGED(),
                                         &texts::local::pxr_globals(), &texts::local::pxr_CONSTs(),
                                         &texts::local::pxr_App(), &texts::local::pxr_wndMain()};

// Binary mode keeps the bytes as they are stored. A file that cannot be opened gives an empty
// string and no error, so a wrong path shows only in what the caller checks next.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Walks the data files and the compiled modules side by side by index, so a constant that is
// merely out of order fails as well as one with a wrong key or text.
TEST_F(TextsTest, EveryGetterGivesItsDataFilesEnglishText) {
  const fw::JSONItem order = fw::JSONItem::Parse(ReadFile(std::string(ANALYSIS_TEXTS_DATA) + "/modules.json"));
  // Stops the test here on a mismatch, since the loop would otherwise index kModules past its end.
  ASSERT_EQ(order.Count(), std::size(kModules));
  size_t total = 0;
  std::set<std::string> keys;
  for (size_t m = 0; m < order.Count(); ++m) {
    const std::string name = order.ValueAt(m).StringValue();
    const fw::JSONItem data =
        fw::JSONItem::Parse(ReadFile(std::string(ANALYSIS_TEXTS_DATA) + "/" + name + ".json")).Child("constants");
    const texts::Module& module = *kModules[m];
    EXPECT_EQ(module.name, name);
    // Has to be fatal too: i runs to the data file's count and indexes module.constants.
    ASSERT_EQ(module.constants.size(), data.Count()) << name;
    for (size_t i = 0; i < data.Count(); ++i) {
      const fw::JSONItem entry = data.ChildAt(i);
      const texts::Constant& c = module.constants[i];
      EXPECT_EQ(c.key, entry.Value("key").StringValue());
      EXPECT_EQ(c.get({}), entry.Value("english").StringValue()) << c.key;
      // The set outlives the module loop, so a key repeated in another module is caught as well as
      // one repeated within its own.
      EXPECT_TRUE(keys.insert(std::string(c.key)).second) << "twice: " << c.key;
    }
    total += data.Count();
  }
  // The sum of the counts the text-dump test expects per module: 147 + 5 + 4 + 3 + 1 + 3. Adding
  // or removing a text changes both places.
  EXPECT_EQ(total, 163u);
}

// Ties a sample of getters to their keys by hand, independently of the data files.
TEST_F(TextsTest, KeysAreTheModuleAndConstantNames) {
  const struct {
    std::string (*get)(std::string_view);
    const char* key;
    const char* english;
  } cases[] = {
      {&pxr::PXR_Strings1::kGamut, "PXR_Strings1.kGamut", "Gamut"},
      {&pxr::PXR_Strings1::kCantOpenSensor, "PXR_Strings1.kCantOpenSensor",
       "Can't open the #1! Please Quit and return to the Main application, and in #2, reselect your #1. Then "
       "return here to Display Analysis and try again."},
      {&pxr::PXR_Strings1::IDS_PercentSRGB, "PXR_Strings1.IDS_PercentSRGB", "{P}% of sRGB"},
      {&pxr::PXR_StringsCHANGED::kPXR_Title, "PXR_StringsCHANGED.kPXR_Title", "Display Analysis"},
      {&pxr::App::IDS_DefMonitor, "App.IDS_DefMonitor", "Default Monitor"},
      {&pxr::globals::kLanguage, "globals.kLanguage", "ENU"},
      {&pxr::globals::LANG_FONT64, "globals.LANG_FONT64", "System"},
      {&pxr::CONSTs::IDS_PrefsFileName, "CONSTs.IDS_PrefsFileName", "Preferences.xml"},
      {&pxr::PXR_Strings1::kXMLGamutElementName, "PXR_Strings1.kXMLGamutElementName", "gamut"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.get({}), c.english) << c.key;
    // None of the English texts here is "?", so getting it back shows that nothing is stored under
    // the key and that the text above came from the getter's own default.
    EXPECT_EQ(texts::Lookup(c.key, "?", {}), "?") << "no translation present: " << c.key;
  }
}

// A comma inside a tab text would split it in two in a comma-separated list, and equal texts could
// not be told apart.
TEST_F(TextsTest, TheSevenReportTabTextsAreDistinctAndHoldNoComma) {
  namespace S = pxr::PXR_Strings1;
  const auto tabs = [] {
    return std::vector<std::string>{S::kGamut(),          S::kToneResponse(),        S::kWhiteLuminanceAndContrast(),
                                    S::kOSDSettings(),    S::kScreenUniformity(),    S::kCalibrationAccuracy(),
                                    S::kMonitorRating()};
  };
  for (const auto& list : {tabs()}) {
    // The set drops duplicates, so it holds 7 entries only when all seven texts differ.
    EXPECT_EQ(std::set<std::string>(list.begin(), list.end()).size(), 7u);
    for (const auto& t : list) EXPECT_EQ(t.find(','), std::string::npos) << t;
  }
  // Equal English texts keep separate keys.
  EXPECT_EQ(S::kCalibrationAccuracy(), S::IDS_ColorAccuracy());
  // The translation test relies on this pair: it translates only the title and expects the other
  // to stay English.
  EXPECT_EQ(pxr::PXR_StringsCHANGED::kAdvancedAnalysis(), pxr::PXR_StringsCHANGED::kPXR_Title());
}

// The file leaves out kToneResponse and kAdvancedAnalysis on purpose, to show that a missing key
// falls back to English by itself while its neighbours are translated.
TEST_F(TextsTest, ATranslationIsUsedByKey) {
  Write("fr", {{"PXR_Strings1.kGamut", "Gamme"},
               {"PXR_StringsCHANGED.kPXR_Title", "Analyse de l'écran"},
               {"globals.kLanguage", "FRA"}});
  setenv("LANGUAGE", "fr", 1);
  EXPECT_EQ(pxr::PXR_Strings1::kGamut(), "Gamme");
  EXPECT_EQ(pxr::PXR_StringsCHANGED::kPXR_Title(), "Analyse de l'écran");
  EXPECT_EQ(pxr::PXR_StringsCHANGED::kAdvancedAnalysis(), "Display Analysis");  // its own key
  EXPECT_EQ(pxr::globals::kLanguage(), "FRA");
  EXPECT_EQ(pxr::PXR_Strings1::kToneResponse(), "Tone Response");
}

// Together with "FRA", accepted in the test above, these cases mark the limits: wrong case, too
// short, too long, and "../", which has the right length but no letters.
TEST_F(TextsTest, AMalformedLanguageCodeFallsBackToENU) {
  for (const char* code : {"fra", "FR", "FRAN", "../", ""}) {
    Write("fr", {{"globals.kLanguage", code}});
    setenv("LANGUAGE", "fr", 1);
    EXPECT_EQ(pxr::globals::kLanguage(), "ENU") << code;
  }
}

#ifdef TEXT_DUMP
TEST(AnalysisTexts, TextDumpListsTheModules) {
  FILE* pipe = popen(TEXT_DUMP, "r");
  ASSERT_NE(pipe, nullptr);
  std::string out;
  char buffer[4096];
  // fread returns 0 at the end of the output. Appending exactly n bytes means the buffer needs no
  // terminating zero.
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  // pclose waits for the program and returns its exit status, so 0 means a normal end with code 0.
  // It comes after the output has been read to the end, so the program is not cut off while
  // writing.
  ASSERT_EQ(pclose(pipe), 0);
  // Searching backwards from position 0 can match only at the start of a line, so a prefix that
  // occurs inside a text is not counted.
  const auto count = [&out](const std::string& prefix) {
    size_t n = 0;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) n += line.rfind(prefix, 0) == 0;
    return n;
  };
  EXPECT_EQ(count("PXR_Strings1."), 147u);
  EXPECT_EQ(count("PXR_StringsCHANGED."), 5u);
  EXPECT_EQ(count("App."), 4u);
  EXPECT_EQ(count("globals."), 3u);
  EXPECT_EQ(count("CONSTs."), 1u);
  EXPECT_EQ(count("wndMain."), 3u);
  EXPECT_NE(out.find("App.IDS_DefMonitor\tDefault Monitor\n"), std::string::npos);
}
#endif

}  // namespace
