#include "wizardpages/TGT_RecalibrationSettings.h"

#include "PageParts.h"
#include "app/App.h"
#include "dialogs/OKCancelDialog.h"
#include "displayinfo/DisplayInfo.h"
#include "fw/text.h"
#include "globals/ClassicColours.h"
#include "globals/ErrorDisplay.h"
#include "globals/Globals.h"
#include "globals/PluginClasses.h"
#include "prefs/Utils.h"
#include "texts/DialogStrings.h"
#include "texts/Vask3_10_Strings.h"
#include "texts/Vask3_10_WizardStrings.h"
#include "tune/TavrelTune.h"
#include "wizardtargets/Popups.h"

using namespace wizardpages;

namespace {

constexpr fw::Color kBlack = fw::ColorFromHex(0x000000);
constexpr fw::Color kFormFill = fw::ColorFromHex(0x3B3B3B);  // replaced when the page opens
constexpr fw::Color kTuneNote = fw::ColorFromHex(0xC00000);
constexpr int64_t kCentred = 1;

// The record's "CalibrationMode" for an action: 0 "Sutrel", 1 "Vorpin",
// anything else "Mandix".
const char* ModeName(int64_t action) { return action == 0 ? "Sutrel" : action == 1 ? "Vorpin" : "Mandix"; }

// The form of an option panel and what lies on it (page coordinates).
struct OptionForm {
  int top, height, radioTop, titleTop, descriptionTop;
  const char* titleName;
  const char* descriptionName;
};
constexpr OptionForm kOptions[3] = {
    {169, 85, 201, 190, 215, "StaticText10", "StaticText11"},
    {252, 87, 285, 273, 298, "StaticText13", "StaticText12"},
    {338, 86, 371, 359, 384, "StaticText15", "StaticText14"},
};

std::string OptionTitle(int index) {
  switch (index) {
    case 0: return Vask3_10_WizardStrings::IDS_TGT_RecalibrationSettings1();
    case 1: return Vask3_10_WizardStrings::IDS_TGT_RecalibrationSettings3();
    default: return Vask3_10_WizardStrings::IDS_TGT_RecalibrationSettings5();
  }
}

std::string OptionDescription(int index) {
  switch (index) {
    case 0: return Vask3_10_WizardStrings::IDS_TGT_RecalibrationSettings2();
    case 1: return Vask3_10_WizardStrings::IDS_TGT_RecalibrationSettings4();
    default: return Vask3_10_WizardStrings::IDS_TGT_RecalibrationSettings6();
  }
}

// The panel design every member of an array shares.
template <class Panel>
Panel& AddArrayPanel(fw::ControlHost& page, const std::string& name, int index, int top, int height) {
  auto& panel = page.Add<Panel>(name, 171, top, 450, height, index);
  StyleFormPanel(panel, kFormFill, kBlack, 1, nullptr);
  return panel;
}

fw::PopupMenu& AddTargetList(fw::ControlHost& page, fw::Control& row, const std::string& name, int top) {
  auto& list = page.Add<fw::PopupMenu>(name, 339, top, 235, 20);
  list.SetParent(&row);
  list.SetVisible(false);
  return list;
}

const App* MainApplication() { return HasRunningApp() ? dynamic_cast<const App*>(&RunningApp()) : nullptr; }

bool DefaultToRecal() {
  const App* app = MainApplication();
  return app && app->fDefaultToRecal;
}

bool TapwiseRecal() {
  const App* app = MainApplication();
  return app && app->fTapwiseRecal;
}

}  // namespace

TGT_RecalibrationSettings::m_CalRect::m_CalRect(TGT_RecalibrationSettings& page) {
  MakeMemberZeroPanel(*this, page, &TGT_RecalibrationSettings::m_CalRect_MouseDown, kFormFill, kBlack, 1);
}

TGT_RecalibrationSettings::m_CalButton::m_CalButton(TGT_RecalibrationSettings& page) {
  MakeMemberZeroButton(*this, page, &TGT_RecalibrationSettings::m_CalButton_Action);
}

TGT_RecalibrationSettings::settingsRect::settingsRect() {
  StyleFormPanel(*this, kFormFill, kBlack, 1, nullptr);
  SetIndex(0);
}

TGT_RecalibrationSettings::TGT_RecalibrationSettings()
    : SettingsPage(TGT_RecalibrationSettingsShared::mAdvanced),
      ScreenTitle(AddFormLabel(*this, nullptr, "ScreenTitle", 174, 81, 798, 28,
                               Vask3_10_WizardStrings::IDS_TGT_CalibrationSettings(), 20, false)),
      StaticText8(AddFormLabel(*this, nullptr, "StaticText8", 182, 135, 790, 24,
                               Vask3_10_WizardStrings::IDS_TGT_Recalibration_Settings(), 16, false)),
      StaticText6(AddArrays()),
      m_ListGamma(AddTargetList(*this, *settingsRect[0], "m_ListGamma", 447)),
      StaticText4(AddFormLabel(*this, AddSettingsRow(1), "StaticText4", 201, 512, 126, 24,
                               Vask3_10_Strings::IDS_WhitePoint(), 16, true)),
      m_ListWhitePoint(AddTargetList(*this, *settingsRect[1], "m_ListWhitePoint", 513)),
      StaticText5(AddFormLabel(*this, AddSettingsRow(2), "StaticText5", 201, 575, 126, 24,
                               Vask3_10_Strings::IDS_Brightness(), 16, true)),
      m_ListLuminance(AddTargetList(*this, *settingsRect[2], "m_ListLuminance", 575)),
      ActionButton(Add<HelpPushButton>("ActionButton", 228, 630, 169, 22)),
      ChangeSettingsButton(Add<HelpPushButton>("ChangeSettingsButton", 409, 630, 200, 22)),
      Line1(Add<fw::Line>("Line1", 620, 169, 2, 450)),
      m_selectMonitorRect(AddFormPanel(*this, "m_selectMonitorRect", 645, 189, 300, 75, kFormFill, kBlack, 0)),
      StaticText16(AddFormLabel(*this, &m_selectMonitorRect, "StaticText16", 665, 189, 267, 40,
                                Vask3_10_Strings::IDS_TEXT_SELECT_MONITOR(), 16, true)),
      m_selectMonitorControl(
          Add<SelectMonitorControl>("m_selectMonitorControl", 661, 239, 267, SelectMonitorControl::kHeight)),
      MonitorIcon(Add<fw::Canvas>("MonitorIcon", 710, 268, 174, 144)),
      LastCalibrationDateLabel(
          AddFormLabel(*this, nullptr, "LastCalibrationDateLabel", 660, 417, 300, 20, "", 14, false)),
      ProfileNameLabel(AddFormLabel(*this, nullptr, "ProfileNameLabel", 660, 449, 300, 40, "", 14, true)),
      m_DisplayTech(AddFormLabel(*this, nullptr, "m_DisplayTech", 625, 495, 352, 20, "", 14, false)),
      TavrelTuneText(AddFormLabel(*this, nullptr, "TavrelTuneText", 650, 527, 300, 84,
                                  Vask3_10_WizardStrings::IDS_TGT_RecalibrationSettings9(), 14, true)) {
  SetBounds(fw::Rect{0, 0, kPageWidth, kPageHeight});
  BindSettingsControls(m_ListGamma, m_ListWhitePoint, m_ListLuminance, m_DisplayTech, m_selectMonitorControl,
                       MonitorIcon, LastCalibrationDateLabel, ProfileNameLabel);

  for (int i = 0; i < 3; ++i) {
    cards.Add(*m_CalRect[i], *m_CalButton[i]);
    // The page's own handlers, reading the member's index.
    class m_CalRect& rect = *m_CalRect[i];
    class m_CalButton& button = *m_CalButton[i];
    rect.onMouseDown = [this, &rect](int x, int y) { return m_CalRect_MouseDown(rect, x, y); };
    button.onAction = [this, &button] { m_CalButton_Action(button); };
  }
  m_CalButton[0]->SetValue(true);

  ActionButton.SetCaption(Vask3_10_Strings::IDS_AdvancedSettings());
  ActionButton.onAction = [this] { ActionButton_Action(); };
  ChangeSettingsButton.SetCaption(Vask3_10_WizardStrings::IDS_TGT_CalibrationSettings_Change());
  ChangeSettingsButton.onAction = [this] { ChangeSettingsButton_Action(); };
  ChangeSettingsButton.SetVisible(false);

  Line1.SetPoints(621, 169, 621, 619);
  Line1.SetThickness(2);
  Line1.SetLineColor(kBlack);

  for (fw::Label* centred : {&LastCalibrationDateLabel, &ProfileNameLabel, &m_DisplayTech})
    centred->SetAlignment(fw::TextAlignment::Center);
  MonitorIcon.SetTransparent(true);
  MonitorIcon.SetAllowFocus(false);
  TavrelTuneText.SetVisible(false);

  m_selectMonitorControl.SetParent(&m_selectMonitorRect);
  m_selectMonitorControl.SetWidth(267);
  m_selectMonitorControl.SetVisible(false);

  m_ListGamma.onChange = [this] { m_ListGamma_Change(); };
  m_ListWhitePoint.onChange = [this] { m_ListWhitePoint_Change(); };
  m_ListLuminance.onChange = [this] { m_ListLuminance_Change(); };
  OnButtonClick = [this](bool& cancel, Enums::ButtonClickType type) { Event_OnButtonClick(cancel, type); };

  // The frame's SetRadio reaches the page the sheet holds at 47.
  selectOnPage = [](int64_t choice) {
    if (!mSheet) return;
    if (auto* page = dynamic_cast<TGT_RecalibrationSettings*>(mSheet->mPage[47])) {
      page->SelectRect(choice);
      page->UnselectRects(choice);
    }
  };
}

fw::Label& TGT_RecalibrationSettings::AddArrays() {
  // The option panels with what lies on them, made as 0, 1, 2: the order
  // the keyboard's Tab walks.
  for (int i = 0; i < 3; ++i) {
    const OptionForm& f = kOptions[i];
    m_CalRect[i] = &AddArrayPanel<class m_CalRect>(*this, "m_CalRect", i, f.top, f.height);
    m_CalButton[i] = &Add<class m_CalButton>("m_CalButton", 201, kOptions[i].radioTop, 17, 20, i);
    m_CalButton[i]->SetParent(m_CalRect[i]);
    optionTitle[i] = &AddFormLabel(*this, m_CalRect[i], f.titleName, 235, f.titleTop, 393, 20, OptionTitle(i), 16,
                                   false);
    optionDescription[i] = &AddFormLabel(*this, m_CalRect[i], f.descriptionName, 235, f.descriptionTop, 393, 24,
                                         OptionDescription(i), 14, false);
  }
  return AddFormLabel(*this, AddSettingsRow(0), "StaticText6", 201, 447, 126, 24, Vask3_10_Strings::IDS_Gamma(), 16,
                      true);
}

class TGT_RecalibrationSettings::settingsRect* TGT_RecalibrationSettings::AddSettingsRow(int i) {
  // Each target row is made just before what lies on it.
  settingsRect[i] = &AddArrayPanel<class settingsRect>(*this, "settingsRect", i, 423 + 65 * i, 66);
  return settingsRect[i];
}

void TGT_RecalibrationSettings::Event_Opening() {
  WizardPage::Event_Opening();
  ApplyClassicPageOpening(*this, 1, ClassicColours::kRect);
  // The note keeps its own red.
  TavrelTuneText.SetTextColor(kTuneNote);
  // Option 0 set; the panels keep one fill until the first preselection.
  SelectRect(0);
  for (class m_CalButton* button : m_CalButton) button->SetVisible(true);
}

// ---------------------------------------------------------------- options

bool TGT_RecalibrationSettings::m_CalRect_MouseDown(class m_CalRect& rect, int /*x*/, int /*y*/) {
  return cards.PanelPressed(rect.Index());
}

void TGT_RecalibrationSettings::m_CalButton_Action(class m_CalButton& button) { cards.Choose(button.Index()); }

void TGT_RecalibrationSettings::SetupCalTypeRadios(const std::string& lastCalibrated) {
  // A display never calibrated can be neither recalibrated nor checked,
  // unless the run asks for a recalibration.
  const bool recalibrate = DefaultToRecal() || TapwiseRecal();
  cards.Choose(recalibrate ? 0 : 2);
  const bool offered = recalibrate || !lastCalibrated.empty();
  m_CalButton[0]->SetEnabled(offered);
  m_CalButton[1]->SetEnabled(offered);
  // Each radio button laid on its panel again, above it: a panel's new
  // fill would otherwise be drawn over the chosen one.
  for (int i = 0; i < 3; ++i) m_CalButton[i]->SetParent(m_CalRect[i]);
}

// ---------------------------------------------------------- tuning, lists

void TGT_RecalibrationSettings::TavrelTuneWarning() { TavrelTuneText.SetVisible(TavrelTune::Active(Globals::gGamma)); }

bool TGT_RecalibrationSettings::TavrelTuneCheck(bool& reloadLUT) {
  const plugins::Lumtra& gamma = Globals::gGamma;
  const uint32_t displayID = gamma.GetMonitorHandle();
  reloadLUT = false;
  if (!TavrelTune::Active(gamma)) return true;
  reloadLUT = true;
  const int64_t answer =
      OKCancelDialog::DoModal(Vask3_10_WizardStrings::IDS_TGT_RecalibrationSettings10(), true, DialogStrings::IDS_NO(),
                              DialogStrings::IDS_YES(), false, "", 1, displayID, kCentred);
  if (answer != 1) return false;
  // A profile that cannot be rewritten keeps its tuning: the change is not
  // made, and the user is told.
  if (const int64_t status = TavrelTune::Remove(gamma); status != 0) {
    Utils::DisplayError(Vask3_10_Strings::IDS_ErrMisc(), status, "TGT_RecalibrationSettings", "TavrelTuneCheck",
                        false, kCentred);
    return false;
  }
  TavrelTuneText.SetVisible(false);
  return true;
}

void TGT_RecalibrationSettings::ApplyTargetChange(const std::function<void()>& hit,
                                                  const std::function<void()>& putBack) {
  bool reloadLUT = false;
  if (!TavrelTuneCheck(reloadLUT)) {
    putBack();
    return;
  }
  // The table of the profile without its tuning.
  if (reloadLUT) plugins::LoadLUTFromProfile(Globals::gGamma);
  hit();
}

void TGT_RecalibrationSettings::m_ListWhitePoint_Change() {
  ValueListChange(m_ListWhitePoint, [this](const std::string& text) {
    ApplyTargetChange([&] { Popups::WhitePointPopup_Hit(m_ListWhitePoint, text); },
                      [this] { Popups::WhitePointPopup_SetToCurrentTarget(m_ListWhitePoint); });
  });
}

void TGT_RecalibrationSettings::m_ListLuminance_Change() {
  ValueListChange(m_ListLuminance, [this](const std::string& text) {
    ApplyTargetChange([&] { Popups::LuminancePopup_Hit(m_ListLuminance, text); },
                      [this] { Popups::LuminancePopup_SetToCurrentTarget(m_ListLuminance); });
  });
}

void TGT_RecalibrationSettings::m_ListGamma_Change() {
  GammaListChange(m_ListGamma, [this](int index, const std::string& text) {
    ApplyTargetChange([&] { Popups::GammaPopup_Hit(m_ListGamma, index, text); },
                      [this] { Popups::GammaPopup_SetToCurrentTarget(m_ListGamma); });
  });
}

// ---------------------------------------------------------------- buttons

void TGT_RecalibrationSettings::PressNext() {
  if (auto* next = dynamic_cast<fw::PushButton*>(Sheet().nextButton)) next->Press();
  else WP_Next();
}

void TGT_RecalibrationSettings::ActionButton_Action() {
  mAdvanced = true;
  PressNext();
}

void TGT_RecalibrationSettings::ChangeSettingsButton_Action() {
  mChangeSettings = true;
  PressNext();
}

// -------------------------------------------------------- showing, leaving

void TGT_RecalibrationSettings::OnSetActive() {
  WizardSheet::mTrack = 0;
  ChangeSettingsButton.SetVisible(false);
  PlaceActionButton(ActionButton);
  m_multipleMonitors = Globals::gGammaTracker.GetCount() > 1;
  SetupCalTypeRadios(ShowLastCalibration());
  Popups::GammaPopup_Setup(m_ListGamma);
  Popups::WhitePointPopup_Setup(m_ListWhitePoint);
  Popups::LuminancePopup_Setup(m_ListLuminance);
  Popups::GammaPopup_SetToCurrentTarget(m_ListGamma);
  Popups::WhitePointPopup_SetToCurrentTarget(m_ListWhitePoint);
  Popups::LuminancePopup_SetToCurrentTarget(m_ListLuminance);
  if (m_multipleMonitors && !mAdvanced) m_selectMonitorControl.OnSetActive();
  m_selectMonitorRect.SetVisible(m_multipleMonitors);
  m_selectMonitorControl.SetVisible(m_multipleMonitors);
  for (fw::PopupMenu* list : {&m_ListGamma, &m_ListWhitePoint, &m_ListLuminance}) list->SetVisible(true);
  mAdvanced = false;
  mChangeSettings = false;
  SetMonitorPicture();
  TavrelTuneWarning();
  m_DisplayTech.SetVisible(false);
  SetDisplayTech();
}

void TGT_RecalibrationSettings::OnMonitorSelectPopupChange() {
  if (Sheet().CurrentIndex() == mIndex) {
    Popups::GammaPopup_Setup(m_ListGamma);
    Popups::WhitePointPopup_Setup(m_ListWhitePoint);
    Popups::LuminancePopup_Setup(m_ListLuminance);
    mAdvanced = false;
    mChangeSettings = false;
    Popups::GammaPopup_SetToCurrentTarget(m_ListGamma);
    Popups::WhitePointPopup_SetToCurrentTarget(m_ListWhitePoint);
    Popups::LuminancePopup_SetToCurrentTarget(m_ListLuminance);
  }
  SetupCalTypeRadios(ShowLastCalibration());
  SetMonitorPicture();
  TavrelTuneWarning();
  SetDisplayTech();
}

bool TGT_RecalibrationSettings::OnKillActive() {
  for (fw::PopupMenu* list : {&m_ListGamma, &m_ListWhitePoint, &m_ListLuminance}) list->SetVisible(false);
  if (TapwiseRecal()) {
    mCalibrationAction = 0;
  } else {
    int64_t chosen = -1;
    for (int i = 0; i < 3; ++i)
      if (m_CalButton[i]->Value()) chosen = i;
    if (chosen < 0) {
      RunningApp().DoBeep();
      return false;
    }
    mCalibrationAction = chosen;
  }
  DisplayInfo::SetValue(Globals::gGamma, "CalibrationMode", ModeName(mCalibrationAction));
  DisplayInfo::WriteRecord("Morvaleen", Utils::GetApplicationNameForPrefsFolder(), Globals::gGamma);
  if (m_multipleMonitors) {
    if (!mAdvanced) m_selectMonitorControl.OnKillActive();
    m_selectMonitorRect.SetVisible(false);
    m_selectMonitorControl.SetVisible(false);
  }
  return true;
}

void TGT_RecalibrationSettings::BeforeEDI() {
  for (fw::PopupMenu* list : {&m_ListGamma, &m_ListWhitePoint, &m_ListLuminance}) list->SetVisible(false);
}

// The page takes over no wizard button.
void TGT_RecalibrationSettings::Event_OnButtonClick(bool&, Enums::ButtonClickType) {}
