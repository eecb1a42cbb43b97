// The toolkit's list box and separator through Qt's event path: hovered,
// selected and separator rows probed, presses on separator rows, the
// separator line's insets at scale 1 and 2, the empty area below the rows;
// the rule's direction and colour.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "controls_env.h"
#include "fw/ui_testing.h"
#include "toolkit/listbox.h"
#include "toolkit/separator.h"

namespace TavrelUI {
namespace {

using toolkit_env::Hex;

constexpr fw::Rect kList{40, 40, 200, 160};
constexpr fw::Color kRow = OmbrixListbox::kRow;
constexpr fw::Color kLine = OmbrixListbox::kSeparatorLine;

class ListboxTest : public controls_env::ControlsTest {
 protected:
  void Place(int columns, const std::vector<std::string>& rows) {
    list = &window->Add<OmbrixListbox>("list", kList.left, kList.top, kList.width, kList.height);
    list->SetColumnCount(columns);
    for (const std::string& row : rows) list->AddRow(row);
    list->onChange = [this] { changes.push_back(list->ListIndex()); };
    Show();
    // Where the rows lie, found through the list's own RowFromXY.
    for (int y = 0; y < kList.height; ++y) {
      const int row = list->RowFromXY(kList.width / 2, y);
      if (row < 0) continue;
      auto [it, fresh] = rowSpans.insert({row, {y, y}});
      if (!fresh) it->second.second = y;
    }
  }
  // A point of the row in window coordinates: its middle line, at x.
  int RowMiddle(int row) const {
    const auto& span = rowSpans.at(row);
    return kList.top + (span.first + span.second) / 2;
  }
  int RowTop(int row) const { return kList.top + rowSpans.at(row).first; }
  void HoverRow(int row) { fw::testing::MoveMouse(*window, kList.left + kList.width / 2, RowMiddle(row)); }
  void ClickRow(int row, int x = kList.width / 2) { fw::testing::Click(*list, x, RowMiddle(row) - kList.top); }

  OmbrixListbox* list = nullptr;
  std::map<int, std::pair<int, int>> rowSpans;  // first and last y in the list
  std::vector<int> changes;
};

// A point inside a row's background clear of its text and line.
constexpr int kBesideText = kList.left + kList.width - 20;

TEST_F(ListboxTest, RowsAreNearWhiteTheHoveredOnePinkTheSelectedOneRed) {
  Place(1, {"One", "Two", "-", "Three"});
  ASSERT_EQ(rowSpans.size(), 4u);
  EXPECT_EQ(Hex(At(kBesideText, RowMiddle(0))), Hex(kRow));
  HoverRow(0);
  EXPECT_EQ(list->HoverIndex(), 0);
  EXPECT_EQ(Hex(At(kBesideText, RowMiddle(0))), "#FCDFE4");
  list->SetListIndex(1);
  EXPECT_EQ(Hex(At(kBesideText, RowMiddle(1))), "#D7172F");
  // Hovered and selected: red, with white text.
  HoverRow(1);
  const fw::Picture picture = Render();
  const fw::Rect rowArea{kList.left + 2, RowTop(1), 60, RowMiddle(1) - RowTop(1) + 4};
  EXPECT_EQ(Hex(controls_env::Farthest(picture, rowArea, OmbrixListbox::kSelectedRow)), "#FFFFFF");
  EXPECT_EQ(Hex(At(kBesideText, RowMiddle(0))), Hex(kRow));
  // The text of a plain row is black.
  const fw::Rect firstRow{kList.left + 2, RowTop(0), 60, RowMiddle(0) - RowTop(0) + 4};
  EXPECT_EQ(Hex(controls_env::Farthest(picture, firstRow, kRow)), "#000000");
}

TEST_F(ListboxTest, SeparatorRowsStayWhiteUnderThePointerAndBelowTheRowsNothingIsHovered) {
  Place(1, {"One", "-", "Two"});
  HoverRow(1);
  EXPECT_EQ(list->HoverIndex(), 1);
  EXPECT_EQ(Hex(At(kBesideText, RowTop(1) + 1)), Hex(kRow));
  fw::testing::MoveMouse(*window, kList.left + 100, kList.Bottom() - 10);  // below the last row
  EXPECT_EQ(list->HoverIndex(), -1);
  EXPECT_EQ(Hex(At(kBesideText, RowMiddle(2))), Hex(kRow));
  EXPECT_EQ(Hex(At(kList.left + 100, kList.Bottom() - 10)), Hex(kRow));  // the empty area
  HoverRow(0);
  fw::testing::MoveMouse(*window, 500, 350);  // out of the list
  EXPECT_EQ(list->HoverIndex(), -1);
  EXPECT_EQ(Hex(At(kBesideText, RowMiddle(0))), Hex(kRow));
}

TEST_F(ListboxTest, APressOnASeparatorRowSelectsNothingButTheKeyboardMayReachIt) {
  Place(1, {"One", "-", "Two"});
  ClickRow(1);
  EXPECT_EQ(list->ListIndex(), -1);
  ClickRow(0);
  EXPECT_EQ(list->ListIndex(), 0);
  list->SetFocus();
  fw::testing::PressKey(*window, "\x1f");
  EXPECT_EQ(list->ListIndex(), 1);
  EXPECT_EQ(changes, (std::vector<int>{0, 1}));
  // Selected, it is still drawn as a line on white.
  EXPECT_EQ(Hex(At(kBesideText, RowTop(1) + 1)), Hex(kRow));
  const fw::Picture picture = Render();
  const fw::Rect line{kList.left + 40, RowTop(1), 20, RowMiddle(1) - RowTop(1) + 3};
  EXPECT_EQ(Hex(controls_env::Farthest(picture, line, kRow)), Hex(kLine));
}

TEST_F(ListboxTest, ASeparatorInALaterColumnIsALineButItsRowCanBePressed) {
  Place(2, {"Alpha\t-", "Beta\tGamma"});
  ClickRow(0, 20);
  EXPECT_EQ(list->ListIndex(), 0);
  const fw::Picture picture = Render();
  // The first cell red, the second a line on white.
  EXPECT_EQ(Hex(At(kList.left + 80, RowTop(0) + 1)), "#D7172F");
  EXPECT_EQ(Hex(At(kList.Right() - 40, RowTop(0) + 1)), Hex(kRow));
  const fw::Rect line{kList.Right() - 60, RowTop(0), 20, RowMiddle(0) - RowTop(0) + 3};
  EXPECT_EQ(Hex(controls_env::Farthest(picture, line, kRow)), Hex(kLine));
}

// The line starts 5 x s in from the cell's left and ends 10 x s short of its
// right, so its right gap exceeds its left gap by 5 x s points.
class SeparatorInsets : public ListboxTest, public ::testing::WithParamInterface<int> {
 protected:
  std::shared_ptr<OmbrixWindow> MakeWindow() override {
    auto w = ListboxTest::MakeWindow();
    if (GetParam() == 2) w->SetBounds(fw::Rect{1300, 0, 600, 400});  // the second display, at scale 2
    return w;
  }
};

TEST_P(SeparatorInsets, GrowWithTheScaleFactor) {
  window->SetBounds(fw::Rect{GetParam() == 2 ? 1300 : 0, 0, 600, 400});
  Place(1, {"One", "-", "Two"});
  ASSERT_EQ(window->ScaleFactor(), GetParam());
  const fw::Picture picture = Render();
  const int s = GetParam();
  // Inside the list's frame (a few points wide), on the pixel row of the
  // separator row that holds the most of the line.
  const int from = (kList.left + 3) * s, to = (kList.Right() - 3) * s;
  int lineY = -1;
  double best = 0;
  for (int y = RowTop(1) * s; y < (rowSpans.at(1).second + kList.top + 1) * s; ++y) {
    const double length = controls_env::RowInk(picture, y, from, to, kRow, kLine).length;
    if (length > best) best = length, lineY = y;
  }
  ASSERT_GE(lineY, 0);
  const controls_env::Ink ink = controls_env::RowInk(picture, lineY, from, to, kRow, kLine);
  const double leftGap = (ink.first - kList.left * s) / static_cast<double>(s);
  const double rightGap = (kList.Right() * s - 1 - ink.last) / static_cast<double>(s);
  EXPECT_NEAR(rightGap - leftGap, 5.0 * s, 1.0);
  EXPECT_GE(leftGap, 5.0 * s);
}

INSTANTIATE_TEST_SUITE_P(Scales, SeparatorInsets, ::testing::Values(1, 2));

// --- the separator ---------------------------------------------------------------------------

struct RuleCase {
  fw::Rect bounds;
  bool horizontal;
};

class SeparatorShapes : public controls_env::ControlsTest, public ::testing::WithParamInterface<RuleCase> {};

TEST_P(SeparatorShapes, RunAlongTheLongerSideAndVerticalWhenSquare) {
  const fw::Rect r = GetParam().bounds;
  auto& rule = window->Add<OmbrixSeparator>("rule", r.left, r.top, r.width, r.height);
  Show();
  const fw::Color ground = OmbrixWindow::kBackground;
  constexpr fw::Color kBlue = fw::ColorFromHex(0x0000FF);
  // A custom colour shows only once it is switched on: grey until then.
  rule.SetCustomColor(kBlue);
  const fw::Color grey = controls_env::Farthest(Render(), r, ground);
  EXPECT_NE(Hex(grey), Hex(ground));
  EXPECT_EQ(grey.red, grey.blue);
  rule.SetHasCustomColor(true);
  const fw::Picture picture = Render();
  // The longest run of blue along a row and along a column.
  double alongRow = 0, alongColumn = 0;
  for (int y = r.top; y < r.Bottom(); ++y)
    alongRow = std::max(alongRow, controls_env::RowInk(picture, y, r.left, r.Right(), ground, kBlue).length);
  for (int x = r.left; x < r.Right(); ++x)
    alongColumn = std::max(alongColumn, controls_env::ColumnInk(picture, x, r.top, r.Bottom(), ground, kBlue).length);
  if (GetParam().horizontal) {
    EXPECT_GT(alongRow, 0.4 * r.width);
    EXPECT_LT(alongColumn, 2);
  } else {
    EXPECT_GT(alongColumn, 0.4 * r.height);
    EXPECT_LT(alongRow, 2);
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, SeparatorShapes,
                         ::testing::Values(RuleCase{{40, 40, 200, 1}, true}, RuleCase{{40, 40, 1, 200}, false},
                                           RuleCase{{40, 40, 20, 20}, false}));

}  // namespace
}  // namespace TavrelUI
