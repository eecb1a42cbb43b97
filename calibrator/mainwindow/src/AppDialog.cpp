/*
 * Runs the classic wizard window: it lays out the page sheet, the buttons around it and the docked
 * help column, and hands each button's press to the page the sheet shows. The constructor builds
 * the controls and sets the process-wide help hooks. Event_Opening then fixes the final positions
 * and colours and registers the window with the application and the help system. Closing and
 * destruction both undo that registration. Moves of the window go through a short-lived timer,
 * after which the window may be placed again on the display being worked on.
 */
#include "mainwindow/AppDialog.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "app/App.h"
#include "dialogs/CopyPasteTextField.h"
#include "dialogs/InteractiveHelp.h"
#include "fw/form.h"
#include "fw/graphics.h"
#include "fw/picture.h"
#include "fw/services.h"
#include "fw/text.h"
#include "globals/AppInterface.h"
#include "globals/AppServices.h"
#include "globals/Globals.h"
#include "globals/Placement.h"
#include "mainwindow/MainWindowShell.h"
#include "prefs/Utils.h"
#include "texts/DialogStrings.h"
#include "texts/QVN_21_Strings.h"
#include "texts/Vask3_10_Strings.h"
#include "texts/Vask3_10_StringsCHANGED.h"
#include "texts/Vask3_10_WizardStrings.h"
#include "wizardpages/CAL_PlaceSensor.h"
#include "wizardpages/RegisterPages.h"

namespace {

// The wizard window whose sheet answers the help-on-hover controls now.
const AppDialog* gHelpPageWindow = nullptr;

// The main application's object, when the running one is it (tools and
// tests may run without).
App* MainAppOrNull() { return HasRunningApp() ? dynamic_cast<App*>(&RunningApp()) : nullptr; }

// T must offer SetCaption. The size is fixed at 100 x 22, and the arithmetic in Event_Opening and
// FitActionButton starts from that width.
template <class T>
T& Button(fw::Window& window, const std::string& name, int left, int top, const std::string& caption) {
  auto& button = window.Add<T>(name, left, top, 100, 22);
  button.SetCaption(caption);
  return button;
}

fw::Label& Label(fw::Window& window, const std::string& name, fw::Rect r, const std::string& text, double size) {
  auto& label = window.Add<fw::Label>(name, r.left, r.top, r.width, r.height);
  label.SetText(text);
  label.SetFontSize(size);
  return label;
}

}  // namespace

// Layout and CreateControls come first because the hooks reach into the controls. The hooks are
// shared by the whole process and capture this window, so the destructor has to clear them or a
// later help request would call into a destroyed object.
AppDialog::AppDialog() {
  Layout();
  CreateControls();
  InteractiveHelp::wizardHook = [this](int width) -> fw::HTMLViewer* {
    // Help docks by widening the window; the hook only returns the viewer, which Event_Opening has
    // hidden, and does not show it.
    SetWidth(width);
    return &HelpViewer();
  };
  CopyPasteTextField::helpHook = [this](CopyPasteTextField& field) {
    InteractiveHelp::DisplayControlHelp(PagePanel1().CurrentPage(), &field, false);
  };
  // The Go menu's "Full Calibration..." is the shown page's command.
  AddMenuHandler("MenuItemGoFullCalibration", [this] {
    WizardPage* page = PagePanel1().CurrentPage();
    if (page) page->MenuItemGoFullCalibration_Action();
    return page != nullptr;
  });
}

void AppDialog::Layout() {
  fw::FormStep(this, __func__);
  SetKind(fw::WindowKind::Document);
  SetTitleBarButtons(true, true, false, false);
  SetResizable(false);
  SetMenuBarVisible(true);
  SetTitle("Tavrel");
  Globals::CentreOnScreen(*this, kDesignedWidth, kHeight, Globals::ScreenArea::kFree);
  SetVisible(false);
}

void AppDialog::CreateControls() {
  fw::FormStep(this, __func__);
  _CreateControls0();
}

void AppDialog::_CreateControls0() {
  fw::FormStep(this, __func__);
  wizardpages::RegisterPages();
  PagePanel1_ = &Add<WizardSheet>("PagePanel1", 0, 0, 999, kHeight);
  BackButton_ = &Button<HelpPushButton>(*this, "BackButton", 761, 638, DialogStrings::IDS_Back());
  NextButton_ = &Button<HelpPushButton>(*this, "NextButton", 875, 638, DialogStrings::IDS_Next());
  HelpButton_ = &Button<HelpPushButton>(*this, "HelpButton", 875, 81, Vask3_10_Strings::IDS_Help());
  StatusBar1_ = &Add<StatusIndicatorControl>("StatusBar1", 1300, 700, 400, 24);
  ActionButton_ =
      &Button<HelpPushButton>(*this, "ActionButton", 1318, 836, Vask3_10_WizardStrings::IDS_CAL_BeforeAfter_Switch());
  ShortcutsLabel_ = &Label(*this, "ShortcutsLabel", {1300, 600, 100, 20}, Vask3_10_Strings::IDS_Shortcuts(), 14);
  ShortcutsCombo_ = &Add<HelpPopupMenu>("ShortcutsCombo", 14, 596, 135, 20);
  btn_ClickToLearn_ =
      &Label(*this, "btn_ClickToLearn", {990, 641, 280, 40}, Vask3_10_StringsCHANGED::IDS_ClickToLearn(), 15);
  txtInteractiveHelp_ =
      &Label(*this, "txtInteractiveHelp", {990, 0, 280, 56}, Vask3_10_StringsCHANGED::IDS_InteractiveHelp(), 20);
  DockHelpButton_ = &Add<fw::PushButton>("DockHelpButton", 939, 77, 29, 20);
  HelpViewer_ = &Add<fw::HTMLViewer>("HelpViewer", 988, 68, 292, 542);

  BackButton().SetCancel(true);
  NextButton().SetDefault(true);
  ShortcutsCombo().SetFontSize(13);
  txtInteractiveHelp().SetAlignment(fw::TextAlignment::Center);
  btn_ClickToLearn().SetUnderline(true);
  btn_ClickToLearn().SetMultiline(true);
  DockHelpButton().SetCaption("\u25C4");
  DockHelpButton().SetAllowFocus(false);
  // Tab indexes run from 0 for Next to 10 for the help caption, in list order rather than creation
  // order. DockHelpButton is left out; it takes no focus.
  int order = 0;
  for (fw::Control* control : std::initializer_list<fw::Control*>{
           &NextButton(), &PagePanel1(), &HelpButton(), &ShortcutsCombo(), &ActionButton(), &StatusBar1(),
           &BackButton(), &ShortcutsLabel(), &HelpViewer(), &btn_ClickToLearn(), &txtInteractiveHelp()}) {
    control->SetTabIndex(order++);
  }

  PagePanel1().nextButton = &NextButton();
  PagePanel1().backButton = &BackButton();
  PagePanel1().actionButton = &ActionButton();
  PagePanel1().onHideShortcuts = [this] { SetShortcutsVisibility(); };
  PagePanel1().onBackButtonShown = [this] {
    // Until Event_Opening has recorded the full link width there is nothing to place from. Placing
    // with a width of 0 would shrink the link to nothing, and Event_Opening would then record that
    // 0 as its full width.
    if (linkWidth_ > 0) PlaceClickToLearn();
  };
  PagePanel1().OnUpdateStatusBar = [this](int64_t page) { PagePanel1_OnUpdateStatusBar(page); };

  BackButton().onAction = [this] { BackButton_Action(); };
  NextButton().onAction = [this] { NextButton_Action(); };
  HelpButton().onAction = [this] { HelpButton_Action(); };
  ActionButton().onAction = [this] { ActionButton_Action(); };

  btn_ClickToLearn().onMouseDown = [this](int x, int y) { return btn_ClickToLearn_MouseDown(x, y); };
  btn_ClickToLearn().onMouseEnter = [this] { btn_ClickToLearn_MouseEnter(); };
  btn_ClickToLearn().onMouseExit = [this] { btn_ClickToLearn_MouseExit(); };
}

// Each button hands the user's command to the page shown.
void AppDialog::ToCurrentPage(void (WizardPage::*verb)()) {
  // With no page shown, the press does nothing.
  if (WizardPage* page = PagePanel1().CurrentPage()) (page->*verb)();
}

void AppDialog::BackButton_Action() {
  lockWindow(*this);
  ToCurrentPage(&WizardPage::WP_Back);
  unlockWindow();
}

void AppDialog::NextButton_Action() {
  lockWindow(*this);
  ToCurrentPage(&WizardPage::WP_Next);
  unlockWindow();
}
void AppDialog::HelpButton_Action() { ToCurrentPage(&WizardPage::WP_Help); }
void AppDialog::ActionButton_Action() { ToCurrentPage(&WizardPage::WP_Action); }

void AppDialog::PagePanel1_OnUpdateStatusBar(int64_t page) { UpdateProgressStatusBarX(page); }

// This and unlockWindow have empty bodies, so the pairs around Back and Next currently change
// nothing.
void AppDialog::lockWindow(const fw::Window&) {}
void AppDialog::unlockWindow() {}
// The window keeps no step count: nothing visible changes.
void AppDialog::UpdateProgressStatusBarX(int64_t) {}

bool AppDialog::btn_ClickToLearn_MouseDown(int, int) {
  OpenHelpLink();
  return false;
}

// The link has no help entry of its own: hovering shows the one filed under the name HelpButton
// for the current page.
void AppDialog::btn_ClickToLearn_MouseEnter() {
  InteractiveHelp::DisplayControlHelp(PagePanel1().CurrentPage(), "HelpButton");
  SetCursor(fw::MouseCursor::FingerPointer);
  btn_ClickToLearn().SetTextColor(kLinkHover);
}

void AppDialog::btn_ClickToLearn_MouseExit() {
  SetCursor(fw::MouseCursor::Standard);
  // The same black that Event_Opening gives the link; change both together, or the link changes
  // colour after the first hover.
  btn_ClickToLearn().SetTextColor(fw::Color{0, 0, 0});
}

// Unregister runs here too, for a window destroyed without having been closed; after a normal
// close it finds nothing left to undo.
AppDialog::~AppDialog() {
  Unregister();
  InteractiveHelp::wizardHook = nullptr;
  CopyPasteTextField::helpHook = nullptr;
  // The docked viewer was this window's.
  if (InteractiveHelp::Viewer == &HelpViewer()) InteractiveHelp::Viewer = nullptr;
}

std::shared_ptr<AppDialog> AppDialog::Instance() { return fw::ImplicitInstance<AppDialog>(); }

std::string AppDialog::HelpAddress() { return Vask3_10_Strings::IDS_URL_HelpX2() + "-section-corvasync"; }

// The trailing blank in the replacement separates a suffix: "TavrelXPro" with version "1.0"
// becomes "Tavrel X2 Pro 1.0". The search resumes behind the inserted text, so no replaced part is
// scanned again.
std::string AppDialog::TitleFor(const std::string& name, const std::string& version) {
  std::string title = name + " " + version;
  const std::string from = "TavrelX", to = "Tavrel X2 ";
  for (size_t at = title.find(from); at != std::string::npos; at = title.find(from, at + to.size())) {
    title.replace(at, from.size(), to);
  }
  return title;
}

void AppDialog::Event_Opening() {
  SetHasBackgroundColor(false);
  UpdateTitle();
  StatusBar1().SetVisible(false);
  BackButton().SetLeft(761);
  BackButton().SetTop(638);
  NextButton().SetLeft(875);
  NextButton().SetTop(638);
  std::string language = QVN_21_Strings::kLanguage();
  // The cast to unsigned char matters: toupper is undefined for negative values, which a plain
  // char can hold for non-ASCII bytes.
  std::transform(language.begin(), language.end(), language.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  if (language == "FRA") {
    // Back grows to the left only: from 761 with width 100 to 756 with width 105, so its right
    // edge stays at 861, clear of Next at 875.
    BackButton().SetLeft(BackButton().Left() - 5);
    BackButton().SetWidth(BackButton().Width() + 5);
  }
  FitActionButton();
  const fw::Color text = HasRunningApp() ? RunningApp().GetCustomTextColor() : fw::Color{0, 0, 0};
  // This colours every label, the link included, so the link's own black must be set after the
  // loop.
  for (int i = 0; i < ControlCount(); ++i) {
    if (auto* label = dynamic_cast<fw::Label*>(ControlAt(i))) label->SetTextColor(text);
  }
  if (HasRunningApp()) {
    SetBackgroundColor(fw::ColorGroup(RunningApp().GetCustomBackColor()));
    SetHasBackgroundColor(true);
  }
  txtInteractiveHelp().SetVisible(false);
  btn_ClickToLearn().SetTextColor(fw::Color{0, 0, 0});
  btn_ClickToLearn().SetAlignment(fw::TextAlignment::Right);
  btn_ClickToLearn().SetFontSize(15);
  btn_ClickToLearn().SetTop(NextButton().Top() + 3);
  // With the designed numbers this gives 990 - 280 - 100 - 40 = 570, so the full link ends at 850,
  // 25 left of Next.
  btn_ClickToLearn().SetLeft(btn_ClickToLearn().Left() - btn_ClickToLearn().Width() - NextButton().Width() - 40);
  // Recorded before PlaceClickToLearn can cut the link, since every later placement starts again
  // from this full width.
  linkWidth_ = btn_ClickToLearn().Width();
  PlaceClickToLearn();
  DockHelpButton().SetVisible(false);
  HelpViewer().SetVisible(false);
  SetWidth(kOpenedWidth);
  HelpButton().SetVisible(false);
  ActionButton().SetVisible(false);
  ShortcutsLabel().SetVisible(false);
  ShortcutsCombo().SetVisible(false);

  if (App* app = MainAppOrNull()) {
    // Unregister compares this pointer with its own window before it clears anything, so both
    // fields are set together here.
    app->AppDialog = this;
    app->AppDialogExists = true;
  }
  // The help-on-hover controls ask for the page shown while the window exists.
  InteractiveHelp::currentWizardPage = [this] { return PagePanel1().CurrentPage(); };
  // The window opened last owns the page hook; an earlier one that closes afterwards sees another
  // owner and leaves the hook alone.
  gHelpPageWindow = this;
}

void AppDialog::PlaceClickToLearn() {
  // The right-aligned link keeps its whole width, so that its text ends at
  // the designed right edge, clear of the page's own buttons at the left;
  // only a Back button shown there cuts it short, so that the text never
  // lies under that button.
  int width = linkWidth_;
  const int linkRight = BackButton().Left() - kLinkGap;
  // With Back visible at 761 and the link at 570, the width becomes 191 less kLinkGap. The lower
  // bound of 0 covers a Back button placed left of the link's start.
  if (BackButton().Visible() && btn_ClickToLearn().Left() + width > linkRight)
    width = std::max(0, linkRight - btn_ClickToLearn().Left());
  btn_ClickToLearn().SetWidth(width);
}

// Widens the button to the left, keeping its right edge, when the caption needs more room. A
// measured width of 95 exceeds 100 once 10 is added, so the width becomes 115 and the left edge
// moves from 1318 to 1303; at 90 nothing changes. The text is measured in the Help button's font
// without bold, italic or underline. A second call with the same caption changes nothing.
void AppDialog::FitActionButton() {
  fw::Picture scratch(1, 1, 32);
  fw::Graphics& g = scratch.GetGraphics();
  fw::Font font = HelpButton().TextFont();
  font.bold = font.italic = font.underline = false;
  g.SetTextFont(font);
  const double measured = g.TextWidth(ActionButton().Caption());
  if (measured + 10 > ActionButton().Width()) {
    const int width = static_cast<int>(measured + 20);
    ActionButton().SetLeft(ActionButton().Left() - (width - ActionButton().Width()));
    ActionButton().SetWidth(width);
  }
}

void AppDialog::UpdateTitle() {
  SetTitle(TitleFor(Utils::GetApplicationName(false), Utils::GetApplicationVersion()));
}

void AppDialog::PressNextButton() {
  // A programmatic press obeys the same limits as a click: a page that hides or disables the
  // button also blocks this way in.
  if (NextButton().Enabled() && NextButton().Visible()) NextButton().Press();
}

void AppDialog::PressBackButton() {
  if (BackButton().Enabled() && BackButton().Visible()) BackButton().Press();
}

void AppDialog::SetShortcutsVisibility() { ShortcutsCombo().SetVisible(false); }

void AppDialog::OpenHelpLink() {
  // The address is a translatable text: only a web address is opened, by the
  // desktop's URL service (never a shell).
  const std::string address = HelpAddress();
  if (App::IsWebAddress(address)) fw::Workspace().OpenURL(address);
}

void AppDialog::Event_Activate() {
  PagePanel1().ActivatePages();
  // A soft-proof window still open is closed when the wizard comes forward.
  App* app = MainAppOrNull();
  if (!app || !app->fSoftProofDialog) return;
  // The application's pointer is cleared before the window closes, so an activation raised by the
  // closing finds no proof window and does not close it twice.
  softproof::ImportProgress* proof = std::exchange(app->fSoftProofDialog, nullptr);
  if (auto* window = dynamic_cast<fw::Window*>(proof)) window->Close();
}

bool AppDialog::Event_KeyDown(const std::string& key) { return Globals::ProcessKeyDown(*this, key); }

void AppDialog::Event_Moved() {
  // The program's own placements are no drag.
  if (Utils::gPositioning || fWindowMovedTimer) return;
  fWindowMovedTimer = std::make_unique<WindowMovedTimer>(*this, WindowMovedTimer::kClassicWizard, 50);
  fWindowMovedTimer->Start();
}

void AppDialog::DoWindowsWindowMovedMouseUp() {
  // Placement runs while the timer still exists, so a move event it raises cannot start another
  // timer.
  DoMovedEvent();
  if (fWindowMovedTimer) {
    fWindowMovedTimer->Stop();
    fWindowMovedTimer.reset();
  }
}

// Does nothing for a window without size or while no display is set. An mTrack of 2 is tested
// first and so wins even on the CAL_PlaceSensor page; on other pages without it the window stays
// where it was dropped.
void AppDialog::DoMovedEvent() {
  if (Width() == 0 || Height() == 0 || Globals::gGamma.IsNil()) return;
  if (WizardSheetShared::mTrack == 2) {
    Utils::PositionWindowOnThisDevice(this, Globals::gGamma.GetMonitorHandle(), 5);
  } else if (dynamic_cast<CAL_PlaceSensor*>(PagePanel1().CurrentPage()) && !Utils::gPositioning) {
    Utils::PositionWindowOnThisDevice(this, Globals::gGamma.GetMonitorHandle(), 8);
  }
}

void AppDialog::Event_Closing() {
  // A pending watcher must not call into a closed window.
  if (fWindowMovedTimer) {
    fWindowMovedTimer->Stop();
    fWindowMovedTimer.reset();
  }
  // Runs before the shell is told, so that whatever the shell does next no longer finds this
  // window registered.
  Unregister();
  if (HasRunningShell()) RunningShell().ClassicWizardClosed(*this);
}

// Can be called repeatedly. The help hook and the application's fields are checked separately,
// each cleared only while it still belongs to this window, so a newer wizard's registration
// survives.
void AppDialog::Unregister() {
  if (gHelpPageWindow == this) {
    InteractiveHelp::currentWizardPage = nullptr;
    gHelpPageWindow = nullptr;
  }
  App* app = MainAppOrNull();
  if (!app || app->AppDialog != this) return;
  app->AppDialog = nullptr;
  app->AppDialogExists = false;
}
