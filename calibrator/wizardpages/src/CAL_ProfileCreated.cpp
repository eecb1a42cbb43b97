/*
 * Builds the wizard page that confirms a finished calibration with a check mark and four labels,
 * and tells where the profile was stored. The constructor makes the controls in nested steps and
 * keeps a pointer to each, so those steps must run before a label is written to. On activation,
 * OnSetActive fetches the current display's profile path, CreatedText turns it into a message with
 * file and folder, and the first instruction label shows it.
 */
#include "wizardpages/CAL_ProfileCreated.h"

#include "PageParts.h"
#include "fw/form.h"
#include "fw/picture.h"
#include "globals/Globals.h"
#include "icc/CMSSupport.h"
#include "periphery/Pictures.h"
#include "texts/DialogStrings.h"
#include "texts/Vask3_10_Strings.h"
#include "texts/texts.h"
#include "wizardpages/OptionCards.h"

using namespace wizardpages;
namespace S = Vask3_10_Strings;

namespace {

fw::Canvas& AddCheckMark(fw::ControlHost& page) {
  auto& canvas = page.Add<fw::Canvas>("CheckMarkCanvas", 190, 190, 48, 48);
  canvas.SetTransparent(true);
  canvas.SetAllowFocus(false);
  canvas.SetBackdrop(Checkmark());
  return canvas;
}

// The template with its first "#1" and first "#2" filled in; an inserted
// name that holds "#2" itself is left as it is.
std::string Fill(const std::string& text, const std::string& first, const std::string& second) {
  // Both markers are found in the template before anything is inserted, so inserted text is not
  // searched. "#1 in #2" with "a#2.icc" and "/x" gives "a#2.icc in /x". An absent marker is npos,
  // which i cannot reach.
  const size_t at1 = text.find("#1");
  const size_t at2 = text.find("#2");
  std::string out;
  for (size_t i = 0; i < text.size();) {
    if (i == at1) {
      out += first;
      i += 2;
    } else if (i == at2) {
      out += second;
      i += 2;
    } else {
      out += text[i++];
    }
  }
  return out;
}

}  // namespace

CAL_ProfileCreated::CAL_ProfileCreated() {
  _LinkCC();
  Layout();
  CreateControls();
  OnButtonClick = [this](bool& cancel, Enums::ButtonClickType type) { Event_OnButtonClick(cancel, type); };
}

void CAL_ProfileCreated::_LinkCC() {
  fw::FormStep(this, __func__);
  // Nothing to tie beforehand: each control is owned and parented by the page as Add makes it.
}

void CAL_ProfileCreated::Layout() {
  fw::FormStep(this, __func__);
  // The page keeps the frame every wizard page starts with.
}

void CAL_ProfileCreated::CreateControls() {
  fw::FormStep(this, __func__);
  _CreateControls0();
}

void CAL_ProfileCreated::_CreateControls0() {
  fw::FormStep(this, __func__);
  CheckMarkCanvas_ = &AddCheckMark(*this);
  m_Instructions1_ =
      &AddFormLabel(*this, nullptr, "m_Instructions1", 262, 219, 700, 90, S::IDS_Profile_Created_In_Use(), 14, true);
  ScreenTitle_ = &AddFormLabel(*this, nullptr, "ScreenTitle", 174, 81, 798, 28, S::IDS_Process_Complete(), 20, false);
  BeforeYouBegin_ =
      &AddFormLabel(*this, nullptr, "BeforeYouBegin", 182, 135, 790, 24, S::IDS_Profiles_Created_Saved(), 16, false);
  m_Instructions2_ =
      &AddFormLabel(*this, nullptr, "m_Instructions2", 262, 190, 700, 24, S::IDS_Congratulations(), 16, false);
}

void CAL_ProfileCreated::Event_OnButtonClick(bool&, Enums::ButtonClickType type) {
  if (type != Enums::ButtonClickType::Back || !mSheet) return;
  // The button belongs to the sheet, not to this page, so its usual caption is put back on the way
  // out. The cast skips a button that is missing or of another type.
  if (auto* next = dynamic_cast<fw::PushButton*>(mSheet->nextButton)) next->SetCaption(DialogStrings::IDS_Next());
}

void CAL_ProfileCreated::Event_Opening() {
  WizardPage::Event_Opening();
  ApplyClassicPageOpening(*this);
}

std::string CAL_ProfileCreated::kPathDelimiter() {
  return texts::Lookup("CAL_ProfileCreated.kPathDelimiter", "/", {});
}

std::string CAL_ProfileCreated::CreatedText(const std::string& path, const std::string& pathDelimiter) {
  // A display that reports no profile path still gets the whole message,
  // naming an empty file and folder.
  std::string text = S::IDS_Profile_Created_In_Use();
  // An empty delimiter would make rfind match at the end of the path, leaving no file name and the
  // whole path as folder.
  const std::string delimiter = pathDelimiter.empty() ? std::string("/") : pathDelimiter;
  const size_t last = path.rfind(delimiter);
  // "/Library/Profiles/Desk.icc" splits at index 17 into "Desk.icc" and "/Library/Profiles". A
  // path without a delimiter is all file name, with an empty folder.
  const std::string file = last == std::string::npos ? path : path.substr(last + delimiter.size());
  const std::string folder = last == std::string::npos ? std::string() : path.substr(0, last);
  return text + "\n" + Fill(S::IDS_Profile_Created_FullPath(), file, folder);
}

void CAL_ProfileCreated::OnSetActive() {
  std::string path;
  CMSSupport::GetProfilePath(Globals::gGamma, path);
  m_Instructions1().SetText(CreatedText(path));
  // The hook runs last, so a listener finds the new message already in the label.
  if (onSetActive) onSetActive();
}
