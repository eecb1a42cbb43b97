// The profile manager's information panel: the special-keys legend or the
// selected profile's description (a run too wide for the panel cut with
// "…"), the per-selection flags, the room-light highlight that follows the
// selection, and the action buttons' rules.
#include <bit>
#include <ctime>
#include <string>

#include "fw/date.h"
#include "fw/format.h"
#include "fw/graphics.h"
#include "fw/text.h"
#include "icc/ICCSupport.h"
#include "texts/DunmorStrings.h"
#include "utility/ProfileManagement.h"
#include "utility/UtilityApp.h"

namespace utility {

namespace {

// Builds the information panel from the selected row and derives from it the state that decides
// which buttons are enabled. RefreshUIFromSelection reads the profile from disk, takes its traits
// from the flags in the row's cell tag, and composes the text line by line. On the way it sets the
// fIs and fHas members, and UpdateButtons turns these into button states, so it has to run after
// them. The room-light members outlast one refresh, which lets the next one clear the old set's
// highlight.
constexpr const char* kBullet = "  \u2022 ";

std::string Legend() {
  return "\tL\tProfiles with no calibration LUTs highlighted purple\n"
         "\t3\t3D LUT profiles highlighted blue\n"
         "\tP\tProtected profiles highlighted orange\n"
         "\tX\tCross platform profiles highlighted red\n\n"
         "\tF\tFull paths shown below profile list\n"
         "\tD\tDisplay profile name shown in window title\n"
         "\tS\tScreen number shown in window title\n\n"
         "\t?\tShow Special Key descriptions in Profile Information area";
}

// A matrix-shaper: the three colorants and the three curves of RGB.
bool IsMatrixShaper(const colorsync::Profile& p) {
  using colorsync::MakeSignature;
  // All six tags are required; a profile with the colorants but one curve missing does not count.
  for (colorsync::Signature tag : {MakeSignature("rXYZ"), MakeSignature("gXYZ"), MakeSignature("bXYZ"),
                                   MakeSignature("rTRC"), MakeSignature("gTRC"), MakeSignature("bTRC")})
    if (!p.HasTag(tag)) return false;
  return true;
}

// "2.1" from 0x02100000: the major version and the first digit of the minor.
double VersionNumber(uint32_t version) {
  // The top byte is the major number and the next four bits the minor, so 0x04300000 gives 4 + 3 /
  // 10 = 4.3. The lower bits are ignored.
  return static_cast<double>(version >> 24) + static_cast<double>((version >> 20) & 0xF) / 10.0;
}

// The panel's text with each run it cannot break that is wider than the
// panel (a long name without blanks, say) cut with "…" at its edge, where
// the panel would clip it with nothing to tell it is cut.
std::string FittedToPanel(const fw::Label& panel, const std::string& text) {
  fw::FontMetrics& metrics = fw::CurrentFontMetrics();
  std::string fitted;
  for (const std::string& line : panel.WrappedLines(text)) {
    // Trailing blanks and the line break are left out of the measurement and put back after the
    // cut. For "LongName \n" the run is its first 8 characters, and " \n" is appended again, so
    // the following text still starts on its own line.
    size_t end = line.size();
    while (end > 0 && (line[end - 1] == ' ' || line[end - 1] == '\n')) --end;
    const std::string run = line.substr(0, end);
    if (metrics.TextWidth(run, panel.TextFont()) <= panel.Width()) fitted += line;
    else fitted += fw::LayOutTextLines(metrics, panel.TextFont(), run, panel.Width(), true).front() + line.substr(end);
  }
  return fitted;
}

// Takes what follows the last dot: "a.b.icc" gives "icc". A name without a dot gives an empty
// string.
std::string ExtensionOf(const fw::FolderItem& file) {
  const std::string name = file.Name();
  const size_t dot = name.rfind('.');
  return dot == std::string::npos ? "" : name.substr(dot + 1);
}

}  // namespace

void ProfileManagement::RefreshUIFromSelection() {
  // Emptied first, so that each early return below leaves a blank panel and not the previous
  // profile's text.
  InfoText.SetText("");
  std::string text;
  if (fSpecialKeysLegendVisible) {
    if (InfoLabel.Text() != "Special Keys") InfoLabel.SetText("Special Keys");
    text = Legend();
  } else {
    if (InfoLabel.Text() != DunmorStrings::kProfileInformation()) InfoLabel.SetText(DunmorStrings::kProfileInformation());
    // Cleared before the row is looked at, so that with no usable row UpdateButtons does not work
    // from the last profile's traits. The legend branch skips this and keeps them.
    fHasLUT = fIsMorvaleenProfile = fIsCurrentDisplayProfile = fIsRLSProfile = false;
    fIsProtectedProfile = fIsCrossPlatformProfile = fIsTavrelTunedProfile = fHas3DLut = false;
    fw::ListBox& list = ProfilesListBox;
    int row = list.ListIndex();
    if (row < 0) {
      // The fallback row only while the list has it.
      if (fLastIndex < 0 || fLastIndex >= list.RowCount()) {
        UpdateButtons();
        return;
      }
      row = static_cast<int>(fLastIndex);
      list.SetListIndex(row);
    }
    const fw::FolderItem file = DoGetProfileFolderItemFromList(row);
    UtilityApp::NamedProfile opened;
    if (!file.IsValid() || !file.Exists() ||
        colorsync::Profile::ReadFile(file.Path(), &opened.profile) != colorsync::Status::kOk)
      return;  // gone behind the window's back: an empty panel, the buttons as they were
    opened.path = file.Path();
    const colorsync::Profile& profile = opened.profile;

    const fw::Variant tag = list.CellTag(row, 0);
    // A tag that is not an integer counts as no flags at all, so the profile is shown without
    // special traits.
    const uint64_t flags = tag.GetType() == fw::Variant::Type::Integer ? static_cast<uint64_t>(tag.IntegerValue()) : 0;
    text = UtilityApp::GetNameFromDesc(&opened, false);
    if (flags & kFlagCurrent) {
      fIsCurrentDisplayProfile = true;
      text += " " + DunmorStrings::kParenCurrentDisplayProfile();
    }
    text += "\n\n";
    fIsMorvaleenProfile = flags & kFlagMaker;
    text += kBullet + (fIsMorvaleenProfile ? DunmorStrings::kMorvaleenProfile() : DunmorStrings::kNonMorvaleenProfile()) +
            "\n";
    colorsync::ColorSpace space;
    std::string copyright;
    if (UtilityApp* app = UtilityApp::Current()) {
      const std::vector<uint8_t> bytes = profile.Serialize();
      // The raw tag is kept at hand for the case where the bytes do not open as a colour space.
      const std::vector<uint8_t>* cprt = profile.Tag(colorsync::MakeSignature("cprt"));
      // The copyright through the application's reader of an open profile;
      // a profile Little CMS does not open still shows its text.
      if (colorsync::ColorSpace::FromICCData(bytes, &space) == colorsync::Status::kOk)
        copyright = app->GetCopyrightFromProfile(space);
      else if (cprt)
        ICCSupport::DescriptiveTagText(*cprt, copyright);
    }
    if (!copyright.empty()) text += kBullet + copyright + "\n";
    fIsTavrelTunedProfile = flags & kFlagTuned;
    if (fIsTavrelTunedProfile) text += kBullet + DunmorStrings::kTavrelTuneAdjustments() + "\n";

    std::string line = std::string(kBullet) + "ICCv " + fw::Format(VersionNumber(profile.header().profileVersion), "#.0") + ", ";
    double seconds = 0;
    const std::string created = ProfileCreationDateTime(profile, seconds);
    line += created == "(\?\?\?)" ? DunmorStrings::kCreated() + "(\?\?\?), " : DunmorStrings::kCreated() + " " + created + ", ";
    line += fw::Format(static_cast<double>(file.Length()), "######") + " " + DunmorStrings::kBytes();
    text += line + "\n";

    fHas3DLut = flags & kFlag3DLut;
    const bool matrix = IsMatrixShaper(profile);
    // The combined case is tested first; otherwise a profile with both would be reported as a
    // plain matrix profile.
    const std::string content = matrix && fHas3DLut ? DunmorStrings::kHasMatrixAnd3DClut()
                                : matrix             ? DunmorStrings::kHasMatrix()
                                : fHas3DLut          ? DunmorStrings::kHas3DClut()
                                                     : "";
    text += kBullet + content + "\n";
    fHasLUT = flags & kFlagLUT;
    text += kBullet + (fHasLUT ? DunmorStrings::kHasCalibrationLUTs() : DunmorStrings::kNoCalibrationLUTs()) + "\n";
    fIsProtectedProfile = flags & kFlagProtected;
    fIsCrossPlatformProfile = flags & kFlagCrossPlatform;
    fIsRLSProfile = flags & kFlagRoomLight;

    if (fIsRLSProfile) {
      text += kBullet + DunmorStrings::kRoomLightSwitchingProfile() + "\n";
      if (fRLSSelected) {
        std::string base = list.Cell(row, 0);
        bool low, medium, high;
        UtilityApp::IsRLSProfileName(list.Cell(row, 0), low, medium, high, base);
        // Another base name or extension means the selection moved to a different set. The old
        // set's highlight is cleared before the new one is drawn; moving between members of one
        // set skips this.
        if (!fw::EqualsIgnoringCase(base, fRLSSelectedBaseName) ||
            !fw::EqualsIgnoringCase(ExtensionOf(file), fRLSSelectedBaseExtension)) {
          FlagAndClearRLSProfileSet();
          fRLSSelectedContainsDisplayProfile = false;
        }
      }
      fRLSSelected = true;
      FlagAndHighlightRLSProfileSet(row);
    } else if (fRLSSelected) {
      // The selection has left a room-light set for an ordinary profile. The remembered set is
      // forgotten, including its hold on the Delete button, and its highlight is removed.
      fRLSSelected = false;
      fRLSSelectedBaseName.clear();
      fRLSSelectedBaseExtension = "xxx";
      fRLSSelectedContainsDisplayProfile = false;
      FlagAndClearRLSProfileSet();
    }
  }
  InfoText.SetAlignment(fw::TextAlignment::Left);
  // The legend goes in as it is; only a profile's description is cut to the panel's width.
  InfoText.SetText(fSpecialKeysLegendVisible ? text : FittedToPanel(InfoText, text));
  UpdateButtons();
}

// Works purely from the members set by the last refresh, apart from the two checks for running
// applications, so call it after they change.
void ProfileManagement::UpdateButtons() {
  SetButton.SetEnabled(!fIsCurrentDisplayProfile && !UtilityApp::VaskIsRunning() && !UtilityApp::PXRIsRunning());
  RenameButton.SetEnabled(!fIsCurrentDisplayProfile && !fIsRLSProfile && !fIsProtectedProfile);
  // A set is deleted as a whole, so one member in use by the display blocks Delete for the others
  // too.
  DeleteButton.SetEnabled(!fIsCurrentDisplayProfile && !fRLSSelectedContainsDisplayProfile && !fIsProtectedProfile);
  // Unlike Rename and Delete, this stays open for the display's current profile, since duplicating
  // leaves the original file in place.
  DuplicateButton.SetEnabled(!fIsRLSProfile && !fIsProtectedProfile);
  // Enabled even with no row selected; DoShowOnDisk and DoExport return at once in that case.
  ShowOnDiskButton.SetEnabled(true);
  ExportButton.SetEnabled(true);
}

// On a little-endian host the bytes are reversed, 0x01020304 becoming 0x04030201; a big-endian
// host returns the value unchanged.
uint32_t ProfileManagement::SwapInt32BigToHost(uint32_t value) {
  return std::endian::native == std::endian::little ? __builtin_bswap32(value) : value;
}

uint32_t ProfileManagement::SwapOSTypeBigToHost(uint32_t code) { return ICCSupport::SwapOSTypeBigToHost(code); }

}  // namespace utility
