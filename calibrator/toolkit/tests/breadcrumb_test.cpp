// The breadcrumb: which step a click lands on around the chevrons, the
// selection and its event, and the colours and weights of the labels.
#include "toolkit/breadcrumb.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "controls_env.h"
#include "fw/ui_testing.h"

namespace {

using controls_env::ControlsTest;
using TavrelUI::OmbrixBreadcrumb;
using TavrelUI::OmbrixBreadcrumbItem;

constexpr int kLeft = 20, kTop = 20, kHeight = 40;

class BreadcrumbTest : public ControlsTest {
 protected:
  // `steps` steps of 70 points, the fourth disabled.
  void Make(int steps, int stepWidth = 70) {
    window->SetWidth(std::max(600, kLeft * 2 + steps * stepWidth));
    crumb = &window->Add<OmbrixBreadcrumb>("crumb", kLeft, kTop, steps * stepWidth, kHeight);
    for (int i = 0; i < steps; ++i) {
      auto item = std::make_shared<OmbrixBreadcrumbItem>("Step");
      if (i == 3) item->SetEnabled(false);
      crumb->AddItem(item);
    }
    crumb->onSelectionChanged = [this] { ++changes; };
    Show();
  }
  // Moves there and clicks, as a user does.
  void ClickAt(int x, int y) {
    fw::testing::MouseMoveTo(*crumb, x, y);
    fw::testing::ProcessEvents();
    fw::testing::Click(*crumb, x, y);
    fw::testing::ProcessEvents();
  }
  int Selected() const { return crumb->IndexOf(crumb->SelectedItem()); }

  OmbrixBreadcrumb* crumb = nullptr;
  int changes = 0;
};

TEST_F(BreadcrumbTest, ClicksAroundTheChevronsSelectTheStepOnTheirSide) {
  Make(8);
  const int w = 70;
  struct Case {
    int x, y, index;
  };
  // The chevron of step i runs from (70(i+1) - 15, 0) to its tip at
  // (70(i+1) - 1, 20) and back to (70(i+1) - 15, 40).
  const Case cases[] = {
      {5, 20, 0},            {w / 2, 20, 0},          {w - 3, 20, 0},    {w + 1, 20, 1},
      {w - 16, 2, 0},        {w - 10, 2, 1},          {w - 10, 38, 1},   {w - 16, 38, 0},
      {2 * w - 3, 20, 1},    {2 * w + 2, 20, 2},      {5 * w - 8, 20, 4}, {5 * w - 8, 3, 5},
      {8 * w - 2, 20, 7},    {7 * w + 2, 20, 7},      {7 * w - 14, 1, 7}, {7 * w - 16, 1, 6},
  };
  for (const Case& c : cases) {
    crumb->SetSelectedItem(nullptr);
    changes = 0;
    ClickAt(c.x, c.y);
    EXPECT_EQ(Selected(), c.index) << c.x << "," << c.y;
    EXPECT_EQ(changes, 1) << c.x << "," << c.y;
  }
}

TEST_F(BreadcrumbTest, ADisabledStepIgnoresTheClick) {
  Make(8);
  crumb->SetSelectedItem(crumb->ItemAt(1));
  changes = 0;
  ClickAt(3 * 70 + 30, 20);
  EXPECT_EQ(Selected(), 1);
  EXPECT_EQ(changes, 0);
}

// A breadcrumb of a window's own that shows fewer steps than it holds: its
// own count lays the row out and its own look-up finds the step clicked.
class FirstStepsCrumb : public OmbrixBreadcrumb {
 public:
  int shown = 2;
  int LastItemIndex() const override { return std::min(OmbrixBreadcrumb::LastItemIndex(), shown - 1); }
  Item ItemAt(int index) const override { return index < shown ? OmbrixBreadcrumb::ItemAt(index) : nullptr; }
};

TEST_F(BreadcrumbTest, ASubclasssOwnCountAndLookUpLayTheStepsOut) {
  window->SetWidth(600);
  auto& own = window->Add<FirstStepsCrumb>("own", kLeft, kTop, 420, kHeight);
  for (int i = 0; i < 3; ++i) own.AddItem(std::make_shared<OmbrixBreadcrumbItem>("Step"));
  int ownChanges = 0;
  own.onSelectionChanged = [&ownChanges] { ++ownChanges; };
  Show();
  struct Case {
    int x, index;
  };
  // Two steps of 210 points, not three of 140.
  for (const Case& c : {Case{100, 0}, Case{200, 0}, Case{300, 1}, Case{415, 1}}) {
    own.SetSelectedItem(nullptr);
    ownChanges = 0;
    fw::testing::MouseMoveTo(own, c.x, 20);
    fw::testing::ProcessEvents();
    fw::testing::Click(own, c.x, 20);
    fw::testing::ProcessEvents();
    EXPECT_EQ(own.IndexOf(own.SelectedItem()), c.index) << c.x;
    EXPECT_EQ(ownChanges, 1) << c.x;
  }
}

TEST_F(BreadcrumbTest, EveryAssignmentRaisesTheEventUnlessLockUpdate) {
  Make(8);
  crumb->SetSelectedItem(crumb->ItemAt(2));
  crumb->SetSelectedItem(crumb->ItemAt(2));
  ClickAt(2 * 70 + 30, 20);  // the selected step again
  EXPECT_EQ(changes, 3);
  crumb->LockUpdate = true;
  ClickAt(5 * 70 + 30, 20);
  EXPECT_EQ(Selected(), 5);
  EXPECT_EQ(changes, 3);
}

TEST_F(BreadcrumbTest, MoreThanTwentyFiveStepsAreToldApart) {
  Make(26, 40);
  for (int i : {0, 12, 24, 25}) {
    ClickAt(i * 40 + 12, 20);
    EXPECT_EQ(Selected(), i);
  }
}

// The label of step i: its colour (the ink farthest from the fill) and the
// amount of its ink (summed coverage, in pixels).
struct Label {
  fw::Color color;
  double ink;
};

double InkIn(const fw::Picture& picture, fw::Rect area, fw::Color ground, fw::Color ink) {
  double sum = 0;
  for (int y = area.top; y < area.Bottom(); ++y)
    for (int x = area.left; x < area.Right(); ++x) sum += controls_env::Coverage(picture.Pixel(x, y), ground, ink);
  return sum;
}

class BreadcrumbLookTest : public BreadcrumbTest {
 protected:
  Label LabelOf(const fw::Picture& picture, int i, int w = 70) {
    const fw::Rect area{kLeft + i * w, kTop + 5, w - 16, kHeight - 10};
    const fw::Color color = controls_env::Farthest(picture, area, OmbrixBreadcrumb::kFill);
    return {color, InkIn(picture, area, OmbrixBreadcrumb::kFill, color)};
  }
  // Whether the ink is nearer that of the label drawn bold than regular.
  static bool LooksBold(const Label& label, int i) {
    auto reference = [&](bool bold) {
      fw::Picture p = fw::Picture::ForScale(80, 30, 1);
      fw::Graphics& g = p.GetGraphics();
      g.SetDrawingColor(OmbrixBreadcrumb::kFill);
      g.FillRectangle(0, 0, 80, 30);
      g.SetFontName("Helvetica");
      g.SetFontSize(14);
      g.SetBold(bold);
      g.SetDrawingColor(label.color);
      g.DrawText(std::to_string(i + 1) + ". Ab", 2, 20);
      return InkIn(p, {0, 0, 80, 30}, OmbrixBreadcrumb::kFill, label.color);
    };
    return std::abs(label.ink - reference(true)) < std::abs(label.ink - reference(false));
  }
};

TEST_F(BreadcrumbLookTest, StepsBeforeAtAndAfterTheSelectionAndDisabledOnes) {
  window->SetWidth(600);
  crumb = &window->Add<OmbrixBreadcrumb>("crumb", kLeft, kTop, 8 * 70, kHeight);
  for (int i = 0; i < 8; ++i) {
    auto item = std::make_shared<OmbrixBreadcrumbItem>("Ab");
    if (i == 3) item->SetEnabled(false);
    crumb->AddItem(item);
  }
  crumb->SetSelectedItem(crumb->ItemAt(4));
  Show();
  struct Case {
    int index;
    fw::Color color;
    bool bold;
  };
  const Case cases[] = {
      {0, OmbrixBreadcrumb::kBefore, true},   {2, OmbrixBreadcrumb::kBefore, true},
      {3, OmbrixBreadcrumb::kDisabled, false}, {4, OmbrixBreadcrumb::kSelected, true},
      {5, OmbrixBreadcrumb::kAfter, false},   {7, OmbrixBreadcrumb::kAfter, false},
  };
  fw::Picture picture = Render();
  for (const Case& c : cases) {
    const Label label = LabelOf(picture, c.index);
    EXPECT_EQ(toolkit_env::Hex(label.color), toolkit_env::Hex(c.color)) << c.index;
    EXPECT_EQ(LooksBold(label, c.index), c.bold) << c.index;
  }
  // Frame and chevron in the rule grey.
  EXPECT_EQ(toolkit_env::Hex(At(kLeft + 200, kTop)), toolkit_env::Hex(OmbrixBreadcrumb::kRule));
  EXPECT_EQ(toolkit_env::Hex(controls_env::Farthest(picture, {kLeft + 70 - 4, kTop + 17, 4, 6}, OmbrixBreadcrumb::kFill)),
            toolkit_env::Hex(OmbrixBreadcrumb::kRule));

  // Removing the selected step leaves every step drawn after the selection.
  crumb->RemoveItem(4);
  EXPECT_EQ(crumb->IndexOf(crumb->SelectedItem()), -1);
  EXPECT_TRUE(crumb->SelectedItem());
  fw::testing::ProcessEvents();
  picture = Render();
  for (int i : {0, 2, 4, 6}) {
    const Label label = LabelOf(picture, i, 80);  // seven steps now
    EXPECT_EQ(toolkit_env::Hex(label.color), toolkit_env::Hex(OmbrixBreadcrumb::kAfter)) << i;
    EXPECT_FALSE(LooksBold(label, i)) << i;
  }
}

TEST_F(BreadcrumbLookTest, AnEmptyBreadcrumbShowsTheFillOnlyAndSelectsNothing) {
  crumb = &window->Add<OmbrixBreadcrumb>("crumb", kLeft, kTop, 300, kHeight);
  crumb->onSelectionChanged = [this] { ++changes; };
  Show();
  EXPECT_EQ(toolkit_env::Hex(At(kLeft, kTop)), toolkit_env::Hex(OmbrixBreadcrumb::kFill));
  ClickAt(100, 20);
  EXPECT_EQ(changes, 0);
}

}  // namespace
