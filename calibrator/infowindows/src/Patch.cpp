#include "infowindows/Patch.h"

#include <algorithm>
#include <exception>

#include "app/App.h"
#include "fw/graphics.h"
#include "fw/window.h"
#include "prefs/Utils.h"

namespace {

int64_t Channel(int64_t value) { return std::clamp<int64_t>(value, 0, 255); }

// The 15 % margin of a sensor picture's side, truncated.
int Margin(int side) { return static_cast<int>(side * 0.15); }

}  // namespace

Patch::Patch() = default;

// A patch that goes while it hides the pointer gives it back.
Patch::~Patch() { Utils::CursorShow(false); }

void Patch::SetType(int64_t kind) { mType = kind; }

void Patch::SetColor(int64_t red, int64_t green, int64_t blue) {
  mRed = Channel(red);
  mGrn = Channel(green);
  mBlu = Channel(blue);
}

fw::Color Patch::Color() const {
  return fw::RGB(static_cast<uint8_t>(mRed), static_cast<uint8_t>(mGrn), static_cast<uint8_t>(mBlu));
}

void Patch::SetImage(const fw::Picture& picture) { mImage = picture; }

void Patch::SetMessage(const std::string& text) { mMessage = text; }

void Patch::Redraw() { Refresh(true); }

void Patch::UpdateNSColorSpace() {
  m_colorspace = colorsync::ColorSpace();
  fw::Window* window = TrueWindow();
  if (!window) return;
  // The display's profile is outside input: one that cannot be read leaves
  // the patch without a colour space, and the patch still paints the device
  // values it is given.
  try {
    if (dynamic_cast<ImageSensorWindow*>(window)) {
      m_colorspace = MainApp().DoGetNSColorSpaceForDesktopWindow(window);
    } else {
      m_colorspace = MainApp().DoGetNSColorSpaceForWindow(window);
    }
  } catch (const std::exception&) {
    m_colorspace = colorsync::ColorSpace();
  }
}

void Patch::Close() {
  if (mClosed) return;
  mClosed = true;
  SetVisible(false);
  Utils::CursorShow(false);
}

fw::Rect Patch::SensorArea() const {
  fw::Rect r;
  fw::Window* window = TrueWindow();
  if (!window) return r;
  if (const auto* newer = dynamic_cast<const ImageSensorWindow*>(window)) {
    newer->GetImageSensorRect(r);
    const int dx = Margin(r.width), dy = Margin(r.height);
    r.left -= dx;
    r.top -= dy;
    r.width += 2 * dx;
    r.height += 2 * dy;
    return r;
  }
  const int L = DesktopLeft() - window->Left(), T = DesktopTop() - window->Top();
  const int W = Width(), H = Height();
  r.top = T + static_cast<int>(0.25 * H);
  r.left = L + static_cast<int>(0.33 * W);
  r.width = W - static_cast<int>(0.66 * W);
  r.height = H - static_cast<int>(0.5 * H);
  return r;
}

void Patch::ShowHideMouse() {
  fw::Window* window = TrueWindow();
  if (!window || mClosed || !window->Visible() || window->IsClosed()) {
    Utils::CursorShow(false);
    return;
  }
  try {
    const fw::Rect r = SensorArea();
    const int x = window->MouseX(), y = window->MouseY();
    if (r.left <= x && x <= r.left + r.width && r.top <= y && y <= r.top + r.height) {
      Utils::CursorHide(true);
    } else {
      Utils::CursorShow(false);
    }
  } catch (...) {
    // Whatever fails here, the pointer is not left hidden.
    Utils::CursorShow(false);
    throw;
  }
}

// The window looks the colour space up once it stands where it measures
// (its Open handler, or its binding to the run), so opening only switches
// the erasing off.
void Patch::Open() {
  SetEraseBackground(false);
  DoubleBufferCanvas::Open();
}

void Patch::ChangeSize(fw::Graphics&, int&, int&) { ShowHideMouse(); }

void Patch::Event_Closing() {
  Utils::CursorShow(false);
  fw::Canvas::Event_Closing();
}

void Patch::Event_MouseEnter() { ShowHideMouse(); }

void Patch::Event_MouseMove(int /*x*/, int /*y*/) { ShowHideMouse(); }

void Patch::Event_MouseExit() { Utils::CursorShow(false); }

void Patch::Paint(fw::Graphics& g) {
  if (mClosed) return;
  switch (mType) {
    case kTypeColor: DrawColor(g); break;
    case kTypePicture: DrawImage(g); break;
    default:
      // Nothing is drawn into the patch's buffer, which shows blank (white).
      g.SetDrawingColor(fw::RGB(255, 255, 255));
      g.FillRectangle(0, 0, Width(), Height());
      break;
  }
}

void Patch::DrawColor(fw::Graphics& g) {
  // Device values, whatever the display's profile: this is what the
  // colorimeter is to read.
  const int W = static_cast<int>(g.Width()), H = static_cast<int>(g.Height());
  g.SetDrawingColor(Color());
  g.FillRectangle(0, 0, W, H);
  if (mMessage.empty()) return;
  const bool white = mRed == 255 && mGrn == 255 && mBlu == 255;
  g.SetDrawingColor(white ? fw::RGB(0, 0, 0) : fw::RGB(255, 255, 255));
  g.DrawText(mMessage, 20, 20);
}

void Patch::DrawImage(fw::Graphics& g) {
  g.SetDrawingColor(fw::RGB(192, 192, 192));
  g.FillRectangle(0, 0, static_cast<int>(g.Width()), static_cast<int>(g.Height()));
  if (!mImage.IsNil()) g.DrawPicture(mImage, 0, 0);
}
