// The note: its card, border and close box, the height it fits to its text,
// and what a click on the close box or the body raises.
#include "toolkit/alert.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "controls_env.h"
#include "fw/ui_testing.h"
#include "graffiti/colors.h"

namespace {

using controls_env::ControlsTest;
using TavrelUI::OmbrixAlert;
using toolkit_env::Hex;

constexpr int kLeft = 40, kTop = 30;

double TitleHeight() {
  fw::Picture p = fw::Picture::ForScale(1, 1, 1);
  fw::Graphics& g = p.GetGraphics();
  g.SetFontName("Helvetica");
  g.SetFontSize(16);
  g.SetBold(true);
  return g.TextHeight();
}

class AlertTest : public ControlsTest {
 protected:
  OmbrixAlert& Place(const std::string& title, const std::string& message, int64_t type) {
    auto& note = window->Add<OmbrixAlert>("note", kLeft, kTop, 250, 250, title, message,
                                          static_cast<OmbrixAlert::Types>(type));
    note.onHeightChanged = [this] { ++heightChanges; };
    return note;
  }
  int heightChanges = 0;
};

TEST_F(AlertTest, ABlueNoteShowsItsCardBorderAndCloseBox) {
  OmbrixAlert& note = Place("Help", "Measure the room light first.", OmbrixAlert::Blue);
  Show();
  RunFor(30);
  const fw::Color card = fw::ColorFromHex(0x66B5FF);
  const fw::Color border = graffiti::GraffitiColors::Darken(card, 10);
  const int W = note.Width();
  EXPECT_EQ(Hex(At(kLeft + W / 2, kTop + note.Height() - 4)), Hex(card));
  EXPECT_EQ(Hex(At(kLeft, kTop + 20)), Hex(border));
  EXPECT_EQ(Hex(At(kLeft + W - 1, kTop + 20)), Hex(border));
  EXPECT_EQ(Hex(At(kLeft + 20, kTop + note.Height() - 1)), Hex(border));
  // The cross runs corner to corner of (W - 15, 8, 7, 7): its middle is
  // black, the box's edge midpoints are card.
  EXPECT_EQ(Hex(At(kLeft + W - 12, kTop + 11)), "#000000");
  EXPECT_EQ(Hex(At(kLeft + W - 15, kTop + 8)), "#000000");
  EXPECT_EQ(Hex(At(kLeft + W - 12, kTop + 8)), Hex(card));
  ASSERT_TRUE(note.CloseBounds());
  EXPECT_EQ(note.CloseBounds()->left, W - 15);
  EXPECT_EQ(note.CloseBounds()->top, 8);
}

TEST_F(AlertTest, TheHeightFitsTheTextOnceAfterThePaint) {
  const double th = TitleHeight();
  struct Case {
    const char* title;
    const char* message;
    int64_t type;
  };
  const Case cases[] = {{"Title only", "", OmbrixAlert::Green}, {"Title only", "", 17}};
  for (const Case& c : cases) {
    OmbrixAlert& note = Place(c.title, c.message, c.type);
    heightChanges = 0;
    Show();
    EXPECT_EQ(note.Height(), 250);  // never changed inside the paint
    RunFor(30);
    EXPECT_EQ(note.Height(), static_cast<int>(std::ceil(24 + 2 * th)));
    EXPECT_EQ(heightChanges, 1);
    note.Refresh();
    RunFor(30);
    EXPECT_EQ(heightChanges, 1);  // a fitting note stays as it is
    note.Close();
  }
  // A type outside the five is drawn Grey.
  OmbrixAlert& odd = Place("Odd", "", 17);
  Show();
  RunFor(30);
  EXPECT_EQ(Hex(At(kLeft + 100, kTop + odd.Height() - 3)), Hex(OmbrixAlert::BackgroundOf(OmbrixAlert::Grey)));
}

TEST_F(AlertTest, ALongMessageWrapsAndGrowsTheNote) {
  OmbrixAlert& shortNote = Place("T", "One line.", OmbrixAlert::Pink);
  Show();
  RunFor(30);
  const int oneLine = shortNote.Height();
  shortNote.Close();
  std::string words;
  for (int i = 0; i < 40; ++i) words += "word ";
  OmbrixAlert& longNote = Place("T", words, OmbrixAlert::Pink);
  heightChanges = 0;
  Show();
  RunFor(30);
  EXPECT_GT(longNote.Height(), oneLine + 40);
  EXPECT_EQ(heightChanges, 1);
}

TEST_F(AlertTest, WithoutATitleTheMessageKeepsAMarginAboveAndBelow) {
  OmbrixAlert& note = Place("", "Only a message.", OmbrixAlert::Yellow);
  Show();
  RunFor(30);
  fw::Picture picture = Render();
  const fw::Color card = OmbrixAlert::BackgroundOf(OmbrixAlert::Yellow);
  const controls_env::Ink column = controls_env::ColumnsWithInk(
      picture, {kLeft + 8, kTop + 1, 150, note.Height() - 2}, card, OmbrixAlert::kText);
  ASSERT_GE(column.first, 0);
  // Rows holding the text's ink lie at least 2 points inside the edges.
  int top = -1, bottom = -1;
  for (int y = kTop + 1; y < kTop + note.Height() - 1; ++y) {
    if (controls_env::RowInk(picture, y, kLeft + 8, kLeft + 160, card, OmbrixAlert::kText).first < 0) continue;
    if (top < 0) top = y;
    bottom = y;
  }
  EXPECT_GE(top - kTop, 8);
  EXPECT_GE(kTop + note.Height() - 1 - bottom, 4);
}

TEST_F(AlertTest, AClickEndingOnTheCloseBoxClosesOtherwiseItIsAPress) {
  OmbrixAlert& note = Place("Title", "", OmbrixAlert::Grey);
  int presses = 0;
  bool closed = false;
  note.onPressed = [&presses] { ++presses; };
  note.onClosing = [&closed] { closed = true; };
  Show();
  RunFor(30);
  const int W = note.Width();
  // A press on the close box released on the body is a press.
  fw::testing::MousePress(note, W - 12, 11);
  fw::testing::MouseRelease(note, 40, 20);
  EXPECT_EQ(presses, 1);
  // Without a ClosePressed handler the note leaves its window at once, also
  // from the box's right and bottom edge.
  fw::testing::MousePress(note, 40, 20);
  fw::testing::MouseRelease(note, W - 8, 15);  // the note is gone after this
  EXPECT_TRUE(closed);
  EXPECT_EQ(window->FindControl("note"), nullptr);
  EXPECT_EQ(presses, 1);
  fw::testing::ProcessEvents();
}

}  // namespace
