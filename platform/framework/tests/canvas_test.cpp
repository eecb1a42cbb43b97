// Canvas events and their Boolean results, painting through fw's Graphics,
// and what the screen sampler reports of it.
#include <gtest/gtest.h>

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QWidget>

#include <string>
#include <vector>

#include "fw/canvas.h"
#include "fw/controls.h"
#include "fw/graphics.h"
#include "fw/picture.h"
#include "fw/ui_testing.h"
#include "fw/screens.h"
#include "fw/services.h"
#include "fw/window.h"
#include "sim/sim.h"
#include "ui_env.h"

namespace {

using fw::testing::ProcessEvents;

// Holds one canvas whose handlers write to the same log as the window's own handlers, so a test
// reads from the order of entries who was asked first and whether an event went on to the window.
// With the window at (100, 80) and the canvas at (20, 20), the canvas covers desktop points from
// (120, 100) up to (320, 250).
class Pad : public fw::Window {
 public:
  Pad() {
    SetBounds({100, 80, 300, 200});
    canvas = &Add<fw::Canvas>("canvas", 20, 20, 200, 150);
    // Reads patch at the time of painting, so a new value shows on screen after the next paint and
    // not before.
    canvas->onPaint = [this](fw::Graphics& g, const std::vector<fw::Rect>&) {
      g.SetDrawingColor(patch);
      g.FillRectangle(0, 0, g.Width(), g.Height());
    };
    canvas->onMouseDown = [this](int x, int y) {
      log.push_back("down " + std::to_string(x) + "," + std::to_string(y));
      // The answer decides whether the moves and the release that follow are reported to the
      // canvas; tests switch it through keepMouse.
      return keepMouse;
    };
    canvas->onMouseDrag = [this](int x, int y) { log.push_back("drag " + std::to_string(x) + "," + std::to_string(y)); };
    canvas->onMouseUp = [this](int x, int y) { log.push_back("up " + std::to_string(x) + "," + std::to_string(y)); };
    canvas->onDoublePressed = [this](int, int) { log.push_back("double"); };
    canvas->onKeyDown = [this](const std::string& key) {
      log.push_back("canvas key " + key);
      // The canvas uses "a" alone; any other key is answered with false and goes on to
      // Event_KeyDown.
      return key == "a";
    };
    canvas->onMouseWheel = [this](int, int, int dx, int dy) {
      log.push_back("canvas wheel " + std::to_string(dx) + "," + std::to_string(dy));
      // Positive dy counts as used here. Zero or negative is passed on, so the tests can see both
      // paths with one handler.
      return dy > 0;
    };
    canvas->onConstructContextualMenu = [](fw::MenuItem& base, int, int) {
      // The choices are appended to the base item, and their names come back in this order in the
      // services' transcript.
      base.Append(fw::MenuItem("Copy", "Copy"));
      base.Append(fw::MenuItem("-", "-"));
      base.Append(fw::MenuItem("Reset", "Reset"));
      return true;
    };
    canvas->onContextualMenuItemSelected = [this](const fw::MenuItem& item) {
      log.push_back("menu " + item.Name());
      return true;
    };
  }
  bool keepMouse = true;
  fw::Color patch = fw::RGB(30, 160, 90);
  fw::Canvas* canvas;
  std::vector<std::string> log;

 protected:
  // Reached for a key the canvas has declined, so its entry follows the canvas's entry for the
  // same key.
  bool Event_KeyDown(const std::string& key) override {
    log.push_back("window key " + key);
    return false;
  }
  bool Event_MouseWheel(int, int, int, int dy) override {
    log.push_back("window wheel " + std::to_string(dy));
    return true;
  }
};

class CanvasTest : public ui_env::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    pad = fw::NewWindow<Pad>();
    pad->Show();
    // Lets the first paint happen, since some tests sample the screen without processing events
    // themselves.
    ProcessEvents();
  }
  // Hands over the entries and leaves the log empty, so each check covers just what happened since
  // the last one.
  std::vector<std::string> TakeLog() { return std::exchange(pad->log, {}); }
  std::shared_ptr<Pad> pad;
};

TEST_F(CanvasTest, MouseDownAnsweringTrueKeepsTheDragAndTheReleaseWithTheCanvas) {
  fw::testing::MousePress(*pad->canvas, 10, 10);
  fw::testing::MouseMoveTo(*pad->canvas, 30, 15);
  fw::testing::MouseMoveTo(*pad->canvas, 250, 190);  // outside the canvas: still its drag
  fw::testing::MouseRelease(*pad->canvas, 250, 190);
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"down 10,10", "drag 30,15", "drag 250,190", "up 250,190"}));

  // After a press answered with false, neither the move nor the release leaves an entry, although
  // both happen inside the canvas.
  pad->keepMouse = false;
  fw::testing::MousePress(*pad->canvas, 10, 10);
  fw::testing::MouseMoveTo(*pad->canvas, 30, 15);
  fw::testing::MouseRelease(*pad->canvas, 30, 15);
  EXPECT_EQ(TakeLog(), std::vector<std::string>{"down 10,10"});
}

TEST_F(CanvasTest, ADoublePressIsReportedAfterItsSecondPress) {
  // The "up" entries expected below depend on this, as a press answered with false gets no
  // release.
  pad->keepMouse = true;
  fw::testing::DoubleClick(*pad->canvas, 5, 5);
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"down 5,5", "up 5,5", "down 5,5", "double", "up 5,5"}));
}

TEST_F(CanvasTest, KeysAndTheWheelGoToTheWindowWhenTheCanvasDoesNotUseThem) {
  // The keys are sent to the window, and the focus is what brings them to the canvas first.
  pad->canvas->SetFocus();
  fw::testing::PressKey(*pad, "a");
  fw::testing::PressKey(*pad, "b");
  fw::testing::Scroll(*pad->canvas, 0, 2);
  fw::testing::Scroll(*pad->canvas, 0, -1);
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"canvas key a", "canvas key b", "window key b", "canvas wheel 0,2",
                                                 "canvas wheel 0,-1", "window wheel -1"}));
}

TEST_F(CanvasTest, AContextualMenuShowsWhatTheCanvasBuiltAndReportsTheChoice) {
  auto scripted = fw::ScriptedServices::Install();
  // Queued before the menu opens, because the scripted services take the choice from here in place
  // of a user.
  scripted->QueueDialogAnswer("Reset");
  fw::Window& w = *pad;
  auto* widget = static_cast<QWidget*>(pad->canvas->native());
  QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(40, 50), widget->mapToGlobal(QPoint(40, 50)));
  // sendEvent delivers before it returns, so the log and the transcript can be read at once.
  QCoreApplication::sendEvent(widget, &e);
  EXPECT_EQ(TakeLog(), std::vector<std::string>{"menu Reset"});
  const auto& entry = scripted->Transcript().back();
  EXPECT_EQ(entry.kind, "menu");
  // The menu's place is in desktop points: window (100, 80) plus canvas (20, 20) plus the click at
  // (40, 50) gives (160, 150).
  EXPECT_EQ(entry.details, (std::vector<std::string>{"at: 160,150", "items: Copy|-|Reset", "answer: Reset"}));
  (void)w;
}

TEST_F(CanvasTest, TheSamplerReportsWhatTheCanvasPaintedWhereItShows) {
  // Canvas at window (20, 20), window content at desktop (100, 80).
  EXPECT_EQ(fw::testing::ScreenPixel(ui_env::kMain, 130, 110), fw::RGB(30, 160, 90));
  EXPECT_EQ(fw::testing::ScreenPixel(ui_env::kMain, 700, 500), fw::RGB(0, 0, 0));  // no window there
  pad->patch = fw::RGB(250, 5, 128);
  EXPECT_EQ(fw::testing::ScreenPixel(ui_env::kMain, 130, 110), fw::RGB(30, 160, 90));  // not painted yet
  // Paints before it returns; the sample on the next line is taken without processing events.
  pad->canvas->Refresh(true);
  EXPECT_EQ(fw::testing::ScreenPixel(ui_env::kMain, 130, 110), fw::RGB(250, 5, 128));
  pad->Hide();
  EXPECT_EQ(fw::testing::ScreenPixel(ui_env::kMain, 130, 110), fw::RGB(0, 0, 0));
}

TEST_F(CanvasTest, AnImmediateRefreshAskedWhilePaintingComesAfterThePaint) {
  // The paint of the one canvas asks for the other's at once (as a paint
  // that updates a read-out does): the first paint still reaches the screen.
  auto& other = pad->Add<fw::Canvas>("other", 240, 20, 40, 40);
  other.onPaint = [this](fw::Graphics&, const std::vector<fw::Rect>&) { pad->log.push_back("other"); };
  pad->canvas->onPaint = [this, &other](fw::Graphics& g, const std::vector<fw::Rect>&) {
    pad->log.push_back("begin");
    // Asked between "begin" and "end". If the other canvas were painted right here, "other" would
    // stand between the two in the log.
    other.Refresh(true);
    g.SetDrawingColor(pad->patch);
    g.FillRectangle(0, 0, g.Width(), g.Height());
    pad->log.push_back("end");
  };
  ProcessEvents();
  // Adding a canvas and changing a handler may leave paints pending. They are run and their
  // entries dropped, so the log below comes from the one refresh.
  TakeLog();
  pad->patch = fw::RGB(250, 5, 128);
  pad->canvas->Refresh(true);
  ProcessEvents();
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"begin", "end", "other"}));
  EXPECT_EQ(fw::testing::ScreenPixel(ui_env::kMain, 130, 110), fw::RGB(250, 5, 128));
}

// A window of one flat colour: the canvas fills the 100 by 100 bounds the test gives it, so a
// sampled colour tells which window is on top.
class Patch : public fw::Window {
 public:
  explicit Patch(fw::Color c) : color(c) {
    SetKind(fw::WindowKind::Borderless);
    auto& canvas = Add<fw::Canvas>("patch", 0, 0, 100, 100);
    canvas.onPaint = [this](fw::Graphics& g, const std::vector<fw::Rect>&) {
      g.SetDrawingColor(color);
      g.FillRectangle(0, 0, g.Width(), g.Height());
    };
  }
  fw::Color color;
};

TEST_F(CanvasTest, TheTopmostWindowIsTheOneSampledOnEachDisplay) {
  auto back = fw::NewWindow<Patch>(fw::RGB(1, 2, 3));
  back->SetBounds({-900, 100, 100, 100});  // display 2
  back->Show();
  auto front = fw::NewWindow<Patch>(fw::RGB(200, 201, 202));
  // Overlaps the back window in the square from (-850, 150) to (-800, 200), where the stacking
  // order decides the colour.
  front->SetBounds({-850, 150, 100, 100});
  front->Show();
  ProcessEvents();
  // Points in the display's own coordinates (display 2 begins at -1024).
  EXPECT_EQ(fw::testing::ScreenPixel(ui_env::kSecond, 134, 110), fw::RGB(1, 2, 3));
  // Point 184 of the display is -1024 + 184 = -840 on the desktop, inside the overlap; point 134
  // above is -890, where the back window stands alone.
  EXPECT_EQ(fw::testing::ScreenPixel(ui_env::kSecond, 184, 160), fw::RGB(200, 201, 202));
  // The window is already visible, so this showing changes nothing but the order of the two.
  back->Show();  // brought to the front
  ProcessEvents();
  EXPECT_EQ(fw::testing::ScreenPixel(ui_env::kSecond, 184, 160), fw::RGB(1, 2, 3));
  EXPECT_EQ(fw::testing::ScreenPixel(99, 10, 10), fw::RGB(0, 0, 0));  // no such display
}

TEST_F(CanvasTest, DrawIntoPaintsTheBackdropAndThePaintIntoAGraphics) {
  fw::Picture backdrop(200, 150, 24);
  backdrop.GetGraphics().SetDrawingColor(fw::RGB(9, 9, 9));
  backdrop.GetGraphics().FillRectangle(0, 0, 200, 150);
  pad->canvas->SetBackdrop(backdrop);
  // Replaces the handler that fills the whole canvas, which would hide the backdrop. This one
  // covers a 10 by 10 corner, so (5, 5) shows the paint and (100, 100) the backdrop.
  pad->canvas->onPaint = [](fw::Graphics& g, const std::vector<fw::Rect>&) {
    g.SetDrawingColor(fw::RGB(255, 255, 0));
    g.FillRectangle(0, 0, 10, 10);
  };
  fw::Picture out(200, 150, 32);
  pad->canvas->DrawInto(out.GetGraphics(), 0, 0);
  EXPECT_EQ(out.Pixel(5, 5), fw::RGB(255, 255, 0));
  EXPECT_EQ(out.Pixel(100, 100), fw::RGB(9, 9, 9));
}

}  // namespace

namespace {

// A canvas away from its window's origin, drawing a square with a hard
// shadow 6 points below it.
class ShadowPad : public fw::Window {
 public:
  ShadowPad() {
    SetKind(fw::WindowKind::Borderless);
    SetBounds({200, 150, 200, 150});
    auto& canvas = Add<fw::Canvas>("shadowed", 50, 40, 100, 100);
    canvas.onPaint = [](fw::Graphics& g, const std::vector<fw::Rect>&) {
      g.SetDrawingColor(fw::RGB(255, 255, 255));
      g.FillRectangle(0, 0, g.Width(), g.Height());
      // Set after the white ground is filled, so that the red square alone casts a shadow. The
      // square covers rows 20 to 60 and its shadow rows 26 to 66, which leaves a blue strip from
      // 60 to 66.
      g.SetShadowBrush(fw::ShadowBrush{0, 6, fw::RGB(0, 0, 255), 0});
      g.SetDrawingColor(fw::RGB(255, 0, 0));
      g.FillRectangle(20, 20, 40, 40);
    };
  }
};

}  // namespace

// The shadow falls under the shape in the canvas's own coordinates, wherever
// the canvas sits in its window, on screen and in the sampler alike.
TEST_F(CanvasTest, AShadowFallsUnderItsShapeWhereverTheCanvasSits) {
  // The pad covers part of the same desktop area; hidden, it cannot supply any of the sampled
  // colours.
  pad->Hide();
  auto w = fw::NewWindow<ShadowPad>();
  w->Show();
  ProcessEvents();
  // Window coordinates, written as the canvas's origin (50, 40) plus a point in the canvas. Row 63
  // lies in the strip from 60 to 66, row 70 is past it, and row 10 is above the square's top at
  // 20.
  struct Probe { double x, y; fw::Color expected; } probes[] = {
      {50 + 40, 40 + 40, fw::RGB(255, 0, 0)},   // inside the shape
      {50 + 40, 40 + 63, fw::RGB(0, 0, 255)},   // in the shadow below it
      {50 + 40, 40 + 70, fw::RGB(255, 255, 255)},  // below the shadow
      {50 + 40, 40 + 10, fw::RGB(255, 255, 255)},  // above the shape
  };
  for (const auto& p : probes) {
    // The sampler takes points of the display, so the window's origin (200, 150) is added; PixelAt
    // takes the window's own coordinates.
    EXPECT_EQ(fw::testing::ScreenPixel(ui_env::kMain, 200 + p.x, 150 + p.y), p.expected) << p.x << "," << p.y;
    EXPECT_EQ(fw::testing::PixelAt(*w, static_cast<int>(p.x), static_cast<int>(p.y)), p.expected) << p.x << "," << p.y;
  }
}

namespace {

// Every canvas and container of a window hears of its window's activation,
// in containers too, after the window itself.
class Holder : public fw::ContainerControl {
 public:
  Holder() { inner = &Add<fw::Canvas>("inner", 0, 0, 40, 40); }
  fw::Canvas* inner;
};

// Nests one canvas directly and one inside a container, with the window and its parts writing to
// one log, so that the order in which a change travels down can be compared entry by entry.
class Panes : public fw::Window {
 public:
  Panes() {
    SetBounds({100, 80, 300, 200});
    auto& first = Add<fw::Canvas>("first", 10, 10, 50, 50);
    auto& holder = Add<Holder>("holder", 80, 10, 60, 60);
    // Makes a handler that keeps its own copy of the text, since the string passed in is gone once
    // the assignment is done.
    auto note = [this](const std::string& what) { return [this, what] { log.push_back(what); }; };
    first.onActivated = note("first on");
    first.onDeactivated = note("first off");
    holder.inner->onActivated = note("inner on");
    holder.inner->onDeactivated = note("inner off");
    holder.onActivate = note("holder on");
    holder.onDeactivate = note("holder off");
    first.onScaleFactorChanged = note("first scale");
    holder.inner->onScaleFactorChanged = note("inner scale");
  }
  std::vector<std::string> log;

 protected:
  // Losing the activation has no such override, so the window itself leaves no entry for it.
  void Event_Activate() override { log.push_back("window on"); }
  // std::to_string writes six decimals, which is why a factor of 2 is expected as "2.000000".
  void Event_ScaleFactorChanged() override { log.push_back("window scale " + std::to_string(ScaleFactor())); }
};

}  // namespace

// A move onto a display of another scale reaches every canvas, in
// containers too, after the window; a move on the same display none.
TEST_F(CanvasTest, CanvasesHearOfTheirWindowsScaleFactorChange) {
  auto panes = fw::NewWindow<Panes>();
  panes->Show();
  ProcessEvents();
  panes->log.clear();
  panes->SetBounds({120, 90, 300, 200});
  // Checked with no events processed in between: the scale handlers are expected to run inside
  // SetBounds, if at all.
  EXPECT_TRUE(panes->log.empty());
  const fw::Screen second = fw::ScreenAt(fw::ScreenIndexForDisplay(ui_env::kSecond));
  // Placed 50 points inside the second display's own bounds, so the test does not depend on where
  // that display lies.
  panes->SetBounds({second.bounds.left + 50, second.bounds.top + 50, 300, 200});
  ASSERT_EQ(panes->ScaleFactor(), 2.0);
  // The holder has no entry because no scale handler is set on it; its inner canvas is reached all
  // the same.
  EXPECT_EQ(panes->log, (std::vector<std::string>{"window scale 2.000000", "first scale", "inner scale"}));
}

TEST_F(CanvasTest, CanvasesHearOfTheirWindowsActivation) {
  auto panes = fw::NewWindow<Panes>();
  panes->Show();
  ProcessEvents();
  ASSERT_TRUE(panes->Active());
  // The window comes first, then its controls in the order they were added, a container before
  // what it holds.
  EXPECT_EQ(panes->log, (std::vector<std::string>{"window on", "first on", "holder on", "inner on"}));
  panes->log.clear();
  pad->Show();  // another window comes to the front
  ProcessEvents();
  EXPECT_EQ(panes->log, (std::vector<std::string>{"first off", "holder off", "inner off"}));
  // The user clicks the window again; a second activation is no change.
  panes->log.clear();
  // The pad has the activation at this point, so this is a real change and runs the whole sequence
  // again; the same call on the already active window below logs nothing.
  fw::testing::Activate(*panes);
  EXPECT_TRUE(panes->Active());
  EXPECT_EQ(panes->log, (std::vector<std::string>{"window on", "first on", "holder on", "inner on"}));
  panes->log.clear();
  fw::testing::Activate(*panes);
  EXPECT_TRUE(panes->log.empty());
}
