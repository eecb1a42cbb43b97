/*
 * Asks for the display's make and model and stores them when the page is left. OnSetActive fills
 * the popup and the field from the first source that answers, ManufPopup_Change deals with the
 * rows that are not makers, and HasCompleteEntry decides both whether Next is accepted and whether
 * anything is stored. The setup code hides the popup while it picks a row, because the change
 * handler ignores a hidden popup. Event_Opening must have filled the rows before OnSetActive
 * selects one.
 */
#include "wizardpages/TGT_MakeModel.h"

#include <string>

#include "PageParts.h"
#include "displayinfo/DisplayInfo.h"
#include "displaysetup/DisplayNaming.h"
#include "fw/text.h"
#include "globals/AppInterface.h"
#include "globals/ClassicColours.h"
#include "globals/ErrorDisplay.h"
#include "globals/Globals.h"
#include "globals/PluginClasses.h"
#include "monitorlist/MonitorList.h"
#include "settingsdialogs/ManufDialog.h"
#include "texts/Vask3_10_Strings.h"
#include "texts/Vask3_10_WizardStringsCHANGED.h"

using namespace wizardpages;
using plugins::LumtraProperty;
namespace S = Vask3_10_Strings;
namespace W = Vask3_10_WizardStringsCHANGED;

namespace {

constexpr const char* kSeparator = "-";
// These numbers are compared with GetMonitorType(), so they must match the kinds the display
// object reports.
constexpr int64_t kKindLCD = 0, kKindCRT = 1, kKindProjector = 2, kKindLaptop = 3;
// The error window shows the message alone.
constexpr int64_t kMessageAlone = 6;

HelpPopupMenu& AddMakerPopup(WizardPage& page) {
  return page.Add<HelpPopupMenu>("ManufPopup", 182, 255, 300, 26);
}

CopyPasteTextField& AddModelField(WizardPage& page) {
  auto& field = page.Add<CopyPasteTextField>("ModelField", 182, 345, 300, 24);
  field.SetMaximumCharacters(0);
  return field;
}

// A model the system gives displays it cannot name.
bool IsGenericModel(const std::string& model) {
  // The whole name has to match, in either case, so a model that merely contains one of these
  // phrases is kept.
  for (const std::string& generic : {S::IDS_GenPnPMonitor(), S::IDS_PnPMonitor(), S::IDS_DefMonitor()})
    if (fw::EqualsIgnoringCase(model, generic)) return true;
  return false;
}

}  // namespace

TGT_MakeModel::TGT_MakeModel()
    : ScreenTitle(AddFormLabel(*this, nullptr, "ScreenTitle", 174, 81, 799, 28, S::IDS_STAT_MakeModel(), 20, false)),
      MakeModel_(AddFormLabel(*this, nullptr, "MakeModel_", 182, 135, 791, 48, W::IDS_TGT_MakeModel1_Desktop(), 16,
                              true)),
      Make_(AddFormLabel(*this, nullptr, "Make_", 182, 220, 791, 26, W::IDS_TGT_MakeModel2_Desktop(), 16, true)),
      Model_(AddFormLabel(*this, nullptr, "Model_", 182, 310, 791, 26, W::IDS_TGT_MakeModel3_Desktop(), 16, true)),
      ManufPopup(AddMakerPopup(*this)),
      ModelField(AddModelField(*this)) {
  ManufPopup.onChange = [this] { ManufPopup_Change(); };
  OnButtonClick = [this](bool& handled, Enums::ButtonClickType type) { Event_OnButtonClick(handled, type); };
}

void TGT_MakeModel::Event_Opening() {
  WizardPage::Event_Opening();
  // Filled while hidden, so that its change handler takes none of it.
  ManufPopup.SetVisible(false);
  ManufPopup.RemoveAllRows();
  // The row order is part of the logic, since ListIndex is compared with kPlaceholderRow and
  // kOtherRow. With n makers the prompt is row 0, the makers are 1 to n, a separator is n + 1 and
  // Other is n + 2. The last separator divides off names appended later.
  ManufPopup.AddRow(S::IDS_MakeSelection());
  for (const std::string& maker : DisplayNaming::DisplayMakers()) ManufPopup.AddRow(maker);
  ManufPopup.AddRow(kSeparator);
  ManufPopup.AddRow(S::IDS_Other());
  ManufPopup.AddRow(kSeparator);
  ManufPopup.SetVisible(true);
  const fw::Color text = HasRunningApp() ? RunningApp().GetCustomTextColor() : ClassicColours::kText;
  for (fw::Label* label : {&ScreenTitle, &MakeModel_, &Make_, &Model_}) label->SetTextColor(text);
}

// Changes the shown row but neither mCount nor mOldManufIndex, as ManufPopup_Change returns at
// once for a hidden popup.
void TGT_MakeModel::SelectQuietly(int row) {
  ManufPopup.SetVisible(false);
  ManufPopup.SetListIndex(row);
  ManufPopup.SetVisible(true);
}

void TGT_MakeModel::SetManufacturerPopup(const std::string& make) {
  ManufPopup.SetVisible(false);
  bool found = false;
  // The counter is a member because its final value is used later, as the row a cancelled Other
  // goes back to. A make that is not listed is appended: with 40 rows before, the count becomes 41
  // and mCount is 41 - 1 = 40.
  for (mCount = 0; mCount < ManufPopup.RowCount(); ++mCount) {
    if (fw::EqualsIgnoringCase(ManufPopup.RowText(static_cast<int>(mCount)), make)) {
      ManufPopup.SetListIndex(static_cast<int>(mCount));
      found = true;
      break;
    }
  }
  if (!found) {
    ManufPopup.AddRow(make);
    mCount = ManufPopup.RowCount() - 1;
    ManufPopup.SetListIndex(static_cast<int>(mCount));
  }
  ManufPopup.SetVisible(true);
}

void TGT_MakeModel::OnSetActive() {
  const plugins::Lumtra& gamma = Globals::gGamma;
  ModelField.SetVisible(false);
  std::string make = DisplayInfo::GetValue(gamma, "Manufacturer");
  std::string model = DisplayInfo::GetValue(gamma, "Model");
  const uint32_t id = gamma.GetMonitorHandle();
  // The sources are tried in turn: the display's record if it has both values, then MonitorList,
  // then the display name and ID. A record with just one of the two falls through, and that value
  // is picked up again in the last branch.
  if (!make.empty() && !model.empty()) {
    SetManufacturerPopup(make);
    SetModelPopup(model);
  } else if (MonitorList::GetMonitorMakeModel(id, make, model) != -1) {
    SetManufacturerPopup(make);
    SetModelPopup(model);
  } else {
    // Read again, because make and model were handed to the failed lookup and may no longer hold
    // the record's values.
    make = DisplayInfo::GetValue(gamma, "Manufacturer");
    model = DisplayInfo::GetValue(gamma, "Model");
    const std::string displayName = DisplayInfo::GetValue(gamma, "DisplayName");
    if (make.empty()) make = DisplayNaming::ParseMakeName(displayName);
    if (make.empty()) make = DisplayNaming::GetMakeFromDisplayID(id);
    if (!make.empty()) {
      SetManufacturerPopup(make);
      if (fw::EqualsIgnoringCase(make, "Apple") && gamma.Get(LumtraProperty::mIsAppleDisplay) != 1)
        gamma.Set(LumtraProperty::mIsAppleDisplay, 1);
    } else {
      // Not a choice by name: the row a cancelled "Other" returns to stays.
      int row = kPlaceholderRow;
      if (gamma.Get(LumtraProperty::mIsAppleDisplay) == 1)
        for (int i = 0; i < ManufPopup.RowCount(); ++i)
          if (fw::EqualsIgnoringCase(ManufPopup.RowText(i), "Apple")) {
            row = i;
            break;
          }
      SelectQuietly(row);
    }
    if (model.empty()) model = DisplayNaming::CleanDisplayName(DisplayNaming::ParseModelName(displayName));
    // A generic name is blanked so that the user has to type a model, as HasCompleteEntry refuses
    // an empty field.
    if (IsGenericModel(model)) model.clear();
    SetModelPopup(model);
  }
  ModelField.SetVisible(true);
  SetTextsOfKind(gamma.GetMonitorType());
}

// LCD and CRT share the desktop wording. A number outside the four kinds leaves the present texts
// standing.
void TGT_MakeModel::SetTextsOfKind(int64_t kind) {
  if (kind == kKindLCD || kind == kKindCRT) {
    MakeModel_.SetText(W::IDS_TGT_MakeModel1_Desktop());
    Make_.SetText(W::IDS_TGT_MakeModel2_Desktop());
    Model_.SetText(W::IDS_TGT_MakeModel3_Desktop());
  } else if (kind == kKindLaptop) {
    MakeModel_.SetText(W::IDS_TGT_MakeModel1_Laptop());
    Make_.SetText(W::IDS_TGT_MakeModel2_Laptop());
    Model_.SetText(W::IDS_TGT_MakeModel3_Laptop());
  } else if (kind == kKindProjector) {
    MakeModel_.SetText(W::IDS_TGT_MakeModel1_Projector());
    Make_.SetText(W::IDS_TGT_MakeModel2_Projector());
    Model_.SetText(W::IDS_TGT_MakeModel3_Projector());
  }
}

void TGT_MakeModel::ManufPopup_Change() {
  if (!ManufPopup.Visible()) return;
  const std::string text = ManufPopup.Text();
  // A separator cannot stay selected: the popup returns to the row this handler last accepted.
  if (text == kSeparator) {
    ManufPopup.SetListIndex(static_cast<int>(mOldManufIndex));
    return;
  }
  if (ManufPopup.ListIndex() == kOtherRow || fw::EqualsIgnoringCase(text, S::IDS_Other())) {
    std::string name;
    if (ManufDialog::Ask(name) == 1) {
      ManufPopup.AddRow(name);
      // The new name was added at the end, so with 42 rows its index is 41.
      mOldManufIndex = ManufPopup.RowCount() - 1;
      ManufPopup.SetListIndex(static_cast<int>(mOldManufIndex));
    } else {
      mOldManufIndex = mCount;
      ManufPopup.SetListIndex(static_cast<int>(mCount));
    }
    return;
  }
  mOldManufIndex = ManufPopup.ListIndex();
}

// Depends on nothing but the popup and the field, so the button handler and OnKillActive can each
// ask it afresh. The prompt is caught by its row number and also by its text.
bool TGT_MakeModel::HasCompleteEntry() const {
  const int row = ManufPopup.ListIndex();
  if (row <= kPlaceholderRow || ManufPopup.Text() == kSeparator || row == kOtherRow) return false;
  if (fw::EqualsIgnoringCase(ManufPopup.Text(), S::IDS_MakeSelection())) return false;
  return !ModelField.Text().empty();
}

void TGT_MakeModel::Event_OnButtonClick(bool&, Enums::ButtonClickType type) {
  if (type != Enums::ButtonClickType::Next) return;
  // mNext carries the verdict to OnKillActive, so the click has to be handled before the page is
  // asked to close. Buttons other than Next leave it as it was.
  mNext = HasCompleteEntry();
  if (!mNext) Utils::DisplayError(S::IDS_Warning(), 0, "", "", false, kMessageAlone);
}

bool TGT_MakeModel::OnKillActive() {
  // A refused Next reaches here too: only a real maker and a model are
  // written, so the placeholder never becomes the display's name.
  if (HasCompleteEntry()) DisplayInfo::SetMakeModel(Globals::gGamma, ManufPopup.Text(), ModelField.Text());
  return mNext;
}
