/*
 * Lets the user save a target for the current monitor and then confirms it, keeping a record per
 * monitor handle of what was saved. Activation looks that handle up: with no save recorded, Next
 * is disabled and the save control is usable. When the save control reports through OnSave, Next
 * is enabled, the confirmation appears, the save control is disabled and the handle is recorded.
 * The opening event empties the record, so it has to come before the activations that consult it.
 */
#include "wizardpages/CAL_SaveTarget.h"

#include <memory>

#include "PageParts.h"
#include "globals/AppInterface.h"
#include "globals/ClassicColours.h"
#include "globals/Globals.h"
#include "texts/Vask3_10_Strings.h"
#include "texts/Vask3_10_WizardStrings.h"

using namespace wizardpages;
namespace W = Vask3_10_WizardStrings;

namespace {

constexpr fw::Color kPanel = fw::ColorFromHex(0x3B3B3B);
constexpr fw::Color kBorder = fw::ColorFromHex(0x000000);
constexpr int kBorderThickness = 1;

// The confirmation area lies on its frame inside the frame's border, which
// its fill would otherwise cover on both sides; the created panel fills it.
constexpr int kConfirmationLeft = 172 + kBorderThickness;
// The frame covers 172 to 971, so a width of 800 - 2 = 798 from 173 fills 173 to 970 and leaves
// the border column on each side visible.
constexpr int kConfirmationWidth = 800 - 2 * kBorderThickness;

// The height comes from the panel type, and so does the width unless the caller gives one. The
// cast relies on EmbedWithin returning the very panel it was handed.
template <class Panel>
Panel& Embedded(fw::ControlHost& page, const std::string& name, int left, int top, int width = Panel::kWidth) {
  return static_cast<Panel&>(fw::EmbedWithin(std::make_unique<Panel>(), page, name, left, top, width, Panel::kHeight));
}

}  // namespace

CAL_SaveTarget::CAL_SaveTarget()
    : ScreenTitle(AddFormLabel(*this, nullptr, "ScreenTitle", 174, 81, 799, 28, W::IDS_TGT_MatchSaveTarget(), 20,
                               false)),
      StaticText2(AddFormLabel(*this, nullptr, "StaticText2", 182, 135, 791, 44, W::IDS_CAL_SaveTarget_1(), 16, true)),
      Rectangle4(AddFormPanel(*this, "Rectangle4", 172, 186, 800, 90, kPanel, kBorder, kBorderThickness)),
      TargetSaveControl1(Embedded<TargetSaveControl>(*this, "TargetSaveControl1", 190, 200)),
      Rectangle3(AddFormPanel(*this, "Rectangle3", 172, 290, 800, 330, kPanel, kBorder, kBorderThickness)),
      CongratulationsRectangle(AddFormPanel(*this, "CongratulationsRectangle", kConfirmationLeft, 300,
                                            kConfirmationWidth, 200, kPanel, kPanel, 0)),
      TargetCreatedControl1(Embedded<TargetCreatedControl>(*this, "TargetCreatedControl1", kConfirmationLeft, 300,
                                                           kConfirmationWidth)) {
  SetHeight(677);
  TargetSaveControl1.SetParent(&Rectangle4);
  CongratulationsRectangle.SetParent(&Rectangle3);
  TargetCreatedControl1.SetParent(&CongratulationsRectangle);
  CongratulationsRectangle.SetVisible(false);
  TargetSaveControl1.OnSave = [this](TargetSaveControl&) { TargetSaveControl1_OnSave(); };
  OnButtonClick = [this](bool& handled, Enums::ButtonClickType type) { Event_OnButtonClick(handled, type); };
}

void CAL_SaveTarget::Event_Opening() {
  WizardPage::Event_Opening();
  isProfileSaved.clear();
  const fw::Color text = HasRunningApp() ? RunningApp().GetCustomTextColor() : ClassicColours::kText;
  for (int i = 0; i < ControlCount(); ++i) {
    fw::Control* control = ControlAt(i);
    if (dynamic_cast<fw::Label*>(control)) control->SetTextColor(text);
    if (auto* panel = dynamic_cast<HelpRectangle*>(control)) {
      // Rectangle4 and Rectangle3 go from 172 to 174 here. CongratulationsRectangle has Rectangle3
      // as its parent and must be passed over, or it would end up 2 points too far right on its
      // frame.
      panel->SetFillColor(ClassicColours::kRect);
      // Each frame ends 2 points right of its place; one lying on another
      // frame has moved with it already.
      if (!dynamic_cast<HelpRectangle*>(panel->Parent())) panel->MoveBy(2, 0);
    }
  }
}

void CAL_SaveTarget::EnableNext(bool enabled) {
  if (mSheet && mSheet->nextButton) mSheet->nextButton->SetEnabled(enabled);
}

void CAL_SaveTarget::OnSetActive() {
  const auto saved = isProfileSaved.find(Globals::gGamma.GetMonitorHandle());
  // A handle without an entry counts as not saved. Looking it up with find keeps the map
  // unchanged, where operator[] would add an entry.
  if (saved == isProfileSaved.end() || !saved->second) {
    EnableNext(false);
    CongratulationsRectangle.SetVisible(false);
    StaticText2.SetText(W::IDS_CAL_SaveTarget_1());
    TargetSaveControl1.SetEnabled(true);
  } else {
    TargetSaveControl1.SetEnabled(false);
  }
  // The embedded controls are told of the activation after the enabled state is settled;
  // TargetSaveControl1_OnSave keeps the same order.
  TargetSaveControl1.OnSetActive();
  TargetCreatedControl1.OnSetActive();
}

bool CAL_SaveTarget::OnKillActive() { return TargetSaveControl1.OnKillActive(); }

void CAL_SaveTarget::TargetSaveControl1_OnSave() {
  EnableNext(true);
  StaticText2.SetText(Vask3_10_Strings::IDS_Target_Created_Saved());
  CongratulationsRectangle.SetVisible(true);
  TargetCreatedControl1.SetVisible(true);
  TargetCreatedControl1.OnSetActive();
  TargetSaveControl1.SetEnabled(false);
  TargetSaveControl1.OnSetActive();
  // The key is the monitor at the moment of saving, which lets a later OnSetActive for the same
  // monitor leave the save control disabled.
  isProfileSaved[Globals::gGamma.GetMonitorHandle()] = true;
}

void CAL_SaveTarget::Event_OnButtonClick(bool& /*handled*/, Enums::ButtonClickType type) {
  // Next belongs to the sheet, not to this page, so the disabled state set by OnSetActive could
  // otherwise carry over to the previous page.
  if (type == Enums::ButtonClickType::Back) EnableNext(true);
}
