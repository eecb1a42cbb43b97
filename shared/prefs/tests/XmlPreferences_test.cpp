// The two files' defaults in their order, the forced values, the soft-proof
// folder default, and both files together for a new user.
#include "prefs/XmlPreferences.h"

#include <gtest/gtest.h>

#include "prefs/T3U_Prefs.h"
#include "prefs/Utils.h"
#include "prefs_env.h"
#include "texts/STRs.h"

namespace {

using prefs_test::PrefsTest;
using Entries = std::vector<std::pair<std::string, std::string>>;

// Constructs the two preference stores over files in a per-test sandbox, then reads the XML back,
// so the checks cover what reached the disk as well as what the getters return. The two lists hold
// the expected element names and texts in file order, and comparing them whole makes a moved,
// missing or extra default fail. A test that needs an existing file must put it there before
// constructing the store, because construction adds the missing defaults and writes. The
// soft-proof folder source is shared between stores, so the fixture clears it after a test.
const Entries kMainDefaults = {
    {"firstRun", "True"}, {"maxDeltaE", "30"}, {"startupCounter", "0"}, {"suctionCup", "False"},
    {"followSteps", "False"}, {"showRGBSliders", "False"}, {"programMode", "2"}, {"sensorPort", "0"},
    {"sensorType", "3"}, {"ICC_FileVersion", "0"}, {"CAM_Mode", "0"}, {"profileLocation", "1"},
    {"LCD_Native", "False"}, {"netbook_left", "100"}, {"netbook_top", "100"}, {"netbook_controls", "False"},
    {"otherTarget", ""}, {"geekLuminance", "False"}, {"SU_Check", "True"}, {"SU_CheckAfter", "XXXXXXXX"},
    {"shareInformation", "True"},
    // the soft-proof defaults
    {"SoftproofAtStartup", "False"}, {"SoftProofIncludeSubfolders", "True"}, {"defaultSPContentPath", "e-mpty"},
    {"SoftProofWorkingSpaceName", "Adobe RGB"}, {"GamutWarningColorRed", "127"},
    {"GamutWarningColorGreen", "127"}, {"GamutWarningColorBlue", "127"},
    // and the rest
    {"backlightType", "2"}, {"Dark_Mode", "False"}, {"Cont_Meas_Precal", "True"},
    {"ombrixModalAnimationStyle", "0"}, {"brightnessTargetPosition", "0"}, {"precalTargetPosition", "0"},
    {"ombrixDisableMainSlide", "0"}, {"hasHighBrightness", "False"}};

// Besides the full comparison, the size of this list is used for a count further down, so a new
// utility default has to be entered here at its place in the file.
const Entries kUtilityDefaults = {
    {"RecalDays", "30"}, {"AmbientLevel", "0"}, {"ActivityIndicator", "1"}, {"StartupDialogs", "Always"},
    {"DismissDialogs", "30"}, {"MeasureAmbient", "10"}, {"CheckCertification", "1"}, {"CheckRecalibration", "1"},
    {"LoadLookUpTables", "1"}, {"CertifyVorpin", "7"}, {"CertifyMandix", "180"}, {"CalibrationOn", "True"},
    {"NotificationsOnStartup", "True"}, {"AllowWhatsNewChecking", "True"}, {"WhatsNewVersionLastSeen", "0.0"},
    {"WhatsNewVersionCurrent", "0.0"}, {"WhatsNewExpiration", "0.0"}, {"WhatsNewURL", ""}, {"WhatsNewReason", ""},
    {"hasHighBrightness", "False"}};

class DefaultsTest : public PrefsTest {
 protected:
  // Runs after the test body has returned, when the locals its lambdas captured by reference are
  // gone. Without the reset a later store could call a source that refers to them.
  void TearDown() override {
    SetSoftProofSampleFolderSource(nullptr);
    PrefsTest::TearDown();
  }
};

// No folder source is set here, which is why the expected defaultSPContentPath is the "e-mpty"
// text.
TEST_F(DefaultsTest, NewUserGetsBothFilesWithEveryDefaultInOrder) {
  const std::string name = STRs::IDS_PrefsFileName();
  XmlPreferences main("Morvaleen", Utils::GetApplicationNameForPrefsFolder(), name);
  T3U_Prefs utility("Morvaleen", "TavrelUtility", name);
  EXPECT_EQ(Elements(MainFile()), kMainDefaults);
  EXPECT_EQ(Elements(UtilityFile()), kUtilityDefaults);
  // The root names the main application even though this store was opened for TavrelUtility.
  EXPECT_EQ(fw::XmlDocument::Parse(Get(UtilityFile())).DocumentElement().GetAttribute("App"), "Tavrel X2");
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(main.GetValueDouble("maxDeltaE"), 30.0);
  EXPECT_EQ(utility.GetValueInteger("CertifyMandix"), 180);
}

TEST_F(DefaultsTest, ForcedValuesHoldForEveryGetAndReachTheFileWithTheNextWrite) {
  Put(MainFile(), "<Preferences App=\"x\"><suctionCup>True</suctionCup><profileLocation>2</profileLocation>"
                  "<backlightType>4</backlightType></Preferences>");
  XmlPreferences prefs("Morvaleen", "Tavrel X2", "Preferences.xml");
  EXPECT_EQ(Element(MainFile(), "suctionCup"), "False");  // the constructor's write
  // Replaces the file behind the open store, with the unwanted values back and backlightType left
  // out. The gets below must therefore force their values without help from the constructor's
  // write.
  fw::WriteFileAtomically(MainFile(), "<Preferences App=\"x\"><suctionCup>True</suctionCup>"
                                      "<profileLocation>2</profileLocation></Preferences>");
  EXPECT_EQ(prefs.GetValue("suctionCup"), "False");
  EXPECT_FALSE(prefs.GetValueBoolean("suctionCup"));
  EXPECT_EQ(prefs.GetValueInteger("profileLocation"), 1);
  // The replaced file has no such element and the default is 2, so 4 can come only from what the
  // store loaded at construction.
  EXPECT_EQ(prefs.GetValueInteger("backlightType"), 4);  // the file's own value
  EXPECT_EQ(Element(MainFile(), "profileLocation"), "2");  // gets never write
  // Sets an unrelated key: the write it causes carries the forced values along, turning
  // profileLocation from 2 into 1 in the file.
  prefs.SetValue("firstRun", false);
  EXPECT_EQ(Element(MainFile(), "suctionCup"), "False");
  EXPECT_EQ(Element(MainFile(), "profileLocation"), "1");
}

TEST_F(DefaultsTest, UtilityFileLackingStartupDialogsGainsItWithOtherValuesUntouched) {
  Put(UtilityFile(), "<Preferences App=\"TavrelUtility\"><RecalDays>14</RecalDays><AmbientLevel>312.50</AmbientLevel>"
                     "<OldKey>kept</OldKey></Preferences>");
  // The name is given without its extension, yet the store must find the seeded Preferences.xml.
  T3U_Prefs prefs("Morvaleen", "TavrelUtility", "Preferences");
  EXPECT_EQ(Element(UtilityFile(), "StartupDialogs"), "Always");
  EXPECT_EQ(Element(UtilityFile(), "RecalDays"), "14");
  // The text must survive as written; a round trip through a number could turn it into 312.5.
  EXPECT_EQ(Element(UtilityFile(), "AmbientLevel"), "312.50");
  EXPECT_EQ(Element(UtilityFile(), "OldKey"), "kept");
  // Two of the three seeded keys are defaults themselves, so only OldKey comes on top: 20 + 1 = 21
  // elements.
  EXPECT_EQ(Elements(UtilityFile()).size(), kUtilityDefaults.size() + 1);
}

TEST_F(DefaultsTest, SoftProofFolderDefaultIsItsPathWhenItExists) {
  prefs_test::TempFolder samples;
  SetSoftProofSampleFolderSource([&] { return samples.Item(); });
  XmlPreferences prefs("Morvaleen", "Tavrel X2", "Preferences.xml");
  EXPECT_EQ(Element(MainFile(), "defaultSPContentPath"), samples.Path());

  // The content may be one image file.
  fw::FolderItem(MainFile()).Delete();
  const fw::FolderItem image = samples.Item().Child("MatrixLarge.jpg");
  fw::WriteFileAtomically(image.Path(), "jpeg");
  SetSoftProofSampleFolderSource([&] { return image; });
  XmlPreferences withFile("Morvaleen", "Tavrel X2", "Preferences.xml");
  EXPECT_EQ(Element(MainFile(), "defaultSPContentPath"), image.Path());

  // The file has to go before the next store is built, since a value already in it would be kept
  // and the default never worked out again.
  fw::FolderItem(MainFile()).Delete();
  // Nothing creates this child, so the source returns an item that does not exist and the default
  // falls back to the placeholder text.
  SetSoftProofSampleFolderSource([&] { return samples.Item().Child("gone"); });
  XmlPreferences without("Morvaleen", "Tavrel X2", "Preferences.xml");
  EXPECT_EQ(Element(MainFile(), "defaultSPContentPath"), "e-mpty");
}

}  // namespace
