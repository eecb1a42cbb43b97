// The control panel on a private X server (Qt's xcb platform on Xvfb, also
// under a window manager), on two-displays.json laid onto one screen: it
// moves clear of the controls of the windows a program shows for a person
// (a prompt, the analysis main window), folds to its strip over a
// full-screen patch until a person opens it, folds to a strip where no
// place is clear and opens again once one is, stays where a person moved
// it, shows a removed display's row whole, and keeps the keyboard while
// another program shows its patches; on three-displays.json it keeps clear
// of the main window's Help link.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionViewItem>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "fw/canvas.h"
#include "fw/controls.h"
#include "fw/events.h"
#include "fw/graphics.h"
#include "fw/picture.h"
#include "fw/screens.h"
#include "fw/ui_testing.h"
#include "fw/window.h"
#include "fw/xvfb.h"
#include "sim/sim.h"
#include "sim_testing/program.h"
#include "sim_testing/sandbox.h"
#include "server_look.h"
#include "simpanel/SimPanel.h"

// Xlib last: its macros (None, Status, Bool) clash with the headers above.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace {

// Large enough for the 2560 × 1440 display laid onto it whole.
constexpr int kScreenWidth = 2560, kScreenHeight = 1440;

[[maybe_unused]] const auto* environment =
    ::testing::AddGlobalTestEnvironment(new fw::testing::XServerEnvironment(kScreenWidth, kScreenHeight));

using fw::testing::ProcessEventsUntil;

using server_look::FrameOf;

// A window a program shows for a person, with push buttons at these places.
class WithButtons : public fw::Window {
 public:
  explicit WithButtons(const std::vector<fw::Rect>& buttons) {
    for (size_t i = 0; i < buttons.size(); ++i) {
      const fw::Rect& b = buttons[i];
      Add<fw::PushButton>("Button" + std::to_string(i), b.left, b.top, b.width, b.height).SetCaption("OK");
    }
  }
};

// Whether the panel's frame meets none of the windows' controls.
bool ClearOfControls(unsigned long panelId, const std::vector<const fw::Window*>& windows) {
  std::vector<fw::Rect> controls;
  for (const fw::Window* w : windows)
    for (const fw::Rect& c : server_look::ControlsOnServer(*w)) controls.push_back(c);
  return server_look::ClearOf(panelId, controls);
}

void Settle() {
  for (int i = 0; i < 20; ++i) {
    fw::testing::ProcessEvents();
    fw::WaitRealTime(10);
  }
}

// The main display: the built-in panel at (-1512, 200), 1512 × 982 points.
constexpr fw::Rect kMain{-1512, 200, 1512, 982};
// The analysis application's prompts and its main window, by their sizes.
constexpr int kPromptWidth = 464, kPromptHeight = 180, kMainWidth = 1280, kMainHeight = 677;
// A prompt's text and its No and Yes; the main window's title, its Quit at
// the bottom left and Back and Next at the bottom right.
const std::vector<fw::Rect> kPromptControls = {{20, 20, 424, 60}, {244, 140, 100, 22}, {354, 140, 100, 22}};
const std::vector<fw::Rect> kMainControls = {
    {20, 20, 600, 40}, {20, 635, 100, 22}, {1040, 635, 100, 22}, {1160, 635, 100, 22}};

// Where the uniformity test's prompt for a cell of the 3 × 3 grid stands:
// below the cell in the upper rows, above it in the lowest.
fw::Rect CellPrompt(int cell) {
  const int cw = kMain.width / 3, ch = kMain.height / 3, column = cell % 3, row = cell / 3;
  const int left = kMain.left + column * cw + cw / 2 - kPromptWidth / 2;
  const int top = row < 2 ? kMain.top + (row + 1) * ch + 20 : kMain.top + row * ch - kPromptHeight - 20;
  return fw::Rect{left, top, kPromptWidth, kPromptHeight};
}

fw::Rect Centred(int width, int height) {
  return fw::Rect{kMain.left + (kMain.width - width) / 2, kMain.top + (kMain.height - height) / 2, width, height};
}

// Buttons 100 × 22 every 150 × 60 points over a width × height window: no
// place for the panel, nor for its strip, lies between them.
std::vector<fw::Rect> ButtonsAllOver(int width, int height) {
  std::vector<fw::Rect> out;
  for (int y = 10; y + 22 <= height; y += 60)
    for (int x = 10; x + 100 <= width; x += 150) out.push_back(fw::Rect{x, y, 100, 22});
  return out;
}

class PanelOnXServer : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fw::testing::XServerEnvironment::Running()) GTEST_SKIP() << "Xvfb could not be started";
    fw::testing::StartApplication();
  }
  void TearDown() override {
    fw::testing::CloseAllWindows();
    sim::Reset();
  }
  // The panel shown on the server; `looked`: once the server has settled,
  // it has looked where it opened.
  std::shared_ptr<SimPanel> ShowPanel(bool looked = false) {
    auto panel = fw::NewWindow<SimPanel>();
    panel->Show();
    EXPECT_TRUE(ProcessEventsUntil([&] { return fw::testing::OnTheXServer(*panel).viewable; }));
    if (looked) {
      Settle();
      panel->Refresh();
    }
    return panel;
  }
  std::shared_ptr<fw::Window> ShowWindow(const std::string& title, const fw::Rect& bounds,
                                         const std::vector<fw::Rect>& buttons = {}) {
    auto w = fw::NewWindow<WithButtons>(buttons);
    w->SetTitle(title);
    w->SetBounds(bounds);
    w->Show();
    EXPECT_TRUE(ProcessEventsUntil([&] { return fw::testing::OnTheXServer(*w).viewable; }));
    return w;
  }
  // A full-screen patch on a display (the main one unless told), shown
  // without the keyboard.
  std::shared_ptr<fw::Window> ShowPatch(uint32_t display = 2) {
    auto w = fw::NewWindow<fw::Window>();
    w->SetKind(fw::WindowKind::Borderless);
    w->SetHasBackgroundColor(true);
    w->SetBackgroundColor(fw::RGB(255, 255, 255));
    w->SetFullScreenOn(display);
    w->ShowWithoutActivating();
    EXPECT_TRUE(ProcessEventsUntil([&] { return fw::testing::OnTheXServer(*w).viewable; }));
    return w;
  }
  sim_testing::Sandbox box_{"two-displays.json"};
};

TEST_F(PanelOnXServer, OverAFullScreenPatchItMovesClearOfTheControlsOfThePromptsAndTheMainWindow) {
  const struct {
    const char* name;
    fw::Rect window;
    std::vector<fw::Rect> controls;
  } cases[] = {
      {"a centred prompt", Centred(kPromptWidth, kPromptHeight), kPromptControls},
      {"the prompt of the top left cell", CellPrompt(0), kPromptControls},
      {"the prompt of the top right cell", CellPrompt(2), kPromptControls},
      {"the prompt of the bottom left cell", CellPrompt(6), kPromptControls},
      {"the prompt of the bottom right cell", CellPrompt(8), kPromptControls},
      {"the analysis main window", Centred(kMainWidth, kMainHeight), kMainControls},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto panel = ShowPanel();
    auto patch = ShowPatch();
    auto window = ShowWindow("Waits for the person", c.window, c.controls);
    const unsigned long panelId = fw::testing::XWindowId(*panel);
    EXPECT_TRUE(ProcessEventsUntil([&] { return ClearOfControls(panelId, {window.get()}); }, 10))
        << "the panel's frame meets a control of the window";
    Settle();
    EXPECT_TRUE(ClearOfControls(panelId, {window.get()})) << "and stays clear of them";
    // Open only beside the patch, on the rest of the screen; over it, folded.
    const fw::Rect patchFrame = FrameOf(fw::testing::XWindowId(*patch));
    EXPECT_TRUE(ProcessEventsUntil(
        [&] { return ClearOfControls(panelId, {window.get()}) &&
                     (panel->Folded() || server_look::ClearOf(panelId, {patchFrame})); }, 10))
        << "the panel lies open over the patch";
    EXPECT_FALSE(panel->MovedByHand());
    fw::testing::CloseAllWindows();
  }
}

// A full-screen patch over the whole X screen (a measurement's, with a
// prompt at its bottom left, where the panel opens): the panel folds to its
// strip, clear of the prompt's buttons and off the middle of the display
// where the colorimeter reads; it does not open by itself while the patch
// shows. Opened from the strip by a person, it stays open until the
// windows change while they are elsewhere.
TEST_F(PanelOnXServer, OverAFullScreenPatchItFoldsClearOfTheButtonsUntilAPersonOpensIt) {
  auto panel = ShowPanel(true);
  const unsigned long panelId = fw::testing::XWindowId(*panel);
  auto patch = ShowPatch(1);
  const fw::Rect patchFrame = FrameOf(fw::testing::XWindowId(*patch));
  ASSERT_EQ(patchFrame.width, kScreenWidth) << "the patch covers the screen";
  auto prompt = ShowWindow("Waits for the person", fw::Rect{20, 1440 - 260, kPromptWidth, kPromptHeight},
                           kPromptControls);
  EXPECT_TRUE(ProcessEventsUntil([&] { return panel->Folded() && ClearOfControls(panelId, {prompt.get()}); }, 10))
      << (panel->Folded() ? "the strip meets a button of the prompt" : "the panel stays open over the patch");
  // The middle of the display, where the colorimeter reads the patch.
  const fw::Rect middle{patchFrame.left + patchFrame.width / 2 - 100, patchFrame.top + patchFrame.height / 2 - 100,
                        200, 200};
  EXPECT_TRUE(server_look::ClearOf(panelId, {middle}));
  for (int i = 0; i < 3; ++i) panel->Refresh();
  EXPECT_TRUE(panel->Folded()) << "it opened by itself over the patch";
  fw::testing::Click(panel->OpenButton);
  EXPECT_FALSE(panel->Folded());
  for (int i = 0; i < 3; ++i) panel->Refresh();
  EXPECT_FALSE(panel->Folded()) << "opened by the person, it folded again at once";
  prompt->Close();
  EXPECT_TRUE(ProcessEventsUntil([&] { return panel->Folded(); }, 10))
      << "the windows changed while the person was elsewhere: it folds again";
}

// Folded over a full-screen patch, the strip meets a prompt a person must
// answer (a modal window, as the uniformity test's prompt of a cell) that
// comes up where the strip lies, its text above the strip and its buttons
// right of it: the strip moves off the whole prompt, not only off its text
// and buttons, and stays folded.
TEST_F(PanelOnXServer, FoldedOverAPatchTheStripMovesOffAPromptThatComesWhereItLies) {
  auto panel = ShowPanel(true);
  const unsigned long panelId = fw::testing::XWindowId(*panel);
  auto patch = ShowPatch(1);
  ASSERT_TRUE(ProcessEventsUntil([&] { return panel->Folded() && panel->Height() < 40; }, 10));
  Settle();
  const fw::Rect strip = FrameOf(panelId);
  // The strip's frame on the server is where its content lies in desktop
  // points, shifted as the main display is laid onto the screen.
  const sim_testing::ServerPlace content = fw::testing::OnTheXServer(*panel);
  const int dx = panel->Left() - content.x, dy = panel->Top() - content.y;
  const int width = strip.width + 400, height = 180;
  auto prompt = fw::NewWindow<WithButtons>(
      std::vector<fw::Rect>{{width - 220, height - 40, 100, 22}, {width - 110, height - 40, 100, 22}});
  auto& text = prompt->Add<fw::Label>("Text", 10, 10, width - 20, 20);
  text.SetText("Place the sensor on the cell and click Measure.");
  prompt->SetKind(fw::WindowKind::PlainBox);
  prompt->SetTitle("Waits for the person");
  prompt->SetBounds(fw::Rect{strip.left + dx - 10, strip.top + dy - 60, width, height});
  prompt->Show();
  ASSERT_TRUE(ProcessEventsUntil([&] { return fw::testing::OnTheXServer(*prompt).viewable; }));
  const unsigned long promptId = fw::testing::XWindowId(*prompt);
  ASSERT_TRUE(server_look::Meet(strip, FrameOf(promptId))) << "the prompt comes where the strip lies";
  ASSERT_TRUE(ClearOfControls(panelId, {prompt.get()})) << "the strip meets neither its text nor its buttons";
  EXPECT_TRUE(ProcessEventsUntil([&] { return server_look::ClearOf(panelId, {FrameOf(promptId)}); }, 10))
      << "the strip lies over the prompt";
  EXPECT_TRUE(panel->Folded());
  EXPECT_FALSE(panel->MovedByHand());
}

// A removed display's row shows whole in the display pop-up, as do the
// others.
TEST_F(PanelOnXServer, TheDisplayPopUpShowsAWholeRowForARemovedDisplay) {
  auto panel = ShowPanel();
  ASSERT_TRUE(sim::RemoveDisplay(2));
  ASSERT_TRUE(ProcessEventsUntil([&] { return fw::Screens().size() == 1; }));
  panel->Refresh();
  ASSERT_EQ(panel->DisplayMenu.RowText(1), "Tavrel Panel (removed)");
  auto* combo = static_cast<QComboBox*>(panel->DisplayMenu.native());
  ASSERT_NE(combo, nullptr);
  QStyleOptionComboBox option;
  option.initFrom(combo);
  option.editable = combo->isEditable();
  option.frame = combo->hasFrame();
  option.subControls = QStyle::SC_All;
  const QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
  // In the pop-up's field, and in its open list (no wider than the pop-up).
  for (int i = 0; i < panel->DisplayMenu.RowCount(); ++i) {
    const QString row = QString::fromStdString(panel->DisplayMenu.RowText(i));
    EXPECT_LE(combo->fontMetrics().horizontalAdvance(row), field.width()) << row.toStdString() << " is cut";
    // The list's rows are drawn as menu items, in the view's font or the
    // one the style gives a pop-up's menu items.
    for (const QFont& font : {combo->view()->font(), QApplication::font("QComboMenuItem")}) {
      QStyleOptionViewItem item;
      item.initFrom(combo->view());
      item.font = font;
      // The row's text is the content the list sizes a row for.
      item.rect = QRect(0, 0, QFontMetrics(font).horizontalAdvance(row), QFontMetrics(font).height());
      const int needed = combo->view()->itemDelegate()->sizeHint(item, combo->model()->index(i, 0)).width();
      EXPECT_LE(needed + 2 * combo->view()->frameGeometry().x(), combo->width())
          << row.toStdString() << " is cut in the list, which is " << combo->width() << " wide and needs " << needed
          << " in " << font.family().toStdString();
    }
  }
  ASSERT_TRUE(sim::AttachDisplay(2));
}

// Where every place of the X screen meets a control, the panel folds to a
// strip; a click on the strip opens it; once a place is clear it opens there
// by itself.
TEST_F(PanelOnXServer, WithNoClearPlaceItFoldsToAStripThatAClickOpens) {
  auto panel = ShowPanel();
  // Over the main display, and over the rest of the screen (the other
  // display, laid onto it too).
  auto left = ShowWindow("Buttons everywhere", fw::Rect{kMain.left, kMain.top + 40, kMain.width, kMain.height - 40},
                         ButtonsAllOver(kMain.width, kMain.height - 40));
  auto right = ShowWindow("Buttons everywhere too", fw::Rect{0, 40, kScreenWidth, kScreenHeight - 40},
                          ButtonsAllOver(kScreenWidth, kScreenHeight - 40));
  ASSERT_TRUE(ProcessEventsUntil([&] { return panel->Folded(); }, 10)) << "the panel folds";
  // Its size as the server answers the resize (an answer to an earlier one
  // may come in between).
  EXPECT_TRUE(ProcessEventsUntil([&] { return panel->Height() < 40; }, 10)) << "the height is " << panel->Height();
  EXPECT_TRUE(panel->OpenButton.Visible());
  fw::testing::Click(panel->OpenButton);
  EXPECT_FALSE(panel->Folded());
  EXPECT_TRUE(ProcessEventsUntil([&] { return panel->Height() == 540; }, 10)) << "the height is " << panel->Height();
  right->Close();
  left->Close();
  const unsigned long panelId = fw::testing::XWindowId(*panel);
  ASSERT_TRUE(ProcessEventsUntil([&] { return !panel->Folded() && fw::testing::OnTheXServer(*panel).viewable; }, 10));
  // A new prompt over it: the panel moves clear of its buttons, open.
  auto prompt = ShowWindow("Waits for the person", fw::Rect{kMain.left + 20, kMain.Bottom() - 300, kPromptWidth,
                                                            kPromptHeight}, kPromptControls);
  EXPECT_TRUE(ProcessEventsUntil([&] { return ClearOfControls(panelId, {prompt.get()}); }, 10));
  EXPECT_FALSE(panel->Folded());
  EXPECT_FALSE(panel->OpenButton.Visible());
  // Its folds and moves, whose answers come back from the server late, are
  // none of a person's.
  EXPECT_FALSE(panel->MovedByHand());
}

// Moved by a person (the move the window manager makes for a drag), the
// panel stays where they put it, also over a prompt shown afterwards.
TEST_F(PanelOnXServer, MovedByHandItStaysWhereThePersonPutIt) {
  auto panel = ShowPanel(true);  // it has seen where it opened
  const fw::Rect opened = panel->Bounds();
  Display* d = XOpenDisplay(nullptr);
  ASSERT_TRUE(d);
  XMoveWindow(d, fw::testing::XWindowId(*panel), 600, 300);
  XFlush(d);
  ASSERT_TRUE(ProcessEventsUntil([&] { return panel->Bounds().left != opened.left; }));
  XCloseDisplay(d);
  EXPECT_TRUE(ProcessEventsUntil([&] { return panel->MovedByHand(); }, 10));
  const fw::Rect moved = panel->Bounds();
  auto window = ShowWindow("Waits for the person", fw::Rect{moved.left + 20, moved.top + 20, kPromptWidth,
                                                            kPromptHeight});
  Settle();
  for (int i = 0; i < 4; ++i) panel->Refresh();
  Settle();
  EXPECT_EQ(panel->Bounds(), moved);
}

// The server's answers to the panel's own placements may come late, after
// it has placed itself again (windows come and go fast as a run ends with
// its display unplugged): its frame shows elsewhere and back between two
// looks. That is no person's move, and it goes on moving clear.
TEST_F(PanelOnXServer, ItsFrameElsewhereAndBackBetweenTwoLooksIsNoMoveByHand) {
  auto panel = ShowPanel(true);
  const fw::Rect opened = panel->Bounds();
  const unsigned long panelId = fw::testing::XWindowId(*panel);
  const fw::Rect frame = FrameOf(panelId);
  Display* d = XOpenDisplay(nullptr);
  ASSERT_TRUE(d);
  int x = 0, y = 0;
  ::Window child = 0;
  XTranslateCoordinates(d, panelId, DefaultRootWindow(d), 0, 0, &x, &y, &child);
  XMoveWindow(d, panelId, x + 700, y - 300);
  XFlush(d);
  ASSERT_TRUE(ProcessEventsUntil([&] { return panel->Bounds() != opened; }, 10));
  panel->Refresh();  // one look sees the frame elsewhere
  XMoveWindow(d, panelId, x, y);
  XFlush(d);
  XCloseDisplay(d);
  ASSERT_TRUE(ProcessEventsUntil([&] { return FrameOf(panelId) == frame && panel->Bounds() == opened; }, 10));
  for (int i = 0; i < 2; ++i) panel->Refresh();
  EXPECT_FALSE(panel->MovedByHand());
  auto prompt = ShowWindow("Waits for the person",
                           fw::Rect{opened.left + 20, opened.top + 20, kPromptWidth, kPromptHeight}, kPromptControls);
  EXPECT_TRUE(ProcessEventsUntil([&] { return ClearOfControls(panelId, {prompt.get()}); }, 10))
      << "the panel's frame meets a control of the prompt";
}

// A display unplugged and plugged in again while the panel runs (as a run
// ends with its display unplugged): the desktop lays the displays anew and
// the panel's place in it changes with its frame where it was. That is no
// person's move either: each time it goes on moving clear.
TEST_F(PanelOnXServer, AfterADisplayWasUnpluggedAndPluggedInAgainItStillMovesClear) {
  auto panel = ShowPanel(true);
  const unsigned long panelId = fw::testing::XWindowId(*panel);
  for (const bool attached : {false, true}) {
    SCOPED_TRACE(attached ? "plugged in again" : "unplugged");
    const size_t shown = attached ? 2 : 1;
    ASSERT_TRUE(attached ? sim::AttachDisplay(2) : sim::RemoveDisplay(2));
    ASSERT_TRUE(ProcessEventsUntil([&] { return fw::Screens().size() == shown; }));
    Settle();
    for (int i = 0; i < 3; ++i) panel->Refresh();
    EXPECT_FALSE(panel->MovedByHand());
    auto prompt = ShowWindow("Waits for the person",
                             fw::Rect{panel->Left() + 20, panel->Top() + 20, kPromptWidth, kPromptHeight}, kPromptControls);
    EXPECT_TRUE(ProcessEventsUntil([&] { return ClearOfControls(panelId, {prompt.get()}); }, 10))
        << "the panel's frame meets a control of the prompt";
    EXPECT_FALSE(panel->MovedByHand());
    prompt->Close();
  }
}

// Every display unplugged (as a run ends with its only display gone): the
// panel has no display to place itself on, and the programs' windows change
// meanwhile (the run's patch goes, the main window comes back). Once a
// display is plugged in again it keeps clear of what shows then.
TEST_F(PanelOnXServer, AWindowShownWhileNoDisplayIsAttachedIsKeptClearOfOnceOneIs) {
  auto panel = ShowPanel(true);
  const unsigned long panelId = fw::testing::XWindowId(*panel);
  ASSERT_TRUE(sim::RemoveDisplay(1));
  ASSERT_TRUE(sim::RemoveDisplay(2));
  ASSERT_TRUE(ProcessEventsUntil([&] { return fw::Screens().size() < 2; }));
  Settle();
  auto prompt = ShowWindow("Waits for the person",
                           fw::Rect{panel->Left() + 20, panel->Top() + 20, kPromptWidth, kPromptHeight}, kPromptControls);
  for (int i = 0; i < 3; ++i) panel->Refresh();
  ASSERT_TRUE(sim::AttachDisplay(1));
  ASSERT_TRUE(sim::AttachDisplay(2));
  ASSERT_TRUE(ProcessEventsUntil([&] { return fw::Screens().size() == 2; }));
  EXPECT_TRUE(ProcessEventsUntil(
      [&] {
        panel->Refresh();
        return ClearOfControls(panelId, {prompt.get()});
      },
      10))
      << "the panel's frame meets a control of the prompt";
  EXPECT_FALSE(panel->MovedByHand());
}

// Every display unplugged: the windows the programs show on the server's
// screen meanwhile (the main window back after a check) still count. The
// panel moves clear of a prompt shown over it, and folds under windows
// that leave no place, without waiting for a display to come back.
TEST_F(PanelOnXServer, WhileNoDisplayIsAttachedItMovesClearAndFoldsAtOnce) {
  auto panel = ShowPanel(true);
  const unsigned long panelId = fw::testing::XWindowId(*panel);
  ASSERT_TRUE(sim::RemoveDisplay(1));
  ASSERT_TRUE(sim::RemoveDisplay(2));
  ASSERT_TRUE(ProcessEventsUntil([&] { return fw::Screens().empty(); }));
  auto prompt = ShowWindow("Waits for the person",
                           fw::Rect{panel->Left() + 20, panel->Top() + 20, kPromptWidth, kPromptHeight}, kPromptControls);
  EXPECT_TRUE(ProcessEventsUntil([&] { return ClearOfControls(panelId, {prompt.get()}); }, 10))
      << "the panel's frame meets a control of the prompt";
  EXPECT_FALSE(panel->Folded());
  auto all = ShowWindow("Buttons everywhere", fw::Rect{0, 40, kScreenWidth, kScreenHeight - 40},
                        ButtonsAllOver(kScreenWidth, kScreenHeight - 40));
  EXPECT_TRUE(ProcessEventsUntil([&] { return panel->Folded(); }, 10)) << "the panel folds";
  EXPECT_TRUE(fw::Screens().empty());
  EXPECT_FALSE(panel->MovedByHand());
}

// The panel as its own program beside this one, on the session's shared
// world: a person clicks its brightness slider (of display 1, the first in its menu) and types Home, then Right
// ten times, while this program shows one patch after another; every key
// reaches the slider.
TEST_F(PanelOnXServer, KeysTypedIntoThePanelWhileAProgramShowsItsPatchesReachTheSlider) {
  if (sim_testing::WindowManagerOfTheRun() != sim_testing::WindowManager::Openbox)
    GTEST_SKIP() << "which window has the keyboard is the window manager's to say (the run under openbox)";
  box_.ShareWorld();
  sim::Reset();
  ASSERT_TRUE(sim::Enabled());
  std::vector<std::string> env = sim_testing::WorldEnvironment(box_.Folder(), box_.DescriptionPath());
  for (std::string& e : env)
    if (e.rfind("QT_QPA_PLATFORM=", 0) == 0) e = "QT_QPA_PLATFORM=xcb";
  sim_testing::RunningProgram program(SIM_PANEL_PROGRAM, {}, env);
  ASSERT_TRUE(program.Started());
  const std::string display = std::getenv("DISPLAY");
  sim_testing::ClientWindow panel;
  ASSERT_TRUE(sim_testing::WithinRealTime(30, [&] {
    for (const sim_testing::ClientWindow& w : sim_testing::ShownClientWindows(display))
      if (w.title == "Virtual hardware") panel = w;
    return panel.id != 0;
  })) << "the panel shows";

  auto patch = ShowPatch();
  Display* d = XOpenDisplay(nullptr);
  ASSERT_TRUE(d);
  auto key = [&](KeySym symbol) {
    const KeyCode code = XKeysymToKeycode(d, symbol);
    XTestFakeKeyEvent(d, code, True, 0);
    XTestFakeKeyEvent(d, code, False, 0);
    XFlush(d);
  };
  // Each key after the program has shown a new patch (and shown its window
  // again, as the programs do for each).
  int level = 0;
  auto nextPatch = [&] {
    level = (level + 37) % 256;
    patch->SetBackgroundColor(fw::RGB(level, level, level));
    patch->Show();
    Settle();
  };
  // The slider's right end, where its thumb stands at 100 %.
  sim::DisplayState s;
  ASSERT_TRUE(sim_testing::WithinRealTime(10, [&] {
    for (const sim_testing::ClientWindow& w : sim_testing::ShownClientWindows(display))
      if (w.title == "Virtual hardware") panel = w;
    XTestFakeMotionEvent(d, -1, panel.x + 120 + 412, panel.y + 331, 0);
    XTestFakeButtonEvent(d, 1, True, 0);
    XTestFakeButtonEvent(d, 1, False, 0);
    XFlush(d);
    fw::WaitRealTime(100);
    return sim_testing::HasInputFocus(display, panel.id);
  })) << "the click gives the panel the keyboard";
  nextPatch();
  key(XK_Home);
  for (int i = 0; i < 10; ++i) {
    nextPatch();
    key(XK_Right);
  }
  EXPECT_TRUE(sim_testing::WithinRealTime(10, [&] {
    fw::testing::ProcessEvents();
    return sim::GetDisplayState(1, &s) && s.controls.brightness == 10;
  })) << "the brightness is " << s.controls.brightness;
  EXPECT_TRUE(sim_testing::HasInputFocus(display, panel.id));
  XCloseDisplay(d);
  program.End();
}

// three-displays.json laid onto the same screen: its three 1920 × 1080
// displays at the screen's top left, the rest of the screen below and right
// of them. The main window centred on the main display leaves the panel no
// place on the displays; the rest of the screen's lowest row starts at its
// left under the window's Help link at the bottom left, an icon and a
// caption in one colour, drawn as a picture over the link's whole canvas
// through a mask. The panel keeps clear of the link as of every control.
class HelpLinkWindow : public fw::Window {
 public:
  // The Help link's canvas, and where its icon and caption lie on it.
  static constexpr fw::Rect kLink{32, 729, 100, 38}, kIcon{4, 10, 18, 18}, kCaption{30, 12, 34, 14};

  HelpLinkWindow() {
    // The menu bar, the stages' row, the stage's title, its two halves, the
    // rule above the bottom row and Back and Next.
    const fw::Rect buttons[] = {{0, 0, 1280, 19},     {32, 101, 1216, 38},  {52, 202, 1176, 38}, {52, 291, 578, 370},
                                {650, 291, 578, 370}, {0, 715, 1280, 2},    {1087, 729, 46, 38}, {1184, 729, 44, 38}};
    for (const fw::Rect& b : buttons)
      Add<fw::PushButton>("Button" + std::to_string(ControlCount()), b.left, b.top, b.width, b.height).SetCaption("OK");
    auto& link = Add<fw::Canvas>("Help", kLink.left, kLink.top, kLink.width, kLink.height);
    link.onPaint = [](fw::Graphics& g, const std::vector<fw::Rect>&) {
      fw::Picture colour(kLink.width, kLink.height);
      colour.GetGraphics().SetDrawingColor(fw::RGB(200, 16, 46));
      colour.GetGraphics().FillRectangle(0, 0, kLink.width, kLink.height);
      fw::Picture mask(kLink.width, kLink.height);
      fw::Graphics& m = mask.GetGraphics();
      m.SetDrawingColor(fw::RGB(255, 255, 255));
      m.FillRectangle(0, 0, kLink.width, kLink.height);
      m.SetDrawingColor(fw::RGB(0, 0, 0));
      m.FillOval(kIcon.left, kIcon.top, kIcon.width, kIcon.height);
      m.FillRectangle(kCaption.left, kCaption.top, kCaption.width, kCaption.height);
      colour.ApplyMask(mask);
      g.DrawPicture(colour, 0, 0);
    };
    SetTitle("Tavrel X2");
    SetBounds(fw::Rect{320, 137, 1280, 787});
  }
};

class PanelOnThreeDisplays : public PanelOnXServer {
 protected:
  sim_testing::Sandbox three_{"three-displays.json"};
};

TEST_F(PanelOnThreeDisplays, ItKeepsClearOfTheMainWindowsHelpLink) {
  ASSERT_EQ(fw::Screens().size(), 3u);
  auto panel = ShowPanel();
  auto window = fw::NewWindow<HelpLinkWindow>();
  window->Show();
  ASSERT_TRUE(ProcessEventsUntil([&] { return fw::testing::OnTheXServer(*window).viewable; }));
  const unsigned long panelId = fw::testing::XWindowId(*panel);
  const fw::Rect& link = HelpLinkWindow::kLink;
  const std::vector<fw::Rect> help = {
      {link.left + HelpLinkWindow::kIcon.left, link.top + HelpLinkWindow::kIcon.top, HelpLinkWindow::kIcon.width,
       HelpLinkWindow::kIcon.height},
      {link.left + HelpLinkWindow::kCaption.left, link.top + HelpLinkWindow::kCaption.top,
       HelpLinkWindow::kCaption.width, HelpLinkWindow::kCaption.height}};
  // The window's controls and title bar, of the link what it shows.
  std::vector<fw::Rect> controls = server_look::ControlsOnServer(*window);
  std::erase(controls, server_look::OnRoot(*window, link));
  for (const fw::Rect& r : help) controls.push_back(server_look::OnRoot(*window, r));
  auto clear = [&] { return server_look::ClearOf(panelId, controls); };
  EXPECT_TRUE(ProcessEventsUntil(clear, 10)) << "the panel at " << FrameOf(panelId).left << ", " << FrameOf(panelId).top
                                             << " meets the Help link or a control";
  Settle();
  panel->Refresh();
  EXPECT_TRUE(clear()) << "and stays clear of them";
  EXPECT_FALSE(panel->Folded());
}

}  // namespace
