/*
 * Runs a small maintenance window that opens the application, preferences and profile folders, and
 * puts the preferences file or the display records aside by renaming them. The folder and delete
 * handlers first write "*" to the info and status labels through BeginAction, then look up their
 * item and write a code to the status label, 0 meaning success. Apart from the profile folder's
 * handler, they return early when the item is not valid, so a "*" left in the status label means
 * that nothing was tried. Folders are opened through OpenFolder, and both delete buttons end in
 * SetAside.
 */
#include "infowindows/Utility.h"

#include <cerrno>
#include <string>

#include "displayinfo/DisplayInfo.h"
#include "fw/format.h"
#include "fw/services.h"
#include "globals/AppInterface.h"
#include "globals/Globals.h"
#include "globals/Placement.h"
#include "icc/CMSSupport.h"
#include "prefs/PreferencesUtils.h"
#include "prefs/Utils.h"
#include "texts/STRs.h"

namespace {

constexpr const char* kCompany = "Morvaleen";

constexpr int kButtonLeft = 20;
constexpr int kButtonWidth = 80;
constexpr int kTextLeft = 112;
constexpr int kRowTop = 20;
constexpr int kRowStep = 32;

// A button and its label take the same row number and so stay level. Row 3 starts at 20 + 3 * 32 =
// 116; row 4 starts at 148 and its 22-high button ends at 170, above the info line at 190. A
// further row would run into that line.
int RowTop(int row) { return kRowTop + row * kRowStep; }

fw::Label& AddLabel(fw::Window& w, const char* name, int left, int top, int width, int height, const char* text,
                    fw::TextAlignment alignment = fw::TextAlignment::Left) {
  auto& label = w.Add<fw::Label>(name, left, top, width, height);
  label.SetText(text);
  label.SetAlignment(alignment);
  return label;
}

fw::Label& AddRowLabel(fw::Window& w, const char* name, int row, const char* text) {
  // The label is 20 high beside a button of 22, so one pixel down centres it on the button.
  return AddLabel(w, name, kTextLeft, RowTop(row) + 1, 330, 20, text);
}

fw::PushButton& AddButton(fw::Window& w, const char* name, int left, int top, const char* caption) {
  auto& button = w.Add<fw::PushButton>(name, left, top, kButtonWidth, 22);
  button.SetCaption(caption);
  return button;
}

fw::FolderItem PreferencesFolder() {
  return PreferencesUtils::GetFolderItemForPreferencesFolder(kCompany, Utils::GetApplicationNameForPrefsFolder());
}

// Shows the folder in the file manager. The path goes to the desktop as one
// argument, never through a shell, so blanks, quotes or ";" in it open
// exactly that folder. 0 when the file manager was asked.
int64_t OpenFolder(const fw::FolderItem& folder) {
  // The codes are errno values, so they can share the status label with the codes of the other
  // actions.
  if (!folder.IsFolder()) return ENOENT;
  // Reveal answers only yes or no, so EIO stands for whatever kept the file manager from opening
  // the folder.
  return fw::Workspace().Reveal(folder.Path()) ? 0 : EIO;
}

}  // namespace

// The controls are made in the initialiser list, where the declaration order of the members, not
// the order written here, decides what runs first. ApplySettings touches the window alone and
// needs none of the controls.
Utility::Utility()
    : settingsApplied_(ApplySettings()),
      ScreenTitle(AddRowLabel(*this, "ScreenTitle", 0, "open folder containing application")),
      m_OpenAppFolder(AddButton(*this, "m_OpenAppFolder", kButtonLeft, RowTop(0), "Open")),
      StaticText2(AddLabel(*this, "StaticText2", kButtonLeft, 256, kButtonWidth, 20, "Status:",
                           fw::TextAlignment::Right)),
      m_Status(AddLabel(*this, "m_Status", kTextLeft, 256, 300, 20, "")),
      m_OpenPrefFolder(AddButton(*this, "m_OpenPrefFolder", kButtonLeft, RowTop(1), "Open")),
      StaticText3(AddRowLabel(*this, "StaticText3", 1, "open folder containing preferences")),
      m_OpenColorFolder(AddButton(*this, "m_OpenColorFolder", kButtonLeft, RowTop(2), "Open")),
      StaticText4(AddRowLabel(*this, "StaticText4", 2, "open folder containing profiles")),
      m_DoneButton(AddButton(*this, "m_DoneButton", 440, 254, "Done")),
      m_DeletePrefs(AddButton(*this, "m_DeletePrefs", kButtonLeft, RowTop(3), "Delete")),
      StaticText5(AddRowLabel(*this, "StaticText5", 3, "delete the preferences file")),
      StaticText6(AddRowLabel(*this, "StaticText6", 4, "delete the display information")),
      m_DeleteDisplayInfo(AddButton(*this, "m_DeleteDisplayInfo", kButtonLeft, RowTop(4), "Delete")),
      m_Info(AddLabel(*this, "m_Info", kTextLeft, 190, 408, 40, "")),
      StaticText7(AddLabel(*this, "StaticText7", kButtonLeft, 190, kButtonWidth, 20, "Info:", fw::TextAlignment::Right)),
      Canvas1(Add<fw::Canvas>("Canvas1", 456, 14, 64, 64)) {
  m_Info.SetMultiline(true);
  Canvas1.SetAllowFocus(false);
  m_OpenAppFolder.onAction = [this] { m_OpenAppFolder_Action(); };
  m_OpenPrefFolder.onAction = [this] { m_OpenPrefFolder_Action(); };
  m_OpenColorFolder.onAction = [this] { m_OpenColorFolder_Action(); };
  m_DoneButton.onAction = [this] { m_DoneButton_Action(); };
  m_DeletePrefs.onAction = [this] { m_DeletePrefs_Action(); };
  m_DeleteDisplayInfo.onAction = [this] { m_DeleteDisplayInfo_Action(); };
}

bool Utility::ApplySettings() {
  SetKind(fw::WindowKind::MovableModal);
  SetTitleBarButtons(true, false, false, false);
  SetResizable(false);
  SetBounds(fw::Rect{0, 0, 540, 294});
  SetMaintenanceWindow(true);
  // No window of the application is open yet: the middle of the main
  // display's working area.
  Utils::PositionWindowOnThisDevice(this, 0, 1);
  // A value is returned only so that the call can initialise a member.
  return true;
}

void Utility::Open() {
  // The window can come up without a running application object; the canvas then gets no backdrop.
  if (HasRunningApp()) Canvas1.SetBackdrop(RunningApp().GetTavrelIcon());
  SetTitle(Utils::GetApplicationName(false) + " " + Utils::GetApplicationVersion());
  m_Info.SetText("");
  m_Status.SetText("");
  Refresh();
}

bool Utility::Event_KeyDown(const std::string& key) { return Globals::ProcessKeyDown(*this, key); }

// Overwrites the previous result before anything can fail, so an early return does not leave an
// older path or code on show.
void Utility::BeginAction() {
  m_Info.SetText("*");
  m_Status.SetText("*");
}

void Utility::m_OpenAppFolder_Action() {
  BeginAction();
  const fw::FolderItem folder = fw::GetSpecialFolder(fw::SpecialFolder::Application);
  if (!folder.IsValid()) return;
  m_Status.SetText(std::to_string(OpenFolder(folder)));
}

void Utility::m_OpenPrefFolder_Action() {
  BeginAction();
  const fw::FolderItem folder = PreferencesFolder();
  if (!folder.IsValid()) return;
  m_Status.SetText(std::to_string(OpenFolder(folder)));
}

void Utility::m_OpenColorFolder_Action() {
  BeginAction();
  // The computer's profile folder, then the user's; the first failure ends
  // the row with its code.
  int64_t code = 0;
  // The code is overwritten on each pass. If the first folder opens (0) and the second does not
  // exist, the label shows ENOENT.
  for (const bool user : {false, true}) {
    fw::FolderItem folder;
    std::string text;
    code = CMSSupport::GetColorDirectory(folder, text, user);
    if (code != 0 || !folder.IsValid()) break;
    code = OpenFolder(folder);
    if (code != 0) break;
  }
  m_Status.SetText(std::to_string(code));
}

void Utility::m_DoneButton_Action() { Hide(); }

// Renames the item in its own folder to its name, a blank and the date and time, so nothing is
// erased. The path is shown first, while the item still has its old name.
void Utility::SetAside(fw::FolderItem item, const fw::Date& now) {
  m_Info.SetText("Delete " + item.Path());
  std::string name = item.Name() + " " + fw::SQLDateTime(now);
  // The time part is written with colons, which not every file system takes in a name.
  Utils::ValidateFileName(name);
  // Two presses in one second give the same name: the second must not
  // replace what the first set aside.
  const bool renamed = item.RenameWithoutReplacing(name);
  // The error code is read straight after the rename, before another file operation can replace
  // it, and only when the rename failed.
  m_Status.SetText(std::to_string(renamed ? 0 : fw::FolderItem::LastErrorCode()));
}

void Utility::m_DeletePrefs_Action() {
  // Taken before the lookup, so the new name carries the moment of the press.
  const fw::Date now = fw::Now();
  BeginAction();
  const fw::FolderItem file = PreferencesUtils::GetFolderItemForPreferencesFile(
      kCompany, Utils::GetApplicationNameForPrefsFolder(), STRs::IDS_PrefsFileName());
  if (!file.IsValid()) return;
  SetAside(file, now);
}

void Utility::m_DeleteDisplayInfo_Action() {
  const fw::Date now = fw::Now();
  BeginAction();
  const fw::FolderItem prefs = PreferencesFolder();
  if (!prefs.IsValid()) return;
  // The records are set aside as one folder, so a single rename covers all of them.
  const fw::FolderItem records = prefs.Child(DisplayInfo::RecordFolderName());
  if (!records.IsValid()) return;
  SetAside(records, now);
}
