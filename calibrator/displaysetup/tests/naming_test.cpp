/*
 * Checks how a display's raw name is turned into a make and a model, first through the text
 * functions and then through the lookup of an active display. The text functions build on one
 * another: noise words, the maker and a trailing number are removed in separate steps, and the
 * maker is found by going through a fixed list. The last tests set up virtual displays and a
 * computer model, and expect the lookup to apply those steps to the name it finds.
 */
#include <gtest/gtest.h>

#include <string>

#include "displaysetup/DisplayNaming.h"
#include "setup_env.h"

namespace {

using namespace DisplayNaming;

TEST(DisplayMakers, OneTextOfSixtyFourNamesInTheListsOrder) {
  EXPECT_EQ(std::string(kDisplayMakers).size(), 424u);
  const auto& makers = DisplayMakers();
  ASSERT_EQ(makers.size(), 64u);
  EXPECT_EQ(makers.front(), "Acer");
  // Delta stands before Daewoo, so the list is not sorted. Its order matters, because
  // ExtractManufacturer takes the first maker of the list that occurs in the name.
  EXPECT_EQ(makers[15], "Delta");
  EXPECT_EQ(makers[16], "Daewoo");
  EXPECT_EQ(makers.back(), "Zenith");
}

TEST(RemoveString, FirstOccurrenceOut) {
  struct Case {
    const char *remove, *source, *result;
  } cases[] = {
      {"Monitor", "Acme Monitor 24", "Acme 24"},
      {"Series", "DELL X2410 Series", "DELL X2410"},
      {"dell", "DELL X2410", "X2410"},
      {"x", "  untouched  ", "  untouched  "},        // not found: not trimmed
      {"", "  Dell X2410  ", "  Dell X2410  "},       // an empty text removes nothing
      {"ell", "Dell Ell", "D Ell"},                   // a plain substring
  };
  for (const Case& c : cases) EXPECT_EQ(RemoveString(c.remove, c.source), c.result) << c.source;
}

// Only digits after the last hyphen go, or a text made up of digits alone; "AB-" has no digits to
// remove and stays.
TEST(RemoveSequence, TrailingNumberOut) {
  struct Case {
    const char *text, *result;
  } cases[] = {{"AB-2411", "AB"}, {"X2410-2", "X2410"}, {"2411", ""}, {"AB-CD", "AB-CD"}, {"AB-", "AB-"}, {"AB", "AB"}};
  for (const Case& c : cases) EXPECT_EQ(RemoveSequence(c.text), c.result) << c.text;
}

TEST(CleanNames, NoiseWordsAndCompanySuffix) {
  EXPECT_EQ(CleanDisplayName("X2410 Series"), "X2410");
  EXPECT_EQ(CleanDisplayName("X24 (Digital)"), "X24");
  EXPECT_EQ(CleanDisplayName("Acme Monitor (Analog)"), "Acme");
  EXPECT_EQ(CleanManufacturer("Dell Inc."), "Dell");
  EXPECT_EQ(CleanManufacturer("Acme Inc"), "Acme");
  EXPECT_EQ(CleanManufacturer("Acme"), "Acme");
}

// The list's order beats the order in the name: "LG Acer X" gives Acer and leaves "LG X".
TEST(ExtractManufacturer, FirstMakerOfTheListAsAWord) {
  struct Case {
    const char *name, *make, *rest;
  } cases[] = {
      {"DELL X2410 Series", "Dell", "X2410 Series"},
      {"iiyama X24 (Digital)", "iiyama", "X24 (Digital)"},
      {"LG Acer X", "Acer", "LG X"},
      {"HP", "", "HP"},
      {"X24 Dell", "Dell", "X24"},
      {"Sharpness 24", "", "Sharpness 24"},
      {"LG X27", "LG", "X27"},
      {"Pro Display XDR", "", "Pro Display XDR"},
  };
  for (const Case& c : cases) {
    std::string name = c.name;
    EXPECT_EQ(ExtractManufacturer(name), c.make) << c.name;
    EXPECT_EQ(name, c.rest) << c.name;
    EXPECT_EQ(ParseMakeName(c.name), c.make) << c.name;
  }
}

// The maker goes first and the number after it: "DELL X2410-2" becomes "X2410-2" and then "X2410".
// Placeholder names give an empty model in any case of letters.
TEST(ParseModelName, ModelWithoutMakerAndSequence) {
  struct Case {
    const char *name, *model;
  } cases[] = {
      {"DELL X2410-2", "X2410"},
      {"Generic PnP Monitor", ""},
      {"plug and play monitor", ""},
      {"Default Monitor", ""},
      {"AB-2411", "AB"},
      {"Unnamed Panel", "Unnamed Panel"},  // no maker: the name itself
  };
  for (const Case& c : cases) EXPECT_EQ(ParseModelName(c.name), c.model) << c.name;
}

TEST(WithoutControlCharacters, DropsControlsKeepsText) {
  EXPECT_EQ(WithoutControlCharacters("Dell\tX2410\n\x7f"), "DellX2410");
  // The second UTF-8 byte of É is 89, which looks like a control code when bytes are tested one by
  // one, so characters must be decoded first. The literal is split because "\x85" would otherwise
  // take the digits 27 into its escape.
  EXPECT_EQ(WithoutControlCharacters("Écran \xc2\x85" "27"), "Écran 27");
}

class Identification : public setup_env::SetupTest {};

// Each case fills either the EDID name or the screen name, so both sources are tried. Names of
// Apple's own screens get the make Apple although they contain no maker.
TEST_F(Identification, NameAndMakeOfAnActiveDisplay) {
  struct Case {
    const char *edidName, *screenName, *modelIdentifier, *name, *make;
  } cases[] = {
      {"DELL X2410", "", "PC", "X2410", "Dell"},
      {"", "DELL X2410 Series", "PC", "X2410", "Dell"},
      {"", "iiyama X24 (Digital)", "PC", "X24", "iiyama"},
      {"", "Pro Display XDR", "PC", "Pro Display XDR", "Apple"},
      {"", "Built-in Retina Display", "iMac20,1", "iMac", "Apple"},
      {"", "Built-in Retina Display", "Macmini9,1", "Color LCD", "Apple"},
      {"", "LG X27\x1b", "PC", "X27", "LG"},
  };
  for (const Case& c : cases) {
    SetModelIdentifier(c.modelIdentifier);
    UseDisplays({{1, "ACM", c.edidName, c.screenName, 0, 0, 1920, 1080}});
    std::string name = "old", make = "old";
    EXPECT_EQ(GetMonitorVIDPID(1, name, make), 0);
    EXPECT_EQ(name, c.name) << c.screenName;
    EXPECT_EQ(make, c.make) << c.screenName;
    EXPECT_EQ(GetMakeFromDisplayID(1), c.make);
  }
}

TEST_F(Identification, UnknownDisplayGivesStatusOneAndNoMake) {
  std::string name = "old", make = "old";
  EXPECT_EQ(GetMonitorVIDPID(77, name, make), 1);
  // The outputs are cleared on failure, so a caller does not go on with the "old" values.
  EXPECT_EQ(name, "");
  EXPECT_EQ(make, "");
  EXPECT_EQ(GetMakeFromDisplayID(77), "");
}

}  // namespace
