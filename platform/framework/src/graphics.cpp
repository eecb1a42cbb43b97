// Graphics over QPainter. The drawing state lives here, not in the painter:
// every drawing call applies it to the painter inside a save/restore pair,
// so a graphics survives its painter being ended and begun again (a
// picture's graphics ends it whenever the picture is read) and leaves a
// painter it was given as it found it.
//
// The shadow brush is drawn per call: the shape is painted once more into an
// off-screen layer in device pixels, its coverage is blurred, tinted with
// the shadow colour and composited at the offset, and then the shape itself
// is painted over it.
#include "fw/graphics.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QPolygonF>
#include <algorithm>
#include <cmath>
#include <functional>

#include "fw/exceptions.h"
#include "fw/picture.h"
#include "graphics_internal.h"

namespace fw {

namespace {

// Every program that draws ends Qt's pool threads before it exits.
[[maybe_unused]] const bool kPoolThreadsEndAtExit = detail::EndPoolThreadsAtExit();

QColor ToQColor(Color c) { return QColor(c.red, c.green, c.blue, 255 - c.alpha); }

struct State {
  Color color{0, 0, 0, 0};
  double transparency = 0;
  double penSize = 1;
  bool antiAliased = true;
  Font font;
  std::optional<ShadowBrush> shadow;
  std::optional<LinearGradientBrush> brush;
  QTransform transform;               // from the graphics' points to its origin
  std::optional<QPainterPath> clip;  // in the origin's coordinates
};

// Box blurs of radius r: along the rows with a running sum per row, along
// the columns with a running sum per column (so both passes read memory in
// order). Outside the layer counts as empty.
constexpr int kDivShift = 24;

void BlurRows(const std::vector<uint16_t>& in, std::vector<uint16_t>& out, int w, int h, int r) {
  const uint32_t window = 2 * r + 1, mul = ((1u << kDivShift) + window / 2) / window;
  for (int y = 0; y < h; ++y) {
    const uint16_t* src = in.data() + static_cast<size_t>(y) * w;
    uint16_t* dst = out.data() + static_cast<size_t>(y) * w;
    uint32_t sum = 0;
    for (int i = 0; i <= r && i < w; ++i) sum += src[i];
    for (int x = 0; x < w; ++x) {
      dst[x] = static_cast<uint16_t>((static_cast<uint64_t>(sum) * mul + (1u << (kDivShift - 1))) >> kDivShift);
      if (x + r + 1 < w) sum += src[x + r + 1];
      if (x - r >= 0) sum -= src[x - r];
    }
  }
}

void BlurColumns(const std::vector<uint16_t>& in, std::vector<uint16_t>& out, int w, int h, int r) {
  const uint32_t window = 2 * r + 1, mul = ((1u << kDivShift) + window / 2) / window;
  std::vector<uint32_t> sum(w, 0);
  for (int i = 0; i <= r && i < h; ++i) {
    const uint16_t* row = in.data() + static_cast<size_t>(i) * w;
    for (int x = 0; x < w; ++x) sum[x] += row[x];
  }
  for (int y = 0; y < h; ++y) {
    uint16_t* dst = out.data() + static_cast<size_t>(y) * w;
    for (int x = 0; x < w; ++x)
      dst[x] = static_cast<uint16_t>((static_cast<uint64_t>(sum[x]) * mul + (1u << (kDivShift - 1))) >> kDivShift);
    if (y + r + 1 < h) {
      const uint16_t* add = in.data() + static_cast<size_t>(y + r + 1) * w;
      for (int x = 0; x < w; ++x) sum[x] += add[x];
    }
    if (y - r >= 0) {
      const uint16_t* sub = in.data() + static_cast<size_t>(y - r) * w;
      for (int x = 0; x < w; ++x) sum[x] -= sub[x];
    }
  }
}

// Three box blurs approximate a Gaussian of standard deviation sigma.
void GaussianBlur(std::vector<uint16_t>& values, int w, int h, double sigma) {
  if (sigma < 0.25 || w == 0 || h == 0) return;
  double ideal = std::sqrt(12 * sigma * sigma / 3 + 1);
  int lower = static_cast<int>(std::floor(ideal));
  if (lower % 2 == 0) --lower;
  int upper = lower + 2;
  double m = (12 * sigma * sigma - 3.0 * lower * lower - 12.0 * lower - 9) / (-4.0 * lower - 4);
  int smaller = static_cast<int>(std::lround(m));
  std::vector<uint16_t> tmp(values.size());
  for (int pass = 0; pass < 3; ++pass) {
    int r = ((pass < smaller ? lower : upper) - 1) / 2;
    if (r <= 0) continue;
    BlurRows(values, tmp, w, h, r);
    BlurColumns(tmp, values, w, h, r);
  }
}

}  // namespace

struct Graphics::Impl {
  QPainter* external = nullptr;
  QPaintDevice* device = nullptr;
  std::unique_ptr<QPainter> own;
  double width = 0, height = 0, scale = 1;
  State state;
  std::vector<State> stack;
  // Where the drawings land, when asked (RecordDrawn): text always, other
  // drawings when `drawnShapes`.
  std::vector<QRect>* drawn = nullptr;
  bool drawnShapes = false;

  // Null when the painter cannot paint (a device of no size).
  QPainter* Painter() {
    if (external) return external;
    if (!own) own = std::make_unique<QPainter>();
    if (!own->isActive()) {
      if (device->width() <= 0 || device->height() <= 0 || !own->begin(device)) return nullptr;
      own->scale(scale, scale);
    }
    return own.get();
  }

  void Finish() {
    if (own && own->isActive()) own->end();
  }

  QBrush FillBrush() const {
    if (!state.brush) return QBrush(ToQColor(state.color));
    const LinearGradientBrush& b = *state.brush;
    QLinearGradient gradient(b.startX, b.startY, b.endX, b.endY);
    for (const GradientStop& s : b.stops) gradient.setColorAt(std::clamp(s.position, 0.0, 1.0), ToQColor(s.color));
    return QBrush(gradient);
  }

  void Apply(QPainter& p) const {
    p.setRenderHint(QPainter::Antialiasing, state.antiAliased);
    p.setRenderHint(QPainter::TextAntialiasing, state.antiAliased);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    if (state.clip) p.setClipPath(*state.clip, Qt::IntersectClip);
    p.setTransform(state.transform, true);
    p.setOpacity(p.opacity() * std::clamp(1 - state.transparency / 100, 0.0, 1.0));
  }

  // Runs `paint` with the state applied, after the shadow when one is set.
  // `bounds` (in the graphics' points) holds everything paint touches;
  // `shown`, when given, the part of it a person sees (the pixels of a
  // picture that are not transparent).
  void Draw(const QRectF& bounds, const std::function<void(QPainter&)>& paint, bool text = false,
            const QRectF* shown = nullptr) {
    QPainter* p = Painter();
    if (!p) return;
    if (drawn && (text || drawnShapes)) NoteDrawn(shown ? *shown : bounds, text);
    p->save();
    Apply(*p);
    if (state.shadow && state.shadow->color.alpha < 255) DrawShadow(*p, bounds, paint);
    paint(*p);
    p->restore();
  }

  // A drawing's bounds on the graphics, cut to it and to the clip; a shape
  // over nearly all of it is its background (a fill, a frame round it).
  void NoteDrawn(const QRectF& bounds, bool text) {
    QRectF r = state.transform.mapRect(bounds) & QRectF(0, 0, width, height);
    if (state.clip) r &= state.clip->boundingRect();
    if (r.isEmpty()) return;
    constexpr double kNearlyAll = 0.9;
    if (!text && r.width() >= kNearlyAll * width && r.height() >= kNearlyAll * height) return;
    drawn->push_back(r.toAlignedRect());
  }

  void DrawShadow(QPainter& p, const QRectF& bounds, const std::function<void(QPainter&)>& paint) {
    const ShadowBrush& s = *state.shadow;
    const QTransform toDevice = p.deviceTransform();
    const double pixelsPerPoint = scale;
    const double sigma = std::max(0.0, s.blur) / 2 * pixelsPerPoint;
    const int margin = static_cast<int>(std::ceil(3 * sigma)) + 1;
    const QPointF offset(s.offsetX * pixelsPerPoint, s.offsetY * pixelsPerPoint);

    // The layer covers the shadow as it falls on the device, plus the reach
    // of the blur on every side, and no more than the device.
    // Below the world transform Qt maps by the device pixel ratio and, for a
    // widget painted into its window's backing store, by the widget's place
    // in the window; the layer lives in those backing pixels.
    const QTransform belowWorld = p.worldTransform().inverted() * toDevice;
    QRect deviceRect = belowWorld.mapRect(QRectF(0, 0, p.device()->width(), p.device()->height())).toAlignedRect();
    QRect shadowRect = toDevice.mapRect(bounds).translated(offset).toAlignedRect().adjusted(-margin, -margin,
                                                                                            margin, margin);
    QRect visible = shadowRect & deviceRect.adjusted(-margin, -margin, margin, margin);
    if (visible.isEmpty()) return;

    // A wide blur hides detail finer than itself: the layer is then painted
    // and blurred at a fraction of the device's resolution and drawn back
    // up, which keeps large shadowed shapes cheap.
    const int reduce = std::clamp(static_cast<int>(sigma / 1.5), 1, 4);
    QImage layer((visible.width() + reduce - 1) / reduce, (visible.height() + reduce - 1) / reduce,
                 QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    {
      QPainter lp(&layer);
      lp.setRenderHints(p.renderHints());
      lp.setTransform(toDevice * QTransform::fromTranslate(offset.x() - visible.x(), offset.y() - visible.y()) *
                      QTransform::fromScale(1.0 / reduce, 1.0 / reduce));
      paint(lp);
    }

    const int w = layer.width(), h = layer.height();
    std::vector<uint16_t> coverage(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
      const QRgb* line = reinterpret_cast<const QRgb*>(layer.constScanLine(y));
      uint16_t* c = coverage.data() + static_cast<size_t>(y) * w;
      for (int x = 0; x < w; ++x) c[x] = static_cast<uint16_t>(qAlpha(line[x]));
    }
    GaussianBlur(coverage, w, h, sigma / reduce);
    // The tinted, premultiplied shadow pixel for each coverage value.
    const int opacity = 255 - s.color.alpha;
    QRgb tint[256];
    for (int v = 0; v < 256; ++v) {
      int a = (v * opacity + 127) / 255;
      tint[v] = qRgba((s.color.red * a + 127) / 255, (s.color.green * a + 127) / 255, (s.color.blue * a + 127) / 255, a);
    }
    for (int y = 0; y < h; ++y) {
      QRgb* line = reinterpret_cast<QRgb*>(layer.scanLine(y));
      const uint16_t* c = coverage.data() + static_cast<size_t>(y) * w;
      for (int x = 0; x < w; ++x) line[x] = tint[std::min<uint16_t>(c[x], 255)];
    }

    // Undoing exactly that part puts the layer where the shape falls.
    p.save();
    p.setWorldTransform(belowWorld.inverted());
    if (reduce == 1)
      p.drawImage(QPointF(visible.topLeft()), layer);
    else
      p.drawImage(QRectF(visible.x(), visible.y(), w * reduce, h * reduce), layer);
    p.restore();
  }

  // Outline shapes are rings between the shape and the shape inset by the
  // pen, so frames lie inside their rectangle and stay crisp.
  void FillShape(const QPainterPath& path) {
    QBrush brush = FillBrush();
    Draw(path.boundingRect(), [&](QPainter& p) {
      p.setPen(Qt::NoPen);
      p.setBrush(brush);
      p.drawPath(path);
    });
  }

  void FrameShape(const QPainterPath& ring) {
    QColor c = ToQColor(state.color);
    Draw(ring.boundingRect(), [&](QPainter& p) {
      p.setPen(Qt::NoPen);
      p.setBrush(c);
      p.drawPath(ring);
    });
  }
};

struct GraphicsAccess {
  static std::unique_ptr<Graphics> Make(std::unique_ptr<Graphics::Impl> impl) {
    return std::unique_ptr<Graphics>(new Graphics(std::move(impl)));
  }
  static Graphics::Impl& Of(Graphics& g) { return *g.impl_; }
};

namespace {

QPainterPath ToQPath(const GraphicsPath& path) {
  QPainterPath q;
  for (const GraphicsPath::Element& e : path.Elements()) {
    const double* v = e.v;
    switch (e.kind) {
      case GraphicsPath::Element::Kind::Move: q.moveTo(v[0], v[1]); break;
      case GraphicsPath::Element::Kind::Line: q.lineTo(v[0], v[1]); break;
      case GraphicsPath::Element::Kind::Quad: q.quadTo(v[0], v[1], v[2], v[3]); break;
      case GraphicsPath::Element::Kind::Curve: q.cubicTo(v[0], v[1], v[2], v[3], v[4], v[5]); break;
      case GraphicsPath::Element::Kind::Rectangle: q.addRect(v[0], v[1], v[2], v[3]); break;
      case GraphicsPath::Element::Kind::RoundRectangle:
        q.addRoundedRect(v[0], v[1], v[2], v[3], std::min(v[4] / 2, v[2] / 2), std::min(v[5] / 2, v[3] / 2));
        break;
      case GraphicsPath::Element::Kind::Oval: q.addEllipse(v[0], v[1], v[2], v[3]); break;
      case GraphicsPath::Element::Kind::Close: q.closeSubpath(); break;
    }
  }
  return q;
}

bool HasArea(double w, double h) { return w > 0 && h > 0 && std::isfinite(w) && std::isfinite(h); }

QPainterPath RoundRect(const QRectF& r, double arcW, double arcH) {
  QPainterPath p;
  double rx = std::clamp(arcW / 2, 0.0, r.width() / 2), ry = std::clamp(arcH / 2, 0.0, r.height() / 2);
  if (rx > 0 && ry > 0)
    p.addRoundedRect(r, rx, ry);
  else
    p.addRect(r);
  return p;
}

// The area between a shape and the same shape inset by the pen.
QPainterPath Ring(const std::function<QPainterPath(const QRectF&, double inset)>& shape, const QRectF& r,
                  double pen) {
  QPainterPath ring = shape(r, 0);
  ring.setFillRule(Qt::OddEvenFill);
  if (pen * 2 < r.width() && pen * 2 < r.height()) ring.addPath(shape(r.adjusted(pen, pen, -pen, -pen), pen));
  return ring;
}

// The convex hull of a few points (monotone chain), for the area a square
// pen sweeps along a line.
QPolygonF Hull(std::vector<QPointF> pts) {
  std::sort(pts.begin(), pts.end(), [](const QPointF& a, const QPointF& b) {
    return a.x() < b.x() || (a.x() == b.x() && a.y() < b.y());
  });
  auto cross = [](const QPointF& o, const QPointF& a, const QPointF& b) {
    return (a.x() - o.x()) * (b.y() - o.y()) - (a.y() - o.y()) * (b.x() - o.x());
  };
  std::vector<QPointF> hull(2 * pts.size());
  size_t k = 0;
  for (const QPointF& p : pts) {
    while (k >= 2 && cross(hull[k - 2], hull[k - 1], p) <= 0) --k;
    hull[k++] = p;
  }
  for (size_t i = pts.size() - 1, t = k + 1; i-- > 0;) {
    while (k >= t && cross(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
    hull[k++] = pts[i];
  }
  hull.resize(k > 0 ? k - 1 : 0);
  return QPolygonF(QList<QPointF>(hull.begin(), hull.end()));
}

}  // namespace

// --- paths -------------------------------------------------------------------

void GraphicsPath::MoveToPoint(double x, double y) { elements_.push_back({Element::Kind::Move, {x, y}}); }
void GraphicsPath::AddLineToPoint(double x, double y) { elements_.push_back({Element::Kind::Line, {x, y}}); }
void GraphicsPath::AddQuadraticCurveToPoint(double cx, double cy, double x, double y) {
  elements_.push_back({Element::Kind::Quad, {cx, cy, x, y}});
}
void GraphicsPath::AddCurveToPoint(double c1x, double c1y, double c2x, double c2y, double x, double y) {
  elements_.push_back({Element::Kind::Curve, {c1x, c1y, c2x, c2y, x, y}});
}
void GraphicsPath::AddRectangle(double l, double t, double w, double h) {
  elements_.push_back({Element::Kind::Rectangle, {l, t, w, h}});
}
void GraphicsPath::AddRoundRectangle(double l, double t, double w, double h, double aw, double ah) {
  elements_.push_back({Element::Kind::RoundRectangle, {l, t, w, h, aw, ah}});
}
void GraphicsPath::AddOval(double l, double t, double w, double h) {
  elements_.push_back({Element::Kind::Oval, {l, t, w, h}});
}
void GraphicsPath::ClosePath() { elements_.push_back({Element::Kind::Close, {}}); }

// --- graphics ------------------------------------------------------------------

Graphics::Graphics(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Graphics::~Graphics() = default;

double Graphics::Width() const { return impl_->width; }
double Graphics::Height() const { return impl_->height; }
double Graphics::ScaleFactor() const { return impl_->scale; }

Color Graphics::DrawingColor() const { return impl_->state.color; }
void Graphics::SetDrawingColor(Color color) { impl_->state.color = color; }
double Graphics::Transparency() const { return impl_->state.transparency; }
void Graphics::SetTransparency(double percent) {
  impl_->state.transparency = std::isfinite(percent) ? std::clamp(percent, 0.0, 100.0) : 0;
}
double Graphics::PenSize() const { return impl_->state.penSize; }
void Graphics::SetPenSize(double size) { impl_->state.penSize = std::isfinite(size) && size > 0 ? size : 0; }
bool Graphics::AntiAliased() const { return impl_->state.antiAliased; }
void Graphics::SetAntiAliased(bool on) { impl_->state.antiAliased = on; }

const Font& Graphics::TextFont() const { return impl_->state.font; }
void Graphics::SetTextFont(const Font& font) { impl_->state.font = font; }
std::string Graphics::FontName() const { return impl_->state.font.name; }
void Graphics::SetFontName(const std::string& name) { impl_->state.font.name = name; }
double Graphics::FontSize() const { return impl_->state.font.size; }
void Graphics::SetFontSize(double size) { impl_->state.font.size = std::isfinite(size) && size > 0 ? size : 0; }
bool Graphics::Bold() const { return impl_->state.font.bold; }
void Graphics::SetBold(bool on) { impl_->state.font.bold = on; }
bool Graphics::Italic() const { return impl_->state.font.italic; }
void Graphics::SetItalic(bool on) { impl_->state.font.italic = on; }
bool Graphics::Underline() const { return impl_->state.font.underline; }
void Graphics::SetUnderline(bool on) { impl_->state.font.underline = on; }

const std::optional<ShadowBrush>& Graphics::Shadow() const { return impl_->state.shadow; }
void Graphics::SetShadowBrush(std::optional<ShadowBrush> shadow) { impl_->state.shadow = std::move(shadow); }
const std::optional<LinearGradientBrush>& Graphics::Brush() const { return impl_->state.brush; }
void Graphics::SetBrush(std::optional<LinearGradientBrush> brush) { impl_->state.brush = std::move(brush); }

void Graphics::SaveState() { impl_->stack.push_back(impl_->state); }
void Graphics::RestoreState() {
  if (impl_->stack.empty()) return;
  impl_->state = std::move(impl_->stack.back());
  impl_->stack.pop_back();
}

void Graphics::ClipToRectangle(double left, double top, double width, double height) {
  QPainterPath p;
  if (HasArea(width, height)) p.addRect(left, top, width, height);
  QPainterPath mapped = impl_->state.transform.map(p);
  impl_->state.clip = impl_->state.clip ? impl_->state.clip->intersected(mapped) : mapped;
}

void Graphics::ClipToPath(const GraphicsPath& path) {
  QPainterPath mapped = impl_->state.transform.map(ToQPath(path));
  impl_->state.clip = impl_->state.clip ? impl_->state.clip->intersected(mapped) : mapped;
}

void Graphics::Rotate(double radians, double centerX, double centerY) {
  if (!std::isfinite(radians)) throw InvalidArgumentException("a rotation must be a finite angle");
  QTransform& t = impl_->state.transform;
  t.translate(centerX, centerY);
  t.rotateRadians(radians);
  t.translate(-centerX, -centerY);
}

void Graphics::Translate(double dx, double dy) { impl_->state.transform.translate(dx, dy); }

void Graphics::ScaleUnits(double factor) {
  if (!(factor > 0) || !std::isfinite(factor)) throw InvalidArgumentException("a unit scale must be positive");
  impl_->state.transform.scale(1 / factor, 1 / factor);
  impl_->width *= factor;
  impl_->height *= factor;
}

void Graphics::FillRectangle(double left, double top, double width, double height) {
  if (!HasArea(width, height)) return;
  QPainterPath p;
  p.addRect(left, top, width, height);
  impl_->FillShape(p);
}

void Graphics::ClearRectangle(double left, double top, double width, double height) {
  auto* image = dynamic_cast<QImage*>(impl_->device);
  if (!image)
    throw UnsupportedOperationException("ClearRectangle clears a picture's pixels; this graphics draws on a window, "
                                        "a canvas or a page");
  if (!HasArea(width, height)) return;
  QPainter* p = impl_->Painter();
  if (!p) return;
  const State& state = impl_->state;
  p->save();
  p->setRenderHint(QPainter::Antialiasing, state.antiAliased);
  if (state.clip) p->setClipPath(*state.clip, Qt::IntersectClip);
  p->setTransform(state.transform, true);
  // Clear leaves no alpha to an opaque image, so a depth-24 picture is
  // painted white as it starts.
  p->setCompositionMode(image->hasAlphaChannel() ? QPainter::CompositionMode_Clear
                                                 : QPainter::CompositionMode_Source);
  p->fillRect(QRectF(left, top, width, height), Qt::white);
  p->restore();
}

void Graphics::DrawRectangle(double left, double top, double width, double height) {
  if (!HasArea(width, height) || PenSize() <= 0) return;
  impl_->FrameShape(Ring(
      [](const QRectF& r, double) {
        QPainterPath p;
        p.addRect(r);
        return p;
      },
      QRectF(left, top, width, height), PenSize()));
}

void Graphics::FillRoundRectangle(double left, double top, double width, double height, double arcWidth,
                                  double arcHeight) {
  if (!HasArea(width, height)) return;
  impl_->FillShape(RoundRect(QRectF(left, top, width, height), arcWidth, arcHeight));
}

void Graphics::DrawRoundRectangle(double left, double top, double width, double height, double arcWidth,
                                  double arcHeight) {
  if (!HasArea(width, height) || PenSize() <= 0) return;
  impl_->FrameShape(Ring(
      [&](const QRectF& r, double inset) { return RoundRect(r, arcWidth - 2 * inset, arcHeight - 2 * inset); },
      QRectF(left, top, width, height), PenSize()));
}

void Graphics::FillOval(double left, double top, double width, double height) {
  if (!HasArea(width, height)) return;
  QPainterPath p;
  p.addEllipse(left, top, width, height);
  impl_->FillShape(p);
}

void Graphics::DrawOval(double left, double top, double width, double height) {
  if (!HasArea(width, height) || PenSize() <= 0) return;
  impl_->FrameShape(Ring(
      [](const QRectF& r, double) {
        QPainterPath p;
        p.addEllipse(r);
        return p;
      },
      QRectF(left, top, width, height), PenSize()));
}

void Graphics::FillPath(const GraphicsPath& path, bool evenOdd) {
  QPainterPath p = ToQPath(path);
  p.setFillRule(evenOdd ? Qt::OddEvenFill : Qt::WindingFill);
  if (!p.isEmpty()) impl_->FillShape(p);
}

void Graphics::DrawPath(const GraphicsPath& path) {
  QPainterPath p = ToQPath(path);
  double pen = PenSize();
  if (p.isEmpty() || pen <= 0) return;
  QColor c = ToQColor(impl_->state.color);
  QRectF bounds = p.boundingRect().adjusted(-pen, -pen, pen, pen);
  impl_->Draw(bounds, [&](QPainter& q) {
    q.setPen(QPen(c, pen, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    q.setBrush(Qt::NoBrush);
    q.drawPath(p);
  });
}

namespace {

// The part of `source` (in the image's pixels) whose pixels are not wholly
// transparent, moved onto `dest`; empty where all of them are.
QRectF ShownPart(const QImage& image, const QRectF& source, const QRectF& dest) {
  const QRect within = source.toAlignedRect() & image.rect();
  if (within.isEmpty() || source.width() <= 0 || source.height() <= 0) return {};
  const QImage argb = image.format() == QImage::Format_ARGB32 || image.format() == QImage::Format_ARGB32_Premultiplied
                          ? image
                          : image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  auto line = [&](int y) { return reinterpret_cast<const QRgb*>(argb.constScanLine(y)); };
  auto rowShows = [&](int y) {
    const QRgb* row = line(y);
    for (int x = within.left(); x <= within.right(); ++x)
      if (qAlpha(row[x]) > 0) return true;
    return false;
  };
  int top = within.top();
  while (top <= within.bottom() && !rowShows(top)) ++top;
  if (top > within.bottom()) return {};
  int bottom = within.bottom();
  while (!rowShows(bottom)) --bottom;
  // Each row only as far as the columns found so far.
  int left = within.right() + 1, right = within.left() - 1;
  for (int y = top; y <= bottom; ++y) {
    const QRgb* row = line(y);
    for (int x = within.left(); x < left; ++x)
      if (qAlpha(row[x]) > 0) {
        left = x;
        break;
      }
    for (int x = within.right(); x > right; --x)
      if (qAlpha(row[x]) > 0) {
        right = x;
        break;
      }
  }
  const double kx = dest.width() / source.width(), ky = dest.height() / source.height();
  return QRectF(dest.x() + (left - source.x()) * kx, dest.y() + (top - source.y()) * ky, (right - left + 1) * kx,
                (bottom - top + 1) * ky) &
         dest;
}

}  // namespace

// The pen hangs below and to the right of the line, like a square dragged
// from one end to the other: a horizontal line from (0, 0) with pen 1 covers
// the pixel row 0 exactly.
void Graphics::DrawLine(double x1, double y1, double x2, double y2) {
  double pen = PenSize();
  if (pen <= 0 || !std::isfinite(x1 + y1 + x2 + y2)) return;
  QPainterPath p;
  p.addPolygon(Hull({{x1, y1}, {x1 + pen, y1}, {x1, y1 + pen}, {x1 + pen, y1 + pen},
                     {x2, y2}, {x2 + pen, y2}, {x2, y2 + pen}, {x2 + pen, y2 + pen}}));
  p.closeSubpath();
  impl_->FrameShape(p);
}

void Graphics::DrawPicture(const Picture& picture, double x, double y, double destWidth, double destHeight,
                           double sourceX, double sourceY, double sourceWidth, double sourceHeight) {
  if (picture.IsNil()) throw NilObjectException("DrawPicture was given no picture");
  Picture first = picture.Representations().front();
  double firstScale = first.ScaleFactor();
  // The source in the first representation's pixels.
  if (sourceWidth < 0) sourceWidth = first.Width() - sourceX;
  if (sourceHeight < 0) sourceHeight = first.Height() - sourceY;
  if (destWidth < 0) destWidth = sourceWidth / firstScale;
  if (destHeight < 0) destHeight = sourceHeight / firstScale;
  if (!HasArea(destWidth, destHeight) || !HasArea(sourceWidth, sourceHeight)) return;

  // The representation for the points the whole picture covers at this
  // destination; the source rectangle is carried over to its pixels.
  Picture rep = picture.BestRepresentation(destWidth * first.Width() / sourceWidth,
                                           destHeight * first.Height() / sourceHeight, impl_->scale);
  double kx = first.Width() > 0 ? static_cast<double>(rep.Width()) / first.Width() : 1;
  double ky = first.Height() > 0 ? static_cast<double>(rep.Height()) / first.Height() : 1;
  QRectF source(sourceX * kx, sourceY * ky, sourceWidth * kx, sourceHeight * ky);
  QImage image = detail::ImageOf(rep);
  // Drawing a picture into its own graphics reads what it writes: copy first.
  if (impl_->device == &detail::ImageOf(rep)) image = image.copy();
  QRectF dest(x, y, destWidth, destHeight);
  // What it shows is where it is not transparent: a picture over the whole
  // graphics through a mask (a caption and an icon in one colour) shows
  // only what the mask let through.
  const QRectF shown = impl_->drawn && impl_->drawnShapes && image.hasAlphaChannel() ? ShownPart(image, source, dest)
                                                                                    : dest;
  impl_->Draw(dest, [&](QPainter& p) { p.drawImage(dest, image, source); }, false, &shown);
}

// --- text ----------------------------------------------------------------------

namespace {

std::vector<std::string> SplitParagraphs(const std::string& text) {
  std::vector<std::string> out(1);
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      out.emplace_back();
    } else {
      out.back() += c;
    }
  }
  return out;
}

// Byte offsets of the UTF-8 code point starts, and the end.
std::vector<size_t> CodePointStarts(const std::string& s) {
  std::vector<size_t> starts;
  for (size_t i = 0; i < s.size(); ++i)
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) starts.push_back(i);
  starts.push_back(s.size());
  return starts;
}

constexpr char kEllipsis[] = "\xE2\x80\xA6";

std::string Condense(FontMetrics& m, const Font& font, const std::string& text, double width) {
  if (m.TextWidth(text, font) <= width) return text;
  std::vector<size_t> starts = CodePointStarts(text);
  // The longest prefix that still fits with the ellipsis after it.
  size_t lo = 0, hi = starts.size() - 1;
  auto fits = [&](size_t n) {
    std::string prefix = text.substr(0, starts[n]);
    while (!prefix.empty() && prefix.back() == ' ') prefix.pop_back();
    return m.TextWidth(prefix + kEllipsis, font) <= width;
  };
  if (!fits(0)) return "";
  while (lo < hi) {
    size_t mid = (lo + hi + 1) / 2;
    if (fits(mid)) lo = mid; else hi = mid - 1;
  }
  std::string prefix = text.substr(0, starts[lo]);
  while (!prefix.empty() && prefix.back() == ' ') prefix.pop_back();
  return prefix + kEllipsis;
}

void WrapParagraph(FontMetrics& m, const Font& font, const std::string& paragraph, double width,
                   std::vector<std::string>& lines) {
  if (m.TextWidth(paragraph, font) <= width) {
    lines.push_back(paragraph);
    return;
  }
  std::vector<std::string> words(1);
  for (char c : paragraph) {
    if (c == ' ') words.emplace_back(); else words.back() += c;
  }
  std::string line;
  bool lineHasWord = false;
  for (const std::string& word : words) {
    std::string candidate = lineHasWord ? line + " " + word : word;
    if (m.TextWidth(candidate, font) <= width) {
      line = std::move(candidate);
      lineHasWord = true;
      continue;
    }
    if (lineHasWord) lines.push_back(line);
    line = word;
    lineHasWord = true;
    // A word wider than the line breaks between characters, each piece
    // holding at least one.
    while (m.TextWidth(line, font) > width) {
      std::vector<size_t> starts = CodePointStarts(line);
      size_t n = 1;
      while (n + 1 < starts.size() && m.TextWidth(line.substr(0, starts[n + 1]), font) <= width) ++n;
      if (n + 1 >= starts.size()) break;
      lines.push_back(line.substr(0, starts[n]));
      line = line.substr(starts[n]);
    }
  }
  lines.push_back(line);
}

}  // namespace

std::vector<std::string> LayOutTextLines(FontMetrics& metrics, const Font& font, const std::string& text,
                                         double wrapWidth, bool condense) {
  std::vector<std::string> paragraphs = SplitParagraphs(text);
  if (wrapWidth <= 0 || !std::isfinite(wrapWidth)) return paragraphs;
  if (condense) {
    std::string joined;
    for (size_t i = 0; i < paragraphs.size(); ++i) joined += (i ? " " : "") + paragraphs[i];
    return {Condense(metrics, font, joined, wrapWidth)};
  }
  std::vector<std::string> lines;
  for (const std::string& p : paragraphs) WrapParagraph(metrics, font, p, wrapWidth, lines);
  return lines;
}

void Graphics::DrawText(const std::string& text, double x, double y, double wrapWidth, bool condense) {
  FontMetrics& m = CurrentFontMetrics();
  const Font& font = impl_->state.font;
  std::vector<std::string> lines = LayOutTextLines(m, font, text, wrapWidth, condense);
  double lineHeight = m.LineHeight(font), ascent = m.Ascent(font), widest = 0;
  for (const std::string& l : lines) widest = std::max(widest, m.TextWidth(l, font));
  if (widest <= 0) return;
  // Room for italic overhang and underlines beyond the advances.
  double slack = (font.size > 0 ? font.size : 12) / 2;
  QRectF bounds(x - slack, y - ascent - slack, widest + 2 * slack,
                lineHeight * static_cast<double>(lines.size()) + 2 * slack);
  QColor c = ToQColor(impl_->state.color);
  impl_->Draw(
      bounds,
      [&](QPainter& p) {
        p.setFont(detail::ToQFont(font, p.device()));
        p.setPen(c);
        for (size_t i = 0; i < lines.size(); ++i)
          if (!lines[i].empty())
            p.drawText(QPointF(x, y + lineHeight * static_cast<double>(i)), QString::fromStdString(lines[i]));
      },
      true);
}

double Graphics::TextWidth(const std::string& text) const {
  return CurrentFontMetrics().TextWidth(text, impl_->state.font);
}

double Graphics::TextHeight() const { return CurrentFontMetrics().LineHeight(impl_->state.font); }

double Graphics::TextHeight(const std::string& text, double wrapWidth) const {
  FontMetrics& m = CurrentFontMetrics();
  return m.LineHeight(impl_->state.font) *
         static_cast<double>(LayOutTextLines(m, impl_->state.font, text, wrapWidth, false).size());
}

double Graphics::FontAscent() const { return CurrentFontMetrics().Ascent(impl_->state.font); }

// --- for fw's own code -----------------------------------------------------------

namespace detail {

std::unique_ptr<Graphics> MakeGraphics(QPainter& painter, double width, double height, double scaleFactor) {
  auto impl = std::make_unique<Graphics::Impl>();
  impl->external = &painter;
  impl->width = std::max(0.0, width);
  impl->height = std::max(0.0, height);
  impl->scale = scaleFactor > 0 ? scaleFactor : 1;
  return GraphicsAccess::Make(std::move(impl));
}

std::unique_ptr<Graphics> MakeGraphics(QPaintDevice& device, double scaleFactor) {
  auto impl = std::make_unique<Graphics::Impl>();
  impl->device = &device;
  impl->scale = scaleFactor > 0 ? scaleFactor : 1;
  impl->width = device.width() / impl->scale;
  impl->height = device.height() / impl->scale;
  return GraphicsAccess::Make(std::move(impl));
}

void FinishPainting(Graphics& g) { GraphicsAccess::Of(g).Finish(); }

void RecordDrawn(Graphics& g, std::vector<QRect>* into, bool shapes) {
  Graphics::Impl& impl = GraphicsAccess::Of(g);
  impl.drawn = into;
  impl.drawnShapes = shapes;
}

QPainter& PainterOf(Graphics& g) {
  QPainter* p = GraphicsAccess::Of(g).Painter();
  if (!p) throw UnsupportedOperationException("this graphics has nothing to paint on");
  return *p;
}

}  // namespace detail

}  // namespace fw
