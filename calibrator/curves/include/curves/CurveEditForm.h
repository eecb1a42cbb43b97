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
  // The window settings come first; the push buttons, the arrows and the
  // other controls are made in the order each window gives its form.
  bool laidOut_;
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
  GraphCanvas& m_GraphView;
  // Frames the channel pop-up: a rounded panel in the editor, a group box
  // in the new-curve window.
  fw::Control& GroupBox1;
  fw::PopupMenu& m_Channel;
  fw::Rectangle& GroupBox2;  // frames the curve kinds
  fw::CheckBox& m_ShowTarget;
  fw::CheckBox& m_ShowCorrection;
  fw::CheckBox& m_ShowCalibrated;
  fw::CheckBox& m_ShowUncalibrated;
  StaticTextEX& StaticTextEX1;
  StaticTextEX& StaticTextEX2;
  StaticTextEX& StaticTextEX3;
  StaticTextEX& StaticTextEX4;

 private:
  // The arrows are made after the labels and before the headings.
  bool arrowsMade_;

 public:
  // The arrow control set, by index 0 ... 8.
  class m_UpDownArrows& m_UpDownArrows(int index) const;
  fw::Label& TargetLumValuesGroupText;
  fw::Label& TargetLumValuesGroupText1;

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
  explicit CurveEditForm(const Form& form);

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
  // The window settings; they come before the controls, which are placed
  // for them.
  bool Layout(const Form& form);
  std::vector<fw::PushButton*> AddButtons(const std::vector<Form::Button>& buttons);
  bool AddArrows();
  fw::Control& AddChannelFrame(const Form& form);
  void CreateControls();
};
