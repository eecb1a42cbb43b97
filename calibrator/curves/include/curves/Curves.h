// Curves: the curves viewer, a floating tool window of the classic
// interface (Tools > Curves). On one square chart it plots a display's
// target, uncalibrated, calibrated and correction curves, for the three
// channels or one of them; the user picks the channel in a pop-up, the
// kinds with four check boxes (each with a label whose text toggles it)
// and, with more than one display, the display in a second pop-up, whose
// row i is the display list's display i.
//
// At most one exists: the application's Curves command makes it while
// Globals::gCurves is nil and stores it there; closing clears the global.
// Whoever changes the current display's target or calibration calls
// SetGraphs with nil while the window is open, and the chart follows the
// current display.
//
// The display pop-up is filled when the window opens and filled again at
// a redraw that finds the display list changed (a display gone or come);
// a row that no longer names a display plots the current display.
#pragma once

#include <vector>

#include "classiccontrols/StaticTextEX.h"
#include "curves/Curve.h"
#include "fw/controls.h"
#include "globals/PluginClasses.h"
#include "linechart/GraphCanvas.h"

class Curves : public Curve {
 public:
  static constexpr int kWidth = 634, kHeight = 504;
  static constexpr int kMinWidth = 400, kMinHeight = 294, kMaxSize = 3200;

  Curves();

  // Redraws the chart for the display; nil stands for the display list's
  // current display. The display pop-up keeps its row.
  void SetGraphs(plugins::Lumtra display);

  // The controls, in the order of creation. Controls inside a group box
  // lie in the window's coordinates.
  fw::Rectangle& GroupBox1() const { return *GroupBox1_; }  // frames the channel pop-up
  fw::PopupMenu& m_Channel() const { return *m_Channel_; }
  fw::Rectangle& GroupBox2() const { return *GroupBox2_; }  // frames the curve kinds
  fw::CheckBox& m_ShowTarget() const { return *m_ShowTarget_; }
  fw::CheckBox& m_ShowUncalibrated() const { return *m_ShowUncalibrated_; }
  fw::CheckBox& m_ShowCalibrated() const { return *m_ShowCalibrated_; }
  fw::CheckBox& m_ShowCorrection() const { return *m_ShowCorrection_; }
  StaticTextEX& StaticTextEX1() const { return *StaticTextEX1_; }
  StaticTextEX& StaticTextEX2() const { return *StaticTextEX2_; }
  StaticTextEX& StaticTextEX3() const { return *StaticTextEX3_; }
  StaticTextEX& StaticTextEX4() const { return *StaticTextEX4_; }
  fw::Label& TargetLumValuesGroupText() const { return *TargetLumValuesGroupText_; }
  fw::Label& TargetLumValuesGroupText1() const { return *TargetLumValuesGroupText1_; }
  GraphCanvas& m_GraphView() const { return *m_GraphView_; }
  fw::Label& m_TxtDisplayName() const { return *m_TxtDisplayName_; }
  fw::PushButton& HelpButton() const { return *HelpButton_; }
  fw::PopupMenu& m_selectMonitorControl() const { return *m_selectMonitorControl_; }

 protected:
  void Event_Open() override;
  void Event_Close() override;

 private:
  void Layout();
  void CreateControls();
  void _CreateControls0();

  void m_Channel_Change();
  void m_ShowTarget_Action();
  void m_ShowUncalibrated_Action();
  void m_ShowCalibrated_Action();
  void m_ShowCorrection_Action();
  void HelpButton_Action();
  void m_selectMonitorControl_Open();
  void m_selectMonitorControl_Change();

  // Fills the display pop-up with the display list, selecting the row of
  // `keep` when it is listed, else the current display's (by name).
  void FillDisplays(const plugins::Lumtra& keep);
  // The display list's displays in order, as the pop-up's rows stand for them.
  static std::vector<plugins::Lumtra> ListedDisplays();
  // The display of a pop-up row; the current display for a row the list no
  // longer has.
  static plugins::Lumtra DisplayAtRow(int row);
  // Redraws for the display of the pop-up's selected row.
  void RedrawSelected();

  std::vector<plugins::Lumtra> listed_;

 private:
  // The controls, set as they are created.
  fw::Rectangle* GroupBox1_ = nullptr;
  fw::PopupMenu* m_Channel_ = nullptr;
  fw::Rectangle* GroupBox2_ = nullptr;
  fw::CheckBox* m_ShowTarget_ = nullptr;
  fw::CheckBox* m_ShowUncalibrated_ = nullptr;
  fw::CheckBox* m_ShowCalibrated_ = nullptr;
  fw::CheckBox* m_ShowCorrection_ = nullptr;
  StaticTextEX* StaticTextEX1_ = nullptr;
  StaticTextEX* StaticTextEX2_ = nullptr;
  StaticTextEX* StaticTextEX3_ = nullptr;
  StaticTextEX* StaticTextEX4_ = nullptr;
  fw::Label* TargetLumValuesGroupText_ = nullptr;
  fw::Label* TargetLumValuesGroupText1_ = nullptr;
  GraphCanvas* m_GraphView_ = nullptr;
  fw::Label* m_TxtDisplayName_ = nullptr;
  fw::PushButton* HelpButton_ = nullptr;
  fw::PopupMenu* m_selectMonitorControl_ = nullptr;
};
