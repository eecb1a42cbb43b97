// The soft-proof window's device pop-up (installed profiles through four
// filters) and working-space pop-up (the five shipped working spaces), and
// the profile file of the display under the window.

#include <string>
#include <vector>

#include "colorsync/folders.h"
#include "colorsync/profile_name.h"
#include "fw/text.h"
#include "quadrel/quadrel.h"
#include "softproof/SoftProofDialog.h"
#include "texts/DunmorStrings.h"

using proofcore::Profile;
using proofcore::ProfileRef;

namespace {

constexpr int64_t kSystemDomain = -32766, kLocalDomain = -32765, kUserDomain = -32763;

struct Flags {
  bool input, display, tablet, printer, link, abstract, space, named, makers, makersMV03, vcgt;
};

Flags Test(const Profile& p) {
  Flags f{};
  SoftProofDialog::DoTestProfile(p, f.input, f.display, f.tablet, f.printer, f.link, f.abstract, f.space, f.named,
                                 f.makers, f.makersMV03, f.vcgt);
  return f;
}

// The text is taken by value, so the caller's tooltip template keeps its # for the next use.
std::string Replaced(std::string text, std::string_view what, std::string_view with) {
  fw::ReplaceAll(text, what, with);
  return text;
}

}  // namespace

void SoftProofDialog::SetProofingControlsEnabled(const std::vector<fw::Control*>& controls, bool enabled) {
  for (fw::Control* c : controls) c->SetEnabled(enabled);
}

// Rebuilds the list from disk on each call. Row n of the pop-up and entry n of fProfileFolderItems
// must describe the same profile, because ProfilesPopup_Change turns the row straight into an
// index.
void SoftProofDialog::DoFillProfilesPopup() {
  const std::string nameFilter = NameFilterField()->Text();
  fw::FolderItem domains[3];
  // This order is tied to the rows of the domain filter: row 1 means codes[0], row 3 means
  // codes[2]. Without a folder function in the host the domains stay default items and add no
  // candidates.
  const int64_t codes[3] = {kSystemDomain, kLocalDomain, kUserDomain};
  for (int i = 0; i < 3; ++i)
    if (fHost.systemProfilesFolder) domains[i] = fHost.systemProfilesFolder(codes[i]);

  // The installed profiles of every class, domain by domain.
  std::vector<fw::FolderItem> candidates;
  for (const fw::FolderItem& domain : domains) {
    if (!domain.IsValid()) continue;
    for (const std::string& path : colorsync::InstalledProfilePaths(domain.Path())) candidates.emplace_back(path);
  }

  fw::PopupMenu& popup = *ProfilesPopup();
  // A name of a few hundred characters would open the list as wide as the
  // screen.
  popup.SetListWithinWindow(true);
  popup.RemoveAllRows();
  fProfileFolderItems.clear();
  int rowToSelect = 0, rowCount = 0;
  for (const fw::FolderItem& candidate : candidates) {
    // A file that does not open as a profile gets no row, and so no entry in fProfileFolderItems
    // either.
    const ProfileRef profile = Profile::FromFile(candidate.Path());
    if (!profile) continue;
    const Flags flags = Test(*profile);
    const std::string rowText = GetNameFromDesc(profile);
    bool passes = true;
    // In each of the three pop-up filters, row 0 or no selection lets everything through. The
    // filters are joined by "and": once one has refused a profile, the later ones are not asked.
    const int domainRow = DomainFilterPopup()->ListIndex();
    if (domainRow >= 1 && domainRow <= 3) {
      const fw::FolderItem& domain = domains[domainRow - 1];
      // Only the direct parent folder is compared, so a profile in a subfolder of the domain
      // passes when no domain is chosen but not when its own domain is.
      passes = domain.IsValid() && fw::EqualsIgnoringCase(candidate.Parent().Path(), domain.Path());
    }
    if (passes) {
      const int creatorRow = CreatorFilterPopup()->ListIndex();
      if (creatorRow == 1) passes = flags.makers;
      else if (creatorRow == 2) passes = !flags.makers;
    }
    if (passes) {
      const int typeRow = TypeFilterPopup()->ListIndex();
      if (typeRow == 1) passes = flags.display;
      else if (typeRow == 2) passes = flags.printer;
      else if (typeRow == 3) passes = flags.tablet;
    }
    // The typed text is looked for in the name the row shows, which may differ from both the file
    // name and the description.
    if (passes && !nameFilter.empty()) passes = fw::ContainsIgnoringCase(rowText, nameFilter);
    if (!passes) continue;
    popup.AddRow(rowText);
    // Added in step with the row above; skipping either one would shift the files of all later
    // rows.
    fProfileFolderItems.push_back(candidate);
    // A row without a name is not the device chosen last (whose name starts
    // empty): the first row stands then.
    if (!rowText.empty() && fw::EqualsIgnoringCase(rowText, fLastSelectedProfileName))
      rowToSelect = popup.RowCount() - 1;
    ++rowCount;
  }

  const std::string tooltip = DunmorStrings::kToolTipProfiles();
  if (rowCount > 0) {
    // The pop-up itself is in this list because an earlier fill without matches may have disabled
    // it.
    SetProofingControlsEnabled({PreviewLabel(), PreviewBox(), GamutWarningLabel(), GamutWarningBox(), ProfilesPopup()},
                               true);
    // Rows and files must both be complete by now, since the handler looks up the file, loads the
    // profile and asks for a new preview.
    popup.SetListIndex(rowToSelect);  // runs ProfilesPopup_Change
    popup.SetTooltip(Replaced(tooltip, "#", std::to_string(rowCount) + " " + DunmorStrings::kProfiles()));
    bool printer = false;
    // The selection is read back and checked against the files instead of trusting rowToSelect. A
    // file that has gone or no longer opens counts as not a printer.
    const int selected = popup.ListIndex();
    if (selected >= 0 && selected < static_cast<int>(fProfileFolderItems.size())) {
      const fw::FolderItem& file = fProfileFolderItems[static_cast<size_t>(selected)];
      if (file.IsValid() && file.Exists())
        if (const ProfileRef p = Profile::FromFile(file.Path())) printer = Test(*p).printer;
    }
    // Rendering intent and black point are offered for printer profiles alone, whereas the
    // proofing intent below is enabled for any device.
    SetProofingControlsEnabled({IntentLabel(), IntentPopup(), BlackPointLabel(), BlackPointBox()}, printer);
    SetProofingControlsEnabled({ProofingIntentLabel(), ProofingIntentPopup()}, true);
    fLastSelectedProfileName = popup.Text();
  } else {
    // This row has no entry in fProfileFolderItems, so choosing it does nothing.
    // fLastSelectedProfileName is left alone here, which lets the same device be selected again
    // once the filters match it.
    popup.AddRow(DunmorStrings::kNoProfiles());
    popup.SetEnabled(false);
    popup.SetTooltip(Replaced(tooltip, "#", DunmorStrings::kNoProfiles()));
    SetProofingControlsEnabled({PreviewLabel(), PreviewBox(), GamutWarningLabel(), GamutWarningBox(), IntentLabel(),
                                IntentPopup(), ProofingIntentLabel(), ProofingIntentPopup(), BlackPointLabel(),
                                BlackPointBox(), SimulatePaperColorLabel(), SimulatePaperColorBox(),
                                SimulateBlackInkLabel(), SimulateBlackInkBox()},
                               false);
  }
}

// Each filter only refills the device pop-up.
void SoftProofDialog::TypeFilterPopup_Change() { DoFillProfilesPopup(); }
void SoftProofDialog::DomainFilterPopup_Change() { DoFillProfilesPopup(); }
void SoftProofDialog::CreatorFilterPopup_Change() { DoFillProfilesPopup(); }
void SoftProofDialog::NameFilterField_TextChange() { DoFillProfilesPopup(); }

void SoftProofDialog::ProfilesPopup_Change() {
  fw::PopupMenu& popup = *ProfilesPopup();
  const int row = popup.ListIndex();
  // Only rows with a file behind them choose a device ("No Profiles" has none).
  if (row < 0 || row >= static_cast<int>(fProfileFolderItems.size())) return;
  // The name is remembered before the file is tested, so a device that fails to load is still the
  // one a refill looks for.
  fLastSelectedProfileName = popup.Text();
  const fw::FolderItem& file = fProfileFolderItems[static_cast<size_t>(row)];
  if (!file.IsValid() || !file.Exists()) {
    Alert(DunmorStrings::kErrCantFindProfile());
    return;
  }
  // From here the old profile is gone: a file that does not open leaves no proof profile, while a
  // missing file, handled above, leaves the earlier one in place.
  fSoftProofProfile.reset();
  fSoftProofProfile = Profile::FromFile(file.Path());
  if (!fSoftProofProfile) {
    Alert(DunmorStrings::kErrCantOpenProfile());
    return;
  }
  const bool printer = Test(*fSoftProofProfile).printer;
  SetProofingControlsEnabled({IntentLabel(), IntentPopup(), BlackPointLabel(), BlackPointBox(),
                              SimulatePaperColorLabel(), SimulatePaperColorBox(), SimulateBlackInkLabel(),
                              SimulateBlackInkBox()},
                             printer);
  // Only the soft-proof transform depends on the device; the flag for the normal transform is not
  // touched.
  fTransformSoftproofDirty = true;
  DoUpdatePreview();
}

void SoftProofDialog::DoColorSettings() {
  const fw::FolderItem& folder = fHost.workingSpacesFolder;
  if (!folder.IsValid() || !folder.Exists()) return;
  fAdobeRGBFolderItem = folder.Child("Adobe RGB (1998).icc");
  fAppleRGBFolderItem = folder.Child("Apple RGB.icc");
  fColorMatchRGBFolderItem = folder.Child("ColorMatch RGB.icc");
  fProPhotoRGBFolderItem = folder.Child("ProPhoto RGB.icc");
  fSRGBFolderItem = folder.Child("sRGB IEC61966-2.1.icc");
}

void SoftProofDialog::DoFillWorkingSpacePopup() {
  fw::PopupMenu& popup = *WorkingSpacePopup();
  // Filled once. A further call would add every space a second time, to the rows and to
  // fRGBWorkingSpaces; a call that found no space leaves no rows, so the next one tries again.
  if (popup.RowCount() > 0) return;
  DoColorSettings();
  int rowToSelect = -1, srgbRow = -1;
  auto add = [&](const ProfileRef& profile, const std::string& name) {
    // RowCount is read before the row is added and is therefore its index: with two rows present
    // the new one is row 2. If several names match the preferred one, the last match wins.
    if (fw::ContainsIgnoringCase(name, fDefaultWorkingSpaceName)) rowToSelect = popup.RowCount();
    popup.AddRow(name);
    fRGBWorkingSpaces.push_back(profile);
  };
  auto nameOf = [](const fw::FolderItem& file) { return colorsync::NameOfFile(file.Path()); };
  struct Row {
    fw::FolderItem* file;
    ProfileRef* profile;
  };
  // The order of this list is the order of the rows, with sRGB following as the last. Pointers are
  // kept so that the loop fills the window's own profile fields.
  for (const Row& r : {Row{&fAdobeRGBFolderItem, &fAdobeRGBProfile}, Row{&fAppleRGBFolderItem, &fAppleRGBProfile},
                       Row{&fColorMatchRGBFolderItem, &fColorMatchRGBProfile},
                       Row{&fProPhotoRGBFolderItem, &fProPhotoRGBProfile}}) {
    if (r.file->IsValid() && r.file->Exists()) *r.profile = Profile::FromFile(r.file->Path());
    if (*r.profile) add(*r.profile, nameOf(*r.file));
  }
  std::string srgbName;
  if (fSRGBFolderItem.IsValid() && fSRGBFolderItem.Exists()) {
    fSRGBProfile = Profile::FromFile(fSRGBFolderItem.Path());
    srgbName = nameOf(fSRGBFolderItem);
  } else {
    // The built-in profile is asked for only when the file is missing. It has no file to be named
    // by, so its own name is shown.
    fSRGBProfile = Profile::BuiltInSRGB();
    if (fSRGBProfile) srgbName = fSRGBProfile->Name();
  }
  if (fSRGBProfile) {
    srgbRow = popup.RowCount();
    add(fSRGBProfile, srgbName);
  }
  if (rowToSelect < 0) {
    // Rows but none of the preferred name: sRGB stands in without an alert;
    // the alert is for a pop-up without any working space.
    if (srgbRow >= 0) rowToSelect = srgbRow;
    else if (popup.RowCount() > 0) rowToSelect = 0;
  }
  if (rowToSelect < 0) {
    Alert(DunmorStrings::kErrNoRGBWorkingSpace());
    return;
  }
  popup.SetListIndex(rowToSelect);  // runs WorkingSpacePopup_Change
}

// Stores the choice and nothing more: no transform is marked and no preview is requested here.
void SoftProofDialog::WorkingSpacePopup_Change() {
  const int row = WorkingSpacePopup()->ListIndex();
  if (row < 0 || row >= static_cast<int>(fRGBWorkingSpaces.size())) return;
  fRGBWorkingSpace = fRGBWorkingSpaces[static_cast<size_t>(row)];
}

fw::FolderItem SoftProofDialog::DoGetDisplayProfileFolderItem() const {
  // The window's position and size pick the display, so the answer can change when the window is
  // moved.
  const auto id = quadrel::DisplayIDForWindow(Left(), Top(), Width(), Height());
  const std::string path = quadrel::GetProfilePath(id);
  return path.empty() ? fw::FolderItem() : fw::FolderItem(path);
}
