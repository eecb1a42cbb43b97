// Windows: the build and open order, implicit instances, modal showing,
// closing from the window's own handler, placement on displays and full
// screen, painting and drawing, and bad input.
#include <gtest/gtest.h>

#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <memory>
#include <string>
#include <vector>

#include "fw/application.h"
#include "fw/canvas.h"
#include "fw/controls.h"
#include "fw/events.h"
#include "fw/graphics.h"
#include "fw/picture.h"
#include "fw/screens.h"
#include "fw/thread.h"
#include "fw/ui_testing.h"
#include "fw/window.h"
#include "sim/sim.h"
#include "ui_env.h"
#include "test_world/temp_path.h"

namespace {

using fw::testing::ProcessEvents;
using ui_env::kMain;
using ui_env::kSecond;

std::vector<std::string>& Log() {
  static std::vector<std::string> log;
  return log;
}

// A window that logs its build and its openings.
class Ordered : public fw::Window {
 public:
  Ordered() {
    Log().push_back("settings");
    SetTitle("Ordered");
    auto& first = Add<fw::CheckBox>("first", 10, 10, 100, 20);
    first.onOpening = [] { Log().push_back("first opening"); };
    first.onAction = [] { Log().push_back("first action"); };
    first.SetValue(true);  // building runs no handler
    auto& list = Add<fw::PopupMenu>("list", 10, 40, 100, 20);
    list.onOpening = [] { Log().push_back("list opening"); };
    list.onChange = [] { Log().push_back("list change"); };
    list.AddRows("a\rb");
    list.SetListIndex(1);
    Log().push_back("controls built");
  }

 protected:
  void AddMenuHandlers() override {
    Log().push_back("menu handlers");
    AddMenuHandler("item", [] { return true; });
  }
  void Event_Opening() override {
    Log().push_back("window opening");
    Find<fw::PopupMenu>("list")->SetListIndex(0);  // handlers run from the openings on
  }
};

class WindowTest : public ui_env::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    Log().clear();
  }
};

TEST_F(WindowTest, BuildsSettingsThenControlsThenMenuHandlersThenOpeningsWithoutRunningHandlersWhileBuilding) {
  auto w = fw::NewWindow<Ordered>();
  EXPECT_EQ(Log(), (std::vector<std::string>{"settings", "controls built", "menu handlers", "first opening",
                                             "list opening", "window opening", "list change"}));
  EXPECT_TRUE(w->HasMenuHandler("item"));
  EXPECT_FALSE(w->Visible());  // windows start hidden unless their settings show them
  EXPECT_EQ(w->ControlAt(0)->Name(), "first");
  EXPECT_EQ(w->ControlAt(1)->Name(), "list");
  EXPECT_EQ(w->ControlAt(2), nullptr);
}

class Single : public fw::Window {
 public:
  Single() { ++made; }
  static int made;

 protected:
  void Event_Opening() override { ++opened; }

 public:
  int opened = 0;
};
int Single::made = 0;

TEST_F(WindowTest, AnImplicitInstanceIsMadeHiddenOnceAndAgainAfterItClosed) {
  Single::made = 0;
  auto a = fw::ImplicitInstance<Single>();
  auto b = fw::ImplicitInstance<Single>();
  EXPECT_EQ(a, b);
  EXPECT_EQ(Single::made, 1);
  EXPECT_EQ(a->opened, 1);
  EXPECT_FALSE(a->Visible());
  a->Close();
  ProcessEvents();
  auto c = fw::ImplicitInstance<Single>();
  EXPECT_NE(c, a);
  EXPECT_EQ(Single::made, 2);
}

// A dialog whose OK button records the answer and hides the window.
class Question : public fw::Window {
 public:
  Question() {
    SetKind(fw::WindowKind::MovableModal);
    SetTitle("Question");
    SetBounds({100, 100, 300, 120});
    auto& ok = Add<fw::PushButton>("OK", 200, 80, 80, 24);
    ok.SetCaption("OK");
    ok.SetDefault(true);
    ok.onAction = [this] {
      Hide();
      answer = 1;  // recorded in the same handler, after the hide
    };
    auto& cancel = Add<fw::PushButton>("Cancel", 110, 80, 80, 24);
    cancel.SetCaption("Cancel");
    cancel.SetCancel(true);
    cancel.onAction = [this] {
      answer = 2;
      Close();
    };
  }
  int answer = 0;
};

TEST_F(WindowTest, ShowModalReturnsWhenTheWindowIsHiddenWithTheAnswerRecorded) {
  auto q = fw::NewWindow<Question>();
  bool wasModal = false;
  fw::testing::QueueModalStep([&](fw::Window& w) {
    wasModal = w.IsModal() && w.Visible();
    fw::testing::Click(*w.FindControl("OK"));
  });
  q->ShowModal();
  EXPECT_TRUE(wasModal);
  EXPECT_EQ(q->answer, 1);
  EXPECT_FALSE(q->Visible());
  EXPECT_FALSE(q->IsModal());

  // Again, answered with the keyboard: Escape presses the cancel button,
  // which closes the window from its own handler.
  fw::testing::QueueModalStep([](fw::Window& w) { fw::testing::PressKey(w, "\x1b"); });
  q->ShowModal();
  EXPECT_EQ(q->answer, 2);
  EXPECT_TRUE(q->IsClosed());
}

// ShowModal inside a Thread: the thread waits, the main loop goes on.
class AskingThread : public fw::Thread {
 public:
  explicit AskingThread(std::shared_ptr<Question> q) : q_(std::move(q)) {}
  int answer = -1;

 protected:
  void Event_Run() override {
    q_->ShowModal();
    answer = q_->answer;
  }

 private:
  std::shared_ptr<Question> q_;
};

TEST_F(WindowTest, ShowModalInsideAThreadYieldsToTheMainLoop) {
  auto q = fw::NewWindow<Question>();
  int passes = 0;
  fw::testing::QueueModalStep([&](fw::Window& w) {
    // The main loop still runs deferred calls while the thread waits.
    fw::CallLater(0, [&passes] { ++passes; });
    fw::CallLater(5, [&w] { fw::testing::Click(*w.FindControl("OK")); });
  });
  AskingThread thread(q);
  thread.Run();
  fw::AllowEventsFor(30);
  EXPECT_EQ(thread.GetState(), fw::Thread::State::NotRunning);
  EXPECT_EQ(thread.answer, 1);
  EXPECT_EQ(passes, 1);
}

TEST_F(WindowTest, AModalWindowWithoutAScriptedStepDoesNotBlockTheTest) {
  auto q = fw::NewWindow<Question>();
  q->ShowModal();
  EXPECT_EQ(fw::testing::TakeModalErrors().size(), 1u);
  EXPECT_EQ(q->answer, 0);
}

class SelfClosing : public fw::Window {
 public:
  SelfClosing() {
    auto& b = Add<fw::PushButton>("close", 10, 10, 80, 24);
    b.onAction = [this] {
      Close();
      // The window and its controls are still there for the rest of the handler.
      stillThere = FindControl("close") != nullptr && native() != nullptr;
      Find<fw::PushButton>("close")->SetCaption("closed");
    };
  }
  void Event_Closing() override { ++closings; }
  bool stillThere = false;
  int closings = 0;
};

TEST_F(WindowTest, CloseFromTheWindowsOwnHandlerDeletesItsWidgetsAfterTheHandler) {
  auto w = fw::NewWindow<SelfClosing>();
  w->Show();
  ProcessEvents();
  std::weak_ptr<SelfClosing> weak = w;
  fw::testing::Click(*w->FindControl("close"));
  EXPECT_TRUE(w->stillThere);
  EXPECT_TRUE(w->IsClosed());
  EXPECT_EQ(w->closings, 1);
  ProcessEvents();
  EXPECT_EQ(w->native(), nullptr);  // deleted once the handler was over
  EXPECT_EQ(w->FindControl("close")->native(), nullptr);
  w->Show();  // a closed window ignores showing
  EXPECT_FALSE(w->Visible());
  w.reset();
  EXPECT_TRUE(weak.expired());  // the framework let go of it
}

class Blank : public fw::Window {};

TEST_F(WindowTest, AWindowOnTheSecondDisplayLiesAtItsBoundsOnItsScreen) {
  auto w = fw::NewWindow<Blank>();
  fw::Screen second = fw::ScreenAt(fw::ScreenIndexForDisplay(kSecond));
  w->SetBounds({second.bounds.left + 100, second.bounds.top + 50, 400, 300});
  w->Show();
  ProcessEvents();
  auto* top = static_cast<QWidget*>(w->native());
  EXPECT_EQ(top->geometry(), QRect(-924, 50, 400, 300));
  EXPECT_EQ(top->screen()->name().toStdString(), "SIM-2");
  EXPECT_EQ(w->DisplayID(), kSecond);
  EXPECT_EQ(w->ScaleFactor(), 2.0);
  fw::Picture cache = w->BitmapForCaching(10, 20);
  EXPECT_EQ(cache.Width(), 20);
  EXPECT_EQ(cache.Height(), 40);
  EXPECT_EQ(cache.ScaleFactor(), 2.0);
}

TEST_F(WindowTest, FullScreenOnAChosenDisplayTakesItsBoundsFramelessAndComesBack) {
  auto w = fw::NewWindow<Blank>();
  w->SetBounds({50, 60, 300, 200});
  w->Show();
  w->SetFullScreenOn(kSecond);
  ProcessEvents();
  auto* top = static_cast<QWidget*>(w->native());
  EXPECT_TRUE(w->FullScreen());
  EXPECT_EQ(w->Bounds(), (fw::Rect{-1024, 0, 1024, 768}));
  EXPECT_EQ(top->geometry(), QRect(-1024, 0, 1024, 768));
  EXPECT_TRUE(top->windowFlags() & Qt::FramelessWindowHint);
  EXPECT_TRUE(w->Visible());

  w->SetFullScreen(false);
  ProcessEvents();
  EXPECT_FALSE(w->FullScreen());
  EXPECT_EQ(w->Bounds(), (fw::Rect{50, 60, 300, 200}));
  EXPECT_FALSE(top->windowFlags() & Qt::FramelessWindowHint);

  // Full screen where the window stands: the display under its centre.
  w->SetBounds({-600, 100, 200, 100});
  w->SetFullScreen(true);
  EXPECT_EQ(w->Bounds(), (fw::Rect{-1024, 0, 1024, 768}));
}

TEST_F(WindowTest, ADisplayThatIsGoneFallsBackToTheMainDisplay) {
  auto w = fw::NewWindow<Blank>();
  w->SetFullScreenOn(77);
  EXPECT_EQ(w->Bounds(), (fw::Rect{0, 0, 800, 600}));
  ASSERT_TRUE(sim::RemoveDisplay(kSecond));
  ProcessEvents();
  EXPECT_EQ(fw::ScreenCount(), 1);
  w->SetFullScreenOn(kSecond);
  EXPECT_EQ(w->Bounds(), (fw::Rect{0, 0, 800, 600}));
  EXPECT_EQ(w->DisplayID(), kMain);
}

// A window that logs its size events.
class SizeLogged : public fw::Window {
 protected:
  void Event_Resized() override { Log().push_back("resized " + std::to_string(Width()) + "x" + std::to_string(Height())); }
  void Event_Maximize() override { Log().push_back("maximize"); }
  void Event_Minimize() override { Log().push_back("minimize"); }
  void Event_Restore() override { Log().push_back("restore"); }
};

TEST_F(WindowTest, EachZoomInAndOutRaisesMaximizeBeforeItsResized) {
  auto w = fw::NewWindow<SizeLogged>();
  w->SetBounds({50, 60, 300, 200});
  w->Show();
  ProcessEvents();
  // Minimising and coming back is no zoom.
  w->Minimize();
  ProcessEvents();
  w->Restore();
  ProcessEvents();
  EXPECT_EQ(Log(), (std::vector<std::string>{"minimize", "restore"}));
  Log().clear();
  fw::testing::ResizeAsUser(*w, 320, 210);
  EXPECT_EQ(w->Bounds(), (fw::Rect{50, 60, 320, 210}));
  fw::testing::ZoomAsUser(*w);
  EXPECT_EQ(w->Bounds(), (fw::Rect{0, 0, 800, 600}));
  fw::testing::ZoomAsUser(*w);
  EXPECT_EQ(w->Bounds(), (fw::Rect{50, 60, 320, 210}));
  EXPECT_EQ(Log(), (std::vector<std::string>{"resized 320x210", "maximize", "resized 800x600", "maximize",
                                             "resized 320x210"}));
  // The program sizing a zoomed window is no zoom of the user's: no Maximize.
  fw::testing::ZoomAsUser(*w);
  Log().clear();
  w->SetWidth(500);
  ProcessEvents();
  EXPECT_EQ(Log(), std::vector<std::string>{"resized 500x600"});
}

TEST_F(WindowTest, NegativeSizesAreRefusedAndChangeNothing) {
  auto w = fw::NewWindow<Blank>();
  w->SetBounds({10, 20, 300, 200});
  EXPECT_THROW(w->SetWidth(-1), fw::InvalidArgumentException);
  EXPECT_THROW(w->SetBounds({0, 0, 10, -5}), fw::InvalidArgumentException);
  EXPECT_THROW(w->Add<fw::Label>("bad", 0, 0, -3, 10), fw::InvalidArgumentException);
  EXPECT_THROW(w->BitmapForCaching(-1, 4), fw::InvalidArgumentException);
  EXPECT_EQ(w->Bounds(), (fw::Rect{10, 20, 300, 200}));
  EXPECT_EQ(w->ControlCount(), 0);
}

class Thrower : public fw::Window {
 public:
  Thrower() {
    auto& b = Add<fw::PushButton>("boom", 10, 10, 80, 24);
    b.onAction = [this] {
      ++presses;
      throw fw::NilObjectException("boom handler");
    };
  }
  int presses = 0;
};

TEST_F(WindowTest, AThrowingHandlerIsReportedAndTheWindowStaysUsable) {
  auto w = fw::NewWindow<Thrower>();
  w->Show();
  ProcessEvents();
  fw::testing::Click(*w->FindControl("boom"));
  EXPECT_EQ(Exceptions(), std::vector<std::string>{"boom handler"});
  fw::testing::Click(*w->FindControl("boom"));
  EXPECT_EQ(w->presses, 2);
  EXPECT_EQ(Exceptions().size(), 1u);
  EXPECT_TRUE(w->Visible());
}

// Paints record their order; the canvas asks for DoEvents inside its paint.
class Painted : public fw::Window {
 public:
  Painted() {
    SetBounds({20, 20, 200, 100});
    SetHasBackgroundColor(true);
    SetBackgroundColor(fw::RGB(10, 20, 30));
    auto& c = Add<fw::Canvas>("canvas", 100, 0, 100, 100);
    c.onPaint = [this](fw::Graphics& g, const std::vector<fw::Rect>&) {
      Log().push_back("canvas paint");
      g.SetDrawingColor(fw::RGB(200, 0, 0));
      g.FillRectangle(0, 0, g.Width(), g.Height());
      inPaintWhenEventsRan = false;
      fw::CallLater(0, [this] { Log().push_back("deferred call"); });
      fw::DoEvents();  // runs after the paint, not inside it
      Log().push_back("canvas paint end");
    };
  }
  bool inPaintWhenEventsRan = false;

 protected:
  void Event_Paint(fw::Graphics& g, const std::vector<fw::Rect>&) override {
    Log().push_back("window paint");
    g.SetDrawingColor(fw::RGB(0, 0, 250));
    g.FillRectangle(0, 0, 50, 50);
  }
};

TEST_F(WindowTest, PaintComesFirstAndDoEventsInsideAPaintRunsRightAfterIt) {
  auto w = fw::NewWindow<Painted>();
  w->Show();
  ProcessEvents();
  Log().clear();
  w->Refresh(true);
  ASSERT_GE(Log().size(), 3u);
  EXPECT_EQ(Log()[0], "window paint");
  EXPECT_EQ(Log()[1], "canvas paint");
  EXPECT_EQ(Log()[2], "canvas paint end");  // the deferred call did not run inside the paint
  ProcessEvents();
  EXPECT_NE(std::find(Log().begin(), Log().end(), "deferred call"), Log().end());
  EXPECT_EQ(fw::testing::PixelAt(*w, 10, 10), fw::RGB(0, 0, 250));   // Paint
  EXPECT_EQ(fw::testing::PixelAt(*w, 70, 70), fw::RGB(10, 20, 30));  // background
  EXPECT_EQ(fw::testing::PixelAt(*w, 150, 50), fw::RGB(200, 0, 0));  // the canvas over it
  const test_world::TempPath grab("fw-painted.png");
  EXPECT_TRUE(fw::testing::GrabToPNG(*w, grab));
}

TEST_F(WindowTest, DrawIntoRendersAHiddenWindowIntoAPicture) {
  auto w = fw::NewWindow<Painted>();
  ASSERT_FALSE(w->Visible());
  fw::Picture p(200, 100, 32);
  w->DrawInto(p.GetGraphics(), 0, 0);
  EXPECT_EQ(p.Pixel(10, 10), fw::RGB(0, 0, 250));
  EXPECT_EQ(p.Pixel(70, 70), fw::RGB(10, 20, 30));
  EXPECT_EQ(p.Pixel(150, 50), fw::RGB(200, 0, 0));
  ProcessEvents();
}

TEST_F(WindowTest, TheBackdropLiesOverTheBackgroundAndUnderPaintAndControls) {
  auto w = fw::NewWindow<Painted>();
  fw::Picture back(180, 80, 32);
  back.GetGraphics().SetDrawingColor(fw::RGB(0, 160, 0));
  back.GetGraphics().FillRectangle(0, 0, 180, 80);
  w->SetBackdrop(back);
  EXPECT_TRUE(static_cast<bool>(w->Backdrop()));
  EXPECT_EQ(fw::testing::PixelAt(*w, 10, 10), fw::RGB(0, 0, 250));   // Paint over it
  EXPECT_EQ(fw::testing::PixelAt(*w, 70, 70), fw::RGB(0, 160, 0));   // the backdrop
  EXPECT_EQ(fw::testing::PixelAt(*w, 190, 90), fw::RGB(200, 0, 0));  // the canvas over it
  EXPECT_EQ(fw::testing::PixelAt(*w, 60, 90), fw::RGB(10, 20, 30));  // background beyond the picture
  w->SetBackdrop(fw::Picture());
  EXPECT_EQ(fw::testing::PixelAt(*w, 70, 70), fw::RGB(10, 20, 30));
  ProcessEvents();
}

}  // namespace

namespace {

// Default and cancel buttons on the keyboard: the first enabled button of
// each kind, in inventory order, after the window's own KeyDown.
class Keys : public fw::Window {
 public:
  Keys() {
    for (const char* name : {"disabledDefault", "default", "secondDefault", "cancel"}) {
      auto& b = Add<fw::PushButton>(name, 10, 10, 80, 24);
      b.onAction = [this, name] { pressed.push_back(name); };
    }
    Find<fw::PushButton>("disabledDefault")->SetDefault(true);
    Find<fw::PushButton>("disabledDefault")->SetEnabled(false);
    Find<fw::PushButton>("default")->SetDefault(true);
    Find<fw::PushButton>("secondDefault")->SetDefault(true);
    Find<fw::PushButton>("cancel")->SetCancel(true);
  }
  bool takeKeys = false;
  std::vector<std::string> pressed;

 protected:
  bool Event_KeyDown(const std::string&) override { return takeKeys; }
};

struct KeyCase {
  const char* name;
  std::string key;
  bool windowTakesKeys;
  bool cancelDisabled;
  std::vector<std::string> pressed;
};

void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class KeyTest : public ui_env::UiTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeyTest, PressesTheButtonItsRuleSays) {
  const KeyCase& c = GetParam();
  auto w = fw::NewWindow<Keys>();
  w->takeKeys = c.windowTakesKeys;
  w->Find<fw::PushButton>("cancel")->SetEnabled(!c.cancelDisabled);
  w->Show();
  ProcessEvents();
  fw::testing::PressKey(*w, c.key);
  EXPECT_EQ(w->pressed, c.pressed);
}

INSTANTIATE_TEST_SUITE_P(
    DefaultAndCancel, KeyTest,
    ::testing::Values(KeyCase{"Return", "\r", false, false, {"default"}},
                      KeyCase{"Enter", "\x03", false, false, {"default"}},
                      KeyCase{"Escape", "\x1b", false, false, {"cancel"}},
                      KeyCase{"EscapeWithTheCancelButtonDisabled", "\x1b", false, true, {}},
                      KeyCase{"OtherKey", "x", false, false, {}},
                      KeyCase{"TakenByTheWindow", "\r", true, false, {}}),
    [](const auto& info) { return std::string(info.param.name); });

class Closable : public fw::Window {
 public:
  bool refuse = true;
  std::vector<std::string> log;

 protected:
  bool Event_CancelClosing(bool quitting) override {
    log.push_back(quitting ? "cancel? quitting" : "cancel? user");
    return refuse;
  }
  void Event_Closing() override { log.push_back("closing"); }
};

TEST_F(WindowTest, TheUsersCloseAsksCancelClosingFirst) {
  auto w = fw::NewWindow<Closable>();
  w->Show();
  ProcessEvents();
  auto* top = static_cast<QWidget*>(w->native());
  top->close();  // as the close button does
  EXPECT_TRUE(w->Visible());
  w->refuse = false;
  top->close();
  EXPECT_TRUE(w->IsClosed());
  w->Close();  // again: nothing more
  EXPECT_EQ(w->log, (std::vector<std::string>{"cancel? user", "cancel? user", "closing"}));
}

// The user's close (close box, Alt+F4) of a modal dialog is its Cancel:
// the waiting caller hears the cancel button's answer. A window that is not
// modal, or has no cancel button to press, only closes.
struct UsersCloseCase {
  const char* name;
  fw::WindowKind kind;
  bool modal;           // shown with ShowModal (else with Show)
  bool cancelEnabled;   // the cancel button can be pressed
  bool cancelOnlyHides; // its Cancel hides the dialog for another showing
  int answer;           // what the window recorded
  bool closed;          // closed afterwards (else hidden)
};

void PrintTo(const UsersCloseCase& c, std::ostream* os) { *os << c.name; }

class UsersCloseOfADialog : public WindowTest, public ::testing::WithParamInterface<UsersCloseCase> {};

TEST_P(UsersCloseOfADialog, AnswersAsItsCancelButton) {
  const UsersCloseCase& c = GetParam();
  auto q = fw::NewWindow<Question>();
  q->SetKind(c.kind);
  auto* cancel = q->Find<fw::PushButton>("Cancel");
  cancel->SetEnabled(c.cancelEnabled);
  if (c.cancelOnlyHides) {
    cancel->onAction = [&q] {
      q->answer = 2;
      q->Hide();
    };
  }
  bool wasVisible = false;
  if (c.modal) {
    fw::testing::QueueModalStep([&](fw::Window& w) {
      wasVisible = w.Visible();
      fw::testing::CloseAsUser(w);
    });
    q->ShowModal();  // returns: the close ended the wait
  } else {
    q->Show();
    ProcessEvents();
    wasVisible = q->Visible();
    fw::testing::CloseAsUser(*q);
  }
  EXPECT_TRUE(wasVisible);
  EXPECT_EQ(q->answer, c.answer);
  EXPECT_EQ(q->IsClosed(), c.closed);
  EXPECT_FALSE(q->Visible());
  EXPECT_FALSE(q->IsModal());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UsersCloseOfADialog,
    ::testing::Values(
        UsersCloseCase{"AModalDialogCancels", fw::WindowKind::MovableModal, true, true, false, 2, true},
        UsersCloseCase{"ADocumentShownModallyCancels", fw::WindowKind::Document, true, true, false, 2, true},
        UsersCloseCase{"AModalKindShownAloneCancels", fw::WindowKind::PlainBox, false, true, false, 2, true},
        UsersCloseCase{"ACancelThatHidesLeavesItOpen", fw::WindowKind::MovableModal, true, true, true, 2, false},
        UsersCloseCase{"ADisabledCancelIsNotPressed", fw::WindowKind::MovableModal, true, false, false, 0, true},
        UsersCloseCase{"ADocumentWindowOnlyCloses", fw::WindowKind::Document, false, true, false, 0, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// A notification's window: frameless above every window, shown without
// taking activation, moved by a drag on its background.
class Notice : public fw::Window {
 public:
  Notice() {
    SetKind(fw::WindowKind::GlobalFloating);
    SetMovableByBackground(true);
    SetBounds({500, 40, 200, 100});
    button = &Add<fw::PushButton>("button", 150, 60, 40, 30);
  }
  fw::PushButton* button;
};

TEST_F(WindowTest, AGlobalFloatingWindowShowsAboveOthersWithoutActivationAndMovesByItsBackground) {
  auto other = fw::NewWindow<Blank>();
  other->Show();
  ProcessEvents();
  ASSERT_TRUE(other->Active());
  auto w = fw::NewWindow<Notice>();
  w->ShowWithoutActivating();
  ProcessEvents();
  auto* top = static_cast<QWidget*>(w->native());
  EXPECT_TRUE(top->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_TRUE(top->windowFlags() & Qt::FramelessWindowHint);
  EXPECT_TRUE(w->Visible());
  EXPECT_FALSE(w->Active());
  EXPECT_TRUE(other->Active());

  // A drag on the background moves it; the pointer stays over the same
  // point of the window, and the click made it the active window.
  fw::testing::MousePress(*w, 20, 20);
  fw::testing::MoveMouse(*w, 50, 10);
  fw::testing::MouseRelease(*w, 20, 20);
  ProcessEvents();
  EXPECT_EQ(w->Bounds(), (fw::Rect{530, 30, 200, 100}));
  EXPECT_TRUE(w->Active());

  // A press on a control is the control's, not a move.
  fw::testing::MousePress(*w->button, 5, 5);
  fw::testing::MouseMoveTo(*w->button, 25, 15);
  fw::testing::MouseRelease(*w->button, 25, 15);
  EXPECT_EQ(w->Bounds(), (fw::Rect{530, 30, 200, 100}));

  // Without the setting a press on the background moves nothing.
  w->SetMovableByBackground(false);
  fw::testing::MousePress(*w, 20, 20);
  fw::testing::MoveMouse(*w, 50, 10);
  fw::testing::MouseRelease(*w, 50, 10);
  EXPECT_EQ(w->Bounds(), (fw::Rect{530, 30, 200, 100}));
}

TEST_F(WindowTest, ATitledGlobalFloatingWindowStaysOnTopWithItsTitleBarAndOnlyTheButtonsItKeeps) {
  auto document = fw::NewWindow<Blank>();
  document->Show();
  auto w = fw::NewWindow<Blank>();
  w->SetKind(fw::WindowKind::GlobalFloatingTitled);
  w->SetTitleBarButtons(true, false, false, false);
  w->SetTitle("Above all");
  w->Show();
  document->Show();  // raised last, still below
  ProcessEvents();
  auto* top = static_cast<QWidget*>(w->native());
  EXPECT_TRUE(top->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_FALSE(top->windowFlags() & Qt::FramelessWindowHint);
  EXPECT_TRUE(top->windowFlags() & Qt::WindowTitleHint);
  EXPECT_TRUE(top->windowFlags() & Qt::WindowCloseButtonHint);
  EXPECT_FALSE(top->windowFlags() & Qt::WindowMinimizeButtonHint);
  EXPECT_EQ(top->windowTitle().toStdString(), "Above all");
  EXPECT_EQ(fw::Application::Current()->FrontWindow(), w.get());
}

}  // namespace

// Records the presses that reach the window's MouseDown.
class PressLogged : public fw::Window {
 public:
  std::vector<std::pair<int, int>> presses;
  bool use = true;

 protected:
  bool Event_MouseDown(int x, int y) override {
    presses.emplace_back(x, y);
    return use;
  }
};

TEST_F(WindowTest, MouseDownSeesPressesOnTheBackgroundAndOnDisabledControlsOnly) {
  auto w = fw::NewWindow<PressLogged>();
  w->SetBounds({100, 100, 400, 300});
  // A disabled button inside a canvas, and an enabled one.
  auto& canvas = w->Add<fw::Canvas>("canvas", 0, 0, 400, 200);
  auto& disabled = w->Add<fw::PushButton>("disabled", 20, 30, 100, 24);
  disabled.SetParent(&canvas);
  disabled.SetEnabled(false);
  int pressed = 0;
  auto& enabled = w->Add<fw::PushButton>("enabled", 200, 250, 100, 24);
  enabled.onAction = [&] { ++pressed; };
  w->Show();
  ProcessEvents();
  fw::testing::MousePress(*w, 25, 35);  // on the disabled button
  fw::testing::MouseRelease(*w, 25, 35);
  fw::testing::MousePress(*w, 50, 250);  // on the background
  fw::testing::MouseRelease(*w, 50, 250);
  fw::testing::Click(enabled);
  EXPECT_EQ(w->presses, (std::vector<std::pair<int, int>>{{25, 35}, {50, 250}}));
  EXPECT_EQ(pressed, 1);
}

namespace {

// An owned window is the window system's transient of its owner, and stays
// in front of it in fw's stacking when the owner is shown again; the link
// does not keep a closed owner.
TEST_F(WindowTest, AnOwnedWindowStaysInFrontOfItsOwner) {
  auto owner = fw::NewWindow<fw::Window>();
  owner->SetKind(fw::WindowKind::Borderless);
  auto owned = fw::NewWindow<fw::Window>();
  owned->SetKind(fw::WindowKind::Borderless);
  auto other = fw::NewWindow<fw::Window>();
  other->SetKind(fw::WindowKind::Borderless);
  owned->SetOwner(owner.get());
  EXPECT_EQ(owned->Owner(), owner.get());
  owner->Show();
  owned->Show();
  other->Show();
  ProcessEvents();
  auto* handle = static_cast<QWidget*>(owned->native())->windowHandle();
  ASSERT_NE(handle, nullptr);
  EXPECT_EQ(handle->transientParent(), static_cast<QWidget*>(owner->native())->windowHandle());
  // The owner to the front: the owned window comes along, in front of it.
  owner->Show();
  fw::Application* app = fw::Application::Current();
  EXPECT_EQ(app->WindowAt(0), owned.get());
  EXPECT_EQ(app->WindowAt(1), owner.get());
  EXPECT_EQ(app->WindowAt(2), other.get());
  // A window that is not owned is not moved.
  other->Show();
  EXPECT_EQ(app->WindowAt(0), other.get());
  owner->Close();
  ProcessEvents();
  EXPECT_EQ(owned->Owner(), nullptr);
  owned->SetOwner(owned.get());  // a window cannot own itself
  EXPECT_EQ(owned->Owner(), nullptr);
}

}  // namespace
