// The main window's layout and its opening: the controls in creation order,
// the stage list with its breadcrumb items, the first stage and the start-up
// checklist.

#include "mainwindow/ombrixMainWindow.h"

#include <algorithm>

#include "dialogs/ShellPictures.h"
#include "displays/displays.h"
#include "fw/controls.h"
#include "fw/form.h"
#include "globals/AppServices.h"
#include "globals/Globals.h"
#include "mainwindow/MainWindowShell.h"
#include "mainwindow/TavrelUI_Strings.h"
#include "prefs/XmlPreferences.h"
#include "stages/modals.h"

namespace S = TavrelUI::Strings;

// Makes only the fixed controls and the welcome stage. The stack stays empty and no stage is
// current until Event_Opening runs.
ombrixMainWindow::ombrixMainWindow() {
  Layout();
  CreateControls();
}

void ombrixMainWindow::Layout() {
  fw::FormStep(this, __func__);
  SetKind(fw::WindowKind::Document);
  SetTitle("Tavrel X");
  SetTitleBarButtons(true, true, false, false);
  SetResizable(false);
  Globals::CentreOnScreen(*this, kWidth, kHeight, Globals::ScreenArea::kFree);
}

void ombrixMainWindow::CreateControls() {
  fw::FormStep(this, __func__);
  _CreateControls0();
}

void ombrixMainWindow::_CreateControls0() {
  fw::FormStep(this, __func__);
  breadcrumb_ = &Add<TavrelUI::OmbrixBreadcrumb>("breadcrumb", 32, 82, 1216, 38);
  breadcrumb_->onSelectionChanged = [this] { breadcrumb_SelectionChanged(); };

  helpButton_ = &Add<TavrelUI::OmbrixButtonHelp>("helpButton", 32, 710, 100, 38);
  // Shown only at the end of Event_Opening, since its address depends on the current stage.
  helpButton_->SetVisible(false);
  helpButton_->SetAllowFocus(false);
  helpButton_->SetIcon(image_help());
  helpButton_->SetText(S::Common::HelpText());
  helpButton_->SetIsPulsing(false);
  helpButton_->onPressed = [this] { helpButton_Pressed(); };

  // The right edge is 1164 + 84 = 1248, the same as the breadcrumb's (32 + 1216) and the
  // right-hand logo's (1112 + 136). Back ends at 1068 + 84 = 1152, leaving a gap of 12; move them
  // together.
  nextButton_ = &Add<TavrelUI::OmbrixButton>("nextButton", 1164, 710, 84, 38);
  nextButton_->SetType(TavrelUI::OmbrixButton::Types::RedFill);
  nextButton_->SetText(S::Common::NextText());
  nextButton_->onPressed = [this] { nextButton_Pressed(); };

  backButton_ = &Add<TavrelUI::OmbrixButton>("backButton", 1068, 710, 84, 38);
  // The first stage has none before it. startupHidden disables the button again, because the
  // closing sheet enables every control.
  backButton_->SetEnabled(false);
  backButton_->SetType(TavrelUI::OmbrixButton::Types::Outlined);
  backButton_->SetAllowFocus(true);
  backButton_->SetText(S::Common::BackText());
  backButton_->onPressed = [this] { backButton_Pressed(); };

  bottomSeparator_ = &Add<TavrelUI::OmbrixSeparator>("bottomSeparator", 0, 695, 1280, 3);
  bottomSeparator_->SetHasCustomColor(false);

  // Made at the stage area's size, which the first move gives it anyway: the
  // route tiles follow every edge of the stage, so a smaller placeholder
  // would stretch them by the difference when the stage is docked.
  stepWelcome_ = &Add<stageWelcome>("stepWelcome", kStageLeft, kStageTop, kStageWidth, kStageHeight);
  stepWelcome_->SetBackgroundColor(fw::ColorGroup(fw::ColorFromHex(0xFFFFFF)));
  stepWelcome_->SetHasBackgroundColor(false);
  stepWelcome_->SetHasShadow(true);
  stepWelcome_->SetIsDark(false);
  stepWelcome_->onSelectionChanged = [this] { stepWelcome_SelectionChanged(); };

  alertController_ = &Add<TavrelUI::OmbrixAlertController>("alertController", 0, 0, 0, 0);
  alertController_->AnimationTime = 1000;
  alertController_->Easing = 0;
  alertController_->Margin = 10;
  alertController_->ShowCountInDock = true;
  alertController_->onNotePressed = [this](TavrelUI::OmbrixAlert& note) { alertController_NotePressed(note); };
  alertController_->onNoteHidden = [this](TavrelUI::OmbrixAlert& note) { alertController_NoteHidden(note); };

  imageProductLogo_ = &Add<TavrelUI::OmbrixIcon>("imageProductLogo", 32, 26, 200, 34);
  imageProductLogo_->SetHasBackgroundColor(false);
  imageProductLogo_->onOpening = [this] { imageProductLogo_Opening(); };

  imageMorvaleen_ = &Add<TavrelUI::OmbrixIcon>("imageMorvaleen", 1112, 35, 136, 18);
  imageMorvaleen_->SetHasBackgroundColor(false);
  imageMorvaleen_->SetIcon(image_logo_morvaleen());

  topSeparator_ = &Add<TavrelUI::OmbrixSeparator>("topSeparator", 0, 82, 1280, 3);
  topSeparator_->SetVisible(false);
  topSeparator_->SetHasCustomColor(false);
}

// The observer's callback captures this window, so it must go before the window does. The handle
// is unset when proofOtherDisplays never had a second display to deal with.
ombrixMainWindow::~ombrixMainWindow() {
  if (proofDisplaysObserver_) displays::RemoveChangeObserver(proofDisplaysObserver_);
}

// Adds the breadcrumb item and the stack entry together. breadcrumb_SelectionChanged passes an
// item's index straight to stepTo, so both lists must keep the same order and length. The caller
// gets a reference; the stage itself is handed over to the window.
template <class St>
St& ombrixMainWindow::addStage(std::unique_ptr<St> stage, const std::string& name, const std::string& itemText,
                               bool itemEnabled, bool taggedItem) {
  auto item = std::make_shared<TavrelUI::OmbrixBreadcrumbItem>(itemText);
  item->SetEnabled(itemEnabled);
  // Taken before the pointer is moved away below; moving a unique_ptr leaves the object where it
  // is, so the reference still holds.
  St& added = *stage;
  // The size before push_back is the index this stage is about to get: with welcome, workflow,
  // display setup and settings already in, the calibrating stage is tagged 4.
  if (taggedItem) item->SetTag(fw::Variant(static_cast<int64_t>(stack.size())));
  breadcrumb_->AddItem(item);
  added.SetVisible(false);
  fw::EmbedWithin(std::move(stage), *this, name, 0, 0, kStageWidth, kStageHeight);
  stack.push_back(&added);
  return added;
}

// Order matters here: the flow data comes before the stages built from it, and the full stack
// before the first move and the start-up sheet.
void ombrixMainWindow::Event_Opening() {
  UpdateTitle();
  SetImageProductLogo();

  data = fw::JSONItem();
  // The welcome stage was made with the window; it too holds the flow data.
  stepWelcome_->SetData(data);

  // The welcome stage is already a control of the window, so addStage, which embeds a new one, is
  // not used. Its item and its stack entry are added by hand and must be the first, at index 0.
  auto welcome = std::make_shared<TavrelUI::OmbrixBreadcrumbItem>(S::Breadcrumb::WelcomeText());
  breadcrumb_->AddItem(welcome);
  breadcrumb_->SetSelectedItem(welcome);
  stack.push_back(stepWelcome_);

  workflowStage =
      &addStage(std::make_unique<stageWorkflow>(data), "stageWorkflow", S::Breadcrumb::WorkflowText(), true, false);
  workflowStage->onSelectionChanged = [this] { workflowSelectionChanged(); };
  displaySetupStage = &addStage(std::make_unique<stageDisplaySetup>(data), "stageDisplaySetup",
                                S::Breadcrumb::SetupText(), true, false);
  displaySetupStage->onDisplayChanged = [this] { displayChanged(); };
  // No pointer is kept, as nothing here listens to this stage; it is reached through the stack.
  addStage(std::make_unique<stageCalibrationSettings>(data), "stageCalibrationSettings", S::Breadcrumb::SettingsText(),
           true, false);
  calibrationStage = &addStage(std::make_unique<stageCalibrating>(data), "stageCalibrating",
                               S::Breadcrumb::CalibrationText(), false, true);
  calibrationStage->onCalibrationComplete = [this](stageCalibrating& stage, bool profilesSaved) {
    calibrationComplete(stage, profilesSaved);
  };
  calibrationStage->onCalibrationCanceled = [this](stageCalibrating& stage) { calibrationCanceled(stage); };
  saveStage =
      &addStage(std::make_unique<stageSaveProfile>(data), "stageSaveProfile", S::Common::SaveText(), false, true);
  saveStage->onSelectionChanged = [this](stageSaveProfile& stage, bool value) {
    saveProfileSelectionChanged(stage, value);
  };
  // The position counts: this is index 6 of 8. JumpIntoTavrelProof goes to size - 2, which is 6,
  // and calibrationComplete to the one after the save stage, 5 + 1. A stage added after this one
  // or between the two would break those moves.
  viewProfileStage =
      &addStage(std::make_unique<stageViewProfile>(data), "stageViewProfile", S::Breadcrumb::VerifyText(), true, true);
  // Must stay last, because Next on the last entry of the stack quits the program.
  addStage(std::make_unique<stageOverview>(data), "stageOverview", S::Breadcrumb::ResultsText(), true, false);

  SetcurrentStage(stack[0]);

  // Without preferences the checklist counts as wanted. It is still left out for a one-click run,
  // or when the shell has already finished opening, and then the user-guide note does not appear
  // either.
  const bool dontShowAgain = Globals::gNewPrefs && Globals::gNewPrefs->GetValueBoolean("startupDontShowAgain");
  if (dontShowAgain) {
    // With no sheet there is no Hidden event, so its handler is called directly; otherwise the
    // user-guide note would be lost along with the checklist.
    startupHidden();
  } else if (!RunningShell().IsTapwiseCalibration() && !RunningShell().HasFinishedOpen()) {
    // The leading :: picks the content class, which the member of the same name hides inside this
    // method.
    modalStartup = showSheet(std::make_unique<::modalStartup>(data), &ombrixMainWindow::startupAction,
                             &ombrixMainWindow::startupHidden);
  }

  buildMenuBar();
  nextButton_->SetFocus();
  helpButton_->SetVisible(true);
}

// Wires the content's answer to action and the end of the slide-out to hidden, which may be null
// when nothing has to follow. The sheet is handed on to ShowIn, so the returned pointer owns
// nothing; callers that keep it clear it in their handlers.
TavrelUI::OmbrixModal* ombrixMainWindow::showSheet(std::unique_ptr<TavrelUI::OmbrixModalContainer> content,
                                                   SheetAction action, void (ombrixMainWindow::*hidden)()) {
  // Read before the move below empties content. The handler is stored in the content it points to,
  // so the pointer serves as long as the handler can run.
  TavrelUI::OmbrixModalContainer* shown = content.get();
  shown->onOnAction = [this, shown, action](const fw::JSONItem& result) { (this->*action)(*shown, result); };
  auto sheet = std::make_unique<TavrelUI::OmbrixModal>(std::move(content));
  if (hidden) sheet->onHidden = [this, hidden] { (this->*hidden)(); };
  return TavrelUI::OmbrixModal::ShowIn(std::move(sheet), this);
}

// Gives -1 for a null stage as well as for one not in the stack, so a caller must test for it
// before using the result as an index. For the save stage in the full stack it gives 5.
int ombrixMainWindow::indexOf(const Stage* stage) const {
  if (!stage) return -1;
  auto found = std::find(stack.begin(), stack.end(), stage);
  return found == stack.end() ? -1 : static_cast<int>(found - stack.begin());
}
