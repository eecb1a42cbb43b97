// The seven label styles, applied at opening over what the layout set.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "fw/fontmetrics.h"
#include "toolkit/labels.h"
#include "toolkit/window.h"
#include "toolkit_env.h"

namespace TavrelUI {
namespace {

// A subclass that looks at the font when its opening comes.
class SmallContentWithOpening : public OmbrixLabelContentSmall {
 public:
  std::string fontAtOpening;
  double sizeAtOpening = 0;

 protected:
  // The font is read before the base call, so the recorded values show that the style is already
  // in place when the opening comes, not set by the base method.
  void Opening() override {
    fontAtOpening = FontName();
    sizeAtOpening = FontSize();
    OmbrixLabelContentSmall::Opening();
  }
};

// Every label laid out left-aligned and not bold, except the name label
// (laid out bold) and two that leave a laid-out setting alone.
class LabelWindow : public OmbrixWindow {
 public:
  LabelWindow() {
    // Each label gets its settings before the window opens, so a style that sets bold or alignment
    // has to overwrite them. The handler outlives this call, but l refers to the label itself, not
    // to a local copy.
    auto lay = [&](fw::Label& l, bool bold, fw::TextAlignment a) {
      l.SetText("Display");
      l.SetBold(bold);
      l.SetAlignment(a);
      l.onOpening = [this, &l] { openingsSeen += l.Name() + " "; };
    };
    lay(Add<OmbrixHeaderLarge>("headerLarge", 10, 10, 300, 32), false, fw::TextAlignment::Left);
    // Right alignment is still expected after opening, which shows that this style leaves
    // alignment alone.
    lay(Add<OmbrixHeaderSmall>("headerSmall", 10, 50, 300, 20), false, fw::TextAlignment::Right);
    lay(Add<OmbrixHeaderControl>("headerControl", 10, 80, 300, 20), false, fw::TextAlignment::Left);
    lay(Add<OmbrixLabelName>("labelName", 10, 110, 300, 20), true, fw::TextAlignment::Left);
    lay(Add<OmbrixLabelValue>("labelValue", 10, 140, 300, 20), false, fw::TextAlignment::Left);
    lay(Add<OmbrixLabelContent>("labelContent", 10, 170, 300, 20), true, fw::TextAlignment::Center);
    small = &Add<SmallContentWithOpening>("labelContentSmall", 10, 200, 300, 20);
    lay(*small, false, fw::TextAlignment::Left);
  }
  SmallContentWithOpening* small = nullptr;
  // Names in the order raised, each followed by a space, so an extra or repeated opening changes
  // the string.
  std::string openingsSeen;
};

// The name serves twice: as the control name passed to Find and as the test's name suffix, so it
// must match a label in LabelWindow and be unique.
struct StyleCase {
  const char* name;
  std::string font;
  double size;
  bool bold;
  fw::TextAlignment alignment;
};
void PrintTo(const StyleCase& c, std::ostream* os) { *os << c.name; }

class LabelStyles : public toolkit_env::ToolkitTest, public ::testing::WithParamInterface<StyleCase> {
 protected:
  void SetUp() override {
    ToolkitTest::SetUp();
    // Nothing shows the window afterwards, so the tests rely on opening having run by the time
    // NewWindow returns.
    window = fw::NewWindow<LabelWindow>();
  }
  std::shared_ptr<LabelWindow> window;
};

TEST_P(LabelStyles, AreAppliedAtOpening) {
  const StyleCase& c = GetParam();
  auto* label = window->Find<fw::Label>(c.name);
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->FontName(), c.font);
  EXPECT_EQ(label->FontSize(), c.size);
  EXPECT_EQ(label->Bold(), c.bold);
  EXPECT_EQ(label->Alignment(), c.alignment);
  EXPECT_EQ(label->TextColor(), std::optional<fw::Color>(fw::ColorFromHex(0x010101)));
}

// Read against the layout: labelName goes from bold to plain, headerLarge from plain and left to
// bold and centred, while labelContent keeps the bold and centring it was laid out with.
INSTANTIATE_TEST_SUITE_P(
    Cases, LabelStyles,
    ::testing::Values(StyleCase{"headerLarge", "Helvetica", 26, true, fw::TextAlignment::Center},
                      StyleCase{"headerSmall", "Helvetica", 16, true, fw::TextAlignment::Right},
                      StyleCase{"headerControl", "Helvetica", 13, true, fw::TextAlignment::Left},
                      StyleCase{"labelName", "Helvetica", 16, false, fw::TextAlignment::Left},
                      StyleCase{"labelValue", "Helvetica", 16, true, fw::TextAlignment::Left},
                      StyleCase{"labelContent", "Helvetica-Light", 14, true, fw::TextAlignment::Center},
                      StyleCase{"labelContentSmall", "Helvetica-Light", 12, false, fw::TextAlignment::Left}),
    [](const auto& info) { return std::string(info.param.name); });

// A plain TEST_F on a parameterised fixture works because SetUp never calls GetParam, which has no
// value here.
TEST_F(LabelStyles, OnlyTheSmallContentLabelRaisesItsOpening) {
  EXPECT_EQ(window->openingsSeen, "labelContentSmall ");
  EXPECT_EQ(window->small->fontAtOpening, "Helvetica-Light");
  EXPECT_EQ(window->small->sizeAtOpening, 12);
}

TEST_F(LabelStyles, HelveticaIsThePinnedNimbusSans) {
  fw::FontMetrics& m = fw::CurrentFontMetrics();
  const std::string text = "Calibration settings";
  const double helvetica = m.TextWidth(text, fw::Font{"Helvetica", 26, true});
  EXPECT_DOUBLE_EQ(helvetica, m.TextWidth(text, fw::Font{"Nimbus Sans", 26, true}));
  // If every name fell back to one font, the equality above would hold by itself; a different
  // width for a third font rules that out.
  EXPECT_NE(helvetica, m.TextWidth(text, fw::Font{"DejaVu Sans", 26, true}));
}

}  // namespace
}  // namespace TavrelUI
