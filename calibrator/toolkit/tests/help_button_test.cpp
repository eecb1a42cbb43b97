// The help button's own rules: setters that only store, a blank control
// until caption and icon are both set, the clickable region of the last
// paint, the caption fitted from 12 down to 10 points and then shortened,
// and its look as the main window places it, against a small golden picture.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>

#include "controls_env.h"
#include "fw/files.h"
#include "fw/ui_testing.h"
#include "test_world/temp_path.h"
#include "toolkit/help_button.h"

namespace TavrelUI {
namespace {

using controls_env::Counted;
using toolkit_env::Hex;

constexpr int kLeft = 40, kTop = 40;
constexpr fw::Color kGround = fw::ColorFromHex(0xF5F5F5);

class HelpButton : public controls_env::ControlsTest {
 protected:
  Counted<OmbrixButtonHelp>& Place(int width, int height = 38) {
    help = &window->Add<Counted<OmbrixButtonHelp>>("help", kLeft, kTop, width, height);
    help->onPressed = [this] { ++pressed; };
    return *help;
  }
  static fw::Picture Icon() { return controls_env::Solid(18, 18, fw::ColorFromHex(0x000000)); }
  // The caption's ink, right of the icon and its gap.
  controls_env::Ink CaptionInk(const fw::Picture& picture) const {
    return controls_env::ColumnsWithInk(picture, fw::Rect{kLeft + 26, kTop, help->Width() - 26, help->Height()},
                                        kGround, GlowingControl::kRed);
  }
  Counted<OmbrixButtonHelp>* help = nullptr;
  int pressed = 0;
};

TEST_F(HelpButton, ItIsBlankAndIgnoresClicksUntilCaptionAndIconAreSet) {
  Place(100);
  Show();
  fw::testing::Click(*help, 10, 19);
  help->SetText("Help");
  help->Refresh();
  RunFor(20);
  fw::testing::Click(*help, 10, 19);
  EXPECT_EQ(pressed, 0) << "no clickable region before a paint that drew";
  EXPECT_EQ(Hex(At(kLeft + 10, kTop + 19)), "#F5F5F5");
  help->SetIcon(Icon());
  help->Refresh();
  RunFor(20);
  EXPECT_EQ(Hex(At(kLeft + 10, kTop + 19)), "#A61321") << "drawn, under the pointer";
  fw::testing::Click(*help, 10, 19);
  EXPECT_EQ(pressed, 1);
}

TEST_F(HelpButton, SettingCaptionOrIconDoesNotRedraw) {
  Place(100);
  Show();
  const int before = help->paints;
  help->SetText("Help");
  help->SetIcon(Icon());
  RunFor(50);
  EXPECT_EQ(help->paints, before);
}

TEST_F(HelpButton, ClicksCountAgainstTheRegionOfTheLastPaint) {
  Place(200);
  help->SetIcon(Icon());
  help->SetText("Help");
  Show();
  fw::testing::Click(*help, 90, 19);
  EXPECT_EQ(pressed, 0) << "beyond the caption and its 8 points";
  help->SetText("Help and support");
  fw::testing::Click(*help, 90, 19);
  EXPECT_EQ(pressed, 0) << "the region moves only with the next paint";
  help->Refresh();
  RunFor(20);
  fw::testing::Click(*help, 90, 19);
  EXPECT_EQ(pressed, 1);
}

TEST_F(HelpButton, HoverColoursTheWholeControlBesideTheCaptionToo) {
  Place(200);
  help->SetIcon(Icon());
  help->SetText("Help");
  Show();
  fw::testing::MouseMoveTo(*help, 180, 5);
  EXPECT_EQ(Hex(At(kLeft + 10, kTop + 19)), "#A61321");
  EXPECT_EQ(help->Cursor(), fw::MouseCursor::FingerPointer);
  help->SetEnabled(false);
  EXPECT_EQ(Hex(At(kLeft + 10, kTop + 19)), "#53565A") << "disabled wins over hover";
}

struct FitCase {
  const char* name;
  double size;  // the size the caption should be drawn at; 0: 10 points, shortened
};
void PrintTo(const FitCase& c, std::ostream* os) { *os << c.name; }

class HelpCaptionFit : public HelpButton, public ::testing::WithParamInterface<FitCase> {};

TEST_P(HelpCaptionFit, TheLargestSizeThatFitsIsTakenAndATooLongCaptionIsShortened) {
  const std::string text = "Help and support";
  auto width = [&](double size) { return controls_env::HelveticaWidth(text, size, true); };
  // The room right of the icon: just enough for the size, or 15 points less
  // than 10 points need.
  const double size = GetParam().size;
  const double room = size == 12 ? width(12) + 1
                      : size > 0 ? (width(size) + width(size + 1)) / 2
                                 : width(10) - 15;
  Place(static_cast<int>(18 + 8 + room));
  help->SetIcon(Icon());
  help->SetText(text);
  Show();
  const auto ink = CaptionInk(Render());
  ASSERT_GE(ink.first, 0);
  const double inked = ink.last - ink.first + 1;
  if (size > 0) {
    EXPECT_NEAR(inked, width(size), 2.5) << "drawn at " << size << " points";
  } else {
    // Shortened to the room at 10 points: it fills the room, no more.
    EXPECT_LE(ink.last - kLeft + 1, help->Width());
    EXPECT_GT(inked, room - 12);
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, HelpCaptionFit,
                         ::testing::Values(FitCase{"fits_at_12", 12}, FitCase{"fits_at_11", 11},
                                           FitCase{"fits_at_10", 10}, FitCase{"too_long_even_at_10", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- as the main window places it ---------------------------------------------------------------

// The application's help icon stand-in, written as the "image_help" resource
// at 1x and 2x: a black disk with a white question mark.
class HelpResource {
 public:
  HelpResource() {
    Write(1, "image_help.png");
    Write(2, "image_help@2x.png");
    fw::SetApplicationFolders(folder_.path(), folder_.path());
  }
  ~HelpResource() { fw::SetApplicationFolders("", ""); }

 private:
  void Write(double scale, const std::string& name) const {
    fw::Picture picture = fw::Picture::ForScale(18, 18, scale);
    fw::Graphics& g = picture.GetGraphics();
    g.SetDrawingColor(fw::ColorFromHex(0x000000));
    g.FillOval(0, 0, 18, 18);
    g.SetDrawingColor(fw::ColorFromHex(0xFFFFFF));
    g.SetFontName("Helvetica");
    g.SetFontSize(14);
    g.SetBold(true);
    g.DrawText("?", (18 - g.TextWidth("?")) / 2, 14);
    picture.SaveAsPNG(fw::FolderItem(folder_.File(name)));
  }
  test_world::TempFolder folder_{"toolkit-help"};
};

TEST_F(HelpButton, AsTheMainWindowPlacesItItMatchesItsGolden) {
  HelpResource resource;
  auto& placed = Place(100);
  placed.SetAllowFocus(false);
  placed.SetIcon(fw::PictureOpenFromApp("image_help"));
  placed.SetText("Help");
  Show();
  // Normal on the left, hover on the right.
  fw::Picture both = fw::Picture::ForScale(200, 38, 1);
  auto copy = [&](int x) { both.GetGraphics().DrawPicture(Render(), x, 0, 100, 38, kLeft, kTop, 100, 38); };
  copy(0);
  fw::testing::MouseMoveTo(placed, 50, 19);
  copy(100);

  const char* source = std::getenv("TAVREL_SOURCE_DIR");
  ASSERT_NE(source, nullptr);
  const fw::FolderItem golden(std::string(source) + "/calibrator/toolkit/tests/golden/help_button.png");
  if (std::getenv("TAVREL_UPDATE_GOLDEN")) both.SaveAsPNG(golden);
  const fw::Picture expected = fw::Picture::Open(golden);
  ASSERT_EQ(expected.Width(), both.Width());
  ASSERT_EQ(expected.Height(), both.Height());
  int differing = 0;
  for (int y = 0; y < both.Height(); ++y)
    for (int x = 0; x < both.Width(); ++x) {
      const fw::Color a = both.Pixel(x, y), b = expected.Pixel(x, y);
      differing += std::abs(a.red - b.red) > 16 || std::abs(a.green - b.green) > 16 || std::abs(a.blue - b.blue) > 16;
    }
  // Font rendering may move a few edge pixels; the look must not change.
  EXPECT_LE(differing, both.Width() * both.Height() / 100);
  EXPECT_EQ(Hex(both.Pixel(13, 19 - 8)), "#D7172F") << "the icon in red";
  EXPECT_EQ(Hex(both.Pixel(113, 19 - 8)), "#A61321") << "and in dark red under the pointer";
}

}  // namespace
}  // namespace TavrelUI
