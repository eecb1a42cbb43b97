// The mouse button without a pointer to ask (the quiet time after a window's
// last move) and the process's visibility.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "fw/application.h"
#include "fw/clock.h"
#include "fw/services.h"
#include "fw/window.h"
#include "ui_env.h"

namespace {

class MouseButtonQuiet : public ui_env::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    if (const char* d = std::getenv("DISPLAY")) display_ = d;
    unsetenv("DISPLAY");  // no X server: the pointer cannot be asked
  }
  void TearDown() override {
    if (display_) setenv("DISPLAY", display_->c_str(), 1);
    UiTest::TearDown();
  }
  std::optional<std::string> display_;
};

// The window manager moves the window until 200 ms; the button counts as
// held until 250 ms later and as released from 450 ms on.
TEST_F(MouseButtonQuiet, ReleasedAfter250MillisecondsWithoutAMove) {
  ASSERT_TRUE(fw::Clock().Driven());
  auto input = fw::detail::MakeRealInputStateService();
  auto window = fw::NewWindow<fw::Window>();
  window->SetBounds(fw::Rect{100, 100, 300, 200});
  window->Show();
  fw::testing::ProcessEvents();
  const int64_t start = fw::Microseconds();
  auto at = [&](int64_t ms) { fw::Clock().AdvanceTo(start + ms * 1000); };

  for (int64_t ms = 0; ms <= 200; ms += 50) {
    at(ms);
    fw::testing::MoveAsUser(*window, 110 + static_cast<int>(ms / 10), 120);
    EXPECT_TRUE(input->MouseDown()) << ms;
  }
  EXPECT_EQ(window->Left(), 130);
  at(300);
  EXPECT_TRUE(input->MouseDown());
  at(449);
  EXPECT_TRUE(input->MouseDown());
  at(450);
  EXPECT_FALSE(input->MouseDown());
  // A programmatic move is no drag.
  window->SetBounds(fw::Rect{200, 200, 300, 200});
  EXPECT_FALSE(input->MouseDown());
  // A new drag holds the button again.
  fw::testing::MoveAsUser(*window, 210, 210);
  EXPECT_TRUE(input->MouseDown());
  at(450 + 250);
  EXPECT_FALSE(input->MouseDown());
}

class ProcessVisibility : public ui_env::UiTest {};

TEST_F(ProcessVisibility, HideAllAndShowAllHideAndShowEveryWindowAndKeepTheFlag) {
  fw::Application* app = fw::Application::Current();
  ASSERT_NE(app, nullptr);
  auto first = fw::NewWindow<fw::Window>();
  auto second = fw::NewWindow<fw::Window>();
  auto hidden = fw::NewWindow<fw::Window>();
  first->Show();
  second->Show();
  hidden->Hide();
  fw::testing::ProcessEvents();
  EXPECT_TRUE(app->IsVisible());

  app->HideAll();
  fw::testing::ProcessEvents();
  EXPECT_FALSE(app->IsVisible());
  EXPECT_FALSE(first->Visible());
  EXPECT_FALSE(second->Visible());
  EXPECT_EQ(app->FrontWindow(), nullptr);

  app->ShowAll();
  fw::testing::ProcessEvents();
  EXPECT_TRUE(app->IsVisible());
  EXPECT_TRUE(first->Visible());
  EXPECT_TRUE(second->Visible());
  EXPECT_FALSE(hidden->Visible());  // it was hidden before: it stays so

  // A window closed while hidden is not shown again.
  app->HideAll();
  second->Close();
  app->ShowAll();
  fw::testing::ProcessEvents();
  EXPECT_TRUE(first->Visible());
  EXPECT_TRUE(app->IsVisible());
}

}  // namespace
