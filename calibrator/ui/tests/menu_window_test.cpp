// The menu window: its build, its place under the control that opens it,
// kept inside the available area of the display the caller's window stands
// on, its slide open on the driven clock, and the guards for callers on no
// window and windows without content.
#include "ui/menu_window.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "fw/ui_testing.h"
#include "menu_env.h"
#include "ui/popup_menu.h"

namespace fw {
inline std::ostream& operator<<(std::ostream& os, const Rect& r) {
  return os << "{" << r.left << ", " << r.top << ", " << r.width << " x " << r.height << "}";
}
}  // namespace fw

namespace TavrelUI {
namespace {

using menu_env::kFirstAvailable;
using menu_env::kSecondAvailable;

class MenuWindowTest : public menu_env::MenuTest {};

TEST_F(MenuWindowTest, IsAFramelessDropDownOfItsOwnSizeWithTheContainerAtItsTopLeft) {
  auto content = std::make_unique<fw::ContainerControl>();
  content->SetBounds(fw::Rect{0, 0, 400, 120});
  auto menu = fw::NewWindow<GraffitiMenuWindow>(Menus().menu, std::move(content));
  EXPECT_EQ(menu->Kind(), fw::WindowKind::DropDown);
  EXPECT_EQ(menu->Title(), "GraffitiMenuWindow");
  EXPECT_FALSE(menu->Resizable());
  EXPECT_FALSE(menu->HasCloseButton());
  EXPECT_FALSE(menu->HasBackgroundColor());
  EXPECT_EQ(menu->BackgroundColor().Value(false), fw::ColorFromHex(0xFFFFFF));
  EXPECT_EQ(menu->Width(), 326);
  EXPECT_EQ(menu->Height(), 400);
  EXPECT_EQ(menu->Container()->Bounds(), (fw::Rect{0, 0, 326, 120}));
  EXPECT_EQ(menu->MyCaller(), Menus().menu);
  menu->Close();
}

// Where the window of five (or twenty) 32-point rows opens, on the desktop,
// and how high it ends.
struct Placement {
  const char* what;
  fw::Rect window;  // the caller's window on the desktop
  bool nested;      // the caller lies in two containers
  int rows;
  fw::Rect expected;
};

class MenuPlacement : public MenuWindowTest, public ::testing::WithParamInterface<Placement> {};

TEST_P(MenuPlacement, OpensUnderTheCallerInsideTheAvailableAreaOfItsDisplay) {
  const Placement& p = GetParam();
  OmbrixPopupMenu& menu = p.nested ? *Menus().nest->inner : *Menus().menu;
  Fill(menu, p.rows);
  ShowAt(p.window);
  menu.PopUp();
  EXPECT_EQ(menu.MenuWindow()->Height(), 0);
  RunFor(GraffitiMenuWindow::kSlideMilliseconds / 2);
  const int halfway = menu.MenuWindow()->Height();
  EXPECT_GT(halfway, 0);
  EXPECT_LT(halfway, p.expected.height);
  RunFor(GraffitiMenuWindow::kSlideMilliseconds);
  EXPECT_EQ(Placed(menu), p.expected);
  EXPECT_EQ(menu.MenuContainer()->Height(), p.expected.height);
  EXPECT_EQ(menu.MenuListbox()->ScrollPosition(), 0);
  EXPECT_TRUE(menu.MenuWindow()->Visible());
}

INSTANTIATE_TEST_SUITE_P(
    Table, MenuPlacement,
    ::testing::Values(
        Placement{"middle", {100, 100, 600, 400}, false, 5, {150, 180, 200, 160}},
        // Moved up until its bottom meets the area's bottom (725), over the control.
        Placement{"near_bottom", {100, 600, 600, 150}, false, 5, {150, 565, 200, 160}},
        // Moved left until its right edge meets the area's right (1250).
        Placement{"near_right", {1030, 100, 260, 300}, false, 5, {1050, 180, 200, 160}},
        Placement{"nested", {100, 100, 600, 400}, true, 5, {160, 360, 200, 160}},
        Placement{"second_display", {1400, 100, 600, 300}, false, 5, {1450, 180, 200, 160}},
        // The window's centre on the edge both displays share: the first one's
        // area keeps the window left of 1250.
        Placement{"shared_edge", {1080, 100, 400, 300}, false, 5, {1050, 180, 200, 160}},
        // 640 points of rows against 500 available: at the area's top, 500 high.
        Placement{"taller_than_the_area", {1400, 100, 600, 300}, false, 20, {1450, 25, 200, 500}},
        // No display holds the centre: the main screen's area.
        Placement{"no_display", {-2000, 100, 600, 300}, false, 5, {0, 180, 200, 160}}),
    [](const ::testing::TestParamInfo<Placement>& info) { return std::string(info.param.what); });

TEST_F(MenuWindowTest, TheDisplayIsTheOneHoldingTheCallersWindowCentreEdgesIncluded) {
  struct Case {
    fw::Rect window;
    int screen;  // -1: none
  };
  const Case cases[] = {{{100, 100, 600, 400}, 0},  {{1080, 100, 400, 300}, 0}, {{1081, 100, 400, 300}, 1},
                        {{1400, 100, 600, 300}, 1}, {{2000, 500, 608, 120}, 1}, {{2005, 100, 600, 300}, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.window));
    window->SetBounds(c.window);
    const auto display = Menus().menu->MenuWindow()->GetDisplay();
    if (c.screen < 0) {
      EXPECT_FALSE(display.has_value());
    } else {
      ASSERT_TRUE(display.has_value());
      EXPECT_EQ(display->displayID, fw::ScreenAt(c.screen).displayID);
    }
  }
}

TEST_F(MenuWindowTest, ListsTallerThanTheAreaScrollFromTheirFirstRow) {
  OmbrixPopupMenu& menu = *Menus().menu;
  Fill(menu, 20);
  menu.SetSelectedItem(menu.ItemAt(19));
  ShowAt({1400, 100, 600, 300});
  menu.PopUp();
  RunFor(200);
  EXPECT_EQ(menu.MenuListbox()->ScrollPosition(), 0);
  EXPECT_EQ(menu.MenuListbox()->Height(), 500);
  EXPECT_EQ(menu.MenuListbox()->ListIndex(), 19);
  menu.MenuListbox()->SetScrollPosition(100);
  fw::testing::ProcessEvents();
  EXPECT_GT(menu.MenuListbox()->ScrollPosition(), 0);  // the rest of the rows can be reached
}

TEST_F(MenuWindowTest, UnderReducedMotionTheFirstStepGivesTheFinalHeight) {
  services->reduceMotion = true;
  OmbrixPopupMenu& menu = *Menus().menu;
  Fill(menu, 5);
  ShowAt({100, 100, 600, 400});
  menu.PopUp();
  EXPECT_EQ(menu.MenuWindow()->Height(), 0);
  RunFor(graffiti::GraffitiAnimator::kStepMilliseconds);
  EXPECT_EQ(menu.MenuWindow()->Height(), 160);
}

TEST_F(MenuWindowTest, ShowAtTakesThePositionAsItIs) {
  auto content = std::make_unique<fw::ContainerControl>();
  content->SetBounds(fw::Rect{0, 0, 326, 96});
  auto menu = fw::NewWindow<GraffitiMenuWindow>(Menus().menu, std::move(content));
  ShowAt({100, 100, 600, 400});
  menu->ShowAt(1200, 700);
  RunFor(200);
  EXPECT_EQ(menu->Bounds(), (fw::Rect{1200, 700, 326, 96}));
  EXPECT_TRUE(menu->Visible());
  menu->Close();
}

TEST_F(MenuWindowTest, AWindowWithoutContainerOrCallerOpensInTheMainAreaAtItsOwnHeight) {
  auto menu = fw::NewWindow<GraffitiMenuWindow>(nullptr, nullptr);
  menu->ShowInPlace();
  RunFor(200);
  EXPECT_EQ(menu->Bounds(), (fw::Rect{kFirstAvailable.left, kFirstAvailable.top, 326, 400}));
  EXPECT_FALSE(menu->GetDisplay().has_value());
  menu->Close();

  // A caller in a container that lies on no window.
  auto loose = std::make_unique<fw::ContainerControl>();
  loose->SetBounds(fw::Rect{300, 200, 250, 60});
  auto& caller = loose->Add<fw::Canvas>("caller", 10, 20, 100, 30);
  auto placed = fw::NewWindow<GraffitiMenuWindow>(&caller, nullptr);
  placed->ShowInPlace();
  RunFor(200);
  EXPECT_EQ(placed->Bounds(), (fw::Rect{310, 250, 326, 400}));
  placed->Close();
}

TEST_F(MenuWindowTest, LosingTheActivationHidesItAndRaisesHidden) {
  auto content = std::make_unique<fw::ContainerControl>();
  content->SetBounds(fw::Rect{0, 0, 326, 64});
  auto menu = fw::NewWindow<GraffitiMenuWindow>(Menus().menu, std::move(content));
  int hidden = 0;
  menu->onHidden = [&] { ++hidden; };
  ShowAt({100, 100, 600, 400});
  const std::function<void()> ways[] = {[&] { fw::testing::Deactivate(*menu); }, [&] { menu->Hide(); },
                                        [&] { window->Show(); }};
  for (const auto& loseIt : ways) {
    menu->ShowInPlace();
    RunFor(200);
    ASSERT_TRUE(menu->Active());
    hidden = 0;
    loseIt();
    fw::testing::ProcessEvents();
    EXPECT_FALSE(menu->Visible());
    EXPECT_EQ(hidden, 1);
  }
  menu->Close();
}

}  // namespace
}  // namespace TavrelUI
