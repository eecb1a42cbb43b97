// The link's look and its clickable region: the colour under the pointer and
// when disabled, and the text's extent for each alignment, also when the
// text is wider than the link and starts left of it.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "controls_env.h"
#include "fw/ui_testing.h"
#include "graffiti/colors.h"
#include "toolkit/link.h"

namespace TavrelUI {
namespace {

using toolkit_env::Hex;

constexpr int kLeft = 40, kTop = 40;
constexpr fw::Color kGround = fw::ColorFromHex(0xF5F5F5);

class Link : public controls_env::ControlsTest {
 protected:
  OmbrixLink& Place(const std::string& text, int width, fw::TextAlignment alignment) {
    link = &window->Add<OmbrixLink>("link", kLeft, kTop, width, 24);
    link->SetText(text);
    link->SetTextAlignment(alignment);
    link->onPressed = [this] { ++pressed; };
    Show();
    return *link;
  }
  fw::Color TextColour() {
    return controls_env::Farthest(Render(), fw::Rect{kLeft, kTop, link->Width(), link->Height()}, kGround);
  }
  OmbrixLink* link = nullptr;
  int pressed = 0;
};

TEST_F(Link, ItIsRedDarkerAfterAMoveOverItAndGreyWhenDisabled) {
  Place("Learn more", 200, fw::TextAlignment::Default);
  EXPECT_EQ(link->Text(), "Learn more");
  EXPECT_EQ(Hex(TextColour()), "#D7172F");
  fw::testing::MouseMoveTo(*link, 190, 12);  // beside the text
  EXPECT_EQ(Hex(TextColour()), Hex(graffiti::GraffitiColors::Darken(OmbrixLink::kRed, 15)));
  link->SetEnabled(false);
  link->Refresh();
  EXPECT_EQ(Hex(TextColour()), "#53565A") << "a disabled link never darkens";
  fw::testing::MouseMoveTo(*link, 5, 12);
  EXPECT_EQ(link->Cursor(), fw::MouseCursor::Standard);
}

TEST_F(Link, SettingTheTextMovesTheRegionOnlyWithTheNextPaint) {
  Place("More", 200, fw::TextAlignment::Default);
  fw::testing::Click(*link, 100, 12);
  EXPECT_EQ(pressed, 0);
  link->SetText("A much longer link text");
  fw::testing::Click(*link, 100, 12);
  EXPECT_EQ(pressed, 0) << "the old text's region until the next paint";
  link->Refresh();
  RunFor(20);
  fw::testing::Click(*link, 100, 12);
  EXPECT_EQ(pressed, 1);
}

struct RegionCase {
  const char* name;
  fw::TextAlignment alignment;
  double start;  // where the text starts, as a fraction of (control width - text width)
};
void PrintTo(const RegionCase& c, std::ostream* os) { *os << c.name; }

class LinkRegion : public Link, public ::testing::WithParamInterface<RegionCase> {};

// A text half as wide again as the link: left-aligned it starts at 0 and
// is shortened at the right edge; centred or right-aligned it starts left of
// the link, and its region (as wide as the link) starts there too.
TEST_P(LinkRegion, OnlyTheTextsExtentIsClickable) {
  const std::string text = "Calibrate every display";
  const double textWidth = controls_env::HelveticaWidth(text, 14, true);
  const int width = static_cast<int>(textWidth / 1.5);
  Place(text, width, GetParam().alignment);
  const double x = GetParam().start * (width - textWidth);
  for (int px = 1; px < width; px += 4) {
    const int before = pressed;
    fw::testing::Click(*link, px, 12);
    const bool inside = px >= x && px < x + width;
    EXPECT_EQ(pressed - before, inside ? 1 : 0) << "at " << px << ", region from " << x;
  }
}

INSTANTIATE_TEST_SUITE_P(Alignments, LinkRegion,
                         ::testing::Values(RegionCase{"left", fw::TextAlignment::Left, 0},
                                           RegionCase{"default_is_left", fw::TextAlignment::Default, 0},
                                           RegionCase{"centre", fw::TextAlignment::Center, 0.5},
                                           RegionCase{"right", fw::TextAlignment::Right, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Link, AShortTextIsPlacedByItsAlignment) {
  for (auto [alignment, start] : {std::pair{fw::TextAlignment::Left, 0.0}, std::pair{fw::TextAlignment::Center, 0.5},
                                  std::pair{fw::TextAlignment::Right, 1.0}}) {
    fw::testing::CloseAllWindows();
    window = MakeWindow();
    window->SetBounds(fw::Rect{0, 0, 600, 400});
    Place("Edit", 200, alignment);
    const double x = start * (200 - controls_env::HelveticaWidth("Edit", 14, true));
    const int first =
        controls_env::ColumnsWithInk(Render(), fw::Rect{kLeft, kTop, 200, 24}, kGround, OmbrixLink::kRed).first;
    EXPECT_GE(first - kLeft, x - 0.5) << static_cast<int>(alignment);
    EXPECT_LE(first - kLeft, x + 2.5) << static_cast<int>(alignment);
  }
}

}  // namespace
}  // namespace TavrelUI
