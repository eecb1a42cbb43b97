// The virtual hardware's control panel: the desk a person works at when the
// suite runs without hardware. Each virtual display drawn to scale with the
// colorimeters on it (drag one to put it elsewhere, on any display), the
// colorimeter's cable and its "follow the patch" helper, each display's own
// controls and its cable, the computer's sleep, and the room light. Every change goes into the
// session's shared world, so every program of the session sees it at once;
// the panel shows what the others change too.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "fw/canvas.h"
#include "fw/controls.h"
#include "fw/geometry.h"
#include "fw/timer.h"
#include "fw/window.h"

class SimPanel : public fw::Window {
 public:
  SimPanel();

  // The desk's scale: where a point of a display lies on the desk canvas, and
  // back (false off every display).
  fw::Rect DeskRect(uint32_t display) const;
  bool DeskToDisplay(int x, int y, uint32_t* display, double* dx, double* dy) const;

  // Reads the world again into the controls (the timer does it a few times a
  // second), and keeps the panel clear of the programs' windows.
  void Refresh();

  // A place the panel's frame may take: the room for it (a display's work
  // area, as the window server shows it), the server's screen the display
  // is laid onto, the display's bounds in desktop points and the shift from
  // the desktop's points to the server's there.
  struct Area {
    fw::Rect room;
    int dx = 0, dy = 0;
    fw::Rect server;
    fw::Rect display;
  };
  // Whether a frame meets none of the controls' rectangles.
  static bool Clear(const fw::Rect& frame, const std::vector<fw::Rect>& controls);
  // Whether two looks found the displays laid the same.
  static bool SameLayout(const std::vector<Area>& a, const std::vector<Area>& b);
  // Where a frame of this size (on the server) meets no control, and the
  // area whose shift it takes: where it is when it is clear there inside a
  // room; else the corners, then the edges' middles of each room (the main
  // display's first), then any place in the rooms, lowest first; then any
  // place on the rest of the server's screens, beside the display the
  // desktop would put it on. Nothing when no place is clear.
  struct Place {
    fw::Rect frame;
    size_t area = 0;
    bool operator==(const Place&) const = default;
  };
  static std::optional<Place> ClearPlace(const fw::Rect& frame, const std::vector<Area>& areas,
                                         const std::vector<fw::Rect>& controls);
  // Folded to a strip (no clear place for the panel): a click on the strip
  // opens it; it opens by itself once a place is clear.
  bool Folded() const { return folded_; }
  // Whether a person has moved the panel since it last placed itself: then
  // it stays where they put it.
  bool MovedByHand() const { return movedByHand_; }
  // Moves the panel clear of the controls of the windows the other programs
  // show on the X server (the rectangles they publish, their title bars; the
  // whole window of a program that publishes none) and of the full-screen
  // patches when they have changed since it last looked, unless a person
  // has moved it (its frame seen off the place it put it on the server,
  // twice in a row); folds it where no place is clear, its strip clear of
  // the controls (over a patch if need be). Opened from the strip by a person, it stays open while
  // they use it, and keeps clear again at the first look after they have
  // left it or the windows have changed while they were elsewhere. Keeps it
  // above the topmost full-screen patch. Nothing without an X server.
  void KeepClear();

 private:
  // The display menu's rows numbered as the programs number the displays.
  void Renumber();
  bool settingsApplied_;

 public:
  fw::Canvas& Desk;
  fw::PopupMenu& ColorimeterMenu;
  fw::CheckBox& PluggedIn;
  fw::CheckBox& FollowPatch;
  fw::PopupMenu& DisplayMenu;
  fw::CheckBox& Attached;
  fw::CheckBox& Asleep;
  // Each slider with its value beside it: the display's controls in
  // percent, the room light in lux.
  fw::Slider& Brightness;
  fw::Label& BrightnessValue;
  fw::Slider& Contrast;
  fw::Label& ContrastValue;
  fw::Slider& RedGain;
  fw::Label& RedGainValue;
  fw::Slider& GreenGain;
  fw::Label& GreenGainValue;
  fw::Slider& BlueGain;
  fw::Label& BlueGainValue;
  fw::PopupMenu& Preset;
  fw::Slider& RoomLight;
  fw::Label& RoomLightValue;
  // The folded strip: shown only while folded; a click opens the panel.
  fw::PushButton& OpenButton;

 private:
  bool ApplySettings();
  void Build();
  void PaintDesk(fw::Graphics& g);
  void DragTo(int x, int y);
  std::string Serial() const;
  uint32_t Display() const;
  void ControlsChanged();
  void ShowValues();

  // Puts the window at these bounds, its frame at `frame` on the server.
  void PlaceAt(const fw::Rect& bounds, const fw::Rect& frame);
  // Where the server shows the frame now: off the place the panel last
  // put it, after it got there, it was moved by hand.
  void NoteFrame(const fw::Rect& frame, const std::vector<Area>& areas);
  void Fold(bool folded);
  // Opens the folded strip at a person's click, held open while they use it.
  void OpenHeld();

  fw::Timer refresh_;
  std::vector<fw::Rect> lastControls_;  // the programs' controls and patches it last kept clear of
  std::vector<Area> lastAreas_;         // and the displays it was placed on then
  bool folded_ = false;
  bool heldOpen_ = false;      // opened from the strip by a person: open while they use it
  bool usedWhileHeld_ = false;  // and it has had the keyboard since
  std::vector<Area> layout_;  // the displays on the server when it last looked
  fw::Rect target_;           // where it last put its frame on the server
  bool reached_ = false;      // and the frame got there
  int offLooks_ = 0;          // the looks since that found it elsewhere
  bool movedByHand_ = false;
  bool refreshing_ = false;  // the controls are being set from the world
  bool dragging_ = false;
};
