// TavrelUI.Strings: every key distinct and formed from its directly
// enclosing section, the English defaults byte for byte (line ends,
// no-break spaces, typographic characters, blanks at either end,
// placeholders), the lists the display-technology page splits, translations
// by key, and the module's lines in text-dump.

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "mainwindow/TavrelUI_Strings.h"
#include "texts/texts.h"
#include "translations_fixture.h"
#include "utility/UtilityStrings.h"
#include "utility/UtilityStringsCHANGED.h"

namespace {

namespace S = TavrelUI::Strings;
using texts::testing::TextsTest;

using texts::testing::SplitLines;

// Checks the TavrelUI.Strings module from two sides: as a list of constants, each with a key and
// an English default, and through the getter functions the pages call. Find links the two, so the
// table of cases below can compare a getter's result with the constant stored under its key and
// with literal text. Further tests cover the layout of the backlight lists, a translation written
// by the fixture, and the output of the text-dump program, which must agree with texts::Dump run
// in this process.
struct Case {
  // A function pointer carries no default arguments, so calls through the table must pass the
  // language, while other tests call the getters with none.
  std::string (*get)(std::string_view);
  const char* key;
  // Null when the text is not spelled out here; the getter is then compared only with the module's
  // constant.
  const char* english;
};

// A key takes only the innermost section: luxText inside
// CalibrationSettings::Advanced::RoomLightModal is "RoomLightModal.luxText", and a getter outside
// any section takes "Strings". Carriage returns, no-break spaces and blanks at either end belong
// to the expected value, so tidying a literal makes its case fail.
const Case kCases[] = {
    {&S::CalibrateAnother, "Strings.CalibrateAnother", "Calibrate Another Display"},
    {&S::Common::OKText, "Common.OKText", "OK"},
    {&S::Common::NextText, "Common.NextText", "Next"},
    {&S::Common::BackText, "Common.BackText", "Back"},
    {&S::Common::HelpText, "Common.HelpText", "Help"},
    {&S::Common::QuitText, "Common.QuitText", "Quit"},
    {&S::Common::SaveText, "Common.SaveText", "Save"},
    {&S::Common::StepText, "Common.StepText", "Step #1 of #2"},
    {&S::Common::InstructionsValueBetween, "Common.InstructionsValueBetween",
     "Please enter a value between #1 and #2."},
    {&S::Startup::Title, "Startup.Title", "Before you get started"},
    {&S::Startup::ContentWarmUp, "Startup.ContentWarmUp",
     "Have you allowed your display to warm up for a half hour?\r"},
    {&S::Startup::ContentDisplay2, "Startup.ContentDisplay2", " \u2219 Reset Contrast to default settings"},
    {&S::DisplaySetup::ResetKelvinModal::Subheader, "ResetKelvinModal.Subheader",
     "On your display adjust to the desired white point "},
    {&S::DisplaySetup::ResetKelvinModal::Content, "ResetKelvinModal.Content",
     "This display has presets for adjusting Color Temperature (White Point).\r\rSet the Color Temperature control "
     "on the display to the preset that matches the desired White Point of #1K. If an exact match is not "
     "available then choose the next higher setting."},
    {&S::DisplaySetup::SwitchModal::ContentText, "SwitchModal.ContentText", nullptr},
    {&S::DisplaySetup::Header, "DisplaySetup.Header", "Display Setup"},
    {&S::DisplaySetup::EditModal::Header, "EditModal.Header",
     "Please provide the desired Make and Model you wish to use when referencing this display."},
    {&S::CalibrationSettings::Advanced::RoomLightModal::luxText, "RoomLightModal.luxText", "Lux:"},
    {&S::CalibrationSettings::Basic::Header, "Basic.Header", "Basic Settings"},
    {&S::CalibrationSettings::Advanced::Header, "Advanced.Header", "Advanced Settings"},
    {&S::Overview::Information::Header, "Information.Header", "Information"},
    {&S::CalibrationProcess::PlaceSensor::Header, "PlaceSensor.Header", "Place the Tavrel on the display as shown"},
    {&S::CalibrationProcess::MeasureBrightnessUpdateDSAinstructions,
     "CalibrationProcess.MeasureBrightnessUpdateDSAinstructions",
     "Click the Update button to measure the screen brightness.\r\u00a0\rLook at the Target and Current values. "
     "\u00a0Adjust the brightness control on your monitor either up or down to make the Current value match the "
     "Target value, remember to click Update after making changes.\r\u00a0\rContinue this process until the "
     "Current value is within 4% of the Target Value.\r\u00a0\rClick Continue once the brightness has been "
     "properly set."},
    {&S::Breadcrumb::WelcomeText, "Breadcrumb.WelcomeText", "Welcome"},
    {&S::Breadcrumb::WorkflowText, "Breadcrumb.WorkflowText", "Workflow"},
    {&S::Breadcrumb::SetupText, "Breadcrumb.SetupText", "Setup"},
    {&S::Breadcrumb::SettingsText, "Breadcrumb.SettingsText", "Settings"},
    {&S::Breadcrumb::CalibrationText, "Breadcrumb.CalibrationText", "Calibration"},
    {&S::Breadcrumb::VerifyText, "Breadcrumb.VerifyText", "Verify"},
    {&S::Breadcrumb::ResultsText, "Breadcrumb.ResultsText", "Results"},
    {&S::Welcome::HelpAlert::Title, "HelpAlert.Title", nullptr},
    {&S::ViewProfile::TavrelTuneModal::Header, "TavrelTuneModal.Header", "Unsaved Changes"},
    {&S::SaveProfile::ModalReset::Header, "ModalReset.Header", "Discard Changes"},
};

const texts::Module& Module() { return texts::local::TavrelUI_Strings(); }

// Searches linearly by exact key and returns null when there is no match. The loop variable must
// stay a reference, because the returned pointer has to point into the module's list and not at a
// local copy.
const texts::Constant* Find(const std::string& key) {
  for (const texts::Constant& c : Module().constants)
    if (c.key == key) return &c;
  return nullptr;
}

class StringsTest : public TextsTest {};

TEST_F(StringsTest, TheModuleHoldsTwoHundredThirtyNineDistinctKeys) {
  EXPECT_EQ(Module().name, "TavrelUI.Strings");
  // Adding or removing a constant means changing this number and the test's name.
  ASSERT_EQ(Module().constants.size(), 239u);
  std::set<std::string_view> keys;
  for (const texts::Constant& c : Module().constants) {
    // The insert reports false for a key already in the set, so a duplicate fails here with its
    // name printed.
    EXPECT_TRUE(keys.insert(c.key).second) << c.key;
    // Exactly one dot means one section and one name; a full path such as
    // "CalibrationSettings.Advanced.Header" would count two and fail.
    EXPECT_EQ(std::count(c.key.begin(), c.key.end(), '.'), 1) << c.key;
  }
}

TEST_F(StringsTest, GettersLookUpTheirKeysWithExactDefaults) {
  for (const Case& c : kCases) {
    const texts::Constant* constant = Find(c.key);
    // Ends the whole test at the first unknown key, since the next line dereferences the pointer.
    ASSERT_NE(constant, nullptr) << c.key;
    // Catches a getter wired to another constant's key, even for cases without a literal.
    EXPECT_EQ(c.get(""), constant->english) << c.key;
    if (c.english) {
      EXPECT_EQ(c.get(""), c.english) << c.key;
    }
  }
}

TEST_F(StringsTest, PlaceholdersAndQuotesComeBackUntouched) {
  const std::string text = S::DisplaySetup::SwitchModal::ContentText();
  // The quotation marks around %1 are part of the text, and the placeholder comes back unfilled
  // because getters do no substitution.
  EXPECT_NE(text.find("\"%1\""), std::string::npos) << text;
  EXPECT_EQ(S::Overview::Compare::PercentP3Text().find("{P}") != std::string::npos, true);
  const std::string warning = S::DisplaySetup::LCDRGBWarningText();
  // This text breaks its lines with line feeds alone, unlike others in the module that use
  // carriage returns.
  EXPECT_EQ(warning.find('\r'), std::string::npos);
  size_t pairs = 0;
  // Counts each blank followed by two line feeds, resuming one character past the last match.
  for (size_t at = warning.find(" \n\n"); at != std::string::npos; at = warning.find(" \n\n", at + 1)) ++pairs;
  EXPECT_EQ(pairs, 2u) << "a blank before each pair of line feeds";
}

TEST_F(StringsTest, TheBacklightListsSplitIntoTitlesAndDescriptions) {
  const std::vector<std::string> titles = SplitLines(S::Common::BacklightTitles());
  EXPECT_EQ(titles, (std::vector<std::string>{"Wide LED", "Standard LED", "General", "GB LED", "High Brightness",
                                              "OLED / QD-OLED", "Mini-LED"}));
  for (const std::string& text :
       {S::DisplaySetup::BacklightShortDescriptions(), S::DisplaySetup::BacklightLongDescriptions()}) {
    const std::vector<std::string> lines = SplitLines(text);
    // Seven descriptions, one for each title, with six empty lines between them make 13.
    ASSERT_EQ(lines.size(), 13u);
    for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i].empty(), i % 2 == 1) << i;
  }
  // Index 2 is the second description, matching title 1, "Standard LED".
  EXPECT_EQ(SplitLines(S::DisplaySetup::BacklightShortDescriptions())[2], "Standard gamut LED backlight");
}

TEST_F(StringsTest, ATranslationOverridesItsKeyOnly) {
  // The second entry is a decoy under the full section path; "faux" would show up if the lookup
  // used more than the innermost section.
  Write("fr", {{"RoomLightModal.luxText", "Lux :"}, {"CalibrationSettings.Advanced.RoomLightModal.luxText", "faux"}});
  EXPECT_EQ(S::CalibrationSettings::Advanced::RoomLightModal::luxText("fr"), "Lux :");
  // Asked for after the French file is written, so this also shows that the translation does not
  // leak into the default language.
  EXPECT_EQ(S::CalibrationSettings::Advanced::RoomLightModal::luxText(""), "Lux:");
  EXPECT_EQ(S::Common::OKText("fr"), "OK") << "no translation: the English default";
}

TEST_F(StringsTest, TextDumpListsTheModuleAfterTheSharedOnes) {
  // Starts as a failure value, so a status that is never set cannot pass for success.
  int status = -1;
  const std::string out = texts::testing::ReadProgramOutput(TEXT_DUMP, status);
  ASSERT_EQ(status, 0);
  std::ostringstream shared, own;
  // Holds the shared modules only; its length marks where this module's lines begin.
  texts::Dump(shared);
  // The order must match the start of the list in text-dump, because the outputs are compared as
  // one prefix.
  const texts::Module* modules[] = {&Module(), &texts::local::UtilityStrings(),
                                    &texts::local::UtilityStringsCHANGED()};
  texts::Dump(own, modules);
  // The display-analysis application's own modules follow these.
  ASSERT_GE(out.size(), own.str().size());
  EXPECT_EQ(out.substr(0, own.str().size()), own.str());
  // The 13 characters are the length of "PXR_Strings1.", which proves that the next module follows
  // directly with nothing in between.
  EXPECT_EQ(out.substr(own.str().size(), 13), "PXR_Strings1.");
  // Drops the shared modules' lines, leaving those of the three modules listed above.
  const std::string tail = out.substr(shared.str().size(), own.str().size() - shared.str().size());
  EXPECT_EQ(tail.substr(0, tail.find('\n')), "Strings.CalibrateAnother\tCalibrate Another Display");
  // The leading line feed ties the key to the start of a line. The carriage return must appear as
  // a backslash and an r, followed by the real line feed that ends the entry.
  EXPECT_NE(tail.find("\nStartup.ContentWarmUp\tHave you allowed your display to warm up for a half hour?\\r\n"),
            std::string::npos);
  // The blank after the tab is the text's own first character and must survive, while the bullet
  // is printed as an escape.
  EXPECT_NE(tail.find("\nStartup.ContentDisplay2\t \\u2219 Reset"), std::string::npos);
}

}  // namespace
