/*
 * Builds and runs the advanced preferences dialog over the main preference file. The constructor
 * lays out the window and makes the controls, opening fills them from the stored values, and the
 * OK button writes them back and hides the window. Hiding ends the modal run, so closing the
 * window is left to whoever opened it. OK also passes the new choices on to the running
 * application and to a calibration page that is already on show. Dragging the window sets a flag
 * that the next paint uses to place the delta-E title again, because the text can be measured only
 * there.
 */
#include "settingsdialogs/AdvancedSettings.h"

#include <cstdint>

#include "app/App.h"
#include "dialogs/DefaultPlace.h"
#include "fw/exceptions.h"
#include "fw/form.h"
#include "fw/format.h"
#include "globals/Geometry.h"
#include "globals/Globals.h"
#include "globals/HelpPages.h"
#include "globals/Placement.h"
#include "mainwindow/AppDialog.h"
#include "mainwindow/TavrelUI_Strings.h"
#include "mainwindow/ombrixMainWindow.h"
#include "prefs/XmlPreferences.h"
#include "settingsdialogs/ICC_Settings.h"
#include "stages/stageDisplaySetup.h"
#include "texts/DialogStrings.h"
#include "texts/QVN_21_Strings.h"
#include "texts/Vask3_10_Strings.h"
#include "texts/texts.h"

namespace {

// Milliseconds between two looks of the timer that follows a drag of the window.
constexpr int64_t kMoveWatchPeriodMs = 50;
// The classic wizard's panel of the Identify Controls page.
constexpr int64_t kIdentifyControlsPanel = 15;
constexpr double kLabelFontSize = 14;

// Gives the open main preference file and throws NilObjectException when there is none, so callers
// use the result without a check of their own.
Preferences& MainPrefs() {
  if (!Globals::gNewPrefs) throw fw::NilObjectException("the main preference file is not open");
  return *Globals::gNewPrefs;
}

// Answers nullptr both when no application runs and when the running one is not an App. Callers
// then skip what concerns the live application; the preferences are written regardless.
App* RunningMainApp() { return HasRunningApp() ? dynamic_cast<App*>(&RunningApp()) : nullptr; }

// Selects the stored row; a value that is no row (a hand-edited file)
// selects row 0, so that what is shown is what OK stores.
void SelectStoredRow(fw::PopupMenu& popup, const char* key) {
  const int64_t stored = MainPrefs().GetValueInteger(key);
  // The rows must be in the menu before this runs, since the stored number is checked against
  // their count. With the two profile-location rows, a stored 1 selects row 1, while 2 or -1
  // selects row 0.
  popup.SetListIndex(stored >= 0 && stored < popup.RowCount() ? static_cast<int>(stored) : 0);
}

// The label finds its box by the name given to Add, not by a pointer. A box that is renamed in Add
// needs the same new name here, or a click on the label no longer reaches it.
void Link(StaticTextEX& label, const std::string& text, const char* box) {
  label.SetText(text);
  label.SetFontSize(kLabelFontSize);
  label.LinkCtl = box;
  label.MouseDownOnTextOnly = true;
}

}  // namespace

AdvancedSettings::AdvancedSettings() {
  Layout();
  CreateControls();
}

void AdvancedSettings::Layout() {
  fw::FormStep(this, __func__);
  SetKind(fw::WindowKind::MovableModal);
  SetTitleBarButtons(false, false, false, false);
  SetResizable(false);
  // The size is set before the centring at the end, which needs the final width and height to find
  // the middle of the screen.
  SetBounds(fw::Rect{0, 0, kWidth, kHeight});
  SetTitle(Vask3_10_Strings::IDS_AdvancedSettings());
  dialogs_internal::CentreOnParentScreen(*this);
}

void AdvancedSettings::CreateControls() {
  fw::FormStep(this, __func__);
  _CreateControls0();
  _CreateControls1();
}

// The pointers are filled first because the set-up further down reaches the controls through their
// accessors. The order of the Add calls is also the order in which the controls are made.
void AdvancedSettings::_CreateControls0() {
  fw::FormStep(this, __func__);
  m_MaxDeltaE_Title_ = &Add<fw::Label>("m_MaxDeltaE_Title", 301, 14, 239, 20);
  m_MaxDeltaE_ = &Add<CopyPasteTextField>("m_MaxDeltaE", 546, 13, 40, 22);
  m_ShowRGB_ = &Add<fw::CheckBox>("m_ShowRGB", 28, 151, 16, 20);
  StaticTextEX4_ = &Add<StaticTextEX>("StaticTextEX4", 52, 151, 528, 20);
  CheckBox_DarkMode_ = &Add<fw::CheckBox>("CheckBox_DarkMode", 28, 179, 16, 20);
  StaticTextEX7_ = &Add<StaticTextEX>("StaticTextEX7", 52, 179, 528, 20);
  CheckBox_ContinuousMeasuring_ = &Add<fw::CheckBox>("CheckBox_ContinuousMeasuring", 28, 207, 16, 20);
  StaticTextEX8_ = &Add<StaticTextEX>("StaticTextEX8", 52, 207, 528, 41);
  m_AnimationStyleDialogTitle_ = &Add<fw::Label>("m_AnimationStyleDialogTitle", 30, 239, 164, 20);
  m_AnimationStyleDialog_popup_ = &Add<fw::PopupMenu>("m_AnimationStyleDialog_popup", 203, 241, 149, 20);
  m_AnimationStyleWindowTitle_ = &Add<fw::Label>("m_AnimationStyleWindowTitle", 30, 267, 164, 20);
  m_AnimationStyleWindow_popup_ = &Add<fw::PopupMenu>("m_AnimationStyleWindow_popup", 203, 269, 149, 20);
  PB_ICCSettings_ = &Add<fw::PushButton>("PB_ICCSettings", 410, 256, 188, 22);
  PB_Cancel1_ = &Add<fw::PushButton>("PB_Cancel1", 410, 288, 88, 22);
  PB_OK1_ = &Add<fw::PushButton>("PB_OK1", 510, 288, 88, 22);
  PB_Help_ = &Add<fw::PushButton>("PB_Help", 20, 292, 105, 22);
  m_ProfileLocationTitle_ = &Add<fw::Label>("m_ProfileLocationTitle", 497, 434, 229, 103);
  m_ProfileLocation_ = &Add<fw::PopupMenu>("m_ProfileLocation", 734, 434, 149, 88);
  CheckBox_GeekLuminance_ = &Add<fw::CheckBox>("CheckBox_GeekLuminance", 28, 349, 16, 20);
  StaticTextEX5_ = &Add<StaticTextEX>("StaticTextEX5", 52, 349, 528, 20);
  m_AdjustWhiteLum_ = &Add<fw::CheckBox>("m_AdjustWhiteLum", 28, 381, 16, 20);
  StaticTextEX6_ = &Add<StaticTextEX>("StaticTextEX6", 52, 381, 528, 41);
  m_MaxDeltaE_Title().SetText(Vask3_10_Strings::IDS_AdvancedSettings_1());
  m_MaxDeltaE_Title().SetAlignment(fw::TextAlignment::Right);
  m_MaxDeltaE_Title().SetMultiline(true);
  m_MaxDeltaE_Title().SetFontSize(kLabelFontSize);
  m_MaxDeltaE().SetMask("9.9");
  // The captions are separate labels beside boxes only 16 wide, so a box shows no text of its own
  // and depends on this link for clicks on its caption.
  Link(StaticTextEX4(), Vask3_10_Strings::IDS_AdvancedSettings5(), "m_ShowRGB");
  Link(StaticTextEX7(), Vask3_10_Strings::IDS_TavrelProof_DarkMode(), "CheckBox_DarkMode");
  Link(StaticTextEX8(), Vask3_10_Strings::IDS_Precal_ContinuousMeasurements(), "CheckBox_ContinuousMeasuring");
  StaticTextEX8().SetMultiline(true);
  m_AnimationStyleDialogTitle().SetText(Vask3_10_Strings::IDS_AnimationStyleDialog());
  m_AnimationStyleDialogTitle().SetFontSize(kLabelFontSize);
  m_AnimationStyleDialog_popup().AddRows(QVN_21_Strings::kAnimationStyles());
  m_AnimationStyleWindowTitle().SetText(Vask3_10_Strings::IDS_AnimationStyleWindows());
  m_AnimationStyleWindowTitle().SetFontSize(kLabelFontSize);
  m_AnimationStyleWindow_popup().AddRows(QVN_21_Strings::kAnimationStylesWindows());
  PB_ICCSettings().SetCaption(Vask3_10_Strings::IDS_AdvancedSettings_3());
  PB_ICCSettings().onAction = [this] { PB_ICCSettings_Action(); };
  PB_Cancel1().SetCaption(DialogStrings::IDS_Cancel());
  PB_Cancel1().onAction = [this] { PB_Cancel1_Action(); };
  PB_OK1().SetCaption(DialogStrings::IDS_OK());
  PB_OK1().onAction = [this] { PB_OK1_Action(); };

  PB_Help().SetCaption(Vask3_10_Strings::IDS_Help());
  PB_Help().SetVisible(false);
  PB_Help().onAction = [this] { PB_Help_Action(); };
  m_ProfileLocationTitle().SetText(Vask3_10_Strings::IDS_AdvancedSettings_2());
  m_ProfileLocationTitle().SetMultiline(true);
  m_ProfileLocationTitle().SetAlignment(fw::TextAlignment::Right);
  m_ProfileLocationTitle().SetFontSize(kLabelFontSize);
  m_ProfileLocation().AddRow(QVN_21_Strings::kProfilingLocationAllUsers());
  m_ProfileLocation().AddRow(QVN_21_Strings::kProfilingLocationThisUser());
  CheckBox_GeekLuminance().SetVisible(false);
  // Read while the controls are made, unlike the dark-mode and continuous-measuring boxes, which
  // wait for their opening hooks.
  CheckBox_GeekLuminance().SetValue(MainPrefs().GetValueBoolean("geekLuminance"));
  CheckBox_GeekLuminance().onAction = [this] { CheckBox_GeekLuminance_Action(); };
  Link(StaticTextEX5(), Vask3_10_Strings::IDS_GeekLuminance(), "CheckBox_GeekLuminance");
  StaticTextEX5().SetVisible(false);
  m_AdjustWhiteLum().SetVisible(false);
  Link(StaticTextEX6(), Vask3_10_Strings::IDS_AdvancedSettings_4(), "m_AdjustWhiteLum");
  StaticTextEX6().SetMultiline(true);
  StaticTextEX6().SetVisible(false);

  // The boxes read their preferences when they open; nothing is stored
  // before OK.
  CheckBox_DarkMode().onOpening = [this] { CheckBox_DarkMode_Open(); };
  CheckBox_DarkMode().onAction = [this] { CheckBox_DarkMode_Action(); };
  CheckBox_ContinuousMeasuring().onOpening = [this] { CheckBox_ContinuousMeasuring_Open(); };
  CheckBox_ContinuousMeasuring().onAction = [this] { CheckBox_ContinuousMeasuring_Action(); };
  // The menu handlers are attached after the rows have been added, so filling the menus does not
  // reach them.
  m_ProfileLocation().onChange = [this] { m_ProfileLocation_Change(); };
  m_AnimationStyleDialog_popup().onChange = [this] { m_AnimationStyleDialog_popup_Change(); };
  m_AnimationStyleWindow_popup().onChange = [this] { m_AnimationStyleWindow_popup_Change(); };
}

void AdvancedSettings::_CreateControls1() {
  fw::FormStep(this, __func__);
  LUT_TItle_ = &Add<fw::Label>("LUT_TItle", 28, 448, 253, 20);
  Checkbox_UseCalibrationLUT_ = &Add<fw::CheckBox>("Checkbox_UseCalibrationLUT", 28, 476, 16, 20);
  m_UseCalibrationLutLabel_ = &Add<fw::Label>("m_UseCalibrationLutLabel", 52, 476, 552, 20);
  Checkbox_GamutLightness_ = &Add<fw::CheckBox>("Checkbox_GamutLightness", 28, 504, 16, 20);
  m_GamutMappingLabel_ = &Add<fw::Label>("m_GamutMappingLabel", 52, 504, 550, 20);
  m_GamutPercentLabel_ = &Add<fw::Label>("m_GamutPercentLabel", 52, 532, 550, 20);
  TextField_GamutRegion_ = &Add<CopyPasteTextField>("TextField_GamutRegion", 13, 531, 32, 22);
  // A top of -100 lies above the window's upper edge, so the line is out of view. SetPoints below
  // gives its ends the same height.
  LutSeparator_ = &Add<fw::Line>("LutSeparator", 8, -100, 602, 1);
  // The 3D LUT group's labels share the dialog's label size.
  for (fw::Label* label : {&LUT_TItle(), &m_UseCalibrationLutLabel(), &m_GamutMappingLabel(), &m_GamutPercentLabel()})
    label->SetFontSize(kLabelFontSize);
  LUT_TItle().SetText(TavrelUI::Strings::CalibrationSettings::Advanced::ThreeDLutExportLabel());
  m_UseCalibrationLutLabel().SetText(kUseCalibrationLUT());
  // This caption is a plain Label without the box link that StaticTextEX offers, so a handler of
  // its own has to switch the box.
  m_UseCalibrationLutLabel().onMouseDown = [this](int x, int y) { return m_UseCalibrationLutLabel_MouseDown(x, y); };
  m_GamutMappingLabel().SetText(kGamutMappingIncludesLightness());
  m_GamutMappingLabel().onMouseDown = [this](int x, int y) { return m_GamutMappingLabel_MouseDown(x, y); };
  m_GamutPercentLabel().SetText(kRegionPercentForGamutMappedColors());
  // The field starts at 10 from code, not from a preference. Two characters at most keep the
  // number from going above 99.
  TextField_GamutRegion().SetText("10");
  TextField_GamutRegion().SetAlignment(fw::TextAlignment::Right);
  TextField_GamutRegion().SetMask("99");
  TextField_GamutRegion().SetMaximumCharacters(2);
  LutSeparator().SetPoints(8, -100, 610, -100);
}

void AdvancedSettings::CheckBox_DarkMode_Open() {
  CheckBox_DarkMode().SetValue(MainPrefs().GetValueBoolean("Dark_Mode"));
}

void AdvancedSettings::CheckBox_ContinuousMeasuring_Open() {
  CheckBox_ContinuousMeasuring().SetValue(MainPrefs().GetValueBoolean("Cont_Meas_Precal"));
}

// These choices take effect only with OK.
void AdvancedSettings::CheckBox_DarkMode_Action() {}
void AdvancedSettings::CheckBox_ContinuousMeasuring_Action() {}
void AdvancedSettings::m_ProfileLocation_Change() {}
void AdvancedSettings::m_AnimationStyleDialog_popup_Change() {}
void AdvancedSettings::m_AnimationStyleWindow_popup_Change() {}

// Inverts the box's present value, so a click on the caption has the same effect on it as a click
// on the box itself.
bool AdvancedSettings::m_UseCalibrationLutLabel_MouseDown(int, int) {
  Checkbox_UseCalibrationLUT().SetValue(!Checkbox_UseCalibrationLUT().Value());
  return true;
}

bool AdvancedSettings::m_GamutMappingLabel_MouseDown(int, int) {
  Checkbox_GamutLightness().SetValue(!Checkbox_GamutLightness().Value());
  return true;
}

AdvancedSettings::~AdvancedSettings() = default;

std::string AdvancedSettings::kUseCalibrationLUT(std::string_view language) {
  return texts::Lookup("AdvancedSettings.kUseCalibrationLUT", "Use Calibration LUT", language);
}
std::string AdvancedSettings::kGamutMappingIncludesLightness(std::string_view language) {
  return texts::Lookup("AdvancedSettings.kGamutMappingIncludesLightness", "Gamut mapping includes Lightness", language);
}
std::string AdvancedSettings::kRegionPercentForGamutMappedColors(std::string_view language) {
  return texts::Lookup("AdvancedSettings.kRegionPercentForGamutMappedColors", "Region % for gamut mapped colors",
                       language);
}

// Fills the controls that have no opening hook of their own; the dark-mode and
// continuous-measuring boxes read their preferences in their own handlers.
void AdvancedSettings::Open() {
  Utils::PositionWindowOnCurrentDevice(this);
  // The preference holds tenths: a stored 25 is divided by 10 and shown as 2.5 with the local
  // decimal sign. OK multiplies by 10 again, so the two places must keep the same factor.
  m_MaxDeltaE().SetText(fw::FormatLocal(MainPrefs().GetValueDouble("maxDeltaE") / 10, "0.0"));
  m_ShowRGB().SetValue(MainPrefs().GetValueBoolean("showRGBSliders"));
  // The menu is hidden just below but still needs its stored row, because OK writes its ListIndex
  // back. Without this selection, pressing OK would replace a choice the user cannot even see.
  SelectStoredRow(m_ProfileLocation(), "profileLocation");
  m_ProfileLocation().SetVisible(false);
  m_ProfileLocationTitle().SetVisible(false);
  PB_Help().SetVisible(false);
  SelectStoredRow(m_AnimationStyleDialog_popup(), "ombrixModalAnimationStyle");
  SelectStoredRow(m_AnimationStyleWindow_popup(), "ombrixDisableMainSlide");
  Refresh();
}

// Stores the choices one after another without testing them, then hides the window. The preference
// file is fetched first, so a missing one throws before anything has been written.
void AdvancedSettings::PB_OK1_Action() {
  Preferences& prefs = MainPrefs();
  prefs.SetValue("showRGBSliders", m_ShowRGB().Value());
  // ValLocal reads what FormatLocal wrote at opening. Where the decimal sign is a comma, "2,5"
  // gives 2.5 and is stored as 25; a reading that expects a point would stop at the comma and
  // store 20.
  prefs.SetValue("maxDeltaE", fw::ValLocal(m_MaxDeltaE().Text()) * 10);
  prefs.SetValue("profileLocation", static_cast<int64_t>(m_ProfileLocation().ListIndex()));
  // Has to come after showRGBSliders is stored: the page being shown again can pick up the new
  // choice only from then on.
  RefreshRGBSlidersScreen();
  prefs.SetValue("Dark_Mode", CheckBox_DarkMode().Value());
  prefs.SetValue("Cont_Meas_Precal", CheckBox_ContinuousMeasuring().Value());
  // The application keeps this choice in a field of its own. Writing only the preference would
  // leave that field at the old value for the rest of the run.
  if (App* app = RunningMainApp()) app->fPrecalContMeas = CheckBox_ContinuousMeasuring().Value();
  prefs.SetValue("ombrixModalAnimationStyle", static_cast<int64_t>(m_AnimationStyleDialog_popup().ListIndex()));
  prefs.SetValue("ombrixDisableMainSlide", static_cast<int64_t>(m_AnimationStyleWindow_popup().ListIndex()));
  Hide();
}

// Brings the new slider choice to a page that is already on show. The ombrix main window is tried
// first, and when it is there the method ends with it, even if its display set-up stage has not
// been made. The wizard is looked at only without that window.
void AdvancedSettings::RefreshRGBSlidersScreen() {
  App* app = RunningMainApp();
  if (!app) return;
  if (auto* main = dynamic_cast<ombrixMainWindow*>(app->AppDialogOmbrix)) {
    if (main->displaySetupStage) main->displaySetupStage->RaiseShown();
    return;
  }
  // The cast gives nullptr for an absent window as well as for one of another type, so the test
  // below covers both.
  auto* wizard = dynamic_cast<::AppDialog*>(app->AppDialog);
  // The page is activated again only while it is the current one. Activating another panel here
  // would run its entry code for no reason.
  if (wizard && wizard->PagePanel1().CurrentIndex() == kIdentifyControlsPanel)
    wizard->PagePanel1().CurrentPage()->OnSetActive();
}

// Needs no restoring, because the choices on view are written by OK alone; the next opening reads
// the stored values again.
void AdvancedSettings::PB_Cancel1_Action() { Hide(); }

// Runs the ICC dialog nested inside this one. It stores its selections with its own OK, so a later
// Cancel here does not take them back.
void AdvancedSettings::PB_ICCSettings_Action() {
  auto dialog = fw::NewWindow<ICC_Settings>();
  dialog->ShowModal();
  // ShowModal returns when the modal run ends, which is not yet the end of the window; closing it
  // is the opener's task.
  dialog->Close();
}

void AdvancedSettings::PB_Help_Action() { Utils::DisplayHelpFile("HLP_AdvancedPreferences.htm"); }

// Writes at once when its box is clicked, not with OK, so Cancel leaves the new value in place.
void AdvancedSettings::CheckBox_GeekLuminance_Action() {
  MainPrefs().SetValue("geekLuminance", CheckBox_GeekLuminance().Value());
}

bool AdvancedSettings::Event_KeyDown(const std::string& key) { return Globals::ProcessKeyDown(*this, key); }

void AdvancedSettings::Event_Moved() {
  // Only the shown dialog can be dragged: the opening's own placement,
  // made before the dialog shows, is no move of the user's and leaves the
  // title where it was designed.
  if (fWindowMovedTimer || !Visible()) return;
  // While this timer exists further move events return early, so one drag has one timer however
  // many moves it reports. DoWindowsWindowMovedMouseUp drops it, which lets the next drag start
  // another.
  fWindowMovedTimer = std::make_unique<WindowMovedTimer>(*this, WindowMovedTimer::kAdvancedSettings, kMoveWatchPeriodMs);
  fWindowMovedTimer->Start();
}

// Only leaves a note for Paint, since measuring the title needs a Graphics and none is at hand
// here.
void AdvancedSettings::DoMovedEvent() { fUpdateControlPosition = true; }

// Ends the watch over a drag: sets the flag, lets the timer go if there is one, and asks for the
// repaint in which the title is placed.
void AdvancedSettings::DoWindowsWindowMovedMouseUp() {
  DoMovedEvent();
  if (fWindowMovedTimer) {
    fWindowMovedTimer->Stop();
    fWindowMovedTimer.reset();
  }
  Refresh();
}

// Does layout work that needs text widths, not drawing. Both parts are guarded by flags, so an
// ordinary repaint changes nothing.
void AdvancedSettings::Paint(fw::Graphics& g, const std::vector<fw::Rect>&) {
  if (fUpdateControlPosition) {
    // A text wider than its label wraps and needs the higher or lower place kept for two lines.
    // With the designed width of 239, a text 260 wide gets kWrappedTitleTop and one 200 wide gets
    // kTitleTop.
    const int top =
        g.TextWidth(m_MaxDeltaE_Title().Text()) > m_MaxDeltaE_Title().Width() ? kWrappedTitleTop : kTitleTop;
    // A title already in its place is left alone, so a paint does not move a control without need.
    if (m_MaxDeltaE_Title().Top() != top) m_MaxDeltaE_Title().SetTop(top);
    fUpdateControlPosition = false;
  }
  if (!fExpansionDone) {
    // Fits the label to its text at the first paint, the earliest point with a Graphics to measure
    // by. The text is set once at creation, so once is enough.
    Utils::ExpandStaticText(&g, &StaticTextEX4(), false);
    fExpansionDone = true;
  }
}
