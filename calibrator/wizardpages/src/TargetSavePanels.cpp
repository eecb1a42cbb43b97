/*
 * Saves the current calibration target under a name the user types and then confirms where it
 * went. The first panel filters the name, writes a .tgt file into the targets folder through the
 * global gamma object and stores the file's path in the preference "otherTarget". The second panel
 * reads that preference back and puts the path into its message. The preference is the link
 * between the two, so the confirmation's OnSetActive has to run after a save to show the new path.
 */
#include "wizardpages/TargetSavePanels.h"

#include <algorithm>
#include <string_view>

#include "PageParts.h"
#include "app/App.h"
#include "dialogs/TeenyWindow.h"
#include "fw/text.h"
#include "globals/AppInterface.h"
#include "globals/ClassicColours.h"
#include "globals/ErrorDisplay.h"
#include "globals/Globals.h"
#include "prefs/Utils.h"
#include "prefs/XmlPreferences.h"
#include "texts/Vask3_10_Strings.h"
#include "texts/Vask3_10_WizardStrings.h"
#include "wizardframe/WizardSheet.h"
#include "wizardtargets/Popups.h"

using namespace wizardpages;

namespace {

// The nine characters a target name may not hold, in the order they are
// looked for.
constexpr std::string_view kRefused = "\\/:*?\"<>|";
constexpr int64_t kErrorPlacement = 6;

// Does nothing when no application object is running, so the panel can also be used without one.
void Beep() {
  if (HasRunningApp()) RunningApp().DoBeep();
}

}  // namespace

TargetSaveControl::TargetSaveControl()
    : m_ProfileName(Add<CopyPasteTextField>("m_ProfileName", 0, 19, 380, 24)),
      SaveButton(Add<fw::PushButton>("SaveButton", 393, 20, 110, 22)) {
  SetTransparent(true);
  m_ProfileName.SetFontSize(14);
  SaveButton.SetCaption(Vask3_10_Strings::IDS_ProfileSave());
  SaveButton.onAction = [this] { SaveButton_Action(); };
  m_ProfileName.onKeyDown = [this](const std::string& key) { return m_ProfileName_KeyDown(key); };
  m_ProfileName.onTextChange = [this] { m_ProfileName_TextChange(); };
}

// Return saves as a click on Save does; the field never receives it.
bool TargetSaveControl::m_ProfileName_KeyDown(const std::string& key) {
  if (key != "\r") return false;
  SaveButton.Press();
  return true;
}

// Filters typed and pasted text alike, because it works on the whole field after a change: "Day:
// 1" becomes "Day 1".
void TargetSaveControl::m_ProfileName_TextChange() {
  std::string text = m_ProfileName.Text();
  RemoveRefusedCharacters(text, kRefused);
  // Written back only if something was removed. Should SetText raise another change, that second
  // pass finds nothing to remove and ends there.
  if (text != m_ProfileName.Text()) m_ProfileName.SetText(text);
  // The caret counts characters, not bytes; the byte length would lie past the end for a name with
  // multi-byte letters.
  m_ProfileName.SetCaretPosition(static_cast<int>(fw::CharacterCount(text)));
}

void TargetSaveControl::Event_Activate() {
  fw::ContainerControl::Event_Activate();
  SaveButton.SetEnabled(Enabled());
}

void TargetSaveControl::OnSetActive() {
  std::string proposal = Vask3_10_Strings::IDS_CorvasyncTargetName();
  SaveButton.SetEnabled(Enabled());
  Utils::ValidateFileName(proposal);
  Popups::RemoveSuffix(proposal);
  // The proposal fills an empty field only, so a name typed before leaving the page is still there
  // on return.
  if (m_ProfileName.Text().empty()) m_ProfileName.SetText(proposal);
  m_ProfileName.SetFocus();
}

bool TargetSaveControl::OnKillActive() {
  // The sheet and its button are both checked because the panel may be in use with neither of them
  // set.
  if (WizardPage::mSheet && WizardPage::mSheet->nextButton) WizardPage::mSheet->nextButton->SetEnabled(true);
  return true;
}

void TargetSaveControl::SaveButton_Action() {
  const std::string name = m_ProfileName.Text();
  // A name must make a file name of the system's length without control
  // characters (a tab or line end would reach the file's name).
  if (!App::IsAcceptableTargetName(name, ".tgt")) {
    Beep();
    return;
  }

  const fw::FolderItem folder = App::TargetsFolder();
  // The result of creating the folder is tested further down: if it still is no folder, the status
  // becomes -1 and the error path runs without a write being tried.
  if (!folder.IsFolder()) folder.CreateFolder();
  const fw::FolderItem file = folder.Child(name + ".tgt");
  plugins::VaridexTarget target = plugins::VaridexTarget::New();
  target.SetFSSpec(file.Path(), plugins::VaridexTarget::kPathPOSIX);
  const int64_t status = folder.IsFolder() ? Globals::gGamma.SaveTargetFile(target) : -1;
  if (status != 0) {
    // Nothing was written: nothing is remembered and the page is not told.
    Utils::DisplayError(Vask3_10_Strings::IDS_ErrTargetWrite(), status, "App-SaveTarget", "", false,
                        kErrorPlacement);
    return;
  }
  TeenyWindow::ShowAndClose();
  // Stored before OnSave is called, so a listener that shows the confirmation panel already reads
  // the new path.
  if (Globals::gNewPrefs) Globals::gNewPrefs->SetValue("otherTarget", file.Path(), true);
  if (OnSave) OnSave(*this);
}

TargetCreatedControl::TargetCreatedControl()
    : m_Instructions1(AddFormLabel(*this, nullptr, "m_Instructions1", 12, 110, kWidth - 24, 80,
                                   Vask3_10_WizardStrings::IDS_CAL_SaveTarget_2(), 14, true)),
      m_Instructions2(AddFormLabel(*this, nullptr, "m_Instructions2", 110, 4, 680, 24,
                                   Vask3_10_Strings::IDS_Congratulations(), 16, true)),
      CheckMarkCanvas(AddFormPicture(*this, nullptr, "CheckMarkCanvas", 0, 0, 96, 94, "Checkmark")),
      m_Path(AddFormLabel(*this, nullptr, "m_Path", 110, 32, 680, 70, "", 14, true)) {
  SetTransparent(true);
}

void TargetCreatedControl::Event_Opening() {
  fw::ContainerControl::Event_Opening();
  // The colour is asked for at opening, not in the constructor, and falls back to the classic text
  // colour when no application runs. The loop's cast skips the check mark picture.
  const fw::Color text = HasRunningApp() ? RunningApp().GetCustomTextColor() : ClassicColours::kText;
  for (int i = 0; i < ControlCount(); ++i)
    if (dynamic_cast<fw::Label*>(ControlAt(i))) ControlAt(i)->SetTextColor(text);
}

void TargetCreatedControl::OnSetActive() {
  const std::string path = Globals::gNewPrefs ? Globals::gNewPrefs->GetValue("otherTarget") : std::string();
  std::string text = Vask3_10_WizardStrings::IDS_CAL_SaveTarget_3();
  const size_t at = text.find("#1");
  // Replaces the two characters of the first "#1". A translation without the placeholder is shown
  // as it is, and since the text starts from the template on each call, repeated calls do not pile
  // up.
  if (at != std::string::npos) text.replace(at, 2, path);
  m_Path.SetText(text);
}
