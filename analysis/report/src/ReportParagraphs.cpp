// What every report section shares: one paragraph put into the section's
// view and into the printable document at once, the fixed-width number
// texts of the report's tables, the gamma fit of the tone readings and the
// widening of a chart table's columns to its chart's width.
#include <algorithm>
#include <cmath>

#include "analysis/globals.h"
#include "analysis_report/wndReport.h"
#include "charts/table.h"
#include "charts/xychart.h"
#include "fw/format.h"
#include "fw/graphics.h"

namespace {

constexpr double kViewLeftMargin = 1.0;  // inches
constexpr double kViewTextSize = 16, kDocumentTextSize = 14;

void AddText(ftc::FTDocument& doc, ftc::FTParagraph& paragraph, const std::string& text, double size) {
  ftc::FTStyleRun run(&doc, true);
  run.font(globals::DefaultLangFont());
  run.changeSize(size);
  run.setText(text, -1);
  paragraph.addObject(run);
}

// Rows `top` to `top + height − 1` of the picture, unscaled.
fw::Picture Rows(const fw::Picture& picture, int top, int height) {
  fw::Picture slice(picture.Width(), height, picture.Depth());
  fw::Graphics& g = slice.GetGraphics();
  g.SetAntiAliased(false);
  g.DrawPicture(picture, 0, 0, picture.Width(), height, 0, top, picture.Width(), height);
  slice.SetResolution(picture.HorizontalResolution(), picture.VerticalResolution());
  return slice;
}

void ReplaceFirst(std::string& text, const std::string& what, const std::string& with) {
  const size_t at = text.find(what);
  if (at != std::string::npos) text.replace(at, what.size(), with);
}

// The depth of a chart's drop shadow to the right or below: the kit draws
// the chart's box that much smaller, inside the picture.
int ShadowDepth(const charts::XYChart& chart, bool below) {
  const auto& shadow = chart.dropShadow();
  return shadow ? std::max(0, below ? shadow->offsetY : shadow->offsetX) : 0;
}

}  // namespace

void wndReport::AppendParagraph(ftc::FormattedText* view, double viewSpaceBefore, ftc::FormattedText* document,
                                double documentSpaceBefore, const std::string& text, const fw::Picture& picture,
                                bool /*isPicture*/) {
  if (view) {
    ftc::FTDocument& doc = view->getDoc();
    ftc::FTParagraph& p = doc.addNewParagraph(nullptr);
    p.setBeforeSpace(viewSpaceBefore);
    p.setLeftMargin(kViewLeftMargin);
    if (!picture) {
      AddText(doc, p, text, kViewTextSize);
    } else {
      p.addObject(ftc::FTPicture(&doc, picture, true, false));
      p.checkPictureSizes();
    }
  }
  if (document) {
    ftc::FTDocument& doc = document->getDoc();
    ftc::FTParagraph* p = &doc.addNewParagraph(nullptr);
    p->setBeforeSpace(documentSpaceBefore);
    if (!picture) {
      AddText(doc, *p, text, kDocumentTextSize);
    } else {
      fw::Picture rest = picture;
      const double printable = doc.getPageHeight() - doc.getTopMargin() - doc.getBottomMargin();
      const int slice = static_cast<int>(std::trunc(picture.VerticalResolution() * printable));
      if (slice > 0 && slice < picture.Height()) {
        p->addObject(ftc::FTPicture(&doc, Rows(picture, 0, slice), true, false));
        p = &doc.addNewParagraph(nullptr);
        p->setBeforeSpace(documentSpaceBefore);
        rest = Rows(picture, slice, picture.Height() - slice);
      }
      p->addObject(ftc::FTPicture(&doc, rest, true, false));
    }
  }
}

std::string wndReport::getFString(double value) {
  std::string text = fw::Format(value, "+00.00");
  // A value that rounds to zero is zero: no minus sign ("-0.00") before it.
  if (text == "-00.00") text = "+00.00";
  ReplaceFirst(text, "+0", "  ");
  ReplaceFirst(text, "+", " ");
  ReplaceFirst(text, "-0", " -");
  return text;
}

std::string wndReport::getLabString(const Types::LabColor& lab) {
  return getFString(lab.L) + " " + getFString(lab.a) + " " + getFString(lab.b);
}

std::string wndReport::MyFormat(double value, const std::string& pattern) {
  const std::string text = fw::Format(value, pattern);
  const size_t zeros = std::min(text.find_first_not_of('0'), text.size());
  return std::string(zeros, ' ') + text.substr(zeros);
}

std::shared_ptr<CSpline> wndReport::CreateSpline(const std::vector<XYZColor>& readings) {
  const auto n = static_cast<int64_t>(readings.size());
  auto spline = std::make_shared<CSpline>();
  spline->InitSpline(CSpline::SplineType::Linear, n, 0.0, 1.0);
  if (n == 0) return spline;
  const double y0 = readings.front().Y, span = readings.back().Y - y0;
  for (int64_t i = 0; i < n; ++i) {
    const double x = n > 1 ? static_cast<double>(i) / static_cast<double>(n - 1) : 0.0;
    const double y = span != 0 && std::isfinite(span) ? (readings[i].Y - y0) / span : 0.0;
    spline->SetXY(i, x, y);
  }
  return spline;
}

void wndReport::CalculateGamma(const std::vector<XYZColor>& readings, double& gamma, double& deviation) {
  gamma = 0;
  deviation = 0;
  // No curve to fit: the result stays "none" rather than a ratio of zeros.
  if (readings.size() < 2 || !(readings.back().Y != readings.front().Y)) return;
  double g = 0, d = 0;
  CreateSpline(readings)->GetSplineGamma(g, d);
  if (std::isfinite(g) && std::isfinite(d)) {
    gamma = g;
    deviation = d;
  }
}

void wndReport::FitChartToTable(charts::XYChart& chart, charts::MLTable& table) {
  chart.setSize(chart.getWidth(), table.getHeight() + 1 + ShadowDepth(chart, true));
}

void wndReport::AdjustColumnWidths(charts::XYChart& chart, charts::MLTable& table) {
  // A cell's frame reaches one pixel past its width: the table's closing
  // line falls on the box's last column when the table is one narrower.
  const int target = chart.getWidth() - ShadowDepth(chart, false) - 1;
  while (table.getWidth() < target) {
    const int before = table.getWidth();
    for (int c = 0; c < table.getColCount(); ++c) {
      table.layout();
      const int w = table.getColWidth(c);
      table.getColStyle(c).setWidth(w + 1);
      if (table.getWidth() >= target) return;
    }
    if (table.getWidth() <= before) return;  // no columns, or none that grows
  }
}
