// The virtual displays shown on a real X server (a private Xvfb of one
// 1920 x 1200 screen, Qt's xcb platform), as a user runs the applications
// on the virtual hardware: the displays are laid onto the X screen, so every
// window lies on it while it keeps its place on its virtual display; the
// colorimeter still reads what a window draws there; a person answers the
// message boxes and the print dialog, which are therefore the real ones, and
// holds the keys the applications look at (Shift, the space bar, Meta), while
// a description that scripts its dialogs keeps the scripted backend.
// gtest and fw first: Xlib defines macros (None, Bool) that clash with them.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "fw/canvas.h"
#include "fw/controls.h"
#include "fw/cursor.h"
#include "fw/clock.h"
#include "fw/dialogs.h"
#include "fw/events.h"
#include "fw/graphics.h"
#include "fw/screens.h"
#include "fw/services.h"
#include "fw/ui_testing.h"
#include "fw/window.h"
#include "fw/xvfb.h"
#include "sim/sim.h"
#include "test_world/temp_path.h"

#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace {

constexpr int kScreenWidth = 1920, kScreenHeight = 1200;

// The displays of two-displays.json: a 27-inch display at the origin and
// the main one, a built-in panel at scale 2 left of it.
constexpr const char* kTwoDisplays = R"({
  "displays": [
    { "id": 1, "connector": "SIM-1", "bounds": { "x": 0, "y": 0, "width": 2560, "height": 1440 } },
    { "id": 2, "connector": "SIM-2", "main": true, "scale": 2.0,
      "bounds": { "x": -1512, "y": 200, "width": 1512, "height": 982 } }
  ]%s
})";

void UseDescription(const std::string& extra = "") {
  char text[1024];
  std::snprintf(text, sizeof text, kTwoDisplays, extra.c_str());
  sim::UseDescription(sim::ParseDescription(text, "two-displays.json", "/tmp"));
}

// The X server and the application on it, for the whole program.
[[maybe_unused]] const auto* environment =
    ::testing::AddGlobalTestEnvironment(new fw::testing::XServerEnvironment(kScreenWidth, kScreenHeight, [] {
      UseDescription();
      fw::testing::StartApplication();
    }));

// Where the X server itself has a top-level window: its frame in root
// coordinates.
struct ServerFrame {
  int x = 0, y = 0, width = 0, height = 0;
  bool viewable = false;
};

ServerFrame OnTheServer(unsigned long id) {
  ServerFrame f;
  Display* dpy = XOpenDisplay(nullptr);
  if (!dpy || !id) return f;
  XSync(dpy, False);
  XWindowAttributes a;
  if (XGetWindowAttributes(dpy, static_cast<::Window>(id), &a)) {
    ::Window child;
    XTranslateCoordinates(dpy, static_cast<::Window>(id), DefaultRootWindow(dpy), 0, 0, &f.x, &f.y, &child);
    f.width = a.width;
    f.height = a.height;
    f.viewable = a.map_state == IsViewable;
  }
  XCloseDisplay(dpy);
  return f;
}

ServerFrame OnTheServer(const fw::Window& window) {
  auto* top = static_cast<QWidget*>(window.native());
  return OnTheServer(top ? static_cast<unsigned long>(top->winId()) : 0);
}

// Lets the X server and Qt trade their events for a little real time.
void Settle() {
  for (int i = 0; i < 20; ++i) {
    fw::testing::ProcessEvents();
    fw::WaitRealTime(10);
  }
}

// Trades events until `done` holds, within `seconds` of real time (a window
// manager answers in its own time).
template <class Done>
bool SettleUntil(Done done, double seconds = 20) {
  QElapsedTimer real;
  real.start();
  while (!done()) {
    if (real.elapsed() > seconds * 1000) return false;
    fw::testing::ProcessEvents();
    fw::WaitRealTime(5);
  }
  return true;
}

class Filled : public fw::Window {
 public:
  fw::Color fill = fw::ColorFromHex(0xFF0000);
  int moves = 0;

 protected:
  void Event_Paint(fw::Graphics& g, const std::vector<fw::Rect>&) override {
    g.SetDrawingColor(fill);
    g.FillRectangle(0, 0, Width(), Height());
  }
  void Event_Moved() override { ++moves; }
  bool Event_CancelClosing(bool) override {
    ++closeAsks;
    return refuseClose;
  }

 public:
  int closeAsks = 0;
  bool refuseClose = false;
};

class XServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fw::testing::XServerEnvironment::Running()) GTEST_SKIP() << "Xvfb could not be started";
    UseDescription();
    fw::ScriptedServices::Uninstall();  // the automatic choice, as in the application
  }
  void TearDown() override {
    fw::testing::CloseAllWindows();
    fw::ScriptedServices::Uninstall();
  }
};

struct Placement {
  const char* what;
  fw::WindowKind kind;
  std::optional<fw::Rect> bounds;  // none: shown without a placement (centred on the main display)
  uint32_t fullScreenOn = 0;       // a display, for a full-screen window
  uint32_t display;                // the display the window is on
};

TEST_F(XServerTest, EveryWindowLiesOnTheXScreenAndKeepsItsPlaceOnItsDisplay) {
  const Placement cases[] = {
      {"a document window, centred on the main display", fw::WindowKind::Document, std::nullopt, 0, 2},
      {"a sheet-like box near the main display's corner", fw::WindowKind::PlainBox, fw::Rect{-1500, 220, 684, 427}, 0, 2},
      {"a modal window on the other display", fw::WindowKind::MovableModal, fw::Rect{100, 100, 600, 300}, 0, 1},
      {"a window low on the larger display", fw::WindowKind::Document, fw::Rect{2100, 1100, 400, 300}, 0, 1},
      {"full screen on the main display", fw::WindowKind::Document, std::nullopt, 2, 2},
      {"full screen on the other display, larger than the X screen", fw::WindowKind::Document, std::nullopt, 1, 1},
  };
  for (const Placement& c : cases) {
    SCOPED_TRACE(c.what);
    auto w = fw::NewWindow<Filled>();
    w->SetKind(c.kind);
    if (c.bounds) w->SetBounds(*c.bounds);
    if (c.fullScreenOn) w->SetFullScreenOn(c.fullScreenOn);
    const bool placed = c.bounds || c.fullScreenOn;
    w->moves = 0;
    w->Show();
    // A window manager maps the window in its own time.
    EXPECT_TRUE(SettleUntil([&] { return OnTheServer(*w).viewable; }));
    Settle();
    const fw::Rect desktop = w->Bounds();
    if (c.bounds) {
      EXPECT_EQ(desktop, *c.bounds) << "the window keeps its desktop place";
    }
    if (c.fullScreenOn) {
      EXPECT_EQ(desktop, fw::ScreenForDisplayOrMain(c.fullScreenOn).bounds);
    }
    if (!placed) {
      const fw::Rect main = fw::ScreenForDisplayOrMain(2).bounds;
      EXPECT_TRUE(main.Contains(desktop.left + desktop.width / 2.0, desktop.top + desktop.height / 2.0));
    }
    EXPECT_EQ(w->DisplayID(), c.display);
    const ServerFrame f = OnTheServer(*w);
    EXPECT_TRUE(f.viewable);
    EXPECT_EQ(f.width, desktop.width);
    EXPECT_GE(f.x, 0);
    EXPECT_GE(f.y, 0);
    if (desktop.width <= kScreenWidth && desktop.height <= kScreenHeight) {
      EXPECT_LE(f.x + f.width, kScreenWidth);
      EXPECT_LE(f.y + f.height, kScreenHeight);
    } else {
      // Larger than the X screen: from its top-left corner on.
      EXPECT_EQ(f.x, 0);
      EXPECT_EQ(f.y, 0);
    }
    EXPECT_EQ(w->moves, 0) << "laying the window onto the screen is no move";
    w->Close();
    fw::testing::ProcessEvents();
  }
}

// The limits of a resizable window's size are the window manager's too
// (WM_NORMAL_HINTS), so that a user's drag cannot shrink it below them.
TEST_F(XServerTest, TheWindowManagerIsToldAWindowsSizeLimits) {
  auto w = fw::NewWindow<Filled>();
  w->SetKind(fw::WindowKind::MovableModal);
  w->SetResizable(true);
  w->SetMinimumSize(650, 500);
  w->SetMaximumSize(1200, 900);
  w->SetBounds(fw::Rect{100, 100, 700, 560});
  w->Show();
  ASSERT_TRUE(SettleUntil([&] { return OnTheServer(*w).viewable; }));
  Display* dpy = XOpenDisplay(nullptr);
  ASSERT_NE(dpy, nullptr);
  XSizeHints hints{};
  long supplied = 0;
  ASSERT_TRUE(XGetWMNormalHints(dpy, static_cast<::Window>(static_cast<QWidget*>(w->native())->winId()), &hints,
                                &supplied));
  XCloseDisplay(dpy);
  ASSERT_TRUE(hints.flags & PMinSize);
  EXPECT_EQ(hints.min_width, 650);
  EXPECT_EQ(hints.min_height, 500);
  ASSERT_TRUE(hints.flags & PMaxSize);
  EXPECT_EQ(hints.max_width, 1200);
  EXPECT_EQ(hints.max_height, 900);
}

// The atoms of a window's property of type ATOM, by name.
std::vector<std::string> AtomNames(const fw::Window& window, const char* property) {
  std::vector<std::string> names;
  Display* dpy = XOpenDisplay(nullptr);
  if (!dpy) return names;
  const ::Window id = static_cast<::Window>(static_cast<QWidget*>(window.native())->winId());
  Atom actual = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(dpy, id, XInternAtom(dpy, property, False), 0, 1024, False, XA_ATOM, &actual, &format,
                         &count, &after, &data) == Success &&
      data) {
    const auto* atoms = reinterpret_cast<const Atom*>(data);
    for (unsigned long i = 0; i < count; ++i) {
      char* name = XGetAtomName(dpy, atoms[i]);
      names.emplace_back(name ? name : "");
      if (name) XFree(name);
    }
    XFree(data);
  }
  XCloseDisplay(dpy);
  return names;
}

bool Holds(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// A notice stays out of the desktop's task list and pager, as the desktop's
// notifications do; a floating window that is no notice stays a window.
TEST_F(XServerTest, ANotificationIsNoWindowOfTheTaskList) {
  for (const bool notice : {true, false}) {
    auto w = fw::NewWindow<Filled>();
    w->SetKind(fw::WindowKind::GlobalFloating);
    w->SetNotification(notice);
    w->SetBounds(fw::Rect{200, 200, 300, 100});
    w->ShowWithoutActivating();
    ASSERT_TRUE(SettleUntil([&] { return OnTheServer(*w).viewable; }));
    Settle();
    const std::vector<std::string> type = AtomNames(*w, "_NET_WM_WINDOW_TYPE");
    const std::vector<std::string> state = AtomNames(*w, "_NET_WM_STATE");
    EXPECT_EQ(Holds(type, "_NET_WM_WINDOW_TYPE_NOTIFICATION"), notice) << notice;
    EXPECT_EQ(Holds(state, "_NET_WM_STATE_SKIP_TASKBAR"), notice) << notice;
    EXPECT_EQ(Holds(state, "_NET_WM_STATE_SKIP_PAGER"), notice) << notice;
    EXPECT_TRUE(Holds(state, "_NET_WM_STATE_ABOVE")) << notice;  // still in front of the others
    w->Close();
    Settle();
  }
}

// A floating window given its owner while it shows is the owner's
// transient (WM_TRANSIENT_FOR), so that the window manager keeps it above
// that window; given none again, it is no longer.
TEST_F(XServerTest, AnOwnerGivenToAShownWindowIsTheWindowManagers) {
  auto owner = fw::NewWindow<Filled>();
  owner->SetBounds(fw::Rect{100, 100, 600, 400});
  owner->Show();
  auto tool = fw::NewWindow<Filled>();
  tool->SetKind(fw::WindowKind::Floating);
  tool->SetBounds(fw::Rect{200, 200, 250, 64});
  tool->Show();
  ASSERT_TRUE(SettleUntil([&] { return OnTheServer(*owner).viewable && OnTheServer(*tool).viewable; }));
  const auto id = [](const fw::Window& w) {
    return static_cast<::Window>(static_cast<QWidget*>(w.native())->winId());
  };
  const auto transientFor = [&] {
    Display* dpy = XOpenDisplay(nullptr);
    ::Window parent = 0;
    if (dpy && !XGetTransientForHint(dpy, id(*tool), &parent)) parent = 0;
    if (dpy) XCloseDisplay(dpy);
    return parent;
  };
  tool->SetOwner(owner.get());
  Settle();
  EXPECT_EQ(transientFor(), id(*owner));
  tool->SetOwner(nullptr);
  Settle();
  EXPECT_NE(transientFor(), id(*owner));
  tool->Close();
  owner->Close();
  fw::testing::ProcessEvents();
}

int StackingIndex(::Window client) { return sim_testing::FrameOnServer(std::getenv("DISPLAY"), client).stacking; }

std::vector<long> Property32(::Window w, const char* name) {
  return sim_testing::WindowProperty32(std::getenv("DISPLAY"), w, name);
}

::Window IdOf(const fw::Window& w) { return static_cast<::Window>(static_cast<QWidget*>(w.native())->winId()); }

// A shown window given a shown owner comes in front of it at once (not at
// the next click on the owner); once the owner closes, the window's
// transient-for link names it no longer.
TEST_F(XServerTest, AWindowGivenAnOwnerComesInFrontOfItAndLosesTheLinkWhenTheOwnerCloses) {
  auto tool = fw::NewWindow<Filled>();
  tool->SetKind(fw::WindowKind::Floating);
  tool->SetBounds(fw::Rect{200, 200, 250, 64});
  tool->Show();
  ASSERT_TRUE(SettleUntil([&] { return OnTheServer(*tool).viewable; }));
  auto owner = fw::NewWindow<Filled>();
  owner->SetBounds(fw::Rect{100, 100, 600, 400});
  owner->Show();
  ASSERT_TRUE(SettleUntil([&] { return OnTheServer(*owner).viewable && StackingIndex(IdOf(*owner)) > StackingIndex(IdOf(*tool)); }))
      << "the owner shown last is in front";
  tool->SetOwner(owner.get());
  EXPECT_TRUE(SettleUntil([&] { return StackingIndex(IdOf(*tool)) > StackingIndex(IdOf(*owner)); }, 5))
      << "the owned window comes in front of its owner";
  const ::Window ownerId = IdOf(*owner);
  const auto transientFor = [&] {
    Display* dpy = XOpenDisplay(nullptr);
    ::Window parent = 0;
    if (dpy && !XGetTransientForHint(dpy, IdOf(*tool), &parent)) parent = 0;
    if (dpy) XCloseDisplay(dpy);
    return parent;
  };
  ASSERT_EQ(transientFor(), ownerId);
  owner->Close();
  Settle();
  EXPECT_NE(transientFor(), ownerId) << "the link names the closed owner";
  EXPECT_EQ(tool->Owner(), nullptr);
  tool->Close();
  fw::testing::ProcessEvents();
}

// A titled window without close, minimise and maximise buttons asks the
// window manager for none of them (the Motif hints' functions: the move
// only), a floating one is a torn-off toolbar; openbox then offers neither
// minimise nor maximise (its close it keeps on every window).
TEST_F(XServerTest, ATitledWindowWithoutButtonsAsksForNone) {
  auto tool = fw::NewWindow<Filled>();
  tool->SetKind(fw::WindowKind::Floating);
  tool->SetTitleBarButtons(false, false, false, false);
  tool->SetResizable(false);
  tool->SetBounds(fw::Rect{200, 200, 252, 64});
  tool->Show();
  ASSERT_TRUE(SettleUntil([&] { return OnTheServer(*tool).viewable; }));
  const std::vector<long> hints = Property32(IdOf(*tool), "_MOTIF_WM_HINTS");
  ASSERT_GE(hints.size(), 3u);
  EXPECT_TRUE(hints[0] & 1) << "functions given";
  EXPECT_EQ(hints[1], 4) << "the move only";
  const std::vector<long> types = Property32(IdOf(*tool), "_NET_WM_WINDOW_TYPE");
  ASSERT_FALSE(types.empty());
  EXPECT_EQ(types.front(), sim_testing::AtomOf(std::getenv("DISPLAY"), "_NET_WM_WINDOW_TYPE_TOOLBAR"));
  if (sim_testing::WindowManagerOfTheRun() == sim_testing::WindowManager::Openbox) {
    std::vector<long> allowed;
    ASSERT_TRUE(SettleUntil([&] { return !(allowed = Property32(IdOf(*tool), "_NET_WM_ALLOWED_ACTIONS")).empty(); }));
    for (const char* action : {"_NET_WM_ACTION_MINIMIZE", "_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_MAXIMIZE_VERT"})
      EXPECT_EQ(std::count(allowed.begin(), allowed.end(), sim_testing::AtomOf(std::getenv("DISPLAY"), action)), 0)
          << action;
  }
  tool->Close();
  fw::testing::ProcessEvents();
}

// The rectangles of the controls a person presses or reads, published on
// the window's X window for the programs beside it: the shown ones, not a
// hidden one nor the canvas beneath them, and again after a change.
class WithControls : public fw::Window {
 public:
  WithControls()
      : Back(Add<fw::Canvas>("Back", 0, 0, 400, 300)),
        OK(Add<fw::PushButton>("OK", 280, 250, 100, 22)),
        Hidden(Add<fw::PushButton>("Hidden", 20, 250, 100, 22)),
        Value(Add<fw::Label>("Value", 20, 20, 120, 20)) {
    Hidden.SetVisible(false);
  }
  fw::Canvas& Back;
  fw::PushButton& OK;
  fw::PushButton& Hidden;
  fw::Label& Value;
};

TEST_F(XServerTest, AWindowPublishesTheRectanglesOfItsControls) {
  auto w = fw::NewWindow<WithControls>();
  w->SetKind(fw::WindowKind::Floating);
  w->SetBounds(fw::Rect{300, 300, 400, 300});
  w->Show();
  ASSERT_TRUE(SettleUntil([&] { return OnTheServer(*w).viewable; }));
  auto published = [&] {
    std::vector<long> v = Property32(IdOf(*w), "_TAVREL_CONTROLS");
    std::vector<std::vector<long>> rects;
    for (size_t i = 0; i + 3 < v.size(); i += 4) rects.push_back({v[i], v[i + 1], v[i + 2], v[i + 3]});
    std::sort(rects.begin(), rects.end());
    return rects;
  };
  using Rects = std::vector<std::vector<long>>;
  EXPECT_TRUE(SettleUntil([&] { return published() == Rects{{20, 20, 120, 20}, {280, 250, 100, 22}}; }, 5));
  w->Hidden.SetVisible(true);
  w->OK.SetLeft(180);
  EXPECT_TRUE(SettleUntil([&] {
    return published() == Rects{{20, 20, 120, 20}, {20, 250, 100, 22}, {180, 250, 100, 22}};
  }, 5));
  w->Close();
  fw::testing::ProcessEvents();
}

// The title bar's close (or Alt+F4): the window manager sends
// WM_DELETE_WINDOW, which asks the window as its own close does, and closes
// it unless it refuses.
TEST_F(XServerTest, AWindowManagersCloseAsksTheWindowAndClosesIt) {
  for (const bool refuse : {true, false}) {
    SCOPED_TRACE(refuse ? "refused" : "allowed");
    auto w = fw::NewWindow<Filled>();
    w->SetKind(fw::WindowKind::Document);
    w->refuseClose = refuse;
    w->Show();
    ASSERT_TRUE(SettleUntil([&] { return OnTheServer(*w).viewable; }));
    sim_testing::CloseLikeAWindowManager(std::getenv("DISPLAY"),
                                         static_cast<QWidget*>(w->native())->winId());
    EXPECT_TRUE(SettleUntil([&] { return w->closeAsks == 1; }));
    if (refuse) {
      Settle();
      EXPECT_FALSE(w->IsClosed());
      EXPECT_TRUE(OnTheServer(*w).viewable);
      w->refuseClose = false;
      w->Close();
    } else {
      EXPECT_TRUE(SettleUntil([&] { return w->IsClosed(); }));
    }
    fw::testing::ProcessEvents();
  }
}

TEST_F(XServerTest, AMoveOnTheServerMovesTheWindowOnItsDisplay) {
  auto w = fw::NewWindow<Filled>();
  w->SetKind(fw::WindowKind::PlainBox);
  w->SetBounds(fw::Rect{-1400, 300, 400, 200});
  w->Show();
  Settle();
  w->moves = 0;
  const ServerFrame before = OnTheServer(*w);
  auto* top = static_cast<QWidget*>(w->native());
  top->move(top->x() + 30, top->y() + 20);
  Settle();
  EXPECT_EQ(w->Bounds(), (fw::Rect{-1370, 320, 400, 200}));
  EXPECT_EQ(w->moves, 1);
  const ServerFrame after = OnTheServer(*w);
  EXPECT_EQ(after.x, before.x + 30);
  EXPECT_EQ(after.y, before.y + 20);
}

// A green patch over the whole main display, mapped and painted.
std::shared_ptr<Filled> ShowGreenPatch() {
  auto w = fw::NewWindow<Filled>();
  w->SetKind(fw::WindowKind::Borderless);
  w->fill = fw::ColorFromHex(0x20C040);
  w->SetFullScreenOn(2);
  w->Show();
  EXPECT_TRUE(SettleUntil([&] { return OnTheServer(*w).viewable; }));
  w->Refresh(true);
  return w;
}

TEST_F(XServerTest, TheColorimeterReadsWhatAWindowDrawsAtItsPlaceOnTheDisplay) {
  auto w = ShowGreenPatch();
  SettleUntil([&] {
    const fw::Color c = fw::testing::ScreenPixel(2, 756, 491);
    return c.red == 0x20 && c.green == 0xC0 && c.blue == 0x40;
  });
  const fw::Color seen = fw::testing::ScreenPixel(2, 756, 491);
  EXPECT_EQ(seen.red, 0x20);
  EXPECT_EQ(seen.green, 0xC0);
  EXPECT_EQ(seen.blue, 0x40);
}

// Another program's window over the patch (the virtual hardware's panel,
// which stays above every window): the colorimeter still reads the patch
// there, as the window paints it, not what the screen shows over it.
TEST_F(XServerTest, TheColorimeterReadsThePatchUnderAnotherProgramsWindow) {
  auto w = ShowGreenPatch();
  Settle();
  // The other program: its own connection to the server, a window it keeps
  // above the others, magenta, over the point the colorimeter reads.
  Display* other = XOpenDisplay(nullptr);
  ASSERT_NE(other, nullptr);
  const ServerFrame patch = OnTheServer(*w);
  const int x = 756, y = 491;  // display 2's points, laid onto the server's screen at the patch's corner
  XSetWindowAttributes attributes{};
  attributes.override_redirect = True;
  attributes.background_pixel = 0xFF00FF;
  const ::Window cover = XCreateWindow(other, DefaultRootWindow(other), patch.x + x - 100, patch.y + y - 80, 200, 160,
                                       0, CopyFromParent, InputOutput, CopyFromParent,
                                       CWOverrideRedirect | CWBackPixel, &attributes);
  XMapRaised(other, cover);
  XSync(other, False);
  auto screenShows = [&]() -> unsigned long {
    XRaiseWindow(other, cover);
    XSync(other, False);
    XImage* image = XGetImage(other, DefaultRootWindow(other), patch.x + x, patch.y + y, 1, 1, AllPlanes, ZPixmap);
    if (!image) return 0;
    const unsigned long pixel = XGetPixel(image, 0, 0) & 0xFFFFFF;
    XDestroyImage(image);
    return pixel;
  };
  EXPECT_TRUE(SettleUntil([&] { return screenShows() == 0xFF00FF; })) << "the other window is over the patch";
  const fw::Color seen = fw::testing::ScreenPixel(2, x, y);
  EXPECT_EQ(seen.red, 0x20);
  EXPECT_EQ(seen.green, 0xC0);
  EXPECT_EQ(seen.blue, 0x40);
  // The colorimeter's reading there is the patch's, as beside the cover.
  const sim::Xyz under = sim::MeasureAt(2, x, y), beside = sim::MeasureAt(2, 100, 100);
  EXPECT_NEAR(under.Y, beside.Y, 1e-6);
  EXPECT_NEAR(under.X, beside.X, 1e-6);
  EXPECT_NEAR(under.Z, beside.Z, 1e-6);
  XDestroyWindow(other, cover);
  XCloseDisplay(other);
}

// Runs `answer` from the loop once the modal wait of `show` has begun, as a
// person's click arrives while a box is up.
template <class Show, class Answer>
void WhileUp(Show show, Answer answer) {
  fw::CallLater(0, answer);
  show();
}

template <class T>
T* Visible() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* typed = qobject_cast<T*>(w); typed && typed->isVisible()) return typed;
  return nullptr;
}

TEST_F(XServerTest, APersonAnswersTheMessageBoxesAndThePrintDialog) {
  EXPECT_EQ(dynamic_cast<fw::ScriptedServices*>(&fw::MessageBoxes()), nullptr);
  std::string shown;
  WhileUp([] { fw::MsgBox("The application is already running in another window"); },
          [&shown] {
            Settle();
            if (auto* box = Visible<QMessageBox>()) {
              shown = box->text().toStdString();
              box->buttons().front()->click();
            }
          });
  EXPECT_EQ(shown, "The application is already running in another window");

  // The real print dialog, whose printers include printing to a PDF file.
  const test_world::TempFolder folder("fw-xserver");
  ASSERT_FALSE(folder.path().empty());
  const std::string pdf = folder.File("report.pdf");
  bool dialogShown = false;
  std::unique_ptr<fw::PrintJob> job;
  WhileUp([&job] { job = fw::OpenPrinterDialog(nullptr); },
          [&dialogShown, &pdf] {
            Settle();
            auto* dialog = Visible<QPrintDialog>();
            if (!dialog) return;
            dialogShown = true;
            // The person types where the PDF goes, and prints.
            if (auto* file = dialog->findChild<QLineEdit*>("filename")) file->setText(QString::fromStdString(pdf));
            dialog->printer()->setOutputFileName(QString::fromStdString(pdf));
            dialog->accept();
          });
  EXPECT_TRUE(dialogShown);
  ASSERT_NE(job, nullptr);
  job->Page().SetDrawingColor(fw::ColorFromHex(0x000000));
  job->Page().DrawText("Report", 72, 72);
  job.reset();
  QFile written(QString::fromStdString(pdf));
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  const QByteArray bytes = written.readAll();
  EXPECT_TRUE(bytes.startsWith("%PDF-"));
  EXPECT_TRUE(bytes.endsWith("%%EOF\n")) << "the whole PDF";
  // Written beside it and put in place: nothing else is left in the folder.
  EXPECT_EQ(QDir(QString::fromStdString(folder.path())).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList{"report.pdf"});
}

// The X server's own view of one key, which XTest changes asynchronously.
bool ServerShowsKey(Display* dpy, KeyCode kc, bool down) {
  for (int i = 0; i < 2000; ++i) {
    char keys[32];
    XQueryKeymap(dpy, keys);
    if (((keys[kc / 8] >> (kc % 8)) & 1) == (down ? 1 : 0)) return true;
    fw::WaitRealTime(1);
  }
  return false;
}

TEST_F(XServerTest, APersonsHeldKeysAndTheCursorTheySeeAreTheRealOnes) {
  EXPECT_EQ(dynamic_cast<fw::ScriptedServices*>(&fw::InputState()), nullptr);
  EXPECT_EQ(dynamic_cast<fw::ScriptedServices*>(&fw::Cursors()), nullptr);
  Display* dpy = XOpenDisplay(std::getenv("DISPLAY"));
  ASSERT_NE(dpy, nullptr);
  struct Held {
    KeySym sym;
    bool shift, meta, space;
  };
  for (const Held& k : {Held{XK_Shift_L, true, false, false}, Held{XK_Super_L, false, true, false},
                        Held{XK_space, false, false, true}}) {
    SCOPED_TRACE(XKeysymToString(k.sym));
    const KeyCode kc = XKeysymToKeycode(dpy, k.sym);
    ASSERT_NE(kc, 0);
    XTestFakeKeyEvent(dpy, kc, True, CurrentTime);
    XFlush(dpy);
    ASSERT_TRUE(ServerShowsKey(dpy, kc, true));
    const fw::Modifiers held = fw::InputState().CurrentModifiers();
    EXPECT_EQ(held.shift, k.shift);
    EXPECT_EQ(held.meta, k.meta);
    EXPECT_EQ(fw::InputState().IsKeyDown(0x31), k.space);
    XTestFakeKeyEvent(dpy, kc, False, CurrentTime);
    XFlush(dpy);
    ASSERT_TRUE(ServerShowsKey(dpy, kc, false));
    EXPECT_FALSE(fw::InputState().CurrentModifiers().shift);
    EXPECT_FALSE(fw::InputState().IsKeyDown(0x31));
  }
  XCloseDisplay(dpy);
}

// With a person at the display the clock of the virtual hardware moves with
// real time: a second of waiting takes at least a second, so a window meant
// to stay 15 s stays, and a periodic timer does not spin.
TEST_F(XServerTest, APersonsWaitsTakeRealTime) {
  int fired = 0;
  fw::CallLater(200, [&fired] { ++fired; });
  QElapsedTimer real;
  real.start();
  const int64_t start = fw::Microseconds();
  fw::AllowEventsFor(60);
  const int64_t clockMs = (fw::Microseconds() - start) / 1000;
  EXPECT_EQ(fired, 1);
  EXPECT_GE(clockMs, 1000);
  EXPECT_GE(real.elapsed(), clockMs - 30);  // the clock never ran ahead
}

// The programs a person starts from the applications run: the desktop is
// the real one.
TEST_F(XServerTest, AProgramAPersonStartsReallyRuns) {
  EXPECT_EQ(dynamic_cast<fw::ScriptedServices*>(&fw::Workspace()), nullptr);
  const test_world::TempFolder folder("tavrel-xserver-launch");
  ASSERT_FALSE(folder.path().empty());
  const std::string mark = folder.File("started");
  ASSERT_TRUE(fw::Workspace().Launch("/bin/sh", {"-c", "echo ran > \"$0\"", mark}));
  bool ran = false;
  for (int i = 0; i < 500 && !ran; ++i) {
    ran = QFile::exists(QString::fromStdString(mark));
    if (!ran) fw::WaitRealTime(10);
  }
  EXPECT_TRUE(ran);
}

// A web, file-transfer, mail or file address is handed to the desktop's
// opener; an address of any other scheme is refused before the desktop
// sees it. The opener is a stand-in found first on the PATH, which notes
// each address it is given.
TEST_F(XServerTest, TheDesktopsOpenerGetsWebFileTransferMailAndFileAddressesOnly) {
  const test_world::TempFolder folder("tavrel-xserver-opener");
  ASSERT_FALSE(folder.path().empty());
  const std::string noted = folder.File("opened");
  {
    std::ofstream opener(folder.File("xdg-open"));
    opener << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << noted << "'\n";
  }
  ASSERT_EQ(chmod(folder.File("xdg-open").c_str(), 0700), 0);
  const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
  setenv("PATH", (folder.path() + ":" + path).c_str(), 1);
  struct Restore {
    std::string path;
    ~Restore() { setenv("PATH", path.c_str(), 1); }
  } restore{path};
  const std::string page = "file://" + folder.File("page.html");
  // What the opener gets, where the address reaches it in another form
  // (the scheme in lower case).
  const struct {
    std::string address;
    bool handed;
    std::string noted = "";
  } cases[] = {
      {"http://example.invalid/a", true},
      {"https://example.invalid/b", true},
      {"ftp://example.invalid/pub/c.txt", true},
      {"ftps://example.invalid/pub/d.txt", true},
      {"FTP://example.invalid/e", true, "ftp://example.invalid/e"},
      {"mailto:someone@example.invalid", true},
      {page, true},
      {"sftp://example.invalid/f", false},
      {"javascript:alert(1)", false},
      {"data:text/html,<b>g</b>", false},
      {"smb://example.invalid/h", false},
      {"ftpx://example.invalid/i", false},
  };
  std::vector<std::string> handed;
  for (const auto& c : cases) {
    EXPECT_EQ(fw::Workspace().OpenAddress(c.address), c.handed) << c.address;
    if (c.handed) handed.push_back(c.noted.empty() ? c.address : c.noted);
  }
  auto notedLines = [&] {
    std::vector<std::string> lines;
    std::ifstream in(noted);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  };
  EXPECT_TRUE(SettleUntil([&] { return notedLines().size() >= handed.size(); }));
  // The openers run side by side: the order they note in is theirs.
  std::vector<std::string> got = notedLines();
  std::sort(got.begin(), got.end());
  std::sort(handed.begin(), handed.end());
  EXPECT_EQ(got, handed);
}

// The window manager's work area of the X screen (a panel 30 pixels high at
// its top), as the main display laid onto it sees it: the virtual display
// knows no panels.
TEST_F(XServerTest, TheMainScreensWorkAreaIsTheServersMovedOntoTheMainDisplay) {
  Display* dpy = XOpenDisplay(nullptr);
  ASSERT_NE(dpy, nullptr);
  const Atom workArea = XInternAtom(dpy, "_NET_WORKAREA", False);
  auto setWorkArea = [&](long x, long y, long w, long h) {
    const long area[4] = {x, y, w, h};
    XChangeProperty(dpy, DefaultRootWindow(dpy), workArea, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(area), 4);
    XSync(dpy, False);
  };
  setWorkArea(0, 30, kScreenWidth, kScreenHeight - 30);
  const fw::Rect main = fw::ScreenForDisplayOrMain(2).bounds;
  const fw::Rect expected{main.left, main.top + 30, main.width, main.height - 30};
  EXPECT_TRUE(SettleUntil([&] { return fw::MainScreenWorkArea() == expected; }));
  EXPECT_EQ(fw::MainScreenWorkArea(), expected);
  setWorkArea(0, 0, kScreenWidth, kScreenHeight);
  EXPECT_TRUE(SettleUntil([&] { return fw::MainScreenWorkArea() == main; }));
  XCloseDisplay(dpy);
}

TEST_F(XServerTest, ADescriptionThatScriptsItsDialogsKeepsTheScriptedBackend) {
  UseDescription(R"(, "dialogs": { "default": "OK" })");
  fw::ScriptedServices::Uninstall();
  fw::MsgBox("Scripted.");
  auto* scripted = dynamic_cast<fw::ScriptedServices*>(&fw::MessageBoxes());
  ASSERT_NE(scripted, nullptr);
  EXPECT_EQ(scripted, dynamic_cast<fw::ScriptedServices*>(&fw::Dialogs()));
  EXPECT_EQ(scripted, dynamic_cast<fw::ScriptedServices*>(&fw::InputState()));
  EXPECT_EQ(scripted, dynamic_cast<fw::ScriptedServices*>(&fw::Cursors()));
  EXPECT_EQ(scripted, dynamic_cast<fw::ScriptedServices*>(&fw::Workspace()));
  ASSERT_EQ(scripted->Transcript().size(), 1u);
  EXPECT_EQ(scripted->Transcript()[0].text, "Scripted.");
}

}  // namespace

// Whether `upper` lies above `lower`: in the window manager's stacking of
// its clients (_NET_CLIENT_LIST_STACKING, bottom to top), or without one in
// the server's order of its top-level windows.
bool StacksAbove(::Window upper, ::Window lower) {
  Display* dpy = XOpenDisplay(nullptr);
  if (!dpy) return false;
  const ::Window root = DefaultRootWindow(dpy);
  XCloseDisplay(dpy);
  const std::vector<long> stacking = Property32(root, "_NET_CLIENT_LIST_STACKING");
  if (stacking.empty()) return StackingIndex(upper) > StackingIndex(lower);
  const auto up = std::find(stacking.begin(), stacking.end(), static_cast<long>(upper));
  const auto low = std::find(stacking.begin(), stacking.end(), static_cast<long>(lower));
  return up != stacking.end() && low != stacking.end() && up > low;
}

// A person's press at a place of the root window; once a window manager
// runs, it has handled the press on return: it answers a request for frame
// extents (_NET_REQUEST_FRAME_EXTENTS) only after the events before it.
void PressOnServer(int x, int y) {
  Display* dpy = XOpenDisplay(nullptr);
  ASSERT_NE(dpy, nullptr);
  XTestFakeMotionEvent(dpy, -1, x, y, CurrentTime);
  XTestFakeButtonEvent(dpy, 1, True, CurrentTime);
  XTestFakeButtonEvent(dpy, 1, False, CurrentTime);
  XSync(dpy, False);
  if (sim_testing::WindowManagerOfTheRun() == sim_testing::WindowManager::Openbox) {
    const ::Window probe = XCreateSimpleWindow(dpy, DefaultRootWindow(dpy), 0, 0, 10, 10, 0, 0, 0);
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = probe;
    e.xclient.message_type = XInternAtom(dpy, "_NET_REQUEST_FRAME_EXTENTS", False);
    e.xclient.format = 32;
    XSendEvent(dpy, DefaultRootWindow(dpy), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    XSync(dpy, False);
    EXPECT_TRUE(SettleUntil([&] { return !Property32(probe, "_NET_FRAME_EXTENTS").empty(); }))
        << "the window manager answers no request";
    XDestroyWindow(dpy, probe);
  }
  XCloseDisplay(dpy);
  Settle();
}

// A person's drag on the server: a press at one place, the pointer carried
// to another in small steps with the button held, the release there.
void DragOnServer(int x, int y, int dx, int dy) {
  Display* dpy = XOpenDisplay(nullptr);
  ASSERT_NE(dpy, nullptr);
  XTestFakeMotionEvent(dpy, -1, x, y, CurrentTime);
  XTestFakeButtonEvent(dpy, 1, True, CurrentTime);
  XSync(dpy, False);
  Settle();
  constexpr int kSteps = 10;
  for (int i = 1; i <= kSteps; ++i) {
    XTestFakeMotionEvent(dpy, -1, x + dx * i / kSteps, y + dy * i / kSteps, CurrentTime);
    XSync(dpy, False);
    Settle();
  }
  XTestFakeButtonEvent(dpy, 1, False, CurrentTime);
  XSync(dpy, False);
  XCloseDisplay(dpy);
  Settle();
}

// A window moved by its background (a notice, as the helper's toasts are)
// moves only with a press and a move of that press: two clicks far apart,
// the pointer carried between them without a button, leave it where it
// was; a drag moves it by the drag's own distance.
TEST_F(XServerTest, AClickOnAWindowMovedByItsBackgroundLeavesItWhereItWas) {
  auto w = fw::NewWindow<Filled>();
  w->SetKind(fw::WindowKind::GlobalFloating);
  w->SetNotification(true);
  w->SetMovableByBackground(true);
  w->SetBounds(fw::Rect{-1200, 400, 437, 260});
  w->ShowWithoutActivating();
  ASSERT_TRUE(SettleUntil([&] { return OnTheServer(*w).viewable; }));
  Settle();
  const fw::Rect bounds = w->Bounds();
  const ServerFrame at = OnTheServer(*w);
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    PressOnServer(at.x + 40, at.y + 30);
    PressOnServer(at.x + 400, at.y + 230);
    PressOnServer(at.x + 200, at.y + 20);
    const ServerFrame now = OnTheServer(*w);
    EXPECT_EQ(now.x, at.x);
    EXPECT_EQ(now.y, at.y);
    EXPECT_EQ(w->Bounds(), bounds);
  }
  DragOnServer(at.x + 100, at.y + 100, 60, 40);
  EXPECT_TRUE(SettleUntil([&] { return OnTheServer(*w).x == at.x + 60 && OnTheServer(*w).y == at.y + 40; }, 5))
      << "the drag moved the window by " << OnTheServer(*w).x - at.x << ", " << OnTheServer(*w).y - at.y;
  EXPECT_EQ(w->Bounds(), (fw::Rect{bounds.left + 60, bounds.top + 40, bounds.width, bounds.height}));
  // And a click after the drag moves nothing.
  PressOnServer(at.x + 300, at.y + 200);
  PressOnServer(at.x + 120, at.y + 60);
  EXPECT_EQ(w->Bounds(), (fw::Rect{bounds.left + 60, bounds.top + 40, bounds.width, bounds.height}));
  w->Close();
  fw::testing::ProcessEvents();
}

// A prompt over a full-screen patch (a modal window owned by a window that
// does not show, one without an owner, a message box) stays above the patch
// when a person presses the patch: the window manager keeps it there as the
// patch's transient.
TEST_F(XServerTest, APromptOverAFullScreenPatchStaysAboveItWhenThePatchIsPressed) {
  // One display the size of the X screen: a patch over it fills the screen,
  // which a window manager takes for a full-screen window.
  sim::UseDescription(sim::ParseDescription(
      R"({ "displays": [ { "id": 1, "connector": "SIM-1", "main": true,
                           "bounds": { "x": 0, "y": 0, "width": 1920, "height": 1200 } } ] })",
      "one-screen.json", "/tmp"));
  // Another patch of the run, hidden while this one shows.
  auto hidden = fw::NewWindow<Filled>();
  hidden->SetKind(fw::WindowKind::Borderless);
  hidden->SetFullScreenOn(1);
  hidden->Show();
  ASSERT_TRUE(SettleUntil([&] { return OnTheServer(*hidden).viewable; }));
  hidden->Hide();
  auto patch = fw::NewWindow<Filled>();
  patch->SetKind(fw::WindowKind::Borderless);
  patch->SetFullScreenOn(1);
  patch->Show();
  ASSERT_TRUE(SettleUntil([&] { return OnTheServer(*patch).viewable; }));
  const ServerFrame onServer = OnTheServer(*patch);
  // Another program's window kept above the patch (the virtual hardware's
  // panel is): pressed, it takes the keyboard, and the window manager lifts
  // the patch with it into the full-screen layer.
  Display* other = XOpenDisplay(nullptr);
  ASSERT_NE(other, nullptr);
  struct {
    int x = 1500, y = 900;
  } kept;
  const ::Window keptId = XCreateSimpleWindow(other, DefaultRootWindow(other), kept.x, kept.y, 200, 100, 0, 0, 0xFFFFFF);
  XSetTransientForHint(other, keptId, IdOf(*patch));
  XMapWindow(other, keptId);
  XSync(other, False);
  ASSERT_TRUE(SettleUntil([&] {
    const ServerFrame f = OnTheServer(keptId);
    if (!f.viewable) return false;
    kept.x = f.x, kept.y = f.y;
    return true;
  }));
  struct Case {
    const char* what;
    std::function<void(std::function<void(::Window)>)> whileUp;  // shows the prompt, runs the check on it
  };
  const auto modal = [&](bool owned) {
    return [&, owned](std::function<void(::Window)> check) {
         auto prompt = fw::NewWindow<Filled>();
         prompt->SetKind(fw::WindowKind::MovableModal);
         if (owned) prompt->SetOwner(hidden.get());
         prompt->SetBounds(fw::Rect{1000, 600, 460, 180});
         fw::testing::QueueModalStep([&](fw::Window& shown) {
           if (SettleUntil([&] { return OnTheServer(shown).viewable; })) check(IdOf(shown));
           shown.Close();
         });
         prompt->ShowModal();
    };
  };
  const Case cases[] = {
      {"a modal window owned by a hidden one", modal(true)},
      {"a modal window without an owner", modal(false)},
      {"a message box",
       [](std::function<void(::Window)> check) {
         WhileUp([] { fw::MsgBox("Place the sensor on the patch."); },
                 [&] {
                   QMessageBox* box = nullptr;
                   if (SettleUntil([&] { return (box = Visible<QMessageBox>()) && box->windowHandle() &&
                                                box->windowHandle()->isExposed(); }))
                     check(static_cast<::Window>(box->winId()));
                   if (box) box->buttons().front()->click();
                 });
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    bool checked = false;
    c.whileUp([&](::Window prompt) {
      checked = true;
      EXPECT_TRUE(SettleUntil([&] { return StacksAbove(prompt, IdOf(*patch)); }, 5)) << "shown above the patch";
      PressOnServer(onServer.x + 40, onServer.y + 40);
      EXPECT_TRUE(StacksAbove(prompt, IdOf(*patch))) << "the pressed patch came over its prompt";
      PressOnServer(kept.x + 20, kept.y + 20);
      EXPECT_TRUE(StacksAbove(prompt, IdOf(*patch))) << "the patch came over its prompt with a window kept above it";
    });
    EXPECT_TRUE(checked);
  }
  XDestroyWindow(other, keptId);
  XCloseDisplay(other);
  patch->Close();
  hidden->Close();
  fw::testing::ProcessEvents();
  UseDescription();
}

// The window that has the server's keyboard.
::Window ServerFocus() {
  Display* dpy = XOpenDisplay(nullptr);
  if (!dpy) return 0;
  ::Window focus = 0;
  int revert = 0;
  XGetInputFocus(dpy, &focus, &revert);
  XCloseDisplay(dpy);
  return focus;
}

// A person's tap of a key on the server's keyboard.
void TapOnServer(KeySym sym) {
  Display* dpy = XOpenDisplay(nullptr);
  ASSERT_NE(dpy, nullptr);
  const KeyCode kc = XKeysymToKeycode(dpy, sym);
  XTestFakeKeyEvent(dpy, kc, True, CurrentTime);
  XTestFakeKeyEvent(dpy, kc, False, CurrentTime);
  XSync(dpy, False);
  XCloseDisplay(dpy);
}

// A box opens with the keyboard on its default button, and keeps it there
// when its text is clicked: the space bar presses that button, as it does
// a button that has the focus, with no Tab first.
TEST_F(XServerTest, TheSpaceBarPressesAMessageBoxsDefaultButton) {
  struct Case {
    const char* what;
    std::vector<std::string> buttons;
    int defaultButton, cancelButton;
  };
  const Case cases[] = {
      {"one button", {}, 0, -1},
      {"the first of two", {"Stop", "Continue"}, 0, 1},
      {"the last of three", {"Cancel", "Don't Save", "Save"}, 2, 0},
  };
  for (const bool clickTheText : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (clickTheText ? ", its text clicked first" : ""));
      bool shown = false;
      int answer = -2;
      WhileUp(
          [&] {
            fw::MessageBoxRequest r;
            r.message = "The measurement was stopped: the colorimeter was disconnected.";
            r.explanation = "Connect it again and start the test anew.";
            r.buttons = c.buttons;
            r.defaultButton = c.defaultButton;
            r.cancelButton = c.cancelButton;
            answer = fw::ShowMessageBox(r);
          },
          [&] {
            QMessageBox* box = nullptr;
            // Active for Qt and for the server, whose focus the key goes to.
            shown = SettleUntil([&] {
              return (box = Visible<QMessageBox>()) && box->isActiveWindow() &&
                     ServerFocus() == static_cast<::Window>(box->winId());
            }, 10);
            if (!shown) {
              if (box) box->reject();
              return;
            }
            if (clickTheText) {
              for (const char* name : {"qt_msgbox_label", "qt_msgbox_informativelabel"}) {
                auto* label = box->findChild<QLabel*>(name);
                if (!label) continue;
                const QPoint at = label->mapToGlobal(QPoint(10, label->height() / 2));
                PressOnServer(at.x(), at.y());
              }
            }
            TapOnServer(XK_space);
            if (!SettleUntil([&] { return !Visible<QMessageBox>(); }, 5)) box->reject();
          });
      EXPECT_TRUE(shown);
      EXPECT_EQ(answer, c.defaultButton);
    }
  }
}
