// Manufacturer names from vendor numbers and codes, generic display names
// and placeholders.
#include <gtest/gtest.h>

#include "displayinfo/ManufacturerNames.h"

namespace {

using ManufacturerNames::GetManufacturerName;

// Pins down how vendor numbers and three-letter codes turn into manufacturer names, and which
// display names and firmware texts count as generic or as placeholders. A number is first decoded
// to a code and the code is then looked up; with number 0 the given code is looked up instead. The
// functions are called directly with tables of inputs, so the tests share no state and need no
// order.
TEST(VendorCode, ThreeFiveBitLettersOfTheLow16Bits) {
  struct Case {
    int64_t number;
    const char* code;
  } cases[] = {{0x0610, "APP"}, {0x10AC, "DEL"}, {0x8610, "APP"}, {0x10000, ""}, {0x7FFF, ""},
               {0x0400, "A"},   {0x04A3, "AEC"}, {0x52D2, "TVR"}, {0x0021, "AA"}, {-1, ""}};
  // 0x10AC splits into the groups 4, 5 and 12, giving "DEL". Bit 15 is ignored, so 0x8610 equals
  // 0x0610, and groups outside 1 to 26 give no letter: 0x0400 is 1, 0, 0 and yields "A".
  for (const Case& c : cases) EXPECT_EQ(ManufacturerNames::VendorCode(c.number), c.code) << c.number;
}

TEST(GetManufacturerName, ByVendorNumber) {
  struct Case {
    int64_t number;
    const char* name;
  } cases[] = {{0x0610, "Apple"}, {0x10AC, "Dell"},      {0x4C2D, "Samsung"}, {0x1E6D, "LG"},
               {0x34AC, "Mitsubishi"}, {0x5A63, "ViewSonic"}, {0x8610, "Apple"},   {0x10000, ""},
               {0x7FFF, ""},      {0x0400, "A"},         {0x04A3, "AEC"},     {0x55CB, "Unknown"}};
  // A decoded code without a known name is returned itself, as "AEC" is. 0x55CB decodes to "UNK",
  // which does have a name: "Unknown".
  for (const Case& c : cases) EXPECT_EQ(GetManufacturerName(c.number, ""), c.name) << c.number;
  EXPECT_EQ(GetManufacturerName(0x0610, "DEL"), "Apple") << "a number overrides the code";
}

TEST(GetManufacturerName, ByCodeWhenTheNumberIs0) {
  struct Case {
    const char* code;
    const char* name;
  } cases[] = {{"APP", "Apple"}, {"app", "Apple"}, {"xyz", "xyz"},     {"", ""},
               {"MS_", "Panasonic"}, {"_yv", "Fujitsu"}, {"HIT", "Hyundai"}, {"HTC", "Hitachi"},
               {"SEC", "HP"}, {"CMO", "Acer"}, {"MAX", "Belinea"}, {"GSM", "LG"}, {"LPL", "LG"},
               {"PBH", "Packard Bell"}, {"ZCM", "Zenith"}, {"AAC", "Acer"}, {"APPL", "APPL"}};
  // The lookup ignores case but needs the whole code: "app" finds Apple while "APPL" comes back
  // unchanged, as does "xyz" in its own spelling.
  for (const Case& c : cases) EXPECT_EQ(GetManufacturerName(0, c.code), c.name) << c.code;
}

TEST(DisplayNameHasGenericPNP, ContainsOneOfTheGenericNames) {
  struct Case {
    const char* name;
    bool generic;
  } cases[] = {{"Generic PnP Monitor", true},        {"Plug and Play Monitor", true},
               {"Office Default Monitor 2", true},   {"office default monitor 2", true},
               {"Generic PnP Monitor-3", true},      {"Generic PnP", true},
               {"Maker M27", false},                 {"", false},
               {"Generic Monitor", false}};
  // The generic name may stand anywhere in the text and in any case, but it must be complete:
  // "Generic Monitor" holds none of them.
  for (const Case& c : cases) EXPECT_EQ(ManufacturerNames::DisplayNameHasGenericPNP(c.name), c.generic) << c.name;
}

TEST(IsOEMPlaceholder, PlaceholdersAfterTrimmingInLowerCase) {
  struct Case {
    const char* text;
    bool placeholder;
  } cases[] = {{"  TO BE FILLED BY O.E.M.  ", true}, {"None", true},    {"NONE", true},  {"0", true},
               {"00", false},                         {"", true},        {"   ", true},   {"Made by O.E.M. Inc", true},
               {"oem", false},                        {"Default string", true}, {"System Serial Number", true},
               {"Not Applicable", true},              {"not specified", true},  {"Maker", false}};
  // Some placeholders must be the whole text, so "0" counts and "00" does not; "O.E.M." also
  // counts inside a longer text, though "oem" without dots does not. Blank text is a placeholder
  // too.
  for (const Case& c : cases) EXPECT_EQ(ManufacturerNames::IsOEMPlaceholder(c.text), c.placeholder) << c.text;
}

TEST(FixedResults, AnswerTheirFixedValues) {
  // The strings start non-empty and the flags true, so that the call's clearing of them can be
  // seen.
  std::string a = "a", b = "b", c = "c", d = "d", e = "e", f = "f", name = "Maker M27";
  bool one = true, two = true;
  EXPECT_EQ(ManufacturerNames::XGetMonitorVIDPID(7, a, b, c, d, e, f, one, two), 1);
  // The joined text is empty only if each of the six strings was cleared.
  EXPECT_EQ(a + b + c + d + e + f, "");
  EXPECT_FALSE(one);
  EXPECT_FALSE(two);
  EXPECT_EQ(ManufacturerNames::XCleanDisplayName("Maker M27"), "");
  EXPECT_EQ(ManufacturerNames::XCleanManufacturer("Maker"), "");
  EXPECT_EQ(ManufacturerNames::XExtractManufacturer(name), "");
  // The argument keeps its value although the result is empty.
  EXPECT_EQ(name, "Maker M27");
  EXPECT_EQ(ManufacturerNames::XGetNameFromDesc(nullptr, true), "");
  EXPECT_EQ(ManufacturerNames::XHex4(0x10AC), "");
  EXPECT_EQ(ManufacturerNames::XRemoveString("abc", "b"), "");
}

}  // namespace
