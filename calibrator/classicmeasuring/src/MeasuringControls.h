// The labels and buttons the classic measuring windows make, with the
// settings their layouts share.
#pragma once

#include <string>

#include "fw/controls.h"

namespace classic_measuring {

// A multi-line, transparent label of that size, colour and alignment.
inline fw::Label& TextLabel(fw::ControlHost& host, const char* name, fw::Rect r, double size, fw::Color colour,
                            fw::TextAlignment alignment, bool visible, bool multiline = true) {
  auto& label = host.Add<fw::Label>(name, r.left, r.top, r.width, r.height);
  label.SetAlignment(alignment);
  label.SetMultiline(multiline);
  label.SetTransparent(true);
  label.SetSelectable(false);
  label.SetFontSize(size);
  label.SetTextColor(colour);
  label.SetVisible(visible);
  return label;
}

// A 128 x 22 push button, neither default nor cancel.
inline fw::PushButton& Button(fw::ControlHost& host, const char* name, int left, int top, const std::string& caption,
                              bool visible) {
  auto& button = host.Add<fw::PushButton>(name, left, top, 128, 22);
  button.SetCaption(caption);
  button.SetVisible(visible);
  button.SetDefault(false);
  button.SetCancel(false);
  return button;
}

}  // namespace classic_measuring
