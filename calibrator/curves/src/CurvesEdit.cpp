// The target-curve editor: its buttons, the nudge that loads the correction
// at once, Reset and Cancel, the 16-bit table mode while it is open, and the
// arrows' places under the chart.
#include "curves/CurvesEdit.h"

#include <cmath>
#include <vector>

#include "curves/CurveWindows.h"
#include "fw/form.h"
#include "fw/picture.h"
#include "globals/AppInterface.h"
#include "globals/Globals.h"
#include "globals/HelpPages.h"
#include "icc/ICCSupport.h"
#include "mainwindow/MainWindowShell.h"
#include "texts/DialogStrings.h"
#include "texts/Vask3_10_Strings.h"

namespace {

constexpr const char* kHelpPage = "HLP_CurvesWindow.htm";
constexpr const char* kGammaTag = "vcgt";
constexpr int kTwoByteEntries = 2;

}  // namespace

// --- the grey-balance keeper ------------------------------------------------------------------

CurvesEdit::GrayBalanceKeeper::GrayBalanceKeeper(plugins::Lumtra display)
    : display_(std::move(display)), saved_(display_.Get(plugins::LumtraProperty::mGrayBalanced)) {}

CurvesEdit::GrayBalanceKeeper::~GrayBalanceKeeper() {
  try {
    PutBack();
  } catch (...) {
    // A display object gone with the library: nothing left to put back.
  }
}

void CurvesEdit::GrayBalanceKeeper::PutBack() {
  if (!pending_) return;
  pending_ = false;
  if (!display_.IsNil()) display_.Set(plugins::LumtraProperty::mGrayBalanced, saved_);
}

// --- the window ---------------------------------------------------------------------------

CurvesEdit::CurvesEdit()
    : CurveEditForm(Form{Vask3_10_Strings::IDS_CurvesEdit(),
                         fw::WindowKind::Floating,
                         "GroupBox1",
                         true,
                         8,
                         {{"m_OK", 386, DialogStrings::IDS_OK()},
                          {"m_Cancel", 422, DialogStrings::IDS_Cancel()},
                          {"m_Reset", 458, Vask3_10_Strings::IDS_Reset()},
                          {"m_Help", 494, Vask3_10_Strings::IDS_Help()}},
                         true},
                    BuiltBySubclass{}) {
  Layout();
  CreateControls();
}

void CurvesEdit::Layout() {
  fw::FormStep(this, __func__);
  LayoutForm();
}

void CurvesEdit::CreateControls() {
  fw::FormStep(this, __func__);
  _CreateControls0();
}

void CurvesEdit::_CreateControls0() {
  fw::FormStep(this, __func__);
  CreateFormControls();
  m_OK().onAction = [this] { m_OK_Action(); };
  m_Cancel().onAction = [this] { m_Cancel_Action(); };
  m_Reset().onAction = [this] { m_Reset_Action(); };
  m_Help().onAction = [this] { m_Help_Action(); };
}

CurvesEdit::~CurvesEdit() {
  if (Globals::gCurvesEdit == this) Globals::gCurvesEdit = nullptr;
}

void CurvesEdit::Event_Open() {
  if (HasDisplay()) {
    const plugins::Lumtra& gamma = Globals::gGamma;
    grayBalance_.emplace(gamma);
    mSavedGB = grayBalance_->saved();
    std::vector<uint32_t> red, green, blue;
    int64_t entrySize = 0, entryCount = 0;
    const int64_t status =
        ICCSupport::GetVCGT(gamma.GetMonitorHandle(), kGammaTag, red, green, blue, entrySize, entryCount);
    if (status == 0 && entrySize == kTwoByteEntries) gamma.Set(plugins::LumtraProperty::mGrayBalanced, kSixteenBitGrayBalance);
  }
  LayoutControls();
  m_ShowCalibrated().SetValue(false);
  m_ShowCalibrated().SetEnabled(false);
  m_ShowUncalibrated().SetValue(false);
  const fw::Color back = RunningApp().GetCustomBackColor();
  static_cast<fw::Rectangle&>(GroupBox1()).SetFillColor(back);
  GroupBox2().SetFillColor(back);
  SetGraphs();
  m_Help().SetVisible(false);
  EnableArrows();
}

void CurvesEdit::Event_Close() {
  if (Globals::gCurvesEdit == this) Globals::gCurvesEdit = nullptr;
  if (grayBalance_) grayBalance_->PutBack();
  RefreshOthers();
}

void CurvesEdit::LayoutControls() {
  // The margin the chart leaves beside its plot: twice the text height
  // plus the width of its widest value label "255", in the chart's font.
  // It is kept unrounded and mapped as the chart maps its points, so each
  // pair stands within a point of the input it moves (a margin cut to whole
  // points first would leave the right-hand pairs up to two points off).
  fw::Picture scratch(10, 10, 32);
  fw::Graphics& g = scratch.GetGraphics();
  g.SetFontSize(10);
  g.SetFontName("Arial");
  const double m = 2 * g.TextHeight() + g.TextWidth("255");
  const int plot = static_cast<int>(std::trunc(m_GraphView().Width() - 2 * m));
  const int origin = static_cast<int>(std::trunc(m));
  for (int i = 0; i < kArrowCount; ++i) {
    UpDownArrows& arrows = m_UpDownArrows(i);
    const double under =
        m_GraphView().Left() + GraphCanvas::mapx(static_cast<float>((i + 1) / 10.0 * 255), plot, 0, 255, origin);
    arrows.SetLeft(static_cast<int>(std::trunc(under - arrows.Width() / 2.0 + 0.5)));
  }
}

// --- editing ----------------------------------------------------------------------------

void CurvesEdit::m_UpDownArrows_Up(int index) {
  if (!HasDisplay()) return;
  Nudge(index, kNudge);
  ApplyEdit();
}

void CurvesEdit::m_UpDownArrows_Down(int index) {
  if (!HasDisplay()) return;
  Nudge(index, -kNudge);
  ApplyEdit();
}

void CurvesEdit::ApplyEdit() {
  if (!HasDisplay()) return;
  Globals::gGamma.ApplyCorrection(1, 0);
}

void CurvesEdit::DoReset() {
  if (HasDisplay()) Reset();
  SetGraphs();
  ApplyEdit();
  RefreshOthers();
}

void CurvesEdit::RefreshOthers() {
  if (Globals::gInfo && HasRunningShell()) RunningShell().RefreshInformation();
  CurveWindows::RedrawViewer();
}

// --- the buttons ----------------------------------------------------------------------------

void CurvesEdit::m_OK_Action() {
  if (HasDisplay() && HasRunningShell()) RunningShell().SaveTarget();
  Close();
}

void CurvesEdit::m_Cancel_Action() {
  DoReset();
  Close();
}

void CurvesEdit::m_Reset_Action() { DoReset(); }

void CurvesEdit::m_Help_Action() { Utils::DisplayHelpFile(kHelpPage); }
