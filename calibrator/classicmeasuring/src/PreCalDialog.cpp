/*
 * Runs a measuring window that covers the display while the user adjusts its white towards a
 * target. Event_Opening places the window, selects the solver and creates the task;
 * FinishCreateSelf, which needs that task, hands it the target white and starts the run through
 * OnOK. In the adjust step readings come from OnUpdate, called by the Update button or by a
 * repeating timer. The Display and Set methods take in results, and RefreshTargetGraphic has
 * Canvas1_Paint draw the stored ones. mSampler points into task_ and doubles as the sign that the
 * task may be used, so closing clears it.
 */
#include "classicmeasuring/PreCalDialog.h"

#include "MeasuringControls.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string_view>

#include "app/App.h"
#include "fw/form.h"
#include "fw/events.h"
#include "fw/exceptions.h"
#include "globals/Globals.h"
#include "globals/Placement.h"
#include "mainwindow/TavrelUI_Strings.h"
#include "measuring/MeasuringLayout.h"
#include "prefs/Utils.h"
#include "tasks/PreCal.h"
#include "texts/DialogStrings.h"
#include "texts/Vask3_10_Strings.h"
#include "texts/Vask3_10_WizardStrings.h"
#include "periphery/Pictures.h"

namespace {

// The bars of the three channels, red, green, blue.
constexpr fw::Picture (*kBarPicture[3])() = {BarRed, BarGreen, BarBlue};

}  // namespace

namespace {

namespace Wizard = Vask3_10_WizardStrings;
namespace Process = TavrelUI::Strings::CalibrationProcess;

constexpr int64_t kGreySolver = 1;   // LumtraTracker.kGTCalG
constexpr int64_t kFullDisplay = 4;  // placement mode: the display's full bounds
constexpr int kCompactWidth = 1024;  // up to here the bottom strip is narrower
constexpr int kCompactPatchWidth = 450;
constexpr double kLabelSize = 14, kMessageSize = 16;
constexpr const char* kPlaceholder = "-";

// The panel's children: kind, design text, offset from the panel's corner
// and size, in creation order.
enum class Kind { Readout, Heading, Caption, Graphic };
// One row of the panel's design. A null text gives the label the placeholder. The offsets count
// from the panel's corner, not the window's, because the panel is moved as a whole when the window
// is placed.
struct ChildDesign {
  const char* name;
  Kind kind;
  std::string (*text)(std::string_view);
  int dx, dy, width, height;
};
// Captions are right-aligned and end at x 140, readouts start at 144, so a pair meets across a 4
// px gap. A caption and its readout share a row by their dy, for example 327 for both StaticText14
// and IDC_PRE_TargetL; change them together.
const ChildDesign kPanelDesign[] = {
    {"IDC_Pre_Target", Kind::Readout, nullptr, 144, 177, 124, 16},
    {"IDC_PRE_Current", Kind::Readout, nullptr, 144, 194, 124, 16},
    {"IDC_PRE_Delta", Kind::Readout, nullptr, 144, 211, 124, 16},
    {"StaticText10", Kind::Heading, Wizard::IDS_RGB_Levels1, 38, 156, 213, 20},
    {"StaticText12", Kind::Heading, Wizard::IDS_RGB_Levels5, 38, 242, 213, 20},
    {"IDC_PRE_TargetK", Kind::Readout, nullptr, 144, 261, 124, 16},
    {"IDC_PRE_CurrentK", Kind::Readout, nullptr, 144, 278, 124, 16},
    {"StaticText13", Kind::Heading, Wizard::IDS_RGB_Levels8, 38, 306, 213, 20},
    {"IDC_PRE_TargetL", Kind::Readout, nullptr, 144, 327, 124, 16},
    {"IDC_PRE_CurrentL", Kind::Readout, nullptr, 144, 344, 124, 16},
    {"Canvas1", Kind::Graphic, nullptr, 21, 0, 230, 144},
    {"StaticText14", Kind::Caption, Wizard::IDS_RGB_Levels9, 0, 327, 140, 16},
    {"StaticText4", Kind::Caption, Wizard::IDS_RGB_Levels10, 0, 344, 140, 16},
    {"StaticText11", Kind::Caption, Wizard::IDS_RGB_Levels6, 0, 261, 140, 16},
    {"StaticText7", Kind::Caption, Wizard::IDS_RGB_Levels7, 0, 278, 140, 16},
    {"StaticText9", Kind::Caption, Wizard::IDS_RGB_Levels4, 0, 210, 140, 17},
    {"StaticText3", Kind::Caption, Wizard::IDS_RGB_Levels3, 0, 193, 140, 17},
    {"StaticText2", Kind::Caption, Wizard::IDS_RGB_Levels2, 0, 176, 140, 17},
};

// Characters, not bytes, of a UTF-8 text.
size_t Characters(const std::string& text) {
  // UTF-8 continuation bytes have the form 10xxxxxx, so each byte that is not one begins a
  // character. An e with an acute accent is C3 A9: C3 counts, A9 does not, giving 1.
  return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

// Cuts towards zero, also below zero: 681.5 gives 681 and -2.7 gives -2. The panel's left edge can
// be negative on a narrow window.
int Trunc(double value) { return static_cast<int>(std::trunc(value)); }

// Position and the width of 700 are provisional, since PositionControlsOnThisDevice sets both. The
// height given here stays and enters the sum for the bottom strip.
fw::Label& MessageLine(fw::ControlHost& host, const char* name, int height, double size,
                       fw::TextAlignment alignment) {
  auto& label = host.Add<fw::Label>(name, 0, 0, 700, height);
  label.SetMultiline(true);
  label.SetTransparent(true);
  label.SetFontSize(size);
  label.SetAlignment(alignment);
  return label;
}

}  // namespace

PreCalDialog::PreCalDialog() {
  Layout();
  CreateControls();
}

// The timer was given this window's address, so it is stopped before the members go. mSampler does
// not own the task; it is cleared so that it does not outlive task_.
PreCalDialog::~PreCalDialog() {
  DropMeasureTimer();
  mSampler = nullptr;
}

// Returns null once closing has cleared mSampler, even though task_ still holds the object.
// Callers must therefore test the result instead of looking at task_.
PreCal* PreCalDialog::Task() const { return mSampler ? task_.get() : nullptr; }

// --- design ---------------------------------------------------------------------------------------

void PreCalDialog::Layout() {
  fw::FormStep(this, __func__);
  SetKind(fw::WindowKind::PlainBox);
  SetTitle("");
  SetTitleBarButtons(false, false, false, false);
  SetResizable(false);
  SetMinimumSize(64, 64);
  SetBounds(fw::Rect{0, 0, kDesignWidth, kDesignHeight});
  SetHasBackgroundColor(true);
  SetBackgroundColor(kBackground);
}

void PreCalDialog::CreateControls() {
  fw::FormStep(this, __func__);
  _CreateControls0();
}

void PreCalDialog::_CreateControls0() {
  fw::FormStep(this, __func__);
  patch1_ = &Add<Patch>("Patch1", 0, 0, 700, 466);
  graphicCanvas_ = &Add<fw::Canvas>("GraphicCanvas", 0, 0, kPanelWidth, kPanelHeight);
  graphicCanvas_->SetTransparent(true);
  graphicCanvas_->SetParent(patch1_);
  // Both kinds of child go into panelChildren_, which MovePanel walks. Labels alone go into
  // panelLabels_, so the canvas is left out when text colours are set.
  for (const ChildDesign& d : kPanelDesign) {
    fw::Control* child = nullptr;
    if (d.kind == Kind::Graphic) {
      canvas1_ = &Add<fw::Canvas>(d.name, d.dx, d.dy, d.width, d.height);
      canvas1_->SetTransparent(true);
      child = canvas1_;
    } else {
      auto& label = Add<fw::Label>(d.name, d.dx, d.dy, d.width, d.height);
      label.SetTransparent(true);
      label.SetFontSize(kLabelSize);
      label.SetBold(d.kind == Kind::Heading);
      label.SetAlignment(d.kind == Kind::Caption ? fw::TextAlignment::Right : fw::TextAlignment::Left);
      label.SetText(d.text ? d.text({}) : kPlaceholder);
      panelLabels_.push_back(&label);
      child = &label;
    }
    child->SetParent(graphicCanvas_);
    // The design offset is stored beside the control because placing overwrites the control's own
    // bounds. Repeated moves thus start from the design and do not add up.
    panelChildren_.push_back(PanelChild{child, d.dx, d.dy});
  }
  cancel_ = &Add<fw::PushButton>("ID_Cancel", 0, 0, 128, 22);
  cancel_->SetCaption(DialogStrings::IDS_Cancel());
  progressBar_ = &Add<fw::ProgressBar>("DProgressBar1", 0, 0, 559, 20);
  progressBar_->SetMaximum(100);
  progressBar_->SetValue(0);
  update_ = &Add<fw::PushButton>("ID_Update", 0, 0, 128, 22);
  update_->SetCaption(Vask3_10_Strings::IDS_Update());
  update_->SetVisible(false);
  finishMsg2_ = &MessageLine(*this, "FinishMsg2", 24, kLabelSize, fw::TextAlignment::Right);
  finishMsg2_->SetVisible(false);
  finishMsg1_ = &MessageLine(*this, "FinishMsg1", 24, kMessageSize, fw::TextAlignment::Center);
  continue_ = &Add<fw::PushButton>("ID_Continue", 0, 0, 128, 22);
  continue_->SetCaption(Vask3_10_Strings::IDS_Continue());
  continue_->SetVisible(false);
  finishMsg3_ = &MessageLine(*this, "FinishMsg3", 42, kMessageSize, fw::TextAlignment::Center);
  finishMsg3_->SetVisible(false);
  // No button answers Return or Escape by design. SetButtons, HideUpdateButton and
  // ShowUpdateButton pass the default role on as the steps change.
  for (fw::PushButton* button : {cancel_, update_, continue_}) {
    button->SetDefault(false);
    button->SetCancel(false);
  }

  // This handler and the three below capture a bare this pointer, so they must not be called after
  // the window object is gone.
  canvas1_->onPaint = [this](fw::Graphics& g, const std::vector<fw::Rect>& areas) {
    Canvas1_Paint(*canvas1_, g, areas);
  };
  cancel_->onAction = [this] { ID_Cancel_Action(); };
  update_->onAction = [this] { ID_Update_Action(); };
  continue_->onAction = [this] { ID_Continue_Action(); };
}

// Builds a copy, so adding the three message lines leaves panelLabels_ with the panel's labels
// alone.
std::vector<fw::Label*> PreCalDialog::AllLabels() const {
  std::vector<fw::Label*> labels = panelLabels_;
  labels.insert(labels.end(), {finishMsg1_, finishMsg3_, finishMsg2_});
  return labels;
}

// --- opening ----------------------------------------------------------------------------------------

void PreCalDialog::Event_Opening() {
  SetTitle(Utils::GetApplicationName(false));
  // -1 means that no reading has been judged yet. Canvas1_Paint draws nothing until
  // SetWithinTolerance replaces it.
  mWithinTolerance = -1;
  FinishMsg1().SetText(Wizard::IDS_CAL_Measuring());
  FinishMsg1().SetVisible(true);
  FinishMsg2().SetVisible(false);

  // Room for a long translation of "Update"; the placement gives the button
  // its left edge anew, so what stays is the extra width.
  const size_t n = Characters(Vask3_10_Strings::IDS_Update());
  // With a design width of 128, a caption of 7 characters leaves 128, one of 8 to 11 gives 133 and
  // one of 12 or more gives 136.
  const int extra = n >= 12 ? 8 : n >= 8 ? 5 : 0;
  ID_Update().SetBounds(fw::Rect{ID_Update().Left() - extra, ID_Update().Top(), ID_Update().Width() + extra,
                                 ID_Update().Height()});

  // The window takes its size first, because the placement of the controls reads Width() and
  // Height().
  Utils::PositionWindowOnThisDevice(this, Globals::gGamma.GetMonitorHandle(), kFullDisplay);
  PositionControlsOnThisDevice();
  SetBackgroundColor(kBackground);

  // These inherited pointers tell the shared measuring code which controls to use.
  // HideUpdateButton reads m_OK as well, so they are set before FinishCreateSelf runs.
  mPatch = &Patch1();
  mMessage = &FinishMsg2();
  m_OK = &ID_Continue();
  m_Cancel = &ID_Cancel();
  Patch1().UpdateNSColorSpace();

  // The readouts lose their design placeholder and stay blank until the Display methods fill them.
  for (int index : {kTarget, kCurrent, kDelta, kTargetK, kCurrentK, kTargetL, kCurrentL}) Label(index).SetText("");
  const fw::Color text = MainApp().GetCustomTextColor();
  for (fw::Label* label : AllLabels()) label->SetTextColor(text);

  // Solver, then gamma object, then task: the task is created once the refreshed object is in
  // place, and FinishCreateSelf later reads the target from that same global object.
  Globals::gGammaTracker.ReplaceCurrent(kGreySolver);
  Globals::RefreshGammaObject();

  task_ = std::make_unique<PreCal>();
  // A borrowed pointer; task_ keeps ownership. From here on Task() returns the object.
  mSampler = task_.get();
  mToleranceRect = std::make_shared<ToleranceRect>();
}

// --- start ---------------------------------------------------------------------------------------------

void PreCalDialog::FinishCreateSelf(int64_t mode) {
  // Fails when Event_Opening has not run or the window has already closed; the steps below use
  // task_ without another test.
  if (!Task()) throw fw::NilObjectException("PreCalDialog: the window has no task");
  CoreSampleDialog::FinishCreateSelf(mode);
  SetButtons();
  HideUpdateButton();
  const plugins::Lumtra& gamma = Globals::gGamma;
  XYZColor white;
  gamma.GetTargetWhitePoint(white);
  // The target must reach the task before OnOK moves the run on, or the first step would work
  // without it.
  task_->SetTargetWhite(gamma.GetTargetKelvin(), white, gamma.GetTargetWhiteLuminance());
  OnOK();
}

// Cancel gives up the default role before Continue takes it, so that two buttons do not hold it
// together.
void PreCalDialog::SetButtons() {
  ID_Continue().SetFocus();
  ID_Continue().SetEnabled(true);
  ID_Cancel().SetDefault(false);
  ID_Continue().SetDefault(true);
}

// The counterpart of ShowUpdateButton: it takes away the button and the panel's canvas, and gives
// the default role back to Continue. m_OK may still be null here, hence the test.
void PreCalDialog::HideUpdateButton() {
  ID_Update().SetVisible(false);
  if (m_OK) m_OK->SetDefault(true);
  GraphicCanvas().SetVisible(false);
}

void PreCalDialog::Event_UpdateProgressBar(int64_t percent) { classic_measuring::ShowProgress(DProgressBar1(), percent); }

void PreCalDialog::Event_ToggleProgressBar(bool show) { DProgressBar1().SetVisible(show); }

// --- adjusting ---------------------------------------------------------------------------------------------

void PreCalDialog::ShowUpdateButton() {
  FinishMsg3().SetText(Wizard::IDS_CAL_AdjustRGB());
  FinishMsg2().SetText(Wizard::IDS_CAL_ClickUpdate());
  FinishMsg1().SetVisible(true);
  FinishMsg3().SetVisible(true);
  ID_Cancel().SetVisible(true);
  ID_Continue().SetVisible(true);
  GraphicCanvas().SetVisible(true);
  ID_Cancel().SetDefault(false);
  ID_Continue().SetDefault(false);
  ID_Update().SetVisible(true);
  ID_Update().SetDefault(true);
  // Two ways of adjusting. With continuous measuring the timer takes the readings and the hint to
  // click Update is hidden; without it the hint shows and each press of Update takes one reading.
  if (MainApp().fPrecalContMeas) {
    FinishMsg2().SetVisible(false);
    // Disables the button and sets a plain caption, which StartMeasuring then replaces with the
    // same text in brackets. The order decides which caption stays.
    UpdateUIForContinuousMeasuring();
    StartMeasuring(kMeasuringPeriodMs);
  } else {
    FinishMsg2().SetVisible(true);
  }
  ID_Update().SetFocus();
}

void PreCalDialog::ID_Update_Action() {
  // In continuous mode a press does not measure at once. It restarts the timer, and the reading
  // comes with a later tick.
  if (MainApp().fPrecalContMeas) {
    UpdateUIForContinuousMeasuring();
    StartMeasuring(kMeasuringPeriodMs);
    return;
  }
  OnUpdate();
}

void PreCalDialog::OnUpdate() {
  // A reading lets events run while the colorimeter measures; a tick or an
  // Update arriving then would start a second reading inside the first.
  if (readingInProgress_) return;
  // Null after closing, in which case a late call ends here without measuring.
  PreCal* task = Task();
  if (!task) return;
  // Holds a share in the window for the length of the reading, since an event handled meanwhile
  // may close it and release the last other owner. If no shared pointer owns the window, lock()
  // gives null and nothing is held.
  const std::shared_ptr<void> keepWindow = weak_from_this().lock();
  // Declared after keepWindow and therefore destroyed before it: the flag is a member, and the
  // window must still exist when the guard lets go of it. This order also holds when MeasureWhite
  // throws.
  FlagWhile reading(readingInProgress_);
  task->MeasureWhite();
}

void PreCalDialog::OnMeasurementTimer() {
  // A tick that was already on its way when the window closed does nothing.
  if (IsClosed()) return;
  try {
    OnUpdate();
  } catch (...) {
    // A tick that fails would fail again every 1.5 s: measuring stops and
    // the failure is reported once; the window stays for Continue or Cancel.
    DropMeasureTimer();
    // The exception stops here and does not pass into the timer's caller. current_exception() has
    // to be called inside the handler, where the failure is still the current one.
    fw::ReportUnhandledException(std::current_exception());
  }
}

void PreCalDialog::UpdateUIForContinuousMeasuring() {
  ID_Update().SetCaption(Process::MeasuringText());
  ID_Update().SetEnabled(false);
}

// Does nothing unless continuous measuring is on. An earlier timer is dropped first, so a repeated
// start leaves one timer running with a fresh period.
void PreCalDialog::StartMeasuring(int64_t periodMs) {
  if (!MainApp().fPrecalContMeas) return;
  DropMeasureTimer();
  ID_Update().SetCaption("(" + Process::MeasuringText() + ")");
  mMeasureTimer = std::make_unique<UpdateMeasurementTimer>(nullptr, this, periodMs);
  mMeasureTimer->Start();
}

// Bound to the setting, like StartMeasuring. Event_Closing and the destructor call
// DropMeasureTimer directly, so there the timer ends whatever the setting says.
void PreCalDialog::StopMeasuring() {
  if (!MainApp().fPrecalContMeas) return;
  DropMeasureTimer();
}

// May be called any number of times: without a timer it returns at once. The timer is stopped
// before it is destroyed.
void PreCalDialog::DropMeasureTimer() {
  if (!mMeasureTimer) return;
  mMeasureTimer->Stop();
  mMeasureTimer.reset();
}

// --- Continue, Cancel, closing -------------------------------------------------------------------------------

void PreCalDialog::ID_Continue_Action() {
  // The timer ends before the run moves on, so that no tick starts a reading in the middle of the
  // next step.
  StopMeasuring();
  OnOK();
  OnCompleted();
}

void PreCalDialog::ID_Cancel_Action() {
  StopMeasuring();
  // A second press, possible while the first is still being handled, must not cancel again. The
  // flag is set before OnCancel for that reason and is not reset here.
  if (m_isCanceling) return;
  m_isCanceling = true;
  OnCancel();
}

void PreCalDialog::Event_Closing() {
  // Continue pressed in the tick it was offered starts the adjust step's
  // timer on the way out; no tick may come after the window has gone.
  DropMeasureTimer();
  // The task is unbound here; it goes with the window object, which lives
  // until a step or reading the window was closed from has returned.
  mSampler = nullptr;
  CoreSampleDialog::Event_Closing();
}

// --- readouts -------------------------------------------------------------------------------------------------

void PreCalDialog::DisplayTarget(int64_t kelvin, const XYZColor& target, double luminance) {
  IDC_Pre_Target().SetText(TargetColorText(kelvin, target));
  IDC_PRE_TargetK().SetText(TargetKelvinText(kelvin, target));
  // The brightness text depends on the luminance mode, which is read from the gamma object at each
  // call.
  IDC_PRE_TargetL().SetText(
      TargetBrightnessText(Globals::gGamma.Get(plugins::LumtraProperty::mLuminanceMode), luminance));
}

void PreCalDialog::DisplayCurrentReading(const XYZColor& reading) {
  IDC_PRE_Current().SetText(ValueColorText(reading));
  IDC_PRE_CurrentK().SetText(ValueKelvinText(reading));
  // In XYZ the Y component carries the luminance, so the brightness line needs no separate value.
  IDC_PRE_CurrentL().SetText(ValueBrightnessText(reading.Y));
}

void PreCalDialog::DisplayDelta(double deltaE) { IDC_PRE_Delta().SetText(DifferenceText(deltaE)); }

// These are working values, not a record of the readings: Canvas1_Paint hands them by reference to
// the scaling. A caller that needs the unscaled colours must keep its own copy.
void PreCalDialog::SetPhosphors(const XYZColor& red, const XYZColor& green, const XYZColor& blue) {
  mScaledRed = red;
  mScaledGrn = green;
  mScaledBlu = blue;
}

void PreCalDialog::SetTargetWhite(const XYZColor& white) { mTargetWhite = white; }

void PreCalDialog::SetCurrentWhite(const XYZColor& white) { mWhiteColor = white; }

// Stores a code, not the difference itself. The graphic tells apart -1, which draws nothing, and
// 1, which draws the band with a thicker pen.
void PreCalDialog::SetWithinTolerance(double deltaE) { mWithinTolerance = ToleranceResult(deltaE); }

void PreCalDialog::SetToleranceZone(int64_t, int64_t, int64_t, int64_t) {}

// The Set methods store without repainting, so call this after them to bring new values on screen.
void PreCalDialog::RefreshTargetGraphic() { Canvas1().Refresh(true); }

// --- the graphic -------------------------------------------------------------------------------------------------

void PreCalDialog::PreconditionPhosphors(XYZColor& red, XYZColor& green, XYZColor& blue, XYZColor white) {
  ScalePrimaries(red, green, blue, white);
}

void PreCalDialog::ScalePhosphors(XYZColor& red, XYZColor& green, XYZColor& blue, XYZColor white) {
  ScalePrimaries(red, green, blue, white);
}

void PreCalDialog::Canvas1_Paint(fw::Canvas& canvas, fw::Graphics& g, const std::vector<fw::Rect>&) {
  // Before the first judged reading the primaries and whites hold nothing worth drawing.
  if (mWithinTolerance == -1) return;
  const int64_t W = canvas.Width(), H = canvas.Height();

  // The order counts, because both calls work on the same members: first against the measured
  // white, then against the target white. Levels then sets the measured white against the
  // primaries as the second call left them.
  PreconditionPhosphors(mScaledRed, mScaledGrn, mScaledBlu, mWhiteColor);
  ScalePhosphors(mScaledRed, mScaledGrn, mScaledBlu, mTargetWhite);
  const std::array<double, 3> levels = Levels(mScaledRed, mScaledGrn, mScaledBlu, mWhiteColor);

  // The middle row, halves rounded up. For the design height of 144 this is 143 - 71.5 + 0.5 = 72,
  // so the band runs from 68 to 76.
  const int64_t mid = static_cast<int64_t>((H - 1) - (H - 1) / 2.0 + 0.5);
  if (!mToleranceRect) mToleranceRect = std::make_shared<ToleranceRect>();
  ToleranceRect& band = *mToleranceRect;
  band.Left = 1;
  band.Width = W - 1;
  band.Top = mid - 4;
  band.Height = 8;
  SetToleranceZone(band.Left, band.Width, band.Top, band.Height);

  // Degenerate readings give levels that are no numbers: the band alone.
  if (LevelsFinite(levels)) {
    // Three columns of a fifth of the width, half a column apart. For 230 px, bw is 46 and the
    // columns start at 23, 92 and 161; the last ends at 207, leaving 23 px on the right as on the
    // left.
    const int64_t bw = static_cast<int64_t>(W / 5.0);
    const double columns[3] = {bw / 2.0, static_cast<double>(2 * bw), 3 * bw + bw / 2.0};
    for (int c = 0; c < 3; ++c) {
      // Each picture is fetched at the first paint that needs it and kept for later ones.
      if (barPictures_[c].IsNil()) barPictures_[c] = kBarPicture[c]();
      // A column is stacked from strips one pixel high, from its top row down to the canvas's
      // bottom. A top at or beyond H draws nothing.
      for (int64_t row = ColumnTop(levels[c], H); row < H; ++row)
        g.DrawPicture(barPictures_[c], columns[c], static_cast<double>(row), static_cast<double>(bw), 1);
    }
  }

  // Drawn after the columns, so the band stays visible where they cross it.
  g.SetDrawingColor(kBandColor);
  g.SetPenSize(mWithinTolerance == 1 ? 2 : 1);
  g.DrawRectangle(static_cast<double>(band.Left), static_cast<double>(band.Top), static_cast<double>(band.Width),
                  static_cast<double>(band.Height));
}

// --- placement ----------------------------------------------------------------------------------------------------

void PreCalDialog::GetWindowRect(const fw::Window* window, fw::Rect* rect) {
  if (!window || !rect) throw fw::NilObjectException("PreCalDialog.GetWindowRect: no window or no rectangle");
  TavrelUI::MeasuringLayout::GetWindowRect(*window, *rect);
}

// Moves the panel without resizing it. Children's positions include the panel's corner, so they
// must be set anew: with the panel at (100, 50), StaticText10 with its offset of 38, 156 goes to
// (138, 206).
void PreCalDialog::MovePanel(int left, int top) {
  GraphicCanvas().SetBounds(fw::Rect{left, top, GraphicCanvas().Width(), GraphicCanvas().Height()});
  for (const PanelChild& child : panelChildren_)
    child.control->SetBounds(
        fw::Rect{left + child.dx, top + child.dy, child.control->Width(), child.control->Height()});
}

void PreCalDialog::PositionControlsOnThisDevice() {
  const int W = Width(), H = Height();
  Patch& patch = Patch1();
  fw::ProgressBar& bar = DProgressBar1();
  fw::Canvas& panel = GraphicCanvas();
  fw::PushButton &update = ID_Update(), &cont = ID_Continue(), &cancel = ID_Cancel();
  fw::Label &msg1 = FinishMsg1(), &msg2 = FinishMsg2(), &msg3 = FinishMsg3();

  // Read before the patch is stretched below; afterwards its width would be the window's. From the
  // design's 700 px the bar gets 700 - 128 - 15 = 557, on a window up to 1024 wide 450 - 143 =
  // 307.
  const int nominal = W <= kCompactWidth ? kCompactPatchWidth : patch.Width();
  const int barWidth = nominal - cancel.Width() - 15;
  bar.SetWidth(barWidth);
  patch.SetBounds(fw::Rect{0, 0, W, H});
  // Children of the patch, so drawn above it; the panel's own children
  // again above the panel, in their creation order.
  for (fw::Control* c : std::initializer_list<fw::Control*>{&panel, &msg1, &msg2, &msg3, &cancel, &update, &cont, &bar})
    c->SetParent(&patch);
  for (const PanelChild& child : panelChildren_) child.control->SetParent(&panel);

  // Centred in the patch: a bar of 557 in a width of 1920 starts at 681.
  bar.SetLeft(patch.Left() + Trunc((patch.Width() - barWidth) / 2.0));
  // The bottom strip: the bar, then the three message lines 2 px apart,
  // all inside the window.
  const int strip = bar.Height() + 2 + msg1.Height() + 2 + msg3.Height() + 2 + msg2.Height();
  // With the design heights the strip is 20 + 2 + 24 + 2 + 42 + 2 + 24 = 116 px, so the last
  // message line ends kStripMargin above the window's bottom.
  bar.SetTop(H - strip - kStripMargin);

  int panelTop = patch.Top() + Trunc(panel.Height() * 3 / 4.0);
  const int panelLeft = Trunc(patch.Width() - 2.2 * panel.Width());
  // Subtracting each button's own height lines up their lower edges, 20 px below a point four
  // thirds of the panel's height under its top.
  int updateTop = Trunc(panelTop + panel.Height() * 4 / 3.0 + 20 - update.Height());
  int continueTop = Trunc(panelTop + panel.Height() * 4 / 3.0 + 20 - cont.Height());
  // Where the buttons would reach into the bottom strip (a display less
  // high than the design's), the panel and both buttons move up until the
  // buttons end clear of the bar, the panel not above the window's top.
  const int buttonsBottom = std::max(updateTop + update.Height(), continueTop + cont.Height());
  if (buttonsBottom > bar.Top()) {
    // If the buttons end 20 px below the bar's top, the shift is 20 plus kButtonClearance, but no
    // more than panelTop. The inner max keeps the upper limit from falling below 0, which
    // std::clamp requires.
    const int shift = std::clamp(buttonsBottom - (bar.Top() - kButtonClearance), 0, std::max(panelTop, 0));
    panelTop -= shift;
    updateTop -= shift;
    continueTop -= shift;
  }
  MovePanel(panelLeft, panelTop);
  update.SetBounds(fw::Rect{panelLeft, updateTop, update.Width(), update.Height()});
  // Continue follows Update's right edge, so a widened Update pushes it along: 148 px from the
  // panel's left for a width of 128, 156 for 136.
  cont.SetBounds(fw::Rect{update.Left() + update.Width() + 20, continueTop, cont.Width(), cont.Height()});
  cancel.SetBounds(fw::Rect{bar.Left() + bar.Width() + 20, bar.Top(), cancel.Width(), cancel.Height()});

  // Each line takes its top from the one above, so the sequence msg1, msg3, msg2 must be kept. It
  // matches the sum used for the strip.
  msg1.SetTop(bar.Top() + bar.Height() + 2);
  msg3.SetTop(msg1.Top() + msg1.Height() + 2);
  msg2.SetTop(msg3.Top() + msg3.Height() + 2);
  // Across the full window width, so centred and right-aligned text relates to the window and not
  // to the design's 700 px.
  for (fw::Label* msg : {&msg1, &msg3, &msg2}) msg->SetBounds(fw::Rect{patch.Left(), msg->Top(), W, msg->Height()});
}
