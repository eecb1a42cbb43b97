#include "infowindows/Patch.h"

#include <algorithm>

#include "app/App.h"
#include "fw/graphics.h"
#include "fw/window.h"
#include "prefs/Utils.h"

namespace {

uint8_t Channel(int64_t value) { return static_cast<uint8_t>(std::clamp<int64_t>(value, 0, 255)); }

}  // namespace

Patch::Patch() = default;

void Patch::SetType(int64_t kind) { mType = kind; }

void Patch::SetColor(int64_t red, int64_t green, int64_t blue) {
  mColor = fw::RGB(Channel(red), Channel(green), Channel(blue));
}

void Patch::SetImage(const fw::Picture& picture) { mPicture = picture; }

void Patch::SetMessage(const std::string& text) { mMessage = text; }

void Patch::Redraw() { Refresh(true); }

void Patch::UpdateNSColorSpace() {
  fw::Window* window = TrueWindow();
  if (!window) return;
  m_colorspace = MainApp().DoGetNSColorSpaceForDesktopWindow(window);
}

void Patch::Close() {
  if (mClosed) return;
  mClosed = true;
  SetVisible(false);
}

void Patch::ShowHideMouse() {
  fw::Window* window = TrueWindow();
  if (!window) return;
  const int x = window->MouseX() - (DesktopLeft() - window->Left());
  const int y = window->MouseY() - (DesktopTop() - window->Top());
  if (x >= 0 && y >= 0 && x < Width() && y < Height()) {
    Utils::CursorHide(false);
  } else {
    Utils::CursorShow(false);
  }
}

void Patch::Event_Paint(fw::Graphics& g, const std::vector<fw::Rect>& areas) {
  if (mClosed) return;
  if (mEraseBackground) {
    fw::Window* window = TrueWindow();
    g.SetDrawingColor(window ? window->BackgroundColor().Light() : fw::RGB(255, 255, 255));
    g.FillRectangle(0, 0, Width(), Height());
  }
  switch (mType) {
    case kTypeColor:
      g.SetDrawingColor(mColor);
      g.FillRectangle(0, 0, Width(), Height());
      break;
    case kTypePicture:
      if (!mPicture.IsNil()) g.DrawPicture(mPicture, 0, 0, Width(), Height());
      break;
    case kTypeMessage:
      g.SetDrawingColor(fw::RGB(255, 255, 255));
      g.FillRectangle(0, 0, Width(), Height());
      g.SetDrawingColor(fw::RGB(0, 0, 0));
      g.DrawText(mMessage, 8, 8 + g.FontAscent(), Width() - 16);
      break;
    default: break;
  }
  fw::Canvas::Event_Paint(g, areas);
}
