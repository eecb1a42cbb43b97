/*
 * Drives the toast manager, its windows and the stored defaults through a simulated desktop whose
 * clock, displays and translations the tests set. A test shows a toast, clicks or moves the
 * pointer as a user would, and then checks the window's geometry, its pixels, the reported events
 * or the defaults file. Because one toast is shown at a time, tests that go through several cases
 * close each toast before the next, or the next request would be queued and return null. Expected
 * sizes follow from the display described below, which makes a default toast 437 points wide.
 */
#include "notifier/Toast.h"

#include <gtest/gtest.h>

#include <cmath>

#include "fw/clock.h"
#include "fw/files.h"
#include "fw/json.h"
#include "fw/text.h"
#include "fw/ui_testing.h"
#include "notifier/ToastManager.h"
#include "notifier/UserDefaults.h"
#include "test_world/world.h"

namespace notifier {
namespace {

namespace ft = fw::testing;

// A main display of 1920 × 1080 points, 527 mm wide, whose desktop keeps the
// top 30 points for its panel.
std::string Displays(const std::string& size = R"("widthMm": 527)") {
  // The size is spliced in as a bare JSON member, so a test can name another one: with only
  // "heightMm" the display has no width in millimetres and the manager falls back to 72 dots per
  // inch.
  return R"({"displays": [{"id": 1, "main": true, "bounds": {"width": 1920, "height": 1080},
             "workArea": {"top": 30}, )" +
         size + "}]}";
}

// Cool-downs in minutes: 5 minutes, and 43200 / 60 / 24 = 30 days.
constexpr int kStaging = 5;
constexpr int kProduction = 43200;

// Keeps the events in the order they arrive, under the names eventTypeFor leads to, so that a test
// can compare a whole sequence at once.
class Recorder : public ToastManagerDelegate {
 public:
  std::vector<std::string> events;
  std::vector<std::string> campaigns;
  void handleToastEvent(EventUIDs event, const std::any& info) override {
    events.push_back(nameOf(eventTypeFor(event)));
    // The pointer form of any_cast gives null for another payload instead of throwing, so such an
    // event is still listed but adds no campaign.
    if (const auto* toast = std::any_cast<ToastInfo>(&info)) campaigns.push_back(toast->campaignSegmentId.value_or(""));
  }
};

// Gives each test a fresh desktop, recorder and manager. Members are built in the order declared,
// so the world stands before the manager is created and, destroyed last, outlives it.
class ToastTest : public ::testing::Test {
 protected:
  ToastTest() {
    manager_->delegate = recorder_;
  }

  static ToastInfo Info(const std::string& title, const std::string& message, int cooldown = kStaging,
                        std::optional<std::string> url = std::nullopt) {
    ToastInfo info;
    info.title = title;
    info.messageMarkdown = message;
    info.urlString = std::move(url);
    // Derived from the title, so the recorded campaigns tell which toast an event belongs to:
    // "one" gives "seg-one".
    info.campaignSegmentId = "seg-" + title;
    info.toastCooldownMinutes = cooldown;
    return info;
  }
  void Advance(double seconds) {
    // The cast holds because world_ is set up with a driven clock. Seconds become whole
    // microseconds: 299 gives 299000000.
    static_cast<fw::DrivenClock&>(fw::Clock()).Advance(static_cast<int64_t>(seconds * 1e6));
  }
  ToastWindow& Shown() {
    EXPECT_EQ(manager_->activeToasts().size(), 1u);
    return *manager_->activeToasts().back()->window;
  }

  test_world::World world_{{.description = Displays(), .drivenClock = true, .translations = true}};
  std::shared_ptr<Recorder> recorder_ = std::make_shared<Recorder>();
  std::shared_ptr<ToastManager> manager_ = ToastManager::create("Tavrel X");
};

// --- size and layout ---------------------------------------------------------------------------

TEST_F(ToastTest, WidthFollowsTheMainDisplaysPhysicalSize) {
  EXPECT_NEAR(ToastManager::mainScreenDotsPerInch(), 1920 * 25.4 / 527, 1e-9);
  // 12 cm at 92.54 dots per inch is 92.54 * 12 / 2.54 = 437.19, and at 72 it is 340.16. 2 cm would
  // be about 73 points, so the minimum of 320 applies.
  EXPECT_NEAR(ToastManager::toastWidth(ToastManager::mainScreenDotsPerInch(), 12), 437.19, 0.005);
  EXPECT_NEAR(ToastManager::toastWidth(72, 12), 340.16, 0.005);
  EXPECT_DOUBLE_EQ(ToastManager::toastWidth(ToastManager::mainScreenDotsPerInch(), 2), 320);
  EXPECT_DOUBLE_EQ(ToastManager::toastWidth(NAN, 12), 320);

  // The window takes the whole part of the width, 437 and 340. The last case describes no width in
  // millimetres and so is measured at 72 dots per inch.
  struct Case {
    std::string size;
    double cm;
    int width;
  } cases[] = {{R"("widthMm": 527)", 12, 437}, {R"("widthMm": 527)", 2, 320}, {R"("heightMm": 300)", 12, 340}};
  for (const Case& c : cases) {
    // Set before the toast is shown, as the manager measures the display anew for each toast it
    // presents.
    world_.UseDescription(Displays(c.size));
    ToastInfo info = Info("T", "m");
    info.physicalWidthCm = c.cm;
    auto toast = manager_->showToast(info);
    ASSERT_TRUE(toast) << c.size;
    EXPECT_EQ(toast->window->Width(), c.width) << c.size;
    // Frees the one visible place. Without it the next case's request would be queued and the
    // assertion on the toast would fail.
    toast->close();
  }
}

TEST_F(ToastTest, ControlsStandWhereTheLayoutSaysAndTheToastIsFlushTopRight) {
  struct Case {
    std::string title, message;
  } cases[] = {
      {"", ""},
      {"Update", "One line."},
      {"A title long enough to wrap onto a second line of the toast", "- one\n- two\n1. three\n\n**bold** ~~old~~"},
      {"Long", std::string(600, 'x') + " end"},
  };
  // The cases run from the least text to the most, so each toast must be at least as tall as the
  // one before.
  int lastHeight = 0;
  for (const Case& c : cases) {
    auto toast = manager_->showToast(Info(c.title, c.message));
    ASSERT_TRUE(toast);
    ToastWindow& w = *toast->window;
    const int W = 437;
    const int titleH = w.titleLabel().Height(), messageH = w.messageLabel().Height();
    // M is the message's top: the title starts at 90, and 10 points follow it. B is the buttons'
    // top, 20 points below the message.
    const int M = 100 + titleH, B = M + messageH + 20;
    if (c.message.empty()) {
      EXPECT_EQ(messageH, 0);
    }
    if (!c.title.empty()) {
      EXPECT_GT(titleH, 0);
    }
    EXPECT_EQ(w.closeButton().Bounds(), (fw::Rect{W - 46, 20, 26, 26}));
    EXPECT_EQ(w.deviceNameLabel().Bounds(), (fw::Rect{70, 50, W - 126, 40}));
    EXPECT_EQ(w.titleLabel().Bounds(), (fw::Rect{28, 90, W - 56, titleH}));
    EXPECT_EQ(w.messageLabel().Bounds(), (fw::Rect{28, M, W - 56, messageH}));
    EXPECT_EQ(w.dontShowAgainButton().Bounds(), (fw::Rect{28, B, 158, 38}));
    EXPECT_EQ(w.okButton().Bounds(), (fw::Rect{W - 88, B, 60, 38}));
    // Right edge at 1920 and top at 30, just under the panel. The 58 points after B are the
    // button's 38 and a margin of 20.
    EXPECT_EQ(w.Bounds(), (fw::Rect{1920 - W, 30, W, B + 58})) << c.title;
    // The fixed part is 100 above the message without the title, 20 below it and 58 for the
    // buttons: 178.
    EXPECT_EQ(w.Height(), 178 + titleH + messageH);
    // The fitted heights are the labels' own heights for their width.
    EXPECT_EQ(titleH, static_cast<int>(std::ceil(w.titleLabel().HeightForWidth(W - 56))));
    EXPECT_GE(w.Height(), lastHeight);
    lastHeight = w.Height();
    toast->close();
  }
}

// A message far taller than the screen: the toast keeps its width and
// grows to the main screen's free height (1050 points) and no further; the
// message scrolls under the wheel and the buttons stay on the screen.
TEST_F(ToastTest, NeverTallerThanTheScreenTheMessageScrollsAndTheButtonsStayOnIt) {
  std::string message;
  while (message.size() < 62 * 1024) message += "A line of the long message that the server pushed.\n";
  auto toast = manager_->showToast(Info("Long", message));
  ASSERT_TRUE(toast);
  ToastWindow& w = *toast->window;
  EXPECT_EQ(w.Width(), 437);
  EXPECT_EQ(w.Bounds(), (fw::Rect{1920 - 437, 30, 437, 1050}));
  const int titleH = w.titleLabel().Height();
  // The message gets what the fixed 178 points and the title leave of the 1050, so the title keeps
  // its full height and the message alone gives way.
  EXPECT_EQ(w.messageLabel().Bounds(), (fw::Rect{28, 100 + titleH, 437 - 56, 1050 - 178 - titleH}));
  EXPECT_EQ(w.okButton().Bounds(), (fw::Rect{437 - 88, 1050 - 58, 60, 38}));
  EXPECT_EQ(w.dontShowAgainButton().Bounds().Bottom(), 1050 - 20);
  ASSERT_TRUE(w.messageLabel().Scrolls());
  EXPECT_EQ(w.messageLabel().ScrollPosition(), 0);
  // Scrolls down from the top by the wheel, the way a user reaches the hidden text.
  ft::Scroll(w.messageLabel(), 0, 3);
  EXPECT_GT(w.messageLabel().ScrollPosition(), 0);
  // As far as the text goes, and no further.
  w.messageLabel().SetScrollPosition(1 << 30);
  // The position asked for lies far past the end, so what is read back is the last position the
  // label allows.
  const int bottom = w.messageLabel().ScrollPosition();
  // At the bottom the visible part must reach the end of the text. The 1 leaves room for a text
  // height that is not a whole number.
  EXPECT_GT(bottom + w.messageLabel().Height(), w.messageLabel().HeightForWidth(437 - 56) - 1);
  EXPECT_LT(bottom, 1 << 30);
  // At the end a further turn of the wheel must change nothing.
  ft::Scroll(w.messageLabel(), 0, 3);
  EXPECT_EQ(w.messageLabel().ScrollPosition(), bottom);
  toast->close();

  // A message that fits does not scroll.
  auto small = manager_->showToast(Info("Short", "One line."));
  ASSERT_TRUE(small);
  EXPECT_FALSE(small->window->messageLabel().Scrolls());
  // The wheel is turned all the same, to show that a label without overflow stays at 0.
  ft::Scroll(small->window->messageLabel(), 0, 3);
  EXPECT_EQ(small->window->messageLabel().ScrollPosition(), 0);
}

TEST_F(ToastTest, AnEmptyTitleTakesNoHeightAndTheMessageStartsAt100) {
  auto toast = manager_->showToast(Info("", "text"));
  ASSERT_TRUE(toast);
  // "**" + "" + "**" parses to one line without elements: no text at all.
  EXPECT_EQ(toast->window->titleLabel().Height(), 0);
  // 90, where the title stands, plus the gap of 10 that stays even when the title has no height.
  EXPECT_EQ(toast->window->messageLabel().Top(), 100);
}

TEST_F(ToastTest, TextReachesTheLabelsAsRunsAndMarkupShowsAsItsCharacters) {
  // Bold markers are styled and disappear from the text, while HTML tags and link syntax have to
  // come through character by character, with no image loaded or link made of them.
  auto toast = manager_->showToast(Info("**Sale** <b>now</b>", "<img src=\"file:///etc/passwd\"> [site](x) **big**"));
  ASSERT_TRUE(toast);
  ToastWindow& w = *toast->window;
  EXPECT_EQ(w.deviceNameLabel().Text(), "Tavrel X");
  EXPECT_EQ(w.titleLabel().Text(), "Sale <b>now</b>");
  EXPECT_EQ(w.messageLabel().Text(), "<img src=\"file:///etc/passwd\"> [site](x) big");
  // The title's markers close the surrounding bold early: "Sale" is set in
  // the regular font, the rest in the system's bold font.
  const auto& runs = w.titleLabel().Runs();
  // Two runs, "Sale" and the rest: the title is wrapped in bold markers of its own, and those in
  // the text pair with them.
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_FALSE(runs[0].font->bold);
  EXPECT_TRUE(runs[1].font->bold);
  EXPECT_EQ(runs[1].font->name, "System");
  EXPECT_DOUBLE_EQ(runs[1].font->size, 24);
}

// A pushed text of any shape reaches the message label within the runs and
// characters a toast shows: the first characters kept with their styles,
// past the runs' bound the rest as characters without a style, a sound
// message's runs exactly as parsed.
std::string Repeated(const std::string& piece, size_t bytes = 64 * 1024) {
  // Adds whole pieces only, so markup is never cut in the middle and the result may end short of
  // the bound. "**a** b " has 8 bytes, so 64 KiB hold 8192 of them.
  std::string text;
  while (text.size() + piece.size() <= bytes) text += piece;
  return text;
}

std::string Joined(const std::vector<fw::TextRun>& runs) {
  std::string text;
  for (const fw::TextRun& r : runs) text += r.text;
  return text;
}

// Compares the label's runs with what the parser gives for the same message, so each case shows
// what the bounds change and, for a sound message, that they change nothing.
TEST_F(ToastTest, AMessageShowsAtMostItsBoundedRunsAndCharactersAndASoundOneAsParsed) {
  constexpr size_t kRuns = Toast::kMaxShownRuns;
  constexpr int64_t kCharacters = Toast::kMaxShownCharacters;
  // The cases are built around these two numbers, so a change of either bound stops the build here
  // instead of failing in a less obvious place.
  static_assert(kRuns == 256 && kCharacters == 8192);
  // Counted as one character although it is three bytes. After 8191 times "x" it is the 8192nd and
  // last character kept, and the "yyy" behind it is cut.
  const std::string decomposed = "e\u0301";  // one user-perceived character of two code points
  struct Case {
    const char* name;
    std::string message;
    size_t runs;        // the label's runs
    std::string first;  // the first run's text
    bool unstyledRest;  // the last run has neither font nor strike-through
  };
  // At the runs' bound, 8 * 256 / 2 = 1024 bytes hold 128 pieces of two runs each, exactly 256,
  // and the last keeps its style. One more "**a**" makes 257, so the end is joined into a run
  // without a style.
  const Case cases[] = {
      // Italic "a" and "b" merge into one run; "c" struck.
      {"alternating styles", Repeated("*a*_b_~~c~~"), kRuns, "ab", true},
      {"bold words", Repeated("**a** b "), kRuns, "a", true},
      // The last kept run is a marker without a style: the rest joins it.
      {"list lines", Repeated("- *a*\n  1. ~~b~~\n"), kRuns - 1, "\u2022 ", true},
      {"links", Repeated("[a **link**](https://example.com/x) "), kRuns, "[a ", true},
      {"one huge run", std::string(64 * 1024, 'x'), 1, std::string(kCharacters, 'x'), false},
      // The cut keeps a whole user-perceived character.
      {"cut after a combined character", std::string(kCharacters - 1, 'x') + decomposed + "yyy", 1,
       std::string(kCharacters - 1, 'x') + decomposed, false},
      {"at the runs' bound", Repeated("**a** b ", 8 * kRuns / 2), kRuns, "a", false},
      {"one run past it", Repeated("**a** b ", 8 * kRuns / 2) + "**a**", kRuns, "a", true},
      // Within the bounds nothing is merged: two bold runs stay two.
      {"sound message", "Our **new** **sensor** is *here*:\n- ~~dearer~~ cheaper\n1. order", 12, "Our ", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Parsed with the family and size the message label uses, since the fonts are compared below
    // as well as the texts.
    const std::vector<fw::TextRun> parsed = MarkdownParser().parse(c.message, MarkdownParser::FontFamily::SegoeUI, 14);
    auto toast = manager_->showToast(Info("T", c.message));
    ASSERT_TRUE(toast);
    const std::vector<fw::TextRun>& runs = toast->window->messageLabel().Runs();
    ASSERT_EQ(runs.size(), c.runs);
    EXPECT_EQ(runs.front().text, c.first);
    // The text is the parsed text's first characters (all of it when within the bound).
    const std::string full = Joined(parsed);
    // Counted in user-perceived characters, not bytes, as the bound is: the huge run has 65536 and
    // is cut to 8192.
    const bool cut = fw::GraphemeCount(full) > kCharacters;
    EXPECT_EQ(fw::GraphemeCount(Joined(runs)), cut ? kCharacters : fw::GraphemeCount(full));
    // A search that may match only at position 0, so this asks whether the shown text is a prefix
    // of the full one.
    EXPECT_EQ(full.rfind(Joined(runs), 0), 0u);
    // With neither bound exceeded the runs must be equal one by one, fonts and strike-through
    // included.
    if (!cut && !c.unstyledRest) {
      EXPECT_EQ(runs, parsed);
    }
    // The first runs keep their fonts; the last one keeps its own or none.
    EXPECT_EQ(runs.front().font, parsed.front().font);
    // The last run is plain either because the rest was joined into it or because the parser gave
    // it no font in the first place.
    EXPECT_EQ(!runs.back().font && !runs.back().strikethrough, c.unstyledRest || !parsed.back().font);
    // Once the runs' bound is passed, neighbours of the same style must have been merged, so no
    // two adjacent runs may agree in both font and strike-through.
    if (c.unstyledRest) {
      for (size_t i = 1; i < runs.size(); ++i)
        EXPECT_FALSE(runs[i].font == runs[i - 1].font && runs[i].strikethrough == runs[i - 1].strikethrough) << i;
    }
    toast->close();
  }
  // The pushed title is bounded alike.
  auto toast = manager_->showToast(Info(Repeated("*a*_b_~~c~~"), "m"));
  ASSERT_TRUE(toast);
  // Checks the number of runs only; the cases above cover the text.
  EXPECT_EQ(toast->window->titleLabel().Runs().size(), kRuns);
  toast->close();
}

// --- pixels ------------------------------------------------------------------------------------

bool IsThemeRed(fw::Color c) { return std::abs(c.red - 191) <= 2 && std::abs(c.green - 51) <= 2 && std::abs(c.blue - 58) <= 2; }

TEST_F(ToastTest, WhiteWithARedOutlineAndTheCrossInsideItsSquare) {
  auto toast = manager_->showToast(Info("Title", "Message"));
  ASSERT_TRUE(toast);
  ToastWindow& w = *toast->window;
  // The window paints while events are processed, so this has to come before the first pixel is
  // read.
  ft::ProcessEvents();
  const int W = w.Width(), H = w.Height();
  EXPECT_EQ(ft::PixelAt(w, 10, 10), (fw::Color{255, 255, 255, 0}));
  EXPECT_EQ(ft::PixelAt(w, W / 2, H / 2 + 25), (fw::Color{255, 255, 255, 0}));
  // The middle of each of the four edges, on the outermost row or column of points.
  for (auto [x, y] : {std::pair{0, H / 2}, {W - 1, H / 2}, {W / 2, 0}, {W / 2, H - 1}})
    EXPECT_TRUE(IsThemeRed(ft::PixelAt(w, x, y))) << x << "," << y;
  const fw::Rect cross = w.closeButton().Bounds();
  // The scan goes 4 points beyond the button on each side, so a cross drawn past its square is
  // counted as outside.
  int red = 0, outside = 0;
  for (int y = cross.top - 4; y < cross.Bottom() + 4; ++y) {
    for (int x = cross.left - 4; x < cross.Right() + 4; ++x) {
      const fw::Color c = ft::PixelAt(w, x, y);
      // Looser than IsThemeRed so that smoothed edges count too: halfway between the red and white
      // is about (223, 153, 156), which passes, while pure white fails.
      const bool reddish = c.red > 150 && c.green < 170 && c.red - c.green > 40;
      if (reddish && cross.Contains(x, y)) ++red;
      if (reddish && !cross.Contains(x, y)) ++outside;
    }
  }
  // Some red inside proves the cross was drawn at all; without this the check for none outside
  // would pass on an empty button.
  EXPECT_GT(red, 10);
  EXPECT_EQ(outside, 0);
}

TEST_F(ToastTest, ButtonsChangeColourUnderThePointer) {
  auto toast = manager_->showToast(Info("Title", "Message"));
  ASSERT_TRUE(toast);
  ToastWindow& w = *toast->window;
  ToastButton& ok = w.okButton();
  ToastButton& dont = w.dontShowAgainButton();
  ft::ProcessEvents();
  // Takes points relative to the button, so the checks below don't depend on where the layout puts
  // it.
  const auto at = [&](ToastButton& b, int x, int y) { return ft::PixelAt(w, b.Left() + x, b.Top() + y); };
  EXPECT_EQ(at(ok, 3, 3), ToastButton::kThemeRed);
  EXPECT_EQ(at(dont, 5, 5), ToastButton::kThemeWhite);
  // On the left edge, halfway down the 38 points of height: this is the outline, while (5, 5)
  // above is the fill.
  EXPECT_EQ(at(dont, 0, 19), ToastButton::kThemeRed);

  // Starts away from both buttons, so the next move is a real entry into the OK button.
  ft::MoveMouse(w, 10, 10);  // over nothing
  ft::MoveMouse(w, ok.Left() + 30, ok.Top() + 19);
  ft::ProcessEvents();
  EXPECT_TRUE(ok.isMouseInside());
  EXPECT_EQ(at(ok, 3, 3), ToastButton::kThemeRedHover);

  // Goes straight from one button to the other, at the middle of its 158 by 38 points. The first
  // must return to its normal colour and the second take both hover colours, fill and outline.
  ft::MoveMouse(w, dont.Left() + 79, dont.Top() + 19);
  ft::ProcessEvents();
  EXPECT_FALSE(ok.isMouseInside());
  EXPECT_TRUE(dont.isMouseInside());
  EXPECT_EQ(at(ok, 3, 3), ToastButton::kThemeRed);
  EXPECT_EQ(at(dont, 5, 5), ToastButton::kThemeWhiteHover);
  EXPECT_EQ(at(dont, 0, 19), ToastButton::kThemeRedHover);
}

// --- showing and moving ----------------------------------------------------------------------

TEST_F(ToastTest, ShownAboveOtherWindowsWithoutTakingActivationAndMovedByItsBackground) {
  auto toast = manager_->showToast(Info("Title", "Message"));
  ASSERT_TRUE(toast);
  ToastWindow& w = *toast->window;
  EXPECT_EQ(w.Kind(), fw::WindowKind::GlobalFloating);
  EXPECT_TRUE(w.IsNotification());
  ft::ProcessEvents();
  EXPECT_TRUE(w.Visible());
  // Visible but not active: the toast must not take the keyboard from the window the user is
  // working in.
  EXPECT_FALSE(w.Active());
  const fw::Rect before = w.Bounds();
  // Pressed on the background, clear of the buttons, then moved by -40 and +40. The window has to
  // move by the same amounts.
  ft::MousePress(w, 200, 10);
  ft::MoveMouse(w, 160, 50);
  // The window followed the pointer, which is over the same point of it.
  ft::MouseRelease(w, 200, 10);
  EXPECT_EQ(w.Bounds(), (fw::Rect{before.left - 40, before.top + 40, before.width, before.height}));
}

// --- queue and cool-down -------------------------------------------------------------------

// The cross and a close of the window by the user (a window manager's close)
// end the toast alike.
TEST_F(ToastTest, OneToastAtATimeTheNextAfterTheCrossOrAUsersClose) {
  for (bool byCross : {true, false}) {
    SCOPED_TRACE(byCross ? "cross" : "user's close");
    // Each pass has a manager and recorder of its own, because the second toast is still up when
    // the pass ends and would make the next pass's first toast wait.
    auto manager = ToastManager::create("Tavrel X");
    auto recorder = std::make_shared<Recorder>();
    manager->delegate = recorder;
    auto first = manager->showToast(Info("one", "1"));
    ASSERT_TRUE(first);
    // Null here means queued, as the next line shows; the queued toast reports no event until it
    // is presented.
    EXPECT_FALSE(manager->showToast(Info("two", "2")));
    EXPECT_EQ(manager->toastQueue().size(), 1u);
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"toast_displayed"}));

    if (byCross) ft::Click(first->window->closeButton());
    else ft::CloseAsUser(*first->window);
    EXPECT_TRUE(first->window->IsClosed());
    // The close is reported before the next toast is displayed, and a close by the user counts as
    // a click on the cross.
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"toast_displayed", "close_clicked", "toast_displayed"}));
    // Each event carries the info of its own toast: "one" for its display and its close, then
    // "two".
    EXPECT_EQ(recorder->campaigns, (std::vector<std::string>{"seg-one", "seg-one", "seg-two"}));
    EXPECT_TRUE(manager->toastQueue().empty());
    ASSERT_EQ(manager->activeToasts().size(), 1u);
    EXPECT_EQ(manager->activeToasts().front()->window->titleLabel().Text(), "two");
    EXPECT_TRUE(manager->isToastVisible());
  }
}

TEST_F(ToastTest, DontShowAgainStoresTheMomentDropsTheQueueAndBlocksForTheCoolDown) {
  struct Case {
    int cooldown;
    double blockedAt, shownAt;  // seconds after the press
  } cases[] = {
      {kStaging, 4 * 60 + 59, 5 * 60},
      {kProduction, 29 * 86400.0, 31 * 86400.0},
  };
  for (const Case& c : cases) {
    UserDefaults::SetString("LastToastShownTime", "");  // no cool-down from the case before
    auto first = manager_->showToast(Info("one", "1", c.cooldown));
    ASSERT_TRUE(first);
    manager_->showToast(Info("two", "2", c.cooldown));
    // Drops the display event, so what follows lists only what the press causes.
    recorder_->events.clear();
    // The stored text has whole seconds, so the expected moment is rounded down as well.
    const auto pressed = static_cast<int64_t>(std::floor(fw::WallSeconds()));
    ft::Click(first->window->dontShowAgainButton());
    // No "toast_displayed" follows, though "two" was waiting: the moment is stored before the
    // close is handled, so the manager finds the cool-down and drops the queue.
    EXPECT_EQ(recorder_->events, (std::vector<std::string>{"do_not_show_clicked"}));
    EXPECT_EQ(UserDefaults::String("LastToastShownTime"), FormatInternetDateTime(pressed));
    EXPECT_TRUE(manager_->toastQueue().empty());
    EXPECT_TRUE(manager_->activeToasts().empty());

    EXPECT_FALSE(manager_->showToast(Info("three", "3", c.cooldown)));
    // One second short of the 5 minutes. The stored moment may lie up to a second before the
    // press, so elapsed time is below 300 and the request is still blocked.
    Advance(c.blockedAt);
    EXPECT_FALSE(manager_->showToast(Info("four", "4", c.cooldown))) << c.cooldown;
    EXPECT_TRUE(manager_->toastQueue().empty());
    EXPECT_EQ(recorder_->events.size(), 1u);  // dropped without trace
    // The clock has already moved by blockedAt, so only the difference is added: 1 second in the
    // first case, 2 days in the second.
    Advance(c.shownAt - c.blockedAt);
    auto later = manager_->showToast(Info("five", "5", c.cooldown));
    ASSERT_TRUE(later) << c.cooldown;
    // Leaves nothing visible, so the next case's first toast is shown and not queued.
    later->close();
  }
  // The file holds the helper's defaults, as JSON.
  auto text = fw::ReadFile(world_.Folder() + "/config/Morvaleen/TavrelEngage/defaults.json");
  // Where the preferences folder is not under the world's config folder, the file is read from the
  // path the code itself uses.
  if (!text) text = fw::ReadFile(UserDefaults::Path());
  ASSERT_TRUE(text);
  EXPECT_TRUE(fw::JSONItem::Parse(*text).HasKey("LastToastShownTime"));
}

TEST_F(ToastTest, AStoredMomentInTheFutureBlocksUntilTheCoolDownAfterIt) {
  const auto now = static_cast<int64_t>(fw::WallSeconds());
  UserDefaults::SetString("LastToastShownTime", FormatInternetDateTime(now + 3600));
  EXPECT_FALSE(manager_->showToast(Info("a", "a")));
  // An hour and 4 minutes on, the stored moment is 4 minutes past, less than the 5 of the
  // cool-down. Two more minutes make 6, and the toast is shown.
  Advance(3600 + 4 * 60);
  EXPECT_FALSE(manager_->showToast(Info("b", "b")));
  Advance(2 * 60);
  EXPECT_TRUE(manager_->showToast(Info("c", "c")));
}

TEST_F(ToastTest, AnUnreadableStoredMomentMeansNoCoolDownAndIsRewritten) {
  // Each text fails in its own way: too short for a date, a space in place of the "T", a month of
  // 13, and no text.
  for (const char* stored : {"yesterday", "2024-05-01 10:20:30", "2024-13-01T10:20:30Z", ""}) {
    UserDefaults::SetString("LastToastShownTime", stored);
    auto toast = manager_->showToast(Info("a", "a"));
    ASSERT_TRUE(toast) << stored;
    ft::Click(toast->window->dontShowAgainButton());
    auto rewritten = UserDefaults::String("LastToastShownTime");
    ASSERT_TRUE(rewritten);
    // The press must have replaced the unreadable text with one that parses, or the cool-down
    // would never begin.
    EXPECT_TRUE(ParseInternetDateTime(*rewritten)) << *rewritten;
  }
  // A damaged file is no cool-down either, and the next press replaces it.
  fw::WriteFileAtomically(UserDefaults::Path(), "{not json");
  // Shown although the last press in the loop stored a recent moment: with the file damaged, that
  // moment can no longer be read.
  auto toast = manager_->showToast(Info("a", "a"));
  ASSERT_TRUE(toast);
  ft::Click(toast->window->dontShowAgainButton());
  EXPECT_TRUE(UserDefaults::String("LastToastShownTime"));
}

// The defaults file is read up to 1 MiB: a larger one is damaged, whatever
// it holds, and the next write replaces it.
TEST_F(ToastTest, ADefaultsFileLargerThanItsBoundIsTakenForDamaged) {
  // An hour ahead, so it would block a toast if it were read.
  const std::string moment = FormatInternetDateTime(static_cast<int64_t>(fw::WallSeconds()) + 3600);
  // The text around the padding takes 54 bytes. A padding of 1 MiB less 100 therefore stays 46
  // bytes within the bound, and one of 1 MiB goes 54 over it.
  const auto file = [&](size_t padding) {
    return "{\"pad\":\"" + std::string(padding, 'x') + "\",\"LastToastShownTime\":\"" + moment + "\"}";
  };
  // The file is written directly here, without SetString, so its folder has to be made first.
  fw::FolderItem(UserDefaults::Path()).Parent().CreateFolders();
  fw::WriteFileAtomically(UserDefaults::Path(), file((size_t{1} << 20) - 100));
  EXPECT_EQ(UserDefaults::String("LastToastShownTime"), moment);
  fw::WriteFileAtomically(UserDefaults::Path(), file(size_t{1} << 20));
  EXPECT_EQ(UserDefaults::String("LastToastShownTime"), std::nullopt);
  UserDefaults::SetString("productLine", "x");
  EXPECT_EQ(UserDefaults::String("productLine"), "x");
  // The rewrite starts from an empty object, so the moment in the oversized file is gone and not
  // carried over.
  EXPECT_EQ(UserDefaults::String("LastToastShownTime"), std::nullopt);
  // Small again, which shows the padding was dropped with the rest.
  EXPECT_LT(fw::ReadFile(UserDefaults::Path()).value_or("").size(), 100u);
}

TEST_F(ToastTest, InternetDateTimesParseWithTheirZone) {
  EXPECT_EQ(ParseInternetDateTime("2024-05-01T10:20:30Z"), 1714558830);
  // The offset is subtracted: 12:20:30 at +02:00 is 7200 seconds less in UTC, the same second as
  // the line above.
  EXPECT_EQ(ParseInternetDateTime("2024-05-01T12:20:30+02:00"), 1714558830);
  EXPECT_EQ(ParseInternetDateTime("2024-02-29T00:00:00Z"), 1709164800);
  EXPECT_EQ(FormatInternetDateTime(1714558830), "2024-05-01T10:20:30Z");
  // A 29 February outside a leap year, a missing zone, a fraction of a second, and a text too
  // short to hold a date are each refused.
  for (const char* bad : {"2023-02-29T00:00:00Z", "2024-05-01T10:20:30", "2024-05-01T10:20:30.5Z", "x"})
    EXPECT_FALSE(ParseInternetDateTime(bad)) << bad;
}

TEST_F(ToastTest, DismissAllClosesTheToastsAndEmptiesTheQueue) {
  auto first = manager_->showToast(Info("one", "1"));
  manager_->showToast(Info("two", "2"));
  manager_->showToast(Info("three", "3"));
  // Works on the toasts that are up when it is called, here "one". "Two" is presented while "one"
  // closes and so stays, and "three" goes with the queue.
  manager_->dismissAllToasts();
  EXPECT_TRUE(first->window->IsClosed());
  EXPECT_TRUE(manager_->toastQueue().empty());
  // The close action presented the next queued toast before the queue went.
  ASSERT_EQ(manager_->activeToasts().size(), 1u);
  EXPECT_EQ(manager_->activeToasts()[0]->window->titleLabel().Text(), "two");
}

// --- OK ------------------------------------------------------------------------------------------

TEST_F(ToastTest, OkOpensOnlyWebAndMailAddressesAndAlwaysReportsAndCloses) {
  struct Case {
    std::optional<std::string> url;
    bool opened;
  } cases[] = {
      {"https://example.com/offer?a=1", true},
      {"http://example.com", true},
      {"mailto:help@example.com", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"https://", false},
      {"not a url", false},
      {std::nullopt, false},
  };
  for (const Case& c : cases) {
    auto toast = manager_->showToast(Info("Offer", "Body", kStaging, c.url));
    ASSERT_TRUE(toast);
    recorder_->events.clear();
    // The world's list of opened addresses grows over the cases, so each compares with the count
    // before its own click.
    const size_t before = world_.Entries("url").size();
    ft::Click(toast->window->okButton());
    EXPECT_EQ(recorder_->events, (std::vector<std::string>{"ok_clicked"}));
    EXPECT_TRUE(toast->window->IsClosed());
    // OK stores no moment, so no cool-down keeps the next case's toast from being shown.
    EXPECT_FALSE(manager_->isToastVisible());
    const auto urls = world_.Entries("url");
    ASSERT_EQ(urls.size(), before + (c.opened ? 1 : 0)) << c.url.value_or("none");
    if (c.opened) {
      EXPECT_EQ(urls.back().text, *c.url);
    }
  }
}

// --- texts ------------------------------------------------------------------------------------

TEST_F(ToastTest, ButtonTitlesComeFromTheStringTableElseTheEnglishTexts) {
  auto english = manager_->showToast(Info("a", "a"));
  EXPECT_EQ(english->window->okButton().title(), "OK");
  EXPECT_EQ(english->window->dontShowAgainButton().title(), "Don't show again");
  english->close();
  // Only "Ok" is translated, so the other button must fall back to its English text on its own.
  // The table is changed between the toasts, as a toast's titles are looked up when it is made.
  world_.UseTranslations("fr", {{"Ok", "D'accord"}});
  auto french = manager_->showToast(Info("a", "a"));
  EXPECT_EQ(french->window->okButton().title(), "D'accord");
  EXPECT_EQ(french->window->dontShowAgainButton().title(), "Don't show again");
  // The cross is a character and not a word, so it stays the same under the French table.
  EXPECT_EQ(french->window->closeButton().title(), "\u2715");
}

}  // namespace
}  // namespace notifier
