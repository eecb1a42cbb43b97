// The tab panel: the controls of a tab show only while it is selected (and
// while the panel shows), in their host's coordinates; a tab chosen by a
// click or from code runs the change once, the build and the current tab
// none.
#include <gtest/gtest.h>

#include <QTabBar>
#include <QTabWidget>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

#include "fw/canvas.h"
#include "fw/controls.h"
#include "fw/graphics.h"
#include "fw/window.h"
#include "ui_env.h"

namespace {

using fw::testing::ProcessEvents;

constexpr fw::Color kPainted = fw::ColorFromHex(0x2050D0);

class Tabs : public fw::Window {
 public:
  Tabs() {
    SetBounds({60, 60, 420, 300});
    panel = &Add<fw::TabPanel>("panel", 10, 10, 400, 280);
    panel->AppendTab("Graph");
    panel->AppendTab("Table");
    panel->AppendTab("Notes");
    canvas = &Add<fw::Canvas>("canvas", 30, 60, 100, 80);
    canvas->onPaint = [](fw::Graphics& g, const std::vector<fw::Rect>&) {
      g.SetDrawingColor(kPainted);
      g.FillRectangle(0, 0, g.Width(), g.Height());
    };
    panel->Place(*canvas, 0);
    list = &Add<fw::ListBox>("list", 30, 60, 200, 120);
    panel->Place(*list, 1);
    label = &Add<fw::Label>("label", 250, 250, 100, 20);
    label->SetParent(panel);  // on no tab: with the panel
    panel->SetValue(0);       // the build runs no handler
    panel->onChange = [this] { log.push_back("change " + std::to_string(panel->Value())); };
  }
  fw::TabPanel* panel;
  fw::Canvas* canvas;
  fw::ListBox* list;
  fw::Label* label;
  std::vector<std::string> log;
};

class TabPanelTest : public ui_env::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    tabs = fw::NewWindow<Tabs>();
    tabs->Show();
    ProcessEvents();
  }
  // Clicks the tab as a user does, on its place in the tab bar.
  void ClickTab(int tab) {
    auto* widget = static_cast<QTabWidget*>(tabs->panel->native());
    const QPoint at = widget->tabBar()->mapTo(widget, widget->tabBar()->tabRect(tab).center());
    fw::testing::Click(*tabs->panel, at.x(), at.y());
  }
  std::vector<bool> Shown() const {
    return {tabs->canvas->IsShown(), tabs->list->IsShown(), tabs->label->IsShown()};
  }
  bool WidgetShown(const fw::Control& c) const { return static_cast<QWidget*>(c.native())->isVisible(); }
  std::shared_ptr<Tabs> tabs;
};

TEST_F(TabPanelTest, TheFirstTabAddedIsSelectedQuietlyAndKeepsItsCaptions) {
  auto host = std::make_shared<fw::Window>();
  auto& panel = host->Add<fw::TabPanel>("panel", 0, 0, 100, 100);
  EXPECT_EQ(panel.Value(), -1);
  EXPECT_THROW(panel.SetValue(0), fw::OutOfBoundsException);
  panel.AppendTab("One");
  EXPECT_EQ(panel.Value(), 0);
  EXPECT_EQ(tabs->log, std::vector<std::string>{});
  EXPECT_EQ(tabs->panel->TabCount(), 3);
  EXPECT_EQ(tabs->panel->Caption(1), "Table");
  tabs->panel->SetCaption(2, "Remarks");
  EXPECT_EQ(tabs->panel->Caption(2), "Remarks");
  EXPECT_EQ(static_cast<QTabWidget*>(tabs->panel->native())->tabText(2).toStdString(), "Remarks");
  EXPECT_THROW(tabs->panel->Caption(3), fw::OutOfBoundsException);
  EXPECT_THROW(tabs->panel->SetValue(3), fw::OutOfBoundsException);
  EXPECT_TRUE(tabs->panel->IsEventImplemented("change"));
}

TEST_F(TabPanelTest, RemovingTabsKeepsTheSelectionOnItsTabWhereItCanWithoutAChange) {
  fw::TabPanel& panel = *tabs->panel;
  panel.SetValue(2);
  tabs->log.clear();
  panel.RemoveTab(0);  // before the selected one: the same tab stays selected
  EXPECT_EQ(panel.TabCount(), 2);
  EXPECT_EQ(panel.Value(), 1);
  EXPECT_EQ(panel.Caption(1), "Notes");
  auto* widget = static_cast<QTabWidget*>(panel.native());
  EXPECT_EQ(widget->count(), 2);
  EXPECT_EQ(widget->currentIndex(), 1);
  EXPECT_EQ(panel.TabBounds(1).left, widget->tabBar()->tabRect(1).translated(widget->tabBar()->pos()).left());
  panel.RemoveTab(1);  // the selected, last one: the one before it
  EXPECT_EQ(panel.Value(), 0);
  EXPECT_EQ(panel.Caption(0), "Table");
  EXPECT_EQ(Shown(), (std::vector<bool>{true, false, true})) << "controls keep their tab index";
  panel.RemoveTab(0);
  EXPECT_EQ(panel.Value(), -1);
  EXPECT_THROW(panel.RemoveTab(0), fw::OutOfBoundsException);
  EXPECT_THROW(panel.TabBounds(0), fw::OutOfBoundsException);
  EXPECT_TRUE(tabs->log.empty());
}

TEST_F(TabPanelTest, OnlyTheSelectedTabsControlsShowAndThoseOnNoTabAlways) {
  EXPECT_EQ(Shown(), (std::vector<bool>{true, false, true}));
  EXPECT_TRUE(WidgetShown(*tabs->canvas));
  EXPECT_FALSE(WidgetShown(*tabs->list));
  tabs->panel->SetValue(1);
  EXPECT_EQ(Shown(), (std::vector<bool>{false, true, true}));
  EXPECT_FALSE(WidgetShown(*tabs->canvas));
  EXPECT_TRUE(WidgetShown(*tabs->list));
  tabs->panel->SetValue(2);
  EXPECT_EQ(Shown(), (std::vector<bool>{false, false, true}));
  // A hidden panel hides all of them; shown again, the selected tab's return.
  tabs->panel->SetVisible(false);
  EXPECT_EQ(Shown(), (std::vector<bool>{false, false, false}));
  tabs->panel->SetValue(0);
  tabs->panel->SetVisible(true);
  EXPECT_EQ(Shown(), (std::vector<bool>{true, false, true}));
  EXPECT_TRUE(WidgetShown(*tabs->canvas));
  // A control moved to another tab follows it.
  tabs->list->SetPanelIndex(0);
  EXPECT_TRUE(tabs->list->IsShown());
  EXPECT_EQ(tabs->list->PanelIndex(), 0);
}

TEST_F(TabPanelTest, ControlsOnATabKeepTheirHostsCoordinatesAndDrawOverThePanel) {
  auto* widget = static_cast<QWidget*>(tabs->canvas->native());
  EXPECT_EQ(widget->parentWidget(), static_cast<QWidget*>(tabs->panel->native())->parentWidget());
  EXPECT_EQ(widget->geometry(), QRect(30, 60, 100, 80));
  EXPECT_EQ(fw::testing::PixelAt(*tabs, 80, 100), kPainted);
  tabs->panel->SetValue(1);
  ProcessEvents();
  EXPECT_NE(fw::testing::PixelAt(*tabs, 80, 100), kPainted);
}

TEST_F(TabPanelTest, AClickOnATabAndAChangeFromCodeEachRunTheChangeOnce) {
  ClickTab(1);
  EXPECT_EQ(tabs->panel->Value(), 1);
  EXPECT_TRUE(tabs->list->IsShown());
  ClickTab(1);  // the selected tab again
  tabs->panel->SetValue(1);
  tabs->panel->SetValue(2);
  ClickTab(0);
  EXPECT_EQ(tabs->log, (std::vector<std::string>{"change 1", "change 2", "change 0"}));
  EXPECT_EQ(static_cast<QTabWidget*>(tabs->panel->native())->currentIndex(), 0);
  EXPECT_EQ(Exceptions(), std::vector<std::string>{});
}

}  // namespace
