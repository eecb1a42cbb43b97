/*
 * Lets the user pick the display to calibrate, leaving the choice itself to an embedded
 * SelectMonitorControl. The page binds itself to the selector when that opens, passes activation
 * on to it, and on leaving asks it whether the page may go, provided several displays were
 * counted. That count is taken in OnSetActive and kept in multipleMonitors, so OnSetActive has to
 * run before OnKillActive.
 */
#include "wizardpages/TGT_Monitor.h"

#include "PageParts.h"
#include "displaysetup/DisplayTypeDefaults.h"
#include "globals/ClassicColours.h"
#include "globals/Globals.h"
#include "prefs/XmlPreferences.h"
#include "texts/Vask3_10_Strings.h"
#include "texts/Vask3_10_WizardStringsCHANGED.h"

using namespace wizardpages;

namespace {

constexpr fw::Color kPanelFill = fw::ColorFromHex(0x202020);

}  // namespace

TGT_Monitor::TGT_Monitor()
    : ScreenTitle(AddFormLabel(*this, nullptr, "ScreenTitle", 174, 81, 798, 28,
                               Vask3_10_WizardStringsCHANGED::IDS_TGT_Monitor1(), 20, false)),
      BeforeYouBegin(AddFormLabel(*this, nullptr, "BeforeYouBegin", 182, 135, 790, 48,
                                  Vask3_10_WizardStringsCHANGED::IDS_TGT_Monitor2(), 16, true)),
      m_SelectDisplayRect(AddFormPanel(*this, "m_SelectDisplayRect", 171, 199, 330, 85, kPanelFill, kPanelFill, 0)),
      m_selectMonitorControl(AddSelectMonitorControl(*this, 187, 249, 300)),
      StaticText1(AddFormLabel(*this, &m_SelectDisplayRect, "StaticText1", 187, 206, 300, 40,
                               Vask3_10_Strings::IDS_TEXT_SELECT_MONITOR(), 16, true)) {
  m_selectMonitorControl.SetParent(&m_SelectDisplayRect);
  // The owner is bound when the selector opens and not here, where the page is still being
  // constructed.
  m_selectMonitorControl.onOpening = [this] { m_selectMonitorControl_Open(m_selectMonitorControl); };
  OnButtonClick = [this](bool& cancel, Enums::ButtonClickType type) { Event_OnButtonClick(cancel, type); };
}

// Every wizard button keeps the base's handling.
void TGT_Monitor::Event_OnButtonClick(bool&, Enums::ButtonClickType) {}

void TGT_Monitor::m_selectMonitorControl_Open(SelectMonitorControl& control) {
  control.BindOwner(*this);
}

void TGT_Monitor::Event_Opening() {
  WizardPage::Event_Opening();
  for (int i = 0; i < ControlCount(); ++i) {
    fw::Control* control = ControlAt(i);
    if (dynamic_cast<fw::Label*>(control)) control->SetTextColor(ClassicColours::kText);
    if (auto* rect = dynamic_cast<HelpRectangle*>(control)) {
      rect->SetFillColor(ClassicColours::kRect);
      // Alone, without what lies on it: the selector keeps its place.
      rect->SetLeft(rect->Left() + 2);
    }
  }
}

void TGT_Monitor::ShowBackButton() {
  // A page that is not attached to a sheet has no Back button to show.
  if (mSheet) mSheet->SetBackButtonVisible(true);
}

void TGT_Monitor::OnSetActive() {
  multipleMonitors = Globals::gGammaTracker.GetCount() > 1;
  m_SelectDisplayRect.SetVisible(true);
  // The selector is activated with a single display too; it is the leaving that depends on the
  // count.
  m_selectMonitorControl.OnSetActive();
  m_selectMonitorControl.m_switchImmidiately = true;
  ShowBackButton();
}

bool TGT_Monitor::OnKillActive() {
  // With one display there is nothing to confirm, so the result stays true without asking the
  // selector.
  bool result = true;
  if (multipleMonitors) result = m_selectMonitorControl.OnKillActive();
  // Kept as the page has it: written on every attempt, also a refused one.
  if (Globals::gGamma.GetMonitorType() != DisplayTypeDefaults::kMonitorCRT && Globals::gNewPrefs)
    Globals::gNewPrefs->SetValue("suctionCup", false);
  ShowBackButton();
  return result;
}

bool TGT_Monitor::IsMonitorChanged() { return m_selectMonitorControl.IsMonitorChanged(); }
