#include "classiccontrols/ZivoToolButton.h"

#include "fw/graphics.h"

IconBevelButton::IconBevelButton() = default;

void IconBevelButton::SetIcon(const fw::Picture& icon) {
  icon_ = icon;
  Refresh();
}

void IconBevelButton::SetValue(bool on) {
  if (value_ == on) return;
  value_ = on;
  Refresh();
}

void IconBevelButton::SetBackColor(fw::Color color) {
  back_ = color;
  Refresh();
}

void IconBevelButton::Event_Action() {
  if (onAction) onAction();
}

void IconBevelButton::Event_Paint(fw::Graphics& g, const std::vector<fw::Rect>& areas) {
  const bool sunken = value_ || held_;
  fw::Color back = back_;
  if (sunken) back = fw::Color{static_cast<uint8_t>(back.red * 4 / 5), static_cast<uint8_t>(back.green * 4 / 5),
                               static_cast<uint8_t>(back.blue * 4 / 5)};
  g.SetDrawingColor(back);
  g.FillRectangle(0, 0, Width(), Height());
  if (icon_) {
    const double scale = icon_.ScaleFactor() > 0 ? icon_.ScaleFactor() : 1.0;
    const double w = icon_.Width() / scale, h = icon_.Height() / scale;
    g.DrawPicture(icon_, (Width() - w) / 2, (Height() - h) / 2, w, h);
  }
  g.SetDrawingColor(sunken ? fw::Color{90, 90, 90} : fw::Color{150, 150, 150});
  g.DrawRectangle(0, 0, Width(), Height());
  fw::Canvas::Event_Paint(g, areas);
}

bool IconBevelButton::Event_MouseDown(int x, int y) {
  if (fw::Canvas::Event_MouseDown(x, y)) return true;
  held_ = true;
  Refresh();
  return true;
}

void IconBevelButton::Event_MouseUp(int x, int y) {
  const bool inside = x >= 0 && y >= 0 && x < Width() && y < Height();
  held_ = false;
  Refresh();
  fw::Canvas::Event_MouseUp(x, y);
  if (inside && Enabled()) Event_Action();
}

void ZivoToolButton::SetPictures(const fw::Picture& selected, const fw::Picture& unselected) {
  selected_ = selected;
  unselected_ = unselected;
}

void ZivoToolButton::DoSelect(bool) {
  SetValue(true);
  fIsSelected = true;
  SetIcon(selected_);
}

void ZivoToolButton::DoUnselect(bool) {
  SetValue(false);
  fIsSelected = false;
  SetIcon(unselected_);
}
