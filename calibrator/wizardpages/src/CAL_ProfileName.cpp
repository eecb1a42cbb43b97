/*
 * Builds the wizard page on which the user saves the new profile and picks a recalibration
 * reminder. A save arrives through ProfileSaveControl1_OnSave, which enables Next, swaps the
 * reminder panel for the congratulations panel and marks the current display in isProfileSaved.
 * OnSetActive reads that mark to choose between the unsaved and the saved state, and Event_Opening
 * clears all marks. The reminder menu mirrors the "RecalDays" preference, and its visibility
 * doubles as a switch: changes made while it is hidden are not stored.
 */
#include "wizardpages/CAL_ProfileName.h"

#include <cmath>
#include <string>

#include "PageParts.h"
#include "dialogs/InteractiveHelp.h"
#include "fw/format.h"
#include "fw/text.h"
#include "globals/ClassicColours.h"
#include "globals/Globals.h"
#include "prefs/T3U_Prefs.h"
#include "texts/Vask3_10_Strings.h"
#include "texts/Vask3_10_WizardStrings.h"
#include "wizardpages/OptionCards.h"

using namespace wizardpages;
namespace S = Vask3_10_Strings;

namespace {

constexpr fw::Color kPanelFill = fw::ColorFromHex(0x3B3B3B);
constexpr fw::Color kPanelBorder = fw::ColorFromHex(0x000000);

template <class Panel>
Panel& AddPanel(fw::ControlHost& page, fw::Control& parent, const std::string& name, int left, int top, int width,
                int height) {
  auto& panel = page.Add<Panel>(name, left, top, width, height);
  panel.SetParent(&parent);
  return panel;
}

fw::PopupMenu& AddMenu(fw::ControlHost& page, fw::Control& parent) {
  auto& menu = page.Add<fw::PopupMenu>("mRecalMenu", 236, 315, 160, 20);
  menu.SetParent(&parent);
  return menu;
}

fw::Control* NextButton() { return WizardPage::mSheet ? WizardPage::mSheet->nextButton : nullptr; }

// "RecalDays" as whole days: the leading decimal number with its fraction
// cut off; empty or other text (a hexadecimal one too) is 0.
int64_t StoredDays() {
  if (!Globals::gT3U_Prefs) return 0;
  const double days = fw::Val(Globals::gT3U_Prefs->GetValue("RecalDays"));
  // Converting NaN or an infinity to an integer is undefined in C++, so both read as 0 days. A
  // stored 14.9 becomes 14.
  return std::isfinite(days) ? static_cast<int64_t>(std::trunc(days)) : 0;
}

}  // namespace

// Rectangle4, RecalibrationRectangle and CongratulationsRectangle are used as parents by later
// initializers. C++ runs these in the order in which the class declares the members, not in the
// order written here, so each panel must stay declared before its children.
CAL_ProfileName::CAL_ProfileName()
    : ScreenTitle(AddFormLabel(*this, nullptr, "ScreenTitle", 174, 81, 798, 28,
                               Vask3_10_WizardStrings::IDS_CAL_ProfileName4(), 20, false)),
      StaticText2(AddFormLabel(*this, nullptr, "StaticText2", 182, 135, 790, 24,
                               Vask3_10_WizardStrings::IDS_CAL_ProfileName5(), 16, true)),
      Rectangle3(AddFormPanel(*this, "Rectangle3", 172, 419, 800, 202, kPanelFill, kPanelBorder, 1)),
      Rectangle4(AddFormPanel(*this, "Rectangle4", 172, 170, 800, 101, kPanelFill, kPanelBorder, 1)),
      ProfileSaveControl1(AddPanel<ProfileSaveControl>(*this, Rectangle4, "ProfileSaveControl1", 210, 190, 503, 60)),
      RecalibrationRectangle(AddFormPanel(*this, "RecalibrationRectangle", 172, 270, 800, 150, kPanelFill,
                                          kPanelBorder, 1)),
      mRecalMenu(AddMenu(*this, RecalibrationRectangle)),
      TargetLumValuesGroupText(AddFormLabel(*this, &RecalibrationRectangle, "TargetLumValuesGroupText", 236, 283, 501,
                                            22, S::IDS_Calibration_Reminder(), 16, false)),
      CongratulationsRectangle(AddFormPanel(*this, "CongratulationsRectangle", 172, 714, 800, 351, kPanelFill,
                                            kPanelBorder, 1)),
      ProfileCreatedControl1(AddPanel<ProfileCreatedControl>(*this, CongratulationsRectangle,
                                                             "ProfileCreatedControl1", 172, 714, 800, 150)) {
  SetBounds(fw::Rect{0, 0, 999, 677});
  CongratulationsRectangle.SetVisible(false);
  ProfileSaveControl1.OnSave = [this](ProfileSaveControl& panel) { ProfileSaveControl1_OnSave(panel); };
  mRecalMenu.onChange = [this] { mRecalMenu_Change(); };
  OnButtonClick = [this](bool& cancel, Enums::ButtonClickType type) { Event_OnButtonClick(cancel, type); };
}

void CAL_ProfileName::Event_OnButtonClick(bool&, Enums::ButtonClickType type) {
  // The page before never inherits a Next button this page disabled.
  if (type == Enums::ButtonClickType::Back && NextButton()) NextButton()->SetEnabled(true);
}

void CAL_ProfileName::Event_Opening() {
  WizardPage::Event_Opening();
  // With the marks gone, the next activation treats every display as unsaved and disables Next
  // until a save.
  isProfileSaved.clear();
  ApplyClassicPageOpening(*this);
  for (HelpRectangle* panel : {&Rectangle3, &Rectangle4, &RecalibrationRectangle, &CongratulationsRectangle})
    panel->SetFillColor(ClassicColours::kRect);
  // Rebuilding the rows writes nothing: the menu is hidden meanwhile.
  const bool shown = mRecalMenu.Visible();
  mRecalMenu.SetVisible(false);
  mRecalMenu.RemoveAllRows();
  mRecalMenu.AddRows(S::IDS_Preferences7_Ombrix());
  mRecalMenu.SetVisible(shown);
}

// Picks the first row whose limit covers the day count: 1 to 7 days give row 1, 8 to 14 row 2, 15
// to 30 row 3 and more row 4, so 10 days select row 2. The same row numbers index kReminderDays
// when a choice is stored.
int CAL_ProfileName::RowForDays(int64_t days) {
  if (days <= 0) return 0;
  if (days <= 7) return 1;
  if (days <= 14) return 2;
  if (days <= 30) return 3;
  return 4;
}

void CAL_ProfileName::OnSetActive() {
  const uint32_t id = Globals::gGamma.GetMonitorHandle();
  // find is used rather than the index operator, which would add an entry for a display that was
  // only looked up.
  const auto mark = isProfileSaved.find(id);
  const bool saved = mark != isProfileSaved.end() && mark->second;
  if (!saved) {
    if (NextButton()) NextButton()->SetEnabled(false);
    CongratulationsRectangle.SetVisible(false);
    StaticText2.SetText(Vask3_10_WizardStrings::IDS_CAL_ProfileName5());
    RecalibrationRectangle.SetVisible(true);
    ProfileSaveControl1.SetEnabled(true);
  } else {
    // For a display already saved, the panels and Next stay as the save left them, and only the
    // save control is turned off.
    ProfileSaveControl1.SetEnabled(false);
  }
  ProfileSaveControl1.OnSetActive();

  const bool shown = mRecalMenu.Visible();
  // Setting the list index below must not count as the user's choice. mRecalMenu_Change returns at
  // once while the menu is hidden, so the stored number of days is not overwritten by a row's
  // rounded value.
  mRecalMenu.SetVisible(false);
  // With no rows this gives -1, which the check below keeps away from SetListIndex. With fewer
  // than five rows a long interval falls on the last one.
  const int row = std::min(RowForDays(StoredDays()), mRecalMenu.RowCount() - 1);
  if (mRecalMenu.RowCount() > 0) {
    mRecalMenu.SetListIndex(0);
    mRecalMenu.SetListIndex(row);
  }
  mRecalMenu.SetVisible(shown);
  if (onSetActive) onSetActive();
}

bool CAL_ProfileName::OnKillActive() { return ProfileSaveControl1.OnKillActive(); }

void CAL_ProfileName::mRecalMenu_Change() {
  if (!mRecalMenu.Visible() || mRecalMenu.ListIndex() < 0 || !Globals::gT3U_Prefs) return;
  // Row 4 is the highest that RowForDays yields, so rows added beyond it store the same value as
  // row 4.
  const int row = std::min(mRecalMenu.ListIndex(), 4);
  Globals::gT3U_Prefs->SetValue("RecalDays", kReminderDays[row]);
}

void CAL_ProfileName::ProfileSaveControl1_OnSave(ProfileSaveControl&) {
  if (NextButton()) NextButton()->SetEnabled(true);
  StaticText2.SetText(S::IDS_Profiles_Created_Saved());
  RecalibrationRectangle.SetVisible(false);
  CongratulationsRectangle.SetVisible(true);
  ProfileCreatedControl1.SetVisible(true);
  // In the place of the reminder panel and of the frame under it, on their
  // edges (each frame stands 2 points right of its designed place since the
  // page opened), so that its border is theirs.
  CongratulationsRectangle.SetPosition(RecalibrationRectangle.Left(), RecalibrationRectangle.Top());
  // The height runs from the top of the reminder panel to the bottom of Rectangle3. With the
  // places given in the constructor that is 419 + 202 - 270 = 351.
  CongratulationsRectangle.SetHeight(Rectangle3.Top() + Rectangle3.Height() - RecalibrationRectangle.Top());
  ProfileCreatedControl1.OnSetActive();
  // The key is the handle that OnSetActive looks up, so coming back with the same display current
  // takes the saved branch, while another display starts unsaved.
  isProfileSaved[Globals::gGamma.GetMonitorHandle()] = true;
  // The panel stays as it is: the user may save again under another name.
  if (mSheet) InteractiveHelp::DisplayControlHelp(mSheet->CurrentPage(), &Rectangle4, false);
  if (NextButton()) NextButton()->SetFocus();
}
