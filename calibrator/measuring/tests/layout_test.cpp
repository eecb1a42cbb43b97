// The measuring windows' layout on windows of a display's size: progress
// panel, movable panel (either panel) and sensor picture, the six places
// with the overlap rule, the move button and its preference, the check
// window's variant, and the patch filling the window.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "globals/Globals.h"
#include "infowindows/Patch.h"
#include "measuring/MeasuringLayout.h"
#include "measuring/calibrationBrightnessContainer.h"
#include "measuring/calibrationProgressContainer.h"
#include "measuring/precalibrationTargetContainer.h"
#include "measuring_env.h"
#include "prefs/XmlPreferences.h"
#include "toolkit/icon.h"
#include "toolkit/window.h"

namespace {

using measuring_test::MeasuringTest;
using TavrelUI::MeasuringLayout;
using TavrelUI::Positions;

// The elements of a measuring window at their design sizes.
template <class Panel>
class LayoutWindow : public TavrelUI::OmbrixWindow {
 public:
  // The members are built in their declaration order, so the layout, declared last, receives
  // references that are already bound. The Check kind gets a null panel pointer: the panel still
  // exists as a control, but the layout has nothing to move.
  LayoutWindow(MeasuringLayout::Window kind, int width, int height)
      : patch(Add<Patch>("Patch1", 0, 0, 700, 450)),
        progress(Add<calibrationProgressContainer>("progressContainerInstance", 0, 0, 625, 225)),
        imageSensor(Add<TavrelUI::OmbrixIcon>("imageSensor", 0, 0, 400, 369)),
        panel(Add<Panel>("targetContainerInstance", 0, 0, Panel::kWidth, Panel::kHeight)),
        layout(kind, *this, patch, progress, imageSensor, kind == MeasuringLayout::Window::Check ? nullptr : &panel) {
    SetBounds(fw::Rect{0, 0, width, height});
    // Both start hidden so that a later visibility check shows what the layout itself did: it
    // shows the patch for two of the kinds and leaves the panel hidden.
    patch.SetVisible(false);
    panel.SetVisible(false);
  }
  Patch& patch;
  calibrationProgressContainer& progress;
  TavrelUI::OmbrixIcon& imageSensor;
  Panel& panel;
  MeasuringLayout layout;
};

// Holds the top left corner alone; the defaulted comparison is what EXPECT_EQ uses, so a wrong
// size goes unnoticed by it.
struct Place {
  int left, top;
  friend bool operator==(const Place&, const Place&) = default;
};

template <class C>
Place PlaceOf(const C& c) {
  return {c.Left(), c.Top()};
}

template <class Panel>
class LayoutTest : public MeasuringTest {
 protected:
  // The panel type picks the window kind, and through it the preference key, so the two typed runs
  // follow the kinds their panels belong to.
  static constexpr MeasuringLayout::Window kKind = std::is_same_v<Panel, precalibrationTargetContainer>
                                                       ? MeasuringLayout::Window::PreCalibration
                                                       : MeasuringLayout::Window::Calibration;
  // The window is never shown here; positions are read straight from the controls' bounds.
  std::shared_ptr<LayoutWindow<Panel>> Open(int width, int height,
                                            MeasuringLayout::Window kind = kKind) {
    return fw::NewWindow<LayoutWindow<Panel>>(kind, width, height);
  }
  static std::string Key() { return MeasuringLayout::PreferenceKey(kKind); }
  // The top of a panel that stands 28 points above the bottom edge. At height 1080 the 175 point
  // brightness panel gives 1080 - 28 - 175 = 877.
  static int BottomRow(int height) { return height - 28 - Panel::kHeight; }
};

using Panels = ::testing::Types<precalibrationTargetContainer, calibrationBrightnessContainer>;
TYPED_TEST_SUITE(LayoutTest, Panels);

// The centred coordinates are halves rounded down: progress (1920 - 625) / 2 = 647, picture (1920
// - 400) / 2 = 760 and (1080 - 369) / 2 = 355. The progress panel's top is 1080 - 28 - 225 = 827.
// They are checked again after each move, since moving the panel must not shift them on a display
// this wide.
TYPED_TEST(LayoutTest, OnAWideDisplayEveryPlaceIsTaken) {
  auto w = this->Open(1920, 1080);
  const int row = this->BottomRow(1080), tW = TypeParam::kWidth;
  struct Case {
    Positions position;
    Place at;
  };
  for (const Case c : {Case{Positions::BottomLeft, {28, row}}, Case{Positions::TopLeft, {28, 28}},
                       Case{Positions::TopRight, {1920 - 28 - tW, 28}},
                       Case{Positions::BottomRight, {1920 - 28 - tW, row}},
                       Case{Positions::RightOfProgress, {647 + 625 + 28, row}},
                       Case{Positions::LeftOfProgress, {647 - tW - 28, row}}}) {
    w->layout.SetTargetPosition(c.position);
    EXPECT_EQ(w->layout.targetPosition(), c.position);
    EXPECT_EQ(PlaceOf(w->panel), c.at) << static_cast<int>(c.position);
    EXPECT_EQ(PlaceOf(w->progress), (Place{647, 827}));
    EXPECT_EQ(PlaceOf(w->imageSensor), (Place{760, 355}));
    EXPECT_FALSE(w->panel.Visible());  // the layout leaves visibility alone
  }
  // Literal numbers for the pre-calibration panel, so that a change of its size is noticed even
  // though the table above would follow it. With a width of 333, left of progress is 647 - 333 -
  // 28 = 286.
  if constexpr (std::is_same_v<TypeParam, precalibrationTargetContainer>) {
    w->layout.SetTargetPosition(Positions::BottomRight);
    EXPECT_EQ(PlaceOf(w->panel), (Place{1559, 531}));
    w->layout.SetTargetPosition(Positions::RightOfProgress);
    EXPECT_EQ(PlaceOf(w->panel), (Place{1300, 531}));
    w->layout.SetTargetPosition(Positions::LeftOfProgress);
    EXPECT_EQ(PlaceOf(w->panel), (Place{286, 531}));
  }
}

// Progress spans 199 to 824 here. A 333 wide panel at bottom left spans 28 to 361 and at bottom
// right starts at 663, so both would cover it; each goes to the top corner of the opposite side.
// The two places beside progress are left uncorrected although they run off the display: the right
// one spans 852 to 1185 on 1024 points.
TYPED_TEST(LayoutTest, OnANarrowDisplayTheOverlapRuleMovesThePanelUp) {
  auto w = this->Open(1024, 768);
  const int tW = TypeParam::kWidth, row = this->BottomRow(768);
  struct Case {
    // The place asked for and the one targetPosition() reports afterwards; they differ where the
    // rule stepped in.
    Positions asked, ends;
    Place at;
  };
  for (const Case c : {Case{Positions::BottomLeft, Positions::TopRight, {1024 - 28 - tW, 28}},
                       Case{Positions::BottomRight, Positions::TopLeft, {28, 28}},
                       Case{Positions::LeftOfProgress, Positions::LeftOfProgress, {199 - tW - 28, row}},
                       Case{Positions::RightOfProgress, Positions::RightOfProgress, {852, row}}}) {
    w->layout.SetTargetPosition(c.asked);
    EXPECT_EQ(w->layout.targetPosition(), c.ends) << static_cast<int>(c.asked);
    EXPECT_EQ(PlaceOf(w->panel), c.at) << static_cast<int>(c.asked);
    EXPECT_EQ(w->progress.Left(), 199);
  }
  // Besides the panel, this place checks the picture's height: the progress panel's top is 768 -
  // 28 - 225 = 515, and 515 - 28 - 369 = 118 puts the picture 28 points above it.
  w->layout.SetTargetPosition(Positions::LeftOfProgress);
  // 199 - 333 - 28: a negative left is kept, not clamped to the display.
  EXPECT_EQ(w->panel.Left(), -162);
  // Centred at 199 the picture would come within 28 points of the panel at 515.
  EXPECT_EQ(PlaceOf(w->imageSensor), (Place{312, 118}));
}

TYPED_TEST(LayoutTest, TheSensorPictureStaysOnTheDisplayAndAHiddenOneKeepsItsPlace) {
  auto low = this->Open(1024, 500);
  // At height 500 progress starts at 247, so keeping 28 points above it would put the picture at
  // 247 - 28 - 369 = -150; the top stops at 0 instead.
  low->layout.positionElements();
  EXPECT_EQ(low->imageSensor.Top(), 0);

  auto w = this->Open(1920, 1080);
  // An unlikely place, so that any repositioning of the hidden picture would show. Progress and
  // the movable panel are still placed.
  w->imageSensor.SetBounds(fw::Rect{5, 6, 400, 369});
  w->imageSensor.SetVisible(false);
  w->layout.SetTargetPosition(Positions::BottomRight);
  EXPECT_EQ(PlaceOf(w->imageSensor), (Place{5, 6}));
  EXPECT_EQ(PlaceOf(w->progress), (Place{647, 827}));
  EXPECT_EQ(w->panel.Left(), 1920 - 28 - TypeParam::kWidth);
}

TYPED_TEST(LayoutTest, TheCheckWindowsVariantLetsCancelShow) {
  for (bool pictureShown : {true, false}) {
    auto w = this->Open(1920, 1080, MeasuringLayout::Window::Check);
    w->panel.SetBounds(fw::Rect{3, 4, TypeParam::kWidth, TypeParam::kHeight});
    w->imageSensor.SetVisible(pictureShown);
    // Turned off first, so that the true below can come only from positionElements().
    w->progress.SetCanCancel(false);
    w->layout.positionElements();
    EXPECT_TRUE(w->progress.CanCancel());
    EXPECT_EQ(PlaceOf(w->progress), (Place{647, 827}));
    // A hidden picture stays at 0,0, where the window's constructor put it.
    EXPECT_EQ(PlaceOf(w->imageSensor), pictureShown ? (Place{760, 355}) : (Place{0, 0}));
    EXPECT_EQ(PlaceOf(w->panel), (Place{3, 4}));  // no movable panel
  }
}

TYPED_TEST(LayoutTest, TheMoveButtonWalksThePlacesAndStoresWhereThePanelEnded) {
  auto w = this->Open(1920, 1080);
  std::vector<int64_t> walked;
  // Starting from place 0, six presses go through 1 to 5 and wrap to 0. The preference is compared
  // after each press, so storing must happen in the press itself.
  for (int i = 0; i < 6; ++i) {
    w->layout.targetContainerInstance_MovePressed();
    walked.push_back(static_cast<int64_t>(w->layout.targetPosition()));
    EXPECT_EQ(Globals::gNewPrefs->GetValueInteger(this->Key()), walked.back());
  }
  EXPECT_EQ(walked, (std::vector<int64_t>{1, 2, 3, 4, 5, 0}));

  auto narrow = this->Open(1024, 768);
  narrow->layout.SetTargetPosition(Positions::LeftOfProgress);
  // Left of progress is the last place, 5, so the next is 0, bottom left. The overlap rule turns
  // that into top right, and it is the corrected 2 that is stored.
  narrow->layout.targetContainerInstance_MovePressed();
  EXPECT_EQ(narrow->layout.targetPosition(), Positions::TopRight);
  EXPECT_EQ(Globals::gNewPrefs->GetValue(this->Key()), "2");
  // The panel's own move button is the window's to bind.
  narrow->panel.onMovePressed = [&](TypeParam&) { narrow->layout.targetContainerInstance_MovePressed(); };
  narrow->panel.onMovePressed(narrow->panel);
  // From 2 the next place, 3, overlaps from the right: top left.
  EXPECT_EQ(narrow->layout.targetPosition(), Positions::TopLeft);
  // The corrected place is stored again, not the 3 that was tried.
  EXPECT_EQ(Globals::gNewPrefs->GetValue(this->Key()), "1");
}

TYPED_TEST(LayoutTest, AStoredPlaceOutsideTheSixOpensAtTheFirstAndStaysStored) {
  struct Case {
    std::string stored;
    Positions opens;
  };
  // On a wide display, where no place is corrected.
  for (const Case& c : {Case{"3", Positions::BottomRight}, Case{"7", Positions::BottomLeft},
                        Case{"-1", Positions::BottomLeft}, Case{"left", Positions::BottomLeft},
                        Case{"", Positions::BottomLeft}}) {
    Globals::gNewPrefs->SetValue(this->Key(), c.stored, true);
    auto w = this->Open(1920, 1080);
    // Moves away from place 0 first; otherwise a call that did nothing would pass for the values
    // that open at bottom left. It also shows that SetTargetPosition() leaves the preference
    // alone, as the stored text is compared afterwards.
    w->layout.SetTargetPosition(Positions::TopRight);
    w->layout.OpenAtStoredPosition();
    EXPECT_EQ(w->layout.targetPosition(), c.opens) << c.stored;
    EXPECT_EQ(Globals::gNewPrefs->GetValue(this->Key()), c.stored);
  }
  // A correction while opening stays in memory.
  Globals::gNewPrefs->SetValue(this->Key(), int64_t{0});
  // Stored 0 is bottom left, which this width corrects to top right. The preference keeps 0, so a
  // wider window would still open at the user's own choice.
  auto narrow = this->Open(1024, 768);
  narrow->layout.OpenAtStoredPosition();
  EXPECT_EQ(narrow->layout.targetPosition(), Positions::TopRight);
  EXPECT_EQ(Globals::gNewPrefs->GetValue(this->Key()), "0");
}

TYPED_TEST(LayoutTest, ThePatchFillsTheWindow) {
  struct Case {
    MeasuringLayout::Window kind;
    bool shown;
  };
  for (const Case c : {Case{MeasuringLayout::Window::PreCalibration, true},
                       Case{MeasuringLayout::Window::Calibration, false}, Case{MeasuringLayout::Window::Check, true}}) {
    auto w = this->Open(1280, 800, c.kind);
    // The constructor hid the patch, so a visible one was shown by this call. The Calibration kind
    // gets the same bounds but stays hidden.
    w->layout.PositionControlsOnThisDevice();
    EXPECT_EQ(w->patch.Bounds(), (fw::Rect{0, 0, 1280, 800}));
    EXPECT_EQ(w->patch.Visible(), c.shown);
  }
}

TYPED_TEST(LayoutTest, TheRectanglesHoldTopLeftWidthAndHeight) {
  auto w = this->Open(1920, 1080);
  w->layout.positionElements();
  // Filled with values that differ from the expected ones, so that a field left unwritten is
  // noticed.
  fw::Rect rect{1, 2, 3, 4};
  w->layout.GetImageSensorRect(rect);
  EXPECT_EQ(rect, (fw::Rect{760, 355, 400, 369}));
  MeasuringLayout::GetWindowRect(*w, rect);
  EXPECT_EQ(rect, (fw::Rect{w->Left(), w->Top(), 1920, 1080}));
}

}  // namespace
