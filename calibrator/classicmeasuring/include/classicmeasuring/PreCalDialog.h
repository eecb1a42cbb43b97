// The classic pre-calibration window. It covers the display being
// calibrated (the whole window is the measuring patch), measures white,
// black and the primaries with the display's table linear, and then lets
// the user turn the display's own RGB gains until the three columns of its
// graphic stand even in the tolerance band. Beside the graphic stand the
// target, current and difference readouts. The white is read again on
// Update, or every 1.5 s while measuring continuously. Continue hands over
// to the calibration (result 1) and Cancel ends the run (result 2).
//
// Readings are taken one at a time: an Update or a measuring tick that
// arrives while a reading lets events run starts no second one. The
// measuring timer never outlives the window: closing drops it.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/CoreSampleDialog.h"
#include "engine/PreCalWindow.h"
#include "fw/canvas.h"
#include "fw/color.h"
#include "fw/controls.h"
#include "fw/geometry.h"
#include "fw/graphics.h"
#include "fw/picture.h"
#include "infowindows/Patch.h"
#include "measuring/MeasurementTimers.h"

class PreCal;

class PreCalDialog : public CoreSampleDialog, public PreCalWindow, public MeasurementTimerOwner {
 public:
  using XYZColor = PreCalWindow::XYZColor;

  static constexpr int kDesignWidth = 1020, kDesignHeight = 730;
  static constexpr fw::Color kBackground = fw::ColorFromHex(0x5B5B5B);
  static constexpr fw::Color kBandColor = fw::RGB(126, 126, 126);
  // The measuring timer's period with continuous measuring on.
  static constexpr int64_t kMeasuringPeriodMs = 1500;
  // The panel's design size; its children keep their offsets from its corner.
  static constexpr int kPanelWidth = 268, kPanelHeight = 379;
  // The progress bar's bottom strip: the bar and the three message lines
  // under it end this far above the window's bottom edge.
  static constexpr int kStripMargin = 10;
  // Update and Continue end at least this far above the bar when they had
  // to be moved up to stay clear of it.
  static constexpr int kButtonClearance = 10;

  // The tolerance band in canvas pixels, rewritten at every paint.
  struct ToleranceRect {
    int64_t Left = 0, Top = 0, Width = 0, Height = 0;
  };

  // Makes the 27 controls with their design properties.
  PreCalDialog();
  ~PreCalDialog() override;

  // --- the controls, in creation order ----------------------------------------------------------
  Patch& Patch1() const { return *patch1_; }
  fw::Canvas& GraphicCanvas() const { return *graphicCanvas_; }
  fw::Label& IDC_Pre_Target() const { return Label(kTarget); }
  fw::Label& IDC_PRE_Current() const { return Label(kCurrent); }
  fw::Label& IDC_PRE_Delta() const { return Label(kDelta); }
  fw::Label& StaticText10() const { return Label(3); }
  fw::Label& StaticText12() const { return Label(4); }
  fw::Label& IDC_PRE_TargetK() const { return Label(kTargetK); }
  fw::Label& IDC_PRE_CurrentK() const { return Label(kCurrentK); }
  fw::Label& StaticText13() const { return Label(7); }
  fw::Label& IDC_PRE_TargetL() const { return Label(kTargetL); }
  fw::Label& IDC_PRE_CurrentL() const { return Label(kCurrentL); }
  fw::Canvas& Canvas1() const { return *canvas1_; }
  fw::Label& StaticText14() const { return Label(10); }
  fw::Label& StaticText4() const { return Label(11); }
  fw::Label& StaticText11() const { return Label(12); }
  fw::Label& StaticText7() const { return Label(13); }
  fw::Label& StaticText9() const { return Label(14); }
  fw::Label& StaticText3() const { return Label(15); }
  fw::Label& StaticText2() const { return Label(16); }
  fw::PushButton& ID_Cancel() const { return *cancel_; }
  fw::ProgressBar& DProgressBar1() const { return *progressBar_; }
  fw::PushButton& ID_Update() const { return *update_; }
  fw::Label& FinishMsg2() const { return *finishMsg2_; }
  fw::Label& FinishMsg1() const { return *finishMsg1_; }
  fw::PushButton& ID_Continue() const { return *continue_; }
  fw::Label& FinishMsg3() const { return *finishMsg3_; }

  // --- the run -----------------------------------------------------------------------------------
  // Binds the task with the mode (the opener passes 0), shows the target
  // and runs the first step. fw::NilObjectException without a task.
  void FinishCreateSelf(int64_t mode);
  // The task the window made; nullptr once the window has closed.
  PreCal* Task() const;

  // --- the handlers --------------------------------------------------------------------------------
  void Canvas1_Paint(fw::Canvas& canvas, fw::Graphics& g, const std::vector<fw::Rect>& areas);
  void ID_Cancel_Action();
  void ID_Update_Action();
  void ID_Continue_Action();

  // --- called by the pre-calibration task (PreCalWindow) ---------------------------------------------
  void ShowUpdateButton() override;
  void DisplayTarget(int64_t kelvin, const XYZColor& target, double luminance) override;
  void DisplayDelta(double deltaE) override;
  void DisplayCurrentReading(const XYZColor& reading) override;
  void SetPhosphors(const XYZColor& red, const XYZColor& green, const XYZColor& blue) override;
  void SetTargetWhite(const XYZColor& white) override;
  void SetCurrentWhite(const XYZColor& white) override;
  void SetWithinTolerance(double deltaE) override;
  // Repaints the graphic at once.
  void RefreshTargetGraphic() override;

  // --- called by the measuring timer ------------------------------------------------------------------
  // One reading. An exception out of it stops continuous measuring and goes
  // to the application's report of exceptions nothing handled.
  void OnMeasurementTimer() override;

  // --- the window's own steps ------------------------------------------------------------------------
  // Copies the window's top, left, width and height into `rect`.
  // fw::NilObjectException without a window or rectangle.
  static void GetWindowRect(const fw::Window* window, fw::Rect* rect);
  void HideUpdateButton();
  // One white reading through the task; nothing while another is taken.
  void OnUpdate();
  // Lays the controls out for the window's size, once it covers the display.
  void PositionControlsOnThisDevice();
  void PreconditionPhosphors(XYZColor& red, XYZColor& green, XYZColor& blue, XYZColor white);
  void ScalePhosphors(XYZColor& red, XYZColor& green, XYZColor& blue, XYZColor white);
  void SetButtons();
  // Handed the band at every paint; keeps nothing.
  void SetToleranceZone(int64_t left, int64_t width, int64_t top, int64_t height);
  // Both do nothing while continuous measuring is off.
  void StartMeasuring(int64_t periodMs);
  void StopMeasuring();
  void UpdateUIForContinuousMeasuring();

  // --- state -------------------------------------------------------------------------------------------
  // -1: no reading yet; 0: outside the tolerance; 1: within it.
  int64_t mWithinTolerance = -1;
  std::shared_ptr<ToleranceRect> mToleranceRect;
  // The primaries (rescaled in place by every paint), the current and the
  // target white.
  XYZColor mScaledRed{}, mScaledGrn{}, mScaledBlu{};
  XYZColor mWhiteColor{}, mTargetWhite{};
  // Set only while measuring continuously.
  std::unique_ptr<UpdateMeasurementTimer> mMeasureTimer;
  // True while a white reading (Update or a measuring tick) is being taken.
  bool ReadingInProgress() const { return readingInProgress_; }

 protected:
  // The opening step: title, placement, bindings, the grey solver, the task.
  void Event_Opening() override;
  // The measuring timer dropped and the task unbound, however the window closes.
  void Event_Closing() override;
  void Event_UpdateProgressBar(int64_t percent) override;
  void Event_ToggleProgressBar(bool show) override;

 private:
  // Indices of the readouts among the panel's labels.
  static constexpr int kTarget = 0, kCurrent = 1, kDelta = 2, kTargetK = 5, kCurrentK = 6, kTargetL = 8,
                       kCurrentL = 9;
  struct PanelChild {
    fw::Control* control;
    int dx, dy;
  };

  void Layout();
  void CreateControls();
  void _CreateControls0();
  fw::Label& Label(int index) const { return *panelLabels_.at(static_cast<size_t>(index)); }
  // The panel and its children moved so that its corner is (left, top).
  void MovePanel(int left, int top);
  void DropMeasureTimer();
  std::vector<fw::Label*> AllLabels() const;

  Patch* patch1_ = nullptr;
  fw::Canvas* graphicCanvas_ = nullptr;
  fw::Canvas* canvas1_ = nullptr;
  std::vector<fw::Label*> panelLabels_;  // the 17 labels of the panel, in creation order
  std::vector<PanelChild> panelChildren_;  // all 18, in creation order
  fw::PushButton* cancel_ = nullptr;
  fw::ProgressBar* progressBar_ = nullptr;
  fw::PushButton* update_ = nullptr;
  fw::Label* finishMsg2_ = nullptr;
  fw::Label* finishMsg1_ = nullptr;
  fw::PushButton* continue_ = nullptr;
  fw::Label* finishMsg3_ = nullptr;

  std::unique_ptr<PreCal> task_;
  bool readingInProgress_ = false;
  fw::Picture barPictures_[3];
};
