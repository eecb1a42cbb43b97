// The modal sheet: its life from ShowIn to the end of the slide-out over the
// style preference, which controls it disables, its backdrop, and the
// content's place.
#include "toolkit/modal.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "controls_env.h"
#include "fw/ui_testing.h"
#include "globals/Globals.h"
#include "prefs/XmlPreferences.h"
#include "toolkit/breadcrumb.h"
#include "toolkit/button.h"
#include "toolkit/help_button.h"
#include "toolkit/icon_buttons.h"
#include "toolkit/link.h"
#include "toolkit/option_box.h"
#include "toolkit/panel_selector.h"
#include "toolkit/slider.h"
#include "toolkit/switch.h"
#include "toolkit/tab_bar.h"
#include "toolkit/text_input.h"
#include "ui/radio_accordion.h"

namespace {

using controls_env::ControlsTest;
using TavrelUI::OmbrixModal;
using TavrelUI::OmbrixModalContainer;
using toolkit_env::Hex;

constexpr int kContentWidth = 200, kContentHeight = 121;  // 400 - 121 is odd

// A content with a button of its own, which the sheet leaves alone.
class Content : public OmbrixModalContainer {
 public:
  explicit Content(std::vector<std::string>* log) {
    SetBounds(fw::Rect{0, 0, kContentWidth, kContentHeight});
    ok = &Add<TavrelUI::OmbrixButton>("ok", 20, 60, 80, 30);
    onShown = [log] { log->push_back("content shown"); };
    onClosing = [log] { log->push_back("content closed"); };
  }
  TavrelUI::OmbrixButton* ok = nullptr;
};

class ModalTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    // The preference file goes to the world's configuration folder.
    Globals::gNewPrefs = std::make_shared<XmlPreferences>("Tavrel", "Tavrel X2", "Preferences.xml");
    // One control of each class the sheet disables, some inside a panel.
    listed = {
        &window->Add<TavrelUI::OmbrixButton>("button", 10, 10, 80, 30),
        &window->Add<TavrelUI::OmbrixBreadcrumb>("crumb", 100, 10, 300, 30),
        &window->Add<TavrelUI::OmbrixButtonHelp>("help", 410, 10, 30, 30),
        &window->Add<TavrelUI::OmbrixButtonWithIcon>("withIcon", 450, 10, 120, 30),
        &window->Add<TavrelUI::OmbrixLink>("link", 10, 50, 80, 20),
        &window->Add<TavrelUI::OmbrixOptionBox>("option", 100, 50, 120, 20),
        &window->Add<TavrelUI::OmbrixPanelSelector>("selector", 230, 50, 200, 60),
        &window->Add<TavrelUI::OmbrixRadioAccordion>("accordion", 440, 50, 150, 60),
    };
    auto panel = std::make_unique<TavrelUI::OmbrixContainer>();
    listed.push_back(&panel->Add<TavrelUI::OmbrixSwitch>("switch", 10, 10, 50, 24));
    listed.push_back(&panel->Add<TavrelUI::OmbrixTabBar>("tabs", 70, 10, 200, 30));
    fw::EmbedWithin(std::move(panel), *window, "panel", 10, 300, 300, 60);
    listed[4]->SetEnabled(false);  // the link, disabled before the sheet
    icon = &window->Add<TavrelUI::OmbrixButtonIcon>("icon", 500, 300, 40, 40);
    icon->onPressed = [this] { log.push_back("icon pressed"); };
    others = {icon, &window->Add<TavrelUI::OmbrixTextInputSingleLine>("text", 330, 300, 150, 30),
              &window->Add<TavrelUI::OmbrixSlider>("slider", 330, 350, 150, 24)};
  }
  void TearDown() override {
    Globals::gNewPrefs.reset();
    ControlsTest::TearDown();
  }
  void SetStyle(const std::string& value) {
    Globals::gNewPrefs->SetValue("ombrixModalAnimationStyle", value, true);
  }
  // A sheet over the window; the test keeps pointers to both.
  OmbrixModal* Open() {
    auto made = std::make_unique<Content>(&log);
    content = made.get();
    content->onOnAction = [this](const fw::JSONItem& result) { results.push_back(result); };
    auto sheet = std::make_unique<OmbrixModal>(std::move(made));
    OmbrixModal* shown = sheet.get();
    sheet->onShown = [this] { log.push_back("shown"); };
    // A Close from the Hidden handler (the sheet has closed) does nothing.
    sheet->onHidden = [this, shown] {
      log.push_back("hidden");
      shown->Close();
    };
    return OmbrixModal::ShowIn(std::move(sheet), window.get());
  }
  std::vector<std::string> TakeLog() { return std::exchange(log, {}); }

  std::vector<fw::Control*> listed, others;
  TavrelUI::OmbrixButtonIcon* icon = nullptr;
  Content* content = nullptr;
  std::vector<fw::JSONItem> results;
  std::vector<std::string> log;
};

TEST_F(ModalTest, LifeOfASheetForEachStylePreference) {
  struct Case {
    const char* preference;
    int64_t style;
  };
  const Case cases[] = {{"0", 0}, {"3", 3}, {"9", 9}, {"12", 12}, {"abc", 0}};
  Show();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.preference);
    SetStyle(c.preference);
    const int before = window->ControlCount();
    OmbrixModal* sheet = Open();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->AnimationStyle, c.style);
    EXPECT_EQ(sheet->Bounds(), (fw::Rect{0, 0, 600, 400}));
    for (fw::Control* control : listed) EXPECT_FALSE(control->Enabled()) << control->Name();
    for (fw::Control* control : others) EXPECT_TRUE(control->Enabled()) << control->Name();
    EXPECT_TRUE(content->ok->Enabled());
    // The odd height difference is cut to a whole point.
    EXPECT_EQ(content->Left(), 200);
    EXPECT_EQ(content->Top(), 139);
    EXPECT_FALSE(content->Visible());

    // A press on the backdrop over the icon button reaches nobody.
    fw::testing::Click(*window, 520, 320);
    fw::testing::ProcessEvents();
    EXPECT_TRUE(TakeLog().empty());
    const bool slides = c.style != OmbrixModal::None;
    if (slides) {
      RunFor(450);
      EXPECT_TRUE(TakeLog().empty());
      EXPECT_FALSE(content->Visible());
      // A style outside the ten draws no content picture during the slide.
      if (c.style == 12) {
        EXPECT_NE(Hex(At(300, 200)), Hex(OmbrixModal::kContentFill));
      } else {
        EXPECT_EQ(Hex(At(300, 200)), Hex(OmbrixModal::kContentFill));
      }
      RunFor(470);
    } else {
      RunFor(20);  // no slide: done at the animator's first step
    }
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"shown", "content shown"}));
    EXPECT_TRUE(content->Visible());
    EXPECT_EQ(Hex(At(300, 200)), Hex(OmbrixModal::kContentFill));

    fw::JSONItem result;
    result.SetValue("answer", fw::Variant(int64_t{2}));
    content->Action(result);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_TRUE(results[0].SameObject(result));
    results.clear();

    sheet->Close();
    EXPECT_FALSE(content->Visible());
    if (slides) {
      RunFor(450);
      EXPECT_TRUE(TakeLog().empty());
      sheet->Close();  // a second close while sliding out does nothing
      RunFor(470);
    } else {
      RunFor(20);
    }
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"hidden", "content closed"}));
    for (fw::Control* control : listed) EXPECT_TRUE(control->Enabled()) << control->Name();
    EXPECT_EQ(window->FindControl("OmbrixModal"), nullptr);
    EXPECT_EQ(window->FindControl("OmbrixModalContent"), nullptr);
    EXPECT_EQ(window->ControlCount(), before);
    listed[4]->SetEnabled(false);
  }
}

TEST_F(ModalTest, UnderReducedMotionBothSlidesEndAtTheFirstStep) {
  services->reduceMotion = true;
  Show();
  OmbrixModal* sheet = Open();
  RunFor(20);
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"shown", "content shown"}));
  sheet->Close();
  RunFor(20);
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"hidden", "content closed"}));
}

TEST_F(ModalTest, TheBackdropIsTheBlurredWindowUnderAVeilOrSolidUnderReducedTransparency) {
  Show();
  const fw::Color ground = TavrelUI::OmbrixWindow::kBackground;
  Open();
  RunFor(1000);
  // 80 % black over the window's own colour (a plain area blurs to itself).
  const fw::Color veiled = At(550, 250);
  for (uint8_t channel : {veiled.red, veiled.green, veiled.blue}) EXPECT_NEAR(channel, ground.red * 0.2, 1.5);
  window->Close();
  fw::testing::ProcessEvents();

  window = fw::NewWindow<TavrelUI::OmbrixWindow>();
  window->SetBounds(fw::Rect{0, 0, 600, 400});
  services->reduceTransparency = true;
  Show();
  Open();
  RunFor(1000);
  for (auto [x, y] : {std::pair{5, 5}, std::pair{550, 250}, std::pair{595, 395}})
    EXPECT_EQ(Hex(At(x, y)), "#010101");
}

// The control that had the keyboard before the sheet has it again once the
// sheet is gone, also when the person used the content meanwhile (the
// sheet's disabling took it away); a control closed while the sheet was up
// is not given it.
TEST_F(ModalTest, TheKeyboardGoesBackToTheControlThatHadItBeforeTheSheet) {
  Show();
  for (bool closedMeanwhile : {false, true}) {
    SCOPED_TRACE(closedMeanwhile ? "closed meanwhile" : "kept");
    fw::Control* had = closedMeanwhile ? others[1] : listed[0];  // the text input, the button
    had->SetFocus();
    fw::testing::ProcessEvents();
    ASSERT_EQ(window->FocusedControl(), had);
    OmbrixModal* sheet = Open();
    RunFor(1000);
    content->ok->SetFocus();
    fw::testing::ProcessEvents();
    if (closedMeanwhile) had->Close();
    sheet->Close();
    RunFor(1000);
    if (closedMeanwhile) {
      EXPECT_EQ(window->FindControl("text"), nullptr);
      EXPECT_NE(window->FocusedControl(), had);
    } else {
      EXPECT_EQ(window->FocusedControl(), had);
    }
  }
}

// Also when the window opens with the sheet already over it, as the
// start-up checklist comes: the control given the focus before the window
// showed gets it once the sheet is gone.
TEST_F(ModalTest, TheKeyboardGoesBackAlsoWhenTheSheetCameBeforeTheWindowShowed) {
  listed[0]->SetFocus();
  OmbrixModal* sheet = Open();
  Show();
  RunFor(1000);
  content->ok->SetFocus();
  fw::testing::ProcessEvents();
  sheet->Close();
  RunFor(1000);
  EXPECT_EQ(window->FocusedControl(), listed[0]);
}

TEST_F(ModalTest, CloseBeforeShowingAndShowingInNoWindowDoNothing) {
  auto sheet = std::make_unique<OmbrixModal>(std::make_unique<Content>(&log));
  sheet->Close();
  EXPECT_EQ(OmbrixModal::ShowIn(std::move(sheet), nullptr), nullptr);
  EXPECT_TRUE(TakeLog().empty());
  EXPECT_EQ(window->FindControl("OmbrixModal"), nullptr);
}

}  // namespace
