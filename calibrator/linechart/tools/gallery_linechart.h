// The gallery's pages of the line-chart control.
#pragma once

#include "fw/files.h"

namespace gallery {

// Writes the chart as a tone-curve window shows it, twelve curves of eleven
// points on a square chart ("linechart-eleven.png"); three curves of 256
// points with axis captions, the box of names and a title
// ("linechart-256.png"); and a chart with a hidden series and the zero lines
// on ("linechart-hidden.png"). Returns how many were written.
int WriteLineChartPictures(const fw::FolderItem& folder);

}  // namespace gallery
