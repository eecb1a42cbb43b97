// The update and sharing texts and the what's-new texts: exact English
// defaults, carriage returns and placeholder kept, and lookup by their keys.

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>

#include "texts/DunmorStrings.h"
#include "texts/SoftwareUpdateSTRs.h"
#include "translations_fixture.h"

namespace {

using OnlineTextsTest = texts::testing::TextsTest;

struct Case {
    const char* key;
    std::string (*get)(std::string_view);
    const char* english;
};

const Case kCases[] = {
    {"SoftwareUpdateSTRs.IDS_ShareInformation1", SoftwareUpdateSTRs::IDS_ShareInformation1,
     "Are you willing to share calibration data and error messages to allow us to improve our products?"},
    {"SoftwareUpdateSTRs.IDS_ShareInformation2", SoftwareUpdateSTRs::IDS_ShareInformation2,
     "You can change this setting at any time in the Preferences dialog.\r\rNo personal information will be "
     "transferred and the data will only be used to improve Morvaleen Tavrel products."},
    {"SoftwareUpdateSTRs.IDS_SoftwareUpdatePrompt1", SoftwareUpdateSTRs::IDS_SoftwareUpdatePrompt1,
     "Would you like the application to automatically check for software updates?"},
    {"SoftwareUpdateSTRs.IDS_SoftwareUpdatePrompt2", SoftwareUpdateSTRs::IDS_SoftwareUpdatePrompt2,
     "You can change this setting at any time in the Preferences dialog.\r\rYou may also check for updates "
     "manually from the application menu."},
    {"SoftwareUpdateSTRs.IDS_SU_AutomaticallyCheck", SoftwareUpdateSTRs::IDS_SU_AutomaticallyCheck,
     "Check for software updates"},
    {"SoftwareUpdateSTRs.IDS_SU_Checking", SoftwareUpdateSTRs::IDS_SU_Checking, "Checking for updates..."},
    {"SoftwareUpdateSTRs.IDS_SU_CommError", SoftwareUpdateSTRs::IDS_SU_CommError,
     "There was a problem retrieving information about the latest release. Please try again later (#1)."},
    {"SoftwareUpdateSTRs.IDS_SU_DontShowAgain", SoftwareUpdateSTRs::IDS_SU_DontShowAgain, "Don't show me this again"},
    {"SoftwareUpdateSTRs.IDS_SU_InstalledVersion", SoftwareUpdateSTRs::IDS_SU_InstalledVersion, "Installed Version:"},
    {"SoftwareUpdateSTRs.IDS_SU_LatestVersion", SoftwareUpdateSTRs::IDS_SU_LatestVersion, "Latest Version:"},
    {"SoftwareUpdateSTRs.IDS_SU_PaidUpgradeAvailable", SoftwareUpdateSTRs::IDS_SU_PaidUpgradeAvailable,
     "A paid upgrade for this application is available.\rClick OK to see the new features and purchase the upgrade."},
    {"SoftwareUpdateSTRs.IDS_SU_UpToDate", SoftwareUpdateSTRs::IDS_SU_UpToDate, "Your software is up to date."},
    {"SoftwareUpdateSTRs.IDS_SU_UpToDate1", SoftwareUpdateSTRs::IDS_SU_UpToDate1,
     "The newest version of the software is already installed on this computer."},
    {"SoftwareUpdateSTRs.IDS_SU_NewVersionAvailable", SoftwareUpdateSTRs::IDS_SU_NewVersionAvailable,
     "A newer version of this application is available.\rClick OK to download from the web site."},
    {"DunmorStrings.kWhatsNewTitlePrompt", DunmorStrings::kWhatsNewTitlePrompt, "What's New with Morvaleen Tavrel5"},
    {"DunmorStrings.kLearnMore", DunmorStrings::kLearnMore, "Learn More"},
    {"DunmorStrings.kExtraWhatsNewNothingToShow", DunmorStrings::kExtraWhatsNewNothingToShow,
     "There isn't any What's New information to show. Please try again, and make sure that you're connected to "
     "the Internet."},
    {"DunmorStrings.kWhatsNewExpired", DunmorStrings::kWhatsNewExpired,
     "The current What's New information has expired. It will be shown again once new information is available."},
};

TEST_F(OnlineTextsTest, WithoutATranslationEachGetterGivesItsExactEnglishText) {
    for (const Case& c : kCases) EXPECT_EQ(c.get({}), c.english) << c.key;
}

TEST_F(OnlineTextsTest, ATranslationUnderTheGettersKeyReplacesItsText) {
    std::map<std::string, std::string> de;
    for (const Case& c : kCases) de[c.key] = std::string("de:") + c.key;
    Write("de", de);
    setenv("LANGUAGE", "de", 1);
    for (const Case& c : kCases) {
        EXPECT_EQ(c.get({}), std::string("de:") + c.key);
        EXPECT_EQ(c.get("en"), c.english) << c.key;
    }
}

}  // namespace
