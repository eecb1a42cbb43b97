// The comparison's profile side: which installed profiles the pop-ups offer
// and under which names, which item each preselects, reading a profile's
// primaries, and the two conversions that place a colour on the chart.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "fw/ui_testing.h"
#include "overview_env.h"

namespace overview_test {
namespace {

// Each test gets a fixture object of its own, so the counter starts at 0 and shows whether filling
// a menu raised anything.
class CompareProfiles : public PanelTest {
 protected:
  // A pop-up of the test's own beside the panel, counting its SelectionChanged.
  TavrelUI::OmbrixPopupMenu& OwnPopup() {
    auto& menu = host->Add<TavrelUI::OmbrixPopupMenu>("own", 0, 0, 200, 38);
    menu.onSelectionChanged = [this] { ++selectionChanges; };
    return menu;
  }
  static std::vector<std::string> Texts(const TavrelUI::OmbrixPopupMenu& menu) {
    std::vector<std::string> texts;
    // An empty menu has a LastItemIndex of -1, so the loop body never runs and the list comes back
    // empty.
    for (int i = 0; i <= menu.LastItemIndex(); ++i) texts.push_back(menu.ItemAt(i)->Text());
    return texts;
  }
  static std::string Selected(const TavrelUI::OmbrixPopupMenu& menu) {
    return menu.SelectedItem() ? menu.SelectedItem()->Text() : "(none)";
  }
  int selectionChanges = 0;
};

TEST_F(CompareProfiles, OnlyProfilesWithTheirPrimariesAreOfferedUnderTheirShortNames) {
  const std::string office = WriteProfile("Office.ICC", UncorrectedSRGB());
  const std::string target = WriteProfile("Office.tgt.icc", UncorrectedSRGB());
  // The current profile is neither first nor last in the sorted list, so a preselection that
  // simply took either end would be noticed. Its .pf ending stays in the shown name, while .ICC
  // and .tgt.icc are dropped.
  const std::string pf = WriteProfile("Office.pf", UncorrectedSRGB(), /*current=*/true);
  WriteProfile("Foreign.icc", std::nullopt);
  // A profile cut short is no profile.
  const std::string cut = WriteProfile("Cut.icc", UncorrectedSRGB());
  std::filesystem::resize_file(cut, std::filesystem::file_size(cut) / 2);

  MakePanel();
  TavrelUI::OmbrixPopupMenu& menu = OwnPopup();
  std::vector<fw::FolderItem> files;
  panel->loadProfiles();
  panel->populatePopupMenu(menu, true, files);
  // In the order of the installed list, sorted by path.
  EXPECT_EQ(Texts(menu), (std::vector<std::string>{"Office", "Office.pf", "Office"}));
  // After the shared "Office." the paths go on with I, p and t, which gives the order ICC, pf,
  // tgt.icc. The list files runs parallel to the menu's rows.
  ASSERT_EQ(files.size(), 3u);
  EXPECT_EQ(files[0].Path(), office);
  EXPECT_EQ(files[1].Path(), pf);
  EXPECT_EQ(files[2].Path(), target);
  // Two rows read "Office", so their text cannot tell them apart; the path in the tag does.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(menu.ItemAt(i)->Tag().StringValue(), files[i].Path());
  EXPECT_EQ(menu.SelectedItem(), menu.ItemAt(1)) << "the display's current profile";
  EXPECT_EQ(selectionChanges, 0);
  EXPECT_FALSE(menu.LockUpdate());

  // Without the flag, the first item; refilling raises nothing either.
  panel->populatePopupMenu(menu, false, files);
  EXPECT_EQ(menu.SelectedItem(), menu.ItemAt(0));
  EXPECT_EQ(selectionChanges, 0);
  // Still 3 and not 6: a refill replaces the contents of files instead of adding to them.
  EXPECT_EQ(files.size(), 3u);
}

TEST_F(CompareProfiles, TheCurrentProfileNamedTwiceSelectsTheLaterOne) {
  WriteProfile("Office.icc", UncorrectedSRGB(), /*current=*/true);
  WriteProfile("Office.icm", UncorrectedSRGB());
  MakePanel();
  Show();
  TavrelUI::OmbrixPopupMenu& one = panel->valueProfileOne();
  ASSERT_EQ(Texts(one), (std::vector<std::string>{"Office", "Office"}));
  // Both files shorten to "Office", and the match goes by that short name with the last hit
  // winning. So index 1, Office.icm, is selected although Office.icc at index 0 is the current
  // profile.
  EXPECT_EQ(one.SelectedItem(), one.ItemAt(1));
  EXPECT_EQ(panel->m1stDisplayProfile()[1].Name(), "Office.icm");
  EXPECT_EQ(panel->valueProfileTwo().SelectedItem(), panel->valueProfileTwo().ItemAt(0));
}

TEST_F(CompareProfiles, TheCurrentProfileMatchesWhateverTheCaseOfItsLetters) {
  // The assigned profile lacks the primaries; its namesake in other capitals
  // has them and is the one preselected.
  WriteProfile("Alpha.icc", UncorrectedSRGB());
  WriteProfile("ÉCRAN ÜBER.icc", std::nullopt, /*current=*/true);
  WriteProfile("écran über.icc", UncorrectedSRGB());
  MakePanel();
  Show();
  TavrelUI::OmbrixPopupMenu& one = panel->valueProfileOne();
  ASSERT_EQ(Texts(one), (std::vector<std::string>{"Alpha", "écran über"}));
  // Had the match failed, the first item, "Alpha", would be selected. Ignoring case has to work
  // for É and Ü, not just for the ASCII letters.
  EXPECT_EQ(Selected(one), "écran über");
}

TEST_F(CompareProfiles, TheFirstShowingDrawsTheCurrentProfileAgainstSRGB) {
  WriteProfile("Alpha.icc", Uncorrected({0.66, 0.32}, {0.28, 0.62}, {0.15, 0.07}));
  WriteProfile("Display.icc", UncorrectedSRGB(), /*current=*/true);
  MakePanel();
  EXPECT_TRUE(panel->valueProfileOneActive().Value());
  EXPECT_FALSE(panel->valueProfileTwoActive().Value());
  EXPECT_EQ(panel->valueCompareRGB().Text(), "sRGB \\ Rec709");
  EXPECT_TRUE(panel->valueCompareRGB().Value());
  Show();
  EXPECT_EQ(Selected(panel->valueProfileOne()), "Display");
  EXPECT_EQ(Selected(panel->valueProfileTwo()), "Alpha");
  // Red x tells whose primaries were read: 0.64 is Display's sRGB red, 0.66 is Alpha's. The second
  // profile's points are filled although its box is unticked.
  EXPECT_NEAR(overviewCompare::XYZToxy(panel->points(0)[0]).x, 0.64, 1e-4);
  EXPECT_NEAR(overviewCompare::XYZToxy(panel->points(1)[0]).x, 0.66, 1e-4);
  EXPECT_TRUE(panel->labelAdobeRGBAt(0).Visible());
  EXPECT_FALSE(panel->labelAdobeRGBAt(1).Visible()) << "the second profile's box is unticked";

  // Choosing in the second pop-up ticks its box and draws it; showing again
  // returns the selections to their defaults and keeps the ticks.
  panel->valueProfileTwo().SetSelectedItem(panel->valueProfileTwo().ItemAt(1));
  EXPECT_TRUE(panel->valueProfileTwoActive().Value());
  EXPECT_NEAR(overviewCompare::XYZToxy(panel->points(1)[0]).x, 0.64, 1e-4);
  EXPECT_TRUE(panel->labelAdobeRGBAt(1).Visible());
  panel->valueCompareP3().SetValue(true);
  Show();
  EXPECT_EQ(Selected(panel->valueProfileTwo()), "Alpha");
  EXPECT_TRUE(panel->valueProfileTwoActive().Value());
  EXPECT_TRUE(panel->valueCompareP3().Value());
  EXPECT_FALSE(panel->valueCompareRGB().Value());
}

TEST_F(CompareProfiles, WithoutQualifyingProfilesBothPopupsStayEmpty) {
  WriteProfile("Foreign.icc", std::nullopt, /*current=*/true);
  MakePanel();
  Show();
  for (TavrelUI::OmbrixPopupMenu* menu : {&panel->valueProfileOne(), &panel->valueProfileTwo()}) {
    EXPECT_EQ(menu->LastItemIndex(), -1);
    EXPECT_EQ(menu->SelectedItem(), nullptr);
    EXPECT_EQ(menu->UnselectedText(), "No Other Profile");
  }
  EXPECT_TRUE(panel->m1stDisplayProfile().empty());
  EXPECT_TRUE(panel->m2ndDisplayProfile().empty());
  EXPECT_EQ(panel->points(0)[0].X, 0);
  // The never-read primaries draw nothing and show no coverage.
  EXPECT_FALSE(panel->labelAdobeRGBAt(0).Visible());
  EXPECT_FALSE(panel->FilledGamut().IsNil());
}

TEST_F(CompareProfiles, AFailedReadKeepsEveryColourItHad) {
  const std::string good = WriteProfile("Good.icc", UncorrectedSRGB());
  // The three primaries are there and just the white is missing. A reader that stored each colour
  // as it went would leave 1;2;3 in r, so nothing may be stored until all four have been read.
  const std::string noWhite =
      WriteProfile("NoWhite.icc", "<Uncorrected><R>1;2;3</R><G>4;5;6</G><B>7;8;9</B></Uncorrected>");
  const std::string noXml = WriteProfile("NoXml.icc", "<Uncorrected><R>1;2;3</R>");
  XYZColor r{9, 9, 9}, g{9, 9, 9}, b{9, 9, 9}, w{9, 9, 9};
  for (const std::string& bad : {noWhite, noXml}) {
    SCOPED_TRACE(bad);
    EXPECT_NE(overviewCompare::GetRGBW(fw::FolderItem(bad), r, g, b, w), 0);
    // Adds one component of each colour: 4 * 9 = 36 as long as none was overwritten. Storing the
    // red alone would give 1 + 27 = 28.
    EXPECT_EQ(r.X + g.Y + b.Z + w.X, 36) << "no colour changed";
  }
  ASSERT_EQ(overviewCompare::GetRGBW(fw::FolderItem(good), r, g, b, w), 0);
  EXPECT_NEAR(overviewCompare::XYZToxy(r).x, 0.64, 1e-4);
  EXPECT_NEAR(overviewCompare::XYZToxy(b).y, 0.06, 1e-4);
  EXPECT_NEAR(w.Y, 100, 1e-3);
  // A tagged profile whose text fails is still offered.
  MakePanel();
  Show();
  EXPECT_EQ(panel->valueProfileOne().LastItemIndex(), 2);
}

TEST_F(CompareProfiles, AnOversizedProfileIsNotOpened) {
  const std::string big = WriteProfile("Big.icc", UncorrectedSRGB());
  // resize_file keeps the bytes already there and pads with zeros, so the profile at the start
  // stays whole while the file ends up one byte over the limit.
  std::filesystem::resize_file(big, overviewCompare::kMaxProfileBytes + 1);
  WriteProfile("Small.icc", UncorrectedSRGB());
  MakePanel();
  Show();
  EXPECT_EQ(Texts(panel->valueProfileOne()), std::vector<std::string>{"Small"});
}

TEST_F(CompareProfiles, ScaleXYAndXYZToxy) {
  const struct {
    double x, y, X, Y;
  } points[] = {{0, 0.9, 39, 16}, {0.8, 0, 366, 383}, {0, 0, 39, 383}, {0.3127, 0.3290, 166.816125, 248.84111}};
  // ScaleXY maps x from 0 to 0.8 onto 39 to 366, and y from 0 to 0.9 onto 383 up to 16, as rows
  // count downwards. For x = 0.3127 that is 39 + 0.3127 * 327 / 0.8 = 166.816125, and for y =
  // 0.3290 it is 16 + 0.571 * 367 / 0.9 = 248.84111.
  for (const auto& p : points) {
    SCOPED_TRACE(p.x);
    const XYZColor at = overviewCompare::ScaleXY({p.x, p.y});
    EXPECT_NEAR(at.X, p.X, 1e-9);
    EXPECT_NEAR(at.Y, p.Y, 1e-5);
    EXPECT_EQ(at.Z, 0);
  }
  const struct {
    XYZColor colour;
    double x, y;
  } colours[] = {{{0.9505, 1.0, 1.089}, 0.31272, 0.32900}, {{2, 2, 2}, 1 / 3.0, 1 / 3.0}};
  // x is X / (X + Y + Z), here 0.9505 / 3.0395 = 0.31272. The expected values have five decimals,
  // hence a tolerance of half the last one.
  for (const auto& c : colours) {
    const Types::xyColor xy = overviewCompare::XYZToxy(c.colour);
    EXPECT_NEAR(xy.x, c.x, 5e-6);
    EXPECT_NEAR(xy.y, c.y, 5e-6);
  }
  const Types::xyColor none = overviewCompare::XYZToxy({0, 0, 0});
  EXPECT_TRUE(std::isnan(none.x) && std::isnan(none.y)) << "no chromaticity for X + Y + Z = 0";
  // 1 - 1 + 0 is 0 as well, but a plain division would give 1 / 0, which is infinity and not NaN.
  // The zero sum therefore needs a check of its own.
  const Types::xyColor cancelled = overviewCompare::XYZToxy({1, -1, 0});
  EXPECT_TRUE(std::isnan(cancelled.x));
}

}  // namespace
}  // namespace overview_test
