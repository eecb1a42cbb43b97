// The kit's tab panel: tabs from a comma list, the value change from code
// and from a click (once, never for the selected tab), and its look by
// pixel probes: the panel's fill and the handles in the active and the
// inactive colours.
#include "graffiti/tab_panel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "fw/ui_testing.h"
#include "fw/window.h"

namespace graffiti {
namespace {

constexpr fw::Color kBack = fw::ColorFromHex(0xD0D0D0);

class Strip : public fw::Window {
 public:
  Strip() {
    SetBounds({40, 40, 600, 80});
    SetHasBackgroundColor(true);
    SetBackgroundColor(fw::ColorFromHex(0x2F2F2F));
    tabs = &Add<GraffitiAquaTabPanelDeux>("tabs", 0, 0, 600, 26);
    tabs->onValueChanged = [this](GraffitiAquaTabPanelDeux& panel) { log.push_back(panel.TabValue()); };
  }
  GraffitiAquaTabPanelDeux* tabs;
  std::vector<int> log;
};

class TabPanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    strip = fw::NewWindow<Strip>();
    strip->tabs->SetTabNames("Gamut,Tone Response,Monitor Rating");
    strip->Show();
    fw::testing::ProcessEvents();
  }
  GraffitiAquaTabPanelDeux& tabs() { return *strip->tabs; }
  // The colour at a point of a tab's handle, in window coordinates.
  fw::Color At(int tab, int dx, int dy) {
    const fw::Rect r = tabs().TabBounds(tab);
    return fw::testing::PixelAt(*strip, tabs().Left() + r.left + dx, tabs().Top() + r.top + dy);
  }
  std::shared_ptr<Strip> strip;
};

TEST_F(TabPanelTest, TabsComeFromTheCommaListInOrder) {
  ASSERT_EQ(tabs().TabCount(), 3);
  EXPECT_EQ(tabs().TabName(0), "Gamut");
  EXPECT_EQ(tabs().TabName(1), "Tone Response");
  EXPECT_EQ(tabs().TabName(2), "Monitor Rating");
  EXPECT_EQ(tabs().TabNames(), "Gamut,Tone Response,Monitor Rating");
  EXPECT_EQ(tabs().TabValue(), 0);
  EXPECT_TRUE(strip->log.empty()) << "the first tab is selected without a change";
  EXPECT_THROW(tabs().TabName(3), fw::OutOfBoundsException);

  const struct {
    const char* names;
    std::vector<std::string> captions;
  } cases[] = {
      {"A,B", {"A", "B"}},
      {"A,,C,D", {"A", "", "C", "D"}},
      {" x ,y", {" x ", "y"}},
      {"", {}},
  };
  for (const auto& c : cases) {
    tabs().SetTabNames(c.names);
    std::vector<std::string> captions;
    for (int i = 0; i < tabs().TabCount(); ++i) captions.push_back(tabs().TabName(i));
    EXPECT_EQ(captions, c.captions) << c.names;
    EXPECT_EQ(tabs().TabNames(), c.names);
  }
  EXPECT_EQ(tabs().TabValue(), -1) << "no tabs, none selected";
}

TEST_F(TabPanelTest, TabValueSetInCodeRaisesTheChangeOnce) {
  tabs().SetTabValue(2);
  EXPECT_EQ(tabs().TabValue(), 2);
  tabs().SetTabValue(2);
  tabs().SetTabValue(1);
  EXPECT_EQ(strip->log, (std::vector<int>{2, 1}));
  EXPECT_THROW(tabs().SetTabValue(3), fw::OutOfBoundsException);
  EXPECT_EQ(tabs().TabValue(), 1);
}

TEST_F(TabPanelTest, AClickOnATabSelectsIt) {
  const fw::Rect r = tabs().TabBounds(1);
  ASSERT_GT(r.width, 0);
  EXPECT_GT(r.left, tabs().TabBounds(0).left) << "the tabs lie side by side";
  fw::testing::Click(tabs(), r.left + r.width / 2, r.top + r.height / 2);
  EXPECT_EQ(tabs().TabValue(), 1);
  EXPECT_EQ(strip->log, std::vector<int>{1});
  fw::testing::Click(tabs(), r.left + r.width / 2, r.top + r.height / 2);
  EXPECT_EQ(strip->log, std::vector<int>{1}) << "the selected tab again: no change";
}

TEST_F(TabPanelTest, HandlesShowTheActiveAndInactiveColours) {
  tabs().SetColor_BG(kBack);
  tabs().SetColor_Border(kBack);
  fw::testing::ProcessEvents();
  const fw::Rect r = tabs().TabBounds(0);
  // Inside the fill, clear of the rounded corners and of the caption.
  EXPECT_EQ(At(0, 8, r.height / 2), fw::ColorFromHex(0x7BBBFB));
  EXPECT_EQ(At(1, 8, r.height / 2), fw::ColorFromHex(0xE4E4E4));
  EXPECT_EQ(At(2, 8, r.height / 2), fw::ColorFromHex(0xE4E4E4));
  // The border along the handle's top edge.
  EXPECT_EQ(At(0, r.width / 4, 0), fw::ColorFromHex(0x131C7A));
  EXPECT_EQ(At(1, tabs().TabBounds(1).width / 4, 0), fw::ColorFromHex(0x737373));
  // Past the last tab the panel's own fill.
  const fw::Rect last = tabs().TabBounds(2);
  EXPECT_EQ(fw::testing::PixelAt(*strip, last.left + last.width + 20, 13), kBack);

  tabs().SetTabValue(1);
  fw::testing::ProcessEvents();
  EXPECT_EQ(At(0, 8, r.height / 2), fw::ColorFromHex(0xE4E4E4));
  EXPECT_EQ(At(1, 8, r.height / 2), fw::ColorFromHex(0x7BBBFB));

  // A transparent panel shows the window behind it around the handles.
  tabs().SetTransparent(true);
  fw::testing::ProcessEvents();
  EXPECT_EQ(fw::testing::PixelAt(*strip, last.left + last.width + 20, 13), fw::ColorFromHex(0x2F2F2F));
  EXPECT_EQ(At(1, 8, r.height / 2), fw::ColorFromHex(0x7BBBFB));
}

}  // namespace
}  // namespace graffiti
