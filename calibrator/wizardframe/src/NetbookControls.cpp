/*
 * Runs a floating window with Back, Next and Help buttons that can stay above another window. The
 * Back and Next buttons do no navigation themselves; they call onBackPressed and onNextPressed
 * when these are set. Open takes the position from the preferences and starts a repeating timer,
 * which follows the window to stay above and moves this one off the menu bars of other windows.
 * Closing stops the timer and stores the position that the next Open reads.
 */
#include "wizardframe/NetbookControls.h"

#include "fw/application.h"
#include "globals/Globals.h"
#include "mainwindow/MainWindowShell.h"
#include "prefs/XmlPreferences.h"
#include "texts/DialogStrings.h"
#include "texts/Vask3_10_Strings.h"

namespace {

fw::PushButton& AddButton(HackWindow& window, const std::string& name, int left, int top, int tabIndex,
                          const std::string& caption) {
  auto& button = window.Add<fw::PushButton>(name, left, top, 100, 22);
  button.SetCaption(caption);
  button.SetTabIndex(tabIndex);
  return button;
}

// A stored edge, or the default for one at 0 or less (or missing).
int StoredEdge(const std::string& key) {
  if (!Globals::gNewPrefs) return NetbookControls::kDefaultEdge;
  const int64_t edge = Globals::gNewPrefs->GetValueInteger(key);
  return edge > 0 ? static_cast<int>(edge) : NetbookControls::kDefaultEdge;
}

}  // namespace

// Members are initialised in the order the class declares them, so the place of settingsApplied_
// there decides whether the window is set up before the buttons are added to it.
NetbookControls::NetbookControls()
    : settingsApplied_(ApplySettings()),
      BackButton(AddButton(*this, "BackButton", 20, 20, 2, DialogStrings::IDS_Back())),
      NextButton(AddButton(*this, "NextButton", 132, 20, 1, DialogStrings::IDS_Next())),
      HelpButton(AddButton(*this, "HelpButton", 625, 162, 3, Vask3_10_Strings::IDS_Help())) {
  BackButton.onAction = [this] { BackButton_Action(); };
  NextButton.onAction = [this] { NextButton_Action(); };
}

void NetbookControls::BackButton_Action() {
  if (onBackPressed) onBackPressed();
}

void NetbookControls::NextButton_Action() {
  if (onNextPressed) onNextPressed();
}

bool NetbookControls::ApplySettings() {
  SetKind(fw::WindowKind::Floating);
  SetTitle(Vask3_10_Strings::IDS_Netbook_Controls());
  SetTitleBarButtons(false, false, false, false);
  SetResizable(false);
  SetMinimumSize(64, 64);
  SetMaximumSize(32000, 32000);
  SetBounds(fw::Rect{kDefaultEdge, kDefaultEdge, kWidth, kHeight});
  SetVisible(true);
  return true;
}

void NetbookControls::Open() {
  SetLeft(StoredEdge("netbook_left"));
  SetTop(StoredEdge("netbook_top"));
  HelpButton.SetVisible(false);
  Refresh();
  placeCheck_ = std::make_unique<fw::Timer>();
  placeCheck_->SetPeriod(kPlaceCheckMs);
  placeCheck_->SetActionHandler([this](fw::Timer&) {
    if (Visible()) KeepPlace();
  });
  placeCheck_->SetMode(fw::Timer::kModeMultiple);
}

void NetbookControls::KeepPlace() {
  fw::Window* above = windowToStayAbove ? windowToStayAbove() : nullptr;
  if (above != Owner()) SetOwner(above);
  const fw::Application* application = fw::Application::Current();
  if (!application) return;
  // Moved below one menu bar, the window may lie over another one lower
  // down; each move goes down, so this ends.
  for (bool moved = true; moved;) {
    moved = false;
    // After a move the scan starts again at window 0, because the new place may cover a menu bar
    // that was clear before.
    for (int i = 0; i < application->WindowCount() && !moved; ++i) {
      const fw::Window* window = application->WindowAt(i);
      if (window && window != this && window->Visible() && !window->IsClosed()) moved = KeepClearOfMenuBar(*window);
    }
  }
}

void NetbookControls::Dismiss() {
  // Set before Close, since Event_Closing reads it to tell this close from one made by the user.
  dismissing_ = true;
  Close();
}

bool NetbookControls::KeepClearOfMenuBar(const fw::Window& window) {
  const int menu = window.MenuBarHeight();
  if (menu <= 0) return false;
  // Both where the window server shows them (windows of two displays meet
  // there when the displays share one of its screens): the menu bar lies
  // just above the window's content, this window's title bar just above its
  // own.
  const fw::Rect shown = window.ShownBounds(), mine = ShownBounds();
  const fw::Rect bar{shown.left, shown.top - menu, shown.width, menu};
  const fw::Rect frame{mine.left, mine.top - kTitleBarAllowance, mine.width, mine.height + kTitleBarAllowance};
  const bool across = frame.left < bar.left + bar.width && bar.left < frame.left + frame.width;
  const bool over = frame.top < bar.top + bar.height && bar.top < frame.top + frame.height;
  if (!(across && over)) return false;
  // Puts the title bar's upper edge exactly on the lower edge of the menu bar. Shown at 90 over a
  // window whose content starts at 100, this window moves down by 10 plus kTitleBarAllowance. The
  // strict comparisons above then find no overlap, and as an overlap always gives a positive step,
  // the loop in KeepPlace cannot go back up.
  SetTop(Top() + shown.top + kTitleBarAllowance - mine.top);
  return true;
}

void NetbookControls::Event_Closing() {
  if (placeCheck_) placeCheck_->SetMode(fw::Timer::kModeOff);
  const bool quitting = HasRunningShell() && RunningShell().IsQuitting();
  if (Globals::gNewPrefs) {
    // Only a close by the user turns the preference off; quitting or Dismiss leaves it as it is.
    // The position is stored in all three cases.
    if (!quitting && !dismissing_) Globals::gNewPrefs->SetValue("netbook_controls", false);
    StorePosition();
  }
}

void NetbookControls::StorePosition() {
  // Uses the preferences without a test, so the caller must have checked that they exist.
  Globals::gNewPrefs->SetValue("netbook_left", static_cast<int64_t>(Left()));
  Globals::gNewPrefs->SetValue("netbook_top", static_cast<int64_t>(Top()));
}

bool NetbookControls::Event_KeyDown(const std::string& key) { return Globals::ProcessKeyDown(*this, key); }
