// The soft-proof window's profile tests, the short name of a profile (a
// profile whose description gives no name is named by its file), the
// window title and the preview requests.

#include <filesystem>

#include "colorsync/profile_name.h"
#include "fw/text.h"
#include "softproof/SoftProofDialog.h"
#include "texts/DunmorStrings.h"
#include "texts/texts.h"

using proofcore::Signature;

void SoftProofDialog::DoTestProfile(const proofcore::Profile& profile, bool& input, bool& display, bool& tablet,
                                    bool& printer, bool& deviceLink, bool& abstract, bool& colourSpace,
                                    bool& namedColour, bool& makers, bool& makersWithMV03, bool& videoCardGamma) {
  // Every flag is cleared first because the switch only ever sets flags to true; a caller that
  // reuses its variables would otherwise keep an answer from an earlier profile.
  input = display = tablet = printer = deviceLink = abstract = colourSpace = namedColour = makers = makersWithMV03 =
      videoCardGamma = false;
  bool copyrightRead = false;
  const std::string copyright = profile.TextTag(Signature("cprt"), copyrightRead);
  const bool makersCopyright = copyrightRead && fw::ContainsIgnoringCase(copyright, "Morvaleen");
  videoCardGamma = profile.IsTag(Signature("vcgt"));
  makers = makersCopyright;
  makersWithMV03 = makers && videoCardGamma && profile.IsTag(Signature("MV03"));
  switch (profile.DeviceClass()) {
    case Signature("scnr"): input = true; break;
    case Signature("mntr"): display = true; break;
    case Signature("prtr"): printer = true; break;
    case Signature("link"): deviceLink = true; break;
    case Signature("abst"): abstract = true; break;
    case Signature("spac"): colourSpace = true; break;
    case Signature("nmcl"): namedColour = true; break;
    default: break;
  }
  tablet = profile.IsTag(Signature("MV04"));
  // The tag wins over the class: a 'mntr' profile that carries MV04 ends as tablet and not
  // display, so the display filter of the device pop-up leaves it out. IsDisplayProfile looks at
  // the class alone and still answers true for it.
  if (tablet) display = false;
}

std::string SoftProofDialog::GetNameFromDesc(const proofcore::ProfileRef& profile) {
  if (!profile) return "";
  if (!profile->Path().empty()) {
    std::error_code ec;
    // The error_code form reports a failure as false instead of throwing, and the description then
    // names the profile.
    if (std::filesystem::exists(profile->Path(), ec)) {
      const std::string name = std::filesystem::path(profile->Path()).filename().string();
      std::vector<std::string> parts;
      size_t start = 0;
      // Dashes split the name, and empty pieces count. A-b-c-d-e-f.icc has five dashes, so six
      // parts, and is named A; with four or six dashes the description is used instead. A leading
      // dash among the five gives an empty name.
      for (size_t dash; (dash = name.find('-', start)) != std::string::npos; start = dash + 1)
        parts.push_back(name.substr(start, dash - start));
      parts.push_back(name.substr(start));
      if (parts.size() == 6) return parts.front();
    }
  }
  const std::string description = profile->Name();
  return description.empty() ? colorsync::NameOfFile(profile->Path()) : description;
}

bool SoftProofDialog::IsDisplayProfile() const {
  return fSoftProofProfile && fSoftProofProfile->DeviceClass() == Signature("mntr");
}

bool SoftProofDialog::IsPrinterProfile() const {
  return fSoftProofProfile && fSoftProofProfile->DeviceClass() == Signature("prtr");
}

// The title is rebuilt from its base text each time, so display names do not pile up over repeated
// calls.
void SoftProofDialog::DoUpdateTitle() {
  std::string title = DunmorStrings::kSoftProofTitle();
  if (fShowDisplayProfileName)
    title += fDisplayProfile ? " (" + GetNameFromDesc(fDisplayProfile) + ")" : " (? No display profile found ?)";
  SetTitle(title);
  Refresh(true);
}

std::string SoftProofDialog::kTitleDevicePreview(std::string_view language) {
  return texts::Lookup("SoftProofDialog.kTitleDevicePreview", "Device Preview", language);
}

void SoftProofDialog::DoUpdatePreview() {
  SoftProofCanvas& canvas = *OurSoftProofCanvas();
  canvas.SetDirty(true);
  canvas.Refresh(false);
}

void SoftProofDialog::DoUpdateSoftProofAndPreview() {
  fTransformSoftproofDirty = true;
  DoUpdatePreview();
}

fw::Picture SoftProofDialog::PictureToDraw() const { return OurSoftProofCanvas()->PictureToDraw(); }

// Null while the previews are blacked out, even with an image loaded, so callers must accept null.
std::shared_ptr<image::LargePicture> SoftProofDialog::PictureToDrawMBS() const {
  return fIsBlackingOutPreviews ? nullptr : fOriginalImageMBS;
}

bool SoftProofDialog::HasSelection() const { return FileListBox()->ListIndex() >= 0; }
