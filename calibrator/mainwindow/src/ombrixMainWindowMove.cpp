// The main window's moves: the checks that may stop a move at a sheet, the
// move itself, the slide of the two stages and the step operations.
//
// A slide's two operations carry the index in stack of the stage they move.
// The window keeps the two operations of the slide under way and passes
// over events of any other, so that a slide it has finished early (a new
// move asked for mid-slide) cannot move a stage again.

#include <cmath>

#include "customsettings/modalAmbientMeasurement.h"
#include "displaysetup/modalResetKelvin.h"
#include "globals/Globals.h"
#include "mainwindow/MainWindowShell.h"
#include "mainwindow/TavrelUI_Strings.h"
#include "mainwindow/ombrixMainWindow.h"
#include "prefs/XmlPreferences.h"
#include "stages/modals.h"
#include "toolkit/tavrel_ui.h"
#include "viewprofile/modalSaveTavrelTune.h"

namespace {

// These names travel with the two operations of a slide; completeOperation reads them to tell the
// leaving stage from the arriving one.
constexpr const char* kSlideOld = "slideOldStage";
constexpr const char* kSlideNew = "slideNewStage";
constexpr int64_t kProjector = 2;
constexpr int64_t kRoomLightMeasured = 1;
constexpr int64_t kRoomLightFromMeter = 3;

// Before the preferences exist the slide stays enabled; only a stored value of exactly 1 turns it
// off.
bool SlideDisabled() {
  return Globals::gNewPrefs && Globals::gNewPrefs->GetValueInteger("ombrixDisableMainSlide") == 1;
}

}  // namespace

// Runs the checks that fit the kind of stage being left, and returns without a move when one of
// them stops it. Otherwise it ends any slide under way, makes S the current stage and starts the
// slide. A null S or the current stage itself changes nothing.
void ombrixMainWindow::SetcurrentStage(Stage* S) {
  Stage* O = mcurrentStage;
  if (!S || S == O) return;

  // Checks before the move; the first case that fits applies.
  if (dynamic_cast<stageCalibrationSettings*>(O) && dynamic_cast<stageCalibrating*>(S)) {
    MainWindowShell& shell = RunningShell();
    if (!shell.SensorIsSelected(true, false, 0) || !shell.SensorSupportsMonitor()) return;
    const plugins::Lumtra& display = Globals::gGamma;
    if (display.GetMonitorType() == kProjector) shell.DoShowProjectorCalibrationInstructions();
    // At most one sheet opens per attempt. A move that needs both the Kelvin and the ambient sheet
    // stops here first, and gets to the ambient check only on a later attempt with
    // bypassKelvinReset set.
    if (!bypassKelvinReset && display.Get(plugins::LumtraProperty::mHasKelvinPresets) == 1) {
      modalKelvinReset = showSheet(std::make_unique<modalResetKelvin>(), &ombrixMainWindow::kelvinResetAction,
                                   &ombrixMainWindow::kelvinResetHidden);
      return;
    }
    if (!bypassAmbientMeasurement) {
      const int64_t roomLight = display.Get(plugins::LumtraProperty::mAmbientLight);
      if (roomLight == kRoomLightMeasured) {
        showAmbientSheet();
        return;
      }
      if (roomLight == kRoomLightFromMeter) {
        // The value 3 is written back as 1 before the sheet opens, so the display then counts as
        // measured.
        display.Set(plugins::LumtraProperty::mAmbientLight, kRoomLightMeasured);
        showAmbientSheet();
        return;
      }
    }
  } else if (dynamic_cast<stageViewProfile*>(O)) {
    // The target is noted before anything can stop the move, because S is known only inside this
    // call and both early returns below leave the move to be taken up later.
    afterModalMoveTo = S;
    // Runs before the check for unsaved changes, so the other displays are asked to close even
    // when the save sheet then stops the move.
    const bool othersClosed = unproofOtherDisplays();
    if (static_cast<stageViewProfile*>(O)->isDirty() && !bypassSaveTune) {
      modalTuneSave = showSheet(std::make_unique<modalSaveTavrelTune>(), &ombrixMainWindow::saveTuneAction,
                                &ombrixMainWindow::saveTuneHidden);
      return;
    }
    if (!othersClosed) {
      // Marks that the move waits for the other displays and not for a sheet; the target is in
      // afterModalMoveTo.
      proofMovePending = true;
      return;
    }
  } else if (dynamic_cast<stageSaveProfile*>(O) && !dynamic_cast<stageViewProfile*>(S) && !bypassLUTsReset) {
    afterModalMoveTo = S;
    modalResetLUTs = showSheet(std::make_unique<modalLUTsReset>(), &ombrixMainWindow::resetLUTsAction,
                               &ombrixMainWindow::resetLUTsHidden);
    return;
  }

  // A slide still under way ends here, before this move changes anything.
  finishSlide();

  // A bypass holds for one move that goes through. The stopped attempts above return before this
  // point and so keep the flags.
  bypassKelvinReset = false;
  bypassAmbientMeasurement = false;
  bypassLUTsReset = false;
  // What a stopped move was heading for is done with once a move goes through.
  proofMovePending = false;
  afterModalMoveTo = nullptr;
  mcurrentStage = S;

  const int j = indexOf(S);
  breadcrumb_->LockUpdate = true;
  breadcrumb_->SetSelectedItem(breadcrumb_->ItemAt(j));
  breadcrumb_->LockUpdate = false;

  // The first stage has nothing to slide against, so it is put in its final place at once. Later
  // stages get their left edge from the slide.
  if (!O) S->SetLeft(kStageLeft);
  S->SetTop(kStageTop);
  S->SetWidth(kStageWidth);
  S->SetHeight(kStageHeight);

  if (auto* calibrating = dynamic_cast<stageCalibrating*>(S)) calibrating->data = data;

  // Made on the first move and kept for the later ones. Both handlers hold this window's pointer,
  // so the animator must not outlive the window.
  if (!animator) {
    animator = std::make_unique<graffiti::GraffitiAnimator>();
    animator->SetAnimationProgressHandler([this](graffiti::GraffitiAnimator& a, const graffiti::AnimatorOperation& op,
                                                 double percent,
                                                 double value) { slideProgress(a, op, percent, value); });
    animator->SetAnimationCompleteHandler(
        [this](graffiti::GraffitiAnimator& a, const graffiti::AnimatorOperation& op) { slideComplete(a, op); });
  }

  if (!O) {
    S->SetVisible(true);
    return;
  }

  // Both buttons stay off during the slide; completeOperation turns back on those that fit the
  // stage reached.
  nextButton_->SetEnabled(false);
  backButton_->SetEnabled(false);

  const int i = indexOf(O);
  double oldStart = O->Left(), oldEnd = 0, newStart = 0;
  // Forward moves go left, backward moves go right. In a window 1000 wide, going from index 1 to 2
  // starts the new stage at 1000 and sends the old one to minus its own width; going from 2 to 1
  // starts the new one at minus its width and sends the old one to 1000.
  if (i < j) {
    S->SetLeft(Width());
    oldEnd = -O->Width();
    newStart = Width();
  } else {
    oldEnd = Width();
    newStart = -S->Width();
  }

  // The calibrating stage hears that it is shown before the slide starts; completeOperation leaves
  // it out, so it is not told twice.
  if (auto* calibrating = dynamic_cast<stageCalibrating*>(S)) calibrating->RaiseShown();

  int64_t length = TavrelUI::GetAnimationLength(kSlideMilliseconds);
  // With the slide turned off the two operations are still queued, with length 0, so a move has
  // just one path to its completion.
  if (SlideDisabled()) length = 0;

  slideOld_ = graffiti::NewOperation(kSlideOld, oldStart, oldEnd, length, graffiti::Easings::easeCubicOut);
  slideOld_->SetTag(fw::Variant(int64_t{i}));
  slideNew_ = graffiti::NewOperation(kSlideNew, newStart, kStageLeft, length, graffiti::Easings::easeCubicOut);
  slideNew_->SetTag(fw::Variant(int64_t{j}));
  // Cleared before Play, because slideComplete takes an operation only while its flag is false.
  slideOldDone_ = slideNewDone_ = false;
  animator->AddAnimation(slideOld_);
  animator->AddAnimation(slideNew_);
  animator->Play();

  S->SetVisible(true);
}

void ombrixMainWindow::showAmbientSheet() {
  modalAmbient = showSheet(std::make_unique<modalAmbientMeasurement>(), &ombrixMainWindow::ambientAction, nullptr);
}

// Gives null for a tag that is no integer or lies outside stack, as well as for an empty place in
// it, so callers test the result.
ombrixMainWindow::Stage* ombrixMainWindow::stageOfTag(const graffiti::AnimatorOperation& operation) const {
  const fw::Variant& tag = operation->Tag();
  if (tag.GetType() != fw::Variant::Type::Integer) return nullptr;
  const int64_t index = tag.IntegerValue();
  return index >= 0 && index < static_cast<int64_t>(stack.size()) ? stack[index] : nullptr;
}

void ombrixMainWindow::slideProgress(graffiti::GraffitiAnimator&, const graffiti::AnimatorOperation& operation, double,
                                     double value) {
  if (operation != slideOld_ && operation != slideNew_) return;
  if (Stage* stage = stageOfTag(operation)) stage->SetLeft(static_cast<int>(std::trunc(value)));
}

void ombrixMainWindow::slideComplete(graffiti::GraffitiAnimator&, const graffiti::AnimatorOperation& operation) {
  if (operation == slideOld_ && !slideOldDone_) {
    slideOldDone_ = true;
  } else if (operation == slideNew_ && !slideNewDone_) {
    slideNewDone_ = true;
  } else {
    return;
  }
  // A copy, since the next line clears the members and the reference passed in might be one of
  // them.
  const graffiti::AnimatorOperation finished = operation;
  if (slideOldDone_ && slideNewDone_) slideOld_ = slideNew_ = nullptr;
  completeOperation(finished);
}

// Must run while mcurrentStage is still the target of the slide being ended, because
// completeOperation sets the buttons and raises the events by it. Before the first move both
// operations are null, and it returns without touching the animator, which does not exist yet.
void ombrixMainWindow::finishSlide() {
  if (!slideOld_ && !slideNew_) return;
  const graffiti::AnimatorOperation ops[] = {slideOld_, slideNew_};
  const bool done[] = {slideOldDone_, slideNewDone_};
  // Cleared before Cancel, so that any event the cancelling sets off no longer matches and is
  // passed over.
  slideOld_ = slideNew_ = nullptr;
  for (const auto& op : ops) animator->Cancel(op);
  // Both stages reach their end positions before the first completion runs, so a handler of the
  // shown or hidden event finds neither halfway. An operation that has already completed is
  // skipped in both loops.
  for (int n = 0; n < 2; ++n)
    if (!done[n])
      if (Stage* stage = stageOfTag(ops[n])) stage->SetLeft(static_cast<int>(std::trunc(ops[n]->ValueEnd())));
  for (int n = 0; n < 2; ++n)
    if (!done[n]) completeOperation(ops[n]);
}

// Runs once for each of the two operations, so the button settings must give the same result when
// repeated. The shown and hidden events depend on the operation's tag and name and come once.
void ombrixMainWindow::completeOperation(const graffiti::AnimatorOperation& operation) {
  const int k = indexOf(mcurrentStage);
  const int last = static_cast<int>(stack.size()) - 1;
  if (k > 0) backButton_->SetEnabled(true);
  // The save stage is ruled out here and tested again before the last index, so it never gets the
  // Quit text, even as the last stage. With seven stages, index 6 shows Quit unless it is the save
  // stage.
  if (k < last && mcurrentStage != saveStage) {
    nextButton_->SetEnabled(true);
    nextButton_->SetText(TavrelUI::Strings::Common::NextText());
  } else if (mcurrentStage == saveStage) {
    nextButton_->SetEnabled(false);
    nextButton_->SetText(TavrelUI::Strings::Common::NextText());
    bypassLUTsReset = false;
  } else if (k == last) {
    nextButton_->SetEnabled(true);
    nextButton_->SetText(TavrelUI::Strings::Common::QuitText());
  }

  if (k >= 0 && k <= breadcrumb_->LastItemIndex()) breadcrumb_->SetSelectedItem(breadcrumb_->ItemAt(k));

  Stage* tagged = stageOfTag(operation);
  if (tagged && tagged == mcurrentStage && !dynamic_cast<stageCalibrating*>(tagged)) {
    tagged->RaiseShown();
  } else if (tagged && operation->Name() == kSlideOld) {
    tagged->RaiseHidden();
  }

  // Tied to the arriving operation, otherwise the other displays would be proofed twice in one
  // slide.
  if (mcurrentStage == viewProfileStage && operation->Name() == kSlideNew) proofOtherDisplays();
}

void ombrixMainWindow::stepTo(int64_t index) {
  if (index < 0 || index >= static_cast<int64_t>(stack.size())) return;
  Stage* stage = stack[index];
  if (!stage) return;
  SetcurrentStage(stage);
  breadcrumb_->LockUpdate = true;
  breadcrumb_->SetSelectedItem(breadcrumb_->ItemAt(static_cast<int>(index)));
  breadcrumb_->LockUpdate = false;
}

void ombrixMainWindow::stepForward() {
  const int k = indexOf(mcurrentStage);
  if (k >= 0 && k < static_cast<int>(stack.size()) - 1) stepTo(k + 1);
}

void ombrixMainWindow::stepBack() {
  const int k = indexOf(mcurrentStage);
  // Also covers a current stage that is not in stack, whose index is below zero.
  if (k <= 0 || k > static_cast<int>(stack.size()) - 1) return;
  Stage* previous = stack[k - 1];
  if (!previous) return;
  int target = k - 1;
  // The calibrating stage is stepped over: from index 4 with calibrating at 3, the target is 2.
  // Leaving the profile view goes back three places, from 6 to 3. A target below zero is turned
  // away by stepTo.
  if (dynamic_cast<stageCalibrating*>(previous)) {
    target = k - 2;
  } else if (dynamic_cast<stageViewProfile*>(mcurrentStage)) {
    target = k - 3;
  }
  stepTo(target);
}
