/*
 * Checks two text rules of the pop-ups: which endings are cut from a name, and how names become
 * rows of a bevel button's menu. The first test works on plain strings, while the second needs a
 * test world and a window.
 */
#include <gtest/gtest.h>

#include <string>

#include "fw/controls.h"
#include "fw/window.h"
#include "test_world/world.h"
#include "wizardtargets/Popups.h"

namespace {

// One extension at most is cut: "a.crv.tgt" keeps "a.crv". The dot is needed too, so "crv" stays
// whole while ".crv" becomes empty.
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

TEST(PopupsTest, ABevelButtonsMenuGetsTheNamesInTheirOrderWithoutSuffix) {
  // Declared before the window pointer, so it is destroyed after it.
  test_world::World world;
  auto window = fw::NewWindow<fw::Window>();
  fw::BevelButton& button = window->Add<fw::BevelButton>("button", 10, 10, 24, 24);
  Popups::AddToListBevel(button, "Soft.CRV", "/a/Soft.CRV", true);
  Popups::AddToListBevel(button, "Alpha.tgt", "/a/Alpha.tgt", true);  // not sorted in
  Popups::AddToListBevel(button, "Photo.icc", "", false);
  ASSERT_EQ(button.MenuRowCount(), 3);
  EXPECT_EQ(button.MenuRowText(0), "Soft");
  EXPECT_EQ(button.MenuRowText(1), "Alpha");
  EXPECT_EQ(button.MenuRowText(2), "Photo.icc");
  window->Close();
}

}  // namespace
