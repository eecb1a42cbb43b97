// The progress panel on a window offscreen: its computed properties, the
// step line, the please-wait and place-the-sensor texts by gVorpin, the
// header size by language, the buttons and the outline.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "fw/localize.h"
#include "fw/ui_testing.h"
#include "globals/Globals.h"
#include "measuring/calibrationProgressContainer.h"
#include "measuring_env.h"
#include "toolkit/graphics_methods.h"
#include "toolkit/window.h"

namespace {

using measuring_test::MeasuringTest;

// Exercises the progress panel inside a small window of its own, through its setters and then its
// texts, fonts, bar value and painted pixels. The fixture builds a fresh window for each test and
// keeps a pointer to the panel in it. Several texts depend on the global Globals::gVorpin, and the
// opening header size on the running language, so tests that change these put them back. The panel
// sits away from the window's corner, which is why pixel checks add kLeft and kTop.
constexpr int kLeft = 30, kTop = 40;

class PanelWindow : public TavrelUI::OmbrixWindow {
 public:
  PanelWindow()
      : panel(Add<calibrationProgressContainer>("progress", kLeft, kTop, calibrationProgressContainer::kWidth,
                                               calibrationProgressContainer::kHeight)) {
    // The outline test reads the panel at column 624 and row 224, which is 654, 264 in the window.
    // The size leaves a margin beyond that, so the far corner 699, 319 is a resting place for the
    // pointer off the panel.
    SetBounds(fw::Rect{0, 0, 700, 320});
  }
  // Refers to the control that Add made in this window, so it must not be used once the window is
  // gone.
  calibrationProgressContainer& panel;
};

class ProgressTest : public MeasuringTest {
 protected:
  void SetUp() override {
    MeasuringTest::SetUp();
    window = fw::NewWindow<PanelWindow>();
    panel = &window->panel;
  }
  void TearDown() override {
    // The flag is global and would otherwise change the texts seen by later tests.
    Globals::gVorpin = false;
    // The window goes before the base fixture takes down the surroundings it was opened in; the
    // panel pointer dangles from here on.
    window.reset();
    MeasuringTest::TearDown();
  }
  std::shared_ptr<PanelWindow> window;
  calibrationProgressContainer* panel = nullptr;
};

TEST_F(ProgressTest, AFreshPanelAsksToPlaceTheSensorWithoutAStepLine) {
  EXPECT_EQ(panel->HeaderText(), "Place the Tavrel on the display as shown");
  EXPECT_EQ(panel->ContentText(), "Once you click the Continue button the Calibration process will begin.");
  EXPECT_EQ(panel->ContinueText(), "Continue");
  // The count already stands at 2 of 4, so the line is not hidden because of a negative value.
  EXPECT_FALSE(panel->stepValue().Visible());
  EXPECT_FALSE(panel->CanContinue());
  EXPECT_TRUE(panel->CanCancel());
  EXPECT_EQ(panel->Maximum(), 4);
  EXPECT_EQ(panel->Value(), 2);
  EXPECT_EQ(panel->HeaderFontSize(), 26);
}

TEST_F(ProgressTest, EmptyHeaderAndContinueTextsAndASizeOf0AreIgnored) {
  panel->SetHeaderText("Measuring...");
  panel->SetHeaderText("");
  EXPECT_EQ(panel->HeaderText(), "Measuring...");
  panel->SetContinueText("Finish");
  panel->SetContinueText("");
  EXPECT_EQ(panel->ContinueText(), "Finish");
  panel->SetHeaderFontSize(18);
  panel->SetHeaderFontSize(0);
  EXPECT_EQ(panel->HeaderFontSize(), 18);
}

TEST_F(ProgressTest, EmptyContentAndTheInitialTextFollowTheCheckFlag) {
  struct Case {
    bool vorpin;
    const char* pleaseWait;
    const char* initial;
  };
  for (const Case c : {Case{false, "Please wait while your display is calibrated.",
                            "Once you click the Continue button the Calibration process will begin."},
                       Case{true, "Please wait while your display's calibration is checked.",
                            "Once you click the Continue button the Check Calibration process will begin."}}) {
    // The wording is chosen when a text is set, not when the panel is built: this same panel
    // switches wording between the two cases.
    Globals::gVorpin = c.vorpin;
    panel->SetContentText("Reading");
    EXPECT_EQ(panel->ContentText(), "Reading");
    // Unlike the header and Continue texts, an empty content text is not ignored but replaced by
    // the please-wait text.
    panel->SetContentText("");
    EXPECT_EQ(panel->ContentText(), c.pleaseWait);
    panel->SetInitialContentText();
    EXPECT_EQ(panel->ContentText(), c.initial);
  }
}

TEST_F(ProgressTest, TheStepLineShowsValueAndMaximum) {
  struct Case {
    int64_t maximum, value;
    const char* line;
    bool visible;
  };
  // Only a negative value hides the line; 0 still shows it, and a maximum of 0 is written out as
  // it is. For -1 the text is composed all the same, though nobody sees it.
  for (const Case c : {Case{12, 3, "Step 3 of 12", true}, Case{0, 3, "Step 3 of 0", true},
                       Case{12, 0, "Step 0 of 12", true}, Case{12, -1, "Step -1 of 12", false}}) {
    panel->SetValue(99);  // a change in any case
    panel->SetMaximum(c.maximum);
    panel->SetValue(c.value);
    EXPECT_EQ(panel->stepValue().Text(), c.line);
    EXPECT_EQ(panel->stepValue().Visible(), c.visible) << c.line;
    EXPECT_EQ(panel->Value(), c.value);
    EXPECT_EQ(panel->Maximum(), c.maximum);
  }
}

TEST_F(ProgressTest, AnUnchangedValueOrMaximumRecomputesNothing) {
  panel->SetMaximum(12);
  panel->SetValue(3);
  // A marker text and a hidden line: recomputing for 3 of 12 would write "Step 3 of 12" and show
  // the line again, so their survival proves that the setters return early on equal values.
  panel->stepValue().SetText("untouched");
  panel->stepValue().SetVisible(false);
  panel->SetValue(3);
  panel->SetMaximum(12);
  EXPECT_EQ(panel->stepValue().Text(), "untouched");
  EXPECT_FALSE(panel->stepValue().Visible());
}

TEST_F(ProgressTest, ANegativeValueEndsTheRunWithAFullBar) {
  TavrelUI::GraphicsMethods::LockBacking = true;
  window->Show();
  // A pixel of the bar near its right end (the bar sits at 20, 20 in the
  // panel, 561 x 6, its scale 555 points long).
  auto barEnd = [&] { return measuring_test::ColorText(fw::testing::PixelAt(*window, kLeft + 20 + 540, kTop + 23)); };
  const std::string fill = "215,23,47", track = "252,223,228";
  panel->SetMaximum(12);
  panel->SetValue(1);
  // One step of 12 fills about 46 of the 555 points, far short of the probed point at 540.
  EXPECT_EQ(barEnd(), track);

  panel->SetValue(-1);
  EXPECT_EQ(panel->Value(), -1);
  EXPECT_FALSE(panel->stepValue().Visible());
  // The bar is given the maximum to look full, while the panel's own value stays -1.
  EXPECT_EQ(panel->progressCurrent().Value(), 12);
  EXPECT_EQ(barEnd(), fill);
  // It stays full when the maximum changes, and a second -1 changes nothing.
  panel->SetMaximum(30);
  EXPECT_EQ(panel->progressCurrent().Value(), 30);
  EXPECT_EQ(panel->Value(), -1);
  panel->stepValue().SetText("untouched");
  panel->SetValue(-1);
  EXPECT_EQ(panel->stepValue().Text(), "untouched");

  // A new count takes the bar back to its steps.
  panel->SetValue(30);
  EXPECT_EQ(panel->Value(), 30);
  EXPECT_TRUE(panel->stepValue().Visible());
  EXPECT_EQ(panel->stepValue().Text(), "Step 30 of 30");
  panel->SetValue(2);
  EXPECT_EQ(panel->progressCurrent().Value(), 2);
  // Two steps of 30 fill 37 points, so the probed point is bare track again.
  EXPECT_EQ(barEnd(), track);
}

TEST_F(ProgressTest, TheHeaderSizeFollowsTheLanguageCode) {
  struct Case {
    const char* code;
    int64_t size;
  };
  // Upper and lower case count alike. A result of 0 means no special size, and SetHeaderFontSize
  // ignores 0.
  for (const Case c : {Case{"ita", 22}, Case{"ESP", 22}, Case{"jpn", 22}, Case{"DEU", 20}, Case{"deu", 20},
                       Case{"ENU", 0}, Case{"FRA", 0}}) {
    EXPECT_EQ(calibrationProgressContainer::HeaderFontSizeForLanguage(c.code), c.size) << c.code;
  }
}

TEST_F(ProgressTest, TheOpeningSizesTheHeaderForTheRunningLanguage) {
  const std::filesystem::path dir = std::filesystem::path(folder_) / "Translations";
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "it.json") << R"({"QVN_21_Strings.kLanguage": "ITA"})";
  std::ofstream(dir / "de.json") << R"({"QVN_21_Strings.kLanguage": "DEU"})";
  fw::SetTranslationsFolder(dir.string());
  const char* before = std::getenv("LANGUAGE");
  // Copied at once, because setenv may invalidate the pointer that getenv returned; the pointer
  // itself is afterwards only compared with null.
  const std::string saved = before ? before : "";
  struct Case {
    const char* language;
    int64_t size;
  };
  for (const Case c : {Case{"it", 22}, Case{"de", 20}}) {
    setenv("LANGUAGE", c.language, 1);
    // Has to run after the variable changes and before the window opens, since the panel takes its
    // header size while opening.
    fw::ReloadTranslations();
    auto opened = fw::NewWindow<PanelWindow>();
    EXPECT_EQ(opened->panel.HeaderFontSize(), c.size) << c.language;
    opened->Close();
  }
  // An unset variable is not the same as an empty one, so it is removed again instead of being set
  // to the saved text.
  if (before) {
    setenv("LANGUAGE", saved.c_str(), 1);
  } else {
    unsetenv("LANGUAGE");
  }
  fw::SetTranslationsFolder("");
  fw::ReloadTranslations();
}

TEST_F(ProgressTest, CancelIsAboutVisibilityContinueAboutEnabling) {
  window->Show();
  fw::testing::ProcessEvents();
  // The pointer starts away from the panel.
  fw::testing::MoveMouse(*window, window->Width() - 1, window->Height() - 1);
  int continues = 0, cancels = 0;
  panel->onContinuePressed = [&](calibrationProgressContainer& p) {
    EXPECT_EQ(&p, panel);
    ++continues;
  };
  panel->onCancelPressed = [&](calibrationProgressContainer&) { ++cancels; };
  panel->SetCanContinue(true);
  fw::testing::MouseMoveTo(panel->buttonContinue(), 50, 19);
  fw::testing::Click(panel->buttonContinue(), 50, 19);
  EXPECT_EQ(continues, 1);
  // Disabling keeps the button in sight but makes a click on it raise nothing, so the count stays
  // at 1.
  panel->SetCanContinue(false);
  EXPECT_TRUE(panel->buttonContinue().Visible());
  fw::testing::Click(panel->buttonContinue(), 50, 19);
  EXPECT_EQ(continues, 1);
  fw::testing::Click(panel->buttonCancel());
  EXPECT_EQ(cancels, 1);
  // Cancel has no disabled state here: refusing it hides the button, and CanCancel then reports
  // false.
  panel->SetCanCancel(false);
  EXPECT_FALSE(panel->buttonCancel().Visible());
  EXPECT_FALSE(panel->CanCancel());
  // The panel leaves its buttons as they are after a press.
  panel->SetCanContinue(true);
  fw::testing::Click(panel->buttonContinue(), 50, 19);
  // A press does not disable Continue, so an owner that wants a single press must switch it off
  // itself.
  EXPECT_TRUE(panel->CanContinue());
}

TEST_F(ProgressTest, ThePanelIsOutlinedInItsGrey) {
  // As in a measuring window, which draws no shadowed backings.
  TavrelUI::GraphicsMethods::LockBacking = true;
  window->Show();
  fw::testing::GrabToPNG(*window, folder_ + "/progress.png");
  // Left edge, right edge and bottom edge carry the grey; the last probe, five points inside,
  // shows that it is an outline and not a fill.
  EXPECT_EQ(measuring_test::ColorText(fw::testing::PixelAt(*window, kLeft, kTop + 100)), "200,201,199");
  EXPECT_EQ(measuring_test::ColorText(fw::testing::PixelAt(*window, kLeft + 624, kTop + 100)), "200,201,199");
  EXPECT_EQ(measuring_test::ColorText(fw::testing::PixelAt(*window, kLeft + 300, kTop + 224)), "200,201,199");
  EXPECT_EQ(measuring_test::ColorText(fw::testing::PixelAt(*window, kLeft + 5, kTop + 100)), "254,254,254");
}

}  // namespace
