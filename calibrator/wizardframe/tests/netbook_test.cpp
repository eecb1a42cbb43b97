// The small-screen controls window: its layout, where it opens, its buttons
// and what its close stores.
#include <ostream>

#include <gtest/gtest.h>

#include "fw/ui_testing.h"
#include "globals/Globals.h"
#include "prefs/XmlPreferences.h"
#include "wizard_env.h"
#include "wizardframe/NetbookControls.h"

namespace wizard_test {
namespace {

// Opens the controls window with callbacks that only count, then drives it through preferences,
// clicks and its three ways of ending. Preferences must be set before the window opens, because
// the tests expect it to take its position from them at that point. What the window stores is read
// back from the same global preferences after it has ended. Each test ends its own window, since
// the callbacks point back into the fixture.
class NetbookControlsTest : public WizardTest {
 protected:
  std::shared_ptr<NetbookControls> OpenControls() {
    auto window = fw::NewWindow<NetbookControls>();
    window->onNextPressed = [this] { ++nexts; };
    window->onBackPressed = [this] { ++backs; };
    return window;
  }
  static void Pref(const std::string& key, const std::string& value) {
    Globals::gNewPrefs->SetValue(key, value, true);
  }
  int nexts = 0, backs = 0;
};

TEST_F(NetbookControlsTest, ShowsBackAndNextInASmallFloatingWindow) {
  auto window = OpenControls();
  EXPECT_TRUE(window->Visible());
  EXPECT_EQ(window->Title(), "Tablet/Netbook Controls");
  EXPECT_EQ(window->Kind(), fw::WindowKind::Floating);
  EXPECT_FALSE(window->HasCloseButton());
  EXPECT_FALSE(window->Resizable());
  // 252 is 20 + 100 + 12 + 100 + 20: the margins, both buttons and the gap between them. Moving or
  // widening a button therefore changes this number too.
  EXPECT_EQ(window->Width(), 252);
  EXPECT_EQ(window->Height(), 64);
  EXPECT_EQ(window->BackButton.Bounds(), (fw::Rect{20, 20, 100, 22}));
  EXPECT_EQ(window->NextButton.Bounds(), (fw::Rect{132, 20, 100, 22}));
  EXPECT_EQ(window->BackButton.Caption(), "Back");
  EXPECT_EQ(window->NextButton.Caption(), "Next");
  // Next comes first in the tab order although it stands to the right of Back.
  EXPECT_EQ(window->NextButton.TabIndex(), 1);
  EXPECT_EQ(window->BackButton.TabIndex(), 2);
  EXPECT_FALSE(window->HelpButton.Visible());
  EXPECT_FALSE(window->NextButton.Default());
  EXPECT_FALSE(window->BackButton.Cancel());
  // Neither default nor cancel button: keys do nothing.
  fw::testing::PressKey(*window, "\r");
  fw::testing::PressKey(*window, "\x1b");
  // Both counters only go up, so a sum of zero proves that neither button was pressed.
  EXPECT_EQ(nexts + backs, 0);
  window->Close();
}

struct PositionCase {
  const char* left;
  const char* top;
  int expectedLeft, expectedTop;
};

void PrintTo(const PositionCase& c, std::ostream* os) { *os << c.left << ", " << c.top; }

class NetbookPosition : public NetbookControlsTest, public ::testing::WithParamInterface<PositionCase> {};

TEST_P(NetbookPosition, OpensAtTheStoredPosition) {
  Pref("netbook_left", GetParam().left);
  Pref("netbook_top", GetParam().top);
  auto window = OpenControls();
  EXPECT_EQ(window->Left(), GetParam().expectedLeft);
  EXPECT_EQ(window->Top(), GetParam().expectedTop);
  window->Dismiss();
}

// Each coordinate falls back to 100 by itself: a top of 0 gives 100 while the left of 250 stays,
// and a left of -300 gives 100 while the top of 40 stays. Text that is not a number and empty text
// fall back too.
INSTANTIATE_TEST_SUITE_P(NetbookControls, NetbookPosition,
                         ::testing::Values(PositionCase{"250", "0", 250, 100}, PositionCase{"-300", "40", 100, 40},
                                           PositionCase{"left", "", 100, 100}, PositionCase{"300", "260", 300, 260}));

TEST_F(NetbookControlsTest, ItsButtonsPressTheMainWindowsOnce) {
  auto window = OpenControls();
  fw::testing::Click(window->NextButton);
  EXPECT_EQ(nexts, 1);
  EXPECT_EQ(backs, 0);
  fw::testing::Click(window->BackButton);
  EXPECT_EQ(backs, 1);
  window->Close();
}

TEST_F(NetbookControlsTest, ACloseWhileRunningStoresThePositionAndSwitchesTheFeatureOff) {
  Pref("netbook_controls", "True");
  auto window = OpenControls();
  window->SetLeft(321);
  window->SetTop(123);
  fw::testing::CloseAsUser(*window);
  EXPECT_FALSE(Globals::gNewPrefs->GetValueBoolean("netbook_controls"));
  EXPECT_EQ(Globals::gNewPrefs->GetValueInteger("netbook_left"), 321);
  EXPECT_EQ(Globals::gNewPrefs->GetValueInteger("netbook_top"), 123);
}

TEST_F(NetbookControlsTest, QuittingOrDismissingKeepsTheFeatureOn) {
  for (bool quitting : {true, false}) {
    Pref("netbook_controls", "True");
    shell_.quitting = quitting;
    auto window = OpenControls();
    // The two passes use different positions, so the second cannot succeed on the 210 stored by
    // the first.
    window->SetLeft(quitting ? 210 : 220);
    if (quitting) {
      window->Close();
    } else {
      window->Dismiss();
    }
    EXPECT_TRUE(Globals::gNewPrefs->GetValueBoolean("netbook_controls")) << quitting;
    EXPECT_EQ(Globals::gNewPrefs->GetValueInteger("netbook_left"), quitting ? 210 : 220);
  }
}

}  // namespace
}  // namespace wizard_test
