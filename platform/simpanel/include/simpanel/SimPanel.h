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
  // area, as the window server shows it) and the shift from the desktop's
  // points to the server's there.
  struct Area {
    fw::Rect room;
    int dx = 0, dy = 0;
  };
  // The panel's content bounds, in desktop points, for which its frame
  // (title bar included, `frame` now, on the server) covers least of the
  // windows' frames: the corners, then the edges' middles of each area, the
  // main display's first. Nothing when it covers no less where it is.
  static std::optional<fw::Rect> ClearPlace(const fw::Rect& frame, const std::vector<Area>& areas,
                             const std::vector<fw::Rect>& windows);
  // Whether a person has moved the panel since it last placed itself: then
  // it stays where they put it.
  bool MovedByHand() const { return movedByHand_; }
  // Moves the panel clear of the windows the other programs show on the X
  // server (not the full-screen patches, over which it stays) when they
  // have changed since it last looked, unless a person has moved it. Nothing
  // without an X server.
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

 private:
  bool ApplySettings();
  void Build();
  void PaintDesk(fw::Graphics& g);
  void DragTo(int x, int y);
  std::string Serial() const;
  uint32_t Display() const;
  void ControlsChanged();
  void ShowValues();

  void Event_Moved() override;
  void PlaceAt(const fw::Rect& bounds);

  fw::Timer refresh_;
  std::vector<fw::Rect> lastWindows_;  // the programs' windows it last kept clear of
  fw::Rect placed_;                    // where it last put itself
  bool placing_ = false;
  bool movedByHand_ = false;
  bool refreshing_ = false;  // the controls are being set from the world
  bool dragging_ = false;
};
