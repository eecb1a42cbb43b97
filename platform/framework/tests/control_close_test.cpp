// Closing single controls at run time, controls lying in another control,
// and drawing containers and windows with their embedded containers.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "fw/canvas.h"
#include "fw/controls.h"
#include "fw/graphics.h"
#include "fw/picture.h"
#include "fw/window.h"
#include "ui_env.h"

namespace {

using fw::testing::ProcessEvents;

// A canvas filled with one colour that writes its closing into a log.
class Patch : public fw::Canvas {
 public:
  Patch(fw::Color color, std::vector<std::string>* log, std::string name)
      : color_(color), log_(log), name_(std::move(name)) {
    // Paints the whole surface in one colour, so a test can read a single pixel and know which
    // patch lies on top at that point.
    onPaint = [this](fw::Graphics& g, const std::vector<fw::Rect>&) {
      g.SetDrawingColor(color_);
      g.FillRectangle(0, 0, g.Width(), g.Height());
    };
    onClosing = [this] {
      if (log_) log_->push_back("closing " + name_);
    };
  }

 private:
  fw::Color color_;
  // Borrowed from the test and may be null: patches that are made just to be looked at pass
  // nullptr, and the closing handler then writes nothing.
  std::vector<std::string>* log_;
  std::string name_;
};

// A container that logs its own closing. It uses the log without a null check, so a Box needs a
// real log where a Patch can do without one.
class Box : public fw::ContainerControl {
 public:
  explicit Box(std::vector<std::string>* log) {
    onClosing = [log] { log->push_back("closing box"); };
  }
};

class ControlCloseTest : public ui_env::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    window = fw::NewWindow<fw::Window>();
    window->SetBounds({50, 50, 300, 200});
    window->SetHasBackgroundColor(true);
    // White is the reference colour of these tests: a pixel that reads 255, 255, 255 means that no
    // control is drawn there.
    window->SetBackgroundColor(fw::ColorGroup(fw::RGB(255, 255, 255)));
    window->Show();
    ProcessEvents();
  }
  std::shared_ptr<fw::Window> window;
  std::vector<std::string> log;
};

TEST_F(ControlCloseTest, CloseTakesTheControlOutOfItsHostAndItsChildrenGoFirst) {
  auto& parent = window->Add<Patch>("parent", 0, 0, 100, 100, fw::RGB(200, 0, 0), &log, "parent");
  auto& child = window->Add<Patch>("child", 10, 10, 20, 20, fw::RGB(0, 200, 0), &log, "child");
  auto& other = window->Add<Patch>("other", 150, 0, 20, 20, fw::RGB(0, 0, 200), &log, "other");
  // SetParent makes the child lie in the other patch while both remain controls of the window, so
  // the count stays at 3. Closing the parent then has to take the child along, which leaves one.
  child.SetParent(&parent);
  ASSERT_EQ(window->ControlCount(), 3);

  parent.Close();
  EXPECT_EQ(log, (std::vector<std::string>{"closing child", "closing parent"}));
  EXPECT_TRUE(parent.IsClosed());
  EXPECT_TRUE(child.IsClosed());
  ASSERT_EQ(window->ControlCount(), 1);
  EXPECT_EQ(window->ControlAt(0), &other);
  parent.Close();  // a second close does nothing
  EXPECT_EQ(log.size(), 2u);
  ProcessEvents();
  // The point (50, 50) lay in the closed parent, which covered 0 to 100 both ways, so the window's
  // white has to be back. The point (155, 5) lies in the untouched patch at 150.
  EXPECT_EQ(fw::testing::PixelAt(*window, 50, 50), fw::RGB(255, 255, 255));
  EXPECT_EQ(fw::testing::PixelAt(*window, 155, 5), fw::RGB(0, 0, 200));
}

TEST_F(ControlCloseTest, AControlMayCloseItselfFromItsOwnHandler) {
  auto& patch = window->Add<Patch>("patch", 0, 0, 100, 100, fw::RGB(200, 0, 0), &log, "patch");
  // The patch closes while its own mouse press is still being delivered. The release that
  // completes the click must no longer reach it, so the log may hold the closing but no "up".
  patch.onMouseDown = [&patch](int, int) {
    patch.Close();
    return true;
  };
  patch.onMouseUp = [this](int, int) { log.push_back("up"); };
  fw::testing::Click(*window, 50, 50);
  ProcessEvents();
  EXPECT_EQ(log, (std::vector<std::string>{"closing patch"}));
  EXPECT_EQ(window->ControlCount(), 0);
  EXPECT_TRUE(Exceptions().empty());
}

TEST_F(ControlCloseTest, ClosingAContainerClosesItsControlsFirst) {
  auto box = std::make_unique<Box>(&log);
  // The reference stays usable after the move below, since moving the unique_ptr hands over the
  // pointer and leaves the container and its controls where they are in memory.
  auto& inner = box->Add<Patch>("inner", 0, 0, 10, 10, fw::RGB(0, 200, 0), &log, "inner");
  fw::ContainerControl& embedded = fw::EmbedWithin(std::move(box), *window, "box", 10, 10, 50, 50);
  embedded.Close();
  EXPECT_EQ(log, (std::vector<std::string>{"closing inner", "closing box"}));
  EXPECT_FALSE(inner.IsClosed());  // it stays in its container, which is gone
  EXPECT_EQ(window->ControlCount(), 0);
  ProcessEvents();
}

TEST_F(ControlCloseTest, AControlLyingInACanvasIsRaisedOverItAndHidesWithIt) {
  // Made before the cover, the card lies under it until it becomes the
  // cover's child.
  auto& card = window->Add<Patch>("card", 100, 50, 40, 40, fw::RGB(0, 200, 0), nullptr, "card");
  auto& cover = window->Add<Patch>("cover", 0, 0, 300, 200, fw::RGB(1, 1, 1), nullptr, "cover");
  ProcessEvents();
  // The point (110, 60) lies in both patches: the card spans 100 to 140 by 50 to 90. The cover was
  // added later and hides it.
  EXPECT_EQ(fw::testing::PixelAt(*window, 110, 60), fw::RGB(1, 1, 1));
  card.SetParent(&cover);
  ProcessEvents();
  EXPECT_EQ(fw::testing::PixelAt(*window, 110, 60), fw::RGB(0, 200, 0));
  cover.SetVisible(false);
  // The card itself was not hidden. IsShown also takes the parent into account, so hiding the
  // cover is enough to make it false.
  EXPECT_FALSE(card.IsShown());
  ProcessEvents();
  EXPECT_EQ(fw::testing::PixelAt(*window, 110, 60), fw::RGB(255, 255, 255));
}

TEST_F(ControlCloseTest, AContainerDrawsItselfAndItsEmbeddedContainersWhereverItLies) {
  auto outer = std::make_unique<Box>(&log);
  outer->Add<Patch>("fill", 0, 0, 60, 40, fw::RGB(200, 0, 0), nullptr, "fill");
  auto inner = std::make_unique<Box>(&log);
  inner->Add<Patch>("dot", 0, 0, 10, 10, fw::RGB(0, 0, 200), nullptr, "dot");
  // With left -60 and width 60 the container ends exactly at the window's left edge, so no part of
  // it is on screen. DrawInto must still give its full picture, since it draws at the origin it is
  // passed.
  fw::ContainerControl& placed = fw::EmbedWithin(std::move(outer), *window, "outer", -60, 0, 60, 40);
  fw::EmbedWithin(std::move(inner), placed, "inner", 20, 20, 10, 10);
  ProcessEvents();

  fw::Picture picture = window->BitmapForCaching(60, 40);
  placed.DrawInto(picture.GetGraphics(), 0, 0);
  EXPECT_EQ(picture.Pixel(5, 5), fw::RGB(200, 0, 0));
  EXPECT_EQ(picture.Pixel(25, 25), fw::RGB(0, 0, 200));

  placed.SetLeft(100);
  fw::Picture whole = window->BitmapForCaching(300, 200);
  window->DrawInto(whole.GetGraphics(), 0, 0);
  // The container now starts at x 100, so its point (5, 5) is found at (105, 5). The embedded one
  // adds its own offset of 20, which puts the blue dot at 120 to 130 by 20 to 30.
  EXPECT_EQ(whole.Pixel(105, 5), fw::RGB(200, 0, 0));
  EXPECT_EQ(whole.Pixel(125, 25), fw::RGB(0, 0, 200));
  EXPECT_EQ(whole.Pixel(5, 5), fw::RGB(255, 255, 255));
}

}  // namespace
