// The tool button: DoSelect and DoUnselect swap the pictures and the flag; a
// click through the window system's event path raises Action once.
#include "classiccontrols/ZivoToolButton.h"

#include <gtest/gtest.h>

#include "fw/graphics.h"
#include "fw/services.h"
#include "fw/ui_testing.h"
#include "fw/window.h"

namespace {

// A picture of one plain colour, so that a single pixel read from the window tells which picture
// is painted.
fw::Picture Filled(fw::Color color) {
  fw::Picture p(16, 16);
  p.GetGraphics().SetDrawingColor(color);
  p.GetGraphics().FillRectangle(0, 0, 16, 16);
  return p;
}

// The button covers 20 to 52 in both directions of the window. The pixel (36, 36) is its centre,
// where the 16-pixel picture shows, and (26, 46) lies on the button beside the picture.
class ToolHolder : public fw::Window {
 public:
  ToolHolder() {
    SetBounds({100, 100, 200, 120});
    tool = &Add<ZivoToolButton>("tool", 20, 20, 32, 32);
    tool->SetBackColor(fw::RGB(230, 230, 230));
    tool->SetHasBackColor(true);
  }
  ZivoToolButton* tool;
};

TEST(ZivoToolButton, SelectAndUnselectSwapPicturesAndFlag) {
  // The tests here start the application without stopping it; that is left to the environment at
  // the end of the file.
  fw::testing::StartApplication();
  auto w = fw::NewWindow<ToolHolder>();
  ZivoToolButton& tool = *w->tool;
  const fw::Picture on = Filled(fw::RGB(200, 0, 0)), off = Filled(fw::RGB(0, 0, 200));
  EXPECT_FALSE(tool.fIsSelected);
  tool.SetPictures(on, off);
  EXPECT_TRUE(tool.Icon().IsNil());  // keeping the pictures shows none yet
  // SameObject compares identity, not pixels: the button holds on to the very pictures it was
  // given.
  EXPECT_TRUE(tool.fSelectedPicture.SameObject(on));
  EXPECT_TRUE(tool.fDeselectedPicture.SameObject(off));
  tool.DoSelect(false);
  EXPECT_TRUE(tool.fIsSelected);
  EXPECT_TRUE(tool.Value());
  EXPECT_TRUE(tool.Icon().SameObject(on));
  EXPECT_EQ(fw::testing::PixelAt(*w, 36, 36), fw::RGB(200, 0, 0));
  tool.DoUnselect(false);
  EXPECT_FALSE(tool.fIsSelected);
  EXPECT_FALSE(tool.Value());
  EXPECT_TRUE(tool.Icon().SameObject(off));
  EXPECT_EQ(fw::testing::PixelAt(*w, 36, 36), fw::RGB(0, 0, 200));
  EXPECT_EQ(fw::testing::PixelAt(*w, 26, 46), fw::RGB(230, 230, 230));  // the light background
  w->Close();
}

TEST(ZivoToolButton, AClickRaisesActionOnce) {
  fw::testing::StartApplication();
  auto services = fw::ScriptedServices::Install();
  auto w = fw::NewWindow<ToolHolder>();
  int actions = 0;
  w->tool->onAction = [&] { ++actions; };
  w->Show();
  fw::testing::ProcessEvents();
  fw::testing::Click(*w->tool);
  fw::testing::ProcessEvents();
  EXPECT_EQ(actions, 1);
  fw::testing::MousePress(*w->tool, 10, 10);
  // The button is 32 wide, so x = 100 is well outside; the count stays at the 1 from the click
  // before.
  fw::testing::MouseRelease(*w->tool, 100, 10);  // released off the button
  fw::testing::ProcessEvents();
  EXPECT_EQ(actions, 1);
  w->Close();
}

TEST(ToolButtonTest, SelectingTwiceKeepsValueAndIconAndSelectingWithoutPicturesShowsItPressed) {
  fw::testing::StartApplication();
  auto w = fw::NewWindow<ToolHolder>();
  ZivoToolButton& tool = *w->tool;
  // No pictures are set yet: the value and the flag change all the same, and the icon stays nil.
  tool.DoSelect(true);
  EXPECT_TRUE(tool.Value());
  EXPECT_TRUE(tool.fIsSelected);
  EXPECT_TRUE(tool.Icon().IsNil());
  const fw::Picture on = Filled(fw::RGB(200, 0, 0)), off = Filled(fw::RGB(0, 0, 200));
  tool.SetPictures(on, off);
  EXPECT_TRUE(tool.Icon().IsNil());  // the new pictures wait for the next select
  tool.DoSelect(false);
  // A second select is no toggle: value, flag and icon stay as the first one left them.
  tool.DoSelect(true);
  EXPECT_TRUE(tool.Value());
  EXPECT_TRUE(tool.fIsSelected);
  EXPECT_TRUE(tool.Icon().SameObject(on));
  EXPECT_EQ(fw::testing::PixelAt(*w, 36, 36), fw::RGB(200, 0, 0));
  w->Close();
}

// Qt's application goes at the end of the program, with the fonts it loaded.
class StopApplicationAtEnd : public ::testing::Environment {
 public:
  // Runs once after the last test, so no test finds the application already gone.
  void TearDown() override { fw::testing::StopApplication(); }
};
// Registration has to happen before the tests run, which initialising a namespace-scope constant
// ensures. GoogleTest takes ownership of the environment and deletes it, so the pointer must not
// be deleted here.
const auto* const kStop = ::testing::AddGlobalTestEnvironment(new StopApplicationAtEnd);

}  // namespace
