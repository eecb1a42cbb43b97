// The curves viewer: its window settings and controls, the choice of
// display, channel and curve kinds, and the redraw.
#include "curves/Curves.h"

#include <algorithm>

#include "FormControls.h"
#include "displayinfo/DisplayInfo.h"
#include "fw/form.h"
#include "fw/text.h"
#include "globals/AppInterface.h"
#include "globals/Globals.h"
#include "globals/HelpPages.h"
#include "texts/Vask3_10_Strings.h"

namespace {

using curves_form::Caption;
using curves_form::GroupFrame;
using curves_form::KindBox;
using curves_form::KindLabel;
using curves_form::TopRight;

constexpr const char* kHelpPage = "HLP_CurvesWindow.htm";
constexpr const char* kNameKey = "DisplayNameUser";
// Where the display's name shows once SetGraphs has placed it.
constexpr int kNameLeft = 25;

}  // namespace

Curves::Curves() {
  Layout();
  CreateControls();
  // The chart exists only after CreateControls; until this line Chart throws.
  mGraphView = &m_GraphView();
}

void Curves::Layout() {
  fw::FormStep(this, __func__);
  SetTitle(Vask3_10_Strings::IDS_Curves());
  SetKind(fw::WindowKind::Floating);
  SetTitleBarButtons(true, false, false, false);
  SetResizable(true);
  SetMinimumSize(kMinWidth, kMinHeight);
  SetMaximumSize(kMaxSize, kMaxSize);
  SetWidth(kWidth);
  SetHeight(kHeight);
}

void Curves::CreateControls() {
  fw::FormStep(this, __func__);
  _CreateControls0();
}

void Curves::_CreateControls0() {
  fw::FormStep(this, __func__);
  GroupBox1_ = &GroupFrame(Add<fw::Rectangle>("GroupBox1", 460, 62, 154, 44));
  m_Channel_ = &TopRight(Add<fw::PopupMenu>("m_Channel", 471, 75, 132, 20));
  GroupBox2_ = &GroupFrame(Add<fw::Rectangle>("GroupBox2", 460, 132, 154, 155));
  m_ShowTarget_ = &KindBox(Add<fw::CheckBox>("m_ShowTarget", 471, 148, 18, 18));
  m_ShowUncalibrated_ = &KindBox(Add<fw::CheckBox>("m_ShowUncalibrated", 471, 183, 18, 18));
  m_ShowCalibrated_ = &KindBox(Add<fw::CheckBox>("m_ShowCalibrated", 471, 218, 18, 18));
  m_ShowCorrection_ = &KindBox(Add<fw::CheckBox>("m_ShowCorrection", 471, 253, 18, 18));
  StaticTextEX1_ =
      &KindLabel(Add<StaticTextEX>("StaticTextEX1", 494, 146, 114, 35), Vask3_10_Strings::IDS_Target(), "m_ShowTarget");
  StaticTextEX2_ = &KindLabel(Add<StaticTextEX>("StaticTextEX2", 494, 183, 114, 35),
                              Vask3_10_Strings::IDS_Uncalibrated(), "m_ShowUncalibrated");
  StaticTextEX3_ = &KindLabel(Add<StaticTextEX>("StaticTextEX3", 494, 218, 114, 35), Vask3_10_Strings::IDS_Calibrated(),
                              "m_ShowCalibrated");
  StaticTextEX4_ = &KindLabel(Add<StaticTextEX>("StaticTextEX4", 494, 253, 114, 29), Vask3_10_Strings::IDS_Correction(),
                              "m_ShowCorrection");
  TargetLumValuesGroupText_ =
      &Caption(Add<fw::Label>("TargetLumValuesGroupText", 468, 39, 146, 20), Vask3_10_Strings::IDS_Curves1());
  TargetLumValuesGroupText1_ =
      &Caption(Add<fw::Label>("TargetLumValuesGroupText1", 468, 107, 146, 20), Vask3_10_Strings::IDS_Show());
  m_GraphView_ = &Add<GraphCanvas>("m_GraphView", 25, 39, 402, 402);
  // Placed to the right for now: SetGraphs moves it to kNameLeft, where the pop-up also stands,
  // and shows one of the two.
  m_TxtDisplayName_ = &Add<fw::Label>("m_TxtDisplayName", 675, 9, 594, 18);
  HelpButton_ = &Add<fw::PushButton>("HelpButton", 25, 462, 100, 22);
  m_selectMonitorControl_ = &Add<fw::PopupMenu>("m_selectMonitorControl", 25, 7, 252, 22);
  m_Channel().AddRows(Vask3_10_Strings::IDS_Curves2());
  // Row 0 is the selector for all channels. It is set before onChange is attached, so no redraw
  // runs while mGraphView is still unset.
  m_Channel().SetListIndex(0);
  for (fw::CheckBox* box : {&m_ShowTarget(), &m_ShowUncalibrated(), &m_ShowCalibrated(), &m_ShowCorrection()})
    box->SetParent(&GroupBox2());
  for (StaticTextEX* label : {&StaticTextEX1(), &StaticTextEX2(), &StaticTextEX3(), &StaticTextEX4()})
    label->SetParent(&GroupBox2());
  m_Channel().SetParent(&GroupBox1());
  // At this width only the box shows of its caption.
  m_ShowCorrection().SetCaption(Vask3_10_Strings::IDS_Correction());

  // Locked on all sides so that the chart grows and shrinks with the window, which SquareChart
  // needs.
  m_GraphView().SetLocks(true, true, true, true);
  m_GraphView().SetTransparent(true);
  m_GraphView().SetAllowFocus(false);
  m_GraphView().showNodes = false;
  // Starting values: the first SetGraphs_ pass replaces the marks and the formats.
  m_GraphView().tickMarks = 0;
  m_GraphView().xTickLabelFormat = "-#.#";
  m_GraphView().yTickLabelFormat = "-#.#";

  m_TxtDisplayName().SetMultiline(false);
  HelpButton().SetCaption(Vask3_10_Strings::IDS_Help());
  HelpButton().SetLocks(true, false, false, true);
  HelpButton().SetDefault(false);
  HelpButton().SetCancel(false);
  // Hidden until SetGraphs counts more than one display; while hidden, its change handler does
  // nothing.
  m_selectMonitorControl().SetVisible(false);

  m_Channel().onChange = [this] { m_Channel_Change(); };
  m_ShowTarget().onAction = [this] { m_ShowTarget_Action(); };
  m_ShowUncalibrated().onAction = [this] { m_ShowUncalibrated_Action(); };
  m_ShowCalibrated().onAction = [this] { m_ShowCalibrated_Action(); };
  m_ShowCorrection().onAction = [this] { m_ShowCorrection_Action(); };
  HelpButton().onAction = [this] { HelpButton_Action(); };
  m_selectMonitorControl().onOpening = [this] { m_selectMonitorControl_Open(); };
  m_selectMonitorControl().onChange = [this] { m_selectMonitorControl_Change(); };
}

// --- opening and closing ------------------------------------------------------------------

void Curves::Event_Open() {
  const fw::Color back = RunningApp().GetCustomBackColor();
  GroupBox1().SetFillColor(back);
  GroupBox2().SetFillColor(back);
  // A nil display asks SetGraphs to choose one itself.
  SetGraphs(plugins::Lumtra());
  HelpButton().SetVisible(false);
}

void Curves::Event_Close() {
  // Only this window's own entry is cleared, so another window registered there stays.
  if (Globals::gCurves == this) Globals::gCurves = nullptr;
}

// --- the redraw -------------------------------------------------------------------------

void Curves::SetGraphs(plugins::Lumtra display) {
  // A given display wins, then the tracker's current one, then Globals::gGamma, so a caller with
  // no preference passes a nil one.
  if (display.IsNil()) display = Globals::gGammaTracker.GetCurrentGammaObject();
  if (display.IsNil()) display = Globals::gGamma;
  // A display gone or come since the pop-up was filled: its rows again.
  if (ListedDisplays() != listed_) {
    // The row refers to the old list, so it is read before FillDisplays replaces both. The range
    // check covers -1 for no selection and yields a nil display, which means there is nothing to
    // keep.
    const int row = m_selectMonitorControl().ListIndex();
    // The conditional makes a copy of the kept display, not a reference into listed_, which
    // FillDisplays overwrites while it still needs the argument.
    FillDisplays(row >= 0 && row < static_cast<int>(listed_.size()) ? listed_[row] : plugins::Lumtra());
  }
  m_TxtDisplayName().SetText(DisplayInfo::GetValue(display, kNameKey, ""));
  m_TxtDisplayName().SetLeft(kNameLeft);
  // Has to follow FillDisplays, which ends by showing the pop-up. With two displays the pop-up
  // shows and the name hides; with one or none it is the other way round.
  const bool several = Globals::gGammaTracker.GetCount() > 1;
  m_selectMonitorControl().SetVisible(several);
  m_TxtDisplayName().SetVisible(!several);
  // The pass below only adds curves, so the old ones go first.
  m_GraphView().reset();
  SetGraphs_(display, m_Channel().ListIndex(), m_ShowTarget().Value(), m_ShowUncalibrated().Value(),
             m_ShowCalibrated().Value(), m_ShowCorrection().Value());
}

// --- the display pop-up -------------------------------------------------------------------

std::vector<plugins::Lumtra> Curves::ListedDisplays() {
  std::vector<plugins::Lumtra> displays;
  const plugins::LumtraTracker& tracker = Globals::gGammaTracker;
  // Walks the tracker until it answers nil. SetGraphs compares the result with listed_ to notice
  // displays that came, went or changed places.
  for (plugins::Lumtra d = tracker.GetFirstGammaObject(); !d.IsNil(); d = tracker.GetNextGammaObject(d))
    displays.push_back(d);
  return displays;
}

// Asks the tracker as it is now rather than listed_. A row outside its count, such as -1, or a nil
// entry falls back on Globals::gGamma.
plugins::Lumtra Curves::DisplayAtRow(int row) {
  const plugins::LumtraTracker& tracker = Globals::gGammaTracker;
  if (row >= 0 && row < tracker.GetCount())
    if (plugins::Lumtra display = tracker.GetGammaObject(row); !display.IsNil()) return display;
  return Globals::gGamma;
}

// Rebuilds the rows and selects one: keep if it is still listed, else the last one named like the
// current display, else row 0.
void Curves::FillDisplays(const plugins::Lumtra& keep) {
  m_selectMonitorControl().RemoveAllRows();
  listed_ = ListedDisplays();
  const std::string current = DisplayInfo::GetValue(Globals::gGamma, kNameKey, "");
  int selected = 0;
  bool kept = false;
  for (int row = 0; row < static_cast<int>(listed_.size()); ++row) {
    const std::string name = DisplayInfo::GetValue(listed_[row], kNameKey, "");
    m_selectMonitorControl().AddRow(name);
    // Once a match is found, kept stops the name test from moving the choice. With rows A, B, B
    // and the current name B, a keep at row 1 gives 1, while a nil keep gives 2.
    if (!keep.IsNil() && listed_[row] == keep) {
      selected = row;
      kept = true;
    }
    // The later of equal names wins.
    if (!kept && fw::EqualsIgnoringCase(name, current)) selected = row;
  }
  // Hidden, the pop-up's change handler leaves the selection alone.
  m_selectMonitorControl().SetVisible(false);
  // An empty list has no row 0 to select.
  if (m_selectMonitorControl().RowCount() > 0) m_selectMonitorControl().SetListIndex(selected);
  m_selectMonitorControl().SetVisible(true);
}

// Brings the rows up to date as the pop-up opens; with nothing to keep, the selection goes by the
// name of Globals::gGamma.
void Curves::m_selectMonitorControl_Open() { FillDisplays(plugins::Lumtra()); }

void Curves::m_selectMonitorControl_Change() {
  // FillDisplays hides the pop-up while it sets the row; without this test that could start a
  // second redraw from inside SetGraphs.
  if (!m_selectMonitorControl().Visible()) return;
  SetGraphs(DisplayAtRow(m_selectMonitorControl().ListIndex()));
}

// --- the channel and the kinds ----------------------------------------------------------------

void Curves::RedrawSelected() { SetGraphs(DisplayAtRow(m_selectMonitorControl().ListIndex())); }

// The selected row's display is passed on explicitly, so changing the channel or a kind does not
// jump to the tracker's current display.
void Curves::m_Channel_Change() { RedrawSelected(); }
void Curves::m_ShowTarget_Action() { RedrawSelected(); }
void Curves::m_ShowUncalibrated_Action() { RedrawSelected(); }
void Curves::m_ShowCalibrated_Action() { RedrawSelected(); }
void Curves::m_ShowCorrection_Action() { RedrawSelected(); }

void Curves::HelpButton_Action() { Utils::DisplayHelpFile(kHelpPage); }
