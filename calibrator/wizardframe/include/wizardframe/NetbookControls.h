// The small-screen controls window: Back and Next of the newer main window
// in a small floating window, for displays too small to show that window's
// own buttons. Made, shown and dropped by the application
// (App::ShowNetBookWindow, App::HideNetbookWindow). Next and Back run
// onNextPressed and onBackPressed, which the application points at the main
// window's PressNextButton and PressBackButton; unset, they do nothing.
// The application points them at the window in front of the user.
//
// It is a floating tool window: it stays above the window the application
// names (windowToStayAbove: the classic wizard while it shows, else the main
// window) and clear of every shown menu bar (KeepPlace).
//
// It opens where it was last ("netbook_left", "netbook_top"; 100 for an edge
// stored as 0 or less or not a number). Closing it, by its own code or by
// the window manager, stores its position and, unless the application is
// quitting, switches the feature off ("netbook_controls" False). Dismiss
// takes it away without switching the feature off.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "dialogs/HackWindow.h"
#include "fw/controls.h"
#include "fw/timer.h"

class NetbookControls : public HackWindow {
  bool settingsApplied_;

 public:
  static constexpr int kWidth = 252;
  static constexpr int kHeight = 64;
  static constexpr int kDefaultEdge = 100;
  // Room kept for the window's own title bar, which the desktop draws above
  // its content.
  static constexpr int kTitleBarAllowance = 30;

  NetbookControls();

  fw::PushButton& BackButton;
  fw::PushButton& NextButton;
  // Never shown.
  fw::PushButton& HelpButton;

  std::function<void()> onBackPressed;
  std::function<void()> onNextPressed;

  // Closes the window for the application, which hides the controls for a
  // while (a measurement run): the position is stored, the feature stays on.
  void Dismiss();

  // The window the controls stay above while it shows (the window system
  // keeps an owned tool window above its owner); unset or null, none.
  std::function<fw::Window*()> windowToStayAbove;

  // Keeps the controls in their place: above the window to stay above, and
  // clear of every menu bar a shown window of the application shows (moved
  // down, just below it, where it would cover one; elsewhere it stays where
  // it is). Done when shown and then as long as it shows, since those
  // windows are moved by the program, the user and the window manager.
  void KeepPlace();
  static constexpr int64_t kPlaceCheckMs = 250;

 protected:
  void Open() override;
  void Event_Closing() override;
  bool Event_KeyDown(const std::string& key) override;

 private:
  void BackButton_Action();
  void NextButton_Action();
  bool ApplySettings();
  void StorePosition();
  // Moves the window down below the menu bar of `window` when it covers it;
  // whether it moved.
  bool KeepClearOfMenuBar(const fw::Window& window);
  bool dismissing_ = false;
  std::unique_ptr<fw::Timer> placeCheck_;
};
