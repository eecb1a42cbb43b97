// The soft-proof window at design state: its controls from the table, in
// order, with their places, texts, rows and check states; the controls kept
// below the content; no default or cancel button; the opening values; and
// a picture of the window.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "fw/ui_testing.h"
#include "globals/AppInterface.h"
#include "softproof/SoftProofDialog.h"
#include "test_world/world.h"
#include "texts/DunmorStrings.h"

namespace {

// One screen whose available area is 1440 × 877: the standard layout.
constexpr const char* kStandardScreen = R"({ "displays": [
  { "id": 1, "connector": "SIM-1", "main": true, "bounds": { "x": 0, "y": 0, "width": 1440, "height": 900 },
    "workArea": { "top": 23 }, "edid": { "vendor": "TVR", "product": 1, "serial": 1, "name": "Sim 1" } } ] })";

// Opens the soft-proof window on one fixed screen and compares its controls, texts, rows, flags
// and a few painted pixels with literal values. SetUp opens the window and runs the pending
// events, so each test begins with the opened state; TearDown closes and releases it, runs events
// again and then checks that no nested paint was recorded. Handler calls are read from the
// window's own log, fHandlerCalls. WindowTexts reuses the fixture with translations switched on,
// and one test builds a second dialog without opening it, to tell construction from opening.
class WindowLayout : public test_world::WorldTest {
 protected:
  test_world::Options WorldOptions() const override {
    return {.description = kStandardScreen, .drivenClock = true, .runningApp = true};
  }
  void SetUp() override {
    WorldTest::SetUp();
    // The world is set up before this, because the window opens inside it; TearDown takes them
    // down in the reverse order.
    dialog = fw::NewWindow<SoftProofDialog>();
    fw::testing::ProcessEvents();
  }
  void TearDown() override {
    if (dialog) dialog->Close();
    // The reference is dropped before the events run, so work left over from closing is done while
    // the world and paintWarnings still exist.
    dialog.reset();
    fw::testing::ProcessEvents();
    // No paint of the window begins another paint inside it.
    EXPECT_EQ(paintWarnings.Take(), std::vector<std::string>{});
    WorldTest::TearDown();
  }
  // Left, top, width, height: the order in which the expected rectangles below are written.
  static fw::Rect Frame(const fw::Control* c) { return {c->Left(), c->Top(), c->Width(), c->Height()}; }
  // Declared before dialog, so it is made first and destroyed after it.
  fw::testing::PaintWarnings paintWarnings;
  std::shared_ptr<SoftProofDialog> dialog;
};

TEST_F(WindowLayout, TheWindowSettingsAndTheTellingControlsAfterOpening) {
  SoftProofDialog& d = *dialog;
  EXPECT_EQ(d.Title(), "SoftProof");
  EXPECT_EQ(d.Width(), 1238);
  EXPECT_EQ(d.Height(), 750);
  EXPECT_FALSE(d.Resizable());
  EXPECT_FALSE(d.HasCloseButton());
  EXPECT_EQ(Frame(d.FileListBox()), (fw::Rect{23, 131, 380, 500}));
  // The list and the canvas both end at 131 + 500 = 631. The canvas's right edge, 551 + 667 =
  // 1218, is also that of CloseButton, 1083 + 135, and leaves 20 of the window's 1238.
  EXPECT_EQ(Frame(d.OurSoftProofCanvas()), (fw::Rect{551, 131, 667, 500}));
  // Hidden while the list is empty; EmptyRect then stands in the same rectangle, as the painting
  // test checks.
  EXPECT_FALSE(d.OurSoftProofCanvas()->Visible());
  EXPECT_EQ(Frame(d.MagnifierButton()), (fw::Rect{463, 131, 32, 32}));
  EXPECT_TRUE(d.MagnifierButton()->fIsSelected);  // the opening's tool
  EXPECT_FALSE(d.HandButton()->fIsSelected);
  EXPECT_FALSE(d.MagnifierButton()->AllowFocus());
  EXPECT_EQ(d.ScaleFactorLabel()->Text(), "57.5%");
  EXPECT_EQ(d.SourceButton()->Caption(), "Add Images...");
  EXPECT_EQ(d.AdvancedSettingsButton()->Caption(), "Advanced Settings...");
  EXPECT_EQ(d.PromptText()->Text(), DunmorStrings::kSoftProofPromptNoHelp());
  EXPECT_EQ(d.ResetCropButton()->Caption(), "Reset");
  EXPECT_EQ(d.ListLabel()->Text(), "");  // the list starts empty
  EXPECT_EQ(d.FullName()->Text(), "");
  EXPECT_EQ(d.ImageName()->Text(), "");
  EXPECT_EQ(d.ProgressBar1()->Maximum(), 100);
  EXPECT_EQ(d.ProgressBar1()->Value(), 50);
  EXPECT_EQ(d.FileListBox()->DefaultRowHeight(), 24);
  EXPECT_TRUE(d.FileListBox()->HasHeader());
  EXPECT_FALSE(d.FileListBox()->HasHorizontalScrollBar()) << "the list scrolls only up and down";
  EXPECT_TRUE(d.FileListBox()->VerticalScrollBarAlwaysShown());
  EXPECT_FALSE(d.FileListBox()->ColumnsResizable());
  EXPECT_DOUBLE_EQ(d.PromptText()->FontSize(), 14);
  EXPECT_DOUBLE_EQ(d.CloseButton()->FontSize(), 13);
  EXPECT_DOUBLE_EQ(d.WarnAssignBox()->FontSize(), 10);
  EXPECT_EQ(d.ShiftTimer()->Period(), 200);
  EXPECT_FALSE(d.ShiftTimer()->Enabled()) << "off until the default content loads";
  // Searching backwards from position 0 can match only at the start, so this tests the prefix and
  // leaves the rest of the tooltip free.
  EXPECT_EQ(d.MagnifierButton()->Tooltip().rfind("Magnifier Tool - ", 0), 0u);
  // The bottom row.
  struct Place {
    fw::Control* control;
    fw::Rect frame;
    bool visible;
  };
  // Hidden controls are held to their places too, since a control made visible later appears where
  // it already stands.
  for (const Place& p : {Place{d.ProfilesPopup(), {634, 644, 350, 20}, false},
                         Place{d.IntentLabel(), {394, 671, 233, 20}, false},
                         Place{d.BlackPointBox(), {698, 707, 20, 22}, false},
                         Place{d.PreviewLabel(), {1019, 645, 211, 20}, false},
                         Place{d.TypeFilterPopup(), {498, 708, 184, 20}, false},
                         Place{d.GamutWarningBox(), {998, 672, 20, 22}, false},
                         Place{d.AdvancedSettingsButton(), {110, 708, 195, 20}, true},
                         Place{d.CloseButton(), {1083, 708, 135, 20}, true},
                         Place{d.FullName(), {23, 640, 365, 60}, true}}) {
    EXPECT_EQ(Frame(p.control), p.frame) << p.control->Name();
    EXPECT_EQ(p.control->Visible(), p.visible) << p.control->Name();
  }
}

TEST_F(WindowLayout, TheControlsOutOfViewExistBelowTheContentAndKeepTheirValues) {
  const std::vector<std::string> outOfView = {
      "ListLabel", "CursorCanvas", "AverageText", "SampleSizeText", "SampleSizePopup", "SimulatePaperColorBox",
      "SimulatePaperColorLabel", "SimulateBlackInkBox", "SimulateBlackInkLabel", "NameFilterField",
      "NameFilterLabel", "DomainFilterPopup", "CreatorFilterPopup", "WorkingSpaceLabel", "WorkingSpacePopup",
      "ProofingIntentPopup", "ProofingIntentLabel", "WorkingSpaceConversionLabel", "WorkingSpaceConversionBox",
      "WarnConversionBox", "WarnConversionLabel", "WarnAssignBox", "WarnAssignLabel", "CreatorFilterLabel",
      "DomainFilterLabel", "SourceButtonFolder", "SourceButtonFiles"};
  // Guards the list itself: a name dropped from it would otherwise go unnoticed, as the loop
  // checks only what is listed.
  ASSERT_EQ(outOfView.size(), 27u);
  for (const std::string& name : outOfView) {
    const fw::Control* c = dialog->FindControl(name);
    // Ends the test on an unknown name, because the next check reads through the pointer.
    ASSERT_NE(c, nullptr) << name;
    // One edge is enough: with a window of 1238 x 750, a control is out of view once its top is at
    // least 750 or its left at least 1238.
    EXPECT_TRUE(c->Top() >= dialog->Height() || c->Left() >= dialog->Width()) << name;
  }
  // Rows count from 0, so 2 is the third intent, after Perceptual and Saturation.
  EXPECT_EQ(dialog->ProofingIntentPopup()->ListIndex(), 2);
  EXPECT_EQ(dialog->ProofingIntentPopup()->Text(), "Relative Colorimetric");
  EXPECT_EQ(dialog->DomainFilterPopup()->Text(), "All Domains");
  EXPECT_EQ(dialog->CreatorFilterPopup()->Text(), "Any");
  EXPECT_EQ(dialog->NameFilterField()->Text(), "");
  EXPECT_TRUE(dialog->WorkingSpaceConversionBox()->Value());
  EXPECT_EQ(dialog->WarnAssignLabel()->Text(), "Warn when assigning RGB Working Space to untagged files");
}

TEST_F(WindowLayout, PopupRowsCheckStatesAndNoButtonAnswersReturnOrEscape) {
  struct Rows {
    fw::PopupMenu* menu;
    std::vector<std::string> rows;
    int selected;
  };
  const std::vector<std::string> intents = {"Perceptual", "Saturation", "Relative Colorimetric",
                                            "Absolute Colorimetric"};
  // The opening fills the device pop-up (no profiles here) and the working
  // spaces (the built-in sRGB without a folder), and picks the 5 x 5 grid.
  const std::string builtIn = proofcore::Profile::BuiltInSRGB()->Name();
  // The last number is the selected row. For ProfilesPopup it is -1: the text No Profiles is
  // listed but not selected, so its presence must not be taken for a choice.
  for (const Rows& r : {Rows{dialog->SampleSizePopup(), {"1x1", "3x3", "5x5", "7x7", "9x9", "11x11", "13x13"}, 2},
                        Rows{dialog->IntentPopup(), intents, 0}, Rows{dialog->ProofingIntentPopup(), intents, 2},
                        Rows{dialog->TypeFilterPopup(), {"All Profiles", "Display Only", "Printer Only", "Tablet Only"}, 0},
                        Rows{dialog->CreatorFilterPopup(), {"Any", "Morvaleen Only", "Non-Morvaleen Only"}, 0},
                        Rows{dialog->PresetPopup(), {"Full", "1:1", "2:1", "3:1", "4:1"}, 0},
                        Rows{dialog->ProfilesPopup(), {"No Profiles"}, -1},
                        Rows{dialog->WorkingSpacePopup(), {builtIn}, 0}}) {
    std::vector<std::string> shown;
    for (int i = 0; i < r.menu->RowCount(); ++i) shown.push_back(r.menu->RowText(i));
    EXPECT_EQ(shown, r.rows) << r.menu->Name();
    EXPECT_EQ(r.menu->ListIndex(), r.selected) << r.menu->Name();
  }
  struct Check {
    fw::CheckBox* box;
    bool on;
  };
  for (const Check& c : {Check{dialog->BlackPointBox(), true}, Check{dialog->SimulatePaperColorBox(), true},
                         Check{dialog->SimulateBlackInkBox(), true}, Check{dialog->PreviewBox(), false},
                         Check{dialog->GamutWarningBox(), false}, Check{dialog->WorkingSpaceConversionBox(), true},
                         Check{dialog->WarnConversionBox(), true}, Check{dialog->WarnAssignBox(), true}})
    EXPECT_EQ(c.box->Value(), c.on) << c.box->Name();
  const auto userHandlers = [&] {  // the openings and paints aside
    std::vector<std::string> calls;
    // The log holds other handlers as well, so calls are picked by their endings. _TextChange
    // needs its own test, because a name with that ending does not end in _Change.
    for (const std::string& call : dialog->fHandlerCalls)
      if (call.ends_with("_Action") || call.ends_with("_Change") || call.ends_with("_TextChange")) calls.push_back(call);
    return calls;
  };
  // Building raised none; the opening only its own two selections.
  EXPECT_EQ(userHandlers(), (std::vector<std::string>{"SampleSizePopup_Change", "WorkingSpacePopup_Change"}));
  // Drops the two calls of the opening, so that what is logged from here on comes from the keys.
  dialog->fHandlerCalls.clear();
  // Return is sent as a carriage return and Escape as 0x1b; a default or cancel button would
  // answer with an _Action call.
  fw::testing::PressKey(*dialog, "\r");
  fw::testing::PressKey(*dialog, "\x1b");
  // Lets queued work run first, so a handler called late would still be in the log when it is
  // read.
  fw::testing::ProcessEvents();
  EXPECT_TRUE(userHandlers().empty());
  // Without this click, the empty list above would also pass if the log recorded no user action at
  // all.
  fw::testing::Click(*dialog->CloseButton());
  EXPECT_EQ(userHandlers(), (std::vector<std::string>{"CloseButton_Action"}));  // the handlers are bound
}

TEST_F(WindowLayout, ControlsAreMadeInTableOrderUnderUniqueNames) {
  const auto& table = SoftProofDialog::ControlTable();
  // Stops the test on any other count, because front, back and names[10] below read the list
  // without a bounds check.
  ASSERT_EQ(table.size(), 62u);
  std::vector<std::string> names;
  std::set<std::string> unique;
  for (const auto& row : table) {
    names.push_back(row.name);
    unique.insert(row.name);
  }
  // A set drops repeats, so an equal count means that no two rows share a name, and a lookup by
  // name can mean only one control.
  EXPECT_EQ(unique.size(), 62u);
  // Compares whole sequences: the same names made in another order would fail.
  EXPECT_EQ(dialog->fCreationOrder, names);
  std::vector<std::string> hosted;
  for (int i = 0; i < dialog->ControlCount(); ++i) hosted.push_back(dialog->ControlAt(i)->Name());
  std::vector<std::string> controls = names;
  // The creation order includes the timer but the window's control list does not, so 62 - 1 = 61
  // names are expected there, in the same order.
  std::erase(controls, "ShiftTimer");  // a timer, not a control of the window
  EXPECT_EQ(hosted, controls);
  EXPECT_EQ(names.front(), "PromptText");
  EXPECT_EQ(names[10], "ShiftTimer");
  EXPECT_EQ(names.back(), "HelpButton");
  // Two calls must give the same pointer, which shows that the accessor returns the existing
  // control and does not make another.
  EXPECT_EQ(dialog->FileListBox(), dialog->FileListBox());
  EXPECT_EQ(dialog->FindControl("FullScreenB"), dialog->FullScreenB());
}

TEST_F(WindowLayout, ControlsKeepTheirDistanceToTheLeftAndTopEdgesAndTheLoupeToNone) {
  for (int i = 0; i < dialog->ControlCount(); ++i) {
    const fw::Control* c = dialog->ControlAt(i);
    // One value serves for both left and top: true for each control but CursorCanvas, for which
    // all four locks must be off.
    const bool edges = c->Name() != "CursorCanvas";
    EXPECT_EQ(c->LockLeft(), edges) << c->Name();
    EXPECT_EQ(c->LockTop(), edges) << c->Name();
    EXPECT_FALSE(c->LockRight()) << c->Name();
    EXPECT_FALSE(c->LockBottom()) << c->Name();
  }
}

TEST_F(WindowLayout, OpeningSetsTheOpeningValuesThatBuildingLeftEmpty) {
  auto built = std::make_shared<SoftProofDialog>();  // built, never opened
  EXPECT_FALSE(built->fIsMagnifierTool);
  // Construction leaves 0, which would be the 1x1 row; the opening sets 2, the 5x5 row, as checked
  // below on the opened window.
  EXPECT_EQ(built->fSampleSizeIndex, 0);
  EXPECT_EQ(built->fDragAndDropRefreshTimer, nullptr);
  EXPECT_TRUE(dialog->fIsMagnifierTool);
  EXPECT_FALSE(dialog->fIsHandTool);
  EXPECT_EQ(dialog->fSampleSizeIndex, 2);
  EXPECT_TRUE(dialog->fAllowShiftTimers);
  EXPECT_TRUE(dialog->fApplyDisplayProfileToPreviews24);
  EXPECT_FALSE(dialog->fIsSaving);
  EXPECT_FALSE(dialog->fIgnoreConversionTransform);
  // Required before the next line, which reads the timer's period through this pointer.
  ASSERT_NE(dialog->fDragAndDropRefreshTimer, nullptr);
  EXPECT_EQ(dialog->fDragAndDropRefreshTimer->fPeriod, 400);
  // The list must point back at the very window that hosts it, so the addresses are compared.
  EXPECT_EQ(dialog->FileListBox()->fOwner, dialog.get());
}

TEST_F(WindowLayout, OpenedTheWindowPaintsTheClassicColoursAndTheDropAreaIsInView) {
  const fw::Color back = RunningApp().GetCustomBackColor();
  // Fixes the colour itself; the pixel checks below only compare the window with whatever the
  // application returned.
  EXPECT_EQ(back, fw::RGB(231, 231, 231));
  // Both points lie on bare background: (5, 740) is below and left of the bottom row, and (445,
  // 600) is between the list's right edge at 23 + 380 = 403 and the tools at 463.
  EXPECT_EQ(fw::testing::PixelAt(*dialog, 5, 740), back);
  EXPECT_EQ(fw::testing::PixelAt(*dialog, 445, 600), back);
  // The colour is optional, so a label with none set fails here even if it would happen to be
  // painted black.
  for (const fw::Label* label : {dialog->PromptText(), dialog->ImageName(), dialog->FullName(), dialog->ScalingLabel(),
                                 dialog->ProgressLabel(), dialog->ListLabel()})
    EXPECT_EQ(label->TextColor(), std::optional<fw::Color>(RunningApp().GetCustomTextColor())) << label->Name();
  EXPECT_EQ(RunningApp().GetCustomTextColor(), fw::RGB(0, 0, 0));
  // The drop area of the empty list covers the canvas's place, in view.
  EXPECT_EQ(Frame(dialog->EmptyRect()), (fw::Rect{551, 131, 667, 500}));
  // A point near the middle of the drop area, whose centre is about (884, 381), so this reads the
  // fill.
  EXPECT_EQ(fw::testing::PixelAt(*dialog, 880, 380), fw::RGB(255, 255, 255));
  // x = 551 is the area's first column, so this reads its border.
  EXPECT_EQ(fw::testing::PixelAt(*dialog, 551, 380), fw::RGB(0, 0, 0));
  // Requires only that the picture can be taken and written; its pixels are not compared with a
  // stored one.
  EXPECT_TRUE(fw::testing::GrabToPNG(*dialog, world().Folder() + "/softproof-window.png"));
}

// The window's own texts, looked up under the window's keys.
class WindowTexts : public WindowLayout {
 protected:
  test_world::Options WorldOptions() const override {
    // Starts from the base fixture's options, so the screen, the driven clock and the running
    // application stay the same and only the translations differ.
    test_world::Options options = WindowLayout::WorldOptions();
    options.translations = true;
    return options;
  }
};

TEST_F(WindowTexts, TheDevicePreviewTitleIsKeptUnderItsKeyAndNotShown) {
  EXPECT_EQ(SoftProofDialog::kTitleDevicePreview(), "Device Preview");
  EXPECT_NE(dialog->Title(), SoftProofDialog::kTitleDevicePreview());
  // Set after the English text has been read once, so the French result below shows that the text
  // is looked up at each call and not kept from the first.
  world().UseTranslations("fr", {{"SoftProofDialog.kTitleDevicePreview", "Apercu de l'appareil"}});
  EXPECT_EQ(SoftProofDialog::kTitleDevicePreview(), "Apercu de l'appareil");
  // Naming the language must give the same text as the call without one.
  EXPECT_EQ(SoftProofDialog::kTitleDevicePreview("fr"), "Apercu de l'appareil");
}

}  // namespace
