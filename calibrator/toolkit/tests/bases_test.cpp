// The drawn-control and window bases: the window's fixed background and
// paint order, and a drawn control drawing itself into another graphics.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "fw/exceptions.h"
#include "fw/picture.h"
#include "fw/ui_testing.h"
#include "toolkit/containers.h"
#include "toolkit/custom_control.h"
#include "toolkit/window.h"
#include "toolkit_env.h"

namespace TavrelUI {
namespace {

using toolkit_env::Hex;

// Two halves in two colours, and the areas of every paint.
class Halves : public OmbrixCustomControl {
 public:
  // Gets one entry per call of the paint event, so its size counts the paints and its last entry
  // holds the areas of the latest one.
  std::vector<std::vector<fw::Rect>> paints;

 protected:
  // The right half takes what the left leaves over, so an odd width has no unpainted column: 121
  // splits into 60 and 61, the control's 120 into 60 and 60.
  void Event_Paint(fw::Graphics& g, const std::vector<fw::Rect>& areas) override {
    paints.push_back(areas);
    g.SetDrawingColor(fw::ColorFromHex(0xD7172F));
    g.FillRectangle(0, 0, Width() / 2, Height());
    g.SetDrawingColor(fw::ColorFromHex(0x2040C0));
    g.FillRectangle(Width() / 2, 0, Width() - Width() / 2, Height());
  }
};

// Placed off the window's origin, so a mix-up of control and window coordinates shows up as wrong
// pixels.
constexpr fw::Rect kControl{40, 20, 120, 38};

class Bases : public toolkit_env::ToolkitTest {
 protected:
  void SetUp() override {
    ToolkitTest::SetUp();
    window = fw::NewWindow<OmbrixWindow>();
    window->SetBounds(fw::Rect{0, 0, 400, 300});
    control = &window->Add<Halves>("halves", kControl.left, kControl.top, kControl.width, kControl.height);
    toolkit_env::ShowAndSettle(*window);
  }
  std::shared_ptr<OmbrixWindow> window;
  Halves* control = nullptr;
};

// Light and dark variants must be the same colour, so the background doesn't follow the system's
// appearance. The pixel at (300, 200) is clear of the control, which ends at (160, 58).
TEST_F(Bases, AToolkitWindowHasItsFixedBackground) {
  EXPECT_TRUE(window->HasBackgroundColor());
  EXPECT_EQ(window->BackgroundColor(), fw::ColorGroup(fw::ColorFromHex(0xF5F5F5)));
  EXPECT_EQ(window->BackgroundColor().Dark(), fw::ColorFromHex(0xF5F5F5));
  EXPECT_EQ(Hex(fw::testing::PixelAt(*window, 300, 200)), "#F5F5F5");
}

struct PlaceCase {
  const char* name;
  int x, y;
};
void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.name; }

// Built on Bases, so each placement starts with a newly shown window and control.
class DrawInto : public Bases, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(DrawInto, MatchesTheControlOnScreen) {
  const PlaceCase& c = GetParam();
  fw::Picture picture = fw::Picture::ForScale(300, 200, 1);
  // Showing the window has already painted the control; without this the count of two below would
  // include those paints.
  control->paints.clear();
  control->DrawInto(picture.GetGraphics(), c.x, c.y);
  // Copied before the screen pixels are read, so a paint caused by reading them can't change the
  // count.
  const auto paints = control->paints;
  // 59 and 61 lie on either side of the colour change at 60, while 1 and 118 lie just within the
  // edges, so a shift of a few points or a wrong width is caught.
  for (int i : {1, 30, 59, 61, 90, 118})
    for (int j : {1, 19, 36}) {
      SCOPED_TRACE(testing::Message() << "at " << i << ", " << j);
      EXPECT_EQ(Hex(picture.Pixel(c.x + i, c.y + j)),
                Hex(fw::testing::PixelAt(*window, kControl.left + i, kControl.top + j)));
    }
  // Alpha 255 is an untouched pixel. For the offset case it lies at x 40 + 120 + 2 = 162, well
  // inside the 300 points of the picture.
  EXPECT_EQ(picture.Pixel(c.x + kControl.width + 2, c.y + 10).alpha, 255) << "nothing beside the control";
  // The framework's rendering and then the paint event itself, with the
  // control's own rectangle.
  ASSERT_EQ(paints.size(), 2u);
  // The areas start at 0, 0 wherever the control is drawn, since they are in its own coordinates.
  EXPECT_EQ(paints.back(), (std::vector<fw::Rect>{fw::Rect{0, 0, kControl.width, kControl.height}}));
}

INSTANTIATE_TEST_SUITE_P(Cases, DrawInto, ::testing::Values(PlaceCase{"origin", 0, 0}, PlaceCase{"offset", 40, 20}),
                         [](const auto& info) { return std::string(info.param.name); });

// The container is never added to a window, so its child has none either, and drawing it must
// throw rather than leave the picture silently empty.
TEST_F(Bases, DrawIntoNeedsAWindow) {
  auto loose = std::make_unique<OmbrixContainer>();
  auto& halves = loose->Add<Halves>("loose", 0, 0, 20, 10);
  fw::Picture picture = fw::Picture::ForScale(20, 10, 1);
  EXPECT_THROW(halves.DrawInto(picture.GetGraphics(), 0, 0), fw::NilObjectException);
}

TEST_F(Bases, TheWindowsOwnPaintComesFirst) {
  // The window's drawing covers the control's place; the backing of a
  // button there comes over it.
  auto& button = window->Add<toolkit_env::BareButton>("button", 200, 150, 80, 30);
  window->onPaint = [](fw::Graphics& g, const std::vector<fw::Rect>&) {
    g.SetDrawingColor(fw::ColorFromHex(0x202020));
    g.FillRectangle(0, 0, g.Width(), g.Height());
  };
  window->Refresh(true);
  // The middle of the button, which spans 200 to 280 by 150 to 180. The light backing here shows
  // that it was painted after the dark fill; the next probe, ten points above the button, still
  // finds that fill.
  EXPECT_EQ(Hex(fw::testing::PixelAt(*window, 240, 165)), "#FEFEFE");
  EXPECT_EQ(Hex(fw::testing::PixelAt(*window, 240, 140)), "#202020");
  // A disabled button gets no backing, so the same point now shows what the window itself painted.
  button.SetEnabled(false);
  window->Refresh(true);
  EXPECT_EQ(Hex(fw::testing::PixelAt(*window, 240, 165)), "#202020");
}

}  // namespace
}  // namespace TavrelUI
