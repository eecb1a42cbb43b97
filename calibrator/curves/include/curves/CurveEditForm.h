// CurveEditForm: what the two windows that shape the current display's
// target tone curve by hand share (the target-curve editor, CurvesEdit, and
// the new-curve window, CurvesNew): the window of 671 × 538 (at least
// 400 × 267, at most 3200 × 3200, resizable, a close box only), a square
// chart at (25, 26) of 460 × 460 following all four edges, the channel
// pop-up and the four curve-kind boxes with their linked labels at the
// right, and nine up/down arrows under the chart at top 498. Arrow i moves
// target point i + 1 (input (i + 1) / 10) of the channel chosen (all three
// for "All") by 1/256 a press, unbounded.
//
// With no current display (Globals::gGamma nil) the arrows are disabled,
// the chart stays empty and nothing is changed or loaded.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "classiccontrols/StaticTextEX.h"
#include "curves/Curve.h"
#include "curves/UpDownArrows.h"
#include "fw/controls.h"
#include "fw/window.h"
#include "linechart/GraphCanvas.h"

class CurveEditForm : public Curve {
 public:
  static constexpr int kWidth = 671, kHeight = 538;
  static constexpr int kMinWidth = 400, kMinHeight = 267, kMaxSize = 3200;
  static constexpr int kArrowCount = 9;
  static constexpr int kArrowTop = 498;
  // The arrows' lefts as the form places them, by index.
  static constexpr std::array<int, kArrowCount> kArrowLefts = {96, 134, 172, 210, 249, 287, 326, 363, 401};

  // The class of the arrow control set's members. The accessor of the same
  // name hides it inside the window, where it is named
  // `class m_UpDownArrows`. A member made without an index is member 0 with
  // the form's anchors and the window's Up and Down handlers; the window's
  // Add places and registers it as "m_UpDownArrows".
  class m_UpDownArrows : public UpDownArrows {
   public:
    explicit m_UpDownArrows(int64_t index) : UpDownArrows(static_cast<int>(index)) {}
    explicit m_UpDownArrows(CurveEditForm& window);
  };

 private:
  std::array<class m_UpDownArrows*, kArrowCount> arrows_{};
  std::vector<fw::PushButton*> buttons_;

 public:

  // Redraws the chart for the current display with the channel and the
  // kinds chosen.
  void SetGraphs();

  // The channel pop-up's and the four curve-kind boxes' handlers: each only
  // redraws the chart; nothing is loaded into the display.
  void m_Channel_Change();
  void m_ShowTarget_Action();
  void m_ShowCorrection_Action();
  void m_ShowCalibrated_Action();
  void m_ShowUncalibrated_Action();

  // The controls. Controls inside a group box lie in the window's
  // coordinates.
  GraphCanvas& m_GraphView() const { return *m_GraphView_; }
  // Frames the channel pop-up: a rounded panel in the editor, a group box
  // in the new-curve window.
  fw::Control& GroupBox1() const { return *GroupBox1_; }
  fw::PopupMenu& m_Channel() const { return *m_Channel_; }
  fw::Rectangle& GroupBox2() const { return *GroupBox2_; }  // frames the curve kinds
  fw::CheckBox& m_ShowTarget() const { return *m_ShowTarget_; }
  fw::CheckBox& m_ShowCorrection() const { return *m_ShowCorrection_; }
  fw::CheckBox& m_ShowCalibrated() const { return *m_ShowCalibrated_; }
  fw::CheckBox& m_ShowUncalibrated() const { return *m_ShowUncalibrated_; }
  StaticTextEX& StaticTextEX1() const { return *StaticTextEX1_; }
  StaticTextEX& StaticTextEX2() const { return *StaticTextEX2_; }
  StaticTextEX& StaticTextEX3() const { return *StaticTextEX3_; }
  StaticTextEX& StaticTextEX4() const { return *StaticTextEX4_; }

 public:
  // The arrow control set, by index 0 ... 8.
  class m_UpDownArrows& m_UpDownArrows(int index) const;
  fw::Label& TargetLumValuesGroupText() const { return *TargetLumValuesGroupText_; }
  fw::Label& TargetLumValuesGroupText1() const { return *TargetLumValuesGroupText1_; }

 protected:
  struct Form {
    std::string title;
    fw::WindowKind kind;
    std::string channelFrameName;  // the name of the channel pop-up's frame
    bool roundedChannelFrame;      // a rounded panel, else a group box
    int channelHeadingTop;         // the top of the "Channel" heading
    // The push buttons, each 128 x 22 at left 523, anchored to the bottom
    // and right, neither default nor cancel; made before the other
    // controls or after them.
    struct Button {
      std::string name;
      int top;
      std::string caption;
    };
    std::vector<Button> buttons;
    bool buttonsFirst;
  };
  // Builds the form at once.
  explicit CurveEditForm(const Form& form);
  // Builds nothing: the subclass's own form steps run LayoutForm and
  // CreateFormControls.
  struct BuiltBySubclass {};
  CurveEditForm(const Form& form, BuiltBySubclass);

  // The window settings; they come before the controls, which are placed
  // for them.
  void LayoutForm();
  // The controls, in the order the window gives its form: the push buttons
  // first or last, the arrows after the labels and before the headings.
  void CreateFormControls();

  // A press on arrow `index`; the subclass nudges and does what follows.
  virtual void m_UpDownArrows_Up(int index) = 0;
  virtual void m_UpDownArrows_Down(int index) = 0;
  // Moves point `index` of the chosen channels by delta (AdjustPoint) and
  // redraws; nothing without a current display.
  void Nudge(int index, double delta);
  // Whether there is a current display to work on.
  static bool HasDisplay();
  // The arrows enabled when there is a current display, disabled without.
  void EnableArrows();
  // The form's push button `index`, in the order the form gave them.
  fw::PushButton& FormButton(size_t index) const;

 private:
  std::vector<fw::PushButton*> AddButtons(const std::vector<Form::Button>& buttons);
  void AddArrows();
  fw::Control& AddChannelFrame(const Form& form);
  // The controls' settings and handlers, once all are made.
  void SetUpControls();

  Form form_;
  // The controls, set as they are created.
  GraphCanvas* m_GraphView_ = nullptr;
  fw::Control* GroupBox1_ = nullptr;
  fw::PopupMenu* m_Channel_ = nullptr;
  fw::Rectangle* GroupBox2_ = nullptr;
  fw::CheckBox* m_ShowTarget_ = nullptr;
  fw::CheckBox* m_ShowCorrection_ = nullptr;
  fw::CheckBox* m_ShowCalibrated_ = nullptr;
  fw::CheckBox* m_ShowUncalibrated_ = nullptr;
  StaticTextEX* StaticTextEX1_ = nullptr;
  StaticTextEX* StaticTextEX2_ = nullptr;
  StaticTextEX* StaticTextEX3_ = nullptr;
  StaticTextEX* StaticTextEX4_ = nullptr;
  fw::Label* TargetLumValuesGroupText_ = nullptr;
  fw::Label* TargetLumValuesGroupText1_ = nullptr;
};
