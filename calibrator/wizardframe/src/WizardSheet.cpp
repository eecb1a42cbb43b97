/*
 * Moves the wizard between its pages and keeps the return stack, the track and the shown panel in
 * step. A page's verb settles whether the page may be left, finds the target from NextPage, the
 * stack or its argument, and hands it to ShowPage, which changes the panel and calls the new
 * page's OnSetActive. The pages are made first and embedded afterwards, when the sheet opens;
 * until then made_ owns them, while mPage only points to them. A counter of moves under way keeps
 * a second Next or Back from starting inside the first.
 */
#include "wizardframe/WizardSheet.h"

#include <map>
#include <utility>

#include "dialogs/InteractiveHelp.h"
#include "fw/events.h"
#include "fw/services.h"
#include "fw/window.h"
#include "globals/AppInterface.h"
#include "globals/Globals.h"
#include "globals/HelpPages.h"
#include "mainwindow/MainWindowShell.h"

namespace {

// The table is constructed at the first call, so a maker can be registered during static
// initialisation, whatever the order of the source files.
std::map<int64_t, WizardSheet::PageMaker>& Makers() {
  static std::map<int64_t, WizardSheet::PageMaker> makers;
  return makers;
}

void Beep() {
  if (HasRunningApp()) {
    RunningApp().DoBeep();
  } else {
    fw::Beep();
  }
}

// Each index in CreationOrder has a row here. A page added there without one would bring up the
// message of TranslateHelpIndex while the sheet opens, since FinishCreateSelf looks the file up.
constexpr std::pair<int64_t, const char*> kHelpFiles[] = {
    {0, "INF_TavrelProof.htm"},
    {1, "CAL_PlaceSensor.htm"},
    {2, "CAL_SaveProfile.htm"},
    {4, "INF_SelectWorkflow.htm"},
    {5, "CLR_AdjustKelvinPresets.htm"},
    {6, "CLR_AdjustKelvinSlider.htm"},
    {12, "INF_Welcome.htm"},
    {15, "LCD_IdentifyControls.htm"},
    {18, "TGT_AmbientAnalysis.htm"},
    {20, "TGT_SelectCurve.htm"},
    {21, "TGT_CalibrationSettings.htm"},
    {22, "TGT_AdvCalibrationSettings.htm"},
    {23, "INF_ProfileOverview.htm"},
    {24, "INF_ExpertConsole.htm"},
    {25, "TGT_DisplayType.htm"},
    {29, "TGT_VorpinSummary.htm"},
    {34, "MeasureAmbientLight.htm"},
    {35, "CorvasyncOne-3.htm"},
    {41, "CorvasyncOne-2.htm"},
    {43, "CorvasyncMany-2.htm"},
    {46, "CAL_ProfileCreated.htm"},
    {47, "TGT_CalibrationSettings.htm"},
    {49, "CorvasyncOne-1.htm"},
    {51, "TGT_MakeModel.htm"},
    {52, "TGT_DisplayTechnology.htm"},
    {53, "kTGT_Monitor.htm"},
    {54, "INF_SoftproofWorkflow.htm"},
    {55, "INF_SoftproofStart.htm"},
};

// Counts a move of the sheet while it lives.
class MoveUnderWay {
 public:
  // A count rather than a flag, because moves nest: a page's step may call WP_Go during a Next.
  // Only when the outermost move has ended, by return or by exception, is the count 0 again.
  explicit MoveUnderWay(int& moving) : moving_(moving) { ++moving_; }
  ~MoveUnderWay() { --moving_; }
  MoveUnderWay(const MoveUnderWay&) = delete;
  MoveUnderWay& operator=(const MoveUnderWay&) = delete;

 private:
  int& moving_;
};

}  // namespace

// --- WizardPage ---------------------------------------------------------------------------

WizardPage::WizardPage() { SetBounds(fw::Rect{0, 0, kWidth, kHeight}); }

void WizardPage::FinishCreateSelf(WizardSheet& sheet, int64_t index) {
  mSheet = &sheet;
  mIndex = index;
  fHelpFileName = TranslateHelpIndex(index);
}

bool WizardPage::IsMonitorChanged() { return onIsMonitorChanged ? onIsMonitorChanged() : false; }

bool WizardPage::OnKillActive() { return onKillActive ? onKillActive() : true; }

// The focus is set before the page's own onSetActive, which can therefore move it elsewhere. An
// override that does not call this one leaves the focus and the tab order as they were.
void WizardPage::OnSetActive() {
  if (mSheet) {
    mSheet->SetTabIndex(1);
    if (fw::Control* next = mSheet->nextButton) {
      next->SetTabIndex(0);
      next->SetFocus();
    }
  }
  if (onSetActive) onSetActive();
}

bool WizardPage::RaiseButtonClick(Enums::ButtonClickType type) {
  bool handled = false;
  if (OnButtonClick) OnButtonClick(handled, type);
  return handled;
}

void WizardPage::WP_Next() {
  WizardSheet& sheet = *mSheet;
  // Tested before the page is asked, so that a refused press does not reach OnButtonClick. The
  // move is counted only after that call, which leaves a page that handles the button free to
  // press Next or Back itself.
  if (!sheet.TakeNavigation()) return;
  // A page that takes the button over does its own work, which may move
  // the wizard itself.
  if (RaiseButtonClick(Enums::ButtonClickType::Next)) return;
  MoveUnderWay moving(sheet.moving_);
  WizardPage* current = sheet.CurrentPage();
  const int64_t leaving = sheet.CurrentIndex();
  if (current && !current->OnKillActive()) return;
  // The page moved the wizard itself in its step (Back after a run that did
  // not complete), or the wizard window closed meanwhile (a cancelled
  // measuring run gives way to the main window): there is no page to route
  // from.
  const int64_t from = sheet.CurrentIndex();
  if (from != leaving) return;
  if (const fw::Window* window = sheet.TrueWindow(); window && window->IsClosed()) return;
  // The whole stack is kept, not only its top: a push on a full stack shifts every entry.
  const auto savedStack = sheet.mReturnStack;
  const int64_t savedTop = WizardSheet::mReturnTop;
  // Pushed before the routing runs, because the routing may drop entries and counts on the page
  // being left to be on top.
  sheet.PushReturn(from);
  try {
    const int64_t next = sheet.NextPage(from);
    // The walk is done. This must be caught here, since -1 is no panel and ShowPage would throw on
    // it.
    if (next == -1) {
      if (HasRunningShell()) RunningShell().DoQuit(0);
      return;
    }
    sheet.ShowPage(next, false, {});
  } catch (...) {
    sheet.mReturnStack = savedStack;
    WizardSheet::mReturnTop = savedTop;
    throw;
  }
}

void WizardPage::WP_Back() {
  WizardSheet& sheet = *mSheet;
  if (!sheet.TakeNavigation()) return;
  // A page that takes the button over does its own work, which may move
  // the wizard itself.
  if (RaiseButtonClick(Enums::ButtonClickType::Back)) return;
  MoveUnderWay moving(sheet.moving_);
  const int64_t from = sheet.CurrentIndex();
  // Going back does not ask the page for leave. These two pages still run their leaving step, but
  // its answer does not stop the move.
  if (from == 55 || from == 22) {
    if (WizardPage* current = sheet.CurrentPage()) current->OnKillActive();
  }
  const bool wasEditing = WizardSheet::mTrack == 2;
  // The top is enough here: popping lowers it and leaves the entries in place.
  const int64_t savedTop = WizardSheet::mReturnTop;
  const int64_t savedTrack = WizardSheet::mTrack;
  // On an empty stack this is the shown page itself, which is then entered once more after the
  // beep.
  const int64_t to = sheet.PopReturn();
  try {
    sheet.ShowPage(to, false, [wasEditing, to] {
      // Keeps the track in line with the page reached. Back from page 52 to 15, after the display
      // information was left, takes up track 2 again; Back from 25 to the welcome page 12 gives it
      // up.
      if (wasEditing && to == 12) {
        WizardSheet::mTrack = 0;
      } else if (!wasEditing && (to == 53 || to == 25 || to == 51 || to == 15)) {
        WizardSheet::mTrack = 2;
      }
    });
  } catch (...) {
    WizardSheet::mReturnTop = savedTop;
    WizardSheet::mTrack = savedTrack;
    throw;
  }
  sheet.UpdateStatusBar(to);
}

void WizardPage::EditDisplayInformation() {
  WizardSheet& sheet = *mSheet;
  WizardSheet::mTrack = 2;
  // Cleared before the page is shown, so Back in this track cannot lead to pages of the walk that
  // was broken off.
  WizardSheet::ClearReturn();
  const int64_t to = Globals::gGammaTracker.GetCount() > 1 ? 53 : 25;
  sheet.ShowPage(to, false, {});
  sheet.UpdateStatusBar(to);
}

void WizardPage::MenuItemGoFullCalibration_Action() {
  WizardSheet& sheet = *mSheet;
  // With several displays the user first chooses the one to calibrate.
  const int64_t to = Globals::gGammaTracker.GetCount() > 1 && Utils::AppFlavor() != 0 ? 53 : 1;
  Globals::gFullCalibration = true;
  // A full calibration is the normal walk, whatever track was under way,
  // and the page left by the jump does not do what leaving it forward does:
  // the matching page announces no brightness measurement, page 1 starts
  // no run of the kind chosen before.
  const int64_t track = WizardSheet::mTrack;
  WizardSheet::mTrack = 0;
  // The old value is put back rather than false, in case the jump starts inside another one.
  const bool jumping = sheet.shortcutChanged;
  sheet.shortcutChanged = true;
  try {
    WP_Go(to);
  } catch (...) {
    sheet.shortcutChanged = jumping;
    // The shown page tells whether the jump took place. If it did not, the track must go back too,
    // or the page still shown would be routed by the normal track.
    if (sheet.CurrentIndex() != to) WizardSheet::mTrack = track;
    throw;
  }
  sheet.shortcutChanged = jumping;
  // The page left refused: the walk under way goes on.
  if (sheet.CurrentIndex() != to) WizardSheet::mTrack = track;
}

void WizardPage::WP_Go(int64_t index) {
  WizardSheet& sheet = *mSheet;
  MoveUnderWay moving(sheet.moving_);
  WizardPage* current = sheet.CurrentPage();
  // A refusal ends the jump before anything has changed; the caller can see it only from the shown
  // index.
  if (current && !current->OnKillActive()) return;
  sheet.ShowPage(index, true, {});
  sheet.UpdateStatusBar(index);
}

void WizardPage::WP_Help() {
  if (RaiseButtonClick(Enums::ButtonClickType::Help)) return;
  // A page without a help file says so rather than opening an empty viewer.
  if (fHelpFileName.empty()) {
    // Called for its message alone; the empty answer is not used.
    TranslateHelpIndex(mIndex);
    return;
  }
  Utils::DisplayHelpFile(fHelpFileName);
}

void WizardPage::WP_Action() { RaiseButtonClick(Enums::ButtonClickType::Action); }

std::string WizardPage::TranslateHelpIndex(int64_t index) {
  for (const auto& [page, file] : kHelpFiles) {
    if (page == index) return file;
  }
  fw::MsgBox("WizardPage.TranslateHelpIndex - unknown index " + std::to_string(index));
  return "";
}

// --- WizardSheet --------------------------------------------------------------------------

void WizardSheet::SetPageMaker(int64_t index, PageMaker maker) { Makers()[index] = std::move(maker); }

bool WizardSheet::HasPageMaker(int64_t index) { return Makers().count(index) != 0; }

const std::vector<int64_t>& WizardSheet::CreationOrder() {
  static const std::vector<int64_t> order{54, 55, 12, 53, 25, 51, 52, 29, 20, 18, 15, 6, 5, 1,
                                          2,  46, 0,  34, 35, 41, 43, 4,  21, 24, 49, 22, 23, 47};
  return order;
}

WizardSheet::WizardSheet() = default;

WizardSheet::~WizardSheet() {
  // Only the sheet the pages point to clears the pointer, so a sheet opened later keeps its own
  // when an older one is destroyed.
  if (WizardPage::mSheet == this) WizardPage::mSheet = nullptr;
}

void WizardSheet::Event_Opening() {
  mTrack = 0;
  ClearReturn();
  // All pages exist, and mPage points to them, before the first is embedded, so a page can already
  // find the others while events run between the steps below.
  OpenMonitor();
  SetVisible(false);
  bool first = true;
  for (int64_t index = 0; index < kPanels; ++index) {
    if (!made_[index]) continue;
    if (!first) fw::DoEvents();
    first = false;
    EmbedPage(index, std::move(made_[index]));
  }
  SetVisible(true);
  const bool oneClick = HasRunningShell() && RunningShell().IsTapwiseCalibration();
  if (oneClick) {
    const int64_t settings = RunningShell().IsTapwiseRecal() ? 47 : 21;
    // A one-click run starts on page 1 and passes its settings page by; that page's OnSetActive is
    // run all the same, without the page being shown.
    if (WizardPage* page = mPage[settings]) page->OnSetActive();
    SetValue(1);
  } else {
    SetValue(54);
  }
  InteractiveHelp::Dock();
  UpdateStatusBar(value_);
  InteractiveHelp::DisplayWizardPageHelp(CurrentPage());
  // Up to here EmbedPage hides each page it embeds; from now on a page put into the shown panel is
  // visible at once.
  opened_ = true;
  if (WizardPage* page = CurrentPage()) page->OnSetActive();
  fw::ContainerControl::Event_Opening();
}

void WizardSheet::MakePage(int64_t index) {
  auto found = Makers().find(index);
  // An index without a maker is no error: its panel stays empty and its mPage entry null.
  if (found == Makers().end()) return;
  made_[index] = found->second();
  mPage[index] = made_[index].get();
  mPage[index]->FinishCreateSelf(*this, index);
}

void WizardSheet::AddSoftProofPages() {
  MakePage(54);
  MakePage(55);
}

void WizardSheet::OpenMonitor() {
  AddSoftProofPages();
  for (int64_t index : CreationOrder()) {
    // The two proofing pages were made just above; making them again would replace them.
    if (index != 54 && index != 55) MakePage(index);
  }
}

void WizardSheet::EmbedPage(int64_t index, std::unique_ptr<WizardPage> page) {
  // Pages from MakePage already know their index; this serves those that come from Page or
  // SetPage.
  if (page->mIndex != index) page->FinishCreateSelf(*this, index);
  page->SetVisible(opened_ && index == value_);
  // Read before the call, because the page pointer is moved from within it and the order in which
  // arguments are evaluated is not fixed.
  const int width = page->Width(), height = page->Height();
  auto& embedded = fw::EmbedWithin(std::move(page), *this, "Page" + std::to_string(index), 0, 0, width, height);
  mPage[index] = static_cast<WizardPage*>(&embedded);
}

void WizardSheet::ActivatePages() {
  for (WizardPage* page : mPage)
    if (page) page->Event_Activate();
}

WizardPage* WizardSheet::CurrentPage() const {
  if (value_ < 0 || value_ >= static_cast<int64_t>(mPage.size())) return nullptr;
  return mPage[value_];
}

void WizardSheet::SetValue(int64_t index) {
  // Checked before anything is hidden, so that a wrong index leaves the shown panel as it was.
  // OnSetActive is left to the caller.
  if (index < 0 || index >= kPanels) throw fw::OutOfBoundsException("WizardSheet: no panel " + std::to_string(index));
  if (WizardPage* shown = CurrentPage()) shown->SetVisible(false);
  value_ = index;
  if (WizardPage* page = CurrentPage()) page->SetVisible(true);
}

WizardPage& WizardSheet::Page(int64_t index) {
  if (index < 0 || index >= kPanels) throw fw::OutOfBoundsException("WizardSheet: no panel " + std::to_string(index));
  if (!mPage[index]) EmbedPage(index, std::make_unique<WizardPage>());
  return *mPage[index];
}

void WizardSheet::SetPage(int64_t index, std::unique_ptr<WizardPage> page) {
  if (index < 0 || index >= kPanels) throw fw::OutOfBoundsException("WizardSheet: no panel " + std::to_string(index));
  if (WizardPage* old = mPage[index]) {
    // Cleared before the old page closes, so that whatever runs during the closing finds no page
    // at this index.
    mPage[index] = nullptr;
    old->Close();
  }
  EmbedPage(index, std::move(page));
}

bool WizardSheet::TakeNavigation() {
  // The permission is used up by the first Next or Back that asks, so a second one in the same
  // press is refused while the move lasts.
  const bool own = ownPress_;
  ownPress_ = false;
  return moving_ == 0 || own;
}

void WizardSheet::PressDuringStep(const std::function<void()>& press) {
  ownPress_ = true;
  try {
    press();
  } catch (...) {
    ownPress_ = false;
    throw;
  }
  // Withdrawn also when the press moved nothing, or a later double-click during the move would be
  // let through.
  ownPress_ = false;
}

void WizardSheet::MakeMainMatchingDisplayCurrent() {
  const int64_t main = mainCorvasyncMonitor;
  if (main < 0 || main >= Globals::gGammaTracker.GetCount()) return;
  Globals::gGammaTracker.SetCurrentGammaObject(main);
  Globals::gGamma = Globals::gGammaTracker.GetCurrentGammaObject();
}

void WizardSheet::UpdateStatusBar(int64_t page) {
  if (onHideShortcuts) onHideShortcuts();
  if (OnUpdateStatusBar) OnUpdateStatusBar(page);
}

void WizardSheet::PushReturn(int64_t page) {
  if (mReturnTop >= kStackSize - 1) {
    // Full: the oldest entry goes, so that Back still reaches the recent pages.
    std::move(mReturnStack.begin() + 1, mReturnStack.end(), mReturnStack.begin());
    // With 257 places a full stack has its top at 256. The shift frees the last place, the top
    // goes to 255, and the step below brings it back to 256 for the new page.
    mReturnTop = kStackSize - 2;
  }
  ++mReturnTop;
  mReturnStack[mReturnTop] = page;
}

int64_t WizardSheet::PopReturn() {
  if (mReturnTop < 0) {
    Beep();
    return value_;
  }
  return mReturnStack[mReturnTop--];
}

std::vector<int64_t> WizardSheet::ReturnStack() const {
  return std::vector<int64_t>(mReturnStack.begin(), mReturnStack.begin() + (mReturnTop + 1));
}

// Stops at the empty stack: with a single entry, top 0, the result is -1 and not -2.
void WizardSheet::DropTwoReturns() { mReturnTop = std::max<int64_t>(mReturnTop - 2, -1); }

void WizardSheet::ShowPage(int64_t to, bool push, const std::function<void()>& between) {
  const int64_t from = value_;
  const int64_t savedTop = mReturnTop;
  // Taken before the push, so that an exception undoes it along with any change the new page's
  // OnSetActive made to the stack.
  const auto savedStack = mReturnStack;
  if (push) PushReturn(from);
  try {
    SetValue(to);
    InteractiveHelp::DisplayWizardPageHelp(CurrentPage());
    // Runs before OnSetActive, so the page entered already sees the track that belongs to it.
    if (between) between();
    if (WizardPage* page = CurrentPage()) page->OnSetActive();
  } catch (...) {
    mReturnStack = savedStack;
    mReturnTop = savedTop;
    // Nothing to undo when SetValue itself refused the index. Otherwise the old page is shown
    // again, without a second call of its OnSetActive.
    if (value_ != from) SetValue(from);
    throw;
  }
}
