// For fw's own code only: graphics over Qt painters and devices, and the Qt
// images behind pictures. Windows, canvases and printer pages make their
// Graphics here; nothing outside platform/framework includes this file.
#pragma once

#include <QFont>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <memory>
#include <vector>

#include "fw/graphics.h"
#include "fw/picture.h"

namespace fw::detail {

// A graphics over a painter that the caller has begun and keeps alive for the
// graphics' lifetime (a widget's paint event, a printer page). The painter's
// transform and clip at this moment are the graphics' origin: they must map
// points to the device already (a widget painter does; a printer painter is
// scaled by resolution / 72 first). width and height are the drawable area
// in points, scaleFactor the device pixels per point (it sizes the shadow
// layers and picks picture representations).
std::unique_ptr<Graphics> MakeGraphics(QPainter& painter, double width, double height,
                                       double scaleFactor);

// A graphics that opens its own painter on the device when it first draws,
// scaled by scaleFactor so that it draws in points. The device must outlive
// the graphics. FinishPainting ends that painter (before the device is read
// or handed on); the next drawing begins a new one with the same state.
std::unique_ptr<Graphics> MakeGraphics(QPaintDevice& device, double scaleFactor);
void FinishPainting(Graphics& g);

// From now on, where the graphics' drawings land (in its points, cut to
// it) goes into `into` (null: nowhere): each text, and with `shapes` the
// other drawings too, but those over nearly all of it (its background, a
// frame round it). For telling what a widget shows a person.
void RecordDrawn(Graphics& g, std::vector<QRect>* into, bool shapes);

// The painter behind the graphics, begun if needed, in the graphics' origin
// state (points, the clip it was given, without the graphics' own transform,
// clip or other state). For drawing Qt content into a graphics (DrawInto);
// leave it as it was found (save and restore).
QPainter& PainterOf(Graphics& g);

// The Qt image behind a picture (its first representation), with any
// painting of its graphics finished. Changing it changes the picture.
QImage& ImageOf(const Picture& picture);
// A picture over a copy of the image (converted to a 32- or 24-bit format
// as its alpha channel says), at the given scale factor.
Picture PictureFromImage(const QImage& image, double scaleFactor = 1);

// The fontconfig aliases of the framework (Helvetica, Helvetica-Light →
// Nimbus Sans; Arial, Segoe UI, System → Liberation Sans), loaded into the
// process's fontconfig configuration once. Call it before the first font is
// resolved; EnsureApplication and the first graphics or metrics do.
void InstallFontAliases();
// The Qt font for a framework font, sized so that font.size is in the
// device's logical units (points for a graphics; with no device, a
// 72-dpi one). Hinting is off, so metrics scale linearly with the size.
QFont ToQFont(const Font& font, const QPaintDevice* device = nullptr);

// Qt's global thread pool (qt_exit_threads.cpp): whether one of its threads
// is running; empties the pool and waits, a bounded real time, until its
// threads have ended (of a pool already destroyed, until they are gone);
// has that done when the process exits (registered once, answers true).
bool PoolThreadsRunning();
void EndPoolThreads();
bool EndPoolThreadsAtExit();

}  // namespace fw::detail
