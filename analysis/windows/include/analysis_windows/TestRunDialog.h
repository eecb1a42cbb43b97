// The form the small dialogs of a test run share: a 464 × 180 movable modal
// dialog without title-bar buttons, the program icon in AlertCanvas at the
// left, the message in StaticText1 beside it, push buttons in a row at the
// bottom right (top 135, 22 high). It hides the menu bar while in front,
// paints itself in the classic light grey with black labels, is titled with
// the main application's name and short version ("Tavrel X2 6.5"), and opens
// one eighth of the free width and height in from the top left of the
// display under test (placement 2). Return or Enter pushes its first
// enabled default button, Escape its first enabled cancel button.
//
// A missing icon resource leaves AlertCanvas empty; the window shows all
// the same. While the patch window exists it owns the dialog, so that the
// dialog stays above it (a desktop puts full-screen windows in a high
// layer).
#pragma once

#include <string>
#include <vector>

#include "fw/canvas.h"
#include "fw/controls.h"
#include "fw/window.h"

class TestRunDialog : public fw::Window {
 public:
  static constexpr int kWidth = 464;
  static constexpr int kHeight = 180;

  // Which of the icon and the message label is made first; the dialogs
  // differ in that, and control order is what the key handling and the
  // label colouring walk.
  enum class ControlOrder { kIconFirst, kMessageFirst };

  // The form, with the message label at this frame (and the label's name).
  TestRunDialog(const std::string& message, fw::Rect labelFrame, int width = kWidth, int height = kHeight,
                const std::string& labelName = "StaticText1", ControlOrder order = ControlOrder::kIconFirst);

 private:
  struct MessageControls {
    fw::Canvas* icon;
    fw::Label* label;
  };
  MessageControls AddMessageControls(const std::string& labelName, fw::Rect labelFrame, ControlOrder order);

  // The window's settings, made before its controls.
  bool settingsApplied_;
  MessageControls messageControls_;

 public:
  fw::Canvas& AlertCanvas;
  fw::Label& StaticText1;

 protected:
  // Opening steps: background colour off, icon, title, label colours, placement.
  void Event_Opening() override;
  // The classic background over the whole window, one point beyond it.
  void Event_Paint(fw::Graphics& g, const std::vector<fw::Rect>& areas) override;
  // Return, Enter and Escape as globals::ProcessKeyDown decides.
  bool Event_KeyDown(const std::string& key) override;

  // For the dialogs whose opening also gives the window its own background
  // colour, the classic grey (still switched off: the paint fills the
  // window), so that the property agrees with what the window shows.
  void SetClassicBackgroundColorAtOpening() { classicBackgroundColor_ = true; }

 private:
  bool ApplySettings(int width, int height);
  bool classicBackgroundColor_ = false;
};
