// The up-to-date window: its form, classic look and the installed-version line.
#include "online/SoftwareUpdateCurrent.h"

#include "dialogs/HackWindow.h"
#include "dialogs/ShellPictures.h"
#include "fw/form.h"
#include "globals/AppInterface.h"
#include "globals/AppServices.h"
#include "online/ConsentPrompts.h"
#include "online/SoftwareUpdateCheck.h"
#include "texts/DialogStrings.h"
#include "texts/SoftwareUpdateSTRs.h"

namespace {

// Adds one line of text, 20 high, that the user cannot select. The reference is to the label in
// the window, and the callers keep its address.
fw::Label& AddLine(fw::Window& w, const char* name, int left, int top, int width, const std::string& text) {
  auto& label = w.Add<fw::Label>(name, left, top, width, 20);
  label.SetText(text);
  label.SetSelectable(false);
  return label;
}

}  // namespace

SoftwareUpdateCurrent::SoftwareUpdateCurrent() {
  Layout();
  CreateControls();
}

void SoftwareUpdateCurrent::Layout() {
  fw::FormStep(this, __func__);
  SetKind(fw::WindowKind::MovableModal);
  SetTitleBarButtons(false, false, false, false);
  SetResizable(false);
  // The controls are placed for this width: the button ends at 551 + 88 = 639, as do the title
  // lines at 96 + 543, which leaves a margin of 20.
  Globals::CentreOnScreen(*this, 659, 249, Globals::ScreenArea::kWhole);
}

void SoftwareUpdateCurrent::CreateControls() {
  fw::FormStep(this, __func__);
  _CreateControls0();
}

void SoftwareUpdateCurrent::_CreateControls0() {
  fw::FormStep(this, __func__);
  PB_OK1_ = &Add<fw::PushButton>("PB_OK1", 551, 205, 88, 22);
  ScreenTitle_ = &AddLine(*this, "ScreenTitle", 96, 20, 543, SoftwareUpdateSTRs::IDS_SU_UpToDate());
  Canvas1_ = &Add<fw::Canvas>("Canvas1", 20, 21, 64, 64);
  // Holds only the caption for now; SoftwareUpdateCheck::CurrentIsLatest adds the number before
  // showing the window. It starts at 379, clear of the installed version, which ends at 96 + 230 =
  // 326 on the same row.
  mLatest_ = &AddLine(*this, "mLatest", 379, 82, 230, SoftwareUpdateSTRs::IDS_SU_LatestVersion());
  mCurrent_ = &AddLine(*this, "mCurrent", 96, 82, 230, SoftwareUpdateSTRs::IDS_SU_InstalledVersion());
  StaticText2_ = &AddLine(*this, "StaticText2", 96, 50, 543, SoftwareUpdateSTRs::IDS_SU_UpToDate1());
  PB_OK1().SetCaption(DialogStrings::IDS_OK());
  PB_OK1().SetCancel(true);
  PB_OK1().onAction = [this] { PB_OK1_Action(); };
  ScreenTitle().SetBold(true);
  ScreenTitle().SetFontSize(14);
  Canvas1().SetTransparent(true);
  Canvas1().SetBackdrop(Tavrel5Icon());
  // The installed version is filled in when the label opens, so callers need not pass it.
  mCurrent().onOpening = [this] { mCurrent_Open(); };
}

// Replaces the bare caption set during creation. The modifier key is read at this moment, so
// holding it while the window opens adds the build number.
void SoftwareUpdateCurrent::mCurrent_Open() {
  mCurrent().SetText(SoftwareUpdateSTRs::IDS_SU_InstalledVersion() + " " + SoftwareUpdateCheck::GetAppVersionString());
}

// Replaces the icon set during creation with the application's own, and sets the title, which
// Layout leaves unset.
void SoftwareUpdateCurrent::Event_Opening() {
  ApplyClassicLook(*this);
  Canvas1().SetBackdrop(RunningApp().GetTavrelIcon());
  SetTitle(ConsentPromptTitle());
  Refresh();
}

// The list of changed areas is ignored; the background is painted through the shared helper on
// each call.
void SoftwareUpdateCurrent::Event_Paint(fw::Graphics& g, const std::vector<fw::Rect>&) { PaintClassicBackground(*this, g); }

void SoftwareUpdateCurrent::PB_OK1_Action() { Close(); }
