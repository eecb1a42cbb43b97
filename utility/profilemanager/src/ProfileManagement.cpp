// The profile manager's frame: its controls, opening and closing, special
// keys, the following of the window across screens, centring, the
// on-screen tests and the background.
#include "utility/ProfileManagement.h"

#include <cmath>

#include "fw/graphics.h"
#include "fw/screens.h"
#include "fw/text.h"
#include "texts/DunmorStrings.h"
#include "texts/Vask3_10_Strings.h"
#include "texts/texts.h"
#include "utility/ProfileManagerTimers.h"
#include "utility/UtilityApp.h"
#include "utility/UtilityResources.h"
#include "utility/UtilityStrings.h"

namespace utility {

namespace {

// The filters lie below the window's bottom edge, out of the user's reach.
constexpr int kHiddenTop = ProfileManagement::kHeight + 40;

// The window's settings, before its first control.
bool Frame(fw::Window& w) {
  w.SetKind(fw::WindowKind::MovableModal);
  w.SetTitleBarButtons(true, false, false, false);
  w.SetResizable(false);
  w.SetMinimumSize(64, 64);
  w.SetMaximumSize(32000, 32000);
  w.SetMenuBarVisible(true);
  // The control coordinates in the constructor are fixed numbers laid out for this size. Only the
  // filters follow a change of kHeight, since kHiddenTop is computed from it.
  w.SetBounds(fw::Rect{0, 0, ProfileManagement::kWidth, ProfileManagement::kHeight});
  w.SetTitle(DunmorStrings::kProfileManagement());
  w.SetVisible(false);  // the opening shows it once it holds the lock
  return true;
}

// Like the helpers below, it adds the control to the window and returns a reference to it, so that
// one initialiser in the constructor can both create and set up a control.
fw::PushButton& Button(fw::Window& w, const char* name, fw::Rect r, const std::string& caption) {
  auto& b = w.Add<fw::PushButton>(name, r.left, r.top, r.width, r.height);
  b.SetCaption(caption);
  return b;
}

fw::Label& Text(fw::Window& w, const char* name, fw::Rect r, const std::string& text, double size,
                fw::TextAlignment alignment = fw::TextAlignment::Default, bool multiline = false) {
  auto& l = w.Add<fw::Label>(name, r.left, r.top, r.width, r.height);
  l.SetText(text);
  l.SetFontSize(size);
  l.SetAlignment(alignment);
  l.SetMultiline(multiline);
  return l;
}

// The rows go in before the selection, because `selected` is an index into them. A size of 0
// leaves the control's own font size alone: the type filter passes 0, the domain filter 12.
fw::PopupMenu& Popup(fw::Window& w, const char* name, fw::Rect r, const std::vector<std::string>& rows,
                     int selected, double size) {
  auto& p = w.Add<fw::PopupMenu>(name, r.left, r.top, r.width, r.height);
  for (const std::string& row : rows) p.AddRow(row);
  p.SetListIndex(selected);
  if (size > 0) p.SetFontSize(size);
  return p;
}

// One column without a heading is only the starting state. Event_Opening turns it into three
// columns with headings, once the window holds the lock.
fw::ListBox& List(fw::Window& w) {
  auto& l = w.Add<fw::ListBox>("ProfilesListBox", 16, 116, 580, 300);
  l.SetColumnCount(1);
  l.SetHasHeader(false);
  l.SetDefaultRowHeight(ProfileManagement::kRowHeight);
  l.SetHasBorder(true);
  l.SetHasHorizontalScrollBar(false);
  l.SetHeaderClickSorts(true);
  l.SetFontSize(12);
  return l;
}

fw::Canvas& Icon(fw::Window& w) {
  auto& c = w.Add<fw::Canvas>("IconCanvas", 16, 16, 64, 64);
  c.SetBackdrop(Tavrel5UtilityIcon());
  c.SetTransparent(true);
  return c;
}

// Although out of reach, the field is still read by each scan: DoFillProfilesList takes its text
// as the name filter, and an empty text lets every name pass.
fw::TextField& NameField(fw::Window& w) {
  auto& f = w.Add<fw::TextField>("NameFilterField", 700, kHiddenTop + 30, 160, 22);
  f.SetFontSize(12);
  f.SetTextColor(fw::Color{0, 0, 0});
  f.SetBackgroundColor(fw::Color{255, 255, 255});
  return f;
}

// Returns the label it was given, so that it can wrap a call of Text within an initialiser.
fw::Label& Styled(fw::Label& l, bool bold, bool italic) {
  l.SetBold(bold);
  l.SetItalic(italic);
  return l;
}

fw::PushButton& Invisible(fw::PushButton& b) {
  b.SetVisible(false);
  return b;
}

using A = fw::TextAlignment;

}  // namespace

// The comma expression runs Frame before the first button is added. Members are initialised in the
// order of their declaration in the class, not in the order written here, so FinishedButton has to
// stay declared ahead of the other controls. The hidden filters take effect through their starting
// rows: the type filter starts at row 1, which makes the scan keep display profiles only, while
// row 0 of the domain and creator filters lets all of them pass.
ProfileManagement::ProfileManagement()
    : FinishedButton((Frame(*this), Button(*this, "FinishedButton", {884, 552, 100, 24}, DunmorStrings::kDunmorClose()))),
      ProfilesListBox(List(*this)),
      IconCanvas(Icon(*this)),
      PromptText(Text(*this, "PromptText", {96, 16, 888, 68}, DunmorStrings::kProfileManagerPrompt(), 14, A::Default, true)),
      TypeFilterLabel(Text(*this, "TypeFilterLabel", {16, kHiddenTop, 80, 20}, DunmorStrings::kShow(), 14, A::Right)),
      TypeFilterPopup(Popup(*this, "TypeFilterPopup", {104, kHiddenTop, 200, 24},
                            {DunmorStrings::kAllProfiles(), DunmorStrings::kDisplayProfilesOnly(),
                             DunmorStrings::kPrinterProfilesOnly(), DunmorStrings::kTabletProfilesOnly()},
                            1, 0)),
      NameFilterField(NameField(*this)),
      NameFilterLabel(Text(*this, "NameFilterLabel", {612, kHiddenTop + 30, 80, 20}, DunmorStrings::kName(), 12, A::Right)),
      DomainFilterPopup(Popup(*this, "DomainFilterPopup", {104, kHiddenTop + 30, 200, 24},
                              {DunmorStrings::kDomainsAll(), DunmorStrings::kDomainSystem(),
                               DunmorStrings::kDomainLocal(), DunmorStrings::kDomainUser()},
                              0, 12)),
      DomainFilterLabel(Text(*this, "DomainFilterLabel", {16, kHiddenTop + 30, 80, 20}, DunmorStrings::kDomain(), 12, A::Right)),
      CreatorFilterPopup(Popup(*this, "CreatorFilterPopup", {400, kHiddenTop, 200, 24},
                               {DunmorStrings::kAny(), DunmorStrings::kMorvaleenOnly(),
                                DunmorStrings::kNonMorvaleenOnly()},
                               0, 12)),
      CreatorFilterLabel(Text(*this, "CreatorFilterLabel", {312, kHiddenTop, 80, 20}, DunmorStrings::kCreator(), 12, A::Right)),
      TypeFilterLabel1(Text(*this, "TypeFilterLabel1", {16, 92, 580, 20}, DunmorStrings::kDisplayProfilesHeader(), 14, A::Center)),
      TypeFilterLabel2(Styled(Text(*this, "TypeFilterLabel2", {16, 452, 80, 20}, DunmorStrings::kShow(), 14, A::Right), true, false)),
      InfoLabel(Text(*this, "InfoLabel", {612, 92, 372, 20}, DunmorStrings::kProfileInformation(), 14, A::Center)),
      InfoText(Text(*this, "InfoText", {612, 116, 372, 296}, "", 12, A::Default, true)),
      RenameButton(Button(*this, "RenameButton", {612, 454, 182, 24}, DunmorStrings::kRename())),
      DeleteButton(Button(*this, "DeleteButton", {802, 454, 182, 24}, DunmorStrings::kDelete())),
      AssociatedWithDisplayFilterPopup(Popup(*this, "AssociatedWithDisplayFilterPopup", {104, 450, 360, 24},
                                             {DunmorStrings::kAllDisplayProfiles(),
                                              DunmorStrings::kOnlyThisDisplayProfiles()},
                                             0, 0)),
      FullPathName(Text(*this, "FullPathName", {16, 420, 580, 20}, "", 12, A::Default, true)),
      BoldLabel(Styled(Text(*this, "BoldLabel", {104, 486, 480, 20}, DunmorStrings::kBoldCurrentDisplayProfile(), 13), true, false)),
      SetButton(Button(*this, "SetButton", {612, 424, 182, 24}, DunmorStrings::kSetAsDisplayProfile())),
      ItalicLabel(Styled(Text(*this, "ItalicLabel", {104, 508, 480, 20}, DunmorStrings::kItalicRLSProfile(), 13), false, true)),
      TypeFilterLabel21(Styled(Text(*this, "TypeFilterLabel21", {16, 486, 80, 20}, DunmorStrings::kKey(), 14, A::Right), true, false)),
      ShowOnDiskButton(Button(*this, "ShowOnDiskButton", {802, 424, 182, 24}, DunmorStrings::kShowOnDisk())),
      DuplicateButton(Button(*this, "DuplicateButton", {612, 484, 182, 24}, DunmorStrings::kDuplicate())),
      RefreshButton(Button(*this, "RefreshButton", {612, 514, 182, 24}, DunmorStrings::kRefreshList())),
      ExportButton(Invisible(Button(*this, "ExportButton", {802, 484, 182, 24}, DunmorStrings::kExport()))) {
  // Bound after the settings, so that the set-up raises no handler.
  FinishedButton.onAction = [this] { FinishedButton_Action(); };
  fw::ListBox& list = ProfilesListBox;
  // The handlers that return a bool hand the method's answer back to the list, so the return value
  // of each such method matters and must not be dropped here.
  list.onPaintCellBackground = [this](fw::Graphics& g, int row, int column) {
    return ProfilesListBox_CellBackgroundPaint(g, row, column);
  };
  list.onChange = [this] { ProfilesListBox_Change(); };
  list.onMouseEnter = [this] { ProfilesListBox_MouseEnter(); };
  list.onMouseExit = [this] { ProfilesListBox_MouseExit(); };
  list.onMouseMove = [this](int x, int y) { ProfilesListBox_MouseMove(x, y); };
  list.onCompareRows = [this](int a, int b, int column, int& result) {
    return ProfilesListBox_CompareRows(a, b, column, result);
  };
  list.onSortColumn = [this](int column) { return ProfilesListBox_SortColumn(column); };
  list.onHeaderPressed = [this](int column) { return ProfilesListBox_HeaderPressed(column); };
  TypeFilterPopup.onChange = [this] { TypeFilterPopup_Change(); };
  NameFilterField.onTextChange = [this] { NameFilterField_TextChange(); };
  DomainFilterPopup.onChange = [this] { DomainFilterPopup_Change(); };
  CreatorFilterPopup.onChange = [this] { CreatorFilterPopup_Change(); };
  AssociatedWithDisplayFilterPopup.onChange = [this] { AssociatedWithDisplayFilterPopup_Change(); };
  RefreshButton.onAction = [this] { RefreshButton_Action(); };
  SetButton.onAction = [this] { SetButton_Action(); };
  RenameButton.onAction = [this] { RenameButton_Action(); };
  DeleteButton.onAction = [this] { DeleteButton_Action(); };
  DuplicateButton.onAction = [this] { DuplicateButton_Action(); };
  ShowOnDiskButton.onAction = [this] { ShowOnDiskButton_Action(); };
  ExportButton.onAction = [this] { ExportButton_Action(); };
}

// Defined here rather than in the class, where the timer types are complete: destroying a
// unique_ptr needs the full type of what it holds.
ProfileManagement::~ProfileManagement() = default;

std::string ProfileManagement::kExport3DLut() {
  return texts::Lookup("ProfileManagement.kExport3DLut", "Export 3D LUT\u2026", {});
}
std::string ProfileManagement::kSaveYour3DLutFileAs() {
  return texts::Lookup("ProfileManagement.kSaveYour3DLutFileAs", "Save your 3D LUT file as...", {});
}
std::string ProfileManagement::kWasSavedSuccessfully() {
  return texts::Lookup("ProfileManagement.kWasSavedSuccessfully", "was saved successfully.", {});
}

// Runs in three stages: take the lock, put the list and the state in order, then find the screen,
// fill the list and show the window. A window that fails at the lock leaves early with fPrepared
// and fMutexPMEntered unset, and Event_Closing relies on both to know what there is to save and
// release.
void ProfileManagement::Event_Opening() {
  // The window paints its own background (Event_Paint).
  if (HasBackgroundColor()) SetHasBackgroundColor(false);
  UtilityApp* app = UtilityApp::Current();
  if (app) IconCanvas.SetBackdrop(app->GetTavrelIcon());

  // TryEnter does not wait. If the lock is already held elsewhere, this window hides itself before
  // it has scanned a folder or changed any saved setting.
  fMutexPM = std::make_unique<fw::NamedLock>(kLock);
  if (!fMutexPM->TryEnter()) {
    Hide();
    return;
  }
  fMutexPMEntered = true;
  fPrepared = true;

  if (app) {
    // The scan compares each file's parent folder with these three, for the domain filter and for
    // the protected flag. An item that is not valid matches no file, so without an app neither
    // test finds a folder.
    fOSXSystemProfilesFolder = app->DoGetSystemProfilesFolder(-32766);
    fOSXLocalProfilesFolder = app->DoGetSystemProfilesFolder(-32765);
    fOSXUserProfilesFolder = app->DoGetSystemProfilesFolder(-32763);
  }
  const fw::Color text = app ? app->GetCustomTextColor() : fw::Color{0, 0, 0};
  // The cast picks the labels out of all the window's controls; buttons, popups and the list keep
  // their own colours.
  for (int i = 0; i < ControlCount(); ++i)
    if (auto* label = dynamic_cast<fw::Label*>(ControlAt(i))) label->SetTextColor(text);
  SetBackgroundColor(app ? app->GetCustomBackColor() : fw::Color{231, 231, 231});
  // DoFillProfilesList shows the buttons again when it has at least one profile to list.
  SetButtonsVisible(false);

  fw::ListBox& list = ProfilesListBox;
  // The third column is for data, not for reading: the scan stores each row's file there as a cell
  // tag, and DoGetProfileFolderItemFromList reads it back. It has to exist even though its default
  // width is 0%.
  list.SetColumnCount(3);
  list.SetHasHeader(true);
  list.SetHeading(0, Vask3_10_Strings::IDS_Name());
  list.SetHeading(1, UtilityStrings::kDate());
  // The headings' dividers can be dragged (the framework's lists allow it).
  if (app && !app->fProfileListWidths.empty()) list.SetColumnWidths(app->fProfileListWidths);
  else list.SetColumnWidths("*,*,0%");
  // The saved column is checked against the count set above, so a value such as 3 or -1 leaves the
  // list unsorted here. A negative saved direction gives -1; anything else, 0 included, gives 1.
  const int64_t sortColumn = app ? app->fSortColumn : 0;
  if (sortColumn >= 0 && sortColumn < list.ColumnCount()) {
    list.SetSortedColumn(static_cast<int>(sortColumn));
    list.SetColumnSortDirection(static_cast<int>(sortColumn), app && app->fSortDirection < 0 ? -1 : 1);
  }

  // State from an earlier use of the window is dropped. The base name and extension get the same
  // values that FlagAndClearRLSProfileSet puts back when a set is cleared.
  fRescrollTimer.reset();
  fSpecialKeysLegendVisible = fRLSSelected = false;
  fRLSSelectedBaseName.clear();
  fRLSSelectedBaseExtension = "xxx";
  fRLSSelectedContainsDisplayProfile = fShowDisplayProfileName = fShowProtectedProfiles = false;
  fShowNoCalibrationLUTProfiles = fShowFullPathNames = fShowCrossPlatformProfiles = false;
  fDisplayProfile = {};
  fMyScreen = 0;

  // The window starts on the main screen (index 0), wherever the desktop
  // put it: the search below then finds that screen.
  DoCenterOnScreen(0);
  DoFindMyScreen(true, false);
  DoUpdateTitle();
  // Taken after the first centring and before the second, so these hold the position on the main
  // screen and not the one on fMyScreen.
  fLastTop = Top();
  fLastLeft = Left();
  DoCenterOnScreen(fMyScreen);
  if (fNumScreens > 1) PromptText.SetText(PromptText.Text() + " " + DunmorStrings::kProfileManagerPrompt2());
  // The scan comes late because it depends on the steps above: the three folders, the three
  // columns and the sort column. It comes before Show, so the window appears with its rows in
  // place.
  DoFillProfilesList();
  Show();
}

// Undoes the opening and has to cope with one that stopped at the lock, so each step tests what it
// releases.
void ProfileManagement::Event_Closing() {
  UtilityApp* app = UtilityApp::Current();
  // Cleared first, because the rescroll timer's action returns at once when this is false.
  if (app) app->fDoingProfileManagement = false;
  // A window that never got past the lock has its designer's single
  // column: its widths would spoil the next opening's.
  if (app && fPrepared) app->fProfileListWidths = ProfilesListBox.ColumnWidths();
  // The rows and fProfileFolderItems are emptied together, as the scan fills them together, one
  // item for each profile row.
  ProfilesListBox.RemoveAllRows();
  fProfileFolderItems.clear();
  fDisplayProfile = {};
  fDisplayProfileFolderItem = fLastDisplayProfileFolderItem = {};
  fOSXLocalProfilesFolder = fOSXSystemProfilesFolder = fOSXUserProfilesFolder = {};
  if (fWindowMovedTimer) {
    fWindowMovedTimer->Stop();
    fWindowMovedTimer.reset();
  }
  if (fRescrollTimer) {
    fRescrollTimer->Stop();
    fRescrollTimer.reset();
  }
  // Only a window that entered the lock may leave it; one that was refused would otherwise release
  // a lock it never held. Clearing the flag makes a second closing skip this block.
  if (fMutexPM && fMutexPMEntered) {
    fMutexPM->Leave();
    fMutexPMEntered = false;
    fMutexPM.reset();
  }
  Hide();
}

// Ends the work without releasing anything itself: the lock, the timers and the column widths are
// dealt with in Event_Closing.
void ProfileManagement::FinishedButton_Action() {
  if (UtilityApp* app = UtilityApp::Current()) app->fDoingProfileManagement = false;
  Hide();
}

// Letters work in either case, because the key is lowercased first. The result is true for a key
// used here and false for any other. Each key flips one flag, so pressing it twice restores the
// former view.
bool ProfileManagement::Event_KeyDown(const std::string& key) {
  const std::string k = fw::Lowercase(key);
  if (k == "d") {
    fShowDisplayProfileName = !fShowDisplayProfileName;
    DoUpdateTitle();
  } else if (k == "s") {
    fShowScreenNumber = !fShowScreenNumber;
    DoUpdateTitle();
  } else if (k == "p") {
    // A repaint is enough for this key and for the other row-colour keys. The scan has already
    // stored the properties in each row's tag, and ProfilesListBox_CellBackgroundPaint weighs them
    // against the show flags whenever it paints.
    fShowProtectedProfiles = !fShowProtectedProfiles;
    InvalidateCurrentProfileList();
  } else if (k == "x") {
    fShowCrossPlatformProfiles = !fShowCrossPlatformProfiles;
    InvalidateCurrentProfileList();
  } else if (k == "3") {
    fShow3DLutProfiles = !fShow3DLutProfiles;
    InvalidateCurrentProfileList();
  } else if (k == "l") {
    // Works the other way round from its neighbours: it marks the rows that lack kFlagLUT.
    fShowNoCalibrationLUTProfiles = !fShowNoCalibrationLUTProfiles;
    InvalidateCurrentProfileList();
  } else if (k == "?") {
    DoToggleSpecialKeysLegend();
  } else if (k == "f") {
    fShowFullPathNames = !fShowFullPathNames;  // shown at the next pointer move over the list
  } else {
    return false;
  }
  return true;
}

void ProfileManagement::DoToggleSpecialKeysLegend() {
  fSpecialKeysLegendVisible = !fSpecialKeysLegendVisible;
  RefreshUIFromSelection();
}

// A drag can raise many move events, but the search for the screen waits until the mouse button is
// up. The first event starts the timer, which starts itself again for as long as the button is
// down.
void ProfileManagement::Event_Moved() {
  // While a timer exists, further moves are ignored. Replacing it on each event would keep putting
  // off the moment it fires.
  if (fWindowMovedTimer) return;
  fWindowMovedTimer = std::make_unique<WindowMovedTimer>(*this, kMovedPeriodMs);
  fWindowMovedTimer->Start();
}

// Called from WindowMovedTimer's own action. The reset destroys that timer, so the timer must not
// touch its members after this call returns. With the pointer empty again, the next drag can start
// a new timer.
void ProfileManagement::DoWindowsWindowMovedMouseUp() {
  DoMoved();
  if (fWindowMovedTimer) {
    fWindowMovedTimer->Stop();
    fWindowMovedTimer.reset();
  }
}

void ProfileManagement::DoMoved() {
  DoFindMyScreen(false, false);
  DoUpdateTitle();
}

// An index outside the list of screens falls back to screen 0, and with no screens at all the
// window stays where it is. Example: a window 1000 wide on a screen at left 1920 and 1920 wide
// goes to 1920 + 460 = 2380.
void ProfileManagement::DoCenterOnScreen(int64_t screen) {
  const std::vector<fw::Screen> screens = fw::Screens();
  if (screens.empty()) return;
  const fw::Rect b = screens[screen >= 0 && screen < static_cast<int64_t>(screens.size()) ? screen : 0].bounds;
  // Dividing by 2.0 keeps the half until trunc drops it towards zero, which matters on screens
  // with negative coordinates: -1460.5 becomes -1460.
  SetTop(static_cast<int>(std::trunc(b.top + (b.height - Height()) / 2.0)));
  SetLeft(static_cast<int>(std::trunc(b.left + (b.width - Width()) / 2.0)));
}

// Shared edges count as inside. On a screen at left 0 and 1920 wide, a window 1000 wide fits at
// left 920 but not at 921. A bad index gives false here, with no fallback to screen 0.
bool ProfileManagement::InScreenCompletely(int64_t k) const {
  const std::vector<fw::Screen> screens = fw::Screens();
  if (k < 0 || k >= static_cast<int64_t>(screens.size())) return false;
  const fw::Rect s = screens[k].bounds;
  return s.top <= Top() && s.left <= Left() && Left() + Width() <= s.left + s.width &&
         Top() + Height() <= s.top + s.height;
}

namespace {

// The first screen whose bounds hold x strictly inside, -1 for none.
int64_t ScreenAcross(int64_t x) {
  // Only the horizontal extent is compared, so of two screens one above the other the first in the
  // list wins. An x on the border itself belongs to neither side: with screens 0 to 1920 and 1920
  // to 3840, 1920 gives -1.
  const std::vector<fw::Screen> screens = fw::Screens();
  for (size_t i = 0; i < screens.size(); ++i)
    if (screens[i].bounds.left < x && x < screens[i].bounds.left + screens[i].bounds.width)
      return static_cast<int64_t>(i);
  return -1;
}

}  // namespace

// Tells whether the window's left edge has crossed onto a screen left of the last one. Example:
// with fLastScreenLeft 1920 and the window at 1800, a screen spanning 0 to 1920 is found. `k`
// stays untouched if the edge has not crossed, and becomes -1 if it has but no screen lies there.
bool ProfileManagement::InScreenToLeftPartial(int64_t& k) const {
  if (Left() >= fLastScreenLeft) return false;
  k = ScreenAcross(Left());
  return k != -1;
}

bool ProfileManagement::InScreenToRightPartial(int64_t& k) const {
  const int64_t right = Left() + Width();
  // A right edge exactly on the last screen's border has not crossed it: for a screen 0 to 1920,
  // 1920 returns false and 1921 goes on to the search.
  if (right <= fLastScreenLeft + fLastScreenWidth) return false;
  k = ScreenAcross(right);
  return k != -1;
}

void ProfileManagement::Event_Paint(fw::Graphics& g, const std::vector<fw::Rect>&) {
  UtilityApp* app = UtilityApp::Current();
  // Event_Opening switched off the window's own background, so this fill supplies the colour, with
  // the same fallback grey as there.
  g.SetDrawingColor(app ? app->GetCustomBackColor() : fw::Color{231, 231, 231});
  g.FillRectangle(0, 0, Width() + 1, Height() + 1);
}

}  // namespace utility
