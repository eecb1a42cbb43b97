#include "classiccontrols/StaticTextEX.h"

#include <algorithm>
#include <vector>

#include "fw/fontmetrics.h"
#include "fw/graphics.h"
#include "fw/window.h"

bool StaticTextEX::PointIsOnText(int x, int y) const {
  fw::FontMetrics& metrics = fw::CurrentFontMetrics();
  const std::vector<std::string> lines =
      fw::LayOutTextLines(metrics, TextFont(), Text(), Multiline() ? Width() : 0, false);
  if (lines.empty()) return false;
  const double lineHeight = metrics.LineHeight(TextFont());
  const double blockHeight = lineHeight * static_cast<double>(lines.size());
  // A multi-line label puts its text at the top, a one-line label centres it
  // vertically.
  const double top = Multiline() ? 0 : (Height() - blockHeight) / 2;
  if (y < top || y >= top + blockHeight) return false;
  const size_t row = std::min(lines.size() - 1, static_cast<size_t>((y - top) / lineHeight));
  const double width = metrics.TextWidth(lines[row], TextFont());
  double left = 0;
  if (Alignment() == fw::TextAlignment::Center) left = (Width() - width) / 2;
  if (Alignment() == fw::TextAlignment::Right) left = Width() - width;
  return x >= left && x < left + width;
}

bool StaticTextEX::Event_MouseDown(int x, int y) {
  if (!LinkCtl.empty()) {
    // The linked control lies beside the label: in its panel, else in its window.
    fw::ControlHost* host = Host();
    auto* box = host ? host->Find<fw::CheckBox>(LinkCtl, LinkCtlIndex) : nullptr;
    fw::Window* window = TrueWindow();
    if (!box && window) box = window->Find<fw::CheckBox>(LinkCtl, LinkCtlIndex);
    if (box && box->IsEnabledInChain() && (!MouseDownOnTextOnly || PointIsOnText(x, y))) {
      box->SetValue(!box->Value());
    }
    auto* radio = host ? host->Find<fw::RadioButton>(LinkCtl, LinkCtlIndex) : nullptr;
    if (!radio && window) radio = window->Find<fw::RadioButton>(LinkCtl, LinkCtlIndex);
    if (radio && radio->IsEnabledInChain() && !radio->Value() && (!MouseDownOnTextOnly || PointIsOnText(x, y))) {
      radio->SetValue(true);
    }
  }
  return fw::Label::Event_MouseDown(x, y);
}
