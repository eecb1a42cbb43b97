// The colorimeter window itself: the patch on the display, the RGB entry
// rule with real keys, the order of Tab, the clipboard keys, the colour
// picker, the move watcher and the Colorimeter command.
#include <gtest/gtest.h>

#include "colorimeter_env.h"
#include "fw/ui_testing.h"
#include "globals/Globals.h"
#include "icc_env.h"

namespace {

using colorimeter_test::ColorimeterTest;
using colorimeter_test::kSensorDisplay;

constexpr int kDisplayLeft = 1920;  // the sensor display's left edge on the desktop

// The colour the display shows at a point of the window's content.
std::string OnDisplay(const Colorimeter& w, int x, int y) {
  const fw::Color c = fw::testing::ScreenPixel(kSensorDisplay, w.Left() + x - kDisplayLeft, w.Top() + y);
  return colorimeter_test::Rgb(c.red, c.green, c.blue);
}

// A window of another kind, shown and made the active one.
auto ActivateAnotherWindow() {
  auto other = fw::NewWindow<fw::Window>();
  other->SetBounds(fw::Rect{40, 60, 300, 200});
  other->Show();
  fw::testing::Activate(*other);
  fw::testing::ProcessEvents();
  return other;
}

TEST_F(ColorimeterTest, ThePatchReachesTheDisplayWithTheTypedValues) {
  auto w = Open();
  EXPECT_EQ(w->Title(), "Colorimeter");
  EXPECT_EQ(w->Width(), 801);
  EXPECT_EQ(w->Height(), 576);
  EXPECT_EQ(w->DisplayID(), kSensorDisplay);
  EXPECT_EQ(UnderSensor(), "255,255,255");
  Grab(*w, "colorimeter-open");

  TypeInto(*w, w->m_RGB_R(), "128");
  fw::testing::PressKey(*w, "\t");
  EXPECT_TRUE(w->m_RGB_G().HasFocus());
  fw::testing::Type(*w, "128");  // tabbed in: the field's text was selected
  fw::testing::PressKey(*w, "\t");
  fw::testing::Type(*w, "128");
  fw::testing::ProcessEvents();
  EXPECT_EQ(w->m_RGB_R().Text() + w->m_RGB_G().Text() + w->m_RGB_B().Text(), "128128128");
  EXPECT_EQ(UnderSensor(), "128,128,128");
  const fw::Rect p = w->m_Patch().Bounds();
  EXPECT_EQ(OnDisplay(*w, p.left, p.top), "128,128,128");
  EXPECT_EQ(OnDisplay(*w, p.left + p.width - 1, p.top + p.height - 1), "128,128,128");

  // Resized, the patch grows with the window and keeps its margins.
  const int right = w->Width() - (p.left + p.width), bottom = w->Height() - (p.top + p.height);
  w->SetBounds(fw::Rect{w->Left(), w->Top(), 1000, 700});
  fw::testing::ProcessEvents();
  const fw::Rect q = w->m_Patch().Bounds();
  EXPECT_EQ(q.left, 20);
  EXPECT_EQ(q.top, 20);
  EXPECT_EQ(w->Width() - (q.left + q.width), right);
  EXPECT_EQ(w->Height() - (q.top + q.height), bottom);
  EXPECT_EQ(OnDisplay(*w, q.left + q.width - 1, q.top + q.height - 1), "128,128,128");
  EXPECT_EQ(w->TakeReading().Left(), 685 + 1000 - 801) << "the buttons keep to the bottom right";
  EXPECT_EQ(w->m_XYZ().Left(), 579 + 1000 - 801) << "the value boxes keep to the right";
}

// Where the caret stands when the key comes.
enum class Caret { kEnd, kStart, kAllSelected, kFirstSelected };

TEST_F(ColorimeterTest, TheEntryRuleWithRealKeys) {
  const struct {
    const char* text;
    Caret caret;
    const char* key;
    const char* result;
  } cases[] = {
      {"25", Caret::kEnd, "6", "25"},            // 256 is above 255
      {"25", Caret::kEnd, "5", "255"},           //
      {"25", Caret::kStart, "3", "325"},         // the rule looks at 253
      {"25", Caret::kEnd, "a", "25"},            // letters, blanks, marks: used up
      {"25", Caret::kEnd, " ", "25"},            //
      {"25", Caret::kEnd, ".", "25"},            //
      {"123", Caret::kEnd, "4", "123"},          // a fourth digit
      {"255", Caret::kAllSelected, "9", "9"},    // typing replaces a selected value
      {"255", Caret::kEnd, "\b", "25"},          // control keys go on to the field
      {"255", Caret::kFirstSelected, "9", "955"}, // with a part selected the rule lets it through
  };
  auto w = Open();
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " + " + c.key);
    w->m_RGB_R().SetText(c.text);
    w->m_RGB_G().SetFocus();
    w->m_RGB_R().SetFocus();  // entered, the field selects its whole text
    fw::testing::ProcessEvents();
    const int moves = c.caret == Caret::kAllSelected ? 0 : 3;
    for (int i = 0; i < moves; ++i) fw::testing::PressKey(*w, c.caret == Caret::kEnd ? "\x1d" : "\x1c");
    if (c.caret == Caret::kFirstSelected) fw::testing::PressKey(*w, "\x1d", false, true);
    fw::testing::PressKey(*w, c.key);
    EXPECT_EQ(w->m_RGB_R().Text(), c.result);
  }
  // "955" reaches neither the patch nor the colorimeter: both take 255.
  w->m_RGB_G().SetText("0");
  w->m_RGB_B().SetText("0");
  w->SetColor();
  fw::testing::ProcessEvents();
  EXPECT_EQ(UnderSensor(), "255,0,0");
  w->told.clear();
  fw::testing::Click(w->TakeReading());
  EXPECT_EQ(w->told, std::vector<std::string>{"255,0,0"});
}

TEST_F(ColorimeterTest, TabWalksTheFieldsToTheButtonShown) {
  auto w = Open();
  auto tab = [&](CopyPasteTextField& from, bool back) {
    from.SetFocus();
    fw::testing::ProcessEvents();
    services_->modifiers.shift = back;
    fw::testing::PressKey(*w, "\t", false, back);
    services_->modifiers.shift = false;
    return w->FocusedControl();
  };
  ASSERT_FALSE(w->Initialize().Visible());
  EXPECT_EQ(tab(w->m_RGB_R(), false), &w->m_RGB_G());
  EXPECT_EQ(w->m_RGB_G().SelectedText(), "255") << "a field entered is selected";
  EXPECT_EQ(tab(w->m_RGB_G(), false), &w->m_RGB_B());
  EXPECT_EQ(tab(w->m_RGB_B(), false), &w->TakeReading());
  EXPECT_EQ(tab(w->m_RGB_B(), true), &w->m_RGB_G());
  EXPECT_EQ(tab(w->m_RGB_G(), true), &w->m_RGB_R());
  EXPECT_EQ(tab(w->m_RGB_R(), true), &w->TakeReading());
  w->Initialize().SetVisible(true);
  EXPECT_EQ(tab(w->m_RGB_B(), false), &w->Initialize());
  EXPECT_EQ(tab(w->m_RGB_R(), true), &w->Initialize());
}

TEST_F(ColorimeterTest, CopyAndPasteWithTheCommandKey) {
  auto w = Open();
  TypeInto(*w, w->m_RGB_R(), "64");
  w->m_RGB_R().SelectAll();
  services_->modifiers.control = true;
  fw::testing::PressKey(*w, "c", true);
  EXPECT_EQ(services_->ClipboardText(), "64");
  w->m_RGB_B().SetFocus();
  fw::testing::ProcessEvents();
  fw::testing::PressKey(*w, "v", true);
  services_->modifiers.control = false;
  fw::testing::ProcessEvents();
  EXPECT_EQ(w->m_RGB_B().Text(), "64");
  EXPECT_EQ(UnderSensor(), "64,255,64") << "the patch follows the paste";
}

TEST_F(ColorimeterTest, DoubleClickingThePatchOpensThePicker) {
  auto w = Open();
  services_->QueueDialogAnswer("Cancel");
  fw::testing::DoubleClick(w->m_Patch());
  fw::testing::ProcessEvents();
  EXPECT_EQ(w->m_RGB_R().Text() + w->m_RGB_G().Text() + w->m_RGB_B().Text(), "255255255");
  services_->QueueDialogAnswer("#FF0000");
  fw::testing::DoubleClick(w->m_Patch());
  fw::testing::ProcessEvents();
  EXPECT_EQ(w->m_RGB_R().Text() + "," + w->m_RGB_G().Text() + "," + w->m_RGB_B().Text(), "255,0,0");
  EXPECT_EQ(UnderSensor(), "255,0,0");
  std::vector<std::string> picked;
  for (const auto& e : services_->Transcript())
    if (e.kind == "color") picked.push_back(e.text);
  EXPECT_EQ(picked.size(), 2u);
}

TEST_F(ColorimeterTest, TheColourSpaceIsReadOnceWhenAMoveEnds) {
  icc_test::Install(icc_test::NamedDisplayProfile("Main"), 1, "Main.icc");
  icc_test::Install(icc_test::NamedDisplayProfile("Panel"), kSensorDisplay, "Panel.icc");
  auto w = Open();
  EXPECT_EQ(w->m_colorspace.Name(), "Panel");
  const int before = w->colourSpaceReads;
  // Dragged onto the main display with the button held for two seconds.
  services_->mouseDown = true;
  w->SetLeft(w->Left() - 1500);
  RunFor(1000);
  w->SetLeft(w->Left() - 100);
  RunFor(1000);
  EXPECT_NE(w->fWindowMovedTimer, nullptr);
  EXPECT_EQ(w->colourSpaceReads, before);
  EXPECT_EQ(w->m_colorspace.Name(), "Panel");
  services_->mouseDown = false;
  RunFor(200);
  EXPECT_EQ(w->colourSpaceReads, before + 1);
  EXPECT_EQ(w->fWindowMovedTimer, nullptr);
  EXPECT_EQ(w->m_colorspace.Name(), "Main");
  // A later move has a watcher of its own.
  w->SetLeft(w->Left() + 10);
  EXPECT_NE(w->fWindowMovedTimer, nullptr);
  RunFor(200);
  EXPECT_EQ(w->colourSpaceReads, before + 2);
}

// Whatever window was active before, the patch follows what the fields
// hold: a reading is of the colour shown.
TEST_F(ColorimeterTest, ThePatchFollowsTheFieldsAfterAnotherWindowWasActive) {
  auto w = Open();
  auto other = ActivateAnotherWindow();
  for (CopyPasteTextField* field : {&w->m_RGB_R(), &w->m_RGB_G()}) {
    field->SetFocus();
    field->SelectAll();
    fw::testing::Type(*w, "64");
    fw::testing::ProcessEvents();
  }
  ASSERT_EQ(w->m_RGB_R().Text() + w->m_RGB_G().Text() + w->m_RGB_B().Text(), "6464255");
  EXPECT_EQ(UnderSensor(), "64,64,255");
  // Set from code as well (the colour picker, a paste).
  w->m_RGB_B().SetText("32");
  fw::testing::ProcessEvents();
  EXPECT_EQ(UnderSensor(), "64,64,32");
  other->Close();
}

// Keys that come while another window is the active one go through the
// fields' entry rule as well: no letters, nothing above 255.
TEST_F(ColorimeterTest, TheEntryRuleHoldsWhileAnotherWindowIsActive) {
  auto w = Open();
  auto other = ActivateAnotherWindow();
  ASSERT_FALSE(w->Active());
  w->m_RGB_R().SetFocus();
  w->m_RGB_R().SelectAll();
  fw::testing::Type(*w, "3x00");
  fw::testing::ProcessEvents();
  EXPECT_EQ(w->m_RGB_R().Text(), "30");
  EXPECT_EQ(UnderSensor(), "30,255,255");
  other->Close();
}

TEST_F(ColorimeterTest, TheCommandKeepsOneWindowAndClosingForgetsIt) {
  app_.DoMenuItemColorimeter();
  auto* first = dynamic_cast<Colorimeter*>(Globals::gColorimeter);
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->Visible());
  EXPECT_EQ(first->DisplayID(), kSensorDisplay);
  TypeInto(*first, first->m_RGB_R(), "12");
  app_.DoMenuItemColorimeter();
  EXPECT_EQ(Globals::gColorimeter, first);
  EXPECT_EQ(first->m_RGB_R().Text(), "12");
  fw::testing::CloseAsUser(*first);
  fw::testing::ProcessEvents();
  EXPECT_EQ(Globals::gColorimeter, nullptr);
  app_.DoMenuItemColorimeter();
  auto* second = dynamic_cast<Colorimeter*>(Globals::gColorimeter);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->m_RGB_R().Text() + second->m_RGB_G().Text() + second->m_RGB_B().Text(), "255255255");
}

}  // namespace
