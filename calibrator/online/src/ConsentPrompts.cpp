// The consent windows: layout, classic look, the answers written through the
// preference store, and the first-run sequence.
#include "online/ConsentPrompts.h"

#include <memory>

#include "dialogs/HackWindow.h"
#include "dialogs/ShellPictures.h"
#include "fw/form.h"
#include "globals/AppInterface.h"
#include "globals/AppServices.h"
#include "globals/Globals.h"
#include "prefs/Utils.h"
#include "prefs/XmlPreferences.h"
#include "texts/DialogStrings.h"
#include "texts/SoftwareUpdateSTRs.h"

namespace {

// The application's former run-together product-and-edition name.
constexpr const char* kRunTogetherName = "TavrelX2";

// Places both prompt buttons in one row, 80 from the top and 88 × 22. With the 600-wide window,
// Yes at 492 ends at 580, which leaves the margin of 20, and No at 392 ends at 480, which leaves
// 12 between them.
fw::PushButton& AddButton(fw::Window& w, const char* name, int left, const std::string& caption) {
  auto& button = w.Add<fw::PushButton>(name, left, 80, 88, 22);
  button.SetCaption(caption);
  return button;
}

fw::Label& AddText(fw::Window& w, const char* name, int left, int top, int width, int height) {
  auto& label = w.Add<fw::Label>(name, left, top, width, height);
  label.SetMultiline(true);
  label.SetSelectable(false);
  label.SetAlignment(fw::TextAlignment::Left);
  return label;
}

// The rule runs at y = 185, inside a control box that spans 183 to 188. The box is set again after
// the end points, so it has these bounds whatever SetPoints makes of them.
fw::Line& AddSeparator(fw::Window& w) {
  auto& line = w.Add<fw::Line>("Separator1", 20, 183, 560, 5);
  line.SetPoints(20, 185, 580, 185);
  line.SetBounds(fw::Rect{20, 183, 560, 5});
  line.SetLineColor(fw::RGB(160, 160, 160));
  return line;
}

}  // namespace

std::string ConsentPromptTitle() { return ConsentPromptTitle(Utils::GetApplicationName(false), Utils::GetApplicationVersion()); }

// Joins name and version with a blank, then splits the run-together name wherever it occurs:
// "TavrelX2" with "6.5" gives "Tavrel X2 6.5". Other names pass unchanged.
std::string ConsentPromptTitle(const std::string& applicationName, const std::string& version) {
  std::string title = applicationName + " " + version;
  const std::string from = kRunTogetherName, to = "Tavrel X2";
  // The search resumes behind the inserted text, so replaced text is never scanned again and the
  // loop must end.
  for (size_t at = title.find(from); at != std::string::npos; at = title.find(from, at + to.size()))
    title.replace(at, from.size(), to);
  return title;
}

// Only keeps the texts. The subclass constructors build the form afterwards, because
// CreatePromptControls reads texts_.
ConsentPrompt::ConsentPrompt(ConsentPromptTexts texts) : texts_(std::move(texts)) {}

void ConsentPrompt::LayoutPrompt() {
  SetKind(fw::WindowKind::MovableModal);
  SetTitleBarButtons(false, false, false, false);
  SetResizable(false);
  // Centred on the main screen.
  Globals::CentreOnScreen(*this, 600, 300, Globals::ScreenArea::kWhole);
}

// The accessors used in the second half dereference the pointers set in the first, so every
// control has to be added before any of them is configured.
void ConsentPrompt::CreatePromptControls() {
  Canvas1_ = &Add<fw::Canvas>("Canvas1", 20, 26, 64, 64);
  m_Text_ = &AddText(*this, "m_Text", 96, 26, 484, texts_.questionHeight);
  PB_OK_ = &AddButton(*this, "PB_OK", 492, DialogStrings::IDS_YES());
  PB_Cancel2_ = &AddButton(*this, "PB_Cancel2", 392, DialogStrings::IDS_NO());
  Separator1_ = &AddSeparator(*this);
  m_Text1_ = &AddText(*this, "m_Text1", 20, 200, 560, 80);
  Canvas1().SetTransparent(true);
  Canvas1().SetBackdrop(Tavrel5Icon());
  m_Text().SetText(texts_.question);
  m_Text1().SetText(texts_.explanation);
  PB_OK().onAction = [this] { PB_OK_Action(); };
  PB_Cancel2().onAction = [this] { PB_Cancel2_Action(); };
}

void ConsentPrompt::Event_Opening() {
  TurnOffOwnBackground(*this);
  // Replaces the icon given at creation with the one the running application supplies.
  Canvas1().SetBackdrop(RunningApp().GetTavrelIcon());
  SetTitle(ConsentPromptTitle());
  GiveLabelsClassicTextColor(*this);
  Refresh();
}

bool ConsentPrompt::Event_KeyDown(const std::string& key) { return Globals::ProcessKeyDown(*this, key); }

void ConsentPrompt::Event_Paint(fw::Graphics& g, const std::vector<fw::Rect>&) { PaintClassicBackground(*this, g); }

// A user's close answers as No does (stores False and hides the prompt), so
// the default True is never kept as a consent nobody gave.
bool ConsentPrompt::Event_CancelClosing(bool appQuitting) {
  // When the application quits, the close goes through and no answer is written.
  if (appQuitting) return false;
  PB_Cancel2().Press();
  return true;
}

void ConsentPrompt::PB_OK_Action() { Answer(true); }

void ConsentPrompt::PB_Cancel2_Action() { Answer(false); }

// Stores the answer under the prompt's own key before hiding, so the value is in place once
// ShowModal returns. The window is only hidden here; RunFirstRunConsent closes it.
void ConsentPrompt::Answer(bool yes) {
  Globals::gNewPrefs->SetValue(texts_.preferenceKey, yes);
  Hide();
}

// The key "SU_Check" is the one SoftwareUpdateCheckDialog reads when it is made, so both places
// must keep the same spelling.
SoftwareUpdatePrompt::SoftwareUpdatePrompt()
    : ConsentPrompt({SoftwareUpdateSTRs::IDS_SoftwareUpdatePrompt1(), 40,
                     SoftwareUpdateSTRs::IDS_SoftwareUpdatePrompt2(), "SU_Check"}) {
  Layout();
  CreateControls();
}

void SoftwareUpdatePrompt::Layout() {
  fw::FormStep(this, __func__);
  LayoutPrompt();
}

void SoftwareUpdatePrompt::CreateControls() {
  fw::FormStep(this, __func__);
  _CreateControls0();
}

void SoftwareUpdatePrompt::_CreateControls0() {
  fw::FormStep(this, __func__);
  CreatePromptControls();
}

// Differs from SoftwareUpdatePrompt only in its texts, its key and a question box 60 high instead
// of 40.
ShareInformationPrompt::ShareInformationPrompt()
    : ConsentPrompt({SoftwareUpdateSTRs::IDS_ShareInformation1(), 60, SoftwareUpdateSTRs::IDS_ShareInformation2(),
                     "shareInformation"}) {
  Layout();
  CreateControls();
}

void ShareInformationPrompt::Layout() {
  fw::FormStep(this, __func__);
  LayoutPrompt();
}

void ShareInformationPrompt::CreateControls() {
  fw::FormStep(this, __func__);
  _CreateControls0();
}

void ShareInformationPrompt::_CreateControls0() {
  fw::FormStep(this, __func__);
  CreatePromptControls();
}

// Asks the two questions one after the other; the first prompt is closed before the second is
// made. Does nothing once "firstRun" reads False.
void RunFirstRunConsent() {
  if (!Globals::gNewPrefs->GetValueBoolean("firstRun")) return;
  {
    auto prompt = fw::NewWindow<SoftwareUpdatePrompt>();
    prompt->ShowModal();
    prompt->Close();
  }
  {
    auto prompt = fw::NewWindow<ShareInformationPrompt>();
    prompt->ShowModal();
    prompt->Close();
  }
  // Cleared last, so a sequence that does not get this far leaves "firstRun" True and both
  // questions are asked again.
  Globals::gNewPrefs->SetValue("firstRun", false);
}
