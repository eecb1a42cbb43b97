// The backings and shadows a toolkit window and its panels paint, probed in
// the pixels of a real window paint.
#include <gtest/gtest.h>

#include <initializer_list>
#include <ostream>

#include "fw/picture.h"
#include "fw/ui_testing.h"
#include "toolkit/button.h"
#include "toolkit/containers.h"
#include "toolkit/graphics_methods.h"
#include "toolkit/window.h"
#include "toolkit_env.h"

namespace TavrelUI {
namespace {

using toolkit_env::Hex;

// kInner is measured from the container that holds it, the other rectangles from the window.
// Neighbours stand 20 points apart, which leaves bare ground under each rectangle for the shadow
// probe: the first row ends at y 58 and kPanel starts at y 100.
constexpr fw::Rect kEnabled{20, 20, 100, 38}, kDisabled{140, 20, 100, 38}, kInvisible{260, 20, 100, 38},
    kPlainPanel{380, 20, 100, 38}, kPanel{20, 100, 200, 100}, kStage{240, 100, 200, 100}, kModal{20, 240, 200, 100},
    kInner{20, 20, 100, 38};

// Every kind of direct control the backing routine looks at, and buttons
// inside a shadowed panel, a stage and a modal content.
class BackingWindow : public OmbrixWindow {
 public:
  BackingWindow() {
    SetBounds(fw::Rect{0, 0, 640, 400});
    Place<toolkit_env::BareButton>("enabled", kEnabled);
    Place<toolkit_env::BareButton>("disabled", kDisabled).SetEnabled(false);
    Place<toolkit_env::BareButton>("invisible", kInvisible).SetVisible(false);
    Place<OmbrixContainer>("plainPanel", kPlainPanel);
    panel = &Place<OmbrixContainer>("panel", kPanel);
    panel->SetHasShadow(true);
    stage = &Place<OmbrixStageContainer>("stage", kStage);
    modal = &Place<OmbrixModalContainer>("modal", kModal);
    // The list copies the three pointers, so this loop has to come after the assignments above;
    // earlier it would walk over null hosts.
    for (fw::ControlHost* host : std::initializer_list<fw::ControlHost*>{panel, stage, modal})
      host->Add<toolkit_env::BareButton>("inner", kInner.left, kInner.top, kInner.width, kInner.height);
  }
  // Spreads a rectangle over the arguments of Add and hands back the new control, so that a setter
  // can be chained onto the call.
  template <class T>
  T& Place(const char* name, fw::Rect r) {
    return Add<T>(name, r.left, r.top, r.width, r.height);
  }
  OmbrixContainer* panel = nullptr;
  OmbrixStageContainer* stage = nullptr;
  OmbrixModalContainer* modal = nullptr;
};

// The window is shown once per test and painted on the first pixel read. Later reads come from
// that same picture, so a test that changes what is painted calls Repaint before it reads on.
class Backing : public toolkit_env::ToolkitTest {
 protected:
  // The window has to be on screen before it is probed: for a hidden one the routine sets the
  // brush but fills nothing, as the hidden_window_brush_only case below checks.
  void SetUp() override {
    ToolkitTest::SetUp();
    window = fw::NewWindow<BackingWindow>();
    toolkit_env::ShowAndSettle(*window);
  }
  // Pixels of a whole paint of the window (a paint of one pixel blurs no
  // shadow around it).
  fw::Color At(int x, int y) {
    // An empty picture stands for "not painted yet". The whole window is drawn into it at the
    // origin, so picture and window coordinates agree.
    if (!rendered) {
      rendered = window->BitmapForCaching(window->Width(), window->Height());
      window->DrawInto(rendered.GetGraphics(), 0, 0);
    }
    return rendered.Pixel(x, y);
  }
  // Puts the empty picture back, which makes the next At paint the window afresh.
  void Repaint() { rendered = fw::Picture(); }
  fw::Picture rendered;
  // Reads the middle of r, shifted by the container's corner when `in` is given. Inside(kEnabled)
  // reads (70, 39); Inside(kInner, kPanel) reads (20 + 20 + 50, 100 + 20 + 19), that is (90, 139).
  fw::Color Inside(fw::Rect r, fw::Rect in = {}) { return At(in.left + r.left + r.width / 2, in.top + r.top + r.height / 2); }
  // Two points below the bottom edge, where the shadow (3 points lower,
  // blurred) is strong.
  fw::Color Below(fw::Rect r, fw::Rect in = {}) { return At(in.left + r.left + r.width / 2, in.top + r.Bottom() + 2); }
  // Asks for red and green to be more than 8 levels darker than the ground, so a slight rounding
  // difference doesn't count as a shadow. On a ground of 245 a channel passes at 236 and fails at
  // 237. Blue isn't looked at.
  static bool Shaded(fw::Color c, fw::Color ground) { return c.red + 8 < ground.red && c.green + 8 < ground.green; }

  std::shared_ptr<BackingWindow> window;
};

constexpr fw::Color kWindow = OmbrixWindow::kBackground;
constexpr fw::Color kSurface = OmbrixContainer::kLightFill;

// Backing and shadow are probed separately, because the plain panel has the light fill without the
// shadow, and only the pair of probes tells that apart from a backing.
TEST_F(Backing, OnlyEnabledVisibleButtonsAndShadowedPanelsGetOne) {
  EXPECT_EQ(Hex(Inside(kEnabled)), "#FEFEFE") << "the bare button shows its backing";
  EXPECT_TRUE(Shaded(Below(kEnabled), kWindow)) << Hex(Below(kEnabled));
  // The comparison is exact here: Shaded would let a faint trace of a shadow through, while these
  // two buttons must leave the window's colour unchanged.
  for (fw::Rect r : {kDisabled, kInvisible}) {
    EXPECT_EQ(Hex(Inside(r)), Hex(kWindow));
    EXPECT_EQ(Hex(Below(r)), Hex(kWindow));
  }
  EXPECT_EQ(Hex(Inside(kPlainPanel)), "#FEFEFE") << "a panel fills its own background";
  EXPECT_EQ(Hex(Below(kPlainPanel)), Hex(kWindow)) << "but casts no shadow without HasShadow";
  EXPECT_TRUE(Shaded(Below(kPanel), kWindow)) << Hex(Below(kPanel));
}

// The probe lies at (90, 160), still inside the panel, which reaches down to y 200. The shadow
// therefore falls on the panel's own fill and is measured against kSurface, not kWindow.
TEST_F(Backing, AButtonInsideAPanelGetsItFromThePanel) {
  EXPECT_TRUE(Shaded(Below(kInner, kPanel), kSurface)) << Hex(Below(kInner, kPanel));
}

// Inside the modal content the middle of the button proves little, since backing and content fill
// are both #FEFEFE. The point below the button is what shows that no shadow was cast.
TEST_F(Backing, StagesAndModalContentsGiveTheirButtonsNone) {
  EXPECT_EQ(Hex(Inside(kInner, kStage)), Hex(kWindow)) << "a stage paints nothing";
  EXPECT_EQ(Hex(Below(kInner, kStage)), Hex(kWindow));
  EXPECT_EQ(Hex(Below(kStage)), Hex(kWindow)) << "nor does the window under a stage";
  EXPECT_EQ(Hex(Inside(kInner, kModal)), "#FEFEFE");
  EXPECT_EQ(Hex(Below(kInner, kModal)), "#FEFEFE");
}

TEST_F(Backing, LockBackingStopsThemEverywhere) {
  // The flag belongs to GraphicsMethods and not to a window, so it holds for the window and for
  // the panel drawing its own children alike.
  GraphicsMethods::LockBacking = true;
  Repaint();
  EXPECT_EQ(Hex(Inside(kEnabled)), Hex(kWindow));
  EXPECT_EQ(Hex(Below(kEnabled)), Hex(kWindow));
  EXPECT_EQ(Hex(Below(kPanel)), Hex(kWindow));
  // The panel still fills itself while the lock is on; what disappears is the shading under its
  // button.
  EXPECT_EQ(Hex(Below(kInner, kPanel)), "#FEFEFE");
}

TEST_F(Backing, AWindowThatFillsItselfStillShowsThem) {
  // Differs from both the window's background and the backing, so each probe tells which of the
  // three it hit. Shaded now needs red below 216 and green below 224.
  constexpr fw::Color kFill = fw::ColorFromHex(0xE0E8F0);
  window->onPaint = [&](fw::Graphics& g, const std::vector<fw::Rect>&) {
    g.SetDrawingColor(kFill);
    g.FillRectangle(0, 0, g.Width(), g.Height());
  };
  Repaint();
  EXPECT_EQ(Hex(Inside(kEnabled)), "#FEFEFE");
  EXPECT_TRUE(Shaded(Below(kEnabled), kFill)) << Hex(Below(kEnabled));
  EXPECT_EQ(Hex(Inside(kDisabled)), Hex(kFill));
}

// The panel got HasShadow in the window's constructor, and the test shows that a line drawn by the
// paint handler is shadowed too, not just the backings.
TEST_F(Backing, APanelsOwnDrawingCastsTheSameShadow) {
  window->panel->onPaint = [](fw::Graphics& g) {
    g.SetDrawingColor(fw::ColorFromHex(0x53565A));
    g.SetPenSize(2);
    g.DrawLine(40, 80, 180, 80);
  };
  Repaint();
  // In window coordinates this is (170, 180), a point on the line, which runs from x 40 to 180 at
  // y 80 of the panel. Four points lower lies the shadow; twelve points higher is out of its reach
  // and keeps the plain fill.
  const int x = kPanel.left + 150, y = kPanel.top + 80;
  EXPECT_TRUE(Shaded(At(x, y + 4), kSurface)) << Hex(At(x, y + 4));
  EXPECT_EQ(Hex(At(x, y - 12)), "#FEFEFE");
}

// The first four flags set the scene and brushSet is the expected result. Whether anything is
// filled has no field, as it follows from brushSet and shown together. The cases are written by
// position, so the order of the fields matters.
struct StateCase {
  const char* name;
  bool lock, missingGraphics, missingParent, shown;
  bool brushSet;
};
// GoogleTest finds this overload by argument type and prints the case's name in a failure instead
// of the raw bytes of the struct.
void PrintTo(const StateCase& c, std::ostream* os) { *os << c.name; }

class BackingState : public toolkit_env::ToolkitTest, public ::testing::WithParamInterface<StateCase> {};

// What the routine leaves on the graphics, and whether it fills anything,
// drawn into a picture for a window that holds one enabled button.
TEST_P(BackingState, LeavesTheBrushAndColourAsTheRulesSay) {
  const StateCase& c = GetParam();
  GraphicsMethods::LockBacking = c.lock;
  auto window = fw::NewWindow<OmbrixWindow>();
  window->Add<OmbrixButton>("button", 10, 10, 40, 20);
  if (c.shown) toolkit_env::ShowAndSettle(*window);
  fw::Picture picture = fw::Picture::ForScale(100, 60, 1);
  fw::Graphics& g = picture.GetGraphics();
  // With null passed for the graphics, g is never handed over, so the checks below find it in its
  // initial state.
  GraphicsMethods::drawControlBacking(c.missingGraphics ? nullptr : &g, c.missingParent ? nullptr : window.get());
  if (c.brushSet) {
    // An assertion that ends the test, because the next line dereferences the optional.
    ASSERT_TRUE(g.Shadow().has_value());
    EXPECT_EQ(*g.Shadow(), GraphicsMethods::kBackingShadow);
    EXPECT_EQ(g.DrawingColor(), fw::ColorFromHex(0xFEFEFE));
  } else {
    EXPECT_FALSE(g.Shadow().has_value());
    EXPECT_NE(g.DrawingColor(), fw::ColorFromHex(0xFEFEFE));
  }
  // (30, 20) is the middle of the button at (10, 10) sized 40 by 20. Alpha counts transparency
  // here: an untouched pixel has 255, so a value under 128 means something was painted.
  const bool filled = picture.Pixel(30, 20).alpha < 128;
  EXPECT_EQ(filled, c.brushSet && c.shown);
}

// The hidden window is the one case where brush and fill part ways: shadow and colour are set, yet
// the pixel stays transparent.
INSTANTIATE_TEST_SUITE_P(Cases, BackingState,
                         ::testing::Values(StateCase{"shown_window", false, false, false, true, true},
                                           StateCase{"hidden_window_brush_only", false, false, false, false, true},
                                           StateCase{"locked", true, false, false, true, false},
                                           StateCase{"missing_parent", false, false, true, true, false},
                                           StateCase{"missing_graphics", false, true, false, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace TavrelUI
