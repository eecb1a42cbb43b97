/*
 * Lets the user choose the ICC profile version and the chromatic adaptation method, each from a
 * pair of radio buttons. Open loads the stored rows from the main preferences and OK writes the
 * chosen rows back; Cancel merely hides the window. The buttons of a pair share one control name
 * and differ by index, and that index is also the number stored.
 */
#include "settingsdialogs/ICC_Settings.h"

#include <cstdint>

#include "dialogs/DefaultPlace.h"
#include "fw/exceptions.h"
#include "globals/Globals.h"
#include "globals/HelpPages.h"
#include "globals/Placement.h"
#include "prefs/XmlPreferences.h"
#include "texts/DialogStrings.h"
#include "texts/Vask3_10_Strings.h"

namespace {

// Both keys hold a row index and not the version or method itself: 4.0 is stored as 1, Bradford as
// 0.
constexpr const char* kVersionKey = "ICC_FileVersion";
constexpr const char* kAdaptationKey = "CAM_Mode";

// Fails with an exception instead of dereferencing null, so Open and OK both need the main
// preferences to be open already.
Preferences& MainPrefs() {
  if (!Globals::gNewPrefs) throw fw::NilObjectException("the main preference file is not open");
  return *Globals::gNewPrefs;
}

// A caption label beside a radio button of a set.
void Caption(StaticTextEX& label, const char* text, const char* set, int index, fw::Control& group) {
  label.SetText(text);
  label.SetFontSize(13);
  // The set name and index together identify the radio button, so the text passed in must match
  // the name given to Add in the constructor.
  label.LinkCtl = set;
  label.LinkCtlIndex = index;
  label.MouseDownOnTextOnly = true;
  label.SetParent(&group);
}

// The stored row of a two-row group; any other value shows row 0.
int StoredRow(const char* key) {
  const int64_t stored = MainPrefs().GetValueInteger(key);
  // Open dereferences the button found for this row, so the result has to stay within the two
  // indexes that exist.
  return stored == 1 ? 1 : 0;
}

}  // namespace

// Members are initialised in the order the class declares them, not the order written here.
// settingsApplied_ therefore has to be declared ahead of the controls for the window to be set up
// before the first Add.
ICC_Settings::ICC_Settings()
    : settingsApplied_(ApplySettings()),
      GroupBox1(Add<fw::GroupBox>("GroupBox1", 20, 34, 210, 82)),
      m_ICC_Version0(Add<class m_ICC_Version>("m_ICC_Version", 30, 54, 16, 20, 0)),
      m_ICC_Version1(Add<class m_ICC_Version>("m_ICC_Version", 30, 78, 16, 20, 1)),
      StaticTextEX1(Add<StaticTextEX>("StaticTextEX1", 54, 54, 168, 20)),
      StaticTextEX2(Add<StaticTextEX>("StaticTextEX2", 54, 78, 168, 20)),
      m_AdaptationGroup(Add<fw::GroupBox>("m_AdaptationGroup", 248, 34, 210, 82)),
      m_AdaptationMode0(Add<class m_AdaptationMode>("m_AdaptationMode", 258, 54, 16, 20, 0)),
      m_AdaptationMode1(Add<class m_AdaptationMode>("m_AdaptationMode", 258, 78, 16, 20, 1)),
      StaticTextEX4(Add<StaticTextEX>("StaticTextEX4", 282, 54, 169, 20)),
      StaticTextEX3(Add<StaticTextEX>("StaticTextEX3", 282, 78, 169, 20)),
      PB_Help(Add<fw::PushButton>("PB_Help", 20, 280, 105, 22)),
      TargetLumValuesGroupText(Add<fw::Label>("TargetLumValuesGroupText", 30, 10, 200, 20)),
      m_AdaptationGroupTitle(Add<fw::Label>("m_AdaptationGroupTitle", 255, 10, 223, 20)),
      PB_OK(Add<fw::PushButton>("PB_OK", 510, 280, 88, 22)),
      PB_Cancel(Add<fw::PushButton>("PB_Cancel", 410, 280, 88, 22)) {
  for (fw::RadioButton* r : {&m_ICC_Version0, &m_ICC_Version1}) r->SetParent(&GroupBox1);
  for (fw::RadioButton* r : {&m_AdaptationMode0, &m_AdaptationMode1}) r->SetParent(&m_AdaptationGroup);
  Caption(StaticTextEX1, "2.0", "m_ICC_Version", 0, GroupBox1);
  Caption(StaticTextEX2, "4.0", "m_ICC_Version", 1, GroupBox1);
  Caption(StaticTextEX4, "Bradford", "m_AdaptationMode", 0, m_AdaptationGroup);
  Caption(StaticTextEX3, "XYZ Scaling", "m_AdaptationMode", 1, m_AdaptationGroup);
  PB_Help.SetCaption(Vask3_10_Strings::IDS_Help());
  PB_Help.SetVisible(false);
  PB_Help.onAction = [this] { PB_Help_Action(); };
  TargetLumValuesGroupText.SetText(Vask3_10_Strings::IDS_ICC_Settings_1());
  TargetLumValuesGroupText.SetFontSize(13);
  m_AdaptationGroupTitle.SetText(Vask3_10_Strings::IDS_ICC_Settings_2());
  m_AdaptationGroupTitle.SetFontSize(13);
  PB_OK.SetCaption(DialogStrings::IDS_OK());
  PB_OK.onAction = [this] { PB_OK_Action(); };
  PB_Cancel.SetCaption(DialogStrings::IDS_Cancel());
  PB_Cancel.onAction = [this] { PB_Cancel_Action(); };
}

// Returns a value only so that it can run from the initialiser list.
bool ICC_Settings::ApplySettings() {
  SetKind(fw::WindowKind::MovableModal);
  SetTitleBarButtons(false, false, false, false);
  SetResizable(false);
  SetBounds(fw::Rect{0, 0, kWidth, kHeight});
  SetTitle(Vask3_10_Strings::IDS_ICC_Settings());
  dialogs_internal::CentreOnParentScreen(*this);
  return true;
}

// The method hides the nested class of the same name, so the type has to be written with the class
// keyword, here and in the calls to Add and Find.
class ICC_Settings::m_ICC_Version* ICC_Settings::m_ICC_Version(int index) {
  return Find<class m_ICC_Version>("m_ICC_Version", index);
}
class ICC_Settings::m_AdaptationMode* ICC_Settings::m_AdaptationMode(int index) {
  return Find<class m_AdaptationMode>("m_AdaptationMode", index);
}

void ICC_Settings::Open() {
  Utils::PositionWindowOnCurrentDevice(this);
  // Marks the stored button and does not clear its partner here.
  m_AdaptationMode(StoredRow(kAdaptationKey))->SetValue(true);
  m_ICC_Version(StoredRow(kVersionKey))->SetValue(true);
  PB_Help.SetVisible(false);
  Refresh();
}

bool ICC_Settings::Event_KeyDown(const std::string& key) { return Globals::ProcessKeyDown(*this, key); }

// Stores the index of the marked button in each pair: 4.0 with Bradford writes 1 for the version
// and 0 for the adaptation. A pair with no marked button leaves its key as it was.
void ICC_Settings::PB_OK_Action() {
  for (int index = 0; index < 2; ++index) {
    if (m_AdaptationMode(index)->Value()) MainPrefs().SetValue(kAdaptationKey, static_cast<int64_t>(index));
    if (m_ICC_Version(index)->Value()) MainPrefs().SetValue(kVersionKey, static_cast<int64_t>(index));
  }
  Hide();
}

// There is nothing to undo, since the radio buttons do not touch the preferences before OK.
void ICC_Settings::PB_Cancel_Action() { Hide(); }

void ICC_Settings::PB_Help_Action() { Utils::DisplayHelpFile("HLP_ICCSettings.htm"); }
