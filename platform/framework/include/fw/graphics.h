// Graphics: drawing in points on a window, a canvas, a picture or a printer
// page, one interface for all of them. The drawing state (colour, pen,
// font, brushes, the shadow brush, transform and clip) belongs to the
// graphics and lasts until changed; SaveState and RestoreState keep and
// bring back all of it.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fw/color.h"
#include "fw/fontmetrics.h"

namespace fw {

class Picture;

// A figure made of straight and curved segments, in the graphics' points.
class GraphicsPath {
 public:
  void MoveToPoint(double x, double y);
  void AddLineToPoint(double x, double y);
  void AddQuadraticCurveToPoint(double controlX, double controlY, double x, double y);
  void AddCurveToPoint(double control1X, double control1Y, double control2X, double control2Y,
                       double x, double y);
  void AddRectangle(double left, double top, double width, double height);
  void AddRoundRectangle(double left, double top, double width, double height, double arcWidth,
                         double arcHeight);
  void AddOval(double left, double top, double width, double height);
  void ClosePath();
  bool IsEmpty() const { return elements_.empty(); }

  struct Element {
    enum class Kind { Move, Line, Quad, Curve, Rectangle, RoundRectangle, Oval, Close } kind;
    double v[6];
  };
  const std::vector<Element>& Elements() const { return elements_; }

 private:
  std::vector<Element> elements_;
};

// A shadow cast by everything drawn while it is set: the drawn shape is
// rendered off-screen, blurred by `blur` points (a Gaussian of standard
// deviation blur / 2), tinted with `color` and placed below the drawing
// moved by (offsetX, offsetY) points (positive y is down).
struct ShadowBrush {
  double offsetX = 0, offsetY = 0;
  Color color;
  double blur = 0;
  friend bool operator==(const ShadowBrush&, const ShadowBrush&) = default;
};

struct GradientStop {
  double position = 0;  // 0 at the start point, 1 at the end point
  Color color;
  friend bool operator==(const GradientStop&, const GradientStop&) = default;
};

// While set, fills use it instead of the drawing colour. Points are in the
// graphics' coordinates at the time of the fill.
struct LinearGradientBrush {
  double startX = 0, startY = 0, endX = 0, endY = 0;
  std::vector<GradientStop> stops;
  friend bool operator==(const LinearGradientBrush&, const LinearGradientBrush&) = default;
};

class Graphics {
 public:
  ~Graphics();
  Graphics(const Graphics&) = delete;
  Graphics& operator=(const Graphics&) = delete;

  // The drawable area in points, and the device pixels per point.
  double Width() const;
  double Height() const;
  double ScaleFactor() const;

  // --- drawing state ---------------------------------------------------------
  Color DrawingColor() const;
  void SetDrawingColor(Color color);
  // A percentage laid over everything drawn: 0 opaque, 100 invisible.
  double Transparency() const;
  void SetTransparency(double percent);
  double PenSize() const;  // the width of lines and frames, in points (default 1)
  void SetPenSize(double size);
  bool AntiAliased() const;  // default true
  void SetAntiAliased(bool on);

  const Font& TextFont() const;
  void SetTextFont(const Font& font);
  std::string FontName() const;
  void SetFontName(const std::string& name);
  double FontSize() const;
  void SetFontSize(double size);  // 0 or less gives the default size
  bool Bold() const;
  void SetBold(bool on);
  bool Italic() const;
  void SetItalic(bool on);
  bool Underline() const;
  void SetUnderline(bool on);

  const std::optional<ShadowBrush>& Shadow() const;
  void SetShadowBrush(std::optional<ShadowBrush> shadow);  // nullopt: no shadow
  const std::optional<LinearGradientBrush>& Brush() const;
  void SetBrush(std::optional<LinearGradientBrush> brush);  // nullopt: fill with the drawing colour

  // Pushes the whole drawing state; RestoreState pops it (nothing when the
  // stack is empty).
  void SaveState();
  void RestoreState();

  // Narrows the drawing area (intersected with the current clip).
  void ClipToRectangle(double left, double top, double width, double height);
  void ClipToPath(const GraphicsPath& path);
  // Rotates what is drawn afterwards by `radians` (clockwise on screen) about (centerX, centerY).
  void Rotate(double radians, double centerX = 0, double centerY = 0);
  void Translate(double dx, double dy);
  // Divides the unit by `factor` (> 0): afterwards a length of `factor`
  // units is what one unit was, and Width and Height count the new units
  // (a printer page drawn in its dots: factor = dots per point). Undone by
  // the inverse factor; SaveState and RestoreState keep the transform only.
  void ScaleUnits(double factor);

  // --- shapes ------------------------------------------------------------------
  // Sets the rectangle's pixels back to those of a new picture: fully
  // transparent at depth 32, white at depth 24 (within the clip and
  // transform; transparency and shadow do not apply). Only a picture's
  // graphics has pixels of its own to clear: UnsupportedOperationException
  // on a window's, a canvas's or a page's.
  void ClearRectangle(double left, double top, double width, double height);
  // Frames are drawn inside the rectangle, PenSize wide.
  void FillRectangle(double left, double top, double width, double height);
  void DrawRectangle(double left, double top, double width, double height);
  void FillRoundRectangle(double left, double top, double width, double height, double arcWidth,
                          double arcHeight);
  void DrawRoundRectangle(double left, double top, double width, double height, double arcWidth,
                          double arcHeight);
  void FillOval(double left, double top, double width, double height);
  void DrawOval(double left, double top, double width, double height);
  void FillPath(const GraphicsPath& path, bool evenOdd = false);
  void DrawPath(const GraphicsPath& path);
  // The pen, a PenSize square, hangs below and to the right of the line.
  void DrawLine(double x1, double y1, double x2, double y2);

  // --- pictures ----------------------------------------------------------------
  // Draws the source rectangle of the picture (in its pixels; a negative
  // width or height means up to its right or bottom edge) into the
  // destination rectangle (in points; a negative width or height means the
  // picture's own size in points). A picture with several representations
  // draws the one best for the destination at this graphics' scale.
  void DrawPicture(const Picture& picture, double x, double y, double destWidth = -1,
                   double destHeight = -1, double sourceX = 0, double sourceY = 0,
                   double sourceWidth = -1, double sourceHeight = -1);

  // --- text --------------------------------------------------------------------
  // Draws the text with its first baseline at y. Line breaks (CR, LF, CR LF)
  // start new lines, one line height apart. With wrapWidth > 0 the text
  // wraps at blanks to lines no wider than wrapWidth (a word wider than that
  // is broken between characters); with condense also set it stays on one
  // line (line breaks become blanks) and is shortened with an ellipsis
  // ("…") to fit wrapWidth. Text uses the drawing colour, not the brush.
  void DrawText(const std::string& text, double x, double y, double wrapWidth = 0,
                bool condense = false);
  double TextWidth(const std::string& text) const;  // on one line
  double TextHeight() const;                        // the line height of the font
  // The height of the text as DrawText lays it out (lines × line height).
  double TextHeight(const std::string& text, double wrapWidth) const;
  double FontAscent() const;

  struct Impl;

 private:
  friend struct GraphicsAccess;
  explicit Graphics(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

// The lines DrawText would draw for the text (after line breaks, wrapping
// and condensing), measured with `metrics`. Shared by graphics and controls
// so that laying out and drawing agree.
std::vector<std::string> LayOutTextLines(FontMetrics& metrics, const Font& font,
                                         const std::string& text, double wrapWidth, bool condense);

}  // namespace fw
