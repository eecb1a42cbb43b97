// The display-analysis application's copy of the main file's class: the
// same file and defaults, without the soft-proof ones.
#include <gtest/gtest.h>

#include "fw/xml.h"
#include "prefs/Utils.h"
#include "prefs/XmlPreferences.h"
#include "prefs_env.h"

namespace {

using prefs_test::PrefsTest;

// Checks the analysis application's preference code by writing through a store and reading the XML
// back from the sandbox. The first tests cover which defaults are added and which existing values
// survive, the next ones call the writer and reader directly and through a small subclass, and the
// last covers the folder names. Elements are looked up as optionals, so an absent element is told
// apart from an empty one. The expected count of 29 is the main application's 36 defaults less its
// 7 soft-proof ones.
TEST_F(PrefsTest, AnalysisCopyPutsNoSoftProofDefaults) {
  XmlPreferences prefs("Morvaleen", "Tavrel X2", "Preferences.xml");
  EXPECT_EQ(Element(MainFile(), "shareInformation"), "True");
  EXPECT_EQ(Element(MainFile(), "backlightType"), "2");
  EXPECT_FALSE(Element(MainFile(), "defaultSPContentPath"));
  EXPECT_FALSE(Element(MainFile(), "SoftproofAtStartup"));
  EXPECT_EQ(Elements(MainFile()).size(), 29u);
}

// Having no default for a key must not make this copy drop it: construction rewrites the file with
// the missing defaults, and the seeded sRGB has to come through that.
TEST_F(PrefsTest, AnalysisCopyKeepsTheSoftProofValuesOtherApplicationsWrote) {
  Put(MainFile(), "<Preferences App=\"Tavrel X2\"><SoftProofWorkingSpaceName>sRGB</SoftProofWorkingSpaceName>"
                  "</Preferences>");
  XmlPreferences prefs("Morvaleen", "Tavrel X2", "Preferences.xml");
  EXPECT_EQ(prefs.GetValue("SoftProofWorkingSpaceName"), "sRGB");
  EXPECT_EQ(Element(MainFile(), "SoftProofWorkingSpaceName"), "sRGB");
}

}  // namespace

// --- the writer in the display-analysis application ---------------------------------------

namespace {

// A plain store on the main file, without the defaults and forced values of XmlPreferences, so the
// file holds just what a test puts in.
class Store : public Preferences {
 public:
  // DeferOpen leaves the opening to the explicit call in the body.
  Store() : Preferences("Morvaleen", "Tavrel X2", "Preferences.xml", DeferOpen{}) { Open(); }
  // Changes the store's data directly, going round SetValue, and writes nothing itself; WriteFile
  // must follow for the file to be touched.
  void PutRaw(const std::string& key, const std::string& value) { mDB.SetValue(key, value); }
};

// Takes the XML text, not a path, so callers pass the result of Get.
std::string RootAttribute(const std::string& text, const std::string& name) {
  return fw::XmlDocument::Parse(text).DocumentElement().GetAttribute(name);
}

TEST_F(PrefsTest, AnalysisWriterNamesTheMainApplication) {
  EXPECT_EQ(Utils::GetMainApplicationName(), "Tavrel X2");
  fw::Dictionary empty;
  fw::XmlDocument document;
  std::string failure;
  ASSERT_TRUE(Preferences::WriteFields(empty, document, failure));
  const fw::XmlNode root = document.DocumentElement();
  EXPECT_EQ(root.Name(), "Preferences");
  EXPECT_EQ(root.AttributeCount(), 1u);
  EXPECT_EQ(root.GetAttribute("App"), "Tavrel X2");
  // Nodes of other types, such as white space between tags, are allowed under the root; an element
  // is not.
  for (fw::XmlNode n = root.FirstChild(); !n.IsNull(); n = n.NextSibling())
    EXPECT_NE(n.GetType(), fw::XmlNode::Type::Element) << "no entries: " << n.Name();

  // Opening a store where no file exists creates one, and it must carry the same root attribute.
  Store prefs;
  EXPECT_EQ(RootAttribute(Get(MainFile()), "App"), "Tavrel X2");
}

TEST_F(PrefsTest, AnalysisWriterValuesReadBackUnchanged) {
  // For the blank value just the start of the tag is given, so both <blank/> and <blank></blank>
  // match.
  struct Case {
    const char* key;
    const char* value;
    const char* inFile;  // how the text stands in the file
  } cases[] = {
      {"markup", "a<b>&c", "<markup>a&lt;b&gt;&amp;c</markup>"},
      {"blank", "", "<blank"},
      {"spaced", "  two  words ", "<spaced>  two  words </spaced>"},
      {"accents", "Grüße", "<accents>Grüße</accents>"},
  };
  {
    // The inner block ends this store before the file is examined, and a second store then has to
    // load the values from disk.
    Store prefs;
    for (const Case& c : cases) prefs.SetValue(c.key, c.value, true);
  }
  const std::string text = Get(MainFile());
  for (const Case& c : cases) EXPECT_NE(text.find(c.inFile), std::string::npos) << c.key << " in " << text;
  // Asserted first because the next line dereferences the optional.
  ASSERT_TRUE(Element(MainFile(), "blank")) << "an empty value still gets its element";
  EXPECT_EQ(*Element(MainFile(), "blank"), "");

  fw::Dictionary read;
  Preferences::ReadFields(read, fw::XmlDocument::Parse(text).DocumentElement());
  Store again;
  for (const Case& c : cases) {
    // Tests the first character, so the blank case skips the dictionary check and is covered by
    // GetValue below.
    if (*c.value) {
      EXPECT_EQ(read.Value(c.key).StringValue(), c.value) << c.key;
    }
    EXPECT_EQ(again.GetValue(c.key), c.value) << c.key;
  }
  EXPECT_TRUE(Messages().empty());
}

TEST_F(PrefsTest, AnalysisWriterFailureNamesThePlaceAndKeepsTheOldFile) {
  Store prefs;
  // Taken once the store has created its file, as the reference for the comparison at the end.
  const std::string before = Get(MainFile());
  fw::Dictionary forty;
  for (int i = 0; i < 39; ++i) forty.SetValue("key" + std::to_string(i), std::to_string(i));
  forty.SetValue("no name", "x");  // the fortieth cannot be an element
  fw::XmlDocument document;
  std::string failure;
  EXPECT_FALSE(Preferences::WriteFields(forty, document, failure));
  // The reported place runs one ahead of the entry's position: entry 40 gives 41.
  EXPECT_EQ(failure, "Preferences.WriteFields\nerr=0\nwhat=\nwhere=41\n");

  // Puts the unusable name into the store itself, so that WriteFile meets the same failure as the
  // direct call above.
  prefs.PutRaw("no name", "x");
  prefs.WriteFile();
  const std::vector<std::string> shown = Messages();
  ASSERT_EQ(shown.size(), 1u);
  // rfind from position 0 matches at the very start or not at all, so this is a prefix test.
  EXPECT_EQ(shown[0].rfind("Preferences.WriteFields\n", 0), 0u);
  EXPECT_EQ(Get(MainFile()), before) << "no partial file";
}

}  // namespace

// --- the main application's folder -------------------------------------------------------

namespace {

// The application's own name ends in PXR, but both folder names must leave that out, or it would
// keep separate preferences from the main application.
TEST_F(PrefsTest, AnalysisFolderNamesAreTheMainApplications) {
  EXPECT_EQ(Utils::GetApplicationName(false), "Tavrel X2 PXR");
  EXPECT_EQ(Utils::GetApplicationNameForPrefsFolder(), "Tavrel X2");
  EXPECT_EQ(Utils::GetApplicationNameForPXRPrefsFolder(), "Tavrel X2");
  {
    XmlPreferences prefs("Morvaleen", Utils::GetApplicationNameForPrefsFolder(), "Preferences.xml");
    prefs.SetValue("gammaValue", "2.2", true);
  }
  EXPECT_EQ(RootAttribute(Get(MainFile()), "App"), "Tavrel X2");
  EXPECT_EQ(Element(MainFile(), "gammaValue"), "2.2");
  // An empty file name makes PathOf end in a slash, so this asks about the folder itself.
  EXPECT_FALSE(fw::FolderItem(PathOf("Morvaleen", "Tavrel X2 PXR", "")).Exists())
      << "no folder of the analysis application's own";
}

}  // namespace
