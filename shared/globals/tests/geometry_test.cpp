// Control geometry, label fitting over injected font metrics, and the dialog
// key rule.
#include "globals/Geometry.h"

#include <gtest/gtest.h>

#include "classiccontrols/StaticTextEX.h"
#include "fw/controls.h"
#include "fw/graphics.h"
#include "fw/picture.h"
#include "fw/ui_testing.h"
#include "fw/window.h"
#include "globals/Globals.h"
#include "startup_env.h"

namespace {

using startup_test::StartupTest;

// A container with a label, and optionally a container of its own inside.
class Panel : public fw::ContainerControl {
 public:
  // The inner panel is built with false, which ends the nesting after one level. Inner and outer
  // each have a label of the same name, so a search must start at the right panel.
  explicit Panel(bool nested) {
    if (nested) Add<Panel>("inner", 7, 3, 100, 100, false);
    Add<fw::Label>("label", 2, 1, 40, 20);
  }
};

class GeometryTest : public StartupTest {
 protected:
  void TearDown() override {
    // The metrics are global, so they are reset here for each test, including those that never set
    // any.
    fw::SetFontMetrics(nullptr);
    StartupTest::TearDown();
  }
};

TEST_F(GeometryTest, DesktopPositionsThroughContainers) {
  auto w = fw::NewWindow<fw::Window>();
  w->SetBounds(fw::Rect{-300, 40, 400, 300});
  auto& direct = w->Add<fw::Label>("direct", 10, 20, 50, 20);
  auto& outer = w->Add<Panel>("outer", 30, 50, 200, 200, true);
  fw::Control* inner = outer.FindControl("inner");
  ASSERT_NE(inner, nullptr);
  // Searched from the inner panel, since the outer one has a "label" of its own. The offsets
  // differ at each level, so a container left out of the sum or added twice changes the result.
  fw::Control* deep = dynamic_cast<fw::ControlHost&>(*inner).FindControl("label");
  ASSERT_NE(deep, nullptr);
  EXPECT_EQ(Utils::AbsoluteLeft(&direct), -290);
  EXPECT_EQ(Utils::AbsoluteTop(&direct), 60);
  EXPECT_EQ(Utils::AbsoluteLeft(deep), -300 + 30 + 7 + 2);
  EXPECT_EQ(Utils::AbsoluteTop(deep), 40 + 50 + 3 + 1);
  EXPECT_THROW(Utils::AbsoluteLeft(nullptr), fw::NilObjectException);
}

// The label covers 10 to 40 across and 20 to 60 down, and both comparisons are strict: 11 and 39
// are inside, 10 and 40 are not.
TEST_F(GeometryTest, PointsOnEdgesAreOutside) {
  auto w = fw::NewWindow<fw::Window>();
  auto& c = w->Add<fw::Label>("c", 10, 20, 30, 40);
  struct Case {
    int x, y;
    bool inside;
  } cases[] = {{10, 30, false}, {11, 30, true}, {40, 30, false}, {39, 30, true},
               {20, 20, false}, {20, 21, true}, {20, 60, false}, {20, 59, true}};
  for (const Case& k : cases) EXPECT_EQ(Utils::PointInControl(k.x, k.y, &c), k.inside) << k.x << "," << k.y;
}

// Every character 10 × 0.5 = 5 points wide; one line 15.7 points.
class LabelFitting : public GeometryTest {
 protected:
  void SetUp() override {
    GeometryTest::SetUp();
    // Set after the base SetUp and before any label is made, so that all measuring uses these
    // numbers.
    fw::SetFontMetrics(std::make_shared<fw::FixedFontMetrics>(0.5, 0.5, 0.8, 1.57));
    window_ = fw::NewWindow<fw::Window>();
    picture_ = fw::Picture(50, 50);
  }
  // Each call adds one more label at top 100 to the same window; earlier ones stay, so tests must
  // use the returned reference and not look labels up by name.
  StaticTextEX& Label(const std::string& text, int width, int height) {
    auto& l = window_->Add<StaticTextEX>("label", 10, 100, width, height);
    l.SetFontSize(10);
    l.SetText(text);
    return l;
  }
  std::shared_ptr<fw::Window> window_;
  fw::Picture picture_;
};

TEST_F(LabelFitting, Cases) {
  struct Case {
    const char* text;
    int width, height;
    bool option;
    int top, newHeight;
    bool multiline;
  } cases[] = {
      {"fits", 100, 10, false, 100, 10, false},                   // one line fits, even in a low label
      {"aaaa bbbb cccc", 40, 50, false, 100, 50, false},          // too wide, but wrapped it fits
      {"aaaa bbbb cccc", 40, 20, false, 85, 35, true},            // three lines: one line more, upward
      {"aaaa bbbb cccc", 40, 20, true, 115, 35, true},            // option: moved down by the line
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    StaticTextEX& l = Label(c.text, c.width, c.height);
    fw::Graphics& g = picture_.GetGraphics();
    // A different font on purpose: the check for "System" below shows that the call sets the font
    // itself before it measures.
    g.SetFontName("Helvetica");
    Utils::ExpandStaticText(&g, &l, c.option);
    EXPECT_EQ(g.FontName(), "System");
    EXPECT_EQ(g.FontSize(), 10);
    EXPECT_EQ(l.Top(), c.top);
    EXPECT_EQ(l.Height(), c.newHeight);
    EXPECT_EQ(l.Multiline(), c.multiline);
  }
}

TEST_F(LabelFitting, LinkedControlsMoveWithTheLabel) {
  auto& field = window_->Add<fw::TextField>("Field", 60, 100, 80, 20);
  auto& member1 = window_->Add<fw::TextField>("Set", 60, 130, 80, 20);
  member1.SetIndex(1);
  auto& member2 = window_->Add<fw::TextField>("set", 60, 160, 80, 20);
  member2.SetIndex(2);
  // Has the linked name too, so it shows that a name match alone does not move a control.
  auto& line = window_->Add<fw::Line>("field", 0, 0, 10, 10);
  StaticTextEX& byName = Label("aaaa bbbb cccc", 40, 20);
  byName.LinkCtl = "fIELD";
  Utils::ExpandStaticText(&picture_.GetGraphics(), &byName, false);
  // The link ignores the case of letters, and the field moves up by the same 15 points as its
  // label, from 100 to 85.
  EXPECT_EQ(field.Top(), 85);
  EXPECT_EQ(line.Top(), 0);  // not a rectangular control

  StaticTextEX& byIndex = Label("aaaa bbbb cccc", 40, 20);
  byIndex.LinkCtl = "SET";
  // Two controls share the name "set", and the index picks the second: 160 - 15 = 145, while the
  // first stays at 130.
  byIndex.LinkCtlIndex = 2;
  Utils::ExpandStaticText(&picture_.GetGraphics(), &byIndex, false);
  EXPECT_EQ(member1.Top(), 130);
  EXPECT_EQ(member2.Top(), 145);
}

TEST_F(LabelFitting, NilArgumentsThrow) {
  StaticTextEX& l = Label("x", 10, 10);
  EXPECT_THROW(Utils::ExpandStaticText(nullptr, &l, false), fw::NilObjectException);
  EXPECT_THROW(Utils::ExpandStaticText(&picture_.GetGraphics(), nullptr, false), fw::NilObjectException);
}

// The key rule over a window's push buttons.
class Buttons : public fw::Window {
 public:
  Buttons() {
    for (const char* name : {"plain", "ok", "cancel"}) {
      auto& b = Add<fw::PushButton>(name, 10, 10, 80, 22);
      // The name is captured by value, so each button reports its own; it points to a string
      // literal, which outlives the loop.
      b.onAction = [this, name] { pushed.push_back(name); };
    }
    Find<fw::PushButton>("ok")->SetDefault(true);
    Find<fw::PushButton>("cancel")->SetCancel(true);
  }
  std::vector<std::string> pushed;
};

// A key counts as handled only when a button was really pushed. With cancel disabled, or the
// buttons hidden, the key is reported as not handled and the caller may still use it.
TEST_F(GeometryTest, ReturnEnterAndEscapePushTheEnabledVisibleButtons) {
  struct Case {
    const char* key;
    bool cancelEnabled;
    bool handled;
    std::vector<std::string> pushed;
    // Defaults to false, so just the last two rows have to give it.
    bool hidden = false;  // the default and cancel buttons
  } cases[] = {
      {"\r", true, true, {"ok"}},       {"\x03", true, true, {"ok"}}, {"\x1b", true, true, {"cancel"}},
      {"\x1b", false, false, {}},       {"a", true, false, {}},       {"", true, false, {}},
      {"\r", true, false, {}, true},    {"\x1b", true, false, {}, true},
  };
  for (const Case& c : cases) {
    auto w = fw::NewWindow<Buttons>();
    w->Find<fw::PushButton>("cancel")->SetEnabled(c.cancelEnabled);
    w->Find<fw::PushButton>("ok")->SetVisible(!c.hidden);
    w->Find<fw::PushButton>("cancel")->SetVisible(!c.hidden);
    EXPECT_EQ(Globals::ProcessKeyDown(*w, c.key), c.handled);
    EXPECT_EQ(w->pushed, c.pushed);
  }
  auto w = fw::NewWindow<Buttons>();
  // No button is disabled or hidden here, and the value 2 still pushes none of them.
  EXPECT_FALSE(Globals::PushNormalButton(*w, 2));
  EXPECT_TRUE(w->pushed.empty());
}

}  // namespace
