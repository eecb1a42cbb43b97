// The status item's icon and tool tip: the highest of the four levels, a
// change only when the code changes, the news hint. Through the scripted
// status area, which records each icon and tool tip it is given.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "fw/services.h"
#include "fw/status_item.h"
#include "test_world/world.h"
#include "texts/DunmorStrings.h"
#include "utility/UtilityApp.h"

namespace {

using utility::UtilityApp;

class StatusIcon : public ::testing::Test {
 protected:
  void SetUp() override {
    app_.fMenuIconCode = -1;  // as at start-up: the first call always sets a picture
    app_.fNSStatusItem = std::make_unique<fw::StatusItem>();
    world_.Services().ClearTranscript();
  }
  // The status area's changes since the last call, as "kind text".
  std::vector<std::string> Changes() {
    std::vector<std::string> changes;
    for (const fw::TranscriptEntry& e : world_.Services().Transcript())
      if (e.kind == "status-icon" || e.kind == "status-tooltip") changes.push_back(e.kind + " " + e.text);
    world_.Services().ClearTranscript();
    return changes;
  }
  test_world::World world_{{.description = "two-displays.json", .drivenClock = true}};
  UtilityApp app_;
};

TEST_F(StatusIcon, TheIconShowsTheHighestLevelAndChangesOnlyWithIt) {
  struct Step {
    int64_t ambient, lut, recal, certified;
    int64_t code;
    bool changes;
  };
  const std::vector<Step> steps = {
      {0, 0, 0, 0, 0, true},     // the first build: the OK icon
      {1, -1, -1, -1, 1, true},  // colorimeter gone
      {-1, -1, -1, 2, 2, true},  // room light 1, certification 2: the warning
      {2, -1, -1, -1, 2, false}, // the maximum stays: nothing is touched
      {-1, -1, -1, 2, 2, false}, // the same value again
      {0, -1, -1, -1, 2, false}, // certification still warns
      {-1, -1, -1, 0, 0, true},  // all back to 0
  };
  for (const Step& s : steps) {
    app_.DoSetMenuIcon(s.ambient, s.lut, s.recal, s.certified);
    EXPECT_EQ(app_.fMenuIconCode, s.code);
    const std::vector<std::string> changes = Changes();
    if (s.changes) {
      // The area records a tool tip only when its text changes: the first time.
      std::vector<std::string> expected = {"status-icon " + UtilityApp::TrayIconName(s.code)};
      if (&s == &steps.front()) expected.push_back("status-tooltip TavrelUtility");
      EXPECT_EQ(changes, expected) << s.code;
      EXPECT_EQ(app_.fNSStatusItem->ToolTip(), "TavrelUtility");
    } else {
      EXPECT_TRUE(changes.empty()) << s.ambient << s.certified;
    }
  }
  EXPECT_EQ(app_.fNSStatusItem->Icon(), "TavrelXTrayIconOK");
  EXPECT_EQ(UtilityApp::TrayIconName(1), "TavrelXTrayIconDisconnected");
  EXPECT_EQ(UtilityApp::TrayIconName(2), "TavrelXTrayIconWarning");
}

TEST_F(StatusIcon, TheToolTipHintsAtWaitingNews) {
  app_.fWhatsNewShow = true;
  app_.DoSetMenuIcon(0, 0, 0, 0);
  EXPECT_EQ(app_.fNSStatusItem->ToolTip(), "TavrelUtility - " + DunmorStrings::kWhatsNewTooltipExtra());
  EXPECT_EQ(app_.fNSStatusItem->ToolTip(), "TavrelUtility - Click for What's New information");
  // The news seen while the icon stays: the tool tip is set by itself.
  app_.fWhatsNewShow = false;
  app_.DoSetMenuIcon(0, -1, -1, -1);
  EXPECT_EQ(app_.fNSStatusItem->ToolTip(), "TavrelUtility - Click for What's New information");
  app_.DoSetToolTip();
  EXPECT_EQ(app_.fNSStatusItem->ToolTip(), "TavrelUtility");
}

TEST_F(StatusIcon, WithoutAStatusItemOnlyTheCodeIsKept) {
  app_.fNSStatusItem.reset();
  app_.DoSetMenuIcon(-1, 2, -1, -1);
  EXPECT_EQ(app_.fMenuIconCode, 2);
  EXPECT_TRUE(Changes().empty());
}

}  // namespace
