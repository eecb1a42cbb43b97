// The soft-proof window's shortcuts, wheel and tools: keys and wheel steer
// the canvas, the tool buttons and the keys held down (through the key
// watcher on the driven clock) choose what the canvas's mouse does.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "SoftProofWorld.h"
#include "fw/cursor.h"
#include "fw/format.h"
#include "fw/thread.h"
#include "image/large_picture.h"

namespace {

// The visible part of the image, in image pixels. Equality compares all four members, so one
// EXPECT_EQ checks position and size together.
struct Crop {
  int64_t x, y, w, h;
  friend bool operator==(const Crop&, const Crop&) = default;
};

// GoogleTest finds this by argument-dependent lookup and prints a failed crop as "x,y,w,h" instead
// of raw bytes.
std::ostream& operator<<(std::ostream& os, const Crop& c) {
  return os << c.x << "," << c.y << "," << c.w << "," << c.h;
}

// Shared fixture. The aliases KeysAndTools, ToolState and ProofOptions all name this one class, so
// each suite starts from the same SetUp and differs only in its test names.
class ProofView : public softproof_testing::SoftProofWorldTest {
 protected:
  // The base SetUp has to come first, since everything after it works on dialog. A fatal failure
  // in the ASSERT makes GoogleTest skip the test body.
  void SetUp() override {
    SoftProofWorldTest::SetUp();
    ASSERT_TRUE(dialog->DoSetupInitialScaling(1600, 800, false));
    canvas().SetVisible(true);
    dialog->EmptyRect()->SetVisible(false);  // the drop area of an empty list lies over the canvas
    fw::testing::ProcessEvents();
  }
  SoftProofCanvas& canvas() { return *dialog->OurSoftProofCanvas(); }
  // The image controls in view, as after loading an image.
  void ShowOptions() {
    // ShowImageControls looks only at ImageName to decide whether there is anything to do. Hiding
    // first forces a real change, so the whole group ends up visible even if single controls had
    // been hidden before.
    dialog->ShowImageControls(false);
    dialog->ShowImageControls(true);
    fw::testing::ProcessEvents();
  }
  // Writes the four fields directly, so a test can start from a crop without going through zooming
  // or panning.
  void SetCrop(Crop c) {
    dialog->fSX = c.x;
    dialog->fSY = c.y;
    dialog->fSW = c.w;
    dialog->fSH = c.h;
  }
  Crop crop() const { return {dialog->fSX, dialog->fSY, dialog->fSW, dialog->fSH}; }
  // A running total that is not reset between key presses; compare two readings to count the beeps
  // of one action.
  int beeps() { return world().app().beeps; }
  // The canvas's centre in window coordinates.
  int cx() { return canvas().Left() + canvas().Width() / 2; }
  int cy() { return canvas().Top() + canvas().Height() / 2; }
  // Lets the timers come due for ms milliseconds, then handles the events that are waiting. A key
  // state has to be set before the call to be seen during it.
  static void RunFor(int64_t ms) {
    fw::Thread::Sleep(ms);
    fw::testing::ProcessEvents();
  }
};

using KeysAndTools = ProofView;
using ToolState = ProofView;

// Table-driven: each row sets a crop, presses one key and compares the resulting crop and the
// number of beeps. Upper and lower case, and the shifted and unshifted forms of a key, are
// expected to act alike.
TEST_F(KeysAndTools, ShortcutsMoveZoomAndResetTheCrop) {
  struct Case {
    std::string key;
    Crop start, expected;
    int beeps;
  };
  // Both crops have the image's 2:1 shape. mid leaves at least 100 pixels free on every side, so a
  // small move or zoom from it meets no edge.
  const Crop mid{100, 100, 800, 400}, best{0, 0, 1600, 800};
  const Crop fit{dialog->fSavedSX, dialog->fSavedSY, dialog->fSavedSW, dialog->fSavedSH};
  // A zoom step changes the width by 20 and the height by 10 and keeps the centre: "+" takes
  // 1600x800 to 1580x790 and moves the origin by 10 and 5; "_" takes 800x400 to 820x410 and moves
  // it back from 100,100 to 90,95. A pan step is 2 pixels. In the row with x = 800 the crop
  // already ends at 800 + 800 = 1600, the image width, so "j" beeps and moves nothing.
  const std::vector<Case> cases = {
      {"+", best, {10, 5, 1580, 790}, 0},  // 20 image pixels narrower
      {"=", best, {10, 5, 1580, 790}, 0},
      {"-", best, best, 0},                // at the best fit already: silent
      {"_", mid, {90, 95, 820, 410}, 0},
      {"j", mid, {102, 100, 800, 400}, 0},
      {"J", mid, {102, 100, 800, 400}, 0},
      {"l", mid, {98, 100, 800, 400}, 0},
      {"i", mid, {100, 102, 800, 400}, 0},
      {"k", mid, {100, 98, 800, 400}, 0},
      {"j", {800, 100, 800, 400}, {800, 100, 800, 400}, 1},  // at the right edge
      {"r", mid, fit, 0},
      {"f", mid, mid, 1},  // no image to show full screen
  };
  for (const Case& c : cases) {
    SetCrop(c.start);
    // Put back for each row so that a zoom in one row cannot influence the next.
    dialog->fSZoomScale = 1.0;
    const int before = beeps();
    fw::testing::PressKey(*dialog, c.key);
    EXPECT_EQ(crop(), c.expected) << "key " << c.key;
    EXPECT_EQ(beeps() - before, c.beeps) << "key " << c.key;
  }
  // The shortcut toggles something shown in the title: the first press must change the text, the
  // second must restore it exactly. Only the difference is checked, not the wording.
  const std::string title = dialog->Title();
  fw::testing::PressKey(*dialog, "d");
  EXPECT_NE(dialog->Title(), title);
  fw::testing::PressKey(*dialog, "D");
  EXPECT_EQ(dialog->Title(), title);
}

// The wheel is checked against a direct ScaleWindow call, so the two paths have to give the same
// crop.
TEST_F(KeysAndTools, TheWheelZoomsByItsStepsOverTheCanvasOnly) {
  const Crop mid{100, 100, 800, 400};
  SetCrop(mid);
  dialog->fSZoomScale = 1.0;
  // Three steps out at once: 3 x 20 = 60 wider and 3 x 10 = 30 taller, with the origin moved back
  // by half of each, from 100,100 to 70,85.
  canvas().ScaleWindow(-3);
  const Crop threeOut = crop();
  ASSERT_EQ(threeOut, (Crop{70, 85, 860, 430}));

  SetCrop(mid);
  // The sign flips on the way: a vertical delta of +3 has the effect of ScaleWindow(-3).
  fw::testing::Scroll(*dialog, cx(), cy(), 0, 3);
  EXPECT_EQ(crop(), threeOut);
  SetCrop(mid);
  fw::testing::Scroll(*dialog, cx(), cy(), 3, 0);  // horizontal: not handled
  EXPECT_EQ(crop(), mid);
  fw::testing::Scroll(*dialog, canvas().Left() - 20, cy(), 0, 3);  // beside the canvas
  EXPECT_EQ(crop(), mid);
  // The right and bottom borders count as inside: Left + Width is still in the canvas, one pixel
  // further is not.
  EXPECT_TRUE(dialog->InCanvas(canvas().Left() + canvas().Width(), canvas().Top() + canvas().Height()));
  EXPECT_FALSE(dialog->InCanvas(canvas().Left() + canvas().Width() + 1, cy()));
}

TEST_F(KeysAndTools, PlusRepaintsTheImageAndTheScaleLabelAndThePopUpsSteerTheView) {
  // The same size as the one given to SetUp, so the crop set up there also fits this picture.
  auto picture = std::make_shared<image::LargePicture>(1600, 800);
  dialog->fOriginalImageMBS = picture;
  // Paints once before the key press, which clears the dirty mark and fills in the scale label.
  // Without this baseline the later label comparison would have nothing to start from.
  canvas().SetDirty(true);
  canvas().Refresh(true);
  fw::testing::ProcessEvents();
  const std::string fit = dialog->ScaleFactorLabel()->Text();
  ASSERT_FALSE(canvas().IsDirty());
  fw::testing::PressKey(*dialog, "+");
  fw::testing::ProcessEvents();
  EXPECT_EQ(dialog->fSW, 1580);
  EXPECT_FALSE(canvas().IsDirty());
  // The factor is canvas pixels per image pixel, taken from the new crop width; a canvas 790 wide
  // would give 790 / 1580 = 0.5. It shows that the paint used the zoomed crop, which the cleared
  // dirty mark alone would not.
  EXPECT_DOUBLE_EQ(canvas().fScaleFactorX, static_cast<double>(canvas().Width()) / 1580);
  EXPECT_EQ(dialog->ScaleFactorLabel()->Text(), fw::Format(100.0 * canvas().Width() / 1580, "###.0") + "%");
  EXPECT_NE(dialog->ScaleFactorLabel()->Text(), fit);

  // The crop is still 1580 wide from the "+" press, so a preset that does nothing can be told from
  // one that changes the view.
  dialog->PresetPopup()->SetListIndex(3);  // "3:1": nothing
  EXPECT_EQ(dialog->fSW, 1580);
  dialog->PresetPopup()->SetListIndex(0);  // "Full"
  EXPECT_EQ(dialog->fSW, dialog->fSavedSW);
  dialog->SampleSizePopup()->SetListIndex(6);
  EXPECT_EQ(dialog->fSampleSizeIndex, 6);
}

// Tells the chosen tool from the one in effect. fIsMagnifierTool keeps the choice, while
// IsMagnifierTool() and isHandTool() answer for the moment and change while Space is held over the
// canvas. fMagnifyMode is 0 for zooming in and 1 for zooming out.
TEST_F(ToolState, SpaceLendsTheHandOverTheCanvasAndShiftZoomsOut) {
  EXPECT_TRUE(dialog->IsMagnifierTool());
  EXPECT_TRUE(dialog->IsMagnifyLarge());
  EXPECT_FALSE(dialog->isHandTool());
  fw::ScriptedServices& keys = world().Services();
  dialog->ShiftTimer()->SetEnabled(true);

  keys.keysDown = {proofcore::ShiftKeyTimer::kSpaceBarKeyCode};
  RunFor(250);  // the pointer is not over the canvas: no hand
  EXPECT_FALSE(dialog->isHandTool());
  // Space is let go and time passes before the pointer moves, so the hand seen later comes from a
  // new press over the canvas.
  keys.keysDown.clear();
  RunFor(250);

  // Starts in the window's corner and then moves to the centre, so that the pointer really enters
  // the canvas.
  fw::testing::MoveMouse(*dialog, 5, 5);
  fw::testing::MoveMouse(*dialog, cx(), cy());
  fw::testing::ProcessEvents();
  ASSERT_TRUE(canvas().HasCursor());
  keys.keysDown = {proofcore::ShiftKeyTimer::kSpaceBarKeyCode};
  RunFor(250);
  EXPECT_TRUE(dialog->isHandTool());
  EXPECT_FALSE(dialog->IsMagnifierTool());
  // The choice itself is untouched, which is how the magnifier can come back when Space is
  // released.
  EXPECT_TRUE(dialog->fIsMagnifierTool);
  EXPECT_EQ(canvas().Cursor(), fw::MouseCursor::OpenHand);
  EXPECT_EQ(canvas().fDragKind, 0);
  keys.modifiers.shift = true;  // Shift under the lent hand changes nothing
  RunFor(250);
  EXPECT_EQ(dialog->fMagnifyMode, 0);
  keys.keysDown.clear();
  RunFor(250);  // released: the magnifier, zooming in although Shift is held
  EXPECT_TRUE(dialog->IsMagnifierTool());
  EXPECT_EQ(dialog->fMagnifyMode, 0);
  EXPECT_EQ(canvas().Cursor(), fw::MouseCursor::MagnifierPlus);
  // A Shift that was already down when the hand was given back does not count. It has to be seen
  // up for a while and then down again before the mode turns to 1, hence the two separate runs.
  keys.modifiers.shift = false;
  RunFor(250);
  keys.modifiers.shift = true;
  RunFor(250);
  EXPECT_EQ(dialog->fMagnifyMode, 1);
  EXPECT_EQ(dialog->Cursor(), fw::MouseCursor::MagnifierMinus);
  EXPECT_EQ(canvas().Cursor(), fw::MouseCursor::MagnifierMinus);
  // Shift is still held and no time passes here: the click itself puts the mode back to 0, without
  // waiting for the key watcher.
  fw::testing::Click(*dialog->MagnifierButton());  // zooming in again at once
  EXPECT_EQ(dialog->fMagnifyMode, 0);
  EXPECT_EQ(dialog->Cursor(), fw::MouseCursor::MagnifierPlus);
}

// Choosing the hand turns the key watcher off and choosing the magnifier turns it on again; a
// button that is neither leaves both tool and watcher as they were.
TEST_F(ToolState, TheHandButtonStopsTheKeysAndABadButtonNameIsReported) {
  fw::ScriptedServices& keys = world().Services();
  fw::testing::Click(*dialog->HandButton());
  EXPECT_TRUE(dialog->isHandTool());
  EXPECT_FALSE(dialog->IsMagnifierTool());
  EXPECT_TRUE(dialog->HandButton()->fIsSelected);
  EXPECT_FALSE(dialog->MagnifierButton()->fIsSelected);
  EXPECT_EQ(dialog->Cursor(), fw::MouseCursor::OpenHand);
  EXPECT_FALSE(dialog->ShiftTimer()->Enabled());
  // With the timer off, a held Shift must go unnoticed however long it lasts, so neither mode nor
  // cursor may change.
  keys.modifiers.shift = true;
  RunFor(450);
  EXPECT_EQ(dialog->fMagnifyMode, 0);
  EXPECT_EQ(dialog->Cursor(), fw::MouseCursor::OpenHand);
  // Released before the magnifier is chosen, so the restarted watcher does not find it down.
  keys.modifiers.shift = false;

  fw::testing::Click(*dialog->MagnifierButton());
  EXPECT_TRUE(dialog->ShiftTimer()->Enabled());
  // Emptied so that the count of 1 below covers this one call only.
  keys.ClearTranscript();
  dialog->UpdateToolCluster(*dialog->FullScreenB());
  ASSERT_EQ(keys.Transcript().size(), 1u);
  EXPECT_EQ(keys.Transcript()[0].kind, "message");
  EXPECT_EQ(keys.Transcript()[0].text, "Unknown tool button name...!");
  EXPECT_TRUE(dialog->fIsMagnifierTool);
  EXPECT_TRUE(dialog->ShiftTimer()->Enabled());

  // A button's name decides whatever its letter case.
  fw::BevelButton& hand = dialog->Add<fw::BevelButton>("handbutton", -100, -100, 32, 32);
  // These stand-alone buttons are placed at -100,-100, out of view, and are passed to
  // UpdateToolCluster directly instead of being clicked.
  fw::BevelButton& magnifier = dialog->Add<fw::BevelButton>("MAGNIFIERBUTTON", -100, -100, 32, 32);
  keys.ClearTranscript();
  dialog->UpdateToolCluster(hand);
  EXPECT_TRUE(dialog->fIsHandTool);
  EXPECT_FALSE(dialog->fIsMagnifierTool);
  EXPECT_FALSE(dialog->ShiftTimer()->Enabled());
  dialog->UpdateToolCluster(magnifier);
  EXPECT_TRUE(dialog->fIsMagnifierTool);
  EXPECT_FALSE(dialog->fIsHandTool);
  EXPECT_TRUE(dialog->ShiftTimer()->Enabled());
  // An empty transcript proves that both spellings were recognised, as an unknown name would have
  // left a message.
  EXPECT_EQ(keys.Transcript().size(), 0u);
}

TEST_F(ToolState, TheToolButtonsKeepTheirIconsWhicheverToolIsChosen) {
  ZivoToolButton& magnifier = *dialog->MagnifierButton();
  ZivoToolButton& hand = *dialog->HandButton();
  // Checks both buttons every time, because choosing one also changes the selection state of the
  // other. The text passed in tells which moment failed.
  const auto both = [&](const char* when) {
    EXPECT_FALSE(magnifier.Icon().IsNil()) << "magnifier " << when;
    EXPECT_FALSE(hand.Icon().IsNil()) << "hand " << when;
  };
  both("opened");  // the opening selects the magnifier
  fw::testing::Click(hand);
  both("with the hand chosen");
  fw::testing::Click(magnifier);
  both("with the magnifier chosen again");
}

TEST_F(ToolState, TheCanvasIsRepaintedOnlyWhenItsVisibilityChanges) {
  dialog->fOriginalImageMBS = std::make_shared<image::LargePicture>(1600, 800);
  // The dirty mark serves as a probe: painting clears it, so if it is still set after the events
  // ran, no repaint took place.
  canvas().SetDirty(true);
  dialog->SetPreviewVisibility(true, true);  // already visible: nothing
  fw::testing::ProcessEvents();
  EXPECT_TRUE(canvas().IsDirty());
  // Hiding first makes the next call a real change of visibility, and the mark set above is then
  // expected to be cleared.
  dialog->SetPreviewVisibility(false, true);
  EXPECT_FALSE(canvas().Visible());
  dialog->SetPreviewVisibility(true, true);  // the window repaints the canvas's area
  fw::testing::ProcessEvents();
  EXPECT_TRUE(canvas().Visible());
  EXPECT_FALSE(canvas().IsDirty());
}

TEST_F(ToolState, TheImageControlsShowAndHideAsOneGroup) {
  const std::vector<fw::Control*> group = {
      dialog->ImageName(), dialog->ProfilesLabel(), dialog->ProfilesPopup(), dialog->IntentLabel(),
      dialog->IntentPopup(), dialog->ProofingIntentLabel(), dialog->ProofingIntentPopup(), dialog->BlackPointLabel(),
      dialog->BlackPointBox(), dialog->SimulatePaperColorLabel(), dialog->SimulatePaperColorBox(),
      dialog->SimulateBlackInkLabel(), dialog->SimulateBlackInkBox(), dialog->PreviewLabel(), dialog->PreviewBox(),
      dialog->GamutWarningLabel(), dialog->GamutWarningBox(), dialog->TypeFilterLabel(), dialog->TypeFilterPopup(),
      dialog->NameFilterLabel(), dialog->NameFilterField(), dialog->CreatorFilterLabel(),
      dialog->CreatorFilterPopup(), dialog->DomainFilterLabel(), dialog->DomainFilterPopup(),
      dialog->ScalingLabel(), dialog->ScaleFactorLabel()};
  // Guards the list itself: a control dropped from it by accident would otherwise go unchecked
  // without notice.
  ASSERT_EQ(group.size(), 27u);
  // Goes through hiding and showing twice, so the group must also follow when it is switched back
  // and forth.
  for (bool show : {false, true, false, true}) {
    dialog->ShowImageControls(show);
    for (fw::Control* c : group) EXPECT_EQ(c->Visible(), show) << c->Name();
  }
  // ImageName is still visible here, so the call that follows sees nothing to do and leaves this
  // popup hidden.
  dialog->IntentPopup()->SetVisible(false);
  dialog->ShowImageControls(true);  // judged by ImageName alone
  EXPECT_FALSE(dialog->IntentPopup()->Visible());
  // Hiding the magnifier must not take the image controls with it.
  dialog->ShowMagnifier(false);
  EXPECT_TRUE(dialog->ImageName()->Visible());
}

}  // namespace

namespace {

using ProofOptions = ProofView;

// The rendering intent is the one option here that marks both transforms; the proofing options
// mark the soft-proof transform alone. The preview marks neither, yet the canvas still has to be
// painted again.
TEST_F(ProofOptions, EachOptionMarksTheTransformsItAffectsAndRepaints) {
  ShowOptions();
  struct Case {
    const char* what;
    std::function<void()> change;
    // The expected dirty marks of the two transforms after the change.
    bool softproof, normal;
  };
  const std::vector<Case> cases = {
      {"rendering intent", [&] { dialog->IntentPopup()->SetListIndex(1); }, true, true},
      {"proofing intent", [&] { dialog->ProofingIntentPopup()->SetListIndex(0); }, true, false},
      {"black point", [&] { fw::testing::Click(*dialog->BlackPointBox()); }, true, false},
      {"gamut warning", [&] { fw::testing::Click(*dialog->GamutWarningBox()); }, true, false},
      {"preview", [&] { fw::testing::Click(*dialog->PreviewBox()); }, false, false},
      {"black point label", [&] { fw::testing::Click(*dialog->BlackPointLabel()); }, true, false},
      {"preview label", [&] { fw::testing::Click(*dialog->PreviewLabel()); }, false, false},
  };
  for (const Case& c : cases) {
    // (the preview disables the printer options while no printer is chosen)
    for (fw::Control* o : std::initializer_list<fw::Control*>{dialog->IntentPopup(), dialog->ProofingIntentPopup(),
                                                              dialog->BlackPointBox(), dialog->BlackPointLabel(),
                                                              dialog->GamutWarningBox(), dialog->PreviewBox()})
      o->SetEnabled(true);
    // Cleared for each row, so a mark found afterwards comes from that row's change and not from
    // an earlier one.
    dialog->fTransformSoftproofDirty = dialog->fTransformNormalDirty = false;
    canvas().SetDirty(false);
    c.change();
    EXPECT_EQ(dialog->fTransformSoftproofDirty, c.softproof) << c.what;
    EXPECT_EQ(dialog->fTransformNormalDirty, c.normal) << c.what;
    EXPECT_TRUE(canvas().IsDirty()) << c.what;
  }
}

// Clicking a label must act like clicking its box: the value flips and the box's action runs once
// per click, not a second time for the label.
TEST_F(ProofOptions, ALabelClickTogglesItsBoxAndRunsItsActionOnce) {
  ShowOptions();
  struct Pair {
    fw::Label* label;
    fw::CheckBox* box;
    std::string action;
  };
  const std::vector<Pair> pairs = {
      {dialog->BlackPointLabel(), dialog->BlackPointBox(), "BlackPointBox_Action"},
      {dialog->PreviewLabel(), dialog->PreviewBox(), "PreviewBox_Action"},
      {dialog->GamutWarningLabel(), dialog->GamutWarningBox(), "GamutWarningBox_Action"},
  };
  for (const Pair& p : pairs) {
    // Enabled inside the loop, because clicking the preview pair can switch other controls on or
    // off before their turn comes.
    p.label->SetEnabled(true);
    p.box->SetEnabled(true);
    const bool before = p.box->Value();
    // Emptied before the two clicks, so a count of exactly 2 means one action for each.
    dialog->fHandlerCalls.clear();
    fw::testing::Click(*p.label);
    EXPECT_EQ(p.box->Value(), !before) << p.action;
    fw::testing::Click(*p.label);
    EXPECT_EQ(p.box->Value(), before) << p.action;
    EXPECT_EQ(std::count(dialog->fHandlerCalls.begin(), dialog->fHandlerCalls.end(), p.action), 2) << p.action;
  }
  // A disabled pair does not change.
  dialog->BlackPointBox()->SetEnabled(false);
  const bool before = dialog->BlackPointBox()->Value();
  // The result tells whether the name belongs to a label with a box, not whether the box changed:
  // true for the disabled pair, false for ImageName.
  EXPECT_TRUE(dialog->CaptionLabel_MouseDown("BlackPointLabel"));
  EXPECT_EQ(dialog->BlackPointBox()->Value(), before);
  EXPECT_FALSE(dialog->CaptionLabel_MouseDown("ImageName"));
}

// The controls are disabled first, so the gamut warning can only become enabled through the
// preview's action.
TEST_F(ProofOptions, ThePreviewEnablesTheGamutWarningAndThePrinterOptionsOnlyForAPrinter) {
  ShowOptions();
  for (fw::Control* c : std::initializer_list<fw::Control*>{dialog->GamutWarningBox(), dialog->GamutWarningLabel(),
                                                            dialog->IntentPopup(), dialog->BlackPointBox()})
    c->SetEnabled(false);
  dialog->PreviewBox()->SetEnabled(true);
  ASSERT_FALSE(dialog->IsPrinterProfile());  // no device chosen
  // In the second pass the gamut warning is already enabled, so it also shows that unticking the
  // preview does not disable it. The intent and black point labels were not disabled above, but
  // must be disabled along with their controls.
  for (bool on : {true, false}) {
    dialog->PreviewBox()->SetValue(on);
    EXPECT_TRUE(dialog->GamutWarningBox()->Enabled()) << on;
    EXPECT_TRUE(dialog->GamutWarningLabel()->Enabled()) << on;
    EXPECT_FALSE(dialog->IntentPopup()->Enabled()) << on;
    EXPECT_FALSE(dialog->IntentLabel()->Enabled()) << on;
    EXPECT_FALSE(dialog->BlackPointBox()->Enabled()) << on;
    EXPECT_FALSE(dialog->BlackPointLabel()->Enabled()) << on;
  }
}

}  // namespace
