// Building blocks of the classic pages' forms: labels in the system font
// and pictures shown as a canvas's backdrop, each optionally lying on a
// panel (its parent), in page coordinates.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "classiccontrols/HelpControls.h"
#include "fw/canvas.h"
#include "fw/controls.h"

namespace wizardpages {

// A form label's design: the system font at `size`, transparent, not
// selectable, left-aligned, lying on `parent` when one is given.
void StyleFormLabel(fw::Label& label, fw::Control* parent, const std::string& text, double size, bool multiline);

// A form label of that design, of the class given (made with `args`).
template <class Label = fw::Label, class... A>
Label& AddFormLabel(fw::ControlHost& page, fw::Control* parent, const std::string& name, int left, int top, int width,
                    int height, const std::string& text, double size, bool multiline, A&&... args) {
  auto& label = page.Add<Label>(name, left, top, width, height, std::forward<A>(args)...);
  StyleFormLabel(label, parent, text, size, multiline);
  return label;
}

// A transparent canvas that takes no focus, with the named picture of the
// application's artwork as its backdrop.
fw::Canvas& AddFormPicture(fw::ControlHost& page, fw::Control* parent, const std::string& name, int left, int top,
                           int width, int height, const std::string& picture);

// A card panel's design: the fill, the border thickness in both border
// colours, lying on `parent` when one is given.
void StyleFormPanel(HelpRectangle& panel, fw::Color fill, fw::Color border, double thickness, fw::Control* parent);

// A card panel of that design, of the class given (made with `args`).
template <class Panel = HelpRectangle, class... A>
Panel& AddFormPanel(fw::ControlHost& page, const std::string& name, int left, int top, int width, int height,
                    fw::Color fill, fw::Color border, double thickness, fw::Control* parent = nullptr,
                    A&&... args) {
  auto& panel = page.Add<Panel>(name, left, top, width, height, std::forward<A>(args)...);
  StyleFormPanel(panel, fill, border, thickness, parent);
  return panel;
}

// A card set's panel made by its class without an index: member 0 with the
// form's design and the page's MouseDown handler (rect, x, y).
template <class Panel, class Page, class Handler>
void MakeMemberZeroPanel(Panel& panel, Page& page, Handler mouseDown, fw::Color fill, fw::Color border,
                         double thickness) {
  StyleFormPanel(panel, fill, border, thickness, nullptr);
  panel.onMouseDown = [&page, &panel, mouseDown](int x, int y) { return (page.*mouseDown)(panel, x, y); };
  panel.SetIndex(0);
}

// A card set's button made by its class without an index: member 0 with
// the page's Action handler (the button).
template <class Button, class Page, class Handler>
void MakeMemberZeroButton(Button& button, Page& page, Handler action) {
  button.onAction = [&page, &button, action] { (page.*action)(button); };
  button.SetIndex(0);
}

// How the room-light pages open: labels in the classic text colour, the
// help rectangles in the classic panel colour moved 3 right and 2 down
// (with what lies on them), and `widened` 5 points wider.
void RestyleRoomLightPage(fw::ControlHost& page, HelpRectangle& widened);

// The named picture of the installed resources, fitted to the size; where
// they hold none, the application's own simple artwork for it.
fw::Picture ClassicArtwork(const std::string& picture, int width, int height);
// That artwork's display, a framed screen of the colour given on a stand,
// drawn into the rectangle (in the graphics' points).
void DrawDisplayArtwork(fw::Graphics& g, double left, double top, double width, double height, fw::Color screen);
// The pictures of the workflow cards, drawn on their named backdrop as the
// pages' other artwork is: "Backdrop_WorkflowWizard" a display beside the
// steps of a walk, "Backdrop_WorkflowExpert" a display beside a column of
// sliders, "Backdrop_WorkflowCorvasync" two displays showing the same
// white; any other name its ClassicArtwork alone.
fw::Picture WorkflowArtwork(const std::string& picture, int width, int height);

// Removes every occurrence of each character of `refused` from `text`,
// looking for them in the order given, with one beep of the application for
// each character found; whether anything was removed.
bool RemoveRefusedCharacters(std::string& text, std::string_view refused);

// The throttle of a page's refresh on window activation: True for the
// first activation and for one at least `gapMicroseconds` of the clock after
// the last acted-on one; `then` takes the time of each acted-on one.
bool ActivationDue(std::optional<int64_t>& then, int64_t gapMicroseconds);

// The current display's last calibration date ("Last Calibration Date: #1",
// "Uncalibrated" for a record never stamped or whose stamp is no date) and
// its profile's file name ("Profile Name: #1") into the two labels. Returns
// the record's "LastCalibrated" as it is ("" when it has none).
std::string ShowCalibrationStatus(fw::Label& lastCalibrationDate, fw::Label& profileName);

}  // namespace wizardpages
