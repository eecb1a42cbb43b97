// The display-analysis application's copy of the main file's class: the
// same file and defaults, without the soft-proof ones.
#include <gtest/gtest.h>

#include "prefs/XmlPreferences.h"
#include "prefs_env.h"

namespace {

using prefs_test::PrefsTest;

TEST_F(PrefsTest, AnalysisCopyPutsNoSoftProofDefaults) {
  XmlPreferences prefs("Morvaleen", "Tavrel X2", "Preferences.xml");
  EXPECT_EQ(Element(MainFile(), "shareInformation"), "True");
  EXPECT_EQ(Element(MainFile(), "backlightType"), "2");
  EXPECT_FALSE(Element(MainFile(), "defaultSPContentPath"));
  EXPECT_FALSE(Element(MainFile(), "SoftproofAtStartup"));
  EXPECT_EQ(Elements(MainFile()).size(), 29u);
}

TEST_F(PrefsTest, AnalysisCopyKeepsTheSoftProofValuesOtherApplicationsWrote) {
  Put(MainFile(), "<Preferences App=\"Tavrel X2\"><SoftProofWorkingSpaceName>sRGB</SoftProofWorkingSpaceName>"
                  "</Preferences>");
  XmlPreferences prefs("Morvaleen", "Tavrel X2", "Preferences.xml");
  EXPECT_EQ(prefs.GetValue("SoftProofWorkingSpaceName"), "sRGB");
  EXPECT_EQ(Element(MainFile(), "SoftProofWorkingSpaceName"), "sRGB");
}

}  // namespace
