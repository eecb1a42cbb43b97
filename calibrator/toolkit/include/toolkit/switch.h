// TavrelUI.OmbrixSwitch, the toolkit's on/off switch: a pill-shaped track
// whose knob slides from the left end (off) to the right end (on), the track
// filled in the accent red from its left end to the knob's right edge. A
// change of Value after the switch opened slides the knob over 200 ms
// (nothing under reduced motion) and raises ValueChanged when that slide
// ends; a new toggle cancels the running slide, which still ends (and
// reports) at the animator's next step, and starts from where the knob is.
// Before opening, and under LockUpdate, the knob goes straight to its place.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "fw/color.h"
#include "fw/graphics.h"
#include "graffiti/animator.h"
#include "toolkit/inert_control.h"

namespace TavrelUI {

class OmbrixSwitch : public InertControl {
 public:
  bool DisabledUnderModalSheet() const override { return true; }
  static constexpr fw::Color kTrack = fw::ColorFromHex(0xFEFEFE);
  static constexpr fw::Color kTrackDisabled = fw::ColorFromHex(0xC8C9C7);
  static constexpr fw::Color kOnFill = fw::ColorFromHex(0xD7172F);
  static constexpr fw::Color kOnFillDisabled = fw::ColorFromHex(0x97999B);
  static constexpr fw::Color kOutline = fw::ColorFromHex(0xD7172F);
  static constexpr fw::Color kOutlineDisabled = fw::ColorFromHex(0x53565A);
  // The knob's outline is the track's outline darkened by this much.
  static constexpr double kKnobOutlineDarken = 25;
  static constexpr int64_t kSlideMs = 200;

  OmbrixSwitch();

  bool Value() const { return mValue; }
  // Callable before and after opening (see the file comment).
  void SetValue(bool on);
  // While true, setting Value places the knob at once and a slide that ends
  // raises no ValueChanged.
  bool LockUpdate() const { return mLockUpdate; }
  void SetLockUpdate(bool on) { mLockUpdate = on; }

  // Where the knob's left edge stands now, in points (0 off; Width - Height
  // on, never below 0 for a switch narrower than it is tall).
  double KnobPosition() const { return knobPosition; }

  // ValueChanged: a slide of the knob ended (handlers read Value). Opening
  // (onOpening) comes once the animator is there; Closing (onClosing) first
  // at closing, before the animator stops.
  std::function<void()> onValueChanged;

 protected:
  virtual void Event_ValueChanged();
  // Raised at the end of the switch's opening; the default calls onOpening.
  virtual void Opening();

  void Event_Paint(fw::Graphics& g, const std::vector<fw::Rect>& areas) override;
  void Event_Closing() override;
  bool Event_KeyDown(const std::string& key) override;
  void Event_KeyUp(const std::string& key) override;
  bool Event_MouseDown(int x, int y) override;
  void Event_MouseEnter() override;
  void Event_MouseExit() override;
  void Event_MouseUp(int x, int y) override;

 private:
  void Event_Opening() final;
  // The knob's place at rest for a value.
  double RestPosition(bool on) const;
  void slideProgress(double value);
  void slideComplete(const graffiti::AnimatorOperation& operation);

  bool mValue = false;
  bool mLockUpdate = false;
  double knobPosition = 0;
  std::unique_ptr<graffiti::GraffitiAnimator> animator;
  graffiti::AnimatorOperation currentOp;
  bool sliding = false;  // currentOp has not completed yet
};

}  // namespace TavrelUI
