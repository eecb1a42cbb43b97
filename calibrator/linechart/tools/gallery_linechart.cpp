// The line-chart control's page of the toolkit gallery: each chart on a
// classic window of its own, painted through the window as the screen gets
// it.
#include "gallery_linechart.h"

#include <cmath>
#include <memory>
#include <string>

#include "fw/events.h"
#include "fw/picture.h"
#include "fw/window.h"
#include "gallery_render.h"
#include "globals/ClassicColours.h"
#include "linechart/GraphCanvas.h"

namespace gallery {
namespace {

constexpr int kMargin = 20;

class ChartWindow : public fw::Window {
 public:
  ChartWindow(int width, int height) {
    SetTitle("Line chart");
    SetBounds(fw::Rect{40, 40, width + 2 * kMargin, height + 2 * kMargin});
    SetHasBackgroundColor(true);
    SetBackgroundColor(ClassicColours::kBack);
    chart = &Add<GraphCanvas>("m_GraphView", kMargin, kMargin, width, height);
  }
  GraphCanvas* chart;
};

std::shared_ptr<DataSet> Curve(const std::string& name, fw::Color colour, int points, double (*f)(double, double),
                               double k) {
  auto s = std::make_shared<DataSet>(name, colour);
  for (int i = 0; i < points; ++i) {
    const double x = points == 11 ? i / 10.0 * 255 : i;
    s->addValue(x, f(x / 255, k) * 255);
  }
  return s;
}

double Power(double v, double gamma) { return std::pow(v, gamma); }
// A display's native response: a power law with a toe.
double Native(double v, double gamma) { return 0.02 + 0.98 * std::pow(v, gamma); }
// The correction that takes the native response to gamma 2.2.
double Correction(double v, double gamma) { return std::pow(v, 2.2 / gamma); }

int Save(ChartWindow& window, const fw::FolderItem& folder, const std::string& file) {
  window.Show();
  fw::AllowEventsFor(1);
  fw::DoEvents();
  Render(window).SaveAsPNG(folder.Child(file));
  window.Close();
  fw::DoEvents();
  return 1;
}

// Twelve curves as the tone-curve windows build them: the target,
// uncalibrated, calibrated and correction curves of each channel, eleven
// points from 0 to 255, captions "Input RGB" and "Output Brightness".
int Eleven(const fw::FolderItem& folder) {
  auto window = fw::NewWindow<ChartWindow>(402, 402);
  GraphCanvas& chart = *window->chart;
  const fw::Color channels[] = {fw::RGB(255, 0, 0), fw::RGB(0, 255, 0), fw::RGB(0, 0, 255)};
  const char* names[] = {"Red", "Green", "Blue"};
  const double native[] = {1.8, 1.9, 2.0};
  struct Kind { const char* name; bool channelColour; } kinds[] = {
      {"Target", true}, {"Uncalibrated", false}, {"Calibrated", false}, {"Correction", true}};
  for (int kind = 0; kind < 4; ++kind)
    for (int c = 0; c < 3; ++c) {
      const fw::Color colour = kinds[kind].channelColour ? channels[c] : fw::RGB(0, 0, 0);
      const std::string name = std::string(names[c]) + " " + kinds[kind].name;
      double (*f)(double, double) = kind == 0 ? Power : kind == 1 ? Native : kind == 2 ? Power : Correction;
      const double k = kind == 0 ? 2.2 : kind == 2 ? 2.2 + 0.03 * (c - 1) : native[c];
      chart.addSet(Curve(name, colour, 11, f, k));
      chart.ShowHideCurve(static_cast<int64_t>(chart.getSets().size()) - 1, true);
    }
  chart.xLabel("Input RGB");
  chart.yLabel("Output Brightness");
  chart.tickMarks = 5;
  chart.showNodes = false;
  chart.showCaptions(false);
  chart.xTickLabelFormat = "##0";
  chart.yTickLabelFormat = "##0";
  return Save(*window, folder, "linechart-eleven.png");
}

// Three measured responses of 256 levels each, with both axis captions, the
// box of names and a title.
int TwoFiftySix(const fw::FolderItem& folder) {
  auto window = fw::NewWindow<ChartWindow>(800, 600);
  GraphCanvas& chart = *window->chart;
  chart.addSet(Curve("Red", fw::RGB(220, 30, 30), 256, Native, 2.1));
  chart.addSet(Curve("Green", fw::RGB(30, 160, 30), 256, Native, 2.2));
  chart.addSet(Curve("Blue", fw::RGB(30, 60, 220), 256, Native, 2.35));
  chart.graphName("Display response");
  chart.xLabel("Input level");
  chart.yLabel("Output level");
  chart.xTickLabelFormat = "##0";
  chart.yTickLabelFormat = "##0";
  chart.forceUpdate();
  return Save(*window, folder, "linechart-256.png");
}

// Differences around zero with one series hidden: its name stays in the
// box and it still widens the bounds, but draws no line.
int Hidden(const fw::FolderItem& folder) {
  auto window = fw::NewWindow<ChartWindow>(500, 400);
  GraphCanvas& chart = *window->chart;
  auto before = std::make_shared<DataSet>("Before", fw::RGB(200, 40, 40));
  auto after = std::make_shared<DataSet>("After", fw::RGB(40, 90, 200));
  auto limit = std::make_shared<DataSet>("Limit (hidden)", fw::RGB(0, 0, 0));
  for (int i = 0; i < 20; ++i) {
    const double x = i * 10.0 - 95;
    before->addValue(x, 3 * std::sin(i / 3.0) + 0.5);
    after->addValue(x, 0.8 * std::sin(i / 2.0));
    limit->addValue(x, i % 2 ? 4.5 : -4.5);
  }
  chart.addSet(before);
  chart.addSet(after);
  chart.addSet(limit);
  chart.ShowHideCurve(false);
  chart.graphName("Difference from target");
  chart.xLabel("Offset");
  chart.yLabel("dE");
  chart.xTickLabelFormat = "-#0";
  chart.yTickLabelFormat = "-#0.0";
  chart.showZero(true);
  return Save(*window, folder, "linechart-hidden.png");
}

}  // namespace

int WriteLineChartPictures(const fw::FolderItem& folder) { return Eleven(folder) + TwoFiftySix(folder) + Hidden(folder); }

}  // namespace gallery
