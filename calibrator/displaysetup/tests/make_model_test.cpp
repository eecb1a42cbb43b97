// The classic make-and-model page's identification cases, run against the
// one implementation both interfaces use.
#include <gtest/gtest.h>

#include <string>

#include "displaysetup/DisplayNaming.h"
#include "setup_env.h"

namespace {

using namespace DisplayNaming;

// RemoveString ignores case, takes out one occurrence even inside a word, and tidies the blanks
// around the gap: "LG MONITOR 24" becomes "LG 24". When nothing matches, the source keeps its
// outer blanks.
TEST(MakeModelIdentificationTest, TextFunctions) {
  struct Removal {
    const char *pattern, *source, *result;
  } removals[] = {
      {"x", "abc", "abc"},          {"x", "  abc ", "  abc "},           {"HP", "HP HP", "HP"},
      {"Dell", "Dell U2410", "U2410"}, {"(Digital)", "SyncMaster(Digital)", "SyncMaster"},
      {"monitor", "LG MONITOR 24", "LG 24"}, {"Series", "ABCSeriesX", "ABCX"},
  };
  for (const Removal& c : removals) EXPECT_EQ(RemoveString(c.pattern, c.source), c.result) << c.source;

  // A bare number is a numbering suffix to the newer chooser's rule, which
  // both interfaces share: "2407" becomes "".
  struct Sequence {
    const char *text, *result;
  } sequences[] = {{"U2410-2", "U2410"}, {"A-1-2", "A-1"}, {"U2410-A", "U2410-A"}, {"U2410-", "U2410-"},
                   {"2407", ""}};
  for (const Sequence& c : sequences) EXPECT_EQ(RemoveSequence(c.text), c.result) << c.text;

  // A maker counts only as a word set off by blanks, so "DELL-U2410" and "HPZ24" give none. A name
  // that is nothing but a maker is left whole, with an empty make.
  struct Extraction {
    const char *name, *make, *rest;
  } extractions[] = {
      {"DELL U2410", "Dell", "U2410"}, {"Studio LG", "LG", "Studio"}, {"My Dell Display", "Dell", "My Display"},
      {"Acer LG 24", "Acer", "LG 24"}, {"Dell", "", "Dell"},          {"DELL-U2410", "", "DELL-U2410"},
      {"HPZ24", "", "HPZ24"},          {"", "", ""},
  };
  for (const Extraction& c : extractions) {
    // The function takes the maker out of its argument, so it needs a string of its own, and both
    // the result and the remainder are checked.
    std::string name = c.name;
    EXPECT_EQ(ExtractManufacturer(name), c.make) << c.name;
    EXPECT_EQ(name, c.rest) << c.name;
  }

  struct Model {
    const char *name, *model;
  } models[] = {{"Generic PnP Monitor", ""}, {"default monitor", ""}, {"DELL U2410-1", "U2410"}, {"U2410", "U2410"},
                {"", ""}};
  for (const Model& c : models) EXPECT_EQ(ParseModelName(c.name), c.model) << c.name;

  EXPECT_EQ(CleanDisplayName("Dell Monitor Series"), "Dell");
  EXPECT_EQ(CleanDisplayName("Monitor"), "");
  // Each noise word is removed once, so the second "Monitor" stays.
  EXPECT_EQ(CleanDisplayName("LG Monitor Monitor"), "LG Monitor");
  EXPECT_EQ(CleanManufacturer("Dell Inc."), "Dell");
  EXPECT_EQ(CleanManufacturer(""), "");
}

TEST(MakeModelIdentificationTest, HexadecimalAndVendorCodes) {
  EXPECT_EQ(Hex4(5), "0005");
  EXPECT_EQ(Hex4(0), "0000");
  EXPECT_EQ(Hex4(4268), "10AC");
  // Four digits are a minimum, filled with zeros; 74565 is hexadecimal 12345 and keeps its fifth
  // digit.
  EXPECT_EQ(Hex4(74565), "12345");

  // Three characters decide, in either case, and what follows them is ignored. A shorter or
  // unlisted code gives an empty maker, whereas "UNK" is listed and gives "Unknown".
  struct Code {
    const char *code, *maker;
  } codes[] = {{"DEL", "Dell"}, {"del1234", "Dell"},  {"MS_", "Panasonic"}, {"UNK", "Unknown"},
               {"AAC", "Acer"}, {"_YV", "Fujitsu"}, {"VSC", "Viewsonic"},  {"XYZ", ""},
               {"DE", ""},      {"", ""}};
  for (const Code& c : codes) EXPECT_EQ(LookupManufacturer(c.code), c.maker) << c.code;
}

class MakeModelIdentification : public setup_env::SetupTest {};

TEST_F(MakeModelIdentification, EverythingTheSystemTellsOfADisplay) {
  SetModelIdentifier("iMac20,1");
  UseDisplays({{1, "ACM", "", "Built-in Retina Display", 0, 0, 1920, 1080},
               {2, "DEL", "DELL U2410", "", 1920, 0, 1920, 1200}});
  // Every output starts with a wrong value, so one that the call forgets to set is noticed.
  std::string vendor = "x", product = "x", model = "x", unused = "x", name = "x", make = "x";
  bool isMain = true;
  EXPECT_EQ(GetMonitorVIDPID(2, vendor, product, model, unused, name, make, isMain), 0);
  // The letters D, E, L are 4, 5, 12 in the alphabet; packed five bits each they make 4 * 1024 + 5
  // * 32 + 12 = 4268, hexadecimal 10AC.
  EXPECT_EQ(vendor, "10AC");
  EXPECT_EQ(product, "0066");
  EXPECT_EQ(model, "iMac20,1");
  EXPECT_EQ(unused, "");
  EXPECT_EQ(name, "U2410");
  EXPECT_EQ(make, "Dell");
  EXPECT_FALSE(isMain);

  EXPECT_EQ(GetMonitorVIDPID(1, vendor, product, model, unused, name, make, isMain), 0);
  // The system's name for the built-in screen is replaced by one derived from the computer's model
  // identifier.
  EXPECT_EQ(name, "iMac");
  EXPECT_EQ(make, "Apple");
  EXPECT_TRUE(isMain);

  // An absent id fills only the computer's model identifier.
  EXPECT_EQ(GetMonitorVIDPID(77, vendor, product, model, unused, name, make, isMain), 1);
  EXPECT_EQ(vendor + product + unused + name + make, "");
  EXPECT_EQ(model, "iMac20,1");
  EXPECT_FALSE(isMain);
  EXPECT_EQ(GetMonitorDeviceID(1), "");
  EXPECT_EQ(GetMonitorKey(2), "");
}

}  // namespace
