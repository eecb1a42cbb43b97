/*
 * Builds and runs the window that edits a soft-proof dialog's default content path, subfolder
 * choice, working space and gamut warning colour. FinishInit links it to the owning
 * SoftProofDialog and loads that dialog's values into the controls. From then on edits are held
 * only in the controls and in fDefaultSPContentPath, where the button handlers put them.
 * PB_OK1_Action compares them with what the owner has and passes on just the differences, to the
 * owner and, where there is one, to the preference file. It then hides the window.
 */
#include "softproof/AdvancedSoftProofSettings.h"

#include <filesystem>
#include <memory>

#include "fw/dialogs.h"
#include "fw/text.h"
#include "globals/Globals.h"
#include "globals/Placement.h"
#include "prefs/XmlPreferences.h"
#include "proofviews/MyOpenDialogMBS.h"
#include "softproof/SoftProofDialog.h"
#include "texts/DialogStrings.h"
#include "texts/DunmorStrings.h"
#include "texts/QVN_21_Strings.h"
#include "texts/Vask3_10_Strings.h"

namespace {

constexpr int64_t kCentred = 1;

// The item a stored path names: only an absolute path does, and a path that
// cannot be made an item counts as none.
fw::FolderItem ItemOf(const std::string& path) {
  // The empty test must come first, since front() on an empty string is undefined.
  if (path.empty() || path.front() != '/') return {};
  try {
    return fw::FolderItem(path);
  } catch (const std::exception&) {
    return {};
  }
}

// The path as it is shown: without "." and ".." steps (the program's own
// data is found beside its folder through "bin/.."). The stored path is
// left as it was chosen.
std::string ShownPath(const std::string& path) {
  // Relative text is shown untouched.
  if (path.empty() || path.front() != '/') return path;
  // Works on the text alone, without reading the disk: "/a/bin/../data" becomes "/a/data" even if
  // neither exists.
  return std::filesystem::path(path).lexically_normal().string();
}

// Exists() is asked only of a valid item, so the empty item that ItemOf gives for a bad path
// counts as unusable here.
bool Usable(const fw::FolderItem& item) { return item.IsValid() && item.Exists(); }

// Takes the text by value, so the caller's string keeps its placeholder.
std::string Replaced(std::string text, std::string_view what, std::string_view with) {
  fw::ReplaceAll(text, what, with);
  return text;
}

// Writes through the main preference file; without one (a tool showing the
// dialog alone) only the owner changes.
XmlPreferences* Prefs() { return Globals::gNewPrefs.get(); }

}  // namespace

// Lays out the controls at fixed positions, then sets their texts and handlers. Nothing of the
// owner is known yet: until FinishInit has run, the handlers that need it return early and OK
// merely hides the window.
AdvancedSoftProofSettings::AdvancedSoftProofSettings()
    : DefaultLabel(Add<fw::Label>("DefaultLabel", 20, 23, 843, 89)),
      Set1Button(Add<BetterLookingButton>("Set1Button", 23, 124, 262, 20)),
      ResetDefaultSourceButton(Add<BetterLookingButton>("ResetDefaultSourceButton", 300, 124, 262, 20)),
      ClearButton(Add<BetterLookingButton>("ClearButton", 578, 124, 120, 20)),
      DefaultSPContentPath(Add<fw::Label>("DefaultSPContentPath", 23, 166, 838, 32)),
      Line1(Add<fw::Line>("Line1", 20, 208, 844, 1)),
      IncludeSubfoldersBox(Add<fw::CheckBox>("IncludeSubfoldersBox", 20, 222, 20, 22)),
      IncludeSubfoldersLabel(Add<fw::Label>("IncludeSubfoldersLabel", 47, 222, 813, 20)),
      Line2(Add<fw::Line>("Line2", 20, 260, 844, 1)),
      WorkingSpaceLabel(Add<fw::Label>("WorkingSpaceLabel", 6, 284, 199, 20)),
      WorkingSpacePopup(Add<fw::PopupMenu>("WorkingSpacePopup", 217, 284, 213, 20)),
      GamutWarningColorLabel(Add<fw::Label>("GamutWarningColorLabel", 453, 284, 315, 20)),
      GamutColorRect(Add<fw::Rectangle>("GamutColorRect", 780, 283, 40, 24)),
      PB_Cancel1(Add<fw::PushButton>("PB_Cancel1", 607, 365, 120, 22)),
      PB_OK1(Add<fw::PushButton>("PB_OK1", 743, 365, 120, 22)) {
  SetTitle(Vask3_10_Strings::IDS_AdvancedSettings());
  SetKind(fw::WindowKind::MovableModal);
  SetBounds({0, 0, kWidth, kHeight});
  SetTitleBarButtons(false, false, false, false);
  SetResizable(false);

  DefaultLabel.SetText(DunmorStrings::kDefaultContentFolderOrFile());
  DefaultLabel.SetMultiline(true);
  Set1Button.SetCaption(DunmorStrings::kSetFolderOrFile());
  ResetDefaultSourceButton.SetCaption(DunmorStrings::kResetToDefault());
  ClearButton.SetCaption(DunmorStrings::kDunmorClear());
  DefaultSPContentPath.SetMultiline(true);
  // Both rules are flat, each at its own top, and run from 20 to 864, which matches the left edge
  // of 20 and the width of 844 given above.
  for (fw::Line* line : {&Line1, &Line2}) {
    line->SetPoints(20, line->Top(), 864, line->Top());
    line->SetLineColor(fw::RGB(0, 0, 0));
    line->SetThickness(1);
  }
  // The box has no text of its own; the wording is in the label beside it, so both carry the same
  // tooltip.
  IncludeSubfoldersBox.SetCaption("");
  IncludeSubfoldersBox.SetTooltip(DunmorStrings::kIncludeSubfoldersHelpTag());
  IncludeSubfoldersLabel.SetText(DunmorStrings::kIncludeSubfolders());
  IncludeSubfoldersLabel.SetTooltip(DunmorStrings::kIncludeSubfoldersHelpTag());
  WorkingSpaceLabel.SetText(DunmorStrings::kRGBWorkingSpace());
  WorkingSpaceLabel.SetAlignment(fw::TextAlignment::Right);
  GamutWarningColorLabel.SetText(DunmorStrings::kGamutWarningColor());
  GamutWarningColorLabel.SetAlignment(fw::TextAlignment::Right);
  GamutColorRect.SetBorderColor(fw::RGB(0, 0, 0));
  GamutColorRect.SetBorderThickness(1);
  PB_Cancel1.SetCaption(DialogStrings::IDS_Cancel());
  PB_OK1.SetCaption(DialogStrings::IDS_OK());
  for (fw::PushButton* b : {&PB_Cancel1, &PB_OK1}) {
    b->SetDefault(false);
    b->SetCancel(false);
  }

  // The handlers capture this, so the window must stay at the same address for as long as its
  // controls can call them.
  Set1Button.onAction = [this] { Set1Button_Action(); };
  ResetDefaultSourceButton.onAction = [this] { ResetDefaultSourceButton_Action(); };
  ClearButton.onAction = [this] { ClearButton_Action(); };
  PB_OK1.onAction = [this] { PB_OK1_Action(); };
  PB_Cancel1.onAction = [this] { PB_Cancel1_Action(); };
  IncludeSubfoldersLabel.onMouseDown = [this](int x, int y) { return IncludeSubfoldersLabel_MouseDown(x, y); };
  GamutWarningColorLabel.onMouseDown = [this](int x, int y) { return GamutWarningColorLabel_MouseDown(x, y); };
  GamutColorRect.onMouseDown = [this](int x, int y) { return GamutColorRect_MouseDown(x, y); };
}

// The long caption acts as the box's own.
bool AdvancedSoftProofSettings::IncludeSubfoldersLabel_MouseDown(int, int) {
  IncludeSubfoldersBox.SetValue(!IncludeSubfoldersBox.Value());
  return true;
}

// The label opens the same picker as the colour swatch beside it.
bool AdvancedSoftProofSettings::GamutWarningColorLabel_MouseDown(int, int) {
  DoColorPicker();
  return false;
}

bool AdvancedSoftProofSettings::GamutColorRect_MouseDown(int, int) {
  DoColorPicker();
  return false;
}

void AdvancedSoftProofSettings::Open() {
  Utils::PositionWindowOnCurrentDevice(this, kCentred);
  Refresh();
}

// Meant to run once per window, before the user can act: the working space rows are appended
// without clearing, so a second call would list them twice.
void AdvancedSoftProofSettings::FinishInit(SoftProofDialog& owner) {
  fOwner = &owner;
  IncludeSubfoldersBox.SetValue(owner.fIncludeSubfolders);
  fDefaultSPContentPath = owner.fDefaultContentPath;
  SetLocationText();
  GamutColorRect.SetFillColor(owner.fGamutWarningColor);
  fw::PopupMenu& rows = *owner.WorkingSpacePopup();
  // Rows are copied in the owner's order, because PB_OK1_Action hands the index chosen here
  // straight to the owner's popup.
  for (int i = 0; i < rows.RowCount(); ++i) WorkingSpacePopup.AddRow(rows.RowText(i));
  fInitialWorkingSpaceIndex = rows.ListIndex();
  WorkingSpacePopup.SetListIndex(static_cast<int>(fInitialWorkingSpaceIndex));
}

void AdvancedSoftProofSettings::SetLocationText() {
  const std::string caption = DunmorStrings::kLocation();
  std::string kind;
  if (fDefaultSPContentPath.empty()) {
    kind = DunmorStrings::kNone();
  } else {
    const fw::FolderItem item = ItemOf(fDefaultSPContentPath);
    if (Usable(item)) kind = item.IsFolder() ? DunmorStrings::kAPFolder() : DunmorStrings::kAPFile();
    else kind = "????";
  }
  fLocationText = Replaced(caption, "#", kind);
  DefaultSPContentPath.SetText(fLocationText + " " + ShownPath(fDefaultSPContentPath));
}

void AdvancedSoftProofSettings::Set1Button_Action() {
  MyOpenDialogMBS dialog;
  dialog.SetKind(MyOpenDialogMBS::kImages);
  dialog.showsHiddenFiles = false;
  dialog.allowsMultipleSelection = false;
  dialog.canChooseDirectories = true;
  dialog.canChooseFiles = true;
  dialog.actionButtonLabel = Vask3_10_Strings::IDS_Continue();
  dialog.cancelButtonLabel = QVN_21_Strings::kCancel();
  dialog.title = DunmorStrings::kSelectFolderOrImageFileForDefaultContent();
  // Cancelling, or choosing nothing, keeps the path as it was.
  if (!dialog.ShowDialog() || dialog.FileCount() < 1) return;
  const fw::FolderItem& chosen = dialog.Files(0);
  if (!chosen.Exists()) return;
  // Only the pending path changes; the owner sees it on OK.
  fDefaultSPContentPath = chosen.Path();
  SetLocationText();
}

void AdvancedSoftProofSettings::ResetDefaultSourceButton_Action() {
  if (!fOwner) return;
  const fw::FolderItem& content = fOwner->fHost.defaultContent;
  // With no usable default content from the host, the button leaves the current path alone.
  if (!Usable(content)) return;
  fDefaultSPContentPath = content.Path();
  SetLocationText();
}

void AdvancedSoftProofSettings::ClearButton_Action() {
  // An empty path is a real choice, meaning no default content, and OK accepts it.
  fDefaultSPContentPath.clear();
  SetLocationText();
}

void AdvancedSoftProofSettings::DoColorPicker() {
  if (!fOwner) return;
  // From the committed colour, not from an earlier pick of this opening.
  fw::Color picked = fOwner->fGamutWarningColor;
  if (!fw::SelectColor(picked, DunmorStrings::kSelectAColor())) return;
  // The swatch itself holds the pending colour: PB_OK1_Action reads it back from this fill.
  GamutColorRect.SetFillColor(fw::RGB(picked.red, picked.green, picked.blue));
  GamutColorRect.Refresh();
}

void AdvancedSoftProofSettings::PB_OK1_Action() {
  if (!fOwner) {
    Hide();
    return;
  }
  SoftProofDialog& owner = *fOwner;
  XmlPreferences* prefs = Prefs();

  const bool include = IncludeSubfoldersBox.Value();
  if (include != owner.fIncludeSubfolders) {
    owner.fIncludeSubfolders = include;
    if (prefs) prefs->SetValue("SoftProofIncludeSubfolders", include);
  }

  // A location that names nothing usable is dropped: the previous one stays.
  const std::string& p = fDefaultSPContentPath;
  // Checked again here because a file or folder may have gone since it was chosen.
  const bool acceptable = p.empty() || Usable(ItemOf(p));
  if (acceptable && p != owner.fDefaultContentPath) {
    owner.fDefaultContentPath = p;
    // The preference gets the word "e-mpty" for a cleared path while the owner holds a truly empty
    // string, so code reading the preference has to map that word back.
    if (prefs) prefs->SetValue("defaultSPContentPath", p.empty() ? std::string("e-mpty") : p, true);
  }

  const int i = WorkingSpacePopup.ListIndex();
  // Compared with the row selected at FinishInit; a negative index, no row selected, changes
  // nothing.
  if (i != fInitialWorkingSpaceIndex && i >= 0) {
    // The row's text is stored, not its index, so the saved choice doesn't depend on the order of
    // the list.
    if (prefs) prefs->SetValue("SoftProofWorkingSpaceName", WorkingSpacePopup.RowText(i), true);
    owner.WorkingSpacePopup()->SetListIndex(i);  // takes the new working space
    // The shown image is rendered again through it, at the same view (with
    // no image shown the refresh finds nothing to render, and the crop it
    // would restore is checked against the image when one is read).
    owner.DoSaveImageCrop();
    owner.RefreshUIFromSelection(true);
  }

  const fw::Color c = GamutColorRect.FillColor();
  const fw::Color was = owner.fGamutWarningColor;
  // A change in one channel writes all three: going from (255, 0, 0) to (255, 0, 128) stores red
  // and green again along with blue.
  if (c.red != was.red || c.green != was.green || c.blue != was.blue) {
    if (prefs) {
      prefs->SetValue("GamutWarningColorRed", static_cast<int64_t>(c.red));
      prefs->SetValue("GamutWarningColorGreen", static_cast<int64_t>(c.green));
      prefs->SetValue("GamutWarningColorBlue", static_cast<int64_t>(c.blue));
    }
    owner.fGamutWarningColor = fw::RGB(c.red, c.green, c.blue);
    // Comes after the new colour is stored in the owner. A working space refresh above ran while
    // the owner still had the old colour, so this update is needed even when both changed.
    owner.DoUpdateSoftProofAndPreview();
  }
  Hide();
}
