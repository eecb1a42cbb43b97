// The offer window and its two panels: the form, the height arithmetic of
// the offers shown, and the first button pressed.
#include "online/SoftwareUpdateAvailable.h"

#include <initializer_list>

#include "dialogs/HackWindow.h"
#include "dialogs/ShellPictures.h"
#include "fw/form.h"
#include "globals/AppInterface.h"
#include "globals/AppServices.h"
#include "globals/Globals.h"
#include "online/ConsentPrompts.h"
#include "texts/DialogStrings.h"
#include "texts/SoftwareUpdateSTRs.h"

namespace {

constexpr fw::Color kHeadlineGrey = fw::RGB(0x9A, 0x9A, 0x9A);
// The height of the information box is also the distance by which HideInfo shortens the panel and
// raises the row below it, so the two stay in step when this value changes.
constexpr int kInfoTop = 112, kInfoHeight = 148;

template <class T>
T& Placed(SoftwareUpdateUpgrade& panel, const char* name, fw::Rect r) {
  return panel.Add<T>(name, r.left, r.top, r.width, r.height);
}

fw::Label& GreyLabel(SoftwareUpdateUpgrade& panel, const char* name, fw::Rect r, const std::string& text,
                     bool multiline) {
  auto& label = Placed<fw::Label>(panel, name, r);
  label.SetText(text);
  label.SetMultiline(multiline);
  label.SetTextColor(kHeadlineGrey);
  return label;
}

// All three buttons share the row at 288. Their locks are off, and HideInfo moves them itself when
// the panel shrinks.
fw::PushButton& Button(SoftwareUpdateUpgrade& panel, const char* name, int left, const std::string& caption) {
  auto& button = Placed<fw::PushButton>(panel, name, {left, 288, 88, 22});
  button.SetCaption(caption);
  button.SetLocks(false, false, false, false);
  return button;
}

}  // namespace

// --- the panel ---------------------------------------------------------------------------

SoftwareUpdateUpgrade::SoftwareUpdateUpgrade() {
  _LinkCC();
  Layout();
  CreateControls();
}

void SoftwareUpdateUpgrade::_LinkCC() {
  fw::FormStep(this, __func__);
  // Nothing to link: a control added to the panel belongs to it from its creation.
}

void SoftwareUpdateUpgrade::Layout() {
  fw::FormStep(this, __func__);
  SetTransparent(true);
}

void SoftwareUpdateUpgrade::CreateControls() {
  fw::FormStep(this, __func__);
  _CreateControls0();
}

void SoftwareUpdateUpgrade::_CreateControls0() {
  fw::FormStep(this, __func__);
  ScreenTitle_ =
      &GreyLabel(*this, "ScreenTitle", {96, 14, 544, 80}, SoftwareUpdateSTRs::IDS_SU_NewVersionAvailable(), true);
  mLatest_ = &GreyLabel(*this, "mLatest", {352, 78, 230, 20}, SoftwareUpdateSTRs::IDS_SU_LatestVersion(), false);
  mCurrent_ = &GreyLabel(*this, "mCurrent", {96, 78, 230, 20}, SoftwareUpdateSTRs::IDS_SU_InstalledVersion(), false);
  IDNEVER_ = &Placed<fw::CheckBox>(*this, "IDNEVER", {20, 286, 20, 20});
  StaticTextEX1_ = &Placed<StaticTextEX>(*this, "StaticTextEX1", {43, 288, 283, 32});
  // Buttons 88 wide at steps of 100 leave gaps of 12, and the last ends at 640, which keeps a
  // margin of 20 in the 660-wide panel.
  IDLATER_ = &Button(*this, "IDLATER", 352, DialogStrings::IDS_Later());
  IDCANCEL_ = &Button(*this, "IDCANCEL", 452, DialogStrings::IDS_Cancel());
  IDOK_ = &Button(*this, "IDOK", 552, DialogStrings::IDS_OK());
  Canvas1_ = &Placed<fw::Canvas>(*this, "Canvas1", {20, 15, 64, 64});
  // The dotted line lies on the panel's top edge and so divides two stacked panels; ShowModal
  // hides it wherever no panel stands above.
  mLine_ = &Placed<fw::Canvas>(*this, "mLine", {0, 0, 660, 4});
  mInfo_ = &Placed<StyledStaticText>(*this, "mInfo", {30, kInfoTop, 600, kInfoHeight});
  IDNEVER().SetLocks(true, false, false, true);
  StaticTextEX1().SetLocks(false, false, false, false);
  StaticTextEX1().SetMultiline(true);
  StaticTextEX1().SetText(SoftwareUpdateSTRs::IDS_SU_DontShowAgain());
  StaticTextEX1().SetTextColor(fw::RGB(0, 0, 0));
  // This is the name the check box was added under, so the two strings have to change together.
  StaticTextEX1().LinkCtl = "IDNEVER";
  StaticTextEX1().LinkCtlIndex = -1;
  StaticTextEX1().MouseDownOnTextOnly = true;
  Canvas1().SetTransparent(true);
  Canvas1().SetBackdrop(Tavrel5Icon());
  mLine().SetTransparent(true);
  mLine().SetEnabled(false);
  mLine().SetBackdrop(DottedLine());
  mInfo().SetLocks(false, false, false, false);
  mInfo().BackgroundColor = fw::RGB(0xFF, 0xFF, 0xFF);
  mInfo().URLColor = fw::RGB(0x00, 0x80, 0xFF);
  mInfo().URLHoverColor = fw::RGB(0x66, 0xCC, 0xFF);
  IDLATER().onAction = [this] { IDLATER_Action(IDLATER()); };
  IDCANCEL().onAction = [this] { IDCANCEL_Action(IDCANCEL()); };
  IDOK().onAction = [this] { IDOK_Action(IDOK()); };
}

void SoftwareUpdateUpgrade::IDLATER_Action(fw::PushButton& button) { Pressed(button); }
void SoftwareUpdateUpgrade::IDCANCEL_Action(fw::PushButton& button) { Pressed(button); }
void SoftwareUpdateUpgrade::IDOK_Action(fw::PushButton& button) { Pressed(button); }

void SoftwareUpdateUpgrade::Event_Opening() {
  // From here on the panel shows the running application's icon instead of the one set at
  // creation.
  Canvas1().SetBackdrop(RunningApp().GetTavrelIcon());
  mInfo().SetTextColor(RunningApp().GetCustomTextColor());
  fw::ContainerControl::Event_Opening();
}

// Removes the information box and closes the gap it leaves: the panel loses 148 in height, the
// check box goes from 286 to 138, and its caption and the buttons go from 288 to 140. The tops are
// absolute but the height is relative, so call this at most once per panel; a second call would
// take off another 148 and cut into the row.
void SoftwareUpdateUpgrade::HideInfo() {
  mInfo().SetVisible(false);
  SetHeight(Height() - kInfoHeight);
  // What lay below the box follows the panel's bottom edge.
  IDNEVER().SetTop(286 - kInfoHeight);
  for (fw::Control* c : std::initializer_list<fw::Control*>{&StaticTextEX1(), &IDLATER(), &IDCANCEL(), &IDOK()})
    c->SetTop(288 - kInfoHeight);
}

// All three buttons end here. The panel remembers which one was pressed, and hiding the window
// that holds both panels ends the modal wait, so one press answers for the whole window and the
// other panel's rVal stays as it was.
void SoftwareUpdateUpgrade::Pressed(fw::PushButton& button) {
  rVal = &button;
  if (fw::Window* window = TrueWindow()) window->Hide();
}

// --- the window --------------------------------------------------------------------------

SoftwareUpdateAvailable::SoftwareUpdateAvailable() {
  Layout();
  CreateControls();
}

void SoftwareUpdateAvailable::Layout() {
  fw::FormStep(this, __func__);
  SetKind(fw::WindowKind::MovableModal);
  SetTitleBarButtons(false, false, false, false);
  SetResizable(false);
  SetMinimumSize(64, 64);
  // The height of 660 is provisional; ShowModal replaces it with the height of the panels on show.
  Globals::CentreOnScreen(*this, 660, 660, Globals::ScreenArea::kWhole);
}

void SoftwareUpdateAvailable::CreateControls() {
  fw::FormStep(this, __func__);
  _CreateControls0();
}

void SoftwareUpdateAvailable::_CreateControls0() {
  fw::FormStep(this, __func__);
  // Both panels are always created, one above the other. ShowModal then hides the one not offered
  // and moves the other up.
  freeUpdate_ = &Add<SoftwareUpdateUpgrade>("FreeUpdate", 0, 0, 660, SoftwareUpdateUpgrade::kHeight);
  paidUpgrade_ = &Add<SoftwareUpdateUpgrade>("PaidUpgrade", 0, SoftwareUpdateUpgrade::kHeight, 660,
                                             SoftwareUpdateUpgrade::kHeight);
  FreeUpdate().SetTabIndex(0);
  PaidUpgrade().SetTabIndex(1);
}

// Fits the window to the offers, waits for a button and hands back each panel's rVal. The answers
// point at buttons owned by the panels, so they can be used only while this window exists; the
// caller tells them apart by comparing with a panel's IDOK, IDLATER or IDCANCEL.
void SoftwareUpdateAvailable::ShowModal(bool offerUpdate, const std::string& updateInfo, fw::PushButton*& updateAnswer,
                                        bool offerUpgrade, const std::string& upgradeInfo,
                                        fw::PushButton*& upgradeAnswer) {
  if (updateInfo.empty()) FreeUpdate().HideInfo();
  if (upgradeInfo.empty()) PaidUpgrade().HideInfo();
  // Measured after HideInfo, so a panel without information already counts 148 less. With both
  // offers and only the update's text empty, the total is twice kHeight less 148.
  int total = FreeUpdate().Height() + PaidUpgrade().Height();
  if (!offerUpdate) {
    FreeUpdate().SetVisible(false);
    PaidUpgrade().mLine().SetVisible(false);
    // A hidden panel still has its height, so it must be taken out of the total by hand.
    total -= FreeUpdate().Height();
  }
  if (!offerUpgrade) {
    PaidUpgrade().SetVisible(false);
    total -= PaidUpgrade().Height();
  } else {
    // The creation position, kHeight, fits only below a full-height update panel. After HideInfo
    // the upgrade moves up to the shortened edge, and when offered alone it starts at 0.
    PaidUpgrade().SetTop(offerUpdate ? FreeUpdate().Height() : 0);
  }
  SetHeight(total);
  FreeUpdate().mLine().SetVisible(false);
  FreeUpdate().mInfo().SetText(updateInfo);
  // The text is set first and then scrolled to its beginning, so the box opens at the first line.
  FreeUpdate().mInfo().SetScrollPosition(0);
  PaidUpgrade().mInfo().SetText(upgradeInfo);
  PaidUpgrade().mInfo().SetScrollPosition(0);
  fw::Window::ShowModal();
  // Read only now, because Pressed sets rVal while the modal call above is running.
  updateAnswer = FreeUpdate().rVal;
  upgradeAnswer = PaidUpgrade().rVal;
}

void SoftwareUpdateAvailable::Event_Opening() {
  // The window's own fill is switched off, since Event_Paint supplies the classic background.
  if (HasBackgroundColor()) SetHasBackgroundColor(false);
  SetTitle(ConsentPromptTitle());
}

bool SoftwareUpdateAvailable::Event_KeyDown(const std::string& key) { return Globals::ProcessKeyDown(*this, key); }

void SoftwareUpdateAvailable::Event_Paint(fw::Graphics& g, const std::vector<fw::Rect>&) { PaintClassicBackground(*this, g); }
