// The soft-proof texts: every constant of DunmorStrings gives, without a
// translation, exactly the text the data file holds, in declaration order;
// the texts callers rely on byte for byte are pinned here by hand too.

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "texts/DunmorStrings.h"
#include "texts/texts.h"
#include "translations_fixture.h"

namespace {

using SoftProofTextsTest = texts::testing::TextsTest;

TEST_F(SoftProofTextsTest, EveryConstantGivesItsDataTextInOrder) {
    std::ifstream in(TEXTS_DATA "/DunmorStrings.json");
    ASSERT_TRUE(in) << TEXTS_DATA;
    // Every entry must carry both "name" and "english": data is const, and the const operator[] of
    // nlohmann::json has no defined result for a key that is not there.
    const auto data = nlohmann::json::parse(in)["constants"];
    // The counts are asserted here and again for the module, 175 on both sides, so the loop below
    // can use one index for the file and the table without running past either.
    ASSERT_EQ(data.size(), 120u + 55u) << "the soft-proof texts and the utility's own";

    // The pointer is used after the loop, so Modules() has to give access to storage that outlives
    // the call.
    const texts::Module* module = nullptr;
    for (const texts::Module& m : texts::Modules())
        if (m.name == "DunmorStrings") module = &m;
    ASSERT_NE(module, nullptr);
    ASSERT_EQ(module->constants.size(), data.size());
    for (std::size_t i = 0; i < data.size(); ++i) {
        const texts::Constant& c = module->constants[i];
        const std::string name = data[i]["name"];
        EXPECT_EQ(c.key, "DunmorStrings." + name);
        // The empty argument names no language; with the fixture's empty folder and cleared
        // variables the getter has only its English default to give.
        EXPECT_EQ(c.get({}), data[i]["english"].get<std::string>()) << name;
    }
}

struct Pinned {
    std::string (*get)(std::string_view);
    const char* english;
};

TEST_F(SoftProofTextsTest, LineBreaksBlanksAndPlaceholdersComeBackAsWritten) {
    const Pinned cases[] = {
        {DunmorStrings::kLoading, "Loading: "},
        {DunmorStrings::kErrOpeningJPEG, "Error: allocating and opening a JPEG."},
        {DunmorStrings::kOriginalFullScreenText, "Original\r<space bar> to view SoftProof"},
        {DunmorStrings::kSoftProofFullScreenText, "SoftProof\r<space bar> to view Original"},
        {DunmorStrings::kInstalledNofMProfiles, "Installed # of @ profiles."},
        {DunmorStrings::kDSAInstallSampleProfiles,
         "There are #1 sample profiles, included with the #2 software, which aren't yet available on your "
         "system.\r\rWould you like to install them, so that they'll be available for softproofing?"},
        {DunmorStrings::kSampleProfilesInstallationComplete,
         "# sample profiles were installed.\r\rThey will appear in the Softproof dialog's Device Simulation "
         "popup, and their names will start with \"Morvaleen\"."},
        {DunmorStrings::kDefaultContentFolderOrFile,
         "Each time you start SoftProof, this folder or file location is used to fill the file list.\r\r"
         "\u2022 Use \"Set\" to choose a different (custom) folder or file of your own.\r"
         "\u2022 Use \"Reset to Default\" to restore the default location.\r"
         "\u2022 Use \"Clear\" for SoftProof to start with an empty file list."},
        {DunmorStrings::kDunmorClose, "Close"},
    };
    for (const Pinned& c : cases) EXPECT_EQ(c.get({}), c.english);
    // The size catches a line break that became two characters: 8 for "Original", 1 for the CR, 11
    // for "<space bar>", 9 for " to view " and 9 for "SoftProof" make 38.
    EXPECT_EQ(std::string(DunmorStrings::kOriginalFullScreenText({})).size(), 38u);
    // The two prompts are tied together, so a change to the shorter one has to be made in the
    // longer one as well.
    EXPECT_EQ(DunmorStrings::kSoftProofPrompt({}),
              DunmorStrings::kSoftProofPromptNoHelp({}) + " See Help for more information.");
}

TEST_F(SoftProofTextsTest, ATranslationIsFoundByTheConstantsKey) {
    // The file holds one key only, which shows that the fallback works text by text: kLoading
    // stays English although a French file exists.
    Write("fr", {{"DunmorStrings.kDunmorClose", "Fermer"}});
    EXPECT_EQ(DunmorStrings::kDunmorClose("fr"), "Fermer");
    EXPECT_EQ(DunmorStrings::kLoading("fr"), "Loading: ");
}

}  // namespace
