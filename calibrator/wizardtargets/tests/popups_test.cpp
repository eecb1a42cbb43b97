#include <gtest/gtest.h>

#include <string>

#include "wizardtargets/Popups.h"

namespace {

TEST(PopupsTest, RemoveSuffixDropsOnlyAFinalCurveOrTargetExtension) {
  const struct {
    std::string in, out;
  } kCases[] = {{"Print.crv", "Print"}, {"Office.TGT", "Office"}, {"Soft.CRV", "Soft"}, {".crv", ""},
                {"crv", "crv"},         {"Photo.icc", "Photo.icc"},  {"a.crv.tgt", "a.crv"}, {"Gamma 2", "Gamma 2"},
                {"", ""},               {"é.crv", "é"},          {"x.crvx", "x.crvx"}};
  for (const auto& c : kCases) {
    std::string name = c.in;
    Popups::RemoveSuffix(name);
    EXPECT_EQ(name, c.out) << c.in;
  }
}

}  // namespace
