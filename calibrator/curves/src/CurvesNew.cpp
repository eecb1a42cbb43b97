// The new-curve window: nudges that change only the target, Reset, Cancel,
// and OK saving a curve file.
#include "curves/CurvesNew.h"

#include "curves/CurveWindows.h"
#include "globals/AppInterface.h"
#include "globals/Globals.h"
#include "globals/HelpPages.h"
#include "globals/Placement.h"
#include "mainwindow/MainWindowShell.h"
#include "texts/DialogStrings.h"
#include "texts/Vask3_10_Strings.h"

namespace {

constexpr const char* kHelpPage = "HLP_CurvesWindow.htm";
constexpr int64_t kCancelled = 2;
constexpr int64_t kNotWritten = 0;
constexpr int64_t kCentredOnDisplay = 1;

}  // namespace

CurvesNew::CurvesNew()
    : CurveEditForm(Form{Vask3_10_Strings::IDS_CurvesNew(),
                         fw::WindowKind::MovableModal,
                         "GroupBox",
                         false,
                         9,
                         {{"m_OK1", 392, DialogStrings::IDS_OK()},
                          {"m_Cancel1", 428, DialogStrings::IDS_Cancel()},
                          {"m_Reset1", 464, Vask3_10_Strings::IDS_Reset()},
                          {"m_Help1", 500, Vask3_10_Strings::IDS_Help()}},
                         false}),
      m_OK1(FormButton(0)),
      m_Cancel1(FormButton(1)),
      m_Reset1(FormButton(2)),
      m_Help1(FormButton(3)) {
  m_OK1.onAction = [this] { m_OK1_Action(); };
  m_Cancel1.onAction = [this] { m_Cancel1_Action(); };
  m_Reset1.onAction = [this] { m_Reset1_Action(); };
  m_Help1.onAction = [this] { m_Help1_Action(); };
}

void CurvesNew::Event_Open() {
  // Its three openers only show it: it comes up centred on the display
  // whose curve it shapes, not at the desktop's corner.
  Utils::PositionWindowOnCurrentDevice(this, kCentredOnDisplay);
  // Only the target curves show at first.
  m_ShowCalibrated().SetValue(false);
  m_ShowCorrection().SetValue(false);
  m_ShowUncalibrated().SetValue(false);
  SetGraphs();
  GroupBox2().SetFillColor(RunningApp().GetCustomBackColor());
  m_Help1.SetVisible(false);
  EnableArrows();
}

void CurvesNew::Event_Close() { RefreshOthers(); }

void CurvesNew::m_UpDownArrows_Up(int index) { Nudge(index, kNudge); }
void CurvesNew::m_UpDownArrows_Down(int index) { Nudge(index, -kNudge); }

void CurvesNew::RefreshOthers() { CurveWindows::RefreshOpen(); }

void CurvesNew::m_OK1_Action() {
  mMsg = kNotWritten;
  // The save's own answer: a write that failed is no file saved.
  if (HasDisplay() && HasRunningShell()) mMsg = RunningShell().SaveCurve(mName, mPath);
  Close();
}

void CurvesNew::m_Cancel1_Action() {
  mMsg = kCancelled;
  if (HasDisplay()) Reset();
  Close();
}

void CurvesNew::m_Reset1_Action() {
  if (HasDisplay()) Reset();
  SetGraphs();
  RefreshOthers();
}

void CurvesNew::m_Help1_Action() { Utils::DisplayHelpFile(kHelpPage); }
